// Goods received and purchase orders: both entered through the one entry controller with the
// purchase pricing (the quantity rebate added and taken back across its threshold, a rebate of
// 100 %, a currency without a rate, an order in a currency), the supplier taken from the
// partners, an order that moves no stock figure and one closed in the data edited in price-only
// mode; goods received closed into their received invoice (a copy line by line, the whole kind,
// a second closing refused, an invoice number too long for its link refused) and reversed; the
// gathering of an order conserving its quantities and line totals; the registers' deletions and
// the excise export's work table.
#include "sklad_fixture.h"

#include "ceny_datacis.h"
#include "dodavatel.h"
#include "formul_dlp_grid.h"
#include "formul_objv_grid.h"
#include "kumulace.h"
#include "pracovni_tabulka.h"
#include "query.h"
#include "rizeni_dokladu.h"
#include "uzavreni.h"
#include "vyber_vyrobku.h"

#include "editbox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>

namespace brix::test {
namespace {

using doklad::PoleVstupu;
using doklad::RizeniDokladu;

// Purchase fixture over the stock fixture: it adds purchase prices, a quantity rebate, the euro
// and two more suppliers, then builds documents through the entry controller.
class NakupTest : public SkladTest {
protected:
    // Product 1 gets a purchase price of 100 with 20 % off from 10 pieces and a foreign-language
    // name; product 2 gets a purchase price of 50.
    void SetUp() override {
        SkladTest::SetUp();
        // Product 1: 20 % off from 10 pieces, a German name, a purchase price of 100.
        db->exec("UPDATE ciselnik_vyrobky SET nc_netto = 100, nc_mnrab1 = 10, nc_rab1 = 20, "
                 "nazcizjaz = 'Farbe 1', cenaza = 1 WHERE cis_vyr = 1");
        db->exec("UPDATE ciselnik_vyrobky SET nc_netto = 50, cenaza = 1 WHERE cis_vyr = 2");
        // The euro from the first of June 2026 at 25 crowns; an EUR supplier (2), a supplier of
        // stopped deliveries (3) that is its own accounting unit.
        db->exec("INSERT INTO ciselnik_meny (platnost_od, kod_meny, kurs, koef, zaokr) VALUES "
                 "('2026-06-01', 'EUR', 25, 1, 0.01)");
        // Supplier 2 trades in EUR and carries the full name "Lackwerk GmbH", which the tests
        // expect on the document as its accounting-unit name.
        db->exec("INSERT INTO ciselnik_firmy (cis_firmy, zkr_nazev, nazev, ico, kod_meny, "
                 "cis_obor, uc_jednotka, ulice, mesto) VALUES (2, 'LACK', 'Lackwerk GmbH', "
                 "'DE123', 'EUR', 1, 1, 'Hauptstr. 1', 'Wien')");
        // Supplier 3 has deliveries stopped, which closing must refuse.
        db->exec("INSERT INTO ciselnik_firmy (cis_firmy, zkr_nazev, nazev, ico, cis_obor, "
                 "zast_dodavek) VALUES (3, 'STOP', 'Zastavený s.r.o.', '777', 1, 1)");
        // The raw SQL above bypasses the open tables, so they are refreshed before the pricing and
        // product-selection objects are built on top of them.
        for (Table* t : dm->tabulky())
            if (t->active()) t->refresh();
        ceny = std::make_unique<CenyDataCis>(*dm);
        vyber = std::make_unique<VyberVyrobkuBezVolby>(*dm);
    }
    // The controller is released first, then the objects it was built with, and only then does the
    // base fixture tear down the data.
    void TearDown() override {
        r.reset();
        vyber.reset();
        ceny.reset();
        SkladTest::TearDown();
    }
    // A fresh controller for the given family, replacing any earlier one. Every table it works
    // against is opened if closed, and the family's first kind becomes the default.
    RizeniDokladu& rizeni(const doklad::Rodina& rodina) {
        r = std::make_unique<RizeniDokladu>(*dm, rodina, *ceny, *vyber, program, nastaveni);
        for (Table* t :
             {&r->hlavicka(), &r->polozky(), dm->TableVyr, dm->TableCisUctu, dm->TableFir})
            if (!t->active()) t->open();
        r->setVychoziDruh(r->prvniDruh());
        return *r;
    }
    // A new document of the supplier at purchase prices, saved and in edit.
    int novy(const QString& dodavatel = QStringLiteral("Dodavatel s.r.o.")) {
        r->ZalozHlavicku(QStringLiteral("SPRAVCE"));
        Table& h = r->hlavicka();
        // Purchase prices, and a supply date of 15 June 2026, after the euro rate that starts on 1
        // June.
        h.field("Druh_Ceny").setString("NC");
        h.field("Dat_Plneni").setValue(QDateTime(QDate(2026, 6, 15), QTime(0, 0)));
        h.field("Dat_Vystaveni").setValue(QDateTime(QDate(2026, 6, 15), QTime(0, 0)));
        // Only families with a warehouse field get one; orders have none.
        if (const int i = h.fieldIndex("Cis_Sklad"); i >= 0) h.field(i).setString("1");
        // The supplier is found by name; the tests pass lower-case names and still get the stored
        // firm.
        EXPECT_TRUE(doklad::ExitFirma(*r, dodavatel));
        EXPECT_TRUE(r->NovaHlavicka());
        // The saved document's number, used as the key for its items.
        return int(h.field("CIS_UCTU").asInteger());
    }
    void mnozstvi(const QString& q) {
        r->vstupDoMnozstvi();
        PoleVstupu p = r->poleZPolozky();
        p.nastav("Mnozstvi", q);
        // Leaving the quantity field is what reprices the line, so each call re-applies or removes
        // the quantity rebate.
        r->opustenoPole("Mnozstvi", p);
    }
    void polozka(qint64 vyr, const QString& q) {
        // The line always goes to the next free line number, which must be reported as a new line
        // before the product is loaded.
        ASSERT_EQ(r->KeyPressPorCis(r->dalsiPorCis()), RizeniDokladu::PorCisVysledek::Nova);
        ASSERT_TRUE(r->NactiVyrobek(QString::number(vyr), true));
        mnozstvi(q);
        ASSERT_TRUE(r->ClickUlozPol(r->poleZPolozky()));
    }
    Decimal pol(const char* pole) { return r->polozky().field(pole).asDecimal(); }
    Decimal hla(const char* pole) { return r->hlavicka().field(pole).asDecimal(); }
    // Every message box shown so far as "caption: text", in order, for comparing whole lists of
    // messages.
    QStringList okna() {
        QStringList out;
        for (const ShownBox& b : ui.shownMessages())
            out << b.caption + ": " + b.text;
        return out;
    }
    // Raw SQL over the stores' table names, read through a query by the catalogue's addresses.
    static QString adresy(QString sql) {
        // SQL in the tests uses flat lower-case table names. Each one is replaced by the quoted
        // catalogue address the query layer expects.
        static const std::pair<const char*, const char*> nazvy[] = {
            {"ciselnik_vyrobky", "\"Ciselnik\\Vyrobky\""},
            {"ciselnik_cis_uctu", "\"Ciselnik\\Cis_uctu\""},
            {"sklady_sklzas", "\"Sklady\\SklZas\""},
            {"objednav_vydane_pol_objv", "\"Objednav\\Vydane\\Pol_ObjV\""},
            {"objednav_vydane_hla_ovjv", "\"Objednav\\Vydane\\Hla_OvjV\""},
            {"ext_ucty_prijzb_pol_dlp", "\"Ext_Ucty\\PrijZb\\Pol_DLP\""},
            {"ext_ucty_prijzb_hla_dlp", "\"Ext_Ucty\\PrijZb\\Hla_DLP\""},
            {"ext_ucty_faprij_pol_fap", "\"Ext_Ucty\\FaPrij\\Pol_FaP\""},
            {"ext_ucty_faprij_hla_fap", "\"Ext_Ucty\\FaPrij\\Hla_FaP\""}};
        for (const auto& [z, na] : nazvy)
            sql.replace(QString::fromLatin1(z), QString::fromLatin1(na));
        return sql;
    }
    void ulozHlavicku() {
        if (r->hlavicka().state() != TableState::Browse) ulozHlavicku();
    }
    // The first column of the first row as an integer, for counts and single values.
    qint64 pocet(const QString& sql) {
        Query q(*db, adresy(sql));
        q.open();
        return q.fieldValue(0).toLongLong();
    }

