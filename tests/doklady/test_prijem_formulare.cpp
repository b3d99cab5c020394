// The receipt register and entry form offscreen: a receipt made, filled, closed, reversed and
// closed again through the forms; deleting a receipt with items; leaving an edited item with
// Cancel; the import of receipts from foreign tables; the refusals and messages of closed and
// open receipts; VAT added to the prices; the ranges; the item report's work table; a server
// connection lost while an item is saved.
#include "sklad_fixture.h"

#include "golden_files.h"

#include "formats/table.h"
#include "formul_dl_nastav_kontrolu.h"
#include "formul_iprij_grid.h"
#include "formul_iprij_vstup.h"
#include "import_dokladu.h"
#include "kontrola_dokladu.h"
#include "rizeni_dokladu.h"
#include "uzavreni.h"
#include "vyber_vyrobku.h"

#include "datagrid.h"
#include "demo.h"
#include "dialogs/criteria_dialogs.h"
#include "editbox.h"
#include "statusbar.h"
#include "util/path_resolver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>

namespace brix::test {
namespace {

class PrijemFormulareTest : public SkladTest {
protected:
    // The base SetUp runs first because everything here is built on the data module it opens. The
    // issuer callback returns the fixed name "NOVAK", which the first test reads back from the
    // header's Vystavil field. Shown boxes are cleared after the register opens, so boxy() lists
    // only what each test causes.
    void SetUp() override {
        SkladTest::SetUp();
        // The forms read the run's settings; the fixture's are the defaults.
        vyber = std::make_unique<VyberVyrobkuBezVolby>(*dm);
        grid =
            std::make_unique<TFormulIPrijGrid>(*dm, *vyber, [] { return QStringLiteral("NOVAK"); });
        grid->openRegister();
        ui.clearShown();
    }
    // The register is closed before it is destroyed. The grid is reset before the chooser because
    // the grid was constructed with a reference to *vyber and must not outlive it.
    void TearDown() override {
        grid->closeRegister();
        grid.reset();
        vyber.reset();
        SkladTest::TearDown();
    }

    // The receipt header table of the data module. Tests position it with findKey and read its
    // current record.
    Table& h() { return *dm->TableHlaPrij; }
    // The entry form belongs to the register grid. It is the same object that is shown modally, so
    // the callbacks below reach it through this accessor.
    TFormulIPrijVstup& f() { return grid->vstup(); }

    // The boxes' texts, then the box left as the user leaves it.
    static void napis(EditBox* b, const QString& text) { b->setText(text); }

    // "&Nový" with the entry form driven by `kroky`.
    void novy(const std::function<void(TFormulIPrijVstup&)>& kroky) {
        // `kroky` runs while the form is shown modally inside ClickNovyZaznam. It is captured by
        // reference, and novy's frame is still live when it runs because the click returns before
        // novy does.
        ui.answerModal([&](QDialog&) { kroky(f()); }, QStringLiteral("TFormulIPrijVstup"));
        grid->ClickNovyZaznam();
    }

    // A new receipt into warehouse 1 at purchase prices, on its items page.
    static void naPolozky(TFormulIPrijVstup& v) {
        // The warehouse and the price kind are set on the header before the items page is opened.
        // NC is chosen here so that the items take purchase prices, e.g. 10 for product 1 and 20
        // for product 2.
        napis(v.EditSklad, "1");
        v.PrenosSkladu();
        v.ComboDruhCeny->setCurrentText("NC");
        v.ButtonPolozkyClick();
    }

    // The items page: a new item of the product with the quantity, finished by Enter.
    void polozka(TFormulIPrijVstup& v, const QString& vyrobek, const QString& mnozstvi) {
        // The steps keep the form's order. ExitVyrobek loads the product, which also unlocks the
        // quantity box, as the Enter test shows. ExitMnozstvi recomputes the line. Only then is
        // the item saved.
        v.ClickNovaPol();
        napis(v.EditVyrobek, vyrobek);
        v.ExitVyrobek();
        v.EditMnozstvi->setText(mnozstvi);
        v.ExitMnozstvi();
        v.ClickUlozPol();
    }

    // A receipt of 5 pieces of product 1 and 3 of product 2 at their purchase prices, made
    // through the forms; its number.
    int prijemka() {
        // The number is read from the header while the form is still open, before OK. If the
        // callback never runs, it stays 0, which is why callers check c > 0. The header total
        // comes out as 5*10 + 3*20 = 110.
        int cislo = 0;
        novy([&](TFormulIPrijVstup& v) {
            naPolozky(v);
            polozka(v, "1", "5");
            polozka(v, "2", "3");
            cislo = int(h().field("CIS_UCTU").asInteger());
            v.ButtonOkClick();
        });
        return cislo;
    }

    // findKey only moves the table. syncToTable then moves the grid's current row onto the
    // receipt, so that the menu commands act on it. On a miss the grid is left where it was.
    bool najdi(int cislo) {
        if (!h().findKey({cislo})) return false;
        grid->DbGrid1->syncToTable();
        return true;
    }

    // Only message boxes are kept, as "caption: text", in the order they were shown. Every other
    // kind of shown box is skipped.
    QStringList boxy() {
        QStringList out;
        for (const ShownBox& b : ui.shown())
            if (b.kind == ShownBox::Kind::Message) out << b.caption + ": " + b.text;
        return out;
    }

