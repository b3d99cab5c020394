// The stock documents' pricing of the entry controller (receipts, issues and transfers): the
// base price of the header's price type, the rebate of the product's group, the display and the
// stock price, their line totals divided by the price factor, and the header's totals as the
// sums of the items' line totals. Moved here from the controller, which now reads it through
// CeneniDokladu like any family's pricing.
#include "ceny_datacis.h"
#include "datacis.h"
#include "platform.h"
#include "rizeni_dokladu.h"
#include "rodina.h"
#include "util/numeric.h"

#include <map>

namespace brix::doklad {

namespace {

const QString kMnozstvi = QStringLiteral("Mnozstvi");
const QString kZaklad = QStringLiteral("Zakl_Cena_Zobr");
const QString kCenaZobr = QStringLiteral("Cena_Zobr");
const QString kRabat = QStringLiteral("Rabat");
const QString kCenaSkl = QStringLiteral("Cena_Skl");
// Faktor is the price factor that MO, VO and NC line totals are divided by in RadkyPolozkySkladu.
const QString kFaktor = QStringLiteral("Faktor");

Decimal castka(const Table& t, const QString& pole) {
    return sklad::castkaPole(t, pole);
}

void nastavCastku(Table& t, const QString& pole, Decimal d) {
    const int i = t.fieldIndex(pole);
    // A field the table lacks is skipped without notice. The value is stored as a double.
    if (i >= 0) t.setFieldValue(i, d.toDouble());
}

// ZaokrouhliKrok rounds its argument in place; this helper returns the rounded copy instead.
Decimal zaokrouhleno(Decimal x, Decimal krok) {
    ZaokrouhliKrok(x, krok);
    return x;
}

// Writers call edit() only when the record is not already being edited or inserted.
bool upravovana(const Table& t) {
    return t.state() == TableState::Edit || t.state() == TableState::Insert;
}

// The rebate of the product's rebate group (TableVyr current) for the header's branch, which
// must lie in 1..20 (else it becomes 1, with the warning).
Decimal rabatSkupiny(RizeniDokladu& r) {
    TDataCis& dm = r.dm();
    Table& h = r.hlavicka();
    Table& vyr = *dm.TableVyr;
    const QVariant skupina = vyr.fieldValue(vyr.fieldIndex(QStringLiteral("Cis_RabSkp")));
    std::optional<RabatniSkupina> g;
    // A null group leaves g empty. The message then carries an empty text, and the rebate returned
    // is zero.
    if (!skupina.isNull()) g = r.ceny().rabatniSkupina(int(skupina.toLongLong()));
    if (!g) {
        UkazZpravyCeny(
            {{DruhZpravyCeny::RabatniSkupinaNenalezena,
              skupina.isNull() ? QString() : QString::number(skupina.toLongLong()), QDate()}});
        return Decimal();
    }
    int obor = int(sklad::cisloPole(h, QStringLiteral("Cis_Obor")));
    // A branch of 0 or 25, for example, is shown as a warning, replaced by 1, and written into the
    // header.
    if (obor < 1 || obor > 20) {
        UkazZpravyCeny({{DruhZpravyCeny::OborMimoRozsah,
                         sklad::textPole(h, QStringLiteral("Cis_Obor")), QDate()}});
        obor = 1;
        if (!upravovana(h)) h.edit();
        h.field(QStringLiteral("Cis_Obor")).setInteger(1);
    }
    // The branch is numbered from 1, so branch 3 takes Rabat[2].
    return g->Rabat[size_t(obor - 1)];
}

QString druhCeny(const RizeniDokladu& r) {
    // Trimmed and upper-cased, so " vo" compares equal to "VO".
    return sklad::textPole(r.hlavicka(), QStringLiteral("Druh_Ceny")).trimmed().toUpper();
}

class CeneniSkladuImpl : public CeneniDokladu {
public:
    explicit CeneniSkladuImpl(PravidlaSkladu p) : p_(std::move(p)) {}

    QStringList poleVstupu() const override { return {kMnozstvi, kCenaZobr, kRabat, kCenaSkl}; }
    // A receipt's goods are displayed and enter the stock at the price typed.
    QStringList polaCeny() const override { return {kCenaZobr, kCenaSkl}; }

