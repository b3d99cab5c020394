#pragma once
// One data root: a directory with the catalogue's directories for text files, settings and
// templates, whose tables (one SQL table per catalogue table) live in the SQLite database
// brix.sqlite beside them, or in a PostgreSQL database that the root's brix.ini names:
//
//     [Databaze]
//     Server=postgresql://brix@server/obchod
//
// Nothing above this layer knows which: cursors, queries and bulk writes run the same on both.

#include "storage_error.h"
#include "tabledef.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>

#include <map>
#include <memory>
#include <vector>

struct sqlite3;
struct pg_conn;

namespace brix {

class BulkLoader;
class Catalogue;
class Connection;
class StatementBackend;
enum class BackendKind;

// A prepared statement of the data root's store: "?" parameters in order, or ":NAME" ones by
// name; kept prepared until destroyed.
class Statement {
public:
    Statement();
    explicit Statement(std::unique_ptr<StatementBackend> impl);
    ~Statement();
    Statement(Statement&& o) noexcept;
    Statement& operator=(Statement&& o) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool isValid() const { return impl_ != nullptr; }

    // Binds a value as a field of the kind stores it (1-based index).
    void bind(int index, const QVariant& value, FieldKind kind);
    // Binds a plain value: text, integer, real, blob, null by the variant's type.
    void bindPlain(int index, const QVariant& value);
    int parameterIndex(const QString& name) const; // ":NAME" without the colon; 0 when absent
    int parameterCount() const;
    QString parameterName(int index) const; // without the colon; "" for "?"
    void reset();                           // the rows read and the values bound are forgotten

    bool step();                  // true while a row is there; throws StorageError
    void exec();                  // steps to the end
    qint64 changes() const;       // rows written by the last run
    qint64 insertedRowid() const; // the row number of the row an INSERT wrote

    int columnCount() const;
    QString columnName(int col) const;
    // The kind and size a table's column was declared with; false for an expression.
    bool declaredKind(int col, FieldKind* kind, int* size) const;
    bool isNull(int col) const;
    qint64 columnInt(int col) const;
    double columnDouble(int col) const;
    QString columnText(int col) const;
    QByteArray columnBlob(int col) const;
    // The column read as a field of this kind (null for NULL).
    QVariant column(int col, FieldKind kind) const;
    // The column by its stored type (null, integer, real, text, blob).
    QVariant columnPlain(int col) const;
    // The stored type of the column of the current row (a SQLite column has none declared).
    bool isInteger(int col) const;
    bool isReal(int col) const;
    bool isBlob(int col) const;

private:
    std::unique_ptr<StatementBackend> impl_;
};

// Conversions between values of the field kinds and what SQLite keeps.
// An assigned value as the field keeps it: text cut to its size, blank as null, typed numbers
// read (blanks only between thousands), money, prices, rates and quantities at four places.
// Throws StorageError when the value does not fit the kind.
QVariant toFieldValue(const QVariant& v, const FieldDef& f);
// Float and money fields keep four places (a field declared with more keeps what it is given).
bool storedAtFourPlaces(const FieldDef& f);
double atStoredPlaces(double v, const FieldDef& f);
QString sqlTypeOf(const FieldDef& f);
FieldKind kindOfDeclType(const QString& declType, bool* known = nullptr);

struct OpenOptions {
    bool create = true;  // create the database and the directories when absent
    bool upgrade = true; // add missing tables, columns and indexes
    int busyTimeoutMs = 5000;
    // SQLite: the database is kept by one copy of the program at a time (as it always is on a
    // network file system, where the file locks and the log's shared memory are not safe).
    bool singleCopy = false;
    // The root's own brix.sqlite, whatever its brix.ini names (its data moved to a server).
    bool localFile = false;
    const Catalogue* catalogue = nullptr; // the tables the root holds; null = the system's own
};

// The server a data root's brix.ini names ([Databaze] Server=), a libpq connection string or
// URI; empty when the root keeps its tables in brix.sqlite.
QString storageServer(const QString& root);
// Names the server in the root's brix.ini (creating the file; an empty text removes the line's
// value). False with a Czech error text when the file cannot be written.
bool setStorageServer(const QString& root, const QString& server, QString* error = nullptr);

class Database {
public:
    // Opens (and by default creates or upgrades) the data root. Throws StorageError.
    static std::unique_ptr<Database> open(const QString& root, const OpenOptions& options = {});
    // Creates on its server the database a connection string names (the role must be allowed
    // to); false when it is there already. Throws StorageError.
    static bool createServerDatabase(const QString& server);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& root() const { return root_; }
    QString databasePath() const;
    // Where the tables are, for the status line: the database file, or the server's database.
    QString storageDescription() const;
    bool onServer() const;
    // The connections of the stores, for the benchmarks' raw baselines (null when not this one).
    sqlite3* handle() const;
    pg_conn* pgHandle() const;
    BackendKind backend() const;
    const Catalogue& catalogue() const;

