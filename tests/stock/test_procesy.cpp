// Copies of the program on one data root, on both stores: a copy killed at any instant of a
// closing, correction or reversal leaves a sound database with no half-posted document; two
// copies closing documents at the same time, and four closing receipts, issues and goods
// received for a while, never share a number nor lose a stock update. The copies are this test
// binary started again as a child (PotomekSkladu, which runs only when told to).
#include "sklad_fixture.h"

#include "query.h"

#include <QDateTime>
#include <QElapsedTimer>

#include <csignal>
#include <random>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace brix::test {
namespace {

const RodinaDokladu& P = *doklad::prijemka().sklad;
const RodinaDokladu& V = *doklad::vydejka().sklad;
const RodinaDokladu& Z = *doklad::dodavka().sklad;

// ---- the child ---------------------------------------------------------------------------------

// What a child does on the data root its environment names.
class Potomek {
public:
    explicit Potomek(const QString& koren) {
        db = Database::open(koren);
        dm = std::make_unique<TDataCis>(*db);
        doklad::InstalujPravidlaDokladu(*dm, [] { return NastaveniPohybu(); });
        kontext = std::make_unique<KontextPohybu>(*db, NastaveniPohybu());
        doklady = std::make_unique<Doklady>(*dm);
    }

    bool uzavri(const RodinaDokladu& r, int c) {
        Table h(*db, r.hlavicka);
        h.open();
        if (!h.findKey({c})) return false;
        return Zauctovani(*kontext, r).uzavri(c, stavHlavicky(h)).ok();
    }

    int doklad(const RodinaDokladu& r, bool prevod, std::mt19937& rng, int polozek) {
        const int c = doklady->novy(r, prevod, QString::number(rng() % 3 + 1));
        for (int i = 1; i <= polozek; ++i)
            doklady->uloz(r, c,
                          pol(i, rng() % 4 + 1, QString::number(rng() % 3 + 1),
                              Decimal(int(rng() % 9) + 1), Decimal::fromRaw(rng() % 500000),
                              Decimal::fromRaw(rng() % 500000)));
        return c;
    }

    // Until it is killed: documents made and closed, closed again, reversed, changed and closed
    // again.
    [[noreturn]] void havaruj(unsigned seed) {
        std::mt19937 rng(seed);
        std::vector<std::pair<const RodinaDokladu*, int>> uzavrene;
        std::cout << "start" << std::endl;
        for (;;) {
            const int volba = int(rng() % 10);
            if (volba < 4 || uzavrene.empty()) {
                const RodinaDokladu& r = volba % 3 == 0 ? P : volba % 3 == 1 ? V : Z;
                const int c = doklad(r, volba == 1, rng, int(rng() % 20) + 1);
                if (uzavri(r, c)) uzavrene.push_back({&r, c});
                continue;
            }
            // Every state between the transactions is one the users can leave behind: a
            // reversed document is changed and closed again, a closed issue is closed again.
            const auto [r, c] = uzavrene[rng() % uzavrene.size()];
            if (r->storno) {
                Zauctovani(*kontext, *r).stornuj(c);
                doklady->zmen(*r, c, 1,
                              [&](Table& t) { t.field("Mnozstvi").setInteger(int(rng() % 9)); });
            }
            uzavri(*r, c);
        }
    }

