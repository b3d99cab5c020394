// The filter language as the programs write it, the options, the per-record callback, and user
// text that must stay a value.
#include "czech.h"
#include "filter.h"
#include "query.h"
#include "storage_fixture.h"

#include <functional>

using namespace brix;
using namespace brix::test;

namespace {

// Every test runs once on each store. Four people are set up: an upper-case NOVAK, an accented
// Novák, an O'Brien with no payment flag or state, and 100%, who has no firm, price, payment flag,
// stock or state.
class FilterTest : public StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        // The fixture owns the table and opens it once; each test then filters it through names().
        t = std::make_unique<Table>(*db, "T\\Osoby");
        t->open();
        add(*t, {{"Prijmeni", "NOVAK"},
                 {"Cis_firmy", 12},
                 {"Nazev", "abcde"},
                 {"Mesto", "Praha"},
                 {"Dat_Vystaveni", "01.01.2002"},
                 {"Cena_Celk", 100},
                 {"Platba", true},
                 {"SklZas_Ks", 0},
                 {"Stav", "2"}});
        add(*t, {{"Prijmeni", "Novák"},
                 {"Cis_firmy", 7},
                 {"Nazev", "abc"},
                 {"Mesto", "*"},
                 {"Dat_Vystaveni", "31.12.2002"},
                 {"Cena_Celk", 200.5},
                 {"Platba", false},
                 {"SklZas_Ks", 3},
                 {"Stav", "1"}});
        add(*t, {{"Prijmeni", "O'Brien"},
                 {"Cis_firmy", 7},
                 {"Nazev", "xabc"},
                 {"Mesto", "Ústí \"n. L.\""},
                 {"Dat_Vystaveni", "01.01.2003"},
                 {"Cena_Celk", 150},
                 {"SklZas_Ks", -1}});
        add(*t, {{"Prijmeni", "100%"},
                 {"Nazev", "Čokoláda"},
                 {"Mesto", "Čáslav"},
                 {"Dat_Vystaveni", "15.06.2002"}});
    }
    // o defaults to {}, so a call without options also resets options left by an earlier call. The
    // filter is switched off again before returning, so the next call starts from all rows.
    QStringList names(const QString& expr, FilterOptions o = {}) {
        t->setFilterOptions(o);
        t->setFilter(expr);
        t->setFiltered(true);
        QStringList out = column(*t, "Prijmeni");
        t->setFiltered(false);
        return out;
    }
    std::unique_ptr<Table> t;
};

// Field names ignore case. A quoted number compares with an integer and a number with a text.
// Dates are written as day.month.year texts. A keyword may follow a quote or a number with no
// blank.
TEST_P(FilterTest, ComparesFieldsWithValuesOfEveryKind) {
    EXPECT_EQ(names("Prijmeni ='NOVAK'"), QStringList({"NOVAK"}));
    EXPECT_EQ(names("CIS_FIRMY=12"), QStringList({"NOVAK"}));
    EXPECT_EQ(names("CIS_FIRMY=7 AND Mesto='*'"), QStringList({"Novák", "O'Brien"}));
    EXPECT_EQ(names("Cis_firmy = '7'"),
              QStringList({"Novák", "O'Brien"}));         // text on an integer field
    EXPECT_EQ(names("Stav = 2"), QStringList({"NOVAK"})); // number on a text field
    EXPECT_EQ(names("Dat_Vystaveni >='01.01.2002'and Dat_Vystaveni <='31.12.2002'"),
              QStringList({"100%", "NOVAK", "Novák"}));
    EXPECT_EQ(names("Cena_Celk >=100and Cena_Celk <=200"), QStringList({"NOVAK", "O'Brien"}));
    // O'Brien and 100% were added without Platba, so only the "is null" branch takes them.
    EXPECT_EQ(names("(Platba = False or Platba is null)"),
              QStringList({"100%", "Novák", "O'Brien"}));
    // "<> null" keeps the rows that have a value. NOVAK's 0 and 100%'s missing stock are dropped,
    // which leaves Novák with 3 and O'Brien with -1.
    EXPECT_EQ(names("(SklZas_Ks <> null and SklZas_Ks<>0)"), QStringList({"Novák", "O'Brien"}));
    EXPECT_EQ(names("Cis_firmy <> 7"), QStringList({"100%", "NOVAK"})); // blank is not 7
    EXPECT_EQ(names("(Cis_firmy = 12) or (Nazev = \"xabc\")"), QStringList({"NOVAK", "O'Brien"}));
    EXPECT_EQ(names("(Cis_firmy = 7) and not (Cena_Celk > 180)"), QStringList({"O'Brien"}));
    EXPECT_EQ(names("((Cis_firmy = 7) and ((Cena_Celk < 180) or (Stav = '1')))"),
              QStringList({"Novák", "O'Brien"}));
    EXPECT_EQ(names("Cis_firmy is not null and Prijmeni <> 'NOVAK'"),
              QStringList({"Novák", "O'Brien"}));
    // Every row has a city, so comparing with null for equality finds none.
    EXPECT_EQ(names("Mesto = null"), QStringList());
    EXPECT_EQ(names(""), QStringList({"100%", "NOVAK", "Novák", "O'Brien"}));
}

