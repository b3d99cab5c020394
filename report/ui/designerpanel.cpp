#include "designerpanel.h"

#include "barcode.h"
#include "designer.h"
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

bool isLineKind(int k) {
    return k == KindLine;
}
bool isShapeKind(int k) {
    return k == KindRectangle || k == KindRoundRect || k == KindEllipse;
}

// A checkable button of the panel with its caption.
QToolButton* toggle(const QString& text, const QString& tip, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setToolTip(tip);
    b->setCheckable(true);
    return b;
}

QSpinBox* spin(int low, int high, QWidget* parent) {
    auto* s = new QSpinBox(parent);
    s->setRange(low, high);
    return s;
}

} // namespace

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
    QLineEdit* edits[4] = {EditX, EditY, EditW, EditH};
    for (int i = 0; i < 4; ++i)
        connect(edits[i], &QLineEdit::editingFinished, this, [this, i] { applyGeometry(i); });
    Pages = new QStackedWidget(this);
    Pages->setObjectName(QStringLiteral("Pages"));
    Pages->addWidget(new QWidget);
    Pages->addWidget(textPage());
    Pages->addWidget(linePage());
    Pages->addWidget(shapePage());
    Pages->addWidget(picturePage());
    Pages->addWidget(barcodePage());
    Pages->addWidget(paintBoxPage());
    l->addWidget(Pages);
    l->addStretch();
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
    for (int i = 0; i < 4; ++i) {
        SBCarT[i] = toggle(QString::fromUtf16(marks[i]), QString::fromUtf16(tips[i]), w);
        SBCarT[i]->setObjectName(QStringLiteral("SBCarT%1").arg(i + 1));
        sides->addWidget(SBCarT[i]);
        const int bit = 1 << i;
        connect(SBCarT[i], &QToolButton::toggled, this, [this, bit](bool on) {
            change(
                ChangeElement,
                [bit, on](TSiReportElement& e) {
                    const int f = on ? (e.flags | bit) : (e.flags & ~bit);
                    if (f == e.flags) return false;
                    e.flags = f;
                    return true;
                },
                isTextKind);
        });
    }
    f->addRow(QStringLiteral("Rámeček:"), sides);
    ComboAlign = new QComboBox(w);
    ComboAlign->setObjectName(QStringLiteral("ComboAlign"));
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
        change(
            ChangeAlignment,
            [a](TSiReportElement& e) {
                if (e.alignment == a) return false;
                e.alignment = a;
                return true;
            },
            isTextKind);
    });
    connect(EditText, &QLineEdit::editingFinished, this, [this] {
        const QString t = EditText->text();
        change(
            ChangeText,
            [t](TSiReportElement& e) {
                if (e.text == t) return false;
                e.text = t;
                return true;
            },
            [](int k) { return k == KindLabel || k == KindVariable; });
    });
    auto flagBox = [this](QCheckBox* c, int flag) {
        connect(c, &QCheckBox::toggled, this, [this, flag](bool on) {
            change(
                ChangeElement,
                [flag, on](TSiReportElement& e) {
                    const int f = on ? (e.textFlags | flag) : (e.textFlags & ~flag);
                    if (f == e.textFlags) return false;
                    e.textFlags = f;
                    return true;
                },
                isTextKind);
        });
    };
    flagBox(CheckBlok, TextJustify);
    flagBox(CheckPromenna, TextVariableHeight);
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
    for (int i = 0; i < 7; ++i) {
        LineButtons[i] = toggle(QString::fromUtf16(marks[i]), QString::fromUtf16(tips[i]), w);
        LineButtons[i]->setObjectName(QStringLiteral("SBCara%1").arg(i + 1));
        grid->addWidget(LineButtons[i], 0, i);
        const int bit = 1 << i;
        connect(LineButtons[i], &QToolButton::toggled, this, [this, bit](bool on) {
            change(
                ChangeElement,
                [bit, on](TSiReportElement& e) {
                    const int f = on ? (e.flags | bit) : (e.flags & ~bit);
                    if (f == e.flags) return false;
                    e.flags = f;
                    return true;
                },
                isLineKind);
        });
    }
    f->addRow(grid);
    ComboLineColor = new QComboBox(w);
    ComboLineColor->setObjectName(QStringLiteral("ComboLineColor"));
    fillPaletteCombo(ComboLineColor);
    EditLineWidth = spin(0, 99, w);
    EditLineWidth->setObjectName(QStringLiteral("EditLineWidth"));
    ComboLineStyle = new QComboBox(w);
    ComboLineStyle->setObjectName(QStringLiteral("ComboLineStyle"));
    ComboLineStyle->addItems({QStringLiteral("plná"), QStringLiteral("čárkovaná"),
                              QStringLiteral("tečkovaná"), QStringLiteral("čerchovaná")});
    f->addRow(QStringLiteral("Barva:"), ComboLineColor);
    f->addRow(QStringLiteral("Šířka:"), EditLineWidth);
    f->addRow(QStringLiteral("Styl:"), ComboLineStyle);
    connect(ComboLineColor, &QComboBox::activated, this, [this] {
        const int c = ComboLineColor->currentData().toInt();
        change(
            ChangeElement,
            [c](TSiReportElement& e) {
                if (e.penColor == c) return false;
                e.penColor = c;
                return true;
            },
            isLineKind);
    });
    connect(EditLineWidth, &QSpinBox::valueChanged, this, [this](int v) {
        change(
            ChangeElement,
            [v](TSiReportElement& e) {
                if (e.penWidth == v) return false;
                e.penWidth = v;
                return true;
            },
            isLineKind);
    });
    // A style the template gave beyond the four names shows as no choice and stays.
    connect(ComboLineStyle, &QComboBox::activated, this, [this](int v) {
        change(
            ChangeElement,
            [v](TSiReportElement& e) {
                if (e.penStyle == v) return false;
                e.penStyle = v;
                return true;
            },
            isLineKind);
    });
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
    ComboFillStyle->addItems({QStringLiteral("plné"), QStringLiteral("prázdné"),
                              QStringLiteral("vodorovné"), QStringLiteral("svislé"),
                              QStringLiteral("šikmé F"), QStringLiteral("šikmé B"),
                              QStringLiteral("svis/vod"), QStringLiteral("šikmé")});
    ComboPenColor = new QComboBox(w);
    ComboPenColor->setObjectName(QStringLiteral("ComboPenColor"));
    fillPaletteCombo(ComboPenColor);
    EditPenWidth = spin(0, 99, w);
    EditPenWidth->setObjectName(QStringLiteral("EditPenWidth"));
    f->addRow(QStringLiteral("Výplň:"), ComboFillColor);
    f->addRow(QStringLiteral("Styl výplně:"), ComboFillStyle);
    f->addRow(QStringLiteral("Barva pera:"), ComboPenColor);
    f->addRow(QStringLiteral("Šířka pera:"), EditPenWidth);
    auto intChange = [this](int TSiReportElement::*member, int v) {
        change(
            ChangeElement,
            [member, v](TSiReportElement& e) {
                if (e.*member == v) return false;
                e.*member = v;
                return true;
            },
            isShapeKind);
    };
    connect(ComboFillColor, &QComboBox::activated, this, [this, intChange] {
        intChange(&TSiReportElement::fillColor, ComboFillColor->currentData().toInt());
    });
    connect(ComboFillStyle, &QComboBox::activated, this,
            [intChange](int v) { intChange(&TSiReportElement::fillStyle, v); });
    connect(ComboPenColor, &QComboBox::activated, this, [this, intChange] {
        intChange(&TSiReportElement::penColor, ComboPenColor->currentData().toInt());
    });
    connect(EditPenWidth, &QSpinBox::valueChanged, this,
            [intChange](int v) { intChange(&TSiReportElement::penWidth, v); });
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
    auto isPicture = [](int k) { return k == KindPicture; };
    connect(ComboPicture->lineEdit(), &QLineEdit::editingFinished, this, [this, isPicture] {
        const QString t = ComboPicture->currentText();
        change(
            ChangeElement,
            [t](TSiReportElement& e) {
                if (e.text == t) return false;
                e.text = t;
                return true;
            },
            isPicture);
    });
    connect(ComboPicture, &QComboBox::activated, this,
            [this] { ComboPicture->lineEdit()->editingFinished(); });
    for (auto [box, flag] :
         {std::pair{CheckStretch, int(OptionStretch)}, std::pair{CheckAspect, int(OptionAspect)}})
        connect(box, &QCheckBox::toggled, this, [this, flag = flag, isPicture](bool on) {
            change(
                ChangeElement,
                [flag, on](TSiReportElement& e) {
                    const int f = on ? (e.flags | flag) : (e.flags & ~flag);
                    if (f == e.flags) return false;
                    e.flags = f;
                    return true;
                },
                isPicture);
        });
    return w;
}

