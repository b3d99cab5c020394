// The evaluations, the import page and the statistics in the product form, offscreen: the menu
// items in their order, the pages with their initial values, refused dates, a run through the
// form's output, the look-up mode's refusal of the product check, and the import page's settings
// file and runs.
#include "codec.h"
#include "formats/table.h"
#include "formul_vyhodnoceni.h"
#include "formul_vyrobky.h"
#include "koren.h"
#include "sestava.h"
#include "stranka_importu.h"
#include "util/text_utils.h"
#include "vyhodnoceni_fixture.h"

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>

using namespace brix;
using namespace brix::test;
using namespace brix::vyhodnoceni;

namespace {

// Puts the product form over the evaluation fixture's data. Each test drives the evaluation object
// that the open register holds as a child, and reads the reports it printed as text.
class FormulVyhodnoceniTest : public VyhodnoceniTest {
protected:
    // The order matters: the default files are written before the register opens, and the
    // evaluation child is only looked up after openRegister. If it is missing, the assert stops
    // the test before the output hook is set.
    void SetUp() override {
        VyhodnoceniTest::SetUp();
        ZapisVychoziSoubory(db->root());
        f = std::make_unique<TFormulVyrobky>(*dm);
        f->openRegister();
        v = f->findChild<VyhodnoceniVyrobku*>();
        ASSERT_TRUE(v);
        // Every report goes through this hook instead of its usual output. Each run appends one
        // decoded text to vytisteno, so tests count runs by its size, while parametry keeps only
        // the last run's parameters.
        v->vystup = [this](report::TSestava& s) {
            QBuffer b;
            b.open(QIODevice::WriteOnly);
            const int r = s.PrintTextToStream(b);
            vytisteno << decode(b.data());
            parametry = s.Parametry;
            return r;
        };
    }
    // The register is closed while the form still exists, and the form is destroyed before the
    // base fixture tears down the data it uses.
    void TearDown() override {
        f->closeRegister();
        f.reset();
        VyhodnoceniTest::TearDown();
    }
    // Matches the full text, accelerator ampersand included, and returns the first hit or null.
    // Tests use it only to check that an item is present.
    QAction* polozka(QMenu* m, const QString& text) {
        for (QAction* a : m->actions())
            if (a->text() == text) return a;
        return nullptr;
    }

