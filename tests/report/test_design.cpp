// The designer's model without widgets: geometry and its limits, snapping, the history with
// its names and capacity, selection, insertion by tool, the clipboard, groups, the report
// settings' grid and page checks, the wizard's generation and the editor settings.

#include "design_fixture.h"
#include "designsession.h"
#include "editorsettings.h"
#include "geometry.h"
#include "reportsettings.h"
#include "templatefile.h"
#include "wizard.h"

#include "codec.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace brix::report;
using namespace brix::report::design;

namespace {

// A session over the product list; its report has the data's field names.
class DesignModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        data = brix::test::designData();
        report.DataSource = data.get();
        for (int i = 0; i < data->fieldCount(); ++i) {
            report.fieldNames << data->fieldName(i);
            report.fieldLabels << data->fieldLabel(i);
        }
        report.Parametry = {QStringLiteral("Prodejna Brno"), QStringLiteral("2023")};
        session = std::make_unique<DesignSession>(report, EditorSettings(), false);
        session->open(brix::test::designTemplate());
    }
    TPapir& papir() { return session->papir; }
    // The id of the element of a band at its place in the z-order.
    int idAt(int section, int index) { return papir().band(section).prvky[size_t(index)].id; }
    Box boxOf(int id) { return papir().find(id)->box(); }

    std::unique_ptr<ListBridge> data;
    TSestavaD report;
    std::unique_ptr<DesignSession> session;
};

} // namespace

TEST(DesignGeometry, SnappingRoundsHalvesToEvenAndTakesFractionalSteps) {
    // 12 / 8 = 1.5 goes to 2, 4 / 8 = 0.5 to 0, 20 / 8 = 2.5 to 2.
    EXPECT_EQ(snapUnit(12, 8), 16);
    EXPECT_EQ(snapUnit(4, 8), 0);
    EXPECT_EQ(snapUnit(20, 8), 16);
    EXPECT_EQ(snapUnit(28, 8), 32);
    // The character grid of 12 characters an inch: 8.3333 steps land on 8, 17, 25, 33.
    EXPECT_EQ(snapUnit(16, 100.0 / 12), 17);
    EXPECT_EQ(snapUnit(30, 100.0 / 12), 33);
    EXPECT_EQ(snapUnit(30, 100.0 / 6), 33);
    EXPECT_EQ(toDesign(150, 1.5), 100);
    EXPECT_EQ(toScreen(100, 0.83), 83);
    EXPECT_EQ(zoomPercents()[kDefaultZoomIndex], 100);
}

TEST(DesignGeometry, MovesStopAtTheBandsEdgesUnlessElementsMayLeave) {
    const BandLimits band{726, 30, false};
    // Against the right edge: the right edge stops at the band's width.
    EXPECT_EQ(moved(Box{700, 5, 20, 18}, 50, 0, band), (Box{706, 5, 20, 18}));
    EXPECT_EQ(moved(Box{10, 5, 20, 18}, -50, -20, band), (Box{0, 0, 20, 18}));
    EXPECT_EQ(moved(Box{10, 5, 20, 18}, 0, 40, band), (Box{10, 12, 20, 18}));
    // "PosunMimo": the element may leave its band.
    EXPECT_EQ(moved(Box{700, 5, 20, 18}, 50, 40, BandLimits{726, 30, true}),
              (Box{750, 45, 20, 18}));
}

TEST(DesignGeometry, HandlesKeepTheOppositeEdgeAndAtLeastThree) {
    const BandLimits band{726, 100, false};
    const Box start{100, 20, 50, 30}; // right edge 150, bottom 50
    // The left handle dragged right past the right edge stops 3 before it.
    EXPECT_EQ(resized(start, 4, 80, 0, band), (Box{147, 20, 3, 30}));
    // Dragged left past the band's edge it stops at 0; the right edge stays.
    EXPECT_EQ(resized(start, 4, -150, 0, band), (Box{0, 20, 150, 30}));
    // The right edge stops at the band's width and keeps the size at least 3.
    EXPECT_EQ(resized(start, 5, 1000, 0, band), (Box{100, 20, 626, 30}));
    EXPECT_EQ(resized(start, 5, -100, 0, band), (Box{100, 20, 3, 30}));
    // Corners change two edges; the top stops 3 above the bottom and at 0.
    EXPECT_EQ(resized(start, 1, -10, 100, band), (Box{90, 47, 60, 3}));
    EXPECT_EQ(resized(start, 8, 10, 1000, band), (Box{100, 20, 60, 80}));
    EXPECT_EQ(resized(start, 2, 500, -500, band), (Box{100, 0, 50, 50}));
    EXPECT_EQ(resized(start, 7, 0, -40, band), (Box{100, 20, 50, 3}));
    // Key resizes: at least 3, inside the band.
    EXPECT_EQ(keyResized(Box{700, 5, 20, 18}, 10, 0, BandLimits{726, 30, false}),
              (Box{700, 5, 26, 18}));
    EXPECT_EQ(keyResized(Box{10, 5, 3, 3}, -1, -1, BandLimits{726, 30, false}), (Box{10, 5, 3, 3}));
}

