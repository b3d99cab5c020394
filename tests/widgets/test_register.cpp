/*
 * Exercises the register form, a window that lists one table in a grid and edits its current
 * record on an entry page, by driving it the way a user would. Each test builds a RegisterForm
 * from a RegisterConfig over a fixture table seeded with six payment-term records. It calls the
 * form's click handlers, menu actions and search box, or sends keys, then checks the table's
 * state, current record, filter and order. TestPlatform ui scripts every message box and input
 * prompt. Each answer is queued before the call that shows its box, and a box nobody answered
 * fails the test.
 */
#include "register.h"
#include "scripted_gtest.h"
#include "storage_fixture.h"
#include "util/nastaveni.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFormLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

using namespace brix;

namespace {

// Builds the catalogue once: the function-local static is initialised by the lambda on first call,
// so every caller gets the same object and OpenOptions can keep a pointer to it. The tests below
// depend on these field specs. A40 gives Popis a box of at most 40 characters. A trailing "!"
// makes a field required, and its label bold. S fields refuse values outside -32768..32767. Heslo
// with "#" never shows in a grid.
const Catalogue& codeListCatalogue() {
    static const Catalogue c = [] {
        Catalogue c;
        c.add(Catalogue::define("Ciselnik", "Skonto",
                                "PC_skonto S!; Popis A40; Splatnost S; Skonto_pr F; Zpus_pl A15; "
                                "Platnost D; Poznamka M",
                                "PC_skonto", "Popis=Popis"));
        c.add(Catalogue::define("Ciselnik", "Sklady", "Cis A4!; Nazev A40!; Mesto A40; Obor S",
                                "Cis"));
        c.add(Catalogue::define("Ciselnik", "Lide", "Jmeno A20!; Stav A1; Heslo A40#", "Jmeno"));
        return c;
    }();
    return c;
}

// Sends only the press, with no release, through sendEvent. The widget has handled the key by the
// time this returns, so the test can check the result on the next line.
void key(QWidget* w, int k) {
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

// Gives each test a fresh storage with the catalogue above and a closed Skonto table. The three
// box pointers are set by makeRegister and point at the boxes of the form it made last.
class RegisterTest : public test::StorageTest {
protected:
    // The catalogue lives in a static, so this pointer stays valid for the whole run.
    OpenOptions options() override {
        OpenOptions o;
        o.catalogue = &codeListCatalogue();
        return o;
    }
    // Seeds the Skonto table and then closes it, so each test starts from a closed table and
    // openRegister opens it itself.
    void SetUp() override {
        StorageTest::SetUp();
        table = std::make_unique<Table>(*db, "Ciselnik\\Skonto");
        table->open();
        int n = 1;
        // The names mix upper- and lower-case Czech letters, a "ch" word and quote characters, so
        // the search tests can check case folding, collation and literal matching.
        for (const char* popis : {"Čokoláda hořká", "čaj zelený", "Čokoláda mléčná", "Káva",
                                  "O'Brien \"Irish\"", "Chléb"})
            add(*table,
                {{"PC_skonto", n++}, {"Popis", QString::fromUtf8(popis)}, {"Splatnost", n * 7}});
        table->close();
    }
    // Indexes into these lists are what the tests pass to hledejItem, tridItem, rozsahItem and
    // tiskItem. Search item 0 is PC_skonto and 1 is Popis. Range items 0 to 3 are equals,
    // starts-with, between and fixed.
    RegisterConfig skontoConfig() {
        RegisterConfig c;
        c.caption = "Platební podmínky";
        c.order = "PC_skonto";
        c.columns = {
            {"PC_skonto", "Poř.číslo", 0}, {"Popis", "Popis", 0}, {"Splatnost", "Splatnost", 0}};
        c.searchItems = {{"&Císlo skonta", "PC_skonto"}, {"&Popis", "Popis"}};
        c.sortItems = {{"&Popis", "Popis"}};
        // The fixed item ignores its empty field name and applies its own filter. "Splatnost > 30"
        // keeps 35, 42 and 49, which is three records.
        c.rangeItems = {{"&Popis", "Popis", RangeItem::Kind::Equals, {}, {}},
                        {"&Začátek popisu", "Popis", RangeItem::Kind::StartsWith, {}, {}},
                        {"&Splatnost", "Splatnost", RangeItem::Kind::Between, {}, {}},
                        {"&Dlouhá splatnost", "", RangeItem::Kind::Fixed, {}, "Splatnost > 30"}};
        // The print path and prefix come back in the print test as the template name and as
        // "Ciselnik\\PrSko_".
        c.printItems = {{"&Seznam plat.podm.", "ciselnik\\SkontoSezn", {}}};
        c.printManagerPrefix = "PrSko_";
        return c;
    }
    // A register with the boxes of the payment terms.
    std::unique_ptr<RegisterForm> makeRegister(RegisterConfig c) {
        // Each call overwrites cislo, popis and splatnost. After a second makeRegister, typing
        // into popis goes to the newer form.
        auto r = std::make_unique<RegisterForm>(*table, std::move(c));
        cislo = r->addField("PC_skonto", "Poř.číslo", "Pořadové číslo platební podmínky");
        popis = r->addField("Popis", "Popis", "Popis platební podmínky");
        splatnost = r->addField("Splatnost", "Splatnost", "Dny splatnosti");
        return r;
    }
    // Reads the table's cursor directly, so it shows whatever record the register moved to.
    QString current() { return table->field("Popis").asString(); }

    std::unique_ptr<Table> table;
    EditBox* cislo = nullptr;
    EditBox* popis = nullptr;
    EditBox* splatnost = nullptr;
};

} // namespace

// Before the register opens, the table is given another index and a filter. This checks that
// openRegister replaces both with the config's own order and no filter.
TEST_F(RegisterTest, OpensInItsOrderWithoutRangeOrFilterAndClosesTheTable) {
    TestPlatform ui;
    table->open();
    table->setIndexName("Popis");
    table->setFilter("Splatnost > 20");
    table->setFiltered(true);
    auto reg = makeRegister(skontoConfig());
    reg->openRegister();
    EXPECT_EQ(table->indexFields(), QStringList{"PC_skonto"});
    EXPECT_FALSE(table->filtered());
    EXPECT_EQ(reg->DbGrid1->gridModel()->rowCount(), 6);
    EXPECT_EQ(reg->LabelTrideni->text(), "Poř.číslo"); // the first search item
    EXPECT_FALSE(reg->entryShown());
    EXPECT_EQ(reg->MenuNovy->shortcut(), QKeySequence(Qt::Key_F5));
    // Every register can switch its filter off.
    ASSERT_NE(reg->MenuBezFiltru, nullptr);
    // A filter applied through the register is reported in the first status panel, and the menu
    // that removes it clears that text again.
    reg->applyFilter("Splatnost > 20");
    EXPECT_EQ(reg->StatusBar1->panelText(0), "Filtr zapnut");
    reg->MenuBezFiltru->trigger();
    EXPECT_FALSE(table->filtered());
    EXPECT_EQ(reg->StatusBar1->panelText(0), "");
    // Closing the register also closes the table it opened.
    reg->closeRegister();
    EXPECT_FALSE(table->active());
}

// While a new record is being entered, the browse menus stay disabled and only the entry buttons
// work.
TEST_F(RegisterTest, NewRecordThroughTheEntryPageWithMenusDisabled) {
    TestPlatform ui;
    auto reg = makeRegister(skontoConfig());
    reg->openRegister();
    reg->NovyClick();
    ASSERT_TRUE(reg->entryShown());
    EXPECT_EQ(table->state(), TableState::Insert);
    EXPECT_FALSE(reg->browseMenusEnabled());
    EXPECT_FALSE(reg->MenuNovy->isEnabled());
    EXPECT_FALSE(reg->MenuTisk->menuAction()->isEnabled());
    EXPECT_FALSE(reg->MenuFunkce->menuAction()->isEnabled());
    EXPECT_TRUE(reg->ButtonOk->isEnabled());
    // A second "&Nový" while entering does nothing.
    reg->NovyClick();
    EXPECT_EQ(table->state(), TableState::Insert);

    EXPECT_EQ(popis->maxLength(), 40); // the field's size
    // Values typed into the boxes reach the record on Ok. The record count becomes 7: the six
    // seeded records plus this one.
    cislo->setText("7");
    popis->setText("Převodem");
    splatnost->setText("14");
    reg->ButtonOkClick();
    EXPECT_FALSE(reg->entryShown());
    EXPECT_TRUE(reg->browseMenusEnabled());
    EXPECT_EQ(table->state(), TableState::Browse);
    EXPECT_EQ(table->recordCount(), 7);
    EXPECT_EQ(current(), "Převodem");
    EXPECT_EQ(table->field("Splatnost").asInteger(), 14);
}

// PC_skonto 1 already exists, so posting violates the key. The form must show the storage message
// and stay in Insert with the typed values.
TEST_F(RegisterTest, KeyViolationOnOkShowsTheMessageAndKeepsTheInsert) {
    TestPlatform ui;
    auto reg = makeRegister(skontoConfig());
    reg->openRegister();
    reg->show();
    QApplication::setActiveWindow(reg.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(reg.get()));
    reg->NovyClick();
    cislo->setText("1");
    popis->setText("Duplicitní");
    // The focus is put on the button first, so the later focus check proves the form moves it to
    // the key box rather than leaving it where it was.
    reg->ButtonOk->setFocus(); // as a click leaves it
    ui.answer(Button::Ok, "již existuje", caption::Chyba);
    reg->ButtonOkClick();
    EXPECT_TRUE(reg->entryShown());
    EXPECT_EQ(table->state(), TableState::Insert);
    EXPECT_EQ(popis->text(), "Duplicitní");
    EXPECT_TRUE(cislo->lineEdit()->hasFocus()); // the key in error, whatever had the focus
    // Corrected, the same record saves.
    cislo->setText("8");
    reg->ButtonOkClick();
    EXPECT_FALSE(reg->entryShown());
    EXPECT_EQ(table->recordCount(), 7);
}

// Sklady is empty and not yet open. Cis and Nazev are required ("!") and Mesto is not, so the
// labels and the missing-field message can both be checked.
TEST_F(RegisterTest, RequiredFieldsAreMarkedAndTheMessageNamesTheMissingOnes) {
    TestPlatform ui;
    Table sklady(*db, "Ciselnik\\Sklady");
    RegisterConfig c;
    c.caption = "Sklady";
    RegisterForm reg(sklady, c);
    EditBox* cis = reg.addField("Cis", "Číslo skladu");
    EditBox* nazev = reg.addField("Nazev", "&Název");
    EditBox* mesto = reg.addField("Mesto", "Město");
    // Finds a box's label through the form layout that is the first item of the entry area's
    // layout. This depends on the entry page being built that way.
    auto label = [&](QWidget* w) {
        auto* form = qobject_cast<QFormLayout*>(reg.entryArea()->layout()->itemAt(0)->layout());
        return form->labelForField(w);
    };
    EXPECT_TRUE(label(cis)->font().bold());
    EXPECT_TRUE(label(nazev)->font().bold());
    EXPECT_FALSE(label(mesto)->font().bold());
    reg.show();
    QApplication::setActiveWindow(&reg);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&reg));
    reg.openRegister();
    reg.NovyClick();
    mesto->setText("Kolín");
    // The table's own words, and on a second line the captions of the boxes left empty.
    ui.answer(Button::Ok, "Prosím zadejte povinné položky\nChybí položky: Číslo skladu, Název",
              caption::Chyba);
    reg.ButtonOkClick();
    EXPECT_EQ(sklady.state(), TableState::Insert);
    // The focus goes to the first missing box, and everything typed stays in place.
    EXPECT_TRUE(cis->lineEdit()->hasFocus());
    EXPECT_EQ(mesto->text(), "Kolín");
    EXPECT_TRUE(cis->isEnabled() && nazev->isEnabled() && mesto->isEnabled());
    cis->setText("1");
    // With one box missing, the message uses the singular and names only that box.
    ui.answer(Button::Ok, "Prosím zadejte povinné položky\nChybí položka: Název", caption::Chyba);
    reg.ButtonOkClick();
    EXPECT_TRUE(nazev->lineEdit()->hasFocus());
    EXPECT_EQ(cis->text(), "1");
    nazev->setText("Hlavní");
    reg.ButtonOkClick();
    EXPECT_FALSE(reg.entryShown());
    // One record, because Sklady started empty.
    EXPECT_EQ(sklady.recordCount(), 1);
    reg.closeRegister();
}

