// The pages of the product form besides the register and the entry page: the recipe
// ("&Komplet") and the variants (detail records with their navigator), the customer prices,
// the price check and the note with the picture. Each page is shown by a command and returns to
// the register (the recipe, the variants, the prices) or to the entry page (the price check,
// the note).
#include "datacis.h"
#include "formul_vyrobky.h"
#include "platform.h"
#include "util/nastaveni.h"
#include "vyrobky.h"

#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace brix {

namespace {

// True only for a table that exists and is in Edit or Insert; a null table or one in Browse gives
// false, so callers can pass a detail table that was never created.
bool upravuje(const Table* t) {
    return t && (t->state() == TableState::Edit || t->state() == TableState::Insert);
}

// The navigator captions of the detail pages.
void popiskyNavigatoru(Navigator* n) {
    // The ampersand marks the keyboard mnemonic of each caption. The variants page overrides the
    // Edit and Post captions after this call, so this must run first.
    n->setCaption(Navigator::First, QStringLiteral("&První"));
    n->setCaption(Navigator::Prior, QStringLiteral("Předch"));
    n->setCaption(Navigator::Next, QStringLiteral("&Další"));
    n->setCaption(Navigator::Last, QStringLiteral("Posled"));
    n->setCaption(Navigator::Insert, QStringLiteral("&Nová"));
    n->setCaption(Navigator::Remove, QStringLiteral("&Smazat"));
    n->setCaption(Navigator::Edit, QStringLiteral("O&pravit"));
    n->setCaption(Navigator::Post, QStringLiteral("U&ložit"));
    n->setCaption(Navigator::Cancel, QStringLiteral("&Zruš"));
    n->setCaption(Navigator::Refresh, QStringLiteral("Obnovit"));
}

} // namespace

// The three detail tables are checked first: a detail in edit counts as unsaved when its table or
// its bound boxes report a change. A null table fails upravuje, so its modified() is never
// reached. A null binding is skipped.
bool TFormulVyrobky::unsavedEntry() const {
    const std::pair<const Table*, FieldBinding*> detaily[] = {
        {dm_.TableVyrKomp, komponenty_}, {dm_.TableVyrVar, varianty_}, {dm_.TCenik_ZAK, cenik_}};
    for (const auto& [d, boxy] : detaily)
        if (upravuje(d) && (d->modified() || (boxy && boxy->modified()))) return true;
    // The main record counts only while it is in edit and the register page is not shown. Either
    // its bound widgets or a loaded picture (obrazekZmenen_) must have changed. binding() is
    // reached through a non-const this, hence the const_cast.
    const Table& t = table();
    return upravuje(&t) && !stranka(TabSheetBrowse) &&
           (const_cast<TFormulVyrobky*>(this)->binding().modified() || obrazekZmenen_);
}

void TFormulVyrobky::ukazStranku(QWidget* s) {
    // The customer prices are open while their page is shown (also while it is being shown).
    if (s != TabSheetCenik) zavriCenik();
    PageControl1->setCurrentWidget(s);
    // While a detail page is shown, the register's menus are disabled.
    setBrowseMenusEnabled(false);
}

// ---- the recipe -----------------------------------------------------------------------------

