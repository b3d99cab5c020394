// The run of the program: start-up on a data root, the login at the first showing of the main
// window, the commands the rights enable, the first start, the demo data root and the settings.
#include "aplikace.h"
#include "cis_rada_form.h"
#include "demo.h"
#include "formats/paradox.h"
#include "formul_var_vyr_ks.h"
#include "grid_model.h"
#include "hlavni_okno.h"
#include "isdoc_schema.h"
#include "nastaveni_form.h"
#include "o_aplikaci.h"
#include "prihlaseni_dlg.h"
#include "prikazy.h"
#include "shell_fixture.h"
#include "tools_test_util.h"
#include "util/nastaveni.h"
#include "zamestnanci.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace brix;
using namespace brix::test;

namespace {

// Message boxes with only OK are answered automatically in these tests; the last test switches
// this off and queues each such box itself.
class StartTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ui.setOkBoxesAnswered(true);
    }
    // Makes the demo data root, then calls resetRun, as between the two runs of the
    // cancelled-login test, before an Aplikace starts.
    void demo() {
        const VysledekDema v = VytvorDemo(dir.path());
        ASSERT_TRUE(v.ok) << v.chyba.toStdString();
        resetRun();
    }
    // Adds an employee to the data root before the program starts.
    void pridejPredStartem(const QString& prijmeni, const QString& heslo,
                           const QSet<QString>& prava) {
        // The employee is written through a database and data module of its own, before Aplikace
        // opens the root. The module is declared after the database and so is destroyed first.
        auto d = Database::open(dir.path());
        TDataCis m(*d);
        m.TableZamest->open();
        m.TableZamest->insert();
        m.TableZamest->field(QStringLiteral("PRIJMENI")).setString(prijmeni);
        // UlozZamestnance stores the password with the record; UlozPrava then stores the rights
        // under the surname.
        ASSERT_TRUE(UlozZamestnance(m, heslo, QString()));
        UlozPrava(m, prijmeni, prava);
    }
};

TEST_F(StartTest, LowerCasePasswordLogsInAndVerboseIsReadFromTheCommandLine) {
    demo();
    // prihlas gives the password the login dialog will receive, here in lower case.
    prihlas(QStringLiteral("brix"));
    // The first element is the program's name; the argument after it sets the verbose flag.
    Aplikace app(dir.path(), {"brix", "VERBOSE"});
    ASSERT_TRUE(app.spust());
    EXPECT_TRUE(Verbose());
    EXPECT_EQ(PrihlasenyUzivatel(), QString::fromUtf16(kDemoSpravce));
    // The settings table was read once the login succeeded.
    EXPECT_TRUE(app.nastPrNacten());
    ASSERT_NE(app.datovyModul(), nullptr);
    // The run's data module is the one reachable through TDataCis::instance().
    EXPECT_EQ(TDataCis::instance(), app.datovyModul());
    EXPECT_FALSE(app.datovyModul()->TableZamest->active()); // closed again after the login
    // The administrator has every right: every wired command bound to a right is usable.
    TFormMenu* m = app.hlavniOkno();
    // The loop covers every command, with a right or without.
    for (const PrikazMenu& p : PrikazyMenu())
        EXPECT_TRUE(m->povolenoPravem(p.id)) << p.id.toStdString();
    // These commands are also usable by the administrator.
    for (const QString& id : {prikaz::Zamestnanci, prikaz::CiselneRady, prikaz::PrvniCislaUctu,
                              prikaz::Nastaveni, prikaz::NastaveniFirmy})
        EXPECT_TRUE(m->pouzitelny(id)) << id.toStdString();
    // The employee register's access-rights menu is on for the administrator.
    EXPECT_TRUE(app.formularZamestnancu()->MenuPristupy->isEnabled());
    // Closing the main window ends the run.
    m->close();
}

