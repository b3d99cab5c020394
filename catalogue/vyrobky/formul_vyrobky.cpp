/*
 * Builds the product register form: a browse page configured by konfigurace, an entry page of four
 * groups of bound boxes, and the further pages the constructor adds. The price boxes are tied to a
 * CenyVyrobku engine in three steps. Gaining focus calls vstupCeny, typing calls psaniCeny, and
 * leaving calls odchodCeny. ukazCeny then writes the engine's values back, while ukazuji_ keeps
 * those writes from being taken as typing. loadEntry feeds the engine from the current record.
 * saveEntry runs the pending leaving rules, the engine's save check and the number range before
 * storing and posting. openRegister opens the helper tables that closeRegister later closes.
 */
#include "formul_vyrobky.h"

#include "datacis.h"
#include "number_series.h"
#include "platform.h"
#include "precisluj.h"
#include "stranka_importu.h"
#include "stranka_rejstriku.h"
#include "util/nastaveni.h"
#include "util/text_utils.h"
#include "vyrobky.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace brix {

namespace {

const QString kOtazkaNovaPolozka = QStringLiteral("Položka ještě neexistuje, vytvořit ?");

// Read from the settings at each call, so the columns, the sort order and the entry boxes follow
// the setting as it stands when the form is built.
bool dleCisla() {
    return nastaveniProgramu().hledaniDleCislaVyrobku();
}

RegisterConfig konfigurace() {
    const bool cislo = dleCisla();
    RegisterConfig c;
    c.caption = QStringLiteral("Výrobky");
    // With the number search, the register is ordered by the two code designations and then the
    // name; otherwise it is ordered by the order code.
    c.order = cislo ? QStringLiteral("Kod_Ozn1;Kod_Ozn2;Nazev") : QStringLiteral("ObjCis");
    // The key column not searched is hidden; the other shows the key. Headings as the grid
    // shows every product field (PopisekPoleVyrobku).
    const std::pair<const char*, int> sloupce[] = {{"Posl_Zmena", -1},
                                                   {"ObjCis", cislo ? -1 : 12},
                                                   {"Cis_vyr", cislo ? 10 : -1},
                                                   {"PC_Vynskup", 4},
                                                   {"Nazev", 0},
                                                   {"PC_Zakl", 10},
                                                   {"DruhMn", 5},
                                                   {"SklZas_Ks", 10},
                                                   {"MO_Cena", 10},
                                                   {"CenaZa", 7},
                                                   {"DisponMn", 10},
                                                   {"SklZas_Kc", 11},
                                                   {"Rezervace", 9},
                                                   {"Kod_Ozn1", 0},
                                                   {"Objednano", 9},
                                                   {"DPH", 5},
                                                   {"MinZas", 7},
                                                   {"Druh_Pol", 4},
                                                   {"Cis_RabSkp", 6},
                                                   {"Cis_Firmy", 8},
                                                   {"Dat_Zmen", 16},
                                                   {"NC_Netto", 10},
                                                   {"Kod_Ozn2", 0},
                                                   {"Vaha", 7},
                                                   {"Baleni_dod", 0}};
    // Each pair becomes a column with its field name, the heading PopisekPoleVyrobku gives that
    // field, and its width.
    for (const auto& [pole, sirka] : sloupce)
        c.columns.push_back(
            {QString::fromLatin1(pole), PopisekPoleVyrobku(QString::fromLatin1(pole)), sirka});
    c.layoutFile = QStringLiteral("Ciselnik\\Vyrobky_Grid.csv");
    c.markRows = true;
    // The product key's field is both a search item and a sort item, with its caption prefixed by
    // "&".
    const QString klic = KlicVyrobku();
    c.searchItems = {{QStringLiteral("&") + klic, klic},
                     {QStringLiteral("&Kódové označ.1"), QStringLiteral("Kod_Ozn1")},
                     {QStringLiteral("&Název"), QStringLiteral("Nazev")},
                     {QStringLiteral("&Výnos.skupina"), QStringLiteral("PC_VynSkup")}};
    c.sortMenuCaption = QStringLiteral("Tří&dění");
    c.sortItems = {{QStringLiteral("&Kódové označení"), QStringLiteral("Kod_Ozn1;Kod_Ozn2;Nazev")},
                   {QStringLiteral("&") + klic, klic},
                   {QStringLiteral("&Název výrobku"), QStringLiteral("Nazev")},
                   {QStringLiteral("&Výnosová skupina"), QStringLiteral("PC_Vynskup")}};
    c.entryNavigator = true;
    return c;
}

// The text of a price in its box: two places (three for the excise, none for the pack factor),
// four when the value has them, so that nothing of a stored value is lost by showing it.
QString textCeny(const std::optional<Decimal>& v, PoleCeny p) {
    if (!v) return {};
    // The pack factor shows only its whole part.
    if (p == PoleCeny::Faktor_Bal) return QString::number(v->truncated());
    const int min = p == PoleCeny::Spotr_Dan ? 3 : 2;
    // A raw value that is not a multiple of 100 is shown with four places. For the excise, a raw
    // 1500 gives three places and a raw 1510 gives four. For other prices, a raw 1500 gives two
    // places.
    const int mist = v->raw() % 100 != 0 ? 4 : min;
    return v->toString(std::max(mist, min));
}

// Trims the text and parses it; an empty or unparsable text gives no value. ukazCeny and psaniCeny
// therefore compare and pass values, not spellings.
std::optional<Decimal> hodnotaTextu(const QString& text) {
    return Decimal::parse(text.trimmed());
}

// Returns the widget that actually takes the focus. cenoveBoxy_ is keyed by these widgets, so a
// lookup by QApplication::focusWidget() finds the field.
QWidget* fokusBoxu(QWidget* w) {
    if (auto* e = qobject_cast<EditBox*>(w)) return e->lineEdit();
    return w;
}

} // namespace

TFormulVyrobky::TFormulVyrobky(TDataCis& dm, QWidget* parent)
    : RegisterForm(TDataCis::sdilena(dm.TableVyr, QStringLiteral("Ciselnik\\Vyrobky")),
                   konfigurace(), parent),
      dm_(dm) {
    setObjectName(QStringLiteral("TFormulVyrobky"));
    // Leaving rules run only while the entry page is shown and the record is being edited or
    // inserted; in browse mode, focus moves run no rule.
    watch_ = new BoxWatch(this);
    watch_->setActive([this] {
        return entryShown() &&
               (table().state() == TableState::Edit || table().state() == TableState::Insert);
    });
    // Makes the price engine with no currency converter, so every price handler wired below has an
    // engine from the start.
    setPrevod({});
    vytvorRegistr();
    // RejstrikVyrobku is found again through findChild in openRegister.
    new RejstrikVyrobku(*this, dm_); // the register page's own commands
    vytvorVstup();
    vytvorKomplet();
    vytvorVarianty();
    vytvorCenik();
    vytvorKontrolu();
    vytvorPoznamku();
    StatusBar1->setPanelCount(3);
    StatusBar1->setPanelText(0, QStringLiteral("Formulář výrobky"));
    resize(1280, 700);
    PripojVyhodnoceniAImport(*this, dm_); // evaluations, import, clipboard
}

TFormulVyrobky::~TFormulVyrobky() {
    // The navigators of the component and variant grids are detached from their targets before the
    // form's members are destroyed.
    for (Navigator* n : {NavigatorKomplet, NavigatorVarianty})
        if (n) n->setTarget(nullptr);
}

