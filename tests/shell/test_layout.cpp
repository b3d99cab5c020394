// The main window and every form and dialog of the program on a screen of 1024 x 600: each
// window fits the screen with every control on it (a taller content scrolls, its buttons stay in
// sight), shows its whole menu, and no menu entry, column caption or text of a box is cut
// (measured with the font's metrics). Set BRIX_SCREENSHOTS to a directory to keep a picture of
// every window.
#include "aplikace.h"
#include "cis_rada_form.h"
#include "cisla_uctu_form.h"
#include "demo.h"
#include "dialogs/filter_forms.h"
#include "export/export_dialog.h"
#include "formul_iprij_grid.h"
#include "formul_vyr_sql.h"
#include "formul_vyrobky.h"
#include "formulare.h"
#include "hlavni_okno.h"
#include "nastaveni_form.h"
#include "prihlaseni_dlg.h"
#include "propojeni.h"
#include "propojeni_ciselniku.h"
#include "shell_fixture.h"
#include "stranka_rejstriku.h"
#include "vyber_vyrobku.h"
#include "zamestnanci.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>

using namespace brix;
using namespace brix::test;

namespace {

// The text as drawn: without the mnemonic marks.
QString shown(QString text) {
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

bool inStatusBar(const QWidget* w) {
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (qobject_cast<const QStatusBar*>(p)) return true;
    return false;
}

// Whether the widget lies in the viewport of a scroll area of the window (its rows, its cells).
bool insideScrollArea(const QWidget* w, const QWidget* window) {
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (auto* a = qobject_cast<const QAbstractScrollArea*>(p);
            a && a->viewport()->isAncestorOf(w))
            return true;
    return false;
}

// Every text of the window that does not fit where it is drawn.
QStringList cutTexts(QWidget& window) {
    QStringList out;
    const QString name = window.objectName();
    auto report = [&](const QWidget* w, const QString& text, int need, int have) {
        out << QStringLiteral("%1/%2 \"%3\": %4 px needed, %5 px there")
                   .arg(name, QString::fromLatin1(w->metaObject()->className()), text)
                   .arg(need)
                   .arg(have);
    };
    // The window on the screen.
    const QRect screen = window.screen()->availableGeometry();
    if (!screen.contains(window.frameGeometry()))
        out << QStringLiteral("%1: the window (%2 x %3) does not fit the screen")
                   .arg(name)
                   .arg(window.frameGeometry().width())
                   .arg(window.frameGeometry().height());
    if (window.width() < window.minimumSizeHint().width() ||
        window.height() < window.minimumSizeHint().height())
        out << QStringLiteral("%1: smaller than its contents need").arg(name);

    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&window) || w->window() != &window) continue;
        // Every control on the screen: one inside a scroll area is reached by scrolling, so its
        // area is what must be on the screen.
        if (!insideScrollArea(w, &window) && !w->size().isEmpty()) {
            const QRect on(w->mapToGlobal(QPoint(0, 0)), w->size());
            if (!screen.contains(on))
                out << QStringLiteral("%1/%2 %3: outside the screen (%4,%5 %6 x %7)")
                           .arg(name, QString::fromLatin1(w->metaObject()->className()),
                                w->objectName())
                           .arg(on.x())
                           .arg(on.y())
                           .arg(on.width())
                           .arg(on.height());
        }
        if (auto* bar = qobject_cast<QMenuBar*>(w)) {
            // The whole menu shows: no entry behind the overflow button.
            for (QToolButton* b : bar->findChildren<QToolButton*>())
                if (b->isVisibleTo(bar)) out << name + QStringLiteral(": the menu bar overflows");
            for (QAction* a : bar->actions())
                if (a->isVisible() && !bar->rect().contains(bar->actionGeometry(a)))
                    report(bar, shown(a->text()), bar->actionGeometry(a).right(), bar->width());
            continue;
        }
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (label->wordWrap() || label->text().isEmpty() || inStatusBar(label) ||
                label->textFormat() == Qt::RichText)
                continue;
            const QString t = shown(label->text());
            const int need = label->fontMetrics().horizontalAdvance(t);
            if (need > label->contentsRect().width())
                report(label, t, need, label->contentsRect().width());
            continue;
        }
        if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            if (button->text().isEmpty() || qobject_cast<QToolButton*>(button)) continue;
            // The button's own measure of its text, frame and indicator; a push button's hint
            // has a least width of its style, which a one-letter button need not have.
            int need = button->sizeHint().width();
            if (qobject_cast<QPushButton*>(button) && button->icon().isNull())
                need = std::min(need,
                                button->fontMetrics().horizontalAdvance(shown(button->text())) +
                                    2 * button->style()->pixelMetric(QStyle::PM_ButtonMargin) +
                                    2 * button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth));
            if (need > button->width())
                report(button, shown(button->text()), need, button->width());
            continue;
        }
        if (auto* group = qobject_cast<QGroupBox*>(w)) {
            const int need = group->fontMetrics().horizontalAdvance(shown(group->title())) + 16;
            if (need > group->width()) report(group, group->title(), need, group->width());
            continue;
        }
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < combo->count(); ++i) {
                const int need = combo->fontMetrics().horizontalAdvance(combo->itemText(i)) + 24;
                if (need > combo->width()) report(combo, combo->itemText(i), need, combo->width());
            }
            continue;
        }
        if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i) {
                const int need = tabs->fontMetrics().horizontalAdvance(shown(tabs->tabText(i)));
                if (need > tabs->tabRect(i).width())
                    report(tabs, tabs->tabText(i), need, tabs->tabRect(i).width());
            }
            continue;
        }
        if (auto* list = qobject_cast<QListWidget*>(w)) {
            for (int i = 0; i < list->count(); ++i) {
                const int need = list->fontMetrics().horizontalAdvance(list->item(i)->text());
                if (need > list->viewport()->width())
                    report(list, list->item(i)->text(), need, list->viewport()->width());
            }
            continue;
        }
        if (auto* view = qobject_cast<QTableView*>(w)) {
            QHeaderView* h = view->horizontalHeader();
            if (!h->isVisibleTo(&window) || !view->model()) continue;
            const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
            for (int c = 0; c < view->model()->columnCount(); ++c) {
                if (view->isColumnHidden(c)) continue;
                const QString t = view->model()->headerData(c, Qt::Horizontal).toString();
                const int need = h->fontMetrics().horizontalAdvance(t) + 2 * margin;
                if (need > h->sectionSize(c)) report(view, t, need, h->sectionSize(c));
            }
        }
    }
    return out;
}

