/*
 * Fills the report engine's window hooks with this UI's preview, designer, progress and print
 * functions; uninstall empties them again.
 */
#include "reportwindows.h"

#include "designer.h"
#include "preview.h"
#include "printing.h"
#include "progress.h"
#include "sestava.h"
#include "talivzoom.h"

#include <QApplication>

namespace brix::report {

void installReportWindows() {
    ReportWindows& w = TSestava::installedWindows();
    w.preview = showPreviewWindow;
    w.designer = openDesigner;
    w.progress = showProgressWindow;
    // The zoom-dialog chooser's parent is the window active when printing starts.
    w.printer = [](TSestava& r, int printerIndex, const QString& port) {
        return printPrepared(r, printerIndex, port,
                             PrintHooks{zoomDialogChooser(QApplication::activeWindow())});
    };
}

void uninstallReportWindows() {
    TSestava::installedWindows() = ReportWindows();
}

} // namespace brix::report
