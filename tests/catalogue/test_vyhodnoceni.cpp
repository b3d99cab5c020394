// The evaluations' work tables: golden tables over a fixed ledger (their figures computed by
// hand in the comments of vyhodnoceni_fixture.h and below), a random ledger against a literal
// walk through each product's records, the text export, the statistics, and what a run leaves
// behind when it fails or is cancelled.
#include "beh.h"
#include "golden.h"
#include "koren.h"
#include "sestava.h"
#include "util/text_utils.h"
#include "vyhodnoceni_fixture.h"

#include <QBuffer>
#include <QRandomGenerator>

#include <map>

using namespace brix;
using namespace brix::test;
using namespace brix::vyhodnoceni;

namespace {

// Opens a work table by its address, optionally under an index that sets the row order, and
// returns it as CSV text for a golden comparison.
QByteArray csv(Database& db, PracovniTabulka& prac, const QString& index = QString()) {
    Table t(db, prac.adresa());
    t.open();
    if (!index.isEmpty()) t.setIndexName(index);
    return csvTabulky(t).toUtf8();
}

// ---- golden work tables
// ----------------------------------------------------------------------------

// February 2024 over the fixture. By hand:
// - margins: product 1 sold for 800 + 450,50 what cost 500 + 300 (its "V" record of March is
//   after the period, its receipt before it); the supplier invoices in EUR and tariff 3208 has
//   5 % reduced by 40 %: duty 5 % of 800 = 40, times 60 % = 24; gross 450,50 = 56,3125 %,
//   reduced 426,50 = 53,3125 %. Product 2 has only an issue ("V", not "D"/"K") in the period:
//   listed with zeros, 999,99 reduced. Product 3 cost 100 and sold for 0 (duty 10 % = 10).
//   Product 4 has no stock and no record, product 5 only a record before the period: neither.
// - turnover: product 1 opens with the receipt 20 / 2000, takes out 5 + 3 / 800; product 3's
//   "O" record comes in (4 / 200) and "V" goes out (2 / 100); product 5 opens with 7 / 70.
// - minimum stock: 29 days; product 1 issued 8 in February: 8 / 29 = 0,2759 -> 0,28 a day,
//   7 days 1,96, times 1,5 = 2,94.
TEST_F(VyhodnoceniTest, WorkTablesOfTheFixedLedgerAreTheGoldenOnes) {
    // One case: the golden file's name, the evaluation kind, an optional change to the February
    // parameters, and the index the table is read in (empty means its own order).
    struct Pripad {
        const char* jmeno;
        Druh druh;
        std::function<void(Parametry&)> uprav;
        QString index;
    };
    const std::vector<Pripad> pripady = {
        {"zasoby", Druh::Zasoby, {}, {}},
        {"zasoby_vs", Druh::Zasoby, [](Parametry& p) { p.souctyVS = true; }, "VynSkup"},
        {"obratka", Druh::Obratka, {}, {}},
        {"pohyb", Druh::Pohyb, {}, "CisVyr"},
        {"abc", Druh::ABC, {}, "Mnozstvi"},
        {"min_zasoba", Druh::MinZasoba, {}, {}},
        {"ceny",
         Druh::Ceny,
         [](Parametry& p) {
             // 1 EUR = 25 Kč.
             p.prevod = [](const QString& mena, Decimal c, const QDate&) {
                 // Any currency other than EUR converts to zero.
                 return mena == "EUR" ? c * Decimal(25) : Decimal();
             };
         },
         {}},
        {"po_skladech", Druh::PoSkladechAVyrobcich, {}, {}},
        {"soucty_vs", Druh::SouctyVS, {}, {}},
        {"soucty_ko", Druh::SouctyKO, {}, {}},
        {"cenik_zakaznika", Druh::CenikZakaznika, [](Parametry& p) { p.obor = 2; }, {}},
        {"cenik_zakaznika_objcis",
         Druh::CenikZakaznika,
         [](Parametry& p) {
             p.obor = 20;
             p.klic = "OBJCIS";
         },
         {}},
    };
    // Stock of product 1 (6 + 4 pieces, 600 + 400) and product 3 (5 pieces, 250) over two
    // warehouses, shared by every case.
    vloz("Sklady\\SklZas", {{"Cis_Vyr", 1},
                            {"ObjCis", "B-100"},
                            {"Cis_Sklad", "1"},
                            {"SklZas_ks", 6},
                            {"SklZas_kc", 600}});
    vloz("Sklady\\SklZas", {{"Cis_Vyr", 1},
                            {"ObjCis", "B-100"},
                            {"Cis_Sklad", "2"},
                            {"SklZas_ks", 4},
                            {"SklZas_kc", 400}});
    vloz("Sklady\\SklZas", {{"Cis_Vyr", 3},
                            {"ObjCis", "R-300"},
                            {"Cis_Sklad", "1"},
                            {"SklZas_ks", 5},
                            {"SklZas_kc", 250}});
    // Each case starts from fresh February parameters, so a change made for one case does not
    // reach the next.
    for (const Pripad& c : pripady) {
        SCOPED_TRACE(c.jmeno);
        Parametry p = unor();
        if (c.uprav) c.uprav(p);
        // The work table's owner lives until the end of the iteration, and its table goes with it.
        auto prac = naplnPracovniTabulku(*db, c.druh, {}, p);
        ASSERT_TRUE(prac);
        expectGolden(QStringLiteral("vyhodnoceni/%1.csv").arg(c.jmeno), csv(*db, *prac, c.index));
    }
    EXPECT_EQ(pracovnichTabulek(), 0) << "each table went with its evaluation";
}

// The turnover's work table lives in "Ciselnik", the others in "Prac_Db", each under a name of
// seven digits its table does not have yet.
TEST_F(VyhodnoceniTest, WorkTablesAreNamedBySevenDigitsInTheirDirectory) {
    auto obratka = naplnPracovniTabulku(*db, Druh::Obratka, {}, unor());
    auto abc = naplnPracovniTabulku(*db, Druh::ABC, {}, unor());
    ASSERT_TRUE(obratka && abc);
    EXPECT_EQ(obratka->def().directory, "Ciselnik");
    EXPECT_EQ(abc->def().directory, "Prac_Db");
    for (auto* t : {obratka.get(), abc.get()}) {
        EXPECT_EQ(t->nazev().size(), 7);
        // The number is at least 1000000, so its seven digits have no leading zero.
        EXPECT_TRUE(t->nazev().toInt() >= 1000000);
        // The key column is named by the product key setting.
        EXPECT_EQ(t->def().fields[0].name, "CIS_VYR");
    }
    // Both owners are alive, so two tables exist; resetting each one removes its table.
    EXPECT_EQ(pracovnichTabulek(), 2);
    obratka.reset();
    abc.reset();
    EXPECT_EQ(pracovnichTabulek(), 0);
    // A table of such a name left behind by a copy that ended badly is not taken again.
    db->exec("CREATE TABLE prac_db_1000000 (x INTEGER)");
    // The leftover table's name is the lower-case directory, an underscore and the number. The new
    // work table must choose another number.
    PracovniTabulka t(*db, "Prac_Db", {{"A", FieldKind::LongInt}});
    EXPECT_NE(t.nazev(), "1000000");
}

// ---- the product view
// ----------------------------------------------------------------------------------

TEST_F(VyhodnoceniTest, TheViewIsTheRegistersFilterOrItsMarkedRecords) {
    Parametry p = unor();
    p.souctyVS = false;
    auto klice = [&](const PohledVyrobku& v) {
        // The minimum stock evaluation lists every product of the view, so its keys show the view
        // itself.
        auto prac = naplnPracovniTabulku(*db, Druh::MinZasoba, v, p);
        Table t(*db, prac->adresa());
        t.open();
        QStringList k;
        for (t.first(); !t.eof() && t.hasRecord(); t.next())
            k << t.field("Cis_Vyr").asString();
        return k.join(',');
    };
    EXPECT_EQ(klice({}), "1,2,3,4,5");
    PohledVyrobku filtr;
    filtr.filtr = "PC_Vynskup = 20 or Nazev = 'barva b*'";
    // With caseInsensitive set, the pattern 'barva b*' matches regardless of case.
    filtr.volby.caseInsensitive = true;
    EXPECT_EQ(klice(filtr), "1,3,4");
    PohledVyrobku oznacene;
    oznacene.oznacene = QStringList{"5", "2"};
    oznacene.filtr = "Cis_vyr = 1"; // the marks win
    EXPECT_EQ(klice(oznacene), "2,5");
    // A text of the user is a value, never SQL.
    PohledVyrobku zly;
    // The doubled quote is part of the compared name. No product has that name, so the view is
    // empty.
    zly.filtr = "Nazev = 'x'' or 1=1 --'";
    EXPECT_EQ(klice(zly), "");
    // The cursor's own view.
    Table v(*db, "Ciselnik\\Vyrobky");
    // A filter that is set on the cursor counts in the view only while filtering is switched on.
    v.open();
    v.setFilter("Kod_Ozn1 = 'BAR'");
    v.setFiltered(true);
    EXPECT_EQ(klice(pohledTabulky(v)), "1,2");
    v.setFiltered(false);
    EXPECT_EQ(klice(pohledTabulky(v)), "1,2,3,4,5");
}

TEST_F(VyhodnoceniTest, TotalStockKeepsTheFilterOfTheRegisterInParentheses) {
    // With an empty register filter, only the stock condition remains: non-zero pieces or non-zero
    // value.
    EXPECT_EQ(filtrCelkovychZasob(""),
              "((SklZas_Ks <> null and  SklZas_Ks<>0) or (SklZas_Kc<>0 and SklZas_Kc<>null))");
    Table v(*db, "Ciselnik\\Vyrobky");
    v.open();
    // "or" in the register's filter: products 2 and 4 have no stock and stay out.
    v.setFilter(filtrCelkovychZasob("PC_Vynskup = 10 or PC_Vynskup = 20"));
    v.setFiltered(true);
    QStringList k;
    for (v.first(); !v.eof() && v.hasRecord(); v.next())
        k << v.field("Cis_vyr").asString();
    EXPECT_EQ(k.join(','), "1,3");
}

TEST_F(VyhodnoceniTest, TheWarehousePrefixIsTextThatMatchesItself) {
    // One stock row for each of the warehouses "1", "2", "%" and "_", each on its own product,
    // plus one for "1'".
    for (auto [sklad, vyrobek] : {std::pair{"1", 4}, {"2", 5}, {"%", 2}, {"_", 3}})
        vloz("Sklady\\SklZas", {{"Cis_Vyr", vyrobek}, {"Cis_Sklad", sklad}, {"SklZas_ks", 1}});
    vloz("Sklady\\SklZas", {{"Cis_Vyr", 1}, {"Cis_Sklad", "1'"}, {"SklZas_ks", 1}});
    auto sklady = [&](const QString& prefix) {
        Parametry p;
        p.sklad = prefix;
        auto prac = naplnPracovniTabulku(*db, Druh::PoSkladechAVyrobcich, {}, p);
        Table t(*db, prac->adresa());
        t.open();
        QStringList k;
        for (t.first(); !t.eof() && t.hasRecord(); t.next())
            k << t.field("Cis_Sklad").asString();
        k.sort();
        return k.join(',');
    };
    // The empty prefix takes all five. "%" and "_" match only themselves, not as wildcards, and
    // "1" also takes "1'" as a prefix.
    EXPECT_EQ(sklady(""), "%,1,1',2,_");
    EXPECT_EQ(sklady("%"), "%");
    EXPECT_EQ(sklady("_"), "_");
    EXPECT_EQ(sklady("1"), "1,1'");
    EXPECT_EQ(sklady("1'"), "1'");
}

// ---- a random ledger against the literal walk
// ---------------------------------------------------------

using Raw = __int128;
// n / d rounded half to even to four places (both in ten-thousandths).
Decimal r4(Raw n, Raw d) {
    // A negative divisor is moved to the numerator. The next line turns C++'s truncating division
    // into floor division, so r lies in 0 to d - 1. Example: n = -5, d = 2 gives q = -2 and r =
    // -1, corrected to q = -3 and r = 1. The remainder is exactly half and q is odd, so q becomes
    // -2; -2,5 is rounded to even.
    if (d < 0) n = -n, d = -d;
    Raw q = n / d, r = n % d;
    if (r < 0) r += d, --q;
    // The quotient goes up above half, and at exactly half only when it is odd. So 5 / 2 gives 2
    // and 7 / 2 gives 4.
    if (2 * r > d || (2 * r == d && q % 2)) ++q;
    return Decimal::fromRaw(std::int64_t(q));
}

// One ledger record as the walk reads it back: date, kind, direction, quantity, cost price and
// sale price.
struct Zaznam {
    QDate datum; // invalid: no date
    QString druh, pv;
    Decimal mn, skl, pc;
};

// Opens the database and data module itself, with default settings, instead of calling the base
// SetUp. Each round below deletes and writes all products and ledger records.
class NahodnyLedger : public VyhodnoceniTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        db = Database::open(dir.path());
        nastaveniProgramu() = NastaveniProgramu();
        dm = std::make_unique<TDataCis>(*db);
    }
};

