#pragma once
// The check of a data root's tables ("Kontrola databází" and `brix-db check`): the store's own
// integrity check, then per table of a directory duplicate keys (blank parts equal), required
// fields left blank, values not of their field's kind or longer than its size, and items whose
// master record is missing (the catalogue's detail rules); damaged indexes are built again.
// It reads and reports; it repairs no record. All of its SQL is here.

#include "database.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace brix {

struct TableFinding {
    QString table; // catalogue address
    QString text;  // Czech, for the list and the report file
};

// The store's integrity check: empty when the database is sound, else its complaints. A
// complaint about an index is mended by building the indexes again (`reindexed`).
QStringList checkStoreIntegrity(Database& db, bool* reindexed = nullptr);

// The findings of the tables of one catalogue directory (as the catalogue spells it, any case).
QVector<TableFinding> checkDirectoryTables(Database& db, const QString& directory);
// The same with the store's tables (Database::storedTables) read once for several directories.
QVector<TableFinding> checkDirectoryTables(Database& db, const QString& directory,
                                           const QStringList& stored);

// Copies the SQLite database of a root into `file` page by page while the root stays in use
// (SQLite's online backup); the copy is a database of the same content. False with a Czech
// error text when it cannot be made (a root on a server has its server's own dump).
bool backupDatabase(Database& db, const QString& file, QString* error = nullptr);

} // namespace brix
