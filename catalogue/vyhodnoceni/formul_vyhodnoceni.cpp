/*
 * Gives the products register its evaluation commands. `VyhodnoceniVyrobku` adds a print item for
 * each evaluation kind, the product check and the statistics to the form's menus, and adds two
 * pages of its own to the form's page stack: a date range for the stock evaluation and the
 * customer turnover options. Each command starts from `zaklad`'s settings, adds what a dialog or
 * page gathers, and `spust` builds a `Kontext` from the form and data module and hands both to
 * `SpustVyhodnoceni`. While a page is shown, `ukazStranku` disables the main menu, and
 * `ZpetNaRegistr` re-enables exactly the actions it turned off. The two dialogs collect the
 * minimum stock parameters and show a product's six-month statistics.
 */
#include "formul_vyhodnoceni.h"

#include "datacis.h"
#include "datagrid.h"
#include "dialogs/criteria_dialogs.h"
#include "formul_vyrobky.h"
#include "platform.h"
#include "sestava.h"
#include "table.h"
#include "util/nastaveni.h"
#include "util/text_utils.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace brix {

using namespace vyhodnoceni;

// Reads d.m.yyyy, where day and month have one or two digits, the year four, and surrounding
// spaces are allowed. For example, " 5.3.2024 " gives 5 March 2024, "31.2.2024" matches but is not
// a valid date, and "5.3.24" does not match.
std::optional<QDate> datumZTextu(const QString& text) {
    static const QRegularExpression re(
        QStringLiteral("^\\s*(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})\\s*$"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch()) return std::nullopt;
    const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (!d.isValid()) return std::nullopt;
    return d;
}

namespace {

const QString kNeplatneDatum = QStringLiteral("Neplatné datum");

// With auto-default off, a focused button does not become the dialog's default button.
QPushButton* tlacitko(const QString& text, QWidget* rodic) {
    auto* b = new QPushButton(text, rodic);
    b->setAutoDefault(false);
    return b;
}

// A date box: refused with the message and the focus when it holds no date.
std::optional<QDate> datum(QLineEdit* e) {
    const std::optional<QDate> d = datumZTextu(e->text());
    if (!d) {
        Platform::current().error(kNeplatneDatum + QStringLiteral(" \"") + e->text() +
                                  QLatin1Char('"'));
        e->setFocus();
        e->selectAll();
    }
    return d;
}

} // namespace

// ---- the minimum-stock dialog
// ---------------------------------------------------------------------

TFormulVyrFiltrTiskMinZas::TFormulVyrFiltrTiskMinZas(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFormulVyrFiltrTiskMinZas"));
    setWindowTitle(QStringLiteral("Určení minimální zásoby"));
    auto* l = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    EditDatumOd = new QLineEdit(QStringLiteral("01.01.2000"), this);
    EditDatumDo = new QLineEdit(QStringLiteral("31.12.2000"), this);
    EditDni = new QLineEdit(QStringLiteral("7"), this);
    EditKoeficient = new QLineEdit(QStringLiteral("1,50"), this);
    EditDatumOd->setObjectName(QStringLiteral("EditDatumOd"));
    EditDatumDo->setObjectName(QStringLiteral("EditDatumDo"));
    EditDni->setObjectName(QStringLiteral("EditDni"));
    EditKoeficient->setObjectName(QStringLiteral("EditKoeficient"));
    f->addRow(QStringLiteral("Datum Od"), EditDatumOd);
    f->addRow(QStringLiteral("do"), EditDatumDo);
    f->addRow(QStringLiteral("Dní mezi objednávkami"), EditDni);
    f->addRow(QStringLiteral("Koeficient"), EditKoeficient);
    l->addLayout(f);
    auto* b = new QHBoxLayout;
    ButtonOk = tlacitko(QStringLiteral("&OK"), this);
    ButtonZrus = tlacitko(QStringLiteral("&Zruš"), this);
    b->addStretch();
    b->addWidget(ButtonOk);
    b->addWidget(ButtonZrus);
    l->addLayout(b);
    connect(ButtonOk, &QPushButton::clicked, this, [this] { ButtonOkClick(); });
    connect(ButtonZrus, &QPushButton::clicked, this, &QDialog::reject);
}

// The boxes are checked in order, and the first bad one stops with the focus on it. `p_` is filled
// only when all four pass, and only then is the dialog accepted.
void TFormulVyrFiltrTiskMinZas::ButtonOkClick() {
    const std::optional<QDate> od = datum(EditDatumOd);
    if (!od) return;
    const std::optional<QDate> do_ = datum(EditDatumDo);
    if (!do_) return;
    bool ok = false;
    const int dni = EditDni->text().trimmed().toInt(&ok);
    // Zero days is accepted; a negative value or a non-number is refused.
    if (!ok || dni < 0) {
        Platform::current().error(
            QStringLiteral("\"%1\" není platné celé číslo").arg(EditDni->text()));
        EditDni->setFocus();
        return;
    }
    const std::optional<Decimal> k = Decimal::parse(EditKoeficient->text().trimmed());
    if (!k) {
        Platform::current().error(
            QStringLiteral("\"%1\" není platné číslo").arg(EditKoeficient->text()));
        EditKoeficient->setFocus();
        return;
    }
    p_.od = *od;
    p_.do_ = *do_;
    p_.dniMeziObjednavkami = dni;
    p_.koeficient = *k;
    accept();
}

// ---- statistics
// --------------------------------------------------------------------------------------

TFormulStatistika::TFormulStatistika(const Statistika& s, const QString& vyrobek, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("TFormulStatistika"));
    setWindowTitle(QStringLiteral("Statistika výrobku ") + vyrobek);
    auto* l = new QVBoxLayout(this);
    // Row 0 holds quantities and row 1 prices, six columns headed by the month numbers in
    // `s.mesice`. The loop reads six entries of `mnozstvi` and `cena`.
    Grid = new QTableWidget(2, 6, this);
    Grid->setObjectName(QStringLiteral("GridStatistika"));
    QStringList mesice;
    for (int m : s.mesice)
        mesice << QString::number(m);
    Grid->setHorizontalHeaderLabels(mesice);
    Grid->setVerticalHeaderLabels({QStringLiteral("Množství"), QStringLiteral("Cena")});
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int i = 0; i < 6; ++i) {
        for (int r = 0; r < 2; ++r) {
            // Each value is shown with two decimals and aligned to the right.
            auto* item = new QTableWidgetItem((r == 0 ? s.mnozstvi[i] : s.cena[i]).toString(2));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            Grid->setItem(r, i, item);
        }
    }
    Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    l->addWidget(Grid);
    auto* ok = tlacitko(QStringLiteral("&OK"), this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(ok);
    l->addLayout(b);
    resize(640, 160);
}

