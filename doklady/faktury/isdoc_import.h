#pragma once
// A supplier's electronic invoice (ISDOC) read and taken into goods received: the file becomes
// an open goods-received document of the supplier with the invoice's lines.
//
// Promises:
// - A file that does not validate against the schema is refused with its first error and line;
//   nothing is written.
// - The supplier is the partner with the invoice's IČO (the supplier party's identification),
//   unless the caller names one (the user's choice in the form); none found refuses the import
//   naming the IČO.
// - Each line finds its product by an EAN among the item's identifications (catalogue, seller's,
//   secondary and tertiary), then by the product's order code (ObjCis) among them. A line
//   without a product is written to the check table "Ciselnik\Kontrola" and, by the caller's
//   choice, left out or kept as a text line with its name.
// - Prices are net of VAT: PC_Zakl = PC_Netto = the unit price in CZK, PC_NettoC = the line
//   amount in CZK; for an invoice in a currency Kod_Meny and Kurs come from the file, Cena_Cizi
//   and Cena_CiziC are the line's amounts in the currency. The header's totals are the sums of
//   its items by the goods-received rules (hlavicka.h).
// - The supplier's invoice number goes into Var_Symbol ("Číslo faktury dodavatele"), which the
//   closing carries into the received invoice; the due date, the dates and the account come
//   from the file.
// - The header (a number of type "3" no stored document has, recorded in the number series),
//   its items and the check table's rows are one transaction; a storage rule that refuses a
//   record rolls it all back and its message is the result's `chyba`.

#include "decimal.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace brix {
class TDataCis;
}

namespace brix::faktura {

struct RadekIsdoc {
    QString id;                 // the line's ID
    QString nazev, jednotka;    // Description, unitCode
    Decimal mnozstvi;           // InvoicedQuantity (1 when missing)
    Decimal zaklad, zakladCizi; // LineExtensionAmount, ...Curr
    Decimal jednotkova;         // UnitPrice (CZK, without VAT)
    Decimal sazba;              // ClassifiedTaxCategory/Percent
    QStringList kody;           // the item's identifications, catalogue first
};

struct DokladIsdoc {
    int druh = 1; // DocumentType
    QString cislo, uuid;
    QDate vystaveni, plneni, splatnost;
    QString mena; // ForeignCurrencyCode, empty for CZK
    Decimal kurs; // CurrRate / RefCurrRate (1 for CZK)
    QString ico, dic, nazev, ulice, mesto, psc, telefon;
    QString ucet, kodBanky, variabilniSymbol;
    Decimal celkem; // PayableAmount
    std::vector<RadekIsdoc> radky;
};

// The invoice of an ISDOC document; nullopt with the reason (the schema's first error and its
// line) in `chyba`.
std::optional<DokladIsdoc> CtiIsdoc(const QByteArray& xml, QString* chyba);

enum class NesparovaneRadky { Vynechat, JakoText };

struct VysledekImportuIsdoc {
    qint64 cislo = 0;        // the goods-received document made (0: none)
    int polozek = 0;         // items written, text lines included
    QStringList nesparovane; // "řádek 3: Ředidlo S6006 (8594001234567)"
    QString chyba;           // what refused the import (nothing written then)
};

// Imports the ISDOC file as a new open goods-received document. `dodavatel`, when not 0, is the
// partner the user chose instead of the one of the IČO.
VysledekImportuIsdoc ImportIsdocDodavky(TDataCis& dm, const QString& soubor,
                                        NesparovaneRadky nesparovane, qint64 dodavatel = 0);

} // namespace brix::faktura
