// The banks' statement file: its fields as sliced, the round trip through the writer, every
// refusal naming its line, and the import into the bank statements with the invoice matching.

#include "gpc.h"
#include "import_gpc.h"

#include "codec.h"
#include "database.h"
#include "table.h"
#include "util/ini_file.h"
#include "util/path_resolver.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace brix;
using namespace brix::banka;

namespace {

// A statement of account 1234567890: 10 000,00 + 700,00 - 200,00 = 10 500,00.
const char* kHlavicka = "074"
                        "0000001234567890"
                        "PAVEL NOVÁK S.R.O.  "
                        "010325"
                        "00000001000000+"
                        "00000001050000+"
                        "000000000200000"
                        "000000000700000"
                        "017"
                        "310325"
                        "              ";

// Builds one 128-character 075 item line of account 1234567890; columns: amount at 48, code at 60,
// variable symbol at 61, value date at 91, name padded to 20 at 97, the four-digit code at 118, so
// the fault cases can patch them by offset.
QString polozka(const char* predcisli, const char* cislo, const char* castka, char kod,
                const char* vs, const char* nazev) {
    return QStringLiteral("075") + QLatin1String("0000001234567890") + QLatin1String(predcisli) +
           QLatin1String(cislo) + QLatin1String("0000000000123") + QLatin1String(castka) +
           QLatin1Char(kod) + QLatin1String(vs) + QLatin1String("00") + QLatin1String("0800") +
           QLatin1String("0308") + QLatin1String("0000000777") + QLatin1String("300325") +
           QString::fromUtf8(nazev).leftJustified(20, QLatin1Char(' ')) + QLatin1String("0") +
           QLatin1String("0203") + QLatin1String("310325");
}

// Header, two code-2 credits (500,00 and 200,00, which sum to the header's 700,00) and one code-1
// debit of 200,00, then a 076 line of 128 characters whose 'x' content the reader accepts.
QStringList radkyVypisu() {
    return {QString::fromUtf8(kHlavicka),
            polozka("000019", "2000145399", "000000050000", '2', "0000000042", "ODBĚRATEL A.S."),
            polozka("000000", "0000004711", "000000020000", '2', "0000000043", "Malíř Jan"),
            polozka("000000", "0000009876", "000000020000", '1', "0000000000", "Dodavatel"),
            QStringLiteral("076") + QString(125, QLatin1Char('x'))};
}

// Every line is encoded with the codec's encode and ended with konec, so the same lines can be
// tried with CRLF or LF endings.
QByteArray soubor(const QStringList& radky, const char* konec = "\r\n") {
    QByteArray out;
    for (const QString& r : radky)
        out += encode(r) + konec;
    return out;
}

TEST(Gpc, EveryFieldIsSlicedFromItsColumns) {
    // Both line endings must give identical fields.
    for (const char* konec : {"\r\n", "\n"}) {
        const CteniGpc c = ctiGpc(soubor(radkyVypisu(), konec), QStringLiteral("a.gpc"));
        ASSERT_TRUE(c.ok()) << c.chyba.toStdString();
        ASSERT_EQ(c.vypisy.size(), 1);
        const VypisGpc& v = c.vypisy[0];
        EXPECT_EQ(v.ucet, QStringLiteral("0000001234567890"));
        // The name is read with its trailing padding spaces removed.
        EXPECT_EQ(v.nazev, QStringLiteral("PAVEL NOVÁK S.R.O."));
        EXPECT_EQ(v.datumStarehoZustatku, QDate(2025, 3, 1));
        EXPECT_EQ(v.staryZustatek, 1000000);
        EXPECT_EQ(v.novyZustatek, 1050000);
        EXPECT_EQ(v.obratDebet, 20000);
        EXPECT_EQ(v.obratKredit, 70000);
        EXPECT_EQ(v.cislo, 17);
        EXPECT_EQ(v.datum, QDate(2025, 3, 31));
        EXPECT_EQ(v.radek, 1);
        ASSERT_EQ(v.polozky.size(), 3);
        const PolozkaGpc& p = v.polozky[0];
        EXPECT_EQ(p.predcisliProti, QStringLiteral("000019"));
        EXPECT_EQ(p.cisloProti, QStringLiteral("2000145399"));
        EXPECT_EQ(p.idTransakce, QStringLiteral("0000000000123"));
        EXPECT_EQ(p.castka, 50000);
        EXPECT_EQ(p.kod, Kredit);
        EXPECT_EQ(p.varSymbol, QStringLiteral("0000000042"));
        EXPECT_EQ(p.kodBanky, QStringLiteral("0800"));
        EXPECT_EQ(p.konstSymbol, QStringLiteral("0308"));
        EXPECT_EQ(p.specSymbol, QStringLiteral("0000000777"));
        EXPECT_EQ(p.datumValuty, QDate(2025, 3, 30));
        EXPECT_EQ(p.nazev, QStringLiteral("ODBĚRATEL A.S."));
        EXPECT_EQ(p.datumZauctovani, QDate(2025, 3, 31));
        EXPECT_EQ(p.radek, 2);
        // The counter-account loses leading zeros in both parts and joins them with a dash, as
        // 000019 and 2000145399 give 19-2000145399; an all-zero prefix drops the dash, giving
        // 4711.
        EXPECT_EQ(ucetProti(p), QStringLiteral("19-2000145399"));
        EXPECT_EQ(ucetProti(v.polozky[1]), QStringLiteral("4711"));
        EXPECT_EQ(bezNul(p.varSymbol), QStringLiteral("42"));
        EXPECT_EQ(v.polozky[2].kod, Debet);
        EXPECT_FALSE(v.polozky[2].prijem());
        // The statement number is the year of its date, a slash and the number padded to three
        // digits: 2025 and 17 give 2025/017.
        EXPECT_EQ(cisloVypisu(v), QStringLiteral("2025/017"));
    }
}

TEST(Gpc, SeveralStatementsAndReversalsAddUp) {
    // A second statement whose credit turnover is a credit less its reversal, the debit one a
    // debit less its reversal.
    QStringList r = radkyVypisu();
    // The second header starts from a copy of the first; offsets 45, 60, 75, 90 and 105 are the
    // old balance, new balance, debit turnover, credit turnover and statement number.
    QString h2 = QString::fromUtf8(kHlavicka);
    h2.replace(45, 15, QStringLiteral("00000001050000+"));
    h2.replace(60, 15, QStringLiteral("00000001050000+"));
    h2.replace(75, 15, QStringLiteral("000000000100000"));
    h2.replace(90, 15, QStringLiteral("000000000100000"));
    h2.replace(105, 3, QStringLiteral("018"));
    // Credits: 300,00 less a code-5 reversal of 200,00; debits: 500,00 less a code-4 reversal of
    // 400,00; both turnovers are 100,00, so the old and new balances stay equal.
    r << h2 << polozka("000000", "0000000001", "000000030000", '2', "0000000001", "A")
      << polozka("000000", "0000000001", "000000020000", '5', "0000000001", "A")
      << polozka("000000", "0000000001", "000000050000", '1', "0000000001", "A")
      << polozka("000000", "0000000001", "000000040000", '4', "0000000001", "A");
    // A trailing 0x1A byte after the last line still reads without error.
    const CteniGpc c = ctiGpc(soubor(r) + "\x1a", QStringLiteral("a.gpc"));
    ASSERT_TRUE(c.ok()) << c.chyba.toStdString();
    ASSERT_EQ(c.vypisy.size(), 2);
    EXPECT_EQ(c.vypisy[1].polozky.size(), 4);
    // A code-5 reversal counts as income with a negative signed amount, so it lowers the credit
    // turnover.
    EXPECT_EQ(c.vypisy[1].polozky[1].castkaSeZnamenkem(), -20000);
    EXPECT_TRUE(c.vypisy[1].polozky[1].prijem());
    EXPECT_FALSE(c.vypisy[1].polozky[3].prijem());
}

TEST(Gpc, AFaultRefusesTheWholeFileAndNamesItsLine) {
    struct Pripad {
        int radek;
        int sloupec; // where the fault is planted (0-based), or -1 for a whole-line change
        QString novy;
        int ocekavanyRadek;
        const char* vText;
    };
    const Pripad pripady[] = {
        {2, 48, QStringLiteral("0000000x0000"), 2, "číslici"},      // a letter in the amount
        {2, 91, QStringLiteral("320325"), 2, "datum"},              // the 32nd of March
        {2, 118, QStringLiteral("0978"), 2, "korunách"},            // euros
        {2, 60, QStringLiteral("3"), 2, "kód účtování"},            // an unknown code
        {3, 48, QStringLiteral("000000020001"), 1, "obrat kredit"}, // the sum misses by a heller
        {1, 60, QStringLiteral("00000001050001+"), 1, "zůstatek"},  // balances do not add up
        {1, 59, QStringLiteral("*"), 1, "znaménko"},
        {3, 3, QStringLiteral("0000001234567891"), 3, "jinému účtu"},
        {4, -1, QStringLiteral("075short"), 4, "128"},
        {5, -1, QStringLiteral("099") + QString(125, QLatin1Char(' ')), 5, "typ věty"},
    };
    for (const Pripad& p : pripady) {
        QStringList r = radkyVypisu();
        // Cases number lines from 1, hence the index shift; a negative column replaces the whole
        // line.
        QString& l = r[p.radek - 1];
        if (p.sloupec < 0)
            l = p.novy;
        else
            l.replace(p.sloupec, p.novy.size(), p.novy);
        const CteniGpc c = ctiGpc(soubor(r), QStringLiteral("vypis.gpc"));
        // One fault refuses the whole file: no statement is returned, even ones read before the
        // faulty line.
        ASSERT_FALSE(c.ok()) << p.vText;
        EXPECT_TRUE(c.vypisy.isEmpty());
        EXPECT_EQ(c.radek, p.ocekavanyRadek) << c.chyba.toStdString();
        EXPECT_TRUE(c.chyba.startsWith(
            QStringLiteral("Soubor vypis.gpc, řádek %1: ").arg(p.ocekavanyRadek)))
            << c.chyba.toStdString();
        EXPECT_TRUE(c.chyba.contains(QString::fromUtf8(p.vText))) << c.chyba.toStdString();
    }
    // An item before any statement, an empty file.
    EXPECT_EQ(ctiGpc(soubor(radkyVypisu().mid(1)), QStringLiteral("v")).radek, 1);
    EXPECT_FALSE(ctiGpc(QByteArray(), QStringLiteral("v")).ok());
}

TEST(Gpc, WhatTheWriterWritesReadsBackTheSame) {
    // The fixed seed makes all 50 rounds repeat the same data.
    QRandomGenerator rng(44);
    auto cislice = [&](int n) {
        QString s;
        for (int i = 0; i < n; ++i)
            s += QChar(u'0' + rng.bounded(10));
        return s;
    };
    // The names include diacritics, an empty one and one of exactly 20 characters, the full width
    // of the name field.
    const QString jmena[] = {QStringLiteral("Žluťoučký kůň"), QStringLiteral("ČEZ"), QString(),
                             QStringLiteral("12345678901234567890")};
    for (int kolo = 0; kolo < 50; ++kolo) {
        QVector<VypisGpc> vypisy(1 + rng.bounded(3));
        for (VypisGpc& v : vypisy) {
            v.ucet = cislice(16);
            v.nazev = jmena[rng.bounded(4)];
            v.datumStarehoZustatku = QDate(2000 + rng.bounded(30), 1 + rng.bounded(12), 1);
            v.datum = v.datumStarehoZustatku.addDays(rng.bounded(60));
            v.cislo = rng.bounded(1000);
            // Old balances range from -1000000 to 999999, so negative balances are written and
            // read back too.
            v.staryZustatek = qint64(rng.bounded(2000000)) - 1000000;
            for (int i = rng.bounded(6); i > 0; --i) {
                PolozkaGpc p;
                p.ucet = v.ucet;
                p.predcisliProti = cislice(6);
                p.cisloProti = cislice(10);
                p.idTransakce = cislice(13);
                p.castka = rng.bounded(100000000);
                p.kod = QList<int>{1, 2, 4, 5}[rng.bounded(4)];
                p.varSymbol = cislice(10);
                p.kodBanky = cislice(4);
                p.konstSymbol = cislice(4);
                p.specSymbol = cislice(10);
                p.datumValuty = v.datum;
                p.datumZauctovani = v.datum.addDays(-1);
                p.nazev = jmena[rng.bounded(4)];
                (p.prijem() ? v.obratKredit : v.obratDebet) += p.castkaSeZnamenkem();
                v.polozky.push_back(p);
            }
            v.novyZustatek = v.staryZustatek + v.obratKredit - v.obratDebet;
        }
        const QByteArray bytes = zapisGpc(vypisy);
        const CteniGpc c = ctiGpc(bytes, QStringLiteral("r.gpc"));
        ASSERT_TRUE(c.ok()) << c.chyba.toStdString();
        ASSERT_EQ(c.vypisy.size(), vypisy.size());
        for (int i = 0; i < vypisy.size(); ++i) {
            const VypisGpc &a = vypisy[i], &b = c.vypisy[i];
            EXPECT_EQ(a.ucet, b.ucet);
            EXPECT_EQ(a.nazev, b.nazev);
            EXPECT_EQ(a.staryZustatek, b.staryZustatek);
            EXPECT_EQ(a.novyZustatek, b.novyZustatek);
            EXPECT_EQ(a.obratKredit, b.obratKredit);
            EXPECT_EQ(a.obratDebet, b.obratDebet);
            EXPECT_EQ(a.cislo, b.cislo);
            EXPECT_EQ(a.datum, b.datum);
            ASSERT_EQ(a.polozky.size(), b.polozky.size());
            for (int j = 0; j < a.polozky.size(); ++j) {
                const PolozkaGpc &x = a.polozky[j], &y = b.polozky[j];
                EXPECT_EQ(x.castka, y.castka);
                EXPECT_EQ(x.kod, y.kod);
                EXPECT_EQ(x.varSymbol, y.varSymbol);
                // These fields are compared only as concatenations, so only their digits taken
                // together must survive.
                EXPECT_EQ(x.predcisliProti + x.cisloProti, y.predcisliProti + y.cisloProti);
                EXPECT_EQ(x.kodBanky + x.konstSymbol + x.specSymbol,
                          y.kodBanky + y.konstSymbol + y.specSymbol);
                EXPECT_EQ(x.nazev, y.nazev);
                EXPECT_EQ(x.datumZauctovani, y.datumZauctovani);
            }
        }
        // What is read back writes the same bytes again.
        EXPECT_EQ(zapisGpc(c.vypisy), bytes);
    }
}

// ---- The import

class ImportGpcTest : public ::testing::Test {
protected:
    // Each test gets a fresh database in a temporary directory with issued invoices 42 (1000,
    // unpaid) and 43 (200, paid), both of firm 7, which the items' symbols 42 and 43 match once
    // leading zeros are dropped.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        db = Database::open(dir.path());
        Table f(*db, QStringLiteral("Ext_Ucty\\FaVydane\\Hla_FaV"));
        f.open();
        auto faktura = [&](int cislo, double celkem, bool platba) {
            f.insert();
            f[QStringLiteral("CIS_UCTU")].setInteger(cislo);
            f[QStringLiteral("CENA_CELK")].setFloat(celkem);
            f[QStringLiteral("PLATBA")].setBoolean(platba);
            f[QStringLiteral("CIS_FIRMY")].setFloat(7);
            f[QStringLiteral("NAZEV")].setString(QStringLiteral("Odběratel a.s."));
            f.post();
        };
        faktura(42, 1000, false);
        faktura(43, 200, true);
    }

