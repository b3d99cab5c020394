// The document check over stock receipts: gaps in the document and item numbers, a changed line
// total and header sum, an item VAT rate outside the setting, a posted item whose ledger record
// is missing or wrong (found, repaired, found no more, the stock invariants holding), a repair
// that fails (nothing kept), the settings file, and the check table printed by its templates.
#include "sklad_fixture.h"

#include "ceny_datacis.h"
#include "codec.h"
#include "kontrola_dokladu.h"
#include "rizeni_dokladu.h"
#include "util/path_resolver.h"
#include "uzavreni.h"
#include "vstup/tisk_seznamu.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace brix::kontrola {
void PrintTo(const Nalez& n, std::ostream* os) {
    *os << "{" << n.HlKlicVyr.toStdString() << " | " << n.Popis_Chyby.toStdString() << " | "
        << n.Spat_Hodn.toStdString() << " | " << n.Spr_Hodn.toStdString() << "}";
}
} // namespace brix::kontrola

namespace brix::test {
namespace {

using kontrola::Nalez;
using kontrola::VolbyKontroly;
namespace kt = kontrola::texty;

const RodinaDokladu& P = *doklad::prijemka().sklad;

class KontrolaDokladuTest : public SkladTest {
protected:
    // A receipt header with the number, dated 15.3.2024, price type "NC".
    void hlavicka(int cislo) {
        Table& h = doklady->hlavicky(P);
        Database::Transaction tr(*db);
        h.insert();
        h.field("CIS_UCTU").setInteger(cislo);
        h.field("STAV").setString("0");
        h.field("DRUH").setString("PRI");
        h.field("Druh_Ceny").setString("NC");
        h.field("Dat_Vystaveni").setDateTime(QDateTime(QDate(2024, 3, 15), {}));
        h.field("Dat_Plneni").setDateTime(QDateTime(QDate(2024, 3, 15), {}));
        h.post();
        tr.commit();
    }
    // A new receipt from the number series, issued 15.3.2024; its number.
    int novaPrijemka() {
        const int c = doklady->novy(P);
        Table& h = doklady->hlavicky(P);
        EXPECT_TRUE(h.findKey({c}));
        h.edit();
        h.field("Dat_Vystaveni").setDateTime(QDateTime(QDate(2024, 3, 15), {}));
        h.post();
        return c;
    }
    // A receipt of two items of products 1 and 2 (5 and 3 pieces), its number.
    int prijemka() {
        const int c = novaPrijemka();
        doklady->uloz(P, c, pol(1, 1, "1", Decimal(5), Decimal(10), Decimal(12)));
        doklady->uloz(P, c, pol(2, 2, "1", Decimal(3), Decimal(20), Decimal(25)));
        return c;
    }

    // The base price of the items is not what the fixture writes: left out unless asked.
    VolbyKontroly volby() {
        VolbyKontroly v;
        v.CBCisVyr = false;
        return v;
    }

    kontrola::VysledekBehu spust(const VolbyKontroly& v) {
        Table& h = doklady->hlavicky(P);
        h.refresh();
        return kontrola::SpustKontrolu(*dm, h, doklad::prijemka().kontrola, v, nastaveniProgramu(),
                                       nastaveni);
    }
    // The findings of the last run without the filter record (the table keeps texts without their
    // trailing blanks).
    std::vector<Nalez> nalezy() {
        std::vector<Nalez> n = kontrola::NalezyKontroly(*dm);
        EXPECT_FALSE(n.empty());
        if (!n.empty()) {
            EXPECT_EQ(n.front().Popis_Chyby, kt::Filtr);
            n.erase(n.begin());
        }
        return n;
    }

