#pragma once
// Windows on the smallest screen a shop has (1024 x 600): a window never grows past its screen,
// what is taller or wider than the room it gets scrolls, and the command buttons ("&Ok",
// "&Zruš", ...) stay below the scrolled part, always visible.
//
// On a screen with room nothing changes: the scroll area asks for exactly the size of its
// content (a plain QScrollArea caps its wish at a few dozen lines), so no scroll bar shows and
// the window is as large as before.

#include <QScrollArea>

#include <initializer_list>

class QObject;

namespace brix {

// A scroll area whose size hint is its content's whole size hint, no larger than the screen.
class ContentScrollArea : public QScrollArea {
    Q_OBJECT
public:
    explicit ContentScrollArea(QWidget* parent = nullptr);
    QSize sizeHint() const override;
};

// Keeps `window` (a top-level window) within the available area of its screen, less the frame
// the window manager draws: its maximum size follows the screen it is shown on.
void keepOnScreen(QWidget& window);

// Moves every item of the window's top box layout that is not a row of buttons into a
// ContentScrollArea put in their place, and keeps the window on its screen. A row of buttons is
// a QDialogButtonBox, or a widget or layout listed in `buttons` (a row laid out by hand). Call
// it once the window's layout is complete. Answers the area (null when the window has no box
// layout).
ContentScrollArea* scrollContent(QWidget& window,
                                 std::initializer_list<const QObject*> buttons = {});

} // namespace brix