    // Program settings handed to every controller; a test may change them (ZahrMeny) before
    // calling rizeni.
    NastaveniProgramu program;
    std::unique_ptr<CenyDataCis> ceny;
    std::unique_ptr<VyberVyrobkuBezVolby> vyber;
    std::unique_ptr<RizeniDokladu> r;
};

// ---- the pricing chains -------------------------------------------------------------------------

TEST_F(NakupTest, TheQuantityRebateIsAddedAcrossItsThresholdAndTakenBackInBothFamilies) {
    // The same chain runs for goods received and for issued orders, checking both families price
    // the same way.
    for (const doklad::Rodina* rodina : {&doklad::dodavka(), &doklad::objednavkaVydana()}) {
        SCOPED_TRACE(rodina->nazev.toStdString());
        rizeni(*rodina);
        novy();
        ASSERT_EQ(r->KeyPressPorCis(1), RizeniDokladu::PorCisVysledek::Nova);
        ASSERT_TRUE(r->NactiVyrobek("1", true));
        EXPECT_EQ(pol("PC_Zakl"), Decimal(100));
        // 5 is below the threshold of 10, so no rebate applies.
        mnozstvi("5");
        EXPECT_EQ(pol("Rabat"), Decimal(0));
        // At 12 the 20 % rebate applies: 100 · 0.8 = 80 per piece and 80 · 12 = 960 for the line.
        mnozstvi("12");
        EXPECT_EQ(pol("Rabat"), Decimal(20));
        EXPECT_EQ(pol("PC_Netto"), Decimal(80));
        EXPECT_EQ(pol("PC_NettoC"), Decimal(960));
        // Back below the threshold, the rebate is removed and the base price of 100 returns.
        mnozstvi("3");
        EXPECT_EQ(pol("Rabat"), Decimal(0));
        EXPECT_EQ(pol("PC_Netto"), Decimal(100));
        ASSERT_TRUE(r->ClickUlozPol(r->poleZPolozky()));
        // The saved line of 3 at 100 gives a base of 300. The total of 363 is that base plus 63,
        // which is 21 % of 300.
        EXPECT_EQ(hla("Zaklad"), Decimal(300));
        EXPECT_EQ(hla("Cena_Celk"), Decimal(363));
    }
}

TEST_F(NakupTest, ARebateOf100KeepsTheBasePriceAndSaysWhy) {
    rizeni(doklad::dodavka());
    novy();
    ASSERT_EQ(r->KeyPressPorCis(1), RizeniDokladu::PorCisVysledek::Nova);
    ASSERT_TRUE(r->NactiVyrobek("2", true));
    mnozstvi("2");
    PoleVstupu p = r->poleZPolozky();
    // A 100 % rebate is set before the net price, so deriving the base from the net would divide
    // by zero. The base stays at 50 and a message explains why.
    p.nastav("Rabat", "100");
    r->opustenoPole("Rabat", p);
    p = r->poleZPolozky();
    p.nastav("PC_Netto", "30");
    ui.clearShown();
    r->opustenoPole("PC_Netto", p);
    EXPECT_EQ(pol("PC_Zakl"), Decimal(50));
    EXPECT_TRUE(okna().join("\n").contains("Při rabatu 100 % nelze určit základní cenu"))
        << okna().join("\n").toStdString();
}

TEST_F(NakupTest, GoodsReceivedFromTheEurSupplierTakeTheRateAtTheDateOfSupplyOrSayItIsMissing) {
    // ZahrMeny must be set before the controller is built, because rizeni hands the settings to
    // it.
    program.ZahrMeny = true;
    rizeni(doklad::dodavka());
    // The lower-case name still finds the EUR supplier. The rate of 25 is the one valid on 15
    // June, and the supplier's full name goes into the accounting-unit name.
    novy(QStringLiteral("lackwerk gmbh"));
    EXPECT_EQ(r->hlavicka().field("Kod_Meny").asString(), "EUR");
    EXPECT_EQ(hla("Kurs"), Decimal(25));
    EXPECT_EQ(r->hlavicka().field("UcJedn_Naz1").asString(), "Lackwerk GmbH");
    polozka(1, "2");
    EXPECT_EQ(pol("DPH"), Decimal(0));
    // A date before the first rate: said with the currency and the date, the rate kept.
    ui.clearShown();
    r->hlavicka().edit();
    // 5 January 2026 precedes the first EUR rate of 1 June, so re-entering the currency warns and
    // keeps the rate of 25. An unknown code is refused outright.
    r->hlavicka().field("Dat_Plneni").setValue(QDateTime(QDate(2026, 1, 5), QTime(0, 0)));
    EXPECT_TRUE(doklad::ExitMena(*r, "eur"));
    EXPECT_EQ(okna(),
              QStringList{"Upozornění: " + doklad::TextChybiKurs("EUR", QDate(2026, 1, 5))});
    EXPECT_EQ(hla("Kurs"), Decimal(25));
    EXPECT_FALSE(doklad::ExitMena(*r, "XYZ"));
}

TEST_F(NakupTest, AnOrderOfTheEurSupplierNamesItsItemsInTheForeignLanguageWithoutVat) {
    // The order takes the supplier's currency whatever the setting; its rate stays 1.
    rizeni(doklad::objednavkaVydana());
    novy(QStringLiteral("Lackwerk GmbH"));
    // For an order, the EUR code lands in Cis_Zeme and the rate stays 1.
    EXPECT_EQ(r->hlavicka().field("Cis_Zeme").asString(), "EUR");
    EXPECT_EQ(hla("Kurs"), Decimal(1));
    polozka(1, "2");
    // The item takes the product's foreign-language name, and both the line and the header carry
    // no VAT.
    EXPECT_EQ(r->polozky().field("Nazev").asString(), "Farbe 1");
    EXPECT_EQ(pol("DPH"), Decimal(0));
    EXPECT_EQ(hla("DPH"), Decimal(0));
}

TEST_F(NakupTest, PurchaseOrdersLeaveEveryStockFigureUnchanged) {
    // Captures every product's stock, reservation and ordered quantity, plus the stock levels'
    // count and sums, as one string, so any change anywhere shows up as a difference.
    auto snimek = [this] {
        Query q(*db, adresy("SELECT group_concat(cis_vyr || ':' || ifnull(sklzas_ks, 0) || ':' || "
                            "ifnull(rezervace, 0) || ':' || ifnull(objednano, 0)) FROM "
                            "ciselnik_vyrobky"));
        q.open();
        Query z(*db, adresy("SELECT count(*), ifnull(sum(rezervace), 0), "
                            "ifnull(sum(objednano), 0) FROM sklady_sklzas"));
        z.open();
        return q.fieldValue(0).toString() + "|" + z.fieldValue(0).toString() + ":" +
               z.fieldValue(1).toString() + ":" + z.fieldValue(2).toString();
    };
    const QString pred = snimek();
    rizeni(doklad::objednavkaVydana());
    novy();
    polozka(1, "12");
    polozka(2, "3");
    ASSERT_TRUE(r->polozky().findKey({r->hlavicka().field("CIS_UCTU").asInteger(), 1}));
    ASSERT_TRUE(r->OpravPolozku());
    mnozstvi("4");
    ASSERT_TRUE(r->ClickUlozPol(r->poleZPolozky()));
    ui.answer(Button::Yes, "Chceš opravdu smazat položku");
    ASSERT_TRUE(r->ClickSmazatPol());
    EXPECT_EQ(snimek(), pred);
}

TEST_F(NakupTest, AnOrderClosedInTheDataEditsPricesAndQuantitiesOnlyAndKeepsItsItems) {
    rizeni(doklad::objednavkaVydana());
    const int c = novy();
    polozka(1, "2");
    polozka(2, "1");
    // The state is closed directly in the data, and both tables are refreshed so the controller
    // sees it.
    db->exec(QStringLiteral("UPDATE objednav_vydane_hla_ovjv SET stav = '2'"));
    r->hlavicka().refresh();
    r->polozky().refresh();
    ASSERT_TRUE(r->jenCeny());
    ASSERT_TRUE(r->polozky().findKey({c, 1}));
    ASSERT_TRUE(r->OpravPolozku());
    // Quantity is still editable and reprices the line: at 12 the rebate gives 960. Deleting a
    // line is refused, so both lines remain.
    mnozstvi("12");
    ASSERT_TRUE(r->ClickUlozPol(r->poleZPolozky()));
    EXPECT_EQ(pol("PC_NettoC"), Decimal(960));
    ASSERT_TRUE(r->polozky().findKey({c, 2}));
    EXPECT_FALSE(r->ClickSmazatPol());
    EXPECT_EQ(pocet("SELECT count(*) FROM objednav_vydane_pol_objv"), 2);
    // A closed goods-received document stays closed to its items.
    rizeni(doklad::dodavka());
    EXPECT_FALSE(r->jenCeny());
}

TEST_F(NakupTest, AfterAnyEditsTheIncrementalHeaderEqualsTheFullRecomputation) {
    // A fixed seed makes the 40 random steps the same on every run.
    QRandomGenerator g(36);
    for (const doklad::Rodina* rodina : {&doklad::dodavka(), &doklad::objednavkaVydana()}) {
        rizeni(*rodina);
        const int c = novy();
        for (int krok = 0; krok < 40; ++krok) {
            // n is the number of lines created so far. While it is 0 the step always adds a line.
            const int n = r->dalsiPorCis() - 1;
            const int akce = n == 0 ? 0 : int(g.bounded(3));
            if (akce == 0) {
                // One of products 1 to 4, with a quantity of 1 to 15.
                polozka(1 + g.bounded(4), QString::number(1 + g.bounded(15)));
            } else if (akce == 1) {
                // Deleted lines leave gaps in the numbering, so a random number may miss; the last
                // created line is the fallback.
                ASSERT_TRUE(r->polozky().findKey({c, 1 + int(g.bounded(n))}) ||
                            r->polozky().findKey({c, n}));
                // A line that cannot be opened for edit skips the step rather than failing.
                if (!r->OpravPolozku()) continue;
                mnozstvi(QString::number(g.bounded(20)));
                PoleVstupu p = r->poleZPolozky();
                p.nastav("Rabat", QString::number(g.bounded(50)));
                r->opustenoPole("Rabat", p);
                ASSERT_TRUE(r->ClickUlozPol(r->poleZPolozky()));
            } else {
                // Deletes the document's first remaining line, with the range confined to this
                // document.
                r->polozky().setRange({c}, {c});
                r->polozky().first();
                ui.answer(Button::Yes, "Chceš opravdu smazat položku");
                r->ClickSmazatPol();
                r->polozky().cancelRange();
            }
        }
        // The totals kept up line by line are captured before KontrolaHlavicky recomputes them
        // from all the items. It must raise no message and arrive at the same three totals.
        const Decimal zaklad = hla("Zaklad"), dph = hla("DPH"), celkem = hla("Cena_Celk");
        ulozHlavicku();
        ui.clearShown();
        EXPECT_TRUE(r->KontrolaHlavicky()) << okna().join("\n").toStdString();
        EXPECT_TRUE(okna().isEmpty()) << okna().join("\n").toStdString();
        EXPECT_EQ(hla("Zaklad"), zaklad);
        EXPECT_EQ(hla("DPH"), dph);
        EXPECT_EQ(hla("Cena_Celk"), celkem);
    }
}

// ---- closing and reversal -----------------------------------------------------------------------

TEST_F(NakupTest, ClosingCopiesTheGoodsOneToOneIntoTheReceivedInvoiceWithTheWholeKind) {
    // Kind type '3' is renamed DLP, and the header is given that kind before closing, so the
    // invoice inherits the whole kind.
    db->exec("UPDATE ciselnik_druhy_uctu SET druh = 'DLP' WHERE typ_uctu = '3'");
    rizeni(doklad::dodavka());
    const int c = novy();
    polozka(1, "12");
    polozka(2, "3");
    r->hlavicka().edit();
    r->hlavicka().field("DRUH").setString("DLP");
    ulozHlavicku();
    sklad::TFormulDLPUzavri u(*dm, nastaveni);
    ui.answer(Button::Yes, "Chceš opravdu provést uzavření účtu");
    ASSERT_TRUE(u.UzavriDodavku(c));
    const int fa = u.posledni().cisloNavazneho;
    ASSERT_GT(fa, 0);
    // Each of the two goods lines must have a matching invoice line with the same number, product,
    // quantity, line total and rebate.
    EXPECT_EQ(pocet(QStringLiteral("SELECT count(*) FROM ext_ucty_prijzb_pol_dlp p JOIN "
                                   "ext_ucty_faprij_pol_fap f ON f.porcis = p.porcis AND "
                                   "f.cis_vyr = p.cis_vyr AND f.mnozstvi = p.mnozstvi AND "
                                   "f.pc_nettoc = p.pc_nettoc AND f.rabat = p.rabat WHERE "
                                   "f.cis_uctu = %1")
                        .arg(fa)),
              2);
    // The base is 12 · 80 = 960 for product 1 plus 3 · 50 = 150 for product 2, giving 1110.
    EXPECT_EQ(pocet(QStringLiteral("SELECT count(*) FROM ext_ucty_faprij_hla_fap WHERE "
                                   "cis_uctu = %1 AND druh = 'DLP' AND zaklad = 1110")
                        .arg(fa)),
              1);
    // Closing puts the 12 received pieces into stock.
    EXPECT_EQ(zasoba(1, "1").ks, Decimal(12));
    // A second closing would draw a second invoice: refused.
    ui.answer(Button::Yes, "Chceš opravdu provést uzavření účtu");
    EXPECT_FALSE(u.UzavriDodavku(c));
    EXPECT_EQ(u.posledni().vysledek, sklad::Vysledek::JizUzavren);
    EXPECT_EQ(pocet("SELECT count(*) FROM ext_ucty_faprij_hla_fap"), 1);
    // Reversed, paid meanwhile, closed again: the same invoice, what was paid kept.
    db->exec(QStringLiteral("UPDATE ext_ucty_faprij_hla_fap SET platba = 1, zaplaceno = 5"));
    // The reversal empties the invoice lines, sets the goods document to state 'S' and takes the
    // 12 pieces back out of stock.
    ASSERT_TRUE(u.StornoDodavky(c));
    EXPECT_EQ(pocet(QStringLiteral("SELECT count(*) FROM ext_ucty_faprij_pol_fap")), 0);
    EXPECT_EQ(pocet("SELECT count(*) FROM ext_ucty_prijzb_hla_dlp WHERE stav = 'S'"), 1);
    EXPECT_EQ(zasoba(1, "1").ks, Decimal(0));
    ui.answer(Button::Yes, "Chceš opravdu provést uzavření účtu");
    ASSERT_TRUE(u.UzavriDodavku(c));
    // Closing again reuses the same invoice number rather than drawing a new one.
    EXPECT_EQ(u.posledni().cisloNavazneho, fa);
    EXPECT_EQ(pocet("SELECT count(*) FROM ext_ucty_faprij_hla_fap WHERE platba = 1 AND "
                    "zaplaceno = 5"),
              1);
    EXPECT_TRUE(kontrola().isEmpty()) << kontrola().join("\n").toStdString();
}

TEST_F(NakupTest, AnInvoiceNumberTooLongForItsLinkAndAStoppedSupplierAreRefused) {
    rizeni(doklad::dodavka());
    const int c = novy();
    polozka(2, "3");
    ulozHlavicku();
    // 1234567 has seven digits, one more than the 6 characters of Cis_Doklad.
    db->exec("UPDATE ciselnik_cis_uctu SET prvcis = 1234567 WHERE typ_uctu = '4'");
    sklad::TFormulDLPUzavri u(*dm, nastaveni);
    ui.answer(Button::Yes, "Chceš opravdu provést uzavření účtu");
    ui.clearShown();
    EXPECT_FALSE(u.UzavriDodavku(c));
    EXPECT_TRUE(okna().contains("Chyba: Číslo dokladu 1234567 se nevejde do 6 znaků pole "
                                "Cis_Doklad, uzavření nebude provedeno"))
        << okna().join("\n").toStdString();
    // The refusal changes nothing: the document stays in state '0', the numbering is not advanced
    // and no stock arrives.
    EXPECT_EQ(pocet("SELECT count(*) FROM ext_ucty_prijzb_hla_dlp WHERE stav = '0'"), 1);
    EXPECT_EQ(pocet("SELECT prvcis FROM ciselnik_cis_uctu WHERE typ_uctu = '4'"), 1234567);
    EXPECT_EQ(zasoba(2, "1").ks, Decimal(0));

    rizeni(doklad::dodavka());
    const int z = novy(QStringLiteral("Zastavený s.r.o."));
    polozka(2, "1");
    ulozHlavicku();
    ui.answer(Button::Yes, "Chceš opravdu provést uzavření účtu");
    ui.clearShown();
    // Closing for a supplier with stopped deliveries is refused with a warning.
    EXPECT_FALSE(u.UzavriDodavku(z));
    EXPECT_TRUE(okna().contains("Upozornění: Firma ma zakázané dodávky, akce nebude provedena"));
}

// ---- gathering ----------------------------------------------------------------------------------

TEST_F(NakupTest, GatheringConservesQuantitiesAndLineTotalsUnderANewRecordedNumber) {
    rizeni(doklad::objednavkaVydana());
    const int c = novy();
    // Two lines of 1 at 50 (line 50 each) and one of 2 at 50 (line 100): the groups' sums are
    // equal (2 and 100), and a DISTINCT merged them into one line of 2.
    polozka(2, "1");
    polozka(2, "1");
    polozka(2, "2");
    // Quantities sum to 1 + 1 + 2 + 3 = 7. Line totals sum to 50 + 50 + 100 + 300 = 500, since
    // product 1 at 3 pieces is under its rebate threshold.
    polozka(1, "3");
    ulozHlavicku();
    // Gathering writes a new order numbered from the OV series, with the merged lines.
    const doklad::VysledekKumulace v = doklad::KumulujObjednavku(*dm, c, "SPRAVCE", "OV");
    ASSERT_TRUE(v.chyba.isEmpty()) << v.chyba.toStdString();
    ASSERT_GT(v.cislo, c);
    EXPECT_EQ(v.polozek, 3);
    auto suma = [this](qint64 cislo, const char* pole) {
        Query q(*db, adresy(QStringLiteral("SELECT sum(%1) FROM objednav_vydane_pol_objv WHERE "
                                           "cis_uctu = %2")
                                .arg(QString::fromLatin1(pole))
                                .arg(cislo)));
        q.open();
        return q.fieldValue(0).toDouble();
    };
    // Gathering must keep both sums; the new header's base equals the total of the source lines.
    EXPECT_EQ(suma(v.cislo, "mnozstvi"), suma(c, "mnozstvi"));
    EXPECT_EQ(suma(v.cislo, "pc_nettoc"), suma(c, "pc_nettoc"));
    // The new header carries its totals, the number is recorded, a second gathering takes the
    // next one.
    EXPECT_EQ(pocet(QStringLiteral("SELECT zaklad FROM objednav_vydane_hla_ovjv WHERE "
                                   "cis_uctu = %1")
                        .arg(v.cislo)),
              qint64(suma(c, "pc_nettoc")));
    // Each gathering draws the next number of the series.
    const doklad::VysledekKumulace v2 = doklad::KumulujObjednavku(*dm, c, "SPRAVCE", "OV");
    EXPECT_GT(v2.cislo, v.cislo);
    // Without the series nothing is written.
    db->exec("DELETE FROM ciselnik_cis_uctu WHERE typ_uctu = 'OV'");
    const qint64 pred = pocet("SELECT count(*) FROM objednav_vydane_pol_objv");
    const doklad::VysledekKumulace v3 = doklad::KumulujObjednavku(*dm, c, "SPRAVCE", "OV");
    EXPECT_EQ(v3.cislo, 0);
    EXPECT_EQ(v3.chyba, doklad::TextBezRadyOV);
    EXPECT_EQ(pocet("SELECT count(*) FROM objednav_vydane_pol_objv"), pred);
}

// ---- the registers ------------------------------------------------------------------------------

TEST_F(NakupTest, TheRegistersDeleteADocumentWithItsItemsAndItsReservation) {
    TFormulDLPGrid dlp(*dm, *vyber, [] { return QStringLiteral("SPRAVCE"); });
    dlp.openRegister();
    rizeni(doklad::dodavka());
    const int c = novy();
    polozka(2, "4");
    ulozHlavicku();
    // A saved goods document of 4 pieces holds a reservation of −4 on its stock level until it is
    // deleted.
    EXPECT_EQ(zasoba(2, "1").rezervace, Decimal(-4));
    dlp.table().refresh();
    ASSERT_TRUE(dlp.table().findKey({c}));
    ui.answer(Button::Yes, "Chceš opravdu smazat větu ?");
    dlp.Smazat1Click();
    EXPECT_EQ(pocet("SELECT count(*) FROM ext_ucty_prijzb_pol_dlp"), 0);
    EXPECT_EQ(pocet("SELECT count(*) FROM ext_ucty_prijzb_hla_dlp"), 0);
    EXPECT_EQ(zasoba(2, "1").rezervace, Decimal(0));
    dlp.closeRegister();

    TFormulObjVGrid objv(*dm, *vyber, [] { return QStringLiteral("SPRAVCE"); });
    objv.openRegister();
    rizeni(doklad::objednavkaVydana());
    const int o = novy();
    polozka(2, "4");
    ulozHlavicku();
    // A closed order cannot be deleted from its register, which shows a warning. Once reopened in
    // the data it deletes along with its items.
    db->exec(QStringLiteral("UPDATE objednav_vydane_hla_ovjv SET stav = '2'"));
    objv.table().refresh();
    ASSERT_TRUE(objv.table().findKey({o}));
    ui.clearShown();
    objv.Smazat1Click();
    EXPECT_EQ(okna(), QStringList{"Varování: Nelze smazat uzavřený účet"});
    db->exec(QStringLiteral("UPDATE objednav_vydane_hla_ovjv SET stav = '0'"));
    objv.table().refresh();
    ui.answer(Button::Yes, "Chceš opravdu smazat větu ?");
    objv.Smazat1Click();
    EXPECT_EQ(pocet("SELECT count(*) FROM objednav_vydane_pol_objv"), 0);
    objv.closeRegister();
}

TEST_F(NakupTest, TheExciseExportCutsItsNumbersAndKeepsCodesAsText) {
    // A code with leading zeros and a volume with three decimals, so the export's handling of both
    // is visible.
    db->exec("UPDATE ciselnik_vyrobky SET objem = 0.759, cis_celsaz = '0027' WHERE cis_vyr = 2");
    rizeni(doklad::dodavka());
    const int c = novy();
    // 2.999 and 0.759 come out as 2.99 and 0.75: cut to two decimals, not rounded to 3.00 and
    // 0.76.
    polozka(2, "2.999");
    ulozHlavicku();
    const std::unique_ptr<PracovniTabulka> t =
        TabulkaSpotrebniDane(*dm, QDate(2026, 6, 1), QDate(2026, 6, 30));
    Table data(*db, t->adresa());
    data.open();
    data.first();
    ASSERT_TRUE(data.hasRecord());
    EXPECT_EQ(data.field("CIS_UCTU").asInteger(), c);
    // The code stays text, so its leading zeros survive.
    EXPECT_EQ(data.field("Cis_CelSaz").asString(), "0027");
    EXPECT_EQ(data.fieldDef(data.fieldIndex("Cis_CelSaz")).kind, FieldKind::Text);
    EXPECT_DOUBLE_EQ(data.field("Mnozstvi").asDecimal().toDouble(), 2.99);
    EXPECT_DOUBLE_EQ(data.field("Objem").asDecimal().toDouble(), 0.75);
    // A period with no documents yields an empty work table, not a missing one.
    const std::unique_ptr<PracovniTabulka> prazdna =
        TabulkaSpotrebniDane(*dm, QDate(2025, 1, 1), QDate(2025, 1, 31));
    Table nic(*db, prazdna->adresa());
    nic.open();
    nic.first();
    EXPECT_FALSE(nic.hasRecord());
}

} // namespace
} // namespace brix::test

