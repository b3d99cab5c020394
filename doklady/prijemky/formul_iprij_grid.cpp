/*
 * Sets up the register of internal stock receipts. It holds the register's print menu captions,
 * report templates and data source names, and the receipt entry description with the columns of
 * its item grid. The register class itself is built on the shared stock document register, using
 * the receipt family and a receipt-specific closing object. To that base it adds two commands of
 * its own: reversing a receipt, and adding VAT to the receipt's prices.
 */
#include "formul_iprij_grid.h"

#include "platform.h"
#include "pravidla_dokladu.h"
#include "rodina.h"
#include "table.h"
#include "uzavreni.h"

#include <QHash>
#include <QMenu>

namespace brix {

namespace {

// The register description passed to the base class, built fresh on every call. It holds the print
// directory and prefix, the menu captions, the list and item templates, and the names of the
// header and item data sources.
PopisRegistru popisRegistru() {
    PopisRegistru p = PopisSkladovehoRegistru(QStringLiteral("TFormulIPrijGrid"),
                                              QStringLiteral("Interní příjem zboží na sklad"));
    RegisterConfig& c = p.registr;
    c.printManagerDirectory = QStringLiteral("Int_Ucty\\Prijem\\");
    c.printManagerPrefix = QStringLiteral("PrHlPrij_");
    p.vstup = PopisVstupuPrijemky();
    p.menuTiskDokladu = QStringLiteral("&Příjem zboží");
    p.menuTiskSeznamu = QStringLiteral("&Seznam příjmů");
    p.menuTiskPolozek = QStringLiteral("P&oložek účtů");
    p.menuKontrola = QStringLiteral("&Kontrola příjemky");
    p.sablonaSeznamu = TFormulIPrijGrid::kSablonaSeznamu;
    p.sablonaPolozek = TFormulIPrijGrid::kSablonaPolozek;
    p.zdrojHlavicky = QStringLiteral("DS_HlaPrij");
    p.zdrojPolozek = QStringLiteral("DS_PolPrij");
    return p;
}

} // namespace

PopisVstupu PopisVstupuPrijemky() {
    PopisVstupu p;
    p.jmeno = QStringLiteral("TFormulIPrijVstup");
    p.titulek = QStringLiteral("Intení příjem zboží");
    p.popisekSkladu = QStringLiteral("Na sklad");
    p.napovedaSkladu = QStringLiteral("Přijímací sklad");
    // The headings are the captions of the item's boxes; the state's code says its word in
    // its tooltip.
    const QHash<QString, QString> stavy = {{QStringLiteral("P"), QStringLiteral("nezaúčtovaná")},
                                           {QStringLiteral("V"), QStringLiteral("zaúčtovaná")}};
    // Each entry gives the field name, the heading and 0 as the third value. The Stav entry also
    // carries the code-to-word map defined above.
    p.sloupcePolozek = {{QStringLiteral("PorCis"), QStringLiteral("Poř.číslo"), 0},
                        {QStringLiteral("ObjCis"), QStringLiteral("Obj.číslo"), 0},
                        {QStringLiteral("Cis_Vyr"), QStringLiteral("Čís.výr."), 0},
                        {QStringLiteral("Kod_Ozn1"), QStringLiteral("Kód.označ.1"), 0},
                        {QStringLiteral("Nazev"), QStringLiteral("Název"), 0},
                        {QStringLiteral("DruhMn"), QStringLiteral("MJ"), 0},
                        {QStringLiteral("Mnozstvi"), QStringLiteral("Množství"), 0},
                        {QStringLiteral("Cena_Zobr"), QStringLiteral("Zobr.cena"), 0},
                        {QStringLiteral("Cena_ZobrC"), QStringLiteral("Zobr.cena celkem"), 0},
                        {QStringLiteral("CIS_UCTU"), QStringLiteral("Číslo účtu"), 0},
                        {QStringLiteral("Stav"), QStringLiteral("Stav"), 0, stavy},
                        {QStringLiteral("Cena_Skl"), QStringLiteral("Sklad.cena"), 0},
                        {QStringLiteral("Cena_SklC"), QStringLiteral("Sklad.cena celkem"), 0}};
    // In the list above, indices 2 and 3 are the Cis_Vyr and Kod_Ozn1 columns. Any reordering of
    // sloupcePolozek must keep these indices in step.
    p.skryteBezCisla = {2, 3};
    return p;
}

const QString TFormulIPrijGrid::kSablonaPrijmu = QStringLiteral("int_ucty\\Prijem\\tisk_prij");
const QString TFormulIPrijGrid::kSablonaSeznamu = QStringLiteral("int_ucty\\prijem\\Sezn_prij");
const QString TFormulIPrijGrid::kSablonaPolozek = QStringLiteral("ext_ucty\\dodlisty\\tisk_PolDL2");

// The closing object is handed to the base class by unique_ptr, and uzavreni() relies on it being
// of type TFormulIPrijUzavri.
TFormulIPrijGrid::TFormulIPrijGrid(TDataCis& dm, VyberVyrobku& vyber,
                                   std::function<QString()> uzivatel, QWidget* parent)
    : TFormulSkladGrid(
          dm, doklad::prijemka(), popisRegistru(),
          std::make_unique<sklad::TFormulIPrijUzavri>(dm, sklad::NastaveniPohybuBehu()), vyber,
          std::move(uzivatel), parent) {
    // This gives the base class's document print action a second, receipt-specific name, and both
    // names point to the same action.
    MenuTiskPrijem = MenuTiskDokladu;
    MenuStorno = MenuFunkce->addAction(QStringLiteral("Storno dokladu"));
    MenuPridatDPH = MenuFunkce->addAction(QStringLiteral("Přidat k ceně DPH"));
    connect(MenuStorno, &QAction::triggered, this, [this] { Stornodokladu1Click(); });
    connect(MenuPridatDPH, &QAction::triggered, this, [this] { PidatkcenDPH1Click(); });
}

// The downcast holds only because the constructor gave the base class a TFormulIPrijUzavri as its
// closing object.
sklad::TFormulIPrijUzavri& TFormulIPrijGrid::uzavreni() {
    return static_cast<sklad::TFormulIPrijUzavri&>(uzavreniDokladu());
}

void TFormulIPrijGrid::Stornodokladu1Click() {
    MenuStornoClick();
}

// Nothing happens if the register table is not open or has no current record. A closed receipt
// gets a warning and is left unchanged, and otherwise the user must confirm first.
void TFormulIPrijGrid::PidatkcenDPH1Click() {
    if (!table().active() || !table().hasRecord()) return;
    if (rizeni().uzavren()) {
        Platform::current().warning(doklad::texty::UzavrenyUcet, QStringLiteral("Varování"));
        return;
    }
    if (!Platform::current().askYesNo(QStringLiteral("Chcete přidat DPH k ceně příjmu?"))) return;
    rizeni().PridejDPH();
    // The register view is refreshed so that it shows the prices PridejDPH has changed.
    obnov();
}

} // namespace brix
