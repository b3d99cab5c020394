/*
 * Builds the designer's element dialogs and the helpers they share. FontPage turns a FontChoice
 * into widget states with setChoice, reads them back with choice, and redraws its sample on most
 * edits; TDlgPismo shows that page alone and TDlgKonfPrvku adds it as its second tab.
 * TDlgKonfPrvku and TDlgCarovyKod each keep a copy of the element they were given and build their
 * result in element() by overwriting that copy with widget values, so any field a dialog does not
 * show passes through unchanged. The item chooser of the properties dialog is refilled from the
 * session each time the kind changes.
 */
#include "konfprvku.h"

#include "barcode.h"
#include "dialogparts.h"
#include "fonts.h"
#include "platform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace brix::report {

using namespace design;

namespace {

// A character set entry: the numeric code stored in a font choice and the name shown in the
// chooser.
struct Charset {
    int code;
    const char16_t* name;
};
// The order here is the order of the "Skript:" chooser; each code goes in as item data, so lookups
// by code with findData do not depend on this order.
constexpr Charset kCharsets[] = {
    {0, u"západní"},          {161, u"řecký"},    {162, u"turecký"}, {186, u"pobaltský"},
    {238, u"středoevropský"}, {204, u"cyrilice"}, {2, u"symboly"},   {1, u"default"},
};

// The buttons "OK" and "Storno" of a dialog.

void setFlag(int& bits, int flag, bool on) {
    // Sets or clears only the given bits, in place, leaving the others; for example bits 5 with
    // flag 4 turned off gives 1, and bits 1 with flag 4 turned on gives 5.
    bits = on ? (bits | flag) : (bits & ~flag);
}

// Names for alignment values 0, 1 and 2 in that order, because the combo row is used directly as
// the stored alignment. The list is built once, on the first call.
const QStringList& alignmentNames() {
    static const QStringList names{QStringLiteral("Vlevo"), QStringLiteral("Vpravo"),
                                   QStringLiteral("Uprostřed")};
    return names;
}

} // namespace

// Loads the first 16 palette entries and stores each colour value as item data, so showColor and
// chosenColor can go between a colour value and a row.
void fillPaletteCombo(QComboBox* combo) {
    for (int i = 0; i < 16; ++i)
        combo->addItem(QString::fromUtf8(palette()[i].name), palette()[i].value);
}

// findData gives -1 for a colour that is not on the palette, so the chooser then shows no choice.
void showColor(QComboBox* combo, int color) {
    combo->setCurrentIndex(combo->findData(color));
}

// With no row chosen the caller's old colour comes back, so an off-palette colour survives any
// edit that never touches the chooser.
int chosenColor(const QComboBox* combo, int old) {
    return combo->currentIndex() < 0 ? old : combo->currentData().toInt();
}

void fillCharsetCombo(QComboBox* combo) {
    for (const Charset& c : kCharsets)
        combo->addItem(QString::fromUtf16(c.name), c.code);
}

// The three fixed screen fonts come first, then each installed family that is not already listed,
// added once. Sorting happens before the three "Roman" printer fonts are appended, so those always
// end the list; when sorting, the fixed screen fonts are mixed in alphabetically with the rest.
QStringList designerFonts(bool alphabetical) {
    QStringList screen{QStringLiteral("Arial"), QStringLiteral("Courier New"),
                       QStringLiteral("Times New Roman")};
    for (const QString& f : QFontDatabase::families())
        if (!screen.contains(f)) screen << f;
    if (alphabetical) screen.sort(Qt::CaseInsensitive);
    return screen << QStringLiteral("Roman 10cpi") << QStringLiteral("Roman 12cpi")
                  << QStringLiteral("Roman 17cpi");
}

// ---- the font page ------------------------------------------------------------------------