    bool nastavZaokrouhleni(RizeniDokladu& r) override {
        Table& h = r.hlavicka();
        Table& druhy = r.soukroma(QStringLiteral("Ciselnik\\Druhy_uctu"));
        // The kind is found by the family's account type together with the header's DRUH, in the
        // controller's private copy of the kinds table.
        if (!druhy.findKey({r.rodina().typUctu, sklad::textPole(h, QStringLiteral("DRUH"))})) {
            UkazZpravyCeny({{DruhZpravyCeny::NeexistujiciDruh, QString(), QDate()}});
            // When the kind is missing, both steps are still set, from fixed raw values, before
            // false is returned.
            r.setKroky(Decimal::fromRaw(1000), Decimal::fromRaw(1000));
            return false;
        }
        r.setKroky(castka(druhy, QStringLiteral("ZaokrPol")),
                   castka(druhy, QStringLiteral("ZaokrHla")));
        // An empty price type on the header takes the kind's default.
        if (sklad::textPole(h, QStringLiteral("Druh_Ceny")).isEmpty()) {
            if (!upravovana(h)) h.edit();
            h.field(QStringLiteral("Druh_Ceny"))
                .setString(sklad::textPole(druhy, QStringLiteral("Druh_ceny")));
        }
        return true;
    }

    // The base price of the header's type, the rebate of the product's group for wholesale and
    // retail prices, the display price after it; the stock price.
    void nactiVyrobek(RizeniDokladu& r) override {
        Table& p = r.polozky();
        const CenaDleDruhu c = r.ceny().CenaVyrobkuDleDruhu(
            sklad::textPole(r.hlavicka(), QStringLiteral("Druh_Ceny")), QString(), r.krokPolozky(),
            sklad::textPole(p, QStringLiteral("Cis_Sklad")));
        nastavCastku(p, kZaklad, c.cena);
        nastavCastku(p, kFaktor, c.faktor);
        const QString druh = druhCeny(r);
        Decimal rabat;
        // Only the VO and MO price types get the group rebate; every other type keeps a zero
        // rebate. Example: base price 200 with a rebate of 15 gives 200 × 85 / 100 = 170, rounded
        // by the item step.
        if (druh == QLatin1String("VO") || druh == QLatin1String("MO")) rabat = rabatSkupiny(r);
        nastavCastku(p, kRabat, rabat);
        const Decimal zobr = zaokrouhleno(
            castka(p, kZaklad) * (Decimal(100) - rabat) / Decimal(100), r.krokPolozky());
        nastavCastku(p, kCenaZobr, zobr);
        Decimal skl = zobr;
        if (p_.prumernaSkladova) {
            // An issue leaves at the average stock price of its warehouse.
            const Decimal krok = r.posilani().krokSkladKarty;
            skl = zaokrouhleno(
                r.ceny()
                    .CenaVyrobkuDleDruhu(QStringLiteral("IP"), QString(), krok,
                                         sklad::textPole(p, QStringLiteral("Cis_Sklad")))
                    .cena,
                krok);
        }
        nastavCastku(p, kCenaSkl, skl);
        // The line totals are recomputed from the values just written to the item.
        prepocetPolozky(r, poleZPolozky(r));
    }

    void opusteno(RizeniDokladu& r, const QString& pole, const PoleVstupu& vstup) override {
        Table& p = r.polozky();
        PoleVstupu v = vstup;
        if (pole == kCenaZobr) {
            const Decimal cena = vstup.hodnota(kCenaZobr);
            const Decimal zaklad = castka(p, kZaklad);
            if (zaklad.isZero()) {
                // Without a base price the typed price is the base, with no rebate.
                nastavCastku(p, kZaklad, cena);
                nastavCastku(p, kRabat, Decimal());
            } else {
                // The rebate follows from the typed price. Example: base 200 and typed 170 give
                // 100 − 85 = 15.
                nastavCastku(p, kRabat,
                             zaokrouhleno(Decimal(100) - cena / zaklad * Decimal(100),
                                          Decimal::fromRaw(100)));
            }
        } else if (pole == kRabat) {
            const Decimal rabat = vstup.hodnota(kRabat);
            nastavCastku(p, kRabat, rabat);
            // The display price derived from the base is rounded by the settings' ZaokrCen, not
            // the item step, and replaces the typed display box in the values passed on.
            v.nastav(kCenaZobr,
                     zaokrouhleno(castka(p, kZaklad) * (Decimal(100) - rabat) / Decimal(100),
                                  r.nastaveni().ZaokrCen)
                         .toShortString());
        }
        // The controller's recomputation receives the boxes with any derived display price.
        r.PrepocetPolozky(v);
    }

    void prepocetPolozky(RizeniDokladu& r, const PoleVstupu& vstup) override {
        // Dividing by the factor rounds to ZaokrCen when deleniZaokrCen is set; otherwise it uses
        // the item step.
        PrepocetPolozkySkladu(r.polozky(), vstup, druhCeny(r), r.krokPolozky(),
                              p_.deleniZaokrCen ? r.nastaveni().ZaokrCen : r.krokPolozky(),
                              p_.zaokrouhlitSklad);
    }

