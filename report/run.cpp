// The report run: records, groups, counters, sections with their growing zones and strips,
// page breaks, columns, details inside the master's body and the finish with the total pages.

#include "formatting.h"
#include "listresolver.h"
#include "sestavatyp.h"
#include "templatefile.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <map>

namespace brix::report {

namespace {

// Tolerance for comparing positions and heights, so that rounding in the summed heights neither
// causes an extra page break nor drops a line that ends exactly on a limit.
constexpr double kEpsilon = 1e-6;

// A format with one integer placeholder ("%d", "%3d", "%-3d", "%.3d"; "%%" a percent sign).
QString formatInteger(const QString& format, qlonglong n) {
    // Walks the format one character at a time and replaces only the first d conversion; any later
    // one is copied as plain text. For example, "%5.3d" with 42 gives "  042", "%-3d|" with 7
    // gives "7  |", and "%.3d" with -5 gives "-005".
    QString out;
    bool used = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        // A lone '%' at the very end is copied unchanged.
        if (c != QLatin1Char('%') || i + 1 >= format.size()) {
            out += c;
            continue;
        }
        if (format[i + 1] == QLatin1Char('%')) {
            out += QLatin1Char('%');
            ++i;
            continue;
        }
        // The optional '-', the width digits and the optional '.precision' are read in that order,
        // starting just after the '%'.
        qsizetype j = i + 1;
        const bool left = j < format.size() && format[j] == QLatin1Char('-');
        if (left) ++j;
        int width = 0, precision = -1;
        while (j < format.size() && format[j].isDigit())
            width = width * 10 + format[j++].digitValue();
        if (j < format.size() && format[j] == QLatin1Char('.')) {
            precision = 0;
            ++j;
            while (j < format.size() && format[j].isDigit())
                precision = precision * 10 + format[j++].digitValue();
        }
        // When the spec has no d or D, or a number was already written, only the '%' is output and
        // the scan goes on from the next character, so the flag and digits come out as ordinary
        // text.
        if (j < format.size() && (format[j] == QLatin1Char('d') || format[j] == QLatin1Char('D')) &&
            !used) {
            QString digits = QString::number(std::llabs(n));
            // A precision of 0 ("%.d") pads nothing and acts like no precision, and the sign is
            // added after the zero padding.
            if (precision > 0) digits = digits.rightJustified(precision, QLatin1Char('0'));
            if (n < 0) digits.prepend(QLatin1Char('-'));
            out += left ? digits.leftJustified(width) : digits.rightJustified(width);
            used = true;
            i = j;
            continue;
        }
        out += c;
    }
    return out;
}

// Text elements grow only when they carry the variable-height flag; a detail element grows only in
// the body section and never grows in any other section.
bool isGrowing(const TSiReportElement& e, bool body) {
    if (isTextKind(e.kind)) return e.hasFlag(TextVariableHeight);
    return body && e.kind == KindDetail;
}

// Lines that start inside the element's height (at least the first).
int visibleLineCount(const TRadky& lines, double height) {
    int n = 0;
    for (const TRadek& l : lines.lines) {
        if (n > 0 && l.top >= height - kEpsilon) break;
        ++n;
    }
    return n;
}

} // namespace

// The page number name appears only for a master, not for a detail. Each group then adds two
// names, the row-in-group counter before the group counter, which matches the even/odd order that
// variableValue reads.
QStringList variableNames(int groupCount, bool detail) {
    QStringList names{QStringLiteral("Datum tisku"), QStringLiteral("Čas tisku"),
                      QStringLiteral("Pořadové číslo řádku")};
    if (!detail) names << QStringLiteral("Číslo strany");
    names << QStringLiteral("Celkový počet stran");
    for (int g = 0; g < groupCount; ++g)
        names << QStringLiteral("Číslo řádku ve skupině %1").arg(g + 1)
              << QStringLiteral("Číslo skupiny %1").arg(g + 1);
    return names;
}

// Follows the master chain to the top report, which holds the page counters, the timestamp, the
// output flags and the stop flags shared by every detail.
TSestavaTyp* TSestavaTyp::root() {
    TSestavaTyp* r = this;
    while (r->master_)
        r = r->master_;
    return r;
}

const TSestavaTyp* TSestavaTyp::root() const {
    const TSestavaTyp* r = this;
    while (r->master_)
        r = r->master_;
    return r;
}

// The root's flags are checked as well, so a detail stops as soon as its master stops or is
// cancelled.
bool TSestavaTyp::stopped() const {
    const TSestavaTyp* r = root();
    return r->stop_ || r->cancelled_ || stop_ || cancelled_;
}

// ---- variables and references ----------------------------------------------------------

