// The delivery-note and invoice entry forms offscreen: a note keyed in with its customer, terms and
// accounting unit, Enter in the quantity starting the next item, taken and gapped numbers, an
// unknown customer, cancelling an item restoring the totals, the Esc question, inserting before
// item 1 and renumbering with every sub-record moving, the closing from the form with its ledger,
// stock, reservation, product and invoice figures and the invoice's print, the closed note only
// looked at, random sequences of items and closings checked against the stock invariants, and
// the invoice form's kinds and customer without stock.
#include "sklad_fixture.h"

#include "ceny_datacis.h"
#include "formul_dl_vstup.h"
#include "formul_fav_vstup.h"
#include "formul_ucty_vstup_komp.h"
#include "formul_var_vyr_ks.h"
#include "rizeni_dokladu.h"
#include "sestava.h"
#include "util/numeric.h"
#include "uzavreni.h"
#include "varianty.h"
#include "vyber_vyrobku.h"

#include "editbox.h"
#include "statusbar.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <random>

namespace brix::test {
namespace {

// The receipt family, used here to bring stock in, and the delivery-note family the forms write.
const RodinaDokladu& P = *doklad::prijemka().sklad;
const RodinaDokladu& D = *doklad::dodaciList().sklad;

// Sends only a key press, delivered at once through sendEvent, with no release.
void klavesa(QWidget* w, int key) {
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// Fixture over the stock fixture that adds prices, stock from a closed receipt, a payment-terms
// code and three partners. It then builds the delivery-note entry whose modal form the tests
// drive.
class DLFormulareTest : public SkladTest {
protected:
    void SetUp() override {
        SkladTest::SetUp();
        // Wholesale 100 per piece for product 1, 50 for 2, 20 for 3; stock 10 of 1 at 10, 3 of 2
        // at 20, 20 of 3 at 5 in warehouse 1.
        db->exec("UPDATE ciselnik_vyrobky SET pc_zakl = 100, cenaza = 1, vaha = 2 WHERE "
                 "cis_vyr = 1");
        db->exec("UPDATE ciselnik_vyrobky SET pc_zakl = 50, cenaza = 1 WHERE cis_vyr = 2");
        db->exec("UPDATE ciselnik_vyrobky SET pc_zakl = 20, cenaza = 1 WHERE cis_vyr = 3");
        // A closed receipt is what puts the stock into warehouse 1, as set out in the comment
        // above.
        const int c = doklady->novy(P);
        doklady->uloz(P, c, pol(1, 1, "1", Decimal(10), Decimal(10)));
        doklady->uloz(P, c, pol(2, 2, "1", Decimal(3), Decimal(20)));
        doklady->uloz(P, c, pol(3, 3, "1", Decimal(20), Decimal(5)));
        // The receipt must close, or no stock exists for the notes to reserve and issue.
        EXPECT_TRUE(uzavri(P, c).ok());
        {
            Database::Transaction tr(*db);
            Table s(*db, QStringLiteral("Ciselnik\\Skonto"));
            s.open();
            s.insert();
            s.field("PC_skonto").setInteger(1);
            // Terms code 1: due in 14 days, with a 2% discount within 5 days. Every partner below
            // uses it.
            s.field("Splatnost").setInteger(14);
            s.field("Skonto_dni").setInteger(5);
            s.field("Skonto_pr").setFloat(2);
            s.field("Zpus_pl").setString("Převodní příkaz");
            s.post();
            Table f(*db, QStringLiteral("Ciselnik\\Firmy"));
            f.open();
            auto firma = [&](int cislo, const char* zkr, const QString& nazev, const char* ico,
                             bool jednotka) {
                f.insert();
                f.field("Cis_firmy").setInteger(cislo);
                f.field("Zkr_nazev").setString(zkr);
                f.field("Nazev").setString(nazev);
                f.field("ICO").setString(ico);
                f.field("Cis_obor").setInteger(1);
                f.field("Uc_jednotka").setBoolean(jednotka);
                f.field("PC_Skonto").setInteger(1);
                f.field("Dealer").setString("NOVAK");
                f.field("Zpus_platby").setString("Hotově");
                f.field("Bank_Ucet").setString("123456");
                f.post();
            };
            // Partner 2 is not an accounting unit but shares ICO "111" with partner 3, which is.
            // Partner 4 has no ICO, so no accounting unit can be found for it.
            firma(2, "ODBER", QStringLiteral("Odběratel a.s."), "111", false);
            firma(3, "CENTRALA", QStringLiteral("Centrála a.s."), "111", true);
            firma(4, "SAMOTNY", QStringLiteral("Samotný"), "", false);
            tr.commit();
        }
        // The rows above were written through separate Table objects. The data module's open
        // tables are refreshed so their cursors see those rows.
        for (Table* t : dm->tabulky())
            if (t->active()) t->refresh();
        // As the program starts: deleted items give their variant lines back.
        InstalujVraceniVariant(*dm);
        // The chooser must outlive the entry built on it.
        vyber = std::make_unique<VyberVyrobkuBezVolby>(*dm);
        vstup = VstupDodacihoListu(*dm, *vyber);
        // Clears the message boxes recorded during setup, so each test sees only its own.
        ui.clearShown();
    }
    void TearDown() override {
        // Undoes the preview hook and table settings that some tests change, so they do not carry
        // over to the next test.
        report::TSestava::installedWindows().preview = nullptr;
        nastaveniTabulky() = NastaveniTabulky();
        // The entry is dropped before the chooser it was built with, and both go before the base
        // fixture closes the data.
        vstup.reset();
        vyber.reset();
        SkladTest::TearDown();
    }

    Table& h() { return vstup->rizeni().hlavicka(); }
    Table& p() { return vstup->rizeni().polozky(); }

    // Registers the steps to run once the note form opens modally, then starts a new note. The
    // steps must end by closing the form, through OK, cancel, Esc or a closing, or the modal call
    // would not return.
    int novy(const std::function<void(TFormulDLVstup&)>& kroky) {
        ui.answerModal([&](QDialog&) { kroky(vstup->formular()); }, "TFormulDLVstup");
        return vstup->Novy("NOVAK");
    }
    // Opens an existing note on its items page and runs the steps in its form.
    int otevri(int cislo, const std::function<void(TFormulDLVstup&)>& kroky) {
        ui.answerModal([&](QDialog&) { kroky(vstup->formular()); }, "TFormulDLVstup");
        return vstup->Otevri(cislo, TFormulSkladVstup::Stranka::Polozky);
    }

    // The invoice form has no warehouse box, so the warehouse is set only where one exists. Each
    // Exit handler is called by hand, as leaving the box would call it.
    static void zakaznik(TFormulDLVstup& v, const char* zkratka = "odber") {
        if (v.EditSklad) {
            v.EditSklad->setText("1");
            v.PrenosSkladu();
        }
        v.ComboDruhCeny->setCurrentText("VO");
        v.ExitDruhCeny();
        v.EditZkrNazev->setText(zkratka);
        v.ExitFirma();
    }
    // An item keyed in: the product, the quantity, Enter (which starts the next item).
    static void polozka(TFormulDLVstup& v, const QString& vyrobek, const QString& mnozstvi) {
        // A read-only product box means no item is in edit, so a new item is started first.
        if (v.EditVyrobek->isReadOnly()) v.ClickNovaPol();
        v.EditVyrobek->setText(vyrobek);
        v.ExitVyrobek();
        v.EditMnozstvi->setText(mnozstvi);
        v.ExitMnozstvi();
        // Enter saves the item and opens a new empty line. Callers that end there drop that line
        // with ClickZrusPol or leave it to OK.
        klavesa(v.EditMnozstvi->lineEdit(), Qt::Key_Return);
    }
    // A note of the customer with 3 of product 1 and 1 of product 2; its number.
    int zakladniDoklad() {
        int cislo = 0;
        novy([&](TFormulDLVstup& v) {
            zakaznik(v);
            v.ButtonPolozkyClick();
            polozka(v, "1", "3");
            polozka(v, "2", "1");
            // Read while the form still has the new note as its current header.
            cislo = int(h().field("CIS_UCTU").asInteger());
            v.ButtonOkClick();
        });
        return cislo;
    }

    // Every message box shown since the last clearShown, as "caption: text".
    QStringList zpravy() {
        QStringList out;
        for (const ShownBox& b : ui.shownMessages())
            out << b.caption + ": " + b.text;
        return out;
    }
    // "PorCis" of every record of the table under the note.
    QList<int> radky(const QString& tabulka, int cislo, bool textem = false) {
        Table& t = kurzor(tabulka);
        QList<int> out;
        // The hasRecord check stops the walk on an empty table.
        for (t.first(); !t.eof() && t.hasRecord(); t.next()) {
            const bool jeho = textem ? t.field("Cis_Uctu").asString() == QString::number(cislo)
                                     : t.field("Cis_Uctu").asInteger() == cislo;
            if (jeho) out << int(t.field("PorCis").asInteger());
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    QList<qint64> vyrobkyPolozek(int cislo) {
        // Limited to the note's items and read in the table's order. The insert test shows that
        // this order follows item numbers.
        Table& t = kurzor(doklad::dodaciList().polozky);
        t.setRange({cislo}, {cislo});
        QList<qint64> out;
        for (t.first(); !t.eof() && t.hasRecord(); t.next())
            out << t.field("Cis_Vyr").asInteger();
        return out;
    }
    // A variant line for product 1, variant "M", quantity 1, under the given item number. Cis_Uctu
    // is written as text.
    void variantniRadek(int cislo, int porCis) {
        Table t(*db, QStringLiteral("Ext_Ucty\\DodListy\\Var_DL"));
        t.open();
        t.insert();
        t.field("Cis_Uctu").setString(QString::number(cislo));
        t.field("PorCis").setInteger(porCis);
        t.field("Cis_Vyr").setInteger(1);
        t.field("Varianta1").setString("M");
        t.field("Mnozstvi").setDecimal(Decimal(1));
        t.post();
    }

    std::unique_ptr<VyberVyrobkuBezVolby> vyber;
    std::unique_ptr<VstupDokladu> vstup;
};

TEST_F(DLFormulareTest, ANoteIsKeyedInWithItsCustomerAndEnterInTheQuantityStartsTheNextItem) {
    int cislo = 0;
    novy([&](TFormulDLVstup& v) {
        EXPECT_EQ(v.windowTitle(), "Dodací list");
        EXPECT_TRUE(v.ButtonVlozPol != nullptr);
        zakaznik(v);
        EXPECT_EQ(v.EditNazev->text(), "Odběratel a.s.");
        EXPECT_EQ(h().field("Cis_Firmy").asInteger(), 2);
        EXPECT_EQ(h().field("Zpus_Pl").asString(), "Hotově");
        EXPECT_EQ(h().field("UCET").asString(), "123456");
        // The terms of the customer's code, the due date with them.
        EXPECT_EQ(h().field("Splatnost").asInteger(), 14);
        EXPECT_EQ(h().field("Skonto_dni").asInteger(), 5);
        // With the terms' 14 days, the due date falls 14 days after the issue date.
        EXPECT_EQ(h().field("Dat_Vystav").asDateTime().daysTo(h().field("Dat_Splatn").asDateTime()),
                  14);
        // Not an accounting unit itself: the partner of its ICO that is.
        EXPECT_EQ(h().field("UJ_Cis").asInteger(), 3);
        EXPECT_EQ(h().field("UJ_Naz1").asString(), "Centrála a.s.");
        // The due date typed gives the days.
        v.EditDatSplatnosti->setText(
            h().field("Dat_Vystav").asDateTime().date().addDays(30).toString("d.M.yyyy"));
        v.ExitDatSplatnosti();
        EXPECT_EQ(h().field("Splatnost").asInteger(), 30);

        v.ButtonPolozkyClick();
        EXPECT_EQ(v.windowTitle(), "Odběratel a.s.");
        v.ClickNovaPol();
        EXPECT_TRUE(p().field("Cis_Vyr").isNull())
            << "a new line has no product until one is taken";
        v.EditVyrobek->setText("1");
        v.ExitVyrobek();
        v.EditMnozstvi->setText("3");
        v.ExitMnozstvi();
        // Leaving the quantity shows what is available; the reservation follows the save.
        EXPECT_EQ(v.LabelDisponMn->text(), Decimal(10).toString(2));
        klavesa(v.EditMnozstvi->lineEdit(), Qt::Key_Return);
        // Enter left a new line in edit, numbered 2 after the saved item 1.
        EXPECT_EQ(vstup->rizeni().rezim(), doklad::RizeniDokladu::Rezim::Nova);
        EXPECT_EQ(p().field("PorCis").asInteger(), 2);
        EXPECT_EQ(zasoba(1, "1").rezervace, Decimal(3));
        polozka(v, "2", "1");
        // The third line is dropped; the totals keep the two items.
        v.ClickZrusPol();
        EXPECT_EQ(h().field("Zaklad").asDecimal(), Decimal(350));
        EXPECT_EQ(v.StatusBar2->panelText(2), " Pol:zákaz");
        cislo = int(h().field("CIS_UCTU").asInteger());
        v.ButtonOkClick();
    });
    EXPECT_EQ(vyrobkyPolozek(cislo), (QList<qint64>{1, 2}));
    // The reservations made on save remain after the form closes, on both the warehouse and the
    // product.
    EXPECT_EQ(zasoba(1, "1").rezervace, Decimal(3));
    EXPECT_EQ(vyrobek(1).rezervace, Decimal(3));
    EXPECT_EQ(zasoba(2, "1").rezervace, Decimal(1));
    // An empty list from kontrola means the stock invariants hold.
    EXPECT_EQ(kontrola(), QStringList());
    ui.clearShown();
    EXPECT_TRUE(vstup->rizeni().KontrolaHlavicky());
    EXPECT_TRUE(ui.shownMessages().isEmpty());
}

TEST_F(DLFormulareTest, ATakenNumberStepsOnAndAGapBelowANewNumberIsReported) {
    const int prvni = zakladniDoklad();
    ASSERT_EQ(prvni, 1);
    ui.clearShown();
    novy([&](TFormulDLVstup& v) {
        EXPECT_FALSE(v.EditCisUctu->isReadOnly());
        // Number 1 is taken by the first note, so the form moves to the next free number, 2, and
        // says so.
        v.EditCisUctu->setText("1");
        v.ExitCisUctu();
        EXPECT_EQ(h().field("CIS_UCTU").asInteger(), 2);
        v.ButtonOkClick();
    });
    EXPECT_TRUE(zpravy().contains("Informace: Účet již existuje, zvyšuji číslo"))
        << zpravy().join('\n').toStdString();
    ui.clearShown();
    novy([&](TFormulDLVstup& v) {
        // Notes 1 and 2 exist, so typing 5 is accepted but leaves 3 and 4 unused. The message
        // names 4, the number just below.
        v.EditCisUctu->setText("5");
        v.ExitCisUctu();
        EXPECT_EQ(h().field("CIS_UCTU").asInteger(), 5);
        v.ButtonOkClick();
    });
    EXPECT_TRUE(zpravy().contains("Informace: Číslo účtu :(4) neexistuje, přerušená číselná řada"))
        << zpravy().join('\n').toStdString();
}

TEST_F(DLFormulareTest, AnUnknownCustomerIsRefusedAndOneWithoutAnAccountingUnitIsSaidSo) {
    novy([&](TFormulDLVstup& v) {
        bool chooser = false;
        // The chooser returning false stands for nothing chosen, so the header keeps no partner
        // and a warning follows.
        v.setVyberOdberatele([&](const QString& text) {
            chooser = true;
            EXPECT_EQ(text, "NIKDO");
            return false;
        });
        v.EditZkrNazev->setText("NIKDO");
        v.ExitFirma();
        EXPECT_TRUE(chooser) << "an unknown short name opens the partner chooser";
        EXPECT_TRUE(h().field("Cis_Firmy").isNull());
        EXPECT_EQ(zpravy(), QStringList{"Varování: Odběratel nenalezen"});
        ui.clearShown();
        // Partner 4 has no ICO, so no accounting unit is found and only a notice is shown.
        zakaznik(v, "samotny");
        EXPECT_EQ(h().field("Cis_Firmy").asInteger(), 4);
        EXPECT_TRUE(h().field("UJ_Cis").isNull());
        EXPECT_EQ(zpravy(), QStringList{"Upozornění: Firma není účetní jednotkou ani neexistuje "
                                        "adresa účetní jednotky"});
        // Cancel closes the form without saving.
        v.ButtonZrusClick();
    });
}

TEST_F(DLFormulareTest, CancellingAnItemRestoresTheTotalsAndEscAsksFirst) {
    const int c = zakladniDoklad();
    otevri(c, [&](TFormulDLVstup& v) {
        ASSERT_TRUE(p().findKey({c, 1}));
        v.ClickOpravPol();
        v.EditMnozstvi->setText("5");
        v.ExitMnozstvi();
        // Item 1 changed to 5 pieces gives 5 × 100 + 50 = 550. Cancelling the edit brings back the
        // stored 350.
        EXPECT_EQ(h().field("Zaklad").asDecimal(), Decimal(550));
        v.ClickZrusPol();
        EXPECT_EQ(h().field("Zaklad").asDecimal(), Decimal(350));
        // Esc with an item in edit asks; No leaves everything as it is.
        v.ClickOpravPol();
        v.EditMnozstvi->setText("6");
        v.ExitMnozstvi();
        // The answer is registered before Esc, because Esc asks at once.
        ui.answer(Button::No, "Chceš opravdu skončit bez záznamu", "Dotaz");
        klavesa(&v, Qt::Key_Escape);
        EXPECT_EQ(p().state(), TableState::Edit);
        // No keeps the item in edit with 6 pieces, 6 × 100 + 50 = 650. Yes then closes the form as
        // rejected.
        EXPECT_EQ(h().field("Zaklad").asDecimal(), Decimal(650));
        ui.answer(Button::Yes, "Chceš opravdu skončit bez záznamu", "Dotaz");
        klavesa(&v, Qt::Key_Escape);
        EXPECT_EQ(v.result(), QDialog::Rejected);
    });
    Table& hl = kurzor(doklad::dodaciList().hlavicka);
    ASSERT_TRUE(hl.findKey({c}));
    // None of the edits were saved, so the stored total and the reservation of 3 are as the note
    // had them.
    EXPECT_EQ(hl.field("Zaklad").asDecimal(), Decimal(350));
    EXPECT_EQ(zasoba(1, "1").rezervace, Decimal(3));
    EXPECT_EQ(kontrola(), QStringList());
}

// Inserting before item 1 and renumbering move the items' components, surcharges and variant
// lines with them.
TEST_F(DLFormulareTest, InsertBeforeItemOneAndRenumberingMoveEverySubRecord) {
    const int c = zakladniDoklad();
    // Surcharges on items 1 and 2, a component on item 2 and a variant line on item 1. All of them
    // must follow their items when numbers change.
    doklady->prirazka(c, 1, Decimal(1));
    doklady->prirazka(c, 2, Decimal(1));
    doklady->komponenta(D, c, 2, 3, Decimal(1), Decimal(5));
    variantniRadek(c, 1);
    const QString prir = QStringLiteral("Ext_Ucty\\DodListy\\Prir_DL");
    const QString komp = QStringLiteral("Ext_Ucty\\DodListy\\Komp_DL");
    const QString var = QStringLiteral("Ext_Ucty\\DodListy\\Var_DL");
    otevri(c, [&](TFormulDLVstup& v) {
        ASSERT_TRUE(p().findKey({c, 1}));
        // The new line takes number 1, and the existing items move up.
        v.Btn_VlozPolClick();
        EXPECT_EQ(vstup->rizeni().rezim(), doklad::RizeniDokladu::Rezim::Nova);
        EXPECT_EQ(p().field("PorCis").asInteger(), 1);
        // Not while an item is in edit.
        ui.clearShown();
        // A second insert while the new line is in edit is refused with a notice.
        v.Btn_VlozPolClick();
        EXPECT_EQ(zpravy(), QStringList{"Upozornění: Funkce je použitelná jen, pokud jsou všechny "
                                        "položky uložené"});
        v.EditVyrobek->setText("3");
        v.ExitVyrobek();
        v.EditMnozstvi->setText("2");
        v.ExitMnozstvi();
        v.ClickUlozPol();
        v.ButtonOkClick();
    });
    // Product 3 is now item 1. The surcharges move from 1 and 2 to 2 and 3, the component from 2
    // to 3, and the variant line from 1 to 2.
    EXPECT_EQ(vyrobkyPolozek(c), (QList<qint64>{3, 1, 2}));
    EXPECT_EQ(radky(prir, c), (QList<int>{2, 3}));
    EXPECT_EQ(radky(komp, c), QList<int>{3});
    EXPECT_EQ(radky(var, c, true), QList<int>{2});
    EXPECT_EQ(kontrola(), QStringList());

    otevri(c, [&](TFormulDLVstup& v) {
        ASSERT_TRUE(p().findKey({c, 2}));
        ui.answer(Button::Yes, "Chceš opravdu smazat položku");
        // Deletes item 2, the product 1 item, together with its surcharge and variant line.
        v.ClickSmazatPol();
        ui.answer(Button::Yes, "Opravdu chceš přečíslovat položky");
        // Renumbering closes the gap: items 1 and 3 become 1 and 2. The surcharge and component of
        // the old item 3 move to 2.
        v.ButtonPrecislujClick();
        v.ButtonOkClick();
    });
    EXPECT_EQ(vyrobkyPolozek(c), (QList<qint64>{3, 2}));
    EXPECT_EQ(radky(prir, c), QList<int>{2});
    EXPECT_EQ(radky(komp, c), QList<int>{2});
    EXPECT_EQ(radky(var, c, true), QList<int>{}) << "the deleted item's variant line went with it";
    // The only item of product 1 is gone, so nothing of it stays reserved.
    EXPECT_EQ(zasoba(1, "1").rezervace, Decimal(0));
    EXPECT_EQ(kontrola(), QStringList());
}

// A minimal invoice template: the print's name, copies and parameters are what it is tested for.
void sablonaFaktury(const QString& koren) {
    QDir(koren).mkpath("ext_ucty/FaVydane");
    QFile f(koren + "/ext_ucty/FaVydane/tisk_fa" + ZnTiskPripona() + ".pts");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("I,0,\"Faktura\"\r\nI,1,5,42,5\r\nI,2,0,826,1169,40,40,50,50,1,0\r\n"
            "T,2,NAZEV,0,0,100,16,Arial,9,0,0,0,0,238,\"\",0,0,0\r\n");
}

TEST_F(DLFormulareTest, ClosingFromTheFormIssuesTheStockMakesTheInvoiceAndPrintsIt) {
    sablonaFaktury(db->root());
    // The closing prints this many copies of the invoice, as the preview hook records.
    nastaveniProgramu().FAV_POCET_TISKU = 2;
    QString tisk;
    int kopie = 0;
    qsizetype parametry = 0;
    // Records the report's name, copies and parameter count instead of showing a preview.
    // Returning 0 lets the closing go on.
    report::TSestava::installedWindows().preview = [&](report::TSestava& s,
                                                       const report::PreviewRequest&) {
        tisk = s.ReportName();
        kopie = s.PrintCopies;
        parametry = s.Parametry.size();
        return 0;
    };
    int c = 0;
    novy([&](TFormulDLVstup& v) {
        zakaznik(v);
        v.ButtonPolozkyClick();
        polozka(v, "1", "3");
        polozka(v, "2", "1");
        // Product 5 is not a stock item, so it is invoiced but not issued.
        polozka(v, "5", "2"); // not a stock item: nothing to issue
        c = int(h().field("CIS_UCTU").asInteger());
        ui.answer(Button::Yes, "Chceš opravdu provést uzavření účtu");
        v.ClickUzavriDoklad();
        EXPECT_EQ(v.result(), QDialog::Accepted);
    });
    EXPECT_EQ(denik('D', c), (QStringList{"1 V 1 3 30", "2 V 1 1 20"}));
    // Warehouse 1 goes from 10 to 7 pieces of product 1 worth 70, and from 3 to 2 of product 2
    // worth 40. Both reservations are released.
    EXPECT_EQ(zasoba(1, "1"), (Stav{Decimal(7), Decimal(70), Decimal(0)}));
    EXPECT_EQ(vyrobek(1), (Stav{Decimal(7), Decimal(70), Decimal(0)}));
    EXPECT_EQ(zasoba(2, "1"), (Stav{Decimal(2), Decimal(40), Decimal(0)}));
    // State "2" is a closed note, and each of its three items is marked issued.
    EXPECT_EQ(stavDokladu(D, c), "2");
    for (int i : {1, 2, 3})
        EXPECT_EQ(stavPolozky(D, c, i), "V");
    Table& hl = kurzor(doklad::dodaciList().hlavicka);
    ASSERT_TRUE(hl.findKey({c}));
    EXPECT_TRUE(hl.field("Faktura").asBoolean());
    const int fa = int(hl.field("Cis_Doklad").asInteger());
    ASSERT_GT(fa, 0);
    Table& f = kurzor(QStringLiteral("Ext_Ucty\\FaVydane\\Hla_FaV"));
    ASSERT_TRUE(f.findKey({fa}));
    EXPECT_EQ(f.field("DruhFa").asString(), "FV");
    EXPECT_EQ(f.field("CIS_DOKLAD").asInteger(), c);
    EXPECT_EQ(f.field("ZAKLAD").asDecimal(), hl.field("Zaklad").asDecimal());
    EXPECT_EQ(f.field("Hmotnost").asDecimal(), hl.field("Hmotnost_Celk").asDecimal());
    EXPECT_EQ(f.field("NAZEV").asString(), "Odběratel a.s.");
    // The invoice carries all three items, the non-stock one included.
    EXPECT_EQ(radky(QStringLiteral("Ext_Ucty\\FaVydane\\Pol_Fav"), fa), (QList<int>{1, 2, 3}));
    // The invoice printed after the commit, as the closing prints it.
    EXPECT_TRUE(tisk.endsWith("tisk_fa" + ZnTiskPripona() + ".pts", Qt::CaseInsensitive))
        << tisk.toStdString();
    EXPECT_EQ(kopie, 2);
    EXPECT_EQ(parametry, 11);
    EXPECT_EQ(kontrola(), QStringList());

    // A closed note opens only to be looked at.
    otevri(c, [&](TFormulDLVstup& v) {
        // On a closed note none of the editing buttons is enabled.
        for (QPushButton* b : {v.ButtonNovaPol, v.ButtonVlozPol, v.ButtonPrecisluj,
                               v.ButtonUzavreniPol, v.ButtonOpravPol})
            EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
        EXPECT_TRUE(v.EditZkrNazev->isReadOnly());
        // Asking for a new item only switches to viewing, and the items stay as they were.
        v.ClickNovaPol();
        EXPECT_EQ(vstup->rizeni().rezim(), doklad::RizeniDokladu::Rezim::Prohlizeni);
        v.ButtonOkClick();
    });
    EXPECT_EQ(vyrobkyPolozek(c), (QList<qint64>{1, 2, 5}));
}

// A mixed paint: Enter in its quantity only moves on, leaving the box opens the components dialog,
// whose lines the item keeps and the closing issues from warehouse "". A product with variants:
// entering the quantity opens the variant dialog, whose total becomes the quantity.
TEST_F(DLFormulareTest, AMixedPaintTakesItsComponentsAndAVariantItemItsVariantLines) {
    {
        Database::Transaction tr(*db);
        Table k(*db, QStringLiteral("Ciselnik\\Vyr_Komp"));
        k.open();
        // Product 4 is mixed from products 2 and 3, half a unit of each per unit.
        for (qint64 kvyr : {2, 3}) {
            k.insert();
            k.field("Cis_Vyr").setInteger(4);
            k.field("KCisVyr").setInteger(kvyr);
            k.field("KObjCis").setString(QStringLiteral("OBJ%1").arg(kvyr));
            k.field("KNazev").setString(QStringLiteral("Složka %1").arg(kvyr));
            k.field("KStand_Mn").setFloat(0.5);
            k.field("KStand_PC").setFloat(8);
            k.post();
        }
        Table var(*db, QString::fromUtf16(varianty::kVarianty));
        var.open();
        // Product 1 gets variants M and L with 5 pieces each.
        for (const char* v : {"M", "L"}) {
            var.insert();
            var.field("Cis_Vyr").setInteger(1);
            var.field("Varianta1").setString(v);
            var.field("SklZas_ks").setDecimal(Decimal(5));
            var.post();
        }
        tr.commit();
    }
    // Turns on the variant handling that the variant dialog depends on. TearDown resets it.
    nastaveniTabulky().VERZETEXTIL = true;
    sablonaFaktury(db->root());
    report::TSestava::installedWindows().preview = [](report::TSestava&,
                                                      const report::PreviewRequest&) { return 0; };
    int c = 0;
    novy([&](TFormulDLVstup& v) {
        zakaznik(v);
        v.ButtonPolozkyClick();
        v.ClickNovaPol();
        v.EditVyrobek->setText("4");
        v.ExitVyrobek();
        v.EditMnozstvi->setText("2");
        // Enter here does not save the item, so it stays number 1 with no new line.
        klavesa(v.EditMnozstvi->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(p().field("PorCis").asInteger(), 1) << "Enter in a mixed paint starts no item";
        // Registered before ExitMnozstvi, which opens the components dialog. OK keeps the standard
        // component lines.
        ui.answerModal([](QDialog& d) { static_cast<TFormulUctyVstupKomp&>(d).ButtonOkClick(); },
                       "TFormulUctyVstupKomp");
        v.ExitMnozstvi();
        EXPECT_EQ(p().field("Mnozstvi").asDecimal(), Decimal(2));
        v.ClickUlozPol();

        // Starts an item of product 1 and answers the variant dialog with two counts. The dialog
        // opens when the quantity box gains focus, so the focus event must follow the
        // registration.
        auto varianty = [&](const char* l, const char* m) {
            v.ClickNovaPol();
            v.EditVyrobek->setText("1");
            v.ExitVyrobek();
            ui.answerModal(
                [l, m](QDialog& d) {
                    auto& f = static_cast<TFormulVarVyrKS&>(d);
                    ASSERT_EQ(f.boxy.size(), 2);
                    f.boxy[0]->setText(l);
                    f.boxy[1]->setText(m);
                    f.OkClick();
                },
                "TFormulVarVyrKS");
            QFocusEvent vstup(QEvent::FocusIn);
            QCoreApplication::sendEvent(v.EditMnozstvi->lineEdit(), &vstup);
        };
        // A new item dropped gives its variant lines back.
        varianty("1", "1");
        // Dropping the new item takes away the variant lines its dialog wrote.
        v.ClickZrusPol();
        EXPECT_EQ(radky(QStringLiteral("Ext_Ucty\\DodListy\\Var_DL"),
                        int(h().field("CIS_UCTU").asInteger()), true),
                  QList<int>{});
        varianty("2", "1");
        // The two counts, 2 and 1, add up to the quantity 3.
        EXPECT_EQ(TextNaCastku(v.EditMnozstvi->text()), Decimal(3));
        v.ExitMnozstvi();
        v.ClickUlozPol();
        c = int(h().field("CIS_UCTU").asInteger());
        ui.answer(Button::Yes, "Chceš opravdu provést uzavření účtu");
        // The variant case makes the closing ask a second question, so both answers are registered
        // before the click.
        ui.answer(Button::Yes, "Chceš účet opravdu uzavřít ?");
        v.ClickUzavriDoklad();
    });
    EXPECT_EQ(radky(QStringLiteral("Ext_Ucty\\DodListy\\Komp_DL"), c), (QList<int>{1, 1}));
    EXPECT_EQ(radky(QStringLiteral("Ext_Ucty\\DodListy\\Var_DL"), c, true), (QList<int>{2, 2}));
    EXPECT_EQ(stavDokladu(D, c), "2");
    // The components left warehouse "", the variant item its own.
    EXPECT_EQ(zasoba(2, "").ks, Decimal(-1));
    EXPECT_EQ(zasoba(3, "").ks, Decimal(-1));
    // Product 1 leaves warehouse 1 with its 3 pieces, 10 - 3 = 7.
    EXPECT_EQ(zasoba(1, "1").ks, Decimal(7));
    Table& var = kurzor(QString::fromUtf16(varianty::kVarianty));
    ASSERT_TRUE(var.findKey({1, "L", QString()}));
    EXPECT_EQ(var.field("SklZas_ks").asDecimal(), Decimal(3)) << "5 less the 2 of the kept item";
    EXPECT_EQ(kontrola(), QStringList());
}

// Two workstations on one note: while this form has the note open, another closes it. This form's
// closing is then refused and the other's closing stays whole.
TEST_F(DLFormulareTest, ANoteClosedMeanwhileByAnotherWorkstationIsNotClosedAgain) {
    sablonaFaktury(db->root());
    report::TSestava::installedWindows().preview = [](report::TSestava&,
                                                      const report::PreviewRequest&) { return 0; };
    const int c = zakladniDoklad();
    otevri(c, [&](TFormulDLVstup& v) {
        {
            // The other workstation: its own data module over the same root.
            TDataCis jiny(*db);
            // The other workstation's data module lives only in this block, so it is closed before
            // this form acts again.
            sklad::UzavreniDokladu u(jiny, doklad::dodaciList(), nastaveni);
            ui.answer(Button::Yes, "Chceš opravdu provést uzavření účtu");
            ASSERT_TRUE(UzavriDodaciList(u, c));
        }
        ui.clearShown();
        ui.answer(Button::Yes, "Chceš opravdu provést uzavření účtu");
        // This form still shows the note as open, but its closing is refused with a warning.
        v.ClickUzavriDoklad();
        EXPECT_EQ(zpravy(), (QStringList{"Dotaz: Chceš opravdu provést uzavření účtu",
                                         "Varování: Tento účet byl již uzavřen, opravu pohybu lze "
                                         "provést po stornu výdeje"}));
    });
    EXPECT_EQ(stavDokladu(D, c), "2");
    Table& hl = kurzor(doklad::dodaciList().hlavicka);
    ASSERT_TRUE(hl.findKey({c}));
    EXPECT_TRUE(hl.field("Faktura").asBoolean());
    // The other workstation's closing made invoice 1 and the journal lines once. Neither is
    // repeated.
    EXPECT_EQ(hl.field("Cis_Doklad").asInteger(), 1);
    EXPECT_EQ(denik('D', c), (QStringList{"1 V 1 3 30", "2 V 1 1 20"}));
    EXPECT_EQ(kontrola(), QStringList());
}

// Random notes keyed in through the form: items added, changed and deleted, notes closed; after
// every step the stock invariants hold (reservations included), and every closed note's invoice
// has its items one for one.
TEST_F(DLFormulareTest, RandomNotesKeepTheStockInvariantsAndTheirInvoices) {
    sablonaFaktury(db->root());
    report::TSestava::installedWindows().preview = [](report::TSestava&,
                                                      const report::PreviewRequest&) { return 0; };
    // Without the stock check the closing asks nothing more, and stock may go below zero.
    nastaveniProgramu().OkKontrolaSkladu = false;
    vstup = VstupDodacihoListu(*dm, *vyber);
    // A fixed seed makes every run take the same steps.
    std::mt19937 nahoda(34);
    auto cislo = [&](int od, int do_) {
        return std::uniform_int_distribution<int>(od, do_)(nahoda);
    };
    QList<int> uzavrene;
    for (int doklad = 0; doklad < 6; ++doklad) {
        novy([&](TFormulDLVstup& v) {
            zakaznik(v);
            v.ButtonPolozkyClick();
            const int c = int(h().field("CIS_UCTU").asInteger());
            for (int krok = 0; krok < 12; ++krok) {
                // Half the steps add an item, three in ten change one and two in ten delete the
                // first. A note without items always adds.
                const int co = cislo(0, 9);
                if (co < 5 || !p().hasRecord()) {
                    polozka(v, QString::number(cislo(1, 4)), QString::number(cislo(1, 4)));
                    // Drops only the empty line opened by Enter. The item itself was already
                    // saved.
                    v.ClickZrusPol(); // the line Enter started
                } else if (co < 8) {
                    // A random number may belong to a deleted item, so when it is not found the
                    // first item is changed instead.
                    if (!p().findKey({c, cislo(1, vstup->rizeni().dalsiPorCis() - 1)})) p().first();
                    v.ClickOpravPol();
                    v.EditMnozstvi->setText(QString::number(cislo(1, 6)));
                    v.ExitMnozstvi();
                    v.ClickUlozPol();
                } else {
                    p().first();
                    ui.answer(Button::Yes, "Chceš opravdu smazat položku");
                    v.ClickSmazatPol();
                }
                ASSERT_EQ(kontrola(), QStringList()) << "note " << c << " step " << krok;
            }
            // Only even-numbered notes that have items are closed. The rest are saved open.
            if (doklad % 2 == 0 && p().hasRecord()) {
                ui.answer(Button::Yes, "Chceš opravdu provést uzavření účtu");
                v.ClickUzavriDoklad();
                uzavrene << c;
            } else {
                v.ButtonOkClick();
            }
        });
        ASSERT_EQ(kontrola(), QStringList());
    }
    ASSERT_FALSE(uzavrene.isEmpty());
    for (int c : uzavrene) {
        ASSERT_EQ(stavDokladu(D, c), "2");
        Table& hl = kurzor(doklad::dodaciList().hlavicka);
        ASSERT_TRUE(hl.findKey({c}));
        const int fa = int(hl.field("Cis_Doklad").asInteger());
        Table& pd = kurzor(doklad::dodaciList().polozky);
        Table& pf = kurzor(QStringLiteral("Ext_Ucty\\FaVydane\\Pol_Fav"));
        pd.setRange({c}, {c});
        pf.setRange({fa}, {fa});
        int pocet = 0;
        // Walks the note's items and the invoice's items side by side. Each pair must agree in
        // number, product, quantity and price.
        for (pd.first(), pf.first(); !pd.eof() && pd.hasRecord(); pd.next(), pf.next(), ++pocet) {
            ASSERT_TRUE(pf.hasRecord());
            EXPECT_EQ(pf.field("PORCIS").asInteger(), pd.field("PorCis").asInteger());
            EXPECT_EQ(pf.field("CIS_VYR").asInteger(), pd.field("Cis_Vyr").asInteger());
            EXPECT_EQ(pf.field("MNOZSTVI").asDecimal(), pd.field("Mnozstvi").asDecimal());
            EXPECT_EQ(pf.field("PC_NETTOC").asDecimal(), pd.field("PC_NettoC").asDecimal());
        }
        EXPECT_GT(pocet, 0);
        // One step past the note's last item, the invoice must have nothing left either.
        pf.next();
        EXPECT_TRUE(pf.eof() || !pf.hasRecord()) << "the invoice has no item more than its note";
    }
}

// The invoice written by hand: its kinds are those of its DruhFa, its customer brings no payment
// method, currency or print variants and no word of a missing accounting unit, and its items
// reserve nothing.
TEST_F(DLFormulareTest, AnInvoiceIsWrittenByHandWithoutStock) {
    auto fav = VstupFakturyVydane(*dm, *vyber);
    {
        Database::Transaction tr(*db);
        Table d(*db, QStringLiteral("Ciselnik\\Druhy_uctu"));
        d.open();
        d.insert();
        // An advance kind "ZAL" for invoice type FZ. A standard FV invoice must not offer it.
        d.field("Typ_Uctu").setString("FZ");
        d.field("Druh").setString("ZAL");
        d.post();
        tr.commit();
    }
    int c = 0;
    ui.answerModal(
        [&](QDialog&) {
            TFormulFaVVstup& v = fav->formular();
            EXPECT_EQ(v.windowTitle(), "Faktura vydaná");
            // The invoice form has no closing and no warehouse box, because an invoice written by
            // hand issues no stock.
            EXPECT_FALSE(v.ButtonUzavreni->isVisible());
            EXPECT_EQ(v.EditSklad, nullptr);
            EXPECT_EQ(v.ComboDruh->findText("ZAL"), -1);
            Table& hf = fav->rizeni().hlavicka();
            EXPECT_EQ(hf.field("DruhFa").asString(), "FV");
            zakaznik(v, "samotny");
            EXPECT_EQ(hf.field("CIS_FIRMY").asInteger(), 4);
            EXPECT_TRUE(hf.field("ZPUS_PL").isNull());
            // Partner 4 gives no payment method and raises no notice about a missing accounting
            // unit on an invoice.
            EXPECT_TRUE(zpravy().isEmpty()) << zpravy().join('\n').toStdString();
            v.ButtonPolozkyClick();
            polozka(v, "1", "3");
            // Drops the empty line left by Enter, so the invoice keeps 3 × 100 = 300.
            v.ClickZrusPol();
            c = int(hf.field("CIS_UCTU").asInteger());
            EXPECT_EQ(hf.field("ZAKLAD").asDecimal(), Decimal(300));
            v.ButtonOkClick();
        },
        "TFormulFaVVstup");
    // The form opens inside Novy, which runs the steps registered above.
    fav->Novy("NOVAK");
    // Invoice items reserve nothing, on the warehouse or the product.
    EXPECT_EQ(zasoba(1, "1").rezervace, Decimal(0));
    EXPECT_EQ(vyrobek(1).rezervace, Decimal(0));
    // An advance invoice offers the advance kinds.
    db->exec("UPDATE ext_ucty_favydane_hla_fav SET druhfa = 'FZ'");
    fav->rizeni().hlavicka().refresh();
    ui.answerModal(
        [&](QDialog&) {
            EXPECT_GE(fav->formular().ComboDruh->findText("ZAL"), 0);
            fav->formular().ButtonOkClick();
        },
        "TFormulFaVVstup");
    // Reopened as FZ, the form offers the advance kind.
    fav->Otevri(c);
    EXPECT_EQ(kontrola(), QStringList());
}

} // namespace
} // namespace brix::test
