// The QR payment's text: the keys in their order, the characters the format allows with the
// asterisk escaped, the amount with a point and two places, the due date, the message cut to
// its limit, and no payment when nothing remains, the invoice is paid or the IBAN is missing or
// wrong; an invoice in euros asks its total in euros less what was paid in CZK at its rate.
#include "faktura.h"
#include "qr_platba.h"
#include "util/nastaveni.h"

#include <gtest/gtest.h>

using namespace brix;
using namespace brix::faktura;

namespace {

PlatbaQR platba() {
    PlatbaQR p;
    p.iban = QStringLiteral("CZ65 0800 0000 1920 0014 5399");
    p.bic = QStringLiteral("gibaczpx");
    p.castka = Decimal::fromRaw(12345000); // 1234.50
    p.variabilniSymbol = QStringLiteral("2024015");
    p.splatnost = QDate(2024, 3, 5);
    p.zprava = QStringLiteral("Faktura 2024015");
    return p;
}

UdajeFirmy firma() {
    UdajeFirmy u;
    u.IBAN = QStringLiteral("CZ6508000000192000145399");
    return u;
}

Faktura faktura(Decimal celkem, Decimal zaplaceno = Decimal()) {
    Faktura f;
    f.cislo = 15;
    f.cenaCelk = celkem;
    f.zaplaceno = zaplaceno;
    f.splatnost = QDate(2024, 12, 31);
    return f;
}

TEST(QRPlatba, KeysInTheirOrderWithAPointAndTwoPlaces) {
    EXPECT_EQ(TextQRPlatby(platba()),
              QStringLiteral("SPD*1.0*ACC:CZ6508000000192000145399+GIBACZPX*AM:1234.50*CC:CZK*"
                             "X-VS:2024015*DT:20240305*MSG:FAKTURA 2024015"));
    // Without a BIC, a variable symbol, a due date and a message only the account, the amount
    // and the currency stay; a BIC of a wrong shape is left out, not printed.
    PlatbaQR p = platba();
    p.bic = QStringLiteral("GIBA");
    p.variabilniSymbol = QStringLiteral("20A4");
    p.splatnost = QDate();
    p.zprava = QStringLiteral("  ");
    p.castka = Decimal::fromRaw(1); // 0.0001 is not a cent
    EXPECT_EQ(TextQRPlatby(p), QString());
    p.castka = Decimal(7);
    EXPECT_EQ(TextQRPlatby(p),
              QStringLiteral("SPD*1.0*ACC:CZ6508000000192000145399*AM:7.00*CC:CZK"));
    // A variable symbol of eleven digits does not fit; ten do.
    p.variabilniSymbol = QStringLiteral("12345678901");
    EXPECT_FALSE(TextQRPlatby(p).contains(QStringLiteral("X-VS")));
    p.variabilniSymbol = QStringLiteral("0123456789");
    EXPECT_TRUE(TextQRPlatby(p).contains(QStringLiteral("*X-VS:0123456789")));
}

TEST(QRPlatba, AmountsThatCannotBePaid) {
    PlatbaQR p = platba();
    p.castka = Decimal();
    EXPECT_EQ(TextQRPlatby(p), QString());
    p.castka = Decimal(-5);
    EXPECT_EQ(TextQRPlatby(p), QString());
    // Ten characters at most: 9999999.99 is the largest.
    p.castka = Decimal::fromRaw(99999999900);
    EXPECT_TRUE(TextQRPlatby(p).contains(QStringLiteral("*AM:9999999.99*")));
    p.castka = Decimal(10000000);
    EXPECT_EQ(TextQRPlatby(p), QString());
    // Half a cent goes up.
    p.castka = Decimal::fromRaw(10050);
    EXPECT_TRUE(TextQRPlatby(p).contains(QStringLiteral("*AM:1.01*")));
    // A currency is three letters.
    p.castka = Decimal(1);
    p.mena = QStringLiteral("eur");
    EXPECT_TRUE(TextQRPlatby(p).contains(QStringLiteral("*CC:EUR*")));
    p.mena = QStringLiteral("E1R");
    EXPECT_EQ(TextQRPlatby(p), QString());
}

TEST(QRPlatba, NoIbanOrAWrongOneGivesNoPayment) {
    PlatbaQR p = platba();
    p.iban.clear();
    EXPECT_EQ(TextQRPlatby(p), QString());
    p.iban = QStringLiteral("CZ6508000000192000145398");
    EXPECT_EQ(TextQRPlatby(p), QString());
    EXPECT_EQ(QRPlatbaFaktury(faktura(Decimal(100)), UdajeFirmy()), QString());
}

TEST(QRPlatba, MessagesInTheFormatsCharacters) {
    // Accents off, capitals, an asterisk escaped, other characters as one space.
    EXPECT_EQ(HodnotaSPD(u"Žluťoučký kůň * úpěl"), QStringLiteral("ZLUTOUCKY KUN %2A UPEL"));
    EXPECT_EQ(HodnotaSPD(u"Č. 12, (záloha) & DPH 21%"), QStringLiteral("C. 12 ZALOHA DPH 21%"));
    EXPECT_EQ(HodnotaSPD(u"a\tb\r\nc  d"), QStringLiteral("A B C D"));
    EXPECT_EQ(HodnotaSPD(u"  ***  "), QStringLiteral("%2A%2A%2A"));
    // The limit counts the escapes whole: cut before one that would not fit.
    EXPECT_EQ(HodnotaSPD(u"ABCD*E", 5), QStringLiteral("ABCD"));
    EXPECT_EQ(HodnotaSPD(u"ABCD*E", 7), QStringLiteral("ABCD%2A"));
    PlatbaQR p = platba();
    p.zprava = QString(70, u'x');
    EXPECT_TRUE(TextQRPlatby(p).endsWith(QStringLiteral("*MSG:") + QString(60, u'X')));
    // Nothing in the whole text but the format's characters.
    p.zprava = QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy * ; # \" ' ! ?");
    for (QChar c : TextQRPlatby(p))
        EXPECT_TRUE(QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:").contains(c))
            << QString(c).toStdString();
}

TEST(QRPlatba, AnInvoiceAsksWhatRemains) {
    // 1000 less 400 paid, the number as the variable symbol, the due date.
    EXPECT_EQ(QRPlatbaFaktury(faktura(Decimal(1000), Decimal(400)), firma()),
              QStringLiteral("SPD*1.0*ACC:CZ6508000000192000145399*AM:600.00*CC:CZK*X-VS:15*"
                             "DT:20241231*MSG:FAKTURA 15"));
    // Paid in full, paid more, or marked paid: no payment.
    EXPECT_EQ(QRPlatbaFaktury(faktura(Decimal(1000), Decimal(1000)), firma()), QString());
    EXPECT_EQ(QRPlatbaFaktury(faktura(Decimal(1000), Decimal(1200)), firma()), QString());
    Faktura zaplacena = faktura(Decimal(1000));
    zaplacena.zaplacena = true;
    EXPECT_EQ(QRPlatbaFaktury(zaplacena, firma()), QString());
    // An advance invoice says so.
    Faktura zaloha = faktura(Decimal(50));
    zaloha.druhFa = QStringLiteral("FZ");
    EXPECT_TRUE(
        QRPlatbaFaktury(zaloha, firma()).endsWith(QStringLiteral("*MSG:ZALOHOVA FAKTURA 15")));
}

TEST(QRPlatba, AnInvoiceInEurosAsksEurosLessWhatWasPaidAtItsRate) {
    Faktura f = faktura(Decimal(2500));
    f.kodMeny = QStringLiteral("eur");
    f.kurs = Decimal(25);
    PolozkaFaktury p;
    p.porCis = 1;
    p.mnozstvi = Decimal(1);
    p.sazba = Decimal(21);
    p.pcNettoC = Decimal(2066);
    p.cenaCiziC = Decimal::fromRaw(826400); // 82.64 EUR, VAT 17.35 EUR
    f.polozky.push_back(p);
    EXPECT_TRUE(QRPlatbaFaktury(f, firma()).contains(QStringLiteral("*AM:99.99*CC:EUR*")));
    // 500 CZK paid are 20 EUR at 25 CZK.
    f.zaplaceno = Decimal(500);
    EXPECT_TRUE(QRPlatbaFaktury(f, firma()).contains(QStringLiteral("*AM:79.99*CC:EUR*")));
    // Without a rate what was paid cannot be counted: no payment rather than a wrong amount.
    f.kurs = Decimal();
    EXPECT_EQ(QRPlatbaFaktury(f, firma()), QString());
}

} // namespace
