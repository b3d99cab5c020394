#include "czech.h"

#include <sqlite3.h>
#include <unicode/uchar.h>
#include <unicode/ucol.h>
#include <unicode/ustring.h>

#include <QByteArray>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace brix::czech {

namespace {

// The locale of the rules, as the database server's collation names it.
constexpr const char* kLocale = "cs-CZ";

struct CollatorDeleter {
    void operator()(UCollator* c) const { ucol_close(c); }
};
using CollatorPtr = std::unique_ptr<UCollator, CollatorDeleter>;

CollatorPtr openCollator(UColAttributeValue strength) {
    UErrorCode e = U_ZERO_ERROR;
    CollatorPtr c(ucol_open(kLocale, &e));
    if (U_FAILURE(e) || !c) qFatal("ICU has no Czech collation (%s)", u_errorName(e));
    ucol_setStrength(c.get(), strength);
    return c;
}

// One collator per thread: a collator is not shared between threads.
UCollator* collator() {
    thread_local const CollatorPtr c = openCollator(UCOL_TERTIARY);
    return c.get();
}

// ---------------------------------------------------------------- case

// The case maps of the Latin letters (code points below 0x250), each as ICU maps that character
// alone in a text; 0 where the map gives more than one character. A text made of these alone is
// mapped here without calling ICU; any other text goes through ICU whole.
struct CaseTable {
    std::array<char16_t, 0x250> lower{}, upper{};
    CaseTable() {
        for (char16_t cp = 1; cp < 0x250; ++cp) {
            UChar out[8];
            UErrorCode e = U_ZERO_ERROR;
            int n = u_strToLower(out, 8, reinterpret_cast<const UChar*>(&cp), 1, kLocale, &e);
            lower[cp] = U_SUCCESS(e) && n == 1 ? char16_t(out[0]) : 0;
            e = U_ZERO_ERROR;
            n = u_strToUpper(out, 8, reinterpret_cast<const UChar*>(&cp), 1, kLocale, &e);
            upper[cp] = U_SUCCESS(e) && n == 1 ? char16_t(out[0]) : 0;
        }
    }
};

const CaseTable& caseTable() {
    static const CaseTable t;
    return t;
}

QString icuCase(const QString& s, bool toUpper) {
    auto map = toUpper ? u_strToUpper : u_strToLower;
    QString out(s.size() + 8, Qt::Uninitialized);
    for (int attempt = 0; attempt < 2; ++attempt) {
        UErrorCode e = U_ZERO_ERROR;
        const int n = map(reinterpret_cast<UChar*>(out.data()), int(out.size()),
                          reinterpret_cast<const UChar*>(s.utf16()), int(s.size()), kLocale, &e);
        if (e == U_BUFFER_OVERFLOW_ERROR) {
            out.resize(n);
            continue;
        }
        if (U_FAILURE(e)) return toUpper ? s.toUpper() : s.toLower();
        out.resize(n);
        return out;
    }
    return toUpper ? s.toUpper() : s.toLower();
}

QString mapCase(const QString& s, bool toUpper) {
    const auto& table = toUpper ? caseTable().upper : caseTable().lower;
    QString out(s.size(), Qt::Uninitialized);
    QChar* o = out.data();
    for (QChar c : s) {
        const char16_t cp = c.unicode();
        const char16_t m = cp < 0x250 ? table[cp] : 0;
        if (m == 0 && cp != 0) return icuCase(s, toUpper);
        *o++ = QChar(m);
    }
    return out;
}

} // namespace

QString upper(const QString& s) {
    return mapCase(s, true);
}
QString lower(const QString& s) {
    return mapCase(s, false);
}

// ---------------------------------------------------------------- collation

namespace {

// The primary weight of the characters whose order the fast comparison below knows to be ICU's:
// blank, digits, letters other than "c" (which may begin "ch"); -1 for any other character.
struct AsciiWeights {
    std::array<signed char, 128> w;
    AsciiWeights() {
        w.fill(-1);
        w[' '] = 1;
        for (int d = 0; d < 10; ++d)
            w['0' + d] = char(10 + d);
        for (int l = 0; l < 26; ++l)
            if (l != 'c' - 'a') w['a' + l] = w['A' + l] = char(30 + l);
    }
};

const AsciiWeights& asciiWeights() {
    static const AsciiWeights t;
    return t;
}

// Texts of blanks, digits and letters without "c" are compared here: letters, then the length,
// then lower case before upper case at the first difference, then the bytes. False for any other
// text, which ICU compares.
bool compareAscii(const unsigned char* a, int la, const unsigned char* b, int lb, int* result) {
    const auto& w = asciiWeights().w;
    const int n = std::min(la, lb);
    for (int i = 0; i < n; ++i) {
        const unsigned char ca = a[i], cb = b[i];
        if (ca >= 0x80 || cb >= 0x80) return false;
        const int pa = w[ca], pb = w[cb];
        if (pa < 0 || pb < 0) return false;
        if (pa != pb) {
            *result = pa < pb ? -1 : 1;
            return true;
        }
    }
    for (int i = n; i < la; ++i)
        if (a[i] >= 0x80 || w[a[i]] < 0) return false;
    for (int i = n; i < lb; ++i)
        if (b[i] >= 0x80 || w[b[i]] < 0) return false;
    if (la != lb) {
        *result = la < lb ? -1 : 1;
        return true;
    }
    for (int i = 0; i < n; ++i) {
        const bool ua = a[i] >= 'A' && a[i] <= 'Z', ub = b[i] >= 'A' && b[i] <= 'Z';
        if (ua != ub) {
            *result = ua ? 1 : -1;
            return true;
        }
    }
    const int m = std::memcmp(a, b, size_t(n));
    *result = m < 0 ? -1 : m > 0 ? 1 : 0;
    return true;
}

} // namespace

