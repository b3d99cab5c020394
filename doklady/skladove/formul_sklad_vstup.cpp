// The handlers of a stock document's entry form: what each box, key and button does with the entry
// controller and the closing holder. The pages themselves are built in formul_sklad_stranky.cpp.
#include "formul_sklad_vstup.h"

#include "datacis.h"
#include "datagrid.h"
#include "dodavatel.h"
#include "editbox.h"
#include "formul_ucty_vstup_komp.h"
#include "grid_model.h"
#include "platform.h"
#include "register.h"
#include "rodina.h"
#include "statusbar.h"
#include "table.h"
#include "util/numeric.h"
#include "util/text_utils.h"
#include "uzavreni.h"
#include "zauctovani.h"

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

using doklad::RizeniDokladu;

// True while the table's record is being changed (edit or insert). Most handlers use it as their
// guard: in browse state there is nothing in the boxes to save or recompute.
bool upravovana(const Table& t) {
    return t.state() == TableState::Edit || t.state() == TableState::Insert;
}

// Every amount, quantity and total on the form is shown with two decimals. Callers blank a box
// themselves when there is no record.
QString textCastky(Decimal d) {
    return d.toString(2);
}

} // namespace

// Each entry gives the header field, the caption and a hint. Only the name box takes the caller's
// caption and carries the F3 hint; the other boxes have no hint.
QList<BoxVstupu> PoleDodavatele(const QString& nazev) {
    return {{QStringLiteral("Nazev"), nazev, QStringLiteral("Název dodavatele, F3 seznam firem")},
            {QStringLiteral("Cis_Firmy"), QStringLiteral("Číslo firmy"), QString()},
            {QStringLiteral("Jmeno"), QStringLiteral("Jméno"), QString()},
            {QStringLiteral("Ulice"), QStringLiteral("Ulice"), QString()},
            {QStringLiteral("PSC"), QStringLiteral("PSČ"), QString()},
            {QStringLiteral("Mesto"), QStringLiteral("Město"), QString()},
            {QStringLiteral("Telefon1"), QStringLiteral("Telefon"), QString()},
            {QStringLiteral("ICO"), QStringLiteral("IČO"), QString()},
            {QStringLiteral("DIC"), QStringLiteral("DIČ"), QString()},
            {QStringLiteral("Banka"), QStringLiteral("Banka"), QString()},
            {QStringLiteral("UCET"), QStringLiteral("Účet"), QString()},
            {QStringLiteral("Sm_Kod"), QStringLiteral("Sm.kód"), QString()},
            {QStringLiteral("Zpus_Pl"), QStringLiteral("Platba"), QString()},
            {QStringLiteral("Dat_Splatnost"), QStringLiteral("Datum splatnosti"), QString()},
            {QStringLiteral("Splatnost"), QStringLiteral("Splatnost"), QString()}};
}

// hlavicka_ and polozka_ bind the boxes to the controller's header and items tables. The two
// navigator targets feed the state panels of the two status bars. The stacked widget exists before
// either page is built, and the header page is built first.
TFormulSkladVstup::TFormulSkladVstup(doklad::RizeniDokladu& rizeni, std::function<bool(int)> uzavri,
                                     PopisVstupu popis, QWidget* parent)
    : QDialog(parent), r_(rizeni), uzavri_(std::move(uzavri)), popis_(std::move(popis)),
      hlavicka_(rizeni.hlavicka()), polozka_(rizeni.polozky()),
      cilHlavicky_(makeTableNavigatorTarget(rizeni.hlavicka())),
      cilPolozek_(makeTableNavigatorTarget(rizeni.polozky())) {
    setObjectName(popis_.jmeno);
    auto* l = new QVBoxLayout(this);
    PageControl = new QStackedWidget(this);
    l->addWidget(PageControl);
    stavbaHlavicky();
    stavbaPolozek();
}

TFormulSkladVstup::~TFormulSkladVstup() = default;

// The kind list is filtered by this type. It comes from the header field named in the description,
// trimmed. When no field is named or the field is blank, the family's typUctu is used instead.
QString TFormulSkladVstup::typDruhu() const {
    const QString typ = popis_.poleTypuDruhu.isEmpty()
                            ? QString()
                            : sklad::textPole(r_.hlavicka(), popis_.poleTypuDruhu).trimmed();
    return typ.isEmpty() ? r_.rodina().typUctu : typ;
}

QString TFormulSkladVstup::poleKlice() const {
    // Products are keyed by the field the settings name in HlKlicVyr. A blank setting falls back
    // to CIS_VYR. The product box, the mode check in ukazRezim and ExitNazev all compare against
    // this name.
    const QString k = r_.nastaveni().HlKlicVyr.trimmed();
    return k.isEmpty() ? QStringLiteral("CIS_VYR") : k;
}

// ---- boxes and records -------------------------------------------------------------------------

void TFormulSkladVstup::nactiHlavicku() {
    // The bound boxes are loaded first. Then the free text and the read-only states are set, which
    // the bound load does not cover.
    hlavicka_.load();
    Table& h = r_.hlavicka();
    // The free text is stored as UTF-8 bytes. ulozHlavickuZBoxu writes it back the same way, so an
    // unchanged text compares equal and is not rewritten.
    EditHlavicka->setPlainText(QString::fromUtf8(h.field(QStringLiteral("Hlavicka")).asBytes()));
    // The number box and the kind combo are open only while the controller allows the number to be
    // edited.
    EditCisUctu->setReadOnly(!r_.cisloEditovatelne());
    ComboDruh->setEnabled(r_.cisloEditovatelne());
    // A closed document is only looked at.
    const bool uzavreny = r_.uzavren();
    // The number box and EditUJNaz1 are left out of the closed-document lock, so their state set
    // elsewhere is not overwritten.
    for (EditBox* b : TabSheetHlavicka->findChildren<EditBox*>())
        if (b != EditCisUctu && b != EditUJNaz1) b->setReadOnly(uzavreny);
    for (QComboBox* c : TabSheetHlavicka->findChildren<QComboBox*>())
        if (c != ComboDruh) c->setEnabled(!uzavreny);
    EditHlavicka->setReadOnly(uzavreny);
    ButtonUzavreni->setEnabled(!uzavreny);
    // The header rebate box opens only when the rebate method combo shows PS. On a closed document
    // it stays read-only from the loop above.
    if (EditRabatHlavicky && !uzavreny)
        EditRabatHlavicky->setReadOnly(ComboZpRabat->currentText() != QLatin1String("PS"));
    zvyrazniPopisDruhu();
    ukazSoucty();
    StatusBar1->showState(1, cilHlavicky_->state());
}