TEST(DesignGeometry, HandlesAreFoundWithTheHigherNumberWinning) {
    // A 100 × 40 element at 10, 10: corners and side middles.
    EXPECT_EQ(handleAt(10, 10, 100, 40, 10, 10), 1);
    EXPECT_EQ(handleAt(10, 10, 100, 40, 60, 10), 2);
    EXPECT_EQ(handleAt(10, 10, 100, 40, 109, 49), 8);
    EXPECT_EQ(handleAt(10, 10, 100, 40, 12, 30), 4);
    EXPECT_EQ(handleAt(10, 10, 100, 40, 50, 30), 0);
    // A 6-pixel element: every square overlaps; the bottom-right one wins.
    EXPECT_EQ(handleAt(0, 0, 6, 6, 3, 3), 8);
}

TEST(DesignGeometry, BandHeightsAreSnappedAndAtLeastFourteen) {
    EXPECT_EQ(draggedBandHeight(30, -100, 1.0, true, 8), 14);
    EXPECT_EQ(draggedBandHeight(30, -100, 1.0, false, 8), 14);
    EXPECT_EQ(draggedBandHeight(30, 5, 1.0, true, 8), 32);
    EXPECT_EQ(draggedBandHeight(30, 5, 1.0, false, 8), 35);
    // At 200 % ten pixels are five units; a step of 33.3 never gives less than 14.
    EXPECT_EQ(draggedBandHeight(30, 10, 2.0, false, 8), 35);
    EXPECT_EQ(draggedBandHeight(20, -4, 1.0, true, 100.0 / 3), 14);
    // Aligning: both edges snapped, the size at least 3.
    EXPECT_EQ(alignedToGrid(Box{13, 3, 2, 2}, 8, 8), (Box{16, 0, 3, 8}));
    EXPECT_EQ(alignedToGrid(Box{13, 3, 30, 18}, 8, 8), (Box{16, 0, 24, 24}));
}

TEST(DesignHistory, CapacityDropsTheOldestAndNamesEveryChange) {
    TListVariant v;
    v.start({QStringLiteral("base")});
    EXPECT_EQ(v.undoHint(), QStringLiteral("Zrušit změny"));
    EXPECT_EQ(v.redoHint(), QStringLiteral("Znovu změny"));
    for (int i = 1; i <= 10; ++i)
        v.record(i, {QString::number(i)});
    // Ten changes with capacity 10: "Základní varianta" is gone.
    EXPECT_EQ(v.count(), 10);
    EXPECT_EQ(v.name(0), changeName(1));
    int undone = 0;
    while (v.canUndo()) {
        v.undo();
        ++undone;
    }
    EXPECT_EQ(undone, 9);
    EXPECT_EQ(v.currentText(), QStringList{QStringLiteral("1")});
    // Recording after an undo drops the redo tail.
    v.redo();
    v.record(13, {QStringLiteral("p")});
    EXPECT_EQ(v.count(), 3);
    EXPECT_FALSE(v.canRedo());
    EXPECT_EQ(v.undoHint(), QStringLiteral("Zrušit vložení z úschovy"));
    QStringList names;
    for (int c = 1; c <= 15; ++c)
        names << changeName(c);
    EXPECT_EQ(names.join(QLatin1Char('|')),
              QStringLiteral("vložení prvku|změna písma|zrušení prvku|nastavení oddílů a skupin|"
                             "změna výšky oddílu|změna textu|posun prvku|změna zarovnávání|"
                             "oprava funkce|přidání funkce|zrušení funkce|vystřižení do úschovy|"
                             "vložení z úschovy|nastavení prvku|změna detailu"));
}

