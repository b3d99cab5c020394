#pragma once
// The import page of the product form ("&Funkce" → "&Import") and the clipboard commands of
// its entry page. The page gathers the settings, the source and the field list, hands them to
// ImportVyrobku (import_vyrobku.h) and shows what it found; the clipboard buttons hand the
// current product to SchrankaVyrobku (schranka_vyrobku.h) and back.

#include "datagrid.h"
#include "import_vyrobku.h"

#include <QObject>
#include <QPointer>

#include <QDate>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

namespace brix {

class DataGrid;
class PracovniTabulka;
class Table;
class TDataCis;
class TFormulVyrobky;

class StrankaImportu : public QObject {
    Q_OBJECT
public:
    StrankaImportu(TFormulVyrobky& form, TDataCis& dm);
    ~StrankaImportu() override;

    // "&Import": the page with the settings of the settings file, the field list and the check
    // table.
    void ImportClick();
    // "&Zruš": the settings file rewritten, the register again.
    void ZrusClick();
    void OkClick();
    void TiskClick();
    void EditImportClick();
    void ZmenaPolozekClick();
    void VyberSouboru();

    // The settings as the boxes show them, and the boxes from settings.
    NastaveniImportu nastaveni() const;
    void ukaz(const NastaveniImportu& n);
    bool jeNahled() const { return zdroj_ != nullptr; }

    QWidget* TabSheetImport = nullptr;
    QLineEdit* EditCesta = nullptr;
    QPushButton* ButtonCesta = nullptr;
    QCheckBox* CheckKontrola = nullptr;
    QCheckBox* CheckNoveVety = nullptr;
    QCheckBox* CheckAktualizace = nullptr;
    QCheckBox* CheckKontrCisVyr = nullptr;
    QCheckBox* CheckEvidRozdil = nullptr;
    QCheckBox* CheckShodnost = nullptr;
    QListWidget* ListPolozky = nullptr;
    DataGrid* Grid = nullptr;
    QPushButton* ButtonOk = nullptr;
    QPushButton* ButtonZrus = nullptr;
    QPushButton* ButtonTisk = nullptr;
    QPushButton* ButtonEditImport = nullptr;
    QPushButton* ButtonZmenaPolozek = nullptr;
    QAction* MenuImport = nullptr;

    // What prints the check table (the preview unless a test replaces it).
    std::function<int(Table&, const QString& sablona)> tiskni;
    // Today, for the protocol.
    std::function<QDate()> dnes;

private:
    QString koren() const;
    void ukazKontrolu();
    void nactiPolozky();
    void ulozSloupce(const char16_t* soubor);

    TFormulVyrobky& f_;
    TDataCis& dm_;
    int protokol_ = 0;
    std::unique_ptr<Table> kontrola_;
    std::unique_ptr<PracovniTabulka> zdroj_;
    std::unique_ptr<Table> zdrojKurzor_;
    QList<QAction*> zakazane_;
    QPointer<DataGrid> grid_;
};

// The clipboard commands of the product form: "Kopírovat do schránky" and "Vložit za schránky do
// výrobku", buttons of the entry page and items of "&Funkce".
class SchrankaFormulare : public QObject {
    Q_OBJECT
public:
    explicit SchrankaFormulare(TFormulVyrobky& form);

    void KopirovatClick();
    void VlozitClick();

    QPushButton* ButtonKopirovat = nullptr;
    QPushButton* ButtonVlozit = nullptr;
    QAction* MenuKopirovat = nullptr;
    QAction* MenuVlozit = nullptr;

private:
    TFormulVyrobky& f_;
};

// The evaluations, the import page and the clipboard commands joined to the product form.
void PripojVyhodnoceniAImport(TFormulVyrobky& form, TDataCis& dm);

} // namespace brix
