// The posting engine on the sales families: a delivery note issues its items and their
// components at the average stock value and makes its invoice with the surcharges; the invoice
// keeps its number and what was paid across a reversal; a cash sale issues its items, makes its
// closed document and keeps the cash balance, a reversal writing the counter record.
#include "sklad_fixture.h"

#include "query.h"

namespace brix::test {
namespace {

const RodinaDokladu& P = *doklad::prijemka().sklad;
const RodinaDokladu& D = *doklad::dodaciList().sklad;
const RodinaDokladu& K = *doklad::pokladna().sklad;

class UctovaniProdeje : public SkladTest {
protected:
    // Stock of a product in a warehouse through a closed receipt.
    void naskladni(qint64 vyr, const QString& sklad, Decimal ks, Decimal cena) {
        const int c = doklady->novy(P);
        doklady->uloz(P, c, pol(1, vyr, sklad, ks, cena, cena));
        ASSERT_TRUE(uzavri(P, c).ok());
    }
    QString pole(const QString& tabulka, const QVariantList& klic, const QString& nazev) {
        Table& t = kurzor(tabulka);
        if (!t.findKey(klic)) return QStringLiteral("(chybí)");
        return t.field(nazev).asString();
    }
    // A count; the query names its tables by their addresses.
    int pocet(const QString& sql) {
        Query q(*db, sql);
        q.open();
        return int(q.field(0).asInteger());
    }
    // The cash balance's records: "Cis_Uctu P_V Cena_Celk KS" each, in the order written.
    QStringList stavPokladny() {
        Query q(*db, QStringLiteral("SELECT Cis_Uctu, P_V, Cena_Celk, KS FROM "
                                    "\"Pokladna\\Obchod\\Stav_Pokl\" ORDER BY rowid"));
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << QStringLiteral("%1 %2 %3 %4")
                       .arg(q.field(0).asInteger())
                       .arg(q.field(1).asString(), q.field(2).asDecimal().toShortString(),
                            q.field(3).asDecimal().toShortString());
        return out;
    }
};

TEST_F(UctovaniProdeje, ADeliveryNoteIssuesItemsAndComponentsAndMakesItsInvoice) {
    naskladni(1, "1", Decimal(10), Decimal(10));
    naskladni(2, "", Decimal(5), Decimal(4));
    const int c = doklady->novy(D);
    doklady->uloz(D, c, pol(1, 1, "1", Decimal(4), Decimal(15)));
    // A mixed item: product 2 and the non-stock product 5 go into it.
    doklady->komponenta(D, c, 1, 2, Decimal(2), Decimal(6));
    doklady->komponenta(D, c, 1, 5, Decimal(1), Decimal(3));
    doklady->prirazka(c, 1, Dec("0.5"));
    Table& h = doklady->hlavicky(D);
    ASSERT_TRUE(h.findKey({c}));
    h.edit();
    h.field("Hmotnost_Celk").setFloat(12.5);
    h.field("Dat_Pln").setDateTime(QDateTime(QDate(2024, 4, 2), {}));
    h.post();
    EXPECT_EQ(zasoba(1, "1").rezervace, Decimal(4));

    const VysledekPohybu v = uzavri(D, c);
    ASSERT_TRUE(v.ok()) << texty(v).join("\n").toStdString();
    // The item at the warehouse's average, the stock component from warehouse "" without a
    // reservation of its own, the non-stock component nowhere.
    EXPECT_EQ(denik('D', c), (QStringList{"1 V 1 4 40", "1 V  2 8"}));
    EXPECT_EQ(zasoba(1, "1"), (Stav{Decimal(6), Decimal(60), Decimal()}));
    EXPECT_EQ(zasoba(2, "").ks, Decimal(3));
    // The ledger takes the note's own date of supply.
    EXPECT_EQ(pocet(QStringLiteral("SELECT count(*) FROM \"Sklady\\SklPol\" WHERE Druh_Uctu = "
                                   "'D' AND Dat_Plneni = '2024-04-02'")),
              2);
    const int fa = v.cisloNavazneho;
    ASSERT_GT(fa, 0);
    const QString hla = QStringLiteral("Ext_Ucty\\FaVydane\\Hla_FaV");
    EXPECT_EQ(pole(hla, {fa}, "DruhFa"), "FV");
    EXPECT_EQ(pole(hla, {fa}, "Hmotnost"), "12,5");
    EXPECT_EQ(pole(hla, {fa}, "CIS_DOKLAD"), QString::number(c));
    EXPECT_EQ(pole(D.hlavicka, {c}, "Cis_Doklad"), QString::number(fa));
    EXPECT_EQ(pocet(QStringLiteral("SELECT count(*) FROM \"Ext_Ucty\\FaVydane\\Prir_FaV\" "
                                   "WHERE Cis_Uctu = %1")
                        .arg(fa)),
              1);
    EXPECT_EQ(kontrola(), QStringList());

    // Closed once, the note is not closed again: its issue is reversed first.
    const VysledekPohybu znovu = uzavri(D, c);
    EXPECT_EQ(znovu.vysledek, Vysledek::JizUzavren);
    EXPECT_EQ(texty(znovu), QStringList{"Varování: Tento účet byl již uzavřen, opravu pohybu lze "
                                        "provést po stornu výdeje"});
}

TEST_F(UctovaniProdeje, AReversedNoteClosedAgainKeepsItsInvoiceNumberAndWhatWasPaid) {
    naskladni(1, "1", Decimal(10), Decimal(10));
    const int c = doklady->novy(D);
    doklady->uloz(D, c, pol(1, 1, "1", Decimal(3), Decimal(20)));
    doklady->prirazka(c, 1, Decimal(1));
    const VysledekPohybu v = uzavri(D, c);
    ASSERT_TRUE(v.ok());
    const int fa = v.cisloNavazneho;

    ASSERT_TRUE(stornuj(D, c).ok());
    EXPECT_EQ(denik('D', c), QStringList());
    EXPECT_EQ(zasoba(1, "1"), (Stav{Decimal(10), Decimal(100), Decimal(3)}));
    EXPECT_EQ(pole(QStringLiteral("Ext_Ucty\\FaVydane\\Hla_FaV"), {fa}, "STAV"), "S");
    EXPECT_EQ(pocet(QStringLiteral("SELECT count(*) FROM \"Ext_Ucty\\FaVydane\\Pol_Fav\" WHERE "
                                   "CIS_UCTU = %1")
                        .arg(fa)),
              0);
    EXPECT_EQ(pocet(QStringLiteral("SELECT count(*) FROM \"Ext_Ucty\\FaVydane\\Prir_FaV\" WHERE "
                                   "Cis_Uctu = %1")
                        .arg(fa)),
              0);
    EXPECT_EQ(kontrola(), QStringList());

    // The bank paid the invoice meanwhile; the note's own payment fields say otherwise.
    {
        Table f(*db, QStringLiteral("Ext_Ucty\\FaVydane\\Hla_FaV"));
        f.open();
        ASSERT_TRUE(f.findKey({fa}));
        f.edit();
        f.field("PLATBA").setBoolean(true);
        f.field("ZAPLACENO").setFloat(60);
        f.field("Datum_Zaplac").setDate(QDate(2024, 5, 1));
        f.post();
        Table& h = doklady->hlavicky(D);
        ASSERT_TRUE(h.findKey({c}));
        h.edit();
        h.field("Platba").setBoolean(false);
        h.field("Zaplaceno").setFloat(0);
        h.field("Ozn_Obj").setString("NOVA");
        h.post();
    }
    const VysledekPohybu opet = uzavri(D, c);
    ASSERT_TRUE(opet.ok()) << texty(opet).join("\n").toStdString();
    EXPECT_EQ(opet.cisloNavazneho, fa);
    const QString hla = QStringLiteral("Ext_Ucty\\FaVydane\\Hla_FaV");
    EXPECT_EQ(pole(hla, {fa}, "PLATBA"), "True");
    EXPECT_EQ(pole(hla, {fa}, "ZAPLACENO"), "60");
    EXPECT_EQ(pole(hla, {fa}, "Datum_Zaplac"), "01.05.2024");
    EXPECT_EQ(pole(hla, {fa}, "OZN_OBJ"), "NOVA");
    EXPECT_EQ(pole(hla, {fa}, "STAV"), "2");
    EXPECT_EQ(denik('D', c), QStringList{"1 V 1 3 30"});
    EXPECT_EQ(kontrola(), QStringList());
}

TEST_F(UctovaniProdeje, AComponentWhoseProductIsGoneIsToldAndTheItemStillPosts) {
    naskladni(1, "1", Decimal(10), Decimal(10));
    const int c = doklady->novy(D);
    doklady->uloz(D, c, pol(1, 1, "1", Decimal(1), Decimal(20)));
    doklady->komponenta(D, c, 1, 6, Decimal(1), Decimal(1));
    const VysledekPohybu v = uzavri(D, c);
    ASSERT_TRUE(v.ok());
    EXPECT_EQ(texty(v), QStringList{"Chyba: Skladový pohyb položky OBJ6 neproběhl v pořádku"});
    EXPECT_EQ(denik('D', c), QStringList{"1 V 1 1 10"});
    EXPECT_EQ(stavPolozky(D, c, 1), "V");
    EXPECT_EQ(kontrola(), QStringList());
}

TEST_F(UctovaniProdeje, ACashSaleIssuesItsItemsAndKeepsTheBalanceAcrossAReversal) {
    naskladni(1, "1", Decimal(10), Decimal(10));
    const int c = doklady->novy(K, false, "", "VO");
    doklady->uloz(K, c, pol(1, 1, "1", Decimal(2), Decimal(15)));
    doklady->komponenta(K, c, 1, 3, Decimal(1), Decimal(1));
    const VysledekPohybu v = uzavri(K, c);
    ASSERT_TRUE(v.ok()) << texty(v).join("\n").toStdString();
    const int u = v.cisloNavazneho;
    // Product 3 has no stock: its component goes out at the purchase price per CenaZa (0 here).
    EXPECT_EQ(denik('K', c), (QStringList{"1 V 1 2 20", "1 V  1 0"}));
    EXPECT_EQ(stavPokladny(), QStringList{QStringLiteral("%1 P 30 30").arg(u)});
    EXPECT_EQ(pocet("SELECT count(*) FROM \"Pokladna\\Obchod\\Pol_pokU\""), 1);
    EXPECT_EQ(kontrola(), QStringList());

    // Money out: no stock moves, no closed items, the balance goes down.
    const int ven = doklady->novy(K, true, "", "VO");
    doklady->uloz(K, ven, pol(1, 2, "1", Decimal(1), Decimal(8)));
    const VysledekPohybu w = uzavri(K, ven);
    ASSERT_TRUE(w.ok());
    EXPECT_EQ(denik('K', ven), QStringList());
    EXPECT_EQ(pocet("SELECT count(*) FROM \"Pokladna\\Obchod\\Pol_pokU\""), 1);
    EXPECT_EQ(stavPokladny().last(), QStringLiteral("%1 V 8 22").arg(w.cisloNavazneho));
    EXPECT_EQ(kontrola(), QStringList());

    // The reversal writes the counter record; closing again keeps the closed number and writes
    // one more.
    ASSERT_TRUE(stornuj(K, c).ok());
    EXPECT_EQ(stavPokladny().last(), QStringLiteral("%1 V 30 -8").arg(u));
    EXPECT_EQ(zasoba(1, "1").ks, Decimal(10));
    EXPECT_EQ(kontrola(), QStringList());
    const VysledekPohybu opet = uzavri(K, c);
    ASSERT_TRUE(opet.ok());
    EXPECT_EQ(opet.cisloNavazneho, u);
    EXPECT_EQ(stavPokladny().size(), 4);
    EXPECT_EQ(stavPokladny().last(), QStringLiteral("%1 P 30 22").arg(u));
    EXPECT_EQ(kontrola(), QStringList());

    // A balance that is not the signed sum of the closed documents is found.
    const QString stav = db->table(QStringLiteral("Pokladna\\Obchod\\Stav_Pokl")).sqlName;
    db->exec(QStringLiteral("UPDATE %1 SET KS = 23 WHERE rowid = (SELECT max(rowid) FROM %1)")
                 .arg(stav));
    EXPECT_FALSE(kontrola().isEmpty());
}

TEST_F(UctovaniProdeje, WithoutStockACashSaleTakesThePurchasePricePerItsUnitOfPrice) {
    db->exec("UPDATE ciselnik_vyrobky SET nc_netto = 30, faktor_bal = 2, cenaza = 3 WHERE "
             "cis_vyr = 4");
    const int c = doklady->novy(K, false, "", "VO");
    doklady->uloz(K, c, pol(1, 4, "1", Decimal(6), Decimal(10)));
    ASSERT_TRUE(uzavri(K, c).ok());
    // 30 / 2 per package unit, per 3 units of price: 5 each, 30 for six.
    EXPECT_EQ(denik('K', c), QStringList{"1 V 1 6 30"});
    EXPECT_EQ(zasoba(4, "1"), (Stav{Decimal(-6), Decimal(-30), Decimal()}));
    EXPECT_EQ(kontrola(), QStringList());
}

} // namespace
} // namespace brix::test
