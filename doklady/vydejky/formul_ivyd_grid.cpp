#include "formul_ivyd_grid.h"

#include "platform.h"
#include "pravidla_dokladu.h"
#include "rodina.h"
#include "table.h"
#include "uzavreni.h"

#include <QMenu>

namespace brix {

namespace {

PopisRegistru popisRegistru(bool prevod) {
    PopisRegistru p;
    p.jmeno = QStringLiteral("TFormulIVydGrid");
    RegisterConfig& c = p.registr;
    c.caption = prevod ? QStringLiteral("Interní převodka")
                       : QStringLiteral("Interní výdej zboží ze skladu");
    c.order = QStringLiteral("Cis_Uctu");
    c.columns = {{QStringLiteral("Paticka"), QString(), -1},
                 {QStringLiteral("CIS_UCTU"), QString(), 0},
                 {QStringLiteral("DRUH"), QString(), 0},
                 {QStringLiteral("STAV"), QString(), 0},
                 {QStringLiteral("Cis_Sklad"), QString(), 0},
                 {QStringLiteral("Vystavil"), QString(), 0},
                 {QStringLiteral("Cena_ZobrCelk"), QString(), 0},
                 {QStringLiteral("Var_Symbol"), QString(), 0},
                 {QStringLiteral("Dat_Vystaveni"), QString(), 0},
                 {QStringLiteral("Dat_Plneni"), QString(), 0},
                 {QStringLiteral("Druh_Dokl"), QString(), 0},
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
    c.printManagerDirectory = QStringLiteral("Int_Ucty\\Vydej\\");
    c.printManagerPrefix = QStringLiteral("PrHlVyd_");
    c.refuseUsedRecords = false;
    p.vstup = PopisVstupuVydejky(prevod);
    p.menuUzavreni = QStringLiteral("&Uzavření");
    p.menuRozsahDatum = QStringLiteral("&Datum vystavení");
    p.menuRozsahVystavil = QStringLiteral("&Vystavil");
    p.menuFunkce = QStringLiteral("&Funkce");
    p.menuTiskDokladu = QStringLiteral("&Výdej zboží");
    p.menuTiskSeznamu = QStringLiteral("&Seznam výdejů");
    p.menuTiskPolozek = QStringLiteral("&Položek v účtech");
    p.menuKontrola = QStringLiteral("&Kontrola DLP");
    p.kontrolaPredPolozkami = true;
    p.sablonaSeznamu = TFormulIVydGrid::kSablonaSeznamu;
    p.sablonaPolozek = TFormulIVydGrid::kSablonaPolozek;
    p.zdrojHlavicky = QStringLiteral("DS_HlaVyd");
    p.zdrojPolozek = QStringLiteral("DS_PolVyd");
    p.nazevFiPolozek = false;
    return p;
}

} // namespace

PopisVstupu PopisVstupuVydejky(bool prevod) {
    PopisVstupu p;
    p.jmeno = QStringLiteral("TFormulIVydVstup");
    p.titulek = prevod ? QStringLiteral("Interní převodka") : QStringLiteral("Intení výdej zboží");
    p.titulekPoPolozkach = QStringLiteral("Výdejka");
    p.popisekDruhu = QStringLiteral("Řada");
    p.popisekSkladu = QStringLiteral("Ze skladu");
    p.napovedaSkladu = QStringLiteral("Ze kterého skladu bude zboží vydáváno");
    p.symboly = false;
    p.kodOzn3 = true;
    p.sloupcePolozek = {{QStringLiteral("PorCis"), QString(), 0},
                        {QStringLiteral("ObjCis"), QString(), 0},
                        {QStringLiteral("Cis_Vyr"), QString(), 0},
                        {QStringLiteral("Nazev"), QString(), 0},
                        {QStringLiteral("DruhMn"), QStringLiteral("MJ"), 0},
                        {QStringLiteral("Mnozstvi"), QString(), 0},
                        {QStringLiteral("Cena_Zobr"), QString(), 0},
                        {QStringLiteral("Cena_ZobrC"), QString(), 0},
                        {QStringLiteral("Zakl_Cena_Zobr"), QString(), 0},
                        {QStringLiteral("Rabat"), QString(), 0},
                        {QStringLiteral("Cis_Sklad"), QString(), 0},
                        {QStringLiteral("CIS_UCTU"), QString(), 0}};
    p.skryteBezCisla = {2};
    return p;
}

const QString TFormulIVydGrid::kSablonaSeznamu = QStringLiteral("int_ucty\\Vydej\\Sezn_Vyd");
const QString TFormulIVydGrid::kSablonaPolozek = QStringLiteral("ext_ucty\\DodListy\\tisk_poldl2");

TFormulIVydGrid::TFormulIVydGrid(TDataCis& dm, bool prevod, VyberVyrobku& vyber,
                                 std::function<QString()> uzivatel, QWidget* parent)
    : TFormulSkladGrid(dm, prevod ? doklad::prevodka() : doklad::vydejka(), popisRegistru(prevod),
                       std::make_unique<sklad::TFormulIVydUzavri>(dm, sklad::NastaveniPohybuBehu()),
                       vyber, std::move(uzivatel), parent),
      prevod_(prevod) {
    // "Ze skladu" stands after the date.
    MenuRozsahCisSklad = new QAction(QStringLiteral("Ze skladu"), this);
    MenuRozsah->insertAction(MenuRozsahVystavil, MenuRozsahCisSklad);
    connect(MenuRozsahCisSklad, &QAction::triggered, this, [this] { MenuClickRozsahCisSklad(); });
}

sklad::TFormulIVydUzavri& TFormulIVydGrid::uzavreni() {
    return static_cast<sklad::TFormulIVydUzavri&>(uzavreniDokladu());
}

bool TFormulIVydGrid::uzavri(int cisUctu) {
    return uzavreni().UzavriVydejku(cisUctu, prevod_);
}

void TFormulIVydGrid::MenuClickRozsahCisSklad() {
    applyFilter(QString());
    QString sklad;
    if (!askValue(QStringLiteral("Rozsah"), QStringLiteral("Zadej označení skladu"), sklad)) return;
    if (sklad.trimmed().isEmpty()) return;
    const FieldDef& f = table().fieldDef(table().fieldIndex(QStringLiteral("Cis_Sklad")));
    // The answer is bound as a literal of the field, never spliced into the filter.
    applyFilter(QStringLiteral("Cis_Sklad =") + filterLiteral(f, sklad.trimmed(), false));
}

} // namespace brix