void TFormulVyrobky::vytvorKomplet() {
    Table& komp = TDataCis::sdilena(dm_.TableVyrKomp, QStringLiteral("Ciselnik\\Vyr_Komp"));
    // This setting chooses the component key. The number uses KCisVyr with the caption CisVyr;
    // otherwise the order code uses KObjCis with the caption ObjCis. The grid column, the edit box
    // and the form label all follow the same choice.
    const bool cislo = nastaveniProgramu().hledaniDleCislaVyrobku();
    const QString klic = cislo ? QStringLiteral("KCisVyr") : QStringLiteral("KObjCis");
    const QString nazevKlice = cislo ? QStringLiteral("CisVyr") : QStringLiteral("ObjCis");
    TabSheetKomplet = new QWidget;
    TabSheetKomplet->setObjectName(QStringLiteral("TabSheetKomplet"));
    auto* l = new QVBoxLayout(TabSheetKomplet);
    GridKomplet = new DataGrid(TabSheetKomplet);
    GridKomplet->setObjectName(QStringLiteral("GridKomplet"));
    GridKomplet->setTable(&komp);
    GridKomplet->setColumns({{"Cis_Vyr", PopisekPoleVyrobku(QStringLiteral("Cis_Vyr")), 10},
                             {klic, QStringLiteral("Komp.") + nazevKlice, 15},
                             {"KNazev", "Komp.Nazev", 0},
                             {"KStand_Mn", "Komp.Množství", 12},
                             {"KStand_PC", "Komp.Stand_PC", 12}});
    // The grid and every edit box below send their events to this form's eventFilter, so their
    // keys are handled there.
    GridKomplet->installEventFilter(this);
    l->addWidget(GridKomplet, 1);
    komponenty_ = new FieldBinding(komp);
    auto* f = new QFormLayout;
    // Each box is built from the field's own definition and gets its hint. It is registered in the
    // binding under the field name, so that load() and store() move the value between record and
    // box.
    auto pole = [&](const QString& nazev, const QString& napoveda) {
        EditBox* b =
            FieldBinding::makeEditBox(komp.fieldDef(komp.fieldIndex(nazev)), TabSheetKomplet);
        b->setHint(napoveda);
        b->lineEdit()->installEventFilter(this);
        komponenty_->add(nazev, b);
        return b;
    };
    EditKlicKomponenty = pole(klic, QStringLiteral("Klíč komponenty, Enter - vyhledání výrobku"));
    EditKNazev = pole(QStringLiteral("KNazev"), QStringLiteral("Název komponenty"));
    EditKStand_Mn = pole(QStringLiteral("KStand_Mn"),
                         QStringLiteral("Standardní množství komponenty na jednotku výrobku"));
    EditKStand_PC =
        pole(QStringLiteral("KStand_PC"), QStringLiteral("Standardní jednotková cena komponenty"));
    f->addRow(nazevKlice, EditKlicKomponenty);
    f->addRow(QStringLiteral("Název"), EditKNazev);
    f->addRow(QStringLiteral("Množství"), EditKStand_Mn);
    f->addRow(QStringLiteral("Stand.cena"), EditKStand_PC);
    l->addLayout(f);
    auto* dole = new QHBoxLayout;
    NavigatorKomplet = new Navigator(TabSheetKomplet);
    NavigatorKomplet->setObjectName(QStringLiteral("NavigatorKomplet"));
    popiskyNavigatoru(NavigatorKomplet);
    // The navigator keeps only the raw pointer, so the target must stay owned by cile_ for as long
    // as the navigator exists.
    cile_.push_back(makeTableNavigatorTarget(komp));
    NavigatorKomplet->setTarget(cile_.back().get());
    // Before Post, the boxes are written into the record. A false result from ulozKomponentu
    // cancels the post; every other action goes ahead unchanged.
    NavigatorKomplet->setBeforeAction([this](Navigator::Action a) {
        if (a == Navigator::Post) return ulozKomponentu();
        return true;
    });
    // After every action the boxes are reloaded and their enabled state recomputed. Insert then
    // opens the key box for typing. Edit locks the key, since an existing component keeps its
    // product, and moves to the name.
    connect(NavigatorKomplet, &Navigator::actionDone, this, [this](Navigator::Action a) {
        stavKomponent();
        if (a == Navigator::Insert) {
            EditKlicKomponenty->setEnabled(true);
            EditKlicKomponenty->lineEdit()->setFocus();
        } else if (a == Navigator::Edit) {
            EditKlicKomponenty->setEnabled(false);
            EditKNazev->lineEdit()->setFocus();
        }
    });
    connect(GridKomplet, &DataGrid::recordActivated, this, [this] {
        // Activating a row starts editing it, and the name gets the focus only if the navigator
        // actually entered Edit.
        if (NavigatorKomplet->trigger(Navigator::Edit)) EditKNazev->lineEdit()->setFocus();
    });
    dole->addWidget(NavigatorKomplet);
    dole->addStretch(1);
    auto* navrat = new QPushButton(QStringLiteral("Ná&vrat"), TabSheetKomplet);
    // Turning off auto-default keeps this button from becoming the default one that Enter in a box
    // would press.
    navrat->setAutoDefault(false);
    connect(navrat, &QPushButton::clicked, this, [this] { NavratClick(); });
    dole->addWidget(navrat);
    l->addLayout(dole);
    PageControl1->addWidget(TabSheetKomplet);
}

void TFormulVyrobky::stavKomponent() {
    Table* komp = dm_.TableVyrKomp;
    // The boxes are reloaded first so that they show the record whose state decides the rules
    // below.
    komponenty_->load();
    const bool edituje = upravuje(komp);
    const bool vklada = komp && komp->state() == TableState::Insert;
    // The key is editable only for a new component. The other boxes stay off during Insert until
    // KlicKomponentyEnter has found the product, and are editable during Edit. With no table,
    // every box is off and the grid stays enabled.
    EditKlicKomponenty->setEnabled(vklada);
    for (EditBox* b : {EditKNazev, EditKStand_Mn, EditKStand_PC})
        b->setEnabled(edituje && !vklada);
    // The grid is locked while a row is edited and resynced to the table's current row once it is
    // not.
    GridKomplet->setEnabled(!edituje);
    if (!edituje) GridKomplet->syncToTable();
}

