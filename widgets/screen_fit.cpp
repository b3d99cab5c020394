#include "screen_fit.h"

#include "platform.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QEvent>
#include <QScrollBar>

#include <algorithm>

namespace brix {

ContentScrollArea::ContentScrollArea(QWidget* parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("ContentScrollArea"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    // The content on the window's own background, as it was without the area.
    viewport()->setAutoFillBackground(false);
}

QSize ContentScrollArea::sizeHint() const {
    QSize s = widget() ? widget()->sizeHint().expandedTo(widget()->minimumSizeHint()) : QSize();
    s += QSize(2 * frameWidth(), 2 * frameWidth());
    // The room of the whole window bounds the area; a content beyond it gets its scroll bar
    // beside it rather than over it.
    const QSize room = roomOnScreen(*window());
    if (s.height() > room.height()) s.rwidth() += verticalScrollBar()->sizeHint().width();
    if (s.width() > room.width()) s.rheight() += horizontalScrollBar()->sizeHint().height();
    return s.boundedTo(room);
}

namespace {

// Follows the screen the window is shown on: its maximum size is the screen's room.
class ScreenKeeper : public QObject {
public:
    static constexpr char kJmeno[] = "brixScreenKeeper";
    explicit ScreenKeeper(QWidget& window) : QObject(&window), window_(window) {
        setObjectName(QLatin1String(kJmeno));
        window.installEventFilter(this);
        fit();
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ &&
            (event->type() == QEvent::Polish || event->type() == QEvent::Show ||
             event->type() == QEvent::ScreenChangeInternal))
            fit();
        if (watched == &window_ && event->type() == QEvent::Show) grow();
        return false;
    }

private:
    // Qt opens a window it sizes itself at two thirds of the screen at most; one whose content
    // scrolls takes the room it has, up to what it asks for. A size the program or the user gave
    // the window stays.
    void grow() {
        if (window_.testAttribute(Qt::WA_Resized)) return;
        const QSize want = window_.sizeHint().boundedTo(window_.maximumSize());
        if (want.width() <= window_.width() && want.height() <= window_.height()) return;
        const QWidget* over = window_.parentWidget() ? window_.parentWidget()->window() : nullptr;
        placeForm(window_, want.expandedTo(window_.size()), over);
    }
    void fit() {
        const QSize room = roomOnScreen(window_);
        // A window whose content cannot shrink so far keeps the size it needs (a fault the
        // layout test reports), rather than being cut.
        window_.setMaximumSize(room.expandedTo(window_.minimumSize()));
        if (window_.width() > window_.maximumWidth() || window_.height() > window_.maximumHeight())
            window_.resize(window_.size().boundedTo(window_.maximumSize()));
    }
    QWidget& window_;
};

bool isButtonRow(QLayoutItem* item, std::initializer_list<const QObject*> buttons) {
    QObject* o = item->widget() ? static_cast<QObject*>(item->widget())
                                : static_cast<QObject*>(item->layout());
    if (!o) return false;
    if (qobject_cast<QDialogButtonBox*>(o)) return true;
    return std::find(buttons.begin(), buttons.end(), o) != buttons.end();
}

} // namespace

void keepOnScreen(QWidget& window) {
    // Found by its name: the keeper is no QObject of its own type to cast to.
    if (!window.findChild<QObject*>(QLatin1String(ScreenKeeper::kJmeno),
                                    Qt::FindDirectChildrenOnly))
        new ScreenKeeper(window);
}

ContentScrollArea* scrollContent(QWidget& window, std::initializer_list<const QObject*> buttons) {
    auto* top = qobject_cast<QBoxLayout*>(window.layout());
    if (!top) return nullptr;
    auto* area = new ContentScrollArea(&window);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("ContentScrollAreaContent"));
    auto* inner = new QBoxLayout(top->direction(), content);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(top->spacing());
    int at = -1;
    for (int i = 0; i < top->count();) {
        QLayoutItem* item = top->itemAt(i);
        if (isButtonRow(item, buttons)) {
            ++i;
            continue;
        }
        if (at < 0) at = i;
        const int stretch = top->stretch(i);
        const Qt::Alignment align = item->alignment();
        top->takeAt(i);
        if (QWidget* w = item->widget()) {
            delete item;
            inner->addWidget(w, stretch, align); // reparented into the content
        } else if (QLayout* l = item->layout()) {
            inner->addLayout(l, stretch); // its widgets reparented into the content
        } else {
            inner->addItem(item); // a spacer
            inner->setStretch(inner->count() - 1, stretch);
        }
    }
    area->setWidget(content);
    top->insertWidget(at < 0 ? 0 : at, area, 1);
    keepOnScreen(window);
    return area;
}

} // namespace brix
