// Passwords and what is the administrator's, with two employees: no export, print, filter or
// field list carries a password's hash; a clerk exports only his own record; wrong logins and
// refused password changes wait longer and longer and are logged for the administrator; the
// commission is the administrator's to set.
#include "chybna_prihlaseni.h"
#include "codec.h"
#include "dialogs/filter_db.h"
#include "export/export_dialog.h"
#include "prihlaseni_dlg.h"
#include "report_source.h"
#include "shell_fixture.h"
#include "storage_error.h"
#include "vstup/register_tools.h"
#include "zamestnanci.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

using namespace brix;
using namespace brix::test;

namespace {

class BezpecnostTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        otevri();
        ASSERT_TRUE(pridejZamestnance("SPRÁVCOVÁ", "tajne1", "Eva"));
        ASSERT_TRUE(pridejZamestnance("NOVÁKOVÁ", "prodej", "Jana"));
        UlozPrava(*dm, "SPRÁVCOVÁ", {"CISELNIK", kPravoSpravce});
        UlozPrava(*dm, "NOVÁKOVÁ", {"CISELNIK"});
        dm->TableZamest->close();
        ted = QDateTime(QDate(2026, 3, 2), QTime(8, 0));
        predtim = ChybnaPrihlaseni::hodiny();
        predtimPracoviste = ChybnaPrihlaseni::pracoviste();
        ChybnaPrihlaseni::hodiny() = [this] { return ted; };
        ChybnaPrihlaseni::pracoviste() = [] { return QStringLiteral("POKLADNA-1"); };
    }
    void TearDown() override {
        ChybnaPrihlaseni::hodiny() = predtim;
        ChybnaPrihlaseni::pracoviste() = predtimPracoviste;
        RegisterHooks::global() = RegisterHooks();
        ShellTest::TearDown();
    }
    void prihlasen(const QString& prijmeni, const QString& jmeno) {
        PrihlasenyUzivatel() = prijmeni;
        PrihlasenyJmeno() = jmeno;
    }
    // The register's "&Export" to a text file, as the user confirms the dialog; the file read.
    QString exportuj(TFormulZamestGrid& reg) {
        const QString cil = QDir(dir.path()).filePath(QStringLiteral("vystup"));
        ui.answerModal([&](QDialog& d) {
            auto& e = static_cast<TFormulExportDat&>(d);
            e.EditCesta->setText(cil);
            e.RadioText->setChecked(true);
            e.ButtonOkClick();
        });
        reg.exportClick();
        QFile f(QDir(cil).filePath(QStringLiteral("TableZamest.txt")));
        if (!f.open(QIODevice::ReadOnly)) return QString();
        const QString text = decodeTextFile(f.readAll());
        f.close();
        f.remove();
        return text;
    }
    // An attempt at the login dialog; the error's text, empty when it logged in.
    QString pokus(const QString& heslo) {
        TPasswordDlg dlg(*dm);
        dlg.Password->setText(heslo);
        const int pred = int(ui.shownMessages().size());
        dlg.OKBtnClick();
        const QList<ShownBox> z = ui.shownMessages();
        return z.size() > pred ? z.back().text : QString();
    }

    QDateTime ted;
    std::function<QDateTime()> predtim;
    std::function<QString()> predtimPracoviste;
};

