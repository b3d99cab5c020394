/*
 * Draws the report's bands one under another on a grey desk, each followed by a bar with its
 * caption, and turns mouse presses, drags and releases into band resizing, element moving and
 * sizing, and rubber-band selection. relayout fills places_ with each band's top and height from
 * the band order, heights and zoom; hitTest, bandRect, toPixel, elementRect and painting all read
 * places_, so it must be rerun whenever a band height or the zoom changes. Elements are painted
 * from samples cached by element id, which invalidateSamples discards. mousePressEvent sets the
 * press state (press_, pressPixel_, pressSection_, pressId_, moved_), mouseMoveEvent acts on it,
 * and mouseReleaseEvent clears it and reports the change, while the element drag itself runs
 * through the paper's beginDrag, dragTo and endDrag.
 */
#include "designersheet.h"

#include "designer.h"
#include "geometry.h"
#include "render.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace brix::report {

using namespace design;

namespace {

// In order: the desk behind the sheet, the caption bars, the grid points, the outlines of
// unselected elements and the frame of selected ones.
const QColor kDeskColor(128, 128, 128);
const QColor kBarColor(212, 208, 200);
const QColor kGridColor(150, 150, 150);
const QColor kOutline(192, 192, 192);
const QColor kFrame(128, 128, 128);

// The caption colours: report header and footer blue, page header and footer magenta, the
// body red, groups dark.
QColor captionColor(int code) {
    // Every code not listed, group bands included, takes the default dark colour.
    switch (code) {
    case ReportHeader:
    case ReportFooter:
        return QColor(0, 0, 255);
    case PageHeader:
    case PageFooter:
        return QColor(255, 0, 255);
    case Body:
        return QColor(255, 0, 0);
    default:
        return QColor(0, 0, 128);
    }
}

// A tool cursor: a cross with the tool's short name beside it.
QCursor toolCursor(const QString& label) {
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(7, 0, 7, 14);
    p.drawLine(0, 7, 14, 7);
    QFont f;
    f.setPixelSize(9);
    f.setBold(true);
    p.setFont(f);
    p.fillRect(QRect(11, 14, 21, 12), QColor(255, 255, 210));
    p.drawRect(QRect(11, 14, 20, 11));
    p.drawText(QRect(11, 14, 21, 12), Qt::AlignCenter, label);
    p.end();
    // The hot spot (7, 7) is where the two lines cross, so a click lands at the cross's centre and
    // not on the label.
    return QCursor(pm, 7, 7);
}

} // namespace

// Named cursors map to Qt's standard shapes; any other name becomes a drawn tool cursor whose
// label is the name with every "CURSOR_" removed and cut to four characters, so "CURSOR_LINE" is
// labelled "LINE".
QCursor designerCursor(const QString& resource) {
    if (resource == QLatin1String("arrow")) return QCursor(Qt::ArrowCursor);
    if (resource == QLatin1String("drag")) return QCursor(Qt::SizeAllCursor);
    if (resource == QLatin1String("multidrag")) return QCursor(Qt::DragMoveCursor);
    if (resource == QLatin1String("nodrop")) return QCursor(Qt::ForbiddenCursor);
    if (resource == QLatin1String("sizeNWSE")) return QCursor(Qt::SizeFDiagCursor);
    if (resource == QLatin1String("sizeNESW")) return QCursor(Qt::SizeBDiagCursor);
    if (resource == QLatin1String("sizeNS")) return QCursor(Qt::SizeVerCursor);
    if (resource == QLatin1String("sizeWE")) return QCursor(Qt::SizeHorCursor);
    if (resource == QLatin1String("bandHeight")) return QCursor(Qt::SplitVCursor);
    QString label = resource;
    label.remove(QStringLiteral("CURSOR_"));
    return toolCursor(label.left(4));
}

