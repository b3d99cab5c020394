// The period statistics over a ledger of 1 000 000 records, against the hand-written SQL of its
// ledger part run on the same connection (the document parts run over empty tables).
#include "database.h"
#include "statistiky.h"

#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace brix;

namespace {

constexpr int kZaznamu = 1000000;

struct Koren {
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    QByteArray tabulka;
    Koren() {
        db = Database::open(dir.path());
        // The SQL name of the ledger table, kept so the insert here and the hand-written query
        // below both address the same table.
        db->relaxDurability();
        tabulka = db->table(QStringLiteral("Sklady\\SklPol")).sqlName.toUtf8();
        sqlite3* h = db->handle();
        // All million inserts run inside one explicit transaction, committed after the loop;
        // without it SQLite would commit each statement on its own.
        sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        // Prepared once and reused for every row. The warehouse and quantity are fixed in the SQL,
        // so only the other eight placeholders are bound per row.
        sqlite3_prepare_v2(h,
                           ("INSERT INTO " + tabulka +
                            " (cis_uctu, porcis, druh_uctu, dat_plneni, p_v, cis_vyr, cis_sklad, "
                            "mnozstvi, sklcena, pcena) VALUES (?,?,?,?,?,?,'1',1,?,?)")
                               .constData(),
                           -1, &st, nullptr);
        // A fixed seed gives the same ledger on every run, so timings of the two benchmarks stay
        // comparable.
        QRandomGenerator rng(3);
        const char* druhy[] = {"D", "K", "Z", "P", "V"};
        for (int i = 0; i < kZaznamu; ++i) {
            // The offset runs from 0 to 729 days, so dates fall from 2024-01-01 to 2025-12-30.
            // That puts rows before the period, inside it and after it. ISO text keeps string
            // order equal to date order, which the text comparisons in the queries rely on.
            const QByteArray datum =
                QDate(2024, 1, 1).addDays(rng.bounded(730)).toString(Qt::ISODate).toUtf8();
            // Ten rows per account number: for example, i = 123 gives account 12, item 3.
            sqlite3_bind_int(st, 1, i / 10);
            sqlite3_bind_int(st, 2, i % 10);
            // String literals live for the whole program, so SQLITE_STATIC is enough here; the
            // date below uses SQLITE_TRANSIENT because its buffer is destroyed at the end of each
            // pass.
            sqlite3_bind_text(st, 3, druhy[rng.bounded(5)], -1, SQLITE_STATIC);
            sqlite3_bind_text(st, 4, datum.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 5, rng.bounded(2) ? "P" : "V", -1, SQLITE_STATIC);
            sqlite3_bind_int(st, 6, rng.bounded(5000));
            // Prices run from 0.00 to 999.99 in steps of one hundredth.
            sqlite3_bind_double(st, 7, rng.bounded(100000) / 100.0);
            sqlite3_bind_double(st, 8, rng.bounded(100000) / 100.0);
            sqlite3_step(st);
            // The reset lets the same statement take the next row; each placeholder is rebound
            // before the next step.
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    }
};

// Function-local static: the million-row ledger is built on the first call, outside any timed
// loop, and shared by both benchmarks.
Koren& koren() {
    static Koren k;
    return k;
}

void BM_Statistiky(benchmark::State& state) {
    Koren& k = koren();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            SpoctiStatistiky(*k.db, QDate(2025, 1, 1), QDate(2025, 6, 30)).hodnota("SklKS"));
}
BENCHMARK(BM_Statistiky)->Unit(benchmark::kMillisecond);

void BM_StatistikyRucne(benchmark::State& state) {
    Koren& k = koren();
    // ?1 is the period start and ?2 the exclusive end. Rows before the start, or undated, sum into
    // an opening balance, with 'V' rows negative. Rows inside the period are split by direction
    // and by druh_uctu.
    const QByteArray sql =
        "SELECT sum(CASE WHEN dat_plneni < ?1 OR dat_plneni IS NULL THEN (CASE WHEN p_v = 'V' "
        "THEN -sklcena ELSE sklcena END) ELSE 0 END), "
        "sum(CASE WHEN dat_plneni >= ?1 AND p_v IS NOT 'V' AND druh_uctu = 'Z' THEN sklcena "
        "ELSE 0 END), "
        "sum(CASE WHEN dat_plneni >= ?1 AND p_v IS NOT 'V' AND druh_uctu = 'K' THEN sklcena "
        "ELSE 0 END), "
        "sum(CASE WHEN dat_plneni >= ?1 AND p_v IS NOT 'V' AND druh_uctu NOT IN ('Z', 'K') "
        "THEN sklcena ELSE 0 END), "
        "sum(CASE WHEN dat_plneni >= ?1 AND p_v = 'V' AND druh_uctu = 'D' THEN sklcena ELSE 0 "
        "END), "
        "sum(CASE WHEN dat_plneni >= ?1 AND p_v = 'V' AND druh_uctu = 'D' THEN pcena ELSE 0 "
        "END), "
        "sum(CASE WHEN dat_plneni >= ?1 AND p_v = 'V' AND druh_uctu = 'K' THEN sklcena ELSE 0 "
        "END), "
        "sum(CASE WHEN dat_plneni >= ?1 AND p_v = 'V' AND druh_uctu = 'K' THEN pcena ELSE 0 "
        "END), "
        "sum(CASE WHEN dat_plneni >= ?1 AND p_v = 'V' AND druh_uctu NOT IN ('D', 'K') THEN "
        "sklcena ELSE 0 END) FROM " +
        k.tabulka + " WHERE dat_plneni < ?2 OR dat_plneni IS NULL";
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(k.db->handle(), sql.constData(), -1, &st, nullptr);
    for (auto _ : state) {
        sqlite3_bind_text(st, 1, "2025-01-01", -1, SQLITE_STATIC);
        // 2025-07-01 as an exclusive bound matches the inclusive end 2025-06-30 given to
        // SpoctiStatistiky above.
        sqlite3_bind_text(st, 2, "2025-07-01", -1, SQLITE_STATIC);
        // The aggregate yields a single row; reading one column is enough to make the step do all
        // the work.
        if (sqlite3_step(st) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_double(st, 0));
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
}
BENCHMARK(BM_StatistikyRucne)->Unit(benchmark::kMillisecond);

} // namespace

// This file supplies the program's main function for its benchmarks.
BENCHMARK_MAIN();
