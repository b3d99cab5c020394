/*
 * Turns an invoice into the text of a QR payment. PlatbaFaktury works out what remains to pay and
 * fills a PlatbaQR from the invoice and the company's data. TextQRPlatby checks the IBAN, amount
 * and currency, and returns an empty string if any of them fails. If they pass, it writes the
 * pairs in a fixed order. HodnotaSPD reduces free text to the QR alphanumeric set for the message.
 * QRPlatbaFaktury chains the two steps, so the caller gets an empty text whenever either step
 * refuses.
 */
#include "qr_platba.h"

#include "faktura.h"
#include "util/iban.h"
#include "util/nastaveni.h"

namespace brix::faktura {

namespace {

// Passed to HodnotaSPD as the message's limit.
constexpr int kDelkaZpravy = 60;
// The amount's text, point included: "9999999.99" fits, "10000000.00" has eleven characters and is
// refused.
constexpr int kDelkaCastky = 10;
constexpr int kDelkaSymbolu = 10;

// Lower-case letters are not in the set, so callers upper-case first; the space is in it but
// HodnotaSPD treats it as a word separator.
bool alfanumericky(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || c == u' ' || c == u'$' ||
           c == u'%' || c == u'+' || c == u'-' || c == u'.' || c == u'/' || c == u':';
}

bool jenCislice(const QString& s) {
    for (QChar c : s)
        if (c < u'0' || c > u'9') return false;
    // An empty string is not a number, so an empty variable symbol adds no X-VS pair.
    return !s.isEmpty();
}

} // namespace

QString HodnotaSPD(QStringView text, int limit) {
    // Accents come off as the decomposition's combining marks.
    const QString rozlozeny = text.toString().normalized(QString::NormalizationForm_D);
    QString out;
    bool mezera = false;
    for (QChar c : rozlozeny) {
        // After the decomposition "ž" is "z" plus a combining caron; dropping the mark and
        // upper-casing gives "Z".
        if (c.category() == QChar::Mark_NonSpacing) continue;
        c = c.toUpper();
        QString kus;
        // The asterisk separates the SPD pairs, so it is escaped as one three-character piece that
        // the limit below treats as a whole.
        if (c == u'*')
            kus = QStringLiteral("%2A");
        else if (alfanumericky(c) && c != u' ')
            kus = c;
        if (kus.isEmpty()) {
            // Any other character, and blanks of every kind, make one space between words.
            mezera = !out.isEmpty();
            continue;
        }
        if (mezera) kus.prepend(u' ');
        mezera = false;
        // The check counts the pending space and the whole escape: with 58 characters written, a
        // following "%2A" would make 61, so the text ends at 58 and nothing later is tried.
        if (limit > 0 && out.size() + kus.size() > limit) break;
        out += kus;
    }
    return out;
}

QString TextQRPlatby(const PlatbaQR& p) {
    const QString iban = IBANElektronicky(p.iban);
    if (!PlatnyIBAN(iban)) return QString();
    // The amount is rounded to hundredths before formatting, so 0.004 becomes "0.00" and is
    // refused on the next line.
    const QString castka = NaSetiny(p.castka).toString(2, u'.');
    if (p.castka <= Decimal() || castka == QLatin1String("0.00") || castka.size() > kDelkaCastky)
        return QString();
    // " czk " becomes "CZK"; anything that is not then three letters A–Z is refused.
    const QString mena = p.mena.trimmed().toUpper();
    if (mena.size() != 3) return QString();
    for (QChar c : mena)
        if (c < u'A' || c > u'Z') return QString();

    QString t = QStringLiteral("SPD*1.0*ACC:") + iban;
    const QString bic = IBANElektronicky(p.bic);
    // A BIC that ChybaBIC reports an error for is dropped, and the payment is still produced
    // without it.
    if (!bic.isEmpty() && ChybaBIC(bic).isEmpty()) t += u'+' + bic;
    t += QStringLiteral("*AM:") + castka;
    t += QStringLiteral("*CC:") + mena;
    const QString vs = p.variabilniSymbol.trimmed();
    // A symbol with a non-digit or more than ten digits is left out, not cut.
    if (jenCislice(vs) && vs.size() <= kDelkaSymbolu) t += QStringLiteral("*X-VS:") + vs;
    if (p.splatnost.isValid())
        t += QStringLiteral("*DT:") + p.splatnost.toString(QStringLiteral("yyyyMMdd"));
    const QString zprava = HodnotaSPD(p.zprava, kDelkaZpravy);
    if (!zprava.isEmpty()) t += QStringLiteral("*MSG:") + zprava;
    return t;
}

std::optional<PlatbaQR> PlatbaFaktury(const Faktura& f, const UdajeFirmy& firma) {
    // An invoice marked paid gives no payment even when a remainder would be computed.
    if (f.zaplacena || !PlatnyIBAN(firma.IBAN)) return std::nullopt;
    PlatbaQR p;
    p.iban = firma.IBAN;
    p.bic = firma.BIC;
    p.mena = f.mena();
    if (f.vCiziMene()) {
        // What was paid in CZK counts at the invoice's rate.
        Decimal zaplacenoCizi;
        // Without a payment the rate is not needed, so a missing rate blocks only invoices already
        // partly paid. Example: 2500 CZK paid at rate 25 is 100.00; with a total of 400.00 in the
        // currency, 300.00 remains.
        if (!f.zaplaceno.isZero()) {
            if (f.kurs <= Decimal()) return std::nullopt;
            zaplacenoCizi = NaSetiny(f.zaplaceno / f.kurs);
        }
        p.castka = Souhrn(f).celkemCizi - zaplacenoCizi;
    } else {
        p.castka = f.cenaCelk - f.zaplaceno;
    }
    p.castka = NaSetiny(p.castka);
    // Zero or overpaid: no payment.
    if (p.castka <= Decimal()) return std::nullopt;
    // Numbers of 0 or below leave the symbol empty, which TextQRPlatby then omits.
    if (f.cislo > 0) p.variabilniSymbol = QString::number(f.cislo);
    p.splatnost = f.splatnost;
    p.zprava = f.popis();
    return p;
}

QString QRPlatbaFaktury(const Faktura& f, const UdajeFirmy& firma) {
    const std::optional<PlatbaQR> p = PlatbaFaktury(f, firma);
    return p ? TextQRPlatby(*p) : QString();
}

} // namespace brix::faktura
