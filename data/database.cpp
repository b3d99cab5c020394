/*
 * Puts one interface over two storage backends: a SQLite file in the data root, or a database
 * server named by the Server entry of brix.ini. Statement and Database mostly forward to the
 * backend objects they own, while the free functions give each FieldKind its declared SQL type and
 * turn input values into the values stored. Database::open picks the backend, brings the collation
 * up to date, optionally upgrades the schema and then polls for commits by other copies. Tables
 * come from the catalogue or are defined at run time; any schema change runs inside a Transaction
 * and drops the per-table column cache. Transactions nest through depth_: the outermost begins and
 * commits, and inner ones use numbered savepoints.
 */
#include "database.h"

#include "backend.h"
#include "catalogue.h"
#include "czech.h"
#include "decimal.h"
#include "filter.h"
#include "util/ini_file.h"
#include "util/path_resolver.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTime>

#include <cmath>

namespace brix {

namespace {

// The ISO forms that toFieldValue tries last when parsing text into a date, time or time stamp,
// after the day.month.year forms.
const char* kDateFormat = "yyyy-MM-dd";
const char* kTimeFormat = "hh:mm:ss.zzz";
const char* kTimestampFormat = "yyyy-MM-dd hh:mm:ss.zzz";

} // namespace

// ---------------------------------------------------------------- Statement

Statement::Statement() = default;
// Takes ownership of the backend statement. A default-constructed Statement has no impl_, and
// every forwarding method below dereferences it, so none may be called on such a Statement.
Statement::Statement(std::unique_ptr<StatementBackend> impl) : impl_(std::move(impl)) {}
Statement::~Statement() = default;
Statement::Statement(Statement&& o) noexcept = default;
Statement& Statement::operator=(Statement&& o) noexcept = default;

void Statement::bind(int index, const QVariant& value, FieldKind kind) {
    impl_->bind(index, value, kind);
}
void Statement::bindPlain(int index, const QVariant& value) {
    impl_->bindPlain(index, value);
}

// Returns the 1-based index of the first parameter whose name matches ignoring case. Because
// indexes start at 1, the 0 returned for no match cannot be mistaken for a parameter.
int Statement::parameterIndex(const QString& name) const {
    // Parameter names are case-insensitive in the programs' queries.
    for (int k = 1; k <= impl_->parameterCount(); ++k)
        if (impl_->parameterName(k).compare(name, Qt::CaseInsensitive) == 0) return k;
    return 0;
}
int Statement::parameterCount() const {
    return impl_->parameterCount();
}
QString Statement::parameterName(int index) const {
    return impl_->parameterName(index);
}
void Statement::reset() {
    impl_->reset();
}
bool Statement::step() {
    return impl_->step();
}
// Steps until the backend reports no further row, discarding any rows; meant for statements run
// only for their effect.
void Statement::exec() {
    while (impl_->step()) {
    }
}
qint64 Statement::changes() const {
    return impl_->changes();
}
qint64 Statement::insertedRowid() const {
    return impl_->insertedRowid();
}
int Statement::columnCount() const {
    return impl_->columnCount();
}
QString Statement::columnName(int col) const {
    return impl_->columnName(col);
}
bool Statement::declaredKind(int col, FieldKind* kind, int* size) const {
    return impl_->declaredKind(col, kind, size);
}
bool Statement::isNull(int col) const {
    return impl_->isNull(col);
}
qint64 Statement::columnInt(int col) const {
    return impl_->columnInt(col);
}
double Statement::columnDouble(int col) const {
    return impl_->columnDouble(col);
}
QString Statement::columnText(int col) const {
    return impl_->columnText(col);
}
QByteArray Statement::columnBlob(int col) const {
    return impl_->columnBlob(col);
}
QVariant Statement::column(int col, FieldKind kind) const {
    return impl_->column(col, kind);
}
// These three test the type the backend reports for the value in the current row, not the declared
// kind of the column.
bool Statement::isInteger(int col) const {
    return impl_->storedType(col) == StoredType::Integer;
}
bool Statement::isReal(int col) const {
    return impl_->storedType(col) == StoredType::Real;
}
bool Statement::isBlob(int col) const {
    return impl_->storedType(col) == StoredType::Blob;
}

// Reads a value without a FieldKind by going on its stored type: an integer 5 gives
// QVariant(qint64(5)), and a NULL gives an invalid QVariant.
QVariant Statement::columnPlain(int col) const {
    switch (impl_->storedType(col)) {
    case StoredType::Integer:
        return QVariant(qint64(columnInt(col)));
    case StoredType::Real:
        return QVariant(columnDouble(col));
    case StoredType::Text:
        return QVariant(columnText(col));
    case StoredType::Blob:
        return QVariant(columnBlob(col));
    case StoredType::Null:
        break;
    }
    return QVariant();
}

// ---------------------------------------------------------------- value conversions

QString sqlTypeOf(const FieldDef& f) {
    // The first word of each type is what kindOfDeclType reads back, so every kind survives the
    // round trip; for example "MONEY REAL" gives Money again. Text, Memo and FormattedMemo carry
    // COLLATE CZECH, so the backend sorts and compares them by the Czech collation.
    switch (f.kind) {
    case FieldKind::Text:
        return QStringLiteral("VARCHAR(%1) COLLATE CZECH").arg(f.size);
    case FieldKind::SmallInt:
        return QStringLiteral("SMALLINT");
    case FieldKind::LongInt:
        return QStringLiteral("INTEGER");
    case FieldKind::AutoInc:
        return QStringLiteral("AUTOINC INT");
    case FieldKind::Float:
        return QStringLiteral("FLOAT");
    case FieldKind::Money:
        return QStringLiteral("MONEY REAL");
    case FieldKind::Logical:
        return QStringLiteral("BOOL INT");
    case FieldKind::Date:
        return QStringLiteral("DATE TEXT");
    case FieldKind::Time:
        return QStringLiteral("TIME TEXT");
    case FieldKind::Timestamp:
        return QStringLiteral("TIMESTAMP TEXT");
    case FieldKind::Memo:
        return QStringLiteral("MEMO TEXT COLLATE CZECH");
    case FieldKind::FormattedMemo:
        return QStringLiteral("FMTMEMO TEXT COLLATE CZECH");
    case FieldKind::Blob:
        return QStringLiteral("BLOB");
    }
    return QString();
}

// Reads the kind from the leading word of a declared type, ignoring case. An unknown type counts
// as Text with *known set to false; known may be null.
FieldKind kindOfDeclType(const QString& declType, bool* known) {
    QString t = declType.toUpper();
    if (known) *known = true;
    if (t.startsWith(QLatin1String("VARCHAR"))) return FieldKind::Text;
    if (t.startsWith(QLatin1String("SMALLINT"))) return FieldKind::SmallInt;
    if (t.startsWith(QLatin1String("AUTOINC"))) return FieldKind::AutoInc;
    if (t.startsWith(QLatin1String("INTEGER"))) return FieldKind::LongInt;
    if (t.startsWith(QLatin1String("FLOAT"))) return FieldKind::Float;
    if (t.startsWith(QLatin1String("MONEY"))) return FieldKind::Money;
    if (t.startsWith(QLatin1String("BOOL"))) return FieldKind::Logical;
    if (t.startsWith(QLatin1String("DATE"))) return FieldKind::Date;
    // TIMESTAMP must be tested before TIME, which is its prefix; in the other order every time
    // stamp column would read back as Time.
    if (t.startsWith(QLatin1String("TIMESTAMP"))) return FieldKind::Timestamp;
    if (t.startsWith(QLatin1String("TIME"))) return FieldKind::Time;
    if (t.startsWith(QLatin1String("MEMO"))) return FieldKind::Memo;
    if (t.startsWith(QLatin1String("FMTMEMO"))) return FieldKind::FormattedMemo;
    if (t.startsWith(QLatin1String("BLOB"))) return FieldKind::Blob;
    if (known) *known = false;
    return FieldKind::Text;
}

// Float and Money fields whose decimals do not exceed Decimal::kPlaces are passed through Decimal
// before they are stored.
bool storedAtFourPlaces(const FieldDef& f) {
    return (f.kind == FieldKind::Float || f.kind == FieldKind::Money) &&
           f.decimals <= Decimal::kPlaces;
}

double atStoredPlaces(double v, const FieldDef& f) {
    // Past the range of the fixed-point type a value has no four places to keep.
    if (!storedAtFourPlaces(f) || !std::isfinite(v) || std::fabs(v) >= 1e14) return v;
    // The round trip through Decimal leaves only the places Decimal keeps, so the stored double
    // matches its fixed-point form.
    return Decimal::fromDouble(v).toDouble();
}

// An invalid or null input gives a null value, and so does empty text for every kind. Text that
// cannot be parsed for a numeric, date or time kind throws StorageError naming the field.
QVariant toFieldValue(const QVariant& v, const FieldDef& f) {
    if (!v.isValid() || v.isNull()) return QVariant();
    switch (f.kind) {
    case FieldKind::Text: {
        QString s = v.toString();
        // The text is cut to f.size first, and trailing blanks are stripped after that, so "ab  "
        // becomes "ab" and all blanks becomes null. A size of 0 or less means no cut.
        if (f.size > 0 && s.size() > f.size) s.truncate(f.size);
        qsizetype n = s.size();
        while (n > 0 && s[n - 1] == QLatin1Char(' '))
            --n;
        s.truncate(n);
        if (s.isEmpty()) return QVariant();
        return s;
    }
    case FieldKind::Memo:
    case FieldKind::FormattedMemo: {
        QString s = v.toString();
        if (s.isEmpty()) return QVariant();
        return s;
    }
    case FieldKind::SmallInt:
    case FieldKind::LongInt:
    case FieldKind::AutoInc: {
        if (v.typeId() == QMetaType::QString) {
            if (v.toString().trimmed().isEmpty()) return QVariant();
            // When digit groups cannot be removed, the text becomes "?", which neither parse below
            // accepts, so it ends in the error.
            QString s = withoutDigitGroups(v.toString()).value_or(QStringLiteral("?"));
            bool ok = false;
            qint64 n = s.toLongLong(&ok);
            if (!ok) {
                // Text that is not a whole number is read as a decimal with ',' or '.' and rounded
                // half away from zero by llround: "2,5" gives 3.
                double d = s.replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
                if (!ok)
                    throw StorageError(
                        StorageErrorKind::Other,
                        QStringLiteral("'%1' není platné celé číslo").arg(v.toString()), QString(),
                        f.name);
                n = std::llround(d);
            }
            return QVariant(n);
        }
        // Doubles are rounded the same way; any other type goes through toLongLong.
        if (v.typeId() == QMetaType::Double) return QVariant(qint64(std::llround(v.toDouble())));
        return QVariant(v.toLongLong());
    }
    case FieldKind::Float:
    case FieldKind::Money: {
        double d = 0;
        if (v.typeId() == QMetaType::QString) {
            QString s = v.toString().trimmed();
            if (s.isEmpty()) return QVariant();
            bool ok = false;
            // If digit groups cannot be removed, ok stays false and the error is thrown. Infinite
            // and NaN results are rejected too, so every value reaching atStoredPlaces is finite
            // or came from a non-text input.
            if (auto plain = withoutDigitGroups(s))
                d = plain->replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
            if (!ok || !std::isfinite(d))
                throw StorageError(StorageErrorKind::Other,
                                   QStringLiteral("'%1' není platné číslo").arg(s), QString(),
                                   f.name);
        } else if (v.metaType() == QMetaType::fromType<Decimal>()) {
            d = v.value<Decimal>().toDouble();
        } else {
            d = v.toDouble();
        }
        return QVariant(atStoredPlaces(d, f));
    }
    case FieldKind::Logical:
        if (v.typeId() == QMetaType::QString) {
            QString s = v.toString().trimmed().toUpper();
            if (s.isEmpty()) return QVariant();
            // Trimmed and upper-cased text is true only for these six spellings; any other
            // non-empty text, such as "ne", is false rather than an error.
            return QVariant(s == QLatin1String("TRUE") || s == QLatin1String("T") ||
                            s == QLatin1String("1") || s == QLatin1String("ANO") ||
                            s == QLatin1String("A") || s == QLatin1String("Y"));
        }
        return QVariant(v.toBool());
    case FieldKind::Date: {
        // An invalid QDate becomes null. Text is tried first as d.M.yyyy and then in the ISO form.
        if (v.typeId() == QMetaType::QDate) return v.toDate().isValid() ? v : QVariant();
        if (v.typeId() == QMetaType::QDateTime) return QVariant(v.toDateTime().date());
        QString s = v.toString().trimmed();
        if (s.isEmpty()) return QVariant();
        QDate d = QDate::fromString(s, QStringLiteral("d.M.yyyy"));
        if (!d.isValid()) d = QDate::fromString(s, QLatin1String(kDateFormat));
        if (!d.isValid())
            throw StorageError(StorageErrorKind::Other,
                               QStringLiteral("'%1' není platné datum").arg(s), QString(), f.name);
        return QVariant(d);
    }
    case FieldKind::Time: {
        if (v.typeId() == QMetaType::QTime) return v;
        if (v.typeId() == QMetaType::QDateTime) return QVariant(v.toDateTime().time());
        QString s = v.toString().trimmed();
        if (s.isEmpty()) return QVariant();
        // The text forms are tried in this order: h:mm:ss, h:mm, then the ISO form with
        // milliseconds.
        QTime t = QTime::fromString(s, QStringLiteral("h:mm:ss"));
        if (!t.isValid()) t = QTime::fromString(s, QStringLiteral("h:mm"));
        if (!t.isValid()) t = QTime::fromString(s, QLatin1String(kTimeFormat));
        if (!t.isValid())
            throw StorageError(StorageErrorKind::Other,
                               QStringLiteral("'%1' není platný čas").arg(s), QString(), f.name);
        return QVariant(t);
    }
    case FieldKind::Timestamp: {
        if (v.typeId() == QMetaType::QDateTime) return v;
        // A date alone becomes midnight of that day. The text forms run from the day-first forms
        // to the two ISO forms, with and without milliseconds.
        if (v.typeId() == QMetaType::QDate) return QVariant(QDateTime(v.toDate(), QTime(0, 0)));
        QString s = v.toString().trimmed();
        if (s.isEmpty()) return QVariant();
        QDateTime t = QDateTime::fromString(s, QStringLiteral("d.M.yyyy h:mm:ss"));
        if (!t.isValid()) t = QDateTime::fromString(s, QStringLiteral("d.M.yyyy"));
        if (!t.isValid()) t = QDateTime::fromString(s, QLatin1String(kTimestampFormat));
        if (!t.isValid()) t = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        if (!t.isValid())
            throw StorageError(StorageErrorKind::Other,
                               QStringLiteral("'%1' není platné datum a čas").arg(s), QString(),
                               f.name);
        return QVariant(t);
    }
    case FieldKind::Blob: {
        QByteArray b = v.toByteArray();
        if (b.isEmpty()) return QVariant();
        return QVariant(b);
    }
    }
    // Reached only by a kind value outside the switch, which is returned unchanged.
    return v;
}

// ---------------------------------------------------------------- Database

namespace {

const QString kIniFile = QStringLiteral("brix.ini");
const QString kIniSection = QStringLiteral("Databaze");
const QString kIniServer = QStringLiteral("Server");

} // namespace

// Empty when brix.ini cannot be resolved, does not exist, or has no Server entry; open takes an
// empty result to mean the SQLite file.
QString storageServer(const QString& root) {
    const ResolvedPath ini = resolvePath(root, kIniFile);
    if (!ini.ok() || !ini.exists) return QString();
    return readIniValue(ini.path, kIniSection, kIniServer, QString()).trimmed();
}

// When the path cannot be resolved, brix.ini is written directly in root, so a root without the
// file can still be given a server.
bool setStorageServer(const QString& root, const QString& server, QString* error) {
    const ResolvedPath ini = resolvePath(root, kIniFile);
    const QString path = ini.ok() ? ini.path : QDir(root).filePath(kIniFile);
    return writeIniValue(path, kIniSection, kIniServer, server.trimmed(), error);
}

Database::Database() = default;

std::unique_ptr<Database> Database::open(const QString& root, const OpenOptions& options) {
    // Without TZ the C library looks at the zone file on the disk at every local-time conversion
    // (each date read from a record, each time stamp written); naming the same file once keeps
    // the zone and spares the file system a call per date. Set once, before any other thread.
    static const bool zona = [] {
        if (qEnvironmentVariableIsSet("TZ") || !QFileInfo::exists(QStringLiteral("/etc/localtime")))
            return false;
        qputenv("TZ", ":/etc/localtime");
        return true;
    }();
    Q_UNUSED(zona);
    QDir dir(root);
    // A missing root is created only with options.create. Without it, or when mkpath fails, the
    // error is NotFound.
    if (!dir.exists()) {
        if (!options.create || !QDir().mkpath(root))
            throw StorageError(StorageErrorKind::NotFound,
                               QStringLiteral("Adresář dat %1 neexistuje").arg(root));
    }
    std::unique_ptr<Database> db(new Database());
    db->root_ = QDir(root).absolutePath();
    db->catalogue_ = options.catalogue;
    // With localFile set the SQLite file is used even when brix.ini names a server.
    const QString server = options.localFile ? QString() : storageServer(db->root_);
    if (!server.isEmpty()) {
        db->conn_ = openPostgres(server, options.busyTimeoutMs);
        // Without create, an existing server database must already hold the catalogue's first
        // table, and an empty column list means that table is absent. front() requires a catalogue
        // with at least one table.
        if (!options.create &&
            db->conn_->columns(db->catalogue().tables().front().sqlName).isEmpty())
            throw StorageError(StorageErrorKind::NotFound,
                               QStringLiteral("Databáze na serveru %1 neobsahuje tabulky "
                                              "datového adresáře %2")
                                   .arg(db->conn_->description(), root));
    } else {
        const QString path = db->databasePath();
        if (!options.create && !QFileInfo::exists(path))
            throw StorageError(StorageErrorKind::NotFound,
                               QStringLiteral("V adresáři %1 není databáze brix.sqlite").arg(root));
        // A root on a network file system is opened the same way as with singleCopy.
        const QString network = networkFileSystem(db->root_);
        try {
            db->conn_ = openSqlite(path, options.create, options.busyTimeoutMs,
                                   options.singleCopy || !network.isEmpty());
        } catch (const StorageError& e) {
            // Only Busy is rewritten, into a message explaining the one-program rule; any other
            // error propagates unchanged.
            if (e.kind() != StorageErrorKind::Busy) throw;
            const QString where =
                network.isEmpty() ? QStringLiteral("Databázi brix.sqlite datového adresáře %1")
                                        .arg(QDir::toNativeSeparators(db->root_))
                                  : QStringLiteral("Datový adresář %1 je na síťovém disku (%2), "
                                                   "kde databázi brix.sqlite")
                                        .arg(QDir::toNativeSeparators(db->root_), network);
            throw StorageError(
                StorageErrorKind::Busy,
                where + QStringLiteral(" smí používat jen jeden program najednou a právě ji "
                                       "používá jiný. Pro práci více pracovišť najednou uložte "
                                       "tabulky na databázový server: v souboru brix.ini "
                                       "datového adresáře uveďte v oddílu [Databaze] položku "
                                       "Server (brix-db init ADRESÁŘ --server ADRESA)."));
        }
    }
    if (options.create) {
        for (const QString& d : Catalogue::dataDirectories() + Catalogue::otherDirectories())
            QDir().mkpath(resolvePath(db->root_, d).path);
    }
    // The store's own objects (a server's collation and functions) before the tables use them.
    db->checkCollation();
    if (options.upgrade) db->upgradeSchema();
    // Asks the backend once more whether another copy committed and raises generation_ if so, so
    // that the first generation() starts from the state after opening.
    db->checkExternalChanges();
    return db;
}

Database::~Database() = default;

bool Database::createServerDatabase(const QString& server) {
    return createPostgresDatabase(server);
}

QString Database::databasePath() const {
    return QDir(root_).filePath(QStringLiteral("brix.sqlite"));
}

QString Database::storageDescription() const {
    return conn_->description();
}

bool Database::onServer() const {
    return conn_->kind() == BackendKind::Postgres;
}

sqlite3* Database::handle() const {
    return conn_->sqliteHandle();
}

pg_conn* Database::pgHandle() const {
    return conn_->pgHandle();
}

BackendKind Database::backend() const {
    return conn_->kind();
}

// Falls back to Catalogue::standard() when open was given no catalogue.
const Catalogue& Database::catalogue() const {
    return catalogue_ ? *catalogue_ : Catalogue::standard();
}

// Looks in the catalogue first, then among tables defined at run time by normalized address, then
// by the address joined to baseDirectory with a backslash. For example, address "a" with base "d"
// finally tries normalizeAddress("d\a").
const TableDef* Database::findTable(const QString& address, const QString& baseDirectory) const {
    if (const TableDef* t = catalogue().find(address, baseDirectory)) return t;
    if (runtimeByAddress_.isEmpty()) return nullptr;
    auto it = runtimeByAddress_.constFind(Catalogue::normalizeAddress(address));
    if (it == runtimeByAddress_.constEnd() && !baseDirectory.isEmpty())
        it = runtimeByAddress_.constFind(
            Catalogue::normalizeAddress(baseDirectory + QLatin1Char('\\') + address));
    return it == runtimeByAddress_.constEnd() ? nullptr : it.value();
}

// Throws when the address normalizes to nothing or there are no fields. A table already known,
// from the catalogue or from an earlier call, is returned and def is discarded. Each definition is
// held by a unique_ptr, so the returned reference stays valid as runtimeTables_ grows, until
// dropTable removes it.
const TableDef& Database::defineTable(TableDef def) {
    const QString key = Catalogue::normalizeAddress(def.address());
    if (key.isEmpty() || def.fields.isEmpty())
        throw StorageError(StorageErrorKind::Other,
                           QStringLiteral("Tabulku %1 nelze založit").arg(def.address()));
    if (const TableDef* known = findTable(key)) return *known;
    def.sqlName = key;
    // The SQL name is the normalized address with backslashes turned into underscores, so "d\a"
    // becomes "d_a".
    def.sqlName.replace(QLatin1Char('\\'), QLatin1Char('_'));
    // Only a missing table or column takes the write lock.
    columnCache_.remove(def.sqlName);
    if (!tableComplete(def, indexColumns())) {
        Transaction tx(*this);
        createOrUpgrade(def);
        tx.commit();
        noteWrite();
    }
    runtimeTables_.push_back(std::make_unique<TableDef>(std::move(def)));
    const TableDef* kept = runtimeTables_.back().get();
    runtimeByAddress_.insert(key, kept);
    return *kept;
}

// Only tables defined at run time can be dropped; any other address returns without effect. A
// reference returned by defineTable for this table is no longer valid afterwards.
void Database::dropTable(const QString& address) {
    const QString key = Catalogue::normalizeAddress(address);
    auto it = runtimeByAddress_.find(key);
    if (it == runtimeByAddress_.end()) return;
    const TableDef* def = it.value();
    {
        Transaction tx(*this);
        QString name = def->sqlName;
        // Double quotes are doubled so the name can stand inside a quoted SQL identifier.
        name.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        exec(QStringLiteral("DROP TABLE IF EXISTS \"%1\"").arg(name));
        tx.commit();
    }
    noteWrite();
    columnCache_.remove(def->sqlName);
    runtimeByAddress_.erase(it);
    // The definition is freed last, after def has served the cache and map removals above.
    std::erase_if(runtimeTables_,
                  [def](const std::unique_ptr<TableDef>& t) { return t.get() == def; });
}

const TableDef& Database::table(const QString& address, const QString& baseDirectory) const {
    const TableDef* t = findTable(address, baseDirectory);
    if (!t)
        throw StorageError(StorageErrorKind::NotFound,
                           QStringLiteral("Tabulka %1 neexistuje").arg(address), address);
    return *t;
}

void Database::exec(const QString& sql) {
    conn_->exec(sql);
}

Statement Database::prepare(const QString& sql) const {
    return Statement(conn_->prepare(sql));
}

void Database::relaxDurability() {
    conn_->relaxDurability();
}

std::unique_ptr<BulkLoader>
Database::bulkLoader(const QString& table, const QVector<FieldDef>& columns, bool withRowids) {
    return conn_->bulkLoader(table, columns, withRowids);
}

// Caches the column list per SQL name, including an empty list for a missing table. Any code that
// may change a table's columns removes its entry before reading the list again.
QStringList Database::physicalColumns(const TableDef& def) const {
    auto it = columnCache_.constFind(def.sqlName);
    if (it != columnCache_.constEnd()) return it.value();
    const QStringList cols = conn_->columns(def.sqlName);
    columnCache_.insert(def.sqlName, cols);
    return cols;
}

QStringList Database::storedTables() const {
    return conn_->tables();
}

QVector<FieldDef> Database::storedFields(const QString& sqlName) const {
    return conn_->fieldDefs(sqlName);
}

// Same as defineTable for a table already registered: it drops the cache entry, and only a missing
// or outdated table takes the write lock.
void Database::ensureTable(const TableDef& def) {
    columnCache_.remove(def.sqlName);
    if (tableComplete(def, indexColumns())) return;
    Transaction tx(*this);
    createOrUpgrade(def);
    tx.commit();
    noteWrite();
}

// Field names are matched in lower case, the same way tableComplete matches them against the
// physical columns.
bool Database::hasPhysicalColumn(const TableDef& def, const QString& field) const {
    return physicalColumns(def).contains(field.toLower());
}

QHash<QString, QStringList> Database::indexColumns() const {
    return conn_->indexColumns();
}

namespace {

// Lower-cases field names so that a definition can be compared with the lower-case index column
// lists the backend returns.
QStringList lowered(const QStringList& fields) {
    QStringList out;
    for (const QString& f : fields)
        out << f.toLower();
    return out;
}

// The SQL index of each index of the table (the primary one first) with its fields.
QVector<std::pair<QString, QStringList>> indexesOf(const TableDef& t) {
    // Index names are derived from the SQL name: "t__pk" for the primary key and "t__" plus the
    // lower-cased index name for the others, e.g. "t__jmeno".
    QVector<std::pair<QString, QStringList>> out;
    if (!t.primaryKey.isEmpty()) out.push_back({t.sqlName + "__pk", t.primaryKey});
    for (const IndexDef& ix : t.indexes)
        out.push_back({t.sqlName + "__" + ix.name.toLower(), ix.fields});
    return out;
}

} // namespace

// The catalogue's text fields that the store keeps narrower (only a store with text sizes).
QVector<FieldDef> Database::narrowTexts(const TableDef& t) const {
    QVector<FieldDef> out;
    // Only the server backend stores text sizes; SQLite never gives anything to widen.
    if (conn_->kind() != BackendKind::Postgres) return out;
    const QVector<FieldDef> stored = conn_->fieldDefs(t.sqlName);
    for (const FieldDef& f : t.fields) {
        if (f.kind != FieldKind::Text) continue;
        for (const FieldDef& s : stored)
            if (s.name.compare(f.name, Qt::CaseInsensitive) == 0 && s.kind == FieldKind::Text &&
                s.size > 0 && s.size < f.size)
                out << f;
    }
    return out;
}

// False when the table is missing, lacks any catalogue field, has a text narrower than the
// catalogue's, or lacks any index or has one over other fields. Index fields must match in the
// same order.
bool Database::tableComplete(const TableDef& t, const QHash<QString, QStringList>& indexes) const {
    QStringList existing = physicalColumns(t);
    if (existing.isEmpty()) return false;
    for (const FieldDef& f : t.fields)
        if (!existing.contains(f.name.toLower())) return false;
    if (!narrowTexts(t).isEmpty()) return false;
    // An index of an older root over other fields counts as missing.
    for (const auto& [name, fields] : indexesOf(t)) {
        auto it = indexes.constFind(name);
        if (it == indexes.constEnd() || *it != lowered(fields)) return false;
    }
    return true;
}

bool Database::schemaComplete() const {
    // Index columns are fetched once and shared by every table's check.
    const QHash<QString, QStringList> indexes = indexColumns();
    for (const TableDef& t : catalogue().tables())
        if (!tableComplete(t, indexes)) return false;
    return true;
}

// Every caller runs this inside an open Transaction. New tables are created whole; existing ones
// gain the missing columns and wider texts. The cache is cleared before the columns are read and
// again after any change, so the next reader sees the new columns.
void Database::createOrUpgrade(const TableDef& t) {
    columnCache_.remove(t.sqlName);
    QStringList existing = physicalColumns(t);
    if (existing.isEmpty()) {
        conn_->createTable(t.sqlName, t.fields);
    } else {
        for (const FieldDef& f : t.fields)
            if (!existing.contains(f.name.toLower())) conn_->addColumn(t.sqlName, f);
        // A text the catalogue widened since the root was made (the received invoice's kind).
        for (const FieldDef& f : narrowTexts(t))
            conn_->widenColumn(t.sqlName, f);
    }
    columnCache_.remove(t.sqlName);
    // An index whose fields the catalogue changed since the root was made is built again.
    const QHash<QString, QStringList> present = indexColumns();
    for (const auto& [name, fields] : indexesOf(t)) {
        auto it = present.constFind(name);
        // A matching index is kept, one over other fields is dropped and created again, and a
        // missing one is created.
        if (it != present.constEnd() && *it == lowered(fields)) continue;
        if (it != present.constEnd()) conn_->dropIndex(name);
        conn_->createIndex(name, t.sqlName, fields);
    }
}

void Database::upgradeSchema() {
    // Only a root that lacks something takes the write lock: a second copy starting while the
    // first one writes must not wait for it.
    if (schemaComplete()) return;
    Transaction tx(*this);
    for (const TableDef& t : catalogue().tables())
        createOrUpgrade(t);
    tx.commit();
}

void Database::checkCollation() {
    // When the stored collation is current nothing is written; otherwise the update runs in its
    // own transaction.
    if (conn_->collationCurrent()) return;
    Transaction tx(*this);
    conn_->updateCollation();
    tx.commit();
}

qint64 Database::changeCount() const {
    return conn_->totalChanges();
}

// Each call polls the backend first. The count rises by one per poll that finds commits by others,
// not once per commit.
quint64 Database::generation() {
    checkExternalChanges();
    return generation_;
}

void Database::checkExternalChanges() {
    // Holding the write lock, this copy is the only one that can commit.
    if (depth_ > 0) return;
    if (conn_->othersCommitted()) ++generation_;
}

// level_ is the nesting depth at construction: 0 opens a real transaction, and any deeper level
// opens a savepoint numbered by that depth, so a second nested Transaction uses savepoint 1.
// Nested transactions must end in reverse order of creation.
Database::Transaction::Transaction(Database& db) : db_(db), level_(db.depth_) {
    if (level_ == 0) {
        db_.conn_->begin();
        ++db_.writeEpoch_;
        // Whatever another copy committed before the lock was taken counts from here on.
        db_.checkExternalChanges();
    } else {
        db_.conn_->savepoint(level_);
    }
    ++db_.depth_;
}

// A Transaction ending without commit rolls back its level. Errors from the rollback are swallowed
// because this is a destructor. The column cache is cleared because the rolled-back work may have
// added columns that no longer exist.
Database::Transaction::~Transaction() {
    if (done_) return;
    --db_.depth_;
    ++db_.writeEpoch_;
    try {
        if (level_ == 0)
            db_.conn_->rollback();
        else
            db_.conn_->rollbackTo(level_);
    } catch (...) {
    }
    db_.columnCache_.clear();
    db_.noteWrite();
}

// A repeated commit does nothing. Only the outermost level commits to the backend; an inner level
// releases its savepoint, which keeps its changes in the enclosing transaction until that one
// commits or rolls back.
void Database::Transaction::commit() {
    if (done_) return;
    if (level_ == 0)
        db_.conn_->commit();
    else
        db_.conn_->release(level_);
    --db_.depth_;
    done_ = true;
}

} // namespace brix