TEST_F(StartTest, StartUpMakesTheVariantDialogOnTheDataModuleBeforeTheLogin) {
    demo();
    TFormulVarVyrKS* priPrihlaseni = nullptr;
    Aplikace app(dir.path(), {"brix"});
    // The lambda runs while the login dialog is shown, noting the variant dialog that already
    // exists at that moment, and then logs in.
    ui.answerModal(
        [&](QDialog& d) {
            priPrihlaseni = app.formularVariant();
            auto& dlg = static_cast<TPasswordDlg&>(d);
            dlg.Password->setText(QStringLiteral("brix"));
            dlg.OKBtnClick();
        },
        QStringLiteral("PasswordDlg"));
    ASSERT_TRUE(app.spust());
    ASSERT_NE(priPrihlaseni, nullptr);
    // After start-up the same dialog object is kept, not replaced.
    EXPECT_EQ(app.formularVariant(), priPrihlaseni); // one dialog for the whole run
    EXPECT_EQ(priPrihlaseni->windowTitle(), QStringLiteral("KS variant"));
    // The dialog exists but is not shown.
    EXPECT_FALSE(priPrihlaseni->isVisible());
    app.hlavniOkno()->close();
}

TEST_F(StartTest, FirstArgumentThatOnlyBeginsWithVerboseDoesNotSetTheFlag) {
    demo();
    // The password in upper case logs in as well.
    prihlas(QStringLiteral("BRIX"));
    // Only the first argument after the program's name is checked, and it must match as a whole.
    // "verbosex" does not match, and "verbose" in second place does not set the flag either.
    Aplikace app(dir.path(), {"brix", "verbosex", "verbose"});
    ASSERT_TRUE(app.spust());
    EXPECT_FALSE(Verbose());
    app.hlavniOkno()->close();
}

TEST_F(StartTest, EmployeeWithoutRightsGetsOnlyTheCommandsWithoutARight) {
    demo();
    // An employee with an empty set of rights.
    pridejPredStartem(QStringLiteral("HOST"), QStringLiteral("host"), {});
    prihlas(QStringLiteral("host"));
    Aplikace app(dir.path(), {"brix"});
    ASSERT_TRUE(app.spust());
    TFormMenu* m = app.hlavniOkno();
    // Commands without a right are skipped; every other command is neither allowed nor enabled.
    for (const PrikazMenu& p : PrikazyMenu()) {
        if (p.pravo.isEmpty()) continue;
        EXPECT_FALSE(m->povolenoPravem(p.id)) << p.id.toStdString();
        EXPECT_FALSE(m->akce(p.id)->isEnabled()) << p.id.toStdString();
    }
    QStringList volne;
    for (const PrikazMenu& p : PrikazyMenu())
        if (m->povolenoPravem(p.id)) volne << (p.text.isEmpty() ? p.skupina : p.text);
    EXPECT_EQ(volne, (QStringList{"&Otevři pokl.zásuvku", "Převodka", "Ko&nec", "&Banka",
                                  "Změnit &heslo"}));
    EXPECT_TRUE(m->pouzitelny(prikaz::Zasuvka));
    EXPECT_TRUE(m->pouzitelny(prikaz::Konec));
    EXPECT_FALSE(app.formularZamestnancu()->MenuPristupy->isEnabled());
    // The drawer opens from the menu (the new data root has no drawer to initialise at start).
    m->spustPrikaz(prikaz::Zasuvka);
    // The command sent a single Open to the drawer.
    EXPECT_EQ(ui.drawerCommands(), QList<DrawerCommand>{DrawerCommand::Open});
    // Without a drawer the command says so once, then only beeps.
    ui.setDrawerResult(false);
    ui.clearShown();
    m->spustPrikaz(prikaz::Zasuvka);
    m->spustPrikaz(prikaz::Zasuvka);
    ASSERT_EQ(ui.shownMessages().size(), 1);
    EXPECT_TRUE(ui.shownMessages().front().text.contains(QStringLiteral("zásuvka není")));
    EXPECT_EQ(ui.beeps(), 1);
    // "Převodka" opens the transfer register, "&Banka" the bank statements.
    ui.clearShown();
    // The transfer register is rejected at once; the test only checks that it opens.
    ui.answerModal([](QDialog& d) { d.reject(); }, QStringLiteral("TFormulIVydGrid"));
    m->spustPrikaz(prikaz::Prevodka);
    bool banka = false;
    ui.answerModal(
        [&banka](QDialog& d) {
            // The bank dialog is recognised by its window title, then closed.
            banka = d.windowTitle() == QStringLiteral("Bankovní výpisy");
            d.reject();
        },
        QStringLiteral("FrmBanka_Hlav"));
    m->spustPrikaz(prikaz::Banka);
    EXPECT_TRUE(banka);
    // Neither command showed a message.
    EXPECT_TRUE(ui.shownMessages().isEmpty());
    // "Ko&nec" closes the main window.
    m->show();
    // Konec on the shown window hides it.
    m->spustPrikaz(prikaz::Konec);
    EXPECT_FALSE(m->isVisible());
}

