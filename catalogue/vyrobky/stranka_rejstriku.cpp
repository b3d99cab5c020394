/*
 * Attaches the product register's own commands to the register page of TFormulVyrobky. It adds a
 * group tree in a splitter beside the grid, range and supplier filters under "&Rozsah", the tree
 * choices under "&Hledej", the code copy, bulk code change, VAT recalculation, stock card and
 * stock grid under "&Funkce", and bar-code labels under "&Tisk". RejstrikVyrobku is a child
 * QObject of the form: its handlers build conditions and bulk writes with the functions of
 * rejstrik_vyrobku.h, then refresh the filter panel (ukazFiltr) and the grid (obnov). Bulk changes
 * save the current product and component with pozice before reading the view's keys, and restore
 * them with obnovPozici afterwards. TFormulZmenaDPH is the dialog that picks the two VAT rates.
 */
#include "stranka_rejstriku.h"

#include "formul_skl_pol.h"

#include "datacis.h"
#include "datagrid.h"
#include "dialogs/filter_forms.h"
#include "formul_vyrobky.h"
#include "grid_model.h"
#include "platform.h"
#include "rejstrik_vyrobku.h"
#include "sestava.h"
#include "statusbar.h"
#include "storage_error.h"
#include "util/nastaveni.h"
#include "util/text_utils.h"
#include "vstup/tisk_seznamu.h"
#include "vstup/vstup_dat.h"
#include "vyrobky.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTreeWidget>

namespace brix {

namespace {

// The status-bar panels: the hint of the focused control, the filter.
constexpr int kPanelNapovedy = 0;
constexpr int kPanelFiltru = 2;

// Amounts of money in the grid: always two places ("297,50").
bool jePenezni(const QString& pole) {
    // Field names are compared in upper case, so "MO_Cena" and "MO_CENA" both match.
    static const QStringList penize = {QStringLiteral("PC_ZAKL"),   QStringLiteral("MO_CENA"),
                                       QStringLiteral("SKLZAS_KC"), QStringLiteral("NC_NETTO"),
                                       QStringLiteral("PC_MIN"),    QStringLiteral("NC_ZAHR")};
    return penize.contains(pole.toUpper());
}

// Shows any value that Decimal::parse accepts with two decimal places. An empty value stays empty,
// and an unparsable one falls back to the default text.
class PenezniSloupec : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& value, const QLocale& locale) const override {
        const QString t = value.toString();
        if (t.isEmpty()) return t;
        const std::optional<Decimal> d = Decimal::parse(t);
        return d ? d->toString(2) : QStyledItemDelegate::displayText(value, locale);
    }
};

// Works recursively: every child keeps its filter under Qt::UserRole. Head nodes keep an empty
// one, which KliknutiStromu hands to applyFilter as it is.
void pridejUzly(QTreeWidgetItem* rodic, const UzelStromu& u) {
    for (const UzelStromu& d : u.deti) {
        auto* i = new QTreeWidgetItem(rodic, QStringList{d.text});
        i->setData(0, Qt::UserRole, d.filtr);
        pridejUzly(i, d);
    }
}

} // namespace

