/*
 * Keeps the rules of bank statements over the header table and the item table, both keyed by kind
 * and number and the items also by PorCis. A header with Status above 0 is closed and refuses item
 * changes, and an item with Status above 0 is posted to an invoice and locked. ulozPolozku and
 * smazPolozku move the header's Kredit and Debet in the same transaction as the item. uzavriVypis
 * pays the invoices named by open incoming items, marks those items posted and closes the header
 * when none fails.
 */
#include "vypisy.h"

#include "key_lookup.h"
#include "query.h"
#include "table.h"

namespace brix::banka {

namespace {

// The Czech texts and field names need the literals read as UTF-8.
QString s(const char* t) {
    return QString::fromUtf8(t);
}

// The header of a statement, positioned; false when there is none.
bool najdiHlavicku(Table& h, const KlicVypisu& k) {
    if (!h.active()) h.open();
    return h.findKey({k.druh, k.cislo});
}

// Walks the items of a statement in the order of their numbers.
template <class F> void proPolozky(Table& t, const KlicVypisu& k, F f) {
    if (!t.active()) t.open();
    // The range is the key prefix of kind and number, so only this statement's items are walked.
    t.setRange({k.druh, k.cislo}, {k.druh, k.cislo});
    for (t.first(); !t.eof(); t.next())
        f(t);
}

PolozkaVypisu ctiPolozku(Table& t) {
    PolozkaVypisu p;
    p.porCis = int(t[s("PorCis")].asInteger());
    p.datum = t[s("Datum")].asDate();
    p.pv = t[s("P_V")].asString();
    p.popis = t[s("Popis")].asString();
    p.varSymbol = t[s("Var_Symbol")].asString();
    p.odkaz = t[s("Odkaz")].asString();
    p.cena = t[s("Cena")].asDecimal();
    p.dph = t[s("DPH")].asFloat();
    p.ucet = t[s("Ucet")].asString();
    p.banka = t[s("Banka")].asString();
    p.firma = t[s("Firma")].asString();
    p.firmaNazev = t[s("Firma_Nazev")].asString();
    p.status = int(t[s("Status")].asInteger());
    return p;
}

void zapisPolozku(Table& t, const KlicVypisu& k, const PolozkaVypisu& p) {
    t[s("Druh_Dokl")].setString(k.druh);
    t[s("Cis_Dokl")].setString(k.cislo);
    t[s("PorCis")].setInteger(p.porCis);
    t[s("Datum")].setValue(p.datum);
    t[s("P_V")].setString(p.prijem() ? s("P") : s("V"));
    t[s("Popis")].setString(p.popis);
    t[s("Var_Symbol")].setString(p.varSymbol);
    t[s("Odkaz")].setString(p.odkaz);
    t[s("Cena")].setDecimal(p.cena);
    t[s("DPH")].setFloat(p.dph);
    t[s("Ucet")].setString(p.ucet);
    t[s("Banka")].setString(p.banka);
    t[s("Firma")].setString(p.firma);
    t[s("Firma_Nazev")].setString(p.firmaNazev);
    t[s("Status")].setInteger(p.status);
}

// Moves the header's side of `prijem` by `o` (the header positioned, in the caller's
// transaction).
void posunSoucet(Table& h, bool prijem, Decimal o) {
    // A zero move is skipped, so the header is not edited for nothing.
    if (o.isZero()) return;
    const QString pole = prijem ? s("Kredit") : s("Debet");
    h.edit();
    h[pole].setDecimal(h[pole].asDecimal() + o);
    h.post();
}

bool maZauctovane(Database& db, const KlicVypisu& k) {
    Table t(db, kPolozkyVypisu);
    bool ano = false;
    proPolozky(t, k, [&](Table& p) { ano = ano || p[s("Status")].asInteger() > 0; });
    return ano;
}

} // namespace

QString vetaOdmitnuti(Odmitnuti o) {
    switch (o) {
    case Odmitnuti::Zadne:
        return {};
    case Odmitnuti::VypisUzavrenEdit:
        return s("Doklad je uzavřen, nelze editovat");
    case Odmitnuti::VypisUzavrenSmazat:
        return s("Tento doklad je již uzavřen, nelze smazat");
    case Odmitnuti::PolozkaZauctovana:
        return s("Položka je již zaúčtována do faktury, nelze ji měnit ani smazat");
    case Odmitnuti::VypisSeZauctovanymi:
        return s("Doklad obsahuje zaúčtované položky, nelze smazat");
    }
    return {};
}

// Gives −1 without a header; callers read 0 as open and above 0 as closed.
int stavVypisu(Database& db, const KlicVypisu& k) {
    Table h(db, kHlavickyVypisu);
    if (!najdiHlavicku(h, k)) return -1;
    return int(h[s("Status")].asInteger());
}

QVector<PolozkaVypisu> polozkyVypisu(Database& db, const KlicVypisu& k) {
    QVector<PolozkaVypisu> out;
    Table t(db, kPolozkyVypisu);
    proPolozky(t, k, [&](Table& p) { out.push_back(ctiPolozku(p)); });
    return out;
}

int dalsiPorCis(Database& db, const KlicVypisu& k) {
    Table t(db, kPolozkyVypisu);
    t.open();
    t.setRange({k.druh, k.cislo}, {k.druh, k.cislo});
    // The last item in the range has the highest number: items 1, 2 and 5 give 6, and no items
    // give 1.
    t.last();
    return !t.hasRecord() ? 1 : int(t[s("PorCis")].asInteger()) + 1;
}

PolozkaVypisu novaPolozka(Database& db, const KlicVypisu& k) {
    PolozkaVypisu p;
    p.porCis = dalsiPorCis(db, k);
    Table h(db, kHlavickyVypisu);
    // A new item takes the statement's date when the header exists.
    if (najdiHlavicku(h, k)) p.datum = h[s("Datum")].asDate();
    return p;
}

Odmitnuti ulozPolozku(Database& db, const KlicVypisu& k, const PolozkaVypisu& p) {
    Database::Transaction tr(db);
    Table h(db, kHlavickyVypisu);
    if (!najdiHlavicku(h, k))
        throw StorageError(StorageErrorKind::NotFound, s("Bankovní výpis nebyl nalezen."));
    if (h[s("Status")].asInteger() > 0) return Odmitnuti::VypisUzavrenEdit;
    Table t(db, kPolozkyVypisu);
    t.open();
    // An existing item with this number is replaced: its old amount leaves its old side, then the
    // new amount joins its new side. Example: an outgoing 500 changed to an incoming 700 lowers
    // Debet by 500 and raises Kredit by 700.
    if (t.findKey({k.druh, k.cislo, p.porCis})) {
        const PolozkaVypisu stara = ctiPolozku(t);
        if (stara.status > 0) return Odmitnuti::PolozkaZauctovana;
        posunSoucet(h, stara.prijem(), -stara.cena);
        t.edit();
    } else {
        t.insert();
    }
    zapisPolozku(t, k, p);
    t.post();
    posunSoucet(h, p.prijem(), p.cena);
    tr.commit();
    return Odmitnuti::Zadne;
}

Odmitnuti smazPolozku(Database& db, const KlicVypisu& k, int porCis) {
    Database::Transaction tr(db);
    Table h(db, kHlavickyVypisu);
    // Without a header the item is still deleted, and no sum is moved.
    if (najdiHlavicku(h, k) && h[s("Status")].asInteger() > 0) return Odmitnuti::VypisUzavrenSmazat;
    Table t(db, kPolozkyVypisu);
    t.open();
    // A number with no item is not a refusal; the call changes nothing.
    if (!t.findKey({k.druh, k.cislo, porCis})) return Odmitnuti::Zadne;
    const PolozkaVypisu p = ctiPolozku(t);
    if (p.status > 0) return Odmitnuti::PolozkaZauctovana;
    t.remove();
    if (h.hasRecord()) posunSoucet(h, p.prijem(), -p.cena);
    tr.commit();
    return Odmitnuti::Zadne;
}

Odmitnuti lzeMenitVypis(Database& db, const KlicVypisu& k) {
    // A missing header (−1) counts as open.
    return stavVypisu(db, k) > 0 ? Odmitnuti::VypisUzavrenEdit : Odmitnuti::Zadne;
}

Odmitnuti lzeSmazatVypis(Database& db, const KlicVypisu& k) {
    if (stavVypisu(db, k) > 0) return Odmitnuti::VypisUzavrenSmazat;
    if (maZauctovane(db, k)) return Odmitnuti::VypisSeZauctovanymi;
    return Odmitnuti::Zadne;
}

Odmitnuti smazVypis(Database& db, const KlicVypisu& k) {
    Database::Transaction tr(db);
    if (const Odmitnuti o = lzeSmazatVypis(db, k); o != Odmitnuti::Zadne) return o;
    Table t(db, kPolozkyVypisu);
    t.open();
    t.setRange({k.druh, k.cislo}, {k.druh, k.cislo});
    // first() is called again after each remove because removing moves the cursor; the loop ends
    // when the range is empty, and the items go before the header.
    for (t.first(); !t.eof(); t.first())
        t.remove();
    Table h(db, kHlavickyVypisu);
    if (najdiHlavicku(h, k)) h.remove();
    tr.commit();
    return Odmitnuti::Zadne;
}

FakturaKPlatbe najdiFakturu(Database& db, const QString& cislo) {
    FakturaKPlatbe f;
    bool ok = false;
    // Blanks around the number are ignored. A non-numeric text or a number no invoice has returns
    // nalezena false.
    const qlonglong c = cislo.trimmed().toLongLong(&ok);
    if (!ok) return f;
    KeyLookup l(db, kFakturyVydane, {s("CIS_UCTU")});
    if (!l.find({c})) return f;
    auto pole = [&](const char* n) { return l.field(l.fieldIndex(s(n))); };
    f.nalezena = true;
    f.cislo = QString::number(c);
    f.zaplacena = pole("PLATBA").asBoolean();
    // Example: a total of 1000 with 400 paid leaves 700.
    f.zbyva = pole("CENA_CELK").asDecimal() - pole("ZAPLACENO").asDecimal();
    f.ucet = pole("UCET").asString();
    f.banka = pole("SM_KOD").asString();
    if (!pole("CIS_FIRMY").isNull()) f.firma = QString::number(pole("CIS_FIRMY").asInteger());
    f.nazev = pole("NAZEV").asString();
    return f;
}

// The item pays the rest of the invoice, and both its symbol and its reference become the invoice
// number.
void vyplnZFaktury(PolozkaVypisu& p, const FakturaKPlatbe& f) {
    p.odkaz = f.cislo;
    p.varSymbol = f.cislo;
    p.cena = f.zbyva;
    p.ucet = f.ucet;
    p.banka = f.banka;
    p.firma = f.firma;
    p.firmaNazev = f.nazev;
    p.popis = s("Platba fa vydané");
}

QString vetaZaplacena(const QString& cislo) {
    return s("Faktura číslo %1 je již zaplacena, další platbu nedoporučuji zadávat").arg(cislo);
}

QStringList UzavreniVypisu::zpravy() const {
    QStringList out;
    // Each message is a kind and a text separated by a tab.
    if (jizUzavren) return {s("Zpráva\tTento doklad je již uzavřen")};
    for (int c : chybne)
        out << s("Chyba\tPoložka číslo %1 obsahuje neexistující odkaz fa vydaných,stav nezměněn")
                   .arg(c);
    for (const QString& p : preplacene)
        out << s("Upozornění\tFaktura číslo %1 je přeplacena o %2 Kč")
                   .arg(p.section(QLatin1Char(';'), 0, 0), p.section(QLatin1Char(';'), 1));
    return out;
}

UzavreniVypisu uzavriVypis(Database& db, const KlicVypisu& k) {
    UzavreniVypisu out;
    Database::Transaction tr(db);
    Table h(db, kHlavickyVypisu);
    if (!najdiHlavicku(h, k))
        throw StorageError(StorageErrorKind::NotFound, s("Bankovní výpis nebyl nalezen."));
    if (h[s("Status")].asInteger() >= 1) {
        out.jizUzavren = true;
        return out;
    }
    // The items are read first; each applied one and its invoice are then written by their keys.
    KeyLookup f(db, kFakturyVydane, {s("CIS_UCTU")}, QString(),
                {s("CIS_UCTU"), s("CENA_CELK"), s("ZAPLACENO")});
    Query zaplat(db, s("UPDATE \"Ext_Ucty\\FaVydane\\Hla_FaV\" SET ZAPLACENO = :zaplaceno, "
                       "PLATBA = :platba, Datum_Zaplac = :datum WHERE CIS_UCTU = :cislo"));
    Query zauctuj(db, s("UPDATE \"Banka\\Banka_Pol\" SET Status = 1 WHERE Druh_Dokl = :druh AND "
                        "Cis_Dokl = :cislo AND PorCis = :porcis"));
    zauctuj.setParam(s("druh"), k.druh);
    zauctuj.setParam(s("cislo"), k.cislo);
    for (const PolozkaVypisu& p : polozkyVypisu(db, k)) {
        // Only open incoming items with a reference are applied; the others neither pay nor block
        // the closing.
        if (p.status != 0 || p.pv != QLatin1String("P")) continue;
        const QString odkaz = p.odkaz.trimmed();
        if (odkaz.isEmpty()) continue;
        bool cislo = false;
        const qlonglong c = odkaz.toLongLong(&cislo);
        // A bad reference keeps that item and the header open, but the other items are still
        // applied and committed. A later closing then applies only the items still at Status 0.
        if (!cislo || !f.find({c})) {
            out.chybne << p.porCis;
            continue;
        }
        const Decimal celkem = f.field(1).asDecimal();
        // A blank amount paid is nothing paid yet.
        const Decimal zaplaceno = f.field(2).asDecimal() + p.cena;
        // Example: a total of 1000, 400 paid and an item of 700 give 1100 paid, PLATBA 1, and an
        // overpayment of 100.00 recorded.
        const bool platba = celkem <= zaplaceno;
        zaplat.setParam(s("zaplaceno"), zaplaceno.toDouble());
        zaplat.setParam(s("platba"), platba ? 1 : 0);
        // The payment date is written only when the invoice becomes fully paid and the item's date
        // is valid; otherwise the date is set to null.
        zaplat.setParam(s("datum"), platba && p.datum.isValid()
                                        ? QVariant(p.datum.toString(Qt::ISODate))
                                        : QVariant());
        zaplat.setParam(s("cislo"), c);
        zaplat.execute();
        if (zaplaceno > celkem)
            out.preplacene << QString::number(c) + QLatin1Char(';') +
                                  (zaplaceno - celkem).toString(2);
        zauctuj.setParam(s("porcis"), p.porCis);
        zauctuj.execute();
        ++out.zauctovane;
    }
    if (out.chybne.isEmpty()) {
        h.edit();
        h[s("Status")].setInteger(1);
        h.post();
        out.uzavren = true;
    }
    tr.commit();
    return out;
}

// Returns empty when the header's sums equal the items' sums side by side; otherwise it returns a
// message with both pairs.
QString kontrolaSouctu(Database& db, const KlicVypisu& k) {
    Table h(db, kHlavickyVypisu);
    if (!najdiHlavicku(h, k)) return s("Výpis %1 %2 neexistuje").arg(k.druh, k.cislo);
    Decimal kredit, debet;
    for (const PolozkaVypisu& p : polozkyVypisu(db, k))
        (p.prijem() ? kredit : debet) += p.cena;
    if (h[s("Kredit")].asDecimal() != kredit || h[s("Debet")].asDecimal() != debet)
        return s("Výpis %1 %2: kredit %3 / debet %4, položky %5 / %6")
            .arg(k.druh, k.cislo, h[s("Kredit")].asDecimal().toString(2),
                 h[s("Debet")].asDecimal().toString(2), kredit.toString(2), debet.toString(2));
    return {};
}

} // namespace brix::banka
