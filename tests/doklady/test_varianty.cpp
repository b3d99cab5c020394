// The variant quantities of delivery-note and cash-sale items: the rows of the dialog, saving
// the lines with the variant stock, the item's total, a failure at any write, and the item
// deletion giving its lines back.
#include "sklad_fixture.h"

#include "query.h"
#include "varianty.h"

#include <QRandomGenerator>

#include <map>

namespace brix::test {
namespace {

// The table names of the variant lines for delivery notes and cash sales, read from UTF-16
// constants.
const QString DL = QString::fromUtf16(varianty::kRadkyDL);
const QString PO = QString::fromUtf16(varianty::kRadkyPokladny);

class VariantyTest : public SkladTest {
protected:
    void SetUp() override {
        SkladTest::SetUp();
        // Installs the handling that gives variant lines back when an item is deleted.
        // DeletedItemGivesItsLinesBack depends on it.
        InstalujVraceniVariant(*dm);
    }
    // Variant (v1, v2) of product `vyr` with its stock.
    void varianta(qint64 vyr, const QString& v1, const QString& v2, const char* sklad) {
        // Adds one variant row of a product, with its stock set from a decimal text.
        Table t(*db, QString::fromUtf16(varianty::kVarianty));
        t.open();
        t.insert();
        t.field("Cis_Vyr").setInteger(vyr);
        t.field("Varianta1").setString(v1);
        t.field("Varianta2").setString(v2);
        t.field("SklZas_ks").setDecimal(Dec(sklad));
        t.post();
    }
    Decimal sklad(qint64 vyr, const QString& v1, const QString& v2) {
        Table t(*db, QString::fromUtf16(varianty::kVarianty));
        t.open();
        // A missing variant returns -999999, so any comparison with a real stock fails instead of
        // matching zero.
        if (!t.findKey({vyr, v1, v2})) return Decimal(-999999);
        return t.field("SklZas_ks").asDecimal();
    }
    // The item's lines as "v1/v2=amount", in key order.
    QStringList radky(const QString& tabulka, const QString& cisUctu, int porCis) {
        Table t(*db, tabulka);
        t.open();
        // The same key at both ends limits the table to one item's lines. The document number is
        // compared as a string.
        t.setRange({cisUctu, porCis}, {cisUctu, porCis});
        QStringList out;
        for (t.first(); !t.eof(); t.next())
            out << t.field("Varianta1").asString() + "/" + t.field("Varianta2").asString() + "=" +
                       t.field("Mnozstvi").asDecimal().toString(2);
        return out;
    }
    // Pairs each dialog row's variant key with the text at the same index. Rows beyond the given
    // texts get an empty text.
    std::vector<ZadaniVarianty> zadani(const std::vector<RadekVarianty>& r,
                                       const QStringList& texty) {
        std::vector<ZadaniVarianty> z;
        for (size_t i = 0; i < r.size(); ++i)
            z.push_back({r[i].varianta1, r[i].varianta2, i < size_t(texty.size()) ? texty[i] : ""});
        return z;
    }
};

TEST_F(VariantyTest, ProductHasVariantsOnlyWithTheSettingOn) {
    varianta(1, "S", "", "5");
    // The third argument is the setting. Without it, a product with variants is still reported as
    // having none.
    EXPECT_TRUE(MaVarianty(*db, 1, true));
    EXPECT_FALSE(MaVarianty(*db, 1, false));
    EXPECT_FALSE(MaVarianty(*db, 2, true));
}

TEST_F(VariantyTest, SaveTakesTheTypedAmountsAndReopeningShowsThem) {
    varianta(1, "L", "", "10");
    varianta(1, "M", "", "10");
    varianta(1, "S", "", "10");
    varianta(2, "M", "", "10");
    const PolozkaVariant p{"42", 1, 1};
    // Only product 1's variants come back, ordered by Varianta1 as L, M, S. Product 2's M is left
    // out, and a row without a line has an empty amount.
    auto r = NactiRadkyVariant(*db, DL, p);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].varianta1, "L");
    EXPECT_EQ(r[2].varianta1, "S");
    EXPECT_EQ(r[0].sklad, Decimal(10));
    EXPECT_TRUE(r[0].mnozstvi.isEmpty());

