/*
 * Builds the register page's filter texts, group trees and quick-search SQL, and runs the bulk
 * product changes the page starts. Range and supplier conditions are assembled as filter strings.
 * The two trees are read from the revenue groups table and from the products' distinct Kod_Ozn1.
 * KliceVyrobku collects the view's product numbers, and HromadnaZmenaKodu and PrepocetDPH then
 * write them by key inside one transaction each, reporting through VysledekZmeny. PrepocetDPH only
 * returns its log lines, so writing Vyr_NC.log with ZapisLogDPH and building the message with
 * ZpravaPoZmeneDPH are left to the caller after it succeeds.
 */
#include "rejstrik_vyrobku.h"

#include "bulk.h"
#include "ceny_vyrobku.h"
#include "codec.h"
#include "czech.h"
#include "datacis.h"
#include "dialogs/filter_db.h"
#include "key_lookup.h"
#include "query.h"
#include "storage_error.h"
#include "util/numeric.h"
#include "util/path_resolver.h"
#include "util/text_utils.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace brix {

namespace {

const QString kCisVyr = QStringLiteral("Cis_vyr");

// A text value goes through filtr::literal without trimming; any other value is only trimmed, so "
// 12 " becomes 12.
QString hodnotaRozsahu(const QString& v, bool textove) {
    return textove ? filtr::literal(v) : v.trimmed();
}

} // namespace

// Example: ("PC_VYNSKUP", false, " 12 ", "20", false) gives "PC_VYNSKUP >=12 and PC_VYNSKUP <=20",
// and with an empty from value it gives "PC_VYNSKUP <=20". Without a to value, ("NAZEV", true,
// "Email", nullopt, true) gives "NAZEV = " followed by the literal of "Email*".
QString PodminkaRozsahu(const QString& pole, bool textovePole, const QString& od,
                        const std::optional<QString>& doHodnota, bool prefix) {
    QString prvni = od;
    // The star goes onto the first value only. Whether a lower bound exists is judged from od
    // trimmed, so a from value of "  " gives no bound at all.
    if (prefix && textovePole && !prvni.isEmpty()) prvni += QLatin1Char('*');
    const bool maOd = !od.trimmed().isEmpty();
    if (doHodnota) {
        const bool maDo = !doHodnota->trimmed().isEmpty();
        QString s;
        if (maOd) s = pole + QLatin1String(" >=") + hodnotaRozsahu(prvni, textovePole);
        if (maDo) {
            if (!s.isEmpty()) s += QLatin1String(" and ");
            s += pole + QLatin1String(" <=") + hodnotaRozsahu(*doHodnota, textovePole);
        }
        return s;
    }
    if (!maOd) return QString();
    return pole + QLatin1String(" = ") + hodnotaRozsahu(prvni, textovePole);
}

std::optional<qint64> DodavatelFiltru(Database& db, const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    bool cislo = false;
    // A text that parses as a whole number is taken as the partner number; whether such a partner
    // exists is not checked.
    const qint64 n = t.toLongLong(&cislo);
    if (cislo) return n;
    // substr() has no collation of its own: the comparison is binary, so case counts.
    Query q(db,
            QStringLiteral("SELECT Cis_firmy FROM Firmy WHERE substr(Nazev, 1, length(:Zacatek)) "
                           "= :Zacatek ORDER BY Nazev LIMIT 1"),
            QStringLiteral("Ciselnik"));
    q.setParam(QStringLiteral("Zacatek"), text);
    q.open();
    // No partner name has that beginning: nullopt, which the page reports with kFirmaNenalezena.
    if (q.isEmpty()) return std::nullopt;
    q.first();
    return q.field(0).asInteger();
}

QString PodminkaDodavatele(qint64 cisFirmy) {
    return QStringLiteral("Cis_Firmy=") + QString::number(cisFirmy);
}

