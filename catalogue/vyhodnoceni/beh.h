#pragma once
// One run of an evaluation after its dialog: the questions it asks on its way, its work table,
// the template over it and what follows the print (the text file, the spreadsheet, the price
// list table). No widgets: the boxes go through the platform layer, the print through the
// output the caller gives (the preview in the program, a text stream in tests and batch runs).
//
// Promises: whatever happens (a refusal, a cancel, a storage error, a failed print), the
// products' filter, its state, the current product, the current component and the current
// partner are as they were, and the work table is gone when the run returns.

#include "vyhodnoceni.h"

#include <functional>
#include <optional>

namespace brix {

class Table;

namespace report {
class TSestava;
}

namespace vyhodnoceni {

// What prints the prepared report; answers the report's result code.
using VystupSestavy = std::function<int(report::TSestava&)>;

// Keeps the state of the shared tables an evaluation moves, and puts it back when it goes.
class StavTabulek {
public:
    StavTabulek(Table& vyrobky, Table* komponenty, Table* firmy);
    ~StavTabulek();
    StavTabulek(const StavTabulek&) = delete;
    StavTabulek& operator=(const StavTabulek&) = delete;

private:
    struct Pozice {
        Table* t = nullptr;
        qint64 zalozka = 0;
    };
    Table& vyrobky_;
    QString filtr_;
    bool filtrovano_ = false;
    FilterOptions volby_;
    std::vector<Pozice> pozice_;
};

struct Kontext {
    Kontext(Database& d, Table& v) : db(d), vyrobky(v) {}
    Database& db;
    Table& vyrobky;                      // the register's products (their view is the product set)
    Table* komponenty = nullptr;         // the current component, kept
    Table* firmy = nullptr;              // the current partner, kept
    std::optional<QStringList> oznacene; // the marked records while "&Označené věty" is on
    QString pripona;                     // the character-print suffix of the run
    QStringList udajeFirmy;              // the own company's lines
    VystupSestavy vystup;                // without it: the preview
    // Where workbooks go and are opened (the spreadsheet answers); without it: written under
    // "Prac_Db" and handed to the platform's opener.
    std::function<void(const QString& cesta)> otevriSesit;
    // Told every step of the preparation (a page's own progress bar).
    std::function<void(qint64 hotovo)> krok;
};

// The order the report reads a work table in: the revenue groups of the margins, the issues of
// the ABC analysis (printed from the largest).
void nastavPoradi(Table& prac, Druh d, const Parametry& p);
// The evaluation's template over `data` (the products or its work table) with its parameters,
// printed through k.vystup; `detail`: the stock levels of each product as the report's detail 0.
// A failure of the report has been shown; answers its result code.
int TiskniVyhodnoceni(Kontext& k, Druh d, const Parametry& p, Table& data, Table* detail = nullptr);

// Runs the evaluation with the parameters its dialog gathered. Answers the report's result
// code, or -1 when the run ended before printing (an answer, a cancel, an error that has been
// shown).
int SpustVyhodnoceni(Kontext& k, Druh d, Parametry p);

// The workbook of a work table (under "Prac_Db" of the data root, named `jmeno`.xlsx, numbered
// when it exists): the data-set layout, or with `tabulkovy` the table layout whose field list
// is the file `seznamPoli` under the data root when it exists. The path, or empty with *chyba.
QString zapisSesit(Table& t, const QString& jmeno, bool tabulkovy, const QString& seznamPoli,
                   QString* chyba);

} // namespace vyhodnoceni
} // namespace brix
