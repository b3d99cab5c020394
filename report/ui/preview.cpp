/*
 * Shows the prepared pages of a report component one at a time on a drawn sheet inside a scroll
 * area, with page turning, fixed zoom steps, text search, saving to files, printing and a return
 * to the designer. TFormSestP owns a PreviewSheet that holds a pointer to the report's output and
 * page setup. Every change of page, zoom or output goes through showPages, setCurrentPage or
 * setZoomIndex, which push the new state into the sheet and then call updateState to refresh the
 * status labels, the enabled actions and the zoom choice. The actions are made once and shared by
 * the menus, the toolbar and the dialog's own shortcuts. The dialog ends with 1 from ZavritClick
 * or 0 from OpravaClick, and showPreviewWindow folds every other result into 0.
 */
#include "preview.h"

#include "dialogparts.h"
#include "paper.h"
#include "platform.h"
#include "previewfiles.h"
#include "previewprint.h"
#include "printdialog.h"
#include "render.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace brix::report {

namespace {

// The desk around the sheet, in pixels.
constexpr int kDesk = 16;
// Width of the dark strip drawn below and to the right of the sheet. It lies on one side only, so
// sizes add it once, not twice.
constexpr int kShadow = 4;
const QColor kDeskColor(128, 128, 128);

// The same hint goes on every zoom action and on the zoom combo box.
const QString kZoomHint = QStringLiteral("Zobrazení v měřítku [%]");

// Pairs a save kind with its menu caption. The caption is a UTF-16 literal so the table can be
// constexpr; buildActions turns it into a QString.
struct SaveCommand {
    PreviewSave kind;
    const char16_t* caption;
};
// "Uložit do souboru": the Part's commands and the PDF file.
constexpr SaveCommand kSaveCommands[] = {
    {PreviewSave::Text, u"Textový soubor..."},
    {PreviewSave::Rtf, u"Soubor ve formátu RTF..."},
    {PreviewSave::Pdf, u"Soubor ve formátu PDF..."},
    {PreviewSave::MetafilePage, u"Aktuální stránku jako EMF/WMF..."},
    {PreviewSave::MetafilePages, u"Všechny stránky jako EMF/WMF..."},
    {PreviewSave::HtmlPage, u"Aktuální stránku jako HTML..."},
    {PreviewSave::HtmlPages, u"Všechny stránky jako HTML..."},
};

// With a theme name, the desktop theme's icon is used when it has one and the style's standard
// pixmap otherwise. With a null theme, only the style's pixmap is used.
QIcon standardIcon(QStyle::StandardPixmap pixmap, const char* theme = nullptr) {
    const QIcon fallback = QApplication::style()->standardIcon(pixmap);
    return theme ? QIcon::fromTheme(QLatin1String(theme), fallback) : fallback;
}

// The style has no printer among its pictures: a drawn one where the desktop theme has none.
QIcon printerIcon() {
    // The picture is drawn on a 32x32 transparent pixmap, so only the strokes show against the
    // toolbar.
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 3, 14, 10)); // the paper going in
    p.setBrush(QColor(150, 150, 155));
    p.drawRoundedRect(QRectF(3, 11, 26, 12), 2, 2); // the body
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8, 19, 16, 10)); // the printed sheet
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.drawLine(QPointF(11, 23), QPointF(21, 23));
    p.drawLine(QPointF(11, 26), QPointF(19, 26));
    // The painter must be finished before the pixmap is wrapped in an icon.
    p.end();
    // The theme's "document-print" icon wins when present. The drawn pixmap is only the fallback.
    return QIcon::fromTheme(QStringLiteral("document-print"), QIcon(pm));
}

} // namespace

// Zoom steps in percent, in ascending order. zoomIndex_ indexes this array, and ZoomActions and
// the ComboZoom items are built in the same order, so one index means the same step everywhere.
const std::array<int, 11>& previewZooms() {
    static const std::array<int, 11> zooms{32, 40, 50, 64, 75, 83, 100, 120, 150, 200, 300};
    return zooms;
}

