/*
 * Implements the non-virtual parts of Platform and the helpers that place windows on screen. One
 * installed platform pointer is shared by current() and install(), and a platform clears it when
 * it is destroyed. When nothing is installed, current() falls back to a QtPlatform made on first
 * use. Every convenience box builds a MessageBox and goes through the virtual messageBox(), so an
 * implementation covers all of them by overriding that one method. The printer helpers work from
 * printers() and currentPrinterIndex(). The base printing, progress and geometry defaults do
 * nothing or fail with a Czech text. The window helpers take a screen's available area less the
 * window frame and fit rectangles into it.
 */
#include "platform.h"

#include "qtplatform.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace brix {

namespace {
// Not owned. It points at whatever install() last received.
Platform* g_installed = nullptr;
} // namespace

// Button::None, and any value not listed, falls through to an empty string.
QString buttonText(Button b) {
    switch (b) {
    case Button::Ok:
        return QStringLiteral("OK");
    case Button::Cancel:
        return QStringLiteral("Storno");
    case Button::Yes:
        return QStringLiteral("Ano");
    case Button::No:
        return QStringLiteral("Ne");
    case Button::Abort:
        return QStringLiteral("Přerušit");
    case Button::Retry:
        return QStringLiteral("Opakovat");
    case Button::Ignore:
        return QStringLiteral("Ignorovat");
    case Button::None:
        break;
    }
    return {};
}

QList<Button> buttonList(Buttons buttons) {
    QList<Button> out;
    // The order is fixed here, not taken from the bit values, and None never appears. Ok|Cancel
    // gives [Ok, Cancel], and Yes|No|Cancel gives [Yes, No, Cancel].
    for (Button b : {Button::Yes, Button::No, Button::Ok, Button::Cancel, Button::Abort,
                     Button::Retry, Button::Ignore})
        if (buttons.testFlag(b)) out << b;
    return out;
}

QString describeButtons(Buttons buttons) {
    QStringList names;
    for (Button b : buttonList(buttons))
        names << buttonText(b);
    // Yes|No|Cancel becomes "Ano|Ne|Storno".
    return names.join(QLatin1Char('|'));
}

// Cancel is preferred, then No, then Abort; otherwise the answer is the only button, if there is
// one. Yes|No gives No, Ok alone gives Ok, and Yes|Retry gives None.
Button MessageBox::escapeAnswer() const {
    if (buttons.testFlag(Button::Cancel)) return Button::Cancel;
    if (buttons.testFlag(Button::No)) return Button::No;
    if (buttons.testFlag(Button::Abort)) return Button::Abort;
    QList<Button> all = buttonList(buttons);
    return all.size() == 1 ? all.first() : Button::None;
}

// Configured names match case-insensitively. The driver description is lowercased first, so any
// capitalisation of the phrases matches.
bool isTextOnlyPrinter(const PrinterInfo& printer, const QStringList& configuredTextPrinters) {
    for (const QString& name : configuredTextPrinters)
        if (name.compare(printer.name, Qt::CaseInsensitive) == 0) return true;
    QString model = printer.makeAndModel.toLower();
    return model.contains(QLatin1String("text-only")) ||
           model.contains(QLatin1String("text only")) ||
           model.contains(QLatin1String("raw text")) ||
           model.contains(QStringLiteral("jen textová"));
}

// The pointer is cleared only when this platform is the installed one. Destroying a platform that
// has already been replaced leaves the current one in place, and current() never returns a
// destroyed platform.
Platform::~Platform() {
    if (g_installed == this) g_installed = nullptr;
}

Progress::~Progress() = default;

std::unique_ptr<Progress> Platform::beginProgress(const ProgressRequest&) {
    return std::make_unique<SilentProgress>();
}

Platform& Platform::current() {
    if (g_installed) return *g_installed;
    // The fallback is a function-local static, made on the first call with nothing installed and
    // kept until the program ends.
    static QtPlatform fallback;
    return fallback;
}

Platform* Platform::install(Platform* p) {
    Platform* previous = g_installed;
    // install(nullptr) makes current() return the fallback again.
    g_installed = p;
    return previous;
}

void Platform::tellUser(MessageKind kind, const QString& cap, const QString& text) {
    // Any kind other than Error or Warning gets the information icon.
    messageBox({cap, text,
                kind == MessageKind::Error     ? MessageIcon::Error
                : kind == MessageKind::Warning ? MessageIcon::Warning
                                               : MessageIcon::Information,
                Button::Ok});
}

bool Platform::askUser(const QString& cap, const QString& text) {
    // askYesNo takes the text before the caption, so the arguments are swapped here.
    return askYesNo(text, cap);
}

void Platform::error(const QString& text) {
    messageBox({caption::Chyba, text, MessageIcon::Error, Button::Ok});
}

