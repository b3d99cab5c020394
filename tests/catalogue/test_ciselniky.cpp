/*
 * Checks the code-list register forms built on the CiselnikyTest fixture. Each test builds a form
 * over a table of the fixture's data module `dm`, opens its register and drives it through its
 * click handlers, keys and menu actions. It then checks the table's state, the captions and menus,
 * and the messages shown. Message boxes and modal dialogs are answered ahead of time through
 * `ui.answer` and `ui.answerModal`, so each answer must be registered before the call that raises
 * it. Print, print-manager and filter commands are caught by replacing the form's hooks with
 * recording lambdas. Tests that install the program's register tools or report windows change
 * `RegisterHooks::global()` and set it back before they end.
 */
#include "ciselniky_fixture.h"
#include "codec.h"
#include "hlavni_okno.h"
#include "pravidla.h"
#include "preview.h"
#include "prikazy.h"
#include "propojeni.h"
#include "propojeni_ciselniku.h"
#include "reportwindows.h"
#include "spravcetisku.h"
#include "util/path_resolver.h"
#include "vstup/register_tools.h"
#include "vstup/tisk_seznamu.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace brix;
using brix::test::CiselnikyTest;

namespace {

// A global gtest environment that creates the one QApplication before the first test runs, because
// no widget can be built without one; the application object is never deleted.
class QtEnvironment : public testing::Environment {
public:
    void SetUp() override {
        // argc and argv are static because QApplication keeps referring to them for its whole
        // lifetime, and locals would dangle once SetUp returns.
        static int argc = 1;
        static char name[] = "test_catalogue";
        static char* argv[] = {name, nullptr};
        // The instance check means an application that already exists is reused rather than a
        // second one being created.
        if (!QApplication::instance()) new QApplication(argc, argv);
    }
};

// Registering at namespace scope runs during static initialisation, so the environment is in place
// before the tests start; gtest takes ownership of the environment object.
[[maybe_unused]] testing::Environment* const qtEnv =
    testing::AddGlobalTestEnvironment(new QtEnvironment);

// Collects the texts of a menu's actions in their order and skips separators, so expectations can
// list only command captions; accelerator ampersands stay in the text, as in "&Název".
QStringList captions(const QList<QAction*>& actions) {
    QStringList out;
    for (QAction* a : actions)
        if (!a->isSeparator()) out << a->text();
    return out;
}

// Shows the widget and makes it the active window; focus checks need this because hasFocus only
// reports true inside the active window. The ASSERT_TRUE returns only from this helper, not from
// the calling test.
void activate(QWidget& w) {
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

} // namespace

// What each list has of its own in the common shape: caption, order, "&Hledej" items, the
// list print's template and the print manager's prefix.
TEST_F(CiselnikyTest, EveryListHasItsCaptionOrderSearchPrintAndPrintManager) {
    // One row per code list: a factory for its form, then the expected caption, the index fields
    // joined by ';' in capitals, the "&Hledej" captions, the list-print template and the
    // print-manager prefix. An empty sablona or prefix means the list has no such print.
    struct Ocekavani {
        std::function<std::unique_ptr<TFormulCiselnik>()> vytvor;
        QString caption;
        QString order;
        QStringList hledej;
        QString sablona; // with the run's suffix
        QString prefix;
    };
    // The suffix is read once, and the expected template names put it between the list's name and
    // ".pts", e.g. "ciselnik\\SkontoSezn" + z + ".pts"; ZnTisk is then switched on for the forms
    // built below.
    const QString z = ZnTiskPripona();
    nastaveniProgramu().ZnTisk = true;
    // The rows keep each list's own spelling: the customs tariff's template is named without the
    // suffix, the cost centres' starts with a backslash, the two code designations have no
    // template, and the tariff, document kinds and warehouses have no prefix.
    const QList<Ocekavani> seznamy{
        {[&] { return std::make_unique<TFormulSkonto>(*dm->TableSkonto); },
         "Platební podmínky",
         "PC_SKONTO",
         {"&Císlo skonta"},
         "ciselnik\\SkontoSezn" + z + ".pts",
         "PrSko_"},
        {[&] { return std::make_unique<TFormulObor>(*dm->TableObor); },
         "Obory činnosti",
         "CIS_OBOR",
         {"&Císlo oboru"},
         "ciselnik\\OborSezn" + z + ".pts",
         "PrObor_"},
        {[&] { return std::make_unique<TFormulRabSkup>(*dm->TableRabSkup); },
         "Rabatní skupiny",
         "CIS_RABSKUP",
         {"&Název"},
         "ciselnik\\RabSkupSezn" + z + ".pts",
         "PrRabSk_"},
        {[&] { return std::make_unique<TFormulVynSkup>(*dm->TableVynSkup); },
         "Výnosové skupiny",
         "PC_VYNSKUP",
         {"&Císlo výn.skup."},
         "ciselnik\\VynSkupSezn" + z + ".pts",
         "PrVS_"},
        {[&] { return std::make_unique<TFormulZeme>(*dm->TableZeme); },
         "Měny",
         "PLATNOST_OD;KOD_MENY",
         {"&Název"},
         "ciselnik\\ZemeSezn" + z + ".pts",
         "PrMena_"},
        {[&] { return std::make_unique<TFormulKodOzn1>(*dm->TableKodOzn1); },
         "Kódové označení 1",
         "KOD_OZN1",
         {},
         {},
         "PrKO1_"},
        {[&] { return std::make_unique<TFormulKodOzn2>(*dm->TableKodOzn2); },
         "Kódové označení 2",
         "KOD_OZN2",
         {},
         {},
         "PrKO2_"},
        {[&] { return std::make_unique<TFormulCelSaz>(*dm->TableClo); },
         "Vstup celního sazebníku",
         "CIS_CELSAZ",
         {"&Celní číslo"},
         "ciselnik\\CloSeznamZ.pts",
         {}},
        {[&] { return std::make_unique<TFormulDruhUctu>(*dm->TableDruhUctu, dm->TableCisUctu); },
         "Vstup druhu účtu",
         "TYP_UCTU;DRUH",
         {"&Typ účtu"},
         "ciselnik\\CisUctuSezn" + z + ".pts",
         {}},
        {[&] { return std::make_unique<TFormulSklad>(*dm->TableSklady); },
         "Sklady",
         "CIS_SKLAD",
         {"&Název"},
         "ciselnik\\SkladSezn" + z + ".pts",
         {}},
        {[&] { return std::make_unique<TFormulStredGrid>(*dm->TableStred); },
         "Vstup středisek",
         "STREDISKO",
         {"&Středisko"},
         "\\ciselnik\\StredSezn" + z + ".pts",
         "PrStred_"},
    };
    // SCOPED_TRACE uses the caption, so a failure names the list it happened in.
    for (const Ocekavani& o : seznamy) {
        // A fresh form per row, destroyed by its unique_ptr at the end of the iteration, after
        // closeRegister.
        auto f = o.vytvor();
        SCOPED_TRACE(o.caption.toStdString());
        EXPECT_EQ(f->windowTitle(), o.caption);
        f->openRegister();
        // The index fields are joined and upper-cased so the spelling of field names does not
        // matter; a composite key such as the currencies' gives "PLATNOST_OD;KOD_MENY".
        EXPECT_EQ(f->table().indexFields().join(';').toUpper(), o.order);
        // A form without a search submenu is compared as an empty list, which matches the rows
        // written with {}.
        EXPECT_EQ(f->MenuHledej ? captions(f->MenuHledej->actions()) : QStringList(), o.hledej);
        QStringList tisk;
        // The hooks are replaced before anything is triggered, so nothing really prints. The print
        // hook records the template path, and the print-manager hook records directory and prefix
        // joined, e.g. "Ciselnik\\PrSko_" for the payment terms.
        f->hooks().print = [&](RegisterForm&, const QString& p) { tisk << p; };
        f->hooks().printManager = [&](RegisterForm&, const QString& d, const QString& p) {
            tisk << d + p;
        };
        // Every print action is triggered, yet at most one template is expected, so all of a
        // list's print actions together may produce only that one entry.
        for (int i = 0; i < f->printActions.size(); ++i)
            f->printActions[i]->trigger();
        // A null MenuTiskovySpravce means the list has no print manager, and nothing is added for
        // it.
        if (f->MenuTiskovySpravce) f->MenuTiskovySpravce->trigger();
        QStringList ocekavano;
        // The comparison is ordered, so the template comes first and the prefix second, the same
        // order in which the print actions and then the print manager were triggered above.
        if (!o.sablona.isEmpty()) ocekavano << o.sablona;
        if (!o.prefix.isEmpty()) ocekavano << "Ciselnik\\" + o.prefix;
        EXPECT_EQ(tisk, ocekavano);
        // Closing the register must also close the table, so the next row's form starts from a
        // closed table.
        f->closeRegister();
        EXPECT_FALSE(f->table().active());
    }
}

TEST_F(CiselnikyTest, EnterMovesBetweenBoxesExceptInTheRebateGroups) {
    TFormulSkonto skonto(*dm->TableSkonto);
    TFormulRabSkup rab(*dm->TableRabSkup);
    // Both forms are viewed through the base class so the same steps run over each; comparing the
    // pointer with &rab picks the rebate groups' key box and their expected focus.
    for (TFormulCiselnik* f :
         {static_cast<TFormulCiselnik*>(&skonto), static_cast<TFormulCiselnik*>(&rab)}) {
        // The window must be active, or hasFocus below would be false whichever box held the
        // focus.
        activate(*f);
        f->openRegister();
        // NovyClick starts a new record and puts the focus in the key box, which the next
        // assertion relies on.
        f->NovyClick();
        QLineEdit* prvni = f->editBox(f == &rab ? "Cis_RabSkup" : "PC_skonto")->lineEdit();
        ASSERT_TRUE(prvni->hasFocus());
        key(prvni, Qt::Key_Return);
        // In the payment terms Return moves the focus out of the first box; in the rebate groups
        // it stays there. In both cases the entry stays open, because Return does not save.
        EXPECT_EQ(prvni->hasFocus(), f == &rab);
        EXPECT_TRUE(f->entryShown());
        // Cancel and close before hiding, so the second form starts without a pending insert and
        // can become the active window.
        f->ButtonZrusClick();
        f->closeRegister();
        f->hide();
    }
    // The twenty rebates each have a box of their own.
    for (int i = 1; i <= 20; ++i)
        EXPECT_NE(rab.editBox(QStringLiteral("Rabat%1").arg(i)), nullptr) << i;
    // box returns nullptr for a field that has no box on the entry.
    EXPECT_EQ(rab.box("PoslCisVyr"), nullptr); // shown in the grid only
}

TEST_F(CiselnikyTest, CurrenciesAreKeyedByValidityDateAndCode) {
    TFormulZeme f(*dm->TableZeme);
    Table& t = f.table();
    f.openRegister();
    // Adds one currency through the entry: new record, key fields and name, the rate only when one
    // is given, then OK. With nullptr the rate keeps its default 1.0, which is why the USD row
    // later reads "1".
    auto nova = [&](const char* od, const char* kod, const char* kurs) {
        f.NovyClick();
        f.editBox("Platnost_Od")->setText(od);
        f.editBox("KOD_Meny")->setText(kod);
        f.editBox("Nazev")->setText("Evropská měnová unie");
        if (kurs) f.editBox("Kurs")->setText(kurs);
        f.ButtonOkClick();
    };
    // A new record's defaults.
    f.NovyClick();
    EXPECT_EQ(f.editBox("Kurs")->numberValue(), 1.0);
    EXPECT_EQ(f.editBox("Zaokr")->numberValue(), 0.1);
    EXPECT_EQ(f.editBox("Koef")->numberValue(), 1.0);
    f.ButtonZrusClick();

    // The later EUR rate is added first, so the ordering check below shows that the index decides
    // the order, not the order of insertion.
    nova("1.7.2024", "EUR", "25,025");
    nova("1.1.2024", "EUR", "24,725");
    nova("1.1.2024", "USD", nullptr);
    EXPECT_FALSE(f.entryShown());
    EXPECT_EQ(t.recordCount(), 3);

    // The same currency on the same date is refused with the list's message; the typed
    // record stays for correction.
    ui.answer(Button::Ok,
              "Položka s tímto kódem a datem platnosti již existuje, položka nebude uložena",
              caption::Chyba);
    // The same code and date as the second EUR record, so this insert is refused.
    nova("1.1.2024", "EUR", "30");
    EXPECT_TRUE(f.entryShown());
    EXPECT_EQ(t.state(), TableState::Insert);
    EXPECT_EQ(f.editBox("Kurs")->text(), "30");
    // Changing only the date makes the key unique, and the same pending insert saves on the next
    // OK; the count rises from three to four.
    f.editBox("Platnost_Od")->setText("1.1.2025");
    f.ButtonOkClick();
    EXPECT_FALSE(f.entryShown());
    EXPECT_EQ(t.recordCount(), 4);

    // In the order of validity and code.
    QStringList poradi;
    // The table is walked from first to eof; the rate is read with asString and keeps its decimal
    // comma, e.g. "24,725".
    for (t.first(); !t.eof(); t.next())
        poradi << t.field("Platnost_Od").asDate().toString("yyyy-MM") + " " +
                      t.field("KOD_Meny").asString() + " " + t.field("Kurs").asString();
    // The expected order is by validity date first and code second: on the shared earliest date
    // EUR comes before USD, and the later EUR rates follow in date order.
    EXPECT_EQ(poradi, (QStringList{"2024-01 EUR 24,725", "2024-01 USD 1", "2024-07 EUR 25,025",
                                   "2025-01 EUR 30"}));
}

TEST_F(CiselnikyTest, CustomsTariffDefaultsListsKeysAndItsTemplate) {
    TFormulCelSaz f(*dm->TableClo);
    Table& t = f.table();
    f.openRegister();
    // The tariff's "&Nový" has no shortcut at all, where other lists have F5.
    EXPECT_TRUE(f.MenuNovy->shortcut().isEmpty()); // "&Nový" has no F5 here
    f.NovyClick();
    // A new tariff record starts with unit "NAR", VAT "22" and the euro-discount box unchecked.
    EXPECT_EQ(f.seznam("Jednotka")->currentText(), "NAR");
    EXPECT_EQ(f.seznam("DPH")->currentText(), "22");
    EXPECT_FALSE(qobject_cast<QCheckBox*>(f.box("Sleva_Eur"))->isChecked());
    // The unit list cannot be typed into; its last, empty entry is how a record goes without a
    // unit.
    EXPECT_FALSE(f.seznam("Jednotka")->isEditable());
    QStringList jednotky;
    for (int i = 0; i < f.seznam("Jednotka")->count(); ++i)
        jednotky << f.seznam("Jednotka")->itemText(i);
    EXPECT_EQ(jednotky, (QStringList{"NAR", "UNS", "TNN", "MTQ", "NPR", "MTR", "MTK", ""}));

    // The additional code takes a value outside its list; F6 saves.
    f.editBox("Cis_celsaz")->setText("32091000");
    f.editBox("Nazev")->setText("Nátěrové barvy akrylové");
    // The additional-code list accepts "55" although it is not among its items. F6 is sent to the
    // name box and saves from there.
    f.seznam("D_kod")->setCurrentText("55");
    f.seznam("DPH")->setCurrentText("5");
    key(f.editBox("Nazev")->lineEdit(), Qt::Key_F6);
    EXPECT_FALSE(f.entryShown());
    // The saved record is found by its tariff number; the VAT is stored as the number 5 and the
    // unit keeps its default.
    ASSERT_TRUE(t.locate("Cis_celsaz", {"32091000"}));
    EXPECT_EQ(t.field("D_kod").asString(), "55");
    EXPECT_EQ(t.field("DPH").asFloat(), 5.0);
    EXPECT_EQ(t.field("Jednotka").asString(), "NAR");

    // A VAT rate that is not a number is said so and nothing is lost.
    f.OpravaClick();
    EXPECT_EQ(f.seznam("D_kod")->currentText(), "55");
    // A VAT text that is not a number is refused with a message quoting it. The entry stays open
    // with the typed text kept.
    f.seznam("DPH")->setCurrentText("dvacet");
    ui.answer(Button::Ok, "\"dvacet\" není číslo", caption::Chyba);
    f.ButtonOkClick();
    EXPECT_TRUE(f.entryShown());
    EXPECT_EQ(f.seznam("DPH")->currentText(), "dvacet");
    // Escape asks with the list's own question.
    ui.answer(Button::Yes, "Chceš opravdu skončit bez záznamu ?", caption::Dotaz);
    key(f.editBox("Nazev")->lineEdit(), Qt::Key_Escape);
    EXPECT_FALSE(f.entryShown());
    EXPECT_EQ(t.field("DPH").asFloat(), 5.0);

    // The list's template follows the character-print setting as it is now.
    QStringList sablony;
    // The template name is worked out at each print: with ZnTisk on it ends in "Z", and with
    // ZnTisk off it does not. Both calls print through the first print item.
    f.hooks().print = [&](RegisterForm&, const QString& p) { sablony << p; };
    nastaveniProgramu().ZnTisk = true;
    f.tiskItem(0);
    nastaveniProgramu().ZnTisk = false;
    f.tiskItem(0);
    EXPECT_EQ(sablony, (QStringList{"ciselnik\\CloSeznamZ.pts", "ciselnik\\CloSeznam.pts"}));
}

TEST_F(CiselnikyTest, WarehouseFieldOfBusinessIsAWholeNumberFrom1To20) {
    TFormulSklad f(*dm->TableSklady);
    Table& t = f.table();
    f.openRegister();
    f.NovyClick();
    f.editBox("Cis_Sklad")->setText("5");
    f.editBox("Nazev")->setText("Sklad Nymburk");
    // Each case pairs a typed field of business with the message it must raise; after OK the entry
    // stays open in Insert with the name kept.
    struct Pripad {
        const char* obor;
        const char* zprava;
    };
    // The first four cases are whole numbers outside 1..20. The others are not usable whole
    // numbers at all (a letter, empty, a decimal, too many digits) and get a different text.
    for (const Pripad& p :
         {Pripad{"0", "Obor smí být v rozsahu 1..20"}, Pripad{"21", "Obor smí být v rozsahu 1..20"},
          Pripad{"300", "Obor smí být v rozsahu 1..20"},
          Pripad{"-3", "Obor smí být v rozsahu 1..20"},
          Pripad{"x", "Obotr smí být v rozsahu 1..20"}, Pripad{"", "Obotr smí být v rozsahu 1..20"},
          Pripad{"7,5", "Obotr smí být v rozsahu 1..20"},
          Pripad{"99999999999", "Obotr smí být v rozsahu 1..20"}}) {
        SCOPED_TRACE(p.obor);
        f.editBox("Cis_Obor")->setText(p.obor);
        ui.answer(Button::Ok, p.zprava, caption::Chyba);
        f.ButtonOkClick();
        EXPECT_TRUE(f.entryShown());
        EXPECT_EQ(t.state(), TableState::Insert);
        EXPECT_EQ(f.editBox("Nazev")->text(), "Sklad Nymburk");
    }
    // None of the eight attempts stored a record.
    EXPECT_EQ(t.recordCount(), 0);
    // Escape in the box of its own asks as in the others.
    ui.answer(Button::No, "Chceš opravdu skončit bez záznamu", caption::Dotaz);
    key(f.editBox("Cis_Obor")->lineEdit(), Qt::Key_Escape);
    EXPECT_TRUE(f.entryShown());
    f.editBox("Cis_Obor")->setText("20");
    f.seznam("Druh_Ceny")->setCurrentText("VO");
    // 20, the upper bound, is accepted, and the price kind "VO" is saved with it.
    f.ButtonOkClick();
    EXPECT_FALSE(f.entryShown());
    ASSERT_EQ(t.recordCount(), 1);
    EXPECT_EQ(t.field("Cis_Obor").asInteger(), 20);
    EXPECT_EQ(t.field("Druh_Ceny").asString(), "VO");

    // Editing shows the stored number; 1 is the lowest allowed.
    f.OpravaClick();
    EXPECT_EQ(f.editBox("Cis_Obor")->text(), "20");
    EXPECT_EQ(f.seznam("Druh_Ceny")->currentText(), "VO");
    // Surrounding spaces are tolerated, and " 1 " is stored as 1.
    f.editBox("Cis_Obor")->setText(" 1 ");
    f.ButtonOkClick();
    EXPECT_EQ(t.field("Cis_Obor").asInteger(), 1);

    // The cost-centre box's chooser fills the key.
    f.setVyberStrediska([](QString& klic) {
        klic = "VEL";
        return true;
    });
    f.OpravaClick();
    emit f.editBox("Cis_Stred")->chooserRequested();
    EXPECT_EQ(f.editBox("Cis_Stred")->text(), "VEL");
    f.ButtonOkClick();
    EXPECT_EQ(t.field("Cis_Stred").asString(), "VEL");
}

TEST_F(CiselnikyTest, CodeDesignationsHaveTheirOwnMenus) {
    TFormulKodOzn1 f(*dm->TableKodOzn1);
    // Records are added before opening so the register sees them when it opens the table.
    add(*dm->TableKodOzn1, {{"Kod_Ozn1", "BAR-INT"}, {"Popis", "Barvy interiérové"}});
    add(*dm->TableKodOzn1, {{"Kod_Ozn1", "BAR-EXT"}, {"Popis", "Barvy exteriérové"}});
    f.openRegister();
    // "&Hledej" is itself the search command; "&Třídění" has the code; "&Tisk" only the
    // print manager.
    ASSERT_NE(f.MenuHledejItem, nullptr);
    EXPECT_EQ(f.MenuHledej, nullptr);
    EXPECT_TRUE(captions(f.MainMenu->actions()).contains("&Hledej"));
    ASSERT_NE(f.MenuTrideni, nullptr);
    EXPECT_EQ(f.MenuTrideni->title(), "&Třídění");
    EXPECT_EQ(captions(f.MenuTrideni->actions()), QStringList{"&Kódové označení"});
    ASSERT_NE(f.MenuTisk, nullptr);
    EXPECT_EQ(captions(f.MenuTisk->actions()), QStringList{"&Tiskový správce"});

    // Triggering the search sets the search field to the code. "bar-e" then lands on "BAR-EXT", so
    // the match ignores case and compares the start of the code.
    f.MenuHledejItem->trigger();
    EXPECT_EQ(f.searchField().toUpper(), "KOD_OZN1");
    f.EditHledej->setText("bar-e");
    f.EditHledejExit();
    EXPECT_EQ(f.table().field("Popis").asString(), "Barvy exteriérové");

    // The second code-designation list has no search command of either kind.
    TFormulKodOzn2 f2(*dm->TableKodOzn2);
    EXPECT_EQ(f2.MenuHledej, nullptr);
    EXPECT_EQ(f2.MenuHledejItem, nullptr);
    EXPECT_EQ(f2.editBox("Kod_Ozn2")->maxLength(), 15); // the width of the product's field
}

TEST_F(CiselnikyTest, FieldsOfBusinessNoteBoxAndNumber) {
    TFormulObor f(*dm->TableObor);
    activate(f);
    f.openRegister();
    f.NovyClick();
    f.editBox("Cis_obor")->setText("21");
    f.editBox("Popis")->setText("Lakovny");
    // 21 is refused by the box's own range message before anything is saved; 9 is then typed as
    // the key.
    ui.answer(Button::Ok, "Hodnota \"21\" není v rozsahu 1 až 20", caption::Chyba);
    f.ButtonOkClick();
    EXPECT_TRUE(f.entryShown());
    f.editBox("Cis_obor")->setText("9");

    // In the note box Escape asks as in the other boxes and F6 saves.
    auto* memo = qobject_cast<QPlainTextEdit*>(f.box(QStringLiteral("Poznámka")));
    ASSERT_NE(memo, nullptr);
    memo->setFocus();
    memo->setPlainText("Lakovny nábytku\nspolupráce od roku 2020");
    ui.answer(Button::No, "Chceš opravdu skončit bez záznamu", caption::Dotaz);
    // Escape in the note box asks the same question as in the other boxes, and No keeps the entry.
    // F6 from the note box then saves, and the text is stored with its line break.
    key(memo, Qt::Key_Escape);
    EXPECT_TRUE(f.entryShown());
    key(memo, Qt::Key_F6);
    EXPECT_FALSE(f.entryShown());
    ASSERT_TRUE(f.table().locate("Cis_obor", {9}));
    EXPECT_EQ(f.table().field(QStringLiteral("Poznámka")).asString(),
              "Lakovny nábytku\nspolupráce od roku 2020");

    // The number is the key: a second 9 gets the list's message.
    f.NovyClick();
    f.editBox("Cis_obor")->setText("9");
    ui.answer(Button::Ok, "Položka s tímto číslem oboru již existuje", caption::Chyba);
    f.ButtonOkClick();
    EXPECT_TRUE(f.entryShown());
    EXPECT_TRUE(f.editBox("Cis_obor")->lineEdit()->hasFocus()); // the key in error
    // Leaving asks the question with a question mark; Yes discards. hide is needed because the
    // form was made active at the start.
    ui.answer(Button::Yes, "Chceš opravdu skončit bez záznamu?", caption::Dotaz);
    f.ButtonZrusClick();
    f.hide();
}

TEST_F(CiselnikyTest, DocumentKindsListsKeyAndNumberSeries) {
    TFormulDruhUctu f(*dm->TableDruhUctu, dm->TableCisUctu);
    Table& t = f.table();
    f.openRegister();
    f.NovyClick();
    // The document type is a fixed, sorted list of codes; the status tips of the type and
    // price-kind lists hold the code explanations the users see.
    QComboBox* typ = f.seznam("Typ_Uctu");
    ASSERT_NE(typ, nullptr);
    EXPECT_FALSE(typ->isEditable());
    QStringList typy;
    for (int i = 0; i < typ->count(); ++i)
        typy << typ->itemText(i);
    EXPECT_EQ(typy, (QStringList{"3", "4", "A", "C", "DL", "FV", "FZ", "J", "K", "OP", "OV"}));
    EXPECT_EQ(typ->statusTip(),
              "DL,FV,3-DLP,4-FaP,A-Výdejka,C-Prijemka,J-Kasa,K-Kasa uz.,OV;OP;FZ-zál.fav");
    EXPECT_EQ(f.seznam("Druh_ceny")->statusTip(),
              "MO-maloobchodní, VO - velkoobchodní, IP-interní pohyb, NC-nák.ceny");

    // The kind is required.
    typ->setCurrentText("DL");
    ui.answer(Button::Ok, "Prosím zadejte povinné položky", caption::Chyba);
    f.ButtonOkClick();
    EXPECT_TRUE(f.entryShown());
    f.editBox("Druh")->setText("DLV");
    f.seznam("Druh_ceny")->setCurrentText("VO");
    f.editBox("ZaokrHla")->setText("1");
    f.ButtonOkClick();
    EXPECT_FALSE(f.entryShown());
    EXPECT_EQ(t.field("Typ_Uctu").asString(), "DL");
    EXPECT_EQ(t.field("Druh_ceny").asString(), "VO");

    // A second record with the same type and kind is refused with its own message, then cancelled
    // with Yes.
    f.NovyClick();
    f.seznam("Typ_Uctu")->setCurrentText("DL");
    f.editBox("Druh")->setText("DLV");
    ui.answer(Button::Ok, "Typ účtu s tímto druhem již existuje", caption::Chyba);
    f.ButtonOkClick();
    EXPECT_TRUE(f.entryShown());
    ui.answer(Button::Yes, "Chceš opravdu skončit bez záznamu?", caption::Dotaz);
    f.ButtonZrusClick();

    // The number series of the document types.
    add(*dm->TableCisUctu, {{"Typ_Uctu", "DL"}, {"PrvCis", 120}});
    EXPECT_EQ(f.DalsiCisloUctu("DL", "DLV", 0), 120);
    EXPECT_EQ(f.DalsiCisloUctu("DL", "DLV", 120), 120);
    EXPECT_EQ(f.DalsiCisloUctu("DL", "DLV", 0), 121);
    // An unknown type gives -1, and the number table is left closed after every call.
    EXPECT_EQ(f.DalsiCisloUctu("XX", "", 0), -1);
    EXPECT_FALSE(dm->TableCisUctu->active());
}

TEST_F(CiselnikyTest, CostCentresHaveFilterInTheMenuBar) {
    TFormulStredGrid f(*dm->TableStred);
    f.openRegister();
    // The cost centres have no filter in a submenu; their filter command is an action on the menu
    // bar itself.
    EXPECT_EQ(f.MenuFiltr, nullptr);
    ASSERT_NE(f.MenuFiltrHlavni, nullptr);
    EXPECT_TRUE(f.MainMenu->actions().contains(f.MenuFiltrHlavni));
    int volano = 0;
    // The filter hook only counts calls, so triggering the action shows no dialog.
    f.hooks().filterDialog = [&](RegisterForm&) { ++volano; };
    f.MenuFiltrHlavni->trigger();
    EXPECT_EQ(volano, 1);
    f.NovyClick();
    // Like other register menus the filter is disabled while a record is being entered and enabled
    // again once the entry is cancelled.
    EXPECT_FALSE(f.MenuFiltrHlavni->isEnabled()); // a register menu: off while entering
    f.ButtonZrusClick();
    EXPECT_TRUE(f.MenuFiltrHlavni->isEnabled());
}

// Search texts are values: an apostrophe, "%" or "_" find exactly what they say.
TEST_F(CiselnikyTest, SearchTextWithApostropheOrPercentFindsWhatItSays) {
    Table& s = *dm->TableSklady;
    // The names are chosen so that reading "%" or "_" as wildcards would also match the first
    // warehouse; found literally, each text lands on its own row.
    add(s, {{"Cis_Sklad", "1"}, {"Nazev", "Sklad 50 m2"}});
    add(s, {{"Cis_Sklad", "2"}, {"Nazev", "Sklad 5% slevy"}});
    add(s, {{"Cis_Sklad", "3"}, {"Nazev", "O'Neill a syn"}});
    add(s, {{"Cis_Sklad", "4"}, {"Nazev", "Sklad_A"}});
    add(s, {{"Cis_Sklad", "5"}, {"Nazev", "SkladBA"}});
    TFormulSklad f(s);
    f.openRegister();
    auto najdi = [&](const char* text) {
        f.EditHledej->setText(text);
        f.EditHledejExit();
        return s.field("Cis_Sklad").asString();
    };
    // Each search starts from the current position. A text that no name begins with leaves the
    // position where the previous search put it, row 1 after "sklad 5", which is why the last
    // three expectations read "1".
    EXPECT_EQ(najdi("sklad 5%"), "2");
    EXPECT_EQ(najdi("o'n"), "3");
    EXPECT_EQ(najdi("SKLAD_"), "4");
    EXPECT_EQ(najdi("sklad 5"), "1");
    EXPECT_EQ(najdi("%"), "1") << "nothing begins with %, nothing moves";
    EXPECT_EQ(najdi("'"), "1");
    EXPECT_EQ(najdi("sklad%a"), "1");

    // A chooser opened with such a text positions on it and returns it.
    f.closeRegister();
    s.open();
    f.setChooserMode(true, "O'N", "Nazev");
    ui.answerModal([&](QDialog&) { key(f.DbGrid1, Qt::Key_Return); }, "TFormulSklad");
    EXPECT_EQ(f.showRegister(), QDialog::Accepted);
    EXPECT_EQ(s.field("Cis_Sklad").asString(), "3");
    // The chooser must not close a table its caller opened.
    EXPECT_TRUE(s.active()); // the caller's table stays open
}

// The list print: the template name resolves under the data root whatever its spelling, and
// the list goes to the report component.
TEST_F(CiselnikyTest, ListPrintFindsItsTemplateUnderTheDataRoot) {
    const QString root = db->root();
    // The template directory is taken as the resolver names it under the data root and created if
    // missing.
    const QString adresar = resolvedFilePath(root, QStringLiteral("Ciselnik"));
    ASSERT_TRUE(QDir().mkpath(adresar));
    // As a new data root gets it: in the system's code page.
    QFile src(QStringLiteral(BRIX_SOURCE_DIR "/dataroot/ciselnik/StredSeznz.pts"));
    ASSERT_TRUE(src.open(QIODevice::ReadOnly));
    // The copy is written under an upper-case name, so every lookup below has to find it whatever
    // its spelling.
    const QString cil = adresar + "/STREDSEZNZ.PTS";
    ASSERT_TRUE(writeTextFile(cil, QString::fromUtf8(src.readAll())));
    // CestaSablony accepts either kind of separator, a leading separator or none, and any case; a
    // path that climbs out with ".." gives an empty string.
    EXPECT_EQ(CestaSablony(root, "\\ciselnik\\StredSeznz.pts"), cil);
    EXPECT_EQ(CestaSablony(root, "/CISELNIK/stredseznz.pts"), cil);
    EXPECT_EQ(CestaSablony(root, "ciselnik\\StredSeznz.pts"), cil);
    EXPECT_EQ(CestaSablony(root, "..\\ciselnik\\StredSeznz.pts"), QString());

    add(*dm->TableStred, {{"Stredisko", "PRO"}, {"Nazev", "Prodejna"}});
    // The list print resolves the same template and reads the description stored in it.
    TiskSeznamu tisk(*dm->TableStred, "\\ciselnik\\StredSeznz.pts");
    EXPECT_EQ(tisk.cesta(), cil);
    ASSERT_TRUE(tisk.nactiSablonu());
    EXPECT_EQ(tisk.sestava().definition.description, "Seznam středisek");

    // Through the register, with the program's register tools and report windows: the list
    // in the preview.
    const RegisterHooks predtim = RegisterHooks::global();
    InstalujNastrojeRegistru();
    report::installReportWindows();
    TFormulStredGrid f(*dm->TableStred);
    f.openRegister();
    ui.answerModal(
        [](QDialog& d) {
            auto& nahled = dynamic_cast<report::TFormSestP&>(d);
            EXPECT_EQ(nahled.pageCount(), 1);
            EXPECT_TRUE(report::findText(nahled.report().output, "Prodejna", 0).found());
            nahled.ZavritClick();
        },
        "FormSestP");
    f.tiskItem(0);
    // The report windows are removed again, then the payment terms, whose template was not copied
    // here, report the missing template. The saved hooks are restored last.
    report::uninstallReportWindows();
    // A list whose template is missing says so.
    TFormulSkonto skonto(*dm->TableSkonto);
    skonto.openRegister();
    ui.answer(Button::Ok, "Nebyl nalezen soubor s předlohou tiskové sestavy", caption::Chyba);
    skonto.tiskItem(0);
    RegisterHooks::global() = predtim;
}

// "&Tiskový správce" of a code list: the shipped templates of its family, previewed over the
// register's table with the own company's lines first.
TEST_F(CiselnikyTest, PrintManagerOfACodeListPreviewsItsShippedTemplates) {
    const QString root = db->root();
    const QString adresar = resolvedFilePath(root, QStringLiteral("Ciselnik"));
    ASSERT_TRUE(QDir().mkpath(adresar));
    // Three templates are copied, but the print manager of the first code designation lists only
    // the two starting with its own prefix, in name order, with the template's description in the
    // second column.
    for (const QString name : {"PrKO1_Seznam.pts", "PrKO1_Seznamz.pts", "PrKO2_Seznam.pts"}) {
        QFile src(QStringLiteral(BRIX_SOURCE_DIR "/dataroot/ciselnik/") + name);
        ASSERT_TRUE(src.open(QIODevice::ReadOnly));
        ASSERT_TRUE(writeTextFile(adresar + "/" + name, QString::fromUtf8(src.readAll())));
    }
    add(*dm->TableKodOzn1, {{"Kod_Ozn1", "RAL9010"}, {"Popis", "Bílá čistá"}});
    add(*dm->TableKodOzn1, {{"Kod_Ozn1", "RAL3020"}, {"Popis", "Dopravní červená"}});
    // The company name set here is expected back as the preview's first report parameter, which is
    // how the own company's lines reach the template.
    udajeFirmy().Nazev = QStringLiteral("Barvy Laky Kolín s.r.o.");

    const RegisterHooks predtim = RegisterHooks::global();
    InstalujNastrojeRegistru();
    report::installReportWindows();
    TFormulKodOzn1 f(*dm->TableKodOzn1);
    f.openRegister();
    ASSERT_TRUE(f.MenuTiskovySpravce);
    // nahled is set only after the preview button's click returns, which happens after the nested
    // preview handler has run and closed it. Escape then closes the manager.
    int nahled = -1;
    ui.answerModal(
        [&](QDialog& d) {
            auto& s = dynamic_cast<report::TFormSpravceTisku&>(d);
            ASSERT_EQ(s.ListSestavy->topLevelItemCount(), 2);
            EXPECT_EQ(s.ListSestavy->topLevelItem(0)->text(0), "PrKO1_Seznam.pts");
            EXPECT_EQ(s.ListSestavy->topLevelItem(1)->text(0), "PrKO1_Seznamz.pts");
            EXPECT_EQ(s.ListSestavy->topLevelItem(0)->text(1), "Seznam kódových označení 1");
            ui.answerModal(
                [&](QDialog& p) {
                    auto& w = dynamic_cast<report::TFormSestP&>(p);
                    const report::TSestVystup& out = w.report().output;
                    EXPECT_EQ(w.pageCount(), 1);
                    EXPECT_TRUE(report::findText(out, "Dopravní červená", 0).found());
                    EXPECT_TRUE(report::findText(out, "RAL9010", 0).found());
                    EXPECT_EQ(w.report().Parametry.value(0), "Barvy Laky Kolín s.r.o.");
                    w.ZavritClick();
                },
                "FormSestP");
            s.ButtonPreview->click();
            nahled = 1;
            QTest::keyClick(s.ListSestavy, Qt::Key_Escape);
        },
        "FormSpravceTisku");
    f.MenuTiskovySpravce->trigger();
    EXPECT_EQ(nahled, 1);
    // One beep is expected over the whole run of the print manager and its preview.
    EXPECT_EQ(ui.beeps(), 1);
    f.closeRegister();
    report::uninstallReportWindows();
    RegisterHooks::global() = predtim;
}

// Every command of "&Číselníky" that is a code list opens its form, in normal mode, once the
// right CISELNIK is granted; none without it.
// A currency without its key is refused with the required-field message, a rate at or below 0
// with its own (0 only for a currency converted through the euro), and the last record of the
// home currency that the settings name is not deleted.
TEST_F(CiselnikyTest, ACurrencyNeedsItsKeyAndARateAboveZeroAndTheHomeCurrencyStays) {
    TFormulZeme f(*dm->TableZeme);
    Table& t = f.table();
    f.openRegister();
    f.NovyClick();
    f.editBox("Nazev")->setText("Bez kódu a data");
    ui.answer(Button::Ok, "Prosím zadejte povinné položky", caption::Chyba);
    f.ButtonOkClick();
    EXPECT_TRUE(f.entryShown());
    EXPECT_EQ(t.state(), TableState::Insert);
    // The last message shown carries, on a second line, the captions of the missing key fields.
    EXPECT_EQ(
        ui.shownMessages().last().text,
        QStringLiteral("Prosím zadejte povinné položky\nChybí položky: Platnost Od, Kód měny"));

    f.editBox("Platnost_Od")->setText("1.1.2025");
    f.editBox("KOD_Meny")->setText("USD");
    // A negative rate and a zero rate are each refused with the same message, and the typed text
    // stays in the box.
    for (const char* kurs : {"-25,30", "0"}) {
        SCOPED_TRACE(kurs);
        f.editBox("Kurs")->setText(kurs);
        ui.answer(Button::Ok, "Kurz musí být větší než 0", caption::Chyba);
        f.ButtonOkClick();
        EXPECT_TRUE(f.entryShown());
        EXPECT_EQ(f.editBox("Kurs")->text(), kurs); // nothing lost
    }
    f.editBox("Kurs")->setText("22,5");
    // A coefficient of 0 is refused separately once the rate is valid; 1 then saves the first
    // record.
    f.editBox("Koef")->setText("0");
    ui.answer(Button::Ok, "Koeficient musí být větší než 0", caption::Chyba);
    f.ButtonOkClick();
    EXPECT_TRUE(f.entryShown());
    f.editBox("Koef")->setText("1");
    f.ButtonOkClick();
    EXPECT_FALSE(f.entryShown());
    EXPECT_EQ(t.recordCount(), 1);

    // A currency without a rate of its own converts through the euro: rate 0 with a euro rate.
    f.NovyClick();
    f.editBox("Platnost_Od")->setText("1.1.2025");
    f.editBox("KOD_Meny")->setText("HRK");
    f.editBox("Kurs")->setText("0");
    f.editBox("Kurs_EUR")->setText("7,5345");
    f.ButtonOkClick();
    EXPECT_FALSE(f.entryShown());

    // The home currency: its older rate may go, its last one not while the settings name it.
    add(t, {{"Platnost_Od", QDate(1993, 1, 1)}, {"KOD_Meny", "CZK"}, {"Kurs", 1.0}, {"Koef", 1.0}});
    add(t, {{"Platnost_Od", QDate(2024, 1, 1)}, {"KOD_Meny", "CZK"}, {"Kurs", 1.0}, {"Koef", 1.0}});
    t.refresh();
    auto smaz = [&](const QDate& od, const char* kod) {
        ASSERT_TRUE(t.locate("Platnost_Od;KOD_Meny", {od, kod}));
        f.DbGrid1->syncToTable();
        f.SmazatClick();
    };
    ui.answer(Button::Yes, "Chceš opravdu smazat větu ?", caption::Dotaz);
    // The older home-currency record goes after Yes, and the count falls from four to three.
    smaz(QDate(1993, 1, 1), "CZK");
    EXPECT_EQ(t.recordCount(), 3);
    // The newer one is refused while the settings name it as the home currency, and the count
    // stays at three.
    ui.answer(Button::Ok, "Měnu CZK nelze smazat: je domácí měnou v nastavení", caption::Chyba);
    smaz(QDate(2024, 1, 1), "CZK");
    EXPECT_EQ(t.recordCount(), 3);
    // Another home currency in the settings lets it go.
    nastaveniProgramu().DomaciMena = "EUR";
    ui.answer(Button::Yes, "Chceš opravdu smazat větu ?", caption::Dotaz);
    smaz(QDate(2024, 1, 1), "CZK");
    EXPECT_EQ(t.recordCount(), 2);
    f.closeRegister();
}

// KontrolaKurzu takes rate, coefficient and an optional euro rate. It returns nothing when they
// pass, or an error naming the field and the message. A rate of 0 passes only with a euro rate, a
// missing rate is blamed on "Kurs", and a negative euro rate on "Kurs_EUR".
TEST(Pravidla, RatesAndPaymentPeriods) {
    EXPECT_FALSE(KontrolaKurzu(25.0, 1.0, std::nullopt));
    EXPECT_FALSE(KontrolaKurzu(0.0, 1.0, 7.5)); // through the euro
    EXPECT_EQ(KontrolaKurzu(-25.3, 1.0, std::nullopt)->pole, "Kurs");
    EXPECT_EQ(KontrolaKurzu(std::nullopt, 1.0, std::nullopt)->pole, "Kurs");
    EXPECT_EQ(KontrolaKurzu(-1.0, 1.0, 7.5)->zprava, "Kurz musí být větší než 0");
    EXPECT_EQ(KontrolaKurzu(25.0, 0.0, std::nullopt)->pole, "Koef");
    EXPECT_EQ(KontrolaKurzu(25.0, 1.0, -1.0)->pole, "Kurs_EUR");

    // VarovaniSkonta warns only when both periods are given and the second, the discount days, is
    // longer than the first; equal periods give nothing. Given 14 and 30, the text starts with the
    // 30-day discount and the 14-day due period.
    EXPECT_FALSE(VarovaniSkonta(14, 14));
    EXPECT_FALSE(VarovaniSkonta(std::nullopt, 30));
    EXPECT_FALSE(VarovaniSkonta(14, std::nullopt));
    ASSERT_TRUE(VarovaniSkonta(14, 30));
    EXPECT_TRUE(VarovaniSkonta(14, 30)->startsWith("Lhůta skonta (30 dní) je delší než splatnost "
                                                   "(14 dní)"));
}

// A cash-discount period longer than the due period is asked about before saving; No keeps the
// entry for correction, Yes saves it as typed.
TEST_F(CiselnikyTest, APaymentTermWhoseDiscountOutlastsItsDueDateIsWarnedOf) {
    // The warning carries caption::Varovani. No keeps the pending insert, and Yes saves the 30
    // discount days exactly as typed.
    TFormulSkonto f(*dm->TableSkonto);
    f.openRegister();
    f.NovyClick();
    f.editBox("PC_skonto")->setText("1");
    f.editBox("Splatnost")->setText("14");
    f.editBox("Skonto_dni")->setText("30");
    ui.answer(Button::No, "Lhůta skonta (30 dní) je delší než splatnost (14 dní)",
              caption::Varovani);
    f.ButtonOkClick();
    EXPECT_TRUE(f.entryShown());
    EXPECT_EQ(f.table().state(), TableState::Insert);
    ui.answer(Button::Yes, "Lhůta skonta (30 dní) je delší než splatnost (14 dní)",
              caption::Varovani);
    f.ButtonOkClick();
    EXPECT_FALSE(f.entryShown());
    EXPECT_EQ(f.table().field("Skonto_dni").asInteger(), 30);
    // Within the due period nothing is asked.
    f.NovyClick();
    f.editBox("PC_skonto")->setText("2");
    f.editBox("Splatnost")->setText("30");
    f.editBox("Skonto_dni")->setText("10");
    f.ButtonOkClick();
    EXPECT_FALSE(f.entryShown());
    EXPECT_EQ(f.table().recordCount(), 2);
    f.closeRegister();
}

TEST_F(CiselnikyTest, MainMenuOpensEveryCodeListWithTheRightAndNoneWithout) {
    TFormMenu menu;
    // PropojCiselniky registers each code-list command's handler with the menu through the
    // callback and returns the object that owns the forms; its data module must be the fixture's.
    TCiselniky& c = PropojCiselniky(menu, *dm, [&](const QString& id, std::function<void()> f) {
        menu.nastavObsluhu(id, std::move(f));
    });
    EXPECT_EQ(&c.dataCis(), dm.get()); // the run's data module
    const QList<std::pair<QString, QString>> prikazy{
        {prikaz::Obory, "TFormulObor"},
        {prikaz::Skonto, "TFormulSkonto"},
        {prikaz::RabatniTabulka, "TFormulRabSkup"},
        {prikaz::VynosoveSkupiny, "TFormulVynSkup"},
        {prikaz::Meny, "TFormulZeme"},
        {prikaz::Sklady, "TFormulSklad"},
        {prikaz::CelniSazebnik, "TFormulCelSaz"},
        {prikaz::DruhyUctu, "TFormulDruhUctu"},
        {prikaz::Strediska, "TFormulStredGrid"},
    };
    // Before the right is granted, every command is unusable and running it opens nothing, which
    // the empty list of shown dialogs confirms.
    for (const auto& [id, _] : prikazy) {
        EXPECT_FALSE(menu.pouzitelny(id)) << id.toStdString();
        menu.spustPrikaz(id); // nothing opens
    }
    EXPECT_TRUE(ui.shown().isEmpty());
    menu.povolPrava({"CISELNIK"});

    // "&Měny" shows its form in normal mode even after another form used it as a chooser.
    dm->TableZeme->open();
    dm->TableZeme->setFilter("KOD_Meny = 'EUR'");
    dm->TableZeme->setFiltered(true);
    c.zeme().setChooserMode(true);

    for (const auto& [id, jmeno] : prikazy) {
        SCOPED_TRACE(id.toStdString());
        EXPECT_TRUE(menu.pouzitelny(id));
        RegisterForm* shown = nullptr;
        // Each modal handler records the form, checks normal mode and an open, unfiltered table,
        // and closes the form with Escape. Once the trigger returns the table must be closed
        // again.
        ui.answerModal(
            [&](QDialog& d) {
                shown = qobject_cast<RegisterForm*>(&d);
                ASSERT_NE(shown, nullptr);
                EXPECT_FALSE(shown->chooserMode());
                EXPECT_TRUE(shown->table().active());
                EXPECT_FALSE(shown->table().filtered());
                key(shown->DbGrid1, Qt::Key_Escape);
            },
            jmeno);
        menu.akce(id)->trigger();
        ASSERT_NE(shown, nullptr);
        EXPECT_FALSE(shown->table().active()); // closed again with the form
    }
    // The forms live for the run: a second use shows the same form.
    TFormulObor* obor = &c.obor();
    ui.answerModal([&](QDialog& d) { EXPECT_EQ(&d, obor); }, "TFormulObor");
    menu.spustPrikaz(prikaz::Obory);
    EXPECT_EQ(ui.beeps(), int(prikazy.size()));
}

// "&Smazat" of every code list refuses a record that other records use, says where and how
// often, and deletes it once nothing uses it.
TEST_F(CiselnikyTest, UsedRecordsAreNotDeletedFromAnyCodeList) {
    // Each case holds a code-list record, the path of a table that uses it, the using record, and
    // the text expected in the refusal message.
    struct Pripad {
        std::function<std::unique_ptr<TFormulCiselnik>()> vytvor;
        QList<std::pair<const char*, QVariant>> zaznam; // the code-list record
        const char* uzivatel;                           // a table that names it
        QList<std::pair<const char*, QVariant>> odkaz;  // the naming record
        const char* kde;
    };
    // A base company record shared by the two cases used by companies; s joins it with the case's
    // own fields.
    const QList<std::pair<const char*, QVariant>> firma{
        {"Cis_firmy", 1}, {"Zkr_nazev", "Barvy"}, {"Cis_obor", 20}};
    auto s = [](QList<std::pair<const char*, QVariant>> a,
                QList<std::pair<const char*, QVariant>> b) { return a + b; };
    const QList<Pripad> pripady{
        {[&] { return std::make_unique<TFormulObor>(*dm->TableObor); },
         {{"Cis_obor", 7}},
         "Ciselnik\\Firmy",
         s(firma, {{"Cis_obor", 7}}),
         "firmy: 1"},
        {[&] { return std::make_unique<TFormulSkonto>(*dm->TableSkonto); },
         {{"PC_skonto", 3}, {"Splatnost", 14}},
         "Ciselnik\\Firmy",
         s(firma, {{"PC_Skonto", 3}}),
         "firmy: 1"},
        {[&] { return std::make_unique<TFormulRabSkup>(*dm->TableRabSkup); },
         {{"Cis_RabSkup", 5}},
         "Ciselnik\\Vyrobky",
         {{"Cis_vyr", 1},
          {"Druh_Pol", "S"},
          {"DPH", 21},
          {"Faktor_Bal", 1},
          {"Cis_Firmy", 1},
          {"Cis_RabSkp", 5}},
         "výrobky: 1"},
        {[&] { return std::make_unique<TFormulZeme>(*dm->TableZeme); },
         {{"KOD_Meny", "EUR"}, {"Platnost_Od", QDate(2024, 1, 1)}, {"Koef", 1}},
         "Ext_Ucty\\DodListy\\Hla_DL",
         {{"CIS_UCTU", 1}, {"STAV", "0"}, {"Kod_Meny", "EUR"}},
         "dodací listy: 1"},
        {[&] { return std::make_unique<TFormulDruhUctu>(*dm->TableDruhUctu, dm->TableCisUctu); },
         {{"Typ_Uctu", "A"}, {"Druh", "PRE"}},
         "Int_Ucty\\Vydej\\Hla_Vyd",
         {{"CIS_UCTU", 1}, {"STAV", "0"}, {"DRUH", "PRE"}},
         "výdejky a převodky: 1"},
        {[&] { return std::make_unique<TFormulSklad>(*dm->TableSklady); },
         {{"Cis_Sklad", "2"}, {"Cis_Obor", 1}},
         "Sklady\\SklZas",
         {{"Cis_Vyr", 10}, {"Cis_Sklad", "2"}},
         "zásoby skladu: 1"},
        {[&] { return std::make_unique<TFormulStredGrid>(*dm->TableStred); },
         {{"Stredisko", "ST1"}},
         "Ciselnik\\Sklady",
         {{"Cis_Sklad", "9"}, {"Cis_Stred", "ST1"}},
         "sklady: 1"},
    };
    for (const Pripad& p : pripady) {
        std::unique_ptr<TFormulCiselnik> f = p.vytvor();
        SCOPED_TRACE(f->objectName().toStdString());
        Table& t = f->table();
        add(t, p.zaznam);
        // A separate Table over the using table's path in the fixture database; its one record
        // refers to the code-list record by key.
        auto uzivatel = std::make_unique<Table>(*db, QString::fromUtf8(p.uzivatel));
        add(*uzivatel, p.odkaz);
        f->openRegister();
        // The record is located by the first field in zaznam, so each case lists its key field
        // first.
        ASSERT_TRUE(t.locate(QString::fromUtf8(p.zaznam.front().first), {p.zaznam.front().second}));
        const qint64 pocet = t.recordCount();
        // The refusal comes before the delete question and is answered with OK; its text is the
        // usage count, e.g. "firmy: 1".
        ui.answer(Button::Ok, QString::fromUtf8(p.kde), caption::Chyba);
        f->SmazatClick(); // refused before the question
        EXPECT_EQ(t.recordCount(), pocet);
        // Removing the only using record frees the code-list record, and after Yes the count falls
        // by one.
        uzivatel->open();
        uzivatel->first();
        uzivatel->remove();
        ASSERT_TRUE(t.locate(QString::fromUtf8(p.zaznam.front().first), {p.zaznam.front().second}));
        ui.answer(Button::Yes, "Chceš opravdu smazat větu ?", caption::Dotaz);
        f->SmazatClick();
        EXPECT_EQ(t.recordCount(), pocet - 1);
        f->closeRegister();
    }
}

// "&Funkce" → "&Export" of a code list writes the file under the name the forms know the table
// by and says what it wrote.
TEST_F(CiselnikyTest, ExportIsNamedAfterTheTablesComponentAndSaysWhatItWrote) {
    // jmenoKomponenty gives the name the data module knows its own tables by, and an empty string
    // for a table it does not own.
    EXPECT_EQ(dm->jmenoKomponenty(*dm->TableObor), "TableObor");
    EXPECT_EQ(dm->jmenoKomponenty(*dm->TableZeme), "TableZeme");
    Table privatni(*db, "Ciselnik\\obor");
    EXPECT_TRUE(dm->jmenoKomponenty(privatni).isEmpty());

    add(*dm->TableObor, {{"Cis_obor", 1}, {"Popis", "Lakovny"}});
    add(*dm->TableObor, {{"Cis_obor", 2}, {"Popis", "Stavebniny"}});
    // Installing the register tools makes exportClick open the export dialog, whose OK the modal
    // answer clicks. A confirmation with the record count follows.
    InstalujNastrojeRegistru();
    TFormulObor f(*dm->TableObor);
    f.openRegister();
    ui.answerModal([&](QDialog& d) { d.findChild<QPushButton*>("ButtonOk")->click(); },
                   "FormulExportDat");
    ui.answer(Button::Ok, "Záznamů: 2 do souboru", caption::Informace);
    f.exportClick();
    f.closeRegister();
    // The global hooks are reset to a default RegisterHooks, not to a saved copy.
    RegisterHooks::global() = RegisterHooks();
    // The file lands under ExportDbf named after the table's component name, and the final message
    // names that file.
    EXPECT_TRUE(QFile::exists(dir.filePath("ExportDbf/TableObor.db")));
    EXPECT_TRUE(ui.shownMessages().back().text.contains("TableObor.db"));
}

// The ranges the lists' fields and hints state are enforced in their boxes, and the keys of code
// lists are typed in capitals.
TEST_F(CiselnikyTest, EveryStatedRangeIsEnforcedWhereItIsTyped) {
    // Each case gives a box and one text outside its range and one inside, checked on the box
    // alone without opening the register.
    struct Rozsah {
        std::function<std::unique_ptr<TFormulCiselnik>()> vytvor;
        const char* pole;
        const char* spatne;
        const char* dobre;
    };
    // For example the payment terms' key refuses 0 and accepts 32767, and the warehouse postcode
    // refuses "2800" and accepts "280 02".
    const QList<Rozsah> rozsahy{
        {[&] { return std::make_unique<TFormulSkonto>(*dm->TableSkonto); }, "PC_skonto", "0",
         "32767"},
        {[&] { return std::make_unique<TFormulSkonto>(*dm->TableSkonto); }, "Splatnost", "-1",
         "30"},
        {[&] { return std::make_unique<TFormulSkonto>(*dm->TableSkonto); }, "Skonto_pr", "100,5",
         "2,5"},
        {[&] { return std::make_unique<TFormulSkonto>(*dm->TableSkonto); }, "Penale", "101",
         "0,05"},
        {[&] { return std::make_unique<TFormulObor>(*dm->TableObor); }, "Cis_obor", "21", "20"},
        {[&] { return std::make_unique<TFormulRabSkup>(*dm->TableRabSkup); }, "Cis_RabSkup", "1000",
         "999"},
        {[&] { return std::make_unique<TFormulRabSkup>(*dm->TableRabSkup); }, "Rabat20", "120",
         "100"},
        {[&] { return std::make_unique<TFormulVynSkup>(*dm->TableVynSkup); }, "PC_VynSkup", "0",
         "1"},
        {[&] { return std::make_unique<TFormulCelSaz>(*dm->TableClo); }, "Clo", "100,01", "12,5"},
        {[&] { return std::make_unique<TFormulCelSaz>(*dm->TableClo); }, "Sazba_EUR", "-3", "50"},
        {[&] { return std::make_unique<TFormulSklad>(*dm->TableSklady); }, "PSC", "2800", "280 02"},
    };
    for (const Rozsah& r : rozsahy) {
        std::unique_ptr<TFormulCiselnik> f = r.vytvor();
        SCOPED_TRACE((f->objectName() + " " + r.pole).toStdString());
        EditBox* box = f->editBox(QString::fromUtf8(r.pole));
        ASSERT_NE(box, nullptr);
        box->setText(QString::fromUtf8(r.spatne));
        EXPECT_FALSE(box->isValid());
        box->setText(QString::fromUtf8(r.dobre));
        EXPECT_TRUE(box->isValid()) << box->validationMessage().toStdString();
    }
    // The customs tariff's VAT rate is a list that takes other values, within 0 to 100.
    TFormulCelSaz clo(*dm->TableClo);
    clo.openRegister();
    clo.NovyClick();
    clo.editBox("Cis_celsaz")->setText("32081010");
    clo.seznam("DPH")->setCurrentText("121");
    ui.answer(Button::Ok, "Hodnota \"121\" není v rozsahu 0 až 100", caption::Chyba);
    clo.ButtonOkClick();
    EXPECT_TRUE(clo.entryShown());
    clo.seznam("DPH")->setCurrentText("21");
    clo.ButtonOkClick();
    EXPECT_FALSE(clo.entryShown());
    clo.closeRegister();

    // The key boxes of the currencies and the document kinds type in capitals.
    TFormulZeme meny(*dm->TableZeme);
    EXPECT_TRUE(meny.editBox("KOD_Meny")->upperCase());
    TFormulDruhUctu druhy(*dm->TableDruhUctu, dm->TableCisUctu);
    EXPECT_TRUE(druhy.editBox("Druh")->upperCase());
}
