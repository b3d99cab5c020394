/*
 * Moves the settings dialog's values between a TPapir and a ReportSettings working copy, and turns
 * the dialog's typed texts into numbers. readReportSettings fills the copy from the definition,
 * the sheet's fractional grid steps and its groups. applyReportSettings writes the copy back and
 * then copies the page's column count and gap into every section. Text fields go through
 * wholeNumber, which accepts only a trimmed integer and otherwise gives nothing.
 */
#include "reportsettings.h"

#include <cmath>

namespace brix::report::design {

namespace {

std::optional<int> wholeNumber(const QString& text) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

} // namespace

ReportSettings readReportSettings(const TPapir& papir) {
    const ReportDefinition& d = papir.definition();
    ReportSettings s;
    s.page = d.page;
    s.grid = d.grid;
    s.stepX = papir.stepX();
    s.stepY = papir.stepY();
    s.background = d.background;
    s.description = d.description;
    // Codes 0 to 4 are the five fixed sections the arrays hold.
    for (int c = 0; c < 5; ++c) {
        s.visible[size_t(c)] = d.section(c).visible;
        s.height[size_t(c)] = d.section(c).height;
        s.flags[size_t(c)] = d.section(c).flags;
    }
    s.groups = papir.groups();
    return s;
}

void applyReportSettings(TPapir& papir, const ReportSettings& s) {
    ReportDefinition& d = papir.definition();
    // A detail keeps its own page; otherwise the column count is raised to at least 1.
    if (!papir.isDetail()) {
        d.page = s.page;
        d.page.columns = std::max(1, s.page.columns);
    }
    papir.setGrid(s.grid, s.stepX, s.stepY);
    d.background = s.background;
    d.description = s.description;
    for (int c = 0; c < 5; ++c) {
        d.section(c).visible = s.visible[size_t(c)];
        d.section(c).height = s.height[size_t(c)];
        d.section(c).flags = s.flags[size_t(c)];
    }
    // Groups are set before the column loop, so sections added for new groups also get the page's
    // columns and gap.
    papir.setGroups(s.groups);
    for (TOddilSestavy& sec : d.sections) {
        sec.columns = d.page.columns;
        sec.columnGap = d.page.columnGap;
    }
}

void setDialogGrid(ReportSettings& s, bool characterGrid, int pitch, int lineSpacing,
                   const QString& textX, const QString& textY) {
    GridSettings& g = s.grid;
    g.characterGrid = characterGrid;
    g.pitch = pitch;
    g.lineSpacing = lineSpacing;
    if (characterGrid) {
        s.stepX = g.charWidth();
        s.stepY = g.lineHeight();
    } else {
        // A text that is not a whole number above 0 gives a step of 8.
        const auto x = wholeNumber(textX), y = wholeNumber(textY);
        s.stepX = x && *x > 0 ? *x : 8;
        s.stepY = y && *y > 0 ? *y : 8;
    }
    // The integer steps written to the template are rounded, so a character step of 8.3333 writes
    // 8.
    g.gridX = int(std::lround(s.stepX));
    g.gridY = int(std::lround(s.stepY));
}

int labelWidth(const PageSetup& page) {
    // At least one column avoids dividing by zero. A printable width of 1000 with 3 columns and a
    // gap of 20 gives (1000 − 40) / 3 = 320.
    const int columns = std::max(1, page.columns);
    return (page.printableWidth() - (columns - 1) * page.columnGap) / columns;
}

QString pageSetupProblem(const PageSetup& page) {
    if (page.printableWidth() <= 0 || page.printableHeight() <= 0 || labelWidth(page) <= 0)
        return kNoRoomMessage;
    return QString();
}

int sectionHeightFromText(const QString& text, int old) {
    return wholeNumber(text).value_or(old);
}

int groupHeightFromText(const QString& text) {
    return wholeNumber(text).value_or(kGroupBandHeight);
}

TPolSkupE newGroup(int number) {
    TPolSkupE g;
    g.number = number;
    return g;
}

} // namespace brix::report::design
