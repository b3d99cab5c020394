// The preview window: pages, keys and panels, "Zobrazit stránku ...", zoom and the drawing of
// the sheet, every save against the component's own exports, a failed save, search, the
// designer's and the application's commands, the busy flag, and the progress window.

#include "platform.h"
#include "preview.h"
#include "preview_fixture.h"
#include "previewfiles.h"
#include "progress.h"
#include "render.h"
#include "scripted_gtest.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace brix;
using namespace brix::report;
using brix::test::previewReport;
using brix::test::recordsForPages;

namespace {

// Opens the report's preview through the platform; work runs in the shown window.
int withPreview(TestPlatform& ui, TSestava& r, const std::function<void(TFormSestP&)>& work,
                const PreviewRequest& request = {}) {
    // PreviewEx shows the window modally, so the answer is set up before it. The work runs while
    // the window is open, and the value returned is PreviewEx's.
    r.previewWindow = showPreviewWindow;
    ui.answerModal(
        [&](QDialog& d) {
            // The reference dynamic_cast throws std::bad_cast if the modal turns out to be some
            // other dialog.
            auto& w = dynamic_cast<TFormSestP&>(d);
            // Making the window active lets QTest's key clicks reach it.
            QApplication::setActiveWindow(&w);
            EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
            work(w);
        },
        QStringLiteral("FormSestP"));
    return r.PreviewEx(request);
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    // An empty array stands for a missing or unreadable file, so a save that wrote nothing fails
    // its comparison unless the export is empty too.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString panels(const TFormSestP& w) {
    // Joins both status panels, so one comparison checks the current page and the total together.
    return w.PanelAktualni->text() + QStringLiteral(" | ") + w.PanelCelkem->text();
}

TEST(Preview, ButtonsKeysAndPanelsMoveWithinThePages) {
    TestPlatform ui;
    auto r = previewReport(recordsForPages(3));
    const int result = withPreview(ui, *r.report, [&](TFormSestP& w) {
        EXPECT_EQ(w.windowTitle(), "Prohlížení sestavy před tiskem");
        // Page indices start at 0, while the panels count from 1.
        ASSERT_EQ(w.pageCount(), 3);
        EXPECT_EQ(panels(w), "Aktuální stránka: 1 | Celkem stran: 3");
        // On the first page both backward commands are off.
        EXPECT_FALSE(w.ActionPrvni->isEnabled());
        EXPECT_FALSE(w.ActionPredchozi->isEnabled());
        w.ActionDalsi->trigger();
        EXPECT_EQ(panels(w), "Aktuální stránka: 2 | Celkem stran: 3");
        QTest::keyClick(&w, Qt::Key_PageDown);
        EXPECT_EQ(w.currentPage(), 2);
        // On the last page both forward commands are off.
        EXPECT_FALSE(w.ActionDalsi->isEnabled());
        EXPECT_FALSE(w.ActionPosledni->isEnabled());
        QTest::keyClick(&w, Qt::Key_PageDown); // nothing past the last page
        EXPECT_EQ(w.currentPage(), 2);
        QTest::keyClick(&w, Qt::Key_PageUp);
        EXPECT_EQ(w.currentPage(), 1);
        // Ctrl+Home and Ctrl+End jump to the first and the last page.
        QTest::keyClick(&w, Qt::Key_Home, Qt::ControlModifier);
        EXPECT_EQ(w.currentPage(), 0);
        QTest::keyClick(&w, Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(panels(w), "Aktuální stránka: 3 | Celkem stran: 3");
        w.ActionPrvni->trigger();
        EXPECT_EQ(w.currentPage(), 0);
        w.ActionPosledni->trigger();
        w.ActionPredchozi->trigger();
        EXPECT_EQ(w.currentPage(), 1);
        // The keys work with the focus in the page's scroll box too.
        w.ScrollBox->setFocus();
        QTest::keyClick(w.ScrollBox, Qt::Key_PageDown);
        EXPECT_EQ(w.currentPage(), 2);
        // The commands are in the menu and on the tool bar, with their hints.
        EXPECT_EQ(w.ActionStranka->text(), "Zobrazit stránku ...");
        EXPECT_EQ(w.ActionTisk->text(), "Tisk náhledu...");
        EXPECT_EQ(w.ActionZavrit->toolTip(), "Zavřít náhled");
        // The way back to the designer and the custom command stay hidden without a designer
        // request or a custom caption.
        EXPECT_FALSE(w.ActionOprava->isVisible());
        EXPECT_FALSE(w.ActionVlastni->isVisible());
        w.ActionZavrit->trigger();
    });
    // Closing by the command makes PreviewEx return 1.
    EXPECT_EQ(result, 1);

    // A long report: the last page key goes to page 170.
    auto big = previewReport(recordsForPages(170));
    withPreview(ui, *big.report, [&](TFormSestP& w) {
        ASSERT_EQ(w.pageCount(), 170);
        QTest::keyClick(&w, Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(panels(w), "Aktuální stránka: 170 | Celkem stran: 170");
        // The last page is index 169, so one Page Up lands on 168.
        QTest::keyClick(&w, Qt::Key_PageUp);
        EXPECT_EQ(w.currentPage(), 168);
        // Escape is a close without the confirming command.
        QTest::keyClick(&w, Qt::Key_Escape);
    });
}

TEST(Preview, PageAnswerShowsTheNearestPageAndIgnoresAnythingElse) {
    TestPlatform ui;
    auto r = previewReport(recordsForPages(3));
    withPreview(ui, *r.report, [&](TFormSestP& w) {
        // The next input dialog is answered with "99". That is past the 3 pages, so the last page,
        // index 2, is shown.
        ui.answerInput(QStringLiteral("99"), QStringLiteral("Výběr stránky"));
        w.ActionStranka->trigger();
        EXPECT_EQ(w.currentPage(), 2);
        EXPECT_EQ(ui.shown().back().text, "Stránka číslo:");
        // The dialog's preset is the page current when it opened, counted from 1: index 0 shows as
        // "1".
        EXPECT_EQ(ui.shown().back().preset, "1");
        ui.answerInput(QStringLiteral("2"));
        w.StrankaClick();
        EXPECT_EQ(w.currentPage(), 1);
        // Zero and negative numbers both go to the first page.
        ui.answerInput(QStringLiteral("0"));
        w.StrankaClick();
        EXPECT_EQ(w.currentPage(), 0);
        w.setCurrentPage(2);
        ui.answerInput(QStringLiteral("-4"));
        w.StrankaClick();
        EXPECT_EQ(w.currentPage(), 0);
        w.setCurrentPage(1);
        // An answer that is not a number leaves the page as it is.
        ui.answerInput(QStringLiteral("x"));
        w.StrankaClick();
        EXPECT_EQ(w.currentPage(), 1);
        // Spaces around the number are ignored, and " 3 " gives index 2.
        ui.answerInput(QStringLiteral(" 3 "));
        w.StrankaClick();
        EXPECT_EQ(w.currentPage(), 2);
        // A cancelled dialog changes nothing.
        ui.cancelInput();
        w.StrankaClick();
        EXPECT_EQ(w.currentPage(), 2);
        w.ZavritClick();
    });
}

TEST(Preview, ZoomTakesTheNearestStepAndScalesTheWholeSheet) {
    TestPlatform ui;
    // nearestZoomIndex picks the closest step of previewZooms. 90 gives 83, anything above the top
    // gives 300, and 0 gives the lowest step, 32.
    EXPECT_EQ(previewZooms()[size_t(nearestZoomIndex(90))], 83);
    EXPECT_EQ(previewZooms()[size_t(nearestZoomIndex(1000))], 300);
    EXPECT_EQ(previewZooms()[size_t(nearestZoomIndex(0))], 32);
    auto r = previewReport(recordsForPages(3));
    PreviewRequest request;
    request.zoom = 90;
    request.state = PreviewRequest::State::Normal;
    withPreview(
        ui, *r.report,
        [&](TFormSestP& w) {
            EXPECT_EQ(w.zoom(), 83);
            EXPECT_EQ(w.ComboZoom->currentText(), "83 %");
            // ZoomActions follow previewZooms' order, so 83 is action 5 and 200 is action 9.
            EXPECT_TRUE(w.ZoomActions[5]->isChecked());
            EXPECT_EQ(w.ComboZoom->toolTip(), "Zobrazení v měřítku [%]");
            // The sheet is the paper at the zoom.
            EXPECT_EQ(w.Sheet->sheetRect().size(), QSize(686, 970));
            w.ZoomActions[9]->trigger();
            EXPECT_EQ(w.zoom(), 200);
            EXPECT_EQ(w.Sheet->sheetRect().size(), QSize(1652, 2338));
            EXPECT_EQ(w.ComboZoom->currentText(), "200 %");
            // setCurrentIndex alone does not emit activated, so the signal is emitted by hand, as
            // a user's choice would emit it.
            w.ComboZoom->setCurrentIndex(0);
            emit w.ComboZoom->activated(0);
            EXPECT_EQ(w.zoom(), 32);
            EXPECT_TRUE(w.ZoomActions[0]->isChecked());
            w.ZavritClick();
        },
        request);
    // A landscape page lies on its side.
    auto wide = previewReport(10, true);
    withPreview(ui, *wide.report, [&](TFormSestP& w) {
        // Without a requested zoom the window opens at 100 %, and the landscape sheet is 1169 by
        // 826.
        EXPECT_EQ(w.zoom(), 100);
        EXPECT_EQ(w.Sheet->sheetRect().size(), QSize(1169, 826));
        w.ZavritClick();
    });
}

// The sheet shows the renderer's page at the margins, white on the grey desk.
TEST(Preview, TheSheetIsTheRenderedPageAtTheMargins) {
    TestPlatform ui;
    auto r = previewReport(recordsForPages(3));
    withPreview(ui, *r.report, [&](TFormSestP& w) {
        w.setZoomIndex(nearestZoomIndex(50));
        w.setCurrentPage(1);
        // grab paints the sheet widget into a pixmap. The conversion to RGB32 makes its pixels
        // comparable with qRgb values.
        const QImage shown = w.Sheet->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect sheet = w.Sheet->sheetRect();
        // Eight pixels left of the sheet is the grey desk, and three pixels in from its corner is
        // blank paper.
        EXPECT_EQ(shown.pixel(sheet.left() - 8, sheet.top() + 10), qRgb(128, 128, 128));
        EXPECT_EQ(shown.pixel(sheet.left() + 3, sheet.top() + 3), qRgb(255, 255, 255));
        const QImage page =
            renderPageImage(r.report->output, 1, 0.5).convertToFormat(QImage::Format_RGB32);
        const QPoint origin = sheet.topLeft() + QPoint(25, 35); // margins 50 and 70 at 50 %
        int dark = 0, differ = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                if (qGray(page.pixel(x, y)) < 128) ++dark;
                // Every pixel of the renderer's half-scale page must equal the one shown at the
                // same offset from the margins.
                if (page.pixel(x, y) != shown.pixel(origin + QPoint(x, y))) ++differ;
            }
        // More than 500 dark pixels makes sure page index 1 really has content to compare.
        EXPECT_GT(dark, 500);
        EXPECT_EQ(differ, 0);
        w.ZavritClick();
    });
}

TEST(Preview, EverySaveWritesWhatTheComponentExports) {
    TestPlatform ui;
    QTemporaryDir dir;
    auto r = previewReport(recordsForPages(3));
    // A fixed clock makes the saved PDF and the later export byte-equal.
    r.report->pdfOptions.clock = [] { return QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)); };
    const QString base = dir.filePath(QStringLiteral("sestava"));
    withPreview(ui, *r.report, [&](TFormSestP& w) {
        w.setCurrentPage(1);
        // Sets the file dialog's answer, triggers the kind's save action, and checks the dialog's
        // caption each time.
        auto save = [&](PreviewSave kind, const QString& answer) {
            ui.answerFile(answer);
            w.SaveActions[int(kind)]->trigger();
            EXPECT_EQ(ui.shown().back().caption, "Výběr souboru");
        };
        // A name without an extension gets the kind's.
        save(PreviewSave::Text, base);
        save(PreviewSave::Rtf, base);
        save(PreviewSave::Pdf, base);
        // The same page is saved twice: once with .emf asked for, and once with no extension,
        // which gets .wmf.
        save(PreviewSave::MetafilePage, base + ".emf");
        save(PreviewSave::MetafilePage, base);
        // Saving all pages puts the page number before the extension: vse1.wmf to vse3.wmf, and
        // likewise for .emf.
        save(PreviewSave::MetafilePages, dir.filePath(QStringLiteral("vse.wmf")));
        save(PreviewSave::MetafilePages, dir.filePath(QStringLiteral("vse.emf")));
        save(PreviewSave::HtmlPage, base);
        // Each HTML page is written as web<n>.html, with its own picture name, web<n>_.bmp.
        save(PreviewSave::HtmlPages, dir.filePath(QStringLiteral("web.html")));
        // A cancelled dialog writes nothing.
        ui.answerFile(QString());
        w.SaveActions[int(PreviewSave::Text)]->trigger();
        w.ZavritClick();
    });
    // Once the window has closed, each file is compared with a fresh export of the same report.
    TSestava& s = *r.report;
    EXPECT_EQ(readAll(base + ".txt"), s.textOutput());
    QBuffer rtf;
    rtf.open(QIODevice::WriteOnly);
    ASSERT_EQ(s.ExportRtf(rtf), seOk); // prepares again: the same pages
    EXPECT_EQ(readAll(base + ".rtf"), rtf.data());
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    ASSERT_EQ(s.ExportPdf(pdf), seOk);
    EXPECT_EQ(readAll(base + ".pdf"), pdf.data());
    QBuffer emf, wmf;
    emf.open(QIODevice::WriteOnly);
    wmf.open(QIODevice::WriteOnly);
    // The single-page saves ran with page index 1 current, so that page is exported here.
    ASSERT_EQ(s.ExportEmfPage(emf, 1), seOk);
    ASSERT_EQ(s.ExportWmfPage(wmf, 1), seOk);
    EXPECT_EQ(readAll(base + ".emf"), emf.data());
    EXPECT_EQ(readAll(base + ".wmf"), wmf.data()); // the default extension: classic
    for (int page = 1; page <= 3; ++page) {
        QBuffer classic, enhanced;
        classic.open(QIODevice::WriteOnly);
        enhanced.open(QIODevice::WriteOnly);
        ASSERT_EQ(s.ExportWmfPage(classic, page - 1), seOk);
        ASSERT_EQ(s.ExportEmfPage(enhanced, page - 1), seOk);
        EXPECT_EQ(readAll(dir.filePath(QStringLiteral("vse%1.wmf").arg(page))), classic.data());
        EXPECT_EQ(readAll(dir.filePath(QStringLiteral("vse%1.emf").arg(page))), enhanced.data());
        QBuffer html;
        html.open(QIODevice::WriteOnly);
        ASSERT_EQ(
            s.ExportHtmlPage(html, dir.path(), page - 1, QStringLiteral("web%1_.bmp").arg(page)),
            seOk);
        EXPECT_EQ(readAll(dir.filePath(QStringLiteral("web%1.html").arg(page))), html.data());
    }
    QBuffer html;
    html.open(QIODevice::WriteOnly);
    // The single HTML page, index 1, refers to the name of its own file.
    ASSERT_EQ(s.ExportHtmlPage(html, dir.path(), 1, QStringLiteral("sestava.html")), seOk);
    EXPECT_EQ(readAll(base + ".html"), html.data());
    // There are only three pages, so no fourth numbered file may exist.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("vse4.wmf"))));
    // The number goes between the base name and the extension.
    EXPECT_EQ(numberedFileName(QStringLiteral("/a/report.wmf"), 2), "/a/report2.wmf");
}

