/*
 * Computes a product's prices in two layers: the formulas in `ceny` work on plain Decimal values,
 * and CenyVyrobku keeps, for each of the 16 fields, the current value, the value it had on
 * entering and whether it was typed since. The form loads values with nastav, then calls vstup,
 * psani and odchod as a box is entered, typed into and left. odchod picks the field's rule, which
 * reruns formulas on the current values and writes the results back into v_. A division by zero
 * never escapes: bezNuly turns it into nullopt. The ZdrojeCen callbacks are each checked for being
 * set before they are called.
 */
#include "ceny_vyrobku.h"

#include "util/numeric.h"

#include <algorithm>
#include <cmath>

namespace brix {

namespace {

const Decimal kSto(100);
const Decimal kJedna(1);
const Decimal kSetina = Decimal::fromRaw(Decimal::kScale / 100);
const Decimal kDesetina = Decimal::fromRaw(Decimal::kScale / 10);
const Decimal k999(999);
const Decimal kMinus99999 = Decimal::fromRaw(-9999900); // -999.99

// Takes x by value and rounds the copy in place, so a formula can round inline: krok(125.03, 0.1)
// gives 125.0 by ZaokrouhliKrok's rule.
Decimal krok(Decimal x, Decimal s) {
    ZaokrouhliKrok(x, s);
    return x;
}

// A formula whose divisor turned out 0 (also one rounded to 0 on the way) has no value.
template <class F> std::optional<Decimal> bezNuly(F vzorec) {
    try {
        return vzorec();
    } catch (const DivisionByZero&) {
        return std::nullopt;
    }
}

// Indexed by int(PoleCeny), so the order must follow the enum exactly, one name for each of the
// kPocetPoliCeny fields.
const char* const kNazvy[kPocetPoliCeny] = {"NC_Netto",  "NC_Zahr",    "Min_Marze", "PC_Min",
                                            "Kalk_Prir", "PC_Zakl",    "MO_Marze",  "MO_Cena",
                                            "DPH",       "Faktor_Bal", "CenaZa",    "PC_Rab1",
                                            "PC_Rab2",   "PC_Rab3",    "Objem",     "Spotr_Dan"};

} // namespace

QString nazevPoleCeny(PoleCeny p) {
    return QString::fromLatin1(kNazvy[int(p)]);
}

bool jePoleSPravidlemUlozeni(PoleCeny p) {
    switch (p) {
    case PoleCeny::NC_Netto:
    case PoleCeny::NC_Zahr:
    case PoleCeny::Min_Marze:
    case PoleCeny::PC_Min:
    case PoleCeny::Kalk_Prir:
    case PoleCeny::PC_Zakl:
    case PoleCeny::MO_Marze:
    case PoleCeny::MO_Cena:
        return true;
    default:
        return false;
    }
}

// ---- the formulas ---------------------------------------------------------------------------

namespace ceny {

std::optional<Decimal> CenaVOzPrirazky(Decimal nc, Decimal f, Decimal cz, Decimal kalkPrir,
                                       Decimal s) {
    // Example: NC 100, F 1, Kalk_Prir 25 and CZ 1 give 100 × 1.25 × 1 = 125, then stepped to S.
    if (f.isZero()) return std::nullopt;
    return bezNuly([&] { return krok(nc / f * (kJedna + kalkPrir / kSto) * cz, s); });
}

Decimal PrirazkaVOzCeny(Decimal pcZakl, Decimal nc, Decimal f, Decimal cz) {
    if (nc.isZero() || f.isZero() || cz.isZero()) return Decimal();
    // The inverse of the example above: PC_Zakl 125 gives 125 × 1 / 100 × 100 − 100 = 25. Any
    // failure gives 0, never nullopt.
    return bezNuly([&] { return krok(pcZakl * f / (nc * cz) * kSto - kSto, kSetina); })
        .value_or(Decimal());
}

std::optional<Decimal> UrciMOCenu(Decimal nc, Decimal f, Decimal cz, Decimal moMarze, Decimal dph) {
    if (f.isZero()) return std::nullopt;
    return bezNuly([&] {
        // Example: NC 100, F 1, MO_Marze 20, D 21 and CZ 1 give 100 × 1.2 × 1.21 = 145.2, which is
        // already on the 0.1 step.
        return krok(nc / f * (kJedna + moMarze / kSto) * (kJedna + dph / kSto) * cz, kDesetina);
    });
}

Decimal MarzeMOzCeny(Decimal moCena, Decimal nc, Decimal f, Decimal cz, Decimal dph) {
    // The 999 case is tested before F and CZ, so NC 0 with F 0 still gives 999.
    if (moCena.isZero() || nc.isZero()) return k999;
    if (f.isZero() || cz.isZero()) return Decimal();
    return bezNuly([&] {
               // The inverse: 145.2 / 1 / 1.21 / 100 = 1.2, so the markup is (1.2 − 1) × 100 = 20.
               return krok((moCena / cz / (kJedna + dph / kSto) / (nc / f) - kJedna) * kSto,
                           kSetina);
           })
        .value_or(Decimal());
}

std::optional<Decimal> MinimalniPC(Decimal nc, Decimal f, Decimal cz, Decimal minMarze, Decimal s) {
    if (f.isZero()) return std::nullopt;
    return bezNuly([&] { return krok(nc / f * cz * (kJedna + minMarze / kSto), s); });
}

Decimal MinMarzeZPC(Decimal pcMin, Decimal nc, Decimal f, Decimal cz) {
    if (nc.isZero() || f.isZero() || cz.isZero()) return Decimal();
    return bezNuly([&] { return krok(pcMin / cz / (nc / f) * kSto - kSto, kSetina); })
        .value_or(Decimal());
}

Decimal MarzeZMO(Decimal moCena, Decimal nc, Decimal f, Decimal cz, Decimal dph) {
    if (nc.isZero()) return k999;
    // NC 0 is tested first, so NC 0 and MO_Cena 0 together give 999, not −999.99.
    if (moCena.isZero()) return kMinus99999;
    if (f.isZero() || cz.isZero()) return Decimal();
    return bezNuly([&] {
               // The retail price of one unit without VAT, and the profit on it.
               const Decimal mo = moCena / cz / (kJedna + dph / kSto);
               // Example: MO_Cena 145.2, D 21 and CZ 1 give mo 120, and (120 − 100) / 120 × 100 =
               // 16.67 after the 0.01 step.
               return krok((mo - nc / f) / mo * kSto, kSetina);
           })
        .value_or(Decimal());
}

Decimal SazbaCla(const TarifCla& t) {
    Decimal d = t.Clo;
    // Example: Clo 10 with the preference and Sazba_EUR 50 gives 10 × 50 / 100 = 5.
    if (t.Sleva_Eur) d = d * (kSto - t.Sazba_EUR) / kSto;
    ZaokrouhliDolu(d, kSetina); // truncated, not rounded
    return d;
}

} // namespace ceny

// ---- the engine -----------------------------------------------------------------------------

CenyVyrobku::CenyVyrobku(ZdrojeCen zdroje, Decimal zaokrCen, QVector<Decimal> sazbyDPH)
    : zdroje_(std::move(zdroje)), s_(zaokrCen), sazby_(std::move(sazbyDPH)) {}

// Loading sets the entering value too and clears the typed flag, so leaving a freshly loaded box
// counts as unchanged.
void CenyVyrobku::nastav(PoleCeny p, std::optional<Decimal> v) {
    v_[int(p)] = v;
    priVstupu_[int(p)] = v;
    psano_[int(p)] = false;
}

// The entering value is kept, so zmenenoOdVstupu compares the typed value with it. psano_ only
// matters for MO_Marze.
void CenyVyrobku::psani(PoleCeny p, std::optional<Decimal> v) {
    v_[int(p)] = v;
    psano_[int(p)] = true;
}

ReakceCen CenyVyrobku::vstup(PoleCeny p) {
    priVstupu_[int(p)] = v_[int(p)];
    psano_[int(p)] = false;
    ReakceCen r;
    // Without a currency code a foreign price cannot be converted, so the focus moves on to
    // NC_Netto.
    if (p == PoleCeny::NC_Zahr && kodMeny_.isEmpty()) r.fokus = PoleCeny::NC_Netto;
    return r;
}

void CenyVyrobku::CenaVOzPrirazky() {
    if (auto v = ceny::CenaVOzPrirazky(NC(), F(), CZ(), cislo(PoleCeny::Kalk_Prir), s_))
        v_[int(PoleCeny::PC_Zakl)] = *v;
}

void CenyVyrobku::PrirazkaVOzCeny() {
    // Unlike PC_Zakl, the markup is always overwritten, with 0 when it cannot be computed.
    v_[int(PoleCeny::Kalk_Prir)] = ceny::PrirazkaVOzCeny(cislo(PoleCeny::PC_Zakl), NC(), F(), CZ());
}

void CenyVyrobku::UrciMOCenu() {
    if (auto v = ceny::UrciMOCenu(NC(), F(), CZ(), cislo(PoleCeny::MO_Marze), D()))
        v_[int(PoleCeny::MO_Cena)] = *v;
}

void CenyVyrobku::MarzeMOzCeny() {
    v_[int(PoleCeny::MO_Marze)] =
        ceny::MarzeMOzCeny(cislo(PoleCeny::MO_Cena), NC(), F(), CZ(), D());
}

void CenyVyrobku::MinimalniCena() {
    if (auto v = ceny::MinimalniPC(NC(), F(), CZ(), cislo(PoleCeny::Min_Marze), s_))
        v_[int(PoleCeny::PC_Min)] = *v;
}

Decimal CenyVyrobku::marzeZMO() const {
    return ceny::MarzeZMO(cislo(PoleCeny::MO_Cena), NC(), F(), CZ(), D());
}

Decimal CenyVyrobku::NajdiNejnRabat() const {
    if (!rabSkup_ || !zdroje_.nejvyssiRabat) return Decimal();
    return zdroje_.nejvyssiRabat(*rabSkup_);
}

Decimal CenyVyrobku::nejvyssiMnozstevniRabat() const {
    // q starts at 0 and blank rebates are skipped, so all blanks give 0.
    Decimal q;
    for (PoleCeny p : {PoleCeny::PC_Rab1, PoleCeny::PC_Rab2, PoleCeny::PC_Rab3})
        if (v_[int(p)]) q = std::max(q, *v_[int(p)]);
    return q;
}

// NC_Netto: the minimum price, then the question: the prices follow the markups (Yes) or the
// markups the prices (No).
ReakceCen CenyVyrobku::pravidloNC() {
    MinimalniCena();
    // With no question callback the answer counts as No: the prices stay and the markups are
    // recomputed.
    const bool ceny = zdroje_.otazka && zdroje_.otazka(QString::fromUtf16(kOtazkaPrepocetNC));
    if (ceny) {
        CenaVOzPrirazky();
        UrciMOCenu();
    } else {
        PrirazkaVOzCeny();
        MarzeMOzCeny();
    }
    ReakceCen r;
    r.fokus = PoleCeny::PC_Min;
    r.vybrat = true;
    return r;
}

// NC_Zahr: the purchase price in the home currency with the duty and the excise of the tariff.
// A purchase price changed so goes on as a purchase price typed (its rule and question), so
// that the prices and markups are never left apart. A blank foreign price converts nothing: the
// purchase price stays as it is (a product bought at home has its price typed in NC_Netto).
ReakceCen CenyVyrobku::pravidloNCZahr() {
    if (!v_[int(PoleCeny::NC_Zahr)]) return {};
    Decimal d, e;
    // d and e stay 0 with no tariff code, no tariff callback or an unknown code.
    if (!celniSazba_.isEmpty() && zdroje_.tarif)
        if (const std::optional<TarifCla> t = zdroje_.tarif(celniSazba_)) {
            d = ceny::SazbaCla(*t);
            e = t->Spotr_Dan;
        }
    Decimal p;
    // Without a converter p stays 0, so NC_Netto becomes step(e, S). Example: p 200, duty 5 and
    // excise 3 give 200 × 105 / 100 + 3 = 213.
    if (v_[int(PoleCeny::NC_Zahr)] && zdroje_.prevod)
        p = zdroje_.prevod(kodMeny_, *v_[int(PoleCeny::NC_Zahr)],
                           zdroje_.dnes ? zdroje_.dnes() : QDate::currentDate());
    const std::optional<Decimal> puvodni = v_[int(PoleCeny::NC_Netto)];
    const Decimal nc = krok(p * (kSto + d) / kSto + e, s_);
    v_[int(PoleCeny::NC_Netto)] = nc;
    // An unchanged purchase price asks nothing; a blank previous price counts as 0.
    if (puvodni.value_or(Decimal()) == nc) return {};
    return pravidloNC();
}

ReakceCen CenyVyrobku::odchod(PoleCeny p) {
    ReakceCen r;
    switch (p) {
    case PoleCeny::NC_Netto:
    case PoleCeny::NC_Zahr:
        // A purchase price box tabbed through unchanged asks nothing and changes nothing.
        if (!zmenenoOdVstupu(p)) return r;
        r = p == PoleCeny::NC_Netto ? pravidloNC() : pravidloNCZahr();
        // The entering value is reset here because this branch returns before the common reset at
        // the end.
        priVstupu_[int(p)] = v_[int(p)];
        psano_[int(p)] = false;
        return r;
    case PoleCeny::Min_Marze:
        MinimalniCena();
        break;
    case PoleCeny::PC_Min: {
        // The minimum price is put on S first. A zero is replaced by the price from Min_Marze, and
        // then Min_Marze follows the resulting price.
        Decimal pc = krok(cislo(PoleCeny::PC_Min), s_);
        v_[int(PoleCeny::PC_Min)] = pc;
        if (pc.isZero()) MinimalniCena();
        v_[int(PoleCeny::Min_Marze)] = ceny::MinMarzeZPC(cislo(PoleCeny::PC_Min), NC(), F(), CZ());
        break;
    }
    case PoleCeny::Kalk_Prir: {
        const std::optional<Decimal> v =
            ceny::CenaVOzPrirazky(NC(), F(), CZ(), cislo(PoleCeny::Kalk_Prir), s_);
        if (!v) break;
        // A markup left unchanged whose formula lands within 0.1 of PC_Zakl keeps PC_Zakl.
        // Example: a typed 125.05 against a computed 125.00 survives tabbing through the box.
        const bool blizko = (*v - cislo(PoleCeny::PC_Zakl)).abs() <= kDesetina;
        if (zmenenoOdVstupu(p) || !blizko) v_[int(PoleCeny::PC_Zakl)] = *v;
        break;
    }
    case PoleCeny::PC_Zakl:
        PrirazkaVOzCeny();
        break;
    case PoleCeny::MO_Marze:
        // MO_Cena is recomputed only when the markup was typed and differs. A value written by
        // MarzeMOzCeny or nastav does not trigger it.
        if (psano_[int(p)] && zmenenoOdVstupu(p)) UrciMOCenu();
        break;
    case PoleCeny::MO_Cena:
        MarzeMOzCeny();
        break;
    case PoleCeny::DPH:
        // A blank rate or one outside sazby_ gets the message and the beep, but the value stays
        // and the rule still runs.
        if (!v_[int(p)] || !sazby_.contains(*v_[int(p)])) {
            r.zprava = QString::fromUtf16(kPolozkaZeSeznamu);
            r.pip = true;
        }
        // The retail price stays; its markup follows the new rate.
        if (zmenenoOdVstupu(p)) MarzeMOzCeny();
        break;
    case PoleCeny::Faktor_Bal:
    case PoleCeny::CenaZa:
        // Another pack factor or price quantity: the prices stay, their markups follow.
        if (zmenenoOdVstupu(p)) {
            PrirazkaVOzCeny();
            MarzeMOzCeny();
        }
        break;
    default:
        break;
    }
    // Each leave resets the baseline, so leaving the box a second time counts as no change.
    priVstupu_[int(p)] = v_[int(p)];
    psano_[int(p)] = false;
    return r;
}

bool CenyVyrobku::odchodCelniSazby() {
    // With no code or no tariff callback the box is accepted and Spotr_Dan is left as it is.
    if (celniSazba_.isEmpty() || !zdroje_.tarif) return true;
    const std::optional<TarifCla> t = zdroje_.tarif(celniSazba_);
    if (!t) return false;
    v_[int(PoleCeny::Spotr_Dan)] = t->Spotr_Dan;
    return true;
}

ReakceCen CenyVyrobku::PrepocetPC() {
    ReakceCen r;
    if (!zdroje_.otazka || !zdroje_.otazka(QString::fromUtf16(kOtazkaPrepocetPC))) return r;
    const Decimal g = NajdiNejnRabat();
    const Decimal q = nejvyssiMnozstevniRabat();
    const Decimal rabat = g + q;
    // Example: G 30 and Q 70 make 100, which is refused because PC_Zakl would divide by zero or go
    // negative.
    if (rabat >= kSto) {
        r.zprava = QString::fromUtf16(kSlevyNad100);
        r.odmitnuto = true;
        return r;
    }
    // PC_Zakl is chosen so that after both top rebates it equals PC_Min. Example: PC_Min 80 with
    // rabat 20 gives 80 × 100 / 80 = 100.
    const Decimal pcZakl = krok(cislo(PoleCeny::PC_Min) * kSto / (kSto - rabat), s_);
    v_[int(PoleCeny::PC_Zakl)] = pcZakl;
    const Decimal nc = NC(), f = F(), cz = CZ(), d = D();
    v_[int(PoleCeny::Kalk_Prir)] =
        f.isZero() || nc.isZero() || cz.isZero()
            ? Decimal()
            : bezNuly([&] {
                  return krok(pcZakl / cz / (nc / f) * kSto - kSto, kSetina);
              }).value_or(Decimal());
    // m is the VAT price before rounding. The markup is derived from m, and only then is MO_Cena
    // rounded, to S instead of 0.1.
    const Decimal m = pcZakl * (kJedna + d / kSto);
    if (nc.isZero())
        v_[int(PoleCeny::MO_Marze)] = k999;
    else if (f.isZero() || cz.isZero())
        v_[int(PoleCeny::MO_Marze)] = Decimal();
    else
        v_[int(PoleCeny::MO_Marze)] =
            bezNuly([&] {
                return krok(m / cz / (kJedna + d / kSto) / (nc / f) * kSto - kSto, kSetina);
            }).value_or(Decimal());
    v_[int(PoleCeny::MO_Cena)] = krok(m, s_);
    return r;
}

KontrolaCen CenyVyrobku::ClickKontrolaCen() const {
    KontrolaCen k;
    k.voCena = cislo(PoleCeny::PC_Zakl);
    // If 1 + D / 100 is 0, the retail price without VAT becomes 0 through bezNuly.
    k.moCena = bezNuly([&] {
                   return cislo(PoleCeny::MO_Cena) / (kJedna + D() / kSto);
               }).value_or(Decimal());
    ZaokrouhliDolu(k.moCena, kDesetina);
    k.maxRabat = NajdiNejnRabat();
    k.maxMnRabat = nejvyssiMnozstevniRabat();
    const Decimal podil = kSto - k.maxRabat - k.maxMnRabat;
    // Example: G 10, Q 5 and PC_Zakl 200 give podil 85 and a lowest price of 170.
    k.nejnizsiVO = krok(podil * k.voCena / kSto, s_);
    k.nejnizsiMO = krok(podil * k.moCena / kSto, s_);
    k.zadanaMinPC = cislo(PoleCeny::PC_Min);
    k.voPodMinimem = k.nejnizsiVO < k.zadanaMinPC;
    k.moPodMinimem = k.nejnizsiMO < k.zadanaMinPC;
    return k;
}

ReakceCen CenyVyrobku::kontrolaUlozeni(std::optional<PoleCeny> fokus) {
    ReakceCen r;
    // The focused box's leave rule runs first, but its focus and selection are dropped; saving
    // sets its own focus below.
    if (fokus && jePoleSPravidlemUlozeni(*fokus)) r = odchod(*fokus);
    r.fokus.reset();
    r.vybrat = false;
    // Any excise that is present, even 0, needs a volume; a blank Objem refuses the save.
    if (v_[int(PoleCeny::Spotr_Dan)] && !v_[int(PoleCeny::Objem)]) {
        r.zprava = QString::fromUtf16(kSpotrDanBezObjemu);
        r.odmitnuto = true;
        r.fokus = PoleCeny::Objem;
        return r;
    }
    if (F() <= Decimal() || CZ() <= Decimal()) {
        r.zprava = QString::fromUtf16(kFaktorACenaZa);
        r.odmitnuto = true;
        // When both F and CZ fail, the focus goes to Faktor_Bal.
        r.fokus = F() <= Decimal() ? PoleCeny::Faktor_Bal : PoleCeny::CenaZa;
    }
    return r;
}

std::optional<CenyVyrobku::Soulad> CenyVyrobku::kontrolaSouladuMO(Decimal krokMO) const {
    const Decimal nc = NC(), f = F(), cz = CZ(), d = D();
    if (nc.isZero() || f.isZero() || cz.isZero() || cislo(PoleCeny::MO_Cena).isZero() ||
        (kJedna + d / kSto).isZero())
        return std::nullopt;
    const std::optional<Decimal> mo = ceny::UrciMOCenu(nc, f, cz, cislo(PoleCeny::MO_Marze), d);
    // q and the bound are computed in double only to size the tolerance; the difference itself
    // stays in Decimal.
    const double q = std::abs((nc / f).toDouble());
    if (!mo || q == 0) return std::nullopt; // NC / F rounds to nothing: no relation to keep
    const double zaklad = std::abs(q * cz.toDouble() * (1 + d.toDouble() / 100));
    const double cena = std::abs(cislo(PoleCeny::MO_Cena).toDouble());
    // Half a retail step; the markup's step of 0.005 % and the four-place rounding of NC / F,
    // which both formulas carry over relative to it, on the base and on the price.
    const double relativne = 0.0001 + 0.0002 / q;
    // Example: krokMO 0.1, q 100, base 121 and price 145.2 give relativne 0.000102 and a bound of
    // 0.05 + 266.2 × 0.000102 + 0.001 ≈ 0.078.
    const double mez = krokMO.toDouble() / 2 + (zaklad + cena) * relativne + 0.001;
    return Soulad{(*mo - cislo(PoleCeny::MO_Cena)).abs(), Decimal::fromDouble(mez)};
}

} // namespace brix
