// The tables of a data root in a PostgreSQL database, through libpq.
//
// - The tables live in the connection's schema (the first of its search path, normally
//   "public"); the store's own objects in the schema "brix_czech": the collation "czech" (ICU's
//   Czech rules, as the SQLite collation CZECH) and the functions czech_fold, upper, lower, like
//   and the operator ~~ (LIKE) that fold Czech texts as the SQLite functions do. The search path
//   is "<tables>, brix_czech, pg_catalog", so the programs' SQL finds them under their SQLite
//   names.
// - Every table has a row identity "rowid" (the SQLite row number); every index ends with it,
//   as a SQLite index does.
// - A write transaction takes one transaction-level advisory lock first: the copies write one
//   after another, as on SQLite; readers never wait. Each commit of a write notifies the
//   channel "brix_zmena", which every connection listens to: whether another copy committed is
//   read from the socket without a round trip.
// - Statements are prepared once per connection (and again after a reconnection), their
//   parameters sent as text; rows written in bulk go by COPY.
// - A lost connection is a storage error; the transaction it was in is gone (the server rolled
//   it back) and nothing runs until it ends; the next action connects again.
#include "backend.h"
#include "czech.h"
#include "database.h"
#include "decimal.h"
#include "filter.h"
#include "sql_values.h"

#include <libpq-fe.h>

#include <QDateTime>

#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

namespace brix {

using namespace sqlvalues;

namespace {

// The types of the columns and values a result may have.
enum : Oid {
    // Each value is the fixed OID of a built-in server type as PQftype reports it; declaredKind,
    // storedType and the column readers match result columns against these.
    kBool = 16,
    kBytea = 17,
    kInt8 = 20,
    kInt2 = 21,
    kInt4 = 23,
    kText = 25,
    kOid = 26,
    kFloat4 = 700,
    kFloat8 = 701,
    kBpchar = 1042,
    kVarchar = 1043,
    kDate = 1082,
    kTime = 1083,
    kTimestamp = 1114,
    kTimestampTz = 1184,
    kNumeric = 1700,
};

// The write lock of a data root: one advisory lock of its database ("BRIX").
constexpr qint64 kWriteLock = 0x42524958;
// LISTEN in connect() and NOTIFY in commit() both use this channel; othersCommitted() tells this
// session's own notifications apart by backend pid.
const char* kChannel = "brix_zmena";
// What the schema "brix_czech" holds, by this version of the program.
const char* kObjectsVersion = "brix 1";

// The store's own objects: the Czech collation of the tables' texts and the Czech text
// functions under their SQLite names. like(pattern, text[, escape]) is SQLite's like(): without
// an escape no character escapes. The operator LIKE keeps the server's meaning (a backslash
// escapes unless an ESCAPE clause names another character), so that "LIKE ... ESCAPE" means the
// same on both stores.
const char* const kObjects = R"(
CREATE SCHEMA IF NOT EXISTS brix_czech;
CREATE COLLATION IF NOT EXISTS brix_czech.czech (provider = icu, locale = 'cs-CZ');
CREATE OR REPLACE FUNCTION brix_czech.czech_fold(text) RETURNS text LANGUAGE sql
    IMMUTABLE STRICT PARALLEL SAFE
    AS $$ SELECT pg_catalog.lower($1 COLLATE brix_czech.czech) $$;
CREATE OR REPLACE FUNCTION brix_czech.lower(text) RETURNS text LANGUAGE sql
    IMMUTABLE STRICT PARALLEL SAFE
    AS $$ SELECT pg_catalog.lower($1 COLLATE brix_czech.czech) $$;
CREATE OR REPLACE FUNCTION brix_czech.upper(text) RETURNS text LANGUAGE sql
    IMMUTABLE STRICT PARALLEL SAFE
    AS $$ SELECT pg_catalog.upper($1 COLLATE brix_czech.czech) $$;
CREATE OR REPLACE FUNCTION brix_czech.like(text, text) RETURNS boolean LANGUAGE sql
    IMMUTABLE STRICT PARALLEL SAFE
    AS $$ SELECT pg_catalog.lower($2 COLLATE brix_czech.czech) OPERATOR(pg_catalog.~~)
              pg_catalog.like_escape(pg_catalog.lower($1 COLLATE brix_czech.czech), '') $$;
CREATE OR REPLACE FUNCTION brix_czech.like(text, text, text) RETURNS boolean LANGUAGE sql
    IMMUTABLE STRICT PARALLEL SAFE
    AS $$ SELECT pg_catalog.lower($2 COLLATE brix_czech.czech) OPERATOR(pg_catalog.~~)
              pg_catalog.like_escape(pg_catalog.lower($1 COLLATE brix_czech.czech), $3) $$;
CREATE OR REPLACE FUNCTION brix_czech.czech_like(text, text) RETURNS boolean LANGUAGE sql
    IMMUTABLE STRICT PARALLEL SAFE
    AS $$ SELECT pg_catalog.lower($1 COLLATE brix_czech.czech) OPERATOR(pg_catalog.~~)
              pg_catalog.lower($2 COLLATE brix_czech.czech) $$;
CREATE OR REPLACE FUNCTION brix_czech.czech_not_like(text, text) RETURNS boolean LANGUAGE sql
    IMMUTABLE STRICT PARALLEL SAFE
    AS $$ SELECT NOT brix_czech.czech_like($1, $2) $$;
DO $$ BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_operator o JOIN pg_namespace n ON n.oid = o.oprnamespace
                   WHERE n.nspname = 'brix_czech' AND o.oprname = '~~') THEN
        CREATE OPERATOR brix_czech.~~ (LEFTARG = text, RIGHTARG = text,
                                       FUNCTION = brix_czech.czech_like);
        CREATE OPERATOR brix_czech.!~~ (LEFTARG = text, RIGHTARG = text,
                                        FUNCTION = brix_czech.czech_not_like);
    END IF;
END $$;
COMMENT ON SCHEMA brix_czech IS '%1';
)";

// The single message of every ConnectionLost error; lostError() is the only place that uses it.
const QString kLostText = QStringLiteral("Spojení s databázovým serverem bylo přerušeno");

// Thrown whenever a connection is found gone, whether by ready(), check() or commit(); callers
// tell it from other failures by its kind, ConnectionLost.
StorageError lostError() {
    return StorageError(StorageErrorKind::ConnectionLost, kLostText);
}

// check() raises this for lock timeout, deadlock and serialization failure, so each of those
// server states reaches callers as the one Busy kind.
StorageError busyError() {
    return StorageError(StorageErrorKind::Busy,
                        QStringLiteral("Databáze je používána jiným programem, operaci nelze "
                                       "provést. Zkuste to prosím znovu."));
}

// ---------------------------------------------------------------- values as text

void appendNumber(QByteArray& out, qint64 v) {
    // 24 characters hold any qint64 in decimal (at most 19 digits and a sign), so to_chars cannot
    // run out of room here.
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, int(r.ptr - buf));
}

// Non-finite values are spelled as the server's float input reads them; parseDouble matches the
// same spellings when it reads them back.
void appendNumber(QByteArray& out, double v) {
    if (!std::isfinite(v)) {
        out.append(std::isnan(v) ? "NaN" : v > 0 ? "Infinity" : "-Infinity");
        return;
    }
    // 32 characters hold the shortest round-trip form of any double; the longest forms, such as
    // -1.2345678901234567e-308, take 24.
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v); // the shortest text that reads back as v
    out.append(buf, int(r.ptr - buf));
}

// bytea's hex input form is "\x" followed by two hex digits per byte, so the two bytes 0x01, 0xAB
// are sent as \x01ab.
void appendHex(QByteArray& out, const QByteArray& b) {
    out.append("\\x");
    out.append(b.toHex());
}

// A value as the server reads it in text; false for a blank (NULL).
bool textOfPlain(const QVariant& v, QByteArray& out) {
    // Cleared first, so a NULL leaves the buffer empty and a reused buffer never carries an
    // earlier parameter's text.
    out.clear();
    // An invalid QVariant and a null one both bind as SQL NULL; the caller marks the slot null
    // from the false answer.
    if (!v.isValid() || v.isNull()) return false;
    switch (v.typeId()) {
    case QMetaType::Bool:
        // Booleans go as 1 or 0, text the server accepts both for boolean and for the smallint
        // columns of Logical fields.
        out.append(v.toBool() ? '1' : '0');
        return true;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
        // Every integer type is written through qint64 in decimal.
        appendNumber(out, qint64(v.toLongLong()));
        return true;
    case QMetaType::Double:
    case QMetaType::Float:
        appendNumber(out, v.toDouble());
        return true;
    case QMetaType::QDate: {
        char buf[16];
        out.append(buf, formatIsoDate(v.toDate(), buf));
        return true;
    }
    case QMetaType::QTime: {
        char buf[16];
        out.append(buf, formatIsoTime(v.toTime(), buf));
        return true;
    }
    case QMetaType::QDateTime: {
        char buf[32];
        out.append(buf, formatIsoTimestamp(v.toDateTime(), buf));
        return true;
    }
    case QMetaType::QByteArray:
        appendHex(out, v.toByteArray());
        return true;
    // Any other type, QString included, is sent as its string form in UTF-8, the client encoding
    // that connect() sets.
    default:
        out = v.toString().toUtf8();
        return true;
    }
}