TEST(DesignHistory, ACapacityTrimsTheOldestFirstThenTheNewest) {
    TListVariant v;
    v.start({QStringLiteral("0")});
    for (int i = 1; i <= 6; ++i)
        v.record(7, {QString::number(i)});
    v.undo();
    v.undo(); // current "4", two to redo
    v.setCapacity(4);
    // The oldest go while the current one is not the first: "1" .. "4" would keep all redo;
    // 0, 1, 2 go first (current becomes the first), then the newest.
    ASSERT_EQ(v.count(), 4);
    EXPECT_EQ(v.currentIndex(), 1);
    EXPECT_EQ(v.currentText(), QStringList{QStringLiteral("4")});
    v.setCapacity(1);
    EXPECT_EQ(v.count(), 1);
    EXPECT_EQ(v.currentText(), QStringList{QStringLiteral("4")});
    // With capacity 1 every record replaces the only snapshot.
    v.record(3, {QStringLiteral("x")});
    EXPECT_EQ(v.count(), 1);
    EXPECT_FALSE(v.canUndo());
    // keepOnlyCurrent after an undo keeps the current one.
    TListVariant w;
    w.start({QStringLiteral("a")});
    w.record(1, {QStringLiteral("b")});
    w.undo();
    w.keepOnlyCurrent();
    EXPECT_EQ(w.count(), 1);
    EXPECT_EQ(w.currentText(), QStringList{QStringLiteral("a")});
}

TEST_F(DesignModelTest, AMoveAndItsUndoNameEachOther) {
    papir().selectOnly(idAt(PageHeader, 0));
    ASSERT_TRUE(papir().moveSelected(8, 0, false));
    session->record(ChangeMove);
    EXPECT_TRUE(session->modified);
    EXPECT_EQ(session->varianty.undoHint(), QStringLiteral("Zrušit posun prvku"));
    EXPECT_TRUE(session->undo());
    EXPECT_EQ(session->varianty.redoHint(), QStringLiteral("Znovu posun prvku"));
    EXPECT_EQ(session->varianty.undoHint(), QStringLiteral("Zrušit změny"));
    EXPECT_EQ(boxOf(idAt(PageHeader, 0)).left, 100);
    EXPECT_EQ(papir().selectionCount(), 0);
    EXPECT_TRUE(session->redo());
    EXPECT_EQ(boxOf(idAt(PageHeader, 0)).left, 108);
}

TEST_F(DesignModelTest, AnUnchangedDesignIsWrittenAsTheWriterWritesIt) {
    ReportDefinition def;
    loadDefinition(def, brix::test::designTemplate(), &report.fieldNames);
    EXPECT_EQ(papir().templateText(), saveDefinition(def));
    // And the writer's text read again is the same text.
    session->open(papir().templateText());
    EXPECT_EQ(papir().templateText(), saveDefinition(def));
}

TEST(DesignTemplates, EveryShippedTemplateIsWrittenBackByteForByte) {
    int checked = 0;
    for (const QString& root : {QStringLiteral(BRIX_SOURCE_DIR "/dataroot"),
                                QStringLiteral(BRIX_SOURCE_DIR "/tests/report/data")}) {
        QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (!path.endsWith(QLatin1String(".pts"), Qt::CaseInsensitive)) continue;
            SCOPED_TRACE(path.toStdString());
            QStringList lines;
            ASSERT_TRUE(brix::readTextLines(path, &lines));
            ReportDefinition def;
            loadDefinition(def, lines);
            TPapir papir;
            papir.load(lines, nullptr);
            EXPECT_EQ(papir.templateText(), saveDefinition(def));
            ++checked;
        }
    }
    EXPECT_GT(checked, 40);
}

TEST_F(DesignModelTest, SelectionByClickShiftAndCtrl) {
    const int a = idAt(PageHeader, 0), b = idAt(PageHeader, 1), c = idAt(Body, 0);
    papir().selectOnly(a);
    EXPECT_EQ(papir().selectionCount(), 1);
    EXPECT_FALSE(papir().find(a)->multi);
    // Shift adds; the added one becomes current; adding again changes nothing.
    papir().selectAdd(b);
    papir().selectAdd(c);
    papir().selectAdd(c);
    EXPECT_EQ(papir().selectionCount(), 3);
    EXPECT_EQ(papir().currentId(), c);
    EXPECT_TRUE(papir().find(a)->multi);
    // Ctrl toggles: the current one leaves and another becomes current.
    papir().selectToggle(c);
    EXPECT_EQ(papir().selectionCount(), 2);
    EXPECT_TRUE(papir().currentId() == a || papir().currentId() == b);
    // One left is a plain selection.
    papir().selectToggle(a);
    EXPECT_EQ(papir().selectedIds(), std::vector<int>{b});
    EXPECT_EQ(papir().currentId(), b);
    EXPECT_FALSE(papir().find(b)->multi);
    papir().selectToggle(b);
    EXPECT_EQ(papir().selectionCount(), 0);
    // The rubber band adds what it touches in its band only.
    papir().selectInRect(PageHeader, Box{150, 0, 100, 15}, false);
    EXPECT_EQ(papir().selectedIds(), std::vector<int>{b});
    papir().selectInRect(PageHeader, Box{0, 0, 726, 40}, true);
    EXPECT_EQ(papir().selectedIds(), std::vector<int>{a});
}

