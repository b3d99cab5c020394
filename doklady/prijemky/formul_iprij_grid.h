#pragma once
// The receipt register "Interní příjem zboží na sklad": the register of stock documents
// (formul_sklad_grid.h) over the receipts with their own commands: the reversal and VAT added
// to the prices.

#include "formul_iprij_vstup.h"
#include "formul_sklad_grid.h"

namespace brix {

namespace sklad {
class TFormulIPrijUzavri;
}

class TFormulIPrijGrid : public TFormulSkladGrid {
    Q_OBJECT
public:
    TFormulIPrijGrid(TDataCis& dm, VyberVyrobku& vyber, std::function<QString()> uzivatel,
                     QWidget* parent = nullptr);

    sklad::TFormulIPrijUzavri& uzavreni();

    // ---- the receipt's own commands and names
    void MenuUzavi1Click() { MenuUzavreniClick(); }
    void DatumVystav1Click() { MenuRozsahDatVystClick(); }
    void MenuTiskPolUctyClick() { MenuTiskPolozekClick(); }
    void MenuKontrolapjemky1Click() { MenuKontrolaClick(); }
    void Stornodokladu1Click();
    void PidatkcenDPH1Click();

    QAction* MenuTiskPrijem = nullptr;
    QAction* MenuStorno = nullptr;
    QAction* MenuPridatDPH = nullptr;

    // The template names of the prints, as the data root holds them (without the suffix).
    static const QString kSablonaPrijmu;
    static const QString kSablonaSeznamu;
    static const QString kSablonaPolozek;
};

} // namespace brix
