#pragma once
// The work table of one evaluation or report: a table of the data root that lives only while
// its job runs. It is addressed as the job names it, a directory of the data root and a name of
// seven digits ("Prac_Db\1234567"; NazevPracovniTabulky), drawn again while that address is
// taken: a table the database knows or holds, or a file "<name>.db" in that directory (a work
// table of an older installation). The job fills it (BulkInsert, a cursor, a query), runs its
// report over a cursor of it and lets it go.
//
// Promises: the table exists from construction to destruction, empty at first; the destructor
// drops it whatever the job did (an error, an exception, a cancel), after the job's cursors and
// queries over it are gone. The jobs of several copies of the program never share a name.

#include "database.h"

#include <QString>

namespace brix {

class PracovniTabulka {
public:
    // Creates the table under `adresar` (a directory of the data root: "Prac_Db", "Ciselnik")
    // with the fields, the primary key (field names; empty: none) and the secondary indexes.
    // Throws StorageError when it cannot be made.
    PracovniTabulka(Database& db, const QString& adresar, const QVector<FieldDef>& pole,
                    const QStringList& primarniKlic = {}, const QVector<IndexDef>& indexy = {});
    ~PracovniTabulka();
    PracovniTabulka(const PracovniTabulka&) = delete;
    PracovniTabulka& operator=(const PracovniTabulka&) = delete;

    Database& database() const { return db_; }
    const TableDef& def() const { return *def_; }
    // "Prac_Db\1234567": what a cursor or a query names it by.
    QString adresa() const { return def_->address(); }
    // "1234567".
    const QString& nazev() const { return nazev_; }

private:
    Database& db_;
    QString nazev_;
    const TableDef* def_ = nullptr;
};

} // namespace brix
