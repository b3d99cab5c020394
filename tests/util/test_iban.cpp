// Bank accounts: the IBAN check against the published examples of the register and of the
// Czech National Bank, the Czech account with its modulo-11 checks and its IBAN, the BIC.
#include "util/iban.h"

#include <gtest/gtest.h>

using namespace brix;

// An empty QString means accepted. The list mixes the print form with a blank every four
// characters, the electronic form, lower case, and a Norwegian IBAN of 15 characters, which is the
// shortest length the general rule further down allows.
TEST(IBAN, PublishedExamplesPassInAnySpacingAndCase) {
    for (const char* iban :
         {"CZ65 0800 0000 1920 0014 5399", "CZ6907101781240000004159",
          "GB82 WEST 1234 5698 7654 32", "DE89370400440532013000", "SK3112000000198742637541",
          "AT611904300234573201", "cz65 0800 0000 1920 0014 5399", "NO9386011117947"}) {
        // One test body runs for every string, so the trace names the IBAN that failed.
        SCOPED_TRACE(iban);
        EXPECT_EQ(ChybaIBAN(QString::fromLatin1(iban)), QString());
    }
}

TEST(IBAN, RefusalsNameTheirReason) {
    // One digit changed, two digits swapped: the check digits no longer fit.
    EXPECT_EQ(ChybaIBAN(u"GB82WEST12345698765431"),
              QStringLiteral("IBAN má chybné kontrolní číslice."));
    // Both strings keep the right length for their country, so only the check digits can refuse
    // them.
    EXPECT_EQ(ChybaIBAN(u"CZ6508000000129000145399"),
              QStringLiteral("IBAN má chybné kontrolní číslice."));
    // This is one character short of the 24 that the country table gives CZ. The length is
    // refused, with both counts, before the check digits are looked at.
    EXPECT_EQ(ChybaIBAN(u"CZ650800000019200014539"),
              QStringLiteral("IBAN země CZ má 24 znaků, zadáno je 23."));
    EXPECT_EQ(ChybaIBAN(u""), QStringLiteral("IBAN není vyplněn."));
    // Hyphens are not taken as spacing, the country code must come first, and a letter outside
    // ASCII is refused. Only the refusal is checked here, not its wording.
    EXPECT_FALSE(ChybaIBAN(u"CZ65-0800-0000-1920-0014-5399").isEmpty());
    EXPECT_FALSE(ChybaIBAN(u"6508000000192000145399CZ").isEmpty());
    EXPECT_FALSE(ChybaIBAN(u"ČZ6508000000192000145399").isEmpty());
    // A country outside the table: the general length.
    EXPECT_EQ(ChybaIBAN(u"XX12"), QStringLiteral("IBAN má 15 až 34 znaků, zadáno je 4."));
}

TEST(IBAN, FormsAndCheckDigits) {
    // Blanks and tabs anywhere, leading and trailing ones too, are removed and the letters are
    // upper-cased.
    EXPECT_EQ(IBANElektronicky(u" cz65 0800\t0000 1920 0014 5399 "),
              QStringLiteral("CZ6508000000192000145399"));
    EXPECT_EQ(IBANTiskovy(u"CZ6508000000192000145399"),
              QStringLiteral("CZ65 0800 0000 1920 0014 5399"));
    // Twenty-two characters give five groups of four and a last group of two.
    EXPECT_EQ(IBANTiskovy(u"GB82WEST12345698765432"),
              QStringLiteral("GB82 WEST 1234 5698 7654 32"));
    // The country code and the part after the check digits give back the two check digits as a
    // number: the same 82 and 89 as in the published examples above.
    EXPECT_EQ(KontrolniCisliceIBAN(u"GB", u"WEST12345698765432"), 82);
    EXPECT_EQ(KontrolniCisliceIBAN(u"DE", u"370400440532013000"), 89);
}

