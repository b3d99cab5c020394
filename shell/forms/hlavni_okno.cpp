/*
 * Builds the main window: a product line, a column of status labels filled by zobrazStav(), a
 * hidden progress bar and a menu bar made from the PrikazyMenu() table. Each command is tracked by
 * its id in three places: its QAction in akce_, its granted right in povoleno_ and its handler in
 * obsluhy_. obnov() sets the action's enabled state and tooltip from the last two and is called
 * whenever either changes. Every menu choice goes through spustPrikaz(), which checks the right,
 * then the handler, then runs the after-command callback.
 */
#include "hlavni_okno.h"

#include "platform.h"
#include "prikazy.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>

namespace brix {

namespace {
const QString kPripravujeSe = QStringLiteral("Připravuje se");
} // namespace

TFormMenu::TFormMenu(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("FormMenu"));
    setWindowTitle(vychoziTitulek());

    auto* stred = new QWidget(this);
    auto* svisle = new QVBoxLayout(stred);
    auto* panel = new QHBoxLayout;
    panel->addWidget(new QLabel(QStringLiteral("Produkt :"), stred));
    LabelProdukt = new QLabel(QStringLiteral("Brix"), stred);
    QFont f = LabelProdukt->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    LabelProdukt->setFont(f);
    panel->addWidget(LabelProdukt);
    panel->addStretch();
    svisle->addLayout(panel);
    // Who works, for whom and where: the first thing a new shop wants to see.
    auto stav = [stred, svisle](const char* jmeno) {
        auto* l = new QLabel(stred);
        l->setObjectName(QString::fromLatin1(jmeno));
        l->setTextFormat(Qt::PlainText);
        svisle->addWidget(l);
        return l;
    };
    LabelFirma = stav("LabelFirma");
    QFont tucne = LabelFirma->font();
    tucne.setBold(true);
    LabelFirma->setFont(tucne);
    LabelUzivatel = stav("LabelUzivatel");
    LabelKoren = stav("LabelKoren");
    LabelZacatek = stav("LabelZacatek");
    LabelZacatek->setText(kZacatekNovehoObchodu);
    LabelZacatek->setVisible(false);
    ProgressBar = new QProgressBar(stred);
    ProgressBar->setVisible(false);
    svisle->addWidget(ProgressBar);
    svisle->addStretch(); // the lines stay together when the window is taller
    setCentralWidget(stred);

    // A group's menu is made when the table first names that group. Menus therefore appear in the
    // order of first mention, and items keep table order.
    QHash<QString, QMenu*> menu;
    for (const PrikazMenu& p : PrikazyMenu()) {
        QAction* a = nullptr;
        // A command with no item text becomes an action straight on the menu bar, labelled with
        // its group.
        if (p.text.isEmpty()) {
            a = menuBar()->addAction(p.skupina);
        } else {
            QMenu*& m = menu[p.skupina];
            if (!m) {
                m = menuBar()->addMenu(p.skupina);
                m->setToolTipsVisible(true);
            }
            a = m->addAction(p.text);
        }
        a->setObjectName(p.id);
        if (!p.zkratka.isEmpty()) a->setShortcut(QKeySequence(p.zkratka));
        a->setVisible(!p.skryty);
        const QString id = p.id;
        // The id is captured by value, so the right and the handler are looked up when the item is
        // triggered, not when it was built.
        connect(a, &QAction::triggered, this, [this, id] { spustPrikaz(id); });
        akce_.insert(p.id, a);
        // Commands that need no right are enabled from the start; the others wait for
        // povolPrava().
        if (p.pravo.isEmpty()) povoleno_.insert(p.id);
        // No handler exists yet at this point, so every item starts with the "Připravuje se"
        // tooltip.
        obnov(p.id);
    }

    statusBar()->setSizeGripEnabled(false);

    // Small, but the whole menu shows: no menu hides behind the overflow button.
    setMinimumWidth(menuBar()->sizeHint().width() + 8);
    resize(std::max(420, minimumWidth()), sizeHint().height());
}

