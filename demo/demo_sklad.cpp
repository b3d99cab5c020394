#include "demo_sklad.h"

#include "database.h"
#include "datacis.h"
#include "demo.h"
#include "demo_rok.h"
#include "demo_zaklad.h"
#include "nacteni_dokladu.h"
#include "number_series.h"
#include "pravidla_dokladu.h"
#include "rodina.h"
#include "util/nastaveni.h"
#include "zauctovani.h"

#include <QDate>

namespace brix::demo {

namespace {

struct Vyrobek {
    QVariant cislo;
    QString objCis, nazev, kodOzn1, kodOzn2, jednotka;
    double nakupni;
};

struct Radek {
    const Vyrobek* vyrobek;
    double mnozstvi;
};

// A stock document of the family and kind from the warehouse `sklad` (a receipt's into it),
// for a transfer into `naSklad`, saved item by item as the entry form saves it (each item's
// reservation follows it), with its header totals; answers its number. Everything entered at
// the purchase price, which is then every product's average stock price too.
int skladovyDoklad(TDataCis& dm, const doklad::Rodina& rodina, const QString& druh, Table& sklad,
                   const QString& naSklad, const QDate& datum, const QString& text,
                   const std::vector<Radek>& radky) {
    Table& h = *dm.tabulka(rodina.hlavicka);
    Table& p = *dm.tabulka(rodina.polozky);
    const int cislo = DalsiCisloUctu(*dm.TableCisUctu, rodina.typUctu, druh, -1);
    h.insert();
    nastav(h, QStringLiteral("CIS_UCTU"), cislo);
    nastav(h, QStringLiteral("STAV"), QStringLiteral("0"));
    nastav(h, QStringLiteral("DRUH"), druh);
    for (const auto& [pole, hodnota] : rodina.novaHlavicka)
        nastav(h, pole, hodnota);
    nastav(h, QStringLiteral("Vystavil"), QString::fromUtf16(kDemoSpravce));
    // A document is dated by its day alone, as the entry form dates it.
    nastav(h, QStringLiteral("Dat_Vystaveni"), QDateTime(datum, QTime(0, 0)));
    nastav(h, QStringLiteral("Dat_Plneni"), QDateTime(datum, QTime(0, 0)));
    nastav(h, QStringLiteral("Druh_Ceny"), QStringLiteral("NC"));
    nastav(h, QStringLiteral("Hlavicka"), text.toUtf8());
    const QString cisSklad = sklad.field(QStringLiteral("Cis_Sklad")).asString();
    nastav(h, QStringLiteral("Cis_Sklad"), cisSklad);
    for (const char* pole : {"Nazev", "Ulice", "Mesto", "PSC"})
        nastav(h, QString::fromLatin1(pole), sklad.field(QString::fromLatin1(pole)).value());
    nastav(h, QStringLiteral("Telefon"), sklad.field(QStringLiteral("Tlf")).value());
    const doklad::VlastnostiDokladu::DruhySklad& cil = rodina.vstup.cilovySklad;
    if (!cil.pole.isEmpty()) {
        Table cilovy(dm.database(), QStringLiteral("Ciselnik\\Sklady"));
        cilovy.open();
        if (cilovy.findKey({naSklad})) {
            nastav(h, cil.pole, naSklad);
            for (const auto& [pole, zdroj] : cil.poleSkladu)
                nastav(h, pole, cilovy.field(zdroj).value());
        }
    }
    h.post();
    DalsiCisloUctu(*dm.TableCisUctu, rodina.typUctu, druh, cislo);
    Decimal skl, zobr;
    int porCis = 0;
    for (const Radek& r : radky) {
        const Decimal q = Decimal::fromDouble(r.mnozstvi);
        const Decimal cena = Decimal::fromDouble(r.vyrobek->nakupni);
        p.insert();
        nastav(p, QStringLiteral("PorCis"), ++porCis);
        nastav(p, QStringLiteral("Stav"), QStringLiteral("P"));
        nastav(p, QStringLiteral("Cis_Vyr"), r.vyrobek->cislo);
        nastav(p, QStringLiteral("ObjCis"), r.vyrobek->objCis);
        nastav(p, QStringLiteral("Nazev"), r.vyrobek->nazev);
        nastav(p, QStringLiteral("Kod_Ozn1"), r.vyrobek->kodOzn1);
        nastav(p, QStringLiteral("Kod_Ozn2"), r.vyrobek->kodOzn2);
        nastav(p, QStringLiteral("DruhMn"), r.vyrobek->jednotka);
        nastav(p, QStringLiteral("Cis_Sklad"), cisSklad);
        nastav(p, QStringLiteral("Druh_Pol"), QStringLiteral("S"));
        nastav(p, QStringLiteral("Faktor"), 1);
        nastav(p, QStringLiteral("Mnozstvi"), q.toDouble());
        nastav(p, QStringLiteral("Zakl_Cena_Zobr"), cena.toDouble());
        nastav(p, QStringLiteral("Rabat"), 0);
        nastav(p, QStringLiteral("Cena_Zobr"), cena.toDouble());
        nastav(p, QStringLiteral("Cena_ZobrC"), (q * cena).toDouble());
        nastav(p, QStringLiteral("Cena_Skl"), cena.toDouble());
        nastav(p, QStringLiteral("Cena_SklC"), (q * cena).toDouble());
        p.post();
        skl += q * cena;
        zobr += q * cena;
    }
    h.edit();
    nastav(h, QStringLiteral("Cena_SklCelk"), skl.toDouble());
    nastav(h, QStringLiteral("Cena_ZobrCelk"), zobr.toDouble());
    h.post();
    return cislo;
}

// Posts through the engine; a refusal or failure stops the demo.
void proved(const sklad::VysledekPohybu& v) {
    if (v.ok()) return;
    throw StorageError(StorageErrorKind::Other, v.zpravy.empty()
                                                    ? QStringLiteral("Doklad nelze uzavřít.")
                                                    : v.zpravy.back().text);
}

int prijemka(TDataCis& dm, Table& sklad, const QDate& datum, const QString& text,
             const std::vector<Radek>& radky) {
    return skladovyDoklad(dm, doklad::prijemka(), QStringLiteral("PRI"), sklad, QString(), datum,
                          text, radky);
}

// A sale entered as its form enters it (the entry controller prices each item from the shop's
// warehouse) and, with `uzavrit`, closed by the posting engine; answers its number.
int prodej(TDataCis& dm, sklad::KontextPohybu& kontext, const doklad::Rodina& rodina,
           const QString& hlavicka, const std::vector<std::pair<const Vyrobek*, int>>& polozky,
           bool uzavrit) {
    QString text = hlavicka;
    const bool podleCisla = nastaveniProgramu().hledaniDleCislaVyrobku();
    for (const auto& [v, mnozstvi] : polozky)
        text += (podleCisla ? v->cislo.toString() : v->objCis) + QLatin1Char(';') +
                QString::number(mnozstvi) + QLatin1Char('\n');
    const doklad::VysledekNacteni n = doklad::NactiDoklad(dm, rodina, text, rodina.popis);
    if (!n.cislo) throw StorageError(StorageErrorKind::Other, n.chyba);
    if (uzavrit) proved(sklad::Zauctovani(kontext, *rodina.sklad).uzavri(n.cislo, QString()));
    return n.cislo;
}

// Sets fields of a stored record (the bank's payment of an invoice).
void zapis(Database& db, const QString& tabulka, int cislo,
           const std::vector<std::pair<QString, QVariant>>& pole) {
    Table t(db, tabulka);
    t.setIndexName(QString());
    t.open();
    if (!t.findKey({cislo})) return;
    Database::Transaction tr(db);
    t.edit();
    for (const auto& [nazev, hodnota] : pole)
        t.field(nazev).setValue(hodnota);
    t.post();
    tr.commit();
}

// Three months of delivery notes to the customers: most closed into their invoices, some
// paid (the bank wrote it into the invoice), four left open, one reversed and left for its
// correction, one printed without prices (variant "1"), one in euros; then invoices written by
// hand, one an advance invoice.
void obdobiProdeju(TDataCis& dm, sklad::KontextPohybu& kontext, const std::vector<Vyrobek>& vyr) {
    const doklad::Rodina& d = doklad::dodaciList();
    const QDate dnes = QDate::currentDate();
    const QString den = QStringLiteral("d.M.yyyy");
    Database& db = dm.database();
    const QString faktury = doklad::faktura().hlavicka;
    // The customer's name and address as the entry form fills them from the partner.
    Table firmy(db, QStringLiteral("Ciselnik\\Firmy"));
    firmy.setIndexName(QString());
    firmy.open();
    const auto odberatel = [&](int cislo, bool velkymi) {
        QString out;
        if (!firmy.findKey({cislo})) return out;
        for (const char* pole : {"Zkr_Nazev", "Nazev", "Ulice", "Mesto", "PSC", "ICO", "DIC"}) {
            const QString hodnota = sklad::textPole(firmy, QString::fromLatin1(pole));
            if (hodnota.isEmpty()) continue;
            const QString nazev = QString::fromLatin1(pole);
            out += (velkymi ? nazev.toUpper() : nazev) + QLatin1Char('=') + hodnota +
                   QLatin1Char('\n');
        }
        return out;
    };
    for (int i = 0; i < 37; ++i) {
        const QDate datum = dnes.addDays(-91 + i * 5 / 2);
        // The customers 2 to 13 in turn (24, whose deliveries are stopped, gets nothing).
        QString text = QStringLiteral("Cis_Firmy=%1\nCis_Obor=1\nDruh_Ceny=VO\nCis_Sklad=1\n"
                                      "Vystavil=SPRAVCE\nDealer=SPRAVCE\nDat_Vystav=%2\n"
                                      "Dat_Pln=%2\nDat_Splatn=%3\n")
                           .arg(2 + i % 12)
                           .arg(datum.toString(den), datum.addDays(14).toString(den)) +
                       odberatel(2 + i % 12, false);
        if (i == 5) text += QStringLiteral("Var_TiskDL=1\n");
        if (i == 11) text += QStringLiteral("Kod_Meny=EUR\nKurs=25,2\n");
        const bool otevreny = i >= 33;
        const int c = prodej(dm, kontext, d, text,
                             {{&vyr[size_t(i) % vyr.size()], 1 + i % 4},
                              {&vyr[size_t(i * 7 + 3) % vyr.size()], 1 + i % 3}},
                             !otevreny);
        if (otevreny) continue;
        if (i == 20) {
            proved(sklad::Zauctovani(kontext, *d.sklad).stornuj(c));
            continue;
        }
        Table h(db, d.hlavicka);
        h.open();
        if (!h.findKey({c})) continue;
        const int fa = int(sklad::cisloPole(h, QStringLiteral("Cis_Doklad")));
        // Two invoices of three are paid, the older ones first.
        if (i % 3 != 2 && i < 28)
            zapis(db, faktury, fa,
                  {{QStringLiteral("PLATBA"), true},
                   {QStringLiteral("ZAPLACENO"), h.field(QStringLiteral("Cena_Celk")).value()},
                   {QStringLiteral("Datum_Zaplac"), datum.addDays(10)}});
    }
    // Invoices written by hand: a service and an advance invoice on a coming order.
    const QString fa =
        QStringLiteral("Cis_Firmy=3\nDruh_Ceny=VO\nVYSTAVIL=SPRAVCE\n") + odberatel(3, true);
    for (const QString& hlavicka :
         {fa + QStringLiteral("DruhFa=FV\n"), fa + QStringLiteral("DruhFa=FZ\nDRUH=ZAL\n")}) {
        const doklad::VysledekNacteni n = doklad::NactiDoklad(
            dm, doklad::faktura(),
            hlavicka +
                (nastaveniProgramu().hledaniDleCislaVyrobku() ? vyr[4].cislo.toString()
                                                              : vyr[4].objCis) +
                QStringLiteral(";2\n"),
            QStringLiteral("Faktura"));
        if (!n.cislo) throw StorageError(StorageErrorKind::Other, n.chyba);
    }
}

// The shop's sales: delivery notes closed with their invoices (one reversed and closed again,
// keeping its invoice number), one still open, and cash sales of the day closed into the cash
// balance.
void prodeje(TDataCis& dm, sklad::KontextPohybu& kontext, const std::vector<Vyrobek>& vyrobky) {
    if (vyrobky.size() < 12) return;
    const auto v = [&](size_t i) { return &vyrobky[i]; };
    const QString dl = QStringLiteral("Cis_Firmy=1\nCis_Obor=1\nDruh_Ceny=VO\nCis_Sklad=1\n"
                                      "Vystavil=SPRAVCE\nDealer=SPRAVCE\n");
    const doklad::Rodina& d = doklad::dodaciList();
    prodej(dm, kontext, d, dl, {{v(0), 2}, {v(3), 1}, {v(7), 3}}, true);
    const int znovu = prodej(dm, kontext, d, dl, {{v(1), 1}, {v(8), 2}}, true);
    proved(sklad::Zauctovani(kontext, *d.sklad).stornuj(znovu));
    proved(sklad::Zauctovani(kontext, *d.sklad).uzavri(znovu, QStringLiteral("S")));
    prodej(dm, kontext, d, dl, {{v(9), 1}, {v(10), 1}}, false);
    obdobiProdeju(dm, kontext, vyrobky);
    const QString kasa = QStringLiteral("Cis_Sklad=1\nDruh_Ceny=MO\n");
    prodej(dm, kontext, doklad::pokladna(), kasa, {{v(2), 1}, {v(11), 2}}, true);
    prodej(dm, kontext, doklad::pokladna(), kasa, {{v(4), 1}}, true);
}

} // namespace

void NaplnSklad(Database& db) {
    TDataCis dm(db);
    doklad::InstalujPravidlaDokladu(dm, [] { return sklad::NastaveniPohybu(); });
    sklad::KontextPohybu kontext(db, sklad::NastaveniPohybu());
    const sklad::RodinaDokladu& rodina = *doklad::prijemka().sklad;

    std::vector<Vyrobek> vyrobky;
    {
        Table vyr(db, QStringLiteral("Ciselnik\\Vyrobky"));
        vyr.setIndexName(QString());
        vyr.open();
        for (vyr.first(); !vyr.eof(); vyr.next())
            vyrobky.push_back({vyr.field(QStringLiteral("Cis_vyr")).value(),
                               vyr.field(QStringLiteral("ObjCis")).asString(),
                               vyr.field(QStringLiteral("Nazev")).asString(),
                               vyr.field(QStringLiteral("Kod_Ozn1")).asString(),
                               vyr.field(QStringLiteral("Kod_Ozn2")).asString(),
                               vyr.field(QStringLiteral("DruhMn")).asString(),
                               vyr.field(QStringLiteral("NC_Netto")).asFloat()});
    }
    for (Table* t : {dm.TableHlaPrij, dm.TablePolPrij, dm.TableHlaVyd, dm.TablePolVyd,
                     dm.TableCisUctu, dm.TableSklady})
        t->open();
    Table& sklady = *dm.TableSklady;
    const QDate zacatekRoku = ZacatekRoku();

    // The opening stock of each warehouse: the shop keeps every product, the two others part of
    // the assortment.
    for (int sklad = 1; sklad <= 3; ++sklad) {
        if (!sklady.findKey({QString::number(sklad)})) continue;
        std::vector<Radek> radky;
        for (size_t i = 0; i < vyrobky.size(); ++i) {
            if (sklad == 2 && i % 3 == 0) continue;
            if (sklad == 3 && i % 2 == 1) continue;
            radky.push_back(
                {&vyrobky[i], double((int(i) * 7 + sklad * 13) % 40 + (sklad == 2 ? 20 : 2))});
        }
        const int c =
            prijemka(dm, sklady, zacatekRoku, QStringLiteral("Počáteční stav skladu"), radky);
        proved(sklad::Zauctovani(kontext, rodina).uzavri(c, QStringLiteral("0")));
    }
    if (vyrobky.size() < 6 || !sklady.findKey({QStringLiteral("1")})) return;
    const QDate dnes = QDate::currentDate();
    // A receipt still open: its goods are expected and reserved.
    prijemka(dm, sklady, dnes, QStringLiteral("Vrácené zboží z akce"),
             {{&vyrobky[0], 4}, {&vyrobky[1], 2}, {&vyrobky[5], 10}});
    // A receipt closed and reversed: open again for its correction.
    if (!sklady.findKey({QStringLiteral("2")})) return;
    const int storno = prijemka(dm, sklady, dnes, QStringLiteral("Přeskladnění - oprava"),
                                {{&vyrobky[2], 6}, {&vyrobky[4], 12}});
    proved(sklad::Zauctovani(kontext, rodina).uzavri(storno, QStringLiteral("0")));
    proved(sklad::Zauctovani(kontext, rodina).stornuj(storno));

    // Issues from the shop for the business's own use, one closed and one open (reserving),
    // and transfers from the shop to the store, one closed and one open.
    const sklad::RodinaDokladu& vydeje = *doklad::vydejka().sklad;
    const auto zeSkladu = [&](const doklad::Rodina& r, const QString& druh, const QString& text,
                              const std::vector<Radek>& radky) {
        sklady.findKey({QStringLiteral("1")});
        return skladovyDoklad(dm, r, druh, sklady, QStringLiteral("2"), dnes, text, radky);
    };
    const int vydejka =
        zeSkladu(doklad::vydejka(), QStringLiteral("VYD"), QStringLiteral("Vzorky pro zákazníky"),
                 {{&vyrobky[0], 1}, {&vyrobky[3], 2}});
    proved(sklad::Zauctovani(kontext, vydeje).uzavri(vydejka, QStringLiteral("0")));
    zeSkladu(doklad::vydejka(), QStringLiteral("VYD"), QStringLiteral("Úklid prodejny"),
             {{&vyrobky[4], 1}});
    const int prevodka =
        zeSkladu(doklad::prevodka(), QStringLiteral("PRE"), QStringLiteral("Doplnění skladu"),
                 {{&vyrobky[1], 2}, {&vyrobky[2], 1}});
    proved(sklad::Zauctovani(kontext, vydeje).uzavri(prevodka, QStringLiteral("0")));
    zeSkladu(doklad::prevodka(), QStringLiteral("PRE"), QStringLiteral("Přeskladnění"),
             {{&vyrobky[5], 1}});
    for (Table* t : {dm.TableHlaPrij, dm.TablePolPrij, dm.TableHlaVyd, dm.TablePolVyd,
                     dm.TableCisUctu, dm.TableSklady})
        if (t->active()) t->close();
    prodeje(dm, kontext, vyrobky);
}

} // namespace brix::demo
