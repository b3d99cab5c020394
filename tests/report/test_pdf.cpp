// The PDF document of a run, checked by the external tools: qpdf finds its structure sound,
// pdftotext gives back the model's text (the Czech pangram, quotes, dashes, € and § in three
// families and styles), pdffonts lists every font embedded, subset and with a Unicode map, a
// barcode page drawn by pdftoppm decodes back; and a plain-mode golden fixes the frame.

#include "export_fixture.h"
#include "output.h"
#include "pdf.h"
#include "render.h"
#include "report_test_util.h"

#include "scripted_gtest.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace brix::report;
using brix::test::runProgram;
using brix::test::runReport;
using brix::test::writeTemp;

namespace {

// A fixed moment handed to the exporter as its clock, so the creation date in the PDF, and with it
// the golden file's bytes, never depends on when the test runs.
QDateTime fixedClock() {
    return QDateTime(QDate(2026, 3, 14), QTime(15, 9, 26));
}

// Exports the already prepared report to memory with the given compression and the fixed clock.
// The options are set on the report itself, so they stay set for any later export of the same
// report. A failed export is recorded as a test failure, and whatever bytes were written are still
// returned.
QByteArray pdfOf(brix::test::RunReport& r, bool compress = true) {
    r.report->pdfOptions.compress = compress;
    r.report->pdfOptions.clock = fixedClock;
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    EXPECT_EQ(r.report->ExportPdf(b), seOk);
    return b.data();
}

// The three families in four styles, each line the pangram or the marks.
QStringList fontsTemplate() {
    QStringList t{QStringLiteral("I,0,\"Písma\""),
                  QStringLiteral("I,1,5,42,5"),
                  QStringLiteral("I,2,0,826,1169,50,50,70,70,1,0"),
                  QStringLiteral("I,3,0,1,900,0"),
                  QStringLiteral("I,3,1,0,0,0"),
                  QStringLiteral("I,3,2,0,0,0"),
                  QStringLiteral("I,3,3,0,0,0"),
                  QStringLiteral("I,3,4,0,0,0"),
                  QStringLiteral("I,6,0,8,8,0,1,0,0")};
    // Three families in four styles make twelve pairs, each giving two lines. The text test
    // therefore expects 24 lines and twelve fonts.
    const QStringList families{"Arial", "Times New Roman", "Courier New"};
    int top = 0;
    for (const QString& family : families)
        for (int style = 0; style < 4; ++style) {
            // Both lines of a pair share family, size and style, so each pair adds one font. The
            // top grows by 30 per line, reaching 720 after all 24 lines.
            t << brix::test::textLine("Z", 1, "0", 0, top, 700, 24, family, 11, 0, style, 0, 0,
                                      brix::test::pangram());
            top += 30;
            t << brix::test::textLine("Z", 1, "0", 0, top, 700, 24, family, 11, 0, style, 0, 0,
                                      brix::test::marks());
            top += 30;
        }
    return t;
}

} // namespace

// Both modes come from the same prepared report, since pdfOf only changes the options before each
// export.
TEST(Pdf, QpdfFindsTheDocumentSoundInBothModes) {
    brix::TestPlatform ui;
    brix::test::RunReport r = runReport(brix::test::sampleTemplate(), brix::test::sampleData());
    ASSERT_EQ(r.result, seOk);
    QTemporaryDir dir;
    for (bool compress : {true, false}) {
        const QString path = writeTemp(dir, compress ? "z.pdf" : "plain.pdf", pdfOf(r, compress));
        // qpdf --check must exit with 0 and print nothing on its error stream, so warnings printed
        // there fail the test too.
        const auto check = runProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
        EXPECT_EQ(check.exitCode, 0) << check.out.toStdString() << check.err.toStdString();
        EXPECT_TRUE(check.err.isEmpty()) << check.err.toStdString();
    }
}

