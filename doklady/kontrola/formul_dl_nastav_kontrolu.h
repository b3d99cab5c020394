#pragma once
// "Nastavení kontroly DL": the boxes of the document check of a register, its run ("&Ok") and
// the print of its findings ("&Tisk", enabled once a run has ended). The register hands it the
// header and item data sources and the description of its documents; the check itself is
// kontrola_dokladu.h. The boxes are read from their settings file when the form starts and
// written back whenever it closes with a result.

#include "dialogs/data_source.h"
#include "kontrola_dokladu.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace brix {

class TDataCis;

class TFormulDLNastavKontrolu : public QDialog {
    Q_OBJECT
public:
    TFormulDLNastavKontrolu(TDataCis& dm, const kontrola::PopisKontroly& popis,
                            QWidget* parent = nullptr);
    ~TFormulDLNastavKontrolu() override;

    // The register's data sources, each checked as it is set; false when the check refused it.
    bool setZdrojHlavicky(const DataSource* zdroj);
    bool setZdrojPolozek(const DataSource* zdroj);

    // Starts the form modally: without both data sources the message and Rejected; otherwise
    // the boxes from the settings file and the form's result.
    int Spust();

    // "&Ok" and "&Tisk".
    void ButtonOkClick();
    void ButtonTiskClick();

    // The boxes as they stand, and the boxes set from settings.
    kontrola::VolbyKontroly nastaveni() const;
    void setNastaveni(const kontrola::VolbyKontroly& n);
    const kontrola::VysledekBehu& posledniBeh() const { return beh_; }

    static const QString kSablona;

    QGroupBox *GroupExistence = nullptr, *GroupKonzistence = nullptr, *GroupPrenosy = nullptr;
    QCheckBox *CBCisRada = nullptr, *CBFirma = nullptr, *CBSplatnost = nullptr, *CBCisVyr = nullptr,
              *CBSklad = nullptr;
    QCheckBox *CBCisUctu = nullptr, *CBCisPol = nullptr, *CBDatum = nullptr,
              *CBKontrolaPol = nullptr;
    QCheckBox *CBSkladPol = nullptr, *CBPolFa = nullptr, *CBOprSklPol = nullptr;
    QLineEdit *EditOd = nullptr, *EditDo = nullptr;
    QPushButton *ButtonOk = nullptr, *ButtonTisk = nullptr;

    void done(int r) override;

private:
    TDataCis& dm_;
    const kontrola::PopisKontroly& popis_;
    DataSource hlavicky_, polozky_;
    bool maHlavicky_ = false, maPolozky_ = false;
    kontrola::VysledekBehu beh_;
};

} // namespace brix
