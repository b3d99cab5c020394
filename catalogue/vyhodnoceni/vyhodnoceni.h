#pragma once
// The evaluations of the product register's "&Tisk" menu without widgets: what each computes,
// into which work table, for which template with which parameters.
//
// An evaluation fills its work table (data/pracovni_tabulka.h: "Prac_Db\" and a name of seven
// digits, the turnover's "Ciselnik\") from grouped queries over the products of the register's
// view, the stock levels, the ledger and the documents; the storage layer sums, this code only
// derives the figures of one product from its sums. A template then prints the table and the
// table goes.
//
// Promises:
// - The figures are those of a walk through each product's ledger records as the evaluations
//   were specified (the test walks literally and compares): sums are exact to the ten-thousandth
//   (the storage layer adds whole ten-thousandths, never binary fractions); quotients and
//   products are rounded once, half to even, to four places.
// - Ledger direction: a record whose P_V is "V" (any case) goes out, every other one comes in,
//   as the posting engine and the stock checker count it.
// - A fill is one transaction: cancelled ("Přerušit") or failed, it leaves no row and the work
//   table goes with its object; nothing else of the data root is written.
// - Every text of the user (a filter, a warehouse prefix) reaches SQL as bound values only.

#include "decimal.h"
#include "filter.h"
#include "pracovni_tabulka.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace brix {

class Database;
class Progress;
class Table;