double TSestavaTyp::variableValue(int index) const {
    // Page numbers and the print time come from the root, while the row and group counters belong
    // to this report, so a detail numbers its own rows.
    const TSestavaTyp* r = root();
    switch (index) {
    case VarPrintDate:
    case VarPrintTime:
        // Date and time give the same day number, with the time of day folded in; only the text
        // formatting in variableText tells the two apart.
        return dayNumber(r->timestamp_.date(), r->timestamp_.time().msecsSinceStartOfDay());
    case VarRowNumber:
        return rowNumber_;
    case VarPageNumber:
        return r->pageNumber_;
    case VarTotalPages:
        // The page total stays 0 until finish marks it as known in a new run; elements that show
        // it are re-laid out there.
        return r->newRun_ && r->totalPagesKnown_ ? r->output.pageCount() : 0;
    default:
        break;
    }
    // Group variables come in pairs after VarFirstGroup. For example, an offset of 3 selects group
    // 1 (the second group) with an odd offset, so the result is its group counter. Indexes below
    // the first group, or past the last group, give 0.
    const int g = (index - VarFirstGroup) / 2;
    if (index < VarFirstGroup || g >= int(definition.groups.size())) return 0;
    const TPolSkup& grp = definition.groups[size_t(g)];
    return (index - VarFirstGroup) % 2 == 0 ? grp.rowInGroup : grp.groupCounter;
}

// With a format, the date or time goes through picture formatting and becomes empty when that
// fails; without one, it uses the fixed d.M.yyyy and H:mm:ss patterns. Every other variable is
// rounded to an integer before it is formatted.
QString TSestavaTyp::variableText(int index, const QString& format) const {
    const double v = variableValue(index);
    if (index == VarPrintDate || index == VarPrintTime) {
        const QDateTime& t = root()->timestamp_;
        if (!format.isEmpty()) return formatDateTimePicture(v, format).value_or(QString());
        return index == VarPrintDate ? t.date().toString(QStringLiteral("d.M.yyyy"))
                                     : t.time().toString(QStringLiteral("H:mm:ss"));
    }
    const qlonglong n = std::llround(v);
    return format.isEmpty() ? QString::number(n) : formatInteger(format, n);
}

TCalcType TSestavaTyp::reference(int code) const {
    // The ranges are checked from the highest base down, so everything below kFieldBase is taken
    // as a parameter. An index out of range in any range gives a default TCalcType.
    if (code >= kVariableBase) {
        const int n = code - kVariableBase;
        // The bound allows five fixed variables plus two per group of this report's definition.
        if (n >= 5 + 2 * int(definition.groups.size())) return {};
        return TCalcType::ofNumber(variableValue(n), variableText(n));
    }
    if (code >= kFunctionBase) {
        const int n = code - kFunctionBase;
        if (n >= functionList().size()) return {};
        return functionList().operand(n);
    }
    if (code >= kFieldBase) {
        const int n = code - kFieldBase;
        if (n >= dataFieldCount()) return {};
        const int t = dataFieldType(n);
        return TCalcType{calcTypeOfField(t), dataNumber(n),
                         isMemoFieldType(t) ? dataMemoText(n) : dataDisplayText(n), dataIsNull(n)};
    }
    const int n = code - kParameterBase;
    if (n < 0 || n >= Parametry.size()) return {};
    return ListResolver::parameterValue(Parametry[n]);
}

int TSestavaTyp::functionIndex(QStringView name) const {
    return functionList().indexOf(name);
}

// ---- values ------------------------------------------------------------------------------

void TSestavaTyp::refreshValue(TSiReportElement& e) const {
    // Fields copy the value from the current record, and memo fields take their memo text instead
    // of the display text. Field labels take the label text. Every other kind keeps its value. A
    // reference out of range clears a field's value, and a label with a bad reference gets empty
    // text.
    const int n = e.reference;
    if (e.kind == KindField) {
        if (n < 0 || n >= dataFieldCount()) {
            e.value = {};
            return;
        }
        const int t = dataFieldType(n);
        e.value =
            TCalcType{calcTypeOfField(t), dataNumber(n),
                      isMemoFieldType(t) ? dataMemoText(n) : dataDisplayText(n), dataIsNull(n)};
    } else if (e.kind == KindFieldLabel) {
        e.value =
            TCalcType::ofText(n >= 0 && n < dataFieldCount() ? dataFieldLabel(n) : QString(), 0.0);
    }
}

// Up to two section codes can be skipped. The run uses this to keep the report header or footer
// holding values from an earlier record while the other sections follow the current one.
void TSestavaTyp::refreshValues(int except, int except2) {
    for (TOddilSestavy& s : definition.sections) {
        if (s.code == except || s.code == except2) continue;
        for (TSiReportElement& e : s.elements)
            refreshValue(e);
    }
}

const TListFunkci& TSestavaTyp::functionList() const {
    // While a sample or check call has set sampleFunctions_, every function lookup resolves in
    // that list instead of the definition's own list.
    return sampleFunctions_ ? *sampleFunctions_ : definition.functions;
}

void TSestavaTyp::evaluateFunctions() {
    // The callback runs after the definition's functions have been evaluated, so it sees their
    // current values.
    definition.functions.evaluateAll(this);
    if (OnVypoctiFunkce) OnVypoctiFunkce(*this);
}

QString TSestavaTyp::elementText(const TSiReportElement& e) const {
    // Fields that are null print as empty text only when AllowNullValues is set; otherwise the
    // stored text is used. For a variable, the element's text serves as the number or date format.
    switch (e.kind) {
    case KindLabel:
        return e.text;
    case KindField:
        if (AllowNullValues && e.value.null) return QString();
        return e.value.text;
    case KindFieldLabel:
        return e.value.text;
    case KindParameter:
        return e.reference >= 0 && e.reference < Parametry.size() ? Parametry[e.reference]
                                                                  : QString();
    case KindVariable:
        return variableText(e.reference, e.text);
    case KindFunction:
        return e.reference >= 0 && e.reference < functionList().size()
                   ? functionList().valueText(e.reference)
                   : QString();
    default:
        return QString();
    }
}