TEST_F(StartTest, FapRightIsKeptButEnablesNothing) {
    demo();
    // The FAP right is stored for the new employee.
    pridejPredStartem(QStringLiteral("ÚČETNÍ"), QStringLiteral("faktury"), {"FAP"});
    prihlas(QStringLiteral("faktury"));
    Aplikace app(dir.path(), {"brix"});
    ASSERT_TRUE(app.spust());
    for (const PrikazMenu& p : PrikazyMenu())
        if (!p.pravo.isEmpty()) {
            // FAP allows no command bound to a right.
            EXPECT_FALSE(app.hlavniOkno()->povolenoPravem(p.id));
        }
    // Reading the rights back gives FAP alone, so it is kept though it enables nothing.
    EXPECT_EQ(NactiPrava(*app.datovyModul(), QStringLiteral("ÚČETNÍ")), QSet<QString>{"FAP"});
    app.hlavniOkno()->close();
}

TEST_F(StartTest, CancelledLoginEndsTheProgramBeforeTheSettingsTableIsRead) {
    demo();
    {
        // A TITLE row is written into Nast_Pr before start-up, through a database opened and
        // closed within the block.
        auto d = Database::open(dir.path());
        Table t(*d, QStringLiteral("Nastaven\\Nast_Pr"));
        t.open();
        t.insert();
        t.field(QStringLiteral("Popis")).setString(QStringLiteral("TITLE"));
        t.field(QStringLiteral("Hodnota")).setString(QStringLiteral("Barvy Kolín"));
        t.post();
    }
    // The login dialog is rejected.
    ui.answerModal([](QDialog& d) { d.reject(); }, QStringLiteral("PasswordDlg"));
    Aplikace app(dir.path(), {"brix"});
    // spust fails and the settings table is never read, so the title flag stays off,
    // priponaZnakovehoTisku() stays undetermined and nobody is logged in.
    EXPECT_FALSE(app.spust());
    EXPECT_FALSE(app.nastPrNacten());
    EXPECT_FALSE(nastaveniTabulky().maTitle);
    EXPECT_FALSE(priponaZnakovehoTisku().urcena());
    EXPECT_FALSE(app.hlavniOkno()->isVisible());
    EXPECT_TRUE(PrihlasenyUzivatel().isEmpty());

    // With a login the same row gives the main window its caption.
    resetRun();
    prihlas(QStringLiteral("brix"));
    Aplikace znovu(dir.path(), {"brix"});
    ASSERT_TRUE(znovu.spust());
    // With a login, the TITLE row's value becomes the main window's caption.
    EXPECT_EQ(znovu.hlavniOkno()->windowTitle(), QStringLiteral("Barvy Kolín"));
    znovu.hlavniOkno()->close();
}