    std::string dump(const QString& tabulka, const QStringList& pole) {
        return radky(tabulka, pole).join(QLatin1Char('\n')).toStdString();
    }
    QStringList radky(const QString& tabulka, const QStringList& pole) {
        QStringList out;
        Table t(*db, tabulka);
        t.open();
        for (t.first(); !t.eof(); t.next()) {
            QStringList r;
            for (const QString& p : pole)
                r << t[p].asString();
            out << r.join(QLatin1Char('|'));
        }
        return out;
    }

    // The kind callback counts its calls when given a counter, checks it is asked for the account
    // without leading zeros, and always answers BV.
    ImportGpc importuj(const QByteArray& bytes, int* dotazy = nullptr) {
        return importujGpc(*db, bytes, QStringLiteral("vypis.gpc"),
                           [dotazy](const QString& ucet) -> std::optional<QString> {
                               if (dotazy) ++*dotazy;
                               EXPECT_EQ(ucet, QStringLiteral("1234567890"));
                               return QStringLiteral("BV");
                           });
    }

    QTemporaryDir dir;
    std::unique_ptr<Database> db;
};

TEST_F(ImportGpcTest, StatementsItemsAndMatchedInvoicesAsTheyAreKept) {
    int dotazy = 0;
    const ImportGpc v = importuj(soubor(radkyVypisu()), &dotazy);
    ASSERT_TRUE(v.ok) << v.chyba.toStdString();
    // The one statement needs one kind question; item 42 is matched to its unpaid invoice, item 43
    // is counted as already paid, and the debit item counts as neither.
    EXPECT_EQ(dotazy, 1);
    EXPECT_EQ(v.vypisy, 1);
    EXPECT_EQ(v.polozky, 3);
    EXPECT_EQ(v.sparovane, 1);
    EXPECT_EQ(v.zaplacene, 1);
    EXPECT_EQ(v.nesparovane, 0);
    const std::string hlavicky =
        dump(QStringLiteral("Banka\\Banka_Hlav"),
             {"Druh_Dokl", "Cis_Dokl", "Datum", "Popis", "Kredit", "Debet", "Datum_Uc", "Status"});
    // The header takes its number from the statement number, Kredit 700 and Debet 200 from the
    // turnovers, and Status 0, so it is stored open.
    EXPECT_EQ(hlavicky, "BV|2025/017|31.03.2025|Výpis č. 17 PAVEL NOVÁK S.R.O.|700|200|"
                        "31.03.2025|0");
    const std::string polozky =
        dump(QStringLiteral("Banka\\Banka_Pol"),
             {"Druh_Dokl", "Cis_Dokl", "PorCis", "Datum", "P_V", "Popis", "Var_Symbol", "Odkaz",
              "Cena", "Ucet", "Banka", "Firma", "Firma_Nazev", "Status"});
    // Only the matched item gets the reference and the invoice's firm; the all-zero symbol of the
    // debit item is stored empty, and the V item keeps a positive price of 200.
    EXPECT_EQ(polozky, "BV|2025/017|1|31.03.2025|P|ODBĚRATEL A.S.|42|42|500|"
                       "19-2000145399|0800|7|Odběratel a.s.|0\n"
                       "BV|2025/017|2|31.03.2025|P|Malíř Jan|43||200|4711|0800|||0\n"
                       "BV|2025/017|3|31.03.2025|V|Dodavatel|||200|9876|0800|||0");
    // Each note is keyed by statement number and item number, with the symbol as both the found
    // and the expected value.
    EXPECT_EQ(dump(QStringLiteral("Ciselnik\\Kontrola"),
                   {"HlKlicVyr", "Popis_Chyby", "Spat_Hodn", "Spr_Hodn"}),
              "2025/017/1|Platba přiřazena k faktuře vydané|42|42\n"
              "2025/017/2|Faktura vydaná je již zaplacena|43|43");
    // The kind is kept for the account: the next import asks nothing and skips the statement.
    EXPECT_EQ(readIniValue(resolvedFilePath(dir.path(), kSouborDruhuGpc), QStringLiteral("Ucty"),
                           QStringLiteral("1234567890"), QString()),
              QStringLiteral("BV"));
    // The kind stored for the account answers the second import, so the counter stays at 1; the
    // same statement is then skipped, no item is added, and the only note left is the skip note.
    const ImportGpc znovu = importuj(soubor(radkyVypisu()), &dotazy);
    ASSERT_TRUE(znovu.ok);
    EXPECT_EQ(dotazy, 1);
    EXPECT_EQ(znovu.vypisy, 0);
    EXPECT_EQ(znovu.preskocene, 1);
    EXPECT_EQ(radky(QStringLiteral("Banka\\Banka_Pol"), {"PorCis"}).size(), 3);
    EXPECT_EQ(dump(QStringLiteral("Ciselnik\\Kontrola"), {"Popis_Chyby"}),
              "Výpis je již uložen, přeskočen");
}

