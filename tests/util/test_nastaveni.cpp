/*
 * Tests how the program settings file, the company details file, INI sections and a few small
 * single-form files are read and written. Each fixture test gets a fresh temporary directory as
 * root and a recorder that collects every message shown, so a test can check exactly which errors
 * appeared. NastaveniProgramu carries the typed values the program uses, while PoleNastaveni
 * carries the form's texts and check boxes. Saving takes a form and, only when writing succeeds,
 * updates the program settings. Loading fills both structures and reports a StavNacteni that tells
 * apart a loaded, a missing and an unreadable file.
 */
#include "test_support.h"
#include "util/ini_file.h"
#include "util/nastaveni.h"

#include "codec.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace brix;

namespace {

// Only used with valid literals written with a decimal point.
Decimal d(const char* text) {
    return Decimal::parse(QString::fromLatin1(text)).value();
}

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        root = dir.path();
    }

    // The parent directories are made first, so files can be placed in subdirectories of any case.
    // An ASSERT inside this helper ends only the helper, not the calling test.
    void writeFile(const QString& relative, const QStringList& lines) {
        QString path = root + '/' + relative;
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        ASSERT_TRUE(writeTextLines(path, lines));
    }

    // EXPECT is used rather than ASSERT because the helper returns a value; a failed read is
    // recorded and the test goes on with whatever lines were read.
    QStringList readFile(const QString& relative) {
        QStringList lines;
        EXPECT_TRUE(readTextLines(root + '/' + relative, &lines));
        return lines;
    }

    // Loads the given settings lines from a file in an odd-case directory.
    NastaveniProgramu load(const QStringList& lines, PoleNastaveni* pole = nullptr) {
        writeFile("NASTAVEN/Nast_PR.TXT", lines);
        NastaveniProgramu n;
        // Each load starts from a fresh NastaveniProgramu, so keys the lines leave out keep their
        // defaults.
        EXPECT_EQ(nactiNastaveni(root, n, pole), StavNacteni::Nacteno);
        return n;
    }

    QTemporaryDir dir;
    QString root;
    MessageRecorder recorder;
};

// These are the exact 21 lines a default save writes, in this order. The save round-trip test
// below relies on these positions, for example SazbyDPH at index 19.
const QStringList kDefaultFile = {
    "_HlKlicVyr=Cis_Vyr",
    "VARTISKUCTUNASTAV=False",
    "OkKontrolaSkladu=True",
    "ZahrMeny=False",
    "PoklZasuvka=True",
    "ZaokrCen=0,01",
    "Zaokr_SklKar=0,01",
    "OkVyrSQL=True",
    "ZnTisk=True",
    "AutPrecislPol=False",
    "UzFaTiskObr=True",
    "MBCenaPol=True",
    "DLVar=",
    "FaVVar=",
    "FAV_POCET_TISKU=1",
    "DL_POCET_TISKU=1",
    "PoklOVar=",
    "Tiskarna=1",
    "PRENOSUZIVATEL=True",
    "SazbyDPH=21, 12, 0",
    "DomaciMena=CZK",
};

} // namespace

TEST_F(SettingsTest, MissingFileKeepsTheDefaultsSilently) {
    NastaveniProgramu n;
    n.ZnTisk = false; // whatever was there stays
    // A missing file neither resets the structure to defaults nor shows a message: the false set
    // above survives.
    EXPECT_EQ(nactiNastaveni(root, n), StavNacteni::Chybi);
    EXPECT_FALSE(n.ZnTisk);
    EXPECT_TRUE(recorder.messages.empty());
}

TEST_F(SettingsTest, DefaultsSavedInTheFormsOrderAndSpelling) {
    NastaveniProgramu n;
    ASSERT_TRUE(ulozNastaveni(root, poleNastaveni(n), n));
    // No such directory existed: it is created as the system names it.
    EXPECT_EQ(readFile("nastaven/nast_pr.txt"), kDefaultFile);
    EXPECT_TRUE(recorder.messages.empty());
    // The bytes are CR LF lines.
    QFile f(root + "/nastaven/nast_pr.txt");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The raw bytes are read here because the line reader hides the line ends.
    EXPECT_TRUE(f.readAll().startsWith("_HlKlicVyr=Cis_Vyr\r\nVARTISKUCTUNASTAV=False\r\n"));
}

