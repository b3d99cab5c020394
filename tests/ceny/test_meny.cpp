// Currency conversions: both directions on the direct and the euro route, a Koef other than 1,
// rates that cannot be used, the currency's step, and the adapter's rate record on both sides
// of each validity date.
#include "ceny_datacis.h"
#include "ceny_fixture.h"

#include "datacis.h"

using namespace brix;
using brix::test::D;
using brix::test::KurzyVPameti;

namespace {

// Conversion date for most tests; it falls after every 1 January 2024 record, so each rate set up
// below applies.
const QDate kDatum(2024, 7, 10);

class Meny : public ::testing::Test {
protected:
    void SetUp() override {
        // The arguments after the date are, in order, Kurs, Koef, the currency's step and Kurs_EUR
        // (the same order as the adapter helper's columns); USD's step of 0.01 comes from the
        // default.
        kurzy.pridej("USD", QDate(2024, 1, 1), "22.815");
        kurzy.pridej("HUF", QDate(2024, 1, 1), "6.315", "100", "1");
        kurzy.pridej("EUR", QDate(2024, 1, 1), "25.2", "1", "0.01", "1");
        // A currency tied to the euro: no rate of its own.
        kurzy.pridej("SKK", QDate(2024, 1, 1), "0", "1", "0.1", "30.126");
    }
    // In-memory rate records that every conversion call in this fixture reads.
    KurzyVPameti kurzy;
    // Collects warnings; a test expects it empty unless it sets up an unusable rate.
    ZpravyCeny zpravy;
};

TEST_F(Meny, DirectRouteMultipliesByKursOverKoef) {
    // 100 x 22.815 / 1 = 2281.5.
    EXPECT_EQ(PrevodNaTuzemskou(kurzy, "USD", D("100"), kDatum, zpravy), D("2281.5"));
    // 1000 forints at 6.315 per 100 forints.
    EXPECT_EQ(PrevodNaTuzemskou(kurzy, "HUF", D("1000"), kDatum, zpravy), D("63.15"));
    // Not rounded on the direct route.
    EXPECT_EQ(PrevodNaTuzemskou(kurzy, "USD", D("0.3333"), kDatum, zpravy), D("7.6042"));
    // Usable rates add no message.
    EXPECT_TRUE(zpravy.empty());
}

TEST_F(Meny, DirectRouteToForeignDividesThenRoundsToTheCurrencysStep) {
    // 1000 / 22.815 = 43.8308 at four places, then the step 0.01.
    EXPECT_EQ(PrevodNaCiziMenu(kurzy, "USD", D("1000"), kDatum, zpravy), D("43.83"));
    // 63.16 / 6.315 = 10.0016 x 100 = 1000.16, step 1.
    EXPECT_EQ(PrevodNaCiziMenu(kurzy, "HUF", D("63.16"), kDatum, zpravy), D("1000"));
    // 63.5 / 6.315 = 10.0554 x 100 = 1005.54, rounded up to the step 1.
    EXPECT_EQ(PrevodNaCiziMenu(kurzy, "HUF", D("63.5"), kDatum, zpravy), D("1006"));
    EXPECT_TRUE(zpravy.empty());
}

TEST_F(Meny, EuroRouteBothWays) {
    // 1000 / 30.126 = 33.1939 -> 33.19 euro, x 25.2.
    EXPECT_EQ(PrevodNaTuzemskou(kurzy, "SKK", D("1000"), kDatum, zpravy), D("836.388"));
    // 1000 / 25.2 = 39.6825 -> 39.68 euro, x 30.126 = 1195.3997, step 0.1.
    EXPECT_EQ(PrevodNaCiziMenu(kurzy, "SKK", D("1000"), kDatum, zpravy), D("1195.4"));
    // The euro route adds no message either.
    EXPECT_TRUE(zpravy.empty());
}

TEST_F(Meny, NoRecordConvertsToZero) {
    // An unknown currency gives zero and, as the last check shows, no message.
    EXPECT_EQ(PrevodNaTuzemskou(kurzy, "GBP", D("100"), kDatum, zpravy), Decimal());
    EXPECT_EQ(PrevodNaCiziMenu(kurzy, "GBP", D("100"), kDatum, zpravy), Decimal());
    // Before the first record of the currency.
    EXPECT_EQ(PrevodNaTuzemskou(kurzy, "USD", D("100"), QDate(2023, 12, 31), zpravy), Decimal());
    // The euro route without a euro record.
    KurzyVPameti bezEura;
    bezEura.pridej("SKK", QDate(2024, 1, 1), "0", "1", "0.1", "30.126");
    // SKK has a record here, but the euro leg has none, so both directions give zero without a
    // message.
    EXPECT_EQ(PrevodNaTuzemskou(bezEura, "SKK", D("1000"), kDatum, zpravy), Decimal());
    EXPECT_EQ(PrevodNaCiziMenu(bezEura, "SKK", D("1000"), kDatum, zpravy), Decimal());
    EXPECT_TRUE(zpravy.empty());
}

TEST_F(Meny, ZeroRatesConvertToZeroAndSaySoWithCurrencyAndDate) {
    // Koef 0 makes the direct route unusable.
    kurzy.pridej("XKO", QDate(2024, 1, 1), "10", "0");
    // Kurs 0 selects the euro route, and Kurs_EUR 0 makes it unusable.
    kurzy.pridej("XEU", QDate(2024, 1, 1), "0", "1", "0.1", "0");
    EXPECT_EQ(PrevodNaTuzemskou(kurzy, "XKO", D("100"), kDatum, zpravy), Decimal());
    EXPECT_EQ(PrevodNaCiziMenu(kurzy, "XKO", D("100"), kDatum, zpravy), Decimal());
    EXPECT_EQ(PrevodNaTuzemskou(kurzy, "XEU", D("100"), kDatum, zpravy), Decimal());
    EXPECT_EQ(PrevodNaCiziMenu(kurzy, "XEU", D("100"), kDatum, zpravy), Decimal());
    KurzyVPameti nulaEura;
    // Here the euro's own Kurs of 0 stops the euro route for SKK.
    nulaEura.pridej("EUR", QDate(2024, 1, 1), "0");
    nulaEura.pridej("SKK", QDate(2024, 1, 1), "0", "1", "0.1", "30.126");
    EXPECT_EQ(PrevodNaTuzemskou(nulaEura, "SKK", D("100"), kDatum, zpravy), Decimal());
    EXPECT_EQ(PrevodNaCiziMenu(nulaEura, "SKK", D("100"), kDatum, zpravy), Decimal());
    // Each of the six calls adds one message in call order, so indexes 2k and 2k+1 come from the
    // same currency's two directions.
    ASSERT_EQ(zpravy.size(), 6u);
    EXPECT_EQ(textZpravy(zpravy[0]).text,
              "Kurs měny XKO platný k 10.07.2024 nelze použít (Koef je 0), převedená částka je 0");
    EXPECT_EQ(textZpravy(zpravy[0]).titulek, "Upozornění");
    // The reverse direction for XKO reports the same kind as index 0.
    EXPECT_EQ(zpravy[1].druh, DruhZpravyCeny::NulovyKoef);
    EXPECT_EQ(textZpravy(zpravy[2]).text, "Kurs měny XEU platný k 10.07.2024 nelze použít "
                                          "(Kurs_EUR je 0), převedená částka je 0");
    EXPECT_EQ(zpravy[3].druh, DruhZpravyCeny::NulovyKursEUR);
    EXPECT_EQ(textZpravy(zpravy[4]).text, "Kurs měny EUR platný k 10.07.2024 nelze použít "
                                          "(Kurs je 0), převedená částka je 0");
    EXPECT_EQ(zpravy[5].druh, DruhZpravyCeny::NulovyKursEura);
}

TEST_F(Meny, ZaokrouhleniMenyIsTheStepWhenPositive) {
    // Step 0 for XNU and a negative step for XZA, to show that neither is returned.
    kurzy.pridej("XNU", QDate(2024, 1, 1), "1", "1", "0");
    kurzy.pridej("XZA", QDate(2024, 1, 1), "1", "1", "-1");
    EXPECT_EQ(ZaokrouhleniMeny(kurzy, "HUF", kDatum), D("1"));
    EXPECT_EQ(ZaokrouhleniMeny(kurzy, "USD", kDatum), D("0.01"));
    // A step that is zero or negative gives zero, the same as a missing record.
    EXPECT_EQ(ZaokrouhleniMeny(kurzy, "XNU", kDatum), Decimal());
    EXPECT_EQ(ZaokrouhleniMeny(kurzy, "XZA", kDatum), Decimal());
    EXPECT_EQ(ZaokrouhleniMeny(kurzy, "GBP", kDatum), Decimal());
}

// ---- the adapter over a data root ----------------------------------------------------------

class MenyDataCis : public brix::test::DataModuleTest {
protected:
    void kurs(const char* kod, QDate od, double kurs, double koef = 1, double zaokr = 0.01,
              QVariant kursEur = QVariant()) {
        // Appends one row to the rate table; a default-constructed QVariant leaves Kurs_EUR null.
        add(*dm->TableZeme, {{"Platnost_Od", od},
                             {"KOD_Meny", kod},
                             {"Kurs", kurs},
                             {"Koef", koef},
                             {"Zaokr", zaokr},
                             {"Kurs_EUR", kursEur}});
    }
};

TEST_F(MenyDataCis, TheLatestRecordNotAfterTheDateOnBothSidesOfEachValidityDate) {
    // The rows are added out of date order, with the oldest USD row last, so the lookup cannot
    // depend on insertion order.
    kurs("USD", QDate(2024, 3, 1), 23.0);
    kurs("USD", QDate(2024, 6, 1), 22.5);
    kurs("EUR", QDate(2024, 6, 15), 25.0); // another currency between them in date order
    // The lookup takes the USD row with the latest Platnost_Od not after the date: 2024-02-29
    // still uses 21 from this row, giving 2100.
    kurs("USD", QDate(2023, 1, 1), 21.0, 1, 0.01);
    CenyDataCis ceny(*dm);
    const struct {
        QDate datum;
        const char* castka; // 100 USD in the domestic currency
    } pripady[] = {
        {QDate(2022, 12, 31), "0"},   {QDate(2023, 1, 1), "2100"},  {QDate(2024, 2, 29), "2100"},
        {QDate(2024, 3, 1), "2300"},  {QDate(2024, 5, 31), "2300"}, {QDate(2024, 6, 1), "2250"},
        {QDate(2024, 7, 10), "2250"},
    };
    for (const auto& p : pripady)
        EXPECT_EQ(ceny.PrevodNaTuzemskou("USD", D("100"), p.datum), D(p.castka))
            << p.datum.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(ceny.kurs("USD", QDate(2024, 7, 10))->Platnost_Od, QDate(2024, 6, 1));
    // A code with a trailing space still finds the USD row.
    EXPECT_EQ(ceny.kurs("USD ", QDate(2024, 3, 1))->Kurs, D("23"));
    // EUR starts on 15 June, so the day before has no record.
    EXPECT_FALSE(ceny.kurs("EUR", QDate(2024, 6, 14)).has_value());
    EXPECT_FALSE(ceny.kurs("", QDate(2024, 6, 14)).has_value());
    // An invalid date finds no record.
    EXPECT_FALSE(ceny.kurs("USD", QDate()).has_value());
    // None of the lookups shows a message box.
    EXPECT_TRUE(ui.shownMessages().isEmpty());
}

TEST_F(MenyDataCis, ConversionsKeepThePositionOfTheSharedRates) {
    kurs("EUR", QDate(2024, 1, 1), 25.2, 1, 0.01, 1.0);
    kurs("SKK", QDate(2024, 1, 1), 0, 1, 0.1, 30.126);
    kurs("USD", QDate(2024, 1, 1), 22.815);
    Table& meny = *dm->TableZeme;
    // Puts the cursor on the second row, so the test can check that the conversions leave it
    // there.
    meny.first();
    meny.next();
    const QString kde = meny.field("KOD_Meny").asString();
    CenyDataCis ceny(*dm);
    EXPECT_EQ(ceny.PrevodNaCiziMenu("SKK", D("1000"), kDatum), D("1195.4"));
    EXPECT_EQ(ceny.PrevodNaTuzemskou("USD", D("100"), kDatum), D("2281.5"));
    EXPECT_EQ(ceny.ZaokrouhleniMeny("SKK", kDatum), D("0.1"));
    // The current row after the three calls is the one chosen before them.
    EXPECT_EQ(meny.field("KOD_Meny").asString(), kde);
    // No index stays selected on the table after the lookups.
    EXPECT_EQ(meny.indexName(), QString());
}

TEST_F(MenyDataCis, AnUnusableRateIsShownWithItsCaption) {
    // Koef 0 again, this time through the adapter.
    kurs("XKO", QDate(2024, 1, 1), 10, 0);
    CenyDataCis ceny(*dm);
    EXPECT_EQ(ceny.PrevodNaCiziMenu("XKO", D("100"), kDatum), Decimal());
    // The adapter shows the message as a box, with its caption in front of the text.
    EXPECT_EQ(boxes(), QStringList{"Upozornění: Kurs měny XKO platný k 10.07.2024 nelze použít "
                                   "(Koef je 0), převedená částka je 0"});
}

} // namespace
