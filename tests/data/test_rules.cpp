// Storage rules, transactions, queries, Czech text in SQL, schema upgrade, two processes on one
// data root, and the grid model.
#include "grid_model.h"
#include "query.h"
#include "storage_fixture.h"

#include <QDate>
#include <QDir>
#include <QFile>

using namespace brix;
using namespace brix::test;

namespace {

// Posts the record and answers the kind of the StorageError that post throws. A post that succeeds
// also answers Other, so a test expecting a specific kind fails on an accepted record too.
// Exceptions of any other type pass through uncaught.
StorageErrorKind postError(Table& t) {
    try {
        t.post();
    } catch (const StorageError& e) {
        return e.kind();
    }
    return StorageErrorKind::Other;
}

// Each TEST_P of this suite runs once per store, SQLite and PostgreSQL, as set up by the
// instantiation at the end of the file; db, dir, add, column, inChild and options come from
// StorageTest.
class RulesTest : public StorageTest {};

TEST_P(RulesTest, KeyViolationTreatsBlankKeyPartsAsEqual) {
    Table t(*db, "T\\Osoby");
    t.open();
    // The first Novák is stored with Jmeno left blank. The second Novák below also has a blank
    // Jmeno, and the store refuses it, so blank key parts count as equal values rather than as
    // distinct empties.
    add(t, {{"Prijmeni", "Novák"}});
    t.insert();
    t.field("Prijmeni").setString("Novák");
    EXPECT_EQ(postError(t), StorageErrorKind::KeyViolation);
    // A refused post keeps the buffer, so setting Jmeno and posting again stores the same pending
    // record without re-entering Prijmeni.
    EXPECT_EQ(t.state(), TableState::Insert); // the record stays for correction
    t.field("Jmeno").setString("Jan");
    t.post();
    EXPECT_EQ(t.recordCount(), 2);
    // Changing a record onto another's key is refused too; onto its own key is fine.
    t.edit();
    t.field("Jmeno").clear();
    EXPECT_EQ(postError(t), StorageErrorKind::KeyViolation);
    t.field("Jmeno").setString("Jan");
    t.post();
}

TEST_P(RulesTest, RequiredFieldsForeignKeysAndDetails) {
    Table o(*db, "T\\Osoby"), h(*db, "T\\Hlavicky"), p(*db, "T\\Polozky"), z(*db, "T\\Zasoby");
    for (Table* t : {&o, &h, &p, &z})
        t->open();
    // Only Jmeno is filled, so the missing Prijmeni is reported before any key check.
    o.insert();
    o.field("Jmeno").setString("bez příjmení");
    EXPECT_EQ(postError(o), StorageErrorKind::RequiredFieldMissing);
    // Cancel drops the insert buffer; since the failed post stored nothing, the table is still
    // empty.
    o.cancel();
    EXPECT_TRUE(o.isEmpty());

    add(h, {{"Cis_Uctu", 1}});
    p.insert();
    p.field("Cis_Uctu").setInteger(1);
    p.field("PorCis").setInteger(1);
    p.field("Cis_Vyr").setInteger(42);
    // Cis_Vyr 42 has no record in T\Zasoby yet. Once that record is added, the same pending item
    // posts unchanged.
    EXPECT_EQ(postError(p), StorageErrorKind::ForeignKeyViolation);
    add(z, {{"Cis_Vyr", 42}, {"Cis_Sklad", "A"}});
    p.post();

    h.first();
    // Written as try/catch so the kind can be checked. The header must stay while an item still
    // refers to it, and removing the item first then lets the header go.
    try {
        h.remove();
        ADD_FAILURE() << "a header with items was deleted";
    } catch (const StorageError& e) {
        EXPECT_EQ(e.kind(), StorageErrorKind::DetailRecordsExist);
    }
    EXPECT_EQ(h.recordCount(), 1);
    p.first();
    p.remove();
    h.first();
    h.remove();
    EXPECT_TRUE(h.isEmpty());
}

TEST_P(RulesTest, ErrorHandlersMayRetryOrAbandon) {
    Table t(*db, "T\\Osoby");
    t.open();
    add(t, {{"Prijmeni", "A"}});
    int calls = 0;
    // The first call makes the key unique by setting Jmeno and asks for a retry, so the post
    // succeeds after one call. The second insert already carries "druhý" and collides with the
    // retried record; the second call answers Abort, and post then throws Abort instead of a
    // StorageError.
    t.onPostError = [&](Table& tab, const StorageError& e) {
        EXPECT_EQ(e.kind(), StorageErrorKind::KeyViolation);
        if (++calls == 1) {
            tab.field("Jmeno").setString("druhý");
            return ErrorAction::Retry;
        }
        return ErrorAction::Abort;
    };
    t.insert();
    t.field("Prijmeni").setString("A");
    t.post();
    EXPECT_EQ(calls, 1);
    t.insert();
    t.field("Prijmeni").setString("A");
    t.field("Jmeno").setString("druhý");
    EXPECT_THROW(t.post(), Abort);
    EXPECT_EQ(calls, 2);
}

TEST_P(RulesTest, TheStandardCatalogueKnowsItsRules) {
    // A separate root opened with the standard catalogue. The three addresses spell paths with
    // mixed case, a "/" separator and a ".DB" suffix, and all of them resolve. An unknown address
    // throws when the Table is constructed, before open.
    auto real = Database::open(dir.path() + "/real");
    Table items(*real, "Ext_ucty\\DodListy\\pol_dl.DB"), heads(*real, "EXT_UCTY/dodlisty/Hla_DL");
    Table products(*real, "Ciselnik\\Vyrobky");
    for (Table* t : {&items, &heads, &products})
        t->open();
    add(heads, {{"CIS_UCTU", 5}, {"STAV", "0"}});
    items.insert();
    items.field("CIS_UCTU").setInteger(5);
    items.field("PorCis").setInteger(1);
    items.field("Cis_Vyr").setInteger(77);
    // Item 1 of document 5 names product 77, which does not exist yet. After the product is
    // stored, the same item posts, and the header then refuses deletion because it has an item.
    EXPECT_EQ(postError(items), StorageErrorKind::ForeignKeyViolation);
    add(products, {{"Cis_vyr", 77},
                   {"Nazev", "Barva bílá"},
                   {"Druh_Pol", "S"},
                   {"DPH", 21},
                   {"Faktor_Bal", 1},
                   {"Cis_Firmy", 1}});
    items.post();
    heads.first();
    EXPECT_THROW(heads.remove(), StorageError);
    EXPECT_THROW(Table(*real, "Ciselnik\\Neni"), StorageError);
}

TEST_P(RulesTest, ATransactionCommitsWholeOrLeavesNothing) {
    Table t(*db, "T\\Osoby");
    t.open();
    add(t, {{"Prijmeni", "Stávající"}});
    // The duplicate add throws out of the outer scope before tx.commit. The outer transaction is
    // destroyed uncommitted, which also discards "Vnořený": an inner commit only counts once the
    // outer one commits. The ADD_FAILURE is reached only if nothing throws.
    try {
        Database::Transaction tx(*db);
        add(t, {{"Prijmeni", "První"}});
        {
            Database::Transaction inner(*db);
            add(t, {{"Prijmeni", "Vnořený"}});
            inner.commit();
        }
        add(t, {{"Prijmeni", "Stávající"}}); // key violation in the middle
        tx.commit();
        ADD_FAILURE() << "no violation";
    } catch (const StorageError& e) {
        EXPECT_EQ(e.kind(), StorageErrorKind::KeyViolation);
    }
    // The failing insert is still pending in the cursor. Cancel drops it and refresh re-reads,
    // leaving only the record from before the transaction.
    t.cancel();
    t.refresh();
    EXPECT_EQ(column(t, "Prijmeni"), QStringList({"Stávající"}));
    {
        Database::Transaction tx(*db);
        add(t, {{"Prijmeni", "Druhý"}});
        {
            // Leaving this scope without commit rolls back only "Zrušený". "Druhý", added in the
            // outer transaction, survives its commit.
            Database::Transaction inner(*db); // rolled back alone
            add(t, {{"Prijmeni", "Zrušený"}});
        }
        tx.commit();
    }
    t.refresh();
    EXPECT_EQ(column(t, "Prijmeni"), QStringList({"Druhý", "Stávající"}));
    // No transaction remains open once every scope has ended.
    EXPECT_FALSE(db->inTransaction());
}

TEST_P(RulesTest, CzechTextInSqlAndIndexes) {
    Table t(*db, "T\\Osoby");
    t.open();
    for (const char* n : {"Chalupa", "Cihla", "Čáp", "Hora", "Zub", "žába", "Šťastný", "Sova",
                          "cibule", "Ďábel", "Dům", "Ír", "Ichor"})
        add(t, {{"Prijmeni", n}});
    // The table is named in two spellings: quoted as "T\Osoby.DB" here, and unquoted as T\Osoby in
    // the later statements.
    Query q(*db, "SELECT Prijmeni, upper(Prijmeni) AS U, lower(Prijmeni) AS L FROM \"T\\Osoby.DB\" "
                 "ORDER BY Prijmeni");
    q.open();
    QStringList order, upper;
    for (q.first(); !q.eof(); q.next()) {
        order << q["Prijmeni"].asString();
        upper << q["U"].asString();
    }
    // Czech order: Ch is a letter after H, so Hora precedes Chalupa. Č, Š and Ž sort after C, S
    // and Z. Ď and Í only break ties, so Ďábel precedes Dům (á before ů) and Ichor precedes Ír (c
    // before r). Case is ignored first, so cibule precedes Cihla (b before h).
    EXPECT_EQ(order, QStringList({"cibule", "Cihla", "Čáp", "Ďábel", "Dům", "Hora", "Chalupa",
                                  "Ichor", "Ír", "Sova", "Šťastný", "Zub", "žába"}));
    EXPECT_TRUE(upper.contains("ŠŤASTNÝ"));
    EXPECT_TRUE(upper.contains("ŽÁBA"));
    q.setSql("SELECT Prijmeni FROM T\\Osoby WHERE upper(Prijmeni) LIKE :P ORDER BY Prijmeni");
    // The pattern is uppercase with a Czech capital, compared against upper(Prijmeni). Of the
    // names, only Čáp matches.
    q.setParam("P", "ČÁ%");
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q["Prijmeni"].asString(), "Čáp");
    q.setSql("SELECT count(*) AS N FROM T\\Osoby WHERE Prijmeni LIKE 'ž%'");
    q.open();
    // The lowercase pattern ž% matches žába but not Zub, so the count is 1.
    EXPECT_EQ(q["N"].asInteger(), 1); // like ignores case of Czech letters
}

