// The delivery-note register offscreen: the entry form opened through the program's opener for
// "&Nový", "&Oprava" and Enter; the refusals of closed notes; the ranges with an apostrophe and
// by state; the reversal through the posting engine (figures, the invoice emptied, a note not
// closed refused, a missing stock row made again); the import (each note whole or not at all,
// the error list, the final message, the foreign invoice reference cleared); the prints'
// templates and parameters; the totals per customer by company number.
#include "sklad_fixture.h"

#include "formul_dl_grid.h"
#include "registr_dl.h"
#include "rizeni_dokladu.h"
#include "sestava.h"
#include "uzavreni.h"
#include "vyber_vyrobku.h"

#include "datagrid.h"
#include "formats/table.h"
#include "statusbar.h"
#include "util/path_resolver.h"

#include <QLineEdit>
#include <QMenu>

namespace brix::test {
namespace {

// Each test gets a freshly opened delivery-note register, built with a product chooser, a fixed
// user-name supplier and an opener hook. The hook logs every form the grid asks for and then
// cancels, so no insert or edit begun by the grid is left pending.
class DLGridTest : public SkladTest {
protected:
    // The delivery-note family: its sklad part is what the doklady helpers write through, and its
    // header table is what kurzor() opens.
    const doklad::Rodina& dl = doklad::dodaciList();

    void SetUp() override {
        SkladTest::SetUp();
        // Reservations are on, so the items of an open note reserve stock; the reversal and import
        // tests compare those reservations.
        setRezervace(true);
        vyber = std::make_unique<VyberVyrobkuBezVolby>(*dm);
        grid = std::make_unique<TFormulDLGrid>(
            *dm, *vyber, [] { return QStringLiteral("NOVAK"); },
            [this](TFormulSkladGrid& g, TFormulSkladVstup::Stranka s) {
                // The logged line is the page, the table state as an integer and the note number.
                // For example, "polozky 1 5" means the items of note 5 were opened with the table
                // in state 1, which the tests read as browse.
                otevreni << QStringLiteral("%1 %2 %3")
                                .arg(s == TFormulSkladVstup::Stranka::Hlavicka ? "hlavicka"
                                                                               : "polozky")
                                .arg(int(g.table().state()))
                                .arg(g.table().field("CIS_UCTU").asInteger());
                // The cancel returns the register's table to browse; without it the row the grid
                // put into insert or edit would stay open for the next command.
                g.table().cancel();
            });
        grid->openRegister();
        // Messages raised while the register opened are dropped, so boxy() holds only what the
        // test itself causes.
        ui.clearShown();
    }
    void TearDown() override {
        // The register is closed and the grid released before the chooser that the grid was
        // constructed with.
        grid->closeRegister();
        grid.reset();
        vyber.reset();
        SkladTest::TearDown();
    }

