/*
 * Builds the goods-received register window on top of the shared stock-document register: columns,
 * search and sort menus, print templates and the layout of the entry form. The constructor rebinds
 * the inherited search actions by their position, adds range filters, and adds menu items for the
 * excise-tax export, reversal of movements, ISDOC import, customs summary and supplier totals. The
 * excise export and the supplier totals fill temporary work tables, then open them as ordinary
 * tables for export or print preview. The ISDOC import reads a file, finds the supplier by IČO or
 * by the user's choice, imports the document and moves the grid to the new note.
 */
#include "formul_dlp_grid.h"

#include "datacis.h"
#include "datagrid.h"
#include "dialogs/criteria_dialogs.h"
#include "export/export_dialog.h"
#include "isdoc_import.h"
#include "jcd.h"
#include "platform.h"
#include "pracovni_tabulka.h"
#include "pravidla_dokladu.h"
#include "query.h"
#include "rodina.h"
#include "souhrny_partneru.h"
#include "table.h"
#include "util/nastaveni.h"
#include "uzavreni.h"
#include "vstup/tisk_seznamu.h"
#include "zasoby.h"

#include <QFile>
#include <QMenu>

namespace brix {

namespace {

// Columns of the item grid. Only Stav has a code-to-text map: P is shown as not posted and V as
// posted.
QList<GridColumn> sloupcePolozek() {
    const QHash<QString, QString> stavy = {{QStringLiteral("P"), QStringLiteral("nezaúčtovaná")},
                                           {QStringLiteral("V"), QStringLiteral("zaúčtovaná")}};
    return {{QStringLiteral("PorCis"), QStringLiteral("Poř.číslo"), 0},
            {QStringLiteral("ObjCis"), QStringLiteral("Obj.číslo"), 0},
            {QStringLiteral("Cis_Vyr"), QStringLiteral("Čís.výr."), 0},
            {QStringLiteral("Nazev"), QStringLiteral("Název"), 0},
            {QStringLiteral("DruhMn"), QStringLiteral("MJ"), 0},
            {QStringLiteral("Mnozstvi"), QStringLiteral("Množství"), 0},
            {QStringLiteral("PC_Zakl"), QStringLiteral("PC zákl"), 0},
            {QStringLiteral("Rabat"), QStringLiteral("Rabat"), 0},
            {QStringLiteral("PC_Netto"), QStringLiteral("PC netto"), 0},
            {QStringLiteral("PC_NettoC"), QStringLiteral("PC netto celkem"), 0},
            {QStringLiteral("DPH"), QStringLiteral("DPH"), 0},
            {QStringLiteral("Cena_Cizi"), QStringLiteral("Cena cizí á"), 0},
            {QStringLiteral("Cena_CiziC"), QStringLiteral("Cena cizí_C"), 0},
            {QStringLiteral("Stav"), QStringLiteral("Stav"), 0, stavy},
            {QStringLiteral("CIS_UCTU"), QStringLiteral("Číslo účtu"), 0}};
}

// Starts from the shared stock-register description, so anything not set here keeps its shared
// value. The header's Stav column shows 0 as open, 2 as closed and S as cancelled.
PopisRegistru popisRegistru() {
    PopisRegistru p =
        PopisSkladovehoRegistru(QStringLiteral("TFormulDLPGrid"), QStringLiteral("Příjem zboží"));
    RegisterConfig& c = p.registr;
    const QHash<QString, QString> stavy = {{QStringLiteral("0"), QStringLiteral("otevřený")},
                                           {QStringLiteral("2"), QStringLiteral("uzavřený")},
                                           {QStringLiteral("S"), QStringLiteral("stornovaný")}};
    c.columns = {{QStringLiteral("CIS_UCTU"), QStringLiteral("Číslo"), 0},
                 {QStringLiteral("DRUH"), QStringLiteral("Druh"), 0},
                 {QStringLiteral("Druh_Ceny"), QStringLiteral("Druh ceny"), 0},
                 {QStringLiteral("STAV"), QStringLiteral("Stav"), 0, stavy},
                 {QStringLiteral("Nazev"), QStringLiteral("Dodavatel"), 0},
                 {QStringLiteral("Cena_Celk"), QStringLiteral("Cena celkem"), 0},
                 {QStringLiteral("Dat_Splatnost"), QStringLiteral("Splatnost"), 0},
                 {QStringLiteral("Dat_Vystaveni"), QStringLiteral("Vystavení"), 0},
                 {QStringLiteral("Dat_Plneni"), QStringLiteral("Datum plnění"), 0},
                 {QStringLiteral("Var_Symbol"), QStringLiteral("Číslo faktury dodavatele"), 0},
                 {QStringLiteral("Cis_Doklad"), QStringLiteral("Faktura přijatá"), 0},
                 {QStringLiteral("Telefon1"), QStringLiteral("Telefon"), 0},
                 {QStringLiteral("Cis_Firmy"), QStringLiteral("Číslo firmy"), 0},
                 {QStringLiteral("DIC"), QStringLiteral("DIČ"), 0},
                 {QStringLiteral("DPH"), QStringLiteral("DPH"), 0},
                 {QStringLiteral("ICO"), QStringLiteral("IČO"), 0},
                 {QStringLiteral("Jmeno"), QStringLiteral("Jméno"), 0},
                 {QStringLiteral("Kod_Meny"), QStringLiteral("Měna"), 0},
                 {QStringLiteral("Mesto"), QStringLiteral("Město"), 0},
                 {QStringLiteral("Platba"), QStringLiteral("Zaplaceno"), 0},
                 {QStringLiteral("Faktura"), QStringLiteral("Faktura"), 0},
                 {QStringLiteral("Vystavil"), QStringLiteral("Vystavil"), 0},
                 {QStringLiteral("Zakazka"), QStringLiteral("Zakázka"), 0}};
    c.searchItems = {{QStringLiteral("&Císlo účtu"), QStringLiteral("CIS_UCTU")},
                     {QStringLiteral("&Firma"), QStringLiteral("Nazev")},
                     {QStringLiteral("C&elková cena"), QStringLiteral("Cena_Celk")},
                     {QStringLiteral("&Datum vystavení"), QStringLiteral("Dat_Vystaveni")}};
    c.sortItems = {{QStringLiteral("&Číslo účtu"), QStringLiteral("Cis_Uctu")},
                   {QStringLiteral("&Cena"), QStringLiteral("Cena_Celk")},
                   {QStringLiteral("&Datum vystavení"), QStringLiteral("Dat_Vystaveni")},
                   {QStringLiteral("&Název firmy"), QStringLiteral("Nazev")}};
    c.printManagerDirectory = QStringLiteral("Ext_Ucty\\PrijZb\\");
    c.printManagerPrefix = QStringLiteral("PrHlDLP_");
    p.vstup = PopisVstupuDodavky();
    p.menuUzavreni = QStringLiteral("&Uzavření");
    p.menuRozsahDatum = QStringLiteral("&Datum vystavení");
    p.menuRozsahVystavil = QStringLiteral("&Vystavil");
    p.menuFunkce = QStringLiteral("&Funkce");
    p.menuTiskDokladu = QStringLiteral("&Dodací list");
    p.menuTiskSeznamu = QStringLiteral("&Seznam příjmů");
    p.menuTiskPolozek = QStringLiteral("&Položek v DLP");
    p.menuKontrola = QStringLiteral("&Kontrola DLP");
    p.kontrolaPredPolozkami = true;
    p.sablonaSeznamu = TFormulDLPGrid::kSablonaSeznamu;
    p.sablonaPolozek = TFormulDLPGrid::kSablonaPolozek;
    p.zdrojHlavicky = QStringLiteral("DS_HlaDLP");
    p.zdrojPolozek = QStringLiteral("DS_PolDLP");
    return p;
}

// A value cut toward zero to two decimals.
double naDveMista(const QVariant& v) {
    const Decimal d = Decimal::fromDouble(v.toDouble());
    return Decimal::fromRaw(d.raw() / 100 * 100).toDouble();
}

} // namespace

// The entry form for goods received. The item boxes are base price, discount, net purchase price
// and foreign price. The supplier boxes gain the accounting unit, currency code and rate, which
// are the fields PrenosFirmy and ExitMena write.
PopisVstupu PopisVstupuDodavky() {
    PopisVstupu p;
    p.jmeno = QStringLiteral("TFormulDLPVstup");
    p.titulek = QStringLiteral("Příjem zboží");
    p.popisekSkladu = QStringLiteral("Sklad");
    p.napovedaSkladu = QStringLiteral("Přijímací sklad");
    p.kodOzn3 = false;
    p.boxyPolozky = {
        {QStringLiteral("PC_Zakl"), QStringLiteral("PC zákl"),
         QStringLiteral("Prodejní cena beze slev")},
        {QStringLiteral("Rabat"), QStringLiteral("Rabat"), QStringLiteral("Sleva z cen")},
        {QStringLiteral("PC_Netto"), QStringLiteral("PC netto"),
         QStringLiteral("Nákupní cena netto")},
        {QStringLiteral("Cena_Cizi"), QStringLiteral("Cena cizí á"),
         QStringLiteral("Cena v cizí měně")}};
    p.souctyHlavicky = {{QStringLiteral("Cena_Celk"), QStringLiteral("Zaplatit")},
                        {QStringLiteral("Zaklad"), QStringLiteral("Základ")},
                        {QStringLiteral("Cena_Cizi"), QStringLiteral("Cena cizí")}};
    p.poleDodavatele = PoleDodavatele(QStringLiteral("Dodavatel"));
    p.poleDodavatele << BoxVstupu{QStringLiteral("UcJedn_Naz1"), QStringLiteral("Úč.jednotka"),
                                  QString()}
                     << BoxVstupu{QStringLiteral("Kod_Meny"), QStringLiteral("Kód měny"),
                                  QStringLiteral("Měna dodavatele, F3 seznam měn")}
                     << BoxVstupu{QStringLiteral("Kurs"), QStringLiteral("Kurs"),
                                  QStringLiteral("Kurs měny k datu plnění")};
    p.popisekUzavreni = QStringLiteral("&Uzavři");
    p.sloupcePolozek = sloupcePolozek();
    p.skryteBezCisla = {2};
    return p;
}

std::unique_ptr<PracovniTabulka> TabulkaSpotrebniDane(TDataCis& dm, const QDate& od,
                                                      const QDate& do_) {
    // Joins the header, items and product of every goods-received note whose supply date falls in
    // the period. Each note item gives one row, ordered by note number first.
    Query q(
        dm.database(),
        QStringLiteral("SELECT D.CIS_UCTU, D.Dat_Plneni, D1.ObjCis, D1.Kod_Ozn1, D1.Mnozstvi, "
                       "D2.Cis_CelSaz, D2.Objem, D2.Obj_Mn, D2.DruhMn, D2.Baleni_dod FROM "
                       "\"Ext_Ucty\\PrijZb\\Hla_DLP.DB\" D, \"Ext_Ucty\\PrijZb\\Pol_DLP.DB\" D1, "
                       "\"Ciselnik\\Vyrobky.DB\" D2 WHERE (D1.CIS_UCTU = D.CIS_UCTU) AND "
                       "(D2.Cis_vyr = D1.Cis_Vyr) AND (D.Dat_Plneni >= :DATUMOD) AND "
                       "(D.Dat_Plneni <= :DATUMDO) ORDER BY D.CIS_UCTU, D.Dat_Plneni, D1.ObjCis, "
                       "D1.Kod_Ozn1, D1.Mnozstvi, D2.Cis_CelSaz, D2.Objem, D2.Obj_Mn, D2.DruhMn, "
                       "D2.Baleni_dod"));
    q.setParam(QStringLiteral("DATUMOD"), QDateTime(od, QTime(0, 0)));
    // The bounds cover whole days, from midnight of the first day to 23:59:59 of the last, so
    // notes supplied during the last day are included.
    q.setParam(QStringLiteral("DATUMDO"), QDateTime(do_, QTime(23, 59, 59)));
    q.open();
    // Codes and units are text from the start (their leading zeros stay); numbers are numbers.
    QVector<FieldDef> pole;
    // The field layout is copied from the query in the same order. Floats and money get two
    // decimals, timestamps become dates, and no field is required, so a value left unset is
    // accepted.
    for (int i = 0; i < q.fieldCount(); ++i) {
        FieldDef f = q.fieldDef(i);
        if (f.kind == FieldKind::Float || f.kind == FieldKind::Money) f.decimals = 2;
        if (f.kind == FieldKind::Timestamp) f.kind = FieldKind::Date;
        f.required = false;
        pole << f;
    }
    // The returned unique_ptr gives ownership of the work table to the caller, who opens it
    // through adresa() while it is still alive.
    auto t = std::make_unique<PracovniTabulka>(dm.database(), QStringLiteral("Prac_Db"), pole);
    Table cil(dm.database(), t->adresa());
    cil.open();
    // All inserts share one transaction, and commit is reached only after every row has been
    // posted.
    Database::Transaction tr(dm.database());
    for (q.first(); !q.eof(); q.next()) {
        cil.insert();
        // Field i of the work table matches field i of the query, because pole was built in query
        // order.
        for (int i = 0; i < q.fieldCount(); ++i) {
            const QVariant v = q.fieldValue(i);
            // Null values are skipped, so the field stays empty instead of getting a converted
            // value.
            if (v.isNull()) continue;
            const FieldKind k = pole[i].kind;
            // Numbers are cut to two decimals to match the layout, and date values lose their time
            // part.
            if (k == FieldKind::Float || k == FieldKind::Money)
                cil.setFieldValue(i, naDveMista(v));
            else if (k == FieldKind::Date)
                cil.setFieldValue(i, v.toDateTime().date());
            else
                cil.setFieldValue(i, v);
        }
        cil.post();
    }
    tr.commit();
    return t;
}

const QString TFormulDLPGrid::kSablonaDodavky = QStringLiteral("ext_ucty\\PrijZb\\tisk_dlp");
const QString TFormulDLPGrid::kSablonaSeznamu = QStringLiteral("ext_ucty\\PrijZb\\Sezn_dlp");
const QString TFormulDLPGrid::kSablonaPolozek = QStringLiteral("ext_ucty\\PrijZb\\tisk_polDLP");
// These template names become file names at print time, with ZnTiskPripona() and ".pts" added
// after them.
const QString TFormulDLPGrid::kSablonaJCD = QStringLiteral("ext_ucty\\prijzb\\tisk_jcdo");
const QString TFormulDLPGrid::kSablonaSouctu = QStringLiteral("ext_ucty\\DodListy\\tisk_Zak");

// The closing object is created here and handed to the base, which keeps it; uzavreni() later
// casts it back to this type.
TFormulDLPGrid::TFormulDLPGrid(TDataCis& dm, VyberVyrobku& vyber, std::function<QString()> uzivatel,
                               QWidget* parent)
    : TFormulSkladGrid(dm, doklad::dodavka(), popisRegistru(),
                       std::make_unique<sklad::TFormulDLPUzavri>(dm, sklad::NastaveniPohybuBehu()),
                       vyber, std::move(uzivatel), parent) {
    // The searches by the register's questions.
    const QList<QAction*> hledej = MenuHledej ? MenuHledej->actions() : QList<QAction*>();
    // This window's existing connections from the inherited search actions are removed first, so a
    // click runs only the handler bound below.
    for (QAction* a : hledej)
        a->disconnect(this);
    // Binds by position: the first four search actions go to account number, partner number, total
    // price and issue date. Positions beyond the menu's size are skipped.
    auto pripoj = [this, &hledej](int i, void (TFormulDLPGrid::*f)()) {
        if (i < hledej.size())
            connect(hledej[i], &QAction::triggered, this, [this, f] { (this->*f)(); });
    };
    pripoj(0, &TFormulDLPGrid::MenuHledejCisUctu);
    pripoj(1, &TFormulDLPGrid::MenuClickHledejFirma);
    pripoj(2, &TFormulDLPGrid::MenuClickHledejCelkCena);
    pripoj(3, &TFormulDLPGrid::MenuClickHledejDatVystav);

    // Each new range item is placed just before the filter item, so these five appear in the order
    // they are added.
    auto rozsah = [this](const QString& text, void (TFormulDLPGrid::*f)()) {
        QAction* a = new QAction(text, this);
        MenuRozsah->insertAction(MenuFiltr, a);
        connect(a, &QAction::triggered, this, [this, f] { (this->*f)(); });
        return a;
    };
    rozsah(QStringLiteral("&Název"), &TFormulDLPGrid::MenuRozsahNazevClick);
    rozsah(QStringLiteral("S&tav"), &TFormulDLPGrid::MenuRozsahStav1Click);
    rozsah(QStringLiteral("&IČO"), &TFormulDLPGrid::MenuRozsahICO1Click);
    rozsah(QStringLiteral("Datum &Splatnosti"), &TFormulDLPGrid::MenuRozsahDatumSplatnosti1Click);
    rozsah(QStringLiteral("C&elková cena"), &TFormulDLPGrid::MenuRozsahCelkovcena2Click);

    MenuSpotrebniDan = MenuFunkce->addAction(QStringLiteral("Export dat pro Spotřební daň"));
    MenuStorno = MenuFunkce->addAction(QStringLiteral("&Storno pohybů"));
    MenuImportIsdoc = MenuFunkce->addAction(QStringLiteral("Import ISDOC"));
    connect(MenuSpotrebniDan, &QAction::triggered, this, [this] { ExportdatproSpotebnda1Click(); });
    connect(MenuStorno, &QAction::triggered, this, [this] { MenuFunkceStornopohyb1Click(); });
    connect(MenuImportIsdoc, &QAction::triggered, this, [this] { ImportIsdocClick(); });
    // The JCD and supplier-total items go into the print menu just before the print-manager item.
    MenuJCD = new QAction(QStringLiteral("&JCD"), this);
    MenuSoucet = new QAction(QStringLiteral("So&učet po dodavatelích"), this);
    MenuTisk->insertActions(MenuTiskovySpravce, {MenuJCD, MenuSoucet});
    connect(MenuJCD, &QAction::triggered, this, [this] { JCD1Click(); });
    connect(MenuSoucet, &QAction::triggered, this, [this] { MenuTiskSoucetpododavatelch1Click(); });
}

void TFormulDLPGrid::JCD1Click() {
    // Needs an open table with a current note; the note's CIS_UCTU selects the items that are
    // summarised.
    if (!table().active() || !table().hasRecord()) return;
    sklad::PopisJCD popis;
    // The description is built here from this family's item table, with poObjCis on.
    popis.polozky = rodina().polozky;
    popis.poObjCis = true;
    sklad::VysledekJCD v;
    try {
        v = sklad::NaplnJCD(dm().database(), popis,
                            sklad::cisloPole(table(), QStringLiteral("CIS_UCTU")),
                            nastaveniProgramu().HlKlicVyr);
    } catch (const StorageError& e) {
        // On a storage failure the error is reported and no preview opens.
        reportStorageError(e);
        return;
    }
    // Messages from filling the summary are shown as warnings, but they do not stop the preview.
    for (const sklad::Zprava& z : v.zpravy)
        Platform::current().warning(z.text, z.caption);
    // The filled rows are read back from the shared table kTabulkaJCD.
    Table data(dm().database(), sklad::kTabulkaJCD);
    data.open();
    TiskSeznamu tisk(data, kSablonaJCD + ZnTiskPripona() + QStringLiteral(".pts"));
    tisk.nahled();
}

void TFormulDLPGrid::MenuTiskSoucetpododavatelch1Click() {
    if (!table().active()) return;
    // Yes totals by partner name, No totals by IČO.
    const sklad::KlicSouhrnu klic = Platform::current().askYesNo(sklad::kOtazkaSouctu)
                                        ? sklad::KlicSouhrnu::Nazev
                                        : sklad::KlicSouhrnu::Ico;
    const sklad::PopisSouhrnuPartneru popis;
    std::unique_ptr<PracovniTabulka> prac;
    try {
        prac = sklad::PracovniTabulkaSouhrnu(dm().database(), popis, klic,
                                             sklad::SouhrnPartneru(table(), popis, klic));
    } catch (const StorageError& e) {
        reportStorageError(e);
        return;
    }
    // The grid is synced with the table again after the summary has read it, and before the
    // preview opens.
    DbGrid1->syncToTable();
    Table data(dm().database(), prac->adresa());
    data.open();
    TiskSeznamu tisk(data, kSablonaSouctu + ZnTiskPripona() + QStringLiteral(".pts"));
    tisk.nahled();
}

sklad::TFormulDLPUzavri& TFormulDLPGrid::uzavreni() {
    // The cast relies on the object given to the base in the constructor being a TFormulDLPUzavri.
    return static_cast<sklad::TFormulDLPUzavri&>(uzavreniDokladu());
}

void TFormulDLPGrid::MenuHledejCisUctu() {
    hledejPole(QStringLiteral("CIS_UCTU"), QStringLiteral("Zadej číslo účtu"));
}
void TFormulDLPGrid::MenuClickHledejFirma() {
    // Searches by partner number, not by name.
    hledejPole(QStringLiteral("Cis_Firmy"), QStringLiteral("Zadej číslo firmy"));
}
void TFormulDLPGrid::MenuClickHledejCelkCena() {
    hledejPole(QStringLiteral("Cena_Celk"), QStringLiteral("Zadej celkovou cenu"));
}
void TFormulDLPGrid::MenuClickHledejDatVystav() {
    hledejPole(QStringLiteral("Dat_Vystaveni"), QStringLiteral("Zadej datum vystavení"));
}
// Text fields go through rozsahZacatek with a prompt; the due date and the total use their own
// period and amount helpers.
void TFormulDLPGrid::MenuRozsahNazevClick() {
    rozsahZacatek(QStringLiteral("Nazev"), QStringLiteral("Zadej jméno"));
}
void TFormulDLPGrid::MenuRozsahStav1Click() {
    rozsahZacatek(QStringLiteral("Stav"), QStringLiteral("Zadej stav"));
}
void TFormulDLPGrid::MenuRozsahICO1Click() {
    rozsahZacatek(QStringLiteral("ICO"), QStringLiteral("Zadej IČO"));
}
void TFormulDLPGrid::MenuRozsahDatumSplatnosti1Click() {
    rozsahObdobi(QStringLiteral("Dat_Splatnost"));
}
void TFormulDLPGrid::MenuRozsahCelkovcena2Click() {
    rozsahCastky(QStringLiteral("Cena_Celk"));
}

void TFormulDLPGrid::ExportdatproSpotebnda1Click() {
    QString od, do_;
    // The period comes back as text and is parsed as d.M.yyyy, so a day or month with one digit is
    // accepted.
    if (!zadejObdobi(this, &od, &do_)) return;
    const QDate dOd = QDate::fromString(od.trimmed(), QStringLiteral("d.M.yyyy"));
    const QDate dDo = QDate::fromString(do_.trimmed(), QStringLiteral("d.M.yyyy"));
    // If either bound cannot be parsed, an error is shown and nothing is exported. A start after
    // the end is not rejected; the query then finds no rows.
    if (!dOd.isValid() || !dDo.isValid()) {
        Platform::current().error(QStringLiteral("Zadejte platné období"));
        return;
    }
    std::unique_ptr<PracovniTabulka> prac;
    try {
        prac = TabulkaSpotrebniDane(dm(), dOd, dDo);
    } catch (const StorageError& e) {
        Platform::current().error(e.message());
        return;
    }
    // prac must outlive data. Both are locals, and data is destroyed first because it is declared
    // later.
    Table data(dm().database(), prac->adresa());
    data.open();
    ExportDoTabulky(data);
}

void TFormulDLPGrid::ImportIsdocClick() {
    Platform& ui = Platform::current();
    const QString soubor = ui.openFileName(QStringLiteral("Import ISDOC"), QString(),
                                           QStringLiteral("ISDOC (*.isdoc *.xml)"));
    // A cancelled file dialog ends the import with no message.
    if (soubor.isEmpty()) return;
    QFile f(soubor);
    QString chyba;
    std::optional<faktura::DokladIsdoc> d;
    // An open failure and a parse failure both end at the error below, with chyba as its text.
    if (f.open(QIODevice::ReadOnly))
        d = faktura::CtiIsdoc(f.readAll(), &chyba);
    else
        chyba = QStringLiteral("Soubor %1 nelze otevřít").arg(soubor);
    if (!d) {
        ui.error(chyba);
        return;
    }
    // A supplier no partner's IČO names is chosen by the user.
    qint64 dodavatel = 0;
    Table firmy(dm().database(), QStringLiteral("Ciselnik\\Firmy"));
    firmy.open();
    if (d->ico.isEmpty() || !firmy.locate(QStringLiteral("ICO"), {d->ico})) {
        ui.information(QStringLiteral("Dodavatel s IČO %1 není v seznamu firem, vyberte jej")
                           .arg(d->ico.isEmpty() ? QStringLiteral("(bez IČO)") : d->ico));
        // The chooser is the vyberFirmy_ callback, started with the document's name. If there is
        // no callback, the choice is cancelled, or there is no current partner afterwards, the
        // import is abandoned.
        if (!vyberFirmy_ || !vyberFirmy_(d->nazev) || !dm().TableFir || !dm().TableFir->hasRecord())
            return;
        dodavatel = sklad::cisloPole(*dm().TableFir, QStringLiteral("Cis_firmy"));
    }
    // Yes keeps invoice lines without a product as text lines, No leaves them out.
    const faktura::NesparovaneRadky nesparovane =
        ui.askYesNo(QStringLiteral("Řádky faktury bez výrobku ponechat jako textové řádky ?"))
            ? faktura::NesparovaneRadky::JakoText
            : faktura::NesparovaneRadky::Vynechat;
    const faktura::VysledekImportuIsdoc v =
        faktura::ImportIsdocDodavky(dm(), soubor, nesparovane, dodavatel);
    if (!v.chyba.isEmpty()) {
        ui.error(v.chyba);
        return;
    }
    // The register is reloaded, then the new note is found by its number, so the grid shows the
    // note just imported.
    obnov();
    table().locate(QStringLiteral("CIS_UCTU"), {v.cislo});
    DbGrid1->syncToTable();
    QString zprava = QStringLiteral("Faktura byla načtena jako příjem zboží číslo %1 (%2 položek)")
                         .arg(v.cislo)
                         .arg(v.polozek);
    // The unmatched lines are added to the message, one per line.
    if (!v.nesparovane.isEmpty())
        zprava += QStringLiteral("\nŘádky bez výrobku (zapsány do kontrolní tabulky):\n") +
                  v.nesparovane.join(QLatin1Char('\n'));
    ui.information(zprava);
}

} // namespace brix
