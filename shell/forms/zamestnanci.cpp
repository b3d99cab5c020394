/*
 * Keeps the employee register: a grid over the employee table, an entry dialog for one record, and
 * an access-rights dialog that ticks modules for a surname. The grid checks each new, edit and
 * delete against the refusal functions of the login module before handing it to RegisterForm. It
 * opens its one entry dialog through openEntry and cancels any edit left behind. The entry dialog
 * fills its boxes in nacti, writes them back on OK and saves through UlozZamestnance, asking about
 * edit conflicts. Both dialogs take a snapshot of their controls in stav_, so closing with changes
 * asks first. Without administrator rights, the commission is read-only, the rights and
 * wrong-login menus are disabled, and an export holds only the employee's own record.
 */
#include "zamestnanci.h"

#include "chybna_prihlaseni.h"
#include "czech.h"
#include "database.h"
#include "datacis.h"
#include "entry_conflict.h"
#include "platform.h"
#include "prihlaseni.h"
#include "prikazy.h"
#include "storage_error.h"
#include "table.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextCursor>
#include <QVBoxLayout>

namespace brix {

namespace {

// The question asked before closing away changes, in both the entry dialog and the rights dialog.
const QString kOtazkaKonec = QStringLiteral("Chceš opravdu skončit bez záznamu?");

// Only a bare Return or keypad Enter counts; with Shift, Ctrl or another modifier the key passes
// on.
bool jeEnter(const QKeyEvent* k) {
    return (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
           k->modifiers() == Qt::NoModifier;
}

// Every form here reaches the employee table through this, from the TableZamest member and the
// table's name.
Table& zamestnanci(TDataCis& dm) {
    return TDataCis::sdilena(dm.TableZamest, QString::fromUtf16(kTabulkaZamest));
}

// A table is being edited only in Insert or Edit state; browsing or any other state counts as not
// editing.
bool upravuje(const Table& t) {
    return t.state() == TableState::Insert || t.state() == TableState::Edit;
}

} // namespace

// ---- the entry form ------------------------------------------------------------------------

TFormulZamestVstup::TFormulZamestVstup(TDataCis& dm, QWidget* parent) : QDialog(parent), dm_(dm) {
    setObjectName(QStringLiteral("FormulZamestVstup"));
    setWindowTitle(QStringLiteral("Zaměstnanec"));
    auto* l = new QVBoxLayout(this);
    // The boxes sit on a single tab, "Vstup", and nacti always returns to it.
    PageControl = new QTabWidget(this);
    auto* stranka = new QWidget(PageControl);
    auto* f = new QFormLayout(stranka);
    EditPrijmeni = new EditBox(EditBox::Kind::Text, stranka);
    EditPrijmeni->setObjectName(QStringLiteral("EditPrijmeni"));
    EditPrijmeni->setMaxLength(20);
    EditPrijmeni->setHint(QStringLiteral("Příjmení zaměstnance/ dealera"));
    EditJmeno = new EditBox(EditBox::Kind::Text, stranka);
    EditJmeno->setObjectName(QStringLiteral("EditJmeno"));
    EditJmeno->setMaxLength(25);
    EditJmeno->setHint(QStringLiteral("Křestní jméno zaměstnance/ dealera"));
    EditNarozen = new EditBox(EditBox::Kind::Date, stranka);
    EditNarozen->setObjectName(QStringLiteral("EditNarozen"));
    EditNarozen->setHint(QStringLiteral("Datum narození zaměstnance / dealera"));
    EditProvize = new EditBox(EditBox::Kind::Number, stranka);
    EditProvize->setObjectName(QStringLiteral("EditProvize"));
    EditProvize->setDecimals(2);
    // The commission is a percentage from 0 to 100 with two decimals, for example 12.50.
    EditProvize->setRange(0, 100);
    EditProvize->setHint(QStringLiteral("Provize v % za prodej"));
    MemoPoznamka = new QPlainTextEdit(stranka);
    MemoPoznamka->setObjectName(QStringLiteral("MemoPoznamka"));
    MemoPoznamka->setStatusTip(QStringLiteral("Poznámka - libovolný text"));
    // Tab leaves the note instead of typing a tab character into it.
    MemoPoznamka->setTabChangesFocus(true);
    // The password boxes are emptied by nacti. If both stay blank, OK leaves the stored password
    // alone.
    EditHeslo = new QLineEdit(stranka);
    EditHeslo->setObjectName(QStringLiteral("EditHeslo"));
    EditHeslo->setEchoMode(QLineEdit::Password);
    EditHeslo->setMaxLength(20);
    EditHeslo->setStatusTip(
        QStringLiteral("Heslo je kódované, pod tímto se zaměstnanec přihlašuje do systému "));
    EditHesloZnovu = new QLineEdit(stranka);
    EditHesloZnovu->setObjectName(QStringLiteral("EditHesloZnovu"));
    EditHesloZnovu->setEchoMode(QLineEdit::Password);
    EditHesloZnovu->setMaxLength(20);
    EditHesloZnovu->setStatusTip(QStringLiteral("Nové heslo ještě jednou, pro kontrolu"));
    auto* hesloRadek = new QHBoxLayout;
    hesloRadek->addWidget(EditHeslo, 1);
    auto* pravidlo =
        new QLabel(QStringLiteral("(") + PravidloHesla() + QStringLiteral(")"), stranka);
    pravidlo->setObjectName(QStringLiteral("LabelPravidloHesla"));
    hesloRadek->addWidget(pravidlo);
    f->addRow(QStringLiteral("Příjmení"), EditPrijmeni);
    f->addRow(QStringLiteral("Jméno"), EditJmeno);
    f->addRow(QStringLiteral("Narození"), EditNarozen);
    f->addRow(QStringLiteral("Provize"), EditProvize);
    f->addRow(QStringLiteral("Poznámka"), MemoPoznamka);
    f->addRow(QStringLiteral("Heslo"), hesloRadek);
    f->addRow(QStringLiteral("Heslo znovu"), EditHesloZnovu);
    PageControl->addTab(stranka, QStringLiteral("Vstup"));
    l->addWidget(PageControl);

    auto* tlacitka = new QHBoxLayout;
    tlacitka->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("&Ok"), this);
    auto* zrus = new QPushButton(QStringLiteral("&Zruš"), this);
    for (QPushButton* b : {ok, zrus}) {
        // No button is auto-default, and keyPressEvent swallows a bare Enter, so Enter never
        // presses OK by accident.
        b->setAutoDefault(false);
        tlacitka->addWidget(b);
    }
    connect(ok, &QPushButton::clicked, this, &TFormulZamestVstup::ButtonOkClick);
    connect(zrus, &QPushButton::clicked, this, &TFormulZamestVstup::ButtonZrusClick);
    l->addLayout(tlacitka);
    StatusBar1 = new StatusBar(1, this);
    StatusBar1->setSizeGripEnabled(false);
    // The single panel of the status bar shows the hints that the boxes were given through
    // setHint.
    StatusBar1->showHintsIn(0);
    l->addWidget(StatusBar1);