// Shows the window, lets it lay itself out, keeps a picture when asked, and measures it.
QStringList look(QWidget& window, const QString& picture) {
    window.show();
    QApplication::processEvents();
    const QString dir = qEnvironmentVariable("BRIX_SCREENSHOTS");
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        window.grab().save(QDir(dir).filePath(picture + QStringLiteral(".png")));
    } else {
        window.grab(); // painted once, so that drawing faults show too
    }
    return cutTexts(window);
}

// Every menu of a menu bar, opened: its entries are not cut either.
QStringList lookAtMenus(QMenuBar& bar) {
    QStringList out;
    for (QAction* a : bar.actions()) {
        QMenu* m = a->menu();
        if (!m || !a->isVisible()) continue;
        m->popup(bar.mapToGlobal(bar.actionGeometry(a).bottomLeft()));
        QApplication::processEvents();
        for (QAction* item : m->actions()) {
            if (!item->isVisible() || item->isSeparator()) continue;
            const QRect r = m->actionGeometry(item);
            const int need = m->fontMetrics().horizontalAdvance(shown(item->text()));
            if (need > r.width() || !m->rect().contains(r))
                out << QStringLiteral("menu %1: \"%2\" is cut")
                           .arg(shown(a->text()), shown(item->text()));
        }
        m->hide();
    }
    return out;
}

// Every text a user reads in the window: its title, labels, buttons, group and tab titles, the
// items of its lists and combo boxes, the headings of its grids and every entry of its menus.
QStringList visibleTexts(QWidget& window) {
    QStringList out{window.windowTitle()};
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (auto* l = qobject_cast<QLabel*>(w))
            out << l->text();
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            out << shown(b->text());
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            out << g->title();
        else if (auto* t = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < t->count(); ++i)
                out << t->tabText(i);
        else if (auto* c = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i)
                out << c->itemText(i);
        else if (auto* v = qobject_cast<QTableView*>(w); v && v->model())
            for (int i = 0; i < v->model()->columnCount(); ++i)
                out << v->model()->headerData(i, Qt::Horizontal).toString();
        for (QAction* a : w->actions()) {
            out << shown(a->text());
            if (QMenu* m = a->menu())
                for (QAction* b : m->actions())
                    out << shown(b->text());
        }
    }
    out.removeAll(QString());
    return out;
}

