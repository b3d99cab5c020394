/*
 * Holds one design: the sheet papir with its elements, the snapshot history varianty, a copy of
 * the editor settings and a reference to the report whose fields, parameters and details feed the
 * tools, choosers and samples. Every path that replaces the sheet's content goes through loadText,
 * which applies the settings' grid when the template has none. open, undo and redo also move
 * through the history, while record stores papir's text after a change already made on the sheet.
 * Tool insertions build an element line with toolLine and hand it to papir as a template line.
 */
#include "designsession.h"

#include "templatefile.h"

#include <algorithm>

namespace brix::report::design {

namespace {

// Decimal text of v, used for each numeric field of an element line and for the chooser numbers.
QString num(int v) {
    return QString::number(v);
}

// describe keeps 79 - 3 characters before the "...", so a cut description is exactly this long,
// e.g. 100 characters become 79.
constexpr int kDescriptionLimit = 79;

} // namespace

// The settings are copied, so later changes reach the session only through applySettings; the
// history's capacity is set before any snapshot exists.
DesignSession::DesignSession(TSestavaTyp& report, const EditorSettings& s, bool detail)
    : papir(detail), settings(s), report_(report) {
    varianty.setCapacity(settings.pocetUndo);
}

// Replaces the sheet's content with lines, resolving field references through the report's field
// names; keepIds is passed to papir's load, false for a new template and true when a snapshot is
// restored.
void DesignSession::loadText(const TPredloha& lines, bool keepIds) {
    papir.load(lines, &report_.fieldNames, keepIds);
    if (!papir.templateHasGrid()) {
        // The editor's own grid where the template has none.
        GridSettings g = papir.definition().grid;
        g.characterGrid = false;
        // max keeps each step at least 1 even when the INI holds 0 or a negative value.
        g.gridX = std::max(1, settings.rastrX);
        g.gridY = std::max(1, settings.rastrY);
        g.showGrid = settings.rastrZobrazovat;
        g.snapToGrid = settings.rastrZarovnavat;
        papir.setGrid(g, g.gridX, g.gridY);
    }
}

void DesignSession::open(const TPredloha& lines) {
    loadText(lines, false);
    // Setting the capacity again before start makes the fresh history use the current pocetUndo;
    // start is given the lines as read, not papir's rewrite of them.
    varianty.setCapacity(settings.pocetUndo);
    varianty.start(lines);
    modified = false;
}

// Must follow the change on the sheet: the snapshot is papir's text at the moment of the call,
// named by code, e.g. ChangeInsert from insertByTool.
void DesignSession::record(int code) {
    varianty.record(code, papir.templateText());
    modified = true;
}

bool DesignSession::undo() {
    if (!varianty.canUndo()) return false;
    loadText(varianty.undo(), true);
    // modified is set even when the step lands back on the text that was opened or saved.
    modified = true;
    return true;
}

bool DesignSession::redo() {
    if (!varianty.canRedo()) return false;
    loadText(varianty.redo(), true);
    modified = true;
    return true;
}

// Overwrites the current snapshot with the sheet's text instead of adding one, so the history
// length and the modified flag stay as they are.
const TPredloha& DesignSession::writeCurrent() {
    varianty.setCurrentText(papir.templateText());
    return varianty.currentText();
}

void DesignSession::saved() {
    modified = false;
    // With undoSave off the history shrinks to the current snapshot, so undo cannot go back past a
    // save.
    if (!settings.undoSave) varianty.keepOnlyCurrent();
}

void DesignSession::applySettings(const EditorSettings& s) {
    settings = s;
    // Only the capacity takes effect at once; the grid settings are used on the next loadText of a
    // template without a grid.
    varianty.setCapacity(s.pocetUndo);
}

// The history is first cut to one snapshot, which is then emptied, and the sheet is loaded from
// nothing so the two agree; modified is left as it was.
void DesignSession::clearForNew() {
    varianty.keepOnlyCurrent();
    varianty.setCurrentText({});
    loadText({}, false);
}

void DesignSession::loadGenerated(const TPredloha& lines) {
    loadText(lines, false);
    // The current snapshot receives papir's rewritten text rather than lines and no snapshot is
    // added; modified is set because the generated text has not been saved.
    varianty.setCurrentText(papir.templateText());
    modified = true;
}

// ---- the tools ----------------------------------------------------------------------------

int DesignSession::snapX(int x) const {
    // papir's step may be fractional; with snapping off x is returned unchanged.
    return papir.definition().grid.snapToGrid ? snapUnit(x, papir.stepX()) : x;
}

int DesignSession::snapY(int y) const {
    return papir.definition().grid.snapToGrid ? snapUnit(y, papir.stepY()) : y;
}

// Empty for a tool without ToolInfo or an item index out of range; otherwise the line starts with
// X, kind, reference, x, y, width and the default height.
QString DesignSession::toolLine(const ToolChoice& c, int x, int y) const {
    const ToolInfo* tool = toolInfo(c.tool);
    if (!tool) return QString();
    const EditorSettings& s = settings;
    const int kind = tool->kind;
    const int W = printableWidth();
    QString ref = QStringLiteral("0");
    int width = s.implSirka;
    int alignment = s.implZarovnani;
    switch (c.tool) {
    case ToolDb:
    case ToolLb: {
        if (c.item < 0 || c.item >= fieldCount()) return QString();
        // With sledPodle the reference is the bare field name, otherwise the field index.
        ref = s.sledPodle ? bareTemplateField(report_.dataFieldName(c.item)) : num(c.item);
        // Display width scaled by the font height: 10 characters at font 10 give 10 × 3 × 10 / 4 =
        // 75, then clamped to at least kMinSize and at most half the printable width.
        width = report_.dataDisplayWidth(c.item) * 3 * s.implVyskaFontu / 4;
        width = std::max(kMinSize, std::min(width, W / 2));
        alignment = report_.dataAlignment(c.item) & 0x7F;
        break;
    }
    case ToolPar:
        if (c.item < 0 || c.item >= report_.Parametry.size()) return QString();
        ref = num(c.item);
        break;
    case ToolFn: {
        const TListFunkci& fns = papir.definition().functions;
        if (c.function < 0 || c.function >= fns.size()) return QString();
        ref = s.sledPodle ? bareTemplateField(fns[c.function].name) : num(c.function);
        // Text functions take the text alignment, all others the number alignment.
        alignment = fns[c.function].isText() ? s.implZarovnani : s.implZarovnaniCi;
        break;
    }
    case ToolDetail:
        // A detail spans the whole printable width from x = 0; a negative chooser value refers to
        // detail 0.
        ref = num(std::max(0, c.detail));
        width = W;
        x = 0;
        alignment = 0;
        break;
    case ToolObr:
        alignment = 0;
        break;
    default:
        if (isVariableTool(c.tool)) {
            // Variable tools count from ToolDate; the two group tools add two per chosen group,
            // e.g. group 2 adds 4.
            int variable = c.tool - ToolDate;
            if (c.tool == ToolRadSk || c.tool == ToolSkCis) variable += 2 * std::max(0, c.group);
            ref = num(variable);
            const bool dateOrTime = c.tool == ToolDate || c.tool == ToolTime;
            // With the defaults 200 and 20, date and time get min(200, 100) = 100 and the other
            // variables 60.
            width = std::min(s.implSirka, s.implVyska * (dateOrTime ? 5 : 3));
            alignment = s.implZarovnaniCi;
        }
        break;
    }
    QStringList f{QStringLiteral("X"), num(kind),       ref, num(x), num(y),
                  num(width),          num(s.implVyska)};
    // Detail lines end after the seven common fields.
    if (kind == KindDetail) return f.join(QLatin1Char(','));
    if (kind >= KindLine && kind <= KindEllipse) {
        // Pen width 1 in the default colour, solid; white fill, solid.
        f << QString() << QStringLiteral("1") << num(s.implBarvaFontu) << QStringLiteral("0")
          << QStringLiteral("0") << QStringLiteral("15") << QStringLiteral("0");
        return f.join(QLatin1Char(','));
    }
    // All other kinds take the default font name, size, colour, style and script from the
    // settings, the alignment chosen above, and an empty quoted field.
    f << bareTemplateField(s.implNazevFontu) << num(s.implVyskaFontu) << num(s.implBarvaFontu)
      << num(s.implStylFontu) << num(alignment) << QStringLiteral("0") << num(s.implSkriptFontu)
      << quotedTemplateField(QString()) << QStringLiteral("0") << QStringLiteral("0")
      << QStringLiteral("0");
    return f.join(QLatin1Char(','));
}

int DesignSession::insertByTool(const ToolChoice& choice, int section, int x, int y) {
    const QString line = toolLine(choice, x, y);
    if (line.isEmpty()) return 0;
    const int id = papir.insertLine(section, line);
    // Recorded only when papir returned a nonzero id, so a line that was not inserted leaves the
    // history and the modified flag untouched.
    if (id) record(ChangeInsert);
    return id;
}

// ---- choosers and descriptions ------------------------------------------------------------

QString DesignSession::fieldName(int index) const {
    if (settings.popisyPol) {
        const QString label = report_.dataFieldLabel(index);
        // An empty label falls back to the name even with popisyPol.
        if (!label.isEmpty()) return label;
    }
    return report_.dataFieldName(index);
}

QStringList DesignSession::fieldChoices() const {
    QStringList out;
    for (int i = 0; i < fieldCount(); ++i)
        out << QLatin1Char('#') + num(i + 1).leftJustified(3, QLatin1Char(' '), true) +
                   QLatin1Char(' ') + fieldName(i);
    return out;
}

QStringList DesignSession::parameterChoices() const {
    QStringList out;
    for (int i = 0; i < report_.Parametry.size(); ++i)
        out << QStringLiteral("Parametr %1").arg(i + 1);
    return out;
}

QStringList DesignSession::functionChoices() const {
    QStringList out;
    const TListFunkci& fns = papir.definition().functions;
    for (int i = 0; i < fns.size(); ++i)
        out << fns[i].listText();
    return out;
}

QStringList DesignSession::groupChoices() const {
    QStringList out;
    for (size_t g = 0; g < papir.definition().groups.size(); ++g)
        out << QStringLiteral("Skupina %1").arg(g + 1);
    return out;
}

QStringList DesignSession::detailChoices() const {
    QStringList out;
    const auto& details = report_.details();
    for (size_t i = 0; i < details.size(); ++i)
        out << QStringLiteral("Detail %1: %2").arg(i + 1).arg(details[i]->Popis);
    return out;
}

QString DesignSession::describe(const TSiReportElement& e) const {
    QString d;
    const int n = e.reference;
    // The stored name is a fallback only for elements that track their reference by name.
    const QString name = e.tracksByName() ? e.referenceName : QString();
    switch (e.kind) {
    case KindLabel:
        d = e.text.isEmpty() ? QStringLiteral("Grafický text")
                             : QStringLiteral("Grafický text ") + e.text;
        break;
    case KindField:
        // An index past the report's fields shows the stored name, which is empty when the element
        // refers by number.
        d = QStringLiteral("Položka ") + (n < fieldCount() ? fieldName(n) : name);
        break;
    case KindFieldLabel:
        d = QStringLiteral("Popis položky ") + (n < fieldCount() ? fieldName(n) : name);
        break;
    case KindParameter:
        d = QStringLiteral("Parametr %1").arg(n + 1);
        break;
    case KindVariable: {
        // The run's own names of its variables, with the group numbered from 1.
        const QStringList names = variableNames(std::max(0, (n - VarFirstGroup) / 2 + 1), false);
        // A reference outside the returned names falls back to the kind's generic name.
        d = n >= 0 && n < names.size() ? names[n] : elementKindName(e.kind);
        break;
    }
    case KindFunction: {
        const TListFunkci& fns = papir.definition().functions;
        if (n >= 0 && n < fns.size())
            d = fns[n].description.isEmpty() ? fns[n].name : fns[n].description;
        else
            d = name.isEmpty() ? QStringLiteral("Funkce") : name;
        break;
    }
    case KindLine:
    case KindRectangle:
    case KindRoundRect:
    case KindEllipse:
    case KindPicture:
    case KindBarcode:
    case KindPaintBox:
        d = elementKindName(e.kind);
        break;
    case KindDetail: {
        const auto& details = report_.details();
        d = QStringLiteral("Detail %1: %2")
                .arg(n + 1)
                .arg(n >= 0 && n < int(details.size()) ? details[size_t(n)]->Popis : QString());
        break;
    }
    default:
        d = elementKindName(e.kind);
    }
    if (d.size() > kDescriptionLimit) d = d.left(kDescriptionLimit - 3) + QStringLiteral("...");
    return d;
}

// ---- samples --------------------------------------------------------------------------------

LayoutContext DesignSession::layoutContext() const {
    const GridSettings& g = papir.definition().grid;
    // Samples are laid out with the sheet's character-grid flag and line height.
    return LayoutContext{g.characterGrid, g.lineHeight()};
}

void DesignSession::refreshFunctionValues() {
    // The sheet's own function list is what gets evaluated, so edits to functions in the designer
    // show in the samples.
    report_.evaluateSampleFunctions(papir.definition().functions);
}

EvalResult DesignSession::checkExpression(const QString& expression) {
    return report_.checkExpression(expression, papir.definition().functions);
}

TVystPrvek DesignSession::sample(const TSiReportElement& e) {
    return report_.sampleElement(e, papir.definition().functions, layoutContext());
}

// ---- the wizard -----------------------------------------------------------------------------

std::vector<WizardField> DesignSession::wizardFields() const {
    std::vector<WizardField> out;
    for (int i = 0; i < fieldCount(); ++i) {
        const QString label = report_.dataFieldLabel(i);
        // The caption falls back to the field name when the label is empty; unlike fieldName this
        // ignores popisyPol.
        out.push_back(WizardField{report_.dataFieldName(i),
                                  label.isEmpty() ? report_.dataFieldName(i) : label,
                                  report_.dataDisplayWidth(i), report_.dataAlignment(i)});
    }
    return out;
}

} // namespace brix::report::design
