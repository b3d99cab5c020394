// Rights that hold: without SPRAVCE an employee changes only his own record, the last
// administrator keeps his right, a surname that carries rights is not taken unawares, and
// passwords have at least four characters.
#include "prihlaseni_dlg.h"
#include "prikazy.h"
#include "shell_fixture.h"
#include "zamestnanci.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace brix;
using namespace brix::test;

namespace {

// Every test starts with an opened data module and three employees with passwords. The first holds
// CISELNIK and kPravoSpravce, the second holds CISELNIK and KASA, and the third holds none.
// TableZamest is then closed, so a register opens it itself.
class PravaTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        otevri();
        ASSERT_TRUE(pridejZamestnance("SPRÁVCOVÁ", "tajne1", "Eva"));
        ASSERT_TRUE(pridejZamestnance("NOVÁKOVÁ", "prodej", "Jana"));
        ASSERT_TRUE(pridejZamestnance("DVOŘÁK", "sklad1", "Petr"));
        UlozPrava(*dm, "SPRÁVCOVÁ", {"CISELNIK", kPravoSpravce});
        UlozPrava(*dm, "NOVÁKOVÁ", {"CISELNIK", "KASA"});
        dm->TableZamest->close();
    }
    // Sets the logged-in surname and first name directly, without a login dialog; the rights
    // checks under test read these.
    void prihlasen(const QString& prijmeni, const QString& jmeno) {
        PrihlasenyUzivatel() = prijmeni;
        PrihlasenyJmeno() = jmeno;
    }
    // Moves the module's employee table to the given surname, since the register acts on the
    // current record; a missing surname fails the test.
    void na(const QString& prijmeni) {
        ASSERT_TRUE(dm->TableZamest->locate("PRIJMENI", {prijmeni}));
    }
    // Reads through a table of its own on the same database, so it sees what was posted rather
    // than the register's edit buffer. A missing surname gives an empty string.
    QString jmenoZaznamu(const QString& prijmeni) {
        Table z(*db, QString::fromUtf16(kTabulkaZamest));
        z.open();
        return z.locate("PRIJMENI", {prijmeni}) ? z.field("JMENO").asString() : QString();
    }
};

TEST_F(PravaTest, AClerkIsRefusedOnAnothersRecordAndMayChangeHisOwnAndHisPassword) {
    prihlasen("NOVÁKOVÁ", "Jana");
    // Built for the clerk's session; the access-rights menu stays off without kPravoSpravce.
    TFormulZamestGrid reg(*dm, false);
    reg.openRegister();
    EXPECT_FALSE(reg.MenuPristupy->isEnabled());

    // Each ui.answer names the message expected next, by text and caption, together with the
    // button that closes it. The refused action leaves the table in Browse, so no insert was
    // begun.
    ui.answer(Button::Ok, "Nového zaměstnance může zapsat jen správce uživatelů", caption::Chyba);
    reg.NovyClick();
    EXPECT_EQ(dm->TableZamest->state(), TableState::Browse);
    // The administrator's record: no entry form, so no new password for it.
    na("SPRÁVCOVÁ");
    // Editing a record other than one's own is refused before any form opens.
    ui.answer(Button::Ok, "Opravit lze jen vlastní záznam", caption::Chyba);
    reg.OpravaClick();
    EXPECT_EQ(dm->TableZamest->state(), TableState::Browse);
    // Deleting is refused too, so all three records remain.
    ui.answer(Button::Ok, "Zaměstnance může smazat jen správce uživatelů", caption::Chyba);
    reg.SmazatClick();
    EXPECT_EQ(dm->TableZamest->recordCount(), 3);

    // Her own record: a new password, and a surname that carries nobody's rights.
    na("NOVÁKOVÁ");
    // answerModal runs the lambda when the form of that name is shown modal; the OpravaClick below
    // shows it.
    ui.answerModal(
        [&](QDialog& d) {
            auto& f = static_cast<TFormulZamestVstup&>(d);
            // The administrator's surname would bring the administrator's rights.
            f.EditPrijmeni->setText("SPRÁVCOVÁ");
            ui.answer(Button::Ok, "může zaměstnanci dát jen správce uživatelů", caption::Chyba);
            // Taking a surname that carries administrator rights is refused, and the table stays
            // in Edit so the typed values are not lost.
            f.ButtonOkClick();
            EXPECT_EQ(dm->TableZamest->state(), TableState::Edit);
            f.EditPrijmeni->setText("SVOBODOVÁ");
            f.EditHeslo->setText("nove-heslo");
            f.EditHesloZnovu->setText("nove-heslo");
            // The new surname carries no rights and both password boxes match, so this press
            // accepts the form.
            f.ButtonOkClick();
            EXPECT_EQ(f.result(), QDialog::Accepted);
        },
        "FormulZamestVstup");
    reg.OpravaClick();
    reg.closeRegister();
    // The password was typed in lower case and is found in upper case, so the lookup does not
    // depend on case.
    EXPECT_EQ(NajdiZamestnancePodleHesla(*dm, "NOVE-HESLO"), QStringLiteral("SVOBODOVÁ"));
    // Rights are stored by surname and moved with the rename; the administrator's set is
    // untouched.
    EXPECT_EQ(NactiPrava(*dm, "SVOBODOVÁ"), (QSet<QString>{"CISELNIK", "KASA"}));
    EXPECT_EQ(NactiPrava(*dm, "SPRÁVCOVÁ"), (QSet<QString>{"CISELNIK", kPravoSpravce}));
    EXPECT_EQ(PrihlasenyUzivatel(), "SVOBODOVÁ"); // the run follows her new surname
    // The administrator's password still finds the administrator.
    EXPECT_EQ(NajdiZamestnancePodleHesla(*dm, "tajne1"), QStringLiteral("SPRÁVCOVÁ"));
}

