// The designer on a template of 2,000 elements in its five bands (texts, fields, functions,
// variables, lines and rectangles), over three records:
// - opening to the first painted sheet: the template set on the component, the designer made
//   and prepared (samples, snapshot, bands) and its sheet painted (target: under 300 ms);
// - one recorded change and one undo, each against the landed writer saving the same
//   template plus the landed reader loading it, in the same run (target: at most 2 times);
// - a full repaint of the sheet at 100 % against the renderer drawing the same laid-out
//   elements into an image of the same size (target: at most 1.5 times).

#include "bridge.h"
#include "designer.h"
#include "designersheet.h"
#include "designsession.h"
#include "render.h"
#include "sestava.h"
#include "templatefile.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

using namespace brix::report;
using namespace brix::report::design;

namespace {

constexpr int kElements = 2000;

TPredloha designerTemplate() {
    TPredloha lines{QStringLiteral("I,0,\"Velký návrh\""),
                    QStringLiteral("I,1,5,42,5"),
                    QStringLiteral("I,2,0,826,1169,50,50,70,70,1,0"),
                    QStringLiteral("I,3,0,1,200,0"),
                    QStringLiteral("I,3,1,1,150,0"),
                    QStringLiteral("I,3,2,1,300,0"),
                    QStringLiteral("I,3,3,1,200,0"),
                    QStringLiteral("I,3,4,1,150,0"),
                    QStringLiteral("I,6,0,8,8,0,1,1,1"),
                    QStringLiteral("F,0,Soucet,\"Součet cen\",0,\"0\",0,\"#3*2\",2,15,2,2")};
    static const char* kSections[] = {"Z", "H", "T", "K", "P"};
    static const int kHeights[] = {200, 150, 300, 200, 150};
    for (int i = 0; i < kElements; ++i) {
        const int s = i % 5;
        const QString sec = QString::fromLatin1(kSections[s]);
        const int x = (i * 37) % 620, y = (i * 13) % (kHeights[s] - 20);
        switch (i % 6) {
        case 0:
            lines << QStringLiteral("%1,1,0,%2,%3,100,18,Arial,10,0,1,0,8,238,\"Text %4\",0,0,0")
                         .arg(sec)
                         .arg(x)
                         .arg(y)
                         .arg(i);
            break;
        case 1:
            lines << QStringLiteral("%1,2,Nazev,%2,%3,120,18,Times New Roman,10,0,0,0,0,238,"
                                    "\"\",0,0,0")
                         .arg(sec)
                         .arg(x)
                         .arg(y);
            break;
        case 2:
            lines << QStringLiteral("%1,2,Cena,%2,%3,80,18,Arial,9,0,0,1,0,238,\"\",0,0,0")
                         .arg(sec)
                         .arg(x)
                         .arg(y);
            break;
        case 3:
            lines << QStringLiteral("%1,6,Soucet,%2,%3,90,18,Arial,10,0,1,1,0,238,\"\",0,0,0")
                         .arg(sec)
                         .arg(x)
                         .arg(y);
            break;
        case 4:
            lines << QStringLiteral("%1,7,0,%2,%3,100,3,,1,0,0,8,15,0").arg(sec).arg(x).arg(y);
            break;
        default:
            lines << QStringLiteral("%1,8,0,%2,%3,60,16,,1,0,0,0,15,1").arg(sec).arg(x).arg(y);
        }
    }
    return lines;
}

ListBridge designerData() {
    ListBridge b;
    b.columns = {{QStringLiteral("Cislo"), ftInteger, {}},
                 {QStringLiteral("Nazev"), ftString, {}},
                 {QStringLiteral("Cena"), ftCurrency, {}}};
    for (int i = 1; i <= 3; ++i)
        b.rows.push_back({TCalcType::ofNumber(i, QString::number(i)),
                          TCalcType::ofText(QStringLiteral("Výrobek %1").arg(i), 0),
                          TCalcType::ofNumber(i * 1.5, QString::number(i * 1.5, 'f', 2))});
    return b;
}

// A component with the template and the data, its field names taken as Edit takes them.
struct Designed {
    ListBridge data = designerData();
    TSestava report;
    Designed() {
        report.IsStored = true;
        report.DataSource = &data;
        for (int i = 0; i < data.fieldCount(); ++i)
            report.fieldNames << data.fieldName(i);
        report.setPredloha(designerTemplate());
    }
};

void BM_DesignerOpenToFirstPaintedSheet(benchmark::State& state) {
    Designed d;
    const TPredloha lines = designerTemplate();
    for (auto _ : state) {
        d.report.setPredloha(lines);
        TFormSestE window(d.report, EditRequest{QRect(), PreviewRequest::Position::Default,
                                                PreviewRequest::State::Normal});
        window.prepare();
        DesignSheet& sheet = *window.Sheet;
        QImage img(sheet.size(), QImage::Format_RGB32);
        sheet.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
        benchmark::DoNotOptimize(img.bits());
    }
    state.counters["elements"] = kElements;
}
BENCHMARK(BM_DesignerOpenToFirstPaintedSheet)->Unit(benchmark::kMillisecond);

// ---- history ------------------------------------------------------------------------------

void BM_BaselineSaveAndLoadTemplate(benchmark::State& state) {
    Designed d;
    ReportDefinition def;
    loadDefinition(def, designerTemplate(), &d.report.fieldNames);
    for (auto _ : state) {
        const TPredloha lines = saveDefinition(def);
        loadDefinition(def, lines, &d.report.fieldNames);
    }
    state.counters["elements"] = kElements;
}
BENCHMARK(BM_BaselineSaveAndLoadTemplate)->Unit(benchmark::kMillisecond);

void BM_DesignerRecordChange(benchmark::State& state) {
    Designed d;
    DesignSession session(d.report, EditorSettings(), false);
    session.open(designerTemplate());
    session.papir.selectOnly(session.papir.band(Body).prvky[10].id);
    int step = 1;
    for (auto _ : state) {
        step = -step;
        session.papir.moveSelected(step, 0, false);
        session.record(ChangeMove);
    }
}
BENCHMARK(BM_DesignerRecordChange)->Unit(benchmark::kMillisecond);

void BM_DesignerUndo(benchmark::State& state) {
    Designed d;
    DesignSession session(d.report, EditorSettings(), false);
    session.open(designerTemplate());
    for (auto _ : state) {
        state.PauseTiming();
        session.papir.selectOnly(session.papir.band(Body).prvky[10].id);
        session.papir.moveSelected(8, 0, false);
        session.record(ChangeMove);
        state.ResumeTiming();
        session.undo();
    }
}
BENCHMARK(BM_DesignerUndo)->Unit(benchmark::kMillisecond);

// ---- painting -----------------------------------------------------------------------------

// A prepared designer whose sheet has painted once (its samples laid out).
struct OpenDesigner {
    Designed d;
    TFormSestE window{d.report, EditRequest{QRect(), PreviewRequest::Position::Default,
                                            PreviewRequest::State::Normal}};
    QImage img;
    OpenDesigner() {
        window.prepare();
        img = QImage(window.Sheet->size(), QImage::Format_RGB32);
        window.Sheet->render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    }
};

void BM_DesignerRepaintAt100(benchmark::State& state) {
    OpenDesigner o;
    for (auto _ : state)
        o.window.Sheet->render(&o.img, QPoint(), QRegion(), QWidget::DrawChildren);
    state.counters["elements"] = o.window.papir().elementCount();
}
BENCHMARK(BM_DesignerRepaintAt100)->Unit(benchmark::kMillisecond);

// The renderer alone: the same laid-out elements at their places on the sheet, into an image
// of the sheet's size.
void BM_RendererOfTheSameElements(benchmark::State& state) {
    OpenDesigner o;
    DesignSheet& sheet = *o.window.Sheet;
    std::vector<std::pair<QPoint, TVystPrvek>> placed;
    for (const DesignSheet::BandPlace& b : sheet.bands())
        for (const TSesPrvek& p : o.window.papir().band(b.code).prvky)
            placed.emplace_back(QPoint(DesignSheet::kDesk, b.top), o.window.session().sample(p.e));
    for (auto _ : state) {
        o.img.fill(Qt::white);
        QPainter painter(&o.img);
        for (const auto& [origin, element] : placed) {
            painter.save();
            painter.translate(origin);
            renderElement(painter, element, 1.0);
            painter.restore();
        }
    }
    state.counters["elements"] = double(placed.size());
}
BENCHMARK(BM_RendererOfTheSameElements)->Unit(benchmark::kMillisecond);

} // namespace