// ---- the menus
// -----------------------------------------------------------------------------------------

VyhodnoceniVyrobku::VyhodnoceniVyrobku(TFormulVyrobky& form, TDataCis& dm)
    : QObject(&form), f_(form), dm_(dm) {
    setObjectName(QStringLiteral("VyhodnoceniVyrobku"));
    // A form without a "&Tisk" menu gets one before "Funkce", also registered as a browse menu.
    if (!f_.MenuTisk) {
        f_.MenuTisk = new QMenu(QStringLiteral("&Tisk"), &f_);
        f_.MainMenu->insertMenu(f_.MenuFunkce->menuAction(), f_.MenuTisk);
        f_.addBrowseMenu(f_.MenuTisk);
    }
    // Before "&Tiskový správce", the last item of the register.
    QAction* pred = f_.MenuTisk->actions().isEmpty() ? nullptr : f_.MenuTisk->actions().last();
    if (pred) f_.MenuTisk->insertSeparator(pred);
    auto pridej = [&](const QString& text, std::function<void()> akce) {
        auto* a = new QAction(text, this);
        f_.MenuTisk->insertAction(pred, a);
        connect(a, &QAction::triggered, this, std::move(akce));
        return a;
    };
    for (const Popis& o : popisy()) {
        // Customer turnover gets two items, customers only or customers with revenue groups; both
        // open the turnover page with its checkbox preset.
        if (o.druh == Druh::ObratZakazniku) {
            MenuVyhodnoceni << pridej(QStringLiteral("Obrat po zákaznících"),
                                      [this] { ObratZakaznikuClick(true); })
                            << pridej(QStringLiteral("Obrat po zákaznících a výnos.skup."),
                                      [this] { ObratZakaznikuClick(false); });
            continue;
        }
        const Druh d = o.druh;
        // The kind is copied into the lambda, because `o` does not outlive the loop.
        MenuVyhodnoceni << pridej(o.menu, [this, d] { TiskClick(d); });
    }
    MenuKontrola = pridej(QStringLiteral("&Kontrola výrobků"), [this] { KontrolaVyrobkuClick(); });
    if (pred) f_.MenuTisk->insertSeparator(pred);
    MenuStatistika = new QAction(QStringLiteral("S&tatistika"), this);
    // Goes before the second action of "Funkce"; with fewer than two actions, `value(1)` is null
    // and it is appended.
    f_.MenuFunkce->insertAction(f_.MenuFunkce->actions().value(1), MenuStatistika);
    connect(MenuStatistika, &QAction::triggered, this, [this] { StatistikaClick(); });
    vytvorOmezDat();
    vytvorObrat();
}