TEST_F(NahodnyLedger, EveryLedgerEvaluationEqualsTheWalkThroughEachProductsRecords) {
    // A fixed seed makes every run build the same six ledgers.
    QRandomGenerator rnd(20240229);
    vloz("Ciselnik\\Firmy", {{"Cis_firmy", 1}, {"Zkr_nazev", "A"}, {"Cis_obor", 1}});
    // Supplier 2 invoices in EUR, which is what makes its products owe duty in the walk. Supplier
    // 1 has no currency.
    vloz("Ciselnik\\Firmy",
         {{"Cis_firmy", 2}, {"Zkr_nazev", "B"}, {"Cis_obor", 1}, {"Kod_Meny", "EUR"}});
    // Tariff A1 is 7,5 % duty with the EUR reduction of 33,33 %. B2 is 12,25 % without a
    // reduction.
    vloz("Ciselnik\\Clo",
         {{"Cis_celsaz", "A1"}, {"Clo", 7.5}, {"Sleva_Eur", true}, {"Sazba_EUR", 33.33}});
    vloz("Ciselnik\\Clo", {{"Cis_celsaz", "B2"}, {"Clo", 12.25}});
    // Returns a random amount below maxKc, with 2 or 4 places, in raw ten-thousandths. With 2
    // places the raw value is a multiple of 100. Example: castka(5000, 2) draws below 500000 and
    // multiplies by 100, giving 0 to 4999,99.
    auto castka = [&](int maxKc, int mista) {
        const qint64 krok = mista == 2 ? 100 : 1;
        return Decimal::fromRaw(qint64(rnd.bounded(maxKc * 10000 / int(krok))) * krok);
    };
    // A day within three years from 1.1.2023.
    auto den = [&] { return QDate(2023, 1, 1).addDays(rnd.bounded(3 * 365)); };
    const char* druhy[] = {"D", "K", "P", "V", "Z"};
    // Lower case "v" must also count as an issue, and "O" as a receipt.
    const char* smery[] = {"P", "V", "O", "v"};

    for (int kolo = 0; kolo < 6; ++kolo) {
        SCOPED_TRACE(kolo);
        db->exec("DELETE FROM ciselnik_vyrobky");
        db->exec("DELETE FROM sklady_sklpol");
        std::map<qint64, std::vector<Zaznam>> ledger;
        struct Vyr {
            QString nazev;
            Decimal sklKc, sklKs, minZas;
            int firma;
            QString celSaz;
            bool slevaEUR;
        };
        std::map<qint64, Vyr> vyrobky;
        // Makes 5 to 29 products. The key 1 + 3i plus 0 to 2 keeps keys unique and increasing.
        const int pocet = 5 + int(rnd.bounded(25));
        for (int i = 0; i < pocet; ++i) {
            const qint64 c = 1 + i * 3 + rnd.bounded(3);
            // Two products in three have no stock value, and a third have no tariff. "b2" is
            // written in lower case, so the tariff must be compared upper-cased.
            Vyr v{QStringLiteral("Výrobek %1").arg(c),
                  rnd.bounded(3) ? Decimal() : castka(5000, 2),
                  castka(100, 4),
                  castka(20, 4),
                  1 + int(rnd.bounded(2)),
                  rnd.bounded(3) == 0 ? QString()
                  : rnd.bounded(2)    ? "A1"
                                      : "b2",
                  rnd.bounded(2) == 1};
            vyrobky[c] = v;
            vyrobek(int(c), qPrintable(QStringLiteral("O%1").arg(c)), qPrintable(v.nazev),
                    {{"SklZas_Kc", v.sklKc.toDouble()},
                     {"SklZas_Ks", v.sklKs.toDouble()},
                     {"MinZas", v.minZas.toDouble()},
                     {"Cis_Firmy", v.firma},
                     {"Cis_CelSaz", v.celSaz},
                     {"Sleva_EUR", v.slevaEUR}});
            const int zaznamu = int(rnd.bounded(12));
            for (int j = 0; j < zaznamu; ++j) {
                // About one record in fifteen has no date.
                Zaznam z{rnd.bounded(15) ? den() : QDate(),
                         druhy[rnd.bounded(5)],
                         smery[rnd.bounded(4)],
                         castka(50, 4),
                         castka(900, 2),
                         castka(1500, 2)};
                ledger[c].push_back(z);
                vloz("Sklady\\SklPol",
                     {{"Cis_Uctu", j + 1},
                      {"PorCis", 1},
                      {"Druh_Uctu", z.druh},
                      {"Dat_Plneni", z.datum.isValid() ? QVariant(z.datum) : QVariant()},
                      {"P_V", z.pv},
                      {"Cis_Vyr", c},
                      {"Cis_Sklad", "1"},
                      {"Mnozstvi", z.mn.toDouble()},
                      {"SklCena", z.skl.toDouble()},
                      {"PCena", z.pc.toDouble()}});
            }
        }
        Parametry p;
        p.od = den();
        // The period ends 0 to 399 days after its start.
        p.do_ = p.od.addDays(rnd.bounded(400));
        p.souctyVS = false;
        p.dniMeziObjednavkami = 1 + int(rnd.bounded(20));
        p.koeficient = castka(3, 4);

        // The walk: a cursor on the ledger in product and date order, the records of one
        // product read one by one, the rules applied as written.
        Table sklPol(*db, "Sklady\\SklPol");
        sklPol.open();
        sklPol.setIndexName("CisVyr");
        // Returns one product's records through a range on the CisVyr index, so in the cursor's
        // date order, as the evaluations read them.
        auto zaznamy = [&](qint64 c) {
            std::vector<Zaznam> z;
            sklPol.setRange({c}, {c});
            for (sklPol.first(); !sklPol.eof() && sklPol.hasRecord(); sklPol.next())
                z.push_back(
                    {sklPol.field("Dat_Plneni").asDate(), sklPol.field("Druh_Uctu").asString(),
                     sklPol.field("P_V").asString(), sklPol.field("Mnozstvi").asDecimal(),
                     sklPol.field("SklCena").asDecimal(), sklPol.field("PCena").asDecimal()});
            return z;
        };
        // The period is inclusive at both ends, and an undated record is never in it.
        auto vObdobi = [&](const Zaznam& z) {
            return z.datum.isValid() && z.datum >= p.od && z.datum <= p.do_;
        };
        auto ven = [](const Zaznam& z) { return z.pv.toUpper() == "V"; };
        // Runs an evaluation and reads its work table into a map from the key column to the other
        // columns as text.
        auto prac = [&](Druh d) {
            std::map<QString, QStringList> r;
            auto t = naplnPracovniTabulku(*db, d, {}, p);
            Table w(*db, t->adresa());
            w.open();
            for (w.first(); !w.eof() && w.hasRecord(); w.next()) {
                QStringList h;
                for (int i = 1; i < w.fieldCount(); ++i)
                    h << w.field(i).asString();
                r[w.field(0).asString()] = h;
            }
            return r;
        };
        // Zero is always written as "0"; any other value uses the short decimal text.
        auto t = [](Decimal d) { return d.isZero() ? QString("0") : d.toShortString(); };

        // Margins.
        std::map<QString, QStringList> marze;
        for (const auto& [c, v] : vyrobky) {
            Decimal nc, pc;
            bool vObd = false;
            for (const Zaznam& z : zaznamy(c)) {
                if (!vObdobi(z)) continue;
                vObd = true;
                // Only "D" and "K" records count into the cost and sale sums. Any other record in
                // the period just makes the product listed.
                if (z.druh == "D" || z.druh == "K") {
                    nc += z.skl;
                    pc += z.pc;
                }
            }
            // A product with no stock value and no record in the period is left out.
            if (v.sklKc.isZero() && !vObd) continue;
            Decimal clo;
            const QString tarif = v.celSaz.toUpper();
            // Duty applies only to supplier 2 with a tariff: rate × cost / 100, in
            // ten-thousandths. The EUR reduction then multiplies it by (100 - 33,33) / 100 for A1,
            // and by 100 / 100 for B2.
            if (v.firma == 2 && !tarif.isEmpty()) {
                const Decimal sazba =
                    tarif == "A1" ? Decimal::fromRaw(75000) : Decimal::fromRaw(122500);
                clo = r4(Raw(sazba.raw()) * nc.raw(), Raw(100) * 10000);
                if (v.slevaEUR)
                    clo = r4(
                        Raw((Decimal(100) - (tarif == "A1" ? Decimal::fromRaw(333300) : Decimal()))
                                .raw()) *
                            clo.raw(),
                        Raw(100) * 10000);
            }
            const Decimal hr = pc - nc, red = hr - clo;
            // The percentages are hr × 10^6 / nc in raw units, which is the percent in
            // ten-thousandths; 450,50 over 800 gives 56,3125. A zero cost gives "0" for gross and
            // "999,99" for reduced.
            marze[QString::number(c)] = {
                v.nazev,
                t(v.sklKc),
                t(nc),
                t(pc),
                t(hr),
                nc.isZero() ? "0" : t(r4(Raw(hr.raw()) * 1000000, nc.raw())),
                t(clo),
                t(red),
                nc.isZero() ? "999,99" : t(r4(Raw(red.raw()) * 1000000, nc.raw())),
                ""};
        }
        EXPECT_EQ(prac(Druh::Zasoby), marze);

        // Turnover: products with any record up to 31.12.2100; the walk ends after the period.
        std::map<QString, QStringList> obratka;
        for (const auto& [c, v] : vyrobky) {
            const auto zz = zaznamy(c);
            if (zz.empty()) continue;
            Decimal psKs, psKc, pKs, pKc, vKs, vKc;
            for (const Zaznam& z : zz) {
                // The break relies on the cursor's date order. Undated and earlier records make up
                // the opening state, receipts adding and issues subtracting.
                if (z.datum.isValid() && z.datum > p.do_) break;
                if (!z.datum.isValid() || z.datum < p.od) {
                    psKs += ven(z) ? -z.mn : z.mn;
                    psKc += ven(z) ? -z.skl : z.skl;
                } else if (ven(z)) {
                    vKs += z.mn;
                    vKc += z.skl;
                } else {
                    pKs += z.mn;
                    pKc += z.skl;
                }
            }
            // The last two columns are the closing state: opening plus receipts minus issues, in
            // pieces and in value.
            obratka[QString::number(c)] = {v.nazev,
                                           t(psKs),
                                           t(psKc),
                                           t(pKs),
                                           t(pKc),
                                           t(vKs),
                                           t(vKc),
                                           t(psKs + pKs - vKs),
                                           t(psKc + pKc - vKc)};
        }
        EXPECT_EQ(prac(Druh::Obratka), obratka);

        // ABC: products with a record in the period; their "V" records.
        std::map<QString, QStringList> abc;
        for (const auto& [c, v] : vyrobky) {
            Decimal ks, kc;
            bool je = false;
            for (const Zaznam& z : zaznamy(c)) {
                if (!vObdobi(z)) continue;
                je = true;
                // Issues add their quantity and sale price. The two empty columns and "ks" are
                // fixed.
                if (ven(z)) ks += z.mn, kc += z.pc;
            }
            if (je) abc[QString::number(c)] = {v.nazev, "", "", t(v.sklKs), t(ks), t(kc), "ks"};
        }
        EXPECT_EQ(prac(Druh::ABC), abc);

        // Minimum stock: every product; the daily issue over PocetDni, rounded to 0,01 by the
        // step rule (a quotient of exactly x,xx5 goes down).
        const int dni = PocetDni(p.od, p.do_);
        std::map<QString, QStringList> minZas;
        for (const auto& [c, v] : vyrobky) {
            Decimal vydej;
            for (const Zaznam& z : zaznamy(c))
                if (vObdobi(z) && ven(z)) vydej += z.mn;
            const Decimal q = r4(vydej.raw(), dni);
            // q is in ten-thousandths. For 0,2759: 2759 + 49 = 2808, and 2808 / 100 = 28, which is
            // 0,28. For 0,0050: 99 / 100 = 0.
            const std::int64_t setiny = (q.raw() + 49) / 100; // trunc(|x| / 0,01 + 0,499)
            const Decimal d = Decimal::fromRaw(setiny * 100);
            // Multiplied by the days between orders, then by the coefficient: 0,28 × 7 = 1,96, and
            // × 1,5 = 2,94.
            const Decimal obd = d * Decimal(p.dniMeziObjednavkami);
            minZas[QString::number(c)] = {QStringLiteral("O%1").arg(c),
                                          v.nazev,
                                          "",
                                          "",
                                          t(d),
                                          t(obd),
                                          t(r4(Raw(p.koeficient.raw()) * obd.raw(), 10000)),
                                          t(v.minZas)};
        }
        EXPECT_EQ(prac(Druh::MinZasoba), minZas);

        // Movements: one row per record of the period, receipts or issues by direction.
        auto pohyby = naplnPracovniTabulku(*db, Druh::Pohyb, {}, p);
        Table w(*db, pohyby->adresa());
        w.open();
        // Multisets are used because two records of a product can give the same row.
        std::multiset<QString> ocekavane, skutecne;
        for (const auto& [c, v] : vyrobky)
            for (const Zaznam& z : zaznamy(c))
                if (vObdobi(z))
                    ocekavane.insert(QStringList{QString::number(c), z.datum.toString("dd.MM.yyyy"),
                                                 z.druh, ven(z) ? "" : t(z.mn),
                                                 ven(z) ? "" : t(z.skl), ven(z) ? t(z.mn) : "",
                                                 ven(z) ? t(z.skl) : ""}
                                         .join('|'));
        // Each field's own text is compared, so the "dd.MM.yyyy" date form and the empty cells
        // must match too.
        for (w.first(); !w.eof() && w.hasRecord(); w.next())
            skutecne.insert(
                QStringList{w.field("Cis_Vyr").asString(), w.field("Datum").asString(),
                            w.field("Druh_Uctu").asString(), w.field("Prijem_Ks").asString(),
                            w.field("Prijem_Kc").asString(), w.field("Vydej_Ks").asString(),
                            w.field("Vydej_Kc").asString()}
                    .join('|'));
        EXPECT_EQ(skutecne, ocekavane);
        EXPECT_EQ(w.recordCount(), qint64(ocekavane.size()));
    }
}

