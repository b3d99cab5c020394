/*
 * GridModel shows a Table through a Qt item model, one column per GridColumn, and maps each column
 * to a field index, with -1 for a secret or unknown field. Rows are read through fetchRows in
 * pages of kPage (64) rows. At most kKeep (16) pages are kept, most recently used first. Any data
 * change or post of the table resets the model and forgets the pages and the count. The row count
 * comes either from recordCount at once or, when counting on demand, from the first page until
 * fetchMore counts the records.
 */
#include "grid_model.h"

#include "decimal.h"

namespace brix {

GridModel::GridModel(Table& table, QObject* parent) : QAbstractTableModel(parent), table_(table) {
    setColumns({});
    // The lambdas capture this, so the destructor must remove both handlers before the table
    // outlives the model.
    dataChangedHandler_ = table_.onDataChanged.add([this](Table&) { reload(); });
    stateHandler_ = table_.afterPost.add([this](Table&) { reload(); });
}

GridModel::~GridModel() {
    table_.onDataChanged.remove(dataChangedHandler_);
    table_.afterPost.remove(stateHandler_);
}

void GridModel::setColumns(const QList<GridColumn>& columns) {
    beginResetModel();
    columns_ = columns;
    // An empty layout yields one column per non-secret field, titled by the field name.
    if (columns_.isEmpty())
        for (const FieldDef& f : table_.def().fields)
            if (!f.secret) columns_.push_back({f.name, QString(), 0});
    fieldIndex_.clear();
    // A secret field shows nothing, whatever column a layout gives it.
    for (const GridColumn& c : columns_) {
        const int fi = table_.fieldIndex(c.field);
        // A -1 here makes data, flags and setData treat the column as empty.
        fieldIndex_.push_back(fi >= 0 && table_.fieldDef(fi).secret ? -1 : fi);
    }
    pages_.clear();
    // -1 means not yet counted, so the next rowCount counts again.
    count_ = shown_ = -1;
    endResetModel();
}

int GridModel::fieldIndexOfColumn(int column) const {
    return column >= 0 && column < fieldIndex_.size() ? fieldIndex_[column] : -1;
}

int GridModel::columnOfField(const QString& field) const {
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].field.compare(field, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

int GridModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !table_.active()) return 0;
    // On demand, the first page decides: if it returns 40 rows, count_ becomes 40; if it returns a
    // full 64, shown_ is 64 and the view sees 64 rows until fetchMore counts.
    if (count_ < 0 && onDemand_) {
        if (shown_ < 0) {
            // The first page is what the first screen needs anyway; a page not full is all.
            rowAt(0);
            const qint64 n = pages_.isEmpty() ? 0 : pages_.front().rows.size();
            if (n < kPage)
                count_ = n;
            else
                shown_ = n;
        }
        if (count_ < 0) return int(shown_);
    }
    if (count_ < 0) {
        count_ = table_.recordCount();
        ++const_cast<GridModel*>(this)->countsRead_;
    }
    // recordCount is 64-bit, while the view takes an int, so the count is clamped.
    return int(qMin<qint64>(count_, std::numeric_limits<int>::max()));
}

void GridModel::setCountOnDemand(bool on) {
    if (on == onDemand_) return;
    beginResetModel();
    onDemand_ = on;
    count_ = shown_ = -1;
    endResetModel();
}

bool GridModel::canFetchMore(const QModelIndex& parent) const {
    // Only an on-demand grid still showing its first page, with the records not counted, can fetch
    // more.
    return !parent.isValid() && onDemand_ && count_ < 0 && shown_ >= 0 && table_.active();
}

void GridModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent)) return;
    const qint64 n = table_.recordCount();
    ++countsRead_;
    // For example, with shown_ 64 and 1000 records, rows 64 to 999 are inserted so the view keeps
    // its first 64 rows.
    if (n > shown_) {
        beginInsertRows(QModelIndex(), int(shown_),
                        int(qMin<qint64>(n, std::numeric_limits<int>::max()) - 1));
        count_ = n;
        endInsertRows();
    } else if (n < shown_) {
        // Fewer records than shown (some were deleted meanwhile) drop the surplus rows.
        beginRemoveRows(QModelIndex(), int(n), int(shown_ - 1));
        count_ = n;
        endRemoveRows();
    } else {
        count_ = n;
    }
    // Clearing shown_ ends the on-demand phase: from now on count_ answers rowCount and
    // canFetchMore is false.
    shown_ = -1;
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(columns_.size());
}