    std::unique_ptr<TFormulVyrobky> f;
    VyhodnoceniVyrobku* v = nullptr;
    QStringList vytisteno;
    QStringList parametry;
};

// Separators are skipped, and only the slice starting at "&Ceník" is compared, so items placed
// before it do not matter. The print manager must still be the very last item.
TEST_F(FormulVyhodnoceniTest, TheTiskMenuHoldsTheEvaluationsInTheirOrder) {
    QStringList texty;
    for (QAction* a : f->MenuTisk->actions())
        if (!a->isSeparator()) texty << a->text();
    const QStringList ocekavane = {"&Ceník",
                                   "Celkové zásoby",
                                   "Po výrobcích a skladech",
                                   "Po skladech a výrobcích",
                                   "Součty po výnosových skupinách",
                                   "Součty po kódových označeních",
                                   "&Vyhodnocení zásob",
                                   "&Obrátka skladových zásob",
                                   "&Pohyb sklad.zásob",
                                   "&ABC Analýza",
                                   "&Určení min.sklad.zásob",
                                   "V&yhodnocení cen",
                                   "Prodej po výrobcích",
                                   "Obrat po zákaznících",
                                   "Obrat po zákaznících a výnos.skup.",
                                   "Ceník pro zákazníka",
                                   "&Kontrola výrobků"};
    // indexOf gives -1 when the item is absent; the assert then prints every text joined by '|' to
    // show what was there.
    const qsizetype od = texty.indexOf("&Ceník");
    ASSERT_GE(od, 0) << texty.join('|').toStdString();
    EXPECT_EQ(texty.mid(od, ocekavane.size()), ocekavane);
    EXPECT_EQ(texty.last(), "&Tiskový správce");
    EXPECT_TRUE(polozka(f->MenuFunkce, "S&tatistika"));
    EXPECT_TRUE(polozka(f->MenuFunkce, "&Import"));
    EXPECT_TRUE(polozka(f->MenuFunkce, "Kopírovat do schránky"));
}

// 31.02.2024 is not a date, so the run is refused with an error box: the period page stays and
// nothing is printed. A valid February range with the text export then prints once and returns to
// the browse page.
TEST_F(FormulVyhodnoceniTest, ThePeriodPageRefusesABadDateAndRunsTheMarginEvaluation) {
    v->TiskClick(Druh::Zasoby);
    EXPECT_EQ(f->PageControl1->currentWidget(), v->TabSheetOmezDat);
    EXPECT_TRUE(v->CheckSouctyVS->isChecked());
    EXPECT_FALSE(v->CheckExportText->isChecked());
    // While the period page is open, the register's Tisk menu is disabled, and it is enabled again
    // once the run ends.
    EXPECT_FALSE(f->MenuTisk->menuAction()->isEnabled()) << "the register's menus wait";
    v->EditOmezOd->setText("31.02.2024");
    ui.answer(Button::Ok, "Neplatné datum", caption::Chyba);
    v->OmezDatOkClick();
    EXPECT_EQ(f->PageControl1->currentWidget(), v->TabSheetOmezDat);
    EXPECT_TRUE(vytisteno.isEmpty());
    v->EditOmezOd->setText("01.02.2024");
    v->EditOmezDo->setText("29.02.2024");
    v->CheckSouctyVS->setChecked(false);
    v->CheckExportText->setChecked(true);
    ui.answer(Button::Ok, "Kopíruji do souboru v adresáři \"Prac_DB\\VyhodnZasob.Txt\"",
              caption::Informace);
    v->OmezDatOkClick();
    ASSERT_EQ(vytisteno.size(), 1);
    EXPECT_TRUE(vytisteno[0].contains("Vyhodnocení zásob"));
    EXPECT_TRUE(vytisteno[0].contains("1250,50")) << vytisteno[0].toStdString();
    // The first three parameters are the field name and the two period limits, in the form they
    // were typed.
    EXPECT_EQ(parametry.mid(0, 3), QStringList({"CIS_VYR", "01.02.2024", "29.02.2024"}));
    EXPECT_TRUE(QFile::exists(QDir(dir.path()).filePath("Prac_Db/VyhodnZasob.txt")));
    EXPECT_EQ(f->PageControl1->currentWidget(), f->TabSheetBrowse);
    EXPECT_TRUE(f->MenuTisk->menuAction()->isEnabled());
    // The run leaves no work tables behind, as counted by the fixture.
    EXPECT_EQ(pracovnichTabulek(), 0);
}

// The dialog starts with the year 2000, 7 days and a coefficient of 1,50. A coefficient that is
// not a number is refused with an error and the dialog is rejected; "2,5" is accepted.
TEST_F(FormulVyhodnoceniTest, TheMinimumStockDialogStartsWithItsValuesAndChecksThem) {
    TFormulVyrFiltrTiskMinZas d;
    EXPECT_EQ(d.EditDatumOd->text(), "01.01.2000");
    EXPECT_EQ(d.EditDatumDo->text(), "31.12.2000");
    EXPECT_EQ(d.EditDni->text(), "7");
    EXPECT_EQ(d.EditKoeficient->text(), "1,50");
    d.EditKoeficient->setText("abc");
    ui.answer(Button::Ok, "není platné číslo", caption::Chyba);
    d.ButtonOkClick();
    EXPECT_EQ(d.result(), QDialog::Rejected);
    d.EditKoeficient->setText("2,5");
    d.ButtonOkClick();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // The raw value 25000 is what the typed "2,5" is expected to become.
    EXPECT_EQ(d.parametry().koeficient, Decimal::fromRaw(25000));
    // 2000 is a leap year with 366 days, so a count of 366 from 01.01 to 31.12 means both end days
    // are counted.
    EXPECT_EQ(PocetDni(d.parametry().od, d.parametry().do_), 366);

    // Through the menu with the dialog's values: 366 days.
    ui.answerModal(
        [](QDialog& dlg) {
            // The cast holds because the hook is registered for the dialog class named in the
            // second argument.
            auto& m = static_cast<TFormulVyrFiltrTiskMinZas&>(dlg);
            m.EditDatumOd->setText("01.02.2024");
            m.EditDatumDo->setText("29.02.2024");
            m.ButtonOkClick();
        },
        "TFormulVyrFiltrTiskMinZas");
    // Running the minimum-stock evaluation opens the dialog, the hook above fills in February 2024
    // and confirms, and exactly one report is printed.
    v->TiskClick(Druh::MinZasoba);
    ASSERT_EQ(vytisteno.size(), 1);
    EXPECT_TRUE(vytisteno[0].contains("2,94")) << vytisteno[0].toStdString();
}

// Fixing today to 10 March 2024 gives six month columns, from October to March: 10, 11, 12, 1, 2,
// 3. Column 4 is therefore February, and column 5 is March.
TEST_F(FormulVyhodnoceniTest, StatisticsShowTheCurrentProductsSixMonths) {
    v->dnes = [] { return QDate(2024, 3, 10); };
    // The statistics are for the current record, so product 1 is located first.
    ASSERT_TRUE(f->table().locate("Cis_vyr", {1}));
    // Kept outside the hook so the test can check afterwards that the dialog was shown at all.
    TFormulStatistika* okno = nullptr;
    ui.answerModal(
        [&](QDialog& d) {
            okno = static_cast<TFormulStatistika*>(&d);
            EXPECT_EQ(okno->Grid->horizontalHeaderItem(0)->text(), "10");
            EXPECT_EQ(okno->Grid->horizontalHeaderItem(5)->text(), "3");
            EXPECT_EQ(okno->Grid->verticalHeaderItem(0)->text(), "Množství");
            EXPECT_EQ(okno->Grid->verticalHeaderItem(1)->text(), "Cena");
            EXPECT_EQ(okno->Grid->item(0, 4)->text(), "8,00"); // February: 5 + 3
            EXPECT_EQ(okno->Grid->item(1, 4)->text(), "1250,50");
            EXPECT_EQ(okno->Grid->item(0, 5)->text(), "2,00"); // March
            d.accept();
        },
        "TFormulStatistika");
    v->StatistikaClick();
    EXPECT_TRUE(okno);
}

// With no hook set, the check only says it is in preparation. With the hook set, a click calls it
// once. In chooser mode the click is refused with a question box and the hook is not called, so
// the count stays at 1.
TEST_F(FormulVyhodnoceniTest, TheProductCheckIsRefusedInLookUpModeAndNotBuiltYet) {
    ui.answer(Button::Ok, "Připravuje se");
    v->KontrolaVyrobkuClick();
    int zkontrolovano = 0;
    v->kontrolaVyrobku = [&] { ++zkontrolovano; };
    v->KontrolaVyrobkuClick();
    EXPECT_EQ(zkontrolovano, 1);
    f->setChooserMode(true);
    ui.answer(Button::Ok,
              "Kontrolovat lze pouze při přímém spuštění číselníku, ne ve stavu hledání",
              caption::Dotaz);
    v->KontrolaVyrobkuClick();
    EXPECT_EQ(zkontrolovano, 1);
    // Chooser mode is switched off again before TearDown closes the register.
    f->setChooserMode(false);
}

// Class 2 is asked first. Answering No to both copies prints the price list but writes neither the
// table nor the workbook. Answering Yes to both writes Cenik2.db with 5 records and opens one
// workbook. An empty class ends the run without printing.
TEST_F(FormulVyhodnoceniTest, TheCustomerPriceListKeepsItsTableOnlyAfterTheFirstYes) {
    const QString tabulka = QDir(dir.path()).filePath("ExportDbf/Cenik2.db");
    QStringList sesity;
    // Records the workbook paths instead of opening them, so the test can check the name and
    // count.
    v->otevriSesit = [&](const QString& c) { sesity << c; };
    ui.answerInput("2", "OBOR");
    ui.answer(Button::No, "Chcete kopírovat ceník do \"ExportDbf\\CenikX.db\"");
    ui.answer(Button::No, "Chcete kopírovat ceník do EXCELLU");
    v->TiskClick(Druh::CenikZakaznika);
    EXPECT_EQ(vytisteno.size(), 1);
    EXPECT_FALSE(QFile::exists(tabulka));
    EXPECT_TRUE(sesity.isEmpty());
    ui.answerInput("2", "OBOR");
    ui.answer(Button::Yes, "Chcete kopírovat ceník do \"ExportDbf\\CenikX.db\"");
    ui.answer(Button::Yes, "Chcete kopírovat ceník do EXCELLU");
    v->TiskClick(Druh::CenikZakaznika);
    EXPECT_EQ(vytisteno.size(), 2);
    ASSERT_TRUE(QFile::exists(tabulka));
    QString chyba;
    auto r = formats::openTable(tabulka, QString(), &chyba);
    ASSERT_TRUE(r) << chyba.toStdString();
    EXPECT_EQ(r->recordCount(), 5);
    ASSERT_EQ(sesity.size(), 1);
    EXPECT_TRUE(sesity[0].endsWith("Cenik2.xlsx"));
    // An empty class ends it.
    ui.answerInput("", "OBOR");
    v->TiskClick(Druh::CenikZakaznika);
    EXPECT_EQ(vytisteno.size(), 2);
    EXPECT_EQ(pracovnichTabulek(), 0);
}

// ---- the import page
// ---------------------------------------------------------------------------------

TEST_F(FormulVyhodnoceniTest, TheImportPageReadsAndRewritesItsSettingsAndRuns) {
    // The source holds product 1, which exists, and product 9, which is new. The settings file has
    // a path with trailing spaces and a line without '='.
    auto* s = f->findChild<StrankaImportu*>();
    ASSERT_TRUE(s);
    const QString zdroj = QDir(dir.path()).filePath("dodavatel.dbf");
    {
        auto w = formats::makeTableWriter(formats::TableFormat::Dbase);
        using K = formats::FieldKind;
        ASSERT_TRUE(w->open(
            zdroj, {{"CIS_VYR", K::Long}, {"OBJCIS", K::Text, 15}, {"PC_ZAKL", K::Float, 0, 2}}));
        ASSERT_TRUE(w->append({1, "B-100", 160.0}));
        ASSERT_TRUE(w->append({9, "N-900", 10.0}));
        ASSERT_TRUE(w->close());
    }
    QDir().mkpath(QDir(dir.path()).filePath("ExportDbf"));
    ASSERT_TRUE(writeTextLines(QDir(dir.path()).filePath("ExportDbf/NastImpVyr.txt"),
                               {"CestaSoub=" + zdroj + "  ", "NoveVety=T", "Aktualizace=T",
                                "CIS_PROT=4", "bez rovnitka"}));
    // The line without '=' is reported in an information box; the other settings are still read.
    ui.answer(Button::Ok, "Pro položku \"bez rovnitka\"není hodnota\"", caption::Informace);
    s->ImportClick();
    EXPECT_EQ(f->PageControl1->currentWidget(), s->TabSheetImport);
    // The path comes back without its trailing spaces. Kontrola stays unchecked because the file
    // does not set it.
    EXPECT_EQ(s->EditCesta->text(), zdroj);
    EXPECT_TRUE(s->CheckNoveVety->isChecked());
    EXPECT_FALSE(s->CheckKontrola->isChecked());
    EXPECT_TRUE(s->ButtonOk->isEnabled());

    // The preview of the source and back to the check table.
    s->EditImportClick();
    EXPECT_EQ(s->ButtonEditImport->text(), "Zobraz kontrolu");
    EXPECT_EQ(s->Grid->table()->recordCount(), 2);
    ui.answer(Button::No, "Chcete uložit nastavení sloupců", caption::Dotaz);
    s->EditImportClick();
    EXPECT_EQ(s->ButtonEditImport->text(), "Edit import");
    EXPECT_TRUE(QFile::exists(QDir(dir.path()).filePath("Ciselnik/VyrKontrGrid.txt")));

    ui.answer(Button::Ok,
              "Import dokončen, protokol změn je uložen v souboru Reporty\\Prot00004.txt",
              caption::Zprava);
    // CIS_PROT=4 from the file names the protocol Prot00004.txt. The run shows one progress
    // window, adds product 9 and raises product 1's base price to 160. One row then remains in the
    // check table.
    s->OkClick();
    ASSERT_EQ(ui.progressWindows().size(), 1);
    EXPECT_EQ(ui.progressWindows()[0].text, "Provádím import ...");
    EXPECT_EQ(s->Grid->table()->recordCount(), 1) << "the new product";
    ASSERT_TRUE(f->table().locate("Cis_vyr", {9}));
    ASSERT_TRUE(f->table().locate("Cis_vyr", {1}));
    EXPECT_EQ(f->table().field("PC_Zakl").asDecimal(), Decimal(160));

    // With Kontrola checked, the second run reports only that the check is complete.
    s->CheckKontrola->setChecked(true);
    ui.answer(Button::Ok, "Kontrola dokončena", caption::Zprava);
    s->OkClick();

    // Cancel returns to the browse page and rewrites the settings. The path is stored trimmed,
    // Kontrola=T is the second line, and there are 7 lines because the protocol number is not
    // stored.
    s->ZrusClick();
    EXPECT_EQ(f->PageControl1->currentWidget(), f->TabSheetBrowse);
    QStringList radky;
    ASSERT_TRUE(readTextLines(QDir(dir.path()).filePath("ExportDbf/NastImpVyr.txt"), &radky));
    EXPECT_EQ(radky.value(0), "CestaSoub=" + zdroj);
    EXPECT_EQ(radky.value(1), "Kontrola=T");
    EXPECT_EQ(radky.size(), 7) << "the protocol number is not written";
}

} // namespace