// ---- the text export
// ----------------------------------------------------------------------------------------

TEST_F(VyhodnoceniTest, TheTextOfTheMarginEvaluationIsWindows1250WithFixedColumns) {
    // A name longer than 25 characters is cut in the text.
    Table v(*db, "Ciselnik\\Vyrobky");
    v.open();
    ASSERT_TRUE(v.locate("Cis_vyr", {1}));
    v.edit();
    v.field("Nazev").setString("Barva bílá vodou ředitelná, 1 litr");
    v.post();
    Parametry p = unor();
    auto prac = naplnPracovniTabulku(*db, Druh::Zasoby, {}, p);
    Table t(*db, prac->adresa());
    t.open();
    // p.klic names the key column of the text.
    const QString text = textVyhodnoceniZasob(t, p.klic);
    ASSERT_TRUE(zapisVyhodnoceniZasob(db->root(), text));
    QFile f(QDir(db->root()).filePath("Prac_Db/VyhodnZasob.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    expectGolden("VyhodnZasob.txt", bytes);
    const QList<QByteArray> radky = bytes.split('\n');
    // Lines end in CR LF, so after a split on LF each line keeps its CR. Row 1 is 67 asterisks;
    // row 2 is 83 bytes: widths 15, 6, 25, 12, 12 and 12, plus the CR.
    EXPECT_EQ(radky[1], QByteArray(67, '*') + "\r");
    EXPECT_EQ(radky[2].size(), 15 + 6 + 25 + 12 + 12 + 12 + 1);
    EXPECT_TRUE(bytes.contains("\xF8"
                               "edit"))
        << "ř in Windows-1250";
}

// ---- statistics
// -------------------------------------------------------------------------------------------------

TEST_F(VyhodnoceniTest, StatisticsInMarchShowOctoberToMarchFromTheIssuesOnly) {
    // Issues of product 2 at both ends of the October to March window, and just outside it.
    pohyb(2, QDate(2023, 10, 1), "D", "V", 1, 10, 11);
    pohyb(2, QDate(2023, 9, 30), "D", "V", 100, 100, 100); // before the range
    pohyb(2, QDate(2024, 3, 31), "D", "V", 2, 20, 22.5);   // the last day of March
    pohyb(2, QDate(2024, 4, 1), "D", "V", 100, 100, 100);  // after it
    pohyb(2, QDate(2023, 12, 24), "P", "P", 50, 500, 0);   // a receipt
    // Direction "v" in lower case counts as an issue, so December holds its 3.
    pohyb(2, QDate(2023, 12, 24), "K", "v", 3, 30, 33);
    // For 15.3.2024 the window is the six months ending in March, October 2023 first.
    const Statistika s = statistika(*db, 2, QDate(2024, 3, 15));
    const int mesice[6] = {10, 11, 12, 1, 2, 3};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(s.mesice[i], mesice[i]);
    EXPECT_EQ(s.roky[0], 2023);
    EXPECT_EQ(s.roky[5], 2024);
    EXPECT_EQ(s.mnozstvi[0], Decimal(1));
    EXPECT_EQ(s.cena[0], Decimal(11));
    EXPECT_EQ(s.mnozstvi[2], Decimal(3));
    EXPECT_EQ(s.mnozstvi[4], Decimal(1)) << "the issue of 10.02.2024 from the fixture";
    // The sale price of the issue on 31.3., 22,5, lands in March.
    EXPECT_EQ(s.cena[5], Decimal::fromRaw(225000));
    EXPECT_EQ(s.mnozstvi[1], Decimal());
}

// ---- the customer price list
// -------------------------------------------------------------------------------

TEST(CenikZakaznika, TheClassTypedIsClampedToOneToTwenty) {
    // Blank text gives no class. Any other text is clamped to 1 to 20, and text that is no number
    // counts as 1.
    EXPECT_EQ(oborZTextu(""), std::nullopt);
    EXPECT_EQ(oborZTextu("  "), std::nullopt);
    EXPECT_EQ(oborZTextu("abc"), 1);
    EXPECT_EQ(oborZTextu("0"), 1);
    EXPECT_EQ(oborZTextu("-3"), 1);
    EXPECT_EQ(oborZTextu("7"), 7);
    EXPECT_EQ(oborZTextu("25"), 20);
    EXPECT_EQ(souborCenikuZakaznika(7), "ExportDbf\\Cenik7.db");
}

// ---- sales documents
// -----------------------------------------------------------------------------------------

class ProdejTest : public VyhodnoceniTest {
protected:
    // Writes an issued invoice header, with the total equal to base plus VAT, and its items
    // numbered from 1, each a product with quantity and price.
    void faktura(int cislo, const QDateTime& vystaveno, const char* stav, int firma,
                 const char* nazev, double zaklad, double dph,
                 const QList<std::pair<int, std::pair<double, double>>>& polozky) {
        vloz("Ext_Ucty\\FaVydane\\Hla_FaV", {{"CIS_UCTU", cislo},
                                             {"STAV", stav},
                                             {"DAT_VYSTAV", vystaveno},
                                             {"CIS_FIRMY", firma},
                                             {"NAZEV", nazev},
                                             {"MESTO", "Kolín nad Labem, Zálabí"},
                                             {"ZAKLAD", zaklad},
                                             {"DPH", dph},
                                             {"CENA_CELK", zaklad + dph}});
        int por = 0;
        for (const auto& [vyr, mk] : polozky)
            vloz("Ext_Ucty\\FaVydane\\Pol_Fav", {{"CIS_UCTU", cislo},
                                                 {"PORCIS", ++por},
                                                 {"CIS_VYR", vyr},
                                                 {"MNOZSTVI", mk.first},
                                                 {"PC_NETTOC", mk.second}});
    }
    // Writes a cash sale: direction "V", no VAT, the total equal to the base, and items numbered
    // from 1.
    void kasa(int cislo, const QDateTime& vystaveno, const char* stav, int firma, double zaklad,
              const QList<std::pair<int, std::pair<double, double>>>& polozky) {
        vloz("Pokladna\\Obchod\\Hla_PokU", {{"CIS_UCTU", cislo},
                                            {"STAV", stav},
                                            {"Prij_Vydej", "V"},
                                            {"Dat_Vystaveni", vystaveno},
                                            {"Cis_Firmy", firma},
                                            {"Nazev", "Hotovost"},
                                            {"Zaklad", zaklad},
                                            {"DPH", 0},
                                            {"Cena_Celk", zaklad}});
        int por = 0;
        for (const auto& [vyr, mk] : polozky)
            vloz("Pokladna\\Obchod\\Pol_pokU", {{"CIS_UCTU", cislo},
                                                {"PorCis", ++por},
                                                {"Cis_Vyr", vyr},
                                                {"Mnozstvi", mk.first},
                                                {"PC_NettoC", mk.second}});
    }
    // Writes a delivery note whose items carry only a price and a fixed order code.
    void dodaciList(int cislo, const QDateTime& vystaveno, const char* stav, int firma,
                    const QList<std::pair<int, double>>& polozky) {
        vloz("Ext_Ucty\\DodListy\\Hla_DL", {{"CIS_UCTU", cislo},
                                            {"STAV", stav},
                                            {"Dat_Vystav", vystaveno},
                                            {"Cis_Firmy", firma},
                                            {"Nazev", "Stavby Novák"},
                                            {"Mesto", "Nymburk"}});
        int por = 0;
        for (const auto& [vyr, kc] : polozky)
            vloz("Ext_Ucty\\DodListy\\Pol_DL", {{"CIS_UCTU", cislo},
                                                {"PorCis", ++por},
                                                {"Cis_Vyr", vyr},
                                                {"ObjCis", "O"},
                                                {"PC_NettoC", kc}});
    }
    void SetUp() override {
        VyhodnoceniTest::SetUp();
        // Status "2" is given to documents that count. By the comments below, "S" marks a reversed
        // document and "0" one still open; the goldens expect neither of these counted.
        const QTime vecer(18, 30);
        faktura(1, QDateTime(QDate(2024, 2, 1), QTime(8, 0)), "2", 7, "Stavby Novák", 100, 21,
                {{1, {2, 300}}, {3, {1, 99.9}}});
        // Issued in the evening of the last day: in the period.
        faktura(2, QDateTime(QDate(2024, 2, 29), vecer), "2", 7, "Stavby Novák s.r.o.", 50, 10.5,
                {{1, {1, 150}}});
        faktura(3, QDateTime(QDate(2024, 2, 10), vecer), "S", 7, "Storno", 1000, 210,
                {{1, {10, 1500}}}); // reversed
        // Issued at midnight on 1 March, which is after the period, though right at its boundary.
        faktura(4, QDateTime(QDate(2024, 3, 1), QTime(0, 0)), "2", 7, "Po období", 1, 0,
                {{1, {1, 1}}});
        faktura(5, QDateTime(QDate(2024, 2, 3), vecer), "2", 8, "Malíř Dvořák", 10, 2.1,
                {{99, {1, 10}}}); // no such product
        kasa(1, QDateTime(QDate(2024, 2, 2), vecer), "2", 8, 40, {{2, {4, 40}}});
        kasa(2, QDateTime(QDate(2024, 2, 2), vecer), "S", 8, 400, {{2, {40, 400}}});
        kasa(3, QDateTime(QDate(2024, 2, 5), vecer), "0", 8, 4, {{2, {4, 4}}}); // not closed
        dodaciList(1, QDateTime(QDate(2024, 2, 7), vecer), "2", 7, {{1, 300}, {3, 99.9}, {4, 35}});
        dodaciList(2, QDateTime(QDate(2024, 2, 8), vecer), "0", 7, {{1, 1000}}); // open
    }
};

TEST_F(ProdejTest, SalesAndTurnoverCountThePeriodsDocumentsWithoutReversedOrOpenOnes) {
    Parametry p = unor();
    auto prodej = naplnPracovniTabulku(*db, Druh::ProdejVyrobku, {}, p);
    expectGolden("vyhodnoceni/prodej.csv", csv(*db, *prodej));
    // Customer turnover is run three ways: customers only, then all, then by order code. The last
    // run keeps pouzeZakaznici false.
    p.pouzeZakaznici = true;
    auto zak = naplnPracovniTabulku(*db, Druh::ObratZakazniku, {}, p);
    expectGolden("vyhodnoceni/obrat_zakazniku.csv", csv(*db, *zak));
    p.pouzeZakaznici = false;
    auto vs = naplnPracovniTabulku(*db, Druh::ObratZakazniku, {}, p);
    expectGolden("vyhodnoceni/obrat_zakazniku_vs.csv", csv(*db, *vs));
    p.dleObjCis = true;
    auto obj = naplnPracovniTabulku(*db, Druh::ObratZakazniku, {}, p);
    expectGolden("vyhodnoceni/obrat_zakazniku_objcis.csv", csv(*db, *obj));
}

// ---- a run that fails or is cancelled
// ---------------------------------------------------------------------

class BehTest : public VyhodnoceniTest {
protected:
    // Sets up the state the run must keep: templates written, register tables opened, product 3
    // with components 1 and 2, a filter, component 2 current, supplier 2 current and stock linked
    // to products. stavZustal checks each of these afterwards.
    void SetUp() override {
        VyhodnoceniTest::SetUp();
        ZapisVychoziSoubory(db->root()); // the templates
        for (Table* t : {dm->TableVyr, dm->TableVyrKomp, dm->TableFir, dm->TableSklZas})
            t->open();
        vloz("Ciselnik\\Vyr_Komp", {{"Cis_Vyr", 3}, {"KCisVyr", 1}});
        vloz("Ciselnik\\Vyr_Komp", {{"Cis_Vyr", 3}, {"KCisVyr", 2}});
        Table& v = *dm->TableVyr;
        v.setFilter("PC_Vynskup = 20 or Cis_vyr = 1");
        v.setFiltered(true);
        ASSERT_TRUE(v.locate("Cis_vyr", {3}));
        dm->TableVyrKomp->refresh();
        dm->TableVyrKomp->last();
        ASSERT_TRUE(dm->TableFir->locate("Cis_firmy", {2}));
        dm->TableSklZas->setMaster(dm->TableVyr, "Cis_vyr", "Cis_Vyr");
    }
    Kontext kontext() {
        Kontext k{*db, *dm->TableVyr};
        k.komponenty = dm->TableVyrKomp;
        k.firmy = dm->TableFir;
        // Twelve empty company lines.
        k.udajeFirmy = QStringList(12, QString());
        // The templates of the data root.
        k.pripona = "z";
        return k;
    }
    void stavZustal() {
        Table& v = *dm->TableVyr;
        EXPECT_EQ(v.filter(), "PC_Vynskup = 20 or Cis_vyr = 1");
        EXPECT_TRUE(v.filtered());
        EXPECT_EQ(v.field("Cis_vyr").asInteger(), 3);
        EXPECT_EQ(dm->TableVyrKomp->field("KCisVyr").asInteger(), 2);
        EXPECT_EQ(dm->TableFir->field("Cis_firmy").asInteger(), 2);
        EXPECT_EQ(dm->TableSklZas->master(), dm->TableVyr);
        EXPECT_EQ(pracovnichTabulek(), 0);
    }
};

TEST_F(BehTest, AFailedPrintLeavesFilterLinkPositionAndNoWorkTable) {
    Kontext k = kontext();
    int tisku = 0;
    // The output hook replaces the print. It checks that the work table exists while printing and
    // checks the report's parameters: the key column name and the period start. It then moves two
    // cursors and throws.
    k.vystup = [&](report::TSestava& s) -> int {
        ++tisku;
        EXPECT_EQ(pracovnichTabulek(), 1) << "the work table while it prints";
        EXPECT_EQ(s.Parametry.value(0), "CIS_VYR");
        EXPECT_EQ(s.Parametry.value(1), "01.02.2024");
        // The products moved on the way.
        dm->TableVyr->first();
        dm->TableFir->first();
        throw StorageError(StorageErrorKind::Other, "Disk je plný");
    };
    ui.answer(Button::Ok, "Disk je plný", caption::Chyba);
    // The failed run returns -1, and the storage error's text is shown in an error box.
    EXPECT_EQ(SpustVyhodnoceni(k, Druh::Obratka, unor()), -1);
    EXPECT_EQ(tisku, 1);
    stavZustal();

    // "Celkové zásoby" changes the filter for the run; a failure puts it back.
    ui.answer(Button::Yes, "Chcete tisknout okamžitý stav", caption::Dotaz);
    ui.answer(Button::Ok, "Disk je plný", caption::Chyba);
    k.vystup = [&](report::TSestava&) -> int {
        // During the run the register's filter is wrapped in parentheses and joined with the stock
        // condition.
        EXPECT_TRUE(dm->TableVyr->filter().startsWith("(PC_Vynskup = 20 or Cis_vyr = 1) and"));
        throw StorageError(StorageErrorKind::Other, "Disk je plný");
    };
    EXPECT_EQ(SpustVyhodnoceni(k, Druh::CelkoveZasoby, unor()), -1);
    stavZustal();
}

TEST_F(BehTest, CancellingThePreparationPrintsNothingAndLeavesNothing) {
    Kontext k = kontext();
    k.vystup = [](report::TSestava&) -> int {
        ADD_FAILURE() << "nothing is printed";
        return 0;
    };
    // The progress box "Připravuji data" is cancelled. The run returns -1 and the output hook is
    // never called.
    ui.cancelProgress(2, "Připravuji data");
    EXPECT_EQ(SpustVyhodnoceni(k, Druh::Zasoby, unor()), -1);
    stavZustal();
    // Answering No to the stock question prints nothing either.
    ui.answer(Button::No, "Chcete tisknout okamžitý stav");
    ui.answer(Button::Ok, "Použijte funkci Tisk-Obrátka skladových zásob", caption::Informace);
    // Answered No, the run points to the turnover print instead and also returns -1.
    EXPECT_EQ(SpustVyhodnoceni(k, Druh::PoVyrobcichASkladech, unor()), -1);
    stavZustal();
}

} // namespace