TEST(Pdf, TextOfThreeFamiliesInFourStylesReadsBackAsTheModel) {
    brix::TestPlatform ui;
    brix::test::RunReport r = runReport(fontsTemplate(), QStringLiteral("A:A\nx\n"));
    ASSERT_EQ(r.result, seOk);
    QTemporaryDir dir;
    const QString path = writeTemp(dir, "fonts.pdf", pdfOf(r));
    // With -raw the text comes out in content stream order, and "-" as the output sends it to
    // standard output.
    const auto text = runProgram(QStringLiteral("pdftotext"),
                                 {QStringLiteral("-raw"), QStringLiteral("-enc"),
                                  QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    ASSERT_EQ(text.exitCode, 0) << text.err.toStdString();
    // Trimming, then dropping empty lines and the form feeds between pages, leaves just the text
    // lines, in order.
    QStringList lines = QString::fromUtf8(text.out).split(QLatin1Char('\n'));
    for (QString& l : lines)
        l = l.trimmed();
    lines.removeAll(QString());
    lines.removeAll(QStringLiteral("\f"));
    QStringList expected;
    // The twelve pairs appear in the order fontsTemplate wrote them.
    for (int i = 0; i < 12; ++i)
        expected << brix::test::pangram() << brix::test::marks();
    EXPECT_EQ(lines, expected);

    const auto fonts = runProgram(QStringLiteral("pdffonts"), {path});
    ASSERT_EQ(fonts.exitCode, 0);
    // pdffonts prints a header line and a dashed rule before its rows, and mid(2) skips both.
    QStringList rows = QString::fromUtf8(fonts.out).split(QLatin1Char('\n'));
    rows = rows.mid(2);
    rows.removeAll(QString());
    // One row per family and style, so no font is repeated or shared across them.
    EXPECT_EQ(rows.size(), 12) << fonts.out.toStdString();
    // The six capitals and the plus sign are the subset tag. Each family must come out as a
    // Liberation font in CID form with Identity-H encoding, embedded, subset and with a Unicode
    // map.
    for (const QString& row : rows) {
        // name type encoding emb sub uni object ID
        EXPECT_TRUE(row.contains(QRegularExpression(
            "^[A-Z]{6}\\+Liberation\\S+\\s+CID TrueType\\s+Identity-H\\s+yes yes yes")))
            << row.toStdString();
    }
}

TEST(Pdf, PlainModeGoldenOfALandscapePage) {
    brix::TestPlatform ui;
    QStringList t = brix::test::sampleTemplate();
    brix::test::RunReport r = runReport(t, brix::test::sampleData());
    ASSERT_EQ(r.result, seOk);
    // Caps the exported pages at lastPage on the prepared output before the export, which keeps
    // the golden file short.
    r.report->output.lastPage = 1;
    const QByteArray pdf = pdfOf(r, false);
    brix::test::expectGoldenFile(QStringLiteral("export_sample_plain.pdf"), pdf);
    // The header is fixed byte for byte, with CRLF line ends and the creation date in PDF's D:
    // form taken from fixedClock.
    EXPECT_TRUE(pdf.startsWith("%PDF-1.3\r\n1 0 obj\r\n<<\r\n/Producer (TALIV ReportGenerator "
                               "version 5.42.5)\r\n/CreationDate (D:20260314150926)\r\n"));
    // The MediaBox in points is wider than it is tall, because the sample page is landscape.
    EXPECT_TRUE(pdf.contains("/MediaBox [0 0 841.7 594.7]"));
    EXPECT_TRUE(pdf.endsWith("%%EOF"));
    // Every cross-reference entry points at its object.
    const qsizetype xref = pdf.lastIndexOf("\r\nxref\r\n") + 2;
    // +11 skips "startxref" and its CR LF (9 letters plus 2) to reach the offset digits, which are
    // read up to the next CR.
    const qsizetype start = pdf.lastIndexOf("startxref\r\n") + 11;
    EXPECT_EQ(pdf.mid(start, pdf.indexOf('\r', start) - start).toLongLong(), xref);
    // Splitting at LF gives "xref", then the subsection header "first count", then one entry per
    // object from object 0 on.
    const QList<QByteArray> entries = pdf.mid(xref).split('\n');
    // count is the header's second number, trimmed of its CR. Object 0 heads the free list and is
    // skipped, so objects 1 to count−1 are checked.
    const int count = entries[1].split(' ')[1].trimmed().toInt();
    for (int i = 1; i < count; ++i) {
        const QByteArray e = entries[size_t(2 + i)];
        ASSERT_EQ(e.size(), 19) << i; // 20 bytes with the LF split off
        // The first ten digits are the byte offset, and the object found there must be object i in
        // generation 0.
        const qsizetype at = e.left(10).toLongLong();
        EXPECT_TRUE(pdf.mid(at).startsWith(QByteArray::number(i) + " 0 obj\r\n")) << i;
    }
}

namespace {

// An A4 page of one title band 300 high with margins 50 and 70, for one code placed on it.
QStringList pageOfOneCode(const QString& title) {
    // The title goes into the first line. Tests append their element lines to the returned list
    // before running it.
    return {QStringLiteral("I,0,\"%1\"").arg(title),
            QStringLiteral("I,1,5,42,5"),
            QStringLiteral("I,2,0,826,1169,50,50,70,70,1,0"),
            QStringLiteral("I,3,0,1,300,0"),
            QStringLiteral("I,3,1,0,0,0"),
            QStringLiteral("I,3,2,0,0,0"),
            QStringLiteral("I,3,3,0,0,0"),
            QStringLiteral("I,3,4,0,0,0"),
            QStringLiteral("I,6,0,8,8,0,1,0,0")};
}

} // namespace

TEST(Pdf, BarcodePageDrawnByPdftoppmDecodesBack) {
    brix::TestPlatform ui;
    QStringList t = pageOfOneCode(QStringLiteral("Štítky"));
    // EAN 13 of twelve digits with the check digit computed, bar width "2,00", with its text.
    t << QStringLiteral("Z,12,0,50,50,300,100,,16,0,14,48,16777215,0,\"590123412345\",0,0,0");
    brix::test::RunReport r = runReport(t, QStringLiteral("A:A\nx\n"));
    ASSERT_EQ(r.result, seOk);
    QTemporaryDir dir;
    const QByteArray pdf = pdfOf(r);
    // Bars are vector paths, not a picture.
    EXPECT_FALSE(pdf.contains("/Subtype /Image"));
    const QString path = writeTemp(dir, "ean.pdf", pdf);
    // -singlefile writes ean.png with no page-number suffix, which is the name the scan then
    // reads.
    const auto ppm =
        runProgram(QStringLiteral("pdftoppm"),
                   {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                    QStringLiteral("-singlefile"), path, dir.filePath(QStringLiteral("ean"))});
    ASSERT_EQ(ppm.exitCode, 0) << ppm.err.toStdString();
    const auto scan =
        runProgram(QStringLiteral("zbarimg"),
                   {QStringLiteral("--quiet"), dir.filePath(QStringLiteral("ean.png"))});
    EXPECT_EQ(scan.exitCode, 0) << scan.err.toStdString();
    // zbarimg prints the type and the data. The digits weighted 1,3,1,3,… sum to 83, so the check
    // digit the export appended is (10 − 3) = 7.
    EXPECT_EQ(QString::fromUtf8(scan.out).trimmed(), QStringLiteral("EAN-13:5901234123457"));
}

TEST(Pdf, QrPaymentCodeOfAFieldDecodesBackFromThePageAndPrintsAsTextOnATextPrinter) {
    brix::TestPlatform ui;
    const QString platba = QStringLiteral(
        "SPD*1.0*ACC:CZ6508000000192000145399+GIBACZPX*AM:1479.00*CC:CZK*X-VS:2024015*"
        "DT:20240315*MSG:FAKTURA 2024015");
    QStringList t = pageOfOneCode(QStringLiteral("Faktura"));
    // The QR code of the record's payment at bar width "2,00", beside a caption.
    t << QStringLiteral("Z,12,0,400,50,200,200,,16,0,20,0,16777215,0,\"#Platba\",0,0,0")
      << QStringLiteral("Z,1,0,400,20,200,20,Arial,10,0,0,0,0,238,\"QR Platba\",0,0,0");
    // The data has one field, Platba, whose single record's value the code element names as
    // "#Platba".
    brix::test::RunReport r = runReport(t, QStringLiteral("Platba:A\n") + platba + u'\n');
    ASSERT_EQ(r.result, seOk);
    QTemporaryDir dir;
    const QByteArray pdf = pdfOf(r);
    // Like the EAN, the QR code goes out as vector paths, with no image object.
    EXPECT_FALSE(pdf.contains("/Subtype /Image"));
    const QString path = writeTemp(dir, "qr.pdf", pdf);
    const auto ppm =
        runProgram(QStringLiteral("pdftoppm"),
                   {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-png"),
                    QStringLiteral("-singlefile"), path, dir.filePath(QStringLiteral("qr"))});
    ASSERT_EQ(ppm.exitCode, 0) << ppm.err.toStdString();
    const auto scan =
        runProgram(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), QStringLiteral("--raw"),
                                               dir.filePath(QStringLiteral("qr.png"))});
    EXPECT_EQ(scan.exitCode, 0) << scan.err.toStdString();
    EXPECT_EQ(QString::fromUtf8(scan.out).trimmed(), platba);
    // A text printer prints the payment text where the code would stand.
    const QString text = QString::fromLatin1(textGridOutput(r.report->output));
    EXPECT_TRUE(text.contains(QStringLiteral("QR Platba")));
    EXPECT_TRUE(text.simplified().remove(u' ').contains(QStringLiteral("SPD*1.0*ACC:CZ65")))
        << text.toStdString();
}

