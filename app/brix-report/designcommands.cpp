/*
 * Implements brix-report's wizard and design commands. Both read the shared data options through
 * takeDataOption into DataOptions and open the data with openRunData. They then hand the data to a
 * report through run.bridge(). wizard builds a template for the chosen fields in a DesignSession,
 * writes it and prints a JSON summary, all without a window. design sets up a TSestava on the
 * template and opens the designer; its data is optional.
 */
#include "designcommands.h"

#include "cli.h"
#include "codec.h"
#include "designsession.h"
#include "reportwindows.h"
#include "rundata.h"
#include "sestava.h"
#include "util/path_resolver.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <string_view>

using namespace brix::report;

namespace {

// Prints the usage text under a "Použití:" heading and returns the usage exit code, so callers can
// return it directly.
int usageOf(const char* text) {
    printErr(QStringLiteral("Použití:\n  ") + QString::fromUtf8(text));
    return kExitUsage;
}

// The data options shared by both commands; the other arguments are left in `rest`.
struct DataOptions {
    QString csv, dataRoot, table;
    QStringList params;
    // Exactly one data source is allowed: a CSV file without --table, or a data root with --table.
    // For example "--csv a.csv --table X" and "--data-root R" alone are both rejected.
    bool valid() const {
        return csv.isEmpty() != dataRoot.isEmpty() && (csv.isEmpty() || table.isEmpty()) &&
               (dataRoot.isEmpty() || !table.isEmpty());
    }
};

// Takes the option and its value and moves i onto the value. It returns false without consuming
// anything when the word is no data option or has nothing after it, leaving the caller to judge
// the word.
bool takeDataOption(const QStringList& args, qsizetype& i, DataOptions& d) {
    const QString& a = args[i];
    if (i + 1 >= args.size()) return false;
    if (a == QLatin1String("--csv"))
        d.csv = args[++i];
    else if (a == QLatin1String("--data-root"))
        d.dataRoot = args[++i];
    else if (a == QLatin1String("--table"))
        d.table = args[++i];
    else if (a == QLatin1String("--param"))
        d.params << args[++i];
    else
        return false;
    return true;
}

} // namespace

bool opensWindow(int argc, char** argv) {
    return argc > 1 && std::string_view(argv[1]) == "design";
}

int wizardCommand(const QStringList& args) {
    static const char kUsage[] =
        "brix-report wizard (--csv SOUBOR | --data-root KOŘEN --table CESTA) --fields A,B,...\n"
        "      [--rows] [--labels-as-text] [--by-name] [--detail] VÝSTUP.pts";
    DataOptions data;
    QStringList fields;
    design::WizardOptions options;
    QString out;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (takeDataOption(args, i, data)) continue;
        if (a == QLatin1String("--fields") && i + 1 < args.size()) {
            // Fields are split on commas and trimmed, and empty entries are dropped, so "A, ,B"
            // gives A and B.
            for (const QString& f : args[++i].split(QLatin1Char(',')))
                if (!f.trimmed().isEmpty()) fields << f.trimmed();
        } else if (a == QLatin1String("--rows")) {
            options.rowStyle = true;
        } else if (a == QLatin1String("--labels-as-text")) {
            options.labelsAsText = true;
        } else if (a == QLatin1String("--by-name")) {
            options.byName = true;
        } else if (a == QLatin1String("--detail")) {
            options.detail = true;
        } else if (!a.startsWith(QLatin1String("--")) && out.isEmpty()) {
            out = a;
        } else {
            printErr(QStringLiteral("Neznámý argument \"%1\".").arg(a));
            return usageOf(kUsage);
        }
    }
    if (out.isEmpty() || fields.isEmpty() || !data.valid()) return usageOf(kUsage);
    RunData run;
    QString error;
    // Data that cannot be opened counts as bad input (exit 2), not as a failed command.
    if (!openRunData(run, data.csv, data.dataRoot, data.table, {}, {}, &error)) {
        printErr(error);
        return kExitUsage;
    }
    TSestavaD report;
    report.DataSource = run.bridge();
    // The data's field names are copied into the report before each requested field is looked up
    // in it.
    for (int i = 0; i < report.dataFieldCount(); ++i)
        report.fieldNames << report.dataFieldName(i);
    for (const QString& f : fields)
        if (report.dataFieldIndex(f) < 0) {
            printErr(QStringLiteral("Položka \"%1\" v datech není.").arg(f));
            return kExitUsage;
        }
    // The editor's settings of the data root, else the defaults.
    const QString ini = data.dataRoot.isEmpty()
                            ? QString()
                            : brix::resolvedFilePath(data.dataRoot, QStringLiteral("SestDLL.ini"));
    design::DesignSession session(report, design::loadEditorSettings(ini), options.detail);
    const design::WizardResult r = design::generateWizardTemplate(
        session.wizardFields(), fields, options, session.printableWidth(),
        session.printableHeight(), session.settings);
    // The session is opened empty and then filled with the generated lines. Its paper's template
    // text is what gets written.
    session.open({});
    session.loadGenerated(r.lines);
    if (!brix::writeTextLines(out, session.papir.templateText(), &error)) {
        printErr(error);
        return kExitFailed;
    }
    // Fields that did not fit are reported on the error output but do not fail the command. The
    // summary counts only the fields placed, so five fields with two left out give "fields" 3.
    if (r.leftOut > 0) printErr(design::leftOutMessage(r.leftOut));
    const QJsonObject summary{{QStringLiteral("file"), QFileInfo(out).absoluteFilePath()},
                              {QStringLiteral("fields"), int(fields.size()) - r.leftOut},
                              {QStringLiteral("leftOut"), r.leftOut}};
    // The summary is one compact JSON line on the standard output.
    std::fputs(QJsonDocument(summary).toJson(QJsonDocument::Compact).constData(), stdout);
    std::fputs("\n", stdout);
    return kExitOk;
}

int designCommand(const QStringList& args) {
    static const char kUsage[] = "brix-report design PŘEDLOHA.pts [--csv SOUBOR | --data-root "
                                 "KOŘEN --table CESTA] [--param TEXT]...";
    DataOptions data;
    QString templatePath;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (takeDataOption(args, i, data)) continue;
        if (!args[i].startsWith(QLatin1String("--")) && templatePath.isEmpty())
            templatePath = args[i];
        else
            return usageOf(kUsage);
    }
    // Without --csv or --data-root the designer opens with no data. Once either is given, the
    // options must form a valid pair.
    const bool noData = data.csv.isEmpty() && data.dataRoot.isEmpty();
    if (templatePath.isEmpty() || (!noData && !data.valid())) return usageOf(kUsage);
    RunData run;
    QString error;
    if (!noData && !openRunData(run, data.csv, data.dataRoot, data.table, {}, {}, &error)) {
        printErr(error);
        return kExitUsage;
    }
    // The report windows are installed before the report is set up and edited.
    installReportWindows();
    TSestava report;
    report.ReportDirIgnore = false;
    report.setReportDir(QString());
    // The template is named by its absolute path, with an empty report directory.
    report.setReportName(QFileInfo(templatePath).absoluteFilePath());
    report.Parametry = data.params;
    // The program directory is the data root when one is given, otherwise the template's own
    // directory.
    report.programDir = data.dataRoot.isEmpty() ? QFileInfo(templatePath).absolutePath()
                                                : QDir(data.dataRoot).absolutePath();
    if (noData)
        report.OnGetData = [](TSestavaD&) {}; // no fields, no records
    else
        report.DataSource = run.bridge();
    // The command exits OK whatever happens in the designer.
    report.Edit();
    return kExitOk;
}
