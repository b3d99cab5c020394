/*
 * Shows and edits the properties of the designer's current element: its position and size, and a
 * page of controls for its kind (text, line, shape, picture, barcode, paint box). showCurrent
 * fills every control from the papir's current element under the loading_ flag, so the signals
 * that filling raises write nothing back. Each control's handler goes through setInt, setBits or
 * setText into change. That function alters every selected element whose kind the given test
 * accepts, and calls the window's changed once, with the handler's code, when at least one value
 * differed. Some kinds keep their own meaning in shared fields: a barcode keeps its symbology in
 * penStyle and its bar width in penWidth, and a paint box keeps its zoom in fillStyle.
 */
#include "designerpanel.h"

#include "barcode.h"
#include "designer.h"
#include "dialogparts.h"
#include "konfprvku.h"
#include "platform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace brix::report {

using namespace design;

namespace {

// Kind tests handed to change: a control's value is applied only to the selected elements the test
// accepts, so in a mixed selection the other kinds stay untouched.
bool isLineKind(int k) {
    return k == KindLine;
}
bool isShapeKind(int k) {
    return k == KindRectangle || k == KindRoundRect || k == KindEllipse;
}
bool isPictureKind(int k) {
    return k == KindPicture;
}
bool isBarcodeKind(int k) {
    return k == KindBarcode;
}
bool isPaintBoxKind(int k) {
    return k == KindPaintBox;
}

// A checkable button of the panel with its caption.
QToolButton* toggle(const QString& text, const QString& tip, QWidget* parent) {
    // Checkable, so toggled reports each state and showCurrent can set the state through
    // setChecked.
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setToolTip(tip);
    b->setCheckable(true);
    return b;
}

} // namespace

