// The cash sale ("J" open, "K" closed; ledger letter "K"): a money-in document issues its stock
// items from the warehouse at the average stock value (the purchase price per CenaZa without
// stock) with their components (Var_PoklO) from the warehouse ""; a money-out document moves
// no stock and closes without items. The closing makes the closed document and adds it to the
// cash balance (Stav_Pokl); a reversal writes the counter record, so that the balance is always
// the signed sum of the closed documents. No correction.
#include "ceny_datacis.h"
#include "database.h"
#include "rodina.h"
#include "table.h"
#include "titulky.h"
#include "uzavreni.h"

#include <QDateTime>

namespace brix::doklad {

namespace {

QString komponenty() {
    return QStringLiteral("Pokladna\\Obchod\\Var_PoklO");
}

QString stavPokladny() {
    return QStringLiteral("Pokladna\\Obchod\\Stav_Pokl");
}

QString prijVydej() {
    return QStringLiteral("Prij_Vydej");
}

const PopisDokladu& ceny() {
    return popisDokladu(DruhCeneni::Pokladna);
}

// Money out ("V"); anything else is money in.
bool vydej(const RecordSource& h) {
    return sklad::textPole(h, prijVydej()).trimmed().toUpper() == QLatin1String("V");
}

std::vector<sklad::Pohyb> pohyby(const sklad::PolozkaKUctovani& x) {
    using namespace sklad;
    if (x.hlavicka && vydej(*x.hlavicka)) return {};
    const RecordSource& p = x.polozka;
    Decimal kurs = x.hlavicka ? castkaPole(*x.hlavicka, QStringLiteral("Kurs")) : Decimal(1);
    if (kurs.isZero()) kurs = Decimal(1);
    const Decimal pCena = castkaPole(p, QStringLiteral("PC_NettoC")) * kurs;
    std::vector<Pohyb> out;
    if (skladova(p)) {
        Pohyb m;
        m.cisVyr = cisloPole(p, QStringLiteral("Cis_Vyr"));
        m.objCis = textPole(p, QStringLiteral("ObjCis"));
        m.sklad = textPole(p, QStringLiteral("Cis_Sklad"));
        m.mnozstvi = castkaPole(p, QStringLiteral("Mnozstvi"));
        m.smer = Smer::Vydej;
        m.oceneni = Oceneni::Prumer;
        m.nahradni = NahradniCena::NakupniZaCenuZa;
        m.pCena = pCena;
        m.jednotkovaHodnota = castkaPole(p, QStringLiteral("PC_Netto"));
        m.rezervace = m.mnozstvi;
        out.push_back(m);
    }
    if (x.podrizene)
        x.podrizene->prochazej(komponenty(), cisloPole(p, QStringLiteral("CIS_UCTU")),
                               cisloPole(p, QStringLiteral("PorCis")),
                               [&out, pCena](const RecordSource& k) {
                                   Pohyb m;
                                   m.cisVyr = cisloPole(k, QStringLiteral("KCisVyr"));
                                   m.objCis = textPole(k, QStringLiteral("KObjCis"));
                                   m.mnozstvi = castkaPole(k, QStringLiteral("KMnozstvi"));
                                   m.smer = Smer::Vydej;
                                   m.oceneni = Oceneni::Prumer;
                                   m.nahradni = NahradniCena::NakupniZaCenuZa;
                                   m.pCena = pCena;
                                   m.jenSkladovyVyrobek = true;
                                   out.push_back(m);
                               });
    return out;
}

// The balance after the last record written (0 for none).
Decimal posledniStav(Table& stav) {
    stav.last();
    return stav.hasRecord() ? sklad::castkaPole(stav, QStringLiteral("KS")) : Decimal();
}

// One record of the cash balance: the closed document's number, the date, the direction and the
// amount, and the balance after it.
void zapisStav(sklad::KrokRodiny& k, bool zpet) {
    Table& stav = k.kontext.tabulka(stavPokladny());
    const Decimal castka = sklad::castkaPole(k.hlavicka, QStringLiteral("Cena_Celk"));
    const bool ven = vydej(k.hlavicka) != zpet;
    const Decimal ks = posledniStav(stav) + (ven ? -castka : castka);
    stav.insert();
    stav.field(QStringLiteral("Cis_Uctu")).setInteger(k.cisloNavazneho);
    const int i = k.hlavicka.fieldIndex(QStringLiteral("Dat_Vystaveni"));
    const QVariant datum = i < 0 ? QVariant() : k.hlavicka.fieldValue(i);
    if (zpet || datum.isNull())
        stav.field(QStringLiteral("Datum")).setDate(QDate::currentDate());
    else
        stav.field(QStringLiteral("Datum")).setDate(datum.toDateTime().date());
    stav.field(QStringLiteral("P_V")).setString(ven ? QStringLiteral("V") : QStringLiteral("P"));
    stav.field(QStringLiteral("Cena_Celk")).setDecimal(castka);
    stav.field(QStringLiteral("KS")).setDecimal(ks);
    stav.post();
}

// The balance's own invariant: each record's balance follows from the one before, and the last
// is the signed sum of the closed documents.
QStringList kontrolaStavu(Database& db) {
    QStringList rozdily;
    if (!db.findTable(stavPokladny())) return rozdily;
    Table stav(db, stavPokladny());
    stav.setIndexName(QString());
    stav.open();
    Decimal ks;
    for (stav.first(); !stav.eof() && stav.hasRecord(); stav.next()) {
        const Decimal castka = sklad::castkaPole(stav, QStringLiteral("Cena_Celk"));
        ks += sklad::smerZaznamu(stav) == sklad::Smer::Vydej ? -castka : castka;
        const Decimal zapsano = sklad::castkaPole(stav, QStringLiteral("KS"));
        if (zapsano != ks) {
            rozdily << QStringLiteral("Stav pokladny po dokladu %1: %2, má být %3")
                           .arg(sklad::cisloPole(stav, QStringLiteral("Cis_Uctu")))
                           .arg(zapsano.toShortString(), ks.toShortString());
            ks = zapsano;
        }
    }
    Table hlavicky(db, ceny().hlavicka);
    hlavicky.open();
    Decimal soucet;
    for (hlavicky.first(); !hlavicky.eof() && hlavicky.hasRecord(); hlavicky.next()) {
        if (sklad::textPole(hlavicky, QStringLiteral("STAV")) != QLatin1String("2")) continue;
        const Decimal castka = sklad::castkaPole(hlavicky, QStringLiteral("Cena_Celk"));
        soucet += vydej(hlavicky) ? -castka : castka;
    }
    if (ks != soucet)
        rozdily << QStringLiteral("Stav pokladny %1, uzavřené doklady dávají %2")
                       .arg(ks.toShortString(), soucet.toShortString());
    return rozdily;
}

sklad::RodinaDokladu skladPokladny() {
    const PopisDokladu& c = ceny();
    sklad::RodinaDokladu r;
    r.druhUctu = QLatin1Char('K');
    r.smer = sklad::Smer::Vydej;
    r.typUctu = c.typUctu;
    r.hlavicka = c.hlavicka;
    r.polozky = c.polozky;
    r.polePlneni = c.pole.Dat_Pln;
    r.poleCeny = QStringLiteral("PC_NettoC");
    // The header amount is the total with VAT in a document of retail prices, else the base.
    r.souctyUzavreni = [](const RecordSource& h) {
        const bool mo = sklad::textPole(h, QStringLiteral("Druh_Ceny")).trimmed().toUpper() == "MO";
        return std::vector<sklad::Soucet>{
            {mo ? QStringLiteral("Cena_Celk") : QStringLiteral("Zaklad"),
             QStringLiteral("PC_NettoC")}};
    };
    r.storno = true;
    r.pohyby = pohyby;
    r.kontrola.neshoda = sklad::KontrolaRodiny::Neshoda::HlasitObjCis;
    r.chybiVyrobek = sklad::ZpravaPohybu::PohybNeprobehl;
    sklad::Navaznost f;
    f.hlavicka = QStringLiteral("Pokladna\\Obchod\\Hla_PokU");
    f.polozky = QStringLiteral("Pokladna\\Obchod\\Pol_pokU");
    f.typUctu = QStringLiteral("K");
    f.poleOdkazu = QStringLiteral("Cis_Doklad");
    f.poleOdkazuZpet = QStringLiteral("CIS_Doklad");
    f.sPolozkami = [](const RecordSource& h) { return !vydej(h); };
    f.obsazene = sklad::ZpravaPohybu::ObsazenyDoklad;
    f.nenalezenPriUzavreni = sklad::ZpravaPohybu::NenalezenUzDoklad;
    r.navaznost = f;
    r.poUzavreni = [](sklad::KrokRodiny& k) { zapisStav(k, false); };
    r.poStornu = [](sklad::KrokRodiny& k) { zapisStav(k, true); };
    r.kontrolaRodiny = kontrolaStavu;
    r.mazaniPolozek = ZpusobMazaniPolozek::Smazat;
    r.nulovatPriSmazani = {QStringLiteral("DPH"), QStringLiteral("PC_NettoC")};
    r.nulovatVzdy = true;
    r.podrizene = {{komponenty()}};
    return r;
}

// A customer whose deliveries are stopped gets nothing; a money-out document is said to move
// no stock.
bool predUzavrenim(sklad::UzavreniDokladu& u, Table& h, bool*) {
    if (!BezZastavenychDodavek(u, h, caption::Varovani)) return false;
    if (vydej(h)) u.ukaz({sklad::zpravaPohybu(sklad::ZpravaPohybu::PrijemNepripraven)});
    return true;
}

Rodina vytvor(const sklad::RodinaDokladu& s) {
    const PopisDokladu& c = ceny();
    Rodina r;
    r.nazev = QStringLiteral("pokladna");
    r.popis = c.nazevRodiny;
    r.typUctu = c.typUctu;
    r.hlavicka = c.hlavicka;
    r.polozky = c.polozky;
    r.poleVystaveni = c.pole.Dat_Vystav;
    r.polePlneni = c.pole.Dat_Pln;
    r.sklad = &s;
    r.ceny = &c;
    r.vstup = VlastnostiProdeje(c);
    r.vstup.podrizene = {komponenty()};
    r.kontrola = kontrola::KontrolaOcenenehoDokladu(c, c.typUctu, false, &s, s.navaznost->polozky,
                                                    &kontrola::texty::NenalezenaFaktury);
    r.uzavreni.predUzavrenim = predUzavrenim;
    r.tisk.sablona = QStringLiteral("pokladna\\obchod\\tisk_par");
    r.tisk.detaily = {{c.polozky}};
    r.tisk.nastaveniVarianty = &NastaveniProgramu::PoklOVar;
    r.novaHlavicka = {{QStringLiteral("Kurs"), 1},
                      {prijVydej(), QStringLiteral("P")},
                      {QStringLiteral("Druh_Ceny"), QStringLiteral("VO")},
                      {QStringLiteral("Cis_Obor"), 1}};
    return r;
}

} // namespace

const Rodina& pokladna() {
    static const sklad::RodinaDokladu s = skladPokladny();
    static const Rodina r = vytvor(s);
    return r;
}

} // namespace brix::doklad
