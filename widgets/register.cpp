/*
 * A modal register over one table, with two stacked pages: a browse page (a search line, a grid
 * and a status bar) and an entry page, where bound boxes scroll above an optional navigator and
 * the Ok and Zruš buttons. Menus built from RegisterConfig start new, edit and delete, search,
 * sorting, ranges, printing and export. Printing, export, the filter dialog and storage errors go
 * first to the form's hooks_, then to RegisterHooks::global(), and only then to a plain message.
 * An edit runs through NovyClick or OpravaClick, then openEntry, which loads the binding and shows
 * the entry page; saveEntry stores the boxes, checks required fields and the configured check,
 * then posts through postEntry. showRegister calls openRegister, the modal loop and closeRegister
 * in that order, and closing_, open_ and searching_ keep the search line from acting while the
 * form opens, closes or is already searching.
 */
#include "register.h"

#include "decimal.h"
#include "entry_conflict.h"
#include "platform.h"
#include "references.h"
#include "screen_fit.h"
#include "storage_messages.h"
#include "table_rules.h"
#include "util/nastaveni.h"
#include "util/path_resolver.h"
#include "util/text_utils.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace brix {

// --- the navigator over a table --------------------------------------------------------------

namespace {

class TableTarget : public NavigatorTarget {
public:
    // Both subscriptions are removed in the destructor, so the table never calls back into a
    // target that is gone; the target itself must not outlive the table it refers to.
    explicit TableTarget(Table& t) : t_(t) {
        ids_[0] = t_.onStateChange.add([this](Table&) { notifyChanged(); });
        ids_[1] = t_.afterScroll.add([this](Table&) { notifyChanged(); });
    }
    ~TableTarget() override {
        t_.onStateChange.remove(ids_[0]);
        t_.afterScroll.remove(ids_[1]);
    }
    // Any table state other than browse, edit and insert is reported as inactive.
    RecordState state() const override {
        switch (t_.state()) {
        case TableState::Browse:
            return RecordState::Browse;
        case TableState::Edit:
            return RecordState::Edit;
        case TableState::Insert:
            return RecordState::Insert;
        default:
            return RecordState::Inactive;
        }
    }
    bool isBof() const override { return t_.bof(); }
    bool isEof() const override { return t_.eof(); }
    // A closed table counts as empty.
    bool isEmpty() const override { return !t_.active() || const_cast<Table&>(t_).isEmpty(); }
    void first() override { t_.first(); }
    void prior() override { t_.prior(); }
    void next() override { t_.next(); }
    void last() override { t_.last(); }
    void insert() override { t_.insert(); }
    void edit() override { t_.edit(); }
    void post() override { t_.post(); }
    void cancel() override { t_.cancel(); }
    void remove() override { t_.remove(); }
    void refresh() override { t_.refresh(); }

private:
    Table& t_;
    int ids_[2] = {};
};

// Keypad Enter arrives with KeypadModifier, so both are allowed; Enter with Shift, Ctrl or Alt is
// not counted.
bool isEnter(const QKeyEvent* k) {
    return (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
           (k->modifiers() == Qt::NoModifier || k->modifiers() == Qt::KeypadModifier);
}

// The typed number is rewritten with a decimal point and up to 15 significant digits: "1 234,5"
// gives "1234.5". A text that is not a number gives an empty string and *ok false; ok must not be
// null.
QString numberLiteral(const QString& text, bool* ok) {
    const std::optional<double> v = EditBox::parseNumber(text);
    *ok = v.has_value();
    return *ok ? QString::number(*v, 'g', 15) : QString();
}

} // namespace

std::unique_ptr<NavigatorTarget> makeTableNavigatorTarget(Table& table) {
    return std::make_unique<TableTarget>(table);
}

RegisterHooks& RegisterHooks::global() {
    // One instance for the program, made on first use; each form's own hooks_ are asked before it.
    static RegisterHooks hooks;
    return hooks;
}

// --- the form --------------------------------------------------------------------------------

RegisterForm::RegisterForm(Table& table, RegisterConfig config, QWidget* parent)
    : QDialog(parent), table_(table), config_(std::move(config)), binding_(table) {
    setObjectName(QStringLiteral("RegisterForm"));
    setWindowTitle(config_.caption);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Set as the layout's menu bar, so it stays above both pages.
    MainMenu = new QMenuBar(this);
    outer->setMenuBar(MainMenu);
    // Which page is current is what entryShown() reports, and switching pages enables or disables
    // the browse menus.
    PageControl1 = new QStackedWidget(this);
    outer->addWidget(PageControl1);

    // Register page.
    TabSheetBrowse = new QWidget;
    auto* bl = new QVBoxLayout(TabSheetBrowse);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("Hledat ve sloupci"), TabSheetBrowse));
    LabelTrideni = new QLabel(TabSheetBrowse);
    LabelTrideni->setObjectName(QStringLiteral("LabelTrideni"));
    searchRow->addWidget(LabelTrideni);
    EditHledej = new QLineEdit(TabSheetBrowse);
    EditHledej->setObjectName(QStringLiteral("EditHledej"));
    searchRow->addWidget(EditHledej, 1);
    bl->addLayout(searchRow);
    DbGrid1 = new DataGrid(TabSheetBrowse);
    DbGrid1->setObjectName(QStringLiteral("DbGrid1"));
    bl->addWidget(DbGrid1, 1);
    StatusBar1 = new StatusBar(2, TabSheetBrowse);
    StatusBar1->setSizeGripEnabled(false);
    bl->addWidget(StatusBar1);
    PageControl1->addWidget(TabSheetBrowse);

    // Entry page.
    TabSheetVstup = new QWidget;
    auto* el = new QVBoxLayout(TabSheetVstup);
    // Boxes made by fieldBox, addMemo and addCheck are children of this area unless another parent
    // is given.
    entryArea_ = new QWidget(TabSheetVstup);
    auto* areaLayout = new QVBoxLayout(entryArea_);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    entryForm_ = new QFormLayout;
    // Each box as wide as its longest value, not the width of the window.
    entryForm_->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    areaLayout->addLayout(entryForm_);
    // The boxes scroll on a screen too small for them; the buttons stay below, in sight.
    auto* entryScroll = new ContentScrollArea(TabSheetVstup);
    entryScroll->setWidget(entryArea_);
    el->addWidget(entryScroll, 1);
    auto* buttons = new QHBoxLayout;
    if (config_.entryNavigator) {
        Navigator1 = new Navigator(TabSheetVstup);
        // Only moving by one record and inserting are offered on the entry page.
        Navigator1->setVisibleActions({Navigator::Prior, Navigator::Next, Navigator::Insert});
        navTarget_ = makeTableNavigatorTarget(table_);
        Navigator1->setTarget(navTarget_.get());
        Navigator1->setMovesWhileEditing(true);
        // Moving or inserting from the entry page saves what was typed first, as "&Ok" does
        // (a refusal keeps the record and the page); the record reached is edited there.
        Navigator1->setBeforeAction([this](Navigator::Action) {
            if (table_.state() == TableState::Browse) return true;
            return saveEntry();
        });
        // After a move, the record reached is put into edit so the page keeps editing; after
        // Insert the table is already inserting. An Abort leaves the record in browse, and
        // loadEntry runs in every case so the boxes and the state panel match the table.
        connect(Navigator1, &Navigator::actionDone, this, [this](Navigator::Action a) {
            if (a != Navigator::Insert && table_.state() == TableState::Browse &&
                table_.hasRecord()) {
                try {
                    table_.edit();
                } catch (const StorageError& e) {
                    reportStorageError(e);
                } catch (const Abort&) {
                }
            }
            loadEntry();
        });
        buttons->addWidget(Navigator1);
    }
    buttons->addStretch(1);
    ButtonOk = new QPushButton(QStringLiteral("&Ok"), TabSheetVstup);
    ButtonZrus = new QPushButton(QStringLiteral("&Zruš"), TabSheetVstup);
    // Neither button is default or auto-default, so Enter never clicks one; keyPressEvent and
    // eventFilter handle Enter instead.
    for (QPushButton* b : {ButtonOk, ButtonZrus}) {
        b->setAutoDefault(false);
        b->setDefault(false);
        buttons->addWidget(b);
    }
    el->addLayout(buttons);
    StatusBar2 = new StatusBar(2, TabSheetVstup);
    StatusBar2->setSizeGripEnabled(false);
    StatusBar2->showHintsIn(0);
    el->addWidget(StatusBar2);
    PageControl1->addWidget(TabSheetVstup);

    connect(ButtonOk, &QPushButton::clicked, this, [this] { ButtonOkClick(); });
    connect(ButtonZrus, &QPushButton::clicked, this, [this] { ButtonZrusClick(); });
    connect(EditHledej, &QLineEdit::returnPressed, this, [this] { EditHledejExit(); });
    // The filter gives the search line its Escape and its search on leaving; see eventFilter.
    EditHledej->installEventFilter(this);
    DbGrid1->setTable(&table_);
    DbGrid1->setLockedColumns(config_.lockedColumns);
    DbGrid1->setMarkingEnabled(config_.markRows);
    if (!config_.columns.isEmpty()) DbGrid1->setColumns(config_.columns);
    connect(DbGrid1, &DataGrid::searchColumnChosen, this, [this](int column) {
        // Another column: the text typed for the old one would only mislead.
        EditHledej->clear();
        // The grid's column index is used against the same model's column list to get the field.
        setSearchField(DbGrid1->gridModel()->columns()[column].field);
    });
    connect(DbGrid1, &DataGrid::recordActivated, this, [this] { gridActivated(); });
    connect(DbGrid1, &DataGrid::escapePressed, this, [this] { gridEscape(); });

    // The menus are built before the minimum width is taken from the menu bar's size hint.
    buildMenus();
    // The whole menu stays visible: no menu hides behind an overflow button.
    setMinimumWidth(MainMenu->sizeHint().width());
    resize(640, 480);
    keepOnScreen(*this);
}

