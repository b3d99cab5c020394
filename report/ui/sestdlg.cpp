/*
 * Edits a report template's settings on five tabs: description, paper, background and grid,
 * sections, and groups. settings() turns the result into a ReportSettings. The constructor reads
 * the stored settings once into start_, copies the groups into groups_, loads the paper formats
 * from the component's ini file and builds the tabs while loading_ is set, so the signal handlers
 * stay quiet while widgets are filled. Group edits go into groups_ at once through takeGroup;
 * everything else is read back from the widgets only in settings(). Added, edited or removed paper
 * formats are written to the ini file immediately, whatever button closes the dialog. KonecClick
 * checks the margins against the printer and the page setup before accepting.
 */
#include "sestdlg.h"

#include "dialogparts.h"
#include "formatpapiru.h"
#include "funkcedlg.h"
#include "platform.h"
#include "printing.h"
#include "sestava.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace brix::report {

using namespace design;

namespace {

// Whole numbers, for example "210 x 297".
QString sizeText(int w, int h) {
    return QStringLiteral("%1 x %2").arg(w).arg(h);
}

// The position of each name is the section index used for start_.visible, start_.height,
// CheckOddil and EditVyska, so this order must match those arrays.
const char16_t* const kSectionNames[5] = {u"Začátek sestavy", u"Hlava stránky", u"Tělo sestavy",
                                          u"Konec sestavy", u"Pata stránky"};

// The pictures of the template's directory that the graphics layer loads.
QStringList pictureList(const QString& directory) {
    // An empty directory gives no pictures, rather than a listing of the process's current
    // directory.
    if (directory.isEmpty()) return {};
    QStringList masks;
    // One mask per format QImageReader can read, for example "*.png". The listing is sorted by
    // name, ignoring case.
    for (const QByteArray& f : QImageReader::supportedImageFormats())
        masks << QStringLiteral("*.") + QString::fromLatin1(f);
    return QDir(directory).entryList(masks, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

} // namespace

// ---- the sample of the sheet ----------------------------------------------------------------

PaperSample::PaperSample(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PaperSample"));
    // Keeps room for the 12-pixel frame around the scaled sheet that paintEvent leaves.
    setMinimumSize(140, 160);
}

void PaperSample::setPage(const PageSetup& page) {
    page_ = page;
    update();
}

void PaperSample::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QSizeF paper = reportPaper(page_);
    if (paper.width() <= 0 || paper.height() <= 0) return;
    // One scale fits the paper into the widget less 12 pixels (4 offset, 3 shadow and the border),
    // keeping its proportions. For example, a 140x160 widget and 210x297 paper give min(128/210,
    // 148/297) ≈ 0.498, so the sheet is about 105x148 pixels.
    const double s = std::min((width() - 12) / paper.width(), (height() - 12) / paper.height());
    const QRectF sheet(4, 4, paper.width() * s, paper.height() * s);
    p.fillRect(sheet.translated(3, 3), QColor(128, 128, 128));
    p.fillRect(sheet, Qt::white);
    p.setPen(Qt::black);
    p.drawRect(sheet);
    const QRectF area(sheet.left() + page_.marginLeft * s, sheet.top() + page_.marginTop * s,
                      page_.printableWidth() * s, page_.printableHeight() * s);
    // Margins that leave no printable area draw only the sheet.
    if (area.width() <= 0 || area.height() <= 0) return;
    p.setPen(QPen(QColor(0, 0, 160), 1, Qt::DotLine));
    p.drawRect(area);
    // At least one column is drawn. Each hatched column is one label wide, and the columns are
    // separated by the scaled gap. No columns are drawn when the label width is zero or negative.
    const int columns = std::max(1, page_.columns);
    const double cell = labelWidth(page_) * s, gap = page_.columnGap * s;
    for (int c = 0; c < columns && cell > 0; ++c) {
        const QRectF r(area.left() + c * (cell + gap), area.top(), cell, area.height());
        p.fillRect(r, QBrush(QColor(0, 0, 160, 90), Qt::BDiagPattern));
    }
}

// ---- the dialog -----------------------------------------------------------------------------

TSestDlg::TSestDlg(DesignSession& session, TSestava& component, Mode mode, int page,
                   QWidget* parent, int group)
    : QDialog(parent), session_(session), component_(component) {
    setObjectName(QStringLiteral("SestDlg"));
    setWindowTitle(QStringLiteral("Nastavení parametrů sestavy"));
    // start_ is read once and never written back, so Storno leaves the stored settings unchanged.
    start_ = readReportSettings(session.papir);
    groups_ = start_.groups;
    formats_.load(component.iniFilePath());
    // While loading_ is set, showPaper, takeGroup, FormatChosen and the list's row handler do
    // nothing; filling the widgets below would otherwise fire them.
    loading_ = true;
    auto* l = new QVBoxLayout(this);
    Pages = new QTabWidget(this);
    Pages->setObjectName(QStringLiteral("Pages"));
    Pages->addTab(buildSestava(), QStringLiteral("Sestava"));
    Pages->addTab(buildPapir(), QStringLiteral("Papír"));
    Pages->addTab(buildRastr(), QStringLiteral("Rastr"));
    Pages->addTab(buildOddily(), QStringLiteral("Oddíly"));
    Pages->addTab(buildSkupiny(), QStringLiteral("Skupiny"));
    l->addWidget(Pages);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* konec = new QPushButton(QStringLiteral("&Konec"), this);
    konec->setObjectName(QStringLiteral("ButtonKonec"));
    konec->setDefault(true);
    auto* storno = new QPushButton(QStringLiteral("Storno"), this);
    storno->setObjectName(QStringLiteral("ButtonStorno"));
    buttons->addWidget(konec);
    buttons->addWidget(storno);
    l->addLayout(buttons);
    connect(konec, &QPushButton::clicked, this, &TSestDlg::KonecClick);
    connect(storno, &QPushButton::clicked, this, &QDialog::reject);
    // In paper-only mode every tab except the paper tab is hidden.
    if (mode == PaperOnly)
        for (int i = 0; i < Pages->count(); ++i)
            Pages->setTabVisible(i, i == PagePapir);
    // Any other requested tab is clamped to the five tabs, 0..4.
    Pages->setCurrentIndex(mode == PaperOnly ? int(PagePapir) : std::clamp(page, 0, 4));
    fillGroupList();
    // A group number outside the list is ignored, and the first group stays selected.
    if (group >= 0 && group < int(groups_.size())) ListSkupiny->setCurrentRow(group);
    loading_ = false;
    // With loading_ cleared, these three calls do the first full refresh of the paper, grid and
    // group controls.
    showPaper();
    showGridControls();
    showGroup();
}

QWidget* TSestDlg::buildSestava() {
    auto* w = new QWidget;
    auto* f = new QFormLayout(w);
    // Only the description below can be edited on this tab; the other rows show the component's
    // values as read-only labels.
    const QString file = component_.fullFileName();
    LabelSoubor = new QLabel(QDir::toNativeSeparators(file), w);
    LabelSoubor->setObjectName(QStringLiteral("LabelSoubor"));
    f->addRow(QStringLiteral("Soubor:"), LabelSoubor);
    f->addRow(QStringLiteral("Počet tištěných kopií:"),
              new QLabel(QString::number(component_.PrintCopies), w));
    f->addRow(QStringLiteral("Tištěné stránky:"),
              new QLabel(
                  QStringLiteral("%1 až %2").arg(component_.StartPage).arg(component_.EndPage), w));
    f->addRow(QStringLiteral("Maximální počet záznamů:"),
              new QLabel(QString::number(component_.MaxRecords), w));
    EditPopis = new QLineEdit(start_.description, w);
    EditPopis->setObjectName(QStringLiteral("EditPopis"));
    f->addRow(QStringLiteral("Popis:"), EditPopis);
    return w;
}

QWidget* TSestDlg::buildPapir() {
    auto* w = new QWidget;
    auto* outer = new QHBoxLayout(w);
    auto* left = new QVBoxLayout;
    auto* fmt = new QGroupBox(QStringLiteral("Formát papíru:"), w);
    auto* fl = new QVBoxLayout(fmt);
    ComboFormat = new QComboBox(fmt);
    ComboFormat->setObjectName(QStringLiteral("ComboFormat"));
    fl->addWidget(ComboFormat);
    auto* fb = new QHBoxLayout;
    ButtonUkaz = new QPushButton(QStringLiteral("Ukaž"), fmt);
    ButtonUkaz->setObjectName(QStringLiteral("ButtonUkaz"));
    ButtonPridej = new QPushButton(QStringLiteral("Přidej"), fmt);
    ButtonPridej->setObjectName(QStringLiteral("ButtonPridej"));
    ButtonVynech = new QPushButton(QStringLiteral("Vynech"), fmt);
    ButtonVynech->setObjectName(QStringLiteral("ButtonVynech"));
    for (QPushButton* b : {ButtonUkaz, ButtonPridej, ButtonVynech}) {
        b->setAutoDefault(false);
        fb->addWidget(b);
    }
    fl->addLayout(fb);
    left->addWidget(fmt);
    auto* orient = new QGroupBox(QStringLiteral("Orientace papíru:"), w);
    auto* ol = new QVBoxLayout(orient);
    RadioNaVysku = new QRadioButton(QStringLiteral("na výšku"), orient);
    RadioNaSirku = new QRadioButton(QStringLiteral("na šířku"), orient);
    CheckZmenaOrientace = new QCheckBox(QStringLiteral("Povolit změnu orientace"), orient);
    ol->addWidget(RadioNaVysku);
    ol->addWidget(RadioNaSirku);
    ol->addWidget(CheckZmenaOrientace);
    left->addWidget(orient);
    auto* margins = new QGroupBox(QStringLiteral("Okraje papíru:"), w);
    auto* ml = new QFormLayout(margins);
    // These maxima hold until FormatChosen narrows the margins to half the chosen paper.
    EditLevy = spinBox(0, 410, margins);
    EditLevy->setObjectName(QStringLiteral("EditLevy"));
    EditPravy = spinBox(0, 410, margins);
    EditPravy->setObjectName(QStringLiteral("EditPravy"));
    EditHorni = spinBox(0, 500, margins);
    EditHorni->setObjectName(QStringLiteral("EditHorni"));
    EditDolni = spinBox(0, 500, margins);
    EditDolni->setObjectName(QStringLiteral("EditDolni"));
    ml->addRow(QStringLiteral("Levý:"), EditLevy);
    ml->addRow(QStringLiteral("Pravý:"), EditPravy);
    ml->addRow(QStringLiteral("Horní:"), EditHorni);
    ml->addRow(QStringLiteral("Dolní:"), EditDolni);
    left->addWidget(margins);
    auto* split = new QGroupBox(QStringLiteral("Dělení papíru:"), w);
    auto* sl = new QFormLayout(split);
    EditSloupcu = spinBox(1, 99, split);
    EditSloupcu->setObjectName(QStringLiteral("EditSloupcu"));
    EditMezera = spinBox(0, 999, split);
    EditMezera->setObjectName(QStringLiteral("EditMezera"));
    sl->addRow(QStringLiteral("Počet sloupců tisku:"), EditSloupcu);
    sl->addRow(QStringLiteral("Mezera mezi sloupci:"), EditMezera);
    LabelStitek = new QLabel(split);
    LabelStitek->setObjectName(QStringLiteral("LabelStitek"));
    sl->addRow(QStringLiteral("Rozměr štítku:"), LabelStitek);
    left->addWidget(split);
    outer->addLayout(left);
    auto* right = new QVBoxLayout;
    Sample = new PaperSample(w);
    right->addWidget(Sample);
    LabelPapir = new QLabel(w);
    LabelPapir->setObjectName(QStringLiteral("LabelPapir"));
    LabelTisk = new QLabel(w);
    LabelTisk->setObjectName(QStringLiteral("LabelTisk"));
    right->addWidget(LabelPapir);
    right->addWidget(LabelTisk);
    right->addStretch();
    outer->addLayout(right);

    const PageSetup& p = start_.page;
    for (const TFormatPapiru& f : formats_.items)
        ComboFormat->addItem(f.name);
    // When find yields an index past the names already listed, that entry's name is appended so
    // setCurrentIndex can select it.
    const int found = formats_.find(p.paperWidth, p.paperHeight);
    if (found >= ComboFormat->count()) ComboFormat->addItem(formats_.items[size_t(found)].name);
    ComboFormat->setCurrentIndex(found);
    (p.landscape ? RadioNaSirku : RadioNaVysku)->setChecked(true);
    CheckZmenaOrientace->setChecked(p.allowOrientationChange);
    EditLevy->setValue(p.marginLeft);
    EditPravy->setValue(p.marginRight);
    EditHorni->setValue(p.marginTop);
    EditDolni->setValue(p.marginBottom);
    // A stored column count below 1 is shown as 1.
    EditSloupcu->setValue(std::max(1, p.columns));
    EditMezera->setValue(p.columnGap);
    connect(ComboFormat, &QComboBox::currentIndexChanged, this, &TSestDlg::FormatChosen);
    connect(ButtonUkaz, &QPushButton::clicked, this, &TSestDlg::UkazClick);
    connect(ButtonPridej, &QPushButton::clicked, this, &TSestDlg::PridejClick);
    connect(ButtonVynech, &QPushButton::clicked, this, &TSestDlg::VynechClick);
    // Any change of a margin or of the column layout redraws the sample and the size labels.
    for (QSpinBox* s : {EditLevy, EditPravy, EditHorni, EditDolni, EditSloupcu, EditMezera})
        connect(s, &QSpinBox::valueChanged, this, &TSestDlg::showPaper);
    // The two orientation radios are exclusive, so the landscape radio toggles on every change of
    // orientation and one connection covers both.
    connect(RadioNaSirku, &QRadioButton::toggled, this, &TSestDlg::showPaper);
    // A detail prints on its master's page.
    if (session_.papir.isDetail())
        for (QWidget* c : std::initializer_list<QWidget*>{fmt, orient, margins})
            c->setEnabled(false);
    return w;
}

QWidget* TSestDlg::buildRastr() {
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    auto* bg = new QGroupBox(QStringLiteral("Pozadí:"), w);
    auto* bl = new QFormLayout(bg);
    CheckVychozi = new QCheckBox(QStringLiteral("Výchozí nastavení"), bg);
    CheckVychozi->setObjectName(QStringLiteral("CheckVychozi"));
    CheckTisknoutPozadi = new QCheckBox(QStringLiteral("Tisknout pozadí"), bg);
    ComboObrazek = new QComboBox(bg);
    ComboObrazek->setObjectName(QStringLiteral("ComboObrazek"));
    ComboObrazek->setEditable(true);
    // The combo box is editable, so a file name that is not in the template directory can also be
    // typed.
    ComboObrazek->addItems(pictureList(component_.templateDirectory()));
    EditPozadiLevy = spinBox(0, 9999, bg);
    EditPozadiHorni = spinBox(0, 9999, bg);
    EditPozadiSirka = spinBox(0, 9999, bg);
    EditPozadiVyska = spinBox(0, 9999, bg);
    CheckCelyPapir = new QCheckBox(QStringLiteral("Celý papír"), bg);
    bl->addRow(CheckVychozi);
    bl->addRow(CheckTisknoutPozadi);
    bl->addRow(QStringLiteral("Obrázek:"), ComboObrazek);
    auto* place = new QGroupBox(QStringLiteral("Umístění:"), bg);
    auto* pl = new QFormLayout(place);
    pl->addRow(QStringLiteral("Levý:"), EditPozadiLevy);
    pl->addRow(QStringLiteral("Horní:"), EditPozadiHorni);
    pl->addRow(QStringLiteral("Šířka:"), EditPozadiSirka);
    pl->addRow(QStringLiteral("Výška:"), EditPozadiVyska);
    pl->addRow(CheckCelyPapir);
    bl->addRow(place);
    l->addWidget(bg);
    auto* grid = new QGroupBox(QStringLiteral("Rastr:"), w);
    auto* gl = new QFormLayout(grid);
    auto* type = new QHBoxLayout;
    RadioGraficky = new QRadioButton(QStringLiteral("Grafický"), grid);
    RadioZnakovy = new QRadioButton(QStringLiteral("Znakový"), grid);
    type->addWidget(RadioGraficky);
    type->addWidget(RadioZnakovy);
    gl->addRow(QStringLiteral("Typ rastru:"), type);
    CheckZobrazovat = new QCheckBox(QStringLiteral("Zobrazovat rastr"), grid);
    CheckZarovnavat = new QCheckBox(QStringLiteral("Zarovnávat do rastru"), grid);
    gl->addRow(CheckZobrazovat);
    gl->addRow(CheckZarovnavat);
    auto* steps = new QGroupBox(QStringLiteral("Velikost rastru:"), grid);
    auto* stl = new QFormLayout(steps);
    EditRastrX = new QLineEdit(steps);
    EditRastrX->setObjectName(QStringLiteral("EditRastrX"));
    EditRastrY = new QLineEdit(steps);
    EditRastrY->setObjectName(QStringLiteral("EditRastrY"));
    stl->addRow(QStringLiteral("Rastr X:"), EditRastrX);
    stl->addRow(QStringLiteral("Rastr Y:"), EditRastrY);
    gl->addRow(steps);
    auto* pitch = new QGroupBox(QStringLiteral("Rozteč znaků"), grid);
    auto* ptl = new QVBoxLayout(pitch);
    const char16_t* pitches[3] = {u"10 znaků/palec", u"12 znaků/palec", u"17 znaků/palec"};
    for (int i = 0; i < 3; ++i) {
        RadioRoztec[i] = new QRadioButton(QString::fromUtf16(pitches[i]), pitch);
        ptl->addWidget(RadioRoztec[i]);
    }
    gl->addRow(pitch);
    l->addWidget(grid);

    const Background& b = start_.background;
    // The checkbox means the default background, which is the opposite of an own background.
    CheckVychozi->setChecked(!b.own);
    CheckTisknoutPozadi->setChecked(b.print);
    ComboObrazek->setCurrentText(b.fileName);
    EditPozadiLevy->setValue(b.left);
    EditPozadiHorni->setValue(b.top);
    EditPozadiSirka->setValue(b.width);
    EditPozadiVyska->setValue(b.height);
    // Checked means the whole paper, which is the opposite of a partial page.
    CheckCelyPapir->setChecked(!b.partialPage);
    const GridSettings& g = start_.grid;
    (g.characterGrid ? RadioZnakovy : RadioGraficky)->setChecked(true);
    CheckZobrazovat->setChecked(g.showGrid);
    CheckZarovnavat->setChecked(g.snapToGrid);
    EditRastrX->setText(QString::number(g.gridX));
    EditRastrY->setText(QString::number(g.gridY));
    // A stored pitch outside 0..2 selects the nearest of the three buttons.
    RadioRoztec[std::clamp(g.pitch, 0, 2)]->setChecked(true);
    // These four buttons change which background, placement and grid controls are enabled.
    for (QAbstractButton* c : std::initializer_list<QAbstractButton*>{CheckVychozi, CheckCelyPapir,
                                                                      RadioGraficky, RadioZnakovy})
        connect(c, &QAbstractButton::toggled, this, &TSestDlg::showGridControls);
    return w;
}

QWidget* TSestDlg::buildOddily() {
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    auto* sections = new QGroupBox(QStringLiteral("Nastavení oddílů:"), w);
    auto* sl = new QGridLayout(sections);
    for (int c = 0; c < 5; ++c) {
        CheckOddil[c] = new QCheckBox(QString::fromUtf16(kSectionNames[c]), sections);
        CheckOddil[c]->setObjectName(QStringLiteral("CheckOddil%1").arg(c));
        CheckOddil[c]->setChecked(start_.visible[size_t(c)]);
        EditVyska[c] = new QLineEdit(QString::number(start_.height[size_t(c)]), sections);
        EditVyska[c]->setObjectName(QStringLiteral("EditVyska%1").arg(c));
        sl->addWidget(CheckOddil[c], c, 0);
        sl->addWidget(new QLabel(QStringLiteral("Výška:"), sections), c, 1);
        sl->addWidget(EditVyska[c], c, 2);
    }
    l->addWidget(sections);
    auto* paging = new QGroupBox(QStringLiteral("Stránkování:"), w);
    auto* pl = new QVBoxLayout(paging);
    CheckNoveTelo = new QCheckBox(QStringLiteral("Nové tělo na novou stránku"), paging);
    CheckPoZacatku = new QCheckBox(QStringLiteral("Odstránkovat po začátku sestavy"), paging);
    CheckPredKoncem = new QCheckBox(QStringLiteral("Odstránkovat před koncem sestavy"), paging);
    CheckBezHlavy = new QCheckBox(QStringLiteral("Na první stránce netisknout hlavu"), paging);
    CheckBezPaty = new QCheckBox(QStringLiteral("Na poslední stránce netisknout patu"), paging);
    CheckKPate = new QCheckBox(QStringLiteral("Konec sestavy zarovnat k patě"), paging);
    for (QCheckBox* c :
         {CheckNoveTelo, CheckPoZacatku, CheckPredKoncem, CheckBezHlavy, CheckBezPaty, CheckKPate})
        pl->addWidget(c);
    l->addWidget(paging);
    const auto& f = start_.flags;
    // Each paging option is one bit of a section's flags. Bit 1 is used in each section's flags,
    // and the report footer also uses bit 2 for its alignment to the page footer.
    CheckNoveTelo->setChecked(f[Body] & 1);
    CheckPoZacatku->setChecked(f[ReportHeader] & 1);
    CheckPredKoncem->setChecked(f[ReportFooter] & 1);
    CheckKPate->setChecked(f[ReportFooter] & 2);
    CheckBezHlavy->setChecked(f[PageHeader] & 1);
    CheckBezPaty->setChecked(f[PageFooter] & 1);
    // A detail prints on its master's page, so its page header and footer controls are disabled.
    if (session_.papir.isDetail())
        for (QWidget* c : std::initializer_list<QWidget*>{
                 CheckOddil[PageHeader], EditVyska[PageHeader], CheckOddil[PageFooter],
                 EditVyska[PageFooter], CheckBezHlavy, CheckBezPaty})
            c->setEnabled(false);
    return w;
}

QWidget* TSestDlg::buildSkupiny() {
    auto* w = new QWidget;
    auto* l = new QHBoxLayout(w);
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Skupiny:"), w));
    ListSkupiny = new QListWidget(w);
    ListSkupiny->setObjectName(QStringLiteral("ListSkupiny"));
    left->addWidget(ListSkupiny);
    auto* lb = new QHBoxLayout;
    ButtonIns = new QPushButton(QStringLiteral("Ins"), w);
    ButtonIns->setObjectName(QStringLiteral("ButtonIns"));
    ButtonDel = new QPushButton(QStringLiteral("Del"), w);
    ButtonDel->setObjectName(QStringLiteral("ButtonDel"));
    for (QPushButton* b : {ButtonIns, ButtonDel}) {
        b->setAutoDefault(false);
        lb->addWidget(b);
    }
    left->addLayout(lb);
    l->addLayout(left);
    auto* right = new QFormLayout;
    auto* expr = new QHBoxLayout;
    EditVyraz = new QLineEdit(w);
    EditVyraz->setObjectName(QStringLiteral("EditVyraz"));
    ButtonVyraz = new QPushButton(QStringLiteral("..."), w);
    ButtonVyraz->setAutoDefault(false);
    expr->addWidget(EditVyraz);
    expr->addWidget(ButtonVyraz);
    right->addRow(QStringLiteral("Skupinový výraz:"), expr);
    CheckZacatek = new QCheckBox(QStringLiteral("Začátek"), w);
    EditVyskaZacatku = new QLineEdit(w);
    EditVyskaZacatku->setObjectName(QStringLiteral("EditVyskaZacatku"));
    CheckKonec = new QCheckBox(QStringLiteral("Konec"), w);
    EditVyskaKonce = new QLineEdit(w);
    EditVyskaKonce->setObjectName(QStringLiteral("EditVyskaKonce"));
    right->addRow(CheckZacatek);
    right->addRow(QStringLiteral("Výška oddílu:"), EditVyskaZacatku);
    right->addRow(CheckKonec);
    right->addRow(QStringLiteral("Výška oddílu:"), EditVyskaKonce);
    CheckNovaStrana = new QCheckBox(QStringLiteral("Novou skupinu na novou stránku"), w);
    CheckPodleNazvu = new QCheckBox(QStringLiteral("Skupinová položka podle názvu"), w);
    // Display only: the checkbox is checked whenever the expression is non-empty and does not
    // start with a digit, so "Name" checks it and "12" leaves it unchecked.
    CheckPodleNazvu->setEnabled(false);
    right->addRow(CheckNovaStrana);
    right->addRow(CheckPodleNazvu);
    l->addLayout(right);
    // group_ still names the group being left, so takeGroup saves its edits before the switch. The
    // handler does nothing while loading_ is set.
    connect(ListSkupiny, &QListWidget::currentRowChanged, this, [this] {
        if (loading_) return;
        takeGroup();
        group_ = ListSkupiny->currentRow();
        showGroup();
    });
    connect(ButtonIns, &QPushButton::clicked, this, &TSestDlg::InsClick);
    connect(ButtonDel, &QPushButton::clicked, this, &TSestDlg::DelClick);
    connect(ButtonVyraz, &QPushButton::clicked, this, &TSestDlg::VyrazClick);
    // Group edits go to the working copy at once.
    for (QLineEdit* e : {EditVyraz, EditVyskaZacatku, EditVyskaKonce})
        connect(e, &QLineEdit::editingFinished, this, &TSestDlg::takeGroup);
    for (QCheckBox* c : {CheckZacatek, CheckKonec, CheckNovaStrana})
        connect(c, &QCheckBox::toggled, this, &TSestDlg::takeGroup);
    connect(EditVyraz, &QLineEdit::textChanged, this, [this](const QString& t) {
        CheckPodleNazvu->setChecked(!t.isEmpty() && !t[0].isDigit());
    });
    return w;
}

void TSestDlg::fillGroupList() {
    // The old value of loading_ is restored, so a call made during construction does not end the
    // loading state early.
    const bool was = loading_;
    loading_ = true;
    ListSkupiny->clear();
    for (size_t g = 0; g < groups_.size(); ++g)
        ListSkupiny->addItem(QStringLiteral("Skupina %1").arg(g + 1));
    // The list shows 1-based names, "Skupina 1" and so on. The first group is selected, or none
    // (-1) when there are no groups.
    group_ = groups_.empty() ? -1 : 0;
    ListSkupiny->setCurrentRow(group_);
    loading_ = was;
}

void TSestDlg::showGroup() {
    const bool was = loading_;
    // Filling the fields would fire takeGroup through their signals; loading_ stops that.
    loading_ = true;
    group_ = ListSkupiny->currentRow();
    const bool has = group_ >= 0 && group_ < int(groups_.size());
    for (QWidget* c :
         std::initializer_list<QWidget*>{EditVyraz, ButtonVyraz, CheckZacatek, CheckKonec,
                                         EditVyskaZacatku, EditVyskaKonce, CheckNovaStrana})
        c->setEnabled(has);
    // Only the last group can be deleted, matching DelClick.
    ButtonDel->setEnabled(has && group_ == int(groups_.size()) - 1);
    // With no group selected, a default group fills the fields and the height fields are left
    // blank.
    const TPolSkupE g = has ? groups_[size_t(group_)] : TPolSkupE{};
    EditVyraz->setText(g.expression);
    CheckZacatek->setChecked(g.headerVisible);
    CheckKonec->setChecked(g.footerVisible);
    EditVyskaZacatku->setText(has ? QString::number(g.headerHeight) : QString());
    EditVyskaKonce->setText(has ? QString::number(g.footerHeight) : QString());
    CheckNovaStrana->setChecked(g.newPage);
    CheckPodleNazvu->setChecked(!g.expression.isEmpty() && !g.expression[0].isDigit());
    loading_ = was;
}

void TSestDlg::takeGroup() {
    // Nothing is stored while loading or when no group is selected.
    if (loading_ || group_ < 0 || group_ >= int(groups_.size())) return;
    TPolSkupE& g = groups_[size_t(group_)];
    g.expression = EditVyraz->text();
    g.headerVisible = CheckZacatek->isChecked();
    g.footerVisible = CheckKonec->isChecked();
    g.headerHeight = groupHeightFromText(EditVyskaZacatku->text());
    g.footerHeight = groupHeightFromText(EditVyskaKonce->text());
    g.newPage = CheckNovaStrana->isChecked();
}

void TSestDlg::InsClick() {
    // Pending edits of the selected group are stored before the list is rebuilt.
    takeGroup();
    // The new group gets its position, the current group count, as its number.
    groups_.push_back(newGroup(int(groups_.size())));
    fillGroupList();
    ListSkupiny->setCurrentRow(int(groups_.size()) - 1);
    showGroup();
}

void TSestDlg::DelClick() {
    // Groups are removed only from the end of the list.
    if (groups_.empty() || ListSkupiny->currentRow() != int(groups_.size()) - 1) return;
    if (!Platform::current().askYesNo(
            QStringLiteral(
                "Opravdu smazat vybranou skupinu včetně případných vložených prvků sestavy?"),
            QStringLiteral("Potvrzení")))
        return;
    groups_.pop_back();
    fillGroupList();
    showGroup();
}

void TSestDlg::VyrazClick() {
    // The expression builder starts from the current text. The text is kept only when the builder
    // is accepted.
    TSest_FnEditVyraz builder(session_, EditVyraz->text(), true, this);
    if (Platform::current().execModal(builder) == QDialog::Accepted) {
        EditVyraz->setText(builder.expression());
        takeGroup();
    }
}

void TSestDlg::FormatChosen(int index) {
    // Ignored while loading and for an index outside the formats.
    if (loading_ || index < 0 || index >= formats_.count()) return;
    // A chosen format limits the margins to half the paper across and down.
    const QSizeF paper = reportPaper(pageSetup());
    // Limits each margin to half the paper across and down: 210x297 allows left and right up to
    // 105, and top and bottom up to 148. A spin box clamps a larger current value to its new
    // maximum.
    EditLevy->setMaximum(std::max(0, int(paper.width()) / 2));
    EditPravy->setMaximum(std::max(0, int(paper.width()) / 2));
    EditHorni->setMaximum(std::max(0, int(paper.height()) / 2));
    EditDolni->setMaximum(std::max(0, int(paper.height()) / 2));
    showPaper();
}

void TSestDlg::UkazClick() {
    const int i = ComboFormat->currentIndex();
    if (i < 0) return;
    // Built-in formats open in the editor for viewing only. Only a user format's changes are
    // confirmed, saved to the ini file and shown in the combo box.
    const bool user = !formats_.isBuiltIn(i);
    if (EditFormat(formats_, i, user, this) && user) {
        formats_.confirm(i);
        formats_.save(component_.iniFilePath());
        ComboFormat->setItemText(i, formats_.items[size_t(i)].name);
        showPaper();
    }
}

void TSestDlg::PridejClick() {
    // With nothing selected, the first format is used as the model.
    const int i = std::max(0, ComboFormat->currentIndex());
    // The new format starts as an unconfirmed copy of the model. It is removed again when its
    // editor is cancelled, and saved to the ini file when it is accepted.
    TFormatPapiru f = formats_.items[size_t(i)];
    f.name = kUserFormatName;
    f.confirmed = false;
    formats_.items.push_back(f);
    const int added = formats_.count() - 1;
    if (!EditFormat(formats_, added, true, this)) {
        formats_.items.pop_back();
        return;
    }
    formats_.confirm(added);
    formats_.save(component_.iniFilePath());
    ComboFormat->addItem(formats_.items[size_t(added)].name);
    // Selecting the new entry runs FormatChosen, which sets the margin limits for it.
    ComboFormat->setCurrentIndex(added);
}

void TSestDlg::VynechClick() {
    const int i = ComboFormat->currentIndex();
    // Built-in formats cannot be removed.
    if (i < 0 || formats_.isBuiltIn(i)) return;
    if (!Platform::current().askYesNo(QStringLiteral("Zrušit vybraný uživatelský formát?"),
                                      QStringLiteral("Potvrzení")))
        return;
    // Each removal takes the same index from the format list and from the combo box, so the two
    // stay aligned.
    formats_.items.erase(formats_.items.begin() + i);
    formats_.save(component_.iniFilePath());
    ComboFormat->removeItem(i);
    ComboFormat->setCurrentIndex(0);
}

PageSetup TSestDlg::pageSetup() const {
    // Starts from the stored setup, so fields with no control on this tab keep their stored
    // values. The paper size comes from the selected format only when that index is valid.
    PageSetup p = start_.page;
    const int i = ComboFormat->currentIndex();
    if (i >= 0 && i < formats_.count()) {
        p.paperWidth = formats_.items[size_t(i)].width;
        p.paperHeight = formats_.items[size_t(i)].height;
    }
    p.landscape = RadioNaSirku->isChecked();
    p.allowOrientationChange = CheckZmenaOrientace->isChecked();
    p.marginLeft = EditLevy->value();
    p.marginRight = EditPravy->value();
    p.marginTop = EditHorni->value();
    p.marginBottom = EditDolni->value();
    p.columns = EditSloupcu->value();
    p.columnGap = EditMezera->value();
    return p;
}

void TSestDlg::showPaper() {
    if (loading_) return;
    const int i = ComboFormat->currentIndex();
    const bool user = i >= 0 && !formats_.isBuiltIn(i);
    // A built-in format is only shown; a user format can be corrected or left out.
    ButtonUkaz->setText(user ? QStringLiteral("Oprav") : QStringLiteral("Ukaž"));
    // User formats cannot be removed while editing a detail.
    ButtonVynech->setEnabled(user && !session_.papir.isDetail());
    const PageSetup p = pageSetup();
    const QSizeF paper = reportPaper(p);
    LabelPapir->setText(sizeText(int(paper.width()), int(paper.height())));
    LabelTisk->setText(sizeText(p.printableWidth(), p.printableHeight()));
    // The label height is the body height read at opening, not the value being edited on the
    // sections tab.
    LabelStitek->setText(sizeText(labelWidth(p), start_.height[Body]));
    Sample->setPage(p);
}

void TSestDlg::showGridControls() {
    const bool own = !CheckVychozi->isChecked();
    for (QWidget* c :
         std::initializer_list<QWidget*>{CheckTisknoutPozadi, ComboObrazek, CheckCelyPapir})
        c->setEnabled(own);
    // The placement fields are enabled only for an own background that does not fill the whole
    // paper.
    const bool place = own && !CheckCelyPapir->isChecked();
    for (QWidget* c : std::initializer_list<QWidget*>{EditPozadiLevy, EditPozadiHorni,
                                                      EditPozadiSirka, EditPozadiVyska})
        c->setEnabled(place);
    // A character grid uses the pitch buttons; a graphic grid uses the X and Y steps.
    const bool character = RadioZnakovy->isChecked();
    EditRastrX->setEnabled(!character);
    EditRastrY->setEnabled(!character);
    for (QRadioButton* r : RadioRoztec)
        r->setEnabled(character);
}

ReportSettings TSestDlg::settings() const {
    // Starts from the stored settings, so every field without a control keeps its stored value.
    ReportSettings s = start_;
    s.page = pageSetup();
    s.description = EditPopis->text();
    Background& b = s.background;
    b.own = !CheckVychozi->isChecked();
    b.print = CheckTisknoutPozadi->isChecked();
    b.fileName = ComboObrazek->currentText();
    b.left = EditPozadiLevy->value();
    b.top = EditPozadiHorni->value();
    b.width = EditPozadiSirka->value();
    b.height = EditPozadiVyska->value();
    b.partialPage = !CheckCelyPapir->isChecked();
    // The stored pitch stays when no pitch button is checked.
    int pitch = s.grid.pitch;
    for (int i = 0; i < 3; ++i)
        if (RadioRoztec[i]->isChecked()) pitch = i;
    s.grid.showGrid = CheckZobrazovat->isChecked();
    s.grid.snapToGrid = CheckZarovnavat->isChecked();
    setDialogGrid(s, RadioZnakovy->isChecked(), pitch, s.grid.lineSpacing, EditRastrX->text(),
                  EditRastrY->text());
    for (int c = 0; c < 5; ++c) {
        s.visible[size_t(c)] = CheckOddil[c]->isChecked();
        // A height text that cannot be read falls back to the section's stored height.
        s.height[size_t(c)] = sectionHeightFromText(EditVyska[c]->text(), start_.height[size_t(c)]);
    }
    // Sets or clears one bit and keeps the others: bits 3 with bit 1 switched off gives 2.
    auto flag = [](int& bits, int bit, bool on) { bits = on ? (bits | bit) : (bits & ~bit); };
    flag(s.flags[Body], 1, CheckNoveTelo->isChecked());
    flag(s.flags[ReportHeader], 1, CheckPoZacatku->isChecked());
    flag(s.flags[ReportFooter], 1, CheckPredKoncem->isChecked());
    flag(s.flags[ReportFooter], 2, CheckKPate->isChecked());
    flag(s.flags[PageHeader], 1, CheckBezHlavy->isChecked());
    flag(s.flags[PageFooter], 1, CheckBezPaty->isChecked());
    s.groups = groups_;
    return s;
}

void TSestDlg::KonecClick() {
    // Edits still sitting in the group fields are stored before anything is checked.
    takeGroup();
    Platform& ui = Platform::current();
    PageSetup p = pageSetup();
    // Only a graphic grid outside a detail is checked against the current printer's limits.
    if (RadioGraficky->isChecked() && !session_.papir.isDetail() &&
        !MarginCheck(p, Platform::current().currentPrinterIndex())) {
        const Button answer = ui.askYesNoCancel(
            QStringLiteral("Nastavené okraje tisku jsou menší, než umožňuje připojená tiskárna. "
                           "Upravit velikost okrajů podle možností tiskárny?"),
            QStringLiteral("Potvrzení"));
        // Cancel keeps the dialog open. No keeps the margins as they are, and Yes raises them to
        // the printer's minimum.
        if (answer == Button::Cancel) return;
        if (answer == Button::Yes) {
            const int printer = printerToUse(-1);
            const PrinterDetails d = ui.printerDetails(printer);
            p = marginsRaisedToPrinter(p, d.minMargins);
            // loading_ stops a showPaper call for each of the four values; a single showPaper call
            // follows.
            loading_ = true;
            EditLevy->setValue(p.marginLeft);
            EditPravy->setValue(p.marginRight);
            EditHorni->setValue(p.marginTop);
            EditDolni->setValue(p.marginBottom);
            loading_ = false;
            showPaper();
        }
    }
    // The check runs on the margins as now shown, including any raised ones. A problem is reported
    // and the dialog stays open.
    const QString problem = pageSetupProblem(pageSetup());
    if (!problem.isEmpty()) {
        ui.error(problem);
        return;
    }
    accept();
}

} // namespace brix::report