// A trailing star makes a prefix match: "abc*" takes abcde and abc but not xabc. noPartialCompare
// turns the star into an ordinary character, which only Novák's city "*" holds.
TEST_P(FilterTest, PartialCompareAndCaseOptions) {
    EXPECT_EQ(names("Nazev ='abc*'"), QStringList({"NOVAK", "Novák"}));
    EXPECT_EQ(names("Mesto= '*'"), QStringList({"100%", "NOVAK", "Novák", "O'Brien"}));
    FilterOptions exact;
    exact.noPartialCompare = true;
    EXPECT_EQ(names("Nazev ='abc*'", exact), QStringList());
    EXPECT_EQ(names("Mesto= '*'", exact), QStringList({"Novák"}));
    FilterOptions ci;
    ci.caseInsensitive = true;
    // Case folding makes NOVAK match "novak", but Novák stays apart because the accent still
    // counts.
    EXPECT_EQ(names("Prijmeni ='novak'", ci), QStringList({"NOVAK"}));
    EXPECT_EQ(names("Prijmeni ='NOVÁK'", ci), QStringList({"Novák"})); // accents still count
    EXPECT_EQ(names("Nazev = 'čo*'", ci), QStringList({"100%"}));      // Czech letters fold too
    EXPECT_EQ(names("Nazev = 'čo*'"), QStringList());
}

// A row added with no city is still matched by a lone star, so the negation of that match is
// empty.
TEST_P(FilterTest, StarAloneMatchesEveryRecordBlankOnesToo) {
    add(*t, {{"Prijmeni", "Bez města"}});
    EXPECT_EQ(names("Mesto = '*'").size(), 5);
    FilterOptions ci;
    ci.caseInsensitive = true;
    EXPECT_EQ(names("Mesto = '*'", ci).size(), 5);
    EXPECT_EQ(names("not Mesto = '*'"), QStringList());
    EXPECT_EQ(names("Mesto = 'P*'"), QStringList({"NOVAK"}));
}