// Returns true when there is nothing to save. A closed or unmodified header in browse state is
// left as it is. A failed bound store or a storage error returns false, and every caller then
// skips its controller step.
bool TFormulSkladVstup::ulozHlavickuZBoxu() {
    Table& h = r_.hlavicka();
    if (!upravovana(h)) {
        // Back from the items page the header was saved with them: a change edits it again.
        if (r_.uzavren() || !hlavicka_.modified()) return true;
        h.edit();
    }
    try {
        if (!hlavicka_.store()) return false;
        const QByteArray text = EditHlavicka->toPlainText().toUtf8();
        // The free text is written only when it differs. An empty text is stored as a null value,
        // not as empty bytes.
        if (text != h.field(QStringLiteral("Hlavicka")).asBytes())
            h.field(QStringLiteral("Hlavicka"))
                .setValue(text.isEmpty() ? QVariant() : QVariant(text));
    } catch (const StorageError& e) {
        Platform::current().error(e.message());
        return false;
    }
    return true;
}

void TFormulSkladVstup::nactiPolozku() {
    Table& p = r_.polozky();
    polozka_.load();
    // A new line being inserted counts as a record even before it is posted. Without one, every
    // box is blank.
    const bool ma = p.hasRecord() || p.state() == TableState::Insert;
    auto castka = [&](const char* pole) {
        return ma ? textCastky(sklad::castkaPole(p, QString::fromLatin1(pole))) : QString();
    };
    EditPorCis->setText(ma ? QString::number(sklad::cisloPole(p, QStringLiteral("PorCis")))
                           : QString());
    const QString klic = sklad::textPole(p, poleKlice());
    // A key of "0" means a line whose product is not chosen yet. It is shown as an empty box
    // rather than a zero.
    EditVyrobek->setText(ma && klic != QLatin1String("0") ? klic : QString());
    EditMnozstvi->setText(castka("Mnozstvi"));
    // Each price box in boxyPolozky is filled from the item field of the same name.
    for (const auto& [nazev, b] : boxyPolozky)
        b->setText(ma ? textCastky(sklad::castkaPole(p, nazev)) : QString());
    ukazSoucty();
    ukazRezim();
    ukazDisponibilni();
}

bool TFormulSkladVstup::ulozPolozkuZBoxu() {
    // Nothing to save in browse state.
    if (!upravovana(r_.polozky())) return true;
    // Every save of the item passes here: a price below zero is refused before anything is
    // saved (a return is a negative quantity); the posting engine refuses it too.
    for (EditBox* b : {EditCenaZobr, EditCenaSkl}) {
        if (!b) continue;
        // Text that does not parse gives no value and passes this check. Only a parsed value below
        // zero stops the save. EditCenaZobr or EditCenaSkl may be absent (null), and then it is
        // skipped.
        const std::optional<Decimal> cena = Decimal::parse(b->text().trimmed());
        if (cena && cena->raw() < 0) {
            Platform::current().error(
                sklad::TextZaporneCeny(sklad::cisloPole(r_.polozky(), QStringLiteral("PorCis")),
                                       sklad::textPole(r_.polozky(), QStringLiteral("Nazev"))));
            // The wrong price is selected so that typing replaces it. Nothing has been stored at
            // this point.
            b->lineEdit()->setFocus();
            b->lineEdit()->selectAll();
            return false;
        }
    }
    try {
        return polozka_.store();
    } catch (const StorageError& e) {
        Platform::current().error(e.message());
        return false;
    }
}

doklad::PoleVstupu TFormulSkladVstup::pole() const {
    // These are the typed values the controller computes from: the quantity first, then each price
    // box under its field name. They are read from the boxes, not from the record.
    doklad::PoleVstupu v{{QStringLiteral("Mnozstvi"), EditMnozstvi->text()}};
    for (const auto& [nazev, b] : boxyPolozky)
        v.nastav(nazev, b->text());
    return v;
}

void TFormulSkladVstup::ukazSoucty() {
    Table& h = r_.hlavicka();
    // Each totals label shows the header amount field it is paired with.
    for (const auto& [nazev, l] : labelySouctu)
        l->setText(textCastky(sklad::castkaPole(h, nazev)));
}

void TFormulSkladVstup::ukazDisponibilni() {
    // The item's own product, or nothing before one is chosen: never the previous item's.
    Table& p = r_.polozky();
    const bool ma = (p.hasRecord() || p.state() == TableState::Insert) &&
                    sklad::cisloPole(p, QStringLiteral("Cis_Vyr")) != 0;
    // The available quantity is computed by the controller only when there is a product.
    LabelDisponMn->setText(ma ? textCastky(r_.SpoctiDisponMn()) : QString());
}