// ---- page geometry -----------------------------------------------------------------------

double TSestavaTyp::pageHeight() const {
    // Page geometry always comes from the root definition, so a detail lays out on its master's
    // page.
    return root()->definition.page.printableHeight();
}

double TSestavaTyp::pageWidth() const {
    return root()->definition.page.printableWidth();
}

double TSestavaTyp::pageFooterHeight() const {
    const TOddilSestavy& f = root()->definition.section(PageFooter);
    return f.visible ? f.height : 0;
}

double TSestavaTyp::pageHeaderHeight() const {
    const TOddilSestavy& h = root()->definition.section(PageHeader);
    return h.visible ? h.height : 0;
}

double TSestavaTyp::spaceLeft() const {
    // The height still free above the page footer, measured from the current output y.
    return pageHeight() - pageFooterHeight() - out_->y;
}

LayoutContext TSestavaTyp::layoutContext() const {
    const ReportDefinition& d = root()->definition;
    return LayoutContext{d.grid.characterGrid, d.grid.lineHeight()};
}

void TSestavaTyp::snapToGrid() {
    // Rounds y to the nearest line of the character grid, and halfway cases go down because of the
    // epsilon. For example, with a line height of 12, y=18 becomes 12 and y=19 becomes 24. The
    // result can therefore be above the original y.
    const GridSettings& g = root()->definition.grid;
    if (!g.characterGrid) return;
    const double lh = g.lineHeight();
    out_->y = std::round(out_->y / lh - kEpsilon) * lh;
}

// Selects the page in the output, which creates it if needed, and clears the root's forced break
// before the visibility and callback checks. The column offset is set to 0 while the elements are
// placed, so the header is never shifted into a column.
void TSestavaTyp::printPageHeaderOn(int page) {
    TSestavaTyp* r = root();
    r->forcedBreak_ = false;
    r->out_->page(page);
    const TOddilSestavy& h = r->definition.section(PageHeader);
    if (!h.visible || r->stopped()) return;
    bool print = true;
    if (r->OnTiskOddilu) r->OnTiskOddilu(*r, PageHeader, print);
    if (!print) return;
    const double saved = r->out_->columnOffset;
    r->out_->columnOffset = 0;
    for (const TSiReportElement& e : h.elements)
        r->placeElement(e, page, e.top);
    r->out_->columnOffset = saved;
}

void TSestavaTyp::printPageFooterOn(int page) {
    TSestavaTyp* r = root();
    // footerDone_ lets each page get its footer only once. The mark is set before the visibility
    // and callback checks, so a footer that was vetoed is not tried again for that page.
    if (size_t(page) < r->footerDone_.size() && r->footerDone_[size_t(page)]) return;
    if (r->footerDone_.size() <= size_t(page)) r->footerDone_.resize(size_t(page) + 1, false);
    r->footerDone_[size_t(page)] = true;
    const TOddilSestavy& f = r->definition.section(PageFooter);
    if (!f.visible) return;
    bool print = true;
    if (r->OnTiskOddilu) r->OnTiskOddilu(*r, PageFooter, print);
    if (!print) return;
    // The footer sits at the bottom of the printable height, and its elements are offset from that
    // top.
    const double top = pageHeight() - f.height;
    const double saved = r->out_->columnOffset;
    r->out_->columnOffset = 0;
    for (const TSiReportElement& e : f.elements)
        r->placeElement(e, page, top + e.top);
    r->out_->columnOffset = saved;
}

void TSestavaTyp::ensurePage(int p) {
    // Closes every page up to p in order: the footer on the started page, then the page number
    // increases, then the header of the next page. For example, from startedPage_ 0 to p=2 this
    // prints footers on pages 0 and 1, headers on pages 1 and 2, and adds 2 to the page number.
    TSestavaTyp* r = root();
    while (r->startedPage_ < p) {
        printPageFooterOn(r->startedPage_);
        ++r->pageNumber_;
        ++r->startedPage_;
        printPageHeaderOn(r->startedPage_);
    }
}

void TSestavaTyp::pageBreak() {
    // Moves the cursor to the top of the next page, just below the page header, and starts again
    // from the first column.
    ensurePage(out_->pageIndex + 1);
    ++out_->pageIndex;
    out_->y = pageHeaderHeight();
    out_->column = 1;
    out_->columnOffset = 0;
    forcedBreak_ = false;
}

// ---- placing -----------------------------------------------------------------------------

QString TSestavaTyp::pictureFilePath(const QString& name) const {
    // Empty or absolute names are returned unchanged. A relative name is resolved inside the
    // template directory only when a file exists there; otherwise the name is returned as given.
    if (name.isEmpty() || !QFileInfo(name).isRelative()) return name;
    const QString dir = templateDirectory();
    if (!dir.isEmpty()) {
        const QString inside = QDir(dir).filePath(name);
        if (QFileInfo(inside).isFile()) return inside;
    }
    return name;
}

