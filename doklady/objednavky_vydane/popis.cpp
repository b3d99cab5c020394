// The purchase order ("OV"): a price document only; it reserves and moves no stock (no
// posting). Its component lines (Var_ObjV) move with their item.
#include "ceny_datacis.h"
#include "rodina.h"

namespace brix::doklad {

namespace {

Rodina vytvor() {
    const PopisDokladu& c = popisDokladu(DruhCeneni::ObjednavkaVydana);
    Rodina r;
    r.nazev = QStringLiteral("objednavka-vydana");
    r.popis = c.nazevRodiny;
    r.typUctu = c.typUctu;
    r.hlavicka = c.hlavicka;
    r.polozky = c.polozky;
    r.poleVystaveni = c.pole.Dat_Vystav;
    r.polePlneni = c.pole.Dat_Pln;
    r.ceny = &c;
    r.vstup = VlastnostiProdeje(c);
    r.vstup.podrizene = {QStringLiteral("Objednav\\Vydane\\Var_ObjV")};
    // The supplier's currency always; the rate stays 1 (the currency's own step prices).
    r.vstup.cenyZeSkladu = false;
    r.vstup.dodavatel = PrenosDodavatele{c.pole.Mena, false, false};
    r.vstup.uzavrenyJenCeny = true;
    r.vstup.disponibilniVsechSkladu = true;
    r.kontrola = kontrola::KontrolaOcenenehoDokladu(c, c.typUctu, false, nullptr);
    r.tisk.sablona = QStringLiteral("objednav\\vydane\\tisk_objv");
    r.tisk.detaily = {{c.polozky}};
    r.tisk.poleVarianty = QStringLiteral("Var_Tisk");
    r.novaHlavicka = {{c.pole.Kurs, 1}};
    r.mazatPolozkySHlavickou = true;
    return r;
}

} // namespace

const Rodina& objednavkaVydana() {
    static const Rodina r = vytvor();
    return r;
}

} // namespace brix::doklad
