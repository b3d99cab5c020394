// A storage failure at any write of a closing, correction or reversal leaves every table as it
// was: the failure is injected by triggers that make the k-th write of the run fail, for every k
// until the operation goes through; on both stores. On the server the connection is also
// killed at the k-th write (its backend terminated): nothing is half-written, and the next
// action connects again.
#include "sklad_fixture.h"

#include "catalogue.h"
#include "query.h"

namespace brix::test {
namespace {

const RodinaDokladu& P = *doklad::prijemka().sklad;
const RodinaDokladu& V = *doklad::vydejka().sklad;
const RodinaDokladu& Z = *doklad::dodavka().sklad;
const RodinaDokladu& D = *doklad::dodaciList().sklad;
const RodinaDokladu& K = *doklad::pokladna().sklad;

// What the k-th write (insert, update or delete of any table of the root) does: fails, or on
// the server kills the connection; 0 does nothing.
enum class Nehoda { Chyba, Odpojeni };

// Made once per connection (SQLite: temporary triggers) or per database (the server).
class VynucenaChyba {
public:
    VynucenaChyba(Database& db, bool server) : db_(db), server_(server) {
        if (!server) {
            db.exec("CREATE TEMP TABLE brix_chyba(n INTEGER, k INTEGER)");
            db.exec("INSERT INTO brix_chyba VALUES (0, 0)");
            for (const TableDef& t : db.catalogue().tables())
                for (const char* akce : {"INSERT", "UPDATE", "DELETE"})
                    db.exec(QStringLiteral("CREATE TEMP TRIGGER chyba_%1_%2 BEFORE %2 ON main.%1 "
                                           "BEGIN UPDATE brix_chyba SET n = n + 1; "
                                           "SELECT RAISE(ABORT, 'vynucená chyba zápisu') "
                                           "WHERE (SELECT n = k FROM brix_chyba); END")
                                .arg(t.sqlName, QString::fromLatin1(akce)));
            return;
        }
        // The count of the writes is a setting of the session: the rollback of a failed run
        // takes its counting back, as with the SQLite table.
        db.exec("CREATE OR REPLACE FUNCTION brix_chyba() RETURNS trigger LANGUAGE plpgsql AS $$ "
                "DECLARE k int := coalesce(nullif(current_setting('brix.chyba_k', true), ''), "
                "'0')::int; n int := coalesce(nullif(current_setting('brix.chyba_n', true), ''), "
                "'0')::int + 1; BEGIN "
                "PERFORM set_config('brix.chyba_n', n::text, false); "
                "IF k > 0 AND n = k THEN "
                "IF current_setting('brix.chyba_jak', true) = 'odpojeni' THEN "
                "PERFORM pg_terminate_backend(pg_backend_pid()); PERFORM pg_sleep(5); "
                "END IF; RAISE EXCEPTION 'vynucená chyba zápisu'; END IF; "
                "RETURN coalesce(NEW, OLD); END $$");
        for (const TableDef& t : db.catalogue().tables())
            db.exec(QStringLiteral("CREATE TRIGGER chyba BEFORE INSERT OR UPDATE OR DELETE ON %1 "
                                   "FOR EACH ROW EXECUTE FUNCTION brix_chyba()")
                        .arg(t.sqlName));
    }
    // The triggers stay; a k of 0 never fires. The setting is made again on every run (a killed
    // connection's settings go with it).
    void priZapisu(int k, Nehoda jak = Nehoda::Chyba) {
        if (!server_) {
            db_.exec(QStringLiteral("UPDATE brix_chyba SET n = 0, k = %1").arg(k));
            return;
        }
        db_.exec(QStringLiteral("SELECT set_config('brix.chyba_n', '0', false), "
                                "set_config('brix.chyba_k', '%1', false), "
                                "set_config('brix.chyba_jak', '%2', false)")
                     .arg(k)
                     .arg(jak == Nehoda::Odpojeni ? "odpojeni" : "chyba"));
    }

private:
    Database& db_;
    bool server_;
};

// Every record of every table, as text.
QString obsah(Database& db) {
    QString out;
    for (const TableDef& t : db.catalogue().tables()) {
        Query q(db, QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(t.address()));
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            out += t.sqlName + QLatin1Char(':');
            for (int i = 0; i < q.fieldCount(); ++i)
                out += q.field(i).asString() + QLatin1Char('|');
            out += QLatin1Char('\n');
        }
    }
    return out;
}

class ChybyZapisu : public SkladNaObou {
protected:
    void TearDown() override {
        chyba_.reset();
        SkladTest::TearDown();
    }
    // Runs the operation with a failure at its 1st, 2nd, ... write until it goes through; each
    // failed run must leave every table as it was and say so.
    void kazdyZapis(const std::function<VysledekPohybu()>& akce, const QString& textSelhani,
                    Nehoda jak = Nehoda::Chyba) {
        const QString pred = obsah(*db);
        int k = 1;
        if (!chyba_) chyba_ = std::make_unique<VynucenaChyba>(*db, naServeru());
        const QString duvod = jak == Nehoda::Chyba
                                  ? QStringLiteral("vynucená chyba zápisu")
                                  : QStringLiteral("Spojení s databázovým serverem bylo přerušeno");
        {
            VynucenaChyba& chyba = *chyba_;
            for (;; ++k) {
                ASSERT_LT(k, 2000) << "the operation never went through";
                chyba.priZapisu(k, jak);
                const VysledekPohybu v = akce();
                if (v.ok()) break;
                ASSERT_EQ(v.vysledek, Vysledek::ChybaUlozeni) << "zápis " << k;
                ASSERT_EQ(v.zpravy.size(), 2u);
                ASSERT_TRUE(v.zpravy[0].text.contains(duvod))
                    << "zápis " << k << ": " << v.zpravy[0].text.toStdString() << " "
                    << (v.chyba ? v.chyba->table().toStdString() : std::string());
                EXPECT_EQ(v.zpravy[1], (Zprava{"Chyba", textSelhani}));
                // The next action (of a killed connection: on a new one) finds every table as it
                // was.
                chyba.priZapisu(0);
                ASSERT_EQ(obsah(*db), pred) << "zápis " << k;
            }
            chyba.priZapisu(0);
        }
        EXPECT_GT(k, 3);
        EXPECT_EQ(kontrola(), QStringList());
    }
    std::unique_ptr<VynucenaChyba> chyba_;
    const QString kUzavreni = "Uzavření nebylo provedeno, doklad ani sklad se nezměnily.";
    const QString kStorno = "Storno nebylo provedeno, doklad ani sklad se nezměnily.";

