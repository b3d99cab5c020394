/*
 * A Qt dialog whose rows are built by `nacti` on every showing and torn down by `done` after every
 * close. Each showing therefore reflects the latest `setPolozka` and `PripojZdroj`. The row
 * widgets live under `obsah_`; `boxy` and `skladLabels` keep non-owning pointers to them, and
 * `boxy` stays parallel to `radky_` by index. The OK path saves all boxes in one call and keeps
 * the saved total. The cancel and Escape paths close with a zero total. Enter and Escape typed in
 * a box are routed through the event filter to `keyPressEvent`.
 */
#include "formul_var_vyr_ks.h"

#include "datacis.h"
#include "platform.h"
#include "storage_error.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace brix {

TFormulVarVyrKS::TFormulVarVyrKS(TDataCis& dm, QWidget* parent) : QDialog(parent), dm_(dm) {
    setObjectName(QStringLiteral("TFormulVarVyrKS"));
    setWindowTitle(QStringLiteral("KS variant"));
    auto* l = new QVBoxLayout(this);
    Oblast = new QScrollArea(this);
    Oblast->setWidgetResizable(true);
    l->addWidget(Oblast, 1);
    auto* tlacitka = new QHBoxLayout;
    tlacitka->addStretch(1);
    ButtonOk = new QPushButton(QStringLiteral("&Ok"), this);
    ButtonZrus = new QPushButton(QStringLiteral("&Zruš"), this);
    // With auto-default off, Enter is not taken by the focused button and reaches `keyPressEvent`
    // instead.
    for (QPushButton* b : {ButtonOk, ButtonZrus}) {
        b->setAutoDefault(false);
        tlacitka->addWidget(b);
    }
    l->addLayout(tlacitka);
    connect(ButtonOk, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(ButtonZrus, &QPushButton::clicked, this, [this] { ZrusClick(); });
    resize(460, 420);
}

bool TFormulVarVyrKS::PripojZdroj(const DataSource* zdroj) {
    pripojen_ = checkDataSource(zdroj, true);
    // The source is copied only when it passes the check; a failed check keeps the old copy but
    // leaves `pripojen_` false.
    if (pripojen_) zdroj_ = *zdroj;
    return pripojen_;
}

void TFormulVarVyrKS::zrusRadky() {
    // The lists are cleared before the content widget is deleted, because deleting it also deletes
    // the labels and edits that they point to.
    boxy.clear();
    skladLabels.clear();
    radky_.clear();
    delete Oblast->takeWidget();
    obsah_ = nullptr;
    mrizka_ = nullptr;
}

void TFormulVarVyrKS::nacti() {
    zrusRadky();
    celkem_ = Decimal();
    // The titles are built even without a source, so an unconnected dialog shows an empty table.
    obsah_ = new QWidget;
    mrizka_ = new QGridLayout(obsah_);
    mrizka_->setVerticalSpacing(0);
    const char* titulky[] = {"Varianta1", "Varianta2", "Sklad.zás.", "Množství"};
    for (int i = 0; i < 4; ++i)
        mrizka_->addWidget(new QLabel(QString::fromUtf8(titulky[i]), obsah_), 0, i);
    Oblast->setWidget(obsah_);
    if (!pripojen_) return;
    Table* vyr = dm_.TableVyr;
    // A product cursor standing on a product other than the item's stops the load; an inactive or
    // empty cursor skips this comparison.
    if (vyr && vyr->active() && vyr->hasRecord() &&
        vyr->field(QStringLiteral("Cis_vyr")).asInteger() != polozka_.cisVyr) {
        Platform::current().error(
            QStringLiteral("Číslo výrobku varianty není shodné s výrobkem, seznam nebude načten"));
        ButtonZrus->setFocus();
        return;
    }
    try {
        // After a storage error `radky_` stays empty from `zrusRadky`, so only the titles show and
        // the focus goes to "&Zruš".
        radky_ = NactiRadkyVariant(dm_.database(), zdroj_.table->def().address(), polozka_);
    } catch (const StorageError& e) {
        Platform::current().error(e.message());
    }
    // Row 0 holds the titles.
    int r = 1;
    for (const RadekVarianty& v : radky_) {
        mrizka_->addWidget(new QLabel(v.varianta1, obsah_), r, 0);
        mrizka_->addWidget(new QLabel(v.varianta2, obsah_), r, 1);
        auto* s = new QLabel(v.sklad.toString(2), obsah_);
        s->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        mrizka_->addWidget(s, r, 2);
        skladLabels << s;
        auto* b = new QLineEdit(v.mnozstvi, obsah_);
        b->setFixedHeight(18);
        b->installEventFilter(this);
        mrizka_->addWidget(b, r, 3);
        boxy << b;
        ++r;
    }
    // A stretching row after the last variant keeps the rows at the top of the area.
    mrizka_->setRowStretch(r, 1);
    if (!boxy.isEmpty())
        boxy.first()->setFocus();
    else
        ButtonZrus->setFocus();
}

Decimal TFormulVarVyrKS::spoctiCelkem() const {
    Decimal s;
    for (const QLineEdit* b : boxy)
        s += MnozstviVarianty(b->text());
    return s;
}

void TFormulVarVyrKS::OkClick() {
    if (!pripojen_) {
        celkem_ = Decimal();
        reject();
        return;
    }
    std::vector<ZadaniVarianty> zadani;
    // The count is bounded by both lists, so a mismatch in length cannot index past either.
    for (int i = 0; i < boxy.size() && i < int(radky_.size()); ++i)
        zadani.push_back(
            {radky_[size_t(i)].varianta1, radky_[size_t(i)].varianta2, boxy[i]->text()});
    const VysledekVariant v =
        UlozVariantyPolozky(dm_.database(), zdroj_.table->def().address(), polozka_, zadani);
    if (!v.ok) {
        // Nothing was saved; the typed amounts stay for another try or "&Zruš".
        Platform::current().error(v.chyba);
        return;
    }
    celkem_ = v.celkem;
    // The source table is refreshed so that it shows the new lines.
    if (zdroj_.table->active()) zdroj_.table->refresh();
    accept();
}

void TFormulVarVyrKS::ZrusClick() {
    celkem_ = Decimal();
    reject();
}

void TFormulVarVyrKS::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    nacti();
}

void TFormulVarVyrKS::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        Platform::current().beep();
        // Only a Yes closes; a No leaves the dialog and the typed amounts as they were.
        if (Platform::current().askYesNo(QStringLiteral("Chceš opravdu skončit bez záznamu"))) {
            celkem_ = Decimal();
            reject();
        }
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        OkClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TFormulVarVyrKS::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // These three keys are consumed so the dialog handles them; every other key reaches the
        // edit as usual.
        if (k->key() == Qt::Key_Escape || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            keyPressEvent(k);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFormulVarVyrKS::done(int result) {
    QDialog::done(result);
    // The rows are rebuilt on the next `showEvent`.
    zrusRadky();
}

} // namespace brix
