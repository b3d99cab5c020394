/*
 * Copies every stored table of one database into another and checks the result. plans builds one
 * Plan per table: the catalogue's definition, or one rebuilt from the source's stored columns and
 * indexes for tables the catalogue lacks, with the fields present as physical columns and the
 * numeric ones among them. copyTables works inside one transaction on the target. For each table
 * it empties the target table, streams the source rows in rowid order into a bulk insert that
 * keeps those rowids, reads the target back, and compares the row counts and Decimal sums. commit
 * is called only when every table matches.
 */
#include "root_copy.h"

#include "bulk_insert.h"
#include "catalogue.h"
#include "filter.h"

#include <QDir>

namespace brix {

namespace {

// Rows per SELECT in eachRecord. A batch shorter than this ends the reading, so a table of exactly
// 5000 rows costs one more, empty query.
constexpr int kBatch = 5000;

// A table counts as a document table when its definition has a Cis_Uctu field.
bool isDocumentTable(const TableDef& t) {
    return t.field(QStringLiteral("Cis_Uctu")) != nullptr;
}

// What a table's copy reads and writes: its definition (a catalogue table's, or one made from
// the source's columns and indexes), the fields the source has, and the fields summed.
struct Plan {
    TableDef def;
    // Passed to progress and stored in CopiedTable::table: the catalogue address, or the SQL name
    // for a table the catalogue lacks.
    QString name;
    QVector<int> read; // the fields the source has, by index in def.fields
    // Indexes into def.fields of the read fields whose kind is numeric. The sums vectors in
    // copyTables follow this order.
    QVector<int> summed;
};

// Rebuilds a definition for a stored table the catalogue does not know. The fields come from the
// stored columns. The indexes come from stored indexes named "<sqlName>__<rest>", and the rest
// becomes the index name. For table "t", index "t__pk" becomes the primary key and "t__byname" an
// index called "byname".
TableDef storedDefinition(Database& from, const QString& sqlName) {
    TableDef def;
    def.sqlName = sqlName;
    def.file = sqlName;
    def.fields = from.storedFields(sqlName);
    // Maps a lowered index column back to the field's own spelling, compared case-insensitively.
    // When no field matches, the lowered name is kept.
    auto fieldName = [&](const QString& lowered) {
        for (const FieldDef& f : def.fields)
            if (f.name.compare(lowered, Qt::CaseInsensitive) == 0) return f.name;
        return lowered;
    };
    const QString prefix = sqlName + QLatin1String("__");
    const QHash<QString, QStringList> indexes = from.storedIndexes();
    for (auto it = indexes.cbegin(); it != indexes.cend(); ++it) {
        if (!it.key().startsWith(prefix)) continue;
        QStringList fields;
        for (const QString& f : it.value())
            fields << fieldName(f);
        const QString name = it.key().mid(prefix.size());
        if (name == QLatin1String("pk"))
            def.primaryKey = fields;
        else
            def.indexes.push_back({name, fields});
    }
    return def;
}

// Catalogue tables come first, in catalogue order and only if stored, then the stored tables the
// catalogue lacks. A field is read only if its lowered name is among the physical columns, so a
// field the source store lacks is skipped.
QVector<Plan> plans(Database& from) {
    QVector<Plan> out;
    const QStringList stored = from.storedTables();
    QSet<QString> known;
    for (const TableDef& t : from.catalogue().tables()) {
        known.insert(t.sqlName);
        if (!stored.contains(t.sqlName)) continue;
        out.push_back({t, t.address(), {}, {}});
    }
    for (const QString& sqlName : stored)
        if (!known.contains(sqlName))
            out.push_back({storedDefinition(from, sqlName), sqlName, {}, {}});
    for (Plan& p : out) {
        const QStringList columns = from.physicalColumns(p.def);
        for (int i = 0; i < p.def.fields.size(); ++i) {
            const FieldDef& f = p.def.fields[i];
            if (!columns.contains(f.name.toLower())) continue;
            p.read << i;
            if (isNumericKind(f.kind)) p.summed << i;
        }
    }
    return out;
}

// Reads every record of a table in the order of its row numbers, a batch at a time (a server
// sends a whole result at once).
void eachRecord(Database& db, const Plan& p, const QVector<int>& fields,
                const std::function<void(qint64, const QVector<QVariant>&)>& record) {
    // Column 0 is the rowid, so field c of the selection is read from column c + 1 below.
    QStringList columns{QStringLiteral("rowid")};
    for (int i : fields)
        columns << sqlIdentifier(p.def.fields[i].name);
    Statement st =
        db.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE rowid > ? ORDER BY rowid "
                                  "LIMIT %3")
                       .arg(columns.join(QLatin1String(", ")), sqlIdentifier(p.def.sqlName))
                       .arg(kBatch));
    // Reused for every record. Positions not in `fields` are never written and stay null.
    QVector<QVariant> values(p.def.fields.size());
    // Keyset paging: each batch asks for rows after the last rowid seen, starting from 0. Rows are
    // neither skipped nor repeated between batches.
    qint64 last = 0;
    for (;;) {
        st.reset();
        st.bind(1, last, FieldKind::LongInt);
        int n = 0;
        while (st.step()) {
            ++n;
            last = st.columnInt(0);
            for (int c = 0; c < fields.size(); ++c) {
                const FieldDef& f = p.def.fields[fields[c]];
                values[fields[c]] = toFieldValue(st.column(c + 1, f.kind), f);
            }
            record(last, values);
        }
        // A short batch means the table is exhausted.
        if (n < kBatch) break;
    }
    st.reset();
}