    // The filter is installed on the line edits inside the EditBoxes, because those receive the
    // keys. eventFilter turns Enter into a move to the next box and F6 in the surname into OK.
    for (QWidget* w : std::initializer_list<QWidget*>{
             EditPrijmeni->lineEdit(), EditJmeno->lineEdit(), EditNarozen->lineEdit(),
             EditProvize->lineEdit(), MemoPoznamka, EditHeslo, EditHesloZnovu})
        w->installEventFilter(this);
    // The form starts without administrator rights; the grid sets the real value right after
    // creating it.
    nastavSpravce(false);
}

void TFormulZamestVstup::nastavSpravce(bool spravce) {
    spravce_ = spravce;
    // The commission is the administrator's to set.
    EditProvize->setReadOnly(!spravce);
}

// The table's pointer is checked first, so this is false when no employee table was opened yet.
// reject and zrus use it to decide whether there is anything to cancel.
bool TFormulZamestVstup::ukladani() const {
    return dm_.TableZamest && upravuje(*dm_.TableZamest);
}

void TFormulZamestVstup::nacti() {
    Table& z = zamestnanci(dm_);
    // A record exists to be shown when there is a current one or one is being inserted. Otherwise
    // every value is null and the boxes clear.
    const bool zaznam = z.hasRecord() || z.state() == TableState::Insert;
    auto hodnota = [&](const char* pole) {
        // A field that the table lacks has index -1 and also yields a null value.
        const int i = z.fieldIndex(QString::fromLatin1(pole));
        return zaznam && i >= 0 ? z.fieldValue(i) : QVariant();
    };
    EditPrijmeni->setValue(hodnota("PRIJMENI"));
    EditJmeno->setValue(hodnota("JMENO"));
    EditNarozen->setValue(hodnota("Narozen"));
    EditProvize->setValue(hodnota("PROVIZE"));
    MemoPoznamka->setPlainText(hodnota("Poznamka").toString());
    EditHeslo->clear();
    EditHesloZnovu->clear();
    const bool novy = z.state() == TableState::Insert;
    // For a new record the originals are blank. That makes vlastni false and tells the surname
    // checks and UlozZamestnance there is no old surname.
    puvodniPrijmeni_ = novy ? QString() : hodnota("PRIJMENI").toString();
    puvodniJmeno_ = novy ? QString() : hodnota("JMENO").toString();
    PageControl->setCurrentIndex(0);
    EditPrijmeni->lineEdit()->setFocus();
    // The snapshot is taken after filling, so stav_.changed later compares against what was
    // loaded, not against empty boxes.
    stav_.take(this);
}

void TFormulZamestVstup::ButtonOkClick() {
    Table& z = zamestnanci(dm_);
    // When the table is not being edited, OK writes nothing; it only clears the passwords and
    // closes.
    if (upravuje(z)) {
        // Each box's own check runs in this order, and the first that fails ends the click with
        // nothing written.
        for (EditBox* b : {EditPrijmeni, EditJmeno, EditNarozen, EditProvize})
            if (!b->check()) return;
        // The surname names the employee's rights and documents: it cannot be blank.
        const QString prijmeni = EditPrijmeni->text();
        if (prijmeni.trimmed().isEmpty()) {
            Platform::current().error(
                QStringLiteral("Zadejte příjmení zaměstnance, bez něj nelze záznam uložit."));
            EditPrijmeni->lineEdit()->setFocus();
            return;
        }
        // A new password, typed twice alike.
        if (!EditHeslo->text().isEmpty() || !EditHesloZnovu->text().isEmpty()) {
            if (const auto odmitnuti =
                    OdmitnutiNovehoHesla(EditHeslo->text(), EditHesloZnovu->text())) {
                Platform::current().error(*odmitnuti);
                EditHeslo->setFocus();
                EditHeslo->selectAll();
                return;
            }
        }
        // Whether this is the logged-in employee is decided from the surname and name as loaded,
        // before saving changes them.
        const bool vlastni =
            !puvodniPrijmeni_.isEmpty() && JePrihlaseny(puvodniPrijmeni_, puvodniJmeno_);
        try {
            // Rights are kept by surname: taking one that carries rights grants them.
            if (auto odmitnuti = OdmitnutiPrijmeni(dm_, spravce_, prijmeni, puvodniPrijmeni_)) {
                Platform::current().error(*odmitnuti);
                EditPrijmeni->lineEdit()->setFocus();
                return;
            }
            // An empty question means no namesake needs confirming; answering No returns to the
            // surname unsaved.
            const QString otazka = OtazkaJmenovcu(dm_, prijmeni, puvodniPrijmeni_);
            if (!otazka.isEmpty() && !Platform::current().askYesNo(otazka)) {
                EditPrijmeni->lineEdit()->setFocus();
                return;
            }
            z.field(QStringLiteral("PRIJMENI")).setValue(EditPrijmeni->value());
            z.field(QStringLiteral("JMENO")).setValue(EditJmeno->value());
            z.field(QStringLiteral("Narozen")).setValue(EditNarozen->value());
            // Without administrator rights the commission field is not written, so the stored
            // value stays.
            if (spravce_) z.field(QStringLiteral("PROVIZE")).setValue(EditProvize->value());
            const QString poznamka = MemoPoznamka->toPlainText();
            z.field(QStringLiteral("Poznamka"))
                .setValue(poznamka.isEmpty() ? QVariant() : QVariant(poznamka));
            bool hesloOdmitnuto = false;
            // Another copy's change of the record is not overwritten unasked.
            ConflictPolicy politika = ConflictPolicy::Detect;
            for (;;) {
                try {
                    EntrySave ulozeni(z, politika);
                    // A false return means the save was refused. hesloOdmitnuto tells whether the
                    // password was the reason or the surname and name were.
                    if (!UlozZamestnance(dm_, EditHeslo->text(), puvodniPrijmeni_,
                                         &hesloOdmitnuto)) {
                        if (hesloOdmitnuto) {
                            EditHeslo->setFocus();
                            EditHeslo->selectAll();
                        } else {
                            EditPrijmeni->lineEdit()->setFocus(); // the same surname and name
                        }
                        return;
                    }
                    break;
                } catch (const StorageError& e) {
                    // Only an edit conflict met under Detect is put to the user; every other
                    // StorageError goes to the outer handler and its message.
                    if (!isEditConflict(e) || politika != ConflictPolicy::Detect) throw;
                    switch (askAboutConflict(z, e)) {
                    case ConflictChoice::SaveAsItIs:
                        politika = ConflictPolicy::Overwrite;
                        continue;
                    case ConflictChoice::Reload:
                        // After a reload, nacti refills the boxes and retakes the snapshot, so the
                        // dialog stays open on the fresh values.
                        if (reloadEditedRecord(z))
                            nacti();
                        else
                            reject(); // gone, and let go
                        return;
                    case ConflictChoice::KeepEditing:
                        EditPrijmeni->lineEdit()->setFocus();
                        return;
                    }
                }
            }
        } catch (const StorageError& e) {
            Platform::current().error(e.message());
            EditPrijmeni->lineEdit()->setFocus();
            return;
        } catch (const Abort&) {
            EditPrijmeni->lineEdit()->setFocus();
            return;
        }
        // The logged-in employee renamed himself: the run follows.
        if (vlastni) {
            PrihlasenyUzivatel() = z.field(QStringLiteral("PRIJMENI")).asString();
            PrihlasenyJmeno() = z.field(QStringLiteral("JMENO")).asString();
        }
    }
    // Every path that closes through OK empties the password boxes, so the next opening starts
    // blank.
    EditHeslo->clear();
    EditHesloZnovu->clear();
    accept();
}

// The table is cancelled only while it is being edited. A failed cancel is reported, and the
// passwords are still cleared.
void TFormulZamestVstup::zrus() {
    try {
        if (ukladani()) dm_.TableZamest->cancel();
    } catch (const StorageError& e) {
        Platform::current().error(e.message());
    }
    EditHeslo->clear();
    EditHesloZnovu->clear();
}

void TFormulZamestVstup::ButtonZrusClick() {
    reject();
}

// Zruš, Esc and closing the window all end here. With an edit open and changes made, answering No
// keeps the dialog open.
void TFormulZamestVstup::reject() {
    if (ukladani() && stav_.changed(this) && !Platform::current().askYesNo(kOtazkaKonec)) return;
    zrus();
    QDialog::reject();
}

bool TFormulZamestVstup::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // F6 saves only from the surname box; in any other box it passes on.
        if (k->key() == Qt::Key_F6 && k->modifiers() == Qt::NoModifier &&
            o == EditPrijmeni->lineEdit()) {
            ButtonOkClick();
            return true;
        }
        // The note is left out, so Enter there still starts a new line.
        if (jeEnter(k) && o != MemoPoznamka) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TFormulZamestVstup::keyPressEvent(QKeyEvent* e) {
    // Esc takes the same path as Zruš, so it asks about unsaved changes.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        ButtonZrusClick();
        return;
    }
    // A bare Enter that reaches the dialog is dropped, so QDialog never acts on it.
    if (jeEnter(e)) return;
    QDialog::keyPressEvent(e);
}

