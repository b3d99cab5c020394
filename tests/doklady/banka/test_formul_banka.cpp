// The statement form offscreen: the item page's P/V edit moving the amount, the locks of closed
// statements and applied items, the invoice look-up (only incoming items, only a changed
// symbol), the chooser hook, closing and the GPC import from the menu.

#include "formul_banka_hlav.h"

#include "datacis_fixture.h"
#include "gpc.h"
#include "qt_app.h"

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>

using namespace brix;
using namespace brix::banka;

namespace {

// Fixture: every test gets the application, the data module's database with two issued invoices,
// and the statement form opened on the statement headers table.
class FormBankaTest : public test::DataModuleTest {
protected:
    void SetUp() override {
        // The application object is made before the form below, whose combo boxes, buttons and
        // edits are widgets.
        test::app();
        DataModuleTest::SetUp();
        Table f(*db, kFakturyVydane);
        f.open();
        // Invoice 501 totals 1210 with 10 already paid, which leaves the 1200 the look-up tests
        // expect in the item's price; its SM_KOD 0100 is what the bank edit shows after a look-up.
        add(f, {{"CIS_UCTU", 501},
                {"CENA_CELK", 1210.0},
                {"ZAPLACENO", 10.0},
                {"UCET", "123-456"},
                {"SM_KOD", "0100"},
                {"BANKA", "Komerční banka"},
                {"CIS_FIRMY", 3.0},
                {"NAZEV", "Malířství Dvořák"}});
        // Invoice 502 is marked paid, so looking it up gives the "already paid" message instead of
        // filling the item.
        add(f, {{"CIS_UCTU", 502}, {"CENA_CELK", 100.0}, {"PLATBA", true}});
        hlav = std::make_unique<Table>(*db, kHlavickyVypisu);
        form = std::make_unique<TFrmBanka_Hlav>(*hlav);
        form->openRegister();
    }
    void TearDown() override {
        // The register is closed first, then the form is released before the header table it was
        // built on, in reverse order of creation.
        form->closeRegister();
        form.reset();
        hlav.reset();
        DataModuleTest::TearDown();
    }

    // A new statement through "&Nový", then its first item page.
    void novyVypis(const QString& cislo) {
        // The new header must show today's date; the kind and number typed next become the
        // statement's key, so the item page is opened only after they are set.
        form->NovyClick();
        ASSERT_TRUE(form->entryShown());
        EXPECT_EQ(hlav->field(QStringLiteral("Datum")).asDate(), QDate::currentDate());
        static_cast<EditBox*>(form->entryWidget(QStringLiteral("Druh_Dokl")))->setText("BV");
        static_cast<EditBox*>(form->entryWidget(QStringLiteral("Cis_Dokl")))->setText(cislo);
        form->PolozkyClick();
        ASSERT_TRUE(form->polozkyShown());
    }

    // Reads a decimal field of the current header row, such as the Kredit and Debet totals that
    // posting an item updates.
    Decimal pole(const char* f) { return hlav->field(QString::fromLatin1(f)).asDecimal(); }

    std::unique_ptr<Table> hlav;
    std::unique_ptr<TFrmBanka_Hlav> form;
};

// The first item of a new statement is numbered 1 and starts as P; posting 250 raises Kredit to
// 250, and re-posting it as index 1 with 200 empties Kredit and sets Debet to 200, so the amount
// moves and is not added.
TEST_F(FormBankaTest, AnItemTurnedOutgoingMovesItsAmount) {
    novyVypis(QStringLiteral("1"));
    EXPECT_EQ(form->EditPorCis->text(), QStringLiteral("1"));
    EXPECT_EQ(form->ComboP_V->currentText(), QStringLiteral("P"));
    form->EditCena->setText(QStringLiteral("250"));
    form->PolozkaOkClick();
    EXPECT_FALSE(form->polozkyShown());
    EXPECT_EQ(pole("Kredit"), Decimal(250));

    form->PolozkyClick();
    form->ComboP_V->setCurrentIndex(1);
    form->EditCena->setText(QStringLiteral("200"));
    form->PolozkaOkClick();
    EXPECT_EQ(pole("Kredit"), Decimal());
    EXPECT_EQ(pole("Debet"), Decimal(200));

    // The navigator's insert numbers the next item.
    form->PolozkyClick();
    // Inserting from the navigator numbers the new item 2; cancelling it leaves only the one
    // stored item.
    form->PolozkaVlozit();
    EXPECT_EQ(form->EditPorCis->text(), QStringLiteral("2"));
    form->PolozkaZrusClick();
    EXPECT_EQ(polozkyVypisu(*db, {QStringLiteral("BV"), QStringLiteral("1")}).size(), 1);
}

TEST_F(FormBankaTest, TheLookUpFillsOnlyIncomingItemsWhoseSymbolChanged) {
    novyVypis(QStringLiteral("2"));
    form->EditVar_Symbol->setText(QStringLiteral("50x"));
    // "50x" matches no invoice, so only a warning box is shown.
    form->ExitVar_Symbol();
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("Upozornění: Faktura vydaná nenalezena")});
    ui.clearShown();

    form->EditVar_Symbol->setText(QStringLiteral("501"));
    // Symbol 501 fills the reference, the price 1210 - 10 = 1200, the bank edit from the invoice's
    // SM_KOD and the firm's name.
    form->ExitVar_Symbol();
    EXPECT_EQ(form->EditOdkaz->text(), QStringLiteral("501"));
    EXPECT_EQ(Decimal::parse(form->EditCena->text()), Decimal(1200));
    EXPECT_EQ(form->EditBanka->text(), QStringLiteral("0100"));
    EXPECT_EQ(form->EditFirma_Nazev->text(), QStringLiteral("Malířství Dvořák"));
    // A typed amount survives leaving the unchanged symbol again.
    form->EditCena->setText(QStringLiteral("600"));
    // The symbol is still 501, so leaving it again does not overwrite the typed 600.
    form->ExitVar_Symbol();
    EXPECT_EQ(Decimal::parse(form->EditCena->text()), Decimal(600));

    // A paid invoice is refused; an outgoing item looks nothing up.
    form->EditVar_Symbol->setText(QStringLiteral("502"));
    form->ExitVar_Symbol();
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("Zpráva: Faktura číslo 502 je již zaplacena, "
                                                  "další platbu nedoporučuji zadávat")});
    ui.clearShown();
    // Index 1 makes the item outgoing; then neither leaving the symbol nor the chooser shows any
    // box, even for an unknown 999.
    form->ComboP_V->setCurrentIndex(1);
    form->EditVar_Symbol->setText(QStringLiteral("999"));
    form->ExitVar_Symbol();
    form->Var_SymbolChooser();
    EXPECT_TRUE(boxes().isEmpty());

    // The chooser: the register picks, the item is filled from its pick.
    form->ComboP_V->setCurrentIndex(0);
    QString hledany;
    // The hook receives the typed text and returns the symbol to use; the item is then filled as
    // by a look-up, so posting it adds 1200 to Kredit.
    form->setVyberFaktury([&](const QString& h) -> std::optional<QString> {
        hledany = h;
        return QStringLiteral("501");
    });
    form->EditVar_Symbol->setText(QStringLiteral("5"));
    form->Var_SymbolChooser();
    EXPECT_EQ(hledany, QStringLiteral("5"));
    EXPECT_EQ(form->EditVar_Symbol->text(), QStringLiteral("501"));
    form->PolozkaOkClick();
    EXPECT_EQ(pole("Kredit"), Decimal(1200));
}