TEST(CeskyUcet, PublishedAccountsBecomeTheirIbanAndBack) {
    // Each case holds the typed account, its IBAN and the parts it splits into. The last case
    // shows blanks around the parts dropped, and the leading zeros of the prefix too, so 000019
    // becomes 19.
    struct Case {
        const char* ucet;
        const char* iban;
        CeskyUcet rozebrany;
    };
    const Case cases[] = {
        {"19-2000145399/0800", "CZ6508000000192000145399", {"19", "2000145399", "0800"}},
        {"178124-4159/0710", "CZ6907101781240000004159", {"178124", "4159", "0710"}},
        {"1234567899/0800", "CZ5508000000001234567899", {"", "1234567899", "0800"}},
        {" 000019 - 2000145399 / 0800 ", "CZ6508000000192000145399", {"19", "2000145399", "0800"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ucet);
        // The error text starts non-empty, so each case also shows that a successful parse clears
        // it.
        QString chyba = QStringLiteral("x");
        const std::optional<CeskyUcet> u = RozeberCeskyUcet(QString::fromLatin1(c.ucet), &chyba);
        ASSERT_TRUE(u.has_value()) << chyba.toStdString();
        EXPECT_EQ(chyba, QString());
        EXPECT_EQ(*u, c.rozebrany);
        // Traced: 19-2000145399/0800 gives CZ65, then the bank code 0800, the prefix padded to
        // 000019 and the number 2000145399.
        EXPECT_EQ(IBANCeskehoUctu(*u), QString::fromLatin1(c.iban));
        EXPECT_TRUE(PlatnyIBAN(IBANCeskehoUctu(*u)));
        EXPECT_EQ(CeskyUcetZIBAN(QString::fromLatin1(c.iban)), c.rozebrany);
    }
    EXPECT_EQ((CeskyUcet{"19", "2000145399", "0800"}).text(), QStringLiteral("19-2000145399/0800"));
    // An empty prefix leaves out the hyphen.
    EXPECT_EQ((CeskyUcet{"", "4159", "0710"}).text(), QStringLiteral("4159/0710"));
    // Another country's IBAN or a broken one is no Czech account.
    EXPECT_FALSE(CeskyUcetZIBAN(u"SK3112000000198742637541").has_value());
    EXPECT_FALSE(CeskyUcetZIBAN(u"CZ6608000000192000145399").has_value());
}

TEST(CeskyUcet, ModuloElevenAndShapeRefusals) {
    struct Case {
        const char* ucet;
        const char* duvod;
    };
    const Case cases[] = {
        {"19-2000145398/0800", "Číslo účtu neprošlo kontrolou modulo 11."},
        {"34-2000145399/0800", "Předčíslí účtu neprošlo kontrolou modulo 11."},
        {"2000145399", "Číslo účtu má tvar předčíslí-číslo/kód banky."},
        {"2000145399/800", "Kód banky má čtyři číslice."},
        {"1234567-2000145399/0800", "Předčíslí účtu má nejvýše šest číslic."},
        {"12345678901/0800", "Číslo účtu má dvě až deset číslic."},
        {"2000x45399/0800", "Číslo účtu má dvě až deset číslic."},
        // Zeros pass modulo 11, yet are no account.
        {"0000000000/0800", "Číslo účtu má alespoň dvě číslice jiné než nula."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ucet);
        QString chyba;
        // A letter inside the number gets the same reason as a wrong count of digits.
        EXPECT_FALSE(RozeberCeskyUcet(QString::fromLatin1(c.ucet), &chyba).has_value());
        EXPECT_EQ(chyba, QString::fromUtf8(c.duvod));
    }
}

TEST(BIC, ShapeOfEightOrElevenCharacters) {
    EXPECT_EQ(ChybaBIC(u"GIBACZPX"), QString());
    // Blanks are removed and case is ignored before the length is counted, so "komb cz pp" counts
    // eight. A digit among the first four characters is refused.
    EXPECT_EQ(ChybaBIC(u"komb cz pp"), QString());
    EXPECT_EQ(ChybaBIC(u"DEUTDEFF500"), QString());
    EXPECT_EQ(ChybaBIC(u"GIBACZP"), QStringLiteral("BIC (SWIFT) má 8 nebo 11 znaků."));
    EXPECT_FALSE(ChybaBIC(u"G1BACZPX").isEmpty());
}
