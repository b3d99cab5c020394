// The delivery note ("DL", ledger letter "D"): every stock item leaves its warehouse at the
// average stock value, and every component of a mixed item (Komp_DL) leaves the warehouse ""
// without releasing a reservation; the closing makes the issued invoice ("FV") with the items'
// surcharges, keeping its number and what the bank wrote across a reversal. A closed note is
// not closed again: it is reversed first.
#include "ceny_datacis.h"
#include "rodina.h"
#include "titulky.h"
#include "uzavreni.h"

namespace brix::doklad {

namespace {

QString komponenty() {
    return QStringLiteral("Ext_Ucty\\DodListy\\Komp_DL");
}

const PopisDokladu& ceny() {
    return popisDokladu(DruhCeneni::DodaciList);
}

std::vector<sklad::Pohyb> pohyby(const sklad::PolozkaKUctovani& x) {
    using namespace sklad;
    const RecordSource& p = x.polozka;
    std::vector<Pohyb> out;
    if (skladova(p)) {
        Pohyb m;
        m.cisVyr = cisloPole(p, QStringLiteral("Cis_Vyr"));
        m.objCis = textPole(p, QStringLiteral("ObjCis"));
        m.sklad = textPole(p, QStringLiteral("Cis_Sklad"));
        m.mnozstvi = castkaPole(p, QStringLiteral("Mnozstvi"));
        m.smer = Smer::Vydej;
        m.oceneni = Oceneni::Prumer;
        m.pCena = castkaPole(p, QStringLiteral("PC_NettoC"));
        m.jednotkovaHodnota = castkaPole(p, QStringLiteral("PC_Netto"));
        m.rezervace = m.mnozstvi;
        out.push_back(m);
    }
    if (x.podrizene)
        x.podrizene->prochazej(komponenty(), cisloPole(p, QStringLiteral("CIS_UCTU")),
                               cisloPole(p, QStringLiteral("PorCis")),
                               [&out](const RecordSource& k) {
                                   Pohyb m;
                                   m.cisVyr = cisloPole(k, QStringLiteral("KCisVyr"));
                                   m.objCis = textPole(k, QStringLiteral("KObjCis"));
                                   m.mnozstvi = castkaPole(k, QStringLiteral("KMnozstvi"));
                                   m.smer = Smer::Vydej;
                                   m.oceneni = Oceneni::Prumer;
                                   m.pCena = castkaPole(k, QStringLiteral("KCena_C"));
                                   m.jednotkovaHodnota = castkaPole(k, QStringLiteral("KCena"));
                                   m.jenSkladovyVyrobek = true;
                                   out.push_back(m);
                               });
    return out;
}

sklad::RodinaDokladu skladDodacihoListu() {
    const PopisDokladu& c = ceny();
    sklad::RodinaDokladu r;
    r.druhUctu = QLatin1Char('D');
    r.smer = sklad::Smer::Vydej;
    r.typUctu = c.typUctu;
    r.hlavicka = c.hlavicka;
    r.polozky = c.polozky;
    r.polePlneni = c.pole.Dat_Pln;
    r.poleCeny = QStringLiteral("PC_NettoC");
    // The header's totals are the pricing engine's (a rounding difference in a bucket): the
    // closing compares the base with the items' net lines.
    r.souctyUzavreni = [](const RecordSource&) {
        return std::vector<sklad::Soucet>{{QStringLiteral("ZAKLAD"), QStringLiteral("PC_NETTOC")}};
    };
    r.storno = true;
    r.pohyby = pohyby;
    r.kontrola.neshoda = sklad::KontrolaRodiny::Neshoda::HlasitCisloVyrobku;
    r.chybiVyrobek = sklad::ZpravaPohybu::PohybNeprobehl;
    r.jizUzavren = sklad::ZpravaPohybu::JizUzavrenVydej;
    sklad::Navaznost f;
    f.hlavicka = QStringLiteral("Ext_Ucty\\FaVydane\\Hla_FaV");
    f.polozky = QStringLiteral("Ext_Ucty\\FaVydane\\Pol_Fav");
    f.typUctu = QStringLiteral("FV");
    f.poleOdkazu = QStringLiteral("Cis_Doklad");
    f.poleZnacky = QStringLiteral("Faktura");
    f.poleOdkazuZpet = QStringLiteral("CIS_Doklad");
    // What the bank statement wrote into the invoice stays when the note is closed again.
    f.zachovat = {QStringLiteral("PLATBA"), QStringLiteral("ZAPLACENO"),
                  QStringLiteral("Datum_Zaplac")};
    f.nastavit = {{QStringLiteral("DruhFa"), QStringLiteral("FV")}};
    f.zPole = {{QStringLiteral("Hmotnost"), c.pole.Hmotnost}};
    f.podrizene = {{c.prirazky, QStringLiteral("Ext_Ucty\\FaVydane\\Prir_FaV")}};
    r.navaznost = f;
    r.mazaniPolozek = ZpusobMazaniPolozek::EditAKSmazat;
    r.nulovatPriSmazani = {QStringLiteral("DPH"), QStringLiteral("PC_NettoC"),
                           QStringLiteral("Cena_CiziC"), QStringLiteral("JHmotnost")};
    r.nulovatVzdy = true;
    r.podrizene = {{c.prirazky}, {komponenty()}};
    return r;
}

// A note without its issuer or dispatcher is closed only when the user says so; a customer
// whose deliveries are stopped gets nothing.
bool predUzavrenim(sklad::UzavreniDokladu& u, Table& h, bool*) {
    if ((sklad::textPole(h, QStringLiteral("Vystavil")).isEmpty() ||
         sklad::textPole(h, QStringLiteral("Dealer")).isEmpty()) &&
        !u.otazka(sklad::textPohybu(sklad::ZpravaPohybu::VystavilVyskladnil)))
        return false;
    return BezZastavenychDodavek(u, h, caption::Varovani);
}

Rodina vytvor(const sklad::RodinaDokladu& s) {
    const PopisDokladu& c = ceny();
    Rodina r;
    r.nazev = QStringLiteral("dodaci-list");
    r.popis = c.nazevRodiny;
    r.typUctu = c.typUctu;
    r.hlavicka = c.hlavicka;
    r.polozky = c.polozky;
    r.poleVystaveni = c.pole.Dat_Vystav;
    r.polePlneni = c.pole.Dat_Pln;
    r.sklad = &s;
    r.ceny = &c;
    r.vstup = VlastnostiProdeje(c);
    r.vstup.podrizene = {komponenty(), c.prirazky};
    r.vstup.varianty = QStringLiteral("Ext_Ucty\\DodListy\\Var_DL");
    r.vstup.odberatel = OdberatelProdeje(true);
    r.kontrola = kontrola::KontrolaOcenenehoDokladu(c, c.typUctu, true, &s, s.navaznost->polozky,
                                                    &kontrola::texty::NenalezenaUzavreneho);
    r.uzavreni.predUzavrenim = predUzavrenim;
    r.tisk.sablona = QStringLiteral("ext_ucty\\dodlisty\\tisk_dl");
    r.tisk.detaily = {{c.polozky}};
    r.tisk.radkyFirmy = {0, 1, 2, 3, 4, 5, 6, 7, 8, 11};
    r.tisk.poleVarianty = QStringLiteral("Var_TiskDL");
    r.tisk.nastaveniVarianty = &NastaveniProgramu::DLVar;
    r.novaHlavicka = {{QStringLiteral("Kurs"), 1}};
    return r;
}

} // namespace

const Rodina& dodaciList() {
    static const sklad::RodinaDokladu s = skladDodacihoListu();
    static const Rodina r = vytvor(s);
    return r;
}

} // namespace brix::doklad