// Keys match in any case, and text values are upper-cased, Czech letters included: žluť is read as
// ŽLUŤ.
TEST_F(SettingsTest, KeysAndValuesAnyCase) {
    NastaveniProgramu n =
        load({"zntisk=false", "okKONTROLAskladu=FALSE", "zahrmeny=true", "VarTiskUctuNastav=True",
              "dlvar=a1", "faVvar=Ab", "poklovar=žluť", "prenosuzivatel=false"});
    EXPECT_FALSE(n.ZnTisk);
    EXPECT_FALSE(n.OkKontrolaSkladu);
    EXPECT_TRUE(n.ZahrMeny);
    EXPECT_TRUE(n.VARTISKUCTUNASTAV);
    EXPECT_FALSE(n.PRENOSUZIVATEL);
    EXPECT_EQ(n.DLVar, QStringLiteral("A1"));
    EXPECT_EQ(n.FaVVar, QStringLiteral("AB"));
    EXPECT_EQ(n.PoklOVar, QStringLiteral("ŽLUŤ"));
    EXPECT_TRUE(recorder.messages.empty());
}

// ZnTisk, PoklZasuvka and MBCenaPol default to True, so these lines really switch them off. Only
// the word true in any case, with nothing around it, counts as true.
TEST_F(SettingsTest, BooleansAreTrueOnlyForTrue) {
    NastaveniProgramu n =
        load({"ZahrMeny=yes", "ZnTisk=1", "PoklZasuvka=TRUE ", "MBCenaPol=", "AutPrecislPol=tRuE"});
    EXPECT_FALSE(n.ZahrMeny);
    EXPECT_FALSE(n.ZnTisk);
    EXPECT_FALSE(n.PoklZasuvka); // no blanks are removed
    EXPECT_FALSE(n.MBCenaPol);
    EXPECT_TRUE(n.AutPrecislPol);
}

TEST_F(SettingsTest, UnknownAndMissingKeysChangeNothing) {
    NastaveniProgramu n = load({"Neznamy=1", "ZnTisk =false", " OkVyrSQL=false", "=True"});
    NastaveniProgramu defaults;
    // A blank before or after the key makes it another key.
    EXPECT_TRUE(n.ZnTisk);
    EXPECT_TRUE(n.OkVyrSQL);
    // The lines written from the loaded settings equal those written from the defaults, so none of
    // the four lines changed any field.
    EXPECT_EQ(radkyNastaveni(poleNastaveni(n), n),
              radkyNastaveni(poleNastaveni(defaults), defaults));
    EXPECT_TRUE(recorder.messages.empty());
}

