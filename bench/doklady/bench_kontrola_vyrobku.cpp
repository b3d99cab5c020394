// The product check's stock part over 5 000 products and a ledger of 200 000 records, without
// repairs, against the raw sums it stands on: the ledger grouped by product, warehouse and
// direction and the products read, by hand-written SQL on the same connection.
#include "database.h"
#include "job_progress.h"
#include "kontrola_vyrobku.h"

#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace brix;

namespace {

constexpr int kVyrobku = 5000;
// Spread by `i % kVyrobku + 1`, each product gets exactly 40 receipts of 1 piece at 10. The ledger
// therefore sums to the 40 pieces and 400 written on each product and stock row.
constexpr int kZaznamu = 200000;

// Both any error and any rows are ignored.
void sql(sqlite3* h, const QByteArray& s) {
    sqlite3_exec(h, s.constData(), nullptr, nullptr, nullptr);
}

struct Koren {
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    QByteArray denik, vyrobky;
    Koren() {
        db = Database::open(dir.path());
        db->relaxDurability();
        // The SQL names of the engine's tables, kept as UTF-8 to be concatenated into the
        // statements below.
        denik = db->table(QStringLiteral("Sklady\\SklPol")).sqlName.toUtf8();
        vyrobky = db->table(QStringLiteral("Ciselnik\\Vyrobky")).sqlName.toUtf8();
        const QByteArray zasoby = db->table(QStringLiteral("Sklady\\SklZas")).sqlName.toUtf8();
        sqlite3* h = db->handle();
        // One explicit transaction around the 210,000 inserts.
        sql(h, "BEGIN");
        sqlite3_stmt* st = nullptr;
        // Each insert is prepared once and then bound, stepped and reset per row.
        sqlite3_prepare_v2(h,
                           ("INSERT INTO " + vyrobky +
                            " (cis_vyr, druh_pol, dph, faktor_bal, cis_firmy, cenaza, nc_netto, "
                            "sklzas_ks, sklzas_kc) VALUES (?,'S',21,1,1,1,10,?,?)")
                               .constData(),
                           -1, &st, nullptr);
        for (int i = 1; i <= kVyrobku; ++i) {
            sqlite3_bind_int(st, 1, i);
            sqlite3_bind_int(st, 2, 40);
            sqlite3_bind_int(st, 3, 400);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_prepare_v2(h,
                           ("INSERT INTO " + zasoby +
                            " (cis_vyr, cis_sklad, sklzas_ks, sklzas_kc) VALUES (?,'1',40,400)")
                               .constData(),
                           -1, &st, nullptr);
        for (int i = 1; i <= kVyrobku; ++i) {
            sqlite3_bind_int(st, 1, i);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_prepare_v2(
            h,
            ("INSERT INTO " + denik +
             " (cis_uctu, porcis, druh_uctu, dat_plneni, p_v, cis_vyr, cis_sklad, "
             "mnozstvi, sklcena, pcena) VALUES (?,?,'Z','2025-01-01','P',?,'1',1,10,0)")
                .constData(),
            -1, &st, nullptr);
        for (int i = 0; i < kZaznamu; ++i) {
            // Ten records per document: for i = 1234, the document is 123, the position 4 and the
            // product 1235.
            sqlite3_bind_int(st, 1, i / 10);
            sqlite3_bind_int(st, 2, i % 10);
            sqlite3_bind_int(st, 3, i % kVyrobku + 1);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sql(h, "COMMIT");
    }
};

Koren& koren() {
    static Koren k;
    return k;
}

// Only the stock part runs, with repairs off. On this consistent root any finding marks the run as
// an error.
void KontrolaVyrobku(benchmark::State& state) {
    Koren& k = koren();
    kontrola::VolbyKontrolyVyrobku v;
    v.CBSklZas = true;
    v.CBOprava = false;
    v.CBKodOzn1 = v.CBPrir = v.CBSpotrDan = false;
    for (auto _ : state) {
        SilentProgress p;
        // A fixed check date that lies after every ledger record's 2025-01-01.
        const auto r = kontrola::KontrolujVyrobky(*k.db, v, p, QDate(2025, 6, 1));
        if (r.nalezu != 0) state.SkipWithError("findings in a consistent root");
        benchmark::DoNotOptimize(r);
    }
}

// Runs the two reads the check stands on, with no comparison: the ledger grouped by product,
// warehouse and direction, and every product.
void SuroveSoucty(benchmark::State& state) {
    Koren& k = koren();
    sqlite3* h = k.db->handle();
    for (auto _ : state) {
        double suma = 0;
        for (const QByteArray& dotaz :
             {"SELECT Cis_Vyr, Cis_Sklad, P_V, SUM(Mnozstvi), SUM(SklCena) FROM " + k.denik +
                  " GROUP BY Cis_Vyr, Cis_Sklad, P_V ORDER BY Cis_Vyr, Cis_Sklad, P_V",
              "SELECT * FROM " + k.vyrobky + " ORDER BY Cis_vyr"}) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(h, dotaz.constData(), -1, &st, nullptr);
            while (sqlite3_step(st) == SQLITE_ROW)
                suma += sqlite3_column_double(st, 3);
            sqlite3_finalize(st);
        }
        benchmark::DoNotOptimize(suma);
    }
}

BENCHMARK(KontrolaVyrobku)->Unit(benchmark::kMillisecond);
BENCHMARK(SuroveSoucty)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