TEST_F(DesignModelTest, ADraggedMultiSelectionMovesTogetherEachInsideItsBand) {
    const int a = idAt(PageHeader, 0), body = idAt(Body, 2); // 100,20 and 520,0 (120 wide)
    papir().selectOnly(a);
    papir().selectAdd(body);
    papir().beginDrag(a, 8); // a multi-selected element is only moved
    EXPECT_EQ(papir().dragHandle(), 0);
    papir().dragTo(100, 5, false);
    EXPECT_EQ(boxOf(a), (Box{200, 22, 80, 18}));    // the header is 40 high: 22 + 18
    EXPECT_EQ(boxOf(body), (Box{606, 2, 120, 18})); // stops at 726 - 120, moved by 2 down
    EXPECT_TRUE(papir().endDrag());
    // A resize by a handle of a single element.
    papir().selectOnly(a);
    papir().beginDrag(a, 5);
    papir().dragTo(-100, 0, false);
    EXPECT_EQ(boxOf(a), (Box{200, 22, 3, 18}));
    papir().dragTo(0, 0, false);
    EXPECT_FALSE(papir().endDrag());
}

TEST_F(DesignModelTest, KeysAlignmentAndZOrder) {
    const int a = idAt(PageHeader, 0), b = idAt(PageHeader, 1);
    papir().selectOnly(a);
    papir().selectAdd(b);
    EXPECT_TRUE(papir().resizeSelected(-1, 1));
    EXPECT_EQ(boxOf(a), (Box{100, 20, 79, 19}));
    EXPECT_EQ(boxOf(b), (Box{200, 10, 119, 19}));
    EXPECT_TRUE(papir().alignToGrid(false));
    EXPECT_EQ(boxOf(a), (Box{96, 16, 80, 24}));              // right 179 → 176, bottom 39 → 40
    EXPECT_EQ(boxOf(idAt(Body, 1)), (Box{200, 0, 300, 18})); // not selected: as it was
    papir().selectOnly(a);
    EXPECT_TRUE(papir().bringToFront());
    EXPECT_EQ(idAt(PageHeader, 1), a);
    EXPECT_FALSE(papir().bringToFront());
    EXPECT_TRUE(papir().sendToBack());
    EXPECT_EQ(idAt(PageHeader, 0), a);
}

TEST_F(DesignModelTest, ToolsBuildTheirElementsWithTheirDefaults) {
    const int W = 726;
    auto inserted = [&](int tool, int item = 0, int group = 0) {
        ToolChoice c;
        c.tool = tool;
        c.item = item;
        c.group = group;
        const int id = session->insertByTool(c, Body, 16, 8);
        return id ? papir().find(id)->e : TSiReportElement{};
    };
    // A field of display width 10 at font size 10: 10 × 3 × 10 / 4 = 75, its own alignment.
    TSiReportElement e = inserted(ToolDb, 2);
    EXPECT_EQ(e.kind, KindField);
    EXPECT_EQ(e.reference, 2);
    EXPECT_EQ(e.width, 75);
    EXPECT_EQ(e.height, 20);
    EXPECT_EQ(e.alignment, AlignRight);
    EXPECT_EQ(e.fontName, QStringLiteral("Arial"));
    EXPECT_EQ(e.fontSize, 10);
    EXPECT_EQ(e.charset, 1);
    EXPECT_EQ(session->varianty.undoHint(), QStringLiteral("Zrušit vložení prvku"));
    EXPECT_EQ(papir().selectedIds(), std::vector<int>{papir().currentId()});
    // Dates and times: min(200, 20 × 5); other variables min(200, 20 × 3), number alignment.
    e = inserted(ToolDate);
    EXPECT_EQ(e.width, 100);
    EXPECT_EQ(e.alignment, AlignRight);
    e = inserted(ToolStr);
    EXPECT_EQ(e.reference, 3);
    EXPECT_EQ(e.width, 60);
    // The group variables of group 2 (g = 1): 5 + 2 and 6 + 2.
    EXPECT_EQ(inserted(ToolRadSk, 0, 1).reference, 7);
    EXPECT_EQ(inserted(ToolSkCis, 0, 1).reference, 8);
    // A detail takes the printable width at x = 0.
    e = inserted(ToolDetail);
    EXPECT_EQ(e.kind, KindDetail);
    EXPECT_EQ(e.left, 0);
    EXPECT_EQ(e.width, W);
    // Shapes: pen 1 in the default colour, solid, white solid fill.
    e = inserted(ToolGrRect);
    EXPECT_EQ(e.kind, KindRectangle);
    EXPECT_EQ(e.width, 200);
    EXPECT_EQ(e.penWidth, 1);
    EXPECT_EQ(e.fillColor, kWhite);
    EXPECT_EQ(e.fillStyle, 0);
    // By name with "SledPodle".
    session->settings.sledPodle = true;
    e = inserted(ToolDb, 1);
    EXPECT_EQ(e.referenceName, QStringLiteral("Nazev"));
    EXPECT_EQ(e.width, 75);
    ToolChoice fn;
    fn.tool = ToolFn;
    const int id = session->insertByTool(fn, Body, 0, 0);
    EXPECT_EQ(papir().find(id)->e.referenceName, QStringLiteral("Celkem"));
    // A field tool without a field inserts nothing and records nothing.
    const int count = session->varianty.count();
    ToolChoice none;
    none.tool = ToolDb;
    none.item = 9;
    EXPECT_EQ(session->insertByTool(none, Body, 0, 0), 0);
    EXPECT_EQ(session->varianty.count(), count);
}

