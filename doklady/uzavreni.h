#pragma once
// The closing holders: the closing, correction and reversal of a document as the user starts
// them, with every question and check asked before anything is written (the family's mode, the
// closing question, the family's own checks such as a supplier whose deliveries are stopped,
// the item check, the sum check), then the posting engine's one transaction (zauctovani.h), then
// the messages it collected. One holder serves every family through its descriptor
// (rodina.h: its posting, its item check, its two hooks); it shows no window of its own, and its
// boxes go through the platform layer.

#include "rodiny.h"
#include "zasoby.h"
#include "zauctovani.h"

#include <memory>

namespace brix {
class TDataCis;
}

namespace brix::doklad {
struct Rodina;
}

namespace brix::sklad {

// A finding of the item check.
struct NalezKontroly {
    enum class Druh {
        Chybi,        // the product is not in the product list
        JineCislo,    // the product found by the key has another number than the item
        JineObjCis,   // ... another order code
        MaloNaSklade, // not enough in stock
    } druh;
    Zprava zprava;
    qint64 spravneCislo = 0; // JineCislo: the product's number
    bool otazka = false;     // the finding is a question whose Yes corrects the item
};

// The item check before closing (KontrolaPolozky) of the current item: what is wrong with it.
// A product keyed by its number is found on the context's product cursor, one keyed by its
// order code through the data module (its product cursor moves to it); the stock is read in the
// item's warehouse, or the header's where the family checks that one.
std::vector<NalezKontroly> KontrolaPolozky(TDataCis& dm, KontextPohybu& kontext,
                                           const RodinaDokladu& rodina,
                                           const RecordSource* hlavicka,
                                           const RecordSource& polozka);

class UzavreniDokladu {
public:
    UzavreniDokladu(TDataCis& dm, const doklad::Rodina& rodina, NastaveniPohybu nastaveni);
    virtual ~UzavreniDokladu();

    TDataCis& dm() { return dm_; }
    KontextPohybu& kontext() { return *kontext_; }
    const doklad::Rodina& rodina() const { return *rodina_; }
    void setNastaveni(const NastaveniPohybu& n) { kontext_->setNastaveni(n); }
    // What the last closing or reversal answered (for the forms and the tests).
    const VysledekPohybu& posledni() const { return posledni_; }

    // The closing as the user starts it; true when it was done.
    bool uzavri(int cisUctu);
    // The reversal after the user's confirmation; true when it was done.
    bool stornuj(int cisUctu);

    // Shows the messages in order, each in a box of its caption.
    void ukaz(const std::vector<Zprava>& zpravy);
    // Asks the question (Yes/No, caption "Dotaz").
    bool otazka(const QString& text);

protected:
    void setRodina(const doklad::Rodina& rodina) { rodina_ = &rodina; }

private:
    bool spolecnyZacatek(Table& hlavicka, int cisUctu, bool nalez);

    TDataCis& dm_;
    const doklad::Rodina* rodina_;
    std::unique_ptr<KontextPohybu> kontext_;
    VysledekPohybu posledni_;
};

// The holders of the forms, by their names.
class TFormulIPrijUzavri : public UzavreniDokladu {
public:
    TFormulIPrijUzavri(TDataCis& dm, NastaveniPohybu nastaveni);
    bool UzavriPrijemku(int cisUctu) { return uzavri(cisUctu); }
    bool StornoPrijemky(int cisUctu) { return stornuj(cisUctu); }
};

class TFormulIVydUzavri : public UzavreniDokladu {
public:
    TFormulIVydUzavri(TDataCis& dm, NastaveniPohybu nastaveni);
    // `prevod`: the register is in transfer mode; a document of the other mode is refused.
    bool UzavriVydejku(int cisUctu, bool prevod);
};

class TFormulDLPUzavri : public UzavreniDokladu {
public:
    TFormulDLPUzavri(TDataCis& dm, NastaveniPohybu nastaveni);
    bool UzavriDodavku(int cisUctu) { return uzavri(cisUctu); }
    bool StornoDodavky(int cisUctu) { return stornuj(cisUctu); }
};

} // namespace brix::sklad
