#pragma once
// The register of issues and transfers: the register of stock documents (formul_sklad_grid.h)
// in one mode, fixed when it is made (menu "&Výdejka" issues, "Převodka" transfers) and held
// until it goes; a document of the other mode is looked at only. Its entry form is
// TFormulIVydVstup; it closes through TFormulIVydUzavri with the mode as the transfer flag and
// has no reversal.

#include "formul_sklad_grid.h"

namespace brix {

using TFormulIVydVstup = TFormulSkladVstup;

namespace sklad {
class TFormulIVydUzavri;
}

class TFormulIVydGrid : public TFormulSkladGrid {
    Q_OBJECT
public:
    // `prevod`: the register of transfers.
    TFormulIVydGrid(TDataCis& dm, bool prevod, VyberVyrobku& vyber,
                    std::function<QString()> uzivatel, QWidget* parent = nullptr);

    bool prevod() const { return prevod_; }
    sklad::TFormulIVydUzavri& uzavreni();

    // ---- the register's own commands and names
    void MenuClickRozsahCisSklad();
    void MenuTiskKontrolaDLP1Click() { MenuKontrolaClick(); }
    void Poloekvtech1Click() { MenuTiskPolozekClick(); }

    QAction* MenuRozsahCisSklad = nullptr;

    static const QString kSablonaSeznamu;
    static const QString kSablonaPolozek;

protected:
    bool uzavri(int cisUctu) override;

private:
    bool prevod_;
};

// What the entry form of issues (`prevod` false) or transfers shows.
PopisVstupu PopisVstupuVydejky(bool prevod);

} // namespace brix
