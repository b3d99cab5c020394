// `brix-db vyhodnoceni` over the demo data root: every evaluation's template prints, in its
// graphic and its character-printer variant, with its title, the own company and its pages; and
// over the fixed ledger the CSV is the work table the program fills.
#include "demo_fixture.h"
#include "golden.h"
#include "import_vyrobku.h"
#include "kontrola_skladu.h"
#include "rodina.h"
#include "vyhodnoceni.h"
#include "vyhodnoceni_command.h"
#include "vyhodnoceni_fixture.h"

#include "codec.h"

#include <QFile>
#include <QTemporaryDir>

using namespace brix;
using namespace brix::test;

namespace {

// Runs the command on in-memory streams and returns its exit code; the captured output and errors
// are copied out only where the caller passes a pointer.
int spust(const QStringList& args, QString* vystup = nullptr, QString* chyby = nullptr) {
    QString o, e;
    QTextStream out(&o), err(&e);
    const int r = admin::runVyhodnoceniCommand(args, out, err);
    if (vystup) *vystup = o;
    if (chyby) *chyby = e;
    return r;
}

class VyhodnoceniDemo : public DemoKorenTest {
protected:
    // Rewrites every line of Nastaven/nast_pr.txt that starts with ZnTisk= (in any case) to the
    // chosen value. A file without such a line is written back unchanged, so the setting is never
    // added. A failed ASSERT leaves only this helper, not the test.
    void prepniZnakovyTisk(bool zn) {
        const QString cesta = QDir(koren()).filePath("Nastaven/nast_pr.txt");
        QStringList radky;
        ASSERT_TRUE(readTextLines(cesta, &radky));
        for (QString& r : radky)
            if (r.startsWith("ZnTisk=", Qt::CaseInsensitive))
                r = zn ? "ZnTisk=True" : "ZnTisk=False";
        ASSERT_TRUE(writeTextLines(cesta, radky));
    }
};

TEST_F(VyhodnoceniDemo, EveryTemplatePrintsInBothVariants) {
    db.reset(); // the command opens the root itself
    QTemporaryDir d;
    // The period is the whole current calendar year, for example 01.01.<year> to 31.12.<year>, in
    // the dd.MM.yyyy form the command parses.
    const int rok = QDate::currentDate().year();
    const QString od = QDate(rok, 1, 1).toString("dd.MM.yyyy");
    const QString doDne = QDate(rok, 12, 31).toString("dd.MM.yyyy");
    QStringList druhy;
    // Every described evaluation is run, plus two variants of the customer turnover that are not
    // in the list.
    for (const vyhodnoceni::Popis& p : vyhodnoceni::popisy())
        druhy << p.jmeno;
    druhy << "obrat-zakazniku-vs"
          << "obrat-zakazniku-objcis";
    for (bool zn : {false, true}) {
        prepniZnakovyTisk(zn);
        for (const QString& druh : druhy) {
            SCOPED_TRACE(druh.toStdString() + (zn ? " z" : ""));
            // The "z" suffix keeps the character-printer output from overwriting the graphic one,
            // e.g. abc.txt and abcz.txt.
            const QString soubor = d.filePath(druh + (zn ? "z" : "") + ".txt");
            QString o, e;
            QStringList args = {koren(), druh, "--od", od, "--do", doDne, "--text", soubor};
            // This one kind is also run with --vs.
            if (druh == "vyhodnoceni-zasob") args << "--vs";
            ASSERT_EQ(spust(args, &o, &e), 0) << e.toStdString();
            QFile f(soubor);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QString text = decode(f.readAll());
            // Each printout must carry a page header, the own company's name and more than five
            // lines; only the first 400 characters are shown on failure.
            EXPECT_TRUE(text.contains("Strana")) << text.left(400).toStdString();
            EXPECT_TRUE(text.contains("Barvy Laky Kol")) << "the own company";
            EXPECT_GT(text.count('\n'), 5);
        }
    }
    // Leaves the setting at graphic printing once both passes are done.
    prepniZnakovyTisk(false);
}

// The demo's year: movements in twelve months closed through the engine (the stock check finds
// nothing), and a supplier's price list whose check lists new products and a second key.
TEST_F(VyhodnoceniDemo, TheDemoHoldsAYearOfMovementsAndASupplierListToImport) {
    // The stock check over the warehouse families must return an empty list.
    EXPECT_EQ(sklad::KontrolaSkladu(*db, doklad::rodinySkladu()), QStringList());
    // Distinct seven-character prefixes of Dat_Plneni are counted as months, alongside the
    // distinct account kinds.
    Statement st = db->prepare("SELECT count(DISTINCT substr(Dat_Plneni, 1, 7)), count(DISTINCT "
                               "Druh_Uctu) FROM sklady_sklpol");
    ASSERT_TRUE(st.step());
    EXPECT_GE(st.columnInt(0), 12) << "months with movements";
    EXPECT_EQ(st.columnInt(1), 5)
        << "receipts, issues and transfers, goods received, delivery notes, cash sales";
    TDataCis dm(*db);
    const NastaveniImportu n = nactiNastaveniImportu(koren());
    EXPECT_EQ(n.CestaSoub, "ExportDbf\\Cenik_dodavatele.dbf");
    NastaveniImportu kontrola = n;
    kontrola.Kontrola = true;
    // Runs the import in check mode only, on a copy of the loaded settings, so the supplier list
    // is compared but not imported.
    const VysledekImportu v = ImportVyrobku(dm, kontrola, {});
    ASSERT_TRUE(v.ok) << v.chyba.toStdString();
    EXPECT_EQ(v.konflikty, 1);
    Table k(*db, "Ciselnik\\Kontrola");
    k.open();
    int novych = 0;
    // The hasRecord guard stops on an empty table; each matching row adds one through the
    // bool-to-int conversion.
    for (k.first(); !k.eof() && k.hasRecord(); k.next())
        novych += k.field("Popis_Chyby").asString() == "Nový výrobek :";
    EXPECT_EQ(novych, 3);
}

TEST_F(VyhodnoceniTest, TheCommandWritesTheWorkTableAsCsvAndRefusesWhatItCannotDo) {
    // Both handles are released so the command can open the ledger directory itself.
    dm.reset();
    db.reset();
    QTemporaryDir d;
    const QString csv = d.filePath("obratka.csv");
    QString o, e;
    ASSERT_EQ(
        spust({dir.path(), "obratka", "--od", "01.02.2024", "--do", "29.02.2024", "--csv", csv}, &o,
              &e),
        0)
        << e.toStdString();
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The work table of the program's own run (test_vyhodnoceni.cpp).
    QFile zlaty(
        QStringLiteral(BRIX_SOURCE_DIR "/tests/catalogue/data/golden/vyhodnoceni/obratka.csv"));
    ASSERT_TRUE(zlaty.open(QIODevice::ReadOnly));
    // The CSV must match the golden file byte for byte.
    EXPECT_EQ(f.readAll(), zlaty.readAll());
    // The filter chooses the products.
    ASSERT_EQ(spust({dir.path(), "abc", "--od", "01.02.2024", "--do", "29.02.2024", "--filtr",
                     "Kod_Ozn1 = 'RED'", "--csv", csv}),
              0);
    QFile g(csv);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    // Trimming drops the final newline so it does not yield an empty row. Two rows mean the header
    // plus exactly one product, whose first column must be 3.
    const QList<QByteArray> radky = g.readAll().trimmed().split('\n');
    ASSERT_EQ(radky.size(), 2);
    EXPECT_TRUE(radky[1].startsWith("3,")) << radky[1].constData();

    // Exit code 2 covers requests refused before any work. These are an unknown kind, no output,
    // both outputs, the impossible date 31.02 and a period-bound kind without a period.
    EXPECT_EQ(spust({dir.path(), "nesmysl", "--csv", csv}), 2);
    EXPECT_EQ(spust({dir.path(), "obratka"}), 2) << "neither --csv nor --text";
    EXPECT_EQ(spust({dir.path(), "obratka", "--csv", csv, "--text", csv}), 2);
    EXPECT_EQ(spust({dir.path(), "obratka", "--od", "31.02.2024", "--csv", csv}), 2);
    EXPECT_EQ(spust({dir.path(), "min-zasoba", "--csv", csv}), 2) << "it needs the period";
    // Exit code 1 covers failures while running: a broken filter, which also writes an error, and
    // a missing root.
    EXPECT_EQ(spust({dir.path(), "abc", "--filtr", "Nazev = ", "--csv", csv}, &o, &e), 1);
    EXPECT_FALSE(e.isEmpty());
    EXPECT_EQ(spust({dir.path() + "/neni", "abc", "--csv", csv}), 1);
}

} // namespace
