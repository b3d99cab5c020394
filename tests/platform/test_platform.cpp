/*
 * Exercises the Platform interface that application code reaches through Platform::current():
 * message and input boxes, file dialogs, modal forms, printers and print jobs, the clipboard, the
 * busy cursor, progress windows, the cash drawer and the machine configuration. Most tests install
 * a ScriptedPlatform or TestPlatform, queue the user's answers in order, call the Platform
 * methods, and then check what was recorded through shown(), printJobs(), progressWindows() and
 * similar accessors. A scripted platform passes each mismatch to a failure handler, which
 * Collecting redirects into a list so the failures themselves can be checked. QtPlatform tests run
 * against real Qt widgets, the system's printers and files in temporary directories. MachineConfig
 * tests write, load, save and log an INI file under a QTemporaryDir, and a global environment
 * makes sure a QApplication exists before any test runs.
 */
#include "cashdrawer.h"
#include "machineconfig.h"
#include "platform.h"
#include "progress_window.h"
#include "qtplatform.h"
#include "scripted.h"
#include "scripted_gtest.h"

#include "codec.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace brix;

namespace {

// Widgets, fonts, screens and the clipboard used below all need a QApplication, so one is created
// before the first test.
class QtEnvironment : public testing::Environment {
public:
    void SetUp() override {
        // QApplication keeps references to argc and argv for its whole lifetime, so they are
        // static rather than locals of SetUp.
        static int argc = 1;
        static char name[] = "test_platform";
        static char* argv[] = {name, nullptr};
        // If some other code already created the application, that instance is reused rather than
        // replaced.
        if (!QApplication::instance()) app_ = new QApplication(argc, argv);
    }

private:
    QApplication* app_ = nullptr;
};

// Registration happens during static initialisation, before main runs the tests; gtest owns the
// environment from then on, and the variable exists only for this side effect.
[[maybe_unused]] testing::Environment* const qtEnv =
    testing::AddGlobalTestEnvironment(new QtEnvironment);

// A scripted platform whose failures are collected, for tests of the failures themselves.
struct Collecting : ScriptedPlatform {
    // Failure messages in the order they were raised; tests clear it between sections, while
    // failures() keeps the full count.
    QStringList seen;
    Collecting() {
        // Replaces the scripted platform's own reaction to a failure, so a mismatch is recorded
        // here instead of failing the test.
        setFailureHandler([this](const QString& w) { seen << w; });
    }
};

// A file that cannot be opened reads as an empty array, so a missing device file compares unequal
// to any expected bytes.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// --- the scripted platform -------------------------------------------------------------------

TEST(ScriptedPlatform, AnswersQuestionsInOrderAndRecordsEveryBox) {
    TestPlatform ui;
    // Three answers are queued; the first must also match the text fragment "smazat" and caption
    // Dotaz, the other two match any box. Each box consumes the front answer: Yes makes askYesNo
    // true, No makes it false, Cancel is returned as is.
    ui.answer(Button::Yes, "smazat", caption::Dotaz).answer(Button::No).answer(Button::Cancel);

    Platform& p = Platform::current();
    EXPECT_TRUE(p.askYesNo("Chceš opravdu smazat větu ?"));
    EXPECT_FALSE(p.askYesNo("Chceš opravdu skončit bez záznamu"));
    EXPECT_EQ(p.askYesNoCancel("Uložit změny?", "Potvrzení"), Button::Cancel);

    ASSERT_EQ(ui.shown().size(), 3);
    EXPECT_EQ(ui.shown()[0].caption, "Dotaz");
    EXPECT_EQ(ui.shown()[0].text, "Chceš opravdu smazat větu ?");
    EXPECT_EQ(ui.shown()[0].buttons, Button::Yes | Button::No);
    // The recorded answer is the button's label, "Ano" for Yes, not the enum value.
    EXPECT_EQ(ui.shown()[0].answer, "Ano");
    EXPECT_EQ(ui.shown()[2].caption, "Potvrzení");
    EXPECT_EQ(ui.shown()[2].buttons, Button::Yes | Button::No | Button::Cancel);
    // askYesNoCancel called without a default records Yes as its default button.
    EXPECT_EQ(ui.shown()[2].defaultButton, Button::Yes);
    EXPECT_EQ(ui.pendingAnswers(), 0);
    // The default a question names is the one recorded.
    ui.answer(Button::Cancel);
    p.askYesNoCancel("Přepsat změnu jiného uživatele?", caption::Dotaz, Button::Cancel);
    EXPECT_EQ(ui.shown().back().defaultButton, Button::Cancel);
}

TEST(ScriptedPlatform, ConvenienceBoxesCarryTheSystemCaptions) {
    TestPlatform ui;
    // With this set, OK-only boxes close by themselves and need no queued answer.
    ui.setOkBoxesAnswered(true);
    Platform& p = Platform::current();
    p.error("Zadané heslo neexistuje");
    p.warning("Faktor množství výrobku");
    p.warning("Byly nalezeny chyby v adresáři X", caption::Varovani);
    p.information("Účet již existuje, zvyšuji číslo");
    p.message("Kontrola dokončena");
    QStringList captions;
    for (const ShownBox& b : ui.shownMessages()) {
        captions << b.caption;
        EXPECT_EQ(b.buttons, Buttons(Button::Ok));
    }
    // Each convenience method supplies its own caption in call order; the second warning shows
    // that an explicit caption replaces "Upozornění".
    EXPECT_EQ(captions, (QStringList{"Chyba", "Upozornění", "Varování", "Informace", "Zpráva"}));
    // The queued answer names both a text fragment and the caption, and both match this box.
    ui.answer(Button::Ok, "opakovat", "Chyba nulování");
    EXPECT_TRUE(p.askOkCancel("Nelze nulovat HlaDL - opakovat?", "Chyba nulování"));
    EXPECT_EQ(ui.shown().back().buttons, Button::Ok | Button::Cancel);
}

TEST(ScriptedPlatform, UnexpectedAndMismatchedBoxesAreFailures) {
    // Collecting does not install itself, so the ScopedPlatform below makes it current for the
    // rest of the test.
    Collecting ui;
    ScopedPlatform use(ui);
    Platform& p = Platform::current();

    // Nothing queued: a failure, and the box is closed as Escape would close it.
    EXPECT_FALSE(p.askYesNo("Neočekávaná otázka"));
    EXPECT_EQ(p.askYesNoCancel("Neočekávaná otázka"), Button::Cancel);
    p.error("Neočekávaná chyba");
    EXPECT_EQ(ui.seen.size(), 3);
    EXPECT_TRUE(ui.seen[0].contains("Neočekávaná otázka"));
    // The failure names the box's text and its buttons joined by "|" with their labels.
    EXPECT_TRUE(ui.seen[0].contains("Ano|Ne"));

    // An answer the box does not offer.
    ui.seen.clear();
    ui.answer(Button::Yes);
    // An error box offers only OK, so the queued Yes is a mismatch reported as a missing button.
    p.error("Chyba v zadání filtru");
    ASSERT_EQ(ui.seen.size(), 1);
    EXPECT_TRUE(ui.seen[0].contains("has no button Ano"));

    // Wrong text or wrong caption.
    ui.seen.clear();
    // An empty text means the text is not checked. The first box lacks "smazat" and the second has
    // caption "Potvrzení" instead of Dotaz, so each raises one failure, yet both still return the
    // queued Yes.
    ui.answer(Button::Yes, "smazat").answer(Button::Yes, {}, caption::Dotaz);
    EXPECT_TRUE(p.askYesNo("Chceš opravdu skončit bez záznamu"));
    EXPECT_TRUE(p.askYesNo("Upravit okraje?", "Potvrzení"));
    EXPECT_EQ(ui.seen.size(), 2);

    // A message box where an input box was expected keeps the input answer for later.
    ui.seen.clear();
    ui.answerInput("12");
    // The queued input answer is not consumed by a message box, so this question fails on its own
    // and the answer waits for the next input box.
    EXPECT_FALSE(p.askYesNo("Otázka navíc"));
    EXPECT_EQ(ui.seen.size(), 1);
    EXPECT_EQ(p.inputBox("Rozsah", "Zadej položku"), "12");
    EXPECT_EQ(ui.seen.size(), 1);

    // Answers left over are reported.
    ui.seen.clear();
    ui.answer(Button::Ok, "Kontrola dokončena");
    // Each answer still in the queue is reported once through the failure handler.
    ui.verifyAllUsed();
    ASSERT_EQ(ui.seen.size(), 1);
    EXPECT_TRUE(ui.seen[0].contains("Kontrola dokončena"));
    // All failures in this test are counted despite the clears: 3 unexpected boxes, 1 missing
    // button, 2 mismatches, 1 extra question and 1 leftover answer make 8.
    EXPECT_EQ(ui.failures().size(), 8);
}

TEST(ScriptedPlatform, OkBoxesNeedNoAnswerOnlyWhenAllowed) {
    Collecting ui;
    ScopedPlatform use(ui);
    // Without setOkBoxesAnswered even an information box needs an answer, so this one is a
    // failure.
    Platform::current().information("Hotovo");
    EXPECT_EQ(ui.seen.size(), 1);
    ui.setOkBoxesAnswered(true);
    Platform::current().information("Hotovo");
    EXPECT_FALSE(Platform::current().askYesNo("Pokračovat?")); // questions still need answers
    EXPECT_EQ(ui.seen.size(), 2);
    // Every box is recorded in shown(), including the ones that failed, giving 3.
    EXPECT_EQ(ui.shown().size(), 3);
}

TEST(ScriptedPlatform, AutoAnsweredOkBoxesLeaveQueuedQuestionsAlone) {
    TestPlatform ui;
    ui.setOkBoxesAnswered(true);
    // The Yes is at the front of the queue and the OK behind it.
    ui.answer(Button::Yes, "Pokračovat").answer(Button::Ok, "Druhá");
    Platform& p = Platform::current();
    p.information("První zpráva"); // answered by itself, the Yes stays queued
    EXPECT_TRUE(p.askYesNo("Pokračovat?"));
    p.information("Druhá zpráva"); // takes the queued OK, whose text it must show
    EXPECT_EQ(ui.pendingAnswers(), 0);
    EXPECT_EQ(ui.shown().size(), 3);
}

TEST(ScriptedPlatform, InputBoxesReturnTheAnswerOrTheDefault) {
    TestPlatform ui;
    Platform& p = Platform::current();
    // Queue: an answer "Praha" checked against "Rozsah", two cancellations, then an empty answer.
    ui.answerInput("Praha", "Rozsah").cancelInput().cancelInput().answerInput("");

    EXPECT_EQ(p.inputBox("Rozsah", "Zadej město"), "Praha");
    // A cancelled inputBox returns the preset it was given, here "1".
    EXPECT_EQ(p.inputBox("OBOR", "Zadejte číslo oboru, nic=Konec", "1"), "1");
    QString value = "beze změny";
    // A cancelled inputQuery returns false and leaves the variable as it was.
    EXPECT_FALSE(p.inputQuery("Filtr", "Zadej číslo dodavatele/název", value, false));
    EXPECT_EQ(value, "beze změny");
    // An empty answer is not a cancellation: it returns true and empties the variable.
    EXPECT_TRUE(p.inputQuery("Filtr", "Zadej číslo dodavatele/název", value, false));
    EXPECT_EQ(value, "");

    ui.answerInput("plova");
    QString word;
    // The last argument asks for a password box, and that flag is recorded with the box.
    EXPECT_TRUE(p.inputQuery("Pokud chcete nulovat, zadejte heslo", "", word, true));
    EXPECT_TRUE(ui.shown().back().password);

    ASSERT_EQ(ui.shown().size(), 5);
    EXPECT_EQ(ui.shown()[1].preset, "1");
    EXPECT_FALSE(ui.shown()[1].password);
    EXPECT_EQ(ui.shown()[1].kind, ShownBox::Kind::Input);
    EXPECT_EQ(ui.shown()[1].text, "Zadejte číslo oboru, nic=Konec");
    // A cancelled input box records its answer as the label "Storno".
    EXPECT_EQ(ui.shown()[1].answer, "Storno");
}

TEST(ScriptedPlatform, FileDialogsTakeTheQueuedPath) {
    TestPlatform ui;
    Platform& p = Platform::current();
    // An empty queued path makes the dialog return an empty string, as a cancelled dialog would.
    ui.answerFile("/tmp/a.db").answerFile("").answerFile("/tmp/out");
    EXPECT_EQ(p.openFileName("Otevřít", "/tmp", "Tabulky (*.db)"), "/tmp/a.db");
    EXPECT_EQ(p.saveFileName("Uložit", "/tmp", "Text (*.txt)"), "");
    EXPECT_EQ(p.directoryName("Adresář", "/tmp"), "/tmp/out");
    // Each dialog kind is recorded separately, so a save dialog shows as SaveFile, not as an open
    // dialog.
    EXPECT_EQ(ui.shown()[1].kind, ShownBox::Kind::SaveFile);
}

TEST(ScriptedPlatform, ModalFormsRunTheHandlerAndReturnTheFormResult) {
    TestPlatform ui;
    Platform& p = Platform::current();

    QDialog form;
    form.setObjectName("TFormulZamestVstup");
    auto* ok = new QPushButton("&Ok", &form);
    // Clicking the button asks a question through the current platform, so the form only accepts
    // when that question gets Yes.
    QObject::connect(ok, &QPushButton::clicked, &form, [&] {
        if (Platform::current().askYesNo("Uložit?")) form.accept();
    });

    // The handler runs while the form is shown by execModal; the second argument is matched
    // against the form's object name, and the Yes queued after it answers the question the click
    // raises.
    ui.answerModal(
          [&](QDialog& d) {
              EXPECT_TRUE(d.isVisible());
              ok->click();
          },
          "TFormulZamestVstup")
        .answer(Button::Yes, "Uložit");
    EXPECT_EQ(p.execModal(form), QDialog::Accepted);
    EXPECT_FALSE(form.isVisible());

    // A handler that leaves the form open: it is closed and counts as cancelled.
    ui.answerModal([](QDialog&) {});
    EXPECT_EQ(p.execModal(form), QDialog::Rejected);
    EXPECT_FALSE(form.isVisible());

    // done(n) passes its code through.
    ui.answerModal([](QDialog& d) { d.done(7); });
    EXPECT_EQ(p.execModal(form), 7);
    EXPECT_EQ(ui.shown().back().kind, ShownBox::Kind::Modal);
    // For a modal form the recorded caption is the form's object name.
    EXPECT_EQ(ui.shown().back().caption, "TFormulZamestVstup");
}

TEST(ScriptedPlatform, UnexpectedModalFormIsRejectedWithoutShowing) {
    Collecting ui;
    ScopedPlatform use(ui);
    QDialog form;
    // With no modal answer queued the form is rejected without ever being shown, and the failure
    // message names its class.
    EXPECT_EQ(Platform::current().execModal(form), QDialog::Rejected);
    EXPECT_FALSE(form.isVisible());
    ASSERT_EQ(ui.seen.size(), 1);
    EXPECT_TRUE(ui.seen[0].contains("QDialog"));
}

TEST(ScriptedPlatform, BusyCursorAndInstallationAreScoped) {
    ScriptedPlatform outer;
    ScopedPlatform useOuter(outer);
    {
        // Constructing a TestPlatform makes it current, over the outer one, until it is destroyed.
        TestPlatform inner;
        EXPECT_EQ(&Platform::current(), &inner);
        {
            BusyCursor busy;
            BusyCursor nested;
            // Each BusyCursor raises the depth on construction and lowers it on destruction, so
            // two nested guards give 2.
            EXPECT_EQ(inner.busyDepth(), 2);
        }
        EXPECT_EQ(inner.busyDepth(), 0);
        // busyCount counts every push, so it stays at 2 after both guards are gone while the depth
        // is back to 0.
        EXPECT_EQ(inner.busyCount(), 2);
        Platform::current().beep();
        EXPECT_EQ(inner.beeps(), 1);
    }
    // The outer platform is current again and saw none of the inner busy cursors.
    EXPECT_EQ(&Platform::current(), &outer);
    EXPECT_EQ(outer.busyCount(), 0);
}

TEST(ScriptedPlatform, ClipboardKeepsTextAndCustomFormatTogether) {
    TestPlatform ui;
    Platform& p = Platform::current();
    // The explicit size 9 covers the two control bytes and the seven letters, so the array holds
    // exactly those bytes.
    p.setClipboard("Firma s.r.o.", "CF_VUZ", QByteArray("\x01\x02partner", 9));
    EXPECT_EQ(p.clipboardText(), "Firma s.r.o.");
    EXPECT_TRUE(p.clipboardHasFormat("CF_VUZ"));
    EXPECT_FALSE(p.clipboardHasFormat("CF_VUZVyr"));
    EXPECT_EQ(p.clipboardData("CF_VUZ"), QByteArray("\x01\x02partner", 9));
    // Putting plain text alone drops the old custom content.
    p.setClipboard("jen text");
    EXPECT_FALSE(p.clipboardHasFormat("CF_VUZ"));
    EXPECT_TRUE(p.clipboardData("CF_VUZ").isEmpty());
}

TEST(ScriptedPlatform, PrinterSelectionKeepsTheCurrentPrinterOnABadIndex) {
    TestPlatform ui;
    Platform& p = Platform::current();
    // Each printer is a name and a driver; the last argument makes index 0 current.
    ui.setPrinters({{"Laser", "HP LaserJet"},
                    {"Kasa", "Generic Text-Only Printer"},
                    {"Jehličková", "Epson 9-pin"}},
                   0);
    MachineConfig cfg = MachineConfig::defaults();
    // The configured name is lower case, yet it matches "Jehličková", so configured names are
    // compared without regard to case.
    cfg.textPrinters = {"jehličková"};
    ui.setMachineConfig(cfg);

    EXPECT_EQ(p.printerNames(), (QStringList{"Laser", "Kasa", "Jehličková"}));
    EXPECT_EQ(p.currentPrinterName(), "Laser");
    EXPECT_TRUE(p.selectPrinter(2));
    // With three printers index 3 is out of range; failed selections leave the current printer at
    // 2.
    EXPECT_FALSE(p.selectPrinter(3));
    EXPECT_FALSE(p.selectPrinter(-1));
    EXPECT_EQ(p.currentPrinterIndex(), 2);
    EXPECT_FALSE(p.isTextPrinter(0));
    EXPECT_TRUE(p.isTextPrinter(1)); // by its driver
    EXPECT_TRUE(p.isTextPrinter(2)); // by the machine configuration, any case
    EXPECT_FALSE(p.isTextPrinter(5));
}

TEST(ScriptedPlatform, NoPrintersMeansNoCurrentPrinter) {
    TestPlatform ui;
    // With no printers configured there is no current printer: index -1 and an empty name, and no
    // index can be selected.
    EXPECT_EQ(Platform::current().currentPrinterIndex(), -1);
    EXPECT_EQ(Platform::current().currentPrinterName(), "");
    EXPECT_FALSE(Platform::current().selectPrinter(0));
}

TEST(ScriptedPlatform, PrinterDetailsTurnWithThePaper) {
    TestPlatform ui;
    Platform& p = Platform::current();
    ui.setPrinters({{"Laser", "HP LaserJet"}, {"Kasa", "Obecná nebo jen textová"}}, 0);
    // Index 2 is past the two printers, so the details returned are invalid.
    EXPECT_FALSE(p.printerDetails(2).valid());
    PrinterDetails d = p.printerDetails(0);
    EXPECT_EQ(d.name, "Laser");
    EXPECT_EQ(d.driver, "HP LaserJet");
    EXPECT_EQ(d.paper, QSizeF(826, 1169));
    EXPECT_FALSE(d.textOnly);
    EXPECT_TRUE(p.printerDetails(1).textOnly); // the Czech name of the generic text driver

    // Margins are given as left, top, right, bottom: 10, 20, 30, 40.
    d.minMargins = QMarginsF(10, 20, 30, 40);
    d.dpiX = 300;
    d.dpiY = 600;
    ui.setPrinterDetails(0, d);
    // Turning the paper swaps width and height and the two resolutions, and rotates the margins so
    // left takes the old top, top the old right, right the old bottom and bottom the old left.
    ASSERT_TRUE(p.setPrinterLandscape(0, true));
    const PrinterDetails turned = p.printerDetails(0);
    EXPECT_TRUE(turned.landscape);
    EXPECT_EQ(turned.paper, QSizeF(1169, 826));
    EXPECT_EQ(turned.minMargins, QMarginsF(20, 30, 40, 10));
    EXPECT_EQ(turned.dpiX, 600);
    // Printable size is the paper minus the turned margins: 1169 - (20 + 40) = 1109 wide and 826 -
    // (30 + 10) = 786 high.
    EXPECT_EQ(turned.printable(), QSizeF(1169 - 60, 826 - 40));
    ASSERT_TRUE(p.setPrinterLandscape(0, false));
    // Turning back restores the margins exactly as set.
    EXPECT_EQ(p.printerDetails(0).minMargins, d.minMargins);
    EXPECT_FALSE(p.setPrinterLandscape(7, true));
}

TEST(ScriptedPlatform, PropertiesDialogAndJobsAreRecorded) {
    TestPlatform ui;
    Platform& p = Platform::current();
    ui.setPrinters({{"Laser", "HP LaserJet"}}, 0);
    // Without a properties handler the dialog counts as cancelled and returns false.
    EXPECT_FALSE(p.printerProperties(0)); // no handler: cancelled
    // The handler may change the details it is given; returning true keeps the changes for the
    // printer.
    ui.setPrinterPropertiesHandler([](int, PrinterDetails& d) {
        d.paperName = "A5";
        d.paper = QSizeF(584, 826);
        return true;
    });
    EXPECT_TRUE(p.printerProperties(0));
    EXPECT_EQ(p.printerDetails(0).paperName, "A5");

    PrinterDetails d = p.printerDetails(0);
    // A left margin of 20 and a top margin of 10 move the page origin for the painting below.
    d.minMargins = QMarginsF(20, 10, 0, 0);
    ui.setPrinterDetails(0, d);
    QString error;
    // The first two option fields are the job name and the number of copies, both checked on the
    // recorded job.
    auto job = p.beginGraphicJob(0, {"Faktura", 2, {}, {}, false}, &error);
    ASSERT_TRUE(job);
    QPainter* painter = job->beginPage();
    ASSERT_TRUE(painter);
    painter->fillRect(QRect(0, 0, 5, 5), Qt::black); // at the printable area's corner
    EXPECT_TRUE(job->endPage());
    ASSERT_TRUE(job->beginPage());
    EXPECT_TRUE(job->endPage());
    EXPECT_TRUE(job->finish());
    job.reset();
    auto jobs = ui.printJobs();
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(jobs[0].options.jobName, "Faktura");
    EXPECT_EQ(jobs[0].options.copies, 2);
    ASSERT_EQ(jobs[0].pages.size(), 2);
    // Each page is recorded as an image of the paper size the handler set, 584 by 826.
    EXPECT_EQ(jobs[0].pages[0].size(), QSize(584, 826));
    // The 5 by 5 square painted at the origin lands at x 20 to 24 and y 10 to 14 once shifted by
    // the margins, so (22, 12) is black and (18, 12), left of the margin, stays white.
    EXPECT_EQ(jobs[0].pages[0].pixelColor(22, 12), QColor(Qt::black));
    EXPECT_EQ(jobs[0].pages[0].pixelColor(18, 12), QColor(Qt::white));
    EXPECT_FALSE(jobs[0].aborted);

    // A job dropped before it ends is aborted; a refused one is not recorded.
    {
        // The job is destroyed at the end of this block after a page was begun but before finish.
        auto dropped = p.beginGraphicJob(0, {"Zrušená", 1, {}, {}, false}, &error);
        ASSERT_TRUE(dropped->beginPage());
    }
    EXPECT_TRUE(ui.printJobs().back().aborted);
    // The next job is refused, its message goes into error, and it is not recorded.
    ui.failNextPrintJob("Tiskárna je vypnutá.");
    EXPECT_FALSE(p.printRaw(0, {"Text", 1, {}, {}, false}, "abc", &error));
    EXPECT_EQ(error, "Tiskárna je vypnutá.");
    EXPECT_TRUE(p.printRaw(0, {"Text", 3, {}, {}, false}, "abc\r\n", &error));
    jobs = ui.printJobs();
    // Three jobs remain recorded: the finished graphic job, the aborted one and the raw job with 3
    // copies.
    ASSERT_EQ(jobs.size(), 3);
    EXPECT_EQ(jobs[2].kind, RecordedPrintJob::Kind::Raw);
    EXPECT_EQ(jobs[2].raw, QByteArray("abc\r\n"));
    EXPECT_EQ(jobs[2].options.copies, 3);
    // Only one printer exists, so index 1 is refused.
    EXPECT_FALSE(p.printRaw(1, {"Text", 1, {}, {}, false}, "abc", &error));
}

TEST(TextOnlyPrinter, DriverDescriptionsAndConfiguredNames) {
    // Driver descriptions are matched loosely: spelling and case differ between the first two, and
    // a raw text queue also counts.
    EXPECT_TRUE(isTextOnlyPrinter({"p", "Generic Text-Only Printer"}, {}));
    EXPECT_TRUE(isTextOnlyPrinter({"p", "Generic text only"}, {}));
    EXPECT_TRUE(isTextOnlyPrinter({"p", "Raw Text Queue"}, {}));
    EXPECT_FALSE(isTextOnlyPrinter({"p", "Generic PostScript Printer"}, {}));
    // A configured name must match the printer name as a whole, ignoring case, so "Textová" is not
    // matched by "Textová 2".
    EXPECT_FALSE(isTextOnlyPrinter({"Textová", ""}, {"Textová 2"}));
    EXPECT_TRUE(isTextOnlyPrinter({"OKI ML", ""}, {"oki ml"}));
}

// --- devices and the opener ------------------------------------------------------------------

TEST(CashDrawer, OperationsGoThroughThePlatformAndFailuresAreIgnored) {
    TestPlatform ui;
    // The drawer reports failure for every command.
    ui.setDrawerResult(false);
    // ZasuvkaInit and ZasuvkaOtevri go to the current platform as drawer commands.
    ZasuvkaInit();
    ZasuvkaOtevri();
    EXPECT_EQ(ui.drawerCommands(),
              (QList<DrawerCommand>{DrawerCommand::Init, DrawerCommand::Open}));
    // A failed drawer command shows no box to the user.
    EXPECT_TRUE(ui.shown().isEmpty());
}

TEST(CashDrawer, DeviceReceivesTheCardBytesOrTheConfiguredOnes) {
    QTemporaryDir dir;
    MachineConfig cfg = MachineConfig::defaults();
    cfg.drawerDevice = dir.filePath("drawer");
    // Creates the device as an empty regular file, so it can be read back after the commands.
    QFile(cfg.drawerDevice).open(QIODevice::WriteOnly);

    CashDrawer card(cfg);
    EXPECT_TRUE(card.run(DrawerCommand::Init));
    EXPECT_TRUE(card.run(DrawerCommand::Open));
    // Init and Open each append their configured bytes, so the file holds the default init bytes
    // followed by the default open bytes.
    EXPECT_EQ(readAll(cfg.drawerDevice), QByteArray("\xAC\x05"));

    // Parsing replaces the open bytes with the five given.
    ASSERT_TRUE(parseHexBytes("1B 70 00 19 FA", &cfg.drawerOpenBytes));
    cfg.drawerInitBytes.clear(); // nothing to send: counts as done
    // The file is made empty again, so only the second drawer's output is read back.
    QFile(cfg.drawerDevice).remove();
    QFile(cfg.drawerDevice).open(QIODevice::WriteOnly);
    CashDrawer printer(cfg);
    EXPECT_TRUE(printer.run(DrawerCommand::Init));
    EXPECT_TRUE(printer.run(DrawerCommand::Open));
    // The size is passed explicitly because the bytes include a zero.
    EXPECT_EQ(readAll(cfg.drawerDevice), QByteArray("\x1B\x70\x00\x19\xFA", 5));
}

TEST(CashDrawer, CharacterDeviceIsWritten) {
    MachineConfig cfg = MachineConfig::defaults();
    cfg.drawerDevice = "/dev/null";
    // A character device such as /dev/null is opened and written like a file.
    EXPECT_TRUE(CashDrawer(cfg).run(DrawerCommand::Open));
}

TEST(CashDrawer, UnreachableDeviceOrNoPortsReportsFalse) {
    QTemporaryDir dir;
    MachineConfig cfg = MachineConfig::defaults();
    // A path inside directories that do not exist cannot be opened, so the command fails.
    cfg.drawerDevice = dir.filePath("missing/dir/drawer");
    EXPECT_FALSE(CashDrawer(cfg).run(DrawerCommand::Open));
    cfg.drawerDevice.clear();
    cfg.drawerPorts = false;
    // No device and ports turned off leave the drawer no way to send the command.
    EXPECT_FALSE(CashDrawer(cfg).run(DrawerCommand::Init));
}

TEST(QtPlatform, CashDrawerFollowsItsMachineConfiguration) {
    QTemporaryDir dir;
    MachineConfig cfg = MachineConfig::defaults();
    cfg.drawerDevice = dir.filePath("drawer");
    QtPlatform qt(cfg);
    ScopedPlatform use(qt);
    // Through the desktop platform only the open command runs, so only the default open bytes
    // reach the file.
    ZasuvkaOtevri();
    EXPECT_EQ(readAll(cfg.drawerDevice), QByteArray("\x05"));
}

TEST(Opener, ScriptedOpenerRecordsAndQtRefusesAMissingFile) {
    TestPlatform ui;
    // The scripted opener fails on request but still records the path it was asked for.
    ui.setOpenResult(false);
    EXPECT_FALSE(Platform::current().openDocument("/tmp/export.xlsx"));
    EXPECT_EQ(ui.openedDocuments(), QStringList{"/tmp/export.xlsx"});

    QtPlatform qt(MachineConfig::defaults());
    QTemporaryDir dir;
    // The desktop platform refuses a file that does not exist.
    EXPECT_FALSE(qt.openDocument(dir.filePath("neni.xlsx")));
}

TEST(QtPlatform, ClipboardCarriesCustomFormatBesideText) {
    QtPlatform qt(MachineConfig::defaults());
    // The desktop clipboard keeps a named custom format beside the plain text, and a different
    // format name is not present.
    qt.setClipboard("Výrobek 123", "CF_VUZVyr", QByteArray("123;Barva", 9));
    EXPECT_EQ(qt.clipboardText(), "Výrobek 123");
    EXPECT_TRUE(qt.clipboardHasFormat("CF_VUZVyr"));
    EXPECT_FALSE(qt.clipboardHasFormat("CF_VUZ"));
    EXPECT_EQ(qt.clipboardData("CF_VUZVyr"), QByteArray("123;Barva"));
}

// --- the progress window --------------------------------------------------------------------

TEST(ScriptedPlatform, ProgressWindowsAreRecordedAndCancelledAtTheScriptedStep) {
    Collecting ui;
    // Scripts a press of the cancel button at step 3 of a progress window whose text contains
    // "import".
    ui.cancelProgress(3, "import");
    {
        auto p = ui.beginProgress({.text = "Provádím import ...", .total = 10});
        EXPECT_TRUE(p->step(1));
        EXPECT_TRUE(p->step(2));
        // The scripted press lands at step 3, so that step already returns false.
        EXPECT_FALSE(p->step(3)) << "the press at the third step";
        EXPECT_TRUE(p->cancelled());
        EXPECT_FALSE(p->step(4)) << "and from then on";
        // Text changes are recorded in order with the window.
        p->setText("Ukládám ...");
    }
    {
        // A window without "Přerušit" is never cancelled, and a window the script does not
        // name takes no scripted press.
        ui.cancelProgress(1, "kontrol");
        auto q = ui.beginProgress({.text = "Počítám", .cancellable = false});
        EXPECT_TRUE(q->step(1));
        EXPECT_TRUE(q->step(2));
    }
    // Both windows are recorded, even though the second took no press.
    ASSERT_EQ(ui.progressWindows().size(), 2);
    const ShownProgress& a = ui.progressWindows()[0];
    // A window begun without a caption gets "Informace".
    EXPECT_EQ(a.caption, "Informace");
    EXPECT_EQ(a.texts, QStringList({"Provádím import ...", "Ukládám ..."}));
    EXPECT_EQ(a.total, 10);
    // steps counts the calls to step, and done keeps the last value passed, both 4 here.
    EXPECT_EQ(a.steps, 4);
    EXPECT_EQ(a.done, 4);
    EXPECT_TRUE(a.cancelled);
    EXPECT_TRUE(a.closed);
    EXPECT_FALSE(ui.progressWindows()[1].cancelled);
    // The press scripted for "kontrol" was never used, so it is reported as a leftover.
    ui.verifyAllUsed();
    ASSERT_EQ(ui.seen.size(), 1) << "the press nobody could make is reported";
    EXPECT_TRUE(ui.seen[0].contains("progress window")) << ui.seen[0].toStdString();
}

TEST(Progress, TheCommandLineShowsNothingAndNeverCancels) {
    // The base platform's progress (what the console tools get).
    struct Bare : Collecting {
        // Calling the base class directly reaches Platform's own progress rather than the scripted
        // one.
        std::unique_ptr<Progress> beginProgress(const ProgressRequest& r) override {
            return Platform::beginProgress(r);
        }
    } bare;
    auto p = bare.beginProgress({.text = "x"});
    // The base progress never cancels, whatever the step.
    for (int i = 1; i < 100; ++i)
        ASSERT_TRUE(p->step(i));
    EXPECT_FALSE(p->cancelled());
}

TEST(QtPlatform, ProgressWindowCountsAndStopsOnPrerusitOrEscape) {
    QtPlatform qt(MachineConfig::defaults());
    // Returns the last visible top-level TFormPrubeh, or null when none is shown.
    auto find = [] {
        TFormPrubeh* w = nullptr;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<TFormPrubeh*>(t); f && f->isVisible()) w = f;
        return w;
    };
    {
        auto p = qt.beginProgress(
            {.text = "Připravuji tisk položky číslo: ", .total = 0, .showCount = true});
        TFormPrubeh* w = find();
        ASSERT_TRUE(w);
        EXPECT_EQ(w->windowTitle(), "Informace");
        EXPECT_FALSE(w->ProgressBar->isVisible()) << "no total, no bar";
        EXPECT_TRUE(p->step(57));
        EXPECT_TRUE(w->LabelText->text().startsWith("Připravuji tisk položky číslo: "));
        // Clicking ButtonPrerusit makes the next step return false and marks the progress
        // cancelled.
        w->ButtonPrerusit->click();
        EXPECT_FALSE(p->step(58));
        EXPECT_TRUE(p->cancelled());
    }
    // Destroying the progress object at the end of the block closes its window.
    EXPECT_FALSE(find()) << "the window goes with the job";
    {
        // A caption given in the request replaces the default title.
        auto p = qt.beginProgress({.caption = "Zpráva", .text = "Import", .total = 200});
        TFormPrubeh* w = find();
        ASSERT_TRUE(w);
        EXPECT_EQ(w->windowTitle(), "Zpráva");
        EXPECT_TRUE(w->ProgressBar->isVisible());
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // Escape cancels a cancellable window just as ButtonPrerusit does.
        QApplication::sendEvent(w, &esc);
        EXPECT_FALSE(p->step(100));
    }
    {
        // With cancellable false ButtonPrerusit is hidden and neither Escape nor close() stops the
        // window.
        auto p = qt.beginProgress({.text = "Nelze přerušit", .cancellable = false});
        TFormPrubeh* w = find();
        ASSERT_TRUE(w);
        EXPECT_FALSE(w->ButtonPrerusit->isVisible());
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(w, &esc);
        w->close();
        EXPECT_TRUE(p->step(1));
        EXPECT_TRUE(w->isVisible()) << "only the end of the job closes it";
    }
}