TEST_P(RulesTest, QueriesResolveTablesAndBindParameters) {
    Table t(*db, "T\\Osoby");
    t.open();
    // Dates are given as "dd.mm.yyyy" text. D'Artagnan has no date, so both date comparisons
    // exclude it.
    add(t, {{"Prijmeni", "A"},
            {"Dat_Vystaveni", "01.03.2002"},
            {"Cena_Celk", 10.5},
            {"Cis_firmy", 1}});
    add(t,
        {{"Prijmeni", "B"}, {"Dat_Vystaveni", "01.06.2002"}, {"Cena_Celk", 20}, {"Cis_firmy", 1}});
    add(t,
        {{"Prijmeni", "C"}, {"Dat_Vystaveni", "01.01.2003"}, {"Cena_Celk", 5}, {"Cis_firmy", 2}});
    add(t, {{"Prijmeni", "D'Artagnan"}, {"Cis_firmy", 2}});
    Query q(*db);
    q.setSql(
        "SELECT DISTINCT D.Cis_firmy, SUM(D.Cena_Celk) AS Suma, MAX(D.Dat_Vystaveni) AS Posl "
        "FROM \"t\\osoby.db\" D WHERE (D.Dat_Vystaveni>=:DATUMOD) AND (D.Dat_Vystaveni<=:DATUMDO) "
        "GROUP BY D.Cis_firmy ORDER BY D.Cis_firmy");
    q.setParam("DATUMOD", QDate(2002, 1, 1));
    q.setParam("datumdo", QDate(2002, 12, 31));
    q.open();
    // Worked through: firm 1 has A (10.5, March 2002) and B (20, June 2002), giving a sum of 30.5
    // shown with a decimal comma and a maximum of 2002-06-01. Firm 2's only dated record, C, falls
    // in 2003, so one group remains. The parameter names match regardless of case (datumdo binds
    // :DATUMDO).
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q["Cis_firmy"].asInteger(), 1);
    EXPECT_EQ(q["Suma"].asDecimal().toShortString(), "30,5");
    EXPECT_EQ(q["Posl"].asString(), "2002-06-01"); // an expression has no declared kind
    q.setSql("SELECT Prijmeni FROM Osoby WHERE Prijmeni = :P");
    // With working directory T, the bare name Osoby resolves to T\Osoby. The apostrophe in the
    // bound value needs no quoting.
    q.setWorkingDirectory("T");
    q.setParam("P", "D'Artagnan");
    q.open();
    EXPECT_EQ(q.recordCount(), 1);
    q.setSql("SELECT Prijmeni FROM Osoby WHERE Prijmeni = :CHYBI");
    // An unbound parameter and an unknown table both fail at open.
    EXPECT_THROW(q.open(), StorageError);
    q.setSql("SELECT * FROM Neexistuje");
    EXPECT_THROW(q.open(), StorageError);
    q.setSql("UPDATE T\\Osoby SET Cis_firmy = :N WHERE Cis_firmy = 2");
    q.setParam("N", 3);
    // C and D belong to firm 2, so the UPDATE reports 2 affected rows.
    EXPECT_EQ(q.execute(), 2);
    t.refresh();
    t.last();
    EXPECT_EQ(t.field("Cis_firmy").asInteger(), 3); // a cursor sees what a query changed
    // A string literal that looks like a table stays a string.
    q.setSql("SELECT 'FROM T\\Osoby' AS X FROM T\\Osoby a, T\\Zasoby b");
    q.open();
    // The cross join with T\Zasoby, which gets no rows in this test, yields none. translatedSql
    // shows that the table-like text inside quotes was left unrewritten.
    EXPECT_EQ(q.recordCount(), 0);
    EXPECT_TRUE(q.translatedSql().contains("'FROM T\\Osoby'"));
}

