/*
 * Two dialogs. TFormulNastaveni edits the program's settings and TFormulUdajeFirmy edits the own
 * company's data. Each builds its widgets in the constructor and then loads. The settings reach
 * the widgets through nactiNastaveni() and zobrazPole(); the company data through nacti(). On OK
 * each dialog checks its boxes, gathers the widgets back into one value with pole() or udaje(),
 * and saves it. The dialog is accepted only when the save succeeds. The company dialog warns when
 * the IČO, DIČ or IBAN box is left, checks IBAN and BIC again on OK, and turns Enter into a move
 * to the next box.
 */
#include "nastaveni_form.h"

#include "box_watch.h"
#include "firmy.h"
#include "formul_firma.h"
#include "platform.h"
#include "screen_fit.h"
#include "util/iban.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace brix {

namespace {
// The lines of the own-company file that have a fixed shape or a rule.
constexpr int kRadekPSC = 4;
constexpr int kRadekICO = 5;
constexpr int kRadekDIC = 6;
constexpr int kRadekUcet = 8;

// The refusal of a bank box's text, naming it: empty when the text is blank or right.
QString ChybaBankovnihoUdaje(const QString& nazev, const QString& text, const QString& duvod) {
    // Blank text counts as no error, so both bank boxes may stay empty. An empty reason means the
    // checker accepted the text. Otherwise the trimmed text is quoted after the box's name,
    // followed by the reason.
    if (text.trimmed().isEmpty() || duvod.isEmpty()) return QString();
    return QStringLiteral("%1 „%2“: %3").arg(nazev, text.trimmed(), duvod);
}
QString ChybaIBANBoxu(const QString& text) {
    return ChybaBankovnihoUdaje(QStringLiteral("IBAN"), text, ChybaIBAN(text));
}
QString ChybaBICBoxu(const QString& text) {
    return ChybaBankovnihoUdaje(QStringLiteral("BIC"), text, ChybaBIC(text));
}
} // namespace

