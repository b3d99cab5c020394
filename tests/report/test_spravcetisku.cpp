// The print manager: the family's templates by prefix, the check of the chosen file before each
// command, editing, previewing, a new template's name, templates from elsewhere, a window
// without a directory and Escape.

#include "codec.h"
#include "platform.h"
#include "preview_fixture.h"
#include "printing.h"
#include "scripted_gtest.h"
#include "spravcetisku.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace brix;
using namespace brix::report;

namespace {

class SpravceTiskuTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::guiApp();
        // The manager is later given the directory as "ciselnik\\", in another case and with a
        // backslash, so the listing tests rely on it finding this "Ciselnik" directory anyway.
        ASSERT_TRUE(QDir(root.path()).mkdir(QStringLiteral("Ciselnik")));
        dir = root.filePath(QStringLiteral("Ciselnik"));
        // Only the first two files should be listed: they start with the prefix "PrSko_" and end
        // in "pts" in any case; the others differ in family, extension or the underscore after
        // "PrSko".
        write(QStringLiteral("PrSko_B.pts"), QStringLiteral("Skonta podle čísla"));
        write(QStringLiteral("prsko_a.PTS"), QStringLiteral("Skonta podle popisu"));
        write(QStringLiteral("PrObor_X.pts"), QStringLiteral("Obory"));
        write(QStringLiteral("PrSko_c.txt"), QStringLiteral("Není předloha"));
        write(QStringLiteral("PrSkoZ.pts"), QStringLiteral("Jiná rodina"));
        data = test::previewData(30);
    }

    void write(const QString& name, const QString& description, const QString& in = {}) {
        QStringList lines = test::previewTemplate();
        // The first template line carries the description, which the list shows in column 1 and
        // which `definition.description` holds after loading.
        lines[0] = QStringLiteral("I,0,\"%1\"").arg(description);
        // An empty `in` writes into the code-list directory created above.
        ASSERT_TRUE(writeTextLines(QDir(in.isEmpty() ? dir : in).filePath(name), lines));
    }

    // A manager as a code-list register sets it up: the data root, the data, directory, prefix.
    void setUp(TFormSpravceTisku& f) {
        f.Sestava1.ReportDirIgnore = false;
        f.Sestava1.setReportDir(root.path());
        f.Sestava1.DataSource = data.get();
        // The preview hook records the report name and page count instead of opening a window; it
        // returns 1.
        f.Sestava1.previewWindow = [this](TSestava& s, const PreviewRequest&) {
            previewed << s.ReportName();
            pages = s.output.pageCount();
            return 1;
        };
        // The designer hook records the name and full path, then returns `seCancelled` so the
        // template is never changed.
        f.Sestava1.designerWindow = [this](TSestava& s, const EditRequest&) {
            edited << s.ReportName();
            editedFile = s.fullFileName();
            return int(seCancelled);
        };
        f.Adresar = QStringLiteral("ciselnik\\");
        f.Prefix = QStringLiteral("PrSko_");
    }

    // Opens the manager through the platform; work runs in the shown window.
    int open(TFormSpravceTisku& f, const std::function<void(TFormSpravceTisku&)>& work) {
        // The handler is queued before `spust` shows the modal window; each test's work ends by
        // closing it with `reject` or Escape so that `spust` returns.
        ui.answerModal(
            [&](QDialog& d) {
                auto& w = dynamic_cast<TFormSpravceTisku&>(d);
                QApplication::setActiveWindow(&w);
                work(w);
            },
            QStringLiteral("FormSpravceTisku"));
        return f.spust();
    }

    // Column 0 holds file names and column 1 descriptions, one entry per top-level row in list
    // order.
    static QStringList column(const TFormSpravceTisku& f, int c) {
        QStringList out;
        for (int i = 0; i < f.ListSestavy->topLevelItemCount(); ++i)
            out << f.ListSestavy->topLevelItem(i)->text(c);
        return out;
    }

    TestPlatform ui;
    QTemporaryDir root;
    QString dir;
    std::unique_ptr<ListBridge> data;
    QStringList previewed, edited;
    QString editedFile;
    int pages = 0;
};