QWidget* DesignerPanel::barcodePage() {
    auto* w = new QWidget;
    auto* f = new QFormLayout(w);
    ComboSymbology = new QComboBox(w);
    ComboSymbology->setObjectName(QStringLiteral("ComboSymbology"));
    for (const TBCdata& t : barcodeTable())
        ComboSymbology->addItem(QString::fromLatin1(t.name));
    CheckDigit = new QCheckBox(QStringLiteral("Kontrolní číslice"), w);
    ComboBarWidth = new QComboBox(w);
    ComboBarWidth->setObjectName(QStringLiteral("ComboBarWidth"));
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
    auto isBarcode = [](int k) { return k == KindBarcode; };
    auto set = [this, isBarcode](int TSiReportElement::*member, int v) {
        change(
            ChangeElement,
            [member, v](TSiReportElement& e) {
                if (e.*member == v) return false;
                e.*member = v;
                return true;
            },
            isBarcode);
    };
    connect(ComboSymbology, &QComboBox::activated, this,
            [set](int v) { set(&TSiReportElement::penStyle, v); });
    connect(ComboBarWidth, &QComboBox::activated, this, [this, set] {
        set(&TSiReportElement::penWidth, ComboBarWidth->currentData().toInt());
    });
    for (auto [box, flag] :
         {std::pair{CheckDigit, int(OptionStretch)}, std::pair{CheckBarText, int(OptionAspect)}})
        connect(box, &QCheckBox::toggled, this, [this, flag = flag, isBarcode](bool on) {
            change(
                ChangeElement,
                [flag, on](TSiReportElement& e) {
                    const int f = on ? (e.flags | flag) : (e.flags & ~flag);
                    if (f == e.flags) return false;
                    e.flags = f;
                    return true;
                },
                isBarcode);
        });
    connect(EditContent, &QLineEdit::editingFinished, this, [this, isBarcode] {
        const QString t = EditContent->text();
        change(
            ChangeElement,
            [t](TSiReportElement& e) {
                if (e.text == t) return false;
                e.text = t;
                return true;
            },
            isBarcode);
    });
    return w;
}

