/*
 * Prepares the statement print. It resolves the template under the data root, narrows the header
 * table to the one statement and links the item table to it as master and detail. It then hands
 * both to the report as its record and detail 0. Any failure stores a Czech reason in chyba_ and
 * returns before the later objects exist, so callers check chyba() first.
 */
#include "tisk_vypisu.h"

#include "report_source.h"
#include "table.h"
#include "util/nastaveni.h"
#include "util/path_resolver.h"

namespace brix::banka {

TiskVypisu::TiskVypisu(Database& db, const KlicVypisu& klic)
    : sestava_(std::make_unique<report::TSestava>()) {
    const QString jmeno = kSablonaVypisu + ZnTiskPripona() + QStringLiteral(".pts");
    const ResolvedPath cesta = resolvePath(db.root(), jmeno);
    if (!cesta.ok() || !cesta.exists) {
        chyba_ = QStringLiteral("Předloha %1 neexistuje.").arg(jmeno);
        return;
    }
    sablona_ = cesta.path;
    hlavicka_ = std::make_unique<Table>(db, kHlavickyVypisu);
    hlavicka_->open();
    hlavicka_->setRange({klic.druh, klic.cislo}, {klic.druh, klic.cislo});
    hlavicka_->first();
    if (!hlavicka_->hasRecord()) {
        chyba_ = QStringLiteral("Výpis %1 %2 neexistuje.").arg(klic.druh, klic.cislo);
        return;
    }
    polozky_ = std::make_unique<Table>(db, kPolozkyVypisu);
    polozky_->setMaster(hlavicka_.get(), QStringLiteral("Druh_Dokl;Cis_Dokl"),
                        QStringLiteral("Druh_Dokl;Cis_Dokl"));
    polozky_->open();
    zdrojHlavicky_ = std::make_unique<TableReportSource>(*hlavicka_);
    zdrojPolozek_ = std::make_unique<TableReportSource>(*polozky_);
    report::TSestava& s = *sestava_;
    s.DataSource = zdrojHlavicky_.get();
    s.TiskJedenZaznam = true;
    s.ReportDirIgnore = false;
    s.setReportDir(db.root());
    s.programDir = db.root();
    s.setReportName(sablona_);
    s.Parametry = udajeFirmy().radky();
    detail_ = std::make_unique<report::TSestDetail>();
    detail_->DataSource = zdrojPolozek_.get();
    detail_->setMasterSestava(&s);
}

// Members are destroyed in reverse order of declaration, which would take sestava_ before detail_;
// the resets reverse that. The tables and sources, declared earlier, outlive both.
TiskVypisu::~TiskVypisu() {
    // The detail goes before the report it belongs to.
    detail_.reset();
    sestava_.reset();
}

} // namespace brix::banka
