/*
 * The report template designer: a dialog that builds its actions, menus, toolbar, tool pages,
 * sheet, side panel and tree around a DesignSession, loads the template lines into that session
 * and sends the sheet's reports and the user's commands back through it. One constructor serves a
 * main report and takes its settings from the report's ini file; the other serves a detail opened
 * from its master's window and shares the master's settings and page. Callers construct the
 * window, call prepare(), and call run() only when prepare() succeeds. Most edits pass through
 * changed(code), which records them and refreshes the sheet, panel, tree, choosers and command
 * states. Closing goes through closeQuery(), which offers to save modified work.
 */
#include "designer.h"

#include "designerpanel.h"
#include "designersheet.h"
#include "designertree.h"
#include "dialogparts.h"
#include "funkcedlg.h"
#include "konfprvku.h"
#include "novasestava.h"
#include "platform.h"
#include "sestdlg.h"
#include "sestkonfigdlg.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace brix::report {

using namespace design;

namespace {

// With a theme name, the theme's icon is used when the desktop theme has one and the style's
// standard pixmap otherwise; without a theme name, only the standard pixmap is used.
QIcon icon(QStyle::StandardPixmap pixmap, const char* theme = nullptr) {
    const QIcon fallback = QApplication::style()->standardIcon(pixmap);
    return theme ? QIcon::fromTheme(QLatin1String(theme), fallback) : fallback;
}

// The small window of the opening steps.
class WaitWindow : public QWidget {
public:
    // A splash-style window that stays on top. It is shown and painted at once, with user input
    // excluded, so it appears before the slow opening steps. Destroying it closes it. On the
    // offscreen platform it is never shown.
    WaitWindow() : QWidget(nullptr, Qt::SplashScreen | Qt::WindowStaysOnTopHint) {
        setObjectName(QStringLiteral("FormCekejte"));
        auto* l = new QVBoxLayout(this);
        l->addWidget(new QLabel(QStringLiteral("Čekejte prosím,"), this));
        l->addWidget(new QLabel(QStringLiteral("připravuji editační modul..."), this));
        setStyleSheet(QStringLiteral("background: #ffffe0; border: 1px solid gray"));
        if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
            show();
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    }
};

// A tool button that shows its action, for the tool pages.
QToolButton* toolButton(QAction* a, QWidget* parent) {
    // The button follows its default action, so it takes the action's enabled and checked states
    // and its triggering.
    auto* b = new QToolButton(parent);
    b->setDefaultAction(a);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setAutoRaise(true);
    return b;
}

} // namespace

// Main-report form: the edited report and the component are the same object, and the editor
// settings come from the report's ini file. session_ is created before build() runs.
TFormSestE::TFormSestE(TSestava& report, const EditRequest& request, QWidget* parent)
    : QDialog(parent), component_(report), report_(report), request_(request) {
    session_ =
        std::make_unique<DesignSession>(report, loadEditorSettings(report.iniFilePath()), false);
    build();
}

// Detail form: the dialog's parent is the master window, and the component is the master's. The
// session uses the master's settings and is passed true instead of false. Its sheet takes the
// master's page, so the detail is laid out on the same paper.
TFormSestE::TFormSestE(TSestDetail& detail, int index, TFormSestE& master)
    : QDialog(&master), component_(master.component_), report_(detail), master_(&master),
      detailIndex_(index) {
    session_ = std::make_unique<DesignSession>(detail, master.session().settings, true);
    session_->papir.setMasterPage(master.papir().sheetPage());
    build();
}

TFormSestE::~TFormSestE() = default;

// The combo's percent as a factor; for example, 150 % gives 1.5. setZoomIndex keeps zoomIndex_
// within the table.
double TFormSestE::zoom() const {
    return zoomPercents()[size_t(zoomIndex_)] / 100.0;
}

// ---- building ---------------------------------------------------------------------------------

