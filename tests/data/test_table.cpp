// The cursor: navigation, orders, keys, ranges, locate, bookmarks, master and detail, calculated
// fields, editing with its notifications, field kinds.
#include "query.h"
#include "storage_fixture.h"

#include <QDate>

using namespace brix;
using namespace brix::test;

namespace {

class TableTest : public StorageTest {
protected:
    void fillPeople(Table& t) {
        add(t, {{"Prijmeni", "Novák"}, {"Jmeno", "Jan"}, {"Mesto", "Praha"}, {"Cis_firmy", 12}});
        add(t, {{"Prijmeni", "Černý"}, {"Jmeno", "Petr"}, {"Mesto", "Brno"}, {"Cis_firmy", 7}});
        add(t, {{"Prijmeni", "Chalupa"}, {"Jmeno", "Karel"}, {"Mesto", "Cheb"}, {"Cis_firmy", 12}});
        add(t, {{"Prijmeni", "Horák"}, {"Jmeno", "Eva"}, {"Mesto", "Praha"}, {"Cis_firmy", 3}});
        add(t, {{"Prijmeni", "Cibulka"}, {"Jmeno", "Ota"}, {"Mesto", "Aš"}, {"Cis_firmy", 7}});
    }
};

TEST_P(TableTest, NavigatesAnEmptyTableAndThePrimaryOrder) {
    Table t(*db, "t/osoby.db");
    t.open();
    EXPECT_TRUE(t.eof());
    EXPECT_TRUE(t.bof());
    EXPECT_TRUE(t.isEmpty());
    t.next();
    t.prior();
    EXPECT_TRUE(t.eof());
    EXPECT_THROW(t.edit(), StorageError);

    fillPeople(t);
    EXPECT_EQ(t.recordCount(), 5);
    // Czech order: C, Č, H, Ch, N.
    EXPECT_EQ(column(t, "Prijmeni"),
              QStringList({"Cibulka", "Černý", "Horák", "Chalupa", "Novák"}));
    t.last();
    EXPECT_TRUE(t.eof()); // as after reading past the last record
    EXPECT_FALSE(t.bof());
    EXPECT_EQ(t.field("Prijmeni").asString(), "Novák");
    t.next();
    EXPECT_TRUE(t.eof());
    EXPECT_EQ(t.field("Prijmeni").asString(), "Novák"); // stays on the last record
    t.prior();
    EXPECT_EQ(t.field("Prijmeni").asString(), "Chalupa");
    t.first();
    t.prior();
    EXPECT_TRUE(t.bof());
    EXPECT_EQ(t.field("Prijmeni").asString(), "Cibulka");
}

TEST_P(TableTest, OrdersByIndexNameFieldListOrPrefix) {
    Table t(*db, "T\\Osoby");
    t.open();
    fillPeople(t);
    t.setIndexName("Mesto");
    EXPECT_EQ(column(t, "Mesto"), QStringList({"Aš", "Brno", "Cheb", "Praha", "Praha"}));
    t.setIndexFieldNames("Cis_firmy;Prijmeni");
    EXPECT_EQ(column(t, "Prijmeni"),
              QStringList({"Horák", "Cibulka", "Černý", "Chalupa", "Novák"}));
    EXPECT_EQ(t.indexName(), "CisFirmy");
    // "Cis_firmy" begins the index CisFirmy only.
    EXPECT_TRUE(t.setIndexStartingWith("cis_firmy"));
    EXPECT_EQ(t.indexName(), "CisFirmy");
    EXPECT_TRUE(t.setIndexStartingWith("Prijmeni"));
    EXPECT_EQ(t.indexName(), "");
    EXPECT_FALSE(t.setIndexStartingWith("Jmeno"));
    EXPECT_THROW(t.setIndexName("Nic"), StorageError);
    t.setIndexName("CisFirmy");
    t.first();
    t.setIndexName(""); // a new order keeps the current record
    EXPECT_EQ(t.field("Prijmeni").asString(), "Horák");
    t.next();
    EXPECT_EQ(t.field("Prijmeni").asString(), "Chalupa");
}

TEST_P(TableTest, FindsKeysExactlyAndNearest) {
    Table t(*db, "T\\Osoby");
    t.open();
    fillPeople(t);
    EXPECT_TRUE(t.findKey({"Horák", "Eva"}));
    EXPECT_EQ(t.field("Mesto").asString(), "Praha");
    EXPECT_TRUE(t.findKey({"Chalupa"})); // a partial key
    EXPECT_EQ(t.field("Jmeno").asString(), "Karel");
    EXPECT_FALSE(t.findKey({"Horák", "Jan"}));
    EXPECT_EQ(t.field("Jmeno").asString(), "Karel"); // a failed search leaves the position
    t.findNearest({"D"});
    EXPECT_EQ(t.field("Prijmeni").asString(), "Horák");
    t.findNearest({"Z"});
    EXPECT_TRUE(t.eof());
    t.setIndexName("CisFirmy");
    EXPECT_TRUE(t.findKey({7}));
    EXPECT_EQ(t.field("Prijmeni").asString(), "Cibulka");
    EXPECT_TRUE(t.findKey({"12", "Novák"})); // a text value on an integer field
    EXPECT_EQ(t.field("Jmeno").asString(), "Jan");
}

TEST_P(TableTest, RangesOnCompoundKeysWithPartialValues) {
    Table t(*db, "T\\Zasoby");
    t.open();
    for (int v : {5, 6, 7, 8})
        for (const char* s : {"A", "B", "C"})
            add(t, {{"Cis_Vyr", v}, {"Cis_Sklad", s}, {"Mnozstvi", v}});
    t.setRange({6}, {6});
    EXPECT_EQ(column(t, "Cis_Sklad"), QStringList({"A", "B", "C"}));
    EXPECT_EQ(t.recordCount(), 3);
    t.setRange({6, "B"}, {7, "A"});
    QStringList got;
    for (t.first(); !t.eof(); t.next())
        got << t.field("Cis_Vyr").asString() + t.field("Cis_Sklad").asString();
    EXPECT_EQ(got, QStringList({"6B", "6C", "7A"}));
    t.last();
    EXPECT_EQ(t.field("Cis_Sklad").asString(), "A");
    EXPECT_FALSE(t.findKey({8}));
    t.cancelRange();
    EXPECT_EQ(t.recordCount(), 12);
    t.setIndexName("Sklad");
    t.setRange({"B"}, {"B"});
    EXPECT_EQ(column(t, "Cis_Vyr"), QStringList({"5", "6", "7", "8"}));
    // An insert inside a range lands in the table whatever its key.
    add(t, {{"Cis_Vyr", 9}, {"Cis_Sklad", "B"}});
    EXPECT_EQ(t.recordCount(), 5);
}

TEST_P(TableTest, LocatesExactlyIgnoringCaseAndByPrefix) {
    Table t(*db, "T\\Osoby");
    t.open();
    fillPeople(t);
    EXPECT_TRUE(t.locate("Mesto", {"Praha"}));
    EXPECT_EQ(t.field("Prijmeni").asString(), "Horák"); // the first in the current order
    EXPECT_FALSE(t.locate("Mesto", {"praha"}));
    EXPECT_TRUE(t.locate("Mesto", {"PRAHA"}, {.caseInsensitive = true}));
    EXPECT_TRUE(t.locate("Prijmeni", {"čer"}, {.caseInsensitive = true, .partialKey = true}));
    EXPECT_EQ(t.field("Jmeno").asString(), "Petr");
    EXPECT_TRUE(t.locate("Mesto;Cis_firmy", {"Praha", 12}));
    EXPECT_EQ(t.field("Prijmeni").asString(), "Novák");
    EXPECT_FALSE(t.locate("Prijmeni", {"C%"}, {.partialKey = true}));
    EXPECT_THROW(t.locate("Nic", {1}), StorageError);
}

// A search for a part of a text runs from the current record onward in the current order, the
// current one included, and does not wrap around.
TEST_P(TableTest, LocatesAPartOfATextFromTheCurrentRecordOnward) {
    Table t(*db, "T\\Osoby");
    t.open();
    fillPeople(t);
    const LocateOptions part{.caseInsensitive = true, .contains = true, .fromCurrent = true};
    t.first(); // Cibulka, Černý, Horák, Chalupa, Novák
    EXPECT_TRUE(t.locate("Prijmeni", {"R"}, part));
    EXPECT_EQ(t.field("Prijmeni").asString(), "Černý");
    EXPECT_TRUE(t.locate("Prijmeni", {"r"}, part)); // the current one matches
    EXPECT_EQ(t.field("Prijmeni").asString(), "Černý");
    t.next();
    EXPECT_TRUE(t.locate("Prijmeni", {"ÁK"}, part));
    EXPECT_EQ(t.field("Prijmeni").asString(), "Horák");
    t.next();
    EXPECT_TRUE(t.locate("Prijmeni", {"ák"}, part));
    EXPECT_EQ(t.field("Prijmeni").asString(), "Novák");
    EXPECT_FALSE(t.locate("Prijmeni", {"bul"}, part)); // Cibulka lies behind
    EXPECT_EQ(t.field("Prijmeni").asString(), "Novák");
    EXPECT_FALSE(t.locate("Prijmeni", {"%"}, part));
    t.first();
    EXPECT_TRUE(t.locate("Prijmeni", {"bul"}, {.contains = true}));
    EXPECT_FALSE(
        t.locate("Prijmeni", {"BUL"}, {.contains = true})); // case counts without the option
}

TEST_P(TableTest, BookmarksSurviveOrderChangesAndDeletes) {
    Table t(*db, "T\\Osoby");
    t.open();
    fillPeople(t);
    t.findKey({"Horák"});
    Table::Bookmark b = t.bookmark();
    t.setIndexName("Mesto");
    t.first();
    EXPECT_TRUE(t.gotoBookmark(b));
    EXPECT_EQ(t.field("Prijmeni").asString(), "Horák");
    t.prior(); // the order is still by town; equal towns in the order of entry
    EXPECT_EQ(t.field("Prijmeni").asString(), "Novák");
    t.gotoBookmark(b);
    t.remove();
    EXPECT_FALSE(t.bookmarkValid(b));
    EXPECT_FALSE(t.gotoBookmark(b));
    EXPECT_EQ(t.recordCount(), 4);
}

TEST_P(TableTest, BookmarksOfTheViewComeInItsOrderAndLeaveTheCursorWhereItIs) {
    Table t(*db, "T\\Osoby");
    t.open();
    fillPeople(t);
    t.setIndexName("Mesto");
    const auto jmena = [&](const std::vector<Table::Bookmark>& zalozky) {
        QStringList out;
        for (Table::Bookmark b : zalozky) {
            t.gotoBookmark(b);
            out << t.field("Prijmeni").asString();
        }
        return out;
    };
    t.findKey({"Cheb"});
    const std::vector<Table::Bookmark> vse = t.bookmarks();
    EXPECT_EQ(t.field("Prijmeni").asString(), "Chalupa");
    EXPECT_EQ(jmena(vse), QStringList({"Cibulka", "Černý", "Chalupa", "Novák", "Horák"}));
    t.setRange({"Praha"}, {"Praha"});
    EXPECT_EQ(jmena(t.bookmarks()), QStringList({"Novák", "Horák"}));
    t.cancelRange();
    t.setFilterCallback([](Table& r) { return r.field("Cis_firmy").asInteger() == 7; });
    t.setFiltered(true);
    t.first();
    EXPECT_EQ(jmena(t.bookmarks()), QStringList({"Cibulka", "Černý"}));
    t.setFiltered(false);
}

// Inside a write transaction a walk keeps the rows it read beyond the record it changes, while
// nothing else wrote to the table; any other write to it makes the walk read again.
TEST_P(TableTest, AWalkThatChangesEachRecordSeesEveryRecordOnceAndOthersWritesToo) {
    Table t(*db, "T\\Osoby");
    t.open();
    fillPeople(t);
    Table zas(*db, "T\\Zasoby");
    zas.open();
    Table jiny(*db, "T\\Osoby");
    jiny.open();
    Database::Transaction tx(*db);
    t.setIndexName("Mesto");
    QStringList videl;
    int vyr = 0;
    for (t.first(); !t.eof() && t.hasRecord(); t.next()) {
        videl << t.field("Prijmeni").asString();
        if (videl.back() == "Novák") {
            EXPECT_EQ(t.field("Poznamka").asString(), "změněno");
        }
        add(zas, {{"Cis_Vyr", ++vyr}, {"Cis_Sklad", "1"}}); // another table between
        t.edit();
        t.field("Stav").setString("V");
        t.post();
        if (t.field("Prijmeni").asString() == "Chalupa") {
            // Another cursor changes a record the walk has not reached yet.
            jiny.findKey({"Novák", "Jan"});
            jiny.edit();
            jiny.field("Jmeno").setString("Jan");
            jiny.field("Poznamka").setString("změněno");
            jiny.post();
        }
    }
    EXPECT_EQ(videl, QStringList({"Cibulka", "Černý", "Chalupa", "Novák", "Horák"}));
    // The records read after a post are as stored: an edit finds no one else's change.
    t.first();
    t.edit();
    t.field("Stav").setString("P");
    t.post();
    tx.commit();
    jiny.first();
    EXPECT_EQ(jiny.field("Stav").asString(), "P");
}

TEST_P(TableTest, ACursorOverSomeFieldsWritesThemAndLeavesTheOthersAsStored) {
    Table t(*db, "T\\Osoby");
    t.open();
    fillPeople(t);
    Table p(*db, "T\\Osoby", QStringList{"Cis_firmy", "Stav"});
    p.open();
    EXPECT_EQ(p.fieldIndex("Mesto"), -1);
    EXPECT_GE(p.fieldIndex("Prijmeni"), 0); // the key is always there
    ASSERT_TRUE(p.findKey({"Horák", "Eva"}));
    EXPECT_EQ(p.field("Cis_firmy").asInteger(), 3);
    p.edit();
    p.field("Cis_firmy").setInteger(30);
    p.field("Stav").setString("V");
    p.post();
    ASSERT_TRUE(t.findKey({"Horák", "Eva"}));
    EXPECT_EQ(t.field("Cis_firmy").asInteger(), 30);
    EXPECT_EQ(t.field("Mesto").asString(), "Praha");
    EXPECT_EQ(t.field("Stav").asString(), "V");
    // No record is inserted blank in what the cursor lacks, nor ordered by a field it lacks.
    EXPECT_THROW(p.insert(), StorageError);
    EXPECT_THROW(p.setIndexName("Mesto"), StorageError);
    EXPECT_EQ(p.recordCount(), 5);
}

TEST_P(TableTest, DetailFollowsItsMasterAndInsertsTakeTheLink) {
    Table h(*db, "T\\Hlavicky"), p(*db, "T\\Polozky"), z(*db, "T\\Zasoby");
    h.open();
    p.open();
    z.open();
    add(z, {{"Cis_Vyr", 1}, {"Cis_Sklad", "A"}});
    add(h, {{"Cis_Uctu", 100}, {"Popis", "první"}});
    add(h, {{"Cis_Uctu", 200}, {"Popis", "druhý"}});
    p.setMaster(&h, "Cis_Uctu", "Cis_Uctu");
    h.findKey({100});
    for (int i = 1; i <= 3; ++i) {
        p.insert();
        EXPECT_EQ(p.field("Cis_Uctu").asInteger(), 100);
        p.field("PorCis").setInteger(i);
        p.field("Cis_Vyr").setInteger(1);
        p.post();
    }
    EXPECT_EQ(p.recordCount(), 3);
    h.findKey({200});
    EXPECT_TRUE(p.eof());
    EXPECT_EQ(p.recordCount(), 0);
    add(p, {{"PorCis", 1}, {"Cis_Vyr", 1}});
    h.first();
    EXPECT_EQ(p.recordCount(), 3);
    h.next();
    EXPECT_EQ(p.recordCount(), 1);
    EXPECT_EQ(p.field("Cis_Uctu").asInteger(), 200);
    p.setMaster(nullptr, "", "");
    EXPECT_EQ(p.recordCount(), 4);
}

TEST_P(TableTest, CalculatedFieldsAreGivenOnEveryMove) {
    Table t(*db, "T\\Zasoby");
    FieldDef calc;
    calc.name = "Dvojnasobek";
    calc.kind = FieldKind::Float;
    t.addCalculatedField(calc);
    int calls = 0;
    t.onCalcFields.add([&](Table& tab) {
        ++calls;
        tab.field("Dvojnasobek").setFloat(tab.field("Mnozstvi").asFloat() * 2);
    });
    t.open();
    add(t, {{"Cis_Vyr", 1}, {"Cis_Sklad", "A"}, {"Mnozstvi", 1.5}});
    add(t, {{"Cis_Vyr", 2}, {"Cis_Sklad", "A"}, {"Mnozstvi", 4}});
    t.first();
    EXPECT_DOUBLE_EQ(t.field("Dvojnasobek").asFloat(), 3.0);
    t.next();
    EXPECT_DOUBLE_EQ(t.field("Dvojnasobek").asFloat(), 8.0);
    EXPECT_GT(calls, 0);
    EXPECT_TRUE(t.isCalculated(t.fieldIndex("Dvojnasobek")));
}

TEST_P(TableTest, EditingFiresItsNotificationsAndCancelRestores) {
    Table t(*db, "T\\Osoby");
    QStringList log;
    for (auto [ev, name] : {std::pair{&t.beforeInsert, "beforeInsert"},
                            {&t.onNewRecord, "onNewRecord"},
                            {&t.afterInsert, "afterInsert"},
                            {&t.beforeEdit, "beforeEdit"},
                            {&t.afterEdit, "afterEdit"},
                            {&t.beforePost, "beforePost"},
                            {&t.afterPost, "afterPost"},
                            {&t.beforeCancel, "beforeCancel"},
                            {&t.afterCancel, "afterCancel"},
                            {&t.beforeDelete, "beforeDelete"},
                            {&t.afterDelete, "afterDelete"}})
        ev->add([&log, name = QString(name)](Table&) { log << name; });
    QList<TableState> states;
    t.onStateChange.add([&](Table& tab) { states << tab.state(); });
    t.onNewRecord.add([](Table& tab) { tab.field("Mesto").setString("Kolín"); });
    t.open();
    add(t, {{"Prijmeni", "Dvořák"}});
    EXPECT_EQ(log, QStringList(
                       {"beforeInsert", "onNewRecord", "afterInsert", "beforePost", "afterPost"}));
    EXPECT_EQ(t.field("Mesto").asString(), "Kolín"); // the default given on a new record
    log.clear();
    t.edit();
    t.field("Mesto").setString("Ostrava");
    EXPECT_TRUE(t.modified());
    t.cancel();
    EXPECT_EQ(t.field("Mesto").asString(), "Kolín");
    t.edit();
    t.field("Jmeno").setString("Antonín");
    t.next(); // moving off an edited record posts it
    EXPECT_EQ(t.state(), TableState::Browse);
    t.first();
    EXPECT_EQ(t.field("Jmeno").asString(), "Antonín");
    t.remove();
    EXPECT_EQ(log,
              QStringList({"beforeEdit", "afterEdit", "beforeCancel", "afterCancel", "beforeEdit",
                           "afterEdit", "beforePost", "afterPost", "beforeDelete", "afterDelete"}));
    EXPECT_EQ(states, QList<TableState>({TableState::Browse, TableState::Insert, TableState::Browse,
                                         TableState::Edit, TableState::Browse, TableState::Edit,
                                         TableState::Browse}));
    EXPECT_TRUE(t.isEmpty());
    EXPECT_THROW(t.field("Mesto").setString("x"), StorageError); // not in edit
}

// "Edit and post until none is left": a post that takes the last record out of the filter, the
// range or the record callback leaves the view empty though the cursor still stands on it.
TEST_P(TableTest, IsEmptyAnswersForTheViewNotForTheCurrentRecord) {
    Table t(*db, "T\\Osoby");
    t.open();
    fillPeople(t);
    auto markAll = [&](const char* stav) {
        int posts = 0;
        while (!t.isEmpty() && posts < 10) {
            t.first();
            t.edit();
            t.field("Stav").setString(stav);
            t.post();
            ++posts;
        }
        return posts;
    };
    t.setFilter("Stav = null");
    t.setFiltered(true);
    EXPECT_EQ(markAll("V"), 5);
    EXPECT_TRUE(t.hasRecord()); // still on the last record posted
    t.setFiltered(false);
    EXPECT_FALSE(t.isEmpty());

    t.setFilter("");
    t.setFilterCallback([](Table& r) { return r.field("Stav").asString() == "V"; });
    t.setFiltered(true);
    EXPECT_EQ(markAll("P"), 5);
    t.setFiltered(false);
    t.setFilterCallback({});

    t.setIndexName("CisFirmy");
    t.setRange({7}, {7});
    int posts = 0;
    while (!t.isEmpty() && posts < 10) {
        t.first();
        t.edit();
        t.field("Cis_firmy").setInteger(8);
        t.post();
        ++posts;
    }
    EXPECT_EQ(posts, 2);
    t.insert(); // a record being inserted is in the view
    EXPECT_FALSE(t.isEmpty());
    t.cancel();
}

// A record callback that throws while the view is asked for records, counted or searched leaves
// the cursor on its record and holds no read open: a commit of another connection is seen next.
TEST_P(TableTest, IsEmptyWithAThrowingCallbackKeepsTheCursorAndNoSnapshot) {
    Table t(*db, "T\\Osoby");
    t.open();
    fillPeople(t);
    bool armed = false;
    t.setFilterCallback([&](Table& r) {
        if (armed && r.field("Mesto").asString() == "Aš") throw std::runtime_error("callback");
        return !armed && r.field("Mesto").asString() == "Praha";
    });
    t.setFiltered(true);
    t.last(); // Novák; asked again, the callback throws on Cibulka
    const QString current = t.field("Prijmeni").asString();
    armed = true;
    EXPECT_THROW(t.isEmpty(), std::runtime_error);
    EXPECT_EQ(t.field("Prijmeni").asString(), current);
    EXPECT_THROW(t.recordCount(), std::runtime_error);
    EXPECT_EQ(t.field("Prijmeni").asString(), current);
    EXPECT_THROW(t.locate("Jmeno", {"Ota"}), std::runtime_error);
    EXPECT_EQ(t.field("Prijmeni").asString(), current);
    armed = false;
    t.setFiltered(false);
    t.setFilterCallback({});
    auto other = Database::open(dir.path(), options());
    Table o(*other, "T\\Osoby");
    o.open();
    add(o, {{"Prijmeni", "Veselý"}, {"Jmeno", "Jan"}, {"Mesto", "Zlín"}});
    EXPECT_EQ(t.recordCount(), 6);
    EXPECT_TRUE(t.locate("Prijmeni", {"Veselý"}));
}

// The cursor reads ahead in batches and goes on after the last row read; blank key parts sort
// first and are sought stretch by stretch. Every record comes once, in the index's order, both
// ways, across many batches.
TEST_P(TableTest, WalksEveryRecordOnceBothWaysWithBlankKeyParts) {
    Table t(*db, "T\\Zasoby");
    t.open();
    {
        Database::Transaction tx(*db);
        for (int i = 0; i < 700; ++i) {
            t.insert();
            t.field("Cis_Vyr").setInteger(i);
            if (i % 3 != 0) t.field("Cis_Sklad").setString(i % 3 == 1 ? "A" : "B");
            t.field("Mnozstvi").setFloat(i % 7 == 0 ? 0 : i);
            t.post();
        }
        tx.commit();
    }
    for (const char* index : {"", "Sklad"}) {
        SCOPED_TRACE(index);
        t.setIndexName(index);
        Query q(*db, QStringLiteral("SELECT rowid FROM \"T\\Zasoby\" ORDER BY %1, rowid")
                         .arg(*index ? "Cis_Sklad NULLS FIRST, Cis_Vyr NULLS FIRST"
                                     : "Cis_Vyr NULLS FIRST, Cis_Sklad NULLS FIRST"));
        q.open();
        QList<qint64> expected;
        for (q.first(); !q.eof(); q.next())
            expected << q.field("rowid").asInteger();
        QList<qint64> forward, backward;
        for (t.first(); !t.eof(); t.next())
            forward << t.bookmark();
        for (t.last(); !t.bof(); t.prior())
            backward.prepend(t.bookmark());
        EXPECT_EQ(forward, expected);
        EXPECT_EQ(backward, expected);
        // The grid's row of the current record counts the blank ones before it too.
        for (int row : {0, 233, 234, 400, 699}) {
            ASSERT_TRUE(t.gotoBookmark(expected[row]));
            EXPECT_EQ(t.currentRowNumber(), row);
        }
    }
    // A filter that skips most rows still finds the rest in order.
    t.setIndexName("Sklad");
    t.setFilterCallback([](Table& r) { return r.field("Cis_Vyr").asInteger() % 50 == 1; });
    t.setFiltered(true);
    QStringList found;
    for (t.first(); !t.eof(); t.next())
        found << t.field("Cis_Vyr").asString();
    EXPECT_EQ(found.join(","), "51,201,351,501,651,1,151,301,451,601,101,251,401,551");
}

TEST_P(TableTest, FieldKindsStoreAndReadBack) {
    Table t(*db, "T\\Osoby");
    t.open();
    t.insert();
    t.field("Prijmeni").setString("Příliš dlouhé příjmení nad dvacet znaků");
    t.field("Jmeno").setString("Jan   ");
    t.field("Mesto").setString("");
    t.field("Cena_Celk").setFloat(0.12345); // half to even on reading: 0.1234 (…45 → 4)
    t.field("Dat_Vystaveni").setString("31.12.2002");
    t.field("Platba").setBoolean(false);
    t.field("SklZas_Ks").setString("2,5");
    t.field("Poznamka").setString("řádek 1\nřádek 2");
    t.post();
    t.first();
    EXPECT_EQ(t.field("Prijmeni").asString(), "Příliš dlouhé příjme");
    EXPECT_EQ(t.field("Jmeno").asString(), "Jan");
    EXPECT_TRUE(t.field("Mesto").isNull());
    EXPECT_EQ(t.field("Cena_Celk").asDecimal().toString(4), "0,1234");
    EXPECT_EQ(t.field("Dat_Vystaveni").asDate(), QDate(2002, 12, 31));
    EXPECT_FALSE(t.field("Platba").isNull());
    EXPECT_EQ(t.field("Platba").asString(), "False");
    EXPECT_DOUBLE_EQ(t.field("SklZas_Ks").asFloat(), 2.5);
    EXPECT_EQ(t.field("SklZas_Ks").asString(), "2,5");
    EXPECT_EQ(t.field("Poznamka").asString(), "řádek 1\nřádek 2");
    EXPECT_EQ(t.field("Id").asInteger(), 1); // auto-increment
    EXPECT_TRUE(t.field("Cis_firmy").isNull());
    EXPECT_EQ(t.field("Cis_firmy").asInteger(), 0);
    t.edit();
    EXPECT_THROW(t.field("Cis_firmy").setString("dvanáct"), StorageError);
    EXPECT_THROW(t.field("Dat_Vystaveni").setString("32.13.2002"), StorageError);
    t.cancel();
    add(t, {{"Prijmeni", "B"}});
    EXPECT_EQ(t.field("Id").asInteger(), 2);
}

TEST_P(TableTest, SeveralCursorsSeeEachOthersPosts) {
    Table a(*db, "T\\Osoby"), b(*db, "T\\Osoby");
    a.open();
    b.open();
    fillPeople(a);
    b.first();
    EXPECT_EQ(b.recordCount(), 5);
    EXPECT_EQ(b.field("Prijmeni").asString(), "Cibulka");
    b.next();
    a.findKey({"Horák"});
    a.edit();
    a.field("Mesto").setString("Plzeň");
    a.post();
    b.next(); // moving reads what is there now
    EXPECT_EQ(b.field("Prijmeni").asString(), "Horák");
    EXPECT_EQ(b.field("Mesto").asString(), "Plzeň");
    add(a, {{"Prijmeni", "Adam"}});
    b.first();
    EXPECT_EQ(b.field("Prijmeni").asString(), "Adam");
    a.remove();
    b.refresh();
    EXPECT_EQ(b.field("Prijmeni").asString(), "Cibulka");
}

INSTANTIATE_TEST_SUITE_P(Stores, TableTest, ::testing::Values(Store::SQLite, Store::PostgreSQL),
                         storeName);

} // namespace
