// A shop that begins with the program, as it meets it: the first warehouse takes goods in at what
// they were bought for, the main window says who works where and where to begin, every employee
// changes his own password from the main menu, a new password is typed twice, and the own
// company's tax numbers are warned of and kept as typed.
#include "aplikace.h"
#include "formul_iprij_grid.h"
#include "formul_iprij_vstup.h"
#include "rodina.h"
#include "hlavni_okno.h"
#include "nastaveni_form.h"
#include "pravidla_dokladu.h"
#include "prihlaseni_dlg.h"
#include "prikazy.h"
#include "rodina.h"
#include "shell_fixture.h"
#include "vyber_vyrobku.h"
#include "zamestnanci.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace brix;
using namespace brix::test;

namespace {

class NovyObchodTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ui.setOkBoxesAnswered(true);
    }
    // A product bought at `nc` (and sold at a retail price far above it).
    void vyrobek(int cislo, double nc) {
        Table v(*db, QStringLiteral("Ciselnik\\Vyrobky"));
        v.open();
        v.insert();
        v.field(QStringLiteral("Cis_vyr")).setInteger(cislo);
        v.field(QStringLiteral("ObjCis")).setString(QStringLiteral("BAR-%1").arg(cislo));
        v.field(QStringLiteral("Nazev")).setString(QStringLiteral("Fasádní barva 10 l"));
        v.field(QStringLiteral("Druh_Pol")).setString(QStringLiteral("S"));
        v.field(QStringLiteral("DPH")).setFloat(21);
        v.field(QStringLiteral("Faktor_Bal")).setInteger(1);
        v.field(QStringLiteral("Cis_Firmy")).setInteger(1);
        v.field(QStringLiteral("CenaZa")).setInteger(1);
        v.field(QStringLiteral("NC_Netto")).setFloat(nc);
        v.field(QStringLiteral("MO_Cena")).setFloat(nc * 1.8);
        v.post();
    }
    void prvniStart(const QString& heslo) {
        ui.answerModal(
            [heslo](QDialog& d) {
                auto& f = static_cast<TFormulPrvniStart&>(d);
                f.EditHeslo->setText(heslo);
                f.EditHesloZnovu->setText(heslo);
                f.ButtonOkClick();
            },
            QStringLiteral("FormulPrvniStart"));
        ui.answerModal([](QDialog& d) { d.reject(); }, QStringLiteral("FormulUdajeFirmy"));
    }
};