    void predUlozenim(RizeniDokladu& r, const PoleVstupu& vstup) override {
        r.PrepocetPolozky(vstup);
    }

    void pamatujPolozku(RizeniDokladu& r, bool nova) override {
        puvodni_.clear();
        for (const sklad::Soucet& s : p_.soucty)
            puvodni_[s.polozka] = nova ? Decimal() : castka(r.polozky(), s.polozka);
    }

    void prepocetHlavicky(RizeniDokladu& r, bool odebrat) override {
        Table& h = r.hlavicka();
        for (const sklad::Soucet& s : p_.soucty) {
            const Decimal nova = odebrat ? Decimal() : castka(r.polozky(), s.polozka);
            // Each header total changes by new minus remembered. Example: a line going from 300 to
            // 350 moves a total of 1000 to 1050; removing the line subtracts 300.
            nastavCastku(h, s.hlavicka, castka(h, s.hlavicka) + nova - puvodni_[s.polozka]);
            puvodni_[s.polozka] = nova;
        }
    }

    bool kontrolaHlavicky(RizeniDokladu& r) override {
        Table& h = r.hlavicka();
        const sklad::SouctyPolozek sumy = soucty(r);
        // The stock total's question, replaced by the display total's when both differ.
        QString otazka;
        for (size_t i = 0; i < p_.soucty.size(); ++i) {
            const Decimal ma = castka(h, p_.soucty[i].hlavicka);
            // A header total within kToleranceVstupu of the items' sum counts as correct.
            if ((ma - sumy.suma(i)).abs() <= sklad::kToleranceVstupu) continue;
            const bool skladova = p_.soucty[i].polozka == QLatin1String("Cena_SklC");
            if (skladova && !otazka.isEmpty()) continue;
            otazka =
                (skladova ? QStringLiteral("Nesprávná skladová cena v hlavičce,správně :")
                          : QStringLiteral("Nesprávná zobrazovaná cena v hlavičce,správně :")) +
                sumy.suma(i).toShortString() + QStringLiteral(", opravit ?");
        }
        if (otazka.isEmpty()) return true;
        if (!Platform::current().askYesNo(otazka)) return false;
        try {
            Database::Transaction tr(r.dm().database());
            if (!upravovana(h)) h.edit();
            // Once the user agrees, every total is rewritten from the items, including totals that
            // were already within tolerance.
            for (size_t i = 0; i < p_.soucty.size(); ++i)
                nastavCastku(h, p_.soucty[i].hlavicka, sumy.suma(i));
            h.post();
            tr.commit();
        } catch (const Abort&) {
            return false;
        } catch (const StorageError& e) {
            Platform::current().error(e.message());
            return false;
        }
        return true;
    }

    void souctyZPolozek(RizeniDokladu& r) override {
        // Unlike kontrolaHlavicky, this asks nothing and neither posts nor opens a transaction; it
        // only sets the header fields.
        const sklad::SouctyPolozek sumy = soucty(r);
        for (size_t i = 0; i < p_.soucty.size(); ++i)
            nastavCastku(r.hlavicka(), p_.soucty[i].hlavicka, sumy.suma(i));
    }

    PoleVstupu poleZPolozky(const RizeniDokladu& r) const override {
        const Table& p = r.polozky();
        PoleVstupu v;
        for (const QString& pole : poleVstupu())
            v.nastav(pole, castka(p, pole).toShortString());
        return v;
    }

    bool precenPodleOboru(RizeniDokladu& r, PoleVstupu& vstup) override {
        const Decimal rabat = rabatSkupiny(r);
        nastavCastku(r.polozky(), kRabat, rabat);
        vstup = poleZPolozky(r);
        // The display box gets the item's current display price reduced by the new rebate.
        // Example: 170 at a rebate of 10 gives 153, rounded by the item step.
        vstup.nastav(kCenaZobr, zaokrouhleno(castka(r.polozky(), kCenaZobr) *
                                                 (Decimal(100) - rabat) / Decimal(100),
                                             r.krokPolozky())
                                    .toShortString());
        return true;
    }

