/*
 * Implements the Platform interface on a Qt desktop. Every modal call first checks for the
 * offscreen platform; there it logs and returns what Escape would give instead of blocking, and
 * otherwise parents the dialog to the active window. The machine configuration is loaded lazily on
 * first use unless the constructor was given one, and form positions are kept in it and written
 * through to storage. Clipboard formats travel under their own MIME types, printers are chosen by
 * name from the installed list, and busy cursors nest through a counter.
 */
#include "qtplatform.h"

#include "cashdrawer.h"
#include "progress_window.h"

#include <QApplication>
#include <QClipboard>
#include <QDebug>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QMimeData>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSpacerItem>
#include <QUrl>

#include <algorithm>
#include <map>

namespace brix {

namespace {

QWidget* dialogParent() {
    return QApplication::activeWindow();
}

// Without a screen nobody can answer a modal window; rather than hang, the window counts as
// closed with Escape.  (Tests install the scripted platform instead.)
bool headless(const QString& what) {
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) return false;
    qWarning().noquote() << "Brix: no screen for" << what;
    return true;
}

QMessageBox::Icon qtIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// Ok and Yes accept, No has its own role, Cancel and Abort reject, and every other button becomes
// an action button.
QMessageBox::ButtonRole qtRole(Button b) {
    switch (b) {
    case Button::Ok:
    case Button::Yes:
        return QMessageBox::AcceptRole;
    case Button::No:
        return QMessageBox::NoRole;
    case Button::Cancel:
    case Button::Abort:
        return QMessageBox::RejectRole;
    default:
        return QMessageBox::ActionRole;
    }
}

} // namespace

QtPlatform::QtPlatform() = default;

QtPlatform::QtPlatform(MachineConfig config) : configLoaded_(true), config_(std::move(config)) {}

const MachineConfig& QtPlatform::machineConfig() const {
    // Loads only once, even though the method is const, by writing to the mutable fields; a
    // configuration passed to the constructor is never replaced.
    if (!configLoaded_) {
        config_ = MachineConfig::loadDefault();
        configLoaded_ = true;
    }
    return config_;
}

QRect QtPlatform::formGeometry(const QString& form) const {
    return machineConfig().formGeometry.value(form);
}

void QtPlatform::setFormGeometry(const QString& form, const QRect& geometry) {
    // Called for its effect: the configuration must be loaded before config_ is changed, or a
    // later lazy load would overwrite the new place.
    machineConfig();
    // An invalid rectangle, or one equal to the stored place, writes nothing.
    if (!geometry.isValid() || config_.formGeometry.value(form) == geometry) return;
    config_.formGeometry.insert(form, geometry);
    // A configuration that cannot be written only forgets the place for the next run.
    MachineConfig::saveFormGeometry(config_.path, form, geometry);
}

