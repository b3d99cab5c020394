#pragma once
// The progress window of a report preparation is the platform's one progress window
// (platform/progress.h): caption "Informace", "Připravuji tisk položky číslo: " with the record
// the run has reached, and "Přerušit", which cancels the run (its result 3).

#include "sestava.h"

namespace brix::report {

// The window for one preparation of the component, shown at once.
std::unique_ptr<ProgressWindow> showProgressWindow(TSestava& report);

} // namespace brix::report
