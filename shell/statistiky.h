#pragma once
// "Stat&istiky" of the "&Servis" menu and `brix-db stats ROOT OD DO`: a period's sales (issued
// invoices, cash sales), purchases (goods received) and stock movements (the ledger), each an
// aggregate of the store, for the template "nastaven\stat_prodej.pts" and its 27 parameters.
//
// Decisions: the payment method is matched in Czech upper case ("PŘEVOD", then "HOTOV"); the end
// day counts whole; advance ("FZ") and "S" invoices and money-out cash documents are no sales;
// a ledger record whose P_V is not "V" is incoming, as the posting engine counts it, and an
// incoming letter other than "Z" and "K" goes to SklIntP, an outgoing one other than "D" and
// "K" to SklIntV, so that SklKS is the ledger's signed value sum up to the end day (a record
// without a date counts as before the period).

#include "database.h"
#include "decimal.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>

namespace brix {

// The 25 sums in the order of the template's parameters after the period's two dates.
inline constexpr std::array<const char*, 25> kPoleStatistiky = {
    "FavZaklad",  "FavCenaCelk", "FavPrevod",     "FaVHotove",    "FaVPlOst",
    "FavZbozi",   "FavSluzby",   "PoklZaklad",    "PoklCenaCelk", "PoklZbozi",
    "PoklSluzby", "NakupZaklad", "NakupCenaCelk", "NakupZbozi",   "NakupSluzby",
    "SklDLP",     "SklKasaP",    "SklIntP",       "SklDL",        "SklDL_PC",
    "SklKasaV",   "SklKasaVPC",  "SklIntV",       "SklPS",        "SklKS"};

struct Statistiky {
    QDate od, do_;
    // By the names of kPoleStatistiky.
    std::array<Decimal, kPoleStatistiky.size()> hodnoty{};

    Decimal hodnota(const char* pole) const;
    // The 27 parameters of the template in its order: the two dates, then the sums as texts
    // with two decimals and a decimal comma, the document sums with their thousands grouped.
    QStringList parametry() const;
    // {"od": "2025-01-01", "do": "...", "FavZaklad": 1234.50, ...}
    QString json() const;
};

// Throws StorageError.
Statistiky SpoctiStatistiky(Database& db, const QDate& od, const QDate& do_);

} // namespace brix