// The item boxes open as the item's mode allows.
void TFormulSkladVstup::ukazRezim() {
    Table& p = r_.polozky();
    // In browse state the boxes follow Prohlizeni whatever mode the controller holds. Only an item
    // in edit or insert takes the controller's mode.
    const RizeniDokladu::Rezim rezim =
        upravovana(p) ? r_.rezim() : RizeniDokladu::Rezim::Prohlizeni;
    const bool nova = rezim == RizeniDokladu::Rezim::Nova;
    const bool oprava = rezim == RizeniDokladu::Rezim::Oprava;
    const bool maVyrobek = sklad::cisloPole(p, QStringLiteral("Cis_Vyr")) != 0;
    // When products are keyed by number, the name box of an item being repaired stays read-only.
    // It is open only for a new item, or for a repair when the key is another field.
    const bool podleCisla = poleKlice().compare(QLatin1String("CIS_VYR"), Qt::CaseInsensitive) == 0;
    const bool prohlizeni = !nova && !oprava;
    // Price-only mode: no item is opened or added by its number.
    EditPorCis->setReadOnly(!prohlizeni || r_.jenCeny());
    EditVyrobek->setReadOnly(!nova);
    ButtonHledejVyr->setEnabled(nova);
    EditNazevPol->setReadOnly(!(nova || (oprava && !podleCisla)));
    // The quantity, unit, codes, prices and warehouse open for a repair, or for a new line once
    // its product is set. For example, a new line with Cis_Vyr 0 has only its product box, name
    // box and chooser open.
    const bool otevrene = oprava || (nova && maVyrobek);
    for (EditBox* b : {EditMnozstvi, EditMJ, EditKodOzn1, EditKodOzn2})
        b->setReadOnly(!otevrene);
    for (const auto& [nazev, b] : boxyPolozky)
        b->setReadOnly(!otevrene);
    ComboSkladPol->setEnabled(otevrene);
    // The navigation buttons work only in browse state. The lines below then override some of
    // them.
    for (QPushButton* b : {ButtonNovaPol, ButtonSmazatPol, ButtonOpravPol, ButtonPrecisluj,
                           ButtonHlavicka, ButtonUzavreniPol, ButtonOkPol, ButtonVlozPol})
        b->setEnabled(prohlizeni);
    // A closed document is only looked at.
    for (QPushButton* b : {ButtonPrecisluj, ButtonUzavreniPol, ButtonVlozPol})
        if (r_.uzavren()) b->setEnabled(false);
    // A closed document still counts as open in price-only mode. That lets its lines be added or
    // repaired for prices.
    const bool otevreny = !r_.uzavren() || r_.jenCeny();
    // Delete also works for a new line, not only for a line being browsed.
    ButtonSmazatPol->setEnabled(!r_.uzavren() && (prohlizeni || nova));
    ButtonNovaPol->setEnabled(prohlizeni && otevreny);
    ButtonOpravPol->setEnabled(prohlizeni && otevreny);
    ButtonUlozPol->setEnabled(!prohlizeni);
    ButtonZrusPol->setEnabled(!prohlizeni);
    GridPolozky->setEnabled(prohlizeni);
    StatusBar2->showState(1, cilPolozek_->state());
    // Panel 2 names the item mode: new, repair or locked.
    StatusBar2->setPanelText(2, nova     ? QStringLiteral(" Pol:nový")
                                : oprava ? QStringLiteral(" Pol:opr.")
                                         : QStringLiteral(" Pol:zákaz"));
}

void TFormulSkladVstup::nactiDruhy() {
    // The combo is refilled, and the text it showed is put back afterwards.
    const QString aktualni = ComboDruh->currentText();
    ComboDruh->clear();
    Table druhy(r_.dm().database(), QStringLiteral("Ciselnik\\Druhy_uctu"));
    druhy.setIndexName(QString());
    druhy.open();
    // Both ends of the range are the same type, so only kinds of that type are listed.
    druhy.setRange({typDruhu()}, {typDruhu()});
    for (druhy.first(); !druhy.eof() && druhy.hasRecord(); druhy.next())
        ComboDruh->addItem(druhy.field(QStringLiteral("Druh")).asString());
    ComboDruh->setCurrentText(aktualni);
}

void TFormulSkladVstup::zvyrazniPopisDruhu() {
    Table druhy(r_.dm().database(), QStringLiteral("Ciselnik\\Druhy_uctu"));
    druhy.setIndexName(QString());
    druhy.open();
    // The description is looked up by the pair of type and kind. When no row matches, the label is
    // blank.
    const bool nalezen = druhy.findKey({typDruhu(), ComboDruh->currentText()});
    LabelPopisDruhu->setText(nalezen ? druhy.field(QStringLiteral("Popis")).asString() : QString());
}

void TFormulSkladVstup::nactiZamestnance() {
    // The issuer combo keeps its text across the refill.
    const QString aktualni = ComboVystavil->currentText();
    ComboVystavil->clear();
    Table z(r_.dm().database(), QStringLiteral("Ciselnik\\Zamest"));
    z.open();
    for (z.first(); !z.eof() && z.hasRecord(); z.next())
        ComboVystavil->addItem(z.field(QStringLiteral("Prijmeni")).asString());
    ComboVystavil->setCurrentText(aktualni);
    // The dealer combo is a copy of the issuer list, so it is filled only after that list. It
    // keeps its own text.
    if (ComboDealer) {
        const QString dealer = ComboDealer->currentText();
        ComboDealer->clear();
        for (int i = 0; i < ComboVystavil->count(); ++i)
            ComboDealer->addItem(ComboVystavil->itemText(i));
        ComboDealer->setCurrentText(dealer);
    }
}

void TFormulSkladVstup::nactiSklady() {
    // Unlike the other lists, this combo keeps no previous text.
    ComboSkladPol->clear();
    Table s(r_.dm().database(), QStringLiteral("Ciselnik\\Sklady"));
    s.open();
    for (s.first(); !s.eof() && s.hasRecord(); s.next())
        ComboSkladPol->addItem(s.field(QStringLiteral("Cis_Sklad")).asString());
}

// ---- opening -----------------------------------------------------------------------------------

void TFormulSkladVstup::otevri(Stranka stranka) {
    // Clears the flags left by a previous run of the dialog. Otherwise a stale rusi_ or uzavreno_
    // would skip the exit handlers or the deactivation.
    rusi_ = zavira_ = uzavreno_ = mnozstviJenOdlozeno_ = false;
    setWindowTitle(popis_.titulek);
    // The lists are filled before the header is loaded, so the combos already hold their items
    // when the header values are shown.
    nactiDruhy();
    nactiZamestnance();
    nactiSklady();
    nactiHlavicku();
    // On activation the rounding of the header's kind is loaded (a new header's on its number).
    if (!r_.cisloEditovatelne()) r_.NastavZaokrouhleni();
    // The header is loaded again, so the boxes show the header after the rounding step.
    nactiHlavicku();
    nactiPolozku();
    PageControl->setCurrentWidget(stranka == Stranka::Hlavicka ? TabSheetHlavicka
                                                               : TabSheetPolozky);
    // On the header page, focus goes to the number when it can be typed, otherwise to the issue
    // date.
    if (stranka == Stranka::Hlavicka)
        (r_.cisloEditovatelne() ? EditCisUctu : EditDatVystaveni)->lineEdit()->setFocus();
    else
        EditPorCis->lineEdit()->setFocus();
}