    int prijemka() {
        const int c = doklady->novy(P);
        doklady->uloz(P, c, pol(1, 1, "1", Decimal(10), Decimal(5), Decimal(6)));
        doklady->uloz(P, c, pol(2, 2, "2", Decimal(3), Dec("1.5"), Decimal(2)));
        doklady->uloz(P, c, pol(3, 5, "2", Decimal(1), Decimal(1), Decimal(1)));
        return c;
    }
};

TEST_P(ChybyZapisu, ReceiptClosing) {
    const int c = prijemka();
    kazdyZapis([&] { return Zauctovani(*kontext, P).uzavri(c, "0"); }, kUzavreni);
    EXPECT_EQ(stavDokladu(P, c), "2");
}

TEST_P(ChybyZapisu, ReceiptCorrection) {
    const int c = prijemka();
    ASSERT_TRUE(uzavri(P, c).ok());
    doklady->zmen(P, c, 1, [](Table& t) { t.field("Mnozstvi").setInteger(4); });
    doklady->zmen(P, c, 2, [](Table& t) { t.field("Mnozstvi").setInteger(7); });
    kazdyZapis([&] { return Zauctovani(*kontext, P).uzavri(c, "2"); }, kUzavreni);
    EXPECT_EQ(zasoba(1, "1").ks, Decimal(4));
}

TEST_P(ChybyZapisu, ReceiptReversal) {
    const int c = prijemka();
    ASSERT_TRUE(uzavri(P, c).ok());
    kazdyZapis([&] { return Zauctovani(*kontext, P).stornuj(c); }, kStorno);
    EXPECT_EQ(stavDokladu(P, c), "S");
}

TEST_P(ChybyZapisu, TransferClosingAndCorrection) {
    const int p = prijemka();
    ASSERT_TRUE(uzavri(P, p).ok());
    const int c = doklady->novy(V, true, "3");
    doklady->uloz(V, c, pol(1, 1, "1", Decimal(4), Decimal(5), Decimal(6)));
    doklady->uloz(V, c, pol(2, 2, "2", Decimal(3), Dec("1.5"), Decimal(2)));
    kazdyZapis([&] { return Zauctovani(*kontext, V).uzavri(c, "0"); }, kUzavreni);
    doklady->zmen(V, c, 1, [](Table& t) { t.field("Mnozstvi").setInteger(1); });
    kazdyZapis([&] { return Zauctovani(*kontext, V).uzavri(c, "2"); }, kUzavreni);
    EXPECT_EQ(zasoba(1, "3").ks, Decimal(1));
}

TEST_P(ChybyZapisu, GoodsReceivedClosingAndReversal) {
    const int c = doklady->novy(Z);
    doklady->uloz(Z, c, pol(1, 1, "1", Decimal(10), Decimal(5)));
    doklady->uloz(Z, c, pol(2, 2, "3", Decimal(2), Dec("3.3")));
    kazdyZapis([&] { return Zauctovani(*kontext, Z).uzavri(c, "0"); }, kUzavreni);
    kazdyZapis([&] { return Zauctovani(*kontext, Z).stornuj(c); }, kStorno);
    kazdyZapis([&] { return Zauctovani(*kontext, Z).uzavri(c, "S"); }, kUzavreni);
}

// The server's backend of this copy is terminated at each write of a closing and of a
// reversal in turn.
TEST_P(ChybyZapisu, AConnectionKilledInTheMiddleOfAClosingLeavesNothingHalfWritten) {
    if (!naServeru()) GTEST_SKIP() << "a connection to a server only";
    const int c = prijemka();
    kazdyZapis([&] { return Zauctovani(*kontext, P).uzavri(c, "0"); }, kUzavreni, Nehoda::Odpojeni);
    EXPECT_EQ(stavDokladu(P, c), "2");
    kazdyZapis([&] { return Zauctovani(*kontext, P).stornuj(c); }, kStorno, Nehoda::Odpojeni);
    EXPECT_EQ(stavDokladu(P, c), "S");
}

// A delivery note with a mixed item and a surcharge: the ledger, the stock levels, the product
// totals, the items' state, the invoice with its items and surcharges and the note's header.
TEST_P(ChybyZapisu, DeliveryNoteClosingWithItsInvoiceAndReversal) {
    const int p = prijemka();
    ASSERT_TRUE(uzavri(P, p).ok());
    const int c = doklady->novy(D);
    doklady->uloz(D, c, pol(1, 1, "1", Decimal(4), Decimal(15)));
    doklady->uloz(D, c, pol(2, 2, "2", Decimal(1), Decimal(9)));
    doklady->komponenta(D, c, 1, 2, Decimal(2), Decimal(6));
    doklady->prirazka(c, 1, Decimal(2));
    kazdyZapis([&] { return Zauctovani(*kontext, D).uzavri(c, "0"); }, kUzavreni);
    EXPECT_EQ(stavDokladu(D, c), "2");
    kazdyZapis([&] { return Zauctovani(*kontext, D).stornuj(c); }, kStorno);
    kazdyZapis([&] { return Zauctovani(*kontext, D).uzavri(c, "S"); }, kUzavreni);
}

// A cash sale: the ledger, the stock, the closed document and its items, the cash balance; the
// reversal's counter record with the rest.
TEST_P(ChybyZapisu, CashSaleClosingWithTheBalanceAndReversal) {
    const int p = prijemka();
    ASSERT_TRUE(uzavri(P, p).ok());
    const int c = doklady->novy(K, false, "", "VO");
    doklady->uloz(K, c, pol(1, 1, "1", Decimal(3), Decimal(20)));
    doklady->uloz(K, c, pol(2, 5, "1", Decimal(1), Decimal(2)));
    doklady->komponenta(K, c, 1, 2, Decimal(1), Decimal(4));
    kazdyZapis([&] { return Zauctovani(*kontext, K).uzavri(c, "0"); }, kUzavreni);
    EXPECT_EQ(stavDokladu(K, c), "2");
    kazdyZapis([&] { return Zauctovani(*kontext, K).stornuj(c); }, kStorno);
}

INSTANTIATE_TEST_SUITE_P(Stores, ChybyZapisu, ::testing::Values(Store::SQLite, Store::PostgreSQL),
                         storeName);

} // namespace
} // namespace brix::test
