#include "formul_iprij_grid.h"

#include "platform.h"
#include "pravidla_dokladu.h"
#include "rodina.h"
#include "table.h"
#include "uzavreni.h"

#include <QMenu>

namespace brix {

namespace {

const QString kUpozorneni = QStringLiteral("Upozornění");

PopisRegistru popisRegistru() {
    PopisRegistru p;
    p.jmeno = QStringLiteral("TFormulIPrijGrid");
    RegisterConfig& c = p.registr;
    c.caption = QStringLiteral("Interní příjem zboží na sklad");
    c.order = QStringLiteral("Cis_Uctu");
    c.columns = {{QStringLiteral("Paticka"), QString(), -1},
                 {QStringLiteral("CIS_UCTU"), QString(), 0},
                 {QStringLiteral("DRUH"), QString(), 0},
                 {QStringLiteral("STAV"), QString(), 0},
                 {QStringLiteral("Vystavil"), QString(), 0},
                 {QStringLiteral("Cena_ZobrCelk"), QString(), 0},
                 {QStringLiteral("Var_Symbol"), QString(), 0},
                 {QStringLiteral("Dat_Vystaveni"), QString(), 0},
                 {QStringLiteral("Dat_Plneni"), QString(), 0},
                 {QStringLiteral("Dat_Uct"), QString(), 0},
                 {QStringLiteral("Prenos"), QString(), 0},
                 {QStringLiteral("Ozn_Obj"), QString(), 0},
                 {QStringLiteral("Zakazka"), QString(), 0},
                 {QStringLiteral("Cis_Doklad"), QString(), 0},
                 {QStringLiteral("Odkaz"), QString(), 0},
                 {QStringLiteral("Hlavicka"), QString(), 0},
                 {QStringLiteral("Cena_SklCelk"), QString(), 0},
                 {QStringLiteral("Druh_Ceny"), QString(), 0}};
    c.lockedColumns = 2;
    c.searchItems = {{QStringLiteral("&Císlo účtu"), QStringLiteral("CIS_UCTU")},
                     {QStringLiteral("C&elková cena"), QStringLiteral("Cena_ZobrCelk")},
                     {QStringLiteral("&Datum vystavení"), QStringLiteral("Dat_Vystaveni")}};
    c.sortMenuCaption = QStringLiteral("Tří&dění");
    c.sortItems = {{QStringLiteral("&Číslo účtu"), QStringLiteral("Cis_Uctu")},
                   {QStringLiteral("&Cena zobrazovaná"), QStringLiteral("Cena_ZobrCelk")},
                   {QStringLiteral("&Datum vystavení"), QStringLiteral("Dat_Vystaveni")}};
    c.printManagerDirectory = QStringLiteral("Int_Ucty\\Prijem\\");
    c.printManagerPrefix = QStringLiteral("PrHlPrij_");
    c.refuseUsedRecords = false;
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
    p.sloupcePolozek = {{QStringLiteral("PorCis"), QString(), 0},
                        {QStringLiteral("ObjCis"), QString(), 0},
                        {QStringLiteral("Cis_Vyr"), QString(), 0},
                        {QStringLiteral("Kod_Ozn1"), QString(), 0},
                        {QStringLiteral("Nazev"), QString(), 0},
                        {QStringLiteral("DruhMn"), QStringLiteral("MJ"), 0},
                        {QStringLiteral("Mnozstvi"), QString(), 0},
                        {QStringLiteral("Cena_Zobr"), QString(), 0},
                        {QStringLiteral("Cena_ZobrC"), QString(), 0},
                        {QStringLiteral("CIS_UCTU"), QString(), 0},
                        {QStringLiteral("Stav"), QString(), 0},
                        {QStringLiteral("Cena_Skl"), QString(), 0},
                        {QStringLiteral("Cena_SklC"), QString(), 0}};
    p.skryteBezCisla = {2, 3};
    return p;
}

const QString TFormulIPrijGrid::kSablonaPrijmu = QStringLiteral("int_ucty\\Prijem\\tisk_prij");
const QString TFormulIPrijGrid::kSablonaSeznamu = QStringLiteral("int_ucty\\prijem\\Sezn_prij");
const QString TFormulIPrijGrid::kSablonaPolozek = QStringLiteral("ext_ucty\\dodlisty\\tisk_PolDL2");

TFormulIPrijGrid::TFormulIPrijGrid(TDataCis& dm, VyberVyrobku& vyber,
                                   std::function<QString()> uzivatel, QWidget* parent)
    : TFormulSkladGrid(
          dm, doklad::prijemka(), popisRegistru(),
          std::make_unique<sklad::TFormulIPrijUzavri>(dm, sklad::NastaveniPohybuBehu()), vyber,
          std::move(uzivatel), parent) {
    MenuTiskPrijem = MenuTiskDokladu;
    MenuStorno = MenuFunkce->addAction(QStringLiteral("Storno dokladu"));
    MenuPridatDPH = MenuFunkce->addAction(QStringLiteral("Přidat k ceně DPH"));
    connect(MenuStorno, &QAction::triggered, this, [this] { Stornodokladu1Click(); });
    connect(MenuPridatDPH, &QAction::triggered, this, [this] { PidatkcenDPH1Click(); });
}

sklad::TFormulIPrijUzavri& TFormulIPrijGrid::uzavreni() {
    return static_cast<sklad::TFormulIPrijUzavri&>(uzavreniDokladu());
}

void TFormulIPrijGrid::Stornodokladu1Click() {
    if (!table().active() || !table().hasRecord()) return;
    if (!rizeni().uzavren()) {
        Platform::current().warning(
            QStringLiteral("Tento účet není uzavřen, storno nebude provedeno"), kUpozorneni);
        return;
    }
    if (!Platform::current().askYesNo(
            QStringLiteral("Chceš opravdu stornovat pohyby a opravovat příjem zboží ?")))
        return;
    uzavreni().StornoPrijemky(int(sklad::cisloPole(table(), QStringLiteral("CIS_UCTU"))));
    obnov();
}

void TFormulIPrijGrid::PidatkcenDPH1Click() {
    if (!table().active() || !table().hasRecord()) return;
    if (rizeni().uzavren()) {
        Platform::current().warning(doklad::texty::UzavrenyUcet, QStringLiteral("Varování"));
        return;
    }
    if (!Platform::current().askYesNo(QStringLiteral("Chcete přidat DPH k ceně příjmu?"))) return;
    rizeni().PridejDPH();
    obnov();
}

} // namespace brix
