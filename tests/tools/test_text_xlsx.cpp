// The text export, the spreadsheet workbooks and the read command.

#include "codec.h"
#include "formats/dbase.h"
#include "formats/paradox.h"
#include "formats/read_command.h"
#include "formats/text_export.h"
#include "formats/xlsx_export.h"
#include "tools_test_util.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

using namespace brix::formats;
using namespace brix::formats::test;

namespace {

// Writes rows through TextExportWriter, with an optional field list. On failure it returns an
// empty string and reports the writer's error. Otherwise it decodes the file with brix::decode,
// the codec the layout test checks against the bytes on disk. A successful export always has at
// least the header line, so an empty result means a failure.
QString textExport(const QString& path, const QList<FieldDef>& fields, const QList<Record>& rows,
                   const QStringList& fieldList = {}, QString* error = nullptr) {
    TextExportWriter w;
    w.setFieldList(fieldList);
    if (!writeAll(w, path, fields, rows)) {
        if (error) *error = w.errorString();
        return {};
    }
    return brix::decode(readBytes(path));
}

// One part of the workbook, through the unzip program of the machine.
QString workbookPart(const QString& path, const QString& part) {
    QProcess unzip;
    // With -p, unzip writes the named member to standard output.
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, part});
    // A timeout, or unzip failing to start, gives an empty string, which the tests treat as a
    // missing part.
    if (!unzip.waitForFinished(10000)) return {};
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

// The first sheet as the spreadsheet application shows it, converted to CSV by it (headless),
// or empty when it is not installed.
QString openedInSpreadsheet(const QString& path) {
    // A missing soffice gives an empty result, and the callers skip their checks on what it shows.
    const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (office.isEmpty()) return {};
    // The profile directory gives the conversion a user installation of its own.
    QTemporaryDir out, profile;
    QProcess p;
    p.start(office,
            {QStringLiteral("-env:UserInstallation=file://") + profile.path(),
             QStringLiteral("--headless"), QStringLiteral("--convert-to"),
             // Comma, quote, UTF-8, from line 1, cells as shown.
             QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true"),
             QStringLiteral("--outdir"), out.path(), path});
    // Two minutes, since a headless start of the application can be slow.
    if (!p.waitForFinished(120000)) return {};
    // The converter names its output after the input's base name, with .csv, in the output
    // directory.
    const QString csv = out.filePath(QFileInfo(path).completeBaseName() + QStringLiteral(".csv"));
    return QString::fromUtf8(readBytes(csv));
}

// The XML of the cell at `ref` ("BA2") of a sheet, or empty.
QString cell(const QString& sheet, const QString& ref) {
    // The closing quote after the reference keeps "A1" from matching "A10". The cell either closes
    // itself or ends at the first </c>, matched lazily. captured(0) is empty when there is no such
    // cell.
    const QRegularExpression re(QStringLiteral("<c r=\"%1\"[^>]*(/>|>.*?</c>)").arg(ref));
    return re.match(sheet).captured(0);
}

// Five fields (text, money, float, date) shared by the text and workbook tests.
const QList<FieldDef> kFields = {{"ObjCis", FieldKind::Text, 15},
                                 {"Nazev", FieldKind::Text, 30},
                                 {"Cena", FieldKind::Money},
                                 {"Mnozstvi", FieldKind::Float},
                                 {"Datum", FieldKind::Date}};

} // namespace

