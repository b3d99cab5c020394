// The SQLite store of a data root: brix.sqlite beside its files, in WAL mode with synchronous
// FULL and a busy timeout; another copy's commit is noticed by the header of the write-ahead
// log's index in shared memory.
#include "backend.h"
#include "czech.h"
#include "database.h"
#include "filter.h"
#include "sql_values.h"

#include <QFile>

#include <sqlite3.h>
#include <sys/vfs.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace brix {

using namespace sqlvalues;

namespace {

// The fallback format for date text that parseIsoDate rejects.
const char* kDateFormat = "yyyy-MM-dd";

// A name quoted as the catalogue spells it (SQLite ignores its case; the columns of a SQLite root
// keep the spelling, which a query's "SELECT *" gives back).
QString quoted(const QString& id) {
    return QLatin1Char('"') + id + QLatin1Char('"');
}

// Every SQLITE_BUSY or SQLITE_LOCKED result in this file becomes this error of kind Busy. Other
// failures are of kind Other.
StorageError busyError() {
    return StorageError(StorageErrorKind::Busy,
                        QStringLiteral("Databáze je používána jiným programem, operaci nelze "
                                       "provést. Zkuste to prosím znovu."));
}

// Wraps one prepared statement of a connection. The constructor prepares it and throws on failure.
// step runs it and keeps the change count and the inserted rowid. column converts a value to the
// field kind asked for.
class SqliteStatement final : public StatementBackend {
public:
    SqliteStatement(sqlite3* db, const QString& sql) : db_(db) {
        QByteArray s = sql.toUtf8();
        // SQLITE_PREPARE_PERSISTENT tells SQLite the statement will be kept and run many times.
        int rc = sqlite3_prepare_v3(db, s.constData(), int(s.size()), SQLITE_PREPARE_PERSISTENT,
                                    &stmt_, nullptr);
        if (rc != SQLITE_OK) {
            QString msg = QString::fromUtf8(sqlite3_errmsg(db));
            stmt_ = nullptr;
            // Preparing reads the schema, which another copy's lock may hold.
            if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) throw busyError();
            throw StorageError(StorageErrorKind::Other,
                               QStringLiteral("Chybný dotaz SQL: %1").arg(msg));
        }
    }
    ~SqliteStatement() override {
        if (stmt_) sqlite3_finalize(stmt_);
    }

