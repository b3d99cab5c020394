#pragma once
// Moving a data root's tables into another store: every table of one data root (the
// catalogue's and those the programs made at run time, such as saved filters) copied into
// another root, SQLite to a server and back, in one transaction on the target, the records with
// their row numbers (so a table without a key keeps its order). Afterwards the records of every
// table are counted and the money, prices and quantities summed on both sides; a difference
// leaves the target as it was.

#include "database.h"
#include "decimal.h"

#include <functional>

namespace brix {

struct CopiedTable {
    QString table; // the catalogue address, or the SQL table of one made at run time
    qint64 rowsFrom = 0, rowsTo = 0;
    struct Sum {
        QString field;
        Decimal from, to;
    };
    QVector<Sum> sums; // of every numeric field
    bool equal() const;
};

struct CopyResult {
    QVector<CopiedTable> tables;
    bool equal() const;
};

// Whether the root holds documents: records of a document family or of the stock ledger (the
// tables with a document number). A root with code lists only does not.
bool holdsDocuments(Database& db);

// Copies every table of `from` into `to`, whose tables are emptied first. Refuses (StorageError)
// a target that holds documents. `progress` is told each table before it is copied (its number
// from 0, the number of tables, its name). On a difference of the counts or sums nothing is
// committed; the result says where. Throws StorageError.
CopyResult copyTables(Database& from, Database& to,
                      const std::function<void(int, int, const QString&)>& progress = {});

// The tables of the root's own brix.sqlite into its server's database (the first start of a root
// whose brix.ini now names a server). Throws StorageError.
CopyResult
copyLocalTablesToServer(Database& server,
                        const std::function<void(int, int, const QString&)>& progress = {});

} // namespace brix