    // The texts "2", "" and "5" give lines for L and S only, for a total of 7. Stock drops from 10
    // to 8 for L and to 5 for S, while M keeps 10.
    VysledekVariant v = UlozVariantyPolozky(*db, DL, p, zadani(r, {"2", "", "5"}));
    ASSERT_TRUE(v.ok) << v.chyba.toStdString();
    EXPECT_EQ(v.celkem, Decimal(7));
    EXPECT_EQ(radky(DL, "42", 1), (QStringList{"L/=2,00", "S/=5,00"}));
    EXPECT_EQ(sklad(1, "L", ""), Decimal(8));
    EXPECT_EQ(sklad(1, "M", ""), Decimal(10));
    EXPECT_EQ(sklad(1, "S", ""), Decimal(5));

    // Reopened: the saved amounts; saved again, the stock ends as if only the new ones were
    // taken.
    r = NactiRadkyVariant(*db, DL, p);
    // Saved amounts come back as text with two decimals and a decimal comma.
    EXPECT_EQ(r[0].mnozstvi, "2,00");
    EXPECT_TRUE(r[1].mnozstvi.isEmpty());
    EXPECT_EQ(r[2].mnozstvi, "5,00");
    // The new texts "", "3" and "5,00" give L's 2 back, so L returns to 10. M takes 3 and drops to
    // 7. S keeps 5 because its amount is unchanged. The total is 3 + 5 = 8.
    v = UlozVariantyPolozky(*db, DL, p, zadani(r, {"", "3", "5,00"}));
    ASSERT_TRUE(v.ok);
    EXPECT_EQ(v.celkem, Decimal(8));
    EXPECT_EQ(sklad(1, "L", ""), Decimal(10));
    EXPECT_EQ(sklad(1, "M", ""), Decimal(7));
    EXPECT_EQ(sklad(1, "S", ""), Decimal(5));
    EXPECT_EQ(sklad(2, "M", ""), Decimal(10));
}

TEST_F(VariantyTest, TotalIsWhatTheLinesTake) {
    varianta(1, "S", "modrá", "10");
    varianta(1, "S", "černá", "10");
    varianta(1, "XL", "modrá", "10");
    const PolozkaVariant p{"7", 2, 1};
    const auto r = NactiRadkyVariant(*db, PO, p);
    ASSERT_EQ(r.size(), 3u);
    // A decimal amount counts in the total as in its line; a text that is no number in neither.
    const VysledekVariant v = UlozVariantyPolozky(*db, PO, p, zadani(r, {"1,5", "x", "0.25"}));
    ASSERT_TRUE(v.ok);
    EXPECT_EQ(v.celkem, Dec("1.75"));
    EXPECT_EQ(radky(PO, "7", 2).size(), 2);
    // The amounts read back parse to the same values, so their sum equals the saved total.
    Decimal soucet;
    for (const RadekVarianty& rv : NactiRadkyVariant(*db, PO, p))
        soucet += MnozstviVarianty(rv.mnozstvi);
    EXPECT_EQ(soucet, v.celkem);
}

TEST_F(VariantyTest, ReturnedLineOfAMissingVariantCreatesIt) {
    varianta(1, "S", "", "10");
    const PolozkaVariant p{"1234567", 3, 1};
    auto r = NactiRadkyVariant(*db, DL, p);
    // S takes 4 of its 10. The document number 1234567 comes back whole in the line key.
    ASSERT_TRUE(UlozVariantyPolozky(*db, DL, p, zadani(r, {"4"})).ok);
    // A document number of seven digits is kept whole.
    EXPECT_EQ(radky(DL, "1234567", 3), QStringList{"S/=4,00"});
    // All variants are deleted behind the lines, and the table name is quoted because it contains
    // a backslash.
    Query(*db, "DELETE FROM \"Ciselnik\\Vyr_Var\"").execute();
    // Saving no input gives back the line of 4. The variant is missing, so it is created with
    // stock 0 + 4 = 4, and the line is removed.
    ASSERT_TRUE(UlozVariantyPolozky(*db, DL, p, {}).ok);
    EXPECT_EQ(sklad(1, "S", ""), Decimal(4));
    EXPECT_TRUE(radky(DL, "1234567", 3).isEmpty());
}