FontPage::FontPage(bool alphabetical, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FontPage"));
    auto* form = new QFormLayout(this);
    ComboFont = new QComboBox(this);
    ComboFont->setObjectName(QStringLiteral("ComboFont"));
    // Editable so that a font name not in the list can be typed in; choice() reads the text, not
    // the row.
    ComboFont->setEditable(true);
    ComboFont->addItems(designerFonts(alphabetical));
    EditSize = spinBox(1, 999, this);
    EditSize->setObjectName(QStringLiteral("EditSize"));
    ComboColor = new QComboBox(this);
    ComboColor->setObjectName(QStringLiteral("ComboColor"));
    fillPaletteCombo(ComboColor);
    ComboScript = new QComboBox(this);
    ComboScript->setObjectName(QStringLiteral("ComboScript"));
    fillCharsetCombo(ComboScript);
    form->addRow(QStringLiteral("Typ písma:"), ComboFont);
    form->addRow(QStringLiteral("Velikost:"), EditSize);
    form->addRow(QStringLiteral("Barva:"), ComboColor);
    form->addRow(QStringLiteral("Skript:"), ComboScript);
    auto* styles = new QHBoxLayout;
    CheckBold = new QCheckBox(QStringLiteral("Tučné"), this);
    CheckItalic = new QCheckBox(QStringLiteral("Kurzíva"), this);
    CheckUnderline = new QCheckBox(QStringLiteral("Podtržení"), this);
    CheckStrike = new QCheckBox(QStringLiteral("Přeškrtnutí"), this);
    for (QCheckBox* c : {CheckBold, CheckItalic, CheckUnderline, CheckStrike}) {
        styles->addWidget(c);
        // Each style box redraws the sample; the script chooser gets no such connection, because
        // the sample does not use the character set.
        connect(c, &QCheckBox::toggled, this, &FontPage::showSample);
    }
    form->addRow(styles);
    LabelSample = new QLabel(QStringLiteral("ÁBČĎábčď"), this);
    LabelSample->setObjectName(QStringLiteral("LabelSample"));
    LabelSample->setMinimumHeight(60);
    LabelSample->setAlignment(Qt::AlignCenter);
    LabelSample->setFrameShape(QFrame::StyledPanel);
    form->addRow(LabelSample);
    // These connections are made last, after LabelSample exists, because showSample writes to it
    // and filling the choosers emits these signals.
    connect(ComboFont, &QComboBox::currentTextChanged, this, &FontPage::showSample);
    connect(EditSize, &QSpinBox::valueChanged, this, &FontPage::showSample);
    connect(ComboColor, &QComboBox::currentIndexChanged, this, &FontPage::showSample);
}

// color_ keeps the incoming colour so that choice() can return it when showColor finds no palette
// row for it. The final showSample covers the case where no setter changed a value, so no signal
// fired to draw the sample.
void FontPage::setChoice(const FontChoice& f) {
    ComboFont->setCurrentText(f.name);
    EditSize->setValue(f.size);
    color_ = f.color;
    showColor(ComboColor, f.color);
    // An unknown charset code leaves the script chooser empty, which choice() then reads back as
    // 1.
    ComboScript->setCurrentIndex(ComboScript->findData(f.charset));
    CheckBold->setChecked(f.style & StyleBold);
    CheckItalic->setChecked(f.style & StyleItalic);
    CheckUnderline->setChecked(f.style & StyleUnderline);
    CheckStrike->setChecked(f.style & StyleStrikeOut);
    showSample();
}

FontChoice FontPage::choice() const {
    FontChoice f;
    // The name is trimmed and cut to 32 characters; for example "  Arial  " becomes "Arial".
    f.name = ComboFont->currentText().trimmed().left(32);
    f.size = EditSize->value();
    f.color = chosenColor(ComboColor, color_);
    // Code 1 when no row is chosen, the same as the FontChoice default.
    f.charset = ComboScript->currentIndex() < 0 ? 1 : ComboScript->currentData().toInt();
    // The style is rebuilt from the four boxes only, so any other bits in the incoming style are
    // dropped.
    f.style = (CheckBold->isChecked() ? StyleBold : 0) |
              (CheckItalic->isChecked() ? StyleItalic : 0) |
              (CheckUnderline->isChecked() ? StyleUnderline : 0) |
              (CheckStrike->isChecked() ? StyleStrikeOut : 0);
    return f;
}