TFormulNastaveni::TFormulNastaveni(const QString& datovyKoren, QWidget* parent)
    : QDialog(parent), koren_(datovyKoren) {
    setObjectName(QStringLiteral("FormulNastaveni"));
    setWindowTitle(QStringLiteral("Nastavení proměnných"));
    auto* l = new QVBoxLayout(this);

    auto* klic = new QGroupBox(QStringLiteral("Hlavní hledání dle :"), this);
    auto* kl = new QHBoxLayout(klic);
    RadioCislaVyrobku = new QRadioButton(QStringLiteral("Čísla výrobku"), klic);
    RadioObjCisla = new QRadioButton(QStringLiteral("Objednacího čísla"), klic);
    kl->addWidget(RadioCislaVyrobku);
    kl->addWidget(RadioObjCisla);
    l->addWidget(klic);

    // Each check box goes below the previous one, so the order of the calls below is their order
    // on screen.
    auto box = [this, l](const char* text) {
        auto* c = new QCheckBox(QString::fromUtf8(text), this);
        l->addWidget(c);
        return c;
    };
    CheckVarTisku = box("Varianta tisku účtů dle tohoto nastavení");
    CheckVarTisku->setToolTip(QStringLiteral("Zaškrtnuto-ignoruje nastavení tohoto formuláře"));
    CheckKontrolaSkladu = box("Kontrola skladu před pohybem");
    CheckZahrMeny = box("Použití zahraničních měn");
    CheckPoklZasuvka = box("Pokl.zásuvka");
    CheckVyrSQL = box("Hledání výrobků- rychlý formulář");
    CheckZnTisk = box("Znakový tisk");
    CheckPrecislovani = box("Automatické přečíslování");
    CheckTiskObr = box("Při uzavření účtu tisk na obrazovku");
    CheckKomplet = box("Komplet-přesný výpočet ceny");
    CheckKomplet->setToolTip(QStringLiteral("x-výpošet dle součtu komponent, - cena dle výrobku"));
    CheckPrenosUzivatele = box("Přenos uživatele do DL a FAV");

    auto* f = new QFormLayout;
    // Each text box becomes a labelled row of the form layout, in call order.
    auto edit = [this, f](const char* text) {
        auto* e = new QLineEdit(this);
        f->addRow(QString::fromUtf8(text), e);
        return e;
    };
    EditZaokrCen = edit("Zaokrouhlení cen");
    EditZaokrSklKar = edit("Zaokrouhlení sklad.karet");
    EditDLVar = edit("Varianta tisku DL");
    EditFaVVar = edit("Varianta tisku FaV");
    auto kopie = [this, f](const char* text) {
        // Copy counts are whole numbers from 1 to 999. An empty box is caught separately in
        // ButtonOkClick().
        auto* e = new EditBox(EditBox::Kind::Integer, this);
        e->setRange(1, 999);
        f->addRow(QString::fromUtf8(text), e);
        return e;
    };
    EditFaVPocet = kopie("Počet kopií FaV");
    EditDLPocet = kopie("Počet kopií DL");
    EditPoklOVar = edit("Varianta tisku pokl.dokl.");
    EditSazbyDPH = edit("Sazby DPH");
    EditSazbyDPH->setToolTip(QStringLiteral("Platné sazby DPH v procentech, první je výchozí "
                                            "sazba nového výrobku (např. 21, 12, 0)"));
    EditDomaciMena = new EditBox(EditBox::Kind::Text, this);
    EditDomaciMena->setObjectName(QStringLiteral("EditDomaciMena"));
    // At most three letters, turned to upper case as typed.
    EditDomaciMena->setMaxLength(3);
    EditDomaciMena->setUpperCase(true);
    EditDomaciMena->setHint(QStringLiteral("Kód měny cen a dokladů (např. CZK); dokud je zde "
                                           "uvedena, nelze ji v číselníku měn smazat"));
    f->addRow(QStringLiteral("Domácí měna"), EditDomaciMena);
    ComboTiskarna = new QComboBox(this);
    // The printer list is read once, when the dialog is built. The setting stores an index into
    // this list, not a name.
    ComboTiskarna->addItems(Platform::current().printerNames());
    f->addRow(QStringLiteral("Přednastavená tiskárna"), ComboTiskarna);
    l->addLayout(f);

    auto* tlacitka = new QDialogButtonBox(this);
    QPushButton* ok = tlacitka->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    tlacitka->addButton(QStringLiteral("&Zruš"), QDialogButtonBox::RejectRole);
    connect(ok, &QPushButton::clicked, this, &TFormulNastaveni::ButtonOkClick);
    connect(tlacitka, &QDialogButtonBox::rejected, this, &QDialog::reject);
    l->addWidget(tlacitka);
    // Taller than a small screen: the settings scroll, "&OK" stays in sight.
    scrollContent(*this);

    // p starts from the current program settings. It is handed by pointer to nactiNastaveni(),
    // whose result is kept in stav_, and only then shown.
    PoleNastaveni p = poleNastaveni(nastaveniProgramu());
    stav_ = nactiNastaveni(koren_, nastaveniProgramu(), &p);
    zobrazPole(p);
}

void TFormulNastaveni::zobrazPole(const PoleNastaveni& p) {
    RadioCislaVyrobku->setChecked(p.cislaVyrobku);
    // Both radio buttons follow one flag, so exactly one is checked.
    RadioObjCisla->setChecked(!p.cislaVyrobku);
    CheckVarTisku->setChecked(p.VARTISKUCTUNASTAV);
    CheckKontrolaSkladu->setChecked(p.OkKontrolaSkladu);
    CheckZahrMeny->setChecked(p.ZahrMeny);
    CheckPoklZasuvka->setChecked(p.PoklZasuvka);
    CheckVyrSQL->setChecked(p.OkVyrSQL);
    CheckZnTisk->setChecked(p.ZnTisk);
    CheckPrecislovani->setChecked(p.AutPrecislPol);
    CheckTiskObr->setChecked(p.UzFaTiskObr);
    CheckKomplet->setChecked(p.MBCenaPol);
    CheckPrenosUzivatele->setChecked(p.PRENOSUZIVATEL);
    EditZaokrCen->setText(p.ZaokrCen);
    EditZaokrSklKar->setText(p.Zaokr_SklKar);
    EditDLVar->setText(p.DLVar);
    EditFaVVar->setText(p.FaVVar);
    EditFaVPocet->setText(p.FAV_POCET_TISKU);
    EditDLPocet->setText(p.DL_POCET_TISKU);
    EditPoklOVar->setText(p.PoklOVar);
    EditSazbyDPH->setText(p.SazbyDPH);
    EditDomaciMena->setText(p.DomaciMena);
    tiskarna_ = p.Tiskarna;
    // An index outside the printer list, such as a saved printer beyond those found now, leaves
    // the combo with no selection. tiskarna_ still keeps the stored index.
    ComboTiskarna->setCurrentIndex(
        p.Tiskarna >= 0 && p.Tiskarna < ComboTiskarna->count() ? p.Tiskarna : -1);
}