TEST_F(FormBankaTest, ClosingPaysAndLocksTheStatement) {
    novyVypis(QStringLiteral("3"));
    form->EditVar_Symbol->setText(QStringLiteral("501"));
    form->ExitVar_Symbol();
    form->PolozkaOkClick();
    // Closing a statement whose item points at invoice 501 shows no box, sets Status to 1 and
    // marks the invoice paid.
    form->UzavreniClick();
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join('\n').toStdString();
    EXPECT_EQ(hlav->field(QStringLiteral("Status")).asInteger(), 1);
    Table f(*db, kFakturyVydane);
    f.open();
    ASSERT_TRUE(f.findKey({501}));
    EXPECT_TRUE(f.field(QStringLiteral("PLATBA")).asBoolean());

    // A second close, an edit and a delete of the closed statement are each refused with their own
    // message, in call order, and the edit opens no entry page.
    form->UzavreniClick();
    form->OpravaClick();
    EXPECT_FALSE(form->entryShown());
    form->SmazatClick();
    EXPECT_EQ(boxes(), (QStringList{QStringLiteral("Zpráva: Tento doklad je již uzavřen"),
                                    QStringLiteral("Zpráva: Doklad je uzavřen, nelze editovat"),
                                    QStringLiteral("Zpráva: Tento doklad je již uzavřen, nelze "
                                                   "smazat")}));
    // The items of a closed statement are shown locked.
    form->PolozkyClick();
    EXPECT_TRUE(form->EditCena->isReadOnly());
    EXPECT_FALSE(form->ButtonPolOk->isEnabled());
    EXPECT_FALSE(form->NavVlozit->isEnabled());
    form->PolozkaZrusClick();
}

// One statement with one credit item of 121000 is written with zapisGpc into the fixture's
// directory; the item's amount lands in Kredit as 1210.
TEST_F(FormBankaTest, TheGpcFileImportedFromTheMenu) {
    VypisGpc v;
    v.ucet = QStringLiteral("0000000000778899");
    v.nazev = QStringLiteral("BARVY S.R.O.");
    v.datum = v.datumStarehoZustatku = QDate(2025, 5, 6);
    v.cislo = 4;
    PolozkaGpc p;
    p.ucet = v.ucet;
    p.castka = 121000;
    p.kod = Kredit;
    p.varSymbol = QStringLiteral("501");
    p.datumValuty = p.datumZauctovani = v.datum;
    v.polozky << p;
    v.obratKredit = v.novyZustatek = 121000;
    const QString cesta = dir.filePath(QStringLiteral("vypis.gpc"));
    QFile soubor(cesta);
    ASSERT_TRUE(soubor.open(QIODevice::WriteOnly));
    soubor.write(zapisGpc({v}));
    soubor.close();
    // The prepared answers supply the file to open and the kind BV before the menu command runs.
    ui.answerFile(cesta);
    ui.answerInput(QStringLiteral("BV"));
    form->ImportGpcClick();
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_TRUE(boxes()[0].startsWith(QStringLiteral("Informace: Načteno výpisů: 1, položek: 1")))
        << boxes()[0].toStdString();
    // Statement number 4 of 2025 is stored under the number 2025/004, and its item's symbol 501
    // becomes the item's reference.
    ASSERT_TRUE(hlav->findKey({QStringLiteral("BV"), QStringLiteral("2025/004")}));
    EXPECT_EQ(pole("Kredit"), Decimal(1210));
    EXPECT_EQ(polozkyVypisu(*db, {QStringLiteral("BV"), QStringLiteral("2025/004")})[0].odkaz,
              QStringLiteral("501"));
}

} // namespace
