/*
 * Writes a year of the demo's stock documents, and a supplier price list for the product import.
 * skladoveVyrobky reads the stock products once. Psani writes each document straight into its
 * header and item tables, takes its number from the series, sums its items into the header and
 * closes it through the posting engine. NaplnRokDokladu walks twelve months from ZacatekRoku(),
 * writing each month's receipt, goods received, issues and a transfer on fixed days, and skips any
 * day after today. ZapisCenikDodavatele writes a dBase price list under "ExportDbf" and saves
 * import settings pointing at it.
 */
#include "demo_rok.h"

#include "database.h"
#include "datacis.h"
#include "demo.h"
#include "demo_zaklad.h"
#include "formats/table.h"
#include "import_vyrobku.h"
#include "number_series.h"
#include "pravidla_dokladu.h"
#include "rodina.h"
#include "storage_error.h"
#include "util/path_resolver.h"
#include "zasoby.h"
#include "zauctovani.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <vector>

namespace brix::demo {

namespace {

// A stock product's data as the documents copy it. dodavatel is never below 1.
struct Vyrobek {
    qint64 cislo = 0;
    QString objCis, nazev, jednotka, kodOzn1;
    Decimal nakupni, prodejni;
    qint64 dodavatel = 1;
};

std::vector<Vyrobek> skladoveVyrobky(Database& db) {
    std::vector<Vyrobek> v;
    Table t(db, QStringLiteral("Ciselnik\\Vyrobky"));
    t.setIndexName(QString());
    t.open();
    for (t.first(); !t.eof() && t.hasRecord(); t.next()) {
        if (t.field(QStringLiteral("Druh_Pol")).asString() != QLatin1String("S")) continue;
        v.push_back({t.field(QStringLiteral("Cis_vyr")).asInteger(),
                     t.field(QStringLiteral("ObjCis")).asString(),
                     t.field(QStringLiteral("Nazev")).asString(),
                     t.field(QStringLiteral("DruhMn")).asString(),
                     t.field(QStringLiteral("Kod_Ozn1")).asString(),
                     t.field(QStringLiteral("NC_Netto")).asDecimal(),
                     t.field(QStringLiteral("PC_Zakl")).asDecimal(),
                     std::max<qint64>(1, t.field(QStringLiteral("Cis_Firmy")).asInteger())});
    }
    return v;
}

// One document line. The warehouse defaults to "1".
struct Radek {
    const Vyrobek* vyrobek;
    Decimal mnozstvi;
    QString sklad = QStringLiteral("1");
};

// Writes the open document of the family as its entry form saves it (each item's reservation
// follows it), with its header totals, and closes it through the engine.
class Psani {
public:
    // The document rules are installed before any closing. The document-number table stays open
    // until destruction.
    explicit Psani(Database& db) : dm_(db), kontext_(db, sklad::NastaveniPohybu()) {
        doklad::InstalujPravidlaDokladu(dm_, [] { return sklad::NastaveniPohybu(); });
        dm_.TableCisUctu->open();
    }
    // Closes only the tables otevrena opened itself, plus the number table.
    ~Psani() {
        for (Table* t : otevrene_)
            t->close();
        dm_.TableCisUctu->close();
    }