// TabSheetBrowse, DbGrid1, LabelTrideni and MenuFunkce are used here without a null check, so the
// form must have built them before this object is made.
RejstrikVyrobku::RejstrikVyrobku(TFormulVyrobky& form, TDataCis& dm)
    : QObject(&form), f_(form), dm_(dm), vyrobky_(&form.table()) {
    f_.setNotFound(NotFoundAction::Question, QStringLiteral("Neexistující výrobek pro hledání"));
    // The tree beside the grid, hidden until asked for.
    Strom = new QTreeWidget(f_.TabSheetBrowse);
    Strom->setObjectName(QStringLiteral("StromSkupin"));
    Strom->setHeaderHidden(true);
    Strom->hide();
    // The grid is moved into a splitter at its old place in the layout, with the tree on the left
    // and the grid on the right. Stretch factor 1 gives the grid any extra width. Without a box
    // layout the tree stays unplaced.
    if (auto* l = qobject_cast<QBoxLayout*>(f_.TabSheetBrowse->layout())) {
        const int i = l->indexOf(f_.DbGrid1);
        auto* rozdeleni = new QSplitter(f_.TabSheetBrowse);
        l->insertWidget(i, rozdeleni, 1);
        rozdeleni->addWidget(Strom);
        rozdeleni->addWidget(f_.DbGrid1);
        rozdeleni->setStretchFactor(1, 1);
    }
    connect(Strom, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* i) { KliknutiStromu(i); });

    if (f_.MenuHledej) {
        f_.MenuHledej->addSeparator();
        connect(f_.MenuHledej->addAction(QStringLiteral("&Strom kódových označení")),
                &QAction::triggered, this, [this] { StromSkupin(true); });
        connect(f_.MenuHledej->addAction(QStringLiteral("S&trom výnosových skupin")),
                &QAction::triggered, this, [this] { StromSkupin(false); });
        connect(f_.MenuHledej->addAction(QStringLiteral("&Bez stromu")), &QAction::triggered, this,
                [this] { BezStromu(); });
    }

    if (!f_.MenuRozsah) {
        f_.MenuRozsah = f_.MainMenu->addMenu(QStringLiteral("&Rozsah"));
        f_.addBrowseMenu(f_.MenuRozsah);
    }
    // New range items go before the first existing action, in the order they are added. In an
    // empty menu value(0) is null and insertAction appends.
    QAction* prvni = f_.MenuRozsah->actions().value(0);
    const auto rozsah = [&](const QString& popis, const QString& pole, bool textove, bool sDo,
                            bool prefix) {
        auto* a = new QAction(popis, this);
        f_.MenuRozsah->insertAction(prvni, a);
        connect(a, &QAction::triggered, this,
                [this, pole, textove, sDo, prefix] { RozsahVyrobku(pole, textove, sDo, prefix); });
    };
    // Under the number key the key range is numeric and exact despite the prefix flag, because
    // PodminkaRozsahu adds the star only for text fields.
    const QString klic = KlicVyrobku();
    const bool dleCisla = klic.compare(QLatin1String("Cis_vyr"), Qt::CaseInsensitive) == 0;
    rozsah(QStringLiteral("&") + klic, klic, !dleCisla, false, true);
    rozsah(QStringLiteral("&Kódové označ. 1"), QStringLiteral("KOD_OZN1"), true, false, true);
    rozsah(QStringLiteral("&Název"), QStringLiteral("NAZEV"), true, false, true);
    // The revenue group is the one range with a "to" value: it asks twice, takes numeric bounds
    // and adds no star.
    rozsah(QStringLiteral("&Výnos.skupina"), QStringLiteral("PC_VYNSKUP"), false, true, false);
    MenuDodavatel = new QAction(QStringLiteral("&Dodavatel"), this);
    f_.MenuRozsah->insertAction(prvni, MenuDodavatel);
    connect(MenuDodavatel, &QAction::triggered, this, [this] { DodavatelClick(); });
    // Only when the register lacks its own "&Bez filtru" is one made here, calling the form's
    // bezFiltruClick.
    if (!f_.MenuBezFiltru) {
        f_.MenuBezFiltru = new QAction(QStringLiteral("&Bez filtru"), this);
        f_.MenuRozsah->insertAction(prvni, f_.MenuBezFiltru);
        connect(f_.MenuBezFiltru, &QAction::triggered, this, [this] { f_.bezFiltruClick(); });
    }
    // After the register's own handler: the filter panel cleared, the grid re-read.
    connect(f_.MenuBezFiltru, &QAction::triggered, this, [this] {
        // Qt runs slots in the order they were connected, so the panel and grid are refreshed only
        // after bezFiltruClick has dropped the filter.
        ukazFiltr();
        obnov();
    });
    MenuOznacene = new QAction(QStringLiteral("&Označené věty"), this);
    f_.MenuRozsah->insertAction(prvni, MenuOznacene);
    connect(MenuOznacene, &QAction::triggered, this, [this] { OznaceneVetyClick(); });

    // The order's name beside the search column; each item of "Tří&dění" names its order.
    LabelIndex = new QLabel(f_.TabSheetBrowse);
    LabelIndex->setObjectName(QStringLiteral("LabelIndex"));
    // Searches the sub-layouts of LabelTrideni's parent for the one that holds LabelTrideni, and
    // inserts an "Index" caption and LabelIndex right after it. When no such layout exists,
    // LabelIndex stays unplaced.
    if (QWidget* p = f_.LabelTrideni->parentWidget())
        if (auto* radek = qobject_cast<QBoxLayout*>(p->layout()))
            for (int i = 0; i < radek->count(); ++i)
                if (auto* r = qobject_cast<QBoxLayout*>(radek->itemAt(i)->layout());
                    r && r->indexOf(f_.LabelTrideni) >= 0) {
                    r->insertWidget(r->indexOf(f_.LabelTrideni) + 1,
                                    new QLabel(QStringLiteral("Index"), f_.TabSheetBrowse));
                    r->insertWidget(r->indexOf(f_.LabelTrideni) + 2, LabelIndex);
                }
    {
        const QString klicPole = KlicVyrobku();
        // The names pair with sortActions by position; only as many as both lists have get
        // connected.
        const QStringList nazvy = {QStringLiteral("Kod_Ozn1;Kod_Ozn2;Nazev"), klicPole,
                                   QStringLiteral("Nazev"), QStringLiteral("Výnos.skupina")};
        for (int i = 0; i < f_.sortActions.size() && i < nazvy.size(); ++i)
            connect(f_.sortActions[i], &QAction::triggered, this,
                    [this, n = nazvy[i]] { LabelIndex->setText(n); });
    }

    // F3 in the grid opens "&Hledej" (on the entry page F3 opens the choosers).
    f_.DbGrid1->installEventFilter(this);

    MenuKopieKodu = new QAction(QStringLiteral("&Kopie posl.Kod Ozn"), this);
    // With the window context, F4 works anywhere in the form's window, not only while the grid has
    // focus.
    MenuKopieKodu->setShortcut(Qt::Key_F4);
    MenuKopieKodu->setShortcutContext(Qt::WindowShortcut);
    MenuHromadnaZmena = new QAction(QStringLiteral("&Hromadná změna kod.ozn"), this);
    MenuPrepocetDPH = new QAction(QStringLiteral("Přepočet DPH a MO ceny 19%"), this);
    for (QAction* a : {MenuKopieKodu, MenuHromadnaZmena, MenuPrepocetDPH})
        f_.MenuFunkce->addAction(a);
    connect(MenuKopieKodu, &QAction::triggered, this, [this] { KopieKoduClick(); });
    connect(MenuHromadnaZmena, &QAction::triggered, this, [this] { HromadnaZmenaClick(); });
    connect(MenuPrepocetDPH, &QAction::triggered, this, [this] { PrepocetDPHClick(); });

    MenuPohyby = new QAction(QStringLiteral("Pohyby &sklad.karty"), this);
    // The stock card goes first in "&Funkce"; on an empty menu value(0) is null and the action is
    // appended.
    f_.MenuFunkce->insertAction(f_.MenuFunkce->actions().value(0), MenuPohyby);
    connect(MenuPohyby, &QAction::triggered, this, [this] { PohybyClick(); });
    MenuZasoby = new QAction(QStringLiteral("Zobrazit skladové zásoby"), this);
    MenuZasoby->setCheckable(true);
    f_.MenuFunkce->addAction(MenuZasoby);
    connect(MenuZasoby, &QAction::triggered, this, [this](bool on) { ZasobyClick(on); });

    if (!f_.MenuTisk) {
        f_.MenuTisk = new QMenu(QStringLiteral("&Tisk"), &f_);
        f_.MainMenu->insertMenu(f_.MenuFunkce->menuAction(), f_.MenuTisk);
        f_.addBrowseMenu(f_.MenuTisk);
    }
    MenuCarovyKod = new QAction(QStringLiteral("Čárový kód"), this);
    f_.MenuTisk->insertAction(f_.MenuTisk->actions().value(0), MenuCarovyKod);
    connect(MenuCarovyKod, &QAction::triggered, this, [this] { CarovyKodClick(); });
    MenuTiskovySpravce = f_.MenuTisk->addAction(QStringLiteral("&Tiskový správce"));
    connect(MenuTiskovySpravce, &QAction::triggered, this, [this] { TiskovySpravceClick(); });

    // The stock levels of the current product under the grid, hidden until asked for.
    GridZasoby = new DataGrid(f_.TabSheetBrowse);
    GridZasoby->setObjectName(QStringLiteral("GridZasoby"));
    GridZasoby->hide();
    // Nulls the pointer when the grid is destroyed, so skryjZasoby, which the table's beforeClose
    // can still call, does not touch a deleted widget.
    connect(GridZasoby, &QObject::destroyed, this, [this] { GridZasoby = nullptr; });
    if (auto* l = qobject_cast<QBoxLayout*>(f_.TabSheetBrowse->layout())) {
        // Strom's parent is the splitter made above, so the stock grid goes right after the
        // splitter, under the grid.
        const int i = Strom->parentWidget() ? l->indexOf(Strom->parentWidget()) : -1;
        l->insertWidget(i + 1, GridZasoby);
    }
    // The detail cursor follows the products; it goes when they are closed.
    zavreniVyrobku_ = f_.table().beforeClose.add([this](Table&) { skryjZasoby(); });
    // Wraps whatever export hook was set before. ExportDodavatele is true only while the export
    // runs and is reset both on a normal return and on an exception, which is then rethrown. With
    // no earlier local or global hook, an error is shown instead.
    f_.hooks().exportTable = [this, predchozi = f_.hooks().exportTable](RegisterForm& r) {
        dm_.ExportDodavatele = true;
        try {
            if (predchozi)
                predchozi(r);
            else if (RegisterHooks::global().exportTable)
                RegisterHooks::global().exportTable(r);
            else
                Platform::current().error(QStringLiteral("Export dat není k dispozici"));
        } catch (...) {
            dm_.ExportDodavatele = false;
            throw;
        }
        dm_.ExportDodavatele = false;
    };
}