TEST(TextExport, LayoutCzechTextAndQuotingOfSemicolonsAndLineBreaks) {
    QTemporaryDir dir;
    const QString path = textExportPath(dir.path(), "TableVyr");
    // The text export path is the directory plus the table name plus .txt.
    EXPECT_EQ(path, dir.filePath("TableVyr.txt"));
    const QString text = textExport(
        path, kFields,
        {{QStringLiteral("007"), QStringLiteral("Šroub; pozinkovaný"), 12.5, 2.25,
          QDate(2026, 12, 9)},
         {QStringLiteral("8"), QStringLiteral("Dvě\r\nřádky \"v uvozovkách\""), QVariant(), -0.5,
          QVariant()},
         {QStringLiteral("9"), QStringLiteral("Obyčejný \"text\""), 1.0, 3.0, QDate(2000, 1, 1)}});
    // Every value, the last one included, is followed by a semicolon, and every line ends in CRLF.
    // Money has two decimals with a comma (12,50 and 1,00), while floats show only the places they
    // need (2,25, 3, -0,5). Dates are dd.mm.yyyy, and nulls leave nothing between the semicolons.
    // A text is quoted only when it holds a semicolon or a line break, and then its quotes are
    // doubled. The third row keeps its quotes bare because it has neither.
    EXPECT_EQ(text, QStringLiteral("ObjCis;Nazev;Cena;Mnozstvi;Datum;\r\n"
                                   "007;\"Šroub; pozinkovaný\";12,50;2,25;09.12.2026;\r\n"
                                   "8;\"Dvě\r\nřádky \"\"v uvozovkách\"\"\";;-0,5;;\r\n"
                                   "9;Obyčejný \"text\";1,00;3;01.01.2000;\r\n"));
    // Windows-1250 on disk.
    EXPECT_TRUE(readBytes(path).contains(brix::encode(QStringLiteral("Šroub"))));
}

TEST(TextExport, EmptyMasterFieldListAndUnknownField) {
    QTemporaryDir dir;
    const QString path = textExportPath(dir.path(), "TableHlaDL");
    QFile old(path);
    // A previous file with other contents, to show that the export replaces it instead of
    // appending.
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old contents that must go\r\n");
    old.close();
    EXPECT_EQ(textExport(path, kFields, {}),
              QStringLiteral("ObjCis;Nazev;Cena;Mnozstvi;Datum;\r\n"));

    const QString listPath = textExportFieldListPath(dir.path(), "TableHlaDL");
    EXPECT_EQ(listPath, dir.filePath("TableHlaDL_Ex.txt"));
    // The list file keeps only its first line, split at semicolons with empty entries dropped. The
    // result is "Datum" and "nazev", and "Cena" on the second line is ignored.
    ASSERT_TRUE(brix::writeTextLines(listPath, {";Datum;;nazev;;", "Cena;ignored line"}));
    QStringList list;
    ASSERT_TRUE(readTextExportFieldList(listPath, &list, nullptr));
    EXPECT_EQ(list, (QStringList{"Datum", "nazev"}));
    // The lowercase "nazev" finds the field Nazev, and its header takes the table's spelling.
    // Columns follow the list's order: Datum, then Nazev.
    EXPECT_EQ(textExport(path, kFields,
                         {{QStringLiteral("1"), QStringLiteral("A"), 1.0, 1.0, QDate(2026, 1, 2)}},
                         list),
              QStringLiteral("Datum;Nazev;\r\n02.01.2026;A;\r\n"));

    QStringList none;
    // A missing list file is not an error. It yields an empty list, which means all fields.
    EXPECT_TRUE(readTextExportFieldList(dir.filePath("missing_Ex.txt"), &none, nullptr));
    EXPECT_TRUE(none.isEmpty());

    // A listed field the table lacks fails the export and keeps the previous file.
    const QByteArray before = readBytes(path);
    QString error;
    // A listed field that the table lacks makes the export fail with the field's name in the
    // error.
    EXPECT_TRUE(textExport(path, kFields, {}, {"Nazev", "Neni"}, &error).isEmpty());
    EXPECT_TRUE(error.contains(QStringLiteral("Neni")));
    EXPECT_EQ(readBytes(path), before);
}

