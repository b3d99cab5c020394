/*
 * Builds the purchase-order register and its entry form on top of the stock-document register.
 * popisRegistru and PopisVstupuObjednavky describe the columns, searches, sorts, menus and item
 * boxes. The constructor rewires inherited menus and adds the order's own commands, and
 * TabulkaObjednavky turns one order into a temporary work table for export. The constructor
 * rebinds search actions by their position in the searchItems list given here, so the two change
 * together. Each command acts on the register's current record and returns at once when the table
 * is closed or empty.
 */
#include "formul_objv_grid.h"

#include "datacis.h"
#include "datagrid.h"
#include "export/export_dialog.h"
#include "kumulace.h"
#include "platform.h"
#include "pracovni_tabulka.h"
#include "pravidla_dokladu.h"
#include "rodina.h"
#include "table.h"
#include "util/nastaveni.h"
#include "uzavreni.h"
#include "zasoby.h"

#include <QMenu>

namespace brix {

namespace {

PopisRegistru popisRegistru() {
    PopisRegistru p = PopisSkladovehoRegistru(QStringLiteral("TFormulObjVGrid"),
                                              QStringLiteral("Objednávka vydaná"));
    RegisterConfig& c = p.registr;
    // STAV is shown through this map: 0 reads otevřená and 2 uzavřená, while other codes have no
    // entry.
    const QHash<QString, QString> stavy = {{QStringLiteral("0"), QStringLiteral("otevřená")},
                                           {QStringLiteral("2"), QStringLiteral("uzavřená")}};
    c.columns = {{QStringLiteral("Banka"), QString(), -1},
                 {QStringLiteral("CIS_UCTU"), QStringLiteral("Číslo"), 0},
                 {QStringLiteral("DRUH"), QStringLiteral("Druh"), 0},
                 {QStringLiteral("STAV"), QStringLiteral("Stav"), 0, stavy},
                 {QStringLiteral("Nazev"), QStringLiteral("Dodavatel"), 0},
                 {QStringLiteral("Dat_Plneni"), QStringLiteral("Datum plnění"), 0},
                 {QStringLiteral("Dat_Vystaveni"), QStringLiteral("Vystavení"), 0},
                 {QStringLiteral("Cena_Celk"), QStringLiteral("Cena celkem"), 0},
                 {QStringLiteral("Ozn_Obj"), QStringLiteral("Označ.obj."), 0},
                 {QStringLiteral("Zpus_Pl"), QStringLiteral("Platba"), 0},
                 {QStringLiteral("Cis_Firmy"), QStringLiteral("Číslo firmy"), 0},
                 {QStringLiteral("ICO"), QStringLiteral("IČO"), 0},
                 {QStringLiteral("DIC"), QStringLiteral("DIČ"), 0},
                 {QStringLiteral("Jmeno"), QStringLiteral("Jméno"), 0},
                 {QStringLiteral("Mesto"), QStringLiteral("Město"), 0},
                 {QStringLiteral("Vystavil"), QStringLiteral("Vystavil"), 0},
                 {QStringLiteral("DPH"), QStringLiteral("DPH"), 0},
                 {QStringLiteral("Zaklad"), QStringLiteral("Základ"), 0}};
    // The first two entries of the column list above, Banka and CIS_UCTU, are the locked ones.
    c.lockedColumns = 2;
    // Keep this order: the constructor rebinds entries 2 and 3, the total price and the issue
    // date, by their index.
    c.searchItems = {{QStringLiteral("&Císlo účtu"), QStringLiteral("CIS_UCTU")},
                     {QStringLiteral("&Firma"), QStringLiteral("Nazev")},
                     {QStringLiteral("C&elková cena"), QStringLiteral("Cena_Celk")},
                     {QStringLiteral("&Datum vystavení"), QStringLiteral("Dat_Vystaveni")}};
    c.sortItems = {{QStringLiteral("&Číslo účtu"), QStringLiteral("Cis_Uctu")},
                   {QStringLiteral("&Datum vystavení"), QStringLiteral("Dat_Vystaveni")},
                   {QStringLiteral("&Název firmy"), QStringLiteral("Nazev")},
                   {QStringLiteral("&Stav objednávky"), QStringLiteral("STAV")}};
    c.printManagerDirectory = QStringLiteral("Objednav\\Vydane\\");
    c.printManagerPrefix = QStringLiteral("PrHlObjV_");
    p.vstup = PopisVstupuObjednavky();
    p.menuUzavreni = QStringLiteral("&Uzavři");
    p.menuRozsahDatum = QStringLiteral("&Datum vystavení");
    p.menuRozsahVystavil = QStringLiteral("&Vystavil");
    p.menuFunkce = QStringLiteral("&Funkce");
    p.menuTiskDokladu = QStringLiteral("&Objednávka vydaná");
    p.menuTiskSeznamu = QStringLiteral("&Seznam objednávek");
    p.menuTiskPolozek = QStringLiteral("P&oložek objednávek");
    p.menuKontrola = QStringLiteral("&Kontrola objednávek");
    p.sablonaSeznamu = QStringLiteral("objednav\\vydane\\Sezn_objv");
    p.sablonaPolozek = QStringLiteral("ext_ucty\\dodlisty\\tisk_PolDL2");
    p.zdrojHlavicky = QStringLiteral("DS_HlaObjV");
    p.zdrojPolozek = QStringLiteral("DS_PolObjV");
    return p;
}

} // namespace

PopisVstupu PopisVstupuObjednavky() {
    PopisVstupu p;
    p.jmeno = QStringLiteral("TFormulObjVVstup");
    p.titulek = QStringLiteral("Objednávka vydaná");
    p.popisekSkladu.clear(); // an order names no warehouse
    p.boxyPolozky = {
        {QStringLiteral("PC_Zakl"), QStringLiteral("PC zákl"),
         QStringLiteral("Nákupní cena beze slev")},
        {QStringLiteral("Rabat"), QStringLiteral("Rabat"), QStringLiteral("Sleva z ceny")},
        {QStringLiteral("PC_Netto"), QStringLiteral("PC netto"),
         QStringLiteral("Nákupní cena netto")},
        {QStringLiteral("Cena_Cizi"), QStringLiteral("Cizí cena"),
         QStringLiteral("Cena v měně objednávky")}};
    p.souctyHlavicky = {{QStringLiteral("Cena_Celk"), QStringLiteral("Zaplatit")},
                        {QStringLiteral("Zaklad"), QStringLiteral("Základ")},
                        {QStringLiteral("Cena_CiziC"), QStringLiteral("Cizí cena")}};
    // The supplier boxes also get the currency and the print variant; Var_Tisk picks the German
    // print template in Nmeckobjednvka1Click.
    p.poleDodavatele = PoleDodavatele(QStringLiteral("Firma"));
    p.poleDodavatele << BoxVstupu{QStringLiteral("Cis_Zeme"), QStringLiteral("Měna"),
                                  QStringLiteral("Měna objednávky, F3 seznam měn")}
                     << BoxVstupu{QStringLiteral("Var_Tisk"), QStringLiteral("Var.tisku"),
                                  QString()};
    p.symboly = false;
    p.popisekUzavreni.clear();
    p.sloupcePolozek = {{QStringLiteral("PorCis"), QStringLiteral("Poř.číslo"), 0},
                        {QStringLiteral("Cis_Vyr"), QStringLiteral("Čís.výr."), 0},
                        {QStringLiteral("ObjCis"), QStringLiteral("Obj.číslo"), 0},
                        {QStringLiteral("Nazev"), QStringLiteral("Název"), 0},
                        {QStringLiteral("DruhMn"), QStringLiteral("MJ"), 0},
                        {QStringLiteral("Mnozstvi"), QStringLiteral("Množství"), 0},
                        {QStringLiteral("PC_Netto"), QStringLiteral("PC netto"), 0},
                        {QStringLiteral("PC_NettoC"), QStringLiteral("PC netto celkem"), 0},
                        {QStringLiteral("PC_Zakl"), QStringLiteral("PC zákl"), 0},
                        {QStringLiteral("Rabat"), QStringLiteral("Rabat"), 0},
                        {QStringLiteral("CIS_UCTU"), QStringLiteral("Číslo účtu"), 0},
                        {QStringLiteral("DPH"), QStringLiteral("DPH"), 0},
                        {QStringLiteral("Kod_Ozn1"), QStringLiteral("Kód.označ.1"), 0},
                        {QStringLiteral("Kod_Ozn2"), QStringLiteral("Kód.označ.2"), 0},
                        {QStringLiteral("Cena_Cizi"), QStringLiteral("Cizí cena"), 0},
                        {QStringLiteral("Cena_CiziC"), QStringLiteral("Cizí cena C"), 0}};
    // Both values are indexes into sloupcePolozek (0 PorCis, 1 Cis_Vyr, 2 ObjCis), so 2 is the
    // ObjCis column and skryteBezCisla names the Cis_Vyr column.
    p.sloupecObjCis = 2;
    p.skryteBezCisla = {1};
    return p;
}

std::unique_ptr<PracovniTabulka> TabulkaObjednavky(TDataCis& dm, qint64 cisUctu) {
    const doklad::Rodina& r = doklad::objednavkaVydana();
    Table h(dm.database(), r.hlavicka);
    h.open();
    Table p(dm.database(), r.polozky);
    p.open();
    // The range on the first key part limits the items to the order cisUctu.
    p.setRange({cisUctu}, {cisUctu});
    auto text = [](const char* n, int size) {
        FieldDef f;
        f.name = QString::fromLatin1(n);
        f.kind = FieldKind::Text;
        f.size = size;
        return f;
    };
    auto cislo = [](const char* n) {
        FieldDef f;
        f.name = QString::fromLatin1(n);
        f.kind = FieldKind::Float;
        return f;
    };
    FieldDef porCis = cislo("PorCis");
    // PorCis starts as a number field and is narrowed to SmallInt. ObjCis and Nazev are text of 15
    // and 40 characters, and the rest are Float.
    porCis.kind = FieldKind::SmallInt;
    const QVector<FieldDef> pole = {porCis,
                                    text("ObjCis", 15),
                                    text("Nazev", 40),
                                    cislo("Mnozstvi"),
                                    cislo("PC_Netto"),
                                    cislo("PC_NettoC")};
    // The work table belongs to the returned pointer, so a caller opens it through adresa() only
    // while it still holds that pointer.
    auto t = std::make_unique<PracovniTabulka>(dm.database(), QStringLiteral("Prac_Db"), pole);
    Table cil(dm.database(), t->adresa());
    cil.open();
    // All rows go in under one transaction, committed only after the last item is copied.
    Database::Transaction tr(dm.database());
    // When the header is found, each of its five supplier fields becomes one row with the text in
    // Nazev, followed by one empty row as a separator. A missing header gives the item rows only.
    if (h.findKey({cisUctu})) {
        for (const char* f : {"Jmeno", "Nazev", "Ulice", "Mesto", "PSC"}) {
            cil.insert();
            cil.field(QStringLiteral("Nazev")).setValue(sklad::textPole(h, QString::fromLatin1(f)));
            cil.post();
        }
        cil.insert();
        cil.post();
    }
    // Checking hasRecord as well as eof means an order without items copies nothing. Each of the
    // six fields is looked up by name in the item table.
    for (p.first(); !p.eof() && p.hasRecord(); p.next()) {
        cil.insert();
        for (const FieldDef& f : pole)
            cil.field(f.name).setValue(p.fieldValue(p.fieldIndex(f.name)));
        cil.post();
    }
    tr.commit();
    return t;
}

// The base is built before uzivatel_, so it gets its copy of uzivatel before the move below
// empties the parameter.
TFormulObjVGrid::TFormulObjVGrid(TDataCis& dm, VyberVyrobku& vyber,
                                 std::function<QString()> uzivatel, QWidget* parent)
    : TFormulSkladGrid(dm, doklad::objednavkaVydana(), popisRegistru(),
                       std::make_unique<sklad::UzavreniDokladu>(dm, doklad::objednavkaVydana(),
                                                                sklad::NastaveniPohybuBehu()),
                       vyber, uzivatel, parent),
      uzivatel_(std::move(uzivatel)) {
    MenuUzavri->setStatusTip(QStringLiteral("Převede účet do dodacích listů"));
    // The searches by total and date ask for their value.
    const QList<QAction*> hledej = MenuHledej ? MenuHledej->actions() : QList<QAction*>();
    // Only a search menu with exactly the four entries of popisRegistru is rebound.
    // disconnect(this) drops the inherited handlers on entries 2 and 3, so a click runs only the
    // asking search.
    if (hledej.size() == 4) {
        hledej[2]->disconnect(this);
        hledej[3]->disconnect(this);
        connect(hledej[2], &QAction::triggered, this, [this] { MenuClickHledejCelkCena(); });
        connect(hledej[3], &QAction::triggered, this, [this] { MenuClickHledejDatVystav(); });
    }
    // The company-name range goes in front of the filter entry of the range menu.
    QAction* nazev = new QAction(QStringLiteral("&Název firmy"), this);
    MenuRozsah->insertAction(MenuFiltr, nazev);
    connect(nazev, &QAction::triggered, this, [this] { Nzevfirmy2Click(); });
    // The print of the German order stands after the order's own print.
    MenuNemecka = new QAction(QStringLiteral("&Německá objednávka"), this);
    MenuTisk->insertAction(MenuTiskSeznam, MenuNemecka);
    connect(MenuNemecka, &QAction::triggered, this, [this] { Nmeckobjednvka1Click(); });
    // Import is hidden for this register. Kumulace and the workbook export are appended at the end
    // of the functions menu.
    MenuImport->setVisible(false);
    MenuKumulace = MenuFunkce->addAction(QStringLiteral("&Kumulace objednávky"));
    MenuExcel = MenuFunkce->addAction(QStringLiteral("&Tvorba v Excellu"));
    connect(MenuKumulace, &QAction::triggered, this, [this] { MenuKumulaceobjednvky1Click(); });
    connect(MenuExcel, &QAction::triggered, this, [this] { TvorbavExcellu1Click(); });
}

void TFormulObjVGrid::MenuClickHledejCelkCena() {
    hledejPole(QStringLiteral("Cena_Celk"), QStringLiteral("Zadej celkovou cenu"));
}

void TFormulObjVGrid::MenuClickHledejDatVystav() {
    hledejPole(QStringLiteral("Dat_Vystaveni"), QStringLiteral("Zadej datum vystavení"));
}

void TFormulObjVGrid::Nzevfirmy2Click() {
    rozsahZacatek(QStringLiteral("Nazev"), QStringLiteral("Zadej jméno"));
}

void TFormulObjVGrid::Nmeckobjednvka1Click() {
    // The template is the German base name plus the trimmed print variant. For example, Var_Tisk
    // "2 " gives objednav\vydane\tisk_objvd2, and an empty variant gives the base template itself.
    if (!table().active() || !table().hasRecord()) return;
    tiskni(table(),
           QStringLiteral("objednav\\vydane\\tisk_objvd") +
               sklad::textPole(table(), QStringLiteral("Var_Tisk")).trimmed(),
           &polozky(), true);
}

void TFormulObjVGrid::MenuKumulaceobjednvky1Click() {
    if (!table().active() || !table().hasRecord()) return;
    Platform& ui = Platform::current();
    // Nothing happens unless the user answers yes to the gathering warning.
    if (!ui.askYesNo(doklad::TextKumulace, QStringLiteral("Upozornění"))) return;
    doklad::VysledekKumulace v;
    try {
        // The gathering gets the current order's number, the user's name (empty when no callback
        // was given) and the entry controller's default type.
        v = doklad::KumulujObjednavku(dm(), sklad::cisloPole(table(), QStringLiteral("CIS_UCTU")),
                                      uzivatel_ ? uzivatel_() : QString(), rizeni().vychoziDruh());
    } catch (const StorageError& e) {
        reportStorageError(e);
        return;
    } catch (const Abort&) {
        return;
    }
    // An error text from the gathering is shown, and the register is not refreshed.
    if (!v.chyba.isEmpty()) {
        ui.error(v.chyba);
        return;
    }
    // After the refresh, the grid moves to the document the gathering made when its number is
    // positive; otherwise the position after the refresh stays.
    obnov();
    if (v.cislo > 0) {
        table().locate(QStringLiteral("CIS_UCTU"), {v.cislo});
        DbGrid1->syncToTable();
    }
}

void TFormulObjVGrid::TvorbavExcellu1Click() {
    if (!table().active() || !table().hasRecord()) return;
    // prac owns the work table and must outlive the export, which it does as a local of this
    // method.
    std::unique_ptr<PracovniTabulka> prac;
    try {
        prac = TabulkaObjednavky(dm(), sklad::cisloPole(table(), QStringLiteral("CIS_UCTU")));
    } catch (const StorageError& e) {
        Platform::current().error(e.message());
        return;
    }
    // A second Table over the work table's address feeds the export, so the field kinds set in
    // TabulkaObjednavky decide which columns reach the workbook as text.
    Table data(dm().database(), prac->adresa());
    data.open();
    ExportDoTabulky(data);
}

} // namespace brix