TEST_F(StartTest, FirstStartOnAnEmptyDirectoryLeadsToAWorkingLogin) {
    // On an empty directory the first-start form comes up; the lambda first types two different
    // passwords.
    ui.answerModal(
        [&](QDialog& d) {
            auto& f = static_cast<TFormulPrvniStart&>(d);
            f.EditPrijmeni->setText(QStringLiteral("VEDOUCÍ"));
            f.EditHeslo->setText(QStringLiteral("tajne"));
            f.EditHesloZnovu->setText(QStringLiteral("tajnee"));
            f.ButtonOkClick();
            // Mismatched passwords are refused, and the message is recorded in zpravy().
            EXPECT_NE(f.result(), QDialog::Accepted);
            EXPECT_TRUE(zpravy().join('|').contains(QStringLiteral("Zadaná hesla se neshodují")));
            f.EditHesloZnovu->setText(QStringLiteral("tajne"));
            // With both passwords alike, the form is accepted.
            f.ButtonOkClick();
        },
        QStringLiteral("FormulPrvniStart"));
    // Then the own company; it may be left for later.
    ui.answerModal([](QDialog& d) { d.reject(); }, QStringLiteral("FormulUdajeFirmy"));
    // The password was set in lower case and is typed in upper case at the login.
    prihlas(QStringLiteral("TAJNE"));
    Aplikace app(dir.path(), {"brix"});
    ASSERT_TRUE(app.spust());
    // The surname typed on the first start is the logged-in user.
    EXPECT_EQ(PrihlasenyUzivatel(), QStringLiteral("VEDOUCÍ"));
    // The first employee is allowed every command.
    for (const PrikazMenu& p : PrikazyMenu())
        EXPECT_TRUE(app.hlavniOkno()->povolenoPravem(p.id)) << p.id.toStdString();
    // No file was missing on the way: the new data root had its settings before any form.
    EXPECT_EQ(zpravy(),
              QStringList{QStringLiteral("Chyba: Zadaná hesla se neshodují, zadejte je znovu.")});
    // The home currency is there.
    Table meny(*app.databaze(), QStringLiteral("Ciselnik\\Meny"));
    meny.open();
    // A CZK row must exist, with a coefficient of exactly 1.0.
    ASSERT_TRUE(meny.locate(QStringLiteral("KOD_Meny"), {QStringLiteral("CZK")}));
    EXPECT_EQ(meny.field(QStringLiteral("Koef")).asFloat(), 1.0);
    app.hlavniOkno()->close();
}

TEST_F(StartTest, FirstStartAsksForTheOwnCompanyAndTheStatusLineShowsWhoWorksWhere) {
    // No surname is typed here, and the status line later shows SPRAVCE for the administrator.
    ui.answerModal(
        [&](QDialog& d) {
            auto& f = static_cast<TFormulPrvniStart&>(d);
            f.EditHeslo->setText(QStringLiteral("abc"));
            f.EditHesloZnovu->setText(QStringLiteral("abc"));
            // Three characters are under the least length, so the form stays open.
            f.ButtonOkClick(); // too short
            EXPECT_NE(f.result(), QDialog::Accepted);
            // The second pair has five characters and is accepted.
            f.EditHeslo->setText(QStringLiteral("start"));
            f.EditHesloZnovu->setText(QStringLiteral("start"));
            f.ButtonOkClick();
        },
        QStringLiteral("FormulPrvniStart"));
    ui.answerModal(
        [](QDialog& d) {
            auto& f = static_cast<TFormulUdajeFirmy&>(d);
            // The company form's first field takes the company's name.
            f.Pole[0]->setText(QStringLiteral("Barvy Kolín s.r.o."));
            f.ButtonOkClick();
        },
        QStringLiteral("FormulUdajeFirmy"));
    prihlas(QStringLiteral("start"));
    Aplikace app(dir.path(), {"brix"});
    ASSERT_TRUE(app.spust());
    // The too-short password left its message among the recorded ones.
    EXPECT_TRUE(zpravy().join('|').contains(QStringLiteral("nejméně 4 znaky")));
    TFormMenu* m = app.hlavniOkno();
    EXPECT_EQ(m->LabelUzivatel->text(), QStringLiteral("Uživatel: SPRAVCE"));
    EXPECT_EQ(m->LabelFirma->text(), QStringLiteral("Firma: Barvy Kolín s.r.o."));
    // The root is shown with the platform's native separators.
    EXPECT_EQ(m->LabelKoren->text(),
              QStringLiteral("Data: ") + QDir::toNativeSeparators(dir.path()));
    // udajeFirmy() holds the name typed on the first start.
    EXPECT_EQ(udajeFirmy().Nazev, QStringLiteral("Barvy Kolín s.r.o."));
    m->close();
}