void TFormMenu::zobrazStav(const QString& uzivatel, const QString& firma, const QString& koren,
                           bool prazdnyKatalog) {
    LabelUzivatel->setText(QStringLiteral("Uživatel: ") + uzivatel);
    LabelFirma->setText(firma.trimmed().isEmpty()
                            ? QStringLiteral("Firma: nezadána (Servis, Nastavení firmy)")
                            : QStringLiteral("Firma: ") + firma);
    LabelKoren->setText(QStringLiteral("Data: ") + QDir::toNativeSeparators(koren));
    LabelKoren->setToolTip(QDir::toNativeSeparators(koren));
    LabelZacatek->setVisible(prazdnyKatalog);
    // The lines may be wider than the menu: the window grows to show them, within the screen (a
    // long path of the data root is shortened in the middle, whole in its tip).
    const int okraj = 40;
    int potreba = 0;
    for (QLabel* l : {LabelUzivatel, LabelFirma, LabelKoren, LabelZacatek})
        if (!l->isHidden())
            potreba = std::max(potreba, l->fontMetrics().horizontalAdvance(l->text()) + okraj);
    // The cap is three quarters of the screen's available width, or 1000 px while the window has
    // no screen.
    const int nejvic = screen() ? screen()->availableGeometry().width() * 3 / 4 : 1000;
    const int cesta = LabelKoren->fontMetrics().horizontalAdvance(LabelKoren->text()) + okraj;
    // Example: with a cap of 900 and the path line needing 1100 px, the path gets its full width
    // minus 200 px, never less than 80 px, elided in the middle.
    if (cesta > nejvic) {
        const QString text = QDir::toNativeSeparators(koren);
        const int zbyva = LabelKoren->fontMetrics().horizontalAdvance(text) - (cesta - nejvic);
        LabelKoren->setText(
            QStringLiteral("Data: ") +
            LabelKoren->fontMetrics().elidedText(text, Qt::ElideMiddle, std::max(zbyva, 80)));
    }
    // The window only grows here: the labels' need is capped at the screen limit, and the result
    // is never below the current width.
    potreba = std::min(potreba, nejvic);
    resize(std::max(width(), potreba), sizeHint().height());
}

void TFormMenu::closeEvent(QCloseEvent* e) {
    rememberFormGeometry(*this);
    QMainWindow::closeEvent(e);
}

void TFormMenu::nastavObsluhu(const QString& id, std::function<void()> obsluha) {
    // An unknown id is ignored, so no handler is kept for a command that has no menu action.
    if (!akce_.contains(id)) return;
    obsluhy_.insert(id, std::move(obsluha));
    obnov(id);
}

void TFormMenu::povolPrava(const QSet<QString>& moduly) {
    // Rights are only added. Nothing removes an id from povoleno_, so a granted command stays
    // enabled for the window's life.
    for (const QString& id : PrikazyPovolenePravy(moduly)) {
        povoleno_.insert(id);
        obnov(id);
    }
}

bool TFormMenu::povolenoPravem(const QString& id) const {
    return povoleno_.contains(id);
}

bool TFormMenu::pouzitelny(const QString& id) const {
    return povoleno_.contains(id) && obsluhy_.contains(id);
}

void TFormMenu::spustPrikaz(const QString& id) {
    // Without its right a command does nothing at all, not even the "Připravuje se" message.
    if (!povoleno_.contains(id)) return;
    if (!obsluhy_.contains(id)) {
        Platform::current().information(kPripravujeSe);
        return;
    }
    const auto obsluha = obsluhy_.value(id); // a copy: the handler may rewire commands
    obsluha();
    // The after-command callback runs only after a handler ran, not for refused or unbuilt
    // commands.
    if (poPrikazu_) poPrikazu_();
}

void TFormMenu::obnov(const QString& id) {
    QAction* a = akce_.value(id);
    if (!a) return;
    const bool postaven = obsluhy_.contains(id);
    // Enabled depends on the right alone. An unbuilt command stays clickable so that its
    // "Připravuje se" message can show.
    a->setEnabled(povoleno_.contains(id));
    a->setToolTip(postaven ? QString() : kPripravujeSe);
}

} // namespace brix
