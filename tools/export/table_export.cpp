/*
 * Turns a table's field definitions and records into input for the formats layer's writers and
 * drives the copy loop over the cursor. targetFields and the local record helper both skip secret
 * fields in field order, so each record's values line up with the target columns. exportTables
 * writes a text file through formats::exportTable, or a Paradox or dBASE table plus an optional
 * detail table through TableWriter. exportWorkbook writes a workbook through XlsxWriter. Both keep
 * the master's position through KeepPosition and abandon their open files on failure.
 */
#include "table_export.h"

#include "formats/xlsx_export.h"

#include <QDir>

namespace brix::exporting {

formats::FieldKind targetKind(FieldKind k) {
    switch (k) {
    case FieldKind::Text:
        return formats::FieldKind::Text;
    case FieldKind::SmallInt:
        return formats::FieldKind::Short;
    case FieldKind::LongInt:
        return formats::FieldKind::Long;
    case FieldKind::AutoInc:
        return formats::FieldKind::AutoInc;
    case FieldKind::Float:
        return formats::FieldKind::Float;
    case FieldKind::Money:
        return formats::FieldKind::Money;
    case FieldKind::Logical:
        return formats::FieldKind::Logical;
    case FieldKind::Date:
        return formats::FieldKind::Date;
    case FieldKind::Time:
        return formats::FieldKind::Time;
    case FieldKind::Timestamp:
        return formats::FieldKind::Timestamp;
    case FieldKind::Memo:
        return formats::FieldKind::Memo;
    case FieldKind::FormattedMemo:
        return formats::FieldKind::FormattedMemo;
    case FieldKind::Blob:
        return formats::FieldKind::Blob;
    }
    // Reached only for a value outside the listed kinds; such a field is written as text.
    return formats::FieldKind::Text;
}

namespace {

// The values of the exported fields (targetFields: every field but the secret ones).
formats::Record record(const Table& t) {
    formats::Record r;
    r.reserve(t.fieldCount());
    for (int i = 0; i < t.fieldCount(); ++i)
        if (!t.fieldDef(i).secret) r.push_back(t.fieldValue(i));
    return r;
}

// Puts a cursor back where it was, whatever happens in between.
struct KeepPosition {
    Table& t;
    Table::Bookmark b;
    // The bookmark is taken at construction, so the position kept is the one from before the
    // export's first() calls.
    explicit KeepPosition(Table& table) : t(table), b(table.bookmark()) {}
    ~KeepPosition() {
        // A destructor may run while an exception is unwinding, so a failure to go back is
        // swallowed rather than thrown.
        try {
            if (b) t.gotoBookmark(b);
        } catch (...) {
        }
    }
};

} // namespace

QList<formats::FieldDef> targetFields(const Table& t) {
    QList<formats::FieldDef> out;
    for (int i = 0; i < t.fieldCount(); ++i) {
        const FieldDef& f = t.fieldDef(i);
        if (f.secret) continue; // a password's hash never leaves the program
        out.push_back({f.name, targetKind(f.kind),
                       isTextKind(f.kind) && f.kind == FieldKind::Text ? f.size : 0, f.decimals});
    }
    return out;
}

QString componentName(const TableDef& t) {
    QString n = t.file;
    n.remove(QLatin1Char('_'));
    // e.g. a file "ab_c" gives "Abc" and then "TableAbc"; an empty file name gives just "Table".
    if (!n.isEmpty()) n[0] = n[0].toUpper();
    return QStringLiteral("Table") + n;
}

Result exportTables(Format format, const QString& dir, Table& master, Table* detail,
                    const Progress& progress, const Names& names) {
    Result res;
    if (!QDir().mkpath(dir)) {
        res.error = QStringLiteral("Adresář %1 nelze vytvořit.").arg(dir);
        return res;
    }
    KeepPosition keep(master);
    const QString name = names.master.isEmpty() ? componentName(master.def()) : names.master;
    if (format == Format::Text) {
        master.first();
        // Pulls one record per call and advances the cursor; false at the end tells exportTable to
        // stop. The detail is not written in this format.
        formats::RecordSource source = [&](formats::Record* r, QString*) {
            if (master.eof()) return false;
            *r = record(master);
            master.next();
            return true;
        };
        formats::ExportResult r = formats::exportTable(
            formats::ExportFormat::Text, dir, name, targetFields(master), source,
            progress ? formats::ExportProgress([&](qint64 n) { return progress(n); })
                     : formats::ExportProgress());
        res.ok = r.ok;
        res.masterRecords = r.records;
        res.error = r.error;
        if (r.ok) res.files << r.path;
        return res;
    }
    const formats::TableFormat tf =
        format == Format::Paradox ? formats::TableFormat::Paradox : formats::TableFormat::Dbase;
    const QString ext = format == Format::Paradox ? QStringLiteral(".db") : QStringLiteral(".dbf");
    auto mw = formats::makeTableWriter(tf);
    std::unique_ptr<formats::TableWriter> dw;
    const QString mpath = QDir(dir).filePath(name + ext);
    // Any failure after the writers are open records the failing writer's message and removes both
    // files, so no half of a master and detail pair is left.
    auto fail = [&](formats::TableWriter* w) {
        res.error = w->errorString();
        mw->abandon();
        if (dw) dw->abandon();
        return res;
    };
    // Nothing has been opened yet, so there is nothing to abandon.
    if (!mw->open(mpath, formats::exportTargetFields(targetFields(master)))) {
        res.error = mw->errorString();
        return res;
    }
    QString dpath;
    if (detail) {
        dw = formats::makeTableWriter(tf);
        dpath = QDir(dir).filePath(
            (names.detail.isEmpty() ? componentName(detail->def()) : names.detail) + ext);
        if (!dw->open(dpath, formats::exportTargetFields(targetFields(*detail))))
            return fail(dw.get());
    }
    try {
        for (master.first(); !master.eof(); master.next()) {
            if (!mw->append(record(master))) return fail(mw.get());
            ++res.masterRecords;
            if (detail) {
                // With the detail as a cursor linked to the master, each pass from first() walks
                // only the current master record's items.
                for (detail->first(); !detail->eof(); detail->next()) {
                    if (!dw->append(record(*detail))) return fail(dw.get());
                    ++res.detailRecords;
                }
            }
            // Checked after every 500th master record: with 1200 records the callback sees 500 and
            // 1000, and a false from it abandons both files.
            if (progress && res.masterRecords % 500 == 0 && !progress(res.masterRecords)) {
                res.error = QStringLiteral("Export byl přerušen.");
                mw->abandon();
                if (dw) dw->abandon();
                return res;
            }
        }
    } catch (const StorageError& e) {
        res.error = e.message();
        mw->abandon();
        if (dw) dw->abandon();
        return res;
    }
    if (!mw->close()) return fail(mw.get());
    if (dw && !dw->close()) return fail(dw.get());
    res.files << mpath;
    if (detail) res.files << dpath;
    res.ok = true;
    return res;
}

QString exportWorkbook(Table& t, const QString& dir, QString* error, const Progress& progress) {
    if (!QDir().mkpath(dir)) {
        *error = QStringLiteral("Adresář %1 nelze vytvořit.").arg(dir);
        return QString();
    }
    KeepPosition keep(t);
    formats::XlsxWriter w(formats::XlsxWriter::Layout::Values);
    // A free name such as "TableObor_2.xlsx" is picked, so an earlier export is not overwritten.
    const QString path = formats::uniqueWorkbookPath(dir, componentName(t.def()));
    if (!w.open(path, targetFields(t))) {
        *error = w.errorString();
        return QString();
    }
    qint64 written = 0;
    try {
        for (t.first(); !t.eof(); t.next()) {
            if (!w.append(record(t))) {
                *error = w.errorString();
                w.abandon();
                return QString();
            }
            // The count advances only when a callback is given, since only the callback uses it; a
            // false return removes the workbook.
            if (progress && ++written % 500 == 0 && !progress(written)) {
                *error = QStringLiteral("Export byl přerušen.");
                w.abandon();
                return QString();
            }
        }
    } catch (const StorageError& e) {
        *error = e.message();
        w.abandon();
        return QString();
    }
    if (!w.close()) {
        *error = w.errorString();
        return QString();
    }
    return path;
}

} // namespace brix::exporting
