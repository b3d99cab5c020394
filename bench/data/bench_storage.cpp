// The storage engine on both stores, in one run, each against its raw client doing the same
// work in the same process (raw SQLite; raw libpq on the PostgreSQL server the run starts on a
// Unix socket, as the tests do): a full scan of 1,000,000 ledger rows in index order, key seeks,
// 100,000 inserts in one transaction (on the server by COPY, and row by row for comparison), and
// closing a receipt of 100 items.
#include "bulk_insert.h"
#include "database.h"
#include "koren.h"
#include "raw_closing.h"
#include "table.h"
#include "test_server.h"
#include "zauctovani.h"

#include <QDate>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <charconv>
#include <random>

using namespace brix;
using brix::sklad::KontextPohybu;
using brix::sklad::NastaveniPohybu;
using brix::sklad::Zauctovani;
using Rodina = brix::sklad::RodinaDokladu;

namespace {

// 1,000,000 ledger rows in documents of 10 items, so documents are numbered 0..99,999.
constexpr int kRows = 1000000;
constexpr int kItemsPerDocument = 10;
// Rows per insert iteration, all written in one transaction.
constexpr int kInserts = 100000;
// Items on the receipt that the closing benchmarks close.
constexpr int kPolozek = 100;
// Number of the receipt written, closed and reopened by every closing benchmark.
constexpr int kPrijemka = 1;

// A data root on the store: brix.sqlite, or a new database of the run's server.
std::unique_ptr<Database> openRoot(const QString& dir, bool server) {
    // On the server every root gets a new database of the one shared test server, registered for
    // the directory before it is opened. If the server did not start, or no database could be
    // made, the program stops.
    if (server) {
        test::TestServer& s = test::TestServer::instance();
        if (!s.running()) qFatal("%s", qPrintable(s.failure()));
        QString error;
        const QString database = s.newDatabase(&error);
        if (database.isEmpty()) qFatal("%s", qPrintable(error));
        setStorageServer(dir, database);
    }
    auto db = Database::open(dir);
    db->relaxDurability();
    return db;
}

// ---------------------------------------------------------------- raw libpq

PGresult* pgExec(PGconn* c, const QByteArray& sql) {
    // COPY_IN is accepted as well, so the same helper can start a COPY. Any other status stops the
    // program, and the caller must PQclear the result.
    PGresult* r = PQexec(c, sql.constData());
    const ExecStatusType s = PQresultStatus(r);
    if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK && s != PGRES_COPY_IN)
        qFatal("%s: %s", sql.constData(), PQerrorMessage(c));
    return r;
}

void pgPrepare(PGconn* c, const char* name, const QString& sql) {
    // No parameter types are given, so the server infers them from the statement text.
    PGresult* r = PQprepare(c, name, sql.toUtf8().constData(), 0, nullptr);
    if (PQresultStatus(r) != PGRES_COMMAND_OK) qFatal("%s", PQerrorMessage(c));
    PQclear(r);
}

PGresult* pgRun(PGconn* c, const char* name, std::initializer_list<QByteArray> params) {
    // Parameters are sent as text, at most 16; the callers pass at most ten. A null QByteArray is
    // sent as SQL NULL.
    const char* values[16];
    int n = 0;
    for (const QByteArray& p : params)
        values[n++] = p.isNull() ? nullptr : p.constData();
    PGresult* r = PQexecPrepared(c, name, n, values, nullptr, nullptr, 0);
    const ExecStatusType s = PQresultStatus(r);
    if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK) qFatal("%s: %s", name, PQerrorMessage(c));
    return r;
}

QByteArray num(double v) {
    // to_chars writes the shortest text that parses back to the same double; for example, 3.5
    // gives "3.5".
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return QByteArray(buf, int(r.ptr - buf));
}

double dbl(const PGresult* r, int row, int col) {
    // Parses the text form of a cell. An empty or unparsable cell, such as NULL, leaves 0.
    double v = 0;
    const char* p = PQgetvalue(r, row, col);
    std::from_chars(p, p + PQgetlength(r, row, col), v);
    return v;
}

qint64 integer(const PGresult* r, int row, int col) {
    // Integer counterpart of dbl, with the same result of 0 for an empty or unparsable cell.
    qint64 v = 0;
    const char* p = PQgetvalue(r, row, col);
    std::from_chars(p, p + PQgetlength(r, row, col), v);
    return v;
}

// ---------------------------------------------------------------- the ledger