// Rebuilds the engine, so any values the old engine held are gone until loadEntry feeds the new
// one. The conversion closure reads prevod_ at each call and yields a default Decimal when no
// converter is set. Questions from the engine become yes/no dialogs. The rounding step and VAT
// rates are those the settings hold at this call.
void TFormulVyrobky::setPrevod(std::function<Decimal(const QString&, Decimal, const QDate&)> p) {
    prevod_ = std::move(p);
    Database& db = table().database();
    ceny_ = std::make_unique<CenyVyrobku>(
        ZdrojeCenZDat(
            db,
            [this](const QString& mena, Decimal castka, const QDate& den) {
                return prevod_ ? prevod_(mena, castka, den) : Decimal();
            },
            [](const QString& otazka) { return Platform::current().askYesNo(otazka); }),
        nastaveniProgramu().ZaokrCen, nastaveniProgramu().SazbyDPH);
}

// Keys are stored upper-cased, so "PC_Vynskup" and "PC_VynSkup" find the same box; an unknown name
// gives null.
QWidget* TFormulVyrobky::box(const QString& pole) const {
    return boxy_.value(pole.toUpper());
}
// Gives null when the named box is a combo box or is absent; seznam below is the converse.
EditBox* TFormulVyrobky::edit(const QString& pole) const {
    return qobject_cast<EditBox*>(box(pole));
}
QComboBox* TFormulVyrobky::seznam(const QString& pole) const {
    return qobject_cast<QComboBox*>(box(pole));
}

bool TFormulVyrobky::stranka(QWidget* w) const {
    return PageControl1->currentWidget() == w;
}

// ---- the register page ----------------------------------------------------------------------

void TFormulVyrobky::vytvorRegistr() {
    // The items menu goes into the menu bar just before the functions menu. The renumbering
    // command goes into the functions menu just before export.
    MenuPolozky = new QMenu(QStringLiteral("&Položky"), this);
    MainMenu->insertMenu(MenuFunkce->menuAction(), MenuPolozky);
    MenuKomplet = MenuPolozky->addAction(QStringLiteral("&Komplet"));
    MenuVarianty = MenuPolozky->addAction(QStringLiteral("&Varianty"));
    MenuCenik = MenuPolozky->addAction(QStringLiteral("Zákaznický ceník"));
    connect(MenuKomplet, &QAction::triggered, this, [this] { KompletClick(); });
    connect(MenuVarianty, &QAction::triggered, this, [this] { VariantyClick(); });
    connect(MenuCenik, &QAction::triggered, this, [this] { CenikClick(); });
    addBrowseMenu(MenuPolozky);
    MenuPrecislovani = new QAction(QStringLiteral("&Přečíslování výrobku"), this);
    MenuFunkce->insertAction(MenuExport, MenuPrecislovani);
    connect(MenuPrecislovani, &QAction::triggered, this, [this] { PrecislovaniClick(); });
}

void TFormulVyrobky::openRegister() {
    // A helper table is opened only when it is not already active, and each table opened here is
    // recorded. closeRegister therefore closes exactly these tables and leaves open any that were
    // already active.
    otevrene_.clear();
    // The variants table, and the variants menu item, take part only under the VERZETEXTIL
    // setting.
    const bool varianty = nastaveniTabulky().VERZETEXTIL;
    try {
        for (Table* t :
             {dm_.TableVyrKomp, dm_.TableSklady, dm_.TableFir, dm_.TableSklZas, dm_.TableCisUctu,
              dm_.TableRabSkup, dm_.TableZeme, dm_.TableClo, dm_.TableKodOzn1, dm_.TableKodOzn2,
              dm_.TableVynSkup, dm_.TableCis_Rada, varianty ? dm_.TableVyrVar : nullptr})
            if (t && !t->active()) {
                t->open();
                otevrene_ << t;
            }
    } catch (const StorageError& e) {
        // A storage error ends the opening loop. The tables opened before it stay recorded, and
        // the register still opens.
        Platform::current().error(e.message());
    }
    MenuVarianty->setEnabled(varianty);
    MenuVarianty->setVisible(varianty);
    const QString koren = table().database().root();
    // The unit and pack lists come from files under the database root. closeRegister writes them
    // back, including any units ExitJednotka added in the meantime.
    jednotky_ = nactiSeznam(koren, kSouborDruhMn);
    baleni_ = nactiSeznam(koren, kSouborObjMn);
    // The settings of the run: the price step and the VAT rates as they are now.
    setPrevod(prevod_);
    // The combo boxes are filled before the base class opens the register.
    naplnSeznamy();
    RegisterForm::openRegister();
    StatusBar1->setPanelText(0, QStringLiteral("Formulář výrobky"));
    if (auto* r = findChild<RejstrikVyrobku*>()) r->PoOtevreni();
}

void TFormulVyrobky::closeRegister() {
    // Closing a register that is not open does nothing.
    if (!isOpen()) return;
    zavriCenik();
    // Unsaved component and variant edits are dropped before anything closes.
    for (Table* t : {dm_.TableVyrKomp, dm_.TableVyrVar})
        if (t && (t->state() == TableState::Edit || t->state() == TableState::Insert)) t->cancel();
    try {
        // In chooser mode the main table is left as it is. Otherwise a pending edit is cancelled,
        // and the table is unfiltered and put back in code designation order.
        if (!chooserMode() && table().active()) {
            if (table().state() != TableState::Browse) table().cancel();
            table().setFiltered(false);
            table().setIndexFieldNames(QStringLiteral("Kod_Ozn1;Kod_Ozn2;Nazev"));
        }
    } catch (const StorageError& e) {
        reportStorageError(e);
    }
    RegisterForm::closeRegister();
    try {
        // The helper tables close only after the base class has closed the register.
        for (Table* t : otevrene_)
            if (t->active()) t->close();
    } catch (const StorageError& e) {
        Platform::current().error(e.message());
    }
    otevrene_.clear();
    const QString koren = table().database().root();
    ulozSeznam(koren, kSouborDruhMn, jednotky_);
    ulozSeznam(koren, kSouborObjMn, baleni_);
}

void TFormulVyrobky::naplnSeznamy() {
    Database& db = table().database();
    // Refills a combo box from one field of a table while keeping the text the box showed. The
    // extra items come first, so an empty extra lets the box be cleared. A table missing from the
    // database leaves only the extras.
    auto nacti = [&](QComboBox* c, const QString& adresa, const QString& pole,
                     const QStringList& navic = {}) {
        if (!c) return;
        const QString text = c->currentText();
        c->clear();
        c->addItems(navic);
        if (db.findTable(adresa)) {
            Table t(db, adresa);
            t.open();
            t.setIndexName(QString());
            // Each value is trimmed at its right end before it is listed.
            for (t.first(); !t.eof() && t.hasRecord(); t.next())
                c->addItem(OrizniVpravo(t.field(pole).asString()));
        }
        c->setCurrentText(text);
    };
    nacti(seznam(QStringLiteral("Kod_Ozn1")), QStringLiteral("Ciselnik\\Kod_Ozn1"),
          QStringLiteral("Kod_Ozn1"), {QString()});
    nacti(seznam(QStringLiteral("Cis_Rada")), QStringLiteral("Ciselnik\\Cis_rada"),
          QStringLiteral("Cis_Rada"), {QString()});
    if (QComboBox* dph = seznam(QStringLiteral("DPH"))) {
        dph->clear();
        // The VAT list holds each configured rate in short form. It is rebuilt on every call
        // without keeping the current text.
        for (const Decimal& s : nastaveniProgramu().SazbyDPH)
            dph->addItem(s.toShortString());
    }
    if (QComboBox* mj = seznam(QStringLiteral("DruhMn"))) {
        mj->clear();
        mj->addItems(jednotky_);
    }
    if (QComboBox* obj = seznam(QStringLiteral("Obj_Mn"))) {
        obj->clear();
        obj->addItems(baleni_);
    }
}

// ---- the entry page -------------------------------------------------------------------------

