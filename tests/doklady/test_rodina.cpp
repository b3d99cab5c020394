// A family made of a descriptor alone: a write-off of goods ("W", out of the warehouse at the
// average stock value) on the receipt tables, written here and nowhere else, is entered through
// the entry controller, closed, corrected and reversed through the closing holder, and checked
// by the document check and the invariant checker, with no other code for it.
#include "sklad_fixture.h"

#include "ceny_datacis.h"
#include "rizeni_dokladu.h"
#include "uzavreni.h"

namespace brix::test {
namespace {

// The whole family.
struct Odpis {
    sklad::RodinaDokladu sklad;
    doklad::Rodina rodina;

    Odpis() {
        const QString hlavicka = QStringLiteral("Int_Ucty\\Prijem\\Hla_Prij");
        const QString polozky = QStringLiteral("Int_Ucty\\Prijem\\Pol_Prij");
        sklad.druhUctu = QLatin1Char('W');
        sklad.smer = Smer::Vydej;
        sklad.typUctu = QStringLiteral("C");
        sklad.hlavicka = hlavicka;
        sklad.polozky = polozky;
        sklad.poleCeny = QStringLiteral("Cena_ZobrC");
        sklad.soucty = {{QStringLiteral("Cena_ZobrCelk"), QStringLiteral("Cena_ZobrC")},
                        {QStringLiteral("Cena_SklCelk"), QStringLiteral("Cena_SklC")}};
        sklad.oprava = true;
        sklad.storno = true;
        sklad.pohyby = [](const PolozkaKUctovani& x) {
            if (!skladova(x.polozka)) return std::vector<Pohyb>{};
            Pohyb m;
            m.cisVyr = cisloPole(x.polozka, QStringLiteral("Cis_Vyr"));
            m.sklad = textPole(x.polozka, QStringLiteral("Cis_Sklad"));
            m.mnozstvi = castkaPole(x.polozka, QStringLiteral("Mnozstvi"));
            m.smer = Smer::Vydej;
            m.oceneni = Oceneni::Prumer;
            m.pCena = castkaPole(x.polozka, QStringLiteral("Cena_ZobrC"));
            m.rezervace = m.mnozstvi;
            return std::vector<Pohyb>{m};
        };
        rodina.nazev = QStringLiteral("odpis");
        rodina.popis = QStringLiteral("Odpis");
        rodina.typUctu = sklad.typUctu;
        rodina.hlavicka = hlavicka;
        rodina.polozky = polozky;
        rodina.sklad = &sklad;
        rodina.vstup = doklad::VlastnostiSkladu({sklad.soucty});
        rodina.kontrola = kontrola::KontrolaSkladovehoDokladu(sklad, rodina.typUctu);
    }
};

class RodinaTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        db = Database::open(dir.path());
        rychleZapisy(*db);
        pripravKoren(*db);
        ui.setOkBoxesAnswered(true);
        nastaveniProgramu() = NastaveniProgramu();
        dm = std::make_unique<TDataCis>(*db);
        InstalujPravidlaSkladovychDokladu(*dm, {&o.sklad}, [this] { return nastaveni; });
        // Stock to write off: 10 pieces of product 1 worth 100 in warehouse 1, in the ledger under
        // a letter of no family.
        KontextPohybu k(*db, nastaveni);
        Database::Transaction tr(*db);
        k.pridejNaSklad(1, QStringLiteral("OBJ1"), QStringLiteral("1"), Decimal(10), Decimal(100),
                        Decimal());
        k.zapisDoDeniku(QLatin1Char('X'), 999, 1, prijem(), Decimal(100), QDate(2024, 1, 1));
        tr.commit();
    }
    void TearDown() override {
        dm.reset();
        db.reset();
        nastaveniProgramu() = NastaveniProgramu();
    }
    static Pohyb prijem() {
        Pohyb p;
        p.cisVyr = 1;
        p.sklad = QStringLiteral("1");
        p.smer = Smer::Prijem;
        p.mnozstvi = Decimal(10);
        return p;
    }
    // The invariants, with this family alone (the opening stock stands in the ledger under a
    // letter of no family).
    QStringList kontrola() { return KontrolaSkladu(*db, {&o.sklad}, NastaveniKontroly()); }
    Decimal zasoba(const char* pole) {
        Table t(*db, QStringLiteral("Sklady\\SklZas"));
        t.open();
        EXPECT_TRUE(t.findKey({1, QStringLiteral("1")}));
        return t.field(QString::fromLatin1(pole)).asDecimal();
    }

