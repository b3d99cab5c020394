#pragma once
// The components dialog "Míchaný lak :" of a mixed-paint item: the recipe's components with
// their quantities for the item (or the item's stored lines), editable quantity and unit price,
// the line prices and both totals recomputed after every edit and Tab. OK hands the rows and
// totals to the caller (PrevezmiKomponenty takes them into the item); "&Zruš", Escape and a
// product without a recipe give Cancel with totals of 0. The rules are komponenty.h's.

#include "komponenty.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace brix {

class TFormulUctyVstupKomp : public QDialog {
    Q_OBJECT
public:
    // `q`: the item's quantity; `kde`: where the item's stored lines are (a delivery note's or
    // a cash sale's).
    TFormulUctyVstupKomp(Database& db, const doklad::UlozisteKomponent& kde,
                         const doklad::PolozkaKomponent& polozka, Decimal q,
                         const QString& klicVyrobku, QWidget* parent = nullptr);

    // Shows the dialog through the platform layer; Cancel at once without a recipe.
    int spust();

    const std::vector<doklad::RadekKomponenty>& radky() const { return radky_; }
    // The totals of an accepted dialog; 0 otherwise.
    doklad::SouctyKomponent soucty() const;

    // Reads the grid, recomputes, shows.
    void Prepocet();
    void ButtonOkClick();

    QTableWidget* StringGridKomp = nullptr;
    QLineEdit* EditMnozstvi = nullptr;
    QLineEdit* EditCena = nullptr;
    QPushButton* ButtonOk = nullptr;
    QPushButton* ButtonZrus = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ukaz();

    std::vector<doklad::RadekKomponenty> radky_;
    doklad::SouctyKomponent soucty_;
    bool plni_ = false;
};

} // namespace brix