TEST_F(SettingsTest, LineWithoutEqualsSignIsShownAndSkipped) {
    NastaveniProgramu n = load({"ZnTisk", "", "ZahrMeny=True"});
    EXPECT_TRUE(n.ZnTisk);
    EXPECT_TRUE(n.ZahrMeny);
    // The line without an equals sign still lets the next line be read.
    ASSERT_EQ(recorder.messages.size(), 1u); // the blank line is no message
    EXPECT_EQ(recorder.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(recorder.messages[0].caption, QStringLiteral("Chyba"));
    EXPECT_EQ(recorder.messages[0].text,
              QStringLiteral("Nastavení :ZnTisk nemá rovnítko, nebude použito"));
}

TEST_F(SettingsTest, ValueKeepsFurtherEqualsSigns) {
    NastaveniProgramu n = load({"PoklOVar=a=b"});
    EXPECT_EQ(n.PoklOVar, QStringLiteral("A=B"));
}

TEST_F(SettingsTest, PriceStepCzechCommaPointOrOneTenth) {
    PoleNastaveni pole;
    // A comma or a point both parse.
    EXPECT_EQ(load({"ZaokrCen=0,05"}, &pole).ZaokrCen, d("0.05"));
    EXPECT_EQ(pole.ZaokrCen, QStringLiteral("0,05"));
    EXPECT_EQ(load({"zaokrcen=0.5"}).ZaokrCen, d("0.5"));
    // An unparsable or empty step gives 0.1, not the 0,01 a missing key keeps, and no message is
    // shown.
    EXPECT_EQ(load({"ZaokrCen=abc"}, &pole).ZaokrCen, d("0.1"));
    EXPECT_EQ(pole.ZaokrCen, QStringLiteral("ABC")); // the field shows what the file said
    EXPECT_EQ(load({"ZaokrCen="}).ZaokrCen, d("0.1"));
    EXPECT_TRUE(recorder.messages.empty());
}

TEST_F(SettingsTest, FormShowsTheDefaultsOfMissingKeys) {
    PoleNastaveni pole;
    pole.ZnTisk = false;
    pole.DLVar = "stale";
    // Loading overwrites every form field: keys missing from the file give their defaults, so
    // "stale" becomes empty.
    load({"ZahrMeny=True"}, &pole);
    EXPECT_TRUE(pole.ZnTisk);
    EXPECT_TRUE(pole.ZahrMeny);
    EXPECT_EQ(pole.DLVar, QString());
    EXPECT_EQ(pole.ZaokrCen, QStringLiteral("0,01"));
    EXPECT_EQ(pole.DL_POCET_TISKU, QStringLiteral("1"));
}

TEST_F(SettingsTest, CopyCountsDefaultToOne) {
    PoleNastaveni pole;
    // An empty, non-numeric or fractional copy count gives 1 without a message. The form field
    // keeps the text as read.
    NastaveniProgramu n = load({"DL_POCET_TISKU=", "FAV_POCET_TISKU=3"}, &pole);
    EXPECT_EQ(n.DL_POCET_TISKU, 1);
    EXPECT_EQ(n.FAV_POCET_TISKU, 3);
    EXPECT_EQ(pole.DL_POCET_TISKU, QString());
    EXPECT_EQ(load({"DL_POCET_TISKU=dva", "FAV_POCET_TISKU=2,5"}).DL_POCET_TISKU, 1);
    EXPECT_EQ(load({"FAV_POCET_TISKU=2,5"}).FAV_POCET_TISKU, 1);
    EXPECT_TRUE(recorder.messages.empty());
}

TEST_F(SettingsTest, BadPrinterOrStockStepSkipsOnlyItsLine) {
    // Lines are taken in order and a later line of the same key wins. A bad printer or stock step
    // shows an error quoting the line as written, and leaves the previous value in place.
    NastaveniProgramu n =
        load({"Tiskarna=lpt", "Zaokr_SklKar=x", "ZnTisk=False", "Tiskarna=3", "zaokr_sklkar=0,1"});
    EXPECT_EQ(n.Tiskarna, 3);
    EXPECT_EQ(n.Zaokr_SklKar, d("0.1"));
    EXPECT_FALSE(n.ZnTisk);
    ASSERT_EQ(recorder.messages.size(), 2u);
    EXPECT_EQ(recorder.messages[0].caption, QStringLiteral("Chyba"));
    EXPECT_TRUE(recorder.messages[0].text.contains("Tiskarna=lpt"));
    EXPECT_TRUE(recorder.messages[1].text.contains("Zaokr_SklKar=x"));

    // With no valid line after the bad one, the step keeps its default of 0.01 and the printer its
    // default of 1.
    NastaveniProgramu kept = load({"Zaokr_SklKar=x"});
    EXPECT_EQ(kept.Zaokr_SklKar, d("0.01"));
    EXPECT_EQ(kept.Tiskarna, 1);
}

TEST_F(SettingsTest, ProductKeyChoice) {
    PoleNastaveni pole;
    // Any value other than Cis_Vyr means searching by order number.
    NastaveniProgramu n = load({"_hlklicvyr=ObjCis"}, &pole);
    EXPECT_FALSE(n.hledaniDleCislaVyrobku());
    EXPECT_FALSE(pole.cislaVyrobku);
    // Compared without case because loading upper-cases the value.
    EXPECT_EQ(n.HlKlicVyr.compare(QStringLiteral("ObjCis"), Qt::CaseInsensitive), 0);
    // The value is cut to ten characters after upper-casing.
    EXPECT_EQ(load({"_HlKlicVyr=Cislo_vyrobku_dlouhe"}).HlKlicVyr, QStringLiteral("CISLO_VYRO"));
    EXPECT_TRUE(load({"_HlKlicVyr=cis_vyr"}, &pole).hledaniDleCislaVyrobku());
    EXPECT_TRUE(pole.cislaVyrobku);

    // Saving with "Objednacího čísla" checked writes ObjCis and loads back as the order number.
    NastaveniProgramu saved;
    PoleNastaveni form = poleNastaveni(saved);
    form.cislaVyrobku = false;
    ASSERT_TRUE(ulozNastaveni(root, form, saved));
    EXPECT_EQ(saved.HlKlicVyr, QStringLiteral("ObjCis"));
    // The file made by the earlier loads is reused under its existing upper-case name.
    EXPECT_EQ(readFile("NASTAVEN/Nast_PR.TXT").first(), QStringLiteral("_HlKlicVyr=ObjCis"));
    NastaveniProgramu reread;
    nactiNastaveni(root, reread);
    EXPECT_FALSE(reread.hledaniDleCislaVyrobku());
}

TEST_F(SettingsTest, SaveThenLoadGivesTheSameSettings) {
    NastaveniProgramu n;
    PoleNastaveni form = poleNastaveni(n);
    form.cislaVyrobku = false;
    form.VARTISKUCTUNASTAV = true;
    form.OkKontrolaSkladu = false;
    form.ZahrMeny = true;
    form.PoklZasuvka = false;
    form.OkVyrSQL = false;
    form.ZnTisk = false;
    form.AutPrecislPol = true;
    form.UzFaTiskObr = false;
    form.MBCenaPol = false;
    form.PRENOSUZIVATEL = false;
    // The trailing blanks of the step, the line break in PoklOVar, the mixed separators of the VAT
    // rates and the blank and lower case of the currency are all normalised on saving, as the
    // lines checked below show.
    form.ZaokrCen = "0,5  ";
    form.Zaokr_SklKar = "1";
    form.DLVar = "B";
    form.FaVVar = "C";
    form.FAV_POCET_TISKU = "2";
    form.DL_POCET_TISKU = "3";
    form.PoklOVar = "D\nE";
    form.Tiskarna = 4;
    form.SazbyDPH = "21;15 ; 0";
    form.DomaciMena = " eur";
    ASSERT_TRUE(ulozNastaveni(root, form, n));
    EXPECT_EQ(n.DomaciMena, QStringLiteral("EUR"));
    EXPECT_EQ(n.ZaokrCen, d("0.5"));
    EXPECT_EQ(n.FAV_POCET_TISKU, 2);

    QStringList lines = readFile("nastaven/nast_pr.txt");
    ASSERT_EQ(lines.size(), 21);
    EXPECT_EQ(lines[19], QStringLiteral("SazbyDPH=21, 15, 0"));
    EXPECT_EQ(lines[20], QStringLiteral("DomaciMena=EUR"));
    EXPECT_EQ(lines[5], QStringLiteral("ZaokrCen=0,5"));
    EXPECT_EQ(lines[6], QStringLiteral("Zaokr_SklKar=1"));
    EXPECT_EQ(lines[16], QStringLiteral("PoklOVar=D E"));
    EXPECT_EQ(lines[17], QStringLiteral("Tiskarna=4"));

    PoleNastaveni reForm;
    NastaveniProgramu re;
    ASSERT_EQ(nactiNastaveni(root, re, &reForm), StavNacteni::Nacteno);
    EXPECT_TRUE(recorder.messages.empty());
    // The values upper-cased on loading ("ObjCis" as "OBJCIS") write back as before.
    EXPECT_EQ(radkyNastaveni(reForm, re), lines);
    EXPECT_EQ(re.Tiskarna, 4);
    EXPECT_EQ(re.Zaokr_SklKar, d("1"));
    EXPECT_FALSE(re.ZnTisk);
    EXPECT_TRUE(re.AutPrecislPol);
    EXPECT_EQ(re.DL_POCET_TISKU, 3);
}

TEST_F(SettingsTest, SaveRefusesAStepThatIsNoNumber) {
    NastaveniProgramu n;
    for (const char* field : {"ZaokrCen", "Zaokr_SklKar"}) {
        PoleNastaveni form = poleNastaveni(n);
        form.ZnTisk = false;
        (QLatin1String(field) == QLatin1String("ZaokrCen") ? form.ZaokrCen : form.Zaokr_SklKar) =
            "0,0x";
        recorder.messages.clear();
        // An invalid step is refused before anything is taken or written. The program settings
        // stay untouched, no file appears, and exactly one error is shown.
        EXPECT_FALSE(ulozNastaveni(root, form, n)) << field;
        EXPECT_TRUE(n.ZnTisk) << field; // nothing taken
        EXPECT_FALSE(QFile::exists(root + "/nastaven/nast_pr.txt")) << field;
        ASSERT_EQ(recorder.messages.size(), 1u) << field;
        EXPECT_EQ(recorder.messages[0].caption, QStringLiteral("Chyba"));
    }
}

// Unlike a bad step, a bad copy count does not stop the save: the program value becomes 0 and the
// message quotes the text. The file keeps the raw "x", which loads back as 1.
TEST_F(SettingsTest, CopyCountThatIsNoNumberIsShownAndGivesZero) {
    NastaveniProgramu n;
    PoleNastaveni form = poleNastaveni(n);
    form.FAV_POCET_TISKU = "x";
    ASSERT_TRUE(ulozNastaveni(root, form, n));
    EXPECT_EQ(n.FAV_POCET_TISKU, 0);
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_TRUE(recorder.messages[0].text.contains("x"));
    EXPECT_TRUE(readFile("nastaven/nast_pr.txt").contains("FAV_POCET_TISKU=x"));
    NastaveniProgramu re;
    nactiNastaveni(root, re);
    EXPECT_EQ(re.FAV_POCET_TISKU, 1);
}

TEST_F(SettingsTest, SaveGoesIntoTheExistingDirectoryWhateverItsCase) {
    writeFile("NASTAVEN/NAST_PR.TXT", {"ZnTisk=True"});
    NastaveniProgramu n;
    PoleNastaveni form = poleNastaveni(n);
    form.ZnTisk = false;
    ASSERT_TRUE(ulozNastaveni(root, form, n));
    // Only the existing upper-case directory is listed, so no lower-case twin was created.
    EXPECT_EQ(QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"NASTAVEN"});
    EXPECT_TRUE(readFile("NASTAVEN/NAST_PR.TXT").contains("ZnTisk=False"));
}