// Builds the geometry fields and the stack of kind pages. The window reference is kept for the
// panel's whole life, and every read and write goes through its papir.
DesignerPanel::DesignerPanel(TFormSestE& window) : window_(window) {
    setObjectName(QStringLiteral("Panel"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(2, 2, 2, 2);
    auto* place = new QFormLayout;
    EditX = new QLineEdit(this);
    EditX->setObjectName(QStringLiteral("EditX"));
    EditY = new QLineEdit(this);
    EditY->setObjectName(QStringLiteral("EditY"));
    EditW = new QLineEdit(this);
    EditW->setObjectName(QStringLiteral("EditW"));
    EditH = new QLineEdit(this);
    EditH->setObjectName(QStringLiteral("EditH"));
    place->addRow(QStringLiteral("Levý okraj"), EditX);
    place->addRow(QStringLiteral("Horní okraj"), EditY);
    place->addRow(QStringLiteral("Šířka"), EditW);
    place->addRow(QStringLiteral("Výška"), EditH);
    l->addLayout(place);
    // The lambda passes the field's index to applyGeometry as which: 0 left, 1 top, 2 width, 3
    // height. This is the same order as the box fields there.
    QLineEdit* edits[4] = {EditX, EditY, EditW, EditH};
    for (int i = 0; i < 4; ++i)
        connect(edits[i], &QLineEdit::editingFinished, this, [this, i] { applyGeometry(i); });
    Pages = new QStackedWidget(this);
    Pages->setObjectName(QStringLiteral("Pages"));
    // Page indexes follow the order of addition: the empty page at 0, then text, line, shape,
    // picture, barcode and paint box. showCurrent selects a page by its Page constant as an index,
    // so the two orders must agree.
    Pages->addWidget(new QWidget);
    Pages->addWidget(textPage());
    Pages->addWidget(linePage());
    Pages->addWidget(shapePage());
    Pages->addWidget(picturePage());
    Pages->addWidget(barcodePage());
    Pages->addWidget(paintBoxPage());
    l->addWidget(Pages);
    l->addStretch();
    // Fills the fields for whatever element is current when the panel is built.
    showCurrent();
}

int DesignerPanel::pageIndex() const {
    return Pages->currentIndex();
}

QWidget* DesignerPanel::textPage() {
    auto* w = new QWidget;
    auto* f = new QFormLayout(w);
    ButtonPismo = new QPushButton(QStringLiteral("Písmo..."), w);
    ButtonPismo->setObjectName(QStringLiteral("ButtonPismo"));
    f->addRow(ButtonPismo);
    auto* sides = new QHBoxLayout;
    const char16_t* tips[4] = {u"Levý okraj rámečku", u"Horní okraj rámečku",
                               u"Pravý okraj rámečku", u"Dolní okraj rámečku"};
    const char16_t* marks[4] = {u"▏", u"▔", u"▕", u"▁"};
    // Button i sets or clears flag bit 1 << i on text elements: 1 is the left side of the frame, 2
    // the top, 4 the right and 8 the bottom.
    for (int i = 0; i < 4; ++i) {
        SBCarT[i] = toggle(QString::fromUtf16(marks[i]), QString::fromUtf16(tips[i]), w);
        SBCarT[i]->setObjectName(QStringLiteral("SBCarT%1").arg(i + 1));
        sides->addWidget(SBCarT[i]);
        connect(SBCarT[i], &QToolButton::toggled, this, [this, i](bool on) {
            setBits(ChangeElement, &TSiReportElement::flags, 1 << i, on, isTextKind);
        });
    }
    f->addRow(QStringLiteral("Rámeček:"), sides);
    ComboAlign = new QComboBox(w);
    ComboAlign->setObjectName(QStringLiteral("ComboAlign"));
    // The entry's index is the stored alignment value itself: 0 left, 1 right, 2 centre.
    // showCurrent shows any other stored value as no choice.
    ComboAlign->addItems(
        {QStringLiteral("Vlevo"), QStringLiteral("Vpravo"), QStringLiteral("Uprostřed")});
    f->addRow(QStringLiteral("Zarovnání:"), ComboAlign);
    EditText = new QLineEdit(w);
    EditText->setObjectName(QStringLiteral("EditText"));
    f->addRow(QStringLiteral("Text:"), EditText);
    CheckBlok = new QCheckBox(QStringLiteral("Zarovnávat do bloku"), w);
    CheckPromenna = new QCheckBox(QStringLiteral("Proměnná výška"), w);
    f->addRow(CheckBlok);
    f->addRow(CheckPromenna);
    connect(ButtonPismo, &QPushButton::clicked, this, &DesignerPanel::fontClick);
    connect(ComboAlign, &QComboBox::activated, this, [this](int a) {
        setInt(ChangeAlignment, &TSiReportElement::alignment, a, isTextKind);
    });
    // The page serves every text kind, but the text is written only to labels and variables.
    // showCurrent disables the field for the other kinds.
    connect(EditText, &QLineEdit::editingFinished, this, [this] {
        setText(ChangeText, EditText->text(),
                [](int k) { return k == KindLabel || k == KindVariable; });
    });
    // Justify and variable height are bits of textFlags, not of flags as the frame sides are.
    connect(CheckBlok, &QCheckBox::toggled, this, [this](bool on) {
        setBits(ChangeElement, &TSiReportElement::textFlags, TextJustify, on, isTextKind);
    });
    connect(CheckPromenna, &QCheckBox::toggled, this, [this](bool on) {
        setBits(ChangeElement, &TSiReportElement::textFlags, TextVariableHeight, on, isTextKind);
    });
    return w;
}

QWidget* DesignerPanel::linePage() {
    auto* w = new QWidget;
    auto* f = new QFormLayout(w);
    auto* grid = new QGridLayout;
    const char16_t* marks[7] = {u"▏", u"▔", u"▕", u"▁", u"╱", u"╲", u"◯"};
    const char16_t* tips[7] = {u"Levá strana",
                               u"Horní strana",
                               u"Pravá strana",
                               u"Dolní strana",
                               u"Úhlopříčka zdola nahoru",
                               u"Úhlopříčka shora dolů",
                               u"Elipsa"};
    // Button i is flag bit 1 << i on lines: bits 0 to 3 are the four sides, 4 and 5 the two
    // diagonals, and 6 the ellipse. With all seven buttons on, flags holds 127.
    for (int i = 0; i < 7; ++i) {
        LineButtons[i] = toggle(QString::fromUtf16(marks[i]), QString::fromUtf16(tips[i]), w);
        LineButtons[i]->setObjectName(QStringLiteral("SBCara%1").arg(i + 1));
        grid->addWidget(LineButtons[i], 0, i);
        connect(LineButtons[i], &QToolButton::toggled, this, [this, i](bool on) {
            setBits(ChangeElement, &TSiReportElement::flags, 1 << i, on, isLineKind);
        });
    }
    f->addRow(grid);
    ComboLineColor = new QComboBox(w);
    ComboLineColor->setObjectName(QStringLiteral("ComboLineColor"));
    fillPaletteCombo(ComboLineColor);
    EditLineWidth = spinBox(0, 99, w);
    EditLineWidth->setObjectName(QStringLiteral("EditLineWidth"));
    ComboLineStyle = new QComboBox(w);
    ComboLineStyle->setObjectName(QStringLiteral("ComboLineStyle"));
    ComboLineStyle->addItems({QStringLiteral("plná"), QStringLiteral("čárkovaná"),
                              QStringLiteral("tečkovaná"), QStringLiteral("čerchovaná")});
    f->addRow(QStringLiteral("Barva:"), ComboLineColor);
    f->addRow(QStringLiteral("Šířka:"), EditLineWidth);
    f->addRow(QStringLiteral("Styl:"), ComboLineStyle);
    // The colour stored is the entry's data, not its index in the combo.
    connect(ComboLineColor, &QComboBox::activated, this, [this] {
        setInt(ChangeElement, &TSiReportElement::penColor, ComboLineColor->currentData().toInt(),
               isLineKind);
    });
    // valueChanged fires for every value the spin box passes through, so each arrow step is
    // applied and reported as a change of its own.
    connect(EditLineWidth, &QSpinBox::valueChanged, this,
            [this](int v) { setInt(ChangeElement, &TSiReportElement::penWidth, v, isLineKind); });
    // A style the template gave beyond the four names shows as no choice and stays.
    connect(ComboLineStyle, &QComboBox::activated, this,
            [this](int v) { setInt(ChangeElement, &TSiReportElement::penStyle, v, isLineKind); });
    return w;
}

QWidget* DesignerPanel::shapePage() {
    auto* w = new QWidget;
    auto* f = new QFormLayout(w);
    ComboFillColor = new QComboBox(w);
    ComboFillColor->setObjectName(QStringLiteral("ComboFillColor"));
    fillPaletteCombo(ComboFillColor);
    ComboFillStyle = new QComboBox(w);
    ComboFillStyle->setObjectName(QStringLiteral("ComboFillStyle"));
    // The entry's index is the fill style stored. There are eight names, so showCurrent accepts 0
    // to 7 and shows anything else as no choice.
    ComboFillStyle->addItems({QStringLiteral("plné"), QStringLiteral("prázdné"),
                              QStringLiteral("vodorovné"), QStringLiteral("svislé"),
                              QStringLiteral("šikmé F"), QStringLiteral("šikmé B"),
                              QStringLiteral("svis/vod"), QStringLiteral("šikmé")});
    ComboPenColor = new QComboBox(w);
    ComboPenColor->setObjectName(QStringLiteral("ComboPenColor"));
    fillPaletteCombo(ComboPenColor);
    EditPenWidth = spinBox(0, 99, w);
    EditPenWidth->setObjectName(QStringLiteral("EditPenWidth"));
    f->addRow(QStringLiteral("Výplň:"), ComboFillColor);
    f->addRow(QStringLiteral("Styl výplně:"), ComboFillStyle);
    f->addRow(QStringLiteral("Barva pera:"), ComboPenColor);
    f->addRow(QStringLiteral("Šířka pera:"), EditPenWidth);
    connect(ComboFillColor, &QComboBox::activated, this, [this] {
        setInt(ChangeElement, &TSiReportElement::fillColor, ComboFillColor->currentData().toInt(),
               isShapeKind);
    });
    connect(ComboFillStyle, &QComboBox::activated, this,
            [this](int v) { setInt(ChangeElement, &TSiReportElement::fillStyle, v, isShapeKind); });
    connect(ComboPenColor, &QComboBox::activated, this, [this] {
        setInt(ChangeElement, &TSiReportElement::penColor, ComboPenColor->currentData().toInt(),
               isShapeKind);
    });
    connect(EditPenWidth, &QSpinBox::valueChanged, this,
            [this](int v) { setInt(ChangeElement, &TSiReportElement::penWidth, v, isShapeKind); });
    return w;
}

QWidget* DesignerPanel::picturePage() {
    auto* w = new QWidget;
    auto* f = new QFormLayout(w);
    ComboPicture = new QComboBox(w);
    ComboPicture->setObjectName(QStringLiteral("ComboPicture"));
    ComboPicture->setEditable(true);
    CheckStretch = new QCheckBox(QStringLiteral("Podle okna"), w);
    CheckAspect = new QCheckBox(QStringLiteral("Zachovat poměr stran"), w);
    f->addRow(QStringLiteral("Soubor:"), ComboPicture);
    f->addRow(CheckStretch);
    f->addRow(CheckAspect);
    // The file name is taken both when typing ends and when a listed file is picked. setText
    // records nothing when the name equals the one already stored.
    auto takeFile = [this] { setText(ChangeElement, ComboPicture->currentText(), isPictureKind); };
    connect(ComboPicture->lineEdit(), &QLineEdit::editingFinished, this, takeFile);
    connect(ComboPicture, &QComboBox::activated, this, takeFile);
    // For pictures, OptionStretch and OptionAspect mean fit to the box and keep the aspect ratio.
    // The barcode page reuses the same two bits.
    connect(CheckStretch, &QCheckBox::toggled, this, [this](bool on) {
        setBits(ChangeElement, &TSiReportElement::flags, OptionStretch, on, isPictureKind);
    });
    connect(CheckAspect, &QCheckBox::toggled, this, [this](bool on) {
        setBits(ChangeElement, &TSiReportElement::flags, OptionAspect, on, isPictureKind);
    });
    return w;
}

QWidget* DesignerPanel::barcodePage() {
    auto* w = new QWidget;
    auto* f = new QFormLayout(w);
    ComboSymbology = new QComboBox(w);
    ComboSymbology->setObjectName(QStringLiteral("ComboSymbology"));
    // The symbology is the entry's index in barcodeTable, and the handler below stores that index
    // in penStyle.
    for (const TBCdata& t : barcodeTable())
        ComboSymbology->addItem(QString::fromLatin1(t.name));
    CheckDigit = new QCheckBox(QStringLiteral("Kontrolní číslice"), w);
    ComboBarWidth = new QComboBox(w);
    ComboBarWidth->setObjectName(QStringLiteral("ComboBarWidth"));
    // Each width entry carries its value as data. The handler stores that value in penWidth, and
    // showCurrent finds the entry again through zvetseniText.
    for (const Zvetseni& z : zvetseniTable())
        ComboBarWidth->addItem(QString::fromLatin1(z.text), z.value);
    CheckBarText = new QCheckBox(QStringLiteral("Text"), w);
    EditContent = new QLineEdit(w);
    EditContent->setObjectName(QStringLiteral("EditContent"));
    f->addRow(QStringLiteral("Typ kódu:"), ComboSymbology);
    f->addRow(CheckDigit);
    f->addRow(QStringLiteral("Šířka čar:"), ComboBarWidth);
    f->addRow(CheckBarText);
    f->addRow(QStringLiteral("Obsah:"), EditContent);
    connect(ComboSymbology, &QComboBox::activated, this, [this](int v) {
        setInt(ChangeElement, &TSiReportElement::penStyle, v, isBarcodeKind);
    });
    connect(ComboBarWidth, &QComboBox::activated, this, [this] {
        setInt(ChangeElement, &TSiReportElement::penWidth, ComboBarWidth->currentData().toInt(),
               isBarcodeKind);
    });
    // On a barcode, OptionStretch holds the check digit and OptionAspect the printed text. These
    // are the same bits a picture uses for stretch and aspect.
    connect(CheckDigit, &QCheckBox::toggled, this, [this](bool on) {
        setBits(ChangeElement, &TSiReportElement::flags, OptionStretch, on, isBarcodeKind);
    });
    connect(CheckBarText, &QCheckBox::toggled, this, [this](bool on) {
        setBits(ChangeElement, &TSiReportElement::flags, OptionAspect, on, isBarcodeKind);
    });
    connect(EditContent, &QLineEdit::editingFinished, this,
            [this] { setText(ChangeElement, EditContent->text(), isBarcodeKind); });
    return w;
}

QWidget* DesignerPanel::paintBoxPage() {
    auto* w = new QWidget;
    auto* f = new QFormLayout(w);
    // The index goes to reference, and the zoom, limited to 1 to 6, goes to fillStyle.
    EditIndex = spinBox(0, 9999, w);
    EditIndex->setObjectName(QStringLiteral("EditIndex"));
    EditZoom = spinBox(1, 6, w);
    EditZoom->setObjectName(QStringLiteral("EditZoom"));
    f->addRow(QStringLiteral("Index:"), EditIndex);
    f->addRow(QStringLiteral("Zoom:"), EditZoom);
    connect(EditIndex, &QSpinBox::valueChanged, this, [this](int v) {
        setInt(ChangeElement, &TSiReportElement::reference, v, isPaintBoxKind);
    });
    connect(EditZoom, &QSpinBox::valueChanged, this, [this](int v) {
        setInt(ChangeElement, &TSiReportElement::fillStyle, v, isPaintBoxKind);
    });
    return w;
}

// ---- showing --------------------------------------------------------------------------------

void DesignerPanel::showGeometry() {
    // With no current element, the four fields are cleared and disabled. Otherwise they show only
    // the current element's box even when more elements are selected, though applyGeometry writes
    // to all selected elements.
    const TSesPrvek* p = window_.papir().current();
    QLineEdit* edits[4] = {EditX, EditY, EditW, EditH};
    for (QLineEdit* e : edits)
        e->setEnabled(p != nullptr);
    if (!p) {
        for (QLineEdit* e : edits)
            e->clear();
        return;
    }
    EditX->setText(QString::number(p->e.left));
    EditY->setText(QString::number(p->e.top));
    EditW->setText(QString::number(p->e.width));
    EditH->setText(QString::number(p->e.height));
}

void DesignerPanel::showCurrent() {
    // Stays set for the whole filling. Each setChecked or setValue below can raise a signal whose
    // handler would write back, and change and applyGeometry return at once while this flag is
    // set.
    loading_ = true;
    showGeometry();
    const TSesPrvek* p = window_.papir().current();
    // With nothing current, the kind is taken as 0 and no page's fields are filled below.
    const int kind = p ? p->e.kind : 0;
    int page = PageNone;
    if (isTextKind(kind))
        page = PageText;
    else if (kind == KindLine)
        page = PageLine;
    else if (isShapeKind(kind))
        page = PageShape;
    else if (kind == KindPicture)
        page = PagePicture;
    else if (kind == KindBarcode)
        page = PageBarcode;
    else if (kind == KindPaintBox)
        page = PagePaintBox;
    Pages->setCurrentIndex(page);
    if (p) {
        const TSiReportElement& e = p->e;
        switch (page) {
        case PageText:
            for (int i = 0; i < 4; ++i)
                SBCarT[i]->setChecked(e.flags & (1 << i));
            // A stored value out of range shows as no choice (-1) and keeps its value, since only
            // the user's activation of an entry writes.
            ComboAlign->setCurrentIndex(e.alignment >= 0 && e.alignment <= 2 ? e.alignment : -1);
            EditText->setText(e.text);
            EditText->setEnabled(e.kind == KindLabel || e.kind == KindVariable);
            CheckBlok->setChecked(e.hasFlag(TextJustify));
            CheckPromenna->setChecked(e.hasFlag(TextVariableHeight));
            break;
        case PageLine:
            for (int i = 0; i < 7; ++i)
                LineButtons[i]->setChecked(e.flags & (1 << i));
            showColor(ComboLineColor, e.penColor);
            EditLineWidth->setValue(e.penWidth);
            ComboLineStyle->setCurrentIndex(e.penStyle >= 0 && e.penStyle <= 3 ? e.penStyle : -1);
            break;
        case PageShape:
            showColor(ComboFillColor, e.fillColor);
            ComboFillStyle->setCurrentIndex(e.fillStyle >= 0 && e.fillStyle <= 7 ? e.fillStyle
                                                                                 : -1);
            showColor(ComboPenColor, e.penColor);
            EditPenWidth->setValue(e.penWidth);
            break;
        case PagePicture: {
            ComboPicture->clear();
            // The picture list is rebuilt on every show from the template directory. Each format
            // QImageReader supports becomes a mask, so png gives *.png, and the files are listed
            // by name. A stored name outside the list still shows as the edit text.
            const QString dir = window_.component().templateDirectory();
            QStringList masks;
            for (const QByteArray& f : QImageReader::supportedImageFormats())
                masks << QStringLiteral("*.") + QString::fromLatin1(f);
            if (!dir.isEmpty())
                ComboPicture->addItems(QDir(dir).entryList(masks, QDir::Files, QDir::Name));
            ComboPicture->setCurrentText(e.text);
            CheckStretch->setChecked(e.flags & OptionStretch);
            CheckAspect->setChecked(e.flags & OptionAspect);
            break;
        }
        case PageBarcode:
            ComboSymbology->setCurrentIndex(shownSymbology(e.penStyle));
            ComboBarWidth->setCurrentText(zvetseniText(e.penWidth));
            CheckDigit->setChecked(e.flags & OptionStretch);
            CheckBarText->setChecked(e.flags & OptionAspect);
            EditContent->setText(e.text);
            break;
        case PagePaintBox:
            EditIndex->setValue(e.reference);
            EditZoom->setValue(e.fillStyle);
            break;
        default:
            break;
        }
    }
    loading_ = false;
}

// ---- changing -------------------------------------------------------------------------------

void DesignerPanel::applyGeometry(int which) {
    if (loading_) return;
    TPapir& papir = window_.papir();
    const TSesPrvek* cur = papir.current();
    if (!cur) return;
    QLineEdit* edits[4] = {EditX, EditY, EditW, EditH};
    bool ok = false;
    const int v = edits[which]->text().trimmed().toInt(&ok);
    // Width and height (which 2 and 3) below kMinSize are refused in the same way as text that is
    // not a number.
    if (!ok || (which >= 2 && v < kMinSize)) {
        // Not a number: the old value comes back.
        showGeometry();
        return;
    }
    bool changed = false;
    // Only the edited coordinate is written, so each element keeps its other three values. For
    // example, with three elements selected with widths 30, 40 and 50 and 40 typed as the width,
    // two are changed and the one already 40 is skipped.
    for (int id : papir.selectedIds()) {
        TSesPrvek* p = papir.find(id);
        Box b = p->box();
        int* field[4] = {&b.left, &b.top, &b.width, &b.height};
        if (*field[which] == v) continue;
        *field[which] = v;
        p->setBox(b);
        changed = true;
    }
    // One ChangeMove is recorded for the whole edit, and none when every selected element already
    // had the value.
    if (changed) window_.changed(ChangeMove);
}

void DesignerPanel::change(int code, const std::function<bool(TSiReportElement&)>& apply,
                           const KindTest& matches) {
    if (loading_) return;
    TPapir& papir = window_.papir();
    bool changed = false;
    // Each selected element is looked up by id and skipped when it is absent or its kind fails the
    // test. apply reports whether it altered the element, and the results are ORed, so the window
    // records one change of the given code for the whole selection.
    for (int id : papir.selectedIds()) {
        TSesPrvek* p = papir.find(id);
        if (!p || !matches(p->e.kind)) continue;
        changed |= apply(p->e);
    }
    if (changed) window_.changed(code);
}

void DesignerPanel::setInt(int code, int TSiReportElement::*member, int value,
                           const KindTest& matches) {
    change(
        code,
        [member, value](TSiReportElement& e) {
            // An equal value returns false, so choosing the entry already shown again records
            // nothing.
            if (e.*member == value) return false;
            e.*member = value;
            return true;
        },
        matches);
}

void DesignerPanel::setBits(int code, int TSiReportElement::*member, int bits, bool on,
                            const KindTest& matches) {
    change(
        code,
        [member, bits, on](TSiReportElement& e) {
            // For example, flags 5 with bits 2 turned on gives 7, and flags 5 with bits 1 turned
            // off gives 4. Setting a bit that is already set returns false.
            const int v = on ? (e.*member | bits) : (e.*member & ~bits);
            if (v == e.*member) return false;
            e.*member = v;
            return true;
        },
        matches);
}

void DesignerPanel::setText(int code, const QString& text, const KindTest& matches) {
    change(
        code,
        [&text](TSiReportElement& e) {
            if (e.text == text) return false;
            e.text = text;
            return true;
        },
        matches);
}

void DesignerPanel::fontClick() {
    // The dialog opens only for a current text element and starts from that element's font. The
    // chosen font then goes to every selected text element, not only the current one.
    TSesPrvek* cur = window_.papir().current();
    if (!cur || !isTextKind(cur->e.kind)) return;
    const TSiReportElement& e = cur->e;
    TDlgPismo dialog(FontChoice{e.fontName, e.fontSize, e.fontColor, e.fontStyle, e.charset},
                     window_.session().settings.pismaAbec, this);
    // Cancelling the dialog changes nothing and records nothing.
    if (Platform::current().execModal(dialog) != QDialog::Accepted) return;
    const FontChoice f = dialog.Page->choice();
    change(
        ChangeFont,
        [f](TSiReportElement& x) {
            // The whole element is compared before and after, so choosing the font it already has
            // records no change.
            const TSiReportElement before = x;
            x.fontName = f.name;
            x.fontSize = f.size;
            x.fontColor = f.color;
            x.fontStyle = f.style;
            x.charset = f.charset;
            return !(before == x);
        },
        isTextKind);
}

} // namespace brix::report