void Platform::warning(const QString& text, const QString& cap) {
    messageBox({cap, text, MessageIcon::Warning, Button::Ok});
}

void Platform::information(const QString& text, const QString& cap) {
    messageBox({cap, text, MessageIcon::Information, Button::Ok});
}

void Platform::message(const QString& text) {
    messageBox({caption::Zprava, text, MessageIcon::Information, Button::Ok});
}

bool Platform::askYesNo(const QString& text, const QString& cap, Button defaultButton) {
    // Only Yes counts as true. Escape on a Yes/No box resolves to No through escapeAnswer.
    return messageBox({cap, text, MessageIcon::Question, Button::Yes | Button::No,
                       defaultButton}) == Button::Yes;
}

bool Platform::askOkCancel(const QString& text, const QString& cap) {
    return messageBox({cap, text, MessageIcon::Question, Button::Ok | Button::Cancel}) ==
           Button::Ok;
}

Button Platform::askYesNoCancel(const QString& text, const QString& cap, Button defaultButton) {
    return messageBox({cap, text, MessageIcon::Question, Button::Yes | Button::No | Button::Cancel,
                       defaultButton});
}

QString Platform::inputBox(const QString& cap, const QString& prompt, const QString& defaultValue) {
    QString value = defaultValue;
    // On cancel the default comes back, so a cancel cannot be told apart from accepting the
    // default.
    if (!inputQuery(cap, prompt, value)) return defaultValue;
    return value;
}

QStringList Platform::printerNames() const {
    QStringList names;
    for (const PrinterInfo& p : printers())
        names << p.name;
    return names;
}

QString Platform::currentPrinterName() const {
    // An index of -1 or one out of range gives an empty name. The printer list is fetched anew on
    // each call.
    int i = currentPrinterIndex();
    QList<PrinterInfo> all = printers();
    return i >= 0 && i < all.size() ? all[i].name : QString();
}

bool Platform::isTextPrinter(int index) const {
    QList<PrinterInfo> all = printers();
    if (index < 0 || index >= all.size()) return false;
    return isTextOnlyPrinter(all[index], machineConfig().textPrinters);
}

GraphicJob::~GraphicJob() = default;

QSizeF PrinterDetails::printable() const {
    // Each dimension is clamped at zero: a width of 210 with margins of 110 and 110 gives 0, not
    // -10.
    return QSizeF(std::max(0.0, paper.width() - minMargins.left() - minMargins.right()),
                  std::max(0.0, paper.height() - minMargins.top() - minMargins.bottom()));
}

// A platform without printing support knows no printer details and starts no job.
PrinterDetails Platform::printerDetails(int) const {
    return {};
}

bool Platform::setPrinterLandscape(int, bool) {
    return false;
}

bool Platform::printerProperties(int) {
    return false;
}

std::unique_ptr<GraphicJob> Platform::beginGraphicJob(int, const PrintJobOptions&, QString* error) {
    // The error text is written only when the caller passes a pointer for it.
    if (error) *error = QStringLiteral("Tisk není v tomto prostředí k dispozici.");
    return nullptr;
}

bool Platform::printRaw(int, const PrintJobOptions&, const QByteArray&, QString* error) {
    if (error) *error = QStringLiteral("Tisk není v tomto prostředí k dispozici.");
    return false;
}

QRect Platform::formGeometry(const QString&) const {
    return {};
}

void Platform::setFormGeometry(const QString&, const QRect&) {}

namespace {

QRect availableFor(const QWidget* w, const QPoint& at) {
    // The screen under the point is used, else the widget's screen, else the primary one. With no
    // screen at all the result is a null rectangle.
    QScreen* screen = QGuiApplication::screenAt(at);
    if (!screen && w) screen = w->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// The frame the window manager draws around a window: the window's own once it is shown, else
// that of another window on screen, else a usual one.
QMargins frameOf(const QWidget& w) {
    auto of = [](const QWidget* x) {
        // Each margin is the gap between the outer frame and the client geometry on that side.
        const QRect f = x->frameGeometry(), g = x->geometry();
        return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(),
                        f.bottom() - g.bottom());
    };
    if (w.isVisible()) return of(&w);
    for (const QWidget* t : QApplication::topLevelWidgets())
        if (t->isVisible() && t->isWindow() && t->windowType() != Qt::Popup &&
            t->windowType() != Qt::ToolTip && t->windowType() != Qt::SplashScreen)
            return of(t);
    return QMargins(4, 28, 4, 4);
}

// The rectangle moved (and, when larger, shrunk) into the area.
QRect fitted(QRect r, const QRect& area) {
    // An empty area leaves the rectangle unchanged. The rectangle is shrunk first so that it can
    // fit, and left/top are fixed last so the top-left corner ends inside. With an area 1024 wide,
    // a rectangle at x 900 and 300 wide has its right edge at 1199 and is moved to end at 1023, so
    // it starts at 724.
    if (area.isEmpty()) return r;
    r.setWidth(std::min(r.width(), area.width()));
    r.setHeight(std::min(r.height(), area.height()));
    if (r.right() > area.right()) r.moveRight(area.right());
    if (r.bottom() > area.bottom()) r.moveBottom(area.bottom());
    if (r.left() < area.left()) r.moveLeft(area.left());
    if (r.top() < area.top()) r.moveTop(area.top());
    return r;
}

} // namespace