// Finds the step closest to a requested percentage by a linear scan. Ties keep the lower step
// because the comparison is strict: 45 is 5 away from both 40 and 50, so index 1 (40) is returned.
// 1000 gives the last index (300 %), and 0 or a negative value gives index 0 (32 %).
int nearestZoomIndex(int percent) {
    const auto& z = previewZooms();
    int best = 0;
    for (int i = 1; i < int(z.size()); ++i)
        if (std::abs(z[size_t(i)] - percent) < std::abs(z[size_t(best)] - percent)) best = i;
    return best;
}

// ---- the sheet ----------------------------------------------------------------------------

PreviewSheet::PreviewSheet(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PreviewSheet"));
    // paintEvent fills every pixel of the exposed rectangle, so Qt need not clear the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Only a pointer to the output is kept, so it must stay valid as long as the sheet can paint. A
// new page setup changes the paper size, so the size hint is recomputed.
void PreviewSheet::setPages(const TSestVystup* output, const PageSetup& page) {
    output_ = output;
    page_ = page;
    updateGeometry();
    update();
}

// The index is not checked here; paintEvent renders nothing for an index outside the output. The
// search mark belongs to the previous page, so it is cleared; search sets a new mark only after
// changing the page.
void PreviewSheet::setPage(int index) {
    index_ = index;
    mark_ = QRectF();
    update();
}

// The scale multiplies paper units into pixels: zoom 150 % gives 1.5. Both the size hint and the
// sheet rectangle follow from it.
void PreviewSheet::setScale(double scale) {
    scale_ = scale;
    updateGeometry();
    update();
}

void PreviewSheet::setMark(const QRectF& rect) {
    mark_ = rect;
    update();
}

// The scaled paper plus the desk on both sides plus one shadow width. For example, a width of 210
// at scale 1.5 gives 315 + 32 + 4 = 351 pixels.
QSize PreviewSheet::sizeHint() const {
    const QSizeF paper = reportPaper(page_);
    return QSize(int(std::lround(paper.width() * scale_)) + 2 * kDesk + kShadow,
                 int(std::lround(paper.height() * scale_)) + 2 * kDesk + kShadow);
}

// Gives the sheet's pixel rectangle inside this widget. Its size comes from the paper and the
// scale, and its position from the widget's current width.
QRect PreviewSheet::sheetRect() const {
    const QSizeF paper = reportPaper(page_);
    const int w = int(std::lround(paper.width() * scale_));
    const int h = int(std::lround(paper.height() * scale_));
    // Centred across a desk wider than the sheet, at the top of a taller one.
    const int x = std::max(kDesk, (width() - w - kShadow) / 2);
    return QRect(x, kDesk, w, h);
}

// mark_ is held in paper units relative to the printable area, so it is moved by the scaled
// margins and the sheet origin. The rectangle is rounded outward and widened by one pixel on each
// side so the outline does not cover the text. An empty mark gives an empty rectangle, which
// paintEvent and search read as nothing to show.
QRect PreviewSheet::markRect() const {
    if (mark_.isEmpty()) return QRect();
    const QRect sheet = sheetRect();
    const QPointF origin(sheet.left() + page_.marginLeft * scale_,
                         sheet.top() + page_.marginTop * scale_);
    const QRectF r(origin + mark_.topLeft() * scale_, mark_.size() * scale_);
    return r.toAlignedRect().adjusted(-1, -1, 1, 1);
}

void PreviewSheet::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    const QRect sheet = sheetRect();
    // Every pixel once: the desk around the sheet, its shadow, the white sheet.
    const QRect shown = event->rect();
    // Subtracting the sheet from the exposed region keeps the desk colour from being painted under
    // the white sheet.
    for (const QRect& r : QRegion(shown).subtracted(QRegion(sheet)))
        p.fillRect(r, kDeskColor);
    // Shadow below the sheet, shifted right by kShadow. It is cut to the exposed area like the
    // other fills.
    p.fillRect(QRect(sheet.left() + kShadow, sheet.bottom() + 1, sheet.width(), kShadow) & shown,
               QColor(64, 64, 64));
    p.fillRect(QRect(sheet.right() + 1, sheet.top() + kShadow, kShadow, sheet.height()) & shown,
               QColor(64, 64, 64));
    p.fillRect(sheet & shown, Qt::white);
    // Without output, or with an index outside the pages (for example page 0 of an empty output),
    // the sheet stays blank.
    if (!output_ || index_ < 0 || index_ >= output_->pageCount()) return;
    p.save();
    // The clip keeps the renderer from drawing past the sheet onto the desk.
    p.setClipRect(sheet & event->rect());
    // The renderer's origin is the printable area: the sheet moved by the margins.
    p.translate(sheet.left() + std::lround(page_.marginLeft * scale_),
                sheet.top() + std::lround(page_.marginTop * scale_));
    // save and restore drop the translation and the clip again, so the mark below is drawn in
    // widget coordinates.
    renderPage(p, *output_, index_, scale_);
    p.restore();
    const QRect mark = markRect();
    if (!mark.isEmpty()) {
        // The translucent fill leaves the found text readable. The outline rectangle is one pixel
        // smaller because a drawn rectangle with a pen covers one more pixel to the right and
        // below.
        p.fillRect(mark, QColor(255, 230, 0, 110));
        p.setPen(QColor(230, 120, 0));
        p.drawRect(mark.adjusted(0, 0, -1, -1));
    }
}

