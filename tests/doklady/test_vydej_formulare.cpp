// The issue and transfer register and entry form offscreen: an issue made through the forms at
// the average stock price with its reservation, a transfer from warehouse 1 to 2 closed through
// the register, each mode refusing the other's documents, the price type taken from the box the
// mode prices by, the re-pricing questions, and a transfer without a proper target refused.
#include "sklad_fixture.h"

#include "formul_ivyd_grid.h"
#include "rizeni_dokladu.h"
#include "uzavreni.h"
#include "vyber_vyrobku.h"

#include "datagrid.h"
#include "editbox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>

namespace brix::test {
namespace {

const RodinaDokladu& P = *doklad::prijemka().sklad;
const RodinaDokladu& V = *doklad::vydejka().sklad;

class VydejFormulareTest : public SkladTest {
protected:
    void SetUp() override {
        SkladTest::SetUp();
        // The product chooser that every register grid is built on. TearDown destroys the grid
        // before the chooser.
        vyber = std::make_unique<VyberVyrobkuBezVolby>(*dm);
        // Ten pieces of product 1 at 10 in warehouse 1, three of product 2 at 20.
        const int c = doklady->novy(P);
        doklady->uloz(P, c, pol(1, 1, "1", Decimal(10), Decimal(10)));
        doklady->uloz(P, c, pol(2, 2, "1", Decimal(3), Decimal(20)));
        // The receipt must close so that warehouse 1 holds the stock the issues draw on.
        EXPECT_TRUE(uzavri(P, c).ok());
    }
    void TearDown() override {
        // The register is closed before the grid is destroyed, as otevri does when it replaces a
        // grid.
        if (grid) grid->closeRegister();
        grid.reset();
        vyber.reset();
        SkladTest::TearDown();
    }

    // Builds a register grid in transfer or issue mode. The user name NOVAK lands in Vystavil.
    // Messages shown while opening are cleared so that tests see only their own.
    void otevri(bool prevod) {
        if (grid) grid->closeRegister();
        grid = std::make_unique<TFormulIVydGrid>(*dm, prevod, *vyber,
                                                 [] { return QStringLiteral("NOVAK"); });
        grid->openRegister();
        ui.clearShown();
    }

    Table& h() { return *dm->TableHlaVyd; }

    // The handler for the modal entry dialog must be registered before ClickNovyZaznam opens it.
    // kroky then runs inside the open dialog.
    void novy(const std::function<void(TFormulIVydVstup&)>& kroky) {
        ui.answerModal([&](QDialog&) { kroky(grid->vstup()); }, QStringLiteral("TFormulIVydVstup"));
        grid->ClickNovyZaznam();
    }

    // Each box is filled in and then its exit handler is called, as leaving the box would do. The
    // item is then saved.
    static void polozka(TFormulIVydVstup& v, const QString& vyrobek, const QString& mnozstvi) {
        v.ClickNovaPol();
        v.EditVyrobek->setText(vyrobek);
        v.ExitVyrobek();
        v.EditMnozstvi->setText(mnozstvi);
        v.ExitMnozstvi();
        v.ClickUlozPol();
    }

    // A document from warehouse 1 (to 2 in transfer mode) of 3 pieces of product 1; its number.
    int doklad() {
        int cislo = 0;
        novy([&](TFormulIVydVstup& v) {
            v.EditSklad->setText("1");
            v.PrenosSkladu();
            // Only transfer mode has a target-warehouse box; in issue mode it is null.
            if (v.EditCilSklad) {
                v.EditCilSklad->setText("2");
                v.PrenosCilovehoSkladu();
            }
            v.ButtonPolozkyClick();
            polozka(v, "1", "3");
            // The number is read from the header while the dialog is still open, before OK.
            cislo = int(h().field("CIS_UCTU").asInteger());
            v.ButtonOkClick();
        });
        return cislo;
    }

