/*
 * Builds the issued invoice's entry form from the sales documents' description, with the kinds
 * taken from the header's DruhFa field, no closing caption and an empty closing step.
 */
#include "formul_fav_vstup.h"

#include "rodina.h"

namespace brix {

PopisVstupu PopisVstupuFaV() {
    PopisVstupu p =
        PopisVstupuProdeje(QStringLiteral("TFormulFaVVstup"), QStringLiteral("Faktura vydaná"));
    // Cleared so the form shows no caption for closing.
    p.popisekUzavreni.clear();
    p.poleTypuDruhu = QStringLiteral("DruhFa");
    return p;
}

std::unique_ptr<VstupDokladu> VstupFakturyVydane(TDataCis& dm, VyberVyrobku& vyber,
                                                 QWidget* parent) {
    return std::make_unique<VstupDokladu>(dm, doklad::faktura(), PopisVstupuFaV(), vyber,
                                          VstupDokladu::Uzavreni{}, parent);
}

} // namespace brix