std::shared_ptr<const QImage> TSestavaTyp::fieldPicture(const TSiReportElement& e) const {
    const int n = e.reference;
    // Only graphic, blob and typed-binary fields are read as pictures. A null pointer makes
    // prepareElement fall back to the field's text.
    if (n < 0 || n >= dataFieldCount()) return nullptr;
    const int type = dataFieldType(n);
    if (type != ftGraphic && type != ftBlob && type != ftTypedBinary) return nullptr;
    QImage image = dataPicture(n);
    if (image.isNull()) return nullptr;
    return std::make_shared<const QImage>(std::move(image));
}

void TSestavaTyp::paintBox(const TSiReportElement& e, TVystPrvek& v) {
    // fillStyle is clamped to 1..6 and used as a scale factor. For example, a 40×10 element with
    // style 3 gives a 120×30 drawing. Negative sizes count as 0, and an empty size skips the
    // callback.
    const int scale = std::clamp(e.fillStyle, 1, 6);
    v.drawingSize = QSize(scale * std::max(0, e.width), scale * std::max(0, e.height));
    if (!OnPaintBox || v.drawingSize.isEmpty()) return;
    auto picture = std::make_shared<QPicture>();
    {
        // The painter is scoped so that recording into the picture ends before its bounding
        // rectangle is set.
        QPainter painter(picture.get());
        painter.setClipRect(QRect(QPoint(), v.drawingSize));
        OnPaintBox(*this, e.reference, v.drawingSize.width(), v.drawingSize.height(), painter);
    }
    picture->setBoundingRect(QRect(QPoint(), v.drawingSize));
    v.drawing = std::move(picture);
}

TVystPrvek TSestavaTyp::prepareElement(const TSiReportElement& e, double left, double top,
                                       const LayoutContext& ctx, bool allLines) {
    TVystPrvek v;
    v.source = e;
    v.left = left;
    v.top = top;
    v.width = e.width;
    v.height = e.height;
    // The assignment inside the condition keeps a data picture in the element, and the text branch
    // is then skipped.
    if (e.kind == KindField && (v.image = fieldPicture(e))) {
        // A data picture: the field's image instead of its text.
    } else if (isTextKind(e.kind)) {
        const QString text = elementText(e);
        v.source.value.text = text;
        v.lines = layoutText(e, text, ctx);
        v.lastLine = allLines ? v.lines->count() - 1 : visibleLineCount(*v.lines, e.height) - 1;
        v.lastLine = std::min(v.lastLine, v.lines->count() - 1);
    } else if (e.kind == KindPicture) {
        // The first candidate that loads as a picture.
        const QStringList candidates = pictureCandidates(e.text, templateDirectory(), this);
        for (const QString& c : candidates)
            if (QFileInfo(c).isFile() && pictureFromFile(c)) {
                v.pictureFile = c;
                break;
            }
    } else if (e.kind == KindBarcode) {
        // The content is the first item of the element's list, as it is when placed.
        v.source.value = TCalcType::ofText(itemList(e.text, this).value(0), 0);
        // A text printer cannot draw a QR code: it prints the content in the element's font.
        if (e.penStyle == kBarcodeQR) {
            v.lines = layoutText(e, v.source.value.text, ctx);
            v.lastLine = allLines ? v.lines->count() - 1 : visibleLineCount(*v.lines, e.height) - 1;
            v.lastLine = std::min(v.lastLine, v.lines->count() - 1);
        }
    } else if (e.kind == KindPaintBox) {
        paintBox(e, v);
    }
    return v;
}

void TSestavaTyp::placeElement(const TSiReportElement& e, int page, double y) {
    if (e.kind == KindDetail) return;
    // Details never produce an element here; runDetail prints them. A growing text keeps all of
    // its lines only when the page has a single column.
    const bool all = e.hasFlag(TextVariableHeight) && root()->definition.page.columns <= 1;
    TVystPrvek v = prepareElement(e, out_->columnOffset + e.left, y, layoutContext(), all);
    TSestavaTyp* r = root();
    TStranaPrvku& p = out_->page(page);
    // The index is taken before the push, so it points at the element added next. finish uses the
    // page and index later to rewrite the page total.
    if (e.kind == KindVariable && e.reference == VarTotalPages)
        r->totalPages_.push_back({page, p.elements.size()});
    p.elements.push_back(std::move(v));
}

void TSestavaTyp::evaluateSampleFunctions(TListFunkci& functions) {
    // The previous list pointer is restored afterwards, so these sample calls can be nested.
    // reset(-1) clears the list before evaluating it against the current data.
    const TListFunkci* saved = sampleFunctions_;
    sampleFunctions_ = &functions;
    if (!root()->timestamp_.isValid()) root()->timestamp_ = QDateTime::currentDateTime();
    functions.reset(-1);
    functions.setSkipNulls(AllowNullValues);
    functions.evaluateAll(this);
    sampleFunctions_ = saved;
}

