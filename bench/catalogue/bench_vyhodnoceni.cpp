// The product evaluations over 100,000 ledger rows of 10,000 products, the statistics of one
// product, and the import of a supplier's 10,000 records (half of them new). Each baseline is the
// same work done with raw SQLite in the same process: the grouping stepped row by row and its
// rows written into a table made and dropped for it; for the import the source read with the
// same reader and its rows written by prepared statements in one transaction.
#include "bulk_insert.h"
#include "database.h"
#include "datacis.h"
#include "formats/table.h"
#include "import_vyrobku.h"
#include "pracovni_tabulka.h"
#include "scripted.h"
#include "table.h"
#include "vyhodnoceni.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace brix;
using namespace brix::vyhodnoceni;

namespace {

// Products are numbered 1 to kVyrobku.
constexpr int kVyrobku = 10000;
// Each product gets exactly 10 of these rows; see the Cis_Vyr binding below.
constexpr int kPohybu = 100000;

struct Data {
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    std::unique_ptr<TDataCis> dm;
    QString vyrobky, sklPol;

    Data() {
        db = Database::open(dir.path());
        vyrobky = db->table(QStringLiteral("Ciselnik\\Vyrobky")).sqlName;
        sklPol = db->table(QStringLiteral("Sklady\\SklPol")).sqlName;
        Database::Transaction tx(*db);
        // Two partners, the second carrying EUR as its currency.
        db->exec("INSERT INTO ciselnik_firmy (Cis_firmy, Zkr_nazev, Cis_obor) VALUES (1, 'A', 1)");
        db->exec("INSERT INTO ciselnik_firmy (Cis_firmy, Zkr_nazev, Cis_obor, Kod_Meny) "
                 "VALUES (2, 'B', 1, 'EUR')");
        // One customs row; products whose Cis_CelSaz is '3208' refer to it.
        db->exec("INSERT INTO ciselnik_clo (Cis_celsaz, Clo, Sleva_Eur, Sazba_EUR) "
                 "VALUES ('3208', 5, 1, 40)");
        Statement v = db->prepare(
            QStringLiteral("INSERT INTO \"%1\" (Cis_vyr, ObjCis, Nazev, Kod_Ozn1, Druh_Pol, DPH, "
                           "Faktor_Bal, CenaZa, Cis_Firmy, PC_Zakl, NC_Netto, SklZas_Ks, "
                           "SklZas_Kc, Cis_CelSaz, Sleva_EUR, MinZas, DruhMn, PC_Vynskup) "
                           "VALUES (?,?,?,?,'S',21,1,1,?,?,?,?,?,?,?,5,'ks',?)")
                .arg(vyrobky));
        for (int i = 1; i <= kVyrobku; ++i) {
            v.bindPlain(1, i);
            v.bindPlain(2, QStringLiteral("OBJ%1").arg(i, 6, 10, QLatin1Char('0')));
            v.bindPlain(3, QStringLiteral("Výrobek %1").arg(i));
            v.bindPlain(4, QStringLiteral("KOD%1").arg(i % 100));
            // Odd products get partner 2 and even ones partner 1.
            v.bindPlain(5, 1 + i % 2);
            v.bindPlain(6, 100.0 + i % 50);
            v.bindPlain(7, 60.0 + i % 30);
            // Only odd products hold stock: 10 pieces worth 650.5. Even ones hold none.
            v.bindPlain(8, i % 2 ? 10.0 : 0.0);
            v.bindPlain(9, i % 2 ? 650.5 : 0.0);
            // Products not divisible by 3 get the customs code; the rest get NULL.
            v.bindPlain(10, i % 3 ? QVariant(QStringLiteral("3208")) : QVariant());
            // True for every fifth product.
            v.bindPlain(11, i % 5 == 0);
            v.bindPlain(12, i % 20);
            v.step();
            v.reset();
        }
        Statement l = db->prepare(
            QStringLiteral("INSERT INTO \"%1\" (Cis_Uctu, PorCis, Druh_Uctu, Dat_Plneni, P_V, "
                           "Cis_Vyr, Cis_Sklad, Mnozstvi, SklCena, PCena) "
                           "VALUES (?,1,?,?,?,?,'1',?,?,?)")
                .arg(sklPol));
        // The five ledger kinds come in turn. Rows of kind P or Z get P_V 'P', and the others get
        // 'V'.
        const char* druhy[] = {"D", "K", "P", "V", "Z"};
        const QDate zacatek(2024, 1, 1);
        for (int i = 0; i < kPohybu; ++i) {
            const char* d = druhy[i % 5];
            // Ten consecutive rows share an account number, starting from 1.
            l.bindPlain(1, i / 10 + 1);
            l.bindPlain(2, QString::fromLatin1(d));
            // Dates step by 37 days modulo 366 from zacatek, so row 10 lands 370 % 366 = 4 days
            // in.
            l.bindPlain(3, zacatek.addDays((i * 37) % 366));
            l.bindPlain(4, QString::fromLatin1(d[0] == 'P' || d[0] == 'Z' ? "P" : "V"));
            // Because 7919 shares no factor with 10,000, i * 7919 % 10,000 visits each remainder
            // once per 10,000 rows. Row 1 goes to product 7920 and row 2 to 5839, and over 100,000
            // rows each product gets exactly 10.
            l.bindPlain(5, 1 + (i * 7919) % kVyrobku);
            // Quantity runs 1 to 9, and both prices scale with it.
            l.bindPlain(6, 1.0 + i % 9);
            l.bindPlain(7, 10.25 * (1 + i % 9));
            l.bindPlain(8, 15.5 * (1 + i % 9));
            l.step();
            l.reset();
        }
        tx.commit();
        dm = std::make_unique<TDataCis>(*db);
    }
};

Data& data() {
    static Data d;
    return d;
}

// The period and options every evaluation and its raw baseline work over.
Parametry obdobi() {
    Parametry p;
    p.od = QDate(2024, 3, 1);
    p.do_ = QDate(2024, 10, 31);
    p.souctyVS = false;
    return p;
}

// One function serves all evaluation kinds through BENCHMARK_CAPTURE. Each iteration fills a
// working table for kind d over obdobi() and counts its rows.
void BM_Vyhodnoceni(benchmark::State& state, Druh d) {
    ScriptedPlatform ui;
    ScopedPlatform use(ui);
    // The data set is made before the clock runs.
    Database& db = *data().db;
    qint64 radku = 0;
    for (auto _ : state) {
        auto prac = naplnPracovniTabulku(db, d, {}, obdobi());
        radku = countRecords(db, prac->def());
    }
    // Reports the row count of the last run, so it can be compared with what the raw baseline
    // writes.
    state.counters["radku"] = double(radku);
}

// ---- the raw baselines: the same grouping, stepped and written row by row -------------------

void proved(sqlite3* h, const char* sql) {
    // Runs sql and aborts the process with the message on any error, so a failing baseline never
    // reports a time.
    char* e = nullptr;
    if (sqlite3_exec(h, sql, nullptr, nullptr, &e) != SQLITE_OK) {
        fprintf(stderr, "%s\n", e);
        sqlite3_free(e);
        std::abort();
    }
}

// Creates `tabulka`, writes into it each row of `dotaz` (its columns bound as they come), drops
// it: the work an evaluation does with the storage engine's sums, as raw SQLite.
void surove(benchmark::State& state, const char* tabulka, const char* dotaz, int sloupcu) {
    sqlite3* h = data().db->handle();
    const QString vlozeni =
        QStringLiteral("INSERT INTO t VALUES (%1)").arg(QStringList(sloupcu, "?").join(','));
    for (auto _ : state) {
        // The table is created outside the transaction and dropped after it, once per iteration.
        proved(h, tabulka);
        proved(h, "BEGIN IMMEDIATE");
        sqlite3_stmt* q = nullptr;
        sqlite3_stmt* ins = nullptr;
        sqlite3_prepare_v2(h, dotaz, -1, &q, nullptr);
        sqlite3_prepare_v2(h, vlozeni.toUtf8().constData(), -1, &ins, nullptr);
        // The same period bounds as obdobi(), passed as text.
        sqlite3_bind_text(q, 1, "2024-03-01", -1, SQLITE_STATIC);
        sqlite3_bind_text(q, 2, "2024-10-31", -1, SQLITE_STATIC);
        while (sqlite3_step(q) == SQLITE_ROW) {
            for (int c = 0; c < sloupcu; ++c)
                sqlite3_bind_value(ins, c + 1, sqlite3_column_value(q, c));
            sqlite3_step(ins);
            sqlite3_reset(ins);
        }
        sqlite3_finalize(q);
        sqlite3_finalize(ins);
        proved(h, "COMMIT");
        // Dropped every iteration, so the next CREATE TABLE succeeds.
        proved(h, "DROP TABLE t");
    }
}

// Amounts are scaled by 10,000 and rounded to integers before summing, then divided back. A
// product is kept if it holds stock value or had ledger rows in the period, and only kinds D and K
// add to the two sums.
void BM_ZasobyRaw(benchmark::State& state) {
    surove(state,
           "CREATE TABLE t (k TEXT, n TEXT, a REAL, nc REAL, pc REAL, hm REAL, hp REAL, c REAL, "
           "rm REAL, rp REAL, vs INTEGER)",
           "SELECT CAST(V.Cis_vyr AS TEXT), V.Nazev, V.SklZas_Kc, L.NC / 10000.0, L.PC / 10000.0, "
           "(L.PC - L.NC) / 10000.0, (L.PC - L.NC) * 100.0 / L.NC, 0, 0, 0, V.PC_Vynskup "
           "FROM ciselnik_vyrobky V LEFT JOIN (SELECT Cis_Vyr, count(*) AS Pocet, "
           "SUM(CASE WHEN Druh_Uctu IN ('D','K') THEN CAST(round(SklCena * 10000) AS BIGINT) "
           "ELSE 0 END) AS NC, SUM(CASE WHEN Druh_Uctu IN ('D','K') THEN "
           "CAST(round(PCena * 10000) AS BIGINT) ELSE 0 END) AS PC FROM sklady_sklpol "
           "WHERE Dat_Plneni >= ?1 AND Dat_Plneni <= ?2 GROUP BY Cis_Vyr) L "
           "ON L.Cis_Vyr = V.Cis_vyr WHERE V.SklZas_Kc <> 0 OR L.Pocet > 0",
           11);
}

// For each product with ledger rows, A and B are the quantity and value before the period (rows
// with P_V 'V' counted negative), C and D the non-V rows in it, and E and F the V rows in it. The
// last two columns are A + C − E and B + D − F: with A 10, C 5 and E 3 the quantity is 12.
void BM_ObratkaRaw(benchmark::State& state) {
    surove(state,
           "CREATE TABLE t (k TEXT, n TEXT, a REAL, b REAL, c REAL, d REAL, e REAL, f REAL, "
           "g REAL, h REAL)",
           "SELECT CAST(V.Cis_vyr AS TEXT), V.Nazev, L.A / 1e4, L.B / 1e4, L.C / 1e4, L.D / 1e4, "
           "L.E / 1e4, L.F / 1e4, (L.A + L.C - L.E) / 1e4, (L.B + L.D - L.F) / 1e4 "
           "FROM ciselnik_vyrobky V JOIN (SELECT Cis_Vyr, "
           "SUM(CASE WHEN Dat_Plneni < ?1 THEN (CASE WHEN P_V = 'V' THEN -1 ELSE 1 END) * "
           "CAST(round(Mnozstvi * 10000) AS BIGINT) ELSE 0 END) AS A, "
           "SUM(CASE WHEN Dat_Plneni < ?1 THEN (CASE WHEN P_V = 'V' THEN -1 ELSE 1 END) * "
           "CAST(round(SklCena * 10000) AS BIGINT) ELSE 0 END) AS B, "
           "SUM(CASE WHEN Dat_Plneni >= ?1 AND Dat_Plneni <= ?2 AND P_V <> 'V' THEN "
           "CAST(round(Mnozstvi * 10000) AS BIGINT) ELSE 0 END) AS C, "
           "SUM(CASE WHEN Dat_Plneni >= ?1 AND Dat_Plneni <= ?2 AND P_V <> 'V' THEN "
           "CAST(round(SklCena * 10000) AS BIGINT) ELSE 0 END) AS D, "
           "SUM(CASE WHEN Dat_Plneni >= ?1 AND Dat_Plneni <= ?2 AND P_V = 'V' THEN "
           "CAST(round(Mnozstvi * 10000) AS BIGINT) ELSE 0 END) AS E, "
           "SUM(CASE WHEN Dat_Plneni >= ?1 AND Dat_Plneni <= ?2 AND P_V = 'V' THEN "
           "CAST(round(SklCena * 10000) AS BIGINT) ELSE 0 END) AS F "
           "FROM sklady_sklpol WHERE Dat_Plneni <= '2100-12-31' GROUP BY Cis_Vyr) L "
           "ON L.Cis_Vyr = V.Cis_vyr",
           10);
}

// Unlike the others, this baseline writes its rows with one INSERT ... SELECT. Rows are numbered
// in product, date and account order, and quantity and price go into the first or second pair of
// columns according to P_V, with NULL in the other pair.
void BM_PohybRaw(benchmark::State& state) {
    sqlite3* h = data().db->handle();
    for (auto _ : state) {
        proved(h, "CREATE TABLE t (pc INTEGER, c INTEGER, d TEXT, du TEXT, cu INTEGER, o TEXT, "
                  "n TEXT, k1 TEXT, k2 TEXT, pk REAL, pkc REAL, vk REAL, vkc REAL, m TEXT)");
        proved(h, "BEGIN IMMEDIATE");
        proved(h, "INSERT INTO t SELECT row_number() OVER (ORDER BY L.Cis_Vyr, L.Dat_Plneni, "
                  "L.Druh_Uctu, L.Cis_Uctu, L.PorCis, L.Cis_Sklad, L.P_V), L.Cis_Vyr, "
                  "L.Dat_Plneni, L.Druh_Uctu, L.Cis_Uctu, V.ObjCis, V.Nazev, V.Kod_Ozn1, "
                  "V.Kod_Ozn2, CASE WHEN L.P_V <> 'V' THEN L.Mnozstvi END, CASE WHEN L.P_V <> "
                  "'V' THEN L.SklCena END, CASE WHEN L.P_V = 'V' THEN L.Mnozstvi END, CASE WHEN "
                  "L.P_V = 'V' THEN L.SklCena END, V.DruhMn FROM sklady_sklpol L JOIN "
                  "ciselnik_vyrobky V ON V.Cis_vyr = L.Cis_Vyr WHERE L.Dat_Plneni >= "
                  "'2024-03-01' AND L.Dat_Plneni <= '2024-10-31'");
        proved(h, "COMMIT");
        proved(h, "DROP TABLE t");
    }
}

// Sums only rows with P_V 'V', as quantity and sales value per product in the period.
void BM_ABCRaw(benchmark::State& state) {
    surove(state,
           "CREATE TABLE t (k TEXT, n TEXT, k1 TEXT, k2 TEXT, s REAL, v REAL, vk REAL, m TEXT)",
           "SELECT CAST(V.Cis_vyr AS TEXT), V.Nazev, V.Kod_Ozn1, V.Kod_Ozn2, V.SklZas_Ks, "
           "L.A / 1e4, L.B / 1e4, V.DruhMn FROM ciselnik_vyrobky V JOIN (SELECT Cis_Vyr, "
           "SUM(CASE WHEN P_V = 'V' THEN CAST(round(Mnozstvi * 10000) AS BIGINT) ELSE 0 END) "
           "AS A, SUM(CASE WHEN P_V = 'V' THEN CAST(round(PCena * 10000) AS BIGINT) ELSE 0 END) "
           "AS B FROM sklady_sklpol WHERE Dat_Plneni >= ?1 AND Dat_Plneni <= ?2 GROUP BY "
           "Cis_Vyr) L ON L.Cis_Vyr = V.Cis_vyr",
           8);
}

// The LEFT JOIN keeps every product, with NULL figures where it had no V rows in the period, and
// the rows come out in product order.
void BM_MinZasobaRaw(benchmark::State& state) {
    surove(state,
           "CREATE TABLE t (c INTEGER, o TEXT, n TEXT, k1 TEXT, k2 TEXT, d REAL, v REAL, dm REAL, "
           "s REAL)",
           "SELECT V.Cis_vyr, V.ObjCis, V.Nazev, V.Kod_Ozn1, V.Kod_Ozn2, round(L.A / 1e4 / 245, "
           "2), round(L.A / 1e4 / 245, 2) * 7, round(L.A / 1e4 / 245, 2) * 7 * 1.5, V.MinZas "
           "FROM ciselnik_vyrobky V LEFT JOIN (SELECT Cis_Vyr, SUM(CASE WHEN P_V = 'V' THEN "
           "CAST(round(Mnozstvi * 10000) AS BIGINT) ELSE 0 END) AS A FROM sklady_sklpol WHERE "
           "Dat_Plneni >= ?1 AND Dat_Plneni <= ?2 GROUP BY Cis_Vyr) L ON L.Cis_Vyr = V.Cis_vyr "
           "ORDER BY V.Cis_vyr",
           9);
}

// Cycles through the products: after kVyrobku, c wraps to 1.
void BM_Statistika(benchmark::State& state) {
    qint64 c = 1;
    for (auto _ : state) {
        const Statistika s = statistika(*data().db, c, QDate(2024, 8, 15));
        // Using one element of the result keeps the call from being optimized away.
        benchmark::DoNotOptimize(s.cena[5]);
        c = c % kVyrobku + 1;
    }
}

// ---- the import -----------------------------------------------------------------------------

struct Import {
    QTemporaryDir dir;
    QString zdroj;
    Import() {
        zdroj = dir.filePath(QStringLiteral("cenik.dbf"));
        auto w = formats::makeTableWriter(formats::TableFormat::Dbase);
        using K = formats::FieldKind;
        w->open(zdroj, {{"CIS_VYR", K::Long},
                        {"OBJCIS", K::Text, 15},
                        {"NAZEV", K::Text, 40},
                        {"PC_ZAKL", K::Float, 0, 2},
                        {"NC_NETTO", K::Float, 0, 2},
                        {"KOD_OZN1", K::Text, 20}});
        // Every second product of the register with a new price, and as many new ones.
        for (int i = 1; i <= 10000; ++i) {
            // Odd i names existing product i; even i gives kVyrobku + i, a new product (i 2
            // becomes 10002). That is 5,000 of each.
            const int c = i % 2 ? i : kVyrobku + i;
            w->append({c, QStringLiteral("OBJ%1").arg(c, 6, 10, QLatin1Char('0')),
                       QStringLiteral("Výrobek %1").arg(c), 111.5, 70.25,
                       QStringLiteral("KOD%1").arg(i % 100)});
        }
        w->close();
    }
};

Import& importData() {
    static Import i;
    return i;
}

// What an import run left: the new products, the check table; the prices as they were.
void vratImport() {
    Database& db = *data().db;
    // Removes the products the previous run added, so each run adds all 5,000 again.
    db.exec(QStringLiteral("DELETE FROM ciselnik_vyrobky WHERE Cis_vyr > %1").arg(kVyrobku));
    db.exec("DELETE FROM ciselnik_kontrola");
    // Moves the reset writes out of the log, so the timed import does not pay for them.
    sqlite3_wal_checkpoint_v2(db.handle(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

void BM_Import(benchmark::State& state) {
    ScriptedPlatform ui;
    ScopedPlatform use(ui);
    NastaveniImportu n;
    n.CestaSoub = importData().zdroj;
    // New records are inserted, existing ones updated, and Shodnost is set.
    n.NoveVety = true;
    n.Aktualizace = true;
    n.Shodnost = true;
    for (auto _ : state) {
        state.PauseTiming();
        vratImport();
        state.ResumeTiming();
        const VysledekImportu v = ImportVyrobku(*data().dm, n, {});
        // Every even source record must have become a new product.
        if (!v.ok || v.noveVyrobky != 5000) state.SkipWithError("import failed");
        state.PauseTiming();
        // Anything the import wrote under Reporty in the database root is removed outside the
        // timing.
        QDir(QDir(data().db->root()).filePath(QStringLiteral("Reporty"))).removeRecursively();
        state.ResumeTiming();
    }
}

// The same rows as the import writes: the updated fields with the time of change and the
// available quantity, the new products with the defaults of a new product, a check record for
// each new one.
void BM_ImportRaw(benchmark::State& state) {
    sqlite3* h = data().db->handle();
    for (auto _ : state) {
        state.PauseTiming();
        vratImport();
        state.ResumeTiming();
        QString chyba;
        // Reads the source with the same reader the import uses.
        auto r = formats::openTable(importData().zdroj, QString(), &chyba);
        sqlite3_stmt *najdi = nullptr, *uprav = nullptr, *vloz = nullptr, *nalez = nullptr;
        proved(h, "BEGIN IMMEDIATE");
        // The check table is cleared inside the timed transaction.
        proved(h, "DELETE FROM ciselnik_kontrola");
        // Looks up an existing product by its number.
        sqlite3_prepare_v2(h, "SELECT rowid FROM ciselnik_vyrobky WHERE Cis_vyr = ?", -1, &najdi,
                           nullptr);
        // Updates by rowid and sets the available quantity DisponMn to the stock SklZas_Ks.
        sqlite3_prepare_v2(h,
                           "UPDATE ciselnik_vyrobky SET Nazev = ?, PC_Zakl = ?, NC_Netto = ?, "
                           "Kod_Ozn1 = ?, Posl_Zmena = ?, DisponMn = SklZas_Ks WHERE rowid = ?",
                           -1, &uprav, nullptr);
        // New products get the fixed defaults in the VALUES list and 0 available.
        sqlite3_prepare_v2(h,
                           "INSERT INTO ciselnik_vyrobky (Cis_vyr, ObjCis, Nazev, PC_Zakl, "
                           "NC_Netto, Kod_Ozn1, Cis_Firmy, Druh_Pol, DPH, Faktor_Bal, DruhMn, "
                           "CenaZa, Posl_Zmena, DisponMn) "
                           "VALUES (?,?,?,?,?,?,1,'S',22,1,'ks',1,?,0)",
                           -1, &vloz, nullptr);
        sqlite3_prepare_v2(h, "INSERT INTO ciselnik_kontrola (Popis_Chyby, Spr_Hodn) VALUES (?,?)",
                           -1, &nalez, nullptr);
        formats::Record z;
        while (r->next(&z)) {
            // A fresh time of change for every record.
            const QByteArray ted =
                QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss.zzz").toUtf8();
            sqlite3_bind_int64(najdi, 1, z[0].toLongLong());
            const QByteArray obj = z[1].toString().toUtf8(), nazev = z[2].toString().toUtf8(),
                             kod = z[5].toString().toUtf8();
            // A found product is updated; otherwise a check record is written and the product
            // inserted.
            if (sqlite3_step(najdi) == SQLITE_ROW) {
                const qint64 rowid = sqlite3_column_int64(najdi, 0);
                sqlite3_bind_text(uprav, 1, nazev.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_double(uprav, 2, z[3].toDouble());
                sqlite3_bind_double(uprav, 3, z[4].toDouble());
                sqlite3_bind_text(uprav, 4, kod.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(uprav, 5, ted.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_int64(uprav, 6, rowid);
                sqlite3_step(uprav);
                sqlite3_reset(uprav);
            } else {
                sqlite3_bind_text(nalez, 1, "Nový výrobek :", -1, SQLITE_STATIC);
                sqlite3_bind_text(nalez, 2, obj.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_step(nalez);
                sqlite3_reset(nalez);
                sqlite3_bind_int64(vloz, 1, z[0].toLongLong());
                sqlite3_bind_text(vloz, 2, obj.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(vloz, 3, nazev.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_double(vloz, 4, z[3].toDouble());
                sqlite3_bind_double(vloz, 5, z[4].toDouble());
                sqlite3_bind_text(vloz, 6, kod.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(vloz, 7, ted.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_step(vloz);
                sqlite3_reset(vloz);
            }
            // The lookup is reset on both paths, so the next number can be bound.
            sqlite3_reset(najdi);
        }
        for (sqlite3_stmt* s : {najdi, uprav, vloz, nalez})
            sqlite3_finalize(s);
        proved(h, "COMMIT");
    }
}

} // namespace

BENCHMARK_CAPTURE(BM_Vyhodnoceni, Zasoby, Druh::Zasoby)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZasobyRaw)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Vyhodnoceni, Obratka, Druh::Obratka)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ObratkaRaw)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Vyhodnoceni, Pohyb, Druh::Pohyb)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PohybRaw)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Vyhodnoceni, ABC, Druh::ABC)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ABCRaw)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Vyhodnoceni, MinZasoba, Druh::MinZasoba)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MinZasobaRaw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Statistika)->Unit(benchmark::kMillisecond);
// A fixed three iterations, since each one needs a full reset of the database first.
BENCHMARK(BM_Import)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportRaw)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Data is built by the first benchmark that calls data(), before its timed loop.
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