namespace vyhodnoceni {

// ---- what an evaluation reads ------------------------------------------------------------------

// The products of the register's view: its filter while filtering is on, or its marked records.
struct PohledVyrobku {
    QString filtr; // the filter expression; empty: every product
    FilterOptions volby;
    // "&Označené věty": the product numbers of the marked records (then the filter is not used).
    std::optional<QStringList> oznacene;
};
// The view of a product cursor: its filter text when filtered; with `oznacene` the marked ones.
PohledVyrobku pohledTabulky(const Table& vyrobky,
                            const std::optional<QStringList>& oznacene = std::nullopt);
// The view as a condition on "Ciselnik\Vyrobky" (its values bound). Throws StorageError
// (FilterSyntax) for a filter the language cannot read.
SqlCondition podminkaPohledu(const Database& db, const PohledVyrobku& pohled);

// The conversion of a foreign amount into the home currency at a date (PrevodNaTuzemskou).
using PrevodMeny = std::function<Decimal(const QString& mena, Decimal castka, const QDate& den)>;

struct Parametry {
    // The period; an invalid date leaves its side open.
    QDate od, do_;
    // The product key field (_HlKlicVyr): "CIS_VYR" or "OBJCIS"; names the work tables' key.
    QString klic = QStringLiteral("CIS_VYR");
    bool souctyVS = true;        // "Součet po výnos.skupinách"
    bool exportText = false;     // "Export do text.souboru"
    bool doTabulky = false;      // the turnover page's spreadsheet option
    QString sklad;               // "Po skladech a výrobcích": the warehouse prefix
    int obor = 1;                // "Ceník pro zákazníka": the customer class 1 .. 20
    int dniMeziObjednavkami = 7; // "Dní mezi objednávkami"
    Decimal koeficient = Decimal::fromRaw(15000); // "Koeficient"
    bool pouzeZakaznici = true;                   // "Součet pouze po zákaznících"
    bool dleObjCis = false; // the turnover per product code instead of revenue group
    Decimal zaokrCen = Decimal::fromRaw(100); // ZaokrCen, the price step
    QDate dnes;                               // the date of a conversion; invalid: today
    PrevodMeny prevod;                        // without it a foreign price converts to 0
};

// ---- the evaluations ---------------------------------------------------------------------------

enum class Druh {
    Cenik,                // "&Ceník": the products as filtered
    CelkoveZasoby,        // "Celkové zásoby": the products with stock
    PoVyrobcichASkladech, // the products with their stock levels as a detail
    PoSkladechAVyrobcich, // stock levels per warehouse (a prefix asked)
    SouctyVS,             // stock value per revenue group
    SouctyKO,             // stock value per code designation 1
    Zasoby,               // "&Vyhodnocení zásob": margins of the period
    Obratka,              // "&Obrátka skladových zásob"
    Pohyb,                // "&Pohyb sklad.zásob"
    ABC,                  // "&ABC Analýza"
    MinZasoba,            // "&Určení min.sklad.zásob"
    Ceny,                 // "V&yhodnocení cen"
    ProdejVyrobku,        // "Prodej po výrobcích"
    ObratZakazniku,       // "Obrat po zákaznících" and "... a výnos.skup." (the turnover page)
    CenikZakaznika,       // "Ceník pro zákazníka"
};

struct Popis {
    Druh druh;
    QString jmeno; // the name brix-db takes ("obratka")
    QString menu;  // the menu item
    // The template without suffix and ".pts"; suffixed with the character-print suffix unless
    // `bezPripony`. Evaluations with variants choose by Parametry (sablona()).
    QString sablona;
    bool bezPripony = false;
    bool obdobi = false;  // reads a period
    bool pracovni = true; // fills a work table (else prints the products themselves)
    bool ledger = false;  // walks the ledger in product and date order (needs its index)
};
const std::vector<Popis>& popisy();
const Popis& popis(Druh d);
const Popis* popisDleJmena(const QString& jmeno);

// The template of the run: the evaluation's, or its variant ("VyhodnZasVS" with revenue-group
// sums; "ObrZakVS", "ObrZakObjCis"), with `pripona` (the character-print suffix) where the
// evaluation takes one, and ".pts".
QString sablona(Druh d, const Parametry& p, const QString& pripona);

// The report's parameters: the product key field in upper case, "Datum Od" and "Datum Do"
// (dd.mm.yyyy, empty when open), then the own company's lines.
QStringList parametrySestavy(const Parametry& p, const QStringList& udajeFirmy);

// The ledger's index on product and date ("Cis_Vyr;Dat_Plneni", compared in upper case) exists.
bool ledgerMaIndex(const Database& db);
inline constexpr char16_t kChybiIndexLedgeru[] =
    u"Skladové položky nemají index na číslo výrobku, sestava nebude provedena";

// The work table of an evaluation that has one, filled. nullptr when cancelled through
// `progress` (the table is gone then). Throws StorageError (the table is gone too).
std::unique_ptr<PracovniTabulka> naplnPracovniTabulku(Database& db, Druh d,
                                                      const PohledVyrobku& pohled,
                                                      const Parametry& p,
                                                      Progress* progress = nullptr);

// The fields of the work table of an evaluation (its key column named by p.klic).
QVector<FieldDef> polePracovniTabulky(Druh d, const Parametry& p);

// "Celkové zásoby": the current filter in parentheses and the stock condition after it, or the
// condition alone.
QString filtrCelkovychZasob(const QString& filtr);

// A table as CSV (csv.h): the field names, then each record's values as the user reads them,
// lines ending CR LF.
QString csvTabulky(Table& t);

// ---- "VyhodnZasob.txt" ------------------------------------------------------------------------

inline constexpr char16_t kSouborVyhodnZasob[] = u"Prac_Db\\VyhodnZasob.txt";
// The text of the margin evaluation's work table: the head line, 67 asterisks, one line per
// record (key, revenue group, the name's first 25 characters, ProdejNC, ProdejPC, Clo padded to
// 15, 6, 25, 12, 12, 12; amounts with two places and the decimal comma), lines ending CR LF.
QString textVyhodnoceniZasob(Table& prac, const QString& klic);
// Writes it in Windows-1250 under the data root (replacing the file); false when it cannot.
bool zapisVyhodnoceniZasob(const QString& koren, const QString& text);

// ---- "S&tatistika"
// ---------------------------------------------------------------------------------

struct Statistika {
    int mesice[6] = {}; // the month numbers, oldest first; the last is the current month
    int roky[6] = {};
    Decimal mnozstvi[6]; // sums of Mnozstvi of the product's "V" records in each month
    Decimal cena[6];     // sums of PCena
};
// Six months ending with the month of `dnes`, from the first day of the month five months back.
Statistika statistika(Database& db, qint64 cisVyr, const QDate& dnes);

// ---- "Ceník pro zákazníka"
// ------------------------------------------------------------------------

// The customer class as typed: empty is nothing (end), a text that is no number 1, a number
// above 20 is 20 and one below 1 is 1.
std::optional<int> oborZTextu(const QString& text);
// The file name of the price list table: "ExportDbf\Cenik" + class + ".db".
QString souborCenikuZakaznika(int obor);
// Writes the work table as a Paradox table under the data root; false with *chyba.
bool zapisCenikZakaznika(Table& prac, const QString& cesta, QString* chyba);

} // namespace vyhodnoceni
} // namespace brix
