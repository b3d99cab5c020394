#pragma once
// The electronic form of an issued or advance invoice: the Czech electronic invoice ISDOC,
// version 6.0.2 (namespace http://isdoc.cz/namespace/2013), one file per invoice.
//
// Promises:
// - The document validates against the schema (isdoc_schema.h checks it): every element it
//   requires is written, in its order, amounts with a decimal point and two places (unit prices
//   with up to four where two would change them).
// - The lines are the invoice's items that are not only text; the texts of text lines are the
//   document's note. Each line's amount is its line total without VAT; the recapitulation per
//   rate, the VAT and the totals are Souhrn's, in CZK, with the amounts in the currency beside
//   them for an invoice in a currency. The invoice's own rounding is PayableRoundingAmount, so
//   that lines + VAT + rounding = the payable total to the haléř.
// - Characters outside XML's range (control characters of old data) are dropped, never written.
// - An invoice that cannot be an electronic invoice is refused before anything is written, with
//   a Czech reason that names it (ChybaIsdoc).
// - The export of several invoices checks them all first and writes nothing when one is
//   refused; each file is written whole or not at all, and when one file fails the files this
//   export wrote are removed. The UUID an invoice gets with its first export is kept in its
//   header (ISDOC_UUID), in one transaction, so that a second export gives the same document.

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace brix {
class Database;
struct UdajeFirmy;
} // namespace brix

namespace brix::faktura {

struct Faktura;

// The file name of an invoice's electronic form: its number and ".isdoc".
QString SouborIsdoc(const Faktura& f);

// Empty when the invoice can be written, else the reason naming it ("Faktura 15: odběratel
// nemá IČO.").
QString ChybaIsdoc(const Faktura& f, const UdajeFirmy& firma);

// The ISDOC document of the invoice with its UUID `f.uuid` (ChybaIsdoc must be empty).
QByteArray IsdocFaktury(const Faktura& f, const UdajeFirmy& firma);

// A new random UUID in the form the schema asks (lower-case, without braces).
QString NoveUuidIsdoc();

// The text without the characters XML cannot carry.
QString TextProXml(QStringView text);

// The street of an address split into the street name and the building number ("Dlouhá 12/3"
// gives "Dlouhá" and "12/3"); without a number the number is empty.
std::pair<QString, QString> UliceACislo(const QString& ulice);

struct VysledekExportuIsdoc {
    QStringList soubory; // the files written, in the order of the numbers
    QString chyba;       // what stopped the export (nothing was written then)
};

// Writes the invoices of `cisla` into `adresar`, a file each named by SouborIsdoc. An invoice
// without a UUID gets one, stored with it before any file is written.
VysledekExportuIsdoc ExportIsdoc(Database& db, const UdajeFirmy& firma,
                                 const std::vector<qint64>& cisla, const QString& adresar);
// The same for one invoice into the file `soubor`.
VysledekExportuIsdoc ExportIsdocDoSouboru(Database& db, const UdajeFirmy& firma, qint64 cislo,
                                          const QString& soubor);

} // namespace brix::faktura