// paintEvent fills the whole dirty area itself, so the opaque attribute spares Qt the background
// erase; mouse tracking is needed for the hover cursor and position display, strong focus for
// keys.
DesignSheet::DesignSheet(TFormSestE& window) : window_(window) {
    setObjectName(QStringLiteral("Sheet"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    relayout();
}

// Bands are stacked from kDesk down, each taking its scaled height plus kBandBar for its caption
// bar; two bands of 100 and 50 screen pixels get tops kDesk and kDesk + 100 + kBandBar. The size
// adds the desk on both sides and at the bottom, and updateGeometry lets a scroll area see the new
// size hint.
void DesignSheet::relayout() {
    const TPapir& papir = window_.papir();
    const double z = window_.zoom();
    places_.clear();
    int y = kDesk;
    for (int code : papir.bandOrder()) {
        const int h = toScreen(papir.bandHeight(code), z);
        places_.push_back(BandPlace{code, y, h});
        y += h + kBandBar;
    }
    size_ = QSize(toScreen(papir.sheetWidth(), z) + 2 * kDesk, y + kDesk);
    updateGeometry();
    resize(size_);
    update();
}

// Every element is laid out anew by sample() on the next paint.
void DesignSheet::invalidateSamples() {
    samples_.clear();
    update();
}

QSize DesignSheet::sizeHint() const {
    return size_;
}

// A linear search; nullptr when the section is not in the band order.
const DesignSheet::BandPlace* DesignSheet::place(int section) const {
    for (const BandPlace& b : places_)
        if (b.code == section) return &b;
    return nullptr;
}

// Each band owns the rows from its top to the end of its bar, and x is never checked, so a pixel
// on the desk left or right of a band still hits it with a negative or too large design x. Callers
// treat section < 0 as a miss of every band.
DesignSheet::Hit DesignSheet::hitTest(const QPoint& pixel) const {
    Hit hit;
    const double z = window_.zoom();
    for (const BandPlace& b : places_) {
        if (pixel.y() < b.top || pixel.y() >= b.top + b.height + kBandBar) continue;
        hit.section = b.code;
        hit.bar = pixel.y() >= b.top + b.height;
        hit.design = QPoint(toDesign(pixel.x() - kDesk, z), toDesign(pixel.y() - b.top, z));
        return hit;
    }
    return hit;
}

// The content area without the caption bar; an empty rect for a section that is not laid out.
QRect DesignSheet::bandRect(int section) const {
    const BandPlace* b = place(section);
    if (!b) return QRect();
    return QRect(kDesk, b->top, toScreen(window_.papir().sheetWidth(), window_.zoom()), b->height);
}

// Design units in a band to widget pixels; an unknown section gives (0, 0).
QPoint DesignSheet::toPixel(int section, int x, int y) const {
    const BandPlace* b = place(section);
    if (!b) return QPoint();
    const double z = window_.zoom();
    return QPoint(kDesk + toScreen(x, z), b->top + toScreen(y, z));
}

// Empty when the id is not found or its band has no place.
QRect DesignSheet::elementRect(int id) const {
    const PrvekRef r = window_.papir().locate(id);
    const BandPlace* b = r.valid() ? place(r.section) : nullptr;
    if (!b) return QRect();
    return screenRect(*b, window_.papir().band(r.section).prvky[size_t(r.index)].e);
}

// A new id gets its entry from operator[]; a cached sample is rebuilt only when some field other
// than the place differs, so dragging an element reuses its sample and only the copied left and
// top follow it.
const TVystPrvek& DesignSheet::sample(const TSesPrvek& p) {
    Cached& c = samples_[p.id];
    // The place does not change the laid-out sample: it is compared without it.
    c.source.left = p.e.left;
    c.source.top = p.e.top;
    if (!c.valid || !(c.source == p.e)) {
        c.source = p.e;
        c.sample = window_.session().sample(p.e);
        c.valid = true;
    }
    c.sample.left = p.e.left;
    c.sample.top = p.e.top;
    return c.sample;
}

// Both edges are scaled and then subtracted, rather than scaling the width, so two elements
// sharing an edge in design units also share it on screen after rounding.
QRect DesignSheet::screenRect(const BandPlace& b, const TSiReportElement& e) const {
    const double z = window_.zoom();
    const int l = toScreen(e.left, z), t = toScreen(e.top, z);
    return QRect(kDesk + l, b.top + t, toScreen(e.left + e.width, z) - l,
                 toScreen(e.top + e.height, z) - t);
}

// Returning true for every tooltip event keeps QWidget's own tooltip handling out; the caption
// bars, the desk and empty places hide the tooltip.
bool DesignSheet::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        // An element's hint is its description, as in the element tree.
        auto* help = static_cast<QHelpEvent*>(event);
        const Hit hit = hitTest(help->pos());
        const int id = hit.section >= 0 && !hit.bar
                           ? window_.papir().elementAt(hit.section, hit.design.x(), hit.design.y())
                           : 0;
        if (id)
            QToolTip::showText(help->globalPos(),
                               window_.session().describe(window_.papir().find(id)->e), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

// ---- painting -------------------------------------------------------------------------------

void DesignSheet::paintEvent(QPaintEvent* event) {
    // Only bands whose area, bar included, meets the dirty rectangle are painted; the rubber band
    // comes last so it lies over everything, shrunk by one pixel to stay inside its rectangle.
    QPainter p(this);
    const QRect dirty = event->rect();
    p.fillRect(dirty, kDeskColor);
    for (const BandPlace& b : places_) {
        const QRect whole(0, b.top, width(), b.height + kBandBar);
        if (whole.intersects(dirty)) paintBand(p, b, dirty);
    }
    if (!rubber_.isEmpty()) {
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(rubber_.normalized().adjusted(0, 0, -1, -1));
    }
}

// Paints one band: white content, optional grid, elements, selection marks, then the caption bar
// below.
void DesignSheet::paintBand(QPainter& p, const BandPlace& b, const QRect& dirty) {
    const TPapir& papir = window_.papir();
    const double z = window_.zoom();
    const QRect content = bandRect(b.code);
    p.fillRect(content, Qt::white);
    const GridSettings& grid = papir.definition().grid;
    if (grid.showGrid) paintGrid(p, b, content & dirty);
    // The elements in their z-order, as printed: the renderer at 100 units per inch, the
    // painter stretched by the zoom (renderElement keeps the painter's state).
    p.save();
    p.setClipRect(content & dirty);
    // The painter's origin becomes the band's content corner, scaled by the zoom, so the renderer
    // draws in design units.
    p.setTransform(QTransform::fromTranslate(kDesk, b.top).scale(z, z));
    for (const TSesPrvek& e : papir.band(b.code).prvky) {
        const QRect r = screenRect(b, e.e);
        // An element whose rectangle, widened by 20 pixels, misses the dirty area is skipped,
        // except a rotated one, whose painted area can reach beyond its rectangle.
        if (!r.adjusted(-20, -20, 20, 20).intersects(dirty) && e.e.angle == 0) continue;
        renderElement(p, sample(e), 1.0);
    }
    p.restore();
    // The outlines of the elements not selected in one go, then the marks of the selected.
    p.save();
    // The clip is widened by the handle size so handles on elements at the band's edge may reach
    // onto the desk.
    p.setClipRect(content.adjusted(-kHandleSize, -kHandleSize, kHandleSize, kHandleSize) & dirty);
    QList<QRect> outlines;
    outlines.reserve(qsizetype(papir.band(b.code).prvky.size()));
    for (const TSesPrvek& e : papir.band(b.code).prvky) {
        if (e.id != papir.currentId() && !e.multi)
            outlines << screenRect(b, e.e).adjusted(0, 0, -1, -1);
        else
            paintMarks(p, e, screenRect(b, e.e));
    }
    p.setPen(QPen(kOutline, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRects(outlines.constData(), int(outlines.size()));
    p.restore();
    // The bar with the caption.
    const QRect bar(kDesk, b.top + b.height, content.width(), kBandBar);
    p.fillRect(bar, kBarColor);
    p.setPen(QColor(160, 160, 160));
    p.drawLine(bar.bottomLeft(), bar.bottomRight());
    QFont f = font();
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.setPen(captionColor(b.code));
    p.drawText(bar.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter,
               papir.bandCaption(b.code));
}

void DesignSheet::paintGrid(QPainter& p, const BandPlace& b, const QRect& area) {
    const TPapir& papir = window_.papir();
    const double z = window_.zoom();
    // The grid points, thinned out where they would come closer than 4 pixels.
    const double sx = papir.stepX() * z, sy = papir.stepY() * z;
    const int kx = std::max(1, int(std::ceil(4 / sx))), ky = std::max(1, int(std::ceil(4 / sy)));
    const double tx = sx * kx, ty = sy * ky;
    if (tx == std::round(tx) && ty == std::round(ty)) {
        // Whole-pixel steps: one tile with its point, laid from the band's corner.
        const QSize tile(int(std::lround(tx)), int(std::lround(ty)));
        // The tile is rebuilt only when its size changes; the brush transform anchors it at the
        // band's corner so the tile's point lands on grid point (0, 0).
        if (gridTile_.size() != tile) {
            gridTile_ = QPixmap(tile);
            gridTile_.fill(Qt::white);
            QPainter t(&gridTile_);
            t.setPen(kGridColor);
            t.drawPoint(0, 0);
        }
        QBrush brush(gridTile_);
        brush.setTransform(QTransform::fromTranslate(kDesk, b.top));
        p.fillRect(area, brush);
        return;
    }
    QPolygon points;
    // Each point is rounded on its own, so spacing may vary by a pixel but never drifts; rows
    // outside the area are skipped, and columns run from the sheet's left edge to the area's
    // right.
    for (int j = 0; j * sy < b.height; j += ky) {
        const int y = b.top + int(std::lround(j * sy));
        if (y < area.top() || y > area.bottom()) continue;
        for (int i = 0; kDesk + i * sx <= area.right(); i += kx)
            points << QPoint(kDesk + int(std::lround(i * sx)), y);
    }
    p.setPen(kGridColor);
    p.drawPoints(points);
}

// Draws the frame of the current or a multi-selected element, then either eight sizing handles or
// two corner squares.
void DesignSheet::paintMarks(QPainter& p, const TSesPrvek& e, const QRect& r) {
    const TPapir& papir = window_.papir();
    const bool current = e.id == papir.currentId();
    const QRect frame = r.adjusted(0, 0, -1, -1);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kFrame, 1));
    p.drawRect(frame);
    const int h = kHandleSize;
    if (current && !e.multi) {
        // The eight handles at the corners and the side middles.
        const int xs[3] = {r.left(), r.left() + r.width() / 2, r.left() + r.width() - 1};
        const int ys[3] = {r.top(), r.top() + r.height() / 2, r.top() + r.height() - 1};
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                if (row != 1 || col != 1)
                    p.fillRect(QRect(xs[col] - h / 2, ys[row] - h / 2, h, h), Qt::black);
        return;
    }
    // A multi-selected element: small squares at two corners, filled for the current one.
    const QRect a(r.left() - 1, r.top() - 1, 4, 4), b(r.right() - 2, r.bottom() - 2, 4, 4);
    for (const QRect& q : {a, b}) {
        if (current)
            p.fillRect(q, Qt::black);
        else {
            p.setPen(Qt::black);
            p.drawRect(q.adjusted(0, 0, -1, -1));
        }
    }
}

// ---- the mouse -----------------------------------------------------------------------------

void DesignSheet::setCursorNamed(const QString& name) {
    // Keeps the last name so drawn cursors are not rebuilt on every mouse move.
    if (name == cursorName_) return;
    cursorName_ = name;
    setCursor(designerCursor(name));
}

// Priority: paste mode, then a tool other than select (an unknown tool falls through), then misses
// and bars, then the columns rule, then the handles of a single selected element, then the element
// under the pointer.
void DesignSheet::updateHoverCursor(const QPoint& pixel) {
    const Hit hit = hitTest(pixel);
    if (window_.pasteMode()) return setCursorNamed(QString::fromLatin1(kPasteCursor));
    if (window_.tool() != ToolSelect) {
        if (const ToolInfo* t = toolInfo(window_.tool()))
            return setCursorNamed(QString::fromLatin1(t->cursor));
    }
    if (hit.section < 0) return setCursorNamed(QStringLiteral("arrow"));
    if (hit.bar) return setCursorNamed(QStringLiteral("bandHeight"));
    const TPapir& papir = window_.papir();
    // Right of the first column of a body in several columns nothing is placed.
    const PageSetup& page = papir.sheetPage();
    if (hit.section == Body && page.columns > 1) {
        // Example: a printable width of 1800 with a gap of 200 and two columns gives a pitch of
        // 1000, so x from 1000 on shows the no-drop cursor.
        const int pitch = (page.printableWidth() + page.columnGap) / page.columns;
        if (hit.design.x() >= pitch) return setCursorNamed(QStringLiteral("nodrop"));
    }
    const PrvekRef cur = papir.locate(papir.currentId());
    if (cur.valid() && papir.selectionCount() == 1) {
        const QRect r = elementRect(papir.currentId());
        // The cursors fit handles numbered row by row from the top-left with the centre skipped: 1
        // and 8 top-left and bottom-right, 3 and 6 top-right and bottom-left, 2 and 7 top and
        // bottom, 4 and 5 left and right.
        switch (handleAt(r.x(), r.y(), r.width(), r.height(), pixel.x(), pixel.y())) {
        case 1:
        case 8:
            return setCursorNamed(QStringLiteral("sizeNWSE"));
        case 3:
        case 6:
            return setCursorNamed(QStringLiteral("sizeNESW"));
        case 2:
        case 7:
            return setCursorNamed(QStringLiteral("sizeNS"));
        case 4:
        case 5:
            return setCursorNamed(QStringLiteral("sizeWE"));
        default:
            break;
        }
    }
    const int id = papir.elementAt(hit.section, hit.design.x(), hit.design.y());
    if (!id) return setCursorNamed(QStringLiteral("arrow"));
    const TSesPrvek* e = papir.find(id);
    if (e->multi) return setCursorNamed(QStringLiteral("multidrag"));
    return setCursorNamed(papir.isSelected(id) ? QStringLiteral("drag") : QStringLiteral("arrow"));
}

// A press outside the bands clears the selection unless Shift or Ctrl is held; paste mode and
// drawing tools consume the press without any drag state.
void DesignSheet::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    setFocus();
    press_ = Press::None;
    moved_ = false;
    pressPixel_ = event->position().toPoint();
    pressModifiers_ = event->modifiers();
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const Hit hit = hitTest(pressPixel_);
    TPapir& papir = window_.papir();
    if (hit.section < 0) {
        if (!shift && !ctrl) {
            papir.clearSelection();
            window_.selectionChanged();
        }
        return;
    }
    pressSection_ = hit.section;
    if (hit.bar) {
        press_ = Press::Band;
        startHeight_ = papir.bandHeight(hit.section);
        return;
    }
    if (window_.pasteMode()) return window_.pasteAt(hit.section, hit.design.x(), hit.design.y());
    if (window_.tool() != ToolSelect)
        return window_.insertAt(hit.section, hit.design.x(), hit.design.y(), ctrl);
    // The current element's handles come first.
    if (papir.selectionCount() == 1 && !ctrl && !shift) {
        const QRect r = elementRect(papir.currentId());
        const int handle =
            handleAt(r.x(), r.y(), r.width(), r.height(), pressPixel_.x(), pressPixel_.y());
        if (handle) {
            press_ = Press::Element;
            pressId_ = papir.currentId();
            // A handle may stick out of the current element's band, so the drag's band is taken
            // from the element, not from the pixel.
            pressSection_ = papir.locate(pressId_).section;
            papir.beginDrag(pressId_, handle);
            return;
        }
    }
    const int id = papir.elementAt(hit.section, hit.design.x(), hit.design.y());
    if (id && ctrl) {
        papir.selectToggle(id);
        window_.selectionChanged();
        return;
    }
    // Shift adds the element and still starts a rubber band, so a Shift-drag from an element goes
    // on to select by rectangle.
    if (id && shift) {
        papir.selectAdd(id);
        window_.selectionChanged();
        press_ = Press::Rubber;
        return;
    }
    if (id) {
        pressedMulti_ = papir.find(id)->multi;
        if (!papir.isSelected(id))
            papir.selectOnly(id);
        else if (pressedMulti_)
            papir.selectAdd(id); // the pressed one becomes current
        pressId_ = id;
        press_ = Press::Element;
        papir.beginDrag(id, 0);
        window_.selectionChanged();
        return;
    }
    // A press on an empty place starts a rubber band whether or not the selection was cleared.
    if (!shift && !ctrl) {
        papir.clearSelection();
        window_.selectionChanged();
    }
    press_ = Press::Rubber;
}

void DesignSheet::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    const Hit hit = hitTest(pos);
    // Without a drag this only updates the hover cursor and the shown design position, which is
    // hidden off the bands and on the bars.
    if (press_ == Press::None || !(event->buttons() & Qt::LeftButton)) {
        updateHoverCursor(pos);
        if (hit.section >= 0 && !hit.bar)
            window_.showPosition(&hit.design);
        else
            window_.showPosition(nullptr);
        return;
    }
    // Movements under two pixels do not count as a drag, so a slightly shaky click still acts as a
    // click on release.
    if ((pos - pressPixel_).manhattanLength() >= 2) moved_ = true;
    TPapir& papir = window_.papir();
    const double z = window_.zoom();
    const GridSettings& grid = papir.definition().grid;
    switch (press_) {
    // The height is derived from the start height and the total pixel offset since the press;
    // relayout runs only when it actually changes.
    case Press::Band: {
        const int h = draggedBandHeight(startHeight_, pos.y() - pressPixel_.y(), z, grid.snapToGrid,
                                        papir.stepY());
        if (h != papir.bandHeight(pressSection_)) {
            papir.setBandHeight(pressSection_, h);
            relayout();
        }
        break;
    }
    case Press::Element: {
        // The offset is the total since the press, not the last step, so rounding and snapping
        // never accumulate; dragTo tells whether anything moved.
        int dx = toDesign(pos.x() - pressPixel_.x(), z),
            dy = toDesign(pos.y() - pressPixel_.y(), z);
        if (grid.snapToGrid) {
            dx = snapUnit(dx, papir.stepX());
            dy = snapUnit(dy, papir.stepY());
        }
        if (papir.dragTo(dx, dy, window_.session().settings.posunMimo)) {
            update();
            window_.geometryChanged();
        }
        break;
    }
    // The rubber band appears only after the two-pixel threshold.
    case Press::Rubber:
        if (moved_) {
            rubber_ = QRect(pressPixel_, pos).normalized();
            update();
        }
        break;
    case Press::None:
        break;
    }
}

void DesignSheet::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    TPapir& papir = window_.papir();
    // press_ is cleared before acting, so nothing below can see a drag still running.
    const Press press = press_;
    press_ = Press::None;
    switch (press) {
    case Press::Band:
        // A band dragged back to its starting height records no change.
        if (papir.bandHeight(pressSection_) != startHeight_) window_.changed(ChangeBandHeight);
        break;
    case Press::Element:
        if (papir.endDrag())
            window_.changed(ChangeMove);
        else if (!moved_ && pressedMulti_ && !(pressModifiers_ & Qt::ShiftModifier)) {
            // A plain click on one of several selected elements selects it alone.
            papir.selectOnly(pressId_);
            window_.selectionChanged();
        }
        break;
    case Press::Rubber:
        if (moved_ && !rubber_.isEmpty()) {
            const BandPlace* b = place(pressSection_);
            const double z = window_.zoom();
            if (b) {
                // The rectangle is measured from the band where the press began, even if it
                // reaches into other bands, and is at least one unit wide and high; Ctrl at
                // release is passed on to selectInRect.
                const Box box{toDesign(rubber_.left() - kDesk, z),
                              toDesign(rubber_.top() - b->top, z),
                              std::max(1, toDesign(rubber_.width(), z)),
                              std::max(1, toDesign(rubber_.height(), z))};
                papir.selectInRect(pressSection_, box, event->modifiers() & Qt::ControlModifier);
                window_.selectionChanged();
            }
        }
        rubber_ = QRect();
        update();
        break;
    case Press::None:
        break;
    }
    pressedMulti_ = false;
}

