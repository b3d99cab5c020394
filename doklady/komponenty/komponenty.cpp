/*
 * Loads, recomputes and stores the components of a mixed-paint item. NactiKomponenty walks the
 * product's recipe and uses the item's stored line for a component where one exists. Otherwise it
 * takes the standard quantity times the item's quantity. PrepocetKomponent derives the line prices
 * and totals from the cell texts. PrevezmiKomponenty writes the totals into the item and replaces
 * its stored lines in one transaction. On failure it puts the item back into its former edit
 * state. UlozisteKomponent chooses the table and the key's shape.
 */
#include "komponenty.h"

#include "database.h"
#include "storage_error.h"
#include "table.h"

namespace brix::doklad {

namespace {

// Either pending state counts, so the caller's edit can be restored later.
bool upravovana(const Table& t) {
    return t.state() == TableState::Edit || t.state() == TableState::Insert;
}

// A missing field reads as 0; the value passes through double.
Decimal castka(const Table& t, const QString& pole) {
    const int i = t.fieldIndex(pole);
    return i < 0 ? Decimal() : Decimal::fromDouble(t.fieldValue(i).toDouble());
}

// The recipe's or the stored line's field of the main product key: "K" and the key's name,
// compared without case and underscores (CIS_VYR is KCisVyr there); -1 without one.
int poleKlice(const Table& t, const QString& klicVyrobku) {
    // With "CIS_VYR", the name searched for is "KCISVYR", which matches a field "KCisVyr"; the
    // first match wins.
    const auto holy = [](QString s) { return s.remove(QLatin1Char('_')).toUpper(); };
    const QString hledane = holy(QStringLiteral("K") + klicVyrobku);
    for (int i = 0; i < t.fieldCount(); ++i)
        if (holy(t.fieldDef(i).name) == hledane) return i;
    return -1;
}

} // namespace

UlozisteKomponent UlozisteKomponent::dodaciList() {
    return {QStringLiteral("Ext_Ucty\\DodListy\\Komp_DL"), true};
}

UlozisteKomponent UlozisteKomponent::pokladna() {
    return {QStringLiteral("Pokladna\\Obchod\\Var_PoklO"), false};
}

Decimal hodnotaBunky(const QString& text) {
    // Text that does not parse counts as 0.
    return Decimal::parse(text).value_or(Decimal());
}

QString textMnozstvi(Decimal d) {
    QString s = d.toString(2);
    // The sign is taken off so it is not counted among the digits when grouping.
    const bool zaporne = s.startsWith(QLatin1Char('-'));
    if (zaporne) s.remove(0, 1);
    // Works leftwards from the decimal comma: for "1234567,89" the comma is at 7, so blanks go in
    // at 4 then 1, giving "1 234 567,89". Inserting further left never shifts the next position.
    // Without a comma the start is -4, and nothing is inserted.
    for (int i = s.indexOf(QLatin1Char(',')) - 3; i > 0; i -= 3)
        s.insert(i, QLatin1Char(' '));
    return zaporne ? QLatin1Char('-') + s : s;
}

std::vector<RadekKomponenty> NactiKomponenty(Database& db, const UlozisteKomponent& kde,
                                             const PolozkaKomponent& polozka, Decimal q,
                                             const QString& klicVyrobku) {
    std::vector<RadekKomponenty> out;
    Table recept(db, QStringLiteral("Ciselnik\\Vyr_Komp"));
    recept.setIndexName(QString());
    recept.open();
    Table ulozene(db, kde.tabulka);
    ulozene.setIndexName(QString());
    ulozene.open();
    // Looked up once; -1 leaves every row's key text empty.
    const int pole = poleKlice(recept, klicVyrobku);
    // The recipe is ranged on its first key field, the mixed product's number.
    recept.setRange({polozka.cisVyr}, {polozka.cisVyr});
    for (recept.first(); !recept.eof() && recept.hasRecord(); recept.next()) {
        RadekKomponenty r;
        r.klic = pole >= 0 ? recept.fieldValue(pole).toString().trimmed() : QString();
        r.nazev = recept.field(QStringLiteral("KNazev")).asString();
        r.objCis = recept.field(QStringLiteral("KObjCis")).asString();
        r.kCisVyr = recept.field(QStringLiteral("KCisVyr")).asInteger();
        // A delivery note's lines are keyed with the mixed product too (four fields), a cash
        // sale's without it (three).
        const QVariantList klic =
            kde.sVyrobkem ? QVariantList{polozka.cisUctu, polozka.porCis, polozka.cisVyr, r.kCisVyr}
                          : QVariantList{polozka.cisUctu, polozka.porCis, r.kCisVyr};
        // A stored line wins over the recipe, and its quantity is not multiplied by q.
        if (ulozene.findKey(klic)) {
            r.mnozstvi = textMnozstvi(castka(ulozene, QStringLiteral("KMnozstvi")));
            r.cena = castka(ulozene, QStringLiteral("KCena")).toString(2);
        } else {
            // Standard quantity 0.25 for an item of quantity 4 gives "1,00"-style text of 1 at two
            // places.
            r.mnozstvi = textMnozstvi(castka(recept, QStringLiteral("KStand_Mn")) * q);
            r.cena = castka(recept, QStringLiteral("KStand_PC")).toString(2);
        }
        out.push_back(std::move(r));
    }
    // Only the line prices are wanted here; the totals are discarded.
    PrepocetKomponent(out);
    return out;
}

SouctyKomponent PrepocetKomponent(std::vector<RadekKomponenty>& radky) {
    SouctyKomponent s;
    for (RadekKomponenty& r : radky) {
        const Decimal mn = hodnotaBunky(r.mnozstvi);
        r.cenaCelkem = mn * hodnotaBunky(r.cena);
        s.mnozstvi += mn;
        s.cena += r.cenaCelkem;
    }
    return s;
}

bool PrevezmiKomponenty(Database& db, Table& polozka, const UlozisteKomponent& kde,
                        const PolozkaKomponent& cil, const std::vector<RadekKomponenty>& radky,
                        bool mbCenaPol, const QString& klicVyrobku, QString* chyba) {
    // Works on a copy and recomputes the totals from the texts, so the caller's rows are left
    // untouched.
    std::vector<RadekKomponenty> r = radky;
    const SouctyKomponent s = PrepocetKomponent(r);
    // Remembered so the item can return to edit afterwards, on success or failure.
    const bool bylaUpravovana = upravovana(polozka);
    try {
        Database::Transaction tr(db);
        if (!bylaUpravovana) polozka.edit();
        polozka.field(QStringLiteral("Mnozstvi")).setValue(s.mnozstvi.toDouble());
        // Nothing to divide by: the base price stays.
        if (mbCenaPol && !s.mnozstvi.isZero())
            polozka.field(QStringLiteral("PC_Zakl")).setValue((s.cena / s.mnozstvi).toDouble());
        // Posting leaves the item out of edit; the end of the function puts it back when needed.
        polozka.post();
        Table lines(db, kde.tabulka);
        lines.setIndexName(QString());
        lines.open();
        // Every line of the item goes, whatever product it names.
        lines.setRange({cil.cisUctu, cil.porCis}, {cil.cisUctu, cil.porCis});
        // Each removal moves the cursor, so the loop returns to the first record until the range
        // is empty.
        while (lines.first(), !lines.eof() && lines.hasRecord())
            lines.remove();
        lines.cancelRange();
        const int pole = poleKlice(lines, klicVyrobku);
        for (const RadekKomponenty& k : r) {
            const Decimal mn = hodnotaBunky(k.mnozstvi);
            // A row set to 0 is not stored, so on the next load that component comes back from the
            // recipe at its standard quantity.
            if (mn.isZero()) continue;
            lines.insert();
            lines.field(QStringLiteral("Cis_Uctu")).setValue(cil.cisUctu);
            lines.field(QStringLiteral("PorCis")).setValue(cil.porCis);
            lines.field(QStringLiteral("Cis_Vyr")).setValue(cil.cisVyr);
            lines.field(QStringLiteral("KCisVyr")).setValue(k.kCisVyr);
            lines.field(QStringLiteral("KObjCis")).setValue(k.objCis);
            lines.field(QStringLiteral("KNazev")).setValue(k.nazev);
            // The key column is written only when the table has one and the row has a value.
            if (pole >= 0 && !k.klic.isEmpty()) lines.setFieldValue(pole, k.klic);
            lines.field(QStringLiteral("KMnozstvi")).setValue(mn.toDouble());
            lines.field(QStringLiteral("KCena")).setValue(hodnotaBunky(k.cena).toDouble());
            lines.field(QStringLiteral("KCena_C")).setValue(k.cenaCelkem.toDouble());
            lines.post();
        }
        tr.commit();
    } catch (const StorageError& e) {
        // Only the item's pending edit is cancelled here; the error text goes to `chyba` when one
        // is given.
        if (upravovana(polozka)) polozka.cancel();
        // The item as it was: back into edit when the caller had it there.
        if (bylaUpravovana && polozka.hasRecord()) polozka.edit();
        if (chyba) *chyba = e.message();
        return false;
    }
    if (bylaUpravovana) polozka.edit();
    return true;
}

} // namespace brix::doklad
