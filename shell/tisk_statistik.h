#pragma once
// The print of "Stat&istiky": the template "nastaven\stat_prodej" (with the template suffix of
// the run) over the issued-invoice headers, printed once, with the period's 27 texts as its
// parameters. Without widgets: the menu shows the prepared report in the preview, the tests write
// it to a text file.

#include "sestava.h"
#include "statistiky.h"

#include <memory>

namespace brix {

class Table;
class TableReportSource;

class TiskStatistik {
public:
    TiskStatistik(Database& db, const Statistiky& statistiky);
    ~TiskStatistik();
    TiskStatistik(const TiskStatistik&) = delete;
    TiskStatistik& operator=(const TiskStatistik&) = delete;

    // Empty when the report is ready; else why not, in Czech.
    const QString& chyba() const { return chyba_; }
    report::TSestava& sestava() { return *sestava_; }
    const QString& sablona() const { return sablona_; }

private:
    QString chyba_;
    QString sablona_;
    std::unique_ptr<Table> faktury_;
    std::unique_ptr<TableReportSource> zdroj_;
    std::unique_ptr<report::TSestava> sestava_;
};

} // namespace brix
