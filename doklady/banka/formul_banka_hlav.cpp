/*
 * The bank statement form has three pages. The browse page lists statement headers, with a
 * read-only grid of the current statement's items below them. The entry page edits a header. The
 * item page edits one item at a time. Items are read into seznam_ under the current statement's
 * key, shown through aktualni_, and written or deleted one by one, after which obnovHlavicku
 * refreshes the header and item tables. nova_ marks an unsaved item appended at the end of
 * seznam_; while it is set, navigation is off, and cancelling drops it. The functions menu adds
 * statement closing and GPC import, both ignored while the entry or item page is shown.
 */
#include "formul_banka_hlav.h"

#include "import_gpc.h"
#include "platform.h"
#include "util/path_resolver.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace brix {

using namespace banka;

namespace {

// Decodes a literal as UTF-8, so the Czech captions keep their diacritics.
QString s(const char* t) {
    return QString::fromUtf8(t);
}

// Day, month and four-digit year separated by dots; ukazPolozku writes item dates in this format
// and polozkaZPoli parses them back with the same one, so a shown date always reads back
// unchanged.
const QString kFormatData = QStringLiteral("dd.MM.yyyy");

} // namespace

// The tags in the two caption lists are resolved by NazevHledanePolozky and PrefixFiltru, so a tag
// added here needs a case there; polozky_ is opened on the same database as the header table.
TFrmBanka_Hlav::TFrmBanka_Hlav(Table& hlavicky, QWidget* parent)
    : TFrmVstupDat(hlavicky, s("Bankovní výpisy"),
                   {{s("&Číslo dokladu"), 1}, {s("&Datum"), 2}, {s("&Popis"), 3}},
                   {{s("&Druh dokladu"), 1},
                    {s("&Popis"), 2},
                    {s("&Otevřené výpisy"), 3},
                    {s("Datum &od"), 5}},
                   parent),
      polozky_(hlavicky.database(), kPolozkyVypisu) {
    setObjectName(QStringLiteral("FrmBanka_Hlav"));
    addField(QStringLiteral("Druh_Dokl"), s("Druh dokladu"));
    addField(QStringLiteral("Cis_Dokl"), s("Číslo dokladu"));
    addField(QStringLiteral("Datum"), s("Datum"));
    addField(QStringLiteral("Popis"), s("Popis"));
    addField(QStringLiteral("Datum_Uc"), s("Datum účtování"));
    // These three are filled by openEntry on insert and are not typed by the user.
    for (const char* f : {"Kredit", "Debet", "Status"})
        addField(QString::fromLatin1(f), QString::fromLatin1(f))->setReadOnly(true);
    ButtonPolozky = new QPushButton(s("&Položky"), entryArea());
    ButtonPolozky->setObjectName(QStringLiteral("ButtonPolozky"));
    entryArea()->layout()->addWidget(ButtonPolozky);
    connect(ButtonPolozky, &QPushButton::clicked, this, &TFrmBanka_Hlav::PolozkyClick);

    // The items of the current statement, read only, below the statements.
    DbGrid2 = new DataGrid(TabSheetBrowse);
    DbGrid2->setObjectName(QStringLiteral("DbGrid2"));
    if (auto* l = qobject_cast<QVBoxLayout*>(TabSheetBrowse->layout()))
        l->insertWidget(l->indexOf(StatusBar1), DbGrid2, 1);

    // The item page.
    TabSheetPolozky = new QWidget;
    TabSheetPolozky->setObjectName(QStringLiteral("TabSheetPolozky"));
    auto* pl = new QVBoxLayout(TabSheetPolozky);
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    // Creates one edit on the item page; a max of 0 leaves the box's own length limit in place.
    auto box = [&](EditBox*& b, const char* name, const QString& label, EditBox::Kind kind,
                   int max) {
        b = new EditBox(kind, TabSheetPolozky);
        b->setObjectName(QStringLiteral("Edit") + QString::fromLatin1(name));
        if (max > 0) b->setMaxLength(max);
        form->addRow(label, b);
    };
    box(EditPorCis, "PorCis", s("Pořadové číslo"), EditBox::Kind::Integer, 0);
    // The item number is never editable: zamkniPolozku leaves this box out of its list.
    EditPorCis->setReadOnly(true);
    box(EditDatum, "Datum", s("Datum"), EditBox::Kind::Date, 0);
    ComboP_V = new QComboBox(TabSheetPolozky);
    ComboP_V->setObjectName(QStringLiteral("ComboP_V"));
    // Index 0 means an incoming item; ukazPolozku selects it for p.prijem(), and ExitVar_Symbol
    // and Var_SymbolChooser only look up invoices at index 0.
    ComboP_V->addItems({QStringLiteral("P"), QStringLiteral("V")});
    form->addRow(s("Příjem/výdej"), ComboP_V);
    box(EditPopis, "Popis", s("Popis"), EditBox::Kind::Text, 40);
    box(EditVar_Symbol, "Var_Symbol", s("Variabilní symbol"), EditBox::Kind::Text, 12);
    // Turns on the chooser request that Var_SymbolChooser answers below.
    EditVar_Symbol->setChooser(true);
    box(EditOdkaz, "Odkaz", s("Odkaz"), EditBox::Kind::Text, 10);
    box(EditCena, "Cena", s("Částka"), EditBox::Kind::Money, 0);
    box(EditDPH, "DPH", s("DPH"), EditBox::Kind::Number, 0);
    box(EditUcet, "Ucet", s("Účet"), EditBox::Kind::Text, 20);
    box(EditBanka, "Banka", s("Kód banky"), EditBox::Kind::Text, 6);
    box(EditFirma, "Firma", s("Firma"), EditBox::Kind::Text, 10);
    box(EditFirma_Nazev, "Firma_Nazev", s("Název firmy"), EditBox::Kind::Text, 40);
    pl->addLayout(form);
    auto* nav = new QHBoxLayout;
    auto navButton = [&](QToolButton*& b, const char* name, const QString& text, const QString& tip,
                         void (TFrmBanka_Hlav::*slot)()) {
        b = new QToolButton(TabSheetPolozky);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setToolTip(tip);
        connect(b, &QToolButton::clicked, this, slot);
        nav->addWidget(b);
    };
    navButton(NavPredchozi, "NavPredchozi", s("◀"), s("Předchozí položka"),
              &TFrmBanka_Hlav::PolozkaPredchozi);
    navButton(NavDalsi, "NavDalsi", s("▶"), s("Další položka"), &TFrmBanka_Hlav::PolozkaDalsi);
    navButton(NavVlozit, "NavVlozit", s("+"), s("Nová položka"), &TFrmBanka_Hlav::PolozkaVlozit);
    navButton(NavSmazat, "NavSmazat", s("−"), s("Smazat položku"), &TFrmBanka_Hlav::PolozkaSmazat);
    nav->addStretch(1);
    ButtonPolOk = new QPushButton(s("&Ok"), TabSheetPolozky);
    ButtonPolOk->setObjectName(QStringLiteral("ButtonPolOk"));
    ButtonPolZrus = new QPushButton(s("&Zruš"), TabSheetPolozky);
    ButtonPolZrus->setObjectName(QStringLiteral("ButtonPolZrus"));
    nav->addWidget(ButtonPolOk);
    nav->addWidget(ButtonPolZrus);
    pl->addLayout(nav);
    pl->addStretch(1);
    PageControl1->addWidget(TabSheetPolozky);
    connect(ButtonPolOk, &QPushButton::clicked, this, &TFrmBanka_Hlav::PolozkaOkClick);
    connect(ButtonPolZrus, &QPushButton::clicked, this, &TFrmBanka_Hlav::PolozkaZrusClick);
    connect(EditVar_Symbol, &EditBox::editingFinished, this, &TFrmBanka_Hlav::ExitVar_Symbol);
    connect(EditVar_Symbol, &EditBox::chooserRequested, this, &TFrmBanka_Hlav::Var_SymbolChooser);
    // Lets eventFilter turn Escape on the item page into a cancel.
    TabSheetPolozky->installEventFilter(this);

    MenuUzavreni = MenuFunkce->addAction(s("&Uzavření dokladu"));
    MenuUzavreni->setObjectName(QStringLiteral("MenuUzavreni"));
    connect(MenuUzavreni, &QAction::triggered, this, &TFrmBanka_Hlav::UzavreniClick);
    MenuImportGpc = MenuFunkce->addAction(s("&Import výpisu GPC"));
    MenuImportGpc->setObjectName(QStringLiteral("MenuImportGpc"));
    connect(MenuImportGpc, &QAction::triggered, this, &TFrmBanka_Hlav::ImportGpcClick);
}