bool TFormulVyrobky::ulozKomponentu() {
    try {
        // Both a refused store and a storage error give false, which cancels the navigator's Post.
        return komponenty_->store();
    } catch (const StorageError& e) {
        Platform::current().error(e.message());
        return false;
    }
}

void TFormulVyrobky::KompletClick() {
    // Nothing happens while the entry page is shown, when there is no current product, or when
    // there is no component table.
    if (entryShown() || !table().hasRecord() || !dm_.TableVyrKomp) return;
    try {
        // The table is opened only on first use. An open failure is reported and the page is not
        // shown.
        if (!dm_.TableVyrKomp->active()) dm_.TableVyrKomp->open();
    } catch (const StorageError& e) {
        Platform::current().error(e.message());
        return;
    }
    // The grid model is reloaded after the open so that it reads the opened table before the page
    // appears.
    GridKomplet->gridModel()->reload();
    ukazStranku(TabSheetKomplet);
    stavKomponent();
    GridKomplet->setFocus();
}

void TFormulVyrobky::KlicKomponentyEnter() {
    Table* komp = dm_.TableVyrKomp;
    // Lookup runs only while a component is being entered or edited. Otherwise Enter in the key
    // box does nothing here.
    if (!upravuje(komp)) return;
    const QString text = EditKlicKomponenty->text().trimmed();
    // The trimmed text is looked up as the component key in the product's database.
    const std::optional<Komponenta> k = NajdiKomponentu(table().database(), KlicVyrobku(), text);
    if (!k) {
        // The quick search, with the typed key; its choice goes into the key box, which keeps
        // the focus (Enter looks it up).
        const std::optional<QString> vybrany =
            vybery_.rychleHledani ? vybery_.rychleHledani(text) : std::nullopt;
        if (vybrany)
            EditKlicKomponenty->setText(*vybrany);
        else
            Platform::current().information(
                QStringLiteral("Nenalezen výrobek, hledej nebo zadej znovu"));
        EditKlicKomponenty->lineEdit()->setFocus();
        return;
    }
    // The found product fills the record: its number, order code, base price as the standard price
    // and name. A storage error stops here and leaves the boxes unchanged.
    try {
        komp->field(QStringLiteral("KCisVyr")).setInteger(k->cisVyr);
        komp->field(QStringLiteral("KObjCis")).setString(k->objCis);
        komp->field(QStringLiteral("KStand_PC")).setDecimal(k->pcZakl);
        komp->field(QStringLiteral("KNazev")).setString(k->nazev);
    } catch (const StorageError& e) {
        Platform::current().error(e.message());
        return;
    }
    // load() would replace the boxes with the record's values. A quantity already typed is
    // therefore saved first and put back, unless it is empty. For example, typing 5 before the key
    // keeps 5 rather than the record's value.
    const QString mnozstvi = EditKStand_Mn->text();
    komponenty_->load();
    if (!mnozstvi.isEmpty()) EditKStand_Mn->setText(mnozstvi);
    // After a successful lookup the key is locked and the remaining boxes opened, matching the
    // Edit rules of stavKomponent.
    EditKlicKomponenty->setEnabled(false);
    for (EditBox* b : {EditKNazev, EditKStand_Mn, EditKStand_PC})
        b->setEnabled(true);
    EditKNazev->lineEdit()->setFocus();
}

void TFormulVyrobky::NavratClick() {
    // A pending component or variant is saved, as "U&ložit" would.
    Navigator* n = stranka(TabSheetVarianty) ? NavigatorVarianty : NavigatorKomplet;
    Table* t = stranka(TabSheetVarianty) ? dm_.TableVyrVar : dm_.TableVyrKomp;
    // A pending row is posted through the navigator, so the same before-action store runs. A
    // refused trigger keeps the page.
    if (upravuje(t) && !n->trigger(Navigator::Post)) return;
    if (upravuje(t)) return; // refused by the storage rules; still in edit
    showBrowsePage();
}

// ---- the variants -----------------------------------------------------------------------------