TEST_F(SettingsTest, FailedWriteIsShownAndChangesNothing) {
    // A plain file named like the directory blocks the directory from being made.
    writeFile("nastaven", {"a file where the directory should be"});
    NastaveniProgramu n;
    PoleNastaveni form = poleNastaveni(n);
    form.ZnTisk = false;
    EXPECT_FALSE(ulozNastaveni(root, form, n));
    EXPECT_TRUE(n.ZnTisk);
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].caption, QStringLiteral("Chyba"));
}

TEST_F(SettingsTest, UnreadableFileIsShownAndKeepsTheDefaults) {
    // The directory name differs in case from the one used elsewhere, so the lookup ignores case.
    // Finding a directory where the file should be gives Necitelny and one error.
    ASSERT_TRUE(QDir(root).mkpath("Nastaven/nast_pr.txt")); // a directory, not a file
    NastaveniProgramu n;
    EXPECT_EQ(nactiNastaveni(root, n), StavNacteni::Necitelny);
    EXPECT_TRUE(n.ZnTisk);
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].caption, QStringLiteral("Chyba"));
}

TEST(ZnTiskPripona, DecidedOnceForTheRun) {
    // Before urci is called the suffix is "z". The first call fixes it, false giving empty and
    // true giving "z", and every later call changes nothing.
    PriponaZnakovehoTisku off;
    EXPECT_EQ(off.text(), QStringLiteral("z"));
    off.urci(false);
    EXPECT_EQ(off.text(), QString());
    off.urci(true); // switched on later: no suffix for the rest of the run
    EXPECT_EQ(off.text(), QString());

    PriponaZnakovehoTisku on;
    on.urci(true);
    on.urci(false);
    EXPECT_EQ(on.text(), QStringLiteral("z"));
    EXPECT_TRUE(on.urcena());
}