PoleNastaveni TFormulNastaveni::pole() const {
    PoleNastaveni p;
    p.cislaVyrobku = RadioCislaVyrobku->isChecked();
    p.VARTISKUCTUNASTAV = CheckVarTisku->isChecked();
    p.OkKontrolaSkladu = CheckKontrolaSkladu->isChecked();
    p.ZahrMeny = CheckZahrMeny->isChecked();
    p.PoklZasuvka = CheckPoklZasuvka->isChecked();
    p.OkVyrSQL = CheckVyrSQL->isChecked();
    p.ZnTisk = CheckZnTisk->isChecked();
    p.AutPrecislPol = CheckPrecislovani->isChecked();
    p.UzFaTiskObr = CheckTiskObr->isChecked();
    p.MBCenaPol = CheckKomplet->isChecked();
    p.PRENOSUZIVATEL = CheckPrenosUzivatele->isChecked();
    p.ZaokrCen = EditZaokrCen->text();
    p.Zaokr_SklKar = EditZaokrSklKar->text();
    p.DLVar = EditDLVar->text();
    p.FaVVar = EditFaVVar->text();
    p.FAV_POCET_TISKU = EditFaVPocet->text();
    p.DL_POCET_TISKU = EditDLPocet->text();
    p.PoklOVar = EditPoklOVar->text();
    p.SazbyDPH = EditSazbyDPH->text();
    p.DomaciMena = EditDomaciMena->text();
    // With no selection the stored index is written back unchanged. Example: stored 3 with two
    // printers listed shows no printer, and saving writes 3 again.
    p.Tiskarna = ComboTiskarna->currentIndex() >= 0 ? ComboTiskarna->currentIndex() : tiskarna_;
    return p;
}

void TFormulNastaveni::ButtonOkClick() {
    // Both copy counts must be filled in and pass their own check. The first failing box stops the
    // save; an empty box also gets the focus.
    for (EditBox* e : {EditFaVPocet, EditDLPocet}) {
        if (e->isBlank()) {
            Platform::current().error(QStringLiteral("Zadejte počet kopií (nejméně 1)."));
            e->lineEdit()->setFocus();
            return;
        }
        if (!e->check()) return;
    }
    // When saving fails the dialog stays open with what was typed.
    if (ulozNastaveni(koren_, pole(), nastaveniProgramu())) accept();
}

