/*
 * The register form of a stock-style document family: a grid of the family's header records with
 * commands for a new document, editing, items, deleting, closing, cancelling, ranges, search,
 * printing, the document check, export and import. The constructor builds a RizeniDokladu over the
 * data module and the family, and it adds the family's menu items around the ones RegisterForm
 * already has. Commands that edit a document go through otevriVstup, which shows the form's own
 * TFormulSkladVstup or the description's otevriVstup hook. The closing and cancelling commands
 * call the owned closing holder. Most commands end with obnov(), which refreshes the tables and
 * reloads the grid.
 */
#include "formul_sklad_grid.h"

#include "ceny_datacis.h"
#include "datacis.h"
#include "datagrid.h"
#include "dialogs/criteria_dialogs.h"
#include "export/export_dialog.h"
#include "formul_dl_nastav_kontrolu.h"
#include "import_dokladu.h"
#include "platform.h"
#include "pravidla_dokladu.h"
#include "report_source.h"
#include "rodina.h"
#include "statusbar.h"
#include "table.h"
#include "tisk_dokladu.h"
#include "util/nastaveni.h"
#include "uzavreni.h"
#include "vstup/tisk_seznamu.h"
#include "vyber_vyrobku.h"

#include <QMenu>
#include <QMenuBar>
#include <QStyledItemDelegate>