EvalResult TSestavaTyp::checkExpression(QStringView expression, const TListFunkci& functions) {
    // Evaluates the expression with the given function list visible to references, and stamps a
    // print time if no run has set one yet.
    const TListFunkci* saved = sampleFunctions_;
    sampleFunctions_ = &functions;
    if (!root()->timestamp_.isValid()) root()->timestamp_ = QDateTime::currentDateTime();
    EvalResult r = evaluate(expression, this);
    sampleFunctions_ = saved;
    return r;
}

TVystPrvek TSestavaTyp::sampleElement(const TSiReportElement& e, const TListFunkci& functions,
                                      const LayoutContext& ctx) {
    const TListFunkci* saved = sampleFunctions_;
    sampleFunctions_ = &functions;
    // Before any run the print date and time are those of the moment.
    if (!root()->timestamp_.isValid()) root()->timestamp_ = QDateTime::currentDateTime();
    // The element is copied so that filling in its value leaves the template element unchanged.
    TSiReportElement valued = e;
    refreshValue(valued);
    TVystPrvek v = prepareElement(valued, e.left, e.top, ctx, false);
    sampleFunctions_ = saved;
    return v;
}

TSestavaTyp::Cursor TSestavaTyp::printGrowingText(const TSiReportElement& e, int page, double y) {
    // The lines are laid out once and shared by every part. Each part shows only its range from
    // firstLine to lastLine and has its own top and height.
    const QString text = elementText(e);
    auto lines = layoutText(e, text, layoutContext());
    const double limitOf = pageHeight() - pageFooterHeight();
    auto part = [&](int pg, double top, int first, int last, double height) {
        TVystPrvek v;
        v.source = e;
        v.source.value.text = text;
        v.left = out_->columnOffset + e.left;
        v.top = top;
        v.width = e.width;
        v.height = height;
        v.lines = lines;
        v.firstLine = first;
        v.lastLine = last;
        out_->page(pg).elements.push_back(std::move(v));
    };
    const int count = lines->count();
    // Text that fits its design height prints as a single part of that height. Otherwise, text
    // that fits above the footer prints as one part at its full height.
    if (visibleLineCount(*lines, e.height) >= count) {
        part(page, y, 0, count - 1, e.height);
        return {page, y + e.height};
    }
    const double need = std::max<double>(e.height, lines->height(0, count - 1));
    if (y + need <= limitOf + kEpsilon) {
        part(page, y, 0, count - 1, need);
        return {page, y + need};
    }
    int first = 0;
    int pg = page;
    double top = y;
    while (first < count) {
        int last = first - 1;
        const double base = lines->lines[size_t(first)].top;
        while (last + 1 < count) {
            const TRadek& l = lines->lines[size_t(last + 1)];
            if (top + l.top - base + l.height > limitOf + kEpsilon) break;
            ++last;
        }
        // A line taller than a whole page still goes on a page of its own.
        if (last < first && top <= pageHeaderHeight() + kEpsilon) last = first;
        // Nothing fits below the current top, and the top is not at the page start: no part is
        // placed, and the lines move on to the next page.
        if (last >= first) {
            const double h = lines->height(first, last);
            part(pg, top, first, last, h);
            first = last + 1;
            if (first >= count) return {pg, top + h};
        }
        ensurePage(pg + 1);
        ++pg;
        top = pageHeaderHeight();
    }
    return {pg, top};
}

TSestavaTyp::Cursor TSestavaTyp::runDetail(const TSiReportElement& e, int page, double y) {
    // The detail writes into the master's output from the given page and y, and its end position
    // is returned. The column state is restored afterwards, but page and y are left where the
    // detail ended.
    if (e.reference < 0 || size_t(e.reference) >= details_.size()) return {page, y};
    TSestDetail* d = details_[size_t(e.reference)];
    d->out_ = out_;
    const double savedOffset = out_->columnOffset;
    const int savedColumn = out_->column;
    out_->pageIndex = page;
    out_->y = y;
    d->run(false);
    Cursor end{out_->pageIndex, out_->y};
    out_->columnOffset = savedOffset;
    out_->column = savedColumn;
    return end;
}

void TSestavaTyp::printElements(const TOddilSestavy& s,
                                const std::vector<const TSiReportElement*>& els, int page,
                                double y) {
    Q_UNUSED(s);
    for (const TSiReportElement* e : els)
        placeElement(*e, page, y + e->top);
}

// ---- sections ----------------------------------------------------------------------------