void TFormulVyrobky::vytvorVarianty() {
    // Without the variant table no page is built and TabSheetVarianty stays null; VariantyClick
    // checks for that.
    if (!dm_.TableVyrVar) return;
    Table& var = *dm_.TableVyrVar;
    TabSheetVarianty = new QWidget;
    TabSheetVarianty->setObjectName(QStringLiteral("TabSheetVarianty"));
    auto* l = new QVBoxLayout(TabSheetVarianty);
    GridVarianty = new DataGrid(TabSheetVarianty);
    GridVarianty->setObjectName(QStringLiteral("GridVarianty"));
    GridVarianty->setTable(&var);
    GridVarianty->setColumns({{"Varianta1", "Varianta1", 0},
                              {"Varianta2", "Varianta2", 0},
                              {"SklZas_ks", "SklZas_ks", 12}});
    GridVarianty->installEventFilter(this);
    l->addWidget(GridVarianty, 1);
    varianty_ = new FieldBinding(var);
    auto* f = new QFormLayout;
    EditBox* prvni = nullptr;
    // Each field's label is its own name. The first box, Varianta1, is remembered to receive the
    // focus on Insert and Edit.
    for (const char* nazev : {"Varianta1", "Varianta2", "SklZas_ks"}) {
        EditBox* b = FieldBinding::makeEditBox(
            var.fieldDef(var.fieldIndex(QString::fromLatin1(nazev))), TabSheetVarianty);
        b->lineEdit()->installEventFilter(this);
        varianty_->add(QString::fromLatin1(nazev), b);
        f->addRow(QString::fromLatin1(nazev), b);
        if (!prvni) prvni = b;
    }
    l->addLayout(f);
    auto* dole = new QHBoxLayout;
    NavigatorVarianty = new Navigator(TabSheetVarianty);
    NavigatorVarianty->setObjectName(QStringLiteral("NavigatorVarianty"));
    popiskyNavigatoru(NavigatorVarianty);
    // Only these two captions differ from the shared set applied just above.
    NavigatorVarianty->setCaption(Navigator::Edit, QStringLiteral("Opravit"));
    NavigatorVarianty->setCaption(Navigator::Post, QStringLiteral("&Uložit"));
    cile_.push_back(makeTableNavigatorTarget(var));
    NavigatorVarianty->setTarget(cile_.back().get());
    // Post stores the boxes first, as on the recipe page. A refusal or a storage error (reported)
    // cancels the post.
    NavigatorVarianty->setBeforeAction([this](Navigator::Action a) {
        if (a != Navigator::Post) return true;
        try {
            return varianty_->store();
        } catch (const StorageError& e) {
            Platform::current().error(e.message());
            return false;
        }
    });
    // prvni is captured by value. After every action the boxes are reloaded, and the grid is
    // locked while the row is in edit.
    connect(NavigatorVarianty, &Navigator::actionDone, this, [this, prvni](Navigator::Action a) {
        varianty_->load();
        GridVarianty->setEnabled(!upravuje(dm_.TableVyrVar));
        if (a == Navigator::Insert || a == Navigator::Edit) prvni->lineEdit()->setFocus();
    });
    dole->addWidget(NavigatorVarianty);
    dole->addStretch(1);
    auto* navrat = new QPushButton(QStringLiteral("Ná&vrat"), TabSheetVarianty);
    navrat->setAutoDefault(false);
    connect(navrat, &QPushButton::clicked, this, [this] { NavratClick(); });
    dole->addWidget(navrat);
    l->addLayout(dole);
    PageControl1->addWidget(TabSheetVarianty);
}

void TFormulVyrobky::VariantyClick() {
    // Without VERZETEXTIL the variants are not kept and their table is not opened.
    if (!nastaveniTabulky().VERZETEXTIL || !TabSheetVarianty || entryShown() ||
        !table().hasRecord())
        return;
    try {
        if (!dm_.TableVyrVar->active()) dm_.TableVyrVar->open();
    } catch (const StorageError& e) {
        Platform::current().error(e.message());
        return;
    }
    // The grid model is reloaded after the open, then the page is shown and the boxes filled from
    // the current variant.
    GridVarianty->gridModel()->reload();
    ukazStranku(TabSheetVarianty);
    varianty_->load();
    GridVarianty->setFocus();
}

// ---- the customer prices ----------------------------------------------------------------------