// Instead of a new administrator the first start takes over the old program's data root: its
// employees log in with their old passwords and its own-company file is the one in use.
TEST_F(StartTest, FirstStartMigratesTheOldDataRootAndItsEmployeeLogsIn) {
    using K = formats::FieldKind;
    // The old data root is built in a temporary directory from Paradox tables. It has empty
    // product and partner tables, one employee with an upper-case password, and a MODULY row
    // giving that employee the DL module.
    QTemporaryDir stary;
    QDir().mkpath(stary.filePath("CISELNIK"));
    QDir().mkpath(stary.filePath("NASTAVEN"));
    formats::ParadoxWriter w;
    // An old data root has its products and partners, here none yet.
    ASSERT_TRUE(formats::test::writeAll(w, stary.filePath("CISELNIK/VYROBKY.DB"),
                                        {{"Cis_vyr", K::Long}, {"Nazev", K::Text, 40}}, {}));
    ASSERT_TRUE(formats::test::writeAll(w, stary.filePath("CISELNIK/FIRMY.DB"),
                                        {{"Cis_firmy", K::Long}, {"Nazev", K::Text, 40}}, {}));
    ASSERT_TRUE(formats::test::writeAll(
        w, stary.filePath("CISELNIK/ZAMEST.DB"),
        {{"PRIJMENI", K::Text, 20}, {"JMENO", K::Text, 25}, {"Heslo", K::Text, 20}},
        {{QStringLiteral("NOVÁK"), QStringLiteral("Jan"), QStringLiteral("TAJNE")}}));
    // ZAMEST is enciphered with a key string, and MODULY with the same string, before the
    // migration reads them.
    ASSERT_TRUE(formats::test::encipherTable(stary.filePath("CISELNIK/ZAMEST.DB"), "418265"));
    ASSERT_TRUE(formats::test::writeAll(w, stary.filePath("NASTAVEN/MODULY.DB"),
                                        {{"Prijmeni", K::Text, 20}, {"Modul", K::Text, 20}},
                                        {{QStringLiteral("NOVÁK"), QStringLiteral("DL")}}));
    ASSERT_TRUE(formats::test::encipherTable(stary.filePath("NASTAVEN/MODULY.DB"), "418265"));
    // Nastaven.txt's single line is the company's name.
    ASSERT_TRUE(writeTextLines(stary.filePath("NASTAVEN/Nastaven.txt"),
                               {QStringLiteral("Barvy Hořice s.r.o.")}));

    ui.answerModal(
        [&](QDialog& d) {
            auto& f = static_cast<TFormulPrvniStart&>(d);
            EXPECT_EQ(f.ButtonPrevod->text(),
                      QStringLiteral("Převést data ze staré datové složky…"));
            // The migration button is pressed instead of creating a new administrator; answerFile
            // supplies the old directory to the folder prompt it opens.
            f.ButtonPrevodClick();
        },
        QStringLiteral("FormulPrvniStart"));
    ui.answerFile(stary.path());
    // The old upper-case password logs in when typed in lower case.
    prihlas(QStringLiteral("tajne"));
    Aplikace app(dir.path(), {"brix"});
    ASSERT_TRUE(app.spust());
    EXPECT_EQ(PrihlasenyUzivatel(), QStringLiteral("NOVÁK"));
    // The migrated DL module enables DodaciList but not Vyrobky.
    EXPECT_TRUE(app.hlavniOkno()->povolenoPravem(prikaz::DodaciList));
    EXPECT_FALSE(app.hlavniOkno()->povolenoPravem(prikaz::Vyrobky));
    // The company's name is taken from Nastaven.txt.
    EXPECT_EQ(udajeFirmy().Nazev, QStringLiteral("Barvy Hořice s.r.o."));
    EXPECT_TRUE(zpravy().join('|').contains(QStringLiteral("byla převedena")));
    // migrace.log is left in the new root.
    EXPECT_TRUE(QFileInfo::exists(QDir(dir.path()).filePath("migrace.log")));
    app.hlavniOkno()->close();
}

TEST_F(StartTest, CancelledFirstStartEndsTheProgramWithoutAnEmployee) {
    // The first-start form is rejected.
    ui.answerModal([](QDialog& d) { d.reject(); }, QStringLiteral("FormulPrvniStart"));
    {
        // The application lives in its own block and is destroyed before the root is opened again.
        Aplikace app(dir.path(), {"brix"});
        EXPECT_FALSE(app.spust());
    }
    auto d = Database::open(dir.path());
    Table z(*d, QString::fromUtf16(kTabulkaZamest));
    z.open();
    // No employee was written.
    EXPECT_TRUE(z.isEmpty());
}

