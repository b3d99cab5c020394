/*
 * Imports a family's documents from two foreign tables, one of headers and one of items, into the
 * family's shared tables, and builds the item report. ImportDokladu reads both tables whole and
 * groups the items by their source number. It then writes each header under a fresh number,
 * followed by its items, in a transaction of its own, and collects the documents it refuses.
 * ZapisOdmitnute stores those refusals in the check table, and ZpravaImportu sums up the result.
 * PolozkyUctu gathers report rows over a header cursor, and PracovniTabulkaPolozek stores those
 * rows in a work table whose columns come from PolePolozekUctu.
 */
#include "import_dokladu.h"

#include "bulk_insert.h"
#include "database.h"
#include "datacis.h"
#include "dialogs/criteria_dialogs.h"
#include "number_series.h"
#include "pending_edits.h"
#include "rodina.h"
#include "table.h"
#include "util/path_resolver.h"

#include <QDir>

#include <map>

namespace brix::sklad {

namespace {

// A source record's value of the field, found by name ignoring case; null without the field.
class ZdrojovyZaznam {
public:
    // Holds references only, so it must not outlive the field list or the record it was made with.
    ZdrojovyZaznam(const QList<formats::FieldDef>& pole, const formats::Record& zaznam)
        : pole_(pole), zaznam_(zaznam) {}
    QVariant operator[](const QString& nazev) const {
        // Bounded by both sizes, so a record shorter than its field list answers null for the
        // missing fields; with duplicate names the first match wins.
        for (int i = 0; i < pole_.size() && i < zaznam_.size(); ++i)
            if (pole_[i].name.compare(nazev, Qt::CaseInsensitive) == 0) return zaznam_[i];
        return QVariant();
    }

private:
    const QList<formats::FieldDef>& pole_;
    const formats::Record& zaznam_;
};

// The text a number field of a foreign table stands for ("12" for 12.0): what the item's
// CIS_UCTU is compared by.
QString klicovyText(const QVariant& v) {
    if (v.isNull()) return QString();
    bool ok = false;
    const double d = v.toDouble(&ok);
    // A non-text number is truncated to an integer (12.7 gives "12"), while text is only trimmed
    // (" 12 " gives "12").
    if (ok && v.typeId() != QMetaType::QString) return QString::number(qint64(d));
    return v.toString().trimmed();
}

void nastav(Table& t, const QString& pole, const QVariant& hodnota) {
    const int i = t.fieldIndex(pole);
    // A missing field or a null value leaves the field as insert set it, so a source null never
    // overwrites a default.
    if (i >= 0 && !hodnota.isNull()) t.setFieldValue(i, hodnota);
}

struct Zdroj {
    QList<formats::FieldDef> pole;
    std::vector<formats::Record> zaznamy;
};

// Reads the whole table; false with the message naming it.
bool nacti(const QString& cesta, Zdroj& z, QString* chyba) {
    QString duvod;
    // The reader closes the file when it goes, whatever came of the reading.
    if (std::unique_ptr<formats::TableReader> reader =
            formats::openTable(cesta, QString(), &duvod)) {
        z.pole = reader->fields();
        formats::Record r;
        while (reader->next(&r))
            z.zaznamy.push_back(r);
        // Read after the loop, so a failure part way through still counts as a failure even though
        // the records read so far stay in `z`.
        duvod = reader->errorString();
    }
    // Success is exactly an empty reason, whether the table failed to open or failed while
    // reading.
    if (duvod.isEmpty()) return true;
    *chyba = QStringLiteral("Tabulku \"%1\" nelze načíst: %2")
                 .arg(QDir::toNativeSeparators(cesta), duvod);
    return false;
}

} // namespace

namespace {

// Copies every field of the source record whose name the table has (ignoring case), but the
// ones the import sets itself.
void kopirujPole(Table& t, const QList<formats::FieldDef>& pole, const formats::Record& zaznam,
                 const QStringList& krome) {
    for (int i = 0; i < pole.size() && i < zaznam.size(); ++i) {
        // Excluded names are compared ignoring case, like the field lookup in nastav.
        if (krome.contains(pole[i].name, Qt::CaseInsensitive)) continue;
        nastav(t, pole[i].name, zaznam[i]);
    }
}

// What the error list says of a refused document.
OdmitnutyDoklad odmitnuty(const QString& puvodni, int cislo, const formats::Record* polozka,
                          const QList<formats::FieldDef>& polePolozek, const QString& duvod) {
    OdmitnutyDoklad o;
    o.puvodniCislo = puvodni;
    o.cislo = cislo;
    if (polozka) {
        const ZdrojovyZaznam zp(polePolozek, *polozka);
        // A value of 3.0 gives 3; text that is not a number gives 0, which ZapisOdmitnute reads as
        // no item.
        o.porCis = int(klicovyText(zp[QStringLiteral("PorCis")]).toLongLong());
        o.objCis = zp[QStringLiteral("ObjCis")].toString().trimmed();
    }
    o.duvod = duvod;
    return o;
}

} // namespace

VysledekImportu ImportDokladu(TDataCis& dm, const doklad::Rodina& rodina, const QString& hlavicky,
                              const QString& polozky, const QString& druh,
                              const PopisImportu& popis) {
    VysledekImportu out;
    Zdroj h, p;
    // If either table fails, nothing is written: `out.chyba` holds the message and `dokladu` stays
    // 0.
    if (!nacti(hlavicky, h, &out.chyba) || !nacti(polozky, p, &out.chyba)) return out;
    const QList<formats::FieldDef>& fieldsH = h.pole;
    const QList<formats::FieldDef>& fieldsP = p.pole;
    // The items of each imported number, in the order they were read.
    std::multimap<QString, const formats::Record*> podleCisla;
    for (const formats::Record& r : p.zaznamy)
        podleCisla.insert(
            {klicovyText(ZdrojovyZaznam(fieldsP, r)[QStringLiteral("CIS_UCTU")]), &r});

    Database& db = dm.database();
    Table& hlav = TDataCis::sdilena(dm.tabulka(rodina.hlavicka), rodina.hlavicka);
    Table& pol = TDataCis::sdilena(dm.tabulka(rodina.polozky), rodina.polozky);
    Table& rady = TDataCis::sdilena(dm.TableCisUctu, QStringLiteral("Ciselnik\\CisUctu"));
    // A separate cursor used only to test whether a number is taken, so the shared header cursor
    // is not moved by the probing.
    Table existujici(db, rodina.hlavicka);
    existujici.setIndexName(QString());
    existujici.open();
    // The shared tables may already be open from the data module; only closed ones are opened.
    for (Table* t : {&hlav, &pol, &rady})
        if (!t->active()) t->open();

    // The item fields taken when not every field is copied; the number and state are set
    // afterwards.
    static const char* const kPolePolozky[] = {
        "PorCis",    "ObjCis",     "Cis_Vyr",  "Nazev",     "Mnozstvi", "DruhMn",     "DPH",
        "Cena_Zobr", "Cena_ZobrC", "Cena_Skl", "Cena_SklC", "Druh_Pol", "Druh_Kompl", "Faktor"};
    // Fields the import always sets itself, so they are never copied from the source.
    const QStringList vlastniHlavicky = {QStringLiteral("CIS_UCTU"), QStringLiteral("STAV"),
                                         QStringLiteral("DRUH"), QStringLiteral("Druh_Ceny")};
    const QStringList vlastniPolozky = {QStringLiteral("CIS_UCTU"), QStringLiteral("Stav")};
    for (const formats::Record& zaznam : h.zaznamy) {
        const ZdrojovyZaznam zh(fieldsH, zaznam);
        const QString puvodni = klicovyText(zh[QStringLiteral("CIS_UCTU")]);
        // The item being written, for the error list.
        const formats::Record* polozka = nullptr;
        int cislo = 0;
        // A failure rolls this document back and leaves the shared cursors as stored.
        CancelPendingEdits zrus{&hlav, &pol};
        try {
            Database::Transaction tr(db);
            // Refreshed for each document, so the numbers written by earlier documents of this
            // loop are seen.
            existujici.refresh();
            cislo = int(DalsiCisloUctu(rady, rodina.typUctu, druh, -1));
            // The proposed number is raised to at least 1 and then moved past stored headers: a
            // proposal of 40 with 40 and 41 stored gives 42. The chosen number is then passed back
            // to the series.
            if (cislo <= 0) cislo = 1;
            while (existujici.findKey({cislo}))
                ++cislo;
            DalsiCisloUctu(rady, rodina.typUctu, druh, cislo);
            hlav.insert();
            // With every field copied, the family's own fields and the description's `vymazat`
            // list are left out; otherwise only four header fields are taken.
            if (popis.vsechnaPole) {
                kopirujPole(hlav, fieldsH, zaznam, vlastniHlavicky + popis.vymazat);
            } else {
                for (const char* pole : {"Nazev", "Dat_Plneni", "Cena_ZobrCelk", "Cena_SklCelk"})
                    nastav(hlav, QString::fromLatin1(pole), zh[QString::fromLatin1(pole)]);
            }
            hlav.field(QStringLiteral("CIS_UCTU")).setInteger(cislo);
            hlav.field(QStringLiteral("STAV")).setString(QStringLiteral("0"));
            hlav.field(QStringLiteral("DRUH")).setString(druh);
            hlav.field(QStringLiteral("Druh_Ceny")).setString(QStringLiteral("NC"));
            // The family's new-header defaults; with every field copied, they apply only where the
            // source lacks the field or holds null.
            for (const auto& [pole, hodnota] : rodina.novaHlavicka)
                if (!popis.vsechnaPole || zh[pole].isNull()) nastav(hlav, pole, hodnota);
            hlav.post();
            int polozek = 0;
            Decimal sklSoucet, zobrSoucet;
            // Items are matched by their source number's text. A header without items becomes an
            // empty document, and items whose number matches no header are never imported.
            auto [od, po] = podleCisla.equal_range(puvodni);
            for (auto it = od; it != po; ++it) {
                polozka = it->second;
                const ZdrojovyZaznam zp(fieldsP, *it->second);
                pol.insert();
                if (popis.vsechnaPole)
                    kopirujPole(pol, fieldsP, *it->second, vlastniPolozky);
                else
                    for (const char* pole : kPolePolozky)
                        nastav(pol, QString::fromLatin1(pole), zp[QString::fromLatin1(pole)]);
                pol.field(QStringLiteral("CIS_UCTU")).setInteger(cislo);
                pol.field(QStringLiteral("Stav")).setString(QStringLiteral("P"));
                // The item table's rules reserve the item's quantity as it is posted.
                pol.post();
                // Summed after post, so the totals come from the stored line values.
                sklSoucet += castkaPole(pol, QStringLiteral("Cena_SklC"));
                zobrSoucet += castkaPole(pol, QStringLiteral("Cena_ZobrC"));
                ++polozek;
            }
            // Cleared so that a failure in the totals step is reported without an item.
            polozka = nullptr;
            // The stock documents' totals are the sums of their items, whatever the other
            // system's header said (a closing checks them against each other).
            if (!popis.vsechnaPole && hlav.findKey({cislo}) &&
                (castkaPole(hlav, QStringLiteral("Cena_SklCelk")) != sklSoucet ||
                 castkaPole(hlav, QStringLiteral("Cena_ZobrCelk")) != zobrSoucet)) {
                hlav.edit();
                hlav.field(QStringLiteral("Cena_SklCelk")).setDecimal(sklSoucet);
                hlav.field(QStringLiteral("Cena_ZobrCelk")).setDecimal(zobrSoucet);
                hlav.post();
            }
            tr.commit();
            zrus.dismiss();
            ++out.dokladu;
            out.polozek += polozek;
            out.cisla.push_back(cislo);
        } catch (const StorageError& e) {
            // Without `pokracovat` the error propagates and stops the import. Otherwise the
            // document is listed with its number, which is 0 if numbering had not happened yet.
            if (!popis.pokracovat) throw;
            out.odmitnute.push_back(odmitnuty(puvodni, cislo, polozka, fieldsP, e.message()));
        } catch (const Abort&) {
            // A table rule has told the user why.
            if (!popis.pokracovat) throw;
            out.odmitnute.push_back(
                odmitnuty(puvodni, cislo, polozka, fieldsP, QStringLiteral("nelze uložit")));
        }
    }
    return out;
}

// Replaces the whole check table in one transaction; an empty list just clears it.
void ZapisOdmitnute(Database& db, const std::vector<OdmitnutyDoklad>& odmitnute) {
    Table t(db, QStringLiteral("Ciselnik\\Kontrola"));
    Database::Transaction tr(db);
    deleteAllRecords(db, t.def());
    t.open();
    for (const OdmitnutyDoklad& o : odmitnute) {
        t.insert();
        t.field(QStringLiteral("HlKlicVyr")).setString(o.objCis);
        QString popis = QStringLiteral("Účet \"%1\"").arg(o.puvodniCislo);
        // The item part is added only when an item was identified (porCis above 0).
        if (o.porCis > 0)
            popis += QStringLiteral(",Položka č.%1, obj.č. %2").arg(o.porCis).arg(o.objCis);
        t.field(QStringLiteral("Popis_Chyby")).setString(popis + QStringLiteral(": ") + o.duvod);
        t.field(QStringLiteral("Spat_Hodn")).setString(o.puvodniCislo);
        t.post();
    }
    tr.commit();
}

QString ZpravaImportu(const VysledekImportu& v) {
    // Only the refusal count is added to the summary; the refusals themselves go to the check
    // table.
    QString text = QStringLiteral("Import dokoncen\nNačteno dokladů: %1").arg(v.dokladu);
    if (!v.odmitnute.empty())
        text +=
            QStringLiteral("\nOdmítnuto dokladů: %1 (seznam chyb v tisku)").arg(v.odmitnute.size());
    return text;
}

// ---- the item report --------------------------------------------------------------------------

QVector<FieldDef> PolePolozekUctu(const QString& klicVyrobku, bool mnozstviCastkou) {
    // The order of these fields is the order in which PracovniTabulkaPolozek passes its values.
    // `klicVyrobku` names the sixth column, and `mnozstviCastkou` stores the quantity as money
    // instead of float.
    return {{QStringLiteral("NazevFi"), FieldKind::Text, 20},
            {QStringLiteral("Dat_Pln"), FieldKind::Date},
            {QStringLiteral("Cis_Uctu"), FieldKind::LongInt},
            {QStringLiteral("Stav"), FieldKind::Text, 1},
            {QStringLiteral("PorCis"), FieldKind::LongInt},
            {klicVyrobku, FieldKind::Text, 15},
            {QStringLiteral("Nazev"), FieldKind::Text, 40},
            {QStringLiteral("Mnozstvi"), mnozstviCastkou ? FieldKind::Money : FieldKind::Float},
            {QStringLiteral("Druh_Pol"), FieldKind::Text, 15},
            {QStringLiteral("PC_Zakl"), FieldKind::Money},
            {QStringLiteral("Rabat"), FieldKind::Money},
            {QStringLiteral("PC_NettoC"), FieldKind::Money}};
}

// Walks every header of the given cursor. For each header it ranges the items by its number and
// keeps those the criteria accept. The cursor's position is restored at the end.
std::vector<RadekPolozkyUctu> PolozkyUctu(TDataCis& dm, const doklad::Rodina& rodina,
                                          Table& hlavicky, const KriteriaPolozky& kriteria,
                                          const QString& klicVyrobku, bool nazevFi) {
    std::vector<RadekPolozkyUctu> out;
    Table polozky(dm.database(), rodina.polozky);
    polozky.setIndexName(QString());
    polozky.open();
    Table vyrobky(dm.database(), QStringLiteral("Ciselnik\\Vyrobky"));
    vyrobky.open();
    const VynosovaSkupina skupina = vynosovaSkupinaZTabulky(vyrobky);
    // A priced family's items carry the base price, the rebate and the net line; a stock
    // document's the shown price and its line.
    const bool prodej = rodina.ceny != nullptr;
    // A family with prices reports the base price and the net line; a stock family reports the
    // shown price and its line in the same columns.
    const QString poleCeny = prodej ? QStringLiteral("PC_Zakl") : QStringLiteral("Cena_Zobr");
    const QString poleRadku = prodej ? QStringLiteral("PC_NettoC") : QStringLiteral("Cena_ZobrC");
    // A bookmark of 0 stands for no record, and it is then not restored.
    const Table::Bookmark zalozka = hlavicky.hasRecord() ? hlavicky.bookmark() : 0;
    for (hlavicky.first(); !hlavicky.eof() && hlavicky.hasRecord(); hlavicky.next()) {
        const qint64 cislo = cisloPole(hlavicky, QStringLiteral("CIS_UCTU"));
        // Only items whose PorCis is between 1 and 9999 are reported.
        polozky.setRange({cislo, 1}, {cislo, 9999});
        for (polozky.first(); !polozky.eof() && polozky.hasRecord(); polozky.next()) {
            if (!polozkaVyhovuje(kriteria, polozky, skupina)) continue;
            RadekPolozkyUctu r;
            // Cut to 20 characters, the width of the NazevFi column.
            if (nazevFi) r.nazevFi = textPole(hlavicky, QStringLiteral("Nazev")).left(20);
            r.datPln = hlavicky.field(rodina.polePlneni).asDate();
            r.cisUctu = cislo;
            r.stav = textPole(polozky, QStringLiteral("Stav"));
            r.porCis = int(cisloPole(polozky, QStringLiteral("PorCis")));
            r.klic = textPole(polozky, klicVyrobku);
            r.nazev = textPole(polozky, QStringLiteral("Nazev"));
            r.mnozstvi = castkaPole(polozky, QStringLiteral("Mnozstvi"));
            r.druhPol = textPole(polozky, QStringLiteral("Druh_Pol"));
            r.pcZakl = castkaPole(polozky, poleCeny);
            // Stock documents leave `rabat` at its default.
            if (prodej) r.rabat = castkaPole(polozky, QStringLiteral("Rabat"));
            r.pcNettoC = castkaPole(polozky, poleRadku);
            out.push_back(std::move(r));
        }
    }
    if (zalozka) hlavicky.gotoBookmark(zalozka);
    return out;
}

std::unique_ptr<PracovniTabulka> PracovniTabulkaPolozek(Database& db,
                                                        const std::vector<RadekPolozkyUctu>& radky,
                                                        const QString& klicVyrobku,
                                                        bool mnozstviCastkou) {
    // The work table is built with the same column list the report rows are written into.
    auto prac = std::make_unique<PracovniTabulka>(db, QStringLiteral("Prac_Db"),
                                                  PolePolozekUctu(klicVyrobku, mnozstviCastkou));
    Database::Transaction tx(db);
    BulkInsert vloz(db, prac->def());
    // Amounts are converted to double for the bulk insert. The rows are written in the given
    // order, all in one transaction.
    for (const RadekPolozkyUctu& r : radky)
        vloz.insert({r.nazevFi, r.datPln, r.cisUctu, r.stav, r.porCis, r.klic, r.nazev,
                     r.mnozstvi.toDouble(), r.druhPol, r.pcZakl.toDouble(), r.rabat.toDouble(),
                     r.pcNettoC.toDouble()});
    tx.commit();
    return prac;
}

} // namespace brix::sklad
