/*
 * Builds three modal dialogs around logging in: the password prompt, the first-start form that
 * either creates the first administrator or brings existing data in, and the change of the
 * logged-in employee's own password. Each OK handler leaves the checks and the writes to the
 * functions of the login module and only turns their results into messages, focus and accept. A
 * StorageError is shown and leaves the dialog open, while an Abort leaves it open with nothing
 * more shown. The password prompt asks the wrong-login record kept under the data root before it
 * looks at the password and tells it the outcome afterwards.
 */
#include "prihlaseni_dlg.h"

#include "chybna_prihlaseni.h"
#include "database.h"
#include "datacis.h"
#include "migration/migration_dialog.h"
#include "platform.h"
#include "prihlaseni.h"
#include "root_copy.h"
#include "storage_error.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace brix {

namespace {

// A new password's box with the rule of passwords beside it, shown before any error.
QWidget* sPravidlem(QLineEdit* heslo) {
    // The wrapper takes the box's old parent, so it can stand in a form row where the box alone
    // would have stood.
    auto* w = new QWidget(heslo->parentWidget());
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    // Reparenting moves the box into the wrapper; the form row then owns the wrapper and, through
    // it, the box.
    heslo->setParent(w);
    l->addWidget(heslo, 1);
    // The rule text comes from PravidloHesla and is shown in parentheses, so a rule R reads "(R)".
    auto* pravidlo = new QLabel(QStringLiteral("(") + PravidloHesla() + QStringLiteral(")"), w);
    pravidlo->setObjectName(QStringLiteral("LabelPravidloHesla"));
    l->addWidget(pravidlo);
    return w;
}

} // namespace

