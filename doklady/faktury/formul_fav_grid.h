#pragma once
// The register of issued invoices "Faktura vydaná": the register of documents
// (formul_sklad_grid.h) over the invoices, without closing and import, with their own
// commands: a new invoice or advance invoice (series "FZ" and its kinds while the entry form is
// open, the invoice's kinds again however it closes), the ranges with the unpaid invoices, the
// invoice prints and the payment lists, the renumbering, the recomputation of prices and the
// electronic invoice. The entry form is the family's own, opened through the program's opener.
// The rules live in registr_fav.h, isdoc.h and the print without widgets (tisk_dokladu.h).

#include "formul_sklad_grid.h"

namespace brix {

class TFormulFaVGrid : public TFormulSkladGrid {
    Q_OBJECT
public:
    using OtevreniVstupu = std::function<void(TFormulSkladGrid&, TFormulSkladVstup::Stranka)>;

    TFormulFaVGrid(TDataCis& dm, VyberVyrobku& vyber, std::function<QString()> uzivatel,
                   OtevreniVstupu otevriVstup = {}, QWidget* parent = nullptr);
    ~TFormulFaVGrid() override;

    void openRegister() override;
    void Oprava1Click() override;
    void MenuClickPolozky() override;
    void Dodaclist1Click() override;

    // ---- the invoice's own commands, named as the menu
    void MenuNovaFakturaClick();
    void MenuNovaZalohovaClick();
    void MenuRozsahNazevClick();
    void MenuRozsahSplatnostClick();
    void MenuRozsahCenaClick();
    void MenuRozsahStavClick();
    void MenuRozsahIcoClick();
    void MenuNezaplaceneClick();
    void MenuTiskZalohoveClick();
    void MenuZaplaceneDealeruClick();
    void MenuNezaplaceneOdberatelClick(bool soucet);
    void MenuSoucetOdberateluClick();
    void MenuPrecislovaniClick();
    void MenuPrepocetCenClick();
    void MenuExportIsdocClick();

    QAction* MenuNovaFaktura = nullptr;
    QAction* MenuNovaZalohova = nullptr;
    QAction* MenuNezaplacene = nullptr;
    QAction* MenuTiskZalohove = nullptr;
    QAction* MenuZaplaceneDealeru = nullptr;
    QAction* MenuNezaplaceneOdberatel = nullptr;
    QAction* MenuNezaplaceneOdberatelSoucet = nullptr;
    QAction* MenuSoucetOdberatelu = nullptr;
    QAction* MenuPrecislovani = nullptr;
    QAction* MenuPrepocetCen = nullptr;
    QAction* MenuExportIsdoc = nullptr;

    static const QString kSablonaSeznamu;
    static const QString kSablonaZalohove;
    static const QString kSablonaDealeru;
    static const QString kSablonaNezaplacenych;
    static const QString kSablonaNezaplacenychSoucet;
    static const QString kSablonaSouctu;
    static const QString kOtazkaMenu;

private:
    // The kinds list shows the kinds of `typ` ("FV", "FZ").
    void filtrDruhu(const QString& typ);
    // Prints the register's table in the order of index NazFirma, with the condition added to
    // the filter when given; order and filter back afterwards.
    void tiskniPodleOdberatele(const QString& sablona, bool nezaplacene);
};

} // namespace brix