QWidget* DesignerPanel::paintBoxPage() {
    auto* w = new QWidget;
    auto* f = new QFormLayout(w);
    EditIndex = spin(0, 9999, w);
    EditIndex->setObjectName(QStringLiteral("EditIndex"));
    EditZoom = spin(1, 6, w);
    EditZoom->setObjectName(QStringLiteral("EditZoom"));
    f->addRow(QStringLiteral("Index:"), EditIndex);
    f->addRow(QStringLiteral("Zoom:"), EditZoom);
    auto isBox = [](int k) { return k == KindPaintBox; };
    for (auto [box, member] : {std::pair{EditIndex, &TSiReportElement::reference},
                               std::pair{EditZoom, &TSiReportElement::fillStyle}})
        connect(box, &QSpinBox::valueChanged, this, [this, member = member, isBox](int v) {
            change(
                ChangeElement,
                [member, v](TSiReportElement& e) {
                    if (e.*member == v) return false;
                    e.*member = v;
                    return true;
                },
                isBox);
        });
    return w;
}

// ---- showing --------------------------------------------------------------------------------

void DesignerPanel::showGeometry() {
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
    loading_ = true;
    showGeometry();
    const TSesPrvek* p = window_.papir().current();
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
    if (!ok || (which >= 2 && v < kMinSize)) {
        // Not a number: the old value comes back.
        showGeometry();
        return;
    }
    bool changed = false;
    for (int id : papir.selectedIds()) {
        TSesPrvek* p = papir.find(id);
        Box b = p->box();
        int* field[4] = {&b.left, &b.top, &b.width, &b.height};
        if (*field[which] == v) continue;
        *field[which] = v;
        p->setBox(b);
        changed = true;
    }
    if (changed) window_.changed(ChangeMove);
}

void DesignerPanel::change(int code, const std::function<bool(TSiReportElement&)>& apply,
                           const std::function<bool(int)>& matches) {
    if (loading_) return;
    TPapir& papir = window_.papir();
    bool changed = false;
    for (int id : papir.selectedIds()) {
        TSesPrvek* p = papir.find(id);
        if (!p || !matches(p->e.kind)) continue;
        changed |= apply(p->e);
    }
    if (changed) window_.changed(code);
}

void DesignerPanel::fontClick() {
    TSesPrvek* cur = window_.papir().current();
    if (!cur || !isTextKind(cur->e.kind)) return;
    const TSiReportElement& e = cur->e;
    TDlgPismo dialog(FontChoice{e.fontName, e.fontSize, e.fontColor, e.fontStyle, e.charset},
                     window_.session().settings.pismaAbec, this);
    if (Platform::current().execModal(dialog) != QDialog::Accepted) return;
    const FontChoice f = dialog.Page->choice();
    change(
        ChangeFont,
        [f](TSiReportElement& x) {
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
