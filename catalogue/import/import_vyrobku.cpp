/*
 * Reads and writes the import settings file, loads the source table into a work table, and then
 * matches each source record to a product by its first key, updating or creating products under
 * one transaction. The whole run lives in the anonymous class Beh, which ImportVyrobku builds once
 * the source is read and the check table is emptied. Beh keeps a map from first key to row, so a
 * product the run creates is found again by later records with the same key. Every finding goes to
 * the check table. After the commit, radkyProtokolu turns that table into the protocol, whose file
 * name comes from souborProtokolu.
 */
#include "import_vyrobku.h"

#include "beh.h"
#include "bulk_insert.h"
#include "codec.h"
#include "datacis.h"
#include "export/table_export.h"
#include "formats/table.h"
#include "job_progress.h"
#include "pracovni_tabulka.h"
#include "query.h"
#include "storage_messages.h"
#include "table.h"
#include "util/path_resolver.h"
#include "util/text_utils.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace brix {

namespace {

// A cancel of the user: everything of the run goes.
struct Preruseno {};

// Resolves a file name of the data root to the path that is written, whether or not the file
// exists yet.
QString cesta(const QString& koren, const char16_t* soubor) {
    return resolvePath(koren, QString::fromUtf16(soubor)).path;
}

// The option keys of the settings file in the order they are written.
struct Volba {
    // Each entry pairs the settings key with a pointer to member, so reading and writing share one
    // table and one order.
    const char* klic;
    bool NastaveniImportu::*hodnota;
};
constexpr Volba kVolby[] = {{"Kontrola", &NastaveniImportu::Kontrola},
                            {"NoveVety", &NastaveniImportu::NoveVety},
                            {"Aktualizace", &NastaveniImportu::Aktualizace},
                            {"KontrCisVyr", &NastaveniImportu::KontrCisVyr},
                            {"EvidRozdil", &NastaveniImportu::EvidRozdil},
                            {"Shodnost", &NastaveniImportu::Shodnost}};

// ---- values as the user reads them ------------------------------------------------------------

// The value of a field as the check table and the protocol write it.
QString textHodnoty(const QVariant& v, FieldKind k) {
    // Right-trimmed so that a padded dBASE text and the same text typed without blanks compare and
    // print alike.
    return OrizniVpravo(formats::fieldText(v, exporting::targetKind(k)));
}

// A null or blank value counts as a default Decimal, and a real number goes through fromDouble.
// Any other text is parsed, and text that does not parse gives nothing, so stejne treats it as
// different from every value.
std::optional<Decimal> cisloHodnoty(const QVariant& v) {
    if (v.isNull()) return Decimal();
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (ok && v.typeId() != QMetaType::QString) return Decimal::fromDouble(d);
    const QString t = v.toString().trimmed();
    if (t.isEmpty()) return Decimal();
    return Decimal::parse(t);
}

// Two values the same for the user: numbers by value when the product's field is a number,
// texts without trailing blanks otherwise.
bool stejne(const QVariant& produkt, FieldKind kp, const QVariant& zdroj, FieldKind kz) {
    // Both sides must give a number. For example, a stored 5 and the source text "5.00" are the
    // same, while "abc" never equals anything.
    if (isNumericKind(kp)) {
        const std::optional<Decimal> a = cisloHodnoty(produkt), b = cisloHodnoty(zdroj);
        return a && b && *a == *b;
    }
    return textHodnoty(produkt, kp) == textHodnoty(zdroj, kz);
}

// Maps the reader's field kinds to the storage kinds of the work table. Bcd becomes Float, and any
// kind not listed falls to Text.
FieldKind druhZdroje(formats::FieldKind k) {
    switch (k) {
    case formats::FieldKind::Short:
        return FieldKind::SmallInt;
    case formats::FieldKind::Long:
    case formats::FieldKind::AutoInc:
        return FieldKind::LongInt;
    case formats::FieldKind::Float:
    case formats::FieldKind::Bcd:
        return FieldKind::Float;
    case formats::FieldKind::Money:
        return FieldKind::Money;
    case formats::FieldKind::Logical:
        return FieldKind::Logical;
    case formats::FieldKind::Date:
        return FieldKind::Date;
    case formats::FieldKind::Time:
        return FieldKind::Time;
    case formats::FieldKind::Timestamp:
        return FieldKind::Timestamp;
    case formats::FieldKind::Memo:
    case formats::FieldKind::FormattedMemo:
        return FieldKind::Memo;
    case formats::FieldKind::Blob:
    case formats::FieldKind::Graphic:
    case formats::FieldKind::Ole:
    case formats::FieldKind::Bytes:
        return FieldKind::Blob;
    default:
        return FieldKind::Text;
    }
}

// ---- the run
// --------------------------------------------------------------------------------------

class Beh {
public:
    // The constructor fixes the key columns, the field pairs of the run and the key map. It must
    // be built after the source query is open, because it reads the source's field definitions.
    Beh(TDataCis& dm, const NastaveniImportu& n, const QStringList& polozky, RecordSource& zdroj)
        : db_(dm.database()), vyr_(*dm.TableVyr), n_(n), z_(zdroj),
          kontrola_(db_, db_.table(QString::fromUtf16(kTabulkaKontroly))) {
        // Shodnost chooses which column finds the product and which one only confirms it. With
        // Shodnost set, products match by Cis_vyr and ObjCis is the second key.
        k1_ = n.Shodnost ? QStringLiteral("Cis_vyr") : QStringLiteral("ObjCis");
        k2_ = n.Shodnost ? QStringLiteral("ObjCis") : QStringLiteral("Cis_vyr");
        zk1_ = z_.fieldIndex(k1_);
        zk2_ = z_.fieldIndex(k2_);
        zCisVyr_ = z_.fieldIndex(QStringLiteral("Cis_Vyr"));
        zObjCis_ = z_.fieldIndex(QStringLiteral("ObjCis"));
        // The fields of the run: the listed ones or those the source and the products share,
        // less what an import never writes.
        QStringList jmena;
        if (polozky.isEmpty()) {
            for (int i = 0; i < z_.fieldCount(); ++i)
                jmena << z_.fieldDef(i).name;
        } else {
            for (const QString& p : polozky)
                jmena << p.trimmed();
        }
        for (const QString& p : jmena) {
            const int zi = z_.fieldIndex(p), vi = vyr_.fieldIndex(p);
            // A name missing on either side is dropped silently, as are calculated product fields
            // and the fields zakazanePoleImportu excludes.
            if (zi < 0 || vi < 0 || vyr_.isCalculated(vi) || zakazanePoleImportu(p)) continue;
            pole_.push_back({zi, vi});
        }
        // The products by their first key, as the index would find them: a product number by
        // value, an order code as written; while the run holds the write lock nobody else adds
        // or renumbers a product, and the run's own new products join the map.
        Query q(db_, n.Shodnost
                         ? QStringLiteral("SELECT rowid AS R, Cis_vyr AS K FROM Ciselnik\\Vyrobky "
                                          "WHERE Cis_vyr IS NOT NULL ORDER BY Cis_vyr, rowid")
                         : QStringLiteral("SELECT rowid AS R, ObjCis AS K FROM Ciselnik\\Vyrobky "
                                          "WHERE ObjCis IS NOT NULL ORDER BY ObjCis, rowid"));
        // The rows come ordered by key and then rowid, so for a duplicated key only the lowest
        // rowid enters the map. For example, Cis_vyr 5 at rows 12 and 40 maps "5" to 12.
        q.open();
        for (const QVector<QVariant>& r : q.rows())
            if (!radky_.contains(klicMapy(r[1]))) radky_.insert(klicMapy(r[1]), r[0].toLongLong());
    }