TFrmBanka_Hlav::~TFrmBanka_Hlav() = default;

// Search tags 1 to 3 name the header columns searched; any other tag falls back to the base form.
QString TFrmBanka_Hlav::NazevHledanePolozky(int tag) const {
    switch (tag) {
    case 1:
        return QStringLiteral("Cis_Dokl");
    case 2:
        return QStringLiteral("Datum");
    case 3:
        return QStringLiteral("Popis");
    }
    return TFrmVstupDat::NazevHledanePolozky(tag);
}

// The two text filters open a quoted string and the Status and Datum prefixes take an unquoted
// value; tag 4 has no case here and goes to the base form.
QString TFrmBanka_Hlav::PrefixFiltru(int tag) const {
    switch (tag) {
    case 1:
        return QStringLiteral("Druh_Dokl = \"");
    case 2:
        return QStringLiteral("Popis = \"");
    case 3:
        return QStringLiteral("Status =");
    case 5:
        return QStringLiteral("Datum >= ");
    }
    return TFrmVstupDat::PrefixFiltru(tag);
}

// Built from whichever header record is current, so every item call below acts on the statement
// under the cursor at the moment it runs.
KlicVypisu TFrmBanka_Hlav::klic() const {
    return {table().field(QStringLiteral("Druh_Dokl")).asString(),
            table().field(QStringLiteral("Cis_Dokl")).asString()};
}