void TSestavaTyp::printSection(int code) {
    // A progress call with 0 can cancel the run before the section prints. An invisible or vetoed
    // section prints nothing and leaves the cursor unchanged.
    TSestavaTyp* r = root();
    if (r->OnProgress && !r->OnProgress(*r, 0)) r->cancelled_ = true;
    if (stopped()) return;
    TOddilSestavy& s = definition.section(code);
    if (!s.visible) return;
    bool print = true;
    if (OnTiskOddilu) OnTiskOddilu(*this, code, print);
    if (!print) return;
    // The report header of a new run and the report footer without a last page footer never break.
    // Any other section breaks first when a break was forced or its height does not fit.
    const bool noBreak = (code == ReportHeader && newRun_) ||
                         (code == ReportFooter && root()->definition.noLastPageFooter());
    if (!noBreak && (forcedBreak_ || r->forcedBreak_ || s.height > spaceLeft() + kEpsilon)) {
        pageBreak();
        if (stopped()) return;
    }
    const bool body = code == Body;
    // A detail always prints in a single column. In a multi-column body no element grows, so every
    // element is fixed.
    const int columns = isDetail() ? 1 : std::max(1, definition.page.columns);
    const bool multiColumn = body && columns > 1;

    // Zones of growing elements by their top edge, and the strips between them.
    std::map<int, std::vector<const TSiReportElement*>> zones; // top -> growing elements
    std::vector<const TSiReportElement*> fixed;
    for (const TSiReportElement& e : s.elements) {
        if (!multiColumn && isGrowing(e, body))
            zones[e.top].push_back(&e);
        else
            fixed.push_back(&e);
    }
    int page = out_->pageIndex;
    double baseY = out_->y;
    if (zones.empty()) {
        printElements(s, fixed, page, baseY);
    } else {
        std::vector<int> bottoms; // exclusive bottom of each zone
        std::vector<std::vector<const TSiReportElement*>> zoneElements;
        // A zone's bottom is the lowest bottom of its elements, but never above the previous
        // zone's bottom, so the bottoms never decrease. For example, zones at top 10 (height 20)
        // and top 50 (height 10) in a section 80 high give strips [0,30), [30,60) and [60,80].
        for (auto& [top, els] : zones) {
            int b = top;
            for (const TSiReportElement* e : els)
                b = std::max(b, e->top + e->height);
            if (!bottoms.empty()) b = std::max(b, bottoms.back());
            bottoms.push_back(b);
            zoneElements.push_back(els);
        }
        const size_t zoneCount = bottoms.size();
        // Each pass prints the fixed elements whose top lies in its strip, then that zone's
        // growing elements. The last pass takes all the remaining fixed elements and has no zone.
        for (size_t r0 = 0; r0 <= zoneCount; ++r0) {
            const double start = r0 == 0 ? 0 : bottoms[r0 - 1];
            const double end = r0 < zoneCount ? bottoms[r0] : std::max<double>(s.height, start);
            std::vector<const TSiReportElement*> strip;
            for (const TSiReportElement* e : fixed)
                if (e->top >= start - kEpsilon &&
                    (r0 == zoneCount ? true : e->top < end - kEpsilon))
                    strip.push_back(e);
            const double stripHeight = end - start;
            // A strip that does not fit moves to the next page unless it already starts at the
            // page top. baseY is shifted so that the strip's start lands just below the page
            // header.
            if (pageHeight() - pageFooterHeight() - (baseY + start) < stripHeight - kEpsilon &&
                baseY + start > pageHeaderHeight() + kEpsilon) {
                ensurePage(page + 1);
                ++page;
                baseY = pageHeaderHeight() - start;
            }
            printElements(s, strip, page, baseY);
            if (r0 == zoneCount) break;
            Cursor far{page, baseY + end};
            for (const TSiReportElement* g : zoneElements[r0]) {
                const Cursor c = g->kind == KindDetail ? runDetail(*g, page, baseY + g->top)
                                                       : printGrowingText(*g, page, baseY + g->top);
                // The lowest end among the zone's growing elements, on the latest page, becomes
                // the new cursor.
                if (c.page > far.page || (c.page == far.page && c.y > far.y)) far = c;
            }
            page = far.page;
            // Later strips move down by as much as the zone grew. For example, with end=30 and
            // baseY=100, a text that ends at 160 gives baseY 130, so the next strip starts at 160.
            baseY = far.y - end;
        }
    }
    out_->pageIndex = page;
    if (multiColumn) {
        // The column width includes the gap and is rounded down. For example, a width of 190, a
        // gap of 10 and 2 columns give 100.
        const int width = (int(pageWidth()) + definition.page.columnGap) / columns;
        // When a column is still free, the body moves right and the cursor's y stays where it is;
        // y only advances after the last column, and grid snapping is skipped.
        if (out_->column < columns) {
            ++out_->column;
            out_->columnOffset += width;
            return;
        }
        out_->column = 1;
        out_->columnOffset = 0;
        out_->y = baseY + s.height;
    } else if (code != PageFooter) {
        out_->y = baseY + s.height;
    }
    snapToGrid();
}

void TSestavaTyp::closeColumnRow() {
    // A column row that was only partly filled is closed by advancing y by one body height and
    // returning to the first column.
    if (out_->column <= 1) return;
    out_->column = 1;
    out_->columnOffset = 0;
    out_->y += definition.section(Body).height;
    snapToGrid();
}

// ---- the run -----------------------------------------------------------------------------

void TSestavaTyp::resetRunState() {
    // Page counters, footer marks, the page-total list and the stop flag are reset only on the
    // root, so a detail keeps its master's pages.
    rowNumber_ = 1;
    if (!master_) {
        pageNumber_ = 1;
        startedPage_ = 0;
        footerDone_.clear();
        totalPages_.clear();
        totalPagesKnown_ = false;
        stop_ = false;
    }
    forcedBreak_ = false;
    firstRecord_ = true;
    recordCount_ = 0;
    for (TPolSkup& g : definition.groups) {
        // Each group's previous value is taken from the current record, so the first record never
        // counts as a group change.
        g.previousValue = evaluateText(g.expression, this);
        g.changed = false;
        g.rowInGroup = 1;
        g.groupCounter = 1;
    }
}

