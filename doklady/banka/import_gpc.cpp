/*
 * Turns a read statement file into rows of the bank tables. importujGpc reads the file with ctiGpc
 * and settles the statement kind of every own account, from the ini file or from the caller's
 * question, before any write. Inside one transaction, Import::vypis writes each statement and
 * pairs incoming items with issued invoices through sparuj. zapisLog then replaces the check
 * table's contents with the log. Counts and the statements written go into the returned ImportGpc.
 */
#include "import_gpc.h"

#include "bulk_insert.h"
#include "key_lookup.h"
#include "storage_error.h"
#include "table.h"
#include "util/ini_file.h"
#include "util/path_resolver.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace brix::banka {

namespace {

const QString kHlavicky = QStringLiteral("Banka\\Banka_Hlav");
const QString kPolozky = QStringLiteral("Banka\\Banka_Pol");
const QString kFaktury = QStringLiteral("Ext_Ucty\\FaVydane\\Hla_FaV");
const QString kKontrola = QStringLiteral("Ciselnik\\Kontrola");
const QString kOddil = QStringLiteral("Ucty");

// One line of the import's log in the check table.
struct Zaznam {
    QString klic, popis, spatne, spravne;
};

class Import {
public:
    // The item table's field positions are looked up once, and set skips any name whose position
    // is negative.
    Import(Database& db, ImportGpc& out)
        : db_(db), out_(out), polDef_(db.table(kPolozky)), faktury_(db, kFaktury, {"CIS_UCTU"}),
          hlavicky_(db, kHlavicky, {"Druh_Dokl", "Cis_Dokl"}),
          polozky_(db, kPolozky, {"Druh_Dokl", "Cis_Dokl"}) {
        for (const char* pole :
             {"Druh_Dokl", "Cis_Dokl", "PorCis", "Datum", "P_V", "Popis", "Var_Symbol", "Odkaz",
              "Cena", "Ucet", "Banka", "Firma", "Firma_Nazev", "Status"})
            index_[QLatin1String(pole)] = polDef_.fieldIndex(QLatin1String(pole));
    }

    void vypis(const VypisGpc& v, const QString& druh) {
        const QString cislo = cisloVypisu(v);
        // A statement counts as kept when its header or any item exists under its kind and number,
        // so items without a header also block it.
        if (hlavicky_.find({druh, cislo}) || polozky_.find({druh, cislo})) {
            ++out_.preskocene;
            log_.push_back({cislo, QStringLiteral("Výpis je již uložen, přeskočen"), druh, {}});
            return;
        }
        Table hlav(db_, kHlavicky);
        hlav.open();
        hlav.insert();
        hlav[QStringLiteral("Druh_Dokl")].setString(druh);
        hlav[QStringLiteral("Cis_Dokl")].setString(cislo);
        hlav[QStringLiteral("Datum")].setValue(v.datum);
        hlav[QStringLiteral("Datum_Uc")].setValue(v.datum);
        hlav[QStringLiteral("Popis")].setString(
            QStringLiteral("Výpis č. %1 %2").arg(v.cislo).arg(v.nazev));
        // The turnovers are hellers times 100, given as the Decimal's raw value. ctiGpc has
        // checked them against the items' signed sums, so they agree with the items written below.
        hlav[QStringLiteral("Kredit")].setDecimal(Decimal::fromRaw(v.obratKredit * 100));
        hlav[QStringLiteral("Debet")].setDecimal(Decimal::fromRaw(v.obratDebet * 100));
        hlav[QStringLiteral("Status")].setInteger(0);
        hlav.post();

        BulkInsert zapis(db_, polDef_);
        // One row buffer serves all items; it is cleared for each item so no value carries over.
        QVector<QVariant> r(polDef_.fields.size());
        // Items are numbered 1, 2, … in file order, so after the loop porCis is the item count.
        int porCis = 0;
        for (const PolozkaGpc& p : v.polozky) {
            r.fill(QVariant());
            set("Druh_Dokl", r, druh);
            set("Cis_Dokl", r, cislo);
            set("PorCis", r, ++porCis);
            set("Datum", r, p.datumZauctovani);
            set("P_V", r, p.prijem() ? QStringLiteral("P") : QStringLiteral("V"));
            set("Popis", r, p.nazev);
            const QString symbol = bezNul(p.varSymbol);
            set("Var_Symbol", r, symbol);
            set("Cena", r, double(p.castkaSeZnamenkem()) / 100.0);
            set("Ucet", r, ucetProti(p));
            set("Banka", r, p.kodBanky);
            set("Status", r, 0);
            // Only incoming items are paired. The log key is statement number "/" item number,
            // e.g. "2025/017/3".
            if (p.prijem())
                sparuj(p, symbol, cislo + QLatin1Char('/') + QString::number(porCis), r);
            zapis.insert(r);
        }
        zapis.finish();
        ++out_.vypisy;
        out_.polozky += porCis;
        out_.doklady << druh + QLatin1Char(' ') + cislo;
    }

    void zapisLog() {
        const TableDef& def = db_.table(kKontrola);
        // Emptying the check table first leaves only this import's log in it, inside the import's
        // transaction.
        deleteAllRecords(db_, def);
        BulkInsert zapis(db_, def);
        QVector<QVariant> r(def.fields.size());
        const int k = def.fieldIndex(QStringLiteral("HlKlicVyr")),
                  p = def.fieldIndex(QStringLiteral("Popis_Chyby")),
                  s = def.fieldIndex(QStringLiteral("Spat_Hodn")),
                  o = def.fieldIndex(QStringLiteral("Spr_Hodn"));
        for (const Zaznam& z : log_) {
            r.fill(QVariant());
            r[k] = z.klic;
            r[p] = z.popis;
            r[s] = z.spatne;
            r[o] = z.spravne;
            zapis.insert(r);
        }
        zapis.finish();
    }

private:
    void set(const char* pole, QVector<QVariant>& r, const QVariant& v) {
        const int i = index_.value(QLatin1String(pole), -1);
        if (i >= 0) r[i] = toFieldValue(v, polDef_.fields[i]);
    }

