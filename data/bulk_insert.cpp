/*
 * Copies records straight into a table through a backend bulk loader. The constructor keeps only
 * the definition's fields that exist as physical columns. Each insert fills one reused row, with
 * the row number first when kept, and passes it on. Finish flushes the loader and notes the write.
 */
#include "bulk_insert.h"

#include "backend.h"
#include "filter.h"

namespace brix {

BulkInsert::BulkInsert(Database& db, const TableDef& def, bool withRowids)
    : db_(db), def_(def), withRowids_(withRowids) {
    const QStringList physical = db.physicalColumns(def);
    QVector<FieldDef> columns;
    for (int i = 0; i < def.fields.size(); ++i) {
        // Fields are matched by lower-cased name, so a field absent from older data is dropped
        // from every row.
        if (!physical.contains(def.fields[i].name.toLower())) continue;
        columns_ << i;
        columns << def.fields[i];
    }
    loader_ = db.bulkLoader(def.sqlName, columns, withRowids);
    row_.resize(columns_.size() + (withRowids ? 1 : 0));
}

BulkInsert::~BulkInsert() {
    // A destructor must not throw, so a failing final flush is swallowed here.
    try {
        finish();
    } catch (...) {
    }
}

void BulkInsert::insert(const QVector<QVariant>& values, qint64 rowid) {
    int p = 0;
    if (withRowids_) row_[p++] = rowid;
    for (int c = 0; c < columns_.size(); ++c) {
        const FieldDef& f = def_.fields[columns_[c]];
        row_[p++] = toFieldValue(values.value(columns_[c]), f);
    }
    loader_->add(row_);
    ++inserted_;
}

void BulkInsert::finish() {
    if (!loader_) return;
    loader_->finish();
    if (inserted_ > 0) db_.noteWrite();
}

qint64 countRecords(Database& db, const TableDef& def) {
    Statement st =
        db.prepare(QStringLiteral("SELECT count(*) FROM %1").arg(sqlIdentifier(def.sqlName)));
    st.step();
    return st.columnInt(0);
}

void deleteAllRecords(Database& db, const TableDef& def) {
    db.prepare(QStringLiteral("DELETE FROM %1").arg(sqlIdentifier(def.sqlName))).exec();
    db.noteWrite();
}

} // namespace brix
