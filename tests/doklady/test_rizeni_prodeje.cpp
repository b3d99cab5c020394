// The entry controller on the priced families: a delivery note and a cash sale entered item by
// item with the pricing engine's prices and VAT buckets, the header check silent afterwards,
// then closed through the closing holder (the invoice numbered, the cash balance written); a
// customer order reserves nothing; a warehouse of another price type re-prices the items.
#include "sklad_fixture.h"

#include "ceny_datacis.h"
#include "rizeni_dokladu.h"
#include "uzavreni.h"

namespace brix::test {
namespace {

using doklad::PoleVstupu;
using doklad::RizeniDokladu;

class RizeniProdejeTest : public SkladTest {
protected:
    void SetUp() override {
        SkladTest::SetUp();
        // Wholesale 100 and retail 121 (VAT 21) per piece for product 1, 50 and 60.5 for 2.
        db->exec("UPDATE ciselnik_vyrobky SET pc_zakl = 100, mo_cena = 121, cenaza = 1 WHERE "
                 "cis_vyr = 1");
        db->exec("UPDATE ciselnik_vyrobky SET pc_zakl = 50, mo_cena = 60.5, cenaza = 1 WHERE "
                 "cis_vyr = 2");
        for (Table* t : dm->tabulky())
            if (t->active()) t->refresh();
        ceny = std::make_unique<CenyDataCis>(*dm);
        vyber = std::make_unique<VyberVyrobkuBezVolby>(*dm);
    }
    void TearDown() override {
        r.reset();
        vyber.reset();
        ceny.reset();
        SkladTest::TearDown();
    }
    RizeniDokladu& rizeni(const doklad::Rodina& rodina) {
        r = std::make_unique<RizeniDokladu>(*dm, rodina, *ceny, *vyber, program, nastaveni);
        for (Table* t : {&r->hlavicka(), &r->polozky(), dm->TableVyr, dm->TableCisUctu})
            if (!t->active()) t->open();
        r->setVychoziDruh(r->prvniDruh());
        return *r;
    }
    // A new document with the price type in warehouse 1, saved and in edit (a family without a
    // number series gets number 1).
    int novy(const QString& druhCeny) {
        r->ZalozHlavicku(QStringLiteral("SPRAVCE"));
        Table& h = r->hlavicka();
        if (h.field("CIS_UCTU").isNull()) h.field("CIS_UCTU").setInteger(1);
        h.field("Druh_Ceny").setString(druhCeny);
        if (const int i = h.fieldIndex(r->vlastnosti().poleSkladuHlavicky); i >= 0)
            h.field(i).setString("1");
        h.field("Cis_Firmy").setInteger(1);
        if (h.fieldIndex("Dealer") >= 0) h.field("Dealer").setString("SPRAVCE");
        EXPECT_TRUE(r->NovaHlavicka());
        return int(h.field("CIS_UCTU").asInteger());
    }
    // A new item of the product with the quantity, left and saved as the form does.
    void polozka(qint64 vyr, const QString& mnozstvi) {
        ASSERT_EQ(r->KeyPressPorCis(r->dalsiPorCis()), RizeniDokladu::PorCisVysledek::Nova);
        ASSERT_TRUE(r->NactiVyrobek(QString::number(vyr), true));
        r->vstupDoMnozstvi();
        PoleVstupu p = r->poleZPolozky();
        p.nastav("Mnozstvi", mnozstvi);
        r->opustenoPole("Mnozstvi", p);
        ASSERT_TRUE(r->ClickUlozPol(r->poleZPolozky()));
    }
    Decimal hlavicka(const char* pole) { return r->hlavicka().field(pole).asDecimal(); }

