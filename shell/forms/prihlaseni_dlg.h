#pragma once
// The login dialog, the first-start dialog that creates the first administrator, and the
// change of the logged-in employee's own password.

#include <QDialog>
#include <QSet>

class QLineEdit;
class QPushButton;

namespace brix {

class TDataCis;

class TPasswordDlg : public QDialog {
    Q_OBJECT
public:
    explicit TPasswordDlg(TDataCis& dm, QWidget* parent = nullptr);

    QLineEdit* Password = nullptr;

    // "OK": finds the employee of the typed password; closes with OK when found, else shows
    // "Zadané heslo neexistuje" and stays open with the password focused. After three wrong
    // logins an attempt within its wait is refused unchecked (chybna_prihlaseni.h).
    void OKBtnClick();

    // After a successful login.
    const QString& prijmeni() const { return prijmeni_; }
    const QSet<QString>& moduly() const { return moduly_; }

private:
    TDataCis& dm_;
    QString prijmeni_, jmeno_;
    QSet<QString> moduly_;
};

// Asked when the data root has no employee yet.
class TFormulPrvniStart : public QDialog {
    Q_OBJECT
public:
    explicit TFormulPrvniStart(TDataCis& dm, QWidget* parent = nullptr);

    QLineEdit* EditPrijmeni = nullptr;
    QLineEdit* EditHeslo = nullptr;
    QLineEdit* EditHesloZnovu = nullptr;
    QPushButton* ButtonPrevod = nullptr;
    // Only where brix.ini names a server and the root still has its own brix.sqlite.
    QPushButton* ButtonServer = nullptr;

    void ButtonOkClick();
    // "Převést data ze staré datové složky…": the old program's data instead of a new
    // administrator; the dialog closes when they brought employees along.
    void ButtonPrevodClick();
    // "Převést data do databázového serveru…": the tables of the root's brix.sqlite into the
    // server's database, employees included.
    void ButtonServerClick();
    // The old program's data were taken over (its own company among them).
    bool prevedeno() const { return prevedeno_; }

private:
    TDataCis& dm_;
    bool prevedeno_ = false;
};

// "Změnit heslo": the present password, the new one twice; the rule of passwords is shown
// beside the new one.
class TFormulZmenaHesla : public QDialog {
    Q_OBJECT
public:
    explicit TFormulZmenaHesla(TDataCis& dm, QWidget* parent = nullptr);

    QLineEdit* EditStare = nullptr;
    QLineEdit* EditNove = nullptr;
    QLineEdit* EditNoveZnovu = nullptr;

    // Changes the password and closes with OK; a refusal is shown and the box in error focused.
    void ButtonOkClick();

private:
    TDataCis& dm_;
};

} // namespace brix
