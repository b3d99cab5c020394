/*
 * Builds the customs summary of one document in the JCD table. Each item in the document's range
 * finds its product by the main key, then the product's tariff in "Ciselnik\Clo", and adds its
 * prices, quantity and weight into the row of that tariff, plus the order code when the family
 * splits by it. Clearing the table and every row written share one transaction that commits only
 * after the last item. An item without a product or a known tariff becomes a warning and adds
 * nothing.
 */
#include "jcd.h"

#include "bulk_insert.h"
#include "database.h"
#include "rodiny.h"
#include "table.h"
#include "titulky.h"

namespace brix::sklad {

const QString kTabulkaJCD = QStringLiteral("Ext_Ucty\\PrijZb\\JCD");

namespace {

// The product of the item by the main key: its number seeks on the primary key, another key
// is located.
bool najdiVyrobek(Table& vyrobky, const QString& klic, const QString& hodnota) {
    // Cis_Vyr is compared ignoring case and sought as a number on the primary key. A value that
    // does not parse, such as "12a", fails without a seek. Another key is located by its text, and
    // an empty value never matches.
    if (klic.compare(QLatin1String("Cis_Vyr"), Qt::CaseInsensitive) == 0) {
        bool ok = false;
        const qlonglong n = hodnota.toLongLong(&ok);
        return ok && vyrobky.findKey({n});
    }
    return !hodnota.isEmpty() && vyrobky.locate(klic, {hodnota});
}

void pricti(Table& t, const char* pole, const Decimal& kolik) {
    t.field(QLatin1String(pole)).setDecimal(t.field(QLatin1String(pole)).asDecimal() + kolik);
}

} // namespace

VysledekJCD NaplnJCD(Database& db, const PopisJCD& popis, qint64 cisUctu,
                     const QString& klicVyrobku) {
    VysledekJCD v;
    Table polozky(db, popis.polozky);
    polozky.open();
    Table vyrobky(db, QStringLiteral("Ciselnik\\Vyrobky"));
    vyrobky.setIndexName(QString()); // the number's key, not the catalogue's order code
    vyrobky.open();
    Table clo(db, QStringLiteral("Ciselnik\\Clo"));
    clo.open();
    Table jcd(db, kTabulkaJCD);
    // The transaction opens before the table is emptied, so the delete and every post below commit
    // together at the end, or not at all when something throws first.
    Database::Transaction tr(db);
    deleteAllRecords(db, jcd.def());
    jcd.open();
    // Only this document's items are read: the second part of the key runs from 1 to 9999, and an
    // item numbered above that is not summed.
    polozky.setRange({cisUctu, 1}, {cisUctu, 9999});
    for (polozky.first(); !polozky.eof() && polozky.hasRecord(); polozky.next()) {
        const QString klic = textPole(polozky, klicVyrobku);
        const QString celSaz = najdiVyrobek(vyrobky, klicVyrobku, klic)
                                   ? textPole(vyrobky, QStringLiteral("Cis_CelSaz"))
                                   : QString();
        // The findKey also leaves `clo` on the tariff's record, which a new summary row copies
        // from below.
        if (celSaz.isEmpty() || !clo.findKey({celSaz})) {
            v.zpravy.push_back(
                {caption::Upozorneni, QStringLiteral("Výrobek ") + klic +
                                          QStringLiteral(" nemá správnou celní skupinu")});
            continue;
        }
        const QString objCis =
            popis.poObjCis ? textPole(polozky, QStringLiteral("ObjCis")) : QString();
        // The order code is null when empty, so without poObjCis every item of a tariff lands in
        // the one row keyed by the tariff alone.
        if (jcd.findKey({celSaz, objCis.isEmpty() ? QVariant() : QVariant(objCis)})) {
            jcd.edit();
        } else {
            jcd.insert();
            jcd.field(QStringLiteral("Cis_CelSaz")).setString(celSaz);
            if (!objCis.isEmpty()) jcd.field(QStringLiteral("ObjCis")).setString(objCis);
            for (const char* f : {"D_Kod", "Nazev", "Jednotka"})
                jcd.field(QLatin1String(f)).setString(textPole(clo, QLatin1String(f)));
            for (const char* f : {"Clo", "DPH"})
                jcd.field(QLatin1String(f)).setDecimal(castkaPole(clo, QLatin1String(f)));
            // Only new rows are counted; an item added to an existing row leaves radku unchanged.
            ++v.radku;
        }
        const Decimal mnozstvi = castkaPole(polozky, popis.poleMnozstvi);
        pricti(jcd, "Cena_Cizi", castkaPole(polozky, popis.poleCenyCizi));
        pricti(jcd, "Cena", castkaPole(polozky, popis.poleCeny));
        pricti(jcd, "Mnozstvi", mnozstvi);
        // Weight is the product's unit weight times the item's quantity, with `vyrobky` still on
        // the product found above; 0.5 × 4 gives 2.
        pricti(jcd, "Vaha", castkaPole(vyrobky, QStringLiteral("Vaha")) * mnozstvi);
        // Posting each item lets the next item's findKey see the sums so far.
        jcd.post();
    }
    tr.commit();
    return v;
}

} // namespace brix::sklad