TEST_F(PravaTest, TheLastAdministratorKeepsTheRightAndNobodyDeletesHimselfOrHer) {
    prihlasen("SPRÁVCOVÁ", "Eva");
    // Built with true, as in each test run by the administrator.
    TFormulZamestGrid reg(*dm, true);
    reg.openRegister();
    na("SPRÁVCOVÁ");
    // Deleting the logged-in employee, who is also the last administrator.
    ui.answer(Button::Ok, "Přihlášeného zaměstnance nelze smazat", caption::Chyba);
    reg.SmazatClick();
    // Unticking the right in "Přístupy".
    ui.answerModal(
        [&](QDialog& d) {
            auto& f = static_cast<TFormulZamestPristup&>(d);
            // box() returns the checkbox of a right by its code; unticking kPravoSpravce would
            // leave no administrator at all.
            f.box(kPravoSpravce)->setChecked(false);
            ui.answer(Button::Ok, "nelze odebrat poslednímu správci", caption::Chyba);
            f.ButtonOkClick();
            // The refused form is not accepted and stays open.
            EXPECT_NE(f.result(), QDialog::Accepted);
            f.box("SERVIS")->setChecked(true);
            f.box(kPravoSpravce)->setChecked(true);
            // With kPravoSpravce ticked again and SERVIS added, the form saves.
            f.ButtonOkClick();
            EXPECT_EQ(f.result(), QDialog::Accepted);
        },
        "FormulZamestPristup");
    reg.PristupyClick();
    // Both rights are now stored under the administrator's surname.
    EXPECT_TRUE(NactiPrava(*dm, "SPRÁVCOVÁ").contains(kPravoSpravce));
    EXPECT_TRUE(NactiPrava(*dm, "SPRÁVCOVÁ").contains("SERVIS"));

    // Logged in as somebody else, the last administrator still cannot be deleted.
    prihlasen("DVOŘÁK", "Petr");
    na("SPRÁVCOVÁ");
    // Deleting the last administrator is refused also when another employee is logged in.
    ui.answer(Button::Ok, "posledním správcem uživatelů", caption::Chyba);
    reg.SmazatClick();
    EXPECT_EQ(dm->TableZamest->recordCount(), 3);
    // PocetSpravcu still counts one.
    EXPECT_EQ(PocetSpravcu(*dm), 1);

    // With a second administrator the first may lose the right, and then be deleted.
    UlozPrava(*dm, "DVOŘÁK", {kPravoSpravce});
    EXPECT_EQ(PocetSpravcu(*dm), 2);
    // OdmitnutiZmenyPrav returns a refusal as an optional, and no value means the change is
    // allowed. With two administrators, the first may drop to CISELNIK alone and the second may
    // drop every right.
    EXPECT_FALSE(OdmitnutiZmenyPrav(*dm, "SPRÁVCOVÁ", {"CISELNIK"}));
    EXPECT_TRUE(OdmitnutiZmenyPrav(*dm, "DVOŘÁK", {}) == std::nullopt);
    na("SPRÁVCOVÁ");
    // An allowed delete asks for confirmation, and Yes deletes.
    ui.answer(Button::Yes, "Chceš opravdu smazat větu ?", caption::Dotaz);
    reg.SmazatClick();
    EXPECT_EQ(dm->TableZamest->recordCount(), 2);
    // With the first administrator gone, the second is the last one, so giving up every right is
    // now refused.
    EXPECT_TRUE(OdmitnutiZmenyPrav(*dm, "DVOŘÁK", {}).has_value());
    reg.closeRegister();
}