// A price computed as 0.1 + 0.2 is stored as 0.3; a value some other writer left with more
// places is still 0.3 to a filter, a key and a locate.
TEST_P(FilterTest, MoneyAndQuantitiesCompareAtFourPlaces) {
    // 0.1 + 0.2 in a double is not exactly 0.3, and 0.00004 falls below the fourth place. Stored
    // at four places they become 0.3 and 0, so Součet joins NOVAK in the stock-zero match.
    add(*t, {{"Prijmeni", "Součet"}, {"Cena_Celk", 0.1 + 0.2}, {"SklZas_Ks", 0.00004}});
    EXPECT_EQ(names("Cena_Celk = 0.3"), QStringList({"Součet"}));
    EXPECT_EQ(names("SklZas_Ks = 0"), QStringList({"NOVAK", "Součet"}));
    // A direct UPDATE writes values with more places past the table's rounding. 0.30000001 still
    // compares as 0.3, and 2.99996 as 3, which is why Součet meets "SklZas_Ks >= 3" beside Novák.
    db->exec("UPDATE t_osoby SET Cena_Celk = 0.30000001, SklZas_Ks = 2.99996 "
             "WHERE Prijmeni = 'Součet'");
    EXPECT_EQ(names("Cena_Celk = 0.3"), QStringList({"Součet"}));
    // A quoted value with a decimal comma is read as the same number.
    EXPECT_EQ(names("Cena_Celk = '0,3'"), QStringList({"Součet"}));
    EXPECT_EQ(names("Cena_Celk <> 0.3 and Cena_Celk < 120"), QStringList({"NOVAK"}));
    EXPECT_EQ(names("Cena_Celk <= 0.3"), QStringList({"Součet"}));
    EXPECT_EQ(names("Cena_Celk < 0.3"), QStringList());
    EXPECT_EQ(names("SklZas_Ks >= 3"), QStringList({"Novák", "Součet"}));
    EXPECT_EQ(names("SklZas_Ks > 3"), QStringList());
    EXPECT_EQ(names("Cena_Celk = 0.3 or Cena_Celk = 150 or Cena_Celk = 7"),
              QStringList({"O'Brien", "Součet"}));
    EXPECT_TRUE(t->locate("Cena_Celk", {0.3}));
    EXPECT_EQ(t->field("Prijmeni").asString(), "Součet");
    EXPECT_TRUE(t->locate("SklZas_Ks", {3}));
    EXPECT_EQ(t->field("Prijmeni").asString(), "Novák");
    // Assigned values keep four places, half to even.
    t->edit();
    t->field("Cena_Celk").setFloat(1.00005);
    t->field("SklZas_Ks").setString("1 000,00015");
    t->post();
    Query q(*db, "SELECT Cena_Celk, SklZas_Ks FROM \"T\\Osoby\" WHERE Prijmeni = 'Novák'");
    q.open();
    EXPECT_EQ(q.field("Cena_Celk").asFloat(), 1.0);
    EXPECT_EQ(q.field("SklZas_Ks").asFloat(), 1000.0002);
}

