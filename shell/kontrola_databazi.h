#pragma once
// "Kontrola databází" of the "&Servis" menu and `brix-db check ROOT`: the data root's tables
// checked directory by directory (data/table_check.h) while no other copy works on the root
// (the exclusive lock of data/root_lock.h, tried without waiting), the findings listed and
// saved in "Reporty\kontrola_dat.txt".

#include "database.h"
#include "root_lock.h"

#include <QString>
#include <QStringList>

namespace brix {

// The table directories checked, in this order: the catalogue's data directories.
const QStringList& AdresareKontroly();

inline constexpr char16_t kSouborKontrolyDat[] = u"Reporty\\kontrola_dat.txt";

struct KontrolaDatabazi {
    bool pouzivana = false;      // another copy works on the root: nothing was checked
    QStringList chybneAdresare;  // directories with findings, in the order checked
    QStringList nalezy;          // every finding, "directory: table: text"
    bool indexyObnoveny = false; // damaged indexes were built again
    QString soubor;              // the report file written

    bool bezChyb() const { return !pouzivana && nalezy.isEmpty(); }
};

// "Databáze nelze zkontrolovat, protože jsou používaný"
QString vetaDatabazePouzivana();
// "Byly nalezeny chyby v adresáři " + directory
QString vetaChybyVAdresari(const QString& adresar);

// Checks every directory; the report file is written when something was checked.
KontrolaDatabazi ZkontrolujDatabaze(Database& db, RootLock& zamek);

} // namespace brix
