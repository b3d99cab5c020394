/*
 * Builds the delivery-note register on top of the stock-document grid. An anonymous helper fills
 * its register descriptor: columns, search and sort items, print names and a fallback entry
 * opener. The constructor adds the note's range, print and reversal menu items, plus an import
 * page stacked beside the browse page. Each menu command first checks that the table is active
 * and, for per-note actions, that it has a record; it then reads the note's CIS_UCTU and passes it
 * to the print, summary, closing or import routines. The import page is shown and left through
 * ukazImport, which loads or saves the two file paths and opens the error table once, sharing it
 * with the page's grid.
 */
#include "formul_dl_grid.h"

#include "datacis.h"
#include "datagrid.h"
#include "platform.h"
#include "pravidla_dokladu.h"
#include "registr_dl.h"
#include "report_source.h"
#include "rodina.h"
#include "statusbar.h"
#include "table.h"
#include "tisk_dokladu.h"
#include "util/nastaveni.h"
#include "uzavreni.h"
#include "vstup/tisk_seznamu.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace brix {

namespace {

// Caption shared by this register's warnings and by the dialog that refuses to edit a closed note.
const QString kUpozorneni = QStringLiteral("Upozornění");

// Starts from the stock-register descriptor for this class name and caption, then overrides the
// columns, menus, print names and data-source names; an empty otevri is replaced by the fallback
// below, so otevriVstup is never left empty.
PopisRegistru popisRegistru(TFormulDLGrid::OtevreniVstupu otevri) {
    PopisRegistru p =
        PopisSkladovehoRegistru(QStringLiteral("TFormulDLGrid"), QStringLiteral("Dodací list"));
    RegisterConfig& c = p.registr;
    // Maps the stored STAV codes to the text shown in the Stav column, e.g. a stored "S" is shown
    // as "stornovaný".
    const QHash<QString, QString> stavy = {{QStringLiteral("0"), QStringLiteral("otevřený")},
                                           {QStringLiteral("2"), QStringLiteral("uzavřený")},
                                           {QStringLiteral("S"), QStringLiteral("stornovaný")}};
    c.columns = {{QStringLiteral("CIS_UCTU"), QStringLiteral("Číslo"), 0},
                 {QStringLiteral("Zkr_Nazev"), QStringLiteral("Firma"), 0},
                 {QStringLiteral("STAV"), QStringLiteral("Stav"), 0, stavy},
                 {QStringLiteral("DRUH"), QStringLiteral("Druh"), 0},
                 {QStringLiteral("Nazev"), QStringLiteral("Název"), 0},
                 {QStringLiteral("ICO"), QStringLiteral("IČO"), 0},
                 {QStringLiteral("Mesto"), QStringLiteral("Město"), 0},
                 {QStringLiteral("Cena_Celk"), QStringLiteral("Cena celkem"), 0},
                 {QStringLiteral("Zaklad"), QStringLiteral("Základ"), 0},
                 {QStringLiteral("DPH"), QStringLiteral("DPH"), 0},
                 {QStringLiteral("Kod_Meny"), QStringLiteral("Měna"), 0},
                 {QStringLiteral("Dat_Vystav"), QStringLiteral("Vystavení"), 0},
                 {QStringLiteral("Dat_Pln"), QStringLiteral("Plnění"), 0},
                 {QStringLiteral("Dat_Splatn"), QStringLiteral("Splatnost"), 0},
                 {QStringLiteral("Cis_Doklad"), QStringLiteral("Faktura"), 0},
                 {QStringLiteral("Vystavil"), QStringLiteral("Vystavil"), 0},
                 {QStringLiteral("Dealer"), QStringLiteral("Dealer"), 0},
                 {QStringLiteral("Ozn_Obj"), QStringLiteral("Ozn.objednávky"), 0},
                 {QStringLiteral("Zakazka"), QStringLiteral("Zakázka"), 0}};
    // The first two columns, CIS_UCTU and Zkr_Nazev, are the locked ones; reordering c.columns
    // changes which two they are.
    c.lockedColumns = 2;
    // Each pair is a menu label, with & marking its accelerator, and the field it searches.
    c.searchItems = {{QStringLiteral("&Císlo účtu"), QStringLiteral("CIS_UCTU")},
                     {QStringLiteral("&Firma"), QStringLiteral("Zkr_Nazev")},
                     {QStringLiteral("C&elková cena"), QStringLiteral("Cena_Celk")},
                     {QStringLiteral("&Datum vystavení"), QStringLiteral("Dat_Vystav")}};
    c.sortItems = {{QStringLiteral("Čí&slo účtu"), QStringLiteral("Cis_Uctu")},
                   {QStringLiteral("&Cena"), QStringLiteral("Cena_Celk")},
                   {QStringLiteral("&Datum vystavení"), QStringLiteral("Dat_Vystav")},
                   {QStringLiteral("&Název firmy"), QStringLiteral("Nazev")}};
    c.printManagerDirectory = QStringLiteral("Ext_Ucty\\DodListy\\");
    c.printManagerPrefix = QStringLiteral("PrHlDL_");
    // The family's entry form comes from the program; until it is handed over, the register
    // says so and leaves the record as stored (the stock documents' form cannot show it).
    if (!otevri)
        otevri = [](TFormulSkladGrid& g, TFormulSkladVstup::Stranka) {
            // Any insert or edit left open when the opener ran is cancelled, so the table is back
            // in Browse and the record keeps its stored values; only then is the error shown.
            if (g.table().state() != TableState::Browse) g.table().cancel();
            Platform::current().error(
                QStringLiteral("Vstupní formulář dodacího listu není k dispozici."));
        };
    p.otevriVstup = std::move(otevri);
    p.menuRozsahDatum = QStringLiteral("&Datum vystavení");
    p.menuRozsahVystavil.clear();
    p.menuFunkce = QStringLiteral("&Funkce");
    p.textOpravyUzavreneho =
        QStringLiteral("Uzavřený účet nelze editovat, použijte funkci \"Storno pohybů\"");
    p.titulekUzavreneho = kUpozorneni;
    p.menuTiskDokladu = QStringLiteral("&Dodací list");
    p.menuTiskSeznamu = QStringLiteral("&Seznam DL");
    p.menuTiskPolozek = QStringLiteral("&Položek v účtech");
    p.menuKontrola = QStringLiteral("&Kontrola DL");
    p.kontrolaPredPolozkami = true;
    // The list and item templates are the class's own constants, so the register and the menu
    // handlers use the same paths.
    p.sablonaSeznamu = TFormulDLGrid::kSablonaSeznamu;
    p.sablonaPolozek = TFormulDLGrid::kSablonaPolozek;
    p.zdrojHlavicky = QStringLiteral("DS_HlaDL");
    p.zdrojPolozek = QStringLiteral("DS_PolDL");
    return p;
}

// Reads the current record's CIS_UCTU and narrows it to int; every per-note print and the reversal
// take the note's number from here, so callers check for a record first.
int cisloDokladu(Table& t) {
    return int(sklad::cisloPole(t, QStringLiteral("CIS_UCTU")));
}

} // namespace