    // The outcome of one source record is an update, a conflict, a new product, or nothing,
    // depending on the options.
    void zaznam(VysledekImportu& v) {
        const QVariant klic1 = hodnotaZdroje(zk1_);
        const std::optional<qint64> radek = najdi(klic1);
        if (radek) {
            vyr_.gotoBookmark(*radek);
            bool upravit = false;
            // With KontrCisVyr set, the second key is not compared at all, and the product is
            // updated whenever Aktualizace is set outside a check run.
            if (n_.KontrCisVyr) {
                upravit = n_.Aktualizace && !n_.Kontrola;
            } else {
                const Field k2 = vyr_.field(k2_);
                const QVariant z2 = hodnotaZdroje(zk2_);
                // A second key that differs records a finding and a conflict, and leaves the
                // product untouched even when Aktualizace is set.
                if (!stejne(k2.value(), k2.kind(), z2, druhPoleZdroje(zk2_))) {
                    nalez(QStringLiteral("Výrobek \"") + objCis() +
                              QStringLiteral("\", má jiný 2.klíč, import zakázán"),
                          textHodnoty(z2, druhPoleZdroje(zk2_)),
                          textHodnoty(k2.value(), k2.kind()));
                    ++v.konflikty;
                    return;
                }
                upravit = !n_.Kontrola && n_.Aktualizace;
            }
            // A check run, or a run without Aktualizace, leaves a matched product as it is. Any
            // difference is recorded only by prepis, which then does not run.
            if (!upravit) return;
            ulozVSavepointu(v, [&] {
                vyr_.edit();
                prepis(false);
                vyr_.post();
                ++v.aktualizovane;
            });
            return;
        }
        // The "new product" finding is written before the check-run test, so a check run lists the
        // products an import would create.
        if (!n_.NoveVety) return;
        nalez(QStringLiteral("Nový výrobek :"), QString(),
              textHodnoty(hodnotaZdroje(zObjCis_), FieldKind::Text));
        if (n_.Kontrola) return;
        ulozVSavepointu(v, [&] {
            vyr_.insert();
            nastavPole(QStringLiteral("Cis_vyr"), hodnotaZdroje(zCisVyr_));
            nastavPole(QStringLiteral("ObjCis"), hodnotaZdroje(zObjCis_));
            // A new product gets Cis_Firmy 1 and the seed fields the source has, before prepis
            // copies the run's fields over them.
            nastavPole(QStringLiteral("Cis_Firmy"), 1);
            for (const char* pole :
                 {"Druh_Pol", "Faktor_Bal", "DPH", "Vaha", "CenaZa", "Cis_RabSkp", "PC_VynSkup"}) {
                const int i = z_.fieldIndex(QString::fromLatin1(pole));
                if (i >= 0) nastavPole(QString::fromLatin1(pole), z_.fieldValue(i));
            }
            prepis(true);
            vyr_.post();
            // The new product's key joins the map, so a later source record with the same key
            // updates this product instead of creating another.
            const QVariant k = vyr_.field(k1_).value();
            if (!k.isNull() && !radky_.contains(klicMapy(k)))
                radky_.insert(klicMapy(k), vyr_.bookmark());
            ++v.noveVyrobky;
        });
    }

private:
    struct Pole {
        int zdroj;
        int vyrobek;
    };

