// The stock ledger and what reads it: the document check of the receipt register over 5,000
// receipts of 10 items each, their ledger records written as their closing writes them, every box
// on (a clean run: nothing to repair), against raw SQLite reading the same rows (every header, its
// items, each item's ledger record and its product); and the ledger browser over 10,000 and
// 1,000,000 ledger records: its first screen, the range by product and by document number, and
// the product register's range of one product.
#include "bulk_insert.h"
#include "database.h"
#include "datacis.h"
#include "datagrid.h"
#include "formul_skl_pol.h"
#include "grid_model.h"
#include "kontrola_dokladu.h"
#include "koren.h"
#include "rodina.h"
#include "scripted.h"
#include "table.h"
#include "util/nastaveni.h"

#include <QDate>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cmath>
#include <map>

using namespace brix;

namespace {

// With 10 items each, 5,000 receipts give 50,000 item rows and 50,000 ledger records.
constexpr int kDokladu = 5000;
constexpr int kPolozekDokladu = 10;
constexpr int kVyrobku = 100;

// One record for the bulk insert: the named values, every other field blank.
class Zaznam {
public:
    // Every field starts as a null QVariant, so fields not set are written blank.
    explicit Zaznam(const TableDef& def) : def_(def), hodnoty_(def.fields.size()) {}
    Zaznam& set(const QString& pole, const QVariant& v) {
        hodnoty_[def_.fieldIndex(pole)] = v;
        return *this;
    }
    const QVector<QVariant>& hodnoty() const { return hodnoty_; }

private:
    // Held by reference: a Zaznam must not outlive the TableDef it was made from.
    const TableDef& def_;
    QVector<QVariant> hodnoty_;
};

// A ledger record of 5 pieces worth 50 in warehouse "1".
QVector<QVariant> zaznamDeniku(const TableDef& dd, const QString& druh, int cisUctu, int porCis,
                               const QDate& den, const QString& smer, int cisVyr) {
    return Zaznam(dd)
        .set(QStringLiteral("Druh_Uctu"), druh)
        .set(QStringLiteral("Cis_Uctu"), cisUctu)
        .set(QStringLiteral("PorCis"), porCis)
        .set(QStringLiteral("Dat_Plneni"), den)
        .set(QStringLiteral("P_V"), smer)
        .set(QStringLiteral("Cis_Vyr"), cisVyr)
        .set(QStringLiteral("Cis_Sklad"), QStringLiteral("1"))
        .set(QStringLiteral("Mnozstvi"), 5)
        .set(QStringLiteral("SklCena"), 50)
        .set(QStringLiteral("PCena"), 50)
        .hodnoty();
}

// The receipt fixture: products, receipt headers, their items and their ledger records in one
// temporary database, built once through data().
struct Data {
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    sklad::NastaveniPohybu pohyby;
    NastaveniProgramu program;
    // The receipt family supplies the header and item table names and the supply-date field name
    // used when filling the headers.
    const sklad::RodinaDokladu& rodina = *doklad::prijemka().sklad;