const QString TFormulDLGrid::kSablonaDL = QStringLiteral("ext_ucty\\dodlisty\\tisk_dl");
const QString TFormulDLGrid::kSablonaSeznamu = QStringLiteral("ext_ucty\\dodlisty\\Sezn_dl");
const QString TFormulDLGrid::kSablonaZalohove = QStringLiteral("ext_ucty\\dodlisty\\tisk_zalfa");
const QString TFormulDLGrid::kSablonaPotvrzeni =
    QStringLiteral("ext_ucty\\dodlisty\\tisk_PotvrzObj");
const QString TFormulDLGrid::kSablonaJCD = QStringLiteral("ext_ucty\\prijzb\\tisk_jcd");
const QString TFormulDLGrid::kSablonaZakazniku = QStringLiteral("ext_ucty\\DodListy\\tisk_Zak");
const QString TFormulDLGrid::kSablonaPolozek = QStringLiteral("ext_ucty\\dodlisty\\tisk_poldl2");
const QString TFormulDLGrid::kSablonaChybImportu = QStringLiteral("ciselnik\\vyr_kontr_Imp");

// The base gets the delivery-note family, the descriptor (with the given opener or the fallback)
// and a closing holder it owns, created over the same data module and family with the run-time
// movement settings.
TFormulDLGrid::TFormulDLGrid(TDataCis& dm, VyberVyrobku& vyber, std::function<QString()> uzivatel,
                             OtevreniVstupu otevriVstup, QWidget* parent)
    : TFormulSkladGrid(dm, doklad::dodaciList(), popisRegistru(std::move(otevriVstup)),
                       std::make_unique<sklad::UzavreniDokladu>(dm, doklad::dodaciList(),
                                                                sklad::NastaveniPohybuBehu()),
                       vyber, std::move(uzivatel), parent) {
    // "&Rozsah": the number, the name, the two dates, the total, the state, the company number,
    // then the filter database.
    auto rozsah = [this](const QString& text, void (TFormulDLGrid::*akce)()) {
        // Each new range item goes just before MenuFiltr, so the filter item stays last; the slot
        // calls the handler through the pointer-to-member akce.
        QAction* a = new QAction(text, this);
        MenuRozsah->insertAction(MenuFiltr, a);
        connect(a, &QAction::triggered, this, [this, akce] { (this->*akce)(); });
        return a;
    };
    MenuRozsahNazev = rozsah(QStringLiteral("&Název"), &TFormulDLGrid::MenuRozsahNazevClick);
    // Removing and reinserting the inherited date item puts it after Název: with Název already
    // before MenuFiltr, the order becomes Název, Datum vystavení, then Splatnost, Cena, Stav, IČO
    // as each is added before MenuFiltr.
    MenuRozsah->removeAction(MenuRozsahDatum);
    MenuRozsah->insertAction(MenuFiltr, MenuRozsahDatum);
    MenuRozsahSplatnost =
        rozsah(QStringLiteral("Datum &Splatnosti"), &TFormulDLGrid::MenuRozsahSplatnostClick);
    MenuRozsahCena = rozsah(QStringLiteral("C&elková cena"), &TFormulDLGrid::MenuRozsahCenaClick);
    MenuRozsahStav = rozsah(QStringLiteral("S&tav"), &TFormulDLGrid::MenuRozsahStavClick);
    MenuRozsahIco = rozsah(QStringLiteral("&ICO"), &TFormulDLGrid::MenuRozsahIcoClick);

    // "&Tisk": the note, the list, the check, the customs summary, the totals per customer, the
    // items, the invoice, the advance invoice, the order confirmation, the print manager.
    auto tisk = [this](QAction* pred, const QString& text, void (TFormulDLGrid::*akce)()) {
        QAction* a = new QAction(text, this);
        MenuTisk->insertAction(pred, a);
        connect(a, &QAction::triggered, this, [this, akce] { (this->*akce)(); });
        return a;
    };
    // JCD and the per-customer totals go before the items print; the three invoice-like prints go
    // before the print manager, in the order they are added.
    MenuJCD = tisk(MenuTiskPolozky, QStringLiteral("&JCD"), &TFormulDLGrid::MenuJCDClick);
    MenuSoucetZak = tisk(MenuTiskPolozky, QStringLiteral("S&oučet po zákaznících"),
                         &TFormulDLGrid::MenuSoucetZakClick);
    MenuFaktura = tisk(MenuTiskovySpravce, QStringLiteral("&Faktura vydaná"),
                       &TFormulDLGrid::MenuFakturaClick);
    MenuZalohova = tisk(MenuTiskovySpravce, QStringLiteral("Zálohová faktura"),
                        &TFormulDLGrid::MenuZalohovaClick);
    MenuPotvrzeni = tisk(MenuTiskovySpravce, QStringLiteral("Potvrzení objednávky"),
                         &TFormulDLGrid::MenuPotvrzeniClick);

    // Appended at the end of the Funkce menu, after the inherited items.
    MenuStorno = MenuFunkce->addAction(QStringLiteral("&Storno pohybu"));
    connect(MenuStorno, &QAction::triggered, this, [this] { StornoPohybu(); });

    // The import page: the two tables, the error list and its commands.
    TabSheetImport = new QWidget(this);
    auto* svisle = new QVBoxLayout(TabSheetImport);
    // Builds one row (label, line edit, "..." button) and stores the new edit through the
    // reference into the member; the button's lambda captures that edit by value, and the label
    // also titles the file dialog.
    auto radek = [&](const QString& popisek, QLineEdit*& edit) {
        auto* h = new QHBoxLayout;
        h->addWidget(new QLabel(popisek, TabSheetImport));
        edit = new QLineEdit(TabSheetImport);
        h->addWidget(edit, 1);
        auto* vyber = new QPushButton(QStringLiteral("..."), TabSheetImport);
        h->addWidget(vyber);
        connect(vyber, &QPushButton::clicked, this, [this, e = edit, popisek] {
            const QString f = Platform::current().openFileName(
                popisek, e->text(), QStringLiteral("Paradox (*.db);;DBase (*.dbf)"));
            // A cancelled dialog returns an empty name, which leaves the typed path unchanged.
            if (!f.isEmpty()) e->setText(f);
        });
        svisle->addLayout(h);
    };
    radek(QStringLiteral("Hlavičky"), EditCestaHla);
    radek(QStringLiteral("Položky"), EditCestaPol);
    svisle->addWidget(new QLabel(QStringLiteral("Chyby importu"), TabSheetImport));
    GridChyby = new DataGrid(TabSheetImport);
    svisle->addWidget(GridChyby, 1);
    auto* tlacitka = new QHBoxLayout;
    ButtonImportOk = new QPushButton(QStringLiteral("&OK"), TabSheetImport);
    ButtonImportTisk = new QPushButton(QStringLiteral("&Tisk"), TabSheetImport);
    ButtonImportZrus = new QPushButton(QStringLiteral("&Zruš"), TabSheetImport);
    tlacitka->addStretch(1);
    for (QPushButton* b : {ButtonImportOk, ButtonImportTisk, ButtonImportZrus})
        tlacitka->addWidget(b);
    svisle->addLayout(tlacitka);
    connect(ButtonImportOk, &QPushButton::clicked, this, [this] { ImportOkClick(); });
    connect(ButtonImportTisk, &QPushButton::clicked, this, [this] { ImportTiskClick(); });
    connect(ButtonImportZrus, &QPushButton::clicked, this, [this] { ImportZrusClick(); });
    // The page joins the stacked pages but is not shown until ukazImport(true) makes it current.
    PageControl1->addWidget(TabSheetImport);
}

