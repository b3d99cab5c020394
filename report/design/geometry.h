#pragma once
// The designer's geometry, without widgets: design units (hundredths of an inch) and screen
// pixels at a zoom, snapping to a grid, the eleven zooms, and the rules that keep a moved or
// resized element in its band.
//
// Promises:
// - A screen coordinate becomes a design one by dividing by the zoom and rounding; a design
//   one is shown at its value times the zoom, rounded.
// - Snapping v to a step s is round(s × round(v / s)), both roundings to the nearest with
//   halves to even; steps may be fractions (the character grid's 8.3333).
// - No element gets a width or height below 3; a band no height below 14.

#include <array>

namespace brix::report::design {

constexpr int kMinSize = 3;        // the least width and height of an element
constexpr int kMinBandHeight = 14; // the least height of a band
constexpr int kBandBar = 16;       // pixels of the bar under a band's content
constexpr int kHandleSize = 5;     // pixels of a handle's square
constexpr int kNewBandHeight = 43; // a fixed band the template gives no height
constexpr int kGroupBandHeight = 24;

// The zooms in per cent ("32 %" … "300 %"); the designer opens at the seventh, 100 %.
const std::array<int, 11>& zoomPercents();
constexpr int kDefaultZoomIndex = 6;

double snap(double v, double step);
// Snapped and rounded to a whole design unit.
int snapUnit(double v, double step);
int toDesign(double pixels, double zoom);
int toScreen(double units, double zoom);

// An element's place and size in its band.
struct Box {
    int left = 0, top = 0, width = 0, height = 0;
    int right() const { return left + width; }
    int bottom() const { return top + height; }
    bool contains(int x, int y) const {
        return x >= left && x < right() && y >= top && y < bottom();
    }
    bool intersects(const Box& o) const {
        return left < o.right() && o.left < right() && top < o.bottom() && o.top < bottom();
    }
    friend bool operator==(const Box&, const Box&) = default;
};

// The band an element lives in, and whether elements may leave it ("PosunMimo").
struct BandLimits {
    int width = 0, height = 0;
    bool mayLeave = false;
};

// Handles: 1 top-left, 2 top-middle, 3 top-right, 4 middle-left, 5 middle-right, 6
// bottom-left, 7 bottom-middle, 8 bottom-right; 0 none (moving).
constexpr int kHandleCount = 8;
bool handleMovesLeft(int handle);
bool handleMovesRight(int handle);
bool handleMovesTop(int handle);
bool handleMovesBottom(int handle);
// The handle under a point of an element's screen rectangle (x, y, w, h in pixels): the
// 5 × 5 squares at the corners and side middles, the higher number where they overlap.
int handleAt(int x, int y, int w, int h, int px, int py);

// A move by dx, dy: inside the band (x and y at least 0, right and bottom edges at most the
// band's) unless the band lets elements leave.
Box moved(const Box& start, int dx, int dy, const BandLimits& band);
// A handle dragged by dx, dy: a dragged left or top edge stops 3 before the opposite edge and
// at 0, a dragged right or bottom edge keeps the size at least 3 and stops at the band's edge;
// the opposite edges stay.
Box resized(const Box& start, int handle, int dx, int dy, const BandLimits& band);
// A key resize: the width and height grow by dw, dh, stay at least 3 and end inside the band.
Box keyResized(const Box& start, int dw, int dh, const BandLimits& band);
// Aligned to the grid: the left and right edges snapped by step X, top and bottom by step Y,
// the size at least 3.
Box alignedToGrid(const Box& b, double stepX, double stepY);

// A band's height after its bar was dragged by dy pixels: start + dy / zoom, snapped to step Y
// when snapping, at least 14.
int draggedBandHeight(int start, double dyPixels, double zoom, bool snapOn, double stepY);

} // namespace brix::report::design