TFormulUdajeFirmy::TFormulUdajeFirmy(const QString& datovyKoren, QWidget* parent)
    : QDialog(parent), koren_(datovyKoren) {
    setObjectName(QStringLiteral("FormulUdajeFirmy"));
    setWindowTitle(QStringLiteral("Nastavení firmy"));
    auto* l = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    const QStringList popisky = UdajeFirmy::popisky();
    auto* watch = new BoxWatch(this);
    // One box per line of the company file, in file order, so Pole[i] is line i and the kRadek
    // constants index Pole directly.
    for (int i = 0; i < UdajeFirmy::kPocetRadku; ++i) {
        auto* e = new EditBox(EditBox::Kind::Text, this);
        // Only the postal-code line gets a fixed format.
        if (i == kRadekPSC) e->setFormat(EditBox::Format::Psc);
        // Names and addresses are printed on every document: room for them whole.
        if (i != kRadekPSC && i != kRadekICO)
            e->lineEdit()->setMinimumWidth(e->lineEdit()->fontMetrics().averageCharWidth() * 40);
        // This dialog filters the keys of every box, for the Enter handling in eventFilter().
        e->lineEdit()->installEventFilter(this);
        if (i == UdajeFirmy::kPocetRadku - 1)
            e->setToolTip(QStringLiteral("živnostenský list/obch.rejstřík"));
        f->addRow(popisky.value(i), e);
        Pole.push_back(e);
    }
    // The tax numbers as the partners have them: a number of another shape is warned of.
    Pole[kRadekICO]->setMaxLength(10);
    Pole[kRadekDIC]->setMaxLength(20);
    // These warnings run when the box is left, not on each keystroke.
    watch->onLeave(Pole[kRadekICO]->lineEdit(), [this] { ExitICO(); });
    watch->onLeave(Pole[kRadekDIC]->lineEdit(), [this] { ExitDIC(); });
    EditEmail = new EditBox(EditBox::Kind::Text, this);
    EditEmail->setObjectName(QStringLiteral("EditEmail"));
    EditEmail->setMaxLength(60);
    EditEmail->setHint(QStringLiteral("Adresa elektronické pošty firmy (na fakturách)"));
    EditEmail->lineEdit()->installEventFilter(this);
    f->addRow(QStringLiteral("E-mail"), EditEmail);
    CheckPlatceDPH = new QCheckBox(QStringLiteral("plátce DPH"), this);
    CheckPlatceDPH->setObjectName(QStringLiteral("CheckPlatceDPH"));
    CheckPlatceDPH->setToolTip(QStringLiteral("Zaškrtnuto - firma je plátcem DPH (na fakturách)"));
    f->addRow(QString(), CheckPlatceDPH);
    // The account for payments in the international form: printed in the QR payment and the
    // electronic invoice.
    EditIBAN = new EditBox(EditBox::Kind::Text, this);
    EditIBAN->setObjectName(QStringLiteral("EditIBAN"));
    EditIBAN->setMaxLength(42);
    EditIBAN->setUpperCase(true);
    EditIBAN->setHint(QStringLiteral("Mezinárodní číslo účtu firmy (QR platba, faktura ISDOC)"));
    EditIBAN->lineEdit()->installEventFilter(this);
    watch->onLeave(EditIBAN->lineEdit(), [this] { ExitIBAN(); });
    auto* ibanRadek = new QHBoxLayout;
    ibanRadek->addWidget(EditIBAN, 1);
    auto* zUctu = new QPushButton(QStringLiteral("Z účtu"), this);
    zUctu->setObjectName(QStringLiteral("ButtonIBANZUctu"));
    zUctu->setToolTip(QStringLiteral("IBAN z čísla účtu předčíslí-číslo/kód banky"));
    connect(zUctu, &QPushButton::clicked, this, &TFormulUdajeFirmy::ButtonIBANZUctuClick);
    ibanRadek->addWidget(zUctu);
    f->addRow(QStringLiteral("IBAN"), ibanRadek);
    EditBIC = new EditBox(EditBox::Kind::Text, this);
    EditBIC->setObjectName(QStringLiteral("EditBIC"));
    EditBIC->setMaxLength(11);
    EditBIC->setUpperCase(true);
    EditBIC->setHint(QStringLiteral("Kód banky SWIFT (BIC)"));
    EditBIC->lineEdit()->installEventFilter(this);
    f->addRow(QStringLiteral("BIC"), EditBIC);
    l->addLayout(f);
    auto* tlacitka = new QDialogButtonBox(this);
    QPushButton* ok = tlacitka->addButton(QStringLiteral("&Ok"), QDialogButtonBox::AcceptRole);
    tlacitka->addButton(QStringLiteral("&Zruš"), QDialogButtonBox::RejectRole);
    connect(ok, &QPushButton::clicked, this, &TFormulUdajeFirmy::ButtonOkClick);
    connect(tlacitka, &QDialogButtonBox::rejected, this, &QDialog::reject);
    l->addWidget(tlacitka);
    scrollContent(*this);
    nacti();
}