// Splatnost is an S field, so 40000 is above 32767. The box keeps the text and gets the focus
// back, so the user can correct it.
TEST_F(RegisterTest, SmallIntegerBoxesTakeTheFieldsRangeAndRefuseWithTheFocusBack) {
    TestPlatform ui;
    auto reg = makeRegister(skontoConfig());
    reg->show();
    QApplication::setActiveWindow(reg.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(reg.get()));
    reg->openRegister();
    reg->NovyClick();
    cislo->setText("9");
    splatnost->setText("40000");
    reg->ButtonOk->setFocus();
    ui.answer(Button::Ok, "Hodnota \"40000\" není v rozsahu -32768 až 32767", caption::Chyba);
    reg->ButtonOkClick();
    EXPECT_EQ(table->state(), TableState::Insert);
    EXPECT_TRUE(splatnost->lineEdit()->hasFocus());
    EXPECT_EQ(splatnost->text(), "40000");
    // Cancelling after typing counts as a change, so the form asks before it drops the record.
    ui.answer(Button::Yes, "bez záznamu", caption::Dotaz);
    reg->ButtonZrusClick();
    reg->closeRegister();
}

// Both forms share an object name and a config. The geometry set on the first form before accept
// and closeRegister is expected back on the second.
TEST_F(RegisterTest, OpensAtASizeThatShowsItsColumnsAndRemembersWhereItWasLeft) {
    TestPlatform ui;
    RegisterConfig c = skontoConfig();
    {
        auto reg = makeRegister(c);
        reg->setObjectName("TFormulSkontoTest");
        reg->openRegister();
        // The grid must be wider than the sum of its column widths, so every column fits without
        // scrolling. The window must also be at least as wide as its menu bar wants.
        int columns = 0;
        for (int i = 0; i < reg->DbGrid1->gridModel()->columnCount(); ++i)
            columns += reg->DbGrid1->columnWidth(i);
        EXPECT_GT(reg->DbGrid1->width(), columns);
        EXPECT_GE(reg->width(), reg->MainMenu->sizeHint().width());
        reg->setGeometry(40, 50, 700, 500);
        reg->accept();
        reg->closeRegister();
    }
    auto again = makeRegister(c);
    again->setObjectName("TFormulSkontoTest");
    again->openRegister();
    EXPECT_EQ(again->geometry(), QRect(40, 50, 700, 500));
    again->closeRegister();
}