void TFormulVyrobky::vytvorCenik() {
    // Without the customer-price table no page is built; CenikClick checks the same table.
    if (!dm_.TCenik_ZAK) return;
    Table& cenik = *dm_.TCenik_ZAK;
    TabSheetCenik = new QWidget;
    TabSheetCenik->setObjectName(QStringLiteral("TabSheetCenik"));
    auto* l = new QVBoxLayout(TabSheetCenik);
    GridCenik = new DataGrid(TabSheetCenik);
    GridCenik->setObjectName(QStringLiteral("GridCenik"));
    GridCenik->setTable(&cenik);
    GridCenik->setColumns({{"Cis_Firmy", "Zákazník", 10},
                           {"NazevF", "Název", 0},
                           {"PC_ZAKL", "Cena", 12},
                           {"PC_ZAKLC", "Cena cizí", 12}});
    GridCenik->installEventFilter(this);
    l->addWidget(GridCenik, 1);
    cenik_ = new FieldBinding(cenik);
    auto pole = [&](const char* nazev, const QString& napoveda) {
        EditBox* b = FieldBinding::makeEditBox(
            cenik.fieldDef(cenik.fieldIndex(QString::fromLatin1(nazev))), TabSheetCenik);
        b->setHint(napoveda);
        b->lineEdit()->installEventFilter(this);
        cenik_->add(QString::fromLatin1(nazev), b);
        // Typing into a price shown puts it into edit.
        connect(b, &EditBox::textEdited, this, [this] {
            Table* c = dm_.TCenik_ZAK;
            if (c && c->active() && c->state() == TableState::Browse && c->hasRecord()) {
                try {
                    c->edit();
                } catch (const StorageError& e) {
                    Platform::current().error(e.message());
                }
            }
        });
        return b;
    };
    EditCenikFirma = pole("Cis_Firmy", QStringLiteral("Číslo zákazníka (F3 - výběr)"));
    // The box offers a chooser. When the firm choice returns true and the firm table exists, a
    // browsed row goes into edit and takes the chosen firm's CIS_Firmy. The focus returns to the
    // box either way.
    EditCenikFirma->setChooser(true);
    connect(EditCenikFirma, &EditBox::chooserRequested, this, [this] {
        if (vybery_.firma && vybery_.firma(QString()) && dm_.TableFir) {
            Table* c = dm_.TCenik_ZAK;
            if (c && c->state() == TableState::Browse && c->hasRecord()) c->edit();
            EditCenikFirma->setText(dm_.TableFir->field(QStringLiteral("CIS_Firmy")).asString());
        }
        EditCenikFirma->lineEdit()->setFocus();
    });
    EditCenikPC = pole("PC_ZAKL", QStringLiteral("Dohodnutá základní cena v Kč"));
    EditCenikPCC = pole("PC_ZAKLC", QStringLiteral("Dohodnutá základní cena v cizí měně"));
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Zákazník"), EditCenikFirma);
    f->addRow(QStringLiteral("Cena"), EditCenikPC);
    f->addRow(QStringLiteral("Cena cizí"), EditCenikPCC);
    l->addLayout(f);
    auto* dole = new QHBoxLayout;
    ButtonZpet = new QPushButton(QStringLiteral("Zpět"), TabSheetCenik);
    ButtonNovaCena = new QPushButton(QStringLiteral("Nová cena"), TabSheetCenik);
    ButtonUlozitCenu = new QPushButton(QStringLiteral("Uložit cenu"), TabSheetCenik);
    ButtonSmazatCenu = new QPushButton(QStringLiteral("Smazat cenu"), TabSheetCenik);
    for (QPushButton* b : {ButtonNovaCena, ButtonUlozitCenu, ButtonSmazatCenu, ButtonZpet}) {
        b->setAutoDefault(false);
        dole->addWidget(b);
    }
    dole->addStretch(1);
    l->addLayout(dole);
    connect(ButtonZpet, &QPushButton::clicked, this, [this] { ZpetClick(); });
    connect(ButtonNovaCena, &QPushButton::clicked, this, [this] { NovaCenaClick(); });
    connect(ButtonUlozitCenu, &QPushButton::clicked, this, [this] { UlozitCenuClick(); });
    connect(ButtonSmazatCenu, &QPushButton::clicked, this, [this] { SmazatCenuClick(); });
    // Moving to another row refreshes the boxes, but stavCeniku leaves them alone while a row is
    // in edit.
    connect(GridCenik->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { stavCeniku(); });
    PageControl1->addWidget(TabSheetCenik);
}

void TFormulVyrobky::stavCeniku() {
    if (!dm_.TCenik_ZAK || !dm_.TCenik_ZAK->active()) return;
    // In edit the boxes hold the user's input, so they are not overwritten from the record.
    if (!upravuje(dm_.TCenik_ZAK)) cenik_->load();
}

