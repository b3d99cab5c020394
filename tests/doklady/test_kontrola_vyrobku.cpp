// The product check on the demo data root: a fresh demo is clean, planted faults are found,
// repaired, and the next run and the stock checker find nothing; the 30 % rule by its formula,
// repaired by one value correction per stock level; the markups' guards; the settings file
// shared with the document check.

#include "kontrola_vyrobku.h"

#include "codec.h"
#include "database.h"
#include "demo.h"
#include "formul_vyr_kontrola.h"
#include "job_progress.h"
#include "kontrola_skladu.h"
#include "rodina.h"
#include "scripted_gtest.h"
#include "table.h"
#include "util/path_resolver.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDirIterator>
#include <QKeyEvent>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace brix;
using namespace brix::kontrola;

namespace {

// Fixture for the product check: each test gets its own writable copy of one demo data root, so
// planted faults and repairs never leak into the next test.
class KontrolaVyrobkuTest : public ::testing::Test {
protected:
    // Builds the demo once for the whole suite. Copying a finished root per test is cheaper than
    // building a fresh demo each time.
    static void SetUpTestSuite() {
        vzor_ = new QTemporaryDir;
        ASSERT_TRUE(VytvorDemo(vzor_->path()).ok);
    }
    static void TearDownTestSuite() {
        delete vzor_;
        vzor_ = nullptr;
    }
    // Mirrors every file of the suite's demo into this test's temporary directory, keeping the
    // relative paths. The database is then opened on the copy without creating anything.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // A copy of the demo root per test.
        QDirIterator it(vzor_->path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            // The relative path of the source under the demo root is rebuilt under this test's
            // directory, and its parent folders are made first because QFile::copy does not create
            // them.
            const QString cil = dir.filePath(QDir(vzor_->path()).relativeFilePath(f));
            QDir().mkpath(QFileInfo(cil).absolutePath());
            ASSERT_TRUE(QFile::copy(f, cil));
        }
        db = Database::open(dir.path(), {.create = false});
        db->relaxDurability();
    }

    // Runs the product check with no visible progress and a fixed check date, so results do not
    // depend on when the test runs.
    VysledekKontrolyVyrobku spust(const VolbyKontrolyVyrobku& v) {
        SilentProgress p;
        return KontrolujVyrobky(*db, v, p, QDate(2026, 1, 15));
    }
    // "key|description" of every finding.
    QStringList nalezy(const QString& jen = {}) {
        // Findings are read back from the table the check writes to. An empty `jen` returns all of
        // them; otherwise only those whose description equals `jen` exactly.
        QStringList out;
        Table t(*db, QStringLiteral("Ciselnik\\Kontrola"));
        t.open();
        // Walks the table in its default index order; the key is trimmed because stored keys may
        // carry padding.
        for (t.first(); !t.eof() && t.hasRecord(); t.next()) {
            const QString popis = t.field(QStringLiteral("Popis_Chyby")).asString();
            if (jen.isEmpty() || popis == jen)
                out << t.field(QStringLiteral("HlKlicVyr")).asString().trimmed() +
                           QLatin1Char('|') + popis;
        }
        return out;
    }
    QStringList skladove() {
        // Keeps only findings whose "key|description" text mentions a warehouse, a "skl."
        // abbreviation or a reservation, i.e. the stock-related ones.
        return nalezy().filter(QRegularExpression(QStringLiteral("sklad|skl\\.|rezervace")));
    }
    // A stock product with stock, its number.
    qint64 vyrobekSeZasobou(int kolikaty = 0) {
        // Scans products in natural order (empty index name), so `kolikaty` picks the same product
        // on every run of the same demo.
        Table v(*db, QStringLiteral("Ciselnik\\Vyrobky"));
        v.setIndexName(QString());
        v.open();
        // Counts down matching stock products with stock on hand: kolikaty = 2 skips two matches
        // and returns the third. A return of 0 means there were too few, which the tests assert
        // against.
        for (v.first(); !v.eof() && v.hasRecord(); v.next())
            if (v.field(QStringLiteral("Druh_Pol")).asString() == QLatin1String("S") &&
                v.field(QStringLiteral("SklZas_Ks")).asDecimal() > Decimal(0) && kolikaty-- == 0)
                return v.field(QStringLiteral("Cis_vyr")).asInteger();
        return 0;
    }
    // Writes one field of one product directly, bypassing the check, to plant a fault. A missing
    // product fails the test at the findKey assertion.
    void nastav(qint64 cisVyr, const char* pole, const QVariant& hodnota) {
        Table v(*db, QStringLiteral("Ciselnik\\Vyrobky"));
        v.setIndexName(QString());
        v.open();
        ASSERT_TRUE(v.findKey({cisVyr}));
        v.edit();
        v.field(QString::fromLatin1(pole)).setValue(hodnota);
        v.post();
    }
    // Reads one product field as a decimal; the lookup is not asserted, so callers pass numbers
    // they already know exist.
    Decimal pole(qint64 cisVyr, const char* jmeno) {
        Table v(*db, QStringLiteral("Ciselnik\\Vyrobky"));
        v.setIndexName(QString());
        v.open();
        v.findKey({cisVyr});
        return v.field(QString::fromLatin1(jmeno)).asDecimal();
    }
    // The independent stock checker over every stock document family. An empty list means
    // products, stock levels and the ledger agree.
    QStringList kontrolaSkladu() { return sklad::KontrolaSkladu(*db, doklad::rodinySkladu()); }

