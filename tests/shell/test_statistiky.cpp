// The period statistics: the sales by payment method in Czech upper case with the end day whole
// and advance invoices left out, and the ledger's buckets adding up to its signed sum (SklKS) for
// random ledgers and periods.

#include "statistiky.h"

#include "database.h"
#include "table.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace brix;

namespace {

// Each test gets its own temporary directory and a freshly opened database in it.
class StatistikyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        db = Database::open(dir.path());
        db->relaxDurability();
    }
    // Writes one invoice header and two items with the same number. Item 1 has kind "S" and net
    // 100, and item 2 has an empty kind and net 10, so each counted invoice adds 100 to goods and
    // 10 to services.
    void faktura(int cislo, const QDateTime& kdy, const char* zpusob, double celkem,
                 const char* druhFa = "") {
        Table h(*db, QStringLiteral("Ext_Ucty\\FaVydane\\Hla_FaV"));
        h.open();
        h.insert();
        h.field(QStringLiteral("CIS_UCTU")).setInteger(cislo);
        h.field(QStringLiteral("DAT_VYSTAV")).setValue(kdy);
        h.field(QStringLiteral("ZPUS_PL")).setString(QString::fromUtf8(zpusob));
        h.field(QStringLiteral("CENA_CELK")).setFloat(celkem);
        // The base is the total without 21 % VAT, so 1210 gives 1000.
        h.field(QStringLiteral("ZAKLAD")).setFloat(celkem / 1.21);
        h.field(QStringLiteral("DruhFa")).setString(QString::fromUtf8(druhFa));
        h.post();
        Table p(*db, QStringLiteral("Ext_Ucty\\FaVydane\\Pol_Fav"));
        p.open();
        for (int i = 1; i <= 2; ++i) {
            p.insert();
            p.field(QStringLiteral("CIS_UCTU")).setInteger(cislo);
            p.field(QStringLiteral("PORCIS")).setInteger(i);
            p.field(QStringLiteral("DRUH_POL")).setString(i == 1 ? QStringLiteral("S") : QString());
            p.field(QStringLiteral("PC_NETTOC")).setFloat(i == 1 ? 100 : 10);
            p.post();
        }
    }

    QTemporaryDir dir;
    std::unique_ptr<Database> db;
};

TEST_F(StatistikyTest, SalesByPaymentMethodWithTheEndDayWhole) {
    const QDate od(2025, 3, 1), do_(2025, 3, 31);
    faktura(1, QDateTime(QDate(2025, 3, 1), QTime(8, 0)), "Převodem", 1210);
    // Issued at 15:30 on the last day and still counted, so the whole end day is inside the
    // period.
    faktura(2, QDateTime(QDate(2025, 3, 31), QTime(15, 30)), "hotově", 121);
    faktura(3, QDateTime(QDate(2025, 3, 15), QTime(0, 0)), "složenkou", 12100.5);
    // An invoice of kind "FZ" is expected to be left out even though its date is inside the
    // period.
    faktura(4, QDateTime(QDate(2025, 3, 15), QTime(0, 0)), "převod", 999, "FZ"); // advance
    faktura(5, QDateTime(QDate(2025, 4, 1), QTime(0, 0)), "převod", 999);        // after
    // Only invoices 1 to 3 count: 1210 + 121 + 12100.5 = 13431.5. Invoice 5 falls after the
    // period.
    const Statistiky s = SpoctiStatistiky(*db, od, do_);
    EXPECT_EQ(s.hodnota("FavCenaCelk"), Decimal::fromDouble(13431.5));
    // "Převodem" counts as transfer and "hotově" as cash. "složenkou" falls into the other
    // methods.
    EXPECT_EQ(s.hodnota("FavPrevod"), Decimal(1210));
    EXPECT_EQ(s.hodnota("FaVHotove"), Decimal(121));
    EXPECT_EQ(s.hodnota("FaVPlOst"), Decimal::fromDouble(12100.5));
    // Three counted invoices at 100 each give 300 for goods, and 3 × 10 give 30 for services.
    EXPECT_EQ(s.hodnota("FavZbozi"), Decimal(300));
    EXPECT_EQ(s.hodnota("FavSluzby"), Decimal(30));

    const QStringList p = s.parametry();
    // The dates are formatted dd.MM.yyyy, and amounts use a space for thousands and a comma for
    // decimals.
    ASSERT_EQ(p.size(), 27);
    EXPECT_EQ(p[0], QStringLiteral("01.03.2025"));
    EXPECT_EQ(p[1], QStringLiteral("31.03.2025"));
    EXPECT_EQ(p[3], QStringLiteral("13 431,50")); // FavCenaCelk
    EXPECT_EQ(p[6], QStringLiteral("12 100,50")); // FaVPlOst
    EXPECT_TRUE(s.json().contains(QStringLiteral("\"FavPrevod\": 1210.00")))
        << s.json().toStdString();
}