TFormulSkladVstup::Stranka TFormulSkladVstup::stranka() const {
    // Any page other than the header page is reported as the items page.
    return PageControl->currentWidget() == TabSheetHlavicka ? Stranka::Hlavicka : Stranka::Polozky;
}

// ---- header page -------------------------------------------------------------------------------

void TFormulSkladVstup::ExitCisUctu() {
    // Runs only for a header being inserted whose number can be typed, and never while the form is
    // being cancelled.
    if (rusi_ || r_.hlavicka().state() != TableState::Insert || !r_.cisloEditovatelne()) return;
    if (!ulozHlavickuZBoxu()) return;
    // The typed number is taken by NovaHlavicka. When it refuses the number, the box gets the
    // focus back.
    const bool ok = r_.NovaHlavicka();
    nactiHlavicku();
    if (!ok) EditCisUctu->lineEdit()->setFocus();
}

void TFormulSkladVstup::ExitDruh() {
    if (rusi_ || !upravovana(r_.hlavicka())) return;
    if (!ulozHlavickuZBoxu()) return;
    // Only the bound boxes are reloaded after the kind is chosen, not the free text or the locks.
    // A refused kind reopens the list.
    const bool ok = r_.ZvolenDruh();
    hlavicka_.load();
    zvyrazniPopisDruhu();
    if (!ok) {
        ComboDruh->setFocus();
        ComboDruh->showPopup();
    }
}

void TFormulSkladVstup::ExitDruhCeny() {
    if (rusi_ || r_.uzavren()) return;
    Table& h = r_.hlavicka();
    // Unlike the other exits, this one puts the header into edit even when nothing was typed. The
    // price kind change is then always passed to the controller.
    if (!upravovana(h)) h.edit();
    if (!ulozHlavickuZBoxu()) return;
    // Both pages are reloaded only when the controller reports a change, because the change can
    // alter the items too.
    if (r_.ZmenaDruhuCeny()) {
        nactiHlavicku();
        nactiPolozku();
    }
}

void TFormulSkladVstup::ExitFirma() {
    // A header with no supplier field is a sales header, so the customer path runs instead.
    if (popis_.poleDodavatele.isEmpty())
        prenosOdberatele();
    else
        prenosDodavatele();
}

void TFormulSkladVstup::prenosDodavatele() {
    if (rusi_ || r_.uzavren() || !EditNazev) return;
    Table& h = r_.hlavicka();
    if (!upravovana(h)) {
        // An unmodified header in browse state has nothing new to look up.
        if (!hlavicka_.modified()) return;
        h.edit();
    }
    const QString nazev = EditNazev->text().trimmed();
    // The supplier taken already is not looked up again.
    const bool stejny = nazev == sklad::textPole(h, QStringLiteral("Nazev")).trimmed() &&
                        sklad::cisloPole(h, QStringLiteral("Cis_Firmy")) != 0;
    if (nazev.isEmpty() || stejny) return;
    // The boxes are saved first, so the controller looks up the name typed into the record.
    if (!ulozHlavickuZBoxu()) return;
    if (!doklad::ExitFirma(r_, nazev)) {
        // No partner of the name: the partner list with the typed text.
        if (vybery_.firma && vybery_.firma(nazev)) {
            // When the chooser returns true, the partner it chose is taken into the header.
            doklad::PrenosFirmy(r_);
        } else {
            Platform::current().information(QStringLiteral("Odběratel nenalezen"));
            nactiHlavicku();
            EditNazev->lineEdit()->setFocus();
            return;
        }
    }
    nactiHlavicku();
}

void TFormulSkladVstup::ExitMena() {
    if (rusi_ || r_.uzavren() || !EditMena) return;
    Table& h = r_.hlavicka();
    // The currency field name comes from the family's supplier description.
    const QString poleMeny = r_.rodina().vstup.dodavatel->poleMeny;
    // Leaving the box with the same currency and no other change does nothing.
    if (upravovana(h) && EditMena->text().trimmed() == sklad::textPole(h, poleMeny).trimmed() &&
        !hlavicka_.modified())
        return;
    if (!upravovana(h)) h.edit();
    if (!ulozHlavickuZBoxu()) return;
    if (!doklad::ExitMena(r_, EditMena->text())) {
        // An unknown code opens the chooser with the typed text, and the focus stays in the box.
        vyberMeny();
        EditMena->lineEdit()->setFocus();
        return;
    }
    nactiHlavicku();
}

void TFormulSkladVstup::vyberMeny() {
    // The chooser returns the chosen code, or an empty one when nothing was chosen.
    if (!EditMena || !vybery_.mena) return;
    const QString kod = vybery_.mena(EditMena->text());
    if (kod.isEmpty()) return;
    EditMena->setText(kod);
    if (!upravovana(r_.hlavicka())) r_.hlavicka().edit();
    // The chosen code is passed on only when the boxes were saved. The header is reloaded either
    // way.
    if (ulozHlavickuZBoxu()) doklad::ExitMena(r_, kod);
    nactiHlavicku();
}

void TFormulSkladVstup::vyberSkladu(EditBox* box) {
    // After the chooser returns true, the chosen number is read from the data module's warehouse
    // table.
    if (vybery_.sklad && vybery_.sklad(box->text()) && r_.dm().TableSklady)
        box->setText(r_.dm().TableSklady->field(QStringLiteral("Cis_Sklad")).asString());
}

void TFormulSkladVstup::PrenosSkladu() {
    if (EditSklad) prenosSkladu(EditSklad, false);
}

void TFormulSkladVstup::PrenosCilovehoSkladu() {
    if (EditCilSklad) prenosSkladu(EditCilSklad, true);
}

