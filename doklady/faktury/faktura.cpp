/*
 * Reads issued invoices from the invoice tables into plain Faktura values and totals them per VAT
 * rate. CteniFaktur keeps one header lookup, a partner lookup, a product lookup and two prepared
 * queries in its Data, so one reader can read many invoices in turn. nacti first positions the
 * header lookup and completes the customer from the partner, then collects the surcharges per item
 * order number, then walks the items and attaches them. It closes both queries before returning.
 * Souhrn works only on the finished Faktura value: it groups the lines by whole rate, computes VAT
 * per rate, and takes the rounding as what the header's total leaves over.
 */
#include "faktura.h"

#include "database.h"
#include "hlavicka.h"
#include "key_lookup.h"
#include "query.h"
#include "rodiny.h"

#include <map>

namespace brix::faktura {

namespace {

const QString kHlavicky = QStringLiteral("Ext_Ucty\\FaVydane\\Hla_FaV");
// The directory that the item, surcharge and period queries run in; the header lookup names its
// table by the full path instead.
const QString kAdresar = QStringLiteral("Ext_Ucty\\FaVydane");

using sklad::castkaPole;
using sklad::cisloPole;
using sklad::textPole;

// A table without the column reads as an invalid QDate instead of failing.
QDate datumPole(RecordSource& r, const QString& pole) {
    const int i = r.fieldIndex(pole);
    return i < 0 ? QDate() : Field(&r, i).asDate();
}

// A missing column reads as false, the same as a stored false.
bool logickePole(RecordSource& r, const QString& pole) {
    const int i = r.fieldIndex(pole);
    return i >= 0 && Field(&r, i).asBoolean();
}

// Where the header leaves a customer's field blank, the partner's.
void doplnZFirmy(Odberatel& o, RecordSource& firma) {
    // Only empty strings are filled, so any value the header stored is kept over the partner's.
    auto dopln = [&](QString& cil, const char* pole) {
        if (cil.isEmpty()) cil = textPole(firma, QString::fromLatin1(pole));
    };
    dopln(o.ico, "ICO");
    dopln(o.dic, "DIC");
    dopln(o.nazev, "Nazev");
    dopln(o.jmeno, "Jmeno");
    dopln(o.ulice, "Ulice");
    dopln(o.mesto, "Mesto");
    dopln(o.psc, "PSC");
    dopln(o.telefon, "Tlf1");
    // nacti never sets the e-mail from the header, so the e-mail is always the partner's, or empty
    // when no partner is found.
    dopln(o.email, "Mail_Box");
}

} // namespace

int PolozkaFaktury::celaSazba() const {
    // A blank rate (nullopt) gives 0, so blank lines total together with lines at a 0 % rate.
    return sazba ? int(sazba->truncated()) : 0;
}

bool Faktura::vCiziMene() const {
    return mena() != QLatin1String("CZK");
}

QString Faktura::mena() const {
    // Normalised before the comparison, so a blank code and " czk " both count as the home
    // currency.
    const QString m = kodMeny.trimmed().toUpper();
    return m.isEmpty() ? QStringLiteral("CZK") : m;
}

QString Faktura::popis() const {
    return (zalohova() ? QStringLiteral("Zálohová faktura %1") : QStringLiteral("Faktura %1"))
        .arg(cislo);
}

Decimal NaSetiny(Decimal x) {
    // Four places: a half of a cent is 50 raw units.
    const std::int64_t r = x.raw() < 0 ? -x.raw() : x.raw();
    // Worked through: 1.2350 is raw 12350; (12350 + 50) / 100 = 124 cents, and the result is raw
    // 12400, which is 1.24. The sign is put back afterwards, so -1.2350 gives -1.24.
    const std::int64_t centy = (r + 50) / 100;
    return Decimal::fromRaw((x.raw() < 0 ? -centy : centy) * 100);
}

SouhrnFaktury Souhrn(const Faktura& f) {
    // std::map keeps the rates ascending and each rate once, which is the order
    // SouhrnFaktury::sazby promises.
    std::map<int, SazbaSouhrnu> podleSazby;
    for (const PolozkaFaktury& p : f.polozky) {
        if (p.jenText()) continue;
        SazbaSouhrnu& s = podleSazby[p.celaSazba()];
        s.sazba = p.celaSazba();
        s.zaklad += p.pcNettoC;
        s.zakladCizi += p.cenaCiziC;
    }
    SouhrnFaktury out;
    const bool cizi = f.vCiziMene();
    for (auto& [sazba, s] : podleSazby) {
        // The CZK VAT comes from the rate's summed base, not from each line, so per-line rounding
        // never adds up.
        s.dph = DPHZakladu(s.zaklad, sazba);
        if (cizi)
            s.dphCizi = NaSetiny(s.zakladCizi * Decimal(sazba) / Decimal(100));
        else
            s.zakladCizi = Decimal();
        out.zaklad += s.zaklad;
        out.dph += s.dph;
        out.zakladCizi += s.zakladCizi;
        out.dphCizi += s.dphCizi;
        out.sazby.push_back(s);
    }
    out.celkem = f.cenaCelk;
    out.zaokrouhleni = out.celkem - out.zaklad - out.dph;
    out.celkemCizi = out.zakladCizi + out.dphCizi;
    return out;
}

// Built once per reader. Both queries are bound to :CISLO and opened again for each invoice.
struct CteniFaktur::Data {
    Database& db;
    KeyLookup hlavicka;
    KeyLookup firma;
    KeyLookup vyrobek;
    Query polozky, prirazky;
    explicit Data(Database& d)
        : db(d), hlavicka(d, kHlavicky, {QStringLiteral("CIS_UCTU")}),
          firma(d, QStringLiteral("Ciselnik\\Firmy"), {QStringLiteral("Cis_firmy")}),
          vyrobek(d, QStringLiteral("Ciselnik\\Vyrobky"), {QStringLiteral("Cis_vyr")}, QString(),
                  {QStringLiteral("Cis_vyr"), QStringLiteral("EAN13")}),
          polozky(d,
                  QStringLiteral("SELECT * FROM Pol_Fav WHERE CIS_UCTU = :CISLO ORDER BY PORCIS"),
                  kAdresar),
          prirazky(d,
                   QStringLiteral("SELECT * FROM Prir_FaV WHERE Cis_Uctu = :CISLO ORDER BY PorCis"),
                   kAdresar) {}
};

CteniFaktur::CteniFaktur(Database& db) : d_(std::make_unique<Data>(db)) {}
CteniFaktur::~CteniFaktur() = default;

std::optional<Faktura> CteniFaktur::nacti(qint64 cislo) {
    KeyLookup& h = d_->hlavicka;
    // Without a header row nothing else is read or opened.
    if (!h.find({cislo})) return std::nullopt;
    Faktura f;
    f.cislo = cislo;
    f.druhFa = textPole(h, QStringLiteral("DruhFa"));
    f.stav = textPole(h, QStringLiteral("STAV"));
    f.uuid = textPole(h, QStringLiteral("ISDOC_UUID"));
    f.vystaveni = datumPole(h, QStringLiteral("DAT_VYSTAV"));
    f.plneni = datumPole(h, QStringLiteral("DAT_PLN"));
    f.splatnost = datumPole(h, QStringLiteral("DAT_SPLATN"));
    f.kodMeny = textPole(h, QStringLiteral("KOD_MENY"));
    f.kurs = castkaPole(h, QStringLiteral("KURS"));
    f.cenaCelk = castkaPole(h, QStringLiteral("CENA_CELK"));
    f.zaplaceno = castkaPole(h, QStringLiteral("ZAPLACENO"));
    f.zaplacena = logickePole(h, QStringLiteral("PLATBA"));
    f.zpusobPlatby = textPole(h, QStringLiteral("ZPUS_PL"));
    f.oznObj = textPole(h, QStringLiteral("OZN_OBJ"));
    f.datumObj = datumPole(h, QStringLiteral("Datum_Obj"));
    f.cisDoklad = cisloPole(h, QStringLiteral("CIS_DOKLAD"));
    Odberatel& o = f.odberatel;
    o.cislo = cisloPole(h, QStringLiteral("CIS_FIRMY"));
    o.ico = textPole(h, QStringLiteral("ICO"));
    o.dic = textPole(h, QStringLiteral("DIC"));
    o.nazev = textPole(h, QStringLiteral("NAZEV"));
    o.jmeno = textPole(h, QStringLiteral("JMENO"));
    o.ulice = textPole(h, QStringLiteral("ULICE"));
    o.mesto = textPole(h, QStringLiteral("MESTO"));
    o.psc = textPole(h, QStringLiteral("PSC"));
    o.telefon = textPole(h, QStringLiteral("TELEFON1"));
    // The partner is looked up only for a nonzero number. A number with no partner row leaves the
    // header's values as they are.
    if (o.cislo != 0 && d_->firma.find({o.cislo})) doplnZFirmy(o, d_->firma);

    // Surcharges are read before the items and grouped by PorCis, so each item takes its list in a
    // single lookup. Surcharges whose PorCis matches no item are read but never attached.
    std::map<int, std::vector<Prirazka>> prirazky;
    Query& pr = d_->prirazky;
    pr.setParam(QStringLiteral("CISLO"), cislo);
    pr.open();
    for (pr.first(); !pr.eof(); pr.next())
        prirazky[int(cisloPole(pr, QStringLiteral("PorCis")))].push_back(
            {textPole(pr, QStringLiteral("Druh_Prir")), textPole(pr, QStringLiteral("Popis")),
             castkaPole(pr, QStringLiteral("Mnozstvi")), castkaPole(pr, QStringLiteral("JCena")),
             castkaPole(pr, QStringLiteral("CCena")),
             logickePole(pr, QStringLiteral("Zobrazeni"))});
    // Closing here lets the next nacti bind a new :CISLO and open the query again.
    pr.close();

    Query& q = d_->polozky;
    q.setParam(QStringLiteral("CISLO"), cislo);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        PolozkaFaktury p;
        p.porCis = int(cisloPole(q, QStringLiteral("PORCIS")));
        p.text = logickePole(q, QStringLiteral("TEXT"));
        p.cisVyr = cisloPole(q, QStringLiteral("CIS_VYR"));
        p.objCis = textPole(q, QStringLiteral("OBJCIS"));
        p.nazev = textPole(q, QStringLiteral("NAZEV"));
        p.druhMn = textPole(q, QStringLiteral("DRUHMN"));
        p.poznamka = textPole(q, QStringLiteral("POZNAMKA"));
        p.mnozstvi = castkaPole(q, QStringLiteral("MNOZSTVI"));
        const int iDph = q.fieldIndex(QStringLiteral("DPH"));
        // A NULL DPH leaves sazba empty. A stored 0 also totals at rate 0, but sazba stays set.
        if (iDph >= 0 && !q.fieldValue(iDph).isNull())
            p.sazba = castkaPole(q, QStringLiteral("DPH"));
        p.pcNetto = castkaPole(q, QStringLiteral("PC_NETTO"));
        p.pcNettoC = castkaPole(q, QStringLiteral("PC_NETTOC"));
        p.faktor = castkaPole(q, QStringLiteral("FAKTOR"));
        p.cenaCizi = castkaPole(q, QStringLiteral("CENA_CIZI"));
        p.cenaCiziC = castkaPole(q, QStringLiteral("CENA_CIZIC"));
        // The EAN is read only for a nonzero product number that is found; otherwise ean stays
        // empty.
        if (p.cisVyr != 0 && d_->vyrobek.find({p.cisVyr}))
            p.ean = textPole(d_->vyrobek, QStringLiteral("EAN13"));
        if (auto it = prirazky.find(p.porCis); it != prirazky.end()) p.prirazky = it->second;
        f.polozky.push_back(std::move(p));
    }
    q.close();
    return f;
}

std::vector<qint64> CteniFaktur::cislaZaObdobi(const QDate& od, const QDate& do_) {
    // The issue date is a timestamp: the last day counts whole.
    Query q(d_->db,
            QStringLiteral("SELECT CIS_UCTU FROM Hla_FaV WHERE DAT_VYSTAV >= :OD AND DAT_VYSTAV < "
                           ":PO ORDER BY CIS_UCTU"),
            kAdresar);
    q.setParam(QStringLiteral("OD"), QDateTime(od, QTime(0, 0)));
    // The upper bound is midnight after do_, and it is exclusive. For 1.3. to 31.3. the query
    // takes DAT_VYSTAV from 1.3. 00:00 up to, but not including, 1.4. 00:00, so an invoice issued
    // at any hour on 31.3. is counted.
    q.setParam(QStringLiteral("PO"), QDateTime(do_.addDays(1), QTime(0, 0)));
    q.open();
    std::vector<qint64> out;
    for (q.first(); !q.eof(); q.next())
        out.push_back(cisloPole(q, QStringLiteral("CIS_UCTU")));
    return out;
}

} // namespace brix::faktura
