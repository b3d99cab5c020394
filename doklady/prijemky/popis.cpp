// The stock receipt ("C", ledger letter "P"): goods enter one warehouse at their stock price per
// price factor; a closed receipt is corrected by closing it again, or reversed.
#include "rodina.h"

#include "util/numeric.h"

namespace brix::doklad {

namespace {

// The family's facts, read when the descriptor is made (also during another unit's static
// initialisation: no constant of namespace scope is read).
struct Fakta {
    QString hlavicka = QStringLiteral("Int_Ucty\\Prijem\\Hla_Prij");
    QString polozky = QStringLiteral("Int_Ucty\\Prijem\\Pol_Prij");
    QString varianty = QStringLiteral("Int_Ucty\\Prijem\\Var_Prij");
    QString typ = QStringLiteral("C");
};

// A receipt item enters at its stock unit price per price factor; a document at the average
// stock price ("IP") prices per unit already, so its factor is not applied.
std::vector<sklad::Pohyb> pohyby(const sklad::PolozkaKUctovani& x) {
    using namespace sklad;
    const RecordSource& p = x.polozka;
    if (!skladova(p)) return {};
    Pohyb m;
    m.cisVyr = cisloPole(p, QStringLiteral("Cis_Vyr"));
    m.objCis = textPole(p, QStringLiteral("ObjCis"));
    m.sklad = textPole(p, QStringLiteral("Cis_Sklad"));
    m.mnozstvi = castkaPole(p, QStringLiteral("Mnozstvi"));
    m.smer = Smer::Prijem;
    Decimal u = castkaPole(p, QStringLiteral("Cena_Skl"));
    const bool ip =
        x.hlavicka && textPole(*x.hlavicka, QStringLiteral("Druh_Ceny")).toUpper() == "IP";
    if (!ip) {
        if (const std::optional<Decimal> naJednotku =
                ZaJednotku(u, castkaPole(p, QStringLiteral("Faktor"))))
            u = *naJednotku;
        else if (x.zpravy)
            x.zpravy->push_back(
                zpravaPohybu(ZpravaPohybu::NulovyFaktor, {textPole(p, x.nastaveni.klicVyrobku)}));
    }
    m.oceneni = Oceneni::Pevne;
    // A line of no quantity moves value alone: its line total is a value correction of its
    // warehouse (the zeroing carries a stock level of value without quantity so).
    m.hodnota = m.mnozstvi.isZero() ? castkaPole(p, QStringLiteral("Cena_SklC")) : u * m.mnozstvi;
    m.jednotkovaHodnota = u;
    m.pCena = castkaPole(p, QStringLiteral("Cena_ZobrC"));
    m.rezervace = -m.mnozstvi;
    return {m};
}

sklad::RodinaDokladu skladPrijemky() {
    const Fakta f;
    sklad::RodinaDokladu r;
    r.druhUctu = QLatin1Char('P');
    r.typUctu = f.typ;
    r.hlavicka = f.hlavicka;
    r.polozky = f.polozky;
    r.varianty = f.varianty;
    r.poleCeny = QStringLiteral("Cena_ZobrC");
    r.soucty = {{QStringLiteral("Cena_ZobrCelk"), QStringLiteral("Cena_ZobrC")},
                {QStringLiteral("Cena_SklCelk"), QStringLiteral("Cena_SklC")}};
    r.oprava = true;
    r.storno = true;
    r.pohyby = pohyby;
    r.mazaniPolozek = ZpusobMazaniPolozek::Smazat;
    r.nulovatPriSmazani = {QStringLiteral("Cena_ZobrC"), QStringLiteral("Cena_SklC")};
    return r;
}

Rodina vytvor(const sklad::RodinaDokladu& s) {
    const Fakta f;
    Rodina r;
    r.nazev = QStringLiteral("prijemka");
    r.popis = QStringLiteral("Příjemka");
    r.typUctu = f.typ;
    r.hlavicka = f.hlavicka;
    r.polozky = f.polozky;
    r.sklad = &s;
    const PravidlaSkladu pravidla{s.soucty};
    r.vstup = VlastnostiSkladu(pravidla);
    r.vstup.poleSkladu = {{QStringLiteral("Nazev"), QStringLiteral("Nazev")},
                          {QStringLiteral("Ulice"), QStringLiteral("ulice")},
                          {QStringLiteral("PSC"), QStringLiteral("PSC")},
                          {QStringLiteral("Mesto"), QStringLiteral("Mesto")},
                          {QStringLiteral("Telefon"), QStringLiteral("tlf")}};
    r.vstup.podrizene = {f.varianty};
    r.kontrola = kontrola::KontrolaSkladovehoDokladu(s, f.typ, pravidla);
    r.tisk.sablona = QStringLiteral("int_ucty\\Prijem\\tisk_prij");
    r.tisk.detaily = {{f.polozky}};
    return r;
}

} // namespace

const Rodina& prijemka() {
    static const sklad::RodinaDokladu s = skladPrijemky();
    static const Rodina r = vytvor(s);
    return r;
}

} // namespace brix::doklad
