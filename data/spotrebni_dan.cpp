/*
 * Rewrites the rows of Prir_DL belonging to one item whose Druh_Prir is "SD". Their quantity and
 * prices are computed from the product's Objem and Spotr_Dan. SpotrebniDanPolozky does the
 * arithmetic with rounding, and PrepocetSpotrebniDane finds the rows and writes them in one
 * transaction.
 */
#include "spotrebni_dan.h"

#include "table.h"
#include "util/numeric.h"
#include "util/text_utils.h"

#include <vector>

namespace brix {

namespace {

// kScale divided by 100 in raw units: the step to which quantity and total price are rounded.
const Decimal kSetina = Decimal::fromRaw(Decimal::kScale / 100);

// A missing field reads as a default Decimal, so a table without it still computes.
Decimal decimalOf(Table& t, const QString& name) {
    const int i = t.fieldIndex(name);
    return i < 0 ? Decimal() : t.field(i).asDecimal();
}

void setIfPresent(Table& t, const QString& name, Decimal v) {
    const int i = t.fieldIndex(name);
    if (i >= 0) t.field(i).setDecimal(v);
}

} // namespace

SpotrebniDan SpotrebniDanPolozky(Decimal objem, Decimal spotrDan, Decimal mnozstviPolozky) {
    SpotrebniDan d;
    d.mnozstvi = objem * mnozstviPolozky;
    ZaokrouhliKrok(d.mnozstvi, kSetina);
    d.jCena = spotrDan;
    d.cCena = spotrDan * objem;
    ZaokrouhliKrok(d.cCena, kSetina);
    return d;
}

int PrepocetSpotrebniDane(Database& db, qint64 cisUctu, qint64 porCis, qint64 cisVyr,
                          Decimal mnozstvi) {
    Database::Transaction tx(db);
    // Most items have no duty row: they are answered before the product is read.
    Table prir(db, QStringLiteral("Ext_Ucty\\DodListy\\Prir_DL"));
    prir.open();
    prir.setRange({cisUctu, porCis}, {cisUctu, porCis});
    // Bookmarks are collected first and edited afterwards, so the edits do not disturb the walk
    // over the range.
    std::vector<Table::Bookmark> radky;
    for (prir.first(); !prir.eof() && prir.hasRecord(); prir.next())
        if (OrizniVpravo(prir.field(QStringLiteral("Druh_Prir")).asString()) == QLatin1String("SD"))
            radky.push_back(prir.bookmark());
    if (radky.empty()) return 0;
    Table vyr(db, QStringLiteral("Ciselnik\\Vyrobky"));
    vyr.open();
    // With no such product nothing is changed and 0 is returned, even when duty rows exist.
    if (!vyr.locate(QStringLiteral("Cis_vyr"), {cisVyr})) return 0;
    const SpotrebniDan dan =
        SpotrebniDanPolozky(decimalOf(vyr, QStringLiteral("Objem")),
                            decimalOf(vyr, QStringLiteral("Spotr_Dan")), mnozstvi);
    for (const Table::Bookmark b : radky) {
        prir.gotoBookmark(b);
        prir.edit();
        setIfPresent(prir, QStringLiteral("Mnozstvi"), dan.mnozstvi);
        setIfPresent(prir, QStringLiteral("JCena"), dan.jCena);
        setIfPresent(prir, QStringLiteral("CCena"), dan.cCena);
        prir.post();
    }
    tx.commit();
    // The number of rows rewritten.
    return int(radky.size());
}

} // namespace brix
