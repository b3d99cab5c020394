// The zeroing on the demo data root: the backup holds the data as they were, the documents are
// gone, and the carried receipts, closed by the posting engine, rebuild every stock level's
// quantity and value exactly with nothing reserved; another copy on the root and Cancel change
// nothing. And the receipts' posting rule a value-only line relies on.

#include "nulovani.h"

#include "database.h"
#include "demo.h"
#include "kontrola_skladu.h"
#include "number_series.h"
#include "query.h"
#include "rodina.h"
#include "table.h"
#include "zauctovani.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace brix;

namespace {

using Zasoby = std::map<std::pair<qint64, QString>, std::pair<Decimal, Decimal>>;

// The stock levels with something in them: (product, warehouse) -> (quantity, value).
Zasoby zasoby(Database& db) {
    Zasoby out;
    Table t(db, QStringLiteral("Sklady\\SklZas"));
    t.open();
    for (t.first(); !t.eof(); t.next()) {
        const Decimal ks = t.field(QStringLiteral("SklZas_ks")).asDecimal();
        const Decimal kc = t.field(QStringLiteral("SklZas_kc")).asDecimal();
        // Rows with both quantity and value zero are left out, so an emptied stock level and an
        // absent one look the same. The std::map orders keys by product number, then warehouse
        // code, so two results are equal under == only when they hold the same pairs with equal
        // Decimal quantity and value.
        if (ks.isZero() && kc.isZero()) continue;
        // Assignment by key means a (product, warehouse) pair met twice keeps the values of the
        // later row.
        out[{t.field(QStringLiteral("Cis_Vyr")).asInteger(),
             t.field(QStringLiteral("Cis_Sklad")).asString()}] = {ks, kc};
    }
    return out;
}

// Opens the table at a backslash-separated address given as a Latin-1 literal and returns its
// record count, so a test can check that a table was emptied or kept.
qint64 pocet(Database& db, const char* adresa) {
    Table t(db, QString::fromLatin1(adresa));
    t.open();
    return t.recordCount();
}

// Each test gets a fresh temporary directory holding the demo data, a Database opened on it and a
// RootLock on the same root. The lock is what Nuluj is handed. The default-constructed movement
// settings are shared by Nuluj and by the posting context the tests build later.
class NulovaniTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(VytvorDemo(dir.path()).ok);
        // With create off, the open relies on VytvorDemo having made the database just before.
        db = Database::open(dir.path(), {.create = false});
        // Members are destroyed in reverse order of declaration, so the lock and then the database
        // go before the temporary directory is removed.
        zamek = std::make_unique<RootLock>(dir.path());
    }
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    std::unique_ptr<RootLock> zamek;
    sklad::NastaveniPohybu nastaveni;
};

