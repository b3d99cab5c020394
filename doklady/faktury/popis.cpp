// The issued invoice ("FV"): a priced document without posting of its own; a delivery note's
// closing makes it (its follow-up) and its reversal empties it. It prints with its items and
// their surcharges.
#include "ceny_datacis.h"
#include "rodina.h"

namespace brix::doklad {

namespace {

Rodina vytvor() {
    const PopisDokladu& c = popisDokladu(DruhCeneni::FakturaVydana);
    const QString prirazky = QStringLiteral("Ext_Ucty\\FaVydane\\Prir_FaV");
    Rodina r;
    r.nazev = QStringLiteral("faktura");
    r.popis = c.nazevRodiny;
    r.typUctu = c.typUctu;
    r.hlavicka = c.hlavicka;
    r.polozky = c.polozky;
    r.poleVystaveni = c.pole.Dat_Vystav;
    r.polePlneni = c.pole.Dat_Pln;
    r.ceny = &c;
    r.vstup = VlastnostiProdeje(c);
    r.vstup.podrizene = {prirazky};
    r.vstup.odberatel = OdberatelProdeje(false);
    r.kontrola = kontrola::KontrolaOcenenehoDokladu(c, c.typUctu, true, nullptr);
    r.tisk.sablona = QStringLiteral("ext_ucty\\FaVydane\\tisk_fa");
    r.tisk.detaily = {
        {c.polozky},
        {prirazky, QStringLiteral("CIS_UCTU;PORCIS"), QStringLiteral("Cis_Uctu;PorCis"), 0}};
    r.tisk.radkyFirmy = {0, 1, 2, 3, 4, 5, 6, 7, 8, 11};
    // The delivery note's date of supply, when the invoice was made from a note.
    r.tisk.parametryOdkazu = {{QStringLiteral("CIS_DOKLAD"),
                               QStringLiteral("Ext_Ucty\\DodListy\\Hla_DL"),
                               QStringLiteral("Dat_Pln")}};
    r.tisk.rekapitulaceDph = true;
    r.tisk.qrPlatba = true;
    r.tisk.poleVarianty = QStringLiteral("Var_TiskFa");
    r.tisk.nastaveniVarianty = &NastaveniProgramu::FaVVar;
    r.novaHlavicka = {{c.pole.Kurs, 1}, {c.pole.TypDruhu, c.typUctu}};
    return r;
}

} // namespace

const Rodina& faktura() {
    static const Rodina r = vytvor();
    return r;
}

} // namespace brix::doklad