    bool najdi(int cislo) {
        // Moving the table cursor is not enough: the grid is synced so that its menu commands act
        // on this document.
        if (!h().findKey({cislo})) return false;
        grid->DbGrid1->syncToTable();
        return true;
    }

    // Keeps only message boxes, so the questions answered along the way do not appear.
    QStringList boxy() {
        QStringList out;
        for (const ShownBox& b : ui.shown())
            if (b.kind == ShownBox::Kind::Message) out << b.caption + ": " + b.text;
        return out;
    }

    std::unique_ptr<VyberVyrobkuBezVolby> vyber;
    std::unique_ptr<TFormulIVydGrid> grid;
};

// Product 1 leaves at its average price of 10. The total stock price is 3 · 10 for product 1 plus
// 1 · 20 for product 2.
TEST_F(VydejFormulareTest, AnIssueLeavesAtTheAverageStockPriceReservesAndCloses) {
    otevri(false);
    EXPECT_EQ(grid->windowTitle(), "Interní výdej zboží ze skladu");
    int cislo = 0;
    novy([&](TFormulIVydVstup& v) {
        EXPECT_EQ(v.windowTitle(), "Intení výdej zboží");
        EXPECT_EQ(v.EditCilSklad, nullptr) << "an issue has no target warehouse";
        v.EditSklad->setText("1");
        v.PrenosSkladu();
        EXPECT_EQ(v.EditNazev->text(), h().field("Nazev").asString());
        v.ButtonPolozkyClick();
        polozka(v, "1", "3");
        polozka(v, "2", "1");
        cislo = int(h().field("CIS_UCTU").asInteger());
        // Switching back to the header changes the dialog title to "Výdejka".
        v.ButtonHlavickaClick();
        EXPECT_EQ(v.windowTitle(), "Výdejka");
        v.ButtonOkClick();
    });
    ASSERT_TRUE(najdi(cislo));
    EXPECT_EQ(h().field("Druh_Dokl").asString(), "V");
    EXPECT_EQ(h().field("Vystavil").asString(), "NOVAK");
    Table& p = kurzor(doklad::vydejka().polozky);
    ASSERT_TRUE(p.findKey({cislo, 1}));
    EXPECT_EQ(p.field("Cena_Skl").asDecimal(), Decimal(10));
    EXPECT_EQ(p.field("Cis_Sklad").asString(), "1");
    EXPECT_EQ(h().field("Cena_SklCelk").asDecimal(), Decimal(3 * 10 + 20));
    // An issue reserves what it will take, in the warehouse and on the product.
    EXPECT_EQ(zasoba(1, "1").rezervace, Decimal(3));
    EXPECT_EQ(vyrobek(1).rezervace, Decimal(3));
    EXPECT_EQ(kontrola(), QStringList());

    // Deleting the item gives its reservation back.
    ui.answerModal(
        [&](QDialog&) {
            TFormulIVydVstup& v = grid->vstup();
            ASSERT_TRUE(kurzor(doklad::vydejka().polozky).findKey({cislo, 2}));
            // The item number is entered to select item 2, and the deletion is confirmed with Yes.
            v.EditPorCis->setText("2");
            v.EnterPorCis();
            ui.answer(Button::Yes, "Chceš opravdu smazat položku");
            v.ClickSmazatPol();
            v.ButtonOkClick();
        },
        "TFormulIVydVstup");
    // Opening the items from the menu brings up the dialog the handler above works in.
    grid->MenuClickPolozky();
    EXPECT_EQ(zasoba(2, "1").rezervace, Decimal());
    EXPECT_EQ(vyrobek(2).rezervace, Decimal());

    ASSERT_TRUE(najdi(cislo));
    ui.answer(Button::Yes, "Chceš opravdu provést uzavření účtu");
    grid->MenuUzavreniClick();
    EXPECT_EQ(stavDokladu(V, cislo), "2");
    // Closing takes the 3 pieces: 7 pieces worth 70 remain, and the reservation is released.
    EXPECT_EQ(zasoba(1, "1"), (Stav{Decimal(7), Decimal(70), Decimal()}));
    EXPECT_EQ(kontrola(), QStringList());
}

// The register's and the item grid's headings are the boxes' captions, never field names.
TEST_F(VydejFormulareTest, GridHeadingsAreCaptionsNotFieldNames) {
    otevri(true);
    // Collects the headings of the visible columns only, in column order.
    auto nadpisy = [](DataGrid& g) {
        GridModel& m = *g.gridModel();
        QStringList n;
        for (int i = 0; i < m.columnCount(); ++i)
            if (!g.isColumnHidden(i))
                n << m.headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
        return n;
    };
    const QStringList registr = nadpisy(*grid->DbGrid1);
    EXPECT_EQ(registr.mid(0, 4), (QStringList{"Číslo", "Druh", "Stav", "Ze skladu"}));
    // No heading may contain an underscore or be written all in capitals.
    for (const QString& n : registr)
        EXPECT_FALSE(n.contains('_') || n == n.toUpper()) << n.toStdString();
    novy([&](TFormulIVydVstup& v) {
        for (const QString& n : nadpisy(*v.GridPolozky)) // "MJ" is the unit's own caption
            EXPECT_FALSE(n.contains('_') || (n == n.toUpper() && n != "MJ")) << n.toStdString();
        v.ButtonZrusClick();
    });
}

TEST_F(VydejFormulareTest, ATransferMovesTheGoodsAndEachModeRefusesTheOther) {
    otevri(false);
    // The issue is made first, in issue mode, so that the transfer register has something of the
    // other mode to refuse.
    const int vydejka = doklad();
    otevri(true);
    EXPECT_EQ(grid->windowTitle(), "Interní převodka");
    int prevodka = 0;
    novy([&](TFormulIVydVstup& v) {
        EXPECT_EQ(v.windowTitle(), "Interní převodka");
        v.EditSklad->setText("1");
        v.PrenosSkladu();
        ASSERT_NE(v.EditCilSklad, nullptr);
        v.EditCilSklad->setText("2");
        v.PrenosCilovehoSkladu();
        EXPECT_EQ(v.EditNazevU->text(), "Sklad 2");
        v.ButtonPolozkyClick();
        // The transfer moves 4 pieces of product 1 from warehouse 1 to warehouse 2.
        polozka(v, "1", "4");
        prevodka = int(h().field("CIS_UCTU").asInteger());
        v.ButtonOkClick();
    });
    ASSERT_TRUE(najdi(prevodka));
    EXPECT_EQ(h().field("Druh_Dokl").asString(), "P");
    EXPECT_EQ(h().field("Na_Sklad").asString(), "2");

    // The transfer register neither edits nor closes an issue.
    ASSERT_TRUE(najdi(vydejka));
    // Editing, opening the items and closing are all refused with a warning, and the issue stays
    // unclosed.
    grid->Oprava1Click();
    grid->MenuClickPolozky();
    grid->MenuUzavreniClick();
    EXPECT_EQ(boxy(), (QStringList{"Varování: Opravovat lze pouze druh účtu -Převodka",
                                   "Varování: Opravovat lze pouze druh účtu -Převodka",
                                   "Varování: Uzavírat lze pouze druh účtu -Převodka"}));
    EXPECT_EQ(stavDokladu(V, vydejka), "0");

    ASSERT_TRUE(najdi(prevodka));
    ui.clearShown();
    ui.answer(Button::Yes, "Chceš opravdu provést uzavření účtu");
    grid->MenuUzavreniClick();
    EXPECT_EQ(stavDokladu(V, prevodka), "2");
    // Only the transfer was closed, so warehouse 1 keeps 10 − 4 = 6 and warehouse 2 gets 4. The
    // issue of 3 was never closed.
    EXPECT_EQ(zasoba(1, "1").ks, Decimal(6));
    EXPECT_EQ(zasoba(1, "2").ks, Decimal(4));
    EXPECT_EQ(kontrola(), QStringList());

    // The mode holds while the register is closed and opened again.
    grid->closeRegister();
    grid->openRegister();
    EXPECT_EQ(grid->windowTitle(), "Interní převodka");
    otevri(false);
    ASSERT_TRUE(najdi(prevodka));
    grid->MenuUzavreniClick();
    EXPECT_EQ(boxy(), QStringList{"Varování: Uzavírat lze pouze druh účtu -Výdejka"});
}

TEST_F(VydejFormulareTest, ATransferWithoutAnotherTargetIsRefusedBeforeAnythingIsWritten) {
    otevri(true);
    const int c = doklad();
    // The target is set first to the source warehouse and then to nothing. Both are refused before
    // anything is written, so the state stays "0" and the stock stays 10.
    for (const QString& cil : {QString("1"), QString()}) {
        {
            // The target is changed in a committed transaction, outside the forms.
            Database::Transaction tr(*db);
            Table& t = kurzor(doklad::prevodka().hlavicka);
            ASSERT_TRUE(t.findKey({c}));
            t.edit();
            t.field("Na_Sklad").setString(cil);
            t.post();
            tr.commit();
        }
        ASSERT_TRUE(najdi(c));
        ui.clearShown();
        grid->MenuUzavreniClick();
        EXPECT_EQ(boxy(),
                  QStringList{"Chyba: Převodka musí mít cílový sklad odlišný od zdrojového"});
        EXPECT_EQ(stavDokladu(V, c), "0");
        EXPECT_EQ(zasoba(1, "1").ks, Decimal(10));
    }
    EXPECT_EQ(kontrola(), QStringList());
}

TEST_F(VydejFormulareTest, ThePriceTypeComesFromTheBoxTheModePricesBy) {
    {
        Database::Transaction tr(*db);
        Table s(*db, "Ciselnik\\Sklady");
        s.open();
        // Warehouse 2 prices by MO and every other warehouse by NC. The hasRecord check also ends
        // the loop on an empty table.
        for (s.first(); !s.eof() && s.hasRecord(); s.next()) {
            s.edit();
            s.field("Druh_Ceny").setString(s.field("Cis_Sklad").asString() == "2" ? "MO" : "NC");
            s.post();
        }
        tr.commit();
    }
    // A transfer is priced by its target: warehouse 1 as source leaves the header's type.
    otevri(true);
    novy([&](TFormulIVydVstup& v) {
        // The header is first set to VO. Choosing source 1 in a transfer does not change it, and
        // target 2 then sets MO.
        v.ComboDruhCeny->setCurrentText("VO");
        v.ExitDruhCeny();
        v.EditSklad->setText("1");
        v.PrenosSkladu();
        EXPECT_EQ(v.ComboDruhCeny->currentText(), "VO");
        v.EditCilSklad->setText("2");
        v.PrenosCilovehoSkladu();
        EXPECT_EQ(v.ComboDruhCeny->currentText(), "MO");
        v.ButtonZrusClick();
    });
    // An issue is priced by its source; with items the change offers to price them again.
    otevri(false);
    novy([&](TFormulIVydVstup& v) {
        // An issue from warehouse 2 takes MO. Once an item exists, switching to warehouse 1 asks
        // about re-pricing. No keeps the item's price, although the box shows NC.
        v.EditSklad->setText("2");
        v.PrenosSkladu();
        EXPECT_EQ(v.ComboDruhCeny->currentText(), "MO");
        v.ButtonPolozkyClick();
        polozka(v, "1", "1");
        v.ButtonHlavickaClick();
        v.EditSklad->setText("1");
        ui.answer(Button::No, "Přenášený sklad má jiný obor, než byl dosud zadán. Chcete "
                              "přepočítat ceny všech položek podle nového oboru ?");
        v.PrenosSkladu();
        EXPECT_EQ(v.ComboDruhCeny->currentText(), "NC");
        // Choosing the price type asks too; Yes prices the item by NC (10 a piece).
        v.ComboDruhCeny->setCurrentText("NC");
        ui.answer(Button::Yes,
                  "Změna druhu ceny. Chcete přepočítat ceny všech položek podle "
                  "nového oboru ?",
                  "Dotaz");
        // Leaving the price box asks again. Yes re-prices the item at NC, which is 10 for product
        // 1.
        v.ExitDruhCeny();
        v.ButtonOkClick();
    });
    Table& p = kurzor(doklad::vydejka().polozky);
    p.last();
    EXPECT_EQ(p.field("Zakl_Cena_Zobr").asDecimal(), Decimal(10));
    EXPECT_EQ(kontrola(), QStringList());
}

TEST_F(VydejFormulareTest, AChosenKindGivesItsPriceTypeAndSaysSoWhenItChanges) {
    {
        Database::Transaction tr(*db);
        Table d(*db, "Ciselnik\\Druhy_uctu");
        // With no index name, findKey searches by the table's key of group and kind.
        d.setIndexName(QString());
        d.open();
        ASSERT_TRUE(d.findKey({"A", "PRE"}));
        d.edit();
        d.field("Druh_ceny").setString("VO");
        d.post();
        tr.commit();
    }
    otevri(false);
    novy([&](TFormulIVydVstup& v) {
        v.ComboDruhCeny->setCurrentText("NC");
        v.ExitDruhCeny();
        // Choosing kind PRE replaces the NC just chosen with PRE's VO.
        v.ComboDruh->setCurrentText("PRE");
        v.ExitDruh();
        EXPECT_EQ(v.ComboDruhCeny->currentText(), "VO");
        v.ButtonZrusClick();
    });
    // Opening a document leaves its price type as it is, whatever its kind's.
    const int c = doklad();
    {
        Database::Transaction tr(*db);
        Table& t = kurzor(doklad::vydejka().hlavicka);
        ASSERT_TRUE(t.findKey({c}));
        t.edit();
        t.field("Druh_Ceny").setString("MO");
        t.post();
        tr.commit();
    }
    ASSERT_TRUE(najdi(c));
    // The handler is registered before Oprava1Click opens the dialog. The dialog must still show
    // MO even though the document's kind gives another type.
    ui.answerModal(
        [&](QDialog&) {
            EXPECT_EQ(grid->vstup().ComboDruhCeny->currentText(), "MO");
            grid->vstup().ButtonZrusClick();
        },
        "TFormulIVydVstup");
    grid->Oprava1Click();
    // boxy() covers everything shown since otevri. The Info about the change from NC to VO, shown
    // when PRE was chosen, is still in the list.
    EXPECT_TRUE(boxy().contains("Info: Měním druh ceny z \"NC\"na \"VO"))
        << boxy().join("\n").toStdString();
}

TEST_F(VydejFormulareTest, TheRegistersMenusAndRangeByWarehouse) {
    otevri(false);
    QStringList tisk;
    for (QAction* a : grid->MenuTisk->actions())
        tisk << a->text();
    EXPECT_EQ(tisk.mid(0, 4), (QStringList{"&Výdej zboží", "&Seznam výdejů", "&Kontrola DLP",
                                           "&Položek v účtech"}));
    const int c = doklad();
    // The answer contains quote characters. If it became part of the filter, it would select every
    // record instead of none.
    ui.answerInput("2'or'1'='1", "Rozsah");
    grid->MenuClickRozsahCisSklad();
    EXPECT_EQ(h().recordCount(), 0) << "the answer is a value, never a part of the filter";
    ui.answerInput("1", "Rozsah");
    grid->MenuClickRozsahCisSklad();
    // Only the document made by this test is in the issue register, so warehouse 1 shows exactly
    // that one.
    EXPECT_EQ(h().recordCount(), 1);
    h().first();
    EXPECT_EQ(h().field("CIS_UCTU").asInteger(), c);
}

} // namespace
} // namespace brix::test