// Members are destroyed before QWidget deletes the navigator as a child, so the target is taken
// from it first; otherwise, for that moment, it would point to the destroyed TableTarget.
RegisterForm::~RegisterForm() {
    if (Navigator1) Navigator1->setTarget(nullptr);
}

// --- menus -----------------------------------------------------------------------------------

void RegisterForm::buildMenus() {
    // With F5 configured, the action is also added to the form with a window-wide shortcut, so F5
    // works wherever the focus is in the form.
    MenuNovy = MainMenu->addAction(QStringLiteral("&Nový"));
    if (config_.newHasF5) {
        MenuNovy->setShortcut(QKeySequence(Qt::Key_F5));
        MenuNovy->setShortcutContext(Qt::WindowShortcut);
        addAction(MenuNovy);
    }
    connect(MenuNovy, &QAction::triggered, this, [this] { NovyClick(); });
    MenuOprava = MainMenu->addAction(QStringLiteral("&Oprava"));
    connect(MenuOprava, &QAction::triggered, this, [this] { OpravaClick(); });
    MenuSmazat = MainMenu->addAction(QStringLiteral("&Smazat"));
    connect(MenuSmazat, &QAction::triggered, this, [this] { SmazatClick(); });
    // browseMenus_ collects every top-level item that the entry page disables and the browse page
    // enables again.
    browseMenus_ << MenuNovy << MenuOprava << MenuSmazat;

    // A single search item always uses item 0 of searchItems; otherwise a submenu gets one action
    // per item, and with no items there is no search menu.
    if (config_.searchMenuIsItem && !config_.searchItems.isEmpty()) {
        MenuHledejItem = MainMenu->addAction(config_.searchMenuCaption);
        connect(MenuHledejItem, &QAction::triggered, this, [this] { hledejItem(0); });
        browseMenus_ << MenuHledejItem;
    } else if (!config_.searchItems.isEmpty()) {
        MenuHledej = MainMenu->addMenu(config_.searchMenuCaption);
        for (int i = 0; i < config_.searchItems.size(); ++i) {
            QAction* a = MenuHledej->addAction(config_.searchItems[i].caption);
            connect(a, &QAction::triggered, this, [this, i] { hledejItem(i); });
            searchActions << a;
        }
        browseMenus_ << MenuHledej->menuAction();
    }
    if (!config_.sortItems.isEmpty()) {
        MenuTrideni = MainMenu->addMenu(config_.sortMenuCaption);
        for (int i = 0; i < config_.sortItems.size(); ++i) {
            QAction* a = MenuTrideni->addAction(config_.sortItems[i].caption);
            connect(a, &QAction::triggered, this, [this, i] { tridItem(i); });
            sortActions << a;
        }
        browseMenus_ << MenuTrideni->menuAction();
    }
    if (config_.noFilterItem || config_.filterItem || !config_.rangeItems.isEmpty()) {
        MenuRozsah = MainMenu->addMenu(QStringLiteral("&Rozsah"));
        if (config_.noFilterItem) {
            MenuBezFiltru = MenuRozsah->addAction(QStringLiteral("&Bez filtru"));
            connect(MenuBezFiltru, &QAction::triggered, this, [this] { bezFiltruClick(); });
        }
        if (config_.filterItem) {
            MenuFiltr = MenuRozsah->addAction(QStringLiteral("&Filtr"));
            connect(MenuFiltr, &QAction::triggered, this, [this] { filtrClick(); });
        }
        for (int i = 0; i < config_.rangeItems.size(); ++i) {
            QAction* a = MenuRozsah->addAction(config_.rangeItems[i].caption);
            connect(a, &QAction::triggered, this, [this, i] { rozsahItem(i); });
            rangeActions << a;
        }
        browseMenus_ << MenuRozsah->menuAction();
    }
    if (!config_.printItems.isEmpty() || !config_.printManagerPrefix.isEmpty()) {
        MenuTisk = MainMenu->addMenu(QStringLiteral("&Tisk"));
        for (int i = 0; i < config_.printItems.size(); ++i) {
            QAction* a = MenuTisk->addAction(config_.printItems[i].caption);
            connect(a, &QAction::triggered, this, [this, i] { tiskItem(i); });
            printActions << a;
        }
        if (!config_.printManagerPrefix.isEmpty()) {
            MenuTiskovySpravce = MenuTisk->addAction(QStringLiteral("&Tiskový správce"));
            connect(MenuTiskovySpravce, &QAction::triggered, this,
                    [this] { tiskovySpravceClick(); });
        }
        browseMenus_ << MenuTisk->menuAction();
    }
    // Funkce is always created and kept in browseMenus_, but shown only with an export item;
    // addBrowseMenu can show it later for items the caller adds.
    MenuFunkce = MainMenu->addMenu(QStringLiteral("&Funkce"));
    if (config_.exportItem) {
        MenuExport = MenuFunkce->addAction(QStringLiteral("&Export"));
        connect(MenuExport, &QAction::triggered, this, [this] { exportClick(); });
    }
    MenuFunkce->menuAction()->setVisible(config_.exportItem);
    browseMenus_ << MenuFunkce->menuAction();
}