bool TSestavaTyp::templateShowsTotalPages() const {
    // The search also goes into every detail. run() limits the output at EndPage only when no page
    // total is shown anywhere, because a total needs every page.
    for (const TOddilSestavy& s : definition.sections)
        for (const TSiReportElement& e : s.elements)
            if (e.kind == KindVariable && e.reference == VarTotalPages) return true;
    for (const TSestDetail* d : details_)
        if (d->templateShowsTotalPages()) return true;
    return false;
}

void TSestavaTyp::bodyStep() {
    // changedFrom is the first group, in order, whose value differs from its previous one. That
    // group and every group after it count as changed.
    int changedFrom = -1;
    std::vector<QString> current(definition.groups.size());
    for (size_t g = 0; g < definition.groups.size(); ++g) {
        current[g] = evaluateText(definition.groups[g].expression, this);
        if (changedFrom < 0 && current[g] != definition.groups[g].previousValue)
            changedFrom = int(g);
    }
    for (size_t g = 0; g < definition.groups.size(); ++g)
        definition.groups[g].changed = changedFrom >= 0 && int(g) >= changedFrom;
    const TOddilSestavy& body = definition.section(Body);
    double need = body.visible ? body.height : 0;
    bool breakWanted = false;
    // Footers of the changed groups print from the last group back to changedFrom, and each
    // group's functions are reset. The space needed grows by every visible header that will
    // follow.
    if (changedFrom >= 0) {
        closeColumnRow();
        for (int g = int(definition.groups.size()) - 1; g >= changedFrom; --g) {
            const TPolSkup& grp = definition.groups[size_t(g)];
            printSection(grp.footerSection());
            definition.functions.reset(g + TRadekFunkce::ResetFirstGroup);
            if (grp.newPage) breakWanted = true;
            const TOddilSestavy& h = definition.section(grp.headerSection());
            if (h.visible) need += h.height;
        }
    }
    if (!isDetail() && definition.bodyPerPage()) breakWanted = true;
    // The space check is made only in the first column, because the other columns share the row's
    // y.
    if (out_->column == 1 && spaceLeft() < need - kEpsilon) breakWanted = true;
    // The page footer is printed before values and functions are refreshed, so it still shows the
    // last record of its page.
    if (breakWanted) printPageFooterOn(out_->pageIndex);
    ++rowNumber_;
    // Every group's row counter goes up, and a changed group's counter restarts at 1. The first
    // changed group adds one to its group counter, while the groups after it restart at 1. For
    // example, with groups A, B, C, a change in B adds one to B and resets C.
    for (size_t g = 0; g < definition.groups.size(); ++g) {
        TPolSkup& grp = definition.groups[g];
        grp.previousValue = current[g];
        ++grp.rowInGroup;
        if (grp.changed) {
            grp.rowInGroup = 1;
            if (int(g) > changedFrom)
                grp.groupCounter = 1;
            else
                ++grp.groupCounter;
        }
    }
    refreshValues(ReportHeader, ReportFooter);
    if (breakWanted) definition.functions.reset(TRadekFunkce::ResetPage);
    evaluateFunctions();
    if (breakWanted) {
        closeColumnRow();
        pageBreak();
    }
    // Headers of the changed groups print from the first group to the last, after any page break.
    for (TPolSkup& grp : definition.groups)
        if (grp.changed) {
            printSection(grp.headerSection());
            grp.changed = false;
        }
    TSestavaTyp* r = root();
    // The run stops once the current page is past EndPage, but only when run() allowed limiting by
    // EndPage.
    if (r->limitByEndPage_ && r->EndPage < out_->pageIndex + 1) r->stop_ = true;
}

int TSestavaTyp::runReport() {
    // Only a top report can be run on its own; a detail is run by its master through runDetail.
    if (master_) return seNotReady;
    out_ = &output;
    return run(true);
}

