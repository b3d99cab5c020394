#pragma once
// What the delivery-note register does without widgets: its import (each note whole or not at
// all, the refused ones in the error list, another system's invoice reference cleared, every
// item open and reserved by the item table's rules), the two paths of the import page in
// "Ext_Ucty\DodListy\CestaImp.txt", and the summaries it shares with goods received, configured
// for the notes.

#include "import_dokladu.h"
#include "jcd.h"
#include "souhrny_partneru.h"

#include <QString>

namespace brix {
class TDataCis;
}

namespace brix::dodaci_listy {

extern const QString kCestaImportu; // "Ext_Ucty\DodListy\CestaImp.txt"

struct CestyImportu {
    QString hlavicky, polozky;
};
// The two lines of the file under the data root (empty when it is missing).
CestyImportu NactiCestyImportu(const QString& datovyKoren);
bool UlozCestyImportu(const QString& datovyKoren, const CestyImportu& cesty);

// How the notes are imported: every field by name, the invoice reference of the other system
// (Cis_Doklad, Faktura) never taken, a refused note listed and the next one read.
const sklad::PopisImportu& PopisImportuDL();

// Imports the notes of the two tables as open notes of kind `druh` and writes the refused ones
// into the error list "Ciselnik\Kontrola" (emptied first). Throws StorageError only when the
// error list cannot be written.
sklad::VysledekImportu ImportDodacichListu(TDataCis& dm, const CestyImportu& cesty,
                                           const QString& druh);

// The customs summary of a note's items ("&JCD"): a row per tariff.
const sklad::PopisJCD& PopisJCDDL();

} // namespace brix::dodaci_listy
