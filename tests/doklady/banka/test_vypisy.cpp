// The rules of bank statements: sums kept through random edits, locks, the invoice look-up and
// fill, closing against the issued invoices, and an injected storage failure changing nothing.

#include "vypisy.h"

#include "storage_error.h"
#include "table.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>

using namespace brix;
using namespace brix::banka;

namespace {

// Fixture giving each test a fresh database in its own temporary directory, with the statement
// header of key BV/1 already written; member k names that statement.
class VypisyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The database lives inside the temporary directory, so nothing outlives the test.
        db = Database::open(dir.path());
        db->relaxDurability();
        // Must stay the same key as member k, which every helper and test uses for the first
        // statement.
        hlavicka({QStringLiteral("BV"), QStringLiteral("1")});
    }

    // Writes a statement header with status 0, which stavVypisu later reports as the open state.
    // Its date is what novaPolozka gives new items, so every item made through polozka is dated 2
    // April 2025.
    void hlavicka(const KlicVypisu& k) {
        Table h(*db, kHlavickyVypisu);
        h.open();
        h.insert();
        h[QStringLiteral("Druh_Dokl")].setString(k.druh);
        h[QStringLiteral("Cis_Dokl")].setString(k.cislo);
        h[QStringLiteral("Datum")].setValue(QDate(2025, 4, 2));
        h[QStringLiteral("Status")].setInteger(0);
        h.post();
    }

    // Writes an issued invoice. A default zaplaceno leaves the paid field null, which the closing
    // treats as nothing paid yet: invoice 101 ends at 600,00 after one payment of 600.
    void faktura(int cislo, double celkem, QVariant zaplaceno = QVariant()) {
        Table f(*db, kFakturyVydane);
        f.open();
        f.insert();
        f[QStringLiteral("CIS_UCTU")].setInteger(cislo);
        // The total is what the fill and the closing weigh payments against. For example, 1210
        // less 210 paid leaves 1000 to pay.
        f[QStringLiteral("CENA_CELK")].setFloat(celkem);
        f[QStringLiteral("ZAPLACENO")].setValue(zaplaceno);
        // The account, the bank's code and the partner are the values vyplnZFaktury copies into an
        // item. The bank's code, not the bank's name, becomes the item's bank.
        f[QStringLiteral("UCET")].setString(QStringLiteral("19-2000145399"));
        f[QStringLiteral("BANKA")].setString(QStringLiteral("Česká spořitelna"));
        f[QStringLiteral("SM_KOD")].setString(QStringLiteral("0800"));
        // Stored as a number, yet the fill hands it on as the text "12".
        f[QStringLiteral("CIS_FIRMY")].setFloat(12);
        f[QStringLiteral("NAZEV")].setString(QStringLiteral("Barvy Novák"));
        f.post();
    }

    // "paid;full;date" of an invoice.
    std::string stavFaktury(int cislo) {
        Table f(*db, kFakturyVydane);
        f.open();
        if (!f.findKey({cislo})) return "none";
        // The amount has two decimals with the locale's decimal comma. "T" appears only when
        // PLATBA is set, and the date is empty until the invoice is paid in full.
        return (f[QStringLiteral("ZAPLACENO")].asDecimal().toString(2) + QLatin1Char(';') +
                (f[QStringLiteral("PLATBA")].asBoolean() ? QStringLiteral("T") : QString()) +
                QLatin1Char(';') + f[QStringLiteral("Datum_Zaplac")].asString())
            .toStdString();
    }

    // Always builds an item of the fixture's statement k. For other statements the tests call
    // novaPolozka themselves. novaPolozka supplies the defaults, such as the date. Only the
    // direction, amount and invoice reference are set here, and nothing is saved.
    PolozkaVypisu polozka(const QString& pv, double cena, const QString& odkaz = {}) {
        PolozkaVypisu p = novaPolozka(*db, k);
        p.pv = pv;
        p.cena = Decimal::fromDouble(cena);
        p.odkaz = odkaz;
        return p;
    }

    // Every row of the three tables, for "nothing changed".
    QString obsah() {
        QString out;
        for (const QString& a : {kHlavickyVypisu, kPolozkyVypisu, kFakturyVydane}) {
            Table t(*db, a);
            t.open();
            for (t.first(); !t.eof(); t.next()) {
                for (int i = 0; i < t.fieldCount(); ++i)
                    out += t.field(i).asString() + QLatin1Char('|');
                out += QLatin1Char('\n');
            }
        }
        return out;
    }

    // The k-th write to any of the three tables fails (0: none).
    void chybaPriZapisu(int n) {
        // Temporary triggers belong to this connection only and last as long as it does, so they
        // are created once per fixture.
        if (!triggers_) {
            db->exec(QStringLiteral("CREATE TEMP TABLE brix_chyba(n INTEGER, k INTEGER)"));
            db->exec(QStringLiteral("INSERT INTO brix_chyba VALUES (0, 0)"));
            for (const QString& a : {kHlavickyVypisu, kPolozkyVypisu, kFakturyVydane})
                for (const char* akce : {"INSERT", "UPDATE", "DELETE"})
                    db->exec(QStringLiteral("CREATE TEMP TRIGGER ch_%1_%2 BEFORE %2 ON main.%1 "
                                            "BEGIN UPDATE brix_chyba SET n = n + 1; "
                                            "SELECT RAISE(ABORT, 'vynucená chyba') "
                                            "WHERE (SELECT n = k FROM brix_chyba); END")
                                 .arg(db->table(a).sqlName, QString::fromLatin1(akce)));
            triggers_ = true;
        }
        // Restarts the count, so each arming counts writes from the next one on.
        db->exec(QStringLiteral("UPDATE brix_chyba SET n = 0, k = %1").arg(n));
    }

    // Declared before db, so the database is destroyed before its directory is removed.
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    KlicVypisu k{QStringLiteral("BV"), QStringLiteral("1")};
    bool triggers_ = false;
};