void RegisterForm::addBrowseMenu(QMenu* menu) {
    menu->menuAction()->setVisible(true);
    // A menu added twice is kept once.
    if (!browseMenus_.contains(menu->menuAction())) browseMenus_ << menu->menuAction();
}

void RegisterForm::addBrowseAction(QAction* action) {
    if (!browseMenus_.contains(action)) browseMenus_ << action;
}

void RegisterForm::setBrowseMenusEnabled(bool on) {
    // Only QAction entries are switched; anything else in the list is skipped.
    for (QObject* o : browseMenus_)
        if (auto* a = qobject_cast<QAction*>(o)) a->setEnabled(on);
}

bool RegisterForm::browseMenusEnabled() const {
    // True only when every action is enabled; an empty list counts as enabled.
    for (QObject* o : browseMenus_)
        if (auto* a = qobject_cast<QAction*>(o); a && !a->isEnabled()) return false;
    return true;
}

// --- entry boxes -----------------------------------------------------------------------------

EditBox* RegisterForm::fieldBox(const QString& field, const QString& hint, QWidget* parent) {
    Field f = table_.field(field); // throws when the table has no such field
    // The box's kind and limits come from the field definition; without a parent it goes into the
    // entry area.
    EditBox* box = FieldBinding::makeEditBox(f.def(), parent ? parent : entryArea_);
    box->setHint(hint);
    bindWidget(field, box);
    return box;
}

void RegisterForm::bindWidget(const QString& field, QWidget* widget) {
    binding_.add(field, widget);
    // Keys reach the focused child, so the filter goes on the EditBox's line, and for an editable
    // combo on its own line as well as on the combo.
    if (auto* box = qobject_cast<EditBox*>(widget))
        watchEntryWidget(box->lineEdit());
    else
        watchEntryWidget(widget);
    if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->lineEdit())
        watchEntryWidget(combo->lineEdit());
}

EditBox* RegisterForm::addField(const QString& field, const QString& label, const QString& hint) {
    // The row is added before noteEntryWidget, because the required mark looks up the row's label
    // in entryForm_.
    EditBox* box = fieldBox(field, hint);
    entryForm_->addRow(label, box);
    noteEntryWidget(field, label, box);
    return box;
}

QPlainTextEdit* RegisterForm::addMemo(const QString& field, const QString& label,
                                      const QString& hint) {
    Field f = table_.field(field);
    auto* memo = new QPlainTextEdit(entryArea_);
    memo->setObjectName(QStringLiteral("Memo") + f.name());
    memo->setStatusTip(hint);
    // Tab leaves the memo instead of inserting a tab, while Enter still makes a new line, as
    // eventFilter leaves Enter alone in a QPlainTextEdit.
    memo->setTabChangesFocus(true);
    entryForm_->addRow(label, memo);
    bindWidget(field, memo);
    noteEntryWidget(f.name(), label, memo);
    return memo;
}

QCheckBox* RegisterForm::addCheck(const QString& field, const QString& label, const QString& hint) {
    Field f = table_.field(field);
    auto* check = new QCheckBox(label, entryArea_);
    check->setObjectName(QStringLiteral("Check") + f.name());
    check->setStatusTip(hint);
    // The check box carries its own caption, so the row has no label, and the box itself is marked
    // when the field is required.
    entryForm_->addRow(QString(), check);
    bindWidget(field, check);
    noteEntryWidget(f.name(), label, check);
    return check;
}

void RegisterForm::watchEntryWidget(QWidget* w) {
    w->installEventFilter(this);
}

void RegisterForm::noteEntryWidget(const QString& field, const QString& label, QWidget* widget) {
    const int fi = table_.fieldIndex(field);
    // A field the table does not have, or a missing widget, is not recorded, so it is neither
    // focused after errors nor checked as required.
    if (fi < 0 || !widget) return;
    QString plain = label;
    // Mnemonic signs are dropped for messages: "&Název" is kept as "Název".
    plain.remove(QLatin1Char('&'));
    entryWidgets_.push_back({fi, plain, widget});
    const FieldDef& f = table_.fieldDef(fi);
    // Auto-increment fields are never marked.
    if (!f.required || f.kind == FieldKind::AutoInc) return;
    // Required fields are marked on screen: their labels are bold (in the register's form or
    // in a form layout of the list's own).
    QWidget* mark = entryForm_->labelForField(widget);
    // When the widget is not in the register's own form, the form layouts under its parent are
    // searched for its label; a check box without one marks itself.
    if (!mark && widget->parentWidget())
        for (QFormLayout* f : widget->parentWidget()->findChildren<QFormLayout*>())
            if ((mark = f->labelForField(widget))) break;
    if (!mark) mark = qobject_cast<QCheckBox*>(widget);
    if (mark) {
        QFont font = mark->font();
        font.setBold(true);
        mark->setFont(font);
        mark->setToolTip(QStringLiteral("Povinná položka"));
    }
}

QWidget* RegisterForm::entryWidget(const QString& field) const {
    // An unknown field gives a negative index, which no recorded widget holds, so the result is
    // nullptr; otherwise the first widget recorded for the field.
    const int fi = table_.fieldIndex(field);
    for (const EntryWidget& e : entryWidgets_)
        if (e.field == fi) return e.widget;
    return nullptr;
}

void RegisterForm::focusEntryWidget(QWidget* widget) {
    if (!widget) return;
    // An EditBox's line gets the focus with its text selected, so typing replaces the old value.
    if (auto* box = qobject_cast<EditBox*>(widget)) {
        box->lineEdit()->setFocus(Qt::OtherFocusReason);
        box->lineEdit()->selectAll();
        return;
    }
    widget->setFocus(Qt::OtherFocusReason);
}

