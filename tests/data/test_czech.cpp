// The Czech collation and case rules: the shortcuts the table store takes for plain texts give
// what ICU's Czech rules give for the whole text.
#include "czech.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <unicode/ucol.h>
#include <unicode/ustring.h>

#include <random>

namespace {

// ICU's Czech collation, two different texts that it finds equal by their bytes.
int icu(const QByteArray& a, const QByteArray& b) {
    UErrorCode e = U_ZERO_ERROR;
    static UCollator* c = ucol_open("cs-CZ", &e);
    const UCollationResult r =
        ucol_strcollUTF8(c, a.constData(), int(a.size()), b.constData(), int(b.size()), &e);
    if (r != UCOL_EQUAL) return r == UCOL_LESS ? -1 : 1;
    const int m = std::strcmp(a.constData(), b.constData());
    return m < 0 ? -1 : m > 0 ? 1 : 0;
}

int sign(int v) {
    return v < 0 ? -1 : v > 0 ? 1 : 0;
}

QString random(std::mt19937& rng, const QString& alphabet, int maxLength) {
    QString s;
    const int n = int(rng() % unsigned(maxLength + 1));
    for (int i = 0; i < n; ++i)
        s += alphabet[qsizetype(rng() % unsigned(alphabet.size()))];
    return s;
}

// Texts of blanks, digits and letters are compared without ICU; mixed with the characters that
// send a comparison to ICU ("c" of "ch", punctuation, accents, controls), they must order as
// ICU orders them.
TEST(CzechCollation, ThePlainTextShortcutOrdersAsIcu) {
    std::mt19937 rng(41);
    const QString plain = QStringLiteral(" 0159abhiyzABHIYZ");
    const QString mixed = plain + QStringLiteral("cC-.,'_/\u0001áÁčČšžŽ");
    for (int i = 0; i < 200000; ++i) {
        const QString& alphabet = i % 2 ? plain : mixed;
        const QByteArray a = random(rng, alphabet, 6).toUtf8(),
                         b = random(rng, alphabet, 6).toUtf8();
        ASSERT_EQ(sign(brix::czech::compareUtf8(a.constData(), int(a.size()), b.constData(),
                                                int(b.size()))),
                  icu(a, b))
            << '"' << a.constData() << "\" \"" << b.constData() << '"';
    }
}

// Latin texts are mapped character by character from a table; the whole text mapped by ICU is
// the judge (a character that maps to two, "ß" or "İ", sends the text to ICU).
TEST(CzechCase, TheLatinTableMapsAsTheWholeTextMaps) {
    std::mt19937 rng(7);
    QString latin;
    for (char16_t c = 0x20; c < 0x250; ++c)
        if (QChar(c).isPrint()) latin += QChar(c);
    auto whole = [](const QString& s, bool up) {
        UChar out[256];
        UErrorCode e = U_ZERO_ERROR;
        const int n = (up ? u_strToUpper : u_strToLower)(
            out, 256, reinterpret_cast<const UChar*>(s.utf16()), int(s.size()), "cs-CZ", &e);
        return QString(reinterpret_cast<const QChar*>(out), n);
    };
    for (int i = 0; i < 50000; ++i) {
        const QString s = random(rng, latin, 8);
        ASSERT_EQ(brix::czech::upper(s), whole(s, true)) << s.toStdString();
        ASSERT_EQ(brix::czech::lower(s), whole(s, false)) << s.toStdString();
    }
    // Texts beyond the table: final sigma, a dotted capital I.
    EXPECT_EQ(brix::czech::lower(QStringLiteral("ΟΔΟΣ")), QStringLiteral("οδο\u03C2"));
    EXPECT_EQ(brix::czech::lower(QStringLiteral("ΟΔΟΣ")), whole(QStringLiteral("ΟΔΟΣ"), false));
    EXPECT_EQ(brix::czech::upper(QStringLiteral("straße")), QStringLiteral("STRASSE"));
}

} // namespace