TEST(Pdf, PagesLookAsTheRendererDrawsThem) {
    brix::TestPlatform ui;
    brix::test::RunReport r = runReport(brix::test::sampleTemplate(), brix::test::sampleData());
    ASSERT_EQ(r.result, seOk);
    QTemporaryDir dir;
    const QString path = writeTemp(dir, "s.pdf", pdfOf(r));
    // The part of page 1 that holds its elements, at the PDF's own 600 dots per inch: 1000 by
    // 200 units from the printable area's corner (the margins 50 and 70).
    const int w = 6000, h = 1200;
    const auto ppm = runProgram(QStringLiteral("pdftoppm"),
                                {"-r", "600", "-f", "1", "-l", "1", "-x", "300", "-y", "420", "-W",
                                 QString::number(w), "-H", QString::number(h), "-png",
                                 "-singlefile", path, dir.filePath("s")});
    ASSERT_EQ(ppm.exitCode, 0);
    const QImage pdfPage(dir.filePath(QStringLiteral("s.png")));
    ASSERT_EQ(pdfPage.size(), QSize(w, h));
    QImage preview(w, h, QImage::Format_RGB32);
    preview.fill(Qt::white);
    {
        QPainter p(&preview);
        // Page 0 is drawn at scale 6.0 to match the crop of pdftoppm's 600 dots per inch. The
        // painter is closed at the block's end, before the pixels are read.
        renderPage(p, r.report->output, 0, 6.0);
    }
    // The same ink, pixel for pixel, but for the edges of antialiased glyphs and lines: a pixel
    // inked in one image and not in the other counts when the other has no ink next to it.
    auto ink = [](const QImage& img, int x, int y) { return qGray(img.pixel(x, y)) < 160; };
    // Looks at the 3 by 3 block around the pixel, clamped at the image's edges.
    auto inkNear = [&](const QImage& img, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (ink(img, std::clamp(x + dx, 0, w - 1), std::clamp(y + dy, 0, h - 1)))
                    return true;
        return false;
    };
    // inkPdf and inkPreview count the inked pixels of each image, and apart counts the differences
    // that have no ink near them in the other image.
    int inkPdf = 0, inkPreview = 0, apart = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool a = ink(pdfPage, x, y), b = ink(preview, x, y);
            inkPdf += a;
            inkPreview += b;
            if (a != b && !inkNear(a ? preview : pdfPage, x, y)) ++apart;
        }
    // Over 100000 inked pixels makes sure the region is not blank. For example, with 200000 the
    // totals may differ by 10000 and fewer than 2000 pixels may stand apart.
    EXPECT_GT(inkPreview, 100000);
    EXPECT_NEAR(inkPdf, inkPreview, inkPreview / 20);
    EXPECT_LT(apart, inkPreview / 100) << inkPdf << " " << inkPreview;
}