UzelStromu StromVynosovychSkupin(Database& db) {
    UzelStromu koren{QStringLiteral("Vše"), QString(), {}};
    Table t(db, QStringLiteral("Ciselnik\\VynSkup"));
    t.open();
    QString predchozi;
    // prvni forces a head node for the first row even when its head word equals the empty start
    // value of predchozi. Without it, that row's leaf would be added through back() of an empty
    // list.
    bool prvni = true;
    for (t.first(); !t.eof(); t.next()) {
        const QString popis = t.field(QStringLiteral("Popis")).asString();
        const qsizetype mezera = popis.indexOf(QLatin1Char(' '));
        // Example: Popis "Barvy vodou ředitelné" with PC_VynSkup 12 gives head "Barvy" and leaf
        // "12 - vodou ředitelné", filtering "PC_VynSkup = 12". Popis "Ostatní" has no blank, so
        // head and rest are both "Ostatní". Heads group consecutive rows only, in the table's own
        // order.
        const QString hlava = mezera < 0 ? popis : popis.left(mezera);
        const QString zbytek = mezera < 0 ? popis : popis.mid(mezera + 1);
        if (prvni || hlava != predchozi) koren.deti.push_back({hlava, QString(), {}});
        prvni = false;
        predchozi = hlava;
        const QString cislo = t.field(QStringLiteral("PC_VynSkup")).asString();
        koren.deti.back().deti.push_back(
            {cislo + QLatin1String(" - ") + zbytek, QStringLiteral("PC_VynSkup = ") + cislo, {}});
    }
    return koren;
}

UzelStromu StromKodovychOznaceni(Database& db) {
    UzelStromu koren{QStringLiteral("Vše"), QString(), {}};
    // The products in the "Kod_Ozn" order give each Kod_Ozn1 as one run; its distinct values
    // in that order are the runs.
    Query q(db,
            QStringLiteral("SELECT Kod_Ozn1 FROM Vyrobky WHERE Kod_Ozn1 IS NOT NULL "
                           "GROUP BY Kod_Ozn1 ORDER BY Kod_Ozn1"),
            QStringLiteral("Ciselnik"));
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        // The shown text and the filter value both use the first 40 characters of the code.
        const QString kod = q.field(0).asString().left(40);
        koren.deti.push_back({kod, QStringLiteral("Kod_Ozn1 = ") + filtr::literal(kod), {}});
    }
    return koren;
}

std::vector<qint64> KliceVyrobku(Table& pohled) {
    std::vector<qint64> cisla;
    // The bookmark is taken before the walk. When there was none, there is nothing to return to
    // and the cursor stays at the end.
    const Table::Bookmark b = pohled.bookmark();
    const int i = pohled.fieldIndex(kCisVyr);
    for (pohled.first(); !pohled.eof(); pohled.next())
        cisla.push_back(pohled.fieldValue(i).toLongLong());
    if (b) pohled.gotoBookmark(b);
    return cisla;
}

namespace {

// The products' own columns are written by key: a change of many products costs one statement
// each. Posl_Zmena is stamped as every post of a product stamps it; DisponMn does not depend on
// the columns these changes write.
const QString kVyrobky = QStringLiteral("Ciselnik\\Vyrobky");

// Cuts the text to the field's declared size when it has one, drops trailing blanks and turns an
// empty result into null.
QVariant textPole(const TableDef& def, const QString& pole, const QString& text) {
    const FieldDef* f = def.field(pole);
    const QString t = OrizniVpravo(f && f->size > 0 ? text.left(f->size) : text);
    return t.isEmpty() ? QVariant() : QVariant(t);
}

} // namespace

VysledekZmeny HromadnaZmenaKodu(Database& db, const std::vector<qint64>& cisla,
                                const QString& kod) {
    VysledekZmeny v;
    try {
        const TableDef& def = db.table(kVyrobky);
        Database::Transaction tr(db);
        // Only Kod_Ozn1 and Posl_Zmena are written, each product by its Cis_vyr, with the same
        // value and the same time for all of them.
        KeyedUpdate zapis(db, kVyrobky, kCisVyr,
                          {QStringLiteral("Kod_Ozn1"), QStringLiteral("Posl_Zmena")});
        const QVariant hodnota = textPole(def, QStringLiteral("Kod_Ozn1"), kod);
        const QDateTime cas = QDateTime::currentDateTime();
        for (qint64 c : cisla)
            v.zmeneno += zapis.write(c, {hodnota, cas}) > 0 ? 1 : 0;
        tr.commit();
        v.ok = true;
    } catch (const StorageError& e) {
        db.noteWrite();
        v.zmeneno = 0;
        v.chyba = e.message();
    }
    return v;
}