// Converts by the field's kind, not by the variant's type: a QString "12" bound to a LongInt field
// goes out as 12 through toLongLong, and a number bound to a Text field goes out as its string.
bool textOf(const QVariant& v, FieldKind kind, QByteArray& out) {
    out.clear();
    if (!v.isValid() || v.isNull()) return false;
    switch (kind) {
    case FieldKind::Text:
    case FieldKind::Memo:
    case FieldKind::FormattedMemo:
        out = v.toString().toUtf8();
        return true;
    case FieldKind::SmallInt:
    case FieldKind::LongInt:
    case FieldKind::AutoInc:
        appendNumber(out, qint64(v.toLongLong()));
        return true;
    case FieldKind::Logical:
        out.append(v.toBool() ? '1' : '0');
        return true;
    case FieldKind::Float:
    case FieldKind::Money:
        appendNumber(out, v.toDouble());
        return true;
    case FieldKind::Date:
        // Date, time and timestamp kinds are first converted to the Qt type and then formatted
        // exactly as textOfPlain does for that type.
        return textOfPlain(v.toDate(), out);
    case FieldKind::Time:
        return textOfPlain(v.toTime(), out);
    case FieldKind::Timestamp:
        return textOfPlain(v.toDateTime(), out);
    case FieldKind::Blob:
        appendHex(out, v.toByteArray());
        return true;
    }
    // Reached only with a kind outside the enumerators; such a value binds as NULL.
    return false;
}

// from_chars stops at the first character that is not part of an integer and still succeeds, so
// "12.5" reads as 12; only text with no leading number, such as the "t" or "f" of a boolean, or a
// number too large for qint64, takes the second branch. There "t" gives 1 and "f" gives 0, since
// its double parse fails and leaves d at 0. Empty text answers 0.
qint64 parseInt(const char* p, int n) {
    qint64 v = 0;
    auto r = std::from_chars(p, p + n, v);
    if (r.ec != std::errc() && n > 0) {
        // "t" / "f" of a logical column, a number with places
        if (p[0] == 't') return 1;
        double d = 0;
        std::from_chars(p, p + n, d);
        return std::llround(d);
    }
    return v;
}

// When from_chars fails on non-empty text, the spellings appendNumber writes for non-finite values
// are tried by prefix; any other failure leaves v at 0.
double parseDouble(const char* p, int n) {
    double v = 0;
    auto r = std::from_chars(p, p + n, v);
    if (r.ec != std::errc() && n > 0) {
        if (std::strncmp(p, "NaN", 3) == 0) return std::nan("");
        if (std::strncmp(p, "Infinity", 8) == 0) return HUGE_VAL;
        if (std::strncmp(p, "-Infinity", 9) == 0) return -HUGE_VAL;
    }
    return v;
}

// The server's hex output form is decoded directly, \x01ab giving the bytes 0x01 and 0xAB; any
// other text goes through libpq's unescaping of the older escape format, whose buffer is freed
// after copying.
QByteArray parseBytea(const char* p, int n) {
    if (n >= 2 && p[0] == '\\' && p[1] == 'x') return QByteArray::fromHex(QByteArray(p + 2, n - 2));
    size_t len = 0;
    unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(p), &len);
    QByteArray out(reinterpret_cast<const char*>(raw), qsizetype(len));
    PQfreemem(raw);
    return out;
}

// The SQL with "?", "?NNN" and ":NAME" parameters as the server numbers them ("$1"...); the
// names of ":NAME" parameters by number. Literals, quoted names, comments and "::" casts stay.
QByteArray numberParameters(const QString& sql, QStringList& names) {
    // The result is built as a QString so that QChar tests on letters and digits work on the whole
    // text; it is converted to UTF-8 only at the end.
    QString out;
    out.reserve(sql.size() + 16);
    names.clear();
    const qsizetype n = sql.size();
    // next is the highest parameter number handed out so far: a bare "?" after "?3" becomes $4,
    // and a "?" after ":a" (numbered 1) becomes $2.
    int next = 0;
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql[i];
        // A quoted literal or identifier is copied whole up to the next equal quote; a doubled
        // quote as in 'it''s' is read as two adjacent quoted runs, which copies the same text
        // unchanged.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            qsizetype j = i + 1;
            while (j < n && sql[j] != c)
                ++j;
            out += sql.mid(i, j + 1 - i);
            i = j + 1;
            continue;
        }
        // A -- comment is copied up to its line end, so a "?" or ":name" inside it is not
        // numbered.
        if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            qsizetype j = sql.indexOf(QLatin1Char('\n'), i);
            if (j < 0) j = n;
            out += sql.mid(i, j - i);
            i = j;
            continue;
        }
        // "?NNN" keeps its own number and a bare "?" takes one past the highest so far; names
        // grows with empty entries up to that number, so parameterName() answers an empty name for
        // a positional parameter.
        if (c == QLatin1Char('?')) {
            qsizetype j = i + 1;
            while (j < n && sql[j].isDigit())
                ++j;
            int number = j > i + 1 ? sql.mid(i + 1, j - i - 1).toInt() : ++next;
            next = std::max(next, number);
            while (names.size() < number)
                names << QString();
            out += QLatin1Char('$') + QString::number(number);
            i = j;
            continue;
        }
        if (c == QLatin1Char(':')) {
            // A "::" cast is copied as it stands, so x::text is not read as a parameter named
            // text.
            if (i + 1 < n && sql[i + 1] == QLatin1Char(':')) {
                out += QLatin1String("::");
                i += 2;
                continue;
            }
            qsizetype j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == QLatin1Char('_')))
                ++j;
            // A colon followed by a digit, as in the array slice a[1:2], is left as plain text;
            // only a letter or underscore starts a name.
            if (j > i + 1 && !sql[i + 1].isDigit()) {
                const QString name = sql.mid(i + 1, j - i - 1);
                qsizetype k = 0;
                // Names compare without regard to case, so :Id and :ID share one number and the
                // first spelling is the one kept.
                while (k < names.size() && names[k].compare(name, Qt::CaseInsensitive) != 0)
                    ++k;
                if (k == names.size()) names << name;
                // A reused name keeps its number; next only moves upward, so later bare "?"
                // parameters never reuse a named one's number.
                next = std::max(next, int(k + 1));
                out += QLatin1Char('$') + QString::number(k + 1);
                i = j;
                continue;
            }
        }
        out += c;
        ++i;
    }
    // Answered in UTF-8, the form PQprepare takes.
    return out.toUtf8();
}

QString quoted(const QString& id) {
    return sqlIdentifier(id);
}

