// The two pages of a stock document's entry form built: their boxes, grid, buttons and status bars,
// and the events that reach the form's handlers. What the handlers do is in
// formul_sklad_vstup.cpp.
#include "formul_sklad_vstup.h"

#include "datacis.h"
#include "datagrid.h"
#include "dodavatel.h"
#include "editbox.h"
#include "grid_model.h"
#include "platform.h"
#include "register.h"
#include "rodina.h"
#include "statusbar.h"
#include "table.h"
#include "util/text_utils.h"
#include "uzavreni.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace brix {

namespace {

// The quantity column of the item grid is bold.
class TucnySloupec : public QStyledItemDelegate {
public:
    TucnySloupec(int sloupec, QObject* parent) : QStyledItemDelegate(parent), sloupec_(sloupec) {}

protected:
    // Calls the base first so the option already has the model's font and colours, then bolds only
    // the one column; every other column is drawn as the base delegate draws it.
    void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& i) const override {
        QStyledItemDelegate::initStyleOption(o, i);
        if (i.column() == sloupec_) o->font.setBold(true);
    }

private:
    // Index in the grid's column list, not a field index. stavbaPolozek sets it to the column
    // whose field is Mnozstvi, or 0 when there is none.
    int sloupec_;
};

// Auto-default is turned off so that the button does not become a default button that Enter
// presses when it gets focus in a dialog. Enter in the boxes stays with the form's event filter.
// The layout places the button and the parent owns it.
QPushButton* tlacitko(const QString& text, QWidget* parent, QLayout* layout) {
    auto* b = new QPushButton(text, parent);
    b->setAutoDefault(false);
    layout->addWidget(b);
    return b;
}

// The box comes from the field's definition, so its kind and size follow the table column. The
// hint is the box's help text (for example "Číslo účtu").
EditBox* box(const FieldDef& f, QWidget* parent, const QString& hint) {
    EditBox* b = FieldBinding::makeEditBox(f, parent);
    b->setHint(hint);
    return b;
}

} // namespace

