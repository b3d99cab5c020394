// The sales prints on the demo data root, run by the report tool: a delivery note, its invoice
// with the surcharge-free VAT recapitulation and the QR payment's text, against golden cp1250
// texts (dates of the run masked); and every list template of the notes and invoices run over
// its table without an error.
#include "golden_files.h"

#include "demo.h"
#include "util/path_resolver.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace brix::test {
namespace {

// The demo data root is built once for the whole suite in a temporary directory. It is shared
// through static members by every test and removed in TearDownTestSuite.
class TiskProdejeTest : public ::testing::Test {
protected:
    // The demo goes under "demo" inside the temporary directory. If it cannot be built, the error
    // text comes with the failed assertion.
    static void SetUpTestSuite() {
        dir = new QTemporaryDir;
        koren = dir->filePath("demo");
        const VysledekDema demo = VytvorDemo(koren);
        ASSERT_TRUE(demo.ok) << demo.chyba.toStdString();
    }
    // Deleting the QTemporaryDir removes the demo root and the last output file with it. The
    // pointer is reset so that nothing uses a freed directory.
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }
    // Runs the report tool; its text output with the dates masked.
    static QByteArray spust(const QStringList& args) {
        // The previous output is removed first, so a run that writes nothing cannot be compared
        // against an earlier test's text.
        const QString vystup = dir->filePath("vystup.txt");
        QFile::remove(vystup);
        QProcess p;
        // BRIX_REPORT_TOOL is the tool's path from the build. Every run writes its text to the
        // same file in the temporary directory.
        p.start(QStringLiteral(BRIX_REPORT_TOOL), args + QStringList{"--text", vystup});
        // A run may take up to 60 seconds. After a timeout or a nonzero exit, the arguments,
        // stderr and stdout are all reported.
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0)
            << args.join(' ').toStdString() << "\n"
            << p.readAllStandardError().toStdString() << p.readAllStandardOutput().toStdString();
        QFile f(vystup);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << args.join(' ').toStdString();
        // Reading as Latin-1 maps each byte to one character, and toLatin1 maps it back. The
        // cp1250 bytes therefore pass through the date masking unchanged.
        QString text = QString::fromLatin1(f.readAll());
        // The pattern matches a one- or two-digit day and month with a four-digit year, optionally
        // followed by a time with or without seconds. The whole match becomes DD.MM.RRRR, so
        // golden texts do not depend on the day of the run.
        text.replace(
            QRegularExpression("\\d{1,2}\\.\\d{1,2}\\.\\d{4}( \\d{1,2}:\\d{2}(:\\d{2})?)?"),
            "DD.MM.RRRR");
        return text.toLatin1();
    }
    // Compares the output with the golden file of that name under tests/doklady/data in the source
    // tree. The actual bytes are also handed to goldenBytes.
    static void porovnej(const QByteArray& bajty, const char* soubor) {
        EXPECT_EQ(bajty, goldenBytes(QStringLiteral(BRIX_SOURCE_DIR "/tests/doklady/data/") +
                                         QString::fromLatin1(soubor),
                                     bajty));
    }
    // Set in SetUpTestSuite and null after teardown. It is static because the suite-level hooks
    // are static.
    static QTemporaryDir* dir;
    static QString koren;
};

QTemporaryDir* TiskProdejeTest::dir = nullptr;
QString TiskProdejeTest::koren;

// Delivery note 10 is printed plainly and as variant 1, and invoice 20 is printed plainly, each
// against its own golden text.
TEST_F(TiskProdejeTest, ANoteAndItsInvoicePrintAsTheGoldenTexts) {
    porovnej(spust({"doklad", koren, "dodaci-list", "10"}), "dodaci_list.txt");
    porovnej(spust({"doklad", koren, "dodaci-list", "10", "--variant", "1"}), "dodaci_list_1.txt");
    porovnej(spust({"doklad", koren, "faktura", "20"}), "faktura.txt");
}