TEST_F(BezpecnostTest, NoExportPrintFilterOrFieldListCarriesAPasswordHash) {
    ui.setOkBoxesAnswered(true);
    InstalujNastrojeRegistru();
    // The administrator exports everybody, and nobody's hash.
    prihlasen("SPRÁVCOVÁ", "Eva");
    {
        TFormulZamestGrid reg(*dm, true);
        reg.openRegister();
        const QString text = exportuj(reg);
        const QStringList radky = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        ASSERT_EQ(radky.size(), 3) << text.toStdString();
        EXPECT_FALSE(radky[0].contains("Heslo", Qt::CaseInsensitive));
        EXPECT_FALSE(text.contains("pbkdf2"));
        reg.closeRegister();
    }
    // A clerk exports his own record only.
    prihlasen("NOVÁKOVÁ", "Jana");
    {
        TFormulZamestGrid reg(*dm, false);
        reg.openRegister();
        const QString text = exportuj(reg);
        const QStringList radky = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        ASSERT_EQ(radky.size(), 2) << text.toStdString();
        EXPECT_TRUE(radky[1].startsWith("NOVÁKOVÁ;Jana;")) << radky[1].toStdString();
        EXPECT_FALSE(text.contains("pbkdf2"));
        // The register shows everybody again afterwards.
        EXPECT_EQ(reg.table().recordCount(), 2);
        reg.closeRegister();
    }
    // The print's data, the filter's field list, a filter on the hash: none of them has it.
    Table z(*db, QString::fromUtf16(kTabulkaZamest));
    z.open();
    TableReportSource zdroj(z);
    for (int i = 0; i < zdroj.fieldCount(); ++i)
        EXPECT_FALSE(zdroj.fieldName(i).startsWith("Heslo", Qt::CaseInsensitive)) << i;
    EXPECT_EQ(zdroj.fieldCount(), z.fieldCount() - 2);
    for (const QString& pole : filtr::fieldNames(z))
        EXPECT_FALSE(pole.startsWith("Heslo", Qt::CaseInsensitive));
    z.setFilter(QStringLiteral("HesloHash = 'pbkdf2*'"));
    EXPECT_THROW(z.setFiltered(true), StorageError);
    EXPECT_FALSE(z.filtered());
    // The login itself still reads it.
    EXPECT_EQ(NajdiZamestnancePodleHesla(*dm, "prodej"), QStringLiteral("NOVÁKOVÁ"));
}

// After the third wrong login each attempt waits 1, 2, 4 … s, at most 30 s; an attempt made
// earlier is refused without looking at the password, a restart keeps the count, and a login
// starts it again. Every failure is logged with date, time and workstation.
TEST_F(BezpecnostTest, WrongLoginsWaitLongerAndLongerAndAreLogged) {
    EXPECT_EQ(CekaniPoChybach(2), 0);
    EXPECT_EQ(CekaniPoChybach(3), 1);
    EXPECT_EQ(CekaniPoChybach(4), 2);
    EXPECT_EQ(CekaniPoChybach(5), 4);
    EXPECT_EQ(CekaniPoChybach(7), 16);
    EXPECT_EQ(CekaniPoChybach(8), 30);
    EXPECT_EQ(CekaniPoChybach(50), 30);

    ui.setOkBoxesAnswered(true);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pokus("spatne"), "Zadané heslo neexistuje");
    // Within the second: even the right password is not looked at.
    ted = ted.addMSecs(400);
    EXPECT_EQ(pokus("prodej"), TextCekani(1));
    EXPECT_TRUE(PrihlasenyUzivatel().isEmpty());
    ted = ted.addMSecs(700);
    EXPECT_EQ(pokus("spatne"), "Zadané heslo neexistuje"); // the fourth
    // A restart: the count is the data root's.
    ChybnaPrihlaseni stav(dir.path());
    EXPECT_EQ(stav.pocet(), 4);
    EXPECT_EQ(stav.cekani(), 2);
    ted = ted.addSecs(1);
    EXPECT_EQ(pokus("spatne"), TextCekani(1));
    ted = ted.addSecs(1);
    EXPECT_EQ(pokus("prodej"), QString());
    EXPECT_EQ(PrihlasenyUzivatel(), "NOVÁKOVÁ");
    EXPECT_EQ(stav.pocet(), 0);
    EXPECT_EQ(stav.cekani(), 0);

    const QStringList log = stav.log().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(log.size(), 4);
    EXPECT_EQ(log[0], "02.03.2026 08:00:00;POKLADNA-1;Chybné přihlášení");
    EXPECT_EQ(log[3], "02.03.2026 08:00:01;POKLADNA-1;Chybné přihlášení");
    EXPECT_FALSE(stav.log().contains("spatne", Qt::CaseInsensitive));
}