// Runs per store with its own temporary root and no StorageTest catalogue; each test prepares the
// root itself.
class Upgrade : public ::testing::TestWithParam<Store> {
protected:
    QTemporaryDir dir;
};

TEST_P(Upgrade, AddsTablesColumnsAndIndexesKeepingData) {
    ASSERT_TRUE(prepareStore(dir.path(), GetParam()));
    Catalogue oldCat;
    oldCat.add(Catalogue::define("T", "Karty", "Cis I; Nazev A10", "Cis"));
    Catalogue newCat;
    // The same table spelled "t\KARTY" gains Cena, cis_celsaz and an index named Nazev. T\Nova is
    // a wholly new table.
    newCat.add(Catalogue::define("t", "KARTY", "Cis I; Nazev A10; Cena $; cis_celsaz A8?", "Cis",
                                 "Nazev=Nazev"));
    newCat.add(Catalogue::define("T", "Nova", "X I", "X"));
    {
        auto db = Database::open(dir.path(), {.catalogue = &oldCat});
        Table t(*db, "T\\Karty");
        t.open();
        t.insert();
        t.field("Cis").setInteger(1);
        t.field("Nazev").setString("stará");
        t.post();
    }
    {
        // An older data root may lack an optional column: it still reads and writes.
        auto db = Database::open(dir.path(), {.upgrade = false, .catalogue = &newCat});
        Table t(*db, "T\\Karty");
        t.open();
        EXPECT_EQ(t.field("Nazev").asString(), "stará");
        EXPECT_FALSE(t.hasField("cis_celsaz")); // simply absent
        EXPECT_FALSE(t.hasField("Cena"));
    }
    // Opened with upgrading, the root gains the columns, the index and Nova. The old record keeps
    // its Nazev and accepts values for the new fields.
    auto db = Database::open(dir.path(), {.catalogue = &newCat});
    Table t(*db, "T\\Karty");
    t.open();
    EXPECT_EQ(t.recordCount(), 1);
    EXPECT_EQ(t.field("Nazev").asString(), "stará");
    t.edit();
    t.field("Cena").setFloat(12.5);
    t.field("cis_celsaz").setString("12345678");
    t.post();
    t.setIndexName("Nazev");
    // The money value reads back as 12,5 after switching to the new index.
    EXPECT_EQ(t.field("Cena").asDecimal().toShortString(), "12,5");
    Table n(*db, "T\\Nova");
    n.open();
    EXPECT_TRUE(n.isEmpty());
    // The root also holds the Ext_Ucty/DodListy folder after these opens, although neither
    // catalogue here names it.
    EXPECT_TRUE(QDir(dir.path()).exists("Ext_Ucty/DodListy"));
}

