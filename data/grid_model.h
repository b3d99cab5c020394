#pragma once
// The model a grid shows a table through. It reads only the pages of rows on screen, keeps a few
// of them, and forgets them when the table's records or order change.
#include "storage_error.h"
#include "table.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>

#include <functional>
#include <limits>

namespace brix {

struct GridColumn {
    QString field;
    QString title; // empty = the field name
    int width = 0; // characters; 0 = from the field's size
    // Words for the codes the column shows ("0" → "otevřený"): the tooltip of its cells.
    QHash<QString, QString> words = {};
};

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModel(Table& table, QObject* parent = nullptr);
    ~GridModel() override;

    Table& table() const { return table_; }
    // Empty: every field of the table but the secret ones (a secret field's column stays empty).
    void setColumns(const QList<GridColumn>& columns);
    const QList<GridColumn>& columns() const { return columns_; }
    int fieldIndexOfColumn(int column) const;
    int columnOfField(const QString& field) const; // -1 when not shown

    // Counting on demand (off by default: a grid knows its exact number of rows at once): the
    // number of rows is not counted for the first screen. A table whose first page is not full
    // has that many rows; else the grid shows the first page's rows, and the records are counted
    // once, when the view wants more (fetchMore: the scroll bar reaches its end) or the current
    // record lies beyond them. For tables too large to count at every open (the stock ledger).
    void setCountOnDemand(bool on);
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    qint64 rowidAt(int row) const; // 0 when outside
    int rowOfCurrent() const;      // the table's current record, -1 when none
    // Moves the table to the record of the row.
    bool moveTableTo(int row);

    // In-place editing: an editable grid's cell writes its field of the row's record (edit,
    // value, post); a refused post is cancelled and handed to `onEditError` (the record stays
    // as stored).
    void setEditable(bool on) { editable_ = on; }
    bool editable() const { return editable_; }
    std::function<void(const StorageError&)> onEditError;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    void reload(); // the table's records changed: forget everything read
    int pageSize() const { return kPage; }
    int pagesRead() const { return pagesRead_; }   // for tests: how much was read
    int countsRead() const { return countsRead_; } // for tests: how often the records were counted

private:
    static constexpr int kPage = 64;
    static constexpr int kKeep = 16;
    struct Page {
        qint64 first = 0;
        QVector<Table::Row> rows;
    };
    const Table::Row* rowAt(int row) const;

    Table& table_;
    QList<GridColumn> columns_;
    QVector<int> fieldIndex_;
    mutable qint64 count_ = -1;
    bool onDemand_ = false;
    mutable qint64 shown_ = -1; // counting on demand: the rows shown until counted, -1 unknown
    int countsRead_ = 0;
    mutable QList<Page> pages_; // most recently used first
    mutable int pagesRead_ = 0;
    int dataChangedHandler_ = 0, stateHandler_ = 0;
    bool editable_ = false;
};

} // namespace brix