int compareUtf8(const char* a, int lenA, const char* b, int lenB) {
    int r;
    if (compareAscii(reinterpret_cast<const unsigned char*>(a), lenA,
                     reinterpret_cast<const unsigned char*>(b), lenB, &r))
        return r;
    UErrorCode e = U_ZERO_ERROR;
    const UCollationResult c = ucol_strcollUTF8(collator(), a, lenA, b, lenB, &e);
    if (U_SUCCESS(e) && c != UCOL_EQUAL) return c == UCOL_LESS ? -1 : 1;
    // Different texts never collate equal.
    const int m = std::memcmp(a, b, size_t(std::min(lenA, lenB)));
    if (m != 0) return m < 0 ? -1 : 1;
    return lenA == lenB ? 0 : (lenA < lenB ? -1 : 1);
}

int compare(const QString& a, const QString& b) {
    QByteArray ua = a.toUtf8(), ub = b.toUtf8();
    return compareUtf8(ua.constData(), int(ua.size()), ub.constData(), int(ub.size()));
}

quint32 collationVersion() {
    UVersionInfo v;
    ucol_getVersion(collator(), v);
    return (quint32(v[0]) << 24 | quint32(v[1]) << 16 | quint32(v[2]) << 8 | quint32(v[3])) &
           0x7fffffffu;
}

