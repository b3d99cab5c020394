/*
 * Shows and edits the report editor's environment settings (`EditorSettings`) in a two-tab dialog,
 * "Prostředí editoru" for grid, delete confirmations, change tracking and tree options and
 * "Předvolené hodnoty" for the size, alignment and font given to newly inserted items. The
 * constructor copies the passed settings into the controls, and `settings()` reads them back over
 * the stored copy `settings_`, so fields without a control, such as the default font, travel
 * through `settings_` alone. `SettingsSample` draws a preview of a new item from those values and
 * is refreshed as they change. "&Konec" writes the result to the ini file at `iniPath_` and closes
 * only if that write succeeds.
 */
#include "sestkonfigdlg.h"

#include "dialogparts.h"
#include "fonts.h"
#include "konfprvku.h"
#include "platform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace brix::report {

using namespace design;

namespace {

// Item order gives each alignment its index, which `settings()` stores in `implZarovnani` and
// `implZarovnaniCi` and the constructor restores with `setCurrentIndex`.
QComboBox* alignments(QWidget* parent) {
    auto* c = new QComboBox(parent);
    c->addItems({QStringLiteral("Vlevo"), QStringLiteral("Vpravo"), QStringLiteral("Uprostřed")});
    return c;
}

} // namespace

SettingsSample::SettingsSample(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SettingsSample"));
    setMinimumSize(200, 50);
}

void SettingsSample::setSettings(const EditorSettings& s) {
    s_ = s;
    update();
}

// Paints one sample text in the default font inside a box of the default item size, so the dialog
// shows how a new item will look.
void SettingsSample::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The box of a new element at 100 units per inch, inside the widget.
    const QRect box(2, 2, std::min(width() - 4, s_.implSirka),
                    std::min(height() - 4, s_.implVyska));
    p.fillRect(box, Qt::white);
    p.setPen(QColor(128, 128, 128));
    p.drawRect(box.adjusted(0, 0, -1, -1));
    QFont f(substituteFontFamily(s_.implNazevFontu));
    // Converts points to pixels at 100 per inch with integer division, e.g. 10 pt gives 1000 / 72
    // = 13 px; the floor of 1 keeps a size of 0 from becoming an invalid pixel size.
    f.setPixelSize(std::max(1, s_.implVyskaFontu * 100 / 72));
    f.setBold(s_.implStylFontu & StyleBold);
    f.setItalic(s_.implStylFontu & StyleItalic);
    f.setUnderline(s_.implStylFontu & StyleUnderline);
    f.setStrikeOut(s_.implStylFontu & StyleStrikeOut);
    p.setFont(f);
    // The stored colour is turned into a value whose low byte is red, the next green and the next
    // blue, which the following line unpacks in that order.
    const int c = colorFromFile(s_.implBarvaFontu);
    p.setPen(QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
    const Qt::Alignment a = s_.implZarovnani == AlignRight    ? Qt::AlignRight
                            : s_.implZarovnani == AlignCenter ? Qt::AlignHCenter
                                                              : Qt::AlignLeft;
    // Keeps sample text wider than the box from drawing over the rest of the widget.
    p.setClipRect(box);
    p.drawText(box.adjusted(2, 0, -2, 0), a | Qt::AlignVCenter, QStringLiteral("ÁBČDábčd"));
}

