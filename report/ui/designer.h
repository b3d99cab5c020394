#pragma once
// The template designer (`TFormSestE`): the sheet of bands with the template's elements drawn
// by the renderer, the tools that insert elements, the property panel, the element tree, the
// commands of the menus and toolbars, and the dialogs of the report's settings, the editor's
// settings, the user functions and the elements' properties. Everything it decides lives in
// the model (report/design); the window gathers the user's input, calls it and shows the
// result. Every box and dialog goes through the platform layer.
//
// The window edits the template of a report component, or, opened from its master's
// designer, a detail's template; a detail is saved, previewed and printed through its master.
// It runs modally and ends with 3 (the edit operation's result): it has no confirming close,
// saving is its own command, and closing asks before changes are lost.

#include "designsession.h"
#include "sestava.h"

#include <QDialog>

#include <memory>

class QAction;
class QActionGroup;
class QComboBox;
class QLabel;
class QMenu;
class QScrollArea;
class QSplitter;
class QTabWidget;
class QToolBar;

namespace brix::report {

class DesignSheet;
class DesignerPanel;
class DesignerTree;

class TFormSestE : public QDialog {
    Q_OBJECT
public:
    // The designer of a report component.
    TFormSestE(TSestava& report, const EditRequest& request = {}, QWidget* parent = nullptr);
    // The designer of detail `index` of the report that `master` edits, as its child.
    TFormSestE(TSestDetail& detail, int index, TFormSestE& master);
    ~TFormSestE() override;

    // The opening steps: settings, the data at their first record and the sample values, the
    // tools the report allows, the template as the first snapshot, and the new-template wizard
    // for an empty template. False when the wizard was cancelled: the window does not open.
    bool prepare();
    // The window through the platform's modal execution, once prepared.
    int run();

    design::DesignSession& session() { return *session_; }
    design::TPapir& papir() { return session_->papir; }
    TSestava& component() { return component_; }
    bool isDetailDesigner() const { return master_ != nullptr; }
    // The zoom factor (screen pixels per design unit).
    double zoom() const;
    int zoomIndex() const { return zoomIndex_; }
    void setZoomIndex(int index);

    // ---- tools and modes ---------------------------------------------------------------
    int tool() const { return tool_; }
    void setTool(int code);
    bool pasteMode() const { return pasteMode_; }
    // The choosers' current entries as the tools take them.
    design::ToolChoice toolChoice() const;
    // After an insertion with Ctrl: the item or function chooser moves to its next entry.
    void advanceChooser();

    // ---- commands ----------------------------------------------------------------------
    void NewClick();
    bool SaveClick();
    bool SaveAsClick();
    void DelClick();
    void KonfPrvClick();
    void UndoClick();
    void RedoClick();
    void CutClick();
    void CopyClick();
    void PasteClick();
    void PreviewClick();
    void PrintClick();
    // The report settings at a page (-1 all pages at the first, else the page's index), with a
    // group chosen on "Skupiny".
    void KonfSestClick(int page = -1, int group = -1);
    void KonfigClick();
    void CloseClick();
    void FnInsertClick();
    void FnDeleteClick();
    void FnEditClick();
    void AlignAllClick();
    void AlignSelectedClick();
    void FrontClick();
    void BackClick();
    void RecordClick(TStepDir dir);

    // ---- what the sheet, the panel and the tree report ------------------------------------
    // A change to record (its code); the sheet, panel, tree and commands follow.
    void changed(int code);
    // The selection or a geometry changed without a record (a drag in progress).
    void selectionChanged();
    void geometryChanged();
    // A band was double-clicked: the report settings at "Oddíly" or at "Skupiny".
    void bandDoubleClicked(int section);
    void elementDoubleClicked(int id);
    // A click with paste mode on: the clipboard's elements at the point of the band.
    void pasteAt(int section, int x, int y);
    // A click with an insertion tool.
    void insertAt(int section, int x, int y, bool ctrl);
    // The pointer's design coordinates in the position panel (none: empty).
    void showPosition(const QPoint* design);
    // The keys of the sheet and the tree; true when handled.
    bool sheetKey(QKeyEvent* event);

