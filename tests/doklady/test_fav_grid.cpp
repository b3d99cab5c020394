// The register of issued invoices offscreen: the advance invoice's series, type and kinds while
// its form is open and the invoice's again however it closes; "Nezaplacené" joining the filter;
// the renumbering with its surcharges, its note and its series, and its refusals; the invoice's
// print with the VAT recapitulation per rate as a detail; the paid invoices per dealer.
#include "sklad_fixture.h"

#include "formul_fav_grid.h"
#include "registr_fav.h"
#include "rizeni_dokladu.h"
#include "sestava.h"
#include "tisk_dokladu.h"
#include "uzavreni.h"
#include "vyber_vyrobku.h"

#include "datagrid.h"
#include "util/path_resolver.h"

namespace brix::test {
namespace {

// Each test gets an open register of issued invoices. The opener runs the optional pri hook while
// the form would be open, then cancels any pending insert or edit.
class FaVGridTest : public SkladTest {
protected:
    const doklad::Rodina& dl = doklad::dodaciList();

    void SetUp() override {
        SkladTest::SetUp();
        vyber = std::make_unique<VyberVyrobkuBezVolby>(*dm);
        grid = std::make_unique<TFormulFaVGrid>(
            *dm, *vyber, [] { return QStringLiteral("NOVAK"); },
            [this](TFormulSkladGrid& g, TFormulSkladVstup::Stranka) {
                if (pri) pri(g);
                // When pri throws, this cancel is skipped, which is why the advance-invoice test
                // cancels the table itself afterwards.
                if (g.table().state() != TableState::Browse) g.table().cancel();
            });
        grid->openRegister();
        ui.clearShown();
    }
    void TearDown() override {
        grid->closeRegister();
        grid.reset();
        vyber.reset();
        SkladTest::TearDown();
    }
    Table& h() { return grid->table(); }
    QStringList boxy() {
        QStringList out;
        for (const ShownBox& b : ui.shown())
            if (b.kind == ShownBox::Kind::Message) out << b.caption + ": " + b.text;
        return out;
    }
    // Lists invoice numbers from the first row of the register, following whatever range or filter
    // is active.
    QStringList cisla() {
        QStringList out;
        for (h().first(); !h().eof() && h().hasRecord(); h().next())
            out << QString::number(h().field("CIS_UCTU").asInteger());
        return out;
    }
    // The invoice of a closed note with a surcharge on its first item.
    std::pair<int, int> fakturaZDodacihoListu() {
        const int p = doklady->novy(*doklad::prijemka().sklad);
        doklady->uloz(*doklad::prijemka().sklad, p, pol(1, 1, "1", Decimal(10), Decimal(10)));
        EXPECT_TRUE(uzavri(*doklad::prijemka().sklad, p).ok());
        const int c = doklady->novy(*dl.sklad, false, "2", "VO");
        doklady->uloz(*dl.sklad, c, pol(1, 1, "1", Decimal(3), Decimal(100)));
        doklady->prirazka(c, 1, Decimal(3));
        doklady->zmen(*dl.sklad, c, 1, [](Table& t) { t.field("DPH").setDecimal(Decimal(21)); });
        sklad::UzavreniDokladu u(*dm, dl, nastaveni);
        ui.answer(Button::Yes, "Chceš opravdu provést uzavření účtu");
        EXPECT_TRUE(u.uzavri(c));
        h().refresh();
        return {c, u.posledni().cisloNavazneho};
    }
    // Inserts an invoice header directly, with a total equal to its number and, when paid, a
    // payment day equal to its number. The optional dealer is written on company 1, which every
    // invoice made here uses.
    void faktura(int cislo, bool zaplacena, const char* dealerFirmy = nullptr) {
        Table& f = kurzor(doklad::faktura().hlavicka);
        f.insert();
        f.field("CIS_UCTU").setInteger(cislo);
        f.field("STAV").setString("0");
        f.field("DruhFa").setString("FV");
        f.field("CIS_FIRMY").setInteger(1);
        f.field("NAZEV").setString("Odběratel");
        f.field("CENA_CELK").setDecimal(Decimal(cislo));
        f.field("PLATBA").setBoolean(zaplacena);
        if (zaplacena) f.field("Datum_Zaplac").setDateTime(QDateTime(QDate(2024, 3, cislo), {}));
        f.post();
        if (dealerFirmy) {
            Table& fi = kurzor("Ciselnik\\Firmy");
            ASSERT_TRUE(fi.findKey({1}));
            fi.edit();
            fi.field("Dealer").setString(dealerFirmy);
            fi.post();
        }
        h().refresh();
    }

