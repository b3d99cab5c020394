#pragma once
// The main window: the product panel, the own company, the logged-in employee and the data root,
// while the catalogue is empty the line saying where to begin, the hidden progress bar of the
// statistics and the main menu built from the table of commands. A command bound to a right is
// enabled once the login has granted it; a command whose form is not built yet says
// "Připravuje se" when chosen. The window is wide enough for its whole menu and opens where it
// was left on this machine.

#include <QHash>
#include <QMainWindow>
#include <QSet>

#include <functional>

class QAction;
class QProgressBar;
class QLabel;

namespace brix {

class TFormMenu : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormMenu(QWidget* parent = nullptr);

    static QString vychoziTitulek() { return QStringLiteral("Brix"); }

    // Gives the command its handler; a command without one says "Připravuje se" when chosen.
    void nastavObsluhu(const QString& id, std::function<void()> obsluha);
    // Who works, for which company, on which data root; with `prazdnyKatalog` the line saying
    // where a new shop begins.
    void zobrazStav(const QString& uzivatel, const QString& firma, const QString& koren,
                    bool prazdnyKatalog = false);
    // Called after every command has run (the shell shows the state again).
    void nastavPoPrikazu(std::function<void()> f) { poPrikazu_ = std::move(f); }
    // Enables the commands of the granted module codes (never disables one).
    void povolPrava(const QSet<QString>& moduly);

    QAction* akce(const QString& id) const { return akce_.value(id); }
    // The command's right has been granted (or it needs none), whether or not its form exists.
    bool povolenoPravem(const QString& id) const;
    // The command can be used now (its right is granted and its form is built).
    bool pouzitelny(const QString& id) const;
    bool postaven(const QString& id) const { return obsluhy_.contains(id); }
    // Runs a command as its menu item would: nothing without its right, "Připravuje se" when
    // its form is not built yet.
    void spustPrikaz(const QString& id);

    QProgressBar* ProgressBar = nullptr;
    QLabel* LabelProdukt = nullptr;
    QLabel* LabelUzivatel = nullptr;
    QLabel* LabelFirma = nullptr;
    QLabel* LabelKoren = nullptr;
    QLabel* LabelZacatek = nullptr; // "Začněte číselníky: ..." while the catalogue is empty

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void obnov(const QString& id);

    QHash<QString, QAction*> akce_;
    QHash<QString, std::function<void()>> obsluhy_;
    QSet<QString> povoleno_;
    std::function<void()> poPrikazu_;
};

// Where a new shop begins, shown while its catalogue is empty.
inline const QString kZacatekNovehoObchodu =
    QStringLiteral("Začněte číselníky: sklady, měny, firmy, výrobky");

} // namespace brix
