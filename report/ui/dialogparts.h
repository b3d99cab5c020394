#pragma once
// Small pieces the report engine's windows share: a number box of a range, the "OK" /
// "Storno" buttons of a dialog, and placing a window as an operation asked for (its
// rectangle, placement and state).

#include "sestava.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSpinBox>

namespace brix::report {

inline QSpinBox* spinBox(int low, int high, QWidget* parent) {
    auto* s = new QSpinBox(parent);
    s->setRange(low, high);
    return s;
}

// "OK" accepts, "Storno" rejects the dialog.
inline QDialogButtonBox* okCancelButtons(QDialog* dialog) {
    auto* b = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    b->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    b->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Storno"));
    QObject::connect(b, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(b, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return b;
}

// The window as asked: at its rectangle, centred on the screen, or at `fallback` (limited to
// the screen); then maximised or minimised when asked.
void placeWindow(QWidget& window, const QRect& rect, PreviewRequest::Position position,
                 PreviewRequest::State state, const QSize& fallback);

} // namespace brix::report