// cilovy selects the target warehouse instead of the source one, both in the controller call and
// in the field written on failure.
void TFormulSkladVstup::prenosSkladu(EditBox* box, bool cilovy) {
    if (rusi_ || r_.uzavren()) return;
    Table& h = r_.hlavicka();
    if (!upravovana(h)) h.edit();
    if (!ulozHlavickuZBoxu()) return;
    TDataCis& dm = r_.dm();
    const QString kod = box->text().trimmed();
    if (!r_.PrenosSkladu(kod, cilovy)) {
        // No warehouse has the code: the chooser, and the box keeps the focus.
        const doklad::VlastnostiDokladu& v = r_.rodina().vstup;
        // The chosen number is written straight into the header field, and only the bound boxes
        // are reloaded.
        if (vybery_.sklad && vybery_.sklad(kod) && dm.TableSklady)
            h.field(cilovy ? v.cilovySklad.pole : v.poleSkladuHlavicky)
                .setString(dm.TableSklady->field(QStringLiteral("Cis_Sklad")).asString());
        hlavicka_.load();
        box->lineEdit()->setFocus();
        return;
    }
    // A warehouse that was taken can change the items, so both pages are reloaded.
    nactiHlavicku();
    nactiPolozku();
}

bool TFormulSkladVstup::ulozDoklad() {
    // The header is saved before the item, and the controller is not asked to save when either
    // save fails.
    if (!ulozHlavickuZBoxu() || !ulozPolozkuZBoxu()) return false;
    const bool ok = r_.UlozDoklad();
    // Both pages are reloaded even when the save failed, so the boxes show what the controller
    // left.
    nactiHlavicku();
    nactiPolozku();
    return ok;
}

void TFormulSkladVstup::ButtonPolozkyClick() {
    if (!ulozDoklad()) return;
    // The items page shows the header's items and keeps the header in edit for its totals.
    if ((!r_.uzavren() || r_.jenCeny()) && r_.hlavicka().state() == TableState::Browse)
        r_.hlavicka().edit();
    // A sales document's items page is captioned by its customer.
    if (popis_.odberatel) setWindowTitle(sklad::textPole(r_.hlavicka(), QStringLiteral("Nazev")));
    nactiPolozku();
    PageControl->setCurrentWidget(TabSheetPolozky);
    // The order number box is prefilled with the next free number, ready for a new line.
    EditPorCis->setText(QString::number(r_.dalsiPorCis()));
    EditPorCis->lineEdit()->setFocus();
}

void TFormulSkladVstup::ButtonOkClick() {
    if (!ulozDoklad()) return;
    // accept passes through done, so FormDeactivate still runs.
    accept();
}

void TFormulSkladVstup::ButtonZrusClick() {
    // reject also passes through done, which asks the controller whether the form may be left.
    reject();
}

void TFormulSkladVstup::ClickUzavriDoklad() {
    if (!ulozHlavickuZBoxu() || !ulozPolozkuZBoxu()) return;
    // A header whose number can still be typed must first be created by NovaHlavicka. If that
    // fails, nothing is saved or closed.
    if (r_.cisloEditovatelne() && !r_.NovaHlavicka()) {
        Platform::current().information(doklad::texty::NelzeUlozit);
        nactiHlavicku();
        return;
    }
    if (!r_.UlozDoklad()) return;
    // The header number is narrowed to int for the closing callback.
    const int cislo = int(sklad::cisloPole(r_.hlavicka(), QStringLiteral("CIS_UCTU")));
    uzavri_(cislo);
    // What the closing wrote is shown by the shared cursors.
    r_.hlavicka().refresh();
    r_.polozky().refresh();
    // Set before accept, so done skips FormDeactivate for a document that was closed.
    uzavreno_ = true;
    accept();
}

// ---- items page --------------------------------------------------------------------------------

void TFormulSkladVstup::EnterPorCis() {
    if (r_.uzavren()) return;
    if (!ulozPolozkuZBoxu()) return;
    // Text that is not a number gives 0. The controller's answer chooses the next box: quantity
    // for a repaired line, product for a new one, otherwise the number box again.
    const auto v = r_.KeyPressPorCis(int(EditPorCis->text().trimmed().toInt()));
    nactiPolozku();
    if (v == RizeniDokladu::PorCisVysledek::Oprava) {
        ukazDisponibilni();
        doMnozstvi();
    } else if (v == RizeniDokladu::PorCisVysledek::Nova) {
        EditVyrobek->lineEdit()->setFocus();
    } else {
        EditPorCis->lineEdit()->setFocus();
    }
}

void TFormulSkladVstup::ExitVyrobek() {
    // Only a new line being inserted takes its product from this box.
    if (rusi_ || r_.rezim() != RizeniDokladu::Rezim::Nova || !upravovana(r_.polozky())) return;
    if (EditVyrobek->text().trimmed().isEmpty()) return;
    // Leaving the box again with the product already in the item keeps the item as it is.
    if (sklad::cisloPole(r_.polozky(), QStringLiteral("Cis_Vyr")) != 0 &&
        sklad::textPole(r_.polozky(), poleKlice()) == EditVyrobek->text().trimmed())
        return;
    // A product that cannot be loaded keeps the focus in the box.
    if (!r_.NactiVyrobek(EditVyrobek->text().trimmed(), true)) {
        EditVyrobek->lineEdit()->setFocus();
        return;
    }
    nactiPolozku();
    // With the product set, the available quantity is shown and the quantity box is selected for
    // typing.
    ukazDisponibilni();
    doMnozstvi();
}

void TFormulSkladVstup::ExitNazev() {
    if (rusi_ || r_.rezim() != RizeniDokladu::Rezim::Nova || !upravovana(r_.polozky())) return;
    // A lookup by name runs only when products are keyed by number and the line has no product
    // yet. An empty name is skipped.
    if (poleKlice().compare(QLatin1String("CIS_VYR"), Qt::CaseInsensitive) != 0) return;
    if (sklad::cisloPole(r_.polozky(), QStringLiteral("Cis_Vyr")) != 0) return;
    if (EditNazevPol->text().trimmed().isEmpty()) return;
    // The same lookup as the product box, but with false as its second argument.
    if (!r_.NactiVyrobek(EditNazevPol->text().trimmed(), false)) {
        EditNazevPol->lineEdit()->setFocus();
        return;
    }
    nactiPolozku();
    ukazDisponibilni();
    doMnozstvi();
}

