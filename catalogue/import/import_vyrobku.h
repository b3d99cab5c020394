#pragma once
// The product import without widgets: the settings file "ExportDbf\NastImpVyr.txt", the field
// list "Ciselnik\ImportVyr.txt", the source read into a work table, the run that matches the
// source's records to the products, creates and updates them and records every finding in the
// check table "Ciselnik\Kontrola", and the protocol "Reporty\ProtNNNNN.txt".
//
// Promises:
// - The source (a dBASE ".dbf" or Paradox ".db" table) is read whole before anything changes:
//   a source that cannot be read, or breaks off, changes nothing.
// - A run is one transaction, each product in a savepoint of it: a product the storage refuses
//   is rolled back alone and recorded, and the run goes on; a cancel or any other failure rolls
//   back everything, the check table included, and writes no protocol. The protocol and the
//   messages come after the commit.
// - A check run ("Provést pouze kontrolu") writes the check table only.
// - An import never writes a product's number or order code into an existing product, nor its
//   stock figures (SklZas_Ks, SklZas_Kc, Objednano, Rezervace, DisponMn), whatever the field list
//   says.
// - Values compare as the user reads them: texts without trailing blanks (a dBASE text is
//   padded), numbers by value (5.0 is 5), dates as dd.mm.yyyy.

#include <QDate>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace brix {

class Database;
class PracovniTabulka;
class Progress;
class TDataCis;

inline constexpr char16_t kSouborNastaveniImportu[] = u"ExportDbf\\NastImpVyr.txt";
inline constexpr char16_t kSouborPolozekImportu[] = u"Ciselnik\\ImportVyr.txt";
inline constexpr char16_t kSouborSloupcuKontroly[] = u"Ciselnik\\VyrKontrGrid.txt";
inline constexpr char16_t kSouborSloupcuImportu[] = u"Ciselnik\\VyrImportGrid.txt";
inline constexpr char16_t kTabulkaKontroly[] = u"Ciselnik\\Kontrola";

// ---- the settings ------------------------------------------------------------------------------

struct NastaveniImportu {
    QString CestaSoub;        // "Cesta a soubor importu"
    bool Kontrola = false;    // "Provést pouze kontrolu"
    bool NoveVety = false;    // "Nové věty "
    bool Aktualizace = false; // "Aktualizace existujících obj.č."
    bool KontrCisVyr = false; // "Import bez kontroly 2.klíče"
    bool EvidRozdil = false;  // "Zobrazit rozdíly při přepisování"
    bool Shodnost = false;    // "Shodnost výrobků dle čís.výr."
    int CIS_PROT = 0;         // the first protocol number to try (read only)
};

// Reads the settings file under the data root. Keys compare in upper case; "T" is true; a
// line without "=" adds its message to *zpravy ("Pro položku "KEY" není hodnota""). A missing
// file gives the defaults without a word.
NastaveniImportu nactiNastaveniImportu(const QString& koren, QStringList* zpravy = nullptr);
// Rewrites it: "CestaSoub=" and the path, then the six options as "T" or "F" (the protocol
// number is not written). False with *chyba when it cannot be written.
bool ulozNastaveniImportu(const QString& koren, const NastaveniImportu& n,
                          QString* chyba = nullptr);

// The fields an import never writes: the product number, the order code and the stock figures
// (the fields it writes are the listed ones, or every field the source and the products share,
// less these).
bool zakazanePoleImportu(const QString& pole);

// ---- the source ---------------------------------------------------------------------------------

// The source read whole into a work table of the data root ("Prac_Db"), its fields kept (a
// relative path names a file under the data root, the program's working directory). Null
// with *chyba (the reader's message: a protected table, a broken file) when it cannot be read.
std::unique_ptr<PracovniTabulka> nactiZdrojImportu(Database& db, const QString& soubor,
                                                   QString* chyba);

// ---- the run
// ---------------------------------------------------------------------------------------

struct VysledekImportu {
    bool ok = false;        // committed (a check run too)
    bool preruseno = false; // "Přerušit": nothing stays
    QString chyba;          // what ended it, when not ok and not cancelled
    QString protokol;       // "Reporty\Prot00003.txt" of an import run
    int noveVyrobky = 0, aktualizovane = 0;
    int konflikty = 0;        // products left alone for a second key that differs
    int odmitnute = 0;        // products the storage refused
    int nalezu = 0;           // records of the check table
    QStringList chybyUlozeni; // the texts of the products the storage refused
};

// Runs the import (or the check) of the source with the settings and the field list through
// the data module's products (their rules and defaults; the register's filter is set aside
// for the run and, with the current product and component, put back). `dnes` dates the
// protocol.
VysledekImportu ImportVyrobku(TDataCis& dm, const NastaveniImportu& n, const QStringList& polozky,
                              Progress* progress = nullptr, const QDate& dnes = QDate());

// The protocol's file under "Reporty": the first "ProtNNNNN.txt" from `od` that does not exist.
QString souborProtokolu(const QString& koren, int od);
// The protocol's lines for the check records (the first two lines name the source and its
// last change).
QStringList radkyProtokolu(Database& db, const QString& zdroj, const QDate& dnes);

inline constexpr char16_t kKontrolaDokoncena[] = u"Kontrola dokončena";
QString zpravaImportDokoncen(const QString& protokol);

} // namespace brix
