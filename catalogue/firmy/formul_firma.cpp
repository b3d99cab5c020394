/*
 * The partner register's form: a RegisterForm over the shared partner table, with its entry page
 * built in code and a second page for meeting notes, kept in a separate notes table with its own
 * binding and navigator. openRegister opens the look-up tables, reads the saved areas and the
 * offered partner number, fills the combo boxes and moves to the last partner. closeRegister
 * cancels pending edits, closes only what it opened and writes the areas and the number back.
 * Entry widgets are kept in boxy_ under upper-cased field names so box() and seznam() can find
 * them. While a partner is being edited, a BoxWatch routes F3 and leaving a box to the look-ups
 * and checks.
 */
#include "formul_firma.h"

#include "datacis.h"
#include "firmy.h"
#include "platform.h"
#include "table_rules.h"
#include "util/nastaveni.h"
#include "util/text_utils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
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

// The Escape question on the notes page; a yes cancels the note being written and returns to the
// browse page.
const QString kOtazkaKonec = QStringLiteral("Chceš opravdu skončit bez záznamu");

// The register's whole setup: caption, default order Zkr_nazev, grid columns, and the search,
// sort, range and print menus. The three range items are Fixed and carry no field, so rozsahItem
// answers them by index 0, 1 and 2.
RegisterConfig konfigurace() {
    RegisterConfig c;
    c.caption = QStringLiteral("Firmy");
    c.order = QStringLiteral("Zkr_nazev");
    c.columns = {{"Cis_firmy", "Číslo firmy", 0},
                 {"Zkr_nazev", "Zkrác.název", 0},
                 {"Nazev", "Název", 0},
                 {"Mesto", "Město", 0},
                 {"ICO", "IČO", 0},
                 {"DIC", "DIČ", 0},
                 {"Cis_obor", "Obor", 0},
                 {"PSC", "PSČ", 0},
                 {"Ulice", "Ulice", 0},
                 {"Jmeno", "Název2", 0},
                 {"Platce_DPH", "Plátce DPH", 0},
                 {"Tlf1", "Telefon1", 0},
                 {"Tlf2", "Telefon2", 0},
                 {"Tlf3", "Telefon3", 0},
                 {"Kontakt1", "Kontakt1", 0},
                 {"Kontakt2", "Kontakt2", 0},
                 {"Kontakt3", "Kontakt3", 0},
                 {"Fax", "Fax", 0},
                 {"PC_Skonto", "Skonto", 0},
                 {"Cinnost", "Činnost", 0},
                 {"Dealer", "Dealer", 0},
                 {"Druh", "Druh", 0},
                 {"Ozn_nap", "Účetní náp.", 0},
                 {"Zpus_platby", "Způsob platby", 0},
                 {"Zast_dodavek", "Zastav.dod.", 0},
                 {"Max_dluh", "Max.Dluh", 0},
                 {"Oblast", "Oblast", 0},
                 {"Stav_Dluhu", "Stav dluhu", 0},
                 {"Mail_Box", "Mail box", 0},
                 {"Uc_jednotka", "Účet.jednotka", 0},
                 {"Hosp_smlouva", "Hosp.smlouva", 0},
                 {"Bank_Ucet", "Bank.účet", 0},
                 {"Bank_Kod", "Kód", 0}};
    // Rows can be marked; the third range item, "Označené věty", filters to the marked ones
    // through filterMarkedRecords on Cis_firmy.
    c.markRows = true;
    c.searchItems = {{QStringLiteral("&Zkrácený název"), QStringLiteral("Zkr_Nazev")},
                     {QStringLiteral("&Název firmy"), QStringLiteral("Nazev")},
                     {QStringLiteral("&Firma-číslo"), QStringLiteral("Cis_Firmy")},
                     {QStringLiteral("&Město"), QStringLiteral("Mesto")},
                     {QStringLiteral("&IČO"), QStringLiteral("ICO")}};
    c.sortMenuCaption = QStringLiteral("Tří&dění");
    // The order of these items must match kPopisyPoradi, because the constructor connects
    // sortActions[i] to the label at index i.
    c.sortItems = {{QStringLiteral("&Název"), QStringLiteral("Nazev")},
                   {QStringLiteral("&Císlo firmy"), QStringLiteral("Cis_Firmy")},
                   {QStringLiteral("&Zkrác.název"), QStringLiteral("Zkr_nazev")},
                   {QStringLiteral("&IČO"), QStringLiteral("ICO")},
                   {QStringLiteral("&Město"), QStringLiteral("Mesto")}};
    // Answered by the form itself (rozsahItem).
    c.rangeItems = {{QStringLiteral("&Název"), {}, RangeItem::Kind::Fixed, {}, {}},
                    {QStringLiteral("&Město"), {}, RangeItem::Kind::Fixed, {}, {}},
                    {QStringLiteral("Označené věty"), {}, RangeItem::Kind::Fixed, {}, {}}};
    c.printItems = {{QStringLiteral("&Seznam firem"), QStringLiteral("ciselnik\\Firmy"), {}},
                    {QStringLiteral("&Vizitky"), QStringLiteral("ciselnik\\FirVizitky"), {}}};
    c.printManagerPrefix = QStringLiteral("PrFi");
    // The boxes that say so carry the "brixF6" property set at the end of vytvorVstup, and
    // eventFilter turns F6 in them into ButtonOkClick.
    c.f6Saves = false; // only in the boxes that say so
    c.entryNavigator = true;
    // Refuses a save whose Cis_firmy fails PlatneCisloFirmy, i.e. lies outside 1 .. 9999999. For
    // example, 0 or 10000000 shows the range message, puts the cursor back in the number box and
    // returns false, so the record is not posted.
    c.checkBeforeSave = [](RegisterForm& r) {
        if (PlatneCisloFirmy(r.table().field(QStringLiteral("Cis_firmy")).value())) return true;
        Platform::current().error(QString::fromUtf16(kCisloFirmyMimoRozsah));
        // The number box is found through the binding; if it is missing or is not an EditBox, only
        // the message is shown.
        if (QWidget* b = r.binding().box(QStringLiteral("Cis_firmy")))
            if (auto* e = qobject_cast<EditBox*>(b)) e->lineEdit()->setFocus();
        return false;
    };
    return c;
}