void TFormulVyrobky::vytvorVstup() {
    const NastaveniProgramu& n = nastaveniProgramu();
    auto* page = new QWidget(entryArea());
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(0, 0, 0, 0);
    entryArea()->layout()->addWidget(page);
    // The four groups side by side where the screen is wide enough, else two by two; the page
    // scrolls (its buttons in sight) where it is still larger than the screen.
    QList<QGroupBox*> skupiny;
    auto skupina = [&](const QString& nadpis) {
        auto* g = new QGroupBox(nadpis, page);
        auto* f = new QFormLayout(g);
        f->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
        skupiny << g;
        return f;
    };
    // Makes a bound field box, lists it in boxy_ under its upper-cased name, and notes it as an
    // entry widget with its label.
    auto pole = [&](QFormLayout* f, const char* nazev, const QString& popisek,
                    const QString& napoveda) {
        EditBox* b = fieldBox(QString::fromLatin1(nazev), napoveda, page);
        f->addRow(popisek, b);
        boxy_.insert(QString::fromLatin1(nazev).toUpper(), b);
        noteEntryWidget(QString::fromLatin1(nazev), popisek, b);
        return b;
    };
    // Makes a combo box bound to its field. When the combo is editable and the field is text, its
    // line edit is limited to the field's size.
    auto seznamBox = [&](QFormLayout* f, const char* nazev, const QString& popisek,
                         const QString& napoveda, bool editovatelny, const QStringList& polozky) {
        auto* c = new QComboBox(page);
        c->setObjectName(QStringLiteral("Combo") + QString::fromLatin1(nazev));
        c->setEditable(editovatelny);
        c->addItems(polozky);
        c->setStatusTip(napoveda);
        if (QLineEdit* e = c->lineEdit()) {
            e->setStatusTip(napoveda);
            const Field fld = table().field(QString::fromLatin1(nazev));
            if (fld.kind() == FieldKind::Text) e->setMaxLength(fld.size());
        }
        f->addRow(popisek, c);
        bindWidget(QString::fromLatin1(nazev), c);
        boxy_.insert(QString::fromLatin1(nazev).toUpper(), c);
        noteEntryWidget(QString::fromLatin1(nazev), popisek, c);
        return c;
    };
    // Ties a box to the price engine. The box's focus widget, and for a combo also its line edit,
    // map to the field in cenoveBoxy_. eventFilter turns their focus-in into vstupCeny. User edits
    // go to psaniCeny unless ukazCeny is writing, and leaving the box runs odchodCeny.
    auto cenovy = [&](QWidget* w, PoleCeny p) {
        QWidget* f = fokusBoxu(w);
        cenoveBoxy_.insert(f, p);
        if (auto* c = qobject_cast<QComboBox*>(w); c && c->lineEdit()) {
            cenoveBoxy_.insert(c->lineEdit(), p);
            c->lineEdit()->installEventFilter(this);
            // currentTextChanged also fires on programmatic changes; the ukazuji_ test keeps
            // ukazCeny's own writes from being fed back as typing.
            connect(c, &QComboBox::currentTextChanged, this, [this, p] {
                if (!ukazuji_) psaniCeny(p);
            });
        }
        if (auto* e = qobject_cast<EditBox*>(w))
            connect(e, &EditBox::textEdited, this, [this, p] {
                if (!ukazuji_) psaniCeny(p);
            });
        f->installEventFilter(this);
        watch_->onLeave(f == w ? w : f, [this, p] { odchodCeny(p); });
    };

    // -- the product
    QFormLayout* vyr = skupina(QStringLiteral("Výrobek"));
    EditBox* cislo = pole(vyr, "Cis_vyr", QStringLiteral("Číslo výrobku"),
                          QString::fromUtf16(kCisloVyrobkuVRozsahu));
    QComboBox* rada = seznamBox(vyr, "Cis_Rada", QStringLiteral("Řada"),
                                QStringLiteral("Číselná řada určuje automaticky číslo výrobku, "
                                               "F3 = Hledej"),
                                true, {});
    pole(vyr, "ObjCis", QStringLiteral("Obj.číslo"), QStringLiteral("Objednací číslo výrobku"));
    pole(vyr, "Nazev", QStringLiteral("Název"), QStringLiteral("Název výrobku na 40 znaků"));
    pole(vyr, "NazCizJaz", QStringLiteral("Cizí jazyk"),
         QStringLiteral("Název výrobku v cizím jazyce"));
    EditBox* ean = pole(vyr, "EAN13", QStringLiteral("EAN13"),
                        QStringLiteral("Čárový kód - možné při použití snímače"));
    QComboBox* ko1 =
        seznamBox(vyr, "Kod_Ozn1", QStringLiteral("Kód.označ.1"),
                  QStringLiteral("Kódové označení 1 ze seznamu (F3 - výběr)"), true, {});
    EditBox* ko2 = pole(vyr, "Kod_Ozn2", QStringLiteral("Kód.označ.2"),
                        QStringLiteral("Kódové označení 2 (F3 - výběr)"));
    ko2->setChooser(true);
    // Under the number search, the third designation is a text field of its own, and its box
    // exists only then.
    if (dleCisla()) {
        pole(vyr, "Kod_Ozn3", QStringLiteral("Kód.označ.3"),
             QStringLiteral("Kódové označení 3 - libovolný text"));
    } else {
        // Under the order-code key the designation-3 box shows the order code.
        auto* l = new QLabel(page);
        l->setObjectName(QStringLiteral("LabelObjCis"));
        vyr->addRow(QStringLiteral("Kód.označ.3"), l);
        binding().add(QStringLiteral("ObjCis"), l);
    }
    seznamBox(vyr, "Druh_Pol", QStringLiteral("Druh pol."),
              QStringLiteral("S-skladová,N-neskladová"), false,
              {QStringLiteral("S"), QStringLiteral("N")});
    QComboBox* komplet = seznamBox(vyr, "Druh_Komplet", QStringLiteral("Komplet"),
                                   QStringLiteral("Prázdné - běžný výrobek, K - komplet, S - sada"),
                                   true, {QString(), QStringLiteral("K"), QStringLiteral("S")});
    // The supplier name box is not bound to a field. ukazDodavatele fills it from the read-only
    // Cis_Firmy box, and ExitDodavatel or VyberDodavatele write the supplier number back to that
    // box.
    EditDodavatel = new EditBox(EditBox::Kind::Text, page);
    EditDodavatel->setObjectName(QStringLiteral("EditDodavatel"));
    EditDodavatel->setMaxLength(40);
    EditDodavatel->setHint(QStringLiteral("Zadejte název dodavatele (F3 - Hledej)"));
    EditDodavatel->setChooser(true);
    EditDodavatel->lineEdit()->installEventFilter(this);
    auto* dodavatel = new QHBoxLayout;
    dodavatel->addWidget(EditDodavatel, 1);
    EditBox* cisFirmy =
        fieldBox(QStringLiteral("Cis_Firmy"), QStringLiteral("Číslo dodavatele"), page);
    cisFirmy->setReadOnly(true);
    boxy_.insert(QStringLiteral("CIS_FIRMY"), cisFirmy);
    dodavatel->addWidget(cisFirmy);
    vyr->addRow(QStringLiteral("Dodavatel"), dodavatel);
    // The supplier is required: its name box is the one named and focused when it is missing,
    // and its label is marked as the other required boxes' are.
    noteEntryWidget(QStringLiteral("Cis_Firmy"), QStringLiteral("Dodavatel"), EditDodavatel);
    if (QWidget* popisek = vyr->labelForField(dodavatel)) {
        QFont tucne = popisek->font();
        tucne.setBold(true);
        popisek->setFont(tucne);
        popisek->setToolTip(QStringLiteral("Povinná položka"));
    }
    pole(vyr, "Obj_Cis_Dod", QStringLiteral("Obj.čís.dod"),
         QStringLiteral("Objednací číslo výrobku u dodavatele"));
    LabelStavSkladu = new QLabel(page);
    LabelStavSkladu->setObjectName(QStringLiteral("LabelStavSkladu"));
    vyr->addRow(QStringLiteral("Stav skladu"), LabelStavSkladu);

    // -- packs, rates and groups
    QFormLayout* bal = skupina(QStringLiteral("Balení a zařazení"));
    QComboBox* mj = seznamBox(bal, "DruhMn", QStringLiteral("MJ"),
                              QStringLiteral("Skladová měrná jednotka"), true, {});
    QComboBox* objMn =
        seznamBox(bal, "Obj_Mn", QStringLiteral("Druh bal.dod."),
                  QStringLiteral("Druh balení dodavatele, prázdné - skladové jednotky"), true, {});
    pole(bal, "Baleni_dod", QStringLiteral("Bal.dod."), QStringLiteral("Balení dodavatele"));
    EditBox* cenaZa = pole(bal, "CenaZa", QStringLiteral("Cena za"),
                           QStringLiteral("Za jaké množství jsou prodejní ceny"));
    EditBox* faktor = pole(bal, "Faktor_Bal", QStringLiteral("Faktor bal."),
                           QStringLiteral("Za jaké sklad.množství je určena NC"));
    QComboBox* dph =
        seznamBox(bal, "DPH", QStringLiteral("DPH"), QStringLiteral("Sazba DPH v %"), true, {});
    EditBox* rab = pole(bal, "Cis_RabSkp", QStringLiteral("Rabatní skup."),
                        QStringLiteral("Rabatní skupina výrobku (F3 - výběr)"));
    rab->setChooser(true);
    EditBox* vyn = pole(bal, "PC_Vynskup", QStringLiteral("Výnos.skup."),
                        QStringLiteral("Výnosová skupina výrobku (F3 - výběr)"));
    vyn->setChooser(true);
    pole(bal, "Vaha", QStringLiteral("Váha"), QStringLiteral("Hmotnost jednotky"));
    pole(bal, "MinZas", QStringLiteral("Min.zásoba"),
         QStringLiteral("Doporučená minimální zásoba"));
    pole(bal, "SKP", QStringLiteral("SKP"), QStringLiteral("Kód produkce"));
    EditBox* objem = pole(bal, "Objem", QStringLiteral("Objem (l)"),
                          QStringLiteral("Objem v litrech - podíl jednotky sazby spotřební daně"));
    EditBox* dan = pole(bal, "Spotr_Dan", QStringLiteral("Spotř.daň"),
                        QStringLiteral("Sazba spotřební daně (na jednotku objemu)"));
    EditBox* mena = nullptr;
    EditBox* ncZahr = nullptr;
    EditBox* celSaz = nullptr;
    // The currency and foreign-price boxes exist only when foreign currencies are enabled; the
    // customs rate box also requires that the number search is off. The null pointers make the
    // wiring below skip the boxes that were not made.
    if (n.ZahrMeny) {
        mena = pole(bal, "Kod_Meny", QStringLiteral("Měna"),
                    QStringLiteral("Měna zahraniční nákupní ceny (F3 - výběr)"));
        mena->setChooser(true);
        ncZahr = pole(bal, "NC_Zahr", QStringLiteral("NC zahraniční"),
                      QStringLiteral("Nákupní cena v zahraniční měně"));
        if (!dleCisla()) {
            celSaz = pole(bal, "Cis_CelSaz", QStringLiteral("Celní saz."),
                          QStringLiteral("Číslo celního sazebníku (F3 - výběr)"));
            celSaz->setChooser(true);
        }
    }

    // -- prices
    QFormLayout* cen = skupina(QStringLiteral("Ceny"));
    EditBox* nc = pole(cen, "NC_Netto", QStringLiteral("NC netto bez DPH"),
                       QStringLiteral("Nákupní cena bez DPH za faktor balení"));
    EditBox* minMarze = pole(cen, "Min_Marze", QStringLiteral("Min.marže"),
                             QStringLiteral("Minimální přirážka v % při nejvyšších slevách"));
    EditBox* pcMin = pole(cen, "PC_Min", QStringLiteral("Minimální PC bez DPH"),
                          QStringLiteral("Nejnižší prodejní cena bez DPH, kterou nelze podkročit"));
    EditBox* kalk = pole(cen, "Kalk_Prir", QStringLiteral("Marže VO"),
                         QStringLiteral("Přirážka velkoobchodní ceny k nákupní ceně v %"));
    EditBox* vo = pole(cen, "PC_Zakl", QStringLiteral("VO cena bez DPH"),
                       QStringLiteral("Velkoobchodní základní cena bez DPH a slev"));
    EditBox* moMarze = pole(cen, "MO_Marze", QStringLiteral("Přirážka v % k NC na MO"),
                            QStringLiteral("Přirážka maloobchodní ceny k nákupní ceně v %"));
    EditBox* mo = pole(cen, "MO_Cena", QStringLiteral("MO cena vč.DPH"),
                       QStringLiteral("Maloobchodní cena včetně DPH"));
    LabelMarzeZMO = new QLabel(page);
    LabelMarzeZMO->setObjectName(QStringLiteral("LabelMarzeZMO"));
    LabelMarzeZMO->setStatusTip(QStringLiteral("Zisk jako podíl z maloobchodní ceny bez DPH"));
    cen->addRow(QStringLiteral("Marže z MO %"), LabelMarzeZMO);

    // -- rebates
    QFormLayout* sl = skupina(QStringLiteral("Slevy"));
    pole(sl, "NC_MnRab1", QStringLiteral("Sleva nad množství NC"),
         QStringLiteral("Množství, nad které dodavatel poskytuje další slevu"));
    pole(sl, "NC_Rab1", QStringLiteral("Sleva (%)"), QStringLiteral("Další sleva dodavatele v %"));
    pole(sl, "PC_MnRab1", QStringLiteral("PC-Sleva nad množství 1"),
         QStringLiteral("Množství, od kterého platí sleva 1 (0 - bez množstevních slev)"));
    EditBox* rab1 =
        pole(sl, "PC_Rab1", QStringLiteral("Sleva 1(%)"), QStringLiteral("Množstevní sleva 1 v %"));
    pole(sl, "Pc_MnRab2", QStringLiteral("Množství 2"),
         QStringLiteral("Množství, od kterého platí sleva 2"));
    EditBox* rab2 =
        pole(sl, "PC_Rab2", QStringLiteral("Sleva 2(%)"), QStringLiteral("Množstevní sleva 2 v %"));
    pole(sl, "PC_MnRab3", QStringLiteral("Množství 3"),
         QStringLiteral("Množství, od kterého platí sleva 3"));
    EditBox* rab3 = pole(sl, "PC_Rab3", QStringLiteral("Sleva 3 (%)"),
                         QStringLiteral("Množstevní sleva 3 v %"));

    // -- commands
    auto* tlacitka = new QHBoxLayout;
    ButtonPrepocetPC = new QPushButton(QStringLiteral("Přepočet PC"), page);
    ButtonPrepocetPC->setStatusTip(QStringLiteral(
        "Provede automatický výpočet PC tak, aby PC po nejvyšších slevách byla rovna Minimální PC "
        "bez DPH"));
    ButtonKontrolaCen = new QPushButton(QStringLiteral("&Kontrola cen"), page);
    ButtonKontrolaCen->setStatusTip(
        QStringLiteral("Provede porovnání nejnižší PC a PC po nejvyšších slevách"));
    ButtonPoznamka = new QPushButton(QStringLiteral("Po&známka"), page);
    ButtonPoznamka->setStatusTip(QStringLiteral("Poznámka a obrázek výrobku"));
    for (QPushButton* b : {ButtonPrepocetPC, ButtonKontrolaCen, ButtonPoznamka}) {
        b->setAutoDefault(false);
        tlacitka->addWidget(b);
    }
    tlacitka->addStretch(1);
    // The groups' preferred widths are summed, with spacing, to choose the arrangement.
    int sirka = 0;
    for (QGroupBox* g : skupiny)
        sirka += g->sizeHint().width() + grid->horizontalSpacing();
    // The window's margins and a scroll bar beside the page.
    const bool vRade = sirka + 60 <= roomOnScreen(*this).width();
    // Side by side, group i takes column i of row 0. Two by two, it goes to row i/2, column i%2,
    // so the third group lands at row 1, column 0.
    for (int i = 0; i < skupiny.size(); ++i)
        grid->addWidget(skupiny[i], vRade ? 0 : i / 2, vRade ? i : i % 2);
    // The buttons go below the groups and span all their columns.
    grid->addLayout(tlacitka, vRade ? 1 : 2, 0, 1, vRade ? 4 : 2);
    connect(ButtonPrepocetPC, &QPushButton::clicked, this, [this] { ClickPrepocetPC(); });
    connect(ButtonKontrolaCen, &QPushButton::clicked, this, [this] { ClickKontrolaCen(); });
    connect(ButtonPoznamka, &QPushButton::clicked, this, [this] { PoznamkaClick(); });
    // When an entry navigator is present, it shows only the previous and next actions.
    if (Navigator1) {
        Navigator1->setVisibleActions({Navigator::Prior, Navigator::Next});
        Navigator1->setStatusTip(QStringLiteral("Pohyb po databázi předchozí/další"));
        Navigator1->setToolTip(QStringLiteral("Pohyb po databázi předchozí/další"));
    }

    // -- the price engine's boxes and the leaving rules
    cenovy(nc, PoleCeny::NC_Netto);
    cenovy(minMarze, PoleCeny::Min_Marze);
    cenovy(pcMin, PoleCeny::PC_Min);
    cenovy(kalk, PoleCeny::Kalk_Prir);
    cenovy(vo, PoleCeny::PC_Zakl);
    cenovy(moMarze, PoleCeny::MO_Marze);
    cenovy(mo, PoleCeny::MO_Cena);
    cenovy(dph, PoleCeny::DPH);
    cenovy(faktor, PoleCeny::Faktor_Bal);
    cenovy(cenaZa, PoleCeny::CenaZa);
    cenovy(rab1, PoleCeny::PC_Rab1);
    cenovy(rab2, PoleCeny::PC_Rab2);
    cenovy(rab3, PoleCeny::PC_Rab3);
    cenovy(objem, PoleCeny::Objem);
    cenovy(dan, PoleCeny::Spotr_Dan);
    if (ncZahr) cenovy(ncZahr, PoleCeny::NC_Zahr);
    // These leaving rules run only under the watch's active condition set in the constructor.
    watch_->onLeave(cislo->lineEdit(), [this] { ExitCisVyr(); });
    watch_->onLeave(ean->lineEdit(), [this] { ExitEAN(); });
    watch_->onLeave(rada, [this] { ExitCisRada(); });
    // F3 on the series box opens its list.
    watch_->onF3(rada, [rada] { rada->showPopup(); });
    watch_->onLeave(rab->lineEdit(), [this] { ExitRabSkup(); });
    watch_->onLeave(vyn->lineEdit(), [this] { ExitVynSkup(); });
    watch_->onLeave(EditDodavatel->lineEdit(), [this] { ExitDodavatel(); });
    watch_->onLeave(mj, [this, mj] { ExitJednotka(mj); });
    watch_->onLeave(objMn, [this, objMn] { ExitJednotka(objMn); });
    watch_->onLeave(komplet, [this] { ExitKomplet(); });
    connect(EditDodavatel, &EditBox::chooserRequested, this, [this] { VyberDodavatele(); });
    // Every chooser below follows one pattern. The chooser callback in vybery_, when set, returns
    // true on a choice. The chosen record is then current in the data module's table, and its key
    // is copied into the box. The focus returns to the box either way.
    connect(rab, &EditBox::chooserRequested, this, [this, rab] {
        if (vybery_.rabSkup && vybery_.rabSkup(rab->text()) && dm_.TableRabSkup)
            rab->setText(dm_.TableRabSkup->field(QStringLiteral("Cis_RabSkup")).asString());
        rab->lineEdit()->setFocus();
    });
    connect(vyn, &EditBox::chooserRequested, this, [this, vyn] {
        if (vybery_.vynSkup && vybery_.vynSkup(vyn->text()) && dm_.TableVynSkup)
            vyn->setText(dm_.TableVynSkup->field(QStringLiteral("PC_VynSkup")).asString());
        vyn->lineEdit()->setFocus();
    });
    watch_->onF3(ko1, [this, ko1] {
        if (vybery_.kodOzn1 && vybery_.kodOzn1(ko1->currentText()) && dm_.TableKodOzn1)
            ko1->setCurrentText(dm_.TableKodOzn1->field(QStringLiteral("Kod_Ozn1")).asString());
        ko1->setFocus();
    });
    connect(ko2, &EditBox::chooserRequested, this, [this, ko2] {
        if (vybery_.kodOzn2 && vybery_.kodOzn2(ko2->text()) && dm_.TableKodOzn2)
            ko2->setText(dm_.TableKodOzn2->field(QStringLiteral("Kod_Ozn2")).asString());
        ko2->lineEdit()->setFocus();
    });
    if (mena) {
        watch_->onLeave(mena->lineEdit(), [this] { ExitKodMeny(); });
        connect(mena, &EditBox::chooserRequested, this, [this, mena] {
            if (vybery_.mena && vybery_.mena(mena->text()) && dm_.TableZeme)
                mena->setText(dm_.TableZeme->field(QStringLiteral("KOD_Meny")).asString());
            // The engine takes the currency box's text even when nothing was chosen.
            ceny_->setKodMeny(mena->text());
            mena->lineEdit()->setFocus();
        });
    }
    if (celSaz) {
        watch_->onLeave(celSaz->lineEdit(), [this] { ExitCelniSazba(); });
        connect(celSaz, &EditBox::chooserRequested, this, [this, celSaz] {
            if (vybery_.celSaz && vybery_.celSaz(celSaz->text()) && dm_.TableClo)
                celSaz->setText(dm_.TableClo->field(QStringLiteral("Cis_celsaz")).asString());
            ceny_->setCelniSazba(celSaz->text());
            celSaz->lineEdit()->setFocus();
        });
    }
    // Entering a record starts at the name box.
    setFirstEntryWidget(edit(QStringLiteral("Nazev"))->lineEdit());
}

