#include "table_check.h"

#include "catalogue.h"
#include "filter.h"

#include <QFile>
#include <sqlite3.h>

namespace brix {

namespace {

// The condition under which a stored value is not one of its field's kind (SQLite keeps any
// value in any column): a text that is not text or is too long, a number that is no number, a
// date that is no ISO date, a logical value other than 0 and 1.
QString spatnyDruh(const FieldDef& f) {
    const QString c = sqlIdentifier(f.name);
    const QString neni = QStringLiteral("%1 IS NOT NULL AND ").arg(c);
    switch (f.kind) {
    case FieldKind::Text:
        return neni +
               QStringLiteral("(typeof(%1) <> 'text' OR length(%1) > %2)").arg(c).arg(f.size);
    case FieldKind::SmallInt:
    case FieldKind::LongInt:
    case FieldKind::AutoInc:
        return neni + QStringLiteral("typeof(%1) <> 'integer'").arg(c);
    case FieldKind::Float:
    case FieldKind::Money:
        return neni + QStringLiteral("typeof(%1) NOT IN ('integer', 'real')").arg(c);
    case FieldKind::Logical:
        return neni + QStringLiteral("%1 NOT IN (0, 1)").arg(c);
    case FieldKind::Date:
        return neni + QStringLiteral("(typeof(%1) <> 'text' OR %1 NOT GLOB "
                                     "'[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]')")
                          .arg(c);
    case FieldKind::Time:
    case FieldKind::Timestamp:
    case FieldKind::Memo:
    case FieldKind::FormattedMemo:
        return neni + QStringLiteral("typeof(%1) <> 'text'").arg(c);
    case FieldKind::Blob:
        return QString();
    }
    return QString();
}

} // namespace

QStringList checkStoreIntegrity(Database& db, bool* reindexed) {
    if (reindexed) *reindexed = false;
    if (db.onServer()) return {};
    QStringList out;
    Statement st = db.prepare(QStringLiteral("PRAGMA integrity_check"));
    while (st.step()) {
        const QString t = st.columnText(0);
        if (t != QLatin1String("ok")) out << t;
    }
    bool indexy = false;
    for (const QString& t : out)
        if (t.contains(QLatin1String("index"), Qt::CaseInsensitive)) indexy = true;
    if (indexy) {
        db.exec(QStringLiteral("REINDEX"));
        if (reindexed) *reindexed = true;
    }
    return out;
}

QVector<TableFinding> checkDirectoryTables(Database& db, const QString& directory) {
    const QStringList stored = db.storedTables();
    return checkDirectoryTables(db, directory, stored);
}

QVector<TableFinding> checkDirectoryTables(Database& db, const QString& directory,
                                           const QStringList& stored) {
    QVector<TableFinding> out;
    for (const TableDef& def : db.catalogue().tables()) {
        if (def.directory.compare(directory, Qt::CaseInsensitive) != 0) continue;
        if (!stored.contains(def.sqlName)) continue;
        const QString tab = sqlIdentifier(def.sqlName);
        // An empty table has no faulty record of its own (its items may still lack it): a small
        // statement spares the large one.
        bool prazdna = false;
        {
            Statement st = db.prepare(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1)").arg(tab));
            prazdna = !st.step() || st.columnInt(0) == 0;
        }
        const QStringList sloupce = db.physicalColumns(def);
        auto ma = [&](const QString& f) { return sloupce.contains(f.toLower()); };

        // One pass over the table answers every check of it, each a column: its count of
        // faulty records, and what the finding says (the count standing for "%1"), and to which
        // table it belongs.
        QStringList soucty;
        struct Popis {
            QString table, text;
        };
        QVector<Popis> popisy;
        // Duplicate keys: blanks are NULL and group together, as the cursor compares them.
        QStringList k;
        for (const QString& f : def.primaryKey)
            if (ma(f)) k << sqlIdentifier(f);
        if (!k.isEmpty() && !prazdna) {
            soucty << QStringLiteral("(SELECT count(*) FROM (SELECT 1 FROM %1 GROUP BY %2 "
                                     "HAVING count(*) > 1))")
                          .arg(tab, k.join(QLatin1Char(',')));
            popisy.push_back({def.address(), QStringLiteral("%1 hodnot klíče (") +
                                                 def.primaryKey.join(QLatin1Char(';')) +
                                                 QStringLiteral(") je uloženo víckrát")});
        }
        for (const FieldDef& f : def.fields) {
            if (prazdna || !ma(f.name)) continue;
            if (f.required) {
                soucty << QStringLiteral("sum(%1 IS NULL)").arg(sqlIdentifier(f.name));
                popisy.push_back({def.address(), QStringLiteral("pole ") + f.name +
                                                     QStringLiteral(" nemá povinnou hodnotu u %1 "
                                                                    "vět")});
            }
            if (db.onServer()) continue;
            const QString c = spatnyDruh(f);
            if (c.isEmpty()) continue;
            soucty << QStringLiteral("sum(%1)").arg(c);
            popisy.push_back(
                {def.address(), QStringLiteral("pole ") + f.name +
                                    QStringLiteral(" má u %1 vět hodnotu jiného druhu") +
                                    (f.kind == FieldKind::Text
                                         ? QStringLiteral(" nebo delší než %1 znaků").arg(f.size)
                                         : QString())});
        }
        // Items whose master is missing.
        for (const DetailRule& r : def.detailRules) {
            const TableDef* d = db.findTable(r.detailTable);
            if (!d || !stored.contains(d->sqlName)) continue;
            QStringList rovno;
            for (int i = 0; i < r.masterFields.size() && i < r.detailFields.size(); ++i)
                rovno << QStringLiteral("m.%1 = d.%2")
                             .arg(sqlIdentifier(r.masterFields[i]),
                                  sqlIdentifier(r.detailFields[i]));
            if (rovno.isEmpty()) continue;
            soucty << QStringLiteral("(SELECT count(*) FROM %1 d WHERE NOT EXISTS "
                                     "(SELECT 1 FROM %2 m WHERE %3))")
                          .arg(sqlIdentifier(d->sqlName), tab, rovno.join(QLatin1String(" AND ")));
            popisy.push_back(
                {d->address(), QStringLiteral("%1 vět nemá hlavičku v ") + def.address()});
        }
        if (soucty.isEmpty()) continue;
        // An empty table answers only what its items lack: no FROM, one row all the same.
        Statement st = db.prepare(QStringLiteral("SELECT ") + soucty.join(QLatin1Char(',')) +
                                  (prazdna ? QString() : QStringLiteral(" FROM ") + tab));
        if (!st.step()) continue;
        for (int i = 0; i < soucty.size(); ++i)
            if (const qint64 n = st.columnInt(i); n > 0)
                out.push_back({popisy[i].table, popisy[i].text.arg(n)});
    }
    return out;
}

bool backupDatabase(Database& db, const QString& file, QString* error) {
    auto chyba = [&](const QString& t) {
        if (error) *error = t;
        return false;
    };
    if (db.onServer() || !db.handle())
        return chyba(QStringLiteral("Databázi na serveru zálohuje jeho vlastní výpis (pg_dump)."));
    QFile::remove(file);
    sqlite3* cil = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &cil,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        const QString t = QString::fromUtf8(sqlite3_errmsg(cil));
        sqlite3_close(cil);
        return chyba(QStringLiteral("Zálohu %1 nelze vytvořit: %2").arg(file, t));
    }
    sqlite3_backup* b = sqlite3_backup_init(cil, "main", db.handle(), "main");
    int rc = b ? SQLITE_OK : sqlite3_errcode(cil);
    if (b) {
        // Pages in steps, so that a writer of another copy is kept waiting only briefly.
        do {
            rc = sqlite3_backup_step(b, 1024);
            if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) sqlite3_sleep(20);
        } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
        sqlite3_backup_finish(b);
    }
    const QString t = QString::fromUtf8(sqlite3_errmsg(cil));
    sqlite3_close(cil);
    if (rc != SQLITE_DONE) {
        QFile::remove(file);
        return chyba(QStringLiteral("Zálohu %1 nelze vytvořit: %2").arg(file, t));
    }
    return true;
}

} // namespace brix
