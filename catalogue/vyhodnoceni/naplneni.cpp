// The filling of the evaluations' work tables: one grouped query per source (the storage layer
// sums the ledger, the stock levels and the documents per product or customer), the figures of
// each row derived here, the rows written in one transaction. What decides is the rule of each
// evaluation written beside its query; the queries only gather.
//
// Sums are taken in whole ten-thousandths (every stored amount has four places), so that they
// are exact; a derived figure is computed from exact values and rounded once (zlomek()).
#include "bulk_insert.h"
#include "czech.h"
#include "query.h"
#include "table.h"
#include "util/numeric.h"
#include "util/text_utils.h"
#include "vyhodnoceni.h"

#include "job_progress.h"

#include <QHash>
#include <QSet>

#include <map>
#include <tuple>

namespace brix::vyhodnoceni {

namespace {

// A cancel of the user: the transaction and the work table go.
struct Preruseno {};

// ---- exact arithmetic
// ----------------------------------------------------------------------------

using Raw = __int128;

// The value n / d (both in raw units of Decimal, d > 0 or < 0) rounded half to even to four
// places: the one rounding of a figure computed from exact values.
Decimal zlomek(Raw n, Raw d) {
    // Moving the sign to the numerator keeps the divisor positive, so the remainder and halfway
    // tests below work with one sign of d.
    if (d < 0) {
        n = -n;
        d = -d;
    }
    // C++ division truncates toward zero, so for a negative n the quotient is one too high and the
    // remainder is negative. The step below turns this into a floor division with 0 <= r < d, e.g.
    // -7 / 2 gives q = -3, r = -1, then q = -4, r = 1.
    Raw q = n / d;
    Raw r = n % d;
    if (r < 0) {
        r += d;
        --q;
    }
    // Rounds up when the remainder is above half the divisor, and on an exact half only when q is
    // odd: 7 / 2 gives q = 3, r = 1, twice = 2 = d, 3 is odd, so 4; 5 / 2 stays at 2; -7 / 2 ends
    // at -4.
    const Raw twice = 2 * r;
    if (twice > d || (twice == d && (q % 2 != 0))) ++q;
    return Decimal::fromRaw(std::int64_t(q));
}
// a × b / c, rounded once.
Decimal nasobDel(Decimal a, Decimal b, Decimal c) {
    // The product of two raw values is in units of 10^-8; dividing by a raw divisor brings it back
    // to 10^-4. Example: 5 % duty on 1234.5678 is 50000 × 12345678 / 1000000 = 617283.9, rounded
    // to raw 617284, i.e. 61.7284. The product is taken in 128 bits.
    return zlomek(Raw(a.raw()) * b.raw(), c.raw());
}

// A sum the query took in ten-thousandths.
Decimal soucet(Query& q, const char* pole) {
    // The field holds a whole number of ten-thousandths, as desetitisiciny() produced it in the
    // SQL, so fromRaw takes it without any further scaling.
    return Decimal::fromRaw(q.field(QString::fromLatin1(pole)).asInteger());
}
QString textPole(Query& q, const char* pole) {
    return q.field(QString::fromLatin1(pole)).asString();
}
QVariant hodnota(Query& q, const char* pole) {
    return q.field(QString::fromLatin1(pole)).value();
}
QVariant castka(Decimal d) {
    // Values go into the work table as doubles; the exact Decimal arithmetic ends here.
    return d.toDouble();
}

// "round(x * 10000)" as a whole number: the exact amount of a stored value in ten-thousandths.
QString desetitisiciny(const QString& vyraz) {
    // Example: a stored 12.3456 becomes the integer 123456, so a SUM over such values is an exact
    // integer rather than a sum of floating values.
    return QStringLiteral("CAST(round(%1 * 10000) AS BIGINT)").arg(vyraz);
}
// Both cases of the direction letter mark an issue; every "issue" and "receipt" split below is
// built on this one condition.
const QString kVydej = QStringLiteral("L.P_V IN ('V', 'v')");

// The period's bounds: an open side takes the first or the last day there is.
QDate odData(const Parametry& p) {
    // An invalid (unset) date opens that side of the period, so a query with ">= :OD AND <= :DO"
    // then covers every record with a date.
    return p.od.isValid() ? p.od : QDate(1, 1, 1);
}
QDate doData(const Parametry& p) {
    // Same rule for the upper side: an unset end takes the last day of year 9999.
    return p.do_.isValid() ? p.do_ : QDate(9999, 12, 31);
}

// The view of the products as a table of the query: "V".
const QString kPohled = QStringLiteral("(SELECT * FROM Ciselnik\\Vyrobky WHERE :VYBER) V");

// The key column's value: the product number as text, or the order code.
bool dleCisla(const Parametry& p) {
    // Any key other than "OBJCIS" (compared trimmed and ignoring case, so "objcis " counts as
    // OBJCIS) means the product number is the key.
    return p.klic.trimmed().compare(QLatin1String("OBJCIS"), Qt::CaseInsensitive) != 0;
}
QVariant klicVyrobku(Query& q, const Parametry& p) {
    // By number, a product 42 gives the text "42", and a null product number gives an empty
    // QVariant rather than "0".
    if (dleCisla(p)) {
        const Field f = q.field(QStringLiteral("Cis_vyr"));
        return f.isNull() ? QVariant() : QVariant(QString::number(f.asInteger()));
    }
    return hodnota(q, "ObjCis");
}

// The fill of one table: its rows in one transaction, a progress step per row.
class Plneni {
public:
    // tx_ is declared before insert_, so the transaction is open before the bulk insert is built
    // and outlives it on destruction.
    Plneni(Database& db, PracovniTabulka& prac, Progress* progress)
        : tx_(db), insert_(db, prac.def()), progress_(progress) {}
    void radek(const QVector<QVariant>& hodnoty) {
        // The progress step comes before the insert, so a cancel on the n-th step leaves that row
        // unwritten.
        krok();
        insert_.insert(hodnoty);
    }
    void krok() {
        // Counting starts at 1 for the first row; the value passed to step() is the number of rows
        // reached so far.
        ++n_;
        // A false from the progress ends the fill by exception; naplnPracovniTabulku catches it
        // and returns nullptr, so the commit in hotovo() is never reached.
        if (progress_ && !progress_->step(n_)) throw Preruseno{};
    }
    // Without this call the rows are never committed; every fill ends with it after its last row.
    void hotovo() { tx_.commit(); }

private:
    Database::Transaction tx_;
    BulkInsert insert_;
    Progress* progress_;
    qint64 n_ = 0;
};

Query dotaz(Database& db, const QString& sql, const PohledVyrobku& pohled, const Parametry& p) {
    Query q(db, sql);
    // The selection condition is set on every query; kPohled carries its :VYBER, so each query
    // built on kPohled is limited to the register's products.
    q.setCondition(QStringLiteral("VYBER"), podminkaPohledu(db, pohled));
    // Parameters are set only when the SQL names them, so one helper serves queries with and
    // without a period.
    if (sql.contains(QLatin1String(":OD"))) q.setParam(QStringLiteral("OD"), odData(p));
    // For the ":ZA_DO" bound below, an end of 31 Dec gives ZA_DO = 1 Jan of the next year, and "<
    // :ZA_DO" then takes every time of day on 31 Dec; the open end of 31.12.9999 is kept as it is.
    if (sql.contains(QLatin1String(":DO"))) q.setParam(QStringLiteral("DO"), doData(p));
    // Timestamps of a day compare below the next day.
    if (sql.contains(QLatin1String(":ZA_DO")))
        q.setParam(QStringLiteral("ZA_DO"),
                   doData(p) < QDate(9999, 12, 31) ? doData(p).addDays(1) : doData(p));
    return q;
}

// ---- "&Vyhodnocení zásob"
// ---- small code lists read whole ----------------------------------------------------------------

// A tariff of the customs list.
struct Tarif {
    Decimal clo, sazbaEUR;
    bool slevaEUR = false;
};
// The tariffs by their code in upper case (a product's code finds its tariff ignoring case; of
// codes that differ only in case the first in key order).
QHash<QString, Tarif> tarify(Database& db) {
    // Reading in key order makes "first" well defined: of codes equal after right trimming and
    // upper-casing, only the first one read is kept.
    QHash<QString, Tarif> t;
    Query q(db, QStringLiteral("SELECT Cis_celsaz, Clo, Sazba_EUR, Sleva_Eur FROM Ciselnik\\Clo "
                               "ORDER BY Cis_celsaz"));
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        // Keys are right-trimmed and upper-cased with the Czech rules, the same way tarif() treats
        // the code it looks up, so "ab1 " and "AB1" find one tariff.
        const QString k = czech::upper(OrizniVpravo(textPole(q, "Cis_celsaz")));
        // A blank code is never stored, so a product whose tariff code is blank gets no tariff.
        if (k.isEmpty() || t.contains(k)) continue;
        t.insert(k, {q.field(QStringLiteral("Clo")).asDecimal(),
                     q.field(QStringLiteral("Sazba_EUR")).asDecimal(),
                     q.field(QStringLiteral("Sleva_Eur")).asBoolean()});
    }
    return t;
}
const Tarif* tarif(const QHash<QString, Tarif>& t, const QString& kod) {
    const auto it = t.constFind(czech::upper(OrizniVpravo(kod)));
    // The pointer points into the hash itself and stays usable only while that hash is alive and
    // unchanged.
    return it == t.constEnd() ? nullptr : &*it;
}
// The partners who invoice in a currency (their Kod_Meny not blank).
QSet<qint64> dodavateleVeMene(Database& db) {
    QSet<qint64> s;
    // Only a NULL Kod_Meny leaves a partner out; the test is on NULL only.
    Query q(db, QStringLiteral("SELECT Cis_firmy FROM Ciselnik\\Firmy WHERE Kod_Meny IS NOT NULL"));
    q.open();
    for (const QVector<QVariant>& r : q.rows())
        s.insert(r[0].toLongLong());
    return s;
}
// The descriptions of the revenue groups.
QHash<qint64, QVariant> popisySkupin(Database& db) {
    QHash<qint64, QVariant> p;
    Query q(db,
            QStringLiteral("SELECT PC_VynSkup, Popis FROM Ciselnik\\VynSkup ORDER BY PC_VynSkup"));
    q.open();
    for (const QVector<QVariant>& r : q.rows())
        if (!p.contains(r[0].toLongLong())) p.insert(r[0].toLongLong(), r[1]);
    return p;
}

// ---------------------------------------------------------------------------

void naplnZasoby(Database& db, PracovniTabulka& prac, const PohledVyrobku& pohled,
                 const Parametry& p, Progress* progress) {
    // Per product the stock value and, over the records of the period, the count, and the
    // stock and sale values of the delivery notes and cash sales ("D", "K").
    const QString dk = QStringLiteral("L.Druh_Uctu IN ('D', 'K')");
    // The LEFT JOIN keeps products with no record in the period; the WHERE then keeps those with a
    // nonzero stock value or at least one record of any kind in the period. The count takes all
    // records, while NC and PC take only those of the "D" and "K" types.
    Query q =
        dotaz(db,
              QStringLiteral(
                  "SELECT V.Cis_vyr, V.ObjCis, V.Nazev, V.PC_Vynskup, V.SklZas_Kc, V.Sleva_EUR, "
                  "V.Cis_Firmy, V.Cis_CelSaz, L.Pocet, L.NC, L.PC "
                  "FROM %1 LEFT JOIN (SELECT L.Cis_Vyr, count(*) AS Pocet, "
                  "SUM(CASE WHEN %2 THEN %3 ELSE 0 END) AS NC, "
                  "SUM(CASE WHEN %2 THEN %4 ELSE 0 END) AS PC "
                  "FROM Sklady\\SklPol L WHERE L.Dat_Plneni >= :OD AND L.Dat_Plneni <= :DO "
                  "GROUP BY L.Cis_Vyr) L ON L.Cis_Vyr = V.Cis_vyr "
                  "WHERE V.SklZas_Kc <> 0 OR L.Pocet > 0")
                  .arg(kPohled, dk, desetitisiciny(QStringLiteral("L.SklCena")),
                       desetitisiciny(QStringLiteral("L.PCena"))),
              pohled, p);
    q.open();
    // The code lists are read whole once, before the row loop, rather than per row.
    const QHash<QString, Tarif> sazby = tarify(db);
    const QSet<qint64> veMene = dodavateleVeMene(db);
    // Group descriptions are read only when the rows are to carry them instead of the product
    // name.
    const QHash<qint64, QVariant> skupiny =
        p.souctyVS ? popisySkupin(db) : QHash<qint64, QVariant>();
    // Created after the query is open, so the transaction and the work-table insert start only
    // when the source rows are ready.
    Plneni plneni(db, prac, progress);
    const int iAkt = q.fieldIndex(QStringLiteral("SklZas_Kc"));
    const int iFirma = q.fieldIndex(QStringLiteral("Cis_Firmy"));
    const int iSaz = q.fieldIndex(QStringLiteral("Cis_CelSaz"));
    const int iSleva = q.fieldIndex(QStringLiteral("Sleva_EUR"));
    const int iVS = q.fieldIndex(QStringLiteral("PC_Vynskup"));
    for (q.first(); !q.eof(); q.next()) {
        const Decimal aktZas = q.field(iAkt).asDecimal();
        const Decimal nc = soucet(q, "NC"), pc = soucet(q, "PC");
        // Duty: a supplier who invoices in a currency and a tariff of the product's code.
        Decimal clo;
        const Tarif* t = tarif(sazby, q.field(iSaz).asString());
        // A duty is computed only when the product's code finds a tariff and its supplier is one
        // of the partners read by dodavateleVeMene; otherwise clo keeps its default Decimal and
        // the reduced margin equals the gross one.
        if (t && !q.field(iFirma).isNull() && veMene.contains(q.field(iFirma).asInteger())) {
            // The duty is the tariff's percentage of the stock value of the period's D and K
            // records: a rate of 10 on 1000 gives 100.
            clo = nasobDel(t->clo, nc, Decimal(100));
            // The discount flag tested here is the product's Sleva_EUR column, not the tariff's;
            // the tariff's EUR rate cuts the duty by that percentage, e.g. 100 at a rate of 40
            // becomes 100 × 60 / 100 = 60.
            if (q.field(iSleva).asBoolean())
                clo = nasobDel(Decimal(100) - t->sazbaEUR, clo, Decimal(100));
        }
        // Example: sales 1500, stock value 1000 and duty 60 give a gross margin of 500 and a
        // reduced margin of 440.
        const Decimal hrMarze = pc - nc;
        const Decimal redukMarze = hrMarze - clo;
        // With no stock value the gross percentage is the default Decimal instead of a division by
        // zero; otherwise 500 × 100 / 1000 = 50.
        const Decimal hrProc = nc.isZero() ? Decimal() : nasobDel(hrMarze, Decimal(100), nc);
        // With no stock value the reduced percentage takes raw 9999900, which in four places is
        // 999.99.
        const Decimal redukProc =
            nc.isZero() ? Decimal::fromRaw(9999900) : nasobDel(redukMarze, Decimal(100), nc);
        const QVariant vs = q.fieldValue(iVS);
        // With group totals the name column takes the group's description (empty for a product
        // with no group); otherwise it takes the product's name.
        const QVariant nazev = p.souctyVS
                                   ? (vs.isNull() ? QVariant() : skupiny.value(vs.toLongLong()))
                                   : hodnota(q, "Nazev");
        // The duty and both margins are computed from exact sums and each rounded once by
        // nasobDel, not from rounded intermediates.
        plneni.radek({klicVyrobku(q, p), nazev, castka(aktZas), castka(nc), castka(pc),
                      castka(hrMarze), castka(hrProc), castka(clo), castka(redukMarze),
                      castka(redukProc), hodnota(q, "PC_Vynskup")});
    }
    // Reached only when no progress step cancelled and no query failed; only then do the rows
    // become visible.
    plneni.hotovo();
}

// ---- "&Obrátka skladových zásob"
// ---------------------------------------------------------------------

void naplnObratku(Database& db, PracovniTabulka& prac, const PohledVyrobku& pohled,
                  const Parametry& p, Progress* progress) {
    // Every product with a record up to 31.12.2100. Records before the period (and records
    // without a date, which the product's walk meets first) make the opening balance, in and
    // out by their direction; records of the period the receipts and issues; records after
    // it end the walk and count nowhere.
    const QString mn = desetitisiciny(QStringLiteral("L.Mnozstvi"));
    const QString kc = desetitisiciny(QStringLiteral("L.SklCena"));
    const QString pred = QStringLiteral("(L.Dat_Plneni IS NULL OR L.Dat_Plneni < :OD)");
    const QString v = QStringLiteral("(L.Dat_Plneni >= :OD AND L.Dat_Plneni <= :DO)");
    // The factor -1 for an issue and 1 for anything else turns the records before the period into
    // a signed opening balance: 10 in and 3 out make 7.
    const QString znamenko = QStringLiteral("(CASE WHEN %1 THEN -1 ELSE 1 END)").arg(kVydej);
    auto suma = [](const QString& kdy, const QString& co) {
        return QStringLiteral("SUM(CASE WHEN %1 THEN %2 ELSE 0 END)").arg(kdy, co);
    };
    // An inner JOIN, so only products with at least one record dated up to :KONEC or without a
    // date appear. The receipt and issue sums test the period bounds; the opening balance takes
    // the undated records and those before :OD.
    Query q = dotaz(
        db,
        QStringLiteral("SELECT V.Cis_vyr, V.ObjCis, V.Nazev, L.PS_KS, L.PS_KC, L.P_KS, L.P_KC, "
                       "L.V_KS, L.V_KC FROM %1 JOIN (SELECT L.Cis_Vyr, "
                       "%2 AS PS_KS, %3 AS PS_KC, %4 AS P_KS, %5 AS P_KC, %6 AS V_KS, %7 AS V_KC "
                       "FROM Sklady\\SklPol L WHERE L.Dat_Plneni IS NULL OR L.Dat_Plneni <= "
                       ":KONEC GROUP BY L.Cis_Vyr) L ON L.Cis_Vyr = V.Cis_vyr")
            .arg(kPohled, suma(pred, znamenko + QLatin1Char('*') + mn),
                 suma(pred, znamenko + QLatin1Char('*') + kc),
                 suma(v + QStringLiteral(" AND NOT ") + kVydej, mn),
                 suma(v + QStringLiteral(" AND NOT ") + kVydej, kc),
                 suma(v + QStringLiteral(" AND ") + kVydej, mn),
                 suma(v + QStringLiteral(" AND ") + kVydej, kc)),
        pohled, p);
    // KONEC is not in dotaz()'s list of bounds, so it is set here before the query opens.
    q.setParam(QStringLiteral("KONEC"), QDate(2100, 12, 31));
    q.open();
    Plneni plneni(db, prac, progress);
    for (q.first(); !q.eof(); q.next()) {
        const Decimal psKs = soucet(q, "PS_KS"), psKc = soucet(q, "PS_KC");
        const Decimal pKs = soucet(q, "P_KS"), pKc = soucet(q, "P_KC");
        const Decimal vKs = soucet(q, "V_KS"), vKc = soucet(q, "V_KC");
        // The closing balance is opening plus receipts minus issues, in both quantity and value: 7
        // + 5 - 3 = 9.
        plneni.radek({klicVyrobku(q, p), hodnota(q, "Nazev"), castka(psKs), castka(psKc),
                      castka(pKs), castka(pKc), castka(vKs), castka(vKc), castka(psKs + pKs - vKs),
                      castka(psKc + pKc - vKc)});
    }
    plneni.hotovo();
}

// ---- "&Pohyb sklad.zásob"
// ----------------------------------------------------------------------------

void naplnPohyb(Database& db, PracovniTabulka& prac, const PohledVyrobku& pohled,
                const Parametry& p, Progress* progress) {
    // One row per record of the period, in product and date order; quantity and value in the
    // receipt columns, or in the issue columns for an outgoing record. No figure is derived:
    // the storage layer copies the rows.
    auto sloupec = [](bool vydej, const char* pole) {
        // A CASE without ELSE yields NULL, so a receipt leaves the issue columns empty and an
        // issue leaves the receipt columns empty, rather than filling them with zero.
        return QStringLiteral("CASE WHEN %1%2 THEN L.%3 END")
            .arg(vydej ? QString() : QStringLiteral("NOT "), kVydej, QString::fromLatin1(pole));
    };
    // The rows go straight from the ledger into the work table in one statement; PC numbers them
    // 1, 2, ... in product, date, document, line, warehouse and direction order, and the PC column
    // is the primary key naplnPracovniTabulku gives this table.
    Query q = dotaz(
        db,
        QStringLiteral(
            "INSERT INTO %1 (PC, Cis_Vyr, Datum, Druh_Uctu, CisUctu, ObjCis, Nazev, Kod_Ozn1, "
            "Kod_Ozn2, Prijem_Ks, Prijem_Kc, Vydej_Ks, Vydej_Kc, DruhMn) "
            "SELECT row_number() OVER (ORDER BY L.Cis_Vyr, L.Dat_Plneni, L.Druh_Uctu, "
            "L.Cis_Uctu, L.PorCis, L.Cis_Sklad, L.P_V), L.Cis_Vyr, L.Dat_Plneni, L.Druh_Uctu, "
            "L.Cis_Uctu, V.ObjCis, V.Nazev, V.Kod_Ozn1, V.Kod_Ozn2, %3, %4, %5, %6, V.DruhMn "
            "FROM Sklady\\SklPol L JOIN %2 ON V.Cis_vyr = L.Cis_Vyr "
            "WHERE L.Dat_Plneni >= :OD AND L.Dat_Plneni <= :DO")
            .arg(prac.adresa(), kPohled, sloupec(false, "Mnozstvi"), sloupec(false, "SklCena"),
                 sloupec(true, "Mnozstvi"), sloupec(true, "SklCena")),
        pohled, p);
    Database::Transaction tx(db);
    // The progress is asked only before and after the single statement, so a cancel cannot
    // interrupt the insert itself.
    if (progress && !progress->step(0)) throw Preruseno{};
    q.execute();
    // A cancel reported after the insert still throws before the commit, so the rows already
    // inserted are not committed.
    if (progress && !progress->step(1)) throw Preruseno{};
    tx.commit();
}

// ---- "&ABC Analýza"
// -------------------------------------------------------------------------------------

void naplnABC(Database& db, PracovniTabulka& prac, const PohledVyrobku& pohled, const Parametry& p,
              Progress* progress) {
    // The products with a record in the period: their stock, and what went out.
    Query q = dotaz(
        db,
        QStringLiteral("SELECT V.Cis_vyr, V.ObjCis, V.Nazev, V.Kod_Ozn1, V.Kod_Ozn2, "
                       "V.SklZas_Ks, V.DruhMn, L.Vydej_Ks, L.Vydej_Kc FROM %1 JOIN "
                       "(SELECT L.Cis_Vyr, SUM(CASE WHEN %2 THEN %3 ELSE 0 END) AS Vydej_Ks, "
                       "SUM(CASE WHEN %2 THEN %4 ELSE 0 END) AS Vydej_Kc FROM Sklady\\SklPol L "
                       "WHERE L.Dat_Plneni >= :OD AND L.Dat_Plneni <= :DO GROUP BY L.Cis_Vyr) L "
                       "ON L.Cis_Vyr = V.Cis_vyr")
            .arg(kPohled, kVydej, desetitisiciny(QStringLiteral("L.Mnozstvi")),
                 desetitisiciny(QStringLiteral("L.PCena"))),
        pohled, p);
    // The inner JOIN keeps only products with a record in the period. The issued quantity and the
    // sale-price value are summed from issues only, so a product with receipts alone appears with
    // zero issues.
    q.open();
    Plneni plneni(db, prac, progress);
    for (q.first(); !q.eof(); q.next())
        plneni.radek({klicVyrobku(q, p), hodnota(q, "Nazev"), hodnota(q, "Kod_Ozn1"),
                      hodnota(q, "Kod_Ozn2"), hodnota(q, "SklZas_Ks"),
                      castka(soucet(q, "Vydej_Ks")), castka(soucet(q, "Vydej_Kc")),
                      hodnota(q, "DruhMn")});
    plneni.hotovo();
}

// ---- "&Určení min.sklad.zásob"
// ---------------------------------------------------------------------

void naplnMinZasobu(Database& db, PracovniTabulka& prac, const PohledVyrobku& pohled,
                    const Parametry& p, Progress* progress) {
    // Every product: the daily issue of the period (its days counted by PocetDni), rounded to
    // 0.01 by the step rule, times the days between orders and the coefficient.
    const int dni = PocetDni(p.od, p.do_);
    // PocetDni decides the day count; a zero or negative count raises a StorageError, which
    // naplnPracovniTabulku does not catch, so it reaches the caller.
    if (dni <= 0)
        throw StorageError(StorageErrorKind::Other,
                           QStringLiteral("Období pro určení minimální zásoby není platné"));
    // LEFT JOIN and no filter: every product of the view gets a row, ordered by number or by order
    // code then number, following the chosen key.
    Query q = dotaz(
        db,
        QStringLiteral("SELECT V.Cis_vyr, V.ObjCis, V.Nazev, V.Kod_Ozn1, V.Kod_Ozn2, V.MinZas, "
                       "L.Vydej FROM %1 LEFT JOIN (SELECT L.Cis_Vyr, "
                       "SUM(CASE WHEN %2 THEN %3 ELSE 0 END) AS Vydej FROM Sklady\\SklPol L "
                       "WHERE L.Dat_Plneni >= :OD AND L.Dat_Plneni <= :DO GROUP BY L.Cis_Vyr) L "
                       "ON L.Cis_Vyr = V.Cis_vyr ORDER BY %4")
            .arg(kPohled, kVydej, desetitisiciny(QStringLiteral("L.Mnozstvi")),
                 dleCisla(p) ? QStringLiteral("V.Cis_vyr") : QStringLiteral("V.ObjCis, V.Cis_vyr")),
        pohled, p);
    q.open();
    Plneni plneni(db, prac, progress);
    const int n = p.dniMeziObjednavkami;
    for (q.first(); !q.eof(); q.next()) {
        // The issued quantity is divided by the day count with Decimal division; e.g. 90 issued
        // over 30 days gives 3 per day.
        Decimal d = soucet(q, "Vydej") / Decimal(dni);
        // ZaokrouhliKrok brings the daily issue to a step of raw 100, i.e. 0.01, before it is
        // multiplied.
        ZaokrouhliKrok(d, Decimal::fromRaw(100));
        const Decimal obd = d * Decimal(n);
        // Unlike the other evaluations, both the product number and the order code are written
        // here rather than one key chosen by klicVyrobku.
        plneni.radek({hodnota(q, "Cis_vyr"), hodnota(q, "ObjCis"), hodnota(q, "Nazev"),
                      hodnota(q, "Kod_Ozn1"), hodnota(q, "Kod_Ozn2"), castka(d), castka(obd),
                      castka(nasobDel(p.koeficient, obd, Decimal(1))), hodnota(q, "MinZas")});
    }
    plneni.hotovo();
}

// ---- "V&yhodnocení cen"
// ---------------------------------------------------------------------------------

void naplnCeny(Database& db, PracovniTabulka& prac, const PohledVyrobku& pohled, const Parametry& p,
               Progress* progress) {
    // The twenty rebate columns of the rebate group are selected by name, Rabat1 to Rabat20, and
    // read back by the same names below.
    QStringList rabaty;
    for (int i = 1; i <= 20; ++i)
        rabaty << QStringLiteral("R.Rabat%1").arg(i);
    Query q = dotaz(
        db,
        QStringLiteral("SELECT V.Cis_vyr, V.ObjCis, V.Nazev, V.Kod_Meny, V.NC_Zahr, V.NC_Netto, "
                       "V.Faktor_Bal, V.CenaZa, V.PC_MnRab1, V.PC_Rab1, V.PC_Zakl, V.Cis_CelSaz, "
                       "R.Cis_RabSkup AS Skupina, %2 "
                       "FROM %1 LEFT JOIN Ciselnik\\RabSkup R ON R.Cis_RabSkup = V.Cis_RabSkp")
            .arg(kPohled, rabaty.join(QStringLiteral(", "))),
        pohled, p);
    q.open();
    const QHash<QString, Tarif> sazby = tarify(db);
    const QDate dnes = p.dnes.isValid() ? p.dnes : QDate::currentDate();
    Plneni plneni(db, prac, progress);
    for (q.first(); !q.eof(); q.next()) {
        // 1. The rebates of the product's group.
        Decimal rmin, rmax;
        // Without a rebate group (no match in the LEFT JOIN), both rebates keep their default
        // Decimal. With a group, rmin starts at 100 and rmax at the default, and the twenty
        // columns narrow them: rebates 2, 15 and 0 give rmin 0 and rmax 15.
        if (!q.field(QStringLiteral("Skupina")).isNull()) {
            rmin = Decimal(100);
            for (int i = 1; i <= 20; ++i) {
                const Decimal r = q.field(QStringLiteral("Rabat%1").arg(i)).asDecimal();
                rmin = std::min(rmin, r);
                rmax = std::max(rmax, r);
            }
        }
        // 2. The purchase price and the duty rate.
        Decimal nc, c;
        const QString mena = textPole(q, "Kod_Meny").trimmed();
        // A product with a currency code takes its purchase price from the foreign price converted
        // at today's date; without a converter the price is the default Decimal. A duty rate is
        // looked up only in this case.
        if (!mena.isEmpty()) {
            const Decimal zahr = q.field(QStringLiteral("NC_Zahr")).asDecimal();
            nc = p.prevod ? p.prevod(mena, zahr, dnes) : Decimal();
            if (const Tarif* t = tarif(sazby, textPole(q, "Cis_CelSaz"))) {
                c = t->clo;
                // The tariff's own slevaEUR flag decides the cut here, e.g. a duty of 10 at an EUR
                // rate of 40 becomes 6, then rounded to a step of 0.01.
                if (t->slevaEUR) c = nasobDel(Decimal(100) - t->sazbaEUR, c, Decimal(100));
                ZaokrouhliKrok(c, Decimal::fromRaw(100));
            }
        } else {
            // A domestic product takes its net purchase price as stored and gets no duty rate.
            nc = q.field(QStringLiteral("NC_Netto")).asDecimal();
        }
        // 3. Per price unit. A pack factor of 0 counts as 1 rather than dividing by it.
        Decimal faktor = q.field(QStringLiteral("Faktor_Bal")).asDecimal();
        if (faktor.isZero()) faktor = Decimal(1);
        // The purchase price is brought to the price unit: a price of 50 for a pack factor of 10
        // with CenaZa 100 gives 500.
        nc = nasobDel(nc, q.field(QStringLiteral("CenaZa")).asDecimal(), faktor);
        // 4.-6.
        const Decimal qr = q.field(QStringLiteral("PC_MnRab1")).asDecimal().isZero()
                               ? Decimal()
                               : q.field(QStringLiteral("PC_Rab1")).asDecimal();
        // The quantity rebate qr counts only when its quantity threshold PC_MnRab1 is nonzero, and
        // it adds to the group rebate in both the lowest and the highest price.
        const Decimal pcZakl = q.field(QStringLiteral("PC_Zakl")).asDecimal();
        // The lowest price uses the highest rebate: a base price of 200, rmax 15 and qr 5 give 200
        // - 40 = 160; with rmin 2 the highest price is 200 - 14 = 186.
        const Decimal minPC = pcZakl - nasobDel(rmax + qr, pcZakl, Decimal(100));
        const Decimal maxPC = pcZakl - nasobDel(rmin + qr, pcZakl, Decimal(100));
        // The duty amount is the duty rate as a percentage of the per-unit purchase price: 100 at
        // a rate of 10 gives 10.
        const Decimal clo = nasobDel(nc, c, Decimal(100));
        // 7. Margins over the price with duty; empty without a purchase price.
        QVariant minMarze, maxMarze;
        // Both margins stay NULL when the purchase price or the price with duty is zero. Example:
        // a price with duty of 110 and a lowest price of 160 give 50 × 100 / 110 = 45.4545.
        if (!nc.isZero() && !(nc + clo).isZero()) {
            minMarze = castka(nasobDel(minPC - nc - clo, Decimal(100), nc + clo));
            maxMarze = castka(nasobDel(maxPC - nc - clo, Decimal(100), nc + clo));
        }
        plneni.radek({klicVyrobku(q, p), hodnota(q, "Nazev"), castka(nc), castka(clo),
                      castka(nc + clo), castka(rmin), castka(rmax + qr), castka(minPC),
                      castka(maxPC), minMarze, maxMarze});
    }
    plneni.hotovo();
}

// ---- "Prodej po výrobcích"
// ---------------------------------------------------------------------------

void naplnProdej(Database& db, PracovniTabulka& prac, const PohledVyrobku& pohled,
                 const Parametry& p, Progress* progress) {
    // The items of the period's issued invoices and closed cash sales, reversed ones left out,
    // whose product key finds a product of the view.
    auto prodej = [&](const QString& hlavicky, const QString& polozky, const QString& datum,
                      const QString& cisVyr, const QString& objCis, const QString& mn,
                      const QString& kc) {
        // Items join their header on CIS_UCTU and a product of the view on the chosen key; items
        // whose key matches no product are dropped by the inner JOIN. Headers of the period are
        // those dated from :OD up to before :ZA_DO whose state is not 'S'.
        Query q = dotaz(
            db,
            QStringLiteral("SELECT V.Cis_vyr, V.ObjCis, V.Nazev, SUM(%1) AS Mn, SUM(%2) AS Kc "
                           "FROM %3 P JOIN %4 H ON H.CIS_UCTU = P.CIS_UCTU JOIN %5 ON %6 "
                           "WHERE H.%7 >= :OD AND H.%7 < :ZA_DO AND (H.STAV IS NULL OR "
                           "H.STAV <> 'S') GROUP BY V.Cis_vyr, V.ObjCis, V.Nazev")
                .arg(desetitisiciny(QStringLiteral("P.") + mn),
                     desetitisiciny(QStringLiteral("P.") + kc), polozky, hlavicky, kPohled,
                     dleCisla(p) ? QStringLiteral("V.Cis_vyr = P.") + cisVyr
                                 : QStringLiteral("V.ObjCis = P.") + objCis,
                     datum),
            pohled, p);
        q.open();
        return q;
    };
    struct Radek {
        QVariant nazev;
        Decimal kasaMn, kasaKc, faMn, faKc;
    };
    // A std::map keyed by the key's text merges invoice and cash rows of one product and gives the
    // output its text order, in which "10" comes before "9".
    std::map<QString, Radek> radky;
    Query fa = prodej(QStringLiteral("Ext_Ucty\\FaVydane\\Hla_FaV"),
                      QStringLiteral("Ext_Ucty\\FaVydane\\Pol_Fav"), QStringLiteral("DAT_VYSTAV"),
                      QStringLiteral("CIS_VYR"), QStringLiteral("OBJCIS"),
                      QStringLiteral("MNOZSTVI"), QStringLiteral("PC_NETTOC"));
    // The invoice pass runs first; the cash pass then adds to the same rows, so a product sold
    // both ways gets one row with both pairs of figures.
    for (fa.first(); !fa.eof(); fa.next()) {
        Radek& r = radky[klicVyrobku(fa, p).toString()];
        // The name is overwritten on each pass that meets the product, so the cash pass's name is
        // kept when both passes have the product.
        r.nazev = hodnota(fa, "Nazev");
        r.faMn += soucet(fa, "Mn");
        r.faKc += soucet(fa, "Kc");
    }
    Query kasa = prodej(
        QStringLiteral("Pokladna\\Obchod\\Hla_PokU"), QStringLiteral("Pokladna\\Obchod\\Pol_pokU"),
        QStringLiteral("Dat_Vystaveni"), QStringLiteral("Cis_Vyr"), QStringLiteral("ObjCis"),
        QStringLiteral("Mnozstvi"), QStringLiteral("PC_NettoC"));
    for (kasa.first(); !kasa.eof(); kasa.next()) {
        Radek& r = radky[klicVyrobku(kasa, p).toString()];
        r.nazev = hodnota(kasa, "Nazev");
        r.kasaMn += soucet(kasa, "Mn");
        r.kasaKc += soucet(kasa, "Kc");
    }
    Plneni plneni(db, prac, progress);
    // An empty key text, which is what a null key becomes through toString(), is written back as
    // NULL.
    for (const auto& [klic, r] : radky)
        plneni.radek({klic.isEmpty() ? QVariant() : QVariant(klic), r.nazev, castka(r.kasaMn),
                      castka(r.kasaKc), castka(r.faMn), castka(r.faKc)});
    plneni.hotovo();
}

// ---- the customer turnover
// ----------------------------------------------------------------------------

void naplnObratZakazniku(Database& db, PracovniTabulka& prac, const PohledVyrobku& pohled,
                         const Parametry& p, Progress* progress) {
    // A customer's record takes the name and town of his first document (invoices, then cash
    // sales, each in number order).
    struct Zakaznik {
        QVariant nazev, mesto;
    };
    // jmena holds the first name and town found for each customer; poradi keeps the order in which
    // customers were first met, which only the turnover-per-customer branch uses for its rows.
    std::map<qint64, Zakaznik> jmena;
    std::vector<qint64> poradi;
    auto doklady = [&](const QString& hlavicky, const QString& datum, const QString& stav) {
        Query q = dotaz(db,
                        QStringLiteral("SELECT H.CIS_FIRMY, H.NAZEV, H.MESTO FROM %1 H WHERE "
                                       "H.%2 >= :OD AND H.%2 < :ZA_DO AND %3 ORDER BY H.CIS_UCTU")
                            .arg(hlavicky, datum, stav),
                        pohled, p);
        q.open();
        // Headers are read in document number order within each source, and the invoice source is
        // read before the cash source, so a customer's name comes from the lowest-numbered invoice
        // when he has one.
        for (q.first(); !q.eof(); q.next()) {
            const qint64 f = q.field(QStringLiteral("CIS_FIRMY")).asInteger();
            // A customer already met keeps his first record; later documents do not replace it.
            if (jmena.count(f)) continue;
            jmena[f] = {hodnota(q, "NAZEV"), hodnota(q, "MESTO")};
            poradi.push_back(f);
        }
    };
    const QString neStorno = QStringLiteral("(H.STAV IS NULL OR H.STAV <> 'S')");
    const QString uzavreno = QStringLiteral("H.STAV = '2'");
    // The town is cut to its first 15 characters.
    auto mesto = [](const QVariant& m) { return m.toString().left(15); };
    Plneni plneni(db, prac, progress);
    // Two modes with different tables: per customer only (totals of the headers), or per customer
    // and group (totals of the item lines).
    if (p.pouzeZakaznici) {
        // Issued invoices not reversed, and closed cash sales.
        doklady(QStringLiteral("Ext_Ucty\\FaVydane\\Hla_FaV"), QStringLiteral("DAT_VYSTAV"),
                neStorno);
        doklady(QStringLiteral("Pokladna\\Obchod\\Hla_PokU"), QStringLiteral("Dat_Vystaveni"),
                uzavreno);
        struct Soucty {
            Decimal zaklad, dph, celkem;
        };
        std::map<qint64, Soucty> soucty;
        // The totals are summed per customer from the headers' base, VAT and total amounts, with
        // the same period and state rules as the name pass, and the invoice and cash sums are
        // added together.
        auto secti = [&](const QString& hlavicky, const QString& datum, const QString& stav) {
            Query q =
                dotaz(db,
                      QStringLiteral("SELECT H.CIS_FIRMY, SUM(%4) AS Zaklad, SUM(%5) AS DPH, "
                                     "SUM(%6) AS Celkem FROM %1 H WHERE H.%2 >= :OD AND "
                                     "H.%2 < :ZA_DO AND %3 GROUP BY H.CIS_FIRMY")
                          .arg(hlavicky, datum, stav, desetitisiciny(QStringLiteral("H.ZAKLAD")),
                               desetitisiciny(QStringLiteral("H.DPH")),
                               desetitisiciny(QStringLiteral("H.CENA_CELK"))),
                      pohled, p);
            q.open();
            for (q.first(); !q.eof(); q.next()) {
                Soucty& s = soucty[q.field(QStringLiteral("CIS_FIRMY")).asInteger()];
                s.zaklad += soucet(q, "Zaklad");
                s.dph += soucet(q, "DPH");
                s.celkem += soucet(q, "Celkem");
            }
        };
        secti(QStringLiteral("Ext_Ucty\\FaVydane\\Hla_FaV"), QStringLiteral("DAT_VYSTAV"),
              neStorno);
        secti(QStringLiteral("Pokladna\\Obchod\\Hla_PokU"), QStringLiteral("Dat_Vystaveni"),
              uzavreno);
        // Rows go out in order of first appearance, not in customer-number order.
        for (qint64 f : poradi) {
            const Soucty& s = soucty[f];
            plneni.radek({f, jmena[f].nazev, mesto(jmena[f].mesto), castka(s.zaklad), castka(s.dph),
                          castka(s.celkem)});
        }
    } else {
        // The line amounts of closed delivery notes and closed cash sales per customer and
        // revenue group of the product (or per product code).
        doklady(QStringLiteral("Ext_Ucty\\DodListy\\Hla_DL"), QStringLiteral("Dat_Vystav"),
                uzavreno);
        doklady(QStringLiteral("Pokladna\\Obchod\\Hla_PokU"), QStringLiteral("Dat_Vystaveni"),
                uzavreno);
        // One row per customer and group; the std::map orders them by customer, then by the
        // group's text.
        struct Klic {
            qint64 firma;
            QString skupina; // the revenue group as text, or the product code
            // std::tie compares customer number first and the group text second.
            bool operator<(const Klic& o) const {
                return std::tie(firma, skupina) < std::tie(o.firma, o.skupina);
            }
        };
        struct Hodnota {
            QVariant skupina, popis;
            Decimal celkem;
        };
        std::map<Klic, Hodnota> soucty;
        auto secti = [&](const QString& hlavicky, const QString& polozky, const QString& datum) {
            // By order code the group is the item's own order code; otherwise it is the revenue
            // group of the product the item names.
            const QString skupina =
                p.dleObjCis ? QStringLiteral("P.ObjCis") : QStringLiteral("V.PC_Vynskup");
            Query q = dotaz(
                db,
                QStringLiteral(
                    "SELECT H.CIS_FIRMY, %5 AS Skupina, SUM(%4) AS Celkem FROM %1 H JOIN %2 P ON "
                    "P.CIS_UCTU = H.CIS_UCTU LEFT JOIN Ciselnik\\Vyrobky V ON V.Cis_vyr = "
                    "P.Cis_Vyr WHERE H.%3 >= :OD AND H.%3 < :ZA_DO AND H.STAV = '2' "
                    "GROUP BY H.CIS_FIRMY, %5")
                    .arg(hlavicky, polozky, datum, desetitisiciny(QStringLiteral("P.PC_NettoC")),
                         skupina),
                pohled, p);
            q.open();
            for (q.first(); !q.eof(); q.next()) {
                const QVariant s = hodnota(q, "Skupina");
                // A numeric group is padded to six digits so that text order follows number order:
                // 7 becomes "000007" and sorts before "000012". A NULL group (an item whose
                // product is not found by the LEFT JOIN) becomes the empty text and sorts first
                // for its customer.
                Hodnota& h = soucty[{q.field(QStringLiteral("CIS_FIRMY")).asInteger(),
                                     s.isNull()    ? QString()
                                     : p.dleObjCis ? s.toString()
                                                   : QStringLiteral("%1").arg(s.toLongLong(), 6, 10,
                                                                              QLatin1Char('0'))}];
                // The group value as read (number, text or NULL) is kept for output; the padded
                // text serves only as the key.
                h.skupina = s;
                h.celkem += soucet(q, "Celkem");
            }
        };
        secti(QStringLiteral("Ext_Ucty\\DodListy\\Hla_DL"),
              QStringLiteral("Ext_Ucty\\DodListy\\Pol_DL"), QStringLiteral("Dat_Vystav"));
        secti(QStringLiteral("Pokladna\\Obchod\\Hla_PokU"),
              QStringLiteral("Pokladna\\Obchod\\Pol_pokU"), QStringLiteral("Dat_Vystaveni"));
        // Descriptions are read only in the revenue-group mode, the only one that writes them.
        const QHash<qint64, QVariant> popisy =
            p.dleObjCis ? QHash<qint64, QVariant>() : popisySkupin(db);
        for (const auto& [k, h] : soucty) {
            // operator[] returns the stored name and town when the name pass met this customer,
            // and inserts an empty record when it did not.
            const Zakaznik& z = jmena[k.firma];
            if (p.dleObjCis)
                plneni.radek({k.firma, h.skupina, z.nazev, mesto(z.mesto), castka(h.celkem)});
            else
                plneni.radek(
                    {k.firma, h.skupina, z.nazev,
                     h.skupina.isNull() ? QVariant() : popisy.value(h.skupina.toLongLong()),
                     mesto(z.mesto), castka(h.celkem)});
        }
    }
    plneni.hotovo();
}

// ---- "Ceník pro zákazníka"
// --------------------------------------------------------------------------

void naplnCenikZakaznika(Database& db, PracovniTabulka& prac, const PohledVyrobku& pohled,
                         const Parametry& p, Progress* progress) {
    // The field chooses which of the twenty rebate columns applies: 0 or less takes Rabat1, more
    // than 20 takes Rabat20.
    const int obor = std::clamp(p.obor, 1, 20);
    // The arg chain fills %1, %2 and %3 in turn: the view, the column number (e.g. 3 selects
    // R.Rabat3) and the order, which follows the chosen key.
    Query q = dotaz(
        db,
        QStringLiteral("SELECT V.*, R.Rabat%2 AS RabatOboru FROM %1 LEFT JOIN "
                       "Ciselnik\\RabSkup R ON R.Cis_RabSkup = V.Cis_RabSkp ORDER BY %3")
            .arg(kPohled)
            .arg(obor)
            .arg(dleCisla(p) ? QStringLiteral("V.Cis_vyr") : QStringLiteral("V.ObjCis, V.Cis_vyr")),
        pohled, p);
    q.open();
    // The product number is added as a separate column only when the work table has a Cis_Vyr
    // field and the key is not already Cis_Vyr.
    const bool sCislem =
        prac.def().fieldIndex(QStringLiteral("Cis_Vyr")) >= 0 &&
        p.klic.trimmed().compare(QLatin1String("Cis_Vyr"), Qt::CaseInsensitive) != 0;
    Plneni plneni(db, prac, progress);
    for (q.first(); !q.eof(); q.next()) {
        const Decimal rabat = q.field(QStringLiteral("RabatOboru")).asDecimal();
        const Decimal pcZakl = q.field(QStringLiteral("PC_Zakl")).asDecimal();
        const Decimal dph = q.field(QStringLiteral("DPH")).asDecimal();
        // CenaPoSleve decides the net price from the rebate and the base price with the price
        // rounding of the parameters.
        const Decimal netto = CenaPoSleve(p.zaokrCen, rabat, pcZakl);
        // The price with VAT is net × (100 + VAT) / 100: a net of 100 at 21 gives 121.
        Decimal mo = nasobDel(netto, dph + Decimal(100), Decimal(100));
        // The price with VAT is then rounded up to a step of raw 1000, i.e. 0.1.
        ZaokrouhliNahoru(mo, Decimal::fromRaw(1000));
        // Whole-number columns are read as floating values and rounded to the nearest integer; a
        // NULL field stays NULL.
        auto cele = [&](const char* pole) {
            const Field f = q.field(QString::fromLatin1(pole));
            return f.isNull() ? QVariant() : QVariant(qint64(std::llround(f.asFloat())));
        };
        QVector<QVariant> r = {klicVyrobku(q, p),
                               hodnota(q, "Nazev"),
                               hodnota(q, "Kod_Ozn1"),
                               hodnota(q, "Kod_Ozn2"),
                               textPole(q, "DruhMn").left(4),
                               cele("DPH"),
                               castka(pcZakl),
                               castka(netto),
                               castka(rabat),
                               castka(mo)};
        // The row grows in the order of the table's fields, so the optional product number sits
        // between the price columns and the trailing codes.
        if (sCislem) r << hodnota(q, "Cis_vyr");
        r << cele("Cis_RabSkp") << cele("PC_Vynskup") << cele("CenaZa") << hodnota(q, "Druh_Pol");
        plneni.radek(r);
    }
    plneni.hotovo();
}

// ---- the lists of stock without the view
// ----------------------------------------------------------

void naplnPoSkladech(Database& db, PracovniTabulka& prac, const PohledVyrobku& pohled,
                     const Parametry& p, Progress* progress) {
    // The warehouse prefix is compared as the text it is: "%", "_" and quotes match themselves.
    const QString prefix = p.sklad.trimmed();
    // The DISTINCT copy runs as one statement straight into the work table, ordered by warehouse
    // and order code.
    Query q = dotaz(
        db,
        QStringLiteral("INSERT INTO %1 (Cis_Sklad, ObjCis, Nazev, SklZas_ks, SklZas_kc) "
                       "SELECT DISTINCT D.Cis_Sklad, D1.ObjCis, D1.Nazev, D.SklZas_ks, "
                       "D.SklZas_kc FROM Sklady\\SklZas D, Ciselnik\\Vyrobky D1 WHERE "
                       "(D1.Cis_vyr = D.Cis_Vyr) %2 ORDER BY D.Cis_Sklad, D1.ObjCis")
            .arg(prac.adresa(), prefix.isEmpty()
                                    ? QString()
                                    : QStringLiteral("AND (upper(substr(D.Cis_Sklad, 1, :DELKA)) "
                                                     "= upper(:SKLAD))")),
        pohled, p);
    // The length and prefix parameters exist in the SQL only when a prefix was given, so they are
    // set only then. Example: prefix "ab" compares the first two characters of each warehouse,
    // upper-cased, so "AB1" and "ab2" both match.
    if (!prefix.isEmpty()) {
        q.setParam(QStringLiteral("DELKA"), prefix.size());
        q.setParam(QStringLiteral("SKLAD"), prefix);
    }
    Database::Transaction tx(db);
    // The progress is asked once, before the statement; a cancel cannot stop the insert itself.
    if (progress && !progress->step(0)) throw Preruseno{};
    q.execute();
    tx.commit();
}

// One fill for two lists: the stock value summed by revenue group when vynosove is true, otherwise
// by Kod_Ozn1. Each group takes one description from its code list, chosen by LIMIT 1.
void naplnSoucty(Database& db, PracovniTabulka& prac, const PohledVyrobku& pohled,
                 const Parametry& p, Progress* progress, bool vynosove) {
    // Stock items only ("S"), whatever the register's filter.
    Query q = dotaz(
        db,
        vynosove ? QStringLiteral("SELECT V.PC_Vynskup AS Skupina, SUM(%1) AS Soucet, "
                                  "(SELECT S.Popis FROM Ciselnik\\VynSkup S WHERE S.PC_VynSkup = "
                                  "V.PC_Vynskup LIMIT 1) AS Popis FROM Ciselnik\\Vyrobky V WHERE "
                                  "(V.Druh_Pol = 'S') GROUP BY V.PC_Vynskup ORDER BY V.PC_Vynskup")
                       .arg(desetitisiciny(QStringLiteral("V.SklZas_Kc")))
                 : QStringLiteral("SELECT V.Kod_Ozn1 AS Skupina, SUM(%1) AS Soucet, "
                                  "(SELECT K.Popis FROM Ciselnik\\Kod_Ozn1 K WHERE K.Kod_Ozn1 = "
                                  "V.Kod_Ozn1 LIMIT 1) AS Popis FROM Ciselnik\\Vyrobky V WHERE "
                                  "(V.Druh_Pol = 'S') GROUP BY V.Kod_Ozn1 ORDER BY V.Kod_Ozn1")
                       .arg(desetitisiciny(QStringLiteral("V.SklZas_Kc"))),
        pohled, p);
    q.open();
    Plneni plneni(db, prac, progress);
    for (q.first(); !q.eof(); q.next())
        plneni.radek({hodnota(q, "Skupina"), hodnota(q, "Popis"), castka(soucet(q, "Soucet"))});
    plneni.hotovo();
}

} // namespace