bool RegisterForm::entryChanged() const {
    return binding_.modified();
}

void RegisterForm::loadEntry() {
    binding_.load();
    // With a navigator, its target reports the state; otherwise only insert and edit are told
    // apart, and anything else shows as browse.
    StatusBar2->showState(1, navTarget_
                                 ? navTarget_->state()
                                 : (table_.state() == TableState::Insert ? RecordState::Insert
                                    : table_.state() == TableState::Edit ? RecordState::Edit
                                                                         : RecordState::Browse));
}

bool RegisterForm::storeEntry() {
    try {
        // The binding writes the boxes into the fields. A field's change handler may fail there,
        // and both kinds of failure are reported here, so callers need only the result.
        return binding_.store();
    } catch (const StorageError& e) {
        reportStorageError(e);
        return false;
    } catch (const DivisionByZero&) {
        reportDivisionByZero(); // a field's change handler computed with a zero divisor
        return false;
    }
}

// --- pages -----------------------------------------------------------------------------------

bool RegisterForm::entryShown() const {
    return PageControl1->currentWidget() == TabSheetVstup;
}

void RegisterForm::showEntryPage() {
    PageControl1->setCurrentWidget(TabSheetVstup);
    // The browse menus are disabled while an entry is open, so no new, delete or search command
    // starts over an edited record.
    setBrowseMenusEnabled(false);
    ButtonOk->setEnabled(true);
    ButtonZrus->setEnabled(true);
    if (QWidget* first = firstEntryWidget()) first->setFocus();
}

QSize RegisterForm::preferredSize() const {
    // The grid: every column shown, the scroll bar and the frame.
    int grid = 2 * DbGrid1->frameWidth() + DbGrid1->verticalScrollBar()->sizeHint().width() + 2;
    if (GridModel* m = DbGrid1->gridModel())
        for (int c = 0; c < m->columnCount(); ++c)
            if (!DbGrid1->isColumnHidden(c)) grid += DbGrid1->columnWidth(c);
    const QMargins page = TabSheetBrowse->layout()->contentsMargins();
    int width = grid + page.left() + page.right();
    // The width is at least that of the menu bar and of the entry page; the height is at least 440
    // plus the menu bar.
    width = std::max({width, MainMenu->sizeHint().width(), TabSheetVstup->sizeHint().width()});
    const int height =
        std::max(TabSheetVstup->sizeHint().height(), 440) + MainMenu->sizeHint().height();
    return {width, height};
}

void RegisterForm::showBrowsePage() {
    PageControl1->setCurrentWidget(TabSheetBrowse);
    setBrowseMenusEnabled(true);
    ButtonOk->setEnabled(false);
    ButtonZrus->setEnabled(false);
    // While closing, the grid is neither resynced nor focused.
    if (!closing_) {
        DbGrid1->syncToTable();
        DbGrid1->setFocus();
    }
}

// --- opening and closing ---------------------------------------------------------------------

void RegisterForm::setChooserMode(bool on, const QString& searchText, const QString& searchField) {
    // Takes effect at the next openRegister, which uses the search text once.
    chooser_ = on;
    presetSearch_ = searchText;
    if (!searchField.isEmpty()) setSearchField(searchField);
}

void RegisterForm::openRegister() {
    closing_ = false;
    StatusBar1->setPanelText(config_.filterPanel, QString());
    // A text a chooser was opened with is not searched again by the register opened later.
    if (!chooser_) EditHledej->clear();
    // There are three openings. A chooser leaves the table as its opener set it; keepOpenersRange
    // only opens it; otherwise the configured order is set and any range and filter removed. An
    // open error is reported and the form opens anyway.
    if (!chooser_ && config_.keepOpenersRange) {
        try {
            if (!table_.active()) table_.open();
        } catch (const StorageError& e) {
            reportStorageError(e);
        }
    } else if (!chooser_) {
        try {
            if (config_.order.isEmpty())
                table_.setIndexName(QString());
            else
                table_.setIndexFieldNames(config_.order);
            if (!table_.active()) table_.open();
            table_.cancelRange();
            table_.setFiltered(false);
        } catch (const StorageError& e) {
            if (!config_.openErrorNotice.isEmpty())
                Platform::current().error(config_.openErrorNotice);
            reportStorageError(e);
        }
    }
    if (!config_.layoutFile.isEmpty()) {
        // The layout file is looked up under the database root; an empty result loads nothing.
        QString path = resolvedFilePath(table_.database().root(), config_.layoutFile);
        if (!path.isEmpty()) DbGrid1->loadLayout(path);
    }
    DbGrid1->gridModel()->reload();
    // A remembered search field is kept while the table has it. Otherwise the first search item is
    // chosen, unless searchFirstColumn asks for the first grid column; with neither, nothing is
    // chosen.
    if (searchField_.isEmpty() || !table_.hasField(searchField_)) {
        if (!config_.searchItems.isEmpty() && !config_.searchFirstColumn)
            setSearchField(searchFieldOfItem(0));
        else if (!DbGrid1->gridModel()->columns().isEmpty())
            setSearchField(DbGrid1->gridModel()->columns().front().field);
    } else {
        setSearchField(searchField_);
    }
    open_ = true;
    // Geometry is set only on the first opening, so a form opened again keeps where it was.
    if (!placed_) {
        // Where the user left it on this machine, else large enough to show its columns.
        placed_ = true;
        if (!restoreFormGeometry(*this)) placeForm(*this, preferredSize(), parentWidget());
    }
    showBrowsePage();
    showFilterState();
    // A chooser opened with a text searches for it at once and moves the grid to the record found.
    if (chooser_ && !presetSearch_.trimmed().isEmpty() && table_.active()) {
        EditHledej->setText(presetSearch_);
        if (searchFor(searchField_, presetSearch_)) DbGrid1->syncToTable();
    }
}

void RegisterForm::closeRegister() {
    if (!open_) return;
    closing_ = true;
    try {
        // An open edit is cancelled, never saved.
        if (table_.state() == TableState::Edit || table_.state() == TableState::Insert)
            table_.cancel();
        showBrowsePage();
        // A chooser leaves the table open and positioned, so its opener can read the chosen
        // record; any other register removes filter and range and closes it.
        if (!chooser_ && table_.active()) {
            table_.setFiltered(false);
            table_.cancelRange();
            table_.close();
        }
    } catch (const StorageError& e) {
        reportStorageError(e);
    }
    // open_ is cleared even after a storage error, so a second close does nothing.
    open_ = false;
}

int RegisterForm::showRegister() {
    openRegister();
    int r = Platform::current().execModal(*this);
    closeRegister();
    return r;
}