TEST_F(SettingsTest, OwnCompanyTwelveLines) {
    UdajeFirmy u;
    u.Nazev = "Barvy Novák";
    u.Mesto = "Český Krumlov";
    EXPECT_EQ(nactiUdajeFirmy(root, u), StavNacteni::Chybi);
    // Unlike the program settings, a missing company file clears the name and city set above.
    EXPECT_TRUE(u.radky().join("").isEmpty()); // a missing file is the empty record
    EXPECT_TRUE(recorder.messages.empty());

    u.Nazev = "Barvy Novák s.r.o.";
    u.ObchodniJmeno = "Barvy";
    u.PSC = "381 01";
    u.CisloRegistrace = "OR KS Č.Budějovice C 123";
    ASSERT_TRUE(ulozUdajeFirmy(root, u));
    u.Email = "obchod@barvy-novak.cz";
    u.PlatceDPH = true;
    u.IBAN = "CZ6508000000192000145399";
    u.BIC = "GIBACZPX";
    ASSERT_TRUE(ulozUdajeFirmy(root, u));
    QStringList lines = readFile("Nastaven/Nastaven.txt");
    // Sixteen lines are written in total: the twelve printed ones, then e-mail, VAT payer as True,
    // IBAN and BIC.
    ASSERT_EQ(lines.size(), 16);
    EXPECT_EQ(lines[0], u.Nazev);
    EXPECT_EQ(lines[4], u.PSC);
    EXPECT_EQ(lines[11], u.CisloRegistrace);
    EXPECT_EQ(lines[12], u.Email);
    EXPECT_EQ(lines[13], QStringLiteral("True"));
    EXPECT_EQ(lines[14], u.IBAN);
    EXPECT_EQ(lines[15], u.BIC);

    UdajeFirmy re;
    ASSERT_EQ(nactiUdajeFirmy(root, re), StavNacteni::Nacteno);
    EXPECT_EQ(re.radkySouboru(), u.radkySouboru());
    EXPECT_TRUE(re.PlatceDPH);
    EXPECT_EQ(re.IBAN, u.IBAN);
    EXPECT_EQ(re.BIC, u.BIC);
    // The lines for prints are fewer than the lines of the file.
    EXPECT_EQ(re.radky().size(), UdajeFirmy::kPocetRadku); // what prints carry

    ASSERT_TRUE(QFile::remove(root + "/Nastaven/Nastaven.txt"));
    // The upper-case file name is found as well. Lines missing at the end give empty fields and no
    // VAT payer.
    writeFile("Nastaven/NASTAVEN.TXT", {"Jen název", "Obchod"});
    ASSERT_EQ(nactiUdajeFirmy(root, re), StavNacteni::Nacteno);
    EXPECT_EQ(re.Nazev, QStringLiteral("Jen název"));
    EXPECT_EQ(re.ObchodniJmeno, QStringLiteral("Obchod"));
    EXPECT_EQ(re.Ulice, QString());
    EXPECT_EQ(re.Email, QString());
    EXPECT_FALSE(re.PlatceDPH); // a file of the old twelve lines names no VAT payer
    EXPECT_EQ(re.IBAN, QString());
    // A file of fourteen lines (e-mail and VAT payer, no bank lines) keeps what it has.
    QStringList ctrnact = u.radkySouboru().mid(0, 14);
    writeFile("Nastaven/NASTAVEN.TXT", ctrnact);
    ASSERT_EQ(nactiUdajeFirmy(root, re), StavNacteni::Nacteno);
    EXPECT_EQ(re.Email, u.Email);
    EXPECT_TRUE(re.PlatceDPH);
    EXPECT_EQ(re.IBAN, QString());
    EXPECT_EQ(re.BIC, QString());
    EXPECT_EQ(UdajeFirmy::popisky().size(), UdajeFirmy::kPocetRadku);

    // A line break typed into a field moves no other field.
    u.Ulice = "Dlouhá 1\r\nvchod B";
    ASSERT_TRUE(ulozUdajeFirmy(root, u));
    ASSERT_EQ(nactiUdajeFirmy(root, re), StavNacteni::Nacteno);
    // Traced: each of the two break characters becomes one blank, so "\r\n" turns into two blanks
    // and the later fields keep their lines.
    EXPECT_EQ(re.Ulice, QStringLiteral("Dlouhá 1  vchod B"));
    EXPECT_EQ(re.Mesto, u.Mesto);
    EXPECT_EQ(re.CisloRegistrace, u.CisloRegistrace);
}

