// Stock issues and transfers ("A", ledger letter "V"), two families on one table told apart by
// the header's Druh_Dokl ("P" a transfer): an issue takes goods out of its warehouse at their
// stock line total, a transfer moves them into the header's Na_Sklad at their display line
// total. A closed document is corrected by closing it again.
#include "rodina.h"
#include "titulky/titulky.h"
#include "uzavreni.h"

namespace brix::doklad {

namespace {

// The family's facts, read when the descriptor is made (also during another unit's static
// initialisation: no constant of namespace scope is read).
struct Fakta {
    QString hlavicka = QStringLiteral("Int_Ucty\\Vydej\\Hla_Vyd");
    QString polozky = QStringLiteral("Int_Ucty\\Vydej\\Pol_Vyd");
    QString varianty = QStringLiteral("Int_Ucty\\Vydej\\Var_Vyd");
    QString typ = QStringLiteral("A");
};

QString druhDokl() {
    return QStringLiteral("Druh_Dokl");
}

bool jePrevodka(const RecordSource* hlavicka) {
    return hlavicka && sklad::textPole(*hlavicka, druhDokl()).toUpper() == QLatin1String("P");
}

// An issue item leaves its warehouse at its stock line total; a transfer item enters the
// target warehouse at its display line total.
std::vector<sklad::Pohyb> pohyby(const sklad::PolozkaKUctovani& x) {
    using namespace sklad;
    const RecordSource& p = x.polozka;
    if (!skladova(p)) return {};
    Pohyb vydej;
    vydej.cisVyr = cisloPole(p, QStringLiteral("Cis_Vyr"));
    vydej.objCis = textPole(p, QStringLiteral("ObjCis"));
    vydej.sklad = textPole(p, QStringLiteral("Cis_Sklad"));
    vydej.mnozstvi = castkaPole(p, QStringLiteral("Mnozstvi"));
    vydej.smer = Smer::Vydej;
    vydej.oceneni = Oceneni::Vydej;
    vydej.hodnota = castkaPole(p, QStringLiteral("Cena_SklC"));
    vydej.jednotkovaHodnota = castkaPole(p, QStringLiteral("Cena_Skl"));
    vydej.pCena = castkaPole(p, QStringLiteral("Cena_ZobrC"));
    vydej.rezervace = vydej.mnozstvi;
    if (!jePrevodka(x.hlavicka)) return {vydej};
    Pohyb prijem = vydej;
    prijem.smer = Smer::Prijem;
    prijem.sklad = textPole(*x.hlavicka, QStringLiteral("Na_Sklad"));
    prijem.oceneni = Oceneni::Pevne;
    prijem.hodnota = vydej.pCena;
    prijem.jednotkovaHodnota = castkaPole(p, QStringLiteral("Cena_Zobr"));
    prijem.rezervace = Decimal();
    return {vydej, prijem};
}

sklad::RodinaDokladu skladVydejky() {
    const Fakta f;
    sklad::RodinaDokladu r;
    r.druhUctu = QLatin1Char('V');
    r.typUctu = f.typ;
    r.smer = sklad::Smer::Vydej;
    r.kontrola.podleKlice = false;
    r.kontrola.neshoda = sklad::KontrolaRodiny::Neshoda::HlasitObjCis;
    r.hlavicka = f.hlavicka;
    r.polozky = f.polozky;
    r.varianty = f.varianty;
    r.poleCeny = QStringLiteral("Cena_ZobrC");
    r.soucty = {{QStringLiteral("Cena_ZobrCelk"), QStringLiteral("Cena_ZobrC")},
                {QStringLiteral("Cena_SklCelk"), QStringLiteral("Cena_SklC")}};
    r.oprava = true;
    r.pohyby = pohyby;
    r.mazaniPolozek = ZpusobMazaniPolozek::Smazat;
    r.nulovatPriSmazani = {QStringLiteral("Cena_ZobrC"), QStringLiteral("Cena_SklC")};
    r.nulovatVzdy = true;
    return r;
}

// A transfer needs a target warehouse other than each item's: checked before anything is
// asked or written.
bool cilOdlisny(sklad::UzavreniDokladu& u, Table& hlavicka) {
    const QString cil = sklad::textPole(hlavicka, QStringLiteral("Na_Sklad"));
    bool ok = !cil.isEmpty();
    if (ok) {
        Table& polozky = u.kontext().tabulka(Fakta().polozky);
        const qint64 cislo = sklad::cisloPole(hlavicka, QStringLiteral("CIS_UCTU"));
        polozky.setRange({cislo}, {cislo});
        for (polozky.first(); ok && !polozky.eof() && polozky.hasRecord(); polozky.next())
            if (sklad::skladova(polozky) && sklad::textPole(polozky, QStringLiteral("Cis_Sklad"))
                                                    .compare(cil, Qt::CaseInsensitive) == 0)
                ok = false;
    }
    if (!ok)
        u.ukaz({{caption::Chyba,
                 QStringLiteral("Převodka musí mít cílový sklad odlišný od zdrojového")}});
    return ok;
}

const sklad::RodinaDokladu& skladVydejek() {
    static const sklad::RodinaDokladu s = skladVydejky();
    return s;
}

// What issues and transfers share; `prevod` makes the transfer.
Rodina vytvor(bool prevod) {
    const Fakta f;
    const sklad::RodinaDokladu& s = skladVydejek();
    Rodina r;
    r.nazev = prevod ? QStringLiteral("prevodka") : QStringLiteral("vydejka");
    r.popis = prevod ? QStringLiteral("Převodka") : QStringLiteral("Výdejka");
    r.typUctu = f.typ;
    r.hlavicka = f.hlavicka;
    r.polozky = f.polozky;
    r.sklad = &s;
    // An issue leaves at the average stock price, divides at the price step and rounds its
    // stock line too.
    const PravidlaSkladu pravidla{s.soucty, true, true, true};
    r.vstup = VlastnostiSkladu(pravidla);
    r.vstup.podrizene = {f.varianty};
    r.vstup.poleSkladu = {{QStringLiteral("Nazev"), QStringLiteral("Nazev")},
                          {QStringLiteral("Ulice"), QStringLiteral("ulice")},
                          {QStringLiteral("PSC"), QStringLiteral("PSC")},
                          {QStringLiteral("Mesto"), QStringLiteral("Mesto")},
                          {QStringLiteral("Telefon"), QStringLiteral("tlf")}};
    if (prevod) {
        r.vstup.cilovySklad = {QStringLiteral("Na_Sklad"),
                               {{QStringLiteral("NazevU"), QStringLiteral("Nazev")},
                                {QStringLiteral("UliceU"), QStringLiteral("ulice")},
                                {QStringLiteral("PSCU"), QStringLiteral("PSC")},
                                {QStringLiteral("MestoU"), QStringLiteral("Mesto")}}};
        // A transfer is priced by where the goods go.
        r.vstup.cenyPodleCiloveho = true;
        r.uzavreni.predOtazkou = cilOdlisny;
    }
    r.vstup.druhCenyZDruhu = true;
    r.vstup.otazkaDruhuCeny = true;
    r.kontrola = kontrola::KontrolaSkladovehoDokladu(s, f.typ, pravidla);
    r.tisk.sablona = prevod ? QStringLiteral("int_ucty\\Vydej\\tisk_prev")
                            : QStringLiteral("int_ucty\\Vydej\\tisk_VYd");
    r.tisk.detaily = {{f.polozky}};
    r.novaHlavicka = {{druhDokl(), prevod ? QStringLiteral("P") : QStringLiteral("V")}};
    r.patri = [prevod](const RecordSource& h) { return jePrevodka(&h) == prevod; };
    return r;
}

} // namespace

const Rodina& vydejka() {
    static const Rodina r = vytvor(false);
    return r;
}

const Rodina& prevodka() {
    static const Rodina r = vytvor(true);
    return r;
}

} // namespace brix::doklad