TEST_F(StartTest, EmployeeRegisterOpensFromTheMainMenu) {
    demo();
    prihlas(QStringLiteral("prodej")); // Nováková: code lists, but not user management
    Aplikace app(dir.path(), {"brix"});
    ASSERT_TRUE(app.spust());
    // The lambda checks the register's title, its three employees and the access-rights menu being
    // off for this clerk.
    ui.answerModal(
        [](QDialog& d) {
            auto& r = static_cast<TFormulZamestGrid&>(d);
            EXPECT_EQ(r.windowTitle(), QStringLiteral("Vstup zaměstnanců a dealerů"));
            EXPECT_EQ(r.DbGrid1->gridModel()->rowCount(), 3);
            EXPECT_FALSE(r.MenuPristupy->isEnabled());
        },
        QStringLiteral("FormulZamestGrid"));
    app.hlavniOkno()->spustPrikaz(prikaz::Zamestnanci);
    // Once the register closes, the employee table is closed again; the series table likewise
    // after the number-series form.
    EXPECT_FALSE(app.datovyModul()->TableZamest->active());
    ui.answerModal([](QDialog& d) { EXPECT_EQ(d.windowTitle(), QStringLiteral("Číselné řady")); },
                   QStringLiteral("FormulCis_Rada"));
    app.hlavniOkno()->spustPrikaz(prikaz::CiselneRady);
    EXPECT_FALSE(app.datovyModul()->TableCis_Rada->active());
    app.hlavniOkno()->close();
}

TEST_F(StartTest, DemoDataRootHoldsACatalogueWithConsistentStock) {
    const VysledekDema v = VytvorDemo(dir.path());
    ASSERT_TRUE(v.ok);
    // The demo holds at least 200 products and at least 30 partners, in exactly three warehouses.
    EXPECT_GE(v.vyrobku, 200);
    EXPECT_GE(v.firem, 30);
    EXPECT_EQ(v.skladu, 3);
    auto d = Database::open(dir.path());
    // Every issued invoice stands beside as its electronic invoice, valid by the schema; only
    // the invoice a reversed note emptied ("S") has nothing to carry.
    {
        Table fav(*d, QStringLiteral("Ext_Ucty\\FaVydane\\Hla_FaV"));
        fav.open();
        int platnych = 0;
        // Invoices are counted while a record is present, and any state but "S" counts.
        for (fav.first(); !fav.eof() && fav.hasRecord(); fav.next())
            if (fav.field(QStringLiteral("Stav")).asString() != QLatin1String("S")) ++platnych;
        EXPECT_GE(platnych, 30);
        // The demo reports one ISDOC per counted invoice, and the ISDOC folder must hold exactly
        // that many files.
        EXPECT_EQ(v.isdoc, platnych);
        const QDir isdoc(dir.filePath(QStringLiteral("Ext_Ucty/FaVydane/ISDOC")));
        const QStringList soubory = isdoc.entryList({QStringLiteral("*.isdoc")}, QDir::Files);
        EXPECT_EQ(soubory.size(), v.isdoc);
        for (const QString& s : soubory) {
            QFile f(isdoc.filePath(s));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            // ChybaSchematuIsdoc returns an empty string when the file passes the schema.
            EXPECT_EQ(faktura::ChybaSchematuIsdoc(f.readAll()), QString()) << s.toStdString();
        }
    }
    // Every product's total stock is the sum of its stock levels in the warehouses.
    QHash<qint64, double> soucty;
    QSet<QString> sklady;
    Table zas(*d, QStringLiteral("Sklady\\SklZas"));
    zas.open();
    int radku = 0;
    for (zas.first(); !zas.eof(); zas.next(), ++radku) {
        // Quantities are summed per product as doubles over all warehouses, and warehouse codes
        // are gathered alongside.
        soucty[zas.field(QStringLiteral("Cis_Vyr")).asInteger()] +=
            zas.field(QStringLiteral("SklZas_ks")).asDecimal().toDouble();
        sklady.insert(zas.field(QStringLiteral("Cis_Sklad")).asString());
    }
    // More stock rows than products means at least one product is held in more than one warehouse.
    EXPECT_GT(radku, v.vyrobku);
    // The warehouse codes are exactly "1", "2" and "3".
    EXPECT_EQ(sklady, (QSet<QString>{"1", "2", "3"}));
    Table vyr(*d, QStringLiteral("Ciselnik\\Vyrobky"));
    vyr.open();
    for (vyr.first(); !vyr.eof(); vyr.next()) {
        const qint64 c = vyr.field(QStringLiteral("Cis_vyr")).asInteger();
        // A product with no stock row reads 0 from soucty, since operator[] inserts a zero.
        // EXPECT_DOUBLE_EQ allows a difference of up to four units in the last place.
        EXPECT_DOUBLE_EQ(vyr.field(QStringLiteral("SklZas_Ks")).asDecimal().toDouble(), soucty[c])
            << c;
    }
    // Documents are dated by the day, as the entry forms date them, and a register's grid shows
    // those dates without a time of day.
    for (const char* adresa :
         {"Int_Ucty\\Prijem\\Hla_Prij", "Int_Ucty\\Vydej\\Hla_Vyd", "Ext_Ucty\\PrijZb\\Hla_DLP"}) {
        Table h(*d, QString::fromLatin1(adresa));
        h.open();
        ASSERT_FALSE(h.isEmpty()) << adresa;
        // Both dates of every header must fall at midnight.
        for (h.first(); !h.eof() && h.hasRecord(); h.next())
            for (const char* pole : {"Dat_Vystaveni", "Dat_Plneni"})
                EXPECT_EQ(h.field(QString::fromLatin1(pole)).asDateTime().time(), QTime(0, 0))
                    << adresa << " " << pole;
        h.first();
        // The grid is built on the header table at its first record; row 0's issue date must show
        // as dd.MM.yyyy with no time.
        GridModel grid(h);
        const int sloupec = grid.columnOfField(QStringLiteral("Dat_Vystaveni"));
        const QString text = grid.data(grid.index(0, sloupec)).toString();
        EXPECT_EQ(text, h.field(QStringLiteral("Dat_Vystaveni"))
                            .asDate()
                            .toString(QStringLiteral("dd.MM.yyyy")))
            << adresa;
    }
    // The documented passwords log in.
    TDataCis m(*d);
    EXPECT_EQ(NajdiZamestnancePodleHesla(m, QString::fromUtf16(kDemoHeslo)),
              QString::fromUtf16(kDemoSpravce));
    // The demo's second documented password finds that employee.
    EXPECT_EQ(NajdiZamestnancePodleHesla(m, QStringLiteral("sklad")), QStringLiteral("DVOŘÁK"));
    // A second demo into the same directory is refused and changes nothing.
    const VysledekDema znovu = VytvorDemo(dir.path());
    // A second run on the filled directory fails with an error text.
    EXPECT_FALSE(znovu.ok);
    EXPECT_FALSE(znovu.chyba.isEmpty());
}