TEST_P(RulesTest, TwoProcessesShareADataRoot) {
    Table t(*db, "T\\Osoby");
    t.open();
    add(t, {{"Prijmeni", "Rodič"}});
    const QString root = dir.path();
    // inChild runs the lambda in another process and answers its exit code. 0 means every check
    // there held, and each other code marks which check failed. The child opens the same root with
    // the same options.
    EXPECT_EQ(inChild([&] {
                  auto other = Database::open(root, options());
                  Table c(*other, "T\\Osoby");
                  c.open();
                  if (c.recordCount() != 1) return 1;
                  c.insert();
                  c.field("Prijmeni").setString("Dítě");
                  c.post();
                  return 0;
              }),
              0);
    // Moving the cursor re-reads, so the child's committed "Dítě" shows before "Rodič".
    t.first(); // the other copy's commit is seen on moving
    EXPECT_EQ(column(t, "Prijmeni"), QStringList({"Dítě", "Rodič"}));

    // While this copy holds a write, the other waits for its busy timeout, then gives up cleanly.
    {
        Database::Transaction tx(*db);
        add(t, {{"Prijmeni", "Nepotvrzený"}});
        // The parent holds an open write transaction with an uncommitted row. The child must see
        // only the 2 committed rows, and its post must fail with Busy after 200 ms: 2 means
        // another error kind, and 3 means the post went through.
        EXPECT_EQ(inChild([&] {
                      OpenOptions o = options();
                      o.busyTimeoutMs = 200;
                      auto other = Database::open(root, o);
                      Table c(*other, "T\\Osoby");
                      c.open();
                      if (c.recordCount() != 2) return 1; // uncommitted rows are not seen
                      c.insert();
                      c.field("Prijmeni").setString("Čekající");
                      try {
                          c.post();
                      } catch (const StorageError& e) {
                          return e.kind() == StorageErrorKind::Busy ? 0 : 2;
                      }
                      return 3;
                  }),
                  0);
        // Committing only after the child has given up makes "Nepotvrzený" appear alongside the
        // two others.
        tx.commit();
    }
    t.refresh();
    EXPECT_EQ(column(t, "Prijmeni"), QStringList({"Dítě", "Nepotvrzený", "Rodič"}));
}