// Random saves over several items of two documents: every variant's stock is its start less
// the sum of its lines, every item's total the sum of its lines.
TEST_F(VariantyTest, RandomSavesKeepStockAndTotals) {
    // The fixed seed makes every run draw the same sequence of saves.
    QRandomGenerator rnd(20261210);
    std::map<QString, Decimal> start;
    // Creates 60 variants V00 to V59 of product 1, each with stock 100. Every third one has an
    // empty second part and the others have B1 or B2. Each is keyed in start as "v1/v2".
    for (int i = 0; i < 60; ++i) {
        const QString v1 = QStringLiteral("V%1").arg(i, 2, 10, QLatin1Char('0'));
        const QString v2 = i % 3 == 0 ? QString() : QStringLiteral("B%1").arg(i % 3);
        varianta(1, v1, v2, "100");
        start[v1 + "/" + v2] = Decimal(100);
    }
    // The texts include empty ones twice, zero, a negative amount, padding and a non-number. The
    // expected total is computed with MnozstviVarianty, so the test accepts however those texts
    // are read.
    const QStringList texty = {"", "", "1", "2", "0", "1,5", "0.25", "abc", " 3 ", "-1", "10"};
    std::map<std::pair<QString, int>, Decimal> celkem;
    for (int kolo = 0; kolo < 40; ++kolo) {
        // The two documents "100" and "1000001" alternate between rounds. The item number is drawn
        // from 1 to 4, because bounded excludes its upper limit.
        const PolozkaVariant p{kolo % 2 ? "100" : "1000001", int(rnd.bounded(1, 5)), 1};
        const auto r = NactiRadkyVariant(*db, DL, p);
        ASSERT_EQ(r.size(), 60u);
        QStringList t;
        for (int i = 0; i < 60; ++i)
            t << texty[rnd.bounded(int(texty.size()))];
        const VysledekVariant v = UlozVariantyPolozky(*db, DL, p, zadani(r, t));
        ASSERT_TRUE(v.ok);
        Decimal ocekavano;
        for (const QString& s : t)
            ocekavano += MnozstviVarianty(s);
        EXPECT_EQ(v.celkem, ocekavano);
        // Each save replaces the item's lines, so only the item's last total is kept for
        // comparison.
        celkem[{p.cisUctu, p.porCis}] = v.celkem;
    }
    std::map<QString, Decimal> vzato;
    std::map<std::pair<QString, int>, Decimal> polozky;
    Table t(*db, DL);
    t.open();
    // Sums every line in the table, once per variant and once per item, for the two checks below.
    for (t.first(); !t.eof(); t.next()) {
        const Decimal m = t.field("Mnozstvi").asDecimal();
        vzato[t.field("Varianta1").asString() + "/" + t.field("Varianta2").asString()] += m;
        polozky[{t.field("Cis_Uctu").asString(), int(t.field("PorCis").asInteger())}] += m;
    }
    for (const auto& [k, s] : start) {
        const QStringList v = k.split('/');
        // A key with an empty second part, such as "V00/", splits into "V00" and an empty string,
        // which matches the stored variant.
        EXPECT_EQ(sklad(1, v[0], v[1]), s - vzato[k]) << k.toStdString();
    }
    for (const auto& [k, c] : celkem)
        EXPECT_EQ(polozky[k], c) << k.first.toStdString();
}