// A fresh root's first warehouse prices receipts by purchase price in field of business 1: ten
// pieces bought at 850 enter the stock at 8 500,00, with no warning on the way, and the header
// shows the price kind the items were priced by.
TEST_F(NovyObchodTest, AReceiptIntoTheFirstWarehouseEntersTheStockAtItsPurchasePrice) {
    otevri();
    {
        Table s(*db, QStringLiteral("Ciselnik\\Sklady"));
        s.open();
        ASSERT_TRUE(s.locate(QStringLiteral("Cis_Sklad"), {QStringLiteral("1")}));
        EXPECT_EQ(s.field(QStringLiteral("Druh_Ceny")).asString(), QStringLiteral("NC"));
        EXPECT_EQ(s.field(QStringLiteral("Cis_Obor")).asInteger(), 1);
    }
    vyrobek(1, 850);
    doklad::InstalujPravidlaDokladu(*dm, sklad::NastaveniPohybuBehu);
    VyberVyrobkuBezVolby vyber(*dm);
    TFormulIPrijGrid grid(*dm, vyber, [] { return QStringLiteral("SPRAVCE"); });
    grid.openRegister();
    int cislo = 0;
    ui.answerModal(
        [&](QDialog&) {
            TFormulIPrijVstup& v = grid.vstup();
            v.EditSklad->setText(QStringLiteral("1"));
            v.PrenosSkladu();
            EXPECT_EQ(v.ComboDruhCeny->currentText(), QStringLiteral("NC"));
            v.ButtonPolozkyClick();
            v.ClickNovaPol();
            v.EditVyrobek->setText(QStringLiteral("1"));
            v.ExitVyrobek();
            v.EditMnozstvi->setText(QStringLiteral("10"));
            v.ExitMnozstvi();
            EXPECT_EQ(v.EditCenaZobr->text(), QStringLiteral("850,00"));
            v.ClickUlozPol();
            cislo = int(dm->TableHlaPrij->field(QStringLiteral("CIS_UCTU")).asInteger());
            v.ButtonHlavickaClick();
            EXPECT_EQ(v.ComboDruhCeny->currentText(), QStringLiteral("NC"));
            v.ButtonOkClick();
        },
        QStringLiteral("TFormulIPrijVstup"));
    grid.ClickNovyZaznam();
    ASSERT_GT(cislo, 0);
    ASSERT_TRUE(dm->TableHlaPrij->findKey({cislo}));
    EXPECT_EQ(dm->TableHlaPrij->field(QStringLiteral("Druh_Ceny")).asString(),
              QStringLiteral("NC"));
    grid.DbGrid1->syncToTable();
    ui.answer(Button::Yes, QStringLiteral("Chceš opravdu provést uzavření účtu"));
    grid.MenuUzavi1Click();
    grid.closeRegister();
    // No field-of-business or rebate warning on the way: only the closing's question.
    EXPECT_EQ(zpravy(), QStringList{QStringLiteral("Dotaz: Chceš opravdu provést uzavření účtu")});

    Table zas(*db, QStringLiteral("Sklady\\SklZas"));
    zas.open();
    ASSERT_TRUE(zas.findKey({1, QStringLiteral("1")}));
    EXPECT_EQ(zas.field(QStringLiteral("SklZas_ks")).asDecimal(), Decimal(10));
    EXPECT_EQ(zas.field(QStringLiteral("SklZas_Kc")).asDecimal(), Decimal(8500));
}

// After the first start the main window says for which company, who, on which data root, and
// while no product exists where a new shop begins; the line goes once the catalogue has one.
TEST_F(NovyObchodTest, TheMainWindowSaysWhoWorksWhereAndWhereToBegin) {
    prvniStart(QStringLiteral("start"));
    prihlas(QStringLiteral("start"));
    Aplikace app(dir.path(), {"brix"});
    ASSERT_TRUE(app.spust());
    TFormMenu& m = *app.hlavniOkno();
    EXPECT_EQ(m.LabelFirma->text(), QStringLiteral("Firma: nezadána (Servis, Nastavení firmy)"));
    EXPECT_EQ(m.LabelUzivatel->text(), QStringLiteral("Uživatel: SPRAVCE"));
    EXPECT_TRUE(m.LabelKoren->text().startsWith(QStringLiteral("Data: ")));
    EXPECT_FALSE(m.LabelZacatek->isHidden());
    EXPECT_EQ(m.LabelZacatek->text(),
              QStringLiteral("Začněte číselníky: sklady, měny, firmy, výrobky"));
    for (QLabel* l : {m.LabelFirma, m.LabelUzivatel, m.LabelKoren, m.LabelZacatek})
        EXPECT_FALSE(l->parentWidget() == m.statusBar()) << l->objectName().toStdString();

    // The first product, then any command: the line is gone; the company shows by its name.
    db = Database::open(dir.path());
    vyrobek(1, 100);
    db.reset();
    ui.answerModal(
        [](QDialog& d) {
            auto& f = static_cast<TFormulUdajeFirmy&>(d);
            f.Pole[0]->setText(QStringLiteral("Barvy Kolín s.r.o."));
            f.ButtonOkClick();
        },
        QStringLiteral("FormulUdajeFirmy"));
    m.spustPrikaz(prikaz::NastaveniFirmy);
    EXPECT_TRUE(m.LabelZacatek->isHidden());
    EXPECT_EQ(m.LabelFirma->text(), QStringLiteral("Firma: Barvy Kolín s.r.o."));
    m.close();
}

