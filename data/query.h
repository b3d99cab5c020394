#pragma once
// SQL queries over the tables of a data root. The text is the programs' own local SQL: tables are
// named by their catalogue addresses ("Sklady\SklPol.DB", "Vyrobky" relative to a working
// directory), parameters are ":NAME" and always bound. The result is read like a table: first,
// next, eof, fields by name.
#include "database.h"
#include "field.h"
#include "filter.h"

#include <QHash>
#include <QVector>

#include <memory>

namespace brix {

class Query : public RecordSource {
public:
    explicit Query(Database& db, const QString& sql = QString(),
                   const QString& workingDirectory = QString());

    void setSql(const QString& sql);
    QString sql() const { return sql_; }
    // The directory bare table names are relative to ("Ciselnik" for "FROM Vyrobky").
    void setWorkingDirectory(const QString& dir) {
        if (dir != workDir_) prepared_.reset();
        workDir_ = dir;
    }
    // The SQL text the database runs (table names translated), for diagnostics.
    QString translatedSql(QVector<const TableDef*>* tables = nullptr) const;

    void setParam(const QString& name, const QVariant& value); // name without the colon
    QVariant param(const QString& name) const { return params_.value(name.toUpper()); }
    void clearParams() { params_.clear(); }
    // A condition of the filter language (translateFilter: a table's filter as SQL) standing
    // where ":NAME" stands in the text as a whole term ("WHERE :VYBER AND ..."); its values are
    // bound as the fields they compare with. An empty condition is true. The condition's text is
    // the storage layer's own, never a user's: what the user typed is among its values.
    void setCondition(const QString& name, const SqlCondition& condition);

    void open(); // runs a SELECT and reads its rows
    void close();
    bool active() const { return active_; }
    int execute(); // runs any other statement; returns the number of changed rows

    void first();
    void next();
    void prior();
    void last();
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    bool isEmpty() const { return rows_.isEmpty(); }
    qint64 recordCount() const { return rows_.size(); }
    int recNo() const { return pos_; } // 0-based

    int fieldCount() const override { return int(fields_.size()); }
    const FieldDef& fieldDef(int index) const override { return fields_[index]; }
    int fieldIndex(const QString& name) const override;
    QVariant fieldValue(int index) const override;
    void setFieldValue(int index, const QVariant& value) override; // throws: results are read-only
    QString sourceName() const override { return QStringLiteral("SQL"); }

    Field field(int index) { return Field(this, index); }
    Field field(const QString& name); // throws StorageError (NotFound)
    Field operator[](const QString& name) { return field(name); }

    // The rows read by the last open, in order.
    const QVector<QVector<QVariant>>& rows() const { return rows_; }

private:
    // The statement of the text, prepared once while the text stays (an open query run again with
    // other parameters reuses it), reset and bound anew.
    Statement& prepareBound();
    // The field of a table the statement reads that has the column's name.
    const FieldDef* tableField(const QString& column) const;

    Database& db_;
    QString sql_, workDir_;
    QHash<QString, QVariant> params_;
    // The conditions by name, and the name each of their values is bound under.
    QHash<QString, SqlCondition> conditions_;
    QHash<QString, QPair<QVariant, FieldKind>> conditionValues_;
    QVector<FieldDef> fields_;
    QVector<QVector<QVariant>> rows_;
    std::unique_ptr<Statement> prepared_;
    QVector<const TableDef*> tables_; // the tables the statement reads
    int pos_ = 0;
    bool active_ = false, eof_ = true, bof_ = true;
};

// Replaces the table addresses after FROM, JOIN, INTO, UPDATE (and in FROM lists) with the SQL
// tables of the catalogue; string literals, identifiers of columns and parameters stay as they are.
// `tables` gets the tables named.
QString translateTableNames(const QString& sql, const Database& db, const QString& workingDirectory,
                            QVector<const TableDef*>* tables = nullptr);

} // namespace brix