const Table::Row* GridModel::rowAt(int row) const {
    if (row < 0 || !table_.active()) return nullptr;
    // The page start is the row rounded down to a multiple of 64: row 130 gives first 128 and
    // offset 2.
    const qint64 first = (row / kPage) * qint64(kPage);
    for (int i = 0; i < pages_.size(); ++i) {
        if (pages_[i].first == first) {
            // Moving the page found to the front keeps the list in most-recently-used order, so
            // eviction drops the least used page.
            if (i) pages_.move(i, 0);
            const Page& p = pages_.front();
            // A short page (the table's end) has no row past its last one, which gives null.
            return row - first < p.rows.size() ? &p.rows[int(row - first)] : nullptr;
        }
    }
    Page p{first, table_.fetchRows(first, kPage)};
    ++pagesRead_;
    pages_.prepend(std::move(p));
    // At most 16 pages, 1024 rows, stay in memory.
    while (pages_.size() > kKeep)
        pages_.removeLast();
    const Page& front = pages_.front();
    return row - first < front.rows.size() ? &front.rows[int(row - first)] : nullptr;
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return QVariant();
    int fi = fieldIndexOfColumn(index.column());
    if (fi < 0) return QVariant();
    if (role == Qt::TextAlignmentRole) {
        FieldKind k = table_.fieldDef(fi).kind;
        return isNumericKind(k) ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter))
                                : QVariant(int(Qt::AlignLeft | Qt::AlignVCenter));
    }
    // The tooltip role only answers for a column that has words for its codes.
    const bool slovy = role == Qt::ToolTipRole && !columns_[index.column()].words.isEmpty();
    if (role != Qt::DisplayRole && role != Qt::EditRole && !slovy) return QVariant();
    const Table::Row* r = rowAt(index.row());
    if (!r || fi >= r->values.size()) return QVariant();
    // Editing gets the stored value, not its display text.
    if (role == Qt::EditRole) return r->values[fi];
    if (slovy) {
        const QString kod = r->values[fi].toString().trimmed();
        // A code without a word is shown as the code itself.
        return columns_[index.column()].words.value(kod, kod);
    }
    const FieldDef& f = table_.fieldDef(fi);
    const QVariant& v = r->values[fi];
    // A document's date kept as a timestamp at midnight (the entry forms date documents by the
    // day) is shown as the date it is; a real time of day is shown.
    if (f.kind == FieldKind::Timestamp && !v.isNull() && v.toDateTime().time() == QTime(0, 0))
        return displayText(v.toDateTime().date(), FieldKind::Date);
    // Amounts the catalogue shows at fixed places keep them ("297,50", not "297,5").
    if ((f.kind == FieldKind::Float || f.kind == FieldKind::Money) && f.decimals >= 0 &&
        !v.isNull())
        return Decimal::fromDouble(v.toDouble()).toString(f.decimals);
    return displayText(v, f.kind);
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return QVariant();
    // The vertical header numbers the rows from 1.
    if (orientation == Qt::Vertical) return section + 1;
    if (section < 0 || section >= columns_.size()) return QVariant();
    return columns_[section].title.isEmpty() ? columns_[section].field : columns_[section].title;
}

qint64 GridModel::rowidAt(int row) const {
    const Table::Row* r = rowAt(row);
    return r ? r->rowid : 0;
}

int GridModel::rowOfCurrent() const {
    // The pages read hold the rows in the table's order: a browsed record found there has its
    // row without a count of the records before it (the grid asks on every move and reset).
    // With nothing read yet, the record is most often the first one (a table just opened,
    // ordered or filtered), which one row read tells.
    const qint64 id = table_.bookmark();
    // The pages are searched only while browsing a record that has a bookmark.
    if (id && table_.active() && table_.state() == TableState::Browse) {
        if (pages_.isEmpty()) {
            const QVector<Table::Row> first = table_.fetchRows(0, 1);
            if (!first.isEmpty() && first.front().rowid == id) return 0;
        }
        for (const Page& p : pages_)
            for (int i = 0; i < p.rows.size(); ++i)
                if (p.rows[i].rowid == id) return int(p.first + i);
    }
    // When the pages do not hold the record, the table's own row number is used.
    qint64 n = table_.currentRowNumber();
    // Counting on demand: a record beyond the rows shown makes the grid count them now.
    if (n >= 0 && count_ < 0 && shown_ >= 0 && n >= shown_)
        const_cast<GridModel*>(this)->fetchMore(QModelIndex());
    return n < 0 ? -1 : int(n);
}

bool GridModel::moveTableTo(int row) {
    qint64 id = rowidAt(row);
    // A row outside the table gives rowid 0 and false without moving.
    return id && table_.gotoRowid(id);
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (editable_ && index.isValid() && fieldIndexOfColumn(index.column()) >= 0)
        f |= Qt::ItemIsEditable;
    return f;
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!editable_ || role != Qt::EditRole || !index.isValid()) return false;
    const int fi = fieldIndexOfColumn(index.column());
    // This moves the table's current record to the edited row before editing it.
    if (fi < 0 || !moveTableTo(index.row())) return false;
    try {
        table_.edit();
        table_.setFieldValue(fi, value);
        table_.post();
    } catch (const StorageError& e) {
        // The cancel runs only when an edit is still pending; edit itself may have thrown in
        // Browse state.
        if (table_.state() != TableState::Browse) table_.cancel();
        if (onEditError) onEditError(e);
        // Reloading after a refusal makes the cell show the stored value again instead of the
        // rejected entry.
        reload();
        return false;
    }
    reload();
    return true;
}

void GridModel::reload() {
    beginResetModel();
    pages_.clear();
    count_ = shown_ = -1;
    endResetModel();
}

} // namespace brix
