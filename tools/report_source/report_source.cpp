/*
 * Presents table_ to the report engine as a record source. Fields are addressed by position among
 * the fields not marked secret, and every read maps a field kind to what the engine expects.
 * Navigation translates the table's bof/eof into step results, and a bookmark saves and restores
 * the position. Every storage error is caught and answered with a neutral value: an empty string,
 * 0, false, a null image, or begin-and-end.
 */
#include "report_source.h"

#include "codec.h"
#include "formatting.h"
#include "storage_error.h"

namespace brix {

using report::TStepDir;
using report::TStepResult;

// Caches the indexes of the fields not marked secret, and rebuilds the list when the field count
// differs from the one it was built for. For example, four fields with field 2 secret give {0, 1,
// 3}.
const QVector<int>& TableReportSource::shown() const {
    if (shownOf_ != table_.fieldCount()) {
        shown_.clear();
        for (int i = 0; i < table_.fieldCount(); ++i)
            if (!table_.fieldDef(i).secret) shown_.push_back(i);
        shownOf_ = table_.fieldCount();
    }
    return shown_;
}

// A StorageError during opening is reported as false instead of propagating. Otherwise the result
// is whether the table became active.
bool TableReportSource::open() {
    try {
        table_.open();
    } catch (const StorageError&) {
        return false;
    }
    return table_.active();
}

void TableReportSource::close() {
    table_.close();
}

QString TableReportSource::fieldName(int index) const {
    // An index out of range gives its own number as the name.
    return valid(index) ? table_.fieldDef(fi(index)).name : QString::number(index);
}

int TableReportSource::typeCode(FieldKind kind) {
    switch (kind) {
    case FieldKind::Text:
        return report::ftString;
    case FieldKind::SmallInt:
        return report::ftSmallint;
    case FieldKind::LongInt:
        return report::ftInteger;
    case FieldKind::AutoInc:
        return report::ftAutoInc;
    case FieldKind::Float:
        return report::ftFloat;
    case FieldKind::Money:
        return report::ftCurrency;
    case FieldKind::Logical:
        return report::ftBoolean;
    case FieldKind::Date:
        return report::ftDate;
    case FieldKind::Time:
        return report::ftTime;
    case FieldKind::Timestamp:
        return report::ftDateTime;
    case FieldKind::Memo:
        return report::ftMemo;
    case FieldKind::FormattedMemo:
        return report::ftFmtMemo;
    case FieldKind::Blob:
        return report::ftBlob;
    }
    // Any kind the switch does not list is reported as ftUnknown.
    return report::ftUnknown;
}

int TableReportSource::fieldType(int index) const {
    return valid(index) ? typeCode(table_.fieldDef(fi(index)).kind) : report::ftUnknown;
}

int TableReportSource::displayWidth(int index) const {
    if (!valid(index)) return 10;
    const FieldDef& d = table_.fieldDef(fi(index));
    // Only a Text field with a positive size uses that size; everything else is 10 wide.
    return d.kind == FieldKind::Text && d.size > 0 ? d.size : 10;
}

QString TableReportSource::displayText(int index) const {
    if (!valid(index) || !table_.hasRecord()) return QString();
    try {
        return table_.field(fi(index)).asString();
    } catch (const StorageError&) {
        return QString();
    }
}

// Null, missing or unreadable values give 0. A Time becomes a fraction of a day, so 12:00 is
// 43200000 / 86400000 = 0.5. A Timestamp adds that fraction to the day number, and a Text field
// goes through lenientNumber.
double TableReportSource::number(int index) const {
    if (!valid(index) || !table_.hasRecord()) return 0;
    try {
        const Field f = table_.field(fi(index));
        if (f.isNull()) return 0;
        switch (f.kind()) {
        case FieldKind::SmallInt:
        case FieldKind::LongInt:
        case FieldKind::AutoInc:
            return double(f.asInteger());
        case FieldKind::Float:
            return f.asFloat();
        case FieldKind::Money:
            return f.asDecimal().toDouble();
        case FieldKind::Logical:
            return f.asBoolean() ? 1 : 0;
        case FieldKind::Date:
            return report::dayNumber(f.asDate());
        case FieldKind::Time:
            return f.asTime().msecsSinceStartOfDay() / 86400000.0;
        case FieldKind::Timestamp: {
            const QDateTime t = f.asDateTime();
            return report::dayNumber(t.date(), t.time().msecsSinceStartOfDay());
        }
        case FieldKind::Text:
            return report::lenientNumber(f.asString());
        default:
            return 0;
        }
    } catch (const StorageError&) {
        return 0;
    }
}

bool TableReportSource::isNull(int index) const {
    // With no record or an invalid index, this answers false, not true.
    if (!valid(index) || !table_.hasRecord()) return false;
    try {
        return table_.field(fi(index)).isNull();
    } catch (const StorageError&) {
        return false;
    }
}

QString TableReportSource::memoText(int index) const {
    if (!valid(index) || !table_.hasRecord()) return QString();
    try {
        const Field f = table_.field(fi(index));
        // A Blob is decoded through decode(), so that binary memos print as text.
        if (f.kind() == FieldKind::Blob) return decode(f.asBytes());
        return f.asString();
    } catch (const StorageError&) {
        return QString();
    }
}

// Only Blob fields give pictures. Bytes that QImage cannot decode give a null image.
QImage TableReportSource::picture(int index) const {
    if (!valid(index) || !table_.hasRecord() || table_.fieldDef(fi(index)).kind != FieldKind::Blob)
        return QImage();
    try {
        const Field f = table_.field(fi(index));
        return f.isNull() ? QImage() : QImage::fromData(f.asBytes());
    } catch (const StorageError&) {
        return QImage();
    }
}

TStepResult TableReportSource::step(TStepDir dir) {
    try {
        switch (dir) {
        case report::sdFirst:
            table_.first();
            break;
        case report::sdLast:
            table_.last();
            break;
        case report::sdNext:
            table_.next();
            break;
        case report::sdPrior:
            table_.prior();
            break;
        }
    } catch (const StorageError&) {
        // An error, or a table with no record, reports both begin and end, so the engine stops.
        return report::srBegin | report::srEnd;
    }
    TStepResult r = 0;
    if (!table_.hasRecord()) return report::srBegin | report::srEnd;
    // Begin is flagged only when moving back lands on bof, and end only when moving forward lands
    // on eof. First and Last report nothing as long as a record exists.
    if (table_.bof() && dir == report::sdPrior) r |= report::srBegin;
    if (table_.eof() && dir != report::sdPrior) r |= report::srEnd;
    if (dir == report::sdFirst || dir == report::sdLast) r = 0;
    return r;
}

void TableReportSource::rememberPosition() {
    // With the table closed or empty, savedEof_ is set and restorePosition() leaves the position
    // as it is.
    saved_ = table_.active() ? table_.bookmark() : 0;
    savedEof_ = !table_.active() || !table_.hasRecord();
}

void TableReportSource::restorePosition() {
    if (!table_.active() || savedEof_) return;
    try {
        // The bookmark is checked before use, and an error leaves the position where it is.
        if (table_.bookmarkValid(saved_)) table_.gotoBookmark(saved_);
    } catch (const StorageError&) {
    }
}

} // namespace brix
