// The registry of the document families: every descriptor once, in the order of the menu. A
// further family is its descriptor file, its line here and its forms.
#include "rodina.h"

#include "datacis.h"
#include "pravidla_dokladu.h"
#include "table_rules.h"

#include <algorithm>

namespace brix::doklad {

// The list is built on the first call from the descriptor functions and then kept for the life of
// the program. Its order is the menu's order, so a new family's entry goes where it should appear.
const std::vector<const Rodina*>& rodiny() {
    static const std::vector<const Rodina*> r = {
        &prijemka(), &vydejka(),  &prevodka(),          &dodavka(),          &dodaciList(),
        &faktura(),  &pokladna(), &objednavkaPrijata(), &objednavkaVydana(),
    };
    return r;
}

// The given name is trimmed and compared ignoring case, so " Prijemka " finds the family named
// "prijemka". The first family that matches is returned.
const Rodina* rodinaPodleNazvu(const QString& nazev) {
    for (const Rodina* r : rodiny())
        if (r->nazev.compare(nazev.trimmed(), Qt::CaseInsensitive) == 0) return r;
    return nullptr;
}

// A posting description that several families point to is listed once, at its first family's place
// in rodiny(). Families with a null sklad are skipped.
const std::vector<const sklad::RodinaDokladu*>& rodinySkladu() {
    static const std::vector<const sklad::RodinaDokladu*> v = [] {
        std::vector<const sklad::RodinaDokladu*> out;
        for (const Rodina* r : rodiny())
            if (r->sklad && std::find(out.begin(), out.end(), r->sklad) == out.end())
                out.push_back(r->sklad);
        return out;
    }();
    return v;
}

// After the stock families get their posting rules, each family with mazatPolozkySHlavickou gets a
// cascade: deleting its header deletes its items. Deleting each item then deletes the records in
// every table of vstup.podrizene whose Cis_Uctu;PorCis match the item's CIS_UCTU;PorCis. A family
// whose header or item table the data module lacks is skipped without a message.
void InstalujPravidlaDokladu(TDataCis& dm, std::function<sklad::NastaveniPohybu()> nastaveni) {
    sklad::InstalujPravidlaSkladovychDokladu(dm, rodinySkladu(), std::move(nastaveni));
    for (const Rodina* r : rodiny()) {
        if (!r->mazatPolozkySHlavickou) continue;
        Table* hlavicka = dm.tabulka(r->hlavicka);
        Table* polozky = dm.tabulka(r->polozky);
        if (!hlavicka || !polozky) continue;
        kaskadaPredSmazanimHlavicky(*hlavicka, *polozky, ZpusobMazaniPolozek::Smazat);
        for (const QString& adresa : r->vstup.podrizene)
            if (Table* podrizena = dm.tabulka(adresa))
                predSmazanim(*polozky, [podrizena](Table& p) {
                    smazPodrizene(p, *podrizena, QStringLiteral("CIS_UCTU;PorCis"),
                                  QStringLiteral("Cis_Uctu;PorCis"));
                });
    }
}

VlastnostiDokladu::Odberatel OdberatelProdeje(bool platbaAMena) {
    auto p = [](const char* a, const char* b) {
        return std::pair{QString::fromLatin1(a), QString::fromLatin1(b)};
    };
    VlastnostiDokladu::Odberatel o;
    o.pole = {p("Zkr_Nazev", "Zkr_nazev"),
              p("Dealer", "Dealer"),
              p("Nazev", "Nazev"),
              p("Cis_Firmy", "Cis_firmy"),
              p("Jmeno", "Jmeno"),
              p("Ulice", "Ulice"),
              p("Mesto", "Mesto"),
              p("PSC", "PSC"),
              p("ICO", "ICO"),
              p("DIC", "DIC"),
              p("Cis_Obor", "Cis_obor"),
              p("UCET", "Bank_Ucet"),
              p("Sm_Kod", "Bank_Kod")};
    // With platbaAMena the payment, currency and both print-variant pairs are added after the
    // thirteen base pairs, and the same flag sets hlasitBezJednotky.
    if (platbaAMena)
        for (auto x : {p("Zpus_Pl", "Zpus_platby"), p("Kod_Meny", "Kod_Meny"),
                       p("Var_TiskDL", "Var_TiskDL"), p("Var_TiskFa", "Var_TiskFa")})
            o.pole.push_back(x);
    o.jednotka = {p("UJ_Cis", "Cis_firmy"), p("UJ_Naz1", "Nazev"),  p("UJ_Naz2", "Jmeno"),
                  p("UJ_Ulice", "Ulice"),   p("UJ_Mesto", "Mesto"), p("UJ_PSC", "PSC")};
    o.hlasitBezJednotky = platbaAMena;
    return o;
}

} // namespace brix::doklad