// sums[k] accumulates the field p.summed[k], converted through double into Decimal. Null values
// are left out of the sum.
void addSums(QVector<Decimal>& sums, const Plan& p, const QVector<QVariant>& values) {
    for (int k = 0; k < p.summed.size(); ++k) {
        const QVariant& v = values[p.summed[k]];
        if (!v.isNull()) sums[k] += Decimal::fromDouble(v.toDouble());
    }
}

} // namespace

// Equal only when the row counts match and every field's two sums match.
bool CopiedTable::equal() const {
    if (rowsFrom != rowsTo) return false;
    for (const Sum& s : sums)
        if (s.from != s.to) return false;
    return true;
}

// A result without tables counts as equal.
bool CopyResult::equal() const {
    for (const CopiedTable& t : tables)
        if (!t.equal()) return false;
    return true;
}

// Only catalogue tables are checked. The records are counted only when the table has physical
// columns in this store.
bool holdsDocuments(Database& db) {
    for (const TableDef& t : db.catalogue().tables())
        if (isDocumentTable(t) && db.physicalColumns(t).size() > 0 && countRecords(db, t) > 0)
            return true;
    return false;
}

CopyResult copyTables(Database& from, Database& to,
                      const std::function<void(int, int, const QString&)>& progress) {
    // The refusal comes before any plan is made or transaction begun, so the target is not
    // touched.
    if (holdsDocuments(to))
        throw StorageError(StorageErrorKind::Other,
                           QStringLiteral("Datový adresář %1 už obsahuje doklady; tabulky se "
                                          "převádějí jen do adresáře bez dokladů.")
                               .arg(QDir::toNativeSeparators(to.root())));
    const QVector<Plan> all = plans(from);
    CopyResult result;
    // One transaction spans all tables, so a mismatch in any one keeps every table's copy from
    // being committed.
    Database::Transaction tx(to);
    for (int n = 0; n < all.size(); ++n) {
        const Plan& p = all[n];
        if (progress) progress(n, int(all.size()), p.name);
        // The table is created or brought to the definition and then emptied, so earlier rows do
        // not enter the read-back counts.
        to.ensureTable(p.def);
        deleteAllRecords(to, p.def);
        CopiedTable t;
        t.table = p.name;
        QVector<Decimal> sumsFrom(p.summed.size()), sumsTo(p.summed.size());
        {
            // Rows go in with their source rowids. The block ends the bulk insert before the table
            // is read back.
            BulkInsert insert(to, p.def, true);
            eachRecord(from, p, p.read, [&](qint64 rowid, const QVector<QVariant>& values) {
                insert.insert(values, rowid);
                addSums(sumsFrom, p, values);
                ++t.rowsFrom;
            });
            insert.finish();
        }
        // Read back as the target keeps it.
        QVector<int> back;
        // Only fields the target stores as columns are read back. A field the target lacks adds
        // nothing to sumsTo, so its sums differ unless the source's were zero too.
        const QStringList target = to.physicalColumns(p.def);
        for (int i : p.read)
            if (target.contains(p.def.fields[i].name.toLower())) back << i;
        eachRecord(to, p, back, [&](qint64, const QVector<QVariant>& values) {
            addSums(sumsTo, p, values);
            ++t.rowsTo;
        });
        for (int k = 0; k < p.summed.size(); ++k)
            t.sums.push_back({p.def.fields[p.summed[k]].name, sumsFrom[k], sumsTo[k]});
        result.tables.push_back(t);
    }
    // Without a match commit is not called, and the result tells which table and field differ.
    if (result.equal()) tx.commit();
    to.noteWrite();
    return result;
}

// Opens the root's own SQLite file without creating it and copies its tables into the server
// database passed in.
CopyResult copyLocalTablesToServer(Database& server,
                                   const std::function<void(int, int, const QString&)>& progress) {
    auto local = Database::open(server.root(), {.create = false, .localFile = true});
    return copyTables(*local, server, progress);
}

} // namespace brix