void TFormulSkladVstup::stavbaHlavicky() {
    Table& h = r_.hlavicka();
    TabSheetHlavicka = new QWidget(PageControl);
    PageControl->addWidget(TabSheetHlavicka);
    auto* v = new QVBoxLayout(TabSheetHlavicka);
    auto* sloupce = new QHBoxLayout;
    v->addLayout(sloupce);
    // The first column of boxes. Each branch below can add a second or third column beside it,
    // each with stretch 1, so the columns share the width equally.
    auto* f = new QFormLayout;
    sloupce->addLayout(f, 1);
    // A field the family's header lacks has no box.
    auto pole = [&](const char* nazev, const QString& popisek, const QString& hint) -> EditBox* {
        // A missing field gives nullptr, so every Edit pointer filled through this lambda may be
        // null. A box made with an empty caption is bound to its field but not added to the form;
        // the caller places it in a shared row itself.
        if (h.fieldIndex(QString::fromLatin1(nazev)) < 0) return nullptr;
        const FieldDef& def = h.fieldDef(h.fieldIndex(QString::fromLatin1(nazev)));
        EditBox* b = box(def, TabSheetHlavicka, hint);
        // The dates of the header are days: their time of day is not entered.
        if (def.kind == FieldKind::Timestamp) b->setKind(EditBox::Kind::Date);
        hlavicka_.add(QString::fromLatin1(nazev), b);
        if (!popisek.isEmpty()) f->addRow(popisek, b);
        return b;
    };
    EditCisUctu = pole("CIS_UCTU", QStringLiteral("Číslo účtu"), QStringLiteral("Číslo účtu"));
    auto* druh = new QHBoxLayout;
    ComboDruh = new QComboBox(TabSheetHlavicka);
    ComboDruh->setEditable(true);
    ComboDruh->setStatusTip(QStringLiteral("Druh účtu, F3 seznam druhů"));
    LabelPopisDruhu = new QLabel(TabSheetHlavicka);
    druh->addWidget(ComboDruh);
    druh->addWidget(LabelPopisDruhu, 1);
    // The kind combo and its description label share one form row, and the label takes the spare
    // width.
    f->addRow(popis_.popisekDruhu, druh);
    hlavicka_.add(QStringLiteral("DRUH"), ComboDruh);
    // The issuer combo is editable, so a name typed by hand is accepted as well as one chosen from
    // the list.
    ComboVystavil = new QComboBox(TabSheetHlavicka);
    ComboVystavil->setEditable(true);
    ComboVystavil->setStatusTip(QStringLiteral("Vystavil, F3 seznam zaměstnanců"));
    f->addRow(QStringLiteral("Vystavil"), ComboVystavil);
    hlavicka_.add(QStringLiteral("Vystavil"), ComboVystavil);
    // The field names of the two dates come from the family's descriptor. The QByteArray is kept
    // in a local so that the constData pointer passed to pole stays valid for the whole call.
    const QByteArray vystaveni = r_.rodina().poleVystaveni.toLatin1();
    const QByteArray plneni = r_.rodina().polePlneni.toLatin1();
    EditDatVystaveni =
        pole(vystaveni.constData(), QStringLiteral("Vystavení"), QStringLiteral("Datum vystavení"));
    // The hint depends on the family: a sales document gets the date of the taxable supply, and
    // any other document gets the date of receipt into the warehouse.
    EditDatPlneni = pole(plneni.constData(), QStringLiteral("Datum plnění"),
                         popis_.odberatel ? QStringLiteral("Datum uskutečnění zdanitelného plnění")
                                          : QStringLiteral("Datum příjmu na sklad"));
    // The warehouse field's name comes from the document's properties and is held for the same
    // pointer-lifetime reason as the dates.
    const QByteArray sklad = r_.vlastnosti().poleSkladuHlavicky.toLatin1();
    // A family without the warehouse's caption names no warehouse on its header.
    if (!popis_.popisekSkladu.isEmpty())
        EditSklad = pole(sklad.constData(), popis_.popisekSkladu, popis_.napovedaSkladu);
    // EditSklad is null when the family has no warehouse caption or its header lacks the field, so
    // the chooser and the connect below both check it.
    if (EditSklad) EditSklad->setChooser(true);
    // There are three layouts: a customer column (sales), the warehouse's own address in the first
    // column (no supplier fields), or a supplier column built from the family's list.
    if (popis_.odberatel) {
        // The customer and its terms in a column of their own.
        auto* f2 = new QFormLayout;
        sloupce->addLayout(f2, 1);
        stavbaOdberatele(f2);
    } else if (popis_.poleDodavatele.isEmpty()) {
        // The PSČ and Město boxes have no captions of their own; they share the "PSČ / Město" row,
        // and the town gets the stretch.
        EditNazev = pole("Nazev", QStringLiteral("Název"), QStringLiteral("Název skladu"));
        EditUlice = pole("Ulice", QStringLiteral("Ulice"), QStringLiteral("Ulice skladu"));
        auto* mesto = new QHBoxLayout;
        EditPSC = pole("PSC", QString(), QStringLiteral("PSČ skladu"));
        EditMesto = pole("Mesto", QString(), QStringLiteral("Město skladu"));
        mesto->addWidget(EditPSC);
        mesto->addWidget(EditMesto, 1);
        f->addRow(QStringLiteral("PSČ / Město"), mesto);
        EditTelefon = pole("Telefon", QStringLiteral("Telefon"), QStringLiteral("Telefon skladu"));
    } else {
        // The supplier's boxes stand in a second column beside the document's.
        auto* fd = new QFormLayout;
        sloupce->addLayout(fd, 1);
        // The currency field is named by the family's supplier descriptor, or is empty when the
        // family has none. With an empty name, no supplier box matches it and EditMena stays null.
        const QString poleMeny =
            r_.rodina().vstup.dodavatel ? r_.rodina().vstup.dodavatel->poleMeny : QString();
        // Each listed supplier field gets a box, in list order. Each box is bound to the header
        // and recorded in BoxyDodavatele under its field name so that it can be found again by
        // name.
        for (const BoxVstupu& b : popis_.poleDodavatele) {
            const FieldDef& def = h.fieldDef(h.fieldIndex(b.pole));
            EditBox* e = box(def, TabSheetHlavicka, b.napoveda);
            if (def.kind == FieldKind::Timestamp) e->setKind(EditBox::Kind::Date);
            hlavicka_.add(b.pole, e);
            fd->addRow(b.popisek, e);
            BoxyDodavatele.insert(b.pole, e);
            if (b.pole.compare(poleMeny, Qt::CaseInsensitive) == 0) EditMena = e;
        }
        // A name missing from the supplier list leaves its pointer null. The telephone is looked
        // up as Telefon1 here, while the own-warehouse branch uses Telefon.
        EditNazev = BoxyDodavatele.value(QStringLiteral("Nazev"));
        EditUlice = BoxyDodavatele.value(QStringLiteral("Ulice"));
        EditPSC = BoxyDodavatele.value(QStringLiteral("PSC"));
        EditMesto = BoxyDodavatele.value(QStringLiteral("Mesto"));
        EditTelefon = BoxyDodavatele.value(QStringLiteral("Telefon1"));
        if (EditNazev) EditNazev->setChooser(true);
        if (EditMena) EditMena->setChooser(true);
    }
    // The target warehouse and its address boxes (the U-suffixed fields) are built only when the
    // family names a target field. The temporary QByteArray lives until the end of the full
    // expression, so its constData is valid inside pole.
    const doklad::VlastnostiDokladu::DruhySklad& cil = r_.rodina().vstup.cilovySklad;
    if (!cil.pole.isEmpty()) {
        EditCilSklad =
            pole(cil.pole.toLatin1().constData(), popis_.popisekCiloveho, popis_.napovedaCiloveho);
        EditCilSklad->setChooser(true);
        EditNazevU = pole("NazevU", QStringLiteral("Název"), QStringLiteral("Název skladu"));
        EditUliceU = pole("UliceU", QStringLiteral("Ulice"), QStringLiteral("Ulice skladu"));
        auto* mestoU = new QHBoxLayout;
        EditPSCU = pole("PSCU", QString(), QStringLiteral("PSČ skladu"));
        EditMestoU = pole("MestoU", QString(), QStringLiteral("Město skladu"));
        mestoU->addWidget(EditPSCU);
        mestoU->addWidget(EditMestoU, 1);
        f->addRow(QStringLiteral("PSČ / Město"), mestoU);
    }
    // The variable symbol, order and reference boxes exist only for families whose description
    // asks for symbols; otherwise their pointers are left as they were.
    if (popis_.symboly) {
        EditVarSymbol =
            pole("Var_Symbol", QStringLiteral("Var.symbol"), QStringLiteral("Variabilní symbol"));
        EditZakazka = pole("Zakazka", QStringLiteral("Zakázka"), QStringLiteral("Číslo zakázky"));
        EditOdkaz = pole("Odkaz", QStringLiteral("Odkaz"), QStringLiteral("Odkaz na jiný doklad"));
    }
    EditOznObj =
        pole("Ozn_Obj", QStringLiteral("Ozn..objednávky"), QStringLiteral("Označení objednávky"));
    // The combo is not editable, so the price kind can only be one of these four fixed codes.
    ComboDruhCeny = new QComboBox(TabSheetHlavicka);
    ComboDruhCeny->addItems(
        {QStringLiteral("IP"), QStringLiteral("MO"), QStringLiteral("NC"), QStringLiteral("VO")});
    f->addRow(QStringLiteral("Druh ceny"), ComboDruhCeny);
    hlavicka_.add(QStringLiteral("Druh_Ceny"), ComboDruhCeny);
    EditHlavicka = new QTextEdit(TabSheetHlavicka);
    f->addRow(QStringLiteral("Hlavička"), EditHlavicka);

    auto* tl = new QHBoxLayout;
    v->addLayout(tl);
    // The closing button is always created and connected, so its pointer is never null; it is only
    // hidden when the family's description gives it no caption.
    ButtonUzavreni = tlacitko(popis_.popisekUzavreni, TabSheetHlavicka, tl);
    ButtonUzavreni->setVisible(!popis_.popisekUzavreni.isEmpty());
    ButtonPolozky = tlacitko(QStringLiteral("&Položky"), TabSheetHlavicka, tl);
    ButtonOk = tlacitko(QStringLiteral("&Ok"), TabSheetHlavicka, tl);
    ButtonZrus = tlacitko(QStringLiteral("&Zruš"), TabSheetHlavicka, tl);
    // The status bar has two panels, and hints are shown in the first.
    StatusBar1 = new StatusBar(2, TabSheetHlavicka);
    StatusBar1->showHintsIn(0);
    v->addWidget(StatusBar1);

    // Both pages route their closing and Ok buttons to the same handlers, so the two pages behave
    // the same.
    connect(ButtonUzavreni, &QPushButton::clicked, this, [this] { ClickUzavriDoklad(); });
    connect(ButtonPolozky, &QPushButton::clicked, this, [this] { ButtonPolozkyClick(); });
    connect(ButtonOk, &QPushButton::clicked, this, [this] { ButtonOkClick(); });
    connect(ButtonZrus, &QPushButton::clicked, this, [this] { ButtonZrusClick(); });
    // activated is emitted only on a choice made by the user, so loading a header's value into the
    // combo does not run ExitDruh.
    connect(ComboDruh, &QComboBox::activated, this, [this] { ExitDruh(); });
    connect(ComboDruhCeny, &QComboBox::activated, this, [this] { ExitDruhCeny(); });
    // Both warehouse boxes use the same chooser, which is told which box to fill.
    if (EditSklad)
        connect(EditSklad, &EditBox::chooserRequested, this, [this] { vyberSkladu(EditSklad); });
    // The order matters. The header is put into edit if it was browsing. Then the boxes are
    // written into it so nothing typed is lost, the firm's data is carried into the header, and
    // the boxes are reloaded from the header to show the result. This happens only when the firm
    // chooser reports a choice for the typed name.
    if (!popis_.poleDodavatele.isEmpty() && EditNazev)
        connect(EditNazev, &EditBox::chooserRequested, this, [this] {
            if (vybery_.firma && vybery_.firma(EditNazev->text())) {
                Table& h = r_.hlavicka();
                if (h.state() == TableState::Browse) h.edit();
                ulozHlavickuZBoxu();
                doklad::PrenosFirmy(r_);
                nactiHlavicku();
            }
        });
    if (EditMena) connect(EditMena, &EditBox::chooserRequested, this, [this] { vyberMeny(); });
    if (EditCilSklad)
        connect(EditCilSklad, &EditBox::chooserRequested, this,
                [this] { vyberSkladu(EditCilSklad); });
    // The number, kind and issuer boxes are filtered so that the form's eventFilter sees their
    // keys (the F3 lists their status tips name). Installing the same filter again on an object
    // keeps one entry, so boxes covered by both loops still get each event once.
    for (QWidget* w : {static_cast<QWidget*>(EditCisUctu->lineEdit()),
                       static_cast<QWidget*>(ComboDruh), static_cast<QWidget*>(ComboVystavil)})
        w->installEventFilter(this);
    // ComboDealer is set only by stavbaOdberatele, that is, on the customer branch.
    if (ComboDealer) ComboDealer->installEventFilter(this);
    for (QLineEdit* e : TabSheetHlavicka->findChildren<QLineEdit*>())
        e->installEventFilter(this);
}

