#pragma once
// The import of a bank's statement file (gpc.h) into the bank statements ("Banka\Banka_Hlav",
// "Banka\Banka_Pol"): "Funkce" -> "&Import výpisu GPC" of the statement form and
// `brix-db import-gpc ROOT FILE`.
//
// What it promises: a file imports whole or not at all, in one transaction; a file that does
// not read (gpc.h) imports nothing and its message names the file and the line. A statement
// already kept (its kind and number, or items under that key) is skipped. Each statement is
// open (`Status` 0) with `Kredit` and `Debet` the sums of its items; an incoming item whose
// variable symbol names an unpaid issued invoice gets the invoice as `Odkaz` and its partner,
// keeping the bank's amount (closing the statement pays the invoice). What was matched, left
// unmatched, found paid already or skipped is logged in the check table "Ciselnik\Kontrola".

#include "database.h"
#include "gpc.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace brix::banka {

// The file of the statement kinds per own account: [Ucty] account=kind.
inline constexpr char16_t kSouborDruhuGpc[] = u"Banka\\ImportGpc.ini";

// The statement number of a statement: its year "/" its number of three digits ("2025/017").
QString cisloVypisu(const VypisGpc& v);

// Asks for the statement kind of an own account not yet in the file (the account without
// leading zeros); nullopt cancels the import.
using DotazDruhu = std::function<std::optional<QString>(const QString& ucet)>;

struct ImportGpc {
    bool ok = false;
    QString chyba; // why nothing was imported
    int vypisy = 0, preskocene = 0, polozky = 0;
    int sparovane = 0, nesparovane = 0, zaplacene = 0;
    QStringList doklady; // the statements imported, "kind number"

    // The summary the form shows and the command line prints.
    QString souhrn() const;
};

// Imports the file `cesta`; the statement kinds come from the data root's file, then from
// `dotaz` (whose answers are kept in the file after the commit).
ImportGpc importujGpc(Database& db, const QString& cesta, const DotazDruhu& dotaz);
// The same for bytes already read; `soubor` names them in messages.
ImportGpc importujGpc(Database& db, const QByteArray& bytes, const QString& soubor,
                      const DotazDruhu& dotaz);

} // namespace brix::banka
