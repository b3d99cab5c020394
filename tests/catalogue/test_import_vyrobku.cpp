// The product import over dBASE and Paradox sources: what a check run, an update and new products
// do to the products and the check table, what never changes, refusals of the storage, broken
// sources and cancels that change nothing, the protocol, the settings file; and the command
// `brix-db import-vyrobku`.
#include "codec.h"
#include "formats/table.h"
#include "golden.h"
#include "import_command.h"
#include "import_vyrobku.h"
#include "vyhodnoceni_fixture.h"

#include <QFile>
#include <QFileInfo>

using namespace brix;
using namespace brix::test;

namespace {

// A supplier's price list against the fixture's products (matched by order code):
// - B-100 is product 1 with a new price, the same purchase price written 100.0, a stock figure
//   an import may never write;
// - B-200 is product 2's order code under another number (77): a second key that differs;
// - N-600 and N-800 are new; N-700 is new by its order code but takes the number of product 3,
//   which the storage refuses.
QList<formats::FieldDef> pole() {
    using K = formats::FieldKind;
    return {{"CIS_VYR", K::Long},        {"OBJCIS", K::Text, 15},      {"NAZEV", K::Text, 40},
            {"PC_ZAKL", K::Float, 0, 2}, {"NC_NETTO", K::Float, 0, 2}, {"SKLZAS_KS", K::Float},
            {"DPH", K::Float},           {"KOD_OZN1", K::Text, 20}};
}
QList<formats::Record> zaznamy() {
    return {{1, "B-100", "Barva bílá 1l", 155.0, 100.0, 999.0, 21.0, "BAR"},
            {77, "B-200", "Barva modrá 1l", 82.0, 40.0, 0.0, 21.0, "BAR"},
            {6, "N-600", "Lak na dřevo", 60.0, 30.0, 5.0, 21.0, "LAK"},
            {3, "N-700", "Lak bezbarvý", 70.0, 35.0, 0.0, 21.0, "LAK"},
            {8, "N-800", "Tónovací pasta", 45.5, 20.0, 0.0, 21.0, "TON"}};
}

// Fixture run once per source suffix ("dbf" or "db"): each test starts with the supplier's list
// written in that format and the import set to add new products and update existing ones, and
// switches further flags on n itself.
class ImportTest : public VyhodnoceniTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        VyhodnoceniTest::SetUp();
        // The parameter is the file suffix, so one name serves both formats and also picks the
        // writer in zapisZdroj.
        zdroj = QDir(dir.path()).filePath(QStringLiteral("cenik_dodavatele.") + GetParam());
        zapisZdroj(zdroj, zaznamy());
        n.CestaSoub = zdroj;
        n.NoveVety = true;
        n.Aktualizace = true;
    }
    void zapisZdroj(const QString& cesta, const QList<formats::Record>& r) {
        // Any path ending in "dbf" gets a dBASE writer and anything else a Paradox one, which is
        // why the ".db" parameter lands on Paradox.
        auto w = formats::makeTableWriter(cesta.endsWith("dbf") ? formats::TableFormat::Dbase
                                                                : formats::TableFormat::Paradox);
        // The writer's own error text goes into the failure message, so a format problem shows why
        // the source could not be built.
        ASSERT_TRUE(w->open(cesta, pole())) << w->errorString().toStdString();
        for (const auto& z : r)
            ASSERT_TRUE(w->append(z));
        ASSERT_TRUE(w->close());
        QFile f(cesta);
        f.open(QIODevice::ReadWrite);
        // Pins the source's modification time so that every run reads the same file time, whatever
        // the moment the test ran.
        f.setFileTime(QDateTime(QDate(2024, 2, 20), QTime(9, 30)),
                      QFileDevice::FileModificationTime);
    }
    // Every product as the storage keeps it.
    QString vyrobky() {
        Table t(*db, "Ciselnik\\Vyrobky");
        t.open();
        t.setIndexName(QString());
        QStringList r;
        // Stops on an empty table as well as at the end, since both conditions must hold to read a
        // row.
        for (t.first(); !t.eof() && t.hasRecord(); t.next()) {
            QStringList h;
            for (const char* p : {"Cis_vyr", "ObjCis", "Nazev", "PC_Zakl", "NC_Netto", "SklZas_Ks",
                                  "SklZas_Kc", "Cis_Firmy", "Kod_Ozn1", "DisponMn"})
                h << t.field(p).asString();
            r << h.join('|');
        }
        return r.join('\n');
    }
    QStringList kontrola() {
        Table t(*db, "Ciselnik\\Kontrola");
        t.open();
        QStringList r;
        for (t.first(); !t.eof() && t.hasRecord(); t.next())
            r << t.field("Popis_Chyby").asString() + "|" + t.field("Spat_Hodn").asString() + "|" +
                     t.field("Spr_Hodn").asString();
        return r;
    }
    QStringList protokoly() {
        return QDir(QDir(dir.path()).filePath("Reporty")).entryList({"*.txt"}, QDir::Files);
    }
    VysledekImportu spust(const QStringList& polozky = {}) {
        // No progress and a fixed day are passed, so the result does not depend on the day the
        // test runs.
        return ImportVyrobku(*dm, n, polozky, nullptr, QDate(2024, 3, 1));
    }
    QString radek(int cislo) {
        for (const QString& r : vyrobky().split('\n'))
            if (r.startsWith(QString::number(cislo) + "|")) return r;
        return {};
    }

    QString zdroj;
    NastaveniImportu n;
};