TEST(Xlsx, ColumnLetters) {
    // Bijective base 26 starting at 1. For example, 27 is AA, 53 is BA, 702 is 26 × 26 + 26 = ZZ,
    // and 703 starts AAA. Zero has no letters.
    EXPECT_EQ(columnLetters(1), QStringLiteral("A"));
    EXPECT_EQ(columnLetters(26), QStringLiteral("Z"));
    EXPECT_EQ(columnLetters(27), QStringLiteral("AA"));
    EXPECT_EQ(columnLetters(52), QStringLiteral("AZ"));
    EXPECT_EQ(columnLetters(53), QStringLiteral("BA"));
    EXPECT_EQ(columnLetters(702), QStringLiteral("ZZ"));
    EXPECT_EQ(columnLetters(703), QStringLiteral("AAA"));
    EXPECT_EQ(columnLetters(0), QString());
}

TEST(Xlsx, DatasetLayoutLabelsFromRowOneNumbersAsNumbersTextsAsText) {
    QTemporaryDir dir;
    const QString path = uniqueWorkbookPath(dir.path(), "Export");
    XlsxWriter w(XlsxWriter::Layout::Dataset);
    QList<FieldDef> fields = kFields;
    // Pads to 53 fields (F6 to F53 as money) so the last column is BA. This tests two-letter
    // columns.
    for (int i = int(fields.size()); i < 53; ++i)
        fields << FieldDef{QStringLiteral("F%1").arg(i + 1), FieldKind::Money};
    // Labels cover only the first two columns; C1 and BA1 then show the field names Cena and F53.
    w.setLabels({"Obj. číslo", "Název"});
    // The trailing space of "007 " is expected to be dropped (A2 is <t>007</t>), while the leading
    // zeros stay. The markup characters must come out escaped, and 12.345 is expected as 12.35 in
    // this layout.
    Record row = {QStringLiteral("007 "), QStringLiteral("Šroub <M8> & matice"), 12.345, 2.0,
                  QDate(2026, 12, 9)};
    for (int i = int(row.size()); i < 53; ++i)
        row << double(i);
    ASSERT_TRUE(writeAll(w, path, fields, {row}));
    // Once a workbook exists under that name, uniqueWorkbookPath must choose another.
    EXPECT_NE(uniqueWorkbookPath(dir.path(), "Export"), path);

    const QString sheet = workbookPart(path, "xl/worksheets/sheet1.xml");
    ASSERT_FALSE(sheet.isEmpty());
    EXPECT_TRUE(cell(sheet, "A1").contains(QStringLiteral("Obj. číslo")));
    EXPECT_TRUE(cell(sheet, "C1").contains(QStringLiteral(">Cena<")));
    EXPECT_TRUE(cell(sheet, "BA1").contains(QStringLiteral(">F53<")));
    EXPECT_TRUE(cell(sheet, "A2").contains(QStringLiteral("<t>007</t>")));
    EXPECT_TRUE(cell(sheet, "B2").contains(QStringLiteral("Šroub &lt;M8&gt; &amp; matice")));
    EXPECT_TRUE(cell(sheet, "C2").contains(QStringLiteral("<v>12.35</v>")));
    EXPECT_TRUE(cell(sheet, "D2").contains(QStringLiteral("<v>2</v>")));
    EXPECT_TRUE(cell(sheet, "E2").contains(QStringLiteral("09.12.2026")));
    EXPECT_TRUE(cell(sheet, "BA2").contains(QStringLiteral("<v>52</v>")));
    // Money and floats show their two places: a price of 297.50 is not shown as 298.
    const QString styles = workbookPart(path, "xl/styles.xml");
    EXPECT_TRUE(styles.contains(QStringLiteral("formatCode=\"0.00\"")));
    EXPECT_FALSE(styles.contains(QStringLiteral("formatCode=\"0\"")));
    // The spreadsheet application shows the price with its two places.
    const QString shown = openedInSpreadsheet(path);
    if (shown.isEmpty()) GTEST_SKIP() << "no spreadsheet application to open the workbook";
    // Takes the second CSV line, the data row, and splits it at commas. Index 2 is column C (Cena)
    // and index 3 is column D (Mnozstvi).
    const QStringList shownRow = shown.split(QLatin1Char('\n')).value(1).split(QLatin1Char(','));
    EXPECT_EQ(shownRow.value(2), QStringLiteral("12.35")) << shown.toStdString();
    EXPECT_EQ(shownRow.value(3), QStringLiteral("2.00")) << shown.toStdString();
}

