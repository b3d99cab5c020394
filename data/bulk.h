#pragma once
// Set-based changes of many rows of one table: the rows whose field holds a value are counted,
// given another value or deleted by one statement the storage layer writes, with the value
// bound as the field's kind. Inside an open transaction each call is part of it; outside one it
// is a transaction by itself. Cursors on the table see the change on their next move or refresh.
// A field the SQL table lacks (an older data root) matches no row.

#include "database.h"

namespace brix {

qint64 countRows(Database& db, const TableDef& table, const QString& field, const QVariant& value);
// Answers the number of rows changed.
qint64 updateRows(Database& db, const TableDef& table, const QString& field, const QVariant& from,
                  const QVariant& to);
// Answers the number of rows deleted.
qint64 deleteRows(Database& db, const TableDef& table, const QString& field, const QVariant& value);

// Writes some fields of the rows that have one value of a key field, by one prepared statement
// (a change of many records costs one statement each, without a cursor's reads). Values are
// normalised as the fields' kinds keep them. Inside the caller's transaction; fields the SQL
// table lacks are left out.
class KeyedUpdate {
public:
    // Throws StorageError for an unknown table or field.
    KeyedUpdate(Database& db, const QString& address, const QString& keyField,
                const QStringList& fields);
    // The fields of the rows whose key field holds `key` get `values` (in the order of the
    // fields); answers the number of rows written.
    qint64 write(const QVariant& key, const QVariantList& values);

private:
    Database& db_;
    FieldDef key_;
    QVector<FieldDef> fields_;
    QVector<int> given_; // the place in `values` of each field written
    Statement st_;
};

} // namespace brix