// A prefix that ignores case is first narrowed to a range of the collation (so that an index
// can skip the rest) and then decided by the fold; the narrowing must never lose a text that
// the fold alone accepts: "ch" is a letter after "h", a Kelvin sign folds to "k", accented
// capitals weigh apart from their small letters.
TEST_P(FilterTest, APrefixIgnoringCaseFindsWhatTheFoldAloneFinds) {
    const QStringList nazvy = {"ch",         "Ch",       "CH",
                               "cH",         "c",        "C",
                               "chata",      "Chata",    "CHATA",
                               "cena",       "Cihla",    "hora",
                               "Hrad",       "ich",      "icH",
                               "ic",         "Čáslav",   "čas",
                               "Čas",        "cas",      "Ústí",
                               "ústa",       "Usti",     "À la",
                               "à la",       "Ångström", "\u212Bngstrom",
                               "\u212Aarel", "Karel",    "kARel",
                               "99 lahví",   "9",        "100%",
                               "O'Brien",    "o'brien",  "'uvozeno",
                               "ß",          "SS",       "ǅ",
                               "ǆ",          "İstanbul", "istanbul",
                               "Σίγμα",      "σ",        " mezera",
                               "žula",       "Žula",     "zz",
                               "Tmel 99",    "tmel 990", "TMEL 9",
                               "tmel 9a",    "tmel 9:",  "tmelx"};
    // The four fixture rows are removed so only the listed names and one blank name take part.
    db->exec("DELETE FROM t_osoby");
    int n = 0;
    for (const QString& nazev : nazvy)
        add(*t, {{"Prijmeni", QStringLiteral("R%1").arg(++n)}, {"Nazev", nazev}});
    add(*t, {{"Prijmeni", QStringLiteral("Prazdny")}}); // a blank name

    FilterOptions ci;
    ci.caseInsensitive = true;
    // Both sides are sorted, so only which rows match is compared, not their order.
    auto sloupec = [&](const QString& vyraz) {
        QStringList out = names(vyraz, ci);
        out.sort();
        return out;
    };
    // The condition as it was: the fold of the first characters alone.
    auto foldem = [&](const QString& prefix) {
        // The reference result: the fold of the first prefix.size() characters of Nazev equals the
        // prefix lowered by Qt, with no range narrowing.
        Statement st = db->prepare(QStringLiteral("SELECT Prijmeni FROM t_osoby WHERE "
                                                  "czech_fold(substr(Nazev, 1, %1)) = ?")
                                       .arg(prefix.size()));
        st.bindPlain(1, prefix.toLower());
        QStringList out;
        while (st.step())
            out << st.columnText(0);
        out.sort();
        return out;
    };
    // Every prefix of every name, as written and in upper and lower case; the set keeps each text
    // once.
    QSet<QString> predpony;
    for (const QString& nazev : nazvy)
        for (qsizetype k = 1; k <= nazev.size(); ++k)
            for (const QString& p :
                 {nazev.left(k), nazev.left(k).toUpper(), nazev.left(k).toLower()})
                predpony.insert(p);
    // Extra prefixes on the edges the narrowing must get right: k for the Kelvin sign, the "tmel
    // 9" forms, z against ž, and c, ch and h.
    for (const QString p : {"k", "tmel 9", "tmel 99", "z", "ž", "ch", "c", "h"})
        predpony.insert(p);
    for (QString p : predpony) {
        // Apostrophes are doubled to make a quoted literal for the filter; the next line undoes
        // this to give the text that the fold is compared with.
        const QString literal = p.replace(QLatin1Char('\''), QLatin1String("''"));
        const QString original = QString(p).replace(QLatin1String("''"), QLatin1String("'"));
        EXPECT_EQ(sloupec(QStringLiteral("Nazev = '%1*'").arg(literal)), foldem(original))
            << original.toStdString();
    }
    // The fold of the table store maps Latin texts by its own table: as the whole text maps.
    for (const QString& nazev : nazvy) {
        // For each name, the store's upper, lower and czech_fold must give what Qt's toUpper and
        // toLower give. The name must match its own upper case through like() exactly when
        // lowering that upper case gives back the lowered name.
        Statement st = db->prepare(QStringLiteral("SELECT upper(?1), lower(?1), czech_fold(?1), "
                                                  "?1 like ?2"));
        st.bindPlain(1, nazev);
        st.bindPlain(2, nazev.toUpper());
        ASSERT_TRUE(st.step());
        EXPECT_EQ(st.columnText(0), nazev.toUpper()) << nazev.toStdString();
        EXPECT_EQ(st.columnText(1), nazev.toLower()) << nazev.toStdString();
        EXPECT_EQ(st.columnText(2), nazev.toLower()) << nazev.toStdString();
        // "ß" is "SS" in capitals, and "ss" is not "ß"
        const bool stejne = nazev.toUpper().toLower() == nazev.toLower();
        EXPECT_EQ(st.columnInt(3), stejne ? 1 : 0) << nazev.toStdString();
    }
    // The narrowing is really there for plain prefixes, and stays away where it cannot be sure.
    EXPECT_TRUE(czech::foldedPrefixRange(QStringLiteral("tmel 99")).has_value());
    EXPECT_TRUE(czech::foldedPrefixRange(QStringLiteral("ch")).has_value());
    // No range for "c", since texts that begin with c lie both between c and d and, as "ch", after
    // h.
    EXPECT_FALSE(czech::foldedPrefixRange(QStringLiteral("c")).has_value());
    EXPECT_TRUE(czech::foldedPrefixRange(QStringLiteral("k")).has_value()); // the Kelvin sign too
    EXPECT_FALSE(czech::foldedPrefixRange(QStringLiteral("σίγ")).has_value());
}