void RegisterForm::done(int result) {
    // closing_ is set before the dialog hides, so the search line losing the focus does not search
    // and the grid is not resynced.
    closing_ = true;
    rememberFormGeometry(*this);
    QDialog::done(result);
}

// --- commands --------------------------------------------------------------------------------

void RegisterForm::reportStorageError(const StorageError& e) {
    // The form's hook is asked first, then the global one; only without either is the table's
    // message shown as it is.
    if (hooks_.storageError)
        hooks_.storageError(this, e);
    else if (RegisterHooks::global().storageError)
        RegisterHooks::global().storageError(this, e);
    else
        Platform::current().error(e.message());
}

void RegisterForm::reportDivisionByZero() {
    Platform::current().error(QString::fromUtf16(kDeleniNulou));
}

void RegisterForm::NovyClick() {
    if (entryShown() || !table_.active()) return;
    try {
        table_.insert();
        // afterNew runs inside the same try, so its storage error or Abort keeps the entry page
        // from opening.
        if (config_.afterNew) config_.afterNew(*this);
    } catch (const StorageError& e) {
        reportStorageError(e);
        return;
    } catch (const Abort&) {
        return;
    } catch (const DivisionByZero&) {
        // The new record stays in insert with what its defaults gave it; the entry opens.
        reportDivisionByZero();
    }
    openEntry();
}

void RegisterForm::OpravaClick() {
    if (entryShown() || !table_.active()) return;
    // No current record: a beep and nothing else.
    if (!table_.hasRecord()) {
        Platform::current().beep();
        return;
    }
    try {
        table_.edit();
    } catch (const StorageError& e) {
        reportStorageError(e);
        return;
    } catch (const Abort&) {
        return;
    } catch (const DivisionByZero&) {
        reportDivisionByZero();
        // A failed computation while going into edit cancels the edit, so the table is back in
        // browse.
        if (table_.state() == TableState::Edit) table_.cancel();
        return;
    }
    openEntry();
}

void RegisterForm::openEntry() {
    loadEntry();
    showEntryPage();
}

bool RegisterForm::refusedAsUsed() {
    // True refuses the delete: when the record is in use, and also when looking up its uses fails
    // with a storage error.
    if (!config_.refuseUsedRecords) return false;
    try {
        const QString refusal = inUseMessage(usagesOf(table_));
        if (refusal.isEmpty()) return false;
        Platform::current().error(refusal);
    } catch (const StorageError& e) {
        reportStorageError(e);
    }
    return true;
}

void RegisterForm::SmazatClick() {
    // The order is the use check, then the question, then the delete; the grid follows the table
    // afterwards, whatever happened.
    if (entryShown() || !table_.active() || !table_.hasRecord()) return;
    if (refusedAsUsed()) return;
    if (!Platform::current().askYesNo(config_.deleteQuestion)) return;
    try {
        table_.remove();
    } catch (const StorageError& e) {
        reportStorageError(e);
    } catch (const Abort&) {
        // settled by the table's handler (a No to deleting the items, a message shown)
    } catch (const DivisionByZero&) {
        reportDivisionByZero(); // a delete handler's computation; its transaction rolled back
    }
    DbGrid1->syncToTable();
}

bool RegisterForm::saveEntry() {
    // Nothing to save outside edit and insert, which lets the navigator move freely from browse.
    if (table_.state() != TableState::Edit && table_.state() != TableState::Insert) return true;
    // Each step that refuses has said why and given the box in error the focus.
    if (!storeEntry()) return false;
    // The required check reads the fields, so it must follow storeEntry, which puts the typed
    // values there.
    if (!checkRequiredFields()) return false;
    try {
        if (config_.checkBeforeSave && !config_.checkBeforeSave(*this)) return false;
    } catch (const DivisionByZero&) {
        reportDivisionByZero(); // nothing written; the entry stays for correction
        return false;
    }
    return postEntry();
}

void RegisterForm::ButtonOkClick() {
    // A refusal keeps the entry page; only a saved record returns to browsing.
    if (!saveEntry()) return;
    showBrowsePage();
}

bool RegisterForm::checkRequiredFields() {
    QStringList missing;
    QWidget* first = nullptr;
    for (const EntryWidget& e : entryWidgets_) {
        const FieldDef& f = table_.fieldDef(e.field);
        // Auto-increment fields are skipped, and the check reads the stored field, not the widget.
        if (!f.required || f.kind == FieldKind::AutoInc || !table_.field(e.field).isNull())
            continue;
        // Several widgets with the same label are named once; the first missing widget in order
        // takes the focus.
        if (missing.contains(e.label)) continue;
        missing << e.label;
        if (!first) first = e.widget;
    }
    if (missing.isEmpty()) return true;
    Platform::current().error(requiredFieldsMessage(missing));
    focusEntryWidget(first);
    return false;
}

QString RegisterForm::requiredFieldsMessage(const QStringList& captions) const {
    // The table's own words for a missing required field, and a line naming the boxes.
    const StorageError e(StorageErrorKind::RequiredFieldMissing, QString(), table_.def().address());
    const std::optional<StorageMessage> m = storageErrorMessage(e, table_);
    const QString text = m ? m->text.trimmed() : QStringLiteral("Prosím zadejte povinné položky");
    return text + QLatin1Char('\n') +
           (captions.size() == 1 ? QStringLiteral("Chybí položka: ")
                                 : QStringLiteral("Chybí položky: ")) +
           captions.join(QStringLiteral(", "));
}

bool RegisterForm::postEntry() {
    QWidget* before = QApplication::focusWidget();
    // The widget that had the focus is remembered only when it lies on the entry page, to be
    // focused again after a refusal.
    if (before && !TabSheetVstup->isAncestorOf(before)) before = nullptr;
    // Another copy's change of the record is detected, not merged, and the user decides.
    ConflictPolicy policy = ConflictPolicy::Detect;
    // The loop runs at most twice: once with Detect and, after the user chose to save as it is,
    // once with Overwrite; a conflict under Overwrite is handled like any other error.
    for (;;) {
        // The kind of a refused post, also when the table's own handler has reported it.
        std::optional<std::pair<StorageErrorKind, QString>> refused;
        try {
            EntrySave save(table_, policy);
            // This wrapper goes around the one EntrySave installed. The kind and field of a
            // refusal are therefore caught even when the table's own handler reports it and throws
            // Abort.
            const TableErrorHandler inner = table_.onPostError;
            table_.onPostError = [&refused, inner](Table& t, const StorageError& e) {
                refused.emplace(e.kind(), e.field());
                return inner(t, e);
            };
            // EntrySave is destroyed when the try block is left, before any catch runs. By then
            // the policy and handler are back and the lambda holding refused is gone, before the
            // user is asked.
            table_.post();
            return true;
        } catch (const StorageError& e) {
            if (isEditConflict(e) && policy == ConflictPolicy::Detect) {
                switch (askAboutConflict(table_, e)) {
                case ConflictChoice::SaveAsItIs:
                    // The same values are posted again, this time overwriting the other copy's
                    // change.
                    policy = ConflictPolicy::Overwrite;
                    continue;
                case ConflictChoice::Reload:
                    reloadEntry();
                    return false;
                case ConflictChoice::KeepEditing:
                    focusEntryWidget(before ? before : firstEntryWidget());
                    return false;
                }
            }
            // Kind and field are recorded here too, since an error thrown without the handler has
            // not recorded them.
            refused.emplace(e.kind(), e.field());
            reportStorageError(e); // the record stays in edit for correction
        } catch (const Abort&) {
            // the table's own error handler has told the user; still in edit
        } catch (const DivisionByZero&) {
            reportDivisionByZero(); // a post hook computed with a zero divisor; nothing written
        }
        // A refusal without a recorded kind counts as Other, so only the remembered or first
        // widget is focused.
        focusAfterPostError(refused ? refused->first : StorageErrorKind::Other,
                            refused ? refused->second : QString(), before);
        return false;
    }
}