TEST_F(PravaTest, ANamesakeIsToldOfTheRightsHeWouldGetAndMayCancel) {
    prihlasen("SPRÁVCOVÁ", "Eva");
    TFormulZamestGrid reg(*dm, true);
    reg.openRegister();
    ui.answerModal(
        [&](QDialog& d) {
            auto& f = static_cast<TFormulZamestVstup&>(d);
            // The surname is typed in mixed case, yet the question names the upper-case surname
            // and its rights, so surnames match regardless of case.
            f.EditPrijmeni->setText("Nováková");
            f.EditJmeno->setText("Lenka");
            f.EditHeslo->setText("lenka1");
            f.EditHesloZnovu->setText("lenka1");
            // No leaves the form open in Insert with every typed value kept.
            ui.answer(Button::No,
                      "získá přístupová práva zaměstnanců s příjmením NOVÁKOVÁ (Číselník, Kasa)",
                      caption::Dotaz);
            f.ButtonOkClick();
            EXPECT_EQ(dm->TableZamest->state(), TableState::Insert); // nothing saved, all kept
            EXPECT_EQ(f.EditJmeno->text(), "Lenka");
            // Yes accepts the inherited rights and saves.
            ui.answer(Button::Yes, "s příjmením NOVÁKOVÁ", caption::Dotaz);
            f.ButtonOkClick();
            EXPECT_EQ(f.result(), QDialog::Accepted);
        },
        "FormulZamestVstup");
    reg.NovyClick();
    // The record keeps the surname exactly as typed.
    EXPECT_EQ(NajdiZamestnancePodleHesla(*dm, "lenka1"), QStringLiteral("Nováková"));

    // A rename onto a surname with rights asks too; keeping one's own surname does not.
    na("DVOŘÁK");
    ui.answerModal(
        [&](QDialog& d) {
            auto& f = static_cast<TFormulZamestVstup&>(d);
            // Only the first name changes; keeping one's own surname asks nothing.
            f.EditJmeno->setText("Pavel");
            f.ButtonOkClick(); // no question
            EXPECT_EQ(f.result(), QDialog::Accepted);
        },
        "FormulZamestVstup");
    reg.OpravaClick();
    EXPECT_EQ(jmenoZaznamu("DVOŘÁK"), "Pavel");
    // OtazkaJmenovcu gives the question for a new surname against the old one. It is empty when
    // the two differ only in case. It names the rights, with kPravoSpravce shown as Správce
    // uživatelů, when the new surname carries them. It is empty when nobody has that surname.
    EXPECT_TRUE(OtazkaJmenovcu(*dm, "NOVÁKOVÁ", "nováková").isEmpty());
    EXPECT_TRUE(OtazkaJmenovcu(*dm, "SPRÁVCOVÁ", "DVOŘÁK").contains("Správce uživatelů"));
    EXPECT_TRUE(OtazkaJmenovcu(*dm, "KOVÁŘ", "DVOŘÁK").isEmpty());
    reg.closeRegister();
}