// The registers' export: whole numbers, prices and dates as the spreadsheet's own, with formats
// that show them; texts stay texts; blanks stay blank.
TEST(Xlsx, ValuesLayoutWritesNumbersAndDatesAsSuch) {
    QTemporaryDir dir;
    const QString path = dir.filePath("values.xlsx");
    XlsxWriter w(XlsxWriter::Layout::Values);
    // Kurs declares three decimals, which is expected to produce the 0.000 format below.
    const QList<FieldDef> fields = {{"Cis_Vyr", FieldKind::Long},  {"ObjCis", FieldKind::Text, 15},
                                    {"Cena", FieldKind::Money},    {"Kurs", FieldKind::Float, 0, 3},
                                    {"Datum", FieldKind::Date},    {"Zmena", FieldKind::Timestamp},
                                    {"Mnozstvi", FieldKind::Float}};
    ASSERT_TRUE(writeAll(
        w, path, fields,
        {{1042, QStringLiteral("0042"), 297.5, 25.025, QDate(2026, 1, 2),
          QDateTime(QDate(2026, 1, 2), QTime(12, 0)), 0.125},
         {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()}}));
    const QString sheet = workbookPart(path, "xl/worksheets/sheet1.xml");
    EXPECT_TRUE(cell(sheet, "A1").contains(QStringLiteral(">Cis_Vyr<")));
    EXPECT_TRUE(cell(sheet, "A2").contains(QStringLiteral("<v>1042</v>")));
    // A cell without t="s" is not a shared string, so the whole number is stored as a number.
    EXPECT_FALSE(cell(sheet, "A2").contains(QStringLiteral("t=\"s\"")));
    EXPECT_TRUE(cell(sheet, "B2").contains(QStringLiteral("<t>0042</t>")));
    EXPECT_TRUE(cell(sheet, "C2").contains(QStringLiteral("<v>297.5</v>")));
    EXPECT_TRUE(cell(sheet, "D2").contains(QStringLiteral("<v>25.025</v>")));
    // Dates are written as spreadsheet day serials: 2026-01-01 is 46023, so 2026-01-02 is 46024.
    // The timestamp at noon adds half a day, giving 46024.5.
    EXPECT_TRUE(cell(sheet, "E2").contains(QStringLiteral("<v>46024</v>"))) << sheet.toStdString();
    EXPECT_TRUE(cell(sheet, "F2").contains(QStringLiteral("<v>46024.5</v>")));
    EXPECT_TRUE(cell(sheet, "G2").contains(QStringLiteral("<v>0.125</v>")));
    // A record of nulls writes no cells, not even one in column A.
    EXPECT_TRUE(cell(sheet, "A3").isEmpty());
    const QString styles = workbookPart(path, "xl/styles.xml");
    EXPECT_TRUE(styles.contains(QStringLiteral("formatCode=\"dd.mm.yyyy\"")));
    EXPECT_TRUE(styles.contains(QStringLiteral("formatCode=\"0.000\"")));
    EXPECT_TRUE(styles.contains(QStringLiteral("formatCode=\"0.00\"")));
    const QString shown = openedInSpreadsheet(path);
    if (shown.isEmpty()) GTEST_SKIP() << "no spreadsheet application to open the workbook";
    const QStringList shownRow = shown.split(QLatin1Char('\n')).value(1).split(QLatin1Char(','));
    EXPECT_EQ(shownRow.value(4), QStringLiteral("02.01.2026")) << shown.toStdString();
}