TSestKonfigDlg::TSestKonfigDlg(const EditorSettings& settings, const QString& iniPath,
                               QWidget* parent)
    : QDialog(parent), settings_(settings), iniPath_(iniPath) {
    setObjectName(QStringLiteral("SestKonfigDlg"));
    setWindowTitle(QStringLiteral("Prostředí editoru sestav"));
    auto* l = new QVBoxLayout(this);
    auto* pages = new QTabWidget(this);
    l->addWidget(pages);

    auto* env = new QWidget;
    auto* ef = new QFormLayout(env);
    EditRastrX = spinBox(1, 999, env);
    EditRastrY = spinBox(1, 999, env);
    ef->addRow(QStringLiteral("Rastr X:"), EditRastrX);
    ef->addRow(QStringLiteral("Rastr Y:"), EditRastrY);
    // Each check box takes a whole form row without a label, in the order the calls below make.
    auto check = [env, ef](const QString& text) {
        auto* c = new QCheckBox(text, env);
        ef->addRow(c);
        return c;
    };
    CheckZobrazovat = check(QStringLiteral("Zobrazovat rastr"));
    CheckZarovnavat = check(QStringLiteral("Zarovnávat do rastru"));
    CheckMazaniJedne = check(QStringLiteral("Potvrdit mazání jednoho prvku"));
    CheckMazaniVice = check(QStringLiteral("Potvrdit mazání více prvků"));
    CheckPosunMimo = check(QStringLiteral("Povolit přesun prvku mimo oddíl"));
    EditPocetUndo = spinBox(1, 999, env);
    ef->addRow(QStringLiteral("Maximální počet kroků sledování změn:"), EditPocetUndo);
    CheckUndoSave = check(QStringLiteral("Sledovat změny i po uložení na disk"));
    CheckShowTree = check(QStringLiteral("Zobrazit strom prvků předlohy"));
    CheckSledPodle = check(QStringLiteral("Sledovat podle názvu"));
    CheckPopisyPol = check(QStringLiteral("Místo názvů položek používat popisy"));
    CheckPismaAbec = check(QStringLiteral("Nabídku písem řadit podle abecedy"));
    pages->addTab(env, QStringLiteral("Prostředí editoru"));

    auto* defaults = new QWidget;
    auto* dl = new QVBoxLayout(defaults);
    auto* box = new QGroupBox(QStringLiteral("Počáteční vlastnosti vkládaných položek:"), defaults);
    auto* bf = new QFormLayout(box);
    EditSirka = spinBox(kMinSize, 9999, box);
    EditVyska = spinBox(kMinSize, 9999, box);
    ComboZarovnani = alignments(box);
    ComboZarovnaniCi = alignments(box);
    bf->addRow(QStringLiteral("Šířka položky:"), EditSirka);
    bf->addRow(QStringLiteral("Výška položky:"), EditVyska);
    bf->addRow(QStringLiteral("Zarovnání textu:"), ComboZarovnani);
    bf->addRow(QStringLiteral("Zarovnání čísel:"), ComboZarovnaniCi);
    auto* font = new QPushButton(QStringLiteral("Předvolené písmo ..."), box);
    font->setObjectName(QStringLiteral("ButtonPismo"));
    // Without this, pressing Enter could trigger the font button instead of "&Konec", which is set
    // as the default.
    font->setAutoDefault(false);
    bf->addRow(font);
    dl->addWidget(box);
    Sample = new SettingsSample(defaults);
    dl->addWidget(Sample);
    pages->addTab(defaults, QStringLiteral("Předvolené hodnoty"));

    auto* buttons = new QHBoxLayout;
    auto* printer = new QPushButton(QStringLiteral("&Tiskárna.."), this);
    printer->setObjectName(QStringLiteral("ButtonTiskarna"));
    printer->setAutoDefault(false);
    buttons->addWidget(printer);
    buttons->addStretch();
    auto* konec = new QPushButton(QStringLiteral("&Konec"), this);
    konec->setObjectName(QStringLiteral("ButtonKonec"));
    konec->setDefault(true);
    auto* storno = new QPushButton(QStringLiteral("Storno"), this);
    buttons->addWidget(konec);
    buttons->addWidget(storno);
    l->addLayout(buttons);
    connect(konec, &QPushButton::clicked, this, &TSestKonfigDlg::KonecClick);
    connect(storno, &QPushButton::clicked, this, &QDialog::reject);
    connect(printer, &QPushButton::clicked, this, &TSestKonfigDlg::TiskarnaClick);
    connect(font, &QPushButton::clicked, this, &TSestKonfigDlg::PismoClick);

    const EditorSettings& s = settings;
    EditRastrX->setValue(s.rastrX);
    EditRastrY->setValue(s.rastrY);
    CheckZobrazovat->setChecked(s.rastrZobrazovat);
    CheckZarovnavat->setChecked(s.rastrZarovnavat);
    CheckMazaniJedne->setChecked(s.mazaniJedne);
    CheckMazaniVice->setChecked(s.mazaniVice);
    CheckPosunMimo->setChecked(s.posunMimo);
    EditPocetUndo->setValue(s.pocetUndo);
    CheckUndoSave->setChecked(s.undoSave);
    CheckShowTree->setChecked(s.showTree);
    CheckSledPodle->setChecked(s.sledPodle);
    CheckPopisyPol->setChecked(s.popisyPol);
    CheckPismaAbec->setChecked(s.pismaAbec);
    EditSirka->setValue(s.implSirka);
    EditVyska->setValue(s.implVyska);
    ComboZarovnani->setCurrentIndex(s.implZarovnani);
    ComboZarovnaniCi->setCurrentIndex(s.implZarovnaniCi);
    Sample->setSettings(s);
    // The refresh reads every control through `settings()`, so the preview keeps the font held in
    // `settings_` while showing the size and alignment being edited.
    auto refresh = [this] { Sample->setSettings(this->settings()); };
    connect(EditSirka, &QSpinBox::valueChanged, this, refresh);
    connect(EditVyska, &QSpinBox::valueChanged, this, refresh);
    connect(ComboZarovnani, &QComboBox::currentIndexChanged, this, refresh);
}