// Key 2 exists, so posting fails. With a global storageError hook set, the error goes to the hook
// instead of a box; no answer is queued, so a box would fail the test.
TEST_F(RegisterTest, StorageErrorsGoThroughTheHookWhenOneIsSet) {
    TestPlatform ui;
    QStringList seen;
    RegisterHooks::global().storageError = [&](RegisterForm*, const StorageError& e) {
        seen << e.message();
    };
    auto reg = makeRegister(skontoConfig());
    reg->openRegister();
    reg->NovyClick();
    cislo->setText("2");
    reg->ButtonOkClick();
    // The hook is cleared before the ASSERT can return early. Otherwise the global would keep a
    // lambda that captures the local list after this test ends.
    RegisterHooks::global().storageError = nullptr;
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].contains("existuje"));
    EXPECT_EQ(table->state(), TableState::Insert);
}

// PC_skonto 4 is "Káva". The edit changes it, so Escape and "&Zruš" must both ask before they drop
// it.
TEST_F(RegisterTest, EscapeOnAChangedRecordAsksNoKeepsTheEditsYesRestores) {
    TestPlatform ui;
    auto reg = makeRegister(skontoConfig());
    reg->openRegister();
    ASSERT_TRUE(table->locate("PC_skonto", {4}));
    reg->OpravaClick();
    ASSERT_TRUE(reg->entryShown());
    EXPECT_EQ(popis->text(), "Káva");
    popis->setText("Káva zrnková");

    // No keeps both the Edit state and the typed text.
    ui.answer(Button::No, "Chceš opravdu skončit bez záznamu?", caption::Dotaz);
    key(popis->lineEdit(), Qt::Key_Escape);
    EXPECT_TRUE(reg->entryShown());
    EXPECT_EQ(table->state(), TableState::Edit);
    EXPECT_EQ(popis->text(), "Káva zrnková");

    // "&Zruš" asks the same question.
    ui.answer(Button::No, "Chceš opravdu skončit bez záznamu?", caption::Dotaz);
    reg->ButtonZrusClick();
    EXPECT_TRUE(reg->entryShown());
    // Yes cancels the edit. The refresh proves nothing was written: the stored value is still
    // "Káva".
    ui.answer(Button::Yes, "Chceš opravdu skončit bez záznamu?", caption::Dotaz);
    key(popis->lineEdit(), Qt::Key_Escape);
    EXPECT_FALSE(reg->entryShown());
    EXPECT_EQ(table->state(), TableState::Browse);
    EXPECT_EQ(current(), "Káva");
    table->refresh();
    EXPECT_EQ(current(), "Káva");

    // F6 saves; the Escape question's text is the register's.
    RegisterConfig c = skontoConfig();
    c.escapeQuestion = "Chceš opravdu skončit bez záznamu ?";
    // The first form is closed before the second opens the same table. makeRegister then points
    // popis at the new form's box.
    reg->closeRegister();
    auto other = makeRegister(c);
    other->openRegister();
    table->locate("PC_skonto", {4});
    other->OpravaClick();
    popis->setText("Káva turecká");
    // The queued text has a space before "?", which only the config's own escapeQuestion contains.
    // This shows the form asks with that text.
    ui.answer(Button::No, "bez záznamu ?");
    key(popis->lineEdit(), Qt::Key_Escape);
    // F6 saves. After the refused Escape the record is still in Edit, and F6 posts it.
    key(popis->lineEdit(), Qt::Key_F6);
    EXPECT_FALSE(other->entryShown());
    EXPECT_EQ(current(), "Káva turecká");
}

// A change is judged by value, not by whether keys were pressed. Entering a text and restoring the
// old one still closes without a question.
TEST_F(RegisterTest, EscapeAndCancelLeaveAnUnchangedRecordWithoutAQuestion) {
    TestPlatform ui; // any box would fail the test
    auto reg = makeRegister(skontoConfig());
    reg->openRegister();
    ASSERT_TRUE(table->locate("PC_skonto", {4}));
    reg->OpravaClick();
    key(popis->lineEdit(), Qt::Key_Escape);
    EXPECT_FALSE(reg->entryShown());
    EXPECT_EQ(table->state(), TableState::Browse);
    // A new record nothing was typed into is dropped by "&Zruš" as quietly.
    reg->NovyClick();
    ASSERT_EQ(table->state(), TableState::Insert);
    reg->ButtonZrusClick();
    EXPECT_FALSE(reg->entryShown());
    EXPECT_EQ(table->recordCount(), 6);
    // Typing and deleting it again is no change either.
    reg->OpravaClick();
    popis->setText("Kávička");
    popis->setText("Káva");
    reg->ButtonZrusClick();
    EXPECT_FALSE(reg->entryShown());
    reg->closeRegister();
}

