// The components of a mixed-paint item: the recipe times the item's quantity or the item's
// stored lines, a cell that is no number, both totals, the dialog's OK, "&Zruš" and a product
// without a recipe, and the result taken into a delivery-note item (quantity, base price under
// MBCenaPol, old lines replaced by the non-zero rows; a total of 0 keeps the base price).
#include "sklad_fixture.h"

#include "formul_ucty_vstup_komp.h"
#include "komponenty.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace brix::test {
namespace {

using doklad::PolozkaKomponent;
using doklad::UlozisteKomponent;

// Each test starts from the recipe of product 1 with components 2 (0.5 at 10) and 3 (0.25 at 40),
// and from item 9/1 of product 1 with quantity 4 and base price 11.
class KomponentyTest : public SkladTest {
protected:
    void SetUp() override {
        SkladTest::SetUp();
        Database::Transaction tr(*db);
        Table r(*db, "Ciselnik\\Vyr_Komp");
        r.open();
        for (const auto& [k, mn, pc] : {std::tuple{2, 0.5, 10.0}, std::tuple{3, 0.25, 40.0}}) {
            r.insert();
            r.field("Cis_Vyr").setInteger(1);
            r.field("KCisVyr").setInteger(k);
            r.field("KObjCis").setString(QStringLiteral("OBJ%1").arg(k));
            r.field("KNazev").setString(QStringLiteral("Složka %1").arg(k));
            r.field("KStand_Mn").setFloat(mn);
            r.field("KStand_PC").setFloat(pc);
            r.post();
        }
        Table p(*db, "Ext_Ucty\\DodListy\\Pol_DL");
        p.open();
        p.insert();
        p.field("CIS_UCTU").setInteger(9);
        p.field("PorCis").setInteger(1);
        p.field("Cis_Vyr").setInteger(1);
        p.field("Mnozstvi").setFloat(4);
        p.field("PC_Zakl").setFloat(11);
        p.post();
        tr.commit();
    }

    // Writes a stored component line of item 9/1 whose line total is mn × cena, so (5, 7) gives
    // 35.
    void ulozenaRadka(qint64 kCisVyr, double mn, double cena) {
        Table k(*db, "Ext_Ucty\\DodListy\\Komp_DL");
        k.open();
        k.insert();
        k.field("Cis_Uctu").setInteger(9);
        k.field("PorCis").setInteger(1);
        k.field("Cis_Vyr").setInteger(1);
        k.field("KCisVyr").setInteger(kCisVyr);
        k.field("KMnozstvi").setFloat(mn);
        k.field("KCena").setFloat(cena);
        k.field("KCena_C").setFloat(mn * cena);
        k.post();
    }

    // Lists every stored component line as "component quantity line-total", so that a test can
    // compare them as strings.
    QStringList ulozene() {
        Table k(*db, "Ext_Ucty\\DodListy\\Komp_DL");
        k.open();
        QStringList out;
        for (k.first(); !k.eof() && k.hasRecord(); k.next())
            out << QStringLiteral("%1 %2 %3")
                       .arg(k.field("KCisVyr").asInteger())
                       .arg(k.field("KMnozstvi").asFloat())
                       .arg(k.field("KCena_C").asFloat());
        return out;
    }

    const UlozisteKomponent dl = UlozisteKomponent::dodaciList();
    // Addresses the fixture's item; the recipe-less dialog below changes only the last value, to
    // product 2.
    const PolozkaKomponent polozka{9, 1, 1};
};

TEST_F(KomponentyTest, RowsComeFromTheRecipeOrTheStoredLinesAndANonNumberCountsZero) {
    std::vector<doklad::RadekKomponenty> r =
        doklad::NactiKomponenty(*db, dl, polozka, Decimal(4), "CIS_VYR");
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].klic, "2");
    // The item quantity 4 times the recipe's 0.5 gives 2 and times 0.25 gives 1.
    EXPECT_EQ(r[0].mnozstvi, "2,00");
    EXPECT_EQ(r[1].mnozstvi, "1,00");
    doklad::SouctyKomponent s = doklad::PrepocetKomponent(r);
    EXPECT_EQ(s.mnozstvi, Decimal(3));
    // The price total sums each quantity times its unit price: 2 × 10 + 1 × 40 = 60.
    EXPECT_EQ(s.cena, Decimal(2 * 10 + 1 * 40));

    // Once component 3 has a stored line, that row takes 5 and 7 from it, while component 2 still
    // comes from the recipe: 0.5 × 4000 = 2000.
    ulozenaRadka(3, 5, 7);
    r = doklad::NactiKomponenty(*db, dl, polozka, Decimal(4000), "OBJCIS");
    EXPECT_EQ(r[0].klic, "OBJ2");
    EXPECT_EQ(r[0].mnozstvi, "2 000,00");
    EXPECT_EQ(r[1].mnozstvi, "5,00");
    EXPECT_EQ(r[1].cena, "7,00");
    // A quantity that is no number gives a row total of zero. The totals then hold only the stored
    // row: 5, and 5 × 7 = 35.
    r[0].mnozstvi = "abc";
    s = doklad::PrepocetKomponent(r);
    EXPECT_EQ(r[0].cenaCelkem, Decimal());
    EXPECT_EQ(s.mnozstvi, Decimal(5));
    EXPECT_EQ(s.cena, Decimal(35));
}

