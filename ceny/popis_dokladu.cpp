/*
 * Builds the six families' pricing descriptions, each from the defaults plus the switches in which
 * it differs, and keeps them in one array built on first use. Header field names start from the
 * delivery note's spelling, and each family overrides the names its table spells differently. An
 * empty name means the family's header has no such field, and the pricing code tests for this; for
 * example, a warehouse is copied to an item only when its field name is set. popisDokladu reaches
 * a family by the numeric value of DruhCeneni, and popisDokladuTypu reaches it by its account
 * type.
 */
#include "popis_dokladu.h"

#include <array>

namespace brix {

namespace {

// The header fields of the sales documents in the delivery note's spelling.
PoleHlavicky poleDodacihoListu() {
    // This is the baseline that every other family copies and then overrides.
    PoleHlavicky p;
    p.Druh_Ceny = QStringLiteral("Druh_Ceny");
    p.Mena = QStringLiteral("Kod_Meny");
    p.Dat_Vystav = QStringLiteral("Dat_Vystav");
    p.Dat_Pln = QStringLiteral("Dat_Pln");
    p.Zp_Rabat = QStringLiteral("Zp_Rabat");
    p.Rabat = QStringLiteral("Rabat");
    p.Cis_Obor = QStringLiteral("Cis_Obor");
    p.Cis_Firmy = QStringLiteral("Cis_Firmy");
    p.Cis_Sklad = QStringLiteral("Cis_Sklad");
    p.Kurs = QStringLiteral("Kurs");
    p.DRUH = QStringLiteral("DRUH");
    p.Zaklad0 = QStringLiteral("Zaklad0");
    p.DPH0 = QStringLiteral("DPH0");
    p.Zaklad1 = QStringLiteral("Zaklad1");
    p.DPH1 = QStringLiteral("DPH1");
    p.Zaklad2 = QStringLiteral("Zaklad2");
    p.DPH2 = QStringLiteral("DPH2");
    p.Zaklad = QStringLiteral("Zaklad");
    p.DPH = QStringLiteral("DPH");
    p.Cena_Celk = QStringLiteral("Cena_Celk");
    p.Cena_Cizi = QStringLiteral("Cena_Cizi");
    p.Hmotnost = QStringLiteral("Hmotnost_Celk");
    p.HPKU_Kc = QStringLiteral("HPKU_Kc");
    return p;
}

PopisDokladu dodaciList() {
    PopisDokladu d;
    d.ceneni = DruhCeneni::DodaciList;
    d.typUctu = QStringLiteral("DL");
    d.nazevRodiny = QStringLiteral("Dodací list");
    d.hlavicka = QStringLiteral("Ext_Ucty\\DodListy\\Hla_DL");
    d.polozky = QStringLiteral("Ext_Ucty\\DodListy\\Pol_DL");
    d.prirazky = QStringLiteral("Ext_Ucty\\DodListy\\Prir_DL");
    // Delivery note: the kind is found by type and kind, and item names are Czech or foreign.
    // Excise surcharges and customer prices are on. The rebate is taken from the group or the
    // header only when Zp_Rabat says RS or PS.
    d.hledaniDruhu = HledaniDruhu::TypADruh;
    d.nazevPolozky = NazevPolozky::CeskyNeboCizi;
    d.prirazkaACenik = true;
    d.rabat = RabatPriVyberu::SkupinaNeboPevny;
    // Both prices are rounded to the item step, and division by the factor applies only to MO and
    // VO. Both line steps are the item step, and the foreign line is rounded at the foreign step.
    d.radek = {true,
               true,
               DeleniFaktorem::MOaVO,
               KrokRadku::Polozky,
               KrokRadku::Polozky,
               CiziRadek::KrokCizi};
    d.kontrola = {true, false, false, QStringLiteral("Chyba"), QString()};
    d.pole = poleDodacihoListu();
    return d;
}

PopisDokladu fakturaVydana() {
    PopisDokladu d;
    d.ceneni = DruhCeneni::FakturaVydana;
    d.typUctu = QStringLiteral("FV");
    d.nazevRodiny = QStringLiteral("Faktura vydaná");
    d.hlavicka = QStringLiteral("Ext_Ucty\\FaVydane\\Hla_FaV");
    d.polozky = QStringLiteral("Ext_Ucty\\FaVydane\\Pol_Fav");
    // Invoice: the kind's type comes from the header and a missing kind gives the capital
    // NeexistujiciDRUH message. The rebate comes from the group for RS and from the header
    // otherwise, and every price type is divided by the factor.
    d.hledaniDruhu = HledaniDruhu::TypZHlavicky;
    d.chybaDruhuVelka = true;
    d.rabat = RabatPriVyberu::SkupinaJinakPevny;
    d.radek = {true,
               true,
               DeleniFaktorem::Vzdy,
               KrokRadku::ZaokrCen,
               KrokRadku::Polozky,
               CiziRadek::KrokCizi};
    d.kontrola = {true, true, false, QStringLiteral("Chyba"), QString()};
    // The invoice's header is written in capitals, its weight is Hmotnost.
    PoleHlavicky& p = d.pole;
    p = poleDodacihoListu();
    p.Druh_Ceny = QStringLiteral("DRUH_CENY");
    p.Mena = QStringLiteral("KOD_MENY");
    p.Dat_Vystav = QStringLiteral("DAT_VYSTAV");
    p.Dat_Pln = QStringLiteral("DAT_PLN");
    p.Cis_Firmy = QStringLiteral("CIS_FIRMY");
    // With no warehouse field, NactiVyrobek leaves the item's warehouse as the caller set it.
    p.Cis_Sklad = QString();
    p.Kurs = QStringLiteral("KURS");
    p.TypDruhu = QStringLiteral("DruhFa");
    p.Zaklad0 = QStringLiteral("ZAKLAD0");
    p.DPH0 = QStringLiteral("DPH0");
    p.Zaklad1 = QStringLiteral("ZAKLAD1");
    p.DPH1 = QStringLiteral("DPH1");
    p.Zaklad2 = QStringLiteral("ZAKLAD2");
    p.DPH2 = QStringLiteral("DPH2");
    p.Zaklad = QStringLiteral("ZAKLAD");
    p.DPH = QStringLiteral("DPH");
    p.Cena_Celk = QStringLiteral("CENA_CELK");
    p.Cena_Cizi = QStringLiteral("CENA_CIZI");
    p.Hmotnost = QStringLiteral("Hmotnost");
    p.HPKU_Kc = QStringLiteral("HPKU_KC");
    return d;
}

PopisDokladu pokladna() {
    PopisDokladu d;
    d.ceneni = DruhCeneni::Pokladna;
    d.typUctu = QStringLiteral("J");
    d.nazevRodiny = QStringLiteral("Prodej za hotové");
    d.hlavicka = QStringLiteral("Pokladna\\Obchod\\Hla_PokO");
    d.polozky = QStringLiteral("Pokladna\\Obchod\\Pol_pokO");
    d.hledaniDruhu = HledaniDruhu::TypADruh;
    d.oborNoveHlavicky = 1;
    // Cash sale: any header type other than MO prices as VO, and the price by type is stepped at
    // 0.1. MO takes MO_Cena with VAT, and the net price is also stepped at 0.1.
    d.druhCenyMOneboVO = true;
    d.krokCenyDesetina = true;
    d.cenaMOsDPH = true;
    d.rabat = RabatPriVyberu::SkupinaJinakPevny;
    d.krokNetta = KrokNetta::Desetina;
    d.ciziZNetta = false;
    // Division by the factor applies to every type, one line step is 0.1 for MO, and there is no
    // foreign line amount.
    d.radek = {true,
               true,
               DeleniFaktorem::Vzdy,
               KrokRadku::ZaokrCen,
               KrokRadku::ZaokrCenNeboDesetina,
               CiziRadek::Zadny};
    d.kontrola = {true, false, false, QStringLiteral("Chyba"), QString()};
    // No currency, no foreign total, no weight, no rounding-difference field.
    PoleHlavicky& p = d.pole;
    p = poleDodacihoListu();
    p.Mena = QString();
    p.Dat_Vystav = QStringLiteral("Dat_Vystaveni");
    p.Dat_Pln = QStringLiteral("Dat_Plneni");
    p.Cis_Sklad = QStringLiteral("Cis_SKlad");
    p.Cena_Cizi = QString();
    p.Hmotnost = QString();
    p.HPKU_Kc = QString();
    return d;
}

PopisDokladu objednavkaPrijata() {
    PopisDokladu d;
    d.ceneni = DruhCeneni::ObjednavkaPrijata;
    d.typUctu = QStringLiteral("OP");
    d.nazevRodiny = QStringLiteral("Objednávka přijatá");
    d.hlavicka = QStringLiteral("Objednav\\Prijate\\Hla_OvjP");
    d.polozky = QStringLiteral("Objednav\\Prijate\\Pol_ObjP");
    d.hledaniDruhu = HledaniDruhu::JenDruh;
    // Order received: there is no rebate at selection and the net price equals the base price.
    // Neither price is rounded before the line amount, and division by the factor covers NC as
    // well as MO and VO.
    d.rabat = RabatPriVyberu::Nulovy;
    d.krokNetta = KrokNetta::Zadny;
    d.radek = {
        false,           false, DeleniFaktorem::MOVOaNC, KrokRadku::ZaokrCen, KrokRadku::Polozky,
        CiziRadek::Zadny};
    d.kontrola = {false, false, false, QStringLiteral("Chyba"), QString()};
    // The currency is Cis_Zeme, the foreign total Cena_CiziC; no weight, no rounding difference.
    PoleHlavicky& p = d.pole;
    p = poleDodacihoListu();
    p.Mena = QStringLiteral("Cis_Zeme");
    p.Dat_Vystav = QStringLiteral("Dat_Vystaveni");
    p.Dat_Pln = QStringLiteral("Dat_Plneni");
    p.Zp_Rabat = QString();
    p.Rabat = QString();
    p.Cis_Obor = QString();
    p.Cis_Sklad = QString();
    p.Cena_Cizi = QStringLiteral("Cena_CiziC");
    p.Hmotnost = QString();
    p.HPKU_Kc = QString();
    return d;
}

// The purchase side shares these fields.
PoleHlavicky poleNakupu(const char* mena, const char* cizi) {
    // The two purchase families differ only in the currency field and the name of the foreign
    // total. Neither has rebate, class, weight or HPKU_Kc fields.
    PoleHlavicky p = poleDodacihoListu();
    p.Mena = QString::fromLatin1(mena);
    p.Dat_Vystav = QStringLiteral("Dat_Vystaveni");
    p.Dat_Pln = QStringLiteral("Dat_Plneni");
    p.Zp_Rabat = QString();
    p.Rabat = QString();
    p.Cis_Obor = QString();
    p.Cena_Cizi = QString::fromLatin1(cizi);
    p.Hmotnost = QString();
    p.HPKU_Kc = QString(); // the goods received's HPKU_Kc is its cash amount
    return p;
}

PopisDokladu prijemZbozi() {
    PopisDokladu d;
    d.ceneni = DruhCeneni::PrijemZbozi;
    d.typUctu = QStringLiteral("3");
    d.nazevRodiny = QStringLiteral("Příjem zboží");
    d.hlavicka = QStringLiteral("Ext_Ucty\\PrijZb\\Hla_DLP");
    d.polozky = QStringLiteral("Ext_Ucty\\PrijZb\\Pol_DLP");
    d.hledaniDruhu = HledaniDruhu::PrvniTypu;
    d.chybaDruhuVelka = true;
    d.rabat = RabatPriVyberu::Nulovy;
    d.krokNetta = KrokNetta::Zadny;
    d.ciziZNetta = false;
    // Goods received: NC in the product's own currency becomes domestic through the header's Kurs,
    // and quantity rebates use the purchase tier. The foreign line divides by the factor only
    // where the main line does.
    d.ciziNCPresKurs = true;
    d.poznamkaVyrobku = false;
    d.mnozstevniRabat = MnozstevniRabatDruh::Nakupni;
    d.radek = {false,
               true,
               DeleniFaktorem::MOVOaNC,
               KrokRadku::Polozky,
               KrokRadku::ZaokrCen,
               CiziRadek::DeleniPolozky};
    d.kontrola = {false, false, true, QStringLiteral("Chyba"), QStringLiteral("\n")};
    d.upravy = {false, false, true, false, false, false};
    d.pole = poleNakupu("Kod_Meny", "Cena_Cizi");
    return d;
}

PopisDokladu objednavkaVydana() {
    PopisDokladu d;
    d.ceneni = DruhCeneni::ObjednavkaVydana;
    d.typUctu = QStringLiteral("OV");
    d.nazevRodiny = QStringLiteral("Objednávka vydaná");
    d.hlavicka = QStringLiteral("Objednav\\Vydane\\Hla_OvjV");
    d.polozky = QStringLiteral("Objednav\\Vydane\\Pol_ObjV");
    d.hledaniDruhu = HledaniDruhu::JenDruh;
    // Order issued: the foreign-language name is used whenever the document has a currency, and
    // quantity rebates use the purchase tier. No price is rounded before the line amount, and
    // there is no warehouse field.
    d.nazevPolozky = NazevPolozky::CiziSMenou;
    d.poznamkaVyrobku = false;
    d.rabat = RabatPriVyberu::Nulovy;
    d.krokNetta = KrokNetta::Zadny;
    d.ciziZNetta = false;
    d.mnozstevniRabat = MnozstevniRabatDruh::Nakupni;
    d.radek = {false,
               false,
               DeleniFaktorem::MOVOaNC,
               KrokRadku::ZaokrCen,
               KrokRadku::ZaokrCen,
               CiziRadek::KrokCizi};
    d.kontrola = {false, false, true, QStringLiteral("Dotaz"), QString()};
    d.upravy = {true, false, false, true, true, false};
    d.pole = poleNakupu("Cis_Zeme", "Cena_CiziC");
    d.pole.Cis_Sklad = QString();
    return d;
}

const std::array<PopisDokladu, 6>& popisy() {
    // Built once, on the first call. The order must match the numeric values of DruhCeneni,
    // because popisDokladu indexes by them.
    static const std::array<PopisDokladu, 6> p = {dodaciList(),  fakturaVydana(),
                                                  pokladna(),    objednavkaPrijata(),
                                                  prijemZbozi(), objednavkaVydana()};
    return p;
}

} // namespace

const PopisDokladu& popisDokladu(DruhCeneni ceneni) {
    // ceneni must be one of the six values the array holds.
    return popisy()[static_cast<size_t>(ceneni)];
}

const PopisDokladu* popisDokladuTypu(const QString& typUctu) {
    for (const PopisDokladu& p : popisy())
        if (p.typUctu.compare(typUctu.trimmed(), Qt::CaseInsensitive) == 0) return &p;
    return nullptr;
}

} // namespace brix
