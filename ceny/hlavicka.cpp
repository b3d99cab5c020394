/*
 * Derives a document's header totals from per-rate sums of its items and checks a stored header
 * against them. SoucetDokladu keeps the whole-number VAT rates sorted with their summed line
 * amounts, plus the foreign and weight sums. pridej, odeber and PrepocetHlavicky move one item's
 * share in or out. hlavicka() folds the rates into three buckets, computes each bucket's base and
 * VAT, places any rounding difference and fills HodnotyHlavicky. KontrolaHlavicky calls hlavicka()
 * with the same step and compares it field by field, building the question text from the
 * differences.
 */
#include "hlavicka.h"

#include "util/numeric.h"

#include <algorithm>
#include <array>

namespace brix {

namespace {

const Decimal kDesetina = Decimal::fromRaw(Decimal::kScale / 10);
const Decimal kSetina = Decimal::fromRaw(Decimal::kScale / 100);
const Decimal kSto(100);

// The sum (base x rate) of a bucket, divided by 100 and raised to the next 0.10 away from zero:
// trunc(|s| / 10 + 0.9999) / 10 with the sign of s, s the sum of the products.
Decimal zvysNaDesetiny(Decimal soucin) {
    // Example: base 1234 at rate 21 gives s = 25914 and w = 2591.4; adding 0.9999 truncates to
    // 2592 tenths, so the VAT is 259.20. For s = 25900 the sum is exactly 2590 tenths and stays
    // 259.00.
    const Decimal w = soucin.abs() / Decimal(10);
    const std::int64_t desetin = (w + Decimal::fromRaw(9999)).truncated();
    const Decimal dph = Decimal::fromRaw(desetin * (Decimal::kScale / 10));
    // Rounding the magnitude and then restoring the sign makes a negative line's VAT mirror the
    // positive one, raised away from zero.
    return soucin < Decimal() ? -dph : dph;
}

// Per-bucket accumulator filled by hlavicka(); the array is indexed by kosSazby, so slot 0 is the
// zero rate.
struct Kos {
    Decimal castka; // the bucket's sum of line amounts
    Decimal soucin; // sum of (amount x rate)
    Decimal dph;
    Decimal zaklad;
    bool maPolozky = false;
    int sazbaNejvetsi = 0; // the rate of the largest amount in the bucket
    Decimal nejvetsi;
};

} // namespace

int kosSazby(int sazba) {
    // Example: rate 0 goes to bucket 0, rates 5 and 9 to bucket 1, and rates 10 and 21 to bucket
    // 2.
    if (sazba == 0) return 0;
    return sazba < 10 ? 1 : 2;
}

Decimal DPHZakladu(Decimal zaklad, int sazba) {
    return kosSazby(sazba) == 0 ? Decimal() : zvysNaDesetiny(zaklad * Decimal(sazba));
}

bool castkySDPH(const PopisDokladu& popis, DruhCeny druh) {
    return popis.cenaMOsDPH && druh == DruhCeny::MO;
}

SoucetDokladu::SoucetDokladu(const PopisDokladu& popis, bool castkySDPH)
    : popis_(&popis), castkySDPH_(castkySDPH) {}

void SoucetDokladu::vynuluj() {
    sazby_.clear();
    cizi_ = hmotnost_ = Decimal();
}

void SoucetDokladu::posun(int sazba, Decimal castka) {
    // A zero share changes nothing and must not create an entry.
    if (castka.isZero()) return;
    // sazby_ stays sorted by rate, so lower_bound finds either the existing entry or the insert
    // position; hlavicka() relies on this ascending order to settle its ties.
    auto it = std::lower_bound(sazby_.begin(), sazby_.end(), sazba,
                               [](const std::pair<int, Decimal>& s, int t) { return s.first < t; });
    if (it != sazby_.end() && it->first == sazba) {
        it->second += castka;
        // A rate whose sum returns to zero is removed, so sazby() never lists it and its bucket
        // does not count as holding items.
        if (it->second.isZero()) sazby_.erase(it);
    } else {
        sazby_.insert(it, {sazba, castka});
    }
}

void SoucetDokladu::pridej(const PodilPolozky& p) {
    posun(p.sazba, p.castka);
    cizi_ += p.cizi;
    hmotnost_ += p.hmotnost;
}

void SoucetDokladu::odeber(const PodilPolozky& p) {
    posun(p.sazba, -p.castka);
    cizi_ -= p.cizi;
    hmotnost_ -= p.hmotnost;
}

HodnotyHlavicky SoucetDokladu::PrepocetHlavicky(const PodilPolozky& puvodni,
                                                const PodilPolozky& nova, Decimal krokHlavicky) {
    // The same call serves a new item (zero puvodni) and a deleted one (zero nova).
    odeber(puvodni);
    pridej(nova);
    return hlavicka(krokHlavicky);
}

HodnotyHlavicky SoucetDokladu::hlavicka(Decimal krokHlavicky) const {
    std::array<Kos, 3> kose;
    for (const auto& [sazba, castka] : sazby_) {
        Kos& k = kose[kosSazby(sazba)];
        k.maPolozky = true;
        k.castka += castka;
        // Ascending rates: an equal amount of a higher rate takes over.
        if (castka.abs() >= k.nejvetsi) {
            k.nejvetsi = castka.abs();
            k.sazbaNejvetsi = sazba;
        }
        // The zero bucket gets only its amount; no VAT is accumulated for it.
        if (kosSazby(sazba) == 0) continue;
        if (castkySDPH_) {
            const Decimal delitel = kSto + Decimal(sazba);
            // Example: A = 121 at rate 21 gives 121 - 121 / 121 x 100 = 21 of VAT. The divisor can
            // only be zero for a rate of -100.
            if (!delitel.isZero()) k.dph += castka - castka / delitel * kSto;
        } else {
            // Products are summed here and rounded once per bucket, so several rates in one bucket
            // are rounded together rather than each on its own.
            k.soucin += castka * Decimal(sazba);
        }
    }
    kose[0].zaklad = kose[0].castka;
    for (int b = 1; b < 3; ++b) {
        Kos& k = kose[b];
        if (castkySDPH_) {
            Decimal nahoru = k.castka;
            // Example: a bucket amount of 121.04 rounds up to 121.10; with 21.00 of VAT the base
            // is 100.10.
            ZaokrouhliNahoru(nahoru, kDesetina);
            k.zaklad = nahoru - k.dph;
        } else {
            k.zaklad = k.castka;
            k.dph = zvysNaDesetiny(k.soucin);
        }
    }

    HodnotyHlavicky h;
    // Only families that round the total get a rounding difference; otherwise HPKU_Kc stays zero.
    if (popis_->kontrola.zaokrouhlovaciRozdil) {
        Decimal celkem;
        for (const Kos& k : kose)
            celkem += k.zaklad + k.dph;
        Decimal zaokrouhleno = celkem;
        ZaokrouhliKrok(zaokrouhleno, krokHlavicky);
        const Decimal rozdil = zaokrouhleno - celkem;
        // The bucket of the largest base; ties to the higher rates.
        int kam = -1;
        // Scanning from bucket 2 downward with a strict comparison keeps the higher bucket when
        // the bases are equal.
        for (int b = 2; b >= 0; --b)
            if (!kose[b].zaklad.isZero() &&
                (kam < 0 || kose[b].zaklad.abs() > kose[kam].zaklad.abs()))
                kam = b;
        // When every base is zero, the highest bucket that still holds items takes the difference;
        // with no items at all nothing is placed.
        for (int b = 2; b >= 0 && kam < 0; --b)
            if (kose[b].maPolozky) kam = b;
        if (!rozdil.isZero() && kam >= 0) {
            Kos& k = kose[kam];
            Decimal podil;
            const Decimal delitel = kSto + Decimal(k.sazbaNejvetsi);
            // Bucket 0 takes the whole difference as base. Example for another bucket: a
            // difference of 0.40 at rate 21 gives 0.40 x 21 / 121 = 0.0694, which rounds to 0.07
            // of VAT and leaves 0.33 of base.
            if (kam > 0 && !delitel.isZero()) {
                podil = rozdil * Decimal(k.sazbaNejvetsi) / delitel;
                ZaokrouhliKrok(podil, kSetina);
            }
            k.zaklad += rozdil - podil;
            k.dph += podil;
            h.HPKU_Kc = rozdil;
        }
    }
    h.Zaklad0 = kose[0].zaklad;
    h.DPH0 = Decimal();
    h.Zaklad1 = kose[1].zaklad;
    h.DPH1 = kose[1].dph;
    h.Zaklad2 = kose[2].zaklad;
    h.DPH2 = kose[2].dph;
    h.Zaklad = h.Zaklad0 + h.Zaklad1 + h.Zaklad2;
    h.DPH = h.DPH1 + h.DPH2;
    h.Cena_Celk = h.Zaklad + h.DPH;
    h.Cena_Cizi = cizi_;
    h.Hmotnost = hmotnost_;
    return h;
}

VysledekKontroly KontrolaHlavicky(const SoucetDokladu& zPolozek, const HodnotyHlavicky& ulozena,
                                  Decimal krokHlavicky) {
    VysledekKontroly r;
    // The right header is derived with the caller's step, so a header written by PrepocetHlavicky
    // with that same step compares equal.
    r.spravne = zPolozek.hlavicka(krokHlavicky);
    const HodnotyHlavicky& s = r.spravne;
    const PopisDokladu& popis = zPolozek.popis();
    const PravidloKontroly& k = popis.kontrola;
    const PoleHlavicky& pole = popis.pole;
    QStringList casti;
    auto porovnej = [&casti](const QString& nazevPole, Decimal ma, Decimal spravne,
                             const char* text) {
        // Fields the family leaves unnamed are never compared or reported.
        if (nazevPole.isEmpty() || ma == spravne) return;
        casti << QString::fromUtf8(text) + spravne.toShortString() + QStringLiteral(", opravit ?");
    };
    porovnej(pole.Zaklad, ulozena.Zaklad, s.Zaklad, "Nesprávný základ v hlavičce,správně :");
    porovnej(pole.DPH, ulozena.DPH, s.DPH, "Nesprávné DPH v hlavičce, správně:");
    porovnej(pole.Cena_Celk, ulozena.Cena_Celk, s.Cena_Celk, "Nesprávná cena celkem, správně :");
    if (k.ciziAHmotnost) {
        porovnej(pole.Cena_Cizi, ulozena.Cena_Cizi, s.Cena_Cizi, "Nesprávná cena celkem:");
        porovnej(pole.Hmotnost, ulozena.Hmotnost, s.Hmotnost,
                 "Nesprávná hmotnost v hlavičce,správně :");
    }
    // The bucket split is compared whatever fields the family names, so a header with right totals
    // but a wrong split still counts as a difference.
    const bool kose = ulozena.Zaklad0 != s.Zaklad0 || ulozena.DPH0 != s.DPH0 ||
                      ulozena.Zaklad1 != s.Zaklad1 || ulozena.DPH1 != s.DPH1 ||
                      ulozena.Zaklad2 != s.Zaklad2 || ulozena.DPH2 != s.DPH2;
    const bool zaokrouhleni =
        k.zaokrouhlovaciRozdil && !pole.HPKU_Kc.isEmpty() && ulozena.HPKU_Kc != s.HPKU_Kc;
    r.rozdil = !casti.isEmpty() || kose || zaokrouhleni;
    // That case gets its own single question because no field text was produced for it.
    if (r.rozdil && casti.isEmpty())
        casti << QStringLiteral("Nesprávné rozdělení základu a DPH podle sazeb v hlavičce, "
                                "opravit ?");
    r.text = casti.join(k.oddelovac);
    if (r.rozdil && k.zaokrouhlovaciRozdil && !s.HPKU_Kc.isZero())
        r.text += QStringLiteral(" Zaokrouhlovací rozdíl");
    return r;
}

} // namespace brix
