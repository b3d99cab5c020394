#pragma once
// The QR payment ("QR Platba") of an issued or advance invoice: the text of the Czech banks'
// short payment descriptor, version 1.0, that a banking application reads from the QR code:
//
//   SPD*1.0*ACC:<IBAN>[+<BIC>]*AM:<amount>*CC:<currency>*X-VS:<variable symbol>
//          *DT:<due date>*MSG:<text>
//
// (one line, no spaces between the pairs).
//
// Promises:
// - The keys come in that order; a key without a value is left out (the account and the amount
//   never are: without them there is no payment).
// - Only the characters of the QR code's alphanumeric set are written (digits, capitals, space
//   and $ % + - . / :): letters in capitals without their accents, an asterisk inside a value
//   as "%2A", anything else a space (runs of spaces as one). The message is cut to its 60
//   characters, never inside an escape.
// - The amount has a decimal point and two places and is above 0 and at most 9999999.99 (ten
//   characters); the variable symbol has one to ten digits; the due date is YYYYMMDD.
// - An invoice gives no payment (an empty text) when nothing remains to pay (the total less
//   ZAPLACENO, or it is marked paid) or the company has no valid IBAN.

#include "decimal.h"

#include <QDate>
#include <QString>

#include <optional>

namespace brix {
struct UdajeFirmy;
}

namespace brix::faktura {

struct Faktura;

struct PlatbaQR {
    QString iban; // any spacing and case
    QString bic;  // may be empty
    Decimal castka;
    QString mena = QStringLiteral("CZK");
    QString variabilniSymbol;
    QDate splatnost;
    QString zprava;
};

// The SPD text of the payment; empty when it cannot be one (an IBAN that is missing or fails its
// check, an amount not above 0 or too long, a currency that is not three letters).
QString TextQRPlatby(const PlatbaQR& platba);

// A text value in the format's characters, cut to `limit` characters (0: no limit).
QString HodnotaSPD(QStringView text, int limit = 0);

// The payment of the invoice: what remains to pay in its currency (for an invoice in a
// currency the total in the currency less ZAPLACENO converted at its rate), to the company's
// IBAN and BIC, the invoice number as the variable symbol, its due date and its name as the
// message. Nullopt when nothing remains or the company has no valid IBAN.
std::optional<PlatbaQR> PlatbaFaktury(const Faktura& faktura, const UdajeFirmy& firma);

// TextQRPlatby of PlatbaFaktury; empty when there is no payment.
QString QRPlatbaFaktury(const Faktura& faktura, const UdajeFirmy& firma);

} // namespace brix::faktura
