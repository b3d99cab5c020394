// The variant dialog offscreen: the attach checks, a row per variant however many, the amounts
// shown again on reopening, Ok saving with the total, Cancel and Escape leaving everything.
#include "sklad_fixture.h"

#include "formul_var_vyr_ks.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace brix::test {
namespace {

// Global gtest environment that makes sure one QApplication exists before any test builds a
// widget. The counter and argument array are static because QApplication keeps referring to argc
// and argv for as long as it lives.
class QtProstredi : public testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "test_doklady";
        static char* argv[] = {name, nullptr};
        // An instance made elsewhere is reused. The one created here is never deleted and lasts
        // until the process ends.
        if (!QApplication::instance()) new QApplication(argc, argv);
    }
};
// Registered during static initialisation, so it runs before the first test; gtest owns the
// environment object from here on.
[[maybe_unused]] testing::Environment* const qtProstredi =
    testing::AddGlobalTestEnvironment(new QtProstredi);

class FormulVariantTest : public SkladTest {
protected:
    // Each test starts with `pocet` variants of product 1, each holding a stock of 10, and a form
    // attached to the table of delivery-note lines.
    void SetUp() override {
        SkladTest::SetUp();
        Table t(*db, QString::fromUtf16(varianty::kVarianty));
        t.open();
        for (int i = 0; i < pocet; ++i) {
            t.insert();
            t.field("Cis_Vyr").setInteger(1);
            // Width 2 padded with '0' names them V00 to V59. These are the exact strings that
            // `sklad` looks up, e.g. "V58".
            t.field("Varianta1").setString(QStringLiteral("V%1").arg(i, 2, 10, QLatin1Char('0')));
            t.field("SklZas_ks").setDecimal(Decimal(10));
            t.post();
        }
        radky = std::make_unique<Table>(*db, QString::fromUtf16(varianty::kRadkyDL));
        radky->open();
        // The source only points at the table owned by `radky`. TearDown therefore destroys the
        // form before the table, so the form never outlives what it is attached to.
        zdroj = {"DS_VarDL", radky.get()};
        form = std::make_unique<TFormulVarVyrKS>(*dm);
        // ASSERT in SetUp ends the test at once if the attach is refused, before any dialog is
        // shown.
        ASSERT_TRUE(form->PripojZdroj(&zdroj));
        form->setPolozka({"120", 1, 1});
    }
    void TearDown() override {
        // This order matters: form first, then the table it reads, then the database through the
        // base fixture.
        form.reset();
        radky.reset();
        SkladTest::TearDown();
    }
    // Shows the dialog, types the texts into its boxes and ends it by `konec`.
    int zadej(const QStringList& texty, std::function<void(TFormulVarVyrKS&)> konec) {
        // The callback runs inside the modal loop. Box i gets texty[i], so the list may be shorter
        // than the boxes (an empty list types nothing) but never longer. `konec` must end the
        // dialog, or execModal does not return.
        ui.answerModal([&](QDialog&) {
            for (int i = 0; i < texty.size(); ++i)
                form->boxy[i]->setText(texty[i]);
            konec(*form);
        });
        form->show();
        // Returns the dialog's result code, QDialog::Accepted or Rejected, for the caller to
        // check.
        const int r = Platform::current().execModal(*form);
        form->hide();
        return r;
    }
    // Reads the stored stock of one variant of product 1. A missing key is recorded as a test
    // failure, not an exception.
    Decimal sklad(const QString& v) {
        Table t(*db, QString::fromUtf16(varianty::kVarianty));
        t.open();
        EXPECT_TRUE(t.findKey({1, v, QString()}));
        return t.field("SklZas_ks").asDecimal();
    }
    int pocetRadku() {
        // Refreshed first so the count includes lines the dialog wrote through its own handle.
        radky->refresh();
        return int(radky->recordCount());
    }

    // Sixty variants give far more rows than one screen holds, so the dialog has to build one box
    // per variant however many there are.
    int pocet = 60;
    std::unique_ptr<Table> radky;
    DataSource zdroj;
    std::unique_ptr<TFormulVarVyrKS> form;
};