void TFormulVyrobky::CenikClick() {
    if (!dm_.TCenik_ZAK || entryShown() || !table().hasRecord()) return;
    try {
        // As for the recipe, the table is opened on first use and an open failure keeps the page
        // hidden.
        if (!dm_.TCenik_ZAK->active()) dm_.TCenik_ZAK->open();
    } catch (const StorageError& e) {
        Platform::current().error(e.message());
        return;
    }
    GridCenik->gridModel()->reload();
    ukazStranku(TabSheetCenik);
    cenik_->load();
    GridCenik->setFocus();
}

void TFormulVyrobky::zavriCenik() {
    Table* c = dm_.TCenik_ZAK;
    if (!c || !c->active()) return;
    // A pending new or edited price is cancelled before the close, so it is dropped rather than
    // saved.
    if (upravuje(c)) c->cancel();
    c->close();
}

void TFormulVyrobky::NovaCenaClick() {
    Table* c = dm_.TCenik_ZAK;
    // A pending price is saved first. If that fails, no new row is started.
    if (!c || !c->active() || !UlozitCenuClick()) return;
    try {
        c->insert(); // the product's number comes with the link and the data module
    } catch (const StorageError& e) {
        Platform::current().error(e.message());
        return;
    }
    cenik_->load();
    // The grid stays locked until the new price is saved or deleted, both of which re-enable it.
    GridCenik->setEnabled(false);
    EditCenikFirma->lineEdit()->setFocus();
}

bool TFormulVyrobky::UlozitCenuClick() {
    Table* c = dm_.TCenik_ZAK;
    // With nothing in edit, there is nothing to save and callers may go on, so the result is true.
    if (!upravuje(c)) return true;
    try {
        if (!cenik_->store()) return false;
        const QVariant firma = c->field(QStringLiteral("Cis_Firmy")).value();
        const qint64 vyr = c->field(QStringLiteral("Cis_Vyr")).asInteger();
        // The duplicate check runs only when a firm is filled in. It passes the product, the firm
        // and, for an edited row, its bookmark; a new row passes 0. On a match the error is shown
        // and the row stays in edit with the focus on the firm.
        if (!firma.isNull() &&
            ExistujeCenaZakaznika(c->database(), vyr, firma.toLongLong(),
                                  c->state() == TableState::Edit ? c->bookmark() : 0)) {
            Platform::current().error(QString::fromUtf16(kCenaZakaznikaExistuje));
            EditCenikFirma->lineEdit()->setFocus();
            return false;
        }
        c->post();
    } catch (const StorageError& e) {
        Platform::current().error(e.message());
        return false;
    } catch (const Abort&) {
        return false;
    }
    // After a successful post the grid is unlocked, moved to the saved row, and the boxes reloaded
    // from it.
    GridCenik->setEnabled(true);
    GridCenik->syncToTable();
    cenik_->load();
    return true;
}

void TFormulVyrobky::SmazatCenuClick() {
    Table* c = dm_.TCenik_ZAK;
    if (!c || !c->active()) return;
    try {
        // A new unsaved row is only cancelled. Any other current row is deleted, even one that is
        // being edited.
        if (upravuje(c) && c->state() == TableState::Insert)
            c->cancel();
        else if (c->hasRecord())
            c->remove(); // as written: without a question
    } catch (const StorageError& e) {
        Platform::current().error(e.message());
    } catch (const Abort&) {
    }
    GridCenik->setEnabled(true);
    GridCenik->syncToTable();
    cenik_->load();
}

void TFormulVyrobky::ZpetClick() {
    // The save comes first, so the cancel inside zavriCenik then finds nothing left to drop.
    if (!UlozitCenuClick()) return; // a price being written is not dropped
    zavriCenik();
    showBrowsePage();
}

void TFormulVyrobky::FirmaCenyEnter() {
    // New and edited rows alike: the firm must exist, else its chooser opens.
    Table* c = dm_.TCenik_ZAK;
    // The check runs only while a price is being entered or edited. Otherwise Enter simply moves
    // on to the price.
    if (upravuje(c)) {
        const std::optional<qlonglong> n = EditCenikFirma->integerValue();
        // An empty or non-numeric value, or a number with no record in Ciselnik\Firmy, opens the
        // firm chooser. The focus then stays on the firm box so the next Enter checks again.
        if (!n || !ExistujeZaznam(table().database(), QStringLiteral("Ciselnik\\Firmy"),
                                  QStringLiteral("Cis_firmy"), *n)) {
            if (vybery_.firma && vybery_.firma(QString()) && dm_.TableFir)
                EditCenikFirma->setText(
                    dm_.TableFir->field(QStringLiteral("CIS_Firmy")).asString());
            EditCenikFirma->lineEdit()->setFocus();
            return;
        }
    }
    EditCenikPC->lineEdit()->setFocus(); // the key is turned into Tab
}