// The English words a Czech form must not show ("OK" is a Czech button too). The shop's own
// captions that carry such a word are not slips: the import page's "Edit import".
QStringList englishWords(const QStringList& texts, const QString& where) {
    static const QRegularExpression anglicky(
        QStringLiteral("\\b(Edit|Insert|Browse|Preview|Cancel|Delete|Save|Close|Print)\\b"));
    static const QStringList vlastni{QStringLiteral("Edit import")};
    QStringList out;
    for (const QString& t : texts)
        if (anglicky.match(t).hasMatch() && !vlastni.contains(t))
            out << where + QStringLiteral(": \"") + t + '"';
    return out;
}

class LayoutTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ui.setOkBoxesAnswered(true);
        const VysledekDema v = VytvorDemo(dir.path());
        ASSERT_TRUE(v.ok) << v.chyba.toStdString();
        resetRun();
        otevri();
        udajeFirmy().Nazev = QStringLiteral("Barvy a laky Kolín, s.r.o.");
    }
    void expectNothingCut(const QStringList& cut) {
        EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
    }
    // The program started on the demo data root, logged in as the administrator (the test's own
    // data module closed first).
    bool spust(Aplikace& app) {
        prihlas(QString::fromUtf16(kDemoHeslo));
        dm.reset();
        db.reset();
        return app.spust();
    }
    // A register on its register page and on its entry page (a new record), then closed.
    void lookAtRegister(RegisterForm& r) {
        SCOPED_TRACE(r.objectName().toStdString());
        r.openRegister();
        expectNothingCut(look(r, r.objectName()));
        expectNothingCut(lookAtMenus(*r.MainMenu));
        if (r.MenuNovy->isEnabled()) {
            r.NovyClick();
            if (r.entryShown()) {
                expectNothingCut(look(r, r.objectName() + QStringLiteral("-vstup")));
                r.EscapeEntry(); // nothing typed: no question
            }
        }
        r.hide();
        r.closeRegister();
    }
};

TEST_F(LayoutTest, MainWindowShowsItsWholeMenuAndStatusLine) {
    ASSERT_EQ(QGuiApplication::primaryScreen()->size(), QSize(kSirkaObrazovky, kVyskaObrazovky));
    Aplikace app(dir.path(), {"brix"});
    ASSERT_TRUE(spust(app));
    TFormMenu& m = *app.hlavniOkno();
    expectNothingCut(look(m, QStringLiteral("hlavni-okno")));
    expectNothingCut(lookAtMenus(*m.menuBar()));
    // Small, as it should be: a line of menu, the product panel and the status line, which
    // shows who works, for whom and where, whole.
    EXPECT_LT(m.height(), 200);
    for (QLabel* l : {m.LabelUzivatel, m.LabelFirma, m.LabelKoren}) {
        EXPECT_FALSE(l->text().isEmpty());
        EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text()))
            << l->text().toStdString();
    }
    EXPECT_TRUE(m.LabelKoren->text().endsWith(QDir::toNativeSeparators(dir.path())));
    m.close();
}

TEST_F(LayoutTest, EveryCodeListRegisterFitsTheScreenWithNothingCut) {
    QWidget okno;
    TCiselniky c(okno, *dm);
    QList<RegisterForm*> registry{&c.skonto(),   &c.obor(),    &c.rabSkup(), &c.vynSkup(),
                                  &c.zeme(),     &c.kodOzn1(), &c.kodOzn2(), &c.celSaz(),
                                  &c.druhUctu(), &c.sklad(),   &c.stred()};
    for (RegisterForm* r : registry)
        lookAtRegister(*r);
    // The employee register enters through a form of its own (measured with the dialogs).
    TFormulZamestGrid zamestnanci(*dm, true);
    ui.answerModal([](QDialog& d) { d.reject(); }, QStringLiteral("FormulZamestVstup"));
    lookAtRegister(zamestnanci);
    TFormulCis_Rada rady(*dm);
    lookAtRegister(rady);
}