void VyhodnoceniVyrobku::vytvorOmezDat() {
    TabSheetOmezDat = new QWidget;
    TabSheetOmezDat->setObjectName(QStringLiteral("TabSheetOmezDat"));
    auto* l = new QVBoxLayout(TabSheetOmezDat);
    auto* f = new QFormLayout;
    // Date boxes as wide as a date, not the page.
    f->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    // The boxes start from 1 January of the current year to today, written in the dd.MM.yyyy form
    // that `datumZTextu` reads back.
    const int rok = QDate::currentDate().year();
    EditOmezOd =
        new QLineEdit(QDate(rok, 1, 1).toString(QStringLiteral("dd.MM.yyyy")), TabSheetOmezDat);
    EditOmezDo =
        new QLineEdit(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")), TabSheetOmezDat);
    EditOmezOd->setObjectName(QStringLiteral("EditOmezOd"));
    EditOmezDo->setObjectName(QStringLiteral("EditOmezDo"));
    f->addRow(QStringLiteral("Datum Od"), EditOmezOd);
    f->addRow(QStringLiteral("Datum Do"), EditOmezDo);
    CheckSouctyVS = new QCheckBox(QStringLiteral("Součet po výnos.skupinách"), TabSheetOmezDat);
    CheckSouctyVS->setChecked(true);
    CheckExportText = new QCheckBox(QStringLiteral("Export do text.souboru"), TabSheetOmezDat);
    f->addRow(QString(), CheckSouctyVS);
    f->addRow(QString(), CheckExportText);
    l->addLayout(f);
    ProgressOmez = new QProgressBar(TabSheetOmezDat);
    // A 0–0 range makes the bar a busy indicator with no percentage. It stays hidden until `spust`
    // runs the stock evaluation.
    ProgressOmez->setRange(0, 0);
    ProgressOmez->setVisible(false);
    l->addWidget(ProgressOmez);
    auto* b = new QHBoxLayout;
    ButtonOmezOk = tlacitko(QStringLiteral("&OK"), TabSheetOmezDat);
    ButtonOmezZrus = tlacitko(QStringLiteral("&Zruš"), TabSheetOmezDat);
    b->addWidget(ButtonOmezOk);
    b->addWidget(ButtonOmezZrus);
    b->addStretch();
    l->addLayout(b);
    l->addStretch();
    connect(ButtonOmezOk, &QPushButton::clicked, this, [this] { OmezDatOkClick(); });
    connect(ButtonOmezZrus, &QPushButton::clicked, this, [this] { ZpetNaRegistr(); });
    // The page only joins the form's stack here; `ukazStranku` shows it.
    f_.PageControl1->addWidget(TabSheetOmezDat);
}

void VyhodnoceniVyrobku::vytvorObrat() {
    TabSheetObrat = new QWidget;
    TabSheetObrat->setObjectName(QStringLiteral("TabSheetObrat"));
    auto* l = new QVBoxLayout(TabSheetObrat);
    auto* f = new QFormLayout;
    f->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    const int rok = QDate::currentDate().year();
    EditObratOd =
        new QLineEdit(QDate(rok, 1, 1).toString(QStringLiteral("dd.MM.yyyy")), TabSheetObrat);
    EditObratDo =
        new QLineEdit(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")), TabSheetObrat);
    EditObratOd->setObjectName(QStringLiteral("EditObratOd"));
    EditObratDo->setObjectName(QStringLiteral("EditObratDo"));
    f->addRow(QStringLiteral("Datum Od"), EditObratOd);
    f->addRow(QStringLiteral("Datum Do"), EditObratDo);
    CheckPouzeZakaznici =
        new QCheckBox(QStringLiteral("Součet pouze po zákaznících"), TabSheetObrat);
    CheckDleObjCis = new QCheckBox(QStringLiteral("Součet po objednacích číslech"), TabSheetObrat);
    CheckDoTabulky = new QCheckBox(QStringLiteral("Export do Excelu"), TabSheetObrat);
    f->addRow(QString(), CheckPouzeZakaznici);
    f->addRow(QString(), CheckDleObjCis);
    f->addRow(QString(), CheckDoTabulky);
    l->addLayout(f);
    auto* b = new QHBoxLayout;
    ButtonObratOk = tlacitko(QStringLiteral("&OK"), TabSheetObrat);
    ButtonObratZrus = tlacitko(QStringLiteral("&Zruš"), TabSheetObrat);
    b->addWidget(ButtonObratOk);
    b->addWidget(ButtonObratZrus);
    b->addStretch();
    l->addLayout(b);
    l->addStretch();
    connect(ButtonObratOk, &QPushButton::clicked, this, [this] { ObratOkClick(); });
    connect(ButtonObratZrus, &QPushButton::clicked, this, [this] { ZpetNaRegistr(); });
    f_.PageControl1->addWidget(TabSheetObrat);
}

// Only the actions enabled at this moment are recorded, so the return re-enables exactly these and
// leaves actions that were already disabled as they were.
void VyhodnoceniVyrobku::ukazStranku(QWidget* w) {
    zakazane_.clear();
    for (QAction* a : f_.MainMenu->actions())
        if (a->isEnabled()) {
            a->setEnabled(false);
            zakazane_ << a;
        }
    f_.PageControl1->setCurrentWidget(w);
}

void VyhodnoceniVyrobku::ZpetNaRegistr() {
    for (QAction* a : zakazane_)
        a->setEnabled(true);
    zakazane_.clear();
    // Also hides the progress bar that `spust` may have shown.
    ProgressOmez->setVisible(false);
    f_.showBrowsePage();
}

Parametry VyhodnoceniVyrobku::zaklad() const {
    Parametry p;
    // The main key comes from the program settings, and "CIS_VYR" is used when the setting is
    // blank.
    p.klic = nastaveniProgramu().HlKlicVyr.trimmed().isEmpty() ? QStringLiteral("CIS_VYR")
                                                               : nastaveniProgramu().HlKlicVyr;
    p.zaokrCen = nastaveniProgramu().ZaokrCen;
    p.prevod = prevod;
    // A `dnes` hook fixes the date; without it, today is used.
    p.dnes = dnes ? dnes() : QDate::currentDate();
    return p;
}

Kontext VyhodnoceniVyrobku::kontext() {
    // Built anew for each run, so it reflects the form's state at that moment.
    Kontext k{dm_.database(), f_.table()};
    k.komponenty = dm_.TableVyrKomp;
    k.firmy = dm_.TableFir;
    k.pripona = ZnTiskPripona();
    k.udajeFirmy = udajeFirmy().radky();
    k.vystup = vystup;
    k.otevriSesit = otevriSesit;
    Table& t = f_.table();
    // "&Označené věty" filters by the marks, leaving no filter text: the marked products.
    if (t.active() && t.filtered() && t.filter().isEmpty() && f_.DbGrid1) {
        QStringList cisla;
        Table c(dm_.database(), t.def().address());
        c.open();
        for (qint64 b : f_.DbGrid1->markedBookmarks())
            if (c.gotoBookmark(b)) cisla << c.field(QStringLiteral("Cis_vyr")).asString();
        k.oznacene = cisla;
    }
    return k;
}

int VyhodnoceniVyrobku::spust(Druh d, const Parametry& p) {
    // An inactive product table does nothing and answers -1.
    if (!f_.table().active()) return -1;
    Kontext k = kontext();
    if (d == Druh::Zasoby) {
        ProgressOmez->setVisible(true);
        // The bar is a busy indicator, so each step only keeps it alive with value 0.
        k.krok = [this](qint64) { ProgressOmez->setValue(0); };
    }
    // The wait cursor lasts for the whole run and goes when `spust` returns.
    BusyCursor busy;
    return SpustVyhodnoceni(k, d, p);
}

void VyhodnoceniVyrobku::TiskClick(Druh d) {
    Parametry p = zaklad();
    switch (d) {
    // The stock evaluation does not run here; its page's OK button runs it.
    case Druh::Zasoby:
        ukazStranku(TabSheetOmezDat);
        EditOmezOd->setFocus();
        return;
    case Druh::Obratka:
    case Druh::Pohyb:
    case Druh::ABC:
    case Druh::ProdejVyrobku: {
        TFormulVyrFiltrTiskS obdobi(&f_);
        if (Platform::current().execModal(obdobi) != QDialog::Accepted) return;
        // A date the period dialog leaves out becomes a null `QDate`.
        p.od = obdobi.od().value_or(QDate());
        p.do_ = obdobi.doDne().value_or(QDate());
        break;
    }
    case Druh::MinZasoba: {
        TFormulVyrFiltrTiskMinZas dialog(&f_);
        if (Platform::current().execModal(dialog) != QDialog::Accepted) return;
        const Parametry z = dialog.parametry();
        p.od = z.od;
        p.do_ = z.do_;
        p.dniMeziObjednavkami = z.dniMeziObjednavkami;
        p.koeficient = z.koeficient;
        break;
    }
    default:
        break;
    }
    // The result is not used; the grid is resynced because the run moves the table and puts its
    // position back.
    spust(d, p);
    f_.DbGrid1->syncToTable();
}

void VyhodnoceniVyrobku::OmezDatOkClick() {
    const std::optional<QDate> od = datum(EditOmezOd);
    // A bad date keeps the page open with the focus on that box.
    if (!od) return;
    const std::optional<QDate> do_ = datum(EditOmezDo);
    if (!do_) return;
    Parametry p = zaklad();
    p.od = *od;
    p.do_ = *do_;
    p.souctyVS = CheckSouctyVS->isChecked();
    p.exportText = CheckExportText->isChecked();
    spust(Druh::Zasoby, p);
    // The page returns to the register after the run, whatever its result.
    ZpetNaRegistr();
}

void VyhodnoceniVyrobku::ObratZakaznikuClick(bool pouzeZakaznici) {
    // The checkbox is only preset; the user can still change it on the page.
    CheckPouzeZakaznici->setChecked(pouzeZakaznici);
    ukazStranku(TabSheetObrat);
    EditObratOd->setFocus();
}

void VyhodnoceniVyrobku::ObratOkClick() {
    const std::optional<QDate> od = datum(EditObratOd);
    if (!od) return;
    const std::optional<QDate> do_ = datum(EditObratDo);
    if (!do_) return;
    Parametry p = zaklad();
    p.od = *od;
    p.do_ = *do_;
    p.pouzeZakaznici = CheckPouzeZakaznici->isChecked();
    p.dleObjCis = CheckDleObjCis->isChecked();
    p.doTabulky = CheckDoTabulky->isChecked();
    spust(Druh::ObratZakazniku, p);
    ZpetNaRegistr();
}

void VyhodnoceniVyrobku::StatistikaClick() {
    Table& t = f_.table();
    // Statistics need a current product; without one, nothing happens.
    if (!t.active() || !t.hasRecord()) return;
    const QDate den = dnes ? dnes() : QDate::currentDate();
    try {
        const Statistika s =
            statistika(dm_.database(), t.field(QStringLiteral("Cis_vyr")).asInteger(), den);
        TFormulStatistika okno(s, OrizniVpravo(t.field(QStringLiteral("Nazev")).asString()), &f_);
        Platform::current().execModal(okno);
    } catch (const StorageError& e) {
        Platform::current().error(e.message());
    }
}

void VyhodnoceniVyrobku::KontrolaVyrobkuClick() {
    // Refused while the register is open as a chooser.
    if (f_.chooserMode()) {
        Platform::current().information(
            QStringLiteral("Kontrolovat lze pouze při přímém spuštění číselníku, ne ve stavu "
                           "hledání"),
            caption::Dotaz);
        return;
    }
    // Without a check hook, the user gets only an "in preparation" message.
    if (kontrolaVyrobku)
        kontrolaVyrobku();
    else
        Platform::current().information(QStringLiteral("Připravuje se"));
}

} // namespace brix