    // The template text shown, written into the current snapshot.
    const TPredloha& currentText() { return session_->writeCurrent(); }
    // Saves the master's design with a detail's lines (a detail designer saves so).
    bool saveWithDetail(int index, const TPredloha& lines);
    // The title: "Oprava předlohy tiskové sestavy - description (file)".
    QString title() const;

    // ---- controls (named as the form names them) ------------------------------------------
    QAction* ActionNew = nullptr;
    QAction* ActionSave = nullptr;
    QAction* ActionSaveAs = nullptr;
    QAction* ActionDel = nullptr;
    QAction* ActionKonfPrv = nullptr;
    QAction* ActionUndo = nullptr;
    QAction* ActionRedo = nullptr;
    QAction* ActionCut = nullptr;
    QAction* ActionCopy = nullptr;
    QAction* ActionPaste = nullptr;
    QAction* ActionPreview = nullptr;
    QAction* ActionPrint = nullptr;
    QAction* ActionKonfSest = nullptr;
    QAction* ActionKonfig = nullptr;
    QAction* ActionClose = nullptr;
    QAction* ActionFnInsert = nullptr;
    QAction* ActionFnDelete = nullptr;
    QAction* ActionFnEdit = nullptr;
    QAction* ActionAlignAll = nullptr;
    QAction* ActionAlignSelected = nullptr;
    QAction* ActionFront = nullptr;
    QAction* ActionBack = nullptr;
    QAction* ActionFirst = nullptr;
    QAction* ActionPrior = nullptr;
    QAction* ActionNext = nullptr;
    QAction* ActionLast = nullptr;
    QAction* ActionSelect = nullptr; // "Výběr prvku"
    QList<QAction*> ToolActions;     // in the order of design::tools()
    QAction* toolAction(int code) const;
    QTabWidget* ToolPages = nullptr;
    QComboBox* ComboItems = nullptr; // fields or parameters
    QComboBox* ComboGroups = nullptr;
    QComboBox* ComboFunctions = nullptr;
    QComboBox* ComboDetails = nullptr;
    QComboBox* ComboZoom = nullptr;
    QScrollArea* ScrollBox = nullptr;
    DesignSheet* Sheet = nullptr;
    DesignerPanel* Panel = nullptr;
    DesignerTree* Tree = nullptr;
    QLabel* PanelPosition = nullptr;
    QLabel* PanelHint = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build();
    void buildActions();
    void buildMenus(QWidget* host);
    QToolBar* buildToolBar();
    QWidget* buildToolPages();
    void refreshChoosers();
    void updateCommands();
    void refreshAll(); // after a reload: samples, sheet, panel, tree, commands
    // Asks about unsaved changes; true when the window may close (saved, or not wanted).
    bool closeQuery();
    // The report's template set to the lines for a run (preview or print); the data back at
    // the caller's records first and at the first one afterwards.
    bool prepareRunFrom(const TPredloha& lines);
    // Previews or prints the master's template with the lines of one of its details.
    int previewLines(const TPredloha& masterLines);
    TPredloha masterLinesWithDetail();
    void stepData(TStepDir dir);
    bool deleteQuestion();
    bool saveDesign(bool as);

    TSestava& component_; // the component that saves (the master's for a detail)
    TSestavaTyp& report_; // the report whose template is edited
    TFormSestE* master_ = nullptr;
    int detailIndex_ = -1;
    EditRequest request_;
    std::unique_ptr<design::DesignSession> session_;
    int tool_ = design::ToolSelect;
    bool pasteMode_ = false;
    int zoomIndex_ = design::kDefaultZoomIndex;
    bool atBegin_ = true, atEnd_ = true;
    bool closing_ = false;
    bool closeAccepted_ = false;
    bool savedByDetail_ = false;
    QActionGroup* toolGroup_ = nullptr;
};

// Opens the designer of a component (the hook of `TSestava::designerWindow`): 3 once it has
// closed or when its wizard was cancelled.
int openDesigner(TSestava& report, const EditRequest& request);
// The designer of a detail as a child of its master's designer: 8 when it does not open (its
// wizard was cancelled), else 3 once it has closed.
int EditDetail(TSestDetail& detail, int index, TFormSestE& owner);

} // namespace brix::report