TEST_F(SpravceTiskuTest, ListsTheFamilyByFileNameWithDescriptions) {
    TFormSpravceTisku f;
    setUp(f);
    open(f, [&](TFormSpravceTisku& w) {
        // "prsko_a.PTS" comes before "PrSko_B.pts", so the order ignores case.
        EXPECT_EQ(column(w, 0), (QStringList{"prsko_a.PTS", "PrSko_B.pts"}));
        EXPECT_EQ(column(w, 1), (QStringList{"Skonta podle popisu", "Skonta podle čísla"}));
        // With no explicit choice, the first row is the chosen template when the window opens.
        EXPECT_EQ(QFileInfo(w.chosenFile()).fileName(), "prsko_a.PTS");
        w.reject();
    });
    // Closing clears the directory and the prefix.
    EXPECT_TRUE(f.Adresar.isEmpty());
    EXPECT_TRUE(f.Prefix.isEmpty());
}

TEST_F(SpravceTiskuTest, PreviewPrintAndEditTakeTheChosenTemplate) {
    TFormSpravceTisku f;
    setUp(f);
    QList<int> errors;
    // Collects every error code the report component raises; returning true lets the component go
    // on to its own warning.
    f.Sestava1.OnError = [&](TSestava&, int code) {
        errors << code;
        return true;
    };
    open(f, [&](TFormSpravceTisku& w) {
        ASSERT_TRUE(w.choose(QDir(dir).filePath(QStringLiteral("PrSko_B.pts"))));
        w.ButtonPreview->click();
        // The report name is the directory as given plus the file name, relative to the data root.
        EXPECT_EQ(previewed, QStringList{"ciselnik\\PrSko_B.pts"});
        EXPECT_EQ(pages, 1);
        EXPECT_EQ(w.Sestava1.definition.description, "Skonta podle čísla");
        w.ButtonOprav->click();
        EXPECT_EQ(edited, QStringList{"ciselnik\\PrSko_B.pts"});
        // The designer receives the resolved full path, compared through canonical paths so
        // symlinked temp roots match.
        EXPECT_EQ(QFileInfo(editedFile).canonicalFilePath(),
                  QFileInfo(QDir(dir).filePath("PrSko_B.pts")).canonicalFilePath());
        // Print on a system without printers: the component's warning.
        ui.answer(Button::Ok, QStringLiteral("V systému není nainstalovaná žádná tiskárna."),
                  QStringLiteral("Varování"));
        w.ButtonTiskni->click();
        w.reject();
    });
    // Printing raises exactly one error, `seNoPrinter`; preview and edit raised none.
    EXPECT_EQ(errors, QList<int>{seNoPrinter});
}

TEST_F(SpravceTiskuTest, AMissingFileIsReportedAndNothingIsDone) {
    TFormSpravceTisku f;
    setUp(f);
    open(f, [&](TFormSpravceTisku& w) {
        ASSERT_TRUE(w.choose(QDir(dir).filePath(QStringLiteral("PrSko_B.pts"))));
        // The file is deleted after it was chosen, so only the check before each command can
        // notice.
        ASSERT_TRUE(QFile::remove(QDir(dir).filePath(QStringLiteral("PrSko_B.pts"))));
        for (QPushButton* b :
             {w.ButtonPreview, w.ButtonOprav, w.ButtonTiskni, w.ButtonTiskDoSouboru}) {
            // One error box is queued per button; each of the four commands must show it and stop.
            ui.answer(Button::Ok, QStringLiteral("Soubor: PrSko_B.pts neexistuje"),
                      QStringLiteral("Chyba"));
            b->click();
        }
        w.reject();
    });
    EXPECT_TRUE(previewed.isEmpty());
    EXPECT_TRUE(edited.isEmpty());
}

