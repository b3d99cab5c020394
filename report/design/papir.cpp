/*
 * Holds a report template being designed as bands of elements with integer ids, and applies the
 * designer's edits to them. load reads template lines through loadDefinition and then moves each
 * section's elements out of the definition into a band of TSesPrvek. Each element gets a fresh id
 * or keeps an old one. templateText moves the elements back into a copy of the definition for
 * saveDefinition. The selection is current_ plus the multi flags on elements, and each editing
 * method finds elements by id through locate, which scans every band. A drag records start boxes
 * in beginDrag, so dragTo always places elements from those starts rather than from the previous
 * step.
 */
#include "papir.h"

#include "templatefile.h"

#include <algorithm>
#include <map>
#include <set>

namespace brix::report::design {

namespace {

// The lines of a clipboard text (CR LF or LF).
QStringList clipboardLines(const QString& text) {
    QStringList lines = text.split(QLatin1Char('\n'));
    // Splitting on LF alone leaves a CR at the end of each CR LF line; dropping it lets the marker
    // comparison and number parsing see the bare text.
    for (QString& l : lines)
        if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
    return lines;
}

} // namespace

// Loading an empty template builds the bands and grid steps before any other call, and every fixed
// section gets kNewBandHeight because no I,3 line sizes it.
TPapir::TPapir(bool detail) : detail_(detail) {
    def_.isDetail = detail;
    load(TPredloha(), nullptr);
}

// ---- the template -------------------------------------------------------------------------

void TPapir::load(const TPredloha& lines, const QStringList* fieldNames, bool keepIds) {
    // The ids of the places, for a reload of the history.
    std::map<std::pair<int, int>, int> oldIds;
    // Old ids are keyed by section code and z-order index, so an element keeps its id only when
    // the reloaded template has an element at that same place; for example, a fourth element
    // appended to a band of three gets a new id from newId.
    if (keepIds)
        for (const TOddil& b : bands_)
            for (size_t i = 0; i < b.prvky.size(); ++i)
                oldIds[{b.code, int(i)}] = b.prvky[i].id;
    // A null pointer leaves the list empty, which fieldNames() then reports as null again.
    fieldNames_ = fieldNames ? *fieldNames : QStringList();
    def_.isDetail = detail_;
    loadDefinition(def_, lines, fieldNames);
    // What is read is written back by this version (and pasted lines are of this version).
    def_.version = TemplateVersion{};
    def_.lines.clear();

    // Which fixed sections the template sizes, and whether it has its own grid, by the
    // information lines' numbers.
    std::set<int> sized;
    hasGridLine_ = false;
    for (const QString& line : lines) {
        if (line.size() < 2 || line[0] != QLatin1Char('I')) continue;
        const QStringList f = splitTemplateLine(line);
        // The default -1 makes a missing or non-numeric number match neither 3 nor 6.
        const int n = templateInt(f.value(1), -1);
        if (n == 3) sized.insert(templateInt(f.value(2), -1));
        if (n == 6) hasGridLine_ = true;
    }
    // Codes below FirstGroupSection are the fixed sections; only those without an I,3 line are
    // reset, while group sections keep the height loadDefinition gave them.
    for (int code = 0; code < FirstGroupSection; ++code)
        if (!sized.count(code)) def_.section(code).height = kNewBandHeight;
    const GridSettings& g = def_.grid;
    // The character grid's steps are fractional (from pitch and line spacing), the graphic grid's
    // are its integer gridX and gridY.
    stepX_ = g.characterGrid ? g.charWidth() : g.gridX;
    stepY_ = g.characterGrid ? g.lineHeight() : g.gridY;

    // One band per section, indexed by section code, so band(code) indexes bands_ directly and
    // b.code always equals its index.
    bands_.assign(def_.sections.size(), TOddil());
    for (size_t code = 0; code < bands_.size(); ++code) {
        TOddil& b = bands_[code];
        b.code = int(code);
        std::vector<TSiReportElement>& els = def_.sections[code].elements;
        b.prvky.reserve(els.size());
        for (size_t i = 0; i < els.size(); ++i) {
            TSesPrvek p;
            const auto it = oldIds.find({int(code), int(i)});
            p.id = it != oldIds.end() ? it->second : newId();
            // The elements are moved out and the section's list emptied, so while the design is
            // open def_ holds no elements; templateText puts them back only on a copy.
            p.e = std::move(els[i]);
            b.prvky.push_back(std::move(p));
        }
        els.clear();
    }
    // Ids from before the load may no longer exist, so the selection and any drag are dropped.
    current_ = 0;
    drag_ = Drag();
}

TPredloha TPapir::templateText() const {
    // Copying keeps def_ free of elements; each band's elements are appended in z-order, so the
    // last drawn is written last.
    ReportDefinition out = def_;
    for (const TOddil& b : bands_) {
        std::vector<TSiReportElement>& els = out.section(b.code).elements;
        els.reserve(b.prvky.size());
        for (const TSesPrvek& p : b.prvky)
            els.push_back(p.e);
    }
    return saveDefinition(out);
}

void TPapir::setGrid(const GridSettings& grid, double stepX, double stepY) {
    def_.grid = grid;
    // A step of zero or below falls back to 8.
    stepX_ = stepX > 0 ? stepX : 8;
    stepY_ = stepY > 0 ? stepY : 8;
}

// ---- bands --------------------------------------------------------------------------------

std::vector<int> TPapir::bandOrder(bool all) const {
    // Group headers follow group order and footers the reverse, so the first group encloses the
    // second: with two groups the order is ReportHeader, PageHeader, header 0, header 1, Body,
    // footer 1, footer 0, ReportFooter, PageFooter.
    std::vector<int> order{ReportHeader, PageHeader};
    const int groups = int(def_.groups.size());
    for (int g = 0; g < groups; ++g)
        order.push_back(groupHeaderCode(g));
    order.push_back(Body);
    for (int g = groups - 1; g >= 0; --g)
        order.push_back(groupFooterCode(g));
    order.push_back(ReportFooter);
    order.push_back(PageFooter);
    std::vector<int> out;
    for (int code : order) {
        // A detail has no page header or footer of its own.
        if (detail_ && (code == PageHeader || code == PageFooter)) continue;
        if (all || bandShown(code)) out.push_back(code);
    }
    return out;
}

bool TPapir::bandShown(int code) const {
    if (detail_ && (code == PageHeader || code == PageFooter)) return false;
    return def_.section(code).visible;
}

BandLimits TPapir::limits(int code, bool mayLeave) const {
    return BandLimits{sheetWidth(), bandHeight(code), mayLeave};
}

QString TPapir::bandCaption(int code) const {
    // Group sections come as header/footer pairs from FirstGroupSection, so (code −
    // FirstGroupSection) / 2 + 1 numbers them: FirstGroupSection+2 and +3 both give group 2.
    if (code < FirstGroupSection) return sectionName(code);
    return sectionName(code) + QLatin1Char(' ') +
           QString::number((code - FirstGroupSection) / 2 + 1);
}

// ---- elements -----------------------------------------------------------------------------

PrvekRef TPapir::locate(int id) const {
    // Ids start at 1 (newId pre-increments), so 0 stands for no element and gives an invalid ref.
    if (id == 0) return {};
    for (const TOddil& b : bands_)
        for (size_t i = 0; i < b.prvky.size(); ++i)
            if (b.prvky[i].id == id) return PrvekRef{b.code, int(i)};
    return {};
}

TSesPrvek* TPapir::find(int id) {
    const PrvekRef r = locate(id);
    return r.valid() ? &at(r) : nullptr;
}

const TSesPrvek* TPapir::find(int id) const {
    const PrvekRef r = locate(id);
    // Same indexing as at(), which has no const form.
    return r.valid() ? &bands_[size_t(r.section)].prvky[size_t(r.index)] : nullptr;
}

int TPapir::elementCount() const {
    int n = 0;
    for (const TOddil& b : bands_)
        n += int(b.prvky.size());
    return n;
}

int TPapir::elementAt(int section, int x, int y) const {
    if (section < 0 || section >= bandCount()) return 0;
    const auto& prvky = band(section).prvky;
    // Walking from the back finds the topmost (last drawn) element first when boxes overlap.
    for (auto it = prvky.rbegin(); it != prvky.rend(); ++it)
        if (it->box().contains(x, y)) return it->id;
    return 0;
}

// ---- selection ----------------------------------------------------------------------------

std::vector<int> TPapir::selectedIds() const {
    std::vector<int> out;
    // Going by bandOrder lists the ids top to bottom as the sheet shows them, not by section code
    // as selectedPrvky does.
    for (int code : bandOrder(true))
        for (const TSesPrvek& p : band(code).prvky)
            if (p.id == current_ || p.multi) out.push_back(p.id);
    return out;
}

std::vector<TSesPrvek*> TPapir::selectedPrvky() {
    std::vector<TSesPrvek*> out;
    for (TOddil& b : bands_)
        for (TSesPrvek& p : b.prvky)
            if (p.id == current_ || p.multi) out.push_back(&p);
    return out;
}

int TPapir::selectionCount() const {
    int n = 0;
    for (const TOddil& b : bands_)
        for (const TSesPrvek& p : b.prvky)
            if (p.id == current_ || p.multi) ++n;
    return n;
}

bool TPapir::isSelected(int id) const {
    if (id == 0) return false;
    if (id == current_) return true;
    const TSesPrvek* p = find(id);
    return p && p->multi;
}

void TPapir::clearSelection() {
    current_ = 0;
    for (TOddil& b : bands_)
        for (TSesPrvek& p : b.prvky)
            p.multi = false;
}

void TPapir::selectOnly(int id) {
    clearSelection();
    if (find(id)) current_ = id;
}

void TPapir::selectAdd(int id) {
    TSesPrvek* p = find(id);
    if (!p) return;
    TSesPrvek* cur = current();
    // With no current element the click becomes a plain selection; adding the current element
    // again changes nothing. Otherwise both are flagged: A current, Shift+click B gives A and B
    // multi, with B current.
    if (!cur || cur == p) {
        if (!cur) selectOnly(id);
        return;
    }
    cur->multi = true;
    p->multi = true;
    current_ = id;
}

void TPapir::selectToggle(int id) {
    TSesPrvek* p = find(id);
    if (!p) return;
    if (!isSelected(id)) {
        selectAdd(id);
        return;
    }
    p->multi = false;
    // When the current element leaves, the first multi-flagged element in section-code order
    // becomes current. With only A and B selected and B current, A becomes current and
    // fixSelection then clears A's lone flag, leaving a plain selection.
    if (id == current_) {
        current_ = 0;
        for (TOddil& b : bands_)
            for (TSesPrvek& q : b.prvky)
                if (q.multi && current_ == 0) current_ = q.id;
    }
    fixSelection();
}

void TPapir::fixSelection() {
    // Drops a current id whose element was deleted, then takes the first flagged element as
    // current if there is none.
    if (current_ && !find(current_)) current_ = 0;
    std::vector<TSesPrvek*> multi;
    for (TOddil& b : bands_)
        for (TSesPrvek& p : b.prvky)
            if (p.multi) multi.push_back(&p);
    if (!current_ && !multi.empty()) current_ = multi.front()->id;
    const bool currentFlagged = current_ && find(current_)->multi;
    // Counts flagged elements, plus the current one when it is not flagged, so a current element
    // outside the multi set is still counted once.
    const int selected = int(multi.size()) + (current_ && !currentFlagged ? 1 : 0);
    if (selected <= 1) {
        // A single selected element is a plain selection.
        for (TSesPrvek* p : multi)
            p->multi = false;
    } else if (!currentFlagged) {
        // With several selected, the current element is flagged too, so deleteSelected and the
        // others can go by the flags alone.
        find(current_)->multi = true;
    }
}

void TPapir::selectInRect(int section, const Box& rect, bool toggle) {
    if (section < 0 || section >= bandCount()) return;
    std::vector<int> hit;
    for (const TSesPrvek& p : band(section).prvky)
        if (p.box().intersects(rect)) hit.push_back(p.id);
    // With toggle each hit is flipped on its own, so an already selected element inside the
    // rectangle leaves the selection.
    for (int id : hit) {
        if (toggle)
            selectToggle(id);
        else
            selectAdd(id);
    }
}

// ---- geometry -----------------------------------------------------------------------------

bool TPapir::moveSelected(int dx, int dy, bool mayLeave) {
    bool changed = false;
    for (int id : selectedIds()) {
        const PrvekRef r = locate(id);
        TSesPrvek& p = at(r);
        // Each element is clamped by the limits of its own band, and changed reports whether any
        // box actually moved after clamping.
        const Box b = moved(p.box(), dx, dy, limits(r.section, mayLeave));
        changed |= !(b == p.box());
        place(p, b);
    }
    return changed;
}

bool TPapir::resizeSelected(int dw, int dh) {
    bool changed = false;
    for (int id : selectedIds()) {
        const PrvekRef r = locate(id);
        TSesPrvek& p = at(r);
        // Resizing never lets an element leave its band.
        const Box b = keyResized(p.box(), dw, dh, limits(r.section, false));
        changed |= !(b == p.box());
        place(p, b);
    }
    return changed;
}

bool TPapir::alignToGrid(bool all) {
    bool changed = false;
    for (TOddil& band : bands_)
        for (TSesPrvek& p : band.prvky) {
            if (!all && !(p.id == current_ || p.multi)) continue;
            const Box b = alignedToGrid(p.box(), stepX_, stepY_);
            changed |= !(b == p.box());
            place(p, b);
        }
    return changed;
}

bool TPapir::bringToFront() {
    const PrvekRef r = locate(current_);
    if (!r.valid()) return false;
    auto& v = band(r.section).prvky;
    if (r.index + 1 == int(v.size())) return false;
    // Rotating moves only that element to the end and keeps the others' order: [A,B,C] with A
    // current becomes [B,C,A]; the id moves with it, so current_ stays valid.
    std::rotate(v.begin() + r.index, v.begin() + r.index + 1, v.end());
    return true;
}

bool TPapir::sendToBack() {
    const PrvekRef r = locate(current_);
    if (!r.valid() || r.index == 0) return false;
    auto& v = band(r.section).prvky;
    // [A,B,C] with C current becomes [C,A,B].
    std::rotate(v.begin(), v.begin() + r.index, v.begin() + r.index + 1);
    return true;
}

void TPapir::beginDrag(int id, int handle) {
    drag_ = Drag();
    const TSesPrvek* p = find(id);
    if (!p) return;
    drag_.id = id;
    // A multi-selected element can only be moved.
    drag_.handle = p->multi ? 0 : handle;
    // The dragged element always goes first; dragTo treats the front entry as the main one.
    drag_.starts.emplace_back(id, p->box());
    if (drag_.handle == 0)
        for (int other : selectedIds())
            if (other != id) drag_.starts.emplace_back(other, find(other)->box());
}

bool TPapir::dragTo(int dx, int dy, bool mayLeave) {
    if (!drag_.id) return false;
    bool changed = false;
    auto apply = [&](int id, const Box& b) {
        const PrvekRef r = locate(id);
        if (!r.valid()) return;
        TSesPrvek& p = at(r);
        changed |= !(b == p.box());
        place(p, b);
    };
    // Starts stay fixed for the whole drag, so each call places from the start plus the total
    // offset rather than accumulating steps.
    const auto& [mainId, mainStart] = drag_.starts.front();
    const PrvekRef mainRef = locate(mainId);
    if (!mainRef.valid()) return false;
    if (drag_.handle != 0) {
        apply(mainId, resized(mainStart, drag_.handle, dx, dy, limits(mainRef.section, mayLeave)));
        return changed;
    }
    const Box main = moved(mainStart, dx, dy, limits(mainRef.section, mayLeave));
    apply(mainId, main);
    // The others by the offset the dragged one took, each kept in its own band.
    const int ax = main.left - mainStart.left, ay = main.top - mainStart.top;
    for (size_t i = 1; i < drag_.starts.size(); ++i) {
        const auto& [id, start] = drag_.starts[i];
        const PrvekRef r = locate(id);
        if (r.valid()) apply(id, moved(start, ax, ay, limits(r.section, mayLeave)));
    }
    return changed;
}

bool TPapir::endDrag() {
    bool changed = false;
    for (const auto& [id, start] : drag_.starts)
        if (const TSesPrvek* p = find(id)) changed |= !(p->box() == start);
    drag_ = Drag();
    return changed;
}

// ---- inserting, deleting, the clipboard ---------------------------------------------------

int TPapir::insertLine(int section, const QString& line) {
    if (section < 0 || section >= bandCount()) return 0;
    TSesPrvek p;
    p.id = newId();
    // The element is read against def_ and the field names like a template line, then appended on
    // top of the band's z-order.
    p.e = readElement(def_, splitTemplateLine(line), fieldNames());
    band(section).prvky.push_back(p);
    selectOnly(p.id);
    return p.id;
}

int TPapir::deleteSelected() {
    // Decided before anything is removed: with one element selected only the current one goes,
    // with several only the flagged ones, which by fixSelection include the current one.
    const bool several = selectionCount() > 1;
    int n = 0;
    for (TOddil& b : bands_) {
        const auto gone = [&](const TSesPrvek& p) { return several ? p.multi : p.id == current_; };
        const auto end = std::remove_if(b.prvky.begin(), b.prvky.end(), gone);
        // remove_if leaves the kept elements in front, so the distance to end counts the removed
        // ones.
        n += int(b.prvky.end() - end);
        b.prvky.erase(end, b.prvky.end());
    }
    clearSelection();
    return n;
}

QString TPapir::copyText() const {
    const PrvekRef cur = locate(current_);
    if (!cur.valid()) return QString();
    const TSesPrvek& c = band(cur.section).prvky[size_t(cur.index)];
    // The current element's left and top are the anchor that paste offsets the copied elements
    // from.
    QStringList lines{kClipboardMarker, QString::number(c.e.left), QString::number(c.e.top)};
    QStringList elements;
    int index = -1;
    for (const TSesPrvek& p : band(cur.section).prvky) {
        // Only the current element's band is copied; selected elements in other bands are left
        // out.
        if (!(p.id == current_ || p.multi)) continue;
        if (p.id == current_) index = int(elements.size());
        elements << elementLine(QStringLiteral("X"), p.e);
    }
    lines << QString::number(index) << elements;
    return lines.join(QStringLiteral("\r\n"));
}

int TPapir::cut(QString* clipboardText) {
    const PrvekRef cur = locate(current_);
    if (!cur.valid()) return 0;
    if (clipboardText) *clipboardText = copyText();
    auto& v = band(cur.section).prvky;
    // Only the current element's band loses elements; selected ones elsewhere stay but lose their
    // flag through clearSelection.
    const auto end = std::remove_if(
        v.begin(), v.end(), [&](const TSesPrvek& p) { return p.id == current_ || p.multi; });
    const int n = int(v.end() - end);
    v.erase(end, v.end());
    clearSelection();
    return n;
}

bool TPapir::canPaste(const QString& text) {
    const QStringList lines = clipboardLines(text);
    // At least four lines: marker, anchor x, anchor y and the current element's index.
    return lines.size() >= 4 && lines[0].trimmed() == kClipboardMarker;
}

int TPapir::paste(const QString& text, int section, int x, int y) {
    if (!canPaste(text) || section < 0 || section >= bandCount()) return 0;
    const QStringList lines = clipboardLines(text);
    // Each element moves by the point minus the anchor: copied at (100,50) with anchor (80,40) and
    // pasted at (200,300), it lands at (220,310).
    const int anchorX = templateInt(lines[1]), anchorY = templateInt(lines[2]);
    const int currentIndex = templateInt(lines[3], -1);
    std::vector<int> ids;
    for (qsizetype i = 4; i < lines.size(); ++i) {
        // Lines shorter than two characters, such as an empty trailing line, are skipped.
        if (lines[i].size() < 2) continue;
        TSesPrvek p;
        p.id = newId();
        p.e = readElement(def_, splitTemplateLine(lines[i]), fieldNames());
        p.e.left += x - anchorX;
        p.e.top += y - anchorY;
        ids.push_back(p.id);
        band(section).prvky.push_back(std::move(p));
    }
    clearSelection();
    if (ids.empty()) return 0;
    // An index outside the pasted range makes the first pasted element current.
    const int cur = currentIndex >= 0 && currentIndex < int(ids.size()) ? ids[size_t(currentIndex)]
                                                                        : ids.front();
    // Flags are set only for several elements, keeping a single paste a plain selection.
    if (ids.size() > 1)
        for (int id : ids)
            find(id)->multi = true;
    current_ = cur;
    return int(ids.size());
}

// ---- groups -------------------------------------------------------------------------------

TListSkupinE TPapir::groups() const {
    TListSkupinE out;
    for (size_t g = 0; g < def_.groups.size(); ++g) {
        const TPolSkup& grp = def_.groups[g];
        // A group's header and footer heights and visibility live in its two sections, not in the
        // group.
        const TOddilSestavy& h = def_.section(grp.headerSection());
        const TOddilSestavy& f = def_.section(grp.footerSection());
        out.push_back(TPolSkupE{int(g), grp.expression, h.visible, h.height, f.visible, f.height,
                                grp.newPage});
    }
    return out;
}

void TPapir::setGroups(const TListSkupinE& groups) {
    // Each removed group takes the last two sections and bands, with any elements in those bands.
    while (def_.groups.size() > groups.size()) {
        def_.groups.pop_back();
        def_.sections.resize(def_.sections.size() - 2);
        bands_.resize(bands_.size() - 2);
    }
    while (def_.groups.size() < groups.size()) {
        const int g = def_.addGroup();
        // Bands are pushed with the codes of the group's new sections, keeping each band's index
        // equal to its code.
        for (int code : {groupHeaderCode(g), groupFooterCode(g)}) {
            TOddil b;
            b.code = code;
            bands_.push_back(b);
        }
    }
    for (size_t g = 0; g < groups.size(); ++g) {
        const TPolSkupE& s = groups[g];
        TPolSkup& grp = def_.groups[g];
        grp.expression = s.expression;
        grp.newPage = s.newPage;
        TOddilSestavy& h = def_.section(grp.headerSection());
        TOddilSestavy& f = def_.section(grp.footerSection());
        h.visible = s.headerVisible;
        h.height = s.headerHeight;
        f.visible = s.footerVisible;
        f.height = s.footerHeight;
    }
    // Drops a current id whose element went with a removed band.
    fixSelection();
}

} // namespace brix::report::design
