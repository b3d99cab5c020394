// The document commands of the administrator's tool on a fresh demo data root: a delivery note
// loaded from a file, closed (its invoice numbered), the stock check clean, reversed, closed
// again under the same invoice number; each exit code and message; a malformed file named with
// its line and nothing changed; the check's findings as CSV; a cash sale and an order.
#include "codec.h"
#include "db_commands.h"
#include "demo.h"
#include "query.h"
#include "rodina.h"
#include "scripted_gtest.h"
#include "util/nastaveni.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace brix::test {
namespace {

// Fixture shared by every test in this file. One demo data root is built once per suite and kept
// across tests, so documents saved by one test are still there in the next. Each test also gets
// its own temporary directory for input files and printed output.
class PrikazDokladu : public ::testing::Test {
protected:
    // Builds the demo data under a unique temporary directory; the XXXXXX suffix is replaced to
    // make the name unique. If building fails, the fatal assertion stops suite setup.
    static void SetUpTestSuite() {
        koren_ = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/brix-prikaz-XXXXXX"));
        ASSERT_TRUE(VytvorDemo(koren_->path()).ok);
    }
    // QTemporaryDir removes its directory when destroyed, which deletes the whole demo root. The
    // pointer is reset so nothing later sees a dangling root.
    static void TearDownTestSuite() {
        delete koren_;
        koren_ = nullptr;
    }
    // Resets the process-wide program settings to a default-constructed value after each test, so
    // nothing one test leaves in them reaches the next.
    void TearDown() override { nastaveniProgramu() = NastaveniProgramu(); }