void TFormulVyrobky::ukazCeny() {
    // Set while writing, so the combos' text-change handlers and the focus-in filter ignore these
    // changes.
    ukazuji_ = true;
    QWidget* fokus = QApplication::focusWidget();
    for (auto it = cenoveBoxy_.constBegin(); it != cenoveBoxy_.constEnd(); ++it) {
        const QString text = textCeny(ceny_->hodnota(it.value()), it.value());
        // The box being typed into keeps the user's spelling of its value ("297,5" as typed);
        // every other price box shows the value in its format ("297,50"). The VAT rate keeps
        // the spelling of its list ("21").
        const bool formatuj = it.key() != fokus && it.value() != PoleCeny::DPH;
        if (auto* e = qobject_cast<QLineEdit*>(it.key())) {
            // The line of an edit box or of the VAT combo box.
            const bool jina = hodnotaTextu(e->text()) != hodnotaTextu(text) ||
                              e->text().trimmed().isEmpty() != text.isEmpty();
            // A box holding "abc" parses to no value, just as the engine's empty text does, so
            // only the emptiness test gets it cleared.
            if (jina || (formatuj && e->text() != text)) e->setText(text);
        } else if (auto* c = qobject_cast<QComboBox*>(it.key())) {
            // Combo boxes are compared by value only, so a list entry like "21" is kept while the
            // engine holds 21.00.
            if (hodnotaTextu(c->currentText()) != hodnotaTextu(text)) c->setCurrentText(text);
        }
    }
    ukazuji_ = false;
    // The margin label is refreshed after all the boxes have been written.
    LabelMarzeZMO->setText(ceny_->marzeZMO().toString(2));
}