// The order labels of "Tří&dění", in the order of its items.
const QStringList kPopisyPoradi = {QStringLiteral("Nazev"), QStringLiteral("Cis_Firmy"),
                                   QStringLiteral("Zkr_Nazev"), QStringLiteral("IČO"),
                                   QStringLiteral("Město")};

} // namespace

// Both the partner table and the notes table come from TDataCis::sdilena under their register
// paths. zapisyBinding_ binds the note boxes built later in vytvorZapisy to zapisy_.
TFormulFirma::TFormulFirma(TDataCis& dm, QWidget* parent)
    : RegisterForm(TDataCis::sdilena(dm.TableFir, QStringLiteral("Ciselnik\\Firmy")), konfigurace(),
                   parent),
      dm_(dm), zapisy_(TDataCis::sdilena(dm.TableFir_Zapis, QStringLiteral("Ciselnik\\Fir_Zapis"))),
      zapisyBinding_(zapisy_) {
    setObjectName(QStringLiteral("TFormulFirma"));
    // The watch fires only while the entry page is shown and the partner is in Edit or Insert.
    // This keeps F3 look-ups and leave checks silent while browsing.
    watch_ = new BoxWatch(this);
    watch_->setActive([this] {
        return entryShown() &&
               (table().state() == TableState::Edit || table().state() == TableState::Insert);
    });

    // The order label beside the search column's.
    if (auto* row = qobject_cast<QHBoxLayout*>(TabSheetBrowse->layout()->itemAt(0)->layout())) {
        // The static "Třídění" label goes at position 1 of the browse page's first row, and
        // LabelIndex goes at its end. If that row is not a horizontal layout, LabelIndex stays
        // null, which is why ukazPoradi tests it.
        row->insertWidget(1, new QLabel(QStringLiteral("Třídění"), TabSheetBrowse));
        LabelIndex = new QLabel(TabSheetBrowse);
        LabelIndex->setObjectName(QStringLiteral("LabelIndex"));
        row->addWidget(LabelIndex);
    }
    // Panel 2 holds the filter text that the range commands set or clear.
    StatusBar1->setPanelCount(3);

    // An extra search item for a part of the name, answered by NazevObsahujeClick.
    MenuNazevObsahuje = MenuHledej->addAction(QStringLiteral("Název obsahuje"));
    connect(MenuNazevObsahuje, &QAction::triggered, this, [this] { NazevObsahujeClick(); });
    // "&Filtr" last, after the ranges.
    MenuRozsah->removeAction(MenuFiltr);
    MenuRozsah->addAction(MenuFiltr);
    // The third range action, "Označené věty"; value(2) gives null when fewer than three range
    // actions exist.
    MenuOznaceneVety = rangeActions.value(2);
    // "&Zápisy" opens the notes page of the current partner and sits just before Export in the
    // functions menu.
    MenuZapisy = new QAction(QStringLiteral("&Zápisy"), this);
    MenuFunkce->insertAction(MenuExport, MenuZapisy);
    MenuExport->setText(QStringLiteral("Export"));
    connect(MenuZapisy, &QAction::triggered, this, [this] { ZapisyClick(); });
    // Sort item i shows label i of kPopisyPoradi; past the end of the list, value(i) gives an
    // empty label.
    for (int i = 0; i < sortActions.size(); ++i)
        connect(sortActions[i], &QAction::triggered, this,
                [this, i] { ukazPoradi(kPopisyPoradi.value(i)); });

    // The notes page is added to PageControl1 after the entry page has been built into
    // entryArea().
    vytvorVstup();
    vytvorZapisy();
    resize(1100, 620);
}

// The navigator is a child widget, and Qt deletes it only after the form's own members, including
// zapisyTarget_, have been destroyed. Detaching it first means it never holds a pointer to a freed
// target.
TFormulFirma::~TFormulFirma() {
    if (NavigatorZapisy) NavigatorZapisy->setTarget(nullptr);
}

// The lookup uses the upper-cased name, so "Kod_Meny" and "KOD_MENY" find the same box. It gives
// null for a name never registered or for a widget that is not an EditBox, such as a check box.
EditBox* TFormulFirma::box(const QString& pole) const {
    return qobject_cast<EditBox*>(boxy_.value(pole.toUpper()));
}

// Same lookup as box(), for the combo boxes; a name bound to another widget kind gives null.
QComboBox* TFormulFirma::seznam(const QString& pole) const {
    return qobject_cast<QComboBox*>(boxy_.value(pole.toUpper()));
}

// ---- the entry page -------------------------------------------------------------------------