// Links the items to the header on both key columns, so the lower grid follows the current
// statement; a storage error is reported and leaves the base register open.
void TFrmBanka_Hlav::openRegister() {
    TFrmVstupDat::openRegister();
    try {
        polozky_.setMaster(&table(), QStringLiteral("Druh_Dokl;Cis_Dokl"),
                           QStringLiteral("Druh_Dokl;Cis_Dokl"));
        if (!polozky_.active()) polozky_.open();
        DbGrid2->setTable(&polozky_);
        DbGrid2->setColumns({{QStringLiteral("Datum"), s("Datum"), 12},
                             {QStringLiteral("PorCis"), s("Pol."), 5},
                             {QStringLiteral("P_V"), s("P/V"), 3},
                             {QStringLiteral("Popis"), s("Popis"), 25},
                             {QStringLiteral("Var_Symbol"), s("Var. symbol"), 12},
                             {QStringLiteral("Cena"), s("Částka"), 12},
                             {QStringLiteral("Firma_Nazev"), s("Firma"), 25}});
    } catch (const StorageError& e) {
        reportStorageError(e);
    }
}

// Runs in the reverse order of openRegister: the grid lets go of the table, then the master link
// goes, then the table closes, before the base closes the headers.
void TFrmBanka_Hlav::closeRegister() {
    DbGrid2->setTable(nullptr);
    polozky_.setMaster(nullptr, QString(), QString());
    polozky_.close();
    TFrmVstupDat::closeRegister();
}

void TFrmBanka_Hlav::tiskovySpravceClick() {
    // The backslash is doubled only for the C++ literal; the prefix is the single word followed by
    // one backslash.
    openPrintManager(QStringLiteral("Banka\\"), prefixTisku());
}

