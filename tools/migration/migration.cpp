/*
 * Copies the tables of an old data root into the target database, and copies the .txt, .ini and
 * .pts files of its catalogue directories, together with the root's own INI files. run() works in
 * a fixed order. checkTarget() refuses a target that holds data or an earlier protocol. scan()
 * pairs each old .db file with a catalogue table and opens it. readFiles() loads the files to copy
 * into memory. Then copyTable() runs once per source inside a single transaction, converting each
 * value through convert() and leaving out records with blank or repeated keys. Only after the
 * commit are the files and the protocol written. The Result members total the per-table counters.
 */
#include "migration.h"

#include "bulk_insert.h"
#include "catalogue.h"
#include "codec.h"
#include "database.h"
#include "formats/table.h"
#include "util/path_resolver.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

#include <cmath>
#include <memory>

namespace brix::migration {

namespace fmt = brix::formats;

namespace {

// The code lists a new data root starts with (the document kinds, the first numbers, the
// warehouse, the home currency, the settings rows): the old root's rows replace them.
const QStringList kVychoziTabulky = {
    QStringLiteral("ciselnik\\druhy_uctu"), QStringLiteral("ciselnik\\cis_uctu"),
    QStringLiteral("ciselnik\\sklady"), QStringLiteral("ciselnik\\meny"),
    QStringLiteral("nastaven\\nast_pr")};

// The tables every data root of the old program has: a folder without them is no old data root,
// whatever other tables it holds.
const QStringList kTabulkyStareSlozky = {QStringLiteral("Ciselnik\\Vyrobky"),
                                         QStringLiteral("Ciselnik\\Firmy"),
                                         QStringLiteral("Ciselnik\\Zamest")};

// Detail lines of one kind per table in the protocol; the rest are counted.
constexpr int kDetailLimit = 100;

// What convert() reports for one value. Cut means a text was shortened. UnreadableDate means a
// Date or Timestamp target got a value that does not convert. Unfit covers any other target.
// copyTable() adds each kind to a separate TableResult counter.
enum class Problem { None, Cut, UnreadableDate, Unfit };

// Time is left out here, so an unconvertible value for a Time field is counted as Unfit, not as an
// unreadable date.
bool isDateKind(FieldKind k) {
    return k == FieldKind::Date || k == FieldKind::Timestamp;
}

// Old kinds that convert() takes as whole numbers directly through toLongLong, with no rounding
// check.
bool isIntegerSource(fmt::FieldKind k) {
    return k == fmt::FieldKind::Short || k == fmt::FieldKind::Long || k == fmt::FieldKind::AutoInc;
}

// Numeric old kinds. The non-integer ones go through a double, and convert() checks that the value
// is whole before it fills an integer field.
bool isNumberSource(fmt::FieldKind k) {
    return isIntegerSource(k) || k == fmt::FieldKind::Float || k == fmt::FieldKind::Money ||
           k == fmt::FieldKind::Bcd;
}

// Unlike isDateKind, this includes Time, so convert() passes Time sources on and then refuses only
// the Date/Time pairings.
bool isDateSource(fmt::FieldKind k) {
    return k == fmt::FieldKind::Date || k == fmt::FieldKind::Timestamp || k == fmt::FieldKind::Time;
}

// A value read from text by the storage's own reading of the field kind; nullopt when it does
// not read.
std::optional<QVariant> parsed(const QString& text, const FieldDef& to) {
    // Only a StorageError is turned into nullopt, which convert() reports as a problem instead of
    // ending the run. A successful read may still be a null value; callers treat that as blank.
    try {
        return toFieldValue(text, to);
    } catch (const StorageError&) {
        return std::nullopt;
    }
}

// The value of an old field for a field of the catalogue. What does not fit is blank (or cut,
// for a text) and named by *problem.
QVariant convert(const QVariant& v, fmt::FieldKind from, const FieldDef& to, Problem* problem) {
    *problem = Problem::None;
    // A null or invalid old value becomes a blank new value, and no problem is counted.
    if (!v.isValid() || v.isNull()) return {};
    // Every refusal goes through this lambda: the field is left blank, and the problem kind
    // follows the target's kind.
    const auto unfit = [&] {
        *problem = isDateKind(to.kind) ? Problem::UnreadableDate : Problem::Unfit;
        return QVariant();
    };
    const bool binary = fmt::isBinaryKind(from);
    switch (to.kind) {
    case FieldKind::Text:
    case FieldKind::Memo:
    case FieldKind::FormattedMemo: {
        if (binary) return unfit();
        // Text sources are taken as they are; every other kind is rendered through fieldText
        // first.
        QString s = fmt::isTextKind(from) ? v.toString() : fmt::fieldText(v, from);
        // Memo targets keep the whole text, trailing spaces included. Only Text fields are trimmed
        // and limited.
        if (to.kind != FieldKind::Text) return s;
        qsizetype n = s.size();
        // Trailing spaces are stripped before the length is measured. For example, "AB   " into a
        // field of size 2 becomes "AB" and is not counted as cut.
        while (n > 0 && s[n - 1] == QLatin1Char(' '))
            --n;
        s.truncate(n);
        // A size of 0 or less means no limit. For example, "Praha 10" into a field of size 5
        // becomes "Praha" and is reported as Cut.
        if (to.size > 0 && s.size() > to.size) {
            *problem = Problem::Cut;
            s.truncate(to.size);
        }
        return s;
    }
    case FieldKind::SmallInt:
    case FieldKind::LongInt:
    case FieldKind::AutoInc: {
        qint64 n = 0;
        if (isIntegerSource(from)) {
            n = v.toLongLong();
        } else if (isNumberSource(from)) {
            const double d = v.toDouble();
            // Only finite, whole values within ±9e15 are taken. That keeps them inside the range
            // where a double holds whole numbers exactly and where the qint64 conversion is
            // defined. For example, 12.0 gives 12, while 12.5, NaN and 1e16 are unfit.
            if (!std::isfinite(d) || std::fabs(d) > 9e15 || d != std::round(d)) return unfit();
            n = qint64(d);
        } else if (from == fmt::FieldKind::Logical) {
            n = v.toBool() ? 1 : 0;
        } else if (fmt::isTextKind(from)) {
            const auto p = parsed(v.toString(), to);
            if (!p) return unfit();
            if (p->isNull()) return {};
            n = p->toLongLong();
            // The parsed integer, printed back, must equal the trimmed text. For example, " 42 "
            // gives 42, but "042" prints back as "42" and is unfit, as are texts the storage
            // reading might take otherwise.
            if (QString::number(n) != v.toString().trimmed()) return unfit(); // "12,5", "1e3"
        } else {
            return unfit();
        }
        // SmallInt takes only -32768..32767; for example, 40000 is unfit. No range check is made
        // here for the other integer kinds.
        if (to.kind == FieldKind::SmallInt && (n < -32768 || n > 32767)) return unfit();
        return n;
    }
    case FieldKind::Float:
    case FieldKind::Money: {
        // Integer sources also become a double here.
        if (isNumberSource(from)) {
            const double d = v.toDouble();
            return std::isfinite(d) ? QVariant(d) : unfit();
        }
        if (fmt::isTextKind(from)) {
            const auto p = parsed(v.toString(), to);
            return p ? *p : unfit();
        }
        return unfit();
    }
    case FieldKind::Logical:
        if (from == fmt::FieldKind::Logical) return v.toBool();
        // Any nonzero number is true; 0 and 0.0 are false.
        if (isNumberSource(from)) return v.toDouble() != 0;
        if (fmt::isTextKind(from)) {
            const auto p = parsed(v.toString(), to);
            return p ? *p : unfit();
        }
        return unfit();
    case FieldKind::Date:
    case FieldKind::Time:
    case FieldKind::Timestamp: {
        // A Timestamp target takes any date source. Date from Time and Time from Date are refused,
        // because each lacks the part the other needs.
        if (isDateSource(from)) {
            if (to.kind == FieldKind::Date && from == fmt::FieldKind::Time) return unfit();
            if (to.kind == FieldKind::Time && from == fmt::FieldKind::Date) return unfit();
            return toFieldValue(v, to);
        }
        if (fmt::isTextKind(from)) {
            const auto p = parsed(v.toString(), to);
            return p ? *p : unfit();
        }
        return unfit();
    }
    case FieldKind::Blob:
        // Binary sources are copied as bytes, and text is stored through brix::encode. Every other
        // source is unfit.
        if (binary) return v.toByteArray();
        if (fmt::isTextKind(from)) return brix::encode(v.toString());
        return unfit();
    }
    // Reached only by a target kind not listed in the switch.
    return unfit();
}

// The old value as the protocol shows it. Binary values appear as a byte count. Text is cut to 60
// characters plus an ellipsis, and line breaks become spaces, so each finding stays on one
// protocol line.
QString shown(const QVariant& v, fmt::FieldKind kind) {
    if (fmt::isBinaryKind(kind)) return QStringLiteral("(%1 bajtů)").arg(v.toByteArray().size());
    QString s = fmt::fieldText(v, kind);
    if (s.size() > 60) s = s.left(60) + QStringLiteral("…");
    return s.replace(QLatin1Char('\r'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QLatin1Char(' '));
}

// A table found in the old root, opened.
struct Source {
    const TableDef* def = nullptr; // the catalogue's (or the run-time definition below)
    // When set, def stays null, and copyTable() registers this definition with defineTable().
    std::optional<TableDef> extra; // a table the system makes at run time
    QString relative;              // the old file, relative to the old root
    // file is the complete base name, without the suffix.
    QString directory, file;       // as the catalogue spells them
    // Set by openSource(); it is null until then.
    std::unique_ptr<fmt::TableReader> reader;
};

// A file of a catalogue directory to copy.
struct CopiedFile {
    QString relative; // as the target spells it
    // Filled by readFiles() before any table is written, so a file that cannot be read fails the
    // run before the transaction starts.
    QByteArray bytes;
};

// Files with these suffixes, in any case, are copied as they are instead of being read as tables.
bool copiedSuffix(const QString& name) {
    const QString s = QFileInfo(name).suffix().toLower();
    return s == QLatin1String("txt") || s == QLatin1String("ini") || s == QLatin1String("pts");
}

// Serves a single run. scan() fills sources_ and files_, readFiles() fills the bytes, and
// copyTable() adds to done_ and result_. A second run() would find these already filled.
class Migration {
public:
    // old_ is made absolute so that checkTarget() can compare it with the target root.
    Migration(const QString& oldRoot, Database& db, const Options& o)
        : old_(QDir(oldRoot).absolutePath()), db_(db), options_(o) {}

    Result run();

private:
    bool checkTarget();
    bool scan();
    bool openSource(Source& s);
    bool readFiles();
    bool copyTable(Source& s, int number, TableResult& r, QStringList& protocol);
    void writeFiles();
    void writeProtocol(const QStringList& tableLines);
    // Records the message and returns false, so a caller can write "return fail(...)".
    bool fail(const QString& message) {
        result_.error = message;
        return false;
    }

    QString old_;
    Database& db_;
    // Held by reference, so the Options must outlive the Migration. migrateDataRoot() keeps both
    // on one call's stack.
    const Options& options_;
    Result result_;
    std::vector<Source> sources_;
    QList<CopiedFile> files_;
    // total_ is the sum of the record counts of the opened tables. done_ counts the records read
    // over all tables so far. Both feed Progress.
    qint64 total_ = 0, done_ = 0;
    // Taken at construction, and printed as the start time in the protocol.
    QDateTime started_ = QDateTime::currentDateTime();
};

// Refuses the old folder itself, a root that already has a protocol, and a root in which any
// catalogue table other than the starting code lists has records. For example, rows in
// ciselnik\druhy_uctu do not stop the run, because copyTable() replaces them.
bool Migration::checkTarget() {
    const QString root = db_.root();
    if (QDir(root).absolutePath() == old_)
        return fail(QStringLiteral("Nová datová složka je totožná se starou."));
    const ResolvedPath protocol = resolvePath(root, kProtokol);
    if (protocol.exists)
        return fail(QStringLiteral("Do datové složky „%1“ už byla data převedena (protokol %2). "
                                   "Druhý převod by záznamy zdvojil, proto se nespustí.")
                        .arg(QDir::toNativeSeparators(root), kProtokol));
    for (const TableDef& t : db_.catalogue().tables()) {
        // The address is compared after normalizeAddress(), in the same way as in copyTable().
        if (kVychoziTabulky.contains(Catalogue::normalizeAddress(t.address()))) continue;
        const qint64 n = countRecords(db_, t);
        if (n > 0)
            return fail(QStringLiteral("Datová složka „%1“ už obsahuje data (tabulka %2: %3 "
                                       "záznamů). Data se převádějí jen do nové nebo prázdné "
                                       "datové složky.")
                            .arg(QDir::toNativeSeparators(root), t.address())
                            .arg(n));
    }
    return true;
}

// First tries no password and then the table password, stopping at the first that opens or at a
// failure that is not a refusal. After that it asks through askPassword until the table opens, the
// answer is empty, or the failure is no longer a refusal.
bool Migration::openSource(Source& s) {
    const QString path = QDir(old_).filePath(s.relative);
    QString error;
    bool refused = false;
    // A protected table opens with the table password; another password is asked for.
    for (const QString& password : {QString(), kHesloTabulek}) {
        s.reader = fmt::openTable(path, password, &error, &refused);
        if (s.reader || !refused) break;
    }
    while (!s.reader && refused && options_.askPassword) {
        const QString password = options_.askPassword(path);
        if (password.isEmpty()) break;
        s.reader = fmt::openTable(path, password, &error, &refused);
    }
    if (!s.reader)
        return fail(QStringLiteral("Tabulku %1 nelze převést: %2").arg(s.relative, error));
    // Every table is opened before any is copied, so Progress.total is complete from the first
    // record on.
    total_ += s.reader->recordCount();
    return true;
}

bool Migration::scan() {
    const QStringList directories = Catalogue::dataDirectories() + Catalogue::otherDirectories();
    QSet<QString> found;
    for (const QString& directory : directories) {
        // The directory is found under the old root whatever its case on disk. Directories that
        // are absent are skipped without a message.
        const ResolvedPath dir = resolvePath(old_, directory);
        if (!dir.exists || !dir.isDir) continue;
        // relative keeps the old root's own spelling, so it names the file as it is on disk, while
        // directory keeps the catalogue's spelling.
        const QString relativeDir = QDir(old_).relativeFilePath(dir.path);
        const QStringList entries = QDir(dir.path).entryList(QDir::Files, QDir::Name);
        for (const QString& name : entries) {
            const QFileInfo fi(name);
            const QString relative = relativeDir + QLatin1Char('/') + name;
            if (copiedSuffix(name)) {
                // Stored under the catalogue's spelling, which is where writeFiles() puts the file
                // in the new root.
                files_.push_back({directory + QLatin1Char('/') + name, {}});
                continue;
            }
            // Only .db files become tables; every other file here is passed over.
            if (fi.suffix().compare(QLatin1String("db"), Qt::CaseInsensitive) != 0) continue;
            Source s;
            s.relative = relative;
            s.directory = directory;
            s.file = fi.completeBaseName();
            // The catalogue address is the directory, a backslash, and the base name.
            s.def = db_.catalogue().find(directory + QLatin1Char('\\') + s.file);
            if (!s.def && options_.extraTable) s.extra = options_.extraTable(directory, s.file);
            if (!s.def && !s.extra) {
                result_.unknownTables << relative;
                continue;
            }
            if (s.def) {
                // found is keyed by sqlName. Entries come sorted by name, so when two files map to
                // one table, the first keeps it and the later one is listed as unknown.
                if (found.contains(s.def->sqlName)) {
                    result_.unknownTables << relative; // a second spelling of one table
                    continue;
                }
                found.insert(s.def->sqlName);
            }
            sources_.push_back(std::move(s));
        }
    }
    // Tables supplied through extraTable have no catalogue entry, so they never appear in this
    // list.
    for (const TableDef& t : db_.catalogue().tables())
        if (!found.contains(t.sqlName)) result_.missingTables << t.address();
    QStringList missingCore;
    // Only the core tables decide whether the folder is an old root. A core address the catalogue
    // lacks is not required.
    for (const QString& address : kTabulkyStareSlozky) {
        const TableDef* t = db_.catalogue().find(address);
        if (t && !found.contains(t->sqlName)) missingCore << t->address();
    }
    if (!missingCore.isEmpty())
        return fail(QStringLiteral("Složka „%1“ není datovou složkou starého programu: chybí v ní "
                                   "%2 %3. Nic nebylo převedeno.")
                        .arg(QDir::toNativeSeparators(old_),
                             missingCore.size() == 1 ? QStringLiteral("tabulka")
                                                     : QStringLiteral("tabulky"),
                             missingCore.join(QStringLiteral(", "))));
    // The INI files beside the tables, in the root itself (the report engine's).
    for (const QString& name : QDir(old_).entryList(QDir::Files, QDir::Name))
        if (QFileInfo(name).suffix().compare(QLatin1String("ini"), Qt::CaseInsensitive) == 0)
            files_.push_back({name, {}});
    // Tables are opened only after the folder has passed the checks above. The first table that
    // will not open ends the run.
    for (Source& s : sources_)
        if (!openSource(s)) return false;
    return true;
}

// Reads every file to copy into memory before the transaction. resolvedFilePath() maps the
// catalogue spelling onto the file as it exists under the old root.
bool Migration::readFiles() {
    for (CopiedFile& f : files_) {
        const QString path = resolvedFilePath(old_, f.relative);
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly))
            return fail(
                QStringLiteral("Soubor %1 nelze přečíst: %2").arg(f.relative, in.errorString()));
        f.bytes = in.readAll();
    }
    return true;
}

// Copies one old table into def and appends its lines to protocol. It returns false on a cancel or
// on a read error of the table, with result_.error already set.
bool Migration::copyTable(Source& s, int number, TableResult& r, QStringList& protocol) {
    // A run-time table is defined in the target here, inside the run's transaction.
    const TableDef& def = s.def ? *s.def : db_.defineTable(*s.extra);
    r.address = def.address();
    r.file = s.relative;
    // The starting code-list rows are deleted first, so the old rows replace them instead of
    // colliding with their keys.
    if (kVychoziTabulky.contains(Catalogue::normalizeAddress(def.address())))
        deleteAllRecords(db_, def);
    fmt::TableReader& reader = *s.reader;
    const QList<fmt::FieldDef>& sourceFields = reader.fields();
    // sourceOf gives, for each target field, the index of the old field that fills it, or -1 if
    // none does. An old field whose name finds no target field, or one that is already taken, is
    // counted unknown.
    QVector<int> sourceOf(def.fields.size(), -1);
    for (int i = 0; i < sourceFields.size(); ++i) {
        const int target = def.fieldIndex(sourceFields[i].name);
        if (target < 0 || sourceOf[target] >= 0)
            r.unknownFields << sourceFields[i].name;
        else
            sourceOf[target] = i;
    }
    // The field lines come before the record findings and are not counted against kDetailLimit.
    QStringList details;
    for (const QString& f : r.unknownFields)
        details << QStringLiteral("  pole %1 katalog nezná, nepřevedeno").arg(f);
    for (int i = 0; i < def.fields.size(); ++i)
        if (sourceOf[i] < 0)
            details << QStringLiteral("  pole %1 ve staré tabulce není, zůstává prázdné")
                           .arg(def.fields[i].name);

    QVector<int> keyFields;
    bool keyNumbered = false; // an auto-increment key is given its number on insert
    for (const QString& k : def.primaryKey) {
        keyFields << def.fieldIndex(k);
        if (def.fields[keyFields.last()].kind == FieldKind::AutoInc) keyNumbered = true;
    }
    QSet<QString> keys;
    BulkInsert insert(db_, def);
    Progress p;
    p.table = def.address();
    p.tableNumber = number;
    p.tables = int(sources_.size());
    p.tableTotal = reader.recordCount();
    p.total = total_;
    // Counts every record finding, but detail() keeps only the first kDetailLimit. For example,
    // 130 findings give 100 lines and then "… a dalších 30 nálezů".
    int lines = 0;
    const auto detail = [&](const QString& line) {
        if (++lines <= kDetailLimit) details << line;
    };

    // The progress after `read` records of the table; false when it cancels the migration.
    const auto reported = [&](qint64 read) {
        // With no callback, progress never cancels.
        if (!options_.progress) return true;
        p.tableDone = read;
        p.done = done_;
        if (options_.progress(p)) return true;
        // The early return skips tx.commit() in run(), so no record of this run is kept.
        result_.cancelled = true;
        return fail(QStringLiteral("Převod byl přerušen; nová datová složka zůstala beze změny."));
    };

    fmt::Record record;
    // Reused for every record; each slot is cleared before it is filled.
    QVector<QVariant> values(def.fields.size());
    qint64 n = 0;
    while (reader.next(&record)) {
        ++n;
        ++done_;
        // Old field indexes the reader could not decode in this record. Those fields stay blank
        // and are counted, and are never passed to convert().
        const QList<int> unreadable = reader.unreadableFields();
        for (int i = 0; i < def.fields.size(); ++i) {
            const int si = sourceOf[i];
            values[i] = QVariant();
            if (si < 0) continue;
            const FieldDef& f = def.fields[i];
            if (unreadable.contains(si)) {
                if (isDateKind(f.kind)) {
                    ++r.unreadableDates;
                    detail(QStringLiteral("  věta %1, pole %2: nečitelné datum, ponecháno prázdné")
                               .arg(n)
                               .arg(f.name));
                } else {
                    ++r.unfitValues;
                    detail(QStringLiteral("  věta %1, pole %2: nečitelná hodnota, ponecháno "
                                          "prázdné")
                               .arg(n)
                               .arg(f.name));
                }
                continue;
            }
            Problem problem;
            values[i] = convert(record.value(si), sourceFields[si].kind, f, &problem);
            switch (problem) {
            case Problem::None:
                break;
            case Problem::Cut:
                ++r.cutTexts;
                detail(QStringLiteral("  věta %1, pole %2: text delší než %3 znaků zkrácen na "
                                      "„%4“")
                           .arg(n)
                           .arg(f.name)
                           .arg(f.size)
                           .arg(values[i].toString()));
                break;
            case Problem::UnreadableDate:
                ++r.unreadableDates;
                detail(QStringLiteral("  věta %1, pole %2: nečitelné datum „%3“, ponecháno "
                                      "prázdné")
                           .arg(n)
                           .arg(f.name, shown(record.value(si), sourceFields[si].kind)));
                break;
            case Problem::Unfit:
                ++r.unfitValues;
                detail(QStringLiteral("  věta %1, pole %2: hodnotu „%3“ nelze do pole převést, "
                                      "ponecháno prázdné")
                           .arg(n)
                           .arg(f.name, shown(record.value(si), sourceFields[si].kind)));
                break;
            }
        }
        if (!keyFields.isEmpty()) {
            QStringList parts;
            // blank starts true unless the key holds an AutoInc field, and any non-blank key part
            // clears it. For example, a key "cislo" holding "  " leaves the record out.
            bool blank = !keyNumbered;
            for (int k : keyFields) {
                // Key parts are compared in the field's stored form. A null part is written as a
                // control character, so it differs from an empty text.
                const QVariant v = toFieldValue(values[k], def.fields[k]);
                parts << (v.isNull() ? QStringLiteral("\x1e") : v.toString());
                if (!v.isNull() && !v.toString().trimmed().isEmpty()) blank = false;
            }
            // A record without its key is nobody's: no form finds it, nothing refers to it.
            if (blank) {
                ++r.skipped;
                detail(QStringLiteral("  věta %1: prázdný klíč (%2), vynechána")
                           .arg(n)
                           .arg(def.primaryKey.join(QStringLiteral(", "))));
                continue;
            }
            // The parts are joined with a further control character, so ("a","bc") and ("ab","c")
            // give different keys.
            const QString key = parts.join(QChar(0x1f));
            if (keys.contains(key)) {
                ++r.skipped;
                // The null marker is removed for the protocol, so null parts show as empty.
                parts.replaceInStrings(QStringLiteral("\x1e"), QString());
                detail(QStringLiteral("  věta %1: klíč %2 už měla dřívější věta, vynechána")
                           .arg(n)
                           .arg(parts.join(QStringLiteral(", "))));
                continue;
            }
            keys.insert(key);
        }
        insert.insert(values);
        ++r.records;
        // Progress is reported every 256 records. For example, 1000 records report at 256, 512 and
        // 768, and then at the end.
        if (n % 256 == 0 && !reported(n)) return false;
    }
    // A read error found after the loop fails the whole run, even though this table's rows were
    // already inserted. They are never committed.
    if (!reader.errorString().isEmpty())
        return fail(
            QStringLiteral("Tabulku %1 nelze převést: %2").arg(s.relative, reader.errorString()));
    if (lines > kDetailLimit)
        details << QStringLiteral("  … a dalších %1 nálezů").arg(lines - kDetailLimit);
    protocol << QStringLiteral("%1 (%2): %3 záznamů").arg(r.address, r.file).arg(r.records);
    protocol << details;
    // The final report carries the full count of the table, and a cancel at this point still stops
    // the run.
    return reported(n);
}

// Runs after the commit. A file that cannot be written goes to fileErrors and does not undo the
// records.
void Migration::writeFiles() {
    for (const CopiedFile& f : files_) {
        const ResolvedPath target = resolvePath(db_.root(), f.relative);
        if (!target.ok()) {
            result_.fileErrors << QStringLiteral("%1: %2").arg(f.relative, target.error);
            continue;
        }
        // Creates the target directory first; QSaveFile replaces the file only on commit(), so a
        // failed write leaves no partial file.
        QDir().mkpath(QFileInfo(target.path).absolutePath());
        QSaveFile out(target.path);
        if (!out.open(QIODevice::WriteOnly) || out.write(f.bytes) != f.bytes.size() ||
            !out.commit()) {
            result_.fileErrors << QStringLiteral("%1: %2").arg(f.relative, out.errorString());
            continue;
        }
        result_.copiedFiles << f.relative;
    }
}

void Migration::writeProtocol(const QStringList& tableLines) {
    QStringList lines;
    lines << QStringLiteral("Převod dat ze staré datové složky")
          << QStringLiteral("Stará složka: %1").arg(QDir::toNativeSeparators(old_))
          << QStringLiteral("Nová složka: %1").arg(QDir::toNativeSeparators(db_.root()))
          << QStringLiteral("Začátek: %1")
                 .arg(started_.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")))
          << QStringLiteral("Konec: %1")
                 .arg(QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")))
          << QString();
    lines << tableLines << QString();
    if (!result_.unknownTables.isEmpty()) {
        lines << QStringLiteral("Tabulky, které katalog nezná (nepřevedeny):");
        for (const QString& t : result_.unknownTables)
            lines << QStringLiteral("  ") + t;
    }
    if (!result_.missingTables.isEmpty()) {
        lines << QStringLiteral("Tabulky katalogu, které ve staré složce nejsou (zůstávají "
                                "prázdné nebo výchozí):");
        for (const QString& t : result_.missingTables)
            lines << QStringLiteral("  ") + t;
    }
    lines << QStringLiteral("Zkopírované soubory:");
    for (const QString& f : result_.copiedFiles)
        lines << QStringLiteral("  ") + f;
    for (const QString& f : result_.fileErrors)
        lines << QStringLiteral("  nelze zapsat ") + f;
    // summary() is taken before protocolPath is set on the next line, so the summary in the file
    // has no protocol line.
    lines << QString() << result_.summary();
    result_.protocolPath = resolvedFilePath(db_.root(), kProtokol);
    // UTF-8 with its byte-order mark: the protocol is read in an editor, names files and values
    // in any language, and the system's own reading of text files knows the mark.
    const QByteArray bytes = QByteArray("\xEF\xBB\xBF") +
                             (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
    QString error;
    // A failed write is added to fileErrors, but protocolPath stays set.
    if (!writeFileWhole(result_.protocolPath, bytes, &error)) result_.fileErrors << error;
}

Result Migration::run() {
    // The old root must exist before the target is checked or anything is scanned.
    if (!QFileInfo(old_).isDir()) {
        fail(QStringLiteral("Stará datová složka „%1“ neexistuje.")
                 .arg(QDir::toNativeSeparators(old_)));
        return result_;
    }
    try {
        // Short-circuit order: the target is checked before the scan, and the scan before the
        // files are read. Each step stops at its first failure.
        if (!checkTarget() || !scan() || !readFiles()) return result_;
        if (sources_.empty()) {
            fail(QStringLiteral("Ve složce „%1“ není žádná tabulka katalogu; nejde o starou "
                                "datovou složku.")
                     .arg(QDir::toNativeSeparators(old_)));
            return result_;
        }
        QStringList tableLines;
        {
            // A failed table or a cancel returns before tx.commit(), so the records of every table
            // are discarded together.
            Database::Transaction tx(db_);
            int number = 0;
            for (Source& s : sources_) {
                TableResult r;
                // number counts from 1, as Progress.tableNumber does.
                if (!copyTable(s, ++number, r, tableLines)) return result_;
                result_.tables << r;
            }
            tx.commit();
        }
        // ok is set right after the commit, so later file errors do not turn the result into a
        // failure.
        result_.ok = true;
        writeFiles();
        writeProtocol(tableLines);
    } catch (const StorageError& e) {
        // The counts are cleared so that the summary shows no records for the discarded work.
        result_.tables.clear();
        result_.ok = false;
        fail(QStringLiteral("Převod se nezdařil, nová datová složka zůstala beze změny: %1")
                 .arg(e.message()));
    }
    return result_;
}

} // namespace

namespace {

// Sums one counter member of every TableResult through a pointer to member; T is that member's
// type.
template <typename T> qint64 total(const QList<TableResult>& tables, T TableResult::*count) {
    qint64 n = 0;
    for (const TableResult& t : tables)
        n += t.*count;
    return n;
}

} // namespace

qint64 Result::records() const {
    return total(tables, &TableResult::records);
}

qint64 Result::cutTexts() const {
    return total(tables, &TableResult::cutTexts);
}

qint64 Result::unreadableDates() const {
    return total(tables, &TableResult::unreadableDates);
}

qint64 Result::unfitValues() const {
    return total(tables, &TableResult::unfitValues);
}

qint64 Result::skipped() const {
    return total(tables, &TableResult::skipped);
}

// Counts the names in each table's unknownFields list, not the tables that have any.
int Result::unknownFields() const {
    int n = 0;
    for (const TableResult& t : tables)
        n += int(t.unknownFields.size());
    return n;
}

// Lists the per-table record counts, then the totals of each finding. Unknown fields are qualified
// as "address.field".
QStringList Result::summary() const {
    QStringList lines;
    for (const TableResult& t : tables)
        lines << QStringLiteral("  %1: %2 záznamů").arg(t.address).arg(t.records);
    lines
        << QStringLiteral("Převedeno %1 záznamů v %2 tabulkách.").arg(records()).arg(tables.size());
    lines << QStringLiteral("Zkrácené texty: %1, nečitelná data: %2, nepřevoditelné hodnoty: %3, "
                            "vynechané věty: %4.")
                 .arg(cutTexts())
                 .arg(unreadableDates())
                 .arg(unfitValues())
                 .arg(skipped());
    QStringList fields;
    for (const TableResult& t : tables)
        for (const QString& f : t.unknownFields)
            fields << t.address + QLatin1Char('.') + f;
    lines << QStringLiteral("Neznámá pole: %1%2")
                 .arg(fields.size())
                 .arg(fields.isEmpty() ? QString()
                                       : QStringLiteral(" (%1)").arg(fields.join(", ")));
    lines << QStringLiteral("Neznámé tabulky: %1%2")
                 .arg(unknownTables.size())
                 .arg(unknownTables.isEmpty()
                          ? QString()
                          : QStringLiteral(" (%1)").arg(unknownTables.join(", ")));
    lines << QStringLiteral("Zkopírováno souborů: %1.").arg(copiedFiles.size());
    for (const QString& e : fileErrors)
        lines << QStringLiteral("Nelze zapsat: %1").arg(e);
    if (!protocolPath.isEmpty())
        lines << QStringLiteral("Protokol: %1").arg(QDir::toNativeSeparators(protocolPath));
    return lines;
}

// Makes a fresh Migration for each call, so no state passes from one migration to the next.
Result migrateDataRoot(const QString& oldRoot, Database& target, const Options& options) {
    Migration m(oldRoot, target, options);
    return m.run();
}

} // namespace brix::migration