void RegisterForm::reloadEntry() {
    bool again = false;
    try {
        // A storage error while reading the record again is reported and treated as the record
        // being gone.
        again = reloadEditedRecord(table_);
    } catch (const StorageError& e) {
        reportStorageError(e);
    }
    if (!again) {
        // The record is gone and the user let it go.
        if (table_.state() != TableState::Browse) table_.cancel();
        showBrowsePage();
        return;
    }
    loadEntry();
    focusEntryWidget(firstEntryWidget());
}

QWidget* RegisterForm::firstEntryWidget() const {
    // An explicitly chosen first widget wins over the binding's first box.
    if (firstEntry_) return firstEntry_;
    return binding_.firstBox();
}

void RegisterForm::focusAfterPostError(StorageErrorKind kind, const QString& field,
                                       QWidget* before) {
    // Targets are tried in order. First the box of the field named in the error; then, for a key
    // violation, the first primary-key field that has a box; then, for a missing required field,
    // the first empty required box. After those come the widget focused before saving and the
    // first recorded widget.
    QWidget* target = field.isEmpty() ? nullptr : entryWidget(field);
    if (!target && kind == StorageErrorKind::KeyViolation)
        for (const QString& k : table_.def().primaryKey)
            if ((target = entryWidget(k))) break;
    if (!target && kind == StorageErrorKind::RequiredFieldMissing)
        for (const EntryWidget& e : entryWidgets_)
            if (table_.fieldDef(e.field).required && table_.field(e.field).isNull()) {
                target = e.widget;
                break;
            }
    if (!target) target = before;
    if (!target && !entryWidgets_.isEmpty()) target = entryWidgets_.front().widget;
    focusEntryWidget(target);
}

void RegisterForm::cancelEntry() {
    // Only edit and insert are cancelled; the browse page is shown in any case.
    if (table_.state() == TableState::Edit || table_.state() == TableState::Insert) table_.cancel();
    showBrowsePage();
}

void RegisterForm::ButtonZrusClick() {
    EscapeEntry();
}

void RegisterForm::EscapeEntry() {
    // Nothing typed: nothing to lose, nothing to ask.
    if (entryChanged() && !Platform::current().askYesNo(config_.escapeQuestion)) return;
    cancelEntry();
}

bool RegisterForm::unsavedEntry() const {
    // Counts only on the entry page, with the table editing and something changed, so an entry
    // opened but left untouched closes without a question.
    return entryShown() &&
           (table_.state() == TableState::Edit || table_.state() == TableState::Insert) &&
           entryChanged();
}

void RegisterForm::closeEvent(QCloseEvent* event) {
    // A No to the question keeps the window open with the entry as it is.
    if (unsavedEntry() && !Platform::current().askYesNo(config_.escapeQuestion)) {
        event->ignore();
        return;
    }
    // The edit is dropped as Escape drops it; closing the register does the rest.
    if (PageControl1->currentWidget() != TabSheetBrowse) cancelEntry();
    QDialog::closeEvent(event);
}

void RegisterForm::gridActivated() {
    // In a chooser, activating a record picks it and closes the dialog, but only when there is a
    // record; otherwise activation opens the record for editing.
    if (chooser_) {
        if (table_.hasRecord()) accept();
        return;
    }
    OpravaClick();
}

void RegisterForm::gridEscape() {
    // Escape in the grid or the search line closes the register with a beep, as a rejected dialog.
    Platform::current().beep();
    reject();
}

// --- search ----------------------------------------------------------------------------------

QString RegisterForm::searchFieldOfItem(int item) const {
    // An index out of range gives a default item and so an empty field name, which setSearchField
    // treats as no field.
    return config_.searchItems.value(item).field;
}

void RegisterForm::setSearchField(const QString& field) {
    int col = -1;
    if (GridModel* m = DbGrid1->gridModel()) {
        const QString upper = field.toUpper();
        // Column fields are compared without case, and the grid's own spelling of the field is
        // kept.
        for (int i = 0; i < m->columns().size(); ++i)
            if (m->columns()[i].field.toUpper() == upper) {
                col = i;
                break;
            }
    }
    DbGrid1->setSearchColumn(col);
    if (col >= 0) {
        searchField_ = DbGrid1->searchField();
        LabelTrideni->setText(DbGrid1->columnTitle(col));
    } else if (table_.hasField(field) && !table_.fieldDef(table_.fieldIndex(field)).secret) {
        searchField_ = table_.fieldDef(table_.fieldIndex(field)).name;
        LabelTrideni->setText(searchField_);
    } else {
        // A name that matches no field: searching does nothing.
        searchField_.clear();
        LabelTrideni->clear();
    }
    // The search box of a number or date column takes only what can be such a value.
    const QValidator* old = EditHledej->validator();
    EditHledej->setValidator(nullptr);
    delete old;
    const int fi = searchField_.isEmpty() ? -1 : table_.fieldIndex(searchField_);
    if (fi < 0) return;
    const FieldKind k = table_.fieldDef(fi).kind;
    if (isIntegerKind(k))
        EditHledej->setValidator(EditBox::typingValidator(EditBox::Kind::Integer, EditHledej));
    else if (isNumericKind(k))
        EditHledej->setValidator(EditBox::typingValidator(EditBox::Kind::Number, EditHledej));
    else if (k == FieldKind::Date)
        EditHledej->setValidator(EditBox::typingValidator(EditBox::Kind::Date, EditHledej));
    // A text the new validator refuses is cleared: "Novák" typed for a name column goes when a
    // date column is chosen.
    if (EditHledej->validator() && !EditHledej->hasAcceptableInput()) EditHledej->clear();
}

void RegisterForm::hledejItem(int item) {
    setSearchField(searchFieldOfItem(item));
    EditHledej->setFocus();
}

