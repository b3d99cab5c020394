#pragma once
// The designer's sheet: the bands of the template under each other at the zoom, each with its
// content (grid points, the elements drawn by the renderer with their sample values) and the
// bar below it that carries its caption and drags its height; outlines, handles and selection
// marks; the mouse's selection, rubber band, moves, resizes, insertions and pastes, reported
// to the designer window, which records them.
//
// Each element is drawn as the renderer draws it at 100 units per inch, stretched by the zoom
// (at 100 % the stretch is none); its laid-out sample is kept until the element or the sample
// values change.

#include "output.h"
#include "papir.h"

#include <QCursor>
#include <QPixmap>
#include <QWidget>

#include <unordered_map>
#include <vector>

namespace brix::report {

class TFormSestE;

// A cursor of the designer by its resource name ("CURSOR_DB", "CURSOR_INS", ...).
QCursor designerCursor(const QString& resource);

class DesignSheet : public QWidget {
    Q_OBJECT
public:
    explicit DesignSheet(TFormSestE& window);

    // Pixels around the sheet.
    static constexpr int kDesk = 12;

    struct BandPlace {
        int code = 0;
        int top = 0;    // the content's top in pixels
        int height = 0; // the content's height in pixels (the bar follows)
    };
    // The bands on the sheet at the zoom, top to bottom.
    const std::vector<BandPlace>& bands() const { return places_; }
    // Lays the bands out again (heights, visibility, zoom, sheet width).
    void relayout();
    // The samples are made again (a record step, a changed function).
    void invalidateSamples();

    // Where a point of the widget is: a band's content or its bar, and the design point.
    struct Hit {
        int section = -1;
        bool bar = false;
        QPoint design;
    };
    Hit hitTest(const QPoint& pixel) const;
    // An element's rectangle in the widget's pixels; a band's content rectangle.
    QRect elementRect(int id) const;
    QRect bandRect(int section) const;
    // A band point in the widget's pixels (design units of the band).
    QPoint toPixel(int section, int x, int y) const;
    // The cursor's resource name (or a shape's name) now shown.
    QString cursorName() const { return cursorName_; }
    // Where the rubber band is (widget pixels), empty when none.
    QRect rubberBand() const { return rubber_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    const BandPlace* place(int section) const;
    QRect screenRect(const BandPlace& band, const TSiReportElement& e) const;
    const TVystPrvek& sample(const design::TSesPrvek& p);
    void paintBand(QPainter& p, const BandPlace& band, const QRect& dirty);
    void paintGrid(QPainter& p, const BandPlace& band, const QRect& area);
    // The current element's frame and handles, or a multi-selected one's marks.
    void paintMarks(QPainter& p, const design::TSesPrvek& e, const QRect& r);
    void setCursorNamed(const QString& name);
    void updateHoverCursor(const QPoint& pixel);

    TFormSestE& window_;
    std::vector<BandPlace> places_;
    QSize size_;
    struct Cached {
        TSiReportElement source; // as sampled, its place left out
        TVystPrvek sample;
        bool valid = false;
    };
    std::unordered_map<int, Cached> samples_;

    enum class Press { None, Element, Band, Rubber };
    Press press_ = Press::None;
    QPoint pressPixel_;
    int pressSection_ = -1;
    int pressId_ = 0;
    bool pressedMulti_ = false;
    bool moved_ = false;
    int startHeight_ = 0;
    Qt::KeyboardModifiers pressModifiers_;
    QRect rubber_;
    QString cursorName_;
    QPixmap gridTile_;
};

} // namespace brix::report
