// The document entry controller on stock receipts: the new header's number, the items from
// their products with their prices and line totals, the header totals kept by each change and
// checked in full, reservations following saved items only, renumbering, VAT added to prices.
#include "sklad_fixture.h"

#include "ceny_datacis.h"
#include "rizeni_dokladu.h"
#include "rodina.h"
#include "uzavreni.h"

namespace brix::test {
namespace {

using doklad::PoleVstupu;
using doklad::RizeniDokladu;

// Each test gets a receipt controller over the fixture's data module, together with the pricing
// and product-choice objects it is built on; the helpers below drive it through the same calls the
// form makes.
class RizeniDokladuTest : public SkladTest {
protected:
    void SetUp() override {
        SkladTest::SetUp();
        // The pricing and product-choice objects are made before the controller, which is handed
        // *ceny and *vyber, and TearDown drops them only after the controller.
        ceny = std::make_unique<CenyDataCis>(*dm);
        vyber = std::make_unique<VyberVyrobkuBezVolby>(*dm);
        // program is a fixture member that outlives the controller; the renumbering test changes
        // AutPrecislPol after construction and expects the controller to act on the new value.
        r = std::make_unique<RizeniDokladu>(*dm, doklad::prijemka(), *ceny, *vyber, program,
                                            nastaveni);
        // Every test starts with the header, item, product and number tables open, before any
        // header is made.
        for (Table* t : {dm->TableHlaPrij, dm->TablePolPrij, dm->TableVyr, dm->TableCisUctu})
            t->open();
        r->setVychoziDruh(r->prvniDruh());
    }
    void TearDown() override {
        // The objects are destroyed in reverse order of construction, so the controller goes
        // before the objects it was built on.
        r.reset();
        vyber.reset();
        ceny.reset();
        SkladTest::TearDown();
    }

    // A saved receipt with its header in edit, as the items page has it.
    int novaPrijemka(const QString& druhCeny = "NC") {
        r->ZalozHlavicku("SPRAVCE");
        Table& h = r->hlavicka();
        // The price type goes in before NovaHlavicka; tests pass "NC" or "VO", and one test later
        // switches the open header to "IP".
        h.field("Druh_Ceny").setString(druhCeny);
        // Warehouse "1" is the one whose stock and reservations the tests read through zasoba(…,
        // "1").
        h.field("Cis_Sklad").setString("1");
        // A helper that returns int cannot use gtest's ASSERT, so a failure here is only reported
        // and the test goes on.
        EXPECT_TRUE(r->NovaHlavicka());
        EXPECT_TRUE(r->UlozDoklad());
        // The header is reopened for edit after saving, so later steps can write header fields
        // such as Druh_Ceny or Cis_Obor straight into it.
        h.edit();
        return int(h.field("CIS_UCTU").asInteger());
    }
    // A new item of the product with the quantity, saved.
    void polozka(qint64 vyr, const QString& mnozstvi) {
        // dalsiPorCis gives the next item number (2 after one saved item), so repeated calls
        // append items; ASSERT in this void helper returns only from the helper, and the caller
        // keeps running.
        ASSERT_EQ(r->KeyPressPorCis(r->dalsiPorCis()), RizeniDokladu::PorCisVysledek::Nova);
        ASSERT_TRUE(r->NactiVyrobek(QString::number(vyr), true));
        // The boxes are read after the product is loaded, so they carry its price and only the
        // quantity is overwritten.
        PoleVstupu p = pole();
        p.nastav("Mnozstvi", mnozstvi);
        ASSERT_TRUE(r->ClickUlozPol(p));
    }
    // The boxes as the current item shows them.
    PoleVstupu pole() { return r->poleZPolozky(); }
    // Reads a header total, which the controller keeps up to date on each item change.
    Decimal hlavicka(const char* pole) { return r->hlavicka().field(pole).asDecimal(); }

