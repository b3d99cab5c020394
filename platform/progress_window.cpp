/*
 * Shows a modal progress dialog for a running job. showProgressWindow builds a TFormPrubeh,
 * centres it over the active window and returns a WindowProgress that owns it, so the window goes
 * away when the job drops that object. Each step or setText call runs refresh, which redraws the
 * label and bar and pumps pending events. Only during that pumping can ButtonPrerusit, Escape or a
 * close request set the cancelled flag that the job reads back.
 */
#include "progress_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace brix {

namespace {

// Events are processed at most this often while a job reports.
constexpr qint64 kEventIntervalMs = 25;

class WindowProgress : public Progress {
public:
    explicit WindowProgress(std::unique_ptr<TFormPrubeh> w) : window_(std::move(w)) {}
    bool step(qint64 done) override { return window_->step(done); }
    void setText(const QString& text) override { window_->setText(text); }
    bool cancelled() const override { return window_->cancelledByUser(); }

private:
    std::unique_ptr<TFormPrubeh> window_;
};

} // namespace

TFormPrubeh::TFormPrubeh(const ProgressRequest& request, QWidget* parent)
    : QDialog(parent), request_(request) {
    setObjectName(QStringLiteral("FormPrubeh"));
    setWindowTitle(request.caption);
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint);
    auto* l = new QVBoxLayout(this);
    LabelText = new QLabel(this);
    LabelText->setObjectName(QStringLiteral("LabelText"));
    // Room for a long count, so that the window does not grow while it counts.
    LabelText->setMinimumWidth(
        std::max(260, LabelText->fontMetrics().horizontalAdvance(request.text + "0000000") + 8));
    l->addWidget(LabelText);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setVisible(request.total > 0);
    // The bar counts in thousandths of the total.
    ProgressBar->setRange(0, 1000);
    ProgressBar->setValue(0);
    l->addWidget(ProgressBar);
    auto* b = new QHBoxLayout;
    b->addStretch();
    ButtonPrerusit = new QPushButton(QStringLiteral("Přerušit"), this);
    ButtonPrerusit->setObjectName(QStringLiteral("ButtonPrerusit"));
    ButtonPrerusit->setVisible(request.cancellable);
    b->addWidget(ButtonPrerusit);
    b->addStretch();
    l->addLayout(b);
    connect(ButtonPrerusit, &QPushButton::clicked, this, [this] { cancelled_ = true; });
    // The window is not visible yet, so this only fills the label and starts the throttle timer.
    refresh(true);
}

void TFormPrubeh::refresh(bool now) {
    // Unless forced, a redraw within 25 ms of the last one is skipped: steps at 0, 10 and 30 ms
    // redraw at 0 and 30 only.
    if (!now && sinceEvents_.isValid() && sinceEvents_.elapsed() < kEventIntervalMs) return;
    LabelText->setText(request_.showCount
                           ? request_.text + QString::number(std::max<qint64>(done_, 1))
                           : request_.text);
    if (request_.total > 0)
        ProgressBar->setValue(int(std::min<qint64>(done_, request_.total) * 1000 / request_.total));
    if (isVisible()) QApplication::processEvents();
    sinceEvents_.restart();
}

bool TFormPrubeh::step(qint64 done) {
    // A zero or negative count keeps the last count shown.
    if (done > 0) done_ = done;
    refresh(false);
    return !cancelled_;
}

void TFormPrubeh::setText(const QString& text) {
    request_.text = text;
    refresh(true);
}

void TFormPrubeh::closeEvent(QCloseEvent* event) {
    // Only the end of the job closes the window; closing it otherwise cancels.
    if (request_.cancellable) cancelled_ = true;
    event->ignore();
}

void TFormPrubeh::keyPressEvent(QKeyEvent* event) {
    // Escape is consumed even when cancelling is not allowed, because QDialog's own handling would
    // reject and hide the dialog.
    if (event->key() == Qt::Key_Escape) {
        if (request_.cancellable) cancelled_ = true;
        return;
    }
    QDialog::keyPressEvent(event);
}

std::unique_ptr<Progress> showProgressWindow(const ProgressRequest& request) {
    // Without a parent: the window lives only as long as the job, whoever owns the window the
    // user started it from.
    QWidget* over = QApplication::activeWindow();
    auto window = std::make_unique<TFormPrubeh>(request);
    // Sized before centring, so the centre used is the final one.
    window->adjustSize();
    if (over) window->move(over->geometry().center() - window->rect().center());
    window->show();
    window->raise();
    // Paints the window before the job starts its work.
    QApplication::processEvents();
    return std::make_unique<WindowProgress>(std::move(window));
}

} // namespace brix
