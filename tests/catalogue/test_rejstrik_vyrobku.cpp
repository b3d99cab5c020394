// The product register's commands without widgets: range conditions and what they show, the
// supplier filter, the group trees, the bulk code and VAT changes on the view as it stood, the
// quick search's query, and the one chooser service of the entry forms.
#include "ciselniky_fixture.h"

#include "codec.h"
#include "dialogs/filter_db.h"
#include "query.h"
#include "rejstrik_vyrobku.h"
#include "volba_vyrobku.h"
#include "vyrobky.h"

#include <QFile>

namespace brix::test {
namespace {

// Tests the product register's functions that need no widgets, against a catalogue database
// prepared by the CiselnikyTest fixture. The fixture opens the products table with no index, and
// each test inserts its own products through vyrobek. Results are then checked in one of two ways:
// generated conditions, trees, queries and messages are compared with expected text, or they are
// applied to the table and the product numbers it shows are compared. Bulk changes are given a key
// list read from the filtered table, and their effect is checked by walking the whole table or by
// count queries.
class RejstrikVyrobkuTest : public CiselnikyTest {
protected:
    // The base SetUp runs first because it creates db, which the products table is opened on.
    void SetUp() override {
        CiselnikyTest::SetUp();
        vyr = std::make_unique<Table>(*db, "Ciselnik\\Vyrobky");
        vyr->open();
        vyr->setIndexName(QString());
    }
    // The table is released before the base TearDown because it refers to *db.
    void TearDown() override {
        vyr.reset();
        CiselnikyTest::TearDown();
    }
    // Inserts one stock item with fixed prices: net 100, markup 10 %, pack factor 1 and retail
    // 134.2, which is 100 × 1.10 × 1.22. The VAT tests rely on these numbers. The order code
    // OBJ<c> differs for each product number. An empty kod leaves Kod_Ozn1 unset, and a firma of 0
    // becomes supplier 1.
    void vyrobek(qint64 c, const QString& nazev, const QString& kod = QString(), int dph = 21,
                 int firma = 0) {
        vyr->insert();
        vyr->field("Cis_vyr").setInteger(c);
        vyr->field("ObjCis").setString(QStringLiteral("OBJ%1").arg(c));
        vyr->field("Nazev").setString(nazev);
        vyr->field("Druh_Pol").setString("S");
        if (!kod.isEmpty()) vyr->field("Kod_Ozn1").setString(kod);
        vyr->field("DPH").setInteger(dph);
        vyr->field("NC_Netto").setInteger(100);
        vyr->field("Faktor_Bal").setInteger(1);
        vyr->field("CenaZa").setInteger(1);
        vyr->field("MO_Marze").setInteger(10);
        vyr->field("MO_Cena").setFloat(134.2);
        vyr->field("Cis_Firmy").setInteger(firma ? firma : 1);
        vyr->post();
    }
    // The product numbers the table shows under `filtr`.
    std::vector<qint64> ukazuje(const QString& filtr, bool prefix) {
        // The expression is printed if it fails to apply. The fourth argument is the negation of
        // the prefix flag.
        EXPECT_TRUE(filtr::applyExpression(*vyr, filtr, false, !prefix)) << filtr.toStdString();
        std::vector<qint64> c = KliceVyrobku(*vyr);
        // The filter is switched off before returning, so the next call starts from the whole
        // table. The keys are sorted so the comparison does not depend on table order.
        vyr->setFiltered(false);
        std::sort(c.begin(), c.end());
        return c;
    }
    std::unique_ptr<Table> vyr;
};

TEST_F(RejstrikVyrobkuTest, RangeConditionsAndWhatTheyShow) {
    // std::nullopt as the upper bound asks for a single-value match, which is written with =,
    // quotes and a trailing *. An empty QString upper bound instead leaves a range open above, as
    // the next line shows.
    EXPECT_EQ(PodminkaRozsahu("NAZEV", true, "bar", std::nullopt, true), "NAZEV = 'bar*'");
    EXPECT_EQ(PodminkaRozsahu("PC_VYNSKUP", false, "5", QString(), false), "PC_VYNSKUP >=5");
    EXPECT_EQ(PodminkaRozsahu("PC_VYNSKUP", false, "5", "9", false),
              "PC_VYNSKUP >=5 and PC_VYNSKUP <=9");
    EXPECT_EQ(PodminkaRozsahu("PC_VYNSKUP", false, "", "9", false), "PC_VYNSKUP <=9");
    // An empty value gives no condition at all.
    EXPECT_EQ(PodminkaRozsahu("NAZEV", true, "", std::nullopt, true), "");
    // A number key matches the number exactly, whatever the prefix option.
    EXPECT_EQ(PodminkaRozsahu("Cis_vyr", false, "12", std::nullopt, true), "Cis_vyr = 12");
    // An apostrophe is part of the value.
    EXPECT_EQ(PodminkaRozsahu("KOD_OZN1", true, "O'Neil", std::nullopt, true),
              "KOD_OZN1 = 'O''Neil*'");

    vyrobek(1, "Barva bílá", "O'Neil");
    vyrobek(2, "BARVA černá", "O'Neil2");
    vyrobek(3, "Lak bar", "X");
    vyrobek(12, "Ředidlo", "Y");
    vyrobek(120, "Tmel", "Y");
    // 'bar*' matches both "Barva" and "BARVA", so the prefix match ignores case. "Lak bar" is not
    // shown because bar is not at its start.
    EXPECT_EQ(ukazuje(PodminkaRozsahu("NAZEV", true, "bar", std::nullopt, true), true),
              (std::vector<qint64>{1, 2}));
    EXPECT_EQ(ukazuje(PodminkaRozsahu("KOD_OZN1", true, "O'Neil", std::nullopt, true), true),
              (std::vector<qint64>{1, 2}));
    // Without the prefix option, "o'neil" still finds "O'Neil" regardless of case, but it no
    // longer finds "O'Neil2".
    EXPECT_EQ(ukazuje(PodminkaRozsahu("KOD_OZN1", true, "o'neil", std::nullopt, false), false),
              (std::vector<qint64>{1}));
    // 12 finds product 12 only, not 120.
    EXPECT_EQ(ukazuje(PodminkaRozsahu("Cis_vyr", false, "12", std::nullopt, true), true),
              (std::vector<qint64>{12}));
    // The lower bound 3 keeps 12 and 120, so the comparison is numeric rather than textual.
    EXPECT_EQ(ukazuje(PodminkaRozsahu("Cis_vyr", false, "3", QString(), false), false),
              (std::vector<qint64>{3, 12, 120}));
}

TEST_F(RejstrikVyrobkuTest, SupplierByNumberOrCaseSensitiveNamePrefix) {
    Table fir(*db, "Ciselnik\\Firmy");
    add(fir, {{"Cis_firmy", 7}, {"Zkr_nazev", "a"}, {"Cis_obor", 1}, {"Nazev", "abc stavby"}});
    add(fir, {{"Cis_firmy", 8}, {"Zkr_nazev", "b"}, {"Cis_obor", 1}, {"Nazev", "Abc obchod"}});
    // A number is taken as the supplier number after trimming, even though no supplier 15 exists.
    EXPECT_EQ(DodavatelFiltru(*db, " 15 "), 15);
    // Text is matched as a case-sensitive prefix of the supplier name. "Abc" finds 8, "abc" finds
    // 7, and "ABC" finds neither.
    EXPECT_EQ(DodavatelFiltru(*db, "Abc"), 8);
    EXPECT_EQ(DodavatelFiltru(*db, "abc"), 7);
    EXPECT_EQ(DodavatelFiltru(*db, "ABC"), std::nullopt);
    EXPECT_EQ(DodavatelFiltru(*db, "'; DROP"), std::nullopt);
    // The condition is written without spaces around =.
    EXPECT_EQ(PodminkaDodavatele(8), "Cis_Firmy=8");
    vyrobek(1, "A", "", 21, 8);
    vyrobek(2, "B", "", 21, 7);
    EXPECT_EQ(ukazuje(PodminkaDodavatele(*DodavatelFiltru(*db, "Abc")), false),
              std::vector<qint64>{1});
}

// Renders a tree as one line per node, indented two spaces per level, with a node's filter in
// brackets when it has one, so a whole tree can be compared as a single list.
QStringList strom(const UzelStromu& u, int uroven = 0) {
    QStringList s{QString(uroven * 2, ' ') + u.text +
                  (u.filtr.isEmpty() ? "" : " [" + u.filtr + "]")};
    for (const UzelStromu& d : u.deti)
        s << strom(d, uroven + 1);
    return s;
}

// Each group description is split at its first word. "Barvy syntetické" becomes the branch "Barvy"
// with the leaf "1 - syntetické". A one-word description such as "Laky" becomes both the branch
// and the whole leaf text. Group 4 also starts with Barvy but follows Laky, so it gets a second
// "Barvy" branch instead of joining the first one.
TEST_F(RejstrikVyrobkuTest, TreesOfGroupsAndCodes) {
    Table vs(*db, "Ciselnik\\VynSkup");
    add(vs, {{"PC_VynSkup", 1}, {"Popis", "Barvy syntetické"}});
    add(vs, {{"PC_VynSkup", 2}, {"Popis", "Barvy disperzní"}});
    add(vs, {{"PC_VynSkup", 3}, {"Popis", "Laky"}});
    add(vs, {{"PC_VynSkup", 4}, {"Popis", "Barvy ostatní"}});
    EXPECT_EQ(strom(StromVynosovychSkupin(*db)),
              (QStringList{"Vše", "  Barvy", "    1 - syntetické [PC_VynSkup = 1]",
                           "    2 - disperzní [PC_VynSkup = 2]", "  Laky",
                           "    3 - Laky [PC_VynSkup = 3]", "  Barvy",
                           "    4 - ostatní [PC_VynSkup = 4]"}));

    vyrobek(1, "A", "zelená");
    vyrobek(2, "B", "O'Neil");
    vyrobek(3, "C", "čáp");
    vyrobek(4, "D", "O'Neil");
    vyrobek(5, "E");
    vyrobek(6, "F", QString(15, 'x'));
    // Each distinct code appears once: O'Neil is used twice and product 5 has no code. The codes
    // are ordered with č among the c's, not after z. The 15-character code is kept whole, and the
    // apostrophe is doubled inside the filter.
    EXPECT_EQ(strom(StromKodovychOznaceni(*db)),
              (QStringList{"Vše", "  čáp [Kod_Ozn1 = 'čáp']", "  O'Neil [Kod_Ozn1 = 'O''Neil']",
                           "  " + QString(15, 'x') + " [Kod_Ozn1 = '" + QString(15, 'x') + "']",
                           "  zelená [Kod_Ozn1 = 'zelená']"}));
    // The leaf's filter finds its products, the apostrophe included.
    EXPECT_EQ(ukazuje("Kod_Ozn1 = 'O''Neil'", false), (std::vector<qint64>{2, 4}));
}

// Thirty products are created, with every third one coded Z and the rest A. Filtering on A leaves
// 20. The change is made by those 20 keys while the filter is still on. Walking the unfiltered
// table afterwards shows that exactly those rows got "B'1", apostrophe intact, and that the Z rows
// were left alone.
TEST_F(RejstrikVyrobkuTest, BulkCodeChangeReachesTheViewAsItStood) {
    for (int i = 1; i <= 30; ++i)
        vyrobek(i, "V", i % 3 ? "A" : "Z");
    ASSERT_TRUE(filtr::applyExpression(*vyr, "Kod_Ozn1 = 'A'", false, true));
    const std::vector<qint64> cisla = KliceVyrobku(*vyr);
    ASSERT_EQ(cisla.size(), 20u);
    const VysledekZmeny v = HromadnaZmenaKodu(*db, cisla, "B'1");
    ASSERT_TRUE(v.ok) << v.chyba.toStdString();
    EXPECT_EQ(v.zmeneno, 20);
    vyr->setFiltered(false);
    for (vyr->first(); !vyr->eof(); vyr->next()) {
        const qint64 c = vyr->field("Cis_vyr").asInteger();
        EXPECT_EQ(vyr->field("Kod_Ozn1").asString(), c % 3 ? "B'1" : "Z") << c;
    }
}

TEST_F(RejstrikVyrobkuTest, FailedBulkChangeChangesNothing) {
    for (int i = 1; i <= 5; ++i)
        vyrobek(i, "V", "A", 22);
    // The temporary trigger aborts any update of product 4. It names the table by its SQL name
    // from the catalogue, because that can differ from the register name.
    db->exec(QStringLiteral("CREATE TEMP TRIGGER chyba BEFORE UPDATE ON main.%1 WHEN "
                            "new.Cis_vyr = 4 BEGIN SELECT RAISE(ABORT, 'vynucená chyba'); END")
                 .arg(db->catalogue().find("Ciselnik\\Vyrobky")->sqlName));
    const VysledekZmeny z = HromadnaZmenaKodu(*db, {1, 2, 3, 4, 5}, "B");
    EXPECT_FALSE(z.ok);
    EXPECT_TRUE(z.chyba.contains("vynucená chyba"));
    // The VAT recalculation fails as well and returns no log lines.
    const VysledekDPH d = PrepocetDPH(*db, {1, 2, 3, 4, 5}, Decimal(22), Decimal(19));
    EXPECT_FALSE(d.ok);
    EXPECT_TRUE(d.radkyLogu.isEmpty());
    // All five products still have code A and 22 %, so no row kept a change, including any that
    // was written before product 4 failed.
    Query q(*db, "SELECT count(*) FROM Vyrobky WHERE Kod_Ozn1 = 'A' AND DPH = 22", "Ciselnik");
    q.open();
    EXPECT_EQ(q.field(0).asInteger(), 5);
}

// The rates of the VAT change are those of the settings; 22 and 19 first where still valid.
TEST_F(RejstrikVyrobkuTest, VatChangeOffersTheSettingsRatesAndSaysHowManyItChanged) {
    // Without 22 or 19 among the settings' rates, the list is returned unchanged. With both
    // present, the requested one moves to the front and the rest keep their order: {21,19,22,5}
    // becomes {22,21,19,5} for the original rate and {19,21,22,5} for the new one.
    const QVector<Decimal> platne = {Decimal(21), Decimal(12), Decimal(0)};
    EXPECT_EQ(NabidkaSazebDPH(platne, kSazbaDPHPuvodni), platne);
    const QVector<Decimal> stare = {Decimal(21), Decimal(19), Decimal(22), Decimal(5)};
    EXPECT_EQ(NabidkaSazebDPH(stare, kSazbaDPHPuvodni),
              (QVector<Decimal>{Decimal(22), Decimal(21), Decimal(19), Decimal(5)}));
    EXPECT_EQ(NabidkaSazebDPH(stare, kSazbaDPHNova),
              (QVector<Decimal>{Decimal(19), Decimal(21), Decimal(22), Decimal(5)}));
    EXPECT_EQ(OtazkaDPH(Decimal(21), Decimal(12)),
              "Chcete přepočítat DPH 21% na 12% a znovu určit MO cenu?");

    vyrobek(1, "A", "", 21);
    vyrobek(2, "B", "", 12);
    vyrobek(3, "C", "", 21);
    // Only products 1 and 3 are at 21 %, so two change. Product 2 is already at 12 % and is left
    // out. A log line holds the order code, the old rate, the old retail price and the new retail
    // price, with decimal commas.
    VysledekDPH v = PrepocetDPH(*db, KliceVyrobku(*vyr), Decimal(21), Decimal(12));
    ASSERT_TRUE(v.ok);
    EXPECT_EQ(v.zmeneno, 2);
    // 100 with a markup of 10 % and 12 % VAT: 123.20.
    EXPECT_EQ(v.radkyLogu.value(0), "OBJ1;   21,00  134,20;  123,20");
    // Because something changed, the message is a warning that states the count and both rates.
    ZpravaDPH z = ZpravaPoZmeneDPH(v, Decimal(21), Decimal(12));
    EXPECT_EQ(z.titulek, "Upozornění");
    EXPECT_TRUE(z.text.startsWith(QString::fromUtf16(kZmenaDPHDokoncena)));
    EXPECT_TRUE(z.text.contains("Změněno výrobků: 2 (DPH 21 % na 12 %)"));
    // Three products are now at 12 %: the two changed ones and product 2.
    Query q(*db, "SELECT count(*) FROM Vyrobky WHERE DPH = 12", "Ciselnik");
    q.open();
    EXPECT_EQ(q.field(0).asInteger(), 3);
    // Nothing left at 21 %: nothing changes, and that is what it says.
    v = PrepocetDPH(*db, KliceVyrobku(*vyr), Decimal(21), Decimal(12));
    ASSERT_TRUE(v.ok);
    EXPECT_EQ(v.zmeneno, 0);
    EXPECT_TRUE(v.radkyLogu.isEmpty());
    z = ZpravaPoZmeneDPH(v, Decimal(21), Decimal(12));
    // When nothing changed, the title drops to an information message.
    EXPECT_EQ(z.titulek, "Informace");
    EXPECT_EQ(z.text, "Žádný výrobek v zobrazení nemá sazbu DPH 21 %, nic nebylo změněno.");
}

// A bar code's check digit: EAN-13, EAN-8 and UPC-A; a wrong one names the right one, any
// other text is no bar code to check.
TEST_F(RejstrikVyrobkuTest, BarCodeCheckDigitsOfEan13Ean8AndUpcA) {
    // The check digit is computed from the digits without it. Twelve digits are treated as EAN-13,
    // seven as EAN-8 and eleven as UPC-A. For 859123404031, the weights 1,3,1,3… give
    // 8+15+9+3+2+9+4+0+4+0+3+3 = 60, so the check digit is 0. A non-digit gives -1.
    EXPECT_EQ(KontrolniCisliceEAN("859123404031"), 0);
    EXPECT_EQ(KontrolniCisliceEAN("9638507"), 4);
    EXPECT_EQ(KontrolniCisliceEAN("03600029145"), 2);
    EXPECT_EQ(KontrolniCisliceEAN("85912340403x"), -1);
    for (const char* spravny : {"8591234040310", "96385074", "036000291452", "4006381333931"})
        EXPECT_TRUE(VarovaniEAN(spravny).isEmpty()) << spravny;
    // A wrong last digit names both the expected digit and the corrected code.
    EXPECT_EQ(VarovaniEAN("8591234040311"),
              "Chybná kontrolní číslice EAN: kód 8591234040311 má mít na konci 0 "
              "(8591234040310).");
    EXPECT_TRUE(VarovaniEAN("96385075").contains("má mít na konci 4 (96385074)"));
    // Surrounding spaces are trimmed before the check, and the message shows the trimmed code.
    EXPECT_TRUE(VarovaniEAN(" 036000291450 ").contains("má mít na konci 2 (036000291452)"));
    // None of these draws a warning. The 12-digit code read as UPC-A already ends in its right
    // digit, 1; the others are empty, too short, contain letters or have fourteen digits.
    for (const char* jiny : {"", "12345", "ABC1234567890", "859123404031", "85912340403111"})
        EXPECT_TRUE(VarovaniEAN(jiny).isEmpty()) << jiny;
}

// Only products at 22 % change, to 19 %. For product 1, 100 × 1.10 × 1.19 gives 130.90. Product 3
// has pack factor 0, so its retail price stays at 134.20 and is logged unchanged.
TEST_F(RejstrikVyrobkuTest, VatChangeTouchesOnlyRate22AndLogsIt) {
    vyrobek(1, "A", "", 22);
    vyrobek(2, "B", "", 21);
    vyrobek(3, "C", "", 22);
    vyrobek(4, "D", "", 19);
    // A pack factor of 0 keeps the retail price.
    vyr->findKey({3});
    vyr->edit();
    vyr->field("Faktor_Bal").setInteger(0);
    vyr->post();
    const VysledekDPH v = PrepocetDPH(*db, KliceVyrobku(*vyr), Decimal(22), Decimal(19));
    ASSERT_TRUE(v.ok);
    EXPECT_EQ(v.zmeneno, 2);
    EXPECT_EQ(v.radkyLogu,
              (QStringList{"OBJ1;   22,00  134,20;  130,90", "OBJ3;   22,00  134,20;  134,20"}));
    for (auto [c, dph, mo] : {std::tuple{1, 19, "130.9"}, std::tuple{2, 21, "134.2"},
                              std::tuple{3, 19, "134.2"}, std::tuple{4, 19, "134.2"}}) {
        ASSERT_TRUE(vyr->findKey({c}));
        EXPECT_EQ(vyr->field("DPH").asInteger(), dph) << c;
        EXPECT_EQ(vyr->field("MO_Cena").asDecimal(), *Decimal::parse(QString(mo))) << c;
    }
    // The log is written as Vyr_NC.log in the given directory, one CRLF-terminated line per entry.
    ASSERT_TRUE(ZapisLogDPH(dir.path(), v.radkyLogu));
    QFile f(dir.filePath("Vyr_NC.log"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("OBJ1;   22,00  134,20;  130,90\r\n"
                                      "OBJ3;   22,00  134,20;  134,20\r\n"));
}

TEST_F(RejstrikVyrobkuTest, QuickSearchQuery) {
    // The text key is uppercased and gets a trailing % (OB%). The name is searched anywhere in the
    // text (%AB%). The empty fourth argument adds no condition. In the fifth, _ and % are escaped
    // with backslashes before the trailing % is added. The rows are ordered by the key column.
    const DotazVyrSQL d = SestavDotazVyrSQL("ObjCis", "ob", "ab", "", "x_%");
    EXPECT_EQ(d.sql, "SELECT ObjCis, Nazev, Kod_Ozn1, Kod_Ozn2, Kod_Ozn3, Druh_Pol, DPH, MinZas, "
                     "DruhMn, CenaZa, Cis_Firmy, PC_Zakl, Dat_Zmen, MO_Cena, SklZas_Ks, SklZas_Kc, "
                     "Objednano, Rezervace, DisponMn\nFROM Vyrobky\nWHERE upper(ObjCis) like "
                     ":SQLKlicVyr escape '\\' and upper(Nazev) like :SQLNazev escape '\\' and "
                     "upper(Kod_Ozn2) like :SQLKO2 escape '\\'\n ORDER BY ObjCis");
    ASSERT_EQ(d.parametry.size(), 3u);
    EXPECT_EQ(d.parametry[0], (std::pair<QString, QVariant>{"SQLKlicVyr", "OB%"}));
    EXPECT_EQ(d.parametry[1], (std::pair<QString, QVariant>{"SQLNazev", "%AB%"}));
    EXPECT_EQ(d.parametry[2], (std::pair<QString, QVariant>{"SQLKO2", "X\\_\\%%"}));
    // A numeric key is compared with = and bound as an integer.
    const DotazVyrSQL n = SestavDotazVyrSQL("Cis_vyr", "12", "", "", "");
    EXPECT_TRUE(n.sql.contains("WHERE Cis_vyr = :SQLKlicVyr\n ORDER BY Cis_vyr"));
    EXPECT_EQ(n.parametry[0].second, 12);

    vyrobek(5, "abeceda");
    vyrobek(3, "ABC");
    vyrobek(4, "Aberace");
    vyrobek(2, "a%b");
    vyrobek(1, "axb");
    // Binds each named parameter and returns the first column of every row. The expectations read
    // that column as product numbers.
    const auto spust = [&](const DotazVyrSQL& dotaz) {
        Query q(*db, dotaz.sql, "Ciselnik");
        for (const auto& [jmeno, hodnota] : dotaz.parametry)
            q.setParam(jmeno, hodnota);
        q.open();
        std::vector<qint64> c;
        for (q.first(); !q.eof(); q.next())
            c.push_back(q.field(0).asInteger());
        return c;
    };
    // The name anywhere in it ("%b" too), in any case, Czech letters as well.
    EXPECT_EQ(spust(SestavDotazVyrSQL("Cis_vyr", "", "ab", "", "")),
              (std::vector<qint64>{3, 4, 5}));
    EXPECT_EQ(spust(SestavDotazVyrSQL("Cis_vyr", "", "race", "", "")), std::vector<qint64>{4});
    // An escaped % matches only a literal percent sign, so only a%b matches.
    EXPECT_EQ(spust(SestavDotazVyrSQL("Cis_vyr", "", "%b", "", "")), std::vector<qint64>{2});
    EXPECT_EQ(spust(SestavDotazVyrSQL("Cis_vyr", "", "a%", "", "")), std::vector<qint64>{2});
    vyrobek(6, "Email syntetický ŽLUTÝ 0,7 l");
    EXPECT_EQ(spust(SestavDotazVyrSQL("Cis_vyr", "", "syntet", "", "")), std::vector<qint64>{6});
    // The lowercase Czech query finds the uppercase ŽLUTÝ, so the case folding also covers Czech
    // letters.
    EXPECT_EQ(spust(SestavDotazVyrSQL("Cis_vyr", "", "žlutý", "", "")), std::vector<qint64>{6});
    // Product 6 is removed so that the empty search lists exactly products 1–5.
    vyr->findKey({6});
    vyr->remove();
    EXPECT_EQ(spust(SestavDotazVyrSQL("Cis_vyr", "", "", "", "")),
              (std::vector<qint64>{1, 2, 3, 4, 5}));
    EXPECT_EQ(spust(SestavDotazVyrSQL("Cis_vyr", "4", "", "", "")), std::vector<qint64>{4});
}

// The chooser is given the data module and two callbacks. The quick search receives the text and
// whether it is a key, and returns a key or nothing. The register chooser receives whether to
// search by name and the text, and returns whether something was chosen, with that product left
// current. A product found directly by key or by name, ignoring case, calls neither callback.
TEST_F(RejstrikVyrobkuTest, OneChooserForEveryEntryForm) {
    vyrobek(1, "Rukavice");
    vyrobek(2, "Kombinéza");
    // The fixture's table is closed and the data module's product table is opened, since that is
    // the table the chooser positions.
    vyr->close();
    dm->TableVyr->open();
    int rychle = 0, vyber = 0;
    std::optional<QString> klicRychle;
    bool vybrano = false;
    VolbaVyrobku volba(*dm, {[&](const QString& text, bool poKlici) {
                                 ++rychle;
                                 EXPECT_EQ(text, poKlici ? "9" : "xyz");
                                 return klicRychle;
                             },
                             [&](bool poNazvu, const QString& text) {
                                 ++vyber;
                                 EXPECT_TRUE(poNazvu);
                                 EXPECT_EQ(text, "xyz");
                                 if (vybrano) dm->NajdiVyrobek("2");
                                 return vybrano;
                             }});
    // Found as typed: no chooser.
    EXPECT_TRUE(volba.NajdiNeboVyberVyrobek("1", true));
    EXPECT_TRUE(volba.NajdiNeboVyberVyrobek("kombinéza", false));
    EXPECT_EQ(dm->TableVyr->field("Cis_vyr").asInteger(), 2);
    EXPECT_EQ(rychle + vyber, 0);
    // Not found: the quick search, its key made current; cancel is false.
    klicRychle = "1";
    EXPECT_TRUE(volba.NajdiNeboVyberVyrobek("9", true));
    EXPECT_EQ(dm->TableVyr->field("Cis_vyr").asInteger(), 1);
    klicRychle.reset();
    EXPECT_FALSE(volba.NajdiNeboVyberVyrobek("9", true));
    EXPECT_EQ(rychle, 2);
    // Without the quick search the register chooses, by name for a name.
    nastaveniProgramu().OkVyrSQL = false;
    EXPECT_FALSE(volba.NajdiNeboVyberVyrobek("xyz", false));
    vybrano = true;
    EXPECT_TRUE(volba.NajdiNeboVyberVyrobek("xyz", false));
    EXPECT_EQ(dm->TableVyr->field("Cis_vyr").asInteger(), 2);
    EXPECT_EQ(vyber, 2);
    dm->TableVyr->close();
}

// Only a whole number above zero is accepted, after trimming spaces. Text, zero and negative
// values give nothing.
TEST(PocetNalepek, OnlyAWholeNumberAboveZeroPrints) {
    EXPECT_EQ(PocetNalepek("48"), 48);
    EXPECT_EQ(PocetNalepek(" 3 "), 3);
    EXPECT_EQ(PocetNalepek("x"), std::nullopt);
    EXPECT_EQ(PocetNalepek("0"), std::nullopt);
    EXPECT_EQ(PocetNalepek("-2"), std::nullopt);
}

} // namespace
} // namespace brix::test
