/*
 * Computes a period's sales, purchase and stock figures with one aggregate SELECT per document
 * group. sectiDo runs each query and copies the columns of its single row into
 * Statistiky::hodnoty, matching the given names against kPoleStatistiky. SpoctiStatistiky runs the
 * queries in a fixed order, and the ledger query must come before SklKS, which is derived from its
 * columns. parametry and json then render hodnoty in the order of kPoleStatistiky, so the template
 * parameters and the JSON keys follow that array.
 */
#include "statistiky.h"

#include "query.h"

#include <QLocale>

namespace brix {

namespace {

// ISO date text, used for the bound query parameters and for json's dates.
const QString kDatum = QStringLiteral("yyyy-MM-dd");

// One aggregate row into the sums named, in order.
void sectiDo(Database& db, const QString& sql, const QDate& od, const QDate& do_, Statistiky& s,
             std::initializer_list<const char*> pole) {
    Query q(db, sql);
    q.setParam(QStringLiteral("od"), od.toString(kDatum));
    // The end bound is the day after do_, compared with "<", so the whole end day counts. For
    // example, do_ 2025-01-31 binds "2025-02-01", which keeps any time on the 31st.
    q.setParam(QStringLiteral("do"), do_.addDays(1).toString(kDatum));
    // Binds :prevod and :hotov only for queries that use them; the "%" wildcards make LIKE find
    // the word anywhere in the upper-cased payment method.
    if (sql.contains(QLatin1String(":prevod")))
        q.setParam(QStringLiteral("prevod"), QStringLiteral("%PŘEVOD%"));
    if (sql.contains(QLatin1String(":hotov")))
        q.setParam(QStringLiteral("hotov"), QStringLiteral("%HOTOV%"));
    q.open();
    // With no row, the named sums keep whatever they already hold.
    if (q.isEmpty()) return;
    q.first();
    // i is the column index, so the names must follow the SELECT's column order. A name missing
    // from kPoleStatistiky is not stored, but it still uses up its column.
    int i = 0;
    for (const char* p : pole) {
        for (size_t j = 0; j < kPoleStatistiky.size(); ++j)
            if (qstrcmp(kPoleStatistiky[j], p) == 0) s.hodnoty[j] = q.field(i).asDecimal();
        ++i;
    }
}

// The sums of a document header table and its items: header base and total, items of stock
// products and the others.
QString dokladySql(const QString& hlavicka, const QString& polozky, const QString& datum,
                   const QString& podminka) {
    // %1 is the header table, %2 the items, %3 the date column. %4 and %5 are the same condition
    // with "@." made "h." or "x.", so the item subqueries count only items whose joined header
    // passes the header query's date range and condition. For example, "@.STAV = '2'" becomes
    // "h.STAV = '2'" and "x.STAV = '2'".
    return QStringLiteral("SELECT sum(h.Zaklad), sum(h.Cena_Celk), "
                          "(SELECT sum(CASE WHEN p.Druh_Pol = 'S' THEN p.PC_NettoC ELSE 0 END) "
                          "FROM \"%2\" p JOIN \"%1\" x ON x.CIS_UCTU = p.CIS_UCTU WHERE "
                          "x.%3 >= :od AND x.%3 < :do AND %5), "
                          "(SELECT sum(CASE WHEN p.Druh_Pol = 'S' THEN 0 ELSE p.PC_NettoC END) "
                          "FROM \"%2\" p JOIN \"%1\" x ON x.CIS_UCTU = p.CIS_UCTU WHERE "
                          "x.%3 >= :od AND x.%3 < :do AND %5) "
                          "FROM \"%1\" h WHERE h.%3 >= :od AND h.%3 < :do AND %4")
        .arg(hlavicka, polozky, datum,
             QString(podminka).replace(QLatin1String("@."), QLatin1String("h.")),
             QString(podminka).replace(QLatin1String("@."), QLatin1String("x.")));
}

// A number with two places, a decimal comma and, when asked, its thousands grouped by blanks.
QString text(Decimal d, bool tisice) {
    // Grouping searches the text for the comma; with no comma the loop below does not run.
    QString t = d.toString(2);
    if (!tisice) return t;
    const qsizetype carka = t.indexOf(QLatin1Char(','));
    const qsizetype zacatek = t.startsWith(QLatin1Char('-')) ? 1 : 0;
    // Inserts from the right, so positions to the left stay valid. For example, "-1234567,89" has
    // its comma at 8: a blank at 5 gives "-1234 567,89", a blank at 2 gives "-1 234 567,89", and
    // the loop stops at -1. The sign at 0 never gets a blank after it.
    for (qsizetype i = carka - 3; i > zacatek; i -= 3)
        t.insert(i, QLatin1Char(' '));
    return t;
}

} // namespace

// Looks the name up linearly; an unknown name gives a default Decimal.
Decimal Statistiky::hodnota(const char* pole) const {
    for (size_t j = 0; j < kPoleStatistiky.size(); ++j)
        if (qstrcmp(kPoleStatistiky[j], pole) == 0) return hodnoty[j];
    return Decimal();
}

// The dates come first in day.month.year form, followed by the 25 sums, 27 texts in all.
QStringList Statistiky::parametry() const {
    QStringList out{od.toString(QStringLiteral("dd.MM.yyyy")),
                    do_.toString(QStringLiteral("dd.MM.yyyy"))};
    for (size_t j = 0; j < kPoleStatistiky.size(); ++j)
        // The document sums grouped; the stock figures plain.
        out << text(hodnoty[j], !QByteArray(kPoleStatistiky[j]).startsWith("Skl"));
    return out;
}

// Numbers use "." and no grouping, unlike parametry.
QString Statistiky::json() const {
    QStringList casti{QStringLiteral("\"od\": \"%1\"").arg(od.toString(kDatum)),
                      QStringLiteral("\"do\": \"%1\"").arg(do_.toString(kDatum))};
    for (size_t j = 0; j < kPoleStatistiky.size(); ++j)
        casti << QStringLiteral("\"%1\": %2")
                     .arg(QLatin1String(kPoleStatistiky[j]),
                          hodnoty[j].toString(2, QLatin1Char('.')));
    return QLatin1Char('{') + casti.join(QStringLiteral(", ")) + QLatin1Char('}');
}

// The queries only write their own named fields, so their order matters only for SklKS, which
// reads the ledger's fields.
Statistiky SpoctiStatistiky(Database& db, const QDate& od, const QDate& do_) {
    Statistiky s;
    s.od = od;
    s.do_ = do_;
    // Issued invoices, advance and "S" invoices left out; the total by the payment method.
    const QString faktury = QStringLiteral("Ext_Ucty\\FaVydane\\Hla_FaV");
    const QString prodej = QStringLiteral("coalesce(@.DruhFa, '') NOT IN ('FZ', 'S')");
    sectiDo(db,
            dokladySql(faktury, QStringLiteral("Ext_Ucty\\FaVydane\\Pol_Fav"),
                       QStringLiteral("DAT_VYSTAV"), prodej),
            od, do_, s, {"FavZaklad", "FavCenaCelk", "FavZbozi", "FavSluzby"});
    // The CASE order splits each total three ways without overlap: a method matching both words
    // counts as transfer, then cash, then the rest. FavPrevod + FaVHotove + FaVPlOst therefore
    // equals the total of the filtered invoices.
    sectiDo(db,
            QStringLiteral("SELECT sum(CASE WHEN upper(ZPUS_PL) LIKE :prevod THEN CENA_CELK ELSE "
                           "0 END), sum(CASE WHEN upper(ZPUS_PL) LIKE :prevod THEN 0 WHEN "
                           "upper(ZPUS_PL) LIKE :hotov THEN CENA_CELK ELSE 0 END), sum(CASE WHEN "
                           "upper(ZPUS_PL) LIKE :prevod THEN 0 WHEN upper(ZPUS_PL) LIKE :hotov "
                           "THEN 0 ELSE CENA_CELK END) FROM \"%1\" h WHERE h.DAT_VYSTAV >= :od "
                           "AND h.DAT_VYSTAV < :do AND %2")
                .arg(faktury, QString(prodej).replace(QLatin1String("@."), QLatin1String("h."))),
            od, do_, s, {"FavPrevod", "FaVHotove", "FaVPlOst"});
    // Closed cash sales taking money in.
    sectiDo(db,
            dokladySql(QStringLiteral("Pokladna\\Obchod\\Hla_PokO"),
                       QStringLiteral("Pokladna\\Obchod\\Pol_pokO"),
                       QStringLiteral("Dat_Vystaveni"),
                       QStringLiteral("@.STAV = '2' AND coalesce(@.Prij_Vydej, '') <> 'V'")),
            od, do_, s, {"PoklZaklad", "PoklCenaCelk", "PoklZbozi", "PoklSluzby"});
    // Closed goods received.
    sectiDo(db,
            dokladySql(QStringLiteral("Ext_Ucty\\PrijZb\\Hla_DLP"),
                       QStringLiteral("Ext_Ucty\\PrijZb\\Pol_DLP"), QStringLiteral("Dat_Vystaveni"),
                       QStringLiteral("@.STAV = '2'")),
            od, do_, s, {"NakupZaklad", "NakupCenaCelk", "NakupZbozi", "NakupSluzby"});
    // The ledger in one pass: the opening value, the period's movements by their letters.
    const QString pred = QStringLiteral("(Dat_Plneni < :od OR Dat_Plneni IS NULL)");
    // The ledger query selects everything before :do. pred feeds the opening value and v the
    // movements, so no record falls into both.
    const QString v = QStringLiteral("(Dat_Plneni >= :od AND Dat_Plneni < :do)");
    const QString ven = QStringLiteral("P_V = 'V'");
    const QString dovnitr = QStringLiteral("coalesce(P_V, '') <> 'V'");
    // One conditional sum of a column, SklCena unless another is named; PCena gives the
    // selling-price variants.
    auto soucet = [&](const QString& kdy, const QString& smer, const QString& druh,
                      const char* pole = "SklCena") {
        return QStringLiteral("sum(CASE WHEN %1 AND %2 AND %3 THEN %4 ELSE 0 END)")
            .arg(kdy, smer, druh, QLatin1String(pole));
    };
    // coalesce makes a record without a letter count as "other", not drop out of NOT IN.
    const QString ostatni = QStringLiteral("coalesce(Druh_Uctu, '') NOT IN (%1)");
    // Nine columns, in the order of the names below. The opening value is signed: an outgoing
    // record subtracts its SklCena.
    sectiDo(db,
            QStringLiteral("SELECT sum(CASE WHEN %1 THEN (CASE WHEN %2 THEN -SklCena ELSE "
                           "SklCena END) ELSE 0 END), ")
                    .arg(pred, ven) +
                QStringList{soucet(v, dovnitr, QStringLiteral("Druh_Uctu = 'Z'")),
                            soucet(v, dovnitr, QStringLiteral("Druh_Uctu = 'K'")),
                            soucet(v, dovnitr, ostatni.arg(QStringLiteral("'Z', 'K'"))),
                            soucet(v, ven, QStringLiteral("Druh_Uctu = 'D'")),
                            soucet(v, ven, QStringLiteral("Druh_Uctu = 'D'"), "PCena"),
                            soucet(v, ven, QStringLiteral("Druh_Uctu = 'K'")),
                            soucet(v, ven, QStringLiteral("Druh_Uctu = 'K'"), "PCena"),
                            soucet(v, ven, ostatni.arg(QStringLiteral("'D', 'K'")))}
                    .join(QStringLiteral(", ")) +
                QStringLiteral(" FROM \"Sklady\\SklPol\" WHERE Dat_Plneni < :do OR Dat_Plneni "
                               "IS NULL"),
            od, do_, s,
            {"SklPS", "SklDLP", "SklKasaP", "SklIntP", "SklDL", "SklDL_PC", "SklKasaV",
             "SklKasaVPC", "SklIntV"});
    // The closing value is the opening value plus the three incoming sums minus the three outgoing
    // ones. The selling-price sums SklDL_PC and SklKasaVPC are left out.
    const Decimal ks = s.hodnota("SklPS") + s.hodnota("SklDLP") + s.hodnota("SklKasaP") +
                       s.hodnota("SklIntP") - s.hodnota("SklDL") - s.hodnota("SklKasaV") -
                       s.hodnota("SklIntV");
    // Stored by name, as SklKS has no column in any query.
    for (size_t j = 0; j < kPoleStatistiky.size(); ++j)
        if (qstrcmp(kPoleStatistiky[j], "SklKS") == 0) s.hodnoty[j] = ks;
    return s;
}

} // namespace brix
