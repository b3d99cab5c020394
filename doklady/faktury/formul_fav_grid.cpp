/*
 * The register of issued invoices: a stock-document register over the invoice family.
 * popisRegistru sets its columns, searches, sorts and print names, and the constructor adds the
 * invoice-only menus. New, edit and items open the entry form handed in by the program. The
 * advance invoice switches the document kinds to "FZ" only for as long as ClickNovyZaznam runs.
 * The customer prints narrow and reorder the table and then restore it. Renumbering, price
 * recalculation and the ISDOC export call the faktura functions and refresh the register with
 * obnov.
 */
#include "formul_fav_grid.h"

#include "bridge.h"
#include "datacis.h"
#include "datagrid.h"
#include "dialogs/criteria_dialogs.h"
#include "faktura.h"
#include "isdoc.h"
#include "platform.h"
#include "pravidla_dokladu.h"
#include "registr_fav.h"
#include "rodina.h"
#include "sestava.h"
#include "statusbar.h"
#include "table.h"
#include "tisk_dokladu.h"
#include "util/nastaveni.h"
#include "uzavreni.h"
#include "vstup/tisk_seznamu.h"

#include <QMenu>

namespace brix {

namespace {

const QString kUpozorneni = QStringLiteral("Upozornění");
const QString kInformace = QStringLiteral("Informace");

PopisRegistru popisRegistru(TFormulFaVGrid::OtevreniVstupu otevri) {
    // Starts from the stock register's description and overrides only what differs for invoices.
    PopisRegistru p =
        PopisSkladovehoRegistru(QStringLiteral("TFormulFaVGrid"), QStringLiteral("Faktura vydaná"));
    RegisterConfig& c = p.registr;
    // The texts the Stav column shows for the stored STAV codes.
    const QHash<QString, QString> stavy = {
        {QStringLiteral("0"), QStringLiteral("ruční")},
        {QStringLiteral("2"), QStringLiteral("z dodacího listu")},
        {QStringLiteral("S"), QStringLiteral("stornovaný DL")},
        {QStringLiteral("3"), QStringLiteral("uzavřená")}};
    c.columns = {{QStringLiteral("CIS_UCTU"), QStringLiteral("Číslo"), 0},
                 {QStringLiteral("ZKR_NAZEV"), QStringLiteral("Firma"), 0},
                 {QStringLiteral("STAV"), QStringLiteral("Stav"), 0, stavy},
                 {QStringLiteral("DruhFa"), QStringLiteral("Typ"), 0},
                 {QStringLiteral("DRUH"), QStringLiteral("Druh"), 0},
                 {QStringLiteral("NAZEV"), QStringLiteral("Název"), 0},
                 {QStringLiteral("ICO"), QStringLiteral("IČO"), 0},
                 {QStringLiteral("CENA_CELK"), QStringLiteral("Cena celkem"), 0},
                 {QStringLiteral("ZAKLAD"), QStringLiteral("Základ"), 0},
                 {QStringLiteral("DPH"), QStringLiteral("DPH"), 0},
                 {QStringLiteral("PLATBA"), QStringLiteral("Zaplaceno"), 0},
                 {QStringLiteral("ZAPLACENO"), QStringLiteral("Uhrazeno"), 0},
                 {QStringLiteral("Datum_Zaplac"), QStringLiteral("Datum úhrady"), 0},
                 {QStringLiteral("DAT_VYSTAV"), QStringLiteral("Vystavení"), 0},
                 {QStringLiteral("DAT_PLN"), QStringLiteral("Plnění"), 0},
                 {QStringLiteral("DAT_SPLATN"), QStringLiteral("Splatnost"), 0},
                 {QStringLiteral("CIS_DOKLAD"), QStringLiteral("Dodací list"), 0},
                 {QStringLiteral("KOD_MENY"), QStringLiteral("Měna"), 0},
                 {QStringLiteral("DEALER"), QStringLiteral("Dealer"), 0},
                 {QStringLiteral("VYSTAVIL"), QStringLiteral("Vystavil"), 0}};
    // Keeps the first two columns, Číslo and Firma, locked.
    c.lockedColumns = 2;
    // Row marking is what MenuExportIsdocClick reads through markedBookmarks to export several
    // invoices at once.
    c.markRows = true;
    c.searchItems = {{QStringLiteral("&Císlo účtu"), QStringLiteral("CIS_UCTU")},
                     {QStringLiteral("&Firma"), QStringLiteral("ZKR_NAZEV")},
                     {QStringLiteral("C&elková cena"), QStringLiteral("CENA_CELK")},
                     {QStringLiteral("&Datum vystavení"), QStringLiteral("DAT_VYSTAV")}};
    c.sortItems = {{QStringLiteral("&Číslo účtu"), QStringLiteral("Cis_Uctu")},
                   {QStringLiteral("&Cena"), QStringLiteral("CENA_CELK")},
                   {QStringLiteral("&Datum vystavení"), QStringLiteral("DAT_VYSTAV")},
                   {QStringLiteral("&Název firmy"), QStringLiteral("NAZEV")}};
    c.printManagerDirectory = QStringLiteral("Ext_Ucty\\FaVydane\\");
    c.printManagerPrefix = QStringLiteral("PrHlFaV_");
    // The family's entry form comes from the program; until it is handed over, the register
    // says so and leaves the record as stored (the stock documents' form cannot show it).
    if (!otevri)
        otevri = [](TFormulSkladGrid& g, TFormulSkladVstup::Stranka) {
            // A record that was put into insert or edit before the form opens is cancelled, so
            // nothing half-begun stays in the table.
            if (g.table().state() != TableState::Browse) g.table().cancel();
            Platform::current().error(QStringLiteral("Vstupní formulář faktury není k dispozici."));
        };
    p.otevriVstup = std::move(otevri);
    p.menuRozsahDatum = QStringLiteral("&Datum vystavení");
    p.menuRozsahVystavil.clear();
    p.menuFunkce = QStringLiteral("&Funkce");
    p.titulekUzavreneho = kUpozorneni;
    p.menuTiskDokladu = QStringLiteral("&Faktura vydaná");
    p.menuTiskSeznamu = QStringLiteral("&Seznamu faktur");
    p.menuTiskPolozek = QStringLiteral("&Položek Fa V");
    p.menuKontrola = QStringLiteral("&Kontrola");
    p.sablonaSeznamu = TFormulFaVGrid::kSablonaSeznamu;
    p.sablonaPolozek = QStringLiteral("ext_ucty\\DodListy\\tisk_poldl2");
    return p;
}

// CIS_UCTU narrowed to int. This is the number the prints, the renumbering and the ISDOC export
// work with.
int cisloFaktury(Table& t) {
    return int(sklad::cisloPole(t, QStringLiteral("CIS_UCTU")));
}

} // namespace

const QString TFormulFaVGrid::kSablonaSeznamu = QStringLiteral("ext_ucty\\FaVydane\\Sezn_faV");
const QString TFormulFaVGrid::kSablonaZalohove = QStringLiteral("ext_ucty\\FaVydane\\tisk_Zalfa");
const QString TFormulFaVGrid::kSablonaDealeru =
    QStringLiteral("ext_ucty\\favydane\\tisk_sumdealer.pts");
const QString TFormulFaVGrid::kSablonaNezaplacenych =
    QStringLiteral("ext_ucty\\favydane\\tisk_NezaplDleOdber.pts");
const QString TFormulFaVGrid::kSablonaNezaplacenychSoucet =
    QStringLiteral("ext_ucty\\favydane\\tisk_NezaplDleOdberSum.pts");
const QString TFormulFaVGrid::kSablonaSouctu =
    QStringLiteral("ext_ucty\\FaVydane\\SumFakPoZak.pts");
const QString TFormulFaVGrid::kOtazkaMenu =
    QStringLiteral("Chceš opravdu editovat vystavené faktury bez vazeb na sklad ?");

TFormulFaVGrid::TFormulFaVGrid(TDataCis& dm, VyberVyrobku& vyber, std::function<QString()> uzivatel,
                               OtevreniVstupu otevriVstup, QWidget* parent)
    : TFormulSkladGrid(dm, doklad::faktura(), popisRegistru(std::move(otevriVstup)),
                       std::make_unique<sklad::UzavreniDokladu>(dm, doklad::faktura(),
                                                                sklad::NastaveniPohybuBehu()),
                       vyber, std::move(uzivatel), parent) {
    // An invoice moves no stock: nothing to close, check against the ledger or import.
    for (QAction* a : {MenuUzavri, MenuImport, MenuKontrola})
        a->setVisible(false);

    // "&Nový": the invoice (F5) and the advance invoice.
    auto* novy = new QMenu(this);
    MenuNovaFaktura = novy->addAction(QStringLiteral("&Faktura vydaná"));
    MenuNovaZalohova = novy->addAction(QStringLiteral("&Zálohová faktura"));
    // F5 moves from "&Nový" to its first submenu entry. Clearing the old shortcut keeps one key
    // from being bound to two actions.
    MenuNovaFaktura->setShortcut(MenuNovy->shortcut());
    MenuNovy->setShortcut(QKeySequence());
    MenuNovy->setMenu(novy);
    // Added to the widget itself so that F5 works without the menu being opened.
    addAction(MenuNovaFaktura);
    connect(MenuNovaFaktura, &QAction::triggered, this, [this] { MenuNovaFakturaClick(); });
    connect(MenuNovaZalohova, &QAction::triggered, this, [this] { MenuNovaZalohovaClick(); });

    // Each new range goes just before MenuFiltr, so the ranges appear in the order they are made
    // here, all above the filter entry.
    auto rozsah = [this](const QString& text, auto akce) {
        QAction* a = new QAction(text, this);
        MenuRozsah->insertAction(MenuFiltr, a);
        connect(a, &QAction::triggered, this, akce);
        return a;
    };
    MenuRozsahCisUctu->setText(QStringLiteral("&číslo účtu"));
    rozsah(QStringLiteral("&Název"), [this] { MenuRozsahNazevClick(); });
    // Removing and inserting again moves the date range after "&Název", directly before the
    // entries that follow it.
    MenuRozsah->removeAction(MenuRozsahDatum);
    MenuRozsah->insertAction(MenuFiltr, MenuRozsahDatum);
    rozsah(QStringLiteral("Datum &Splatnosti"), [this] { MenuRozsahSplatnostClick(); });
    rozsah(QStringLiteral("C&elková cena"), [this] { MenuRozsahCenaClick(); });
    rozsah(QStringLiteral("S&tav"), [this] { MenuRozsahStavClick(); });
    rozsah(QStringLiteral("&IČO"), [this] { MenuRozsahIcoClick(); });
    MenuNezaplacene = rozsah(QStringLiteral("Nezaplacené"), [this] { MenuNezaplaceneClick(); });

    auto tisk = [this](const QString& text, auto akce) {
        QAction* a = new QAction(text, this);
        MenuTisk->insertAction(MenuTiskovySpravce, a);
        connect(a, &QAction::triggered, this, akce);
        return a;
    };
    MenuTiskZalohove = new QAction(QStringLiteral("&Zálohová faktura"), this);
    // Put before the list print, not before the print manager like the prints made by `tisk`.
    MenuTisk->insertAction(MenuTiskSeznam, MenuTiskZalohove);
    connect(MenuTiskZalohove, &QAction::triggered, this, [this] { MenuTiskZalohoveClick(); });
    MenuZaplaceneDealeru =
        tisk(QStringLiteral("Zaplacené dle DEALERů"), [this] { MenuZaplaceneDealeruClick(); });
    MenuNezaplaceneOdberatel = tisk(QStringLiteral("Nezaplacené dle odběratele"),
                                    [this] { MenuNezaplaceneOdberatelClick(false); });
    MenuNezaplaceneOdberatelSoucet = tisk(QStringLiteral("Nezaplacené dle odběratele - součet "),
                                          [this] { MenuNezaplaceneOdberatelClick(true); });
    MenuSoucetOdberatelu =
        tisk(QStringLiteral("Součet dle odběratelů"), [this] { MenuSoucetOdberateluClick(); });

    // Appended at the end of the base register's Funkce menu.
    MenuPrecislovani = MenuFunkce->addAction(QStringLiteral("&Přečíslování"));
    MenuPrepocetCen = MenuFunkce->addAction(QStringLiteral("Přepočet cen"));
    MenuExportIsdoc = MenuFunkce->addAction(QStringLiteral("Export ISDOC"));
    connect(MenuPrecislovani, &QAction::triggered, this, [this] { MenuPrecislovaniClick(); });
    connect(MenuPrepocetCen, &QAction::triggered, this, [this] { MenuPrepocetCenClick(); });
    connect(MenuExportIsdoc, &QAction::triggered, this, [this] { MenuExportIsdocClick(); });
}

TFormulFaVGrid::~TFormulFaVGrid() = default;

void TFormulFaVGrid::filtrDruhu(const QString& typ) {
    // The family's own type clears the type restriction of the control (empty), while any other
    // type, such as "FZ", sets it. The default kind is then reset to the first kind that applies.
    rizeni().setTypUctu(typ == rodina().typUctu ? QString() : typ);
    rizeni().setVychoziDruh(rizeni().prvniDruh());
    Table* druhy = dm().TableDruhUctu;
    // Without an open kinds table only the control is switched. Otherwise the kinds table is
    // filtered to Typ_Uctu equal to `typ`, including the family's own type.
    if (!druhy || !druhy->active()) return;
    const FieldDef& f = druhy->fieldDef(druhy->fieldIndex(QStringLiteral("Typ_Uctu")));
    druhy->setFilter(QStringLiteral("Typ_Uctu = ") + filterLiteral(f, typ, false));
    druhy->setFiltered(true);
}

void TFormulFaVGrid::openRegister() {
    TFormulSkladGrid::openRegister();
    // In chooser mode the kinds table keeps whatever filter it had.
    if (!chooserMode()) filtrDruhu(rodina().typUctu);
}

// ---- new, edit, items --------------------------------------------------------------------------

void TFormulFaVGrid::MenuNovaFakturaClick() {
    ClickNovyZaznam();
}

void TFormulFaVGrid::MenuNovaZalohovaClick() {
    // The advance invoice's series and kinds hold while its form is open, whatever ends it.
    struct ZpetNaFaktury {
        TFormulFaVGrid& g;
        // The destructor runs when ClickNovyZaznam returns, normally or by exception, so the
        // invoice type is always restored afterwards.
        ~ZpetNaFaktury() { g.filtrDruhu(g.rodina().typUctu); }
    } zpet{*this};
    filtrDruhu(QStringLiteral("FZ"));
    ClickNovyZaznam();
}

void TFormulFaVGrid::Oprava1Click() {
    // Without a current record the command only beeps.
    if (!table().active() || !table().hasRecord()) {
        Platform::current().beep();
        return;
    }
    // Invoices made from notes stay editable; nothing in the system writes "3".
    if (sklad::textPole(table(), QStringLiteral("STAV")) == QLatin1String("3")) {
        Platform::current().warning(QStringLiteral("Nelze editovat uzavřený účet"), kUpozorneni);
        return;
    }
    // The number stays locked in the form; changing it is the job of MenuPrecislovaniClick.
    rizeni().setCisloEditovatelne(false);
    table().edit();
    otevriVstup(TFormulSkladVstup::Stranka::Hlavicka);
}

void TFormulFaVGrid::MenuClickPolozky() {
    if (!table().active() || !table().hasRecord()) return;
    rizeni().setCisloEditovatelne(false);
    // A closed invoice still opens on its items, but without edit, so the form gets the record in
    // browse state.
    if (sklad::textPole(table(), QStringLiteral("STAV")) != QLatin1String("3")) table().edit();
    otevriVstup(TFormulSkladVstup::Stranka::Polozky);
}

// ---- ranges ------------------------------------------------------------------------------------

void TFormulFaVGrid::MenuRozsahNazevClick() {
    rozsahZacatek(QStringLiteral("NAZEV"), QStringLiteral("Zadej jméno"));
}
void TFormulFaVGrid::MenuRozsahSplatnostClick() {
    rozsahObdobi(QStringLiteral("DAT_SPLATN"));
}
void TFormulFaVGrid::MenuRozsahCenaClick() {
    rozsahCastky(QStringLiteral("CENA_CELK"));
}
void TFormulFaVGrid::MenuRozsahStavClick() {
    rozsahZacatek(QStringLiteral("STAV"), QStringLiteral("Zadej stav"));
}
void TFormulFaVGrid::MenuRozsahIcoClick() {
    rozsahZacatek(QStringLiteral("ICO"), QStringLiteral("Zadej IČO"));
}

void TFormulFaVGrid::MenuNezaplaceneClick() {
    // A filter that is set but not switched on counts as none. With "STAV = '2'" active the result
    // is "(STAV = '2') and " followed by kNezaplacene; with none it is kNezaplacene alone.
    // Clicking twice adds the condition twice, which selects the same rows.
    const QString dosud = table().filtered() ? table().filter().trimmed() : QString();
    applyFilter(dosud.isEmpty() ? faktura::kNezaplacene
                                : QStringLiteral("(") + dosud + QStringLiteral(") and ") +
                                      faktura::kNezaplacene);
}

// ---- prints ------------------------------------------------------------------------------------

void TFormulFaVGrid::Dodaclist1Click() {
    if (!table().active() || !table().hasRecord()) return;
    tiskniDoklad(rodina(), cisloFaktury(table()), QString(), std::nullopt,
                 nastaveniProgramu().FAV_POCET_TISKU, true);
}

// Needs a current record, like the other document prints.
void TFormulFaVGrid::MenuTiskZalohoveClick() {
    if (!table().active() || !table().hasRecord()) return;
    // The advance invoice's template has no variant.
    tiskniDoklad(rodina(), cisloFaktury(table()), kSablonaZalohove, QString(), 1, true);
}

void TFormulFaVGrid::MenuZaplaceneDealeruClick() {
    QString od, do_;
    if (!zadejObdobi(this, &od, &do_)) return;
    // The period comes as text in the d.M.yyyy form. A text that does not parse gives an invalid
    // QDate, which is passed on as it is.
    const QDate dOd = QDate::fromString(od.trimmed(), QStringLiteral("d.M.yyyy"));
    const QDate dDo = QDate::fromString(do_.trimmed(), QStringLiteral("d.M.yyyy"));
    std::vector<faktura::RadekDealera> radky;
    try {
        radky = faktura::ZaplaceneDleDealeru(dm().database(), dOd, dDo);
    } catch (const StorageError& e) {
        reportStorageError(e);
        return;
    }
    report::ListBridge data;
    for (const char* pole :
         {"Cis_Uctu", "Nazev", "Dat_Vystav", "Datum_Zaplac", "Cena_Celk", "Zaklad", "Dealer"})
        data.columns.push_back({QString::fromLatin1(pole), report::ftString, {}});
    // The indices follow the column order of the loop above and of each row below: 0 an integer, 2
    // and 3 dates, 4 and 5 amounts, the rest text.
    data.columns[0].type = report::ftInteger;
    data.columns[2].type = data.columns[3].type = report::ftDate;
    data.columns[4].type = data.columns[5].type = report::ftFloat;
    // Dates go to the report as day numbers counted from 30.12.1899, so 1.1.1900 is 2. An invalid
    // date becomes 0 and is flagged by its third argument.
    auto datum = [](const QDate& d) {
        return report::TCalcType::ofNumber(d.isValid() ? double(QDate(1899, 12, 30).daysTo(d)) : 0,
                                           d.toString(QStringLiteral("d.M.yyyy")), !d.isValid());
    };
    for (const faktura::RadekDealera& r : radky)
        data.rows.push_back(
            {report::TCalcType::ofNumber(double(r.cisUctu), QString::number(r.cisUctu)),
             report::TCalcType::ofText(r.nazev, 0), datum(r.vystaveni), datum(r.zaplaceni),
             report::TCalcType::ofNumber(r.cenaCelk.toDouble(), r.cenaCelk.toString(2)),
             report::TCalcType::ofNumber(r.zaklad.toDouble(), r.zaklad.toString(2)),
             report::TCalcType::ofText(r.dealer, 0)});
    report::TSestava s;
    NastavSestavuRegistru(s, table(), &data);
    s.setReportName(CestaSablony(dm().database().root(), kSablonaDealeru));
    // The template receives the period as typed, trimmed, not as the parsed dates.
    s.Parametry << od.trimmed() << do_.trimmed();
    s.OnError = [](report::TSestava& s, int kod) {
        OhlasChybuSestavy(kod, s.ReportName());
        return true;
    };
    s.PrintPreview();
}

void TFormulFaVGrid::tiskniPodleOdberatele(const QString& sablona, bool nezaplacene) {
    if (!table().active()) return;
    // The filter is saved before MenuNezaplaceneClick appends to it, so restoring this text
    // removes the unpaid condition again.
    const QString filtr = table().filter();
    const bool filtrovano = table().filtered();
    try {
        // The NazFirma index orders the print by customer for the per-customer templates.
        table().setIndexName(QStringLiteral("NazFirma"));
        if (nezaplacene) MenuNezaplaceneClick();
        TiskniSeznam(table(), sablona);
    } catch (const StorageError& e) {
        reportStorageError(e);
    }
    // The filter as it was and the order by number.
    try {
        // The second try runs even after the print failed, so the filter and the order come back
        // in either case.
        if (nezaplacene) {
            table().setFilter(filtr);
            table().setFiltered(filtrovano);
            showFilterState();
        }
        // The order is always reset to Cis_Uctu, whatever it was before the print.
        table().setIndexFieldNames(QStringLiteral("Cis_Uctu"));
    } catch (const StorageError& e) {
        reportStorageError(e);
    }
    obnov();
}

void TFormulFaVGrid::MenuNezaplaceneOdberatelClick(bool soucet) {
    tiskniPodleOdberatele(soucet ? kSablonaNezaplacenychSoucet : kSablonaNezaplacenych, true);
}

void TFormulFaVGrid::MenuSoucetOdberateluClick() {
    tiskniPodleOdberatele(kSablonaSouctu, false);
}

// ---- functions ---------------------------------------------------------------------------------

void TFormulFaVGrid::MenuPrecislovaniClick() {
    if (!table().active() || !table().hasRecord()) return;
    Platform& ui = Platform::current();
    if (!ui.askYesNo(QStringLiteral("Potřebuješ opravdu přečíslovat fakturu na jiné číslo ?")))
        return;
    const int stare = cisloFaktury(table());
    int nove = 0;
    // Asks again until the text is a positive whole number. "12a" or "0" shows the message and
    // asks again, while cancelling or an empty text ends the command without any change.
    for (;;) {
        QString text;
        if (!askValue(QStringLiteral("Nové číslo fa"), QStringLiteral("Zadej nové číslo"), text))
            return;
        if (text.trimmed().isEmpty()) return;
        bool ok = false;
        nove = text.trimmed().toInt(&ok);
        if (ok && nove > 0) break;
        ui.information(
            QStringLiteral("Neplatný formát, napiš správné číslo, bez vyplnění=ukonči funkci"),
            kInformace);
    }
    faktura::VysledekPrecislovani v;
    try {
        v = faktura::PrecislujFakturu(dm().database(), stare, nove);
    } catch (const StorageError& e) {
        reportStorageError(e);
        // Refreshed even after a failure, so the grid shows what the database now holds.
        obnov();
        return;
    }
    // The number is already taken: the command ends without refreshing the grid.
    if (v.druh == faktura::VysledekPrecislovani::Druh::CisloExistuje) {
        ui.information(
            QStringLiteral("Toto číslo dokladu již existuje, opakujte funkci s platným číslem"),
            kInformace);
        return;
    }
    // The invoice was renumbered, but the delivery note it refers to was not found, so the note
    // keeps the old number.
    if (v.bezDodacihoListu)
        ui.information(QStringLiteral("Nenalezen dodací list, v dodacím listu nebude zobrazeno "
                                      "správně číslo dokladu"),
                       kInformace);
    obnov();
    // After the refresh the cursor moves to the new number. The grid follows only when that number
    // is found.
    if (table().findKey({nove})) DbGrid1->syncToTable();
}

void TFormulFaVGrid::MenuPrepocetCenClick() {
    if (!table().active() || !table().hasRecord()) return;
    if (!Platform::current().askYesNo(QStringLiteral("Chcete opravdu přepočít ceny ?"))) return;
    try {
        // The record is put into edit before PrepocetCenFaktury works on it through the control.
        // Any storage error is reported, and the grid is refreshed either way.
        table().edit();
        faktura::PrepocetCenFaktury(rizeni());
    } catch (const StorageError& e) {
        reportStorageError(e);
    }
    obnov();
}

void TFormulFaVGrid::MenuExportIsdocClick() {
    if (!table().active() || !table().hasRecord()) return;
    std::vector<qint64> cisla;
    const QList<qint64> oznacene = DbGrid1->markedBookmarks();
    const Table::Bookmark zpet = table().bookmark();
    // Each marked row is visited through its bookmark to read its number, and the cursor then goes
    // back to the record it was on. A bookmark that can no longer be reached is skipped.
    for (qint64 b : oznacene)
        if (table().gotoBookmark(b)) cisla.push_back(cisloFaktury(table()));
    table().gotoBookmark(zpet);
    // With no marked row, only the current invoice is exported.
    if (cisla.empty()) cisla.push_back(cisloFaktury(table()));
    // Sorted, so the invoices are exported in ascending number order whatever order they were
    // marked in.
    std::sort(cisla.begin(), cisla.end());
    const QString adresar =
        Platform::current().directoryName(QStringLiteral("Export ISDOC"), dm().database().root());
    // An empty name means the directory dialog was cancelled, and nothing is exported.
    if (adresar.isEmpty()) return;
    const faktura::VysledekExportuIsdoc v =
        faktura::ExportIsdoc(dm().database(), udajeFirmy(), cisla, adresar);
    // Any error text ends the command with the error shown; otherwise the count of files written
    // and the directory are reported.
    if (!v.chyba.isEmpty()) {
        Platform::current().error(v.chyba);
        return;
    }
    Platform::current().information(
        QStringLiteral("Zapsáno souborů ISDOC: %1 do %2").arg(v.soubory.size()).arg(adresar));
}

} // namespace brix
