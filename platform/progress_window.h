#pragma once

// The desktop's progress window (job_progress.h): the caption of the request (the report engine's
// runs and most jobs "Informace"), the line of text with the count reached after it where asked,
// a bar when the total is known, and "Přerušit". Escape and the window's close button press
// "Přerušit" too; only the end of the job closes the window.

#include "job_progress.h"

#include <QDialog>
#include <QElapsedTimer>

#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;

namespace brix {

class TFormPrubeh : public QDialog {
    Q_OBJECT
public:
    explicit TFormPrubeh(const ProgressRequest& request, QWidget* parent = nullptr);

    // The job reached `done`: the window shows it (at most every 25 ms, with the pending events
    // processed then). False once "Přerušit" was pressed.
    bool step(qint64 done);
    void setText(const QString& text);
    bool cancelledByUser() const { return cancelled_; }
    qint64 done() const { return done_; }

    QLabel* LabelText = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QPushButton* ButtonPrerusit = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refresh(bool now);
    ProgressRequest request_;
    QElapsedTimer sinceEvents_;
    qint64 done_ = 0;
    bool cancelled_ = false;
};

// The window for one job, shown at once over the active window; it goes with the object.
std::unique_ptr<Progress> showProgressWindow(const ProgressRequest& request);

} // namespace brix