    // A negative index means the source lacks the column. It reads as null with the kind Text, so
    // a missing second key compares like an empty one.
    QVariant hodnotaZdroje(int i) const { return i < 0 ? QVariant() : z_.fieldValue(i); }
    FieldKind druhPoleZdroje(int i) const { return i < 0 ? FieldKind::Text : z_.fieldDef(i).kind; }
    QString objCis() { return OrizniVpravo(vyr_.field(QStringLiteral("ObjCis")).asString()); }
    // The map's key of a first key: the product number's digits, the order code as written
    // without its trailing blanks.
    QString klicMapy(const QVariant& v) const {
        // A product number becomes its integer digits, so a stored 5.0 and 5 give the same key
        // "5".
        if (k1_ == QLatin1String("Cis_vyr")) return QString::number(v.toLongLong());
        return OrizniVpravo(v.toString());
    }

    // The product whose first key equals the source's: the product number by value, the order
    // code as text without trailing blanks. Nothing for a blank key.
    std::optional<qint64> najdi(const QVariant& klic) {
        QString k;
        if (k1_ == QLatin1String("Cis_vyr")) {
            const std::optional<Decimal> c = cisloHodnoty(klic);
            // A null key is turned away before the lookup even though cisloHodnoty gives it a
            // default Decimal. A non-integral number is also turned away: "5.5" finds nothing,
            // while "5.00" finds "5".
            if (klic.isNull() || !c || c->raw() % Decimal::kScale != 0) return std::nullopt;
            k = QString::number(c->truncated());
        } else {
            k = OrizniVpravo(klic.toString());
            if (k.isEmpty()) return std::nullopt;
        }
        const auto it = radky_.constFind(k);
        if (it == radky_.constEnd()) return std::nullopt;
        return *it;
    }

    void nalez(const QString& popis, const QString& spatne, const QString& spravne) {
        // Empty texts are stored as null columns. The first column is left null.
        kontrola_.insert({QVariant(), popis, spatne.isEmpty() ? QVariant() : QVariant(spatne),
                          spravne.isEmpty() ? QVariant() : QVariant(spravne)});
    }

    // A field that cannot take the value is left as it is.
    void nastavPole(const QString& pole, const QVariant& hodnota) {
        const int i = vyr_.fieldIndex(pole);
        if (i >= 0) nastavPole(i, hodnota);
    }
    // A StorageError from one field is swallowed, so the rest of the record is still written.
    void nastavPole(int i, const QVariant& hodnota) {
        try {
            vyr_.setFieldValue(i, hodnota);
        } catch (const StorageError&) {
        }
    }