    Table& h() { return grid->table(); }
    // Positions the register's table by key and moves the grid's cursor onto that row, so the
    // grid's menu commands act on that note. When the key is missing, the grid is left where it
    // was.
    bool najdi(int cislo) {
        if (!h().findKey({cislo})) return false;
        grid->DbGrid1->syncToTable();
        return true;
    }
    // Keeps only message boxes, as "caption: text", in the order they were shown; input prompts
    // and other kinds are skipped.
    QStringList boxy() {
        QStringList out;
        for (const ShownBox& b : ui.shown())
            if (b.kind == ShownBox::Kind::Message) out << b.caption + ": " + b.text;
        return out;
    }
    // Walks the register from its first row and lists the note numbers, so the result reflects
    // whatever range is active. The hasRecord check ends the loop when the range holds no row at
    // all.
    QStringList cislaVRegistru() {
        QStringList out;
        for (h().first(); !h().eof() && h().hasRecord(); h().next())
            out << QString::number(h().field("CIS_UCTU").asInteger());
        return out;
    }
    // An open note of the customer with 3 of product 1 and 2 of product 2 at 100 and 50.
    int poznamka(const QString& nazev = "Barvy s.r.o.", const QString& ico = "12345678") {
        const int c = doklady->novy(*dl.sklad, false, "2", "VO");
        doklady->uloz(*dl.sklad, c, pol(1, 1, "1", Decimal(3), Decimal(100)));
        doklady->uloz(*dl.sklad, c, pol(2, 2, "1", Decimal(2), Decimal(50)));
        Table& t = kurzor(dl.hlavicka);
        EXPECT_TRUE(t.findKey({c}));
        t.edit();
        t.field("Nazev").setString(nazev);
        t.field("ICO").setString(ico);
        t.post();
        // The header was written through another cursor, so the register is refreshed to see the
        // new note and its name and company number.
        h().refresh();
        return c;
    }
    // Receives 10 of product 1 and 10 of product 2 into store "1" and closes the receipt. This
    // covers the 3 and 2 a note issues: after closing a note, product 1 holds 10 − 3 = 7.
    void naskladni() {
        const int p = doklady->novy(*doklad::prijemka().sklad);
        doklady->uloz(*doklad::prijemka().sklad, p, pol(1, 1, "1", Decimal(10), Decimal(10)));
        doklady->uloz(*doklad::prijemka().sklad, p, pol(2, 2, "1", Decimal(10), Decimal(20)));
        ASSERT_TRUE(uzavri(*doklad::prijemka().sklad, p).ok());
    }
    // Answers the closing confirmation before it is asked, closes the note and refreshes the
    // register. It returns the number of the document the closing wrote, which the tests use as
    // the invoice number.
    int uzavriPoznamku(int c) {
        sklad::UzavreniDokladu u(*dm, dl, nastaveni);
        ui.answer(Button::Yes, "Chceš opravdu provést uzavření účtu");
        EXPECT_TRUE(u.uzavri(c));
        h().refresh();
        return u.posledni().cisloNavazneho;
    }