    NastaveniProgramu program;
    std::unique_ptr<CenyDataCis> ceny;
    std::unique_ptr<VyberVyrobkuBezVolby> vyber;
    std::unique_ptr<RizeniDokladu> r;
};

TEST_F(RizeniProdejeTest, ADeliveryNoteIsPricedIntoItsVatBucketsAndClosedIntoItsInvoice) {
    rizeni(doklad::dodaciList());
    const int c = novy("VO");
    polozka(1, "3");
    polozka(2, "2");
    EXPECT_EQ(hlavicka("Zaklad"), Decimal(400));
    EXPECT_EQ(hlavicka("Zaklad2"), Decimal(400));
    EXPECT_EQ(hlavicka("DPH2"), Decimal(84));
    EXPECT_EQ(hlavicka("Cena_Celk"), Decimal(484));
    // The item reserves as it is saved; the order, a price document, would not.
    EXPECT_EQ(zasoba(1, "1").rezervace, Decimal(3));
    // Changing an item moves its share only; the full check then finds nothing.
    ASSERT_TRUE(r->polozky().findKey({c, 2}));
    ASSERT_TRUE(r->OpravPolozku());
    r->vstupDoMnozstvi();
    PoleVstupu p = r->poleZPolozky();
    p.nastav("Mnozstvi", "4");
    r->opustenoPole("Mnozstvi", p);
    ASSERT_TRUE(r->ClickUlozPol(r->poleZPolozky()));
    EXPECT_EQ(hlavicka("Zaklad"), Decimal(500));
    ASSERT_TRUE(r->UlozDoklad());
    ui.clearShown();
    EXPECT_TRUE(r->KontrolaHlavicky());
    EXPECT_TRUE(ui.shownMessages().isEmpty());

    sklad::UzavreniDokladu u(*dm, doklad::dodaciList(), nastaveni);
    ui.answer(Button::Yes, "Chceš opravdu provést uzavření účtu");
    ui.answer(Button::Yes, "Chceš účet opravdu uzavřít ?");
    ASSERT_TRUE(u.uzavri(c));
    const int fa = u.posledni().cisloNavazneho;
    EXPECT_EQ(fa, 1);
    Table f(*db, QStringLiteral("Ext_Ucty\\FaVydane\\Hla_FaV"));
    f.open();
    ASSERT_TRUE(f.findKey({fa}));
    EXPECT_EQ(f.field("ZAKLAD").asDecimal(), Decimal(500));
    EXPECT_EQ(f.field("DruhFa").asString(), "FV");
    // No stock: the items leave at their purchase prices.
    EXPECT_EQ(denik('D', c), (QStringList{"1 V 1 3 30", "2 V 1 4 80"}));
    EXPECT_EQ(kontrola(), QStringList());
}

TEST_F(RizeniProdejeTest, ACashSaleOfRetailPricesSumsAmountsWithVatAndKeepsTheBalance) {
    rizeni(doklad::pokladna());
    const int c = novy("MO");
    polozka(1, "2");
    // The retail price includes VAT: the header takes VAT and base out of the amount.
    EXPECT_EQ(r->polozky().field("PC_NettoC").asDecimal(), Decimal(242));
    EXPECT_EQ(hlavicka("Cena_Celk"), Decimal(242));
    EXPECT_EQ(hlavicka("Zaklad") + hlavicka("DPH"), Decimal(242));
    ASSERT_TRUE(r->UlozDoklad());

    sklad::UzavreniDokladu u(*dm, doklad::pokladna(), nastaveni);
    ui.answer(Button::Yes, "Chceš opravdu provést uzavření účtu");
    ui.answer(Button::Yes, "Chceš účet opravdu uzavřít ?");
    ASSERT_TRUE(u.uzavri(c));
    Table s(*db, QStringLiteral("Pokladna\\Obchod\\Stav_Pokl"));
    s.open();
    s.last();
    EXPECT_EQ(s.field("KS").asDecimal(), Decimal(242));
    EXPECT_EQ(s.field("Cis_Uctu").asInteger(), u.posledni().cisloNavazneho);
    EXPECT_EQ(kontrola(), QStringList());

    // A closed cash document is not closed again.
    ui.answer(Button::Yes, "Chceš opravdu provést uzavření účtu");
    EXPECT_FALSE(u.uzavri(c));
    EXPECT_EQ(ui.shownMessages().last().text, "Tento účet byl již uzavřen, akce nebude dokončena");
}

TEST_F(RizeniProdejeTest, ACustomerOrderIsPricedWithoutRebateAndReservesNothing) {
    rizeni(doklad::objednavkaPrijata());
    novy("VO");
    polozka(1, "5");
    EXPECT_EQ(r->polozky().field("PC_NettoC").asDecimal(), Decimal(500));
    EXPECT_EQ(r->polozky().field("Rabat").asDecimal(), Decimal());
    EXPECT_EQ(hlavicka("Zaklad"), Decimal(500));
    ASSERT_TRUE(r->UlozDoklad());
    Stav nic;
    EXPECT_EQ(zasoba(1, "1"), nic);
    EXPECT_EQ(vyrobek(1).rezervace, Decimal());
    EXPECT_EQ(kontrola(), QStringList());
}

TEST_F(RizeniProdejeTest, AWarehouseOfAnotherPriceTypeRepricesTheItemsWhenAsked) {
    rizeni(doklad::prijemka());
    r->ZalozHlavicku(QStringLiteral("SPRAVCE"));
    r->hlavicka().field("Druh_Ceny").setString("NC");
    r->hlavicka().field("Cis_Sklad").setString("1");
    ASSERT_TRUE(r->NovaHlavicka());
    polozka(1, "2");
    EXPECT_EQ(r->polozky().field("Cena_ZobrC").asDecimal(), Decimal(20));
    db->exec("UPDATE ciselnik_sklady SET druh_ceny = 'VO', nazev = 'Velkoobchod', cis_obor = 1 "
             "WHERE cis_sklad = '2'");
    // The price type changed: Yes prices every item anew; then the branch: No keeps them.
    ui.answer(Button::Yes, "Přenášený sklad má jiný obor");
    ui.answer(Button::No, "Přenášený sklad má jiný obor");
    ASSERT_TRUE(r->PrenosSkladu("2"));
    EXPECT_EQ(r->hlavicka().field("Nazev").asString(), "Velkoobchod");
    EXPECT_EQ(r->hlavicka().field("Druh_Ceny").asString(), "VO");
    ASSERT_TRUE(r->polozky().findKey({r->hlavicka().field("CIS_UCTU").asInteger(), 1}));
    EXPECT_EQ(r->polozky().field("Cena_ZobrC").asDecimal(), Decimal(200));
    EXPECT_EQ(hlavicka("Cena_ZobrCelk"), Decimal(200));
    EXPECT_FALSE(r->PrenosSkladu("9"));
}

} // namespace
} // namespace brix::test
