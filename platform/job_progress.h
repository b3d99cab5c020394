#pragma once

// The one progress window of long work: checks, imports, evaluations, exports and the report
// engine's runs. A job asks the platform for it (Platform::beginProgress), reports how far it
// got, and stops when the user has pressed "Přerušit"; the window goes when the object does.
//
//   std::unique_ptr<Progress> p = Platform::current().beginProgress(
//       {.text = QStringLiteral("Provádím import ..."), .total = records});
//   for (qint64 i = 0; i < records; ++i) {
//       if (!p->step(i + 1)) return cancelled();   // "Přerušit": nothing of the run stays
//       ...
//   }
//
// Promises: step() is cheap enough to be called once per record (the window is repainted and
// pending events are processed at most every 25 ms, so the window stays responsive without
// slowing the work down); once the user has cancelled, step() answers false until the end; a
// window without "Přerušit" never answers false. The desktop's window is modal to the
// application while it exists; the scripted platform records it and presses "Přerušit" where a
// test says; the command-line tools show nothing and never cancel.

#include <QString>

namespace brix {

struct ProgressRequest {
    QString caption = QStringLiteral("Informace");
    QString text;            // the line above the bar
    qint64 total = 0;        // above 0: a bar from 0 to total; else no bar
    bool showCount = false;  // the count reached is shown after the text ("... číslo: 57")
    bool cancellable = true; // the button "Přerušit"
};

class Progress {
public:
    virtual ~Progress();
    // The work has reached `done` (records, steps; of the request's total when it has one).
    // False once the user has cancelled.
    virtual bool step(qint64 done) = 0;
    // Replaces the line above the bar (a new phase of the work).
    virtual void setText(const QString& text) = 0;
    virtual bool cancelled() const = 0;
};

// A progress nobody sees: it never cancels. What the platform gives where there is no screen.
class SilentProgress : public Progress {
public:
    bool step(qint64) override { return true; }
    void setText(const QString&) override {}
    bool cancelled() const override { return false; }
};

} // namespace brix
