/*
 * Pure functions converting between design units and pixels, snapping to possibly fractional grid
 * steps, and clamping element boxes and band heights while moving, resizing or dragging. The
 * handle predicates share the numbering that handleAt returns, and resized combines them, so a
 * corner handle moves two edges and a side handle one.
 */
#include "geometry.h"

#include <algorithm>
#include <cmath>

namespace brix::report::design {

const std::array<int, 11>& zoomPercents() {
    // A function-local static, built once on first use and shared by every caller.
    static const std::array<int, 11> zooms{32, 40, 50, 64, 75, 83, 100, 120, 150, 200, 300};
    return zooms;
}

double snap(double v, double step) {
    // A zero, negative or NaN step leaves v unsnapped.
    if (!(step > 0)) return v;
    // std::nearbyint rounds halves to even in the default rounding mode.
    return std::nearbyint(step * std::nearbyint(v / step));
}

int snapUnit(double v, double step) {
    // With a valid step the value is already whole; otherwise int() truncates toward zero.
    return int(snap(v, step));
}

int toDesign(double pixels, double zoom) {
    // lround rounds halves away from zero, unlike snap: 150 pixels at zoom 1.2 give 125.
    return int(std::lround(pixels / zoom));
}

int toScreen(double units, double zoom) {
    return int(std::lround(units * zoom));
}

bool handleMovesLeft(int h) {
    return h == 1 || h == 4 || h == 6;
}
bool handleMovesRight(int h) {
    return h == 3 || h == 5 || h == 8;
}
bool handleMovesTop(int h) {
    return h == 1 || h == 2 || h == 3;
}
bool handleMovesBottom(int h) {
    return h == 6 || h == 7 || h == 8;
}

int handleAt(int x, int y, int w, int h, int px, int py) {
    // Column and row positions of the handle centres; the far edge is x + w − 1.
    const int xs[3] = {x, x + w / 2, x + w - 1};
    const int ys[3] = {y, y + h / 2, y + h - 1};
    // Handle number by column and row of its square's centre.
    static const int kNumber[3][3] = {{1, 2, 3}, {4, 0, 5}, {6, 7, 8}};
    int best = 0;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const int n = kNumber[row][col];
            if (n == 0) continue;
            const int cx = xs[col] - kHandleSize / 2, cy = ys[row] - kHandleSize / 2;
            if (px >= cx && px < cx + kHandleSize && py >= cy && py < cy + kHandleSize)
                best = std::max(best, n);
        }
    return best;
}

Box moved(const Box& start, int dx, int dy, const BandLimits& band) {
    Box b = start;
    b.left += dx;
    b.top += dy;
    if (!band.mayLeave) {
        // A box larger than the band ends at 0, since max is applied last.
        b.left = std::max(0, std::min(b.left, band.width - b.width));
        b.top = std::max(0, std::min(b.top, band.height - b.height));
    }
    return b;
}

Box resized(const Box& s, int handle, int dx, int dy, const BandLimits& band) {
    int left = s.left, top = s.top, right = s.right(), bottom = s.bottom();
    // The left edge stays between 0 and kMinSize short of the right edge.
    if (handleMovesLeft(handle)) left = std::max(0, std::min(s.left + dx, right - kMinSize));
    if (handleMovesRight(handle))
        right = std::max(left + kMinSize, std::min(s.right() + dx, band.width));
    if (handleMovesTop(handle)) top = std::max(0, std::min(s.top + dy, bottom - kMinSize));
    if (handleMovesBottom(handle))
        bottom = std::max(top + kMinSize, std::min(s.bottom() + dy, band.height));
    return Box{left, top, right - left, bottom - top};
}

Box keyResized(const Box& s, int dw, int dh, const BandLimits& band) {
    Box b = s;
    // Left and top stay put; only the size changes.
    b.width = std::max(kMinSize, std::min(s.width + dw, band.width - s.left));
    b.height = std::max(kMinSize, std::min(s.height + dh, band.height - s.top));
    return b;
}

Box alignedToGrid(const Box& b, double stepX, double stepY) {
    const int left = snapUnit(b.left, stepX), right = snapUnit(b.right(), stepX);
    const int top = snapUnit(b.top, stepY), bottom = snapUnit(b.bottom(), stepY);
    return Box{left, top, std::max(kMinSize, right - left), std::max(kMinSize, bottom - top)};
}

int draggedBandHeight(int start, double dyPixels, double zoom, bool snapOn, double stepY) {
    double h = start + dyPixels / zoom;
    // Start 40 dragged 30 pixels at zoom 1.5 gives 60, which step 8 snaps through 7.5 → 8 to 64.
    h = snapOn ? snap(h, stepY) : std::round(h);
    return std::max(kMinBandHeight, int(h));
}

} // namespace brix::report::design