TFormulDLGrid::~TFormulDLGrid() {
    // Detaches the grid before chyby_ is destroyed: members are destroyed before the QWidget base
    // deletes GridChyby, so the grid would otherwise outlive the table it points at.
    GridChyby->setTable(nullptr);
}

void TFormulDLGrid::openRegister() {
    TFormulSkladGrid::openRegister();
}

bool TFormulDLGrid::importShown() const {
    // True only while the import page is the current page of PageControl1.
    return PageControl1->currentWidget() == TabSheetImport;
}

// ---- ranges ------------------------------------------------------------------------------------

void TFormulDLGrid::MenuRozsahNazevClick() {
    // The range handlers only name the field, and for text ranges the prompt, and pass them to the
    // inherited range helpers.
    rozsahZacatek(QStringLiteral("Nazev"), QStringLiteral("Zadej jméno"));
}

void TFormulDLGrid::MenuRozsahSplatnostClick() {
    rozsahObdobi(QStringLiteral("Dat_Splatn"));
}

void TFormulDLGrid::MenuRozsahCenaClick() {
    rozsahCastky(QStringLiteral("Cena_Celk"));
}

void TFormulDLGrid::MenuRozsahStavClick() {
    rozsahZacatek(QStringLiteral("Stav"), QStringLiteral("Zadej stav"));
}

