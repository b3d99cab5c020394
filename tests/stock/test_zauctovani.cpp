// The posting engine: closing, correction and reversal of receipts, issues, transfers and goods
// received, the valuations, and the reservations of open documents.
#include "sklad_fixture.h"

namespace brix::test {
namespace {

// P, V and Z are the receipt, issue and goods-received families that every test passes to the
// document helpers; an issue opened with a target warehouse acts as a transfer.
const RodinaDokladu& P = RodinaDokladu::prijemka();
const RodinaDokladu& V = RodinaDokladu::vydejka();
const RodinaDokladu& Z = RodinaDokladu::dodavka();

// Adds one helper to the shared fixture, which tests use to put stock in place before issuing or
// transferring.
class UctovaniSkladu : public SkladTest {
protected:
    // Stock of product 1 in warehouse 1 through a closed receipt.
    void naskladni(Decimal ks, Decimal cena, qint64 vyr = 1, const QString& sklad = "1") {
        // Builds a one-item receipt with equal stock and display prices, so 10 pieces at 10 give a
        // stock value of 100; ASSERT_TRUE here returns only from the helper, so a failed closing
        // is reported but the calling test goes on.
        const int c = doklady->novy(P);
        Polozka p;
        p.cisVyr = vyr;
        p.sklad = sklad;
        p.mnozstvi = ks;
        p.cenaSkl = cena;
        p.cenaZobr = cena;
        doklady->uloz(P, c, p);
        ASSERT_TRUE(uzavri(P, c).ok());
    }
};

TEST_F(UctovaniSkladu, ReceiptAddsItsStockValuePerPriceFactor) {
    const int c = doklady->novy(P);
    // By the expected figures, the value is quantity × stock price ÷ the last argument: 10 × 50 ÷
    // 10 = 50, so neither the display price 60 nor the plain product 500 reaches the stock.
    doklady->uloz(P, c, pol(1, 1, "1", Decimal(10), Decimal(50), Decimal(60), Decimal(10)));
    const VysledekPohybu v = uzavri(P, c);
    ASSERT_TRUE(v.ok()) << texty(v).join("\n").toStdString();
    EXPECT_EQ(zasoba(1, "1").ks, Decimal(10));
    EXPECT_EQ(zasoba(1, "1").kc, Decimal(50));
    EXPECT_EQ(vyrobek(1).kc, Decimal(50));
    // In the expected journal lines, the fields are item, movement letter, warehouse, quantity and
    // value.
    EXPECT_EQ(denik('P', c), QStringList{"1 P 1 10 50"});
    // Closing marks the item "V" and the document "2"; an empty kontrola() list is taken as a
    // passed consistency check throughout.
    EXPECT_EQ(stavPolozky(P, c, 1), "V");
    EXPECT_EQ(stavDokladu(P, c), "2");
    EXPECT_EQ(kontrola(), QStringList());
}

// No path posts an item priced below zero: the closing and the correction of every family
// refuse the document naming the item, and write nothing; a return (a negative quantity at a
// price above zero) posts.
TEST_F(UctovaniSkladu, AnItemPricedBelowZeroIsRefusedAndNothingIsWritten) {
    const int c = doklady->novy(P);
    // Only item 1 is priced below zero, yet item 2 is not posted either, because the whole
    // document is refused.
    doklady->uloz(P, c, pol(1, 1, "1", Decimal(5), Decimal(-10), Decimal(-10)));
    doklady->uloz(P, c, pol(2, 2, "1", Decimal(3), Decimal(20), Decimal(20)));
    VysledekPohybu v = uzavri(P, c);
    EXPECT_EQ(v.vysledek, Vysledek::ZapornaCena);
    // The item has no name of its own here: its product key names it.
    EXPECT_EQ(texty(v),
              QStringList{"Chyba: " + TextZaporneCeny(1, "1") + " Doklad nebude uzavřen."});
    // The document stays "0", with no journal line and no stock.
    EXPECT_EQ(stavDokladu(P, c), "0");
    EXPECT_EQ(denik('P', c), QStringList());
    EXPECT_EQ(zasoba(1, "1").ks, Decimal());
    // Only the display price below zero: refused too.
    doklady->uloz(P, c, pol(1, 1, "1", Decimal(5), Decimal(10), Decimal(-10)));
    EXPECT_EQ(uzavri(P, c).vysledek, Vysledek::ZapornaCena);
    // Corrected, it closes; an issue of a negative price is refused the same way.
    doklady->uloz(P, c, pol(1, 1, "1", Decimal(5), Decimal(10), Decimal(10)));
    ASSERT_TRUE(uzavri(P, c).ok());
    const int vyd = doklady->novy(V);
    // A stock price of −10 is refused even though the display price 5 is above zero, and the 5
    // pieces from the receipt are untouched.
    doklady->uloz(V, vyd, pol(1, 1, "1", Decimal(2), Decimal(-10), Decimal(5)));
    EXPECT_EQ(uzavri(V, vyd).vysledek, Vysledek::ZapornaCena);
    EXPECT_EQ(zasoba(1, "1").ks, Decimal(5));
    // A return: a negative quantity at a price above zero.
    const int vraceni = doklady->novy(P);
    doklady->uloz(P, vraceni, pol(1, 1, "1", Decimal(-2), Decimal(10), Decimal(10)));
    // 5 − 2 = 3: the return takes stock away instead of being refused.
    ASSERT_TRUE(uzavri(P, vraceni).ok());
    EXPECT_EQ(zasoba(1, "1").ks, Decimal(3));
    // A correction of a closed receipt re-checks its items.
    doklady->zmen(P, c, 2, [](Table& t) { t.field("Cena_Skl").setFloat(-1); });
    // Item 2 now has a stock price of −1, and the correction gets the same ZapornaCena as a first
    // closing.
    EXPECT_EQ(uzavri(P, c).vysledek, Vysledek::ZapornaCena);
    EXPECT_EQ(kontrola(), QStringList());
}

TEST_F(UctovaniSkladu, AverageStockPriceReceiptIgnoresTheFactorAndZeroFactorWarns) {
    // A receipt of the kind "IP" values 4 × 25 = 100 and ignores the factor 10 that the ordinary
    // receipt above divides by.
    const int ip = doklady->novy(P, false, "2", "IP");
    doklady->uloz(P, ip, pol(1, 1, "1", Decimal(4), Decimal(25), Decimal(25), Decimal(10)));
    ASSERT_TRUE(uzavri(P, ip).ok());
    EXPECT_EQ(denik('P', ip), QStringList{"1 P 1 4 100"});

    const int nula = doklady->novy(P);
    // A factor of 0 is not divided by: the closing warns and values 3 × 7 = 21.
    doklady->uloz(P, nula, pol(1, 2, "1", Decimal(3), Decimal(7), Decimal(7), Decimal(0)));
    const VysledekPohybu v = uzavri(P, nula);
    ASSERT_TRUE(v.ok());
    EXPECT_EQ(texty(v), QStringList{"Varování: Faktor množství výrobku \"2\" je nulový"});
    EXPECT_EQ(denik('P', nula), QStringList{"1 P 1 3 21"});
    EXPECT_EQ(kontrola(), QStringList());
}

TEST_F(UctovaniSkladu, ExactIssueLeavesNoValueWhateverItsStockTotal) {
    // Three pieces at 33.3333 give a stock value of 99.9999.
    naskladni(Decimal(3), Dec("33.3333"));
    const int c = doklady->novy(V);
    // Issuing the whole quantity takes the whole stock value 99.9999, not 3 × 30 or 3 × 40, so
    // quantity and value both end at zero.
    doklady->uloz(V, c, pol(1, 1, "1", Decimal(3), Decimal(30), Decimal(40)));
    ASSERT_TRUE(uzavri(V, c).ok());
    EXPECT_EQ(zasoba(1, "1").ks, Decimal());
    EXPECT_EQ(zasoba(1, "1").kc, Decimal());
    EXPECT_EQ(denik('V', c), QStringList{"1 V 1 3 99,9999"});
    EXPECT_EQ(kontrola(), QStringList());
}

TEST_F(UctovaniSkladu, IssueValueIsRoundedToTheStockCardStep) {
    naskladni(Decimal(10), Decimal(10));
    // The step is set after the receipt, so only the issue is rounded, and the changed copy is
    // handed to the context before the issue is opened.
    nastaveni.krokSkladKarty = Decimal(1);
    kontext->setNastaveni(nastaveni);
    const int c = doklady->novy(V);
    // 3 × 10.333 = 30.999 rounds to 31 at step 1, and 100 − 31 = 69 remains.
    doklady->uloz(V, c, pol(1, 1, "1", Decimal(3), Dec("10.333"), Decimal(12)));
    ASSERT_TRUE(uzavri(V, c).ok());
    EXPECT_EQ(denik('V', c), QStringList{"1 V 1 3 31"});
    EXPECT_EQ(zasoba(1, "1").kc, Decimal(69));
}

TEST_F(UctovaniSkladu, TransferWritesTwoRecordsAndMovesTheValueAtTheDisplayTotal) {
    naskladni(Decimal(10), Decimal(10));
    const int c = doklady->novy(V, true, "2");
    doklady->uloz(V, c, pol(1, 1, "1", Decimal(5), Decimal(10), Decimal(12)));
    // An open issue item reserves its 5 pieces on both the stock row and the product.
    EXPECT_EQ(zasoba(1, "1").rezervace, Decimal(5));
    EXPECT_EQ(vyrobek(1).rezervace, Decimal(5));
    ASSERT_TRUE(uzavri(V, c).ok());
    // The issue side leaves at the stock price, 5 × 10 = 50, and the receiving side enters at the
    // display price, 5 × 12 = 60, so the product's value grows from 100 to 110 and its
    // reservations return to zero.
    EXPECT_EQ(denik('V', c), (QStringList{"1 V 1 5 50", "1 P 2 5 60"}));
    EXPECT_EQ(zasoba(1, "1"), (Stav{Decimal(5), Decimal(50), Decimal()}));
    EXPECT_EQ(zasoba(1, "2"), (Stav{Decimal(5), Decimal(60), Decimal()}));
    EXPECT_EQ(vyrobek(1), (Stav{Decimal(10), Decimal(110), Decimal()}));
    EXPECT_EQ(kontrola(), QStringList());
}

TEST_F(UctovaniSkladu, GoodsReceivedIntoNegativeStockMakesUpTheShortfallAtItsAverage) {
    // Once the shortfall is covered, the stock ends at the received unit price: −4 pieces worth
    // −40 plus 10 pieces for 120 end at 6 × 12 = 72, so 72 − (−40) = 112 is posted.
    EXPECT_EQ(
        PrijmiPolozkuDodavky(Decimal(-4), Decimal(-40), Decimal(10), Decimal(120), Dec("0.01")),
        Decimal(112));
    // Three pieces do not cover the shortfall of four, so they enter at the stock's average 10: 3
    // × 10 = 30.
    EXPECT_EQ(PrijmiPolozkuDodavky(Decimal(-4), Decimal(-40), Decimal(3), Decimal(36), Dec("0.01")),
              Decimal(30));
    // With no shortfall, the received value passes through unrounded as 36.005.
    EXPECT_EQ(PrijmiPolozkuDodavky(Decimal(0), Decimal(0), Decimal(3), Dec("36.005"), Dec("0.01")),
              Dec("36.005"));
    // A negative receipt into stock above zero is rounded to the step, so −24.006 becomes −24.01.
    EXPECT_EQ(
        PrijmiPolozkuDodavky(Decimal(5), Decimal(50), Decimal(-2), Dec("-24.006"), Dec("0.01")),
        Dec("-24.01"));

    // Four pieces issued from nothing, then ten received.
    const int vyd = doklady->novy(V);
    doklady->uloz(V, vyd, pol(1, 1, "1", Decimal(4), Decimal(10), Decimal(10)));
    ASSERT_TRUE(uzavri(V, vyd).ok());
    // Issuing from empty stock leaves −4 pieces valued at the issue price, −40.
    EXPECT_EQ(zasoba(1, "1"), (Stav{Decimal(-4), Decimal(-40), Decimal()}));
    const int dod = doklady->novy(Z);
    doklady->uloz(Z, dod, pol(1, 1, "1", Decimal(10), Decimal(12)));
    const VysledekPohybu v = uzavri(Z, dod);
    ASSERT_TRUE(v.ok()) << texty(v).join("\n").toStdString();
    // The posted 112 lifts the value from −40 to 72, as traced above.
    EXPECT_EQ(zasoba(1, "1"), (Stav{Decimal(6), Decimal(72), Decimal()}));
    EXPECT_EQ(denik('Z', dod), QStringList{"1 P 1 10 112"});
    EXPECT_EQ(kontrola(), QStringList());
}

TEST_F(UctovaniSkladu, ReclosingCorrectsQuantityAtTheOldUnitValueAndProductTotalsFollow) {
    const int c = doklady->novy(P);
    doklady->uloz(P, c, pol(1, 1, "1", Decimal(10), Decimal(5), Decimal(6)));
    ASSERT_TRUE(uzavri(P, c).ok());
    // The quantity is changed in the table; closing again corrects the posting.
    doklady->zmen(P, c, 1, [](Table& t) { t.field("Mnozstvi").setInteger(12); });
    const VysledekPohybu v = uzavri(P, c);
    ASSERT_TRUE(v.ok());
    // oprava marks this closing as a correction of an already posted document.
    EXPECT_TRUE(v.oprava);
    // The old unit value 50 ÷ 10 = 5 is kept, so 12 pieces post 60, and the journal holds one line
    // rather than two.
    EXPECT_EQ(denik('P', c), QStringList{"1 P 1 12 60"});
    EXPECT_EQ(zasoba(1, "1"), (Stav{Decimal(12), Decimal(60), Decimal()}));
    EXPECT_EQ(vyrobek(1), (Stav{Decimal(12), Decimal(60), Decimal()}));
    EXPECT_EQ(stavDokladu(P, c), "2");
    EXPECT_EQ(kontrola(), QStringList());
}

TEST_F(UctovaniSkladu, CorrectionOfATransferRewritesBothRecords) {
    naskladni(Decimal(10), Decimal(10));
    // This is a transfer of 4 pieces from warehouse 1 into warehouse 3, at stock price 10 and
    // display price 15.
    const int c = doklady->novy(V, true, "3");
    doklady->uloz(V, c, pol(1, 1, "1", Decimal(4), Decimal(10), Decimal(15)));
    ASSERT_TRUE(uzavri(V, c).ok());
    doklady->zmen(V, c, 1, [](Table& t) { t.field("Mnozstvi").setInteger(2); });
    ASSERT_TRUE(uzavri(V, c).ok());
    // Both lines are rewritten at their own unit values, 2 × 10 = 20 out and 2 × 15 = 30 in,
    // leaving 10 − 2 = 8 in warehouse 1.
    EXPECT_EQ(denik('V', c), (QStringList{"1 V 1 2 20", "1 P 3 2 30"}));
    EXPECT_EQ(zasoba(1, "1").ks, Decimal(8));
    EXPECT_EQ(zasoba(1, "3"), (Stav{Decimal(2), Decimal(30), Decimal()}));
    EXPECT_EQ(kontrola(), QStringList());
}

TEST_F(UctovaniSkladu, CorrectionOfARecordWithoutQuantityTakesTheItemsUnitPrice) {
    const int c = doklady->novy(P);
    // A quantity of 0 posts a record from which no unit value can be taken.
    doklady->uloz(P, c, pol(1, 1, "1", Decimal(0), Decimal(8), Decimal(8)));
    ASSERT_TRUE(uzavri(P, c).ok());
    doklady->zmen(P, c, 1, [](Table& t) { t.field("Mnozstvi").setInteger(5); });
    ASSERT_TRUE(uzavri(P, c).ok());
    // The correction falls back on the item's price 8: 5 × 8 = 40.
    EXPECT_EQ(denik('P', c), QStringList{"1 P 1 5 40"});
    EXPECT_EQ(kontrola(), QStringList());
}

TEST_F(UctovaniSkladu, CloseThenReverseRestoresEveryFigureAndReclosingPostsAgain) {
    naskladni(Decimal(7), Dec("3.5"), 2, "2");
    // This is taken before the receipt exists, unlike otevrena, which includes the open items'
    // reservation.
    const Stav predZasoba = zasoba(2, "2");
    const int c = doklady->novy(P);
    doklady->uloz(P, c, pol(1, 2, "2", Decimal(5), Dec("1.1111"), Decimal(2)));
    doklady->uloz(P, c, pol(2, 3, "1", Decimal(2), Dec("4"), Decimal(5)));
    const Stav otevrena = zasoba(2, "2");
    const Stav vyrobekOtevreny = vyrobek(2);
    // A receipt item reserves a negative amount, −5 for five incoming pieces.
    EXPECT_EQ(otevrena.rezervace, Decimal(-5));
    ASSERT_TRUE(uzavri(P, c).ok());
    const QStringList poPrvnim = denik('P', c);
    // The reversal returns the stock row and the product to their open-document state, reservation
    // included, and empties the journal.
    ASSERT_TRUE(stornuj(P, c).ok());
    EXPECT_EQ(zasoba(2, "2"), otevrena);
    EXPECT_EQ(vyrobek(2), vyrobekOtevreny);
    EXPECT_EQ(denik('P', c), QStringList());
    EXPECT_EQ(stavDokladu(P, c), "S");
    EXPECT_EQ(stavPolozky(P, c, 1), "P");
    EXPECT_EQ(kontrola(), QStringList());
    // Closing the reversed document again writes the same journal lines as the first closing.
    ASSERT_TRUE(uzavri(P, c).ok());
    EXPECT_EQ(denik('P', c), poPrvnim);
    EXPECT_EQ(zasoba(2, "2").ks, predZasoba.ks + Decimal(5));
    EXPECT_EQ(kontrola(), QStringList());
}

TEST_F(UctovaniSkladu, AnItemWhoseProductIsMissingStaysUnpostedAndIsPostedByTheNextClosing) {
    const int c = doklady->novy(P);
    doklady->uloz(P, c, pol(1, 1, "1", Decimal(2), Decimal(3), Decimal(3)));
    doklady->uloz(P, c, pol(2, 6, "1", Decimal(4), Decimal(3), Decimal(3)));
    const VysledekPohybu v = uzavri(P, c);
    ASSERT_TRUE(v.ok());
    EXPECT_EQ(texty(v), QStringList{"Varování: Nenalezen výrobek číslo 6"});
    // neuctovane lists the items left unposted, so the document closes while item 2 stays "P".
    EXPECT_EQ(v.neuctovane, std::vector<int>{2});
    EXPECT_EQ(stavPolozky(P, c, 2), "P");
    EXPECT_EQ(stavDokladu(P, c), "2");
    EXPECT_EQ(kontrola(), QStringList());
    // The product turns up; closing again posts the item.
    {
        // The product row is written straight into the table in a committed transaction, with only
        // the fields set here.
        Database::Transaction tr(*db);
        Table vyr(*db, QStringLiteral("Ciselnik\\Vyrobky"));
        vyr.open();
        vyr.insert();
        vyr.field("Cis_vyr").setInteger(6);
        vyr.field("Druh_Pol").setString("S");
        vyr.field("DPH").setFloat(21);
        vyr.field("Faktor_Bal").setInteger(1);
        vyr.field("Cis_Firmy").setInteger(1);
        vyr.post();
        tr.commit();
    }
    // (While it was missing nothing reserved it; the checker now expects the reservation of an
    // open item, which the closing takes away again.)
    ASSERT_TRUE(uzavri(P, c).ok());
    // Item 1 is not posted a second time, and item 2 now posts 4 × 3 = 12.
    EXPECT_EQ(denik('P', c), (QStringList{"1 P 1 2 6", "2 P 1 4 12"}));
    EXPECT_EQ(stavPolozky(P, c, 2), "V");
    EXPECT_EQ(zasoba(6, "1").ks, Decimal(4));
}

TEST_F(UctovaniSkladu, NonStockAndTextItemsMoveNothingButArePosted) {
    const int c = doklady->novy(P);
    doklady->uloz(P, c, pol(1, 5, "1", Decimal(2), Decimal(3), Decimal(3)));
    // Product 5 reserves nothing while the receipt is open; its closing writes no journal line but
    // still marks the item "V".
    EXPECT_EQ(zasoba(5, "1"), Stav());
    ASSERT_TRUE(uzavri(P, c).ok());
    EXPECT_EQ(denik('P', c), QStringList());
    EXPECT_EQ(stavPolozky(P, c, 1), "V");
    EXPECT_EQ(kontrola(), QStringList());
}

TEST_F(UctovaniSkladu, GoodsReceivedMakesItsInvoiceAndKeepsItsNumberAcrossAReversal) {
    const int c = doklady->novy(Z);
    doklady->uloz(Z, c, pol(1, 1, "1", Decimal(3), Decimal(10)));
    doklady->uloz(Z, c, pol(2, 2, "2", Decimal(1), Dec("7.5")));
    const VysledekPohybu v = uzavri(Z, c);
    ASSERT_TRUE(v.ok()) << texty(v).join("\n").toStdString();
    // Closing goods received returns the number of the invoice it made.
    ASSERT_GT(v.cisloNavazneho, 0);
    Table fa(*db, QStringLiteral("Ext_Ucty\\FaPrij\\Hla_FaP"));
    fa.open();
    // The invoice and the goods-received header point to each other: each one's Cis_Doklad holds
    // the other's number, and Faktura is set on the header.
    ASSERT_TRUE(fa.findKey({v.cisloNavazneho}));
    EXPECT_EQ(fa.field("Cis_Doklad").asString(), QString::number(c));
    Table dlp(*db, Z.hlavicka);
    dlp.open();
    ASSERT_TRUE(dlp.findKey({c}));
    EXPECT_EQ(dlp.field("Cis_Doklad").asString(), QString::number(v.cisloNavazneho));
    EXPECT_TRUE(dlp.field("Faktura").asBoolean());
    EXPECT_EQ(kontrola(), QStringList());

    // Closing again would post twice: refused.
    const VysledekPohybu znovu = uzavri(Z, c);
    // A second closing of a posted goods-received document is refused rather than treated as a
    // correction.
    EXPECT_EQ(znovu.vysledek, Vysledek::JizUzavren);
    EXPECT_EQ(texty(znovu),
              QStringList{"Upozornění: Tento účet byl již uzavřen, akce nebude dokončena"});

    ASSERT_TRUE(stornuj(Z, c).ok());
    ASSERT_TRUE(fa.findKey({v.cisloNavazneho}));
    // The reversal marks the invoice "S" and takes the three pieces back out of stock.
    EXPECT_EQ(fa.field("STAV").asString(), "S");
    EXPECT_EQ(zasoba(1, "1").ks, Decimal());
    EXPECT_EQ(kontrola(), QStringList());

    const VysledekPohybu opet = uzavri(Z, c);
    ASSERT_TRUE(opet.ok());
    // Closing again after the reversal reuses the invoice number rather than taking a new one.
    EXPECT_EQ(opet.cisloNavazneho, v.cisloNavazneho);
    EXPECT_EQ(denik('Z', c), (QStringList{"1 P 1 3 30", "2 P 2 1 7,5"}));
    EXPECT_EQ(kontrola(), QStringList());
}

TEST_F(UctovaniSkladu, GoodsReceivedStepsOverTakenInvoiceNumbersAndNeedsItsSeries) {
    Table fa(*db, QStringLiteral("Ext_Ucty\\FaPrij\\Hla_FaP"));
    fa.open();
    // Invoice numbers 1 and 2 are taken before the closing.
    for (int n : {1, 2}) {
        fa.insert();
        fa.field("CIS_UCTU").setInteger(n);
        fa.field("STAV").setString("0");
        fa.post();
    }
    const int c = doklady->novy(Z);
    doklady->uloz(Z, c, pol(1, 1, "1", Decimal(1), Decimal(1)));
    const VysledekPohybu v = uzavri(Z, c);
    ASSERT_TRUE(v.ok());
    // Each taken number costs one warning, so two warnings come before number 3.
    EXPECT_EQ(v.cisloNavazneho, 3);
    EXPECT_EQ(texty(v), (QStringList{"Varování: Zvyšuji číslo fa - obsazené",
                                     "Varování: Zvyšuji číslo fa - obsazené"}));
    EXPECT_EQ(kontrola(), QStringList());

    const int bez = doklady->novy(Z);
    doklady->uloz(Z, bez, pol(1, 1, "1", Decimal(1), Decimal(1)));
    // With the ciselnik_cis_uctu rows of type 4 deleted, the closing finds none and returns
    // ChybiRada.
    db->exec("DELETE FROM ciselnik_cis_uctu WHERE typ_uctu = '4'");
    const VysledekPohybu chybi = uzavri(Z, bez);
    EXPECT_EQ(chybi.vysledek, Vysledek::ChybiRada);
    EXPECT_EQ(texty(chybi),
              QStringList{"Chyba: Neexistující Typ_uctu,Druh dokladu (4,DLP) nelze uzavřít"});
    EXPECT_EQ(stavDokladu(Z, bez), "0");
    // The refused document stays "0" and adds nothing, so the stock keeps the 1 piece from the
    // first document.
    EXPECT_EQ(zasoba(1, "1").ks, Decimal(1));
}

TEST_F(UctovaniSkladu, AStateChangedByAnotherCopyWritesNothing) {
    const int c = doklady->novy(P);
    doklady->uloz(P, c, pol(1, 1, "1", Decimal(2), Decimal(3), Decimal(3)));
    ASSERT_TRUE(uzavri(P, c).ok());
    // This copy still believes the receipt open.
    const VysledekPohybu v = Zauctovani(*kontext, P).uzavri(c, "0");
    // The stored state is already "2", so the mismatch is reported and nothing is posted twice:
    // one journal line and 2 pieces remain.
    EXPECT_EQ(v.vysledek, Vysledek::ZmenenyStav);
    EXPECT_EQ(denik('P', c), QStringList{"1 P 1 2 6"});
    EXPECT_EQ(zasoba(1, "1").ks, Decimal(2));
}

TEST_F(UctovaniSkladu, ReversalNeedsAClosedDocumentAndIssuesHaveNone) {
    const int c = doklady->novy(P);
    doklady->uloz(P, c, pol(1, 1, "1", Decimal(2), Decimal(3), Decimal(3)));
    const VysledekPohybu v = stornuj(P, c);
    EXPECT_EQ(v.vysledek, Vysledek::NeniUzavren);
    EXPECT_EQ(texty(v),
              QStringList{"Upozornění: Tento účet není uzavřen, storno nebude provedeno"});
    // An open receipt cannot be reversed, and its reservation of −2 stays in place.
    EXPECT_EQ(zasoba(1, "1").rezervace, Decimal(-2));
    const int i = doklady->novy(V);
    // The issue family reports that it has no reversal at all.
    EXPECT_EQ(stornuj(V, i).vysledek, Vysledek::BezStorna);
}

// ---- reservations ------------------------------------------------------------------------------

TEST_F(UctovaniSkladu, AReceiptItemReservesAgainstItsOwnWarehouseAndItsProduct) {
    const int c = doklady->novy(P);
    doklady->uloz(P, c, pol(1, 1, "3", Decimal(5), Decimal(1), Decimal(1)));
    // The reservation lies on warehouse "3", the item's own, and on product 1, negative as for any
    // receipt item.
    EXPECT_EQ(zasoba(1, "3").rezervace, Decimal(-5));
    EXPECT_EQ(vyrobek(1).rezervace, Decimal(-5));
    doklady->zmen(P, c, 1, [](Table& t) { t.field("Mnozstvi").setInteger(8); });
    EXPECT_EQ(zasoba(1, "3").rezervace, Decimal(-8));
    // Moving the item to another warehouse and product moves its reservation.
    doklady->zmen(P, c, 1, [](Table& t) {
        t.field("Cis_Sklad").setString("2");
        t.field("Cis_Vyr").setInteger(2);
    });
    // Changing the warehouse and product releases the old row and product and reserves −8 on the
    // new ones.
    EXPECT_EQ(zasoba(1, "3").rezervace, Decimal());
    EXPECT_EQ(vyrobek(1).rezervace, Decimal());
    EXPECT_EQ(zasoba(2, "2").rezervace, Decimal(-8));
    EXPECT_EQ(vyrobek(2).rezervace, Decimal(-8));
    EXPECT_EQ(kontrola(), QStringList());
    doklady->smaz(P, c, 1);
    // Deleting the item releases its reservation completely.
    EXPECT_EQ(zasoba(2, "2").rezervace, Decimal());
    EXPECT_EQ(vyrobek(2).rezervace, Decimal());
    EXPECT_EQ(kontrola(), QStringList());
}

TEST_F(UctovaniSkladu, DeletingAnIssueItemOfThreeLowersRowAndProductByThree) {
    const int c = doklady->novy(V);
    doklady->uloz(V, c, pol(1, 1, "1", Decimal(3), Decimal(1), Decimal(1)));
    doklady->uloz(V, c, pol(2, 1, "1", Decimal(2), Decimal(1), Decimal(1)));
    // Issue items reserve positive amounts, here 3 + 2 = 5 on one row.
    EXPECT_EQ(zasoba(1, "1").rezervace, Decimal(5));
    doklady->smaz(V, c, 1);
    // 5 − 3 = 2 remains on both the stock row and the product.
    EXPECT_EQ(zasoba(1, "1").rezervace, Decimal(2));
    EXPECT_EQ(vyrobek(1).rezervace, Decimal(2));
    // Deleting the header deletes its items and releases them.
    doklady->smazDoklad(V, c);
    EXPECT_EQ(zasoba(1, "1").rezervace, Decimal());
    EXPECT_EQ(kontrola(), QStringList());
}

TEST_F(UctovaniSkladu, NothingTouchesReservationsWhileTheyAreOff) {
    setRezervace(false);
    const int c = doklady->novy(V);
    doklady->uloz(V, c, pol(1, 1, "1", Decimal(3), Decimal(1), Decimal(1)));
    EXPECT_EQ(zasoba(1, "1").rezervace, Decimal());
    ASSERT_TRUE(uzavri(V, c).ok());
    // With reservations off, the closing posts −3 pieces worth 3 × 1 = −3, and the reservation
    // stays zero.
    EXPECT_EQ(zasoba(1, "1"), (Stav{Decimal(-3), Decimal(-3), Decimal()}));
    EXPECT_EQ(kontrola(), QStringList());
}

TEST_F(UctovaniSkladu, ItemDeleteDropsItsVariantLines) {
    const int c = doklady->novy(P);
    doklady->uloz(P, c, pol(1, 1, "1", Decimal(3), Decimal(1), Decimal(1)));
    Table var(*db, P.varianty);
    var.open();
    // Two variant lines are tied to item 1 by Cis_Uctu and PorCis.
    for (int i = 1; i <= 2; ++i) {
        var.insert();
        var.field("Cis_Uctu").setInteger(c);
        var.field("PorCis").setInteger(1);
        var.field("DbPorCis").setInteger(i);
        var.field("Cis_Vyr").setInteger(1);
        var.post();
    }
    doklady->smaz(P, c, 1);
    // refresh re-reads the table so that the rows deleted through the document helper are seen.
    var.refresh();
    EXPECT_TRUE(var.isEmpty());
}

} // namespace
} // namespace brix::test