// "Změnit heslo" is in the main menu for every logged-in employee, also one without any right:
// the present password, the new one twice; a wrong present password or two different new ones
// change nothing.
TEST_F(NovyObchodTest, EveryEmployeeChangesHisOwnPasswordFromTheMainMenu) {
    otevri();
    ASSERT_TRUE(VytvorSpravce(*dm, QStringLiteral("SPRAVCE"), QStringLiteral("spravce"),
                              QStringLiteral("spravce")));
    ASSERT_TRUE(
        pridejZamestnance(QStringLiteral("NOVÁK"), QStringLiteral("stare"), QStringLiteral("Jan")));
    dm.reset();
    db.reset();
    prihlas(QStringLiteral("stare"));
    Aplikace app(dir.path(), {"brix"});
    ASSERT_TRUE(app.spust());
    TFormMenu& m = *app.hlavniOkno();
    EXPECT_FALSE(m.povolenoPravem(prikaz::Zamestnanci));
    ASSERT_TRUE(m.pouzitelny(prikaz::ZmenitHeslo));
    EXPECT_EQ(m.akce(prikaz::ZmenitHeslo)->text(), QStringLiteral("Změnit &heslo"));

    ui.answerModal(
        [&](QDialog& d) {
            auto& f = static_cast<TFormulZmenaHesla&>(d);
            EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("LabelPravidloHesla"))->text(),
                      QStringLiteral("(nejméně 4 znaky)"));
            f.EditStare->setText(QStringLiteral("spatne"));
            f.EditNove->setText(QStringLiteral("nove1"));
            f.EditNoveZnovu->setText(QStringLiteral("nove1"));
            ui.answer(Button::Ok, QStringLiteral("Současné heslo není správné."), caption::Chyba);
            f.ButtonOkClick();
            EXPECT_NE(f.result(), QDialog::Accepted);
            f.EditStare->setText(QStringLiteral("STARE")); // any case, as at login
            f.EditNoveZnovu->setText(QStringLiteral("nove2"));
            ui.answer(Button::Ok, QStringLiteral("Zadaná hesla se neshodují"), caption::Chyba);
            f.ButtonOkClick();
            EXPECT_NE(f.result(), QDialog::Accepted);
            // Somebody else's password is not to be had either.
            f.EditNove->setText(QStringLiteral("spravce"));
            f.EditNoveZnovu->setText(QStringLiteral("spravce"));
            ui.answer(Button::Ok, QStringLiteral("Toto heslo nelze použít"), caption::Chyba);
            f.ButtonOkClick();
            EXPECT_NE(f.result(), QDialog::Accepted);
            f.EditNove->setText(QStringLiteral("nove1"));
            f.EditNoveZnovu->setText(QStringLiteral("nove1"));
            f.ButtonOkClick();
            EXPECT_EQ(f.result(), QDialog::Accepted);
        },
        QStringLiteral("FormulZmenaHesla"));
    m.spustPrikaz(prikaz::ZmenitHeslo);
    EXPECT_TRUE(zpravy().contains(QStringLiteral("Informace: Heslo bylo změněno.")));
    EXPECT_EQ(NajdiZamestnancePodleHesla(*app.datovyModul(), QStringLiteral("nove1")),
              QStringLiteral("NOVÁK"));
    EXPECT_FALSE(NajdiZamestnancePodleHesla(*app.datovyModul(), QStringLiteral("stare")));
    EXPECT_EQ(NajdiZamestnancePodleHesla(*app.datovyModul(), QStringLiteral("spravce")),
              QStringLiteral("SPRAVCE"));
    m.close();
}