TEST_F(DesignModelTest, CopiedHeaderElementsArePastedAtTheClickInTheBody) {
    const int a = idAt(PageHeader, 0), b = idAt(PageHeader, 1); // 100,20 and 200,10
    papir().selectOnly(b);
    papir().selectAdd(a); // current: a at 100, 20
    const QString text = papir().copyText();
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines.mid(0, 4), (QStringList{"TalivEditor", "100", "20", "0"}));
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("X,1,0,100,20,80,18,")));
    EXPECT_TRUE(TPapir::canPaste(text));
    EXPECT_FALSE(TPapir::canPaste(QStringLiteral("TalivEditor\n1\n2")));
    EXPECT_FALSE(TPapir::canPaste(QStringLiteral("Jiný\n1\n2\n0\nX,1")));
    // A click at 300, 40 of the body: 200 to the right and 20 lower, in the body.
    EXPECT_EQ(papir().paste(text, Body, 300, 40), 2);
    const auto& body = papir().band(Body).prvky;
    ASSERT_EQ(body.size(), 5u);
    EXPECT_EQ(body[3].box(), (Box{300, 40, 80, 18}));
    EXPECT_EQ(body[4].box(), (Box{400, 30, 120, 18}));
    EXPECT_EQ(body[3].e.text, QStringLiteral("Číslo"));
    EXPECT_EQ(papir().currentId(), body[3].id);
    EXPECT_EQ(papir().selectionCount(), 2);
    EXPECT_EQ(papir().band(PageHeader).prvky.size(), 2u);
    // A text without the marker changes nothing.
    EXPECT_EQ(papir().paste(QStringLiteral("a\nb\nc\nd\ne"), Body, 0, 0), 0);
    EXPECT_EQ(papir().band(Body).prvky.size(), 5u);
    // Cut takes the selected elements of the current element's band only.
    papir().selectOnly(idAt(Body, 0));
    papir().selectAdd(idAt(PageHeader, 0));
    QString cut;
    EXPECT_EQ(papir().cut(&cut), 1);
    EXPECT_EQ(papir().band(PageHeader).prvky.size(), 1u);
    EXPECT_EQ(papir().band(Body).prvky.size(), 5u);
    EXPECT_EQ(papir().selectionCount(), 0);
}

TEST_F(DesignModelTest, DeletingTakesTheCurrentOrEveryMultiSelected) {
    papir().selectOnly(idAt(Body, 1));
    EXPECT_EQ(papir().deleteSelected(), 1);
    EXPECT_EQ(papir().band(Body).prvky.size(), 2u);
    papir().selectOnly(idAt(Body, 0));
    papir().selectAdd(idAt(PageHeader, 1));
    papir().selectAdd(idAt(PageFooter, 0));
    EXPECT_EQ(papir().deleteSelected(), 3);
    EXPECT_EQ(papir().elementCount(), 4);
    EXPECT_EQ(papir().currentId(), 0);
}