void TFormulFirma::vytvorVstup() {
    // Builds three group boxes in columns 0, 1 and 2 of row 0. Row 1 spans all three columns and
    // holds the note and the two clipboard buttons.
    auto* page = new QWidget(entryArea());
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(0, 0, 0, 0);
    entryArea()->layout()->addWidget(page);

    // Each group is a form layout in its own column; fields grow to the group's width.
    auto skupina = [&](const QString& nadpis, int sloupec) {
        auto* g = new QGroupBox(nadpis, page);
        auto* f = new QFormLayout(g);
        f->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
        grid->addWidget(g, 0, sloupec);
        return f;
    };
    // A text box made by fieldBox for the field, added under its label, recorded in boxy_ by
    // upper-cased name and announced to the register through noteEntryWidget.
    auto pole = [&](QFormLayout* f, const char* nazev, const QString& popisek,
                    const QString& napoveda) {
        EditBox* b = fieldBox(QString::fromLatin1(nazev), napoveda, page);
        f->addRow(popisek, b);
        boxy_.insert(QString::fromLatin1(nazev).toUpper(), b);
        noteEntryWidget(QString::fromLatin1(nazev), popisek, b);
        return b;
    };
    // Check boxes are bound with bindWidget and recorded in boxy_, but unlike the other boxes they
    // are not passed to noteEntryWidget.
    auto zaskrtnuti = [&](QFormLayout* f, const char* nazev, const QString& popisek,
                          const QString& napoveda) {
        auto* c = new QCheckBox(popisek, page);
        c->setObjectName(QStringLiteral("Check") + QString::fromLatin1(nazev));
        c->setStatusTip(napoveda);
        f->addRow(QString(), c);
        bindWidget(QString::fromLatin1(nazev), c);
        boxy_.insert(QString::fromLatin1(nazev).toUpper(), c);
        return c;
    };
    // A combo box bound to its field. An editable one limits typed text to the field's size when
    // the field is Text; non-editable ones have no line edit, so no limit is set.
    auto seznamBox = [&](QFormLayout* f, const char* nazev, const QString& popisek,
                         const QString& napoveda, bool editovatelny) {
        auto* c = new QComboBox(page);
        c->setObjectName(QStringLiteral("Combo") + QString::fromLatin1(nazev));
        c->setEditable(editovatelny);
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

    QFormLayout* firma = skupina(QStringLiteral("Firma"), 0);
    EditBox* cislo =
        pole(firma, "Cis_firmy", QStringLiteral("Číslo firmy"),
             QStringLiteral("Jedinečné číslo firmy v rozsahu 1 - 9999999 (F6 - uložit)"));
    EditBox* zkratka =
        pole(firma, "Zkr_nazev", QStringLiteral("Zkrác.název"),
             QStringLiteral("Zkrácený název pro rychlé hledání - povinné (F6 - uložit)"));
    pole(firma, "Nazev", QStringLiteral("Název"), QStringLiteral("Název firmy, jak je zapsána"));
    pole(firma, "Jmeno", QStringLiteral("Název2"), QStringLiteral("Obchodní jméno firmy"));
    pole(firma, "Ulice", QStringLiteral("Ulice"), QStringLiteral("Ulice sídla firmy"));
    pole(firma, "Mesto", QStringLiteral("Město"), QStringLiteral("Město sídla firmy"));
    pole(firma, "PSC", QStringLiteral("PSČ"), QStringLiteral("Poštovní směrovací číslo"));
    EditBox* ico = pole(firma, "ICO", QStringLiteral("IČO"),
                        QStringLiteral("Identifikační číslo organizace (F6 - uložit)"));
    EditBox* dic = pole(firma, "DIC", QStringLiteral("DIČ"),
                        QStringLiteral("Daňové identifikační číslo (F6 - uložit)"));
    zaskrtnuti(firma, "Platce_DPH", QStringLiteral("Plátce DPH"),
               QStringLiteral("Zaškrtnuto - firma je plátcem DPH"));
    zaskrtnuti(firma, "Uc_jednotka", QStringLiteral("Účet.jednotka"),
               QStringLiteral("Zaškrtnuto - zboží jde do sídla firmy, jinak do provozovny se "
                              "stejným IČO"));
    QComboBox* druh =
        seznamBox(firma, "Druh", QStringLiteral("Druh"),
                  QStringLiteral("D - dodavatel, O - odběratel, P - potenciální zákazník"), false);
    // The leading empty item lets the kind stay blank; otherwise the choice is D, O or P.
    druh->addItems({QString(), QStringLiteral("D"), QStringLiteral("O"), QStringLiteral("P")});
    QComboBox* oblast = seznamBox(firma, "Oblast", QStringLiteral("Oblast"),
                                  QStringLiteral("Oblast ze seznamu oblastí"), true);
    pole(firma, "Cinnost", QStringLiteral("Činnost"), QStringLiteral("Hlavní činnost firmy"));

    QFormLayout* spojeni = skupina(QStringLiteral("Spojení"), 1);
    pole(spojeni, "Tlf1", QStringLiteral("Telefon1"), QStringLiteral("Hlavní telefon"));
    pole(spojeni, "Kontakt1", QStringLiteral("Kontakt1"), QStringLiteral("Kontaktní osoba"));
    pole(spojeni, "Tlf2", QStringLiteral("Telefon2"), QStringLiteral("Další telefon"));
    pole(spojeni, "Kontakt2", QStringLiteral("Kontakt2"), QStringLiteral("Další kontaktní osoba"));
    pole(spojeni, "Tlf3", QStringLiteral("Telefon3"), QStringLiteral("Další telefon"));
    pole(spojeni, "Kontakt3", QStringLiteral("Kontakt3"), QStringLiteral("Další kontaktní osoba"));
    pole(spojeni, "Fax", QStringLiteral("Fax"), QStringLiteral("Číslo faxu"));
    pole(spojeni, "Mail_Box", QStringLiteral("Mail box"),
         QStringLiteral("Adresa elektronické pošty"));
    pole(spojeni, "Bank_Ucet", QStringLiteral("Bank.účet"),
         QStringLiteral("Číslo bankovního účtu"));
    pole(spojeni, "Bank_Kod", QStringLiteral("Kód"), QStringLiteral("Kód banky"));

    QFormLayout* obchod = skupina(QStringLiteral("Obchod"), 2);
    // Skonto and Obor are not editable; naplnSeznamy gives them an empty first item and values
    // from their tables, and F3 opens the chooser.
    QComboBox* skonto = seznamBox(obchod, "PC_Skonto", QStringLiteral("Skonto"),
                                  QStringLiteral("Platební podmínky (F3 - výběr)"), false);
    QComboBox* obor = seznamBox(
        obchod, "Cis_obor", QStringLiteral("Obor"),
        QStringLiteral("Obor činnosti 1 - 20, určuje sloupec rabatu - povinné (F3 - výběr)"),
        false);
    QComboBox* dealer = seznamBox(
        obchod, "Dealer", QStringLiteral("Dealer"),
        QStringLiteral("Příjmení odpovědného zaměstnance nebo dealera (F3 - výběr, F6 - uložit)"),
        true);
    // The currency chooser button starts disabled and is enabled only while the box holds
    // non-blank text. F3 or the button opens VyberMenu, and leaving the box checks the code in
    // ExitMena.
    EditBox* mena =
        pole(obchod, "Kod_Meny", QStringLiteral("Měna"),
             QStringLiteral("Měna firmy, prázdná pro tuzemské firmy (F3 - výběr, F6 - uložit)"));
    mena->setChooser(true);
    mena->chooserButton()->setEnabled(false);
    connect(mena->lineEdit(), &QLineEdit::textChanged, this, [mena](const QString& t) {
        mena->chooserButton()->setEnabled(!t.trimmed().isEmpty());
    });
    connect(mena, &EditBox::chooserRequested, this, [this] { VyberMenu(); });
    pole(obchod, "Zpus_platby", QStringLiteral("Způsob platby"),
         QStringLiteral("Způsob platby firmy"));
    pole(obchod, "Max_dluh", QStringLiteral("Max.Dluh"), QStringLiteral("Maximální výše dluhu"));
    // The debt state is shown as a label bound directly to Stav_Dluhu; it is not in boxy_, so
    // nothing on the page edits it.
    LabelStavDluhu = new QLabel(page);
    LabelStavDluhu->setObjectName(QStringLiteral("LabelStav_Dluhu"));
    obchod->addRow(QStringLiteral("Stav dluhu"), LabelStavDluhu);
    binding().add(QStringLiteral("Stav_Dluhu"), LabelStavDluhu);
    zaskrtnuti(obchod, "Zast_dodavek", QStringLiteral("Zastav.dod."),
               QStringLiteral("Zaškrtnuto - dodávky jsou zastaveny, doklady firmy nelze uzavřít"));
    pole(obchod, "Ozn_nap", QStringLiteral("Účetní náp."),
         QStringLiteral("Účetní nápověda pro přenos do účetnictví"));
    pole(obchod, "Var_TiskDL", QStringLiteral("Var.DL"),
         QStringLiteral("Varianta tisku dodacích listů firmy"));
    pole(obchod, "Var_TiskFa", QStringLiteral("Var.Fa"),
         QStringLiteral("Varianta tisku faktur firmy"));

    // The bottom row: the note, which grows to take the free width, and a column with the copy and
    // paste buttons.
    auto* dole = new QHBoxLayout;
    auto* poznamka = new QPlainTextEdit(page);
    poznamka->setObjectName(QStringLiteral("MemoPoznamka"));
    poznamka->setStatusTip(QStringLiteral("Poznámka - libovolný text (F6 - uložit)"));
    poznamka->setTabChangesFocus(true);
    poznamka->setMaximumHeight(90);
    bindWidget(QStringLiteral("Poznamka"), poznamka);
    boxy_.insert(QStringLiteral("POZNAMKA"), poznamka);
    dole->addWidget(new QLabel(QStringLiteral("Poznámka"), page));
    dole->addWidget(poznamka, 1);
    auto* schranka = new QVBoxLayout;
    // autoDefault is off, so Enter in the entry page does not press either clipboard button.
    ButtonKopiruj = new QPushButton(QStringLiteral("&C"), page);
    ButtonKopiruj->setStatusTip(QStringLiteral("Vlož do schránky"));
    ButtonKopiruj->setToolTip(QStringLiteral("Vlož do schránky"));
    ButtonVloz = new QPushButton(QStringLiteral("&V"), page);
    ButtonVloz->setStatusTip(QStringLiteral("Vlož ze schránky"));
    ButtonVloz->setToolTip(QStringLiteral("Vlož ze schránky"));
    for (QPushButton* b : {ButtonKopiruj, ButtonVloz}) {
        b->setAutoDefault(false);
        b->setMaximumWidth(40);
        schranka->addWidget(b);
    }
    dole->addLayout(schranka);
    grid->addLayout(dole, 1, 0, 1, 3);
    connect(ButtonKopiruj, &QPushButton::clicked, this, [this] { SchrankaKopirujClick(); });
    connect(ButtonVloz, &QPushButton::clicked, this, [this] { SchrankaVlozClick(); });

    // The number box is the first entry widget.
    setFirstEntryWidget(cislo->lineEdit());
    // These widgets accept F6 as save. Both the dealer combo and its line edit are marked because
    // either can hold focus; dealer is editable, so its line edit exists.
    for (QWidget* w :
         {static_cast<QWidget*>(cislo->lineEdit()), static_cast<QWidget*>(zkratka->lineEdit()),
          static_cast<QWidget*>(ico->lineEdit()), static_cast<QWidget*>(dic->lineEdit()),
          static_cast<QWidget*>(mena->lineEdit()), static_cast<QWidget*>(dealer),
          static_cast<QWidget*>(dealer->lineEdit()), static_cast<QWidget*>(poznamka)})
        w->setProperty("brixF6", true);

    // F3 look-ups and leave checks; like every watch_ action, they run only while a partner is
    // being edited.
    watch_->onF3(skonto, [this] { VyberSkonto(); });
    watch_->onF3(obor, [this] { VyberObor(); });
    watch_->onF3(dealer, [this] { VyberDealer(); });
    watch_->onLeave(mena->lineEdit(), [this] { ExitMena(); });
    watch_->onLeave(ico->lineEdit(), [this] { ExitICO(); });
    watch_->onLeave(dic->lineEdit(), [this] { ExitDIC(); });
    watch_->onLeave(oblast, [this] { ExitOblast(); });

    // The entry page's navigator shows only Prior and Next.
    if (Navigator1) Navigator1->setVisibleActions({Navigator::Prior, Navigator::Next});
}

// Refills the three look-up combos from their tables and the area combo from oblasti_. A combo
// whose table the database does not know is left as it was.
void TFormulFirma::naplnSeznamy() {
    Database& db = table().database();
    auto nacti = [&](QComboBox* combo, const QString& adresa, const QString& klic,
                     const QStringList& popis) {
        if (!combo || !db.findTable(adresa)) return;
        // The current text is saved before the combo is cleared and restored at the end, so a
        // refill keeps what the box showed where a matching entry still exists.
        const QString text = combo->currentText();
        combo->clear();
        // Non-editable combos get an empty item with empty data, so a blank value can be chosen
        // and findData on an empty key finds it.
        if (!combo->isEditable()) combo->addItem(QString(), QString());
        Table t(db, adresa);
        t.open();
        // The dealer list is ordered by surname, then first name.
        if (!popis.isEmpty() && popis.front() == QLatin1String("PRIJMENI"))
            t.setIndexFieldNames(QStringLiteral("PRIJMENI;JMENO"));
        // The loop stops at the end or when there is no record, so an empty table adds no items
        // beyond the blank one.
        for (t.first(); !t.eof() && t.hasRecord(); t.next()) {
            const QString k = OrizniVpravo(t.field(klic).asString());
            QStringList casti;
            for (const QString& p : popis)
                casti << OrizniVpravo(t.field(p).asString());
            // When the first shown field is the key itself (the dealer list), the item shows only
            // the joined parts, e.g. "PRIJMENI JMENO" with the surname as data. Otherwise it shows
            // "key - description", e.g. key "3" with Popis "Text" gives "3 - Text" with data "3".
            const QString ukaz = popis.front() == klic
                                     ? casti.join(QLatin1Char(' '))
                                     : k + QStringLiteral(" - ") + casti.join(QLatin1Char(' '));
            combo->addItem(ukaz, k);
        }
        combo->setCurrentText(text);
    };
    nacti(seznam(QStringLiteral("PC_Skonto")), QStringLiteral("Ciselnik\\Skonto"),
          QStringLiteral("PC_skonto"), {QStringLiteral("Popis")});
    nacti(seznam(QStringLiteral("Cis_obor")), QStringLiteral("Ciselnik\\obor"),
          QStringLiteral("Cis_obor"), {QStringLiteral("Popis")});
    nacti(seznam(QStringLiteral("Dealer")), QStringLiteral("Ciselnik\\Zamest"),
          QStringLiteral("PRIJMENI"), {QStringLiteral("PRIJMENI"), QStringLiteral("JMENO")});
    if (QComboBox* o = seznam(QStringLiteral("Oblast"))) {
        o->clear();
        o->addItems(oblasti_);
    }
}

// ---- opening and closing --------------------------------------------------------------------

void TFormulFirma::otevri(Table* t) {
    // Opens only tables that are not yet active and records them in otevrene_, so closeRegister
    // closes just these. Null pointers and tables already open are left alone.
    if (t && !t->active()) {
        t->open();
        otevrene_ << t;
    }
}

// The order matters: look-up tables first, then the saved areas and number, then the combos, then
// the base opening and the move to the last partner.
void TFormulFirma::openRegister() {
    const QString koren = table().database().root();
    otevrene_.clear();
    // A failing open is reported and the rest of the opening still runs.
    try {
        for (Table* t : {dm_.TableZeme, dm_.TableSkonto, dm_.TableZamest, dm_.TableObor})
            otevri(t);
        if (!zapisy_.active()) zapisy_.open();
    } catch (const StorageError& e) {
        Platform::current().error(e.message());
    }
    // The areas list lives in a file under the database root, beside the offered partner number.
    oblasti_ = nactiOblasti(koren);
    // A missing file starts the numbering at 1 without a word.
    nabizene_ = std::max(1, nactiDalsiCisloFirmy(koren).value_or(1));
    // The combos are filled before the base class opens the register, so the first partner shown
    // finds its values listed.
    naplnSeznamy();
    RegisterForm::openRegister();
    // Outside chooser mode the register starts on the last partner and shows the label "ZkrNazevF"
    // as its order.
    if (!chooserMode() && table().active()) {
        table().last();
        DbGrid1->syncToTable();
        ukazPoradi(QStringLiteral("ZkrNazevF"));
    }
}

// Does nothing unless the register is open. Pending notes and partner edits are cancelled, not
// saved, before anything else changes.
void TFormulFirma::closeRegister() {
    if (!isOpen()) return;
    if (zapisy_.state() == TableState::Edit || zapisy_.state() == TableState::Insert)
        zapisy_.cancel();
    // A partner being written is left unsaved before the filter changes (switching it would
    // post the record).
    if (table().state() == TableState::Edit || table().state() == TableState::Insert)
        table().cancel();
    // The filter of marked rows is removed before the base class closes the register.
    if (!chooserMode() && table().active()) zrusFiltrOznacenych(table());
    RegisterForm::closeRegister();
    // Errors while closing the tables are reported; otevrene_ is cleared in every case.
    try {
        zapisy_.close();
        for (Table* t : otevrene_)
            if (t->active()) t->close();
    } catch (const StorageError& e) {
        Platform::current().error(e.message());
    }
    otevrene_.clear();
    const QString koren = table().database().root();
    // Both the areas and the offered number are written back. The number stays within 1 .. 9999999
    // for partners, so the cast to int keeps it.
    ulozOblasti(koren, oblasti_);
    ulozDalsiCisloFirmy(koren, int(nabizene_));
}

// Opens the register as a chooser ordered by the NazevF index and started from `text`, and returns
// whether the dialog was accepted. If the table cannot be opened or indexed, it reports the error
// and returns false without showing anything. Chooser mode is switched off once the dialog
// returns.
bool TFormulFirma::VyberFirmu(const QString& text) {
    Table& t = table();
    try {
        if (!t.active()) t.open();
        t.setIndexName(QStringLiteral("NazevF"));
    } catch (const StorageError& e) {
        Platform::current().error(e.message());
        return false;
    }
    setChooserMode(true, text, QStringLiteral("Nazev"));
    ukazPoradi(QStringLiteral("Nazev")); // the chooser's order, by name
    const int r = showRegister();
    setChooserMode(false);
    return r == QDialog::Accepted;
}

// Only sets the order label; the table's order itself is set elsewhere.
void TFormulFirma::ukazPoradi(const QString& popis) {
    if (LabelIndex) LabelIndex->setText(popis);
}

// ---- commands -------------------------------------------------------------------------------

void TFormulFirma::NovyClick() {
    // Works only from the browse page on an open table.
    if (entryShown() || !table().active()) return;
    try {
        // The offered number is stepped past every number in use. The result stays in nabizene_,
        // so the next new partner starts from it and closeRegister saves it.
        nabizene_ = DalsiCisloFirmy(table(), nabizene_);
    } catch (const StorageError& e) {
        reportStorageError(e);
        return;
    }
    RegisterForm::NovyClick();
    // If the base class did not start an insert, no number is written. Otherwise the number goes
    // into Cis_firmy, and loadEntry shows it in the box.
    if (table().state() != TableState::Insert) return;
    table().field(QStringLiteral("Cis_firmy")).setInteger(nabizene_);
    loadEntry();
}

void TFormulFirma::SmazatClick() {
    // Only from the browse page with a current partner.
    if (entryShown() || !table().active() || !table().hasRecord()) return;
    // This check comes before the question, so a partner in use is refused without being asked
    // about.
    if (refusedAsUsed()) return; // a partner named by documents or products stays
    if (!Platform::current().askYesNo(config().deleteQuestion)) return;
    try {
        // The partner and its notes are deleted together or not at all.
        SmazFirmu(table(), zapisy_);
    } catch (const StorageError& e) {
        reportStorageError(e);
    } catch (const Abort&) {
        // the table's handler has said why
    }
    // The grid is resynced whether the deletion succeeded or was refused.
    DbGrid1->syncToTable();
}

// Indexes 0 to 2 are the three Fixed range items of konfigurace; any other index goes to the base
// class.
void TFormulFirma::rozsahItem(int item) {
    switch (item) {
    case 0:
        RozsahNazevClick();
        break;
    case 1:
        RozsahMestoClick();
        break;
    case 2:
        OznaceneVetyClick();
        break;
    default:
        RegisterForm::rozsahItem(item);
    }
}

// A cancelled dialog or a blank answer after trimming does nothing. A miss is reported only after
// the grid has been resynced.
void TFormulFirma::NazevObsahujeClick() {
    QString text;
    if (!askValue(QStringLiteral("Dotaz - bez zadání nehledat"),
                  QStringLiteral("Zadejte část názvu"), text))
        return;
    text = text.trimmed();
    if (text.isEmpty() || !table().active()) return;
    bool nalezeno = false;
    try {
        nalezeno = findContaining(table(), QStringLiteral("Nazev"), text);
    } catch (const StorageError& e) {
        reportStorageError(e);
        return;
    }
    DbGrid1->syncToTable();
    if (!nalezeno)
        Platform::current().information(QStringLiteral("Nenalezen žádný záznam"),
                                        QStringLiteral("Info"));
}

// Before asking, the marked filter, the general filter, the filter panel and any range are all
// cleared. A cancelled dialog passes an empty answer, which leaves the name order without a range.
void TFormulFirma::RozsahNazevClick() {
    if (!table().active()) return;
    zrusFiltrOznacenych(table());
    applyFilter(QString());
    StatusBar1->setPanelText(2, QString());
    try {
        table().cancelRange();
        QString odpoved;
        const bool ok =
            askValue(QStringLiteral("Rozsah"), QStringLiteral("Zadej název firmy"), odpoved);
        RozsahNazvuFirem(table(), ok ? odpoved : QString());
        ukazPoradi(QStringLiteral("Nazev"));
    } catch (const StorageError& e) {
        reportStorageError(e);
    }
    // The grid is reloaded and resynced even after a storage error.
    DbGrid1->gridModel()->reload();
    DbGrid1->syncToTable();
}

// Unlike the name range, this clears the marked filter and the range but not the general filter;
// the city expression then replaces it. A cancelled dialog returns after that clearing.
void TFormulFirma::RozsahMestoClick() {
    if (!table().active()) return;
    zrusFiltrOznacenych(table());
    StatusBar1->setPanelText(2, QString());
    try {
        table().cancelRange();
    } catch (const StorageError& e) {
        reportStorageError(e);
    }
    QString odpoved;
    if (!askValue(QStringLiteral("Rozsah"), QStringLiteral("Zadej město"), odpoved)) return;
    // The answer is a literal of the filter language: "*" after it compares the beginning.
    const FieldDef& mesto = table().fieldDef(table().fieldIndex(QStringLiteral("Mesto")));
    const QString vyraz = QStringLiteral("Mesto = ") + filterLiteral(mesto, odpoved, true);
    try {
        // Filtering is switched off before the expression changes and on again after it. If the
        // expression is refused, filtering stays off and "Chyba v zadání filtru" is shown.
        table().setFiltered(false);
        table().setFilter(vyraz);
        table().setFiltered(true);
    } catch (const StorageError&) {
        table().setFiltered(false);
        Platform::current().information(QStringLiteral("Chyba v zadání filtru"));
    }
    showFilterState();
    DbGrid1->gridModel()->reload();
    DbGrid1->syncToTable();
}

// Shows only the marked partners, keyed by Cis_firmy, and writes that filter's name into panel 2.
void TFormulFirma::OznaceneVetyClick() {
    if (!table().active()) return;
    filterMarkedRecords(QStringLiteral("Cis_firmy"));
    showFilterState();
    StatusBar1->setPanelText(2, QStringLiteral("Filtr : Označené věty"));
    DbGrid1->gridModel()->reload();
    DbGrid1->syncToTable();
}

// ---- look-ups of the entry page -------------------------------------------------------------

void TFormulFirma::VyberSkonto() {
    // The chooser callback returns false when nothing was chosen. On a choice, the combo item
    // whose data equals the chosen key is selected; a key not listed gives index -1, which leaves
    // no item selected.
    if (!vybery_.skonto || !dm_.TableSkonto || !vybery_.skonto()) return;
    const QString k = OrizniVpravo(dm_.TableSkonto->field(QStringLiteral("PC_Skonto")).asString());
    QComboBox* c = seznam(QStringLiteral("PC_Skonto"));
    c->setCurrentIndex(c->findData(k));
    c->setFocus();
}

void TFormulFirma::VyberObor() {
    if (!vybery_.obor || !dm_.TableObor || !vybery_.obor()) return;
    const QString k = OrizniVpravo(dm_.TableObor->field(QStringLiteral("Cis_Obor")).asString());
    QComboBox* c = seznam(QStringLiteral("Cis_obor"));
    c->setCurrentIndex(c->findData(k));
    c->setFocus();
}

// The dealer combo is editable, so a surname missing from the list is typed in as text instead of
// selected.
void TFormulFirma::VyberDealer() {
    if (!vybery_.zamestnanec || !dm_.TableZamest || !vybery_.zamestnanec()) return;
    const QString p = OrizniVpravo(dm_.TableZamest->field(QStringLiteral("PRIJMENI")).asString());
    QComboBox* c = seznam(QStringLiteral("Dealer"));
    const int i = c->findData(p);
    if (i >= 0)
        c->setCurrentIndex(i);
    else
        c->setCurrentText(p);
    c->setFocus();
}

// The chooser starts from the typed code; only a confirmed choice replaces the text. Focus returns
// to the box either way.
void TFormulFirma::VyberMenu() {
    EditBox* mena = box(QStringLiteral("Kod_Meny"));
    if (!vybery_.mena || !dm_.TableZeme) return;
    if (vybery_.mena(mena->text().trimmed()))
        mena->setText(OrizniVpravo(dm_.TableZeme->field(QStringLiteral("KOD_Meny")).asString()));
    mena->lineEdit()->setFocus();
}

// A blank code is accepted, since it means a domestic partner. A code not found in "Meny" exactly
// as written opens the chooser.
void TFormulFirma::ExitMena() {
    const QString kod = box(QStringLiteral("Kod_Meny"))->text().trimmed();
    if (kod.isEmpty() || ExistujeMena(table().database(), kod)) return;
    VyberMenu();
}

// A new area is added to oblasti_ and to the combo only after a yes; closeRegister saves it. After
// a no, the typed text stays in the box but is not added to the list.
void TFormulFirma::ExitOblast() {
    QComboBox* c = seznam(QStringLiteral("Oblast"));
    const QString o = c->currentText().trimmed();
    if (o.isEmpty() || oblasti_.contains(o)) return;
    if (!Platform::current().askYesNo(QStringLiteral("Položka ještě neexistuje, vytvořit ?")))
        return;
    oblasti_ << o;
    c->addItem(o);
    c->setCurrentText(o);
}

// Remembers in a dynamic property the text last warned of, so leaving the box again with the same
// text stays silent. A blank or right number clears that memory, so a later wrong number warns
// again. E.g. "12345678" warns once; leaving again unchanged is silent; changing it to "12345679"
// warns again.
void VarujDanoveCislo(EditBox* box, const QString& varovani) {
    static const char* const kVarovano = "brixVarovano";
    if (varovani.isEmpty()) {
        box->setProperty(kVarovano, QVariant());
        return;
    }
    if (box->property(kVarovano).toString() == box->text()) return;
    box->setProperty(kVarovano, box->text());
    Platform::current().warning(varovani, caption::Varovani);
}

// The warning only informs; the number is kept as typed.
void TFormulFirma::ExitICO() {
    if (EditBox* b = box(QStringLiteral("ICO"))) VarujDanoveCislo(b, VarovaniICO(b->text()));
}

void TFormulFirma::ExitDIC() {
    if (EditBox* b = box(QStringLiteral("DIC"))) VarujDanoveCislo(b, VarovaniDIC(b->text()));
}

// Needs a current partner or one being inserted. storeEntry first writes the boxes into the
// record, and a refused store copies nothing.
void TFormulFirma::SchrankaKopirujClick() {
    if (!table().hasRecord() && table().state() != TableState::Insert) return;
    if (!storeEntry()) return; // what is typed counts, as the record shows it
    const SchrankaFirmy f = SchrankaFirmy::zFirmy(table());
    // The clipboard gets both the plain-text form and the "CF_VUZ" record of the same nine values.
    Platform::current().setClipboard(
        TextSchrankyFirmy(f), QString::fromLatin1(kFormatSchrankyFirmy), ZaznamSchrankyFirmy(f));
}

// Works only while a partner is being edited or inserted. If the clipboard has no "CF_VUZ" data,
// or the data is shorter than a record, nothing changes.
void TFormulFirma::SchrankaVlozClick() {
    if (table().state() != TableState::Edit && table().state() != TableState::Insert) return;
    Platform& p = Platform::current();
    const QString format = QString::fromLatin1(kFormatSchrankyFirmy);
    if (!p.clipboardHasFormat(format)) return;
    const std::optional<SchrankaFirmy> f = CtiSchrankuFirmy(p.clipboardData(format));
    if (!f) return;
    // The boxes are stored before the pasted values are written, so the nine fields then take the
    // values cut to their sizes, and the boxes are refreshed from those fields.
    if (!storeEntry()) return; // the other boxes keep what was typed
    f->doFirmy(table());
    // Only the nine boxes take the pasted values; the rest show what they showed.
    for (const char* pole :
         {"Nazev", "Jmeno", "Ulice", "Mesto", "Tlf1", "Fax", "PSC", "ICO", "DIC"})
        box(QString::fromLatin1(pole))
            ->setText(table().field(QString::fromLatin1(pole)).asString());
}

// ---- the notes page -------------------------------------------------------------------------

void TFormulFirma::vytvorZapisy() {
    // The notes page is a separate page of PageControl1. Its navigator stays disabled until
    // ZapisyClick opens the page.
    TabSheetZapisy = new QWidget;
    TabSheetZapisy->setObjectName(QStringLiteral("TabSheetZapisy"));
    auto* l = new QVBoxLayout(TabSheetZapisy);
    LabelFirma = new QLabel(TabSheetZapisy);
    LabelFirma->setObjectName(QStringLiteral("LabelFirma"));
    l->addWidget(LabelFirma);
    GridZapisy = new DataGrid(TabSheetZapisy);
    GridZapisy->setObjectName(QStringLiteral("GridZapisy"));
    GridZapisy->setTable(&zapisy_);
    GridZapisy->setColumns(
        {{"Datum", "Datum", 0}, {"Ucastnici", "Účastníci", 0}, {"Popis", "Popis", 0}});
    l->addWidget(GridZapisy, 1);
    auto* f = new QFormLayout;
    // Each note box is made from the notes table's field definition. The event filter lets
    // eventFilter catch Escape there.
    auto pole = [&](const char* nazev, const QString& napoveda) {
        EditBox* b = FieldBinding::makeEditBox(
            zapisy_.fieldDef(zapisy_.fieldIndex(QString::fromLatin1(nazev))), TabSheetZapisy);
        b->setHint(napoveda);
        b->lineEdit()->installEventFilter(this);
        zapisyBinding_.add(QString::fromLatin1(nazev), b);
        return b;
    };
    EditDatum = pole("Datum", QStringLiteral("Datum schůzky"));
    EditUcastnici = pole("Ucastnici", QStringLiteral("Účastníci schůzky"));
    EditPopis = pole("Popis", QStringLiteral("Předmět schůzky"));
    auto* memo = new QPlainTextEdit(TabSheetZapisy);
    memo->setObjectName(QStringLiteral("MemoZapis"));
    memo->setTabChangesFocus(true);
    memo->setMaximumHeight(100);
    memo->installEventFilter(this);
    zapisyBinding_.add(QStringLiteral("Poznamka"), memo);
    MemoZapis = memo;
    f->addRow(QStringLiteral("Datum"), EditDatum);
    f->addRow(QStringLiteral("Účastníci"), EditUcastnici);
    f->addRow(QStringLiteral("Popis"), EditPopis);
    f->addRow(QStringLiteral("Poznámka"), memo);
    l->addLayout(f);
    auto* tlacitka = new QHBoxLayout;
    NavigatorZapisy = new Navigator(TabSheetZapisy);
    NavigatorZapisy->setObjectName(QStringLiteral("NavigatorZapisy"));
    // The form owns the navigator's target; the destructor detaches it again.
    zapisyTarget_ = makeTableNavigatorTarget(zapisy_);
    NavigatorZapisy->setTarget(zapisyTarget_.get());
    // The navigator's own delete confirmation is off because the before-action asks its own
    // question. Post first stores the boxes into the note; a refused store stops the post.
    NavigatorZapisy->setConfirmRemove(false);
    NavigatorZapisy->setBeforeAction([this](Navigator::Action a) {
        if (a == Navigator::Remove)
            return Platform::current().askYesNo(QStringLiteral("Chceš opravdu smazat položku"));
        if (a == Navigator::Post) return ulozZapis();
        return true;
    });
    // A new note gets today's date. After any action the page state is refreshed, and after Insert
    // or Edit the cursor goes to the date box.
    connect(NavigatorZapisy, &Navigator::actionDone, this, [this](Navigator::Action a) {
        if (a == Navigator::Insert)
            zapisy_.field(QStringLiteral("Datum")).setDate(QDate::currentDate());
        stavZapisu();
        if (a == Navigator::Insert || a == Navigator::Edit) EditDatum->lineEdit()->setFocus();
    });
    tlacitka->addWidget(NavigatorZapisy);
    tlacitka->addStretch(1);
    ButtonKonec = new QPushButton(QStringLiteral("&Konec"), TabSheetZapisy);
    ButtonKonec->setAutoDefault(false);
    tlacitka->addWidget(ButtonKonec);
    l->addLayout(tlacitka);
    connect(ButtonKonec, &QPushButton::clicked, this, [this] { KonecZapisuClick(); });
    // Moving to another row of the grid reloads the note boxes from the new current note.
    connect(GridZapisy->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { stavZapisu(); });
    PageControl1->addWidget(TabSheetZapisy);
    NavigatorZapisy->setEnabled(false);
}

bool TFormulFirma::zapisyShown() const {
    return PageControl1->currentWidget() == TabSheetZapisy;
}

// Loads the current note into the boxes; they are read-only unless a note is being written. The
// grid is disabled while writing, so the current note cannot change mid-edit, and it is resynced
// otherwise.
void TFormulFirma::stavZapisu() {
    const bool edituje =
        zapisy_.state() == TableState::Edit || zapisy_.state() == TableState::Insert;
    zapisyBinding_.load();
    for (EditBox* b : {EditDatum, EditUcastnici, EditPopis})
        b->setReadOnly(!edituje);
    qobject_cast<QPlainTextEdit*>(MemoZapis)->setReadOnly(!edituje);
    GridZapisy->setEnabled(!edituje);
    if (!edituje) GridZapisy->syncToTable();
}

// Returns true when no note is being written. Otherwise it returns what the store gives, or false
// after reporting a storage error.
bool TFormulFirma::ulozZapis() {
    if (zapisy_.state() != TableState::Edit && zapisy_.state() != TableState::Insert) return true;
    try {
        return zapisyBinding_.store();
    } catch (const StorageError& e) {
        Platform::current().error(e.message());
        return false;
    }
}

// Works only from the browse page with a current partner. It shows the partner's name, reloads the
// notes grid, switches to the notes page and disables the browse menus.
void TFormulFirma::ZapisyClick() {
    if (entryShown() || !table().active() || !table().hasRecord()) return;
    try {
        if (!zapisy_.active()) zapisy_.open();
    } catch (const StorageError& e) {
        Platform::current().error(e.message());
        return;
    }
    LabelFirma->setText(QStringLiteral("Firma : ") +
                        table().field(QStringLiteral("Nazev")).asString());
    GridZapisy->gridModel()->reload();
    PageControl1->setCurrentWidget(TabSheetZapisy);
    setBrowseMenusEnabled(false);
    NavigatorZapisy->setEnabled(true);
    stavZapisu();
    GridZapisy->setFocus();
}

// A note being written is stored and posted first. If either step fails, the page stays open with
// the note still in edit; an Abort stays silent.
void TFormulFirma::KonecZapisuClick() {
    if (zapisy_.state() == TableState::Edit || zapisy_.state() == TableState::Insert) {
        if (!ulozZapis()) return;
        try {
            zapisy_.post();
        } catch (const StorageError& e) {
            Platform::current().error(e.message());
            return;
        } catch (const Abort&) {
            return;
        }
    }
    NavigatorZapisy->setEnabled(false);
    showBrowsePage();
}

// Drops the note being written and returns to the browse page without saving.
void TFormulFirma::zrusZapisAKonec() {
    zapisy_.cancel();
    NavigatorZapisy->setEnabled(false);
    showBrowsePage();
}

// Keys count only without modifiers. Escape on the notes page is consumed whatever the answer, and
// a yes leaves the page without saving. F6 on the entry page saves only from widgets marked
// "brixF6". All other events go to RegisterForm.
bool TFormulFirma::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        const bool plain = k->modifiers() == Qt::NoModifier;
        if (zapisyShown() && plain && k->key() == Qt::Key_Escape) {
            if (Platform::current().askYesNo(kOtazkaKonec)) zrusZapisAKonec();
            return true;
        }
        if (entryShown() && plain && k->key() == Qt::Key_F6 &&
            watched->property("brixF6").toBool()) {
            ButtonOkClick();
            return true;
        }
    }
    return RegisterForm::eventFilter(watched, event);
}

} // namespace brix
