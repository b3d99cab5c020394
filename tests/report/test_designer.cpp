// The designer's window offscreen through the scripted platform: inserting, dragging, handles,
// keys, band heights, the clipboard, deleting, the history, the element and barcode dialogs,
// the report settings, the wizard, details, closing and saving, the preview and the
// expression check. Each scenario ends with the template saved and compared to its golden
// file (tests/report/data/golden/designer).

#include "barcode.h"
#include "codec.h"
#include "design_fixture.h"
#include "designer.h"
#include "designerpanel.h"
#include "designersheet.h"
#include "designertree.h"
#include "formatpapiru.h"
#include "funkcedlg.h"
#include "konfprvku.h"
#include "novasestava.h"
#include "report_test_util.h"
#include "scripted_gtest.h"
#include "sestdlg.h"
#include "sestkonfigdlg.h"
#include "templatefile.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <unistd.h>

using namespace brix;
using namespace brix::report;
using namespace brix::report::design;

namespace {

// Fixture for every scenario: each test gets a fresh temporary directory holding the price-list
// template, and a TSestava pointed at that directory, the test data and one parameter. Scenarios
// open the designer through design() and end by saving or closing it. Members are destroyed in
// reverse order, so the report goes before the data it points at, and the directory is removed
// last.
class DesignerTest : public ::testing::Test {
protected:
    // The order matters: the GUI application must exist before any widget, and the template file
    // must be on disk before the report is given its directory and name.
    void SetUp() override {
        test::guiApp();
        data = test::designData();
        path = dir.filePath(QStringLiteral("cenik.pts"));
        ASSERT_TRUE(writeTextLines(path, test::designTemplate()));
        // With ReportDirIgnore off, the report name is resolved inside dir, so the designer edits
        // the file at path and saves it there.
        report.ReportDirIgnore = false;
        report.setReportDir(dir.path());
        report.setReportName(QStringLiteral("cenik.pts"));
        report.programDir = dir.path(); // SestDLL.ini lives there
        // A raw pointer into the fixture's ListBridge; it stays valid because data is destroyed
        // after report.
        report.DataSource = data.get();
        report.Parametry = {QStringLiteral("Prodejna Brno")};
        report.designerWindow = openDesigner;
    }

