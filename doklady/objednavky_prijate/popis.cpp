// The customer order ("OP"): priced like a delivery note without rebate, it reserves and moves
// no stock (no posting).
#include "ceny_datacis.h"
#include "rodina.h"

namespace brix::doklad {

namespace {

Rodina vytvor() {
    const PopisDokladu& c = popisDokladu(DruhCeneni::ObjednavkaPrijata);
    Rodina r;
    r.nazev = QStringLiteral("objednavka-prijata");
    r.popis = c.nazevRodiny;
    r.typUctu = c.typUctu;
    r.hlavicka = c.hlavicka;
    r.polozky = c.polozky;
    r.poleVystaveni = c.pole.Dat_Vystav;
    r.polePlneni = c.pole.Dat_Pln;
    r.ceny = &c;
    r.vstup = VlastnostiProdeje(c);
    r.kontrola = kontrola::KontrolaOcenenehoDokladu(c, c.typUctu, false, nullptr);
    r.tisk.sablona = QStringLiteral("objednav\\vydane\\tisk_objv");
    r.tisk.detaily = {{c.polozky}};
    r.tisk.radkyFirmy = {0, 1, 2, 3, 4, 5, 6, 7, 8, 11};
    r.novaHlavicka = {{c.pole.Kurs, 1}};
    return r;
}

} // namespace

const Rodina& objednavkaPrijata() {
    static const Rodina r = vytvor();
    return r;
}

} // namespace brix::doklad
