/*
 * Dialog that chooses the checks to run over delivery notes and their period, runs them and prints
 * the findings. The header and item sources must be set through setZdrojHlavicky and
 * setZdrojPolozek before Spust. Spust loads the saved options and shows the dialog modally. OK
 * runs kontrola::SpustKontrolu over the header table under a progress window, refreshes both
 * shared cursors and enables printing. Tisk prints the Ciselnik\Kontrola table through the
 * template. done saves the options on every close, whatever the result.
 */
#include "formul_dl_nastav_kontrolu.h"

#include "datacis.h"
#include "editbox.h"
#include "job_progress.h"
#include "platform.h"
#include "pravidla_dokladu.h"
#include "table.h"
#include "util/nastaveni.h"
#include "vstup/tisk_seznamu.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace brix {

// The print suffix and ".pts" are appended when printing.
const QString TFormulDLNastavKontrolu::kSablona = QStringLiteral("ext_ucty\\dodlisty\\Kontr_dl");

namespace {

// Adds to the group's layout, so the group must come from skupina, which gives it one.
QCheckBox* box(QGroupBox* skupina, const char* text) {
    auto* b = new QCheckBox(QString::fromUtf8(text), skupina);
    skupina->layout()->addWidget(b);
    return b;
}

QGroupBox* skupina(QWidget* rodic, const char* titulek) {
    auto* g = new QGroupBox(QString::fromUtf8(titulek), rodic);
    new QVBoxLayout(g);
    return g;
}

} // namespace

TFormulDLNastavKontrolu::TFormulDLNastavKontrolu(TDataCis& dm, const kontrola::PopisKontroly& popis,
                                                 QWidget* parent)
    : QDialog(parent), dm_(dm), popis_(popis) {
    setObjectName(QStringLiteral("TFormulDLNastavKontrolu"));
    setWindowTitle(QStringLiteral("Nastavení kontroly DL"));
    auto* l = new QVBoxLayout(this);
    auto* skupiny = new QHBoxLayout;
    GroupExistence = skupina(this, "Existence položek");
    CBCisRada = box(GroupExistence, "Druh");
    CBFirma = box(GroupExistence, "Firmy");
    CBSplatnost = box(GroupExistence, "Splatnost");
    CBCisVyr = box(GroupExistence, "Číslo výrobku");
    CBSklad = box(GroupExistence, "Sklad");
    GroupKonzistence = skupina(this, "Konzistence");
    CBCisUctu = box(GroupKonzistence, "Čísel účtu");
    CBCisPol = box(GroupKonzistence, "Čísel položek");
    CBDatum = box(GroupKonzistence, "Datumů");
    CBKontrolaPol = box(GroupKonzistence, "Kontrola položek");
    GroupPrenosy = skupina(this, "Přenosy do jiných db");
    CBSkladPol = box(GroupPrenosy, "Skladových položek");
    CBPolFa = box(GroupPrenosy, "Položek faktury vydané");
    CBOprSklPol = box(GroupPrenosy, "Oprava Skl.Pol/PolUz.");
    for (QGroupBox* g : {GroupExistence, GroupKonzistence, GroupPrenosy}) {
        // A stretch under each column keeps the boxes at the top.
        static_cast<QVBoxLayout*>(g->layout())->addStretch(1);
        skupiny->addWidget(g);
    }
    l->addLayout(skupiny);
    // A hidden box still contributes its checked state to nastaveni.
    CBSplatnost->setVisible(popis_.splatnost);

    auto* obdobi = new QHBoxLayout;
    EditOd = new QLineEdit(this);
    EditDo = new QLineEdit(this);
    obdobi->addWidget(new QLabel(QStringLiteral("Od"), this));
    obdobi->addWidget(EditOd);
    obdobi->addWidget(new QLabel(QStringLiteral("do"), this));
    obdobi->addWidget(EditDo);
    obdobi->addStretch(1);
    l->addLayout(obdobi);

    auto* tlacitka = new QHBoxLayout;
    tlacitka->addStretch(1);
    ButtonOk = new QPushButton(QStringLiteral("&Ok"), this);
    ButtonTisk = new QPushButton(QStringLiteral("&Tisk"), this);
    for (QPushButton* b : {ButtonOk, ButtonTisk}) {
        // Without auto-default, Enter in a date field does not press a button and start a check.
        b->setAutoDefault(false);
        tlacitka->addWidget(b);
    }
    // Printing is offered only after a run.
    ButtonTisk->setEnabled(false);
    l->addLayout(tlacitka);
    connect(ButtonOk, &QPushButton::clicked, this, [this] { ButtonOkClick(); });
    connect(ButtonTisk, &QPushButton::clicked, this, [this] { ButtonTiskClick(); });
    // Defaults until Spust loads the saved options.
    setNastaveni(kontrola::VolbyKontroly());
}

TFormulDLNastavKontrolu::~TFormulDLNastavKontrolu() = default;

bool TFormulDLNastavKontrolu::setZdrojHlavicky(const DataSource* zdroj) {
    // The source is copied only when the check passes; a failed set clears the flag, and Spust
    // then refuses to run.
    maHlavicky_ = checkDataSource(zdroj, true);
    if (maHlavicky_) hlavicky_ = *zdroj;
    return maHlavicky_;
}