    Data() {
        db = Database::open(dir.path());
        db->exec(QStringLiteral("PRAGMA synchronous=OFF"));
        NaplnVychoziTabulky(*db);
        // One transaction covers all four tables and is committed only after every inserter has
        // finished.
        Database::Transaction tx(*db);
        const QDateTime den(QDate(2024, 3, 15), {});
        {
            const TableDef& d = db->table(QStringLiteral("Ciselnik\\Vyrobky"));
            BulkInsert b(*db, d);
            // Every product has NC_Netto 10, which equals each item's Zakl_Cena_Zobr, so the raw
            // check's price comparison finds nothing.
            for (int i = 1; i <= kVyrobku; ++i)
                b.insert(Zaznam(d)
                             .set(QStringLiteral("Cis_vyr"), i)
                             .set(QStringLiteral("ObjCis"), QStringLiteral("OBJ%1").arg(i))
                             .set(QStringLiteral("Nazev"), QStringLiteral("Výrobek %1").arg(i))
                             .set(QStringLiteral("Druh_Pol"), QStringLiteral("S"))
                             .set(QStringLiteral("DPH"), 21)
                             .set(QStringLiteral("NC_Netto"), 10)
                             .set(QStringLiteral("Faktor_Bal"), 1)
                             .set(QStringLiteral("DruhMn"), QStringLiteral("ks"))
                             .hodnoty());
            b.finish();
        }
        const TableDef& hd = db->table(rodina.hlavicka);
        const TableDef& pd = db->table(rodina.polozky);
        const TableDef& dd = db->table(QStringLiteral("Sklady\\SklPol"));
        BulkInsert h(*db, hd), p(*db, pd), denik(*db, dd);
        for (int c = 1; c <= kDokladu; ++c) {
            // Header totals of 500 equal the sum of ten items at 50 each, which keeps both total
            // comparisons within tolerance.
            h.insert(Zaznam(hd)
                         .set(QStringLiteral("CIS_UCTU"), c)
                         .set(QStringLiteral("STAV"), QStringLiteral("2"))
                         .set(QStringLiteral("DRUH"), QStringLiteral("PRI"))
                         .set(QStringLiteral("Druh_Ceny"), QStringLiteral("NC"))
                         .set(QStringLiteral("Cis_Sklad"), QStringLiteral("1"))
                         .set(QStringLiteral("Dat_Vystaveni"), den)
                         .set(rodina.polePlneni, den)
                         .set(QStringLiteral("Cena_SklCelk"), 50 * kPolozekDokladu)
                         .set(QStringLiteral("Cena_ZobrCelk"), 50 * kPolozekDokladu)
                         .hodnoty());
            for (int i = 1; i <= kPolozekDokladu; ++i) {
                // Products cycle through 1 to 100. For example, c = 1, i = 1 gives (10 + 1) % 100
                // + 1 = 12, and c = 1, i = 10 gives 21.
                const int vyr = (c * kPolozekDokladu + i) % kVyrobku + 1;
                // The values agree with each other: Cena_Zobr 10 × Mnozstvi 5 / Faktor 1 = 50 =
                // Cena_ZobrC, so the expected-price check stays within its tolerance of 1.
                p.insert(Zaznam(pd)
                             .set(QStringLiteral("CIS_UCTU"), c)
                             .set(QStringLiteral("PorCis"), i)
                             .set(QStringLiteral("Cis_Vyr"), vyr)
                             .set(QStringLiteral("ObjCis"), QStringLiteral("OBJ%1").arg(vyr))
                             .set(QStringLiteral("Cis_Sklad"), QStringLiteral("1"))
                             .set(QStringLiteral("Mnozstvi"), 5)
                             .set(QStringLiteral("Cena_Skl"), 10)
                             .set(QStringLiteral("Cena_SklC"), 50)
                             .set(QStringLiteral("Zakl_Cena_Zobr"), 10)
                             .set(QStringLiteral("Cena_Zobr"), 10)
                             .set(QStringLiteral("Cena_ZobrC"), 50)
                             .set(QStringLiteral("Faktor"), 1)
                             .set(QStringLiteral("DPH"), 21)
                             .set(QStringLiteral("Druh_Pol"), QStringLiteral("S"))
                             .set(QStringLiteral("Stav"), QStringLiteral("V"))
                             .hodnoty());
                // The ledger record carries the item's account, PorCis and product, plus quantity
                // 5 and PCena 50. These are exactly what the raw check compares against the item.
                denik.insert(zaznamDeniku(dd, QStringLiteral("P"), c, i, den.date(),
                                          QStringLiteral("P"), vyr));
            }
        }
        // Every inserter is finished before the commit.
        h.finish();
        p.finish();
        denik.finish();
        tx.commit();
    }
};

// Built on the first call, before the timed loop of whichever benchmark runs first, and kept for
// the rest of the process.
Data& data() {
    static Data d;
    return d;
}

kontrola::VolbyKontroly vsechnyVolby() {
    // Each option exposed through ulozene() is switched on through its pointer. The two flags
    // below are then also set explicitly.
    kontrola::VolbyKontroly v;
    for (auto& [klic, box] : v.ulozene())
        *box = true;
    v.skladovychPolozek = v.polozekFaktury = true;
    return v;
}

void BM_ReceiptCheck5000(benchmark::State& state) {
    Data& d = data();
    TDataCis dm(*d.db);
    Table h(*d.db, d.rodina.hlavicka);
    h.open();
    const kontrola::VolbyKontroly v = vsechnyVolby();
    for (auto _ : state) {
        const kontrola::VysledekBehu b =
            kontrola::SpustKontrolu(dm, h, doklad::prijemka().kontrola, v, d.program, d.pohyby);
        // A wrong result or a header count other than 5,000 marks the run as failed rather than
        // reporting a time.
        if (!b.ok() || b.dokladu != kDokladu) state.SkipWithError("check failed");
        state.counters["findings"] = b.nalezu;
        state.counters["repairs"] = b.oprav;
    }
}

// Raw SQLite: the same rows by prepared statements, the same comparisons in doubles.
void BM_ReceiptCheck5000Raw(benchmark::State& state) {
    Database& db = *data().db;
    sqlite3* s = db.handle();
    const QString hla = db.table(data().rodina.hlavicka).sqlName;
    const QString pol = db.table(data().rodina.polozky).sqlName;
    const QString den = db.table(QStringLiteral("Sklady\\SklPol")).sqlName;
    const QString vyr = db.table(QStringLiteral("Ciselnik\\Vyrobky")).sqlName;
    auto prepare = [s](const QString& sql) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(s, sql.toUtf8().constData(), -1, &st, nullptr);
        return st;
    };
    // Ordered by account number so consecutive headers can be checked for gaps.
    sqlite3_stmt* hlavicky = prepare(
        QStringLiteral("SELECT CIS_UCTU, Druh_Ceny, Dat_Vystaveni, Dat_Plneni, Cena_SklCelk, "
                       "Cena_ZobrCelk FROM \"%1\" ORDER BY CIS_UCTU")
            .arg(hla));
    sqlite3_stmt* polozky = prepare(
        QStringLiteral("SELECT PorCis, Cis_Vyr, Mnozstvi, Cena_Zobr, Cena_ZobrC, Faktor, DPH, "
                       "Zakl_Cena_Zobr, Cena_SklC, Druh_Pol, Stav FROM \"%1\" WHERE CIS_UCTU = ? "
                       "ORDER BY PorCis")
            .arg(pol));
    sqlite3_stmt* zaznamy =
        prepare(QStringLiteral("SELECT P_V, Cis_Vyr, Mnozstvi, PCena FROM \"%1\" WHERE "
                               "Druh_Uctu = 'P' AND Cis_Uctu = ? AND PorCis = ?")
                    .arg(den));
    sqlite3_stmt* vyrobek =
        prepare(QStringLiteral("SELECT NC_Netto, Druh_Pol FROM \"%1\" WHERE Cis_vyr = ?").arg(vyr));
    for (auto _ : state) {
        int nalezu = 0;
        // Zero means no header has been seen yet, so the first one is not compared. Accounts 1, 2,
        // 4 give one finding, at 4.
        qint64 predchozi = 0;
        while (sqlite3_step(hlavicky) == SQLITE_ROW) {
            const qint64 cis = sqlite3_column_int64(hlavicky, 0);
            if (predchozi && cis != predchozi + 1) ++nalezu;
            predchozi = cis;
            double skl = 0, zobr = 0;
            // Items must be numbered 1, 2, 3 and so on; each item sets the next expected number to
            // its own plus one.
            qint64 ocekavane = 1;
            sqlite3_bind_int64(polozky, 1, cis);
            while (sqlite3_step(polozky) == SQLITE_ROW) {
                const qint64 por = sqlite3_column_int64(polozky, 0);
                if (por != ocekavane) ++nalezu;
                ocekavane = por + 1;
                const qint64 cisVyr = sqlite3_column_int64(polozky, 1);
                const double q = sqlite3_column_double(polozky, 2);
                const double cenaC = sqlite3_column_double(polozky, 4);
                // Several ledger records may share a receipt's account and item number; only those
                // for the same product are compared below.
                sqlite3_bind_int64(zaznamy, 1, cis);
                sqlite3_bind_int64(zaznamy, 2, por);
                bool nalezen = false;
                while (sqlite3_step(zaznamy) == SQLITE_ROW) {
                    if (sqlite3_column_int64(zaznamy, 1) != cisVyr) continue;
                    nalezen = true;
                    if (sqlite3_column_double(zaznamy, 2) != q) ++nalezu;
                    if (sqlite3_column_double(zaznamy, 3) != cenaC) ++nalezu;
                }
                sqlite3_reset(zaznamy);
                // An item with no matching ledger record counts as one finding.
                if (!nalezen) ++nalezu;
                sqlite3_bind_int64(vyrobek, 1, cisVyr);
                // A missing product counts as a finding, as does an NC_Netto that differs from the
                // item's Zakl_Cena_Zobr (column 7) by more than 0.02.
                if (sqlite3_step(vyrobek) != SQLITE_ROW ||
                    std::abs(sqlite3_column_double(vyrobek, 0) -
                             sqlite3_column_double(polozky, 7)) > 0.02)
                    ++nalezu;
                sqlite3_reset(vyrobek);
                const double faktor = sqlite3_column_double(polozky, 5);
                // The expected item total is Cena_Zobr × quantity / Faktor, for example 10 × 5 / 1
                // = 50. A zero Faktor gives an expected total of 0.
                const double ocekavana =
                    faktor != 0 ? sqlite3_column_double(polozky, 3) * q / faktor : 0;
                if (std::abs(ocekavana - cenaC) > 1) ++nalezu;
                // These sums are compared with the header totals after the last item, with a
                // tolerance of 0.5.
                skl += sqlite3_column_double(polozky, 8);
                zobr += cenaC;
            }
            sqlite3_reset(polozky);
            if (std::abs(sqlite3_column_double(hlavicky, 4) - skl) > 0.5) ++nalezu;
            if (std::abs(sqlite3_column_double(hlavicky, 5) - zobr) > 0.5) ++nalezu;
        }
        // The reset lets the next iteration read the headers again from the first one.
        sqlite3_reset(hlavicky);
        benchmark::DoNotOptimize(nalezu);
        state.counters["findings"] = nalezu;
    }
    for (sqlite3_stmt* st : {hlavicky, polozky, zaznamy, vyrobek})
        sqlite3_finalize(st);
}

