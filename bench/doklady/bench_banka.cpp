// Bank statements: a bank's file of 10 000 items read, against decoding it and splitting it into
// lines; the same file imported (statement, items, the invoice looked up for every incoming
// payment, the log), against raw SQLite doing the same reads and writes in one transaction; a
// statement of 1 000 payments closed against raw SQL updating the invoices and the items; the
// database check of the demo data root against SQLite's integrity_check alone.
#include "codec.h"
#include "database.h"
#include "demo.h"
#include "gpc.h"
#include "import_gpc.h"
#include "kontrola_databazi.h"
#include "root_lock.h"
#include "table.h"
#include "table_check.h"
#include "vypisy.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace brix;
using namespace brix::banka;

namespace {

// Benchmarks the banking code with Google Benchmark, pairing each library call with a hand-written
// baseline that does the same work. One GPC file, built once by soubor(), feeds the read, split
// and import benchmarks. Koren gives each import benchmark its own temporary root seeded with
// kFaktur issued invoices, and Uzavirani adds one open statement whose items pay those invoices.
// Per-run resets (vyprazdni, otevri) run with timing paused, so every measured run starts from the
// same data. The check benchmarks share one demo root, built lazily by demo() and kept until exit.
constexpr int kPolozek = 10000;
// Sizes the invoice table, the variable-symbol range of the generated items (1 to 2 × kFaktur) and
// the number of items in the statement that Uzavirani closes.
constexpr int kFaktur = 1000;

// The header turnovers are summed from the items as they are made, so they agree with the items.
// Example: i = 3 gives a debit of 10003 with variable symbol 4, and i = 2000 wraps back to symbol
// 1.
QByteArray souborGpc(int cisloVypisu = 1) {
    VypisGpc v;
    v.ucet = QStringLiteral("0000000123456702");
    v.nazev = QStringLiteral("BARVY LAKY KOLÍN");
    v.datum = v.datumStarehoZustatku = QDate(2025, 6, 30);
    v.cislo = cisloVypisu;
    for (int i = 0; i < kPolozek; ++i) {
        PolozkaGpc p;
        p.ucet = v.ucet;
        p.predcisliProti = QStringLiteral("19");
        p.cisloProti = QString::number(2000145399 + i);
        p.kodBanky = QStringLiteral("0800");
        p.castka = 10000 + i;
        // i = 3, 7, 11, … are debits, so 2500 of the 10 000 items are outgoing and 7500 are
        // incoming.
        p.kod = i % 4 == 3 ? Debet : Kredit;
        // i = 999 gives "1000", the last invoice, and i = 1000 gives "1001", for which Koren has
        // no invoice.
        p.varSymbol = QString::number(1 + i % (2 * kFaktur)); // half name no invoice
        p.datumValuty = p.datumZauctovani = v.datum;
        p.nazev = QStringLiteral("Odběratel %1").arg(i);
        (p.prijem() ? v.obratKredit : v.obratDebet) += p.castkaSeZnamenkem();
        v.polozky.push_back(p);
    }
    v.novyZustatek = v.obratKredit - v.obratDebet;
    return zapisGpc({v});
}

// Function-local static: the file is built on the first call and the same bytes are reused by
// every benchmark after that.
const QByteArray& soubor() {
    static const QByteArray s = souborGpc();
    return s;
}

// Times only the parse into statements. SkipWithError marks the run as failed instead of reporting
// a time, and DoNotOptimize keeps the result from being discarded.
void BM_CteniGpc(benchmark::State& state) {
    for (auto _ : state) {
        const CteniGpc c = ctiGpc(soubor(), QStringLiteral("b.gpc"));
        if (!c.ok()) state.SkipWithError("not read");
        benchmark::DoNotOptimize(c.vypisy.size());
    }
}
BENCHMARK(BM_CteniGpc)->Unit(benchmark::kMillisecond);

// Lower bound for BM_CteniGpc: only decoding and splitting on CRLF, with no field parsing.
void BM_RozdeleniNaRadky(benchmark::State& state) {
    for (auto _ : state) {
        const QStringList radky = decode(soubor()).split(QStringLiteral("\r\n"));
        benchmark::DoNotOptimize(radky.size());
    }
}
BENCHMARK(BM_RozdeleniNaRadky)->Unit(benchmark::kMillisecond);

// A data root with the issued invoices the payments name.
struct Koren {
    // Declared before db, so members are destroyed in reverse order and the database is closed
    // before the temporary directory is removed.
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    Koren() {
        db = Database::open(dir.path());
        db->relaxDurability();
        // All 1000 inserts share one transaction, committed at the end of the constructor.
        Database::Transaction tr(*db);
        Table f(*db, kFakturyVydane);
        f.open();
        for (int i = 1; i <= kFaktur; ++i) {
            f.insert();
            // Invoice numbers run 1 to kFaktur, so they match the variable symbols "1" to "1000"
            // of the generated items.
            f.field(QStringLiteral("CIS_UCTU")).setInteger(i);
            f.field(QStringLiteral("CENA_CELK")).setFloat(5000);
            f.field(QStringLiteral("CIS_FIRMY")).setFloat(i % 30);
            f.field(QStringLiteral("NAZEV")).setString(QStringLiteral("Odběratel %1").arg(i));
            f.post();
        }
        tr.commit();
    }
    // Removes only statement headers and items. The invoices stay, so every import run looks them
    // up in the same table.
    void vyprazdni() {
        for (const QString& t : {kHlavickyVypisu, kPolozkyVypisu})
            db->exec(QStringLiteral("DELETE FROM ") + db->table(t).sqlName);
    }
};

// The root is built once per benchmark, outside the timed loop. SetItemsProcessed makes the report
// show items per second.
void BM_ImportGpc(benchmark::State& state) {
    Koren k;
    // Answers "BV" for any input, so every statement is filed under that document kind.
    const auto druh = [](const QString&) -> std::optional<QString> { return QStringLiteral("BV"); };
    for (auto _ : state) {
        state.PauseTiming();
        k.vyprazdni();
        state.ResumeTiming();
        const ImportGpc v = importujGpc(*k.db, soubor(), QStringLiteral("b.gpc"), druh);
        if (!v.ok) state.SkipWithError(v.chyba.toUtf8().constData());
    }
    state.SetItemsProcessed(state.iterations() * kPolozek);
}
BENCHMARK(BM_ImportGpc)->Unit(benchmark::kMillisecond);

// The same work by hand: the file read, then in one transaction the header, every item, the
// invoice looked up for each incoming payment, the log.
void BM_ImportGpcRaw(benchmark::State& state) {
    Koren k;
    // The raw handle belongs to the same connection, so the hand-written SQL sees the same tables
    // as the library.
    sqlite3* h = k.db->handle();
    const QByteArray hlav = k.db->table(kHlavickyVypisu).sqlName.toUtf8();
    const QByteArray pol = k.db->table(kPolozkyVypisu).sqlName.toUtf8();
    const QByteArray fa = k.db->table(kFakturyVydane).sqlName.toUtf8();
    const QByteArray kon = k.db->table(QStringLiteral("Ciselnik\\Kontrola")).sqlName.toUtf8();
    for (auto _ : state) {
        state.PauseTiming();
        k.vyprazdni();
        state.ResumeTiming();
        const CteniGpc c = ctiGpc(soubor(), QStringLiteral("b.gpc"));
        // BEGIN IMMEDIATE takes the write lock at once, and every statement up to COMMIT is part
        // of this one transaction.
        sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        // The log table is emptied inside the transaction on each run; vyprazdni does not touch
        // it.
        sqlite3_exec(h, ("DELETE FROM " + kon).constData(), nullptr, nullptr, nullptr);
        // Preparing and finalizing happen inside the timed region, so their cost counts just as it
        // would inside importujGpc.
        sqlite3_stmt *sh, *sp, *sf, *sk;
        sqlite3_prepare_v2(h,
                           ("INSERT INTO " + hlav +
                            " (druh_dokl, cis_dokl, datum, popis, kredit, debet, status) VALUES "
                            "(?,?,?,?,?,?,0)")
                               .constData(),
                           -1, &sh, nullptr);
        sqlite3_prepare_v2(h,
                           ("INSERT INTO " + pol +
                            " (druh_dokl, cis_dokl, porcis, datum, p_v, popis, var_symbol, odkaz, "
                            "cena, ucet, banka, firma, firma_nazev, status) VALUES "
                            "(?,?,?,?,?,?,?,?,?,?,?,?,?,0)")
                               .constData(),
                           -1, &sp, nullptr);
        sqlite3_prepare_v2(
            h, ("SELECT platba, cis_firmy, nazev FROM " + fa + " WHERE cis_uctu = ?").constData(),
            -1, &sf, nullptr);
        sqlite3_prepare_v2(h,
                           ("INSERT INTO " + kon +
                            " (hlklicvyr, popis_chyby, spat_hodn, spr_hodn) VALUES (?,?,?,?)")
                               .constData(),
                           -1, &sk, nullptr);
        for (const VypisGpc& v : c.vypisy) {
            const QByteArray cislo = cisloVypisu(v).toUtf8();
            const QByteArray datum = v.datum.toString(Qt::ISODate).toUtf8();
            sqlite3_bind_text(sh, 1, "BV", -1, SQLITE_STATIC);
            sqlite3_bind_text(sh, 2, cislo.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(sh, 3, datum.constData(), -1, SQLITE_TRANSIENT);
            // The QByteArray from toUtf8() dies at the end of this statement. SQLITE_TRANSIENT
            // makes SQLite copy the text during the call.
            sqlite3_bind_text(sh, 4, v.nazev.toUtf8().constData(), -1, SQLITE_TRANSIENT);
            // GPC amounts are in hundredths: 10000 is bound as 100.0.
            sqlite3_bind_double(sh, 5, v.obratKredit / 100.0);
            sqlite3_bind_double(sh, 6, v.obratDebet / 100.0);
            sqlite3_step(sh);
            sqlite3_reset(sh);
            int porCis = 0;
            for (const PolozkaGpc& p : v.polozky) {
                const QByteArray vs = bezNul(p.varSymbol).toUtf8();
                // Log key of the statement number, a slash and the running item number, with
                // porCis starting at 1.
                const QByteArray klic = cislo + '/' + QByteArray::number(++porCis);
                sqlite3_bind_text(sp, 1, "BV", -1, SQLITE_STATIC);
                sqlite3_bind_text(sp, 2, cislo.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_int(sp, 3, porCis);
                sqlite3_bind_text(sp, 4,
                                  p.datumZauctovani.toString(Qt::ISODate).toUtf8().constData(), -1,
                                  SQLITE_TRANSIENT);
                sqlite3_bind_text(sp, 5, p.prijem() ? "P" : "V", -1, SQLITE_STATIC);
                sqlite3_bind_text(sp, 6, p.nazev.toUtf8().constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(sp, 7, vs.constData(), -1, SQLITE_TRANSIENT);
                // sqlite3_reset keeps old bindings, so link, firm and firm-name are set back to
                // NULL for every item. Otherwise an unmatched item would inherit the previous
                // match.
                sqlite3_bind_null(sp, 8);
                sqlite3_bind_null(sp, 12);
                sqlite3_bind_null(sp, 13);
                sqlite3_bind_double(sp, 9, p.castkaSeZnamenkem() / 100.0);
                sqlite3_bind_text(sp, 10, ucetProti(p).toUtf8().constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(sp, 11, p.kodBanky.toUtf8().constData(), -1, SQLITE_TRANSIENT);
                if (p.prijem()) {
                    // "1001" and above find no row, and nalezena is false.
                    sqlite3_bind_int64(sf, 1, vs.toLongLong());
                    const bool nalezena = sqlite3_step(sf) == SQLITE_ROW;
                    // Only an unpaid invoice (platba 0) is linked to the item. A found but already
                    // paid invoice is still logged as "spárováno".
                    if (nalezena && !sqlite3_column_int(sf, 0)) {
                        sqlite3_bind_text(sp, 8, vs.constData(), -1, SQLITE_TRANSIENT);
                        sqlite3_bind_text(sp, 12, QByteArray::number(sqlite3_column_int(sf, 1)), -1,
                                          SQLITE_TRANSIENT);
                        sqlite3_bind_text(sp, 13,
                                          reinterpret_cast<const char*>(sqlite3_column_text(sf, 2)),
                                          -1, SQLITE_TRANSIENT);
                    }
                    // Reset only after the columns are read, because column values are no longer
                    // valid once the statement is reset.
                    sqlite3_reset(sf);
                    // Only incoming payments are looked up and logged. Debits get neither a lookup
                    // nor a log row.
                    sqlite3_bind_text(sk, 1, klic.constData(), -1, SQLITE_TRANSIENT);
                    sqlite3_bind_text(sk, 2, nalezena ? "spárováno" : "bez faktury", -1,
                                      SQLITE_STATIC);
                    sqlite3_bind_text(sk, 3, vs.constData(), -1, SQLITE_TRANSIENT);
                    sqlite3_bind_text(sk, 4, vs.constData(), -1, SQLITE_TRANSIENT);
                    sqlite3_step(sk);
                    sqlite3_reset(sk);
                }
                // The item is inserted last, so the link bindings set by the lookup are in place.
                sqlite3_step(sp);
                sqlite3_reset(sp);
            }
        }
        // All four statements are finalized before COMMIT.
        for (sqlite3_stmt* s : {sh, sp, sf, sk})
            sqlite3_finalize(s);
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    }
    state.SetItemsProcessed(state.iterations() * kPolozek);
}
BENCHMARK(BM_ImportGpcRaw)->Unit(benchmark::kMillisecond);

// A statement of 1 000 payments, each of another invoice, made open again before every run.
struct Uzavirani : Koren {
    // Statement key of kind "BV" and number "1". The raw variant hard-codes the same values in its
    // SQL.
    KlicVypisu k{QStringLiteral("BV"), QStringLiteral("1")};
    // Seeds one open header and kFaktur incoming items, where item i points to invoice i.
    Uzavirani() {
        Database::Transaction tr(*db);
        Table h(*db, kHlavickyVypisu);
        h.open();
        h.insert();
        h.field(QStringLiteral("Druh_Dokl")).setString(k.druh);
        h.field(QStringLiteral("Cis_Dokl")).setString(k.cislo);
        h.field(QStringLiteral("Status")).setInteger(0);
        h.post();
        Table p(*db, kPolozkyVypisu);
        p.open();
        for (int i = 1; i <= kFaktur; ++i) {
            p.insert();
            p.field(QStringLiteral("Druh_Dokl")).setString(k.druh);
            p.field(QStringLiteral("Cis_Dokl")).setString(k.cislo);
            p.field(QStringLiteral("PorCis")).setInteger(i);
            p.field(QStringLiteral("P_V")).setString(QStringLiteral("P"));
            p.field(QStringLiteral("Odkaz")).setString(QString::number(i));
            // 2000 is below the invoice total of 5000 set in Koren, so one close leaves every
            // invoice part-paid, with platba 0 and no payment date.
            p.field(QStringLiteral("Cena")).setFloat(2000);
            p.field(QStringLiteral("Datum")).setValue(QDate(2025, 7, 1));
            p.field(QStringLiteral("Status")).setInteger(0);
            p.post();
        }
        tr.commit();
    }
    // Without this reset the next run would find every item already closed (status 1), and
    // zaplaceno would keep growing. NULL zaplaceno is read as 0 by coalesce in the raw update.
    void otevri() {
        db->exec(
            QStringLiteral("UPDATE %1 SET status = 0").arg(db->table(kHlavickyVypisu).sqlName));
        db->exec(QStringLiteral("UPDATE %1 SET status = 0").arg(db->table(kPolozkyVypisu).sqlName));
        db->exec(QStringLiteral("UPDATE %1 SET zaplaceno = NULL, platba = 0, datum_zaplac = NULL")
                     .arg(db->table(kFakturyVydane).sqlName));
    }
};

// The fixture is built once. Only uzavriVypis is timed, and it fails the run if the statement does
// not end up closed.
void BM_UzavreniVypisu(benchmark::State& state) {
    Uzavirani u;
    for (auto _ : state) {
        state.PauseTiming();
        u.otevri();
        state.ResumeTiming();
        if (!uzavriVypis(*u.db, u.k).uzavren) state.SkipWithError("not closed");
    }
}
BENCHMARK(BM_UzavreniVypisu)->Unit(benchmark::kMillisecond);

void BM_UzavreniVypisuRaw(benchmark::State& state) {
    Uzavirani u;
    sqlite3* h = u.db->handle();
    const QByteArray pol = u.db->table(kPolozkyVypisu).sqlName.toUtf8();
    const QByteArray fa = u.db->table(kFakturyVydane).sqlName.toUtf8();
    const QByteArray hlav = u.db->table(kHlavickyVypisu).sqlName.toUtf8();
    for (auto _ : state) {
        state.PauseTiming();
        u.otevri();
        state.ResumeTiming();
        sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt *sel, *upf, *upp;
        // The open incoming items of BV/1 in porcis order: 1000 rows per run.
        sqlite3_prepare_v2(h,
                           ("SELECT rowid, odkaz, cena, datum FROM " + pol +
                            " WHERE druh_dokl = 'BV' AND cis_dokl = '1' AND status = 0 AND p_v = "
                            "'P' ORDER BY porcis")
                               .constData(),
                           -1, &sel, nullptr);
        // ?1 is the amount, ?2 the item date and ?3 the invoice number. Example: zaplaceno NULL
        // plus 2000 gives 2000, and platba = (5000 <= 2000) is 0. The CASE has no ELSE, so
        // datum_zaplac stays NULL.
        sqlite3_prepare_v2(h,
                           ("UPDATE " + fa +
                            " SET zaplaceno = coalesce(zaplaceno, 0) + ?1, platba = "
                            "(cena_celk <= coalesce(zaplaceno, 0) + ?1), datum_zaplac = CASE WHEN "
                            "cena_celk <= coalesce(zaplaceno, 0) + ?1 THEN ?2 END WHERE "
                            "cis_uctu = ?3")
                               .constData(),
                           -1, &upf, nullptr);
        sqlite3_prepare_v2(h, ("UPDATE " + pol + " SET status = 1 WHERE rowid = ?").constData(), -1,
                           &upp, nullptr);
        // Each selected row drives one invoice update and one item update, with both updates run
        // while sel is still stepping.
        while (sqlite3_step(sel) == SQLITE_ROW) {
            sqlite3_bind_double(upf, 1, sqlite3_column_double(sel, 2));
            // Copies the item's date value straight from the current row into the update.
            sqlite3_bind_value(upf, 2, sqlite3_column_value(sel, 3));
            // odkaz was stored as text ("1" to "1000"). Reading it as int64 turns it into the
            // invoice number that is matched against cis_uctu.
            sqlite3_bind_int64(upf, 3, sqlite3_column_int64(sel, 1));
            sqlite3_step(upf);
            sqlite3_reset(upf);
            sqlite3_bind_int64(upp, 1, sqlite3_column_int64(sel, 0));
            sqlite3_step(upp);
            sqlite3_reset(upp);
        }
        for (sqlite3_stmt* s : {sel, upf, upp})
            sqlite3_finalize(s);
        // Closes every header in the table; Uzavirani creates only one.
        sqlite3_exec(h, ("UPDATE " + hlav + " SET status = 1").constData(), nullptr, nullptr,
                     nullptr);
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    }
}
BENCHMARK(BM_UzavreniVypisuRaw)->Unit(benchmark::kMillisecond);

// The demo data root, made once.
struct Demo {
    // Reverse destruction order releases zamek first, then db, and removes the directory last.
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    std::unique_ptr<RootLock> zamek;
    Demo() {
        // Building the demo data can fail. The exception leaves the static in demo()
        // uninitialized, so the next call tries again.
        if (!VytvorDemo(dir.path()).ok) throw std::runtime_error("demo not made");
        // create = false opens the root that VytvorDemo has just written.
        db = Database::open(dir.path(), {.create = false});
        zamek = std::make_unique<RootLock>(dir.path());
    }
};

// Built on the first call from a check benchmark, outside its timed loop, and shared by all three.
Demo& demo() {
    static Demo d;
    return d;
}

// Full check against the demo root. Any finding fails the run, because the demo data is expected
// to pass.
void BM_KontrolaDatabazi(benchmark::State& state) {
    Demo& d = demo();
    for (auto _ : state) {
        const KontrolaDatabazi k = ZkontrolujDatabaze(*d.db, *d.zamek);
        if (!k.bezChyb()) state.SkipWithError("findings on the demo");
    }
}
BENCHMARK(BM_KontrolaDatabazi)->Unit(benchmark::kMillisecond);

// The table checks alone, without the store's integrity check and the report file.
void BM_KontrolaTabulek(benchmark::State& state) {
    Demo& d = demo();
    // The stored-table list is fetched once, outside the loop, so only the checks themselves are
    // timed.
    const QStringList ulozene = d.db->storedTables();
    for (auto _ : state)
        for (const QString& a : AdresareKontroly())
            benchmark::DoNotOptimize(checkDirectoryTables(*d.db, a, ulozene).size());
}
BENCHMARK(BM_KontrolaTabulek)->Unit(benchmark::kMillisecond);

void BM_IntegrityCheck(benchmark::State& state) {
    Demo& d = demo();
    for (auto _ : state)
        sqlite3_exec(d.db->handle(), "PRAGMA integrity_check", nullptr, nullptr, nullptr);
}
BENCHMARK(BM_IntegrityCheck)->Unit(benchmark::kMillisecond);

} // namespace

// Defines main(), which runs every benchmark registered above.
BENCHMARK_MAIN();
