#pragma once
// The entry form of an issued invoice written by hand, "Faktura vydaná": the sales documents'
// entry form (the delivery note's steps) with the invoice's differences: its kinds those of the
// header's DruhFa ("FV", an advance invoice's "FZ"), its prices the invoice's, no stock, no
// reservation, no components, variants or surcharges entered, no closing.

#include "vstup_dokladu.h"

#include <memory>

namespace brix {

using TFormulFaVVstup = TFormulSkladVstup;

// What the invoice entry form shows.
PopisVstupu PopisVstupuFaV();

// The invoice entry form opened on its own: Novy for a new invoice (the register sets an advance
// invoice's series and DruhFa before), Otevri for the invoice of a number.
std::unique_ptr<VstupDokladu> VstupFakturyVydane(TDataCis& dm, VyberVyrobku& vyber,
                                                 QWidget* parent = nullptr);

} // namespace brix
