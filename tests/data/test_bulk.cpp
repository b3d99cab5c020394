// Set-based changes: counting, renumbering and deleting the rows that hold a value, inside a
// transaction or by themselves; bulk inserts keep every text as given.
#include "bulk.h"
#include "bulk_insert.h"
#include "storage_fixture.h"

using namespace brix;
using namespace brix::test;

namespace {

class BulkTest : public StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        Table t(*db, "T\\Zasoby");
        t.open();
        for (int i = 1; i <= 6; ++i)
            add(t,
                {{"Cis_Vyr", i % 2 ? 5 : 7}, {"Cis_Sklad", QString::number(i)}, {"Mnozstvi", i}});
    }
    const TableDef& zasoby() { return db->table("T\\Zasoby"); }
};

TEST_P(BulkTest, CountsChangesAndDeletesTheRowsOfAValue) {
    EXPECT_EQ(countRows(*db, zasoby(), "cis_vyr", 5), 3);
    EXPECT_EQ(updateRows(*db, zasoby(), "Cis_Vyr", 5, 9), 3);
    EXPECT_EQ(countRows(*db, zasoby(), "Cis_Vyr", 5), 0);
    EXPECT_EQ(countRows(*db, zasoby(), "Cis_Vyr", 9), 3);
    EXPECT_EQ(deleteRows(*db, zasoby(), "Cis_Vyr", 7), 3);
    EXPECT_EQ(countRows(*db, zasoby(), "Cis_Vyr", 9), 3);
    EXPECT_EQ(countRows(*db, zasoby(), "Nic", 9), 0); // a field the table lacks matches nothing
}

TEST_P(BulkTest, ChangesInsideATransactionGoWithItsRollback) {
    Table t(*db, "T\\Zasoby");
    t.open();
    t.first();
    EXPECT_EQ(t.field("Cis_Vyr").asInteger(), 5);
    {
        Database::Transaction tx(*db);
        updateRows(*db, zasoby(), "Cis_Vyr", 5, 8);
        t.refresh(); // a cursor sees the change
        EXPECT_EQ(t.field("Cis_Vyr").asInteger(), 8);
    }
    t.refresh();
    EXPECT_EQ(t.field("Cis_Vyr").asInteger(), 5);
    EXPECT_EQ(countRows(*db, zasoby(), "Cis_Vyr", 8), 0);
}

// Texts holding what the server's COPY escapes (backslash, tab, line ends) anywhere, blanks and
// the rest of the kinds go in by a bulk insert and read back as given.
TEST_P(BulkTest, ABulkInsertKeepsEveryTextAndBlankAsGiven) {
    const QStringList texty{
        "prosté",      "\\začátek",        "konec\\", "a\\tb", "tab\tuprostřed",   "\tna začátku",
        "řádek\nnový", "návrat\r\nvozíku", "\\\\\\",  "\\N",   "čeština žluťoučká"};
    const TableDef& osoby = db->table("T\\Osoby");
    {
        Database::Transaction tx(*db);
        BulkInsert vloz(*db, osoby);
        for (int i = 0; i < texty.size(); ++i) {
            QVector<QVariant> radek(osoby.fields.size());
            radek[osoby.fieldIndex("Prijmeni")] = QStringLiteral("P%1").arg(i, 2, 10, QChar('0'));
            radek[osoby.fieldIndex("Poznamka")] = texty[i];
            radek[osoby.fieldIndex("Cena_Celk")] = 12.5 + i;
            vloz.insert(radek);
        }
        vloz.finish();
        EXPECT_EQ(vloz.inserted(), texty.size());
        tx.commit();
    }
    Table t(*db, "T\\Osoby");
    t.open();
    QStringList precteno;
    for (t.first(); !t.eof(); t.next()) {
        precteno << t.field("Poznamka").asString();
        EXPECT_TRUE(t.field("Jmeno").isNull());
        EXPECT_EQ(t.field("Cena_Celk").asFloat(), 12.5 + precteno.size() - 1);
    }
    EXPECT_EQ(precteno, texty);
}

INSTANTIATE_TEST_SUITE_P(Stores, BulkTest, ::testing::Values(Store::SQLite, Store::PostgreSQL),
                         storeName);

} // namespace
