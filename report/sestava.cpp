/*
 * Runs the report component's template handling and its operations on top of the report engine.
 * File names come from ReportName and ReportDir or the program directory, with an optional default
 * form kept in the INI file. Prepare checks the data, loads the template, runs the report under a
 * progress window and puts the data back at the records it had. The text, preview, print and
 * designer entry points wrap Prepare or the template load in the process-wide busy flag and their
 * Before/After events. Every failure code goes through fail, which raises OnError.
 */
#include "sestava.h"

#include "codec.h"
#include "platform.h"
#include "templatefile.h"
#include "util/ini_file.h"
#include "util/path_resolver.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace brix::report {

namespace {

// One process-wide flag guards printing and preview.
bool g_busy = false;

// Sets the busy flag for its lifetime; callers test g_busy before making one, so only one guard
// exists at a time and its destructor clears the flag on every return path.
class BusyGuard {
public:
    BusyGuard() { g_busy = true; }
    ~BusyGuard() { g_busy = false; }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;
};

const QString kDefaultFormsSection = QStringLiteral("VychoziFormulare");

} // namespace

ProgressWindow::~ProgressWindow() = default;

// The progress window of the outermost preparation or text output: made when it starts, asked
// after the component's own progress handler, closed when it ends.
class TSestava::ProgressScope {
public:
    // Only the first scope on a component installs itself: a nested scope finds progress_ set and
    // stays inert. Without a progress window factory, or when the factory gives none, nothing
    // changes.
    explicit ProgressScope(TSestava& report) : report_(report) {
        if (report.progress_ || !report.progressWindow) return;
        window_ = report.progressWindow(report);
        if (!window_) return;
        report.progress_ = this;
        previous_ = report.OnProgress;
        // The component's previous handler is asked first; when it returns false the window is not
        // asked and the run is cancelled.
        report.OnProgress = [this](TSestavaTyp& r, int record) {
            if (previous_ && !previous_(r, record)) return false;
            return window_->progress(record);
        };
    }
    // An inert scope leaves the handler alone. The installing one restores the previous handler
    // before window_ is destroyed, so no handler still points into a dead scope.
    ~ProgressScope() {
        if (report_.progress_ != this) return;
        report_.OnProgress = std::move(previous_);
        report_.progress_ = nullptr;
    }
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

private:
    TSestava& report_;
    std::unique_ptr<ProgressWindow> window_;
    std::function<bool(TSestavaTyp&, int)> previous_;
};

// ---- TSestava ----------------------------------------------------------------------------

ReportWindows& TSestava::installedWindows() {
    // A function-local static shared by the whole process; each component copies the functions
    // when it is made, so installing windows later does not change components that already exist.
    static ReportWindows windows;
    return windows;
}

TSestava::TSestava() {
    // Without a QCoreApplication instance, for example in a batch or test run, the current
    // directory stands in for the program directory.
    programDir =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    const ReportWindows& w = installedWindows();
    previewWindow = w.preview;
    designerWindow = w.designer;
    printerOutput = w.printer;
    progressWindow = w.progress;
}

TSestava::~TSestava() = default;

bool TSestava::busy() {
    return g_busy;
}

int TSestava::fail(int code) {
    // OnError's return value is ignored; the code is returned unchanged, and seOk never raises the
    // event.
    if (code != seOk && OnError) OnError(*this, code);
    return code;
}

void TSestava::setPredloha(const TPredloha& lines) {
    predloha_ = lines;
    definition.isDetail = false;
    // The definition is rebuilt from the lines. Popis is replaced only when the template carries a
    // description, and detail i gets template i, or an empty one when the definition has fewer.
    loadDefinition(definition, lines, &fieldNames);
    if (!definition.description.isEmpty()) Popis = definition.description;
    for (size_t i = 0; i < details_.size(); ++i)
        details_[i]->loadLines(definition.detailTemplates.value(int(i)));
    if (OnSetPredloha) OnSetPredloha(*this);
}