bool TFormulDLNastavKontrolu::setZdrojPolozek(const DataSource* zdroj) {
    maPolozky_ = checkDataSource(zdroj, true);
    if (maPolozky_) polozky_ = *zdroj;
    return maPolozky_;
}

int TFormulDLNastavKontrolu::Spust() {
    if (!maHlavicky_ || !maPolozky_) {
        Platform::current().error(
            QStringLiteral("Není definován zdroj dat, formulář nebude spuštěn"));
        return QDialog::Rejected;
    }
    // Saved options replace the defaults; messages from reading them are shown as information.
    setNastaveni(kontrola::CtiVolbyKontroly(dm_.database().root(), [](const QString& zprava) {
        Platform::current().information(zprava);
    }));
    // Reset on each opening, so a previous session's run is not offered for print.
    ButtonTisk->setEnabled(false);
    return Platform::current().execModal(*this);
}

kontrola::VolbyKontroly TFormulDLNastavKontrolu::nastaveni() const {
    kontrola::VolbyKontroly n;
    n.CBCisRada = CBCisRada->isChecked();
    n.CBFirma = CBFirma->isChecked();
    n.CBSplatnost = CBSplatnost->isChecked();
    n.CBCisVyr = CBCisVyr->isChecked();
    n.CBSklad = CBSklad->isChecked();
    n.CBCisUctu = CBCisUctu->isChecked();
    n.CBCisPol = CBCisPol->isChecked();
    n.CBDatum = CBDatum->isChecked();
    n.CBKontrolaPol = CBKontrolaPol->isChecked();
    n.CBOprSklPol = CBOprSklPol->isChecked();
    n.skladovychPolozek = CBSkladPol->isChecked();
    n.polozekFaktury = CBPolFa->isChecked();
    n.od = EditBox::parseDate(EditOd->text().trimmed());
    n.do_ = EditBox::parseDate(EditDo->text().trimmed());
    return n;
}

void TFormulDLNastavKontrolu::setNastaveni(const kontrola::VolbyKontroly& n) {
    CBCisRada->setChecked(n.CBCisRada);
    CBFirma->setChecked(n.CBFirma);
    CBSplatnost->setChecked(n.CBSplatnost);
    CBCisVyr->setChecked(n.CBCisVyr);
    CBSklad->setChecked(n.CBSklad);
    CBCisUctu->setChecked(n.CBCisUctu);
    CBCisPol->setChecked(n.CBCisPol);
    CBDatum->setChecked(n.CBDatum);
    CBKontrolaPol->setChecked(n.CBKontrolaPol);
    CBOprSklPol->setChecked(n.CBOprSklPol);
    CBSkladPol->setChecked(n.skladovychPolozek);
    CBPolFa->setChecked(n.polozekFaktury);
}

void TFormulDLNastavKontrolu::ButtonOkClick() {
    // Nothing to check without a header table.
    if (!maHlavicky_ || !hlavicky_.table) return;
    {
        // The platform's one progress window: "Přerušit" stops after the document in hand and
        // keeps the findings and the repairs made so far (each document is its own transaction).
        std::unique_ptr<Progress> prubeh = Platform::current().beginProgress(
            {.text = QStringLiteral("Probíhá kontrola dokladů ..."),
             .total = hlavicky_.table->recordCount(),
             .showCount = true});
        // The block's end destroys the progress window before any error below is shown; the
        // callback passes on the result of step.
        beh_ = kontrola::SpustKontrolu(dm_, *hlavicky_.table, popis_, nastaveni(),
                                       nastaveniProgramu(), sklad::NastaveniPohybuBehu(),
                                       [&prubeh](int dokladu) { return prubeh->step(dokladu); });
    }
    // The shared cursors see what a repair wrote.
    try {
        // A refresh failure is reported but does not stop the run's own error or the print from
        // following.
        hlavicky_.table->refresh();
        if (polozky_.table && polozky_.table->active()) polozky_.table->refresh();
    } catch (const StorageError& e) {
        Platform::current().error(e.message());
    }
    if (!beh_.ok()) Platform::current().error(beh_.chyba);
    // Enabled after any run, failed or interrupted too.
    ButtonTisk->setEnabled(true);
}

void TFormulDLNastavKontrolu::ButtonTiskClick() {
    // The table is opened afresh for each print; a failure to open is reported and nothing is
    // printed.
    Table t(dm_.database(), QStringLiteral("Ciselnik\\Kontrola"));
    try {
        t.open();
    } catch (const StorageError& e) {
        Platform::current().error(e.message());
        return;
    }
    TiskSeznamu tisk(t, kSablona + ZnTiskPripona() + QStringLiteral(".pts"));
    tisk.sestava().TiskJedenZaznam = false;
    tisk.nahled();
}

void TFormulDLNastavKontrolu::done(int r) {
    QString chyba;
    // Runs on every close path, OK and Escape alike; a write failure is reported and the dialog
    // still closes.
    if (!kontrola::ZapisVolbyKontroly(dm_.database().root(), nastaveni(), &chyba))
        Platform::current().error(chyba);
    QDialog::done(r);
}

} // namespace brix