// Returns the price field whose box has the focus, or none; saveEntry passes it to the engine's
// save check.
std::optional<PoleCeny> TFormulVyrobky::poleSFokusem() const {
    QWidget* f = QApplication::focusWidget();
    if (f && cenoveBoxy_.contains(f)) return cenoveBoxy_.value(f);
    return std::nullopt;
}

// Carries out an engine reaction. It beeps when asked. A message is shown as an error when its
// title is empty or the error caption, and as information otherwise. The focus moves to the named
// field's box (for a combo, its line edit), with the text selected when asked. Returns false when
// the reaction refuses.
bool TFormulVyrobky::reakce(const ReakceCen& r) {
    Platform& p = Platform::current();
    if (r.pip) p.beep();
    if (!r.zprava.isEmpty()) {
        const QString titulek = r.titulek.isEmpty() ? caption::Chyba : r.titulek;
        if (titulek == caption::Chyba)
            p.error(r.zprava);
        else
            p.information(r.zprava, titulek);
    }
    if (r.fokus) {
        const QString nazev = nazevPoleCeny(*r.fokus);
        if (QWidget* w = box(nazev)) {
            QWidget* f = fokusBoxu(w);
            if (auto* c = qobject_cast<QComboBox*>(w); c && c->lineEdit()) f = c->lineEdit();
            f->setFocus();
            if (r.vybrat)
                if (auto* e = qobject_cast<QLineEdit*>(f)) e->selectAll();
        }
    }
    return !r.odmitnuto;
}

