#pragma once
// The sheet of the designer (`TPapir`), without widgets: the template being designed as bands
// (`TOddil`, one per section) holding designer elements (`TSesPrvek`) in z-order, with the
// groups (`TPolSkupE`), the grid with its floating steps, the selection and the rules of
// moving, resizing, aligning, inserting, deleting and the clipboard.
//
// Promises:
// - The template text comes only from the landed writer (saveDefinition) and goes back only
//   through the landed reader (loadDefinition, readElement): a template loaded and written
//   unchanged is what the writer makes of it, byte for byte.
// - Elements are kept in their bands in the order they are drawn and written; an element's id
//   stays while it exists (a reload of the history keeps the ids of the same places).
// - The selection is one current element, or several multi-selected ones of which one is
//   current; every id in it exists.
// - No move, resize or alignment leaves an element narrower or lower than 3, and unless the
//   band lets elements leave ("PosunMimo"), a moved element stays inside its band.

#include "definition.h"
#include "geometry.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace brix::report::design {

struct TSesPrvek {
    int id = 0;
    TSiReportElement e;
    bool multi = false; // one of several selected elements
    Box box() const { return Box{e.left, e.top, e.width, e.height}; }
    void setBox(const Box& b) {
        e.left = b.left;
        e.top = b.top;
        e.width = b.width;
        e.height = b.height;
    }
};

// A band: the elements of one section in z-order (the last drawn on top, written last). Its
// height, visibility and flags are the section's in the definition.
struct TOddil {
    int code = 0;
    std::vector<TSesPrvek> prvky;
};

// A group as the settings dialog edits it.
struct TPolSkupE {
    int number = 0; // from 0
    QString expression;
    bool headerVisible = false;
    int headerHeight = kGroupBandHeight;
    bool footerVisible = false;
    int footerHeight = kGroupBandHeight;
    bool newPage = false;
    friend bool operator==(const TPolSkupE&, const TPolSkupE&) = default;
};
using TListSkupinE = std::vector<TPolSkupE>;

// Where an element is: its band's section code and its place in the band's z-order.
struct PrvekRef {
    int section = -1;
    int index = -1;
    bool valid() const { return section >= 0; }
};

// The clipboard's marker line.
inline const QString kClipboardMarker = QStringLiteral("TalivEditor");

class TPapir {
public:
    // A detail's sheet has no page header or footer bands of its own.
    explicit TPapir(bool detail = false);

    // ---- the template ------------------------------------------------------------------
    // Builds the design from template lines; field names (of the attached data) resolve
    // references by name. With keepIds the elements at the same places keep their ids (the
    // history's reload). Fixed sections the template gives no height are 43 high.
    void load(const TPredloha& lines, const QStringList* fieldNames, bool keepIds = false);
    // The whole design as template lines, by the landed writer.
    TPredloha templateText() const;
    bool isDetail() const { return detail_; }
    // Everything but the elements (page setup, grid, groups, functions, sections' heights,
    // visibility and flags, description, detail lines).
    ReportDefinition& definition() { return def_; }
    const ReportDefinition& definition() const { return def_; }
    const QStringList* fieldNames() const { return fieldNames_.isEmpty() ? nullptr : &fieldNames_; }

    // The page the sheet shows: the template's own, or a detail's master's.
    const PageSetup& sheetPage() const { return masterPage_ ? *masterPage_ : def_.page; }
    void setMasterPage(const std::optional<PageSetup>& page) { masterPage_ = page; }
    int sheetWidth() const { return sheetPage().printableWidth(); }

    // ---- grid --------------------------------------------------------------------------
    // The floating steps (the character grid's 8.3333); the integer ones are the
    // definition's grid, written to the template.
    double stepX() const { return stepX_; }
    double stepY() const { return stepY_; }
    void setGrid(const GridSettings& grid, double stepX, double stepY);
    // Whether the loaded template had its own grid line.
    bool templateHasGrid() const { return hasGridLine_; }

    // ---- bands -------------------------------------------------------------------------
    int bandCount() const { return int(bands_.size()); }
    TOddil& band(int code) { return bands_[size_t(code)]; }
    const TOddil& band(int code) const { return bands_[size_t(code)]; }
    // The bands top to bottom: Z, H, group headers 1, 2, …, T, group footers from the last
    // back to the first, K, P; only visible ones unless all.
    std::vector<int> bandOrder(bool all = false) const;
    bool bandShown(int code) const;
    int bandHeight(int code) const { return def_.section(code).height; }
    void setBandHeight(int code, int height) { def_.section(code).height = height; }
    BandLimits limits(int code, bool mayLeave) const;
    // "Začátek sestavy" …, "Začátek skupiny 1", "Konec skupiny 1".
    QString bandCaption(int code) const;