namespace {

int collate(void*, int lenA, const void* a, int lenB, const void* b) {
    return compareUtf8(static_cast<const char*>(a), lenA, static_cast<const char*>(b), lenB);
}

bool isAscii(const unsigned char* p, int n) {
    for (int i = 0; i < n; ++i)
        if (p[i] >= 0x80) return false;
    return true;
}

QString argText(sqlite3_value* v) {
    const unsigned char* t = sqlite3_value_text(v);
    int n = sqlite3_value_bytes(v);
    return QString::fromUtf8(reinterpret_cast<const char*>(t), n);
}

void resultText(sqlite3_context* ctx, const QString& s) {
    QByteArray u = s.toUtf8();
    sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

// Maps well-formed UTF-8 of Latin letters into out; false for any other text (malformed bytes
// included), which the caller then maps through ICU, so that both ways give the same result.
bool mapLatin(const unsigned char* p, int n, bool toUpper, std::u16string& out) {
    const auto& map = toUpper ? caseTable().upper : caseTable().lower;
    out.clear();
    const unsigned char* end = p + n;
    while (p < end) {
        char32_t cp = *p++;
        if (cp >= 0x80) {
            if ((cp & 0xE0) != 0xC0 || p == end || (*p & 0xC0) != 0x80) return false;
            cp = ((cp & 0x1F) << 6) | (*p++ & 0x3F);
            if (cp < 0x80 || cp >= 0x250) return false;
        }
        const char16_t m = map[cp];
        if (m == 0 && cp != 0) return false;
        out.push_back(m);
    }
    return true;
}

void resultUtf16(sqlite3_context* ctx, const std::u16string& s) {
    std::string u;
    u.reserve(s.size() + 8);
    for (char16_t c : s) {
        if (c < 0x80) {
            u.push_back(char(c));
        } else if (c < 0x800) {
            u.push_back(char(0xC0 | (c >> 6)));
            u.push_back(char(0x80 | (c & 0x3F)));
        } else {
            u.push_back(char(0xE0 | (c >> 12)));
            u.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            u.push_back(char(0x80 | (c & 0x3F)));
        }
    }
    sqlite3_result_text(ctx, u.data(), int(u.size()), SQLITE_TRANSIENT);
}

void sqlCase(sqlite3_context* ctx, sqlite3_value* arg, bool toUpper) {
    if (sqlite3_value_type(arg) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const auto* t = sqlite3_value_text(arg);
    int n = sqlite3_value_bytes(arg);
    if (isAscii(t, n)) {
        thread_local std::string s;
        s.assign(reinterpret_cast<const char*>(t), size_t(n));
        for (char& c : s)
            if (toUpper ? (c >= 'a' && c <= 'z') : (c >= 'A' && c <= 'Z'))
                c = char(toUpper ? c - 32 : c + 32);
        return sqlite3_result_text(ctx, s.data(), n, SQLITE_TRANSIENT);
    }
    thread_local std::u16string mapped;
    if (mapLatin(t, n, toUpper, mapped)) return resultUtf16(ctx, mapped);
    resultText(ctx, icuCase(argText(arg), toUpper));
}

void fnUpper(sqlite3_context* ctx, int, sqlite3_value** argv) {
    sqlCase(ctx, argv[0], true);
}

void fnLower(sqlite3_context* ctx, int, sqlite3_value** argv) {
    sqlCase(ctx, argv[0], false);
}

// A text read through its lowering: ASCII bytes lowered on the fly, or mapped characters.
struct AsciiLowered {
    const unsigned char* p;
    qsizetype n;
    qsizetype size() const { return n; }
    char16_t operator[](qsizetype i) const {
        const unsigned char c = p[i];
        return c >= 'A' && c <= 'Z' ? char16_t(c + 32) : char16_t(c);
    }
};
struct Utf16Text {
    const char16_t* p;
    qsizetype n;
    qsizetype size() const { return n; }
    char16_t operator[](qsizetype i) const { return p[i]; }
};

// LIKE ignoring case for Czech letters too; % any run, _ one character, optional escape.
template <class Pattern, class Text>
bool likeMatch(const Pattern& pat, qsizetype pi, const Text& s, qsizetype si, char16_t esc) {
    while (pi < pat.size()) {
        const char16_t pc = pat[pi];
        if (esc && pc == esc && pi + 1 < pat.size()) {
            if (si >= s.size() || s[si] != pat[pi + 1]) return false;
            pi += 2;
            ++si;
            continue;
        }
        if (pc == u'%') {
            while (pi < pat.size() && pat[pi] == u'%')
                ++pi;
            if (pi == pat.size()) return true;
            for (qsizetype k = si; k <= s.size(); ++k)
                if (likeMatch(pat, pi, s, k, esc)) return true;
            return false;
        }
        if (si >= s.size()) return false;
        if (pc != u'_' && pc != s[si]) return false;
        ++pi;
        ++si;
    }
    return si == s.size();
}

void fnLike(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    QChar esc;
    if (argc == 3 && sqlite3_value_type(argv[2]) != SQLITE_NULL) {
        const auto* b = sqlite3_value_text(argv[2]);
        if (sqlite3_value_bytes(argv[2]) == 1 && b[0] < 0x80) {
            esc = QChar(char16_t(b[0])); // a one-byte escape, as it mostly is
        } else {
            QString e = argText(argv[2]);
            if (e.size() != 1) {
                sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
                return;
            }
            esc = e[0];
        }
    }
    // Both sides lowered as lower() lowers them: ASCII on the fly, other Latin texts by the
    // table, anything else through ICU.
    const char16_t e = esc.unicode();
    const auto* p = sqlite3_value_text(argv[0]);
    const int np = sqlite3_value_bytes(argv[0]);
    const auto* t = sqlite3_value_text(argv[1]);
    const int nt = sqlite3_value_bytes(argv[1]);
    if (isAscii(p, np) && isAscii(t, nt)) {
        const bool m = likeMatch(AsciiLowered{p, np}, 0, AsciiLowered{t, nt}, 0, e);
        return sqlite3_result_int(ctx, m ? 1 : 0);
    }
    thread_local std::u16string pat, text;
    if (mapLatin(p, np, false, pat) && mapLatin(t, nt, false, text)) {
        const bool m = likeMatch(Utf16Text{pat.data(), qsizetype(pat.size())}, 0,
                                 Utf16Text{text.data(), qsizetype(text.size())}, 0, e);
        return sqlite3_result_int(ctx, m ? 1 : 0);
    }
    const QString lp = lower(argText(argv[0]));
    const QString ls = lower(argText(argv[1]));
    const bool m =
        likeMatch(Utf16Text{reinterpret_cast<const char16_t*>(lp.utf16()), lp.size()}, 0,
                  Utf16Text{reinterpret_cast<const char16_t*>(ls.utf16()), ls.size()}, 0, e);
    sqlite3_result_int(ctx, m ? 1 : 0);
}

// ---------------------------------------------------------------- prefix ranges

// The primary weights (ICU's sort key at the first level, without its terminator) of the Latin
// characters and of "ch". A lowered character c is "plain" when it has a primary weight and every
// character whose lowering is c alone has the weight of c (and, for the "c" and "h" of "ch", is
// its capital): then a text that folds to a run of plain characters has that run's weights.
struct PrimaryTable {
    std::array<QByteArray, 0x250> key;
    QByteArray ch;
    std::array<bool, 0x250> plain{};

    static QByteArray keyOf(const UCollator* c, const char16_t* s, int n) {
        uint8_t buf[64];
        int len = ucol_getSortKey(c, reinterpret_cast<const UChar*>(s), n, buf, sizeof buf);
        if (len <= 0 || len > int(sizeof buf)) return QByteArray();
        while (len > 0 && buf[len - 1] == 0)
            --len;
        return QByteArray(reinterpret_cast<const char*>(buf), len);
    }

    PrimaryTable() {
        const CollatorPtr c = openCollator(UCOL_PRIMARY);
        for (char16_t cp = 1; cp < 0x250; ++cp)
            key[cp] = keyOf(c.get(), &cp, 1);
        const char16_t chText[] = {u'c', u'h'};
        ch = keyOf(c.get(), chText, 2);
        const CaseTable& cases = caseTable();
        for (char16_t cp = 1; cp < 0x250; ++cp)
            plain[cp] = cases.lower[cp] == cp && !key[cp].isEmpty();
        for (char32_t x = 1; x <= 0x10FFFF; ++x) {
            if (x >= 0xD800 && x <= 0xDFFF) continue;
            const UChar32 c1 = u_tolower(UChar32(x));
            if (c1 == UChar32(x) || c1 >= 0x250 || !plain[c1]) continue;
            // The whole-text lowering of x alone must be that one character.
            UChar in[2], out[8];
            int nin = 0;
            U16_APPEND_UNSAFE(in, nin, x);
            UErrorCode e = U_ZERO_ERROR;
            const int n = u_strToLower(out, 8, in, nin, kLocale, &e);
            if (U_FAILURE(e) || n != 1 || out[0] != UChar(c1)) continue;
            const bool same =
                keyOf(c.get(), reinterpret_cast<const char16_t*>(in), nin) == key[c1] &&
                (x < 0x80 || (c1 != 'c' && c1 != 'h'));
            if (!same) plain[c1] = false;
        }
    }
};

const PrimaryTable& primaryTable() {
    static const PrimaryTable t;
    return t;
}

} // namespace

std::optional<CollationRange> foldedPrefixRange(const QString& loweredPrefix) {
    const PrimaryTable& t = primaryTable();
    // The plain start of the prefix; a "c" at its end may begin "ch" in the text, a letter
    // of its own, so it is left out.
    qsizetype n = 0;
    while (n < loweredPrefix.size() && loweredPrefix[n].unicode() < 0x250 &&
           t.plain[loweredPrefix[n].unicode()])
        ++n;
    if (n > 0 && loweredPrefix[n - 1] == QLatin1Char('c')) --n;
    if (n == 0) return std::nullopt;
    // A text that starts with these letters ("ch" is one) weighs as they do there and has
    // more after the last but one: it sorts after the letters before the last, and before
    // those letters followed by a character that weighs more than the last at a place of the
    // last's weight (not merely by weights after it, as an expansion would).
    const QString plain = loweredPrefix.left(n);
    const qsizetype last =
        n >= 2 && plain[n - 2] == QLatin1Char('c') && plain[n - 1] == QLatin1Char('h') ? n - 2
                                                                                       : n - 1;
    const QByteArray& weight = last == n - 2 ? t.ch : t.key[plain[last].unicode()];
    const QByteArray* best = nullptr;
    char16_t next = 0;
    for (char16_t g = 1; g < 0x250; ++g) {
        if (g == 'h' || g == 'H') continue; // after a "c" it would join it
        const QByteArray& k = t.key[g];
        if (k.isEmpty() || k <= weight || k.startsWith(weight)) continue;
        if (!best || k < *best) {
            best = &k;
            next = g;
        }
    }
    if (next == 0) return std::nullopt;
    return CollationRange{plain.left(last), plain.left(last) + QChar(next)};
}

void registerSqliteFunctions(sqlite3* db) {
    sqlite3_create_collation(db, "CZECH", SQLITE_UTF8, nullptr, collate);
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function(db, "upper", 1, flags, nullptr, fnUpper, nullptr, nullptr);
    sqlite3_create_function(db, "lower", 1, flags, nullptr, fnLower, nullptr, nullptr);
    sqlite3_create_function(db, "czech_fold", 1, flags, nullptr, fnLower, nullptr, nullptr);
    sqlite3_create_function(db, "like", 2, flags, nullptr, fnLike, nullptr, nullptr);
    sqlite3_create_function(db, "like", 3, flags, nullptr, fnLike, nullptr, nullptr);
}

} // namespace brix::czech