// dm_ is kept by reference, so the data module must outlive the dialog.
TPasswordDlg::TPasswordDlg(TDataCis& dm, QWidget* parent) : QDialog(parent), dm_(dm) {
    setObjectName(QStringLiteral("PasswordDlg"));
    setWindowTitle(QStringLiteral("Heslo"));
    auto* l = new QVBoxLayout(this);
    l->addWidget(new QLabel(QStringLiteral("Zadej heslo"), this));
    Password = new QLineEdit(this);
    Password->setEchoMode(QLineEdit::Password);
    l->addWidget(Password);
    auto* tlacitka = new QDialogButtonBox(this);
    QPushButton* ok = tlacitka->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    tlacitka->addButton(QStringLiteral("&Zruš"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    // OK goes to OKBtnClick rather than straight to accept, so the dialog closes only once a
    // password was found.
    connect(ok, &QPushButton::clicked, this, &TPasswordDlg::OKBtnClick);
    connect(tlacitka, &QDialogButtonBox::rejected, this, &QDialog::reject);
    l->addWidget(tlacitka);
    Password->setFocus();
}

void TPasswordDlg::OKBtnClick() {
    try {
        // The record of wrong logins is opened afresh on each click from the database root, so a
        // wait started in another run is seen too.
        ChybnaPrihlaseni chyby(dm_.database().root());
        // Within the wait after wrong logins the password is not even looked at.
        if (const int s = chyby.cekani()) {
            // s is nonzero here, and TextCekani turns it into the message; the typed password is
            // kept selected for retyping.
            Platform::current().error(TextCekani(s));
            Password->setFocus();
            Password->selectAll();
            return;
        }
        // On success the result holds the surname, and the first name is written through the
        // pointer into jmeno_.
        const std::optional<QString> kdo =
            NajdiZamestnancePodleHesla(dm_, Password->text(), &jmeno_);
        if (!kdo) {
            // Only a password that matches no employee is counted as a wrong login.
            chyby.chybnePrihlaseni();
            Platform::current().error(QStringLiteral("Zadané heslo neexistuje"));
            Password->setFocus();
            Password->selectAll();
            return;
        }
        chyby.uspesnePrihlaseni();
        prijmeni_ = *kdo;
        // The rights are loaded under the surname. A StorageError here leaves the dialog open even
        // though the password matched.
        moduly_ = NactiPrava(dm_, prijmeni_);
    } catch (const StorageError& e) {
        Platform::current().error(e.message());
        return;
    } catch (const Abort&) {
        return; // a storage rule refused the record and said why
    }
    // The run's logged-in employee is set only after every step in the try has succeeded, so a
    // failure leaves the previous values in place.
    PrihlasenyUzivatel() = prijmeni_;
    PrihlasenyJmeno() = jmeno_;
    accept();
}

TFormulPrvniStart::TFormulPrvniStart(TDataCis& dm, QWidget* parent) : QDialog(parent), dm_(dm) {
    setObjectName(QStringLiteral("FormulPrvniStart"));
    setWindowTitle(QStringLiteral("První spuštění"));
    auto* l = new QVBoxLayout(this);
    auto* text = new QLabel(QStringLiteral("V datech zatím není žádný zaměstnanec. Zadejte "
                                           "příjmení a heslo správce, který dostane všechna "
                                           "práva a pod nímž se pak přihlásíte."),
                            this);
    text->setWordWrap(true);
    l->addWidget(text);
    auto* f = new QFormLayout;
    // The surname box starts as "SPRAVCE" and takes at most 20 characters.
    EditPrijmeni = new QLineEdit(QStringLiteral("SPRAVCE"), this);
    EditPrijmeni->setMaxLength(20);
    EditHeslo = new QLineEdit(this);
    EditHeslo->setEchoMode(QLineEdit::Password);
    EditHesloZnovu = new QLineEdit(this);
    EditHesloZnovu->setEchoMode(QLineEdit::Password);
    f->addRow(QStringLiteral("Příjmení správce"), EditPrijmeni);
    f->addRow(QStringLiteral("Heslo"), sPravidlem(EditHeslo));
    f->addRow(QStringLiteral("Heslo znovu"), EditHesloZnovu);
    l->addLayout(f);
    // Instead of a new administrator: the data of the old program, employees included.
    ButtonPrevod = new QPushButton(QStringLiteral("Převést data ze staré datové složky…"), this);
    // Without auto-default, Enter in a box presses OK, which is the default button, and not the
    // transfer button.
    ButtonPrevod->setAutoDefault(false);
    connect(ButtonPrevod, &QPushButton::clicked, this, &TFormulPrvniStart::ButtonPrevodClick);
    l->addWidget(ButtonPrevod);
    const Database& db = dm_.database();
    // The server transfer is offered only when the database is on a server and the local database
    // file still exists at its path.
    if (db.onServer() && QFile::exists(db.databasePath())) {
        ButtonServer =
            new QPushButton(QStringLiteral("Převést data do databázového serveru…"), this);
        ButtonServer->setAutoDefault(false);
        connect(ButtonServer, &QPushButton::clicked, this, &TFormulPrvniStart::ButtonServerClick);
        l->addWidget(ButtonServer);
    }
    auto* tlacitka = new QDialogButtonBox(this);
    QPushButton* ok = tlacitka->addButton(QStringLiteral("&Ok"), QDialogButtonBox::AcceptRole);
    tlacitka->addButton(QStringLiteral("&Zruš"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &TFormulPrvniStart::ButtonOkClick);
    connect(tlacitka, &QDialogButtonBox::rejected, this, &QDialog::reject);
    l->addWidget(tlacitka);
    EditHeslo->setFocus();
}

void TFormulPrvniStart::ButtonPrevodClick() {
    // When the migration dialog reports no transfer, nothing in this form changes.
    if (!runMigrationDialog(dm_.database(), this)) return;
    prevedeno_ = true;
    ButtonPrevod->setEnabled(false); // the root now holds data: offered once
    // The form closes only if the transferred data brought an employee; otherwise the
    // administrator still has to be created through OK.
    if (MaZamestnance(dm_)) accept();
}

void TFormulPrvniStart::ButtonServerClick() {
    // The wait cursor is restored on both the normal path and the error path before any message is
    // shown.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        const CopyResult r = copyLocalTablesToServer(dm_.database());
        QApplication::restoreOverrideCursor();
        // When the comparison after the copy fails, prevedeno_ stays false and the button stays
        // enabled.
        if (!r.equal()) {
            Platform::current().error(QStringLiteral("Počty nebo součty záznamů po převodu "
                                                     "nesouhlasí, data nebyla převedena."));
            return;
        }
    } catch (const StorageError& e) {
        QApplication::restoreOverrideCursor();
        Platform::current().error(e.message());
        return;
    }
    prevedeno_ = true;
    ButtonServer->setEnabled(false); // the server now holds the data: offered once
    if (MaZamestnance(dm_)) accept();
}

void TFormulPrvniStart::ButtonOkClick() {
    try {
        // VytvorSpravce checks the surname and both passwords. When it returns false, the dialog
        // stays open with focus on the first password.
        if (VytvorSpravce(dm_, EditPrijmeni->text(), EditHeslo->text(), EditHesloZnovu->text()))
            accept();
        else
            EditHeslo->setFocus();
    } catch (const StorageError& e) {
        Platform::current().error(e.message());
    } catch (const Abort&) {
    }
}

TFormulZmenaHesla::TFormulZmenaHesla(TDataCis& dm, QWidget* parent) : QDialog(parent), dm_(dm) {
    setObjectName(QStringLiteral("FormulZmenaHesla"));
    setWindowTitle(QStringLiteral("Změna hesla"));
    auto* l = new QVBoxLayout(this);
    // The label takes the logged-in surname at construction time.
    l->addWidget(new QLabel(QStringLiteral("Zaměstnanec: ") + PrihlasenyUzivatel(), this));
    auto* f = new QFormLayout;
    // Each password box gets an object name and a limit of 20 characters.
    auto heslo = [this](const char* jmeno) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(jmeno));
        e->setEchoMode(QLineEdit::Password);
        e->setMaxLength(20);
        return e;
    };
    EditStare = heslo("EditStare");
    EditNove = heslo("EditNove");
    EditNoveZnovu = heslo("EditNoveZnovu");
    f->addRow(QStringLiteral("Současné heslo"), EditStare);
    f->addRow(QStringLiteral("Nové heslo"), sPravidlem(EditNove));
    f->addRow(QStringLiteral("Nové heslo znovu"), EditNoveZnovu);
    l->addLayout(f);
    auto* tlacitka = new QDialogButtonBox(this);
    QPushButton* ok = tlacitka->addButton(QStringLiteral("&Ok"), QDialogButtonBox::AcceptRole);
    tlacitka->addButton(QStringLiteral("&Zruš"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &TFormulZmenaHesla::ButtonOkClick);
    connect(tlacitka, &QDialogButtonBox::rejected, this, &QDialog::reject);
    l->addWidget(tlacitka);
    EditStare->setFocus();
}

void TFormulZmenaHesla::ButtonOkClick() {
    // ZmenVlastniHeslo sets this when it was the present password that failed.
    bool chybneStare = false;
    try {
        if (ZmenVlastniHeslo(dm_, EditStare->text(), EditNove->text(), EditNoveZnovu->text(),
                             &chybneStare)) {
            Platform::current().information(QStringLiteral("Heslo bylo změněno."));
            accept();
            return;
        }
    } catch (const StorageError& e) {
        Platform::current().error(e.message());
    } catch (const Abort&) {
    }
    // This is reached on a refusal, a StorageError or an Abort. Focus goes to the present password
    // when that was wrong, and to the new one otherwise.
    QLineEdit* chybne = chybneStare ? EditStare : EditNove;
    chybne->setFocus();
    chybne->selectAll();
}

} // namespace brix