TEST_F(ImportGpcTest, AFileThatDoesNotReadOrACancelledKindImportsNothing) {
    QStringList r = radkyVypisu();
    r[2].replace(48, 1, QStringLiteral("x"));
    const ImportGpc v = importuj(soubor(r));
    EXPECT_FALSE(v.ok);
    EXPECT_TRUE(v.chyba.startsWith(QStringLiteral("Soubor vypis.gpc, řádek 3: ")));
    // A kind question answered with nothing also refuses the import with a message.
    const ImportGpc zrusen = importujGpc(*db, soubor(radkyVypisu()), QStringLiteral("v.gpc"),
                                         [](const QString&) { return std::nullopt; });
    EXPECT_FALSE(zrusen.ok);
    EXPECT_FALSE(zrusen.chyba.isEmpty());
    // Neither refusal writes headers or items, nor creates the file that keeps kinds per account.
    EXPECT_EQ(dump(QStringLiteral("Banka\\Banka_Hlav"), {"Cis_Dokl"}), "");
    EXPECT_EQ(dump(QStringLiteral("Banka\\Banka_Pol"), {"Cis_Dokl"}), "");
    EXPECT_FALSE(QFile::exists(resolvedFilePath(dir.path(), kSouborDruhuGpc)));
}

} // namespace