struct Ledger {
    // The directory owns the root, and the table's SQL name is kept for the raw queries.
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    QString sqlName;

    // Fills all rows through BulkInsert in one transaction, reusing one values vector set by field
    // name. Row i belongs to document doc = i / 10 as item i % 10 + 1. Its type is the letter of
    // "DPRV" at doc % 4, so doc 6 gives "R". The seeks rebuild exactly this key.
    explicit Ledger(bool server) {
        db = openRoot(dir.path(), server);
        const TableDef& def = db->table("Sklady\\SklPol");
        sqlName = def.sqlName;
        Database::Transaction tx(*db);
        BulkInsert insert(*db, def);
        QVector<QVariant> values(def.fields.size());
        auto set = [&](const char* field, const QVariant& v) { values[def.fieldIndex(field)] = v; };
        std::mt19937 rnd(7);
        for (int i = 0; i < kRows; ++i) {
            const int doc = i / kItemsPerDocument;
            set("Cis_Uctu", doc + 1);
            set("PorCis", i % kItemsPerDocument + 1);
            set("Druh_Uctu", QStringLiteral("DPRV").mid(doc % 4, 1));
            set("Dat_Plneni", QDate(2020, 1, 1).addDays(doc % 1500));
            set("P_V", doc % 2 ? QStringLiteral("P") : QStringLiteral("V"));
            set("Cis_Vyr", int(rnd() % 20000) + 1);
            set("Cis_Sklad", QStringLiteral("S%1").arg(doc % 3));
            set("Mnozstvi", double(rnd() % 1000) / 4);
            set("SklCena", double(rnd() % 100000) / 100);
            set("PCena", double(rnd() % 100000) / 100);
            insert.insert(values);
        }
        insert.finish();
        tx.commit();
        // Statistics for the million rows are gathered after the commit. VACUUM cannot run inside
        // a transaction block.
        if (server) PQclear(pgExec(db->pgHandle(), "VACUUM ANALYZE " + sqlName.toUtf8()));
    }
};

// Each ledger is built on first use only. A run limited to SQLite benchmarks never calls the test
// server.
Ledger& ledger(bool server) {
    static Ledger sqlite(false);
    if (!server) return sqlite;
    static Ledger pg(true);
    return pg;
}

