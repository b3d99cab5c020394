/*
 * Writes table records into .xlsx workbooks through libxlsxwriter, with helpers for column letters
 * and for picking a free file name. An XlsxWriter is used as open, then append for each record,
 * then close, or abandon to delete a partial file. open writes the label row and prepares the cell
 * formats, and append writes one row and moves row_ down. The layout chosen at construction
 * decides whether values go in as numbers, dates or text.
 */
#include "xlsx_export.h"

#include "codec.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>

#include <xlsxwriter.h>

#include <cmath>

namespace brix::formats {

// Bijective base 26 with no zero digit, hence the n - 1: for 52, rest 25 gives "Z" and n becomes
// 1, then rest 0 gives "A", so "AZ".
QString columnLetters(int n) {
    QString letters;
    while (n > 0) {
        const int rest = (n - 1) % 26;
        letters.prepend(QChar(u'A' + rest));
        n = (n - 1) / 26;
    }
    return letters;
}

bool readSpreadsheetFieldList(const QString& path, QStringList* names, QString* error) {
    names->clear();
    if (!QFile::exists(path)) return true;
    QStringList lines;
    if (!brix::readTextLines(path, &lines, error)) return false;
    for (const QString& line : lines)
        if (!line.trimmed().isEmpty()) *names << line.trimmed();
    return true;
}

QString uniqueWorkbookPath(const QString& dir, const QString& base) {
    QDir d(dir);
    QString path = d.filePath(base + QStringLiteral(".xlsx"));
    for (int k = 2; QFile::exists(path); ++k)
        path = d.filePath(QStringLiteral("%1_%2.xlsx").arg(base).arg(k));
    return path;
}

XlsxWriter::~XlsxWriter() {
    // workbook_close writes the workbook out and frees it, so a writer dropped without close still
    // leaves its file.
    if (workbook_) workbook_close(workbook_);
}

bool XlsxWriter::open(const QString& path, const QList<FieldDef>& fields) {
    error_.clear();
    if (workbook_) close();
    if (fields.isEmpty()) {
        error_ = QStringLiteral("Tabulka nemá žádná pole k exportu.");
        return false;
    }
    if (fields.size() > 16384) {
        error_ = QStringLiteral("Sešit pojme nejvýše 16384 sloupců.");
        return false;
    }
    fields_ = fields;
    path_ = path;
    lxw_workbook_options options = {};
    // Constant-memory mode flushes each row once a later row is started, so memory stays flat but
    // rows must be written in increasing order, which the steadily growing row_ keeps.
    options.constant_memory = LXW_TRUE;
    const QByteArray file = QFile::encodeName(path);
    workbook_ = workbook_new_opt(file.constData(), &options);
    if (!workbook_) {
        error_ = QStringLiteral("Nelze vytvořit sešit „%1“.").arg(path);
        return false;
    }
    sheet_ = workbook_add_worksheet(workbook_, nullptr);
    numberFormat_ = workbook_add_format(workbook_);
    format_set_num_format(numberFormat_, "0.00");
    textFormat_ = workbook_add_format(workbook_);
    format_set_num_format(textFormat_, "@");
    valueFormats_.clear();
    if (layout_ == Layout::Values) {
        // One format per kind and number of places, shared by the fields that have it.
        QHash<QString, lxw_format*> formats;
        // Returns the cached format for a number-format code and creates it on first use; e.g. a
        // Money field and a Float field with 2 decimals share one "0.00" format.
        const auto format = [&](const QString& code) {
            lxw_format*& f = formats[code];
            if (!f) {
                f = workbook_add_format(workbook_);
                format_set_num_format(f, code.toLatin1().constData());
            }
            return f;
        };
        for (const FieldDef& f : fields) {
            lxw_format* cellFormat = nullptr;
            switch (f.kind) {
            case FieldKind::Short:
            case FieldKind::Long:
            case FieldKind::AutoInc:
                cellFormat = format(QStringLiteral("0"));
                break;
            case FieldKind::Money:
                cellFormat = format(QStringLiteral("0.00"));
                break;
            case FieldKind::Float:
            case FieldKind::Bcd:
                // A Float or Bcd field with 0 decimals keeps the general format, which shows the
                // value unrounded; 3 decimals give "0.000".
                if (f.decimals > 0)
                    cellFormat =
                        format(QStringLiteral("0.") + QString(f.decimals, QLatin1Char('0')));
                break;
            case FieldKind::Date:
                cellFormat = format(QStringLiteral("dd.mm.yyyy"));
                break;
            case FieldKind::Time:
                cellFormat = format(QStringLiteral("hh:mm:ss"));
                break;
            case FieldKind::Timestamp:
                cellFormat = format(QStringLiteral("dd.mm.yyyy hh:mm:ss"));
                break;
            default:
                break;
            }
            valueFormats_ << cellFormat;
        }
    }
    // row_ is 0-based: Dataset and Values put the labels in the sheet's row 1, and the table
    // layouts put them one row lower.
    row_ = layout_ == Layout::Dataset || layout_ == Layout::Values ? 0 : 1;
    for (int i = 0; i < fields.size(); ++i) {
        const QString label = i < labels_.size() ? labels_[i] : fields[i].name;
        worksheet_write_string(sheet_, row_, lxw_col_t(i), label.toUtf8().constData(), nullptr);
    }
    ++row_;
    return true;
}

bool XlsxWriter::append(const Record& record) {
    if (!workbook_) {
        error_ = QStringLiteral("Sešit není otevřený.");
        return false;
    }
    if (row_ >= LXW_ROW_MAX) {
        error_ = QStringLiteral("Sešit pojme nejvýše %1 řádků.").arg(LXW_ROW_MAX);
        return false;
    }
    for (int i = 0; i < fields_.size(); ++i) {
        const QVariant v = i < record.size() ? record[i] : QVariant();
        if (layout_ == Layout::Values) {
            writeValue(i, v);
            continue;
        }
        const FieldKind kind = fields_[i].kind;
        const bool number =
            kind == FieldKind::Float || kind == FieldKind::Money || kind == FieldKind::Bcd;
        if (layout_ != Layout::TableWithFieldList && number) {
            if (v.isNull() || !v.isValid()) continue;
            // Rounded to two places before writing: 1.006 gives 100.6, which rounds to 101, so
            // 1.01.
            const double d = std::round(v.toDouble() * 100.0) / 100.0;
            if (!std::isfinite(d)) continue;
            worksheet_write_number(sheet_, row_, lxw_col_t(i), d, numberFormat_);
            continue;
        }
        const QString text = fieldText(v, kind).trimmed();
        if (text.isEmpty()) {
            // Only the field-list layout writes an empty cell, and it carries the text format so
            // the whole column stays text.
            if (layout_ == Layout::TableWithFieldList)
                worksheet_write_blank(sheet_, row_, lxw_col_t(i), textFormat_);
            continue;
        }
        worksheet_write_string(sheet_, row_, lxw_col_t(i), text.toUtf8().constData(),
                               layout_ == Layout::TableWithFieldList ? textFormat_ : nullptr);
    }
    ++row_;
    return true;
}

void XlsxWriter::writeValue(int column, const QVariant& v) {
    if (!v.isValid() || v.isNull()) return;
    const FieldKind kind = fields_[column].kind;
    lxw_format* format = valueFormats_.value(column);
    const auto dateTime = [](QDate d, QTime t) {
        lxw_datetime dt = {};
        if (d.isValid()) {
            dt.year = d.year();
            dt.month = d.month();
            dt.day = d.day();
        }
        if (t.isValid()) {
            dt.hour = t.hour();
            dt.min = t.minute();
            dt.sec = t.second() + t.msec() / 1000.0;
        }
        return dt;
    };
    // Number kinds go straight in with the column's format; NaN or infinity leaves the cell empty.
    if (isNumberKind(kind)) {
        const double d = v.toDouble();
        if (std::isfinite(d)) worksheet_write_number(sheet_, row_, lxw_col_t(column), d, format);
        return;
    }
    switch (kind) {
    case FieldKind::Date:
    case FieldKind::Time:
    case FieldKind::Timestamp: {
        const QDateTime stamp = v.toDateTime();
        const QDate d = kind == FieldKind::Time ? QDate() : v.toDate();
        const QTime t = kind == FieldKind::Date        ? QTime()
                        : kind == FieldKind::Timestamp ? stamp.time()
                                                       : v.toTime();
        // The spreadsheet's dates begin in 1900; an earlier date is written as text.
        if (kind != FieldKind::Time && (!d.isValid() || d.year() < 1900)) break;
        if (kind == FieldKind::Time && !t.isValid()) break;
        lxw_datetime dt = dateTime(d, t);
        worksheet_write_datetime(sheet_, row_, lxw_col_t(column), &dt, format);
        return;
    }
    default:
        break;
    }
    // Reached by every kind not written above, including dates and times rejected by the checks,
    // which then appear as trimmed text.
    const QString text = fieldText(v, kind).trimmed();
    if (!text.isEmpty())
        worksheet_write_string(sheet_, row_, lxw_col_t(column), text.toUtf8().constData(), nullptr);
}

void XlsxWriter::abandon() {
    // The reason is saved because close may replace it with its own error, and the caller needs
    // the original one.
    const QString error = error_;
    close();
    error_ = error;
    if (!path_.isEmpty()) QFile::remove(path_);
}

bool XlsxWriter::close() {
    // With no workbook open, e.g. on a second close, the result only reflects whether an error was
    // recorded.
    if (!workbook_) return error_.isEmpty();
    const lxw_error rc = workbook_close(workbook_);
    workbook_ = nullptr;
    sheet_ = nullptr;
    if (rc != LXW_NO_ERROR) {
        error_ = QStringLiteral("Sešit „%1“ nelze zapsat: %2")
                     .arg(path_, QString::fromUtf8(lxw_strerror(rc)));
        return false;
    }
    // An error recorded earlier, such as the row limit from append, makes close return false even
    // though the workbook was written.
    return error_.isEmpty();
}

} // namespace brix::formats