TEST_F(StartTest, SettingsSurviveARoundTripThroughTheSettingsForm) {
    otevri();
    {
        // The form is saved with RadioObjCisla chosen, CheckZnTisk off, CheckZahrMeny on, rounding
        // 0,05 and three copies of variant B.
        TFormulNastaveni f(dir.path());
        f.RadioObjCisla->setChecked(true);
        f.CheckZnTisk->setChecked(false);
        f.CheckZahrMeny->setChecked(true);
        f.EditZaokrCen->setText(QStringLiteral("0,05"));
        f.EditDLPocet->setText(QStringLiteral("3"));
        f.EditDLVar->setText(QStringLiteral("B"));
        f.ButtonOkClick();
        EXPECT_EQ(f.result(), QDialog::Accepted);
    }
    // Saving also updates the in-memory settings at once.
    EXPECT_FALSE(nastaveniProgramu().ZnTisk);
    // The in-memory settings are set back to defaults, so the second form can only show what was
    // written to the root.
    nastaveniProgramu() = NastaveniProgramu();
    TFormulNastaveni znovu(dir.path());
    EXPECT_TRUE(znovu.RadioObjCisla->isChecked());
    EXPECT_FALSE(znovu.RadioCislaVyrobku->isChecked());
    EXPECT_FALSE(znovu.CheckZnTisk->isChecked());
    EXPECT_TRUE(znovu.CheckZahrMeny->isChecked());
    EXPECT_EQ(znovu.EditDLPocet->text(), QStringLiteral("3"));
    EXPECT_EQ(znovu.EditDLVar->text(), QStringLiteral("B"));
    const NastaveniProgramu& n = nastaveniProgramu();
    // The key is compared in upper case.
    EXPECT_EQ(n.HlKlicVyr.toUpper(), QStringLiteral("OBJCIS"));
    EXPECT_FALSE(n.hledaniDleCislaVyrobku());
    EXPECT_FALSE(n.ZnTisk);
    EXPECT_TRUE(n.ZahrMeny);
    // The decimal comma is understood: 0,05 is raw 500, four decimal places (0.05 × 10000).
    EXPECT_EQ(n.ZaokrCen, Decimal::fromRaw(500));
    EXPECT_EQ(n.DL_POCET_TISKU, 3);
    EXPECT_EQ(n.DLVar, QStringLiteral("B"));
}

} // namespace