// The first press of a double click may have started a drag; it is ended here without recording a
// move, and the element is opened only under the select tool outside paste mode, otherwise the
// band is.
void DesignSheet::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    press_ = Press::None;
    window_.papir().endDrag();
    const Hit hit = hitTest(event->position().toPoint());
    if (hit.section < 0) return;
    if (!hit.bar && window_.tool() == ToolSelect && !window_.pasteMode()) {
        if (const int id = window_.papir().elementAt(hit.section, hit.design.x(), hit.design.y()))
            return window_.elementDoubleClicked(id);
    }
    window_.bandDoubleClicked(hit.section);
}

void DesignSheet::keyPressEvent(QKeyEvent* event) {
    // The window sees each key first; only keys it leaves go to QWidget.
    if (!window_.sheetKey(event)) QWidget::keyPressEvent(event);
}

void DesignSheet::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    window_.selectionChanged(); // the paste command follows the clipboard
}

// The menu is rebuilt from the window's actions each time, so their enabled state and texts are
// whatever the window has set.
void DesignSheet::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    menu.addActions({window_.ActionKonfPrv, window_.ActionDel});
    menu.addSeparator();
    menu.addActions({window_.ActionCut, window_.ActionCopy, window_.ActionPaste});
    menu.addSeparator();
    menu.addActions({window_.ActionFront, window_.ActionBack, window_.ActionAlignSelected});
    menu.addSeparator();
    menu.addActions({window_.ActionUndo, window_.ActionRedo});
    menu.exec(event->globalPos());
}

} // namespace brix::report
