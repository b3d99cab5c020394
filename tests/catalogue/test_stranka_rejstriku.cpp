// The product register page offscreen: the range and supplier commands with their boxes, the
// trees and their clicks, the bulk change on a view filtered by the changed field, the VAT
// change, the quick search form and the register as the chooser of the entry forms.
#include "ciselniky_fixture.h"

#include "codec.h"
#include "datagrid.h"
#include "formul_vyr_sql.h"
#include "formul_vyrobky.h"
#include "grid_model.h"
#include "hlavni_okno.h"
#include "koren.h"
#include "propojeni.h"
#include "propojeni_ciselniku.h"
#include "query.h"
#include "sestava.h"
#include "statusbar.h"
#include "stranka_rejstriku.h"
#include "util/nastaveni.h"
#include "vyber_vyrobek.h"
#include "vyrobky.h"

#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

namespace brix::test {
namespace {

// Fixture for the register page. One extra supplier, three revenue groups and five products are
// written before the product form is built, so each test starts with the form open as the register
// over these five rows. TearDown closes the register before the form is destroyed, so a test that
// closes it must open it again before it ends.
class StrankaRejstrikuTest : public CiselnikyTest {
protected:
    void SetUp() override {
        CiselnikyTest::SetUp();
        // Supplier 7 is given to product 3 only. A filter on supplier 7 must show product 3 alone,
        // while supplier 1 shows the other four.
        Table fir(*db, "Ciselnik\\Firmy");
        add(fir,
            {{"Cis_firmy", 7}, {"Zkr_nazev", "a"}, {"Cis_obor", 1}, {"Nazev", "Barvy s.r.o."}});
        // Groups 1 and 3 share their first word but are not neighbours by number. The tree test
        // expects them as two separate "Barvy" branches with "Laky" between them.
        Table vs(*db, "Ciselnik\\VynSkup");
        add(vs, {{"PC_VynSkup", 1}, {"Popis", "Barvy syntetické"}});
        add(vs, {{"PC_VynSkup", 2}, {"Popis", "Laky"}});
        add(vs, {{"PC_VynSkup", 3}, {"Popis", "Barvy disperzní"}});
        Table vyr(*db, "Ciselnik\\Vyrobky");
        // The second name is lower case and the fourth starts with a non-ASCII capital, so
        // searches and ranges are checked for case in both alphabets.
        const char* nazvy[] = {"Barva bílá", "barva modrá", "Lak čirý", "Ředidlo", "Tmel"};
        // For each product i: code designation "O'Neil" (a value with an apostrophe) for 1 and 2,
        // "K" for 3 to 5. VAT is 22 for odd i (1, 3, 5) and 21 for even i (2, 4). Revenue group is
        // i, so products 4 and 5 point to groups that do not exist. The MO price 134,2 equals 110
        // × 1,22, that is the net 100 with the 10 % margin and 22 % VAT; the VAT tests then expect
        // 110 × 1,19 = 130,90.
        for (int i = 1; i <= 5; ++i)
            add(vyr, {{"Cis_vyr", i},
                      {"ObjCis", QStringLiteral("OBJ%1").arg(i)},
                      {"Nazev", QString::fromUtf8(nazvy[i - 1])},
                      {"Kod_Ozn1", i <= 2 ? "O'Neil" : "K"},
                      {"Druh_Pol", "S"},
                      {"DPH", i % 2 ? 22 : 21},
                      {"NC_Netto", 100},
                      {"Faktor_Bal", 1},
                      {"CenaZa", 1},
                      {"MO_Marze", 10},
                      {"MO_Cena", 134.2},
                      {"PC_VynSkup", i},
                      {"Cis_Firmy", i == 3 ? 7 : 1}});
        // The page is looked up as a child of the form, so the tests drive the same object the
        // form's menus use.
        form = std::make_unique<TFormulVyrobky>(*dm);
        stranka = form->findChild<RejstrikVyrobku*>();
        ASSERT_TRUE(stranka);
        form->openRegister();
    }
    void TearDown() override {
        form->closeRegister();
        form.reset();
        CiselnikyTest::TearDown();
    }
    // Returns the keys of the current view sorted, not in grid order. The walk leaves the form's
    // table past its last record, so a test locates a product again before it reads the current
    // one.
    std::vector<qint64> ukazuje() {
        std::vector<qint64> c;
        Table& t = form->table();
        for (t.first(); !t.eof(); t.next())
            c.push_back(t.field("Cis_vyr").asInteger());
        std::sort(c.begin(), c.end());
        return c;
    }
    // Panel 2 of the status bar carries the text of the active filter; it is empty without a
    // filter.
    QString panel() const { return form->StatusBar1->panelText(2); }

