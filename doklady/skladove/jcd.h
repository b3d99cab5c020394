#pragma once
// The customs summary ("&JCD") of one document: its items added up per customs tariff of their
// products into the working table "Ext_Ucty\PrijZb\JCD", which the print "tisk_jcd" reads. The
// delivery notes total per tariff; goods received per tariff and order code. The family says
// which item fields hold the prices and whether the order code splits the rows.
//
// Promises:
// - The table is emptied and filled in one transaction: afterwards it holds this document's
//   summary and nothing else, or, after a storage error, what it held before.
// - An item whose product has no tariff known to the customs list ("Ciselnik\Clo") is left out
//   with a message naming the product's key; an item of a missing product likewise.

#include "decimal.h"
#include "zpravy_pohybu.h"

#include <QString>

#include <vector>

namespace brix {
class Database;
}

namespace brix::sklad {

struct PopisJCD {
    QString polozky;                                     // the family's item table
    QString poleCenyCizi = QStringLiteral("Cena_CiziC"); // adds into Cena_Cizi
    QString poleCeny = QStringLiteral("PC_NettoC");      // adds into Cena
    QString poleMnozstvi = QStringLiteral("Mnozstvi");   // adds into Mnozstvi
    bool poObjCis = false; // a row per tariff and order code (else the order code is blank)
};

extern const QString kTabulkaJCD; // "Ext_Ucty\PrijZb\JCD"

struct VysledekJCD {
    int radku = 0;              // rows of the summary
    std::vector<Zprava> zpravy; // the items left out, in item order
};

// Fills the summary of document `cisUctu`; `klicVyrobku` is the main product key field
// (_HlKlicVyr), by which an item finds its product. Throws StorageError (nothing changed).
VysledekJCD NaplnJCD(Database& db, const PopisJCD& popis, qint64 cisUctu,
                     const QString& klicVyrobku);

} // namespace brix::sklad
