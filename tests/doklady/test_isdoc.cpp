// The electronic invoice: invoices of the demo (in CZK with several rates, a text line and a
// rounding, an advance invoice, one in euros) valid against the schema (libxml2 and xmllint),
// lines + VAT + rounding = payable, the golden document of one invoice, control characters
// dropped, the UUID kept, refusals that write nothing, the schema check's first error; the
// import of an exported invoice into goods received (lines and totals as exported, products
// by EAN and by order code, unmatched lines left out or kept as text, a supplier unknown by
// IČO refused, a file that is not valid refused with its line).
#include "golden_files.h"
#include "isdoc_command.h"
#include "rodina.h"

#include "database.h"
#include "datacis.h"
#include "demo.h"
#include "faktura.h"
#include "isdoc.h"
#include "isdoc_import.h"
#include "isdoc_schema.h"
#include "rodiny.h"
#include "table.h"
#include "util/nastaveni.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace brix;
using namespace brix::faktura;
using brix::sklad::castkaPole;
using brix::sklad::cisloPole;
using brix::sklad::textPole;

namespace {

// Parses a literal written with a dot and dereferences the parse result directly, so only
// well-formed literals are passed in.
Decimal D(const char* s) {
    return *Decimal::parse(QString::fromLatin1(s));
}

// The sums of the named elements of a document (every occurrence at any depth).
std::map<QString, Decimal> soucty(const QByteArray& xml, const QStringList& jmena) {
    // `cesta` is the stack of open element names. Joined with '/', it is matched against each
    // wanted name as a string suffix. So "TaxTotal/TaxAmount" catches a TaxAmount directly under
    // TaxTotal at any depth, but not one under TaxSubTotal.
    std::map<QString, Decimal> out;
    QXmlStreamReader r(xml);
    QStringList cesta;
    while (!r.atEnd()) {
        const auto t = r.readNext();
        if (t == QXmlStreamReader::StartElement) {
            cesta << r.name().toString();
            const QString jmeno = cesta.join(u'/');
            for (const QString& j : jmena)
                if (jmeno.endsWith(j)) out[j] += *Decimal::parse(r.readElementText());
            // readElementText has already consumed the end tag, so the loop never sees it as an
            // EndElement. The name is popped here instead. When nothing matched, the reader is
            // still on the start tag and nothing is popped.
            if (r.isEndElement()) cesta.removeLast();
        } else if (t == QXmlStreamReader::EndElement) {
            cesta.removeLast();
        }
    }
    // A name that never occurs is absent from the map, so `at` on it throws.
    return out;
}

// Fixed data of a VAT-paying supplier. Fixed values keep the generated document byte-stable
// against its golden file.
UdajeFirmy pevnaFirma() {
    UdajeFirmy u;
    u.Nazev = QStringLiteral("Barvy Laky Kolín s.r.o.");
    u.Ulice = QStringLiteral("Kutnohorská 55");
    u.Mesto = QStringLiteral("Kolín");
    u.PSC = QStringLiteral("280 02");
    u.ICO = QStringLiteral("27145631");
    u.DIC = QStringLiteral("CZ27145631");
    u.Banka = QStringLiteral("Komerční banka");
    u.Ucet = QStringLiteral("19-2000145399/0800");
    u.IBAN = QStringLiteral("CZ6508000000192000145399");
    u.BIC = QStringLiteral("GIBACZPX");
    u.Telefon = QStringLiteral("321 712 345");
    u.PlatceDPH = true;
    return u;
}

PolozkaFaktury radek(int porCis, const char* nazev, const char* mn, const char* cenaC, int sazba,
                     const char* ean = "") {
    // `pcNettoC` is the line total and `pcNetto` is derived as total / quantity, e.g. 623.20 / 4 =
    // 155.80. The quantity must not be zero. The order code becomes "OBJ" plus the line number.
    PolozkaFaktury p;
    p.porCis = porCis;
    p.nazev = QString::fromUtf8(nazev);
    p.druhMn = QStringLiteral("ks");
    p.mnozstvi = D(mn);
    p.pcNettoC = D(cenaC);
    p.pcNetto = p.pcNettoC / p.mnozstvi;
    p.sazba = Decimal(sazba);
    p.ean = QString::fromLatin1(ean);
    p.objCis = QStringLiteral("OBJ%1").arg(porCis);
    return p;
}

// An invoice of 2 rates, a text line and a rounding to whole crowns.
Faktura pevnaFaktura() {
    Faktura f;
    f.cislo = 2024015;
    f.druhFa = QStringLiteral("FV");
    // The fixed UUID and dates keep the output identical from run to run.
    f.uuid = QStringLiteral("5b1c3f7e-2a4d-4e8f-9c10-7d2e6a9b0c31");
    f.vystaveni = QDate(2024, 3, 1);
    f.plneni = QDate(2024, 2, 28);
    f.splatnost = QDate(2024, 3, 15);
    f.oznObj = QStringLiteral("OBJ-77");
    f.odberatel.cislo = 12;
    f.odberatel.ico = QStringLiteral("25596641");
    f.odberatel.dic = QStringLiteral("CZ25596641");
    f.odberatel.nazev = QStringLiteral("Malířství Novák & syn");
    f.odberatel.ulice = QStringLiteral("Dlouhá 12/3");
    f.odberatel.mesto = QStringLiteral("Praha 1");
    f.odberatel.psc = QStringLiteral("110 00");
    f.polozky.push_back(
        radek(1, "Email syntetický S2013 bílý 0,75 l", "4", "623.20", 21, "8594001234562"));
    f.polozky.push_back(radek(2, "Štětec plochý 50 mm", "3", "117.30", 21));
    PolozkaFaktury text;
    text.porCis = 3;
    text.text = true;
    // The \x01 control character is here to check that the export removes it.
    text.nazev = QStringLiteral("Dodáno na stavbu\x01 Kolín");
    f.polozky.push_back(text);
    f.polozky.push_back(radek(4, "Kniha Barvy a laky", "1", "250.00", 12));
    // 740.50 at 21 % (VAT 155.505 raised to 155.60) and 250 at 12 % (30.00): 1176.10 rounded
    // to 1176.
    f.cenaCelk = D("1176");
    return f;
}

TEST(Isdoc, TheGoldenInvoice) {
    // Checked against the schema first, then compared byte for byte with the stored file, so any
    // change in formatting or element order fails.
    const QByteArray xml = IsdocFaktury(pevnaFaktura(), pevnaFirma());
    EXPECT_EQ(ChybaSchematuIsdoc(xml), QString());
    EXPECT_EQ(
        xml, brix::test::goldenBytes(
                 QStringLiteral(BRIX_SOURCE_DIR "/tests/doklady/data/faktura_2024015.isdoc"), xml));
}

TEST(Isdoc, LinesVatAndRoundingMakeThePayableTotal) {
    const QByteArray xml = IsdocFaktury(pevnaFaktura(), pevnaFirma());
    const auto s =
        soucty(xml, {QStringLiteral("InvoiceLine/LineExtensionAmount"),
                     QStringLiteral("TaxTotal/TaxAmount"), QStringLiteral("PayableRoundingAmount"),
                     QStringLiteral("LegalMonetaryTotal/PayableAmount"),
                     QStringLiteral("TaxSubTotal/TaxableAmount")});
    // 740.50 at 21 % plus 250 at 12 % gives 990.50. VAT is 155.60 + 30.00 = 185.60. 990.50 +
    // 185.60 = 1176.10, and the rounding of −0.10 brings it to the payable 1176.
    EXPECT_EQ(s.at(QStringLiteral("InvoiceLine/LineExtensionAmount")), D("990.50"));
    EXPECT_EQ(s.at(QStringLiteral("TaxSubTotal/TaxableAmount")), D("990.50"));
    EXPECT_EQ(s.at(QStringLiteral("TaxTotal/TaxAmount")), D("185.60"));
    EXPECT_EQ(s.at(QStringLiteral("PayableRoundingAmount")), D("-0.10"));
    EXPECT_EQ(s.at(QStringLiteral("InvoiceLine/LineExtensionAmount")) +
                  s.at(QStringLiteral("TaxTotal/TaxAmount")) +
                  s.at(QStringLiteral("PayableRoundingAmount")),
              s.at(QStringLiteral("LegalMonetaryTotal/PayableAmount")));
    // The text line is the note, without its control character; it is no invoice line.
    EXPECT_TRUE(xml.contains("<Note>Dodáno na stavbu Kolín</Note>"));
    EXPECT_FALSE(xml.contains('\x01'));
    // Four items minus the text line make three invoice lines.
    EXPECT_EQ(xml.count("<InvoiceLine>"), 3);
}

TEST(Isdoc, TextsOutsideXmlAndStreets) {
    // Tab, CR and LF stay. Every other C0 control and U+FFFE is removed.
    EXPECT_EQ(TextProXml(u"a\x01\x08\tb\x0B\x1F\r\nc\uFFFE"), QStringLiteral("a\tb\r\nc"));
    // A character beyond the basic plane stays whole; a lone surrogate goes.
    EXPECT_EQ(TextProXml(u"x\U0001F3A8y"), QString::fromUtf8("x\xF0\x9F\x8E\xA8y"));
    EXPECT_EQ(TextProXml(QString(QChar(0xD800)) + u'z'), QStringLiteral("z"));
    using P = std::pair<QString, QString>;
    // By these cases, the last word becomes the number when it starts with a digit, a single word
    // stays the street, and outer and doubled spaces are trimmed.
    EXPECT_EQ(UliceACislo(QStringLiteral("Dlouhá 12/3")), P("Dlouhá", "12/3"));
    EXPECT_EQ(UliceACislo(QStringLiteral("nám. Míru 1a")), P("nám. Míru", "1a"));
    EXPECT_EQ(UliceACislo(QStringLiteral("Lhota")), P("Lhota", ""));
    EXPECT_EQ(UliceACislo(QStringLiteral(" 28. října  5 ")), P("28. října", "5"));
}

TEST(Isdoc, RefusalsNameTheInvoiceAndWhatIsMissing) {
    const UdajeFirmy firma = pevnaFirma();
    Faktura f = pevnaFaktura();
    // Each message starts with the invoice number; the complete invoice gives none.
    EXPECT_EQ(ChybaIsdoc(f, firma), QString());
    f.odberatel.ico.clear();
    // The Czech DIČ still set on the customer does not stand in for the missing IČO.
    EXPECT_EQ(ChybaIsdoc(f, firma), QStringLiteral("Faktura 2024015: odběratel nemá IČO."));
    // A customer abroad has his VAT number instead.
    f.odberatel.dic = QStringLiteral("DE281734590");
    EXPECT_EQ(ChybaIsdoc(f, firma), QString());
    f = pevnaFaktura();
    // Item index 1 has line number 2, which the message quotes.
    f.polozky[1].sazba.reset();
    EXPECT_EQ(ChybaIsdoc(f, firma), QStringLiteral("Faktura 2024015: položka 2 nemá sazbu DPH."));
    // A company that is no VAT payer writes rate 0 and needs no rates.
    UdajeFirmy neplatce = firma;
    neplatce.PlatceDPH = false;
    EXPECT_EQ(ChybaIsdoc(f, neplatce), QString());
    const QByteArray xml = IsdocFaktury(f, neplatce);
    EXPECT_EQ(ChybaSchematuIsdoc(xml), QString());
    // A non-payer's document marks VAT as not applicable and carries no 21 % rate even though the
    // lines had one.
    EXPECT_TRUE(xml.contains("<VATApplicable>false</VATApplicable>"));
    EXPECT_FALSE(xml.contains("<Percent>21</Percent>"));
    f = pevnaFaktura();
    // Removing the first two items and the last one leaves only the text line. Marked as an
    // advance invoice ("FZ"), it is refused for having no priced item.
    f.polozky.erase(f.polozky.begin(), f.polozky.begin() + 2);
    f.polozky.pop_back();
    f.druhFa = QStringLiteral("FZ");
    EXPECT_EQ(ChybaIsdoc(f, firma),
              QStringLiteral("Zálohová faktura 2024015 nemá žádnou položku s cenou."));
    f = pevnaFaktura();
    f.kodMeny = QStringLiteral("EUR");
    // A foreign currency without an exchange rate is refused.
    EXPECT_EQ(ChybaIsdoc(f, firma), QStringLiteral("Faktura 2024015 v měně EUR nemá kurs."));
}

TEST(Isdoc, TheSchemaCheckGivesTheFirstErrorWithItsLine) {
    QByteArray xml = IsdocFaktury(pevnaFaktura(), pevnaFirma());
    QByteArray bad = xml;
    // A date not in ISO form breaks the schema. The error must quote the line of that element: the
    // count of newlines before it, plus one.
    bad.replace("<IssueDate>2024-03-01</IssueDate>", "<IssueDate>1.3.2024</IssueDate>");
    const QString chyba = ChybaSchematuIsdoc(bad);
    const int radek = int(xml.left(xml.indexOf("<IssueDate>")).count('\n')) + 1;
    EXPECT_TRUE(chyba.startsWith(QStringLiteral("řádek %1: ").arg(radek))) << chyba.toStdString();
    EXPECT_TRUE(chyba.contains(QStringLiteral("IssueDate"))) << chyba.toStdString();
    bad = xml;
    // An unknown element name is also reported with a line. A string that is not XML at all gives
    // an error too.
    bad.replace("<UUID>", "<UUIDX>");
    EXPECT_TRUE(ChybaSchematuIsdoc(bad).startsWith(QStringLiteral("řádek ")))
        << ChybaSchematuIsdoc(bad).toStdString();
    EXPECT_FALSE(ChybaSchematuIsdoc("nic").isEmpty());
    // An external entity is not fetched.
    EXPECT_FALSE(ChybaSchematuIsdoc("<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY e SYSTEM "
                                    "\"file:///etc/passwd\">]><Invoice>&e;</Invoice>")
                     .isEmpty());
}

// A demo data root with invoices written as the invoice form writes them.
class IsdocDemo : public ::testing::Test {
protected:
    // The demo data is built once per suite in a temporary directory and shared by every test.
    // Invoices written by one test stay for the later ones, and deleting the directory at the end
    // removes them all.
    static void SetUpTestSuite() {
        dir_ = new QTemporaryDir;
        koren_ = dir_->filePath(QStringLiteral("demo"));
        const VysledekDema demo = VytvorDemo(koren_);
        ASSERT_TRUE(demo.ok) << demo.chyba.toStdString();
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    void SetUp() override {
        // Each test opens its own database handle on the shared root and reads the company data
        // from it.
        db = Database::open(koren_);
        ASSERT_EQ(nactiUdajeFirmy(koren_, firma), StavNacteni::Nacteno);
        Table firmy(*db, QStringLiteral("Ciselnik\\Firmy"));
        firmy.open();
        // The customer is the first firm with an IČO, and the euro customer is the first with
        // currency EUR.
        for (firmy.first(); !firmy.eof(); firmy.next()) {
            if (odberatel == 0 && !textPole(firmy, QStringLiteral("ICO")).isEmpty())
                odberatel = cisloPole(firmy, QStringLiteral("Cis_firmy"));
            if (odberatelEur == 0 && textPole(firmy, QStringLiteral("Kod_Meny")) == u"EUR")
                odberatelEur = cisloPole(firmy, QStringLiteral("Cis_firmy"));
        }
        Table vyr(*db, QStringLiteral("Ciselnik\\Vyrobky"));
        vyr.open();
        // Takes up to 20 products that have an EAN. The tests use indices 0 to 4, hence the
        // required minimum of 5.
        for (vyr.first(); !vyr.eof() && vyrobky.size() < 20; vyr.next())
            if (!textPole(vyr, QStringLiteral("EAN13")).isEmpty())
                vyrobky.push_back(cisloPole(vyr, QStringLiteral("Cis_vyr")));
        ASSERT_NE(odberatel, 0);
        ASSERT_NE(odberatelEur, 0);
        ASSERT_GE(vyrobky.size(), 5u);
    }

    struct Radek {
        // A line whose `vyr` is 0 is written as a text line; the other members are then ignored.
        qint64 vyr = 0; // 0: a text line
        const char* mn = "1";
        const char* cenaC = "0";
        // With no rate (`std::nullopt`), the DPH field is left unset, which is how the refusal
        // tests get an item with no rate.
        std::optional<int> sazba = 21;
        // The line total in the foreign currency. The unit price in that currency is derived from
        // it the same way as in crowns.
        const char* cizi = "0";
    };

    // Writes an invoice; its total is the items' by the invoice's rules, rounded to whole
    // crowns for one in CZK.
    void faktura(qint64 cislo, qint64 firma, const std::vector<Radek>& radky,
                 const QString& druhFa = QStringLiteral("FV"), const QString& mena = QString(),
                 const char* kurs = "1") {
        // The header, the lines and the final total are committed together.
        Database::Transaction tr(*db);
        Table h(*db, QStringLiteral("Ext_Ucty\\FaVydane\\Hla_FaV"));
        h.open();
        h.insert();
        h.field(QStringLiteral("CIS_UCTU")).setInteger(cislo);
        h.field(QStringLiteral("STAV")).setString(QStringLiteral("0"));
        h.field(QStringLiteral("DruhFa")).setString(druhFa);
        h.field(QStringLiteral("CIS_FIRMY")).setInteger(firma);
        h.setFieldValue(h.fieldIndex(QStringLiteral("DAT_VYSTAV")),
                        QDateTime(QDate(2024, 5, 2), QTime(0, 0)));
        h.setFieldValue(h.fieldIndex(QStringLiteral("DAT_PLN")),
                        QDateTime(QDate(2024, 5, 2), QTime(0, 0)));
        h.setFieldValue(h.fieldIndex(QStringLiteral("DAT_SPLATN")),
                        QDateTime(QDate(2024, 5, 16), QTime(0, 0)));
        if (!mena.isEmpty()) h.field(QStringLiteral("KOD_MENY")).setString(mena);
        h.field(QStringLiteral("KURS")).setDecimal(D(kurs));
        h.post();
        Table p(*db, QStringLiteral("Ext_Ucty\\FaVydane\\Pol_Fav"));
        p.open();
        Table vyr(*db, QStringLiteral("Ciselnik\\Vyrobky"));
        // findKey then looks products up by their number alone.
        vyr.setIndexName(QString());
        vyr.open();
        int porCis = 0;
        for (const Radek& r : radky) {
            p.insert();
            p.field(QStringLiteral("CIS_UCTU")).setInteger(cislo);
            p.field(QStringLiteral("PORCIS")).setInteger(++porCis);
            if (r.vyr == 0) {
                p.field(QStringLiteral("TEXT")).setBoolean(true);
                p.field(QStringLiteral("NAZEV")).setString(QStringLiteral("Poznámka k dodávce"));
            } else {
                EXPECT_TRUE(vyr.findKey({r.vyr}));
                p.field(QStringLiteral("CIS_VYR")).setInteger(r.vyr);
                // Name, order code and unit are copied from the product, so the export shows real
                // catalogue data.
                for (const char* pole : {"NAZEV", "OBJCIS", "DRUHMN"})
                    p.field(QString::fromLatin1(pole))
                        .setString(textPole(vyr, QString::fromLatin1(pole)));
                p.field(QStringLiteral("MNOZSTVI")).setDecimal(D(r.mn));
                p.field(QStringLiteral("PC_NETTOC")).setDecimal(D(r.cenaC));
                // Unit price = line total / quantity, e.g. 623.20 / 4 = 155.80.
                p.field(QStringLiteral("PC_NETTO")).setDecimal(D(r.cenaC) / D(r.mn));
                p.field(QStringLiteral("FAKTOR")).setDecimal(Decimal(1));
                if (r.sazba) p.field(QStringLiteral("DPH")).setDecimal(Decimal(*r.sazba));
                p.field(QStringLiteral("CENA_CIZIC")).setDecimal(D(r.cizi));
                p.field(QStringLiteral("CENA_CIZI")).setDecimal(D(r.cizi) / D(r.mn));
            }
            p.post();
        }
        CteniFaktur cteni(*db);
        // The total is taken from the invoice read back through the same summary the export uses,
        // so it follows the invoice's own rounding rules.
        const SouhrnFaktury s = Souhrn(*cteni.nacti(cislo));
        Decimal celkem = s.zaklad + s.dph;
        if (mena.isEmpty())
            celkem = Decimal(static_cast<long long>((celkem + D("0.5")).truncated()));
        // The header is found again and edited, because the total is known only after the lines
        // are posted.
        EXPECT_TRUE(h.findKey({cislo}));
        h.edit();
        h.field(QStringLiteral("CENA_CELK")).setDecimal(celkem);
        h.post();
        tr.commit();
    }

    QString uuidFaktury(qint64 cislo) {
        Table h(*db, QStringLiteral("Ext_Ucty\\FaVydane\\Hla_FaV"));
        h.open();
        // Returns an empty string for an unknown invoice as well as for one with no stored UUID.
        return h.findKey({cislo}) ? textPole(h, QStringLiteral("ISDOC_UUID")) : QString();
    }

    static QTemporaryDir* dir_;
    static QString koren_;
    std::unique_ptr<Database> db;
    UdajeFirmy firma;
    qint64 odberatel = 0, odberatelEur = 0;
    std::vector<qint64> vyrobky;
};

QTemporaryDir* IsdocDemo::dir_ = nullptr;
QString IsdocDemo::koren_;

TEST_F(IsdocDemo, EveryInvoiceIsValidAndKeepsItsUuid) {
    // Invoice 101 mixes rates 21, 12 and 0 with a text line, 102 is an advance invoice, and 103 is
    // billed in euros at a rate of 25.
    faktura(101, odberatel,
            {{vyrobky[0], "4", "623.20", 21},
             {vyrobky[1], "3", "117.33", 12},
             {0},
             {vyrobky[2], "10", "99.90", 0}});
    faktura(102, odberatel, {{vyrobky[3], "1", "1000", 21}}, QStringLiteral("FZ"));
    faktura(103, odberatelEur, {{vyrobky[4], "2", "2066", 21, "82.64"}}, QStringLiteral("FV"),
            QStringLiteral("EUR"), "25");
    QTemporaryDir out;
    // Files come back in the order the numbers were asked for, each named after its invoice
    // number.
    const VysledekExportuIsdoc v = ExportIsdoc(*db, firma, {101, 102, 103}, out.path());
    ASSERT_EQ(v.chyba, QString());
    ASSERT_EQ(v.soubory.size(), 3);
    QStringList uuid;
    for (const QString& s : v.soubory) {
        SCOPED_TRACE(s.toStdString());
        QFile f(s);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray xml = f.readAll();
        EXPECT_EQ(ChybaSchematuIsdoc(xml), QString());
        uuid << QRegularExpression(QStringLiteral("<UUID>([^<]*)</UUID>"))
                    .match(QString::fromUtf8(xml))
                    .captured(1);
    }
    EXPECT_EQ(QFileInfo(v.soubory[0]).fileName(), QStringLiteral("101.isdoc"));
    // The advance invoice is type 4, the one in euros has its currency, rate and CZK VAT.
    QFile zal(v.soubory[1]);
    ASSERT_TRUE(zal.open(QIODevice::ReadOnly));
    EXPECT_TRUE(zal.readAll().contains("<DocumentType>4</DocumentType>"));
    QFile eur(v.soubory[2]);
    ASSERT_TRUE(eur.open(QIODevice::ReadOnly));
    const QByteArray e = eur.readAll();
    EXPECT_TRUE(e.contains("<ForeignCurrencyCode>EUR</ForeignCurrencyCode>"));
    EXPECT_TRUE(e.contains("<CurrRate>25.00</CurrRate>"));
    const auto s =
        soucty(e, {QStringLiteral("TaxTotal/TaxAmount"), QStringLiteral("TaxTotal/TaxAmountCurr"),
                   QStringLiteral("LegalMonetaryTotal/PayableAmountCurr")});
    // 2066 at 21 % is 433.86, raised to 433.90 CZK. In euros, 82.64 × 0.21 = 17.3544, giving
    // 17.35, and 82.64 + 17.35 = 99.99 payable.
    EXPECT_EQ(s.at(QStringLiteral("TaxTotal/TaxAmount")), D("433.90"));
    EXPECT_EQ(s.at(QStringLiteral("TaxTotal/TaxAmountCurr")), D("17.35"));
    EXPECT_EQ(s.at(QStringLiteral("LegalMonetaryTotal/PayableAmountCurr")), D("99.99"));

    // The UUIDs are stored with the invoices; a second export gives the same ones.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(uuidFaktury(101 + i), uuid[i]);
    // The three stored UUIDs are all distinct.
    EXPECT_EQ(uuid.size(), QSet<QString>(uuid.begin(), uuid.end()).size());
    // Exporting again over the same directory reuses the stored UUID instead of making a new one.
    const VysledekExportuIsdoc znovu = ExportIsdoc(*db, firma, {101}, out.path());
    ASSERT_EQ(znovu.chyba, QString());
    QFile f(znovu.soubory[0]);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains(("<UUID>" + uuid[0] + "</UUID>").toUtf8()));