TEST(Xlsx, TableLayoutWithAndWithoutFieldList) {
    QTemporaryDir dir;
    const Record row = {QStringLiteral("0042"), QStringLiteral("Hřebík"), 1234.5, QVariant(),
                        QDate(2026, 1, 2)};
    const QString plain = dir.filePath("plain.xlsx");
    XlsxWriter w(XlsxWriter::Layout::Table);
    ASSERT_TRUE(writeAll(w, plain, kFields, {row}));
    QString sheet = workbookPart(plain, "xl/worksheets/sheet1.xml");
    // The Table layout leaves row 1 empty, puts the field names in row 2 and starts the data in
    // row 3.
    EXPECT_TRUE(cell(sheet, "A1").isEmpty());
    EXPECT_TRUE(cell(sheet, "A2").contains(QStringLiteral(">ObjCis<")));
    EXPECT_TRUE(cell(sheet, "A3").contains(QStringLiteral("<t>0042</t>")));
    EXPECT_TRUE(cell(sheet, "C3").contains(QStringLiteral("<v>1234.5</v>")));
    // The null in the fourth field writes no D3 cell.
    EXPECT_TRUE(cell(sheet, "D3").isEmpty());
    QString styles = workbookPart(plain, "xl/styles.xml");
    EXPECT_TRUE(styles.contains(QStringLiteral("formatCode=\"0.00\"")));
    EXPECT_FALSE(styles.contains(QStringLiteral("0,00")));

    const QString listed = dir.filePath("listed.xlsx");
    XlsxWriter wl(XlsxWriter::Layout::TableWithFieldList);
    ASSERT_TRUE(writeAll(wl, listed, kFields, {row}));
    sheet = workbookPart(listed, "xl/worksheets/sheet1.xml");
    // With a field list, the price goes out as text with a decimal comma, under the text format
    // "@", and not as a numeric <v> value.
    EXPECT_TRUE(cell(sheet, "C3").contains(QStringLiteral("1234,5")));
    EXPECT_FALSE(cell(sheet, "C3").contains(QStringLiteral("<v>")));
    styles = workbookPart(listed, "xl/styles.xml");
    EXPECT_TRUE(styles.contains(QStringLiteral("formatCode=\"@\"")));

    // The spreadsheet field list takes one name per line; empty lines and lines of spaces are
    // dropped.
    ASSERT_TRUE(brix::writeTextLines(dir.filePath("Cenik_Ex.txt"), {"Nazev", "", "  ", "Cena"}));
    QStringList names;
    ASSERT_TRUE(readSpreadsheetFieldList(dir.filePath("Cenik_Ex.txt"), &names, nullptr));
    EXPECT_EQ(names, (QStringList{"Nazev", "Cena"}));

    XlsxWriter none;
    // Opening with no fields fails.
    EXPECT_FALSE(none.open(dir.filePath("none.xlsx"), {}));
}

// Texts with a quote, a comma or a line break are quoted, inner quotes doubled, as RFC 4180
// readers expect; Python's csv module reads the output back to the same fields.
TEST(ReadCommand, CsvQuotesWhatRfc4180Quotes) {
    QTemporaryDir dir;
    const QString path = dir.filePath("q.db");
    const QList<Record> rows = {{QStringLiteral("a,b"), QStringLiteral("řekl \"ne\"")},
                                {QStringLiteral("dvě\r\nřádky"), QVariant()},
                                {QVariant(), QVariant()},
                                {QStringLiteral("prostý"), QStringLiteral("x;y")}};
    ParadoxWriter w;
    // A is a memo, so it can hold the line break; B is text.
    ASSERT_TRUE(writeAll(w, path, {{"A", FieldKind::Memo, 20}, {"B", FieldKind::Text, 20}}, rows));
    QString out, err;
    QTextStream o(&out), e(&err);
    ASSERT_EQ(runReadCommand({path}, o, e), 0);
    // Commas separate the values and LF ends each record, while the line break inside a value
    // stays CRLF within its quotes. Values with a comma, a quote or a line break are quoted, and
    // so is "x;y" with its semicolon. Nulls print as nothing, so an all-null record is a lone
    // comma.
    EXPECT_EQ(out, QStringLiteral("A,B\n\"a,b\",\"řekl \"\"ne\"\"\"\n\"dvě\r\nřádky\",\n,\n"
                                  "prostý,\"x;y\"\n"));

    QProcess python;
    python.start(
        QStringLiteral("python3"),
        {QStringLiteral("-c"),
         QStringLiteral("import csv,sys,json; sys.stdin.reconfigure(newline='', encoding='utf-8');"
                        "sys.stdout.reconfigure(encoding='utf-8');"
                        "print(json.dumps(list(csv.reader(sys.stdin)), ensure_ascii=False))")});
    // Skips the test when python3 cannot be started.
    if (!python.waitForStarted(5000)) GTEST_SKIP() << "python3 is not installed";
    python.write(out.toUtf8());
    python.closeWriteChannel();
    ASSERT_TRUE(python.waitForFinished(10000));
    EXPECT_EQ(
        QString::fromUtf8(python.readAllStandardOutput()).trimmed(),
        QStringLiteral(R"([["A", "B"], ["a,b", "řekl \"ne\""], ["dvě\r\nřádky", ""], ["", ""], )"
                       R"(["prostý", "x;y"]])"));
}

