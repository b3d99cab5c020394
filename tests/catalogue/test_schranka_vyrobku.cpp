// The clipboard record of a product: its bytes and plain text, every field through a random round
// trip, what a paste takes into a new product, the paste rules of the product form offscreen, and
// two processes on one X display (under xvfb-run) handing a product over.
#include "ciselniky_fixture.h"
#include "formul_vyrobky.h"
#include "golden.h"
#include "qtplatform.h"
#include "schranka_vyrobku.h"
#include "stranka_importu.h"

#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

using namespace brix;
using namespace brix::test;

namespace {

// Tests the 496-byte clipboard record of a product. vzor builds one sample with every field set;
// tests encode it, compare the bytes with a stored golden file, and read them back. A seeded
// random generator checks that encoding and then decoding returns an equal record, 300 times.
// Records of the wrong size are rejected, and length bytes that are too large are clamped.
// VlozeniTest seeds supplier 7 and product 1, and pastes are checked both directly and through the
// product form with scripted answers to its messages. The last pair of tests runs two copies of
// this test binary under xvfb-run, which coordinate through marker files next to the output file.
SchrankaVyrobku vzor() {
    SchrankaVyrobku v;
    v.Cis_vyr = "1234";
    v.ObjCis = "BL-100";
    v.Kod_Ozn2 = "LESK";
    v.Kod_Ozn3 = "X";
    v.EAN13 = "8591234567897";
    v.SKP = "24.30.22";
    v.Cis_CelSaz = "3208";
    v.Obj_Cis_Dod = "D-77";
    v.Nazev = "Email syntetický bílý 0,75 l – žluťoučký, lesk";
    v.NazCizJaz = "Enamel white";
    v.Kod_Ozn1 = "BARVY";
    v.Druh_Pol = "S";
    v.Druh_Komplet = "N";
    v.DPH = Decimal(21);
    v.Sleva_EUR = true;
    v.Cis_RabSkp = 3;
    v.PC_Vynskup = 12;
    v.Cis_Firmy = 7;
    v.Faktor_Bal = 12;
    v.Vaha = Decimal::fromRaw(8500);
    v.MinZas = Decimal(5);
    v.CenaZa = Decimal(1);
    v.NC_MnRab1 = Decimal(100);
    v.NC_Rab1 = Decimal::fromRaw(25000);
    v.PC_MnRab1 = Decimal(10);
    v.PC_Rab1 = Decimal(2);
    v.Pc_MnRab2 = Decimal(50);
    v.PC_Rab2 = Decimal(5);
    v.PC_MnRab3 = Decimal(100);
    v.PC_Rab3 = Decimal(8);
    v.NC_Netto = Decimal::fromRaw(2459000);
    v.NC_Zahr = Decimal::fromRaw(98765);
    v.Min_Marze = Decimal(10);
    v.PC_Min = Decimal::fromRaw(2700000);
    v.Kalk_Prir = Decimal(21);
    v.PC_Zakl = Decimal::fromRaw(2975000);
    v.MO_Marze = Decimal(50);
    v.MO_Cena = Decimal::fromRaw(4463000);
    v.Obj_Mn = "kart";
    v.DruhMn = "ks";
    v.Baleni_dod = "12 ks";
    v.Kod_Meny = "EUR";
    v.Cis_Sklad = "1";
    v.Ozn_Nap = "A1";
    v.Cis_Rada = "B";
    return v;
}

TEST(SchrankaVyrobku, TheRecordIsGoldenAndItsPlainTextHasTheDecimalComma) {
    // The record is always exactly 496 bytes and is compared byte for byte with the golden file.
    const QByteArray z = ZaznamSchrankyVyrobku(vzor());
    ASSERT_EQ(z.size(), 496);
    expectGolden("CF_VUZVyr.bin", z);
    // The name is cut to its buffer of 40 and kept in Windows-1250.
    EXPECT_EQ(quint8(z[128]), 40);
    // Byte 128 is the length byte in front of the 40-byte name buffer. The sample name is longer,
    // so the length reads as the full 40.
    EXPECT_EQ(z.mid(129, 5), QByteArray("Email"));
    // Unused bytes are zero.
    for (int i : {235, 236, 237, 238, 239, 249, 254, 255, 493, 494, 495})
        EXPECT_EQ(z[i], '\0') << i;
    // The plain text holds the number, the order code, the whole uncut name, Kod_Ozn1 and Kod_Ozn2
    // separated by two spaces, then PC_Zakl and MO_Cena. They are joined with CRLF and have no
    // final line break. fromRaw counts ten-thousandths, so 2975000 prints as 297,5.
    EXPECT_EQ(TextSchrankyVyrobku(vzor()),
              "1234\r\nBL-100\r\nEmail syntetický bílý 0,75 l – žluťoučký, lesk\r\nBARVY  LESK\r\n"
              "297,5\r\n446,3");
}

TEST(SchrankaVyrobku, EveryFieldSurvivesARandomRoundTrip) {
    // The fixed seed makes all 300 rounds repeatable.
    QRandomGenerator rnd(496);
    const QString znaky = QStringLiteral("abcXYZ 0189-čřžýáíéúůŠĚĎ,.;\"'");
    // Builds up to max characters from a set with Czech letters, quotes and separators. Trailing
    // spaces are removed, so the comparison does not depend on them.
    auto text = [&](int max) {
        QString t;
        const int n = int(rnd.bounded(max + 1));
        for (int i = 0; i < n; ++i)
            t += znaky[int(rnd.bounded(znaky.size()))];
        while (t.endsWith(' '))
            t.chop(1);
        return t;
    };
    // Raw amounts range over [-10^12, 10^12), which is ±10^8 at four decimal places.
    auto castka = [&] {
        return Decimal::fromRaw(qint64(rnd.generate64() % 2000000000000) - 1000000000000);
    };
    for (int kolo = 0; kolo < 300; ++kolo) {
        SchrankaVyrobku v;
        // Each text is kept within its buffer size (15, 40, 20, 1 or 10), so nothing is cut and
        // the decoded record must equal the original.
        for (QString* s : {&v.Cis_vyr, &v.ObjCis, &v.Kod_Ozn2, &v.Kod_Ozn3, &v.EAN13, &v.SKP,
                           &v.Cis_CelSaz, &v.Obj_Cis_Dod})
            *s = text(15);
        v.Nazev = text(40);
        v.NazCizJaz = text(40);
        v.Kod_Ozn1 = text(20);
        v.Druh_Pol = text(1);
        v.Druh_Komplet = text(1);
        for (QString* s : {&v.Obj_Mn, &v.DruhMn, &v.Baleni_dod, &v.Kod_Meny, &v.Cis_Sklad,
                           &v.Ozn_Nap, &v.Cis_Rada})
            *s = text(10);
        for (Decimal* d : {&v.DPH,       &v.Vaha,      &v.MinZas,   &v.CenaZa,    &v.NC_MnRab1,
                           &v.NC_Rab1,   &v.PC_MnRab1, &v.PC_Rab1,  &v.Pc_MnRab2, &v.PC_Rab2,
                           &v.PC_MnRab3, &v.PC_Rab3,   &v.NC_Netto, &v.NC_Zahr,   &v.Min_Marze,
                           &v.PC_Min,    &v.Kalk_Prir, &v.PC_Zakl,  &v.MO_Marze,  &v.MO_Cena})
            *d = castka();
        v.Sleva_EUR = rnd.bounded(2);
        // The 16-bit fields cover their whole signed range. The 32-bit fields take any generated
        // value.
        v.Cis_RabSkp = qint16(rnd.bounded(65536) - 32768);
        v.PC_Vynskup = qint16(rnd.bounded(65536) - 32768);
        v.Cis_Firmy = qint32(rnd.generate());
        v.Faktor_Bal = qint32(rnd.generate());
        const QByteArray z = ZaznamSchrankyVyrobku(v);
        ASSERT_EQ(z.size(), 496);
        const std::optional<SchrankaVyrobku> zpet = CtiSchrankuVyrobku(z);
        ASSERT_TRUE(zpet);
        ASSERT_EQ(*zpet, v) << kolo;
    }
}

TEST(SchrankaVyrobku, DataOfAnotherLengthIsNoRecordAndLengthBytesAreClamped) {
    QByteArray z = ZaznamSchrankyVyrobku(vzor());
    // Only exactly 496 bytes count as a record: 495 bytes, 497 bytes and empty data are all
    // refused.
    EXPECT_FALSE(CtiSchrankuVyrobku(z.left(495)));
    EXPECT_FALSE(CtiSchrankuVyrobku(z + '\0'));
    EXPECT_FALSE(CtiSchrankuVyrobku(QByteArray()));
    // Every length byte at 255: each text reads its own buffer and nothing beyond.
    for (int o : {0,   16,  32,  48,  64,  80,  96,  112, 128, 169,
                  210, 231, 233, 416, 427, 438, 449, 460, 471, 482})
        z[o] = char(255);
    const std::optional<SchrankaVyrobku> v = CtiSchrankuVyrobku(z);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->Cis_vyr, "1234") << "the zero bytes after it are dropped";
    EXPECT_EQ(v->Druh_Pol, "S");
    EXPECT_EQ(v->Cis_Rada, "B");
    // The numbers between the text areas are unaffected by the clamped lengths.
    EXPECT_EQ(v->DPH, Decimal(21));
}