// Runs once with enterMovesBetweenBoxes on and once with it off. Each form is hidden at the end,
// so the next one can become the active window.
TEST_F(RegisterTest, EnterMovesBetweenBoxesUnlessTheRegisterSaysOtherwise) {
    TestPlatform ui;
    for (bool moves : {true, false}) {
        RegisterConfig c = skontoConfig();
        c.enterMovesBetweenBoxes = moves;
        auto reg = makeRegister(c);
        reg->show();
        QApplication::setActiveWindow(reg.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(reg.get()));
        reg->openRegister();
        reg->OpravaClick();
        ASSERT_TRUE(cislo->lineEdit()->hasFocus());
        key(cislo->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(popis->lineEdit()->hasFocus(), moves);
        EXPECT_TRUE(reg->entryShown()); // Enter never presses "&Ok"
        // The second status panel shows the hint (the third addField argument) of the box that has
        // the focus. It shows which box Enter left the focus in.
        EXPECT_EQ(reg->StatusBar2->panelText(0),
                  moves ? "Popis platební podmínky" : "Pořadové číslo platební podmínky");
        reg->ButtonZrusClick();
        reg->closeRegister();
        reg->hide();
    }
}

// PC_skonto 3 is "Čokoláda mléčná". No keeps six records, Yes deletes it and locate then fails.
TEST_F(RegisterTest, DeleteAsksFirst) {
    TestPlatform ui;
    auto reg = makeRegister(skontoConfig());
    reg->openRegister();
    table->locate("PC_skonto", {3});
    ui.answer(Button::No, "Chceš opravdu smazat větu ?", caption::Dotaz);
    reg->SmazatClick();
    EXPECT_EQ(table->recordCount(), 6);
    ui.answer(Button::Yes, "Chceš opravdu smazat větu ?", caption::Dotaz);
    reg->SmazatClick();
    EXPECT_EQ(table->recordCount(), 5);
    EXPECT_FALSE(table->locate("PC_skonto", {3}));
}

// hledejItem(1) chooses the Popis search item, which also selects grid column 1.
TEST_F(RegisterTest, SearchFindsTheFirstMatchInTheCurrentOrderIgnoringCzechCase) {
    TestPlatform ui;
    auto reg = makeRegister(skontoConfig());
    reg->openRegister();
    reg->hledejItem(1);
    EXPECT_EQ(reg->LabelTrideni->text(), "Popis");
    EXPECT_EQ(reg->DbGrid1->searchColumn(), 1);

    // Starting from the last record, "čo" still lands on record 1. The search takes the first
    // match in the current order (PC_skonto), not the next one after the cursor, and "Č" matches
    // "č".
    table->last();
    reg->EditHledej->setText("čo");
    reg->EditHledejExit();
    EXPECT_EQ(current(), "Čokoláda hořká"); // first in the order of PC_skonto
    EXPECT_EQ(reg->DbGrid1->currentIndex().row(), 0);

    // "ČOKOLÁDA M" only matches "Čokoláda mléčná", which is PC_skonto 3 and so grid row 2.
    reg->EditHledej->setText("ČOKOLÁDA M");
    reg->EditHledejExit();
    EXPECT_EQ(current(), "Čokoláda mléčná");
    EXPECT_EQ(reg->DbGrid1->currentIndex().row(), 2);

    // Apostrophe and double quote are compared as plain characters.
    reg->EditHledej->setText("o'brien \"i");
    reg->EditHledejExit();
    EXPECT_EQ(current(), "O'Brien \"Irish\"");

    // Not found and blank texts never move.
    for (const char* text : {"xyz", "", "   ", "%", "_"}) {
        reg->EditHledej->setText(text);
        reg->EditHledejExit();
        EXPECT_EQ(current(), "O'Brien \"Irish\"") << text;
    }

    // In the order of Popis the first "č" is "čaj" ("ch" sorts after "h").
    reg->tridItem(0);
    reg->EditHledej->setText("č");
    reg->EditHledejExit();
    EXPECT_EQ(current(), "čaj zelený");
    reg->EditHledej->setText("ch");
    reg->EditHledejExit();
    EXPECT_EQ(current(), "Chléb");

    // A number column compares the whole number; a text that is not a number finds nothing.
    reg->setSearchField("PC_skonto");
    reg->EditHledej->setText("4");
    reg->EditHledejExit();
    EXPECT_EQ(current(), "Káva");
    reg->EditHledej->setText("x");
    reg->EditHledejExit();
    EXPECT_EQ(current(), "Káva");

    // A click on a column title chooses the search column and clears the search text; the box
    // of a number column takes only a number.
    reg->EditHledej->setText("Káva");
    // Column 2 is Splatnost. Clicking its title makes it the search field and empties the box. The
    // box then drops the "x" from "2x8", because the column is a number.
    emit reg->DbGrid1->horizontalHeader()->sectionClicked(2);
    EXPECT_EQ(reg->searchField(), "Splatnost");
    EXPECT_EQ(reg->LabelTrideni->text(), "Splatnost");
    EXPECT_EQ(reg->EditHledej->text(), "");
    QTest::keyClicks(reg->EditHledej, "2x8");
    EXPECT_EQ(reg->EditHledej->text(), "28");
    // Back on the Popis text column, the box takes letters, spaces and digits.
    emit reg->DbGrid1->horizontalHeader()->sectionClicked(1);
    QTest::keyClicks(reg->EditHledej, "Kava 2");
    EXPECT_EQ(reg->EditHledej->text(), "Kava 2");
}

// With NotFoundAction::Message, a search that finds nothing shows an information box. The queued
// answer is what checks for it.
TEST_F(RegisterTest, NotFoundDoesWhatTheRegisterSays) {
    TestPlatform ui;
    RegisterConfig c = skontoConfig();
    c.notFound = NotFoundAction::Message;
    auto reg = makeRegister(c);
    reg->openRegister();
    reg->setSearchField("Popis");
    reg->EditHledej->setText("nic");
    ui.answer(Button::Ok, "nebyl nalezen", caption::Informace);
    reg->EditHledejExit();
}

// In chooser mode the register must not reset the table. The Popis index and the filter set here
// survive showRegister, unlike in the first test.
TEST_F(RegisterTest, ChooserReturnsARecordLeavingOrderAndFilterAlone) {
    TestPlatform ui;
    table->open();
    table->setIndexName("Popis");
    table->setFilter("Splatnost >= 21");
    table->setFiltered(true);
    auto reg = makeRegister(skontoConfig());
    // The chooser opens with "čo" already searched in Popis.
    reg->setChooserMode(true, "čo", "Popis");
    // The callback runs while showRegister's dialog is modal, so the keys are sent while the
    // dialog's exec is running.
    ui.answerModal([&](QDialog&) {
        // "Čokoláda hořká" has Splatnost 14, below the 21 the filter requires, so the first "čo"
        // match left is "mléčná".
        EXPECT_EQ(current(), "Čokoláda mléčná"); // hořká is filtered out
        key(reg->DbGrid1, Qt::Key_Return);
    });
    EXPECT_EQ(reg->showRegister(), QDialog::Accepted);
    EXPECT_TRUE(table->active());
    EXPECT_TRUE(table->filtered());
    EXPECT_EQ(table->filter(), "Splatnost >= 21");
    EXPECT_EQ(table->indexName(), "Popis");
    EXPECT_EQ(current(), "Čokoláda mléčná");

    // Escape closes with a beep and Cancel.
    auto again = makeRegister(skontoConfig());
    again->setChooserMode(true);
    // Escape in a chooser rejects the dialog, beeps once, and still leaves the table open.
    ui.answerModal([&](QDialog&) { key(again->DbGrid1, Qt::Key_Escape); });
    EXPECT_EQ(again->showRegister(), QDialog::Rejected);
    EXPECT_EQ(ui.beeps(), 1);
    EXPECT_TRUE(table->active());

    // Opened afterwards as the register, it does not show the chooser's search text.
    reg->setChooserMode(false);
    reg->openRegister();
    EXPECT_TRUE(reg->EditHledej->text().isEmpty());
    reg->closeRegister();
}

// Row 3 in PC_skonto order is record 4, "Káva". Enter in the grid opens it for editing with its
// values in the boxes.
TEST_F(RegisterTest, EnterInTheGridEditsOutsideChooserMode) {
    TestPlatform ui;
    auto reg = makeRegister(skontoConfig());
    reg->openRegister();
    reg->DbGrid1->setCurrentIndex(reg->DbGrid1->gridModel()->index(3, 1));
    EXPECT_EQ(current(), "Káva");
    key(reg->DbGrid1, Qt::Key_Return);
    EXPECT_TRUE(reg->entryShown());
    EXPECT_EQ(table->state(), TableState::Edit);
    EXPECT_EQ(popis->text(), "Káva");
}

TEST_F(RegisterTest, RangeValuesAreLiteralsAndAnEmptyBoundDropsItsCondition) {
    TestPlatform ui;
    auto reg = makeRegister(skontoConfig());
    reg->openRegister();

    // The prompt text names the range item's caption. The answer is used as a literal value, so
    // its quotes match the record exactly.
    ui.answerInput("O'Brien \"Irish\"", "Zadejte položku &Popis");
    reg->rozsahItem(0);
    EXPECT_TRUE(table->filtered());
    EXPECT_EQ(table->recordCount(), 1);
    EXPECT_EQ(current(), "O'Brien \"Irish\"");
    EXPECT_EQ(reg->StatusBar1->panelText(0), "Filtr zapnut");

    // Starts-with is case-sensitive here: "čokoláda" matches nothing, "Čokoláda" matches two
    // records.
    ui.answerInput("čokoláda");
    reg->rozsahItem(1);
    EXPECT_EQ(table->recordCount(), 0) << "starts-with is case-sensitive as the filter is";
    ui.answerInput("Čokoláda");
    reg->rozsahItem(1);
    EXPECT_EQ(table->recordCount(), 2);

    // Cancelled or empty: the filter is off.
    ui.cancelInput();
    reg->rozsahItem(0);
    EXPECT_FALSE(table->filtered());
    EXPECT_EQ(reg->StatusBar1->panelText(0), "");
    ui.answerInput("");
    reg->rozsahItem(0);
    EXPECT_FALSE(table->filtered());

    // Splatnost is 14, 21, ... 49: only an upper bound.
    ui.answerInput("").answerInput("30");
    reg->rozsahItem(2);
    EXPECT_EQ(table->recordCount(), 3);
    ui.answerInput("28").answerInput("");
    reg->rozsahItem(2);
    EXPECT_EQ(table->recordCount(), 4);
    // With both bounds empty there is no condition left, so the filter goes off.
    ui.answerInput("").answerInput("");
    reg->rozsahItem(2);
    EXPECT_FALSE(table->filtered());
    // Not a number: said so, no filter.
    ui.answerInput("deset").answerInput("");
    ui.answer(Button::Ok, "deset", caption::Chyba);
    reg->rozsahItem(2);
    EXPECT_FALSE(table->filtered());

    // A fixed range asks nothing.
    reg->rozsahItem(3);
    EXPECT_EQ(table->recordCount(), 3);
    EXPECT_EQ(ui.pendingAnswers(), 0);
}

TEST_F(RegisterTest, PrintExportAndPrintManagerGoThroughHooks) {
    TestPlatform ui;
    auto reg = makeRegister(skontoConfig());
    reg->openRegister();
    // The template carries the run's suffix of character printing.
    const QString templ = "ciselnik\\SkontoSezn" + ZnTiskPripona() + ".pts";
    ui.answer(Button::Ok, "Sestavu " + templ + " nelze vytisknout", caption::Chyba);
    reg->tiskItem(0);

    QStringList calls;
    // Once hooks are set, each action calls its hook with what it would use. Print gets the
    // template path. The print manager gets the table's folder "Ciselnik\\" and the prefix
    // "PrSko_". Export gets the table address.
    reg->hooks().print = [&](RegisterForm&, const QString& path) { calls << path; };
    reg->hooks().printManager = [&](RegisterForm&, const QString& dir, const QString& prefix) {
        calls << dir + prefix;
    };
    RegisterHooks::global().exportTable = [&](RegisterForm& r) {
        calls << r.table().def().address();
    };
    reg->tiskItem(0);
    reg->tiskovySpravceClick();
    reg->exportClick();
    // The global export hook is cleared before the check, so later tests do not call a lambda that
    // captures this test's list.
    RegisterHooks::global().exportTable = nullptr;
    EXPECT_EQ(calls, (QStringList{templ, "Ciselnik\\PrSko_", "Ciselnik\\Skonto"}));

    // A register without export has no "&Export".
    RegisterConfig c = skontoConfig();
    c.exportItem = false;
    c.printItems.clear();
    c.printManagerPrefix.clear();
    auto bare = makeRegister(c);
    EXPECT_EQ(bare->MenuExport, nullptr);
    EXPECT_EQ(bare->MenuTisk, nullptr);
    EXPECT_FALSE(bare->MenuFunkce->menuAction()->isVisible());
}

// checkBeforeSave runs on Ok and can refuse; the form then stays in Insert. afterNew runs before
// the boxes are filled, since the 30 it sets shows in the box.
TEST_F(RegisterTest, OwnCheckOnOkRefusesAndKeepsTheEntry) {
    TestPlatform ui;
    RegisterConfig c = skontoConfig();
    c.checkBeforeSave = [](RegisterForm& r) {
        if (r.table().field("Splatnost").asInteger() > 0) return true;
        Platform::current().error("Splatnost musí být kladná");
        return false;
    };
    c.afterNew = [](RegisterForm& r) { r.table().field("Splatnost").setInteger(30); };
    auto reg = makeRegister(c);
    reg->openRegister();
    reg->NovyClick();
    EXPECT_EQ(splatnost->text(), "30");
    cislo->setText("9");
    splatnost->setText("0");
    ui.answer(Button::Ok, "kladná");
    reg->ButtonOkClick();
    EXPECT_TRUE(reg->entryShown());
    EXPECT_EQ(table->state(), TableState::Insert);
}

// A hook that computes with a zero divisor is told to the user and loses nothing: the entry
// stays open with its values, nothing is written.
TEST_F(RegisterTest, ADivisionByZeroInAHookIsShownAndTheEntryStays) {
    TestPlatform ui;
    RegisterConfig c = skontoConfig();
    c.checkBeforeSave = [](RegisterForm& r) {
        const Decimal dni = r.table().field("Splatnost").asDecimal();
        return Decimal(30) / dni > Decimal(); // the form's own check forgot the zero
    };
    auto reg = makeRegister(c);
    reg->openRegister();
    // This handler runs only when a post is attempted. It is added after openRegister, and
    // Skonto_pr is never typed.
    table->beforePost.add([](Table& t) {
        (void)(Decimal(100) / t.field("Skonto_pr").asDecimal()); // a handler forgot it too
    });
    reg->NovyClick();
    cislo->setText("9");
    splatnost->setText("0");
    ui.answer(Button::Ok, "dělilo nulou", caption::Chyba);
    reg->ButtonOkClick();
    EXPECT_TRUE(reg->entryShown());
    EXPECT_EQ(table->state(), TableState::Insert);
    EXPECT_EQ(splatnost->text(), "0");

    // With 14 the check passes (30 / 14 is above zero), so the post goes ahead and fails in the
    // beforePost handler. The expected message shows that this failure is also caught and shown.
    splatnost->setText("14");
    ui.answer(Button::Ok, "dělilo nulou", caption::Chyba);
    reg->ButtonOkClick();
    EXPECT_EQ(table->state(), TableState::Insert);
    EXPECT_EQ(splatnost->text(), "14");
    ui.answer(Button::Yes, "skončit bez záznamu", caption::Dotaz);
    reg->ButtonZrusClick();
    // verifyAllUsed makes sure each of the three queued answers was really asked for.
    EXPECT_FALSE(table->findKey({9})); // nothing was written
    ui.verifyAllUsed();
}

// The entry navigator saves as "&Ok" does before it moves: the list's check can refuse (the
// record and what was typed stay), an accepted record is posted, and the record reached is
// edited on the page with its own values.
TEST_F(RegisterTest, EntryNavigatorSavesThroughOkAndEditsTheRecordItReaches) {
    TestPlatform ui;
    RegisterConfig c = skontoConfig();
    c.entryNavigator = true;
    c.checkBeforeSave = [](RegisterForm& r) {
        if (r.table().field("Splatnost").asInteger() > 0) return true;
        Platform::current().error("Splatnost musí být kladná");
        return false;
    };
    auto reg = makeRegister(c);
    reg->openRegister();
    table->first();
    reg->OpravaClick();
    const QString first = current();
    // binding().modified() is false right after the page fills, and becomes true once a box
    // changes.
    EXPECT_FALSE(reg->binding().modified());
    splatnost->setText("0");
    EXPECT_TRUE(reg->binding().modified());
    ui.answer(Button::Ok, "kladná");
    // Next saves through the same check first. When the check refuses, trigger returns false and
    // nothing moves.
    EXPECT_FALSE(reg->Navigator1->trigger(Navigator::Next));
    EXPECT_EQ(current(), first);
    EXPECT_EQ(splatnost->text(), "0");
    EXPECT_EQ(table->state(), TableState::Edit);

    splatnost->setText("45");
    // Once 45 is accepted the record is posted. The next record is opened in Edit with its own
    // values and starts unmodified.
    ASSERT_TRUE(reg->Navigator1->trigger(Navigator::Next));
    EXPECT_NE(current(), first);
    EXPECT_EQ(table->state(), TableState::Edit);
    EXPECT_EQ(popis->text(), current());
    EXPECT_FALSE(reg->binding().modified());
    // Going back shows that 45 was stored.
    ASSERT_TRUE(reg->Navigator1->trigger(Navigator::Prior));
    EXPECT_EQ(current(), first);
    EXPECT_EQ(table->field("Splatnost").asInteger(), 45);
    reg->ButtonZrusClick();
    reg->closeRegister();
}

// The config's order names an index that does not exist, so opening fails. The first error box
// must contain the config's openErrorNotice, and a second box with any text follows. The form
// still counts as open.
TEST_F(RegisterTest, OpeningErrorIsShownAndTheRegisterStays) {
    TestPlatform ui;
    RegisterConfig c = skontoConfig();
    c.order = "Neexistuje";
    c.openErrorNotice = "Opište číslo chyby a kontaktujte Velmarka";
    auto reg = makeRegister(c);
    ui.answer(Button::Ok, "Opište číslo chyby", caption::Chyba);
    ui.answer(Button::Ok, {}, caption::Chyba);
    reg->openRegister();
    EXPECT_TRUE(reg->isOpen());
}

// --- the grid ----------------------------------------------------------------------------------

TEST_F(RegisterTest, GridLayoutMarksAndLockedColumns) {
    TestPlatform ui;
    // Of the five lines, the blank one and ";40", which has no field name, are dropped. Popis,
    // Splatnost and PC_skonto remain, so the count is 3.
    EXPECT_EQ(DataGrid::parseLayout("Popis;120\n\n;40\nSplatnost;0\nPC_skonto\n").size(), 3);

    // The file is written with CRLF and a mixed-case name. The config gives the name in lower case
    // with a backslash, and the layout is still loaded.
    QFile f(dir.path() + "/Ciselnik/Skonto_Grid.csv");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Popis;150\r\nNeni;20\r\nSplatnost;0\r\n");
    f.close();
    RegisterConfig c = skontoConfig();
    c.layoutFile = "ciselnik\\skonto_grid.csv";
    c.markRows = true;
    c.lockedColumns = 1;
    auto reg = makeRegister(c);
    reg->openRegister();
    GridModel* m = reg->DbGrid1->gridModel();
    // "Neni" is not a Skonto field and is skipped. Splatnost with width 0 stays as a column but is
    // hidden.
    ASSERT_EQ(m->columnCount(), 2); // unknown fields are skipped
    EXPECT_EQ(m->columns()[0].field, "Popis");
    EXPECT_EQ(reg->DbGrid1->columnWidth(0), 150);
    EXPECT_TRUE(reg->DbGrid1->isColumnHidden(1));

    // Space marks row 1 and row 4. A second Space on row 4 unmarks it. The bookmark left is row 1,
    // which is record 2, "čaj zelený".
    reg->DbGrid1->setCurrentIndex(m->index(1, 0));
    key(reg->DbGrid1, Qt::Key_Space);
    reg->DbGrid1->setCurrentIndex(m->index(4, 0));
    key(reg->DbGrid1, Qt::Key_Space);
    ASSERT_EQ(reg->DbGrid1->markedBookmarks().size(), 2);
    key(reg->DbGrid1, Qt::Key_Space);
    ASSERT_EQ(reg->DbGrid1->markedBookmarks().size(), 1);
    ASSERT_TRUE(table->gotoBookmark(reg->DbGrid1->markedBookmarks()[0]));
    EXPECT_EQ(current(), "čaj zelený");
    EXPECT_EQ(reg->DbGrid1->lockedColumns(), 1);
    // The locked columns' overlay covers exactly those columns, over the grid's whole height,
    // also when the grid got its size before the window was shown.
    reg->resize(700, 500);
    reg->show();
    QApplication::processEvents();
    QTableView* over = nullptr;
    for (QTableView* v : reg->DbGrid1->findChildren<QTableView*>(Qt::FindDirectChildrenOnly))
        if (v->isVisible()) over = v;
    ASSERT_TRUE(over);
    EXPECT_EQ(over->width(), 150);
    EXPECT_EQ(over->height(),
              reg->DbGrid1->viewport()->height() + reg->DbGrid1->horizontalHeader()->height());
}

// The two added records differ only in "[*?]" against "xx". The search text is compared literally,
// and the comparison ignores case.
TEST_F(RegisterTest, SearchTextWithPatternCharactersFindsWhatItSays) {
    TestPlatform ui;
    table->open();
    add(*table, {{"PC_skonto", 20}, {"Popis", "Sleva [*?] 5%"}});
    add(*table, {{"PC_skonto", 21}, {"Popis", "Sleva xx 5%"}});
    auto reg = makeRegister(skontoConfig());
    reg->openRegister();
    reg->setSearchField("Popis");
    reg->EditHledej->setText("SLEVA [*?]");
    reg->EditHledejExit();
    EXPECT_EQ(table->field("PC_skonto").asInteger(), 20);
    reg->EditHledej->setText("sleva ?x");
    reg->EditHledejExit();
    // "?x" would match "Sleva xx 5%" if "?" stood for one character, so staying on 20 shows it is
    // taken literally.
    EXPECT_EQ(table->field("PC_skonto").asInteger(), 20) << "? is no wildcard";
    reg->EditHledej->setText("sleva x");
    reg->EditHledejExit();
    EXPECT_EQ(table->field("PC_skonto").asInteger(), 21);
}

// Another cursor (as another copy would) changes or deletes the record while the register edits
// it: "&Ok" says so, keeps the typed values and lets the user save them, reload or go on.
TEST_F(RegisterTest, ARecordChangedOrDeletedMeanwhileIsNotOverwrittenUnasked) {
    TestPlatform ui;
    auto reg = makeRegister(skontoConfig());
    reg->openRegister();
    Table jiny(*db, "Ciselnik\\Skonto");
    jiny.open();
    auto zmen = [&](const QString& popis) {
        ASSERT_TRUE(jiny.locate("PC_skonto", {4}));
        jiny.edit();
        jiny.field("Popis").setString(popis);
        jiny.post();
    };
    ASSERT_TRUE(table->locate("PC_skonto", {4}));
    reg->OpravaClick();
    popis->setText("Káva naše");
    zmen("Káva jejich");

    // Cancel keeps editing with the typed text. The form's default button for this question must
    // be Cancel.
    ui.answer(Button::Cancel, "Záznam mezitím změnil jiný uživatel", caption::Dotaz);
    reg->ButtonOkClick();
    EXPECT_TRUE(reg->entryShown());
    EXPECT_EQ(table->state(), TableState::Edit);
    EXPECT_EQ(popis->text(), "Káva naše"); // nothing typed is lost
    // Enter in the question goes on editing: the one answer that loses nobody's change.
    EXPECT_EQ(ui.shown().back().defaultButton, Button::Cancel);

    // No reloads the record as it is stored now and keeps it in Edit, so the user can edit again.
    ui.answer(Button::No, "změnil jiný uživatel", caption::Dotaz);
    reg->ButtonOkClick();
    EXPECT_TRUE(reg->entryShown());
    EXPECT_EQ(table->state(), TableState::Edit);
    EXPECT_EQ(popis->text(), "Káva jejich"); // reloaded as stored now, still in edit

    popis->setText("Káva naše");
    zmen("Káva jejich podruhé");
    // Yes writes the values on screen over the other change. The second cursor then reads "Káva
    // naše".
    ui.answer(Button::Yes, "změnil jiný uživatel", caption::Dotaz);
    reg->ButtonOkClick();
    EXPECT_FALSE(reg->entryShown());
    jiny.refresh();
    EXPECT_EQ(jiny.field("Popis").asString(), "Káva naše");

    // Deleted meanwhile: Yes puts it back with the values on screen, No lets it go.
    for (bool zpet : {true, false}) {
        ASSERT_TRUE(table->locate("PC_skonto", {4}));
        reg->OpravaClick();
        popis->setText(zpet ? "Káva vrácená" : "Káva pryč");
        ASSERT_TRUE(jiny.locate("PC_skonto", {4}));
        jiny.remove();
        ui.answer(zpet ? Button::Yes : Button::No, "Záznam mezitím smazal jiný uživatel",
                  caption::Dotaz);
        reg->ButtonOkClick();
        EXPECT_FALSE(reg->entryShown());
        EXPECT_EQ(table->state(), TableState::Browse);
        Table kontrola(*db, "Ciselnik\\Skonto");
        kontrola.open();
        EXPECT_EQ(kontrola.locate("PC_skonto", {4}), zpet);
        if (zpet) {
            EXPECT_EQ(kontrola.field("Popis").asString(), "Káva vrácená");
        }
    }
    // A save with nobody in between asks nothing, and the cursor merges again afterwards.
    ASSERT_TRUE(table->locate("PC_skonto", {1}));
    reg->OpravaClick();
    popis->setText("Čokoláda");
    reg->ButtonOkClick();
    EXPECT_FALSE(reg->entryShown());
    EXPECT_EQ(table->conflictPolicy(), ConflictPolicy::Merge);
    reg->closeRegister();
}

// The window's close button during an edit asks as Escape does; No keeps the window, the record
// and what was typed; Yes drops the edit. An unchanged record closes without a word.
TEST_F(RegisterTest, ClosingTheWindowDuringAnEditAsksFirst) {
    TestPlatform ui;
    auto reg = makeRegister(skontoConfig());
    reg->openRegister();
    reg->show();
    ASSERT_TRUE(table->locate("PC_skonto", {4}));
    reg->OpravaClick();
    popis->setText("Káva nová");
    ui.answer(Button::No, "Chceš opravdu skončit bez záznamu", caption::Dotaz);
    EXPECT_FALSE(reg->close());
    EXPECT_TRUE(reg->isVisible());
    EXPECT_TRUE(reg->entryShown());
    EXPECT_EQ(table->state(), TableState::Edit);
    EXPECT_EQ(popis->text(), "Káva nová");
    // Yes cancels the edit. The record shows its stored "Káva" again and the window closes.
    ui.answer(Button::Yes, "Chceš opravdu skončit bez záznamu", caption::Dotaz);
    EXPECT_TRUE(reg->close());
    EXPECT_EQ(table->state(), TableState::Browse);
    EXPECT_EQ(current(), "Káva");
    ui.verifyAllUsed();
    // Nothing typed: closed at once.
    reg->show();
    reg->OpravaClick();
    EXPECT_TRUE(reg->close());
    EXPECT_EQ(table->state(), TableState::Browse);
    reg->closeRegister();
}

// "obsahuje": onward from the current record, then once from the first; only a text found
// nowhere says so, and the table then stands at its last record.
TEST_F(RegisterTest, AContainsSearchWrapsOnceFromTheFirstRecord) {
    table->open();
    table->setIndexName(QString()); // by number: 1 Čokoláda hořká … 6 Chléb
    table->last();
    // From record 6 nothing further matches, so the search wraps and finds record 1.
    EXPECT_TRUE(RegisterForm::findContaining(*table, "Popis", "ČOKO"));
    EXPECT_EQ(table->field("PC_skonto").asInteger(), 1); // from the last one, round to the first
    table->next();
    // From record 2 the search goes forward first: record 3 matches before the wrap would reach 1.
    EXPECT_TRUE(RegisterForm::findContaining(*table, "Popis", "čokoláda"));
    EXPECT_EQ(table->field("PC_skonto").asInteger(), 3); // onward first
    // Record 3 itself contains "mléčná", so the current record is checked first and the cursor
    // stays.
    EXPECT_TRUE(RegisterForm::findContaining(*table, "Popis", "mléčná"));
    EXPECT_EQ(table->field("PC_skonto").asInteger(), 3); // the current one counts
    table->next();
    // From record 4 neither 5 nor 6 matches "HOŘ", so the search wraps to 1.
    EXPECT_TRUE(RegisterForm::findContaining(*table, "Popis", "HOŘ"));
    EXPECT_EQ(table->field("PC_skonto").asInteger(), 1);
    table->first();
    // A text found nowhere returns false and leaves the cursor on the last record, 6, not where it
    // started.
    EXPECT_FALSE(RegisterForm::findContaining(*table, "Popis", "rohlík"));
    EXPECT_EQ(table->field("PC_skonto").asInteger(), 6);
}

// A date that is no date, then "&Ok": leaving the box and saving report it once between them.
TEST_F(RegisterTest, AWrongDateIsReportedOnceWhenOkIsClicked) {
    TestPlatform ui;
    auto reg = makeRegister(skontoConfig());
    EditBox* platnost = reg->addField("Platnost", "Platnost");
    reg->show();
    QApplication::setActiveWindow(reg.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(reg.get()));
    reg->openRegister();
    reg->OpravaClick();
    platnost->lineEdit()->setFocus();
    platnost->setText("31.02.2026");
    ui.answer(Button::Ok, "není platné datum", caption::Chyba);
    // The real mouse click first moves the focus out of the date box, then clicks Ok. The two
    // processEvents calls let both steps run.
    QTest::mouseClick(reg->ButtonOk, Qt::LeftButton); // the click takes the focus to the button
    QApplication::processEvents();
    QApplication::processEvents();
    int chyby = 0;
    // Counts every shown message that contains the date error. Only one is allowed, even though
    // two steps check the date.
    for (const ShownBox& b : ui.shownMessages())
        chyby += b.text.contains("není platné datum") ? 1 : 0;
    EXPECT_EQ(chyby, 1);
    EXPECT_TRUE(reg->entryShown());
    EXPECT_EQ(platnost->text(), "31.02.2026");
    ui.verifyAllUsed();
    reg->closeRegister();
}

// A code column names what its codes mean in the tooltip of its cells; a secret field shows
// nothing in any grid, and is no column of a grid made of every field.
TEST_F(RegisterTest, GridCodesSayTheirWordsAndSecretFieldsNeverShow) {
    // Lide has Stav as a code field and Heslo as a secret field ("#").
    Table t(*db, "Ciselnik\\Lide");
    t.open();
    t.insert();
    t.field("Jmeno").setString("Novák");
    t.field("Stav").setString("2");
    t.field("Heslo").setString("tajne");
    t.post();
    // A GridModel built with no explicit columns takes every field except Heslo.
    GridModel vse(t);
    QStringList sloupce;
    for (const GridColumn& g : vse.columns())
        sloupce << g.field;
    EXPECT_EQ(sloupce, (QStringList{"Jmeno", "Stav"}));
    GridModel m(t);
    // The Stav column maps codes to words. The cell still displays the code, and its tooltip shows
    // the word.
    m.setColumns({{"Jmeno", "Jméno", 0},
                  {"Stav", "Stav", 0, {{"0", "otevřený"}, {"2", "uzavřený"}}},
                  {"Heslo", "Heslo", 0}});
    EXPECT_EQ(m.index(0, 1).data(Qt::DisplayRole).toString(), "2");
    EXPECT_EQ(m.index(0, 1).data(Qt::ToolTipRole).toString(), "uzavřený");
    // A column with no code map has no tooltip. Heslo, even when listed explicitly, displays
    // nothing.
    EXPECT_FALSE(m.index(0, 0).data(Qt::ToolTipRole).isValid());
    EXPECT_FALSE(m.index(0, 2).data(Qt::DisplayRole).isValid());
    EXPECT_EQ(m.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Jméno");
}