TEST_F(StatistikyTest, TheLedgerBucketsAddUpToItsSignedSum) {
    // The fixed seed makes the random ledger and periods the same on every run.
    QRandomGenerator rng(12);
    struct Zaznam {
        QDate datum;
        QString pv, druh;
        double cena, pcena;
    };
    QVector<Zaznam> denik;
    Table t(*db, QStringLiteral("Sklady\\SklPol"));
    t.open();
    const char* druhy[] = {"D", "K", "Z", "P", "V", "X"};
    const char* smery[] = {"P", "V", "O", ""};
    for (int i = 0; i < 300; ++i) {
        // About one record in 20 has no date. Prices are whole hundredths from 0 to 999.99.
        Zaznam z{rng.bounded(20) == 0 ? QDate() : QDate(2025, 1, 1).addDays(rng.bounded(365)),
                 QString::fromLatin1(smery[rng.bounded(4)]),
                 QString::fromLatin1(druhy[rng.bounded(6)]), rng.bounded(100000) / 100.0,
                 rng.bounded(100000) / 100.0};
        denik << z;
        t.insert();
        t.field(QStringLiteral("Cis_Uctu")).setInteger(i);
        t.field(QStringLiteral("Druh_Uctu")).setString(z.druh);
        t.field(QStringLiteral("P_V")).setString(z.pv);
        t.field(QStringLiteral("Dat_Plneni")).setValue(z.datum);
        t.field(QStringLiteral("SklCena")).setFloat(z.cena);
        t.field(QStringLiteral("PCena")).setFloat(z.pcena);
        t.post();
    }
    for (int kolo = 0; kolo < 20; ++kolo) {
        const QDate od = QDate(2025, 1, 1).addDays(rng.bounded(365));
        // A period is 0 to 119 days long and may run past the end of the year.
        const QDate do_ = od.addDays(rng.bounded(120));
        const Statistiky s = SpoctiStatistiky(*db, od, do_);
        Decimal ks, ps, dl, dlPc;
        for (const Zaznam& z : denik) {
            const Decimal c = Decimal::fromDouble(z.cena);
            const bool ven = z.pv == QLatin1String("V");
            // Closing balance: undated records always count, and direction "V" subtracts while
            // "P", "O" and "" add.
            if (!z.datum.isValid() || z.datum <= do_) ks += ven ? -c : c;
            // Opening balance: undated records plus those dated before the period start.
            if (!z.datum.isValid() || z.datum < od) ps += ven ? -c : c;
            // Only issues of kind "D" dated inside the period count, summed at both the stock
            // price and the selling price.
            if (z.datum.isValid() && z.datum >= od && z.datum <= do_ && ven &&
                z.druh == QLatin1String("D")) {
                dl += c;
                dlPc += Decimal::fromDouble(z.pcena);
            }
        }
        // Streaming the round number shows which random period failed.
        EXPECT_EQ(s.hodnota("SklKS"), ks) << kolo;
        EXPECT_EQ(s.hodnota("SklPS"), ps) << kolo;
        EXPECT_EQ(s.hodnota("SklDL"), dl) << kolo;
        EXPECT_EQ(s.hodnota("SklDL_PC"), dlPc) << kolo;
    }
}

} // namespace