// Defaults are written on insert before the base shows the fields, so the entry page opens with
// today's date and zeros.
void TFrmBanka_Hlav::openEntry() {
    Table& t = table();
    if (t.state() == TableState::Insert) {
        t.field(QStringLiteral("Datum")).setValue(QDate::currentDate());
        t.field(QStringLiteral("Status")).setInteger(0);
        t.field(QStringLiteral("Kredit")).setInteger(0);
        t.field(QStringLiteral("Debet")).setInteger(0);
    }
    TFrmVstupDat::openEntry();
    // The key of a statement with items stays: the items are kept under it.
    const bool zamknout =
        t.state() == TableState::Edit && !polozkyVypisu(t.database(), klic()).isEmpty();
    for (const char* f : {"Druh_Dokl", "Cis_Dokl"})
        if (auto* b = qobject_cast<EditBox*>(entryWidget(QString::fromLatin1(f))))
            b->setReadOnly(zamknout);
    if (QWidget* w = entryWidget(QStringLiteral("Druh_Dokl"))) focusEntryWidget(w);
}

void TFrmBanka_Hlav::OpravaClick() {
    if (entryShown() || !table().active() || !table().hasRecord()) return;
    // Editing is refused up front with the reason from lzeMenitVypis, before the entry page opens.
    if (const Odmitnuti o = lzeMenitVypis(table().database(), klic()); o != Odmitnuti::Zadne) {
        Platform::current().message(vetaOdmitnuti(o));
        return;
    }
    TFrmVstupDat::OpravaClick();
}

void TFrmBanka_Hlav::SmazatClick() {
    if (entryShown() || !table().active() || !table().hasRecord()) return;
    Database& db = table().database();
    // The check runs before the question so a refused delete never asks; smazVypis can still
    // refuse, and both tables are refreshed either way.
    if (const Odmitnuti o = lzeSmazatVypis(db, klic()); o != Odmitnuti::Zadne) {
        Platform::current().message(vetaOdmitnuti(o));
        return;
    }
    if (!Platform::current().askYesNo(config().deleteQuestion)) return;
    try {
        const Odmitnuti o = smazVypis(db, klic());
        if (o != Odmitnuti::Zadne) Platform::current().message(vetaOdmitnuti(o));
        table().refresh();
        polozky_.refresh();
    } catch (const StorageError& e) {
        reportStorageError(e);
    }
}

bool TFrmBanka_Hlav::polozkyShown() const {
    return PageControl1->currentWidget() == TabSheetPolozky;
}

// A pending header edit is saved first, and a failed save keeps the entry page. An open statement
// (stav 0) with no items goes straight to a new item. A closed one with no items shows empty,
// locked fields.
void TFrmBanka_Hlav::PolozkyClick() {
    Table& t = table();
    if (t.state() == TableState::Edit || t.state() == TableState::Insert) {
        if (!saveEntry()) return;
    }
    if (!t.hasRecord()) return;
    nactiPolozky(-1);
    if (seznam_.isEmpty() && stavVypisu(t.database(), klic()) == 0) {
        PolozkaVlozit();
        return;
    }
    PageControl1->setCurrentWidget(TabSheetPolozky);
    setBrowseMenusEnabled(false);
    ukazPolozku();
}

// Reloads the items and selects the one with number porCis. With -1 or no match, it selects the
// first item, or -1 when the list is empty; if numbers repeat, the last match wins.
void TFrmBanka_Hlav::nactiPolozky(int porCis) {
    seznam_ = polozkyVypisu(table().database(), klic());
    nova_ = false;
    aktualni_ = seznam_.isEmpty() ? -1 : 0;
    for (int i = 0; i < seznam_.size(); ++i)
        if (seznam_[i].porCis == porCis) aktualni_ = i;
}