// A string literal with each single quote doubled: O'Neil becomes 'O''Neil'. Used to hand a quoted
// identifier to to_regclass and pg_get_serial_sequence, which parse their text argument as a name.
QString literal(const QString& s) {
    QString t = s;
    t.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

class PgConnection;

// What the statements of a connection share with it: the libpq connection (null once the
// connection is closed) and the number of its (re)connection.
struct Session {
    // Null once the connection is closed; the statement destructor checks it before queuing a name
    // for deallocation.
    PGconn* conn = nullptr;
    // Raised by each successful connect(); a statement whose preparedSerial_ differs was prepared
    // on an earlier server session and is prepared again before it runs.
    quint64 serial = 0;
    // Cleared by ~PgConnection; statements hold the Session through shared_ptr and reach their
    // connection through this pointer.
    PgConnection* owner = nullptr;
    // Filled by ~PgStatement, sent as DEALLOCATE by begin(), and emptied by connect(), since a new
    // server session has none of the old names.
    std::vector<QByteArray> unused; // statements to deallocate, of this serial
};

class PgStatement;

// Keeps the transaction state (inTx_, failed_, wrote_), a lost flag that defers reconnection to
// ready(), and at most one running COPY in copying_, which must end before any other command is
// sent on the connection.
class PgConnection final : public Connection {
public:
    // Connects in the constructor; serial is still 0 there, so a failure is reported as a plain
    // connection error with libpq's reason rather than as a lost connection.
    PgConnection(const QString& conninfo, int busyTimeoutMs)
        : conninfo_(conninfo), busyTimeoutMs_(busyTimeoutMs),
          session_(std::make_shared<Session>()) {
        session_->owner = this;
        connect();
    }
    // An unfinished COPY is abandoned, not reported, before the connection closes; statements that
    // outlive the connection find conn null and owner cleared in the Session they share.
    ~PgConnection() override {
        finishCopy(false);
        if (session_->conn) PQfinish(session_->conn);
        session_->conn = nullptr;
        session_->owner = nullptr;
    }

    BackendKind kind() const override { return BackendKind::Postgres; }
    QString description() const override { return description_; }
    pg_conn* pgHandle() const override { return session_->conn; }
    const std::shared_ptr<Session>& session() const { return session_; }

    std::unique_ptr<StatementBackend> prepare(const QString& sql) override;

    // Used for DDL and the store's own commands without parameters; unlike run(), a connection
    // found lost here is not retried, and check(r, true) refuses an empty query.
    void exec(const QString& sql) override {
        ready();
        const QByteArray text = sql.toUtf8();
        PGresult* r = PQexec(conn(), text.constData());
        check(r, true);
        // Anything exec'd inside a transaction counts as a write, so commit() sends NOTIFY even
        // for a CREATE or SET that reports no row count.
        if (inTx_) wrote_ = true;
        // The rows the (last) statement wrote count as written by this connection.
        const char* tuples = PQcmdTuples(r);
        // PQcmdTuples answers an empty string for commands without a row count, such as CREATE,
        // which then add nothing.
        if (tuples && *tuples) totalChanges_ += std::atoll(tuples);
        PQclear(r);
    }

    // Runs a statement of the store's own (no parameters); answers its result, which the caller
    // clears. `retry`: a connection found lost outside a transaction is made again and the
    // statement run again.
    PGresult* run(const QByteArray& sql, bool retry = true) {
        ready();
        PGresult* r = PQexec(conn(), sql.constData());
        // Retried only outside a transaction: inside one, the server has already rolled back the
        // work done before, so running the statement again would lose it unseen.
        if (retry && !inTx_ && lostBy(r)) {
            PQclear(r);
            markLost();
            ready();
            r = PQexec(conn(), sql.constData());
        }
        // check(r, false) also accepts an empty query here.
        check(r, false);
        return r;
    }

    void begin() override {
        // Statements given up since the last write are deallocated on the way (those of this
        // connection: a new one forgets the list).
        auto sql = [this] {
            QByteArray s;
            for (const QByteArray& name : session_->unused)
                s += "DEALLOCATE " + name + "; ";
            return s + "BEGIN; SELECT pg_advisory_xact_lock(" + QByteArray::number(kWriteLock) +
                   ")";
        };
        ready();
        // The DEALLOCATEs, BEGIN and the lock go as one multi-statement string in one round trip;
        // PQexec answers the last statement's result, or the failing one's if any fails, the later
        // statements then not running.
        PGresult* r = PQexec(conn(), sql().constData());
        // Retried once after reconnecting, since no transaction was open yet and nothing was lost.
        if (lostBy(r)) {
            PQclear(r);
            markLost();
            ready();
            r = PQexec(conn(), sql().constData());
        }
        // The list is emptied whether or not the batch ran.
        session_->unused.clear();
        try {
            check(r, false);
        } catch (const StorageError& e) {
            // A lock not got in time leaves the transaction begun (and failed) behind.
            if (e.kind() == StorageErrorKind::Busy && PQtransactionStatus(conn()) != PQTRANS_IDLE)
                PQclear(PQexec(conn(), "ROLLBACK"));
            // The error goes on to the caller with inTx_ still false, so a failed begin() leaves
            // the connection outside any transaction.
            throw;
        }
        PQclear(r);
        inTx_ = true;
        failed_ = false;
        wrote_ = false;
        // changesAtBegin_ lets commit() tell, by comparing totals, whether any statement or COPY
        // of this transaction changed rows.
        changesAtBegin_ = totalChanges_;
    }

    void commit() override {
        // A COPY still open is completed and its errors reported before COMMIT, since copy data
        // must end before any other command is sent.
        finishCopy(true);
        // A lost connection means the server already rolled the transaction back; the caller
        // learns it here and the connection is made again at the next ready().
        if (lost_) {
            inTx_ = false;
            throw lostError();
        }
        // With totalChanges_ at 10 at begin() and 13 now, the transaction wrote: NOTIFY goes
        // before COMMIT, and the server delivers the notification to listeners only once the
        // commit succeeds.
        const bool wrote = wrote_ || totalChanges_ != changesAtBegin_;
        QByteArray sql = wrote ? QByteArray("NOTIFY ") + kChannel + "; COMMIT" : "COMMIT";
        PGresult* r = PQexec(conn(), sql.constData());
        // inTx_ is dropped before check(), so a connection lost during COMMIT is reconnected by
        // the next ready() rather than blocking further calls.
        inTx_ = false;
        // The server answers COMMIT of an aborted transaction with a success status and the tag
        // ROLLBACK, so the tag is what reveals it.
        const bool rolledBack =
            PQresultStatus(r) == PGRES_COMMAND_OK && std::strcmp(PQcmdStatus(r), "ROLLBACK") == 0;
        check(r, false);
        PQclear(r);
        // A transaction in which a statement failed ends rolled back, whatever COMMIT says.
        if (rolledBack || failed_)
            throw StorageError(StorageErrorKind::Other,
                               QStringLiteral("Chyba databáze: transakce byla po chybě odvolána"));
    }

    void rollback() override {
        finishCopy(false);
        // Without an open transaction nothing is sent; finishCopy(false) first abandons any COPY
        // so that ROLLBACK can be sent at all.
        const bool was = inTx_;
        inTx_ = false;
        failed_ = false;
        if (lost_ || !was) return; // the server rolled it back with the connection
        PQclear(PQexec(conn(), "ROLLBACK"));
    }

    // Savepoints are named sp plus the nesting level, such as sp2; going through exec() marks the
    // transaction as written.
    void savepoint(int level) override { exec(QStringLiteral("SAVEPOINT sp%1").arg(level)); }
    void release(int level) override { exec(QStringLiteral("RELEASE SAVEPOINT sp%1").arg(level)); }
    // Rolls back to the savepoint and then releases it, so the next savepoint(level) creates that
    // level anew.
    void rollbackTo(int level) override {
        // On a lost connection the transaction is already gone on the server, so nothing is sent.
        if (lost_) return;
        finishCopy(false);
        PGresult* r = PQexec(conn(), QStringLiteral("ROLLBACK TO SAVEPOINT sp%1; RELEASE SAVEPOINT "
                                                    "sp%1")
                                         .arg(level)
                                         .toUtf8()
                                         .constData());
        // A failure before the savepoint leaves the transaction failed.
        if (PQresultStatus(r) == PGRES_COMMAND_OK) failed_ = false;
        PQclear(r);
    }

    std::unique_ptr<BulkLoader> bulkLoader(const QString& table, const QVector<FieldDef>& columns,
                                           bool withRowids) override;

    qint64 totalChanges() const override { return totalChanges_; }

    bool othersCommitted() override {
        PGconn* c = session_->conn;
        if (!c || lost_ || copying_) return false;
        // missed_ makes one answer true after a reconnection or a lost result, since notifications
        // sent meanwhile reached no listening session of this connection.
        bool moved = missed_;
        missed_ = false;
        // Reads what the server has sent meanwhile, without waiting and without asking.
        if (!PQconsumeInput(c)) {
            // Failure to read means the connection is gone: it is marked lost and the answer is
            // true, as commits of others may have gone unheard.
            lost_ = true;
            return true;
        }
        while (PGnotify* n = PQnotifies(c)) {
            // A notification carries the sender's backend pid; this session's own commit is
            // skipped by comparing it with pid_.
            if (n->be_pid != pid_) moved = true;
            PQfreemem(n);
        }
        return moved;
    }

    // A session setting: commits return before the server's log is flushed. connect() does not set
    // it again, so it lasts only until the connection is made anew.
    void relaxDurability() override { exec(QStringLiteral("SET synchronous_commit = off")); }

    QStringList tables() override {
        // Only ordinary tables (relkind 'r') of the tables' schema, names lowered so callers can
        // compare them in lower case.
        PGresult* r = run("SELECT c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = "
                          "c.relnamespace WHERE n.nspname = current_schema() AND c.relkind = 'r' "
                          "ORDER BY c.relname");
        QStringList out;
        for (int i = 0; i < PQntuples(r); ++i)
            out << QString::fromUtf8(PQgetvalue(r, i, 0)).toLower();
        PQclear(r);
        return out;
    }

    QVector<FieldDef> fieldDefs(const QString& table) override {
        // to_regclass answers NULL for an unknown table, so a missing table gives no rows instead
        // of an error; the row identity column is left out.
        const QByteArray sql =
            "SELECT attname, format_type(atttypid, atttypmod) FROM pg_attribute WHERE attrelid = "
            "to_regclass(" +
            literal(quoted(table)).toUtf8() +
            ") AND attnum > 0 AND NOT attisdropped AND attname <> 'rowid' ORDER BY attnum";
        PGresult* r = run(sql);
        QVector<FieldDef> out;
        for (int i = 0; i < PQntuples(r); ++i) {
            FieldDef f;
            f.name = QString::fromUtf8(PQgetvalue(r, i, 0));
            const QString type = QString::fromUtf8(PQgetvalue(r, i, 1));
            // The types columnType() makes, back to the kinds.
            if (type.startsWith(QLatin1String("character varying"))) {
                f.kind = FieldKind::Text;
                // The length is cut from the type text: "character varying(40)" gives 40.
                f.size = type.section(QLatin1Char('('), 1).section(QLatin1Char(')'), 0, 0).toInt();
            } else if (type == QLatin1String("text")) {
                f.kind = FieldKind::Memo;
            } else if (type == QLatin1String("bigint") || type == QLatin1String("integer")) {
                // columnType() makes bigint for SmallInt, LongInt and AutoInc alike, so all three
                // come back as LongInt.
                f.kind = FieldKind::LongInt;
            } else if (type == QLatin1String("smallint")) {
                // columnType() makes smallint only for Logical, so it reads back as Logical here,
                // unlike declaredKind(), which reports SmallInt.
                f.kind = FieldKind::Logical;
            } else if (type.startsWith(QLatin1String("numeric"))) {
                // numeric(28,4) is what columnType() makes for fields stored at four places; Money
                // fields also come back as Float.
                f.kind = FieldKind::Float;
            } else if (type == QLatin1String("double precision")) {
                f.kind = FieldKind::Float;
                f.decimals = 5;
            } else if (type == QLatin1String("date")) {
                f.kind = FieldKind::Date;
            } else if (type.startsWith(QLatin1String("timestamp"))) {
                // Tested before "time", since the type text "timestamp(3) without time zone" also
                // starts with "time".
                f.kind = FieldKind::Timestamp;
            } else if (type.startsWith(QLatin1String("time"))) {
                f.kind = FieldKind::Time;
            } else if (type == QLatin1String("bytea")) {
                f.kind = FieldKind::Blob;
            } else {
                // Any other type, such as one made outside this program, reads as Memo.
                f.kind = FieldKind::Memo;
            }
            out << f;
        }
        PQclear(r);
        return out;
    }

    // The same column list as fieldDefs(), names only and lowered.
    QStringList columns(const QString& table) override {
        const QByteArray sql =
            "SELECT attname FROM pg_attribute WHERE attrelid = to_regclass(" +
            literal(quoted(table)).toUtf8() +
            ") AND attnum > 0 AND NOT attisdropped AND attname <> 'rowid' ORDER BY attnum";
        PGresult* r = run(sql);
        QStringList cols;
        for (int i = 0; i < PQntuples(r); ++i)
            cols << QString::fromUtf8(PQgetvalue(r, i, 0)).toLower();
        PQclear(r);
        return cols;
    }

    QHash<QString, QStringList> indexColumns() override {
        // One row per indexed column in key order, for every index of the tables' schema, the
        // primary key's included; indkey is cast to an array so WITH ORDINALITY can number the
        // positions.
        PGresult* r =
            run("SELECT i.relname, a.attname FROM pg_index x "
                "JOIN pg_class i ON i.oid = x.indexrelid "
                "JOIN pg_class t ON t.oid = x.indrelid "
                "JOIN pg_namespace n ON n.oid = t.relnamespace "
                "CROSS JOIN LATERAL unnest(x.indkey::int2[]) WITH ORDINALITY AS k(num, ord) "
                "JOIN pg_attribute a ON a.attrelid = t.oid AND a.attnum = k.num "
                "WHERE n.nspname = current_schema() ORDER BY i.relname, k.ord");
        QHash<QString, QStringList> indexes;
        for (int i = 0; i < PQntuples(r); ++i)
            indexes[QString::fromUtf8(PQgetvalue(r, i, 0))]
                << QString::fromUtf8(PQgetvalue(r, i, 1)).toLower();
        PQclear(r);
        // The row number every index ends with is not one of its fields.
        for (QStringList& fields : indexes)
            if (fields.size() > 1 && fields.back() == QLatin1String("rowid")) fields.removeLast();
        // Only lists longer than one drop a trailing rowid, so the primary key's index still
        // answers the single field rowid.
        return indexes;
    }

    QString columnType(const FieldDef& f) const override {
        switch (f.kind) {
        case FieldKind::Text:
            // A size of 0 or less becomes varchar(1).
            return QStringLiteral("varchar(%1) COLLATE brix_czech.czech").arg(std::max(f.size, 1));
        case FieldKind::Memo:
        case FieldKind::FormattedMemo:
            return QStringLiteral("text COLLATE brix_czech.czech");
        case FieldKind::SmallInt:
        case FieldKind::LongInt:
        case FieldKind::AutoInc:
            // bigint for every integer kind, wide enough for any qint64 that textOf sends.
            return QStringLiteral("bigint");
        case FieldKind::Float:
        case FieldKind::Money:
            // storedAtFourPlaces decides per field; numeric(28,4) holds 24 digits before the point
            // and rounds to four after it.
            return storedAtFourPlaces(f) ? QStringLiteral("numeric(28,4)")
                                         : QStringLiteral("double precision");
        case FieldKind::Logical:
            return QStringLiteral("smallint");
        case FieldKind::Date:
            return QStringLiteral("date");
        case FieldKind::Time:
            // Millisecond precision, the precision QTime and QDateTime hold.
            return QStringLiteral("time(3)");
        case FieldKind::Timestamp:
            return QStringLiteral("timestamp(3)");
        case FieldKind::Blob:
            return QStringLiteral("bytea");
        }
        // Reached only with a kind outside the enumerators.
        return QStringLiteral("text");
    }

    void createTable(const QString& table, const QVector<FieldDef>& fields) override {
        // rowid comes first and the server numbers it; BY DEFAULT lets the bulk loader write its
        // own numbers, after which end() moves the sequence past them.
        QStringList cols{
            QStringLiteral("rowid bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY")};
        for (const FieldDef& f : fields)
            cols << quoted(f.name) + QLatin1Char(' ') + columnType(f);
        exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted(table), cols.join(", ")));
    }
    void addColumn(const QString& table, const FieldDef& f) override {
        exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                 .arg(quoted(table), quoted(f.name), columnType(f)));
    }
    // ALTER COLUMN ... TYPE has the server cast the existing values to the new type, as from
    // varchar(20) to varchar(40).
    void widenColumn(const QString& table, const FieldDef& f) override {
        exec(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3")
                 .arg(quoted(table), quoted(f.name), columnType(f)));
    }
    void createIndex(const QString& name, const QString& table,
                     const QStringList& fields) override {
        // The server cuts identifiers longer than 63 bytes, so a longer name is refused instead;
        // counting UTF-8 bytes means a name of fewer than 63 Czech letters with diacritics can
        // still exceed it.
        if (name.toUtf8().size() > 63)
            throw StorageError(
                StorageErrorKind::Other,
                QStringLiteral("Název indexu %1 je pro server příliš dlouhý").arg(name));
        // Blanks first, as SQLite orders them; the row number last, as in a SQLite index.
        QStringList q;
        for (const QString& f : fields)
            q << quoted(f) + QLatin1String(" NULLS FIRST");
        // rowid last also makes every index entry distinct and orders rows with equal keys by row
        // number.
        q << QStringLiteral("rowid");
        exec(QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                 .arg(quoted(name), quoted(table), q.join(", ")));
    }
    void dropIndex(const QString& name) override {
        exec(QStringLiteral("DROP INDEX %1").arg(quoted(name)));
    }

    bool collationCurrent() override {
        // One row when the schema brix_czech exists; the LEFT JOIN keeps that row even when the
        // collation is missing.
        PGresult* r = run("SELECT obj_description(n.oid, 'pg_namespace'), "
                          "c.collversion IS NOT DISTINCT FROM pg_collation_actual_version(c.oid) "
                          "FROM pg_namespace n LEFT JOIN pg_collation c ON c.collnamespace = n.oid "
                          "AND c.collname = 'czech' WHERE n.nspname = 'brix_czech'");
        // Current only when the schema's comment equals kObjectsVersion, which updateCollation()
        // writes, and the collation's recorded version equals what the server's ICU reports now;
        // no schema gives no rows and so false.
        const bool current = PQntuples(r) == 1 &&
                             std::strcmp(PQgetvalue(r, 0, 0), kObjectsVersion) == 0 &&
                             std::strcmp(PQgetvalue(r, 0, 1), "t") == 0;
        PQclear(r);
        return current;
    }

    void updateCollation() override {
        // Asked before the objects are made again, since CREATE COLLATION IF NOT EXISTS leaves an
        // existing collation and its recorded version as they were.
        PGresult* r =
            run("SELECT c.collversion IS DISTINCT FROM pg_collation_actual_version(c.oid) "
                "FROM pg_collation c JOIN pg_namespace n ON n.oid = c.collnamespace "
                "WHERE n.nspname = 'brix_czech' AND c.collname = 'czech'");
        // False also when no collation exists yet, as a newly made one has no indexes built under
        // another version.
        const bool rebuild = PQntuples(r) == 1 && std::strcmp(PQgetvalue(r, 0, 0), "t") == 0;
        PQclear(r);
        try {
            // The %1 of kObjects is the schema comment; the whole script runs in one exec(), so
            // inside a transaction it counts as a write.
            exec(QString::fromUtf8(kObjects).arg(QString::fromLatin1(kObjectsVersion)));
        } catch (const StorageError& e) {
            throw StorageError(StorageErrorKind::Other,
                               QStringLiteral("Na databázovém serveru nelze připravit české "
                                              "řazení (ICU): %1")
                                   .arg(e.message()));
        }
        if (rebuild) {
            // Another ICU orders the texts otherwise: the indexes of the tables' texts are built
            // again under it.
            exec(QStringLiteral(
                     "REINDEX SCHEMA %1; ALTER COLLATION brix_czech.czech REFRESH VERSION")
                     .arg(quoted(schema_)));
        }
    }

    // ---- for the statements and loaders

    PGconn* conn() const { return session_->conn; }
    bool inTransaction() const { return inTx_; }

    // Before anything is sent: a COPY under way is finished, a lost connection made again
    // (outside a transaction; inside one nothing runs until it ends).
    void ready() {
        if (copying_) finishCopy(true);
        // The usual path: nothing marked lost and libpq still reports CONNECTION_OK; PQstatus
        // reads libpq's local state without a round trip.
        if (!lost_ && session_->conn && PQstatus(session_->conn) == CONNECTION_OK) return;
        lost_ = true;
        // Inside a transaction the lost flag stays and every call throws until commit() or
        // rollback() clears inTx_.
        if (inTx_) throw lostError();
        connect();
    }

    bool lostBy(const PGresult* r) const {
        // A failure counts as a lost connection when libpq's status is bad, the result is null, or
        // its SQLSTATE is of class 08 (connection exception) or 57P (operator intervention, such
        // as a server shutdown).
        if (PQstatus(session_->conn) != CONNECTION_OK) return true;
        const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
        return !r ||
               (state && (std::strncmp(state, "08", 2) == 0 || std::strncmp(state, "57P", 3) == 0));
    }

    // Throws the Czech storage error of a failed result (cleared); marks the transaction
    // failed. `command`: a result without rows is what is expected.
    void check(PGresult* r, bool command) {
        const ExecStatusType s = PQresultStatus(r);
        // PGRES_COPY_IN counts as success so that start() can accept the answer to COPY FROM
        // STDIN; an empty query string passes only when command is false.
        if (r && (s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK || s == PGRES_COPY_IN ||
                  (!command && s == PGRES_EMPTY_QUERY)))
            return;
        // Any failure, lost or not, marks the transaction failed, so commit() ends it as rolled
        // back even if the caller caught the error.
        if (inTx_) failed_ = true;
        if (lostBy(r)) {
            PQclear(r);
            lost_ = true;
            // missed_ is set so that the first othersCommitted() after the reconnection answers
            // true.
            missed_ = true;
            throw lostError();
        }
        const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
        const QString msg = QString::fromUtf8(r ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY)
                                                : PQerrorMessage(session_->conn))
                                .trimmed();
        PQclear(r);
        // 55P03 (lock not available, as under lock_timeout), 40P01 (deadlock) and 40001
        // (serialization failure) become Busy; every other state becomes a general error carrying
        // the server's message.
        if (state && (std::strcmp(state, "55P03") == 0 || std::strcmp(state, "40P01") == 0 ||
                      std::strcmp(state, "40001") == 0))
            throw busyError();
        throw StorageError(StorageErrorKind::Other, QStringLiteral("Chyba databáze: %1").arg(msg));
    }

    void noteChanges(qint64 n) { totalChanges_ += n; }
    // The connection is to be made again before the next statement.
    void markLost() {
        lost_ = true;
        missed_ = true;
    }
    // Registers the one COPY in progress; ready(), commit(), rollback() and rollbackTo() end it
    // before sending anything else.
    void noteCopy(BulkLoader* loader) {
        copying_ = loader;
        if (inTx_) wrote_ = true;
    }
    void finishCopy(bool report);
    // Names b1, b2, ... are counted per connection object and not reset on reconnection, so a
    // statement prepared again never reuses a name.
    QByteArray nextName() { return "b" + QByteArray::number(++statements_); }

