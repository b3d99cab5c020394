#pragma once
// The report settings dialog (`TSestDlg`, "Nastavení parametrů sestavy") with its pages
// "Sestava", "Papír", "Rastr", "Oddíly" and "Skupiny". It edits a working copy of the sheet's
// settings (design::ReportSettings); "&Konec" checks the margins against the printer (graphic
// grid), refuses a page without room to print, and gives the copy to its caller.

#include "designsession.h"
#include "paper.h"
#include "reportsettings.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace brix::report {

class TSestava;

// The drawing of the sheet: the paper scaled into the box with a shadow, the margins and the
// label cells of the columns hatched.
class PaperSample : public QWidget {
    Q_OBJECT
public:
    explicit PaperSample(QWidget* parent = nullptr);
    void setPage(const PageSetup& page);
    QSize sizeHint() const override { return QSize(160, 180); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PageSetup page_;
};

class TSestDlg : public QDialog {
    Q_OBJECT
public:
    enum Mode { AllPages, PaperOnly };
    enum Page { PageSestava, PagePapir, PageRastr, PageOddily, PageSkupiny };

    // page: the page shown first (-1: the first); group: the group chosen on "Skupiny".
    TSestDlg(design::DesignSession& session, TSestava& component, Mode mode, int page = -1,
             QWidget* parent = nullptr, int group = -1);

    // The values the dialog holds now.
    design::ReportSettings settings() const;

    // "&Konec": the margin question (Yes raises the margins, Cancel stays), the room check;
    // closes with the values when they hold.
    void KonecClick();
    void FormatChosen(int index);
    void UkazClick();   // "Ukaž" / "Oprav"
    void PridejClick(); // "Přidej"
    void VynechClick(); // "Vynech"
    void InsClick();    // a group appended
    void DelClick();    // the last group deleted, asked first
    void VyrazClick();  // the group expression's builder

    TListFormatu& formats() { return formats_; }

    QTabWidget* Pages = nullptr;
    // "Sestava"
    QLabel* LabelSoubor = nullptr;
    QLineEdit* EditPopis = nullptr;
    // "Papír"
    QComboBox* ComboFormat = nullptr;
    QPushButton* ButtonUkaz = nullptr;
    QPushButton* ButtonPridej = nullptr;
    QPushButton* ButtonVynech = nullptr;
    QRadioButton* RadioNaVysku = nullptr;
    QRadioButton* RadioNaSirku = nullptr;
    QCheckBox* CheckZmenaOrientace = nullptr;
    QSpinBox* EditLevy = nullptr;
    QSpinBox* EditPravy = nullptr;
    QSpinBox* EditHorni = nullptr;
    QSpinBox* EditDolni = nullptr;
    QSpinBox* EditSloupcu = nullptr;
    QSpinBox* EditMezera = nullptr;
    QLabel* LabelPapir = nullptr;
    QLabel* LabelTisk = nullptr;
    QLabel* LabelStitek = nullptr;
    PaperSample* Sample = nullptr;
    // "Rastr"
    QCheckBox* CheckVychozi = nullptr;
    QCheckBox* CheckTisknoutPozadi = nullptr;
    QComboBox* ComboObrazek = nullptr;
    QSpinBox* EditPozadiLevy = nullptr;
    QSpinBox* EditPozadiHorni = nullptr;
    QSpinBox* EditPozadiSirka = nullptr;
    QSpinBox* EditPozadiVyska = nullptr;
    QCheckBox* CheckCelyPapir = nullptr;
    QRadioButton* RadioGraficky = nullptr;
    QRadioButton* RadioZnakovy = nullptr;
    QCheckBox* CheckZobrazovat = nullptr;
    QCheckBox* CheckZarovnavat = nullptr;
    QLineEdit* EditRastrX = nullptr;
    QLineEdit* EditRastrY = nullptr;
    QRadioButton* RadioRoztec[3] = {};
    // "Oddíly"
    QCheckBox* CheckOddil[5] = {};
    QLineEdit* EditVyska[5] = {};
    QCheckBox* CheckNoveTelo = nullptr;
    QCheckBox* CheckPoZacatku = nullptr;
    QCheckBox* CheckPredKoncem = nullptr;
    QCheckBox* CheckBezHlavy = nullptr;
    QCheckBox* CheckBezPaty = nullptr;
    QCheckBox* CheckKPate = nullptr;
    // "Skupiny"
    QListWidget* ListSkupiny = nullptr;
    QPushButton* ButtonIns = nullptr;
    QPushButton* ButtonDel = nullptr;
    QLineEdit* EditVyraz = nullptr;
    QPushButton* ButtonVyraz = nullptr;
    QCheckBox* CheckZacatek = nullptr;
    QCheckBox* CheckKonec = nullptr;
    QLineEdit* EditVyskaZacatku = nullptr;
    QLineEdit* EditVyskaKonce = nullptr;
    QCheckBox* CheckNovaStrana = nullptr;
    QCheckBox* CheckPodleNazvu = nullptr;

private:
    QWidget* buildSestava();
    QWidget* buildPapir();
    QWidget* buildRastr();
    QWidget* buildOddily();
    QWidget* buildSkupiny();
    PageSetup pageSetup() const;
    void showPaper();
    void showGridControls();
    void showGroup();
    void takeGroup();
    void fillGroupList();

    design::DesignSession& session_;
    TSestava& component_;
    design::ReportSettings start_;
    design::TListSkupinE groups_;
    TListFormatu formats_;
    int group_ = -1;
    bool loading_ = false;
};

} // namespace brix::report