    // Result of one command: the exit code plus everything it wrote to stdout and stderr.
    struct Vysledek {
        int kod;
        QString out, err;
    };
    // Runs the administrator tool in-process with "doklad" and the shared root put in front of the
    // given arguments. The text streams buffer, so both are flushed before the strings are read;
    // without that the captured output could be empty.
    Vysledek prikaz(const QStringList& args) {
        QString out, err;
        QTextStream o(&out), e(&err);
        const int kod = admin::run(QStringList{"doklad", koren_->path()} + args, o, e);
        o.flush();
        e.flush();
        return {kod, out, err};
    }
    // Writes the given text as UTF-8 into this test's directory and returns the path. EXPECT is
    // used because ASSERT cannot be used in a function that returns a value. Opening with
    // WriteOnly truncates, so reusing a name replaces the old content. The QFile closes when it
    // goes out of scope, so the data is on disk before a command reads it.
    QString soubor(const QString& jmeno, const QString& obsah) {
        const QString cesta = dir.filePath(jmeno);
        QFile f(cesta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(obsah.toUtf8());
        return cesta;
    }
    // Runs the stock check over the shared root. Exit code 0 means no findings; any findings are
    // printed to out.
    Vysledek kontrolaSkladu() {
        QString out, err;
        QTextStream o(&out), e(&err);
        const int kod = admin::run({"stock-check", koren_->path()}, o, e);
        o.flush();
        return {kod, out, err};
    }
    // Opens the existing root without creating anything, runs a single-value SQL query and returns
    // the first column of the first row as an int.
    int pocet(const QString& sql) {
        auto db = Database::open(koren_->path(), {.create = false});
        Query q(*db, sql);
        q.open();
        return int(q.field(0).asInteger());
    }

    static QTemporaryDir* koren_;
    QTemporaryDir dir;
};

QTemporaryDir* PrikazDokladu::koren_ = nullptr;

// Runs the full life of one delivery note; each step depends on the state left by the step before
// it.
TEST_F(PrikazDokladu, ANoteIsLoadedClosedIntoItsInvoiceReversedAndClosedAgainUnderItsNumber) {
    // Header lines are key=value pairs; item lines are product key;quantity. This note has two
    // items, 1001×3 and 1002×2.
    const QString dl = soubor("dl.csv", "Cis_Firmy=1\nCis_Obor=1\nDruh_Ceny=VO\nCis_Sklad=1\n"
                                        "Vystavil=SPRAVCE\nDealer=SPRAVCE\n1001;3\n1002;2\n");
    // On success, loading prints the new document's number on stdout; trimmed() drops the trailing
    // newline.
    const Vysledek n = prikaz({"dodaci-list", "nacti", dl});
    ASSERT_EQ(n.kod, 0) << n.err.toStdString();
    const QString cislo = n.out.trimmed();
    ASSERT_FALSE(cislo.isEmpty());

    const Vysledek u = prikaz({"dodaci-list", "uzavri", cislo});
    ASSERT_EQ(u.kod, 0) << u.err.toStdString();
    // Closing reports the follow-up invoice as "Navazující doklad N."; the capture group takes N.
    // The regex is static so it is built once, and it is reused on the second closing.
    static const QRegularExpression navazny(QStringLiteral("Navazující doklad (\\d+)\\."));
    const QRegularExpressionMatch m = navazny.match(u.out);
    ASSERT_TRUE(m.hasMatch()) << u.out.toStdString();
    const QString faktura = m.captured(1);
    EXPECT_EQ(pocet(QStringLiteral("SELECT count(*) FROM \"Ext_Ucty\\FaVydane\\Pol_Fav\" WHERE "
                                   "CIS_UCTU = %1")
                        .arg(faktura)),
              2);
    // gtest evaluates the streamed message only when the check fails, so the second stock check
    // runs only to print the findings.
    EXPECT_EQ(kontrolaSkladu().kod, 0) << kontrolaSkladu().out.toStdString();

    // Closed once, the note refuses a second closing in the system's words.
    const Vysledek znovu = prikaz({"dodaci-list", "uzavri", cislo});
    // Exit code 1 marks an operation the system refused. An unknown family gives 2, as checked
    // below.
    EXPECT_EQ(znovu.kod, 1);
    EXPECT_TRUE(znovu.err.contains("Varování: Tento účet byl již uzavřen, opravu pohybu lze "
                                   "provést po stornu výdeje"))
        << znovu.err.toStdString();

    const Vysledek s = prikaz({"dodaci-list", "storno", cislo});
    ASSERT_EQ(s.kod, 0) << s.err.toStdString();
    EXPECT_EQ(kontrolaSkladu().kod, 0);
    const Vysledek opet = prikaz({"dodaci-list", "uzavri", cislo});
    ASSERT_EQ(opet.kod, 0) << opet.err.toStdString();
    // After the reversal, closing again must reuse the invoice number captured the first time.
    EXPECT_EQ(navazny.match(opet.out).captured(1), faktura);
    EXPECT_EQ(kontrolaSkladu().kod, 0);

    // Reversing an open document, closing one that does not exist.
    const Vysledek otevreny = prikaz({"dodaci-list", "nacti", dl});
    ASSERT_EQ(otevreny.kod, 0);
    const Vysledek neuzavreny = prikaz({"dodaci-list", "storno", otevreny.out.trimmed()});
    EXPECT_EQ(neuzavreny.kod, 1);
    EXPECT_TRUE(neuzavreny.err.contains("Tento účet není uzavřen, storno nebude provedeno"));
    const Vysledek zadny = prikaz({"dodaci-list", "uzavri", "99999"});
    EXPECT_EQ(zadny.kod, 1);
    EXPECT_TRUE(zadny.err.contains("Doklad číslo 99999 neexistuje."));
}

TEST_F(PrikazDokladu, AMalformedFileIsNamedWithItsLineAndChangesNothing) {
    // Header count taken before the bad files, so it can be shown afterwards that no partial
    // header was saved.
    const int pred = pocet("SELECT count(*) FROM \"Ext_Ucty\\DodListy\\Hla_DL\"");
    const struct {
        const char* obsah;
        const char* zprava;
    } pripady[] = {
        {"Cis_Firmy=1\n1001;tri\n", "řádek 2: očekává se klíč výrobku;množství[;cena]."},
        {"Nesmysl=1\n1001;1\n", "řádek 1: hlavička nemá pole Nesmysl."},
        {"Cis_Sklad=1\n\n999999;1\n", "řádek 3: výrobek 999999 není v evidenci výrobků."},
        {"1001;1\nCis_Sklad=1\n", "řádek 2: pole hlavičky patří před položky."},
    };
    // Every case rewrites the same file name; the previous content is truncated away.
    for (const auto& p : pripady) {
        const Vysledek v = prikaz({"dodaci-list", "nacti", soubor("vadny.csv", p.obsah)});
        EXPECT_EQ(v.kod, 1) << p.obsah;
        // The expected text is UTF-8 bytes with Czech letters, so it is decoded explicitly before
        // the comparison.
        EXPECT_TRUE(v.err.contains(QString::fromUtf8(p.zprava))) << v.err.toStdString();
        EXPECT_TRUE(v.err.contains("Ze souboru nebylo uloženo nic.")) << v.err.toStdString();
    }
    EXPECT_EQ(pocet("SELECT count(*) FROM \"Ext_Ucty\\DodListy\\Hla_DL\""), pred);
    // The plural "dodaci-listy" is not a document family; the tool answers with exit code 2, not
    // 1.
    const Vysledek rodina = prikaz({"dodaci-listy", "uzavri", "1"});
    EXPECT_EQ(rodina.kod, 2);
    EXPECT_TRUE(rodina.err.contains("Neznámá rodina dokladů \"dodaci-listy\""));
}

TEST_F(PrikazDokladu, ACashSaleClosesIntoTheBalanceAndAnOrderIsNotClosed) {
    const Vysledek n = prikaz(
        {"pokladna", "nacti", soubor("kasa.csv", "Cis_SKlad=1\nDruh_Ceny=MO\n1001;1\n1003;2\n")});
    ASSERT_EQ(n.kod, 0) << n.err.toStdString();
    const Vysledek u = prikaz({"pokladna", "uzavri", n.out.trimmed()});
    ASSERT_EQ(u.kod, 0) << u.err.toStdString();
    EXPECT_EQ(kontrolaSkladu().kod, 0) << kontrolaSkladu().out.toStdString();

    // The optional third field of an item, 99 here, is its price.
    const Vysledek o = prikaz({"objednavka-prijata", "nacti",
                               soubor("obj.csv", "Cis_Firmy=1\nDruh_Ceny=VO\n1001;4;99\n")});
    ASSERT_EQ(o.kod, 0) << o.err.toStdString();
    const Vysledek z = prikaz({"objednavka-prijata", "uzavri", o.out.trimmed()});
    EXPECT_EQ(z.kod, 1);
    EXPECT_TRUE(z.err.contains("Tento doklad nelze uzavřít."));
}

TEST_F(PrikazDokladu, TheCheckPrintsItsFindingsAsCsv) {
    // A receipt numbered far after the others leaves a gap in the numbers: found.
    const Vysledek n =
        prikaz({"prijemka", "nacti",
                soubor("pr.csv", "CIS_UCTU=500\nCis_Sklad=1\nDruh_Ceny=NC\n1001;2;50\n")});
    ASSERT_EQ(n.kod, 0) << n.err.toStdString();
    EXPECT_EQ(n.out.trimmed(), "500");
    // Without dates the check covers every receipt. Its CSV starts with a header row, and exit
    // code 1 means findings were printed.
    const Vysledek k = prikaz({"prijemka", "kontrola"});
    EXPECT_TRUE(k.out.startsWith("HlKlicVyr,Popis_Chyby,Spat_Hodn,Spr_Hodn"))
        << k.out.toStdString();
    EXPECT_EQ(k.kod, 1);
    EXPECT_TRUE(k.out.contains("500/1,předchozí číslo účtu")) << k.out.toStdString();
    // A date range holding no receipts yields no findings and exit code 0.
    const Vysledek mimo = prikaz({"prijemka", "kontrola", "1.1.1990", "2.1.1990"});
    EXPECT_EQ(mimo.kod, 0) << mimo.out.toStdString();
}

// Issues and transfers without the user interface: a transfer 1 → 2 loaded, refused by the
// issues, closed by the transfers, not reversed, printed by its own template; a transfer to its
// own warehouse refused; the stock check clean throughout.
TEST_F(PrikazDokladu, IssuesAndTransfersAreLoadedClosedAndPrintedByTheirMode) {
    // Transfer from warehouse 1 to warehouse 2.
    const Vysledek n = prikaz(
        {"prevodka", "nacti", soubor("pr.csv", "Cis_Sklad=1\nNa_Sklad=2\nDruh_Ceny=NC\n1001;1\n")});
    ASSERT_EQ(n.kod, 0) << n.err.toStdString();
    const QString cislo = n.out.trimmed();
    // The issue family checks the document's kind, so it refuses to close a transfer.
    const Vysledek jiny = prikaz({"vydejka", "uzavri", cislo});
    EXPECT_EQ(jiny.kod, 1);
    EXPECT_TRUE(jiny.err.contains("Uzavírat lze pouze druh účtu -Výdejka"))
        << jiny.err.toStdString();
    const Vysledek u = prikaz({"prevodka", "uzavri", cislo});
    ASSERT_EQ(u.kod, 0) << u.err.toStdString();
    EXPECT_EQ(kontrolaSkladu().kod, 0) << kontrolaSkladu().out.toStdString();
    const Vysledek s = prikaz({"prevodka", "storno", cislo});
    EXPECT_EQ(s.kod, 1);
    EXPECT_TRUE(s.err.contains("Tento doklad nelze stornovat.")) << s.err.toStdString();

    // Loading a transfer to its own warehouse is accepted; only closing it is refused.
    const Vysledek sam =
        prikaz({"prevodka", "nacti",
                soubor("sam.csv", "Cis_Sklad=1\nNa_Sklad=1\nDruh_Ceny=NC\n1001;1\n")});
    ASSERT_EQ(sam.kod, 0) << sam.err.toStdString();
    const Vysledek odmitnuta = prikaz({"prevodka", "uzavri", sam.out.trimmed()});
    EXPECT_EQ(odmitnuta.kod, 1);
    EXPECT_TRUE(odmitnuta.err.contains("Převodka musí mít cílový sklad odlišný od zdrojového"))
        << odmitnuta.err.toStdString();

    const Vysledek v =
        prikaz({"vydejka", "nacti", soubor("v.csv", "Cis_Sklad=1\nDruh_Ceny=NC\n1003;1\n")});
    ASSERT_EQ(v.kod, 0) << v.err.toStdString();
    ASSERT_EQ(prikaz({"vydejka", "uzavri", v.out.trimmed()}).kod, 0);
    EXPECT_EQ(kontrolaSkladu().kod, 0) << kontrolaSkladu().out.toStdString();

    // Prints each closed document with the separate report executable and looks for that family's
    // title in the text output.
    for (const auto& [rodina, doklad, nadpis] :
         {std::tuple{QString("prevodka"), cislo, QString("Převodka číslo")},
          std::tuple{QString("vydejka"), v.out.trimmed(), QString("Výdejka číslo")}}) {
        QProcess p;
        const QString vystup = dir.filePath(rodina + ".txt");
        p.start(QStringLiteral(BRIX_REPORT_TOOL),
                {"doklad", koren_->path(), rodina, doklad, "--text", vystup});
        ASSERT_TRUE(p.waitForFinished(60000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        QFile f(vystup);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The text output is in Windows-1250, not UTF-8, so it is decoded with that code page.
        const QString text = decode(f.readAll(), Codepage::Cp1250);
        EXPECT_TRUE(text.contains(nadpis)) << text.toStdString();
    }
}

// The report tool prints a document as its print command does: the family's template with the
// document, its items and the own company's lines; a document or a template that does not exist
// is refused in Czech.
TEST_F(PrikazDokladu, TheReportToolPrintsADocumentByItsFamilysPrint) {
    // Runs the report tool and returns its exit code and its stderr decoded as UTF-8. EXPECT is
    // used because the lambda returns a value.
    const auto tisk = [&](const QStringList& args) {
        QProcess p;
        p.start(QStringLiteral(BRIX_REPORT_TOOL), QStringList{"doklad", koren_->path()} + args);
        EXPECT_TRUE(p.waitForFinished(60000));
        return std::pair{p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
    };
    const QString vystup = dir.filePath("prijemka.txt");
    // Prints receipt 1 from the demo data to text and to PDF in one run.
    const auto [kod, chyba] =
        tisk({"prijemka", "1", "--text", vystup, "--pdf", dir.filePath("p.pdf")});
    ASSERT_EQ(kod, 0) << chyba.toStdString();
    QFile f(vystup);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = decode(f.readAll(), Codepage::Cp1250);
    EXPECT_TRUE(text.contains("Příjemka číslo1")) << text.toStdString();
    EXPECT_TRUE(text.contains("BS-0001")) << text.toStdString();
    // The company name is checked as non-empty first, because contains() with an empty string is
    // always true.
    UdajeFirmy firma;
    nactiUdajeFirmy(koren_->path(), firma);
    ASSERT_FALSE(firma.Nazev.isEmpty());
    EXPECT_TRUE(text.contains(firma.Nazev)) << text.toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath("p.pdf")));

    // The template path is checked in two pieces, so the text between "tisk_prij" and "X.pts" is
    // not pinned by the test.
    const auto [kodVarianty, chybaVarianty] =
        tisk({"prijemka", "1", "--variant", "X", "--text", vystup});
    EXPECT_EQ(kodVarianty, 1);
    EXPECT_TRUE(chybaVarianty.contains("Předloha int_ucty\\Prijem\\tisk_prij") &&
                chybaVarianty.contains("X.pts neexistuje."))
        << chybaVarianty.toStdString();
    const auto [kodCisla, chybaCisla] = tisk({"prijemka", "99999", "--text", vystup});
    EXPECT_EQ(kodCisla, 1);
    EXPECT_TRUE(chybaCisla.contains("Doklad číslo 99999 neexistuje.")) << chybaCisla.toStdString();
}

} // namespace
} // namespace brix::test
