#pragma once
// The delivery-note entry form "Dodací list": the documents' entry form (formul_sklad_vstup.h)
// with the delivery note's customer header, its price boxes and totals, the components of mixed
// paints, the variant quantities and "Vlož pol.". "&Uzavři" closes the note through the closing
// holder over the family's descriptor (questions and checks first, then the posting engine's one
// transaction), and after the commit prints the invoice the closing made.

#include "vstup_dokladu.h"

#include <QString>

#include <memory>
#include <optional>

namespace brix {

class Database;
struct NastaveniProgramu;

using TFormulDLVstup = TFormulSkladVstup;

// What the delivery-note entry form shows.
PopisVstupu PopisVstupuDL();

// "&Uzavři" (UzavriDodaciList): the note closed by the holder; after the commit its invoice is
// printed (TiskFakturyPoUzavreni). True when the note was closed.
bool UzavriDodaciList(sklad::UzavreniDokladu& uzavreni, int cislo);

// The invoice of the number printed as the closing prints it: "ext_ucty\FaVydane\tisk_fa" with
// the template suffix and the print variant, its items and surcharges as details, the eleven
// parameters, FAV_POCET_TISKU copies; the preview under UzFaTiskObr, else printer `Tiskarna`.
// Empty when it went; else why not, in Czech.
QString TiskFakturyPoUzavreni(Database& db, const NastaveniProgramu& nastaveni, int cisloFaktury);

// The variant dialog "KS variant" of a delivery-note item: its lines saved, the new quantity; null
// when it was cancelled or cannot show the lines.
std::optional<Decimal> VariantyPolozkyDL(TDataCis& dm, const PolozkaVariant& polozka,
                                         QWidget* parent = nullptr);

// The delivery-note entry form opened on its own: Novy for a new note, Otevri for the note of a
// number (a closed one only looked at), with its variant dialog; the registers add their
// choosers (formular().setVybery, setVyberOdberatele). The registers and the tests open it so.
std::unique_ptr<VstupDokladu> VstupDodacihoListu(TDataCis& dm, VyberVyrobku& vyber,
                                                 QWidget* parent = nullptr);

} // namespace brix
