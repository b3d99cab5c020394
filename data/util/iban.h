#pragma once
// Bank account numbers: the IBAN with its check digits, the BIC, and the Czech account number
// "prefix-number/bank" with its IBAN.
//
// Promises:
// - An IBAN is valid when, written without spaces in capitals, it has two letters of a
//   country, two check digits, the length the country's register gives (15 to 34 characters
//   for a country not in the table), only letters and digits, and its number modulo 97 is 1.
// - A Czech account is valid when its bank code has four digits, its prefix up to six and its
//   number two to ten digits with at least two of them not zero, and the weighted sums of the
//   prefix (weights 10, 5, 8, 4, 2, 1) and of the number (6, 3, 7, 9, 10, 5, 8, 4, 2, 1, both
//   from the left of the zero-padded field) are divisible by 11. Its IBAN is "CZ", the check
//   digits, the bank code, the prefix in six and the number in ten digits; the way back gives
//   the same account.
// - Every refusal has its Czech reason.

#include <QString>
#include <QStringView>

#include <optional>

namespace brix {

// The electronic form: blanks removed, letters in capitals.
QString IBANElektronicky(QStringView text);
// The printed form: the electronic one in groups of four ("CZ65 0800 0000 1920 0014 5399").
QString IBANTiskovy(QStringView text);
// Empty when `iban` is a valid IBAN (in any spacing and case), else the reason, e.g.
// "IBAN má chybné kontrolní číslice.".
QString ChybaIBAN(QStringView iban);
bool PlatnyIBAN(QStringView iban);
// The check digits an IBAN of this country and account part (BBAN) gets.
int KontrolniCisliceIBAN(QStringView zeme, QStringView bban);

// Empty when `bic` is a valid BIC (8 or 11 characters: four letters of the bank, two of the
// country, two letters or digits of the place, three of the branch), else the reason.
QString ChybaBIC(QStringView bic);

struct CeskyUcet {
    QString predcisli; // without leading zeros; empty when none
    QString cislo;     // without leading zeros
    QString banka;     // four digits
    // "prefix-number/bank" ("19-2000145399/0800"), "number/bank" without a prefix.
    QString text() const;
    friend bool operator==(const CeskyUcet&, const CeskyUcet&) = default;
};

// The account of a text "prefix-number/bank" or "number/bank" (blanks around the parts
// allowed); nullopt with the reason in `chyba`.
std::optional<CeskyUcet> RozeberCeskyUcet(QStringView text, QString* chyba = nullptr);
// Its IBAN in the electronic form.
QString IBANCeskehoUctu(const CeskyUcet& ucet);
// The account of a valid Czech IBAN; nullopt for an IBAN of another country or an invalid one.
std::optional<CeskyUcet> CeskyUcetZIBAN(QStringView iban);

} // namespace brix