std::unique_ptr<PracovniTabulka> naplnPracovniTabulku(Database& db, Druh d,
                                                      const PohledVyrobku& pohled,
                                                      const Parametry& p, Progress* progress) {
    // The list of fields, which depends on the kind and the parameters, decides whether there is a
    // table at all; for an empty list no table is created.
    const QVector<FieldDef> pole = polePracovniTabulky(d, p);
    if (pole.isEmpty()) return nullptr;
    // The chosen key, trimmed and upper-cased, becomes the primary key column for the
    // product-keyed evaluations; the minimum-stock, per-warehouse and totals lists get no primary
    // key.
    const QString klic = p.klic.trimmed().toUpper();
    QStringList primarni;
    QVector<IndexDef> indexy;
    switch (d) {
    case Druh::Zasoby:
        primarni = {klic};
        // With group totals an index on the revenue group and key is added.
        if (p.souctyVS) indexy << IndexDef{QStringLiteral("VynSkup"), {"PC_VynSkup", klic}};
        break;
    case Druh::Obratka:
    case Druh::ABC:
    case Druh::Ceny:
    case Druh::ProdejVyrobku:
    case Druh::CenikZakaznika:
        primarni = {klic};
        if (d == Druh::ABC) indexy << IndexDef{QStringLiteral("Mnozstvi"), {"Vydej_Ks"}};
        break;
    case Druh::Pohyb:
        // The movement list has one row per record, so its key is the running number PC and its
        // index is product and date.
        primarni = {QStringLiteral("PC")};
        indexy << IndexDef{QStringLiteral("CisVyr"), {"Cis_Vyr", "Datum"}};
        break;
    case Druh::ObratZakazniku:
        // The customer turnover is keyed by the customer alone, or by customer and order code, or
        // by customer and revenue group, matching the three row shapes naplnObratZakazniku writes.
        primarni = p.pouzeZakaznici ? QStringList{QStringLiteral("CisFirmy")}
                   : p.dleObjCis
                       ? QStringList{QStringLiteral("CisFirmy"), QStringLiteral("ObjCis")}
                       : QStringList{QStringLiteral("CisFirmy"), QStringLiteral("PC_VynSkup")};
        break;
    default:
        break;
    }
    // The turnover table is created in "Ciselnik"; every other evaluation's table goes to
    // "Prac_Db".
    const QString adresar =
        d == Druh::Obratka ? QStringLiteral("Ciselnik") : QStringLiteral("Prac_Db");
    auto prac = std::make_unique<PracovniTabulka>(db, adresar, pole, primarni, indexy);
    // Only a cancel is turned into nullptr here; a StorageError or a failed query leaves the
    // function by exception as well, and the unique_ptr releases the table in either case.
    try {
        switch (d) {
        case Druh::Zasoby:
            naplnZasoby(db, *prac, pohled, p, progress);
            break;
        case Druh::Obratka:
            naplnObratku(db, *prac, pohled, p, progress);
            break;
        case Druh::Pohyb:
            naplnPohyb(db, *prac, pohled, p, progress);
            break;
        case Druh::ABC:
            naplnABC(db, *prac, pohled, p, progress);
            break;
        case Druh::MinZasoba:
            naplnMinZasobu(db, *prac, pohled, p, progress);
            break;
        case Druh::Ceny:
            naplnCeny(db, *prac, pohled, p, progress);
            break;
        case Druh::ProdejVyrobku:
            naplnProdej(db, *prac, pohled, p, progress);
            break;
        case Druh::ObratZakazniku:
            naplnObratZakazniku(db, *prac, pohled, p, progress);
            break;
        case Druh::CenikZakaznika:
            naplnCenikZakaznika(db, *prac, pohled, p, progress);
            break;
        case Druh::PoSkladechAVyrobcich:
            naplnPoSkladech(db, *prac, pohled, p, progress);
            break;
        case Druh::SouctyVS:
        case Druh::SouctyKO:
            naplnSoucty(db, *prac, pohled, p, progress, d == Druh::SouctyVS);
            break;
        // A kind without a fill returns nullptr even though its table was already created above.
        default:
            return nullptr;
        }
    } catch (const Preruseno&) {
        return nullptr;
    }
    return prac;
}