    // The run's fields: their differences recorded when asked, their values copied.
    void prepis(bool novy) {
        for (const Pole& p : pole_) {
            const QVariant zdroj = z_.fieldValue(p.zdroj);
            // Differences are recorded only for an existing product and only with EvidRozdil. Each
            // one records the old value and the source value before the overwrite.
            if (!novy && n_.EvidRozdil) {
                const Field f = vyr_.field(p.vyrobek);
                const FieldKind kz = druhPoleZdroje(p.zdroj);
                if (!stejne(f.value(), f.kind(), zdroj, kz))
                    nalez(QStringLiteral("Výrobek \"") + objCis() +
                              QStringLiteral("\", má rozdíl na položce") + f.name(),
                          textHodnoty(f.value(), f.kind()), textHodnoty(zdroj, kz));
            }
            nastavPole(p.vyrobek, zdroj);
        }
    }

    // One product in a savepoint: a refusal of the storage takes back this product alone and
    // is recorded; the run goes on.
    template <class F> void ulozVSavepointu(VysledekImportu& v, F prace) {
        // The nested transaction acts as a savepoint of the run's transaction. Only StorageError
        // is caught here, so a cancel or any other exception still rolls back the whole run.
        try {
            Database::Transaction sp(db_);
            prace();
            sp.commit();
        } catch (const StorageError& e) {
            // The product's number as the record being saved has it.
            QString cislo;
            // The number is read before cancel, because cancel returns the table to Browse and the
            // record being saved is gone.
            if (vyr_.state() != TableState::Browse) {
                const Field f = vyr_.field(QStringLiteral("Cis_vyr"));
                cislo = f.isNull() ? QString() : QString::number(f.asInteger());
            }
            // The storage's translated message is used when storageErrorMessage has one, otherwise
            // the raw error text.
            const std::optional<StorageMessage> m = storageErrorMessage(e, vyr_);
            if (vyr_.state() != TableState::Browse) vyr_.cancel();
            const QString text = QStringLiteral("Položka :") + cislo +
                                 QStringLiteral(" nelze uložit, důvod :") +
                                 (m ? m->text : e.message());
            // The findings before the refusal stay; the product's changes do not.
            nalez(text, QString(), QString());
            v.chybyUlozeni << text;
            ++v.odmitnute;
        }
    }

    Database& db_;
    Table& vyr_;
    const NastaveniImportu& n_;
    RecordSource& z_;
    BulkInsert kontrola_;
    QString k1_, k2_;
    int zk1_ = -1, zk2_ = -1, zCisVyr_ = -1, zObjCis_ = -1;
    std::vector<Pole> pole_;
    QHash<QString, qint64> radky_;
};

} // namespace

// ---- the settings
// --------------------------------------------------------------------------------

NastaveniImportu nactiNastaveniImportu(const QString& koren, QStringList* zpravy) {
    // Every option starts at its default, and a key that is read overwrites it. A key repeated
    // later wins.
    NastaveniImportu n;
    const ResolvedPath r = resolvePath(koren, QString::fromUtf16(kSouborNastaveniImportu));
    QStringList radky;
    if (!r.exists || !readTextLines(r.path, &radky)) return n;
    for (const QString& radek : radky) {
        if (radek.trimmed().isEmpty()) continue;
        const qsizetype eq = radek.indexOf(QLatin1Char('='));
        if (eq < 0) {
            if (zpravy)
                *zpravy << QStringLiteral("Pro položku \"") + radek +
                               QStringLiteral("\"není hodnota\"");
            continue;
        }
        // Only the first "=" splits the line, so a path containing "=" stays whole in the value.
        const QString klic = radek.left(eq).trimmed().toUpper();
        const QString hodnota = radek.mid(eq + 1);
        if (klic == QLatin1String("CESTASOUB")) {
            n.CestaSoub = OrizniVpravo(hodnota);
        } else if (klic == QLatin1String("CIS_PROT")) {
            // A negative or unreadable number becomes 0.
            n.CIS_PROT = std::max(0, hodnota.trimmed().toInt());
        } else {
            for (const Volba& v : kVolby)
                if (klic == QString::fromLatin1(v.klic).toUpper())
                    n.*v.hodnota = hodnota.trimmed().toUpper() == QLatin1String("T");
        }
    }
    return n;
}

