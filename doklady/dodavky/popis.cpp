// Goods received from a supplier ("3", ledger letter "Z"): goods enter at their net purchase
// value, stock below zero made up at its own average first; the closing makes the received
// invoice ("4"), which keeps its number and what was paid across a reversal. No correction.
#include "ceny_datacis.h"
#include "rodina.h"
#include "titulky.h"
#include "uzavreni.h"

namespace brix::doklad {

namespace {

const PopisDokladu& ceny() {
    return popisDokladu(DruhCeneni::PrijemZbozi);
}

std::vector<sklad::Pohyb> pohyby(const sklad::PolozkaKUctovani& x) {
    using namespace sklad;
    const RecordSource& p = x.polozka;
    if (!skladova(p)) return {};
    if (x.zpravy && castkaPole(p, QStringLiteral("Faktor")).isZero())
        x.zpravy->push_back(zpravaPohybu(ZpravaPohybu::NulovyFaktorNaJedna,
                                         {textPole(p, x.nastaveni.klicVyrobku)}));
    Pohyb m;
    m.cisVyr = cisloPole(p, QStringLiteral("Cis_Vyr"));
    m.objCis = textPole(p, QStringLiteral("ObjCis"));
    m.sklad = textPole(p, QStringLiteral("Cis_Sklad"));
    m.mnozstvi = castkaPole(p, QStringLiteral("Mnozstvi"));
    m.smer = Smer::Prijem;
    m.oceneni = Oceneni::Dodavka;
    m.hodnota = castkaPole(p, QStringLiteral("PC_NettoC"));
    m.jednotkovaHodnota = castkaPole(p, QStringLiteral("PC_Netto"));
    m.pCena = m.hodnota;
    m.rezervace = -m.mnozstvi;
    return {m};
}

sklad::RodinaDokladu skladDodavky() {
    const PopisDokladu& c = ceny();
    sklad::RodinaDokladu r;
    r.druhUctu = QLatin1Char('Z');
    r.typUctu = c.typUctu;
    r.kontrola.neshoda = sklad::KontrolaRodiny::Neshoda::HlasitCislo;
    r.kontrola.caption = &caption::Upozorneni;
    r.hlavicka = c.hlavicka;
    r.polozky = c.polozky;
    r.varianty = QStringLiteral("Ext_Ucty\\PrijZb\\Var_DLP");
    r.polePlneni = c.pole.Dat_Pln;
    r.poleCeny = QStringLiteral("PC_NettoC");
    // Goods received round no total: the base is the sum of the items' net lines.
    r.soucty = {{QStringLiteral("ZAKLAD"), QStringLiteral("PC_NETTOC")}};
    r.storno = true;
    r.pohyby = pohyby;
    sklad::Navaznost f;
    f.hlavicka = QStringLiteral("Ext_Ucty\\FaPrij\\Hla_FaP");
    f.polozky = QStringLiteral("Ext_Ucty\\FaPrij\\Pol_FaP");
    f.typUctu = QStringLiteral("4");
    f.poleOdkazu = QStringLiteral("Cis_Doklad");
    f.poleZnacky = QStringLiteral("Faktura");
    f.poleOdkazuZpet = QStringLiteral("CIS_Doklad");
    // What the payment of the received invoice wrote stays when the goods are closed again.
    f.zachovat = {QStringLiteral("Platba"), QStringLiteral("Zaplaceno")};
    r.navaznost = f;
    r.mazaniPolozek = ZpusobMazaniPolozek::EditAKSmazat;
    r.nulovatPriSmazani = {QStringLiteral("DPH"), QStringLiteral("PC_NettoC"),
                           QStringLiteral("Cena_CiziC")};
    r.nulovatVzdy = true;
    return r;
}

Rodina vytvor(const sklad::RodinaDokladu& s) {
    const PopisDokladu& c = ceny();
    Rodina r;
    r.nazev = QStringLiteral("dodavka");
    r.popis = c.nazevRodiny;
    r.typUctu = c.typUctu;
    r.hlavicka = c.hlavicka;
    r.polozky = c.polozky;
    r.poleVystaveni = c.pole.Dat_Vystav;
    r.polePlneni = c.pole.Dat_Pln;
    r.sklad = &s;
    r.ceny = &c;
    r.vstup = VlastnostiProdeje(c);
    r.vstup.podrizene = {s.varianty};
    // The supplier's currency with foreign currencies on, the rate at the date of supply.
    r.vstup.cenyZeSkladu = false;
    r.vstup.dodavatel = PrenosDodavatele{c.pole.Mena, true, true};
    r.kontrola = kontrola::KontrolaOcenenehoDokladu(c, c.typUctu, true, &s);
    r.uzavreni.predUzavrenim = [](sklad::UzavreniDokladu& u, Table& h, bool*) {
        return BezZastavenychDodavek(u, h, caption::Upozorneni);
    };
    r.tisk.sablona = QStringLiteral("ext_ucty\\PrijZb\\tisk_dlp");
    r.tisk.detaily = {{c.polozky}};
    r.novaHlavicka = {{QStringLiteral("Kurs"), 1}};
    return r;
}

} // namespace

const Rodina& dodavka() {
    static const sklad::RodinaDokladu s = skladDodavky();
    static const Rodina r = vytvor(s);
    return r;
}

} // namespace brix::doklad