void TFormSestE::build() {
    // The order matters. The layout exists before buildMenus installs its menu bar, and every
    // action exists before the menus, the toolbar and the tool pages add it.
    setObjectName(QStringLiteral("FormSestE"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setSizeGripEnabled(true);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    buildActions();
    buildMenus(this);
    l->addWidget(buildToolBar());
    auto* split = new QSplitter(Qt::Horizontal, this);
    auto* left = new QWidget(split);
    auto* ll = new QVBoxLayout(left);
    ll->setContentsMargins(2, 2, 2, 2);
    ll->addWidget(toolButton(ActionSelect, left));
    ll->addWidget(buildToolPages());
    Panel = new DesignerPanel(*this);
    ll->addWidget(Panel, 1);
    split->addWidget(left);
    ScrollBox = new QScrollArea(split);
    ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
    ScrollBox->setBackgroundRole(QPalette::Dark);
    ScrollBox->setWidgetResizable(false);
    Sheet = new DesignSheet(*this);
    ScrollBox->setWidget(Sheet);
    split->addWidget(ScrollBox);
    Tree = new DesignerTree(*this);
    split->addWidget(Tree);
    split->setStretchFactor(1, 1);
    // The tool pages' captions all show.
    const int leftWidth = std::max(300, ToolPages->tabBar()->sizeHint().width() + 12);
    left->setMinimumWidth(leftWidth);
    // The initial widths are left pane, sheet and tree. Stretch factor 1 on the sheet gives it any
    // extra width when the window grows.
    split->setSizes({leftWidth, 800, 220});
    l->addWidget(split, 1);
    auto* status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    PanelPosition = new QLabel(status);
    PanelPosition->setObjectName(QStringLiteral("PanelPosition"));
    PanelPosition->setMinimumWidth(100);
    PanelHint = new QLabel(status);
    PanelHint->setObjectName(QStringLiteral("PanelHint"));
    status->addWidget(PanelPosition);
    status->addWidget(PanelHint, 1);
    l->addWidget(status);
    setWindowTitle(title());

    // The window goes where the request's rectangle, position and state put it, with 1200 × 800 as
    // the size passed to placeWindow.
    placeWindow(*this, request_.rect, request_.position, request_.state, QSize(1200, 800));
}

// Each command action uses its caption as text, tooltip and status tip. The slot is either a
// member function or a lambda when the handler takes arguments or returns a value.
void TFormSestE::buildActions() {
    auto make = [this](const QString& caption, const QString& name, QStyle::StandardPixmap pm,
                       const char* theme, auto slot) {
        auto* a = new QAction(icon(pm, theme), caption, this);
        a->setObjectName(name);
        a->setToolTip(caption);
        a->setStatusTip(caption);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    using S = QStyle;
    ActionNew = make(QStringLiteral("Nová předloha..."), QStringLiteral("ActionNew"),
                     S::SP_FileIcon, "document-new", &TFormSestE::NewClick);
    ActionSave = make(QStringLiteral("Uložit předlohu"), QStringLiteral("ActionSave"),
                      S::SP_DialogSaveButton, "document-save", [this] { SaveClick(); });
    ActionSaveAs = make(QStringLiteral("Uložit předlohu jako..."), QStringLiteral("ActionSaveAs"),
                        S::SP_DialogSaveButton, "document-save-as", [this] { SaveAsClick(); });
    ActionDel = make(QStringLiteral("Smazat prvek"), QStringLiteral("ActionDel"), S::SP_TrashIcon,
                     "edit-delete", &TFormSestE::DelClick);
    ActionKonfPrv =
        make(QStringLiteral("Opravit vlastnosti prvku"), QStringLiteral("ActionKonfPrv"),
             S::SP_FileDialogDetailedView, "document-properties", &TFormSestE::KonfPrvClick);
    ActionUndo = make(QStringLiteral("Zrušit změny"), QStringLiteral("ActionUndo"), S::SP_ArrowBack,
                      "edit-undo", &TFormSestE::UndoClick);
    ActionRedo = make(QStringLiteral("Znovu provést změny"), QStringLiteral("ActionRedo"),
                      S::SP_ArrowForward, "edit-redo", &TFormSestE::RedoClick);
    ActionCut = make(QStringLiteral("Vystřihnout do úschovy"), QStringLiteral("ActionCut"),
                     S::SP_DialogDiscardButton, "edit-cut", &TFormSestE::CutClick);
    ActionCopy = make(QStringLiteral("Kopírovat do úschovy"), QStringLiteral("ActionCopy"),
                      S::SP_FileDialogNewFolder, "edit-copy", &TFormSestE::CopyClick);
    ActionPaste = make(QStringLiteral("Vložit z úschovy"), QStringLiteral("ActionPaste"),
                       S::SP_DialogOpenButton, "edit-paste", &TFormSestE::PasteClick);
    // Checkable so that its checked state can show paste mode; updateCommands keeps it equal to
    // pasteMode_.
    ActionPaste->setCheckable(true);
    ActionPreview =
        make(QStringLiteral("Náhled sestavy"), QStringLiteral("ActionPreview"),
             S::SP_FileDialogContentsView, "document-print-preview", &TFormSestE::PreviewClick);
    ActionPrint = make(QStringLiteral("Tisk sestavy"), QStringLiteral("ActionPrint"),
                       S::SP_ComputerIcon, "document-print", &TFormSestE::PrintClick);
    ActionKonfSest =
        make(QStringLiteral("Nastavení předlohy..."), QStringLiteral("ActionKonfSest"),
             S::SP_FileDialogInfoView, "document-page-setup", [this] { KonfSestClick(); });
    ActionKonfig = make(QStringLiteral("Nastavení prostředí..."), QStringLiteral("ActionKonfig"),
                        S::SP_DesktopIcon, "preferences-system", &TFormSestE::KonfigClick);
    ActionClose = make(QStringLiteral("Konec oprav"), QStringLiteral("ActionClose"),
                       S::SP_DialogCloseButton, "window-close", &TFormSestE::CloseClick);
    ActionFnInsert =
        make(QStringLiteral("Přidat uživatelskou funkci"), QStringLiteral("ActionFnInsert"),
             S::SP_FileDialogNewFolder, nullptr, &TFormSestE::FnInsertClick);
    ActionFnDelete =
        make(QStringLiteral("Zrušit uživatelskou funkci"), QStringLiteral("ActionFnDelete"),
             S::SP_DialogDiscardButton, nullptr, &TFormSestE::FnDeleteClick);
    ActionFnEdit =
        make(QStringLiteral("Upravit uživatelskou funkci"), QStringLiteral("ActionFnEdit"),
             S::SP_FileDialogDetailedView, nullptr, &TFormSestE::FnEditClick);
    ActionAlignAll =
        make(QStringLiteral("Vyrovnat vše do rastru"), QStringLiteral("ActionAlignAll"),
             S::SP_DialogApplyButton, nullptr, &TFormSestE::AlignAllClick);
    ActionAlignSelected =
        make(QStringLiteral("Vyrovnat vybrané"), QStringLiteral("ActionAlignSelected"),
             S::SP_DialogApplyButton, nullptr, &TFormSestE::AlignSelectedClick);
    ActionFront = make(QStringLiteral("Přenést dopředu"), QStringLiteral("ActionFront"),
                       S::SP_ArrowUp, "go-top", &TFormSestE::FrontClick);
    ActionBack = make(QStringLiteral("Přesunout dozadu"), QStringLiteral("ActionBack"),
                      S::SP_ArrowDown, "go-bottom", &TFormSestE::BackClick);
    ActionFirst = make(QStringLiteral("První záznam"), QStringLiteral("ActionFirst"),
                       S::SP_MediaSkipBackward, "go-first", [this] { RecordClick(sdFirst); });
    ActionPrior = make(QStringLiteral("Předchozí záznam"), QStringLiteral("ActionPrior"),
                       S::SP_MediaSeekBackward, "go-previous", [this] { RecordClick(sdPrior); });
    ActionNext = make(QStringLiteral("Následující záznam"), QStringLiteral("ActionNext"),
                      S::SP_MediaSeekForward, "go-next", [this] { RecordClick(sdNext); });
    ActionLast = make(QStringLiteral("Poslední záznam"), QStringLiteral("ActionLast"),
                      S::SP_MediaSkipForward, "go-last", [this] { RecordClick(sdLast); });

    // The group is exclusive, so checking one tool unchecks the others. ActionSelect joins first
    // and starts checked.
    toolGroup_ = new QActionGroup(this);
    ActionSelect = new QAction(QStringLiteral("Výběr prvku"), this);
    ActionSelect->setObjectName(QStringLiteral("ActionSelect"));
    ActionSelect->setCheckable(true);
    ActionSelect->setChecked(true);
    toolGroup_->addAction(ActionSelect);
    connect(ActionSelect, &QAction::triggered, this, [this] { setTool(ToolSelect); });
    // One checkable action per tools() entry, with the tool code in its data; toolAction and
    // updateCommands find tools through that code. ToolActions keeps the order of tools(), and
    // buildToolPages pairs them by index.
    for (const ToolInfo& t : tools()) {
        auto* a = new QAction(QString::fromUtf16(t.hint), this);
        a->setObjectName(QString::fromLatin1(t.action));
        a->setToolTip(a->text());
        a->setStatusTip(a->text());
        a->setCheckable(true);
        a->setData(t.code);
        toolGroup_->addAction(a);
        const int code = t.code;
        connect(a, &QAction::triggered, this, [this, code] { setTool(code); });
        ToolActions << a;
    }
}

// The bar becomes the menu bar of the form's vertical layout, so the layout must already be set,
// as build() does.
void TFormSestE::buildMenus(QWidget* host) {
    auto* bar = new QMenuBar(host);
    QMenu* soubor = bar->addMenu(QStringLiteral("&Předloha"));
    soubor->addActions({ActionNew, ActionSave, ActionSaveAs});
    soubor->addSeparator();
    soubor->addActions({ActionPreview, ActionPrint});
    soubor->addSeparator();
    soubor->addAction(ActionClose);
    QMenu* upravy = bar->addMenu(QStringLiteral("Ú&pravy"));
    upravy->addActions({ActionUndo, ActionRedo});
    upravy->addSeparator();
    upravy->addActions({ActionCut, ActionCopy, ActionPaste, ActionDel});
    upravy->addSeparator();
    upravy->addActions({ActionKonfPrv, ActionFront, ActionBack});
    upravy->addSeparator();
    upravy->addActions({ActionAlignAll, ActionAlignSelected});
    QMenu* funkce = bar->addMenu(QStringLiteral("&Funkce"));
    funkce->addActions({ActionFnInsert, ActionFnEdit, ActionFnDelete});
    QMenu* nastaveni = bar->addMenu(QStringLiteral("&Nastavení"));
    nastaveni->addActions({ActionKonfSest, ActionKonfig});
    static_cast<QVBoxLayout*>(layout())->setMenuBar(bar);
}

// The zoom combo reacts to activated, which only a user's choice emits; the programmatic
// setCurrentIndex calls in prepare and setZoomIndex therefore do not call back into setZoomIndex.
QToolBar* TFormSestE::buildToolBar() {
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar"));
    bar->setIconSize(QSize(18, 18));
    bar->addActions({ActionClose, ActionSave});
    bar->addSeparator();
    bar->addActions({ActionPreview, ActionPrint});
    bar->addSeparator();
    bar->addActions({ActionUndo, ActionRedo});
    bar->addSeparator();
    bar->addActions({ActionCut, ActionCopy, ActionPaste, ActionDel, ActionKonfPrv});
    bar->addSeparator();
    bar->addActions({ActionFront, ActionBack});
    bar->addSeparator();
    bar->addActions({ActionKonfSest, ActionKonfig});
    bar->addSeparator();
    ComboZoom = new QComboBox(bar);
    ComboZoom->setObjectName(QStringLiteral("ComboZoom"));
    ComboZoom->setFocusPolicy(Qt::ClickFocus);
    for (int z : zoomPercents())
        ComboZoom->addItem(QStringLiteral("%1 %").arg(z));
    ComboZoom->setCurrentIndex(zoomIndex_);
    connect(ComboZoom, &QComboBox::activated, this, &TFormSestE::setZoomIndex);
    bar->addWidget(ComboZoom);
    bar->addSeparator();
    bar->addActions({ActionFirst, ActionPrior, ActionNext, ActionLast});
    return bar;
}

// One page per tool page code from PageData to PageDetails. Each tool's button goes on the page
// named in its tools() entry, and the choosers and the function commands are added after the
// buttons.
QWidget* TFormSestE::buildToolPages() {
    ToolPages = new QTabWidget(this);
    ToolPages->setObjectName(QStringLiteral("ToolPages"));
    ToolPages->setUsesScrollButtons(false);
    ToolPages->setElideMode(Qt::ElideNone);
    std::vector<QWidget*> pages;
    for (int p = PageData; p <= PageDetails; ++p) {
        auto* w = new QWidget;
        new QVBoxLayout(w);
        w->layout()->setContentsMargins(2, 2, 2, 2);
        w->layout()->setSpacing(0);
        pages.push_back(w);
    }
    for (size_t i = 0; i < tools().size(); ++i) {
        QWidget* page = pages[size_t(tools()[i].page)];
        page->layout()->addWidget(toolButton(ToolActions[int(i)], page));
    }
    ComboItems = new QComboBox(pages[PageData]);
    ComboItems->setObjectName(QStringLiteral("ComboItems"));
    pages[PageData]->layout()->addWidget(ComboItems);
    ComboGroups = new QComboBox(pages[PageVariables]);
    ComboGroups->setObjectName(QStringLiteral("ComboGroups"));
    pages[PageVariables]->layout()->addWidget(ComboGroups);
    ComboFunctions = new QComboBox(pages[PageFunctions]);
    ComboFunctions->setObjectName(QStringLiteral("ComboFunctions"));
    pages[PageFunctions]->layout()->addWidget(ComboFunctions);
    for (QAction* a : {ActionFnInsert, ActionFnEdit, ActionFnDelete})
        pages[PageFunctions]->layout()->addWidget(toolButton(a, pages[PageFunctions]));
    ComboDetails = new QComboBox(pages[PageDetails]);
    ComboDetails->setObjectName(QStringLiteral("ComboDetails"));
    pages[PageDetails]->layout()->addWidget(ComboDetails);
    // The stretch keeps each page's buttons at its top. Tabs are added in page-code order, which
    // refreshChoosers relies on when it hides the PageDetails tab.
    for (int p = PageData; p <= PageDetails; ++p) {
        static_cast<QVBoxLayout*>(pages[size_t(p)]->layout())->addStretch();
        ToolPages->addTab(pages[size_t(p)], toolPageCaption(ToolPage(p)));
    }
    // Another page returns to the selection tool.
    connect(ToolPages, &QTabWidget::currentChanged, this, [this] { setTool(ToolSelect); });
    // Whether editing or deleting a function is allowed depends on the chosen function, so the
    // commands are refreshed on each change.
    connect(ComboFunctions, &QComboBox::currentIndexChanged, this, [this] { updateCommands(); });
    return ToolPages;
}

// When editing a detail, the description is the detail's Popis; the file shown is always the
// component's template file.
QString TFormSestE::title() const {
    const QString description =
        master_ ? static_cast<TSestDetail&>(report_).Popis : component_.Popis;
    return QStringLiteral("Oprava předlohy tiskové sestavy - %1 (%2)")
        .arg(description, QDir::toNativeSeparators(component_.fullFileName()));
}

// ---- opening ------------------------------------------------------------------------------

bool TFormSestE::prepare() {
    // Everything in this block runs while the wait window shows, and the window closes at the
    // block's end, before any wizard. Unless the report prints one record, the data move to the
    // first record so the samples show real values. A detail's lines come from the master's
    // definition by index; an index with no entry gives empty lines.
    TPredloha lines;
    {
        WaitWindow wait;
        if (!report_.TiskJedenZaznam) stepData(sdFirst);
        lines = master_ ? master_->papir().definition().detailTemplates.value(detailIndex_)
                        : component_.Predloha();
        session_->open(lines);
        refreshChoosers();
        Tree->setVisible(session_->settings.showTree);
        zoomIndex_ = kDefaultZoomIndex;
        ComboZoom->setCurrentIndex(zoomIndex_);
    }
    // An empty template starts with the wizard; "Storno" does not open the designer.
    if (lines.isEmpty() && runWizard(*session_, component_, this) == QDialog::Rejected)
        return false;
    // Reached with loaded lines or after an accepted wizard.
    refreshAll();
    return true;
}

// The sheet takes the focus so that keys reach sheetKey from the start.
int TFormSestE::run() {
    Sheet->setFocus();
    return Platform::current().execModal(*this);
}

// refill keeps the previous choice, clamped to the new list. For example, index 5 with 3 items
// becomes 2, index −1 with items becomes 0, and an empty list gives −1. Signals are blocked while
// filling, so the function chooser's change handler does not run on a half-filled list;
// updateCommands runs once at the end instead. The item chooser lists parameters only for the
// parameter tool. The details tab shows only when the report has details.
void TFormSestE::refreshChoosers() {
    auto refill = [](QComboBox* c, const QStringList& items) {
        const int keep = c->currentIndex();
        c->blockSignals(true);
        c->clear();
        c->addItems(items);
        c->setCurrentIndex(items.isEmpty() ? -1 : std::clamp(keep, 0, int(items.size()) - 1));
        c->blockSignals(false);
    };
    refill(ComboItems, tool_ == ToolPar ? session_->parameterChoices() : session_->fieldChoices());
    refill(ComboGroups, session_->groupChoices());
    refill(ComboFunctions, session_->functionChoices());
    refill(ComboDetails, session_->detailChoices());
    ToolPages->setTabVisible(PageDetails, !report_.details().empty());
    updateCommands();
}

// The full refresh after opening, undo, redo and a new design. The tree is rebuilt only while it
// is visible.
void TFormSestE::refreshAll() {
    // A loaded design's functions start from their initial values.
    session_->refreshFunctionValues();
    Sheet->relayout();
    Sheet->invalidateSamples();
    Panel->showCurrent();
    if (Tree->isVisibleTo(this)) Tree->rebuild();
    refreshChoosers();
}

// A linear search by the code stored in each action's data. The selection tool, or an unknown
// code, gives null.
QAction* TFormSestE::toolAction(int code) const {
    for (QAction* a : ToolActions)
        if (a->data().toInt() == code) return a;
    return nullptr;
}

// Deleting, cutting and aligning need a selection; copying and the properties dialog need a
// current element; front and back need exactly one selected element. Paste stays enabled in paste
// mode so a second press can cancel it.
void TFormSestE::updateCommands() {
    const TPapir& papir = session_->papir;
    const int selected = papir.selectionCount();
    const bool current = papir.currentId() != 0;
    ActionDel->setEnabled(selected > 0);
    ActionCut->setEnabled(selected > 0);
    ActionCopy->setEnabled(current);
    ActionKonfPrv->setEnabled(current);
    ActionFront->setEnabled(selected == 1);
    ActionBack->setEnabled(selected == 1);
    ActionAlignSelected->setEnabled(selected > 0);
    ActionUndo->setEnabled(session_->varianty.canUndo());
    ActionRedo->setEnabled(session_->varianty.canRedo());
    ActionUndo->setToolTip(session_->varianty.undoHint());
    ActionRedo->setToolTip(session_->varianty.redoHint());
    ActionPaste->setEnabled(pasteMode_ || TPapir::canPaste(Platform::current().clipboardText()));
    ActionPaste->setChecked(pasteMode_);
    ActionSaveAs->setEnabled(!master_);
    const int functions = papir.definition().functions.size();
    const int chosen = ComboFunctions->currentIndex();
    ActionFnEdit->setEnabled(chosen >= 0 && chosen < functions);
    // Only the last function can be deleted. For example, with 3 functions, index 2 enables
    // deletion and index 1 does not.
    ActionFnDelete->setEnabled(functions > 0 && chosen == functions - 1);
    const bool groups = !papir.definition().groups.empty();
    ComboGroups->setEnabled(groups);
    // A tool is enabled only when its source exists: fields for data and label tools, parameters,
    // functions, groups or details.
    for (QAction* a : ToolActions) {
        const int code = a->data().toInt();
        bool on = true;
        if (code == ToolDb || code == ToolLb) on = session_->fieldCount() > 0;
        if (code == ToolPar) on = !report_.Parametry.isEmpty();
        if (code == ToolFn) on = functions > 0;
        if (code == ToolRadSk || code == ToolSkCis) on = groups;
        if (code == ToolDetail) on = !report_.details().empty();
        a->setEnabled(on);
    }
    const bool single = report_.TiskJedenZaznam;
    ActionFirst->setEnabled(!single && !atBegin_);
    ActionPrior->setEnabled(!single && !atBegin_);
    ActionNext->setEnabled(!single && !atEnd_);
    ActionLast->setEnabled(!single && !atEnd_);
}

// ---- tools and zoom -------------------------------------------------------------------------

void TFormSestE::setTool(int code) {
    // Any tool choice ends paste mode. The choosers are refilled only when the parameter tool is
    // entered or left, since only that switches the item list. A code without a ToolInfo gets the
    // default cursor.
    pasteMode_ = false;
    const int before = tool_;
    tool_ = code;
    if (code == ToolSelect)
        ActionSelect->setChecked(true);
    else if (QAction* a = toolAction(code))
        a->setChecked(true);
    // The item chooser lists parameters for the parameter tool, fields otherwise.
    if ((before == ToolPar) != (code == ToolPar)) refreshChoosers();
    updateCommands();
    if (const ToolInfo* t = toolInfo(code))
        Sheet->setCursor(designerCursor(QString::fromLatin1(t->cursor)));
    else
        Sheet->unsetCursor();
}

// A snapshot of the choosers for inserting. Empty group and detail choosers (−1) are given as 0.
// Item and function are passed as they are, −1 included.
ToolChoice TFormSestE::toolChoice() const {
    ToolChoice c;
    c.tool = tool_;
    c.item = ComboItems->currentIndex();
    c.group = std::max(0, ComboGroups->currentIndex());
    c.function = ComboFunctions->currentIndex();
    c.detail = std::max(0, ComboDetails->currentIndex());
    return c;
}

// Used after a Ctrl-insert, so the next click inserts the following item, wrapping around. For
// example, with 4 items index 3 goes to 0, and index −1 goes to 0. Other tools have no chooser to
// advance.
void TFormSestE::advanceChooser() {
    QComboBox* c = tool_ == ToolFn                                            ? ComboFunctions
                   : (tool_ == ToolDb || tool_ == ToolLb || tool_ == ToolPar) ? ComboItems
                                                                              : nullptr;
    if (c && c->count() > 0) c->setCurrentIndex((c->currentIndex() + 1) % c->count());
}

// Out-of-range indexes are ignored. The combo is kept in step when the index is set other than by
// the combo itself.
void TFormSestE::setZoomIndex(int index) {
    if (index < 0 || index >= int(zoomPercents().size())) return;
    zoomIndex_ = index;
    ComboZoom->setCurrentIndex(index);
    Sheet->relayout();
}

// ---- what the sheet reports -----------------------------------------------------------------

void TFormSestE::changed(int code) {
    // The change is recorded in the session first, then the sheet is laid out again and the panel
    // shows the current element.
    session_->record(code);
    Sheet->relayout();
    Panel->showCurrent();
    if (Tree->isVisibleTo(this)) {
        // Changes that add, remove or reorder elements, bands or functions rebuild the tree; the
        // rest only mark the selection.
        if (code == ChangeInsert || code == ChangeDelete || code == ChangePaste ||
            code == ChangeCut || code == ChangeBands || code == ChangeFunction ||
            code == ChangeDetail || code == ChangeAddFunction || code == ChangeDelFunction)
            Tree->rebuild();
        else
            Tree->markSelection();
    }
    // Band and function changes can alter function values and the group and function lists, so the
    // values, the sample texts and the choosers are refreshed.
    if (code == ChangeBands || code == ChangeAddFunction || code == ChangeDelFunction ||
        code == ChangeFunction) {
        session_->refreshFunctionValues();
        Sheet->invalidateSamples();
        refreshChoosers();
    }
    updateCommands();
}

// A selection change only repaints. It is neither recorded nor laid out again.
void TFormSestE::selectionChanged() {
    Sheet->update();
    Panel->showCurrent();
    if (Tree->isVisibleTo(this)) Tree->markSelection();
    updateCommands();
}

void TFormSestE::geometryChanged() {
    Panel->showGeometry();
}

// Null clears the position text.
void TFormSestE::showPosition(const QPoint* design) {
    PanelPosition->setText(design ? QStringLiteral("%1, %2").arg(design->x()).arg(design->y())
                                  : QString());
}

// Sections below FirstGroupSection open the report dialog on its bands page. Group sections come
// two per group, so, for example, FirstGroupSection + 3 opens the groups page at group 1.
void TFormSestE::bandDoubleClicked(int section) {
    if (section < FirstGroupSection)
        KonfSestClick(TSestDlg::PageOddily);
    else
        KonfSestClick(TSestDlg::PageSkupiny, (section - FirstGroupSection) / 2);
}

// The double-clicked element becomes the only selection before its properties dialog opens.
void TFormSestE::elementDoubleClicked(int id) {
    session_->papir.selectOnly(id);
    selectionChanged();
    KonfPrvClick();
}

// The click point is snapped to the grid before inserting, and id 0 means nothing was inserted.
// With Ctrl the tool stays and its chooser moves to the next item; otherwise the selection tool
// returns.
void TFormSestE::insertAt(int section, int x, int y, bool ctrl) {
    const int id =
        session_->insertByTool(toolChoice(), section, session_->snapX(x), session_->snapY(y));
    if (id) {
        // Recorded by the session; the window follows.
        Sheet->relayout();
        Panel->showCurrent();
        if (Tree->isVisibleTo(this)) Tree->rebuild();
        updateCommands();
    }
    if (ctrl)
        advanceChooser();
    else
        setTool(ToolSelect);
}

void TFormSestE::pasteAt(int section, int x, int y) {
    // Paste mode ends whether or not anything was pasted. Pasted elements are recorded as
    // ChangePaste; none only refreshes the selection.
    const int n = session_->papir.paste(Platform::current().clipboardText(), section, x, y);
    pasteMode_ = false;
    Sheet->unsetCursor();
    if (n > 0)
        changed(ChangePaste);
    else
        selectionChanged();
}

// ---- the keys -------------------------------------------------------------------------------

bool TFormSestE::sheetKey(QKeyEvent* e) {
    // True when the key was handled here. Edit keys act whatever the selection is. Ctrl+Insert
    // copies and Shift+Insert pastes; with both modifiers both happen. Ctrl+Z undoes, Ctrl+Shift+Z
    // redoes, and Alt+Backspace and Alt+Shift+Backspace do the same. Escape asks to close.
    const Qt::KeyboardModifiers m = e->modifiers();
    const bool ctrl = m & Qt::ControlModifier, shift = m & Qt::ShiftModifier,
               alt = m & Qt::AltModifier;
    TPapir& papir = session_->papir;
    int dx = 0, dy = 0;
    switch (e->key()) {
    case Qt::Key_Left:
        dx = -1;
        break;
    case Qt::Key_Right:
        dx = 1;
        break;
    case Qt::Key_Up:
        dy = -1;
        break;
    case Qt::Key_Down:
        dy = 1;
        break;
    case Qt::Key_Delete:
        shift ? CutClick() : DelClick();
        return true;
    case Qt::Key_Insert:
        if (ctrl) CopyClick();
        if (shift) PasteClick();
        return ctrl || shift;
    case Qt::Key_C:
        if (ctrl) CopyClick();
        return ctrl;
    case Qt::Key_V:
        if (ctrl) PasteClick();
        return ctrl;
    case Qt::Key_X:
        if (ctrl) CutClick();
        return ctrl;
    case Qt::Key_Z:
        if (ctrl) shift ? RedoClick() : UndoClick();
        return ctrl;
    case Qt::Key_Backspace:
        if (alt) shift ? RedoClick() : UndoClick();
        return alt;
    case Qt::Key_Escape:
        CloseClick();
        return true;
    default:
        return false;
    }
    // Plain arrows are left to the caller.
    if (!ctrl && !shift) return false;
    bool moved = false;
    // Ctrl+Shift moves by one grid step; for example, with gridX 8, Ctrl+Shift+Left moves by −8.
    // Ctrl alone moves by one unit, and Shift alone resizes by one unit. The key counts as handled
    // even when nothing moved.
    if (ctrl && shift) {
        // One grid step.
        const GridSettings& g = papir.definition().grid;
        moved = papir.moveSelected(dx * g.gridX, dy * g.gridY, session_->settings.posunMimo);
    } else if (ctrl) {
        moved = papir.moveSelected(dx, dy, session_->settings.posunMimo);
    } else {
        moved = papir.resizeSelected(dx, dy);
    }
    if (moved) changed(ChangeMove);
    return true;
}

void TFormSestE::keyPressEvent(QKeyEvent* event) {
    // Other keys go on to QDialog, whose Escape handling reaches reject().
    if (event->key() == Qt::Key_F1) {
        // The help file is not part of the system; where it lies beside the program, it opens.
        Platform::current().openDocument(
            QDir(component_.programDir).filePath(QStringLiteral("sestavy.hlp")));
        return;
    }
    QDialog::keyPressEvent(event);
}

// ---- the data -------------------------------------------------------------------------------

void TFormSestE::stepData(TStepDir dir) {
    // The step's flags set the end markers. A first or last step fixes its own end, and the other
    // end comes from the result, so one record gives both. Function values follow the new record,
    // and the samples are invalidated for repainting.
    const TStepResult r = report_.dataStep(dir);
    switch (dir) {
    case sdFirst:
        atBegin_ = true;
        atEnd_ = r & srEnd;
        break;
    case sdLast:
        atEnd_ = true;
        atBegin_ = r & srBegin;
        break;
    case sdNext:
        atBegin_ = r & srBegin;
        atEnd_ = r & srEnd;
        break;
    case sdPrior:
        atBegin_ = r & srBegin;
        atEnd_ = r & srEnd;
        break;
    }
    session_->refreshFunctionValues();
    if (Sheet) Sheet->invalidateSamples();
}

// The navigation commands follow the new end markers.
void TFormSestE::RecordClick(TStepDir dir) {
    stepData(dir);
    updateCommands();
}

// ---- commands -------------------------------------------------------------------------------

void TFormSestE::NewClick() {
    // Confirmation is asked only when the design has elements. The selection tool is set first,
    // which also ends paste mode.
    Platform& ui = Platform::current();
    if (session_->papir.elementCount() > 0 &&
        !ui.askYesNo(QStringLiteral("Zrušit všechny prvky a začít s návrhem nové předlohy?"),
                     QStringLiteral("Potvrzení")))
        return;
    setTool(ToolSelect);
    // The design and its history as they are, should the wizard be cancelled.
    const TPapir papir = session_->papir;
    // The design, its history and the modified flag are copied so that a cancelled wizard restores
    // them exactly; an accepted one marks the design modified.
    const TListVariant varianty = session_->varianty;
    const bool modified = session_->modified;
    session_->clearForNew();
    if (runWizard(*session_, component_, this) == QDialog::Rejected) {
        session_->papir = papir;
        session_->varianty = varianty;
        session_->modified = modified;
    } else {
        session_->modified = true;
    }
    refreshAll();
}

// A detail saves through its master, which writes the master's file with the detail included. A
// main report stores the lines in the component and saves with messages left to the caller, so the
// one error text comes from here. After saving as, the title shows the new file name.
bool TFormSestE::saveDesign(bool as) {
    const TPredloha lines = session_->writeCurrent();
    bool ok = false;
    if (master_) {
        ok = master_->saveWithDetail(detailIndex_, lines);
    } else {
        component_.setPredloha(lines);
        const int result = as ? component_.SaveTemplateAs(TSestava::SaveMessage::LeftToCaller)
                              : component_.SaveTemplate(TSestava::SaveMessage::LeftToCaller);
        // A cancelled choice of the file is no failure.
        if (result == seCancelled) return false;
        ok = result == seOk;
    }
    if (!ok) {
        Platform::current().error(QStringLiteral("Předlohu se nepodařilo uložit."));
        return false;
    }
    session_->saved();
    if (as) setWindowTitle(title());
    updateCommands();
    return true;
}

bool TFormSestE::SaveClick() {
    return saveDesign(false);
}

// A detail has no file of its own; the command is also disabled in updateCommands.
bool TFormSestE::SaveAsClick() {
    if (master_) return false;
    return saveDesign(true);
}

// Called by a detail's window. The detail's lines go into this master's definition before the
// master saves, and they stay there even when the save fails. savedByDetail_ tells KonfPrvClick
// that the file already holds the detail's change.
bool TFormSestE::saveWithDetail(int index, const TPredloha& lines) {
    session_->papir.definition().detailTemplates[index] = lines;
    const bool ok = saveDesign(false);
    if (ok) savedByDetail_ = true;
    return ok;
}

// Asks only when the settings want confirmation for one element or for several; otherwise deletion
// goes ahead.
bool TFormSestE::deleteQuestion() {
    const int n = session_->papir.selectionCount();
    const EditorSettings& s = session_->settings;
    if (n == 1 && s.mazaniJedne)
        return Platform::current().askYesNo(QStringLiteral("Smazat vybraný prvek?"),
                                            QStringLiteral("Potvrzení"));
    if (n > 1 && s.mazaniVice)
        return Platform::current().askYesNo(QStringLiteral("Smazat všechny vybrané prvky?"),
                                            QStringLiteral("Potvrzení"));
    return true;
}

void TFormSestE::DelClick() {
    if (session_->papir.selectionCount() == 0 || !deleteQuestion()) return;
    if (session_->papir.deleteSelected() > 0) changed(ChangeDelete);
}

// Text kinds, barcodes and details each have their own dialog, and other kinds do nothing. The id
// is kept because the dialog can change the design; for example, its function callback calls
// changed(). The element is therefore found again by id afterwards instead of through cur.
void TFormSestE::KonfPrvClick() {
    TPapir& papir = session_->papir;
    TSesPrvek* cur = papir.current();
    if (!cur) return;
    Platform& ui = Platform::current();
    const int kind = cur->e.kind;
    const int id = cur->id;
    if (isTextKind(kind)) {
        const bool several = papir.selectionCount() > 1;
        TDlgKonfPrvku dialog(
            *session_, cur->e, several,
            [this](int function) {
                const TListFunkci& fns = session_->papir.definition().functions;
                if (function < 0 || function >= fns.size()) return;
                TFunkceDlg f(*session_, fns[function], this);
                if (Platform::current().execModal(f) == QDialog::Accepted) {
                    session_->papir.definition().functions[function] = f.function();
                    changed(ChangeFunction);
                }
            },
            this);
        if (ui.execModal(dialog) != QDialog::Accepted) return;
        // With several selected, only the font choice is applied, to every selected text element;
        // other kinds are skipped. One ChangeFont is recorded if any element changed.
        if (several) {
            const FontChoice f = dialog.font();
            bool any = false;
            for (int s : papir.selectedIds()) {
                TSesPrvek* p = papir.find(s);
                if (!p || !isTextKind(p->e.kind)) continue;
                p->e.fontName = f.name;
                p->e.fontSize = f.size;
                p->e.fontColor = f.color;
                p->e.fontStyle = f.style;
                p->e.charset = f.charset;
                any = true;
            }
            if (any) changed(ChangeFont);
            return;
        }
        if (TSesPrvek* p = papir.find(id)) {
            p->e = dialog.element();
            changed(ChangeElement);
        }
        return;
    }
    if (kind == KindBarcode) {
        TDlgCarovyKod dialog(cur->e, this);
        if (ui.execModal(dialog) != QDialog::Accepted) return;
        if (TSesPrvek* p = papir.find(id)) {
            p->e = dialog.element();
            changed(ChangeElement);
        }
        return;
    }
    // A detail element opens a nested designer, and only from the main window. Its reference is
    // the detail's index, and an index out of range does nothing. The detail's lines are compared
    // before and after.
    if (kind == KindDetail && !master_) {
        const int n = cur->e.reference;
        auto& details = component_.details();
        if (n < 0 || n >= int(details.size())) return;
        const TPredloha before = papir.definition().detailTemplates.value(n);
        const bool wasModified = session_->modified;
        savedByDetail_ = false;
        EditDetail(*details[size_t(n)], n, *this);
        // A changed detail is recorded. If the detail window saved it, the file already holds the
        // change, so the design is not modified. If the lines did not change, the earlier flag
        // returns, cleared when the detail saved; for example, modified before and saved by the
        // detail gives false.
        if (papir.definition().detailTemplates.value(n) != before) {
            changed(ChangeDetail);
            // Saved through this designer: the file holds the change already.
            if (savedByDetail_) session_->modified = false;
        } else {
            session_->modified = wasModified && !savedByDetail_;
        }
    }
}

// The window refreshes only when there was a step to undo.
void TFormSestE::UndoClick() {
    if (!session_->undo()) return;
    refreshAll();
}

void TFormSestE::RedoClick() {
    if (!session_->redo()) return;
    refreshAll();
}

// Nothing goes to the clipboard when there is nothing to copy.
void TFormSestE::CopyClick() {
    const QString text = session_->papir.copyText();
    if (text.isEmpty()) return;
    Platform::current().setClipboard(text);
    updateCommands();
}

// Nothing is cut when nothing is selected.
void TFormSestE::CutClick() {
    QString text;
    if (session_->papir.cut(&text) == 0) return;
    Platform::current().setClipboard(text);
    changed(ChangeCut);
}

// A second press while paste mode is on cancels it. A clipboard that cannot be pasted only
// refreshes the commands. setTool runs before pasteMode_ is set, because setTool clears it.
void TFormSestE::PasteClick() {
    if (pasteMode_) {
        pasteMode_ = false;
        Sheet->unsetCursor();
        updateCommands();
        return;
    }
    if (!TPapir::canPaste(Platform::current().clipboardText())) {
        updateCommands();
        return;
    }
    setTool(ToolSelect);
    pasteMode_ = true;
    Sheet->setCursor(designerCursor(QString::fromLatin1(kPasteCursor)));
    updateCommands();
}

// For a main report, the current lines. For a detail, the master's full template with this
// detail's unsaved lines put in, after which the master's entry is restored, or removed if it had
// none, so the master's definition is left as it was.
TPredloha TFormSestE::masterLinesWithDetail() {
    if (!master_) return session_->writeCurrent();
    QMap<int, TPredloha>& details = master_->papir().definition().detailTemplates;
    const bool had = details.contains(detailIndex_);
    const TPredloha kept = details.value(detailIndex_);
    details[detailIndex_] = session_->writeCurrent();
    TPredloha lines = master_->papir().templateText();
    if (had)
        details[detailIndex_] = kept;
    else
        details.remove(detailIndex_);
    return lines;
}

// The component's template, stored flag and pages while a run shows the design.
class StoredTemplate {
public:
    // Puts the given lines into the component as a stored template for the scope of a run, and on
    // destruction restores the earlier stored flag, template and Popis. Copying is deleted because
    // each copy would restore again.
    StoredTemplate(TSestava& c, const TPredloha& lines)
        : c_(c), lines_(c.Predloha()), stored_(c.IsStored), popis_(c.Popis) {
        c.IsStored = true;
        c.setPredloha(lines);
    }
    ~StoredTemplate() {
        c_.IsStored = stored_;
        c_.setPredloha(lines_);
        c_.Popis = popis_;
    }
    StoredTemplate(const StoredTemplate&) = delete;
    StoredTemplate& operator=(const StoredTemplate&) = delete;

private:
    TSestava& c_;
    TPredloha lines_;
    bool stored_;
    QString popis_;
};

// Preview and print are disabled while a run is open. The inner block ends the StoredTemplate
// before the data go back to the first record.
void TFormSestE::PreviewClick() {
    ActionPreview->setEnabled(false);
    ActionPrint->setEnabled(false);
    int result = 0;
    {
        const TPredloha lines = masterLinesWithDetail();
        StoredTemplate shown(component_, lines);
        // The run starts where the caller's data were; the samples go back to the first record.
        component_.restoreDataPositions();
        PreviewRequest request;
        request.zoom = zoomPercents()[size_t(zoomIndex_)];
        request.fromDesigner = true;
        result = component_.PreviewEx(request);
    }
    if (!report_.TiskJedenZaznam) stepData(sdFirst);
    ActionPreview->setEnabled(true);
    ActionPrint->setEnabled(true);
    updateCommands();
    // Closed with "Ukončit opravu předlohy": the designer ends too.
    if (result == 1) CloseClick();
}

// The same scope as preview: the design, with any open detail included, is printed from the
// caller's data positions, then the component is restored.
void TFormSestE::PrintClick() {
    ActionPreview->setEnabled(false);
    ActionPrint->setEnabled(false);
    {
        StoredTemplate shown(component_, masterLinesWithDetail());
        component_.restoreDataPositions();
        component_.Print();
    }
    if (!report_.TiskJedenZaznam) stepData(sdFirst);
    ActionPreview->setEnabled(true);
    ActionPrint->setEnabled(true);
    updateCommands();
}

// The report dialog opens on the given page and group. Its settings apply to the design as a band
// change, which also refreshes function values and choosers.
void TFormSestE::KonfSestClick(int page, int group) {
    TSestDlg dialog(*session_, component_, TSestDlg::AllPages, page, this, group);
    if (Platform::current().execModal(dialog) != QDialog::Accepted) return;
    applyReportSettings(session_->papir, dialog.settings());
    changed(ChangeBands);
}

// The editor settings can show or hide the tree, which is rebuilt when shown.
void TFormSestE::KonfigClick() {
    TSestKonfigDlg dialog(session_->settings, component_.iniFilePath(), this);
    if (Platform::current().execModal(dialog) != QDialog::Accepted) return;
    session_->applySettings(dialog.settings());
    Tree->setVisible(session_->settings.showTree);
    if (session_->settings.showTree) Tree->rebuild();
    Sheet->relayout();
    refreshChoosers();
}

// New functions are named by count; for example, with 2 functions the default is "Funkce3". The
// function is appended only on acceptance, and the chooser moves to it after changed() has
// refilled the list.
void TFormSestE::FnInsertClick() {
    setTool(ToolSelect);
    TListFunkci& fns = session_->papir.definition().functions;
    TRadekFunkce fresh;
    fresh.name = QStringLiteral("Funkce%1").arg(fns.size() + 1);
    TFunkceDlg dialog(*session_, fresh, this);
    if (Platform::current().execModal(dialog) != QDialog::Accepted) return;
    fns.append() = dialog.function();
    changed(ChangeAddFunction);
    ComboFunctions->setCurrentIndex(fns.size() - 1);
}

// Only the last function can be deleted, the same rule as in updateCommands.
void TFormSestE::FnDeleteClick() {
    setTool(ToolSelect);
    TListFunkci& fns = session_->papir.definition().functions;
    if (fns.empty() || ComboFunctions->currentIndex() != fns.size() - 1) return;
    if (!Platform::current().askYesNo(QStringLiteral("Smazat vybranou funkci?"),
                                      QStringLiteral("Potvrzení")))
        return;
    fns.items.pop_back();
    changed(ChangeDelFunction);
}

// changed() refills the choosers, so the edited function's index is chosen again.
void TFormSestE::FnEditClick() {
    setTool(ToolSelect);
    TListFunkci& fns = session_->papir.definition().functions;
    const int i = ComboFunctions->currentIndex();
    if (i < 0 || i >= fns.size()) return;
    TFunkceDlg dialog(*session_, fns[i], this);
    if (Platform::current().execModal(dialog) != QDialog::Accepted) return;
    fns[i] = dialog.function();
    changed(ChangeFunction);
    ComboFunctions->setCurrentIndex(i);
}

// True aligns every element, false only the selection; a move is recorded only when something
// moved.
void TFormSestE::AlignAllClick() {
    if (session_->papir.alignToGrid(true)) changed(ChangeMove);
}

void TFormSestE::AlignSelectedClick() {
    if (session_->papir.alignToGrid(false)) changed(ChangeMove);
}

// Only a repaint is needed, since the order changes but no geometry does.
void TFormSestE::FrontClick() {
    if (session_->papir.selectionCount() != 1 || !session_->papir.bringToFront()) return;
    // Not a recorded change, but a change to save.
    session_->modified = true;
    Sheet->update();
    if (Tree->isVisibleTo(this)) Tree->rebuild();
}

void TFormSestE::BackClick() {
    if (session_->papir.selectionCount() != 1 || !session_->papir.sendToBack()) return;
    session_->modified = true;
    Sheet->update();
    if (Tree->isVisibleTo(this)) Tree->rebuild();
}

// ---- closing --------------------------------------------------------------------------------

bool TFormSestE::closeQuery() {
    // An unmodified design closes without a question; Cancel, or closing the question, keeps the
    // window open.
    if (!session_->modified) return true;
    switch (Platform::current().askYesNoCancel(
        QStringLiteral("V předloze sestavy byly provedeny změny. Uložit?"),
        QStringLiteral("Potvrzení"))) {
    case Button::Yes:
        // A save that fails keeps the window open with the work in it.
        return saveDesign(false);
    case Button::No:
        return true;
    default:
        return false;
    }
}

// closing_ stops a second question while the first is open, for example from a close event.
// closeAccepted_ lets the following close event pass without asking again. The dialog result is
// always Rejected.
void TFormSestE::CloseClick() {
    if (closing_) return;
    closing_ = true;
    const bool ok = closeQuery();
    closing_ = false;
    if (!ok) return;
    closeAccepted_ = true;
    done(QDialog::Rejected);
}

// Escape and other rejections go through the save question instead of closing at once.
void TFormSestE::reject() {
    CloseClick();
}

// The title bar's close asks the same question unless a close is already accepted. While the
// question is open, the event is ignored.
void TFormSestE::closeEvent(QCloseEvent* event) {
    if (closeAccepted_) {
        event->accept();
        return;
    }
    if (closing_ || !closeQuery()) {
        event->ignore();
        return;
    }
    closeAccepted_ = true;
    event->accept();
}

// ---- the hooks ------------------------------------------------------------------------------

int openDesigner(TSestava& report, const EditRequest& request) {
    // The parent is the active window. The result is always seCancelled, whether the designer
    // opened or not.
    TFormSestE window(report, request, QApplication::activeWindow());
    if (window.prepare()) window.run();
    return seCancelled;
}

// When the detail has a data source and is not in event mode, the source's position is remembered
// before the nested designer and restored after its window is destroyed. A cancelled wizard gives
// seNotReady, and an opened designer gives seCancelled.
int EditDetail(TSestDetail& detail, int index, TFormSestE& owner) {
    const bool positioned = !detail.eventMode() && detail.DataSource;
    if (positioned) detail.DataSource->rememberPosition();
    int result = seCancelled;
    {
        TFormSestE window(detail, index, owner);
        if (window.prepare())
            window.run();
        else
            result = seNotReady;
    }
    if (positioned) detail.DataSource->restorePosition();
    return result;
}

} // namespace brix::report