// ---- into a product
// ----------------------------------------------------------------------------------

class VlozeniTest : public CiselnikyTest {
protected:
    // Supplier 7 lets a paste find its supplier. Product 1 with OBJ1 is what the form test copies
    // from.
    void SetUp() override {
        CiselnikyTest::SetUp();
        Table fir(*db, "Ciselnik\\Firmy");
        add(fir, {{"Cis_firmy", 7}, {"Zkr_nazev", "a"}, {"Cis_obor", 1}, {"Nazev", "Barvy"}});
        Table vyr(*db, "Ciselnik\\Vyrobky");
        add(vyr, {{"Cis_vyr", 1},
                  {"ObjCis", "OBJ1"},
                  {"Nazev", "Email"},
                  {"Druh_Pol", "S"},
                  {"DPH", 21},
                  {"Faktor_Bal", 1},
                  {"Cis_Firmy", 7}});
    }
};

// The number 555 and series Z are set before the paste, and the paste keeps them. Every other
// field comes from the record.
TEST_F(VlozeniTest, APasteTakesEveryValueButNumberAndSeriesAndAFreeOrderCode) {
    Table t(*db, "Ciselnik\\Vyrobky");
    t.open();
    t.insert();
    t.field("Cis_vyr").setInteger(555);
    t.field("Cis_Rada").setString("Z");
    const VysledekVlozeni r = VlozDoVyrobku(t, vzor());
    EXPECT_TRUE(r.objCisPrevzato);
    EXPECT_TRUE(r.dodavatelNalezen);
    EXPECT_TRUE(r.zpravy.isEmpty());
    t.post();
    ASSERT_TRUE(t.locate("Cis_vyr", {555}));
    SchrankaVyrobku ocekavano = vzor();
    ocekavano.Cis_vyr = "555";
    ocekavano.Cis_Rada = "Z";
    ocekavano.Nazev = ocekavano.Nazev.left(40);
    // Texts longer than their fields are cut by the storage: EAN13 holds 13 characters.
    const SchrankaVyrobku ulozeno = SchrankaVyrobku::zVyrobku(t);
    EXPECT_EQ(ulozeno, ocekavano);
    // The three quantity rebates.
    EXPECT_EQ(t.field("PC_MnRab1").asDecimal(), Decimal(10));
    EXPECT_EQ(t.field("Pc_MnRab2").asDecimal(), Decimal(50));
    EXPECT_EQ(t.field("PC_MnRab3").asDecimal(), Decimal(100));
    EXPECT_EQ(t.field("PC_Rab3").asDecimal(), Decimal(8));

    // The same record again: its order code belongs to product 555 now, its supplier goes.
    db->exec("DELETE FROM ciselnik_firmy WHERE cis_firmy = 7");
    t.insert();
    t.field("Cis_vyr").setInteger(556);
    const VysledekVlozeni r2 = VlozDoVyrobku(t, vzor());
    EXPECT_FALSE(r2.objCisPrevzato);
    EXPECT_FALSE(r2.dodavatelNalezen);
    EXPECT_EQ(r2.zpravy, QStringList({"Objednací číslo BL-100 již má jiný výrobek, nebylo převzato",
                                      "Nenalezen dodavatel"}));
    EXPECT_TRUE(t.field("ObjCis").isNull());
    EXPECT_EQ(t.field("Cis_Firmy").asInteger(), 7) << "written as the record has it";
    // Cancelling discards product 556.
    t.cancel();
}