    // Options with the stock and reservation checks switched on. Repair is left at its default,
    // which is on, so a plain `vse()` both reports and repairs.
    static VolbyKontrolyVyrobku vse(bool dleUctu = false) {
        VolbyKontrolyVyrobku v;
        v.CBSklZas = true;
        v.kontrolaRezervace = true;
        v.opravaDleUctu = dleUctu;
        return v;
    }

    // Shared by every test in the suite; created in SetUpTestSuite and deleted in
    // TearDownTestSuite.
    static QTemporaryDir* vzor_;
    TestPlatform ui;
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
};

// Stays null until SetUpTestSuite has run.
QTemporaryDir* KontrolaVyrobkuTest::vzor_ = nullptr;

TEST_F(KontrolaVyrobkuTest, TheDemoIsCleanByTheLedgerAndByTheDocuments) {
    // The stock checker must already be clean on the untouched demo, otherwise the product check's
    // own results would mean nothing.
    ASSERT_TRUE(kontrolaSkladu().isEmpty()) << kontrolaSkladu().join('\n').toStdString();
    // Transfers move between warehouses, mixed products move their components, open documents
    // reserve and do not count as stock.
    for (const bool dleUctu : {false, true}) {
        VolbyKontrolyVyrobku v = vse(dleUctu);
        // Report only: with repair off, both passes see exactly the same data, and neither run can
        // hide a finding from the other.
        v.CBOprava = false;
        const VysledekKontrolyVyrobku r = spust(v);
        // A sanity bound showing the check actually walked the demo's product list.
        EXPECT_GT(r.vyrobku, 100);
        EXPECT_TRUE(skladove().isEmpty()) << skladove().join('\n').toStdString();
    }
    EXPECT_TRUE(nalezy(textyVyrobku::VoPrirazka).isEmpty())
        << nalezy(textyVyrobku::VoPrirazka).join('\n').toStdString();
}

TEST_F(KontrolaVyrobkuTest, PlantedFaultsAreFoundRepairedAndThenClean) {
    const qint64 a = vyrobekSeZasobou(0), b = vyrobekSeZasobou(1), c = vyrobekSeZasobou(2);
    ASSERT_TRUE(a && b && c);
    const QString ka = QString::number(a), kb = QString::number(b), kc = QString::number(c);
    // Only the product's piece count moves (+5); its stock levels and the ledger stay unchanged,
    // so the product alone disagrees and gets the piece finding.
    nastav(a, "SklZas_Ks", (pole(a, "SklZas_Ks") + Decimal(5)).toDouble());
    // A markup and a code that the check should report for product b.
    nastav(b, "Kalk_Prir", 1.23);
    nastav(b, "Kod_Ozn1", QStringLiteral("NOVY-KOD"));
    // A stock level off the ledger, its product with it.
    {
        // The stock level's value is raised by 100 and then the product's value by the same 100,
        // so the two agree with each other but both are off the ledger. Product c should therefore
        // get both the product value finding and the stock level finding.
        Table z(*db, QStringLiteral("Sklady\\SklZas"));
        z.open();
        z.setRange({c}, {c});
        z.first();
        ASSERT_TRUE(z.hasRecord());
        z.edit();
        z.field(QStringLiteral("SklZas_kc"))
            .setDecimal(z.field(QStringLiteral("SklZas_kc")).asDecimal() + Decimal(100));
        z.post();
    }
    nastav(c, "SklZas_Kc", (pole(c, "SklZas_Kc") + Decimal(100)).toDouble());
    // Proves the planted faults are visible to the stock checker before the repair run.
    ASSERT_FALSE(kontrolaSkladu().isEmpty());

    // The first full run reports and repairs. The checks that follow show that the repair left
    // nothing for either checker to find.
    spust(vse());
    const QStringList n = nalezy();
    EXPECT_TRUE(n.contains(ka + QLatin1Char('|') + textyVyrobku::VyrobekKs));
    EXPECT_TRUE(n.contains(kb + QLatin1Char('|') + textyVyrobku::VoPrirazka));
    EXPECT_TRUE(n.contains(kb + QLatin1Char('|') + textyVyrobku::KodOzn1));
    EXPECT_TRUE(n.contains(kc + QLatin1Char('|') + textyVyrobku::VyrobekKc));
    EXPECT_TRUE(n.contains(kc + QLatin1Char('|') + textyVyrobku::SkladKc));

    EXPECT_TRUE(kontrolaSkladu().isEmpty()) << kontrolaSkladu().join('\n').toStdString();
    // A second run after the repair must find no stock fault, no markup fault and no code finding
    // for b.
    spust(vse());
    EXPECT_TRUE(skladove().isEmpty()) << skladove().join('\n').toStdString();
    EXPECT_TRUE(nalezy(textyVyrobku::VoPrirazka).isEmpty());
    EXPECT_FALSE(nalezy(textyVyrobku::KodOzn1).join(',').contains(kb + QLatin1Char('|')));
}

