// Closing a receipt of 100 items (stock levels, product totals, ledger records, item states,
// the header), correcting it by closing it again after every item's quantity changed, each against
// raw SQLite doing the same reads and writes in one transaction; and an item saved through the
// entry controller (the item, its reservation and the header's totals in one transaction).
#include "ceny_datacis.h"
#include "database.h"
#include "datacis.h"
#include "koren.h"
#include "pravidla_dokladu.h"
#include "raw_closing.h"
#include "rizeni_dokladu.h"
#include "rodina.h"
#include "table.h"
#include "util/nastaveni.h"
#include "zauctovani.h"

#include <QDate>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace brix;
using brix::sklad::KontextPohybu;
using brix::sklad::NastaveniPohybu;
using brix::sklad::Zauctovani;
using Rodina = brix::sklad::RodinaDokladu;

// Dereferences the receipt description's sklad member, so every caller here relies on the receipt
// having one; its hlavicka and polozky name the header and item tables.
const Rodina& prijemkaSkladu() {
    return *brix::doklad::prijemka().sklad;
}

namespace {

// Items written by ZapisPrijemkuKUzavreni; each closing and correction here walks all of them.
constexpr int kPolozek = 100;
// Key (CIS_UCTU) of the receipt that the closing and correction benchmarks share; the item-save
// benchmark uses receipt 2 instead, so it leaves this one alone.
constexpr int kPrijemka = 1;

// One database in a temporary directory, shared through data() by every benchmark in this file, so
// the receipt's state carries from one benchmark to the next.
struct Data {
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    NastaveniPohybu nastaveni;

    Data() {
        db = Database::open(dir.path());
        // With synchronous off SQLite does not wait for the disk on commit, so timings measure the
        // code rather than flushes.
        db->exec(QStringLiteral("PRAGMA synchronous=OFF"));
        NaplnVychoziTabulky(*db);
        // The receipt's rows are written in one transaction and committed once.
        Database::Transaction tx(*db);
        brix::bench::ZapisPrijemkuKUzavreni(*db, kPrijemka, kPolozek);
        tx.commit();
    }
};

// Built on the first call and kept until exit; each benchmark calls it before its loop, so
// building the database is never timed.
Data& data() {
    static Data d;
    return d;
}

// Every item's quantity set anew (5 and 6 in turn), outside the timed part: a correction then
// moves every stock level, product total and ledger record, as the raw baseline does.
void zmenMnozstvi(sqlite3* h) {
    // Shared by both correction benchmarks, and consecutive calls alternate: krok 0 gives Mnozstvi
    // 5 and Cena_ZobrC 50, krok 1 gives 6 and 60. Each correction therefore finds every quantity
    // changed.
    static int krok = 0;
    const QByteArray sql = QStringLiteral("UPDATE \"%1\" SET Mnozstvi = %2, Cena_ZobrC = %3 "
                                          "WHERE CIS_UCTU = %4")
                               .arg(data().db->table(prijemkaSkladu().polozky).sqlName)
                               .arg(5 + krok % 2)
                               .arg(10 * (5 + krok % 2))
                               .arg(kPrijemka)
                               .toUtf8();
    ++krok;
    // Runs on the raw handle with no transaction open, so the statement commits on its own.
    sqlite3_exec(h, sql.constData(), nullptr, nullptr, nullptr);
}

// Reads the header's STAV through a fresh table each time, since the engine and raw benchmarks
// change it between calls; callers take "2" as the state a closing leaves.
QString stav() {
    Table h(*data().db, prijemkaSkladu().hlavicka);
    h.open();
    h.findKey({kPrijemka});
    return h.field(QStringLiteral("STAV")).asString();
}

// Each iteration, untimed, reverses a closed receipt first, so the timed uzavri always closes an
// open one.
void BM_ReceiptClose100(benchmark::State& state) {
    KontextPohybu k(*data().db, data().nastaveni);
    Zauctovani z(k, prijemkaSkladu());
    for (auto _ : state) {
        state.PauseTiming();
        if (stav() == QLatin1String("2")) z.stornuj(kPrijemka);
        // Read again after a possible reversal, so uzavri gets the current state rather than "2".
        const QString s = stav();
        state.ResumeTiming();
        // SkipWithError marks the run as failed and ends the loop at its next check.
        if (!z.uzavri(kPrijemka, s).ok()) state.SkipWithError("not closed");
    }
}

void BM_ReceiptCorrect100(benchmark::State& state) {
    KontextPohybu k(*data().db, data().nastaveni);
    Zauctovani z(k, prijemkaSkladu());
    // Closed once before the loop if still open, so every timed call is a correction and not a
    // first closing.
    if (stav() != QLatin1String("2")) z.uzavri(kPrijemka, stav());
    for (auto _ : state) {
        state.PauseTiming();
        zmenMnozstvi(data().db->handle());
        state.ResumeTiming();
        // Passing "2" as the current state makes this a repeat closing of the already closed
        // receipt.
        if (!z.uzavri(kPrijemka, QStringLiteral("2")).ok()) state.SkipWithError("not corrected");
    }
}

// Raw SQLite: the statements of a closing, prepared once per run as the engine's cursors are.
struct Raw {
    // Borrowed from the Database; Raw has no destructor, so the connection stays the Database's to
    // close.
    sqlite3* h;
    // SQL names resolved through db.table, so the raw statements read and write the very tables
    // the engine uses: header, items, stock levels, products and ledger records.
    QString hla, pol, zas, vyr, den;
    explicit Raw(Database& db)
        : h(db.handle()), hla(db.table(prijemkaSkladu().hlavicka).sqlName),
          pol(db.table(prijemkaSkladu().polozky).sqlName),
          zas(db.table(QStringLiteral("Sklady\\SklZas")).sqlName),
          vyr(db.table(QStringLiteral("Ciselnik\\Vyrobky")).sqlName),
          den(db.table(QStringLiteral("Sklady\\SklPol")).sqlName) {}
    // The caller owns the returned statement and finalizes it, as BM_ReceiptCorrect100Raw does at
    // its end.
    sqlite3_stmt* prepare(const QString& sql) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(h, sql.toUtf8().constData(), -1, &s, nullptr);
        return s;
    }
};

