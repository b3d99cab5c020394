#pragma once
// The goods-received register "Příjem zboží" and its entry form: the register and entry form of
// stock documents (formul_sklad_grid.h) over the goods-received family (dodavky/popis.cpp), with
// the supplier's boxes and the purchase prices of the pricing engine in the entry form, and the
// register's own commands: the searches and ranges by the supplier, the closing into the
// received invoice and its reversal through the closing holder TFormulDLPUzavri, the excise
// export and the ISDOC import of a supplier's invoice.

#include "formul_sklad_grid.h"

#include <QDate>

namespace brix {

class PracovniTabulka;

namespace sklad {
class TFormulDLPUzavri;
}

using TFormulDLPVstup = TFormulSkladVstup;

// What the goods-received entry form shows.
PopisVstupu PopisVstupuDodavky();

// The excise export of the goods received whose date of supply lies in the period: one row per
// item with its product's customs tariff, volume, units and packing (numbers cut to two
// decimals, never rounded up; codes as text). Throws StorageError.
std::unique_ptr<PracovniTabulka> TabulkaSpotrebniDane(TDataCis& dm, const QDate& od,
                                                      const QDate& do_);

class TFormulDLPGrid : public TFormulSkladGrid {
    Q_OBJECT
public:
    // `vyberFirmy`: the partner list as a chooser (its choice the current record of TableFir),
    // for the ISDOC import of a supplier no partner's IČO names.
    TFormulDLPGrid(TDataCis& dm, VyberVyrobku& vyber, std::function<QString()> uzivatel,
                   QWidget* parent = nullptr);

    sklad::TFormulDLPUzavri& uzavreni();
    void setVyberFirmy(std::function<bool(const QString&)> v) { vyberFirmy_ = std::move(v); }

    // ---- the goods-received commands by their names
    void MenuFakturaceClick() { MenuUzavreniClick(); }
    void MenuHledejCisUctu();
    void MenuClickHledejFirma();
    void MenuClickHledejCelkCena();
    void MenuClickHledejDatVystav();
    void MenuRozsahNazevClick();
    void MenuRozsahStav1Click();
    void MenuRozsahICO1Click();
    void MenuRozsahDatumvystaven3Click() { MenuRozsahDatVystClick(); }
    void MenuRozsahDatumSplatnosti1Click();
    void MenuRozsahCelkovcena2Click();
    void KontrolaDLP1Click() { MenuKontrolaClick(); }
    void PoloekvDLP1Click() { MenuTiskPolozekClick(); }
    void MenuImportClick() { Import1Click(); }
    void MenuFunkceStornopohyb1Click() { MenuStornoClick(); }
    void ExportdatproSpotebnda1Click();
    void ImportIsdocClick();
    // "&JCD": the customs summary of the current document, one row per tariff and order code.
    void JCD1Click();
    // "So&učet po dodavatelích": the documents in the filter totalled per supplier.
    void MenuTiskSoucetpododavatelch1Click();

    QAction* MenuStorno = nullptr;
    QAction* MenuSpotrebniDan = nullptr;
    QAction* MenuImportIsdoc = nullptr;
    QAction* MenuJCD = nullptr;
    QAction* MenuSoucet = nullptr;

    static const QString kSablonaDodavky;
    static const QString kSablonaSeznamu;
    static const QString kSablonaPolozek;
    static const QString kSablonaJCD;
    static const QString kSablonaSouctu;

private:
    std::function<bool(const QString&)> vyberFirmy_;
};

} // namespace brix
