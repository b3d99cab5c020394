#pragma once
// The receipt entry form "Intení příjem zboží": the stock documents' entry form
// (formul_sklad_vstup.h) with the receipt's captions, boxes and item columns.

#include "formul_sklad_vstup.h"

namespace brix {

using TFormulIPrijVstup = TFormulSkladVstup;

// What the receipt entry form shows.
PopisVstupu PopisVstupuPrijemky();

} // namespace brix