// 200 random inserts, changes and deletes, about one step in five with a failure armed at the 1st,
// 2nd or 3rd write. After each step the header sums must match the items. After a thrown failure,
// all three tables must be exactly as before the step.
TEST_F(VypisyTest, RandomEditsKeepTheSumsAndAFailedWriteChangesNothing) {
    // A fixed seed makes every run take the same steps.
    QRandomGenerator rng(7);
    for (int krok = 0; krok < 200; ++krok) {
        const QVector<PolozkaVypisu> pol = polozkyVypisu(*db, k);
        // Changing and deleting need an existing item, so an empty statement always gets an
        // insert.
        const int co = pol.isEmpty() ? 0 : int(rng.bounded(3));
        const QString pred = obsah();
        const bool chyba = rng.bounded(5) == 0;
        // An operation that makes fewer writes than the armed number does not throw. The try block
        // then disarms the counter itself.
        if (chyba) chybaPriZapisu(1 + int(rng.bounded(3)));
        try {
            if (co == 0) {
                ulozPolozku(*db, k,
                            polozka(rng.bounded(2) ? QStringLiteral("P") : QStringLiteral("V"),
                                    rng.bounded(100000) / 100.0));
            } else if (co == 1) {
                // A "P" item turned "V" and back, with a new amount.
                PolozkaVypisu p = pol[int(rng.bounded(pol.size()))];
                p.pv = rng.bounded(2) ? QStringLiteral("P") : QStringLiteral("V");
                // Amounts here lie between -100 and 899.99, so negative amounts are exercised too.
                p.cena = Decimal::fromDouble(rng.bounded(100000) / 100.0 - 100);
                ulozPolozku(*db, k, p);
            } else {
                smazPolozku(*db, k, pol[int(rng.bounded(pol.size()))].porCis);
            }
            if (chyba) chybaPriZapisu(0);
        } catch (const StorageError&) {
            ASSERT_TRUE(chyba);
            chybaPriZapisu(0);
            ASSERT_EQ(obsah(), pred) << "step " << krok;
        }
        // An empty text from kontrolaSouctu means the header's Kredit and Debet agree with the
        // items.
        ASSERT_EQ(kontrolaSouctu(*db, k).toStdString(), "") << "step " << krok;
    }
}