TEST(IniFile, ProfileRules) {
    // The value line shows that blanks around the key and the value are trimmed and the
    // surrounding quotes are dropped; the leading line starting with ";" is a comment.
    QStringList lines = {"; export", "[Setup]", "  cesta = \"D:\\Export\\\" ", "Jiny=1", "",
                         "[Dalsi]",  "CESTA=x"};
    // Section and key names match in any case.
    EXPECT_EQ(iniValue(lines, u"SETUP", u"CESTA").value(), QStringLiteral("D:\\Export\\"));
    EXPECT_EQ(iniValue(lines, u"dalsi", u"cesta").value(), QStringLiteral("x"));
    EXPECT_FALSE(iniValue(lines, u"SETUP", u"NIC").has_value());
    EXPECT_FALSE(iniValue(lines, u"NIC", u"CESTA").has_value());

    // An existing key is rewritten in place as key=value, keeping its own spelling. A new key goes
    // after the section's last entry, before the blank line. A missing section is appended with
    // its name as given.
    setIniValue(lines, u"SETUP", u"CESTA", "E:\\");
    setIniValue(lines, u"SETUP", u"NOVY", "2");
    setIniValue(lines, u"TRETI", u"K", "v");
    EXPECT_EQ(lines, (QStringList{"; export", "[Setup]", "cesta=E:\\", "Jiny=1", "NOVY=2", "",
                                  "[Dalsi]", "CESTA=x", "[TRETI]", "K=v"}));
}

