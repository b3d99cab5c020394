/*
 * Shows a Table as a row-selecting, read-only QTableView through a GridModel. It keeps the view's
 * current row and the table's cursor in step both ways, with syncing_ suppressing the echo.
 * Columns and their widths come from a layout text, in pixels or characters, and rows can be
 * marked by bookmark id with Space or Ctrl+click. The first columns can be locked in an overlay
 * view that shares the model and the selection. setTable must come first, because setColumns,
 * loadLayout and applyWidths do nothing without a model.
 */
#include "datagrid.h"

#include "codec.h"

#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>

namespace brix {

namespace {

// Paints marked rows in the highlight colour even when they are not selected.
class MarkDelegate : public QStyledItemDelegate {
public:
    explicit MarkDelegate(DataGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

protected:
    // The base style is set first. Marked rows then get a lighter highlight and bold text. A grid
    // without marks returns early.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!grid_->gridModel() || grid_->markedBookmarks().isEmpty()) return;
        if (grid_->isMarked(grid_->gridModel()->rowidAt(index.row()))) {
            option->backgroundBrush = option->palette.highlight().color().lighter(160);
            option->font.setBold(true);
        }
    }

private:
    DataGrid* grid_;
};

// Text fields use their size clamped to 4..40 characters: size 60 gives 40, size 2 gives 4.
// Unlisted kinds get 10.
int charsOfField(const FieldDef& f) {
    switch (f.kind) {
    case FieldKind::Text:
        return qBound(4, f.size, 40);
    case FieldKind::Date:
        return 10;
    case FieldKind::Logical:
        return 5;
    case FieldKind::Memo:
        return 20;
    default:
        return 10;
    }
}

// The widest text of a date or time field as the grid shows it; empty for other kinds.
QString sampleOfField(const FieldDef& f) {
    switch (f.kind) {
    case FieldKind::Date:
        return QStringLiteral("00.00.0000");
    case FieldKind::Time:
        return QStringLiteral("00:00:00");
    case FieldKind::Timestamp:
        return QStringLiteral("00.00.0000 00:00:00");
    default:
        return QString();
    }
}

} // namespace

// Only one whole row can be selected and nothing is edited in place. A header click picks the
// search column, and a resized section moves the locked overlay with it.
DataGrid::DataGrid(QWidget* parent) : QTableView(parent) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(new MarkDelegate(this));
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int logical) {
        setSearchColumn(logical);
        emit searchColumnChosen(logical);
    });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this] { updateLockedGeometry(); });
}

// The scroll handler is removed so that the table no longer calls into a destroyed grid.
DataGrid::~DataGrid() {
    if (table_ && scrollHandler_) table_->afterScroll.remove(scrollHandler_);
}

// The old handler and model go before the switch. Marks are cleared because their ids belong to
// the old table. A null table leaves an empty grid.
void DataGrid::setTable(Table* table) {
    if (table_ && scrollHandler_) table_->afterScroll.remove(scrollHandler_);
    scrollHandler_ = 0;
    delete model_;
    model_ = nullptr;
    table_ = table;
    marked_.clear();
    if (!table_) {
        setModel(nullptr);
        return;
    }
    model_ = new GridModel(*table_, this);
    setModel(model_);
    // After a reload, widths are applied again and the current row follows the table's cursor.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        applyWidths();
        syncToTable();
    });
    // The handler is skipped while syncing_ is set, because moveTableTo scrolls the table itself.
    scrollHandler_ = table_->afterScroll.add([this](Table&) {
        if (!syncing_) syncToTable();
    });
    applyWidths();
    updateLockedView();
}

void DataGrid::setColumns(const QList<GridColumn>& columns) {
    if (!model_) return;
    model_->setColumns(columns);
    // A search column beyond the new column count is dropped.
    if (searchColumn_ >= model_->columnCount()) searchColumn_ = -1;
    applyWidths();
    updateLockedView();
}