void TFormulSkladVstup::VyberVyrobku() {
    // Unlike ExitVyrobek, F3 runs the lookup even when the box already matches the line's product.
    if (r_.rezim() != RizeniDokladu::Rezim::Nova || !upravovana(r_.polozky())) return;
    // The chooser opens with the typed text when no product has it.
    if (!r_.NactiVyrobek(EditVyrobek->text().trimmed(), true)) return;
    nactiPolozku();
    ukazDisponibilni();
    doMnozstvi();
}

// The quantity box takes the focus with its text selected: what is typed replaces it.
void TFormulSkladVstup::doMnozstvi() {
    EditMnozstvi->lineEdit()->setFocus();
    EditMnozstvi->lineEdit()->selectAll();
}

bool TFormulSkladVstup::maKomponenty() const {
    // Without a component description or a product, there is nothing to look up.
    if (!popis_.komponenty) return false;
    const qint64 vyr = sklad::cisloPole(r_.polozky(), QStringLiteral("Cis_Vyr"));
    if (vyr == 0) return false;
    // Uses the controller's own copy of the recipe table and narrows its range to this product.
    // The product has components when the range holds a first record.
    Table& recept = r_.soukroma(QStringLiteral("Ciselnik\\Vyr_Komp"));
    recept.setRange({vyr}, {vyr});
    recept.first();
    return recept.hasRecord();
}

void TFormulSkladVstup::VstupMnozstvi() {
    // Runs each time the quantity box takes the focus. The controller's step runs before the
    // variant check.
    r_.vstupDoMnozstvi();
    Table& p = r_.polozky();
    // The variant dialog opens only when a chooser is set, the family has variants, the line is
    // being changed and its product has variants.
    if (!vyberVariant_ || r_.rodina().vstup.varianty.isEmpty() || !upravovana(p)) return;
    const qint64 vyr = sklad::cisloPole(p, QStringLiteral("Cis_Vyr"));
    if (vyr == 0 || !MaVarianty(r_.dm().database(), vyr)) return;
    const PolozkaVariant v{QString::number(sklad::cisloPole(p, QStringLiteral("CIS_UCTU"))),
                           int(sklad::cisloPole(p, QStringLiteral("PorCis"))), vyr};
    // The dialog's total becomes the quantity; its lines are saved by the dialog.
    if (const std::optional<Decimal> celkem = vyberVariant_(v))
        EditMnozstvi->setText(textCastky(*celkem));
}

// Returns true only when the components dialog was accepted and its lines were taken into the
// item. A take that fails shows the controller's error text.
bool TFormulSkladVstup::KomponentyPolozky() {
    Table& p = r_.polozky();
    if (!popis_.komponenty || !upravovana(p) || !maKomponenty()) return false;
    const doklad::PolozkaKomponent cil{sklad::cisloPole(p, QStringLiteral("CIS_UCTU")),
                                       int(sklad::cisloPole(p, QStringLiteral("PorCis"))),
                                       sklad::cisloPole(p, QStringLiteral("Cis_Vyr"))};
    TFormulUctyVstupKomp dialog(r_.dm().database(), *popis_.komponenty, cil,
                                TextNaCastku(EditMnozstvi->text()), poleKlice(), this);
    if (dialog.spust() != QDialog::Accepted) return false;
    QString chyba;
    if (!doklad::PrevezmiKomponenty(r_.dm().database(), p, *popis_.komponenty, cil, dialog.radky(),
                                    r_.nastaveni().MBCenaPol, poleKlice(), &chyba)) {
        Platform::current().error(chyba);
        return false;
    }
    nactiPolozku();
    return true;
}

void TFormulSkladVstup::EnterMnozstvi() {
    if (!upravovana(r_.polozky())) return;
    // The typed boxes are stored first, and then the controller computes from the quantity with
    // the current box values.
    if (!ulozPolozkuZBoxu()) return;
    r_.opustenoPole(QStringLiteral("Mnozstvi"), pole());
    // The boxes show what the quantity changed (a quantity rebate) before they are saved.
    nactiPolozku();
    // A mixed product's Enter only moves on: leaving the box opens its components.
    if (maKomponenty()) {
        // Moving on fires the quantity focus-out, and ExitMnozstvi opens the components from
        // there.
        focusNextChild();
        return;
    }
    if (r_.jenCeny() && !boxyPolozky.isEmpty()) {
        // Price-only mode: Enter goes on to the first price.
        boxyPolozky.first().second->lineEdit()->setFocus();
        return;
    }
    // A line the controller refuses stays open, with its boxes reloaded.
    if (!r_.ClickUlozPol(pole())) {
        nactiPolozku();
        return;
    }
    // A saved line is followed at once by a new one with the next number, ready for the next
    // product.
    r_.VlozPolozku(r_.dalsiPorCis());
    nactiPolozku();
    EditVyrobek->lineEdit()->setFocus();
}

void TFormulSkladVstup::ExitMnozstvi() {
    if (rusi_ || !upravovana(r_.polozky())) return;
    // A line without its product yet (the next one Enter started) has nothing to compute.
    if (sklad::cisloPole(r_.polozky(), QStringLiteral("Cis_Vyr")) == 0) return;
    // The components dialog runs before the quantity is computed. When it was taken, the boxes
    // have already been reloaded and pole() reads its result.
    KomponentyPolozky();
    r_.opustenoPole(QStringLiteral("Mnozstvi"), pole());
    ukazDisponibilni();
    nactiPolozku();
}

void TFormulSkladVstup::ExitCenaZobr() {
    ExitBoxPolozky(QStringLiteral("Cena_Zobr"));
}

void TFormulSkladVstup::ExitRabat() {
    ExitBoxPolozky(QStringLiteral("Rabat"));
}

void TFormulSkladVstup::ExitCenaSkl() {
    ExitBoxPolozky(QStringLiteral("Cena_Skl"));
}

void TFormulSkladVstup::ExitBoxPolozky(const QString& nazev) {
    // Every price box ends here under its field name. The controller recomputes the line from all
    // the boxes.
    if (rusi_ || !upravovana(r_.polozky())) return;
    r_.opustenoPole(nazev, pole());
    nactiPolozku();
}