EditorSettings TSestKonfigDlg::settings() const {
    // Starting from `settings_` carries over every field that has no control on this dialog,
    // including the font chosen through `PismoClick`.
    EditorSettings s = settings_;
    s.rastrX = EditRastrX->value();
    s.rastrY = EditRastrY->value();
    s.rastrZobrazovat = CheckZobrazovat->isChecked();
    s.rastrZarovnavat = CheckZarovnavat->isChecked();
    s.mazaniJedne = CheckMazaniJedne->isChecked();
    s.mazaniVice = CheckMazaniVice->isChecked();
    s.posunMimo = CheckPosunMimo->isChecked();
    s.pocetUndo = EditPocetUndo->value();
    s.undoSave = CheckUndoSave->isChecked();
    s.showTree = CheckShowTree->isChecked();
    s.sledPodle = CheckSledPodle->isChecked();
    s.popisyPol = CheckPopisyPol->isChecked();
    s.pismaAbec = CheckPismaAbec->isChecked();
    s.implSirka = EditSirka->value();
    s.implVyska = EditVyska->value();
    // A combo with no current item reports -1, which is stored as 0, the first alignment
    // ("Vlevo").
    s.implZarovnani = std::max(0, ComboZarovnani->currentIndex());
    s.implZarovnaniCi = std::max(0, ComboZarovnaniCi->currentIndex());
    return s;
}

// The font dialog opens with the font fields of the current values and the "sort fonts
// alphabetically" check as it stands now, not as it was saved.
void TSestKonfigDlg::PismoClick() {
    const EditorSettings s = settings();
    TDlgPismo dialog(FontChoice{s.implNazevFontu, s.implVyskaFontu, colorFromFile(s.implBarvaFontu),
                                s.implStylFontu, s.implSkriptFontu},
                     s.pismaAbec, this);
    if (Platform::current().execModal(dialog) != QDialog::Accepted) return;
    const FontChoice f = dialog.Page->choice();
    // Storing all current control values first, then only the font fields over them, keeps
    // `settings_` as the sole holder of the chosen font; the other fields are read from the
    // controls again on each `settings()` call.
    settings_ = s;
    settings_.implNazevFontu = f.name;
    settings_.implVyskaFontu = f.size;
    settings_.implBarvaFontu = colorToFile(f.color);
    settings_.implStylFontu = f.style;
    settings_.implSkriptFontu = f.charset;
    Sample->setSettings(settings());
}

void TSestKonfigDlg::TiskarnaClick() {
    Platform& ui = Platform::current();
    // A negative index means no printer is current, so no properties dialog is opened.
    const int printer = ui.currentPrinterIndex();
    if (printer >= 0) ui.printerProperties(printer);
}

void TSestKonfigDlg::KonecClick() {
    QString error;
    // On a failed write the error text is shown and the dialog stays open with its values, so the
    // user can try again or press "Storno".
    if (!saveEditorSettings(iniPath_, settings(), &error)) {
        Platform::current().error(error);
        return;
    }
    accept();
}

} // namespace brix::report
