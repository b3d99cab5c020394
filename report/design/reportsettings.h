#pragma once
// The values of the report settings dialog (`TSestDlg` without its widgets): the page setup,
// columns, grid, background and description of the template, the fixed sections' visibility,
// heights and paging flags, and the groups. The dialog edits a working copy; confirming it
// gives the copy to the sheet at once, as one change.
//
// Promises: a confirmed page leaves room to print (a printable width and height and a label
// width above 0); the character grid's steps follow its pitch and line spacing whatever the
// step texts say.

#include "papir.h"

#include <QString>

#include <array>

namespace brix::report::design {

struct ReportSettings {
    PageSetup page;
    GridSettings grid;
    double stepX = 8, stepY = 8;
    Background background;
    QString description;
    std::array<bool, 5> visible{};
    std::array<int, 5> height{};
    std::array<int, 5> flags{}; // the I,3 flags of the five fixed sections
    TListSkupinE groups;
};

ReportSettings readReportSettings(const TPapir& papir);
// The sheet takes every value (the groups with their bands); a detail keeps its own page.
void applyReportSettings(TPapir& papir, const ReportSettings& settings);

// The grid as the dialog sets it: the character grid's steps by pitch (10, 8.3333, 5.8824) and
// line spacing (25 for code 1, 33.333 for 2, 16.667 otherwise), the graphic grid's from its two
// texts (8 for a text that is not a number above 0); the integer steps rounded.
void setDialogGrid(ReportSettings& s, bool characterGrid, int pitch, int lineSpacing,
                   const QString& textX, const QString& textY);

// The label of the page's columns: (printable width − (columns − 1) × gap) / columns.
int labelWidth(const PageSetup& page);
// The refusal of a page setup that leaves no room to print, or empty when it is fine.
QString pageSetupProblem(const PageSetup& page);
inline const QString kNoRoomMessage =
    QStringLiteral("Okraje a sloupce nenechávají na papíře místo pro tisk.");

// A section's height typed in: a non-number keeps the old height; a group's gives 24.
int sectionHeightFromText(const QString& text, int old);
int groupHeightFromText(const QString& text);

// A new group: hidden header and footer of height 24, no expression, no page break.
TPolSkupE newGroup(int number);

} // namespace brix::report::design
