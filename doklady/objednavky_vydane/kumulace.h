#pragma once
// The gathering of a purchase order ("&Kumulace objednávky"): its lines that agree in every
// priced field merge into one line of a new order, their quantities and line totals summed.
//
// Promises:
// - Quantity and line totals are conserved: the new order's lines sum to the old order's
//   (groups are never merged by their sums: two groups with equal sums stay two lines).
// - The new order's number is the first free number of the series "OV" no stored order has,
//   recorded in the series; without the series nothing is written.
// - The header (with its totals from its items), the items and the series are one transaction;
//   the gathered order stays unchanged.

#include <QString>

namespace brix {
class TDataCis;
}

namespace brix::doklad {

struct VysledekKumulace {
    qint64 cislo = 0; // the new order (0: none)
    int polozek = 0;
    QString chyba; // why nothing was written ("Chyba")
};

inline const QString TextKumulace = QStringLiteral("Chceš opravdu kumulovat tuto objednávku");
inline const QString TextBezRadyOV =
    QStringLiteral("Neexistuje číselná řada OV, kumulace nebude provedena");

// Gathers the order `cisUctu` into a new order of the kind `druh` issued by `vystavil`.
// Throws StorageError when the store refuses a record (nothing is written then).
VysledekKumulace KumulujObjednavku(TDataCis& dm, qint64 cisUctu, const QString& vystavil,
                                   const QString& druh);

} // namespace brix::doklad