// A grid counting on demand shows its first screen without counting the records; it counts them
// once, when the view wants more rows or the current record lies beyond the rows shown.
TEST_P(RulesTest, AGridCountingOnDemandCountsOnceAndOnlyWhenAsked) {
    Table t(*db, "T\\Zasoby");
    t.open();
    {
        Database::Transaction tx(*db);
        for (int i = 1; i <= 1000; ++i)
            add(t, {{"Cis_Vyr", i}, {"Cis_Sklad", "A"}, {"Mnozstvi", 1}});
        tx.commit();
    }
    // Count on demand: before any count the model reports one page of rows. Cis_Vyr equals row +
    // 1, so row 63 shows 64.
    GridModel m(t);
    m.setCountOnDemand(true);
    EXPECT_EQ(m.rowCount(), m.pageSize());
    EXPECT_EQ(m.data(m.index(63, 0)).toString(), "64");
    EXPECT_TRUE(m.canFetchMore({}));
    EXPECT_EQ(m.countsRead(), 0);
    // fetchMore makes the single count, giving 1000 rows and nothing more to fetch.
    m.fetchMore({});
    EXPECT_EQ(m.rowCount(), 1000);
    EXPECT_FALSE(m.canFetchMore({}));
    EXPECT_EQ(m.countsRead(), 1);
    EXPECT_EQ(m.data(m.index(999, 0)).toString(), "1000");

    // A reload forgets the count; a record beyond the first page makes the grid count.
    m.reload();
    EXPECT_EQ(m.rowCount(), m.pageSize());
    // The last record lies at row 999, beyond the first page. Asking for its row makes the grid
    // count a second time.
    t.last();
    EXPECT_EQ(m.rowOfCurrent(), 999);
    EXPECT_EQ(m.rowCount(), 1000);
    EXPECT_EQ(m.countsRead(), 2);

    // A first page that is not full is the whole table: nothing counted.
    t.setRange({100}, {109});
    m.reload();
    EXPECT_EQ(m.rowCount(), 10);
    EXPECT_FALSE(m.canFetchMore({}));
    EXPECT_EQ(m.countsRead(), 2);
}