void TFormulDLGrid::MenuRozsahIcoClick() {
    rozsahZacatek(QStringLiteral("ICO"), QStringLiteral("Zadej IČO"));
}

// ---- prints ------------------------------------------------------------------------------------

void TFormulDLGrid::Dodaclist1Click() {
    // With no active table or an empty register nothing is printed and no message is shown.
    if (!table().active() || !table().hasRecord()) return;
    // Passes an empty template and nullopt; copies come from DL_POCET_TISKU and the last argument
    // from UzFaTiskObr, the same as the advance invoice, which only swaps in kSablonaZalohove.
    tiskniDoklad(rodina(), cisloDokladu(table()), QString(), std::nullopt,
                 nastaveniProgramu().DL_POCET_TISKU, nastaveniProgramu().UzFaTiskObr);
}

void TFormulDLGrid::MenuZalohovaClick() {
    if (!table().active() || !table().hasRecord()) return;
    tiskniDoklad(rodina(), cisloDokladu(table()), kSablonaZalohove, std::nullopt,
                 nastaveniProgramu().DL_POCET_TISKU, nastaveniProgramu().UzFaTiskObr);
}

void TFormulDLGrid::MenuPotvrzeniClick() {
    if (!table().active() || !table().hasRecord()) return;
    // The order confirmation always passes one copy and true, whatever DL_POCET_TISKU and
    // UzFaTiskObr hold.
    tiskniDoklad(rodina(), cisloDokladu(table()), kSablonaPotvrzeni, QString(), 1, true);
}