// ---- the price check --------------------------------------------------------------------------

void TFormulVyrobky::vytvorKontrolu() {
    TabSheetKontrola = new QWidget;
    TabSheetKontrola->setObjectName(QStringLiteral("TabSheetKontrola"));
    auto* l = new QVBoxLayout(TabSheetKontrola);
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Velkoobchod"), TabSheetKontrola), 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Maloobchod"), TabSheetKontrola), 0, 3);
    const QStringList vo = {QStringLiteral("VO cena bez DPH"), QStringLiteral("Max.rabat"),
                            QStringLiteral("Max.mn.rabat"), QStringLiteral("Nejnižší PC"),
                            QStringLiteral("Zadaná min.PC")};
    const QStringList mo = {QStringLiteral("MO cena bez DPH"), QStringLiteral("Max.rabat"),
                            QStringLiteral("Max.mn.rabat"), QStringLiteral("Nejnižší PC"),
                            QStringLiteral("Zadaná min.PC")};
    // Row 0 holds the two headings. Rows 1 to 5 hold the caption and value pairs: wholesale in
    // columns 0 and 1, retail in columns 2 and 3. Value s goes to column 1+2s, so s=0 gives 1 and
    // s=1 gives 3.
    for (int r = 0; r < 5; ++r) {
        g->addWidget(new QLabel(vo[r], TabSheetKontrola), r + 1, 0);
        g->addWidget(new QLabel(mo[r], TabSheetKontrola), r + 1, 2);
        for (int s = 0; s < 2; ++s) {
            LabelKontrola[r][s] = new QLabel(TabSheetKontrola);
            LabelKontrola[r][s]->setObjectName(QStringLiteral("LabelKontrola%1%2").arg(r).arg(s));
            LabelKontrola[r][s]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            LabelKontrola[r][s]->setMinimumWidth(110);
            g->addWidget(LabelKontrola[r][s], r + 1, 1 + 2 * s);
        }
    }
    l->addLayout(g);
    l->addStretch(1);
    ButtonKontrolaOk = new QPushButton(QStringLiteral("&OK"), TabSheetKontrola);
    ButtonKontrolaOk->setAutoDefault(false);
    connect(ButtonKontrolaOk, &QPushButton::clicked, this, [this] { showEntryPage(); });
    auto* dole = new QHBoxLayout;
    dole->addStretch(1);
    dole->addWidget(ButtonKontrolaOk);
    l->addLayout(dole);
    PageControl1->addWidget(TabSheetKontrola);
}

void TFormulVyrobky::ClickKontrolaCen() {
    const KontrolaCen k = ceny_->ClickKontrolaCen();
    // Row r, column s of this table feeds LabelKontrola[r][s]. The maximum discount, the maximum
    // quantity discount and the entered minimum price show the same value in both columns.
    const Decimal hodnoty[5][2] = {{k.voCena, k.moCena},
                                   {k.maxRabat, k.maxRabat},
                                   {k.maxMnRabat, k.maxMnRabat},
                                   {k.nejnizsiVO, k.nejnizsiMO},
                                   {k.zadanaMinPC, k.zadanaMinPC}};
    for (int r = 0; r < 5; ++r)
        for (int s = 0; s < 2; ++s) {
            LabelKontrola[r][s]->setText(hodnoty[r][s].toString(2));
            // The colour is reset on every call so that a red mark from an earlier check does not
            // stay.
            LabelKontrola[r][s]->setStyleSheet(QString());
        }
    // A lowest price below the minimum one in red.
    if (k.voPodMinimem) LabelKontrola[3][0]->setStyleSheet(QStringLiteral("color: red"));
    if (k.moPodMinimem) LabelKontrola[3][1]->setStyleSheet(QStringLiteral("color: red"));
    // The page is switched directly, not through ukazStranku, so the customer prices and the
    // browse menus are not touched.
    PageControl1->setCurrentWidget(TabSheetKontrola);
    ButtonKontrolaOk->setFocus();
}

// ---- the note and the picture -----------------------------------------------------------------

