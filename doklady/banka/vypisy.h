#pragma once
// The rules of bank statements without widgets: items numbered within their statement, the
// header's sums kept with every change of an item, the invoice an incoming item pays, and the
// closing that applies the incoming payments to the issued invoices.
//
// Invariants, each kept by one transaction per change and checked by KontrolaSouctu:
// - a statement's `Kredit` is the sum of `Cena` of its "P" items, `Debet` of its "V" items;
// - a closed statement (`Status` 1) and an applied item (`Status` 1) are never changed or
//   deleted; a statement holding applied items is not deleted;
// - closing adds to each invoice's `Zaplaceno` exactly the amounts of the items it applies,
//   applies each item once, and commits whole or leaves nothing.
// An incoming item without a reference (`Odkaz`) pays no invoice and keeps no statement open.

#include "database.h"
#include "decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

namespace brix::banka {

inline const QString kHlavickyVypisu = QStringLiteral("Banka\\Banka_Hlav");
inline const QString kPolozkyVypisu = QStringLiteral("Banka\\Banka_Pol");
inline const QString kFakturyVydane = QStringLiteral("Ext_Ucty\\FaVydane\\Hla_FaV");

struct KlicVypisu {
    QString druh;
    QString cislo;
};

struct PolozkaVypisu {
    int porCis = 0;
    QDate datum;
    QString pv = QStringLiteral("P");
    QString popis;
    QString varSymbol;
    QString odkaz;
    Decimal cena;
    double dph = 0;
    QString ucet;
    QString banka;
    QString firma;
    QString firmaNazev;
    int status = 0;

    bool prijem() const { return pv != QLatin1String("V"); }
};

// Why a change of a statement is refused; the texts are vetaOdmitnuti's.
enum class Odmitnuti {
    Zadne,
    VypisUzavrenEdit,   // "Doklad je uzavřen, nelze editovat"
    VypisUzavrenSmazat, // "Tento doklad je již uzavřen, nelze smazat"
    PolozkaZauctovana,  // an applied item
    VypisSeZauctovanymi // a statement holding applied items
};
QString vetaOdmitnuti(Odmitnuti o);

// The statement's status (0 open, 1 closed); -1 when there is none.
int stavVypisu(Database& db, const KlicVypisu& k);
// The items of a statement in the order of their numbers.
QVector<PolozkaVypisu> polozkyVypisu(Database& db, const KlicVypisu& k);
// The number a new item takes: the last item's + 1, 1 for the first.
int dalsiPorCis(Database& db, const KlicVypisu& k);
// A new item of the statement: its next number, the header's date, "P".
PolozkaVypisu novaPolozka(Database& db, const KlicVypisu& k);

// Writes an item (new when its number is not stored yet) and moves the header's sums by the
// stored amount and side it had and the new ones, in one transaction. Throws StorageError.
Odmitnuti ulozPolozku(Database& db, const KlicVypisu& k, const PolozkaVypisu& p);
// Deletes an item and takes its amount off its side, in one transaction.
Odmitnuti smazPolozku(Database& db, const KlicVypisu& k, int porCis);
// Whether the statement may be changed (edit) or deleted.
Odmitnuti lzeMenitVypis(Database& db, const KlicVypisu& k);
Odmitnuti lzeSmazatVypis(Database& db, const KlicVypisu& k);
// Deletes a statement with its items, in one transaction.
Odmitnuti smazVypis(Database& db, const KlicVypisu& k);

// The issued invoice an item's variable symbol or reference names, read through a look-up of
// its own (the shared invoice cursor does not move).
struct FakturaKPlatbe {
    bool nalezena = false;
    bool zaplacena = false; // `Platba`
    QString cislo;          // `Cis_Uctu`
    Decimal zbyva;          // `Cena_Celk` - `Zaplaceno` (blank paid as 0)
    QString ucet, banka, firma, nazev;
};
// A text that is not a number finds nothing.
FakturaKPlatbe najdiFakturu(Database& db, const QString& cislo);
// The item filled from an unpaid invoice: reference, symbol, amount still due, account, bank
// code (`SM_KOD`), partner, "Platba fa vydané".
void vyplnZFaktury(PolozkaVypisu& p, const FakturaKPlatbe& f);
// "Faktura číslo %s je již zaplacena, další platbu nedoporučuji zadávat"
QString vetaZaplacena(const QString& cislo);

struct UzavreniVypisu {
    bool jizUzavren = false;
    bool uzavren = false;
    int zauctovane = 0;
    QList<int> chybne;      // items whose reference names no invoice
    QStringList preplacene; // invoices now paid beyond their total, "number;over-payment"
    // The messages to show after the commit, each "caption\ttext", in order.
    QStringList zpravy() const;
};
// Closes a statement, in one transaction. Throws StorageError (nothing changed then).
UzavreniVypisu uzavriVypis(Database& db, const KlicVypisu& k);

// The checker of the first invariant: empty when the header's sums are its items'; else the
// fault in words.
QString kontrolaSouctu(Database& db, const KlicVypisu& k);

} // namespace brix::banka
