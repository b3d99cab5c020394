#include "propojeni_ciselniku.h"

#include "ceny_datacis.h"

#include "formul_firma.h"
#include "formul_vyr_sql.h"
#include "formul_vyrobky.h"
#include "formulare.h"
#include "prikazy.h"
#include "propojeni.h"
#include "util/nastaveni.h"
#include "vyber_vyrobek.h"

namespace brix {

TCiselniky& PropojCiselniky(QWidget& hlavniOkno, TDataCis& dm, const NastavObsluhu& nastav) {
    auto* c = new TCiselniky(hlavniOkno, dm);
    // The product form's foreign purchase price is converted by the pricing engine (the latest
    // rate not after the date), over the same data module; the form keeps the engine.
    auto ceny = std::make_shared<CenyDataCis>(dm);
    c->setPrevod([ceny](const QString& mena, Decimal castka, const QDate& den) {
        return ceny->PrevodNaTuzemskou(mena, castka, den);
    });
    // Each command shows its list in normal mode: the table in the list's order, all records.
    auto ukaz = [](RegisterForm& f) {
        f.setChooserMode(false);
        f.showRegister();
    };
    c->obor();
    c->firmy();
    c->vynSkup();
    c->vyrobky();
    // With the quick product search switched on in the settings it is there from the start.
    if (nastaveniProgramu().OkVyrSQL) FormulVyrSQL(c->vyrobky(), dm);
    nastav(prikaz::Vyrobky, [c, ukaz] { ukaz(c->vyrobky()); });
    nastav(prikaz::Firmy, [c, ukaz] { ukaz(c->firmy()); });
    nastav(prikaz::Obory, [c, ukaz] { ukaz(c->obor()); });
    nastav(prikaz::Skonto, [c, ukaz] { ukaz(c->skonto()); });
    nastav(prikaz::RabatniTabulka, [c, ukaz] { ukaz(c->rabSkup()); });
    nastav(prikaz::VynosoveSkupiny, [c, ukaz] { ukaz(c->vynSkup()); });
    nastav(prikaz::Meny, [c, ukaz] { ukaz(c->zeme()); });
    nastav(prikaz::Sklady, [c, ukaz] { ukaz(c->sklad()); });
    nastav(prikaz::CelniSazebnik, [c, ukaz] { ukaz(c->celSaz()); });
    nastav(prikaz::DruhyUctu, [c, ukaz] { ukaz(c->druhUctu()); });
    nastav(prikaz::Strediska, [c, ukaz] { ukaz(c->stred()); });
    return *c;
}

} // namespace brix