// ---- the access rights -------------------------------------------------------------------

TFormulZamestPristup::TFormulZamestPristup(TDataCis& dm, QWidget* parent)
    : QDialog(parent), dm_(dm) {
    setObjectName(QStringLiteral("FormulZamestPristup"));
    setWindowTitle(QStringLiteral("Přístupy"));
    auto* l = new QVBoxLayout(this);
    // There is one box per module from ModulyPrav, named after the module code and kept in boxy_
    // under that code.
    for (const ModulPrava& m : ModulyPrav()) {
        auto* b = new QCheckBox(m.popisek, this);
        b->setObjectName(QStringLiteral("Check") + m.kod);
        l->addWidget(b);
        boxy_.insert(m.kod, b);
    }
    auto* tlacitka = new QHBoxLayout;
    tlacitka->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    auto* zrus = new QPushButton(QStringLiteral("&Zruš"), this);
    for (QPushButton* b : {ok, zrus}) {
        b->setAutoDefault(false);
        tlacitka->addWidget(b);
    }
    connect(ok, &QPushButton::clicked, this, &TFormulZamestPristup::ButtonOkClick);
    // Zruš asks only when the ticks differ from what nacti loaded.
    connect(zrus, &QPushButton::clicked, this, [this] {
        if (!stav_.changed(this) || Platform::current().askYesNo(kOtazkaKonec)) reject();
    });
    l->addLayout(tlacitka);
}