// Every k-th write fails in turn: lines and stock stay as they were, the storage message comes
// back, until the save goes through.
TEST_F(VariantyTest, FailureAtAnyWriteLeavesEverything) {
    for (const char* v : {"S", "M", "L"})
        varianta(1, v, "", "10");
    const PolozkaVariant p{"55", 1, 1};
    // The first save takes 1, 2 and 3 of L, M and S. The later save that is made to fail replaces
    // these lines.
    ASSERT_TRUE(
        UlozVariantyPolozky(*db, DL, p, zadani(NactiRadkyVariant(*db, DL, p), {"1", "2", "3"})).ok);
    // The chyba table holds n, a count of writes, and k, the write that must fail.
    db->exec("CREATE TEMP TABLE chyba(n INTEGER, k INTEGER)");
    db->exec("INSERT INTO chyba VALUES (0, 0)");
    // Every INSERT, UPDATE and DELETE on the variants and on the delivery-note lines first
    // increments n, then aborts if n equals k. With k = 0 nothing ever fails, because n is already
    // 1 at the first comparison.
    for (const QString& t : {QString::fromUtf16(varianty::kVarianty), DL})
        for (const char* akce : {"INSERT", "UPDATE", "DELETE"})
            db->exec(QStringLiteral("CREATE TEMP TRIGGER chyba_%1_%2 BEFORE %2 ON main.%1 BEGIN "
                                    "UPDATE chyba SET n = n + 1; SELECT RAISE(ABORT, 'vynucená "
                                    "chyba') WHERE (SELECT n = k FROM chyba); END")
                         .arg(db->catalogue().find(t)->sqlName, QString::fromLatin1(akce)));
    // The lines and the three stocks before any failed attempt. Every failed save must leave
    // exactly these.
    const auto pred = [&] {
        QStringList s = radky(DL, "55", 1);
        for (const char* v : {"S", "M", "L"})
            s << sklad(1, v, "").toString(2);
        return s;
    }();
    // Round k makes the k-th write of the save fail. The first round that succeeds ends the loop,
    // so the save made fewer than k writes. The bound stops the loop from running forever.
    int k = 1;
    for (;; ++k) {
        ASSERT_LT(k, 100);
        // The counter is reset before each attempt, so that k counts the writes of this save
        // alone.
        db->exec(QStringLiteral("UPDATE chyba SET n = 0, k = %1").arg(k));
        const VysledekVariant v =
            UlozVariantyPolozky(*db, DL, p, zadani(NactiRadkyVariant(*db, DL, p), {"", "4", "1"}));
        if (v.ok) break;
        EXPECT_TRUE(v.chyba.contains("vynucená chyba")) << v.chyba.toStdString();
        QStringList po = radky(DL, "55", 1);
        for (const char* var : {"S", "M", "L"})
            po << sklad(1, var, "").toString(2);
        ASSERT_EQ(po, pred) << "zápis " << k;
    }
    // Success only after k = 7 means the save made at least six writes, each one failed and
    // checked above.
    EXPECT_GT(k, 6);
    // The surviving save gives L's 1 back, M goes to 10 − 4 = 6 and S to 10 − 1 = 9.
    EXPECT_EQ(radky(DL, "55", 1), (QStringList{"M/=4,00", "S/=1,00"}));
    EXPECT_EQ(sklad(1, "L", ""), Decimal(10));
    EXPECT_EQ(sklad(1, "S", ""), Decimal(9));
}

// Deleting a delivery-note or cash-sale item gives its variant lines back.
TEST_F(VariantyTest, DeletedItemGivesItsLinesBack) {
    varianta(1, "S", "", "10");
    // The same steps run once on delivery-note items and once on cash-sale items. Each pass builds
    // header 9 and item 1 of product 1 through the data module's tables, and a cash-sale header
    // also needs Prij_Vydej.
    for (Table* polozky : {dm->TablePolDL, dm->TablePolPoklO}) {
        const bool dl = polozky == dm->TablePolDL;
        const QString radkyTab = dl ? DL : PO;
        Table& hlavicka = *(dl ? dm->TableHlaDL : dm->TableHlaPoklO);
        hlavicka.open();
        hlavicka.insert();
        hlavicka.field("CIS_UCTU").setInteger(9);
        hlavicka.field("STAV").setString("P");
        if (!dl) hlavicka.field("Prij_Vydej").setString("V");
        hlavicka.post();
        polozky->open();
        polozky->insert();
        polozky->field("CIS_UCTU").setInteger(9);
        polozky->field("PorCis").setInteger(1);
        polozky->field("Cis_Vyr").setInteger(1);
        polozky->post();
        const PolozkaVariant p{"9", 1, 1};
        ASSERT_TRUE(UlozVariantyPolozky(*db, radkyTab, p,
                                        zadani(NactiRadkyVariant(*db, radkyTab, p), {"3"}))
                        .ok);
        // Saving 3 on S takes its stock to 7. Removing the item through its table restores 10 and
        // leaves no lines.
        EXPECT_EQ(sklad(1, "S", ""), Decimal(7));
        ASSERT_TRUE(polozky->findKey({9, 1}));
        polozky->remove();
        EXPECT_EQ(sklad(1, "S", ""), Decimal(10));
        EXPECT_TRUE(radky(radkyTab, "9", 1).isEmpty());
        // Both tables are closed so that the next pass starts from a fresh open.
        polozky->close();
        hlavicka.close();
    }
}

} // namespace
} // namespace brix::test
