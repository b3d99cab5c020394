#pragma once
// The bank-statement form "Bankovní výpisy": the browse-and-entry form over the statement
// headers with the read-only items of the current statement below them, a second entry page for
// the items, the invoice look-up of an incoming item, "Funkce" -> "&Uzavření dokladu" and
// "&Import výpisu GPC". It gathers and shows; the rules (sums, locks, look-up, closing, import)
// are vypisy.h's and import_gpc.h's.

#include "vstup/vstup_dat.h"
#include "vypisy.h"

#include <functional>
#include <optional>

class QComboBox;
class QPushButton;
class QToolButton;

namespace brix {

class TFrmBanka_Hlav : public TFrmVstupDat {
    Q_OBJECT
public:
    // `hlavicky` is the statement-header table, made by the caller for this use of the form.
    explicit TFrmBanka_Hlav(Table& hlavicky, QWidget* parent = nullptr);
    ~TFrmBanka_Hlav() override;

    // The issued-invoice register in selection mode, its search preset to the text; answers
    // the invoice number picked, nullopt when the user picked none. Unset: the button and F3
    // look the invoice up by the number typed.
    using VyberFaktury = std::function<std::optional<QString>(const QString& hledany)>;
    void setVyberFaktury(VyberFaktury v) { vyberFaktury_ = std::move(v); }

    QString NazevHledanePolozky(int tag) const override;
    QString PrefixFiltru(int tag) const override;

    void OpravaClick() override;
    void SmazatClick() override;
    void openRegister() override;
    void closeRegister() override;
    void tiskovySpravceClick() override;

    // "&Položky": posts the header when it is being entered and shows the item page.
    void PolozkyClick();
    // Item page: "&Ok", "&Zruš", the navigator's previous, next, insert and delete.
    void PolozkaOkClick();
    void PolozkaZrusClick();
    void PolozkaPredchozi();
    void PolozkaDalsi();
    void PolozkaVlozit();
    void PolozkaSmazat();
    // Leaving the variable symbol of an incoming item whose symbol changed; F3 and its button.
    void ExitVar_Symbol();
    void Var_SymbolChooser();
    void UzavreniClick();
    void ImportGpcClick();

    // The item page's parts.
    QWidget* TabSheetPolozky = nullptr;
    QPushButton* ButtonPolozky = nullptr;
    EditBox *EditPorCis = nullptr, *EditDatum = nullptr, *EditPopis = nullptr,
            *EditVar_Symbol = nullptr, *EditOdkaz = nullptr, *EditCena = nullptr,
            *EditDPH = nullptr, *EditUcet = nullptr, *EditBanka = nullptr, *EditFirma = nullptr,
            *EditFirma_Nazev = nullptr;
    QComboBox* ComboP_V = nullptr;
    QPushButton *ButtonPolOk = nullptr, *ButtonPolZrus = nullptr;
    QToolButton *NavPredchozi = nullptr, *NavDalsi = nullptr, *NavVlozit = nullptr,
                *NavSmazat = nullptr;
    DataGrid* DbGrid2 = nullptr;
    QAction* MenuUzavreni = nullptr;
    QAction* MenuImportGpc = nullptr;

    bool polozkyShown() const;
    // The item the page shows, as its boxes hold it; false (after saying why) when a box is no
    // value.
    bool polozkaZPoli(banka::PolozkaVypisu& p);

protected:
    void openEntry() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    banka::KlicVypisu klic() const;
    void nactiPolozky(int porCis);
    void ukazPolozku();
    void vyplnPolozku(const banka::FakturaKPlatbe& f);
    void obnovHlavicku();
    void zamkniPolozku(bool zamknout);

    Table polozky_;
    VyberFaktury vyberFaktury_;
    QVector<banka::PolozkaVypisu> seznam_;
    int aktualni_ = -1;
    bool nova_ = false;
    QString nactenySymbol_;
};

} // namespace brix