// The customer of a sales header with its address and accounting unit, then its payment terms,
// dealer, currency and rebate mode.
void TFormulSkladVstup::stavbaOdberatele(QFormLayout* f) {
    Table& h = r_.hlavicka();
    // A field the family's header lacks has no box.
    auto pole = [&](const char* nazev, const QString& popisek, const QString& hint) -> EditBox* {
        // This is the same lambda as in the header page: an absent field gives nullptr, and an
        // empty caption leaves the box to the vedle rows below.
        if (h.fieldIndex(QString::fromLatin1(nazev)) < 0) return nullptr;
        const FieldDef& def = h.fieldDef(h.fieldIndex(QString::fromLatin1(nazev)));
        EditBox* b = box(def, TabSheetHlavicka, hint);
        if (def.kind == FieldKind::Timestamp) b->setKind(EditBox::Kind::Date);
        hlavicka_.add(QString::fromLatin1(nazev), b);
        if (!popisek.isEmpty()) f->addRow(popisek, b);
        return b;
    };
    // Puts boxes in one row, skipping null ones. The first listed widget gets stretch 0 and the
    // rest stretch 1. For example, with {EditSkonto, EditSplatnost, EditDatSplatnosti}, the code
    // box keeps its size while the days and the date share the remaining width.
    auto vedle = [&](const QString& popisek, std::initializer_list<QWidget*> w) {
        auto* l = new QHBoxLayout;
        for (QWidget* x : w)
            if (x) l->addWidget(x, x == *w.begin() ? 0 : 1);
        f->addRow(popisek, l);
    };
    EditZkrNazev = pole("Zkr_Nazev", QStringLiteral("Odběratel"),
                        QStringLiteral("Zkrácený název odběratele, F3 seznam firem"));
    // The short name opens the firm chooser (F3 per its hint), handled by the connect at the end.
    EditZkrNazev->setChooser(true);
    EditNazev = pole("Nazev", QStringLiteral("Název"), QStringLiteral("Název odběratele"));
    EditJmeno = pole("Jmeno", QStringLiteral("Jméno"), QStringLiteral("Druhý řádek názvu"));
    EditUlice = pole("Ulice", QStringLiteral("Ulice"), QStringLiteral("Ulice odběratele"));
    EditPSC = pole("PSC", QString(), QStringLiteral("PSČ odběratele"));
    EditMesto = pole("Mesto", QString(), QStringLiteral("Město odběratele"));
    vedle(QStringLiteral("PSČ / Město"), {EditPSC, EditMesto});
    EditICO = pole("ICO", QString(), QStringLiteral("IČO odběratele"));
    EditDIC = pole("DIC", QString(), QStringLiteral("DIČ odběratele"));
    vedle(QStringLiteral("IČO / DIČ"), {EditICO, EditDIC});
    EditUJNaz1 =
        pole("UJ_Naz1", QStringLiteral("Účetní jednotka"), QStringLiteral("Název účetní jednotky"));
    // The accounting unit's name is shown but not typed.
    EditUJNaz1->setReadOnly(true);
    EditSkonto = pole("PC_Skonto", QString(), QStringLiteral("Kód platebních podmínek"));
    EditSplatnost = pole("Splatnost", QString(), QStringLiteral("Počet dní splatnosti"));
    // The name of the due-date field comes from the document's sales properties.
    EditDatSplatnosti = pole(r_.vlastnosti().odberatel.poleSplatnosti.toLatin1().constData(),
                             QString(), QStringLiteral("Datum splatnosti"));
    vedle(QStringLiteral("Podmínky / dní / splatnost"),
          {EditSkonto, EditSplatnost, EditDatSplatnosti});
    // The combo offers four payment methods but stays editable, so other text may be entered.
    ComboZpusPl = new QComboBox(TabSheetHlavicka);
    ComboZpusPl->setEditable(true);
    ComboZpusPl->addItems({QStringLiteral("Převodní příkaz"), QStringLiteral("Hotově"),
                           QStringLiteral("Na dobírku"), QStringLiteral("Kompenzace")});
    ComboZpusPl->setStatusTip(QStringLiteral("Způsob platby"));
    f->addRow(QStringLiteral("Způsob platby"), ComboZpusPl);
    hlavicka_.add(QStringLiteral("Zpus_Pl"), ComboZpusPl);
    ComboDealer = new QComboBox(TabSheetHlavicka);
    ComboDealer->setEditable(true);
    ComboDealer->setStatusTip(QStringLiteral("Vyskladnil, F3 seznam zaměstnanců"));
    f->addRow(QStringLiteral("Vyskladnil"), ComboDealer);
    hlavicka_.add(QStringLiteral("Dealer"), ComboDealer);
    EditKodMeny =
        pole("Kod_Meny", QStringLiteral("Měna"), QStringLiteral("Cizí měna, prázdná = Kč"));
    // The rebate mode combo is not editable and holds only the two codes its tooltip explains.
    ComboZpRabat = new QComboBox(TabSheetHlavicka);
    ComboZpRabat->addItems({QStringLiteral("RS"), QStringLiteral("PS")});
    ComboZpRabat->setToolTip(QStringLiteral("RS rabat dle rabatové skupiny, PS pevný rabat"));
    ComboZpRabat->setStatusTip(QStringLiteral("Způsob rabatu"));
    hlavicka_.add(QStringLiteral("Zp_Rabat"), ComboZpRabat);
    EditRabatHlavicky = pole("Rabat", QString(), QStringLiteral("Pevný rabat v procentech"));
    vedle(QStringLiteral("Rabat"), {ComboZpRabat, EditRabatHlavicky});
    EditZakazka = pole("Zakazka", QStringLiteral("Zakázka"), QStringLiteral("Číslo zakázky"));
    // The transport box is reached only through the header binding, so its pointer is not kept.
    pole("Zpus_Dopr", QStringLiteral("Doprava"), QStringLiteral("Způsob dopravy"));

    connect(EditZkrNazev, &EditBox::chooserRequested, this, [this] {
        // The chooser returns true on a choice and leaves the chosen firm current in TableFir. Its
        // short name goes into the box, and ExitFirma then fills the rest from it. Nothing happens
        // when TableFir is absent.
        if (vyberOdberatele_ && vyberOdberatele_(EditZkrNazev->text()) && r_.dm().TableFir) {
            EditZkrNazev->setText(r_.dm().TableFir->field(QStringLiteral("Zkr_nazev")).asString());
            ExitFirma();
        }
    });
    // The fixed rebate box is writable only while the mode reads PS; any other text makes it read
    // only.
    connect(ComboZpRabat, &QComboBox::currentTextChanged, this,
            [this](const QString& t) { EditRabatHlavicky->setReadOnly(t != QLatin1String("PS")); });
}

