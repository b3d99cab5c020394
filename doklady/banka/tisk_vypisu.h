#pragma once
// The statement print of "&Tisk": one statement's header as the report's record, its items as
// detail 0, the own company's lines as the parameters, the template "Banka\tisk_vypis" with the
// template suffix of the run. Without widgets: the form shows it in the preview.

#include "sestava.h"
#include "vypisy.h"

#include <memory>

namespace brix {
class Table;
class TableReportSource;
} // namespace brix

namespace brix::banka {

inline const QString kSablonaVypisu = QStringLiteral("Banka\\tisk_vypis");
inline const QString kSablonaSeznamuVypisu = QStringLiteral("Banka\\Sezn_vypis");
// The import's log: the check table and its template.
inline const QString kProtokolImportu = QStringLiteral("Ciselnik\\Kontrola");
inline const QString kSablonaProtokolu = QStringLiteral("ciselnik\\vyr_kontr_Imp");

class TiskVypisu {
public:
    TiskVypisu(Database& db, const KlicVypisu& klic);
    ~TiskVypisu();
    TiskVypisu(const TiskVypisu&) = delete;
    TiskVypisu& operator=(const TiskVypisu&) = delete;

    // Empty when the report is ready; else why not, in Czech.
    const QString& chyba() const { return chyba_; }
    report::TSestava& sestava() { return *sestava_; }
    const QString& sablona() const { return sablona_; }

private:
    QString chyba_;
    QString sablona_;
    std::unique_ptr<Table> hlavicka_, polozky_;
    std::unique_ptr<TableReportSource> zdrojHlavicky_, zdrojPolozek_;
    std::unique_ptr<report::TSestDetail> detail_;
    std::unique_ptr<report::TSestava> sestava_;
};

} // namespace brix::banka
