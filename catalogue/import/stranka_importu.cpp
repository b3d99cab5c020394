/*
 * Adds an import page and two clipboard commands to the product form. StrankaImportu builds its
 * widgets into PageControl1 and puts "&Import" before MenuExport. ImportClick disables the enabled
 * main-menu actions, loads the settings and field list, and shows the check table. "Edit import"
 * switches the grid between the check table and a cursor on the source file; jeNahled() is true
 * while the source is held. OK runs ImportVyrobku, and "Zruš" saves the settings, re-enables the
 * recorded actions and returns to browsing. SchrankaFormulare copies the current row to the
 * clipboard as a record plus text, and pastes a record into a product being inserted.
 */
#include "stranka_importu.h"

#include "codec.h"
#include "datacis.h"
#include "datagrid.h"
#include "dialogs/field_chooser.h"
#include "editbox.h"
#include "formul_vyhodnoceni.h"
#include "formul_vyrobky.h"
#include "platform.h"
#include "pracovni_tabulka.h"
#include "schranka_vyrobku.h"
#include "statusbar.h"
#include "table.h"
#include "util/nastaveni.h"
#include "util/path_resolver.h"
#include "vstup/tisk_seznamu.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStackedWidget>

namespace brix {

namespace {

QPushButton* tlacitko(const QString& text, QWidget* rodic) {
    auto* b = new QPushButton(text, rodic);
    // In a dialog, an auto-default button becomes the default that Enter presses once it has
    // focus; turning this off keeps Enter from firing these buttons.
    b->setAutoDefault(false);
    return b;
}

// The layout of the box that holds `w`, searched from `l` down.
QBoxLayout* rozlozeniS(QLayout* l, QWidget* w) {
    // Searches depth first and returns the first box layout that directly holds `w`. It returns
    // nullptr when `l` is null or nothing matches.
    if (!l) return nullptr;
    if (auto* b = qobject_cast<QBoxLayout*>(l); b && b->indexOf(w) >= 0) return b;
    for (int i = 0; i < l->count(); ++i)
        if (QBoxLayout* b = rozlozeniS(l->itemAt(i)->layout(), w)) return b;
    return nullptr;
}

} // namespace

// ---- the import page
// ------------------------------------------------------------------------------------

StrankaImportu::StrankaImportu(TFormulVyrobky& form, TDataCis& dm)
    : QObject(&form), f_(form), dm_(dm) {
    setObjectName(QStringLiteral("StrankaImportu"));
    TabSheetImport = new QWidget;
    TabSheetImport->setObjectName(QStringLiteral("TabSheetImport"));
    auto* l = new QVBoxLayout(TabSheetImport);
    auto* cesta = new QHBoxLayout;
    cesta->addWidget(new QLabel(QStringLiteral("Cesta a soubor importu"), TabSheetImport));
    EditCesta = new QLineEdit(TabSheetImport);
    EditCesta->setObjectName(QStringLiteral("EditCesta"));
    cesta->addWidget(EditCesta, 1);
    ButtonCesta = tlacitko(QStringLiteral("...."), TabSheetImport);
    cesta->addWidget(ButtonCesta);
    l->addLayout(cesta);

    auto* stred = new QHBoxLayout;
    auto* volby = new QVBoxLayout;
    // Captures `volby` by reference, so each checkbox is stacked under the previous one in call
    // order.
    auto volba = [&](const QString& text) {
        auto* c = new QCheckBox(text, TabSheetImport);
        volby->addWidget(c);
        return c;
    };
    CheckKontrola = volba(QStringLiteral("Provést pouze kontrolu"));
    CheckNoveVety = volba(QStringLiteral("Nové věty "));
    CheckAktualizace = volba(QStringLiteral("Aktualizace existujících obj.č."));
    CheckKontrCisVyr = volba(QStringLiteral("Import bez kontroly 2.klíče"));
    CheckEvidRozdil = volba(QStringLiteral("Zobrazit rozdíly při přepisování"));
    CheckShodnost = volba(QStringLiteral("Shodnost výrobků dle čís.výr."));
    volby->addStretch();
    stred->addLayout(volby);
    auto* seznam = new QVBoxLayout;
    seznam->addWidget(new QLabel(QStringLiteral("Seznam import položek"), TabSheetImport));
    ListPolozky = new QListWidget(TabSheetImport);
    ListPolozky->setObjectName(QStringLiteral("ListPolozky"));
    ListPolozky->setToolTip(QStringLiteral("Uložen v souboru Ciselnik\\ImportVyr.txt"));
    ListPolozky->setStatusTip(ListPolozky->toolTip());
    ListPolozky->setMaximumHeight(140);
    seznam->addWidget(ListPolozky);
    stred->addLayout(seznam, 1);
    l->addLayout(stred);

    Grid = new DataGrid(TabSheetImport);
    Grid->setObjectName(QStringLiteral("GridImport"));
    // Kept as a QPointer so the destructor can tell whether the grid was already destroyed.
    grid_ = Grid;
    l->addWidget(Grid, 1);

    auto* b = new QHBoxLayout;
    ButtonOk = tlacitko(QStringLiteral("&OK"), TabSheetImport);
    ButtonZrus = tlacitko(QStringLiteral("&Zruš"), TabSheetImport);
    ButtonTisk = tlacitko(QStringLiteral("&Tisk"), TabSheetImport);
    ButtonEditImport = tlacitko(QStringLiteral("Edit import"), TabSheetImport);
    ButtonZmenaPolozek = tlacitko(QStringLiteral("Změna imp.pol."), TabSheetImport);
    for (QPushButton* t : {ButtonOk, ButtonZrus, ButtonTisk, ButtonEditImport, ButtonZmenaPolozek})
        b->addWidget(t);
    b->addStretch();
    l->addLayout(b);
    // OK and Print stay off until ImportClick opens the page.
    ButtonOk->setEnabled(false);
    ButtonTisk->setEnabled(false);
    // The page joins the stack but is shown only by ImportClick.
    f_.PageControl1->addWidget(TabSheetImport);

    connect(ButtonCesta, &QPushButton::clicked, this, [this] { VyberSouboru(); });
    connect(ButtonOk, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(ButtonZrus, &QPushButton::clicked, this, [this] { ZrusClick(); });
    connect(ButtonTisk, &QPushButton::clicked, this, [this] { TiskClick(); });
    connect(ButtonEditImport, &QPushButton::clicked, this, [this] { EditImportClick(); });
    connect(ButtonZmenaPolozek, &QPushButton::clicked, this, [this] { ZmenaPolozekClick(); });

    MenuImport = new QAction(QStringLiteral("&Import"), this);
    f_.MenuFunkce->insertAction(f_.MenuExport, MenuImport);
    connect(MenuImport, &QAction::triggered, this, [this] { ImportClick(); });
}

StrankaImportu::~StrankaImportu() {
    // The page's widgets may be gone before this object (both are the form's children); a grid
    // that outlives it must not keep a cursor of it.
    if (grid_) grid_->setTable(nullptr);
}

QString StrankaImportu::koren() const {
    return dm_.database().root();
}

// CIS_PROT has no box; it comes from protokol_, which ukaz() set from the loaded settings, so
// saving writes back the value that was read.
NastaveniImportu StrankaImportu::nastaveni() const {
    NastaveniImportu n;
    n.CestaSoub = EditCesta->text().trimmed();
    n.Kontrola = CheckKontrola->isChecked();
    n.NoveVety = CheckNoveVety->isChecked();
    n.Aktualizace = CheckAktualizace->isChecked();
    n.KontrCisVyr = CheckKontrCisVyr->isChecked();
    n.EvidRozdil = CheckEvidRozdil->isChecked();
    n.Shodnost = CheckShodnost->isChecked();
    n.CIS_PROT = protokol_;
    return n;
}

void StrankaImportu::ukaz(const NastaveniImportu& n) {
    EditCesta->setText(n.CestaSoub);
    CheckKontrola->setChecked(n.Kontrola);
    CheckNoveVety->setChecked(n.NoveVety);
    CheckAktualizace->setChecked(n.Aktualizace);
    CheckKontrCisVyr->setChecked(n.KontrCisVyr);
    CheckEvidRozdil->setChecked(n.EvidRozdil);
    CheckShodnost->setChecked(n.Shodnost);
    protokol_ = n.CIS_PROT;
}

// A missing field-list file leaves the list empty.
void StrankaImportu::nactiPolozky() {
    ListPolozky->clear();
    QStringList p;
    const ResolvedPath r = resolvePath(koren(), QString::fromUtf16(kSouborPolozekImportu));
    if (r.exists) nactiVyberPolozek(r.path, &p);
    ListPolozky->addItems(p);
}

void StrankaImportu::ukazKontrolu() {
    // The grid lets go of its table before that table is opened or refreshed.
    Grid->setTable(nullptr);
    if (!kontrola_) {
        // The check table is created once and reused for every later showing.
        kontrola_ = std::make_unique<Table>(dm_.database(), QString::fromUtf16(kTabulkaKontroly));
    }
    if (!kontrola_->active()) kontrola_->open();
    kontrola_->refresh();
    Grid->setTable(kontrola_.get());
    // Columns are cleared before the saved layout loads, so columns of the source cursor do not
    // linger.
    Grid->setColumns({});
    Grid->loadLayout(resolvePath(koren(), QString::fromUtf16(kSouborSloupcuKontroly)).path);
}

void StrankaImportu::ImportClick() {
    // Does nothing when the form's table is not open.
    if (!f_.table().active()) return;
    zakazane_.clear();
    // Only actions that were enabled are disabled and recorded, so ZrusClick re-enables those and
    // leaves already disabled ones off.
    for (QAction* a : f_.MainMenu->actions())
        if (a->isEnabled()) {
            a->setEnabled(false);
            zakazane_ << a;
        }
    ButtonOk->setEnabled(true);
    ButtonTisk->setEnabled(true);
    ButtonEditImport->setText(QStringLiteral("Edit import"));
    nactiPolozky();
    QStringList zpravy;
    ukaz(nactiNastaveniImportu(koren(), &zpravy));
    // Each message from loading the settings is shown separately, before the check table appears.
    for (const QString& z : zpravy)
        Platform::current().information(z);
    ukazKontrolu();
    f_.PageControl1->setCurrentWidget(TabSheetImport);
    EditCesta->setFocus();
}

void StrankaImportu::ZrusClick() {
    // Leaving the preview first goes through EditImportClick, which asks whether to save the
    // source columns.
    if (jeNahled()) EditImportClick();
    ButtonOk->setEnabled(false);
    ButtonTisk->setEnabled(false);
    Grid->setTable(nullptr);
    if (kontrola_ && kontrola_->active()) kontrola_->close();
    QString chyba;
    // A failed save is reported, but the page still closes and the menu comes back.
    if (!ulozNastaveniImportu(koren(), nastaveni(), &chyba)) Platform::current().error(chyba);
    for (QAction* a : zakazane_)
        a->setEnabled(true);
    zakazane_.clear();
    f_.showBrowsePage();
}

void StrankaImportu::VyberSouboru() {
    // The dialog opens in the folder of the path currently typed.
    const QString soubor = Platform::current().openFileName(
        QStringLiteral("Soubor importu"), QFileInfo(EditCesta->text()).absolutePath(),
        QStringLiteral("DBase (*.dbf);;Paradox (*.db)"));
    if (!soubor.isEmpty()) EditCesta->setText(QDir::toNativeSeparators(soubor));
}

void StrankaImportu::ulozSloupce(const char16_t* soubor) {
    // Without a grid model nothing is written, so the old layout file stays.
    if (!Grid->gridModel()) return;
    QStringList radky;
    const QList<GridColumn>& sloupce = Grid->gridModel()->columns();
    for (int i = 0; i < sloupce.size(); ++i)
        radky << sloupce[i].field + QLatin1Char(';') + QString::number(Grid->columnWidthOf(i));
    const QString c = resolvePath(koren(), QString::fromUtf16(soubor)).path;
    // Creates the folder so the first save into a new location succeeds.
    QDir().mkpath(QFileInfo(c).absolutePath());
    writeTextLines(c, radky);
}

void StrankaImportu::EditImportClick() {
    // Entering the preview: the check table's columns are saved first. The loader may report
    // failure either through `chyba` or by throwing StorageError, and both end on the same error
    // message with the check table still shown.
    if (!jeNahled()) {
        ulozSloupce(kSouborSloupcuKontroly);
        QString chyba;
        try {
            zdroj_ = nactiZdrojImportu(dm_.database(), EditCesta->text().trimmed(), &chyba);
        } catch (const StorageError& e) {
            chyba = e.message();
        }
        if (!zdroj_) {
            Platform::current().error(chyba);
            return;
        }
        Grid->setTable(nullptr);
        // The cursor is opened on the source's address, so it depends on zdroj_ being set.
        zdrojKurzor_ = std::make_unique<Table>(dm_.database(), zdroj_->adresa());
        zdrojKurzor_->open();
        Grid->setTable(zdrojKurzor_.get());
        Grid->setColumns({});
        Grid->loadLayout(resolvePath(koren(), QString::fromUtf16(kSouborSloupcuImportu)).path);
        ButtonEditImport->setText(QStringLiteral("Zobraz kontrolu"));
        return;
    }
    // Leaving the preview: the column layout is saved only on a yes.
    if (Platform::current().askYesNo(QStringLiteral("Chcete uložit nastavení sloupců")))
        ulozSloupce(kSouborSloupcuImportu);
    Grid->setTable(nullptr);
    // The cursor goes before the source it was opened on, and the grid is detached before either.
    zdrojKurzor_.reset();
    zdroj_.reset();
    ukazKontrolu();
    ButtonEditImport->setText(QStringLiteral("Edit import"));
}

void StrankaImportu::ZmenaPolozekClick() {
    // The list is reread only when the chooser reports a change.
    if (vyberPolozky(&f_, DataSource(QStringLiteral("DS_Vyrobky"), &f_.table()),
                     QString::fromUtf16(kSouborPolozekImportu)))
        nactiPolozky();
}

void StrankaImportu::OkClick() {
    // Leaves the preview first, so the grid shows the check table again afterwards.
    if (jeNahled()) EditImportClick();
    const NastaveniImportu n = nastaveni();
    QStringList polozky;
    for (int i = 0; i < ListPolozky->count(); ++i)
        polozky << ListPolozky->item(i)->text();
    // The grid is detached for the whole run, so it never shows a table the import is changing.
    Grid->setTable(nullptr);
    VysledekImportu v;
    {
        ProgressRequest r;
        r.text = n.Kontrola ? QStringLiteral("Provádím kontrolu ...")
                            : QStringLiteral("Provádím import ...");
        f_.StatusBar1->setPanelText(0, r.text);
        BusyCursor busy;
        std::unique_ptr<Progress> p = Platform::current().beginProgress(r);
        // Without an injected date, an empty QDate is passed on.
        v = ImportVyrobku(dm_, n, polozky, p.get(), dnes ? dnes() : QDate());
    }
    f_.StatusBar1->setPanelText(0, QString());
    ukazKontrolu();
    f_.DbGrid1->syncToTable();
    Platform& ui = Platform::current();
    // An interrupted run ends silently. A failed one shows its error. Otherwise save errors come
    // first, then one closing message: check done, import done with its protocol, or v.chyba as an
    // error when the protocol is empty.
    if (v.preruseno) return;
    if (!v.ok) {
        ui.error(v.chyba);
        return;
    }
    if (!v.chybyUlozeni.isEmpty()) ui.error(v.chybyUlozeni.join(QLatin1Char('\n')));
    if (n.Kontrola)
        ui.message(QString::fromUtf16(kKontrolaDokoncena));
    else if (!v.protokol.isEmpty())
        ui.message(zpravaImportDokoncen(v.protokol));
    else
        ui.error(v.chyba);
}

void StrankaImportu::TiskClick() {
    // Nothing prints until the check table has been created by showing the page.
    if (!kontrola_) return;
    if (!kontrola_->active()) kontrola_->open();
    // The template name is "ciselnik\vyr_kontr" plus the print suffix plus ".pts".
    const QString sablona =
        QStringLiteral("ciselnik\\vyr_kontr") + ZnTiskPripona() + QStringLiteral(".pts");
    if (tiskni)
        tiskni(*kontrola_, sablona);
    else
        TiskniSeznam(*kontrola_, sablona);
}

// ---- the clipboard
// ----------------------------------------------------------------------------------------

SchrankaFormulare::SchrankaFormulare(TFormulVyrobky& form) : QObject(&form), f_(form) {
    setObjectName(QStringLiteral("SchrankaFormulare"));
    // The buttons go on ButtonPoznamka's page, or on TabSheetVstup when that button does not
    // exist.
    QWidget* stranka = f_.ButtonPoznamka ? f_.ButtonPoznamka->parentWidget() : f_.TabSheetVstup;
    ButtonKopirovat = tlacitko(QStringLiteral("Kopírovat do schránky"), stranka);
    ButtonVlozit = tlacitko(QStringLiteral("Vložit za schránky do výrobku"), stranka);
    ButtonKopirovat->setObjectName(QStringLiteral("ButtonKopirovat"));
    ButtonVlozit->setObjectName(QStringLiteral("ButtonVlozit"));
    // They are placed just after ButtonPoznamka in its box. If no box layout holds it, the buttons
    // keep their parent but get no place in a layout.
    if (QBoxLayout* radek =
            f_.ButtonPoznamka
                ? rozlozeniS(f_.ButtonPoznamka->parentWidget()->layout(), f_.ButtonPoznamka)
                : nullptr) {
        const int i = radek->indexOf(f_.ButtonPoznamka);
        radek->insertWidget(i + 1, ButtonKopirovat);
        radek->insertWidget(i + 2, ButtonVlozit);
    }
    connect(ButtonKopirovat, &QPushButton::clicked, this, [this] { KopirovatClick(); });
    connect(ButtonVlozit, &QPushButton::clicked, this, [this] { VlozitClick(); });
    MenuKopirovat = new QAction(QStringLiteral("Kopírovat do schránky"), this);
    MenuVlozit = new QAction(QStringLiteral("Vložit za schránky do výrobku"), this);
    f_.MenuFunkce->addAction(MenuKopirovat);
    f_.MenuFunkce->addAction(MenuVlozit);
    connect(MenuKopirovat, &QAction::triggered, this, [this] { KopirovatClick(); });
    connect(MenuVlozit, &QAction::triggered, this, [this] { VlozitClick(); });
}

void SchrankaFormulare::KopirovatClick() {
    Table& t = f_.table();
    // Copies nothing from a closed table, or while browsing with no current row; an insert or edit
    // without a row still copies.
    if (!t.active() || (!t.hasRecord() && t.state() == TableState::Browse)) return;
    // On the entry page the boxes hold what the user sees.
    if (f_.entryShown() && t.state() != TableState::Browse) f_.storeEntry();
    const SchrankaVyrobku v = SchrankaVyrobku::zVyrobku(t);
    Platform::current().setClipboard(TextSchrankyVyrobku(v),
                                     QString::fromLatin1(kFormatSchrankyVyrobku),
                                     ZaznamSchrankyVyrobku(v));
}

void SchrankaFormulare::VlozitClick() {
    Table& t = f_.table();
    // Pasting works only while a new product is being inserted; otherwise the user is told so.
    if (t.state() != TableState::Insert) {
        Platform::current().information(QString::fromUtf16(kVkladaniJenPriVlozeni));
        return;
    }
    const QString format = QString::fromLatin1(kFormatSchrankyVyrobku);
    // A missing format or data of the wrong length ends silently.
    if (!Platform::current().clipboardHasFormat(format)) return;
    const std::optional<SchrankaVyrobku> v =
        CtiSchrankuVyrobku(Platform::current().clipboardData(format));
    if (!v) return;
    // What was typed before the paste stays where the record does not say otherwise.
    f_.storeEntry();
    VysledekVlozeni r;
    try {
        r = VlozDoVyrobku(t, *v);
    } catch (const StorageError& e) {
        Platform::current().error(e.message());
        return;
    }
    for (const QString& z : r.zpravy)
        if (z != QString::fromUtf16(kNenalezenDodavatel)) Platform::current().information(z);
    // The boxes show the record; an unknown supplier is said by the supplier box itself.
    f_.loadEntry();
    // An order code not taken leaves the new product's own: as when the number box is left,
    // an empty one takes the number.
    EditBox* objCis = f_.edit(QStringLiteral("ObjCis"));
    EditBox* cislo = f_.edit(QStringLiteral("Cis_vyr"));
    // Only an empty order code with a positive number is filled. For example, number 1234 gives
    // order code "1234".
    if (objCis && cislo && objCis->isBlank())
        if (const std::optional<qlonglong> n = cislo->integerValue(); n && *n > 0)
            objCis->setText(QString::number(*n));
    if (!r.dodavatelNalezen && f_.EditDodavatel) f_.focusEntryWidget(f_.EditDodavatel);
}

// ---- joining the form
// ------------------------------------------------------------------------------------

void PripojVyhodnoceniAImport(TFormulVyrobky& form, TDataCis& dm) {
    // StrankaImportu and SchrankaFormulare take the form as their QObject parent, so the form owns
    // and deletes them.
    new VyhodnoceniVyrobku(form, dm);
    new StrankaImportu(form, dm);
    new SchrankaFormulare(form);
}

} // namespace brix
