#pragma once
// What the register of issued invoices does without widgets: the renumbering of an invoice,
// the recomputation of its prices, the condition of the unpaid invoices and the query of the
// paid invoices per dealer.
//
// Promises:
// - The renumbering is one transaction: the header, every item and every surcharge move to the
//   new number together, the delivery note the invoice was made from names the new number, and
//   the number is recorded in the invoice's series (its DruhFa: "FV" or "FZ"); a number any
//   invoice has is refused and nothing changes.
// - The recomputation runs every item's line amounts by the invoice pricing and the header's
//   totals after them, in one transaction; unit prices are not looked up again.

#include "decimal.h"

#include <QDate>
#include <QString>

#include <vector>

namespace brix {
class Database;
class Table;
} // namespace brix

namespace brix::doklad {
class RizeniDokladu;
}

namespace brix::faktura {

// Added to the register's filter by "Nezaplacené" and the unpaid prints.
extern const QString kNezaplacene; // "(Platba = False or Platba is null)"

struct VysledekPrecislovani {
    enum class Druh { Hotovo, CisloExistuje, FakturaNeexistuje } druh = Druh::Hotovo;
    bool bezDodacihoListu = false; // CIS_DOKLAD named a note that does not exist
};

// Moves invoice `stare` to number `nove`. Throws StorageError (nothing changed).
VysledekPrecislovani PrecislujFakturu(Database& db, int stare, int nove);

// "Přepočet cen" of the invoice the controller's header stands on: the kind's rounding, every
// item's line amounts, the header's totals (KontrolaHlavicky). One transaction; false when the
// controller refused a step (its message shown) and nothing was kept.
bool PrepocetCenFaktury(doklad::RizeniDokladu& rizeni);

struct RadekDealera {
    qint64 cisUctu = 0;
    QString nazev;
    QDate vystaveni, zaplaceni;
    Decimal cenaCelk, zaklad;
    QString dealer;
};

// The invoices paid from `od` to `do_` with the dealer of their customer, by dealer and number
// ("Zaplacené dle DEALERů"), through the SQL layer with the two dates bound.
std::vector<RadekDealera> ZaplaceneDleDealeru(Database& db, const QDate& od, const QDate& do_);

} // namespace brix::faktura