TEST_F(NulovaniTest, CarriedReceiptsClosedRebuildTheStockExactly) {
    const Zasoby pred = zasoby(*db);
    // Without stock beforehand, the equality after closing the receipts would hold trivially; the
    // invoice count below guards the deletion check the same way.
    ASSERT_FALSE(pred.empty());
    ASSERT_GT(pocet(*db, "Ext_Ucty\\FaVydane\\Hla_FaV"), 0);
    int otazek = 0;
    // The callback counts each question and answers it with false; the comma expression increments
    // the counter and yields false. With the fixture's lock the only one on the root, Nuluj must
    // not ask at all, which the count of zero confirms.
    const VysledekNulovani v = Nuluj(*db, *zamek, QStringLiteral("SPRAVCE"), nastaveni,
                                     [&](const QString&) { return ++otazek, false; });
    // On any other state the result's error text is printed with the failure.
    ASSERT_EQ(v.stav, VysledekNulovani::Stav::Provedeno) << v.chyba.toStdString();
    EXPECT_EQ(otazek, 0);
    EXPECT_TRUE(
        v.zprava().startsWith(QStringLiteral("Nulování proběhlo, záloha dat je v souboru ")));
    EXPECT_TRUE(v.zprava().endsWith(v.zaloha));
    // The backup lands in a Zaloha directory on the root, under a name starting with brix-.
    EXPECT_TRUE(v.zaloha.contains(QStringLiteral("/Zaloha/brix-")));

    // The backup is the data before.
    {
        QTemporaryDir kopie;
        // QFile::copy does not overwrite an existing file, so the target goes into a fresh
        // directory. There the copy is named brix.sqlite and opened as a root with create and
        // upgrade both off.
        ASSERT_TRUE(QFile::copy(v.zaloha, kopie.filePath(QStringLiteral("brix.sqlite"))));
        auto z = Database::open(kopie.path(), {.create = false, .upgrade = false});
        // The backup holds the same nonzero stock levels and still has issued invoices, so it was
        // written before the documents were deleted.
        EXPECT_EQ(zasoby(*z), pred);
        EXPECT_GT(pocet(*z, "Ext_Ucty\\FaVydane\\Hla_FaV"), 0);
    }
    // These six tables must all be empty on the zeroed root; the address is streamed on failure.
    for (const char* t :
         {"Ext_Ucty\\FaVydane\\Hla_FaV", "Ext_Ucty\\DodListy\\Hla_DL", "Sklady\\SklPol",
          "Banka\\Banka_Pol", "Pokladna\\Obchod\\Stav_Pokl", "Int_Ucty\\Vydej\\Hla_Vyd"})
        EXPECT_EQ(pocet(*db, t), 0) << t;

    // One receipt per warehouse with stock, numbered in a row of the "C" series.
    std::set<QString> sklady;
    // Warehouse codes are collected only from the levels with something in them, since only those
    // warehouses get a receipt.
    for (const auto& [k, h] : pred)
        sklady.insert(k.second);
    // v.prijemky holds one number per such warehouse; its size is a qsizetype, so the set's size
    // is cast before comparing.
    ASSERT_EQ(v.prijemky.size(), qsizetype(sklady.size()));
    // Each number is one above the one before, e.g. 17, 18, 19 for three warehouses; a gap or a
    // repeat fails.
    for (int i = 1; i < v.prijemky.size(); ++i)
        EXPECT_EQ(v.prijemky[i], v.prijemky[i - 1] + 1);

    // The receipts are closed as the posting engine closes any receipt: through a context on the
    // zeroed database with the fixture's settings, using the receipt family's stock part.
    sklad::KontextPohybu kontext(*db, nastaveni);
    sklad::Zauctovani zauctovani(kontext, *doklad::prijemka().sklad);
    for (qint64 c : v.prijemky)
        ASSERT_TRUE(zauctovani.uzavri(int(c), QStringLiteral("0")).ok()) << c;
    // After closing, every (product, warehouse) pair has again exactly the quantity and value it
    // had before zeroing, and no new pair has a nonzero level.
    EXPECT_EQ(zasoby(*db), pred);
    // The table name holds a backslash, so it is quoted as an identifier; the count of levels with
    // a nonzero Rezervace must be zero.
    Query r(*db, QStringLiteral("SELECT count(*) FROM \"Sklady\\SklZas\" WHERE Rezervace <> 0"));
    r.open();
    r.first();
    EXPECT_EQ(r.field(0).asInteger(), 0);
    // KontrolaSkladu over the stock families returns its findings; an empty list means it found
    // nothing.
    EXPECT_EQ(KontrolaSkladu(*db, doklad::rodinySkladu()), QStringList());
}

TEST_F(NulovaniTest, AnotherCopyOnTheRootAndCancelChangeNothing) {
    const Zasoby pred = zasoby(*db);
    const qint64 faktur = pocet(*db, "Ext_Ucty\\FaVydane\\Hla_FaV");
    // A second RootLock on the same root stands for another running copy. This makes Nuluj ask,
    // with the text checked below, whether to retry.
    RootLock druha(dir.path());
    QStringList otazky;
    const VysledekNulovani v =
        Nuluj(*db, *zamek, QStringLiteral("SPRAVCE"), nastaveni, [&](const QString& o) {
            otazky << o;
            // The first question gets true and the second false, so the run asks exactly twice:
            // size 1 < 2 is true, size 2 < 2 is false.
            return otazky.size() < 2; // OK once, then Cancel
        });
    // Cancelling ends in Zruseno with no message to show.
    EXPECT_EQ(v.stav, VysledekNulovani::Stav::Zruseno);
    EXPECT_TRUE(v.zprava().isEmpty());
    EXPECT_EQ(otazky, QStringList(2, QStringLiteral("Nelze nulovat HlaDL - opakovat?")));
    EXPECT_EQ(zasoby(*db), pred);
    EXPECT_EQ(pocet(*db, "Ext_Ucty\\FaVydane\\Hla_FaV"), faktur);
    // No Zaloha directory exists, so the cancel came before any backup was written.
    EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("Zaloha"))).exists());
    // The fixture's own lock is still held after the cancelled run.
    EXPECT_TRUE(zamek->held());
}