// The paste rules of the product form, offscreen.
TEST_F(VlozeniTest, TheFormPastesOnlyWhileInsertingAndKeepsTheNewNumber) {
    TFormulVyrobky f(*dm);
    f.openRegister();
    f.show();
    // The form is made the active window so the focus check later can succeed.
    QApplication::setActiveWindow(&f);
    auto* s = f.findChild<SchrankaFormulare*>();
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->ButtonKopirovat && s->ButtonVlozit);
    ASSERT_TRUE(f.table().locate("Cis_vyr", {1}));
    // Copy in the register: the record and its text.
    s->KopirovatClick();
    EXPECT_TRUE(ui.clipboardHasFormat("CF_VUZVyr"));
    EXPECT_EQ(ui.clipboardData("CF_VUZVyr").size(), 496);
    EXPECT_TRUE(ui.clipboardText().startsWith("1\r\nOBJ1\r\nEmail\r\n"));

    // Not inserting: refused, nothing changes.
    ui.answer(Button::Ok, "Kopírovat objekt lze prozatím pouze při vkládání nového výrobku");
    s->VlozitClick();
    f.OpravaClick();
    ui.answer(Button::Ok, "Kopírovat objekt lze prozatím pouze při vkládání nového výrobku");
    s->VlozitClick();
    f.cancelEntry();

    // A record of another product on the clipboard, pasted into a new one.
    SchrankaVyrobku v = vzor();
    v.Cis_Firmy = 7;
    ui.setClipboard("x", "CF_VUZVyr", ZaznamSchrankyVyrobku(v));
    f.NovyClick();
    ASSERT_EQ(f.table().state(), TableState::Insert);
    // The number typed before the paste survives it. The name arrives cut to 40, and after OK the
    // stored PC_Zakl is 297.5.
    f.edit("Cis_vyr")->setText("900");
    s->VlozitClick();
    EXPECT_EQ(f.edit("Cis_vyr")->text(), "900") << "the new product keeps its number";
    EXPECT_EQ(f.edit("Nazev")->text(), v.Nazev.left(40));
    EXPECT_EQ(f.edit("ObjCis")->text(), "BL-100");
    f.ButtonOkClick();
    EXPECT_FALSE(f.entryShown());
    ASSERT_TRUE(f.table().locate("Cis_vyr", {900}));
    EXPECT_EQ(f.table().field("PC_Zakl").asDecimal(), Decimal::fromRaw(2975000));

    // Again: the order code is taken, the supplier unknown; the supplier box gets the focus.
    v.Cis_Firmy = 99;
    ui.setClipboard("x", "CF_VUZVyr", ZaznamSchrankyVyrobku(v));
    f.NovyClick();
    f.edit("Cis_vyr")->setText("901");
    ui.answer(Button::Ok, "Objednací číslo BL-100 již má jiný výrobek, nebylo převzato");
    ui.answer(Button::Ok, "Nenalezen dodavatel");
    s->VlozitClick();
    EXPECT_EQ(f.edit("ObjCis")->text(), "901") << "the order code not taken is the number";
    EXPECT_TRUE(f.EditDodavatel->lineEdit()->hasFocus());

    // Without the format, or with data of another length, nothing happens.
    ui.setClipboard("jen text", {}, {});
    s->VlozitClick();
    ui.setClipboard("x", "CF_VUZVyr", QByteArray(100, 'a'));
    s->VlozitClick();
    f.cancelEntry();
    f.closeRegister();
}