TEST(ReadCommand, CsvAndSchemaOfOurTablesAndTheFixtures) {
    QTemporaryDir dir;
    const QString path = dir.filePath("TableVyr.db");
    ParadoxWriter w;
    ASSERT_TRUE(writeAll(w, path, everyKindFields(), everyKindRecords()));
    QString out, err;
    QTextStream o(&out), e(&err);
    ASSERT_EQ(runReadCommand({path}, o, e), 0) << err.toStdString();
    const QStringList lines = out.split('\n');
    // The header lists the fields in table order; the test rows come from the shared
    // everyKindFields and everyKindRecords.
    EXPECT_EQ(lines[0], QStringLiteral("Cis_Vyr,Nazev,PorCis,Cis_Firmy,Kurs,Cena,Platba,Vystaveno,"
                                       "Cas,Posl_Zmena,Poznamka,Popis,Obrazek"));
    EXPECT_EQ(lines[1], QStringLiteral("1,Šroub M8 ěščřžýáíé,1,1200,25.125,1234.5678,true,"
                                       "09.12.2026,13:45:30,09.12.2026 08:01:02,Krátká,"
                                       "Formátovaná poznámka,AAEC"));
    // The third record has only Cis_Vyr, 3; every other field is null and prints as nothing.
    EXPECT_EQ(lines[3], QStringLiteral("3,,,,,,,,,,,,"));

    out.clear();
    ASSERT_EQ(runReadCommand({path, "--schema"}, o, e), 0);
    // --schema prints a CSV of each field's name, type, size and decimals instead of the records.
    EXPECT_TRUE(out.startsWith(QStringLiteral("name,type,size,decimals\nCis_Vyr,autoinc,0,0\n"
                                              "Nazev,alpha,30,0\n")));

    // A blank record of a one-column table is "", not an empty line that CSV readers skip.
    out.clear();
    ASSERT_EQ(runReadCommand({fixture("fields/timestamp.db")}, o, e), 0);
    // A one-column blank record prints as "", so CSV readers do not skip it as an empty line.
    EXPECT_EQ(out, QStringLiteral("Timestamp\n\"\"\n01.02.2020 01:00:01\n"));

    err.clear();
    // A file that cannot be read exits with 1 and writes a message to the error stream.
    EXPECT_EQ(runReadCommand({dir.filePath("missing.dbf")}, o, e), 1);
    EXPECT_FALSE(err.isEmpty());
    // Wrong usage (no arguments, an unknown option) exits with 2.
    EXPECT_EQ(runReadCommand({}, o, e), 2);
    EXPECT_EQ(runReadCommand({path, "--bogus"}, o, e), 2);
    // A .csv file is not a table the command reads, which gives exit 1, like a missing file.
    EXPECT_EQ(runReadCommand({dir.filePath("x.csv")}, o, e), 1);
}
