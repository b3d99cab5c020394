// The closing holders: every question and check comes before anything is written, the
// messages of the posting come after it, in the words and captions of the system.
#include "sklad_fixture.h"

#include "uzavreni.h"

namespace brix::test {
namespace {

// The document families of receipts, issues and goods received. The closing holders are tested on
// them.
const RodinaDokladu& P = *doklad::prijemka().sklad;
const RodinaDokladu& V = *doklad::vydejka().sklad;
const RodinaDokladu& Z = *doklad::dodavka().sklad;

// Lists every shown box as "caption: text" in the order it appeared, so a test can check both the
// wording and the sequence.
class UzavreniTest : public SkladTest {
protected:
    QStringList okna() {
        QStringList out;
        for (const ShownBox& b : ui.shownMessages())
            out << b.caption + ": " + b.text;
        return out;
    }
};

// Answering No to the first question makes UzavriPrijemku return false. The document keeps state
// "0" and no stock of product 1 appears in warehouse 1.
TEST_F(UzavreniTest, NoToTheClosingQuestionChangesNothing) {
    const int c = doklady->novy(P);
    doklady->uloz(P, c, pol(1, 1, "1", Decimal(2), Decimal(3), Decimal(3)));
    TFormulIPrijUzavri u(*dm, nastaveni);
    ui.answer(Button::No, "Chceš opravdu provést uzavření účtu", "Dotaz");
    EXPECT_FALSE(u.UzavriPrijemku(c));
    EXPECT_EQ(stavDokladu(P, c), "0");
    EXPECT_EQ(zasoba(1, "1").ks, Decimal());
}

// Item 1 names product 6, which is not in the product register, and item 2 takes -5 of product 1.
// Both findings are shown between the two questions, and No to the second question stops the
// closing.
TEST_F(UzavreniTest, ItemCheckFindingsComeBeforeTheClosingAndNoStopsIt) {
    const int c = doklady->novy(P);
    doklady->uloz(P, c, pol(1, 6, "1", Decimal(2), Decimal(3), Decimal(3)));
    doklady->uloz(P, c, pol(2, 1, "1", Decimal(-5), Decimal(3), Decimal(3)));
    TFormulIPrijUzavri u(*dm, nastaveni);
    ui.answer(Button::Yes, "Chceš opravdu provést uzavření účtu");
    ui.answer(Button::No, "Chceš účet opravdu uzavřít ?", "Dotaz");
    EXPECT_FALSE(u.UzavriPrijemku(c));
    EXPECT_EQ(okna(), (QStringList{"Dotaz: Chceš opravdu provést uzavření účtu",
                                   "Varování: 6 není v evidenci výrobků",
                                   "Varování: 1 není na skladě v dostatečném množství",
                                   "Dotaz: Chceš účet opravdu uzavřít ?"}));
    EXPECT_EQ(stavDokladu(P, c), "0");

    // The shown list is cleared so that okna() covers only the second run.
    ui.clearShown();
    ui.answer(Button::Yes, "Chceš opravdu provést uzavření účtu");
    ui.answer(Button::Yes, "Chceš účet opravdu uzavřít ?");
    EXPECT_TRUE(u.UzavriPrijemku(c));
    EXPECT_TRUE(okna().endsWith("Varování: Nenalezen výrobek číslo 6"));
    // Closed documents have state "2". Product 6 adds nothing to stock, so only item 2's -5
    // remains.
    EXPECT_EQ(stavDokladu(P, c), "2");
    EXPECT_EQ(zasoba(1, "1").ks, Decimal(-5));
}

TEST_F(UzavreniTest, HeaderTotalsThatDisagreeWithTheItemsAreReported) {
    const int c = doklady->novy(P);
    doklady->uloz(P, c, pol(1, 1, "1", Decimal(2), Decimal(3), Decimal(3)));
    // The items total 2 · 3 = 6, and the header is set to 8.5. The difference of 2.5 is over the
    // tolerance, so the error is shown. The UPDATE changes every receipt header.
    db->exec(QStringLiteral("UPDATE int_ucty_prijem_hla_prij SET cena_zobrcelk = 8.5"));
    TFormulIPrijUzavri u(*dm, nastaveni);
    ui.answer(Button::Yes, "Chceš opravdu provést uzavření účtu");
    ui.answer(Button::Yes, "Chceš účet opravdu uzavřít ?");
    EXPECT_TRUE(u.UzavriPrijemku(c));
    EXPECT_TRUE(okna().contains("Chyba: Součet cen položek nesouhlasí s hlavičkou"));

    // A difference of at most 1 is tolerated.
    const int d = doklady->novy(P);
    doklady->uloz(P, d, pol(1, 1, "1", Decimal(2), Decimal(3), Decimal(3)));
    // The header total of 7 differs from 6 by exactly 1 and is accepted. With no findings, the
    // expected list shows that the second question is never asked.
    db->exec(QStringLiteral("UPDATE int_ucty_prijem_hla_prij SET cena_zobrcelk = 7"));
    ui.clearShown();
    ui.answer(Button::Yes, "Chceš opravdu provést uzavření účtu");
    EXPECT_TRUE(u.UzavriPrijemku(d));
    EXPECT_EQ(okna(), QStringList{"Dotaz: Chceš opravdu provést uzavření účtu"});
}

// With ObjCis as the product key, the item's order code is changed to OBJ2 while it still names
// product 1. The receipt's reservation of -4 sits on product 1.
TEST_F(UzavreniTest, AProductNumberThatDiffersFromTheKeyIsCorrectedWithItsReservation) {
    nastaveniProgramu().HlKlicVyr = "ObjCis";
    nastaveni.klicVyrobku = "ObjCis";
    const int c = doklady->novy(P);
    doklady->uloz(P, c, pol(1, 1, "1", Decimal(4), Decimal(3), Decimal(3)));
    doklady->zmen(P, c, 1, [](Table& t) { t.field("ObjCis").setString("OBJ2"); });
    EXPECT_EQ(zasoba(1, "1").rezervace, Decimal(-4));
    TFormulIPrijUzavri u(*dm, nastaveni);
    ui.answer(Button::Yes, "Chceš opravdu provést uzavření účtu");
    ui.answer(Button::Yes, "OBJ2 nemá shodné obj.čís. s databází výrobků,mám jej opravit ?");
    ui.answer(Button::No, "Chceš účet opravdu uzavřít ?");
    EXPECT_FALSE(u.UzavriPrijemku(c));
    // Yes to the correction moves the -4 reservation from product 1 to product 2 before the final
    // question. No to that question does not undo the correction, and the consistency check still
    // finds nothing.
    EXPECT_EQ(zasoba(1, "1").rezervace, Decimal());
    EXPECT_EQ(zasoba(2, "1").rezervace, Decimal(-4));
    EXPECT_EQ(kontrola(), QStringList());
}

// Closing an already closed receipt is allowed. It warns that the movements will be corrected and
// sets oprava in the last result.
TEST_F(UzavreniTest, ClosingAClosedReceiptAnnouncesTheCorrection) {
    const int c = doklady->novy(P);
    doklady->uloz(P, c, pol(1, 1, "1", Decimal(2), Decimal(3), Decimal(3)));
    TFormulIPrijUzavri u(*dm, nastaveni);
    ui.answer(Button::Yes, "Chceš opravdu provést uzavření účtu");
    ASSERT_TRUE(u.UzavriPrijemku(c));
    ui.clearShown();
    ui.answer(Button::Yes, "Chceš opravdu provést uzavření účtu");
    ASSERT_TRUE(u.UzavriPrijemku(c));
    EXPECT_TRUE(u.posledni().oprava);
    EXPECT_EQ(okna(), (QStringList{"Dotaz: Chceš opravdu provést uzavření účtu",
                                   "Varování: Tento účet byl již uzavřen, budou provedeny opravy "
                                   "pohybů"}));
}

TEST_F(UzavreniTest, IssueShortOfStockAndTheOtherModeOfTheRegister) {
    const int c = doklady->novy(V);
    doklady->uloz(V, c, pol(1, 1, "1", Decimal(2), Decimal(3), Decimal(3)));
    TFormulIVydUzavri u(*dm, nastaveni);
    // In transfer mode the issue is refused at once with a warning, before any question is asked.
    EXPECT_FALSE(u.UzavriVydejku(c, true));
    EXPECT_EQ(okna(), QStringList{"Varování: Uzavírat lze pouze druh účtu -Převodka"});
    ui.clearShown();
    ui.answer(Button::Yes, "Chceš opravdu provést uzavření účtu");
    ui.answer(Button::Yes, "Chceš účet opravdu uzavřít ?");
    // In issue mode the shortfall of stock is only a warning, and the closing still succeeds.
    EXPECT_TRUE(u.UzavriVydejku(c, false));
    EXPECT_TRUE(okna().contains("Varování: 1 není na skladě v dostatečném množství"));
}

TEST_F(UzavreniTest, GoodsReceivedFromASupplierWithStoppedDeliveriesIsRefused) {
    const int c = doklady->novy(Z);
    doklady->uloz(Z, c, pol(1, 1, "1", Decimal(2), Decimal(3)));
    // Every firm is marked with stopped deliveries. The refusal comes after the first question and
    // leaves the document unclosed.
    db->exec(QStringLiteral("UPDATE ciselnik_firmy SET zast_dodavek = 1"));
    TFormulDLPUzavri u(*dm, nastaveni);
    ui.answer(Button::Yes, "Chceš opravdu provést uzavření účtu");
    EXPECT_FALSE(u.UzavriDodavku(c));
    EXPECT_EQ(okna().last(), "Upozornění: Firma ma zakázané dodávky, akce nebude provedena");
    EXPECT_EQ(stavDokladu(Z, c), "0");
}

TEST_F(UzavreniTest, GoodsReceivedSumMessageShowsBothAmounts) {
    const int c = doklady->novy(Z);
    doklady->uloz(Z, c, pol(1, 1, "1", Decimal(2), Decimal(3)));
    // The header base is 1234.5 and the items total 2 · 3 = 6. The message puts both amounts with
    // two decimals and a comma, each right-aligned to eight characters: " 1234,50" and "    6,00".
    db->exec(QStringLiteral("UPDATE ext_ucty_prijzb_hla_dlp SET zaklad = 1234.5"));
    TFormulDLPUzavri u(*dm, nastaveni);
    ui.answer(Button::Yes, "Chceš opravdu provést uzavření účtu");
    ui.answer(Button::No, "Chceš účet opravdu uzavřít ?");
    EXPECT_FALSE(u.UzavriDodavku(c));
    EXPECT_TRUE(okna().contains("Chyba: Součet cen položek nesouhlasí s hlavičkou\n"
                                " 1234,50 :     6,00"))
        << okna().join("\n").toStdString();
}

TEST_F(UzavreniTest, TheItemCheckIsSkippedWithoutTheSetting) {
    // With the stock check off, an issue of 2 from empty stock closes after the first question
    // alone, with no shortage warning and no second question.
    nastaveni.kontrolaSkladu = false;
    const int c = doklady->novy(V);
    doklady->uloz(V, c, pol(1, 1, "1", Decimal(2), Decimal(3), Decimal(3)));
    TFormulIVydUzavri u(*dm, nastaveni);
    ui.answer(Button::Yes, "Chceš opravdu provést uzavření účtu");
    EXPECT_TRUE(u.UzavriVydejku(c, false));
    EXPECT_EQ(okna(), QStringList{"Dotaz: Chceš opravdu provést uzavření účtu"});
}

} // namespace
} // namespace brix::test
