#pragma once
// A year of the demo shop's stock documents after its opening stock: each month goods received
// from the suppliers (with their received invoices), a receipt that restocks the shop, issues
// from it and a transfer to the second warehouse, each closed through the posting engine, so
// that the ledger the evaluations read holds a year of movements and the stock check stays
// clean. Delivery notes and cash sales join when their families have the engine's
// descriptions; until then none is written here. Beside them a supplier's price list waits in
// "ExportDbf\Cenik_dodavatele.dbf" for the product import (named in "ExportDbf\NastImpVyr.txt"):
// new prices, new products and an order code another product number has.

#include <QDate>
#include <QString>

namespace brix {

class Database;

namespace demo {

// The first day of the demo's year: the opening stock's date, the first of the month a year ago.
QDate ZacatekRoku();

// The documents of the twelve months after ZacatekRoku() up to today, inside the caller's
// transaction. Throws StorageError when the engine refuses one.
void NaplnRokDokladu(Database& db);

// The supplier's price list and the import settings naming it, under the data root.
void ZapisCenikDodavatele(Database& db);

} // namespace demo
} // namespace brix