    std::unique_ptr<TFormulVyrobky> form;
    RejstrikVyrobku* stranka = nullptr;
};

TEST_F(StrankaRejstrikuTest, RangesFilterAndShowTheirCondition) {
    ui.answerInput("bar", "Rozsah");
    // This call asks a single box. The typed "bar" becomes the prefix pattern 'bar*', and matched
    // regardless of case it catches "Barva bílá" and "barva modrá", products 1 and 2.
    stranka->RozsahVyrobku("NAZEV", true, false, true);
    EXPECT_EQ(ukazuje(), (std::vector<qint64>{1, 2}));
    EXPECT_EQ(panel(), "Filtr :NAZEV = 'bar*'");
    ui.verifyAllUsed();

    form->bezFiltruClick();
    ui.answerInput("3", "Rozsah");
    ui.answerInput("", "Rozsah do");
    // This call also asks for the upper bound. An empty "Rozsah do" leaves the range open above,
    // shown as ">=3", which gives products 3, 4 and 5.
    stranka->RozsahVyrobku("PC_VYNSKUP", false, true, false);
    EXPECT_EQ(ukazuje(), (std::vector<qint64>{3, 4, 5}));
    EXPECT_EQ(panel(), "Filtr :PC_VYNSKUP >=3");

    // Cancel in the first box leaves the filter as it was.
    ui.cancelInput("Rozsah");
    // No answer but the cancel is queued, so the run must stop at the first box without asking
    // more.
    stranka->RozsahVyrobku("NAZEV", true, false, true);
    EXPECT_EQ(ukazuje(), (std::vector<qint64>{3, 4, 5}));
    ui.verifyAllUsed();
}

TEST_F(StrankaRejstrikuTest, SupplierByNumberOrName) {
    // The typed "Barvy" finds supplier 7 by name, and the filter is then built on the supplier's
    // number.
    ui.answerInput("Barvy", "Filtr");
    stranka->DodavatelClick();
    EXPECT_EQ(ukazuje(), std::vector<qint64>{3});
    EXPECT_EQ(panel(), "Filtr :Cis_Firmy=7");
    // A name differing only in case finds nothing. The information box is answered and the view
    // falls back to all five products.
    ui.answerInput("barvy", "Filtr");
    ui.answer(Button::Ok, "Nenalezena firma s tímto názvem, opakujte hledání", "Informace");
    stranka->DodavatelClick();
    EXPECT_EQ(ukazuje(), (std::vector<qint64>{1, 2, 3, 4, 5}));
    // A typed number is taken as the supplier's number. Supplier 1 holds products 1, 2, 4 and 5.
    ui.answerInput("1", "Filtr");
    stranka->DodavatelClick();
    EXPECT_EQ(ukazuje(), (std::vector<qint64>{1, 2, 4, 5}));
    ui.verifyAllUsed();
}

// The rates asked are the settings' (21, 12, 0 of a new shop): from and to, never the same; a
// change that finds no product of the rate says so instead of reporting success.
TEST_F(StrankaRejstrikuTest, VatChangeAsksBothRatesAndSaysWhenNothingChanged) {
    // The dialog is checked before anything changes: both combos list the settings' rates in the
    // same order.
    ui.answerModal(
        [](QDialog& d) {
            auto& f = static_cast<TFormulZmenaDPH&>(d);
            QStringList z, na;
            for (int i = 0; i < f.ComboZ->count(); ++i)
                z << f.ComboZ->itemText(i);
            for (int i = 0; i < f.ComboNa->count(); ++i)
                na << f.ComboNa->itemText(i);
            EXPECT_EQ(z, (QStringList{"21 %", "12 %", "0 %"}));
            EXPECT_EQ(na, z);
            // The same rate twice is refused and the dialog stays.
            f.ButtonOkClick();
            EXPECT_EQ(f.result(), 0);
            f.ComboNa->setCurrentIndex(1);
            f.ButtonOkClick();
        },
        "TFormulZmenaDPH");
    // The three answers are queued for the error of the refused first OK inside the dialog, then
    // the question, then the result. The 21 % rate is held by products 2 and 4, hence a count of
    // 2.
    ui.answer(Button::Ok, QString::fromUtf16(kStejneSazbyDPH), "Chyba");
    ui.answer(Button::Yes, "Chcete přepočítat DPH 21% na 12% a znovu určit MO cenu?", "Dotaz");
    ui.answer(Button::Ok, "Změněno výrobků: 2 (DPH 21 % na 12 %)", "Upozornění");
    stranka->PrepocetDPHClick();
    ui.verifyAllUsed();
    // A fresh query reads what was stored, not what the form's cursor holds.
    Query q(*db, "SELECT count(*) FROM Vyrobky WHERE DPH = 12", "Ciselnik");
    q.open();
    EXPECT_EQ(q.field(0).asInteger(), 2);

    // The same 21 → 12 change again. No product has 21 % any more, so the run reports that instead
    // of a count.
    ui.answerModal([](QDialog& d) {
        auto& f = static_cast<TFormulZmenaDPH&>(d);
        f.ComboNa->setCurrentIndex(1);
        f.ButtonOkClick();
    });
    ui.answer(Button::Yes, "DPH 21% na 12%", "Dotaz");
    ui.answer(Button::Ok, "Žádný výrobek v zobrazení nemá sazbu DPH 21 %", "Informace");
    stranka->PrepocetDPHClick();
    // Cancelled dialog: nothing asked, nothing changed.
    ui.answerModal([](QDialog& d) { d.reject(); });
    stranka->PrepocetDPHClick();
    ui.verifyAllUsed();
}

// A click in the tree makes the first product of the new view current (the grid's first row).
TEST_F(StrankaRejstrikuTest, ATreeClickMakesTheFirstProductOfTheViewCurrent) {
    // True builds the tree of code designations: "K" and "O'Neil" as the two leaves under "Vše".
    stranka->StromSkupin(true);
    QTreeWidgetItem* vse = stranka->Strom->topLevelItem(0);
    ASSERT_EQ(vse->childCount(), 2);
    // Product 5 is made current first, so the click must move the cursor even though product 5
    // stays in the new view.
    ASSERT_TRUE(form->table().locate("Cis_vyr", {5}));
    form->DbGrid1->syncToTable();
    stranka->KliknutiStromu(vse->child(0)); // "K": 3 Lak čirý, 4 Ředidlo, 5 Tmel
    EXPECT_EQ(form->table().field("Cis_vyr").asInteger(), 3);
    EXPECT_EQ(form->DbGrid1->currentIndex().row(), 0);
    ASSERT_TRUE(form->table().locate("Cis_vyr", {4}));
    form->DbGrid1->syncToTable();
    // Clicking "Vše" from product 4 drops the filter and row 0 is current again. Its rowid must
    // equal the bookmark of the table's first record, so the grid and the table agree on which
    // product comes first.
    stranka->KliknutiStromu(vse);
    EXPECT_EQ(form->DbGrid1->currentIndex().row(), 0);
    form->table().first();
    const qint64 prvni = form->table().field("Cis_vyr").asInteger();
    EXPECT_EQ(form->DbGrid1->gridModel()->rowidAt(0), form->table().bookmark());
    EXPECT_NE(prvni, 0);
}

TEST_F(StrankaRejstrikuTest, TreeLeavesFilterAndAllRemovesIt) {
    // Opened as the register: searched by the order code, the revenue groups' tree shown.
    EXPECT_EQ(form->searchField(), "ObjCis");
    EXPECT_FALSE(stranka->Strom->isHidden());
    EXPECT_EQ(stranka->Strom->topLevelItem(0)->text(0), "Vše");
    // False builds the revenue groups' tree instead; the test switches to the code designations'
    // tree later with true.
    stranka->StromSkupin(false);
    QTreeWidgetItem* vse = stranka->Strom->topLevelItem(0);
    ASSERT_TRUE(vse);
    ASSERT_EQ(vse->childCount(), 3); // Barvy, Laky, Barvy again
    EXPECT_EQ(vse->child(2)->text(0), "Barvy");
    // The leaf under the second "Barvy" branch stands for group 3, whose filter shows only product
    // 3.
    stranka->KliknutiStromu(vse->child(2)->child(0));
    EXPECT_EQ(ukazuje(), std::vector<qint64>{3});
    EXPECT_EQ(panel(), "Filtr :PC_VynSkup = 3");
    // Clicking the root removes the filter, so the view holds all five and the panel is empty.
    stranka->KliknutiStromu(vse);
    EXPECT_EQ(ukazuje().size(), 5u);
    EXPECT_EQ(panel(), "");

    stranka->StromSkupin(true);
    vse = stranka->Strom->topLevelItem(0);
    ASSERT_EQ(vse->childCount(), 2);
    // The apostrophe in "O'Neil" must survive into the filter text, so products 1 and 2 are found.
    EXPECT_EQ(vse->child(1)->text(0), "O'Neil");
    stranka->KliknutiStromu(vse->child(1));
    EXPECT_EQ(ukazuje(), (std::vector<qint64>{1, 2}));
    stranka->BezStromu();
    EXPECT_TRUE(stranka->Strom->isHidden());
}

TEST_F(StrankaRejstrikuTest, BulkChangeOnAViewFilteredByTheChangedField) {
    // The view is filtered by the very field being changed. Each product leaves the "K" view as it
    // gets "NOVY", yet all three must be written.
    stranka->StromSkupin(true);
    stranka->KliknutiStromu(stranka->Strom->topLevelItem(0)->child(0)); // "K": 3, 4, 5
    ui.answerInput("NOVY", "Kódové označení-rozkopírovat dle filtru");
    stranka->HromadnaZmenaClick();
    ui.verifyAllUsed();
    // A separate query reads the stored rows, independent of the form's filtered cursor.
    Query q(*db, "SELECT Cis_vyr FROM Vyrobky WHERE Kod_Ozn1 = 'NOVY' ORDER BY Cis_vyr",
            "Ciselnik");
    q.open();
    EXPECT_EQ(q.recordCount(), 3);
}

// After a change of many products the product and its component are where they were.
TEST_F(StrankaRejstrikuTest, BulkChangesRestoreTheProductAndItsComponent) {
    // The components table follows the current product. Three components are posted for product 4
    // after it is located.
    Table& komp = *dm->TableVyrKomp;
    ASSERT_TRUE(komp.active());
    ASSERT_TRUE(form->table().locate("Cis_vyr", {4}));
    for (int k : {1, 2, 5}) {
        komp.insert();
        komp.field("KCisVyr").setInteger(k);
        komp.field("KStand_Mn").setFloat(1);
        komp.post();
    }
    // Component 2 is made current, so the test can tell a return to it from a return to the first
    // component.
    ASSERT_TRUE(komp.locate("KCisVyr", {2}));
    ui.answerInput("NOVY", "Kódové označení-rozkopírovat dle filtru");
    stranka->HromadnaZmenaClick();
    EXPECT_EQ(form->table().field("Cis_vyr").asInteger(), 4);
    // The component's own product key shows that the link still follows product 4 after the run.
    EXPECT_EQ(komp.field("Cis_Vyr").asInteger(), 4);
    EXPECT_EQ(komp.field("KCisVyr").asInteger(), 2);
    // Component 5 is made current before the VAT change, so a return to it is told apart from
    // staying on component 2.
    ASSERT_TRUE(komp.locate("KCisVyr", {5}));
    // With 22 among the rates, the dialog's defaults become 22 → 19 (checked in the next test).
    // The bare OK below therefore changes products 1, 3 and 5.
    nastaveniProgramu().SazbyDPH = {Decimal(21), Decimal(19), Decimal(22)};
    ui.answerModal([](QDialog& d) { static_cast<TFormulZmenaDPH&>(d).ButtonOkClick(); });
    ui.answer(Button::Yes, "Chcete přepočítat DPH 22% na 19%");
    ui.answer(Button::Ok, "Změna dokončena");
    stranka->PrepocetDPHClick();
    EXPECT_EQ(form->table().field("Cis_vyr").asInteger(), 4);
    EXPECT_EQ(komp.field("KCisVyr").asInteger(), 5);
    ui.verifyAllUsed();
}

TEST_F(StrankaRejstrikuTest, VatChangeWritesItsLogAfterTheCommit) {
    // Where the settings still name 22 and 19 they are what the dialog offers first.
    nastaveniProgramu().SazbyDPH = {Decimal(21), Decimal(19), Decimal(22)};
    ui.answerModal(
        [](QDialog& d) {
            auto& f = static_cast<TFormulZmenaDPH&>(d);
            // The defaults come from the settings: 22 as the old rate, 19 as the new one, although
            // 21 is listed first.
            EXPECT_EQ(f.z(), Decimal(22));
            EXPECT_EQ(f.na(), Decimal(19));
            f.ButtonOkClick();
        },
        "TFormulZmenaDPH");
    ui.answer(Button::Yes, "Chcete přepočítat DPH 22% na 19% a znovu určit MO cenu?", "Dotaz");
    // Products 1, 3 and 5 held 22 %, hence 3.
    ui.answer(Button::Ok, "Změněno výrobků: 3", "Upozornění");
    stranka->PrepocetDPHClick();
    ui.verifyAllUsed();
    // The log is written into the data root. Each line holds the order code, the old rate and the
    // MO price before and after, and ends in CR LF; 134,20 becomes 130,90 as 110 × 1,19.
    QFile f(dir.filePath("Vyr_NC.log"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // In the view's order (code designation, name).
    EXPECT_EQ(f.readAll(), QByteArray("OBJ3;   22,00  134,20;  130,90\r\n"
                                      "OBJ5;   22,00  134,20;  130,90\r\n"
                                      "OBJ1;   22,00  134,20;  130,90\r\n"));
    Query q(*db, "SELECT count(*) FROM Vyrobky WHERE DPH = 21", "Ciselnik");
    q.open();
    // Products 2 and 4 keep 21 %; only the 22 % products were changed.
    EXPECT_EQ(q.field(0).asInteger(), 2);
}

TEST_F(StrankaRejstrikuTest, QuickSearchReadsRowsAsShown) {
    // The quick search form is built on its own over the database. priprav readies it before each
    // search.
    TFormulVyrSQL q(*db);
    q.priprav();
    q.EditNazev->setText("bar");
    // "bar" finds products 1 and 2. After the search the first row is current, and its key is "1".
    q.OkClick();
    EXPECT_EQ(q.query().rowCount(), 2);
    EXPECT_EQ(q.vybranyKlic(), "1");
    // The answer of the form: the current row's key.
    ui.answerModal([](QDialog& d) {
        auto& f = static_cast<TFormulVyrSQL&>(d);
        f.GridVyr->setCurrentIndex(f.query().index(1, 0));
        f.accept();
    });
    // RychleHledaniVyrobku shows the form modally. The queued handler makes row 1 current and
    // accepts, so the answer is the key of that row, "2".
    EXPECT_EQ(RychleHledaniVyrobku(q, "bar", false), "2");
    // A part of the name anywhere in it, in any case: "modr" finds "barva modrá".
    q.priprav();
    q.EditNazev->setText("MODR");
    q.OkClick();
    EXPECT_EQ(q.query().rowCount(), 1);
    EXPECT_EQ(q.vybranyKlic(), "2");
    // Column 1 of the result carries the caption "Název".
    EXPECT_EQ(q.query().headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Název");
    ui.answerModal([](QDialog& d) { d.reject(); });
    // A rejected form gives no key and leaves the query closed.
    EXPECT_EQ(RychleHledaniVyrobku(q, "1", true), std::nullopt);
    EXPECT_FALSE(q.query().active());
    ui.verifyAllUsed();
}

TEST_F(StrankaRejstrikuTest, QuickSearchFetchesTheNextPageWhenTheGridReachesTheLastRowRead) {
    {
        // Writes 150 products named "Abraziv 100" to "Abraziv 249", committed in one transaction.
        // None of the five fixture names contains "abr".
        Table vyr(*db, "Ciselnik\\Vyrobky");
        Database::Transaction tx(*db);
        for (int i = 100; i < 250; ++i)
            add(vyr, {{"Cis_vyr", i},
                      {"ObjCis", QStringLiteral("ABC%1").arg(i)},
                      {"Nazev", QStringLiteral("Abraziv %1").arg(i)},
                      {"Druh_Pol", "S"},
                      {"DPH", 21},
                      {"Faktor_Bal", 1},
                      {"Cis_Firmy", 1}});
        tx.commit();
    }
    TFormulVyrSQL q(*db);
    q.priprav();
    q.EditNazev->setText("abr");
    q.OkClick();
    QVyr& m = q.query();
    // Opening reads one page; no count of the whole query.
    EXPECT_EQ(m.rowCount(), 64);
    EXPECT_EQ(m.pagesRead(), 1);
    EXPECT_TRUE(m.canFetchMore({}));
    // The grid scrolled to its end asks for the next pages, until a page is not full.
    q.GridVyr->resize(600, 300);
    // The loop scrolls at most five times. 150 rows are 64 + 64 + 22, so the third page, not being
    // full, ends the fetching.
    for (int kolo = 0; kolo < 5 && m.canFetchMore({}); ++kolo) {
        q.GridVyr->scrollToBottom();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(m.rowCount(), 150);
    EXPECT_FALSE(m.canFetchMore({}));
    // Rows come in key order: row 149 holds key 249, and row 64, the first row of the second page,
    // holds "Abraziv 164".
    EXPECT_EQ(m.data(m.index(149, 0)).toLongLong(), 249);
    EXPECT_EQ(m.data(m.index(64, 1)).toString(), "Abraziv 164");
    // Closing forgets the rows; opening again starts from the first page.
    q.OkClick();
    EXPECT_EQ(m.rowCount(), 64);
}

TEST_F(StrankaRejstrikuTest, ChooserByNameAndEscapeRestoresTheCallersOrder) {
    // The register is closed so the form can serve as the chooser. It is opened again at the end
    // for TearDown.
    form->closeRegister();
    Table& vyr = *dm->TableVyr;
    vyr.open();
    // This is the caller's own order, which each choice must give back.
    vyr.setIndexName("VynSkup");
    // A choice by name (true) shows no tree and uses the name index and the name search field.
    ui.answerModal([](QDialog& d) {
        auto& f = static_cast<TFormulVyrobky&>(d);
        EXPECT_TRUE(f.findChild<RejstrikVyrobku*>()->Strom->isHidden());
        EXPECT_EQ(f.table().indexName(), "NazevVyr");
        EXPECT_EQ(f.searchField(), "Nazev");
        f.reject();
    });
    // Rejected: no product is chosen, and the caller's index is VynSkup again.
    EXPECT_FALSE(VyberVyrobek(*form, *dm, true, "lak"));
    EXPECT_EQ(vyr.indexName(), "VynSkup");
    ui.answerModal([](QDialog& d) {
        auto& f = static_cast<TFormulVyrobky&>(d);
        EXPECT_TRUE(f.table().locate("Cis_vyr", {4}));
        f.accept();
    });
    // By number: the product accepted in the chooser becomes the caller's current product, under
    // the caller's index.
    EXPECT_TRUE(VyberVyrobek(*form, *dm, false, "4"));
    EXPECT_EQ(vyr.field("Cis_vyr").asInteger(), 4);
    EXPECT_EQ(vyr.indexName(), "VynSkup");
    ui.verifyAllUsed();
    form->openRegister();
}

TEST_F(StrankaRejstrikuTest, StockCardShowsItsProductUpToTheLastDateOnly) {
    Table l(*db, "Sklady\\SklPol");
    // Writes one receipt record of quantity 1 on warehouse "1" for the given product, date and
    // document number.
    const auto pohyb = [&](int vyr, QDate den, int uctu) {
        add(l, {{"Cis_Uctu", uctu},
                {"PorCis", 1},
                {"Druh_Uctu", "K"},
                {"Dat_Plneni", den},
                {"P_V", "P"},
                {"Cis_Vyr", vyr},
                {"Cis_Sklad", "1"},
                {"Mnozstvi", 1}});
    };
    pohyb(2, QDate(2024, 5, 1), 1);
    pohyb(2, QDate(2100, 12, 31), 2);
    pohyb(2, QDate(2101, 1, 1), 3); // after the card's last day
    pohyb(1, QDate(2024, 5, 1), 4);
    pohyb(3, QDate(2024, 5, 1), 5);
    // Product 2 is current, so the card must list only its records 1 and 2. Products 1 and 3 get
    // records of the same date that must stay out.
    ASSERT_TRUE(form->table().locate("Cis_vyr", {2}));
    std::vector<qint64> ucty;
    ui.answerModal(
        [&](QDialog& d) {
            auto& karta = static_cast<RegisterForm&>(d);
            EXPECT_EQ(karta.windowTitle(), "FormSklPol");
            // The card is read only: new, edit and delete are disabled, and Enter on a row leaves
            // the table browsing.
            EXPECT_FALSE(karta.MenuNovy->isEnabled());
            EXPECT_FALSE(karta.MenuOprava->isEnabled());
            EXPECT_FALSE(karta.MenuSmazat->isEnabled());
            Table& t = karta.table();
            EXPECT_EQ(t.indexName(), "CisVyr");
            GridModel* m = karta.DbGrid1->gridModel();
            ASSERT_EQ(m->columnCount(), 11);
            // The card's grid has eleven columns, the seventh being the date, and the first column
            // is hidden.
            EXPECT_EQ(m->columns()[6].field, "Dat_Plneni");
            EXPECT_TRUE(karta.DbGrid1->isColumnHidden(0));
            for (t.first(); !t.eof(); t.next())
                ucty.push_back(t.field("Cis_Uctu").asInteger());
            // Enter on a row does not open it for editing.
            karta.gridActivated();
            EXPECT_EQ(t.state(), TableState::Browse);
            d.reject();
        },
        "TFormulSklPol");
    stranka->PohybyClick();
    ui.verifyAllUsed();
    EXPECT_EQ(ucty, (std::vector<qint64>{1, 2}));
    // After the card is rejected, the register is still on product 2.
    EXPECT_EQ(form->table().field("Cis_vyr").asInteger(), 2);
}

TEST_F(StrankaRejstrikuTest, StockLevelGridFollowsTheCurrentProduct) {
    // Product 1 has stock in two warehouses, product 3 in one, product 2 in none.
    Table z(*db, "Sklady\\SklZas");
    add(z, {{"Cis_Vyr", 1}, {"Cis_Sklad", "1"}, {"SklZas_ks", 4}, {"SklZas_kc", 297.5}});
    add(z, {{"Cis_Vyr", 1}, {"Cis_Sklad", "2"}, {"SklZas_ks", 1}});
    add(z, {{"Cis_Vyr", 3}, {"Cis_Sklad", "1"}, {"SklZas_ks", 9}});
    EXPECT_TRUE(stranka->GridZasoby->isHidden());
    // The grid is hidden on opening; triggering the checkable menu shows it and checks the menu.
    stranka->MenuZasoby->trigger();
    EXPECT_TRUE(stranka->MenuZasoby->isChecked());
    EXPECT_FALSE(stranka->GridZasoby->isHidden());
    EXPECT_EQ(stranka->GridZasoby->height(), 65);
    GridModel* m = stranka->GridZasoby->gridModel();
    ASSERT_TRUE(m);
    ASSERT_TRUE(form->table().locate("Cis_vyr", {1}));
    EXPECT_EQ(m->rowCount(), 2);
    // Column 3 has a money delegate, so 297,5 shows as "297,50".
    auto* penize = static_cast<QStyledItemDelegate*>(stranka->GridZasoby->itemDelegateForColumn(3));
    ASSERT_TRUE(penize);
    EXPECT_EQ(penize->displayText(m->data(m->index(0, 3)), QLocale()), "297,50");
    // Moving the register's product changes the stock rows: product 3's single row with 9 pieces,
    // then no row for product 2.
    ASSERT_TRUE(form->table().locate("Cis_vyr", {3}));
    EXPECT_EQ(m->rowCount(), 1);
    EXPECT_EQ(m->data(m->index(0, 2)).toString(), "9");
    ASSERT_TRUE(form->table().locate("Cis_vyr", {2}));
    EXPECT_EQ(m->rowCount(), 0);

    // Closed and opened again it comes back, linked to the product.
    form->closeRegister();
    form->openRegister();
    EXPECT_FALSE(stranka->GridZasoby->isHidden());
    // Reopened, the grid is shown again but 75 high, against 65 at its first showing.
    EXPECT_EQ(stranka->GridZasoby->height(), 75);
    ASSERT_TRUE(form->table().locate("Cis_vyr", {1}));
    EXPECT_EQ(stranka->GridZasoby->gridModel()->rowCount(), 2);
    stranka->MenuZasoby->trigger();
    EXPECT_TRUE(stranka->GridZasoby->isHidden());
}

TEST_F(StrankaRejstrikuTest, GridShowsMoneyWithTwoPlacesAndCaptionsUnderALayout) {
    // Gives what the grid shows on the current row for a field. It goes through the column's
    // delegate when the column has one, otherwise it uses the raw value as text.
    const auto text = [&](const QString& pole) {
        GridModel* m = form->DbGrid1->gridModel();
        const int c = m->columnOfField(pole);
        EXPECT_GE(c, 0) << pole.toStdString();
        const QModelIndex i = m->index(m->rowOfCurrent(), c);
        QAbstractItemDelegate* d = form->DbGrid1->itemDelegateForColumn(c);
        const QVariant v = m->data(i);
        return d ? static_cast<QStyledItemDelegate*>(d)->displayText(v, QLocale()) : v.toString();
    };
    const auto titul = [&](const QString& pole) {
        GridModel* m = form->DbGrid1->gridModel();
        return m->headerData(m->columnOfField(pole), Qt::Horizontal, Qt::DisplayRole).toString();
    };
    ASSERT_TRUE(form->table().locate("Cis_vyr", {1}));
    EXPECT_EQ(text("MO_Cena"), "134,20");
    EXPECT_EQ(text("NC_Netto"), "100,00");
    EXPECT_EQ(text("CenaZa"), "1"); // a quantity keeps its own places
    EXPECT_EQ(titul("PC_Vynskup"), "VS");
    EXPECT_EQ(titul("DisponMn"), "Množství");
    EXPECT_EQ(form->StatusBar1->panelText(0), "Formulář výrobky");

    // The register is closed before the layout file is written, so that opening it reads the file.
    form->closeRegister();
    QDir(dir.path()).mkpath("Ciselnik");
    QFile f(dir.filePath("Ciselnik/Vyrobky_Grid.csv"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A layout of three fields with widths, one per CRLF line. The grid then has exactly these
    // columns, with DruhMn captioned "MJ".
    f.write("Nazev;120\r\nDruhMn;30\r\nMO_Cena;60\r\n");
    f.close();
    form->openRegister();
    EXPECT_EQ(form->DbGrid1->gridModel()->columnCount(), 3);
    EXPECT_EQ(titul("DruhMn"), "MJ");
    ASSERT_TRUE(form->table().locate("Cis_vyr", {1}));
    EXPECT_EQ(text("MO_Cena"), "134,20");
    // Column 0 is Nazev, a text field, so it gets no delegate.
    EXPECT_EQ(form->DbGrid1->itemDelegateForColumn(0), nullptr);
}

TEST_F(StrankaRejstrikuTest, MarkedRecordsOnlyAndBackToAll) {
    // Rows 0 and 2 of the grid are marked. Their keys are read by bookmark through a separate
    // table, so the expectation does not depend on the grid's order.
    form->DbGrid1->toggleMark(0);
    form->DbGrid1->toggleMark(2);
    const std::vector<qint64> oznacene = [&] {
        std::vector<qint64> c;
        Table t(*db, "Ciselnik\\Vyrobky");
        t.open();
        for (qint64 b : form->DbGrid1->markedBookmarks())
            if (t.gotoBookmark(b)) c.push_back(t.field("Cis_vyr").asInteger());
        std::sort(c.begin(), c.end());
        return c;
    }();
    ASSERT_EQ(oznacene.size(), 2u);
    // The marked-only view shows exactly those two products and names itself in the panel. The
    // no-filter menu brings back all five and clears the panel.
    stranka->MenuOznacene->trigger();
    EXPECT_EQ(ukazuje(), oznacene);
    EXPECT_EQ(panel(), "Filtr : Označené věty");
    form->MenuBezFiltru->trigger();
    EXPECT_EQ(ukazuje().size(), 5u);
    EXPECT_EQ(panel(), "");
}

// A search for what no product has asks its question, keeps the record and the box's text; F4
// copies the last posted code designation into the current product.
TEST_F(StrankaRejstrikuTest, SearchNotFoundAndF4) {
    ASSERT_TRUE(form->table().locate("Cis_vyr", {3}));
    form->setSearchField("Nazev");
    form->EditHledej->setText("zzz");
    // Nothing matches "zzz". The question is answered No, which keeps product 3 current and the
    // typed text in the box.
    ui.answer(Button::No, "Neexistující výrobek pro hledání", "Dotaz");
    form->EditHledejExit();
    ui.verifyAllUsed();
    EXPECT_EQ(form->table().field("Cis_vyr").asInteger(), 3);
    EXPECT_EQ(form->EditHledej->text(), "zzz");
    // Upper case "ŘED" still finds "Ředidlo", product 4.
    form->EditHledej->setText("ŘED");
    form->EditHledejExit();
    EXPECT_EQ(form->table().field("Cis_vyr").asInteger(), 4);

    // The last product posted had "O'Neil"; F4 on product 4 gives it that code and posts it.
    ASSERT_TRUE(form->table().locate("Cis_vyr", {1}));
    form->table().edit();
    form->table().field("Kod_Ozn1").setString("Z-9");
    form->table().post();
    ASSERT_TRUE(form->table().locate("Cis_vyr", {4}));
    // F4 is the shortcut of the code copy menu.
    EXPECT_EQ(stranka->MenuKopieKodu->shortcut(), QKeySequence(Qt::Key_F4));
    stranka->MenuKopieKodu->trigger();
    // A separate table reads the stored row, which shows that the copy was posted. The form's
    // table is back in browse state.
    Table t(*db, "Ciselnik\\Vyrobky");
    t.open();
    ASSERT_TRUE(t.locate("Cis_vyr", {4}));
    EXPECT_EQ(t.field("Kod_Ozn1").asString(), "Z-9");
    EXPECT_EQ(form->table().state(), TableState::Browse);

    // "Index" names the order: under the number key the code designations' on opening, then
    // each item of "Tří&dění".
    ASSERT_TRUE(nastaveniProgramu().hledaniDleCislaVyrobku());
    EXPECT_EQ(stranka->LabelIndex->text(), "Kod_Ozn1;Kod_Ozn2;Nazev");
    // Item 1 shows the product key's name, item 3 the revenue group's caption, and item 0 the code
    // designation order again. That order's index fields are compared upper-cased.
    form->sortActions[1]->trigger();
    EXPECT_EQ(stranka->LabelIndex->text(), KlicVyrobku());
    ASSERT_EQ(form->sortActions.size(), 4);
    form->sortActions[3]->trigger();
    EXPECT_EQ(stranka->LabelIndex->text(), "Výnos.skupina");
    form->sortActions[0]->trigger();
    EXPECT_EQ(stranka->LabelIndex->text(), "Kod_Ozn1;Kod_Ozn2;Nazev");
    EXPECT_EQ(form->table().indexFields().join(';').toUpper(), "KOD_OZN1;KOD_OZN2;NAZEV");

    // F3 in the grid opens "&Hledej".
    form->show();
    // The form is shown so the key reaches the grid and the menu can become visible. Both are
    // hidden again afterwards.
    form->DbGrid1->setFocus();
    QTest::keyClick(form->DbGrid1, Qt::Key_F3);
    EXPECT_TRUE(form->MenuHledej->isVisible());
    form->MenuHledej->hide();
    form->hide();
}

// "Čárový kód": N data steps of the current product; nothing for a count that is no whole
// number above 0, nor without a bar code.
TEST_F(StrankaRejstrikuTest, LabelsPrintTheCountAskedAndNothingElse) {
    // Default files are written to the data root; at least one must be written.
    ASSERT_GT(ZapisVychoziSoubory(dir.path()), 0);
    ASSERT_TRUE(form->table().locate("Cis_vyr", {1}));
    form->table().edit();
    // Only product 1 gets a bar code. Product 2 stays without one for the last case.
    form->table().field("EAN13").setString("8594001234567");
    form->table().post();
    QStringList vytisteno;
    // TiskniNalepky is replaced, so each print is collected as text decoded from a buffer and its
    // result is passed on.
    stranka->TiskniNalepky = [&](report::TSestava& s) {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        const int v = s.PrintTextToStream(out);
        vytisteno << decode(out.data());
        return v;
    };
    ui.answerInput("5", "Počet nálepek :");
    stranka->MenuCarovyKod->trigger();
    ASSERT_EQ(vytisteno.size(), 1);
    EXPECT_EQ(vytisteno[0].count("Barva bílá"), 5);
    EXPECT_EQ(vytisteno[0].count("134,20"), 5);
    // The answers "x", "0" and "-3", and then a cancelled box, print nothing and raise no message.
    // No further answer is queued, and the count of prints stays 1.
    for (const char* spatne : {"x", "0", "-3"}) {
        ui.answerInput(spatne, "Počet nálepek :");
        stranka->CarovyKodClick();
    }
    ui.cancelInput("Počet nálepek :");
    stranka->CarovyKodClick();
    EXPECT_EQ(vytisteno.size(), 1);
    ui.verifyAllUsed();

    // 50 labels fill a sheet of 48 and two of the next.
    ui.answerInput("50", "Počet nálepek :");
    stranka->CarovyKodClick();
    ASSERT_EQ(vytisteno.size(), 2);
    EXPECT_EQ(vytisteno[1].count("Barva bílá"), 50);

    ASSERT_TRUE(form->table().locate("Cis_vyr", {2}));
    // Product 2 has no EAN13, so the message is shown and nothing is printed.
    ui.answer(Button::Ok, "Výrobek nemá vyplněný čárový kód EAN13");
    stranka->CarovyKodClick();
    EXPECT_EQ(vytisteno.size(), 2);
    ui.verifyAllUsed();
}

// The quick search is made with the code lists when the settings switch it on, not otherwise.
TEST_F(StrankaRejstrikuTest, QuickSearchFormMadeAtStartOnlyWhenSwitchedOn) {
    // The setting is kept and restored at the end, so the tests that follow see it unchanged.
    const bool predtim = nastaveniProgramu().OkVyrSQL;
    for (const bool zapnuto : {true, false}) {
        nastaveniProgramu().OkVyrSQL = zapnuto;
        TFormMenu menu;
        // The callback passed to PropojCiselniky does nothing here; only the presence of the
        // search form is checked.
        TCiselniky& c = PropojCiselniky(menu, *dm, [](const QString&, std::function<void()>) {});
        EXPECT_EQ(c.vyrobky().findChild<TFormulVyrSQL*>() != nullptr, zapnuto);
    }
    nastaveniProgramu().OkVyrSQL = predtim;
}

} // namespace
} // namespace brix::test
