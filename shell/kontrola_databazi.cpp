/*
 * Runs the database check while holding the data root exclusively. It gathers the store's
 * integrity findings and then each catalogue data directory's table findings into one result, and
 * writes them under a dated heading as the report file. The short messages for a root in use and
 * for a directory with errors sit beside it.
 */
#include "kontrola_databazi.h"

#include "catalogue.h"
#include "codec.h"
#include "table_check.h"
#include "util/path_resolver.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace brix {

const QStringList& AdresareKontroly() {
    static const QStringList a = Catalogue::dataDirectories();
    return a;
}

QString vetaDatabazePouzivana() {
    return QStringLiteral("Databáze nelze zkontrolovat, protože jsou používaný");
}

QString vetaChybyVAdresari(const QString& adresar) {
    return QStringLiteral("Byly nalezeny chyby v adresáři ") + adresar;
}

KontrolaDatabazi ZkontrolujDatabaze(Database& db, RootLock& zamek) {
    KontrolaDatabazi out;
    // The hold covers the whole check; when it cannot be had, the result says only that the root
    // is in use and no report is written.
    ExclusiveRootUse sam(zamek);
    if (!sam.ok()) {
        out.pouzivana = true;
        return out;
    }
    QStringList radky;
    radky << QStringLiteral("Kontrola databází %1")
                 .arg(QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")))
          << QString();
    // checkStoreIntegrity tells through its out-parameter whether indexes were rebuilt; the
    // rebuild is then listed as a finding of its own, so bezChyb is false after it.
    for (const QString& t : checkStoreIntegrity(db, &out.indexyObnoveny))
        out.nalezy << QStringLiteral("Databáze: ") + t;
    if (out.indexyObnoveny) out.nalezy << QStringLiteral("Databáze: indexy byly znovu vytvořeny");
    const QStringList ulozene = db.storedTables();
    // The stored table list is read once and given to every directory check; a directory joins
    // chybneAdresare only when it has at least one finding.
    for (const QString& a : AdresareKontroly()) {
        const QVector<TableFinding> n = checkDirectoryTables(db, a, ulozene);
        if (n.isEmpty()) continue;
        out.chybneAdresare << a;
        for (const TableFinding& f : n)
            out.nalezy << a + QStringLiteral(": ") + f.table + QStringLiteral(": ") + f.text;
    }
    // The report always has the heading and a blank line; with no finding it says so instead of
    // leaving the body empty.
    radky << (out.nalezy.isEmpty() ? QStringList{QStringLiteral("Nebyly nalezeny žádné chyby.")}
                                   : out.nalezy);
    out.soubor = resolvedFilePath(db.root(), kSouborKontrolyDat);
    QDir().mkpath(QFileInfo(out.soubor).absolutePath());
    // An empty path in the result tells the caller the report could not be written.
    if (!writeTextLines(out.soubor, radky)) out.soubor.clear();
    return out;
}

} // namespace brix
