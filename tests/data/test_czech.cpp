// The Czech collation and case rules: the shortcuts the table store takes for plain texts give
// what ICU's Czech rules give for the whole text, and both stores order, fold and match one
// shared table of cases alike.
#include "czech.h"
#include "query.h"
#include "storage_fixture.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <unicode/ucol.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <map>
#include <random>

namespace {

using namespace brix;
using namespace brix::test;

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

// Czech letters, "ch" and its cases, case pairs, accents, digits, blanks and punctuation, in the
// order of the Czech rules: "ch" after "h"; č, ř, š, ž letters of their own; accents and then
// case only where the letters tie; blanks, punctuation and digits before the letters.
const char* const kPoradi[] = {
    " a",         " A",       "_",        "_a",       "-",          "-1",
    "-a",         ",",        ",a",       ";",        ";a",         ":",
    ":a",         "!",        "!a",       "?",        "?a",         ".",
    ".a",         "'",        "'a",       "'uvozeno", "\"",         "\"a",
    "(",          "(a",       ")",        ")a",       "[",          "[a",
    "]",          "]a",       "{",        "{a",       "}",          "}a",
    "@",          "@a",       "*",        "*a",       "/",          "/a",
    "\\",         "\\a",      "&",        "&a",       "#",          "#a",
    "%",          "%a",       "`",        "`a",       "^",          "^a",
    "+",          "+1",       "+a",       "<",        "<a",         "=",
    "=a",         ">",        ">a",       "|",        "|a",         "~",
    "~a",         "$",        "$a",       "0",        "001",        "01",
    "1",          "1,5",      "1.5",      "10",       "100",        "100%",
    "11",         "19",       "1a",       "2",        "2a",         "9",
    "9 lahví",    "99 lahví", "a",        "A",        "á",          "Á",
    "a\tb",       "a  b",     "a 1",      "a b",      "a_b",        "a-b",
    "a,b",        "a;b",      "a:b",      "a!b",      "a?b",        "a.b",
    "a'b",        "a\"b",     "a(b",      "a)b",      "a[b",        "a]b",
    "a{b",        "a}b",      "a@b",      "a*b",      "a/b",        "a\\b",
    "a&b",        "a#b",      "a%b",      "a`b",      "a^b",        "a+b",
    "a<b",        "a=b",      "a>b",      "a|b",      "a~b",        "a$b",
    "a1",         "a10",      "a2",       "ab",       "b",          "B",
    "Brno-střed", "c",        "C",        "c h",      "c-h",        "cap",
    "Cap",        "Cech",     "cestina",  "cihla",    "Cihla",      "č",
    "Č",          "čáp",      "Čáp",      "Čech",     "čeština",    "d",
    "D",          "ď",        "Ď",        "ďábel",    "Ďábel",      "dama",
    "Dama",       "dáma",     "dum",      "dům",      "Dům",        "DŮM",
    "e",          "E",        "é",        "É",        "ě",          "Ě",
    "echo",       "ěcho",     "f",        "F",        "g",          "G",
    "h",          "H",        "hch",      "hora",     "hra",        "hrad",
    "Hrad",       "ch",       "cH",       "Ch",       "CH",         "ch1",
    "cha",        "chalupa",  "chata",    "Chata",    "CHATA",      "chh",
    "i",          "I",        "í",        "Í",        "ic",         "ihned",
    "ich",        "icH",      "j",        "J",        "k",          "K",
    "kun",        "kůň",      "Kůň",      "l",        "L",          "m",
    "M",          "n",        "N",        "ň",        "Ň",          "nadrazi",
    "nádraží",    "Nádraží",  "nadro",    "ňadro",    "Novak",      "novák",
    "Novák",      "NOVÁK",    "Nováková", "Novotný",  "o",          "O",
    "ó",          "Ó",        "o'brien",  "O'Brien",  "p",          "P",
    "q",          "Q",        "r",        "R",        "raj",        "ráj",
    "Ráj",        "reka",     "Reka",     "ř",        "Ř",          "řeka",
    "Řeka",       "s",        "S",        "saty",     "sud",        "Sud",
    "SUD",        "súd",      "š",        "Š",        "šaty",       "Šaty",
    "t",          "T",        "ť",        "Ť",        "tava",       "ťava",
    "telo",       "tělo",     "Tělo",     "TMEL 9",   "tmel 9:",    "Tmel 99",
    "tmel 990",   "tmel 9a",  "u",        "U",        "ú",          "Ú",
    "ů",          "Ů",        "usta",     "ústa",     "Ústí n. L.", "Ústí nad Labem",
    "utery",      "úterý",    "Úterý",    "v",        "V",          "vino",
    "víno",       "Víno",     "w",        "W",        "x",          "X",
    "x_",         "x-",       "x,",       "x;",       "x:",         "x!",
    "x?",         "x.",       "x'",       "x\"",      "x(",         "x)",
    "x[",         "x]",       "x{",       "x}",       "x@",         "x*",
    "x/",         "x\\",      "x&",       "x#",       "x%",         "x`",
    "x^",         "x+",       "x<",       "x=",       "x>",         "x|",
    "x~",         "x$",       "y",        "Y",        "ý",          "Ý",
    "ykat",       "ýkat",     "z",        "Z",        "zaba",       "ž",
    "Ž",          "žába",     "Žába",
};

// What a store makes of every case: its place in the order of an index and of ORDER BY, and
// its upper case, lower case, fold and matches (like() without an escape, LIKE with one).
struct Vysledky {
    QStringList indexem, dotazem;
    std::map<QString, QString> tvary;
};

Vysledky vysledky(const QString& root) {
    Vysledky v;
    OpenOptions o;
    o.catalogue = &testCatalogue();
    auto db = Database::open(root, o);
    QStringList pripady;
    for (const char* p : kPoradi)
        pripady << QString::fromUtf8(p);
    std::mt19937 rng(5);
    std::shuffle(pripady.begin(), pripady.end(), rng);
    {
        Database::Transaction tx(*db);
        Table t(*db, "T\\Osoby");
        t.open();
        for (int i = 0; i < pripady.size(); ++i) {
            t.insert();
            t.field("Prijmeni").setString(QStringLiteral("R%1").arg(i));
            t.field("Nazev").setString(pripady[i]);
            t.post();
        }
        tx.commit();
    }
    Table t(*db, "T\\Osoby");
    t.setIndexName("Nazev");
    t.open();
    for (t.first(); !t.eof(); t.next())
        v.indexem << t.field("Nazev").asString();
    Query q(*db,
            "SELECT Nazev, upper(Nazev) AS U, lower(Nazev) AS L, czech_fold(Nazev) AS F, "
            "like(lower(Nazev), upper(Nazev)) AS M, like('%' || substr(Nazev, 2, 1) || '%', "
            "Nazev) AS S, upper(Nazev) LIKE :Vzor ESCAPE '\\' AS E FROM T\\Osoby ORDER BY Nazev");
    q.setParam("Vzor", "%\\_%");
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        const QString n = q.field("Nazev").asString();
        v.dotazem << n;
        v.tvary[n] =
            QStringList{q.field("U").asString(), q.field("L").asString(), q.field("F").asString(),
                        q.field("M").asString(), q.field("S").asString(), q.field("E").asString()}
                .join(QStringLiteral(" | "));
    }
    return v;
}