TEST(Pdf, JpegPicturesAreKeptAsTheyAreAndTransparencyIsAMask) {
    brix::TestPlatform ui;
    QTemporaryDir dir;
    // A flat-coloured JPEG at quality 90, whose file bytes are read back later and must appear in
    // the PDF.
    QImage photo(64, 32, QImage::Format_RGB32);
    photo.fill(QColor(200, 30, 30));
    ASSERT_TRUE(photo.save(dir.filePath(QStringLiteral("foto.jpg")), "JPEG", 90));
    // Transparent all round but for an opaque blue square, so the picture needs an alpha mask.
    QImage logo(20, 20, QImage::Format_ARGB32);
    logo.fill(Qt::transparent);
    // The temporary painter ends at the semicolon, which finishes the drawing before the save.
    QPainter(&logo).fillRect(QRect(5, 5, 10, 10), Qt::blue);
    ASSERT_TRUE(logo.save(dir.filePath(QStringLiteral("logo.png"))));
    QStringList t{QStringLiteral("I,0,\"Obrázky\""),
                  QStringLiteral("I,1,5,42,5"),
                  QStringLiteral("I,2,0,826,1169,50,50,70,70,1,0"),
                  QStringLiteral("I,3,0,1,200,0"),
                  QStringLiteral("I,3,1,0,0,0"),
                  QStringLiteral("I,3,2,0,0,0"),
                  QStringLiteral("I,3,3,0,0,0"),
                  QStringLiteral("I,3,4,0,0,0"),
                  QStringLiteral("I,6,0,8,8,0,1,0,0")};
    t << QStringLiteral("Z,11,0,0,0,64,32,,1,0,0,0,16777215,1,\"%1\",0,0,0")
             .arg(dir.filePath(QStringLiteral("foto.jpg")));
    t << QStringLiteral("Z,11,0,100,0,20,20,,1,0,0,0,16777215,1,\"%1\",0,0,0")
             .arg(dir.filePath(QStringLiteral("logo.png")));
    brix::test::RunReport r = runReport(t, QStringLiteral("A:A\nx\n"));
    ASSERT_EQ(r.result, seOk);
    const QByteArray pdf = pdfOf(r);
    QFile jpeg(dir.filePath(QStringLiteral("foto.jpg")));
    ASSERT_TRUE(jpeg.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.contains(jpeg.readAll())); // the file's bytes, not re-encoded
    EXPECT_TRUE(pdf.contains("/Filter /DCTDecode"));
    // /SMask carries the PNG's alpha as a separate soft mask.
    EXPECT_TRUE(pdf.contains("/SMask "));
    EXPECT_TRUE(pdf.startsWith("%PDF-1.4\r\n")); // soft masks came with 1.4
    const QString path = writeTemp(dir, "obrazky.pdf", pdf);
    // The mixed pictures and the mask must still pass qpdf's structural check.
    const auto check = runProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();
}