bool ulozNastaveniImportu(const QString& koren, const NastaveniImportu& n, QString* chyba) {
    QStringList radky = {QStringLiteral("CestaSoub=") + n.CestaSoub};
    for (const Volba& v : kVolby)
        radky << QString::fromLatin1(v.klic) + QLatin1Char('=') +
                     (n.*v.hodnota ? QLatin1Char('T') : QLatin1Char('F'));
    const QString c = cesta(koren, kSouborNastaveniImportu);
    // The folder is created first, so the save works on a fresh data root.
    QDir().mkpath(QFileInfo(c).absolutePath());
    return writeTextLines(c, radky, chyba);
}

bool zakazanePoleImportu(const QString& pole) {
    // The keys (a new product took them from the source already) and the stock figures, which
    // only the posting engine writes.
    static const QStringList nikdy = {QStringLiteral("CIS_VYR"),   QStringLiteral("OBJCIS"),
                                      QStringLiteral("SKLZAS_KS"), QStringLiteral("SKLZAS_KC"),
                                      QStringLiteral("OBJEDNANO"), QStringLiteral("REZERVACE"),
                                      QStringLiteral("DISPONMN")};
    // The comparison ignores case and blanks, so " ObjCis " is excluded too.
    return nikdy.contains(pole.trimmed().toUpper());
}

// ---- the source
// ------------------------------------------------------------------------------------

std::unique_ptr<PracovniTabulka> nactiZdrojImportu(Database& db, const QString& soubor,
                                                   QString* chyba) {
    // A relative path names a file of the data root, the program's working directory.
    const QString cesta =
        QFileInfo(soubor).isRelative() ? resolvePath(db.root(), soubor).path : soubor;
    std::unique_ptr<formats::TableReader> r = formats::openTable(cesta, QString(), chyba);
    if (!r) return nullptr;
    QVector<FieldDef> pole;
    for (const formats::FieldDef& f : r->fields()) {
        FieldDef d;
        d.name = f.name;
        d.kind = druhZdroje(f.kind);
        // A text field without a size from the reader gets 255 characters.
        if (d.kind == FieldKind::Text) d.size = f.size > 0 ? f.size : 255;
        pole << d;
    }
    auto prac = std::make_unique<PracovniTabulka>(db, QStringLiteral("Prac_Db"), pole);
    {
        // All records go in within one transaction, so a source that breaks off partway leaves no
        // committed rows.
        Database::Transaction tx(db);
        BulkInsert vloz(db, prac->def());
        formats::Record z;
        while (r->next(&z)) {
            QVector<QVariant> hodnoty(z.begin(), z.end());
            vloz.insert(hodnoty);
        }
        // The reader reports a broken file only after next() stops. Returning here skips the
        // commit, and chyba must point to a string.
        if (!r->errorString().isEmpty()) {
            *chyba = r->errorString();
            return nullptr;
        }
        tx.commit();
    }
    return prac;
}

// ---- the run
// ----------------------------------------------------------------------------------------