    std::unique_ptr<VyberVyrobkuBezVolby> vyber;
    std::unique_ptr<TFormulDLGrid> grid;
    // One line per opener call, in call order; tests clear it to look at a single step.
    QStringList otevreni;
};

// The opener records a line per call: "hlavicka 3" is the header on a new row, "hlavicka 2" and
// "polozky 2" are the header and the items in edit, each followed by the note number.
TEST_F(DLGridTest, NewEditAndEnterOpenTheFamilysEntryFormThroughItsOpener) {
    grid->ClickNovyZaznam();
    ASSERT_EQ(otevreni.size(), 1);
    EXPECT_TRUE(otevreni[0].startsWith("hlavicka 3")) << otevreni[0].toStdString(); // insert
    const int c = poznamka();
    ASSERT_TRUE(najdi(c));
    // Stands for Enter on the grid row.
    grid->gridActivated(); // Enter
    grid->MenuClickPolozky();
    EXPECT_EQ(otevreni.mid(1),
              (QStringList{QString("hlavicka 2 %1").arg(c), QString("polozky 2 %1").arg(c)}));
    // Escape leaves the register with a beep.
    const int pipnuti = ui.beeps();
    grid->gridEscape();
    EXPECT_EQ(ui.beeps(), pipnuti + 1);
}

// A closed note refuses edit and delete with a warning each. "Položky" still opens its items, but
// only in browse state after a third warning, and the note survives the delete attempt.
TEST_F(DLGridTest, AClosedNoteIsNotEditedOrDeletedButItsItemsAreShown) {
    naskladni();
    const int c = poznamka();
    uzavriPoznamku(c);
    ASSERT_TRUE(najdi(c));
    // Messages and openings from closing the note are dropped, so exactly the three commands below
    // are counted.
    ui.clearShown();
    otevreni.clear();
    grid->Oprava1Click();
    grid->Smazat1Click();
    grid->MenuClickPolozky();
    EXPECT_EQ(boxy(),
              (QStringList{"Upozornění: Uzavřený účet nelze editovat, použijte funkci \"Storno "
                           "pohybů\"",
                           "Upozornění: Nelze smazat uzavřený účet",
                           "Upozornění: Uzavřený účet nelze editovat, budete pouze prohlížet"}));
    EXPECT_EQ(otevreni, (QStringList{QString("polozky 1 %1").arg(c)})); // browse, not edit
    EXPECT_TRUE(h().findKey({c}));
}

// Name range "O'Brien" yields a and c but not b, so the apostrophe is matched as text and the case
// of the name does not matter. Each range replaces the one before: b lies outside the name range,
// yet it is what the company-number range shows.
TEST_F(DLGridTest, RangesTakeTheUsersTextAsAValueApostropheAndAll) {
    const int a = poznamka("O'Brien a syn", "111");
    const int b = poznamka("Obchod Praha", "222");
    const int c = poznamka("o'brien", "333");
    ui.answerInput("O'Brien");
    grid->MenuRozsahNazevClick();
    EXPECT_EQ(cislaVRegistru(), (QStringList{QString::number(a), QString::number(c)}));
    EXPECT_EQ(grid->StatusBar1->panelText(0), "Filtr zapnut");
    ui.answerInput("22");
    grid->MenuRozsahIcoClick();
    EXPECT_EQ(cislaVRegistru(), (QStringList{QString::number(b)}));
    ui.answerInput("0");
    grid->MenuRozsahStavClick();
    // State "0" covers all three open notes, while state "2" covers none of them.
    EXPECT_EQ(cislaVRegistru().size(), 3);
    ui.answerInput("2");
    grid->MenuRozsahStavClick();
    EXPECT_TRUE(cislaVRegistru().isEmpty());
    ui.answerInput(QString::number(b));
    grid->MenuClickRozsahCisUctu();
    EXPECT_EQ(cislaVRegistru(), (QStringList{QString::number(b)}));
}

// Closing issues 3 of product 1 (10 → 7). The reversal sets the note to "S" and its items back to
// "P", and restores the stock, reservation included, as it was before closing. It also removes the
// note's 'D' journal entries, sets the invoice header to "S" and deletes every item of the
// invoice.
TEST_F(DLGridTest, TheReversalGivesTheStockBackEmptiesTheInvoiceAndRefusesAnOpenNote) {
    naskladni();
    const int c = poznamka();
    // Taken before closing, so the whole Stav, reservations included, can be compared after the
    // reversal.
    const Stav predZasoba = zasoba(1, "1");
    const int fa = uzavriPoznamku(c);
    ASSERT_GT(fa, 0);
    EXPECT_EQ(zasoba(1, "1").ks, Decimal(7));
    ASSERT_TRUE(najdi(c));
    ui.clearShown();
    grid->StornoPohybu();
    EXPECT_EQ(stavDokladu(*dl.sklad, c), "S");
    // The items are open again and reserve their quantities as before the closing.
    EXPECT_EQ(zasoba(1, "1"), predZasoba);
    EXPECT_EQ(stavPolozky(*dl.sklad, c, 1), "P");
    EXPECT_TRUE(denik('D', c).isEmpty());
    Table f(*db, "Ext_Ucty\\FaVydane\\Hla_FaV");
    f.open();
    ASSERT_TRUE(f.findKey({fa}));
    EXPECT_EQ(f.field("STAV").asString(), "S");
    Table fp(*db, "Ext_Ucty\\FaVydane\\Pol_Fav");
    fp.open();
    // The range covers item numbers 1 to 9999 of the invoice; an empty first() shows that no item
    // is left.
    fp.setRange({fa, 1}, {fa, 9999});
    fp.first();
    EXPECT_FALSE(fp.hasRecord());
    EXPECT_EQ(kontrola(), QStringList());

    // Reversed, the note is not closed: a second reversal is refused and changes nothing.
    ui.clearShown();
    // The note is now "S", not closed, so the reversal warns and leaves the state and the stock
    // untouched.
    grid->StornoPohybu();
    EXPECT_EQ(boxy(),
              (QStringList{"Upozornění: Tento účet není uzavřen, storno nebude provedeno"}));
    EXPECT_EQ(stavDokladu(*dl.sklad, c), "S");
    EXPECT_EQ(zasoba(1, "1"), predZasoba);

    // Closed again it rewrites the same invoice.
    EXPECT_EQ(uzavriPoznamku(c), fa);
    EXPECT_EQ(kontrola(), QStringList());
}

// After closing, product 2's row in store "1" holds 10 − 2 = 8 and is then deleted. The reversal
// writes the row again holding only the 2 it gives back, while the product's own total returns to
// the full 10 received.
TEST_F(DLGridTest, TheReversalMakesAMissingStockRowAgainSoProductsEqualTheirRows) {
    naskladni();
    const int c = poznamka();
    uzavriPoznamku(c);
    {
        Table z(*db, "Sklady\\SklZas");
        z.open();
        ASSERT_TRUE(z.locate("Cis_Vyr;Cis_Sklad", {2, "1"}));
        // The removal is committed in its own transaction, so the reversal sees the row as already
        // gone.
        Database::Transaction tr(*db);
        z.remove();
        tr.commit();
    }
    ASSERT_TRUE(najdi(c));
    grid->StornoPohybu();
    EXPECT_EQ(stavDokladu(*dl.sklad, c), "S");
    // The row holds what the reversal gave back, the product its whole stock.
    EXPECT_EQ(zasoba(2, "1").ks, Decimal(2));
    EXPECT_EQ(vyrobek(2).ks, Decimal(10));
}

// ---- import

class DLImportTest : public DLGridTest {
protected:
    // Writes the two tables of another system: note 7 (a foreign invoice reference) with two
    // items of products 1 and 2, note 8 with product 1 and the missing product 6.
    void pisTabulky() {
        using formats::FieldDef;
        using formats::FieldKind;
        // Both tables live in the fixture's scratch directory, and their paths are typed into the
        // import form below.
        hla = dir.filePath("imp_hla.db");
        pol = dir.filePath("imp_pol.db");
        pis(hla,
            {{"CIS_UCTU", FieldKind::Long},
             {"NAZEV", FieldKind::Text, 40},
             {"CIS_DOKLAD", FieldKind::Long},
             {"FAKTURA", FieldKind::Logical},
             {"CENA_CELK", FieldKind::Float}},
            {{7, "Kupec", 555, true, 30.0}, {8, "Jiný", 0, false, 5.0}});
        pis(pol,
            {{"CIS_UCTU", FieldKind::Long},
             {"PORCIS", FieldKind::Short},
             {"CIS_VYR", FieldKind::Long},
             {"MNOZSTVI", FieldKind::Float},
             {"PC_NETTOC", FieldKind::Float},
             {"CIS_SKLAD", FieldKind::Text, 4},
             {"DRUH_POL", FieldKind::Text, 1}},
            {{7, 1, 1, 2.0, 20.0, "1", "S"},
             {7, 2, 2, 1.0, 10.0, "1", "S"},
             {8, 1, 1, 1.0, 1.0, "1", "S"},
             {8, 2, 6, 1.0, 4.0, "1", "S"}});
    }
    // Writes one Paradox table with the given fields and records, failing on the writer's own
    // error text at open, at each append or at close.
    static void pis(const QString& cesta, const QList<formats::FieldDef>& pole,
                    const QList<formats::Record>& zaznamy) {
        auto w = formats::makeTableWriter(formats::TableFormat::Paradox);
        ASSERT_TRUE(w->open(cesta, pole)) << w->errorString().toStdString();
        for (const formats::Record& r : zaznamy)
            ASSERT_TRUE(w->append(r)) << w->errorString().toStdString();
        ASSERT_TRUE(w->close());
    }
    QString hla, pol;
};

// Note 8's second item names product 6, which is missing, so note 8 is refused with nothing kept.
// Note 7 arrives with both items as an open note (state "0"). Its foreign document number 555 is
// cleared and its invoice flag is false.
TEST_F(DLImportTest, EachNoteComesWholeOrNotAtAllAndTheMessageCountsBoth) {
    pisTabulky();
    grid->Import1Click();
    EXPECT_TRUE(grid->importShown());
    grid->EditCestaHla->setText(hla);
    grid->EditCestaPol->setText(pol);
    grid->ImportOkClick();
    // Two messages are expected; the second is the final count of loaded and refused notes.
    ASSERT_EQ(boxy().size(), 2) << boxy().join("|").toStdString();
    EXPECT_EQ(boxy()[1],
              "Informace: Import dokoncen\nNačteno dokladů: 1\nOdmítnuto dokladů: 1 (seznam "
              "chyb v tisku)");
    // One note with both items, open, reserved, the other system's invoice forgotten.
    const QStringList cisla = cislaVRegistru();
    ASSERT_EQ(cisla.size(), 1);
    const int c = cisla[0].toInt();
    ASSERT_TRUE(h().findKey({c}));
    EXPECT_EQ(h().field("Nazev").asString(), "Kupec");
    EXPECT_EQ(h().field("STAV").asString(), "0");
    EXPECT_TRUE(h().field("Cis_Doklad").isNull());
    EXPECT_FALSE(h().field("Faktura").asBoolean());
    EXPECT_EQ(stavPolozky(*dl.sklad, c, 2), "P");
    // Product 1 shows only note 7's reservation of 2. Note 8's item 1 would have made it 3, so
    // that item was undone together with its note.
    EXPECT_EQ(zasoba(1, "1").rezervace, Decimal(2));
    EXPECT_EQ(zasoba(2, "1").rezervace, Decimal(1));
    // The refused note left nothing: product 1 holds only the first note's reservation.
    Table k(*db, "Ciselnik\\Kontrola");
    k.open();
    EXPECT_EQ(k.recordCount(), 1);
    k.first();
    EXPECT_TRUE(k.field("Popis_Chyby").asString().startsWith("Účet \"8\",Položka č.2"))
        << k.field("Popis_Chyby").asString().toStdString();
    EXPECT_EQ(kontrola(), QStringList());

    // The paths stay for the next import.
    grid->ImportZrusClick();
    EXPECT_FALSE(grid->importShown());
    const dodaci_listy::CestyImportu cesty = dodaci_listy::NactiCestyImportu(db->root());
    EXPECT_EQ(cesty.hlavicky, hla);
    EXPECT_EQ(cesty.polozky, pol);
}

// ---- prints

class DLTiskTest : public DLGridTest {
protected:
    void SetUp() override {
        DLGridTest::SetUp();
        // The installed report windows are saved whole and restored in TearDown. Until then the
        // preview only logs "template parameters copies" and returns 1.
        puvodni = report::TSestava::installedWindows();
        report::TSestava::installedWindows().preview = [this](report::TSestava& s,
                                                              const report::PreviewRequest&) {
            // The suffix and ".pts" are stripped from the file name, so "tisk_dl" plus the suffix
            // and ".pts" is logged as "tisk_dl".
            tisky << QFileInfo(s.ReportName()).fileName().remove(ZnTiskPripona() + ".pts") +
                         QStringLiteral(" %1 %2").arg(s.Parametry.size()).arg(s.PrintCopies);
            return 1;
        };
    }
    void TearDown() override {
        report::TSestava::installedWindows() = puvodni;
        DLGridTest::TearDown();
    }
    // Templates of the names, each empty, so that the print finds them.
    void sablony(const QStringList& jmena) {
        for (const QString& j : jmena) {
            // ".pts" becomes suffix plus ".pts" so the file carries the name the print resolves.
            // The folders are created first, and opening for writing leaves an empty file.
            const QString cesta =
                resolvedFilePath(db->root(), QString(j).replace(".pts", ZnTiskPripona() + ".pts"));
            QDir().mkpath(QFileInfo(cesta).absolutePath());
            QFile f(cesta);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
    }
    report::ReportWindows puvodni;
    QStringList tisky;
};

TEST_F(DLTiskTest, TheNoteAndItsInvoicePrintWithTheirTemplatesAndParameters) {
    naskladni();
    const int c = poznamka();
    const int fa = uzavriPoznamku(c);
    sablony({"Ext_Ucty\\DodListy\\tisk_dl.pts", "Ext_Ucty\\DodListy\\tisk_zalfa.pts",
             "Ext_Ucty\\DodListy\\tisk_PotvrzObj.pts", "Ext_Ucty\\FaVydane\\tisk_fa.pts"});
    // Two copies apply to the note and the advance invoice; the order confirmation and the invoice
    // still print one.
    nastaveniProgramu().DL_POCET_TISKU = 2;
    ASSERT_TRUE(najdi(c));
    ui.clearShown();
    grid->Dodaclist1Click();
    grid->MenuZalohovaClick();
    grid->MenuPotvrzeniClick();
    grid->MenuFakturaClick();
    EXPECT_EQ(boxy(), QStringList());
    // The note: ten lines of the own company; the invoice of a note one more, the note's date
    // of supply.
    EXPECT_EQ(tisky, (QStringList{"tisk_dl 10 2", "tisk_zalfa 10 2", "tisk_PotvrzObj 10 1",
                                  "tisk_fa 11 1"}));
    // An invoice written by hand has no note: ten.
    {
        // Without CIS_DOKLAD the invoice has no note behind it, and its print drops from 11
        // parameters to 10.
        Table f(*db, "Ext_Ucty\\FaVydane\\Hla_FaV");
        f.open();
        ASSERT_TRUE(f.findKey({fa}));
        Database::Transaction tr(*db);
        f.edit();
        f.field("CIS_DOKLAD").clear();
        f.post();
        tr.commit();
    }
    tisky.clear();
    grid->MenuFakturaClick();
    EXPECT_EQ(tisky, (QStringList{"tisk_fa 10 1"}));

    // An open note has no invoice to print.
    const int otevrena = poznamka();
    ASSERT_TRUE(najdi(otevrena));
    ui.clearShown();
    tisky.clear();
    grid->MenuFakturaClick();
    EXPECT_TRUE(tisky.isEmpty());
    EXPECT_EQ(boxy().size(), 1);
}

// Two notes share the name "Barvy" but differ in company number. Answering No groups by company
// number and gives two rows. The work table the print reads from is deleted afterwards, leaving no
// .db file in Prac_Db.
TEST_F(DLTiskTest, TotalsPerCustomerByCompanyNumberPrintFromAWorkTableThatGoesAfterwards) {
    poznamka("Barvy", "111");
    poznamka("Barvy", "222");
    sablony({"Ext_Ucty\\DodListy\\tisk_Zak.pts"});
    QStringList radky;
    report::TSestava::installedWindows().preview = [&](report::TSestava& s,
                                                       const report::PreviewRequest&) {
        report::TBridge* d = s.DataSource;
        // step() returns flags; the loop reads columns 0 and 1 of each row until the srEnd bit is
        // set.
        for (int r = d->step(report::sdFirst); !(r & report::srEnd); r = d->step(report::sdNext))
            radky << d->displayText(0) + "/" + d->displayText(1);
        return 1;
    };
    ui.answer(Button::No, "Provést součet po názvu (Ano) nebo po IČO (Ne)");
    grid->MenuSoucetZakClick();
    EXPECT_EQ(radky, (QStringList{"Barvy/111", "Barvy/222"}));
    EXPECT_TRUE(
        QDir(QDir(db->root()).filePath("Prac_Db")).entryList({"*.db"}, QDir::Files).isEmpty());
}

} // namespace
} // namespace brix::test