void TFormulZamestPristup::nacti() {
    // All boxes are cleared first, so a surname with no stored rights shows none ticked.
    for (QCheckBox* b : std::as_const(boxy_))
        b->setChecked(false);
    prijmeni_.clear();
    try {
        Table& z = zamestnanci(dm_);
        // With no current record the surname stays blank, and ButtonOkClick then closes without
        // writing.
        if (z.hasRecord()) prijmeni_ = z.field(QStringLiteral("PRIJMENI")).asString();
        for (const QString& kod : NactiPrava(dm_, prijmeni_))
            if (QCheckBox* b = boxy_.value(kod)) b->setChecked(true);
    } catch (const StorageError& e) {
        Platform::current().error(e.message());
    }
    // The snapshot is taken even after a storage error, over whatever ticks were set.
    stav_.take(this);
}

void TFormulZamestPristup::ButtonOkClick() {
    if (prijmeni_.trimmed().isEmpty()) {
        reject();
        return;
    }
    QSet<QString> moduly;
    // The ticked boxes give the set of module codes saved under the surname.
    for (auto it = boxy_.cbegin(); it != boxy_.cend(); ++it)
        if (it.value()->isChecked()) moduly.insert(it.key());
    try {
        if (auto odmitnuti = OdmitnutiZmenyPrav(dm_, prijmeni_, moduly)) {
            Platform::current().error(*odmitnuti);
            // After a refusal, focus goes to the administrator's box when the module list has one.
            if (QCheckBox* b = boxy_.value(kPravoSpravce)) b->setFocus();
            return;
        }
        UlozPrava(dm_, prijmeni_, moduly);
    } catch (const StorageError& e) {
        Platform::current().error(e.message());
        return;
    } catch (const Abort&) {
        return;
    }
    accept();
}

