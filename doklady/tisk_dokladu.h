#pragma once
// A document printed as its print command prints it: the family's template (its base name, the
// template suffix, the print variant and ".pts", under the data root), the document's record
// (or its follow-up's) as the report's data with the items and their sub-records as details,
// the own company's lines and the family's header fields as parameters (rodina.h, TiskDokladu).
// Without widgets: the forms show the prepared report in the preview, `brix-report doklad`
// writes it to files.

#include "sestava.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace brix {
class Database;
class Table;
class TableReportSource;
} // namespace brix

namespace brix::doklad {

struct Rodina;

class TiskDokladu {
public:
    // `varianta`: the print variant; null: as the print command takes it (the setting while
    // VARTISKUCTUNASTAV is on, else the header's field). `sablona`: another template of the
    // document (a register's further prints: the advance invoice, the order confirmation);
    // empty: the family's.
    TiskDokladu(Database& db, const Rodina& rodina, int cislo,
                const std::optional<QString>& varianta = std::nullopt,
                const QString& sablona = QString());
    ~TiskDokladu();
    TiskDokladu(const TiskDokladu&) = delete;
    TiskDokladu& operator=(const TiskDokladu&) = delete;

    // Empty when the report is ready; else why not, in Czech (no document, no print, no
    // template).
    const QString& chyba() const { return chyba_; }
    report::TSestava& sestava() { return *sestava_; }
    // The template's file under the data root.
    const QString& sablona() const { return sablona_; }

private:
    void pridejRekapitulaci(Database& db, int cislo);

    QString chyba_;
    QString sablona_;
    std::vector<std::unique_ptr<Table>> tabulky_;
    std::vector<std::unique_ptr<TableReportSource>> zdroje_;
    std::vector<std::unique_ptr<report::TBridge>> zdrojeVypoctene_;
    std::vector<std::unique_ptr<report::TSestDetail>> detaily_;
    std::unique_ptr<report::TSestava> sestava_;
};

} // namespace brix::doklad