    // An independent validator agrees.
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    // The test fails if xmllint is not on PATH. It validates all three files against the bundled
    // schema and waits at most 60 seconds.
    ASSERT_FALSE(xmllint.isEmpty()) << "libxml2-utils (scripts/deps.sh) is not installed";
    QProcess p;
    p.start(xmllint, QStringList{QStringLiteral("--noout"), QStringLiteral("--schema"),
                                 QStringLiteral(BRIX_SOURCE_DIR
                                                "/doklady/faktury/isdoc/isdoc-invoice-6.0.2.xsd")} +
                         v.soubory);
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

TEST_F(IsdocDemo, ARefusedInvoiceStopsTheExportBeforeAnythingIsWritten) {
    faktura(201, odberatel, {{vyrobky[0], "1", "100", 21}});
    faktura(202, odberatel, {{vyrobky[1], "1", "100", std::nullopt}});
    QTemporaryDir out;
    // Every invoice is checked before anything is written. The errors of 202 (no rate) and 299
    // (missing) are joined by newlines in request order, and the valid 201 is not exported either.
    const VysledekExportuIsdoc v = ExportIsdoc(*db, firma, {201, 202, 299}, out.path());
    EXPECT_EQ(v.chyba, QStringLiteral("Faktura 202: položka 1 nemá sazbu DPH.\n"
                                      "Faktura 299 neexistuje."));
    EXPECT_TRUE(v.soubory.isEmpty());
    EXPECT_TRUE(QDir(out.path()).isEmpty());
    // Not even a UUID was stored.
    EXPECT_EQ(uuidFaktury(201), QString());
    // A directory that cannot be written leaves no file behind.
    const VysledekExportuIsdoc w =
        ExportIsdoc(*db, firma, {201}, out.filePath(QStringLiteral("neni/tu")));
    EXPECT_TRUE(w.chyba.startsWith(QStringLiteral("Soubor \""))) << w.chyba.toStdString();
}

TEST_F(IsdocDemo, AnExportedInvoiceImportsAsGoodsReceivedWithItsLinesAndTotals) {
    faktura(301, odberatel,
            {{vyrobky[0], "4", "623.20", 21},
             {vyrobky[1], "3", "117.30", 21},
             {0},
             {vyrobky[2], "10", "99.90", 0}});
    // The supplier is the customer of the exported invoice: the file's supplier is our own
    // company, so a partner with its IČO stands for it.
    {
        Table firmy(*db, QStringLiteral("Ciselnik\\Firmy"));
        firmy.open();
        // The partner is inserted only if no firm with our IČO exists yet, so running this again
        // adds nothing.
        if (!firmy.locate(QStringLiteral("ICO"), {firma.ICO})) {
            firmy.insert();
            firmy.field(QStringLiteral("Cis_firmy")).setInteger(9901);
            firmy.field(QStringLiteral("Zkr_nazev")).setString(QStringLiteral("BLKOLIN"));
            firmy.field(QStringLiteral("Nazev")).setString(firma.Nazev);
            firmy.field(QStringLiteral("ICO")).setString(firma.ICO);
            firmy.field(QStringLiteral("Cis_obor")).setInteger(1);
            firmy.post();
        }
    }
    QTemporaryDir out;
    const VysledekExportuIsdoc v = ExportIsdoc(*db, firma, {301}, out.path());
    ASSERT_EQ(v.chyba, QString());
    TDataCis dm(*db);
    // With `Vynechat`, lines that match no product are left out. Here all three priced lines
    // match, and the text line is not counted.
    const VysledekImportuIsdoc r = ImportIsdocDodavky(dm, v.soubory[0], NesparovaneRadky::Vynechat);
    ASSERT_EQ(r.chyba, QString());
    ASSERT_GT(r.cislo, 0);
    EXPECT_EQ(r.polozek, 3);
    EXPECT_TRUE(r.nesparovane.isEmpty());
    Table h(*db, doklad::dodavka().hlavicka);
    h.open();
    ASSERT_TRUE(h.findKey({r.cislo}));
    EXPECT_EQ(textPole(h, QStringLiteral("STAV")), QStringLiteral("0"));
    // The variable symbol is the exported invoice's number, and the IČO is our own.
    EXPECT_EQ(textPole(h, QStringLiteral("Var_Symbol")), QStringLiteral("301"));
    EXPECT_EQ(textPole(h, QStringLiteral("ICO")), firma.ICO);
    // 623.20 + 117.30 at 21 % (VAT 155.505 raised to 155.60) and 99.90 at 0 %.
    EXPECT_EQ(castkaPole(h, QStringLiteral("Zaklad")), D("840.40"));
    EXPECT_EQ(castkaPole(h, QStringLiteral("DPH")), D("155.60"));
    // 623.20 + 117.30 + 99.90 = 840.40, and adding the VAT of 155.60 gives 996.00.
    EXPECT_EQ(castkaPole(h, QStringLiteral("Cena_Celk")), D("996.00"));
    Table p(*db, doklad::dodavka().polozky);
    p.open();
    // Only the lines of the new receipt, read in key order, must equal the exported lines one for
    // one.
    p.setRange({r.cislo}, {r.cislo});
    std::vector<std::tuple<qint64, Decimal, Decimal, Decimal>> radky;
    for (p.first(); !p.eof(); p.next())
        radky.emplace_back(
            cisloPole(p, QStringLiteral("Cis_Vyr")), castkaPole(p, QStringLiteral("Mnozstvi")),
            castkaPole(p, QStringLiteral("PC_NettoC")), castkaPole(p, QStringLiteral("DPH")));
    using R = std::tuple<qint64, Decimal, Decimal, Decimal>;
    EXPECT_EQ(radky, (std::vector<R>{R{vyrobky[0], D("4"), D("623.20"), D("21")},
                                     R{vyrobky[1], D("3"), D("117.30"), D("21")},
                                     R{vyrobky[2], D("10"), D("99.90"), D("0")}}));
}

TEST_F(IsdocDemo, UnmatchedLinesGoToTheCheckTableAndAreLeftOutOrKeptAsText) {
    // A supplier's invoice: one line by EAN, one by the order code, one unknown.
    Faktura f = pevnaFaktura();
    // Removing the text line leaves line numbers 1, 2 and 4.
    f.polozky.erase(f.polozky.begin() + 2); // no text line
    Table vyr(*db, QStringLiteral("Ciselnik\\Vyrobky"));
    vyr.setIndexName(QString());
    vyr.open();
    ASSERT_TRUE(vyr.findKey({vyrobky[0]}));
    // The first line matches by its real EAN. The second has no EAN and matches by order code. The
    // third has an EAN and an order code that no product has.
    f.polozky[0].ean = textPole(vyr, QStringLiteral("EAN13"));
    ASSERT_TRUE(vyr.findKey({vyrobky[1]}));
    f.polozky[1].ean.clear();
    f.polozky[1].objCis = textPole(vyr, QStringLiteral("ObjCis"));
    f.polozky[2].ean = QStringLiteral("8590000000001");
    f.polozky[2].objCis = QStringLiteral("NEZNAMY");
    // The total is left unrounded at 1176.10.
    f.cenaCelk = D("1176.10");
    UdajeFirmy dodavatel = pevnaFirma();
    // This IČO belongs to no firm in the directory, so the import cannot find the supplier by
    // itself.
    dodavatel.ICO = QStringLiteral("47114983");
    QTemporaryDir out;
    const QString soubor = out.filePath(QStringLiteral("dodavatel.isdoc"));
    {
        QFile w(soubor);
        ASSERT_TRUE(w.open(QIODevice::WriteOnly));
        w.write(IsdocFaktury(f, dodavatel));
    }
    TDataCis dm(*db);
    // The supplier's IČO is no partner's: refused, nothing written; with a partner chosen it
    // goes.
    Table h(*db, doklad::dodavka().hlavicka);
    h.open();
    // The record count before the refused import proves that the refusal wrote no header.
    const int predtim = h.recordCount();
    VysledekImportuIsdoc r = ImportIsdocDodavky(dm, soubor, NesparovaneRadky::Vynechat);
    EXPECT_EQ(r.chyba,
              QStringLiteral("Dodavatel s IČO 47114983 není v adresáři firem, vyberte ho."));
    h.refresh();
    EXPECT_EQ(h.recordCount(), predtim);

    Table kontrola(*db, QStringLiteral("Ciselnik\\Kontrola"));
    kontrola.open();
    const int radkuKontroly = kontrola.recordCount();
    // With a supplier given explicitly, the import goes through. The unknown line is reported by
    // its line number in the file, 4, with its name and EAN, and one check row keyed by that EAN
    // is added.
    r = ImportIsdocDodavky(dm, soubor, NesparovaneRadky::Vynechat, odberatel);
    ASSERT_EQ(r.chyba, QString());
    EXPECT_EQ(r.polozek, 2);
    EXPECT_EQ(r.nesparovane,
              QStringList{QStringLiteral("řádek 4: Kniha Barvy a laky (8590000000001)")});
    kontrola.refresh();
    EXPECT_EQ(kontrola.recordCount(), radkuKontroly + 1);
    EXPECT_TRUE(kontrola.locate(QStringLiteral("HlKlicVyr"), {QStringLiteral("8590000000001")}));
    // Kept as text: the line's name without amounts, the totals without it.
    r = ImportIsdocDodavky(dm, soubor, NesparovaneRadky::JakoText, odberatel);
    ASSERT_EQ(r.chyba, QString());
    EXPECT_EQ(r.polozek, 3);
    Table p(*db, doklad::dodavka().polozky);
    p.open();
    ASSERT_TRUE(p.findKey({r.cislo, 3}));
    EXPECT_TRUE(p.field(QStringLiteral("Text")).asBoolean());
    EXPECT_EQ(textPole(p, QStringLiteral("Nazev")), QStringLiteral("Kniha Barvy a laky"));
    ASSERT_TRUE(p.findKey({r.cislo, 2}));
    EXPECT_EQ(cisloPole(p, QStringLiteral("Cis_Vyr")), vyrobky[1]);
    h.refresh();
    ASSERT_TRUE(h.findKey({r.cislo}));
    EXPECT_EQ(castkaPole(h, QStringLiteral("Zaklad")), D("740.50"));

    // A file that is not valid is refused with its line.
    QFile w(soubor);
    ASSERT_TRUE(w.open(QIODevice::WriteOnly));
    // Removing the invoice's ID element breaks the schema. The import reports the line and creates
    // no receipt (number 0).
    w.write(IsdocFaktury(f, dodavatel).replace("<ID>2024015</ID>", ""));
    w.close();
    r = ImportIsdocDodavky(dm, soubor, NesparovaneRadky::Vynechat, odberatel);
    EXPECT_TRUE(r.chyba.startsWith(QStringLiteral("Soubor neodpovídá schématu ISDOC, řádek ")))
        << r.chyba.toStdString();
    EXPECT_EQ(r.cislo, 0);
}

// The command line: one invoice into a file, a period into a directory, the import, and the
// exit codes of a refusal and of a wrong command line.
TEST_F(IsdocDemo, TheCommandLineExportsAndImports) {
    faktura(401, odberatel, {{vyrobky[0], "2", "311.60", 21}});
    faktura(402, odberatel, {{vyrobky[1], "1", "50", std::nullopt}});
    // This test's handle is closed before the command opens the data root by itself.
    db.reset();
    QTemporaryDir out;
    QString o, e;
    // Runs the command with its output and errors captured into `o` and `e`, and returns the exit
    // code: 0 on success, 1 for a refusal, 2 for a wrong command line.
    auto spust = [&](const QStringList& a) {
        o.clear();
        e.clear();
        QTextStream so(&o), se(&e);
        const int rc = admin::runIsdocCommand(a, so, se);
        so.flush();
        se.flush();
        return rc;
    };
    const QString soubor = out.filePath(QStringLiteral("f401.isdoc"));
    EXPECT_EQ(spust({koren_, "faktura", "isdoc", "401", soubor}), 0) << e.toStdString();
    QFile f(soubor);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(ChybaSchematuIsdoc(f.readAll()), QString());
    // The period holds 401 and 402 (and the invoices of the other tests): 402 has no rate.
    EXPECT_EQ(spust({koren_, "faktura", "isdoc", "--od", "2024-05-01", "--do", "2.5.2024",
                     out.filePath(QStringLiteral("obdobi"))}),
              1);
    EXPECT_TRUE(e.contains(QStringLiteral("Faktura 402: položka 1 nemá sazbu DPH.")))
        << e.toStdString();
    EXPECT_TRUE(QDir(out.filePath(QStringLiteral("obdobi"))).isEmpty());
    // A period with no invoices is no error: exit 0 and a message on output.
    EXPECT_EQ(
        spust({koren_, "faktura", "isdoc", "--od", "2024-06-01", "--do", "2024-06-30", out.path()}),
        0);
    EXPECT_EQ(o, QStringLiteral("V období nejsou žádné faktury.\n"));
    // The import names the supplier by its firm number, because the file's supplier IČO is our own
    // company's.
    EXPECT_EQ(spust({koren_, "dodavka", "isdoc-import", soubor, "--dodavatel",
                     QString::number(odberatel)}),
              0)
        << e.toStdString();
    EXPECT_TRUE(o.startsWith(QStringLiteral("Příjem zboží "))) << o.toStdString();
    // A non-numeric invoice number and an import without a file are both command-line errors.
    EXPECT_EQ(spust({koren_, "faktura", "isdoc", "x", soubor}), 2);
    EXPECT_EQ(spust({koren_, "dodavka", "isdoc-import"}), 2);
}

} // namespace