// Opens the table each iteration and walks it in index order, reading Mnozstvi through a field
// handle fetched once. The count check catches a scan that stops early.
void scanCursor(benchmark::State& state, bool server) {
    Ledger& l = ledger(server);
    for (auto _ : state) {
        Table t(*l.db, "Sklady\\SklPol");
        t.open();
        double sum = 0;
        qint64 n = 0;
        Field m = t.field("Mnozstvi");
        for (t.first(); !t.eof(); t.next()) {
            sum += m.asFloat();
            ++n;
        }
        benchmark::DoNotOptimize(sum);
        if (n != kRows) state.SkipWithError("wrong count");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void scanRawSqlite(benchmark::State& state) {
    Ledger& l = ledger(false);
    // Orders by the same three columns as the cursor's index, so both scans return rows in the
    // same order. The statement is prepared inside the loop, just as the cursor is reopened.
    const QByteArray sql =
        QStringLiteral(
            "SELECT rowid, Cis_Uctu, PorCis, Druh_Uctu, Dat_Plneni, P_V, Cis_Vyr, Cis_Sklad, "
            "Mnozstvi, SklCena, PCena FROM \"%1\" ORDER BY Druh_Uctu, Cis_Uctu, PorCis")
            .arg(l.sqlName)
            .toUtf8();
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(l.db->handle(), sql.constData(), -1, &st, nullptr);
        double sum = 0;
        qint64 n = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            // Read every column as the cursor does, into values a program can keep.
            QVariant row[11];
            // NULL and blob columns leave their value invalid.
            for (int c = 0; c < 11; ++c) {
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_INTEGER:
                    row[c] = qint64(sqlite3_column_int64(st, c));
                    break;
                case SQLITE_FLOAT:
                    row[c] = sqlite3_column_double(st, c);
                    break;
                case SQLITE_TEXT:
                    row[c] =
                        QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                          sqlite3_column_bytes(st, c));
                    break;
                default:
                    break;
                }
            }
            // Column 8 is Mnozstvi in the SELECT list above.
            sum += row[8].toDouble();
            ++n;
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(sum);
        if (n != kRows) state.SkipWithError("wrong count");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// One query for the whole table in the index's order, every value read into a value a program
// can keep, as the cursor does.
void scanRawPg(benchmark::State& state) {
    Ledger& l = ledger(true);
    PGconn* c = l.db->pgHandle();
    // NULLS FIRST gives the order SQLite uses, where NULL sorts before every value; PostgreSQL
    // puts NULL last when ascending. rowid breaks ties between equal keys.
    const QByteArray sql =
        QStringLiteral("SELECT rowid, cis_uctu, porcis, druh_uctu, dat_plneni, p_v, cis_vyr, "
                       "cis_sklad, mnozstvi, sklcena, pcena FROM %1 ORDER BY druh_uctu NULLS "
                       "FIRST, cis_uctu NULLS FIRST, porcis NULLS FIRST, rowid")
            .arg(l.sqlName)
            .toUtf8();
    for (auto _ : state) {
        // PQexec buffers the whole result in client memory before the rows are read.
        PGresult* r = pgExec(c, sql);
        double sum = 0;
        const int rows = PQntuples(r);
        for (int i = 0; i < rows; ++i) {
            QVariant row[11];
            // Types by position in the SELECT: integers at 0, 1, 2 and 6, text at 3, 5 and 7, the
            // date at 4, and floats at 8, 9 and 10.
            for (int col : {0, 1, 2, 6})
                row[col] = integer(r, i, col);
            for (int col : {3, 5, 7})
                row[col] = QString::fromUtf8(PQgetvalue(r, i, col), PQgetlength(r, i, col));
            row[4] = QDate::fromString(QString::fromLatin1(PQgetvalue(r, i, 4)), Qt::ISODate);
            for (int col : {8, 9, 10})
                row[col] = dbl(r, i, col);
            sum += row[8].toDouble();
        }
        PQclear(r);
        benchmark::DoNotOptimize(sum);
        if (rows != kRows) state.SkipWithError("wrong count");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// The table is opened once, untimed. Each iteration seeks a random document 0..99,999 and item
// 1..10, building the key like Ledger; for example, doc 6 gives ("R", 7, item). All three seek
// benchmarks use seed 11, so they look up the same key sequence.
void seekCursor(benchmark::State& state, bool server) {
    Ledger& l = ledger(server);
    Table t(*l.db, "Sklady\\SklPol");
    t.open();
    std::mt19937 rnd(11);
    for (auto _ : state) {
        int doc = int(rnd() % (kRows / kItemsPerDocument));
        QVariantList key{QStringLiteral("DPRV").mid(doc % 4, 1), doc + 1,
                         int(rnd() % kItemsPerDocument) + 1};
        if (!t.findKey(key)) state.SkipWithError("key not found");
        benchmark::DoNotOptimize(t.field("Mnozstvi").asFloat());
    }
}

void seekRawSqlite(benchmark::State& state) {
    Ledger& l = ledger(false);
    const QByteArray sql =
        QStringLiteral("SELECT rowid, * FROM \"%1\" WHERE Druh_Uctu = ? AND Cis_Uctu = ? "
                       "AND PorCis = ? ORDER BY Druh_Uctu, Cis_Uctu, PorCis LIMIT 1")
            .arg(l.sqlName)
            .toUtf8();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(l.db->handle(), sql.constData(), -1, &st, nullptr);
    std::mt19937 rnd(11);
    for (auto _ : state) {
        int doc = int(rnd() % (kRows / kItemsPerDocument));
        QByteArray druh = QStringLiteral("DPRV").mid(doc % 4, 1).toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the text, so the binding does not rely on how long
        // druh lives.
        sqlite3_bind_text(st, 1, druh.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(st, 2, doc + 1);
        sqlite3_bind_int64(st, 3, int(rnd() % kItemsPerDocument) + 1);
        if (sqlite3_step(st) != SQLITE_ROW) state.SkipWithError("key not found");
        benchmark::DoNotOptimize(sqlite3_column_double(st, 8));
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
}

void seekRawPg(benchmark::State& state) {
    Ledger& l = ledger(true);
    PGconn* c = l.db->pgHandle();
    // Prepared once on the root's connection. It is deallocated at the end because the static
    // ledger keeps that connection, and a repeated run preparing the name again would fail.
    pgPrepare(c, "seek",
              QStringLiteral("SELECT rowid, * FROM %1 WHERE druh_uctu = $1 AND cis_uctu = $2 AND "
                             "porcis = $3 ORDER BY druh_uctu, cis_uctu, porcis LIMIT 1")
                  .arg(l.sqlName));
    std::mt19937 rnd(11);
    for (auto _ : state) {
        int doc = int(rnd() % (kRows / kItemsPerDocument));
        PGresult* r =
            pgRun(c, "seek",
                  {QStringLiteral("DPRV").mid(doc % 4, 1).toUtf8(), QByteArray::number(doc + 1),
                   QByteArray::number(int(rnd() % kItemsPerDocument) + 1)});
        if (PQntuples(r) != 1) state.SkipWithError("key not found");
        benchmark::DoNotOptimize(dbl(r, 0, 9));
        PQclear(r);
    }
    PQclear(pgExec(c, "DEALLOCATE seek"));
}

// ---------------------------------------------------------------- inserts

struct Target {
    // An empty ledger table to insert into. clear removes every row and is always called with
    // timing paused.
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    QString sqlName;
    explicit Target(bool server) {
        db = openRoot(dir.path(), server);
        sqlName = db->table("Sklady\\SklPol").sqlName;
    }
    void clear() { db->exec(QStringLiteral("DELETE FROM %1").arg(sqlName)); }
};

// Separate roots from the ledgers, so inserts never touch the million-row tables.
Target& target(bool server) {
    static Target sqlite(false);
    if (!server) return sqlite;
    static Target pg(true);
    return pg;
}

// Each iteration empties the table untimed, then posts 100,000 rows through the cursor in one
// transaction. Row i is document i / 10 + 1, item i % 10 + 1; for example, i = 23 gives document
// 3, item 4.
void insertCursor(benchmark::State& state, bool server) {
    Target& tg = target(server);
    for (auto _ : state) {
        state.PauseTiming();
        tg.clear();
        state.ResumeTiming();
        Table t(*tg.db, "Sklady\\SklPol");
        t.open();
        Field cis = t.field("Cis_Uctu"), por = t.field("PorCis"), druh = t.field("Druh_Uctu"),
              dat = t.field("Dat_Plneni"), pv = t.field("P_V"), vyr = t.field("Cis_Vyr"),
              skl = t.field("Cis_Sklad"), mn = t.field("Mnozstvi"), cena = t.field("SklCena"),
              pc = t.field("PCena");
        const QDate day(2024, 3, 1);
        Database::Transaction tx(*tg.db);
        for (int i = 0; i < kInserts; ++i) {
            t.insert();
            cis.setInteger(i / 10 + 1);
            por.setInteger(i % 10 + 1);
            druh.setString(QStringLiteral("D"));
            dat.setDate(day);
            pv.setString(QStringLiteral("V"));
            vyr.setInteger(i % 5000 + 1);
            skl.setString(QStringLiteral("S1"));
            mn.setFloat(i % 7 + 0.5);
            cena.setFloat(12.5);
            pc.setFloat(15.25);
            t.post();
        }
        tx.commit();
    }
    state.SetItemsProcessed(state.iterations() * kInserts);
}

// BulkInsert: a prepared INSERT on SQLite, COPY on the server.
void insertBulk(benchmark::State& state, bool server) {
    Target& tg = target(server);
    const TableDef& def = tg.db->table("Sklady\\SklPol");
    QVector<QVariant> values(def.fields.size());
    // Returns a reference into the reused values vector, so assignment sets the field in place.
    auto at = [&](const char* field) -> QVariant& { return values[def.fieldIndex(field)]; };
    for (auto _ : state) {
        state.PauseTiming();
        tg.clear();
        state.ResumeTiming();
        Database::Transaction tx(*tg.db);
        BulkInsert insert(*tg.db, def);
        // Values that never change are set once per iteration; only the four assigned in the loop
        // vary per row.
        at("Druh_Uctu") = QStringLiteral("D");
        at("Dat_Plneni") = QDate(2024, 3, 1);
        at("P_V") = QStringLiteral("V");
        at("Cis_Sklad") = QStringLiteral("S1");
        at("SklCena") = 12.5;
        at("PCena") = 15.25;
        for (int i = 0; i < kInserts; ++i) {
            at("Cis_Uctu") = i / 10 + 1;
            at("PorCis") = i % 10 + 1;
            at("Cis_Vyr") = i % 5000 + 1;
            at("Mnozstvi") = i % 7 + 0.5;
            insert.insert(values);
        }
        // The bulk insert is finished inside the transaction, before commit, as in Ledger.
        insert.finish();
        tx.commit();
    }
    state.SetItemsProcessed(state.iterations() * kInserts);
}

void insertRawSqlite(benchmark::State& state) {
    Target& tg = target(false);
    const QByteArray sql =
        QStringLiteral("INSERT INTO \"%1\" (Cis_Uctu, PorCis, Druh_Uctu, Dat_Plneni, P_V, "
                       "Cis_Vyr, Cis_Sklad, Mnozstvi, SklCena, PCena) "
                       "VALUES (?,?,?,?,?,?,?,?,?,?)")
            .arg(tg.sqlName)
            .toUtf8();
    sqlite3* h = tg.db->handle();
    for (auto _ : state) {
        state.PauseTiming();
        tg.clear();
        state.ResumeTiming();
        // BEGIN IMMEDIATE takes the write lock at the start, as the storage layer's write
        // transactions do. The literal texts are bound with SQLITE_STATIC because they live for
        // the whole program.
        sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr);
        for (int i = 0; i < kInserts; ++i) {
            sqlite3_bind_int64(st, 1, i / 10 + 1);
            sqlite3_bind_int64(st, 2, i % 10 + 1);
            sqlite3_bind_text(st, 3, "D", 1, SQLITE_STATIC);
            sqlite3_bind_text(st, 4, "2024-03-01", 10, SQLITE_STATIC);
            sqlite3_bind_text(st, 5, "V", 1, SQLITE_STATIC);
            sqlite3_bind_int64(st, 6, i % 5000 + 1);
            sqlite3_bind_text(st, 7, "S1", 2, SQLITE_STATIC);
            sqlite3_bind_double(st, 8, i % 7 + 0.5);
            sqlite3_bind_double(st, 9, 12.5);
            sqlite3_bind_double(st, 10, 15.25);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    }
    state.SetItemsProcessed(state.iterations() * kInserts);
}

// Raw COPY of the same rows in the text format, in one transaction.
void insertRawCopyPg(benchmark::State& state) {
    Target& tg = target(true);
    PGconn* c = tg.db->pgHandle();
    const QByteArray copy = QStringLiteral("COPY %1 (cis_uctu, porcis, druh_uctu, dat_plneni, "
                                           "p_v, cis_vyr, cis_sklad, mnozstvi, sklcena, pcena) "
                                           "FROM STDIN")
                                .arg(tg.sqlName)
                                .toUtf8();
    for (auto _ : state) {
        state.PauseTiming();
        tg.clear();
        state.ResumeTiming();
        // BEGIN and COPY are separate commands. pgExec accepts the COPY_IN status that COPY
        // returns.
        PQclear(pgExec(c, "BEGIN"));
        PQclear(pgExec(c, copy));
        QByteArray buf;
        for (int i = 0; i < kInserts; ++i) {
            // One row in COPY text format: tab-separated in the order of the column list, ending
            // with a newline.
            buf += QByteArray::number(i / 10 + 1) + '\t' + QByteArray::number(i % 10 + 1) +
                   "\tD\t2024-03-01\tV\t" + QByteArray::number(i % 5000 + 1) + "\tS1\t" +
                   num(i % 7 + 0.5) + "\t12.5\t15.25\n";
            // Sends data in chunks of at least 65,536 bytes so the buffer stays bounded. Whatever
            // remains is sent after the loop.
            if (buf.size() >= 1 << 16) {
                PQputCopyData(c, buf.constData(), int(buf.size()));
                buf.clear();
            }
        }
        PQputCopyData(c, buf.constData(), int(buf.size()));
        // After the end of data, libpq needs every pending result read until it returns null
        // before the connection takes a new command.
        PQputCopyEnd(c, nullptr);
        while (PGresult* r = PQgetResult(c))
            PQclear(r);
        PQclear(pgExec(c, "COMMIT"));
    }
    state.SetItemsProcessed(state.iterations() * kInserts);
}

// Raw prepared INSERT row by row, as the cursor writes.
void insertRawPg(benchmark::State& state) {
    Target& tg = target(true);
    PGconn* c = tg.db->pgHandle();
    // RETURNING rowid makes the server send back the new row id for every row, as the cursor's
    // insert does.
    pgPrepare(c, "ins",
              QStringLiteral("INSERT INTO %1 (cis_uctu, porcis, druh_uctu, dat_plneni, p_v, "
                             "cis_vyr, cis_sklad, mnozstvi, sklcena, pcena) VALUES ($1, $2, $3, "
                             "$4, $5, $6, $7, $8, $9, $10) RETURNING rowid")
                  .arg(tg.sqlName));
    for (auto _ : state) {
        state.PauseTiming();
        tg.clear();
        state.ResumeTiming();
        PQclear(pgExec(c, "BEGIN"));
        for (int i = 0; i < kInserts; ++i)
            PQclear(pgRun(c, "ins",
                          {QByteArray::number(i / 10 + 1), QByteArray::number(i % 10 + 1), "D",
                           "2024-03-01", "V", QByteArray::number(i % 5000 + 1), "S1",
                           num(i % 7 + 0.5), "12.5", "15.25"}));
        PQclear(pgExec(c, "COMMIT"));
    }
    PQclear(pgExec(c, "DEALLOCATE ins"));
    state.SetItemsProcessed(state.iterations() * kInserts);
}

// ---------------------------------------------------------------- closing a receipt

struct Receipt {
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    NastaveniPohybu nastaveni;

    // Creates the default tables and writes the receipt with its 100 items, then commits. The
    // receipt is then closed once and cancelled, which leaves the stock rows in place and the
    // receipt open again.
    explicit Receipt(bool server) {
        db = openRoot(dir.path(), server);
        NaplnVychoziTabulky(*db);
        Database::Transaction tx(*db);
        brix::bench::ZapisPrijemkuKUzavreni(*db, kPrijemka, kPolozek);
        const Rodina& r = (*brix::doklad::prijemka().sklad);
        tx.commit();
        // Closed once: the stock rows the raw closings update are there.
        KontextPohybu k(*db, nastaveni);
        Zauctovani(k, r).uzavri(kPrijemka, QStringLiteral("0"));
        Zauctovani(k, r).stornuj(kPrijemka);
    }

    // Reads STAV from the receipt header found by its number.
    QString stav() {
        Table h(*db, (*brix::doklad::prijemka().sklad).hlavicka);
        h.open();
        h.findKey({kPrijemka});
        return h.field(QStringLiteral("STAV")).asString();
    }
    // SQL name of a table address, for the raw statements.
    QString table(const QString& address) const { return db->table(address).sqlName; }
};

// One receipt root per store, built on first use.
Receipt& receipt(bool server) {
    static Receipt sqlite(false);
    if (!server) return sqlite;
    static Receipt pg(true);
    return pg;
}

// With timing paused, a receipt found in state "2" is cancelled first, and the current state is
// read and passed to the closing. Only uzavri itself is timed.
void close100(benchmark::State& state, bool server) {
    Receipt& d = receipt(server);
    KontextPohybu k(*d.db, d.nastaveni);
    Zauctovani z(k, (*brix::doklad::prijemka().sklad));
    for (auto _ : state) {
        state.PauseTiming();
        if (d.stav() == QLatin1String("2")) z.stornuj(kPrijemka);
        const QString s = d.stav();
        state.ResumeTiming();
        const sklad::VysledekPohybu v = z.uzavri(kPrijemka, s);
        if (!v.ok()) {
            // The message lives in a static string, so the pointer passed on stays valid after
            // this function returns.
            static std::string why;
            why = "not closed:";
            for (const sklad::Zprava& m : v.zpravy)
                why += ' ' + m.text.toStdString();
            state.SkipWithError(why.c_str());
        }
    }
}

// The reads and writes of a closing, by prepared statements of the raw client: for each item
// its product and stock row read and written, a ledger record, the item's state; the header.
struct RawClosing {
    // SQL names of the receipt header and items, the stock, products and ledger tables, looked up
    // once before preparing.
    QString hla, pol, zas, vyr, den;
    explicit RawClosing(Receipt& d)
        : hla(d.table((*brix::doklad::prijemka().sklad).hlavicka)),
          pol(d.table((*brix::doklad::prijemka().sklad).polozky)),
          zas(d.table(QStringLiteral("Sklady\\SklZas"))),
          vyr(d.table(QStringLiteral("Ciselnik\\Vyrobky"))),
          den(d.table(QStringLiteral("Sklady\\SklPol"))) {}
};

// Only the close and its commit are timed; reopen runs with timing paused.
void close100RawSqlite(benchmark::State& state) {
    Receipt& d = receipt(false);
    bench::RawSqliteClosing raw(*d.db);
    for (auto _ : state) {
        Database::Transaction tx(*d.db);
        raw.close(kPrijemka);
        tx.commit();
        state.PauseTiming();
        raw.reopen(kPrijemka);
        state.ResumeTiming();
    }
}

// Prepares nine statements, then closes the receipt by hand in one transaction. It reads the
// header, walks the items by PorCis, updates the stock and product rows, writes a ledger row, and
// marks each item and finally the header. The cleanup is untimed.
void close100RawPg(benchmark::State& state) {
    Receipt& d = receipt(true);
    RawClosing r(d);
    PGconn* c = d.db->pgHandle();
    pgPrepare(c, "hlavicka",
              QStringLiteral("SELECT stav, dat_plneni FROM %1 WHERE cis_uctu = $1").arg(r.hla));
    pgPrepare(c, "polozky",
              QStringLiteral("SELECT porcis, cis_vyr, objcis, cis_sklad, mnozstvi, cena_skl, "
                             "faktor, cena_zobrc, druh_pol, stav, rowid FROM %1 WHERE cis_uctu = "
                             "$1 ORDER BY porcis")
                  .arg(r.pol));
    pgPrepare(c, "vyrobek",
              QStringLiteral("SELECT sklzas_ks, sklzas_kc, rezervace FROM %1 WHERE cis_vyr = $1")
                  .arg(r.vyr));
    pgPrepare(c, "zasoba",
              QStringLiteral("SELECT sklzas_ks, sklzas_kc, rezervace, rowid FROM %1 WHERE "
                             "cis_vyr = $1 AND cis_sklad = $2")
                  .arg(r.zas));
    pgPrepare(c, "zasobaZapis",
              QStringLiteral("UPDATE %1 SET sklzas_ks = $1, sklzas_kc = $2, rezervace = $3, "
                             "posl_zmena = $4 WHERE rowid = $5")
                  .arg(r.zas));
    pgPrepare(c, "vyrobekZapis",
              QStringLiteral("UPDATE %1 SET sklzas_ks = $1, sklzas_kc = $2, rezervace = $3, "
                             "disponmn = $4, posl_zmena = $5 WHERE cis_vyr = $6")
                  .arg(r.vyr));
    pgPrepare(c, "denik",
              QStringLiteral("INSERT INTO %1 (cis_uctu, porcis, druh_uctu, dat_plneni, p_v, "
                             "cis_vyr, cis_sklad, mnozstvi, sklcena, pcena) VALUES ($1, $2, 'X', "
                             "$3, 'P', $4, $5, $6, $7, $8) RETURNING rowid")
                  .arg(r.den));
    pgPrepare(c, "polozkaZapis",
              QStringLiteral("UPDATE %1 SET stav = 'V' WHERE rowid = $1").arg(r.pol));
    pgPrepare(c, "hlavickaZapis",
              QStringLiteral("UPDATE %1 SET stav = '2' WHERE cis_uctu = $1").arg(r.hla));
    // Removes the ledger rows written with type 'X' and sets the items back to 'P' and the header
    // to 'S'. The first arg fills %1..%3 and the second fills both %4.
    const QByteArray uklid = QStringLiteral("DELETE FROM %1 WHERE druh_uctu = 'X'; UPDATE %2 SET "
                                            "stav = 'P' WHERE cis_uctu = %4; UPDATE %3 SET stav "
                                            "= 'S' WHERE cis_uctu = %4")
                                 .arg(r.den, r.pol, r.hla)
                                 .arg(kPrijemka)
                                 .toUtf8();
    const QByteArray prijemka = QByteArray::number(kPrijemka);
    const QByteArray cas = "2026-12-11 12:00:00.000";
    for (auto _ : state) {
        // The write lock of the data root, as every write transaction takes it.
        PQclear(pgExec(c, "BEGIN; SELECT pg_advisory_xact_lock(1112689752)"));
        PGresult* hr = pgRun(c, "hlavicka", {prijemka});
        const QByteArray datum(PQgetvalue(hr, 0, 1));
        PQclear(hr);
        PGresult* items = pgRun(c, "polozky", {prijemka});
        for (int i = 0; i < PQntuples(items); ++i) {
            const QByteArray cisVyr(PQgetvalue(items, i, 1));
            const QByteArray sklad(PQgetvalue(items, i, 3));
            const double q = dbl(items, i, 4);
            const double f = dbl(items, i, 6);
            // Item value is stock price divided by factor, times quantity, with a zero factor
            // treated as 1. For example, price 20, factor 10 and quantity 5 give 10.
            const double v = dbl(items, i, 5) / (f != 0 ? f : 1) * q;
            PGresult* vr = pgRun(c, "vyrobek", {cisVyr});
            const double vks = dbl(vr, 0, 0), vkc = dbl(vr, 0, 1), vrez = dbl(vr, 0, 2);
            PQclear(vr);
            PGresult* zr = pgRun(c, "zasoba", {cisVyr, sklad});
            const double ks = dbl(zr, 0, 0), kc = dbl(zr, 0, 1), rez = dbl(zr, 0, 2);
            const QByteArray radek(PQgetvalue(zr, 0, 3));
            PQclear(zr);
            // The stock row gains q in count and reservation and v in value.
            PQclear(pgRun(c, "zasobaZapis", {num(ks + q), num(kc + v), num(rez + q), cas, radek}));
            PQclear(
                pgRun(c, "vyrobekZapis",
                      {num(vks + q), num(vkc + v), num(vrez + q), num(vks - vrez), cas, cisVyr}));
            // The ledger row carries type 'X' so the cleanup can find and delete it.
            PQclear(pgRun(c, "denik",
                          {prijemka, QByteArray(PQgetvalue(items, i, 0)), datum, cisVyr, sklad,
                           num(q), num(v), QByteArray(PQgetvalue(items, i, 7))}));
            PQclear(pgRun(c, "polozkaZapis", {QByteArray(PQgetvalue(items, i, 10))}));
        }
        PQclear(items);
        PQclear(pgRun(c, "hlavickaZapis", {prijemka}));
        // The notification is sent in the same round trip and delivered when the transaction
        // commits.
        PQclear(pgExec(c, "NOTIFY brix_zmena; COMMIT"));
        state.PauseTiming();
        PQclear(pgExec(c, uklid));
        state.ResumeTiming();
    }
    // Names are quoted because mixed-case names like zasobaZapis would otherwise be folded to
    // lower case and not match the prepared ones.
    for (const char* name : {"hlavicka", "polozky", "vyrobek", "zasoba", "zasobaZapis",
                             "vyrobekZapis", "denik", "polozkaZapis", "hlavickaZapis"})
        PQclear(pgExec(c, QByteArray("DEALLOCATE \"") + name + '"'));
}

} // namespace

// Registration order is run order: for each task SQLite before PostgreSQL, and the raw client
// before the storage layer. Long scans and inserts run a fixed number of iterations, row-by-row
// server inserts just one. The library chooses the counts for seeks and closings.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    using benchmark::RegisterBenchmark;
    const auto ms = benchmark::kMillisecond, us = benchmark::kMicrosecond;
    RegisterBenchmark("ScanRaw/SQLite", scanRawSqlite)->Unit(ms)->Iterations(3);
    RegisterBenchmark("ScanCursor/SQLite", scanCursor, false)->Unit(ms)->Iterations(3);
    RegisterBenchmark("ScanRaw/PostgreSQL", scanRawPg)->Unit(ms)->Iterations(3);
    RegisterBenchmark("ScanCursor/PostgreSQL", scanCursor, true)->Unit(ms)->Iterations(3);
    RegisterBenchmark("SeekRaw/SQLite", seekRawSqlite)->Unit(us);
    RegisterBenchmark("SeekCursor/SQLite", seekCursor, false)->Unit(us);
    RegisterBenchmark("SeekRaw/PostgreSQL", seekRawPg)->Unit(us);
    RegisterBenchmark("SeekCursor/PostgreSQL", seekCursor, true)->Unit(us);
    RegisterBenchmark("InsertRaw/SQLite", insertRawSqlite)->Unit(ms)->Iterations(3);
    RegisterBenchmark("InsertCursor/SQLite", insertCursor, false)->Unit(ms)->Iterations(3);
    RegisterBenchmark("InsertBulk/SQLite", insertBulk, false)->Unit(ms)->Iterations(3);
    RegisterBenchmark("InsertRawCopy/PostgreSQL", insertRawCopyPg)->Unit(ms)->Iterations(3);
    RegisterBenchmark("InsertBulk/PostgreSQL", insertBulk, true)->Unit(ms)->Iterations(3);
    RegisterBenchmark("InsertRaw/PostgreSQL", insertRawPg)->Unit(ms)->Iterations(1);
    RegisterBenchmark("InsertCursor/PostgreSQL", insertCursor, true)->Unit(ms)->Iterations(1);
    RegisterBenchmark("Close100Raw/SQLite", close100RawSqlite)->Unit(ms);
    RegisterBenchmark("Close100/SQLite", close100, false)->Unit(ms);
    RegisterBenchmark("Close100Raw/PostgreSQL", close100RawPg)->Unit(ms);
    RegisterBenchmark("Close100/PostgreSQL", close100, true)->Unit(ms);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