TEST_F(VypisyTest, NumbersLocksAndDeletes) {
    // An empty statement numbers its first item 1. After two saves the next number is 3.
    EXPECT_EQ(dalsiPorCis(*db, k), 1);
    PolozkaVypisu p = polozka(QStringLiteral("P"), 10);
    EXPECT_EQ(p.datum, QDate(2025, 4, 2));
    EXPECT_EQ(p.pv, QStringLiteral("P"));
    ulozPolozku(*db, k, p);
    ulozPolozku(*db, k, polozka(QStringLiteral("V"), 4));
    EXPECT_EQ(dalsiPorCis(*db, k), 3);
    // An item changed from incoming to outgoing moves its amount from Kredit to Debet.
    p.pv = QStringLiteral("V");
    // p keeps its item number, so this save replaces item 1 rather than adding one. Kredit drops
    // to 0 and Debet becomes 10 + 4 = 14, and the statement still has two items at the end.
    ulozPolozku(*db, k, p);
    EXPECT_EQ(kontrolaSouctu(*db, k), QString());
    Table h(*db, kHlavickyVypisu);
    h.open();
    ASSERT_TRUE(h.findKey({k.druh, k.cislo}));
    EXPECT_EQ(h[QStringLiteral("Kredit")].asDecimal(), Decimal());
    EXPECT_EQ(h[QStringLiteral("Debet")].asDecimal(), Decimal(14));

    // An applied item cannot be changed or deleted, nor its statement.
    {
        // Marks item 2 applied by writing Status 1 straight into the table, past ulozPolozku.
        Table t(*db, kPolozkyVypisu);
        t.open();
        ASSERT_TRUE(t.findKey({k.druh, k.cislo, 2}));
        t.edit();
        t[QStringLiteral("Status")].setInteger(1);
        t.post();
    }
    // The item at index 1 is the second item, the one just marked.
    PolozkaVypisu druha = polozkyVypisu(*db, k)[1];
    druha.cena = Decimal(5);
    EXPECT_EQ(ulozPolozku(*db, k, druha), Odmitnuti::PolozkaZauctovana);
    EXPECT_EQ(smazPolozku(*db, k, 2), Odmitnuti::PolozkaZauctovana);
    EXPECT_EQ(smazVypis(*db, k), Odmitnuti::VypisSeZauctovanymi);
    // The refused calls wrote nothing, so the sums still agree.
    EXPECT_EQ(kontrolaSouctu(*db, k), QString());

    // A statement of open items goes with its items.
    const KlicVypisu k2{QStringLiteral("BV"), QStringLiteral("2")};
    // A second statement with one open item, so deleting it is allowed.
    hlavicka(k2);
    ulozPolozku(*db, k2, novaPolozka(*db, k2));
    EXPECT_EQ(smazVypis(*db, k2), Odmitnuti::Zadne);
    // -1 is what stavVypisu returns once the header is gone. Its items are gone too, and the first
    // statement keeps both of its items.
    EXPECT_EQ(stavVypisu(*db, k2), -1);
    EXPECT_TRUE(polozkyVypisu(*db, k2).isEmpty());
    EXPECT_EQ(polozkyVypisu(*db, k).size(), 2);
}

TEST_F(VypisyTest, TheInvoiceLookUpAndFill) {
    // Invoice 2025001 has 1000 left to pay. Invoice 2025002 is paid in full and also has PLATBA
    // set below.
    faktura(2025001, 1210, 210);
    faktura(2025002, 500, 500);
    Table f(*db, kFakturyVydane);
    f.open();
    ASSERT_TRUE(f.findKey({2025002}));
    f.edit();
    f[QStringLiteral("PLATBA")].setBoolean(true);
    f.post();

    // Text that is not a number, an empty text and an unknown number all find nothing.
    EXPECT_FALSE(najdiFakturu(*db, QStringLiteral("20250x1")).nalezena);
    EXPECT_FALSE(najdiFakturu(*db, QString()).nalezena);
    EXPECT_FALSE(najdiFakturu(*db, QStringLiteral("7")).nalezena);
    EXPECT_TRUE(najdiFakturu(*db, QStringLiteral("2025002")).zaplacena);
    EXPECT_EQ(vetaZaplacena(QStringLiteral("2025002")),
              QStringLiteral("Faktura číslo 2025002 je již zaplacena, další platbu nedoporučuji "
                             "zadávat"));
    // Surrounding spaces are dropped before the look-up.
    const FakturaKPlatbe nf = najdiFakturu(*db, QStringLiteral(" 2025001 "));
    ASSERT_TRUE(nf.nalezena);
    PolozkaVypisu p = polozka(QStringLiteral("P"), 0);
    vyplnZFaktury(p, nf);
    EXPECT_EQ(p.odkaz, QStringLiteral("2025001"));
    EXPECT_EQ(p.varSymbol, QStringLiteral("2025001"));
    // The amount filled is the rest still to pay, 1210 - 210 = 1000.
    EXPECT_EQ(p.cena, Decimal(1000));
    EXPECT_EQ(p.banka, QStringLiteral("0800")); // the bank's code, not its name
    EXPECT_EQ(p.ucet, QStringLiteral("19-2000145399"));
    EXPECT_EQ(p.firma, QStringLiteral("12"));
    EXPECT_EQ(p.firmaNazev, QStringLiteral("Barvy Novák"));
    EXPECT_EQ(p.popis, QStringLiteral("Platba fa vydané"));
}