private:
    void connect() {
        // A previous session is closed first; its prepared names and pending deallocations die
        // with it, so the list is emptied too.
        if (session_->conn) {
            PQfinish(session_->conn);
            session_->conn = nullptr;
        }
        session_->unused.clear();
        const QByteArray info = conninfo_.toUtf8();
        // The conninfo goes as dbname with expand_dbname set, so libpq expands a full connection
        // string or URI; client_encoding and application_name, given after it, override any in the
        // conninfo.
        const char* keys[] = {"dbname", "client_encoding", "application_name", nullptr};
        const char* values[] = {info.constData(), "UTF8", "brix", nullptr};
        PGconn* c = PQconnectdbParams(keys, values, 1);
        if (!c || PQstatus(c) != CONNECTION_OK) {
            const QString why = c ? QString::fromUtf8(PQerrorMessage(c)).trimmed() : QString();
            if (c) PQfinish(c);
            // serial above 0 means an earlier session existed: a failed reconnection is reported
            // as a lost connection, and only the first connection reports libpq's reason.
            const bool wasConnected = session_->serial > 0;
            if (wasConnected) throw lostError();
            throw StorageError(
                StorageErrorKind::Other,
                QStringLiteral("K databázovému serveru se nelze připojit: %1").arg(why));
        }
        // Server notices are discarded instead of being printed by libpq's default processor.
        PQsetNoticeProcessor(
            c, [](void*, const char*) {}, nullptr);
        session_->conn = c;
        ++session_->serial;
        lost_ = false;
        missed_ = session_->serial > 1; // what others committed meanwhile was not heard
        // The backend pid lets othersCommitted() skip this session's own notifications.
        pid_ = PQbackendPID(c);
        // The first schema of the role's search path, ours left out.
        PGresult* r = PQexec(c, "SELECT (SELECT s FROM unnest(current_schemas(false)) AS s WHERE "
                                "s <> 'brix_czech' LIMIT 1), current_user, current_database()");
        // Each new session starts from the role's default search path, so the first schema found
        // is the tables' one, such as public; a path with no existing schema gives NULL and is
        // refused.
        if (PQresultStatus(r) != PGRES_TUPLES_OK || PQgetisnull(r, 0, 0)) {
            PQclear(r);
            throw StorageError(StorageErrorKind::Other,
                               QStringLiteral("Databáze na serveru nemá schéma pro tabulky"));
        }
        schema_ = QString::fromUtf8(PQgetvalue(r, 0, 0));
        const char* host = PQhost(c);
        // A host starting with '/' is a Unix socket directory and is left out, giving a
        // description such as user@/database.
        QString where = host && host[0] != '/' ? QString::fromUtf8(host) : QString();
        description_ = QStringLiteral("%1@%2/%3")
                           .arg(QString::fromUtf8(PQgetvalue(r, 0, 1)), where,
                                QString::fromUtf8(PQgetvalue(r, 0, 2)));
        PQclear(r);
        // extra_float_digits 3 has the server send doubles in full precision for parseDouble;
        // datestyle 'ISO, YMD' fixes the date text the ISO parsers read; LISTEN is issued again
        // with each new session.
        const QByteArray setup =
            QStringLiteral(
                "SET search_path = %1, brix_czech, pg_catalog; SET datestyle = 'ISO, YMD'; "
                "SET lock_timeout = %2; SET extra_float_digits = 3; LISTEN %3")
                .arg(quoted(schema_))
                .arg(busyTimeoutMs_)
                .arg(QString::fromLatin1(kChannel))
                .toUtf8();
        r = PQexec(c, setup.constData());
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
        // On failure the connection is already in session_->conn, so the destructor or the next
        // connect() closes it.
        if (!ok)
            throw StorageError(StorageErrorKind::Other,
                               QStringLiteral("Spojení s databázovým serverem nelze nastavit: %1")
                                   .arg(QString::fromUtf8(PQerrorMessage(c)).trimmed()));
    }

    QString conninfo_;
    // Milliseconds of lock_timeout, so a writer waiting longer for the lock in begin() gets a Busy
    // error.
    int busyTimeoutMs_;
    std::shared_ptr<Session> session_;
    QString schema_, description_;
    int pid_ = 0;
    // Set when the connection is found gone; ready() reconnects outside a transaction and throws
    // inside one.
    bool lost_ = false;
    bool missed_ = false; // a commit of another copy may have gone unheard
    bool inTx_ = false;
    bool failed_ = false; // a statement of the transaction failed
    // Set by exec() and by COPY inside a transaction; together with the change totals it decides
    // whether commit() notifies.
    bool wrote_ = false;
    // totalChanges_ sums the row counts reported by exec(), statements and COPY over the
    // connection object's life.
    qint64 totalChanges_ = 0, changesAtBegin_ = 0;
    quint64 statements_ = 0;
    // The loader whose COPY is running, or null.
    BulkLoader* copying_ = nullptr;
};