void TFormulVyrobky::vstupCeny(PoleCeny p) {
    // Tab from "Měna" enters the foreign price before the currency box's own rule has run: the
    // engine hears the code as it stands, so that a currency just typed does not send the focus
    // on as a missing one.
    if (p == PoleCeny::NC_Zahr)
        if (EditBox* mena = edit(QStringLiteral("Kod_Meny"))) ceny_->setKodMeny(mena->text());
    reakce(ceny_->vstup(p));
}

// Passes the text of the field's box to the engine while it is being typed; for the VAT combo this
// is its current text. Unparsable text is passed as no value.
void TFormulVyrobky::psaniCeny(PoleCeny p) {
    QWidget* w = box(nazevPoleCeny(p));
    QString text;
    if (auto* e = qobject_cast<EditBox*>(w))
        text = e->text();
    else if (auto* c = qobject_cast<QComboBox*>(w))
        text = c->currentText();
    ceny_->psani(p, hodnotaTextu(text));
}

void TFormulVyrobky::odchodCeny(PoleCeny p) {
    // The boxes show the engine's settled values before the reaction's message or focus change, so
    // a refusal points at boxes that are already up to date.
    const ReakceCen r = ceny_->odchod(p);
    ukazCeny();
    reakce(r);
}

void TFormulVyrobky::loadEntry() {
    // Set while the base class fills the boxes, so their change signals are not taken as typing.
    ukazuji_ = true;
    RegisterForm::loadEntry();
    ukazuji_ = false;
    Table& t = table();
    // An insert counts as a record before anything is stored, so a new product's defaults reach
    // the engine.
    const bool zaznam = t.hasRecord() || t.state() == TableState::Insert;
    for (int i = 0; i < kPocetPoliCeny; ++i) {
        const PoleCeny p = PoleCeny(i);
        const int f = t.fieldIndex(nazevPoleCeny(p));
        // Each price field goes to the engine as its stored value. It goes as no value when there
        // is no record, when the table lacks the field, or when the field is null.
        ceny_->nastav(p, zaznam && f >= 0 && !t.field(f).isNull()
                             ? std::optional<Decimal>(t.field(f).asDecimal())
                             : std::nullopt);
    }
    auto text = [&](const char* pole) {
        return zaznam ? t.field(QString::fromLatin1(pole)).asString() : QString();
    };
    ceny_->setKodMeny(text("Kod_Meny"));
    ceny_->setCelniSazba(text("Cis_CelSaz"));
    const QVariant skupina = zaznam ? t.field(QStringLiteral("Cis_RabSkp")).value() : QVariant();
    // A null rebate group gives the engine no group, rather than group 0.
    ceny_->setRabatovaSkupina(skupina.isNull() ? std::nullopt
                                               : std::optional<int>(skupina.toInt()));
    ukazCeny();
    ukazDodavatele(zaznam);
    ukazObrazek();
    // The boxes as shown now, formatted prices included, become the loaded state that
    // binding().modified() is judged against in saveEntry.
    binding().keepAsLoaded();
    obrazekZmenen_ = false;
    // Clearing the remembered EAN lets ExitEAN warn again for the next record.
    varovanoEAN_.clear();
}

void TFormulVyrobky::ukazDodavatele(bool zprava) {
    // With no supplier number the name stays empty and no message is given. With a number that
    // matches no firm, the name stays empty, and the notice is shown only when zprava is set.
    const std::optional<qlonglong> cislo = edit(QStringLiteral("Cis_Firmy"))->integerValue();
    std::optional<QString> nazev;
    if (cislo) nazev = NazevFirmy(table().database(), *cislo);
    EditDodavatel->setText(nazev.value_or(QString()));
    // A product without a supplier yet (a new one) is not reported.
    if (zprava && cislo && !nazev)
        Platform::current().information(QStringLiteral("Nenalezen dodavatel"));
}

void TFormulVyrobky::openEntry() {
    Table& t = table();
    const bool novy = t.state() == TableState::Insert;
    loadEntry();
    // The number and series are editable only for a new product. Clearing radaCisla_ makes the
    // series rule draw a number afresh.
    edit(QStringLiteral("Cis_vyr"))->setEnabled(novy);
    seznam(QStringLiteral("Cis_Rada"))->setEnabled(novy);
    radaCisla_.clear();
    if (novy) {
        LabelStavSkladu->clear();
    } else {
        // The total over every warehouse: a stock row of the warehouse "" rarely exists.
        LabelStavSkladu->setText(
            t.field(QStringLiteral("SklZas_Ks")).isNull()
                ? QString()
                : t.field(QStringLiteral("SklZas_Ks")).asDecimal().toString(2));
    }
    showEntryPage();
    // A new product starts at its number series.
    if (novy) seznam(QStringLiteral("Cis_Rada"))->setFocus();
}

void TFormulVyrobky::NovyClick() {
    // Works only from the browse page of an open table.
    if (entryShown() || !table().active()) return;
    Table& t = table();
    try {
        t.insert();
        // A new product takes the first valid VAT rate and the first number series.
        const QVector<Decimal>& sazby = nastaveniProgramu().SazbyDPH;
        // With no VAT rates configured, the field keeps whatever value the insert gave it.
        if (!sazby.isEmpty()) t.field(QStringLiteral("DPH")).setDecimal(sazby.front());
        if (const TableDef* rady = t.database().findTable(QStringLiteral("Ciselnik\\Cis_rada"))) {
            Table r(t.database(), rady->address());
            r.open();
            r.setIndexName(QString());
            r.first();
            // When the series table is empty or absent, the new product gets no series.
            if (r.hasRecord())
                t.field(QStringLiteral("Cis_Rada"))
                    .setString(r.field(QStringLiteral("Cis_Rada")).asString());
        }
    } catch (const StorageError& e) {
        reportStorageError(e);
        return;
    } catch (const Abort&) {
        return;
    }
    openEntry();
}

void TFormulVyrobky::OpravaClick() {
    RegisterForm::OpravaClick();
}

void TFormulVyrobky::cancelEntry() {
    // The detail tables are cancelled and the price list is closed before the base class cancels
    // the main record.
    for (Table* d : {dm_.TableVyrKomp, dm_.TableVyrVar})
        if (d && (d->state() == TableState::Edit || d->state() == TableState::Insert)) d->cancel();
    zavriCenik();
    RegisterForm::cancelEntry();
}