// ---- the window ---------------------------------------------------------------------------

TFormSestP::TFormSestP(TSestava& report, const PreviewRequest& request, QWidget* parent)
    : QDialog(parent), report_(report), fromDesigner_(request.fromDesigner),
      zoomIndex_(nearestZoomIndex(request.zoom)) {
    setObjectName(QStringLiteral("FormSestP"));
    setWindowTitle(QStringLiteral("Prohlížení sestavy před tiskem"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setSizeGripEnabled(true);

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    // Order matters here. The actions must exist before the menus and the toolbar add them.
    // buildMenus creates MenuUlozit, which the toolbar's save button uses, and it calls
    // layout()->setMenuBar, so the layout must already exist.
    buildActions();
    buildMenus();
    buildToolBar();
    l->addWidget(ToolBar);

    ScrollBox = new QScrollArea(this);
    ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
    // A resizable widget lets the sheet be stretched to the viewport, which is why sheetRect
    // centres the page within the widget's width.
    ScrollBox->setWidgetResizable(true);
    ScrollBox->setBackgroundRole(QPalette::Dark);
    // The scroll area takes keyboard focus; showEvent and takeFocusBack hand focus back to it.
    ScrollBox->setFocusPolicy(Qt::StrongFocus);
    Sheet = new PreviewSheet;
    // QScrollArea takes ownership of the sheet, which was created without a parent.
    ScrollBox->setWidget(Sheet);
    l->addWidget(ScrollBox, 1);

    auto* status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    PanelAktualni = new QLabel(status);
    PanelAktualni->setObjectName(QStringLiteral("PanelAktualni"));
    PanelCelkem = new QLabel(status);
    PanelCelkem->setObjectName(QStringLiteral("PanelCelkem"));
    status->addWidget(PanelAktualni);
    status->addWidget(PanelCelkem);
    l->addWidget(status);

    // This must come after the status bar is built, because showPages ends in updateState, which
    // writes the panel labels and the zoom combo box.
    Sheet->setScale(previewZooms()[size_t(zoomIndex_)] / 100.0);
    showPages();

    // The window's place: as asked, else most of the screen.
    const QRect screen = QGuiApplication::primaryScreen()
                             ? QGuiApplication::primaryScreen()->availableGeometry()
                             : QRect(0, 0, 1024, 768);
    // The default size is 1000 pixels wide and nine tenths of the available screen height (972 on
    // a 1080-pixel screen). placeWindow also bounds it by the screen.
    placeWindow(*this, request.rect, request.position, request.state,
                QSize(1000, screen.height() * 9 / 10));
}

// Defined here, where opened_ is destroyed with the window. previewOther relies on that to bring
// the opening template back.
TFormSestP::~TFormSestP() = default;

void TFormSestP::buildActions() {
    // Each action gets its icon, a tooltip and status tip with the same hint, and a connection to
    // its slot. It is also added to the dialog itself so its shortcut works wherever the action is
    // shown.
    auto make = [this](const QString& caption, const QString& hint, QStyle::StandardPixmap icon,
                       const char* theme, auto slot) {
        auto* a = new QAction(standardIcon(icon, theme), caption, this);
        a->setToolTip(hint);
        a->setStatusTip(hint);
        connect(a, &QAction::triggered, this, slot);
        addAction(a);
        return a;
    };
    // The hint differs when the preview was opened from the designer.
    ActionZavrit = make(QStringLiteral("Zavřít náhled"),
                        fromDesigner_ ? QStringLiteral("Ukončit opravu předlohy")
                                      : QStringLiteral("Zavřít náhled"),
                        QStyle::SP_DialogCloseButton, "window-close", &TFormSestP::ZavritClick);
    ActionOprava =
        make(QStringLiteral("Oprava předlohy..."), QStringLiteral("Návrat k opravě předlohy..."),
             QStyle::SP_FileDialogDetailedView, "document-edit", &TFormSestP::OpravaClick);
    // Outside the designer this command is both hidden and disabled, and OpravaClick checks
    // fromDesigner_ again.
    ActionOprava->setVisible(fromDesigner_);
    ActionOprava->setEnabled(fromDesigner_);
    ActionTisk = make(QStringLiteral("Tisk náhledu..."), QStringLiteral("Tisk náhledu..."),
                      QStyle::SP_DialogSaveButton, nullptr, &TFormSestP::TiskClick);
    // Replaces the style pixmap given to make, because the style has no printer picture.
    ActionTisk->setIcon(printerIcon());
    ActionVlastni = make(report_.PreviewCustomCaption, report_.PreviewCustomCaption,
                         QStyle::SP_CommandLink, nullptr, &TFormSestP::VlastniClick);
    // Shown only when the report has a custom preview handler. The report also supplies the
    // caption and hint.
    ActionVlastni->setVisible(bool(report_.OnPreviewCustomEvent));
    ActionPrvni = make(QStringLiteral("První stránka"), QStringLiteral("První stránka"),
                       QStyle::SP_MediaSkipBackward, "go-first", &TFormSestP::PrvniClick);
    ActionPrvni->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Home));
    ActionPredchozi = make(QStringLiteral("Předchozí stránka"), QStringLiteral("Předchozí stránka"),
                           QStyle::SP_ArrowBack, "go-previous", &TFormSestP::PredchoziClick);
    ActionPredchozi->setShortcut(QKeySequence(Qt::Key_PageUp));
    ActionDalsi = make(QStringLiteral("Následující stránka"), QStringLiteral("Následující stránka"),
                       QStyle::SP_ArrowForward, "go-next", &TFormSestP::DalsiClick);
    ActionDalsi->setShortcut(QKeySequence(Qt::Key_PageDown));
    ActionPosledni = make(QStringLiteral("Poslední stránka"), QStringLiteral("Poslední stránka"),
                          QStyle::SP_MediaSkipForward, "go-last", &TFormSestP::PosledniClick);
    ActionPosledni->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_End));
    ActionStranka =
        make(QStringLiteral("Zobrazit stránku ..."), QStringLiteral("Zobrazit stránku ..."),
             QStyle::SP_FileDialogListView, "go-jump", &TFormSestP::StrankaClick);
    ActionHledat = make(QStringLiteral("Hledat v textu..."), QStringLiteral("Hledat v textu..."),
                        QStyle::SP_FileDialogContentsView, "edit-find", &TFormSestP::HledatClick);
    ActionHledat->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    ActionHledatDalsi =
        make(QStringLiteral("Hledat další"), QStringLiteral("Hledat další"),
             QStyle::SP_FileDialogContentsView, nullptr, &TFormSestP::HledatDalsiClick);
    ActionHledatDalsi->setShortcut(QKeySequence(Qt::Key_F3));
    // Window shortcuts are matched before the focused widget sees the key, so PageUp and PageDown
    // turn pages rather than scroll the sheet, even while the scroll area has focus.
    for (QAction* a : {ActionPrvni, ActionPredchozi, ActionDalsi, ActionPosledni, ActionHledat,
                       ActionHledatDalsi})
        a->setShortcutContext(Qt::WindowShortcut);

    // The group is exclusive, so only one zoom step can be checked. Each action captures its index
    // into previewZooms.
    auto* zooms = new QActionGroup(this);
    for (int i = 0; i < int(previewZooms().size()); ++i) {
        auto* a = new QAction(QStringLiteral("%1 %").arg(previewZooms()[size_t(i)]), this);
        a->setCheckable(true);
        a->setToolTip(kZoomHint);
        a->setStatusTip(kZoomHint);
        zooms->addAction(a);
        connect(a, &QAction::triggered, this, [this, i] { setZoomIndex(i); });
        ZoomActions << a;
    }
    // Each save action captures its kind as an int, and UlozClick converts it back to PreviewSave.
    for (const SaveCommand& c : kSaveCommands) {
        auto* a = new QAction(QString::fromUtf16(c.caption), this);
        a->setStatusTip(a->text());
        const int kind = int(c.kind);
        connect(a, &QAction::triggered, this, [this, kind] { UlozClick(kind); });
        SaveActions << a;
    }
}