TEST_F(KontrolaVyrobkuTest, ThirtyPerCentByItsFormulaRepairedPerStockLevel) {
    // A different product from the previous test's three, so the 30 % case starts from an
    // unplanted stock level.
    const qint64 a = vyrobekSeZasobou(3);
    ASSERT_TRUE(a);
    nastav(a, "Faktor_Bal", 1);
    // The current average price per piece: the stock value divided by the piece count.
    const Decimal prumer = pole(a, "SklZas_Kc") / pole(a, "SklZas_Ks");
    // |n - a| / n = 0.29: not reported.
    nastav(a, "NC_Netto", (prumer * Decimal(14) / Decimal(10)).toDouble());
    VolbyKontrolyVyrobku v = vse();
    spust(v);
    EXPECT_TRUE(nalezy(textyVyrobku::PrumCena).isEmpty());
    // 0.5: reported and repaired, a correction on each stock level.
    nastav(a, "NC_Netto", (prumer * Decimal(2)).toDouble());
    // The ledger is opened before the run so its record count can show that correction entries
    // were added.
    Table denik(*db, QStringLiteral("Sklady\\SklPol"));
    denik.open();
    const qint64 predtim = denik.recordCount();
    // With n = 2·a, |n − a| / n = 1 / 2 = 0.5, which is over the threshold. The finding must name
    // product a exactly once.
    spust(v);
    EXPECT_EQ(nalezy(textyVyrobku::PrumCena),
              QStringList{QString::number(a) + QLatin1Char('|') + textyVyrobku::PrumCena});
    denik.refresh();
    EXPECT_GT(denik.recordCount(), predtim);
    // Exactly one stock-related finding names product a.
    EXPECT_TRUE(skladove().filter(QString::number(a) + QLatin1Char('|')).size() == 1)
        << skladove().join('\n').toStdString();
    EXPECT_TRUE(kontrolaSkladu().isEmpty()) << kontrolaSkladu().join('\n').toStdString();
    // After the corrections the stock value over the pieces should land on the new price, 2·a,
    // within the tolerance allowed for rounding each stock level.
    const Decimal novy = pole(a, "SklZas_Kc") / pole(a, "SklZas_Ks");
    EXPECT_LE((novy - prumer * Decimal(2)).abs(), Decimal::fromRaw(100));
    // A third run must see the price and the average agree again.
    spust(v);
    EXPECT_TRUE(nalezy(textyVyrobku::PrumCena).isEmpty());
}