TEST_F(PravaTest, PasswordsHaveAtLeastFourCharactersAndTheLoginButtonsAreCzech) {
    // A new record is inserted straight on the module's table, with only a surname set.
    Table& z = *dm->TableZamest;
    z.open();
    z.insert();
    z.field("PRIJMENI").setString("KRÁTKÝ");
    ui.answer(Button::Ok, "Heslo musí mít nejméně 4 znaky", caption::Chyba);
    // Three characters are refused with the message and the record stays in Insert; four, the
    // least allowed, saves.
    EXPECT_FALSE(UlozZamestnance(*dm, "abc", QString()));
    EXPECT_EQ(z.state(), TableState::Insert);
    EXPECT_TRUE(UlozZamestnance(*dm, "abcd", QString()));
    z.close();

    ui.answer(Button::Ok, "Heslo musí mít nejméně 4 znaky", caption::Chyba);
    // Creating an administrator keeps the same least length, even with both passwords alike.
    EXPECT_FALSE(VytvorSpravce(*dm, "VEDOUCÍ", "123", "123"));

    TPasswordDlg login(*dm);
    QStringList tlacitka;
    // The login dialog's button texts are read in the box's order; the ampersand marks the
    // keyboard shortcut.
    for (QAbstractButton* b : login.findChild<QDialogButtonBox*>()->buttons())
        tlacitka << b->text();
    EXPECT_EQ(tlacitka, (QStringList{"OK", "&Zruš"}));
}

} // namespace

namespace {

// The employee entry form saves as the registers do: a record another copy changed meanwhile
// is reported, and the user's values are kept and saved when he says so.
TEST_F(PravaTest, AnEmployeeChangedMeanwhileIsReportedAndSavedAsTypedWhenAsked) {
    prihlasen("SPRÁVCOVÁ", "Eva");
    TFormulZamestGrid reg(*dm, true);
    reg.openRegister();
    na("DVOŘÁK");
    ui.answerModal(
        [&](QDialog& d) {
            auto& f = static_cast<TFormulZamestVstup&>(d);
            f.EditJmeno->setText("Pavel");
            {
                // Another table on the same database changes the note and posts while the form is
                // open, standing for another copy.
                Table jiny(*db, QString::fromUtf16(kTabulkaZamest));
                jiny.open();
                ASSERT_TRUE(jiny.locate("PRIJMENI", {"DVOŘÁK"}));
                jiny.edit();
                jiny.field("Poznamka").setString("skladník od ledna");
                jiny.post();
            }
            // Cancel keeps the form open with the typed first name.
            ui.answer(Button::Cancel, "Záznam mezitím změnil jiný uživatel", caption::Dotaz);
            f.ButtonOkClick();
            EXPECT_NE(f.result(), QDialog::Accepted);
            EXPECT_EQ(f.EditJmeno->text(), "Pavel");
            // No discards the typed values and reloads the record: the other change's note appears
            // and the first name is the stored one again.
            ui.answer(Button::No, "změnil jiný uživatel", caption::Dotaz);
            f.ButtonOkClick();
            EXPECT_EQ(f.MemoPoznamka->toPlainText(), "skladník od ledna"); // reloaded
            EXPECT_EQ(f.EditJmeno->text(), "Petr");
            // After retyping, the loaded record matches what is stored, so the next press asks
            // nothing and the form is accepted.
            f.EditJmeno->setText("Pavel");
            f.ButtonOkClick(); // nobody in between now
            EXPECT_EQ(f.result(), QDialog::Accepted);
        },
        "FormulZamestVstup");
    reg.OpravaClick();
    reg.closeRegister();
    // The saved record has the retyped first name.
    EXPECT_EQ(jmenoZaznamu("DVOŘÁK"), "Pavel");
}

} // namespace
