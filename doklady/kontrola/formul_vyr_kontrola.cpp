/*
 * Lets the user pick the product-check options, run the check, browse what it found and print it.
 * Spust loads the stored options into the boxes, opens the findings table into the grid and shows
 * the form modally. "&Ok" counts the products to size the progress bar, runs
 * kontrola::KontrolujVyrobky with the current boxes and then refreshes the grid. "&Tisk" previews
 * the findings table through a print template. Every close goes through done, which writes the
 * boxes back to the settings file before the dialog ends.
 */
#include "formul_vyr_kontrola.h"

#include "database.h"
#include "datagrid.h"
#include "job_progress.h"
#include "platform.h"
#include "storage_error.h"
#include "table.h"
#include "util/nastaveni.h"
#include "vstup/tisk_seznamu.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace brix {

// Only the stem of the template: ButtonTiskClick adds ZnTiskPripona() and ".pts" to it.
const QString TFormulVyrKontrola::kSablona = QStringLiteral("ciselnik\\vyr_kontr");

TFormulVyrKontrola::TFormulVyrKontrola(Database& db, QWidget* parent)
    : QDialog(parent), db_(db),
      nalezy_(std::make_unique<Table>(db, QStringLiteral("Ciselnik\\Kontrola"))) {
    setObjectName(QStringLiteral("FormulVyrKontrola"));
    setWindowTitle(QStringLiteral("Nastavení kontroly výrobků"));
    auto* hlavni = new QVBoxLayout(this);
    auto* boxy = new QHBoxLayout;
    auto* volby = new QGroupBox(this);
    auto* vl = new QVBoxLayout(volby);
    auto box = [&](QCheckBox*& b, const char* jmeno, const QString& text) {
        b = new QCheckBox(text, volby);
        b->setObjectName(QString::fromLatin1(jmeno));
        vl->addWidget(b);
    };
    box(CBKodOzn1, "CBKodOzn1", QStringLiteral("Kod_Ozn1"));
    box(CBPrir, "CBPrir", QStringLiteral("VO/MO přirážka"));
    box(CBSpotrDan, "CBSpotrDan", QStringLiteral("Spotřební daň"));
    box(CBSklZas, "CBSklZas", QStringLiteral("Kontrola sklad.zásob"));
    box(CBRezervace, "CBRezervace", QStringLiteral("Kontrola Rezervace"));
    box(CBOprava, "CBOprava", QStringLiteral("Automatická oprava chyb"));
    boxy->addWidget(volby);
    auto* oprava = new QGroupBox(this);
    auto* ol = new QVBoxLayout(oprava);
    RBDlePohybu = new QRadioButton(QStringLiteral("Oprava skl.zásob dle pohybu sklad.položek"));
    RBDlePohybu->setObjectName(QStringLiteral("RBDlePohybu"));
    RBDleUctu = new QRadioButton(QStringLiteral("Oprava skl.zásob dle účtů"));
    RBDleUctu->setObjectName(QStringLiteral("RBDleUctu"));
    ol->addWidget(RBDlePohybu);
    ol->addWidget(RBDleUctu);
    ol->addStretch();
    boxy->addWidget(oprava);
    hlavni->addLayout(boxy);

    LabelStav = new QLabel(this);
    LabelStav->setObjectName(QStringLiteral("LabelStav"));
    hlavni->addWidget(LabelStav);
    DbGrid1 = new DataGrid(this);
    DbGrid1->setObjectName(QStringLiteral("DbGrid1"));
    hlavni->addWidget(DbGrid1, 1);

    auto* tlacitka = new QHBoxLayout;
    ButtonOk = new QPushButton(QStringLiteral("&Ok"), this);
    ButtonOk->setObjectName(QStringLiteral("ButtonOk"));
    ButtonTisk = new QPushButton(QStringLiteral("&Tisk"), this);
    ButtonTisk->setObjectName(QStringLiteral("ButtonTisk"));
    ButtonZrus = new QPushButton(QStringLiteral("&Zruš"), this);
    ButtonZrus->setObjectName(QStringLiteral("ButtonZrus"));
    tlacitka->addStretch();
    tlacitka->addWidget(ButtonOk);
    tlacitka->addWidget(ButtonTisk);
    tlacitka->addWidget(ButtonZrus);
    hlavni->addLayout(tlacitka);
    connect(ButtonOk, &QPushButton::clicked, this, [this] { ButtonOkClick(); });
    connect(ButtonTisk, &QPushButton::clicked, this, [this] { ButtonTiskClick(); });
    connect(ButtonZrus, &QPushButton::clicked, this, &QDialog::reject);
    // The boxes start from a default-constructed option set, so the form is consistent even before
    // Spust reads the file.
    setVolby(kontrola::VolbyKontrolyVyrobku());
    resize(640, 480);
}