TEST(CzechCases, BothStoresOrderFoldAndMatchTheSharedCasesAlike) {
    QStringList poradi;
    for (const char* p : kPoradi)
        poradi << QString::fromUtf8(p);
    ASSERT_GE(poradi.size(), 300);
    QTemporaryDir a, b;
    ASSERT_TRUE(prepareStore(b.path(), Store::PostgreSQL));
    const Vysledky sqlite = vysledky(a.path()), server = vysledky(b.path());
    EXPECT_EQ(sqlite.indexem, poradi);
    EXPECT_EQ(sqlite.dotazem, poradi);
    EXPECT_EQ(server.indexem, poradi);
    EXPECT_EQ(server.dotazem, poradi);
    // The library's own order is the same.
    QStringList serazene = poradi;
    std::sort(serazene.begin(), serazene.end(),
              [](const QString& x, const QString& y) { return czech::compare(x, y) < 0; });
    EXPECT_EQ(serazene, poradi);
    for (const QString& n : poradi) {
        const QString s = sqlite.tvary.count(n) ? sqlite.tvary.at(n) : QString();
        EXPECT_EQ(server.tvary.count(n) ? server.tvary.at(n) : QString(), s) << n.toStdString();
        EXPECT_TRUE(s.startsWith(czech::upper(n) + " | " + czech::lower(n) + " | " +
                                 czech::lower(n) + " | "))
            << n.toStdString() << ": " << s.toStdString();
    }
}

} // namespace
