// The own company's bank boxes: an IBAN whose check digits fail is warned of when left and
// refused by "&Ok" with the focus back in its box, a BIC of a wrong shape is refused, "Z účtu"
// makes the IBAN of the Czech account, and the file keeps the IBAN in its electronic form.
#include "nastaveni_form.h"
#include "shell_fixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace brix;
using namespace brix::test;

namespace {

class UdajeFirmyBankaTest : public ShellTest {};

TEST_F(UdajeFirmyBankaTest, AWrongIbanOrBicIsRefusedAndTheAccountGivesItsIban) {
    ASSERT_TRUE(ulozUdajeFirmy(dir.path(), UdajeFirmy()));
    TFormulUdajeFirmy f(dir.path());
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));

    // Two digits swapped: warned once when the box is left, kept as typed.
    f.EditIBAN->lineEdit()->setFocus();
    f.EditIBAN->setText(QStringLiteral("CZ65 0800 0000 1290 0014 5399"));
    ui.answer(Button::Ok,
              QStringLiteral("IBAN „CZ65 0800 0000 1290 0014 5399“: IBAN má chybné kontrolní "
                             "číslice."),
              caption::Varovani);
    f.EditBIC->lineEdit()->setFocus();
    QTest::qWait(20);
    EXPECT_EQ(ui.pendingAnswers(), 0);

    // "&Ok" refuses it and nothing is written.
    ui.answer(Button::Ok,
              QStringLiteral("IBAN „CZ65 0800 0000 1290 0014 5399“: IBAN má chybné kontrolní "
                             "číslice."),
              caption::Chyba);
    f.ButtonOkClick();
    EXPECT_EQ(ui.pendingAnswers(), 0);
    EXPECT_NE(f.result(), QDialog::Accepted);
    EXPECT_TRUE(f.EditIBAN->lineEdit()->hasFocus());
    UdajeFirmy ulozene;
    ASSERT_EQ(nactiUdajeFirmy(dir.path(), ulozene), StavNacteni::Nacteno);
    EXPECT_EQ(ulozene.IBAN, QString());

    // An account that fails its check is named; a right one gives its IBAN.
    f.Pole[8]->setText(QStringLiteral("19-2000145398/0800"));
    ui.answer(Button::Ok,
              QStringLiteral("Účet „19-2000145398/0800“: Číslo účtu neprošlo kontrolou modulo 11."),
              caption::Varovani);
    f.ButtonIBANZUctuClick();
    EXPECT_EQ(ui.pendingAnswers(), 0);
    f.Pole[8]->setText(QStringLiteral("19-2000145399/0800"));
    f.ButtonIBANZUctuClick();
    EXPECT_EQ(f.EditIBAN->text(), QStringLiteral("CZ65 0800 0000 1920 0014 5399"));

    f.EditBIC->setText(QStringLiteral("GIBACZ"));
    ui.answer(Button::Ok, QStringLiteral("BIC „GIBACZ“: BIC (SWIFT) má 8 nebo 11 znaků."),
              caption::Chyba);
    f.ButtonOkClick();
    EXPECT_EQ(ui.pendingAnswers(), 0);
    EXPECT_TRUE(f.EditBIC->lineEdit()->hasFocus());

    f.EditBIC->setText(QStringLiteral("GIBACZPX"));
    f.ButtonOkClick();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    ASSERT_EQ(nactiUdajeFirmy(dir.path(), ulozene), StavNacteni::Nacteno);
    EXPECT_EQ(ulozene.IBAN, QStringLiteral("CZ6508000000192000145399"));
    EXPECT_EQ(ulozene.BIC, QStringLiteral("GIBACZPX"));
    EXPECT_EQ(udajeFirmy().IBAN, ulozene.IBAN);
    // Shown again in groups of four.
    TFormulUdajeFirmy znovu(dir.path());
    EXPECT_EQ(znovu.EditIBAN->text(), QStringLiteral("CZ65 0800 0000 1920 0014 5399"));
}

} // namespace