TEST_F(SpravceTiskuTest, ANewTemplateIsNamedInsideTheDirectory) {
    TFormSpravceTisku f;
    setUp(f);
    open(f, [&](TFormSpravceTisku& w) {
        // Nothing typed, or only spaces: nothing happens.
        ui.answerInput(QString(), QStringLiteral("Název sestavy"));
        w.ButtonNovy->click();
        // The first click through the button shows the input prompt with this text.
        EXPECT_EQ(ui.shown().back().text, "Jméno souboru s novou sestavou");
        // Blank input and a cancelled prompt must both end silently, without any designer call.
        ui.answerInput(QStringLiteral("   "));
        w.NovyClick();
        ui.cancelInput();
        w.NovyClick();
        EXPECT_TRUE(edited.isEmpty());
        // Trailing spaces go; the designer offers to create the file.
        ui.answerInput(QStringLiteral("Test  "));
        // Confirming creation makes the manager add the prefix and ".pts" to "Test", creating
        // "PrSko_Test.pts".
        ui.answer(Button::Yes, QStringLiteral("PrSko_Test.pts\". Založit nový?"),
                  QStringLiteral("Potvrzení"));
        w.NovyClick();
        EXPECT_EQ(edited, QStringList{"ciselnik\\PrSko_Test.pts"});
        // The file exists even though the designer hook returned `seCancelled`, so creation
        // happens before the designer opens.
        EXPECT_TRUE(QFileInfo(QDir(dir).filePath(QStringLiteral("PrSko_Test.pts"))).isFile());
        // The new file is added to the list and chosen.
        EXPECT_TRUE(column(w, 0).contains("PrSko_Test.pts"));
        EXPECT_EQ(QFileInfo(w.chosenFile()).fileName(), "PrSko_Test.pts");
        // A typed extension is not doubled.
        ui.answerInput(QStringLiteral("Druhy.PTS"));
        // "Druhy.PTS" becomes "PrSko_Druhy.pts"; answering No means the designer is not opened.
        ui.answer(Button::No, QStringLiteral("PrSko_Druhy.pts"));
        w.NovyClick();
        EXPECT_EQ(edited.size(), 1) << "declined: no designer";
        // Names that would leave the directory or that no file carries.
        for (const QString& bad :
             {QStringLiteral("../Ven"), QStringLiteral("a\\b"), QStringLiteral(".."),
              QStringLiteral("x..y"), QStringLiteral("c:soubor"), QStringLiteral("a*b"),
              QStringLiteral("a?b"), QStringLiteral("\"x\"")}) {
            ui.answerInput(bad);
            ui.answer(Button::Ok, QStringLiteral("Jméno sestavy obsahuje nepovolené znaky."),
                      QStringLiteral("Chyba"));
            w.NovyClick();
        }
        EXPECT_EQ(edited.size(), 1);
        w.reject();
    });
    // "../Ven" must not create a file one level up, at the data root.
    EXPECT_FALSE(QFileInfo::exists(root.filePath(QStringLiteral("Ven.pts"))));
}

TEST_F(SpravceTiskuTest, TemplatesFromElsewhereKeepTheirFullPath) {
    QTemporaryDir other;
    // The template is written to a separate temp directory, outside the data root.
    write(QStringLiteral("Jina.pts"), QStringLiteral("Odjinud"), other.path());
    TFormSpravceTisku f;
    setUp(f);
    open(f, [&](TFormSpravceTisku& w) {
        // Queues the path the file dialog returns on the next "Další" click.
        ui.answerFile(QDir(other.path()).filePath(QStringLiteral("Jina.pts")));
        w.ButtonDalsi->click();
        // The file dialog opens at the absolute path of the code-list directory.
        EXPECT_EQ(ui.shown().back().text, QFileInfo(dir).absoluteFilePath());
        EXPECT_EQ(column(w, 1).last(), "Odjinud");
        w.ButtonPreview->click();
        // A file of the directory outside the family: its name, relative to the data root.
        ui.answerFile(QDir(dir).filePath(QStringLiteral("PrObor_X.pts")));
        w.DalsiClick();
        EXPECT_EQ(column(w, 0).last(), "PrObor_X.pts");
        w.PreviewClick();
        // Cancelled: nothing added.
        ui.answerFile(QString());
        w.DalsiClick();
        // Two family rows plus "Jina.pts" and "PrObor_X.pts" make 4; the cancelled dialog added
        // nothing.
        EXPECT_EQ(w.ListSestavy->topLevelItemCount(), 4);
        w.reject();
    });
    ASSERT_EQ(previewed.size(), 2);
    // A template from elsewhere is previewed under its full path, not a root-relative name.
    EXPECT_EQ(QFileInfo(previewed[0]).canonicalFilePath(),
              QFileInfo(QDir(other.path()).filePath("Jina.pts")).canonicalFilePath());
    // A file inside the directory is named relative to the data root, as family members are.
    EXPECT_EQ(previewed[1], "ciselnik\\PrObor_X.pts");
}