QList<GridColumn> DataGrid::parseLayout(const QString& text) {
    QList<GridColumn> out;
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty()) continue;
        int semi = line.indexOf(QLatin1Char(';'));
        QString field = (semi < 0 ? line : line.left(semi)).trimmed();
        if (field.isEmpty()) continue;
        bool ok = false;
        // Layout numbers are pixels: "NAZEV;30" gives -31, which applyWidths turns back into 30
        // px. "NAZEV;0" or a negative number hides the column. "NAZEV" or "NAZEV;abc" gives 0, the
        // width by field kind.
        int width = semi < 0 ? -1 : line.mid(semi + 1).trimmed().toInt(&ok);
        // Pixel widths are kept as negative numbers below -1 so that applyWidths can tell them
        // from character widths; 0 pixels hides the column.
        GridColumn c{field, QString(), ok ? (width <= 0 ? -1 : -(width + 1)) : 0};
        out.push_back(c);
    }
    return out;
}

// Fails when the file is missing or unreadable, or when none of its fields exist in the table. The
// current columns are then left as they are.
bool DataGrid::loadLayout(const QString& path) {
    if (!model_ || !QFile::exists(path)) return false;
    QString text;
    if (!readTextFile(path, &text)) return false;
    QList<GridColumn> cols;
    for (const GridColumn& c : parseLayout(text))
        if (table_->hasField(c.field)) cols.push_back(c);
    if (cols.isEmpty()) return false;
    setColumns(cols);
    return true;
}

// A width of -1 hides the column. Below -1 it is pixels. A positive width is characters, and 0 is
// derived from the field kind, or 10 characters for a column without a field. For example, a text
// field of size 20 with a 7 px average character gets 20*7+12 = 152 px. The title minimum applies
// only to character widths.
void DataGrid::applyWidths() {
    if (!model_) return;
    const int ch = fontMetrics().averageCharWidth();
    const QList<GridColumn>& cols = model_->columns();
    for (int i = 0; i < cols.size(); ++i) {
        int w = cols[i].width;
        if (w == -1) {
            setColumnHidden(i, true);
            continue;
        }
        setColumnHidden(i, false);
        int px;
        if (w < -1) {
            px = -w - 1;
        } else {
            int fi = model_->fieldIndexOfColumn(i);
            int chars = w > 0 ? w : (fi >= 0 ? charsOfField(table_->fieldDef(fi)) : 10);
            px = chars * ch + 12;
            // Dates and times are as wide as their digits (wider than an average letter).
            const QString sample =
                fi >= 0 && w == 0 ? sampleOfField(table_->fieldDef(fi)) : QString();
            if (!sample.isEmpty()) px = fontMetrics().horizontalAdvance(sample) + 12;
            // The caption is never cut: the column is at least as wide as its title.
            px = qMax(px, titleWidth(columnTitle(i)));
        }
        setColumnWidth(i, px);
    }
    updateLockedView();
}

// The header text's width plus the header margin on both sides and 8 px.
int DataGrid::titleWidth(const QString& title) const {
    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, horizontalHeader());
    return horizontalHeader()->fontMetrics().horizontalAdvance(title) + 2 * margin + 8;
}