class PgStatement final : public StatementBackend {
public:
    // Every parameter starts as NULL, one slot per number, so an unbound one is sent as NULL; the
    // statement is prepared at once, so faulty SQL throws from the constructor.
    PgStatement(PgConnection& c, const QString& sql)
        : session_(c.session()), sql_(numberParameters(sql, names_)) {
        values_.resize(names_.size());
        isNull_.assign(names_.size(), true);
        prepareOnServer(c);
    }
    // The name is queued only if its session is still the current one; on a newer session the
    // server forgot the name along with the old session.
    ~PgStatement() override {
        clear();
        // Deallocated with the next write, on the connection it was prepared on.
        if (session_->conn && preparedSerial_ == session_->serial)
            session_->unused.push_back(name_);
    }

    // Positions are 1-based and out-of-range ones are ignored. Binding does not drop the last
    // result: step() runs the statement again only after reset() has cleared it.
    void bind(int index, const QVariant& value, FieldKind kind) override {
        if (index < 1 || index > int(values_.size())) return;
        isNull_[size_t(index - 1)] = !textOf(value, kind, values_[size_t(index - 1)]);
    }
    void bindPlain(int index, const QVariant& value) override {
        if (index < 1 || index > int(values_.size())) return;
        isNull_[size_t(index - 1)] = !textOfPlain(value, values_[size_t(index - 1)]);
    }
    int parameterCount() const override { return int(names_.size()); }
    QString parameterName(int index) const override { return names_.value(index - 1); }