// "Tisk do souboru": the program's printer, the file "LPT.TXT" under the data root.
TEST_F(SpravceTiskuTest, PrintingToTheFileWritesLptTxtUnderTheDataRoot) {
    const QString lpt = root.filePath(QStringLiteral("LPT.TXT"));
    TFormSpravceTisku f;
    setUp(f);
    // Real printing replaces the bare component so that printing to file produces output.
    installPrinting(f.Sestava1);
    // Two printers are installed and the first is the system default.
    ui.setPrinters({{QStringLiteral("Kancelář"), QStringLiteral("HP LaserJet 4")},
                    {QStringLiteral("Pokladna"), QStringLiteral("Generic / Text Only")}},
                   0);
    // Index 1 picks the text-only printer, so the file gets the plain text output.
    f.Tiskarna = 1;
    QList<int> errors;
    f.Sestava1.OnError = [&](TSestava&, int code) {
        errors << code;
        return true;
    };
    open(f, [&](TFormSpravceTisku& w) {
        ASSERT_TRUE(w.choose(QDir(dir).filePath(QStringLiteral("PrSko_B.pts"))));
        ui.answer(Button::Ok, QStringLiteral("Sestava byla uložena v souboru \"LPT.TXT\""),
                  QStringLiteral("Zpráva"));
        w.ButtonTiskDoSouboru->click();
        QFile file(lpt);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The file holds exactly the component's text output for the chosen template.
        EXPECT_EQ(file.readAll(), w.Sestava1.textOutput());
        EXPECT_EQ(w.Sestava1.definition.description, "Skonta podle čísla");
        file.close();
        // A graphic printer writes the file as PDF.
        w.Tiskarna = 0;
        ui.answer(Button::Ok, QStringLiteral("LPT.TXT"), QStringLiteral("Zpráva"));
        w.TiskDoSouboruClick();
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.read(5), "%PDF-");
        file.close();
        // A file that cannot be written is the component's error, and no success is claimed.
        ASSERT_TRUE(QFile::remove(lpt));
        // A directory named "LPT.TXT" makes writing the file fail.
        ASSERT_TRUE(QDir(root.path()).mkdir(QStringLiteral("LPT.TXT")));
        w.TiskDoSouboruClick();
        // Only the write failure raises an error; the two successful writes raised none.
        EXPECT_EQ(errors, QList<int>{seOutput});
        w.reject();
    });
    // Printing to the file never sends a job to the installed printers.
    EXPECT_TRUE(ui.printJobs().isEmpty());
}

TEST_F(SpravceTiskuTest, WithoutADirectoryTheWindowSaysSoAndCloses) {
    TFormSpravceTisku f;
    setUp(f);
    // Without a directory the window shows the error and is never opened, so no modal handler is
    // queued.
    f.Adresar.clear();
    ui.answer(Button::Ok,
              QStringLiteral("Pro správce tisku není určena cesta, funkce nebude dokončena "),
              QStringLiteral("Chyba"));
    EXPECT_EQ(f.spust(), QDialog::Rejected);
    // The prefix is cleared even when the window never opens.
    EXPECT_TRUE(f.Prefix.isEmpty());
}

TEST_F(SpravceTiskuTest, EscapeBeepsAndCloses) {
    TFormSpravceTisku f;
    setUp(f);
    bool open_ = true;
    EXPECT_EQ(open(f,
                   [&](TFormSpravceTisku& w) {
                       // Escape is sent to the list, the widget focused in the open window.
                       QTest::keyClick(w.ListSestavy, Qt::Key_Escape);
                       // Visibility is read inside the callback, right after the key, while
                       // `spust` is still running.
                       open_ = w.isVisible();
                   }),
              QDialog::Rejected);
    EXPECT_FALSE(open_);
    // Closing by Escape beeps exactly once.
    EXPECT_EQ(ui.beeps(), 1);
}

} // namespace
