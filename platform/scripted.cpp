/*
 * Stands in for the desktop Platform in tests: nothing is shown, and each dialog takes its answer
 * from a script queued beforehand. The chainable answer, answerInput, cancelInput, answerFile and
 * answerModal calls append steps to script_. Each dialog call pops the front step through
 * takeStep, checks it, and records what was shown and answered in shown_. Any mismatch goes
 * through fail, which keeps it in failures_ and passes it to onFailure_ or the log, and the
 * destructor reports every step or progress cancellation left unused. Progress windows, print jobs
 * with their page images, clipboard contents, drawer commands and opened documents are likewise
 * kept in memory for the test to inspect.
 */
#include "scripted.h"

#include <QDebug>
#include <QDialog>
#include <QPainter>

#include <cmath>

namespace brix {

namespace {

QString kindName(ShownBox::Kind kind) {
    switch (kind) {
    case ShownBox::Kind::Message:
        return QStringLiteral("message box");
    case ShownBox::Kind::Input:
        return QStringLiteral("input box");
    case ShownBox::Kind::OpenFile:
        return QStringLiteral("open-file dialog");
    case ShownBox::Kind::SaveFile:
        return QStringLiteral("save-file dialog");
    case ShownBox::Kind::Directory:
        return QStringLiteral("directory dialog");
    case ShownBox::Kind::Modal:
        return QStringLiteral("modal form");
    }
    return {};
}

bool isFileKind(ShownBox::Kind kind) {
    return kind == ShownBox::Kind::OpenFile || kind == ShownBox::Kind::SaveFile ||
           kind == ShownBox::Kind::Directory;
}

} // namespace

// Starts from the MachineConfig defaults with drawerPorts switched off.
ScriptedPlatform::ScriptedPlatform() {
    config_ = MachineConfig::defaults();
    config_.drawerPorts = false;
}

ScriptedPlatform::~ScriptedPlatform() {
    verifyAllUsed();
}

void ScriptedPlatform::fail(const QString& what) {
    // Every failure is kept, whether or not a handler is installed.
    failures_ << what;
    if (onFailure_)
        onFailure_(what);
    else
        qWarning().noquote() << "ScriptedPlatform:" << what;
}

void ScriptedPlatform::verifyAllUsed() {
    for (const ProgressCancel& c : progressCancels_)
        fail(QStringLiteral("expected progress window (\"%1\", cancelled at step %2) was never "
                            "shown")
                 .arg(c.contains)
                 .arg(c.atStep));
    // Both queues are emptied as they are reported, so a later call does not repeat them.
    progressCancels_.clear();
    while (!script_.empty()) {
        const Step& s = script_.front();
        QString detail = s.kind == ShownBox::Kind::Message
                             ? QStringLiteral(" (%1, \"%2\")").arg(buttonText(s.button), s.text)
                             : QStringLiteral(" (\"%1\")").arg(s.text);
        fail(QStringLiteral("expected %1 was never shown").arg(kindName(s.kind)) + detail);
        script_.pop_front();
    }
}

ScriptedPlatform& ScriptedPlatform::cancelProgress(int atStep, const QString& contains) {
    // Cancellations are matched to progress windows in the order they are queued.
    progressCancels_.push_back({atStep, contains});
    return *this;
}

// A recorded progress window: every call lands in the platform's record of it.
class ScriptedProgress : public Progress {
public:
    // Holds an index into progress_ and looks its record up on every call, so records appended
    // later do not disturb it.
    ScriptedProgress(ScriptedPlatform& p, int index, int cancelAt)
        : p_(p), index_(index), cancelAt_(cancelAt) {}
    // Marks the record closed when the job drops the progress object.
    ~ScriptedProgress() override { record().closed = true; }
    bool step(qint64 done) override {
        ShownProgress& r = record();
        ++r.steps;
        if (done > 0) r.done = done;
        // With cancelAt 3, steps one and two return true and the third and every later step return
        // false; a window that is not cancellable never cancels.
        if (cancelAt_ > 0 && r.steps >= cancelAt_ && r.cancellable) r.cancelled = true;
        return !r.cancelled;
    }
    void setText(const QString& text) override { record().texts << text; }
    bool cancelled() const override { return p_.progress_[index_].cancelled; }

private:
    ShownProgress& record() { return p_.progress_[index_]; }
    ScriptedPlatform& p_;
    int index_;
    int cancelAt_;
};

std::unique_ptr<Progress> ScriptedPlatform::beginProgress(const ProgressRequest& request) {
    ShownProgress r;
    r.caption = request.caption;
    r.text = request.text;
    r.texts << request.text;
    r.total = request.total;
    r.cancellable = request.cancellable;
    int cancelAt = 0;
    // Only the front cancellation is tried; if this window does not match it, the cancellation
    // stays queued for a later window.
    if (!progressCancels_.empty()) {
        const ProgressCancel& c = progressCancels_.front();
        // An empty text matches any window.
        if (c.contains.isEmpty() || request.caption.contains(c.contains) ||
            request.text.contains(c.contains)) {
            // An atStep below 1 becomes 1, since cancelAt 0 means no cancellation.
            cancelAt = std::max(1, c.atStep);
            progressCancels_.pop_front();
        }
    }
    progress_ << r;
    return std::make_unique<ScriptedProgress>(*this, int(progress_.size()) - 1, cancelAt);
}

ScriptedPlatform& ScriptedPlatform::answer(Button b, const QString& textContains,
                                           const QString& cap) {
    script_.push_back({ShownBox::Kind::Message, b, textContains, cap, false, {}});
    return *this;
}

ScriptedPlatform& ScriptedPlatform::answerInput(const QString& value, const QString& cap) {
    script_.push_back({ShownBox::Kind::Input, Button::Ok, value, cap, false, {}});
    return *this;
}

ScriptedPlatform& ScriptedPlatform::cancelInput(const QString& cap) {
    // A cancelled step leaves the caller's value untouched in inputQuery.
    script_.push_back({ShownBox::Kind::Input, Button::Cancel, {}, cap, true, {}});
    return *this;
}

// An empty path is queued as a cancelled choice, and the dialog answers it with that empty path.
ScriptedPlatform& ScriptedPlatform::answerFile(const QString& path) {
    // The kind is checked loosely: any of the three file dialogs takes a file answer.
    script_.push_back({ShownBox::Kind::OpenFile, Button::None, path, {}, path.isEmpty(), {}});
    return *this;
}

// The handler receives the shown form and should accept or reject it; formName may be either an
// object name or a class name.
ScriptedPlatform& ScriptedPlatform::answerModal(FormHandler handler, const QString& formName) {
    script_.push_back(
        {ShownBox::Kind::Modal, Button::None, {}, formName, false, std::move(handler)});
    return *this;
}

bool ScriptedPlatform::takeStep(ShownBox::Kind kind, const QString& what, Step* step) {
    if (script_.empty()) {
        fail(QStringLiteral("unexpected %1: %2").arg(kindName(kind), what));
        return false;
    }
    const Step& front = script_.front();
    // The three file kinds stand for one another; any other difference fails, leaves the step
    // queued and makes the caller fall back to its unanswered result.
    bool fits = front.kind == kind || (isFileKind(front.kind) && isFileKind(kind));
    if (!fits) {
        fail(QStringLiteral("unexpected %1 (%2) while a %3 was expected")
                 .arg(kindName(kind), what, kindName(front.kind)));
        return false;
    }
    *step = front;
    script_.pop_front();
    return true;
}

QList<ShownBox> ScriptedPlatform::shownMessages() const {
    QList<ShownBox> out;
    for (const ShownBox& b : shown_)
        if (b.kind == ShownBox::Kind::Message) out << b;
    return out;
}

Button ScriptedPlatform::messageBox(const MessageBox& box) {
    ShownBox record{ShownBox::Kind::Message, box.caption, box.text, box.buttons, {}, {}, false};
    // The recorded default is the named default, else the first button, else OK for a box without
    // buttons.
    record.defaultButton = box.defaultButton != Button::None   ? box.defaultButton
                           : buttonList(box.buttons).isEmpty() ? Button::Ok
                                                               : buttonList(box.buttons).first();
    QString what =
        QStringLiteral("[%1] \"%2\" (%3)").arg(box.caption, box.text, describeButtons(box.buttons));
    // The escape answer stands whenever no usable step answers the box.
    Button result = box.escapeAnswer();

    bool onlyOk = box.buttons == Buttons(Button::Ok);
    // With OK boxes answered, an OK box takes a queued answer only when that answer is OK:
    // a queued Yes waits for the question it was meant for.
    bool queuedForIt = !script_.empty() && script_.front().kind == ShownBox::Kind::Message &&
                       script_.front().button == Button::Ok;
    Step step;
    // For example, with OK boxes answered and answer(Yes) queued, an information box with only OK
    // gets OK on its own, and the Yes waits for the next question.
    if (onlyOk && okBoxesAnswered_ && !queuedForIt) {
        result = Button::Ok;
    } else if (takeStep(ShownBox::Kind::Message, what, &step)) {
        // The text is matched as a substring and the caption exactly; either mismatch fails, but
        // the step's button is still used.
        if (!step.text.isEmpty() && !box.text.contains(step.text))
            fail(QStringLiteral("box %1 does not show \"%2\"").arg(what, step.text));
        if (!step.caption.isEmpty() && box.caption != step.caption)
            fail(QStringLiteral("box %1 is not captioned \"%2\"").arg(what, step.caption));
        // A scripted button that the box lacks fails and leaves the escape answer in place.
        if (!box.buttons.testFlag(step.button))
            fail(QStringLiteral("box %1 has no button %2").arg(what, buttonText(step.button)));
        else
            result = step.button;
    }
    record.answer = buttonText(result);
    shown_ << record;
    return result;
}

bool ScriptedPlatform::inputQuery(const QString& cap, const QString& prompt, QString& value,
                                  bool password) {
    ShownBox record{
        ShownBox::Kind::Input, cap, prompt, Button::Ok | Button::Cancel, {}, value, password};
    Step step;
    bool ok = false;
    if (takeStep(ShownBox::Kind::Input, QStringLiteral("[%1] \"%2\"").arg(cap, prompt), &step)) {
        if (!step.caption.isEmpty() && step.caption != cap)
            fail(QStringLiteral("input box [%1] is not captioned \"%2\"").arg(cap, step.caption));
        // On a cancelled step, or with no step at all, value keeps what the caller passed.
        if (!step.cancel) {
            value = step.text;
            ok = true;
        }
    }
    // The record shows the entered text, or the Cancel button's text.
    record.answer = ok ? value : buttonText(Button::Cancel);
    shown_ << record;
    return ok;
}

QString ScriptedPlatform::fileDialog(ShownBox::Kind kind, const QString& cap, const QString& dir) {
    ShownBox record{kind, cap, dir, {}, {}, {}, false};
    Step step;
    QString path;
    // A missing or mismatched step answers with an empty path.
    if (takeStep(kind, QStringLiteral("[%1] %2").arg(cap, dir), &step)) path = step.text;
    record.answer = path;
    shown_ << record;
    return path;
}

QString ScriptedPlatform::openFileName(const QString& cap, const QString& dir,
                                       const QString& /*filter*/) {
    return fileDialog(ShownBox::Kind::OpenFile, cap, dir);
}

QString ScriptedPlatform::saveFileName(const QString& cap, const QString& dir,
                                       const QString& /*filter*/) {
    return fileDialog(ShownBox::Kind::SaveFile, cap, dir);
}

QString ScriptedPlatform::directoryName(const QString& cap, const QString& dir) {
    return fileDialog(ShownBox::Kind::Directory, cap, dir);
}

int ScriptedPlatform::execModal(QDialog& form) {
    // A form without an object name is known by its class name.
    QString name = form.objectName().isEmpty() ? QString::fromLatin1(form.metaObject()->className())
                                               : form.objectName();
    ShownBox record{ShownBox::Kind::Modal, name, form.windowTitle(), {}, {}, {}, false};
    Step step;
    int result = QDialog::Rejected;
    if (takeStep(ShownBox::Kind::Modal, name, &step)) {
        if (!step.caption.isEmpty() && step.caption != form.objectName() &&
            step.caption != QLatin1String(form.metaObject()->className()))
            fail(QStringLiteral("modal form %1 is not \"%2\"").arg(name, step.caption));
        // The result is reset and the form is shown without a modal loop, then the handler acts on
        // it.
        form.setResult(QDialog::Rejected);
        form.show();
        if (step.form) step.form(form);
        result = form.result();
        // A form the handler left open counts as rejected and is hidden; a handler that calls
        // accept hides the form and gives QDialog::Accepted.
        if (form.isVisible()) {
            form.hide();
            result = QDialog::Rejected;
        }
    }
    record.answer = QString::number(result);
    shown_ << record;
    return result;
}

void ScriptedPlatform::pushBusyCursor() {
    ++busyDepth_;
    // busyCount_ counts every push, while busyDepth_ counts only the pushes not yet popped.
    ++busyCount_;
}

void ScriptedPlatform::popBusyCursor() {
    if (busyDepth_ == 0) {
        fail(QStringLiteral("hourglass cursor restored more often than set"));
        return;
    }
    --busyDepth_;
}

void ScriptedPlatform::setClipboard(const QString& plainText, const QString& format,
                                    const QByteArray& data) {
    clipText_ = plainText;
    // Each setClipboard replaces everything, so at most one custom format is held at a time.
    clipFormats_.clear();
    // Formats are keyed upper-cased, so lookups ignore case.
    if (!format.isEmpty()) clipFormats_.insert(format.toUpper(), data);
}

bool ScriptedPlatform::clipboardHasFormat(const QString& format) const {
    return clipFormats_.contains(format.toUpper());
}

QByteArray ScriptedPlatform::clipboardData(const QString& format) const {
    return clipFormats_.value(format.toUpper());
}

namespace {

// A graphic job painting each page into an image of the whole paper; the record is filled as
// the job goes.
class ScriptedGraphicJob : public GraphicJob {
public:
    // record points at the job's entry in jobs_ and is filled in as pages are painted.
    ScriptedGraphicJob(RecordedPrintJob* record, const PrinterDetails& details)
        : record_(record), details_(details) {}
    ~ScriptedGraphicJob() override {
        // A job dropped without finish counts as aborted.
        if (!record_->finished) abort();
    }
    QPainter* beginPage() override {
        // Starting a page ends any page still open.
        if (painter_.isActive()) endPage();
        // Pixels are the paper size times dpi over 100: 826 at 100 dpi is 826 pixels, and at 300
        // dpi it is 2478.
        const QSize pixels(int(std::lround(details_.paper.width() * dpiX() / 100.0)),
                           int(std::lround(details_.paper.height() * dpiY() / 100.0)));
        page_ = QImage(pixels, QImage::Format_RGB32);
        page_.fill(Qt::white);
        if (!painter_.begin(&page_)) return nullptr;
        // Moves the origin past the unprintable margins, so painting at 0,0 lands at the printable
        // corner.
        painter_.translate(details_.minMargins.left() * dpiX() / 100.0,
                           details_.minMargins.top() * dpiY() / 100.0);
        return &painter_;
    }
    bool endPage() override {
        // Ending with no page open records nothing and returns false.
        if (!painter_.isActive()) return false;
        painter_.end();
        record_->pages << page_;
        return true;
    }
    bool finish() override {
        if (painter_.isActive()) endPage();
        record_->finished = true;
        return true;
    }
    void abort() override {
        if (painter_.isActive()) painter_.end();
        record_->aborted = true;
        record_->finished = true; // closed, but nothing was printed
    }
    // Clamped to 1, so a zero dpi never gives an empty page or a zero scale.
    int dpiX() const override { return std::max(1, details_.dpiX); }
    int dpiY() const override { return std::max(1, details_.dpiY); }

private:
    RecordedPrintJob* record_;
    PrinterDetails details_;
    QImage page_;
    QPainter painter_;
};

} // namespace

void ScriptedPlatform::setPrinters(const QList<PrinterInfo>& printers, int defaultIndex) {
    printers_ = printers;
    details_.clear();
    for (const PrinterInfo& p : printers) {
        // Each listed printer gets the same default details: 100 dpi, A4 paper at 826 by 1169, and
        // multiple copies.
        PrinterDetails d;
        d.name = p.name;
        d.driver = p.makeAndModel;
        d.location = QStringLiteral("usb://") + p.name;
        d.dpiX = d.dpiY = 100;
        d.paperName = QStringLiteral("A4");
        d.paper = QSizeF(826, 1169);
        d.multipleCopies = true;
        details_ << d;
    }
    // An out-of-range default index means no default, and any earlier selection is dropped.
    defaultPrinter_ = defaultIndex >= 0 && defaultIndex < printers.size() ? defaultIndex : -1;
    selectedPrinter_ = -1;
}

bool ScriptedPlatform::selectPrinter(int index) {
    if (index < 0 || index >= printers_.size()) return false;
    selectedPrinter_ = index;
    return true;
}

int ScriptedPlatform::currentPrinterIndex() const {
    // Returns -1 when nothing is selected and no default was set.
    return selectedPrinter_ >= 0 ? selectedPrinter_ : defaultPrinter_;
}

void ScriptedPlatform::setPrinterDetails(int index, const PrinterDetails& details) {
    if (index < 0 || index >= details_.size()) {
        fail(QStringLiteral("printer %1 does not exist").arg(index));
        return;
    }
    details_[index] = details;
    // A details record without a name takes the printer's name.
    if (details_[index].name.isEmpty()) details_[index].name = printers_[index].name;
}

PrinterDetails ScriptedPlatform::printerDetails(int index) const {
    if (index < 0 || index >= details_.size()) return {};
    PrinterDetails d = details_[index];
    // textOnly is worked out from the configuration on each call, whatever the stored details
    // hold.
    d.textOnly = isTextOnlyPrinter(printers_[index], config_.textPrinters);
    return d;
}

bool ScriptedPlatform::setPrinterLandscape(int index, bool landscape) {
    if (index < 0 || index >= details_.size()) return false;
    PrinterDetails& d = details_[index];
    // Only a change of orientation turns anything, so repeating the same call leaves the details
    // as they are.
    if (d.landscape != landscape) {
        d.landscape = landscape;
        d.paper.transpose();
        // The unprintable edges turn with the paper (counter-clockwise).
        const QMarginsF m = d.minMargins;
        // Margins (left, top, right, bottom) of (10, 20, 30, 40) become (20, 30, 40, 10) in
        // landscape and turn back to (10, 20, 30, 40) in portrait.
        d.minMargins = landscape ? QMarginsF(m.top(), m.right(), m.bottom(), m.left())
                                 : QMarginsF(m.bottom(), m.left(), m.top(), m.right());
        std::swap(d.dpiX, d.dpiY);
    }
    return true;
}

bool ScriptedPlatform::printerProperties(int index) {
    if (index < 0 || index >= details_.size()) return false;
    // The properties dialog is recorded as a modal form even when no handler answers it.
    shown_ << ShownBox{ShownBox::Kind::Modal,
                       QStringLiteral("printerProperties"),
                       details_[index].name,
                       {},
                       {},
                       {},
                       false};
    if (!onProperties_) return false;
    PrinterDetails d = details_[index];
    // The handler edits a copy, which is kept only when the handler returns true.
    if (!onProperties_(index, d)) return false;
    details_[index] = d;
    return true;
}

std::unique_ptr<GraphicJob>
ScriptedPlatform::beginGraphicJob(int index, const PrintJobOptions& options, QString* error) {
    PrinterDetails d = printerDetails(index);
    // Output to a file ignores the printer and uses 100 dpi with the requested paper or 826 by
    // 1169, turned to landscape only when the paper is portrait-shaped.
    if (!options.outputFile.isEmpty()) {
        d = PrinterDetails{};
        d.name = options.outputFile;
        d.dpiX = d.dpiY = 100;
        d.paper = options.paper.isEmpty() ? QSizeF(826, 1169) : options.paper;
        if (options.landscape && d.paper.width() < d.paper.height()) d.paper.transpose();
    } else if (!d.valid()) {
        if (error) *error = QStringLiteral("Tiskárna není k dispozici.");
        return nullptr;
    }
    // failJob_ fails just the next job and is then cleared.
    if (!failJob_.isEmpty()) {
        if (error) *error = failJob_;
        failJob_.clear();
        return nullptr;
    }
    RecordedPrintJob job;
    job.kind = RecordedPrintJob::Kind::Graphic;
    job.printer = index;
    job.printerName = d.name;
    job.options = options;
    // The record exists before any page is painted, so a job that fails midway still shows up.
    jobs_.push_back(job);
    return std::make_unique<ScriptedGraphicJob>(&jobs_.back(), d);
}

bool ScriptedPlatform::printRaw(int index, const PrintJobOptions& options, const QByteArray& data,
                                QString* error) {
    if (index < 0 || index >= printers_.size()) {
        if (error) *error = QStringLiteral("Tiskárna není k dispozici.");
        return false;
    }
    if (!failJob_.isEmpty()) {
        if (error) *error = failJob_;
        failJob_.clear();
        return false;
    }
    RecordedPrintJob job;
    job.kind = RecordedPrintJob::Kind::Raw;
    job.printer = index;
    job.printerName = printers_[index].name;
    job.options = options;
    job.raw = data;
    // A raw job is complete at once, so it is recorded as already finished.
    job.finished = true;
    jobs_.push_back(job);
    return true;
}

bool ScriptedPlatform::cashDrawer(DrawerCommand command) {
    // Every command is recorded and answered with the preset drawerResult_.
    drawer_ << command;
    return drawerResult_;
}

bool ScriptedPlatform::openDocument(const QString& path) {
    opened_ << path;
    return openResult_;
}

} // namespace brix