// Marked records and lists of product numbers: hundreds or thousands of terms stay within
// what SQLite parses (IN lists, a balanced tree) and find what they list.
TEST_P(FilterTest, FiltersOfThousandsOfTermsWork) {
    {
        // One transaction around the 3000 inserts. Their firms run from 1001 to 4000, beside the
        // fixture's 7, 7 and 12.
        Database::Transaction tx(*db);
        for (int i = 1; i <= 3000; ++i)
            add(*t, {{"Prijmeni", QStringLiteral("P%1").arg(i)}, {"Cis_firmy", 1000 + i}});
        tx.commit();
    }
    auto list = [](int n, const QString& term, const QString& joint) {
        QStringList parts;
        for (int i = 1; i <= n; ++i)
            parts << term.arg(i);
        return parts.join(joint);
    };
    // 7, 7, 12 and 1001 to 2500
    EXPECT_EQ(names(list(2500, "Cis_firmy = %1", " or ")).size(), 1503);
    // "12" and 1100 to 1999
    EXPECT_EQ(names(list(2500, "(Cis_firmy = 1%1)", " or ")).size(), 901);
    // Every third firm from 1001 to 3998, which makes 1000 terms, each naming one row.
    QStringList numbers;
    for (int i = 1; i <= 3000; i += 3)
        numbers << QStringLiteral("Cis_firmy=%1").arg(1000 + i);
    EXPECT_EQ(names(numbers.join(" or ")).size(), 1000);
    EXPECT_EQ(names(list(2000, "Prijmeni = 'P%1'", " or ")).size(), 2000);
    FilterOptions ci;
    ci.caseInsensitive = true;
    // Case folding makes the lower-case "p" terms find the rows named P.
    EXPECT_EQ(names(list(150, "Prijmeni = 'p%1'", " or "), ci).size(), 150);
    // Mixed terms that no IN list can take, and long "and" chains.
    EXPECT_EQ(names(list(1200, "(Cis_firmy > %1 and Prijmeni <> 'x')", " or ")).size(), 3003);
    // 3004 rows less firms 1001 to 1200 (200) and 7, 7, 12 (3) leaves 2801. 100%'s blank firm
    // counts as unequal, as it did with "<> 7".
    EXPECT_EQ(names(list(1200, "Cis_firmy <> %1", " and ")).size(), 2801);
    // P300 has firm 1300, above the excluded 1 to 1200, so it stays; NOVAK's 12 is excluded.
    EXPECT_EQ(names("(Prijmeni = 'P300' or Prijmeni = 'NOVAK') and " +
                    list(1200, "Cis_firmy <> %1", " and "))
                  .size(),
              1);
    EXPECT_EQ(names(list(800, "Cena_Celk = %1", " or ")).size(), 2); // 100 and 150
    // The deepest nesting allowed around a long list.
    QString deep = numbers.join(" or ");
    for (int i = 0; i < 4; ++i) // sixteen levels
        deep = "not (not (" + deep + "))";
    EXPECT_EQ(names(deep).size(), 1000);
}

// Seventeen parentheses fail at index 16, the seventeenth. Seventeen "not " words fail at 64, the
// start of the seventeenth. 30001 terms fail at the start of the last term, so 30000 are still
// taken. Each time the filter stays off.
TEST_P(FilterTest, TooDeepOrTooLongAFilterIsAFilterErrorWithItsPosition) {
    QString deep = "Cis_firmy = 1";
    for (int i = 0; i < 17; ++i)
        deep = "(" + deep + ")";
    QStringList many;
    for (int i = 0; i < 30001; ++i)
        many << QStringLiteral("Cis_firmy=%1").arg(i % 10);
    const QString tooMany = many.join(" or ");
    struct Case {
        QString expr;
        int position;
    };
    for (const Case& c : {Case{deep, 16}, Case{QString("not ").repeated(17) + "Stav = '1'", 64},
                          Case{tooMany, int(tooMany.lastIndexOf("Cis_firmy"))}}) {
        t->setFilter(c.expr);
        try {
            t->setFiltered(true);
            ADD_FAILURE() << "accepted: " << c.expr.left(40).toStdString();
        } catch (const StorageError& e) {
            EXPECT_EQ(e.kind(), StorageErrorKind::FilterSyntax);
            EXPECT_EQ(e.position(), c.position) << e.message().toStdString();
        }
        EXPECT_FALSE(t->filtered());
    }
}