VysledekImportu ImportVyrobku(TDataCis& dm, const NastaveniImportu& n, const QStringList& polozky,
                              Progress* progress, const QDate& dnes) {
    VysledekImportu v;
    Database& db = dm.database();
    const QString soubor = n.CestaSoub.trimmed();
    // An empty path stops the run before any table is opened or changed.
    if (soubor.isEmpty()) {
        v.chyba = QStringLiteral("Není zadána cesta a soubor importu");
        return v;
    }
    Table& vyr = *dm.TableVyr;
    // This remembers whether the caller had the products open, so the run closes the table again
    // only when it opened it itself.
    const bool otevreno = vyr.active();
    try {
        std::unique_ptr<PracovniTabulka> zdroj = nactiZdrojImportu(db, soubor, &v.chyba);
        if (!zdroj) return v;
        if (!otevreno) vyr.open();
        {
            // StavTabulek brings back the current product and component when the block ends.
            vyhodnoceni::StavTabulek stav(vyr, dm.TableVyrKomp, nullptr);
            // Every product is found, whatever the register shows.
            if (vyr.filtered()) vyr.setFiltered(false);
            // The post-error handler is set aside for the run, and Obnov puts it back on every way
            // out of the block, exceptions included.
            const TableErrorHandler chyby = vyr.onPostError;
            vyr.onPostError = {};
            struct Obnov {
                Table& t;
                TableErrorHandler h;
                ~Obnov() { t.onPostError = h; }
            } obnov{vyr, chyby};
            // The source's records in their order, read at once.
            Query z(db, QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(zdroj->adresa()));
            // The query holds the source in insertion order (rowid) before the transaction begins.
            z.open();
            Database::Transaction tx(db);
            // The check table is emptied inside the run's transaction, so a cancel or failure
            // restores the previous findings.
            deleteAllRecords(db, db.table(QString::fromUtf16(kTabulkaKontroly)));
            Beh beh(dm, n, polozky, z);
            qint64 i = 0;
            for (z.first(); !z.eof(); z.next()) {
                // The progress callback gets the 1-based record count. A false answer throws
                // Preruseno, which unwinds and rolls back the transaction.
                if (progress && !progress->step(++i)) throw Preruseno{};
                beh.zaznam(v);
            }
            tx.commit();
        }
        if (!otevreno) vyr.close();
    } catch (const Preruseno&) {
        // On a failed or cancelled run, the table is closed only if the run opened it.
        if (!otevreno && vyr.active()) vyr.close();
        v.preruseno = true;
        return v;
    } catch (const StorageError& e) {
        if (!otevreno && vyr.active()) vyr.close();
        v.chyba = e.message();
        return v;
    }
    // Counted after the commit, so nalezu includes the findings of refused products.
    v.nalezu = int(countRecords(db, db.table(QString::fromUtf16(kTabulkaKontroly))));
    v.ok = true;
    // A check run returns here and writes no protocol.
    if (n.Kontrola) return v;
    // The protocol after the commit.
    const QDate den = dnes.isValid() ? dnes : QDate::currentDate();
    const QString jmeno = souborProtokolu(db.root(), n.CIS_PROT);
    const QString plna = resolvePath(db.root(), jmeno).path;
    QDir().mkpath(QFileInfo(plna).absolutePath());
    QString chyba;
    // A protocol that cannot be written leaves ok true with chyba set, because the import is
    // already committed.
    if (!writeTextLines(plna, radkyProtokolu(db, soubor, den), &chyba)) {
        v.chyba = chyba;
        return v;
    }
    v.protokol = jmeno;
    return v;
}

QString souborProtokolu(const QString& koren, int od) {
    // The loop tries numbers upward from od until a free name turns up. For example, with
    // Prot00003 present and od 3, it gives "Reporty\Prot00004.txt".
    for (int n = std::max(0, od);; ++n) {
        const QString jmeno = QStringLiteral("Reporty\\Prot%1.txt").arg(n, 5, 10, QLatin1Char('0'));
        if (!resolvePath(koren, jmeno).exists) return jmeno;
    }
}

QStringList radkyProtokolu(Database& db, const QString& zdroj, const QDate& dnes) {
    // The source's last change date comes from the same path resolution nactiZdrojImportu uses.
    const QFileInfo info(QFileInfo(zdroj).isRelative() ? resolvePath(db.root(), zdroj).path
                                                       : zdroj);
    QStringList r = {QStringLiteral("Import výrobků dne ") +
                         dnes.toString(QStringLiteral("dd.MM.yyyy")),
                     QStringLiteral("Z databáze :") + zdroj + QStringLiteral(",datum posl.změny ") +
                         info.lastModified().date().toString(QStringLiteral("dd.MM.yyyy")),
                     QString(),
                     QStringLiteral("Popis                                   Původní hodn.       "
                                    "Správná hodn"),
                     QString(72, QLatin1Char('-'))};
    Table k(db, QString::fromUtf16(kTabulkaKontroly));
    k.open();
    // The hasRecord test stops the loop on an empty check table.
    for (k.first(); !k.eof() && k.hasRecord(); k.next()) {
        const QString popis = k.field(QStringLiteral("Popis_Chyby")).asString();
        const QString spatne = k.field(QStringLiteral("Spat_Hodn")).asString();
        const QString spravne = k.field(QStringLiteral("Spr_Hodn")).asString();
        // Each value is followed by DoplnMezery's filler for the widths 40, 20 and 20, which line
        // up with the heading row.
        r << popis + DoplnMezery(popis, 40) + spatne + DoplnMezery(spatne, 20) + spravne +
                 DoplnMezery(spravne, 20);
    }
    return r;
}

QString zpravaImportDokoncen(const QString& protokol) {
    // The protocol name is taken as it is, for example "Reporty\Prot00004.txt".
    return QStringLiteral("Import dokončen, protokol změn je uložen v souboru ") + protokol;
}

} // namespace brix
