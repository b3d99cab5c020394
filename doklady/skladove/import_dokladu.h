#pragma once
// What the registers of stock documents do without widgets, for any family by its descriptor:
// the import of documents from a header table and an item table of another system, and the
// work table of the item report.
//
// Promises:
// - Each imported document is one transaction: its header (a number no stored receipt has,
//   recorded in the number series), its items and their reservations commit together or not
//   at all. Documents imported before a failure stay.
// - Both source tables are read through readers that close their files when they go, whatever
//   happens; a table that cannot be read is named in the message.
// - The item report's work table lives under "Prac_Db" of the data root only while the report
//   runs: it is a work table of data/pracovni_tabulka.h, dropped whatever happens.

#include "decimal.h"
#include "formats/table.h"
#include "pracovni_tabulka.h"
#include "rodiny.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace brix {
class TDataCis;
class Table;
struct KriteriaPolozky;
} // namespace brix

namespace brix::doklad {
struct Rodina;
}

namespace brix::sklad {

// ---- import

// A document the import refused (nothing of it stays).
struct OdmitnutyDoklad {
    QString puvodniCislo; // its number in the source table
    int cislo = 0;        // the number it was to get
    int porCis = 0;       // the item being written when it failed (0: the header)
    QString objCis;       // ... its order code
    QString duvod;        // the storage engine's message
};

struct VysledekImportu {
    int dokladu = 0;                        // documents written
    int polozek = 0;                        // items written with them
    QString chyba;                          // what stopped the import (empty when it ran through)
    std::vector<int> cisla;                 // the numbers the imported documents got, in order
    std::vector<OdmitnutyDoklad> odmitnute; // with PopisImportu::pokracovat
};

// How a family imports beside its descriptor.
struct PopisImportu {
    // Every field of the source whose name the header or item table has is copied (the sales
    // documents); else the stock documents' fields, and the header's totals from its items.
    bool vsechnaPole = false;
    // Header fields never taken from the source (a reference to another system's follow-up).
    QStringList vymazat;
    // A refused document goes into `odmitnute` and the import goes on; else the storage error
    // is thrown (the documents before it stay).
    bool pokracovat = false;
};

// Imports every header of `hlavicky` with its items of `polozky` (matched by CIS_UCTU) as new
// open documents of the family, kind `druh` (numbers of the family's type), price type "NC",
// with the fields the family gives a new header (where the source has none); a stock
// document's totals are the sums of the items it got. The item table's rules reserve each item's
// quantity as it is saved (while REZERVACE is on), in the family's direction.
VysledekImportu ImportDokladu(TDataCis& dm, const doklad::Rodina& rodina, const QString& hlavicky,
                              const QString& polozky, const QString& druh,
                              const PopisImportu& popis = {});

// The refused documents into the error list "Ciselnik\Kontrola", emptied first, in one
// transaction. Throws StorageError.
void ZapisOdmitnute(Database& db, const std::vector<OdmitnutyDoklad>& odmitnute);
// "Import dokoncen", with how many documents came in and how many were refused.
QString ZpravaImportu(const VysledekImportu& v);

// ---- the item report's work table

// One row of the item report.
struct RadekPolozkyUctu {
    QString nazevFi; // the header's Nazev
    QDate datPln;    // the header's Dat_Plneni
    qint64 cisUctu = 0;
    QString stav;
    int porCis = 0;
    QString klic; // the main product key's value
    QString nazev;
    Decimal mnozstvi;
    QString druhPol;
    Decimal pcZakl;   // Cena_Zobr (a priced family's PC_Zakl)
    Decimal rabat;    // a priced family's Rabat
    Decimal pcNettoC; // Cena_ZobrC (a priced family's PC_NettoC)
};

// The rows of every document `hlavicky` shows (its filter and range as they are; its position is
// kept) and every item of it that matches `kriteria`, in header then item order. `klicVyrobku`
// is the main product key field (_HlKlicVyr).
std::vector<RadekPolozkyUctu> PolozkyUctu(TDataCis& dm, const doklad::Rodina& rodina,
                                          Table& hlavicky, const KriteriaPolozky& kriteria,
                                          const QString& klicVyrobku, bool nazevFi = true);

// The item report's work table ("Prac_Db" and a name of seven digits; the key field named
// `klicVyrobku`; the quantity as money with `mnozstviCastkou`) with the rows, in their order; it
// goes with its object. Throws StorageError.
std::unique_ptr<PracovniTabulka> PracovniTabulkaPolozek(Database& db,
                                                        const std::vector<RadekPolozkyUctu>& radky,
                                                        const QString& klicVyrobku,
                                                        bool mnozstviCastkou = false);

// The fields of the item report's work table.
QVector<FieldDef> PolePolozekUctu(const QString& klicVyrobku, bool mnozstviCastkou = false);

} // namespace brix::sklad
