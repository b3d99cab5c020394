// Random sequences of what users do with stock-moving documents, with every stock invariant
// checked after each step: receipts, issues, transfers, goods received, delivery notes (with
// their invoices, components and excise surcharges) and cash sales (money in and out, with the
// cash balance) entered item by item through the entry controller, items changed and deleted,
// documents deleted, closed through the closing holders, altered in the tables and closed again,
// reversed, and repaired by the document check; item numbers up to 32767; products 1 to 5 (5 is
// not a stock item) in three warehouses and warehouse "" of the components, with reservations
// on and off, on both stores (fewer sequences on the server, where each step costs round
// trips). A failure names the store, the seed and the steps that led to it.
#include "sklad_fixture.h"

#include "ceny_datacis.h"
#include "console.h"
#include "kontrola_dokladu.h"
#include "rizeni_dokladu.h"
#include "util/numeric.h"
#include "uzavreni.h"

#include <QElapsedTimer>

#include <random>
#include <set>

namespace brix::test {
namespace {

constexpr int kSekvenci = 200;
constexpr int kSekvenciNaServeru = 20;
constexpr int kKroku = 40;

// Every question answered Yes, every box passed; the texts kept for a failure's report.
class Souhlas : public ConsolePlatform {
public:
    Souhlas() : ConsolePlatform([this](const QString& r) { radky << r; }) {}
    Button messageBox(const MessageBox& box) override {
        ConsolePlatform::messageBox(box);
        if (box.buttons & Button::Yes) return Button::Yes;
        return Button::Ok;
    }
    QStringList radky;
};

struct Doklad {
    const doklad::Rodina* rodina;
    int cislo;
};

class Vlastnosti : public SkladNaObou {
protected:
    void SetUp() override {
        SkladTest::SetUp();
        // Prices of every kind; product 2 carries an excise duty, so that delivery-note items
        // of it get a surcharge.
        db->exec("UPDATE ciselnik_vyrobky SET pc_zakl = 10 * cis_vyr, mo_cena = 12 * cis_vyr, "
                 "cenaza = 1");
        db->exec("UPDATE ciselnik_vyrobky SET objem = 2, spotr_dan = 3 WHERE cis_vyr = 2");
        for (Table* t : dm->tabulky())
            if (t->active()) t->refresh();
        ceny = std::make_unique<CenyDataCis>(*dm);
        vyber = std::make_unique<VyberVyrobkuBezVolby>(*dm);
        for (const doklad::Rodina* r : rodiny()) {
            rizeni[r] =
                std::make_unique<doklad::RizeniDokladu>(*dm, *r, *ceny, *vyber, program, nastaveni);
            uzavreni[r] = std::make_unique<sklad::UzavreniDokladu>(*dm, *r, nastaveni);
        }
        for (Table* t : {dm->TableVyr, dm->TableCisUctu})
            t->open();
        for (auto& [r, c] : rizeni) {
            for (Table* t : {&c->hlavicka(), &c->polozky()})
                if (!t->active()) t->open();
            c->setVychoziDruh(c->prvniDruh());
        }
    }
    void TearDown() override {
        uzavreni.clear();
        rizeni.clear();
        vyber.reset();
        ceny.reset();
        SkladTest::TearDown();
    }
    static const std::vector<const doklad::Rodina*>& rodiny() {
        static const std::vector<const doklad::Rodina*> r = {
            &doklad::prijemka(), &doklad::vydejka(),    &doklad::prevodka(),
            &doklad::dodavka(),  &doklad::dodaciList(), &doklad::pokladna()};
        return r;
    }

    void setRezervace(bool on) {
        SkladTest::setRezervace(on);
        for (auto& [r, u] : uzavreni)
            u->setNastaveni(nastaveni);
        rizeni.clear();
        for (const doklad::Rodina* r : rodiny()) {
            rizeni[r] =
                std::make_unique<doklad::RizeniDokladu>(*dm, *r, *ceny, *vyber, program, nastaveni);
            rizeni[r]->setVychoziDruh(rizeni[r]->prvniDruh());
        }
    }