// The employee form asks a new password twice and shows the rule beside it from the start; two
// different passwords are refused with nothing saved and nothing typed lost.
TEST_F(NovyObchodTest, TheEmployeeFormAsksANewPasswordTwiceWithItsRuleShown) {
    otevri();
    TFormulZamestGrid reg(*dm, true);
    reg.openRegister();
    ui.answerModal(
        [&](QDialog& d) {
            auto& f = static_cast<TFormulZamestVstup&>(d);
            auto* pravidlo = f.findChild<QLabel*>(QStringLiteral("LabelPravidloHesla"));
            ASSERT_NE(pravidlo, nullptr);
            EXPECT_EQ(pravidlo->text(), QStringLiteral("(nejméně 4 znaky)"));
            EXPECT_EQ(f.EditHesloZnovu->echoMode(), QLineEdit::Password);
            f.EditPrijmeni->setText(QStringLiteral("KOVÁŘ"));
            f.EditHeslo->setText(QStringLiteral("kovar"));
            f.EditHesloZnovu->setText(QStringLiteral("kovra"));
            ui.answer(Button::Ok, QStringLiteral("Zadaná hesla se neshodují, zadejte je znovu."),
                      caption::Chyba);
            f.ButtonOkClick();
            EXPECT_NE(f.result(), QDialog::Accepted);
            EXPECT_EQ(dm->TableZamest->state(), TableState::Insert);
            EXPECT_EQ(f.EditPrijmeni->text(), QStringLiteral("KOVÁŘ"));
            // The second box alone is a difference too.
            f.EditHeslo->clear();
            ui.answer(Button::Ok, QStringLiteral("Zadaná hesla se neshodují"), caption::Chyba);
            f.ButtonOkClick();
            EXPECT_NE(f.result(), QDialog::Accepted);
            f.EditHeslo->setText(QStringLiteral("kovar"));
            f.EditHesloZnovu->setText(QStringLiteral("kovar"));
            f.ButtonOkClick();
            EXPECT_EQ(f.result(), QDialog::Accepted);
        },
        QStringLiteral("FormulZamestVstup"));
    reg.NovyClick();
    reg.closeRegister();
    EXPECT_EQ(NajdiZamestnancePodleHesla(*dm, QStringLiteral("kovar")), QStringLiteral("KOVÁŘ"));
}

// The own company: an IČO with a wrong check digit and a DIČ of a wrong shape are warned of when
// their boxes are left ("Varování", once per text), kept and saved as typed; the e-mail and the
// VAT-payer flag are saved with the rest.
TEST_F(NovyObchodTest, TheOwnCompanysTaxNumbersAreWarnedOfAndKeptAndItHasAnEmailAndVatFlag) {
    otevri();
    TFormulUdajeFirmy f(dir.path());
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    EditBox* ico = f.Pole[5];
    EditBox* dic = f.Pole[6];
    ico->lineEdit()->setFocus();
    ico->setText(QStringLiteral("12345678"));
    ui.answer(Button::Ok, QStringLiteral("IČO „12345678“ nemá správnou kontrolní číslici"),
              caption::Varovani);
    dic->lineEdit()->setFocus(); // leaving the box as the user does
    QTest::qWait(20);
    EXPECT_EQ(ui.pendingAnswers(), 0);
    dic->setText(QStringLiteral("CZ1234"));
    ui.answer(Button::Ok, QStringLiteral("DIČ „CZ1234“ nemá tvar českého DIČ"), caption::Varovani);
    f.EditEmail->lineEdit()->setFocus();
    QTest::qWait(20);
    EXPECT_EQ(ui.pendingAnswers(), 0);
    f.EditEmail->setText(QStringLiteral("obchod@barvy-kolin.cz"));
    f.CheckPlatceDPH->setChecked(true);
    f.ButtonOkClick();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(udajeFirmy().ICO, QStringLiteral("12345678"));
    EXPECT_EQ(udajeFirmy().DIC, QStringLiteral("CZ1234"));

    UdajeFirmy ulozene;
    ASSERT_EQ(nactiUdajeFirmy(dir.path(), ulozene), StavNacteni::Nacteno);
    EXPECT_EQ(ulozene.ICO, QStringLiteral("12345678"));
    EXPECT_EQ(ulozene.Email, QStringLiteral("obchod@barvy-kolin.cz"));
    EXPECT_TRUE(ulozene.PlatceDPH);
    TFormulUdajeFirmy znovu(dir.path());
    EXPECT_EQ(znovu.EditEmail->text(), QStringLiteral("obchod@barvy-kolin.cz"));
    EXPECT_TRUE(znovu.CheckPlatceDPH->isChecked());
}

} // namespace