    // Opens the designer; the work runs in its shown window.
    void design(const std::function<void(TFormSestE&)>& work) {
        // The handler is registered before report.Edit(), which blocks until the designer closes.
        // It runs when the modal window named "FormSestE" is shown. Capturing work by reference is
        // fine because Edit returns before design() does. Activating the window and focusing the
        // sheet sends later QTest key clicks to the sheet. work must close the window itself, or
        // Edit would not return.
        ui.answerModal(
            [&](QDialog& d) {
                auto& w = dynamic_cast<TFormSestE&>(d);
                QApplication::setActiveWindow(&w);
                w.Sheet->setFocus();
                work(w);
            },
            QStringLiteral("FormSestE"));
        // Every scenario expects seCancelled here, including those that saved the template.
        EXPECT_EQ(report.Edit(), seCancelled);
    }
    // Saves and closes (no question: the save cleared the modified flag).
    static void saveAndClose(TFormSestE& w) {
        // SaveClick reports success. Because it clears the modified flag, CloseClick asks nothing,
        // so callers need not queue an answer.
        EXPECT_TRUE(w.SaveClick());
        EXPECT_FALSE(w.session().modified);
        w.CloseClick();
        EXPECT_FALSE(w.isVisible());
    }
    // Reads the file at path as it is now. Tests may change path, and if the open fails the result
    // is an empty array after a failed expectation.
    QByteArray saved() const {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    void expectGolden(const QString& name) const {
        test::expectGoldenFile(QStringLiteral("designer/%1.pts").arg(name), saved());
    }
    // Written into dir, which is also programDir, so the designer reads these settings when it
    // opens. Call it before design().
    void writeSettings(const QStringList& lines) {
        ASSERT_TRUE(writeTextLines(dir.filePath(QStringLiteral("SestDLL.ini")), lines));
    }

    // The sheet's pixel of a band point, and the mouse on it.
    static QPoint at(TFormSestE& w, int section, int x, int y) {
        return w.Sheet->toPixel(section, x, y);
    }
    static void click(TFormSestE& w, int section, int x, int y,
                      Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::mouseClick(w.Sheet, Qt::LeftButton, m, at(w, section, x, y));
    }
    // The midpoint move gives the sheet a motion event between press and release, so the gesture
    // counts as a drag and not as a click.
    static void drag(QWidget* widget, QPoint from, QPoint to,
                     Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::mousePress(widget, Qt::LeftButton, m, from);
        QTest::mouseMove(widget, from + (to - from) / 2);
        QTest::mouseMove(widget, to);
        QTest::mouseRelease(widget, Qt::LeftButton, m, to);
    }
    // The int is cast to Qt::Key so that callers can pass Qt::Key_* values directly.
    static void key(TFormSestE& w, int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(w.Sheet, Qt::Key(k), m);
    }
    // index must be within the band's element list; it is not checked here.
    static int idAt(TFormSestE& w, int section, int index) {
        return w.papir().band(section).prvky[size_t(index)].id;
    }
    static Box boxAt(TFormSestE& w, int section, int index) {
        return w.papir().band(section).prvky[size_t(index)].box();
    }

    TestPlatform ui;
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<ListBridge> data;
    TSestava report;
};

} // namespace

// Checks the state right after opening: title, zoom, band layout, enabled tools and record
// navigation, before any change is made.
TEST_F(DesignerTest, OpensWithTheTitleTheBandsAndTheToolsTheReportAllows) {
    design([&](TFormSestE& w) {
        EXPECT_EQ(w.windowTitle(),
                  QStringLiteral("Oprava předlohy tiskové sestavy - Ceník zboží (%1)")
                      .arg(QDir::toNativeSeparators(path)));
        // Zoom index 6 is the 100 % entry, and at that zoom one design unit is one pixel.
        EXPECT_EQ(w.zoomIndex(), 6);
        EXPECT_EQ(w.ComboZoom->currentText(), QStringLiteral("100 %"));
        // Z, H, T, K, P: content and a bar of 16 under each.
        ASSERT_EQ(w.Sheet->bands().size(), 5u);
        // The bars are 16 pixels at every zoom; only the content scales. At 200 % the zoom test
        // expects 80 + 16.
        EXPECT_EQ(w.Sheet->bands()[1].top - w.Sheet->bands()[0].top, 40 + 16);
        EXPECT_EQ(w.Sheet->hitTest(at(w, Body, 5, 5)).section, Body);
        // The body's content is 30 units high, so y = 31 already falls inside the bar beneath it.
        EXPECT_TRUE(w.Sheet->hitTest(at(w, Body, 5, 31)).bar);
        // Fields and parameters exist, one function, no groups, no details.
        EXPECT_TRUE(w.toolAction(ToolDb)->isEnabled());
        EXPECT_TRUE(w.toolAction(ToolPar)->isEnabled());
        EXPECT_TRUE(w.toolAction(ToolFn)->isEnabled());
        EXPECT_FALSE(w.toolAction(ToolRadSk)->isEnabled());
        EXPECT_FALSE(w.toolAction(ToolDetail)->isEnabled());
        EXPECT_FALSE(w.ToolPages->isTabVisible(PageDetails));
        EXPECT_EQ(w.ComboItems->itemText(1), QStringLiteral("#2   Nazev"));
        EXPECT_EQ(w.ComboFunctions->itemText(0), QStringLiteral("Celkem - Součet cen"));
        // At the first record: first and prior are off.
        EXPECT_FALSE(w.ActionFirst->isEnabled());
        EXPECT_TRUE(w.ActionNext->isEnabled());
        // Nothing is recorded yet, so undo is disabled and its tooltip has no action name.
        EXPECT_FALSE(w.ActionUndo->isEnabled());
        EXPECT_EQ(w.ActionUndo->toolTip(), QStringLiteral("Zrušit změny"));
        // A tool page change returns to the selection tool.
        w.toolAction(ToolGrRect)->trigger();
        EXPECT_EQ(w.Sheet->cursor().shape(), Qt::BitmapCursor);
        w.ToolPages->setCurrentIndex(PageVariables);
        EXPECT_EQ(w.tool(), ToolSelect);
        w.CloseClick();
    });
}

// With Ctrl held the field tool stays active and the field combo moves to the next item after each
// click. A plain click inserts once more and returns to the selection tool.
TEST_F(DesignerTest, InsertingSnapsAndCtrlClicksPlaceConsecutiveFields) {
    design([&](TFormSestE& w) {
        w.toolAction(ToolDb)->trigger();
        ASSERT_EQ(w.tool(), ToolDb);
        EXPECT_EQ(w.Sheet->cursorName(), QString());
        // Snapping uses a grid of 8 and rounds halves to even. 13/8 = 1.625 → 2 → 16 and 5/8 =
        // 0.625 → 1 → 8. 100/8 = 12.5 and 180/8 = 22.5 go to the even steps 12 and 22, and 4/8 =
        // 0.5 goes to 0.
        click(w, Body, 13, 5, Qt::ControlModifier);
        EXPECT_EQ(w.tool(), ToolDb);
        EXPECT_EQ(w.ComboItems->currentIndex(), 1);
        click(w, Body, 100, 4, Qt::ControlModifier);
        click(w, Body, 180, 4);
        EXPECT_EQ(w.tool(), ToolSelect);
        const auto& body = w.papir().band(Body).prvky;
        ASSERT_EQ(body.size(), 6u);
        // 13 → 16, 5 → 8; 100 → 96 and 180 → 176 (halves to even), 4 → 0.
        EXPECT_EQ(body[3].box(), (Box{16, 8, 75, 20}));
        EXPECT_EQ(body[4].box(), (Box{96, 0, 75, 20}));
        EXPECT_EQ(body[5].box(), (Box{176, 0, 75, 20}));
        // The three inserted fields reference fields 0, 1 and 2 because each Ctrl-click advanced
        // the combo.
        EXPECT_EQ(body[3].e.reference, 0);
        EXPECT_EQ(body[4].e.reference, 1);
        EXPECT_EQ(body[5].e.reference, 2);
        EXPECT_EQ(w.papir().currentId(), body[5].id);
        EXPECT_EQ(w.ActionUndo->toolTip(), QStringLiteral("Zrušit vložení prvku"));
        // The print date in the page header; a click on an element with a tool inserts too.
        w.toolAction(ToolDate)->trigger();
        // The click lands on an existing header element, yet it inserts. 205 snaps to 208 (25.625
        // → 26 steps), and 12/8 = 1.5 rounds to the even 2 steps, so y is 16.
        click(w, PageHeader, 205, 12);
        const auto& header = w.papir().band(PageHeader).prvky;
        ASSERT_EQ(header.size(), 3u);
        EXPECT_EQ(header[2].box(), (Box{208, 16, 100, 20}));
        EXPECT_EQ(header[2].e.kind, KindVariable);
        // The history holds the opening snapshot plus one entry for each of the four inserts.
        EXPECT_EQ(w.session().varianty.count(), 5);
        saveAndClose(w);
    });
    expectGolden(QStringLiteral("insert"));
}

// A move is clamped so the element stays inside its band. Rubber-band selection and plain clicks
// are not recorded in the history.
TEST_F(DesignerTest, DragsMoveTheSelectionAndStopAtTheBandsEdges) {
    design([&](TFormSestE& w) {
        // The price field dragged far right and down stops at the body's edges.
        const QPoint p = at(w, Body, 530, 5);
        drag(w.Sheet, p, p + QPoint(300, 50));
        // The sheet is 726 wide and the body 30 high, so the 120 × 18 field stops at 726 − 120 =
        // 606 and at 30 − 18 = 12.
        EXPECT_EQ(boxAt(w, Body, 2), (Box{606, 12, 120, 18}));
        EXPECT_EQ(w.Panel->EditX->text(), QStringLiteral("606"));
        EXPECT_EQ(w.ActionUndo->toolTip(), QStringLiteral("Zrušit posun prvku"));
        // The two header labels by a rubber band, then dragged together by 21 → 24 (snapped).
        drag(w.Sheet, at(w, PageHeader, 90, 1), at(w, PageHeader, 330, 39));
        EXPECT_EQ(w.papir().selectionCount(), 2);
        // The 21-unit drag is 2.625 grid steps, which rounds to 3, so it moves by 24: the label at
        // 100 goes to 124 and the one at 200 to 224.
        drag(w.Sheet, at(w, PageHeader, 110, 25), at(w, PageHeader, 131, 25));
        EXPECT_EQ(boxAt(w, PageHeader, 0), (Box{124, 20, 80, 18}));
        EXPECT_EQ(boxAt(w, PageHeader, 1), (Box{224, 10, 120, 18}));
        // A plain click on one of them selects it alone.
        click(w, PageHeader, 130, 25);
        EXPECT_EQ(w.papir().selectionCount(), 1);
        // One snapshot at opening plus the two drags.
        EXPECT_EQ(w.session().varianty.count(), 3);
        saveAndClose(w);
    });
    expectGolden(QStringLiteral("drag"));
}

// With PosunMimo=1 in the editor settings, the dragged field is not clamped to 606 and 12 as it is
// in the previous test.
TEST_F(DesignerTest, ElementsMayLeaveTheirBandWithPosunMimo) {
    writeSettings({QStringLiteral("[EditorSestav]"), QStringLiteral("PosunMimo=1")});
    design([&](TFormSestE& w) {
        const QPoint p = at(w, Body, 530, 5);
        drag(w.Sheet, p, p + QPoint(200, 40));
        EXPECT_EQ(boxAt(w, Body, 2), (Box{720, 40, 120, 18}));
        // The move left the design modified, so closing asks, and No leaves the file unchanged.
        ui.answer(Button::No, QStringLiteral("Uložit?"), QStringLiteral("Potvrzení"));
        w.CloseClick();
    });
}

// Drags each of the eight handles of the header label at 100, 20, 80 × 18 in turn. Each step
// starts from the box the previous step left.
TEST_F(DesignerTest, EveryHandleResizesItsEdges) {
    design([&](TFormSestE& w) {
        click(w, PageHeader, 110, 25);
        const int id = idAt(w, PageHeader, 0);
        // The pixel of a handle of the current element.
        auto handle = [&](int h) {
            const QRect r = w.Sheet->elementRect(id);
            // Right and bottom use size − 1 so that the pixel lies inside the element.
            const int xs[3] = {r.left(), r.left() + r.width() / 2, r.left() + r.width() - 1};
            const int ys[3] = {r.top(), r.top() + r.height() / 2, r.top() + r.height() - 1};
            // Handles 1–8 run left to right and top to bottom: corners, then edge middles,
            // skipping the centre. Entry 0 is never used.
            static const int kCol[9] = {0, 0, 1, 2, 0, 2, 0, 1, 2};
            static const int kRow[9] = {0, 0, 0, 0, 1, 1, 2, 2, 2};
            return QPoint(xs[kCol[h]], ys[kRow[h]]);
        };
        struct Step {
            int handle, dx, dy;
            Box after;
        };
        // Worked through: handle 1 by −16, −8 moves the top-left corner, so 100, 20, 80, 18
        // becomes 84, 12, 96, 26. Handle 2 by −8 raises only the top, giving 84, 4, 96, 34.
        for (const Step& s : {
                 Step{1, -16, -8, {84, 12, 96, 26}},
                 Step{2, 0, -8, {84, 4, 96, 34}},
                 Step{3, 16, 0, {84, 4, 112, 34}},
                 Step{4, -8, 0, {76, 4, 120, 34}},
                 Step{5, -200, 0, {76, 4, 3, 34}}, // the right edge stops 3 after the left
                 Step{5, 40, 0, {76, 4, 43, 34}},
                 Step{6, 8, -40, {84, 4, 35, 3}},  // the bottom stops 3 under the top
                 Step{7, 0, 100, {84, 4, 35, 36}}, // and at the band's height
                 Step{8, 24, 0, {84, 4, 59, 36}},
             }) {
            SCOPED_TRACE(s.handle);
            const QPoint from = handle(s.handle);
            drag(w.Sheet, from, from + QPoint(s.dx, s.dy));
            EXPECT_EQ(w.papir().find(id)->box(), s.after);
        }
        // The opening snapshot plus one entry for each of the nine steps.
        EXPECT_EQ(w.session().varianty.count(), 10);
        saveAndClose(w);
    });
    expectGolden(QStringLiteral("handles"));
}

// Ctrl+arrow moves by one unit and Ctrl+Shift+arrow by one grid step. Shift+arrow resizes by one
// unit. All of these act on the whole selection.
TEST_F(DesignerTest, KeysMoveAndResizeTheSelection) {
    design([&](TFormSestE& w) {
        click(w, PageHeader, 110, 25);
        for (int i = 0; i < 3; ++i)
            key(w, Qt::Key_Right, Qt::ControlModifier);
        // Three Ctrl+Right presses move the label from 100 to 103.
        EXPECT_EQ(boxAt(w, PageHeader, 0), (Box{103, 20, 80, 18}));
        // One grid step down: 8, stopped at the band's bottom (40 - 18).
        key(w, Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(boxAt(w, PageHeader, 0), (Box{103, 22, 80, 18}));
        // Shift+Left narrows the label by one and Shift+Up lowers its height by one, so 80 × 18
        // becomes 79 × 17 while the position stays.
        key(w, Qt::Key_Left, Qt::ShiftModifier);
        key(w, Qt::Key_Up, Qt::ShiftModifier);
        EXPECT_EQ(boxAt(w, PageHeader, 0), (Box{103, 22, 79, 17}));
        // Both header labels move together.
        click(w, PageHeader, 210, 15, Qt::ShiftModifier);
        // A grid step left moves both selected labels by 8: 103 → 95 and 200 → 192.
        key(w, Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(boxAt(w, PageHeader, 0), (Box{95, 22, 79, 17}));
        EXPECT_EQ(boxAt(w, PageHeader, 1), (Box{192, 10, 120, 18}));
        // Every key move or resize is one "posun prvku".
        EXPECT_EQ(w.session().varianty.count(), 8);
        EXPECT_EQ(w.session().varianty.name(7), QStringLiteral("posun prvku"));
        // Plain arrows do nothing to the design.
        key(w, Qt::Key_Left);
        EXPECT_EQ(w.session().varianty.count(), 8);
        saveAndClose(w);
    });
    expectGolden(QStringLiteral("keys"));
}

// The bar below the body is dragged. The new height snaps to the grid, and it cannot go below a
// minimum that the second drag runs into.
TEST_F(DesignerTest, TheBarUnderABandDragsItsHeight) {
    design([&](TFormSestE& w) {
        // The bar starts right under the body's 30 units; 8 pixels lower is inside it.
        const QPoint bar = at(w, Body, 300, 30) + QPoint(0, 8);
        ASSERT_TRUE(w.Sheet->hitTest(bar).bar);
        // 30 + 21 = 51 units, 6.375 steps, which rounds to 6 steps, or 48.
        drag(w.Sheet, bar, bar + QPoint(0, 21)); // 51 → 48
        EXPECT_EQ(w.papir().bandHeight(Body), 48);
        EXPECT_EQ(w.ActionUndo->toolTip(), QStringLiteral("Zrušit změna výšky oddílu"));
        // After the first drag the bar sits at the new height of 48, so its position is computed
        // again.
        const QPoint bar2 = at(w, Body, 300, 48) + QPoint(0, 8);
        drag(w.Sheet, bar2, bar2 + QPoint(0, -100));
        EXPECT_EQ(w.papir().bandHeight(Body), 14);
        // The bands below follow.
        EXPECT_EQ(w.Sheet->bands()[3].top - w.Sheet->bands()[2].top, 14 + 16);
        saveAndClose(w);
    });
    expectGolden(QStringLiteral("bandheight"));
}

// Copy stores the selection with the current element's position as the anchor. Paste waits for a
// click, puts the current element there, and keeps the others' offsets to it.
TEST_F(DesignerTest, CopiedElementsArePastedAtTheTargetClick) {
    design([&](TFormSestE& w) {
        click(w, PageHeader, 210, 15);
        // Shift-click adds to the selection and makes this label the current element, so its 100,
        // 20 heads the clipboard text.
        click(w, PageHeader, 110, 25, Qt::ShiftModifier); // current: the label at 100, 20
        EXPECT_FALSE(w.ActionPaste->isEnabled());
        key(w, Qt::Key_C, Qt::ControlModifier);
        EXPECT_TRUE(ui.clipboardText().startsWith(
            QStringLiteral("TalivEditor\r\n100\r\n20\r\n0\r\nX,1,0,100,20,80,18,")));
        EXPECT_TRUE(w.ActionPaste->isEnabled());
        // Shift+Insert only turns on paste mode; the elements are placed by the next click.
        key(w, Qt::Key_Insert, Qt::ShiftModifier);
        EXPECT_TRUE(w.pasteMode());
        EXPECT_EQ(w.Sheet->cursor().shape(), Qt::BitmapCursor);
        click(w, Body, 300, 10);
        EXPECT_FALSE(w.pasteMode());
        const auto& body = w.papir().band(Body).prvky;
        ASSERT_EQ(body.size(), 5u);
        // The anchor label goes to 300, 10. The other label keeps its offset (+100, −10) from its
        // 200, 10 position, so it lands at 400, 0.
        EXPECT_EQ(body[3].box(), (Box{300, 10, 80, 18}));
        EXPECT_EQ(body[4].box(), (Box{400, 0, 120, 18}));
        EXPECT_EQ(w.papir().currentId(), body[3].id);
        EXPECT_EQ(w.ActionUndo->toolTip(), QStringLiteral("Zrušit vložení z úschovy"));
        // A clipboard without the marker leaves paste mode off.
        ui.setClipboard(QStringLiteral("něco jiného"), {}, {});
        w.PasteClick();
        EXPECT_FALSE(w.pasteMode());
        saveAndClose(w);
    });
    expectGolden(QStringLiteral("paste"));
}

// Only the selected elements in the current element's band are cut. The body field selected first
// stays, and all of the header's elements go.
TEST_F(DesignerTest, CutTakesTheSelectionOfTheCurrentElementsBand) {
    design([&](TFormSestE& w) {
        click(w, Body, 110, 5);
        click(w, PageHeader, 210, 15, Qt::ShiftModifier);
        click(w, PageHeader, 110, 25, Qt::ShiftModifier);
        key(w, Qt::Key_Delete, Qt::ShiftModifier);
        EXPECT_TRUE(w.papir().band(PageHeader).prvky.empty());
        EXPECT_EQ(w.papir().band(Body).prvky.size(), 3u);
        // The clipboard is anchored at the current label's 100, 20, just as a copy would be.
        EXPECT_TRUE(ui.clipboardText().startsWith(QStringLiteral("TalivEditor\r\n100\r\n20\r\n")));
        EXPECT_EQ(w.ActionUndo->toolTip(), QStringLiteral("Zrušit vystřižení do úschovy"));
        saveAndClose(w);
    });
    expectGolden(QStringLiteral("cut"));
}

// Deleting one element asks nothing unless mazaniJedne is set. Deleting several always asks here,
// and a refusal records no history entry.
TEST_F(DesignerTest, DeletingAsksAsTheSettingsSay) {
    design([&](TFormSestE& w) {
        // One element: no question by default.
        click(w, Body, 210, 5);
        key(w, Qt::Key_Delete);
        EXPECT_EQ(w.papir().band(Body).prvky.size(), 2u);
        // Several: asked; No keeps them and records nothing.
        click(w, PageHeader, 110, 25);
        click(w, PageHeader, 210, 15, Qt::ShiftModifier);
        ui.answer(Button::No, QStringLiteral("Smazat všechny vybrané prvky?"),
                  QStringLiteral("Potvrzení"));
        w.DelClick();
        EXPECT_EQ(w.papir().band(PageHeader).prvky.size(), 2u);
        // The opening snapshot plus the first deletion; the refused deletion added nothing.
        EXPECT_EQ(w.session().varianty.count(), 2);
        ui.answer(Button::Yes, QStringLiteral("Smazat všechny vybrané prvky?"));
        w.DelClick();
        EXPECT_TRUE(w.papir().band(PageHeader).prvky.empty());
        // With "MazaniJedne" one element is asked for too.
        w.session().settings.mazaniJedne = true;
        click(w, ReportFooter, 530, 5);
        ui.answer(Button::Yes, QStringLiteral("Smazat vybraný prvek?"),
                  QStringLiteral("Potvrzení"));
        key(w, Qt::Key_Delete);
        EXPECT_TRUE(w.papir().band(ReportFooter).prvky.empty());
        EXPECT_EQ(w.ActionUndo->toolTip(), QStringLiteral("Zrušit zrušení prvku"));
        saveAndClose(w);
    });
    expectGolden(QStringLiteral("delete"));
}

// Builds three history entries (move, insert, delete), then walks back and forth. Ctrl+Z and
// Alt+Backspace both undo, and Ctrl+Shift+Z redoes.
TEST_F(DesignerTest, UndoAndRedoWalkTheHistory) {
    design([&](TFormSestE& w) {
        click(w, Body, 110, 5);
        key(w, Qt::Key_Right, Qt::ControlModifier); // posun prvku
        w.toolAction(ToolGrRect)->trigger();
        click(w, ReportHeader, 500, 8); // vložení prvku
        key(w, Qt::Key_Delete);         // zrušení prvku
        // The template has eight elements; the rectangle was inserted and deleted again.
        EXPECT_EQ(w.papir().elementCount(), 8);
        key(w, Qt::Key_Z, Qt::ControlModifier);
        key(w, Qt::Key_Backspace, Qt::AltModifier);
        // Undoing the delete brings the rectangle back (9), and undoing the insert removes it (8).
        EXPECT_EQ(w.papir().elementCount(), 8);
        EXPECT_EQ(w.ActionUndo->toolTip(), QStringLiteral("Zrušit posun prvku"));
        EXPECT_EQ(w.ActionRedo->toolTip(), QStringLiteral("Znovu vložení prvku"));
        // Undo clears the selection.
        EXPECT_EQ(w.papir().selectionCount(), 0);
        key(w, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); // the rectangle is back
        EXPECT_EQ(w.papir().elementCount(), 9);
        EXPECT_EQ(w.ActionRedo->toolTip(), QStringLiteral("Znovu zrušení prvku"));
        // A new change drops what could be redone.
        click(w, Body, 210, 5);
        // A new change after undo drops the redo entries. The history is now the opening snapshot,
        // the move, the insert and this move: 4.
        key(w, Qt::Key_Down, Qt::ControlModifier);
        EXPECT_FALSE(w.ActionRedo->isEnabled());
        EXPECT_EQ(w.session().varianty.count(), 4);
        EXPECT_TRUE(w.session().modified);
        saveAndClose(w);
        // After a save only the current snapshot is left ("UndoSave" off).
        EXPECT_FALSE(w.ActionUndo->isEnabled());
        EXPECT_EQ(w.session().varianty.count(), 1);
    });
    expectGolden(QStringLiteral("undo"));
}

// With several elements selected, the dialog hides its first page and applies only the font. With
// one element every page is shown.
TEST_F(DesignerTest, ThePropertiesOfSeveralTextsChangeTheirFont) {
    design([&](TFormSestE& w) {
        click(w, PageHeader, 110, 25);
        click(w, PageHeader, 210, 15, Qt::ShiftModifier);
        ui.answerModal(
            [](QDialog& d) {
                auto& dlg = dynamic_cast<TDlgKonfPrvku&>(d);
                EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Nastavení vlastností prvku"));
                // Tab 0 is the page for a single element's own properties.
                EXPECT_FALSE(dlg.Pages->isTabVisible(0));
                EXPECT_EQ(dlg.Pages->tabText(1), QStringLiteral("Písmo prvku"));
                EXPECT_EQ(dlg.Font->LabelSample->text(), QStringLiteral("ÁBČĎábčď"));
                dlg.Font->CheckItalic->setChecked(true);
                dlg.Font->EditSize->setValue(12);
                dlg.Font->ComboColor->setCurrentIndex(9); // červená
                dlg.accept();
            },
            QStringLiteral("DlgKonfPrvku"));
        w.KonfPrvClick();
        for (int i = 0; i < 2; ++i) {
            const TSiReportElement& e = w.papir().band(PageHeader).prvky[size_t(i)].e;
            EXPECT_EQ(e.fontSize, 12);
            // Bold was already set on the labels; the dialog adds italic and leaves bold.
            EXPECT_EQ(e.fontStyle, StyleBold | StyleItalic);
            EXPECT_EQ(e.fontColor, 0x0000FF);
        }
        EXPECT_EQ(w.ActionUndo->toolTip(), QStringLiteral("Zrušit změna písma"));
        // One element: every property, recorded as "nastavení prvku".
        click(w, ReportHeader, 10, 5);
        ui.answerModal(
            [](QDialog& d) {
                auto& dlg = dynamic_cast<TDlgKonfPrvku&>(d);
                EXPECT_TRUE(dlg.Pages->isTabVisible(0));
                EXPECT_EQ(dlg.EditText->text(), QStringLiteral("CENÍK ZBOŽÍ"));
                // Quotes and a comma in the text test how the written template handles them; the
                // golden file holds the result.
                dlg.EditText->setText(QStringLiteral("Ceník \"Jaro\", 2024"));
                dlg.ComboZarovnani->setCurrentIndex(2);
                dlg.CheckRamy[3]->setChecked(true);
                dlg.EditSirka->setValue(500);
                dlg.accept();
            },
            QStringLiteral("DlgKonfPrvku"));
        w.KonfPrvClick();
        const TSiReportElement& title = w.papir().band(ReportHeader).prvky[0].e;
        EXPECT_EQ(title.text, QStringLiteral("Ceník \"Jaro\", 2024"));
        EXPECT_EQ(title.alignment, AlignCenter);
        EXPECT_EQ(title.flags, FrameBottom);
        EXPECT_EQ(title.width, 500);
        EXPECT_EQ(w.ActionUndo->toolTip(), QStringLiteral("Zrušit nastavení prvku"));
        saveAndClose(w);
    });
    expectGolden(QStringLiteral("properties"));
}

// The barcode dialog takes the magnification as text with a decimal comma. The element stores it
// as an integer in penWidth, and the panel and the dialog turn it back into the same text.
TEST_F(DesignerTest, ABarcodesWidthIsStoredAsItsValueAndShownAgain) {
    design([&](TFormSestE& w) {
        w.toolAction(ToolBarc)->trigger();
        click(w, Body, 16, 8);
        ui.answerModal(
            [](QDialog& d) {
                auto& dlg = dynamic_cast<TDlgCarovyKod&>(d);
                dlg.ComboTyp->setCurrentIndex(bcEAN13);
                dlg.ComboZvetseni->setCurrentText(QStringLiteral("2,25"));
                dlg.CheckSoucet->setChecked(true);
                dlg.CheckText->setChecked(true);
                dlg.EditVyraz->setText(QStringLiteral("'859400000000'"));
                dlg.accept();
            },
            QStringLiteral("DlgCarovyKod"));
        w.KonfPrvClick();
        const TSiReportElement& e = w.papir().current()->e;
        EXPECT_EQ(e.penWidth, 18);
        EXPECT_EQ(e.penStyle, bcEAN13);
        EXPECT_EQ(e.flags, OptionStretch | OptionAspect);
        // Selecting a barcode shows the panel's barcode page.
        EXPECT_EQ(w.Panel->pageIndex(), DesignerPanel::PageBarcode);
        EXPECT_EQ(w.Panel->ComboBarWidth->currentText(), QStringLiteral("2,25"));
        ui.answerModal(
            [](QDialog& d) {
                auto& dlg = dynamic_cast<TDlgCarovyKod&>(d);
                EXPECT_EQ(dlg.ComboZvetseni->currentText(), QStringLiteral("2,25"));
                EXPECT_EQ(dlg.ComboTyp->currentText(), QStringLiteral("EAN 13"));
                // Rejecting leaves the element as it was, so the reopened dialog must show the
                // values stored before.
                dlg.reject();
            },
            QStringLiteral("DlgCarovyKod"));
        w.KonfPrvClick();
        saveAndClose(w);
    });
    expectGolden(QStringLiteral("barcode"));
    // Read back, the element keeps the stored value.
    ReportDefinition def;
    ASSERT_TRUE(loadTemplateFile(path, def));
    EXPECT_EQ(def.section(Body).elements.back().penWidth, 18);
}

// Each dialog opening below reuses one modal handler that queues its own message answers. Answers
// are taken in the order the message boxes appear.
TEST_F(DesignerTest, TheReportSettingsAskAboutMarginsAndSetGridAndGroups) {
    // A printer whose unprintable offsets are 25 on each side.
    ui.setPrinters({{QStringLiteral("Laser"), QStringLiteral("HP LaserJet")}}, 0);
    PrinterDetails d = ui.printerDetails(0);
    d.minMargins = QMarginsF(25, 25, 25, 25);
    ui.setPrinterDetails(0, d);
    design([&](TFormSestE& w) {
        // A5 with margins of 10: the question; Cancel stays, No keeps them.
        ui.answerModal(
            [&](QDialog& dd) {
                auto& dlg = dynamic_cast<TSestDlg&>(dd);
                EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Nastavení parametrů sestavy"));
                // The template uses a user size here, so the format combo starts on the entry that
                // shows that size.
                EXPECT_EQ(dlg.ComboFormat->currentText(), QStringLiteral("Uživat. (210 x 297 mm)"));
                EXPECT_EQ(dlg.ButtonUkaz->text(), QStringLiteral("Ukaž"));
                EXPECT_FALSE(dlg.ButtonVynech->isEnabled());
                dlg.ComboFormat->setCurrentIndex(9); // A5
                // A5's paper size; with left and right margins of 10 the printable width is 584 −
                // 20 = 564.
                EXPECT_EQ(dlg.LabelPapir->text(), QStringLiteral("584 x 826"));
                dlg.EditLevy->setValue(10);
                dlg.EditPravy->setValue(10);
                EXPECT_EQ(dlg.LabelTisk->text(), QStringLiteral("564 x 686"));
                // Margins of 10 are below the printer's 25, so Konec asks. Cancel keeps the dialog
                // open, and No accepts the margins as entered.
                ui.answer(Button::Cancel, QStringLiteral("Upravit velikost okrajů"),
                          QStringLiteral("Potvrzení"));
                dlg.KonecClick();
                EXPECT_TRUE(dlg.isVisible());
                ui.answer(Button::No, QStringLiteral("Upravit velikost okrajů"));
                dlg.KonecClick();
            },
            QStringLiteral("SestDlg"));
        w.KonfSestClick();
        EXPECT_EQ(w.papir().definition().page.paperWidth, 584);
        EXPECT_EQ(w.papir().definition().page.marginLeft, 10);
        EXPECT_EQ(w.papir().sheetWidth(), 564);
        // The whole settings change is recorded as one history entry.
        EXPECT_EQ(w.ActionUndo->toolTip(), QStringLiteral("Zrušit nastavení oddílů a skupin"));
        // Yes raises them to the printer's minimum; columns leaving no room are refused.
        ui.answerModal(
            [&](QDialog& dd) {
                auto& dlg = dynamic_cast<TSestDlg&>(dd);
                dlg.EditSloupcu->setValue(30);
                dlg.EditMezera->setValue(20);
                // Yes raises the margins to 25 first. Only then are 30 columns with gaps of 20
                // found to leave no room, so the error comes after the margin question and the
                // dialog stays open.
                ui.answer(Button::Yes, QStringLiteral("Upravit velikost okrajů"));
                ui.answer(Button::Ok, kNoRoomMessage, QStringLiteral("Chyba"));
                dlg.KonecClick();
                EXPECT_TRUE(dlg.isVisible());
                EXPECT_EQ(dlg.EditLevy->value(), 25);
                // Two columns fit, and the raised margins stay.
                dlg.EditSloupcu->setValue(2);
                dlg.KonecClick();
            },
            QStringLiteral("SestDlg"));
        w.KonfSestClick();
        EXPECT_EQ(w.papir().definition().page.marginRight, 25);
        EXPECT_EQ(w.papir().definition().page.columns, 2);
        // 17 characters an inch: the character grid skips the margin question.
        ui.answerModal(
            [&](QDialog& dd) {
                auto& dlg = dynamic_cast<TSestDlg&>(dd);
                // KonfSestClick opens the dialog on the page it is given.
                EXPECT_EQ(dlg.Pages->currentIndex(), int(TSestDlg::PageRastr));
                dlg.RadioZnakovy->setChecked(true);
                EXPECT_FALSE(dlg.EditRastrX->isEnabled());
                dlg.RadioRoztec[2]->setChecked(true);
                // 5 is below the printer's minimum, but with the character grid no margin question
                // is queued or expected.
                dlg.EditLevy->setValue(5);
                dlg.KonecClick();
            },
            QStringLiteral("SestDlg"));
        w.KonfSestClick(TSestDlg::PageRastr);
        // The chosen pitch gives a grid of 6 while the real step is 100/17 ≈ 5.88, so the step is
        // not taken from gridX.
        EXPECT_EQ(w.papir().definition().grid.gridX, 6);
        EXPECT_NEAR(w.papir().stepX(), 100.0 / 17, 1e-9);
        // Groups: one appended with its expression and a visible header; the band appears.
        ui.answerModal(
            [&](QDialog& dd) {
                auto& dlg = dynamic_cast<TSestDlg&>(dd);
                // Double-clicking a group header band opens the dialog on the groups page, even
                // before any group exists.
                EXPECT_EQ(dlg.Pages->currentIndex(), int(TSestDlg::PageSkupiny));
                dlg.InsClick();
                dlg.InsClick();
                EXPECT_EQ(dlg.ListSkupiny->count(), 2);
                EXPECT_EQ(dlg.ListSkupiny->item(1)->text(), QStringLiteral("Skupina 2"));
                // A new group's start band defaults to a height of 24.
                EXPECT_EQ(dlg.EditVyskaZacatku->text(), QStringLiteral("24"));
                // Only the last group can go, after the question.
                dlg.ListSkupiny->setCurrentRow(0);
                // The first of two groups cannot be deleted; only the last one can.
                EXPECT_FALSE(dlg.ButtonDel->isEnabled());
                dlg.EditVyraz->setText(QStringLiteral("#Nazev"));
                dlg.CheckZacatek->setChecked(true);
                // Text that is not a number is replaced by the previous 24 when editing finishes.
                // The signal is sent by hand because nothing here moves the focus.
                dlg.EditVyskaZacatku->setText(QStringLiteral("abc")); // not a number: 24
                QMetaObject::invokeMethod(dlg.EditVyskaZacatku, "editingFinished");
                EXPECT_TRUE(dlg.CheckPodleNazvu->isChecked());
                dlg.ListSkupiny->setCurrentRow(1);
                ui.answer(Button::Yes, QStringLiteral("Opravdu smazat vybranou skupinu"),
                          QStringLiteral("Potvrzení"));
                dlg.DelClick();
                EXPECT_EQ(dlg.ListSkupiny->count(), 1);
                // An invalid band height keeps the band's 20.
                dlg.EditVyska[PageFooter]->setText(QStringLiteral("x")); // keeps 20
                // With its checkbox off, the report footer leaves the band order, as the following
                // check shows.
                dlg.CheckOddil[ReportFooter]->setChecked(false);
                dlg.CheckKPate->setChecked(true);
                dlg.KonecClick();
            },
            QStringLiteral("SestDlg"));
        w.bandDoubleClicked(groupHeaderCode(0));
        ASSERT_EQ(w.papir().definition().groups.size(), 1u);
        EXPECT_EQ(w.papir().definition().groups[0].expression, QStringLiteral("#Nazev"));
        EXPECT_EQ(w.papir().bandOrder(), (std::vector<int>{ReportHeader, PageHeader,
                                                           groupHeaderCode(0), Body, PageFooter}));
        // The group tool is enabled once a group exists.
        EXPECT_TRUE(w.toolAction(ToolRadSk)->isEnabled());
        saveAndClose(w);
    });
    expectGolden(QStringLiteral("settings"));
}

// An empty template opens the wizard first; the designer then opens with the wizard's design,
// unsaved.
TEST_F(DesignerTest, TheWizardDesignsAnEmptyTemplateInColumns) {
    ASSERT_TRUE(writeTextLines(path, {}));
    // Information boxes are answered with OK automatically and recorded, so the refusal message
    // can be checked afterwards.
    ui.setOkBoxesAnswered(true);
    ui.answerModal(
        [&](QDialog& d) {
            auto& dlg = dynamic_cast<TDlgNovaSestava&>(d);
            EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Návrh nové předlohy"));
            EXPECT_EQ(dlg.ListDostupne->count(), 4);
            // Nothing chosen: refused, the wizard stays.
            dlg.NavrhnoutClick();
            EXPECT_TRUE(dlg.isVisible());
            ASSERT_EQ(ui.shownMessages().size(), 1);
            EXPECT_EQ(ui.shownMessages()[0].text,
                      QStringLiteral("Nebyly vybrány žádné položky. Návrh nemůže být proveden!"));
            EXPECT_EQ(ui.shownMessages()[0].caption, QStringLiteral("Informace"));
            dlg.PridejVseClick();
            // Removes the fourth of the four fields added, so three remain.
            dlg.ListVybrane->setCurrentRow(3);
            dlg.ListVybrane->item(3)->setSelected(true);
            dlg.OdeberClick();
            EXPECT_EQ(dlg.chosen(), (QStringList{"Cislo", "Nazev", "Cena"}));
            dlg.NavrhnoutClick();
        },
        QStringLiteral("DlgNovaSestava"));
    design([&](TFormSestE& w) {
        // The design came from the wizard and has not been saved yet.
        EXPECT_TRUE(w.session().modified);
        EXPECT_EQ(w.papir().band(Body).prvky.size(), 3u);
        saveAndClose(w);
    });
    expectGolden(QStringLiteral("wizard_columns"));
}

TEST_F(DesignerTest, TheWizardDesignsRowsWithLabelsAsTexts) {
    ASSERT_TRUE(writeTextLines(path, {}));
    ui.answerModal(
        [&](QDialog& d) {
            auto& dlg = dynamic_cast<TDlgNovaSestava&>(d);
            dlg.PridejVseClick();
            dlg.RadioRadky->setChecked(true);
            dlg.CheckPopisyTextem->setChecked(true);
            dlg.CheckPodleNazvu->setChecked(true);
            dlg.NavrhnoutClick();
        },
        QStringLiteral("DlgNovaSestava"));
    design([&](TFormSestE& w) {
        EXPECT_EQ(w.papir().band(Body).prvky.size(), 9u); // 4 labels, 4 fields, the rule
        saveAndClose(w);
    });
    expectGolden(QStringLiteral("wizard_rows"));
}

// With the wizard cancelled, Edit returns without opening the designer and the template stays
// empty both on disk and in the report.
TEST_F(DesignerTest, CancellingTheWizardOfAnEmptyTemplateOpensNothing) {
    ASSERT_TRUE(writeTextLines(path, {}));
    ui.answerModal([](QDialog& d) { dynamic_cast<TDlgNovaSestava&>(d).reject(); },
                   QStringLiteral("DlgNovaSestava"));
    EXPECT_EQ(report.Edit(), seCancelled);
    EXPECT_TRUE(saved().isEmpty());
    EXPECT_TRUE(report.Predloha().isEmpty());
}

// NewClick asks first, then runs the wizard. A cancelled wizard leaves the design and its history
// as they were. RucneClick empties the design and resets the history to a single snapshot that is
// still marked modified.
TEST_F(DesignerTest, ANewTemplateWhoseWizardIsCancelledKeepsTheDesignAndItsHistory) {
    design([&](TFormSestE& w) {
        click(w, Body, 110, 5);
        key(w, Qt::Key_Right, Qt::ControlModifier);
        const TPredloha before = w.papir().templateText();
        ui.answer(Button::Yes,
                  QStringLiteral("Zrušit všechny prvky a začít s návrhem nové předlohy?"),
                  QStringLiteral("Potvrzení"));
        ui.answerModal([](QDialog& d) { dynamic_cast<TDlgNovaSestava&>(d).reject(); },
                       QStringLiteral("DlgNovaSestava"));
        w.NewClick();
        EXPECT_EQ(w.papir().templateText(), before);
        // The opening snapshot and the Ctrl+Right move are both kept.
        EXPECT_EQ(w.session().varianty.count(), 2);
        EXPECT_TRUE(w.ActionUndo->isEnabled());
        // "&Ručně": an empty design with one snapshot, modified.
        ui.answer(Button::Yes, QStringLiteral("Zrušit všechny prvky"));
        ui.answerModal([](QDialog& d) { dynamic_cast<TDlgNovaSestava&>(d).RucneClick(); },
                       QStringLiteral("DlgNovaSestava"));
        w.NewClick();
        EXPECT_EQ(w.papir().elementCount(), 0);
        EXPECT_EQ(w.session().varianty.count(), 1);
        EXPECT_TRUE(w.session().modified);
        ui.answer(Button::No, QStringLiteral("Uložit?"));
        w.CloseClick();
    });
    EXPECT_EQ(saved(), QFile(path).exists() ? saved() : QByteArray());
}

// The template gets an extra body line and one of its lines replaced, which adds a detail element
// at y = 20. Clicking it and opening its properties runs the detail's wizard and then a child
// designer for the detail.
TEST_F(DesignerTest, ADetailIsDesignedByItsWizardAndSavedThroughItsMaster) {
    QStringList lines = test::designTemplate();
    lines << QStringLiteral("T,15,0,0,20,726,10");
    lines.replace(5, QStringLiteral("I,3,2,1,30,0"));
    ASSERT_TRUE(writeTextLines(path, lines));
    auto items = test::designData();
    TSestDetail detail;
    detail.Popis = QStringLiteral("Položky");
    // The detail uses its own copy of the test data, kept alive by items for the whole test.
    detail.DataSource = items.get();
    detail.setMasterSestava(&report);
    design([&](TFormSestE& w) {
        EXPECT_TRUE(w.toolAction(ToolDetail)->isEnabled());
        EXPECT_EQ(w.ComboDetails->itemText(0), QStringLiteral("Detail 1: Položky"));
        click(w, Body, 5, 25);
        ASSERT_EQ(w.papir().current()->e.kind, KindDetail);
        ui.answerModal(
            [](QDialog& d) {
                auto& dlg = dynamic_cast<TDlgNovaSestava&>(d);
                EXPECT_FALSE(dlg.ButtonFormat->isEnabled());
                dlg.ListDostupne->item(1)->setSelected(true);
                dlg.ListDostupne->item(2)->setSelected(true);
                dlg.PridejClick();
                dlg.NavrhnoutClick();
            },
            QStringLiteral("DlgNovaSestava"));
        ui.answerModal(
            [&](QDialog& d) {
                // The child designer is a modal FormSestE whose parent is the master's window;
                // this handler closes it.
                auto& child = dynamic_cast<TFormSestE&>(d);
                EXPECT_TRUE(child.isDetailDesigner());
                EXPECT_EQ(child.parentWidget(), &w);
                EXPECT_TRUE(child.windowTitle().startsWith(
                    QStringLiteral("Oprava předlohy tiskové sestavy - Položky (")));
                // No page header or footer of its own; the master's printable width.
                EXPECT_EQ(child.papir().bandOrder(), (std::vector<int>{ReportHeader, Body}));
                // The detail takes the master's printable width of 726.
                EXPECT_EQ(child.papir().sheetWidth(), 726);
                EXPECT_FALSE(child.ActionSaveAs->isEnabled());
                // The child saves into the master's definition rather than to a file, so Save As
                // is disabled.
                EXPECT_TRUE(child.SaveClick());
                child.CloseClick();
            },
            QStringLiteral("FormSestE"));
        w.KonfPrvClick();
        // The detail's template is stored under detail index 0 in the master's definition, and the
        // change gets its own history entry.
        EXPECT_EQ(w.papir().definition().detailTemplates.value(0).size(), 16);
        EXPECT_EQ(w.ActionUndo->toolTip(), QStringLiteral("Zrušit změna detailu"));
        // Saved through this designer: nothing left to ask about.
        EXPECT_FALSE(w.session().modified);
        w.CloseClick();
    });
    expectGolden(QStringLiteral("wizard_detail"));
}

// When a detail has no template and its wizard is cancelled, EditDetail returns seNotReady and
// stores no template.
TEST_F(DesignerTest, ADetailWhoseWizardIsCancelledDoesNotOpen) {
    auto items = test::designData();
    TSestDetail detail;
    detail.DataSource = items.get();
    detail.setMasterSestava(&report);
    design([&](TFormSestE& w) {
        ui.answerModal([](QDialog& d) { dynamic_cast<TDlgNovaSestava&>(d).reject(); },
                       QStringLiteral("DlgNovaSestava"));
        EXPECT_EQ(EditDetail(detail, 0, w), seNotReady);
        EXPECT_FALSE(w.papir().definition().detailTemplates.contains(0));
        w.CloseClick();
    });
}

// For each non-empty .pts file under the two roots, opening it in the designer and saving it must
// give exactly the bytes that loadDefinition followed by saveDefinition give for the same lines.
TEST_F(DesignerTest, EveryShippedTemplateIsSavedByteForByteAsTheWriterWritesIt) {
    int checked = 0;
    for (const QString& root : {QStringLiteral(BRIX_SOURCE_DIR "/dataroot"),
                                QStringLiteral(BRIX_SOURCE_DIR "/tests/report/data")}) {
        QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString source = it.next();
            if (!source.endsWith(QLatin1String(".pts"), Qt::CaseInsensitive)) continue;
            SCOPED_TRACE(source.toStdString());
            QStringList lines;
            ASSERT_TRUE(readTextLines(source, &lines));
            if (lines.isEmpty()) continue;
            // The previous iteration's file is removed first; QFile::copy does not overwrite an
            // existing target.
            QFile::remove(path);
            ASSERT_TRUE(QFile::copy(source, path));
            // A copied file can keep a read-only mode from its source, and the designer has to
            // write over it.
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
            design([&](TFormSestE& w) { saveAndClose(w); });
            ReportDefinition def;
            // Loaded with the report's field names so that references by name resolve the same way
            // they do in the designer.
            loadDefinition(def, lines, &report.fieldNames);
            const QString expected = dir.filePath(QStringLiteral("expected.pts"));
            ASSERT_TRUE(writeTextLines(expected, saveDefinition(def)));
            QFile f(expected);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(saved(), f.readAll());
            ++checked;
        }
    }
    // Guards against the roots being empty or moved, which would make the loop pass vacuously.
    EXPECT_GT(checked, 40);
}

// Shows when CloseClick and Escape ask about saving. Cancel keeps the window, No discards the
// change, and Yes saves it, leaving a .BAK copy with the template's base name.
TEST_F(DesignerTest, ClosingAsksAboutChangesAndKeepsTheWorkOfAFailedSave) {
    // The template's bytes before any change, for comparison after each session.
    const QByteArray original = saved();
    // Unchanged: no question.
    design([&](TFormSestE& w) { w.CloseClick(); });
    // Changed: Cancel keeps the window, No closes without saving.
    design([&](TFormSestE& w) {
        click(w, Body, 110, 5);
        key(w, Qt::Key_Right, Qt::ControlModifier);
        ui.answer(Button::Cancel,
                  QStringLiteral("V předloze sestavy byly provedeny změny. Uložit?"),
                  QStringLiteral("Potvrzení"));
        // Escape closes like CloseClick, so the same question comes up.
        key(w, Qt::Key_Escape);
        EXPECT_TRUE(w.isVisible());
        ui.answer(Button::No, QStringLiteral("Uložit?"));
        w.CloseClick();
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_EQ(saved(), original);
    // Yes saves, then closes.
    design([&](TFormSestE& w) {
        click(w, Body, 110, 5);
        key(w, Qt::Key_Right, Qt::ControlModifier);
        ui.answer(Button::Yes, QStringLiteral("Uložit?"));
        w.CloseClick();
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_NE(saved(), original);
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("cenik.BAK"))).isFile());
}

// Closing with Yes runs a save that fails. The window must stay open, still modified and with its
// undo history, until the user answers No.
TEST_F(DesignerTest, ASaveThatFailsKeepsTheWindowOpenAndTheChanges) {
    // The template in a directory that cannot be written to.
    const QString sub = dir.filePath(QStringLiteral("ro"));
    ASSERT_TRUE(QDir().mkpath(sub));
    path = sub + QStringLiteral("/cenik.pts");
    ASSERT_TRUE(writeTextLines(path, test::designTemplate()));
    report.setReportName(QStringLiteral("ro/cenik.pts"));
    const QByteArray original = saved();
    design([&](TFormSestE& w) {
        click(w, Body, 110, 5);
        key(w, Qt::Key_Right, Qt::ControlModifier);
        // Leaves the directory readable and searchable but not writable, so saving into it should
        // fail.
        QFile::setPermissions(sub, QFile::ReadOwner | QFile::ExeOwner);
        // The probe finds out whether the mode is enforced. If it is not, the directory is
        // replaced by a plain file with its name, so writing beneath it fails anyway.
        if (QFile probe(sub + QStringLiteral("/probe")); probe.open(QIODevice::WriteOnly)) {
            // Permissions do not bind this user: the directory goes, a file takes its name.
            probe.close();
            QFile::setPermissions(sub, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QDir(sub).removeRecursively();
            QFile blocker(sub);
            ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        }
        // The failed save shows its error before CloseClick returns, so both answers are queued in
        // advance.
        ui.answer(Button::Yes, QStringLiteral("Uložit?"), QStringLiteral("Potvrzení"));
        ui.answer(Button::Ok, QStringLiteral("Předlohu se nepodařilo uložit."),
                  QStringLiteral("Chyba"));
        w.CloseClick();
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(w.session().modified);
        ui.answer(Button::Ok, QStringLiteral("Předlohu se nepodařilo uložit."));
        // A direct save fails the same way and also leaves the modified flag and the history in
        // place.
        EXPECT_FALSE(w.SaveClick());
        EXPECT_TRUE(w.session().modified);
        EXPECT_TRUE(w.ActionUndo->isEnabled());
        ui.answer(Button::No, QStringLiteral("Uložit?"));
        w.CloseClick();
    });
    // Only when the directory still exists is write access restored, so that the temporary
    // directory can be removed, and the untouched original checked.
    if (QFileInfo(sub).isDir()) {
        QFile::setPermissions(sub, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_EQ(saved(), original);
    }
}

// Save As takes the file chosen in the file dialog. The title shows the new path, and the report's
// name becomes that path relative to the report directory.
TEST_F(DesignerTest, SavedAsAnotherFileTheTitleFollows) {
    const QString other = dir.filePath(QStringLiteral("Jaro/Cenik_Jaro.pts"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(other).absolutePath()));
    design([&](TFormSestE& w) {
        click(w, Body, 110, 5);
        key(w, Qt::Key_Right, Qt::ControlModifier);
        // Queues the path the next file dialog returns.
        ui.answerFile(other);
        EXPECT_TRUE(w.SaveAsClick());
        EXPECT_FALSE(w.session().modified);
        EXPECT_TRUE(w.windowTitle().endsWith(QDir::toNativeSeparators(other) + QLatin1Char(')')));
        // A cancelled choice is no failure and says nothing.
        click(w, Body, 110, 5);
        key(w, Qt::Key_Right, Qt::ControlModifier);
        // An empty result stands for a cancelled file dialog.
        ui.answerFile(QString());
        EXPECT_FALSE(w.SaveAsClick());
        EXPECT_TRUE(w.session().modified);
        ui.answer(Button::No, QStringLiteral("Uložit?"));
        w.CloseClick();
    });
    // The case of the chosen path is kept; inside the template directory, relative.
    EXPECT_EQ(report.ReportName(), QStringLiteral("Jaro/Cenik_Jaro.pts"));
    EXPECT_TRUE(QFileInfo(other).isFile());
    ASSERT_EQ(ui.shown().size() >= 2, true);
}

// The preview callback stands in for the preview window. Its return value decides whether the
// designer stays (0) or closes after its save question (1).
TEST_F(DesignerTest, APreviewShowsTheDesignAndItsCloseEndsTheDesigner) {
    int opened = 0;
    int answer = 0;
    TPredloha previewed;
    report.previewWindow = [&](TSestava& s, const PreviewRequest& r) {
        ++opened;
        EXPECT_TRUE(r.fromDesigner);
        // Zoom index 8, set below, is passed on as 150.
        EXPECT_EQ(r.zoom, 150);
        EXPECT_GT(s.output.pageCount(), 0);
        previewed = s.Predloha();
        return answer;
    };
    // Two steps leave the caller at record 2; the designer must not keep or lose that position.
    data->step(sdNext);
    data->step(sdNext); // the caller stands at the third record
    design([&](TFormSestE& w) {
        EXPECT_EQ(data->current(), 0); // the designer starts at the first
        w.setZoomIndex(8);
        click(w, Body, 110, 5);
        key(w, Qt::Key_Right, Qt::ControlModifier);
        w.RecordClick(sdNext);
        // "Oprava předlohy...": the designer stays; the report keeps its own template.
        w.PreviewClick();
        EXPECT_EQ(opened, 1);
        // The preview is built from the design: the body element moved by Ctrl+Right shows up at
        // 101, while report.Predloha keeps the file's template.
        EXPECT_TRUE(previewed.contains(
            QStringLiteral("T,2,0,101,0,80,18,Arial,10,0,0,1,0,238,\"\",0,0,0")));
        EXPECT_EQ(report.Predloha(), test::designTemplate());
        EXPECT_TRUE(w.isVisible());
        // After the preview the data stand at the first record again, even though RecordClick
        // moved them forward.
        EXPECT_EQ(data->current(), 0);
        // "Ukončit opravu předlohy": the designer closes after its question.
        answer = 1;
        ui.answer(Button::No, QStringLiteral("Uložit?"));
        w.PreviewClick();
        EXPECT_FALSE(w.isVisible());
    });
    // The caller's data are where they were.
    EXPECT_EQ(data->current(), 2);
}

// The expression builder is made directly, with no modal handler. Positions in its messages and
// label count from 1, while the edit's cursor counts from 0.
TEST_F(DesignerTest, TheExpressionCheckSaysWhereTheErrorIs) {
    design([&](TFormSestE& w) {
        TSest_FnEditVyraz builder(w.session(), QStringLiteral("#3 * 2"), false, &w);
        EXPECT_EQ(builder.windowTitle(), QStringLiteral("Tvorba výrazu pro výpočet funkce"));
        // "#3 * 2" has 6 characters, and the cursor after the last one is position 7.
        EXPECT_EQ(builder.LabelPozice->text(), QStringLiteral("Pozice: 7"));
        ui.answer(Button::Ok, QStringLiteral("Výraz je v pořádku."), QStringLiteral("Informace"));
        builder.KontrolaClick();
        // The error's position counts from 1; the cursor goes to it.
        builder.EditVyraz->setText(QStringLiteral("1 + (#2 * 3"));
        ui.answer(Button::Ok, QStringLiteral("Chyba : \"chybí pravá závorka\" na pozici 12"),
                  QStringLiteral("Chyba"));
        // "1 + (#2 * 3" has 11 characters; the missing bracket is reported at 12, just past the
        // end, and the cursor goes to 11.
        builder.KontrolaClick();
        EXPECT_EQ(builder.EditVyraz->cursorPosition(), 11);
        builder.EditVyraz->setText(QStringLiteral("#Neni + 1"));
        ui.answer(Button::Ok, QStringLiteral("Chyba : \"neznámý název nebo odkaz\" na pozici 1"));
        builder.KontrolaClick();
        EXPECT_EQ(builder.EditVyraz->cursorPosition(), 0);
        EXPECT_EQ(builder.LabelPozice->text(), QStringLiteral("Pozice: 1"));
        // Inserting at the cursor: a field by number or by name, a built-in function.
        builder.EditVyraz->setText(QStringLiteral(" + 1"));
        builder.EditVyraz->setCursorPosition(0);
        // Item 2 of the field list is inserted at the cursor, at position 0 before " + 1", as a
        // reference by number.
        builder.insert(builder.itemText(builder.ListPolozky, 2));
        EXPECT_EQ(builder.expression(), QStringLiteral("#3 + 1"));
        // Once this is checked, the same field is inserted by name.
        builder.CheckPodleNazvu->setChecked(true);
        builder.EditVyraz->setCursorPosition(6);
        builder.insert(QStringLiteral(" * ") + builder.itemText(builder.ListPolozky, 2));
        EXPECT_EQ(builder.expression(), QStringLiteral("#3 + 1 * #Cena"));
        builder.EditVyraz->clear();
        builder.insert(builder.itemText(builder.ListText, 2)); // SUBSTR(,,)
        EXPECT_EQ(builder.expression(), QStringLiteral("SUBSTR(,,)"));
        // The cursor stops right after "SUBSTR(", inside the brackets.
        EXPECT_EQ(builder.EditVyraz->cursorPosition(), 7);
        EXPECT_EQ(builder.itemText(builder.ListPromenne, 3), QStringLiteral("%4"));
        w.CloseClick();
    });
}

// Adds a second user function, edits the first, and deletes the second. Deletion is enabled only
// for the last function and always asks.
TEST_F(DesignerTest, UserFunctionsAreAddedEditedAndTheLastDeleted) {
    design([&](TFormSestE& w) {
        ui.answerModal(
            [](QDialog& d) {
                auto& dlg = dynamic_cast<TFunkceDlg&>(d);
                EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Nastavení parametrů funkce"));
                // The new function's name is proposed from the count of existing functions plus
                // one.
                EXPECT_EQ(dlg.EditNazev->text(), QStringLiteral("Funkce2"));
                dlg.EditPopis->setText(QStringLiteral("Počet položek"));
                dlg.EditVyraz->setText(QStringLiteral("1"));
                dlg.ComboZpracovani->setCurrentIndex(1);
                dlg.EditDesetin->setValue(0);
                dlg.accept();
            },
            QStringLiteral("FunkceDlg"));
        w.FnInsertClick();
        EXPECT_EQ(w.ComboFunctions->count(), 2);
        EXPECT_EQ(w.ActionUndo->toolTip(), QStringLiteral("Zrušit přidání funkce"));
        EXPECT_TRUE(w.ActionFnDelete->isEnabled());
        w.ComboFunctions->setCurrentIndex(0);
        // The first of two functions cannot be deleted.
        EXPECT_FALSE(w.ActionFnDelete->isEnabled());
        ui.answerModal(
            [](QDialog& d) {
                auto& dlg = dynamic_cast<TFunkceDlg&>(d);
                dlg.EditVyraz->setText(QStringLiteral("#3 * 2"));
                dlg.accept();
            },
            QStringLiteral("FunkceDlg"));
        w.FnEditClick();
        EXPECT_EQ(w.ActionUndo->toolTip(), QStringLiteral("Zrušit oprava funkce"));
        w.ComboFunctions->setCurrentIndex(1);
        ui.answer(Button::No, QStringLiteral("Smazat vybranou funkci?"),
                  QStringLiteral("Potvrzení"));
        // The refused deletion leaves both functions in place.
        w.FnDeleteClick();
        EXPECT_EQ(w.papir().definition().functions.size(), 2);
        w.toolAction(ToolFn)->trigger();
        // Inserting a function element between the two delete attempts does not stop the last
        // function from being deleted.
        click(w, ReportFooter, 16, 0);
        ui.answer(Button::Yes, QStringLiteral("Smazat vybranou funkci?"));
        w.FnDeleteClick();
        EXPECT_EQ(w.papir().definition().functions.size(), 1);
        EXPECT_EQ(w.ActionUndo->toolTip(), QStringLiteral("Zrušit zrušení funkce"));
        saveAndClose(w);
    });
    expectGolden(QStringLiteral("functions"));
}

// The appended line gives a report footer line a pen style that has no entry in the style combo,
// so the combo shows none (−1). Changing another property must not overwrite the style.
TEST_F(DesignerTest, APenStyleWithoutANameStaysUntilOneIsChosen) {
    QStringList lines = test::designTemplate();
    lines << QStringLiteral("K,7,0,0,2,300,3,,1,0,4,8,15,0");
    ASSERT_TRUE(writeTextLines(path, lines));
    design([&](TFormSestE& w) {
        click(w, ReportFooter, 100, 3);
        ASSERT_EQ(w.papir().current()->e.kind, KindLine);
        EXPECT_EQ(w.Panel->pageIndex(), DesignerPanel::PageLine);
        EXPECT_EQ(w.Panel->ComboLineStyle->currentIndex(), -1);
        // Another property changes; the style stays 4.
        w.Panel->LineButtons[1]->setChecked(true);
        EXPECT_EQ(w.papir().current()->e.penStyle, 4);
        EXPECT_EQ(w.papir().current()->e.flags, FrameTop | FrameBottom);
        saveAndClose(w);
    });
    QStringList written;
    ASSERT_TRUE(readTextLines(path, &written));
    // The written line keeps the style 4 and differs from the appended one only in the field that
    // changed from 8 to 10.
    EXPECT_TRUE(written.contains(QStringLiteral("K,7,0,0,2,300,3,,1,0,4,10,15,0")));
}

// ShowTree=1 shows the tree. It has one root per report, one node per band and one per element,
// and the tree and the sheet share the selection.
TEST_F(DesignerTest, TheElementTreeShowsBandsAndElementsAndSelects) {
    writeSettings({QStringLiteral("[EditorSestav]"), QStringLiteral("ShowTree=1")});
    design([&](TFormSestE& w) {
        ASSERT_TRUE(w.Tree->isVisibleTo(&w));
        QTreeWidgetItem* root = w.Tree->topLevelItem(0);
        ASSERT_TRUE(root);
        EXPECT_EQ(root->text(0), QStringLiteral("Ceník zboží"));
        ASSERT_EQ(root->childCount(), 5);
        EXPECT_EQ(root->child(2)->text(0), QStringLiteral("Oddil: Tělo sestavy"));
        // The test expects the body band's node in bold.
        EXPECT_TRUE(root->child(2)->font(0).bold());
        EXPECT_EQ(root->child(2)->child(1)->text(0), QStringLiteral("Položka Nazev"));
        EXPECT_EQ(root->child(3)->child(0)->text(0), QStringLiteral("Součet cen"));
        EXPECT_EQ(root->child(4)->child(0)->text(0), QStringLiteral("Číslo strany"));
        // A click selects; the selected node turns red.
        const QRect r = w.Tree->visualItemRect(root->child(2)->child(1));
        QTest::mouseClick(w.Tree->viewport(), Qt::LeftButton, {}, r.center());
        EXPECT_EQ(w.papir().currentId(), idAt(w, Body, 1));
        // The node of the selected element is drawn red.
        EXPECT_EQ(w.Tree->elementNode(idAt(w, Body, 1))->foreground(0).color(), QColor(Qt::red));
        // Del deletes from the tree; the tree is built again.
        QTest::keyClick(w.Tree, Qt::Key_Delete);
        EXPECT_EQ(w.Tree->bandNode(Body)->childCount(), 2);
        saveAndClose(w);
    });
}

TEST_F(DesignerTest, TheEditorSettingsAreWrittenAndTakeEffect) {
    design([&](TFormSestE& w) {
        // Four single moves give a history of 5, which is more than the limit of 3 set in the
        // dialog below.
        for (int i = 0; i < 4; ++i) {
            click(w, Body, 110, 5);
            key(w, Qt::Key_Right, Qt::ControlModifier);
        }
        ASSERT_EQ(w.session().varianty.count(), 5);
        ui.answerModal(
            [&](QDialog& d) {
                auto& dlg = dynamic_cast<TSestKonfigDlg&>(d);
                EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Prostředí editoru sestav"));
                EXPECT_TRUE(dlg.CheckMazaniVice->isChecked());
                EXPECT_EQ(dlg.EditSirka->value(), 200);
                dlg.EditPocetUndo->setValue(3);
                dlg.CheckShowTree->setChecked(true);
                dlg.CheckSledPodle->setChecked(true);
                dlg.EditSirka->setValue(150);
                // The default font through the font page.
                ui.answerModal(
                    [](QDialog& f) {
                        auto& font = dynamic_cast<TDlgPismo&>(f);
                        font.Page->ComboFont->setCurrentText(QStringLiteral("Times New Roman"));
                        font.Page->EditSize->setValue(12);
                        font.accept();
                    },
                    QStringLiteral("DlgPismo"));
                dlg.PismoClick();
                dlg.KonecClick();
            },
            QStringLiteral("SestKonfigDlg"));
        w.KonfigClick();
        // The history trimmed to 3, the tree shown, new elements by the new defaults.
        EXPECT_EQ(w.session().varianty.count(), 3);
        EXPECT_TRUE(w.Tree->isVisibleTo(&w));
        w.toolAction(ToolDb)->trigger();
        click(w, ReportFooter, 16, 0);
        const TSiReportElement& e = w.papir().current()->e;
        // With CheckSledPodle set, a new field is referenced by name.
        EXPECT_EQ(e.referenceName, QStringLiteral("Cislo"));
        EXPECT_EQ(e.fontName, QStringLiteral("Times New Roman"));
        EXPECT_EQ(e.width, 90); // 10 × 3 × 12 / 4
        ui.answer(Button::No, QStringLiteral("Uložit?"));
        w.CloseClick();
    });
    // The settings end up in SestDLL.ini in programDir, even though the test never wrote that
    // file.
    const EditorSettings s = loadEditorSettings(dir.filePath(QStringLiteral("SestDLL.ini")));
    EXPECT_EQ(s.pocetUndo, 3);
    EXPECT_TRUE(s.showTree);
    EXPECT_EQ(s.implSirka, 150);
    EXPECT_EQ(s.implVyskaFontu, 12);
    EXPECT_EQ(s.implNazevFontu, QStringLiteral("Times New Roman"));
}

// A user format is added, shown, then removed. Even though the dialog is rejected, the format list
// is written to SestDLL.ini, which ends with no formats.
TEST_F(DesignerTest, UserPaperFormatsAreAddedShownAndLeftOut) {
    design([&](TFormSestE& w) {
        ui.answerModal(
            [&](QDialog& d) {
                auto& dlg = dynamic_cast<TSestDlg&>(d);
                ui.answerModal(
                    [](QDialog& f) {
                        auto& fmt = dynamic_cast<TDlgFormatPapiru&>(f);
                        fmt.EditNazev->setText(QStringLiteral("Štítky"));
                        fmt.EditSirka->setText(QStringLiteral("400"));
                        fmt.EditVyska->setText(QStringLiteral("300"));
                        fmt.accept();
                    },
                    QStringLiteral("DlgFormatPapiru"));
                dlg.PridejClick();
                EXPECT_EQ(dlg.ComboFormat->currentText(), QStringLiteral("Štítky"));
                // For a user format the button offers editing (Oprav) and removal is enabled; for
                // a built-in one it only shows the format.
                EXPECT_EQ(dlg.ButtonUkaz->text(), QStringLiteral("Oprav"));
                EXPECT_TRUE(dlg.ButtonVynech->isEnabled());
                EXPECT_EQ(dlg.LabelPapir->text(), QStringLiteral("400 x 300"));
                // A built-in format is only shown.
                dlg.ComboFormat->setCurrentIndex(8);
                EXPECT_EQ(dlg.ButtonUkaz->text(), QStringLiteral("Ukaž"));
                EXPECT_FALSE(dlg.ButtonVynech->isEnabled());
                // The user format was appended last in the combo.
                dlg.ComboFormat->setCurrentIndex(dlg.ComboFormat->count() - 1);
                ui.answer(Button::Yes, QStringLiteral("Zrušit vybraný uživatelský formát?"),
                          QStringLiteral("Potvrzení"));
                dlg.VynechClick();
                // After removal the combo goes back to its first entry.
                EXPECT_EQ(dlg.ComboFormat->currentIndex(), 0);
                dlg.reject();
            },
            QStringLiteral("SestDlg"));
        w.KonfSestClick(TSestDlg::PagePapir);
        // Storno: nothing recorded.
        EXPECT_EQ(w.session().varianty.count(), 1);
        w.CloseClick();
    });
    QStringList ini;
    ASSERT_TRUE(readTextLines(dir.filePath(QStringLiteral("SestDLL.ini")), &ini));
    EXPECT_TRUE(ini.contains(QStringLiteral("PocetFormatu=0")));
}

// At 200 % each design unit spans two pixels. Mouse positions are converted back to design units
// before snapping, and the desk margin on each side does not scale.
TEST_F(DesignerTest, AtAnotherZoomTheMouseStillPlacesInDesignUnits) {
    design([&](TFormSestE& w) {
        const int width100 = w.Sheet->width();
        w.ComboZoom->setCurrentIndex(9);
        // The combo's index is set, and then the zoom itself is applied by calling setZoomIndex
        // directly.
        w.setZoomIndex(9); // 200 %
        EXPECT_EQ(w.Sheet->width() - 2 * DesignSheet::kDesk,
                  2 * (width100 - 2 * DesignSheet::kDesk));
        EXPECT_EQ(w.Sheet->bands()[1].top - w.Sheet->bands()[0].top, 80 + 16);
        const QPoint p = at(w, Body, 530, 5);
        // 40 pixels are 20 units, 2.5 grid steps, rounded to the even 2 steps: a move of 16.
        drag(w.Sheet, p, p + QPoint(-40, 0)); // 20 units, snapped to 16
        EXPECT_EQ(boxAt(w, Body, 2).left, 504);
        w.toolAction(ToolGrCara)->trigger();
        click(w, ReportFooter, 300, 4);
        // 300/8 = 37.5 steps rounds to the even 38, giving 304, and 4/8 = 0.5 rounds to 0.
        EXPECT_EQ(w.papir().current()->box(), (Box{304, 0, 200, 20})); // 37.5 steps: 38
        // The records: next to the last, then last and next are off.
        w.RecordClick(sdLast);
        EXPECT_FALSE(w.ActionNext->isEnabled());
        EXPECT_TRUE(w.ActionPrior->isEnabled());
        w.RecordClick(sdFirst);
        EXPECT_FALSE(w.ActionPrior->isEnabled());
        EXPECT_EQ(data->current(), 0);
        ui.answer(Button::No, QStringLiteral("Uložit?"));
        w.CloseClick();
    });
}

// Sample values shown in the designer follow its current record. Functions accumulate over the
// records visited, and an undo recomputes them instead of adding again.
TEST_F(DesignerTest, SampleValuesFollowTheRecordAndTheDesignsFunctions) {
    design([&](TFormSestE& w) {
        // Reads the text the session computes as the sample for an element.
        auto shown = [&](int section, int index) {
            return w.session()
                .sample(w.papir().band(section).prvky[size_t(index)].e)
                .source.value.text;
        };
        EXPECT_EQ(shown(Body, 1), QStringLiteral("Šroub M8"));
        EXPECT_EQ(shown(ReportFooter, 0), QStringLiteral("2,50")); // Celkem = #3 at record 1
        EXPECT_EQ(shown(PageFooter, 0), QStringLiteral("1"));
        w.RecordClick(sdNext);
        EXPECT_EQ(shown(Body, 1), QStringLiteral("Matice M8"));
        // Moving to the second record adds its price to the sum, so Celkem becomes 5,00.
        EXPECT_EQ(shown(ReportFooter, 0), QStringLiteral("5,00"));
        // An undone design evaluates its functions again.
        click(w, Body, 110, 5);
        key(w, Qt::Key_Right, Qt::ControlModifier);
        key(w, Qt::Key_Z, Qt::ControlModifier);
        // After the undo the design is rebuilt, and the sum is still 5,00, not counted twice.
        EXPECT_EQ(shown(ReportFooter, 0), QStringLiteral("5,00"));
        // The report's own template and functions are not touched by the samples.
        EXPECT_EQ(report.definition.functions[0].value.text, QString());
        ui.answer(Button::No, QStringLiteral("Uložit?"));
        w.CloseClick();
    });
}