TEST(QtPlatform, WithoutAScreenBoxesCloseAsWithEscapeInsteadOfWaiting) {
    QtPlatform qt(MachineConfig::defaults());
    // In this test run each box returns at once with its Escape result: Cancel here, false with
    // the value unchanged for the query, Rejected for the form and an empty path for the file
    // dialog.
    EXPECT_EQ(qt.messageBox({"Dotaz", "Pokračovat?", MessageIcon::Question,
                             Button::Yes | Button::No | Button::Cancel}),
              Button::Cancel);
    QString value = "x";
    EXPECT_FALSE(qt.inputQuery("Rozsah", "Zadej město", value, false));
    EXPECT_EQ(value, "x");
    QDialog form;
    EXPECT_EQ(qt.execModal(form), QDialog::Rejected);
    EXPECT_EQ(qt.openFileName("Otevřít", "/tmp", "*"), "");
}

// A short text never makes the box narrower than its caption in the title bar (beside the
// title bar's own buttons) or than its buttons; Enter presses the box's default.
TEST(QtPlatform, AMessageBoxIsAsWideAsItsCaptionAndButtons) {
    // Fields in order: caption, text, icon, buttons and the default button Cancel.
    MessageBox box{QStringLiteral("Upozornění před uložením dokladu"), QStringLiteral("OK"),
                   MessageIcon::Information, Button::Yes | Button::No | Button::Cancel,
                   Button::Cancel};
    std::map<QAbstractButton*, Button> odpovedi;
    // makeMessageBox fills the map with each button it creates and the Button it stands for, so
    // the widths and roles below can be read back.
    std::unique_ptr<QMessageBox> mb = makeMessageBox(box, nullptr, &odpovedi);
    mb->show();
    QApplication::processEvents();
    const QFontMetrics titulek(QApplication::font("QMdiSubWindowTitleBar"));
    EXPECT_GE(mb->width(), titulek.horizontalAdvance(box.caption) + 3 * 32);
    int tlacitka = 0;
    // The box must be at least as wide as all its buttons laid side by side.
    for (const auto& [b, odpoved] : odpovedi)
        tlacitka += b->width();
    EXPECT_GE(mb->width(), tlacitka);
    ASSERT_EQ(odpovedi.size(), 3u);
    EXPECT_EQ(odpovedi.at(mb->defaultButton()), Button::Cancel);
    // Cancel is both the default and the escape button, so Enter and Escape give the same answer.
    EXPECT_EQ(odpovedi.at(mb->escapeButton()), Button::Cancel);
    mb->hide();
}

