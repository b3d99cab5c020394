/*
 * Opens the data a report command runs over and reads detail tables into memory. openRunData fills
 * one side of RunData: either the CSV rows, or a database, a table cursor (index set before
 * opening, filter after) and a report source over that cursor. readTableBridge copies every record
 * of a table through a temporary cursor into typed rows. Storage errors thrown by either become
 * the message and a false return.
 */
#include "rundata.h"

#include "storage_error.h"

using namespace brix::report;

bool openRunData(RunData& data, const QString& csv, const QString& dataRoot,
                 const QString& tablePath, const QString& filter, const QString& index,
                 QString* error) {
    // With a CSV file the data root is never opened, so bridge() returns the CSV rows.
    if (!csv.isEmpty()) return readCsvBridge(csv, &data.csv, error);
    try {
        brix::OpenOptions options;
        options.create = false;
        options.upgrade = false;
        data.db = brix::Database::open(dataRoot, options);
        data.table = std::make_unique<brix::Table>(*data.db, tablePath);
        if (!index.isEmpty()) data.table->setIndexName(index);
        data.table->open();
        if (!filter.isEmpty()) {
            data.table->setFilter(filter);
            data.table->setFiltered(true);
        }
    } catch (const brix::StorageError& e) {
        *error = e.message();
        return false;
    }
    data.source = std::make_unique<brix::TableReportSource>(*data.table);
    return true;
}

bool readTableBridge(brix::Database& db, const QString& address, ListBridge* out, QString* error) {
    try {
        brix::Table t(db, address);
        // An empty index name reads the records in primary order.
        t.setIndexName(QString());
        t.open();
        brix::TableReportSource source(t);
        for (int i = 0; i < source.fieldCount(); ++i)
            out->columns.push_back({source.fieldName(i), source.fieldType(i), source.fieldName(i)});
        for (t.first(); !t.eof() && t.hasRecord(); t.next()) {
            std::vector<TCalcType> row;
            for (int i = 0; i < source.fieldCount(); ++i) {
                const bool null = source.isNull(i);
                // A field whose calc type is 1 is stored as a number value, and any other field as
                // text; both keep the display text and the null flag.
                row.push_back(
                    calcTypeOfField(source.fieldType(i)) == 1
                        ? TCalcType::ofNumber(source.number(i), source.displayText(i), null)
                        : TCalcType::ofText(source.displayText(i), 0, null));
            }
            out->rows.push_back(std::move(row));
        }
    } catch (const brix::StorageError& e) {
        *error = e.message();
        return false;
    }
    return true;
}
