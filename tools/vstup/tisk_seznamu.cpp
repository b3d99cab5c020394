/*
 * Prepares and shows the list prints of a table through the report component. A template name
 * becomes a file under the data root, and the component is given a TableReportSource over the
 * table, the company's lines and the data root as its directory. Result codes become Czech
 * messages through OhlasChybuSestavy, which stays silent on a cancel and on a failed template
 * load. TiskSeznamu owns both the source and the component. OtevriSpravceTisku keeps them on its
 * stack for the run of spust().
 */
#include "tisk_seznamu.h"

#include "platform.h"
#include "report_source.h"
#include "spravcetisku.h"
#include "table.h"
#include "util/nastaveni.h"
#include "util/path_resolver.h"

namespace brix {

QString CestaSablony(const QString& datovyKoren, const QString& jmeno) {
    QString relativni = jmeno.trimmed();
    // Leading slashes are stripped so that "\ciselnik\x.pts" becomes "ciselnik\x.pts" and resolves
    // relative to the data root.
    while (relativni.startsWith(QLatin1Char('\\')) || relativni.startsWith(QLatin1Char('/')))
        relativni.remove(0, 1);
    // A name that is empty or only slashes gives an empty path, which nactiSablonu reports.
    if (relativni.isEmpty()) return QString();
    return resolvePath(datovyKoren, relativni).path;
}

QString TextChybySestavy(int kod, const QString& sablona) {
    switch (kod) {
    case report::seNoPrinter:
        return QStringLiteral("V systému není nainstalovaná žádná tiskárna.");
    case report::seCancelled:
        return QStringLiteral("Tisk byl přerušen.");
    case report::seLoadTemplate:
        return QStringLiteral("Předlohu %1 nelze načíst.").arg(sablona);
    case report::seBusy:
        return QStringLiteral("Právě probíhá jiný tisk, zkuste to později.");
    case report::seOutput:
        return QStringLiteral("Výstup sestavy %1 se nepodařilo vytvořit.").arg(sablona);
    case report::seNotReady:
        return QStringLiteral("Sestavu %1 nelze připravit: chybí data, předloha nebo okno pro "
                              "její zobrazení či úpravu.")
            .arg(sablona);
    default:
        return QStringLiteral("Sestavu %1 nelze vytisknout (chyba %2).").arg(sablona).arg(kod);
    }
}

// The true result lets TiskSeznamu show at most one message per object.
bool OhlasChybuSestavy(int kod, const QString& sablona) {
    // A cancel needs no word; a missing template has its own message from the component.
    if (kod == report::seOk || kod == report::seCancelled || kod == report::seLoadTemplate)
        return false;
    Platform::current().error(TextChybySestavy(kod, sablona));
    return true;
}

int NahledSestavy(report::TSestava& sestava) {
    // The handler is set before loading so that failures of both the load and the preview reach
    // the user.
    sestava.OnError = [](report::TSestava& r, int kod) {
        OhlasChybuSestavy(kod, r.ReportName());
        return true;
    };
    const int kod = sestava.LoadTemplate(false);
    // When the template fails to load, the preview is skipped and the load's code is returned.
    if (kod != report::seOk) return kod;
    return sestava.PrintPreview();
}

void NastavSestavuRegistru(report::TSestava& sestava, Table& table, report::TBridge* zdroj) {
    // The source is not owned here, so the caller keeps it alive while the report runs.
    sestava.DataSource = zdroj;
    // The own company's lines come first, as in every print of the system.
    sestava.Parametry = udajeFirmy().radky();
    // Template names, the report engine's INI file and printed files are under the data root.
    sestava.ReportDirIgnore = false;
    sestava.setReportDir(table.database().root());
    sestava.programDir = table.database().root();
}

// Members are built in declaration order, so zdroj_ exists before sestava_ uses it and is
// destroyed after it.
TiskSeznamu::TiskSeznamu(Table& table, const QString& sablona)
    : sablona_(sablona), cesta_(CestaSablony(table.database().root(), sablona)),
      zdroj_(std::make_unique<TableReportSource>(table)) {
    NastavSestavuRegistru(sestava_, table, zdroj_.get());
    sestava_.setReportName(cesta_);
    // ohlaseno_ becomes true only once a message has actually been shown, so later errors of this
    // print stay silent.
    sestava_.OnError = [this](report::TSestava&, int kod) {
        if (!ohlaseno_) ohlaseno_ = OhlasChybuSestavy(kod, sablona_);
        return true;
    };
}

// The destructor is defined here, where TableReportSource is a complete type, as unique_ptr
// requires.
TiskSeznamu::~TiskSeznamu() = default;

bool TiskSeznamu::nactiSablonu() {
    if (cesta_.isEmpty()) {
        Platform::current().error(
            QStringLiteral("Není definována cesta a název souboru s předlohou."));
        return false;
    }
    return sestava_.LoadTemplate(false) == report::seOk;
}

int TiskSeznamu::nahled() {
    // Any failed load maps to seLoadTemplate, which OhlasChybuSestavy does not show a second time.
    if (!nactiSablonu()) return report::seLoadTemplate;
    return sestava_.PrintPreview();
}

int TiskniSeznam(Table& table, const QString& sablona) {
    TiskSeznamu tisk(table, sablona);
    return tisk.nahled();
}

int OtevriSpravceTisku(Table& table, const QString& adresar, const QString& prefix,
                       QWidget* parent) {
    report::TFormSpravceTisku spravce(parent);
    TableReportSource zdroj(table);
    NastavSestavuRegistru(spravce.Sestava1, table, &zdroj);
    spravce.Sestava1.OnError = [](report::TSestava& s, int kod) {
        OhlasChybuSestavy(kod, s.ReportName());
        return true;
    };
    spravce.Adresar = adresar;
    spravce.Prefix = prefix;
    spravce.Tiskarna = nastaveniProgramu().Tiskarna;
    return spravce.spust();
}

} // namespace brix