bool TFormulVyrobky::saveEntry() {
    Table& t = table();
    if (t.state() != TableState::Edit && t.state() != TableState::Insert) return true;
    // A click on "&Ok" left a box whose leaving rule has not run yet: it runs first, as saving
    // with the focus in a price box runs that box's rule. The focus a refusal gives to the box
    // in error is no leaving of the box the user was in: those rules do not run.
    watch_->runPending();
    // Whichever path leaves saveEntry, the leaving rules queued during it are discarded on return.
    struct BezPravidel {
        BoxWatch* w;
        ~BezPravidel() { w->discardPending(); }
    } bezPravidel{watch_};
    EditBox* cislo = edit(QStringLiteral("Cis_vyr"));
    // The engine checks the prices knowing which box has the focus. The boxes are refreshed before
    // its reaction is carried out.
    const ReakceCen r = ceny_->kontrolaUlozeni(poleSFokusem());
    ukazCeny();
    if (!reakce(r)) return false;
    if (t.state() == TableState::Insert) {
        const std::optional<qlonglong> n = cislo->integerValue();
        // Only a new product's number is range-checked here. An empty number passes, while 0 or
        // 10000000 is refused with the focus on the number box.
        if (n && (*n < 1 || *n > 9999999)) {
            Platform::current().error(QString::fromUtf16(kCisloVyrobkuVRozsahu));
            cislo->lineEdit()->setFocus();
            return false;
        }
    }
    // A product reached and left unchanged is not stamped nor posted.
    if (t.state() == TableState::Edit && !binding().modified() && !obrazekZmenen_) {
        t.cancel();
        return true;
    }
    // The boxes are written to the record before the required-field check runs.
    if (!storeEntry()) return false;
    // A required box left empty is named, and gets the focus; nothing else changes.
    if (!checkRequiredFields()) return false;
    try {
        // The change stamp is set only after every check has passed.
        t.field(QStringLiteral("Dat_Zmen")).setDateTime(QDateTime::currentDateTime());
    } catch (const StorageError& e) {
        reportStorageError(e);
        return false;
    }
    // Another copy's change of the product meanwhile is told, as in every register.
    if (!postEntry()) return false;
    // After a successful post, the picture counts as saved.
    obrazekZmenen_ = false;
    return true;
}

// ---- the leaving rules of the other boxes ----------------------------------------------------

void TFormulVyrobky::ExitCisVyr() {
    EditBox* cislo = edit(QStringLiteral("Cis_vyr"));
    // Acts only for a new product whose number box is still enabled.
    if (table().state() != TableState::Insert || !cislo->isEnabled()) return;
    const QString text = cislo->text().trimmed();
    if (text.isEmpty()) return;
    const std::optional<qlonglong> n = cislo->integerValue();
    // Zero, a negative number, more than seven digits or non-numeric text is refused, and the
    // focus stays in the box.
    if (!n || *n < 1 || *n > 9999999) {
        Platform::current().error(QString::fromUtf16(kCisloVyrobkuVRozsahu));
        cislo->lineEdit()->setFocus();
        return;
    }
    // Left for a command ("&Ok", a page's button) the number is not settled: the box stays
    // open, and an order code typed stays (an empty one takes the number, as moving on gives
    // it), so that a save refused for another box leaves the form as it was.
    if (qobject_cast<QAbstractButton*>(watch_->leftFor())) {
        if (EditBox* objCis = edit(QStringLiteral("ObjCis")); objCis && objCis->isBlank())
            objCis->setText(QString::number(*n));
        return;
    }
    // Once the number is accepted, the order code becomes the number, so 12 gives "12". The number
    // and the series are then locked for the rest of the entry.
    edit(QStringLiteral("ObjCis"))->setText(QString::number(*n));
    cislo->setEnabled(false);
    seznam(QStringLiteral("Cis_Rada"))->setEnabled(false);
    // On to the code designation, unless a click chose another box.
    if (watch_->leftBy() != Qt::MouseFocusReason)
        if (QComboBox* ko1 = seznam(QStringLiteral("Kod_Ozn1"))) ko1->setFocus();
}

void TFormulVyrobky::ExitEAN() {
    const QString kod = edit(QStringLiteral("EAN13"))->text().trimmed();
    // VarovaniEAN gives an empty text when it has nothing to warn about.
    const QString varovani = VarovaniEAN(kod);
    // Said once for a code as typed; the code stays (old stock may carry such codes).
    if (varovani.isEmpty() || kod == varovanoEAN_) return;
    varovanoEAN_ = kod;
    Platform::current().warning(varovani, caption::Varovani);
}

void TFormulVyrobky::ExitCisRada() {
    EditBox* cislo = edit(QStringLiteral("Cis_vyr"));
    QComboBox* rada = seznam(QStringLiteral("Cis_Rada"));
    if (table().state() != TableState::Insert || !cislo->isEnabled()) return;
    const QString r = rada->currentText().trimmed();
    // A number is drawn only when the series changed or the number box is empty, so leaving the
    // same series twice draws one number.
    if (r.isEmpty() || (r == radaCisla_ && !cislo->text().trimmed().isEmpty())) return;
    if (!dm_.TableCis_Rada) return;
    try {
        if (!dm_.TableCis_Rada->active()) dm_.TableCis_Rada->open();
        const int n = CisloZRady(*dm_.TableCis_Rada, table(), r);
        // A non-positive result leaves the number box as it was.
        if (n <= 0) return;
        cislo->setText(QString::number(n));
        radaCisla_ = r;
    } catch (const StorageError& e) {
        reportStorageError(e);
    } catch (const Abort&) {
    }
}

void TFormulVyrobky::ExitKodMeny() {
    EditBox* mena = edit(QStringLiteral("Kod_Meny"));
    if (!mena) return;
    const QString kod = mena->text().trimmed();
    // An empty code clears the engine's currency and moves the focus to the net purchase price.
    if (kod.isEmpty()) {
        ceny_->setKodMeny(QString());
        edit(QStringLiteral("NC_Netto"))->lineEdit()->setFocus();
        return;
    }
    // A known code gives the engine the code MenaDleKodu returns. An unknown code opens the
    // chooser and keeps the focus in the box.
    if (const std::optional<QString> k = MenaDleKodu(table().database(), kod)) {
        ceny_->setKodMeny(*k);
        return;
    }
    if (vybery_.mena && vybery_.mena(kod) && dm_.TableZeme)
        mena->setText(dm_.TableZeme->field(QStringLiteral("KOD_Meny")).asString());
    ceny_->setKodMeny(mena->text());
    mena->lineEdit()->setFocus();
}

void TFormulVyrobky::ExitCelniSazba() {
    EditBox* saz = edit(QStringLiteral("Cis_CelSaz"));
    if (!saz) return;
    // The engine gets the text first; an empty rate ends there, without refreshing the boxes.
    ceny_->setCelniSazba(saz->text());
    if (saz->text().trimmed().isEmpty()) return;
    // A rate the engine does not accept opens the chooser. A chosen rate is given to the engine
    // and checked again, and the focus stays in the box either way.
    if (!ceny_->odchodCelniSazby()) {
        if (vybery_.celSaz && vybery_.celSaz(saz->text()) && dm_.TableClo) {
            saz->setText(dm_.TableClo->field(QStringLiteral("Cis_celsaz")).asString());
            ceny_->setCelniSazba(saz->text());
            ceny_->odchodCelniSazby();
        }
        saz->lineEdit()->setFocus();
    }
    // The boxes are refreshed once the rate is settled.
    ukazCeny();
}