    // Besides dropping the result, every parameter goes back to NULL, so values are bound again
    // before the next run.
    void reset() override {
        clear();
        isNull_.assign(isNull_.size(), true);
    }

    // The whole result is fetched on the first step and later steps move row_ through it: with 3
    // rows the steps answer true, true, true, then false, row_ going 0, 1, 2 and then staying at 3
    // without running again.
    bool step() override {
        if (!res_) execute();
        if (row_ + 1 < rows_) {
            ++row_;
            return true;
        }
        row_ = rows_;
        return false;
    }

    qint64 changes() const override { return changes_; }
    // Taken from the single-column row an INSERT ... RETURNING answers; after a run without one,
    // the value of an earlier run stays.
    qint64 insertedRowid() const override { return rowid_; }

    // Count and names are known before any step through meta(), which asks the server to describe
    // the prepared statement.
    int columnCount() const override { return PQnfields(meta()); }
    QString columnName(int col) const override { return QString::fromUtf8(PQfname(meta(), col)); }
    bool declaredKind(int col, FieldKind* kind, int* size) const override {
        const PGresult* m = meta();
        // Only columns taken straight from a table column have a declared kind; computed columns
        // answer false.
        if (PQftable(m, col) == InvalidOid) return false;
        *size = 0;
        switch (PQftype(m, col)) {
        // varchar and char report their declared length plus 4 as the type modifier: varchar(40)
        // gives 44, read back as size 40; without a length the modifier is -1 and the size 0.
        case kVarchar:
        case kBpchar:
            *kind = FieldKind::Text;
            *size = PQfmod(m, col) > 4 ? PQfmod(m, col) - 4 : 0;
            return true;
        case kText:
            *kind = FieldKind::Memo;
            return true;
        case kInt2:
            *kind = FieldKind::SmallInt;
            return true;
        case kInt4:
        case kInt8:
            *kind = FieldKind::LongInt;
            return true;
        case kNumeric:
        case kFloat4:
        case kFloat8:
            *kind = FieldKind::Float;
            return true;
        case kBool:
            *kind = FieldKind::Logical;
            return true;
        case kDate:
            *kind = FieldKind::Date;
            return true;
        case kTime:
            *kind = FieldKind::Time;
            return true;
        case kTimestamp:
        case kTimestampTz:
            *kind = FieldKind::Timestamp;
            return true;
        case kBytea:
            *kind = FieldKind::Blob;
            return true;
        default:
            return false;
        }
    }
    // Sorts values by storage class: integers, oids and booleans as Integer, numeric and floats as
    // Real, bytea as Blob, and every other type, dates included, as Text.
    StoredType storedType(int col) const override {
        if (isNull(col)) return StoredType::Null;
        switch (PQftype(res_, col)) {
        case kInt2:
        case kInt4:
        case kInt8:
        case kOid:
        case kBool:
            return StoredType::Integer;
        case kNumeric:
        case kFloat4:
        case kFloat8:
            return StoredType::Real;
        case kBytea:
            return StoredType::Blob;
        default:
            return StoredType::Text;
        }
    }
    // Also NULL before the first step, after the last row and with no result at all, so the
    // readers answer their empty values there.
    bool isNull(int col) const override {
        return !res_ || row_ < 0 || row_ >= rows_ || PQgetisnull(res_, row_, col);
    }
    qint64 columnInt(int col) const override {
        if (isNull(col)) return 0;
        // A boolean column arrives as 't' or 'f'; other columns go through parseInt.
        if (PQftype(res_, col) == kBool) return PQgetvalue(res_, row_, col)[0] == 't' ? 1 : 0;
        return parseInt(PQgetvalue(res_, row_, col), PQgetlength(res_, row_, col));
    }
    double columnDouble(int col) const override {
        if (isNull(col)) return 0;
        return parseDouble(PQgetvalue(res_, row_, col), PQgetlength(res_, row_, col));
    }
    QString columnText(int col) const override {
        if (isNull(col)) return QString();
        return QString::fromUtf8(PQgetvalue(res_, row_, col), PQgetlength(res_, row_, col));
    }
    // Only bytea text is decoded; any other column's text is answered as its raw bytes.
    QByteArray columnBlob(int col) const override {
        if (isNull(col)) return QByteArray();
        const char* p = PQgetvalue(res_, row_, col);
        const int n = PQgetlength(res_, row_, col);
        if (PQftype(res_, col) == kBytea) return parseBytea(p, n);
        return QByteArray(p, n);
    }

    QVariant column(int col, FieldKind kind) const override {
        if (isNull(col)) return QVariant();
        const char* p = PQgetvalue(res_, row_, col);
        const int n = PQgetlength(res_, row_, col);
        switch (kind) {
        case FieldKind::Text:
        case FieldKind::Memo:
        case FieldKind::FormattedMemo:
            return QString::fromUtf8(p, n);
        case FieldKind::SmallInt:
        case FieldKind::LongInt:
        case FieldKind::AutoInc:
            return QVariant(qint64(parseInt(p, n)));
        case FieldKind::Float:
        case FieldKind::Money:
            return QVariant(parseDouble(p, n));
        case FieldKind::Logical:
            // Accepts a boolean's 't' and 'f' as well as a smallint's number: "2" gives true, "0"
            // false, and "f" false without parsing.
            return QVariant(p[0] == 't' || (p[0] != 'f' && parseInt(p, n) != 0));
        // The fast ISO parser is tried first; when it fails, Qt's ISO parsing of the same text is
        // the answer.
        case FieldKind::Date: {
            QDate d;
            if (parseIsoDate(p, n, d)) return QVariant(d);
            return QVariant(QDate::fromString(QString::fromUtf8(p, n), Qt::ISODate));
        }
        case FieldKind::Time: {
            QTime t;
            if (parseIsoTime(p, n, t)) return QVariant(t);
            return QVariant(QTime::fromString(QString::fromUtf8(p, n), Qt::ISODateWithMs));
        }
        case FieldKind::Timestamp: {
            QDateTime dt;
            if (parseIsoTimestamp(p, n, dt)) return QVariant(dt);
            return QVariant(QDateTime::fromString(QString::fromUtf8(p, n), Qt::ISODateWithMs));
        }
        case FieldKind::Blob:
            return QVariant(columnBlob(col));
        }
        return QVariant();
    }

private:
    // Valid only while the connection exists, since ~PgConnection clears owner.
    PgConnection& owner() const { return *session_->owner; }