QString Format82(Decimal d) {
    // Right-aligned in eight characters: 22 gives "   22,00" and 121 gives "  121,00".
    return QStringLiteral("%1").arg(d.toString(2), 8);
}

// Example: sazby {21, 15, 22} with prvni 22 give {22, 21, 15}. With prvni 19, which is absent, the
// setting's order {21, 15, 22} stays. A repeated rate appears once.
QVector<Decimal> NabidkaSazebDPH(const QVector<Decimal>& sazby, Decimal prvni) {
    QVector<Decimal> out;
    if (sazby.contains(prvni)) out << prvni;
    for (const Decimal& s : sazby)
        if (!out.contains(s)) out << s;
    return out;
}

QString OtazkaDPH(Decimal z, Decimal na) {
    return QStringLiteral("Chcete přepočítat DPH %1% na %2% a znovu určit MO cenu?")
        .arg(z.toShortString(), na.toShortString());
}

ZpravaDPH ZpravaPoZmeneDPH(const VysledekDPH& v, Decimal z, Decimal na) {
    // The page compares titulek with caption::Informace to choose between an information box and a
    // warning box.
    if (v.zmeneno == 0)
        return {QStringLiteral("Žádný výrobek v zobrazení nemá sazbu DPH %1 %, nic nebylo "
                               "změněno.")
                    .arg(z.toShortString()),
                QStringLiteral("Informace")};
    return {QString::fromUtf16(kZmenaDPHDokoncena) +
                QStringLiteral("\nZměněno výrobků: %1 (DPH %2 % na %3 %).")
                    .arg(v.zmeneno)
                    .arg(z.toShortString(), na.toShortString()),
            QStringLiteral("Upozornění")};
}

VysledekDPH PrepocetDPH(Database& db, const std::vector<qint64>& cisla, Decimal z, Decimal na) {
    VysledekDPH v;
    try {
        Database::Transaction tr(db);
        KeyLookup cti(db, kVyrobky, {kCisVyr}, QString(),
                      {QStringLiteral("DPH"), QStringLiteral("MO_Cena"), QStringLiteral("NC_Netto"),
                       QStringLiteral("Faktor_Bal"), QStringLiteral("CenaZa"),
                       QStringLiteral("MO_Marze"), QStringLiteral("ObjCis")});
        KeyedUpdate pis(
            db, kVyrobky, kCisVyr,
            {QStringLiteral("DPH"), QStringLiteral("MO_Cena"), QStringLiteral("Posl_Zmena")});
        const QDateTime cas = QDateTime::currentDateTime();
        // Every column is read as a floating value and turned into a Decimal, so the rate test
        // below compares the converted values exactly.
        const auto castka = [&](const char* pole) {
            return Decimal::fromDouble(cti.field(cti.fieldIndex(QLatin1String(pole))).asFloat());
        };
        for (qint64 c : cisla) {
            // Numbers that are no longer present, and products with another rate, are skipped:
            // they are neither written nor logged.
            if (!cti.find({c})) continue;
            const Decimal dph = castka("DPH");
            if (dph != z) continue;
            const Decimal stara = castka("MO_Cena");
            // When UrciMOCenu gives nothing, the old MO_Cena is written back while the rate still
            // changes.
            const std::optional<Decimal> nova = ceny::UrciMOCenu(
                castka("NC_Netto"), castka("Faktor_Bal"), castka("CenaZa"), castka("MO_Marze"), na);
            const QString objCis =
                OrizniVpravo(cti.field(cti.fieldIndex(QStringLiteral("ObjCis"))).asString());
            pis.write(c, {na.toDouble(), nova.value_or(stara).toDouble(), cas});
            // Example: ObjCis "A12" with rate 22, old price 121 and new price 117,8 gives the line
            // "A12;   22,00  121,00;  117,80".
            v.radkyLogu << objCis + QLatin1Char(';') + Format82(dph) + Format82(stara) +
                               QLatin1Char(';') + Format82(nova.value_or(stara));
            ++v.zmeneno;
        }
        tr.commit();
        v.ok = true;
    } catch (const StorageError& e) {
        db.noteWrite();
        // A failure clears both the count and the log lines, so the result carries no lines for a
        // change that was not committed.
        v.zmeneno = 0;
        v.radkyLogu.clear();
        v.chyba = e.message();
    }
    return v;
}

