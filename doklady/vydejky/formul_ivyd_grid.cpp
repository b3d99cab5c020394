/*
 * Builds the register of internal issues or of transfers on top of the stock-document register,
 * choosing its mode once in the constructor. popisRegistru fills the register's description for
 * that mode: extra columns, print-manager paths, menu texts, list and item templates and data
 * sources. PopisVstupuVydejky describes the entry form. The constructor hands the description, the
 * matching family and a TFormulIVydUzavri closer to TFormulSkladGrid and keeps the mode in
 * prevod_. Each close passes that mode on, and an added range command filters the register by
 * warehouse.
 */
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
    PopisRegistru p =
        PopisSkladovehoRegistru(QStringLiteral("TFormulIVydGrid"),
                                prevod ? QStringLiteral("Interní převodka")
                                       : QStringLiteral("Interní výdej zboží ze skladu"));
    RegisterConfig& c = p.registr;
    // The warehouse the goods leave after the state, the document's kind after the date of supply.
    auto za = [&c](const char* pole) {
        // The lambda returns the position just after the named column, so an insert there puts the
        // new column right behind it; for example, STAV at index 2 gives 3. A field that is not
        // found gives columns.size(), so the new column is appended.
        for (int i = 0; i < c.columns.size(); ++i)
            if (c.columns[i].field == QLatin1String(pole)) return i + 1;
        return int(c.columns.size());
    };
    c.columns.insert(za("STAV"), {QStringLiteral("Cis_Sklad"), QStringLiteral("Ze skladu"), 0});
    // Dat_Plneni is looked up only after Cis_Sklad has been inserted, so its position is taken
    // from the list that already includes the shift.
    c.columns.insert(za("Dat_Plneni"),
                     {QStringLiteral("Druh_Dokl"), QStringLiteral("Druh dokladu"), 0});
    c.printManagerDirectory = QStringLiteral("Int_Ucty\\Vydej\\");
    c.printManagerPrefix = QStringLiteral("PrHlVyd_");
    // The entry form is described for the same mode as the register, so a transfer register opens
    // the transfer form.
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
    p.sloupcePolozek = {{QStringLiteral("PorCis"), QStringLiteral("Poř.číslo"), 0},
                        {QStringLiteral("ObjCis"), QStringLiteral("Obj.číslo"), 0},
                        {QStringLiteral("Cis_Vyr"), QStringLiteral("Čís.výr."), 0},
                        {QStringLiteral("Nazev"), QStringLiteral("Název"), 0},
                        {QStringLiteral("DruhMn"), QStringLiteral("MJ"), 0},
                        {QStringLiteral("Mnozstvi"), QStringLiteral("Množství"), 0},
                        {QStringLiteral("Cena_Zobr"), QStringLiteral("Zobr.cena"), 0},
                        {QStringLiteral("Cena_ZobrC"), QStringLiteral("Zobr.cena celkem"), 0},
                        {QStringLiteral("Zakl_Cena_Zobr"), QStringLiteral("Zákl.cena"), 0},
                        {QStringLiteral("Rabat"), QStringLiteral("Rabat"), 0},
                        {QStringLiteral("Cis_Sklad"), QStringLiteral("Sklad"), 0},
                        {QStringLiteral("CIS_UCTU"), QStringLiteral("Číslo účtu"), 0}};
    p.skryteBezCisla = {2};
    return p;
}

const QString TFormulIVydGrid::kSablonaSeznamu = QStringLiteral("int_ucty\\Vydej\\Sezn_Vyd");
const QString TFormulIVydGrid::kSablonaPolozek = QStringLiteral("ext_ucty\\DodListy\\tisk_poldl2");

// The family (prevodka or vydejka), the register description and the closer all follow `prevod`.
// The closer is built with default movement settings and handed to the base as a unique_ptr.
TFormulIVydGrid::TFormulIVydGrid(TDataCis& dm, bool prevod, VyberVyrobku& vyber,
                                 std::function<QString()> uzivatel, QWidget* parent)
    : TFormulSkladGrid(dm, prevod ? doklad::prevodka() : doklad::vydejka(), popisRegistru(prevod),
                       std::make_unique<sklad::TFormulIVydUzavri>(dm, sklad::NastaveniPohybuBehu()),
                       vyber, std::move(uzivatel), parent),
      prevod_(prevod) {
    // "Ze skladu" stands after the date.
    MenuRozsahCisSklad = new QAction(QStringLiteral("Ze skladu"), this);
    // The action is placed before MenuRozsahVystavil, so the base must already have created both
    // MenuRozsah and that action.
    MenuRozsah->insertAction(MenuRozsahVystavil, MenuRozsahCisSklad);
    connect(MenuRozsahCisSklad, &QAction::triggered, this, [this] { MenuClickRozsahCisSklad(); });
}

// The downcast holds because the constructor always gives the base a TFormulIVydUzavri.
sklad::TFormulIVydUzavri& TFormulIVydGrid::uzavreni() {
    return static_cast<sklad::TFormulIVydUzavri&>(uzavreniDokladu());
}

// The register's mode is passed as the transfer flag, so the closer treats every document closed
// here as an issue or as a transfer according to this register.
bool TFormulIVydGrid::uzavri(int cisUctu) {
    return uzavreni().UzavriVydejku(cisUctu, prevod_);
}

void TFormulIVydGrid::MenuClickRozsahCisSklad() {
    // The filter is cleared first, so a cancelled, empty or whitespace-only answer leaves the
    // register unfiltered.
    applyFilter(QString());
    QString sklad;
    if (!askValue(QStringLiteral("Rozsah"), QStringLiteral("Zadej označení skladu"), sklad)) return;
    if (sklad.trimmed().isEmpty()) return;
    // Taking the field definition lets filterLiteral format the answer to suit the type of
    // Cis_Sklad.
    const FieldDef& f = table().fieldDef(table().fieldIndex(QStringLiteral("Cis_Sklad")));
    // The answer is bound as a literal of the field, never spliced into the filter.
    applyFilter(QStringLiteral("Cis_Sklad =") + filterLiteral(f, sklad.trimmed(), false));
}

} // namespace brix
