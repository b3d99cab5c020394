// The rules the data module hangs on the document tables and the framework the document families
// build their own on: defaults of new documents, remembered item values, cascades before a
// header or an item is deleted, the marked-records filter of the registers and the state text
// of the status bars.
#include "datacis_fixture.h"

#include "table_rules.h"

using namespace brix;
using brix::test::DataModuleTest;

namespace {

// Three products, numbered 1 to 3 with order codes P-1 to P-3 and firm 1, are added before every
// test, so the marked-records filter has rows to pick and items have products to refer to. rows()
// counts through a new cursor, so a filter, range or state left on the data module's own tables
// does not change the count.
class HandlersTest : public DataModuleTest {
protected:
    void SetUp() override {
        // The base setup runs first because the loop below already adds through dm.
        DataModuleTest::SetUp();
        for (int c : {1, 2, 3})
            add(*dm->TableVyr,
                {{"Cis_vyr", c}, {"ObjCis", QString("P-%1").arg(c)}, {"Cis_Firmy", 1}});
    }
    qint64 rows(const QString& address) {
        // A cursor of its own opened by address, not one of the data module's tables.
        Table t(*db, address);
        t.open();
        return t.recordCount();
    }
};

// A new delivery note gets its six base and VAT amounts as zero rather than null, PC_Skonto 1 and
// Zp_Rabat "RS". Its items get Cena_Cizi, and issued invoices and the other delivery family get
// Platba set to false.
TEST_F(HandlersTest, NewDocumentsStartWithTheirDefaults) {
    Table& dl = *dm->TableHlaDL;
    dl.open();
    dl.insert();
    for (const char* f : {"Zaklad0", "DPH0", "Zaklad1", "DPH1", "Zaklad2", "DPH2"}) {
        EXPECT_FALSE(dl.field(f).isNull()) << f;
        EXPECT_EQ(dl.field(f).asDecimal(), Decimal()) << f;
    }
    EXPECT_EQ(dl.field("PC_Skonto").asInteger(), 1);
    EXPECT_EQ(dl.field("Zp_Rabat").asString(), "RS");
    // An account number and a state are given before the header is posted, so the item inserted
    // below follows a stored header.
    dl.field("CIS_UCTU").setInteger(1);
    dl.field("STAV").setString("0");
    dl.post();
    Table& pol = *dm->TablePolDL;
    pol.open();
    pol.insert();
    EXPECT_FALSE(pol.field("Cena_Cizi").isNull());
    pol.cancel();
    for (Table* h : {dm->TableHlaFaV, dm->TableHlaDLP}) {
        h->open();
        h->insert();
        EXPECT_FALSE(h->field("Platba").isNull()) << h->def().file.toStdString();
        EXPECT_FALSE(h->field("Platba").asBoolean());
        h->cancel();
    }
}

// Entering edit on an item stores its values at that moment, and PuvodniHodnotyPolozky returns
// them per table. An insert starts from zero, and every item table has its own set.
TEST_F(HandlersTest, ItemsRememberTheirValuesOnEditAndZeroOnInsert) {
    add(*dm->TableHlaDL, {{"CIS_UCTU", 1}, {"STAV", "0"}});
    Table& pol = *dm->TablePolDL;
    add(pol, {{"PorCis", 1},
              {"Cis_Vyr", 1},
              {"Mnozstvi", 3.0},
              {"JHmotnost", 2.5},
              {"PC_NettoC", 121.5},
              {"Cena_CiziC", 4.75},
              {"DPH", 21.0}});
    pol.edit();
    // Hmotnost is derived rather than read: quantity 3 times unit weight 2.5 gives 7.5, which is
    // raw 75000 because the raw form has four decimal places, as 121.5 is 1215000.
    const PuvodniHodnoty& v = dm->PuvodniHodnotyPolozky(pol);
    EXPECT_EQ(v.PC_NettoC, Decimal::fromRaw(1215000));
    EXPECT_EQ(v.Cena_CiziC, Decimal::fromRaw(47500));
    EXPECT_EQ(v.Hmotnost, Decimal::fromRaw(75000)); // 3 x 2.5
    EXPECT_EQ(v.DPH, 21);
    // Changing the row does not touch what was remembered.
    pol.field("PC_NettoC").setFloat(10);
    EXPECT_EQ(dm->PuvodniHodnotyPolozky(pol).PC_NettoC, Decimal::fromRaw(1215000));
    pol.post();
    // A new item has nothing to remember, so both the net price and the VAT read zero.
    pol.insert();
    EXPECT_EQ(dm->PuvodniHodnotyPolozky(pol).PC_NettoC, Decimal());
    EXPECT_EQ(dm->PuvodniHodnotyPolozky(pol).DPH, 0);
    pol.cancel();

    // Stock receipts remember their stock and shown prices; cash sales their quantity.
    add(*dm->TableHlaPrij, {{"CIS_UCTU", 1}, {"STAV", "0"}});
    add(*dm->TablePolPrij,
        {{"PorCis", 1}, {"Cis_Vyr", 1}, {"Cena_SklC", 50.0}, {"Cena_ZobrC", 60.0}});
    dm->TablePolPrij->edit();
    EXPECT_EQ(dm->PuvodniHodnotyPolozky(*dm->TablePolPrij).Cena_SklC, Decimal(50));
    EXPECT_EQ(dm->PuvodniHodnotyPolozky(*dm->TablePolPrij).Cena_ZobrC, Decimal(60));
    dm->TablePolPrij->cancel();
    // A cash document needs its receipt or issue kind as well as the account and state.
    add(*dm->TableHlaPoklO, {{"CIS_UCTU", 1}, {"STAV", "0"}, {"Prij_Vydej", "V"}});
    add(*dm->TablePolPoklO, {{"PorCis", 1}, {"Cis_Vyr", 1}, {"Mnozstvi", 2.0}, {"DPH", 12.0}});
    dm->TablePolPoklO->edit();
    EXPECT_EQ(dm->PuvodniHodnotyPolozky(*dm->TablePolPoklO).Mnozstvi, Decimal(2));
    EXPECT_EQ(dm->PuvodniHodnotyPolozky(*dm->TablePolPoklO).DPH, 12);
    // Each table has its own set; a table without remembered values answers zero.
    EXPECT_EQ(dm->PuvodniHodnotyPolozky(pol).PC_NettoC, Decimal());
    // The product table has no remembered values and answers with zero.
    EXPECT_EQ(dm->PuvodniHodnotyPolozky(*dm->TableVyr).PC_NettoC, Decimal());
    // A distinct address for each item table shows that none of them shares the empty set of
    // tables without remembered values.
    for (Table* t :
         {dm->TablePolFaV, dm->TablePolDLP, dm->TablePolObjV, dm->TPolObjP, dm->TablePolVyd})
        EXPECT_NE(&dm->PuvodniHodnotyPolozky(*t), &dm->PuvodniHodnotyPolozky(*dm->TableVyr))
            << t->def().file.toStdString();
}

// With OdPrvnihoEdit, deleting a header visits its items from the first. Each item is put into
// Edit before the item's own before-delete rule runs, so the rule can zero fields and delete the
// item's surcharges.
TEST_F(HandlersTest, HeaderCascadeRunsEachItemsOwnRules) {
    // An invoice family configured as its issue does: items from the first, each zeroed and
    // its surcharges deleted before it goes.
    Table& h = *dm->TableHlaFaV;
    Table& pol = *dm->TablePolFaV;
    Table& prir = *dm->TPrirFaV;
    QList<int> seen;     // the items deleted, in order
    QList<double> taken; // their remembered net amounts
    // Registers the header cascade; the item rule below then runs for every item that the cascade
    // deletes.
    kaskadaPredSmazanimHlavicky(h, pol, ZpusobMazaniPolozek::OdPrvnihoEdit);
    // The rule asserts Edit state and zeroes four fields. It reads the remembered net amount after
    // zeroing to show that the values stored on entering Edit survive. It then deletes the
    // surcharges whose Cis_Uctu and PorCis match the item's CIS_UCTU and PORCIS.
    predSmazanim(pol, [&](Table& p) {
        seen << int(p.field("PORCIS").asInteger());
        EXPECT_EQ(p.state(), TableState::Edit);
        vynulujPole(p, {"DPH", "PC_NETTOC", "CENA_CIZIC", "JHmotnost"});
        EXPECT_EQ(p.field("PC_NETTOC").asDecimal(), Decimal());
        taken << dm->PuvodniHodnotyPolozky(p).PC_NettoC.toDouble();
        smazPodrizene(p, prir, "CIS_UCTU;PORCIS", "Cis_Uctu;PorCis");
    });
    // Two invoices, each with items 1 to 3 priced 100, 200 and 300, and one surcharge added after
    // each item.
    for (int doc : {1, 2}) {
        add(h, {{"CIS_UCTU", doc}, {"STAV", "2"}});
        for (int i = 1; i <= 3; ++i) {
            add(pol, {{"PORCIS", i}, {"CIS_VYR", 1}, {"PC_NETTOC", 100.0 * i}});
            add(prir, {{"Druh_Prir", "SD"}, {"CCena", 1.0}});
        }
    }
    // The cascade must run for invoice 1 only, so the cursor is put on it before remove.
    ASSERT_TRUE(h.locate("CIS_UCTU", {1}));
    pol.close();
    prir.close(); // a closed item cursor is opened for the cascade and closed again
    h.remove();
    EXPECT_EQ(seen, (QList<int>{1, 2, 3}));
    EXPECT_EQ(taken, (QList<double>{100, 200, 300}));
    EXPECT_FALSE(pol.active());
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join('\n').toStdString();
    // Invoice 2 is left whole: one header, its three items and its three surcharges.
    EXPECT_EQ(rows("Ext_Ucty\\FaVydane\\Hla_FaV"), 1);
    EXPECT_EQ(rows("Ext_Ucty\\FaVydane\\Pol_Fav"), 3); // invoice 2 keeps its items
    EXPECT_EQ(rows("Ext_Ucty\\FaVydane\\Prir_FaV"), 3);
}

// With Smazat the items are deleted in Browse state. Their component rows in Var_Prij go as well,
// and no message box is shown.
TEST_F(HandlersTest, HeaderCascadeWithoutEditDeletesWithoutAsking) {
    // Stock receipts: the items are deleted as they are, so the header's question never comes.
    Table& h = *dm->TableHlaPrij;
    Table& pol = *dm->TablePolPrij;
    QList<TableState> states;
    kaskadaPredSmazanimHlavicky(h, pol, ZpusobMazaniPolozek::Smazat);
    predSmazanim(pol, [&](Table& p) { states << p.state(); });
    add(h, {{"CIS_UCTU", 5}, {"STAV", "0"}});
    add(pol, {{"PorCis", 1}, {"Cis_Vyr", 1}});
    // A component row tied to item 1 through DbPorCis; the empty Var_Prij count below shows that
    // the header delete removes it too.
    add(*dm->TablePolVarPrij, {{"DbPorCis", 1}, {"Cis_Vyr", 1}});
    add(pol, {{"PorCis", 2}, {"Cis_Vyr", 2}});
    h.remove();
    EXPECT_EQ(states, (QList<TableState>{TableState::Browse, TableState::Browse}));
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join('\n').toStdString();
    EXPECT_EQ(rows("Int_Ucty\\Prijem\\Pol_Prij"), 0);
    EXPECT_EQ(rows("Int_Ucty\\Prijem\\Var_Prij"), 0);
}

TEST_F(HandlersTest, ComponentTablesDropTheirRangeAndIndexOnCloseAndOpen) {
    Table& komp = *dm->TablePolVarDL;
    // Detaching the master lets rows of three different accounts be added and seen together, not
    // only those of one header.
    komp.setMaster(nullptr, {}, {});
    komp.open();
    for (int i = 1; i <= 3; ++i)
        add(komp, {{"Cis_Uctu", i}, {"PorCis", 1}, {"Cis_Vyr", 1}, {"KCisVyr", 2}});
    // The range is on the first key field, Cis_Uctu, so only account 2 remains.
    komp.setRange({2}, {2});
    EXPECT_EQ(komp.recordCount(), 1);
    komp.close();
    komp.open();
    EXPECT_FALSE(komp.hasRange());
    EXPECT_EQ(komp.recordCount(), 3);
    EXPECT_EQ(komp.indexName(), ""); // the key begins with Cis_Uctu
}

// filtrOznacenych shows only the rows whose named field holds one of the listed values and raises
// onDataChanged so that grids repaint.
TEST_F(HandlersTest, RegistersShowOnlyTheMarkedRecords) {
    Table& vyr = *dm->TableVyr;
    int repaints = 0;
    // The handler id is kept so the counter can be detached at the end.
    const int counting = vyr.onDataChanged.add([&](Table&) { ++repaints; });
    dm->filtrOznacenych(vyr, "ObjCis", {"P-1", "P-3"});
    EXPECT_TRUE(vyr.filtered());
    QStringList shown;
    for (vyr.first(); !vyr.eof(); vyr.next())
        shown << vyr.field("ObjCis").asString();
    EXPECT_EQ(shown, (QStringList{"P-1", "P-3"}));
    EXPECT_EQ(vyr.recordCount(), 2);
    EXPECT_GE(repaints, 1);
    // A number key of the partners, compared as text.
    add(*dm->TableFir, {{"Cis_firmy", 10}, {"Zkr_nazev", "A"}, {"Cis_obor", 1}});
    add(*dm->TableFir, {{"Cis_firmy", 11}, {"Zkr_nazev", "B"}, {"Cis_obor", 1}});
    // Cis_firmy is an integer, yet the marked value is given as the text "11" and still finds firm
    // 11 alone.
    dm->filtrOznacenych(*dm->TableFir, "Cis_firmy", {"11"});
    dm->TableFir->first();
    EXPECT_EQ(dm->TableFir->field("Cis_firmy").asInteger(), 11);
    EXPECT_EQ(dm->TableFir->recordCount(), 1);
    // Removing the marked-records filter brings back all three products.
    zrusFiltrOznacenych(vyr);
    EXPECT_EQ(vyr.recordCount(), 3);
    vyr.onDataChanged.remove(counting); // the count dies with this test, the table lives on
}

// pripojStavovyText writes the table's state text into the given panel on every state change and
// returns an id that odpojStavovyText takes.
TEST_F(HandlersTest, StatusBarFollowsTheTableState) {
    Table& zeme = *dm->TableZeme;
    QStringList written;
    const int id = pripojStavovyText(zeme, 1, [&](int panel, const QString& text) {
        written << QString::number(panel) + ":" + text;
    });
    zeme.open();
    zeme.insert();
    zeme.field("Platnost_Od").setDate(QDate(2024, 1, 1));
    zeme.field("KOD_Meny").setString("EUR");
    zeme.post();
    zeme.edit();
    zeme.cancel();
    odpojStavovyText(zeme, id); // the form is gone: nothing more is written
    zeme.close();
    // removeDuplicates keeps each text at its first place, so the browse text written again after
    // post and after cancel collapses into the one written on open. The text for a state other
    // than browse, insert or edit comes first, before the table is open.
    written.removeDuplicates();
    EXPECT_EQ(written, (QStringList{"1:Jiný stav", "1:Prohlížení", "1:Nový záznam", "1:Oprava"}));
}

// An older store whose issued-invoice items lack CIS_CELSAZ still opens, builds the data module,
// and takes headers and items without a message box.
TEST_F(HandlersTest, InvoiceItemsWithoutCustomsNumberStillWork) {
    // The data module is dropped before the ALTER so none of its tables is open on the column
    // being dropped.
    dm.reset();
    db->exec("ALTER TABLE " + db->table("Ext_Ucty\\FaVydane\\Pol_Fav").sqlName +
             " DROP COLUMN CIS_CELSAZ");
    db.reset();
    OpenOptions o;
    // Upgrade is off, so the store is opened as it was altered.
    o.upgrade = false;
    db = Database::open(dir.path(), o);
    dm = std::make_unique<TDataCis>(*db);
    EXPECT_FALSE(dm->TablePolFaV->hasField("CIS_CELSAZ"));
    // Only the issued-invoice items lost the column; delivery note items still have it, under
    // another spelling.
    EXPECT_TRUE(dm->TablePolDL->hasField("Cis_celsaz"));
    EXPECT_FALSE(dm->TablePolFaV->active());
    add(*dm->TableHlaFaV, {{"CIS_UCTU", 1}, {"STAV", "2"}});
    add(*dm->TablePolFaV, {{"PORCIS", 1}, {"CIS_VYR", 1}});
    EXPECT_EQ(dm->TablePolFaV->recordCount(), 1);
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join('\n').toStdString();
}

// ZasobaVyrobku reads the stock of a product in a store past whatever filter or range a form left
// on the stock table.
TEST_F(HandlersTest, StockFiguresIgnoreAFilterAFormLeftOnTheStockTable) {
    Table& zas = *dm->TableSklZas;
    add(zas, {{"Cis_Vyr", 1}, {"Cis_Sklad", "1"}, {"SklZas_ks", 8.0}});
    add(zas, {{"Cis_Vyr", 1}, {"Cis_Sklad", "2"}, {"SklZas_ks", 2.0}});
    zas.setFilter("Cis_Sklad = '2'");
    zas.setFiltered(true);
    // The filter left on the table shows only store 2, yet store 1 is still found with its 8
    // pieces.
    ZasobaVyrobkuVysledek z = dm->ZasobaVyrobku(1, "1");
    EXPECT_TRUE(z.nalezeno);
    EXPECT_EQ(z.zasobaKs, Decimal(8));
    zas.setFiltered(false);
    // Now a range is left instead of the filter, and store 2 is still found with its 2 pieces.
    zas.setRange({2}, {2});
    z = dm->ZasobaVyrobku(1, "2");
    EXPECT_TRUE(z.nalezeno);
    EXPECT_EQ(z.zasobaKs, Decimal(2));
}

} // namespace
