#pragma once
// The stock ledger browser "FormSklPol": the common register over the movement ledger
// (Sklady\SklPol) for looking movements up, printing and exporting them, and, after the
// password, correcting ledger records in place. It reads and writes the ledger alone: stock
// levels and product totals are never touched (an in-place correction is a repair of the
// ledger; the stock checker reports what it leaves unbalanced). The permission to edit lasts
// until the browser closes.
//
// The opener gives the ledger cursor with its order and range ("&Servis" → "&Skladové
// položky" the whole ledger, the product register the movements of one product); the browser
// opens it when needed and closes it, with its range and filter, when it closes.

#include "register.h"

namespace brix {

class TFormulSklPol : public RegisterForm {
    Q_OBJECT
public:
    explicit TFormulSklPol(Table& ledger, QWidget* parent = nullptr);

    // The ledger of one product: ordered by "CisVyr" (product, supply date), from (product,
    // no date) to (product, 31.12.2100).
    static void RozsahVyrobku(Table& ledger, qint64 cisVyr);

    void openRegister() override;
    void closeRegister() override;

    // ---- commands
    void MenuHledatCisVyrClick();
    void MenuHledatCisUctuClick();
    void MenuRozsahCisVyrClick();
    void MenuRozsahUcetClick();
    void MenuFiltrClick() { filtrClick(); }
    void Tiskpoloek1Click() { tiskItem(0); }
    void Tiskovsprvce1Click() { tiskovySpravceClick(); }
    void MenuPovolitOpravyClick();
    void Export1Click() { exportClick(); }
    void slovrobku1Click();
    void MenuIndexUcet1Click();

    bool opravyPovoleny() const;

    // Nothing is entered, opened or deleted through the entry page.
    void NovyClick() override {}
    void OpravaClick() override {}
    void SmazatClick() override {}

    QLabel* LabelPoradi = nullptr; // the name of the current order beside "Třídění :"
    QAction* MenuRozsahCisVyr = nullptr;
    QAction* MenuRozsahUcet = nullptr;
    QAction* MenuFiltrHlavni = nullptr;
    QAction* MenuPovolitOpravy = nullptr;

private:
    // Filter off, range cancelled, the number asked; the answer becomes the caption; a
    // non-empty answer keeps the records whose field equals it (not a whole number: none).
    void rozsahCisla(const QString& pole, const QString& otazka);
};

} // namespace brix
