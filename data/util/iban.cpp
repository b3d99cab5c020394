/*
 * Checks and converts bank account identifiers: IBANs by their country's length and the modulo-97
 * check, BICs by their character pattern, and Czech "prefix-number/bank" accounts by weighted
 * modulo-11 checks. Each public check first passes its text through IBANElektronicky, so spacing
 * and letter case never matter. For Czech accounts, RozeberCeskyUcet parses and checks the
 * account, IBANCeskehoUctu builds its IBAN with KontrolniCisliceIBAN, and CeskyUcetZIBAN cuts a
 * valid CZ IBAN back into the same three parts. A refusal comes back as a Czech reason; success is
 * an empty string or a value.
 */
#include "iban.h"

#include <array>

namespace brix {

namespace {

// The IBAN lengths of the register, by country.
struct DelkaIBAN {
    char zeme[3];
    int delka;
};
// Searched one entry at a time by delkaZeme. A country missing from the list is not refused;
// ChybaIBAN then only holds it to the general range of 15 to 34 characters.
constexpr std::array<DelkaIBAN, 72> kDelky{{
    {"AD", 24}, {"AE", 23}, {"AL", 28}, {"AT", 20}, {"AZ", 28}, {"BA", 20}, {"BE", 16}, {"BG", 22},
    {"BH", 22}, {"BR", 29}, {"BY", 28}, {"CH", 21}, {"CR", 22}, {"CY", 28}, {"CZ", 24}, {"DE", 22},
    {"DK", 18}, {"DO", 28}, {"EE", 20}, {"EG", 29}, {"ES", 24}, {"FI", 18}, {"FO", 18}, {"FR", 27},
    {"GB", 22}, {"GE", 22}, {"GI", 23}, {"GL", 18}, {"GR", 27}, {"GT", 28}, {"HR", 21}, {"HU", 28},
    {"IE", 22}, {"IL", 23}, {"IQ", 23}, {"IS", 26}, {"IT", 27}, {"JO", 30}, {"KW", 30}, {"KZ", 20},
    {"LB", 28}, {"LC", 32}, {"LI", 21}, {"LT", 20}, {"LU", 20}, {"LV", 21}, {"MC", 27}, {"MD", 24},
    {"ME", 22}, {"MK", 19}, {"MR", 27}, {"MT", 31}, {"MU", 30}, {"NL", 18}, {"NO", 15}, {"PK", 24},
    {"PL", 28}, {"PS", 29}, {"PT", 25}, {"QA", 29}, {"RO", 24}, {"RS", 22}, {"SA", 24}, {"SE", 24},
    {"SI", 19}, {"SK", 24}, {"SM", 27}, {"TN", 24}, {"TR", 26}, {"UA", 29}, {"VG", 24}, {"XK", 20},
}};

// Answers 0 for any code not in kDelky, which ChybaIBAN reads as an unknown country.
int delkaZeme(QStringView zeme) {
    for (const DelkaIBAN& d : kDelky)
        if (zeme == QLatin1String(d.zeme, 2)) return d.delka;
    return 0;
}

// Only ASCII capitals count, so an accented letter is refused. Callers uppercase the text first.
bool pismeno(QChar c) {
    return c >= u'A' && c <= u'Z';
}
bool cislice(QChar c) {
    return c >= u'0' && c <= u'9';
}
bool jenCislice(QStringView s) {
    for (QChar c : s)
        if (!cislice(c)) return false;
    return true;
}

// The remainder modulo 97 of the number the characters stand for: digits as they are, letters
// A = 10 to Z = 35.
int modulo97(QStringView znaky) {
    // Works through the number one character at a time, so the remainder stays below 97 and never
    // overflows. A digit shifts the remainder by one place, a letter by two places because its
    // value has two digits. For example, "CZ": C = 12 gives 12, then Z = 35 gives (1200 + 35) % 97
    // = 71.
    int zbytek = 0;
    for (QChar c : znaky) {
        if (cislice(c)) {
            zbytek = (zbytek * 10 + (c.unicode() - u'0')) % 97;
        } else {
            // Only reached for A to Z, because ChybaIBAN refuses every other character before the
            // check.
            const int v = c.unicode() - u'A' + 10;
            zbytek = (zbytek * 100 + v) % 97;
        }
    }
    return zbytek;
}

// The weighted sum of a zero-padded field modulo 11 (0 for a valid part).
int modulo11(QStringView cisla, std::initializer_list<int> vahy) {
    // Pads on the left to the number of weights and weighs from the left. For example, the prefix
    // "19" becomes "000019", and weights 10, 5, 8, 4, 2, 1 give 1*2 + 9*1 = 11, remainder 0. An
    // empty field pads to all zeros and passes. Callers limit the length to the number of weights
    // beforehand.
    const qsizetype delka = qsizetype(vahy.size());
    const QString pole = cisla.toString().rightJustified(delka, u'0');
    int soucet = 0, i = 0;
    for (int v : vahy)
        soucet += v * (pole[i++].unicode() - u'0');
    return soucet % 11;
}

// "000019" gives "19"; a field of only zeros gives an empty string.
QString bezNul(QStringView s) {
    qsizetype i = 0;
    while (i < s.size() && s[i] == u'0')
        ++i;
    return s.mid(i).toString();
}

} // namespace

// Drops every kind of whitespace, not only spaces: "cz65 0800" becomes "CZ650800".
QString IBANElektronicky(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (!c.isSpace()) out += c.toUpper();
    return out;
}

QString IBANTiskovy(QStringView text) {
    const QString e = IBANElektronicky(text);
    QString out;
    // Groups of four from the left; the last group may be shorter.
    for (qsizetype i = 0; i < e.size(); i += 4) {
        if (i > 0) out += u' ';
        out += e.mid(i, 4);
    }
    return out;
}

int KontrolniCisliceIBAN(QStringView zeme, QStringView bban) {
    // Puts the country and "00" behind the account part, as the check does. Taking 98 minus the
    // remainder makes the finished number leave remainder 1 modulo 97. The result lies between 2
    // and 98.
    const QString preskupeny = bban.toString() + zeme.toString() + QStringLiteral("00");
    return 98 - modulo97(preskupeny);
}

QString ChybaIBAN(QStringView text) {
    const QString iban = IBANElektronicky(text);
    if (iban.isEmpty()) return QStringLiteral("IBAN není vyplněn.");
    // The checks run in this order so that each can rely on the earlier ones. The character check,
    // for instance, lets modulo97 treat every non-digit as a letter from A to Z.
    for (QChar c : iban)
        if (!pismeno(c) && !cislice(c))
            return QStringLiteral("IBAN smí obsahovat jen písmena bez diakritiky a číslice.");
    if (iban.size() < 4 || !pismeno(iban[0]) || !pismeno(iban[1]) || !cislice(iban[2]) ||
        !cislice(iban[3]))
        return QStringLiteral("IBAN začíná kódem země (dvě písmena) a dvěma kontrolními "
                              "číslicemi.");
    const int delka = delkaZeme(QStringView(iban).left(2));
    if (delka > 0 && iban.size() != delka)
        return QStringLiteral("IBAN země %1 má %2 znaků, zadáno je %3.")
            .arg(iban.left(2))
            .arg(delka)
            .arg(iban.size());
    // Only reached for a country that is not in kDelky.
    if (delka == 0 && (iban.size() < 15 || iban.size() > 34))
        return QStringLiteral("IBAN má 15 až 34 znaků, zadáno je %1.").arg(iban.size());
    // The check: the account part, then the country and its check digits, modulo 97 is 1.
    if (modulo97(QString(iban.mid(4) + iban.left(4))) != 1)
        return QStringLiteral("IBAN má chybné kontrolní číslice.");
    return QString();
}

bool PlatnyIBAN(QStringView iban) {
    return ChybaIBAN(iban).isEmpty();
}

QString ChybaBIC(QStringView text) {
    const QString bic = IBANElektronicky(text);
    if (bic.size() != 8 && bic.size() != 11)
        return QStringLiteral("BIC (SWIFT) má 8 nebo 11 znaků.");
    for (int i = 0; i < bic.size(); ++i) {
        const QChar c = bic[i];
        // The first six characters must be letters, the rest letters or digits.
        const bool ok = i < 6 ? pismeno(c) : (pismeno(c) || cislice(c));
        if (!ok)
            return QStringLiteral("BIC (SWIFT) má na začátku šest písmen (banka a země), dál "
                                  "písmena nebo číslice.");
    }
    return QString();
}

QString CeskyUcet::text() const {
    const QString c = cislo + u'/' + banka;
    // {"19", "2000145399", "0800"} gives "19-2000145399/0800". An empty prefix leaves out the
    // dash.
    return predcisli.isEmpty() ? c : predcisli + u'-' + c;
}

std::optional<CeskyUcet> RozeberCeskyUcet(QStringView text, QString* chyba) {
    // Writes the reason only when the caller passed a place for it.
    auto odmitni = [&](const QString& duvod) {
        if (chyba) *chyba = duvod;
        return std::optional<CeskyUcet>();
    };
    // The first slash separates the account from the bank code. Without a dash, the whole left
    // part is the number and the prefix stays empty.
    const qsizetype lomitko = text.indexOf(u'/');
    if (lomitko < 0)
        return odmitni(QStringLiteral("Číslo účtu má tvar předčíslí-číslo/kód banky."));
    const QString banka = text.mid(lomitko + 1).trimmed().toString();
    QStringView ucet = text.left(lomitko).trimmed();
    QString predcisli, cislo = ucet.toString();
    if (const qsizetype pomlcka = ucet.indexOf(u'-'); pomlcka >= 0) {
        predcisli = ucet.left(pomlcka).trimmed().toString();
        cislo = ucet.mid(pomlcka + 1).trimmed().toString();
    }
    if (banka.size() != 4 || !jenCislice(banka))
        return odmitni(QStringLiteral("Kód banky má čtyři číslice."));
    if (predcisli.size() > 6 || !jenCislice(predcisli))
        return odmitni(QStringLiteral("Předčíslí účtu má nejvýše šest číslic."));
    if (cislo.size() < 2 || cislo.size() > 10 || !jenCislice(cislo))
        return odmitni(QStringLiteral("Číslo účtu má dvě až deset číslic."));
    // A number of only zeros gives a weighted sum of 0 and would pass modulo 11, so at least two
    // nonzero digits are demanded. "0000000010" is refused.
    int nenulovych = 0;
    for (QChar c : cislo)
        if (c != u'0') ++nenulovych;
    if (nenulovych < 2)
        return odmitni(QStringLiteral("Číslo účtu má alespoň dvě číslice jiné než nula."));
    if (modulo11(predcisli, {10, 5, 8, 4, 2, 1}) != 0)
        return odmitni(QStringLiteral("Předčíslí účtu neprošlo kontrolou modulo 11."));
    // For example, "2000145399": 2*6 + 1*10 + 4*5 + 5*8 + 3*4 + 9*2 + 9*1 = 121 = 11*11, so it is
    // accepted.
    if (modulo11(cislo, {6, 3, 7, 9, 10, 5, 8, 4, 2, 1}) != 0)
        return odmitni(QStringLiteral("Číslo účtu neprošlo kontrolou modulo 11."));
    // Cleared on success, so a reason from an earlier call does not remain.
    if (chyba) chyba->clear();
    // Leading zeros are dropped, so an account parsed from text compares equal to the one
    // CeskyUcetZIBAN gives back.
    return CeskyUcet{bezNul(predcisli), bezNul(cislo), banka};
}

QString IBANCeskehoUctu(const CeskyUcet& ucet) {
    // Always 20 digits: the 4-digit bank code, the prefix padded to 6 and the number padded to 10.
    const QString bban =
        ucet.banka + ucet.predcisli.rightJustified(6, u'0') + ucet.cislo.rightJustified(10, u'0');
    const int k = KontrolniCisliceIBAN(u"CZ", bban);
    // A check value below 10 is padded, e.g. 5 becomes "05".
    return QStringLiteral("CZ") + QString::number(k).rightJustified(2, u'0') + bban;
}

std::optional<CeskyUcet> CeskyUcetZIBAN(QStringView text) {
    const QString iban = IBANElektronicky(text);
    // PlatnyIBAN holds a CZ IBAN to its listed 24 characters, so the account part cut below is 20
    // characters long.
    if (!iban.startsWith(QLatin1String("CZ")) || !PlatnyIBAN(iban)) return std::nullopt;
    const QString bban = iban.mid(4);
    // A letter in the account part makes the text no Czech account, even though it passed the IBAN
    // check.
    if (!jenCislice(bban)) return std::nullopt;
    // Positions 0 to 3 are the bank code, 4 to 9 the prefix and 10 to 19 the number, the reverse
    // of IBANCeskehoUctu.
    return CeskyUcet{bezNul(QStringView(bban).mid(4, 6)), bezNul(QStringView(bban).mid(10)),
                     bban.left(4)};
}

} // namespace brix