void TFormSestP::buildMenus() {
    auto* bar = new QMenuBar(this);
    QMenu* soubor = bar->addMenu(QStringLiteral("&Soubor"));
    soubor->addAction(ActionTisk);
    // This submenu is also the popup of the toolbar's save button, so buildToolBar must run after
    // this method.
    MenuUlozit = soubor->addMenu(QStringLiteral("Uložit do souboru"));
    MenuUlozit->setIcon(standardIcon(QStyle::SP_DialogSaveButton, "document-save"));
    MenuUlozit->addActions(SaveActions);
    soubor->addSeparator();
    soubor->addAction(ActionVlastni);
    soubor->addAction(ActionOprava);
    soubor->addSeparator();
    soubor->addAction(ActionZavrit);
    QMenu* strana = bar->addMenu(QStringLiteral("S&tránka"));
    strana->addActions({ActionPrvni, ActionPredchozi, ActionDalsi, ActionPosledni});
    strana->addSeparator();
    strana->addAction(ActionStranka);
    strana->addSeparator();
    strana->addActions({ActionHledat, ActionHledatDalsi});
    QMenu* meritko = bar->addMenu(QStringLiteral("&Měřítko"));
    // Without this, the zoom hint set on the actions would not show in the menu.
    meritko->setToolTipsVisible(true);
    meritko->addActions(ZoomActions);
    // The menu bar sits above the layout's items, so it lies above the toolbar added in the
    // constructor.
    layout()->setMenuBar(bar);
}

