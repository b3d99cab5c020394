// The pricing engine's pricing of the entry controller (delivery notes, invoices, cash sales,
// orders, goods received): the item from its product (NactiVyrobek), the quantity left
// (ZmenaMnozstvi), a price box left (RucniZmenaCeny), the item saved (PredUlozenimPolozky) and
// the header's VAT buckets kept by the open document's sums (SoucetDokladu), all over
// CenyDataCis and the family's PopisDokladu. The item fields are the family's description's;
// the controller names none of them.
#include "ceny_datacis.h"
#include "datacis.h"
#include "rizeni_dokladu.h"
#include "rodina.h"
#include "spotrebni_dan.h"

namespace brix::doklad {

namespace {

// Each of these names is both an item field and a box of the entry form; prevezmi pairs it with
// the PolozkaCeny member of the same name, so a name added here also needs a row there.
const QString kMnozstvi = QStringLiteral("Mnozstvi");
const QString kPC_Zakl = QStringLiteral("PC_Zakl");
const QString kRabat = QStringLiteral("Rabat");
const QString kPC_Netto = QStringLiteral("PC_Netto");
const QString kCena_Cizi = QStringLiteral("Cena_Cizi");

// Keeps three caches across calls for the open document: the rounding steps (keyed by the header's
// CIS_UCTU), the document's sums (keyed by CIS_UCTU and price type) and the item's share as it was
// before editing (puvodni_). It also holds a surcharge waiting for the item to be saved.
class CeneniProdejeImpl : public CeneniDokladu {
public:
    explicit CeneniProdejeImpl(const PopisDokladu& popis) : popis_(popis) {}

    QStringList poleVstupu() const override {
        return {kMnozstvi, kPC_Zakl, kRabat, kPC_Netto, kCena_Cizi};
    }

    // The net unit price typed; the base price follows from it at the item's rebate.
    QStringList polaCeny() const override { return {kPC_Netto}; }

    // The return value only reports whether the account kind exists; the steps are read and
    // applied either way. The cached sums are dropped, so the next soucetDokladu reloads them from
    // the stored items.
    bool nastavZaokrouhleni(RizeniDokladu& r) override {
        const bool nalezen = r.ceny().druhUctu(popis_, r.hlavicka()).has_value();
        kroky_ = r.ceny().NastavZaokrouhleni(popis_, r.hlavicka());
        krokyCislo_ = sklad::cisloPole(r.hlavicka(), QStringLiteral("CIS_UCTU"));
        krokyNastaveny_ = true;
        r.setKroky(kroky_.polozky, kroky_.hlavicky);
        soucet_.reset();
        return nalezen;
    }

    // The engine may change the header's branch while choosing the product; it is written back
    // only when the family's description has a branch field. The surcharge the product brings is
    // kept until poUlozeniPolozky, because it needs the saved item's number.
    void nactiVyrobek(RizeniDokladu& r) override {
        Table& h = r.hlavicka();
        HlavickaProCeny hp = r.ceny().ctiHlavickuProCeny(popis_, h);
        PolozkaCeny p = r.ceny().ctiPolozku(r.polozky());
        const VysledekNacteni v = r.ceny().NactiVyrobek(popis_, hp, p, kroky(r));
        if (v.oborZmenen && !popis_.pole.Cis_Obor.isEmpty())
            h.field(popis_.pole.Cis_Obor).setInteger(*hp.Cis_Obor);
        r.ceny().zapisPolozku(r.polozky(), p);
        prirazka_ = v.prirazka;
    }