TEST_F(LayoutTest, DialogsOfTheShellFitWithNothingCut) {
    TFormulCisUctu cisla(*dm);
    expectNothingCut(look(cisla, QStringLiteral("prvni-cisla")));
    cisla.hide();
    TFormulNastaveni nastaveni(dir.path());
    expectNothingCut(look(nastaveni, QStringLiteral("nastaveni")));
    TFormulUdajeFirmy firma(dir.path());
    expectNothingCut(look(firma, QStringLiteral("firma")));
    TPasswordDlg heslo(*dm);
    expectNothingCut(look(heslo, QStringLiteral("heslo")));
    TFormulPrvniStart prvni(*dm);
    expectNothingCut(look(prvni, QStringLiteral("prvni-start")));
    dm->TableZamest->open();
    TFormulZamestPristup pristupy(*dm);
    expectNothingCut(look(pristupy, QStringLiteral("pristupy")));
    TFormulZamestVstup vstup(*dm);
    vstup.nacti();
    expectNothingCut(look(vstup, QStringLiteral("zamestnanec")));
    TFormulExportDat exportDat;
    expectNothingCut(look(exportDat, QStringLiteral("export")));
    TfmFilterFrmObec filtr;
    ASSERT_TRUE(filtr.setDataSource({QStringLiteral("DS_Zamest"),
                                     dm->TableZamest,
                                     {{"PRIJMENI", "Příjmení"}, {"POZNAMKA", "Poznámka"}}}));
    expectNothingCut(look(filtr, QStringLiteral("filtr")));
    filtr.hide();
    TfrmPripojFiltr pripojeni(QStringLiteral("Zamest"), QStringLiteral("PRIJMENI = 'NOVÁKOVÁ'"));
    expectNothingCut(look(pripojeni, QStringLiteral("pripojeni-filtru")));
    dm->TableZamest->close();
}

// Every window the program made at start-up (menus and tips aside), each register opened on its
// register page and on the entry page of a new record: `visit` sees each as it is then, named
// by its object name ("-vstup" after it for the entry page). Answers the names of the windows.
QStringList visitFormsMadeAtStartUp(const std::function<void(QWidget&, const QString&)>& visit) {
    QStringList okna;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMenu*>(w) || w->windowType() == Qt::Popup ||
            w->windowType() == Qt::ToolTip || w->windowType() == Qt::Desktop)
            continue;
        const QString jmeno = w->objectName().isEmpty()
                                  ? QString::fromLatin1(w->metaObject()->className())
                                  : w->objectName();
        okna << jmeno;
        auto* r = qobject_cast<RegisterForm*>(w);
        // The employees enter through a form of their own, a window measured among these.
        if (!r || qobject_cast<TFormulZamestGrid*>(r)) {
            visit(*w, jmeno);
            continue;
        }
        r->openRegister();
        visit(*r, jmeno);
        // The entry page of a new record: its status line says what the record is.
        if (r->MenuNovy->isEnabled()) {
            r->NovyClick();
            if (r->entryShown()) visit(*r, jmeno + QStringLiteral("-vstup"));
        }
        r->hide();
        r->closeRegister(); // the new record dropped, nothing asked
    }
    return okna;
}

// The program as it starts on the demo data root, logged in as the administrator: every form
// made at start-up, each register also on its entry page (its status line names the state) and
// the print manager of the products, in Czech.
TEST_F(LayoutTest, NoEnglishWordOnAnyFormMadeAtStartUp) {
    Aplikace app(dir.path(), {"brix"});
    ASSERT_TRUE(spust(app));
    QStringList anglicky;
    const QStringList okna = visitFormsMadeAtStartUp([&](QWidget& w, const QString& jmeno) {
        anglicky << englishWords(visibleTexts(w), jmeno);
    });
    // The code lists, the product form and the employees are among them.
    for (const char* f : {"TFormulVyrobky", "TFormulFirma", "FormulZamestGrid", "FormMenu"})
        EXPECT_TRUE(okna.contains(QString::fromLatin1(f)))
            << f << " in " << okna.join(", ").toStdString();
    // The print manager the product register opens.
    TFormulVyrobky* vyrobky = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if ((vyrobky = qobject_cast<TFormulVyrobky*>(w))) break;
    ASSERT_TRUE(vyrobky);
    vyrobky->openRegister();
    bool spravce = false;
    ui.answerModal(
        [&](QDialog& d) {
            spravce = true;
            anglicky << englishWords(visibleTexts(d), d.objectName());
            d.reject();
        },
        QStringLiteral("FormSpravceTisku"));
    vyrobky->findChild<RejstrikVyrobku*>()->TiskovySpravceClick();
    vyrobky->closeRegister();
    EXPECT_TRUE(spravce);
    EXPECT_TRUE(anglicky.isEmpty()) << anglicky.join(QLatin1Char('\n')).toStdString();
    app.hlavniOkno()->close();
}