TEST_F(VypisyTest, ClosingAppliesTheIncomingPaymentsOnce) {
    // The closing writes four rows: invoices 101 and 102, and items 1 and 2. Item 3 points to a
    // missing invoice, item 4 has no reference, and item 5 is outgoing, so none of those three is
    // applied.
    faktura(101, 1000);   // paid in two statements
    faktura(102, 300, 0); // over-paid
    ulozPolozku(*db, k, polozka(QStringLiteral("P"), 600, QStringLiteral("101")));
    ulozPolozku(*db, k, polozka(QStringLiteral("P"), 350, QStringLiteral("102")));
    ulozPolozku(*db, k, polozka(QStringLiteral("P"), 50, QStringLiteral("999"))); // no invoice
    ulozPolozku(*db, k, polozka(QStringLiteral("P"), 70));                        // no reference
    ulozPolozku(*db, k, polozka(QStringLiteral("V"), 80, QStringLiteral("101"))); // outgoing

    // A failure anywhere in the closing leaves everything as it was.
    const QString pred = obsah();
    // Failing each of the four writes in turn shows that the closing commits all of them or none.
    for (int n = 1; n <= 4; ++n) { // two invoices and their two items
        chybaPriZapisu(n);
        EXPECT_THROW(uzavriVypis(*db, k), StorageError) << n;
        chybaPriZapisu(0);
        EXPECT_EQ(obsah(), pred) << n;
    }

    const UzavreniVypisu u = uzavriVypis(*db, k);
    // Item 3's bad reference keeps the statement open while the two good items are applied. Items
    // 4 and 5 give no message at all.
    EXPECT_FALSE(u.uzavren);
    EXPECT_EQ(u.zauctovane, 2);
    EXPECT_EQ(u.chybne, QList<int>{3});
    EXPECT_EQ(
        u.zpravy(),
        (QStringList{QStringLiteral("Chyba\tPoložka číslo 3 obsahuje neexistující odkaz fa "
                                    "vydaných,stav nezměněn"),
                     QStringLiteral("Upozornění\tFaktura číslo 102 je přeplacena o 50,00 Kč")}));
    // Invoice 101 has 600 of 1000 paid: not in full and without a date. Invoice 102 is paid in
    // full and dated by its item's date, the statement's 2 April.
    EXPECT_EQ(stavFaktury(101), "600,00;;");
    EXPECT_EQ(stavFaktury(102), "350,00;T;02.04.2025");
    EXPECT_EQ(stavVypisu(*db, k), 0);

    // The reference mended, the second closing applies only that item and closes.
    PolozkaVypisu treti = polozkyVypisu(*db, k)[2];
    treti.odkaz = QStringLiteral("101");
    ulozPolozku(*db, k, treti);
    // Items 1 and 2 are already applied, so only item 3 is applied now. Invoice 101 goes from 600
    // to 650, and with no faulty item left the statement closes with status 1.
    const UzavreniVypisu u2 = uzavriVypis(*db, k);
    EXPECT_TRUE(u2.uzavren);
    EXPECT_EQ(u2.zauctovane, 1);
    EXPECT_EQ(stavFaktury(101), "650,00;;");
    EXPECT_EQ(stavVypisu(*db, k), 1);
    // A third closing only reports that the statement is closed. It applies nothing, so 101 stays
    // at 650.
    const UzavreniVypisu u3 = uzavriVypis(*db, k);
    EXPECT_TRUE(u3.jizUzavren);
    EXPECT_EQ(u3.zpravy(), QStringList{QStringLiteral("Zpráva\tTento doklad je již uzavřen")});
    EXPECT_EQ(stavFaktury(101), "650,00;;");
    // Once closed, the statement refuses edits, deletion and new items.
    EXPECT_EQ(lzeMenitVypis(*db, k), Odmitnuti::VypisUzavrenEdit);
    EXPECT_EQ(smazVypis(*db, k), Odmitnuti::VypisUzavrenSmazat);
    EXPECT_EQ(ulozPolozku(*db, k, polozka(QStringLiteral("P"), 1)), Odmitnuti::VypisUzavrenEdit);

    // A second statement pays the rest: the invoice is paid in full on its date.
    const KlicVypisu k2{QStringLiteral("BV"), QStringLiteral("2")};
    hlavicka(k2);
    // The direction is left as novaPolozka sets it. The invoice reaching its full total shows that
    // this default counts as an incoming payment.
    PolozkaVypisu p = novaPolozka(*db, k2);
    p.cena = Decimal(350);
    p.odkaz = QStringLiteral("101");
    // The item's own date, not the header's, becomes the invoice's payment date.
    p.datum = QDate(2025, 4, 9);
    ulozPolozku(*db, k2, p);
    EXPECT_TRUE(uzavriVypis(*db, k2).uzavren);
    // 650 + 350 reaches the total of 1000, so PLATBA is set and the date is the item's 9 April.
    EXPECT_EQ(stavFaktury(101), "1000,00;T;09.04.2025");
}

} // namespace