void TFormulDLGrid::MenuFakturaClick() {
    if (!table().active() || !table().hasRecord()) return;
    // An open note has no invoice yet, so the user is warned instead of getting a print.
    if (!rizeni().uzavren()) {
        Platform::current().warning(
            QStringLiteral("Tento účet není uzavřen, faktura k němu není vystavena"), kUpozorneni);
        return;
    }
    // The note's Cis_Doklad holds the number of the invoice its closing made.
    const int faktura = int(sklad::cisloPole(table(), QStringLiteral("Cis_Doklad")));
    Table f(dm().database(), doklad::faktura().hlavicka);
    f.setIndexName(QString());
    f.open();
    // A number of zero or less skips the lookup, so a closed note without an invoice warns
    // "Nenalezena faktura 0"; a positive number missing from the invoice headers warns with that
    // number.
    if (faktura <= 0 || !f.findKey({faktura})) {
        Platform::current().warning(QStringLiteral("Nenalezena faktura %1").arg(faktura),
                                    kUpozorneni);
        return;
    }
    // Prints through the invoice family with FAV_POCET_TISKU copies and true as the last argument,
    // where the note prints pass UzFaTiskObr.
    tiskniDoklad(doklad::faktura(), faktura, QString(), std::nullopt,
                 nastaveniProgramu().FAV_POCET_TISKU, true);
}

void TFormulDLGrid::MenuJCDClick() {
    if (!table().active() || !table().hasRecord()) return;
    sklad::VysledekJCD v;
    try {
        // Fills the JCD work table for this note; a storage error is reported and nothing is
        // printed.
        v = sklad::NaplnJCD(dm().database(), dodaci_listy::PopisJCDDL(), cisloDokladu(table()),
                            nastaveniProgramu().HlKlicVyr);
    } catch (const StorageError& e) {
        reportStorageError(e);
        return;
    }
    // Each message is shown as its own warning, and the print still follows.
    for (const sklad::Zprava& z : v.zpravy)
        Platform::current().warning(z.text, z.caption);
    Table jcd(dm().database(), sklad::kTabulkaJCD);
    jcd.open();
    TiskniSeznam(jcd, kSablonaJCD + ZnTiskPripona() + QStringLiteral(".pts"));
}