// With Kontrola on, the run only fills the check table: one second-key conflict for B-200 and a
// line for each new order code, with no product changed and no protocol written.
TEST_P(ImportTest, ACheckRunListsNewProductsAndConflictsAndChangesNoProduct) {
    const QString pred = vyrobky();
    n.Kontrola = true;
    n.EvidRozdil = true;
    const VysledekImportu v = spust();
    ASSERT_TRUE(v.ok) << v.chyba.toStdString();
    EXPECT_EQ(vyrobky(), pred);
    EXPECT_EQ(kontrola(), QStringList({"Výrobek \"B-200\", má jiný 2.klíč, import zakázán|77|2",
                                       "Nový výrobek :||N-600", "Nový výrobek :||N-700",
                                       "Nový výrobek :||N-800"}));
    EXPECT_TRUE(v.protokol.isEmpty());
    EXPECT_TRUE(protokoly().isEmpty());
}

TEST_P(ImportTest, AnImportUpdatesCreatesRecordsRefusalsAndGoesOn) {
    const VysledekImportu v = spust();
    ASSERT_TRUE(v.ok) << v.chyba.toStdString();
    // Product 1 takes the price even without "Zobrazit rozdíly"; its stock figures stay.
    EXPECT_EQ(radek(1), "1|B-100|Barva bílá 1l|155|100|10|1000|2|BAR|10");
    // Product 2: another number under its order code, left alone.
    EXPECT_EQ(radek(2), "2|B-200|Barva modrá 1l|80|0|||1|BAR|");
    // New products with supplier 1 and no stock, whatever the source says.
    EXPECT_EQ(radek(6), "6|N-600|Lak na dřevo|60|30|||1|LAK|0");
    // Stored values come back with a decimal comma, so 45.5 in the source reads "45,5".
    EXPECT_EQ(radek(8), "8|N-800|Tónovací pasta|45,5|20|||1|TON|0");
    EXPECT_EQ(radek(3).section('|', 1, 1), "R-300") << "product 3 is not overwritten";
    // The counts trace the five source rows: N-600 and N-800 new, B-100 updated, B-200 a conflict,
    // N-700 refused by the storage.
    EXPECT_EQ(v.noveVyrobky, 2);
    EXPECT_EQ(v.aktualizovane, 1);
    EXPECT_EQ(v.konflikty, 1);
    EXPECT_EQ(v.odmitnute, 1);
    const QStringList k = kontrola();
    // Five check rows because difference recording is off, so B-100 adds none; the refusal sits
    // right after N-700's line and N-800 follows it.
    ASSERT_EQ(k.size(), 5);
    EXPECT_EQ(k[2], "Nový výrobek :||N-700");
    EXPECT_TRUE(k[3].startsWith("Položka :3 nelze uložit, důvod :")) << k[3].toStdString();
    EXPECT_EQ(k[4], "Nový výrobek :||N-800") << "the run went on";
    EXPECT_EQ(v.chybyUlozeni.size(), 1);
    EXPECT_EQ(v.protokol, "Reporty\\Prot00000.txt");
    EXPECT_EQ(protokoly(), QStringList{"Prot00000.txt"});
}

