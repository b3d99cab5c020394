/*
 * Runs the new-template wizard "Návrh nové předlohy". The user moves the session's wizard field
 * names between the available and chosen lists, picks the style and label options, and ends the
 * dialog with Navrhnout, which generates a template and closes with Generated, with Ručně, which
 * closes with Manual, or with Storno. runWizard shows the dialog and applies the outcome to the
 * session. The paper button instead writes its settings into the session at once, while the dialog
 * is still open.
 */
#include "novasestava.h"

#include "platform.h"
#include "sestdlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace brix::report {

using namespace design;

TDlgNovaSestava::TDlgNovaSestava(DesignSession& session, TSestava& component, QWidget* parent)
    : QDialog(parent), session_(session), component_(component) {
    setObjectName(QStringLiteral("DlgNovaSestava"));
    setWindowTitle(QStringLiteral("Návrh nové předlohy"));
    auto* l = new QVBoxLayout(this);
    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("Dostupné položky:"), this), 0, 0);
    lists->addWidget(new QLabel(QStringLiteral("Vybrané položky:"), this), 0, 2);
    ListDostupne = new QListWidget(this);
    ListDostupne->setObjectName(QStringLiteral("ListDostupne"));
    ListDostupne->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListVybrane = new QListWidget(this);
    ListVybrane->setObjectName(QStringLiteral("ListVybrane"));
    ListVybrane->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The chosen fields are put in order by dragging one onto another.
    ListVybrane->setDragDropMode(QAbstractItemView::InternalMove);
    for (const WizardField& f : session.wizardFields())
        ListDostupne->addItem(f.name);
    lists->addWidget(ListDostupne, 1, 0);
    lists->addWidget(ListVybrane, 1, 2);
    auto* moves = new QVBoxLayout;
    // Makes a button wired to one of the dialog's slots; auto-default is off so that Enter goes to
    // Navrhnout, the default button, rather than to a focused move button.
    auto button = [this](const QString& text, const char* name, void (TDlgNovaSestava::*slot)()) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    moves->addStretch();
    moves->addWidget(button(QStringLiteral(">"), "ButtonPridej", &TDlgNovaSestava::PridejClick));
    moves->addWidget(
        button(QStringLiteral(">>"), "ButtonPridejVse", &TDlgNovaSestava::PridejVseClick));
    moves->addWidget(button(QStringLiteral("<"), "ButtonOdeber", &TDlgNovaSestava::OdeberClick));
    moves->addWidget(
        button(QStringLiteral("<<"), "ButtonOdeberVse", &TDlgNovaSestava::OdeberVseClick));
    moves->addStretch();
    lists->addLayout(moves, 1, 1);
    l->addLayout(lists);
    // A double-click runs PridejClick, which moves the selected items.
    connect(ListDostupne, &QListWidget::itemDoubleClicked, this, &TDlgNovaSestava::PridejClick);

    auto* style = new QGroupBox(QStringLiteral("Styl předlohy:"), this);
    auto* sl = new QHBoxLayout(style);
    RadioSloupce = new QRadioButton(QStringLiteral("Sloupcový"), style);
    RadioRadky = new QRadioButton(QStringLiteral("Řádkový"), style);
    RadioSloupce->setChecked(true);
    sl->addWidget(RadioSloupce);
    sl->addWidget(RadioRadky);
    l->addWidget(style);
    auto* checks = new QHBoxLayout;
    CheckPopisy = new QCheckBox(QStringLiteral("Popisy položek"), this);
    CheckPopisy->setChecked(true);
    CheckPopisyTextem = new QCheckBox(QStringLiteral("Popisy textem"), this);
    CheckPodleNazvu = new QCheckBox(QStringLiteral("Pol. podle názvu"), this);
    CheckPodleNazvu->setChecked(session.settings.sledPodle);
    checks->addWidget(CheckPopisy);
    checks->addWidget(CheckPopisyTextem);
    checks->addWidget(CheckPodleNazvu);
    l->addLayout(checks);
    auto* buttons = new QHBoxLayout;
    ButtonFormat =
        button(QStringLiteral("&Formát papíru"), "ButtonFormat", &TDlgNovaSestava::FormatClick);
    ButtonNavrhnout =
        button(QStringLiteral("&Navrhnout"), "ButtonNavrhnout", &TDlgNovaSestava::NavrhnoutClick);
    ButtonRucne = button(QStringLiteral("&Ručně"), "ButtonRucne", &TDlgNovaSestava::RucneClick);
    ButtonStorno = new QPushButton(QStringLiteral("Storno"), this);
    ButtonStorno->setObjectName(QStringLiteral("ButtonStorno"));
    connect(ButtonStorno, &QPushButton::clicked, this, &QDialog::reject);
    ButtonNavrhnout->setDefault(true);
    // The paper format is not offered for a detail template.
    ButtonFormat->setEnabled(!session.papir.isDetail());
    buttons->addWidget(ButtonFormat);
    buttons->addStretch();
    for (QPushButton* b : {ButtonNavrhnout, ButtonRucne, ButtonStorno})
        buttons->addWidget(b);
    l->addLayout(buttons);
}