namespace {

TEST_F(StartTest, AboutBoxIsAlwaysAWindowOfItsOwn) {
    TFormMenu menu;
    // The main menu is the box's parent, yet the box stays a top-level window.
    TAboutBox about(&menu);
    EXPECT_TRUE(about.isWindow());
    about.nastavSplash(true);
    EXPECT_TRUE(about.isWindow());
    // As a splash it is 180 high and hides its OK button.
    EXPECT_EQ(about.windowType(), Qt::SplashScreen);
    EXPECT_EQ(about.height(), 180);
    EXPECT_TRUE(about.OKButton->isHidden());
    // Back from the splash it is a dialog again, never a child drawn inside the main window.
    about.nastavSplash(false);
    EXPECT_TRUE(about.isWindow());
    EXPECT_EQ(about.windowType(), Qt::Dialog);
    EXPECT_EQ(about.height(), 240);
    EXPECT_FALSE(about.OKButton->isHidden());
}

} // namespace

namespace {

TEST_F(StartTest, CopyCountsTheOwnCompanysShapesAndSeriesCodesAreCheckedWhereTyped) {
    // From here every OK box needs a queued answer, so each expected error is checked.
    ui.setOkBoxesAnswered(false);
    otevri();
    {
        TFormulNastaveni f(dir.path());
        f.EditDLPocet->setText(QStringLiteral("0"));
        // A copy count of 0 lies outside 1 to 999 and is refused, an empty box asks for a count,
        // and 2 is accepted and stored at once.
        ui.answer(Button::Ok, QStringLiteral("není v rozsahu 1 až 999"), caption::Chyba);
        f.ButtonOkClick();
        EXPECT_NE(f.result(), QDialog::Accepted);
        f.EditDLPocet->setText(QString());
        ui.answer(Button::Ok, QStringLiteral("Zadejte počet kopií"), caption::Chyba);
        f.ButtonOkClick();
        EXPECT_NE(f.result(), QDialog::Accepted);
        f.EditDLPocet->setText(QStringLiteral("2"));
        f.ButtonOkClick();
        EXPECT_EQ(f.result(), QDialog::Accepted);
        EXPECT_EQ(nastaveniProgramu().DL_POCET_TISKU, 2);
    }
    {
        TFormulUdajeFirmy f(dir.path());
        // Field 4 holds the postcode: "280 0" has four digits and is refused, while "280 02", five
        // digits with a space, passes.
        f.Pole[4]->setText(QStringLiteral("280 0"));
        ui.answer(Button::Ok, QStringLiteral("PSČ \"280 0\" musí mít pět číslic"), caption::Chyba);
        f.ButtonOkClick();
        EXPECT_NE(f.result(), QDialog::Accepted);
        f.Pole[4]->setText(QStringLiteral("280 02"));
        // An IČO of another shape is only warned of when its box is left, and kept.
        f.Pole[5]->setText(QStringLiteral("1234"));
        ui.answer(Button::Ok, QStringLiteral("IČO „1234“ nemá osm číslic"), caption::Varovani);
        // ExitICO stands for leaving the IČO box; the warning comes there rather than at OK, and
        // the four digits are saved.
        f.ExitICO();
        f.ButtonOkClick();
        EXPECT_EQ(f.result(), QDialog::Accepted);
        EXPECT_EQ(udajeFirmy().ICO, QStringLiteral("1234"));
    }
    TFormulCis_Rada rady(*dm);
    // The series code box turns input to upper case, and its form row is labelled Číselná řada.
    EXPECT_TRUE(rady.EditCis_Rada->upperCase());
    auto* form = rady.entryArea()->findChild<QFormLayout*>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(qobject_cast<QLabel*>(form->labelForField(rady.EditCis_Rada))->text(),
              QStringLiteral("Číselná řada"));
}

} // namespace