// A receipt line of no quantity carries its line total as a value correction of its warehouse.
TEST_F(NulovaniTest, AReceiptLineOfNoQuantityPostsItsValue) {
    // Takes the first entry of the ordered map: the level with the lowest product number, and for
    // it the lowest warehouse code. Its quantity and value are the baseline.
    const auto [klic, hodnoty] = *zasoby(*db).begin();
    Table rada(*db, QStringLiteral("Ciselnik\\Cis_uctu"));
    rada.open();
    // Called with 0, it yields the next number of the C series, which must be positive. The second
    // call passes that number back for the same series before a receipt uses it.
    const qint64 cislo = DalsiCisloUctu(rada, QStringLiteral("C"), QString(), 0);
    ASSERT_GT(cislo, 0);
    DalsiCisloUctu(rada, QStringLiteral("C"), QString(), cislo);
    // The receipt header gets the series number, a total of 25.37, STAV "0", price kind "IP" and
    // the chosen level's warehouse.
    Table h(*db, QStringLiteral("Int_Ucty\\Prijem\\Hla_Prij"));
    h.open();
    h.insert();
    h.field(QStringLiteral("CIS_UCTU")).setInteger(cislo);
    h.field(QStringLiteral("Cena_SklCelk")).setFloat(25.37);
    h.field(QStringLiteral("STAV")).setString(QStringLiteral("0"));
    h.field(QStringLiteral("Druh_Ceny")).setString(QStringLiteral("IP"));
    h.field(QStringLiteral("Cis_Sklad")).setString(klic.second);
    h.post();
    // A single line for the chosen product and warehouse, with quantity 0 and a line price of
    // 25.37, so the line changes only the value.
    Table p(*db, QStringLiteral("Int_Ucty\\Prijem\\Pol_Prij"));
    p.open();
    p.insert();
    p.field(QStringLiteral("CIS_UCTU")).setInteger(cislo);
    p.field(QStringLiteral("PorCis")).setInteger(1);
    p.field(QStringLiteral("Cis_Vyr")).setInteger(klic.first);
    p.field(QStringLiteral("Cis_Sklad")).setString(klic.second);
    p.field(QStringLiteral("Mnozstvi")).setInteger(0);
    p.field(QStringLiteral("Cena_SklC")).setFloat(25.37);
    p.field(QStringLiteral("Stav")).setString(QStringLiteral("P"));
    p.field(QStringLiteral("Druh_Pol")).setString(QStringLiteral("S"));
    p.field(QStringLiteral("Faktor")).setInteger(1);
    p.post();
    sklad::KontextPohybu kontext(*db, nastaveni);
    // The receipt is closed as in the first test, and the close must succeed.
    ASSERT_TRUE(sklad::Zauctovani(kontext, *doklad::prijemka().sklad)
                    .uzavri(int(cislo), QStringLiteral("0"))
                    .ok());
    // at() throws if the pair is no longer among the nonzero levels.
    const auto po = zasoby(*db).at(klic);
    // The quantity stays as it was and the value rises by the line total, e.g. 1000.00 becomes
    // 1025.37. The literal is converted to Decimal so the sum is compared in Decimal.
    EXPECT_EQ(po.first, hodnoty.first);
    EXPECT_EQ(po.second, hodnoty.second + Decimal::fromDouble(25.37));
    // The stock check still finds nothing after the value-only line.
    EXPECT_EQ(KontrolaSkladu(*db, doklad::rodinySkladu()), QStringList());
}

} // namespace
