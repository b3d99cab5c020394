#pragma once
// brix-report: the designer's commands. `wizard` writes the new-template wizard's template for
// chosen fields of the data without the user interface; `design` opens the designer on a
// template over the data (a screen is needed).

#include <QStringList>

// brix-report wizard (--csv FILE | --data-root ROOT --table PATH) --fields A,B,... [--rows]
//     [--labels-as-text] [--by-name] [--detail] OUT.pts
int wizardCommand(const QStringList& args);
// brix-report design TEMPLATE.pts [--csv FILE | --data-root ROOT --table PATH] [--param TEXT]...
int designCommand(const QStringList& args);
// Whether the command line opens a window.
bool opensWindow(int argc, char** argv);