TFormulVyrKontrola::~TFormulVyrKontrola() {
    // The grid is detached first because nalezy_ is destroyed after this body runs, while the grid
    // would still point at it.
    DbGrid1->setTable(nullptr);
}

int TFormulVyrKontrola::Spust() {
    // Settings lines without a value are reported one message each, but the form still opens with
    // whatever could be read.
    setVolby(kontrola::CtiVolbyKontrolyVyrobku(
        db_.root(), [](const QString& zprava) { Platform::current().information(zprava); }));
    // If the findings table cannot be opened, the error is shown and the form still opens, with an
    // empty grid.
    try {
        nalezy_->open();
        ukazNalezy();
    } catch (const StorageError& e) {
        Platform::current().error(e.message());
    }
    return Platform::current().execModal(*this);
}

kontrola::VolbyKontrolyVyrobku TFormulVyrKontrola::volby() const {
    kontrola::VolbyKontrolyVyrobku v;
    v.CBKodOzn1 = CBKodOzn1->isChecked();
    v.CBPrir = CBPrir->isChecked();
    v.CBOprava = CBOprava->isChecked();
    v.CBSklZas = CBSklZas->isChecked();
    v.CBSpotrDan = CBSpotrDan->isChecked();
    v.kontrolaRezervace = CBRezervace->isChecked();
    v.opravaDleUctu = RBDleUctu->isChecked();
    return v;
}

void TFormulVyrKontrola::setVolby(const kontrola::VolbyKontrolyVyrobku& v) {
    CBKodOzn1->setChecked(v.CBKodOzn1);
    CBPrir->setChecked(v.CBPrir);
    CBOprava->setChecked(v.CBOprava);
    CBSklZas->setChecked(v.CBSklZas);
    CBSpotrDan->setChecked(v.CBSpotrDan);
    CBRezervace->setChecked(v.kontrolaRezervace);
    (v.opravaDleUctu ? RBDleUctu : RBDlePohybu)->setChecked(true);
}

void TFormulVyrKontrola::ButtonOkClick() {
    Platform& p = Platform::current();
    try {
        // The product count is read only to set the progress total; the check opens its own
        // cursors.
        Table pocet(db_, QStringLiteral("Ciselnik\\Vyrobky"));
        pocet.open();
        std::unique_ptr<Progress> prubeh = p.beginProgress(
            {.text = QStringLiteral("Provádí se :..."), .total = pocet.recordCount()});
        // If the check throws, beh_ keeps the previous run's result, so the label below shows
        // those counts.
        beh_ = kontrola::KontrolujVyrobky(db_, volby(), *prubeh, QDate::currentDate());
    } catch (const StorageError& e) {
        p.error(e.message());
    }
    LabelStav->setText(QStringLiteral("Zkontrolováno výrobků: %1, nalezeno chyb: %2")
                           .arg(beh_.vyrobku)
                           .arg(beh_.nalezu));
    // Only refreshed if Spust managed to open the table; otherwise the grid stays empty.
    if (nalezy_->active()) {
        nalezy_->refresh();
        ukazNalezy();
    }
}

void TFormulVyrKontrola::ukazNalezy() {
    DbGrid1->setTable(nalezy_.get());
    DbGrid1->setColumns({{QStringLiteral("HlKlicVyr"), QStringLiteral("Výrobek"), 10},
                         {QStringLiteral("Popis_Chyby"), QStringLiteral("Popis"), 40},
                         {QStringLiteral("Spat_Hodn"), QStringLiteral("Špatná hodnota"), 14},
                         {QStringLiteral("Spr_Hodn"), QStringLiteral("Správná hodnota"), 14}});
}

void TFormulVyrKontrola::ButtonTiskClick() {
    try {
        // A cursor of its own for the print, so the grid's position is not moved.
        Table t(db_, QStringLiteral("Ciselnik\\Kontrola"));
        t.open();
        TiskSeznamu tisk(t, kSablona + ZnTiskPripona() + QStringLiteral(".pts"));
        // The product register's parameters: the key field's name, the period (none here),
        // then the own company's lines.
        tisk.sestava().Parametry =
            QStringList{nastaveniProgramu().HlKlicVyr, QString(), QString()} + udajeFirmy().radky();
        tisk.nahled();
    } catch (const StorageError& e) {
        Platform::current().error(e.message());
    }
}

void TFormulVyrKontrola::done(int r) {
    QString chyba;
    // Runs on every close, "&Zruš" included; a write error is shown but does not stop the dialog
    // from closing.
    if (!kontrola::ZapisVolbyKontrolyVyrobku(db_.root(), volby(), &chyba))
        Platform::current().error(chyba);
    QDialog::done(r);
}

} // namespace brix