    // Back to a root without documents or stock, the series at 1.
    void vycisti() {
        for (Table* t : dm->tabulky())
            if (t->active()) t->cancel();
        for (const char* t : {"Int_Ucty\\Prijem\\Hla_Prij",
                              "Int_Ucty\\Prijem\\Pol_Prij",
                              "Int_Ucty\\Vydej\\Hla_Vyd",
                              "Int_Ucty\\Vydej\\Pol_Vyd",
                              "Ext_Ucty\\PrijZb\\Hla_DLP",
                              "Ext_Ucty\\PrijZb\\Pol_DLP",
                              "Ext_Ucty\\FaPrij\\Hla_FaP",
                              "Ext_Ucty\\FaPrij\\Pol_FaP",
                              "Ext_Ucty\\DodListy\\Hla_DL",
                              "Ext_Ucty\\DodListy\\Pol_DL",
                              "Ext_Ucty\\DodListy\\Komp_DL",
                              "Ext_Ucty\\DodListy\\Prir_DL",
                              "Ext_Ucty\\FaVydane\\Hla_FaV",
                              "Ext_Ucty\\FaVydane\\Pol_Fav",
                              "Ext_Ucty\\FaVydane\\Prir_FaV",
                              "Pokladna\\Obchod\\Hla_PokO",
                              "Pokladna\\Obchod\\Pol_pokO",
                              "Pokladna\\Obchod\\Var_PoklO",
                              "Pokladna\\Obchod\\Hla_PokU",
                              "Pokladna\\Obchod\\Pol_pokU",
                              "Pokladna\\Obchod\\Stav_Pokl",
                              "Sklady\\SklZas",
                              "Sklady\\SklPol"})
            db->exec(
                QStringLiteral("DELETE FROM %1").arg(db->table(QString::fromLatin1(t)).sqlName));
        db->exec("UPDATE ciselnik_vyrobky SET sklzas_ks = 0, sklzas_kc = 0, rezervace = 0, "
                 "disponmn = 0");
        db->exec("UPDATE ciselnik_cis_uctu SET prvcis = 1");
        for (Table* t : dm->tabulky())
            if (t->active()) t->refresh();
    }

    int nahodne(int od, int do_) { return std::uniform_int_distribution<int>(od, do_)(rng_); }
    Decimal castka(int maxCele) {
        // Whole units or hundredths, now and then four places.
        const int mista = nahodne(0, 9) == 0 ? 4 : 2;
        const qint64 delitel = mista == 4 ? 1 : 100;
        return Decimal::fromRaw(qint64(nahodne(0, maxCele * 100 * int(100 / delitel))) * delitel);
    }
    QString mnozstvi() {
        if (nahodne(0, 12) == 0) return QString::number(-nahodne(1, 3));
        if (nahodne(0, 8) == 0) return Decimal::fromRaw(nahodne(1, 40) * 2500).toShortString();
        return QString::number(nahodne(0, 9));
    }
    QString sklad() { return QString::number(nahodne(1, 3)); }

    bool otevreny(const Doklad& d) { return stavDokladu(*d.rodina->sklad, d.cislo) != "2"; }

    std::vector<int> polozkyDokladu(const Doklad& d) {
        Table& t = kurzor(d.rodina->polozky);
        t.setRange({d.cislo}, {d.cislo});
        std::vector<int> out;
        for (t.first(); !t.eof() && t.hasRecord(); t.next())
            out.push_back(int(t.field("PorCis").asInteger()));
        return out;
    }

    // The controller on the document, its header in edit as the items page keeps it.
    doklad::RizeniDokladu& naDoklad(const Doklad& d) {
        doklad::RizeniDokladu& r = *rizeni[d.rodina];
        Table& h = r.hlavicka();
        if (h.state() != TableState::Browse) h.cancel();
        if (r.polozky().state() != TableState::Browse) r.polozky().cancel();
        h.refresh();
        EXPECT_TRUE(h.findKey({d.cislo}));
        h.edit();
        r.NastavZaokrouhleni();
        return r;
    }