TEST_F(KomponentyTest, TheDialogRecomputesAfterEachEditAndGivesItsTotalsOnlyOnOk) {
    TFormulUctyVstupKomp f(*db, dl, polozka, Decimal(4), "CIS_VYR");
    EXPECT_EQ(f.windowTitle(), "Míchaný lak :");
    EXPECT_EQ(f.StringGridKomp->horizontalHeaderItem(0)->text(), "CIS_VYR");
    // The price total is computed when the dialog is built, before any edit.
    EXPECT_EQ(f.EditCena->text(), "60,00");
    ui.answerModal(
        [](QDialog& d) {
            auto& k = static_cast<TFormulUctyVstupKomp&>(d);
            // Column 2 is the quantity cell. Making it "x" zeroes that row's total in column 4 and
            // leaves only component 2 in the totals: 2, and 2 × 10 = 20.
            k.StringGridKomp->item(1, 2)->setText("x");
            EXPECT_EQ(k.StringGridKomp->item(1, 4)->text(), "0,00");
            EXPECT_EQ(k.EditMnozstvi->text(), "2,00");
            EXPECT_EQ(k.EditCena->text(), "20,00");
            k.ButtonOkClick();
        },
        "TFormulUctyVstupKomp");
    EXPECT_EQ(f.spust(), QDialog::Accepted);
    EXPECT_EQ(f.soucty().mnozstvi, Decimal(2));

    // Cancelling leaves soucty() empty even after an earlier accepted run.
    ui.answerModal([](QDialog& d) { static_cast<TFormulUctyVstupKomp&>(d).ButtonZrus->click(); },
                   "TFormulUctyVstupKomp");
    EXPECT_EQ(f.spust(), QDialog::Rejected);
    EXPECT_EQ(f.soucty().mnozstvi, Decimal());

    // Without a recipe the dialog is not shown at all.
    TFormulUctyVstupKomp bez(*db, dl, {9, 1, 2}, Decimal(4), "CIS_VYR");
    EXPECT_EQ(bez.spust(), QDialog::Rejected);
    ui.verifyAllUsed();
}

// The stored line of component 2 (9 at 9) replaces its recipe row, and the take-over below must
// delete it.
TEST_F(KomponentyTest, TheResultReplacesTheItemsLinesAndAZeroTotalKeepsTheBasePrice) {
    ulozenaRadka(2, 9, 9);
    std::vector<doklad::RadekKomponenty> r =
        doklad::NactiKomponenty(*db, dl, polozka, Decimal(4), "CIS_VYR");
    r[0].mnozstvi = "0";
    r[1].mnozstvi = "5";
    r[1].cena = "7";
    Table p(*db, "Ext_Ucty\\DodListy\\Pol_DL");
    p.open();
    // Positions p on item 9/1. PrevezmiKomponenty writes the quantity and base price into this
    // record, and the checks below read them from it.
    ASSERT_TRUE(p.findKey({9, 1}));
    QString chyba;
    ASSERT_TRUE(doklad::PrevezmiKomponenty(*db, p, dl, polozka, r, true, "CIS_VYR", &chyba))
        << chyba.toStdString();
    // Only the non-zero row is kept. The item quantity becomes 5 and the base price 35 / 5 = 7.
    EXPECT_EQ(ulozene(), QStringList{"3 5 35"});
    EXPECT_EQ(p.field("Mnozstvi").asFloat(), 5);
    EXPECT_EQ(p.field("PC_Zakl").asFloat(), 7);

    // With every row at zero, no lines are stored and the quantity is 0. The base price keeps its
    // last value, because a zero total has nothing to divide.
    r[1].mnozstvi = "0";
    ASSERT_TRUE(doklad::PrevezmiKomponenty(*db, p, dl, polozka, r, true, "CIS_VYR"));
    EXPECT_EQ(ulozene(), QStringList());
    EXPECT_EQ(p.field("Mnozstvi").asFloat(), 0);
    EXPECT_EQ(p.field("PC_Zakl").asFloat(), 7) << "nothing to divide by: the price stays";
}

} // namespace
} // namespace brix::test
