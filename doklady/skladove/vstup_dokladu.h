#pragma once
// The entry form of one family opened on its own, as a register or a test opens it: the pricing
// data, the entry controller, the closing holder and the form, owned together. A new document
// gets its header with the next number of the series; an existing one opens in edit, a closed
// one only to be looked at.

#include "formul_sklad_vstup.h"

#include <functional>
#include <memory>

namespace brix {

class CenyDataCis;
class TDataCis;
class VyberVyrobku;

namespace sklad {
class UzavreniDokladu;
}

// What the entry form of a sales document shows (delivery note, issued invoice, and the cash sale
// and customer order alike): the customer header with its terms, the items' base price, rebate,
// net and foreign prices, the header's base, VAT and total, "Dispon.množství". A family adds
// its closing, its components and "Vlož pol.".
PopisVstupu PopisVstupuProdeje(const QString& jmeno, const QString& titulek);

class VstupDokladu {
public:
    // The closing of a document of the number from the form, with what follows its commit (the
    // invoice's print); empty: the closing holder's own.
    using Uzavreni = std::function<bool(sklad::UzavreniDokladu&, int cislo)>;

    VstupDokladu(TDataCis& dm, const doklad::Rodina& rodina, PopisVstupu popis, VyberVyrobku& vyber,
                 Uzavreni uzavri = {}, QWidget* parent = nullptr);
    ~VstupDokladu();
    VstupDokladu(const VstupDokladu&) = delete;
    VstupDokladu& operator=(const VstupDokladu&) = delete;

    TFormulSkladVstup& formular() { return *formular_; }
    doklad::RizeniDokladu& rizeni() { return *rizeni_; }
    sklad::UzavreniDokladu& uzavreni() { return *uzavreni_; }

    // A new document with the next number (kept editable) and the issuer, on the header page;
    // the form's result.
    int Novy(const QString& vystavil);
    // The document of the number on the page, modal; a closed one is only looked at.
    // QDialog::Rejected when there is none.
    int Otevri(int cislo,
               TFormulSkladVstup::Stranka stranka = TFormulSkladVstup::Stranka::Hlavicka);

private:
    void otevriTabulky();

    TDataCis& dm_;
    std::unique_ptr<CenyDataCis> ceny_;
    std::unique_ptr<doklad::RizeniDokladu> rizeni_;
    std::unique_ptr<sklad::UzavreniDokladu> uzavreni_;
    Uzavreni uzavri_;
    std::unique_ptr<TFormulSkladVstup> formular_;
};

} // namespace brix