// ---- "S&tatistika"
// -----------------------------------------------------------------------------------------

Statistika statistika(Database& db, qint64 cisVyr, const QDate& dnes) {
    Statistika s;
    // The window is the current month and the five before it, starting on the first day. With
    // today on 15 March the first month is October of the previous year and the months run 10, 11,
    // 12, 1, 2, 3.
    QDate zacatek(dnes.year(), dnes.month(), 1);
    zacatek = zacatek.addMonths(-5);
    QStringList sumy;
    // Each month gets a pair of sums, MN and KC, bounded by its first day and the next month's
    // first day, so month i uses :Mi and :Mi+1.
    for (int i = 0; i < 6; ++i) {
        const QDate m = zacatek.addMonths(i);
        s.mesice[i] = m.month();
        s.roky[i] = m.year();
        const QString v =
            QStringLiteral("L.Dat_Plneni >= :M%1 AND L.Dat_Plneni < :M%2").arg(i).arg(i + 1);
        sumy << QStringLiteral("SUM(CASE WHEN %1 THEN %2 ELSE 0 END) AS MN%3")
                    .arg(v, desetitisiciny(QStringLiteral("L.Mnozstvi")))
                    .arg(i)
             << QStringLiteral("SUM(CASE WHEN %1 THEN %2 ELSE 0 END) AS KC%3")
                    .arg(v, desetitisiciny(QStringLiteral("L.PCena")))
                    .arg(i);
    }
    // The last day of the current month is included: the range ends before the next month.
    Query q(db, QStringLiteral("SELECT %1 FROM Sklady\\SklPol L WHERE L.Cis_Vyr = :VYR AND "
                               "L.Dat_Plneni >= :M0 AND L.Dat_Plneni < :M6 AND %2")
                    .arg(sumy.join(QStringLiteral(", ")), kVydej));
    q.setParam(QStringLiteral("VYR"), cisVyr);
    // Seven bounds, M0 to M6; M6 is the first day of the month after the current one.
    for (int i = 0; i <= 6; ++i)
        q.setParam(QStringLiteral("M%1").arg(i), zacatek.addMonths(i));
    q.open();
    // Without a result row the months and years already set are returned with the amounts left at
    // their defaults.
    if (q.isEmpty()) return s;
    for (int i = 0; i < 6; ++i) {
        // The quantities are issued quantities and the "Cena" figures are sums of the sale price
        // of issues, both read from ten-thousandths.
        s.mnozstvi[i] = Decimal::fromRaw(q.field(QStringLiteral("MN%1").arg(i)).asInteger());
        s.cena[i] = Decimal::fromRaw(q.field(QStringLiteral("KC%1").arg(i)).asInteger());
    }
    return s;
}

} // namespace brix::vyhodnoceni