TEST_P(RulesTest, TheGridModelReadsOnlyThePagesShown) {
    Table t(*db, "T\\Zasoby");
    t.open();
    {
        Database::Transaction tx(*db);
        for (int i = 1; i <= 5000; ++i)
            add(t, {{"Cis_Vyr", i}, {"Cis_Sklad", "A"}, {"Mnozstvi", i / 2.0}});
        tx.commit();
    }
    // Without count on demand, rowCount answers the full 5000 at once. Row 4999 is Cis_Vyr 5000
    // with Mnozstvi 5000/2 = 2500, and row 2 is 3/2 = 1,5. Reading the first and last rows needs
    // at most two pages.
    GridModel m(t);
    EXPECT_EQ(m.rowCount(), 5000);
    EXPECT_EQ(m.columnCount(), 3);
    EXPECT_EQ(m.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Cis_Vyr");
    EXPECT_EQ(m.data(m.index(0, 0)).toString(), "1");
    EXPECT_EQ(m.data(m.index(4999, 2)).toString(), "2500");
    EXPECT_EQ(m.data(m.index(2, 2)).toString(), "1,5");
    EXPECT_LE(m.pagesRead(), 2);
    // moveTableTo moves the table's cursor: row 1234 is Cis_Vyr 1235.
    EXPECT_TRUE(m.moveTableTo(1234));
    EXPECT_EQ(t.field("Cis_Vyr").asInteger(), 1235);
    EXPECT_EQ(m.rowOfCurrent(), 1234);
    // The row of the current record is the same from the pages read as from the table.
    const int before = m.pagesRead();
    for (int row : {0, 1, 63, 64, 1234, 4999}) {
        ASSERT_TRUE(m.moveTableTo(row));
        EXPECT_EQ(m.rowOfCurrent(), row);
        EXPECT_EQ(t.currentRowNumber(), row);
    }
    EXPECT_LE(m.pagesRead() - before, 1); // row 1234 and 4999 were read before
    t.first();
    m.reload();
    EXPECT_EQ(m.rowOfCurrent(), 0);
    // The range applies at once to rowCount and data; its first row is Cis_Vyr 100.
    t.setRange({100}, {199});
    EXPECT_EQ(m.rowCount(), 100);
    EXPECT_EQ(m.data(m.index(0, 0)).toString(), "100");
    // Each column entry gives a field name, a header title and a width; the title replaces the
    // field name in the header.
    m.setColumns({{"Mnozstvi", "Množství", 10}});
    EXPECT_EQ(m.columnCount(), 1);
    EXPECT_EQ(m.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Množství");

    // A field the catalogue shows at two places keeps them; an empty one stays empty.
    Table h(*db, "T\\Hlavicky");
    h.open();
    add(h, {{"Cis_Uctu", 1}, {"Celkem", 297.5}});
    add(h, {{"Cis_Uctu", 2}, {"Celkem", -3229251.0}});
    add(h, {{"Cis_Uctu", 3}});
    GridModel hm(h);
    // Money is shown with two decimals and no thousand separators. Record 3 has no Celkem, and it
    // shows as empty text rather than 0,00.
    hm.setColumns({{"Celkem", "Celkem", 10}});
    EXPECT_EQ(hm.data(hm.index(0, 0)).toString(), "297,50");
    EXPECT_EQ(hm.data(hm.index(1, 0)).toString(), "-3229251,00");
    EXPECT_EQ(hm.data(hm.index(2, 0)).toString(), "");
}

// A SQLite data root kept by one copy at a time (as on a network file system, where the file
// locks and the log's shared memory are not safe): another copy is told why and of the server
// option; the database keeps a rollback journal, never the write-ahead log.
TEST(SingleCopy, AnotherCopyIsToldWhyAndOfTheServerAndNoLogIsKept) {
    QTemporaryDir dir;
    // singleCopy holds the root for this copy for as long as db stays open.
    auto db = Database::open(dir.path(), {.singleCopy = true});
    {
        Table t(*db, "Ciselnik\\Sklady");
        t.open();
        t.insert();
        t.field("Cis_Sklad").setString("HL");
        t.post();
    }
    // The child is refused both with and without singleCopy. The message must state the reason and
    // point to the Server setting in the [Databaze] section.
    for (bool single : {true, false}) {
        EXPECT_EQ(inChild([&] {
                      try {
                          auto other = Database::open(dir.path(),
                                                      {.busyTimeoutMs = 100, .singleCopy = single});
                          return 1;
                      } catch (const StorageError& e) {
                          return e.kind() == StorageErrorKind::Busy &&
                                         e.message().contains("jen jeden program najednou") &&
                                         e.message().contains("[Databaze]") &&
                                         e.message().contains("Server")
                                     ? 0
                                     : 2;
                      }
                  }),
                  0)
            << single;
    }
    {
        // The journal mode must read back as delete, and no -wal file may exist beside
        // brix.sqlite.
        Statement mode = db->prepare("PRAGMA journal_mode");
        ASSERT_TRUE(mode.step());
        EXPECT_EQ(mode.columnText(0), "delete");
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("brix.sqlite-wal")));
    // Closed, the root is anybody's again.
    db.reset();
    // Once this copy is closed, a default open succeeds.
    EXPECT_NO_THROW(Database::open(dir.path()));
}

// storeName gives each instance a readable suffix per store.
INSTANTIATE_TEST_SUITE_P(Stores, Upgrade, ::testing::Values(Store::SQLite, Store::PostgreSQL),
                         storeName);
INSTANTIATE_TEST_SUITE_P(Stores, RulesTest, ::testing::Values(Store::SQLite, Store::PostgreSQL),
                         storeName);

} // namespace