// ---- two running copies
// -------------------------------------------------------------------------------

const char* const kRole = "BRIX_SCHRANKA_ROLE";
// These two environment variables carry the copy's role and the path of the output file to the
// child processes.
const char* const kSoubor = "BRIX_SCHRANKA_SOUBOR";

// A copy of the program on the X display: "kopiruj" puts the product on the clipboard and keeps
// it there until told to stop; "vloz" reads it and writes what it read into the file.
TEST(SchrankaProcesu, DISABLED_OneCopyCopiesTheOtherPastes) {
    const QString role = qEnvironmentVariable(kRole);
    const QString soubor = qEnvironmentVariable(kSoubor);
    // In an ordinary run the role is unset and the test skips. Its DISABLED_ prefix keeps it out
    // unless disabled tests are requested.
    if (role.isEmpty()) GTEST_SKIP();
    QtPlatform qt(MachineConfig::defaults());
    if (role == "kopiruj") {
        const SchrankaVyrobku v = vzor();
        // The marker file is created only after the clipboard is set, so the other copy never
        // reads too early. Up to 600 rounds of about 100 ms each give the reader about a minute
        // before the copier gives up.
        qt.setClipboard(TextSchrankyVyrobku(v), "CF_VUZVyr", ZaznamSchrankyVyrobku(v));
        QFile f(soubor + ".pripraveno");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        // The clipboard's owner answers the other copy while its events run.
        for (int i = 0; i < 600 && !QFile::exists(soubor + ".hotovo"); ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            QThread::msleep(50);
        }
        EXPECT_TRUE(QFile::exists(soubor + ".hotovo"));
    } else {
        // The reader waits up to 200 × 50 ms = 10 s for the marker, then polls the clipboard up to
        // 100 times. It writes whatever it got, possibly nothing, and then .hotovo, which lets the
        // copier exit.
        for (int i = 0; i < 200 && !QFile::exists(soubor + ".pripraveno"); ++i)
            QThread::msleep(50);
        QByteArray data;
        for (int i = 0; i < 100 && data.isEmpty(); ++i) {
            QCoreApplication::processEvents();
            data = qt.clipboardData("CF_VUZVyr");
            if (data.isEmpty()) QThread::msleep(50);
        }
        QFile f(soubor);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
        f.close();
        QFile hotovo(soubor + ".hotovo");
        ASSERT_TRUE(hotovo.open(QIODevice::WriteOnly));
    }
}