bool RegisterForm::searchFor(const QString& field, const QString& text) {
    // Blank text, no field, a closed table and an unknown or secret field all return false without
    // searching.
    if (text.trimmed().isEmpty() || field.isEmpty() || !table_.active()) return false;
    int fi = table_.fieldIndex(field);
    if (fi < 0 || table_.fieldDef(fi).secret) return false;
    const FieldDef& f = table_.fieldDef(fi);
    try {
        // Text fields are located without case as a partial key; other kinds need an exact value
        // of their type.
        if (isTextKind(f.kind)) {
            LocateOptions o;
            o.caseInsensitive = true;
            o.partialKey = true;
            return table_.locate(f.name, {text}, o);
        }
        QVariant v;
        if (isNumericKind(f.kind)) {
            bool ok = false;
            QString n = numberLiteral(text, &ok);
            if (!ok) return false;
            // Integer fields take only whole numbers: "1 234" gives 1234, but "12,5" becomes
            // "12.5", which toLongLong refuses, so nothing is searched.
            v = isIntegerKind(f.kind) ? QVariant(n.toLongLong(&ok)) : QVariant(n.toDouble());
            if (!ok) return false;
        } else if (f.kind == FieldKind::Date) {
            QDate d = EditBox::parseDate(text.trimmed());
            if (!d.isValid()) return false;
            v = d;
        } else {
            // Other kinds are searched by the text as typed.
            v = text;
        }
        return table_.locate(f.name, {v});
    } catch (const StorageError& e) {
        reportStorageError(e);
        return false;
    }
}

bool RegisterForm::findContaining(Table& table, const QString& field, const QString& text) {
    // Searches forward from the current record for a field containing the text, ignoring case.
    LocateOptions o;
    o.caseInsensitive = true;
    o.contains = true;
    o.fromCurrent = true;
    if (table.locate(field, {text}, o)) return true;
    // Once round from the first record: what lies before the start is all that is left.
    o.fromCurrent = false;
    if (table.locate(field, {text}, o)) return true;
    // Found nowhere: the cursor is left on the last record.
    table.last();
    return false;
}

void RegisterForm::EditHledejExit() {
    // Stops while a search runs, while closing or closed, once the dialog has a result, and
    // outside browse, so a focus loss during a message or during closing never searches.
    if (searching_ || closing_ || !open_ || result() != 0) return;
    if (table_.state() != TableState::Browse) return;
    const QString text = EditHledej->text();
    if (text.trimmed().isEmpty() || searchField_.isEmpty()) {
        DbGrid1->setFocus();
        return;
    }
    // searching_ keeps the focus loss caused by a not-found message from starting the search
    // again.
    searching_ = true;
    if (searchFor(searchField_, text)) {
        DbGrid1->syncToTable();
        DbGrid1->setFocus();
    } else {
        if (config_.notFound == NotFoundAction::Beep) Platform::current().beep();
        if (config_.notFound == NotFoundAction::Message)
            Platform::current().information(config_.notFoundMessage);
        // The answer to the question is not used, and in every not-found case the search line
        // keeps the focus.
        if (config_.notFound == NotFoundAction::Question)
            Platform::current().askYesNo(config_.notFoundMessage);
        EditHledej->setFocus();
    }
    searching_ = false;
}

void RegisterForm::tridItem(int item) {
    try {
        // An index out of range gives an empty field list.
        table_.setIndexFieldNames(config_.sortItems.value(item).indexFields);
    } catch (const StorageError& e) {
        reportStorageError(e);
    }
    DbGrid1->syncToTable();
}

// --- filters ---------------------------------------------------------------------------------

QString RegisterForm::filterLiteral(const FieldDef& field, const QString& text, bool startsWith,
                                    bool* ok) {
    // Numbers come back with a decimal point and no quotes, and dates quoted as dd.MM.yyyy. Text
    // is quoted with each quote doubled and, for startsWith, a trailing *, so O'Neil gives
    // 'O''Neil*'. A text that is not a value gives an empty string and false in ok, which may be
    // null.
    bool good = true;
    QString out;
    if (isNumericKind(field.kind)) {
        out = numberLiteral(text, &good);
    } else if (field.kind == FieldKind::Date) {
        QDate d = EditBox::parseDate(text.trimmed());
        good = d.isValid();
        if (good) out = QLatin1Char('\'') + d.toString(QStringLiteral("dd.MM.yyyy")) + '\'';
    } else {
        QString t = text;
        t.replace(QLatin1Char('\''), QLatin1String("''"));
        out = QLatin1Char('\'') + t + (startsWith ? QStringLiteral("*") : QString()) + '\'';
    }
    if (ok) *ok = good;
    return good ? out : QString();
}

bool RegisterForm::askValue(const QString& title, const QString& prompt, QString& value) {
    // value holds the default on entry and the answer on return; false when the user cancels.
    return Platform::current().inputQuery(title, prompt, value);
}

bool RegisterForm::applyFilter(const QString& expression) {
    bool ok = true;
    try {
        // Filtering is turned off before the expression changes; a blank expression leaves it off.
        table_.setFiltered(false);
        table_.setFilter(expression.trimmed());
        if (!expression.trimmed().isEmpty()) table_.setFiltered(true);
    } catch (const StorageError& e) {
        reportStorageError(e); // the filter stays off
        ok = false;
    }
    showFilterState();
    DbGrid1->syncToTable();
    // False after a storage error; the filter panel and the grid are brought up to date in both
    // cases.
    return ok;
}

void RegisterForm::showFilterState() {
    QString text;
    // The panel is blank unless the table is open and filtered; then it shows a fixed text or the
    // expression itself.
    if (table_.active() && table_.filtered())
        text = config_.filterDisplay == FilterDisplay::FixedText
                   ? config_.filterText
                   : QStringLiteral("Filtr :") + table_.filter();
    StatusBar1->setPanelText(config_.filterPanel, text);
}

void RegisterForm::bezFiltruClick() {
    applyFilter(QString());
}

void RegisterForm::filterMarkedRecords(const QString& keyField) {
    if (!table_.active()) return;
    QSet<QString> keys;
    try {
        // The marks are bookmarks; a private cursor reads their keys without moving ours.
        Table t(table_.database(), table_.def().address());
        t.open();
        for (qint64 b : DbGrid1->markedBookmarks())
            if (t.gotoBookmark(b)) keys.insert(OrizniVpravo(t.field(keyField).asString()));
        // The current filter is removed before filtrOznacenych is given the keys.
        table_.setFiltered(false);
        table_.setFilter(QString());
        filtrOznacenych(table_, keyField, keys);
    } catch (const StorageError& e) {
        reportStorageError(e);
    }
}

void RegisterForm::filtrClick() {
    if (hooks_.filterDialog) {
        hooks_.filterDialog(*this);
    } else if (RegisterHooks::global().filterDialog) {
        RegisterHooks::global().filterDialog(*this);
    } else {
        // Without a filter dialog hook, the expression is asked for as text, starting from the
        // current one; a cancel changes nothing.
        QString expr = table_.filter();
        if (askValue(QStringLiteral("Filtr"), QStringLiteral("Podmínka filtru"), expr))
            applyFilter(expr);
    }
    // Filter panel and grid are refreshed after any dialog, since a hook may have changed the
    // filter itself.
    showFilterState();
    DbGrid1->syncToTable();
}