// Registered first, so it is the first to find the receipt; only the transaction, raw.close and
// the commit are timed.
void BM_ReceiptClose100Raw(benchmark::State& state) {
    Database& db = *data().db;
    bench::RawSqliteClosing raw(db);
    // The stock rows exist after the first closing of the engine's benchmark; make sure.
    {
        KontextPohybu k(db, data().nastaveni);
        Zauctovani z(k, prijemkaSkladu());
        if (stav() != QLatin1String("2")) z.uzavri(kPrijemka, stav());
    }
    for (auto _ : state) {
        Database::Transaction tx(db);
        raw.close(kPrijemka);
        tx.commit();
        // reopen runs paused, so it never counts toward the close's time.
        state.PauseTiming();
        raw.reopen(kPrijemka);
        state.ResumeTiming();
    }
}

// Per item, it reads the ledger record's old quantity and value and prices the new quantity at the
// old unit value. It then moves the stock level and product totals by the differences, rewrites
// the record and marks the item 'V', all in one transaction.
void BM_ReceiptCorrect100Raw(benchmark::State& state) {
    Database& db = *data().db;
    Raw r(db);
    {
        KontextPohybu k(db, data().nastaveni);
        Zauctovani z(k, prijemkaSkladu());
        if (stav() != QLatin1String("2")) z.uzavri(kPrijemka, stav());
    }
    // Prepared once before the loop and reused with bind, step and reset, matching the engine's
    // long-lived cursors.
    sqlite3_stmt* hlavicka = r.prepare(
        QStringLiteral("SELECT STAV, Dat_Plneni FROM \"%1\" WHERE CIS_UCTU = ?").arg(r.hla));
    sqlite3_stmt* polozky = r.prepare(
        QStringLiteral("SELECT PorCis, Cis_Vyr, Cis_Sklad, Mnozstvi, Cena_ZobrC, rowid FROM "
                       "\"%1\" WHERE CIS_UCTU = ? ORDER BY PorCis")
            .arg(r.pol));
    sqlite3_stmt* zaznam = r.prepare(
        QStringLiteral("SELECT Mnozstvi, SklCena, rowid FROM \"%1\" WHERE Druh_Uctu = 'P' AND "
                       "Cis_Uctu = ? AND PorCis = ?")
            .arg(r.den));
    sqlite3_stmt* zasoba =
        r.prepare(QStringLiteral("SELECT SklZas_ks, SklZas_kc, rowid FROM \"%1\" WHERE Cis_Vyr = "
                                 "? AND Cis_Sklad = ?")
                      .arg(r.zas));
    sqlite3_stmt* zasobaZapis = r.prepare(
        QStringLiteral("UPDATE \"%1\" SET SklZas_ks = ?, SklZas_kc = ?, Posl_Zmena = ? WHERE "
                       "rowid = ?")
            .arg(r.zas));
    sqlite3_stmt* zaznamZapis = r.prepare(
        QStringLiteral("UPDATE \"%1\" SET Mnozstvi = ?, SklCena = ?, PCena = ?, Dat_Plneni = ? "
                       "WHERE rowid = ?")
            .arg(r.den));
    sqlite3_stmt* polozkaZapis =
        r.prepare(QStringLiteral("UPDATE \"%1\" SET Stav = 'V' WHERE rowid = ?").arg(r.pol));
    // The product's totals follow the correction.
    sqlite3_stmt* vyrobek = r.prepare(
        QStringLiteral("SELECT SklZas_Ks, SklZas_Kc, Rezervace FROM \"%1\" WHERE Cis_vyr = ?")
            .arg(r.vyr));
    sqlite3_stmt* vyrobekZapis =
        r.prepare(QStringLiteral("UPDATE \"%1\" SET SklZas_Ks = ?, SklZas_Kc = ?, DisponMn = ?, "
                                 "Posl_Zmena = ? WHERE Cis_vyr = ?")
                      .arg(r.vyr));
    for (auto _ : state) {
        state.PauseTiming();
        zmenMnozstvi(r.h);
        state.ResumeTiming();
        Database::Transaction tx(db);
        sqlite3_bind_int(hlavicka, 1, kPrijemka);
        sqlite3_step(hlavicka);
        // Copied out before the reset, because the column's text pointer is no longer valid after
        // sqlite3_reset.
        const QByteArray datum(reinterpret_cast<const char*>(sqlite3_column_text(hlavicka, 1)));
        sqlite3_reset(hlavicka);
        sqlite3_bind_int(polozky, 1, kPrijemka);
        // polozky stays on its current row through the loop body, so columns 4 and 5 read further
        // down belong to the same item.
        while (sqlite3_step(polozky) == SQLITE_ROW) {
            const qint64 cisVyr = sqlite3_column_int64(polozky, 1);
            // Copied because it is bound to zasoba with SQLITE_STATIC and must outlive that step.
            const QByteArray sklad(reinterpret_cast<const char*>(sqlite3_column_text(polozky, 2)));
            const double q = sqlite3_column_double(polozky, 3);
            sqlite3_bind_int(zaznam, 1, kPrijemka);
            sqlite3_bind_int(zaznam, 2, sqlite3_column_int(polozky, 0));
            sqlite3_step(zaznam);
            const double stareQ = sqlite3_column_double(zaznam, 0);
            const double staraV = sqlite3_column_double(zaznam, 1);
            const qint64 radekZaznamu = sqlite3_column_int64(zaznam, 2);
            sqlite3_reset(zaznam);
            // Old unit value times new quantity: a record of 5 pieces worth 50 and a new quantity
            // 6 give 50 / 5 * 6 = 60; an old quantity of 0 gives 0 instead of dividing by zero.
            const double n = stareQ != 0 ? staraV / stareQ * q : 0;
            sqlite3_bind_int64(zasoba, 1, cisVyr);
            sqlite3_bind_text(zasoba, 2, sklad.constData(), -1, SQLITE_STATIC);
            sqlite3_step(zasoba);
            const double ks = sqlite3_column_double(zasoba, 0);
            const double kc = sqlite3_column_double(zasoba, 1);
            const qint64 radek = sqlite3_column_int64(zasoba, 2);
            sqlite3_reset(zasoba);
            // Moved by the differences: with quantity 5 to 6 and value 50 to 60, ks grows by 1 and
            // kc by 10.
            sqlite3_bind_double(zasobaZapis, 1, ks + q - stareQ);
            sqlite3_bind_double(zasobaZapis, 2, kc + n - staraV);
            sqlite3_bind_text(zasobaZapis, 3, "2026-12-11 12:00:00.000", -1, SQLITE_STATIC);
            sqlite3_bind_int64(zasobaZapis, 4, radek);
            sqlite3_step(zasobaZapis);
            sqlite3_reset(zasobaZapis);
            sqlite3_bind_int64(vyrobek, 1, cisVyr);
            sqlite3_step(vyrobek);
            const double vks = sqlite3_column_double(vyrobek, 0);
            const double vkc = sqlite3_column_double(vyrobek, 1);
            const double vrez = sqlite3_column_double(vyrobek, 2);
            sqlite3_reset(vyrobek);
            sqlite3_bind_double(vyrobekZapis, 1, vks + q - stareQ);
            sqlite3_bind_double(vyrobekZapis, 2, vkc + n - staraV);
            // DisponMn is the new stock less the product's reservation.
            sqlite3_bind_double(vyrobekZapis, 3, vks + q - stareQ - vrez);
            sqlite3_bind_text(vyrobekZapis, 4, "2026-12-11 12:00:00.000", -1, SQLITE_STATIC);
            sqlite3_bind_int64(vyrobekZapis, 5, cisVyr);
            sqlite3_step(vyrobekZapis);
            sqlite3_reset(vyrobekZapis);
            sqlite3_bind_double(zaznamZapis, 1, q);
            sqlite3_bind_double(zaznamZapis, 2, n);
            // The record's PCena is the item's Cena_ZobrC, read from polozky's current row.
            sqlite3_bind_double(zaznamZapis, 3, sqlite3_column_double(polozky, 4));
            sqlite3_bind_text(zaznamZapis, 4, datum.constData(), -1, SQLITE_STATIC);
            sqlite3_bind_int64(zaznamZapis, 5, radekZaznamu);
            sqlite3_step(zaznamZapis);
            sqlite3_reset(zaznamZapis);
            sqlite3_bind_int64(polozkaZapis, 1, sqlite3_column_int64(polozky, 5));
            sqlite3_step(polozkaZapis);
            sqlite3_reset(polozkaZapis);
        }
        // Reset so the next iteration runs the item query from its first row.
        sqlite3_reset(polozky);
        tx.commit();
    }
    // Finalized once after the last iteration, as each was prepared once.
    for (sqlite3_stmt* s : {hlavicka, polozky, zaznam, zasoba, zasobaZapis, zaznamZapis,
                            polozkaZapis, vyrobek, vyrobekZapis})
        sqlite3_finalize(s);
}