// A new password somebody else has is refused as before, counted as a wrong login and logged;
// after three, a further change waits like a login. The administrator sees the log in the
// employee register; a clerk does not.
TEST_F(BezpecnostTest, RefusedPasswordChangesCountAndTheAdministratorSeesTheLog) {
    prihlasen("NOVÁKOVÁ", "Jana");
    Table& z = *dm->TableZamest;
    z.open();
    ASSERT_TRUE(z.locate("PRIJMENI", {"NOVÁKOVÁ"}));
    for (int i = 0; i < 3; ++i) {
        z.edit();
        ui.answer(Button::Ok, "Toto heslo nelze použít", caption::Chyba);
        bool heslo = false;
        EXPECT_FALSE(UlozZamestnance(*dm, "TAJNE1", "NOVÁKOVÁ", &heslo));
        EXPECT_TRUE(heslo);
        z.cancel();
    }
    z.edit();
    ui.answer(Button::Ok, TextCekani(1), caption::Chyba);
    EXPECT_FALSE(UlozZamestnance(*dm, "cokoli-jineho", "NOVÁKOVÁ"));
    z.cancel();
    ui.verifyAllUsed();
    const QString log = ChybnaPrihlaseni(dir.path()).log();
    EXPECT_EQ(log.count("Odmítnutá změna hesla (NOVÁKOVÁ)"), 3);
    z.close();

    // A wrong present password of "Změnit heslo" waits and counts the same.
    ui.answer(Button::Ok, TextCekani(1), caption::Chyba);
    EXPECT_FALSE(ZmenVlastniHeslo(*dm, "prodej", "nove-heslo", "nove-heslo"));
    ted = ted.addSecs(1);
    ui.answer(Button::Ok, "Současné heslo není správné", caption::Chyba);
    EXPECT_FALSE(ZmenVlastniHeslo(*dm, "hadam", "nove-heslo", "nove-heslo"));
    EXPECT_EQ(ChybnaPrihlaseni(dir.path()).pocet(), 4);
    ui.verifyAllUsed();

    TFormulZamestGrid urednice(*dm, false);
    EXPECT_FALSE(urednice.MenuChybnaPrihlaseni->isEnabled());
    urednice.ChybnaPrihlaseniClick(); // nothing shown

    prihlasen("SPRÁVCOVÁ", "Eva");
    TFormulZamestGrid reg(*dm, true);
    EXPECT_TRUE(reg.MenuChybnaPrihlaseni->isEnabled());
    QString ukazano;
    ui.answerModal(
        [&](QDialog& d) {
            ukazano = d.findChild<QPlainTextEdit*>("MemoLog")->toPlainText();
            d.accept();
        },
        "FormulChybnaPrihlaseni");
    reg.ChybnaPrihlaseniClick();
    // The three refused changes of the form and the wrong present password of "Změnit heslo".
    EXPECT_EQ(ukazano.count("Odmítnutá změna hesla"), 4);
    EXPECT_TRUE(ukazano.contains("POKLADNA-1"));
}

// Without SPRAVCE the commission is read only, in one's own record too; the administrator sets
// it.
TEST_F(BezpecnostTest, OnlyTheAdministratorSetsTheCommission) {
    for (const bool spravce : {false, true}) {
        if (spravce)
            prihlasen("SPRÁVCOVÁ", "Eva");
        else
            prihlasen("NOVÁKOVÁ", "Jana");
        TFormulZamestGrid reg(*dm, spravce);
        reg.openRegister();
        ASSERT_TRUE(reg.table().locate("PRIJMENI", {"NOVÁKOVÁ"}));
        ui.answerModal(
            [&](QDialog& d) {
                auto& f = static_cast<TFormulZamestVstup&>(d);
                EXPECT_EQ(f.EditProvize->isReadOnly(), !spravce);
                f.EditProvize->setText(spravce ? "7" : "50"); // typed around the box
                f.ButtonOkClick();
                EXPECT_EQ(f.result(), QDialog::Accepted);
            },
            "FormulZamestVstup");
        reg.OpravaClick();
        ASSERT_TRUE(reg.table().locate("PRIJMENI", {"NOVÁKOVÁ"}));
        EXPECT_EQ(reg.table().field("PROVIZE").asDecimal(), spravce ? Decimal(7) : Decimal());
        reg.closeRegister();
    }
}

} // namespace