TEST(Preview, AFailedSaveLeavesNoFileAndSaysSo) {
    TestPlatform ui;
    QTemporaryDir dir;
    auto r = previewReport(recordsForPages(3));
    // The second page's file cannot be written: a directory has its name.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("report2.wmf")));
    // A place no file can be written to: below a file.
    const QString blocked = dir.filePath(QStringLiteral("soubor"));
    {
        QFile f(blocked);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // A read-only directory (root writes there anyway; then the other cases say enough).
    const QString readOnly = dir.filePath(QStringLiteral("jen_cteni"));
    ASSERT_TRUE(QDir().mkpath(readOnly));
    // canWrite is probed with a real file that is removed at once, so the read-only cases run only
    // where the permission holds.
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const bool canWrite = QFile(readOnly + "/x").open(QIODevice::WriteOnly);
    QFile::remove(readOnly + "/x");
    withPreview(ui, *r.report, [&](TFormSestP& w) {
        // Each failing save expects the error box with this text and caption, answered with OK. It
        // is started through UlozClick with the kind's index.
        auto failing = [&](PreviewSave kind, const QString& file) {
            ui.answerFile(file);
            ui.answer(Button::Ok, QStringLiteral("Výstupní soubor se nepodařilo uložit."),
                      QStringLiteral("Chyba"));
            w.UlozClick(int(kind));
        };
        // report1.wmf can be written but report2.wmf cannot, so this is a failure partway through
        // a multi-page save.
        failing(PreviewSave::MetafilePages, dir.filePath(QStringLiteral("report.wmf")));
        failing(PreviewSave::HtmlPages, blocked + "/web.html");
        failing(PreviewSave::Text, blocked + "/sestava.txt");
        failing(PreviewSave::Pdf, blocked + "/sestava.pdf");
        if (!canWrite) {
            failing(PreviewSave::Rtf, readOnly + "/sestava.rtf");
            failing(PreviewSave::HtmlPage, readOnly + "/sestava.html");
        }
        w.ZavritClick();
    });
    // Write permission is given back so the directory can be listed and the temporary directory
    // removed.
    QFile::setPermissions(readOnly,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Nothing is left of the saves: the first page's file was removed again.
    QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    left.sort();
    // Only the three entries the test made itself remain.
    EXPECT_EQ(left, (QStringList{"jen_cteni", "report2.wmf", "soubor"}));
    EXPECT_TRUE(QDir(readOnly).isEmpty());
}

TEST(Preview, SearchFindsTextIgnoringCaseAndGoesOnWithF3) {
    TestPlatform ui;
    auto r = previewReport(recordsForPages(3));
    withPreview(ui, *r.report, [&](TFormSestP& w) {
        // Czech letters in another case; the hit's page is shown and the hit marked.
        ui.answerInput(QStringLiteral("ŠROUB m8"), QStringLiteral("Hledání"));
        QTest::keyClick(&w, Qt::Key_F, Qt::ControlModifier);
        EXPECT_EQ(ui.shown().back().text, "Hledaný text:");
        EXPECT_EQ(w.currentPage(), 0);
        ASSERT_TRUE(w.lastHit().found());
        const QRect mark = w.Sheet->markRect();
        EXPECT_FALSE(mark.isEmpty());
        // The mark covers the name's column of the first body row.
        const QRect sheet = w.Sheet->sheetRect();
        // The mark starts the margin of 50 plus 120 right of the sheet's edge, within 3.
        EXPECT_NEAR(mark.left() - sheet.left(), 50 + 120, 3);
        EXPECT_GT(mark.width(), 30);
        // From the current page on: "Výrobek 11" of page 1 is passed over, records 110 to 114
        // of the last page are found one after another.
        w.setCurrentPage(1);
        ui.answerInput(QStringLiteral("výrobek 11"));
        w.HledatClick();
        EXPECT_EQ(w.currentPage(), 2);
        // Collects the element index of each hit. The indices must rise strictly, so each
        // continued search finds a later element on the same page.
        QList<int> elements{w.lastHit().element};
        for (int i = 0; i < 4; ++i) {
            // F3 and the command are used in turn, checking that both continue the search.
            if (i % 2)
                QTest::keyClick(&w, Qt::Key_F3);
            else
                w.HledatDalsiClick();
            elements << w.lastHit().element;
            EXPECT_EQ(w.currentPage(), 2);
        }
        for (int i = 1; i < elements.size(); ++i)
            EXPECT_LT(elements[i - 1], elements[i]);
        // Past the last one: the message, and nothing marked.
        ui.answer(Button::Ok, QStringLiteral("Hledaný text nebyl nalezen"),
                  QStringLiteral("Informace"));
        QTest::keyClick(&w, Qt::Key_F3);
        EXPECT_FALSE(w.lastHit().found());
        EXPECT_TRUE(w.Sheet->markRect().isEmpty());
        // A new search for a missing text shows the box as well.
        ui.answerInput(QStringLiteral("neexistuje"));
        ui.answer(Button::Ok, QStringLiteral("Hledaný text nebyl nalezen"));
        w.HledatClick();
        w.ZavritClick();
    });
}

TEST(Preview, FromTheDesignerTheWindowOffersTheWayBack) {
    TestPlatform ui;
    auto r = previewReport(10);
    PreviewRequest fromDesigner;
    fromDesigner.fromDesigner = true;
    // The way back makes PreviewEx return 0, and the close command returns 1.
    EXPECT_EQ(withPreview(
                  ui, *r.report,
                  [&](TFormSestP& w) {
                      EXPECT_TRUE(w.ActionOprava->isVisible());
                      EXPECT_EQ(w.ActionOprava->toolTip(), "Návrat k opravě předlohy...");
                      EXPECT_EQ(w.ActionZavrit->toolTip(), "Ukončit opravu předlohy");
                      w.ActionOprava->trigger();
                  },
                  fromDesigner),
              0);
    EXPECT_EQ(withPreview(
                  ui, *r.report, [&](TFormSestP& w) { w.ActionZavrit->trigger(); }, fromDesigner),
              1);
    // Outside the designer the way back does nothing.
    EXPECT_EQ(withPreview(ui, *r.report,
                          [&](TFormSestP& w) {
                              // Without the designer request OpravaClick leaves the window open,
                              // and close() then gives 0.
                              w.OpravaClick();
                              EXPECT_TRUE(w.isVisible());
                              w.close();
                          }),
              0);
}

TEST(Preview, TheCustomCommandGetsTheShownPage) {
    TestPlatform ui;
    auto r = previewReport(recordsForPages(3));
    QList<int> pages;
    // The handler is called with the page index shown at the time: 0 first, then 2 after
    // PosledniClick.
    r.report->OnPreviewCustomEvent = [&](TSestava&, int page) { pages << page; };
    r.report->PreviewCustomCaption = QStringLiteral("Odeslat e-mailem");
    withPreview(ui, *r.report, [&](TFormSestP& w) {
        EXPECT_TRUE(w.ActionVlastni->isVisible());
        EXPECT_EQ(w.ActionVlastni->text(), "Odeslat e-mailem");
        w.ActionVlastni->trigger();
        w.PosledniClick();
        w.ActionVlastni->trigger();
        w.ZavritClick();
    });
    EXPECT_EQ(pages, (QList<int>{0, 2}));
}

TEST(Preview, AnotherPreviewWhileOneIsOpenGives7) {
    TestPlatform ui;
    auto r = previewReport(10);
    auto other = previewReport(10);
    int inner = -1;
    QList<int> errors;
    // The handler records each error code and returns true.
    other.report->OnError = [&](TSestava&, int code) {
        errors << code;
        return true;
    };
    withPreview(ui, *r.report, [&](TFormSestP& w) {
        // Called while the first window is open, the second preview fails at once with seBusy and
        // reports it once through OnError.
        inner = other.report->PrintPreview();
        w.ZavritClick();
    });
    EXPECT_EQ(inner, seBusy);
    EXPECT_EQ(errors, QList<int>{seBusy});
    // Once the first window is closed, the shared busy flag is clear again.
    EXPECT_FALSE(TSestava::busy());
}

// The progress window of a long run (the platform's one window): "Přerušit" gives 3 and no
// preview opens.
TEST(Preview, CancellingTheProgressWindowGives3AndNoWindow) {
    TestPlatform ui;
    // Twenty thousand records make a run long enough to be stopped partway.
    auto r = previewReport(20000);
    r.report->previewWindow = showPreviewWindow;
    r.report->progressWindow = showProgressWindow;
    // The user presses the button when the run has reported 200 times: the run's own progress,
    // not a wall-clock timer, decides when, so a fast machine cannot finish before the press.
    ui.cancelProgress(200, "Připravuji tisk");
    EXPECT_EQ(r.report->PrintPreview(), seCancelled);
    ASSERT_EQ(ui.progressWindows().size(), 1);
    const ShownProgress& p = ui.progressWindows()[0];
    EXPECT_EQ(p.caption, "Informace");
    EXPECT_EQ(p.text, "Připravuji tisk položky číslo: ");
    EXPECT_TRUE(p.cancelled);
    EXPECT_TRUE(p.closed) << "the window is gone";
    EXPECT_EQ(p.steps, 200) << "the run stopped at the press";
    EXPECT_GT(p.done, 1);
    EXPECT_LT(r.report->output.pageCount(), 400) << "the run stopped early";
    // Without a cancel the run ends and the window goes.
    auto small = previewReport(100);
    small.report->progressWindow = showProgressWindow;
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    EXPECT_EQ(small.report->PrintTextToStream(b), seOk);
    ASSERT_EQ(ui.progressWindows().size(), 2);
    EXPECT_FALSE(ui.progressWindows()[1].cancelled);
    EXPECT_TRUE(ui.progressWindows()[1].closed);
    EXPECT_EQ(ui.progressWindows()[1].done, 100);
}

} // namespace