// With aktualni_ at -1, a default item is shown, and a zero number or DPH shows as empty. The
// fields lock when the item's status or the statement is closed. For 3 items with aktualni_ 2,
// Předchozí is enabled and Další is not, since 3 < 3 fails.
void TFrmBanka_Hlav::ukazPolozku() {
    const PolozkaVypisu p = aktualni_ >= 0 ? seznam_[aktualni_] : PolozkaVypisu{};
    EditPorCis->setText(p.porCis ? QString::number(p.porCis) : QString());
    EditDatum->setText(p.datum.isValid() ? p.datum.toString(kFormatData) : QString());
    ComboP_V->setCurrentIndex(p.prijem() ? 0 : 1);
    EditPopis->setText(p.popis);
    EditVar_Symbol->setText(p.varSymbol);
    EditOdkaz->setText(p.odkaz);
    EditCena->setText(p.cena.toString(2));
    EditDPH->setText(p.dph ? QString::number(p.dph) : QString());
    EditUcet->setText(p.ucet);
    EditBanka->setText(p.banka);
    EditFirma->setText(p.firma);
    EditFirma_Nazev->setText(p.firmaNazev);
    // Records the loaded symbol so ExitVar_Symbol does not look up an unchanged one again.
    nactenySymbol_ = p.varSymbol;
    const bool zavreny = stavVypisu(table().database(), klic()) > 0;
    zamkniPolozku(p.status > 0 || zavreny);
    NavPredchozi->setEnabled(aktualni_ > 0 && !nova_);
    NavDalsi->setEnabled(aktualni_ + 1 < seznam_.size() && !nova_);
    NavVlozit->setEnabled(!zavreny && !nova_);
    NavSmazat->setEnabled(aktualni_ >= 0 && p.status == 0 && !zavreny && !nova_);
    if (!EditDatum->isReadOnly()) EditDatum->setFocus();
}

// Locking also disables Ok, so a locked item can only be left with Zruš.
void TFrmBanka_Hlav::zamkniPolozku(bool zamknout) {
    for (EditBox* b : {EditDatum, EditPopis, EditVar_Symbol, EditOdkaz, EditCena, EditDPH, EditUcet,
                       EditBanka, EditFirma, EditFirma_Nazev})
        b->setReadOnly(zamknout);
    ComboP_V->setEnabled(!zamknout);
    ButtonPolOk->setEnabled(!zamknout);
}

// Starts from the selected item, so values not on the form, such as the number and status, carry
// over. An empty date gives an invalid QDate and is accepted. An empty amount becomes zero. A DPH
// that does not parse becomes zero instead of an error.
bool TFrmBanka_Hlav::polozkaZPoli(PolozkaVypisu& p) {
    p = aktualni_ >= 0 ? seznam_[aktualni_] : PolozkaVypisu{};
    const QString datum = EditDatum->text().trimmed();
    p.datum = QDate::fromString(datum, kFormatData);
    if (!datum.isEmpty() && !p.datum.isValid()) {
        Platform::current().error(s("Chybné datum ") + datum);
        EditDatum->setFocus();
        return false;
    }
    const std::optional<Decimal> cena =
        EditCena->text().trimmed().isEmpty() ? Decimal() : Decimal::parse(EditCena->text());
    if (!cena) {
        Platform::current().error(s("Chybná částka ") + EditCena->text());
        EditCena->setFocus();
        return false;
    }
    p.cena = *cena;
    p.dph = Decimal::parse(EditDPH->text()).value_or(Decimal()).toDouble();
    p.pv = ComboP_V->currentText();
    p.popis = EditPopis->text();
    p.varSymbol = EditVar_Symbol->text().trimmed();
    p.odkaz = EditOdkaz->text().trimmed();
    p.ucet = EditUcet->text();
    p.banka = EditBanka->text();
    p.firma = EditFirma->text();
    p.firmaNazev = EditFirma_Nazev->text();
    return true;
}

// Refreshes both tables so the browse page and the item grid show what the storage call just
// wrote.
void TFrmBanka_Hlav::obnovHlavicku() {
    table().refresh();
    polozky_.refresh();
}

