// The export dialog offscreen: preset directory and format, the work on OK, errors shown, Escape.
#include "export/export_dialog.h"
#include "scripted_gtest.h"

#include "qt_app.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace brix;

namespace {

using test::app;

TEST(ExportDialog, ExportsOnOkIntoTheDataRootAndReportsFailures) {
    app();
    TestPlatform ui;
    QTemporaryDir dir;
    auto db = Database::open(dir.path());
    Table t(*db, "Ciselnik\\Sklady");
    t.open();
    t.insert();
    t.field("Cis_Sklad").setString("HL");
    t.field("Nazev").setString("Hlavní; sklad");
    t.post();

    TFormulExportDat d;
    EXPECT_EQ(d.EditCesta->text(), "ExportDbf\\");
    EXPECT_TRUE(d.RadioParadox->isChecked());
    ASSERT_TRUE(d.setMaster(&t));
    d.EditCesta->setText("exportdbf\\");
    d.RadioText->setChecked(true);
    // What was written, where, and how many records.
    ui.answer(Button::Ok,
              "Záznamů: 1 do souboru " +
                  QDir::toNativeSeparators(dir.path() + "/ExportDbf/TableSklady.txt"),
              "Informace");
    d.findChild<QPushButton*>("ButtonOk")->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // The existing directory "ExportDbf" is found whatever the spelling.
    QFile f(dir.path() + "/ExportDbf/TableSklady.txt");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray text = f.readAll();
    EXPECT_TRUE(text.startsWith("Cis_Sklad;Nazev;"));
    EXPECT_TRUE(text.contains("\"Hlavn\xed; sklad\";")); // Windows-1250, quoted for its ";"

    // A target that cannot be written: the error is shown and the dialog stays open.
    QFile blocker(dir.path() + "/soubor");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TFormulExportDat d2;
    d2.setMaster(&t);
    d2.EditCesta->setText(dir.path() + "/soubor/pod");
    d2.RadioDbase->setChecked(true);
    ui.answer(Button::Ok, {}, "Chyba");
    d2.ButtonOkClick();
    EXPECT_NE(d2.result(), QDialog::Accepted);
    ASSERT_FALSE(ui.shown().isEmpty());
    EXPECT_EQ(ui.shown().back().caption, "Chyba");
    // Corrected, the same dialog exports: the default directory is made under the data root
    // when the data root has none, and the file is named as the form gives it.
    ASSERT_TRUE(QDir(dir.path() + "/ExportDbf").removeRecursively());
    d2.EditCesta->setText("ExportDbf\\");
    d2.setNames("TableSklady", {});
    ui.answer(Button::Ok, "TableSklady.dbf", "Informace");
    d2.ButtonOkClick();
    EXPECT_EQ(d2.result(), QDialog::Accepted);
    EXPECT_TRUE(QFile::exists(dir.path() + "/ExportDbf/TableSklady.dbf"));

    // No master: the check says so and OK does nothing.
    TFormulExportDat d3;
    Table closed(*db, "Ciselnik\\Sklady");
    ui.answer(Button::Ok, "není otevřena", "Chyba");
    EXPECT_FALSE(d3.setMaster(&closed));
    d3.show();
    QTest::keyClick(&d3, Qt::Key_Escape);
    EXPECT_EQ(d3.result(), QDialog::Rejected);
}

TEST(ExportDialog, FilesAreNamedAfterTheTablesComponent) {
    QTemporaryDir dir;
    auto db = Database::open(dir.path());
    EXPECT_EQ(exporting::componentName(db->table("Ciselnik\\obor")), "TableObor");
    EXPECT_EQ(exporting::componentName(db->table("Ext_Ucty\\DodListy\\Hla_DL")), "TableHlaDL");
}

TEST(ExportDialog, WorkbookIsOpenedOrItsPathReported) {
    app();
    TestPlatform ui;
    QTemporaryDir dir;
    auto db = Database::open(dir.path());
    Table t(*db, "Ciselnik\\Sklady");
    t.open();
    QString path = ExportDoTabulky(t);
    ASSERT_FALSE(path.isEmpty());
    EXPECT_TRUE(path.startsWith(dir.path() + "/Prac_Db/"));
    EXPECT_EQ(ui.openedDocuments(), QStringList({path}));
    ui.setOpenResult(false);
    ui.answer(Button::Ok, "TableSklady_2.xlsx", "Chyba");
    EXPECT_TRUE(ExportDoTabulky(t).endsWith("TableSklady_2.xlsx"));
}

// "Sešit (xlsx)": the same workbook export, into the dialog's directory, handed to the
// platform's opener; product numbers, prices and dates are the spreadsheet's numbers and dates.
TEST(ExportDialog, AWorkbookIsWrittenWithNumbersAndDatesAndHandedToTheOpener) {
    app();
    TestPlatform ui;
    QTemporaryDir dir;
    auto db = Database::open(dir.path());
    Table t(*db, "Ciselnik\\Meny");
    t.open();
    t.insert();
    t.field("Platnost_Od").setValue(QDate(2025, 3, 1));
    t.field("KOD_Meny").setString("EUR");
    t.field("Kurs").setFloat(25.025);
    t.field("Koef").setFloat(1);
    t.post();

    TFormulExportDat d;
    ASSERT_TRUE(d.setMaster(&t));
    EXPECT_EQ(d.RadioXlsx->text(), "Sešit (xlsx)");
    d.RadioXlsx->setChecked(true);
    d.findChild<QPushButton*>("ButtonOk")->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    const QString sesit = dir.path() + "/ExportDbf/TableMeny.xlsx";
    EXPECT_EQ(ui.openedDocuments(), QStringList{sesit});
    EXPECT_TRUE(ui.shownMessages().isEmpty()); // the spreadsheet shows it: no box

    QProcess unzip;
    unzip.start("unzip", {"-p", sesit, "xl/worksheets/sheet1.xml"});
    ASSERT_TRUE(unzip.waitForFinished(10000));
    const QString list = QString::fromUtf8(unzip.readAllStandardOutput());
    // Row 2: the date as the spreadsheet's day number, the rate as a number, the code as text.
    EXPECT_TRUE(list.contains(QRegularExpression("<c r=\"A2\"[^>]*><v>45717</v></c>")))
        << list.toStdString();
    EXPECT_TRUE(list.contains(QRegularExpression("<c r=\"F2\"[^>]*><v>25.025</v></c>")))
        << list.toStdString();
    EXPECT_TRUE(list.contains("<t>EUR</t>")) << list.toStdString();

    // Nothing opens it: the path is said, and the dialog still closes (the file is there).
    ui.setOpenResult(false);
    TFormulExportDat d2;
    ASSERT_TRUE(d2.setMaster(&t));
    d2.RadioXlsx->setChecked(true);
    ui.answer(Button::Ok, "TableMeny_2.xlsx", "Chyba");
    d2.ButtonOkClick();
    EXPECT_EQ(d2.result(), QDialog::Accepted);
}

} // namespace