TEST(QtPlatform, PrinterIndexesStayWithinTheSystemList) {
    QtPlatform qt(MachineConfig::defaults());
    // The system's printer list differs between machines, so each expectation holds for an empty
    // or a non-empty list.
    const int count = int(qt.printers().size());
    if (count > 0) {
        EXPECT_GE(qt.defaultPrinterIndex(), 0);
        EXPECT_LT(qt.defaultPrinterIndex(), count);
    } else {
        EXPECT_EQ(qt.defaultPrinterIndex(), -1);
    }
    EXPECT_FALSE(qt.selectPrinter(-1));
    EXPECT_FALSE(qt.selectPrinter(count));
    // Failed selections leave the current printer at the system default.
    EXPECT_EQ(qt.currentPrinterIndex(), qt.defaultPrinterIndex());
    EXPECT_FALSE(qt.isTextPrinter(count));
}

TEST(QtPlatform, GraphicJobIntoAPdfFileOfTheSystem) {
    QtPlatform qt(MachineConfig::defaults());
    // One past the last system printer gives invalid details.
    EXPECT_FALSE(qt.printerDetails(int(qt.printers().size())).valid());
    QTemporaryDir dir;
    const QString pdf = dir.filePath("tisk.pdf");
    QString error;
    // Index -1 with a file name prints into a PDF file instead of a printer; the error text is
    // shown if the job cannot begin.
    auto job = qt.beginGraphicJob(-1, {"Zkouška", 1, pdf, QSizeF(826, 1169), true}, &error);
    ASSERT_TRUE(job) << error.toStdString();
    QPainter* painter = job->beginPage();
    ASSERT_TRUE(painter);
    painter->setFont(QFont("Liberation Sans", 20));
    // Drawing at one dpi step on each axis places the text one inch from the page origin.
    painter->drawText(QPointF(job->dpiX(), job->dpiY()), "Žluťoučký kůň");
    EXPECT_TRUE(job->endPage());
    EXPECT_TRUE(job->finish());
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file starts with the PDF signature, so it was really written.
    EXPECT_TRUE(f.read(5) == "%PDF-");
    QProcess p;
    p.start("pdfinfo", {pdf});
    // The page size is only checked when pdfinfo runs and exits with 0; the pattern allows the
    // size to be rounded either way.
    if (p.waitForFinished(20000) && p.exitCode() == 0) {
        const QString info = QString::fromUtf8(p.readAllStandardOutput());
        EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+84[12](\\.\\d+)? x 59[45]")))
            << info.toStdString();
    }
}

