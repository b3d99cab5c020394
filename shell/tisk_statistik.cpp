/*
 * Prepares the statistics report in its constructor: it looks up the template under the database
 * root, opens the issued-invoice header table as the report's source, and sets the period's texts
 * as the parameters. If the template is missing, only chyba_ is set.
 */
#include "tisk_statistik.h"

#include "report_source.h"
#include "table.h"
#include "util/nastaveni.h"
#include "util/path_resolver.h"

namespace brix {

TiskStatistik::TiskStatistik(Database& db, const Statistiky& statistiky)
    : sestava_(std::make_unique<report::TSestava>()) {
    const QString jmeno =
        QStringLiteral("nastaven\\stat_prodej") + ZnTiskPripona() + QStringLiteral(".pts");
    const ResolvedPath cesta = resolvePath(db.root(), jmeno);
    // Returns before any table is opened, so the report then has no source and chyba() is not
    // empty.
    if (!cesta.ok() || !cesta.exists) {
        chyba_ = QStringLiteral("Předloha %1 neexistuje.").arg(jmeno);
        return;
    }
    sablona_ = cesta.path;
    faktury_ = std::make_unique<Table>(db, QStringLiteral("Ext_Ucty\\FaVydane\\Hla_FaV"));
    faktury_->open();
    zdroj_ = std::make_unique<TableReportSource>(*faktury_);
    report::TSestava& s = *sestava_;
    s.DataSource = zdroj_.get();
    // One page of sums, whatever the invoices are.
    s.TiskJedenZaznam = true;
    s.ReportDirIgnore = false;
    s.setReportDir(db.root());
    s.programDir = db.root();
    s.setReportName(sablona_);
    s.Parametry = statistiky.parametry();
}

TiskStatistik::~TiskStatistik() {
    // Destroys the report before zdroj_ and faktury_, which its DataSource points into.
    sestava_.reset();
}

} // namespace brix
