#pragma once
// The stock invariants, checked over a whole data root for the document families it is handed
// (doklady/rodiny.h gives them all). The tests call the checker after every step of their random
// sequences, the benchmarks after their runs, and the administrator runs it as
// `brix-db stock-check ROOT`. What it checks:
//
// 1. The stock level of a product in a warehouse (SklZas_ks, SklZas_kc) is the sum of its
//    ledger records, + for goods in and - for goods out, exact to the four places.
// 2. A product's totals (SklZas_Ks, SklZas_Kc, Rezervace) are the sums of its stock levels, and
//    its DisponMn is SklZas_Ks - Rezervace.
// 3. With reservations on, the reservation of a stock level is what the unposted stock items
//    of open documents reserve there (incoming documents less, outgoing more).
// 4. A closed document has one ledger record per movement of each posted stock item (two for a
//    transfer item, one per component of a stock product) and no other; an open or reversed one
//    has none, and all its items are unposted. Records of document 0 are value corrections
//    (KontextPohybu::opravaHodnoty) and belong to no document.
// 5. A closed document with a follow-up has it, equal to it item for item (product, quantity,
//    line total) with as many sub-records (surcharges) as its items have; a reversed one has it
//    reversed and empty. A closed delivery note's invoice is such a follow-up.
// 6. A header's totals are the sums of its items, where the family keeps them so.
// 7. The number series of each family (and of its follow-up) offers a number above every
//    document it has.
// 8. What each family states of itself: the last cash balance equals the signed sum of the
//    closed cash documents (money in +, money out -).

#include "rodiny.h"

#include <QStringList>

#include <map>
#include <memory>

namespace brix {
class Database;
}

namespace brix::sklad {

struct NastaveniKontroly {
    bool rezervace = true; // REZERVACE: reservations are kept
    QString klicVyrobku = QStringLiteral("CIS_VYR");
};

// The sums the checker compares, for one product in one warehouse.
struct SouctyMista {
    Decimal ks, kc;    // its ledger records: + for goods in (every P_V but "V"), - for goods out
    Decimal doklady;   // what the posted stock items of the documents move, signed (a transfer
                       // out of one warehouse and into another, a component as its own product)
    Decimal rezervace; // what the unposted stock items of open documents reserve (reservations on)
};
// By product number and warehouse.
using SouctySkladu = std::map<std::pair<qint64, QString>, SouctyMista>;

// The checker keeps its cursors between runs (the tests run it after every step).
class KontrolorSkladu {
public:
    KontrolorSkladu(Database& db, std::vector<const RodinaDokladu*> rodiny);
    ~KontrolorSkladu();
    // The differences found, one Czech line each; empty when every invariant holds.
    QStringList proved(const NastaveniKontroly& nastaveni);
    // The sums alone, nothing compared: the ledger, the products and the documents' items each
    // read once.
    SouctySkladu soucty(const NastaveniKontroly& nastaveni);

    struct Kurzory;

private:
    Database& db_;
    std::vector<const RodinaDokladu*> rodiny_;
    std::unique_ptr<Kurzory> kurzory_;
};

QStringList KontrolaSkladu(Database& db, const std::vector<const RodinaDokladu*>& rodiny,
                           const NastaveniKontroly& nastaveni);
// The same with the data root's own settings (REZERVACE of "Nast_Pr.DB").
QStringList KontrolaSkladu(Database& db, const std::vector<const RodinaDokladu*>& rodiny);
// The data root's REZERVACE and product key as the checker takes them.
NastaveniKontroly NastaveniKontrolyKorene(Database& db);

} // namespace brix::sklad