    void opusteno(RizeniDokladu& r, const QString& pole, const PoleVstupu& vstup) override {
        const HlavickaProCeny hp = r.ceny().ctiHlavickuProCeny(popis_, r.hlavicka());
        PolozkaCeny p = r.ceny().ctiPolozku(r.polozky());
        prevezmi(p, vstup);
        // A quantity change gets both the quantity before editing (puvodniMnozstvi) and the one
        // now typed, so the engine can work from the difference.
        if (pole == kMnozstvi) {
            r.ceny().ZmenaMnozstvi(popis_, p, hp, klic(r), r.puvodniMnozstvi(), p.Mnozstvi,
                                   kroky(r));
        } else {
            // Any box name not matched below, kPC_Zakl included, counts as a change of the base
            // price.
            RucniZmena z = RucniZmena::PC_Zakl;
            if (pole == kRabat)
                z = RucniZmena::Rabat;
            else if (pole == kPC_Netto)
                z = RucniZmena::PC_Netto;
            else if (pole == kCena_Cizi)
                z = RucniZmena::Cena_Cizi;
            r.ceny().RucniZmenaCeny(popis_, z, p, hp, kroky(r));
        }
        r.ceny().zapisPolozku(r.polozky(), p);
    }

    void prepocetPolozky(RizeniDokladu& r, const PoleVstupu& vstup) override {
        const HlavickaProCeny hp = r.ceny().ctiHlavickuProCeny(popis_, r.hlavicka());
        PolozkaCeny p = r.ceny().ctiPolozku(r.polozky());
        prevezmi(p, vstup);
        PrepocetPolozky(popis_, hp.druhCeny, p, kroky(r));
        r.ceny().zapisPolozku(r.polozky(), p);
    }

    void predUlozenim(RizeniDokladu& r, const PoleVstupu& vstup) override {
        const HlavickaProCeny hp = r.ceny().ctiHlavickuProCeny(popis_, r.hlavicka());
        PolozkaCeny p = r.ceny().ctiPolozku(r.polozky());
        prevezmi(p, vstup);
        r.ceny().PredUlozenimPolozky(popis_, p, hp, klic(r), r.puvodniMnozstvi(), kroky(r));
        r.ceny().zapisPolozku(r.polozky(), p);
    }

    // The excise surcharge of a newly chosen product, and every surcharge of the item following
    // its quantity, written with the item.
    void poUlozeniPolozky(RizeniDokladu& r) override {
        // The pending surcharge is added once and then cleared, so saving the same item again does
        // not add it twice. The excise tax is recomputed on every save from the stored product
        // number and quantity.
        if (popis_.prirazky.isEmpty()) return;
        Table& p = r.polozky();
        const qint64 cis = sklad::cisloPole(p, QStringLiteral("CIS_UCTU"));
        const int porCis = int(sklad::cisloPole(p, QStringLiteral("PorCis")));
        if (prirazka_) {
            r.ceny().pridejPrirazku(popis_, cis, porCis, *prirazka_);
            prirazka_.reset();
        }
        PrepocetSpotrebniDane(r.dm().database(), cis, porCis,
                              sklad::cisloPole(p, QStringLiteral("Cis_Vyr")),
                              sklad::castkaPole(p, kMnozstvi));
    }

    void pamatujPolozku(RizeniDokladu& r, bool nova) override {
        // Loads the sums, if not yet loaded, before the item changes, so they match the share
        // remembered next. A new item remembers an empty share, so prepocetHlavicky adds all of
        // it.
        soucetDokladu(r);
        puvodni_ = nova ? PodilPolozky{} : r.ceny().ctiPolozku(r.polozky()).podil();
        if (nova) prirazka_.reset();
    }

    void prepocetHlavicky(RizeniDokladu& r, bool odebrat) override {
        SoucetDokladu& s = soucetDokladu(r);
        const PodilPolozky nova =
            odebrat ? PodilPolozky{} : r.ceny().ctiPolozku(r.polozky()).podil();
        // The header moves by the difference only. Example: an item's share goes from 100 to 150,
        // so the header rises by 50. Storing nova as puvodni_ makes a repeated call move it by 0.
        // Removing an item passes an empty share, which takes the whole old share off.
        const HodnotyHlavicky hodnoty = s.PrepocetHlavicky(puvodni_, nova, kroky(r).hlavicky);
        r.ceny().zapisHodnotyHlavicky(popis_, r.hlavicka(), hodnoty);
        puvodni_ = nova;
    }

    bool kontrolaHlavicky(RizeniDokladu& r) override {
        // Drops the cached sums so that any later use reads them again from the stored items.
        soucet_.reset();
        return r.ceny().KontrolaHlavicky(popis_, r.hlavicka(), nullptr, kroky(r).hlavicky, false);
    }