// Reads the current choice back from the widgets and applies it to the sample label; nothing here
// changes the choice itself.
void FontPage::showSample() {
    const FontChoice f = choice();
    QFont font(substituteFontFamily(f.name));
    // The size is clamped for the sample only: a choice of 200 is previewed at 72 points while
    // choice() still reports 200.
    font.setPointSize(std::clamp(f.size, 1, 72));
    font.setBold(f.style & StyleBold);
    font.setItalic(f.style & StyleItalic);
    font.setUnderline(f.style & StyleUnderline);
    font.setStrikeOut(f.style & StyleStrikeOut);
    LabelSample->setFont(font);
    // The stored colour has red in the low byte, green in the next and blue in the third; for
    // example 0x0000FF gives pure red, written into the style sheet as #ff0000.
    const QColor c(f.color & 0xFF, (f.color >> 8) & 0xFF, (f.color >> 16) & 0xFF);
    LabelSample->setStyleSheet(QStringLiteral("color: %1; background: white").arg(c.name()));
}

// The dialog has no result accessor of its own; the chosen font is read through the public Page.
TDlgPismo::TDlgPismo(const FontChoice& font, bool alphabetical, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("DlgPismo"));
    setWindowTitle(QStringLiteral("Písmo prvku"));
    auto* l = new QVBoxLayout(this);
    Page = new FontPage(alphabetical, this);
    // setChoice both loads the widgets and draws the first sample.
    Page->setChoice(font);
    l->addWidget(Page);
    l->addWidget(okCancelButtons(this));
}

// ---- the properties of a text element -------------------------------------------------------