// Attach refuses a null source and a source with no table, each with an error box. For a closed
// table it asks, and answering Yes opens the table and accepts. verifyAllUsed fails if any queued
// answer was not consumed.
TEST_F(FormulVariantTest, AttachChecksTheSource) {
    TFormulVarVyrKS f(*dm);
    ui.answer(Button::Ok, "Není definován zdroj dat.", "Chyba");
    EXPECT_FALSE(f.PripojZdroj(nullptr));
    DataSource prazdny{"DS_X", nullptr};
    ui.answer(Button::Ok, "Ke zdroji dat není připojena žádná tabulka.", "Chyba");
    EXPECT_FALSE(f.PripojZdroj(&prazdny));
    Table zavrena(*db, QString::fromUtf16(varianty::kRadkyPokladny));
    DataSource z{"DS_Y", &zavrena};
    ui.answer(Button::Yes, "Připojená tabulka není aktivní. Zkusit otevřít?", "Dotaz");
    EXPECT_TRUE(f.PripojZdroj(&z));
    EXPECT_TRUE(zavrena.active());
    ui.verifyAllUsed();
}

TEST_F(FormulVariantTest, EveryVariantHasARowAndOkSavesThemAll) {
    QStringList texty;
    for (int i = 0; i < pocet; ++i)
        texty << (i % 2 ? "1" : (i == 58 ? "1,5" : ""));
    EXPECT_EQ(zadej(texty,
                    [](TFormulVarVyrKS& f) {
                        EXPECT_EQ(f.boxy.size(), 60);
                        // Stock is shown with two decimals and the comma separator.
                        EXPECT_EQ(f.skladLabels[0]->text(), "10,00");
                        f.ButtonOk->click();
                    }),
              QDialog::Accepted);
    EXPECT_EQ(form->celkem(), Dec("31.5"));
    EXPECT_EQ(pocetRadku(), 31);
    EXPECT_EQ(sklad("V59"), Decimal(9));
    EXPECT_EQ(sklad("V58"), Dec("8.5"));
    EXPECT_TRUE(form->boxy.isEmpty()); // the rows go with the closing

    // Reopened: the saved amounts are in their boxes; Cancel leaves lines and stock.
    EXPECT_EQ(zadej({},
                    [](TFormulVarVyrKS& f) {
                        // On reopening, the saved amounts come back formatted with two decimals,
                        // and a variant with no line stays empty.
                        EXPECT_EQ(f.boxy[1]->text(), "1,00");
                        EXPECT_EQ(f.boxy[58]->text(), "1,50");
                        EXPECT_TRUE(f.boxy[0]->text().isEmpty());
                        f.boxy[1]->setText("7");
                        f.ButtonZrus->click();
                    }),
              QDialog::Rejected);
    // After Cancel the total is zero. The edit of V01 to 7 reached neither the lines (still 31)
    // nor the stock (still 9).
    EXPECT_EQ(form->celkem(), Decimal());
    EXPECT_EQ(pocetRadku(), 31);
    EXPECT_EQ(sklad("V01"), Decimal(9));
}

TEST_F(FormulVariantTest, EscapeAsksAndEnterSaves) {
    // The first Escape is answered No: the dialog stays open with result 0 and its boxes still
    // exist. The second Escape is answered Yes and rejects the dialog.
    ui.answerModal([&](QDialog&) {
        form->boxy[0]->setText("2");
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(form->boxy[0], &esc);
        EXPECT_EQ(form->result(), 0);
        EXPECT_FALSE(form->boxy.isEmpty());
        QApplication::sendEvent(form->boxy[0], &esc);
    });
    // Queued answers are consumed in order, so the first question gets No and the second gets Yes.
    ui.answer(Button::No, "Chceš opravdu skončit bez záznamu", "Dotaz");
    ui.answer(Button::Yes, "Chceš opravdu skončit bez záznamu", "Dotaz");
    form->show();
    EXPECT_EQ(Platform::current().execModal(*form), QDialog::Rejected);
    form->hide();
    // The session is expected to produce exactly two beeps. After the rejection, the typed 2 left
    // no line.
    EXPECT_EQ(ui.beeps(), 2);
    EXPECT_EQ(pocetRadku(), 0);
    // Enter in the third box accepts. "x" counts for nothing, so 2 + 5 = 7 in two lines.
    EXPECT_EQ(zadej({"2", "x", "5"},
                    [](TFormulVarVyrKS& f) {
                        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                        QApplication::sendEvent(f.boxy[2], &enter);
                    }),
              QDialog::Accepted);
    EXPECT_EQ(form->celkem(), Decimal(7));
    EXPECT_EQ(pocetRadku(), 2);
    ui.verifyAllUsed();
}

} // namespace
} // namespace brix::test