bool ZapisLogDPH(const QString& korenDat, const QStringList& radky) {
    // QSaveFile writes to a temporary file, and commit() replaces Vyr_NC.log only when everything
    // was written. An empty list still replaces the file with an empty one.
    QSaveFile f(QDir(korenDat).filePath(QStringLiteral("Vyr_NC.log")));
    if (!f.open(QIODevice::WriteOnly)) return false;
    QString text;
    for (const QString& r : radky)
        text += r + QLatin1String("\r\n");
    f.write(encode(text));
    return f.commit();
}

DotazVyrSQL SestavDotazVyrSQL(const QString& klicovePole, const QString& klic, const QString& nazev,
                              const QString& kodOzn1, const QString& kodOzn2) {
    DotazVyrSQL d;
    // A typed "%", "_" or the escape character stands for itself.
    const auto vzor = [](const QString& text, bool kdekoli = false) {
        QString t = czech::upper(text);
        t.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        t.replace(QLatin1Char('%'), QLatin1String("\\%"));
        t.replace(QLatin1Char('_'), QLatin1String("\\_"));
        return QVariant((kdekoli ? QStringLiteral("%") : QString()) + t + QLatin1Char('%'));
    };
    const QString escape = QStringLiteral(" escape '\\'");
    QStringList podminky;
    if (!klic.isEmpty()) {
        // Under Cis_vyr the key is compared for equality with the number TextNaCislo makes of it.
        // Any other key field gets a case-blind match on its beginning.
        if (klicovePole.compare(kCisVyr, Qt::CaseInsensitive) == 0) {
            podminky << klicovePole + QLatin1String(" = :SQLKlicVyr");
            d.parametry.emplace_back(QStringLiteral("SQLKlicVyr"), TextNaCislo(klic));
        } else {
            podminky << QLatin1String("upper(") + klicovePole +
                            QLatin1String(") like :SQLKlicVyr") + escape;
            d.parametry.emplace_back(QStringLiteral("SQLKlicVyr"), vzor(klic));
        }
    }
    const std::pair<const QString&, const char*> boxy[] = {
        {nazev, "Nazev:SQLNazev"}, {kodOzn1, "Kod_Ozn1:SQLKO1"}, {kodOzn2, "Kod_Ozn2:SQLKO2"}};
    for (const auto& [text, popis] : boxy) {
        if (text.isEmpty()) continue;
        // Each entry holds a column and a parameter name split at the colon: "Kod_Ozn1:SQLKO1"
        // gives "upper(Kod_Ozn1) like :SQLKO1".
        const QStringList p = QString::fromLatin1(popis).split(QLatin1Char(':'));
        podminky << QLatin1String("upper(") + p[0] + QLatin1String(") like :") + p[1] + escape;
        // The name is found anywhere in it ("syntet" in "Email syntetický"), the codes by
        // their beginning.
        d.parametry.emplace_back(p[1], vzor(text, p[0] == QLatin1String("Nazev")));
    }
    d.sql = QLatin1String("SELECT ") + klicovePole +
            QLatin1String(", Nazev, Kod_Ozn1, Kod_Ozn2, Kod_Ozn3, Druh_Pol, DPH, MinZas, DruhMn, "
                          "CenaZa, Cis_Firmy, PC_Zakl, Dat_Zmen, MO_Cena, SklZas_Ks, SklZas_Kc, "
                          "Objednano, Rezervace, DisponMn\nFROM Vyrobky\n");
    if (!podminky.isEmpty())
        d.sql +=
            QLatin1String("WHERE ") + podminky.join(QLatin1String(" and ")) + QLatin1Char('\n');
    // With no condition the query has no WHERE clause and lists every product, ordered by the key
    // field.
    d.sql += QLatin1String(" ORDER BY ") + klicovePole;
    return d;
}

std::optional<int> PocetNalepek(const QString& text) {
    bool ok = false;
    // Example: " 48 " gives 48; "0", "-3", "abc" and "" give nothing.
    const int n = text.trimmed().toInt(&ok);
    if (!ok || n <= 0) return std::nullopt;
    return n;
}

} // namespace brix
