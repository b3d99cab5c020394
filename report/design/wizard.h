#pragma once
// The new-template wizard's generation (`TDlgNovaSestava` without its widgets): from the chosen
// data fields, a first template in column style (labels above, fields side by side, rows
// wrapping at the printable width) or row style (one field per row under its label on the
// left), for a report or a detail. The lines are the template's own; the designer supplies
// the rest (description, version, page setup) when it writes the template.
//
// Promises: every width is at least 3; a label holding a quote or a comma stays one field; a
// field that does not fit on the page is counted, not silently lost.

#include "editorsettings.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace brix::report::design {

struct WizardField {
    QString name;
    QString label;         // the field's display label
    int displayWidth = 10; // characters
    int alignment = 0;     // the data contract's alignment (low seven bits used)
};

struct WizardOptions {
    bool rowStyle = false;     // "Styl předlohy": column style (false) or row style
    bool labels = true;        // "Popisy položek"
    bool labelsAsText = false; // "Popisy textem"
    bool byName = false;       // "Pol. podle názvu"
    bool detail = false;       // the template of a detail (no title, date or page number)
};

struct WizardResult {
    QStringList lines;
    int leftOut = 0; // chosen fields that did not fit on the page (row style)
};

// W and Hp are the printable width and height at the moment of generating; the settings give
// the font, its size, colour, style and character set, and the row height. A chosen name that
// is no longer a field is skipped.
WizardResult generateWizardTemplate(const std::vector<WizardField>& fields,
                                    const QStringList& chosen, const WizardOptions& options,
                                    int printableWidth, int printableHeight,
                                    const EditorSettings& settings);

// The message for fields that did not fit (caption "Informace").
QString leftOutMessage(int count);

// The natural width of a field in the wizard: display width × cw + 2 × f, cw = f × 3 / 4.
int wizardFieldWidth(int displayWidth, int fontSize);

} // namespace brix::report::design