    std::unique_ptr<VyberVyrobkuBezVolby> vyber;
    std::unique_ptr<TFormulIPrijGrid> grid;
};

// The document state goes from "0" (open) to "2" (closed), then to "S" after the reversal and back
// to "2". After the reversal, item 1 carries state "P".
TEST_F(PrijemFormulareTest, NewItemsCloseReverseCloseThroughTheForms) {
    const int c = prijemka();
    ASSERT_GT(c, 0);
    // With the receipt open, product 1 and product 2 are only reserved: -5 and -3, minus because
    // it is a receipt. The closing below turns the reservation into stock.
    EXPECT_EQ(stavDokladu(*doklad::prijemka().sklad, c), "0");
    // The items reserve while open (a receipt lowers the reservation) and the totals follow.
    EXPECT_EQ(zasoba(1, "1").rezervace, Decimal(-5));
    EXPECT_EQ(zasoba(2, "1").rezervace, Decimal(-3));
    ASSERT_TRUE(najdi(c));
    // 5 pieces at 10 plus 3 pieces at 20 gives a warehouse-price total of 110.
    EXPECT_EQ(h().field("Cena_SklCelk").asDecimal(), Decimal(5 * 10 + 3 * 20));
    EXPECT_EQ(h().field("Vystavil").asString(), "NOVAK");
    EXPECT_EQ(kontrola(), QStringList());

    ui.answer(Button::Yes, "Chceš opravdu provést uzavření účtu", "Dotaz");
    // The closing question is asked inside MenuUzavi1Click, so its answer has to be set up before
    // the click.
    grid->MenuUzavi1Click();
    EXPECT_EQ(stavDokladu(*doklad::prijemka().sklad, c), "2");
    // After closing, product 1 holds 5 pieces worth 50 (5 × 10) and no longer has a reservation.
    // The journal gets one line for each item.
    EXPECT_EQ(zasoba(1, "1"), (Stav{Decimal(5), Decimal(50), Decimal()}));
    EXPECT_EQ(denik('P', c), (QStringList{"1 P 1 5 50", "2 P 1 3 60"}));
    EXPECT_EQ(kontrola(), QStringList());

    ui.clearShown();
    ASSERT_TRUE(najdi(c));
    ui.answer(Button::Yes, "Chceš opravdu stornovat pohyby a opravovat příjem zboží ?", "Dotaz");
    // The reversal removes the receipt's journal lines and its stock, and brings back the
    // reservation of -5. The receipt is left open for editing.
    grid->Stornodokladu1Click();
    EXPECT_EQ(stavDokladu(*doklad::prijemka().sklad, c), "S");
    EXPECT_EQ(denik('P', c), QStringList());
    EXPECT_EQ(zasoba(1, "1"), (Stav{Decimal(), Decimal(), Decimal(-5)}));
    EXPECT_EQ(stavPolozky(*doklad::prijemka().sklad, c, 1), "P");
    EXPECT_EQ(kontrola(), QStringList());

    // A reversed receipt is edited and closed again from the entry form.
    ASSERT_TRUE(najdi(c));
    // Item 1 is reopened by its number and its quantity raised to 6, then the receipt is closed
    // from inside the form. The journal then shows 6 × 10 = 60 for item 1, while item 2 keeps its
    // 60.
    ui.answerModal(
        [&](QDialog&) {
            f().EditPorCis->setText("1");
            f().EnterPorCis();
            f().EditMnozstvi->setText("6");
            f().ExitMnozstvi();
            f().ClickUlozPol();
            ui.answer(Button::Yes, "Chceš opravdu provést uzavření účtu");
            f().ClickUzavriDoklad();
        },
        "TFormulIPrijVstup");
    grid->MenuClickPolozky();
    EXPECT_EQ(stavDokladu(*doklad::prijemka().sklad, c), "2");
    EXPECT_EQ(denik('P', c), (QStringList{"1 P 1 6 60", "2 P 1 3 60"}));
    EXPECT_EQ(zasoba(1, "1"), (Stav{Decimal(6), Decimal(60), Decimal()}));
    EXPECT_EQ(kontrola(), QStringList());
}

// The calls are made in the same order as the expected list in boxy(). First comes a reversal of
// an open receipt, which is refused. Then the receipt is closed, and the edit, delete and VAT
// commands are each refused. The VAT refusal carries the same text as the edit refusal.
TEST_F(PrijemFormulareTest, ClosedReceiptsRefuseEditingDeletingAndVatAndOpenOnesRefuseReversal) {
    const int c = prijemka();
    ASSERT_TRUE(najdi(c));
    ui.clearShown();
    ui.answer(Button::Ok, "není uzavřen");
    grid->Stornodokladu1Click();
    ui.answer(Button::Yes, "Chceš opravdu provést uzavření účtu");
    grid->MenuUzavi1Click();
    ASSERT_TRUE(najdi(c));
    ui.answer(Button::Ok, "Storno pohybů");
    grid->Oprava1Click();
    ui.answer(Button::Ok, "Nelze smazat");
    grid->Smazat1Click();
    ui.answer(Button::Ok, "Storno pohybů");
    grid->PidatkcenDPH1Click();
    // "&Položky" shows a closed receipt for viewing.
    ui.answer(Button::Ok, "budete pouze prohlížet");
    // The closed receipt opens only for viewing, and ButtonZrusClick leaves it again.
    ui.answerModal([&](QDialog&) { f().ButtonZrusClick(); }, "TFormulIPrijVstup");
    grid->MenuClickPolozky();
    EXPECT_EQ(boxy(),
              (QStringList{"Upozornění: Tento účet není uzavřen, storno nebude provedeno",
                           "Dotaz: Chceš opravdu provést uzavření účtu",
                           "Varování: Uzavřený účet nelze editovat, použijte funkci \"Storno "
                           "pohybů\"",
                           "Varování: Nelze smazat uzavřený účet",
                           "Varování: Uzavřený účet nelze editovat, použijte funkci \"Storno "
                           "pohybů\"",
                           "Upozornění: Uzavřený účet nelze editovat, budete pouze prohlížet"}));
    // The refused delete left the receipt in place and still closed.
    EXPECT_TRUE(h().findKey({c}));
    EXPECT_EQ(stavDokladu(*doklad::prijemka().sklad, c), "2");
}

// Two receipts are made, so product 1 is reserved -10 in all. Deleting c must leave exactly the -5
// of receipt d. The first "No" shows that declining keeps the receipt.
TEST_F(PrijemFormulareTest, DeletingAReceiptDeletesItsItemsAndGivesBackTheirReservation) {
    const int c = prijemka();
    const int d = prijemka();
    ASSERT_TRUE(najdi(c));
    ui.answer(Button::No, "Chceš opravdu smazat větu ?");
    grid->Smazat1Click();
    EXPECT_TRUE(h().findKey({c}));
    ASSERT_TRUE(najdi(c));
    ui.answer(Button::Yes, "Chceš opravdu smazat větu ?", "Dotaz");
    grid->Smazat1Click();
    EXPECT_FALSE(h().findKey({c}));
    // The items cursor is narrowed to receipt c's key. No record at first() means every item of c
    // was deleted along with its header.
    Table& p = kurzor(doklad::prijemka().polozky);
    p.setRange({c}, {c});
    p.first();
    EXPECT_FALSE(p.hasRecord());
    // The other receipt still reserves its own.
    EXPECT_EQ(zasoba(1, "1").rezervace, Decimal(-5));
    EXPECT_TRUE(h().findKey({d}));
    EXPECT_EQ(kontrola(), QStringList());
}

// Item 1 is raised from 5 to 8 without being saved. The form's label already shows 8*10 + 3*20 =
// 140, yet after leaving, the stored total of 110 and the reservation of -5 are unchanged.
TEST_F(PrijemFormulareTest, CancellingAnEditedItemLeavesTheItemTotalsAndReservationAsStored) {
    const int c = prijemka();
    ASSERT_TRUE(najdi(c));
    const Decimal skl = h().field("Cena_SklCelk").asDecimal();
    ui.answerModal(
        [&](QDialog&) {
            f().EditPorCis->setText("1");
            f().EnterPorCis();
            f().EditMnozstvi->setText("8");
            f().ExitMnozstvi();
            EXPECT_EQ(f().LabelSklCenaC->text(), Decimal(8 * 10 + 3 * 20).toString(2));
            // No to the question keeps the form; Yes leaves without the change.
            ui.answer(Button::No, "Chceš opravdu skončit bez záznamu");
            f().ButtonZrusClick();
            // After "No" the form stays shown. A second Cancel with "Yes" is needed to close it.
            EXPECT_TRUE(f().isVisible());
            ui.answer(Button::Yes, "Chceš opravdu skončit bez záznamu");
            f().ButtonZrusClick();
        },
        "TFormulIPrijVstup");
    grid->MenuClickPolozky();
    ASSERT_TRUE(h().findKey({c}));
    EXPECT_EQ(h().field("Cena_SklCelk").asDecimal(), skl);
    EXPECT_EQ(zasoba(1, "1").rezervace, Decimal(-5));
    EXPECT_EQ(kontrola(), QStringList());
}

// Number c is typed into a new receipt. On leaving the box it steps to c+1 and locks the number
// box, while the kind "PRI", chosen before the box was left, survives.
TEST_F(PrijemFormulareTest, ANewReceiptStepsOverATakenNumberAndKeepsTheEnteredKind) {
    const int c = prijemka();
    novy([&](TFormulIPrijVstup& v) {
        napis(v.EditCisUctu, QString::number(c));
        v.ComboDruh->setCurrentText("PRI");
        ui.answer(Button::Ok, "Účet již existuje, zvyšuji číslo", "Informace");
        v.ExitCisUctu();
        EXPECT_EQ(v.EditCisUctu->text(), QString::number(c + 1));
        EXPECT_TRUE(v.EditCisUctu->isReadOnly());
        EXPECT_EQ(v.ComboDruh->currentText(), "PRI");
        v.ButtonOkClick();
    });
    EXPECT_TRUE(h().findKey({c + 1}));
    EXPECT_EQ(h().field("DRUH").asString(), "PRI");
}

// Product 1's price becomes 10 × 1.21 = 12.10, so its line is 5 × 12.10 = 60.50. Product 2's
// becomes 20 × 1.21 = 24.20, so its line is 3 × 24.20 = 72.60. The header total follows as 133.10.
TEST_F(PrijemFormulareTest, AddingVatMultipliesByTheProductsRateAndTheHeaderTotalsFollow) {
    const int c = prijemka();
    ASSERT_TRUE(najdi(c));
    ui.answer(Button::Yes, "Chcete přidat DPH k ceně příjmu?", "Dotaz");
    grid->PidatkcenDPH1Click();
    Table& p = kurzor(doklad::prijemka().polozky);
    ASSERT_TRUE(p.findKey({c, 1}));
    // Product 1 has a rate of 21 %: 10 becomes 12.10.
    EXPECT_EQ(p.field("Cena_Skl").asDecimal(), Dec("12.1"));
    EXPECT_EQ(p.field("Cena_SklC").asDecimal(), Dec("60.5"));
    ASSERT_TRUE(h().findKey({c}));
    EXPECT_EQ(h().field("Cena_SklCelk").asDecimal(), Dec("60.5") + Dec("72.6"));
    EXPECT_EQ(kontrola(), QStringList());
}

TEST_F(PrijemFormulareTest, RangesFilterByPeriodAndIssuerAndTheNumberRangeShowsOne) {
    const int c = prijemka();
    prijemka();
    {
        // The change is committed in its own transaction before the register filters, so that the
        // filter reads the changed date and issuer.
        Database::Transaction tr(*db);
        ASSERT_TRUE(h().findKey({c}));
        h().edit();
        h().field("Dat_Vystaveni").setDateTime(QDateTime(QDate(2020, 5, 1), {}));
        h().field("Vystavil").setString("O'Brien");
        h().post();
        tr.commit();
    }
    ui.answerModal(
        [](QDialog& d) {
            auto& o = static_cast<TFormulVyrFiltrTiskS&>(d);
            o.EditDatumOd->setText("1.1.2020");
            o.EditDatumDo->setText("31.12.2020");
            o.ButtonOkClick();
        },
        "FormulVyrFiltrTiskS");
    // The year filter keeps only receipt c, and the status bar reports the filter as on.
    grid->DatumVystav1Click();
    EXPECT_TRUE(h().filtered());
    EXPECT_EQ(h().recordCount(), 1);
    EXPECT_EQ(grid->StatusBar1->panelText(0), "Filtr zapnut");
    // An apostrophe in the name is a letter of the name.
    ui.answerInput("o'bri", "Rozsah");
    // The issuer range "o'bri" is lower case and shorter than "O'Brien", yet it still matches
    // receipt c.
    grid->MenuRozsahVystavil1Click();
    EXPECT_EQ(h().recordCount(), 1);
    h().first();
    EXPECT_EQ(h().field("CIS_UCTU").asInteger(), c);
    ui.answerInput(QString::number(c), "Rozsah");
    // The filter is switched off before the number range, so the single row comes from the range
    // alone.
    grid->bezFiltruClick();
    grid->MenuClickRozsahCisUctu();
    EXPECT_EQ(h().recordCount(), 1);
}

// A price below zero is refused on saving the item, naming it (a return is a negative
// quantity): nothing is saved and the box keeps what was typed. A negative quantity at a
// price above zero is a return and is saved.
TEST_F(PrijemFormulareTest, ANegativePriceIsRefusedNamingTheItemAndAReturnIsAccepted) {
    // A price of -10 is refused both on saving the item and on OK. The table stays in its writing
    // state, and the typed value stays in the box. pendingAnswers() == 0 confirms that both
    // refusals appeared. Changing to a price of 10 with a quantity of -2 saves the return as the
    // receipt's only item.
    int cislo = 0;
    novy([&](TFormulIPrijVstup& v) {
        naPolozky(v);
        v.ClickNovaPol();
        napis(v.EditVyrobek, "1");
        v.ExitVyrobek();
        v.EditMnozstvi->setText("5");
        v.ExitMnozstvi();
        v.EditCenaSkl->setText("-10");
        ui.answer(Button::Ok, "Položka 1 „Výrobek 1“ má zápornou cenu", "Chyba");
        v.ClickUlozPol();
        EXPECT_EQ(v.EditCenaSkl->text(), "-10");
        EXPECT_NE(dm->TablePolPrij->state(), TableState::Browse); // still being written
        ui.answer(Button::Ok, "zápornou cenu", "Chyba");
        v.ButtonOkClick(); // the same refusal: the form stays
        EXPECT_TRUE(ui.pendingAnswers() == 0);
        v.EditCenaSkl->setText("10");
        v.EditMnozstvi->setText("-2");
        v.ExitMnozstvi();
        v.ClickUlozPol();
        cislo = int(h().field("CIS_UCTU").asInteger());
        v.ButtonOkClick();
    });
    ui.verifyAllUsed();
    Table& p = kurzor(doklad::prijemka().polozky);
    p.setRange({cislo}, {cislo});
    ASSERT_EQ(p.recordCount(), 1);
    p.first();
    EXPECT_EQ(p.field("Mnozstvi").asDecimal(), Decimal(-2));
    EXPECT_EQ(p.field("Cena_Skl").asDecimal(), Decimal(10));
}

// The entry form on a server whose connection of this copy is terminated while an item is
// saved: the form says so and keeps what was typed, nothing of the save is stored, and the next
// save connects again and stores it.
class PrijemNaServeruTest : public PrijemFormulareTest {
protected:
    // Only the store differs, so every inherited helper runs against a PostgreSQL server.
    Store store() const override { return Store::PostgreSQL; }
};

// The trigger fires before an update of an item row, so it hits the save of an existing item. It
// fires only when the session setting is '1'. current_setting with missing_ok true yields null for
// a session that never set it, so a fresh connection passes through.
TEST_F(PrijemNaServeruTest, AConnectionKilledWhileSavingKeepsTheFormsValuesAndTheNextSaveStores) {
    const int c = prijemka();
    // An item's write ends the connection that asks for it (a new connection does not).
    db->exec(QStringLiteral(
        "CREATE FUNCTION odpoj() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
        "IF current_setting('brix.odpoj', true) = '1' THEN "
        "PERFORM pg_terminate_backend(pg_backend_pid()); PERFORM pg_sleep(5); END IF; "
        "RETURN NEW; END $$"));
    // The trigger is attached to the items table under that table's SQL name, which the database
    // resolves from the receipt's item address.
    db->exec(QStringLiteral("CREATE TRIGGER odpoj BEFORE UPDATE ON %1 FOR EACH ROW EXECUTE "
                            "FUNCTION odpoj()")
                 .arg(db->table(doklad::prijemka().polozky).sqlName));
    const Stav pred = zasoba(1, "1");
    ASSERT_TRUE(najdi(c));
    ui.answerModal(
        [&](QDialog&) {
            f().EditPorCis->setText("1");
            f().EnterPorCis();
            f().EditMnozstvi->setText("7");
            f().ExitMnozstvi();
            // set_config with false lasts for the whole session, but only on the connection that
            // runs it. pg_terminate_backend(pg_backend_pid()) then ends that same connection, and
            // the sleep keeps the update from completing before it is ended.
            db->exec(QStringLiteral("SELECT set_config('brix.odpoj', '1', false)"));
            ui.answer(Button::Ok, "Spojení s databázovým serverem bylo přerušeno", "Chyba");
            f().ClickUlozPol();
            // The value typed as 7 is shown back in the form's format, "7,00". Stock is unchanged,
            // because nothing of the failed save was stored.
            EXPECT_EQ(f().EditMnozstvi->text(), "7,00");
            EXPECT_NE(dm->TablePolPrij->state(), TableState::Browse); // still being written
            EXPECT_EQ(zasoba(1, "1"), pred);
            // The second save goes over a new connection, which has no setting, so it stores 7.
            // The reservation becomes -7, replacing the earlier -5.
            f().ClickUlozPol();
            f().ButtonOkClick();
        },
        "TFormulIPrijVstup");
    grid->MenuClickPolozky();
    ui.verifyAllUsed();
    Table& p = kurzor(doklad::prijemka().polozky);
    ASSERT_TRUE(p.findKey({c, 1}));
    EXPECT_EQ(p.field("Mnozstvi").asDecimal(), Decimal(7));
    EXPECT_EQ(zasoba(1, "1").rezervace, Decimal(-7));
    EXPECT_EQ(kontrola(), QStringList());
}

// The available quantity is the current item's product's, and nothing before a product is
// chosen: a new item never shows the previous item's figure.
TEST_F(PrijemFormulareTest, AvailableQuantityFollowsTheItemsProduct) {
    {
        // A stock row of 12 pieces for product 1 in warehouse 1 is written straight to the table.
        // Product 2 gets none, which is where the "0,00" below comes from.
        Table z(*db, "Sklady\\SklZas");
        z.open();
        z.insert();
        z.field("Cis_Vyr").setInteger(1);
        z.field("Cis_Sklad").setString("1");
        z.field("SklZas_ks").setFloat(12);
        z.post();
    }
    novy([&](TFormulIPrijVstup& v) {
        naPolozky(v);
        v.ClickNovaPol();
        napis(v.EditVyrobek, "1");
        v.ExitVyrobek();
        EXPECT_EQ(v.LabelDisponMn->text(), "12,00");
        v.EditMnozstvi->setText("5");
        v.ExitMnozstvi();
        v.ClickUlozPol();
        v.ClickNovaPol();
        EXPECT_EQ(v.LabelDisponMn->text(), ""); // no product yet
        napis(v.EditVyrobek, "2");
        v.ExitVyrobek();
        EXPECT_EQ(v.LabelDisponMn->text(), "0,00"); // product 2 has no stock row
        // The unsaved second item is dropped before OK.
        v.ClickZrusPol();
        v.ButtonOkClick();
    });
}

// The grids name their columns as the entry form's boxes do; a state's code says its word.
TEST_F(PrijemFormulareTest, GridHeadingsAreCaptionsAndStatesSayTheirWords) {
    // The headings are collected only from columns that are not hidden. Neither an underscore nor
    // all capitals may appear in any heading, which rules out raw field names.
    const int c = prijemka();
    ASSERT_TRUE(najdi(c));
    GridModel& m = *grid->DbGrid1->gridModel();
    QStringList nadpisy;
    for (int i = 0; i < m.columnCount(); ++i)
        if (!grid->DbGrid1->isColumnHidden(i))
            nadpisy << m.headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_EQ(nadpisy.mid(0, 5), (QStringList{"Číslo", "Druh", "Stav", "Vystavil", "Cena celkem"}));
    for (const QString& n : nadpisy)
        EXPECT_FALSE(n.contains('_') || n == n.toUpper()) << n.toStdString();
    // The state cell keeps the stored code "0", and the code's word is given in the tooltip role.
    const int stav = m.columnOfField("STAV");
    const int radek = m.rowOfCurrent();
    EXPECT_EQ(m.index(radek, stav).data().toString(), "0");
    EXPECT_EQ(m.index(radek, stav).data(Qt::ToolTipRole).toString(), "otevřený");
    GridModel& pm = *f().GridPolozky->gridModel();
    EXPECT_EQ(
        pm.headerData(pm.columnOfField("Cena_ZobrC"), Qt::Horizontal, Qt::DisplayRole).toString(),
        "Zobr.cena celkem");
}

// The format rule applies only to Cena_ZobrCelk: an optional minus, digits, a comma and exactly
// two decimals. All three fields must fit their column width. `checked == 3` proves that each of
// the fields was found in the grid.
TEST_F(PrijemFormulareTest, TheRegisterShowsTotalsAtTwoPlacesAndWholeDatesUncut) {
    const int c = prijemka();
    ASSERT_TRUE(najdi(c));
    DataGrid& g = *grid->DbGrid1;
    GridModel& m = *g.gridModel();
    const int row = m.rowOfCurrent();
    ASSERT_GE(row, 0);
    int checked = 0;
    for (int col = 0; col < m.columnCount(); ++col) {
        const QString field = m.columns()[col].field;
        if (field != "Cena_ZobrCelk" && field != "Dat_Vystaveni" && field != "Dat_Plneni") continue;
        const QString text = m.data(m.index(row, col)).toString();
        if (field == "Cena_ZobrCelk") {
            EXPECT_TRUE(QRegularExpression("^-?\\d+,\\d\\d$").match(text).hasMatch())
                << text.toStdString();
        }
        EXPECT_GE(g.columnWidth(col), g.fontMetrics().horizontalAdvance(text))
            << field.toStdString() << " is cut: " << text.toStdString();
        ++checked;
    }
    EXPECT_EQ(checked, 3);
}

// Enter on item number 0 is refused, and the status panel reads " Pol:zákaz". Number 1 starts a
// new line, and the quantity stays read-only until product 3 is loaded. Enter in the quantity
// saves the line and opens number 2. F6 closes the form without storing that empty line.
TEST_F(PrijemFormulareTest, EnterFinishesTheLineAndStartsTheNextAndF6SavesWithoutTheEmptyLine) {
    int cislo = 0;
    novy([&](TFormulIPrijVstup& v) {
        v.EditSklad->setText("1");
        v.PrenosSkladu();
        v.ComboDruhCeny->setCurrentText("NC");
        v.ButtonPolozkyClick();
        // An item number of 0 is refused.
        v.EditPorCis->setText("0");
        ui.answer(Button::Ok, "Poř.číslo musí být >0", "Chyba");
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(v.EditPorCis->lineEdit(), &enter);
        EXPECT_EQ(v.StatusBar2->panelText(2), " Pol:zákaz");
        v.EditPorCis->setText("1");
        QCoreApplication::sendEvent(v.EditPorCis->lineEdit(), &enter);
        EXPECT_EQ(v.StatusBar2->panelText(2), " Pol:nový");
        EXPECT_TRUE(v.EditMnozstvi->isReadOnly()) << "no product chosen yet";
        v.EditVyrobek->setText("3");
        v.ExitVyrobek();
        EXPECT_FALSE(v.EditMnozstvi->isReadOnly());
        EXPECT_EQ(v.EditNazevPol->text(), "Výrobek 3");
        v.EditMnozstvi->setText("4");
        QCoreApplication::sendEvent(v.EditMnozstvi->lineEdit(), &enter);
        // The line is saved and the next one started under number 2.
        EXPECT_EQ(v.EditPorCis->text(), "2");
        EXPECT_EQ(v.StatusBar2->panelText(2), " Pol:nový");
        cislo = int(h().field("CIS_UCTU").asInteger());
        QKeyEvent f6(QEvent::KeyPress, Qt::Key_F6, Qt::NoModifier);
        QCoreApplication::sendEvent(&v, &f6);
        EXPECT_FALSE(v.isVisible());
    });
    Table& p = kurzor(doklad::prijemka().polozky);
    p.setRange({cislo}, {cislo});
    EXPECT_EQ(p.recordCount(), 1) << "the line without a product is not saved";
    EXPECT_EQ(zasoba(3, "1").rezervace, Decimal(-4));
    ASSERT_TRUE(h().findKey({cislo}));
    ASSERT_TRUE(p.findKey({cislo, 1}));
    // 4 pieces of product 3 at 30 give 120. On failure the header's price kind is printed, because
    // it decides which price is taken.
    EXPECT_EQ(p.field("Cena_SklC").asDecimal().toShortString().toStdString(), "120")
        << h().field("Druh_Ceny").asString().toStdString();
    EXPECT_EQ(h().field("Cena_SklCelk").asDecimal(), Decimal(4 * 30));
    EXPECT_EQ(kontrola(), QStringList());
}

// Rebate group 1 gives 10 % as its second rebate, and product 1 joins it with a base price of 100.
// Every warehouse is set to the VO price kind, and only warehouse 2 goes to branch 2. Warehouse 1
// shows 100 unrebated. Moving the receipt to warehouse 2 and answering Yes reprices the item to
// 100 - 10 % = 90, which makes 2 × 90 = 180 on both the item and the header.
TEST_F(PrijemFormulareTest, AWarehouseOfAnotherBranchRepricesTheItemsByTheBranchsRebate) {
    {
        Database::Transaction tr(*db);
        Table g(*db, "Ciselnik\\RabSkup");
        g.open();
        g.insert();
        g.field("Cis_RabSkup").setInteger(1);
        g.field("Rabat1").setFloat(0);
        g.field("Rabat2").setFloat(10);
        g.post();
        Table v(*db, "Ciselnik\\Vyrobky");
        v.setIndexName(QString());
        v.open();
        ASSERT_TRUE(v.findKey({1}));
        v.edit();
        v.field("Cis_RabSkp").setInteger(1);
        v.field("PC_Zakl").setFloat(100);
        v.field("CenaZa").setFloat(1);
        v.post();
        Table s(*db, "Ciselnik\\Sklady");
        s.open();
        // The loop also checks hasRecord(), so an empty table ends it at once.
        for (s.first(); !s.eof() && s.hasRecord(); s.next()) {
            s.edit();
            s.field("Druh_Ceny").setString("VO");
            s.field("Cis_Obor").setInteger(s.field("Cis_Sklad").asString() == "2" ? 2 : 1);
            s.post();
        }
        tr.commit();
    }
    // The product edit was made through a separate table, so the data module's product table is
    // refreshed before the form reads it.
    dm->TableVyr->refresh();
    int cislo = 0;
    novy([&](TFormulIPrijVstup& v) {
        v.EditSklad->setText("1");
        v.PrenosSkladu();
        EXPECT_EQ(v.ComboDruhCeny->currentText(), "VO");
        v.ButtonPolozkyClick();
        v.ClickNovaPol();
        v.EditVyrobek->setText("1");
        v.ExitVyrobek();
        // The base price of branch 1 has no rebate.
        EXPECT_EQ(v.EditCenaZobr->text(), "100,00");
        v.EditMnozstvi->setText("2");
        v.ExitMnozstvi();
        v.ClickUlozPol();
        cislo = int(h().field("CIS_UCTU").asInteger());
        v.ButtonHlavickaClick();
        v.EditSklad->setText("2");
        ui.answer(Button::Yes, "Chcete přepočítat ceny všech položek podle nového oboru ?");
        v.PrenosSkladu();
        v.ButtonOkClick();
    });
    Table& p = kurzor(doklad::prijemka().polozky);
    ASSERT_TRUE(p.findKey({cislo, 1}));
    EXPECT_EQ(p.field("Rabat").asDecimal(), Decimal(10));
    EXPECT_EQ(p.field("Cena_Zobr").asDecimal(), Decimal(90));
    EXPECT_EQ(p.field("Cena_ZobrC").asDecimal(), Decimal(180));
    Table& hl = kurzor(doklad::prijemka().hlavicka);
    ASSERT_TRUE(hl.findKey({cislo}));
    EXPECT_EQ(hl.field("Cis_Obor").asInteger(), 2);
    EXPECT_EQ(hl.field("Cena_ZobrCelk").asDecimal(), Decimal(180));
}

// ---- import

class ImportPrijemekTest : public PrijemFormulareTest {
protected:
    // The table is written into the test directory. EXPECT is used instead of ASSERT because the
    // function returns a value; a failure is recorded and the path is still returned.
    QString zapis(const QString& jmeno, const QList<formats::FieldDef>& pole,
                  const QList<formats::Record>& zaznamy) {
        const QString cesta = QDir(dir.path()).filePath(jmeno);
        auto w = formats::makeTableWriter(formats::TableFormat::Paradox);
        EXPECT_TRUE(w->open(cesta, pole)) << w->errorString().toStdString();
        for (const formats::Record& r : zaznamy)
            EXPECT_TRUE(w->append(r));
        EXPECT_TRUE(w->close());
        return cesta;
    }
    // Source numbers 7 and 8 are only the foreign keys that join headers to items. The import
    // replaces them with free numbers.
    QString hlavicky() {
        using formats::FieldKind;
        return zapis("imp_hla.db",
                     {{"CIS_UCTU", FieldKind::Long, 0, 0},
                      {"Nazev", FieldKind::Text, 40, 0},
                      {"Dat_Plneni", FieldKind::Date, 0, 0},
                      {"Cena_ZobrCelk", FieldKind::Float, 0, 0},
                      {"Cena_SklCelk", FieldKind::Float, 0, 0}},
                     {{7, "Sklad Brno", QDate(2024, 2, 1), 40.0, 40.0},
                      {8, "Sklad Praha", QDate(2024, 2, 2), 30.0, 30.0}});
    }
    // Receipt 7 gets two items, of products 1 and 3, and receipt 8 gets one item, of product 2,
    // matching the item counts checked after the import.
    QString polozky() {
        using formats::FieldKind;
        return zapis("imp_pol.db",
                     {{"CIS_UCTU", FieldKind::Long, 0, 0},
                      {"PorCis", FieldKind::Short, 0, 0},
                      {"Cis_Vyr", FieldKind::Long, 0, 0},
                      {"ObjCis", FieldKind::Text, 15, 0},
                      {"Mnozstvi", FieldKind::Float, 0, 0},
                      {"Cena_Skl", FieldKind::Float, 0, 0},
                      {"Cena_SklC", FieldKind::Float, 0, 0},
                      {"Cena_ZobrC", FieldKind::Float, 0, 0},
                      {"Druh_Pol", FieldKind::Text, 1, 0},
                      {"Faktor", FieldKind::Float, 0, 0}},
                     {{7, 1, 1, "OBJ1", 2.0, 10.0, 20.0, 20.0, "S", 1.0},
                      {8, 1, 2, "OBJ2", 1.0, 30.0, 30.0, 30.0, "S", 1.0},
                      {7, 2, 3, "OBJ3", 2.0, 10.0, 20.0, 20.0, "S", 1.0}});
    }
};

// The header table's file is given first and the items' second. Source 7 becomes c+1 and source 8
// becomes c+2, the last number. Product 1 is reserved -5 from the hand-made receipt and -2 from
// source 7. The sum spans both warehouse codes.
TEST_F(ImportPrijemekTest, EachImportedReceiptGetsAFreeNumberItsItemsAndTheirReservations) {
    const int c = prijemka();
    const QString hl = hlavicky(), po = polozky();
    ui.answerFile(hl).answerFile(po);
    grid->Import1Click();
    Table& hla = kurzor(doklad::prijemka().hlavicka);
    hla.last();
    const int posledni = int(hla.field("CIS_UCTU").asInteger());
    EXPECT_EQ(posledni, c + 2);
    ASSERT_TRUE(hla.findKey({c + 1}));
    EXPECT_EQ(hla.field("Nazev").asString(), "Sklad Brno");
    EXPECT_EQ(hla.field("STAV").asString(), "0");
    EXPECT_EQ(hla.field("Druh_Ceny").asString(), "NC");
    EXPECT_EQ(hla.field("DRUH").asString(), "PRI");
    Table& p = kurzor(doklad::prijemka().polozky);
    p.setRange({c + 1}, {c + 1});
    EXPECT_EQ(p.recordCount(), 2);
    p.setRange({c + 2}, {c + 2});
    EXPECT_EQ(p.recordCount(), 1);
    // Reserved (as a receipt does: minus) besides the receipt made by hand.
    EXPECT_EQ(zasoba(1, "").rezervace + zasoba(1, "1").rezervace, Decimal(-5 - 2));
    EXPECT_EQ(kontrola(), QStringList());
    // The series stands above the imported numbers.
    ui.answerModal([&](QDialog&) { f().ButtonZrusClick(); }, "TFormulIPrijVstup");
    grid->ClickNovyZaznam();
}

// The items file holds plain text rather than a table. The error box must name it, and not even
// the readable headers are stored. The header table is empty because this test makes no receipt by
// hand.
TEST_F(ImportPrijemekTest, AnUnreadableTableIsNamedAndNothingIsImported) {
    const QString hl = hlavicky();
    const QString spatna = QDir(dir.path()).filePath("spatna.db");
    {
        QFile f(spatna);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("to neni tabulka");
    }
    ui.answerFile(hl).answerFile(spatna);
    ui.answer(Button::Ok, "spatna.db", "Chyba");
    grid->Import1Click();
    Table& hla = kurzor(doklad::prijemka().hlavicka);
    hla.first();
    EXPECT_FALSE(hla.hasRecord());
    // The source files are closed: they can be removed at once.
    EXPECT_TRUE(QFile::remove(hl));
    EXPECT_TRUE(QFile::remove(spatna));
}

// Product 6 does not exist. Both headers are still imported, and only product 2's item leaves a
// reservation, of -1.
TEST_F(ImportPrijemekTest, AnItemOfAMissingProductIsImportedWithoutAReservationAndTheRestHolds) {
    using formats::FieldKind;
    const QString hl = hlavicky();
    const QString po = zapis("imp_pol6.db",
                             {{"CIS_UCTU", FieldKind::Long, 0, 0},
                              {"PorCis", FieldKind::Short, 0, 0},
                              {"Cis_Vyr", FieldKind::Long, 0, 0},
                              {"ObjCis", FieldKind::Text, 15, 0},
                              {"Mnozstvi", FieldKind::Float, 0, 0},
                              {"Druh_Pol", FieldKind::Text, 1, 0}},
                             {{7, 1, 6, "OBJ6", 2.0, "S"}, {8, 1, 2, "OBJ2", 1.0, "S"}});
    ui.answerFile(hl).answerFile(po);
    grid->Import1Click();
    Table& hla = kurzor(doklad::prijemka().hlavicka);
    int prijemek = 0;
    for (hla.first(); !hla.eof() && hla.hasRecord(); hla.next())
        ++prijemek;
    EXPECT_EQ(prijemek, 2);
    EXPECT_EQ(zasoba(2, "").rezervace, Decimal(-1));
    EXPECT_EQ(kontrola(), QStringList());
}

// ---- the item report

TEST_F(PrijemFormulareTest, TheItemReportsWorkTableHoldsTheMatchingItemsAndIsDeletedAfterwards) {
    // Work tables are counted in the SQLite catalogue by the name prefix prac_db_ followed by a
    // digit. The count drops to 0 once t and m leave the block, which shows that their destruction
    // removes the tables.
    const int c = prijemka();
    const QString prac = QDir(dir.path()).filePath("Prac_Db");
    auto pracovnich = [&] {
        Statement st = db->prepare("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND "
                                   "name GLOB 'prac_db_[0-9]*'");
        st.step();
        return st.columnInt(0);
    };
    std::vector<sklad::RadekPolozkyUctu> radky;
    {
        KriteriaPolozky k;
        k.objCis = "OBJ2";
        radky = sklad::PolozkyUctu(*dm, doklad::prijemka(), h(), k, "CIS_VYR");
        ASSERT_EQ(radky.size(), 1u);
        EXPECT_EQ(radky[0].cisUctu, c);
        EXPECT_EQ(radky[0].porCis, 2);
        // The only matching line is item 2 of receipt c: 3 × 20 = 60.
        EXPECT_EQ(radky[0].pcNettoC, Decimal(60));
        auto t = sklad::PracovniTabulkaPolozek(*db, radky, "CIS_VYR");
        EXPECT_EQ(t->def().directory, "Prac_Db");
        Table z(*db, t->adresa());
        z.open();
        z.first();
        ASSERT_TRUE(z.hasRecord());
        EXPECT_EQ(z.field("Cis_Uctu").asInteger(), c);
        EXPECT_EQ(z.field("CIS_VYR").asString(), radky[0].klic);
        EXPECT_EQ(z.recordCount(), 1);
        EXPECT_EQ(pracovnich(), 1);
        EXPECT_EQ(t->def().field("Mnozstvi")->kind, FieldKind::Float);
        // The issues' report holds the quantity as money.
        auto m = sklad::PracovniTabulkaPolozek(*db, radky, "CIS_VYR", true);
        EXPECT_EQ(m->def().field("Mnozstvi")->kind, FieldKind::Money);
        Table zm(*db, m->adresa());
        zm.open();
        zm.first();
        ASSERT_TRUE(zm.hasRecord());
        // With the money kind, the work table's quantity still equals the line's quantity.
        EXPECT_EQ(zm.field("Mnozstvi").asDecimal(), radky[0].mnozstvi);
    }
    EXPECT_EQ(pracovnich(), 0);
    // Through the register: the work table is gone after the print, whatever it did.
    ui.answerModal([](QDialog& d) { static_cast<TFormulUctyHledejPol&>(d).accept(); },
                   "FormulUctyHledejPol");
    // With OK boxes answered, the print runs through without stopping. Afterwards both the
    // catalogue and the Prac_Db directory must be free of work tables.
    ui.setOkBoxesAnswered(true);
    grid->MenuTiskPolUctyClick();
    EXPECT_EQ(pracovnich(), 0);
    EXPECT_TRUE(QDir(prac).entryList({"*.db"}, QDir::Files).isEmpty());
}

// ---- the document check

// No two visible widgets of the form overlap and none is smaller than it needs to be.
void bezChybRozlozeni(QWidget& w) {
    // geometry() is relative to the parent widget, so only siblings are compared for overlap. Each
    // pair is tested in both orders, so one overlap is reported twice.
    QList<QWidget*> viditelne;
    for (QWidget* c : w.findChildren<QWidget*>())
        if (c->isVisible()) viditelne << c;
    for (QWidget* c : viditelne) {
        const QSize min = c->minimumSizeHint();
        EXPECT_TRUE(min.width() <= c->width() && min.height() <= c->height())
            << c->metaObject()->className() << " " << c->objectName().toStdString();
        for (QWidget* d : viditelne)
            if (c != d && c->parentWidget() == d->parentWidget()) {
                EXPECT_FALSE(c->geometry().intersects(d->geometry()))
                    << c->metaObject()->className() << " / " << d->metaObject()->className();
            }
    }
}

// "&Tisk" → "&Kontrola příjemky" opens the check on the receipts: a receipt made through the
// forms and closed finds nothing; "&Tisk" of the check waits for a run; Escape closes it and
// the boxes are kept.
TEST_F(PrijemFormulareTest, TheCheckOpensFromTheMenuAndFindsNothingInAReceiptTheFormsSaved) {
    // The check is started on a closed receipt. MenuKontrola must sit between the items print and
    // the print manager in the print menu, and `i > 0` guarantees that an entry comes before it.
    const int c = prijemka();
    ASSERT_GT(c, 0);
    ui.answer(Button::Yes, "Chceš opravdu provést uzavření účtu", "Dotaz");
    grid->MenuUzavi1Click();
    ASSERT_EQ(stavDokladu(*doklad::prijemka().sklad, c), "2");
    QList<QAction*> tisk = grid->MenuTisk->actions();
    const int i = tisk.indexOf(grid->MenuKontrola);
    ASSERT_GT(i, 0);
    EXPECT_EQ(tisk[i - 1], grid->MenuTiskPolozky);
    EXPECT_EQ(tisk[i + 1], grid->MenuTiskovySpravce);
    EXPECT_EQ(grid->MenuKontrola->text(), "&Kontrola příjemky");

    ui.clearShown();
    ui.answerModal(
        [&](QDialog& d) {
            auto& f = static_cast<TFormulDLNastavKontrolu&>(d);
            EXPECT_EQ(f.windowTitle(), "Nastavení kontroly DL");
            EXPECT_FALSE(f.CBSplatnost->isVisible());
            EXPECT_FALSE(f.ButtonTisk->isEnabled());
            bezChybRozlozeni(f);
            // CBFirma is unchecked before the run. Reading the stored options back after the
            // dialog shows that the choice was saved.
            f.CBFirma->setChecked(false);
            f.ButtonOkClick();
            EXPECT_TRUE(f.ButtonTisk->isEnabled());
            EXPECT_TRUE(f.posledniBeh().ok());
            EXPECT_EQ(f.posledniBeh().dokladu, 1);
            EXPECT_EQ(f.posledniBeh().nalezu, 0);
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(&f, &esc);
        },
        "TFormulDLNastavKontrolu");
    grid->MenuKontrola->trigger();
    EXPECT_EQ(boxy(), QStringList());
    // The single finding of a clean run is the run's filter record, "Filtr=".
    const auto n = kontrola::NalezyKontroly(*dm);
    ASSERT_EQ(n.size(), 1u);
    EXPECT_EQ(n[0].Popis_Chyby, "Filtr=");
    EXPECT_FALSE(kontrola::CtiVolbyKontroly(db->root()).CBFirma);
}

// The run shows the platform's progress window; "Přerušit" stops it after the document in hand
// and what was found so far stays in the check table.
TEST_F(PrijemFormulareTest, TheChecksProgressWindowStopsTheRunAndKeepsWhatItFound) {
    // Two receipts are made and closed. The progress window reports a total of 2 documents, but
    // the run counts only 1 after the cancellation.
    for (int i = 0; i < 2; ++i) {
        ASSERT_GT(prijemka(), 0);
        ui.answer(Button::Yes, "Chceš opravdu provést uzavření účtu", "Dotaz");
        grid->MenuUzavi1Click();
    }
    ui.clearShown();
    ui.cancelProgress(1, QStringLiteral("kontrola dokladů"));
    ui.answerModal(
        [&](QDialog& d) {
            auto& f = static_cast<TFormulDLNastavKontrolu&>(d);
            f.ButtonOkClick();
            EXPECT_TRUE(f.posledniBeh().ok());
            EXPECT_TRUE(f.posledniBeh().preruseno);
            EXPECT_EQ(f.posledniBeh().dokladu, 1);
            EXPECT_TRUE(f.ButtonTisk->isEnabled());
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(&f, &esc);
        },
        "TFormulDLNastavKontrolu");
    grid->MenuKontrola->trigger();
    ASSERT_FALSE(ui.progressWindows().isEmpty());
    const ShownProgress& okno = ui.progressWindows().last();
    EXPECT_EQ(okno.text, "Probíhá kontrola dokladů ...");
    EXPECT_TRUE(okno.cancellable);
    EXPECT_TRUE(okno.cancelled);
    EXPECT_TRUE(okno.closed);
    EXPECT_EQ(okno.total, 2);
    // The filter record of the run is written before the first document.
    EXPECT_FALSE(kontrola::NalezyKontroly(*dm).empty());
}

TEST_F(PrijemFormulareTest, TheCheckWithoutADataSourceDoesNotStart) {
    // The form gets a header source but no items source. setZdrojPolozek(nullptr) reports false
    // together with the first box, and Spust() then refuses to open, which gives the second box.
    TFormulDLNastavKontrolu f(*dm, doklad::prijemka().kontrola);
    const DataSource hlavicky(QStringLiteral("DS_HlaPrij"), &h());
    EXPECT_TRUE(f.setZdrojHlavicky(&hlavicky));
    EXPECT_FALSE(f.setZdrojPolozek(nullptr));
    EXPECT_EQ(f.Spust(), QDialog::Rejected);
    EXPECT_EQ(boxy(), (QStringList{"Chyba: Není definován zdroj dat.",
                                   "Chyba: Není definován zdroj dat, formulář nebude spuštěn"}));
}

// ---- the receipt's print

// The first receipt of the demo printed for a character printer by the report tool, with its
// items as the detail read from the data root. Dates and times of the run are masked; with
// BRIX_UPDATE_GOLDEN set the golden file is written first.
TEST(PrijemkaTisk, TheDemosFirstReceiptPrintsForACharacterPrinterAsTheGoldenText) {
    // The demo data is built in a temporary directory. The template is resolved under that root,
    // and the report tool prints the first header with its items joined on CIS_UCTU, within a
    // 60-second wait.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString koren = dir.filePath("demo");
    const VysledekDema demo = VytvorDemo(koren);
    ASSERT_TRUE(demo.ok) << demo.chyba.toStdString();
    const QString sablona = resolvePath(koren, u"int_ucty\\Prijem\\tisk_prijz.pts").path;
    ASSERT_TRUE(QFile::exists(sablona)) << sablona.toStdString();
    const QString vystup = dir.filePath("prijemka.txt");
    QProcess p;
    p.start(QStringLiteral(BRIX_REPORT_TOOL),
            {"run", sablona, "--data-root", koren, "--table", "Int_Ucty\\Prijem\\Hla_Prij",
             "--max-records", "1", "--detail", "0=Int_Ucty\\Prijem\\Pol_Prij", "--link",
             "0=CIS_UCTU:CIS_UCTU", "--param", "Barvy a laky Demo s.r.o.", "--text", vystup});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QFile f(vystup);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The output is read as Latin-1. Run dates, with an optional time of hours and minutes and
    // optional seconds, are replaced by one mask so that the text does not depend on when the test
    // runs.
    QString text = QString::fromLatin1(f.readAll());
    text.replace(QRegularExpression("\\d{1,2}\\.\\d{1,2}\\.\\d{4}( \\d{1,2}:\\d{2}(:\\d{2})?)?"),
                 "DD.MM.RRRR");
    // The masked text is compared byte for byte with the golden file. The current bytes are passed
    // along so that the file can be written from them when BRIX_UPDATE_GOLDEN is set.
    const QByteArray bajty = text.toLatin1();
    EXPECT_EQ(
        bajty,
        goldenBytes(QStringLiteral(BRIX_SOURCE_DIR "/tests/doklady/data/prijemka_z.txt"), bajty));
}

} // namespace
} // namespace brix::test