    // The display and stock prices are multiplied by koeficient. Example: 100 × 1.21 = 121. The
    // quantity is kept, and the line totals are recomputed directly on the given record p.
    void pridejDPH(RizeniDokladu& r, Table& p, Decimal koeficient) override {
        const Decimal setina = Decimal::fromRaw(100);
        PoleVstupu v;
        v.nastav(kMnozstvi, castka(p, kMnozstvi).toShortString());
        v.nastav(kCenaZobr,
                 zaokrouhleno(castka(p, kCenaZobr) * koeficient, setina).toShortString());
        v.nastav(kCenaSkl, zaokrouhleno(castka(p, kCenaSkl) * koeficient, setina).toShortString());
        PrepocetPolozkySkladu(p, v, druhCeny(r), r.krokPolozky(),
                              p_.deleniZaokrCen ? r.nastaveni().ZaokrCen : r.krokPolozky(),
                              p_.zaokrouhlitSklad);
    }

private:
    // The sums of the document's stored items.
    sklad::SouctyPolozek soucty(RizeniDokladu& r) const {
        const int cislo = int(sklad::cisloPole(r.hlavicka(), QStringLiteral("CIS_UCTU")));
        Table& polozky = r.soukroma(r.rodina().polozky);
        // Narrows the private items table to the current document's number, so the sums cover only
        // that document's stored items.
        polozky.setRange({cislo}, {cislo});
        sklad::SouctyPolozek sumy(p_.soucty);
        for (polozky.first(); !polozky.eof() && polozky.hasRecord(); polozky.next())
            sumy.pridej(polozky);
        return sumy;
    }

    PravidlaSkladu p_;
    std::map<QString, Decimal> puvodni_; // item field -> its total as remembered
};

} // namespace

// The rules are captured by value, so each object made gets its own copy.
TvorbaCeneni CeneniSkladu(PravidlaSkladu pravidla) {
    return [pravidla] { return std::make_unique<CeneniSkladuImpl>(pravidla); };
}

VlastnostiDokladu VlastnostiSkladu(PravidlaSkladu pravidla) {
    VlastnostiDokladu v;
    v.ceneni = CeneniSkladu(std::move(pravidla));
    // Pairs of field names for the product; only the first pair's two names differ, and only in
    // case.
    v.poleVyrobku = {{"Cis_Vyr", "Cis_vyr"},   {"ObjCis", "ObjCis"},     {"Nazev", "Nazev"},
                     {"Kod_Ozn1", "Kod_Ozn1"}, {"Kod_Ozn2", "Kod_Ozn2"}, {"Kod_Ozn3", "Kod_Ozn3"},
                     {"DruhMn", "DruhMn"}};
    return v;
}

// The display unit price is rounded to the item step, and each line total is the quantity times
// its unit price. The stock unit price itself is never rounded here.
RadkySkladu RadkyPolozkySkladu(Decimal q, Decimal cenaZobr, Decimal cenaSkl, Decimal faktor,
                               const QString& druhCeny, Decimal krokPolozky, Decimal krokDeleni,
                               bool zaokrouhlitSklad) {
    RadkySkladu r;
    r.cenaZobr = zaokrouhleno(cenaZobr, krokPolozky);
    r.zobrC = q * r.cenaZobr;
    r.sklC = q * cenaSkl;
    const QString druh = druhCeny.trimmed().toUpper();
    // Example: quantity 4 at 25 with factor 10 gives 100 / 10 = 10, which is then rounded by the
    // division step.
    if (druh == QLatin1String("MO") || druh == QLatin1String("VO") || druh == QLatin1String("NC")) {
        // The lines for the factor's units; a factor of 0 makes both 0.
        r.zobrC = zaokrouhleno(ZaJednotku(r.zobrC, faktor).value_or(Decimal()), krokDeleni);
        r.sklC = zaokrouhleno(ZaJednotku(r.sklC, faktor).value_or(Decimal()), krokDeleni);
    }
    // The display line is always rounded again by the item step; the stock line is rounded only
    // when zaokrouhlitSklad is set.
    r.zobrC = zaokrouhleno(r.zobrC, krokPolozky);
    if (zaokrouhlitSklad) r.sklC = zaokrouhleno(r.sklC, krokPolozky);
    return r;
}

void PrepocetPolozkySkladu(Table& p, const PoleVstupu& pole, const QString& druhCeny,
                           Decimal krokPolozky, Decimal krokDeleni, bool zaokrouhlitSklad) {
    const Decimal q = pole.hodnota(kMnozstvi);
    const Decimal skl = pole.hodnota(kCenaSkl);
    const RadkySkladu r = RadkyPolozkySkladu(q, pole.hodnota(kCenaZobr), skl, castka(p, kFaktor),
                                             druhCeny, krokPolozky, krokDeleni, zaokrouhlitSklad);
    // The display price is stored rounded, while the stock price is stored exactly as given in the
    // boxes.
    nastavCastku(p, kMnozstvi, q);
    nastavCastku(p, kCenaZobr, r.cenaZobr);
    nastavCastku(p, QStringLiteral("Cena_ZobrC"), r.zobrC);
    nastavCastku(p, kCenaSkl, skl);
    nastavCastku(p, QStringLiteral("Cena_SklC"), r.sklC);
}

} // namespace brix::doklad
