/*
 * Builds the stock ledger browser on the common register form. `nastaveni` supplies the register's
 * columns, search, sort and print items. The constructor hides the entry commands and adds the
 * order label, the "&Rozsah" menu, a main "&Filtr" action and the correction permission item. Both
 * range commands go through `rozsahCisla`, which drops the filter and range and then filters on
 * one field equal to the answer. The permission makes the grid model editable, and it stays on
 * until `closeRegister` turns it off. `RozsahVyrobku` lets an opener give the ledger cursor its
 * order and one product's range before the browser shows it.
 */
#include "formul_skl_pol.h"

#include "platform.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

namespace brix {

namespace {

// Semicolon-separated field lists given to the two sort items: product then supply date, and
// account type, account number, sequence number.
const QString kPoleVyrobku = QStringLiteral("Cis_Vyr;Dat_Plneni");
const QString kPoleUctu = QStringLiteral("Druh_Uctu;Cis_Uctu;PorCis");

// Called once per form, as the argument of the base constructor, so the base is built with these
// columns and menus already known.
RegisterConfig nastaveni() {
    RegisterConfig c;
    c.caption = QStringLiteral("FormSklPol");
    c.columns = {
        {QStringLiteral("P_V"), QString(), -1},       {QStringLiteral("Cis_Vyr"), QString(), 0},
        {QStringLiteral("Druh_Uctu"), QString(), 0},  {QStringLiteral("Cis_Uctu"), QString(), 0},
        {QStringLiteral("PorCis"), QString(), 0},     {QStringLiteral("P_V"), QString(), 0},
        {QStringLiteral("Dat_Plneni"), QString(), 0}, {QStringLiteral("Mnozstvi"), QString(), 0},
        {QStringLiteral("PCena"), QString(), 0},      {QStringLiteral("SklCena"), QString(), 0},
        {QStringLiteral("Cis_Sklad"), QString(), 0}};
    c.searchMenuCaption = QStringLiteral("&Hledat");
    c.searchItems = {{QStringLiteral("&Císlo výrobku"), QStringLiteral("Cis_Vyr")},
                     {QStringLiteral("&Učet"), QStringLiteral("Cis_Uctu")}};
    c.sortMenuCaption = QStringLiteral("Tří&dění");
    c.sortItems = {{QStringLiteral("Čís&lo výrobku"), kPoleVyrobku},
                   {QStringLiteral("&Účet"), kPoleUctu}};
    // Both register filter items are off; the constructor adds its own "&Filtr" action, which
    // calls `filtrClick`.
    c.noFilterItem = false;
    c.filterItem = false;
    c.printItems = {{QStringLiteral("Tisk položek"), QStringLiteral("Sklady\\Pohyb_SklPol"), {}}};
    c.printManagerDirectory = QStringLiteral("Sklady\\");
    c.printManagerPrefix = QStringLiteral("PrSklPol_");
    c.keepOpenersRange = true;
    c.refuseUsedRecords = false;
    return c;
}

} // namespace

// The ledger cursor is passed through to the base form; this form only configures menus and the
// grid around it.
TFormulSklPol::TFormulSklPol(Table& ledger, QWidget* parent)
    : RegisterForm(ledger, nastaveni(), parent) {
    setObjectName(QStringLiteral("TFormulSklPol"));
    // Only looked at: nothing is entered or deleted here.
    for (QAction* a : {MenuNovy, MenuOprava, MenuSmazat}) {
        // Disabled as well as hidden, so neither a menu click nor a shortcut reaches them; the
        // matching `NovyClick`, `OpravaClick` and `SmazatClick` overrides are empty too.
        a->setEnabled(false);
        a->setVisible(false);
    }
    // "Třídění :" with the current order above the search row.
    auto* poradi = new QHBoxLayout;
    poradi->addWidget(new QLabel(QStringLiteral("Třídění :"), TabSheetBrowse));
    LabelPoradi = new QLabel(TabSheetBrowse);
    LabelPoradi->setObjectName(QStringLiteral("LabelPoradi"));
    poradi->addWidget(LabelPoradi, 1);
    // Index 0 puts the row above everything else on the browse page; if that page's layout is not
    // a `QVBoxLayout`, the label is created but never placed.
    if (auto* l = qobject_cast<QVBoxLayout*>(TabSheetBrowse->layout())) l->insertLayout(0, poradi);

    MenuRozsah = new QMenu(QStringLiteral("&Rozsah"), MainMenu);
    // Both "&Rozsah" and "&Filtr" go in front of the "&Tisk" menu in the main bar.
    MainMenu->insertMenu(MenuTisk->menuAction(), MenuRozsah);
    MenuRozsahCisVyr = MenuRozsah->addAction(QStringLiteral("&Císlo výrobku"));
    MenuRozsahUcet = MenuRozsah->addAction(QStringLiteral("&Učet"));
    MenuFiltrHlavni = new QAction(QStringLiteral("&Filtr"), this);
    MainMenu->insertAction(MenuTisk->menuAction(), MenuFiltrHlavni);
    addBrowseMenu(MenuRozsah);
    addBrowseAction(MenuFiltrHlavni);
    connect(MenuRozsahCisVyr, &QAction::triggered, this, [this] { MenuRozsahCisVyrClick(); });
    connect(MenuRozsahUcet, &QAction::triggered, this, [this] { MenuRozsahUcetClick(); });
    connect(MenuFiltrHlavni, &QAction::triggered, this, [this] { MenuFiltrClick(); });
    MenuPovolitOpravy = new QAction(QStringLiteral("&Povolit opravy"), this);
    // Placed in the "Funkce" menu just before the export item.
    MenuFunkce->insertAction(MenuExport, MenuPovolitOpravy);
    connect(MenuPovolitOpravy, &QAction::triggered, this, [this] { MenuPovolitOpravyClick(); });
    // The sort items name their order beside "Třídění :".
    if (sortActions.size() == 2) {
        connect(sortActions[0], &QAction::triggered, this,
                [this] { LabelPoradi->setText(QStringLiteral("Cis_Vyr")); });
        connect(sortActions[1], &QAction::triggered, this,
                [this] { LabelPoradi->setText(QStringLiteral("Ucet")); });
    }
    // "Tří&dění" comes last.
    MainMenu->removeAction(MenuTrideni->menuAction());
    MainMenu->addAction(MenuTrideni->menuAction());
    // Edits can only happen after the permission is given; a failed write to the ledger is shown
    // through `reportStorageError`.
    DbGrid1->gridModel()->onEditError = [this](const StorageError& e) { reportStorageError(e); };
    // A ledger of a million records is not counted for the first screen: the grid counts it
    // once, when it is scrolled to its end or its record lies beyond the rows shown.
    DbGrid1->gridModel()->setCountOnDemand(true);
}

// The index is set before the cursor is opened or ranged, because the range keys are (product,
// date) pairs of that index. For example, cisVyr 1234 gives the range from (1234, empty date) to
// (1234, 31.12.2100).
void TFormulSklPol::RozsahVyrobku(Table& ledger, qint64 cisVyr) {
    ledger.setIndexName(QStringLiteral("CisVyr"));
    if (!ledger.active()) ledger.open();
    ledger.setRange({cisVyr, QVariant()}, {cisVyr, QDate(2100, 12, 31)});
}

void TFormulSklPol::openRegister() {
    RegisterForm::openRegister();
    // Shows the index name the ledger was opened with, which is the opener's order. The sort
    // actions later replace it with their own short names.
    LabelPoradi->setText(table().indexName());
    setSearchField(QStringLiteral("Cis_Vyr"));
}

void TFormulSklPol::closeRegister() {
    // The permission to correct the ledger ends with the browser.
    DbGrid1->gridModel()->setEditable(false);
    DbGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Undoes the caption that `rozsahCisla` sets from the user's answer.
    setWindowTitle(config().caption);
    RegisterForm::closeRegister();
}

bool TFormulSklPol::opravyPovoleny() const {
    return DbGrid1->gridModel()->editable();
}

void TFormulSklPol::MenuHledatCisVyrClick() {
    // Indices 0 and 1 follow the order of `searchItems` in `nastaveni`: product number, then
    // account.
    hledejItem(0);
}

void TFormulSklPol::MenuHledatCisUctuClick() {
    hledejItem(1);
}

void TFormulSklPol::rozsahCisla(const QString& pole, const QString& otazka) {
    // A failure to clear the filter or range is reported, but the user is still asked for the
    // number.
    try {
        applyFilter(QString());
        table().cancelRange();
    } catch (const StorageError& e) {
        reportStorageError(e);
    }
    QString odpoved;
    // On cancel the ledger stays as cleared above: no filter and no range.
    if (!askValue(QStringLiteral("Rozsah"), otazka, odpoved)) return;
    setWindowTitle(odpoved);
    // A blank answer shows the whole ledger by reloading the grid; no filter is set.
    if (odpoved.trimmed().isEmpty()) {
        DbGrid1->gridModel()->reload();
        return;
    }
    bool ok = false;
    // The literal is built from the field's own definition. `ok` comes back false when the trimmed
    // answer does not fit that field.
    const QString hodnota =
        filterLiteral(table().fieldDef(table().fieldIndex(pole)), odpoved.trimmed(), false, &ok);
    // Not a whole number: no record has it.
    applyFilter(ok ? pole + QStringLiteral(" =") + hodnota
                   : pole + QStringLiteral(" = 0 and ") + pole + QStringLiteral(" = 1"));
}

void TFormulSklPol::MenuRozsahCisVyrClick() {
    rozsahCisla(QStringLiteral("Cis_Vyr"), QStringLiteral("Zadej číslo výrobku"));
}

void TFormulSklPol::MenuRozsahUcetClick() {
    rozsahCisla(QStringLiteral("Cis_Uctu"), QStringLiteral("Zadej číslo účtu"));
}

void TFormulSklPol::MenuPovolitOpravyClick() {
    QString heslo;
    // Cancelling the box changes nothing.
    if (!askValue(QStringLiteral("HESLO"), QStringLiteral("Zadej heslo pro opravy"), heslo)) return;
    // Any other answer changes nothing, and says nothing.
    if (heslo.toUpper() != QLatin1String("PLOVA")) return;
    DbGrid1->gridModel()->setEditable(true);
    // Editing then starts on a double-click, the edit key or any typed key.
    DbGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
}

void TFormulSklPol::slovrobku1Click() {
    // Triggering the action runs both the register's sort handler and the label hook from the
    // constructor. It assumes `sortActions` holds at least two entries.
    sortActions[0]->trigger();
}

void TFormulSklPol::MenuIndexUcet1Click() {
    sortActions[1]->trigger();
}

} // namespace brix