void TFormulUdajeFirmy::nacti() {
    UdajeFirmy u;
    // Only the Chybi result is reported. The dialog still opens with what u holds.
    if (nactiUdajeFirmy(koren_, u) == StavNacteni::Chybi)
        Platform::current().error(
            QStringLiteral("Soubor %1 nelze otevřít.").arg(QString::fromUtf16(kSouborUdajuFirmy)));
    // The shared own-company value is replaced by what was read, even after the error above.
    udajeFirmy() = u;
    const QStringList r = u.radky();
    for (int i = 0; i < Pole.size(); ++i)
        Pole[i]->setText(r.value(i));
    EditEmail->setText(u.Email);
    CheckPlatceDPH->setChecked(u.PlatceDPH);
    // The IBAN is shown in print form; udaje() turns it back with IBANElektronicky() before it is
    // stored.
    EditIBAN->setText(IBANTiskovy(u.IBAN));
    EditBIC->setText(u.BIC);
}

UdajeFirmy TFormulUdajeFirmy::udaje() const {
    QStringList r;
    for (EditBox* e : Pole)
        r << e->text();
    // zRadku() rebuilds the value from the boxes in the same line order that nacti() filled them.
    UdajeFirmy u = UdajeFirmy::zRadku(r);
    u.Email = EditEmail->text().trimmed();
    u.PlatceDPH = CheckPlatceDPH->isChecked();
    u.IBAN = IBANElektronicky(EditIBAN->text());
    u.BIC = IBANElektronicky(EditBIC->text());
    return u;
}

void TFormulUdajeFirmy::ExitICO() {
    VarujDanoveCislo(Pole[kRadekICO], VarovaniICO(Pole[kRadekICO]->text()));
}

void TFormulUdajeFirmy::ExitDIC() {
    VarujDanoveCislo(Pole[kRadekDIC], VarovaniDIC(Pole[kRadekDIC]->text()));
}

void TFormulUdajeFirmy::ExitIBAN() {
    VarujDanoveCislo(EditIBAN, ChybaIBANBoxu(EditIBAN->text()));
}

void TFormulUdajeFirmy::ButtonIBANZUctuClick() {
    // The IBAN is built from the account line of the company data. A blank or unreadable account
    // shows a warning with the parser's reason and leaves the IBAN box as it was.
    const QString ucet = Pole[kRadekUcet]->text().trimmed();
    QString duvod;
    const std::optional<CeskyUcet> u = RozeberCeskyUcet(ucet, &duvod);
    if (!u) {
        Platform::current().warning(ucet.isEmpty()
                                        ? QStringLiteral("Účet není vyplněn.")
                                        : QStringLiteral("Účet „%1“: %2").arg(ucet, duvod),
                                    caption::Varovani);
        return;
    }
    // Shown in print form, like a loaded IBAN.
    EditIBAN->setText(IBANTiskovy(IBANCeskehoUctu(*u)));
}

void TFormulUdajeFirmy::ButtonOkClick() {
    // Each line's own check runs first, then IBAN and BIC. The first failure stops the save.
    for (EditBox* e : Pole)
        if (!e->check()) return;
    // Here a bad IBAN or BIC is shown as an error, its box gets the focus and nothing is saved.
    // Blank boxes pass.
    for (auto [box, chyba] : {std::pair{EditIBAN, ChybaIBANBoxu(EditIBAN->text())},
                              std::pair{EditBIC, ChybaBICBoxu(EditBIC->text())}})
        if (!chyba.isEmpty()) {
            Platform::current().error(chyba);
            box->lineEdit()->setFocus();
            return;
        }
    const UdajeFirmy u = udaje();
    // The shared value changes only after ulozUdajeFirmy() succeeds; otherwise the dialog stays
    // open.
    if (!ulozUdajeFirmy(koren_, u)) return;
    udajeFirmy() = u;
    accept();
}

bool TFormulUdajeFirmy::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Return and Enter in a filtered box move to the next box and are consumed, so they reach
        // neither the box nor the dialog.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    // Every other event goes on as usual.
    return QDialog::eventFilter(o, e);
}

} // namespace brix
