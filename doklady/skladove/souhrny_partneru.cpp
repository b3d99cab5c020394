/*
 * Totals documents per partner. SouhrnPartneru reads the header cursor once and gathers rows in a
 * map keyed by the name or the upper-cased IČO. It then puts the cursor back where it was and
 * returns the rows in key order. PracovniTabulkaSouhrnu writes those rows, in that order, into a
 * new work table in one transaction. The rows must therefore be built first and the table filled
 * from them.
 */
#include "souhrny_partneru.h"

#include "bulk_insert.h"
#include "czech.h"
#include "rodiny.h"
#include "table.h"

#include <map>

namespace brix::sklad {

const QString kOtazkaSouctu = QStringLiteral("Provést součet po názvu (Ano) nebo po IČO (Ne)");

namespace {

// The key of a row: the name as it is, or the company number folded; the map orders them as
// the work table's index does.
struct CeskyMensi {
    // czech::compare can rank two different texts equal. Falling back to plain comparison keeps
    // them as two keys, so the map never merges distinct partners.
    bool operator()(const QString& a, const QString& b) const {
        const int c = czech::compare(a, b);
        return c != 0 ? c < 0 : a < b;
    }
};

} // namespace

std::vector<RadekSouhrnu> SouhrnPartneru(Table& hlavicky, const PopisSouhrnuPartneru& popis,
                                         KlicSouhrnu klic) {
    std::map<QString, RadekSouhrnu, CeskyMensi> radky;
    // Zero means the cursor had no record, so there is no position to return to.
    const Table::Bookmark zalozka = hlavicky.hasRecord() ? hlavicky.bookmark() : 0;
    for (hlavicky.first(); !hlavicky.eof() && hlavicky.hasRecord(); hlavicky.next()) {
        // The name is cut to the field's 40 characters before it becomes a key, so two names that
        // differ only beyond that share one row.
        const QString nazev = textPole(hlavicky, popis.poleNazvu).left(40);
        if (nazev.isEmpty()) continue;
        const QString ico = textPole(hlavicky, popis.poleIco).left(12);
        // By IČO, every named document with an empty IČO falls into one shared row.
        const QString k = klic == KlicSouhrnu::Nazev ? nazev : czech::upper(ico);
        // The first document of a key creates the row and fixes its name, IČO and town. Later
        // documents only add their amounts.
        auto [it, novy] = radky.try_emplace(k);
        RadekSouhrnu& r = it->second;
        if (novy) {
            r.nazev = nazev;
            r.ico = ico;
            r.mesto = textPole(hlavicky, popis.poleMesta).left(20);
            r.castky.resize(popis.castky.size());
        }
        // Amount i of the row belongs to popis.castky[i]; the resize above gives the row one slot
        // per amount.
        for (size_t i = 0; i < popis.castky.size(); ++i)
            r.castky[i] += castkaPole(hlavicky, popis.castky[i].second);
    }
    if (zalozka) hlavicky.gotoBookmark(zalozka);
    std::vector<RadekSouhrnu> out;
    out.reserve(radky.size());
    for (auto& [k, r] : radky)
        out.push_back(std::move(r));
    return out;
}

std::unique_ptr<PracovniTabulka> PracovniTabulkaSouhrnu(Database& db,
                                                        const PopisSouhrnuPartneru& popis,
                                                        KlicSouhrnu klic,
                                                        const std::vector<RadekSouhrnu>& radky) {
    QVector<FieldDef> pole = {{QStringLiteral("Nazev"), FieldKind::Text, 40},
                              {QStringLiteral("ICO"), FieldKind::Text, 12},
                              {QStringLiteral("MESTO"), FieldKind::Text, 20}};
    for (const auto& [naz, zHlavicky] : popis.castky)
        pole.push_back({naz, FieldKind::Float});
    // By IČO one name may stand in several rows: the name is no key there.
    const bool poNazvu = klic == KlicSouhrnu::Nazev;
    // By name, "Nazev" is the table's key. By IČO there is no key, only the index "IdCis" over
    // ICO.
    auto prac = std::make_unique<PracovniTabulka>(
        db, QStringLiteral("Prac_Db"), pole,
        poNazvu ? QStringList{QStringLiteral("Nazev")} : QStringList{},
        poNazvu ? QVector<IndexDef>{}
                : QVector<IndexDef>{{QStringLiteral("IdCis"), {QStringLiteral("ICO")}}});
    Database::Transaction tx(db);
    BulkInsert vloz(db, prac->def());
    for (const RadekSouhrnu& r : radky) {
        // Values go in field order: the three texts, then each amount as a double for its Float
        // field.
        QVariantList hodnoty = {r.nazev, r.ico, r.mesto};
        for (const Decimal& c : r.castky)
            hodnoty.push_back(c.toDouble());
        vloz.insert(hodnoty);
    }
    vloz.finish();
    tx.commit();
    return prac;
}

} // namespace brix::sklad