TEST(SchrankaProcesu, AProductCopiedInOneCopyIsPastedInAnother) {
    const QString xvfb = QStandardPaths::findExecutable("xvfb-run");
    // Without xvfb-run the test cannot make a display and is skipped.
    if (xvfb.isEmpty()) GTEST_SKIP() << "xvfb-run is not installed";
    QTemporaryDir d;
    const QString soubor = d.filePath("schranka.bin");
    const QString program = QCoreApplication::applicationFilePath();
    const QString filtr = "--gtest_also_run_disabled_tests "
                          "--gtest_filter=SchrankaProcesu.DISABLED_OneCopyCopiesTheOtherPastes";
    // Both copies on the one display xvfb-run makes.
    const QString skript = QStringLiteral("QT_QPA_PLATFORM=xcb %1=kopiruj '%2' %3 & "
                                          "QT_QPA_PLATFORM=xcb %1=vloz '%2' %3; s=$?; wait $!; "
                                          "exit $(( s | $? ))")
                               .arg(kRole, program, filtr);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kSoubor, soubor);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    // -a picks a free display number. The output of both copies is merged and printed if the run
    // fails.
    p.start(xvfb, {"-a", "-s", "-screen 0 800x600x24", "sh", "-c", skript});
    ASSERT_TRUE(p.waitForFinished(120000));
    const QByteArray vystup = p.readAll();
    ASSERT_EQ(p.exitCode(), 0) << vystup.constData();
    QFile f(soubor);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const std::optional<SchrankaVyrobku> v = CtiSchrankuVyrobku(f.readAll());
    ASSERT_TRUE(v) << vystup.constData();
    // The reference record is also encoded and decoded, because the name in the sample only
    // survives cut to 40 characters.
    EXPECT_TRUE(*v == *CtiSchrankuVyrobku(ZaznamSchrankyVyrobku(vzor())));
    EXPECT_EQ(v->Nazev, vzor().Nazev.left(40));
}

} // namespace