    void doklad(const sklad::RodinaDokladu& r, const QString& druh, const QDate& den,
                const std::vector<Radek>& radky, const QString& naSklad = {}) {
        Table& h = otevrena(r.hlavicka);
        Table& p = otevrena(r.polozky);
        // The series is called twice: here with -1 to take the next number, and again with that
        // number once the header is posted.
        const int cislo = int(DalsiCisloUctu(*dm_.TableCisUctu, r.typUctu, druh, -1));
        // A document is dated by its day alone, as the entry form dates it.
        const QDateTime kdy(den, QTime(0, 0));
        h.insert();
        nastav(h, QStringLiteral("CIS_UCTU"), cislo);
        nastav(h, QStringLiteral("STAV"), QStringLiteral("0"));
        nastav(h, QStringLiteral("DRUH"), druh);
        nastav(h, QStringLiteral("Druh_Ceny"), QStringLiteral("NC"));
        nastav(h, QStringLiteral("Vystavil"), QString::fromUtf16(kDemoSpravce));
        nastav(h, QStringLiteral("Dat_Vystaveni"), kdy);
        nastav(h, QStringLiteral("Dat_Plneni"), kdy);
        nastav(h, QStringLiteral("Cis_Sklad"), QStringLiteral("1"));
        // Issue family: Druh_Dokl is "V" for an issue, or "P" with Na_Sklad for a transfer. E.g.
        // the PRE call passes "2", which gives "P" with Na_Sklad "2".
        if (r.druhUctu == QLatin1Char('V')) {
            nastav(h, QStringLiteral("Druh_Dokl"), naSklad.isEmpty() ? "V" : "P");
            if (!naSklad.isEmpty()) nastav(h, QStringLiteral("Na_Sklad"), naSklad);
        }
        // Delivery family: the supplier comes from the first line's product, so radky must not be
        // empty here.
        if (r.druhUctu == QLatin1Char('Z'))
            nastav(h, QStringLiteral("Cis_Firmy"), radky.front().vyrobek->dodavatel);
        h.post();
        DalsiCisloUctu(*dm_.TableCisUctu, r.typUctu, druh, cislo);
        // One running total per pair in r.soucty. Each is read from the item just posted and
        // written into the header field of its pair.
        std::vector<Decimal> soucty(r.soucty.size());
        int porCis = 0;
        for (const Radek& rd : radky) {
            const Vyrobek& v = *rd.vyrobek;
            p.insert();
            nastav(p, QStringLiteral("PorCis"), ++porCis);
            nastav(p, QStringLiteral("Stav"), QStringLiteral("P"));
            nastav(p, QStringLiteral("Cis_Vyr"), v.cislo);
            nastav(p, QStringLiteral("ObjCis"), v.objCis);
            nastav(p, QStringLiteral("Nazev"), v.nazev);
            nastav(p, QStringLiteral("Kod_Ozn1"), v.kodOzn1);
            nastav(p, QStringLiteral("DruhMn"), v.jednotka);
            nastav(p, QStringLiteral("Cis_Sklad"), rd.sklad);
            nastav(p, QStringLiteral("Druh_Pol"), QStringLiteral("S"));
            nastav(p, QStringLiteral("Faktor"), 1);
            nastav(p, QStringLiteral("Mnozstvi"), rd.mnozstvi.toDouble());
            // Deliveries are priced in PC_Netto at the purchase price. Other families get the
            // purchase price as their stock price, e.g. 100 × 6 gives a line value of 600.
            if (r.druhUctu == QLatin1Char('Z')) {
                nastav(p, QStringLiteral("PC_Netto"), v.nakupni.toDouble());
                nastav(p, QStringLiteral("PC_NettoC"), (v.nakupni * rd.mnozstvi).toDouble());
            } else {
                nastav(p, QStringLiteral("Cena_Skl"), v.nakupni.toDouble());
                nastav(p, QStringLiteral("Cena_SklC"), (v.nakupni * rd.mnozstvi).toDouble());
                // A transfer enters the other warehouse at the stock price it leaves with.
                const Decimal zobr = naSklad.isEmpty() ? v.prodejni : v.nakupni;
                nastav(p, QStringLiteral("Cena_Zobr"), zobr.toDouble());
                nastav(p, QStringLiteral("Cena_ZobrC"), (zobr * rd.mnozstvi).toDouble());
            }
            p.post();
            for (size_t i = 0; i < soucty.size(); ++i)
                soucty[i] += p.field(r.soucty[i].polozka).asDecimal();
        }
        // The header totals are written after all items, and only then is the document closed with
        // "0"; a refusal throws.
        h.edit();
        for (size_t i = 0; i < soucty.size(); ++i)
            nastav(h, r.soucty[i].hlavicka, soucty[i].toDouble());
        h.post();
        const sklad::VysledekPohybu v =
            sklad::Zauctovani(kontext_, r).uzavri(cislo, QStringLiteral("0"));
        if (!v.ok())
            throw StorageError(StorageErrorKind::Other,
                               v.zpravy.empty()
                                   ? QStringLiteral("Doklad %1 nelze uzavřít.").arg(cislo)
                                   : v.zpravy.back().text);
    }

private:
    // Opens a table of the data module at most once and remembers it, so the destructor closes it.
    Table& otevrena(const QString& adresa) {
        Table& t = *dm_.tabulka(adresa);
        if (!t.active()) {
            t.open();
            otevrene_.push_back(&t);
        }
        return t;
    }