void TFormulSkladVstup::ClickNovaPol() {
    // A closed document takes new lines only in price-only mode. The current line's boxes are
    // saved first.
    if ((r_.uzavren() && !r_.jenCeny()) || !ulozPolozkuZBoxu()) return;
    r_.VlozPolozku(r_.dalsiPorCis());
    nactiPolozku();
    EditVyrobek->lineEdit()->setFocus();
}

void TFormulSkladVstup::Btn_VlozPolClick() {
    // Inserts before the current line. The boxes are reloaded whether the insert succeeds or not.
    if (!r_.VlozPredPolozku()) {
        nactiPolozku();
        return;
    }
    nactiPolozku();
    EditVyrobek->lineEdit()->setFocus();
}

void TFormulSkladVstup::ClickOpravPol() {
    // Nothing changes when the controller refuses the repair.
    if (!r_.OpravPolozku()) return;
    nactiPolozku();
    ukazDisponibilni();
    doMnozstvi();
}

void TFormulSkladVstup::ClickUlozPol() {
    if (!ulozPolozkuZBoxu()) return;
    // The controller's answer is not checked. The boxes are reloaded and the focus goes back to
    // the number either way.
    r_.ClickUlozPol(pole());
    nactiPolozku();
    EditPorCis->lineEdit()->setFocus();
}

void TFormulSkladVstup::ClickSmazatPol() {
    // Lines of a closed document are not deleted.
    if (r_.uzavren()) return;
    r_.ClickSmazatPol();
    nactiPolozku();
}

void TFormulSkladVstup::ClickZrusPol() {
    r_.ZrusPolozku();
    nactiPolozku();
}

void TFormulSkladVstup::ButtonPrecislujClick() {
    r_.ButtonPrecislujClick();
    nactiPolozku();
}

void TFormulSkladVstup::ButtonHlavickaClick() {
    // The whole document is saved only when a line is being changed.
    if (upravovana(r_.polozky()) && !ulozDoklad()) return;
    // As on the items page, the header goes back into edit unless the document is closed and not
    // price-only.
    if ((!r_.uzavren() || r_.jenCeny()) && r_.hlavicka().state() == TableState::Browse)
        r_.hlavicka().edit();
    nactiHlavicku();
    // The title shown after the items, when the description gives one.
    if (!popis_.titulekPoPolozkach.isEmpty()) setWindowTitle(popis_.titulekPoPolozkach);
    PageControl->setCurrentWidget(TabSheetHlavicka);
    EditDatVystaveni->lineEdit()->setFocus();
}

// ---- the customer and terms of a sales header --------------------------------------------------

void TFormulSkladVstup::prenosOdberatele() {
    if (rusi_ || !EditZkrNazev || r_.uzavren()) return;
    Table& h = r_.hlavicka();
    const QString text = EditZkrNazev->text().trimmed();
    if (text.isEmpty()) return;
    // The customer already taken stays as the user may have changed it.
    if (sklad::textPole(h, QStringLiteral("Zkr_Nazev")).trimmed() == text &&
        sklad::cisloPole(h, QStringLiteral("Cis_Firmy")) != 0)
        return;
    bool nalezen = r_.NajdiOdberatele(text);
    // When no customer has the name, the chooser gets the typed text.
    if (!nalezen && vyberOdberatele_) nalezen = vyberOdberatele_(text);
    if (!nalezen) {
        Platform::current().warning(doklad::texty::OdberatelNenalezen, QStringLiteral("Varování"));
        EditZkrNazev->lineEdit()->setFocus();
        return;
    }
    // The header goes into edit and its boxes are saved only once a customer was found. A failed
    // lookup leaves the header as it was.
    if (!upravovana(h)) h.edit();
    if (!ulozHlavickuZBoxu()) return;
    r_.PrevezmiOdberatele();
    nactiHlavicku();
}

void TFormulSkladVstup::ExitDatVystaveni() {
    // Runs only on forms that have a due date box. The controller recomputes the terms from the
    // issue date, and only the bound boxes are reloaded.
    if (rusi_ || !EditDatSplatnosti || !upravovana(r_.hlavicka())) return;
    if (!ulozHlavickuZBoxu()) return;
    r_.ZmenaSplatnosti();
    hlavicka_.load();
}

void TFormulSkladVstup::ExitSplatnost() {
    // A change of the payment term takes the same path as a change of the issue date.
    ExitDatVystaveni();
}

void TFormulSkladVstup::ExitDatSplatnosti() {
    if (rusi_ || !EditDatSplatnosti || !upravovana(r_.hlavicka())) return;
    if (!ulozHlavickuZBoxu()) return;
    // A typed due date is passed to its own controller step.
    r_.ZmenaDataSplatnosti();
    hlavicka_.load();
}

void TFormulSkladVstup::ExitSkonto() {
    if (rusi_ || !EditSkonto || !upravovana(r_.hlavicka())) return;
    if (!ulozHlavickuZBoxu()) return;
    // The discount box hands the terms over to PrevezmiSplatnost.
    r_.PrevezmiSplatnost();
    hlavicka_.load();
}

// ---- leaving -----------------------------------------------------------------------------------

void TFormulSkladVstup::done(int result) {
    // zavira_ guards against a second close while the first is still running.
    if (zavira_) return;
    zavira_ = true;
    const bool zrusit = result != QDialog::Accepted;
    // rusi_ makes the focus-out handlers that fire during the close skip their work.
    rusi_ = zrusit;
    // A closed document needs no deactivation. Otherwise the controller decides, and a refusal
    // resets both flags and keeps the form open.
    if (!uzavreno_ && !r_.FormDeactivate(zrusit)) {
        // The user stays in the form.
        zavira_ = rusi_ = false;
        return;
    }
    QDialog::done(result);
    zavira_ = false;
}

