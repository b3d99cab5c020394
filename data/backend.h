#pragma once
// The two stores a data root's tables can live in, behind one interface: SQLite (brix.sqlite in
// the data root) and a PostgreSQL server named in the root's brix.ini. Only the storage layer
// sees this header; the cursors, queries and bulk writes above it write one SQL for both (with
// "?" parameters; the few places where the dialects part ask `Connection::kind()`).

#include "storage_error.h"
#include "tabledef.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

struct sqlite3;
struct pg_conn;

namespace brix {

enum class BackendKind { Sqlite, Postgres };

// How a column of a result is stored, for values read without a field kind.
enum class StoredType { Null, Integer, Real, Text, Blob };

// One prepared statement.
class StatementBackend {
public:
    virtual ~StatementBackend() = default;

    // Values are bound as a field of the kind stores them, or plainly by the variant's type.
    virtual void bind(int index, const QVariant& value, FieldKind kind) = 0;
    virtual void bindPlain(int index, const QVariant& value) = 0;
    virtual int parameterCount() const = 0;
    // The name of a ":NAME" parameter without the colon ("" for "?").
    virtual QString parameterName(int index) const = 0;
    // Forgets the rows read and the bound values.
    virtual void reset() = 0;
    // The next row; false at the end. Throws StorageError.
    virtual bool step() = 0;
    // Rows inserted, changed or deleted by the statement's last run.
    virtual qint64 changes() const = 0;
    // The row number of the row an INSERT just wrote.
    virtual qint64 insertedRowid() const = 0;

    virtual int columnCount() const = 0;
    virtual QString columnName(int col) const = 0;
    // The kind the column was declared with (a table's column), if it has one.
    virtual bool declaredKind(int col, FieldKind* kind, int* size) const = 0;
    virtual StoredType storedType(int col) const = 0;
    virtual bool isNull(int col) const = 0;
    virtual qint64 columnInt(int col) const = 0;
    virtual double columnDouble(int col) const = 0;
    virtual QString columnText(int col) const = 0;
    virtual QByteArray columnBlob(int col) const = 0;
    virtual QVariant column(int col, FieldKind kind) const = 0;
};

// Rows written into one table as they come, without reading anything back: by a prepared
// INSERT, or by COPY on a server. Values are given as the fields' kinds keep them, one per
// column named when the loader was made, the row number first when it was asked for.
class BulkLoader {
public:
    virtual ~BulkLoader() = default;
    virtual void add(const QVector<QVariant>& values) = 0;
    // Everything added is in the table (later rows numbered after the highest given). Throws
    // StorageError.
    virtual void finish() = 0;
};

// One connection to the store of a data root.
class Connection {
public:
    virtual ~Connection() = default;
    virtual BackendKind kind() const = 0;
    // What the status line names: the database file or the server and its database.
    virtual QString description() const = 0;

    virtual std::unique_ptr<StatementBackend> prepare(const QString& sql) = 0;
    // Statements without results and parameters, separated by semicolons.
    virtual void exec(const QString& sql) = 0;

    // The outermost write transaction, the write lock taken first (the lock may be waited for,
    // then Busy); commit() makes what it wrote visible to the other copies.
    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual void savepoint(int level) = 0;
    virtual void release(int level) = 0;
    virtual void rollbackTo(int level) = 0;

    // `columns` of `table` (with the row number in front when `withRowids`).
    virtual std::unique_ptr<BulkLoader>
    bulkLoader(const QString& table, const QVector<FieldDef>& columns, bool withRowids) = 0;

    // Rows inserted, changed or deleted through this connection since it opened.
    virtual qint64 totalChanges() const = 0;
    // Whether another copy committed since the last call (at least once); asked outside
    // transactions, before every move of a cursor, so without a round trip to the store.
    virtual bool othersCommitted() = 0;
    // Writes are not waited for to reach the disk (bulk loads, tests).
    virtual void relaxDurability() = 0;

    // ---- the schema: names lower-cased
    virtual QStringList tables() = 0;
    virtual QStringList columns(const QString& table) = 0;
    // The columns with the kinds and sizes they were made with (a table the catalogue does not
    // define, copied to another store).
    virtual QVector<FieldDef> fieldDefs(const QString& table) = 0;
    // The fields of each index by its name (the row number a server's index ends with left out).
    virtual QHash<QString, QStringList> indexColumns() = 0;
    virtual QString columnType(const FieldDef& f) const = 0;
    virtual void createTable(const QString& table, const QVector<FieldDef>& fields) = 0;
    virtual void addColumn(const QString& table, const FieldDef& f) = 0;
    // A text column made narrower than the catalogue's field now is (a store that keeps text
    // sizes): widened to it. A store whose texts have no size does nothing.
    virtual void widenColumn(const QString& table, const FieldDef& f) {
        (void)table;
        (void)f;
    }
    virtual void createIndex(const QString& name, const QString& table,
                             const QStringList& fields) = 0;
    virtual void dropIndex(const QString& name) = 0;
    // Whether the text indexes were built under the collation this program orders by (and the
    // store's own objects, the collation and the Czech functions, are there); if not,
    // updateCollation() makes them so, inside the caller's write transaction.
    virtual bool collationCurrent() = 0;
    virtual void updateCollation() = 0;

    virtual sqlite3* sqliteHandle() const { return nullptr; }
    virtual pg_conn* pgHandle() const { return nullptr; }
};

// The SQLite database of a data root; `create` makes it when missing; `exclusive` keeps it for
// this connection alone (a rollback journal, the lock held from the start). Throws
// StorageError (Busy when another copy holds it).
std::unique_ptr<Connection> openSqlite(const QString& path, bool create, int busyTimeoutMs,
                                       bool exclusive);
// The network file system the directory is on ("NFS", "SMB/CIFS"); empty for a local one.
QString networkFileSystem(const QString& directory);

// The database of a PostgreSQL server (a libpq connection string or URI). Throws StorageError.
std::unique_ptr<Connection> openPostgres(const QString& conninfo, int busyTimeoutMs);
// Creates the database the connection string names, connecting to the server's maintenance
// database with the same role; false when it is there already. Throws StorageError.
bool createPostgresDatabase(const QString& conninfo);

} // namespace brix