TEST_F(TiskProdejeTest, EveryListTemplateRunsOverItsTable) {
    const struct {
        const char* sablona;
        const char* tabulka;
    } seznamy[] = {
        {"Ext_Ucty\\DodListy\\Sezn_dl.pts", "Ext_Ucty\\DodListy\\Hla_DL"},
        {"Ext_Ucty\\DodListy\\Sezn_dlz.pts", "Ext_Ucty\\DodListy\\Hla_DL"},
        {"Ext_Ucty\\DodListy\\PrHlDL_Seznam.pts", "Ext_Ucty\\DodListy\\Hla_DL"},
        {"Ext_Ucty\\DodListy\\PrHlDL_Otevrene.pts", "Ext_Ucty\\DodListy\\Hla_DL"},
        {"Ext_Ucty\\FaVydane\\Sezn_faV.pts", "Ext_Ucty\\FaVydane\\Hla_FaV"},
        {"Ext_Ucty\\FaVydane\\Sezn_faVz.pts", "Ext_Ucty\\FaVydane\\Hla_FaV"},
        {"Ext_Ucty\\FaVydane\\PrHlFaV_Seznam.pts", "Ext_Ucty\\FaVydane\\Hla_FaV"},
        {"Ext_Ucty\\FaVydane\\PrHlFaV_Platby.pts", "Ext_Ucty\\FaVydane\\Hla_FaV"},
        {"Ext_Ucty\\FaVydane\\tisk_NezaplDleOdber.pts", "Ext_Ucty\\FaVydane\\Hla_FaV"},
        {"Ext_Ucty\\FaVydane\\tisk_NezaplDleOdberSum.pts", "Ext_Ucty\\FaVydane\\Hla_FaV"},
        {"Ext_Ucty\\FaVydane\\SumFakPoZak.pts", "Ext_Ucty\\FaVydane\\Hla_FaV"},
        {"Ext_Ucty\\PrijZb\\tisk_jcd.pts", "Ext_Ucty\\PrijZb\\JCD"},
        {"Ext_Ucty\\PrijZb\\tisk_jcdz.pts", "Ext_Ucty\\PrijZb\\JCD"},
        {"ciselnik\\vyr_kontr_Imp.pts", "Ciselnik\\Kontrola"},
        // The work table of the totals per customer and the dealers' query have these fields of
        // the headers.
        {"Ext_Ucty\\DodListy\\tisk_Zak.pts", "Ext_Ucty\\DodListy\\Hla_DL"},
        {"Ext_Ucty\\DodListy\\tisk_Zakz.pts", "Ext_Ucty\\DodListy\\Hla_DL"},
        {"Ext_Ucty\\FaVydane\\tisk_sumdealer.pts", "Ext_Ucty\\FaVydane\\Hla_FaV"},
        {"ciselnik\\vyr_kontr_Impz.pts", "Ciselnik\\Kontrola"},
    };
    // Template paths are written with backslashes and resolved against the demo root. The
    // existence check names a missing template before the tool runs, and spust checks that the
    // tool exits with code 0.
    for (const auto& s : seznamy) {
        const QString sablona = resolvePath(koren, QString::fromLatin1(s.sablona)).path;
        ASSERT_TRUE(QFile::exists(sablona)) << s.sablona;
        spust({"run", sablona, "--data-root", koren, "--table", QString::fromLatin1(s.tabulka)});
    }
    // The documents' other templates: the advance invoices and the order confirmation.
    for (const char* d :
         {"Ext_Ucty\\DodListy\\tisk_zalfa.pts", "Ext_Ucty\\DodListy\\tisk_zalfaz.pts",
          "Ext_Ucty\\DodListy\\tisk_PotvrzObj.pts", "Ext_Ucty\\DodListy\\tisk_PotvrzObjz.pts"})
        spust({"run", resolvePath(koren, QString::fromLatin1(d)).path, "--data-root", koren,
               "--table", "Ext_Ucty\\DodListy\\Hla_DL", "--max-records", "1", "--detail",
               "0=Ext_Ucty\\DodListy\\Pol_DL", "--link", "0=CIS_UCTU:CIS_UCTU"});
    // Each advance-invoice template runs over one invoice header, with its items as detail 0,
    // linked to the header by CIS_UCTU.
    for (const char* d :
         {"Ext_Ucty\\FaVydane\\tisk_Zalfa.pts", "Ext_Ucty\\FaVydane\\tisk_Zalfaz.pts"})
        spust({"run", resolvePath(koren, QString::fromLatin1(d)).path, "--data-root", koren,
               "--table", "Ext_Ucty\\FaVydane\\Hla_FaV", "--max-records", "1", "--detail",
               "0=Ext_Ucty\\FaVydane\\Pol_Fav", "--link", "0=CIS_UCTU:CIS_UCTU"});
}

} // namespace
} // namespace brix::test