void TFormulVyrobky::ExitRabSkup() {
    EditBox* rab = edit(QStringLiteral("Cis_RabSkp"));
    const std::optional<qlonglong> n = rab->integerValue();
    // A blank box means no rebate group for the engine.
    if (rab->text().trimmed().isEmpty()) {
        ceny_->setRabatovaSkupina(std::nullopt);
        return;
    }
    // A non-numeric or unknown group opens the chooser and keeps the focus in the box. The engine
    // then gets whatever number the box holds afterwards, or no group.
    if (!n || !ExistujeZaznam(table().database(), QStringLiteral("Ciselnik\\RabSkup"),
                              QStringLiteral("Cis_RabSkup"), *n)) {
        if (vybery_.rabSkup && vybery_.rabSkup(rab->text()) && dm_.TableRabSkup)
            rab->setText(dm_.TableRabSkup->field(QStringLiteral("Cis_RabSkup")).asString());
        rab->lineEdit()->setFocus();
    }
    const std::optional<qlonglong> skupina = rab->integerValue();
    ceny_->setRabatovaSkupina(skupina ? std::optional<int>(int(*skupina)) : std::nullopt);
}

void TFormulVyrobky::ExitVynSkup() {
    EditBox* vyn = edit(QStringLiteral("PC_Vynskup"));
    if (vyn->text().trimmed().isEmpty()) return;
    const std::optional<qlonglong> n = vyn->integerValue();
    // A known revenue group needs nothing more; any other value opens the chooser, and the focus
    // stays in the box.
    if (n && ExistujeZaznam(table().database(), QStringLiteral("Ciselnik\\VynSkup"),
                            QStringLiteral("PC_VynSkup"), *n))
        return;
    if (vybery_.vynSkup && vybery_.vynSkup(vyn->text()) && dm_.TableVynSkup)
        vyn->setText(dm_.TableVynSkup->field(QStringLiteral("PC_VynSkup")).asString());
    vyn->lineEdit()->setFocus();
}

void TFormulVyrobky::ExitDodavatel() {
    const QString nazev = EditDodavatel->text().trimmed();
    if (nazev.isEmpty()) { // a supplier is required
        EditDodavatel->lineEdit()->setFocus();
        return;
    }
    // A name FirmaDleNazvu finds sets the supplier number; any other name opens the chooser.
    if (const std::optional<qint64> n = FirmaDleNazvu(table().database(), nazev)) {
        edit(QStringLiteral("Cis_Firmy"))->setText(QString::number(*n));
        return;
    }
    VyberDodavatele();
}

void TFormulVyrobky::VyberDodavatele() {
    // Only a choice that leaves a current firm record fills both the number and the name; the
    // focus returns to the name box either way.
    if (vybery_.firma && vybery_.firma(EditDodavatel->text().trimmed()) && dm_.TableFir &&
        dm_.TableFir->hasRecord()) {
        edit(QStringLiteral("Cis_Firmy"))
            ->setText(dm_.TableFir->field(QStringLiteral("Cis_firmy")).asString());
        EditDodavatel->setText(dm_.TableFir->field(QStringLiteral("Nazev")).asString());
    }
    EditDodavatel->lineEdit()->setFocus();
}

void TFormulVyrobky::ExitJednotka(QComboBox* c) {
    // The list is picked by which combo was left: the unit box's list for the unit box, the
    // supplier pack list otherwise.
    QStringList& seznamJednotek = c == seznam(QStringLiteral("DruhMn")) ? jednotky_ : baleni_;
    const QString j = c->currentText().trimmed();
    if (j.isEmpty() || seznamJednotek.contains(j)) return;
    // A unit missing from the list is added only when the user agrees, and closeRegister then
    // saves it with the list. On refusal the text stays in the box but is not listed.
    if (!Platform::current().askYesNo(kOtazkaNovaPolozka)) return;
    seznamJednotek << j;
    c->addItem(j);
    c->setCurrentText(j);
}

void TFormulVyrobky::ExitKomplet() {
    const QString k = seznam(QStringLiteral("Druh_Komplet"))->currentText().trimmed();
    // Only empty, "K" and "S" pass. Any other value is reported but stays in the box.
    if (k.isEmpty() || k == QLatin1String("K") || k == QLatin1String("S")) return;
    Platform::current().beep();
    Platform::current().error(QString::fromUtf16(kPolozkaZeSeznamu));
}

// ---- commands of the entry page --------------------------------------------------------------

void TFormulVyrobky::ClickPrepocetPC() {
    // Works only while a record is being edited or inserted. The boxes show the recalculated
    // prices before the reaction is carried out.
    if (table().state() != TableState::Edit && table().state() != TableState::Insert) return;
    const ReakceCen r = ceny_->PrepocetPC();
    ukazCeny();
    reakce(r);
}

void TFormulVyrobky::PrecislovaniClick() {
    // Works only from the browse page with a current record, and then only after a yes and a new
    // number.
    if (entryShown() || !table().active() || !table().hasRecord()) return;
    Platform& p = Platform::current();
    if (!p.askYesNo(QString::fromUtf16(kOtazkaPrecislovat))) return;
    QString odpoved = table().field(QStringLiteral("Cis_vyr")).asString();
    if (!askValue(QString::fromUtf16(kNoveCisloVyrobku), QString::fromUtf16(kNoveCisloVyrobku),
                  odpoved))
        return;
    VysledekPrecislovani v;
    {
        // The busy cursor lasts only for the renumbering itself.
        BusyCursor busy;
        v = PrecislujVyrobek(table(), odpoved);
    }
    if (!v.zprava.isEmpty()) {
        // A message titled with the error caption, or with no title, is shown as an error; any
        // other is shown as a warning with its title.
        if (v.titulek == caption::Chyba || v.titulek.isEmpty())
            p.error(v.zprava);
        else
            p.warning(v.zprava, v.titulek);
    }
    // The grid is reloaded and synced to the table whatever the outcome.
    DbGrid1->gridModel()->reload();
    DbGrid1->syncToTable();
}

bool TFormulVyrobky::eventFilter(QObject* watched, QEvent* event) {
    // A price box's focus-in is its entry into the engine. It is not taken as one while ukazCeny
    // writes, while the watch runs leaving rules, or when the focus returns from a popup or a
    // window activation.
    if (event->type() == QEvent::FocusIn && entryShown() && !ukazuji_) {
        if (auto* w = qobject_cast<QWidget*>(watched); w && cenoveBoxy_.contains(w)) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason &&
                !watch_->running())
                vstupCeny(cenoveBoxy_.value(w));
        }
    }
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        const bool plain = k->modifiers() == Qt::NoModifier || k->modifiers() == Qt::KeypadModifier;
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        // Escape on the component, variant or price-list page drops their unsaved edits, closes
        // the price list and returns to the browse page. Inside the component or variant grid this
        // happens without asking; elsewhere only after the escape question. The key is consumed
        // even when the answer is no.
        if (plain && k->key() == Qt::Key_Escape &&
            (stranka(TabSheetKomplet) || stranka(TabSheetVarianty) || stranka(TabSheetCenik))) {
            const bool vMrizce = watched == GridKomplet || watched == GridVarianty;
            if (vMrizce || Platform::current().askYesNo(config().escapeQuestion)) {
                for (Table* d : {dm_.TableVyrKomp, dm_.TableVyrVar, dm_.TCenik_ZAK})
                    if (d && d->active() &&
                        (d->state() == TableState::Edit || d->state() == TableState::Insert))
                        d->cancel();
                zavriCenik();
                showBrowsePage();
            }
            return true;
        }
        // Enter in the component key box, and Enter or Tab in the price-list firm box, run their
        // own handlers. The key is consumed, so Tab does not also move the focus.
        if (plain && enter && EditKlicKomponenty && watched == EditKlicKomponenty->lineEdit()) {
            KlicKomponentyEnter();
            return true;
        }
        if (plain && (enter || k->key() == Qt::Key_Tab) && EditCenikFirma &&
            watched == EditCenikFirma->lineEdit()) {
            FirmaCenyEnter();
            return true;
        }
    }
    return RegisterForm::eventFilter(watched, event);
}

} // namespace brix