// The form: its boxes from the shared settings file, the run behind the progress window, the
// boxes written back with the document check's keys kept.
TEST_F(KontrolaVyrobkuTest, TheFormReadsAndWritesItsBoxesAndRunsWithProgress) {
    // The settings file lives under the data root at the shared path, and it holds a key of the
    // document check (CBFirma) next to this form's own key.
    const QString soubor = resolvePath(dir.path(), QStringView(kSouborVolbyKontroly)).path;
    QDir().mkpath(QFileInfo(soubor).absolutePath());
    ASSERT_TRUE(
        writeTextLines(soubor, {QStringLiteral("CBFirma=F"), QStringLiteral("CBSklZas=T")}));
    bool ukazan = false;
    // Registered before Spust so the callback runs when the form shows itself modally. It checks
    // the boxes that were loaded, changes two of them, runs the check and closes with Escape.
    ui.answerModal(
        [&](QDialog& d) {
            auto& f = static_cast<TFormulVyrKontrola&>(d);
            ukazan = true;
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Nastavení kontroly výrobků"));
            // CBSklZas comes from the file; the other three boxes show their defaults because the
            // file has no lines for them.
            EXPECT_TRUE(f.CBSklZas->isChecked());
            EXPECT_TRUE(f.CBKodOzn1->isChecked());
            EXPECT_FALSE(f.CBRezervace->isChecked());
            EXPECT_TRUE(f.RBDlePohybu->isChecked());
            f.CBPrir->setChecked(false);
            f.CBOprava->setChecked(false);
            // With repair unchecked this run only reports, and posledniBeh holds its result.
            f.ButtonOkClick();
            EXPECT_GT(f.posledniBeh().vyrobku, 100);
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(&f, &esc);
        },
        "FormulVyrKontrola");
    TFormulVyrKontrola f(*db);
    // Spust loads the boxes, shows the form and saves them back after it closes; the progress
    // window entries are recorded by the test platform.
    f.Spust();
    EXPECT_TRUE(ukazan);
    ASSERT_FALSE(ui.progressWindows().isEmpty());
    EXPECT_EQ(ui.progressWindows().last().text, QStringLiteral("Provádí se :..."));
    EXPECT_TRUE(ui.progressWindows().last().cancellable);
    QStringList radky;
    ASSERT_TRUE(readTextLines(soubor, &radky));
    // The foreign key CBFirma survives the rewrite, and the box unchecked in the form is written
    // as F.
    EXPECT_TRUE(radky.contains(QStringLiteral("CBFirma=F")));
    EXPECT_TRUE(radky.contains(QStringLiteral("CBPrir=F")));
    EXPECT_TRUE(radky.contains(QStringLiteral("CBSklZas=T")));
}

TEST(KontrolaVyrobku, TheMarkupsGuardsAndTheSharedSettingsFile) {
    // Each guarded input (a zero in the second argument, −100 in the third, or a zero in the
    // fourth) yields 999 instead of a computed margin. Only the last call, with none of these,
    // gives a real value: 100.
    EXPECT_EQ(OcekavanaMoMarze(Decimal(121), Decimal(0), Decimal(21), Decimal(50)), Decimal(999));
    EXPECT_EQ(OcekavanaMoMarze(Decimal(121), Decimal(1), Decimal(-100), Decimal(50)), Decimal(999));
    EXPECT_EQ(OcekavanaMoMarze(Decimal(121), Decimal(1), Decimal(21), Decimal(0)), Decimal(999));
    EXPECT_EQ(OcekavanaMoMarze(Decimal(121), Decimal(1), Decimal(21), Decimal(50)), Decimal(100));
    // A zero in the last argument yields 0; with 2 the expected markup is 50.
    EXPECT_EQ(OcekavanaVoPrirazka(Decimal(150), Decimal(1), Decimal(200), Decimal(2)), Decimal(50));
    EXPECT_EQ(OcekavanaVoPrirazka(Decimal(150), Decimal(1), Decimal(200), Decimal(0)), Decimal(0));

    QTemporaryDir dir;
    const QString soubor = resolvePath(dir.path(), QStringView(kSouborVolbyKontroly)).path;
    QDir().mkpath(QFileInfo(soubor).absolutePath());
    ASSERT_TRUE(writeTextLines(soubor, {QStringLiteral("CBFirma=F"), QStringLiteral("cbkodozn1=F"),
                                        QStringLiteral("CBSklZas=T")}));
    // Key matching is case-insensitive, so "cbkodozn1=F" unchecks CBKodOzn1.
    VolbyKontrolyVyrobku v = CtiVolbyKontrolyVyrobku(dir.path());
    EXPECT_FALSE(v.CBKodOzn1);
    EXPECT_TRUE(v.CBSklZas);
    EXPECT_TRUE(v.CBPrir); // no line: the default
    v.CBPrir = false;
    // Writing keeps the lines already there in order, rewrites the lower-case key with its own
    // spelling, and appends the missing keys with their values.
    ASSERT_TRUE(ZapisVolbyKontrolyVyrobku(dir.path(), v));
    QStringList radky;
    ASSERT_TRUE(readTextLines(soubor, &radky));
    EXPECT_EQ(radky, (QStringList{"CBFirma=F", "CBKodOzn1=F", "CBSklZas=T", "CBPrir=F",
                                  "CBOprava=T", "CBSpotrDan=T"}));
    // The document check's own keys stay its own.
    EXPECT_FALSE(CtiVolbyKontroly(dir.path()).CBFirma);
}

} // namespace