void TFormSestP::buildToolBar() {
    ToolBar = new QToolBar(this);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    ToolBar->setIconSize(QSize(20, 20));
    auto addWithText = [this](QAction* a) {
        ToolBar->addAction(a);
        // The toolbar creates a tool button for the action. The style is changed only when that
        // widget really is a QToolButton.
        if (auto* b = qobject_cast<QToolButton*>(ToolBar->widgetForAction(a)))
            b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    };
    addWithText(ActionZavrit);
    addWithText(ActionOprava);
    ToolBar->addSeparator();
    addWithText(ActionTisk);
    auto* save = new QToolButton(ToolBar);
    save->setObjectName(QStringLiteral("ButtonUlozit"));
    save->setText(QStringLiteral("Uložit do souboru"));
    save->setToolTip(QStringLiteral("Uložit do souboru"));
    save->setIcon(standardIcon(QStyle::SP_DialogSaveButton, "document-save"));
    save->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    save->setMenu(MenuUlozit);
    // An instant popup opens the save menu on any click; the button has no action of its own.
    save->setPopupMode(QToolButton::InstantPopup);
    ToolBar->addWidget(save);
    addWithText(ActionVlastni);
    ToolBar->addSeparator();
    ToolBar->addActions({ActionPrvni, ActionPredchozi, ActionDalsi, ActionPosledni});
    ToolBar->addAction(ActionStranka);
    ToolBar->addSeparator();
    ComboZoom = new QComboBox(ToolBar);
    ComboZoom->setObjectName(QStringLiteral("ComboZoom"));
    ComboZoom->setToolTip(kZoomHint);
    ComboZoom->setStatusTip(kZoomHint);
    // Click focus keeps the combo box out of the Tab order.
    ComboZoom->setFocusPolicy(Qt::ClickFocus);
    for (QAction* a : ZoomActions)
        ComboZoom->addItem(a->text());
    // activated fires only on a user's choice, so updateState's setCurrentIndex does not loop back
    // into setZoomIndex.
    connect(ComboZoom, &QComboBox::activated, this, &TFormSestP::setZoomIndex);
    ToolBar->addWidget(ComboZoom);
    ToolBar->addSeparator();
    // ActionHledatDalsi is left off the toolbar; it is reached from the menu and F3.
    ToolBar->addAction(ActionHledat);
}

