#pragma once
// The designer's property panel: the current element's place and size ("Levý okraj",
// "Horní okraj", "Šířka", "Výška", applied on Enter and when an edit is left; a non-number
// brings the old value back; several selected elements all take the value) and a page of
// properties by the element's kind. A change goes to the current element or to every selected
// element of a matching kind, and the designer records it.

#include "papir.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QToolButton;

namespace brix::report {

class TFormSestE;

class DesignerPanel : public QWidget {
    Q_OBJECT
public:
    explicit DesignerPanel(TFormSestE& window);

    // The current element's values (or empty edits).
    void showCurrent();
    // The place and size edits only (while an element is dragged).
    void showGeometry();
    // The typed value of an edit (0 left, 1 top, 2 width, 3 height) goes to the selection.
    void applyGeometry(int which);

    enum PageIndex {
        PageNone,
        PageText,
        PageLine,
        PageShape,
        PagePicture,
        PageBarcode,
        PagePaintBox
    };
    int pageIndex() const;

    QLineEdit* EditX = nullptr;
    QLineEdit* EditY = nullptr;
    QLineEdit* EditW = nullptr;
    QLineEdit* EditH = nullptr;
    QStackedWidget* Pages = nullptr;
    // Texts
    QPushButton* ButtonPismo = nullptr;
    QToolButton* SBCarT[4] = {}; // the four frame sides
    QComboBox* ComboAlign = nullptr;
    QLineEdit* EditText = nullptr;
    QCheckBox* CheckBlok = nullptr;
    QCheckBox* CheckPromenna = nullptr;
    // Lines
    QToolButton* LineButtons[7] = {}; // sides, the two diagonals, the ellipse
    QComboBox* ComboLineColor = nullptr;
    QSpinBox* EditLineWidth = nullptr;
    QComboBox* ComboLineStyle = nullptr;
    // Shapes
    QComboBox* ComboFillColor = nullptr;
    QComboBox* ComboFillStyle = nullptr;
    QComboBox* ComboPenColor = nullptr;
    QSpinBox* EditPenWidth = nullptr;
    // Pictures
    QComboBox* ComboPicture = nullptr;
    QCheckBox* CheckStretch = nullptr;
    QCheckBox* CheckAspect = nullptr;
    // Barcodes
    QComboBox* ComboSymbology = nullptr;
    QCheckBox* CheckDigit = nullptr;
    QComboBox* ComboBarWidth = nullptr;
    QCheckBox* CheckBarText = nullptr;
    QLineEdit* EditContent = nullptr;
    // Paint boxes
    QSpinBox* EditIndex = nullptr;
    QSpinBox* EditZoom = nullptr;

private:
    QWidget* textPage();
    QWidget* linePage();
    QWidget* shapePage();
    QWidget* picturePage();
    QWidget* barcodePage();
    QWidget* paintBoxPage();
    using KindTest = std::function<bool(int kind)>;
    // Applies a change to the current element, or to every selected one whose kind matches,
    // and records the change's code when anything changed.
    void change(int code, const std::function<bool(TSiReportElement&)>& apply,
                const KindTest& matches);
    void setInt(int code, int TSiReportElement::*member, int value, const KindTest& matches);
    void setBits(int code, int TSiReportElement::*member, int bits, bool on,
                 const KindTest& matches);
    void setText(int code, const QString& text, const KindTest& matches);
    void fontClick();

    TFormSestE& window_;
    bool loading_ = false;
};

} // namespace brix::report
