/*
 * Fills and recomputes a document item's prices according to the family description's switches.
 * NactiVyrobek copies the product's names and codes, takes the price by type through
 * CenaPolozkyDleDruhu, converts between currencies, applies a customer's agreed price and the
 * rebate, then derives the net price. ZmenaMnozstvi, RucniZmenaCeny and PredUlozenimPolozky each
 * adjust part of an existing item. Each of these entry points, and the text overload, ends in
 * PrepocetPolozky, so the line amounts PC_NettoC and Cena_CiziC follow the latest net and foreign
 * prices. Messages are appended to the caller's ZpravyCeny, and when a postup list is given the
 * steps add their explanation lines to it.
 */
#include "polozka.h"

#include "util/numeric.h"
#include "util/text_utils.h"

namespace brix {

namespace {

// The 0.1 step: the fallback when no document kind is known, and the step some families use for
// retail prices and net prices.
const Decimal kDesetina = Decimal::fromRaw(Decimal::kScale / 10);
const Decimal kSto(100);

// Returns a rounded copy so the rounding can sit inside an expression; ZaokrouhliKrok itself
// changes its argument in place.
Decimal naKrok(Decimal x, Decimal krok) {
    ZaokrouhliKrok(x, krok);
    return x;
}

QString c(Decimal d) {
    return d.toShortString();
}

// The base price of a net price at the rebate: net / (100 - rebate), then x 100; nothing at a
// rebate of 100, where every base price gives the same net price.
std::optional<Decimal> zakladZNetta(Decimal netto, Decimal rabat) {
    const Decimal zbytek = kSto - rabat;
    // A rebate of 100 leaves zbytek at 0. The callers then keep the base price and add
    // RabatStoProcent.
    if (zbytek.isZero()) return std::nullopt;
    // Divide first, then multiply, as the four-place rule states: net 100 at rebate 3 gives 100 /
    // 97 = 1.0309, then x 100 = 103.09 rather than 103.0928.
    return netto / zbytek * kSto;
}

// A line's amount for the factor's units: the amount divided by the factor at the step, 0 for a
// factor of 0. Any other factor divides, one between 0 and 1 too.
Decimal naFaktor(Decimal castka, Decimal faktor, Decimal krok) {
    // ZaJednotku gives no value for a factor of 0, which becomes 0 here. For example, amount 30.75
    // with factor 10 gives 3.075 before the step.
    Decimal r = ZaJednotku(castka, faktor).value_or(Decimal());
    ZaokrouhliKrok(r, krok);
    return r;
}

// Whether the family's division rule covers this price type: MOaVO covers MO and VO, MOVOaNC adds
// NC, and Vzdy covers every type. A value outside the enum falls through to false.
bool deliFaktorem(DeleniFaktorem deleni, DruhCeny druh) {
    switch (deleni) {
    case DeleniFaktorem::MOaVO:
        return druh == DruhCeny::MO || druh == DruhCeny::VO;
    case DeleniFaktorem::MOVOaNC:
        return druh == DruhCeny::MO || druh == DruhCeny::VO || druh == DruhCeny::NC;
    case DeleniFaktorem::Vzdy:
        return true;
    }
    return false;
}

Decimal krokRadku(KrokRadku k, DruhCeny druh, const KrokyDokladu& kroky) {
    switch (k) {
    case KrokRadku::Polozky:
        return kroky.polozky;
    case KrokRadku::ZaokrCen:
        return kroky.zaokrCen;
    case KrokRadku::ZaokrCenNeboDesetina:
        // For ZaokrCenNeboDesetina an MO price gets 0.1 and every other type gets ZaokrCen. An
        // unknown rule value falls back to the item step below.
        return druh == DruhCeny::MO ? kDesetina : kroky.zaokrCen;
    }
    return kroky.polozky;
}

// The rebate of the product's group for the header's customer class; a class outside 1..20 is
// set to 1 with its warning.
Decimal rabatSkupiny(const Vyrobek& v, HlavickaProCeny& h, ZdrojCen& zdroj,
                     VysledekNacteni& vysledek, ZpravyCeny& zpravy, QStringList* postup) {
    // A product without a group number and a group the source cannot find both end in a zero
    // rebate with RabatniSkupinaNenalezena. The message carries the number only when the product
    // has one.
    const std::optional<RabatniSkupina> skupina =
        v.Cis_RabSkp ? zdroj.rabatniSkupina(*v.Cis_RabSkp) : std::nullopt;
    if (!skupina) {
        zpravy.push_back({DruhZpravyCeny::RabatniSkupinaNenalezena,
                          v.Cis_RabSkp ? QString::number(*v.Cis_RabSkp) : QString(),
                          {}});
        if (postup) *postup << QStringLiteral("rabatní skupina nenalezena: rabat 0");
        return Decimal();
    }
    // The class indexes Rabat[obor - 1], so only 1..20 are usable. A missing class counts as 0 and
    // is reset like any other out-of-range value: this writes to the header itself and sets
    // oborZmenen for the caller.
    int obor = h.Cis_Obor.value_or(0);
    if (obor < 1 || obor > 20) {
        zpravy.push_back({DruhZpravyCeny::OborMimoRozsah,
                          h.Cis_Obor ? QString::number(*h.Cis_Obor) : QString(),
                          {}});
        h.Cis_Obor = obor = 1;
        vysledek.oborZmenen = true;
    }
    const Decimal r = skupina->Rabat[obor - 1];
    if (postup)
        *postup << QStringLiteral("rabat skupiny %1 pro obor %2: %3 %")
                       .arg(skupina->Cis_RabSkup)
                       .arg(obor)
                       .arg(c(r));
    return r;
}

} // namespace

PodilPolozky PolozkaCeny::podil() const {
    // The VAT rate is truncated to an integer, so 21.0000 gives 21; the weight is the unit weight
    // times the quantity.
    return {PC_NettoC, Cena_CiziC, JHmotnost * Mnozstvi, int(DPH.truncated())};
}

DruhCeny druhCenyDokladu(const PopisDokladu& popis, QStringView druhCenyHlavicky) {
    const DruhCeny druh = druhCeny(druhCenyHlavicky);
    // In families flagged druhCenyMOneboVO, only MO stays MO; any other or unknown header type is
    // priced as VO.
    if (popis.druhCenyMOneboVO) return druh == DruhCeny::MO ? DruhCeny::MO : DruhCeny::VO;
    return druh;
}

NastaveniZaokrouhleni NastavZaokrouhleni(const PopisDokladu& popis,
                                         const std::optional<DruhUctu>& druh,
                                         const QString& druhCenyHlavicky, KrokyDokladu& kroky,
                                         ZpravyCeny& zpravy) {
    // With no kind, both document steps become 0.1 and the family chooses the upper- or lower-case
    // message. The header's type passes through unchanged with druhNalezen false.
    if (!druh) {
        kroky.polozky = kroky.hlavicky = kDesetina;
        zpravy.push_back({popis.chybaDruhuVelka ? DruhZpravyCeny::NeexistujiciDRUH
                                                : DruhZpravyCeny::NeexistujiciDruh,
                          {},
                          {}});
        return {false, druhCenyHlavicky};
    }
    kroky.polozky = druh->ZaokrPol;
    kroky.hlavicky = druh->ZaokrHla;
    // A type made only of blanks counts as empty and takes the kind's Druh_ceny; otherwise the
    // header's text is returned as given.
    const bool prazdny = OrizniVpravo(druhCenyHlavicky).isEmpty();
    return {true, prazdny ? druh->Druh_ceny : druhCenyHlavicky};
}

Decimal KrokCiziMeny(KurzovniListek& kurzy, const QString& kod, const QDate& datPln) {
    const QString k = OrizniVpravo(kod);
    // An empty code skips the lookup; a step of zero or less from the list falls back to 0.1.
    const Decimal krok = k.isEmpty() ? Decimal() : ZaokrouhleniMeny(kurzy, k, datPln);
    return krok > Decimal() ? krok : kDesetina;
}

CenaDleDruhu CenaPolozkyDleDruhu(const PopisDokladu& popis, const Vyrobek& v,
                                 const HlavickaProCeny& h, const QString& sklad,
                                 const KrokyDokladu& kroky, bool zahrMeny, ZdrojCen& zdroj,
                                 ZpravyCeny& zpravy, QStringList* postup) {
    // Families selling at the retail price with VAT take MO_Cena and CenaZa straight from the
    // product, bypassing CenaVyrobkuDleDruhu and its messages.
    if (popis.cenaMOsDPH && h.druhCeny == DruhCeny::MO) {
        CenaDleDruhu cena;
        cena.cena = v.MO_Cena;
        cena.faktor = v.CenaZa;
        if (postup) *postup << QStringLiteral("cena MO vč. DPH: MO_Cena %1").arg(c(v.MO_Cena));
        return cena;
    }
    ZasobaProCenu zasoba;
    // Only the IP type reads stock figures, for the warehouse passed in, which is the item's
    // Cis_Sklad. Other types pass a default ZasobaProCenu.
    if (h.druhCeny == DruhCeny::IP) zasoba = zdroj.zasoba(v.Cis_Vyr, sklad);
    return CenaVyrobkuDleDruhu(v, h.druhCeny, h.Kod_Meny,
                               popis.krokCenyDesetina ? kDesetina : kroky.polozky, zahrMeny,
                               &zasoba, zpravy, postup);
}

VysledekNacteni NactiVyrobek(const PopisDokladu& popis, const Vyrobek& v, HlavickaProCeny& h,
                             PolozkaCeny& p, const KrokyDokladu& kroky, bool zahrMeny,
                             ZdrojCen& zdroj, ZpravyCeny& zpravy, QStringList* postup) {
    VysledekNacteni r;
    // mena requires that the family has a currency and that the header names one; cizi also
    // requires zahrMeny. Names and VAT follow mena, while conversions follow cizi.
    const bool mena = popis.maMenu() && !h.Kod_Meny.isEmpty();
    const bool cizi = zahrMeny && mena;

    // Names and codes.
    switch (popis.nazevPolozky) {
    case NazevPolozky::Cesky:
        p.Nazev = v.Nazev;
        break;
    case NazevPolozky::CeskyNeboCizi:
        // The foreign-language name is used only in a currency document whose user did not choose
        // Czech names.
        p.Nazev = mena && !h.ceskeNazvy ? v.NazCizJaz : v.Nazev;
        break;
    case NazevPolozky::CiziSMenou:
        p.Nazev = mena ? v.NazCizJaz : v.Nazev;
        break;
    }
    p.Cis_Vyr = v.Cis_Vyr;
    p.ObjCis = v.ObjCis;
    p.Kod_Ozn1 = v.Kod_Ozn1;
    p.Kod_Ozn2 = v.Kod_Ozn2;
    p.Kod_Ozn3 = v.Kod_Ozn3;
    p.DruhMn = v.DruhMn;
    p.JHmotnost = v.Vaha;
    // The warehouse is copied only when the family's header has a warehouse field. Otherwise
    // p.Cis_Sklad keeps the caller's value, and that value is what the IP price looks up.
    if (!popis.pole.Cis_Sklad.isEmpty()) p.Cis_Sklad = h.Cis_Sklad;
    p.Cis_celsaz = v.Cis_CelSaz;

    // The excise duty: for one unit of the item, its quantity follows the item's.
    if (popis.prirazkaACenik && v.Spotr_Dan > Decimal()) {
        PrirazkaSD s;
        s.Popis = v.Cis_CelSaz;
        s.Mnozstvi = naKrok(v.Objem * p.Mnozstvi, kroky.polozky);
        s.JCena = v.Spotr_Dan;
        s.CCena = naKrok(v.Spotr_Dan * v.Objem, kroky.polozky);
        r.prirazka = s;
        if (postup)
            *postup << QStringLiteral("spotřební daň: %1 × objem %2 = %3 na jednotku")
                           .arg(c(v.Spotr_Dan), c(v.Objem), c(s.CCena));
    }

    if (popis.poznamkaVyrobku) p.Poznamka = v.Poznamka;
    // A currency document carries VAT 0, whatever the product's rate.
    p.DPH = mena ? Decimal() : v.DPH;

    // The price by type.
    const CenaDleDruhu cena =
        CenaPolozkyDleDruhu(popis, v, h, p.Cis_Sklad, kroky, zahrMeny, zdroj, zpravy, postup);
    // The base and net prices both start at the price by type; later steps override one or both.
    p.PC_Zakl = p.PC_Netto = cena.cena;
    p.Faktor = cena.faktor;

    // The foreign price.
    if (cizi) {
        // Blanks are cut only from the product's code; the header's code is compared as stored.
        const bool vlastniMena = h.Kod_Meny == OrizniVpravo(v.Kod_Meny);
        // MO and VO, and NC in a currency other than the product's, convert the domestic net price
        // at the issue date. NC in the product's own currency starts from its foreign price and
        // derives the domestic price through the header's rate or the currency list. Other types
        // get no foreign price here.
        if (h.druhCeny == DruhCeny::MO || h.druhCeny == DruhCeny::VO ||
            (h.druhCeny == DruhCeny::NC && !vlastniMena)) {
            p.Cena_Cizi = PrevodNaCiziMenu(zdroj, h.Kod_Meny, p.PC_Netto, h.Dat_Vystav, zpravy);
        } else if (h.druhCeny == DruhCeny::NC) {
            p.Cena_Cizi = cena.ciziCena;
            p.PC_Netto = popis.ciziNCPresKurs ? naKrok(h.Kurs * p.Cena_Cizi, kroky.polozky)
                                              : PrevodNaTuzemskou(zdroj, h.Kod_Meny, p.Cena_Cizi,
                                                                  h.Dat_Vystav, zpravy);
            p.PC_Zakl = p.PC_Netto;
        }
    }

    // The customer's agreed price.
    if (popis.prirazkaACenik && h.Cis_Firmy) {
        // An agreed customer price zeroes the rebate and, unless pricing in a foreign currency,
        // replaces the base price. The rebate step below still runs and may set Rabat again.
        if (const std::optional<CenaZakaznika> z = zdroj.cenaZakaznika(v.Cis_Vyr, *h.Cis_Firmy)) {
            p.Rabat = Decimal();
            if (!cizi) p.PC_Zakl = z->PC_ZAKL;
            if (postup)
                *postup << QStringLiteral("ceník zákazníka %1: rabat 0%2")
                               .arg(*h.Cis_Firmy)
                               .arg(cizi ? QString()
                                         : QStringLiteral(", základní cena %1").arg(c(p.PC_Zakl)));
        }
    }

    p.Druh_Pol = v.Druh_Pol;

    // The rebate.
    const QString zpusob = OrizniVpravo(h.Zp_Rabat);
    // SkupinaNeboPevny changes the rebate only for RS or PS and otherwise keeps the previous
    // value, which is 0 after a customer price. SkupinaJinakPevny takes the header's rebate for
    // anything but RS.
    switch (popis.rabat) {
    case RabatPriVyberu::SkupinaNeboPevny:
        if (zpusob == QLatin1String("RS"))
            p.Rabat = rabatSkupiny(v, h, zdroj, r, zpravy, postup);
        else if (zpusob == QLatin1String("PS"))
            p.Rabat = h.Rabat;
        break;
    case RabatPriVyberu::SkupinaJinakPevny:
        p.Rabat =
            zpusob == QLatin1String("RS") ? rabatSkupiny(v, h, zdroj, r, zpravy, postup) : h.Rabat;
        break;
    case RabatPriVyberu::Nulovy:
        p.Rabat = Decimal();
        break;
    }
    if (postup && popis.rabat != RabatPriVyberu::Nulovy && zpusob != QLatin1String("RS"))
        *postup << QStringLiteral("rabat dokladu: %1 %").arg(c(p.Rabat));

    // The net price.
    switch (popis.krokNetta) {
    // The net price comes from the base price and rebate at the family's step. Zadny copies the
    // base price and ignores the rebate.
    case KrokNetta::Polozky:
        p.PC_Netto = CenaPoSleve(kroky.polozky, p.Rabat, p.PC_Zakl);
        break;
    case KrokNetta::Desetina:
        p.PC_Netto = CenaPoSleve(kDesetina, p.Rabat, p.PC_Zakl);
        break;
    case KrokNetta::Zadny:
        p.PC_Netto = p.PC_Zakl;
        break;
    }

    // Families that take the foreign price from the net price recompute it after the rebate,
    // replacing the one set above, and round it to the foreign step.
    if (popis.ciziZNetta && cizi)
        p.Cena_Cizi = naKrok(PrevodNaCiziMenu(zdroj, h.Kod_Meny, p.PC_Netto, h.Dat_Vystav, zpravy),
                             kroky.cizi);

    PrepocetPolozky(popis, h.druhCeny, p, kroky);
    return r;
}

Decimal MnozstevniRabat(const PopisDokladu& popis, const Vyrobek* v, Decimal q, ZpravyCeny& zpravy,
                        QStringList* postup) {
    if (!v) {
        zpravy.push_back({DruhZpravyCeny::VyrobekNenalezenRabat, {}, {}});
        return Decimal();
    }
    Decimal r;
    // A zero threshold switches its tier off. Purchase families have a single tier. For sale
    // families tier 2 replaces tier 1, and tier 3 is checked only when tier 2 applied. For
    // example, 2 % from 10 and 5 % from 50 give 5 at q 60.
    if (popis.mnozstevniRabat == MnozstevniRabatDruh::Nakupni) {
        if (!v->NC_MnRab1.isZero() && q >= v->NC_MnRab1) r = v->NC_Rab1;
    } else {
        if (!v->PC_MnRab1.isZero() && q >= v->PC_MnRab1) r = v->PC_Rab1;
        if (!v->Pc_MnRab2.isZero() && q >= v->Pc_MnRab2) {
            // A tier-2 rebate of -100 or less is not applied: the tier-1 value stays and
            // SpecialniMnozstevniRabat is reported.
            if (v->PC_Rab2 > Decimal(-100)) {
                r = v->PC_Rab2;
                if (!v->PC_MnRab3.isZero() && q >= v->PC_MnRab3) r = v->PC_Rab3;
            } else {
                zpravy.push_back({DruhZpravyCeny::SpecialniMnozstevniRabat, {}, {}});
            }
        }
    }
    if (postup && !r.isZero())
        *postup << QStringLiteral("množstevní rabat při množství %1: %2 %").arg(c(q), c(r));
    return r;
}

void ZmenaMnozstvi(const PopisDokladu& popis, PolozkaCeny& p, const HlavickaProCeny& h,
                   const Vyrobek* v, Decimal q0, Decimal q1, const KrokyDokladu& kroky,
                   ZpravyCeny& zpravy, QStringList* postup) {
    // An unchanged quantity changes no rebate (and repeats no message).
    if (v && q0 != q1) {
        const Decimal pred = MnozstevniRabat(popis, v, q0, zpravy, postup);
        const Decimal po = MnozstevniRabat(popis, v, q1, zpravy, postup);
        // Only the quantity part moves and the rest of Rabat is kept: Rabat 5, with 2 % at q0 and
        // 4 % at q1, becomes 5 - 2 + 4 = 7.
        p.Rabat = p.Rabat - pred + po;
    } else if (!v) {
        zpravy.push_back({DruhZpravyCeny::VyrobekNenalezenRabat, {}, {}});
    }
    p.Mnozstvi = q1;
    // The net price is recomputed at ZaokrCen regardless of the family's krokNetta.
    p.PC_Netto = CenaPoSleve(kroky.zaokrCen, p.Rabat, p.PC_Zakl);
    if (postup)
        *postup << QStringLiteral("množství %1: rabat %2 %, cena po slevě na krok %3 = %4")
                       .arg(c(q1), c(p.Rabat), c(kroky.zaokrCen), c(p.PC_Netto));
    PrepocetPolozky(popis, h.druhCeny, p, kroky);
}

void RucniZmenaCeny(const PopisDokladu& popis, RucniZmena zmena, PolozkaCeny& p,
                    const HlavickaProCeny& h, const KrokyDokladu& kroky, KurzovniListek& kurzy,
                    ZpravyCeny& zpravy) {
    const bool mena = popis.maMenu() && !h.Kod_Meny.isEmpty();
    switch (zmena) {
    case RucniZmena::PC_Zakl:
    case RucniZmena::Rabat:
        // When the base price or rebate is edited, the net price follows at ZaokrCen. The foreign
        // price follows only when the family asks for it for that box.
        p.PC_Netto = CenaPoSleve(kroky.zaokrCen, p.Rabat, p.PC_Zakl);
        if (mena && (zmena == RucniZmena::PC_Zakl ? popis.upravy.ciziPriZakladu
                                                  : popis.upravy.ciziPriRabatu))
            p.Cena_Cizi = PrevodNaCiziMenu(kurzy, h.Kod_Meny, p.PC_Netto, h.Dat_Vystav, zpravy);
        break;
    case RucniZmena::PC_Netto:
        // When the net price is edited, the base price is derived back at ZaokrCen; for example,
        // net 90 at rebate 10 gives 90 / 90 x 100 = 100. At rebate 100 the base price is kept.
        if (const std::optional<Decimal> z = zakladZNetta(p.PC_Netto, p.Rabat))
            p.PC_Zakl = naKrok(*z, kroky.zaokrCen);
        else
            zpravy.push_back({DruhZpravyCeny::RabatStoProcent, {}, {}});
        break;
    case RucniZmena::Cena_Cizi:
        // Without a currency the foreign price has no meaning (its box is disabled).
        if (!mena) break;
        // Through the rate, the net and base prices both become Kurs x the foreign price at the
        // item step, so they end up equal.
        if (popis.upravy.ciziPresKurs) {
            p.PC_Netto = naKrok(h.Kurs * p.Cena_Cizi, kroky.polozky);
            p.PC_Zakl = p.PC_Netto;
            break;
        }
        // Otherwise the foreign price is converted at the date of supply, and the base price is
        // derived from the net price without a step.
        p.PC_Netto = PrevodNaTuzemskou(kurzy, h.Kod_Meny, p.Cena_Cizi, h.Dat_Pln, zpravy);
        if (const std::optional<Decimal> z = zakladZNetta(p.PC_Netto, p.Rabat))
            p.PC_Zakl = *z;
        else
            zpravy.push_back({DruhZpravyCeny::RabatStoProcent, {}, {}});
        break;
    }
    PrepocetPolozky(popis, h.druhCeny, p, kroky);
}

void PrepocetPolozky(const PopisDokladu& popis, DruhCeny druh, PolozkaCeny& p,
                     const KrokyDokladu& kroky) {
    const PravidloRadku& pravidlo = popis.radek;
    // The family's rule may round the base and net prices to the item step first, so the line
    // amount uses the rounded prices.
    if (pravidlo.zaokrouhlitZaklad) ZaokrouhliKrok(p.PC_Zakl, kroky.polozky);
    if (pravidlo.zaokrouhlitNetto) ZaokrouhliKrok(p.PC_Netto, kroky.polozky);
    const Decimal q = p.Mnozstvi;
    const bool deli = deliFaktorem(pravidlo.deleni, druh);

    // For example, quantity 3 at net 10.25 gives 30.75. Where the rule divides for this type and
    // the factor is 10, this becomes 3.075 at the division step, then it is rounded to the final
    // step.
    Decimal castka = q * p.PC_Netto;
    if (deli) castka = naFaktor(castka, p.Faktor, krokRadku(pravidlo.krokDeleni, druh, kroky));
    ZaokrouhliKrok(castka, krokRadku(pravidlo.konecnyKrok, druh, kroky));
    p.PC_NettoC = castka;

    switch (pravidlo.cizi) {
    case CiziRadek::Zadny:
        break;
    // KrokCizi divides by the factor whatever deli says and rounds at the foreign step.
    // DeleniPolozky divides only when deli does, at the item step. Zadny leaves Cena_CiziC as it
    // was.
    case CiziRadek::KrokCizi:
        p.Cena_CiziC = naFaktor(q * p.Cena_Cizi, p.Faktor, kroky.cizi);
        ZaokrouhliKrok(p.Cena_CiziC, kroky.cizi);
        break;
    case CiziRadek::DeleniPolozky:
        p.Cena_CiziC = q * p.Cena_Cizi;
        if (deli) p.Cena_CiziC = naFaktor(p.Cena_CiziC, p.Faktor, kroky.polozky);
        break;
    }
}

void PrepocetPolozky(const PopisDokladu& popis, DruhCeny druh, PolozkaCeny& p,
                     const TextyPolozky& t, const KrokyDokladu& kroky) {
    // Rabat and Faktor have no text boxes and keep the item's values.
    p.Mnozstvi = TextNaCastku(t.Mnozstvi);
    p.PC_Zakl = TextNaCastku(t.PC_Zakl);
    p.PC_Netto = TextNaCastku(t.PC_Netto);
    p.Cena_Cizi = TextNaCastku(t.Cena_Cizi);
    PrepocetPolozky(popis, druh, p, kroky);
}

void PredUlozenimPolozky(const PopisDokladu& popis, PolozkaCeny& p, const HlavickaProCeny& h,
                         const Vyrobek* v, Decimal q0, const KrokyDokladu& kroky,
                         KurzovniListek& kurzy, ZpravyCeny& zpravy) {
    const bool mena = popis.maMenu() && !h.Kod_Meny.isEmpty();
    // The three adjustments run in order, each seeing the previous result: the foreign price into
    // the base price (only if non-zero), then the rebate and net price at ZaokrCen, then the
    // foreign price from that net price.
    if (popis.upravy.ulozeniZeCizi && mena && !p.Cena_Cizi.isZero())
        p.PC_Zakl = PrevodNaTuzemskou(kurzy, h.Kod_Meny, p.Cena_Cizi, h.Dat_Pln, zpravy);
    if (popis.upravy.ulozeniRabatu) {
        // This is the same quantity adjustment as ZmenaMnozstvi, with the item's current quantity
        // as the new one and no postup.
        if (v && q0 != p.Mnozstvi) {
            const Decimal pred = MnozstevniRabat(popis, v, q0, zpravy);
            const Decimal po = MnozstevniRabat(popis, v, p.Mnozstvi, zpravy);
            p.Rabat = p.Rabat - pred + po;
        } else if (!v) {
            zpravy.push_back({DruhZpravyCeny::VyrobekNenalezenRabat, {}, {}});
        }
        p.PC_Netto = CenaPoSleve(kroky.zaokrCen, p.Rabat, p.PC_Zakl);
    }
    if (popis.upravy.ulozeniCizi && mena)
        p.Cena_Cizi = PrevodNaCiziMenu(kurzy, h.Kod_Meny, p.PC_Netto, h.Dat_Vystav, zpravy);
    PrepocetPolozky(popis, h.druhCeny, p, kroky);
}

} // namespace brix