void TFormSestP::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Focus goes to the scroll area so the page keys and scrolling work as soon as the window
    // appears.
    ScrollBox->setFocus();
}

int TFormSestP::pageCount() const {
    return report_.output.pageCount();
}

// Re-reads the output after anything that may have replaced the pages: the constructor, the custom
// event, a print or another run. current_ is clamped to the new page count; for example, page
// index 9 of 10 becomes 3 when only 4 pages remain, and 0 when there are none. The old search hit
// is dropped.
void TFormSestP::showPages() {
    Sheet->setPages(&report_.output, report_.definition.page);
    current_ = std::clamp(current_, 0, std::max(0, pageCount() - 1));
    hit_ = TextHit();
    Sheet->setPage(current_);
    updateState();
}

void TFormSestP::updateState() {
    const int n = pageCount();
    // With no pages, the current page reads 0 instead of 1.
    PanelAktualni->setText(QStringLiteral("Aktuální stránka: %1").arg(n ? current_ + 1 : 0));
    PanelCelkem->setText(QStringLiteral("Celkem stran: %1").arg(n));
    ActionPrvni->setEnabled(current_ > 0);
    ActionPredchozi->setEnabled(current_ > 0);
    ActionDalsi->setEnabled(current_ + 1 < n);
    ActionPosledni->setEnabled(current_ + 1 < n);
    // setChecked does not emit triggered and setCurrentIndex does not emit activated, so
    // refreshing the zoom controls does not call setZoomIndex again.
    ZoomActions[zoomIndex_]->setChecked(true);
    ComboZoom->setCurrentIndex(zoomIndex_);
}

void TFormSestP::setCurrentPage(int index) {
    // Any index is clamped to the existing pages, so a request for -1 or for one past the end
    // lands on the first or last page.
    index = std::clamp(index, 0, std::max(0, pageCount() - 1));
    if (index != current_) {
        current_ = index;
        Sheet->setPage(index);
        // The view jumps to the top only when the page really changed.
        ScrollBox->verticalScrollBar()->setValue(0);
    }
    updateState();
}

int TFormSestP::zoom() const {
    return previewZooms()[size_t(zoomIndex_)];
}

void TFormSestP::setZoomIndex(int index) {
    // Indexes outside the zoom table are ignored, and the zoom stays as it was.
    if (index < 0 || index >= int(previewZooms().size())) return;
    zoomIndex_ = index;
    Sheet->setScale(zoom() / 100.0);
    updateState();
}

// ---- commands -------------------------------------------------------------------------------

void TFormSestP::ZavritClick() {
    // showPreviewWindow passes 1 on as its own result.
    done(1);
}

void TFormSestP::OpravaClick() {
    // 0 ends the preview with the return to template editing.
    if (fromDesigner_) done(0);
}

void TFormSestP::VlastniClick() {
    if (!report_.OnPreviewCustomEvent) return;
    // The handler gets the report and the 0-based current page. showPages then re-reads the output
    // and clamps the page, so anything the handler changed is shown.
    report_.OnPreviewCustomEvent(report_, current_);
    showPages();
}