TEST(QtPlatform, BusyCursorIsBalanced) {
    QtPlatform qt(MachineConfig::defaults());
    ScopedPlatform use(qt);
    {
        BusyCursor busy;
        // BusyCursor through the desktop platform sets Qt's override cursor to the wait cursor.
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    qt.popBusyCursor(); // one too many is harmless
    // No override cursor is left after the guard ends and the extra pop.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// --- machine configuration -------------------------------------------------------------------

class MachineConfigTest : public testing::Test {
protected:
    // Each test gets its own temporary directory, removed with the fixture.
    QTemporaryDir dir;
    // The file sits in a conf subdirectory, which write() creates before writing.
    QString path() const { return dir.filePath("conf/brix.ini"); }
    QString log() const { return dir.filePath("brix.log"); }
    // The log is read as bytes and turned into text by decode.
    QString logText() const { return decode(readAll(log())); }
    void write(const QByteArray& text) {
        QDir().mkpath(dir.filePath("conf"));
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
};

TEST_F(MachineConfigTest, FirstStartWritesTheDefaults) {
    // On first start the file does not exist: load writes the defaults there and logs nothing.
    MachineConfig c = MachineConfig::load(path(), log());
    EXPECT_TRUE(QFile::exists(path()));
    EXPECT_FALSE(QFile::exists(log()));
    EXPECT_EQ(c.userName, "SYSDBA");
    EXPECT_EQ(c.password.size(), 9);
    EXPECT_TRUE(c.database.endsWith('/'));
    EXPECT_EQ(c.drawerInitBytes, QByteArray("\xAC"));
    EXPECT_EQ(c.drawerOpenBytes, QByteArray("\x05"));

    // Loading the file just written gives the same values and still logs nothing.
    MachineConfig again = MachineConfig::load(path(), log());
    EXPECT_EQ(again.database, c.database);
    EXPECT_EQ(again.drawerOpenBytes, c.drawerOpenBytes);
    EXPECT_FALSE(QFile::exists(log()));
}

TEST_F(MachineConfigTest, ValuesAreReadAndEmptyOnesTakeTheirDefaults) {
    // Database is empty, Porty is false, the open bytes are hex, and the text printers are
    // separated by "|" with spaces around them trimmed.
    write("[Database]\nDatabase=\nUserName=ADMIN\n"
          "[Zasuvka]\nZarizeni=/dev/ttyUSB0\nPorty=false\nOtevri=1B 70 00\n"
          "[Tiskarny]\nTextove=OKI ML| Kasa, přední\n");
    MachineConfig c = MachineConfig::load(path(), log());
    // An empty value falls back to the default, like a key that is missing.
    EXPECT_EQ(c.database, MachineConfig::defaults().database);
    EXPECT_EQ(c.userName, "ADMIN");
    EXPECT_EQ(c.password, MachineConfig::defaults().password);
    EXPECT_EQ(c.drawerDevice, "/dev/ttyUSB0");
    EXPECT_FALSE(c.drawerPorts);
    EXPECT_EQ(c.drawerInitBytes, QByteArray("\xAC"));
    EXPECT_EQ(c.drawerOpenBytes, QByteArray("\x1B\x70\x00", 3));
    EXPECT_TRUE(c.isTextPrinterName("oki ml"));
    // A comma does not separate names, so "Kasa, přední" is one whole name and "Kasa" alone is not
    // matched.
    EXPECT_TRUE(c.isTextPrinterName("Kasa, přední"));
    EXPECT_FALSE(c.isTextPrinterName("Kasa"));
    EXPECT_FALSE(QFile::exists(log()));
}

TEST_F(MachineConfigTest, SaveAndLoadRoundTrip) {
    MachineConfig c = MachineConfig::defaults();
    c.database = "/srv/brix/";
    c.drawerDevice = "/dev/lp0";
    c.drawerPorts = false;
    c.textPrinters = {"Epson LX, kancelář", "Kasa"};
    // The conf directory is created before save writes the file.
    QDir().mkpath(dir.filePath("conf"));
    ASSERT_TRUE(c.save(path()));
    MachineConfig r = MachineConfig::load(path(), log());
    EXPECT_EQ(r.database, "/srv/brix/");
    EXPECT_EQ(r.drawerDevice, "/dev/lp0");
    EXPECT_FALSE(r.drawerPorts);
    // The list of text printers survives the round trip with its comma inside a name.
    EXPECT_EQ(r.textPrinters, c.textPrinters);
}

TEST_F(MachineConfigTest, BadValuesAreLoggedAndTheRestIsUsed) {
    // Three values are unusable: Init is not hex, Otevri has an odd number of digits and Porty is
    // not a boolean; each keeps its default and adds one log line.
    write("[Database]\nUserName=KASA\n[Zasuvka]\nInit=XYZ\nOtevri=0\nPorty=mozna\n");
    MachineConfig c = MachineConfig::load(path(), log());
    EXPECT_EQ(c.userName, "KASA");
    EXPECT_EQ(c.drawerInitBytes, QByteArray("\xAC"));
    EXPECT_EQ(c.drawerOpenBytes, QByteArray("\x05"));
    EXPECT_TRUE(c.drawerPorts);
    // Log lines end with "\r\n"; each starts with a dd.mm.yyyy hh:mm:ss time stamp and the same
    // error prefix.
    QStringList lines = logText().split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    for (const QString& line : lines) {
        EXPECT_TRUE(QRegularExpression(R"(^\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d General error )"
                                       R"(Load_Ini_Value: )")
                        .match(line)
                        .hasMatch())
            << line.toStdString();
    }
    // The Porty line comes first, then the Init line, so log order follows the loader's checks and
    // not the file's order.
    EXPECT_TRUE(lines[0].contains("Zasuvka/Porty"));
    EXPECT_TRUE(lines[1].contains("Zasuvka/Init"));
}

TEST_F(MachineConfigTest, UnusableFileIsLoggedAndDefaultsHold) {
    // A directory at the file's path makes the configuration unreadable, so the defaults are kept
    // and the problem is logged.
    QDir().mkpath(path()); // a directory where the file should be
    MachineConfig c = MachineConfig::load(path(), log());
    EXPECT_EQ(c.userName, "SYSDBA");
    EXPECT_TRUE(logText().contains("Nelze číst konfiguraci"));

    // The log is appended to, never rewritten.
    MachineConfig::load(path(), log());
    // The second load appends a second line, giving two errors in the log.
    EXPECT_EQ(logText().count("General error"), 2);
}

TEST_F(MachineConfigTest, FormPlacesAreKeptPerFormAndTheRestOfTheFileStays) {
    // Each Okna key holds a form's place as x, y, width and height; "nic" cannot be read, so that
    // form gets no entry and a log line.
    write("[Database]\nUserName=KASA\n[Okna]\nTFormulObor=10 20 600 400\nTFormulZeme=nic\n");
    MachineConfig c = MachineConfig::load(path(), log());
    EXPECT_EQ(c.formGeometry.value("TFormulObor"), QRect(10, 20, 600, 400));
    EXPECT_FALSE(c.formGeometry.contains("TFormulZeme"));
    EXPECT_TRUE(logText().contains("Okna/TFormulZeme"));

    // The desktop platform writes a changed place into the file it read.
    QtPlatform qt(c);
    // The desktop platform writes the changed place into the file the configuration was loaded
    // from.
    qt.setFormGeometry("TFormMenu", QRect(100, 80, 700, 120));
    EXPECT_EQ(qt.formGeometry("TFormMenu"), QRect(100, 80, 700, 120));
    MachineConfig r = MachineConfig::load(path(), log());
    // The reload shows the other sections and form places in the file were kept beside the new
    // entry.
    EXPECT_EQ(r.userName, "KASA");
    EXPECT_EQ(r.formGeometry.value("TFormMenu"), QRect(100, 80, 700, 120));
    EXPECT_EQ(r.formGeometry.value("TFormulObor"), QRect(10, 20, 600, 400));
}

TEST(FormGeometry, ARememberedPlaceIsRestoredOntoTheScreen) {
    TestPlatform ui;
    QDialog form;
    form.setObjectName("FormulZkouska");
    // Places are kept by the form's object name, and none is kept for this one yet.
    EXPECT_FALSE(restoreFormGeometry(form)); // nothing kept yet
    form.setGeometry(30, 40, 300, 200);
    // Stores the form's current geometry under its object name with the current platform.
    rememberFormGeometry(form);
    QDialog again;
    again.setObjectName("FormulZkouska");
    ASSERT_TRUE(restoreFormGeometry(again));
    EXPECT_EQ(again.geometry(), QRect(30, 40, 300, 200));
    // A place off the screen (another monitor, gone) comes back onto it.
    ui.setFormGeometry("FormulZkouska", QRect(50000, 50000, 300, 200));
    ASSERT_TRUE(restoreFormGeometry(again));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Restoring moves the form into the primary screen's available area.
    EXPECT_TRUE(screen.contains(again.geometry())) << again.geometry().x();
}

TEST(MachineConfigHex, ParsesPairsOnly) {
    QByteArray b;
    // Two hex digits make one byte, in either case.
    EXPECT_TRUE(parseHexBytes("ac", &b));
    EXPECT_EQ(b, QByteArray("\xAC"));
    // Commas and spaces may separate the pairs.
    EXPECT_TRUE(parseHexBytes("1b,70, 00", &b));
    EXPECT_EQ(b.size(), 3);
    // An odd number of digits or a non-hex character fails, and the output keeps the bytes from
    // the last success.
    EXPECT_FALSE(parseHexBytes("1b7", &b));
    EXPECT_FALSE(parseHexBytes("zz", &b));
    EXPECT_EQ(b.size(), 3); // untouched on failure
    // hexBytesText writes upper-case pairs separated by single spaces, the form parseHexBytes
    // reads back.
    EXPECT_EQ(hexBytesText(QByteArray("\x1B\x70", 2)), "1B 70");
}
