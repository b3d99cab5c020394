#pragma once
// One designer session without its window: the sheet (`TPapir`), the history
// (`TListVariant`), the editor settings, the modified flag, and what the designer knows of the
// report it edits (its fields, parameters, functions, groups and details) for the tools, the
// choosers, the element descriptions and the sample values.
//
// Promises:
// - Every change is recorded with its name as a snapshot of the whole template text, and sets
//   the modified flag; undo and redo reload the design from a snapshot and set it too.
// - Elements are inserted by building their element line and reading it with the landed
//   reader, exactly as a template line would be read.
// - The report's data are only read here; moving them is the caller's.

#include "editorsettings.h"
#include "papir.h"
#include "sestavatyp.h"
#include "snapshots.h"
#include "tools.h"
#include "wizard.h"

#include <QString>
#include <QStringList>

namespace brix::report::design {

// What an insertion tool takes from the choosers.
struct ToolChoice {
    int tool = ToolSelect;
    int item = 0;     // field (Db, Lb) or parameter (Par)
    int group = 0;    // the group chooser's group, for the two group variables
    int function = 0; // the function chooser
    int detail = 0;   // the detail chooser
};

class DesignSession {
public:
    DesignSession(TSestavaTyp& report, const EditorSettings& settings, bool detail);

    TSestavaTyp& report() { return report_; }
    TPapir papir;
    TListVariant varianty;
    EditorSettings settings;
    bool modified = false;

    // The template becomes the first snapshot and the design; the settings' grid holds where
    // the template has no grid line; the capacity is "PocetUndo".
    void open(const TPredloha& lines);
    // A change: a new snapshot named by the code; the design is modified.
    void record(int code);
    bool undo();
    bool redo();
    // The design written into the current snapshot, which is given.
    const TPredloha& writeCurrent();
    // After a successful save: not modified, and unless "UndoSave" only the current snapshot.
    void saved();
    // New settings: the capacity trims the history.
    void applySettings(const EditorSettings& s);

    // "Nová předloha...": only the current snapshot is kept, emptied, and the design with it.
    void clearForNew();
    // A generated template (the wizard's) becomes the design and the current snapshot.
    void loadGenerated(const TPredloha& lines);

    // ---- the tools -------------------------------------------------------------------------
    // The element line a tool makes at x, y (design units, already snapped), or empty when it
    // cannot (a field tool without fields).
    QString toolLine(const ToolChoice& choice, int x, int y) const;
    // Inserts it into the band and records "vložení prvku"; gives the new element's id, 0 when
    // nothing was inserted.
    int insertByTool(const ToolChoice& choice, int section, int x, int y);
    // The point a click puts an element at: snapped to the grid when snapping.
    int snapX(int x) const;
    int snapY(int y) const;

    // ---- choosers and descriptions ---------------------------------------------------------
    int fieldCount() const { return report_.dataFieldCount(); }
    QString fieldName(int index) const; // the label with "PopisyPol"
    // "#" and the number from 1 in three characters, then the name.
    QStringList fieldChoices() const;
    QStringList parameterChoices() const; // "Parametr 1", ...
    QStringList functionChoices() const;  // "name - description"
    QStringList groupChoices() const;     // "Skupina 1", ...
    QStringList detailChoices() const;    // "Detail 1: description"
    // The element's description in the tree and its hint: "Položka Cena", "Čárový kód", ...
    // (longer than 79 characters cut to 76 and "...").
    QString describe(const TSiReportElement& e) const;

    // ---- samples -----------------------------------------------------------------------------
    // The design's functions evaluated for the current record (before the samples are made).
    void refreshFunctionValues();
    // The element as it shows: laid out with the sample values at its place in its band.
    TVystPrvek sample(const TSiReportElement& e);
    LayoutContext layoutContext() const;
    // An expression checked against the sample values ("Kontrola").
    EvalResult checkExpression(const QString& expression);

    // ---- the wizard ----------------------------------------------------------------------
    std::vector<WizardField> wizardFields() const;
    // The printable width and height of the sheet.
    int printableWidth() const { return papir.sheetWidth(); }
    int printableHeight() const { return papir.sheetPage().printableHeight(); }

private:
    void loadText(const TPredloha& lines, bool keepIds);
    TSestavaTyp& report_;
};

} // namespace brix::report::design
