/*
 * Builds a new purchase order from an existing one by merging its item lines that agree in every
 * priced field, leaving the source order untouched. It first looks up the source header and keeps
 * its name, then runs the grouping query over its items. A free number is then taken from the
 * order series inside a transaction. A header with today's date and fixed defaults is inserted,
 * and each query group becomes one numbered item. Finally the header totals are recomputed from
 * the new items and everything is committed.
 */
#include "kumulace.h"

#include "ceny_datacis.h"
#include "datacis.h"
#include "number_series.h"
#include "popis_dokladu.h"
#include "query.h"
#include "rodina.h"
#include "table.h"
#include "zasoby.h"

#include <QDateTime>

namespace brix::doklad {

namespace {

// The lines grouped by every priced field (the line total included, so lines of another
// quantity stay apart); no DISTINCT, which merged groups of equal sums and lost their quantity.
const char* const kDotaz =
    "SELECT Text, Cis_Vyr, ObjCis, Nazev, DruhMn, DPH, PC_Zakl, PC_Netto, Stav, Druh_Pol, "
    "Druh_Kompl, Faktor, SUM(Mnozstvi) AS SumMn, SUM(PC_NettoC) AS PCNettoC "
    "FROM \"Objednav\\Vydane\\Pol_ObjV.DB\" WHERE Cis_Uctu = :CisloUctu "
    "GROUP BY Text, Cis_Vyr, ObjCis, Nazev, DruhMn, DPH, PC_Zakl, PC_Netto, PC_NettoC, Stav, "
    "Druh_Pol, Druh_Kompl, Faktor ORDER BY ObjCis, Cis_Vyr";

} // namespace

VysledekKumulace KumulujObjednavku(TDataCis& dm, qint64 cisUctu, const QString& vystavil,
                                   const QString& druh) {
    VysledekKumulace v;
    const Rodina& rodina = objednavkaVydana();
    Database& db = dm.database();
    Table hlavicky(db, rodina.hlavicka);
    hlavicky.open();
    // An unknown order returns a result with cislo 0 and an empty chyba, so the caller sees that
    // nothing happened but gets no message.
    if (!hlavicky.findKey({cisUctu})) return v;
    const QString nazev = sklad::textPole(hlavicky, QStringLiteral("Nazev"));
    Query q(db, QString::fromLatin1(kDotaz));
    q.setParam(QStringLiteral("CisloUctu"), cisUctu);
    q.open();
    // An order without items also ends here, before any table is opened for writing and before the
    // transaction starts.
    if (q.isEmpty()) return v;

    Table rady(db, QStringLiteral("Ciselnik\\Cis_uctu"));
    rady.open();
    Table polozky(db, rodina.polozky);
    polozky.open();
    // The series lookup, the header, the items and the header totals below all run under this
    // transaction, and it is committed only at the end.
    Database::Transaction tr(db);
    const qint64 cislo = VolneCisloUctu(rady, rodina.typUctu, druh, &hlavicky);
    if (cislo <= 0) {
        v.chyba = TextBezRadyOV;
        return v;
    }
    // The time is set to midnight, so both date fields hold only the day.
    const QDateTime dnes(QDate::currentDate(), QTime(0, 0));
    hlavicky.insert();
    hlavicky.field(QStringLiteral("CIS_UCTU")).setValue(cislo);
    hlavicky.field(QStringLiteral("STAV")).setValue(QStringLiteral("0"));
    hlavicky.field(QStringLiteral("Vystavil")).setValue(vystavil);
    hlavicky.field(QStringLiteral("Kurs")).setValue(1);
    hlavicky.field(QStringLiteral("Dat_Vystaveni")).setValue(dnes);
    hlavicky.field(QStringLiteral("Dat_Plneni")).setValue(dnes);
    hlavicky.field(QStringLiteral("DRUH")).setValue(druh);
    hlavicky.field(QStringLiteral("Nazev")).setValue(nazev);
    hlavicky.post();
    // Counts the items as they are written, numbering them 1, 2, 3 and so on, and the final value
    // is returned as polozek.
    int porCis = 0;
    const QStringList pole = {"Text",    "Cis_Vyr",  "ObjCis", "Nazev",    "DruhMn",     "DPH",
                              "PC_Zakl", "PC_Netto", "Stav",   "Druh_Pol", "Druh_Kompl", "Faktor"};
    for (q.first(); !q.eof(); q.next()) {
        polozky.insert();
        polozky.field(QStringLiteral("CIS_UCTU")).setValue(cislo);
        polozky.field(QStringLiteral("PorCis")).setValue(++porCis);
        for (const QString& p : pole)
            polozky.field(p).setValue(q.fieldValue(q.fieldIndex(p)));
        // The summed columns go under the item's own names. For example, two source lines of the
        // same product with quantity 2 and line total 20 each form one group, written as Mnozstvi
        // 4 and PC_NettoC 40.
        polozky.field(QStringLiteral("Mnozstvi")).setValue(q.fieldValue(q.fieldIndex("SumMn")));
        polozky.field(QStringLiteral("PC_NettoC")).setValue(q.fieldValue(q.fieldIndex("PCNettoC")));
        polozky.post();
    }
    // The new header's totals from its items, at the step of its kind.
    CenyDataCis ceny(dm);
    const PopisDokladu& popis = *rodina.ceny;
    // The new header is found again by its number before editing, so the totals are written to
    // that record and not to wherever the cursor was left.
    hlavicky.findKey({cislo});
    hlavicky.edit();
    // The rounding steps of this document kind are taken first, because the header totals are
    // rounded at the header's step.
    const KrokyDokladu kroky = ceny.NastavZaokrouhleni(popis, hlavicky);
    const SoucetDokladu soucet = ceny.nactiSoucet(popis, hlavicky);
    ceny.zapisHodnotyHlavicky(popis, hlavicky, soucet.hlavicka(kroky.hlavicky));
    hlavicky.post();
    tr.commit();
    v.cislo = cislo;
    // This is the number of item lines written, which is the number of groups the query returned.
    v.polozek = porCis;
    return v;
}

} // namespace brix::doklad
