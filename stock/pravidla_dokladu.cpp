/*
 * Installs, on a data module's shared cursors, the delete and save hooks of every stock document
 * family handed in. All hooks share one KontextPohybu, and each hook first reloads its settings
 * from `nastaveni`, so a setting changed after installation counts from the next save or delete.
 * For each family, a header delete cascades to its items. An item save or delete moves its
 * reservation. An item delete also drops its variant lines and sub-table records and zeroes the
 * family's listed fields.
 */
#include "pravidla_dokladu.h"

#include "datacis.h"
#include "table_rules.h"
#include "util/nastaveni.h"
#include "zasoby.h"

namespace brix::sklad {

namespace {

// While an edit or insert is pending; a merely browsed item keeps its totals unless the family
// sets nulovatVzdy.
bool upravovana(const Table& t) {
    return t.state() == TableState::Edit || t.state() == TableState::Insert;
}

} // namespace

NastaveniPohybu NastaveniPohybuBehu() {
    NastaveniPohybu n;
    n.rezervace = nastaveniTabulky().REZERVACE;
    n.krokSkladKarty = nastaveniProgramu().Zaokr_SklKar;
    n.kontrolaSkladu = nastaveniProgramu().OkKontrolaSkladu;
    n.klicVyrobku = nastaveniProgramu().HlKlicVyr;
    return n;
}

void InstalujPravidlaSkladovychDokladu(TDataCis& dm,
                                       const std::vector<const RodinaDokladu*>& rodiny,
                                       std::function<NastaveniPohybu()> nastaveni) {
    auto kontext = std::make_shared<KontextPohybu>(dm.database(), nastaveni());
    auto aktualni = [kontext, nastaveni]() -> KontextPohybu& {
        kontext->setNastaveni(nastaveni());
        return *kontext;
    };
    for (const RodinaDokladu* rodina : rodiny) {
        Table* polozky = dm.tabulka(rodina->polozky);
        // A family whose item table the module lacks gets no rules at all, not even the header
        // cascade.
        if (!polozky) continue;
        if (Table* hlavicka = dm.tabulka(rodina->hlavicka))
            kaskadaPredSmazanimHlavicky(*hlavicka, *polozky, rodina->mazaniPolozek);
        predUlozenim(*polozky, [rodina, aktualni](Table& p) {
            aktualni().ZmenaRezervacePolozky(*rodina, p, false);
        });
        predSmazanim(*polozky, [rodina, aktualni](Table& p) {
            aktualni().ZmenaRezervacePolozky(*rodina, p, true);
        });
        std::vector<PodrizenaTabulka> podrizene = rodina->podrizene;
        // The variant table becomes one more sub-table, linked by the default "Cis_Uctu;PorCis"
        // fields and placed before the family's own.
        if (!rodina->varianty.isEmpty()) podrizene.insert(podrizene.begin(), {rodina->varianty});
        for (const PodrizenaTabulka& t : podrizene)
            if (Table* podrizena = dm.tabulka(t.tabulka))
                predSmazanim(*polozky, [podrizena, pole = t.pole](Table& p) {
                    smazPodrizene(p, *podrizena, QStringLiteral("CIS_UCTU;PorCis"), pole);
                });
        predSmazanim(*polozky,
                     [pole = rodina->nulovatPriSmazani, vzdy = rodina->nulovatVzdy](Table& p) {
                         if (vzdy || upravovana(p)) vynulujPole(p, pole);
                     });
    }
}

} // namespace brix::sklad
