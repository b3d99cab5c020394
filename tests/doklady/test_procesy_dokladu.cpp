// Two copies of the program entering new documents on one data root at the same moment: each
// new header's number is checked and saved in one write transaction, so a number the other
// copy took is stepped over and never refused ("Tento účet má položky, nelze vytvořit nový
// účet"). The copies are this test binary started again as a child (PotomekDokladu, which runs
// only when told to).
#include "sklad_fixture.h"

#include "ceny_datacis.h"
#include "query.h"
#include "rizeni_dokladu.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace brix::test {
namespace {

// What a child does: 200 receipts through the entry controller, each typed with the number the
// series offers, one item each, saved.
TEST(PotomekDokladu, Pracuj) {
    const QString koren = qEnvironmentVariable("BRIX_DOKLADY_POTOMEK");
    if (koren.isEmpty()) GTEST_SKIP() << "runs only as the child of the process test";
    ScriptedPlatform ui;
    ui.setOkBoxesAnswered(true);
    ScopedPlatform pouzij(ui);
    auto db = Database::open(koren);
    TDataCis dm(*db);
    NastaveniPohybu nastaveni;
    doklad::InstalujPravidlaDokladu(dm, [&nastaveni] { return nastaveni; });
    CenyDataCis ceny(dm);
    VyberVyrobkuBezVolby vyber(dm);
    NastaveniProgramu program;
    doklad::RizeniDokladu r(dm, doklad::prijemka(), ceny, vyber, program, nastaveni);
    for (Table* t : {dm.TableHlaPrij, dm.TablePolPrij, dm.TableVyr, dm.TableCisUctu})
        t->open();
    r.setVychoziDruh(r.prvniDruh());
    for (int i = 0; i < 200; ++i) {
        r.ZalozHlavicku(QStringLiteral("SPRAVCE"));
        r.hlavicka().field(QStringLiteral("Cis_Sklad")).setString(QStringLiteral("1"));
        ASSERT_TRUE(r.NovaHlavicka()) << "doklad " << i;
        ASSERT_EQ(r.KeyPressPorCis(1), doklad::RizeniDokladu::PorCisVysledek::Nova);
        ASSERT_TRUE(r.NactiVyrobek(QStringLiteral("1"), true));
        doklad::PoleVstupu pole = r.poleZPolozky();
        pole.nastav(QStringLiteral("Mnozstvi"), QStringLiteral("1"));
        ASSERT_TRUE(r.ClickUlozPol(pole));
        ASSERT_TRUE(r.UlozDoklad());
    }
    for (const ShownBox& b : ui.shownMessages())
        ASSERT_NE(b.caption, QStringLiteral("Chyba")) << b.text.toStdString();
}

pid_t spust(const QString& koren) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    env.push_back("BRIX_DOKLADY_POTOMEK=" + koren.toStdString());
    std::vector<char*> envp;
    for (std::string& s : env)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    std::string exe = "/proc/self/exe", filtr = "--gtest_filter=PotomekDokladu.Pracuj";
    char* argv[] = {exe.data(), filtr.data(), nullptr};
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, envp.data()), 0);
    return pid;
}

int dokonci(pid_t pid) {
    int stav = 0;
    waitpid(pid, &stav, 0);
    return stav;
}

TEST(ProcesyDokladu, TwoCopiesStartingNewDocumentsTogetherNeverRefuseANumber) {
    QTemporaryDir dir{QDir(QStringLiteral("/dev/shm")).exists()
                          ? QStringLiteral("/dev/shm/brix-doklady-XXXXXX")
                          : QDir::tempPath() + QStringLiteral("/brix-doklady-XXXXXX")};
    ASSERT_TRUE(dir.isValid());
    {
        auto db = Database::open(dir.path());
        pripravKoren(*db);
    }
    const pid_t a = spust(dir.path());
    const pid_t b = spust(dir.path());
    EXPECT_EQ(dokonci(a), 0);
    EXPECT_EQ(dokonci(b), 0);
    auto db = Database::open(dir.path());
    Query q(*db, QStringLiteral("SELECT count(*), count(DISTINCT CIS_UCTU) FROM \"%1\"")
                     .arg(doklad::prijemka().hlavicka));
    q.open();
    EXPECT_EQ(q.field(0).asInteger(), 400);
    EXPECT_EQ(q.field(1).asInteger(), 400);
    EXPECT_EQ(KontrolaSkladu(*db, doklad::rodinySkladu()), QStringList());
}

} // namespace
} // namespace brix::test