    QString novy() {
        const doklad::Rodina& rodina = *rodiny()[size_t(nahodne(0, int(rodiny().size()) - 1))];
        doklad::RizeniDokladu& r = *rizeni[&rodina];
        r.ZalozHlavicku(QStringLiteral("SPRAVCE"));
        Table& h = r.hlavicka();
        const QString s = sklad();
        h.field(r.vlastnosti().poleSkladuHlavicky).setString(s);
        const bool sIP = nahodne(0, 3) == 0;
        QString co = rodina.nazev;
        if (&rodina == &doklad::prevodka()) h.field("Na_Sklad").setString(sklad());
        if (rodina.ceny) {
            h.field("Cis_Firmy").setInteger(1);
            if (h.hasField("Cis_Obor")) h.field("Cis_Obor").setInteger(1);
            if (h.hasField("Druh_Ceny"))
                h.field("Druh_Ceny").setString(nahodne(0, 1) ? "VO" : "MO");
        } else {
            h.field("Druh_Ceny").setString(sIP ? "IP" : "NC");
        }
        if (&rodina == &doklad::dodaciList()) {
            h.field("Dealer").setString("SPRAVCE");
            h.field("Zp_Rabat").setString("PS");
        }
        if (&rodina == &doklad::pokladna() && nahodne(0, 4) == 0) {
            h.field("Prij_Vydej").setString("V");
            co += " výdej";
        }
        EXPECT_TRUE(r.NovaHlavicka());
        EXPECT_TRUE(r.UlozDoklad());
        const int c = int(h.field("CIS_UCTU").asInteger());
        doklady_.push_back({&rodina, c});
        opravene_.erase({&rodina, c});
        return QStringLiteral("nový %1 %2 ze skladu %3").arg(co).arg(c).arg(s);
    }

    // A new item under a free number (now and then far up, to 32767).
    QString pridej(const Doklad& d) {
        doklad::RizeniDokladu& r = naDoklad(d);
        const std::vector<int> polozky = polozkyDokladu(d);
        int porCis = polozky.empty() ? 1 : polozky.back() + 1;
        if (nahodne(0, 7) == 0) porCis = std::min(32767, porCis + nahodne(1, 20000));
        if (porCis > 32767 || (polozky.size() && polozky.back() == 32767)) return QString();
        const int vyr = nahodne(1, 5);
        if (r.KeyPressPorCis(porCis) != doklad::RizeniDokladu::PorCisVysledek::Nova ||
            !r.NactiVyrobek(QString::number(vyr), true)) {
            ADD_FAILURE() << "položka " << porCis << " nevznikla";
            return QString();
        }
        r.vstupDoMnozstvi();
        doklad::PoleVstupu pole = r.poleZPolozky();
        const QString q = mnozstvi();
        pole.nastav("Mnozstvi", q);
        r.opustenoPole("Mnozstvi", pole);
        if (nahodne(0, 3) == 0) {
            const QString cena = r.polaCeny().front();
            pole = r.poleZPolozky();
            pole.nastav(cena, castka(40).toShortString());
            r.opustenoPole(cena, pole);
        }
        EXPECT_TRUE(r.ClickUlozPol(r.poleZPolozky()));
        QString co =
            QStringLiteral(" přidej %1 výrobek %2 množství %3").arg(porCis).arg(vyr).arg(q);
        // A mixed item of a delivery note or a cash sale: its components, as the dialog stores
        // them.
        if ((d.rodina == &doklad::dodaciList() || d.rodina == &doklad::pokladna()) &&
            nahodne(0, 2) == 0) {
            const int k = nahodne(1, 5);
            doklady->komponenta(*d.rodina->sklad, d.cislo, porCis, k, Decimal(nahodne(1, 3)),
                                castka(9));
            co += QStringLiteral(" se složkou %1").arg(k);
        }
        return co;
    }