TDlgKonfPrvku::TDlgKonfPrvku(DesignSession& session, const TSiReportElement& element, bool fontOnly,
                             std::function<void(int)> editFunction, QWidget* parent)
    : QDialog(parent), session_(session), element_(element), fontOnly_(fontOnly),
      editFunction_(std::move(editFunction)) {
    setObjectName(QStringLiteral("DlgKonfPrvku"));
    setWindowTitle(QStringLiteral("Nastavení vlastností prvku"));
    auto* l = new QVBoxLayout(this);
    Pages = new QTabWidget(this);
    Pages->setObjectName(QStringLiteral("Pages"));
    l->addWidget(Pages);

    // The first tab, "Základní vlastnosti": position and size, text layout, kind and referenced
    // item, the extra options and the frame sides.
    auto* basic = new QWidget;
    auto* grid = new QVBoxLayout(basic);
    auto* place = new QFormLayout;
    EditLevy = spinBox(-9999, 99999, basic);
    EditHorni = spinBox(-9999, 99999, basic);
    // Width and height cannot be set below kMinSize.
    EditSirka = spinBox(kMinSize, 99999, basic);
    EditVyska = spinBox(kMinSize, 99999, basic);
    ComboZarovnani = new QComboBox(basic);
    ComboZarovnani->addItems(alignmentNames());
    EditRoztec = spinBox(-999, 999, basic);
    EditSklon = spinBox(-360, 360, basic);
    place->addRow(QStringLiteral("Levý:"), EditLevy);
    place->addRow(QStringLiteral("Horní:"), EditHorni);
    place->addRow(QStringLiteral("Šířka:"), EditSirka);
    place->addRow(QStringLiteral("Výška:"), EditVyska);
    place->addRow(QStringLiteral("Zarovnání:"), ComboZarovnani);
    place->addRow(QStringLiteral("Rozteč znaků:"), EditRoztec);
    place->addRow(QStringLiteral("Sklon textu:"), EditSklon);
    ComboTyp = new QComboBox(basic);
    ComboTyp->setObjectName(QStringLiteral("ComboTyp"));
    // Every kind from KindLabel to KindFunction is listed in order, with its number as item data;
    // an element kind outside that range later finds no row and shows no choice.
    for (int kind = KindLabel; kind <= KindFunction; ++kind)
        ComboTyp->addItem(elementKindName(kind), kind);
    ComboPolozka = new QComboBox(basic);
    ComboPolozka->setObjectName(QStringLiteral("ComboPolozka"));
    EditText = new QLineEdit(basic);
    EditText->setObjectName(QStringLiteral("EditText"));
    ComboSledovat = new QComboBox(basic);
    ComboSledovat->addItems({QStringLiteral("Pořadového čísla"), QStringLiteral("Názvu položky")});
    place->addRow(QStringLiteral("Typ prvku:"), ComboTyp);
    place->addRow(QStringLiteral("Položka:"), ComboPolozka);
    place->addRow(QStringLiteral("Text:"), EditText);
    place->addRow(QStringLiteral("Sledovat podle:"), ComboSledovat);
    grid->addLayout(place);
    auto* more = new QGroupBox(QStringLiteral("Další vlastnosti:"), basic);
    auto* ml = new QVBoxLayout(more);
    CheckViceradkovy = new QCheckBox(QStringLiteral("Víceřádkový text"), more);
    CheckPromenna = new QCheckBox(QStringLiteral("Proměnná výška"), more);
    CheckBlok = new QCheckBox(QStringLiteral("Zarovnat do bloku"), more);
    CheckRtf = new QCheckBox(QStringLiteral("RTF formát textu"), more);
    CheckPodleOkna = new QCheckBox(QStringLiteral("Velikost podle okna"), more);
    CheckPomer = new QCheckBox(QStringLiteral("Zachovat poměr stran"), more);
    ButtonFunkce = new QPushButton(QStringLiteral("Funkce ..."), more);
    for (QWidget* w :
         std::initializer_list<QWidget*>{CheckViceradkovy, CheckPromenna, CheckBlok, CheckRtf,
                                         CheckPodleOkna, CheckPomer, ButtonFunkce})
        ml->addWidget(w);
    grid->addWidget(more);
    auto* frames = new QGroupBox(QStringLiteral("Rámování:"), basic);
    auto* fl = new QHBoxLayout(frames);
    // The four boxes match the low four bits of flags, in this order: Vlevo is bit 1, Nahoře 2,
    // Vpravo 4 and Dole 8.
    const char16_t* sides[4] = {u"Vlevo", u"Nahoře", u"Vpravo", u"Dole"};
    for (int i = 0; i < 4; ++i) {
        CheckRamy[i] = new QCheckBox(QString::fromUtf16(sides[i]), frames);
        fl->addWidget(CheckRamy[i]);
    }
    grid->addWidget(frames);
    Pages->addTab(basic, QStringLiteral("Základní vlastnosti"));

    // Created without a parent; addTab makes the tab widget its parent. Whether the font list is
    // sorted comes from the session settings.
    Font = new FontPage(session.settings.pismaAbec);
    Pages->addTab(Font, QStringLiteral("Písmo prvku"));
    l->addWidget(okCancelButtons(this));

    const TSiReportElement& e = element_;
    EditLevy->setValue(e.left);
    EditHorni->setValue(e.top);
    EditSirka->setValue(e.width);
    EditVyska->setValue(e.height);
    // Only values 0 to 2 have a row; any other stored alignment shows no choice, and element()
    // then leaves the alignment as it was.
    ComboZarovnani->setCurrentIndex(e.alignment >= 0 && e.alignment <= 2 ? e.alignment : -1);
    EditRoztec->setValue(e.spacing);
    EditSklon->setValue(e.angle);
    // Set before the connection below, so loading the kind does not run kindChanged; that is
    // called once, explicitly, at the end.
    ComboTyp->setCurrentIndex(ComboTyp->findData(e.kind));
    EditText->setText(e.text);
    ComboSledovat->setCurrentIndex(e.tracksByName() ? 1 : 0);
    CheckViceradkovy->setChecked(e.hasFlag(TextMultiLine));
    CheckPromenna->setChecked(e.hasFlag(TextVariableHeight));
    CheckBlok->setChecked(e.hasFlag(TextJustify));
    CheckRtf->setChecked(e.hasFlag(TextRtf));
    // OptionStretch and OptionAspect live in flags beside the frame bits, while the four text
    // options live in textFlags.
    CheckPodleOkna->setChecked(e.flags & OptionStretch);
    CheckPomer->setChecked(e.flags & OptionAspect);
    for (int i = 0; i < 4; ++i)
        CheckRamy[i]->setChecked(e.flags & (1 << i));
    Font->setChoice(FontChoice{e.fontName, e.fontSize, e.fontColor, e.fontStyle, e.charset});
    // Fills the item chooser for the element's own kind, so it restores the stored reference.
    fillItems();
    connect(ComboTyp, &QComboBox::currentIndexChanged, this, &TDlgKonfPrvku::kindChanged);
    // The current row is passed to the callback as the function's index; the items are refilled
    // afterwards so the list shows whatever the session now holds.
    connect(ButtonFunkce, &QPushButton::clicked, this, [this] {
        if (editFunction_ && ComboPolozka->currentIndex() >= 0)
            editFunction_(ComboPolozka->currentIndex());
        fillItems();
    });
    kindChanged();
    // Both pages are still built and loaded, and only the first tab is hidden; element() then
    // takes just the font.
    if (fontOnly) {
        // Several elements: the font goes to every selected text element.
        Pages->setTabVisible(0, false);
        Pages->setCurrentIndex(1);
    }
}