// On a refusal or a storage error the item page stays open with the typed values; only a save
// returns to browse.
void TFrmBanka_Hlav::PolozkaOkClick() {
    if (!polozkyShown()) return;
    PolozkaVypisu p;
    if (!polozkaZPoli(p)) return;
    try {
        const Odmitnuti o = ulozPolozku(table().database(), klic(), p);
        if (o != Odmitnuti::Zadne) {
            Platform::current().message(vetaOdmitnuti(o));
            return;
        }
    } catch (const StorageError& e) {
        reportStorageError(e);
        return;
    }
    obnovHlavicku();
    nova_ = false;
    showBrowsePage();
}

void TFrmBanka_Hlav::PolozkaZrusClick() {
    if (!polozkyShown()) return;
    // A pending new item was appended last by PolozkaVlozit, so removing the last entry drops
    // exactly it.
    if (nova_) seznam_.removeLast();
    nova_ = false;
    showBrowsePage();
}

void TFrmBanka_Hlav::PolozkaPredchozi() {
    if (aktualni_ <= 0 || nova_) return;
    --aktualni_;
    ukazPolozku();
}

void TFrmBanka_Hlav::PolozkaDalsi() {
    if (nova_ || aktualni_ + 1 >= seznam_.size()) return;
    ++aktualni_;
    ukazPolozku();
}

// Refuses a closed statement. Otherwise it appends the item from novaPolozka and selects it: with
// 3 items, aktualni_ becomes 3 and nova_ disables the navigation until Ok or Zruš.
void TFrmBanka_Hlav::PolozkaVlozit() {
    if (nova_) return;
    Database& db = table().database();
    if (stavVypisu(db, klic()) > 0) {
        Platform::current().message(vetaOdmitnuti(Odmitnuti::VypisUzavrenEdit));
        return;
    }
    seznam_.push_back(novaPolozka(db, klic()));
    aktualni_ = int(seznam_.size()) - 1;
    nova_ = true;
    PageControl1->setCurrentWidget(TabSheetPolozky);
    setBrowseMenusEnabled(false);
    ukazPolozku();
}

// After a delete the list is reloaded and the first item is selected; deleting the last remaining
// item returns to the browse page.
void TFrmBanka_Hlav::PolozkaSmazat() {
    if (nova_ || aktualni_ < 0) return;
    if (!Platform::current().askYesNo(config().deleteQuestion)) return;
    try {
        const Odmitnuti o = smazPolozku(table().database(), klic(), seznam_[aktualni_].porCis);
        if (o != Odmitnuti::Zadne) {
            Platform::current().message(vetaOdmitnuti(o));
            return;
        }
    } catch (const StorageError& e) {
        reportStorageError(e);
        return;
    }
    obnovHlavicku();
    nactiPolozky(-1);
    if (seznam_.isEmpty()) {
        showBrowsePage();
        return;
    }
    ukazPolozku();
}

// A paid invoice is only reported. Otherwise, the typed fields are read first so the date and P/V
// stay, vyplnZFaktury overwrites the rest, and the result is written back to the fields. If
// polozkaZPoli rejects a field, nothing is filled.
void TFrmBanka_Hlav::vyplnPolozku(const FakturaKPlatbe& f) {
    if (f.zaplacena) {
        Platform::current().message(vetaZaplacena(f.cislo));
        return;
    }
    PolozkaVypisu p;
    if (!polozkaZPoli(p)) return;
    vyplnZFaktury(p, f);
    EditOdkaz->setText(p.odkaz);
    EditVar_Symbol->setText(p.varSymbol);
    EditCena->setText(p.cena.toString(2));
    EditUcet->setText(p.ucet);
    EditBanka->setText(p.banka);
    EditFirma->setText(p.firma);
    EditFirma_Nazev->setText(p.firmaNazev);
    EditPopis->setText(p.popis);
    nactenySymbol_ = p.varSymbol;
}