    std::unique_ptr<Database> db;
    std::unique_ptr<TDataCis> dm;
    std::unique_ptr<KontextPohybu> kontext;
    std::unique_ptr<Doklady> doklady;
};

TEST(PotomekSkladu, Pracuj) {
    const QString ukol = qEnvironmentVariable("BRIX_SKLAD_POTOMEK");
    if (ukol.isEmpty()) GTEST_SKIP() << "runs only as the child of the process tests";
    ScriptedPlatform ui;
    ui.setOkBoxesAnswered(true);
    ScopedPlatform pouzij(ui);
    Potomek p(qEnvironmentVariable("BRIX_SKLAD_KOREN"));
    const unsigned seed = qEnvironmentVariable("BRIX_SKLAD_SEED").toUInt();
    if (ukol == QLatin1String("havarie")) p.havaruj(seed);
    if (ukol == QLatin1String("ctyri")) {
        // Receipts, issues and goods received in turn, each closed at once, until the time is
        // up; the number of documents closed on the last line.
        std::mt19937 rng(seed);
        const qint64 doMs = qEnvironmentVariable("BRIX_SKLAD_DO").toLongLong();
        const RodinaDokladu* rodiny[] = {&P, &V, &Z};
        int uzavreno = 0;
        for (int i = 0; QDateTime::currentMSecsSinceEpoch() < doMs; ++i) {
            const RodinaDokladu& r = *rodiny[i % 3];
            ASSERT_TRUE(p.uzavri(r, p.doklad(r, false, rng, 3)));
            ++uzavreno;
        }
        std::cout << "uzavreno " << uzavreno << std::endl;
        return;
    }
    // "soubeh": receipts and issues, each closed at once.
    std::mt19937 rng(seed);
    for (int i = 0; i < 200; ++i) {
        ASSERT_TRUE(p.uzavri(P, p.doklad(P, false, rng, 3)));
        ASSERT_TRUE(p.uzavri(V, p.doklad(V, i % 4 == 0, rng, 2)));
    }
}

// ---- the parent --------------------------------------------------------------------------------

struct Proces {
    pid_t pid = -1;
    int vystup = -1; // the child's standard output
};

Proces spust(const QString& ukol, const QString& koren, unsigned seed, qint64 doMs = 0) {
    int roura[2];
    EXPECT_EQ(pipe(roura), 0);
    posix_spawn_file_actions_t akce;
    posix_spawn_file_actions_init(&akce);
    posix_spawn_file_actions_adddup2(&akce, roura[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&akce, roura[0]);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    env.push_back("BRIX_SKLAD_POTOMEK=" + ukol.toStdString());
    env.push_back("BRIX_SKLAD_KOREN=" + koren.toStdString());
    env.push_back("BRIX_SKLAD_SEED=" + std::to_string(seed));
    env.push_back("BRIX_SKLAD_DO=" + std::to_string(doMs));
    std::vector<char*> envp;
    for (std::string& s : env)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    std::string exe = "/proc/self/exe", filtr = "--gtest_filter=PotomekSkladu.Pracuj";
    char* argv[] = {exe.data(), filtr.data(), nullptr};
    Proces p;
    EXPECT_EQ(posix_spawn(&p.pid, exe.c_str(), &akce, nullptr, argv, envp.data()), 0);
    posix_spawn_file_actions_destroy(&akce);
    close(roura[1]);
    p.vystup = roura[0];
    return p;
}

// Waits for the child's "start" line.
bool cekejNaStart(const Proces& p) {
    std::string radek;
    char c;
    while (read(p.vystup, &c, 1) == 1) {
        if (c == '\n') {
            if (radek == "start") return true;
            radek.clear();
        } else {
            radek += c;
        }
    }
    return false;
}

// The child's output up to its end.
std::string vystup(const Proces& p) {
    std::string text;
    char buf[256];
    for (ssize_t n; (n = read(p.vystup, buf, sizeof buf)) > 0;)
        text.append(buf, size_t(n));
    return text;
}

int dokonci(Proces& p) {
    int stav = 0;
    waitpid(p.pid, &stav, 0);
    close(p.vystup);
    return stav;
}

class Procesy : public ::testing::TestWithParam<Store> {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(prepareStore(dir.path(), GetParam()));
        auto db = Database::open(dir.path());
        pripravKoren(*db);
    }
    void zkontroluj(const QString& kdy) {
        auto db = Database::open(dir.path());
        if (GetParam() == Store::SQLite) {
            Query q(*db, "PRAGMA integrity_check");
            q.open();
            EXPECT_EQ(q.field(0).asString(), "ok") << kdy.toStdString();
        }
        const QStringList rozdily = KontrolaSkladu(*db, doklad::rodinySkladu());
        EXPECT_EQ(rozdily, QStringList()) << kdy.toStdString();
    }
    // Every document of the family has a number of its own, and every one is closed.
    void cislaJedinecna(Database& db, const RodinaDokladu& r, qint64 pocet) {
        Query q(db, QStringLiteral("SELECT count(*), count(DISTINCT CIS_UCTU), min(STAV), "
                                   "max(STAV) FROM \"%1\"")
                        .arg(r.hlavicka));
        q.open();
        if (pocet >= 0) {
            EXPECT_EQ(q.field(0).asInteger(), pocet) << r.hlavicka.toStdString();
        }
        EXPECT_EQ(q.field(1).asInteger(), q.field(0).asInteger()) << r.hlavicka.toStdString();
        EXPECT_EQ(q.field(2).asString(), "2");
        EXPECT_EQ(q.field(3).asString(), "2");
    }
    QTemporaryDir dir{QDir(QStringLiteral("/dev/shm")).exists()
                          ? QStringLiteral("/dev/shm/brix-procesy-XXXXXX")
                          : QDir::tempPath() + QStringLiteral("/brix-procesy-XXXXXX")};
};

TEST_P(Procesy, ACopyKilledAtAnyInstantLeavesNoHalfPostedDocument) {
    std::mt19937 rng(std::random_device{}());
    int posledniDoklady = 0;
    // A closing on the server takes longer (a round trip a statement): the copy lives longer
    // before it is killed, so that it is killed in its closings as often as on SQLite.
    const unsigned okno = GetParam() == Store::PostgreSQL ? 600000 : 150000;
    for (int pokus = 1; pokus <= 100; ++pokus) {
        Proces p = spust("havarie", dir.path(), unsigned(rng()));
        ASSERT_TRUE(cekejNaStart(p)) << "pokus " << pokus;
        usleep(useconds_t(rng() % okno));
        kill(p.pid, SIGKILL);
        const int stav = dokonci(p);
        ASSERT_TRUE(WIFSIGNALED(stav)) << "pokus " << pokus;
        zkontroluj(QStringLiteral("pokus %1").arg(pokus));
        if (HasFailure()) return;
    }
    // The children did work: documents were closed.
    auto db = Database::open(dir.path());
    Query q(*db, "SELECT count(*) FROM \"Sklady\\SklPol\"");
    q.open();
    posledniDoklady = int(q.field(0).asInteger());
    EXPECT_GT(posledniDoklady, 100);
}

TEST_P(Procesy, TwoCopiesClosingAtOnceShareNoNumberAndLoseNoUpdate) {
    Proces a = spust("soubeh", dir.path(), 1);
    Proces b = spust("soubeh", dir.path(), 2);
    EXPECT_EQ(dokonci(a), 0);
    EXPECT_EQ(dokonci(b), 0);
    zkontroluj(QStringLiteral("po souběhu"));
    auto db = Database::open(dir.path());
    for (const RodinaDokladu* r : {&P, &V})
        cislaJedinecna(*db, *r, 400);
}

// Four copies close receipts, issues and goods received for a while (BRIX_SOUBEH_SEKUND,
// 5 s unless told): no number twice, no stock update lost; the documents closed a second on
// the standard output.
TEST_P(Procesy, FourCopiesClosingReceiptsIssuesAndGoodsReceivedKeepEveryInvariant) {
    const int sekund = qEnvironmentVariableIsSet("BRIX_SOUBEH_SEKUND")
                           ? qEnvironmentVariableIntValue("BRIX_SOUBEH_SEKUND")
                           : 5;
    const qint64 start = QDateTime::currentMSecsSinceEpoch();
    const qint64 konec = start + qint64(sekund) * 1000;
    std::vector<Proces> kopie;
    for (unsigned i = 1; i <= 4; ++i)
        kopie.push_back(spust("ctyri", dir.path(), i, konec));
    int uzavreno = 0;
    for (Proces& p : kopie) {
        const std::string text = vystup(p);
        const size_t at = text.rfind("uzavreno ");
        EXPECT_NE(at, std::string::npos) << text;
        if (at != std::string::npos) uzavreno += std::stoi(text.substr(at + 9));
        EXPECT_EQ(dokonci(p), 0) << text;
    }
    const double trvani = double(QDateTime::currentMSecsSinceEpoch() - start) / 1000;
    zkontroluj(QStringLiteral("po souběhu čtyř kopií"));
    auto db = Database::open(dir.path());
    qint64 doklady = 0;
    for (const RodinaDokladu* r : {&P, &V, &Z}) {
        cislaJedinecna(*db, *r, -1);
        Query q(*db, QStringLiteral("SELECT count(*) FROM \"%1\"").arg(r->hlavicka));
        q.open();
        doklady += q.field(0).asInteger();
    }
    EXPECT_EQ(doklady, uzavreno);
    EXPECT_GT(uzavreno, 4);
    std::cout << (GetParam() == Store::SQLite ? "SQLite" : "PostgreSQL") << ": 4 kopie, " << sekund
              << " s, uzavřeno dokladů " << uzavreno << ", " << uzavreno / trvani << " dokladů/s"
              << std::endl;
}

INSTANTIATE_TEST_SUITE_P(Stores, Procesy, ::testing::Values(Store::SQLite, Store::PostgreSQL),
                         storeName);

} // namespace
} // namespace brix::test