// Rebuilds ComboPolozka for the kind chosen in ComboTyp. When that kind is the element's own, its
// stored reference is restored; otherwise the current row number is carried over to the new list.
// For example, switching from a field at row 3 to parameters keeps row 3 when there are at least
// four parameters and shows no choice otherwise.
void TDlgKonfPrvku::fillItems() {
    const int kind = ComboTyp->currentData().toInt();
    const int keep = kind == element_.kind ? element_.reference : ComboPolozka->currentIndex();
    // Signals are blocked while the list is cleared and refilled, so the passing index changes
    // reach no listener.
    ComboPolozka->blockSignals(true);
    ComboPolozka->clear();
    switch (kind) {
    case KindField:
    case KindFieldLabel:
        ComboPolozka->addItems(session_.fieldChoices());
        break;
    case KindParameter:
        ComboPolozka->addItems(session_.parameterChoices());
        break;
    case KindFunction:
        ComboPolozka->addItems(session_.functionChoices());
        break;
    // Five fixed variables, then two entries per report group; with two groups the list has nine
    // entries, and group 2's pair sits at rows 7 and 8.
    case KindVariable: {
        QStringList v{QStringLiteral("Datum tisku"), QStringLiteral("Čas tisku"),
                      QStringLiteral("Číslo řádku"), QStringLiteral("Číslo stránky"),
                      QStringLiteral("Počet stran")};
        for (int g = 1; g <= int(session_.papir.definition().groups.size()); ++g)
            v << QStringLiteral("Číslo ř. ve sk. %1").arg(g)
              << QStringLiteral("Číslo skupiny %1").arg(g);
        ComboPolozka->addItems(v);
        break;
    }
    // Labels and any other kind leave the list empty, so the index below becomes -1.
    default:
        break;
    }
    ComboPolozka->setCurrentIndex(keep >= 0 && keep < ComboPolozka->count() ? keep : -1);
    ComboPolozka->blockSignals(false);
}

// Refills the items and enables only what the chosen kind uses: labels have no item, "Sledovat
// podle" is for fields, field labels and functions, free text for labels and variables, the
// function button only for functions when a callback was given, and the two window options only
// for fields.
void TDlgKonfPrvku::kindChanged() {
    const int kind = ComboTyp->currentData().toInt();
    fillItems();
    ComboPolozka->setEnabled(kind != KindLabel);
    ComboSledovat->setEnabled(kind == KindField || kind == KindFieldLabel || kind == KindFunction);
    EditText->setEnabled(kind == KindLabel || kind == KindVariable);
    ButtonFunkce->setEnabled(kind == KindFunction && bool(editFunction_));
    CheckPodleOkna->setEnabled(kind == KindField);
    CheckPomer->setEnabled(kind == KindField);
}

// Starts from the stored copy, so fields without a widget keep their values. The font always comes
// from the font page; in font-only mode nothing else is touched.
TSiReportElement TDlgKonfPrvku::element() const {
    TSiReportElement e = element_;
    const FontChoice f = Font->choice();
    e.fontName = f.name;
    e.fontSize = f.size;
    e.fontColor = f.color;
    e.fontStyle = f.style;
    e.charset = f.charset;
    if (fontOnly_) return e;
    e.left = EditLevy->value();
    e.top = EditHorni->value();
    e.width = EditSirka->value();
    e.height = EditVyska->value();
    if (ComboZarovnani->currentIndex() >= 0) e.alignment = ComboZarovnani->currentIndex();
    e.spacing = EditRoztec->value();
    e.angle = EditSklon->value();
    e.kind = ComboTyp->currentData().toInt();
    const int item = ComboPolozka->currentIndex();
    // A label keeps its old reference, and so does any kind when no row is chosen.
    if (e.kind != KindLabel && item >= 0) e.reference = item;
    // The name is cleared first and set again only when tracking by name with a row chosen: fields
    // and field labels take the data field's name, functions the user function's name, and
    // parameters and variables get none.
    e.referenceName.clear();
    if (ComboSledovat->currentIndex() == 1 && item >= 0) {
        if (e.kind == KindField || e.kind == KindFieldLabel)
            e.referenceName = session_.report().dataFieldName(item);
        else if (e.kind == KindFunction)
            e.referenceName = session_.papir.definition().functions[item].name;
    }
    // Other kinds keep their stored text.
    if (e.kind == KindLabel || e.kind == KindVariable) e.text = EditText->text();
    setFlag(e.textFlags, TextMultiLine, CheckViceradkovy->isChecked());
    setFlag(e.textFlags, TextVariableHeight, CheckPromenna->isChecked());
    setFlag(e.textFlags, TextJustify, CheckBlok->isChecked());
    setFlag(e.textFlags, TextRtf, CheckRtf->isChecked());
    setFlag(e.flags, OptionStretch, CheckPodleOkna->isChecked());
    setFlag(e.flags, OptionAspect, CheckPomer->isChecked());
    // Bits 1, 2, 4 and 8 follow the Vlevo, Nahoře, Vpravo and Dole boxes; checking only Vlevo and
    // Dole sets 9 in those bits.
    for (int i = 0; i < 4; ++i)
        setFlag(e.flags, 1 << i, CheckRamy[i]->isChecked());
    return e;
}

