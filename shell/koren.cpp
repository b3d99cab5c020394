/*
 * Prepares a data root. It copies the default files bundled as Qt resources under ":/dataroot"
 * into the root without overwriting, fills the starting code tables of an empty database, and
 * decides on opening whether the root counts as new. PripravDatovyKoren calls the other two only
 * for a root with no database file, or one whose number series, document kinds and warehouses are
 * all empty. NaplnVychoziTabulky fills each table only while it is empty, so running it again adds
 * nothing but a missing "OV" series.
 */
#include "koren.h"

#include "cisla_uctu.h"
#include "codec.h"
#include "database.h"
#include "table.h"
#include "util/path_resolver.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

// Q_INIT_RESOURCE cannot be used inside a namespace, hence this file-scope helper;
// ZapisVychoziSoubory calls it before reading the resources.
static void initResources() {
    Q_INIT_RESOURCE(dataroot);
}

namespace brix {

namespace {

const QString kZdroj = QStringLiteral(":/dataroot");

// Only these three suffixes, in any letter case, are converted from UTF-8 to the system's code
// page; a file ending ".INI" counts as text, one ending ".rtf" is copied byte for byte.
bool textovySoubor(const QString& cesta) {
    const QString s = QFileInfo(cesta).suffix().toLower();
    return s == QLatin1String("txt") || s == QLatin1String("ini") || s == QLatin1String("pts");
}

// A field the table's schema lacks is skipped silently, so the defaults also fit tables with fewer
// columns; the key fields are set through field() directly instead.
void nastav(Table& t, const QString& pole, const QVariant& hodnota) {
    if (t.hasField(pole)) t.field(pole).setValue(hodnota);
}

// Opens its own Table over the named table only to ask whether it has any record.
bool prazdna(Database& db, const QString& tabulka) {
    Table t(db, tabulka);
    t.open();
    return t.isEmpty();
}

// One default document kind: type, kind code, description, price kind and the header rounding; the
// item rounding is 0.01 for every kind.
struct DruhUctu {
    const char* typ;
    const char* druh;
    const char* popis;
    const char* druhCeny;
    double zaokrHla;
};

} // namespace

int ZapisVychoziSoubory(const QString& koren) {
    initResources();
    int zapsano = 0;
    // Walks every resource file, subdirectories included; `relativni` drops the root and its
    // slash, so ":/dataroot/a/b.ini" gives "a/b.ini".
    QDirIterator it(kZdroj, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString zdroj = it.next();
        const QString relativni = zdroj.mid(kZdroj.size() + 1);
        // README.md of the resources, in any letter case, is never copied.
        if (relativni.compare(QLatin1String("README.md"), Qt::CaseInsensitive) == 0) continue;
        const ResolvedPath cil = resolvePath(koren, relativni);
        // A path resolvePath rejects, or a file already present, is skipped, so existing files
        // stay untouched; a source that fails to open or a failed write is simply not counted.
        if (!cil.ok() || cil.exists) continue;
        QDir().mkpath(QFileInfo(cil.path).absolutePath());
        QFile in(zdroj);
        if (!in.open(QIODevice::ReadOnly)) continue;
        const QByteArray obsah = in.readAll();
        bool ok = false;
        if (textovySoubor(relativni)) {
            // Kept in UTF-8 in the sources, written in the system's code page.
            ok = writeTextFile(cil.path, QString::fromUtf8(obsah));
        } else {
            QFile out(cil.path);
            ok = out.open(QIODevice::WriteOnly) && out.write(obsah) == obsah.size();
        }
        if (ok) ++zapsano;
    }
    return zapsano;
}

void NaplnVychoziTabulky(Database& db) {
    // All default tables are written in this one transaction, committed only after the last of
    // them.
    Database::Transaction tr(db);
    if (prazdna(db, QStringLiteral("Ciselnik\\Druhy_uctu"))) {
        static const DruhUctu druhy[] = {
            {"DL", "DL", "Dodací list", "MO", 0.01},
            {"FV", "FV", "Faktura vydaná", "MO", 0.01},
            {"FZ", "FZ", "Zálohová faktura", "MO", 0.01},
            {"3", "DLP", "Příjem zboží od dodavatele", "NC", 0.01},
            {"4", "FAP", "Faktura přijatá", "NC", 0.01},
            {"A", "VYD", "Výdejka", "NC", 0.01},
            {"A", "PRE", "Převodka", "NC", 0.01},
            {"C", "PRI", "Příjemka", "NC", 0.01},
            {"J", "KAS", "Pokladní doklad otevřený", "MO", 1},
            {"K", "KAS", "Pokladní doklad uzavřený", "MO", 1},
            {"OV", "OV", "Objednávka vydaná", "NC", 0.01},
            {"OP", "OP", "Objednávka přijatá", "MO", 0.01},
        };
        Table t(db, QStringLiteral("Ciselnik\\Druhy_uctu"));
        t.open();
        for (const DruhUctu& d : druhy) {
            t.insert();
            t.field(QStringLiteral("Typ_Uctu")).setString(QString::fromUtf8(d.typ));
            t.field(QStringLiteral("Druh")).setString(QString::fromUtf8(d.druh));
            nastav(t, QStringLiteral("Popis"), QString::fromUtf8(d.popis));
            nastav(t, QStringLiteral("Druh_ceny"), QString::fromUtf8(d.druhCeny));
            nastav(t, QStringLiteral("ZaokrPol"), 0.01);
            // Only the header rounding differs between kinds: 1 for the two cash documents, 0.01
            // for the rest.
            nastav(t, QStringLiteral("ZaokrHla"), d.zaokrHla);
            t.post();
        }
    }
    if (prazdna(db, QStringLiteral("Ciselnik\\Cis_uctu"))) {
        Table t(db, QStringLiteral("Ciselnik\\Cis_uctu"));
        t.open();
        // Every series of the first-numbers list starts at number 1.
        for (const RadaUctu& r : RadyPrvnichCisel()) {
            t.insert();
            t.field(QStringLiteral("Typ_Uctu")).setString(r.typ);
            nastav(t, QStringLiteral("Popis"), r.popisek);
            t.field(QStringLiteral("PrvCis")).setInteger(1);
            t.post();
        }
    }
    {
        // Purchase orders made by a function (the gathering) take their numbers from "OV".
        Table t(db, QStringLiteral("Ciselnik\\Cis_uctu"));
        t.open();
        // Checked apart from the empty-table case, so a series table filled earlier without "OV"
        // gets it too; an existing "OV" record is left as it is.
        if (!t.locate(QStringLiteral("Typ_Uctu"), {QStringLiteral("OV")})) {
            t.insert();
            t.field(QStringLiteral("Typ_Uctu")).setString(QStringLiteral("OV"));
            nastav(t, QStringLiteral("Popis"), QStringLiteral("Objednávka vydaná"));
            t.field(QStringLiteral("PrvCis")).setInteger(1);
            t.post();
        }
    }
    if (prazdna(db, QStringLiteral("Ciselnik\\Sklady"))) {
        Table t(db, QStringLiteral("Ciselnik\\Sklady"));
        t.open();
        t.insert();
        t.field(QStringLiteral("Cis_Sklad")).setString(QStringLiteral("1"));
        nastav(t, QStringLiteral("Nazev"), QStringLiteral("Hlavní sklad"));
        // Goods come into the first warehouse at what they were bought for; its field of
        // business selects the first rebate column for documents priced wholesale or retail.
        nastav(t, QStringLiteral("Druh_Ceny"), QStringLiteral("NC"));
        nastav(t, QStringLiteral("Cis_Obor"), 1);
        t.post();
    }
    if (prazdna(db, QStringLiteral("Ciselnik\\Meny"))) {
        // The home currency: the prices and documents are in Czech crowns.
        Table t(db, QStringLiteral("Ciselnik\\Meny"));
        t.open();
        t.insert();
        t.field(QStringLiteral("Platnost_Od")).setValue(QDate(1993, 1, 1));
        t.field(QStringLiteral("KOD_Meny")).setString(QStringLiteral("CZK"));
        nastav(t, QStringLiteral("KOD_Zeme"), QStringLiteral("CZ"));
        nastav(t, QStringLiteral("Nazev"), QStringLiteral("Česká republika, koruna"));
        nastav(t, QStringLiteral("Mena"), QStringLiteral("Kč"));
        nastav(t, QStringLiteral("Kurs"), 1.0);
        nastav(t, QStringLiteral("Zaokr"), 0.1);
        nastav(t, QStringLiteral("Koef"), 1.0);
        t.post();
    }
    // Two settings flags, REZERVACE set and VERZETEXTIL cleared, written only while the settings
    // table is empty.
    if (prazdna(db, QStringLiteral("Nastaven\\Nast_Pr"))) {
        Table t(db, QStringLiteral("Nastaven\\Nast_Pr"));
        t.open();
        for (const auto& [popis, hodnota] :
             {std::pair{"REZERVACE", true}, std::pair{"VERZETEXTIL", false}}) {
            t.insert();
            t.field(QStringLiteral("Popis")).setString(QString::fromLatin1(popis));
            t.field(QStringLiteral("Boolean")).setBoolean(hodnota);
            t.post();
        }
    }
    tr.commit();
}

// A shop counts as having no product while the products table has no record.
bool KatalogPrazdny(Database& db) {
    return prazdna(db, QStringLiteral("Ciselnik\\Vyrobky"));
}

PripravaKorene PripravDatovyKoren(const QString& koren) {
    PripravaKorene p;
    // Whether brix.sqlite existed is read before Database::open, so a directory without it counts
    // as new without looking into its tables.
    const bool bylaDatabaze =
        QFileInfo::exists(QDir(koren).filePath(QStringLiteral("brix.sqlite")));
    QDir().mkpath(koren);
    p.db = Database::open(koren);
    bool prazdny = !bylaDatabaze;
    if (!prazdny) {
        // An existing database counts as empty only when all three tables are empty; a single
        // record in any of them leaves the root as it is.
        prazdny = prazdna(*p.db, QStringLiteral("Ciselnik\\Cis_uctu")) &&
                  prazdna(*p.db, QStringLiteral("Ciselnik\\Druhy_uctu")) &&
                  prazdna(*p.db, QStringLiteral("Ciselnik\\Sklady"));
    }
    if (prazdny) {
        // The count of files written is not used; p.novy is set only on this path.
        ZapisVychoziSoubory(koren);
        NaplnVychoziTabulky(*p.db);
        p.novy = true;
    }
    return p;
}

} // namespace brix