// One item of an open receipt saved through the entry controller: its quantity changed, the
// reservation moved, the header's totals with it.
void BM_ReceiptItemSave(benchmark::State& state) {
    Database& db = *data().db;
    // A receipt of its own, open, with one item.
    const int cislo = 2;
    {
        Database::Transaction tx(db);
        Table h(db, prijemkaSkladu().hlavicka);
        h.open();
        // Inserted only when missing, so a repeated run reuses the receipt; STAV "0" leaves it
        // unclosed, unlike the "2" a closing sets.
        if (!h.findKey({cislo})) {
            h.insert();
            h.field(QStringLiteral("CIS_UCTU")).setInteger(cislo);
            h.field(QStringLiteral("STAV")).setString(QStringLiteral("0"));
            h.field(QStringLiteral("DRUH")).setString(QStringLiteral("PRI"));
            h.field(QStringLiteral("Druh_Ceny")).setString(QStringLiteral("NC"));
            h.field(QStringLiteral("Cis_Sklad")).setString(QStringLiteral("1"));
            h.post();
        }
        tx.commit();
    }
    TDataCis dm(db);
    NastaveniPohybu n = data().nastaveni;
    // The rules read the movement settings through a lambda holding its own copy of n.
    doklad::InstalujPravidlaDokladu(dm, [n] { return n; });
    CenyDataCis ceny(dm);
    VyberVyrobkuBezVolby vyber(dm);
    NastaveniProgramu program;
    doklad::RizeniDokladu r(dm, doklad::prijemka(), ceny, vyber, program, n);
    // The controller's tables are opened before the header and item are looked up.
    for (Table* t : {dm.TableHlaPrij, dm.TablePolPrij, dm.TableVyr, dm.TableCisUctu})
        t->open();
    dm.TableHlaPrij->findKey({cislo});
    // The header is put into edit before any item is saved, and again at the end of each
    // iteration, so every save starts from the same state.
    dm.TableHlaPrij->edit();
    // Item 1 is created once through the controller, from product "1" with quantity 5 and price
    // 10, only if the receipt does not have it yet.
    if (!dm.TablePolPrij->findKey({cislo, 1})) {
        r.VlozPolozku(1);
        r.NactiVyrobek(QStringLiteral("1"), true);
        r.ClickUlozPol({{QStringLiteral("Mnozstvi"), QStringLiteral("5")},
                        {QStringLiteral("Cena_Zobr"), QStringLiteral("10")},
                        {QStringLiteral("Cena_Skl"), QStringLiteral("10")}});
    }
    int i = 0;
    for (auto _ : state) {
        dm.TablePolPrij->findKey({cislo, 1});
        r.OpravPolozku();
        // i = 1 gives 6 and i = 2 gives 5, so each timed save changes the quantity from the one
        // before, starting from the 5 it was created with.
        const QString q = QString::number(5 + (++i % 2));
        if (!r.ClickUlozPol({{QStringLiteral("Mnozstvi"), q},
                             {QStringLiteral("Cena_Zobr"), QStringLiteral("10")},
                             {QStringLiteral("Cena_Skl"), QStringLiteral("10")}}))
            state.SkipWithError("not saved");
        dm.TableHlaPrij->edit();
    }
}

} // namespace

// Registration order is run order: the raw closing runs first, then the engine's, which finds the
// receipt as the raw one left it.
BENCHMARK(BM_ReceiptClose100Raw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReceiptClose100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReceiptCorrect100Raw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReceiptCorrect100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReceiptItemSave)->Unit(benchmark::kMillisecond);