void TFormSestP::PrvniClick() {
    setCurrentPage(0);
}

void TFormSestP::PredchoziClick() {
    setCurrentPage(current_ - 1);
}

void TFormSestP::DalsiClick() {
    setCurrentPage(current_ + 1);
}

void TFormSestP::PosledniClick() {
    // With no pages this asks for -1, which setCurrentPage clamps to 0.
    setCurrentPage(pageCount() - 1);
}

// Turns the typed page number into a 0-based index, or -1 when the text is not a whole number. The
// value is clamped to 1..pageCount first: " 7 " with 5 pages gives 4, "0" or "-3" gives 0, and
// with no pages every number gives 0.
int TFormSestP::pageOfAnswer(const QString& answer, int pageCount) {
    bool ok = false;
    const qlonglong n = answer.trimmed().toLongLong(&ok);
    if (!ok) return -1;
    return int(std::clamp<qlonglong>(n, 1, std::max(1, pageCount))) - 1;
}

void TFormSestP::StrankaClick() {
    // The box opens with the current page as a 1-based number.
    QString value = QString::number(current_ + 1);
    if (!Platform::current().inputQuery(QStringLiteral("Výběr stránky"),
                                        QStringLiteral("Stránka číslo:"), value))
        return;
    const int page = pageOfAnswer(value, pageCount());
    if (page >= 0) setCurrentPage(page);
    takeFocusBack();
}

void TFormSestP::takeFocusBack() {
    // The page keys go on working after a box has closed.
    activateWindow();
    ScrollBox->setFocus();
}

void TFormSestP::search(bool next) {
    // The previous hit is passed only when continuing from a hit that is still valid, so findText
    // can go on after it; otherwise it gets none.
    const TextHit* after = next && hit_.found() ? &hit_ : nullptr;
    const TextHit hit = findText(report_.output, searchText_, current_, after);
    if (!hit.found()) {
        // Forgetting the hit makes the next continued search start again without a previous hit.
        hit_ = TextHit();
        Sheet->setMark(QRectF());
        Platform::current().information(QStringLiteral("Hledaný text nebyl nalezen"),
                                        QStringLiteral("Informace"));
        takeFocusBack();
        return;
    }
    takeFocusBack();
    // The page is changed before the mark is set, because setPage clears the mark.
    setCurrentPage(hit.page);
    hit_ = hit;
    Sheet->setMark(hit.rect);
    const QRect mark = Sheet->markRect();
    // Scrolls so the mark's centre is in view with 40 pixels of room beyond each half of the mark.
    ScrollBox->ensureVisible(mark.center().x(), mark.center().y(), mark.width() / 2 + 40,
                             mark.height() / 2 + 40);
}

void TFormSestP::HledatClick() {
    QString value = searchText_;
    // The box is prefilled with the last search text. Cancel or an empty answer leaves searchText_
    // as it was.
    if (!Platform::current().inputQuery(QStringLiteral("Hledání"), QStringLiteral("Hledaný text:"),
                                        value) ||
        value.isEmpty())
        return;
    searchText_ = value;
    search(false);
}

void TFormSestP::HledatDalsiClick() {
    // With nothing searched yet, F3 asks for a text first.
    if (searchText_.isEmpty()) {
        HledatClick();
        return;
    }
    search(true);
}

void TFormSestP::UlozClick(int kind) {
    const auto k = PreviewSave(kind);
    // The save kind decides the file dialog's filter and the extension added to a name typed
    // without one.
    const PreviewSaveFormat format = previewSaveFormat(k);
    Platform& ui = Platform::current();
    QString file = ui.saveFileName(QStringLiteral("Výběr souboru"), report_.templateDirectory(),
                                   format.filter);
    if (file.isEmpty()) return;
    file = withDefaultExtension(file, format.extension);
    // The busy cursor lasts for the whole save and goes when this scope ends.
    BusyCursor busy;
    // current_ is passed for the kinds that save only the page shown.
    if (!savePreview(report_, k, file, current_))
        ui.error(QStringLiteral("Výstupní soubor se nepodařilo uložit."));
}