    // ---- elements ----------------------------------------------------------------------
    PrvekRef locate(int id) const;
    TSesPrvek* find(int id);
    const TSesPrvek* find(int id) const;
    TSesPrvek& at(PrvekRef r) { return bands_[size_t(r.section)].prvky[size_t(r.index)]; }
    int elementCount() const;
    // The topmost element of a band whose box holds the point (design units), 0 when none.
    int elementAt(int section, int x, int y) const;

    // ---- selection ---------------------------------------------------------------------
    int currentId() const { return current_; }
    TSesPrvek* current() { return find(current_); }
    // The current element and the multi-selected ones, in band order and z-order.
    std::vector<int> selectedIds() const;
    int selectionCount() const;
    bool isSelected(int id) const;
    void clearSelection();
    // A plain click: the only selected element, current.
    void selectOnly(int id);
    // Shift+click: added to the selection (a selected one stays) and current.
    void selectAdd(int id);
    // Ctrl+click: a selected element leaves (another becomes current; a single one left is a
    // plain selection), an unselected one is added.
    void selectToggle(int id);
    // The rubber band: every element of the band whose box intersects the rectangle is added
    // (toggled with Ctrl).
    void selectInRect(int section, const Box& rect, bool toggle);

    // ---- geometry ----------------------------------------------------------------------
    // The current element and the multi-selected ones moved by dx, dy (each kept in its band
    // unless elements may leave); true when anything changed.
    bool moveSelected(int dx, int dy, bool mayLeave);
    // Their widths and heights changed by dw, dh (at least 3, inside their bands).
    bool resizeSelected(int dw, int dh);
    // Aligned to the grid: every element, or the selected ones.
    bool alignToGrid(bool all);
    // The current element to the end (front) or the start (back) of its band's z-order.
    bool bringToFront();
    bool sendToBack();
    // A drag with the mouse: the start of each selected element is kept; dragTo places them
    // at start + the offset (a handle resizes the current element alone); endDrag tells
    // whether anything ends elsewhere than it started.
    void beginDrag(int id, int handle);
    bool dragging() const { return drag_.id != 0; }
    int dragHandle() const { return drag_.handle; }
    bool dragTo(int dx, int dy, bool mayLeave);
    bool endDrag();

    // ---- inserting, deleting, the clipboard ----------------------------------------------
    // An element read from its line (any section token) appended to the band's z-order as the
    // only selected, current element; gives its id.
    int insertLine(int section, const QString& line);
    // Deletes the current element, or, when several are selected, every multi-selected one;
    // gives how many went.
    int deleteSelected();
    // The clipboard text of the selected elements of the current element's band: the marker,
    // the current element's x and y, its place among the lines (or -1), then their element
    // lines with the section "X". Empty when nothing is selected.
    QString copyText() const;
    // Copies, then removes the selected elements of the current element's band; gives how
    // many went.
    int cut(QString* clipboardText);
    static bool canPaste(const QString& clipboardText);
    // Places the clipboard's elements in the band at their stored places moved by the point
    // less the stored anchor; they become the selection with the former current one current.
    // Gives how many were placed (0 for a text without the marker).
    int paste(const QString& clipboardText, int section, int x, int y);

    // ---- groups ------------------------------------------------------------------------
    TListSkupinE groups() const;
    // Groups appended get their two bands, groups beyond the list are deleted with their
    // bands and elements; the rest take the values.
    void setGroups(const TListSkupinE& groups);

private:
    int newId() { return ++lastId_; }
    void place(TSesPrvek& p, const Box& b) { p.setBox(b); }
    std::vector<TSesPrvek*> selectedPrvky();
    void fixSelection(); // the current one exists, a single multi flag is cleared

    bool detail_ = false;
    ReportDefinition def_;
    std::vector<TOddil> bands_;
    QStringList fieldNames_;
    std::optional<PageSetup> masterPage_;
    double stepX_ = 8, stepY_ = 8;
    bool hasGridLine_ = false;
    int current_ = 0;
    int lastId_ = 0;
    struct Drag {
        int id = 0;
        int handle = 0;
        std::vector<std::pair<int, Box>> starts; // every element the drag moves
    } drag_;
};

} // namespace brix::report::design
