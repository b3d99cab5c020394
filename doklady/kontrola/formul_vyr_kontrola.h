#pragma once
// "Nastavení kontroly výrobků": the boxes of the product check, its run ("&Ok", progress
// "Provádí se :..." with "Přerušit"), its findings in the grid below and their print ("&Tisk").
// The stored boxes are read from the settings file shared with the document check when the form
// starts and written back (only their own keys) whenever it closes. The check itself is
// kontrola_vyrobku.h.

#include "kontrola_vyrobku.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace brix {

class DataGrid;
class Database;
class Table;

class TFormulVyrKontrola : public QDialog {
    Q_OBJECT
public:
    explicit TFormulVyrKontrola(Database& db, QWidget* parent = nullptr);
    ~TFormulVyrKontrola() override;

    // The boxes from the settings file, then the form modally.
    int Spust();

    void ButtonOkClick();
    void ButtonTiskClick();

    kontrola::VolbyKontrolyVyrobku volby() const;
    void setVolby(const kontrola::VolbyKontrolyVyrobku& v);
    const kontrola::VysledekKontrolyVyrobku& posledniBeh() const { return beh_; }

    static const QString kSablona;

    QCheckBox *CBKodOzn1 = nullptr, *CBPrir = nullptr, *CBOprava = nullptr, *CBSklZas = nullptr,
              *CBSpotrDan = nullptr, *CBRezervace = nullptr;
    QRadioButton *RBDlePohybu = nullptr, *RBDleUctu = nullptr;
    QPushButton *ButtonOk = nullptr, *ButtonTisk = nullptr, *ButtonZrus = nullptr;
    QLabel* LabelStav = nullptr;
    DataGrid* DbGrid1 = nullptr;

    void done(int r) override;

private:
    // The check table in the grid with its titles.
    void ukazNalezy();

    Database& db_;
    std::unique_ptr<Table> nalezy_;
    kontrola::VysledekKontrolyVyrobku beh_;
};

} // namespace brix