    // Prepared on the server (inside a transaction under a savepoint of its own, so that a
    // statement the server refuses does not fail the transaction).
    void prepareOnServer(PgConnection& c) {
        // ready() finishes any COPY and reconnects if needed; a new name is taken each time, so a
        // statement prepared again on a new session gets a fresh name.
        c.ready();
        name_ = c.nextName();
        PGconn* conn = c.conn();
        const bool guard = c.inTransaction();
        if (guard) PQclear(PQexec(conn, "SAVEPOINT brix_prepare"));
        PGresult* r = PQprepare(conn, name_.constData(), sql_.constData(), 0, nullptr);
        if (!guard && c.lostBy(r)) {
            // Found lost between two actions: connected again, prepared again, once.
            PQclear(r);
            c.markLost();
            c.ready();
            conn = c.conn();
            r = PQprepare(conn, name_.constData(), sql_.constData(), 0, nullptr);
        }
        // A statement the server refuses, for its syntax or an unknown table, is reported with the
        // server's message, and rolling back to the savepoint keeps the transaction usable; a lost
        // connection goes through check() and throws as lost.
        if (PQresultStatus(r) != PGRES_COMMAND_OK) {
            if (!c.lostBy(r)) {
                const QString msg =
                    QString::fromUtf8(PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY)).trimmed();
                PQclear(r);
                if (guard) PQclear(PQexec(conn, "ROLLBACK TO SAVEPOINT brix_prepare"));
                throw StorageError(StorageErrorKind::Other,
                                   QStringLiteral("Chybný dotaz SQL: %1").arg(msg));
            }
            c.check(r, true);
        }
        PQclear(r);
        if (guard) PQclear(PQexec(conn, "RELEASE SAVEPOINT brix_prepare"));
        // Records the session the name belongs to; a description cached from an earlier
        // preparation is dropped.
        preparedSerial_ = session_->serial;
        if (meta_) {
            PQclear(meta_);
            meta_ = nullptr;
        }
    }

    // The result's columns: of the last run, or as the server describes the statement.
    const PGresult* meta() const {
        // After a run, the run's own result describes the columns.
        if (res_) return res_;
        if (!meta_) {
            PgConnection& c = owner();
            c.ready();
            // Prepared again first when the connection was made anew since the last preparation.
            if (preparedSerial_ != session_->serial)
                const_cast<PgStatement*>(this)->prepareOnServer(c);
            // PQdescribePrepared answers column names and types without running the statement.
            meta_ = PQdescribePrepared(c.conn(), name_.constData());
            if (!c.inTransaction() && c.lostBy(meta_)) {
                PQclear(meta_);
                c.markLost();
                const_cast<PgStatement*>(this)->prepareOnServer(c);
                meta_ = PQdescribePrepared(c.conn(), name_.constData());
            }
            // A successful describe has status PGRES_COMMAND_OK; any other goes to check(), which
            // throws.
            if (PQresultStatus(meta_) != PGRES_COMMAND_OK) {
                PGresult* r = meta_;
                meta_ = nullptr;
                c.check(r, true);
            }
        }
        return meta_;
    }

    void execute() {
        PgConnection& c = owner();
        // The pointer and length arrays are built once, outside the retry loop; values_ keeps the
        // bytes alive during the call. A null pointer sends SQL NULL, and libpq ignores lengths
        // for text parameters.
        std::vector<const char*> values(values_.size());
        std::vector<int> lengths(values_.size());
        for (size_t i = 0; i < values_.size(); ++i) {
            values[i] = isNull_[i] ? nullptr : values_[i].constData();
            lengths[i] = int(values_[i].size());
        }
        for (int attempt = 0;; ++attempt) {
            c.ready();
            if (preparedSerial_ != session_->serial) prepareOnServer(c);
            // Parameters and results both in text format (null format arrays and result format 0).
            PGresult* r = PQexecPrepared(c.conn(), name_.constData(), int(values.size()),
                                         values.data(), lengths.data(), nullptr, 0);
            // A connection found lost outside a transaction lost nothing: connected again,
            // the statement runs again, once.
            if (attempt == 0 && !c.inTransaction() && c.lostBy(r)) {
                PQclear(r);
                c.markLost();
                continue;
            }
            // After the one retry, a lost connection throws through check().
            c.check(r, false);
            res_ = r;
            break;
        }
        rows_ = PQntuples(res_);
        // row_ at -1, so the first step() moves to row 0.
        row_ = -1;
        const char* tuples = PQcmdTuples(res_);
        changes_ = tuples && *tuples ? std::atoll(tuples) : 0;
        // Any command tag other than SELECT counts as a write: the tag "INSERT 0 5" gives changes_
        // 5 and adds 5 to the connection's total.
        const bool write = std::strncmp(PQcmdStatus(res_), "SELECT", 6) != 0;
        if (write) c.noteChanges(changes_);
        // An INSERT with a one-column RETURNING answers one row per inserted row; only the first
        // row's value is taken.
        if (write && rows_ > 0 && PQnfields(res_) == 1 &&
            std::strncmp(PQcmdStatus(res_), "INSERT", 6) == 0)
            rowid_ = parseInt(PQgetvalue(res_, 0, 0), PQgetlength(res_, 0, 0));
    }

    // Drops the result and the cached description but leaves the bindings.
    void clear() {
        if (res_) PQclear(res_);
        res_ = nullptr;
        row_ = -1;
        rows_ = 0;
        if (meta_) {
            PQclear(meta_);
            meta_ = nullptr;
        }
    }

    // Shared ownership keeps conn, serial and the deallocation list reachable from the destructor,
    // even after the connection object is gone.
    std::shared_ptr<Session> session_;
    QStringList names_; // before sql_, which fills it
    QByteArray sql_;
    QByteArray name_;
    // The Session serial the name was prepared under.
    quint64 preparedSerial_ = 0;
    // Text of each parameter at position number minus one; isNull_ alongside marks the ones sent
    // as NULL.
    std::vector<QByteArray> values_;
    std::vector<bool> isNull_;
    PGresult* res_ = nullptr;
    // mutable, because meta() fills it on demand from const readers.
    mutable PGresult* meta_ = nullptr;
    int row_ = -1, rows_ = 0;
    qint64 changes_ = 0, rowid_ = 0;
};

std::unique_ptr<StatementBackend> PgConnection::prepare(const QString& sql) {
    return std::make_unique<PgStatement>(*this, sql);
}

// Rows by COPY in the text format: one line a row, tab between values, "\N" a blank.
class PgBulkLoader final : public BulkLoader {
public:
    // The COPY starts on the first add(), so a loader given no rows sends nothing.
    PgBulkLoader(PgConnection& c, const QString& table, const QVector<FieldDef>& columns,
                 bool withRowids)
        : c_(c), table_(table), columns_(columns), withRowids_(withRowids) {
        QStringList cols;
        if (withRowids) cols << QStringLiteral("rowid");
        for (const FieldDef& f : columns)
            cols << quoted(f.name);
        // No format option is named, so COPY uses its text format.
        copy_ =
            QStringLiteral("COPY %1 (%2) FROM STDIN").arg(quoted(table), cols.join(", ")).toUtf8();
    }
    ~PgBulkLoader() override {
        // A loader dropped before finish() abandons its COPY, and the server then keeps none of
        // its rows.
        if (active_) c_.finishCopy(false);
    }