    QString zmen(const Doklad& d, int porCis) {
        doklad::RizeniDokladu& r = naDoklad(d);
        if (!r.polozky().findKey({d.cislo, porCis}) || !r.OpravPolozku()) return QString();
        r.vstupDoMnozstvi();
        doklad::PoleVstupu pole = r.poleZPolozky();
        const QString q = mnozstvi();
        pole.nastav("Mnozstvi", q);
        r.opustenoPole("Mnozstvi", pole);
        const QString cena = r.polaCeny().back();
        pole = r.poleZPolozky();
        pole.nastav(cena, castka(40).toShortString());
        r.opustenoPole(cena, pole);
        EXPECT_TRUE(r.ClickUlozPol(r.poleZPolozky()));
        return QStringLiteral(" změň %1 na %2").arg(porCis).arg(q);
    }

    QString smaz(const Doklad& d, int porCis) {
        doklad::RizeniDokladu& r = naDoklad(d);
        if (!r.polozky().findKey({d.cislo, porCis})) return QString();
        EXPECT_TRUE(r.ClickSmazatPol());
        return QStringLiteral(" smaž %1").arg(porCis);
    }

    bool uzavri(const Doklad& d) {
        for (auto& [rodina, r] : rizeni) {
            if (r->hlavicka().state() != TableState::Browse) r->hlavicka().cancel();
            if (r->polozky().state() != TableState::Browse) r->polozky().cancel();
        }
        if (!otevreny(d)) opravene_.insert({d.rodina, d.cislo});
        const bool ok = uzavreni[d.rodina]->uzavri(d.cislo);
        if (ok) ++uzavreno_[d.rodina];
        return ok;
    }

    // The document check with repairs on the document's family.
    QString oprav(const Doklad& d) {
        kontrola::VolbyKontroly v;
        v.CBCisVyr = false;
        v.CBOprSklPol = true;
        Table h(*db, d.rodina->hlavicka);
        h.open();
        h.setRange({d.cislo}, {d.cislo});
        const auto b = kontrola::SpustKontrolu(*dm, h, d.rodina->kontrola, v, program, nastaveni);
        EXPECT_TRUE(b.ok()) << b.chyba.toStdString();
        return QStringLiteral(" kontrola s opravou (%1 oprav)").arg(b.oprav);
    }

    // One random step; answers what it did.
    QString krok() {
        const int volba = nahodne(0, 99);
        if (doklady_.empty() || volba < 12) return novy();
        const size_t i = size_t(nahodne(0, int(doklady_.size()) - 1));
        const Doklad d = doklady_[i];
        const QString kdo = QStringLiteral("%1 %2").arg(d.rodina->nazev).arg(d.cislo);
        const std::vector<int> polozky = polozkyDokladu(d);
        const auto nahodna = [&] { return polozky[size_t(nahodne(0, int(polozky.size()) - 1))]; };
        if (otevreny(d)) {
            if (volba < 45 || polozky.empty()) return kdo + pridej(d);
            if (volba < 60) return kdo + zmen(d, nahodna());
            if (volba < 70) return kdo + smaz(d, nahodna());
            if (volba < 74) {
                doklady->smazDoklad(*d.rodina->sklad, d.cislo);
                doklady_.erase(doklady_.begin() + std::ptrdiff_t(i));
                return kdo + QStringLiteral(" smaž doklad");
            }
            uzavri(d);
            return kdo + QStringLiteral(" uzavři");
        }
        // A closed document.
        const sklad::RodinaDokladu& s = *d.rodina->sklad;
        if (volba < 35 && s.storno) {
            EXPECT_TRUE(uzavreni[d.rodina]->stornuj(d.cislo));
            return kdo + QStringLiteral(" storno");
        }
        if (volba < 65 && !polozky.empty() && !s.navaznost) {
            // The quantity altered in the tables, then the document closed again (a correction)
            // or the check repairing the ledger after it (a follow-up's items it would leave
            // behind: only families without one).
            const int porCis = nahodna();
            const Decimal q = TextNaCastku(mnozstvi());
            doklady->zmen(s, d.cislo, porCis, [&](Table& t) { t.field("Mnozstvi").setDecimal(q); });
            const bool oprava = s.oprava && volba < 55;
            opravene_.insert({d.rodina, d.cislo});
            const QString co = oprava ? (uzavri(d), QStringLiteral(" a uzavři znovu")) : oprav(d);
            return kdo + QStringLiteral(" oprav %1 na %2").arg(porCis).arg(q.toShortString()) + co;
        }
        if (volba < 75 && d.rodina == &doklad::prijemka() &&
            !opravene_.count({d.rodina, d.cislo}) && !polozky.empty()) {
            // A receipt's ledger record lost, and written again by the check at the closing's
            // valuation. A corrected record holds the correction's value, rounded to the stock
            // card's step, which the check cannot know: only receipts closed once lose one.
            const int porCis = nahodna();
            db->exec(
                QStringLiteral("DELETE FROM sklady_sklpol WHERE druh_uctu = 'P' AND cis_uctu = "
                               "%1 AND porcis = %2")
                    .arg(d.cislo)
                    .arg(porCis));
            return kdo + QStringLiteral(" ztracený záznam %1").arg(porCis) + oprav(d);
        }
        uzavri(d);
        return kdo + QStringLiteral(" uzavři znovu");
    }

