#pragma once
// The delivery-note register "Dodací list": the register of documents (formul_sklad_grid.h)
// over the notes with their own commands: the ranges by name, dates, total, state and company
// number, the note's prints (the note, its advance invoice and order confirmation, the invoice
// made by its closing), the customs summary and the totals per customer (shared with goods
// received), the reversal of the stock movements through the posting engine, and the import
// page. The entry form of the notes is the family's own; the program hands the register its
// opener (`OtevreniVstupu`), and without one the register opens the stock documents' form.
// The rules live in registr_dl.h, the shared summaries, the posting engine and the print
// without widgets (tisk_dokladu.h); the register asks, calls and shows.

#include "formul_sklad_grid.h"

class QLineEdit;
class QPushButton;

namespace brix {

class DataGrid;

class TFormulDLGrid : public TFormulSkladGrid {
    Q_OBJECT
public:
    using OtevreniVstupu = std::function<void(TFormulSkladGrid&, TFormulSkladVstup::Stranka)>;

    TFormulDLGrid(TDataCis& dm, VyberVyrobku& vyber, std::function<QString()> uzivatel,
                  OtevreniVstupu otevriVstup = {}, QWidget* parent = nullptr);
    ~TFormulDLGrid() override;

    void openRegister() override;
    void Dodaclist1Click() override;
    void Import1Click() override;

    // ---- the note's own commands, named as the menu
    void MenuRozsahNazevClick();
    void MenuRozsahSplatnostClick();
    void MenuRozsahCenaClick();
    void MenuRozsahStavClick();
    void MenuRozsahIcoClick();
    void MenuJCDClick();
    void MenuSoucetZakClick();
    void MenuFakturaClick();
    void MenuZalohovaClick();
    void MenuPotvrzeniClick();
    void StornoPohybu();
    void ImportOkClick();
    void ImportTiskClick();
    void ImportZrusClick();

    QAction* MenuRozsahNazev = nullptr;
    QAction* MenuRozsahSplatnost = nullptr;
    QAction* MenuRozsahCena = nullptr;
    QAction* MenuRozsahStav = nullptr;
    QAction* MenuRozsahIco = nullptr;
    QAction* MenuJCD = nullptr;
    QAction* MenuSoucetZak = nullptr;
    QAction* MenuFaktura = nullptr;
    QAction* MenuZalohova = nullptr;
    QAction* MenuPotvrzeni = nullptr;
    QAction* MenuStorno = nullptr;

    // The import page.
    QWidget* TabSheetImport = nullptr;
    QLineEdit* EditCestaHla = nullptr;
    QLineEdit* EditCestaPol = nullptr;
    DataGrid* GridChyby = nullptr;
    QPushButton* ButtonImportOk = nullptr;
    QPushButton* ButtonImportTisk = nullptr;
    QPushButton* ButtonImportZrus = nullptr;
    bool importShown() const;

    // The templates of the prints (without suffix and variant).
    static const QString kSablonaDL;
    static const QString kSablonaSeznamu;
    static const QString kSablonaZalohove;
    static const QString kSablonaPotvrzeni;
    static const QString kSablonaJCD;
    static const QString kSablonaZakazniku;
    static const QString kSablonaPolozek;
    static const QString kSablonaChybImportu;

private:
    void ukazImport(bool ano);
    std::unique_ptr<Table> chyby_;
};

} // namespace brix