    void add(const QVector<QVariant>& values) override {
        if (!active_) start();
        // values holds the rowid first when withRowids_, then one value per column in columns_
        // order; a short vector reads missing values as NULL, and a missing rowid as 0.
        const int first = withRowids_ ? 1 : 0;
        if (withRowids_) {
            const qint64 rowid = values.value(0).toLongLong();
            maxRowid_ = std::max(maxRowid_, rowid);
            appendNumber(buffer_, rowid);
        }
        for (int c = 0; c < columns_.size(); ++c) {
            if (c > 0 || withRowids_) buffer_.append('\t');
            if (!textOf(values.value(first + c), columns_[c].kind, value_)) {
                buffer_.append("\\N");
                continue;
            }
            // Most values hold nothing COPY escapes: appended whole.
            const char* text = value_.constData();
            const qsizetype n = value_.size();
            qsizetype plain = 0;
            // Only backslash, tab, newline and carriage return are escaped, since the first starts
            // escapes and the others would split fields or rows: a text with a tab between a and b
            // is sent as the four characters a\tb.
            while (plain < n && text[plain] != '\\' && text[plain] != '\t' && text[plain] != '\n' &&
                   text[plain] != '\r')
                ++plain;
            buffer_.append(text, plain);
            for (char ch : QByteArrayView(text + plain, n - plain)) {
                switch (ch) {
                case '\\':
                    buffer_.append("\\\\");
                    break;
                case '\t':
                    buffer_.append("\\t");
                    break;
                case '\n':
                    buffer_.append("\\n");
                    break;
                case '\r':
                    buffer_.append("\\r");
                    break;
                default:
                    buffer_.append(ch);
                }
            }
        }
        buffer_.append('\n');
        // The buffer is sent once it reaches 64 KiB (1 << 16 bytes), so memory stays bounded
        // however many rows are loaded.
        if (buffer_.size() >= 1 << 16) send();
    }

    // Ends the COPY through the connection, so copying_ is cleared before end() reports the row
    // count and any error.
    void finish() override {
        if (active_) c_.finishCopy(true);
    }

    // Ends the COPY (called by the connection, before anything else is sent).
    void end(bool report) {
        // Inactive first, so the destructor does not end the COPY a second time.
        active_ = false;
        PGconn* conn = c_.conn();
        // PQputCopyEnd with an error message makes the server fail the COPY; all results are
        // drained so the connection takes commands again.
        if (!report) {
            if (conn) {
                PQputCopyEnd(conn, "abandoned");
                while (PGresult* r = PQgetResult(conn))
                    PQclear(r);
            }
            return;
        }
        // The rows still buffered go first, then the end of the copy data.
        send();
        PQputCopyEnd(conn, nullptr);
        PGresult* r = PQgetResult(conn);
        // The count comes from the command tag "COPY n" and is read before check() can clear the
        // result.
        const char* tuples = PQcmdTuples(r);
        const qint64 n = tuples && *tuples ? std::atoll(tuples) : 0;
        // Any further results are drained; libpq answers null when none remain.
        while (PGresult* rest = PQgetResult(conn))
            PQclear(rest);
        c_.check(r, true);
        PQclear(r);
        c_.noteChanges(n);
        // Rows loaded up to rowid 500 into a table whose highest rowid is 700 set the sequence to
        // greatest(500, 700) = 700, so the next generated rowid is 701; an identity sequence does
        // not move on its own when rows bring explicit numbers.
        if (withRowids_ && maxRowid_ > 0) {
            // The rows numbered from now on come after the highest number given.
            PGresult* s =
                c_.run(QStringLiteral("SELECT setval(pg_get_serial_sequence(%1, 'rowid'), "
                                      "greatest(%2, (SELECT coalesce(max(rowid), 0) FROM %3)))")
                           .arg(literal(quoted(table_)))
                           .arg(maxRowid_)
                           .arg(quoted(table_))
                           .toUtf8());
            PQclear(s);
        }
    }

private:
    // ready() finishes any other COPY first; the server answers COPY FROM STDIN with
    // PGRES_COPY_IN, which check() accepts.
    void start() {
        c_.ready();
        PGresult* r = PQexec(c_.conn(), copy_.constData());
        c_.check(r, false);
        PQclear(r);
        active_ = true;
        // From here until end(), nothing but copy data may be sent on the connection.
        c_.noteCopy(this);
    }
    // PQputCopyData answers 1 once the data is queued; on failure the buffer is dropped and
    // check(nullptr) throws as a lost connection, a null result counting as lost.
    void send() {
        if (buffer_.isEmpty()) return;
        if (PQputCopyData(c_.conn(), buffer_.constData(), int(buffer_.size())) != 1) {
            buffer_.clear();
            c_.check(nullptr, true);
        }
        buffer_.clear();
    }

    // A reference, so the loader is to be destroyed before its connection, as its destructor calls
    // back into it.
    PgConnection& c_;
    QString table_;
    QVector<FieldDef> columns_;
    bool withRowids_;
    QByteArray copy_, buffer_, value_;
    bool active_ = false;
    // The highest explicit rowid added, for moving the sequence in end().
    qint64 maxRowid_ = 0;
};

std::unique_ptr<BulkLoader>
PgConnection::bulkLoader(const QString& table, const QVector<FieldDef>& columns, bool withRowids) {
    return std::make_unique<PgBulkLoader>(*this, table, columns, withRowids);
}

// copying_ is cleared before end(), so the commands end() itself sends through run() and ready()
// do not try to finish the same COPY again.
void PgConnection::finishCopy(bool report) {
    if (!copying_) return;
    auto* loader = static_cast<PgBulkLoader*>(copying_);
    copying_ = nullptr;
    loader->end(report);
}

} // namespace

// The connection is made in PgConnection's constructor, so connection errors throw from here.
std::unique_ptr<Connection> openPostgres(const QString& conninfo, int busyTimeoutMs) {
    return std::make_unique<PgConnection>(conninfo, busyTimeoutMs);
}

bool createPostgresDatabase(const QString& conninfo) {
    // The database named, made through the server's maintenance database with the same role.
    char* err = nullptr;
    // PQconninfoParse splits the connection string; dbname is taken out and every other option
    // given is kept, so the same host, user and password reach the maintenance database.
    PQconninfoOption* options = PQconninfoParse(conninfo.toUtf8().constData(), &err);
    if (!options) {
        const QString why = err ? QString::fromUtf8(err).trimmed() : QString();
        PQfreemem(err);
        throw StorageError(StorageErrorKind::Other,
                           QStringLiteral("Chybné označení databázového serveru: %1").arg(why));
    }
    QByteArray dbname;
    std::vector<QByteArray> keys, values;
    for (PQconninfoOption* o = options; o->keyword; ++o) {
        if (!o->val) continue;
        if (std::strcmp(o->keyword, "dbname") == 0) {
            dbname = o->val;
            continue;
        }
        keys.emplace_back(o->keyword);
        values.emplace_back(o->val);
    }
    PQconninfoFree(options);
    if (dbname.isEmpty())
        throw StorageError(StorageErrorKind::Other,
                           QStringLiteral("Označení databázového serveru nejmenuje databázi"));
    keys.emplace_back("dbname");
    // The maintenance database "postgres" is named in dbname's place, and expand_dbname is 0, so
    // this name is used as it stands.
    values.emplace_back("postgres");
    std::vector<const char*> k, v;
    for (size_t i = 0; i < keys.size(); ++i) {
        k.push_back(keys[i].constData());
        v.push_back(values[i].constData());
    }
    k.push_back(nullptr);
    v.push_back(nullptr);
    PGconn* c = PQconnectdbParams(k.data(), v.data(), 0);
    if (PQstatus(c) != CONNECTION_OK) {
        const QString why = QString::fromUtf8(PQerrorMessage(c)).trimmed();
        PQfinish(c);
        throw StorageError(StorageErrorKind::Other,
                           QStringLiteral("K databázovému serveru se nelze připojit: %1").arg(why));
    }
    QByteArray name = dbname;
    // Double quotes are doubled inside the quoted name, so a"b becomes "a""b".
    name.replace('"', "\"\"");
    // template0 allows an encoding and locale other than the default template's; text order comes
    // from the columns' Czech collation, not from the database's C collation.
    const QByteArray sql = "CREATE DATABASE \"" + name + "\"" +
                           " TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C'";
    PGresult* r = PQexec(c, sql.constData());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
    const bool there = state && std::strcmp(state, "42P04") == 0; // duplicate_database
    const QString why =
        ok ? QString() : QString::fromUtf8(PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY));
    PQclear(r);
    PQfinish(c);
    // A database that already exists answers false rather than throwing; any other failure throws
    // with the server's message.
    if (there) return false;
    if (!ok)
        throw StorageError(StorageErrorKind::Other,
                           QStringLiteral("Databázi %1 nelze na serveru založit: %2")
                               .arg(QString::fromUtf8(dbname), why));
    return true;
}

} // namespace brix