std::unique_ptr<QMessageBox> makeMessageBox(const MessageBox& box, QWidget* parent,
                                            std::map<QAbstractButton*, Button>* answers) {
    auto mb = std::make_unique<QMessageBox>(qtIcon(box.icon), box.caption, box.text,
                                            QMessageBox::NoButton, parent);
    QList<Button> all = buttonList(box.buttons);
    // A box without buttons still gets OK, and a box without a named default uses its first button
    // as the default.
    if (all.isEmpty()) all << Button::Ok;
    Button def = box.defaultButton == Button::None ? all.first() : box.defaultButton;
    Button esc = box.escapeAnswer();
    int buttons = 0;
    for (Button b : all) {
        QPushButton* pb = mb->addButton(buttonText(b), qtRole(b));
        if (answers) (*answers)[pb] = b;
        if (b == def) mb->setDefaultButton(pb);
        if (b == esc) mb->setEscapeButton(pb);
        // Each button claims its size hint plus 12 pixels of spacing.
        buttons += pb->sizeHint().width() + 12;
    }
    // The title bar shows the caption beside its icon and its own three buttons: room for
    // them all, and for the box's buttons, whatever the text's own width.
    const QFontMetrics title(QApplication::font("QMdiSubWindowTitleBar"));
    // For a caption 100 pixels wide this asks for 100 + 96 + 48 = 244; with two 80-pixel buttons
    // (184 in all) the spacer is 244 wide.
    const int caption = title.horizontalAdvance(box.caption) + 3 * 32 + 48;
    // The spacer takes a new row across all columns; a layout that is not a grid gets no spacer.
    if (auto* grid = qobject_cast<QGridLayout*>(mb->layout()))
        grid->addItem(new QSpacerItem(std::max(caption, buttons), 0, QSizePolicy::Minimum,
                                      QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    return mb;
}

Button QtPlatform::messageBox(const MessageBox& box) {
    if (headless(QStringLiteral("box [%1] %2").arg(box.caption, box.text)))
        return box.escapeAnswer();
    std::map<QAbstractButton*, Button> answers;
    std::unique_ptr<QMessageBox> mb = makeMessageBox(box, dialogParent(), &answers);
    mb->exec();
    // A null or unmapped clicked button gives the escape answer.
    auto it = answers.find(mb->clickedButton());
    return it == answers.end() ? box.escapeAnswer() : it->second;
}

bool QtPlatform::inputQuery(const QString& cap, const QString& prompt, QString& value,
                            bool password) {
    if (headless(QStringLiteral("input box [%1] %2").arg(cap, prompt))) return false;
    // value is both the initial text and the result, and it changes only when the dialog is
    // accepted.
    QInputDialog dlg(dialogParent());
    dlg.setWindowTitle(cap);
    dlg.setLabelText(prompt);
    dlg.setTextValue(value);
    dlg.setTextEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
    dlg.setOkButtonText(buttonText(Button::Ok));
    dlg.setCancelButtonText(buttonText(Button::Cancel));
    if (dlg.exec() != QDialog::Accepted) return false;
    value = dlg.textValue();
    return true;
}

QString QtPlatform::openFileName(const QString& cap, const QString& dir, const QString& filter) {
    if (headless(cap)) return {};
    return QFileDialog::getOpenFileName(dialogParent(), cap, dir, filter);
}

QString QtPlatform::saveFileName(const QString& cap, const QString& dir, const QString& filter) {
    if (headless(cap)) return {};
    return QFileDialog::getSaveFileName(dialogParent(), cap, dir, filter);
}

QString QtPlatform::directoryName(const QString& cap, const QString& dir) {
    if (headless(cap)) return {};
    return QFileDialog::getExistingDirectory(dialogParent(), cap, dir);
}

int QtPlatform::execModal(QDialog& form) {
    // The log names the form by its object name, or by its title when it has none.
    if (headless(form.objectName().isEmpty() ? form.windowTitle() : form.objectName()))
        return QDialog::Rejected;
    return form.exec();
}

void QtPlatform::beep() {
    QApplication::beep();
}

void QtPlatform::pushBusyCursor() {
    // Qt stacks override cursors, so each push needs one pop; busyDepth_ stops surplus pops from
    // restoring a cursor that was set elsewhere.
    ++busyDepth_;
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void QtPlatform::popBusyCursor() {
    if (busyDepth_ == 0) return;
    --busyDepth_;
    QApplication::restoreOverrideCursor();
}

std::unique_ptr<Progress> QtPlatform::beginProgress(const ProgressRequest& request) {
    return showProgressWindow(request);
}

QString QtPlatform::clipboardMimeType(const QString& format) {
    // The format is lower-cased, so "Rows" and "ROWS" both map to application/x-brix-rows.
    return QStringLiteral("application/x-brix-") + format.toLower();
}

void QtPlatform::setClipboard(const QString& plainText, const QString& format,
                              const QByteArray& data) {
    // The clipboard takes ownership of the QMimeData.
    auto* mime = new QMimeData;
    mime->setText(plainText);
    // Without a format, only plain text is placed on the clipboard.
    if (!format.isEmpty()) mime->setData(clipboardMimeType(format), data);
    QApplication::clipboard()->setMimeData(mime);
}

QString QtPlatform::clipboardText() const {
    return QApplication::clipboard()->text();
}

bool QtPlatform::clipboardHasFormat(const QString& format) const {
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    return mime && mime->hasFormat(clipboardMimeType(format));
}

QByteArray QtPlatform::clipboardData(const QString& format) const {
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    return mime ? mime->data(clipboardMimeType(format)) : QByteArray();
}

QList<PrinterInfo> QtPlatform::printers() const {
    QList<PrinterInfo> out;
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters())
        out << PrinterInfo{info.printerName(), info.makeAndModel()};
    return out;
}

int QtPlatform::defaultPrinterIndex() const {
    QString name = QPrinterInfo::defaultPrinterName();
    QList<PrinterInfo> all = printers();
    for (int i = 0; i < all.size(); ++i)
        if (all[i].name == name) return i;
    // If the system default is missing from the list, the first printer is used; an empty list
    // gives -1.
    return all.isEmpty() ? -1 : 0;
}

bool QtPlatform::selectPrinter(int index) {
    QList<PrinterInfo> all = printers();
    if (index < 0 || index >= all.size()) return false;
    // The printer is looked up again by name, so one that has gone since listing is refused.
    if (QPrinterInfo::printerInfo(all[index].name).isNull()) return false;
    selectedPrinter_ = all[index].name;
    return true;
}

int QtPlatform::currentPrinterIndex() const {
    QList<PrinterInfo> all = printers();
    for (int i = 0; i < all.size(); ++i)
        if (!selectedPrinter_.isEmpty() && all[i].name == selectedPrinter_) return i;
    return defaultPrinterIndex();
}

bool QtPlatform::cashDrawer(DrawerCommand command) {
    // A CashDrawer is built from the current configuration on every call.
    return CashDrawer(machineConfig()).run(command);
}

bool QtPlatform::openDocument(const QString& path) {
    if (!QFileInfo::exists(path)) return false;
    // Only an existing file is opened, and it is passed as an absolute file URL.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

} // namespace brix