// The rights are reloaded on each showing, so they follow the grid's current record.
void TFormulZamestPristup::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    nacti();
}

void TFormulZamestPristup::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        if (!stav_.changed(this) || Platform::current().askYesNo(kOtazkaKonec)) reject();
        return;
    }
    if (jeEnter(e)) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

// ---- the register --------------------------------------------------------------------------

RegisterConfig TFormulZamestGrid::konfigurace() {
    // The register's caption, sort order, columns, search, print items and print manager settings
    // for the employee table.
    RegisterConfig c;
    c.caption = QStringLiteral("Vstup zaměstnanců a dealerů");
    c.order = QStringLiteral("PRIJMENI;JMENO"); // the primary key: by surname, then name
    c.columns = {{QStringLiteral("PRIJMENI"), QStringLiteral("Příjmení"), 0},
                 {QStringLiteral("JMENO"), QStringLiteral("Jméno"), 0},
                 {QStringLiteral("Narozen"), QStringLiteral("Narození"), 0},
                 {QStringLiteral("PROVIZE"), QStringLiteral("Provize"), 0},
                 {QStringLiteral("Poznamka"), QStringLiteral("Poznámka"), 0}};
    c.searchItems = {{QStringLiteral("&Příjmení"), QStringLiteral("PRIJMENI")}};
    c.printItems = {
        {QStringLiteral("&Seznam zaměstnanců"), QStringLiteral("ciselnik\\ZamestSezn"), {}}};
    c.printManagerDirectory = QStringLiteral("Ciselnik\\");
    c.printManagerPrefix = QStringLiteral("PrZam_");
    return c;
}