TEST_F(DesignModelTest, GroupsComeAndGoWithTheirBands) {
    ReportSettings s = readReportSettings(papir());
    s.groups.push_back(newGroup(0));
    s.groups.push_back(newGroup(1));
    s.groups[0].expression = QStringLiteral("#2");
    s.groups[1].headerVisible = true;
    applyReportSettings(papir(), s);
    ASSERT_EQ(papir().bandCount(), 9);
    // Z, H, the group headers, T, the footers from the last back, K, P; hidden bands left out.
    EXPECT_EQ(papir().bandOrder(true), (std::vector<int>{0, 1, 5, 7, 2, 8, 6, 3, 4}));
    EXPECT_EQ(papir().bandOrder(), (std::vector<int>{0, 1, 7, 2, 3, 4}));
    EXPECT_EQ(papir().bandCaption(7), QStringLiteral("Začátek skupiny 2"));
    EXPECT_EQ(papir().bandCaption(6), QStringLiteral("Konec skupiny 1"));
    EXPECT_EQ(papir().bandHeight(7), 24);
    ToolChoice c;
    c.tool = ToolGrText;
    const int id = session->insertByTool(c, 8, 0, 0);
    const QStringList text = papir().templateText();
    EXPECT_TRUE(text.contains(QStringLiteral("I,4,0,\"#2\",0,24,0,24,0")));
    EXPECT_TRUE(text.contains(QStringLiteral("I,4,1,\"\",1,24,0,24,0")));
    EXPECT_TRUE(papir().find(id));
    // Deleting the last group takes its bands and their elements.
    papir().selectOnly(id);
    s = readReportSettings(papir());
    s.groups.pop_back();
    applyReportSettings(papir(), s);
    EXPECT_EQ(papir().bandCount(), 7);
    EXPECT_FALSE(papir().find(id));
    EXPECT_EQ(papir().currentId(), 0);
}

TEST(DesignReportSettings, GridStepsAndRoomToPrint) {
    TPapir papir;
    ReportSettings s = readReportSettings(papir);
    // 17 characters an inch: step X 100 / 17, written as 6, whatever the text says.
    setDialogGrid(s, true, 2, 1, QStringLiteral("12"), QStringLiteral("x"));
    EXPECT_NEAR(s.stepX, 5.8824, 1e-4);
    EXPECT_EQ(s.grid.gridX, 6);
    EXPECT_EQ(s.stepY, 25);
    setDialogGrid(s, true, 1, 2, QString(), QString());
    EXPECT_NEAR(s.stepX, 8.3333, 1e-4);
    EXPECT_EQ(s.grid.gridX, 8);
    EXPECT_EQ(s.grid.gridY, 33);
    // The graphic grid: a text that is no number above 0 gives 8.
    setDialogGrid(s, false, 1, 0, QStringLiteral("10"), QStringLiteral("abc"));
    EXPECT_EQ(s.grid.gridX, 10);
    EXPECT_EQ(s.grid.gridY, 8);
    setDialogGrid(s, false, 1, 0, QStringLiteral("0"), QStringLiteral("-4"));
    EXPECT_EQ(s.grid.gridX, 8);
    applyReportSettings(papir, s);
    EXPECT_EQ(papir.stepX(), 8);
    EXPECT_TRUE(papir.templateText().contains(QStringLiteral("I,6,0,8,8,0,1,0,0")));

    PageSetup p;
    EXPECT_TRUE(pageSetupProblem(p).isEmpty());
    EXPECT_EQ(labelWidth(p), 726);
    p.columns = 3;
    p.columnGap = 30;
    EXPECT_EQ(labelWidth(p), 222);
    // Margins leaving nothing, or columns and gaps eating the width, are refused.
    p.marginLeft = 500;
    p.marginRight = 326;
    EXPECT_EQ(pageSetupProblem(p), kNoRoomMessage);
    p = PageSetup();
    p.marginTop = 600;
    p.marginBottom = 569;
    EXPECT_EQ(pageSetupProblem(p), kNoRoomMessage);
    p = PageSetup();
    p.columns = 10;
    p.columnGap = 90;
    EXPECT_EQ(pageSetupProblem(p), kNoRoomMessage);
    EXPECT_EQ(sectionHeightFromText(QStringLiteral("abc"), 40), 40);
    EXPECT_EQ(sectionHeightFromText(QStringLiteral(" 56 "), 40), 56);
    EXPECT_EQ(groupHeightFromText(QStringLiteral("x")), 24);
}