void TFormSestP::TiskClick() {
    Platform& ui = Platform::current();
    // With no printer installed, the print dialog is not opened at all.
    if (ui.printers().isEmpty()) {
        ui.warning(QStringLiteral("V systému není nainstalovaná žádná tiskárna."),
                   QStringLiteral("Varování"));
        return;
    }
    TSestPrintDlg dialog(report_, this);
    const int answer = ui.execModal(dialog);
    // The print dialog can ask for a preview of other settings instead of printing.
    if (answer == TSestPrintDlg::PreviewResult) {
        previewOther(dialog.settings());
        return;
    }
    if (answer != QDialog::Accepted) return;
    const int result = printFromPreview(report_, dialog.settings(), current_);
    // Printing can prepare the report again, so the pages and the page count are re-read.
    showPages();
    // A failed run has said why; a cancel needs no word; the printer layer only answers (and
    // a component without one cannot print at all).
    if (result == seOutput || result == seNotReady)
        ui.error(QStringLiteral("Sestavu se nepodařilo vytisknout."));
    else if (result == seNoPrinter)
        ui.warning(QStringLiteral("V systému není nainstalovaná žádná tiskárna."),
                   QStringLiteral("Varování"));
}

// Returns true without a run when needsOwnRun says the settings need none. Otherwise the report is
// prepared again with the dialog's template and one-record choice, and false is returned when that
// preparation fails.
bool TFormSestP::previewOther(const TPrintDialogTyp& settings) {
    if (!needsOwnRun(report_, settings)) return true;
    // The template the window opened with comes back when it closes; the one shown before is
    // left for the new one.
    auto shown = std::make_unique<RunState>(report_);
    // RunState is made before any change, so destroying it brings back the report state it
    // captured.
    shown->apply(settings.templateFile, settings.oneRecord);
    const int result = report_.Prepare();
    // Any result other than seOk counts as a failed run.
    if (result != seOk) {
        shown.reset(); // the pages shown before
        showPages();
        return false;
    }
    // The first successful run keeps its RunState for the rest of the window's life. Later runs
    // drop theirs, so only the opening template is restored when the window closes.
    if (!opened_) {
        opened_ = std::move(shown);
        opened_->keepPages();
    } else {
        // Only the template the window opened with is put back; this run's pages stay.
        shown->forget();
    }
    // A new output starts at its first page.
    current_ = 0;
    showPages();
    return true;
}

// Sets the window's geometry in one of three ways: the given rectangle as designed, the given size
// centred on the primary screen's free area, or the fallback size bounded by that area. A missing
// primary screen is treated as 1024x768. An empty rectangle leaves the current geometry or size
// alone. The window state is set last, so a maximized or minimized window keeps the placed
// geometry as its normal one.
void placeWindow(QWidget& window, const QRect& rect, PreviewRequest::Position position,
                 PreviewRequest::State state, const QSize& fallback) {
    const QRect screen = QGuiApplication::primaryScreen()
                             ? QGuiApplication::primaryScreen()->availableGeometry()
                             : QRect(0, 0, 1024, 768);
    switch (position) {
    case PreviewRequest::Position::Designed:
        if (!rect.isEmpty()) window.setGeometry(rect);
        break;
    case PreviewRequest::Position::ScreenCenter:
        if (!rect.isEmpty()) window.resize(rect.size());
        window.move(screen.center() - window.rect().center());
        break;
    case PreviewRequest::Position::Default:
        window.resize(fallback.boundedTo(screen.size()));
        break;
    }
    if (state == PreviewRequest::State::Maximized)
        window.setWindowState(Qt::WindowMaximized);
    else if (state == PreviewRequest::State::Minimized)
        window.setWindowState(Qt::WindowMinimized);
}

// The active window becomes the parent. Any result other than 1, including a plain rejection, is
// reported as 0.
int showPreviewWindow(TSestava& report, const PreviewRequest& request) {
    TFormSestP window(report, request, QApplication::activeWindow());
    return Platform::current().execModal(window) == 1 ? 1 : 0;
}

} // namespace brix::report