void TFrmBanka_Hlav::ExitVar_Symbol() {
    // Only an incoming item looks its invoice up, and only when its symbol changed: an amount
    // typed after the look-up stays.
    if (!polozkyShown() || EditVar_Symbol->isReadOnly() || ComboP_V->currentIndex() != 0) return;
    const QString symbol = EditVar_Symbol->text().trimmed();
    // The symbol is recorded before the look-up, so a symbol that was not found warns once and is
    // not looked up again on the next exit.
    if (symbol == nactenySymbol_ || symbol.isEmpty()) return;
    nactenySymbol_ = symbol;
    const FakturaKPlatbe f = najdiFakturu(table().database(), symbol);
    if (!f.nalezena) {
        Platform::current().warning(s("Faktura vydaná nenalezena"));
        EditVar_Symbol->setFocus();
        return;
    }
    vyplnPolozku(f);
}

// When vyberFaktury_ is set, it picks an invoice number starting from the typed symbol, and
// nullopt cancels; without it the typed symbol is used directly. nactenySymbol_ changes only when
// the invoice is found.
void TFrmBanka_Hlav::Var_SymbolChooser() {
    if (!polozkyShown() || EditVar_Symbol->isReadOnly() || ComboP_V->currentIndex() != 0) return;
    const QString symbol = EditVar_Symbol->text().trimmed();
    QString cislo = symbol;
    if (vyberFaktury_) {
        const std::optional<QString> vybrana = vyberFaktury_(symbol);
        if (!vybrana) return;
        cislo = *vybrana;
    }
    const FakturaKPlatbe f = najdiFakturu(table().database(), cislo);
    if (!f.nalezena) {
        Platform::current().warning(s("Faktura vydaná nenalezena"));
        EditVar_Symbol->setFocus();
        return;
    }
    nactenySymbol_ = cislo;
    vyplnPolozku(f);
}

// Escape on the item page acts as Zruš and is consumed; all other events go to the base form.
bool TFrmBanka_Hlav::eventFilter(QObject* watched, QEvent* event) {
    if (watched == TabSheetPolozky && event->type() == QEvent::KeyPress) {
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            PolozkaZrusClick();
            return true;
        }
    }
    return TFrmVstupDat::eventFilter(watched, event);
}

// Each message from uzavriVypis is a caption and a text joined by a tab. Chyba shows as an error,
// Zpráva as a message, and any other caption titles a warning. The tables are refreshed before the
// messages appear.
void TFrmBanka_Hlav::UzavreniClick() {
    if (entryShown() || polozkyShown() || !table().active() || !table().hasRecord()) return;
    UzavreniVypisu u;
    try {
        u = uzavriVypis(table().database(), klic());
    } catch (const StorageError& e) {
        reportStorageError(e);
        return;
    }
    obnovHlavicku();
    for (const QString& z : u.zpravy()) {
        const QString caption = z.section(QLatin1Char('\t'), 0, 0);
        const QString text = z.section(QLatin1Char('\t'), 1);
        if (caption == QLatin1String("Chyba"))
            Platform::current().error(text);
        else if (caption == QLatin1String("Zpráva"))
            Platform::current().message(text);
        else
            Platform::current().warning(text, caption);
    }
}

void TFrmBanka_Hlav::ImportGpcClick() {
    if (entryShown() || polozkyShown() || !table().active()) return;
    // The file dialog starts in the database's root directory.
    const QString soubor =
        Platform::current().openFileName(s("Import výpisu GPC"), table().database().root(),
                                         s("Výpisy GPC (*.gpc *.GPC);;Všechny soubory (*)"));
    if (soubor.isEmpty()) return;
    const ImportGpc v =
        importujGpc(table().database(), soubor, [](const QString& ucet) -> std::optional<QString> {
            QString druh = QStringLiteral("BV");
            if (!Platform::current().inputQuery(s("Import výpisu GPC"),
                                                s("Druh dokladu pro účet %1").arg(ucet), druh))
                return std::nullopt;
            return druh;
        });
    // On failure only the error is shown and nothing is refreshed; on success the importer's
    // summary follows the refresh.
    if (!v.ok) {
        Platform::current().error(v.chyba);
        return;
    }
    obnovHlavicku();
    Platform::current().information(v.souhrn());
}

} // namespace brix