void RegisterForm::rozsahItem(int item) {
    const RangeItem r = config_.rangeItems.value(item);
    // The filter is off first: a cancelled question leaves the table unfiltered.
    applyFilter(QString());
    if (r.kind == RangeItem::Kind::Fixed) {
        applyFilter(r.expression);
        return;
    }
    int fi = table_.fieldIndex(r.field);
    // A range item over a field the table does not have does nothing, with the filter already off.
    if (fi < 0) return;
    const FieldDef f = table_.fieldDef(fi);
    const QString title =
        r.question.isEmpty() ? QStringLiteral("Zadejte položku ") + r.caption : r.question;
    QStringList conds;
    auto literal = [&](const QString& v, bool starts, QString* out) {
        bool ok = false;
        *out = filterLiteral(f, v, starts, &ok);
        if (!ok)
            Platform::current().error(
                QStringLiteral("Hodnota \"%1\" neodpovídá položce %2").arg(v, f.name));
        return ok;
    };
    const QString name = QLatin1Char('[') + f.name + QLatin1Char(']');
    if (r.kind == RangeItem::Kind::Between) {
        QString lo, hi;
        // Cancelling either question stops with the filter off.
        if (!askValue(title, QStringLiteral("Od"), lo)) return;
        if (!askValue(title, QStringLiteral("Do"), hi)) return;
        QString l;
        // A blank end is left out: Od "1" with a blank Do gives "[Cena] >= 1", and both blank give
        // no condition and no filter.
        if (!lo.trimmed().isEmpty()) {
            if (!literal(lo, false, &l)) return;
            conds << name + QStringLiteral(" >= ") + l;
        }
        if (!hi.trimmed().isEmpty()) {
            if (!literal(hi, false, &l)) return;
            conds << name + QStringLiteral(" <= ") + l;
        }
    } else {
        QString v;
        if (!askValue(title, QStringLiteral("Dotaz"), v)) return;
        // An empty answer sets no filter.
        if (v.isEmpty()) return;
        QString l;
        // The * is added only for a StartsWith item over a text field, so "Nov" gives "[Nazev] =
        // 'Nov*'".
        if (!literal(v, r.kind == RangeItem::Kind::StartsWith && isTextKind(f.kind), &l)) return;
        conds << name + QStringLiteral(" = ") + l;
    }
    // Conditions are joined with and, so both ends must hold.
    if (!conds.isEmpty()) applyFilter(conds.join(QStringLiteral(" and ")));
}

// --- print and export ------------------------------------------------------------------------

void RegisterForm::tiskItem(int item) {
    const PrintItem p = config_.printItems.value(item);
    // The template comes from the item's chooser when it has one; otherwise from its name,
    // ZnTiskPripona() and ".pts".
    const QString path = p.chooseTemplate
                             ? p.chooseTemplate(*this)
                             : p.templateName + ZnTiskPripona() + QStringLiteral(".pts");
    if (hooks_.print)
        hooks_.print(*this, path);
    else if (RegisterHooks::global().print)
        RegisterHooks::global().print(*this, path);
    else
        Platform::current().error(QStringLiteral("Sestavu %1 nelze vytisknout").arg(path));
}

void RegisterForm::tiskovySpravceClick() {
    // The directory and prefix come from the configuration.
    openPrintManager(config_.printManagerDirectory, config_.printManagerPrefix);
}

void RegisterForm::openPrintManager(const QString& dir, const QString& prefix) {
    // Same order as the other hooks: the form's own, then the global one, else a message.
    if (hooks_.printManager)
        hooks_.printManager(*this, dir, prefix);
    else if (RegisterHooks::global().printManager)
        RegisterHooks::global().printManager(*this, dir, prefix);
    else
        Platform::current().error(
            QStringLiteral("Tiskový správce sestav %1%2 není k dispozici").arg(dir, prefix));
}

void RegisterForm::exportClick() {
    if (hooks_.exportTable)
        hooks_.exportTable(*this);
    else if (RegisterHooks::global().exportTable)
        RegisterHooks::global().exportTable(*this);
    else
        Platform::current().error(QStringLiteral("Export dat není k dispozici"));
}

// --- keyboard --------------------------------------------------------------------------------

void RegisterForm::keyPressEvent(QKeyEvent* event) {
    // Escape never simply rejects the form, and Enter never presses a button by itself.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Keys that reach the dialog itself; keys in the watched boxes are handled in eventFilter
        // first.
        if (entryShown())
            EscapeEntry();
        else
            gridEscape();
        return;
    }
    // A swallowed Enter keeps QDialog from pressing a default button.
    if (isEnter(event)) return;
    QDialog::keyPressEvent(event);
}

bool RegisterForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == EditHledej) {
        if (event->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            // Escape in the search line closes the register, as it does in the grid.
            if (k->key() == Qt::Key_Escape && k->modifiers() == Qt::NoModifier) {
                gridEscape();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            auto reason = static_cast<QFocusEvent*>(event)->reason();
            // The search waits one turn of the event loop and runs only when the focus has not
            // come back. A popup, another window or a quick return therefore does not search.
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                QTimer::singleShot(0, this, [this] {
                    if (!EditHledej->hasFocus()) EditHledejExit();
                });
        }
        return QDialog::eventFilter(watched, event);
    }
    // Reached by watched entry widgets, and acted on only while the entry page is shown.
    if (event->type() == QEvent::KeyPress && entryShown()) {
        auto* k = static_cast<QKeyEvent*>(event);
        const bool plain = k->modifiers() == Qt::NoModifier;
        if (k->key() == Qt::Key_Escape && plain) {
            EscapeEntry();
            return true;
        }
        // F6 saves only when the configuration asks for it.
        if (k->key() == Qt::Key_F6 && plain && config_.f6Saves) {
            ButtonOkClick();
            return true;
        }
        // Outside a memo, Enter moves to the next box when configured and is swallowed otherwise;
        // in a memo it makes a new line.
        if (isEnter(k) && !qobject_cast<QPlainTextEdit*>(watched)) {
            if (config_.enterMovesBetweenBoxes) focusNextChild();
            return true;
        }
    } else if (event->type() == QEvent::FocusIn && entryShown()) {
        if (auto* w = qobject_cast<QWidget*>(watched)) {
            QString hint = w->statusTip();
            // Without a tip of its own, the nearest ancestor's tip below the form is shown, so a
            // combo's line edit shows its combo's hint.
            for (QWidget* p = w; hint.isEmpty() && p && p != this; p = p->parentWidget())
                hint = p->statusTip();
            StatusBar2->setPanelText(0, hint);
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace brix