// detail comes from the session, not from a widget.
WizardOptions TDlgNovaSestava::options() const {
    WizardOptions o;
    o.rowStyle = RadioRadky->isChecked();
    o.labels = CheckPopisy->isChecked();
    o.labelsAsText = CheckPopisyTextem->isChecked();
    o.byName = CheckPodleNazvu->isChecked();
    o.detail = session_.papir.isDetail();
    return o;
}

// The names in the chosen list's current order, which includes any reordering by dragging.
QStringList TDlgNovaSestava::chosen() const {
    QStringList out;
    for (int i = 0; i < ListVybrane->count(); ++i)
        out << ListVybrane->item(i)->text();
    return out;
}

// Each selected item is taken out of the available list and appended to the chosen list; its row
// is looked up anew each time because earlier takes shift the rows.
void TDlgNovaSestava::PridejClick() {
    for (QListWidgetItem* item : ListDostupne->selectedItems())
        ListVybrane->addItem(ListDostupne->takeItem(ListDostupne->row(item)));
}

// Always takes row 0, so the items keep their order as they are appended to the chosen list.
void TDlgNovaSestava::PridejVseClick() {
    while (ListDostupne->count())
        ListVybrane->addItem(ListDostupne->takeItem(0));
}

void TDlgNovaSestava::OdeberClick() {
    for (QListWidgetItem* item : ListVybrane->selectedItems())
        ListDostupne->addItem(ListVybrane->takeItem(ListVybrane->row(item)));
}

void TDlgNovaSestava::OdeberVseClick() {
    while (ListVybrane->count())
        ListDostupne->addItem(ListVybrane->takeItem(0));
}

// Opens the report settings dialog in its paper-only mode; on acceptance the settings go into the
// session at once, and they stay there even if the wizard is later cancelled.
void TDlgNovaSestava::FormatClick() {
    TSestDlg dialog(session_, component_, TSestDlg::PaperOnly, -1, this);
    if (Platform::current().execModal(dialog) == QDialog::Accepted)
        applyReportSettings(session_.papir, dialog.settings());
}

void TDlgNovaSestava::NavrhnoutClick() {
    const QStringList names = chosen();
    // With nothing chosen the message is shown and the dialog stays open.
    if (names.isEmpty()) {
        Platform::current().information(
            QStringLiteral("Nebyly vybrány žádné položky. Návrh nemůže být proveden!"),
            QStringLiteral("Informace"));
        return;
    }
    // The result is stored before the dialog closes so that runWizard can read it from the dialog
    // afterwards.
    result_ =
        generateWizardTemplate(session_.wizardFields(), names, options(), session_.printableWidth(),
                               session_.printableHeight(), session_.settings);
    done(Generated);
}

void TDlgNovaSestava::RucneClick() {
    done(Manual);
}

// Returns the dialog's result code. Generated loads the generated lines into the session and
// reports the left-out fields when there are any; Manual only marks the session modified; any
// other result, such as Storno, leaves the session as it is, apart from paper settings already
// applied.
int runWizard(DesignSession& session, TSestava& component, QWidget* parent) {
    TDlgNovaSestava dialog(session, component, parent);
    const int result = Platform::current().execModal(dialog);
    if (result == TDlgNovaSestava::Generated) {
        session.loadGenerated(dialog.result().lines);
        if (dialog.result().leftOut > 0)
            Platform::current().information(leftOutMessage(dialog.result().leftOut),
                                            QStringLiteral("Informace"));
    } else if (result == TDlgNovaSestava::Manual) {
        session.modified = true;
    }
    return result;
}

} // namespace brix::report