    NastaveniProgramu program;
    std::unique_ptr<CenyDataCis> ceny;
    std::unique_ptr<VyberVyrobkuBezVolby> vyber;
    std::unique_ptr<RizeniDokladu> r;
};

// Headers 1, 2, 3, 5 and 6 are written straight to the table, past the controller, so those
// numbers are taken before any header is made.
TEST_F(RizeniDokladuTest, ATakenNumberStepsOnAndAGapBelowIsReportedButTheReceiptIsMade) {
    for (int c : {1, 2, 3, 5, 6}) {
        Table h(*db, doklad::prijemka().hlavicka);
        h.open();
        h.insert();
        h.field("CIS_UCTU").setInteger(c);
        h.field("STAV").setString("0");
        h.post();
    }
    r->ZalozHlavicku("SPRAVCE");
    // Asking for 5: both 5 and 6 are taken, which gives the two "already exists" messages before
    // the header settles on 7.
    r->hlavicka().field("CIS_UCTU").setInteger(5);
    r->hlavicka().field("DRUH").setString("XYZ");
    // Cleared so that only the messages raised by NovaHlavicka are compared.
    ui.clearShown();
    EXPECT_TRUE(r->NovaHlavicka()) << "an unknown kind still makes the header";
    QStringList texty;
    for (const ShownBox& b : ui.shownMessages())
        texty << b.caption + ": " + b.text;
    EXPECT_EQ(texty, (QStringList{"Informace: Účet již existuje, zvyšuji číslo",
                                  "Informace: Účet již existuje, zvyšuji číslo",
                                  "Chyba: Neexistující druh, nelze nastavit zaokrouhlení"}));
    // The kind entered is kept; number 7 is taken.
    EXPECT_EQ(r->hlavicka().field("CIS_UCTU").asInteger(), 7);
    EXPECT_EQ(r->hlavicka().field("DRUH").asString(), "XYZ");
    r->hlavicka().cancel();

    r->ZalozHlavicku("SPRAVCE");
    // With 9 asked for, the message names 8, the number just below 9 that has no header.
    r->hlavicka().field("CIS_UCTU").setInteger(9);
    r->hlavicka().field("DRUH").clear();
    ui.clearShown();
    EXPECT_TRUE(r->NovaHlavicka());
    EXPECT_EQ(ui.shownMessages().size(), 1);
    EXPECT_EQ(ui.shownMessages().first().text,
              "Číslo účtu :(8) neexistuje, přerušená číselná řada");
    // An emptied kind comes back as "PRI", and with a known kind the rounding step is set, here to
    // 0.01.
    EXPECT_EQ(r->hlavicka().field("DRUH").asString(), "PRI");
    EXPECT_EQ(r->krokPolozky(), Dec("0.01"));
}

TEST_F(RizeniDokladuTest, ProductPriceAndLineTotalsFollowThePriceTypeAndFactor) {
    const int c = novaPrijemka("NC");
    // Product 2 at 20 a piece times 3 gives 60 in both line totals, and the header total follows
    // at once.
    polozka(2, "3");
    Table& p = r->polozky();
    EXPECT_EQ(p.field("Nazev").asString(), "Výrobek 2");
    EXPECT_EQ(p.field("Zakl_Cena_Zobr").asDecimal(), Decimal(20));
    EXPECT_EQ(p.field("Cena_ZobrC").asDecimal(), Decimal(60));
    EXPECT_EQ(p.field("Cena_SklC").asDecimal(), Decimal(60));
    EXPECT_EQ(p.field("Druh_Pol").asString(), "S");
    EXPECT_EQ(hlavicka("Cena_SklCelk"), Decimal(60));
    // A factor of 0 zeroes both lines of an "NC" receipt...
    ASSERT_TRUE(r->OpravPolozku());
    p.field("Faktor").setInteger(0);
    r->opustenoPole("Mnozstvi", pole());
    EXPECT_EQ(p.field("Cena_ZobrC").asDecimal(), Decimal());
    EXPECT_EQ(p.field("Cena_SklC").asDecimal(), Decimal());
    EXPECT_EQ(hlavicka("Cena_SklCelk"), Decimal());
    // Cancelling the edit puts the item and the header total back to 60.
    r->ZrusPolozku();
    EXPECT_EQ(hlavicka("Cena_SklCelk"), Decimal(60));
    // ... and is not applied to "IP" prices.
    r->hlavicka().field("Druh_Ceny").setString("IP");
    ASSERT_TRUE(r->OpravPolozku());
    p.field("Faktor").setInteger(10);
    // Leaving Cena_Skl with factor 10 on an "IP" receipt keeps the line at 3 × 20 = 60.
    r->opustenoPole("Cena_Skl", pole());
    EXPECT_EQ(p.field("Cena_SklC").asDecimal(), Decimal(60));
    ASSERT_TRUE(r->ClickUlozPol(pole()));
    // Both the full header check and the invariant checker agree with the totals kept step by
    // step.
    EXPECT_TRUE(r->KontrolaHlavicky());
    EXPECT_EQ(kontrola(), QStringList());
    (void)c;
}

// A price for half a unit: the factor 0.5 doubles the line, as pricing, posting and the check
// take it (cutting it to its whole part made both lines 0, so the saved item was worth nothing
// while its closing valued it in full).
TEST_F(RizeniDokladuTest, APriceFactorBelowOneDividesTheLinesAsPostingAndTheCheckDo) {
    const int c = novaPrijemka("NC");
    polozka(2, "3");
    Table& p = r->polozky();
    ASSERT_TRUE(r->OpravPolozku());
    p.field("Faktor").setFloat(0.5);
    r->opustenoPole("Mnozstvi", pole());
    // 3 pieces at 20 with factor 0.5: 60 / 0.5 = 120 for both lines.
    EXPECT_EQ(p.field("Cena_ZobrC").asDecimal(), Decimal(120));
    EXPECT_EQ(p.field("Cena_SklC").asDecimal(), Decimal(120));
    ASSERT_TRUE(r->ClickUlozPol(pole()));
    EXPECT_EQ(hlavicka("Cena_SklCelk"), Decimal(120));
    ASSERT_TRUE(r->UlozDoklad());
    sklad::TFormulIPrijUzavri u(*dm, nastaveni);
    // The answer is queued before UzavriPrijemku asks its question.
    ui.answer(Button::Yes, "Chceš opravdu provést uzavření účtu");
    ASSERT_TRUE(u.UzavriPrijemku(c));
    // The stock value of product 2 in warehouse 1 after closing matches the saved line of 120.
    EXPECT_EQ(zasoba(2, "1").kc, Decimal(120));
    EXPECT_EQ(kontrola(), QStringList());
}

TEST_F(RizeniDokladuTest, WholesaleRebateOfTheProductsGroupAndABranchOutOfRange) {
    // Rebate group 3 with 10 in Rabat1, so that product 1 can point to it.
    Table g(*db, QStringLiteral("Ciselnik\\RabSkup"));
    g.open();
    g.insert();
    g.field("Cis_RabSkup").setInteger(3);
    g.field("Rabat1").setFloat(10);
    g.post();
    // Product 1 gets price 200 and group 3; the refresh that follows lets TableVyr see this change
    // made behind it.
    db->exec(
        "UPDATE ciselnik_vyrobky SET pc_zakl = 200, cenaza = 1, cis_rabskp = 3 WHERE cis_vyr = 1");
    dm->TableVyr->refresh();
    novaPrijemka("VO");
    // 25 lies outside 1 to 20; loading the item reports this once and puts the header back to 1.
    r->hlavicka().field("Cis_Obor").setInteger(25);
    ui.clearShown();
    polozka(1, "2");
    ASSERT_EQ(ui.shownMessages().size(), 1);
    EXPECT_EQ(ui.shownMessages().first().text, "Obor \"25\" mimo rozsah (1-20)");
    EXPECT_EQ(r->hlavicka().field("Cis_Obor").asInteger(), 1);
    Table& p = r->polozky();
    // The item takes the group's 10: 200 less 10 % is 180, and 2 pieces make 360.
    EXPECT_EQ(p.field("Rabat").asDecimal(), Decimal(10));
    EXPECT_EQ(p.field("Cena_Zobr").asDecimal(), Decimal(180));
    EXPECT_EQ(p.field("Cena_ZobrC").asDecimal(), Decimal(360));
}

TEST_F(RizeniDokladuTest, ADisplayPriceWithoutABasePriceBecomesTheBase) {
    // Product 3 gets no base price, so the first typed display price has nothing to be measured
    // against.
    db->exec("UPDATE ciselnik_vyrobky SET nc_netto = 0 WHERE cis_vyr = 3");
    dm->TableVyr->refresh();
    novaPrijemka();
    // This is the first item of a fresh receipt, so number 1 is asked for directly.
    ASSERT_EQ(r->KeyPressPorCis(1), RizeniDokladu::PorCisVysledek::Nova);
    ASSERT_TRUE(r->NactiVyrobek("3", true));
    PoleVstupu p = pole();
    p.nastav("Mnozstvi", "2");
    p.nastav("Cena_Zobr", "15");
    // 15 typed with no base: it becomes the base, the rebate stays empty, and 2 pieces give 30.
    r->opustenoPole("Cena_Zobr", p);
    EXPECT_EQ(r->polozky().field("Zakl_Cena_Zobr").asDecimal(), Decimal(15));
    EXPECT_EQ(r->polozky().field("Rabat").asDecimal(), Decimal());
    EXPECT_EQ(r->polozky().field("Cena_ZobrC").asDecimal(), Decimal(30));
    // With a base the rebate follows from the typed price.
    p.nastav("Cena_Zobr", "12");
    // Against the base of 15, typing 12 gives (15 − 12) / 15 = 20 % rebate.
    r->opustenoPole("Cena_Zobr", p);
    EXPECT_EQ(r->polozky().field("Rabat").asDecimal(), Decimal(20));
}

TEST_F(RizeniDokladuTest, TheReservationFollowsTheSavedItemNotTheQuantityBox) {
    novaPrijemka();
    polozka(1, "5");
    // A receipt item reserves a negative quantity: 5 pieces give −5.
    EXPECT_EQ(zasoba(1, "1").rezervace, Decimal(-5));
    ASSERT_TRUE(r->OpravPolozku());
    r->vstupDoMnozstvi();
    PoleVstupu p = pole();
    p.nastav("Mnozstvi", "8");
    // Only the box changes to 8; the reservation stays at −5 until the item is saved.
    r->opustenoPole("Mnozstvi", p);
    EXPECT_EQ(zasoba(1, "1").rezervace, Decimal(-5));
    EXPECT_EQ(r->SpoctiDisponMn(), Decimal(5));
    // Cancelled: nothing moved, and the header is as before the edit.
    const Decimal pred = Decimal(50);
    r->ZrusPolozku();
    EXPECT_EQ(zasoba(1, "1").rezervace, Decimal(-5));
    EXPECT_EQ(hlavicka("Cena_SklCelk"), pred);
    // Saved: 5 to 8 reserves 3 more.
    ASSERT_TRUE(r->OpravPolozku());
    // p still holds 8, so re-entering edit and leaving the box repeats the change, which is now
    // saved.
    r->opustenoPole("Mnozstvi", p);
    ASSERT_TRUE(r->ClickUlozPol(p));
    // Saving moves the reservation by 8 − 5 = 3 and the header to 8 × 10 = 80.
    EXPECT_EQ(zasoba(1, "1").rezervace, Decimal(-8));
    EXPECT_EQ(hlavicka("Cena_SklCelk"), Decimal(80));
    // Deleted: the 8 go back, the header loses the item.
    ui.answer(Button::Yes, "Chceš opravdu smazat položku", "Dotaz");
    ASSERT_TRUE(r->ClickSmazatPol());
    EXPECT_EQ(zasoba(1, "1").rezervace, Decimal());
    EXPECT_EQ(hlavicka("Cena_SklCelk"), Decimal());
    EXPECT_EQ(kontrola(), QStringList());
}

TEST_F(RizeniDokladuTest, HeaderTotalsThatDisagreeAreOfferedForCorrectionOnce) {
    const int c = novaPrijemka();
    polozka(1, "2");
    polozka(2, "1");
    // The header is posted first so it cannot write over the SQL below; the refresh then reads the
    // spoiled totals back.
    r->hlavicka().post();
    db->exec(QStringLiteral("UPDATE int_ucty_prijem_hla_prij SET cena_sklcelk = 1, "
                            "cena_zobrcelk = 2 WHERE cis_uctu = %1")
                 .arg(c));
    r->hlavicka().refresh();
    // The items are 2 × 10 and 1 × 20, making 40; this one Yes corrects both totals, as the next
    // lines show.
    ui.answer(Button::Yes, "Nesprávná zobrazovaná cena v hlavičce,správně :40, opravit ?", "Dotaz");
    EXPECT_TRUE(r->KontrolaHlavicky());
    EXPECT_EQ(hlavicka("Cena_SklCelk"), Decimal(40));
    EXPECT_EQ(hlavicka("Cena_ZobrCelk"), Decimal(40));
    ui.clearShown();
    // A second check finds the totals right and asks nothing.
    EXPECT_TRUE(r->KontrolaHlavicky());
    EXPECT_TRUE(ui.shownMessages().isEmpty());
}

TEST_F(RizeniDokladuTest, ItemNumbersAreCheckedAndRenumberedFromTheItemBeforeTheCurrent) {
    novaPrijemka();
    EXPECT_EQ(r->KeyPressPorCis(0), RizeniDokladu::PorCisVysledek::Chyba);
    EXPECT_EQ(ui.shownMessages().last().text, "Poř.číslo musí být >0");
    // The items are numbered with gaps: 1, 2, 4, 5, 9.
    for (int n : {1, 2, 4, 5, 9}) {
        ASSERT_EQ(r->KeyPressPorCis(n), RizeniDokladu::PorCisVysledek::Nova);
        ASSERT_TRUE(r->NactiVyrobek("1", true));
        ASSERT_TRUE(r->ClickUlozPol(pole()));
    }
    // An existing number goes into edit.
    EXPECT_EQ(r->KeyPressPorCis(5), RizeniDokladu::PorCisVysledek::Oprava);
    r->ZrusPolozku();
    // With automatic renumbering set, no question is asked.
    program.AutPrecislPol = true;
    // The current item is 5, so renumbering runs from item 4: 4 and 5 stay, 9 becomes 6, and 1 and
    // 2 are untouched.
    ASSERT_TRUE(r->polozky().findKey({r->hlavicka().field("CIS_UCTU").value(), 5}));
    ASSERT_TRUE(r->ButtonPrecislujClick());
    QList<qint64> cisla;
    Table& p = r->polozky();
    for (p.first(); !p.eof() && p.hasRecord(); p.next())
        cisla << p.field("PorCis").asInteger();
    EXPECT_EQ(cisla, (QList<qint64>{1, 2, 4, 5, 6}));
    program.AutPrecislPol = false;
    // Without automatic renumbering the controller asks first, and after Yes the items read 1 to
    // 5.
    ui.answer(Button::Yes, "Opravdu chceš přečíslovat položky");
    ASSERT_TRUE(r->ButtonPrecislujClick());
    cisla.clear();
    for (p.first(); !p.eof() && p.hasRecord(); p.next())
        cisla << p.field("PorCis").asInteger();
    EXPECT_EQ(cisla, (QList<qint64>{1, 2, 3, 4, 5}));
    EXPECT_EQ(kontrola(), QStringList());
}

TEST_F(RizeniDokladuTest, VatIsAddedByEachProductsRateAndTheHeaderFollows) {
    // Product 2 gets 12 % VAT; product 1 keeps its 21 %.
    db->exec("UPDATE ciselnik_vyrobky SET dph = 12 WHERE cis_vyr = 2");
    dm->TableVyr->refresh();
    novaPrijemka();
    polozka(1, "2"); // 10 a piece, 21 %
    polozka(2, "1"); // 20 a piece, 12 %
    r->hlavicka().post();
    ASSERT_TRUE(r->PridejDPH());
    // A separate table reads the stored items, apart from the controller's cursor.
    Table p(*db, doklad::prijemka().polozky);
    p.open();
    p.first();
    // 10 × 1.21 = 12.1 a piece and 24.2 for two; product 2 gives 20 × 1.12 = 22.4; the header is
    // 24.2 + 22.4 = 46.6.
    EXPECT_EQ(p.field("Cena_Skl").asDecimal(), Dec("12.1"));
    EXPECT_EQ(p.field("Cena_SklC").asDecimal(), Dec("24.2"));
    p.next();
    EXPECT_EQ(p.field("Cena_Zobr").asDecimal(), Dec("22.4"));
    r->hlavicka().refresh();
    EXPECT_EQ(hlavicka("Cena_SklCelk"), Dec("46.6"));
    EXPECT_EQ(kontrola(), QStringList());
    // Not on a closed receipt.
    ASSERT_TRUE(Zauctovani(*kontext, *doklad::prijemka().sklad)
                    .uzavri(int(r->hlavicka().field("CIS_UCTU").asInteger()), "0")
                    .ok());
    // Refreshed so the controller sees the closed state written by Zauctovani.
    r->hlavicka().refresh();
    EXPECT_FALSE(r->PridejDPH());
    EXPECT_EQ(ui.shownMessages().last().text,
              "Uzavřený účet nelze editovat, použijte funkci \"Storno pohybů\"");
    // Renumbering is refused on the closed receipt too.
    EXPECT_FALSE(r->ButtonPrecislujClick());
}

TEST_F(RizeniDokladuTest, ANewNumberIsTakenAtOnceAndASecondWorkstationStepsOverIt) {
    r->ZalozHlavicku("SPRAVCE");
    r->hlavicka().field("Cis_Sklad").setString("1");
    ASSERT_TRUE(r->NovaHlavicka());
    const int cislo = int(r->hlavicka().field("CIS_UCTU").asInteger());
    // Another copy, on its own connection, types the same number for its new receipt.
    auto jina = Database::open(dir.path());
    TDataCis dm2(*jina);
    // The rules read nastaveni through the lambda, so both controllers use the fixture's settings.
    doklad::InstalujPravidlaDokladu(dm2, [this] { return nastaveni; });
    CenyDataCis ceny2(dm2);
    VyberVyrobkuBezVolby vyber2(dm2);
    RizeniDokladu r2(dm2, doklad::prijemka(), ceny2, vyber2, program, nastaveni);
    for (Table* t : {dm2.TableHlaPrij, dm2.TablePolPrij, dm2.TableCisUctu})
        t->open();
    r2.setVychoziDruh(r2.prvniDruh());
    r2.ZalozHlavicku("DVOŘÁK");
    r2.hlavicka().field("CIS_UCTU").setInteger(cislo);
    ui.clearShown();
    // The first controller's NovaHlavicka already stored the number, so this one steps to the next
    // with one message.
    ASSERT_TRUE(r2.NovaHlavicka());
    EXPECT_EQ(r2.hlavicka().field("CIS_UCTU").asInteger(), cislo + 1);
    ASSERT_EQ(ui.shownMessages().size(), 1);
    EXPECT_EQ(ui.shownMessages().first().text, "Účet již existuje, zvyšuji číslo");
    // Both receipts save, and the first keeps the number it took.
    ASSERT_TRUE(r->UlozDoklad());
    ASSERT_TRUE(r2.UlozDoklad());
    EXPECT_EQ(r->hlavicka().field("CIS_UCTU").asInteger(), cislo);
    EXPECT_EQ(kontrola(), QStringList());
}

TEST_F(RizeniDokladuTest, ANewHeaderLeftWithoutSavingIsTakenBack) {
    r->ZalozHlavicku("SPRAVCE");
    ASSERT_TRUE(r->NovaHlavicka());
    const int cislo = int(r->hlavicka().field("CIS_UCTU").asInteger());
    // Leaving the form with a new, unsaved header removes it, so its number no longer exists in
    // the table.
    ASSERT_TRUE(r->FormDeactivate(true));
    Table h(*db, doklad::prijemka().hlavicka);
    h.open();
    EXPECT_FALSE(h.findKey({cislo}));
}

TEST_F(RizeniDokladuTest, SavingDropsANewItemWithoutProductAndCancelAsksFirst) {
    novaPrijemka();
    polozka(1, "2");
    // Item 2 is started but given no product.
    ASSERT_EQ(r->KeyPressPorCis(2), RizeniDokladu::PorCisVysledek::Nova);
    ASSERT_TRUE(r->UlozDoklad());
    // Saving dropped the empty item, so the next number is 2 again.
    EXPECT_EQ(r->dalsiPorCis(), 2);
    r->hlavicka().edit();
    ASSERT_TRUE(r->OpravPolozku());
    ui.answer(Button::No, "Chceš opravdu skončit bez záznamu");
    // No keeps the item in edit and the form open.
    EXPECT_FALSE(r->FormDeactivate(true));
    EXPECT_EQ(r->rezim(), RizeniDokladu::Rezim::Oprava);
    ui.answer(Button::Yes, "Chceš opravdu skončit bez záznamu");
    // Yes discards the edit and returns to browsing.
    EXPECT_TRUE(r->FormDeactivate(true));
    EXPECT_EQ(r->rezim(), RizeniDokladu::Rezim::Prohlizeni);
    EXPECT_EQ(kontrola(), QStringList());
}

} // namespace
} // namespace brix::test
