#pragma once
// The evaluations in the product form: the items of its "&Tisk" menu, "S&tatistika" in
// "&Funkce", the period page of the margin evaluation (TabSheetOmezDat), the turnover page, the
// minimum-stock dialog and the statistics window. The forms gather what the user chooses and
// hand it to SpustVyhodnoceni (beh.h); they compute nothing.

#include "beh.h"

#include <QDialog>
#include <QObject>

#include <functional>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace brix {

class TDataCis;
class TFormulVyrobky;

// "&Určení min.sklad.zásob": the period (initially 01.01.2000 - 31.12.2000), "Dní mezi
// objednávkami" (7) and "Koeficient" (1,50). "&OK" refuses a date, a day count or a coefficient
// it cannot read, with the focus on the box.
class TFormulVyrFiltrTiskMinZas : public QDialog {
    Q_OBJECT
public:
    explicit TFormulVyrFiltrTiskMinZas(QWidget* parent = nullptr);
    // The values typed; valid after "&OK".
    vyhodnoceni::Parametry parametry() const { return p_; }
    void ButtonOkClick();

    QLineEdit* EditDatumOd = nullptr;
    QLineEdit* EditDatumDo = nullptr;
    QLineEdit* EditDni = nullptr;
    QLineEdit* EditKoeficient = nullptr;
    QPushButton* ButtonOk = nullptr;
    QPushButton* ButtonZrus = nullptr;

private:
    vyhodnoceni::Parametry p_;
};

// "S&tatistika": the six months of the current product, headed by their numbers, with the rows
// "Množství" and "Cena".
class TFormulStatistika : public QDialog {
    Q_OBJECT
public:
    TFormulStatistika(const vyhodnoceni::Statistika& s, const QString& vyrobek,
                      QWidget* parent = nullptr);
    QTableWidget* Grid = nullptr;
};

// A date typed as dd.mm.yyyy (or d.m.yyyy); nullopt for anything else, an empty text included.
std::optional<QDate> datumZTextu(const QString& text);

class VyhodnoceniVyrobku : public QObject {
    Q_OBJECT
public:
    VyhodnoceniVyrobku(TFormulVyrobky& form, TDataCis& dm);

    // The menu items' handlers.
    void TiskClick(vyhodnoceni::Druh d);
    void ObratZakaznikuClick(bool pouzeZakaznici);
    void StatistikaClick();
    void KontrolaVyrobkuClick();

    // The period page: "&OK" runs the margin evaluation, "&Zruš" goes back.
    void OmezDatOkClick();
    void ObratOkClick();
    void ZpetNaRegistr();

    // What prints a prepared report (the preview unless a test replaces it), the conversion of
    // foreign prices, the workbook opener, the product check (2.2; "Připravuje se" without it)
    // and today (the statistics' current month).
    vyhodnoceni::VystupSestavy vystup;
    vyhodnoceni::PrevodMeny prevod;
    std::function<void(const QString&)> otevriSesit;
    std::function<void()> kontrolaVyrobku;
    std::function<QDate()> dnes;

    QList<QAction*> MenuVyhodnoceni; // in the order of "&Tisk"
    QAction* MenuStatistika = nullptr;
    QAction* MenuKontrola = nullptr;

    QWidget* TabSheetOmezDat = nullptr;
    QLineEdit* EditOmezOd = nullptr;
    QLineEdit* EditOmezDo = nullptr;
    QCheckBox* CheckSouctyVS = nullptr;
    QCheckBox* CheckExportText = nullptr;
    QPushButton* ButtonOmezOk = nullptr;
    QPushButton* ButtonOmezZrus = nullptr;
    QProgressBar* ProgressOmez = nullptr;

    QWidget* TabSheetObrat = nullptr;
    QLineEdit* EditObratOd = nullptr;
    QLineEdit* EditObratDo = nullptr;
    QCheckBox* CheckPouzeZakaznici = nullptr;
    QCheckBox* CheckDleObjCis = nullptr;
    QCheckBox* CheckDoTabulky = nullptr;
    QPushButton* ButtonObratOk = nullptr;
    QPushButton* ButtonObratZrus = nullptr;

private:
    vyhodnoceni::Kontext kontext();
    vyhodnoceni::Parametry zaklad() const;
    int spust(vyhodnoceni::Druh d, const vyhodnoceni::Parametry& p);
    void ukazStranku(QWidget* w);
    void vytvorOmezDat();
    void vytvorObrat();

    TFormulVyrobky& f_;
    TDataCis& dm_;
    QList<QAction*> zakazane_; // the menus the page disabled
};

} // namespace brix
