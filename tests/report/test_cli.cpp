/*
 * Runs the report tool as a child process for each of its subcommands and checks its exit code,
 * its trimmed standard output (mostly JSON) and its standard error. Every test goes through
 * runTool, which takes the binary's path from BRIX_REPORT_TOOL. The exit codes seen here follow
 * one pattern: 0 on success, 1 when the operation itself fails (parse error, missing file, content
 * that cannot be encoded, unknown printer) and 2 for bad or missing arguments. Tests share no
 * state: each uses the checked-in sample template or files written into its own temporary
 * directory.
 */
#include "codec.h"
#include "export_fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// What one run of the tool left behind; runTool fills every field from the finished process.
struct Output {
    int exitCode = -1;
    QString out;
    QString err;
};

// Waits up to 20 seconds. A timeout is only an EXPECT failure, so the outputs are still read and
// returned. Standard output is trimmed so that exact comparisons ignore the trailing newline;
// standard error is kept raw because it is only searched.
Output runTool(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(BRIX_REPORT_TOOL), args);
    EXPECT_TRUE(p.waitForFinished(20000));
    return Output{p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()).trimmed(),
                  QString::fromUtf8(p.readAllStandardError())};
}

// The path is fixed at compile time, so tests read the sample template from the source tree and
// never write to it.
QString samplePath() {
    return QStringLiteral(BRIX_SOURCE_DIR "/tests/report/data/sample.pts");
}

} // namespace

TEST(Cli, Eval) {
    // A field is given as Name:Type=Value. The string '10' plus the number field 5 yields a result
    // whose number is 15 and whose text is "105", so both views of one value are printed.
    Output o = runTool({"eval", "'10' + #Cena", "--field", "Cena:N=5"});
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_EQ(o.out, QStringLiteral(R"({"type":1,"number":15,"text":"105","null":false})"));

    // &2 takes the second --param, "!", so the result is the upper-cased field followed by "!".
    // UPPER also turns Czech letters to capitals, and the embedded quotes come back escaped in the
    // JSON.
    o = runTool({"eval", "UPPER(#Jmeno) + &2", "--field", "Jmeno:A=žába \"x\"", "--param", "a",
                 "--param", "!"});
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_EQ(o.out, QStringLiteral(R"({"type":2,"number":0,"text":"ŽÁBA \"X\"!","null":false})"));

    // YEAR of 09.12.2026 is 2026, and the money field "1,50" is read with a decimal comma as 1.5,
    // so the sum is 2027.5.
    o = runTool({"eval", "YEAR(#D) + #M", "--field", "D:D=09.12.2026", "--field", "M:$=1,50"});
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_TRUE(o.out.contains(QStringLiteral("\"number\":2027.5"))) << o.out.toStdString();

    o = runTool({"eval", "#X + 1", "--field", "X:I="});
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_TRUE(o.out.endsWith(QStringLiteral("\"null\":true}")));

    // The logical field "ano" counts as true, so AND with 1 gives the number 1.
    o = runTool({"eval", "#L AND 1", "--field", "L:L=ano"});
    EXPECT_TRUE(o.out.contains(QStringLiteral("\"number\":1,")));

    // An unclosed bracket exits with 1, reporting error 5 at position 6, the end of the
    // six-character expression.
    o = runTool({"eval", "1 + (2"});
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_EQ(o.out, QStringLiteral(R"({"error":5,"position":6})"));

    // Each of these exits with 2: a field with no type, an unknown type letter, a non-numeric N
    // value, 31 February, an unknown option, a missing expression and no subcommand at all.
    EXPECT_EQ(runTool({"eval", "1", "--field", "Bad"}).exitCode, 2);
    EXPECT_EQ(runTool({"eval", "1", "--field", "X:Q=1"}).exitCode, 2);
    EXPECT_EQ(runTool({"eval", "1", "--field", "X:N=abc"}).exitCode, 2);
    EXPECT_EQ(runTool({"eval", "1", "--field", "X:D=31.02.2026"}).exitCode, 2);
    EXPECT_EQ(runTool({"eval", "1", "--bogus"}).exitCode, 2);
    EXPECT_EQ(runTool({"eval"}).exitCode, 2);
    EXPECT_EQ(runTool({}).exitCode, 2);
}