void TFormulSkladVstup::stavbaPolozek() {
    Table& p = r_.polozky();
    TabSheetPolozky = new QWidget(PageControl);
    PageControl->addWidget(TabSheetPolozky);
    auto* v = new QVBoxLayout(TabSheetPolozky);
    auto* g = new QGridLayout;
    v->addLayout(g);
    auto def = [&](const QString& nazev) { return p.fieldDef(p.fieldIndex(nazev)); };
    int radek = 0;
    // Lays out label–box pairs two to a row: pair sloupec goes to grid columns 2·sloupec (label)
    // and 2·sloupec+1 (box). The row changes only when the caller advances radek.
    auto pridej = [&](const QString& popisek, QWidget* w, int sloupec = 0) {
        g->addWidget(new QLabel(popisek, TabSheetPolozky), radek, sloupec * 2);
        g->addWidget(w, radek, sloupec * 2 + 1);
    };
    EditPorCis = box(def(QStringLiteral("PorCis")), TabSheetPolozky,
                     QStringLiteral("Pořadové číslo položky, Enter otevře položku"));
    pridej(QStringLiteral("Poř.číslo"), EditPorCis);
    ++radek;
    // The product is entered by number when the key field is CIS_VYR (compared ignoring case); the
    // box is then bound to Cis_Vyr and captioned "Čís.výr.". Otherwise it is bound to the key
    // field and the label shows that field's name.
    const QString klic = poleKlice();
    const bool podleCisla = klic.compare(QLatin1String("CIS_VYR"), Qt::CaseInsensitive) == 0;
    EditVyrobek = box(def(podleCisla ? QStringLiteral("Cis_Vyr") : klic), TabSheetPolozky,
                      QStringLiteral("Výrobek, F3 hledání"));
    // The box is forced to text whatever the key field's kind, so the product reference is typed
    // and read as text.
    EditVyrobek->setKind(EditBox::Kind::Text);
    ButtonHledejVyr = new QPushButton(QStringLiteral("...."), TabSheetPolozky);
    ButtonHledejVyr->setAutoDefault(false);
    auto* vyr = new QHBoxLayout;
    vyr->addWidget(EditVyrobek, 1);
    vyr->addWidget(ButtonHledejVyr);
    LabelVyrobek = new QLabel(podleCisla ? QStringLiteral("Čís.výr.") : klic, TabSheetPolozky);
    g->addWidget(LabelVyrobek, radek, 0);
    g->addLayout(vyr, radek, 1);
    EditNazevPol =
        box(def(QStringLiteral("Nazev")), TabSheetPolozky, QStringLiteral("Název výrobku"));
    pridej(QStringLiteral("Název"), EditNazevPol, 1);
    ++radek;
    EditKodOzn1 =
        box(def(QStringLiteral("Kod_Ozn1")), TabSheetPolozky, QStringLiteral("Kódové označení 1"));
    pridej(QStringLiteral("Kód.označ.1"), EditKodOzn1);
    EditKodOzn2 =
        box(def(QStringLiteral("Kod_Ozn2")), TabSheetPolozky, QStringLiteral("Kódové označení 2"));
    pridej(QStringLiteral("Kód.označ.2"), EditKodOzn2, 1);
    ++radek;
    // The third code box exists only when the description asks for it, and it is bound here
    // because the binding of the other item boxes comes later.
    if (popis_.kodOzn3) {
        EditKodOzn3 = box(def(QStringLiteral("Kod_Ozn3")), TabSheetPolozky,
                          QStringLiteral("Kódové označení 3"));
        pridej(QStringLiteral("Kód.označ.3"), EditKodOzn3);
        polozka_.add(QStringLiteral("Kod_Ozn3"), EditKodOzn3);
        ++radek;
    }
    ComboSkladPol = new QComboBox(TabSheetPolozky);
    ComboSkladPol->setEditable(true);
    ComboSkladPol->setStatusTip(QStringLiteral("Sklad položky"));
    pridej(QStringLiteral("Sklad"), ComboSkladPol);
    EditMJ = box(def(QStringLiteral("DruhMn")), TabSheetPolozky, QStringLiteral("Měrná jednotka"));
    pridej(QStringLiteral("MJ"), EditMJ, 1);
    ++radek;
    EditMnozstvi = box(def(QStringLiteral("Mnozstvi")), TabSheetPolozky,
                       QStringLiteral("Množství, Enter ukončí položku"));
    pridej(QStringLiteral("Množství"), EditMnozstvi);
    LabelDisponMn = new QLabel(TabSheetPolozky);
    pridej(popis_.popisekDispon, LabelDisponMn, 1);
    ++radek;
    // The price boxes follow the two-per-row pattern, with a new row before every even index after
    // the first. The slot of a field the items table lacks stays empty. For example, without
    // Rabat, Cena_Zobr sits at (r, 0), (r, 1) is blank, and Cena_Skl sits at (r+1, 0).
    QList<PopisVstupu::BoxPolozky> boxy = popis_.boxyPolozky;
    if (boxy.isEmpty())
        boxy = {{QStringLiteral("Cena_Zobr"), QStringLiteral("Zobr.cena"),
                 QStringLiteral("Zobrazovaná cena")},
                {QStringLiteral("Rabat"), QStringLiteral("Rabat"),
                 QStringLiteral("Rabat v procentech")},
                {QStringLiteral("Cena_Skl"), QStringLiteral("Sklad.cena"),
                 QStringLiteral("Za jakou skladovou cenu bude výrobek oficiálně přijímán")}};
    for (int i = 0; i < boxy.size(); ++i) {
        if (i > 0 && i % 2 == 0) ++radek;
        if (p.fieldIndex(boxy[i].pole) < 0) continue;
        EditBox* b = box(def(boxy[i].pole), TabSheetPolozky, boxy[i].napoveda);
        pridej(boxy[i].popisek, b, i % 2);
        // The price and rebate boxes are skipped by Tab.
        b->lineEdit()->setFocusPolicy(Qt::ClickFocus);
        // The box is kept by field name, and the three known fields are also given their named
        // pointers; any of these may stay null.
        boxyPolozky.append({boxy[i].pole, b});
        if (boxy[i].pole == QLatin1String("Cena_Zobr")) EditCenaZobr = b;
        if (boxy[i].pole == QLatin1String("Rabat")) EditRabat = b;
        if (boxy[i].pole == QLatin1String("Cena_Skl")) EditCenaSkl = b;
    }
    ++radek;
    // The header's totals are labels, laid out two per row and paired with the total field they
    // show. The default is the stock and display price totals.
    QList<QPair<QString, QString>> soucty = popis_.souctyHlavicky;
    if (soucty.isEmpty())
        soucty = {{QStringLiteral("Cena_SklCelk"), QStringLiteral("Skl.cena C")},
                  {QStringLiteral("Cena_ZobrCelk"), QStringLiteral("Zobr.cena C")}};
    for (int i = 0; i < soucty.size(); ++i) {
        if (i > 0 && i % 2 == 0) ++radek;
        auto* l = new QLabel(TabSheetPolozky);
        pridej(soucty[i].second, l, i % 2);
        labelySouctu.append({soucty[i].first, l});
        if (soucty[i].first == QLatin1String("Cena_SklCelk")) LabelSklCenaC = l;
        if (soucty[i].first == QLatin1String("Cena_ZobrCelk")) LabelZobrCenaC = l;
    }

    polozka_.add(QStringLiteral("Nazev"), EditNazevPol);
    polozka_.add(QStringLiteral("Kod_Ozn1"), EditKodOzn1);
    polozka_.add(QStringLiteral("Kod_Ozn2"), EditKodOzn2);
    polozka_.add(QStringLiteral("Cis_Sklad"), ComboSkladPol);
    polozka_.add(QStringLiteral("DruhMn"), EditMJ);

    GridPolozky = new DataGrid(TabSheetPolozky);
    GridPolozky->setTable(&p);
    QList<GridColumn> sloupce = popis_.sloupcePolozek;
    // For products keyed by order code, the order-number column is narrowed to 94/7 = 13 by
    // integer division, and the listed columns get width -1. Indices past the column list are
    // ignored.
    if (!podleCisla) {
        // Products known by their order code: the number (and codes) are hidden.
        if (popis_.sloupecObjCis < sloupce.size()) sloupce[popis_.sloupecObjCis].width = 94 / 7;
        for (int i : popis_.skryteBezCisla)
            if (i < sloupce.size()) sloupce[i].width = -1;
    }
    GridPolozky->setColumns(sloupce);
    // If several columns show Mnozstvi, the last one found is bolded; if none does, column 0 is
    // bolded.
    int mnozstvi = 0;
    for (int i = 0; i < sloupce.size(); ++i)
        if (sloupce[i].field == QLatin1String("Mnozstvi")) mnozstvi = i;
    // One delegate serves every column of the grid and bolds only the quantity. It is parented to
    // the grid, so it is deleted with it.
    GridPolozky->setItemDelegate(new TucnySloupec(mnozstvi, GridPolozky));
    v->addWidget(GridPolozky, 1);

    auto* nav = new QHBoxLayout;
    v->addLayout(nav);
    ButtonNovaPol = tlacitko(QStringLiteral("&Nový"), TabSheetPolozky, nav);
    ButtonSmazatPol = tlacitko(QStringLiteral("&Smazat"), TabSheetPolozky, nav);
    ButtonOpravPol = tlacitko(QStringLiteral("Opravit"), TabSheetPolozky, nav);
    ButtonUlozPol = tlacitko(QStringLiteral("U&ložit"), TabSheetPolozky, nav);
    ButtonZrusPol = tlacitko(QStringLiteral("&Zruš"), TabSheetPolozky, nav);
    auto* tl = new QHBoxLayout;
    v->addLayout(tl);
    ButtonVlozPol = tlacitko(QStringLiteral("Vlož pol."), TabSheetPolozky, tl);
    // The insert-item button is always built but shown only for families whose description allows
    // it.
    ButtonVlozPol->setVisible(popis_.vlozPolozku);
    ButtonPrecisluj = tlacitko(QStringLiteral("&Přečíslování"), TabSheetPolozky, tl);
    ButtonHlavicka = tlacitko(QStringLiteral("&Hlavička"), TabSheetPolozky, tl);
    ButtonUzavreniPol = tlacitko(popis_.popisekUzavreni, TabSheetPolozky, tl);
    ButtonUzavreniPol->setVisible(!popis_.popisekUzavreni.isEmpty());
    ButtonOkPol = tlacitko(QStringLiteral("&Ok"), TabSheetPolozky, tl);
    // The items page's status bar has three panels, with hints in the first.
    StatusBar2 = new StatusBar(3, TabSheetPolozky);
    StatusBar2->showHintsIn(0);
    v->addWidget(StatusBar2);

    connect(ButtonNovaPol, &QPushButton::clicked, this, [this] { ClickNovaPol(); });
    connect(ButtonSmazatPol, &QPushButton::clicked, this, [this] { ClickSmazatPol(); });
    connect(ButtonOpravPol, &QPushButton::clicked, this, [this] { ClickOpravPol(); });
    connect(ButtonUlozPol, &QPushButton::clicked, this, [this] { ClickUlozPol(); });
    connect(ButtonZrusPol, &QPushButton::clicked, this, [this] { ClickZrusPol(); });
    connect(ButtonVlozPol, &QPushButton::clicked, this, [this] { Btn_VlozPolClick(); });
    connect(ButtonPrecisluj, &QPushButton::clicked, this, [this] { ButtonPrecislujClick(); });
    connect(ButtonHlavicka, &QPushButton::clicked, this, [this] { ButtonHlavickaClick(); });
    connect(ButtonUzavreniPol, &QPushButton::clicked, this, [this] { ClickUzavriDoklad(); });
    connect(ButtonOkPol, &QPushButton::clicked, this, [this] { ButtonOkClick(); });
    connect(ButtonHledejVyr, &QPushButton::clicked, this, [this] { VyberVyrobku(); });
    // An activated row opens for editing when the document is not closed, or when it is closed but
    // only its prices are entered. A closed document without that mode ignores the activation.
    connect(GridPolozky, &DataGrid::recordActivated, this, [this] {
        // A closed receipt's items are only looked at (an order's take their prices).
        if (!r_.uzavren() || r_.jenCeny()) ClickOpravPol();
    });
    // Every line edit of the items page is filtered, so the Enter and F3 keys their hints name
    // reach the form's eventFilter.
    for (QLineEdit* e : TabSheetPolozky->findChildren<QLineEdit*>())
        e->installEventFilter(this);
}

} // namespace brix
