/*
 * Counts, updates and deletes the rows whose one field holds a value, and writes chosen fields by
 * key through a statement prepared once. Each operation first asks whether the field has a
 * physical column and answers 0 without touching the store when it does not. Single writes go
 * through run, which opens its own transaction only when none is open; every write calls
 * noteWrite.
 */
#include "bulk.h"

#include "filter.h"

#include <optional>

namespace brix {

namespace {

// The field's definition when the SQL table has its column; null otherwise.
const FieldDef* column(const Database& db, const TableDef& t, const QString& field) {
    // Both checks are needed: the catalogue may define a field whose column the SQL table lacks.
    const FieldDef* f = t.field(field);
    if (!f || !db.hasPhysicalColumn(t, f->name)) return nullptr;
    return f;
}

qint64 run(Database& db, const QString& sql, const QVector<QPair<QVariant, FieldKind>>& values) {
    std::optional<Database::Transaction> tx;
    // Inside the caller's transaction the statement simply joins it and stands or falls with it.
    if (!db.inTransaction()) tx.emplace(db);
    Statement st = db.prepare(sql);
    for (int i = 0; i < values.size(); ++i)
        st.bind(i + 1, values[i].first, values[i].second);
    st.exec();
    // Read before the commit, from the statement's own last run.
    const qint64 n = st.changes();
    if (tx) tx->commit();
    db.noteWrite();
    return n;
}

} // namespace

qint64 countRows(Database& db, const TableDef& t, const QString& field, const QVariant& value) {
    const FieldDef* f = column(db, t, field);
    if (!f) return 0;
    Statement st = db.prepare(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?")
                                  .arg(sqlIdentifier(t.sqlName), sqlIdentifier(f->name)));
    st.bind(1, value, f->kind);
    // A count always yields one row; no row still answers 0.
    return st.step() ? st.columnInt(0) : 0;
}

qint64 updateRows(Database& db, const TableDef& t, const QString& field, const QVariant& from,
                  const QVariant& to) {
    const FieldDef* f = column(db, t, field);
    if (!f) return 0;
    return run(db,
               QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?")
                   .arg(sqlIdentifier(t.sqlName), sqlIdentifier(f->name)),
               {{to, f->kind}, {from, f->kind}});
}

qint64 deleteRows(Database& db, const TableDef& t, const QString& field, const QVariant& value) {
    const FieldDef* f = column(db, t, field);
    if (!f) return 0;
    return run(db,
               QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                   .arg(sqlIdentifier(t.sqlName), sqlIdentifier(f->name)),
               {{value, f->kind}});
}

KeyedUpdate::KeyedUpdate(Database& db, const QString& address, const QString& keyField,
                         const QStringList& fields)
    : db_(db) {
    const TableDef& def = db.table(address);
    auto field = [&](const QString& name) -> const FieldDef& {
        const FieldDef* f = def.field(name);
        if (!f)
            throw StorageError(
                StorageErrorKind::NotFound,
                QStringLiteral("Pole %1 v tabulce %2 neexistuje").arg(name, def.address()),
                def.address(), name);
        return *f;
    };
    key_ = field(keyField);
    QStringList sets;
    for (int i = 0; i < fields.size(); ++i) {
        const FieldDef& f = field(fields[i]);
        // Skipped fields leave a gap, but given_ keeps each written field's index in the caller's
        // list: for fields A, B, C with B lacking a column, given_ is {0, 2}.
        if (!db.hasPhysicalColumn(def, f.name)) continue;
        fields_ << f;
        given_ << i;
        sets << sqlIdentifier(f.name) + QLatin1String(" = ?");
    }
    // With no writable field st_ stays unprepared, and every write answers 0.
    if (sets.isEmpty()) return;
    st_ = db.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                         .arg(sqlIdentifier(def.sqlName), sets.join(QLatin1String(", ")),
                              sqlIdentifier(key_.name)));
}

qint64 KeyedUpdate::write(const QVariant& key, const QVariantList& values) {
    if (!st_.isValid()) return 0;
    // Forgets the previous run's rows and bound values before rebinding.
    st_.reset();
    for (int i = 0; i < fields_.size(); ++i)
        st_.bind(i + 1, toFieldValue(values.value(given_[i]), fields_[i]), fields_[i].kind);
    // The key binds to the last placeholder, after every SET field.
    st_.bind(int(fields_.size()) + 1, toFieldValue(key, key_), key_.kind);
    st_.exec();
    db_.noteWrite();
    return st_.changes();
}

} // namespace brix