TEST(Cli, RoundtripAndDescribe) {
    QTemporaryDir dir;
    const QString a = dir.filePath("a.pts");
    const QString b = dir.filePath("b.pts");
    // The first copy may differ from the sample's bytes. Writing it again must give identical
    // bytes, so the writer's output is a fixed point of read and write.
    ASSERT_EQ(runTool({"roundtrip", samplePath(), a}).exitCode, 0);
    ASSERT_EQ(runTool({"roundtrip", a, b}).exitCode, 0);
    QFile fa(a), fb(b);
    ASSERT_TRUE(fa.open(QIODevice::ReadOnly) && fb.open(QIODevice::ReadOnly));
    EXPECT_EQ(fa.readAll(), fb.readAll());
    // A missing input file is an operation failure (exit 1), and the reason goes to standard
    // error.
    const Output missing = runTool({"roundtrip", dir.filePath("neni.pts"), b});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_FALSE(missing.err.isEmpty());

    // describe prints the whole template as JSON. The checks pin the sample's contents: nine
    // sections, the third being the body "T" with four elements, and two groups, functions and
    // details each.
    const Output d = runTool({"describe", samplePath()});
    ASSERT_EQ(d.exitCode, 0);
    const QJsonObject root = QJsonDocument::fromJson(d.out.toUtf8()).object();
    EXPECT_EQ(root["description"].toString(), QStringLiteral("Dodací list, \"vzor\" 1"));
    EXPECT_EQ(root["version"].toArray().size(), 3);
    EXPECT_EQ(root["page"].toObject()["paperHeight"].toInt(), 1169);
    const QJsonArray sections = root["sections"].toArray();
    ASSERT_EQ(sections.size(), 9);
    const QJsonObject body = sections[2].toObject();
    EXPECT_EQ(body["kind"].toString(), QStringLiteral("T"));
    EXPECT_EQ(body["elementCount"].toInt(), 4);
    const QJsonObject field = body["elements"].toArray()[0].toObject();
    EXPECT_EQ(field["kind"].toInt(), 2);
    EXPECT_EQ(field["referenceName"].toString(), QStringLiteral("Nazev"));
    EXPECT_EQ(field["rect"].toArray(), (QJsonArray{10, 0, 300, 18}));
    EXPECT_EQ(sections[6].toObject()["kind"].toString(), QStringLiteral("U0"));
    const QJsonArray groups = root["groups"].toArray();
    ASSERT_EQ(groups.size(), 2);
    EXPECT_TRUE(groups[0].toObject()["newPage"].toBool());
    const QJsonArray functions = root["functions"].toArray();
    ASSERT_EQ(functions.size(), 2);
    EXPECT_EQ(functions[0].toObject()["resetLevel"].toInt(), 2);
    EXPECT_EQ(root["details"].toArray().size(), 2);
}