void TFormulVyrobky::vytvorPoznamku() {
    TabSheetPoznamka = new QWidget;
    TabSheetPoznamka->setObjectName(QStringLiteral("TabSheetPoznamka"));
    auto* l = new QVBoxLayout(TabSheetPoznamka);
    MemoPoznamka = new QPlainTextEdit(TabSheetPoznamka);
    MemoPoznamka->setObjectName(QStringLiteral("MemoPoznamka"));
    MemoPoznamka->setStatusTip(QStringLiteral("Poznámka - libovolný text"));
    MemoPoznamka->setMaximumHeight(140);
    // The memo is bound to the record's Poznamka field and moves with the form's binding.
    bindWidget(QStringLiteral("Poznamka"), MemoPoznamka);
    l->addWidget(new QLabel(QStringLiteral("Poznámka"), TabSheetPoznamka));
    l->addWidget(MemoPoznamka);
    // The picture label sits inside a scroll area, so a picture larger than the page can be
    // scrolled.
    auto* obal = new QScrollArea(TabSheetPoznamka);
    Obrazek = new QLabel;
    Obrazek->setObjectName(QStringLiteral("Obrazek"));
    Obrazek->setAlignment(Qt::AlignCenter);
    obal->setWidget(Obrazek);
    l->addWidget(obal, 1);
    auto* dole = new QHBoxLayout;
    ButtonNactiObrazek = new QPushButton(QStringLiteral("&Načti obrázek"), TabSheetPoznamka);
    ButtonKonecPoznamky = new QPushButton(QStringLiteral("&Konec"), TabSheetPoznamka);
    for (QPushButton* b : {ButtonNactiObrazek, ButtonKonecPoznamky}) {
        b->setAutoDefault(false);
        dole->addWidget(b);
    }
    dole->addStretch(1);
    l->addLayout(dole);
    connect(ButtonNactiObrazek, &QPushButton::clicked, this, [this] { NactiObrazekClick(); });
    connect(ButtonKonecPoznamky, &QPushButton::clicked, this, [this] { KonecPoznamkyClick(); });
    PageControl1->addWidget(TabSheetPoznamka);
}

void TFormulVyrobky::PoznamkaClick() {
    // The switch is direct as well, without ukazStranku.
    PageControl1->setCurrentWidget(TabSheetPoznamka);
    MemoPoznamka->setFocus();
}

void TFormulVyrobky::KonecPoznamkyClick() {
    showEntryPage();
}

void TFormulVyrobky::ukazObrazek() {
    Table& t = table();
    // The field is read only when a record exists or a new one is being inserted. In any other
    // case the box is cleared.
    const bool zaznam = t.hasRecord() || t.state() == TableState::Insert;
    const QByteArray data = zaznam ? t.field(QStringLiteral("Obrazek")).asBytes() : QByteArray();
    Obrazek->clear();
    if (data.isEmpty()) {
        // An empty picture also shrinks the label to nothing, so no stale size remains in the
        // scroll area.
        Obrazek->resize(0, 0);
        return;
    }
    QPixmap p;
    // Metafiles are detected first and shown only as a text note, since QPixmap does not load
    // them. Other data that fails to load shows a second note.
    if (JeMetasoubor(data)) {
        Obrazek->setText(QStringLiteral("Metasoubor (EMF/WMF) - uložen, náhled nelze zobrazit"));
    } else if (p.loadFromData(data)) {
        Obrazek->setPixmap(p);
    } else {
        Obrazek->setText(QStringLiteral("Obrázek nelze zobrazit"));
    }
    Obrazek->adjustSize(); // the picture box takes the picture's size
}

void TFormulVyrobky::NactiObrazekClick() {
    Table& t = table();
    // A picture can be loaded only while the product is being edited or inserted; in any other
    // state the command does nothing.
    if (t.state() != TableState::Edit && t.state() != TableState::Insert) return;
    // The file dialog never changes the program's directory: table paths are the data root's.
    const QString cesta = Platform::current().openFileName(
        QStringLiteral("Načti obrázek"), t.database().root(),
        QStringLiteral("All (*.bmp *.ico *.emf *.wmf);;Bitmaps (*.bmp);;Icons (*.ico);;"
                       "Enhanced Metafiles (*.emf);;Metafiles (*.wmf)"));
    // An empty path means the dialog was cancelled, and nothing changes.
    if (cesta.isEmpty()) return;
    QFile f(cesta);
    if (!f.open(QIODevice::ReadOnly)) {
        Platform::current().error(QStringLiteral("Soubor %1 nelze otevřít").arg(cesta));
        return;
    }
    try {
        // The whole file is stored in the field as raw bytes. A storage error stops before the
        // change is recorded.
        t.field(QStringLiteral("Obrazek")).setValue(f.readAll());
    } catch (const StorageError& e) {
        Platform::current().error(e.message());
        return;
    }
    // The flag makes unsavedEntry report the picture even though no bound widget changed. The
    // picture is then redisplayed from the field.
    obrazekZmenen_ = true;
    ukazObrazek();
}

} // namespace brix