QString DataGrid::columnTitle(int column) const {
    if (!model_ || column < 0 || column >= model_->columnCount()) return QString();
    return model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

// Any out-of-range column, or a grid without a model, means no search column (-1).
void DataGrid::setSearchColumn(int column) {
    if (!model_ || column < 0 || column >= model_->columnCount()) column = -1;
    searchColumn_ = column;
}

QString DataGrid::searchField() const {
    if (!model_ || searchColumn_ < 0) return QString();
    return model_->columns().value(searchColumn_).field;
}

// A rowid of 0 means no record and is ignored. When removing the id fails, it was not marked, so
// it is added. Both views repaint because both paint marks.
void DataGrid::toggleMark(int row) {
    if (!model_) return;
    qint64 id = model_->rowidAt(row);
    if (!id) return;
    if (!marked_.remove(id)) marked_.insert(id);
    viewport()->update();
    if (lockedView_) lockedView_->viewport()->update();
    emit marksChanged();
}

// No signal is emitted when nothing was marked.
void DataGrid::clearMarks() {
    if (marked_.isEmpty()) return;
    marked_.clear();
    viewport()->update();
    emit marksChanged();
}

// A sorted copy of the marked ids, built on each call.
QList<qint64> DataGrid::markedBookmarks() const {
    QList<qint64> out(marked_.begin(), marked_.end());
    std::sort(out.begin(), out.end());
    return out;
}

// The grid follows the table only while the table is browsing. The current column is kept, moving
// right past hidden columns. The base scrollTo also scrolls horizontally, unlike this class's
// locked-column variant.
void DataGrid::syncToTable() {
    if (!model_ || !table_ || !table_->active() || syncing_) return;
    if (table_->state() != TableState::Browse) return;
    syncing_ = true;
    int row = model_->rowOfCurrent();
    if (row >= 0) {
        int col = currentIndex().isValid() ? currentIndex().column() : 0;
        while (col < model_->columnCount() - 1 && isColumnHidden(col))
            ++col;
        QModelIndex idx = model_->index(row, col);
        selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect |
                                                   QItemSelectionModel::Rows);
        QTableView::scrollTo(idx);
    }
    syncing_ = false;
}

void DataGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    // Only a change of row moves the table. A move within the same row, or any move while the
    // table is not browsing, leaves the table where it is.
    if (syncing_ || !model_ || !current.isValid() || current.row() == previous.row()) return;
    if (!table_ || table_->state() != TableState::Browse) return;
    syncing_ = true;
    try {
        model_->moveTableTo(current.row());
    } catch (const std::exception&) {
        // The row went away under us (another copy deleted it): the next reload shows it.
    }
    syncing_ = false;
}

// Enter, Return and Escape, with no modifier or only the keypad modifier, become signals instead
// of default handling.
void DataGrid::keyPressEvent(QKeyEvent* event) {
    const bool plain =
        event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier;
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        emit recordActivated();
        return;
    }
    if (plain && event->key() == Qt::Key_Escape) {
        emit escapePressed();
        return;
    }
    if (marking_ && plain && event->key() == Qt::Key_Space && currentIndex().isValid()) {
        toggleMark(currentIndex().row());
        return;
    }
    // Ctrl+End goes to the last record, also of a grid that has not counted its rows yet.
    if (event->key() == Qt::Key_End && (event->modifiers() & Qt::ControlModifier) && model_ &&
        model_->canFetchMore(QModelIndex()))
        model_->fetchMore(QModelIndex());
    QTableView::keyPressEvent(event);
}

void DataGrid::mousePressEvent(QMouseEvent* event) {
    // The base handler runs first, so a Ctrl+click also makes the clicked row current.
    QTableView::mousePressEvent(event);
    if (marking_ && (event->modifiers() & Qt::ControlModifier)) {
        QModelIndex idx = indexAt(event->position().toPoint());
        if (idx.isValid()) toggleMark(idx.row());
    }
}

void DataGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    // A double click on a cell activates the record. A click on empty space goes to the base view.
    QModelIndex idx = indexAt(event->position().toPoint());
    if (idx.isValid())
        emit recordActivated();
    else
        QTableView::mouseDoubleClickEvent(event);
}

// --- locked columns: a second view over the same model and selection lies over the first
// columns and scrolls only up and down.

void DataGrid::setLockedColumns(int n) {
    // Negative counts become 0, and 0 hides the overlay.
    locked_ = qMax(0, n);
    updateLockedView();
}