bool restoreFormGeometry(QWidget& window) {
    const QString name = window.objectName();
    if (name.isEmpty()) return false;
    const QRect kept = Platform::current().formGeometry(name);
    if (!kept.isValid()) return false;
    // The kept rectangle's centre picks the screen, so a window goes back to the monitor it was
    // left on while that monitor exists.
    QRect r = fitted(kept, availableFor(&window, kept.center()) - frameOf(window));
    // The minimum size is applied after fitting, so a window can still extend past a screen
    // smaller than its minimum.
    r.setWidth(std::max(r.width(), window.minimumWidth()));
    r.setHeight(std::max(r.height(), window.minimumHeight()));
    window.setGeometry(r);
    return true;
}

void rememberFormGeometry(const QWidget& window) {
    // An empty object name or an invalid geometry stores nothing.
    if (window.objectName().isEmpty() || !window.geometry().isValid()) return;
    Platform::current().setFormGeometry(window.objectName(), window.geometry());
}

void placeForm(QWidget& window, QSize size, const QWidget* over) {
    // The window is centred on `over`, else on the available area of the screen under the window's
    // current centre.
    const QPoint centre = over ? over->geometry().center()
                               : availableFor(&window, window.geometry().center()).center();
    const QRect area = availableFor(over ? over : &window, centre) - frameOf(window);
    size = size.expandedTo(window.minimumSize());
    QRect r(QPoint(0, 0), size);
    r.moveCenter(centre);
    window.setGeometry(fitted(r, area));
}

QSize roomOnScreen(const QWidget& window) {
    // (-1,-1) marks that there is no point to look up. A hidden window without a parent falls to
    // its own or the primary screen.
    const QPoint at = window.isVisible()      ? window.geometry().center()
                      : window.parentWidget() ? window.parentWidget()->window()->geometry().center()
                                              : QPoint(-1, -1);
    QScreen* screen = at == QPoint(-1, -1) ? nullptr : QGuiApplication::screenAt(at);
    if (!screen) screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    // With no screen at all, the size is left unlimited.
    if (!screen) return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    return (screen->availableGeometry() - frameOf(window)).size();
}

void placeBeside(QWidget& window, const QWidget& other) {
    const QRect frame = other.frameGeometry();
    const QRect area = availableFor(&other, frame.center()) - frameOf(window);
    // The window's own frame is not known before it is shown: take that of the other one.
    const int left = other.geometry().left() - frame.left();
    const int top = other.geometry().top() - frame.top();
    const QSize size = window.size().expandedTo(window.sizeHint());
    // The outer width counts the frame on both sides, estimated from the other window's left
    // border. With a frame from 100 to 599, a border of 4, a width of 400 and area.right 1919,
    // outerWidth is 408 and rightRoom is 1320, so the window starts at 604.
    const int outerWidth = size.width() + 2 * left;
    QRect r(QPoint(0, 0), size);
    r.moveTop(frame.top() + top);
    const int rightRoom = area.right() - frame.right(), leftRoom = frame.left() - area.left();
    if (outerWidth <= rightRoom) {
        r.moveLeft(frame.right() + 1 + left);
    } else if (outerWidth <= leftRoom) {
        // This mirrors the right-hand case, ending one frame border before the other window's left
        // edge.
        r.moveRight(frame.left() - 1 - left);
    } else if (frame.bottom() + size.height() + top <= area.bottom()) {
        r.moveLeft(frame.left() + left);
        // Below the other window, left-aligned with it, when its height fits under it.
        r.moveTop(frame.bottom() + 1 + top);
    } else if (rightRoom >= leftRoom) {
        // No room anywhere: against the screen's edge on the roomier side, covering as little
        // of the other window as it can.
        r.moveRight(area.right());
    } else {
        // Left is the roomier side here, so the window is put against the area's left edge.
        r.moveLeft(area.left());
    }
    // Fitting last keeps every chosen position inside the available area, shrinking the window if
    // it is larger than the area.
    window.setGeometry(fitted(r, area));
}

bool ZasuvkaInit() {
    // A false answer from the platform is passed on unchanged.
    return Platform::current().cashDrawer(DrawerCommand::Init);
}

bool ZasuvkaOtevri() {
    return Platform::current().cashDrawer(DrawerCommand::Open);
}

} // namespace brix