// ---- the barcode --------------------------------------------------------------------------

int shownSymbology(int stored) {
    // The stored value goes through barcodeType, and the result is used as the chooser row.
    return barcodeType(stored);
}

// The barcode element reuses general fields: penStyle holds the symbology row, penWidth the
// magnification value, OptionStretch the checksum option, OptionAspect the printed text option and
// text the expression.
TDlgCarovyKod::TDlgCarovyKod(const TSiReportElement& element, QWidget* parent)
    : QDialog(parent), element_(element) {
    setObjectName(QStringLiteral("DlgCarovyKod"));
    setWindowTitle(QStringLiteral("Vlastnosti čárového kódu"));
    auto* l = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    ComboTyp = new QComboBox(this);
    ComboTyp->setObjectName(QStringLiteral("ComboTyp"));
    // Symbology items carry no data, so the row itself is what element() stores.
    for (const TBCdata& t : barcodeTable())
        ComboTyp->addItem(QString::fromLatin1(t.name));
    ComboZvetseni = new QComboBox(this);
    ComboZvetseni->setObjectName(QStringLiteral("ComboZvetseni"));
    for (const Zvetseni& z : zvetseniTable())
        ComboZvetseni->addItem(QString::fromLatin1(z.text), z.value);
    CheckSoucet = new QCheckBox(QStringLiteral("Vytvářet kontrolní součet"), this);
    CheckText = new QCheckBox(QStringLiteral("Tisknout text"), this);
    EditUhel = spinBox(-360, 360, this);
    EditVyraz = new QLineEdit(this);
    EditVyraz->setObjectName(QStringLiteral("EditVyraz"));
    form->addRow(QStringLiteral("Typ kódu:"), ComboTyp);
    form->addRow(QStringLiteral("Zvětšení:"), ComboZvetseni);
    form->addRow(CheckSoucet);
    form->addRow(CheckText);
    form->addRow(QStringLiteral("Úhel:"), EditUhel);
    form->addRow(QStringLiteral("Funkční výraz:"), EditVyraz);
    l->addLayout(form);
    l->addWidget(okCancelButtons(this));
    ComboTyp->setCurrentIndex(shownSymbology(element.penStyle));
    // The magnification is selected by its text, taken from zvetseniText of the stored value.
    ComboZvetseni->setCurrentText(zvetseniText(element.penWidth));
    CheckSoucet->setChecked(element.flags & OptionStretch);
    CheckText->setChecked(element.flags & OptionAspect);
    EditUhel->setValue(element.angle);
    EditVyraz->setText(element.text);
}

TSiReportElement TDlgCarovyKod::element() const {
    TSiReportElement e = element_;
    e.penStyle = ComboTyp->currentIndex();
    // With no row chosen, currentData is invalid and toInt gives 0.
    e.penWidth = ComboZvetseni->currentData().toInt();
    setFlag(e.flags, OptionStretch, CheckSoucet->isChecked());
    setFlag(e.flags, OptionAspect, CheckText->isChecked());
    e.angle = EditUhel->value();
    e.text = EditVyraz->text();
    return e;
}

} // namespace brix::report