    // An incoming payment with the number of an unpaid issued invoice as its symbol pays it.
    void sparuj(const PolozkaGpc& p, const QString& symbol, const QString& klic,
                QVector<QVariant>& r) {
        bool cislo = false;
        const qlonglong c = symbol.toLongLong(&cislo);
        // Only a plain credit pairs, never a credit reversal. An empty or non-numeric symbol, or a
        // number no invoice has, leaves the item unpaired, logged with the bank's amount.
        if (p.kod != Kredit || !cislo || !faktury_.find({c})) {
            ++out_.nesparovane;
            log_.push_back({klic, QStringLiteral("Platba bez faktury vydané"), symbol,
                            Decimal::fromRaw(p.castka * 100).toString(2)});
            return;
        }
        // A paid invoice is logged but not linked, so closing the statement does not pay it again.
        if (faktury_.field(faktury_.fieldIndex(QStringLiteral("PLATBA"))).asBoolean()) {
            ++out_.zaplacene;
            log_.push_back({klic, QStringLiteral("Faktura vydaná je již zaplacena"), symbol,
                            QString::number(c)});
            return;
        }
        ++out_.sparovane;
        set("Odkaz", r, QString::number(c));
        const QVariant firma =
            faktury_.fieldValue(faktury_.fieldIndex(QStringLiteral("CIS_FIRMY")));
        if (!firma.isNull()) set("Firma", r, QString::number(qlonglong(firma.toDouble())));
        set("Firma_Nazev", r, faktury_.fieldValue(faktury_.fieldIndex(QStringLiteral("NAZEV"))));
        log_.push_back({klic, QStringLiteral("Platba přiřazena k faktuře vydané"), symbol,
                        QString::number(c)});
    }

    Database& db_;
    ImportGpc& out_;
    const TableDef& polDef_;
    KeyLookup faktury_;
    KeyLookup hlavicky_;
    KeyLookup polozky_;
    QHash<QString, int> index_;
    QVector<Zaznam> log_;
};

} // namespace

// The year is taken from the statement's date, so the same number in two years gives two keys.
QString cisloVypisu(const VypisGpc& v) {
    return QStringLiteral("%1/%2").arg(v.datum.year()).arg(v.cislo, 3, 10, QLatin1Char('0'));
}

QString ImportGpc::souhrn() const {
    return QStringLiteral("Načteno výpisů: %1, položek: %2, přeskočeno výpisů: %3.\n"
                          "Platby přiřazené k fakturám: %4, bez faktury: %5, "
                          "k zaplaceným fakturám: %6.")
        .arg(vypisy)
        .arg(polozky)
        .arg(preskocene)
        .arg(sparovane)
        .arg(nesparovane)
        .arg(zaplacene);
}

ImportGpc importujGpc(Database& db, const QString& cesta, const DotazDruhu& dotaz) {
    QFile f(cesta);
    if (!f.open(QIODevice::ReadOnly)) {
        ImportGpc out;
        out.chyba = QStringLiteral("Soubor %1 nelze otevřít.").arg(cesta);
        return out;
    }
    return importujGpc(db, f.readAll(), QFileInfo(cesta).fileName(), dotaz);
}

ImportGpc importujGpc(Database& db, const QByteArray& bytes, const QString& soubor,
                      const DotazDruhu& dotaz) {
    ImportGpc out;
    const CteniGpc cteni = ctiGpc(bytes, soubor);
    if (!cteni.ok()) {
        out.chyba = cteni.chyba;
        return out;
    }
    // The kinds per own account: the file's first, each missing one asked once.
    const QString ini = resolvedFilePath(db.root(), kSouborDruhuGpc);
    QHash<QString, QString> druhy;
    QStringList nove;
    for (const VypisGpc& v : cteni.vypisy) {
        const QString ucet = bezNul(v.ucet);
        // The map is keyed by the account without leading zeros, so each account is asked at most
        // once per file.
        if (druhy.contains(ucet)) continue;
        QString druh = readIniValue(ini, kOddil, ucet, QString()).trimmed();
        if (druh.isEmpty()) {
            const std::optional<QString> odpoved = dotaz ? dotaz(ucet) : std::nullopt;
            if (!odpoved || odpoved->trimmed().isEmpty()) {
                out.chyba = QStringLiteral("Pro účet %1 není zadán druh dokladu, výpisy "
                                           "nebyly načteny.")
                                .arg(ucet);
                return out;
            }
            druh = odpoved->trimmed().left(3);
            nove << ucet;
        }
        druhy.insert(ucet, druh);
    }
    try {
        Database::Transaction tr(db);
        Import imp(db, out);
        for (const VypisGpc& v : cteni.vypisy)
            imp.vypis(v, druhy.value(bezNul(v.ucet)));
        imp.zapisLog();
        tr.commit();
    } catch (const StorageError& e) {
        ImportGpc chyba;
        chyba.chyba = QStringLiteral("Výpisy nebyly načteny: %1").arg(e.message());
        return chyba;
    }
    // New answers reach the ini file only after the commit.
    for (const QString& ucet : nove)
        writeIniValue(ini, kOddil, ucet, druhy.value(ucet));
    out.ok = true;
    return out;
}

} // namespace brix::banka