bool TFormulSkladVstup::eventFilter(QObject* watched, QEvent* event) {
    // An EditBox is matched by its inner line edit, which is what takes the focus and the keys.
    // Other widgets are matched directly.
    auto jeBox = [watched](QWidget* w) {
        if (auto* b = qobject_cast<EditBox*>(w)) return watched == b->lineEdit();
        return watched == w;
    };
    if (event->type() == QEvent::FocusIn) {
        // The order number box shows the next free number when the focus arrives while no line is
        // being changed.
        if (jeBox(EditPorCis) && !upravovana(r_.polozky()) && !r_.uzavren())
            EditPorCis->setText(QString::number(r_.dalsiPorCis()));
        else if (jeBox(EditMnozstvi)) {
            // Back from another window (a dialog, a box) the quantity is not entered anew.
            // (The dialog VstupMnozstvi opens takes the focus again: the flag is reset first.)
            const bool odlozeno = mnozstviJenOdlozeno_;
            mnozstviJenOdlozeno_ = false;
            if (!odlozeno) VstupMnozstvi();
        } else if (EditSkonto && jeBox(EditSkonto) && upravovana(r_.hlavicka())) {
            // Focus on the discount box saves the header and has the controller check the payment
            // code.
            ulozHlavickuZBoxu();
            r_.KontrolaKoduSplatnosti();
            hlavicka_.load();
        }
    } else if (event->type() == QEvent::FocusOut && !rusi_ && !zavira_ && isVisible()) {
        // The first matching box wins. EditNazev counts here only on a supplier header.
        if (jeBox(EditCisUctu))
            ExitCisUctu();
        else if (EditSklad && jeBox(EditSklad))
            PrenosSkladu();
        else if (!popis_.poleDodavatele.isEmpty() && EditNazev && jeBox(EditNazev))
            ExitFirma();
        else if (EditMena && jeBox(EditMena))
            ExitMena();
        else if (EditCilSklad && jeBox(EditCilSklad))
            PrenosCilovehoSkladu();
        else if (jeBox(EditVyrobek))
            ExitVyrobek();
        else if (jeBox(EditNazevPol))
            ExitNazev();
        else if (jeBox(EditMnozstvi)) {
            // Focus lost to another window or to a popup only defers the quantity. For example, a
            // switch to another program sets the flag and skips ExitMnozstvi, and on the way back
            // the FocusIn finds the flag, clears it and skips VstupMnozstvi.
            const Qt::FocusReason proc = static_cast<QFocusEvent*>(event)->reason();
            mnozstviJenOdlozeno_ =
                proc == Qt::ActiveWindowFocusReason || proc == Qt::PopupFocusReason;
            if (!mnozstviJenOdlozeno_) ExitMnozstvi();
        } else if (EditZkrNazev && jeBox(EditZkrNazev))
            ExitFirma();
        else if (EditDatSplatnosti && jeBox(EditDatVystaveni))
            ExitDatVystaveni();
        else if (EditSplatnost && jeBox(EditSplatnost))
            ExitSplatnost();
        else if (EditDatSplatnosti && jeBox(EditDatSplatnosti))
            ExitDatSplatnosti();
        else if (EditSkonto && jeBox(EditSkonto))
            ExitSkonto();
        else
            for (const auto& [nazev, b] : boxyPolozky)
                if (jeBox(b)) {
                    ExitBoxPolozky(nazev);
                    break;
                }
    } else if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // Each F3 handler consumes the key, even when its chooser picks nothing.
        if (k->key() == Qt::Key_F3) {
            if (jeBox(EditVyrobek)) {
                VyberVyrobku();
                return true;
            }
            if (!popis_.poleDodavatele.isEmpty() && EditNazev && jeBox(EditNazev)) {
                emit EditNazev->chooserRequested();
                return true;
            }
            if (EditMena && jeBox(EditMena)) {
                vyberMeny();
                return true;
            }
            // An editable combo is matched by its line edit as well as by itself.
            if (jeBox(ComboDruh) || watched == ComboDruh->lineEdit()) {
                if (vybery_.druh && vybery_.druh(ComboDruh->currentText()) &&
                    r_.dm().TableDruhUctu) {
                    ComboDruh->setCurrentText(
                        r_.dm().TableDruhUctu->field(QStringLiteral("Druh")).asString());
                    // A kind picked from the chooser runs the same step as leaving the combo.
                    ExitDruh();
                }
                return true;
            }
            if (EditZkrNazev && jeBox(EditZkrNazev)) {
                emit EditZkrNazev->chooserRequested();
                return true;
            }
            if (ComboDealer && (jeBox(ComboDealer) || watched == ComboDealer->lineEdit())) {
                if (vybery_.zamestnanec && vybery_.zamestnanec(ComboDealer->currentText()) &&
                    r_.dm().TableZamest)
                    ComboDealer->setCurrentText(
                        r_.dm().TableZamest->field(QStringLiteral("Prijmeni")).asString());
                return true;
            }
            if (jeBox(ComboVystavil) || watched == ComboVystavil->lineEdit()) {
                if (vybery_.zamestnanec && vybery_.zamestnanec(ComboVystavil->currentText()) &&
                    r_.dm().TableZamest)
                    ComboVystavil->setCurrentText(
                        r_.dm().TableZamest->field(QStringLiteral("Prijmeni")).asString());
                return true;
            }
        }
        // Enter on the order number or the quantity runs its own step. On any other watched box it
        // moves the focus. Either way the key is consumed and never reaches the dialog.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (jeBox(EditPorCis)) {
                EnterPorCis();
                return true;
            }
            if (jeBox(EditMnozstvi)) {
                EnterMnozstvi();
                return true;
            }
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFormulSkladVstup::keyPressEvent(QKeyEvent* event) {
    // Keys that reach the dialog itself: Escape cancels through done, F6 saves and leaves like OK,
    // and Enter moves the focus instead of pressing a default button.
    switch (event->key()) {
    case Qt::Key_Escape:
        reject();
        return;
    case Qt::Key_F6:
        ButtonOkClick();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        focusNextChild();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

// Finds a price box by field name, ignoring case. Returns null when no box has that name.
EditBox* TFormulSkladVstup::boxPolozky(const QString& pole) const {
    for (const auto& [nazev, b] : boxyPolozky)
        if (nazev.compare(pole, Qt::CaseInsensitive) == 0) return b;
    return nullptr;
}

} // namespace brix