namespace brix::test {
namespace {

// The two registers and their entry forms offscreen.
class NakupFormulareTest : public NakupTest {
protected:
    // "&Nový" of the register with the entry form driven by `kroky`.
    template <class Grid> void novy(Grid& g, const std::function<void(TFormulSkladVstup&)>& kroky) {
        // The answer is registered under the entry form's object name before ClickNovyZaznam opens
        // it modally, so `kroky` runs while the form is shown.
        ui.answerModal([&](QDialog&) { kroky(g.vstup()); }, g.vstup().objectName());
        g.ClickNovyZaznam();
    }
    // The header with the supplier typed into its box, on the items page.
    static void hlavicka(TFormulSkladVstup& v, const QString& dodavatel) {
        // Numbers the document, fills the warehouse only where the form has one, resolves the
        // typed supplier and moves to the items page.
        v.ExitCisUctu();
        if (v.EditSklad) {
            v.EditSklad->setText("1");
            v.PrenosSkladu();
        }
        v.EditNazev->setText(dodavatel);
        v.ExitFirma();
        v.ButtonPolozkyClick();
    }
    // A new line of the product, its quantity finished by Enter as the user does.
    static void radek(TFormulSkladVstup& v, const QString& vyrobek, const QString& mnozstvi) {
        // Enter in the quantity saves the line. ClickZrusPol then cancels the entry still open
        // after it.
        v.ClickNovaPol();
        v.EditVyrobek->setText(vyrobek);
        v.ExitVyrobek();
        v.EditMnozstvi->setText(mnozstvi);
        v.EnterMnozstvi();
        v.ClickZrusPol();
    }
};

TEST_F(NakupFormulareTest, GoodsReceivedKeyedInTakeTheSupplierAndTheQuantityRebateAndClose) {
    // The register runs as user NOVAK rather than the fixture's SPRAVCE.
    TFormulDLPGrid g(*dm, *vyber, [] { return QStringLiteral("NOVAK"); });
    g.openRegister();
    int cislo = 0;
    novy(g, [&](TFormulSkladVstup& v) {
        hlavicka(v, "dodavatel s.r.o.");
        // The kind's price type stays; the warehouse does not give its own.
        EXPECT_EQ(v.ComboDruhCeny->currentText(), "NC");
        radek(v, "1", "12");
        // The number is read from the header table while the form is still open, before OK closes
        // it.
        cislo = int(dm->TableHlaDLP->field("CIS_UCTU").asInteger());
        v.ButtonOkClick();
    });
    ASSERT_GT(cislo, 0);
    // The lower-case supplier text was stored as the firm's own name with firm number 1.
    EXPECT_EQ(pocet(QStringLiteral("SELECT count(*) FROM ext_ucty_prijzb_hla_dlp WHERE "
                                   "nazev = 'Dodavatel s.r.o.' AND cis_firmy = 1")),
              1);
    // Enter in the quantity saved the line with the rebate the quantity gave it.
    EXPECT_EQ(pocet("SELECT count(*) FROM ext_ucty_prijzb_pol_dlp WHERE rabat = 20 AND "
                    "pc_netto = 80 AND pc_nettoc = 960"),
              1);
    EXPECT_EQ(pocet("SELECT zaklad FROM ext_ucty_prijzb_hla_dlp"), 960);
    ASSERT_TRUE(g.table().findKey({cislo}));
    ui.answer(Button::Yes, "Chceš opravdu provést uzavření účtu");
    // The register's invoicing menu closes the selected document, carrying the 20 % rebate into
    // the invoice line.
    g.MenuFakturaceClick();
    EXPECT_EQ(pocet("SELECT count(*) FROM ext_ucty_faprij_pol_fap WHERE rabat = 20"), 1);
    // The reversal asks first and empties the invoice.
    ui.answer(Button::Yes, "Chceš opravdu stornovat pohyby a opravovat příjem zboží ?");
    g.MenuFunkceStornopohyb1Click();
    EXPECT_EQ(pocet("SELECT count(*) FROM ext_ucty_faprij_pol_fap"), 0);
    ui.clearShown();
    // A second reversal on the now open document only warns.
    g.MenuFunkceStornopohyb1Click();
    EXPECT_EQ(okna(), QStringList{"Upozornění: Tento účet není uzavřen, storno nebude provedeno"});
    g.closeRegister();
}

TEST_F(NakupFormulareTest, AnOrderClosedInTheDataOpensInPriceOnlyMode) {
    TFormulObjVGrid g(*dm, *vyber, [] { return QStringLiteral("NOVAK"); });
    g.openRegister();
    novy(g, [&](TFormulSkladVstup& v) {
        // The order form has no warehouse box, and its closing button is hidden.
        EXPECT_EQ(v.EditSklad, nullptr);
        EXPECT_FALSE(v.ButtonUzavreni->isVisibleTo(&v));
        hlavicka(v, "Lackwerk GmbH");
        EXPECT_EQ(v.EditMena->text(), "EUR");
        radek(v, "1", "2");
        v.ButtonOkClick();
    });
    // The entered line carries the foreign-language name and no VAT.
    EXPECT_EQ(pocet("SELECT count(*) FROM objednav_vydane_pol_objv WHERE nazev = 'Farbe 1' AND "
                    "dph = 0"),
              1);
    db->exec(QStringLiteral("UPDATE objednav_vydane_hla_ovjv SET stav = '2'"));
    g.table().refresh();
    g.table().first();
    ui.clearShown();
    bool jenCeny = false;
    ui.answerModal(
        [&](QDialog&) {
            TFormulSkladVstup& v = g.vstup();
            // Price-only mode shows as a read-only line number, a disabled delete button and an
            // enabled edit button.
            jenCeny = v.EditPorCis->isReadOnly() && !v.ButtonSmazatPol->isEnabled() &&
                      v.ButtonOpravPol->isEnabled();
            v.ClickOpravPol();
            v.EditMnozstvi->setText("12");
            v.EnterMnozstvi();
            // Enter goes on to the price, not to a new line.
            EXPECT_TRUE(v.boxPolozky("PC_Zakl")->lineEdit()->hasFocus() || !v.isActiveWindow());
            v.ClickUlozPol();
            v.ButtonOkClick();
        },
        "TFormulObjVVstup");
    // Opening the items of the closed order first warns that only price and quantity can be
    // edited. The edit to 12 pieces is then saved with the 20 % rebate.
    g.MenuClickPolozky();
    EXPECT_TRUE(jenCeny);
    EXPECT_EQ(okna().value(0), "Upozornění: V položkách lze editovat pouze cenu a množství");
    EXPECT_EQ(pocet("SELECT count(*) FROM objednav_vydane_pol_objv WHERE mnozstvi = 12 AND "
                    "rabat = 20"),
              1);
    g.closeRegister();
}

} // namespace
} // namespace brix::test