TFormulZamestGrid::TFormulZamestGrid(TDataCis& dm, bool spravce, QWidget* parent)
    : RegisterForm(zamestnanci(dm), konfigurace(), parent), dm_(dm) {
    setObjectName(QStringLiteral("FormulZamestGrid"));
    MenuFunkce->setTitle(QStringLiteral("F&unkce"));
    // The Functions menu gets "Přístupy" and "Chybná přihlášení", both placed before Export.
    MenuPristupy = new QAction(QStringLiteral("&Přístupy"), MenuFunkce);
    MenuFunkce->insertAction(MenuExport, MenuPristupy);
    MenuFunkce->menuAction()->setVisible(true);
    connect(MenuPristupy, &QAction::triggered, this, [this] { PristupyClick(); });
    MenuChybnaPrihlaseni = new QAction(QStringLiteral("&Chybná přihlášení"), MenuFunkce);
    MenuFunkce->insertAction(MenuExport, MenuChybnaPrihlaseni);
    connect(MenuChybnaPrihlaseni, &QAction::triggered, this, [this] { ChybnaPrihlaseniClick(); });
    // The grid owns one entry form and reuses it for every new record and edit through openEntry.
    vstup_ = new TFormulZamestVstup(dm, this);
    // This is called only once vstup_ exists, because nastavSpravce passes the rights on to it.
    nastavSpravce(spravce);
}

void TFormulZamestGrid::nastavSpravce(bool spravce) {
    spravce_ = spravce;
    MenuPristupy->setEnabled(spravce);
    MenuChybnaPrihlaseni->setEnabled(spravce);
    vstup_->nastavSpravce(spravce);
}

void TFormulZamestGrid::NovyClick() {
    // New does nothing while the entry form is shown or the table is inactive. The rights check
    // comes before the base class inserts a record.
    if (entryShown() || !table().active()) return;
    if (auto odmitnuti = OdmitnutiNovehoZamestnance(spravce_)) {
        Platform::current().error(*odmitnuti);
        return;
    }
    RegisterForm::NovyClick();
}

void TFormulZamestGrid::OpravaClick() {
    Table& z = table();
    // Without a current record, or with the entry form shown or the table inactive, the base class
    // handles the click unchecked.
    if (entryShown() || !z.active() || !z.hasRecord()) {
        RegisterForm::OpravaClick();
        return;
    }
    if (auto odmitnuti =
            OdmitnutiOpravyZamestnance(spravce_, z.field(QStringLiteral("PRIJMENI")).asString(),
                                       z.field(QStringLiteral("JMENO")).asString())) {
        Platform::current().error(*odmitnuti);
        return;
    }
    RegisterForm::OpravaClick();
}

void TFormulZamestGrid::SmazatClick() {
    Table& z = table();
    if (entryShown() || !z.active() || !z.hasRecord()) return;
    try {
        // The check may read the data, so a StorageError is reported and nothing is deleted.
        if (auto odmitnuti = OdmitnutiSmazaniZamestnance(
                dm_, spravce_, z.field(QStringLiteral("PRIJMENI")).asString(),
                z.field(QStringLiteral("JMENO")).asString())) {
            Platform::current().error(*odmitnuti);
            return;
        }
    } catch (const StorageError& e) {
        reportStorageError(e);
        return;
    }
    RegisterForm::SmazatClick();
}