TEST(Cli, BarcodeAsJson) {
    // --check appends the EAN-13 check digit 7 to the twelve given digits. The symbol is 95
    // modules wide and its module string opens with the "101" guard.
    Output o = runTool({"barcode", "ean13", "590123412345", "--check"});
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    QJsonObject j = QJsonDocument::fromJson(o.out.toUtf8()).object();
    EXPECT_EQ(j["symbology"].toInt(), 14);
    EXPECT_EQ(j["name"].toString(), QStringLiteral("EAN 13"));
    EXPECT_EQ(j["text"].toString(), QStringLiteral("5901234123457"));
    EXPECT_TRUE(j["encodable"].toBool());
    EXPECT_EQ(j["width"].toInt(), 95);
    EXPECT_TRUE(j["modules"].toString().startsWith(QStringLiteral("101")));
    // By index and by name with spaces and dashes; without --check the digits stay.
    o = runTool({"barcode", "16", "4252619"});
    EXPECT_EQ(QJsonDocument::fromJson(o.out.toUtf8()).object()["text"].toString(),
              QStringLiteral("4252619"));
    // The name matches with its dash, and --check appends the UPC-E check digit 4.
    o = runTool({"barcode", "UPC-E0", "425261", "--check"});
    EXPECT_EQ(QJsonDocument::fromJson(o.out.toUtf8()).object()["text"].toString(),
              QStringLiteral("4252614"));
    // Code 39's check character (B 11 + R 27 + I 18 + X 33 = 89, 89 mod 43 = 3) is in its text.
    o = runTool({"barcode", "3", "BRIX", "--check"});
    EXPECT_EQ(QJsonDocument::fromJson(o.out.toUtf8()).object()["text"].toString(),
              QStringLiteral("BRIX3"));
    // PostNet gets its check digit even without --check: 1+2+3+4+5 = 15, and 5 more reaches 20,
    // hence "123455".
    o = runTool({"barcode", "PostNet", "12345"});
    j = QJsonDocument::fromJson(o.out.toUtf8()).object();
    EXPECT_EQ(j["text"].toString(), QStringLiteral("123455"));
    EXPECT_TRUE(j["modules"].toString().contains(QLatin1Char('s')));
    // A content no set carries: exit 1; an unknown symbology: exit 2 with the names.
    o = runTool({"barcode", "code 128b", "Žluťoučký"});
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_FALSE(QJsonDocument::fromJson(o.out.toUtf8()).object()["encodable"].toBool());
    // An unknown symbology exits with 2 and lists the known names on standard error.
    o = runTool({"barcode", "qr", "x"});
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_TRUE(o.err.contains(QStringLiteral("Codebar"))) << o.err.toStdString();
    EXPECT_EQ(runTool({"barcode", "ean13"}).exitCode, 2);
}

TEST(Cli, RunWritesPageImages) {
    QTemporaryDir dir;
    const QString csv = dir.filePath("data.csv");
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A header row naming the column Kod, then one data row.
    f.write("Kod\n590123412345\n");
    f.close();
    const QString png = dir.filePath("obrazy");
    // --png names a directory; each page becomes one image at the given resolution.
    Output o = runTool({"run", samplePath(), "--csv", csv, "--png", png, "--dpi", "50"});
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    const QJsonObject j = QJsonDocument::fromJson(o.out.toUtf8()).object();
    const QJsonArray files = j["files"].toArray();
    // One image per printed page, so the file count equals the "printed" figure.
    ASSERT_EQ(files.size(), j["printed"].toInt());
    ASSERT_FALSE(files.isEmpty());
    // Image names are the template's base name followed by the page number.
    EXPECT_TRUE(files[0].toString().endsWith(QStringLiteral("sample1.png")));
    const QImage page(files[0].toString());
    ASSERT_FALSE(page.isNull());
    // The printable area of A4 less its margins at 50 dots per inch.
    EXPECT_NEAR(page.width(), (826 - 50 - 50) / 2.0, 1);
    EXPECT_NEAR(page.dotsPerMeterX(), 50 / 0.0254, 1);
    // A resolution of 0 is refused as a bad argument.
    EXPECT_EQ(runTool({"run", samplePath(), "--csv", csv, "--png", png, "--dpi", "0"}).exitCode, 2);
}