namespace {

std::vector<WizardField> wizardFields(int count, int displayWidth) {
    std::vector<WizardField> f;
    for (int i = 0; i < count; ++i)
        f.push_back(WizardField{QStringLiteral("F%1").arg(i), QStringLiteral("Pole %1").arg(i),
                                displayWidth, i % 2});
    return f;
}

QStringList names(int count) {
    QStringList n;
    for (int i = 0; i < count; ++i)
        n << QStringLiteral("F%1").arg(i);
    return n;
}

} // namespace

TEST(DesignWizard, ColumnStyleLinesOfAReport) {
    // Three fields of natural width 300 (display width 40: 40 × 7 + 20) on a width of 700:
    // two in the first row, the third starts the second; the body gets its bottom rule.
    EXPECT_EQ(wizardFieldWidth(10, 10), 90);
    const WizardResult r =
        generateWizardTemplate(wizardFields(3, 40), names(3), WizardOptions(), 700, 1000, {});
    EXPECT_EQ(r.leftOut, 0);
    EXPECT_EQ(r.lines, (QStringList{
                           "I,3,0,1,96",
                           "I,3,1,1,56",
                           "I,3,2,1,48",
                           "I,3,3,0,16",
                           "I,3,4,1,32",
                           "Z,1,0,0,40,700,40,Arial,24,0,1,2,0,1,\"Nadpis sestavy\"",
                           "Z,5,0,628,0,72,20,Arial,10,0,2,0,0,1",
                           "Z,1,0,572,0,56,20,Arial,10,0,2,0,0,1,\"Datum:\"",
                           "H,3,0,0,0,300,20,Arial,10,0,0,0,0,1",
                           "T,2,0,0,0,300,20,Arial,10,0,0,0,0,1",
                           "H,3,1,300,0,300,20,Arial,10,0,0,1,0,1",
                           "T,2,1,300,0,300,20,Arial,10,0,0,1,0,1",
                           "H,3,2,0,20,300,20,Arial,10,0,0,0,0,1",
                           "T,2,2,0,20,300,20,Arial,10,0,0,0,0,1",
                           "T,7,0,0,40,700,3,,1,0,0,8,15,0",
                           "H,7,0,0,48,700,3,,1,0,0,8,15,0",
                           "P,1,0,556,8,96,20,Arial,10,0,2,1,0,1,\"Stránka číslo:\"",
                           "P,5,3,652,8,32,20,Arial,10,0,2,1,0,1",
                       }));
}

TEST(DesignWizard, LabelsAsTextByNameAndAWidthBeyondThePage) {
    std::vector<WizardField> f = wizardFields(2, 10);
    f[0].label = QStringLiteral("Cena \"s DPH\", Kč");
    f[1].displayWidth = 200; // 1420: wider than the page
    WizardOptions o;
    o.labelsAsText = true;
    o.byName = true;
    const WizardResult r = generateWizardTemplate(f, {"F0", "Nic", "F1"}, o, 700, 1000, {});
    const QStringList expected{
        "H,1,0,0,0,90,20,Arial,10,0,0,0,0,1,\"Cena \"\"s DPH\"\", Kč\"",
        "T,2,F0,0,0,90,20,Arial,10,0,0,0,0,1",
        "H,1,0,0,20,700,20,Arial,10,0,0,1,0,1,\"Pole 1\"",
        "T,2,F1,0,20,700,20,Arial,10,0,0,1,0,1",
    };
    EXPECT_EQ(r.lines.mid(8, 4), expected);
    // The label reads back whole, quote and comma included.
    ReportDefinition def;
    loadDefinition(def, r.lines);
    EXPECT_EQ(def.section(PageHeader).elements[0].text, QStringLiteral("Cena \"s DPH\", Kč"));
    EXPECT_EQ(def.section(Body).elements[1].width, 700);
}