void TSestava::setReportName(const QString& name) {
    if (name.isEmpty()) {
        reportName_.clear();
        return;
    }
    // The extension is always ".pts": "tisk" and "a.b" become "tisk.pts" and "a.pts".
    QString n = name;
    // The dot counts only after the last separator of either kind: "dir.x/tisk" has its dot before
    // the slash and becomes "dir.x/tisk.pts".
    const qsizetype sep =
        std::max(n.lastIndexOf(QLatin1Char('/')), n.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = n.lastIndexOf(QLatin1Char('.'));
    if (dot > sep) n.truncate(dot);
    reportName_ = n + QStringLiteral(".pts");
}

void TSestava::setReportDir(const QString& dir) {
    reportDir_ = dir;
    // An empty directory is stored as it is and leaves the alias alone; "C:\rep" becomes
    // "C:\rep/".
    if (!dir.isEmpty()) {
        if (!dir.endsWith(QLatin1Char('/')) && !dir.endsWith(QLatin1Char('\\')))
            reportDir_ += QLatin1Char('/');
        reportAlias_.clear();
    }
}

void TSestava::setReportAlias(const QString& alias) {
    reportAlias_ = alias;
    if (!alias.isEmpty()) reportDir_.clear();
}

QString TSestava::fullFileName() const {
    if (reportName_.isEmpty()) return QString();
    QString name = reportName_;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // An absolute name is resolved from the root. A relative one is resolved under the base, and
    // it is joined to the base as written when resolvedFilePath finds nothing.
    if (QFileInfo(name).isAbsolute()) return resolvedFilePath(QStringLiteral("/"), name);
    const QString base = templateBaseDir();
    const QString resolved = resolvedFilePath(base, name);
    return resolved.isEmpty() ? QDir(base).filePath(name) : resolved;
}

QString TSestava::templateBaseDir() const {
    // Aliases of a database session do not exist here; an alias counts as unset.
    return ReportDirIgnore
               ? programDir
               : QDir(reportDir_.isEmpty() ? QStringLiteral(".") : reportDir_).absolutePath();
}

namespace {

// A file name of the component: absolute as it is, else under the base directory (any case).
QString underBase(const QString& base, QString name) {
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (name.isEmpty()) return QString();
    if (QFileInfo(name).isAbsolute()) return name;
    const QString resolved = resolvedFilePath(base, name);
    return resolved.isEmpty() ? QDir(base).filePath(name) : resolved;
}

} // namespace

QString TSestava::iniFilePath() const {
    // An empty programDir falls back to the current directory; an empty IniFileName gives an empty
    // path.
    return underBase(programDir.isEmpty() ? QDir::currentPath() : programDir, IniFileName);
}

QString TSestava::defaultForm() const {
    const QString ini = iniFilePath();
    // No template name, or no INI file on disk, means no default form; the stored value is
    // trimmed.
    if (reportName_.isEmpty() || ini.isEmpty() || !QFileInfo(ini).isFile()) return QString();
    return readIniValue(ini, kDefaultFormsSection, reportName_, QString()).trimmed();
}

bool TSestava::setDefaultForm(const QString& file, QString* error) {
    if (reportName_.isEmpty()) return false;
    // Kept relative to the base directory when it lies inside it, so that the data root may move.
    const QString base = QDir(templateBaseDir()).absolutePath();
    QString value = QFileInfo(file).absoluteFilePath();
    const QString relative = QDir(base).relativeFilePath(value);
    // With base "/data", "/data/forms/a.pts" is stored as "forms/a.pts", while "/other/a.pts"
    // gives "../other/a.pts" and is stored absolute. Without a template name nothing is written,
    // and error is not set.
    if (!relative.startsWith(QLatin1String("..")) && !QFileInfo(relative).isAbsolute())
        value = relative;
    return writeIniValue(iniFilePath(), kDefaultFormsSection, reportName_, value, error);
}

QString TSestava::printFileName() const {
    const QString form = defaultForm();
    if (!form.isEmpty()) {
        const QString path = underBase(templateBaseDir(), form);
        // A default form whose file has gone is ignored, and the template's own file is used.
        if (QFileInfo(path).isFile()) return path;
    }
    return fullFileName();
}

QString TSestava::templateDirectory() const {
    const QString f = fullFileName();
    return f.isEmpty() ? QString() : QFileInfo(f).absolutePath();
}

bool TSestava::ready() {
    // The data check comes first and may ask to open a closed table; the template check only fails
    // when no source of lines exists at all.
    if (!dataReady(*this)) return false;
    if (predloha_.isEmpty() && !IsStored && !OnNactiPredlohu && fullFileName().isEmpty()) {
        Platform::current().error(
            QStringLiteral("Není definována cesta a název souboru s předlohou."));
        return false;
    }
    return true;
}

int TSestava::LoadTemplate(bool createAllowed) {
    // A load handler takes precedence over everything and always reports success. A stored
    // template is parsed again from the lines held in memory.
    if (OnNactiPredlohu) {
        OnNactiPredlohu(*this);
        return seOk;
    }
    if (IsStored) {
        setPredloha(predloha_);
        return seOk;
    }
    // A print or preview takes the default form of the name; editing the name's own file.
    const QString path = createAllowed ? fullFileName() : printFileName();
    QStringList lines;
    int result = seOk;
    // A missing, unreadable or unnamed file gives empty lines. A confirmed creation keeps seOk
    // even when writing the empty file fails; the error is only shown.
    if (path.isEmpty() || !QFileInfo(path).isFile() || !readTextLines(path, &lines)) {
        lines.clear();
        Platform& ui = Platform::current();
        if (createAllowed) {
            MessageBox box;
            box.caption = QStringLiteral("Potvrzení");
            box.text = QStringLiteral(
                           "Nebyl nalezen soubor s předlohou tiskové sestavy \"%1\". Založit nový?")
                           .arg(path);
            box.icon = MessageIcon::Question;
            box.buttons = Button::Yes | Button::No;
            if (ui.messageBox(box) == Button::Yes) {
                if (!writeTextLines(path, {}))
                    ui.error(QStringLiteral("Soubor s předlohou se nepodařilo vytvořit. \"%1\"")
                                 .arg(path));
            } else {
                result = seLoadTemplate;
            }
        } else {
            ui.error(QStringLiteral("Nebyl nalezen soubor s předlohou tiskové sestavy \"%1\"")
                         .arg(path));
            result = seLoadTemplate;
        }
    }
    // Runs on every outcome of the file path, so a failed load leaves the component with an empty
    // definition, not the previous one.
    setPredloha(lines);
    return result;
}

int TSestava::SaveTemplate(SaveMessage message) {
    // A save handler replaces the file logic completely; its false becomes seSaveTemplate with the
    // error event.
    if (OnUlozPredlohu) return fail(OnUlozPredlohu(*this) ? seOk : seSaveTemplate);
    const TPredloha lines = linesWithDetails();
    if (IsStored) {
        predloha_ = lines;
        return seOk;
    }
    const QString path = fullFileName();
    bool ok = !path.isEmpty();
    if (ok && QFileInfo(path).isFile()) {
        // The backup is a copy: the old template stays until the new one has been written.
        const QFileInfo fi(path);
        // "tisk.pts" is backed up as "tisk.BAK" in the same directory; when the copy fails the
        // template is not written at all.
        const QString bak = fi.dir().filePath(fi.completeBaseName() + QStringLiteral(".BAK"));
        QFile::remove(bak);
        ok = QFile::copy(path, bak);
    }
    // Written to a temporary file beside the template and renamed over it only when every byte
    // was written: a failed write leaves the old template.
    if (ok) ok = writeTextLines(path, lines);
    if (!ok) {
        // The platform message appears only when no OnError handler will hear of the failure and
        // the caller asked for it.
        if (!OnError && message == SaveMessage::Shown)
            Platform::current().error(QStringLiteral("Soubor s předlohou se nepodařilo uložit."));
        return fail(seSaveTemplate);
    }
    predloha_ = lines;
    return seOk;
}

int TSestava::SaveTemplateAs(SaveMessage message) {
    // The naming state is saved first so that any failed save can restore it.
    const QString oldName = reportName_, oldDir = reportDir_, oldAlias = reportAlias_;
    const bool oldIgnore = ReportDirIgnore;
    if (OnUlozPredlohuJako) {
        QString name = fullFileName();
        if (!OnUlozPredlohuJako(*this, name) || name.isEmpty()) return fail(seSaveTemplate);
        // The handler's name goes through setReportName, so its extension is forced to ".pts";
        // directory and alias stay.
        setReportName(name);
    } else {
        const QString current = fullFileName();
        // The chosen path keeps its case: on this system another case names another file.
        QString chosen = Platform::current().saveFileName(
            QStringLiteral("Výběr souboru"), current.isEmpty() ? templateBaseDir() : current,
            QStringLiteral("Předlohy tiskových sestav (*.pts)"));
        // A cancelled choice is the user's, no failure.
        if (chosen.isEmpty()) return seCancelled;
        chosen = QFileInfo(chosen).absoluteFilePath();
        const QString base = QDir(templateBaseDir()).absolutePath();
        const QString relative = QDir(base).relativeFilePath(chosen);
        // With ReportDir "/rep/" (and ReportDirIgnore off), "/rep/sub/x.pts" becomes "sub/x.pts".
        // A file outside that base keeps its absolute path and the directory is cleared. With no
        // directory, the chosen file's folder becomes ReportDir and its bare name ReportName.
        if (!reportDir_.isEmpty() && !relative.startsWith(QLatin1String("..")) &&
            !QFileInfo(relative).isAbsolute()) {
            setReportName(relative);
        } else if (!reportDir_.isEmpty()) {
            setReportName(chosen);
            reportDir_.clear();
            ReportDirIgnore = false;
        } else {
            setReportDir(QFileInfo(chosen).absolutePath());
            setReportName(QFileInfo(chosen).fileName());
            ReportDirIgnore = false;
        }
    }
    const int result = SaveTemplate(message);
    if (result != seOk) {
        // A save that failed keeps the name the template had.
        reportName_ = oldName;
        reportDir_ = oldDir;
        reportAlias_ = oldAlias;
        ReportDirIgnore = oldIgnore;
    }
    return result;
}

void TSestava::rememberDataPositions() {
    // Data sources in event mode are skipped; the others are restored in reverse order, details
    // first, by restoreDataPositions.
    if (!eventMode() && DataSource) DataSource->rememberPosition();
    for (TSestDetail* d : details_)
        if (!d->eventMode() && d->DataSource) d->DataSource->rememberPosition();
}

void TSestava::restoreDataPositions() {
    for (TSestDetail* d : details_)
        if (!d->eventMode() && d->DataSource) d->DataSource->restorePosition();
    if (!eventMode() && DataSource) DataSource->restorePosition();
}

int TSestava::Prepare() {
    // Each failure in Prepare goes through fail once, at its end or here; LoadTemplate itself
    // raises no event.
    if (!ready()) return fail(seNotReady);
    rememberDataPositions();
    takeFieldNames();
    // False selects printFileName, so a default form is prepared in place of the template's own
    // file.
    int result = LoadTemplate(false);
    if (result == seOk) {
        for (TSestDetail* d : details_)
            d->AllowNullValues = AllowNullValues;
        {
            // The inner block ends the scope, and with it the progress handler, before the
            // background is set. A scope of a caller (PrintTextToFile) makes this one inert.
            ProgressScope progress(*this);
            result = runReport();
        }
        // Without a background of its own the template shows the component's.
        if (!definition.background.own) {
            output.background.file = pictureFilePath(Background);
            output.background.print = PrintBackground;
        }
    }
    // Data positions are restored and opened tables closed on success and on failure alike.
    restoreDataPositions();
    closeOpenedTables();
    return fail(result);
}

int TSestava::PrintTextToStream(QIODevice& stream) {
    // A busy return happens before BeforePrint, so neither print event fires; otherwise AfterPrint
    // fires whatever the result.
    if (g_busy) return fail(seBusy);
    BusyGuard guard;
    if (BeforePrint) BeforePrint(*this);
    int result = Prepare();
    if (result == seOk) {
        const QByteArray bytes = textOutput();
        // A stream that takes fewer bytes than the output gives seOutput with the error event.
        if (stream.write(bytes) != bytes.size()) result = fail(seOutput);
    }
    if (AfterPrint) AfterPrint(*this);
    return result;
}

int TSestava::PrintTextToFile(const QString& fileName) {
    if (g_busy) return fail(seBusy);
    BusyGuard guard;
    // Installed before Prepare, so one window covers both the preparation and the writing, and the
    // preparation's own scope stays inert.
    ProgressScope progress(*this);
    if (BeforePrint) BeforePrint(*this);
    int result = Prepare();
    if (result == seOk) {
        QSaveFile f(fileName);
        const QByteArray bytes = textOutput();
        // Unbuffered, so that a short write (a full disk) shows in the count written; the file
        // appears only when all of it was written.
        bool ok = f.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
        // Written in steps so that a long output can be stopped.
        constexpr qsizetype kStep = 64 * 1024;
        // A 150 KiB output is written in three steps of 64, 64 and 22 KiB, each preceded by a
        // progress report of -1. A failed open skips the loop and ends in seOutput; an empty
        // output writes no step and commits an empty file.
        for (qsizetype pos = 0; ok && pos < bytes.size(); pos += kStep) {
            if (OnProgress && !OnProgress(*this, -1)) {
                // Cancelling discards the temporary file, so no output file is left.
                f.cancelWriting();
                result = fail(seCancelled);
                break;
            }
            const qsizetype n = std::min(kStep, bytes.size() - pos);
            ok = f.write(bytes.constData() + pos, n) == n;
        }
        if (result == seOk) {
            if (ok) ok = f.commit();
            if (!ok) result = fail(seOutput);
        }
    }
    if (AfterPrint) AfterPrint(*this);
    return result;
}

int TSestava::PrintPreview() {
    return PreviewEx(PreviewRequest());
}

int TSestava::PreviewEx(const PreviewRequest& request) {
    if (g_busy) return fail(seBusy);
    BusyGuard guard;
    if (BeforePreview) BeforePreview(*this);
    int result = Prepare(); // a failed preparation has raised the error event already
    if (result == seOk) {
        // Closing the preview, confirmed or not, is no failure: 1 or 0 without the error event.
        result = previewWindow ? (previewWindow(*this, request) == 1 ? 1 : 0) : fail(seNotReady);
    }
    if (AfterPreview) AfterPreview(*this);
    return result;
}

int TSestava::Print() {
    // Without any printer the warning is shown and seNoPrinter returned; otherwise the platform's
    // current printer is used.
    if (Platform::current().printers().isEmpty()) {
        Platform::current().warning(QStringLiteral("V systému není nainstalovaná žádná tiskárna."),
                                    QStringLiteral("Varování"));
        return fail(seNoPrinter);
    }
    return PrintOn(Platform::current().currentPrinterIndex());
}

int TSestava::PrintOn(int printerIndex) {
    return PrintEx(printerIndex, QString());
}

int TSestava::PrintEx(int printerIndex, const QString& port) {
    if (g_busy) return fail(seBusy);
    BusyGuard guard;
    if (BeforePrint) BeforePrint(*this);
    int result = Prepare();
    if (result == seOk)
        result = printerOutput ? fail(printerOutput(*this, printerIndex, port)) : fail(seNotReady);
    if (AfterPrint) AfterPrint(*this);
    return result;
}

int TSestava::whileBusy(const std::function<int()>& work) {
    // Unlike the operations above, no Before/After events are raised around the work.
    if (g_busy) return fail(seBusy);
    BusyGuard guard;
    return work();
}

int TSestava::Edit() {
    return EditEx(EditRequest());
}

int TSestava::EditEx(const EditRequest& request) {
    // BeforeEdit and AfterEdit fire on every path, and opened tables are closed even when the
    // designer never opened.
    if (BeforeEdit) BeforeEdit(*this);
    int result = seNotReady;
    if (ready() && designerWindow) {
        getData();
        takeFieldNames();
        // True selects the template's own file and offers to create it when it is missing.
        result = LoadTemplate(true);
        if (result == seOk) {
            // The designer steps the data for its samples; the caller finds them as they were.
            rememberDataPositions();
            // A designer session has no confirming close: it ends with 3, which is no failure.
            result = designerWindow(*this, request);
            restoreDataPositions();
            // Only seCancelled, the designer's normal end, passes through; every other value
            // becomes seNotReady with the error event.
            if (result != seCancelled) result = fail(seNotReady);
        } else {
            fail(result);
        }
    } else {
        fail(result);
    }
    closeOpenedTables();
    if (AfterEdit) AfterEdit(*this);
    return result;
}

bool TSestava::dataReady(TSestavaD& report) {
    // Event-mode reports skip their own source check, but their details are still checked. A table
    // opened on the user's confirmation is marked with openedByReport_.
    if (!report.eventMode()) {
        Platform& ui = Platform::current();
        if (!report.DataSource) {
            ui.error(QStringLiteral("Není definován zdroj dat."));
            return false;
        }
        if (!report.DataSource->active()) {
            MessageBox box;
            box.caption = QStringLiteral("Potvrzení");
            box.text = QStringLiteral("Připojená tabulka není aktivní. Zkusit otevřít?");
            box.icon = MessageIcon::Question;
            box.buttons = Button::Yes | Button::No;
            if (ui.messageBox(box) != Button::Yes) return false;
            if (!report.DataSource->open() || !report.DataSource->active()) {
                ui.error(QStringLiteral("Připojenou tabulku se nepodařilo otevřít."));
                return false;
            }
            report.openedByReport_ = true;
        }
    }
    // Recurses into every detail and stops at the first one that is not ready.
    for (TSestDetail* d : report.details())
        if (!dataReady(*d)) return false;
    return true;
}

} // namespace brix::report