// With KontrCisVyr set, B-200's row updates product 2 under its own number 2 (price 82, purchase
// 40, DisponMn filled with 0), and number 77 is never created.
TEST_P(ImportTest, WithoutTheSecondKeyCheckTheConflictingProductIsUpdatedButKeepsItsKeys) {
    n.KontrCisVyr = true;
    n.NoveVety = false;
    ASSERT_TRUE(spust().ok);
    EXPECT_EQ(radek(2), "2|B-200|Barva modrá 1l|82|40|||1|BAR|0");
    EXPECT_EQ(radek(77), "");
    EXPECT_EQ(radek(6), "") << "no new products without \"Nové věty \"";
}

TEST_P(ImportTest, DifferencesAreRecordedAsTheUserReadsThem) {
    n.EvidRozdil = true;
    n.NoveVety = false;
    ASSERT_TRUE(spust().ok);
    // 100.0 is 100, a padded text is itself: only the price differs.
    EXPECT_EQ(kontrola().join('\n').toStdString(),
              "Výrobek \"B-100\", má rozdíl na položcePC_Zakl|150|155\n"
              "Výrobek \"B-200\", má jiný 2.klíč, import zakázán|77|2");
}

TEST_P(ImportTest, AFieldListWritesOnlyItsFieldsAndNeverTheKeysOrStock) {
    n.NoveVety = false;
    // Names match in any case; the listed keys, stock and reservation fields are skipped, and the
    // unlisted price keeps its stored 150.
    ASSERT_TRUE(spust({"SKLZAS_KS", "Cis_vyr", "ObjCis", "NAZEV", "DisponMn", "Rezervace"}).ok);
    // The price is not listed and stays; the name is listed (the same).
    EXPECT_EQ(radek(1), "1|B-100|Barva bílá 1l|150|100|10|1000|2|BAR|10");
    EXPECT_FALSE(zakazanePoleImportu("Nazev"));
    // The refusal check ignores letter case, as the mixed spellings in this list show.
    for (const char* p :
         {"cis_vyr", "OBJCIS", "SklZas_Ks", "SKLZAS_KC", "Objednano", "REZERVACE", "DisponMn"})
        EXPECT_TRUE(zakazanePoleImportu(p)) << p;
}

TEST_P(ImportTest, ABrokenSourceOrACancelChangesNothing) {
    const QString pred = vyrobky();
    // The check table of an earlier run.
    vloz("Ciselnik\\Kontrola", {{"Popis_Chyby", "minule"}});
    // Cut off in the middle of its records.
    QFile f(zdroj);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.resize(QString(GetParam()) == "db" ? 2048 + 100 : f.size() - 60);
    f.close();
    VysledekImportu v = spust();
    EXPECT_FALSE(v.ok);
    EXPECT_FALSE(v.chyba.isEmpty());
    EXPECT_EQ(vyrobky(), pred);
    EXPECT_EQ(kontrola(), QStringList{"minule||"});
    // A failed run leaves no working tables behind, as pracovnichTabulek reports zero.
    EXPECT_EQ(pracovnichTabulek(), 0);

    // A whole source again, now with the test UI's progress set to cancel, so the run stops before
    // its end; preruseno marks it and the earlier check table stays as it was.
    zapisZdroj(zdroj, zaznamy());
    ui.cancelProgress(4);
    auto p = ui.beginProgress({});
    v = ImportVyrobku(*dm, n, {}, p.get());
    EXPECT_TRUE(v.preruseno);
    EXPECT_EQ(vyrobky(), pred);
    EXPECT_EQ(kontrola(), QStringList{"minule||"}) << "the check table as it was";
    EXPECT_TRUE(protokoly().isEmpty());
    EXPECT_EQ(pracovnichTabulek(), 0);
}

