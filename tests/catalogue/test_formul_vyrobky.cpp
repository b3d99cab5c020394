// The product form's entry page offscreen: a new product with the first VAT rate, Escape that
// leaves nothing, a save refused for a zero pack factor that keeps the product in insert, the
// prices shown with two places, the unit lists read and written back, and the variants left
// closed without VERZETEXTIL.
#include "ciselniky_fixture.h"

#include "ceny_vyrobku.h"
#include "formul_vyrobky.h"
#include "hlavni_okno.h"
#include "navigator.h"
#include "propojeni.h"
#include "propojeni_ciselniku.h"
#include "util/path_resolver.h"
#include "vyrobky.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace brix::test {
namespace {

class FormulVyrobkyTest : public CiselnikyTest {
protected:
    void SetUp() override {
        CiselnikyTest::SetUp();
        Table fir(*db, "Ciselnik\\Firmy");
        add(fir,
            {{"Cis_firmy", 7}, {"Zkr_nazev", "a"}, {"Cis_obor", 1}, {"Nazev", "Barvy s.r.o."}});
        Table vyr(*db, "Ciselnik\\Vyrobky");
        add(vyr, {{"Cis_vyr", 1},
                  {"ObjCis", "OBJ1"},
                  {"Nazev", "Email bílý"},
                  {"Druh_Pol", "S"},
                  {"DPH", 21},
                  {"NC_Netto", 245.9},
                  {"Faktor_Bal", 1},
                  {"CenaZa", 1},
                  {"Kalk_Prir", 21},
                  {"PC_Zakl", 297.5},
                  {"MO_Marze", 50},
                  {"MO_Cena", 446.3},
                  {"Cis_Firmy", 7}});
        const QString cis = resolvedFilePath(dir.path(), QStringLiteral("Ciselnik"));
        QDir().mkpath(cis);
        QFile mj(cis + "/DruhMn.txt");
        ASSERT_TRUE(mj.open(QIODevice::WriteOnly));
        mj.write("ks\r\nkg\r\n");
    }
    // Types into a price box as the user does (the engine hears each edit).
    void pis(TFormulVyrobky& f, const char* pole, const QString& text) {
        QLineEdit* e = f.edit(QString::fromLatin1(pole))->lineEdit();
        e->selectAll();
        QTest::keyClicks(e, text);
    }
    // Foreign currencies on, prices on 0,01, and the euro's rates from their dates.
    void zahranicniMeny(const QList<QPair<QDate, int>>& kurzy) {
        nastaveniProgramu().ZahrMeny = true;
        nastaveniProgramu().ZaokrCen = Decimal::fromRaw(100); // 0.01
        Table meny(*db, "Ciselnik\\Meny");
        for (const auto& [od, kurz] : kurzy)
            add(meny, {{"Platnost_Od", od},
                       {"KOD_Meny", "EUR"},
                       {"Kurs", kurz},
                       {"Koef", 1},
                       {"Zaokr", 0.1}});
    }
    // The form on the screen and active, so that the focus moves as the user moves it.
    static void ukaz(QWidget& f) {
        f.show();
        QApplication::setActiveWindow(&f);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    }
    static void pockej() {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
};

TEST_F(FormulVyrobkyTest, NewProductEscapeAndARefusedSave) {
    TFormulVyrobky f(*dm);
    f.openRegister();
    f.NovyClick();
    ASSERT_TRUE(f.entryShown());
    EXPECT_EQ(f.table().state(), TableState::Insert);
    EXPECT_EQ(f.table().field("DPH").asDecimal(), Decimal(21)); // the first rate of SazbyDPH
    EXPECT_TRUE(f.edit("Cis_vyr")->isEnabled());
    // Escape with nothing typed leaves without a question.
    f.EscapeEntry();
    EXPECT_FALSE(f.entryShown());
    EXPECT_EQ(f.table().recordCount(), 1);

    // With something typed Escape asks, and No stays.
    f.NovyClick();
    f.edit("Cis_vyr")->setText("77");
    QTest::keyClicks(f.edit("Nazev")->lineEdit(), "Lak lesky");
    ui.answer(Button::No, "Chceš opravdu skončit bez záznamu", "Dotaz");
    f.EscapeEntry();
    EXPECT_TRUE(f.entryShown());
    // A zero pack factor is refused on saving; the product stays in insert with what was typed.
    pis(f, "NC_Netto", "100");
    pis(f, "Faktor_Bal", "0");
    pis(f, "CenaZa", "1");
    ui.answer(Button::Ok, QString::fromUtf16(kFaktorACenaZa));
    EXPECT_FALSE(f.saveEntry());
    EXPECT_EQ(f.table().state(), TableState::Insert);
    EXPECT_EQ(f.edit("Nazev")->text(), "Lak lesky");
    EXPECT_EQ(f.table().recordCount(), 1);
    // Yes leaves nothing behind.
    ui.answer(Button::Yes, "Chceš opravdu skončit bez záznamu", "Dotaz");
    f.EscapeEntry();
    EXPECT_FALSE(f.entryShown());
    EXPECT_EQ(f.table().recordCount(), 1);
    f.closeRegister();
}

// An existing product on the entry page: money with two places (the stored 297.5 shows as
// "297,50"), the number and the series closed, the stock shown read-only.
TEST_F(FormulVyrobkyTest, PricesShowTwoPlacesAndTheNumberIsClosedForEditing) {
    TFormulVyrobky f(*dm);
    f.openRegister();
    ASSERT_TRUE(f.table().locate("Cis_vyr", {1}));
    f.OpravaClick();
    ASSERT_TRUE(f.entryShown());
    EXPECT_EQ(f.edit("PC_Zakl")->text(), "297,50");
    EXPECT_EQ(f.edit("NC_Netto")->text(), "245,90");
    EXPECT_FALSE(f.edit("Cis_vyr")->isEnabled());
    EXPECT_FALSE(f.seznam("Cis_Rada")->isEnabled());
    EXPECT_EQ(f.EditDodavatel->text(), "Barvy s.r.o.");
    // The supplier's number beside the name is shown whole, not clipped by a narrow box.
    f.resize(1366, 700);
    f.show();
    QApplication::processEvents();
    EditBox* cislo = f.edit("Cis_Firmy");
    ASSERT_TRUE(cislo);
    EXPECT_EQ(cislo->text(), "7");
    EXPECT_GE(cislo->lineEdit()->width(), cislo->lineEdit()->minimumSizeHint().width());
    EXPECT_GE(cislo->width(), cislo->minimumSizeHint().width());
    f.cancelEntry();
    f.closeRegister();
}

// The unit lists are the file's lines; a unit added on the form is written back on closing.
// Without VERZETEXTIL the variants' table stays closed and the command is hidden.
TEST_F(FormulVyrobkyTest, UnitListsRoundTripAndVariantsStayClosedWithoutTheSetting) {
    TFormulVyrobky f(*dm);
    f.openRegister();
    EXPECT_EQ(f.jednotky(), (QStringList{"ks", "kg"}));
    EXPECT_FALSE(f.MenuVarianty->isVisible());
    EXPECT_FALSE(dm->TableVyrVar && dm->TableVyrVar->active());
    ASSERT_TRUE(f.table().locate("Cis_vyr", {1}));
    f.OpravaClick();
    QComboBox* mj = f.seznam("DruhMn");
    ASSERT_TRUE(mj);
    mj->setCurrentText("bal");
    ui.answer(Button::Yes, "Položka ještě neexistuje, vytvořit ?");
    f.ExitJednotka(mj);
    EXPECT_TRUE(f.jednotky().contains("bal"));
    f.cancelEntry();
    f.closeRegister();
    QFile mjSoubor(resolvedFilePath(dir.path(), QStringLiteral("Ciselnik\\DruhMn.txt")));
    ASSERT_TRUE(mjSoubor.open(QIODevice::ReadOnly));
    EXPECT_TRUE(mjSoubor.readAll().contains("bal"));
}

// The recipe page under the order-code key: a component typed in small letters is found, an
// unknown key is told and leaves the line open, and the same component twice is refused with
// the table's message while the first line stays.
TEST_F(FormulVyrobkyTest, RecipeComponentsByOrderCodeInAnyCaseAndNoTwice) {
    Table vyr(*db, "Ciselnik\\Vyrobky");
    add(vyr, {{"Cis_vyr", 2},
              {"ObjCis", "PASTA-Z"},
              {"Nazev", "Tónovací pasta žlutá"},
              {"Druh_Pol", "S"},
              {"DPH", 21},
              {"Cis_Firmy", 7},
              {"NC_Netto", 39},
              {"PC_Zakl", 47.2},
              {"Faktor_Bal", 1},
              {"CenaZa", 1}});
    nastaveniProgramu().HlKlicVyr = QStringLiteral("OBJCIS");
    TFormulVyrobky f(*dm);
    f.openRegister();
    ASSERT_TRUE(f.table().locate("Cis_vyr", {1}));
    f.KompletClick();
    Table& komp = *dm->TableVyrKomp;
    auto radek = [&](const QString& klic) {
        EXPECT_TRUE(f.NavigatorKomplet->trigger(Navigator::Insert));
        f.EditKlicKomponenty->setText(klic);
        f.KlicKomponentyEnter();
    };
    ui.answer(Button::Ok, "Nenalezen výrobek, hledej nebo zadej znovu");
    radek("nic-takoveho");
    ASSERT_FALSE(ui.shown().isEmpty());
    EXPECT_EQ(ui.shown().last().text, "Nenalezen výrobek, hledej nebo zadej znovu");
    EXPECT_EQ(komp.state(), TableState::Insert);
    f.EditKlicKomponenty->setText("pasta-z");
    f.KlicKomponentyEnter();
    EXPECT_EQ(komp.field("KCisVyr").asInteger(), 2);
    EXPECT_EQ(komp.field("KNazev").asString(), "Tónovací pasta žlutá");
    EXPECT_EQ(komp.field("KStand_PC").asDecimal(), Decimal::fromDouble(47.2));
    f.EditKStand_Mn->setText("0,5");
    EXPECT_TRUE(f.NavigatorKomplet->trigger(Navigator::Post));
    EXPECT_EQ(komp.recordCount(), 1);

    radek("PASTA-Z");
    f.EditKStand_Mn->setText("1");
    ui.clearShown();
    // One box, the table's own; nothing after it.
    ui.answer(Button::Ok,
              "Položka s kombinací těchto čísel výrobků již existuje, položka nebude uložena",
              "Chyba");
    EXPECT_FALSE(f.NavigatorKomplet->trigger(Navigator::Post));
    EXPECT_EQ(ui.shown().size(), 1);
    komp.cancel();
    komp.refresh();
    EXPECT_EQ(komp.recordCount(), 1);
    komp.first();
    EXPECT_EQ(komp.field("KStand_Mn").asDecimal(), Decimal::fromDouble(0.5));
    f.closeRegister();
}

// A new product saved without its supplier: the table's own message with the box's caption on a
// second line, the focus in that box, and the form as it was (the number box open, the order
// code as typed), also when "&Ok" was clicked straight from the number box.
TEST_F(FormulVyrobkyTest, AMissingRequiredBoxIsNamedFocusedAndNothingElseChanges) {
    TFormulVyrobky f(*dm);
    f.openRegister();
    ukaz(f);
    f.NovyClick();
    pockej();
    f.edit("ObjCis")->setText("ABC-1");
    QLineEdit* cislo = f.edit("Cis_vyr")->lineEdit();
    cislo->setFocus();
    pockej();
    QTest::keyClicks(cislo, "4031");
    ui.answer(Button::Ok,
              "Prosím zadejte povinné položky (číslo výrobku)\nChybí položka: Dodavatel", "Chyba");
    QTest::mouseClick(f.ButtonOk, Qt::LeftButton);
    pockej();
    ui.verifyAllUsed();
    EXPECT_EQ(f.table().state(), TableState::Insert);
    EXPECT_TRUE(f.entryShown());
    EXPECT_TRUE(f.EditDodavatel->lineEdit()->hasFocus());
    EXPECT_TRUE(f.edit("Cis_vyr")->isEnabled());
    EXPECT_TRUE(f.seznam("Cis_Rada")->isEnabled());
    EXPECT_EQ(f.edit("Cis_vyr")->text(), "4031");
    EXPECT_EQ(f.edit("ObjCis")->text(), "ABC-1");
    // The supplier typed, "&Ok" saves the product with only its required boxes.
    QTest::keyClicks(f.EditDodavatel->lineEdit(), "barvy s.r.o.");
    QTest::mouseClick(f.ButtonOk, Qt::LeftButton);
    pockej();
    EXPECT_FALSE(f.entryShown());
    ASSERT_TRUE(f.table().locate("Cis_vyr", {4031}));
    EXPECT_EQ(f.table().field("Cis_Firmy").asInteger(), 7);
    EXPECT_EQ(f.table().field("ObjCis").asString(), "ABC-1");
    // A number left without an order code gives it the number, as leaving the box does.
    f.NovyClick();
    pockej();
    cislo->setFocus();
    pockej();
    QTest::keyClicks(cislo, "4032");
    f.EditDodavatel->setText("Barvy s.r.o.");
    f.edit("Cis_Firmy")->setText("7");
    QTest::mouseClick(f.ButtonOk, Qt::LeftButton);
    pockej();
    ASSERT_TRUE(f.table().locate("Cis_vyr", {4032}));
    EXPECT_EQ(f.table().field("ObjCis").asString(), "4032");
    f.closeRegister();
}

// The new product's number left by Tab settles it and moves on to the code designation; left
// by a click into another box it is settled too, and the focus stays where the click put it.
TEST_F(FormulVyrobkyTest, TheNumberLeftByAClickLeavesTheFocusInTheBoxClicked) {
    TFormulVyrobky f(*dm);
    f.openRegister();
    ukaz(f);
    for (const bool klik : {false, true}) {
        f.NovyClick();
        pockej();
        QLineEdit* cislo = f.edit("Cis_vyr")->lineEdit();
        cislo->setFocus(Qt::TabFocusReason);
        pockej();
        QTest::keyClicks(cislo, klik ? "4041" : "4040");
        if (klik)
            QTest::mouseClick(f.edit("Nazev")->lineEdit(), Qt::LeftButton);
        else
            f.edit("ObjCis")->lineEdit()->setFocus(Qt::TabFocusReason);
        pockej();
        EXPECT_FALSE(f.edit("Cis_vyr")->isEnabled());
        EXPECT_EQ(f.edit("ObjCis")->text(), klik ? "4041" : "4040");
        QWidget* kam = klik ? static_cast<QWidget*>(f.edit("Nazev")->lineEdit())
                            : static_cast<QWidget*>(f.seznam("Kod_Ozn1"));
        EXPECT_TRUE(kam->hasFocus() || kam->isAncestorOf(QApplication::focusWidget())) << klik;
        f.cancelEntry();
    }
    f.closeRegister();
}

// Leaving the bar code with a wrong check digit warns once, naming the right digit; the code is
// kept as typed and saved so.
TEST_F(FormulVyrobkyTest, AWrongEanCheckDigitIsWarnedOnceAndTheCodeKept) {
    TFormulVyrobky f(*dm);
    f.openRegister();
    ukaz(f);
    ASSERT_TRUE(f.table().locate("Cis_vyr", {1}));
    f.OpravaClick();
    QLineEdit* ean = f.edit("EAN13")->lineEdit();
    ean->setFocus();
    QTest::keyClicks(ean, "8591234040311");
    ui.answer(Button::Ok, "Chybná kontrolní číslice EAN: kód 8591234040311 má mít na konci 0",
              "Varování");
    f.edit("Nazev")->lineEdit()->setFocus();
    pockej();
    ui.verifyAllUsed();
    EXPECT_EQ(f.edit("EAN13")->text(), "8591234040311");
    // Said once: leaving the same code again is quiet, and so is a right code.
    ean->setFocus();
    f.edit("Nazev")->lineEdit()->setFocus();
    pockej();
    ean->setText("96385074");
    ean->setFocus();
    f.edit("Nazev")->lineEdit()->setFocus();
    pockej();
    ean->setText("8591234040311");
    EXPECT_TRUE(f.saveEntry());
    ASSERT_TRUE(f.table().locate("Cis_vyr", {1}));
    EXPECT_EQ(f.table().field("EAN13").asString(), "8591234040311");
    f.closeRegister();
}

// "Marže z MO %": the profit over the retail price without VAT, as its hint says. 65 with 21 %
// VAT bought at 35: 34,85 %.
TEST_F(FormulVyrobkyTest, RetailMarginIsTheProfitOverTheRetailPriceWithoutVat) {
    Table vyr(*db, "Ciselnik\\Vyrobky");
    add(vyr, {{"Cis_vyr", 2},
              {"Nazev", "Štětec"},
              {"Druh_Pol", "S"},
              {"DPH", 21},
              {"NC_Netto", 35},
              {"Faktor_Bal", 1},
              {"CenaZa", 1},
              {"MO_Cena", 65},
              {"Cis_Firmy", 7}});
    TFormulVyrobky f(*dm);
    f.openRegister();
    ASSERT_TRUE(f.table().locate("Cis_vyr", {2}));
    f.OpravaClick();
    EXPECT_EQ(f.LabelMarzeZMO->text(), "34,85");
    f.cancelEntry();
    f.closeRegister();
}

// The product form as the program makes it (the code lists wired by the shell): a foreign
// purchase price becomes the purchase price by the pricing engine's rate and the tariff's
// duty; 10 at 25,00 with a duty of 3,01 % is 257,52.
TEST_F(FormulVyrobkyTest, AForeignPurchasePriceIsConvertedOnTheFormAsTheProgramMakesIt) {
    zahranicniMeny({{QDate(2020, 1, 1), 24}, {QDate(2021, 1, 1), 25}});
    Table clo(*db, "Ciselnik\\Clo");
    add(clo, {{"Cis_celsaz", "32081090"}, {"Clo", 4.5}, {"Sleva_Eur", true}, {"Sazba_EUR", 33}});
    Table vyr(*db, "Ciselnik\\Vyrobky");
    vyr.open();
    vyr.setIndexName(QString());
    ASSERT_TRUE(vyr.findKey({1}));
    vyr.edit();
    vyr.field("Kod_Meny").setString("EUR");
    vyr.field("Cis_CelSaz").setString("32081090");
    vyr.post();
    vyr.close();
    TFormMenu menu;
    TCiselniky& c = PropojCiselniky(menu, *dm, [](const QString&, std::function<void()>) {});
    TFormulVyrobky& f = c.vyrobky();
    f.openRegister();
    ASSERT_TRUE(f.table().locate("Cis_vyr", {1}));
    f.OpravaClick();
    ASSERT_TRUE(f.edit("NC_Zahr"));
    f.vstupCeny(PoleCeny::NC_Zahr);
    pis(f, "NC_Zahr", "10");
    ui.answer(Button::Yes, QString::fromUtf16(kOtazkaPrepocetNC), "Dotaz");
    f.odchodCeny(PoleCeny::NC_Zahr);
    ui.verifyAllUsed();
    EXPECT_EQ(f.edit("NC_Netto")->text(), "257,52");
    ASSERT_TRUE(f.saveEntry());
    EXPECT_EQ(f.table().field("NC_Netto").asDecimal(), *Decimal::parse(QStringLiteral("257.52")));
    f.closeRegister();
}

// Tabbing through the foreign-price boxes of a product with foreign currencies on, as the user
// does on the form the program makes: a currency typed and left for "NC zahraniční", and boxes
// left unchanged, ask nothing and change no price; a foreign price typed asks, and No (also
// Escape) keeps the prices and follows them with the markups, never 0 and 999.
TEST_F(FormulVyrobkyTest, TabbingThroughForeignPriceBoxesKeepsThePurchasePrice) {
    zahranicniMeny({{QDate(2020, 1, 1), 25}});
    TFormMenu menu;
    TCiselniky& c = PropojCiselniky(menu, *dm, [](const QString&, std::function<void()>) {});
    TFormulVyrobky& f = c.vyrobky();
    f.openRegister();
    ukaz(f);
    ASSERT_TRUE(f.table().locate("Cis_vyr", {1}));
    f.OpravaClick();
    pockej();
    auto ceny = [&] {
        QStringList out;
        for (const char* p : {"NC_Netto", "Kalk_Prir", "PC_Zakl", "MO_Marze", "MO_Cena"})
            out << f.edit(QString::fromLatin1(p))->text();
        return out.join(' ').toStdString();
    };
    const std::string puvodni = ceny();
    EXPECT_EQ(puvodni, "245,90 21,00 297,50 50,00 446,30");
    QLineEdit* mena = f.edit("Kod_Meny")->lineEdit();
    QLineEdit* ncZahr = f.edit("NC_Zahr")->lineEdit();
    QLineEdit* nc = f.edit("NC_Netto")->lineEdit();
    auto tab = [](QWidget* w) {
        QTest::keyClick(w, Qt::Key_Tab);
        pockej();
    };

    // No currency: Tab from "Měna" goes on to the purchase price, which is left as it was.
    mena->setFocus(Qt::TabFocusReason);
    pockej();
    tab(mena);
    EXPECT_TRUE(nc->hasFocus());
    tab(nc);
    EXPECT_EQ(ceny(), puvodni);

    // A currency typed and Tab into and out of an empty foreign price: nothing asked.
    mena->setFocus(Qt::TabFocusReason);
    pockej();
    QTest::keyClicks(mena, "EUR");
    tab(mena);
    EXPECT_TRUE(ncZahr->hasFocus());
    tab(ncZahr);
    EXPECT_EQ(ceny(), puvodni);
    ui.verifyAllUsed();

    // A foreign price typed: 10 EUR at 25 is 250,00; No keeps the wholesale and retail prices
    // and gives their markups over the new purchase price.
    ncZahr->setFocus(Qt::TabFocusReason);
    pockej();
    QTest::keyClicks(ncZahr, "10");
    ui.answer(Button::No, QString::fromUtf16(kOtazkaPrepocetNC), "Dotaz");
    tab(ncZahr);
    ui.verifyAllUsed();
    EXPECT_EQ(ceny(), "250,00 19,00 297,50 47,54 446,30");
    // The same foreign price left again asks nothing.
    ncZahr->setFocus(Qt::TabFocusReason);
    pockej();
    tab(ncZahr);
    EXPECT_EQ(ceny(), "250,00 19,00 297,50 47,54 446,30");
    ASSERT_TRUE(f.saveEntry());
    EXPECT_EQ(f.table().field("NC_Netto").asDecimal(), Decimal(250));
    EXPECT_EQ(f.table().field("MO_Cena").asDecimal(), *Decimal::parse(QStringLiteral("446.3")));
    EXPECT_EQ(f.table().field("Kod_Meny").asString(), "EUR");
    f.hide();
    f.closeRegister();
}

// "Zákaznický ceník" of the form as the program makes it: the table stays open while the page
// is shown; a price added, a second one for the same customer refused, a price deleted.
TEST_F(FormulVyrobkyTest, CustomerPricesCanBeAddedRefusedTwiceAndDeleted) {
    TFormMenu menu;
    TCiselniky& c = PropojCiselniky(menu, *dm, [](const QString&, std::function<void()>) {});
    TFormulVyrobky& f = c.vyrobky();
    f.openRegister();
    ASSERT_TRUE(f.table().locate("Cis_vyr", {1}));
    f.CenikClick();
    Table& cenik = *dm->TCenik_ZAK;
    ASSERT_TRUE(cenik.active());
    EXPECT_TRUE(f.stranka(f.TabSheetCenik));
    f.NovaCenaClick();
    ASSERT_EQ(cenik.state(), TableState::Insert);
    f.EditCenikFirma->setText("7");
    f.EditCenikPC->setText("250");
    EXPECT_TRUE(f.UlozitCenuClick());
    EXPECT_EQ(cenik.recordCount(), 1);
    EXPECT_EQ(cenik.field("Cis_Vyr").asInteger(), 1);
    EXPECT_EQ(cenik.field("PC_ZAKL").asDecimal(), Decimal(250));
    f.NovaCenaClick();
    f.EditCenikFirma->setText("7");
    f.EditCenikPC->setText("240");
    ui.answer(Button::Ok, QString::fromUtf16(kCenaZakaznikaExistuje), "Chyba");
    EXPECT_FALSE(f.UlozitCenuClick());
    EXPECT_EQ(cenik.state(), TableState::Insert);
    f.SmazatCenuClick(); // the new row dropped
    EXPECT_EQ(cenik.recordCount(), 1);
    f.SmazatCenuClick(); // the stored price deleted, without a question
    EXPECT_EQ(cenik.recordCount(), 0);
    f.ZpetClick();
    EXPECT_FALSE(cenik.active());
    EXPECT_FALSE(f.entryShown());
    ui.verifyAllUsed();
    f.closeRegister();
}

} // namespace
} // namespace brix::test