TEST(DesignWizard, RowStyleStopsWhereThePageEnds) {
    // Hp 1000, r 20: fields stop when the next row would pass 856: 42 rows.
    const WizardResult r =
        generateWizardTemplate(wizardFields(50, 10), names(50), WizardOptions{true}, 700, 1000, {});
    EXPECT_EQ(r.leftOut, 8);
    EXPECT_EQ(r.lines.filter(QRegularExpression(QStringLiteral("^T,2,"))).size(), 42);
    EXPECT_EQ(r.lines.filter(QRegularExpression(QStringLiteral("^T,3,"))).size(), 42);
    EXPECT_EQ(leftOutMessage(r.leftOut), QStringLiteral("Na stránku se nevešlo 8 položek."));
    EXPECT_EQ(r.lines.mid(0, 5),
              (QStringList{"I,3,0,1,96", "I,3,1,1,16", "I,3,2,1,856", "I,3,3,0,16", "I,3,4,1,32"}));
    EXPECT_TRUE(r.lines.contains(QStringLiteral("H,7,0,0,5,700,3,,1,0,0,8,15,0")));
    EXPECT_TRUE(r.lines.contains(QStringLiteral("T,3,0,0,0,84,20,Arial,10,0,0,1,0,1")));
    EXPECT_TRUE(r.lines.contains(QStringLiteral("T,2,0,92,0,90,20,Arial,10,0,0,0,0,1")));
    EXPECT_TRUE(r.lines.contains(QStringLiteral("T,7,0,0,848,700,3,,1,0,0,8,15,0")));
    // A page narrower than the labels: widths stay at least 3.
    const WizardResult narrow =
        generateWizardTemplate(wizardFields(1, 10), names(1), WizardOptions{true}, 60, 1000, {});
    EXPECT_TRUE(narrow.lines.contains(QStringLiteral("T,2,0,92,0,3,20,Arial,10,0,0,0,0,1")));
}

TEST(DesignWizard, DetailsHaveNoTitleDateOrPageNumber) {
    WizardOptions column;
    column.detail = true;
    WizardResult r = generateWizardTemplate(wizardFields(2, 10), names(2), column, 700, 1000, {});
    EXPECT_EQ(r.lines, (QStringList{
                           "I,3,0,1,28",
                           "I,3,1,0,16",
                           "I,3,2,1,20",
                           "I,3,3,0,16",
                           "I,3,4,0,16",
                           "Z,3,0,0,0,90,20,Arial,10,0,0,0,0,1",
                           "T,2,0,0,0,90,20,Arial,10,0,0,0,0,1",
                           "Z,3,1,90,0,90,20,Arial,10,0,0,1,0,1",
                           "T,2,1,90,0,90,20,Arial,10,0,0,1,0,1",
                           "Z,7,0,0,20,700,3,,1,0,0,8,15,0",
                       }));
    WizardOptions row{true};
    row.detail = true;
    row.labels = false;
    r = generateWizardTemplate(wizardFields(2, 10), names(2), row, 700, 1000, {});
    EXPECT_EQ(r.lines, (QStringList{
                           "I,3,0,1,16",
                           "I,3,1,0,16",
                           "I,3,2,1,56",
                           "I,3,3,0,16",
                           "I,3,4,0,16",
                           "Z,7,0,0,5,700,3,,1,0,0,8,15,0",
                           "T,2,0,92,0,90,20,Arial,10,0,0,0,0,1",
                           "T,2,1,92,20,90,20,Arial,10,0,0,1,0,1",
                           "T,7,0,0,48,700,3,,1,0,0,8,15,0",
                       }));
}

TEST(DesignEditorSettings, DefaultsAndTheFileRoundTrip) {
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("SestDLL.ini"));
    EXPECT_EQ(loadEditorSettings(ini), EditorSettings());
    ASSERT_TRUE(
        brix::writeTextLines(ini, {"[FormatyPapiru]", "PocetFormatu=0", "[EditorSestav]",
                                   "RastrX=abc", "PocetUndo=0", "[Oddily]", "ImplVyskaFontu=-25",
                                   "ImplNazevFontu=" + QString(40, QLatin1Char('x'))}));
    EditorSettings s = loadEditorSettings(ini);
    EXPECT_EQ(s.rastrX, 8);          // not a number: the default
    EXPECT_EQ(s.pocetUndo, 1);       // at least 1
    EXPECT_EQ(s.implVyskaFontu, 18); // -25 × -72 / 100
    EXPECT_EQ(s.implNazevFontu.size(), 32);
    s.showTree = true;
    s.implSirka = 150;
    s.implNazevFontu = QStringLiteral("Times New Roman");
    ASSERT_TRUE(saveEditorSettings(ini, s));
    EXPECT_EQ(loadEditorSettings(ini), s);
    QStringList lines;
    ASSERT_TRUE(brix::readTextLines(ini, &lines));
    // The paper formats stay; flags are written as 0 or 1.
    EXPECT_TRUE(lines.contains(QStringLiteral("PocetFormatu=0")));
    EXPECT_TRUE(lines.contains(QStringLiteral("ShowTree=1")));
    EXPECT_TRUE(lines.contains(QStringLiteral("MazaniVice=1")));
}