    std::unique_ptr<VyberVyrobkuBezVolby> vyber;
    std::unique_ptr<TFormulFaVGrid> grid;
    // Optional hook run by the opener while an invoice form is open.
    std::function<void(TFormulSkladGrid&)> pri;
};

TEST_F(FaVGridTest, AnAdvanceInvoiceTakesItsSeriesAndKindsOnlyWhileItsFormIsOpen) {
    {
        // The "FZ" series is created or updated to start at 500, so the advance invoice's number
        // can be checked.
        Table& rady = kurzor("Ciselnik\\Cis_uctu");
        Database::Transaction tr(*db);
        if (rady.findKey({"FZ"}))
            rady.edit();
        else
            rady.insert();
        rady.field("Typ_Uctu").setString("FZ");
        rady.field("PrvCis").setInteger(500);
        rady.post();
        tr.commit();
    }
    QString typ, druh, filtr;
    qint64 cislo = 0;
    // Captures the invoice type, the kind, the number and the kind table's filter while the form
    // is open. It then throws to stand for a form that failed.
    pri = [&](TFormulSkladGrid& g) {
        typ = g.table().field("DruhFa").asString();
        druh = g.table().field("DRUH").asString();
        cislo = g.table().field("CIS_UCTU").asInteger();
        filtr = dm->TableDruhUctu->filter();
        throw StorageError(StorageErrorKind::State, "pád formuláře");
    };
    EXPECT_THROW(grid->MenuNovaZalohovaClick(), StorageError);
    EXPECT_EQ(typ, "FZ");
    EXPECT_EQ(druh, "FZ"); // the first kind of the advance invoices
    EXPECT_EQ(cislo, 500);
    EXPECT_EQ(filtr, "Typ_Uctu = 'FZ'");
    // However the form ended, the invoices' kinds and series are back.
    EXPECT_EQ(dm->TableDruhUctu->filter(), "Typ_Uctu = 'FV'");
    EXPECT_EQ(grid->rizeni().typUctu(), "FV");
    // The opener's cancel was skipped by the throw, so the new row is cancelled here.
    h().cancel();
    pri = [&](TFormulSkladGrid& g) {
        typ = g.table().field("DruhFa").asString();
        druh = g.table().field("DRUH").asString();
    };
    grid->MenuNovaFakturaClick();
    EXPECT_EQ(typ, "FV");
    EXPECT_EQ(druh, "FV");
}

// Unpaid narrows whatever range the user set: state "0" gives 1, 2 and 3, unpaid leaves 2 and 3,
// and after the number range 3 it leaves only 3.
TEST_F(FaVGridTest, UnpaidJoinsTheFilterTheUserSet) {
    faktura(1, true);
    faktura(2, false);
    faktura(3, false);
    ui.answerInput("0");
    grid->MenuRozsahStavClick();
    EXPECT_EQ(cisla(), (QStringList{"1", "2", "3"}));
    grid->MenuNezaplaceneClick();
    EXPECT_EQ(cisla(), (QStringList{"2", "3"}));
    ui.answerInput("3");
    grid->MenuClickRozsahCisUctu();
    grid->MenuNezaplaceneClick();
    EXPECT_EQ(cisla(), (QStringList{"3"}));
}

TEST_F(FaVGridTest, RenumberingMovesItemsSurchargesAndTheNotesReferenceInOneStep) {
    const auto [c, fa] = fakturaZDodacihoListu();
    faktura(77, false);
    ui.clearShown();
    ASSERT_TRUE(h().findKey({fa}));
    grid->DbGrid1->syncToTable();
    // A number that exists changes nothing.
    ui.answer(Button::Yes, "přečíslovat");
    ui.answerInput("abc");
    ui.answerInput("77");
    grid->MenuPrecislovaniClick();
    EXPECT_EQ(boxy(),
              (QStringList{"Dotaz: Potřebuješ opravdu přečíslovat fakturu na jiné číslo ?",
                           "Informace: Neplatný formát, napiš správné číslo, bez "
                           "vyplnění=ukonči funkci",
                           "Informace: Toto číslo dokladu již existuje, opakujte funkci s platným "
                           "číslem"}));
    ASSERT_TRUE(h().findKey({fa}));
    grid->DbGrid1->syncToTable();
    ui.answer(Button::Yes, "přečíslovat");
    // 150 is free: the header, items and surcharges move to it, and the note's Cis_Doklad follows.
    ui.answerInput("150");
    grid->MenuPrecislovaniClick();
    EXPECT_FALSE(h().findKey({fa}));
    EXPECT_TRUE(h().findKey({150}));
    Table pol(*db, "Ext_Ucty\\FaVydane\\Pol_Fav");
    pol.open();
    EXPECT_TRUE(pol.findKey({150, 1}));
    EXPECT_FALSE(pol.findKey({fa, 1}));
    Table prir(*db, "Ext_Ucty\\FaVydane\\Prir_FaV");
    prir.open();
    EXPECT_TRUE(prir.findKey({150, 1}));
    EXPECT_FALSE(prir.findKey({fa, 1}));
    Table& hdl = kurzor(dl.hlavicka);
    hdl.refresh();
    ASSERT_TRUE(hdl.findKey({c}));
    EXPECT_EQ(hdl.field("Cis_Doklad").asInteger(), 150);
    // The series goes on after the number taken.
    Table& rady = kurzor("Ciselnik\\Cis_uctu");
    rady.refresh();
    ASSERT_TRUE(rady.locate("Typ_Uctu", {"FV"}));
    // The "FV" series now continues at 150 + 1.
    EXPECT_EQ(rady.field("PrvCis").asInteger(), 151);
    // Reversed and closed again, the note rewrites the renumbered invoice.
    ASSERT_TRUE(stornuj(*dl.sklad, c).ok());
    sklad::UzavreniDokladu u(*dm, dl, nastaveni);
    ui.answer(Button::Yes, "Chceš opravdu provést uzavření účtu");
    ASSERT_TRUE(u.uzavri(c));
    EXPECT_EQ(u.posledni().cisloNavazneho, 150);
    EXPECT_EQ(kontrola(), QStringList());
}

// The template is an empty file, which is enough for the print to load. The print has 11
// parameters like any note-based invoice, and two details: the items, then one recapitulation row
// per VAT rate.
TEST_F(FaVGridTest, TheInvoicePrintCarriesItsVatRecapitulationPerRate) {
    const auto [c, fa] = fakturaZDodacihoListu();
    (void)c;
    const QString sablona =
        resolvedFilePath(db->root(), "Ext_Ucty\\FaVydane\\tisk_fa" + ZnTiskPripona() + ".pts");
    QDir().mkpath(QFileInfo(sablona).absolutePath());
    QFile(sablona).open(QIODevice::WriteOnly);
    doklad::TiskDokladu tisk(*db, doklad::faktura(), fa);
    ASSERT_EQ(tisk.chyba(), "");
    // The items (with their surcharges), then the recapitulation.
    report::TSestava& s = tisk.sestava();
    EXPECT_EQ(s.Parametry.size(), 11);
    ASSERT_EQ(s.details().size(), 2u);
    report::TBridge* r = s.details()[1]->DataSource;
    // One rate (21) gives one row, with a base of 300 and VAT of 63, after which the next step
    // reports the end.
    ASSERT_EQ(r->step(report::sdFirst), 0);
    EXPECT_EQ(r->fieldName(0), "Sazba");
    EXPECT_EQ(r->number(0), 21);
    EXPECT_EQ(r->number(1), 300);
    EXPECT_EQ(r->number(2), 63);
    EXPECT_TRUE(r->step(report::sdNext) & report::srEnd);
}

// Invoices 4, 9 and 20 are paid and 5 is not. Invoice 20's payment day falls after the period's
// tenth day, so only 4 and 9 come back, in number order, with 4 carrying the dealer set with it.
TEST_F(FaVGridTest, PaidInvoicesPerDealerComeThroughTheSqlLayerWithinThePeriod) {
    faktura(4, true, "KOVAR");
    faktura(5, false);
    faktura(9, true);
    faktura(20, true);
    const auto radky = faktura::ZaplaceneDleDealeru(*db, QDate(2024, 3, 1), QDate(2024, 3, 10));
    ASSERT_EQ(radky.size(), 2u);
    EXPECT_EQ(radky[0].cisUctu, 4);
    EXPECT_EQ(radky[1].cisUctu, 9);
    EXPECT_EQ(radky[0].dealer, "KOVAR");
}

} // namespace
} // namespace brix::test
