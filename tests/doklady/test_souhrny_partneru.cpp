// The registers' shared summaries: the totals per partner by name and by company number over
// the documents a register shows, and the customs summary of one document per tariff.
#include "sklad_fixture.h"

#include "jcd.h"
#include "souhrny_partneru.h"

namespace brix::test {
namespace {

class SouhrnyPartneruTest : public SkladTest {
protected:
    const doklad::Rodina& dl = doklad::dodaciList();

    // Inserts one delivery-note header straight through the header cursor, so no document logic
    // runs. An empty name leaves Nazev unset. Cena_Celk and Zaklad both get the same amount.
    void hlavicka(int cislo, const QString& nazev, const QString& ico, const char* cena) {
        Table& h = kurzor(dl.hlavicka);
        h.insert();
        h.field("CIS_UCTU").setInteger(cislo);
        h.field("STAV").setString("0");
        if (!nazev.isEmpty()) h.field("Nazev").setString(nazev);
        h.field("ICO").setString(ico);
        h.field("MESTO").setString("Brno");
        h.field("Cena_Celk").setDecimal(Dec(cena));
        h.field("Zaklad").setDecimal(Dec(cena));
        h.post();
    }
    // Formats each summary row as "name/company number/first amount", keeping the order in which
    // SouhrnPartneru yields the rows, so the tests check the ordering as well as the sums.
    QStringList radky(KlicSouhrnu k) {
        QStringList out;
        for (const RadekSouhrnu& r : SouhrnPartneru(kurzor(dl.hlavicka), PopisSouhrnuPartneru(), k))
            out << r.nazev + "/" + r.ico + "/" + r.castky[0].toShortString();
        return out;
    }
};

// By name, the three Barvy headers merge into 100 + 50 + 1 = 151, while Ateliér keeps 7.5, printed
// with a decimal comma as "7,5". By company number, 111 gets 100 + 1 = 101 and 222 stays 50.
// Header 5 has no name and appears in neither list.
TEST_F(SouhrnyPartneruTest, TwoFirmsOfOneNameStayApartByCompanyNumberAndMergeByName) {
    hlavicka(1, "Barvy s.r.o.", "111", "100");
    hlavicka(2, "Barvy s.r.o.", "222", "50");
    hlavicka(3, "Ateliér", "333", "7.5");
    hlavicka(4, "Barvy s.r.o.", "111", "1");
    hlavicka(5, "", "444", "1000"); // no name: counts nowhere
    EXPECT_EQ(radky(KlicSouhrnu::Nazev), (QStringList{"Ateliér/333/7,5", "Barvy s.r.o./111/151"}));
    EXPECT_EQ(radky(KlicSouhrnu::Ico),
              (QStringList{"Barvy s.r.o./111/101", "Barvy s.r.o./222/50", "Ateliér/333/7,5"}));

    // The work table takes both: one name twice by company number.
    const auto souhrn =
        SouhrnPartneru(kurzor(dl.hlavicka), PopisSouhrnuPartneru(), KlicSouhrnu::Ico);
    // Builds the work table from the company-number summary. It must take all three rows,
    // including the two that share one name.
    auto prac = PracovniTabulkaSouhrnu(*db, PopisSouhrnuPartneru(), KlicSouhrnu::Ico, souhrn);
    Table t(*db, prac->adresa());
    t.open();
    EXPECT_EQ(t.recordCount(), 3);
}

TEST_F(SouhrnyPartneruTest, TheCustomsSummaryAddsItemsPerTariffAndNamesProductsWithoutOne) {
    {
        // Adds tariff 32081090 to the customs register. Products 1 and 2 get it and product 3 gets
        // 99999999, which has no register entry. Each of the three weighs 2.
        Table clo(*db, "Ciselnik\\Clo");
        clo.open();
        clo.insert();
        clo.field("Cis_celsaz").setString("32081090");
        clo.field("Nazev").setString("Laky");
        clo.field("DPH").setDecimal(Decimal(21));
        clo.post();
        Table& v = kurzor("Ciselnik\\Vyrobky");
        for (int i : {1, 2, 3}) {
            ASSERT_TRUE(v.findKey({i}));
            v.edit();
            v.field("Cis_CelSaz").setString(i == 3 ? "99999999" : "32081090");
            v.field("Vaha").setDecimal(Decimal(2));
            v.post();
        }
    }
    // The expected customs row follows from items 1 and 2 alone: quantity 3 + 2 = 5, amount 3·10 +
    // 2·5 = 40, weight 5 × 2 = 10. Items 3 and 4 are reported and left out of the sum.
    const int c = doklady->novy(*dl.sklad, false, "2", "VO");
    doklady->uloz(*dl.sklad, c, pol(1, 1, "1", Decimal(3), Decimal(10)));
    doklady->uloz(*dl.sklad, c, pol(2, 2, "1", Decimal(2), Decimal(5)));
    doklady->uloz(*dl.sklad, c, pol(3, 3, "1", Decimal(1), Decimal(5)));
    doklady->uloz(*dl.sklad, c, pol(4, 4, "1", Decimal(1), Decimal(5)));

    PopisJCD p;
    p.polozky = dl.polozky;
    const VysledekJCD v = NaplnJCD(*db, p, c, "Cis_Vyr");
    EXPECT_EQ(v.radku, 1);
    ASSERT_EQ(v.zpravy.size(), 2u);
    EXPECT_EQ(v.zpravy[0].text, "Výrobek 3 nemá správnou celní skupinu");
    EXPECT_EQ(v.zpravy[1].text, "Výrobek 4 nemá správnou celní skupinu");
    Table jcd(*db, kTabulkaJCD);
    jcd.open();
    // The row is looked up by tariff with a null second key part, because this run does not
    // summarise per order code.
    ASSERT_TRUE(jcd.findKey({"32081090", QVariant()}));
    EXPECT_EQ(jcd.field("Cena").asDecimal(), Decimal(40));
    EXPECT_EQ(jcd.field("Mnozstvi").asDecimal(), Decimal(5));
    EXPECT_EQ(jcd.field("Vaha").asDecimal(), Decimal(10));
    EXPECT_EQ(jcd.field("Nazev").asString(), "Laky");

    // A second run replaces the summary, it does not add to it.
    NaplnJCD(*db, p, c, "Cis_Vyr");
    // The second run rewrote the summary behind the open cursor, so it is refreshed before the
    // lookup.
    jcd.refresh();
    ASSERT_TRUE(jcd.findKey({"32081090", QVariant()}));
    EXPECT_EQ(jcd.field("Mnozstvi").asDecimal(), Decimal(5));

    // Per order code, as goods received sum it: a row per product.
    p.poObjCis = true;
    EXPECT_EQ(NaplnJCD(*db, p, c, "ObjCis").radku, 2);
}

} // namespace
} // namespace brix::test