    TDataCis dm_;
    sklad::KontextPohybu kontext_;
    std::vector<Table*> otevrene_;
};

} // namespace

QDate ZacatekRoku() {
    // E.g. on the 17th of any month, this answers the 1st of the same month a year earlier.
    const QDate rokZpet = QDate::currentDate().addYears(-1);
    return QDate(rokZpet.year(), rokZpet.month(), 1);
}

void NaplnRokDokladu(Database& db) {
    const std::vector<Vyrobek> vyrobky = skladoveVyrobky(db);
    const int n = int(vyrobky.size());
    // Fewer than 20 stock products writes nothing.
    if (n < 20) return;
    Psani psani(db);
    const QDate dnes = QDate::currentDate();
    const sklad::RodinaDokladu& prijemka = *doklad::prijemka().sklad;
    const sklad::RodinaDokladu& vydejka = *doklad::vydejka().sklad;
    const sklad::RodinaDokladu& dodavka = *doklad::dodavka().sklad;
    for (int m = 0; m < 12; ++m) {
        const QDate mesic = ZacatekRoku().addMonths(m);
        // Eight products of the month restocked, sold and moved; four others bought in.
        auto vyrobek = [&](int i) { return &vyrobky[size_t((m * 7 + i) % n)]; };
        auto den = [&](int d) { return QDate(mesic.year(), mesic.month(), d); };
        // A month whose 3rd is after today ends the loop. Later days of the last month are each
        // checked against today.
        if (den(3) > dnes) break;
        std::vector<Radek> naskladneni;
        for (int i = 0; i < 8; ++i)
            naskladneni.push_back({vyrobek(i), Decimal(6)});
        psani.doklad(prijemka, QStringLiteral("PRI"), den(3), naskladneni);
        if (den(8) <= dnes) {
            std::vector<Radek> dodano;
            // Starts at (m * 5 + 40) % n and gathers up to four products of that product's
            // supplier, scanning at most n. The starting product always matches itself, so dodano
            // is never empty.
            const Vyrobek* prvni = &vyrobky[size_t((m * 5 + 40) % n)];
            for (int i = 0; i < n && dodano.size() < 4; ++i) {
                const Vyrobek& v = vyrobky[size_t((m * 5 + 40 + i) % n)];
                if (v.dodavatel == prvni->dodavatel) dodano.push_back({&v, Decimal(10)});
            }
            psani.doklad(dodavka, QStringLiteral("DLP"), den(8), dodano);
        }
        // Each product receives 6 on the 3rd. vyrobek(0) leaves twice in a month, 2 and then 1,
        // which stays below that.
        if (den(12) <= dnes)
            psani.doklad(vydejka, QStringLiteral("VYD"), den(12),
                         {{vyrobek(0), Decimal(2)},
                          {vyrobek(1), Decimal(2)},
                          {vyrobek(2), Decimal(1)},
                          {vyrobek(3), Decimal(3)}});
        if (den(16) <= dnes)
            psani.doklad(vydejka, QStringLiteral("PRE"), den(16),
                         {{vyrobek(4), Decimal(1)}, {vyrobek(5), Decimal(2)}}, QStringLiteral("2"));
        if (den(22) <= dnes)
            psani.doklad(
                vydejka, QStringLiteral("VYD"), den(22),
                {{vyrobek(6), Decimal(1)}, {vyrobek(7), Decimal(2)}, {vyrobek(0), Decimal(1)}});
    }
}

void ZapisCenikDodavatele(Database& db) {
    const std::vector<Vyrobek> vyrobky = skladoveVyrobky(db);
    // Needs at least 20 stock products, because indices up to 15 are used below.
    if (vyrobky.size() < 20) return;
    const QString adresar = resolvePath(db.root(), u"ExportDbf").path;
    QDir().mkpath(adresar);
    auto w = formats::makeTableWriter(formats::TableFormat::Dbase);
    using K = formats::FieldKind;
    // The dBase layout of the list. A file that cannot be opened throws with the writer's error.
    if (!w->open(QDir(adresar).filePath(QStringLiteral("Cenik_dodavatele.dbf")),
                 {{"CIS_VYR", K::Long},
                  {"OBJCIS", K::Text, 15},
                  {"NAZEV", K::Text, 40},
                  {"NC_NETTO", K::Float, 0, 2},
                  {"PC_ZAKL", K::Float, 0, 2},
                  {"KOD_OZN1", K::Text, 20},
                  {"DRUHMN", K::Text, 10}}))
        throw StorageError(StorageErrorKind::Other, w->errorString());
    auto zaznam = [&](qint64 cislo, const QString& objCis, const QString& nazev, Decimal nc,
                      Decimal pc, const QString& kod, const QString& mj) {
        if (!w->append({cislo, objCis, nazev, nc.toDouble(), pc.toDouble(), kod, mj}))
            throw StorageError(StorageErrorKind::Other, w->errorString());
    };
    // Six products dearer by 5 %.
    for (int i = 0; i < 6; ++i) {
        // Products 0, 3, …, 15 at both prices times fromRaw(10500), the 5 % rise, e.g. 200 → 210.
        const Vyrobek& v = vyrobky[size_t(i * 3)];
        zaznam(v.cislo, v.objCis, v.nazev, v.nakupni * Decimal::fromRaw(10500),
               v.prodejni * Decimal::fromRaw(10500), v.kodOzn1, v.jednotka);
    }
    // Three new ones.
    zaznam(9101, QStringLiteral("DOD-9101"), QStringLiteral("Lazura tenkovrstvá ořech 0,75 l"),
           Decimal(142), Decimal(185), QStringLiteral("LAKY"), QStringLiteral("ks"));
    zaznam(9102, QStringLiteral("DOD-9102"), QStringLiteral("Lazura tenkovrstvá teak 0,75 l"),
           Decimal(142), Decimal(185), QStringLiteral("LAKY"), QStringLiteral("ks"));
    zaznam(9103, QStringLiteral("DOD-9103"), QStringLiteral("Štětec plochý 70 mm"),
           Decimal::fromRaw(385000), Decimal(52), QStringLiteral("NARADI"), QStringLiteral("ks"));
    // An order code this shop keeps under another product number.
    const Vyrobek& jiny = vyrobky[1];
    // Number 9199 carries product 1's order code, name and prices.
    zaznam(9199, jiny.objCis, jiny.nazev, jiny.nakupni, jiny.prodejni, jiny.kodOzn1, jiny.jednotka);
    // A failed close throws, and no settings are saved then.
    if (!w->close()) throw StorageError(StorageErrorKind::Other, w->errorString());

    // The settings name the list by a path relative to the data root, with NoveVety, Aktualizace
    // and EvidRozdil set. A save failure throws with the text ulozNastaveniImportu gives.
    NastaveniImportu n;
    n.CestaSoub = QStringLiteral("ExportDbf\\Cenik_dodavatele.dbf");
    n.NoveVety = true;
    n.Aktualizace = true;
    n.EvidRozdil = true;
    QString chyba;
    if (!ulozNastaveniImportu(db.root(), n, &chyba))
        throw StorageError(StorageErrorKind::Other, chyba);
}

} // namespace brix::demo