// Every form the program makes at start-up, shown on 1024 x 600 with foreign currencies on (the
// product form's tallest shape): each register and its entry page within the screen, nothing
// cut, the entry page's buttons in sight.
TEST_F(LayoutTest, EveryFormMadeAtStartUpFitsTheSmallestScreen) {
    {
        NastaveniProgramu n;
        nactiNastaveni(dir.path(), n);
        PoleNastaveni pole = poleNastaveni(n);
        pole.ZahrMeny = true;
        ASSERT_TRUE(ulozNastaveni(dir.path(), pole, n));
    }
    Aplikace app(dir.path(), {"brix"});
    ASSERT_TRUE(spust(app));
    ASSERT_TRUE(nastaveniProgramu().ZahrMeny);
    QStringList vady;
    bool vyrobky = false;
    visitFormsMadeAtStartUp([&](QWidget& w, const QString& jmeno) {
        if (!w.isWindow() || qobject_cast<TFormMenu*>(&w)) return; // measured on its own
        vady << look(w, jmeno);
        if (auto* r = qobject_cast<RegisterForm*>(&w); r && r->entryShown()) {
            vyrobky = vyrobky || qobject_cast<TFormulVyrobky*>(r);
            const QRect screen = w.screen()->availableGeometry();
            for (QPushButton* b : {r->ButtonOk, r->ButtonZrus})
                if (!screen.contains(QRect(b->mapToGlobal(QPoint(0, 0)), b->size())))
                    vady << jmeno + QStringLiteral(": \"") + shown(b->text()) + "\" out of sight";
        }
        w.hide();
    });
    EXPECT_TRUE(vyrobky);
    expectNothingCut(vady);
    app.hlavniOkno()->close();
}

// The receipt register, made when first opened, and its entry form on 1024 x 600.
TEST_F(LayoutTest, TheReceiptRegisterAndItsEntryFitTheSmallestScreen) {
    VyberVyrobkuBezVolby vyber(*dm);
    TFormulIPrijGrid grid(*dm, vyber, [] { return QStringLiteral("SPRAVCE"); });
    grid.openRegister();
    expectNothingCut(look(grid, QStringLiteral("prijemky")));
    bool vstup = false;
    ui.answerModal(
        [&](QDialog& d) {
            vstup = true;
            expectNothingCut(look(d, QStringLiteral("prijemka")));
            d.reject();
        },
        QStringLiteral("TFormulIPrijVstup"));
    grid.ClickNovyZaznam();
    EXPECT_TRUE(vstup);
    grid.hide();
    grid.closeRegister();
}

// The quick product search at 1024 x 600: the name column takes the width the other columns
// leave, never less than 40 characters, so names that differ only at their end can be told
// apart; the headings are the product form's captions.
TEST_F(LayoutTest, QuickSearchShowsWholeNamesOnTheSmallestScreen) {
    TFormulVyrSQL q(*db);
    q.priprav(QString(), QStringLiteral("syntet"));
    q.OkClick();
    ASSERT_GT(q.query().rowCount(), 1);
    q.show();
    QApplication::processEvents();
    expectNothingCut(look(q, QStringLiteral("rychle-hledani")));
    const QFontMetrics fm = q.GridVyr->fontMetrics();
    EXPECT_GE(q.GridVyr->columnWidth(1), 40 * fm.averageCharWidth());
    for (int r = 0; r < q.query().rowCount(); ++r) {
        const QString nazev = q.query().data(q.query().index(r, 1)).toString();
        EXPECT_TRUE(nazev.contains("syntet", Qt::CaseInsensitive)) << nazev.toStdString();
        EXPECT_LE(fm.horizontalAdvance(nazev), q.GridVyr->columnWidth(1)) << nazev.toStdString();
    }
    EXPECT_EQ(q.query().headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Název");
}

} // namespace