// ---- the ledger browser

// A ledger of `zaznamu` records: receipts, issues and delivery notes in turn, ten items a
// document, 1,000 products, a year of supply dates.
struct Denik {
    QTemporaryDir dir;
    std::unique_ptr<Database> db;

    explicit Denik(int zaznamu) {
        db = Database::open(dir.path());
        db->exec(QStringLiteral("PRAGMA synchronous=OFF"));
        const TableDef& dd = db->table(QStringLiteral("Sklady\\SklPol"));
        const QString druhy[] = {QStringLiteral("P"), QStringLiteral("V"), QStringLiteral("D")};
        const QDate zacatek(2024, 1, 1);
        Database::Transaction tx(*db);
        BulkInsert denik(*db, dd);
        for (int i = 0; i < zaznamu; ++i) {
            // Documents cycle through P, V and D. The account number counts within each kind, so
            // documents 0, 1 and 2 all get account 1, and document 3 gets account 2. Dates repeat
            // every 365 documents, receipts go in direction P and the other kinds in V, and
            // products cycle through 1 to 1,000.
            const int doklad = i / kPolozekDokladu;
            const QString& druh = druhy[doklad % 3];
            denik.insert(zaznamDeniku(
                dd, druh, doklad / 3 + 1, i % kPolozekDokladu + 1, zacatek.addDays(doklad % 365),
                druh == QLatin1String("P") ? QStringLiteral("P") : QStringLiteral("V"),
                i % 1000 + 1));
        }
        denik.finish();
        tx.commit();
    }
};