TEST_F(SettingsTest, SmallFilesOfSingleForms) {
    // Without the file the export path has a default.
    EXPECT_EQ(nactiCestuExportuDL(root), QStringLiteral("ExportDbf\\"));
    writeFile("NASTAVEN/cestaexpdl.INI", {"[setup]", "Cesta=Export\\DL\\", "[Jine]", "A=1"});
    EXPECT_EQ(nactiCestuExportuDL(root), QStringLiteral("Export\\DL\\"));
    ASSERT_TRUE(ulozCestuExportuDL(root, "Jinam\\"));
    EXPECT_EQ(nactiCestuExportuDL(root), QStringLiteral("Jinam\\"));
    // Saving changes only the Cesta line and keeps the other section.
    EXPECT_EQ(readFile("NASTAVEN/cestaexpdl.INI"),
              (QStringList{"[setup]", "Cesta=Jinam\\", "[Jine]", "A=1"}));

    EXPECT_FALSE(nactiDalsiCisloFirmy(root).has_value());
    ASSERT_TRUE(ulozDalsiCisloFirmy(root, 42));
    EXPECT_EQ(nactiDalsiCisloFirmy(root).value(), 42);
    writeFile("ciselnik/nastavfi.txt", {"abc"});
    // A number file whose text is no number reads as no number at all.
    EXPECT_FALSE(nactiDalsiCisloFirmy(root).has_value());

    EXPECT_TRUE(nactiOblasti(root).isEmpty());
    const QStringList regions = {"Jižní Čechy", "Morava", "Praha"};
    ASSERT_TRUE(ulozOblasti(root, regions));
    EXPECT_EQ(nactiOblasti(root), regions);
    EXPECT_TRUE(recorder.messages.empty());
}

// The valid VAT rates are one setting: an older file without the key keeps the default rates,
// a written list is read back in its order, and a list that is not rates is refused.
TEST_F(SettingsTest, VatRatesAreOneSettingWithTheirDefault) {
    NastaveniProgramu n = load({"ZnTisk=True"});
    // A file without the key keeps the default rates 21, 12 and 0.
    EXPECT_EQ(n.SazbyDPH, (QVector<Decimal>{Decimal(21), Decimal(12), Decimal(0)}));
    // Traced: "10,5; 21  15" gives 10.5, 21 and 15, since the semicolon and the blanks separate
    // the rates while the comma inside 10,5 stays a decimal comma.
    n = load({"SazbyDPH=10,5; 21  15"});
    EXPECT_EQ(n.SazbyDPH,
              (QVector<Decimal>{Decimal::parse(u"10,5").value(), Decimal(21), Decimal(15)}));
    EXPECT_TRUE(n.jePlatnaSazbaDPH(Decimal(15)));
    // Only rates in the list are valid, so 12 no longer counts.
    EXPECT_FALSE(n.jePlatnaSazbaDPH(Decimal(12)));
    EXPECT_TRUE(recorder.messages.empty());
    EXPECT_EQ(textSazebDPH(n.SazbyDPH), QStringLiteral("10,5, 21, 15"));
    EXPECT_EQ(ctiSazbyDPH(textSazebDPH(n.SazbyDPH)), n.SazbyDPH);
    for (const char* spatne : {"SazbyDPH=", "SazbyDPH=21, x", "SazbyDPH=120", "SazbyDPH=-5"}) {
        recorder.messages.clear();
        n = load({spatne});
        // An empty list, a non-number, 120 and -5 each show one message and keep the three default
        // rates.
        EXPECT_EQ(n.SazbyDPH.size(), 3) << spatne;
        EXPECT_EQ(recorder.messages.size(), 1u) << spatne;
    }
}