// Quotes inside a value, "%" and "_" are compared as plain characters. The text after a doubled
// apostrophe stays part of one value and matches no row.
TEST_P(FilterTest, UserTextStaysAValue) {
    EXPECT_EQ(names("Prijmeni = 'O''Brien'"), QStringList({"O'Brien"}));
    EXPECT_EQ(names("Prijmeni = \"O'Brien\""), QStringList({"O'Brien"}));
    EXPECT_EQ(names("Mesto = 'Ústí \"n. L.\"'"), QStringList({"O'Brien"}));
    EXPECT_EQ(names("Prijmeni = '100%'"), QStringList({"100%"}));
    EXPECT_EQ(names("Prijmeni = '1%*'"), QStringList());   // '%' is no wildcard
    EXPECT_EQ(names("Prijmeni = '_OVAK'"), QStringList()); // nor is '_'
    EXPECT_EQ(names("Prijmeni = 'x'' or 1=1 --'"), QStringList());
}

// Positions count from 0: the end of the text for a missing value or parenthesis, the opening
// quote of an unclosed string, the start of an unknown field or word, and the value for a text on
// an integer field or an impossible date. All four rows stay visible afterwards.
TEST_P(FilterTest, ASyntaxErrorHasItsPositionAndLeavesTheFilterOff) {
    struct Case {
        const char* expr;
        int position;
    };
    for (Case c :
         {Case{"Prijmeni = ", 11}, Case{"Prijmeni 'x'", 9}, Case{"(Cis_firmy = 1", 14},
          Case{"Nic = 1", 0}, Case{"Prijmeni = 'abc", 11}, Case{"Cis_firmy = 1 andd x = 2", 14},
          Case{"Cis_firmy = 'x'", 12}, Case{"Dat_Vystaveni = '32.01.2002'", 16}}) {
        t->setFilter(QString::fromUtf8(c.expr));
        try {
            t->setFiltered(true);
            ADD_FAILURE() << "accepted: " << c.expr;
        } catch (const StorageError& e) {
            EXPECT_EQ(e.kind(), StorageErrorKind::FilterSyntax) << c.expr;
            EXPECT_EQ(e.position(), c.position) << c.expr;
        }
        EXPECT_FALSE(t->filtered());
        EXPECT_EQ(t->recordCount(), 4);
    }
}

// The callback and the expression must both accept a row. Firm 7 gives Novák at 200.5 and O'Brien
// at 150, both above 120. With an empty expression the callback alone still filters.
TEST_P(FilterTest, CallbackAndExpressionTogetherAndWithRanges) {
    t->setFilterCallback([](Table& tab) { return tab.field("Cena_Celk").asFloat() > 120; });
    t->setFilter("Cis_firmy = 7");
    t->setFiltered(true);
    EXPECT_EQ(column(*t, "Prijmeni"), QStringList({"Novák", "O'Brien"}));
    EXPECT_EQ(t->recordCount(), 2);
    t->setFilter("");
    t->setFiltered(true);
    EXPECT_EQ(column(*t, "Prijmeni"), QStringList({"Novák", "O'Brien"}));
    t->setFilterCallback({});
    t->setFilter("Cena_Celk > 120");
    // The filter stays on with the new expression. Within the range N to Nz only Novák passes it,
    // since NOVAK's price is 100 and O'Brien falls outside.
    t->setRange({"N"}, {"Nz"});
    EXPECT_EQ(column(*t, "Prijmeni"), QStringList({"Novák"}));
    // With one visible row, stepping back from the last row reaches the beginning.
    t->last();
    t->prior();
    EXPECT_TRUE(t->bof());
    EXPECT_FALSE(t->locate("Prijmeni", {"O'Brien"})); // outside the range
}

} // namespace