// Ledgers are cached per size, so each size is built once and reused by every benchmark run with
// the same argument.
Denik& denik(int zaznamu) {
    static std::map<int, std::unique_ptr<Denik>> deniky;
    auto& d = deniky[zaznamu];
    if (!d) d = std::make_unique<Denik>(zaznamu);
    return *d;
}

// The browser over the ledger of `zaznamu` records, its questions answered by the script.
struct Prohlizec {
    // Members are initialized in declaration order, so the script exists before ScopedPlatform
    // takes it, and the ledger table exists before the form is built on it.
    ScriptedPlatform ui;
    ScopedPlatform use{ui};
    Table ledger;
    TFormulSklPol form{ledger};

    explicit Prohlizec(int zaznamu) : ledger(*denik(zaznamu).db, QStringLiteral("Sklady\\SklPol")) {
        // A fixed size gives every grabbed screen the same dimensions across runs.
        form.resize(1000, 600);
    }
    // Opened and shown until the grid's first screen is painted.
    void otevri(benchmark::State& state) {
        form.openRegister();
        form.show();
        prekresli(state);
    }
    void prekresli(benchmark::State& state) {
        // An empty grid means nothing was loaded, so the run is marked as failed instead of timing
        // an empty paint.
        if (form.DbGrid1->gridModel()->rowCount() == 0) state.SkipWithError("no rows");
        // Grabbing renders the widget, which puts painting inside the timed work.
        QImage screen = form.grab().toImage();
        benchmark::DoNotOptimize(screen.bits());
    }
    // Closing and hiding lets the next otevri open the register from scratch.
    void zavri() {
        form.closeRegister();
        form.hide();
    }
};

