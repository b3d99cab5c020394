/*
 * Dialog that shows and edits the component rows of a mixed-paint item. The constructor loads the
 * rows with NactiKomponenty and builds the grid once. ukaz writes radky_ and the totals into the
 * grid and the two total fields. Prepocet reads the editable cells back into radky_ and calls ukaz
 * again. The plni_ flag keeps the grid's own change signals from re-entering Prepocet while ukaz
 * fills it. soucty returns the cached totals only for an accepted dialog.
 */
#include "formul_ucty_vstup_komp.h"

#include "platform.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace brix {

namespace {

// Columns in the order of the header labels; PocetSloupcu is the count.
enum Sloupec { Klic, Nazev, Mnozstvi, Cena, CenaCelkem, KCisVyr, PocetSloupcu };

// Only quantity and unit price are made editable; the other cells lose ItemIsEditable.
QTableWidgetItem* bunka(const QString& text, bool upravitelna) {
    auto* i = new QTableWidgetItem(text);
    if (!upravitelna) i->setFlags(i->flags() & ~Qt::ItemIsEditable);
    return i;
}

} // namespace

TFormulUctyVstupKomp::TFormulUctyVstupKomp(Database& db, const doklad::UlozisteKomponent& kde,
                                           const doklad::PolozkaKomponent& polozka, Decimal q,
                                           const QString& klicVyrobku, QWidget* parent)
    : QDialog(parent), radky_(doklad::NactiKomponenty(db, kde, polozka, q, klicVyrobku)) {
    setObjectName(QStringLiteral("TFormulUctyVstupKomp"));
    setWindowTitle(QStringLiteral("Míchaný lak :"));
    auto* l = new QVBoxLayout(this);
    // The row count is fixed here and ukaz fills by index, so radky_ must keep its size.
    StringGridKomp = new QTableWidget(int(radky_.size()), PocetSloupcu, this);
    StringGridKomp->setHorizontalHeaderLabels({klicVyrobku, QStringLiteral("Název"),
                                               QStringLiteral("Množství"), QStringLiteral("Cena á"),
                                               QStringLiteral("Cena celk"), QString()});
    StringGridKomp->verticalHeader()->hide();
    // The filter recomputes on Tab; see eventFilter.
    StringGridKomp->installEventFilter(this);
    l->addWidget(StringGridKomp, 1);
    auto* f = new QFormLayout;
    EditMnozstvi = new QLineEdit(this);
    EditMnozstvi->setReadOnly(true);
    EditCena = new QLineEdit(this);
    EditCena->setReadOnly(true);
    f->addRow(QStringLiteral("Celkové množství"), EditMnozstvi);
    f->addRow(QStringLiteral("Celková cena"), EditCena);
    l->addLayout(f);
    auto* tl = new QHBoxLayout;
    tl->addStretch(1);
    ButtonOk = new QPushButton(QStringLiteral("&OK"), this);
    ButtonZrus = new QPushButton(QStringLiteral("&Zruš"), this);
    tl->addWidget(ButtonOk);
    tl->addWidget(ButtonZrus);
    l->addLayout(tl);
    connect(ButtonOk, &QPushButton::clicked, this, [this] { ButtonOkClick(); });
    connect(ButtonZrus, &QPushButton::clicked, this, [this] { reject(); });
    // Filling the grid in ukaz changes cells too; without the flag each change would call
    // Prepocet, which calls ukaz again.
    connect(StringGridKomp, &QTableWidget::cellChanged, this, [this] {
        if (!plni_) Prepocet();
    });
    ukaz();
    resize(560, 320);
}

int TFormulUctyVstupKomp::spust() {
    // With no recipe rows the dialog is never shown; the result is set so soucty returns zero
    // totals.
    if (radky_.empty()) {
        setResult(QDialog::Rejected);
        return QDialog::Rejected;
    }
    return Platform::current().execModal(*this);
}

doklad::SouctyKomponent TFormulUctyVstupKomp::soucty() const {
    return result() == QDialog::Accepted ? soucty_ : doklad::SouctyKomponent();
}

void TFormulUctyVstupKomp::ukaz() {
    plni_ = true;
    // Recomputes every row's line price before it is shown: quantity 2 and price 12.5 give a line
    // price of 25 with two places.
    soucty_ = doklad::PrepocetKomponent(radky_);
    for (int i = 0; i < int(radky_.size()); ++i) {
        const doklad::RadekKomponenty& r = radky_[size_t(i)];
        StringGridKomp->setItem(i, Klic, bunka(r.klic, false));
        StringGridKomp->setItem(i, Nazev, bunka(r.nazev, false));
        // Editable cells keep the text as typed; only the line price and totals are reformatted.
        StringGridKomp->setItem(i, Mnozstvi, bunka(r.mnozstvi, true));
        StringGridKomp->setItem(i, Cena, bunka(r.cena, true));
        StringGridKomp->setItem(i, CenaCelkem, bunka(r.cenaCelkem.toString(2), false));
        StringGridKomp->setItem(i, KCisVyr, bunka(QString::number(r.kCisVyr), false));
    }
    EditMnozstvi->setText(doklad::textMnozstvi(soucty_.mnozstvi));
    EditCena->setText(soucty_.cena.toString(2));
    plni_ = false;
}

void TFormulUctyVstupKomp::Prepocet() {
    for (int i = 0; i < int(radky_.size()); ++i) {
        doklad::RadekKomponenty& r = radky_[size_t(i)];
        // A missing cell leaves the row's text unchanged.
        if (QTableWidgetItem* m = StringGridKomp->item(i, Mnozstvi)) r.mnozstvi = m->text();
        if (QTableWidgetItem* c = StringGridKomp->item(i, Cena)) r.cena = c->text();
    }
    ukaz();
}

void TFormulUctyVstupKomp::ButtonOkClick() {
    // OK recomputes once more so the returned rows and totals match the last edit.
    Prepocet();
    accept();
}

bool TFormulUctyVstupKomp::eventFilter(QObject* watched, QEvent* event) {
    // The event is not consumed, so Tab still moves on after the recomputation.
    if (watched == StringGridKomp && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab)
        Prepocet();
    return QDialog::eventFilter(watched, event);
}

} // namespace brix
