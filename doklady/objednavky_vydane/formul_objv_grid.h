#pragma once
// The purchase-order register "Objednávka vydaná" and its entry form: the register and entry
// form of documents (skladove/formul_sklad_grid.h) over the purchase-order family
// (objednavky_vydane/popis.cpp), which moves no stock and is never closed: its "&Uzavři" does
// nothing, and an order closed in the data ("2") opens in price-only mode. Its own commands:
// the gathering of an order (kumulace.h), the order into a workbook, the German print.

#include "formul_sklad_grid.h"

namespace brix {

class PracovniTabulka;

using TFormulObjVVstup = TFormulSkladVstup;

// What the purchase-order entry form shows.
PopisVstupu PopisVstupuObjednavky();

// The order's lines as a workbook's work table: the supplier's lines (Jmeno, Nazev, Ulice,
// Mesto, PSC) first, a blank line, then one row per item (PorCis, ObjCis, Nazev, Mnozstvi,
// PC_Netto, PC_NettoC); codes and names are text. Throws StorageError.
std::unique_ptr<PracovniTabulka> TabulkaObjednavky(TDataCis& dm, qint64 cisUctu);

class TFormulObjVGrid : public TFormulSkladGrid {
    Q_OBJECT
public:
    TFormulObjVGrid(TDataCis& dm, VyberVyrobku& vyber, std::function<QString()> uzivatel,
                    QWidget* parent = nullptr);

    void MenuClickHledejCelkCena();
    void MenuClickHledejDatVystav();
    void Datumvystaven3Click() { MenuRozsahDatVystClick(); }
    void Nzevfirmy2Click();
    void Nmeckobjednvka1Click();
    void MenuKumulaceobjednvky1Click();
    void TvorbavExcellu1Click();

    QAction* MenuNemecka = nullptr;
    QAction* MenuKumulace = nullptr;
    QAction* MenuExcel = nullptr;

protected:
    // "&Uzavři" carries no action: an order is never closed.
    bool uzavri(int) override { return false; }

private:
    std::function<QString()> uzivatel_;
};

} // namespace brix