void DataGrid::updateLockedView() {
    if (locked_ == 0 || !model_) {
        if (lockedView_) lockedView_->hide();
        return;
    }
    // The overlay is created once. It never takes focus, so keys always reach the main grid. Its
    // vertical scroll bar is tied both ways to the main one, and its header picks the search
    // column like the main header.
    if (!lockedView_) {
        lockedView_ = new QTableView(this);
        lockedView_->setFocusPolicy(Qt::NoFocus);
        lockedView_->verticalHeader()->hide();
        lockedView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        lockedView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        lockedView_->setSelectionBehavior(QAbstractItemView::SelectRows);
        lockedView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        lockedView_->setItemDelegate(new MarkDelegate(this));
        lockedView_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        lockedView_->setVerticalScrollMode(verticalScrollMode());
        // The main viewport is placed under the overlay so that the overlay stays on top.
        viewport()->stackUnder(lockedView_);
        connect(lockedView_->verticalScrollBar(), &QAbstractSlider::valueChanged,
                verticalScrollBar(), &QAbstractSlider::setValue);
        connect(verticalScrollBar(), &QAbstractSlider::valueChanged,
                lockedView_->verticalScrollBar(), &QAbstractSlider::setValue);
        connect(lockedView_->horizontalHeader(), &QHeaderView::sectionClicked, this,
                [this](int logical) {
                    setSearchColumn(logical);
                    emit searchColumnChosen(logical);
                });
    }
    if (lockedView_->model() != model_) {
        lockedView_->setModel(model_);
        // The shared selection model makes a row chosen in either view appear selected in both.
        lockedView_->setSelectionModel(selectionModel());
    }
    lockedView_->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    for (int c = 0; c < model_->columnCount(); ++c) {
        // Columns past the locked count, or hidden in the main grid, are hidden in the overlay.
        lockedView_->setColumnHidden(c, c >= locked_ || isColumnHidden(c));
        lockedView_->setColumnWidth(c, columnWidth(c));
    }
    lockedView_->show();
    updateLockedGeometry();
}

void DataGrid::updateLockedGeometry() {
    // Explicitly hidden only: before the window shows, the overlay is not visible yet and still
    // needs its geometry, or it keeps the default size of a new view.
    if (!lockedView_ || lockedView_->isHidden() || !model_) return;
    // The overlay is as wide as the shown locked columns, for example 80 + 120 = 200 px for two
    // columns. It sits inside the frame and is tall enough for the header and the viewport.
    int width = 0;
    for (int c = 0; c < qMin(locked_, model_->columnCount()); ++c) {
        if (!isColumnHidden(c)) width += columnWidth(c);
        lockedView_->setColumnWidth(c, columnWidth(c));
    }
    lockedView_->setGeometry(frameWidth(), frameWidth(), width,
                             viewport()->height() + horizontalHeader()->height());
}

void DataGrid::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    updateLockedGeometry();
}

QModelIndex DataGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    QModelIndex current = QTableView::moveCursor(action, modifiers);
    // Moving left to a column partly under the overlay scrolls by the overlap. A column at x = 150
    // under a 200 px overlay scrolls 50 px to the left.
    if (locked_ > 0 && lockedView_ && action == MoveLeft && current.column() >= locked_) {
        int lockedWidth = lockedView_->width();
        if (visualRect(current).topLeft().x() < lockedWidth) {
            int delta = visualRect(current).topLeft().x() - lockedWidth;
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() + delta);
        }
    }
    return current;
}

void DataGrid::scrollTo(const QModelIndex& index, ScrollHint hint) {
    // For a locked cell, the view scrolls to the same row in the first column right of the
    // overlay, so the horizontal position is kept. It falls back to the cell's own column when no
    // column lies there.
    if (locked_ > 0 && index.column() < locked_) {
        // Locked columns are always visible: only scroll up and down.
        int column = horizontalHeader()->logicalIndexAt(lockedView_ ? lockedView_->width() : 0);
        QTableView::scrollTo(model_->index(index.row(), column < 0 ? index.column() : column),
                             hint);
        return;
    }
    QTableView::scrollTo(index, hint);
}

} // namespace brix