    // The catalogue table addressed as the programs address it: directory and file name,
    // any capitalisation, backslash or slash, extension optional; `baseDirectory` is the
    // directory a bare file name is relative to. Throws StorageError (NotFound).
    const TableDef& table(const QString& address, const QString& baseDirectory = QString()) const;
    const TableDef* findTable(const QString& address,
                              const QString& baseDirectory = QString()) const;

    // A table the catalogue does not hold, defined while the program runs (the saved filters of
    // a data source): the definition is kept for the life of this connection, found by table()
    // and findTable() like a catalogue table, and its SQL table, columns and indexes are created
    // when missing. An address the catalogue or an earlier call already defines answers that
    // definition. Throws StorageError.
    const TableDef& defineTable(TableDef def);
    // Removes a table defineTable made: its SQL table and its definition (the cursors and
    // queries over it must be gone by then). An address that is no such table (a catalogue
    // table, an unknown one) is left alone. Throws StorageError.
    void dropTable(const QString& address);

    // The SQL tables the store holds (lower-cased), with their columns as made, and the fields
    // of each index by its name: for copying a root's tables, the catalogue's and others.
    QStringList storedTables() const;
    QVector<FieldDef> storedFields(const QString& sqlName) const;
    QHash<QString, QStringList> storedIndexes() const { return indexColumns(); }
    // Makes the SQL table of a definition (its sqlName given) as createOrUpgrade does for a
    // catalogue table, inside the caller's transaction or one of its own.
    void ensureTable(const TableDef& def);

    // Columns the SQL table really has (an older data root may lack some), lower-cased.
    QStringList physicalColumns(const TableDef& def) const;
    bool hasPhysicalColumn(const TableDef& def, const QString& field) const;

    void exec(const QString& sql);
    Statement prepare(const QString& sql) const;
    // Commits are not waited for to reach the disk (bulk loads and tests).
    void relaxDurability();
    // Rows written into a table as they come (BulkInsert).
    std::unique_ptr<BulkLoader> bulkLoader(const QString& table, const QVector<FieldDef>& columns,
                                           bool withRowids);

    // Brings the SQL schema up to the catalogue: missing tables, columns and indexes, and every
    // index whose fields differ from the catalogue's (an older root's) built again.
    void upgradeSchema();
    bool schemaComplete() const; // every table, column and index of the catalogue is there

    // A change counter: every write through this connection moves it, and so does a commit of
    // another copy of the program, which each call looks for (outside a transaction: inside one
    // this copy holds the write lock and nobody else can commit). Cursors read their rows again
    // when it has moved, so no cursor serves rows older than a commit it could see.
    quint64 generation();
    void noteWrite() { ++generation_; }

    // The transaction: the outermost one takes the write lock at once (so a busy database is
    // noticed before anything is done); nested ones are savepoints. Destroyed without commit(),
    // everything done inside it is rolled back.
    class Transaction {
    public:
        explicit Transaction(Database& db);
        ~Transaction();
        void commit();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

    private:
        Database& db_;
        int level_;
        bool done_ = false;
    };
    bool inTransaction() const { return depth_ > 0; }
    // Changes with every write lock taken and every rollback (also to a savepoint): while it and
    // the connection's change count stay, a row read under the lock is still as it was read.
    quint64 writeEpoch() const { return writeEpoch_; }
    qint64 changeCount() const;
    // Rows written through cursors: a counter per table (its place stays for the connection's
    // life) and the rows in all. Rows written otherwise (plain statements) are the connection's
    // change count less these: while that and a table's counter stay, so do its rows.
    quint64* writeCounter(const QString& sqlName) { return &tableWrites_[sqlName]; }
    void noteCursorWrite(quint64* counter, qint64 rows) {
        ++*counter;
        cursorChanges_ += rows;
    }
    qint64 otherChanges() const { return changeCount() - cursorChanges_; }

private:
    Database();
    void checkExternalChanges();
    void checkCollation();
    // Fields of each SQL index, lower-cased, by index name.
    QHash<QString, QStringList> indexColumns() const;
    bool tableComplete(const TableDef& t, const QHash<QString, QStringList>& indexes) const;
    QVector<FieldDef> narrowTexts(const TableDef& t) const;
    void createOrUpgrade(const TableDef& t); // inside a transaction

    QString root_;
    const Catalogue* catalogue_ = nullptr;
    std::unique_ptr<Connection> conn_;
    int depth_ = 0;
    quint64 generation_ = 1;
    quint64 writeEpoch_ = 1;
    std::map<QString, quint64> tableWrites_;
    qint64 cursorChanges_ = 0;
    mutable QHash<QString, QStringList> columnCache_;
    std::vector<std::unique_ptr<TableDef>> runtimeTables_;
    QHash<QString, const TableDef*> runtimeByAddress_;
    friend class Transaction;
};

} // namespace brix