    QTemporaryDir dir{QDir::tempPath() + QStringLiteral("/brix-rodina-XXXXXX")};
    std::unique_ptr<Database> db;
    TestPlatform ui;
    NastaveniPohybu nastaveni;
    Odpis o;
    std::unique_ptr<TDataCis> dm;
};

TEST_F(RodinaTest, AFamilyOfADescriptorAloneIsEnteredClosedCorrectedReversedAndChecked) {
    CenyDataCis ceny(*dm);
    VyberVyrobkuBezVolby vyber(*dm);
    NastaveniProgramu program;
    doklad::RizeniDokladu r(*dm, o.rodina, ceny, vyber, program, nastaveni);
    for (Table* t : {dm->TableHlaPrij, dm->TablePolPrij, dm->TableVyr, dm->TableCisUctu})
        t->open();
    r.setVychoziDruh(r.prvniDruh());

    // Entered: a header and an item of 4 pieces, which reserve them.
    r.ZalozHlavicku(QStringLiteral("SPRAVCE"));
    r.hlavicka().field("Cis_Sklad").setString("1");
    r.hlavicka().field("Druh_Ceny").setString("IP");
    ASSERT_TRUE(r.NovaHlavicka());
    const int c = int(r.hlavicka().field("CIS_UCTU").asInteger());
    ASSERT_EQ(r.KeyPressPorCis(1), doklad::RizeniDokladu::PorCisVysledek::Nova);
    ASSERT_TRUE(r.NactiVyrobek(QStringLiteral("1"), true));
    doklad::PoleVstupu pole = r.poleZPolozky();
    pole.nastav("Mnozstvi", "4");
    ASSERT_TRUE(r.ClickUlozPol(pole));
    ASSERT_TRUE(r.UlozDoklad());
    EXPECT_EQ(zasoba("Rezervace"), Decimal(4));
    EXPECT_EQ(kontrola(), QStringList());

    // Closed: 4 pieces leave at the average of 10.
    sklad::UzavreniDokladu u(*dm, o.rodina, nastaveni);
    ui.answer(Button::Yes, "Chceš opravdu provést uzavření účtu");
    ASSERT_TRUE(u.uzavri(c)) << u.posledni().zpravy.size();
    EXPECT_EQ(zasoba("SklZas_ks"), Decimal(6));
    EXPECT_EQ(zasoba("SklZas_kc"), Decimal(60));
    EXPECT_EQ(zasoba("Rezervace"), Decimal());
    EXPECT_EQ(kontrola(), QStringList());

    // Corrected: the quantity becomes 5 and the family closes again.
    {
        Database::Transaction tr(*db);
        Table p(*db, o.rodina.polozky);
        p.open();
        ASSERT_TRUE(p.findKey({c, 1}));
        p.edit();
        p.field("Mnozstvi").setInteger(5);
        p.field("Cena_SklC").setInteger(50);
        p.field("Cena_ZobrC").setInteger(50);
        p.post();
        db->exec("UPDATE int_ucty_prijem_hla_prij SET cena_sklcelk = 50, cena_zobrcelk = 50");
        tr.commit();
    }
    ui.answer(Button::Yes, "Chceš opravdu provést uzavření účtu");
    ASSERT_TRUE(u.uzavri(c));
    EXPECT_TRUE(u.posledni().oprava);
    EXPECT_EQ(zasoba("SklZas_ks"), Decimal(5));
    EXPECT_EQ(zasoba("SklZas_kc"), Decimal(50));
    EXPECT_EQ(kontrola(), QStringList());

    // Reversed: the stock is back, the item reserves again.
    ASSERT_TRUE(u.stornuj(c));
    EXPECT_EQ(zasoba("SklZas_ks"), Decimal(10));
    EXPECT_EQ(zasoba("SklZas_kc"), Decimal(100));
    EXPECT_EQ(zasoba("Rezervace"), Decimal(5));
    EXPECT_EQ(kontrola(), QStringList());

    // Checked: a clean document, then a posted item whose ledger record went missing is found
    // and repaired.
    ui.answer(Button::Yes, "Chceš opravdu provést uzavření účtu");
    ASSERT_TRUE(u.uzavri(c));
    db->exec("DELETE FROM sklady_sklpol WHERE druh_uctu = 'W'");
    kontrola::VolbyKontroly v;
    v.CBCisVyr = false;
    v.CBOprSklPol = true;
    Table& h = *dm->TableHlaPrij;
    h.refresh();
    const auto b = kontrola::SpustKontrolu(*dm, h, o.rodina.kontrola, v, program, nastaveni);
    ASSERT_TRUE(b.ok()) << b.chyba.toStdString();
    EXPECT_EQ(b.oprav, 1);
    EXPECT_EQ(kontrola(), QStringList());
}

} // namespace
} // namespace brix::test