    NastaveniProgramu program;
    std::unique_ptr<CenyDataCis> ceny;
    std::unique_ptr<VyberVyrobkuBezVolby> vyber;
    std::map<const doklad::Rodina*, std::unique_ptr<doklad::RizeniDokladu>> rizeni;
    std::map<const doklad::Rodina*, std::unique_ptr<sklad::UzavreniDokladu>> uzavreni;
    std::mt19937 rng_;
    std::vector<Doklad> doklady_;
    std::set<std::pair<const doklad::Rodina*, int>> opravene_; // closed documents since changed
    std::map<const doklad::Rodina*, int> uzavreno_; // closings that went through, per family
};

TEST_P(Vlastnosti, EveryInvariantHoldsAfterEveryStepOfRandomSequences) {
    Souhlas souhlas;
    ScopedPlatform pouzij(souhlas);
    QElapsedTimer cas;
    cas.start();
    // BRIX_SEED repeats a failed run from its seed, BRIX_SEKVENCI runs more or fewer.
    bool ok = false;
    const unsigned pevny = unsigned(qEnvironmentVariable("BRIX_SEED").toUInt(&ok));
    const unsigned zaklad = ok ? pevny : std::random_device{}();
    const int pocet = qEnvironmentVariableIsSet("BRIX_SEKVENCI")
                          ? qEnvironmentVariableIntValue("BRIX_SEKVENCI")
                      : ok          ? 1
                      : naServeru() ? kSekvenciNaServeru
                                    : kSekvenci;
    for (int s = 0; s < pocet; ++s) {
        const unsigned seed = zaklad + unsigned(s);
        rng_.seed(seed);
        setRezervace(seed % 4 != 3);
        vycisti();
        doklady_.clear();
        opravene_.clear();
        QStringList kroky;
        for (int k = 0; k < kKroku; ++k) {
            souhlas.radky.clear();
            kroky << krok();
            const QStringList rozdily = kontrola();
            if (!rozdily.isEmpty() || ::testing::Test::HasFailure()) {
                FAIL() << "BRIX_SEED=" << seed << (nastaveni.rezervace ? "" : " (bez rezervací)")
                       << ", krok " << k + 1 << ":\n  " << kroky.join("\n  ").toStdString()
                       << "\nokna:\n  " << souhlas.radky.join("\n  ").toStdString()
                       << "\nrozdíly:\n  " << rozdily.join("\n  ").toStdString();
            }
        }
    }
    // The sequences closed documents of every family, not only refused them.
    if (pocet >= 50) {
        for (const doklad::Rodina* r : rodiny())
            EXPECT_GT(uzavreno_[r], pocet / 10) << r->nazev.toStdString();
    }
    std::cout << pocet << " sekvencí po " << kKroku << " krocích za " << cas.elapsed() << " ms\n";
}

INSTANTIATE_TEST_SUITE_P(Stores, Vlastnosti, ::testing::Values(Store::SQLite, Store::PostgreSQL),
                         storeName);

} // namespace
} // namespace brix::test