void BM_LedgerBrowserFirstScreen(benchmark::State& state) {
    Prohlizec p(int(state.range(0)));
    for (auto _ : state) {
        p.otevri(state);
        p.zavri();
    }
}

// A range of the open browser answered through its question, until the grid is painted again.
void rozsah(benchmark::State& state, void (TFormulSklPol::*prikaz)(), const QString& odpoved) {
    // The browser is opened once, outside the loop, so only the range and the repaint are timed.
    Prohlizec p(int(state.range(0)));
    p.otevri(state);
    for (auto _ : state) {
        // The answer is queued before the command runs, so the script has it ready when the
        // command asks its question.
        p.ui.answerInput(odpoved, QStringLiteral("Rozsah"));
        (p.form.*prikaz)();
        p.prekresli(state);
    }
    p.zavri();
}

void BM_LedgerBrowserProductRange(benchmark::State& state) {
    // Product 777 is every thousandth record (i % 1000 = 776): 1,000 records in the
    // 1,000,000-record ledger.
    rozsah(state, &TFormulSklPol::MenuRozsahCisVyrClick, QStringLiteral("777"));
}

void BM_LedgerBrowserDocumentRange(benchmark::State& state) {
    // Account 7777 belongs to documents 23328 to 23330, one of each kind, with ten records each.
    rozsah(state, &TFormulSklPol::MenuRozsahUcetClick, QStringLiteral("7777"));
}

// The product register's ledger of one product: the range set, the browser opened and painted.
void BM_LedgerBrowserOfProduct(benchmark::State& state) {
    Prohlizec p(int(state.range(0)));
    for (auto _ : state) {
        // The product range is set on the table before each opening, so every iteration opens
        // already limited to product 777.
        TFormulSklPol::RozsahVyrobku(p.ledger, 777);
        p.otevri(state);
        p.zavri();
    }
}

} // namespace

BENCHMARK(BM_LedgerBrowserFirstScreen)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LedgerBrowserProductRange)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LedgerBrowserDocumentRange)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LedgerBrowserOfProduct)->Arg(1000000)->Unit(benchmark::kMillisecond);
// Three iterations only: each iteration walks all 5,000 receipts and their 50,000 items.
BENCHMARK(BM_ReceiptCheck5000Raw)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReceiptCheck5000)->Unit(benchmark::kMillisecond)->Iterations(3);