void TFormulZamestGrid::openEntry() {
    // nacti runs before the modal opens, so the boxes show the record the base class has put into
    // edit or insert.
    vstup_->nacti();
    Platform::current().execModal(*vstup_);
    // Whatever the entry form left in edit is not saved.
    Table& z = table();
    try {
        // An edit that the entry form left open after a refusal, a conflict or Zruš is cancelled
        // here, so the grid is never left in edit.
        if (upravuje(z)) z.cancel();
    } catch (const StorageError& e) {
        reportStorageError(e);
    }
    DbGrid1->syncToTable();
    DbGrid1->setFocus();
}

void TFormulZamestGrid::PristupyClick() {
    // The enabled state is checked again, so the action does nothing without administrator rights,
    // and without a current record there is no surname to load.
    if (!MenuPristupy->isEnabled() || !table().hasRecord()) return;
    TFormulZamestPristup f(dm_, this);
    Platform::current().execModal(f);
}

void TFormulZamestGrid::ChybnaPrihlaseniClick() {
    if (!MenuChybnaPrihlaseni->isEnabled()) return;
    // The log is read from the data root. An empty log is shown as the sentence that nothing was
    // recorded.
    const QString log = ChybnaPrihlaseni(dm_.database().root()).log();
    QDialog d(this);
    d.setObjectName(QStringLiteral("FormulChybnaPrihlaseni"));
    d.setWindowTitle(QStringLiteral("Chybná přihlášení a odmítnuté změny hesla"));
    auto* l = new QVBoxLayout(&d);
    auto* text = new QPlainTextEdit(&d);
    text->setObjectName(QStringLiteral("MemoLog"));
    text->setReadOnly(true);
    text->setPlainText(log.isEmpty() ? QStringLiteral("Žádné chybné přihlášení nebylo zapsáno.")
                                     : log);
    text->moveCursor(QTextCursor::End); // the latest at hand
    l->addWidget(text);
    auto* tlacitka = new QHBoxLayout;
    tlacitka->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("&OK"), &d);
    connect(ok, &QPushButton::clicked, &d, &QDialog::accept);
    tlacitka->addWidget(ok);
    l->addLayout(tlacitka);
    d.resize(620, 360);
    Platform::current().execModal(d);
}

void TFormulZamestGrid::exportClick() {
    Table& z = table();
    // With administrator rights, or with the table inactive, the export runs over the grid as it
    // stands.
    if (spravce_ || !z.active()) {
        RegisterForm::exportClick();
        return;
    }
    // Without SPRAVCE the export holds the employee's own record only.
    const bool filtrovano = z.filtered();
    const QString filtr = z.filter();
    try {
        // Filtering is switched off before the text is cleared and the callback set, and switched
        // on again once the callback is in place. The callback keeps only the row whose surname
        // and first name are the logged-in employee's.
        z.setFiltered(false);
        z.setFilter(QString());
        z.setFilterCallback([](Table& t) {
            return JePrihlaseny(t.field(QStringLiteral("PRIJMENI")).asString(),
                                t.field(QStringLiteral("JMENO")).asString());
        });
        z.setFiltered(true);
        RegisterForm::exportClick();
    } catch (const StorageError& e) {
        reportStorageError(e);
    }
    // The old filter is restored in its own try, so it is put back even when the export failed.
    // The callback is cleared first, then the text is restored with filtering off, and only then
    // the old flag; a grid filtered on "X" before the export is filtered on "X" again.
    try {
        z.setFilterCallback({});
        z.setFiltered(false);
        z.setFilter(filtr);
        z.setFiltered(filtrovano);
    } catch (const StorageError& e) {
        reportStorageError(e);
    }
    // The grid is synchronised again because changing the filter may have moved the table's
    // current record.
    DbGrid1->syncToTable();
}

} // namespace brix