void TFormulDLGrid::MenuSoucetZakClick() {
    // Needs only an active table, not a current record, because the totals are built from table()
    // rather than from one note.
    if (!table().active()) return;
    // Yes groups the totals by company name, No by company number (IČO).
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
    {
        // The block closes this print table before the grid is re-synced and before prac, declared
        // earlier, is destroyed at the end of the method.
        Table data(dm().database(), prac->adresa());
        // Totals by IČO are read in the IdCis index order; totals by name use the table's default
        // order.
        if (klic == sklad::KlicSouhrnu::Ico) data.setIndexName(QStringLiteral("IdCis"));
        data.open();
        TiskniSeznam(data, kSablonaZakazniku + ZnTiskPripona() + QStringLiteral(".pts"));
    }
    DbGrid1->syncToTable();
}

// ---- reversal ----------------------------------------------------------------------------------

void TFormulDLGrid::StornoPohybu() {
    // The reversal needs a current note.
    if (!table().active() || !table().hasRecord()) return;
    // No question: the posting engine refuses a note that is not closed and says so.
    uzavreniDokladu().stornuj(cisloDokladu(table()));
    // Reloads the register so the note's new state shows.
    obnov();
}

// ---- import ------------------------------------------------------------------------------------

void TFormulDLGrid::ukazImport(bool ano) {
    if (ano) {
        const dodaci_listy::CestyImportu c =
            dodaci_listy::NactiCestyImportu(dm().database().root());
        EditCestaHla->setText(c.hlavicky);
        EditCestaPol->setText(c.polozky);
        // The error table is opened and attached to GridChyby only on the first showing; later
        // showings reuse it.
        if (!chyby_) {
            chyby_ = std::make_unique<Table>(dm().database(), QStringLiteral("Ciselnik\\Kontrola"));
            chyby_->open();
            GridChyby->setTable(chyby_.get());
        }
        PageControl1->setCurrentWidget(TabSheetImport);
        // The browse menus stay disabled until the page is left through ukazImport(false).
        setBrowseMenusEnabled(false);
        EditCestaHla->setFocus();
    } else {
        // Leaving saves the trimmed paths, so even Zruš keeps what was typed; the register is then
        // reloaded because an import may have added notes.
        dodaci_listy::UlozCestyImportu(dm().database().root(), {EditCestaHla->text().trimmed(),
                                                                EditCestaPol->text().trimmed()});
        setBrowseMenusEnabled(true);
        showBrowsePage();
        obnov();
    }
}

void TFormulDLGrid::Import1Click() {
    ukazImport(true);
}

void TFormulDLGrid::ImportOkClick() {
    const dodaci_listy::CestyImportu c{EditCestaHla->text().trimmed(),
                                       EditCestaPol->text().trimmed()};
    // The paths are saved before the import, so they are kept even when it fails with a storage
    // error.
    dodaci_listy::UlozCestyImportu(dm().database().root(), c);
    sklad::VysledekImportu v;
    try {
        // Imported notes get the register's default kind, rizeni().vychoziDruh().
        v = dodaci_listy::ImportDodacichListu(dm(), c, rizeni().vychoziDruh());
    } catch (const StorageError& e) {
        reportStorageError(e);
        return;
    }
    // The error table is refreshed and the grid's model reloaded so the errors this run wrote are
    // shown.
    if (chyby_) chyby_->refresh();
    GridChyby->gridModel()->reload();
    // A non-empty chyba is shown as an error; otherwise the import's summary is shown.
    if (!v.chyba.isEmpty())
        Platform::current().error(v.chyba);
    else
        Platform::current().information(sklad::ZpravaImportu(v));
}

void TFormulDLGrid::ImportTiskClick() {
    // Without the error table, opened on the first showing of the page, there is nothing to print.
    if (!chyby_) return;
    TiskniSeznam(*chyby_, kSablonaChybImportu + ZnTiskPripona() + QStringLiteral(".pts"));
}

void TFormulDLGrid::ImportZrusClick() {
    ukazImport(false);
}

} // namespace brix