RejstrikVyrobku::~RejstrikVyrobku() {
    // The form's widgets are gone by now; the shared products outlive it.
    vyrobky_->beforeClose.remove(zavreniVyrobku_);
    // The stock cursor's master link to the products is cleared before zasoby_ is destroyed.
    if (zasoby_) zasoby_->setMaster(nullptr, QString(), QString());
}

bool RejstrikVyrobku::eventFilter(QObject* watched, QEvent* event) {
    if (watched == f_.DbGrid1 && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F3 && f_.MenuHledej) {
        f_.MenuHledej->popup(f_.DbGrid1->mapToGlobal(QPoint(0, 0)));
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void RejstrikVyrobku::ukazFiltr() {
    Table& t = f_.table();
    // The panel shows the filter only while the table is open, filtered and has a non-empty filter
    // text; otherwise the panel is cleared.
    f_.StatusBar1->setPanelText(kPanelFiltru, t.active() && t.filtered() && !t.filter().isEmpty()
                                                  ? QStringLiteral("Filtr :") + t.filter()
                                                  : QString());
}

void RejstrikVyrobku::obnov() {
    // Reloading the model re-reads the rows, and syncToTable then moves the grid's current row to
    // the table's cursor.
    if (f_.DbGrid1->gridModel()) f_.DbGrid1->gridModel()->reload();
    f_.DbGrid1->syncToTable();
}

void RejstrikVyrobku::RozsahVyrobku(const QString& pole, bool textove, bool sDo, bool prefix) {
    // The panel is cleared first, so cancelling either prompt leaves it empty while the filter
    // stays unchanged.
    f_.StatusBar1->setPanelText(kPanelFiltru, QString());
    const QString vyzva = QStringLiteral("Zadej položku ") + pole;
    QString od;
    if (!Platform::current().inputQuery(QStringLiteral("Rozsah"), vyzva, od)) return;
    std::optional<QString> doHodnota;
    if (sDo) {
        QString d;
        if (!Platform::current().inputQuery(QStringLiteral("Rozsah do"), vyzva, d)) return;
        doHodnota = d;
    }
    // Example: "&Název" with "Email" gives NAZEV = the literal of "Email*". Two empty prompts give
    // an empty condition, which is handed to zapniRozsah as it is.
    const QString podminka = PodminkaRozsahu(pole, textove, od, doHodnota, prefix);
    // The join gives a filter with partial compares; an exact range switches them off (a prefix
    // range would only read the whole filter again).
    if (zapniRozsah(&f_, f_.table(), podminka) && !prefix)
        filtr::applyPartialOption(f_.table(), true);
    ukazFiltr();
    obnov();
}

void RejstrikVyrobku::DodavatelClick() {
    f_.StatusBar1->setPanelText(kPanelFiltru, QString());
    // Filtering is switched off before asking, so a cancel, an empty text or an unknown name all
    // leave the register unfiltered.
    f_.table().setFiltered(false);
    QString text;
    if (!Platform::current().inputQuery(QStringLiteral("Filtr"),
                                        QStringLiteral("Zadej číslo dodavatele/název"), text) ||
        text.trimmed().isEmpty()) {
        obnov();
        return;
    }
    const std::optional<qint64> firma = DodavatelFiltru(dm_.database(), text);
    if (!firma) {
        Platform::current().information(QString::fromUtf16(kFirmaNenalezena));
        obnov();
        return;
    }
    zapniRozsah(&f_, f_.table(), PodminkaDodavatele(*firma));
    ukazFiltr();
    obnov();
}

void RejstrikVyrobku::OznaceneVetyClick() {
    if (!f_.table().active()) return;
    // The marked records are filtered by Cis_vyr, and the panel gets a fixed caption instead of
    // the filter text.
    f_.filterMarkedRecords(QStringLiteral("Cis_vyr"));
    f_.StatusBar1->setPanelText(kPanelFiltru, QStringLiteral("Filtr : Označené věty"));
    obnov();
}

void RejstrikVyrobku::StromSkupin(bool kody) {
    Strom->clear();
    try {
        const UzelStromu koren =
            kody ? StromKodovychOznaceni(dm_.database()) : StromVynosovychSkupin(dm_.database());
        auto* vse = new QTreeWidgetItem(Strom, QStringList{koren.text});
        vse->setData(0, Qt::UserRole, QString());
        pridejUzly(vse, koren);
        vse->setExpanded(true);
    } catch (const StorageError& e) {
        // The root item is added only after the whole tree was read, so after a storage error the
        // tree is shown empty.
        f_.reportStorageError(e);
    }
    Strom->show();
}

void RejstrikVyrobku::BezStromu() {
    Strom->hide();
    f_.DbGrid1->setFocus();
}

void RejstrikVyrobku::KliknutiStromu(QTreeWidgetItem* uzel) {
    if (!uzel) return;
    // Empty for "Vše" and for the head nodes.
    const QString filtr = uzel->data(0, Qt::UserRole).toString();
    f_.applyFilter(filtr);
    ukazFiltr();
    obnov();
}

void RejstrikVyrobku::KopieKoduClick() {
    Table& vyr = f_.table();
    if (!vyr.active() || !vyr.hasRecord()) return;
    try {
        // Edits from browse. A record already being inserted or edited keeps its state and is
        // posted with the copied code.
        if (vyr.state() == TableState::Browse) vyr.edit();
        // The value copied is the data module's PoslKodOzn1.
        vyr.field(QStringLiteral("Kod_Ozn1")).setString(dm_.PoslKodOzn1);
        vyr.post();
    } catch (const StorageError& e) {
        // On failure the edit is cancelled, so the table is back in browse before the error is
        // shown.
        if (vyr.state() != TableState::Browse) vyr.cancel();
        f_.reportStorageError(e);
    }
    obnov();
}

void RejstrikVyrobku::HromadnaZmenaClick() {
    QString kod;
    if (!Platform::current().inputQuery(QStringLiteral("Kódové označení-rozkopírovat dle filtru"),
                                        QStringLiteral("Zadej hromadně kódové označení"), kod) ||
        kod.isEmpty())
        return;
    Table& vyr = f_.table();
    if (!vyr.active()) return;
    BusyCursor cekej;
    const Pozice kde = pozice(); // before the keys are read: that walk moves the components
    const std::vector<qint64> cisla = KliceVyrobku(vyr);
    // One transaction covers the whole view: on failure none of the products changes and the
    // storage message is shown. The position is restored either way.
    const VysledekZmeny v = HromadnaZmenaKodu(dm_.database(), cisla, kod);
    if (!v.ok) Platform::current().error(v.chyba);
    obnovPozici(kde);
}

// A 0 in either field means there was no record to return to.
RejstrikVyrobku::Pozice RejstrikVyrobku::pozice() const {
    Pozice p;
    Table& vyr = f_.table();
    if (vyr.active() && vyr.hasRecord())
        p.vyrobek = vyr.field(QStringLiteral("Cis_vyr")).asInteger();
    Table* k = dm_.TableVyrKomp;
    if (k && k->active() && k->hasRecord())
        p.komponenta = k->field(QStringLiteral("KCisVyr")).asInteger();
    return p;
}

void RejstrikVyrobku::obnovPozici(const Pozice& p) {
    Table& vyr = f_.table();
    try {
        vyr.refresh();
        if (p.vyrobek) vyr.locate(QStringLiteral("Cis_vyr"), {p.vyrobek});
        // The grid shows the product first: its move puts the components on their first.
        obnov();
        Table* k = dm_.TableVyrKomp;
        // The component is sought only when there was one and the component table is still open
        // after the product's move.
        if (p.komponenta && k && k->active()) {
            k->refresh();
            k->locate(QStringLiteral("KCisVyr"), {p.komponenta});
        }
    } catch (const StorageError& e) {
        f_.reportStorageError(e);
    }
}

// Because NabidkaSazebDPH puts them first, the "from" list opens on 22 % and the "to" list on 19 %
// when the setting has those rates.
TFormulZmenaDPH::TFormulZmenaDPH(const QVector<Decimal>& sazby, QWidget* parent)
    : QDialog(parent), sazbyZ_(NabidkaSazebDPH(sazby, kSazbaDPHPuvodni)),
      sazbyNa_(NabidkaSazebDPH(sazby, kSazbaDPHNova)) {
    setObjectName(QStringLiteral("TFormulZmenaDPH"));
    setWindowTitle(QStringLiteral("Přepočet DPH a MO ceny"));
    auto* l = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    auto seznam = [this](const QVector<Decimal>& s) {
        auto* c = new QComboBox(this);
        for (const Decimal& d : s)
            c->addItem(d.toShortString() + QStringLiteral(" %"));
        return c;
    };
    ComboZ = seznam(sazbyZ_);
    ComboZ->setObjectName(QStringLiteral("ComboZ"));
    ComboNa = seznam(sazbyNa_);
    ComboNa->setObjectName(QStringLiteral("ComboNa"));
    f->addRow(QStringLiteral("Výrobky se sazbou DPH"), ComboZ);
    f->addRow(QStringLiteral("dostanou sazbu DPH"), ComboNa);
    l->addLayout(f);
    auto* tlacitka = new QHBoxLayout;
    tlacitka->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("&Ok"), this);
    auto* zrus = new QPushButton(QStringLiteral("&Zruš"), this);
    ok->setDefault(true);
    tlacitka->addWidget(ok);
    tlacitka->addWidget(zrus);
    l->addLayout(tlacitka);
    connect(ok, &QPushButton::clicked, this, [this] { ButtonOkClick(); });
    connect(zrus, &QPushButton::clicked, this, &QDialog::reject);
}

Decimal TFormulZmenaDPH::z() const {
    // QVector::value gives a default Decimal for index -1; ButtonOkClick refuses that case before
    // it reads the rates.
    return sazbyZ_.value(ComboZ->currentIndex());
}

Decimal TFormulZmenaDPH::na() const {
    return sazbyNa_.value(ComboNa->currentIndex());
}

void TFormulZmenaDPH::ButtonOkClick() {
    if (ComboZ->currentIndex() < 0 || ComboNa->currentIndex() < 0) return;
    // Equal rates are refused: the dialog stays open with focus on the target rate.
    if (z() == na()) {
        Platform::current().error(QString::fromUtf16(kStejneSazbyDPH));
        ComboNa->setFocus();
        return;
    }
    accept();
}

void RejstrikVyrobku::PrepocetDPHClick() {
    Table& vyr = f_.table();
    if (!vyr.active()) return;
    const QVector<Decimal>& sazby = nastaveniProgramu().SazbyDPH;
    // With fewer than two rates there is no pair to choose from.
    if (sazby.size() < 2) {
        Platform::current().error(QStringLiteral("Nastavení uvádí méně než dvě sazby DPH, "
                                                 "není mezi čím přepočítat."));
        return;
    }
    TFormulZmenaDPH volba(sazby, &f_);
    if (Platform::current().execModal(volba) != QDialog::Accepted) return;
    const Decimal z = volba.z();
    const Decimal na = volba.na();
    if (!Platform::current().askYesNo(OtazkaDPH(z, na))) return;
    VysledekDPH v;
    {
        // The busy cursor covers only the change and the restore of the position; it is gone
        // before any message box appears.
        BusyCursor cekej;
        const Pozice kde = pozice();
        const std::vector<qint64> cisla = KliceVyrobku(vyr);
        v = PrepocetDPH(dm_.database(), cisla, z, na);
        obnovPozici(kde);
    }
    if (!v.ok) {
        Platform::current().error(v.chyba);
        return;
    }
    // The log is written only after a successful commit, and also when nothing changed, in which
    // case Vyr_NC.log is left with no lines.
    if (!ZapisLogDPH(dm_.database().root(), v.radkyLogu))
        Platform::current().error(QStringLiteral("Soubor Vyr_NC.log nelze zapsat"));
    const ZpravaDPH z2 = ZpravaPoZmeneDPH(v, z, na);
    // The caption chosen by ZpravaPoZmeneDPH decides here between an information box and a warning
    // box.
    if (z2.titulek == caption::Informace)
        Platform::current().information(z2.text);
    else
        Platform::current().warning(z2.text);
}

void RejstrikVyrobku::upravSloupce() {
    GridModel* m = f_.DbGrid1->gridModel();
    if (!m) return;
    QList<GridColumn> sloupce = m->columns();
    bool zmena = false;
    // Whatever layout placed the columns, each shows its heading, not its field's name.
    for (GridColumn& c : sloupce) {
        // Every column gets the heading PopisekPoleVyrobku gives for its field. The grid's columns
        // are set again only when at least one heading differed.
        const QString p = PopisekPoleVyrobku(c.field);
        if (c.title != p) {
            c.title = p;
            zmena = true;
        }
    }
    if (zmena) f_.DbGrid1->setColumns(sloupce);
    // Money columns get a PenezniSloupec unless they already have a delegate. Any other column's
    // delegate is removed and deleted later, so a delegate left from an earlier layout does not
    // format another field.
    for (int i = 0; i < m->columnCount(); ++i) {
        QAbstractItemDelegate* d = f_.DbGrid1->itemDelegateForColumn(i);
        if (jePenezni(m->columns()[i].field)) {
            if (!d) f_.DbGrid1->setItemDelegateForColumn(i, new PenezniSloupec(f_.DbGrid1));
        } else if (d) {
            f_.DbGrid1->setItemDelegateForColumn(i, nullptr);
            d->deleteLater();
        }
    }
}

void RejstrikVyrobku::PoOtevreni() {
    upravSloupce();
    f_.StatusBar1->showHintsIn(kPanelNapovedy);
    // In chooser mode only the tree is hidden; the search field, the index label and the stock
    // grid are left as they are.
    if (f_.chooserMode()) {
        Strom->hide();
        return;
    }
    // Searching goes by ObjCis. LabelIndex shows Kod_Ozn1;Kod_Ozn2;Nazev when the setting searches
    // by product number, otherwise the key field.
    f_.setSearchField(QStringLiteral("ObjCis"));
    LabelIndex->setText(nastaveniProgramu().hledaniDleCislaVyrobku()
                            ? QStringLiteral("Kod_Ozn1;Kod_Ozn2;Nazev")
                            : KlicVyrobku());
    // The register opens with the revenue group tree shown.
    StromSkupin(false);
    // A stock grid that was left switched on comes back 75 pixels high; switching it on from the
    // menu gives 65.
    if (MenuZasoby->isChecked()) ukazZasoby(75);
}

void RejstrikVyrobku::PohybyClick() {
    Table& vyr = f_.table();
    if (!vyr.active() || !vyr.hasRecord()) return;
    // The card's table exists only in this call: it is limited to this product's Cis_vyr, shown,
    // and closed once showRegister returns.
    const qint64 cislo = vyr.field(QStringLiteral("Cis_vyr")).asInteger();
    try {
        Table pohyby(dm_.database(), QStringLiteral("Sklady\\SklPol"));
        TFormulSklPol::RozsahVyrobku(pohyby, cislo);
        TFormulSklPol karta(pohyby, &f_);
        karta.showRegister();
        if (pohyby.active()) pohyby.close();
    } catch (const StorageError& e) {
        f_.reportStorageError(e);
    }
}

void RejstrikVyrobku::ZasobyClick(bool ukaz) {
    MenuZasoby->setChecked(ukaz);
    if (ukaz)
        ukazZasoby(65);
    else
        skryjZasoby();
}

void RejstrikVyrobku::ukazZasoby(int vyska) {
    try {
        // The stock cursor is made once, with the CisVyr index, and kept. Every call then links it
        // to the products from Cis_vyr to Cis_Vyr.
        if (!zasoby_) {
            zasoby_ = std::make_unique<Table>(dm_.database(), QStringLiteral("Sklady\\SklZas"));
            zasoby_->setIndexName(QStringLiteral("CisVyr"));
        }
        zasoby_->setMaster(&f_.table(), QStringLiteral("Cis_vyr"), QStringLiteral("Cis_Vyr"));
        if (!zasoby_->active()) zasoby_->open();
        // Columns and the money delegate on column 3 (SklZas_kc) are set only when the grid is
        // first attached to this cursor; a grid that is already attached is only reloaded.
        if (GridZasoby->table() != zasoby_.get()) {
            GridZasoby->setTable(zasoby_.get());
            GridZasoby->setColumns({{QStringLiteral("Cis_Vyr"), {}, 0},
                                    {QStringLiteral("Cis_Sklad"), {}, 0},
                                    {QStringLiteral("SklZas_ks"), {}, 0},
                                    {QStringLiteral("SklZas_kc"), {}, 0},
                                    {QStringLiteral("Objednano"), {}, 0},
                                    {QStringLiteral("Posl_Zmena"), {}, 0}});
            GridZasoby->setItemDelegateForColumn(3, new PenezniSloupec(GridZasoby));
        } else if (GridZasoby->gridModel()) {
            GridZasoby->gridModel()->reload();
        }
    } catch (const StorageError& e) {
        // On a storage error the grid's height and visibility stay as they were.
        f_.reportStorageError(e);
        return;
    }
    GridZasoby->setFixedHeight(vyska);
    GridZasoby->show();
}

void RejstrikVyrobku::skryjZasoby() {
    if (GridZasoby) {
        // The grid is detached before its cursor is closed. The cursor object is kept for the next
        // ukazZasoby.
        GridZasoby->hide();
        GridZasoby->setTable(nullptr);
    }
    if (!zasoby_) return;
    zasoby_->setMaster(nullptr, QString(), QString());
    if (zasoby_->active()) zasoby_->close();
}

void NastavNalepky(report::TSestava& sestava, const QString& korenDat, const QStringList& hodnoty,
                   int pocet) {
    // With no data source, every field comes from OnGetData, and the company lines go in as
    // parameters.
    sestava.DataSource = nullptr;
    sestava.Parametry = udajeFirmy().radky();
    sestava.ReportDirIgnore = false;
    sestava.setReportDir(korenDat);
    sestava.programDir = korenDat;
    sestava.setReportName(CestaSablony(korenDat, QStringLiteral("ciselnik\\Car_Kod.pts")));
    sestava.SetFieldNames(
        {QStringLiteral("EAN13"), QStringLiteral("Nazev"), QStringLiteral("MO_Cena")});
    sestava.SetFieldLabels(
        {QStringLiteral("EAN13"), QStringLiteral("Název"), QStringLiteral("Cena MO")});
    // Steps 1 to N, every one the same product.
    auto krok = std::make_shared<int>(0);
    // krok is shared, so every copy of the callback steps the same counter. Example with pocet 3:
    // first gives 1, next gives 2 and then 3, and a further next gives 4, which ends the steps;
    // prior from 1 gives 0, the beginning.
    sestava.OnStepData = [krok, pocet](report::TSestavaD&, report::TStepDir smer) {
        switch (smer) {
        case report::sdFirst:
            *krok = 1;
            break;
        case report::sdLast:
            *krok = pocet;
            break;
        case report::sdNext:
            ++*krok;
            break;
        case report::sdPrior:
            --*krok;
            break;
        }
        if (*krok > pocet) return report::TStepResult(report::srEnd);
        if (*krok < 1) return report::TStepResult(report::srBegin);
        return report::TStepResult(0);
    };
    // Every step gets the same three values: EAN13, the name and the MO price.
    sestava.OnGetData = [hodnoty](report::TSestavaD& s) { s.values = hodnoty; };
}

void RejstrikVyrobku::CarovyKodClick() {
    Table& vyr = f_.table();
    if (!vyr.active() || !vyr.hasRecord()) return;
    const QString ean = vyr.field(QStringLiteral("EAN13")).asString().trimmed();
    if (ean.isEmpty()) {
        Platform::current().information(QString::fromUtf16(kBezEAN13));
        return;
    }
    // 48 is offered as the count. A cancel, or a count that is not above 0, prints nothing.
    QString text = QStringLiteral("48");
    if (!Platform::current().inputQuery(QStringLiteral("Počet nálepek :"), QStringLiteral("Dotaz"),
                                        text))
        return;
    const std::optional<int> pocet = PocetNalepek(text);
    if (!pocet) return;
    const Field cena = vyr.field(QStringLiteral("MO_Cena"));
    // A null MO_Cena prints an empty price; any other value is printed with two places.
    const QStringList hodnoty{ean, OrizniVpravo(vyr.field(QStringLiteral("Nazev")).asString()),
                              cena.isNull() ? QString()
                                            : Decimal::fromDouble(cena.asFloat()).toString(2)};
    report::TSestava sestava;
    NastavNalepky(sestava, dm_.database().root(), hodnoty, *pocet);
    bool ohlaseno = false;
    // Only the first error of this print is reported. The flag is a local captured by reference,
    // which works because sestava is also a local of this call.
    sestava.OnError = [&ohlaseno](report::TSestava&, int kod) {
        if (!ohlaseno) ohlaseno = OhlasChybuSestavy(kod, QStringLiteral("ciselnik\\Car_Kod.pts"));
        return true;
    };
    if (sestava.LoadTemplate(false) != report::seOk) return;
    // When TiskniNalepky is set, it receives the prepared report; without it a print preview
    // opens.
    if (TiskniNalepky)
        TiskniNalepky(sestava);
    else
        sestava.PrintPreview();
}

void RejstrikVyrobku::TiskovySpravceClick() {
    f_.openPrintManager(QStringLiteral("Ciselnik\\"), QStringLiteral("PrVy"));
}

void RejstrikVyrobku::ExportClick() {
    f_.exportClick();
}

} // namespace brix