TEST_P(ImportTest, TheProtocolIsTheGoldenOneUnderTheFirstFreeNumber) {
    // Empty files under the first three numbers take them, so the protocol must go to Prot00003.
    for (const char* s : {"Prot00000.txt", "Prot00001.txt", "Prot00002.txt"}) {
        QDir().mkpath(QDir(dir.path()).filePath("Reporty"));
        QFile f(QDir(dir.path()).filePath(QStringLiteral("Reporty/") + s));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    n.EvidRozdil = true;
    n.CestaSoub = zdroj;
    const VysledekImportu v = spust();
    ASSERT_TRUE(v.ok);
    // The path comes back relative to the data directory and with a backslash, whatever the
    // platform.
    EXPECT_EQ(v.protokol, "Reporty\\Prot00003.txt");
    EXPECT_EQ(zpravaImportDokoncen(v.protokol),
              "Import dokončen, protokol změn je uložen v souboru Reporty\\Prot00003.txt");
    QFile f(QDir(dir.path()).filePath("Reporty/Prot00003.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The source's path differs from run to run: it is replaced before the comparison.
    QByteArray bytes = f.readAll();
    // Both the native and the Qt form of the path are replaced, so the golden file matches
    // whichever one the protocol holds.
    bytes.replace(QDir::toNativeSeparators(zdroj).toLocal8Bit(), "ZDROJ");
    bytes.replace(zdroj.toLocal8Bit(), "ZDROJ");
    expectGolden(QStringLiteral("Prot_%1.txt").arg(GetParam()), bytes);
}

// Every TEST_P above runs twice, once over a dBASE source and once over a Paradox one.
INSTANTIATE_TEST_SUITE_P(DbaseAParadox, ImportTest, ::testing::Values("dbf", "db"));

// ---- sources that cannot be read
// -------------------------------------------------------------------

TEST_F(VyhodnoceniTest, AProtectedOrMissingSourceIsRefusedWithTheReadersMessage) {
    NastaveniImportu n;
    n.NoveVety = true;
    // An encrypted Paradox table, a missing file and an empty path each fail with a message, and
    // none leaves a working table.
    n.CestaSoub = QStringLiteral(BRIX_SOURCE_DIR "/tests/tools/data/paradox/encrypt/encrypted.db");
    VysledekImportu v = ImportVyrobku(*dm, n, {});
    EXPECT_FALSE(v.ok);
    EXPECT_FALSE(v.chyba.isEmpty());
    n.CestaSoub = QDir(dir.path()).filePath("neni.dbf");
    v = ImportVyrobku(*dm, n, {});
    EXPECT_FALSE(v.ok);
    EXPECT_FALSE(v.chyba.isEmpty());
    n.CestaSoub.clear();
    EXPECT_FALSE(ImportVyrobku(*dm, n, {}).ok);
    EXPECT_EQ(pracovnichTabulek(), 0);
}

// ---- the settings file
// ---------------------------------------------------------------------------------

TEST_F(VyhodnoceniTest, TheSettingsFileIsReadByKeyAndRewrittenWithoutTheProtocolNumber) {
    // Missing: the defaults, nothing said.
    QStringList zpravy;
    NastaveniImportu n = nactiNastaveniImportu(dir.path(), &zpravy);
    EXPECT_TRUE(zpravy.isEmpty());
    EXPECT_FALSE(n.NoveVety);
    EXPECT_EQ(n.CIS_PROT, 0);

    QDir().mkpath(QDir(dir.path()).filePath("ExportDbf"));
    // Keys are read in any case, the path's trailing spaces are trimmed, a lower-case "t" counts
    // as true, and a line without '=' is reported and skipped.
    ASSERT_TRUE(writeTextLines(QDir(dir.path()).filePath("ExportDbf/NastImpVyr.txt"),
                               {"cestasoub=C:\\Dodavatel\\cenik.dbf   ", "NOVEVETY=T",
                                "Aktualizace=F", "shodnost=t", "CIS_PROT=12", "EvidRozdil"}));
    n = nactiNastaveniImportu(dir.path(), &zpravy);
    EXPECT_EQ(n.CestaSoub, "C:\\Dodavatel\\cenik.dbf");
    EXPECT_TRUE(n.NoveVety);
    EXPECT_FALSE(n.Aktualizace);
    EXPECT_TRUE(n.Shodnost);
    EXPECT_EQ(n.CIS_PROT, 12);
    EXPECT_EQ(zpravy, QStringList{"Pro položku \"EvidRozdil\"není hodnota\""});

    // The rewrite uses fixed key spelling and order, T/F values, and drops CIS_PROT even though it
    // was read as 12.
    ASSERT_TRUE(ulozNastaveniImportu(dir.path(), n));
    QStringList radky;
    ASSERT_TRUE(readTextLines(QDir(dir.path()).filePath("ExportDbf/NastImpVyr.txt"), &radky));
    EXPECT_EQ(radky, QStringList({"CestaSoub=C:\\Dodavatel\\cenik.dbf", "Kontrola=F", "NoveVety=T",
                                  "Aktualizace=F", "KontrCisVyr=F", "EvidRozdil=F", "Shodnost=T"}));
}

// ---- the command line
// -------------------------------------------------------------------------------------

TEST_F(VyhodnoceniTest, TheImportCommandRunsTheSameImportAndPrintsTheProtocol) {
    const QString zdroj = QDir(dir.path()).filePath("cenik.dbf");
    {
        auto w = formats::makeTableWriter(formats::TableFormat::Dbase);
        ASSERT_TRUE(w->open(zdroj, pole()));
        for (const auto& z : zaznamy())
            ASSERT_TRUE(w->append(z));
        ASSERT_TRUE(w->close());
    }
    // Both handles are dropped so that the command opens the data directory itself.
    dm.reset();
    db.reset();
    QString o, e;
    QTextStream out(&o), err(&e);
    // A check run ends with code 0, prints "Kontrola dokončena" and writes no protocol.
    EXPECT_EQ(admin::runImportVyrobkuCommand({dir.path(), zdroj, "--kontrola", "--nove"}, out, err),
              0);
    EXPECT_TRUE(o.contains("Kontrola dokončena")) << o.toStdString();
    EXPECT_FALSE(QFile::exists(QDir(dir.path()).filePath("Reporty/Prot00000.txt")));
    o.clear();
    // A real run prints the counts and the protocol name on the output stream, while storage
    // refusals such as product 3's go to the error stream.
    EXPECT_EQ(
        admin::runImportVyrobkuCommand({dir.path(), zdroj, "--nove", "--aktualizace"}, out, err),
        0);
    EXPECT_TRUE(o.contains("Nové výrobky: 2")) << o.toStdString();
    EXPECT_TRUE(o.contains("Prot00000.txt")) << o.toStdString();
    EXPECT_TRUE(e.contains("Položka :3 nelze uložit")) << e.toStdString();
    EXPECT_TRUE(QFile::exists(QDir(dir.path()).filePath("Reporty/Prot00000.txt")));
    // Exit code 1 is a source that cannot be read; 2 is a bad command line, whether an unknown
    // option or no source given.
    EXPECT_EQ(admin::runImportVyrobkuCommand({dir.path(), dir.path() + "/neni.db"}, out, err), 1);
    EXPECT_EQ(admin::runImportVyrobkuCommand({dir.path(), zdroj, "--nesmysl"}, out, err), 2);
    EXPECT_EQ(admin::runImportVyrobkuCommand({dir.path()}, out, err), 2);
}

} // namespace