    void smazZaznamDeniku(int cislo, int porCis) {
        Table t(*db, "Sklady\\SklPol");
        t.setIndexName("CisUctu");
        t.open();
        ASSERT_TRUE(t.findKey({"P", cislo, porCis}));
        Database::Transaction tr(*db);
        t.remove();
        tr.commit();
    }
};

TEST_F(KontrolaDokladuTest, AGapInTheDocumentNumbersIsReportedWithThePreviousNumber) {
    for (int c : {5, 6, 8})
        hlavicka(c);
    const auto v = spust(volby());
    ASSERT_TRUE(v.ok()) << v.chyba.toStdString();
    EXPECT_EQ(v.dokladu, 3);
    EXPECT_EQ(nalezy(), (std::vector<Nalez>{{"8/0", kt::CisloUctu.trimmed(), "6", ""}}));
}

TEST_F(KontrolaDokladuTest, AGapInTheItemNumbersIsOneFindingAndTheCountContinues) {
    const int c = novaPrijemka();
    for (int i : {1, 2, 4, 5})
        doklady->uloz(P, c, pol(i, 1, "1", Decimal(1), Decimal(10), Decimal(10)));
    ASSERT_TRUE(spust(volby()).ok());
    const QString klic = QString::number(c) + "/4";
    EXPECT_EQ(nalezy(), (std::vector<Nalez>{{klic, kt::CisloPolozky.trimmed(), "4", "3"}}));
}

// The filter of the register is the first record; the bounds of the issue date limit the run.
TEST_F(KontrolaDokladuTest, TheFilterTextComesFirstAndTheDateBoundsLimitTheDocuments) {
    for (int c : {5, 6, 8})
        hlavicka(c);
    Table& h = doklady->hlavicky(P);
    h.setFilter("CIS_UCTU >= 6");
    h.setFiltered(true);
    VolbyKontroly v = volby();
    auto b = kontrola::SpustKontrolu(*dm, h, doklad::prijemka().kontrola, v, nastaveniProgramu(),
                                     nastaveni);
    EXPECT_EQ(b.dokladu, 2);
    EXPECT_EQ(kontrola::NalezyKontroly(*dm).front().Popis_Chyby, "Filtr=CIS_UCTU >= 6");
    h.setFiltered(false);
    v.od = QDate(2024, 4, 1);
    EXPECT_EQ(spust(v).dokladu, 0);
}

TEST_F(KontrolaDokladuTest, AChangedLineTotalHeaderSumAndVatRateAreFound) {
    const int c = prijemka();
    ASSERT_TRUE(spust(volby()).ok());
    EXPECT_TRUE(nalezy().empty());

    // The item's line total raised by 3 behind the entry form's back, the header by 5, and a
    // VAT rate the setting does not know.
    Table& p = doklady->polozky(P);
    ASSERT_TRUE(p.findKey({c, 2}));
    Database::Transaction tr(*db);
    p.edit();
    p.field("Cena_ZobrC").setDecimal(Decimal(78));
    p.field("DPH").setDecimal(Decimal(15));
    p.post();
    Table& h = doklady->hlavicky(P);
    ASSERT_TRUE(h.findKey({c}));
    h.edit();
    h.field("Cena_ZobrCelk").setDecimal(Decimal(60 + 75 + 5));
    h.post();
    tr.commit();

    ASSERT_TRUE(spust(volby()).ok());
    const QString k = QString::number(c);
    EXPECT_EQ(nalezy(), (std::vector<Nalez>{
                            {k + "/2", kt::CelkovaCena.trimmed(), "75", "78"},
                            {k + "/2", "sazba DPH neodpovídá legislativě 0,12,21", "15", ""},
                            {k + "/2", kt::SoucetZakladu.trimmed(), "140", "138"},
                        }));
}

// The expected base price and line total are what the family's pricing gives, at the steps of
// the document's kind: a receipt priced at retail by a kind with an item step of 0.01 (the base
// price 100 / 121 x 100 = 82.64, not 82.60 as a rounding to 0.10 would have it), and one whose
// kind rounds its lines to whole fives (0.65 x 80 = 52 stored as 50) are both found right.
TEST_F(KontrolaDokladuTest, TheExpectedPricesAreTheFamilysPricingAtTheStepsOfTheKind) {
    {
        Database::Transaction tr(*db);
        Table druhy(*db, "Ciselnik\\Druhy_uctu");
        druhy.open();
        ASSERT_TRUE(druhy.findKey({"C", "PRI"}));
        druhy.edit();
        druhy.field("ZaokrPol").setDecimal(Decimal::fromRaw(100));
        druhy.post();
        druhy.insert();
        druhy.field("Typ_Uctu").setString("C");
        druhy.field("Druh").setString("PR5");
        druhy.field("ZaokrPol").setDecimal(Decimal(5));
        druhy.field("ZaokrHla").setDecimal(Decimal(5));
        druhy.field("Druh_ceny").setString("MO");
        druhy.post();
        Table vyr(*db, "Ciselnik\\Vyrobky");
        vyr.open();
        vyr.setIndexFieldNames("Cis_vyr");
        for (int i : {1, 2}) {
            ASSERT_TRUE(vyr.findKey({i}));
            vyr.edit();
            vyr.field("MO_Cena").setDecimal(Decimal(100));
            vyr.post();
        }
        tr.commit();
    }
    const auto doklad = [this](const char* druh, qint64 vyrobek, Decimal q, Decimal zaklad,
                               Decimal radek) {
        const int c = novaPrijemka();
        Table& h = doklady->hlavicky(P);
        EXPECT_TRUE(h.findKey({c}));
        h.edit();
        h.field("DRUH").setString(druh);
        h.field("Druh_Ceny").setString("MO");
        h.post();
        doklady->uloz(P, c, pol(1, vyrobek, "1", q, zaklad, zaklad));
        doklady->zmen(P, c, 1, [&](Table& p) {
            p.field("Zakl_Cena_Zobr").setDecimal(zaklad);
            p.field("DPH").setDecimal(Decimal(21));
            p.field("Cena_ZobrC").setDecimal(radek);
        });
        return c;
    };
    doklad("PRI", 1, Decimal(1), Decimal::fromRaw(826400), Decimal::fromRaw(826400));
    const int c5 = doklad("PR5", 2, Decimal::fromRaw(6500), Decimal(80), Decimal(50));
    VolbyKontroly v = volby();
    v.CBCisVyr = true;
    ASSERT_TRUE(spust(v).ok());
    for (const Nalez& n : nalezy()) {
        EXPECT_NE(n.Popis_Chyby, kt::CenaVyrobku.trimmed()) << n.HlKlicVyr.toStdString();
        EXPECT_NE(n.Popis_Chyby, kt::Vyrobek.trimmed()) << n.HlKlicVyr.toStdString();
        EXPECT_NE(n.Popis_Chyby, kt::CelkovaCena.trimmed()) << n.HlKlicVyr.toStdString();
    }

    // A line total the pricing would not give is still found, with the family's value.
    doklady->zmen(P, c5, 1, [](Table& p) { p.field("Cena_ZobrC").setDecimal(Decimal(55)); });
    ASSERT_TRUE(spust(v).ok());
    const Nalez radek{QString::number(c5) + "/1", kt::CelkovaCena.trimmed(), "50", "55"};
    const auto n = nalezy();
    EXPECT_NE(std::find(n.begin(), n.end(), radek), n.end());
}

TEST_F(KontrolaDokladuTest, AMissingLedgerRecordIsAppendedByTheRepairAndTheStockAddsUpAgain) {
    const int c = prijemka();
    ASSERT_TRUE(uzavri(P, c).zpravy.empty());
    ASSERT_EQ(kontrola(), QStringList());
    const QStringList puvodni = denik('P', c);
    smazZaznamDeniku(c, 1);
    EXPECT_FALSE(kontrola().isEmpty());

    VolbyKontroly v = volby();
    ASSERT_TRUE(spust(v).ok());
    const std::vector<Nalez> chybi{{QString::number(c) + "/1", kt::SkladNenalezena, "", ""}};
    EXPECT_EQ(nalezy(), chybi);
    EXPECT_EQ(denik('P', c).size(), 1); // found, not repaired

    v.CBOprSklPol = true;
    const auto oprava = spust(v);
    ASSERT_TRUE(oprava.ok()) << oprava.chyba.toStdString();
    EXPECT_EQ(oprava.oprav, 1);
    EXPECT_EQ(nalezy(), chybi);
    // The record the closing wrote, and nothing else moved.
    EXPECT_EQ(denik('P', c), puvodni);
    EXPECT_EQ(kontrola(), QStringList());

    EXPECT_EQ(spust(v).oprav, 0);
    EXPECT_TRUE(nalezy().empty());
}

// The ledger quantity set to the item's moves the stock level and the product's totals with it;
// a price is rewritten alone.
TEST_F(KontrolaDokladuTest, ARepairedLedgerQuantityAndPriceKeepTheStockInvariants) {
    const int c = prijemka();
    ASSERT_TRUE(uzavri(P, c).zpravy.empty());
    doklady->zmen(P, c, 1, [](Table& t) {
        t.field("Mnozstvi").setDecimal(Decimal(7));
        t.field("Cena_SklC").setDecimal(Decimal(70));
        t.field("Cena_ZobrC").setDecimal(Decimal(84));
    });
    VolbyKontroly v = volby();
    v.CBOprSklPol = true;
    ASSERT_TRUE(spust(v).ok());
    const QString k = QString::number(c) + "/1";
    EXPECT_EQ(nalezy(), (std::vector<Nalez>{{k, kt::SkladMnozstvi, "5", "7"},
                                            {k, kt::SkladCena, "60", "84"}}));
    EXPECT_EQ(denik('P', c), (QStringList{"1 P 1 7 70", "2 P 1 3 60"}));
    EXPECT_EQ(zasoba(1, "1").ks, Decimal(7));
    EXPECT_EQ(kontrola(), QStringList());
    ASSERT_TRUE(spust(v).ok());
    EXPECT_TRUE(nalezy().empty());
}

// Each document is its own transaction: the one whose repair fails is rolled back (its findings
// and repairs), the run stops with the storage message.
TEST_F(KontrolaDokladuTest, ARepairThatFailsRollsItsDocumentBack) {
    const int c = prijemka();
    ASSERT_TRUE(uzavri(P, c).zpravy.empty());
    smazZaznamDeniku(c, 2);
    ASSERT_TRUE(spust(volby()).ok());
    const std::vector<Nalez> predtim = kontrola::NalezyKontroly(*dm);
    const QStringList denikPredtim = denik('P', c);
    db->exec(QStringLiteral("CREATE TEMP TRIGGER selhani BEFORE INSERT ON main.%1 BEGIN "
                            "SELECT RAISE(ABORT, 'vynucená chyba zápisu'); END")
                 .arg(db->catalogue().find("Sklady\\SklPol")->sqlName));
    VolbyKontroly v = volby();
    v.CBOprSklPol = true;
    const auto b = spust(v);
    EXPECT_FALSE(b.ok());
    ASSERT_FALSE(predtim.empty());
    EXPECT_EQ(kontrola::NalezyKontroly(*dm), std::vector<Nalez>{predtim.front()})
        << "only the run's first record, the filter, stays";
    EXPECT_EQ(denik('P', c), denikPredtim);
}

// A transfer's item wrote two records; the one into the target warehouse, gone, is found by its
// direction and product (not by being the item's first record), appended by the repair, and
// the second run is clean.
TEST_F(KontrolaDokladuTest, ATransfersMissingReceiptRecordIsFoundAndRepairedAlone) {
    const RodinaDokladu& V = *doklad::vydejka().sklad;
    const int c = prijemka();
    ASSERT_TRUE(uzavri(P, c).zpravy.empty());
    const int t = doklady->novy(V, true, "2");
    doklady->uloz(V, t, pol(1, 1, "1", Decimal(2), Decimal(10), Decimal(10)));
    ASSERT_TRUE(uzavri(V, t).ok());
    const QStringList puvodni = denik('V', t);
    ASSERT_EQ(puvodni.size(), 2);
    {
        Table d(*db, "Sklady\\SklPol");
        d.setIndexName("CisUctu");
        d.open();
        d.setRange({"V", t, 1}, {"V", t, 1});
        bool smazan = false;
        for (d.first(); !smazan && !d.eof() && d.hasRecord(); d.next())
            if (d.field("Cis_Sklad").asString() == "2") {
                Database::Transaction tr(*db);
                d.remove();
                tr.commit();
                smazan = true;
            }
        ASSERT_TRUE(smazan);
    }
    Table& h = doklady->hlavicky(V);
    const auto spustVydejky = [&](bool oprava) {
        VolbyKontroly v = volby();
        v.CBOprSklPol = oprava;
        h.refresh();
        return kontrola::SpustKontrolu(*dm, h, doklad::prevodka().kontrola, v, nastaveniProgramu(),
                                       nastaveni);
    };
    ASSERT_TRUE(spustVydejky(false).ok());
    const std::vector<Nalez> chybi{{QString::number(t) + "/1", kt::SkladNenalezena, "", ""}};
    EXPECT_EQ(nalezy(), chybi);
    const auto oprava = spustVydejky(true);
    ASSERT_TRUE(oprava.ok()) << oprava.chyba.toStdString();
    EXPECT_EQ(oprava.oprav, 1);
    EXPECT_EQ(denik('V', t), puvodni);
    EXPECT_EQ(kontrola(), QStringList());
    ASSERT_TRUE(spustVydejky(true).ok());
    EXPECT_TRUE(nalezy().empty());
}

TEST_F(KontrolaDokladuTest, TheSettingsFileKeepsTheTenBoxesInOrderAndNamesALineWithoutValue) {
    VolbyKontroly v;
    v.CBFirma = false;
    v.CBOprSklPol = true;
    v.CBCisRada = true;
    ASSERT_TRUE(kontrola::ZapisVolbyKontroly(db->root(), v));
    const QString soubor =
        resolvePath(db->root(), QStringView(kontrola::kSouborVolbyKontroly)).path;
    QStringList radky;
    ASSERT_TRUE(readTextLines(soubor, &radky));
    EXPECT_EQ(radky, (QStringList{"CBCisRada=T", "CBFirma=F", "CBSplatnost=F", "CBCisVyr=T",
                                  "CBSklad=T", "CBCisUctu=T", "CBCisPol=T", "CBDatum=T",
                                  "CBKontrolaPol=T", "CBOprSklPol=T"}));
    QStringList zpravy;
    EXPECT_EQ(kontrola::CtiVolbyKontroly(db->root(), [&](const QString& z) { zpravy << z; }), v);
    EXPECT_TRUE(zpravy.isEmpty());

    // A box left checked by default is cleared by "F"; a line without "=" is named.
    ASSERT_TRUE(writeTextLines(soubor, {"CBCisUctu=F  ", "nesmysl", "CBDatum=T "}));
    const VolbyKontroly n =
        kontrola::CtiVolbyKontroly(db->root(), [&](const QString& z) { zpravy << z; });
    EXPECT_FALSE(n.CBCisUctu);
    EXPECT_TRUE(n.CBDatum);
    EXPECT_EQ(zpravy, QStringList{"Pro položku \"nesmysl\"není hodnota\""});
}

// One sum of a header's totals, four places that read it, each with its own tolerance: the
// entry form keeps the totals exact, the closing asks only above 1.00, the document check
// reports above 0.10, the invariant checker takes them exact.
TEST_F(KontrolaDokladuTest, EachPlaceReadsTheHeaderSumWithItsOwnTolerance) {
    const int c = prijemka(); // display lines 60 + 75
    const auto rozdil = [&](const char* o) {
        db->exec(QStringLiteral("UPDATE int_ucty_prijem_hla_prij SET cena_zobrcelk = 135 + %1")
                     .arg(QString::fromLatin1(o)));
        doklady->hlavicky(P).refresh();
    };
    const auto nalezenSoucet = [&] {
        EXPECT_TRUE(spust(volby()).ok());
        for (const Nalez& n : nalezy())
            if (n.Popis_Chyby == kt::SoucetZakladu.trimmed()) return true;
        return false;
    };
    rozdil("0.1");
    EXPECT_FALSE(nalezenSoucet());
    EXPECT_FALSE(kontrola().isEmpty());
    rozdil("0.11");
    EXPECT_TRUE(nalezenSoucet());
    rozdil("0.0001");
    EXPECT_FALSE(kontrola().isEmpty());
    {
        CenyDataCis ceny(*dm);
        VyberVyrobkuBezVolby vyber(*dm);
        NastaveniProgramu program;
        doklad::RizeniDokladu r(*dm, doklad::prijemka(), ceny, vyber, program, nastaveni);
        ASSERT_TRUE(r.hlavicka().findKey({c}));
        ui.answer(Button::No, "Nesprávná zobrazovaná cena v hlavičce,správně :135, opravit ?");
        EXPECT_FALSE(r.KontrolaHlavicky());
    }
    rozdil("1");
    sklad::TFormulIPrijUzavri u(*dm, nastaveni);
    ui.answer(Button::Yes, "Chceš opravdu provést uzavření účtu");
    ASSERT_TRUE(u.UzavriPrijemku(c));
    ASSERT_TRUE(stornuj(P, c).ok());
    rozdil("1.01");
    ui.answer(Button::Yes, "Chceš opravdu provést uzavření účtu");
    ui.answer(Button::No, "Chceš účet opravdu uzavřít ?");
    EXPECT_FALSE(u.UzavriPrijemku(c));
}

// The file is shared with the product check: saving the boxes rewrites their ten lines and
// keeps every other line where it stood (writing the ten keys alone erased the others' keys).
TEST_F(KontrolaDokladuTest, SavingTheBoxesKeepsTheOtherKeysOfTheFile) {
    const QString soubor =
        resolvePath(db->root(), QStringView(kontrola::kSouborVolbyKontroly)).path;
    QDir().mkpath(QFileInfo(soubor).absolutePath());
    ASSERT_TRUE(writeTextLines(soubor, {"CBKontrVyrNC=T", "CBFirma=T", "Poznamka=zkouska"}));
    VolbyKontroly v;
    v.CBFirma = false;
    ASSERT_TRUE(kontrola::ZapisVolbyKontroly(db->root(), v));
    QStringList radky;
    ASSERT_TRUE(readTextLines(soubor, &radky));
    EXPECT_EQ(radky, (QStringList{"CBKontrVyrNC=T", "CBFirma=F", "Poznamka=zkouska", "CBCisRada=F",
                                  "CBSplatnost=F", "CBCisVyr=T", "CBSklad=T", "CBCisUctu=T",
                                  "CBCisPol=T", "CBDatum=T", "CBKontrolaPol=T", "CBOprSklPol=F"}));
    EXPECT_EQ(kontrola::CtiVolbyKontroly(db->root()), v);
}

// A repaired ledger record is the one the closing writes: goods received take their line value
// as it is (a repair that rounded it to the stock card's step left the ledger 0.0045 off its
// stock level).
TEST_F(KontrolaDokladuTest, ARepairedRecordIsValuedAndWrittenAsTheClosingWritesIt) {
    const RodinaDokladu& Z = *doklad::dodavka().sklad;
    const int c = doklady->novy(Z);
    doklady->uloz(Z, c, pol(1, 1, "1", Decimal(3), Dec("12.0015")));
    ASSERT_TRUE(uzavri(Z, c).ok());
    ASSERT_EQ(denik('Z', c), QStringList{"1 P 1 3 36,0045"});
    {
        Table t(*db, "Sklady\\SklPol");
        t.setIndexName("CisUctu");
        t.open();
        ASSERT_TRUE(t.findKey({"Z", c, 1}));
        Database::Transaction tr(*db);
        t.remove();
        tr.commit();
    }
    ASSERT_FALSE(kontrola().isEmpty());
    VolbyKontroly v = volby();
    v.CBOprSklPol = true;
    Table& h = doklady->hlavicky(Z);
    h.refresh();
    const auto b = kontrola::SpustKontrolu(*dm, h, doklad::dodavka().kontrola, v,
                                           nastaveniProgramu(), nastaveni);
    ASSERT_TRUE(b.ok()) << b.chyba.toStdString();
    EXPECT_EQ(b.oprav, 1);
    EXPECT_EQ(denik('Z', c), QStringList{"1 P 1 3 36,0045"});
}

// Both templates of a new data root print the findings.
TEST_F(KontrolaDokladuTest, BothTemplatesPrintTheFindings) {
    for (int c : {5, 6, 8})
        hlavicka(c);
    ASSERT_TRUE(spust(volby()).ok());
    // As a new data root gets them, in its code page.
    ASSERT_GT(ZapisVychoziSoubory(db->root()), 0);
    for (const char* pripona : {"", "z"}) {
        SCOPED_TRACE(pripona);
        const QString zdroj =
            CestaSablony(QStringLiteral(BRIX_SOURCE_DIR "/dataroot"),
                         QStringLiteral("ext_ucty\\dodlisty\\Kontr_dl") + pripona + ".pts");
        ASSERT_TRUE(QFile::exists(zdroj));
        Table t(*db, "Ciselnik\\Kontrola");
        t.open();
        TiskSeznamu tisk(t, QStringLiteral("ext_ucty\\dodlisty\\Kontr_dl") + pripona + ".pts");
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        ASSERT_EQ(tisk.sestava().PrintTextToStream(out), report::seOk);
        const QString vystup = decode(out.data());
        EXPECT_TRUE(vystup.contains("Kontrola dokladů"));
        EXPECT_TRUE(vystup.contains("Ucet/Pol"));
        EXPECT_TRUE(vystup.contains("8/0"));
        EXPECT_TRUE(vystup.contains(kt::CisloUctu.trimmed()));
    }
}

} // namespace
} // namespace brix::test