    void souctyZPolozek(RizeniDokladu& r) override {
        // The reset forces a fresh read of the stored items before the header is rewritten from
        // them.
        soucet_.reset();
        r.ceny().zapisHodnotyHlavicky(popis_, r.hlavicka(),
                                      soucetDokladu(r).hlavicka(kroky(r).hlavicky));
    }

    void zapomen() override { soucet_.reset(); }

    PoleVstupu poleZPolozky(const RizeniDokladu& r) const override {
        const Table& p = r.polozky();
        PoleVstupu v;
        for (const QString& pole : poleVstupu())
            v.nastav(pole, sklad::castkaPole(p, pole).toShortString());
        return v;
    }

private:
    // The values of the boxes into the item.
    static void prevezmi(PolozkaCeny& p, const PoleVstupu& vstup) {
        const std::pair<const QString*, Decimal PolozkaCeny::*> pole[] = {
            {&kMnozstvi, &PolozkaCeny::Mnozstvi},
            {&kPC_Zakl, &PolozkaCeny::PC_Zakl},
            {&kRabat, &PolozkaCeny::Rabat},
            {&kPC_Netto, &PolozkaCeny::PC_Netto},
            {&kCena_Cizi, &PolozkaCeny::Cena_Cizi}};
        // Only the boxes present in vstup overwrite the item; the other members keep the values
        // read from the record.
        for (const auto& [nazev, clen] : pole)
            if (vstup.ma(*nazev)) p.*clen = vstup.hodnota(*nazev);
    }

    QString klic(const RizeniDokladu& r) const {
        return sklad::textPole(r.polozky(), r.posilani().klicVyrobku);
    }

    // The steps of the document's kind, read once per document.
    const KrokyDokladu& kroky(RizeniDokladu& r) {
        const qint64 cislo = sklad::cisloPole(r.hlavicka(), QStringLiteral("CIS_UCTU"));
        // Switching to another document changes CIS_UCTU, so that document's kind steps are read
        // again.
        if (!krokyNastaveny_ || cislo != krokyCislo_) nastavZaokrouhleni(r);
        return kroky_;
    }

    // The open document's sums, read from its stored items once per document and kept by every
    // change the controller makes.
    SoucetDokladu& soucetDokladu(RizeniDokladu& r) {
        Table& h = r.hlavicka();
        const qint64 cislo = sklad::cisloPole(h, QStringLiteral("CIS_UCTU"));
        const QString druhCeny = sklad::textPole(h, popis_.pole.Druh_Ceny);
        // Changing the header's price type also forces a reload, even within the same document.
        if (!soucet_ || cislo != cisloSouctu_ || druhCeny != druhCenySouctu_) {
            soucet_ = std::make_unique<SoucetDokladu>(r.ceny().nactiSoucet(popis_, h));
            cisloSouctu_ = cislo;
            druhCenySouctu_ = druhCeny;
        }
        return *soucet_;
    }

    // A reference: the family's description must outlive this object.
    const PopisDokladu& popis_;
    KrokyDokladu kroky_;
    bool krokyNastaveny_ = false;
    qint64 krokyCislo_ = 0;
    std::unique_ptr<SoucetDokladu> soucet_;
    qint64 cisloSouctu_ = 0;
    QString druhCenySouctu_;
    PodilPolozky puvodni_;
    std::optional<PrirazkaSD> prirazka_;
};

} // namespace

TvorbaCeneni CeneniProdeje(const PopisDokladu& popis) {
    // The factory captures popis by reference, so the description must outlive the factory and
    // every object it makes.
    return [&popis] { return std::make_unique<CeneniProdejeImpl>(popis); };
}

VlastnostiDokladu VlastnostiProdeje(const PopisDokladu& popis) {
    VlastnostiDokladu v;
    v.ceneni = CeneniProdeje(popis);
    // The header's warehouse field is the one the family's description names as Cis_Sklad.
    v.poleSkladuHlavicky = popis.pole.Cis_Sklad;
    return v;
}

} // namespace brix::doklad
