// The stock ledger browser offscreen: the ranges by product and by document number (every
// family's records of the number, the answer as the caption, a text that is no number finds
// nothing), the password for corrections (wrong: silent and read-only; right: the grid edits the
// ledger and nothing else; closing ends it), the orders and the initial search column.
#include "ciselniky_fixture.h"

#include "datagrid.h"
#include "formul_skl_pol.h"
#include "grid_model.h"

#include <QApplication>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>

namespace brix::test {
namespace {

class FormulSklPolTest : public CiselnikyTest {
protected:
    void SetUp() override {
        CiselnikyTest::SetUp();
        Table l(*db, "Sklady\\SklPol");
        const auto pohyb = [&](const char* druh, int uctu, int vyr, QDate den) {
            add(l, {{"Cis_Uctu", uctu},
                    {"PorCis", 1},
                    {"Druh_Uctu", druh},
                    {"Dat_Plneni", den},
                    {"P_V", "P"},
                    {"Cis_Vyr", vyr},
                    {"Cis_Sklad", "1"},
                    {"Mnozstvi", 2},
                    {"SklCena", 20}});
        };
        pohyb("P", 7, 1, QDate(2024, 5, 1));
        pohyb("V", 7, 2, QDate(2024, 5, 2));
        pohyb("D", 7, 3, QDate(2024, 5, 3));
        pohyb("P", 8, 1, QDate(2024, 5, 4));
        Table z(*db, "Sklady\\SklZas");
        add(z, {{"Cis_Vyr", 1}, {"Cis_Sklad", "1"}, {"SklZas_Ks", 4}, {"SklZas_Kc", 40}});
        ledger = std::make_unique<Table>(*db, "Sklady\\SklPol");
        browser = std::make_unique<TFormulSklPol>(*ledger);
        browser->openRegister();
    }
    void TearDown() override {
        browser->closeRegister();
        browser.reset();
        ledger.reset();
        CiselnikyTest::TearDown();
    }

    int zaznamu() {
        int n = 0;
        for (ledger->first(); !ledger->eof() && ledger->hasRecord(); ledger->next())
            ++n;
        return n;
    }

    std::unique_ptr<Table> ledger;
    std::unique_ptr<TFormulSklPol> browser;
};

TEST_F(FormulSklPolTest, TheDocumentRangeShowsEveryFamilysRecordsOfTheNumber) {
    EXPECT_EQ(browser->windowTitle(), "FormSklPol");
    EXPECT_EQ(browser->searchField(), "Cis_Vyr");
    EXPECT_EQ(zaznamu(), 4);
    ui.answerInput("7", "Rozsah");
    browser->MenuRozsahUcetClick();
    EXPECT_EQ(zaznamu(), 3);
    EXPECT_EQ(browser->windowTitle(), "7");
    // Not a whole number: nothing, and nothing of it reaches the filter.
    ui.answerInput("7 or 1=1", "Rozsah");
    browser->MenuRozsahUcetClick();
    EXPECT_EQ(zaznamu(), 0);
    ui.answerInput("1", "Rozsah");
    browser->MenuRozsahCisVyrClick();
    EXPECT_EQ(zaznamu(), 2);
    ui.answerInput("", "Rozsah");
    browser->MenuRozsahCisVyrClick();
    EXPECT_EQ(zaznamu(), 4);
    browser->MenuIndexUcet1Click();
    EXPECT_EQ(browser->LabelPoradi->text(), "Ucet");
    ledger->first();
    EXPECT_EQ(ledger->field("Druh_Uctu").asString(), "D");
    browser->slovrobku1Click();
    EXPECT_EQ(browser->LabelPoradi->text(), "Cis_Vyr");
    ui.verifyAllUsed();
}

TEST_F(FormulSklPolTest, TheProductsRangeKeepsItsMovementsUpToTheLastDay) {
    browser->closeRegister();
    TFormulSklPol::RozsahVyrobku(*ledger, 1);
    browser->openRegister();
    EXPECT_EQ(zaznamu(), 2);
    EXPECT_EQ(browser->LabelPoradi->text(), "CisVyr");
}

// The browser does not count the ledger for its first screen; Ctrl+End still reaches its last
// record, and a search beyond the first page finds its row.
TEST_F(FormulSklPolTest, TheFirstScreenIsNotCountedAndCtrlEndReachesTheLastRecord) {
    browser->closeRegister();
    Table l(*db, "Sklady\\SklPol");
    for (int i = 1; i <= 100; ++i)
        add(l, {{"Cis_Uctu", 100 + i}, {"PorCis", 1}, {"Druh_Uctu", "Z"}, {"Cis_Vyr", i}});
    browser->openRegister();
    GridModel& m = *browser->DbGrid1->gridModel();
    EXPECT_EQ(m.rowCount(), m.pageSize());
    EXPECT_EQ(m.countsRead(), 0);
    browser->DbGrid1->setFocus();
    QKeyEvent konec(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
    QApplication::sendEvent(browser->DbGrid1, &konec);
    EXPECT_EQ(m.rowCount(), 104);
    EXPECT_EQ(browser->DbGrid1->currentIndex().row(), 103);
    EXPECT_EQ(ledger->field("Cis_Uctu").asInteger(), 200);
    EXPECT_EQ(m.countsRead(), 1);
}

TEST_F(FormulSklPolTest, CorrectionsNeedThePasswordTouchOnlyTheLedgerAndEndWithTheBrowser) {
    GridModel& m = *browser->DbGrid1->gridModel();
    const int mnozstvi = m.columnOfField("Mnozstvi");
    ui.answerInput("heslo", "HESLO");
    browser->MenuPovolitOpravyClick();
    EXPECT_FALSE(browser->opravyPovoleny());
    EXPECT_FALSE(m.setData(m.index(0, mnozstvi), 5));
    for (const ShownBox& b : ui.shown())
        EXPECT_NE(b.kind, ShownBox::Kind::Message) << "a wrong password says nothing";

    ui.answerInput("plova", "HESLO");
    browser->MenuPovolitOpravyClick();
    EXPECT_TRUE(browser->opravyPovoleny());
    EXPECT_TRUE(m.flags(m.index(0, mnozstvi)) & Qt::ItemIsEditable);
    ASSERT_TRUE(m.setData(m.index(0, mnozstvi), 5));
    Table l(*db, "Sklady\\SklPol");
    l.open();
    double soucet = 0;
    for (l.first(); !l.eof() && l.hasRecord(); l.next())
        soucet += l.field("Mnozstvi").asDecimal().toDouble();
    EXPECT_EQ(soucet, 5 + 2 + 2 + 2);
    // The stock level is the ledger's repair's business, not the browser's.
    Table z(*db, "Sklady\\SklZas");
    z.open();
    z.first();
    EXPECT_EQ(z.field("SklZas_Ks").asDecimal(), Decimal(4));

    browser->closeRegister();
    browser->openRegister();
    EXPECT_FALSE(browser->opravyPovoleny());
    EXPECT_FALSE(m.flags(m.index(0, mnozstvi)) & Qt::ItemIsEditable);
    ui.verifyAllUsed();
}

} // namespace
} // namespace brix::test