// The print manager's list for batch scripts: the family's files by name with descriptions,
// the directory found under the data root whatever its spelling.
TEST(Cli, TemplatesListsAFamilyAsTheManagerDoes) {
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("Ciselnik")));
    // Each file gets the given first line, then a second line, with CRLF line ends.
    auto write = [&](const QString& name, const QByteArray& firstLine) {
        QFile f(root.filePath(QStringLiteral("Ciselnik/") + name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(firstLine + "\r\nI,1,5,42,5\r\n");
    };
    write(QStringLiteral("PrSko_B.pts"), "I,0,\"Skonta \x9a\x9d\""); // "šť" in Windows-1250
    // A first line without a quoted string gives an empty description.
    write(QStringLiteral("prsko_a.PTS"), "I,1,5,42,5");
    write(QStringLiteral("PrObor_X.pts"), "I,0,\"Obory\"");
    // "CISELNIK\" with its backslash and other case is found under the data root as Ciselnik. The
    // prefix and the .PTS extension match without regard to case, so PrObor_X is left out. The two
    // matches come back in case-insensitive name order.
    Output o = runTool({"templates", "CISELNIK\\", "PrSko_", "--data-root", root.path()});
    EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(o.out.toUtf8()).object();
    const QJsonArray list = json.value("templates").toArray();
    ASSERT_EQ(list.size(), 2) << o.out.toStdString();
    EXPECT_EQ(list[0].toObject().value("file").toString(), "prsko_a.PTS");
    EXPECT_EQ(list[0].toObject().value("description").toString(), "");
    EXPECT_EQ(list[1].toObject().value("file").toString(), "PrSko_B.pts");
    EXPECT_EQ(list[1].toObject().value("description").toString(), "Skonta šť");
    EXPECT_TRUE(json.value("directory").toString().endsWith("/Ciselnik"));
    // Without a data root the directory is as given.
    o = runTool({"templates", root.filePath(QStringLiteral("Ciselnik")), "PrObor_"});
    EXPECT_EQ(QJsonDocument::fromJson(o.out.toUtf8()).object().value("templates").toArray().size(),
              1);
    // A directory absent under the root exits with 1.
    EXPECT_EQ(runTool({"templates", "Neni", "PrSko_", "--data-root", root.path()}).exitCode, 1);
    // A directory leading out of the data root is refused with 2.
    EXPECT_EQ(runTool({"templates", "..\\ven", "Pr", "--data-root", root.path()}).exitCode, 2);
    // A missing prefix argument exits with 2.
    EXPECT_EQ(runTool({"templates", "Ciselnik"}).exitCode, 2);
}

namespace {

// The sample template of the export tests as a file, its data as CSV.
void writeSample(const QTemporaryDir& dir) {
    // The template is written with the project's own line writer, and the CSV as UTF-8 text.
    ASSERT_TRUE(brix::writeTextLines(dir.filePath("vzor.pts"), brix::test::sampleTemplate()));
    QFile csv(dir.filePath("data.csv"));
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    csv.write(brix::test::sampleData().toUtf8());
}

} // namespace

TEST(Cli, RunWritesEveryDocumentOutputAtOnce) {
    QTemporaryDir dir;
    writeSample(dir);
    // One run writes six formats from the same two-page report.
    const Output o =
        runTool({"run", dir.filePath("vzor.pts"), "--csv", dir.filePath("data.csv"), "--text",
                 dir.filePath("vzor.txt"), "--pdf", dir.filePath("vzor.pdf"), "--rtf",
                 dir.filePath("vzor.rtf"), "--html", dir.filePath("vzor.html"), "--emf",
                 dir.filePath("vzor.emf"), "--wmf", dir.filePath("vzor.wmf")});
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    const QJsonObject summary = QJsonDocument::fromJson(o.out.toUtf8()).object();
    EXPECT_EQ(summary["result"].toInt(), 0);
    EXPECT_EQ(summary["pages"].toInt(), 2);
    QStringList files;
    for (const QJsonValue& f : summary["files"].toArray())
        files << QFileInfo(f.toString()).fileName();
    // PDF and RTF are written as one file each; HTML, EMF and WMF as one file per page, numbered 1
    // and 2. The text output is left out of "files" but is checked on disk below.
    EXPECT_EQ(files, (QStringList{"vzor.pdf", "vzor.rtf", "vzor1.html", "vzor1.emf", "vzor1.wmf",
                                  "vzor2.html", "vzor2.emf", "vzor2.wmf"}));
    for (const QString& f : files)
        EXPECT_GT(QFileInfo(dir.filePath(f)).size(), 100) << f.toStdString();
    QFile pdf(dir.filePath("vzor.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // A complete PDF ends with its %%EOF marker.
    EXPECT_TRUE(pdf.readAll().endsWith("%%EOF"));
    EXPECT_TRUE(QFile::exists(dir.filePath("vzor.txt")));
}

TEST(Cli, PrintersAndPrinting) {
    // On a machine with no printers the array is empty and the loop checks nothing.
    const Output list = runTool({"printers"});
    ASSERT_EQ(list.exitCode, 0) << list.err.toStdString();
    const QJsonDocument printers = QJsonDocument::fromJson(list.out.toUtf8());
    ASSERT_TRUE(printers.isArray()) << list.out.toStdString();
    for (const QJsonValue& p : printers.array()) {
        EXPECT_TRUE(p.toObject().contains("name"));
        EXPECT_TRUE(p.toObject().contains("driver"));
        EXPECT_TRUE(p.toObject().contains("textOnly"));
    }

    QTemporaryDir dir;
    writeSample(dir);
    const QStringList run{"run", dir.filePath("vzor.pts"), "--csv", dir.filePath("data.csv")};
    // An unknown printer is an operation failure, reported in Czech on standard error.
    Output o = runTool(run + QStringList{"--print", "Neexistující tiskárna"});
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_TRUE(o.err.contains("Tiskárna \"Neexistující tiskárna\" není v systému."))
        << o.err.toStdString();
    // Printer "x" does not exist either, yet the exit is 2, not 1. So --copies 0 is rejected
    // before any printer lookup.
    EXPECT_EQ(runTool(run + QStringList{"--print", "x", "--copies", "0"}).exitCode, 2);
    // Without a printer a port naming a file still gets the print: the PDF of a graphic
    // template.
    o = runTool(
        run + QStringList{"--print", "Neexistující tiskárna", "--port", dir.filePath("tisk.pdf")});
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    QFile pdf(dir.filePath("tisk.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
}

TEST(Cli, WizardWritesTheTemplateOfTheChosenFields) {
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("zbozi.csv"));
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The header gives each column as Name:Type; one data row follows.
    f.write("Cislo:I,Nazev:A,Cena:$\n1,Šroub,2.50\n");
    f.close();
    const QString out = dir.filePath(QStringLiteral("seznam.pts"));
    // Only the two chosen fields are placed, and none is left out.
    Output o = runTool({"wizard", "--csv", csv, "--fields", "Cislo,Cena", out});
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    QJsonObject j = QJsonDocument::fromJson(o.out.toUtf8()).object();
    EXPECT_EQ(j["fields"].toInt(), 2);
    EXPECT_EQ(j["leftOut"].toInt(), 0);
    QStringList lines;
    ASSERT_TRUE(brix::readTextLines(out, &lines));
    // Column style on A4 with margins 50: the width is 726; the designer's whole template.
    EXPECT_EQ(lines.mid(0, 3),
              (QStringList{"I,0,\"\"", "I,1,5,42,5", "I,2,0,826,1169,50,50,70,70,1,0"}));
    EXPECT_TRUE(lines.contains(QStringLiteral("I,3,1,1,28,0")));
    EXPECT_TRUE(lines.contains(QStringLiteral("T,2,2,90,0,90,20,Arial,10,0,0,1,0,1,\"\",0,0,0")));
    EXPECT_TRUE(lines.contains(QStringLiteral("H,7,0,0,20,726,3,,1,0,0,8,15,0")));
    // Rows, labels as texts, by name, for a detail: no title, no page header or footer.
    o = runTool({"wizard", "--csv", csv, "--fields", "Nazev", "--rows", "--labels-as-text",
                 "--by-name", "--detail", out});
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    ASSERT_TRUE(brix::readTextLines(out, &lines));
    EXPECT_TRUE(
        lines.contains(QStringLiteral("T,1,0,0,0,84,20,Arial,10,0,0,1,0,1,\"Nazev\",0,0,0")));
    EXPECT_TRUE(
        lines.contains(QStringLiteral("T,2,Nazev,92,0,90,20,Arial,10,0,0,0,0,1,\"\",0,0,0")));
    EXPECT_TRUE(lines.contains(QStringLiteral("I,3,1,0,16,0")));
    // A detail template has no lines for the page header or footer bands (H and P).
    EXPECT_FALSE(lines.filter(QRegularExpression(QStringLiteral("^[HP],"))).size());
    // A field the data do not have, or no fields at all: a Czech message and exit 2.
    o = runTool({"wizard", "--csv", csv, "--fields", "Cena,Sleva", out});
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_TRUE(o.err.contains(QStringLiteral("Položka \"Sleva\" v datech není.")))
        << o.err.toStdString();
    EXPECT_EQ(runTool({"wizard", "--csv", csv, out}).exitCode, 2);
}