    // Binds by the QVariant's own type. Dates and times go in as the ISO text of sql_values, such
    // as "yyyy-MM-dd", so they order correctly as strings. Any type not listed is bound as its
    // string form.
    void bindPlain(int index, const QVariant& v) override {
        if (!v.isValid() || v.isNull()) {
            sqlite3_bind_null(stmt_, index);
            return;
        }
        switch (v.typeId()) {
        case QMetaType::Bool:
            sqlite3_bind_int(stmt_, index, v.toBool() ? 1 : 0);
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
            sqlite3_bind_int64(stmt_, index, v.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            sqlite3_bind_double(stmt_, index, v.toDouble());
            break;
        case QMetaType::QDate: {
            // 16 bytes hold the 10 characters written, and 32 below hold the 23 of a timestamp.
            char buf[16];
            int n = formatIsoDate(v.toDate(), buf);
            sqlite3_bind_text(stmt_, index, buf, n, SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QTime: {
            char buf[16];
            int n = formatIsoTime(v.toTime(), buf);
            sqlite3_bind_text(stmt_, index, buf, n, SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QDateTime: {
            char buf[32];
            int n = formatIsoTimestamp(v.toDateTime(), buf);
            sqlite3_bind_text(stmt_, index, buf, n, SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QByteArray: {
            QByteArray b = v.toByteArray();
            // SQLITE_TRANSIENT makes SQLite copy the bytes. That is needed because b and the stack
            // buffers end with their scope.
            sqlite3_bind_blob(stmt_, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            QByteArray t = v.toString().toUtf8();
            sqlite3_bind_text(stmt_, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        }
        }
    }

    // Binds by the field's kind, not by the value's type. The string "42" bound for a LongInt
    // field goes in as the integer 42, and a number bound for a Text field goes in as text. The
    // date kinds convert and then pass through bindPlain.
    void bind(int index, const QVariant& v, FieldKind kind) override {
        if (!v.isValid() || v.isNull()) {
            sqlite3_bind_null(stmt_, index);
            return;
        }
        switch (kind) {
        case FieldKind::Text:
        case FieldKind::Memo:
        case FieldKind::FormattedMemo: {
            QByteArray t = v.toString().toUtf8();
            sqlite3_bind_text(stmt_, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            break;
        }
        case FieldKind::SmallInt:
        case FieldKind::LongInt:
        case FieldKind::AutoInc:
            sqlite3_bind_int64(stmt_, index, v.toLongLong());
            break;
        case FieldKind::Logical:
            sqlite3_bind_int(stmt_, index, v.toBool() ? 1 : 0);
            break;
        case FieldKind::Float:
        case FieldKind::Money:
            sqlite3_bind_double(stmt_, index, v.toDouble());
            break;
        case FieldKind::Date:
            bindPlain(index, v.toDate());
            break;
        case FieldKind::Time:
            bindPlain(index, v.toTime());
            break;
        case FieldKind::Timestamp:
            bindPlain(index, v.toDateTime());
            break;
        case FieldKind::Blob:
            bindPlain(index, v.toByteArray());
            break;
        }
    }

    int parameterCount() const override { return sqlite3_bind_parameter_count(stmt_); }
    // Only named ":NAME" parameters give a name, without the colon. "?" and other prefixes give an
    // empty string.
    QString parameterName(int index) const override {
        const char* pn = sqlite3_bind_parameter_name(stmt_, index);
        return pn && pn[0] == ':' ? QString::fromUtf8(pn + 1) : QString();
    }

    // This also clears the bindings, so every run must bind all its parameters again. Any left
    // unbound would be NULL.
    void reset() override {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }

    // At SQLITE_DONE the change count is kept, and for a writing statement the last inserted
    // rowid. The connection-wide values would otherwise be overwritten by the next statement. On
    // an error the statement is reset before throwing, so it can run again.
    bool step() override {
        int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) {
            changes_ = sqlite3_changes64(db_);
            if (!sqlite3_stmt_readonly(stmt_)) rowid_ = sqlite3_last_insert_rowid(db_);
            return false;
        }
        int ext = sqlite3_extended_errcode(db_);
        QString msg = QString::fromUtf8(sqlite3_errmsg(db_));
        sqlite3_reset(stmt_);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED || ext == SQLITE_BUSY) throw busyError();
        throw StorageError(StorageErrorKind::Other, QStringLiteral("Chyba databáze: %1").arg(msg));
    }

    qint64 changes() const override { return changes_; }
    qint64 insertedRowid() const override { return rowid_; }

    int columnCount() const override { return sqlite3_column_count(stmt_); }
    QString columnName(int col) const override {
        return QString::fromUtf8(sqlite3_column_name(stmt_, col));
    }
    // Reads the column's declared type. "CHAR(40)" gives size 40, and a declaration without
    // parentheses gives 0. An expression column has no declaration and returns false. An
    // unrecognised declaration also returns false, though kind and size are still filled.
    bool declaredKind(int col, FieldKind* kind, int* size) const override {
        const char* t = sqlite3_column_decltype(stmt_, col);
        if (!t || !*t) return false;
        const QString decl = QString::fromUtf8(t);
        bool known = false;
        *kind = kindOfDeclType(decl, &known);
        const int open = int(decl.indexOf(QLatin1Char('(')));
        *size =
            open >= 0 ? decl.mid(open + 1, decl.indexOf(QLatin1Char(')')) - open - 1).toInt() : 0;
        return known;
    }
    StoredType storedType(int col) const override {
        switch (sqlite3_column_type(stmt_, col)) {
        case SQLITE_INTEGER:
            return StoredType::Integer;
        case SQLITE_FLOAT:
            return StoredType::Real;
        case SQLITE_TEXT:
            return StoredType::Text;
        case SQLITE_BLOB:
            return StoredType::Blob;
        default:
            return StoredType::Null;
        }
    }
    bool isNull(int col) const override { return sqlite3_column_type(stmt_, col) == SQLITE_NULL; }
    qint64 columnInt(int col) const override { return sqlite3_column_int64(stmt_, col); }
    double columnDouble(int col) const override { return sqlite3_column_double(stmt_, col); }
    QString columnText(int col) const override {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
        return QString::fromUtf8(t, sqlite3_column_bytes(stmt_, col));
    }
    QByteArray columnBlob(int col) const override {
        const auto* b = static_cast<const char*>(sqlite3_column_blob(stmt_, col));
        return QByteArray(b, sqlite3_column_bytes(stmt_, col));
    }

    // Converts by the kind asked for, not by what the column stores. An integer field stored as
    // REAL 2.6 rounds to 3, and any nonzero integer is a true Logical. Text that neither date
    // parser accepts gives an invalid date or time rather than a null.
    QVariant column(int col, FieldKind kind) const override {
        int type = sqlite3_column_type(stmt_, col);
        if (type == SQLITE_NULL) return QVariant();
        switch (kind) {
        case FieldKind::Text:
        case FieldKind::Memo:
        case FieldKind::FormattedMemo:
            return columnText(col);
        case FieldKind::SmallInt:
        case FieldKind::LongInt:
        case FieldKind::AutoInc:
            if (type == SQLITE_FLOAT) return QVariant(qint64(std::llround(columnDouble(col))));
            return QVariant(qint64(columnInt(col)));
        case FieldKind::Float:
        case FieldKind::Money:
            return QVariant(columnDouble(col));
        case FieldKind::Logical:
            return QVariant(columnInt(col) != 0);
        case FieldKind::Date:
        case FieldKind::Time:
        case FieldKind::Timestamp: {
            // The text pointer is taken before the byte count, so the count refers to the text
            // form.
            const char* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
            const int n = sqlite3_column_bytes(stmt_, col);
            if (kind == FieldKind::Date) {
                QDate d;
                if (parseIsoDate(p, n, d)) return QVariant(d);
                return QVariant(QDate::fromString(columnText(col), QLatin1String(kDateFormat)));
            }
            if (kind == FieldKind::Time) {
                QTime t;
                if (parseIsoTime(p, n, t)) return QVariant(t);
                return QVariant(QTime::fromString(columnText(col), QStringLiteral("hh:mm:ss")));
            }
            QDateTime dt;
            if (parseIsoTimestamp(p, n, dt)) return QVariant(dt);
            return QVariant(QDateTime::fromString(columnText(col), Qt::ISODateWithMs));
        }
        case FieldKind::Blob:
            return QVariant(columnBlob(col));
        }
        return QVariant();
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
    // Both are set when step reaches SQLITE_DONE and stay 0 until then. rowid_ is set only for a
    // statement that writes.
    qint64 changes_ = 0;
    qint64 rowid_ = 0;
};

// Inserts rows one at a time through one prepared INSERT. With rowids, the first value of each row
// is the rowid and the fields follow, as in "INSERT INTO t (rowid, a, b) VALUES (?, ?, ?)". finish
// has nothing to do, because every add has already run.
class SqliteBulkLoader final : public BulkLoader {
public:
    SqliteBulkLoader(sqlite3* db, const QString& table, const QVector<FieldDef>& columns,
                     bool withRowids)
        : columns_(columns), withRowids_(withRowids) {
        QStringList cols, marks;
        if (withRowids) {
            cols << QStringLiteral("rowid");
            marks << QStringLiteral("?");
        }
        for (const FieldDef& f : columns) {
            cols << sqlIdentifier(f.name);
            marks << QStringLiteral("?");
        }
        insert_ = std::make_unique<SqliteStatement>(
            db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(sqlIdentifier(table), cols.join(QLatin1String(", ")),
                         marks.join(QLatin1String(", "))));
    }
    void add(const QVector<QVariant>& values) override {
        int p = 1;
        // QVector::value gives a null QVariant past the end, so a short row binds NULL for the
        // missing columns.
        if (withRowids_) insert_->bind(p++, values.value(0), FieldKind::LongInt);
        const int first = withRowids_ ? 1 : 0;
        for (int c = 0; c < columns_.size(); ++c)
            insert_->bind(p++, values.value(first + c), columns_[c].kind);
        // An INSERT gives no rows. The loop only runs it to SQLITE_DONE.
        while (insert_->step()) {
        }
        insert_->reset();
    }
    void finish() override {}

private:
    QVector<FieldDef> columns_;
    bool withRowids_;
    std::unique_ptr<SqliteStatement> insert_;
};

// Opens the database file and sets it up. In exclusive mode it keeps one lock and a rollback
// journal. Otherwise WAL is requested, and walMode_ records whether SQLite accepted it. Both modes
// then set synchronous FULL, foreign keys off and temporary storage in memory. A first
// othersCommitted call records the current data version.
class SqliteConnection final : public Connection {
public:
    SqliteConnection(const QString& path, bool create, int busyTimeoutMs, bool exclusive)
        : path_(path) {
        // Before the library's first use: no statistics of its memory, which every allocation
        // would otherwise count under a global lock. Refused (and harmless) once it runs.
        static const int bezStatistiky = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        Q_UNUSED(bezStatistiky);
        // With SQLITE_OPEN_NOMUTEX the connection has no mutex of its own, so only one thread at a
        // time may use it.
        int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
        int rc = sqlite3_open_v2(path.toUtf8().constData(), &db_, flags, nullptr);
        if (rc != SQLITE_OK) {
            QString msg = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString();
            throw StorageError(StorageErrorKind::Other,
                               QStringLiteral("Databázi %1 nelze otevřít: %2").arg(path, msg));
        }
        // With extended result codes off, the checks below compare primary codes such as
        // SQLITE_BUSY.
        sqlite3_extended_result_codes(db_, 0);
        sqlite3_busy_timeout(db_, busyTimeoutMs);
        czech::registerSqliteFunctions(db_);
        if (exclusive) {
            // One copy at a time: the lock taken at once is kept until the connection closes,
            // and a rollback journal instead of the log, whose shared memory works on one
            // machine only.
            exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"));
            // An empty exclusive transaction takes the exclusive lock at once, and in EXCLUSIVE
            // locking mode COMMIT does not release it. It fails as busy while another connection
            // holds the file.
            exec(QStringLiteral("BEGIN EXCLUSIVE; COMMIT"));
            exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
        } else {
            SqliteStatement mode(db_, QStringLiteral("PRAGMA journal_mode=WAL"));
            // journal_mode answers with the mode now in effect. When SQLite keeps another mode,
            // walMode_ stays false, and othersCommitted asks data_version every time.
            walMode_ = mode.step() &&
                       mode.columnText(0).compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0;
        }
        exec(QStringLiteral("PRAGMA synchronous=FULL"));
        exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
        // The journals of savepoints and the sorts of queries stay in memory: a job that takes a
        // savepoint per record (the product import) writes no temporary file for each.
        exec(QStringLiteral("PRAGMA temp_store=MEMORY"));
        // The first call only records the data version, so later calls report commits made after
        // opening.
        othersCommitted();
    }
    ~SqliteConnection() override {
        // sqlite3_close_v2 defers the close until the remaining statements are finalized.
        if (db_) sqlite3_close_v2(db_);
    }

    BackendKind kind() const override { return BackendKind::Sqlite; }
    QString description() const override { return path_; }
    sqlite3* sqliteHandle() const override { return db_; }

    std::unique_ptr<StatementBackend> prepare(const QString& sql) override {
        return std::make_unique<SqliteStatement>(db_, sql);
    }

    // sqlite3_exec runs several statements separated by semicolons. The exclusive setup and
    // rollbackTo use that.
    void exec(const QString& sql) override {
        char* err = nullptr;
        int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &err);
        if (rc != SQLITE_OK) {
            QString msg = err ? QString::fromUtf8(err) : QString();
            sqlite3_free(err);
            if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) throw busyError();
            throw StorageError(StorageErrorKind::Other,
                               QStringLiteral("Chyba databáze: %1").arg(msg));
        }
    }

    void begin() override {
        // A read statement that is still positioned on its row holds a read snapshot; taking
        // the write lock from a snapshot older than another copy's commit fails at once instead
        // of waiting. The row is already loaded, so the statements are reset first.
        for (sqlite3_stmt* s = sqlite3_next_stmt(db_, nullptr); s; s = sqlite3_next_stmt(db_, s))
            if (sqlite3_stmt_busy(s) && sqlite3_stmt_readonly(s)) sqlite3_reset(s);
        // IMMEDIATE takes the write lock at the start, waiting up to the busy timeout. A later
        // write inside the transaction then needs no lock upgrade that could fail.
        exec(QStringLiteral("BEGIN IMMEDIATE"));
    }
    void commit() override { exec(QStringLiteral("COMMIT")); }
    void rollback() override { exec(QStringLiteral("ROLLBACK")); }
    // Savepoints are named by nesting level: sp1, sp2 and so on.
    void savepoint(int level) override { exec(QStringLiteral("SAVEPOINT sp%1").arg(level)); }
    void release(int level) override { exec(QStringLiteral("RELEASE sp%1").arg(level)); }
    void rollbackTo(int level) override {
        // ROLLBACK TO leaves the savepoint open, so it is also released and the level can be used
        // again.
        exec(QStringLiteral("ROLLBACK TO sp%1; RELEASE sp%1").arg(level));
    }

    std::unique_ptr<BulkLoader> bulkLoader(const QString& table, const QVector<FieldDef>& columns,
                                           bool withRowids) override {
        return std::make_unique<SqliteBulkLoader>(db_, table, columns, withRowids);
    }

    // Rows changed by this connection since it was opened.
    qint64 totalChanges() const override { return sqlite3_total_changes64(db_); }

    bool othersCommitted() override {
        // PRAGMA data_version decides whether another copy committed, but asking it begins a
        // read transaction, which costs more than reading a row. The log's index header changes
        // with every commit of any copy, so while it is the header seen before the last
        // question nothing was committed since, and the question is skipped. The header is
        // taken before asking: a commit between the two is then seen twice, never missed.
        unsigned char header[kWalHeaderSize];
        const bool peeked = walMode_ && walIndexHeader(header);
        // The first call, with dataVersion_ still -1, always asks, to get a baseline.
        if (peeked && dataVersion_ != -1 && std::memcmp(header, walHeader_, kWalHeaderSize) == 0)
            return false;
        if (peeked) std::memcpy(walHeader_, header, kWalHeaderSize);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, "PRAGMA data_version", -1, &st, nullptr) != SQLITE_OK)
            return false;
        bool moved = false;
        if (sqlite3_step(st) == SQLITE_ROW) {
            qint64 v = sqlite3_column_int64(st, 0);
            // data_version changes only for commits made through other connections. The first
            // reading reports false.
            moved = dataVersion_ != -1 && v != dataVersion_;
            dataVersion_ = v;
        }
        sqlite3_finalize(st);
        return moved;
    }

    // With synchronous OFF there are no syncs to disk. That is faster, but a crash of the system
    // or a loss of power can lose the latest commits.
    void relaxDurability() override { exec(QStringLiteral("PRAGMA synchronous=OFF")); }

    QStringList tables() override {
        QStringList out;
        SqliteStatement st(db_,
                           QStringLiteral("SELECT name FROM sqlite_master WHERE type = "
                                          "'table' AND name NOT LIKE 'sqlite%' ORDER BY name"));
        // SQLite's internal tables are left out, and the names are lowercased.
        while (st.step())
            out << st.columnText(0).toLower();
        return out;
    }

    // Keeps the names as stored, unlike columns, which lowercases them. Kind and size come from
    // the declared type, so "(40)" gives size 40. Without parentheses the size stays at its
    // default.
    QVector<FieldDef> fieldDefs(const QString& table) override {
        QVector<FieldDef> out;
        SqliteStatement st(db_, QStringLiteral("PRAGMA table_info(%1)").arg(quoted(table)));
        while (st.step()) {
            FieldDef f;
            f.name = st.columnText(1);
            const QString decl = st.columnText(2);
            f.kind = kindOfDeclType(decl);
            const int open = int(decl.indexOf(QLatin1Char('(')));
            if (open >= 0)
                f.size = decl.mid(open + 1, decl.indexOf(QLatin1Char(')')) - open - 1).toInt();
            out << f;
        }
        return out;
    }

    QStringList columns(const QString& table) override {
        QStringList cols;
        SqliteStatement st(db_, QStringLiteral("PRAGMA table_info(%1)").arg(sqlIdentifier(table)));
        while (st.step())
            cols << st.columnText(1).toLower();
        return cols;
    }

    // Maps each index name to its columns, lowercased and in key order by seqno.
    QHash<QString, QStringList> indexColumns() override {
        QHash<QString, QStringList> indexes;
        SqliteStatement st(db_, QStringLiteral("SELECT m.name, i.name FROM sqlite_master AS m, "
                                               "pragma_index_info(m.name) AS i WHERE m.type = "
                                               "'index' ORDER BY m.name, i.seqno"));
        while (st.step())
            indexes[st.columnText(0)] << st.columnText(1).toLower();
        return indexes;
    }

    QString columnType(const FieldDef& f) const override { return sqlTypeOf(f); }

    // Names are quoted as spelled, so "SELECT *" gives them back in that spelling. No key or
    // constraints are declared here.
    void createTable(const QString& table, const QVector<FieldDef>& fields) override {
        QStringList cols;
        for (const FieldDef& f : fields)
            cols << quoted(f.name) + QLatin1Char(' ') + sqlTypeOf(f);
        exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted(table), cols.join(", ")));
    }
    void addColumn(const QString& table, const FieldDef& f) override {
        exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                 .arg(quoted(table), quoted(f.name), sqlTypeOf(f)));
    }
    void createIndex(const QString& name, const QString& table,
                     const QStringList& fields) override {
        QStringList q;
        for (const QString& f : fields)
            q << quoted(f);
        exec(QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                 .arg(quoted(name), quoted(table), q.join(", ")));
    }
    void dropIndex(const QString& name) override {
        exec(QStringLiteral("DROP INDEX %1").arg(quoted(name)));
    }

    // The indexes of the Czech texts were built under the collation's version kept in the
    // database; under another one (an older root, another ICU) their order is not the
    // collation's, and they are built again.
    bool collationCurrent() override {
        // user_version holds the collation version the indexes were built with. A fresh database
        // has 0.
        SqliteStatement version(db_, QStringLiteral("PRAGMA user_version"));
        return version.step() && version.columnInt(0) == qint64(czech::collationVersion());
    }
    void updateCollation() override {
        // The indexes are rebuilt before the version is recorded. If the rebuild fails, the old
        // version stays, and the check fails again next time.
        exec(QStringLiteral("REINDEX CZECH"));
        exec(QStringLiteral("PRAGMA user_version = %1").arg(czech::collationVersion()));
    }

private:
    static constexpr int kWalHeaderSize = 96; // the two copies of the index header

    // The header of the write-ahead log's index, which every commit rewrites (its change
    // counter and last frame), read without a lock from the shared memory SQLite maps for the
    // log. False when the database keeps no log in shared memory.
    bool walIndexHeader(unsigned char* out) {
        // A failed file lookup sets noWalIndex_ and stops every later attempt. A region not mapped
        // yet is tried again on the next call.
        if (!walIndex_ && !noWalIndex_) {
            sqlite3_file* file = nullptr;
            if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK ||
                !file || !file->pMethods || file->pMethods->iVersion < 2 ||
                !file->pMethods->xShmMap) {
                noWalIndex_ = true;
                return false;
            }
            // The first page of the index, as the log itself maps it; not there before the
            // log's first use (then asked again next time).
            volatile void* region = nullptr;
            // With the extend flag at 0, xShmMap maps only an index that already exists and does
            // not create it.
            if (file->pMethods->xShmMap(file, 0, 32768, 0, &region) == SQLITE_OK && region)
                walIndex_ = static_cast<const volatile unsigned char*>(region);
        }
        if (!walIndex_) return false;
        // The acquire fence orders these reads after the earlier ones. A header caught while it is
        // being rewritten differs from the saved one, which costs only one extra data_version
        // question.
        std::atomic_thread_fence(std::memory_order_acquire);
        // Word by word: the region is page-aligned, and this runs before every move of a cursor.
        const auto* words = reinterpret_cast<const volatile std::uint64_t*>(walIndex_);
        // 12 loads of 8 bytes cover the 96 bytes.
        for (int i = 0; i < kWalHeaderSize / 8; ++i) {
            const std::uint64_t w = words[i];
            std::memcpy(out + 8 * i, &w, 8);
        }
        return true;
    }

    QString path_;
    sqlite3* db_ = nullptr;
    // -1 until data_version has been read once.
    qint64 dataVersion_ = -1;
    const volatile unsigned char* walIndex_ = nullptr;
    bool noWalIndex_ = false;
    bool walMode_ = false;
    // The header seen at the last data_version question, which othersCommitted compares against.
    unsigned char walHeader_[kWalHeaderSize] = {};
};

} // namespace

// Throws StorageError when the file cannot be opened or, in exclusive mode, when the lock cannot
// be taken.
std::unique_ptr<Connection> openSqlite(const QString& path, bool create, int busyTimeoutMs,
                                       bool exclusive) {
    return std::make_unique<SqliteConnection>(path, create, busyTimeoutMs, exclusive);
}

// Names the network file system the directory lies on, from statfs's f_type. Gives an empty string
// for other file systems or when statfs fails.
QString networkFileSystem(const QString& directory) {
    struct statfs fs;
    if (statfs(QFile::encodeName(directory).constData(), &fs) != 0) return QString();
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x6969: // NFS_SUPER_MAGIC
        return QStringLiteral("NFS");
    case 0x517B: // SMB_SUPER_MAGIC
        return QStringLiteral("SMB");
    case 0xFF534D42: // CIFS_MAGIC_NUMBER
    case 0xFE534D42: // SMB2_MAGIC_NUMBER
        return QStringLiteral("SMB/CIFS");
    default:
        return QString();
    }
}

} // namespace brix