int TSestavaTyp::run(bool newRun) {
    // The root of a new run sets the timestamp and cancel flag. A detail runs with newRun false
    // and uses the master's output and page state.
    newRun_ = newRun;
    TSestavaTyp* r = root();
    if (newRun) {
        cancelled_ = false;
        timestamp_ = QDateTime::currentDateTime();
        limitByEndPage_ = !templateShowsTotalPages();
    }
    TStepResult stepResult = 0;
    if (TiskJedenZaznam)
        getData();
    else
        stepResult = dataStep(sdFirst);
    // A detail with no records prints nothing at all, not even its headers or footers.
    if (!newRun && (stepResult & srEnd)) return seOk;
    if (newRun) {
        output.clear();
        output.printableHeight = pageHeight();
        output.printableWidth = pageWidth();
        output.page(0);
    }
    if (r->OnProgress && !r->OnProgress(*r, newRun ? 1 : r->recordCount_ + 1)) r->cancelled_ = true;
    resetRunState();
    definition.functions.setSkipNulls(AllowNullValues);
    definition.functions.reset(-1);
    refreshValues(ReportFooter);
    evaluateFunctions();

    printSection(ReportHeader);
    const TOddilSestavy& rh = definition.section(ReportHeader);
    if (newRun && rh.visible && definition.breakAfterHeader()) {
        if (!stopped()) {
            refreshValues(ReportFooter);
            pageBreak();
        }
    } else if (newRun && !definition.noFirstPageHeader() &&
               definition.section(PageHeader).visible) {
        const double h = definition.section(PageHeader).height;
        printPageHeaderAt(out_->y);
        out_->y += h;
        snapToGrid();
    }
    if (!stopped())
        for (const TPolSkup& g : definition.groups)
            printSection(g.headerSection());

    bool first = true;
    // No group step is made before the first record, because resetRunState already took its group
    // values. The first body only needs to fit on the page.
    do {
        if (!first) {
            bodyStep();
        } else {
            const TOddilSestavy& b = definition.section(Body);
            if (b.visible && spaceLeft() < b.height - kEpsilon) pageBreak();
        }
        first = false;
        printSection(Body);
        firstRecord_ = false;
        ++recordCount_;
        if (TiskJedenZaznam) break;
        if (MaxRecords > 0 && recordCount_ >= MaxRecords) break;
        stepResult = dataStep(sdNext);
        if (newRun && stepResult == 0 && r->OnProgress && !r->OnProgress(*r, recordCount_ + 1))
            r->cancelled_ = true;
    } while (!stopped() && stepResult == 0);

    // Group footers are left out only on cancellation; a stop caused by EndPage still prints them.
    if (!r->cancelled_) {
        closeColumnRow();
        for (int g = int(definition.groups.size()) - 1; g >= 0; --g)
            printSection(definition.groups[size_t(g)].footerSection());
    }
    const TOddilSestavy& rf = definition.section(ReportFooter);
    if (newRun && rf.visible && definition.breakBeforeFooter() && !stopped()) pageBreak();
    refreshValues(ReportHeader);
    // Print settings are copied into the output only on a new run. lastPage never exceeds the
    // number of pages produced.
    if (!r->cancelled_) finish(newRun);
    const bool wasCancelled = r->cancelled_;
    if (newRun) {
        output.firstPage = StartPage;
        output.lastPage = std::min(EndPage, output.pageCount());
        output.copies = PrintCopies;
        output.language = ExportLanguage;
        output.lineSpacing = definition.grid.lineSpacing;
        output.background = backgroundOf(definition.background);
        output.pageIndex = 0;
        output.cancelled = wasCancelled;
    }
    return wasCancelled ? seCancelled : seOk;
}

OutputBackground TSestavaTyp::backgroundOf(const Background& b) const {
    // A width or height that is 0 or less takes the paper size, with width and height swapped for
    // landscape.
    const PageSetup& p = definition.page;
    OutputBackground out;
    out.left = b.left;
    out.top = b.top;
    out.width = b.width > 0 ? b.width : (p.landscape ? p.paperHeight : p.paperWidth);
    out.height = b.height > 0 ? b.height : (p.landscape ? p.paperWidth : p.paperHeight);
    // Without its own background the component's decides (sestava.h).
    if (b.own) {
        out.file = pictureFilePath(b.fileName);
        out.print = b.print;
    }
    return out;
}

void TSestavaTyp::printPageHeaderAt(double y) {
    // Places the header on the current page at the given y. Visibility is left to the caller, and
    // the column offset is not reset.
    const TOddilSestavy& h = definition.section(PageHeader);
    forcedBreak_ = false;
    bool print = true;
    if (OnTiskOddilu) OnTiskOddilu(*this, PageHeader, print);
    if (!print) return;
    for (const TSiReportElement& e : h.elements)
        placeElement(e, out_->pageIndex, y + e.top);
}

void TSestavaTyp::finish(bool newRun) {
    // With footerToBottom, the report footer is placed just above the page footer, or at the page
    // bottom when the last page has no footer. There is a break first if the cursor is already
    // below that line.
    const TOddilSestavy& rf = definition.section(ReportFooter);
    if (rf.visible && !stopped()) {
        if (newRun && definition.footerToBottom()) {
            const double line =
                pageHeight() - rf.height - (definition.noLastPageFooter() ? 0 : pageFooterHeight());
            if (out_->y > line + kEpsilon) pageBreak();
            out_->y = line;
            forcedBreak_ = false;
        }
        printSection(ReportFooter);
    }
    if (!newRun) return;
    // The last footer goes on whichever is later, the started page or the current page. Marking
    // the total as known makes the page-total variable report the page count.
    if (!definition.noLastPageFooter()) printPageFooterOn(std::max(startedPage_, out_->pageIndex));
    totalPagesKnown_ = true;
    const int n = output.pageCount();
    // Each recorded page-total element gets the count, is laid out again with its own text as the
    // format, and shows only the lines that fit its height.
    for (const TotalPagesRef& ref : totalPages_) {
        TVystPrvek& v = output.pages[size_t(ref.page)].elements[ref.index];
        const QString text = variableText(VarTotalPages, v.source.text);
        v.source.value = TCalcType::ofNumber(n, text);
        v.lines = layoutText(v.source, text, layoutContext());
        v.firstLine = 0;
        v.lastLine = visibleLineCount(*v.lines, v.source.height) - 1;
    }
}

} // namespace brix::report