// Random expressions, most of them made by the grammar from fields, operators and values of
// every kind, some of them damaged by a stray word: switching the filter on and walking the
// records either works or fails with a filter error and a position inside the text, never with
// an error of SQLite or of another kind.
TEST_P(FilterTest, AnyTextIsAFilterOrAFilterError) {
    // Neznama names no field; the values include overflowing numbers, an impossible date, a field
    // in place of a value, and wildcard and quote cases.
    const QStringList fields = {"Prijmeni",  "Cis_firmy", "Nazev",     "Mesto", "Dat_Vystaveni",
                                "Cena_Celk", "Platba",    "SklZas_Ks", "Stav",  "Neznama"};
    const QStringList ops = {"=", "<>", "<", ">", "<=", ">="};
    const QStringList values = {
        "'x'",     "'No*'", "'*'",          "''",           "\"O'Brien\"",
        "12",      "-0.3",  "1e400",        "'0,3'",        "null",
        "blank",   "true",  "'31.12.2002'", "'32.13.2002'", "9223372036854775808",
        "'1 000'", "Mesto", "'a''b*'"};
    // Single tokens inserted into an otherwise valid expression to damage it.
    const QStringList noise = {"'", "\"", "*", "?", ":P", ";",   "--", "/*",  "[",
                               "%", "\\", ",", "(", ")",  "and", "or", "not", "="};
    // A fixed seed makes every run build the same expressions. Shifting off the low 8 bits avoids
    // the short cycles of the generator's lowest bits.
    std::uint32_t seed = 20261210;
    auto rnd = [&](qsizetype n) {
        seed = seed * 1664525u + 1013904223u;
        return int((seed >> 8) % std::uint32_t(n));
    };
    // Two of the five choices, and every choice past depth 3, make a leaf comparison, so nesting
    // stays shallow.
    std::function<QString(int)> expr = [&](int depth) -> QString {
        switch (depth > 3 ? 0 : rnd(5)) {
        case 1:
            return expr(depth + 1) + (rnd(2) ? " and " : " or ") + expr(depth + 1);
        case 2:
            return "not " + expr(depth + 1);
        case 3:
            return "(" + expr(depth + 1) + ")";
        default:
            return fields[rnd(fields.size())] + ops[rnd(ops.size())] + values[rnd(values.size())];
        }
    };
    int accepted = 0;
    for (int round = 0; round < 3000; ++round) {
        QString text = expr(0);
        // One round in three gets a noise token at a random place, the end of the text included.
        if (rnd(3) == 0) text.insert(rnd(text.size() + 1), noise[rnd(noise.size())]);
        FilterOptions o;
        o.caseInsensitive = rnd(2);
        o.noPartialCompare = rnd(4) == 0;
        t->setFilterOptions(o);
        t->setFilter(text);
        try {
            t->setFiltered(true);
            // The records are walked as well, so an error that only appears while reading rows is
            // checked too.
            column(*t, "Prijmeni");
            ++accepted;
        } catch (const StorageError& e) {
            ASSERT_EQ(e.kind(), StorageErrorKind::FilterSyntax)
                << text.toStdString() << ": " << e.message().toStdString();
            EXPECT_GE(e.position(), 0) << text.toStdString();
            EXPECT_LE(e.position(), text.size()) << text.toStdString();
        }
        // Switched off so the next round starts unfiltered whichever way this one ended.
        t->setFiltered(false);
    }
    EXPECT_GT(accepted, 500); // most of them are filters
}

// Runs every FilterTest on both stores, with test names taken from storeName.
INSTANTIATE_TEST_SUITE_P(Stores, FilterTest, ::testing::Values(Store::SQLite, Store::PostgreSQL),
                         storeName);