namespace brix {

namespace {

const QString kVarovani = QStringLiteral("Varování");
const QString kUpozorneni = QStringLiteral("Upozornění");
// A prefix: vlastniDoklad appends the register's family description to it before showing it.
const QString kOpravovat = QStringLiteral("Opravovat lze pouze druh účtu -");
const QString kJenCenu = QStringLiteral("V položkách lze editovat pouze cenu a množství");

// Rows of open documents are drawn in dark red unless selected or focused.
class OtevreneCervene : public QStyledItemDelegate {
public:
    // The delegate is given the grid as its Qt parent, so it is deleted with the grid.
    OtevreneCervene(DataGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

protected:
    // The STAV column is looked up on every paint. A grid without that column draws every row
    // normally. Selected or focused rows keep the default colours so the selection stays readable.
    void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& i) const override {
        QStyledItemDelegate::initStyleOption(o, i);
        if (o->state & (QStyle::State_Selected | QStyle::State_HasFocus)) return;
        GridModel* m = grid_->gridModel();
        const int sloupec = m ? m->columnOfField(QStringLiteral("STAV")) : -1;
        if (sloupec < 0) return;
        if (m->index(i.row(), sloupec).data().toString().trimmed() == QLatin1String("0"))
            o->palette.setColor(QPalette::Text, QColor(0x80, 0, 0));
    }

private:
    DataGrid* grid_;
};

// Status-bar captions for the sort items, picked by the sort action's index at the end of the
// constructor. They must stay in the same order as sortItems in PopisSkladovehoRegistru.
const QStringList kPoradi = {QStringLiteral("Cis_Uctu"), QStringLiteral("Cena zobrazovaná"),
                             QStringLiteral("Datum vystavení")};

} // namespace

// The register layout the stock families share. The stavy map shows the stored STAV codes 0, 2 and
// S as words in the Stav column.
PopisRegistru PopisSkladovehoRegistru(const QString& jmeno, const QString& titulek) {
    PopisRegistru p;
    p.jmeno = jmeno;
    RegisterConfig& c = p.registr;
    c.caption = titulek;
    c.order = QStringLiteral("Cis_Uctu");
    const QHash<QString, QString> stavy = {{QStringLiteral("0"), QStringLiteral("otevřený")},
                                           {QStringLiteral("2"), QStringLiteral("uzavřený")},
                                           {QStringLiteral("S"), QStringLiteral("stornovaný")}};
    c.columns = {{QStringLiteral("Paticka"), QString(), -1},
                 {QStringLiteral("CIS_UCTU"), QStringLiteral("Číslo"), 0},
                 {QStringLiteral("DRUH"), QStringLiteral("Druh"), 0},
                 {QStringLiteral("STAV"), QStringLiteral("Stav"), 0, stavy},
                 {QStringLiteral("Vystavil"), QStringLiteral("Vystavil"), 0},
                 {QStringLiteral("Cena_ZobrCelk"), QStringLiteral("Cena celkem"), 0},
                 {QStringLiteral("Var_Symbol"), QStringLiteral("Var.symbol"), 0},
                 {QStringLiteral("Dat_Vystaveni"), QStringLiteral("Vystavení"), 0},
                 {QStringLiteral("Dat_Plneni"), QStringLiteral("Datum plnění"), 0},
                 {QStringLiteral("Dat_Uct"), QStringLiteral("Datum účtování"), 0},
                 {QStringLiteral("Prenos"), QStringLiteral("Přenos"), 0},
                 {QStringLiteral("Ozn_Obj"), QStringLiteral("Ozn..objednávky"), 0},
                 {QStringLiteral("Zakazka"), QStringLiteral("Zakázka"), 0},
                 {QStringLiteral("Cis_Doklad"), QStringLiteral("Číslo dokladu"), 0},
                 {QStringLiteral("Odkaz"), QStringLiteral("Odkaz"), 0},
                 {QStringLiteral("Hlavicka"), QStringLiteral("Hlavička"), 0},
                 {QStringLiteral("Cena_SklCelk"), QStringLiteral("Skl.cena celkem"), 0},
                 {QStringLiteral("Druh_Ceny"), QStringLiteral("Druh ceny"), 0}};
    c.lockedColumns = 2;
    c.searchItems = {{QStringLiteral("&Císlo účtu"), QStringLiteral("CIS_UCTU")},
                     {QStringLiteral("C&elková cena"), QStringLiteral("Cena_ZobrCelk")},
                     {QStringLiteral("&Datum vystavení"), QStringLiteral("Dat_Vystaveni")}};
    c.sortMenuCaption = QStringLiteral("Tří&dění");
    c.sortItems = {{QStringLiteral("&Číslo účtu"), QStringLiteral("Cis_Uctu")},
                   {QStringLiteral("&Cena zobrazovaná"), QStringLiteral("Cena_ZobrCelk")},
                   {QStringLiteral("&Datum vystavení"), QStringLiteral("Dat_Vystaveni")}};
    c.refuseUsedRecords = false;
    return p;
}

// The register reads the shared instance of the family's header table, the same instance polozky()
// uses for the items. ceny_ is built before rizeni_ because rizeni_ keeps a reference to *ceny_.
TFormulSkladGrid::TFormulSkladGrid(TDataCis& dm, const doklad::Rodina& rodina, PopisRegistru popis,
                                   std::unique_ptr<sklad::UzavreniDokladu> uzavreni,
                                   VyberVyrobku& vyber, std::function<QString()> uzivatel,
                                   QWidget* parent)
    : RegisterForm(TDataCis::sdilena(dm.tabulka(rodina.hlavicka), rodina.hlavicka), popis.registr,
                   parent),
      dm_(dm), popis_(std::move(popis)), uzivatel_(std::move(uzivatel)),
      ceny_(std::make_unique<CenyDataCis>(dm)), uzavreni_(std::move(uzavreni)) {
    setObjectName(popis_.jmeno);
    rizeni_ = std::make_unique<doklad::RizeniDokladu>(
        dm, rodina, *ceny_, vyber, nastaveniProgramu(), sklad::NastaveniPohybuBehu());
    // When the description supplies otevriVstup, no entry form is built and vstup_ stays null;
    // otevriVstup relies on this pairing.
    if (!popis_.otevriVstup)
        vstup_ = std::make_unique<TFormulSkladVstup>(
            *rizeni_, [this](int cislo) { return uzavri(cislo); }, popis_.vstup, this);
    DbGrid1->setItemDelegate(new OtevreneCervene(DbGrid1));

    // The items and the closing stand after "&Smazat".
    QAction* poSmazat = nullptr;
    // When MenuSmazat is last or missing, poSmazat stays null and insertAction appends the new
    // actions at the end of the menu.
    const QList<QAction*> menu = MainMenu->actions();
    for (int i = 0; i + 1 < menu.size(); ++i)
        if (menu[i] == MenuSmazat) poSmazat = menu[i + 1];
    MenuPolozky = new QAction(QStringLiteral("&Položky"), this);
    MenuUzavri = new QAction(popis_.menuUzavreni, this);
    MainMenu->insertAction(poSmazat, MenuPolozky);
    MainMenu->insertAction(poSmazat, MenuUzavri);
    // Moving Smazat in front of Položky gives the order Smazat, Položky, closing, and then
    // whatever followed Smazat before.
    MainMenu->removeAction(MenuSmazat);
    MainMenu->insertAction(MenuPolozky, MenuSmazat);
    connect(MenuPolozky, &QAction::triggered, this, [this] { MenuClickPolozky(); });
    connect(MenuUzavri, &QAction::triggered, this, [this] { MenuUzavreniClick(); });
    addBrowseAction(MenuPolozky);
    addBrowseAction(MenuUzavri);

    MenuRozsahCisUctu = MenuRozsah->addAction(QStringLiteral("&Císlo účtu"));
    connect(MenuRozsahCisUctu, &QAction::triggered, this, [this] { MenuClickRozsahCisUctu(); });
    if (!popis_.menuRozsahDatum.isEmpty()) {
        MenuRozsahDatum = MenuRozsah->addAction(popis_.menuRozsahDatum);
        connect(MenuRozsahDatum, &QAction::triggered, this, [this] { MenuRozsahDatVystClick(); });
    }
    if (!popis_.menuRozsahVystavil.isEmpty()) {
        MenuRozsahVystavil = MenuRozsah->addAction(popis_.menuRozsahVystavil);
        connect(MenuRozsahVystavil, &QAction::triggered, this,
                [this] { MenuRozsahVystavil1Click(); });
    }
    // "&Filtr" (the filter database) comes last.
    MenuRozsah->removeAction(MenuFiltr);
    MenuRozsah->addAction(MenuFiltr);

    MenuTiskDokladu = new QAction(popis_.menuTiskDokladu, this);
    MenuTiskSeznam = new QAction(popis_.menuTiskSeznamu, this);
    MenuTiskPolozky = new QAction(popis_.menuTiskPolozek, this);
    MenuKontrola = new QAction(popis_.menuKontrola, this);
    // kontrolaPredPolozkami decides whether the check command comes before or after the item
    // print. Both orders sit in front of the print manager.
    MenuTisk->insertActions(
        MenuTiskovySpravce,
        popis_.kontrolaPredPolozkami
            ? QList<QAction*>{MenuTiskDokladu, MenuTiskSeznam, MenuKontrola, MenuTiskPolozky}
            : QList<QAction*>{MenuTiskDokladu, MenuTiskSeznam, MenuTiskPolozky, MenuKontrola});
    connect(MenuTiskDokladu, &QAction::triggered, this, [this] { Dodaclist1Click(); });
    connect(MenuTiskSeznam, &QAction::triggered, this, [this] { SeznamDL1Click(); });
    connect(MenuTiskPolozky, &QAction::triggered, this, [this] { MenuTiskPolozekClick(); });
    connect(MenuKontrola, &QAction::triggered, this, [this] { MenuKontrolaClick(); });

    MenuFunkce->setTitle(popis_.menuFunkce);
    MenuImport = MenuFunkce->addAction(QStringLiteral("&Import"));
    connect(MenuImport, &QAction::triggered, this, [this] { Import1Click(); });
    // "Tří&dění" comes last.
    if (MenuTrideni) {
        MainMenu->removeAction(MenuTrideni->menuAction());
        MainMenu->addAction(MenuTrideni->menuAction());
        for (int i = 0; i < sortActions.size(); ++i)
            connect(sortActions[i], &QAction::triggered, this,
                    [this, i] { StatusBar1->setPanelText(1, kPoradi.value(i)); });
    }
    // Makes sure the bar has at least two panels, so that panel 1, which the sort captions use,
    // exists.
    StatusBar1->setPanelCount(std::max(2, StatusBar1->panelCount()));
    StatusBar1->setPanelText(1, kPoradi.first());
}

TFormulSkladGrid::~TFormulSkladGrid() = default;

// ---- opening and closing -----------------------------------------------------------------------

void TFormulSkladGrid::openRegister() {
    RegisterForm::openRegister();
    // In chooser mode only the header register is opened; the items and the lookup tables are left
    // as they are.
    if (chooserMode()) return;
    // A storage error is reported but does not stop the opening: the default kind, the caption and
    // the cursor are still set.
    try {
        for (Table* t : {&polozky(), dm_.TableFir, dm_.TableStred, dm_.TableVyr, dm_.TableSklady,
                         dm_.TableSklZas, dm_.TableCisUctu, dm_.TableDruhUctu, dm_.TableZamest,
                         dm_.TableRabSkup})
            if (t && !t->active()) t->open();
        for (const QString& podrizena : rizeni_->rodina().vstup.podrizene)
            if (Table* t = dm_.tabulka(podrizena); t && !t->active()) t->open();
    } catch (const StorageError& e) {
        reportStorageError(e);
    }
    // Every opening resets the kind for new documents to the family's first kind.
    rizeni_->setVychoziDruh(rizeni_->prvniDruh());
    StatusBar1->setPanelText(1, kPoradi.first());
    table().last();
    DbGrid1->syncToTable();
}

void TFormulSkladGrid::closeRegister() {
    RegisterForm::closeRegister();
}

// A storage error in the refresh is reported and the grid is still reloaded and synced to the
// table's current record.
void TFormulSkladGrid::obnov() {
    try {
        table().refresh();
        if (polozky().active()) polozky().refresh();
    } catch (const StorageError& e) {
        reportStorageError(e);
    }
    DbGrid1->gridModel()->reload();
    DbGrid1->syncToTable();
}

// Looked up on every call, so it follows whatever instance the data module shares under the
// family's item table name.
Table& TFormulSkladGrid::polozky() const {
    return TDataCis::sdilena(dm_.tabulka(rizeni_->rodina().polozky), rizeni_->rodina().polozky);
}

bool TFormulSkladGrid::vlastniDoklad(const QString& text) {
    const doklad::Rodina& r = rizeni_->rodina();
    // A family without patri accepts every header record. Otherwise a record that belongs to
    // another family of the same table shows the warning text followed by this family's
    // description, for example kOpravovat followed by "Příjemka".
    if (!r.patri || r.patri(table())) return true;
    Platform::current().warning(text + r.popis, kVarovani);
    return false;
}

bool TFormulSkladGrid::uzavri(int cisUctu) {
    return uzavreni_->uzavri(cisUctu);
}

// The grid is refreshed after either path, so it shows what the entry form saved.
void TFormulSkladGrid::otevriVstup(TFormulSkladVstup::Stranka stranka) {
    if (popis_.otevriVstup) {
        popis_.otevriVstup(*this, stranka);
    } else {
        vstup_->otevri(stranka);
        Platform::current().execModal(*vstup_);
    }
    obnov();
}

// ---- commands ----------------------------------------------------------------------------------

void TFormulSkladGrid::ClickNovyZaznam() {
    if (!table().active()) return;
    try {
        // Without a user provider the header gets an empty issuer name. If creating the header
        // fails, the entry form is not opened.
        rizeni_->ZalozHlavicku(uzivatel_ ? uzivatel_() : QString());
    } catch (const StorageError& e) {
        reportStorageError(e);
        return;
    }
    otevriVstup(TFormulSkladVstup::Stranka::Hlavicka);
}

void TFormulSkladGrid::Oprava1Click() {
    if (!table().active() || !table().hasRecord()) {
        Platform::current().beep();
        return;
    }
    // A document whose items allow only price changes shows a warning but still opens for editing.
    // A closed document shows a warning and stops here.
    if (rizeni_->jenCeny()) {
        Platform::current().warning(kJenCenu, kUpozorneni);
    } else if (rizeni_->uzavren()) {
        Platform::current().warning(popis_.textOpravyUzavreneho.isEmpty()
                                        ? doklad::texty::UzavrenyUcet
                                        : popis_.textOpravyUzavreneho,
                                    popis_.titulekUzavreneho);
        return;
    }
    if (!vlastniDoklad(kOpravovat)) return;
    // The document number can't be changed while an existing document is edited.
    rizeni_->setCisloEditovatelne(false);
    table().edit();
    otevriVstup(TFormulSkladVstup::Stranka::Hlavicka);
}

void TFormulSkladGrid::MenuClickPolozky() {
    if (!table().active() || !table().hasRecord()) return;
    if (!vlastniDoklad(kOpravovat)) return;
    rizeni_->setCisloEditovatelne(false);
    // Unlike Oprava1Click, a closed document still opens on the items page, but without edit(), so
    // the user only views it.
    if (rizeni_->jenCeny()) {
        Platform::current().warning(kJenCenu, kUpozorneni);
        table().edit();
    } else if (rizeni_->uzavren()) {
        Platform::current().warning(
            QStringLiteral("Uzavřený účet nelze editovat, budete pouze prohlížet"), kUpozorneni);
    } else {
        table().edit();
    }
    otevriVstup(TFormulSkladVstup::Stranka::Polozky);
}

void TFormulSkladGrid::Smazat1Click() {
    if (!table().active() || !table().hasRecord()) return;
    if (rizeni_->uzavren()) {
        Platform::current().warning(QStringLiteral("Nelze smazat uzavřený účet"),
                                    popis_.titulekUzavreneho);
        return;
    }
    // Deleting happens inside one transaction. A storage error cancels the table's pending state
    // and reports it, and an Abort is swallowed. The grid is refreshed in every case.
    if (!Platform::current().askYesNo(config().deleteQuestion)) return;
    // The header's rules delete its items first, each giving back its reservation.
    try {
        Database::Transaction tr(dm_.database());
        table().remove();
        tr.commit();
    } catch (const StorageError& e) {
        table().cancel();
        reportStorageError(e);
    } catch (const Abort&) {
        // settled by the table's handler
    }
    obnov();
}

void TFormulSkladGrid::MenuUzavreniClick() {
    if (!table().active() || !table().hasRecord()) return;
    // The closing holder refuses a document of the other mode itself.
    uzavri(int(sklad::cisloPole(table(), QStringLiteral("CIS_UCTU"))));
    obnov();
}

void TFormulSkladGrid::MenuStornoClick() {
    if (!table().active() || !table().hasRecord()) return;
    // Only a closed document can be cancelled; an open one gets a warning.
    if (!rizeni_->uzavren()) {
        Platform::current().warning(
            QStringLiteral("Tento účet není uzavřen, storno nebude provedeno"), kUpozorneni);
        return;
    }
    if (!Platform::current().askYesNo(
            QStringLiteral("Chceš opravdu stornovat pohyby a opravovat příjem zboží ?")))
        return;
    uzavreni_->stornuj(int(sklad::cisloPole(table(), QStringLiteral("CIS_UCTU"))));
    obnov();
}

void TFormulSkladGrid::MenuClickRozsahCisUctu() {
    // Every range removes the previous filter first.
    applyFilter(QString());
    QString cislo;
    if (!askValue(QStringLiteral("Rozsah"), QStringLiteral("Zadej číslo účtu"), cislo)) return;
    try {
        table().setIndexFieldNames(QStringLiteral("Cis_uctu"));
        table().cancelRange();
        // An empty answer leaves the whole table unranged. A non-number reports an error and
        // leaves the table unranged too. For "125" the range is 125 to 125, which shows only that
        // document.
        if (!cislo.trimmed().isEmpty()) {
            bool ok = false;
            const qlonglong n = cislo.trimmed().toLongLong(&ok);
            if (!ok) {
                Platform::current().error(
                    QStringLiteral("Hodnota \"%1\" není číslo").arg(cislo.trimmed()));
            } else {
                table().setRange({n}, {n});
            }
        }
    } catch (const StorageError& e) {
        reportStorageError(e);
    }
    obnov();
}

namespace {

// "pole >=od" and "pole <=do" of the bounds given; false when a bound is not a value.
bool podminkyMezi(const FieldDef& f, const QString& od, const QString& do_, QStringList* out) {
    // An empty bound adds no condition. For od "100" and an empty do_, only the ">=" condition on
    // the field is added. A bound that can't be turned into a literal makes the result false and
    // the caller applies no filter.
    bool ok = true;
    if (!od.trimmed().isEmpty())
        *out << f.name + QStringLiteral(" >=") + RegisterForm::filterLiteral(f, od, false, &ok);
    bool ok2 = true;
    if (!do_.trimmed().isEmpty())
        *out << f.name + QStringLiteral(" <=") + RegisterForm::filterLiteral(f, do_, false, &ok2);
    return ok && ok2;
}

} // namespace

void TFormulSkladGrid::rozsahObdobi(const QString& pole) {
    applyFilter(QString());
    QString od, do_;
    // With both bounds empty the join is empty, so the filter stays cleared.
    if (!zadejObdobi(this, &od, &do_)) return;
    QStringList podminky;
    if (!podminkyMezi(table().fieldDef(table().fieldIndex(pole)), od, do_, &podminky)) return;
    // The period's two conditions are joined without a blank before "and".
    applyFilter(podminky.join(QStringLiteral("and ")));
}

void TFormulSkladGrid::rozsahCastky(const QString& pole) {
    applyFilter(QString());
    QString od, do_;
    if (!zadejCenu(this, &od, &do_)) return;
    QStringList podminky;
    if (!podminkyMezi(table().fieldDef(table().fieldIndex(pole)), od, do_, &podminky)) return;
    applyFilter(podminky.join(QStringLiteral("and ")));
}

void TFormulSkladGrid::rozsahZacatek(const QString& pole, const QString& otazka) {
    applyFilter(QString());
    QString text;
    if (!askValue(QStringLiteral("Rozsah"), otazka, text)) return;
    // An empty answer leaves the register without a filter, because the previous filter was
    // already cleared.
    if (text.trimmed().isEmpty()) return;
    const FieldDef& f = table().fieldDef(table().fieldIndex(pole));
    FilterOptions o;
    // The comparison ignores case, so "novak" finds a record with "Novák" only if the table's case
    // folding covers the accent. The filter options stay set on the table after this command.
    o.caseInsensitive = true;
    table().setFilterOptions(o);
    applyFilter(f.name + QStringLiteral(" =") + filterLiteral(f, text, true));
}

void TFormulSkladGrid::MenuRozsahDatVystClick() {
    rozsahObdobi(rizeni_->rodina().poleVystaveni);
}

void TFormulSkladGrid::MenuRozsahVystavil1Click() {
    rozsahZacatek(QStringLiteral("Vystavil"), QStringLiteral("Zadej jméno"));
}

void TFormulSkladGrid::hledejPole(const QString& pole, const QString& otazka) {
    if (!table().active()) return;
    QString text;
    if (!askValue(QStringLiteral("Hledání"), otazka, text) || text.trimmed().isEmpty()) return;
    const FieldDef& f = table().fieldDef(table().fieldIndex(pole));
    QVariant hodnota;
    // Dates are read as day.month.year, with one or two digits for the day and the month.
    // Timestamp fields are searched at midnight of that day.
    if (f.kind == FieldKind::Date || f.kind == FieldKind::Timestamp) {
        const QDate d = QDate::fromString(text.trimmed(), QStringLiteral("d.M.yyyy"));
        if (!d.isValid()) {
            Platform::current().error(QStringLiteral("Hodnota \"%1\" není datum").arg(text));
            return;
        }
        hodnota = f.kind == FieldKind::Date ? QVariant(d) : QVariant(QDateTime(d, QTime(0, 0)));
    } else {
        // Every field that is not a date is searched as a number converted to double, so this
        // search suits numeric fields such as the document number or the price.
        const std::optional<Decimal> d = Decimal::parse(text.trimmed());
        if (!d) {
            Platform::current().error(QStringLiteral("Hodnota \"%1\" není číslo").arg(text));
            return;
        }
        hodnota = d->toDouble();
    }
    try {
        // When no record is found the form only beeps.
        if (!table().locate(pole, {hodnota})) Platform::current().beep();
    } catch (const StorageError& e) {
        reportStorageError(e);
    }
    DbGrid1->syncToTable();
}

void TFormulSkladGrid::tiskni(Table& tabulka, const QString& sablona, Table* detail, bool jeden) {
    // The template file is the base name followed by the print-variant suffix and ".pts". The item
    // source and the detail are local to this function and stay alive until nahled() returns.
    TiskSeznamu tisk(tabulka, sablona + ZnTiskPripona() + QStringLiteral(".pts"));
    tisk.sestava().Popis = QStringLiteral("Tisk DL");
    tisk.sestava().TiskJedenZaznam = jeden;
    std::unique_ptr<TableReportSource> zdrojPolozek;
    std::unique_ptr<report::TSestDetail> polozky;
    if (detail) {
        zdrojPolozek = std::make_unique<TableReportSource>(*detail);
        polozky = std::make_unique<report::TSestDetail>();
        polozky->DataSource = zdrojPolozek.get();
        polozky->setMasterSestava(&tisk.sestava());
    }
    tisk.nahled();
}

void TFormulSkladGrid::tiskniDoklad(const doklad::Rodina& rodina, int cislo, const QString& sablona,
                                    std::optional<QString> varianta, int kopie, bool nahled) {
    doklad::TiskDokladu tisk(dm_.database(), rodina, cislo, varianta, sablona);
    if (!tisk.chyba().isEmpty()) {
        Platform::current().error(tisk.chyba());
        return;
    }
    report::TSestava& s = tisk.sestava();
    // Report errors are shown with the report's name, and the handler returns true for every error
    // code.
    s.OnError = [](report::TSestava& s, int kod) {
        OhlasChybuSestavy(kod, s.ReportName());
        return true;
    };
    // A copy count of 0 or less prints one copy.
    s.PrintCopies = std::max(1, kopie);
    if (nahled)
        s.PrintPreview();
    else
        s.PrintOn(nastaveniProgramu().Tiskarna);
}

void TFormulSkladGrid::Dodaclist1Click() {
    if (!table().active() || !table().hasRecord()) return;
    // The document prints as its own family does (issues and transfers share a register).
    const doklad::Rodina* rodina = &rizeni_->rodina();
    // When several families share this header table, the last family whose patri accepts the
    // record decides the template.
    for (const doklad::Rodina* r : doklad::rodiny())
        if (r->hlavicka == rodina->hlavicka && r->patri && r->patri(table())) rodina = r;
    tiskni(table(), rodina->tisk.sablona, &polozky(), true);
}

void TFormulSkladGrid::SeznamDL1Click() {
    if (!table().active()) return;
    // Bookmark 0 marks an empty table. Otherwise the position is restored after the list print,
    // which moves through every record.
    const Table::Bookmark b = table().hasRecord() ? table().bookmark() : 0;
    tiskni(table(), popis_.sablonaSeznamu, nullptr, false);
    if (b) table().gotoBookmark(b);
    DbGrid1->syncToTable();
}

void TFormulSkladGrid::MenuTiskPolozekClick() {
    if (!table().active()) return;
    TFormulUctyHledejPol kriteria(this);
    if (Platform::current().execModal(kriteria) != QDialog::Accepted) return;
    // The product key falls back to CIS_VYR when the HlKlicVyr setting is blank.
    const QString klic = nastaveniProgramu().HlKlicVyr.trimmed().isEmpty()
                             ? QStringLiteral("CIS_VYR")
                             : nastaveniProgramu().HlKlicVyr.trimmed();
    const std::vector<sklad::RadekPolozkyUctu> radky = sklad::PolozkyUctu(
        dm_, rizeni_->rodina(), table(), kriteria.kriteria(), klic, popis_.nazevFiPolozek);
    // The work table goes with `prac` whatever the print does.
    std::unique_ptr<PracovniTabulka> prac;
    try {
        prac = sklad::PracovniTabulkaPolozek(dm_.database(), radky, klic, !popis_.nazevFiPolozek);
    } catch (const StorageError& e) {
        Platform::current().error(e.message());
        return;
    }
    Table data(dm_.database(), prac->adresa());
    data.open();
    TiskSeznamu tisk(data, popis_.sablonaPolozek + ZnTiskPripona() + QStringLiteral(".pts"));
    tisk.nahled();
}

void TFormulSkladGrid::MenuKontrolaClick() {
    TFormulDLNastavKontrolu f(dm_, rizeni_->rodina().kontrola, this);
    // Both data sources are locals over this form's tables, so the check dialog may use them only
    // while Spust() runs.
    const DataSource hlavicky(popis_.zdrojHlavicky, &table());
    const DataSource zdrojPolozek(popis_.zdrojPolozek, &polozky());
    f.setZdrojHlavicky(&hlavicky);
    f.setZdrojPolozek(&zdrojPolozek);
    f.Spust();
    obnov();
}

void TFormulSkladGrid::Export1Click() {
    TFormulExportDat e(this);
    // A master the export dialog refuses ends the command without showing the dialog.
    if (!e.setMaster(&table())) return;
    e.setDetail(&polozky());
    Platform::current().execModal(e);
}

void TFormulSkladGrid::Import1Click() {
    const QString filtr = QStringLiteral("Paradox (*.db);;DBase (*.dbf)");
    Platform& ui = Platform::current();
    const QString hlavicky = ui.openFileName(QStringLiteral("Hlavička"), QString(), filtr);
    // Both a header file and an items file are needed; cancelling either dialog stops the import.
    if (hlavicky.isEmpty()) return;
    const QString polozky = ui.openFileName(QStringLiteral("Položky"), QString(), filtr);
    if (polozky.isEmpty()) return;
    sklad::VysledekImportu v;
    try {
        // The import uses the kind currently set for new documents. If it throws, v stays
        // default-built, and only a non-empty chyba is shown.
        v = sklad::ImportDokladu(dm_, rizeni_->rodina(), hlavicky, polozky, rizeni_->vychoziDruh());
    } catch (const StorageError& e) {
        reportStorageError(e);
    } catch (const Abort&) {
    }
    if (!v.chyba.isEmpty()) ui.error(v.chyba);
    obnov();
}

} // namespace brix
