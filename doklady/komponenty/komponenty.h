#pragma once
// The components of a mixed-paint item without widgets: the rows the components dialog shows
// (the product's recipe times the item's quantity, or the lines stored with the item), their
// recomputation, and taking the result into a delivery-note or cash-sale item.
//
// Promises:
// - A cell that is empty or not a number counts as 0.
// - Taking the result is one transaction: the item's quantity (and, under MBCenaPol, its base
//   price), the old component lines deleted, the rows of a quantity other than 0 stored. A
//   failure leaves the item and its lines as they were.
// - A total quantity of 0 keeps the item's base price (nothing to divide by).

#include "decimal.h"

#include <QString>

#include <vector>

namespace brix {
class Database;
class Table;
} // namespace brix

namespace brix::doklad {

// One row of the dialog's grid.
struct RadekKomponenty {
    QString klic; // the component's value of the main product key (column 0)
    QString nazev;
    QString objCis;
    qint64 kCisVyr = 0; // column 5
    QString mnozstvi;   // as shown or typed (column 2)
    QString cena;       // unit price (column 3)
    Decimal cenaCelkem; // column 4, recomputed
};

struct SouctyKomponent {
    Decimal mnozstvi;
    Decimal cena;
};

// Where the components of an item are kept: a delivery note's Komp_DL (keyed with the mixed
// product's number too) or a cash sale's Var_PoklO.
struct UlozisteKomponent {
    QString tabulka;
    bool sVyrobkem = true;
    static UlozisteKomponent dodaciList();
    static UlozisteKomponent pokladna();
};

// The item the components belong to.
struct PolozkaKomponent {
    qint64 cisUctu = 0;
    int porCis = 0;
    qint64 cisVyr = 0; // the mixed product
};

// The value of a cell: 0 when empty or not a number.
Decimal hodnotaBunky(const QString& text);
// A quantity as the grid shows it: two places, thousands separated by a blank.
QString textMnozstvi(Decimal d);

// The rows of the product's recipe (Ciselnik\Vyr_Komp, in key order) for the item of quantity
// `q`: the standard quantity times q and the standard price, or the item's stored line of the
// component where it has one. `klicVyrobku` is the main product key field (CIS_VYR, OBJCIS).
std::vector<RadekKomponenty> NactiKomponenty(Database& db, const UlozisteKomponent& kde,
                                             const PolozkaKomponent& polozka, Decimal q,
                                             const QString& klicVyrobku);
// Every row's line price (quantity × unit price) and both totals.
SouctyKomponent PrepocetKomponent(std::vector<RadekKomponenty>& radky);

// Takes the dialog's result into the item current in `polozka` (its table's Mnozstvi and
// PC_Zakl): one transaction (see above). False with `chyba` when it failed.
bool PrevezmiKomponenty(Database& db, Table& polozka, const UlozisteKomponent& kde,
                        const PolozkaKomponent& cil, const std::vector<RadekKomponenty>& radky,
                        bool mbCenaPol, const QString& klicVyrobku, QString* chyba = nullptr);

} // namespace brix::doklad
