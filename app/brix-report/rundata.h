#pragma once
// brix-report: the data a command runs over: the rows of a CSV file, or a table of a data root
// through its cursor (with a filter and an index), and the records of a table read whole (a
// detail's rows).

#include "bridge.h"
#include "database.h"
#include "report_source.h"
#include "table.h"

#include <QString>

#include <memory>

struct RunData {
    brix::report::ListBridge csv;
    std::unique_ptr<brix::Database> db;
    std::unique_ptr<brix::Table> table;
    std::unique_ptr<brix::TableReportSource> source;
    // The bridge a report takes: the table's cursor, else the CSV rows.
    brix::report::TBridge* bridge() {
        return source ? static_cast<brix::report::TBridge*>(source.get()) : &csv;
    }
};

// Opens the CSV file, or the table of the data root (an empty filter and index: none). False
// with a Czech message.
bool openRunData(RunData& data, const QString& csv, const QString& dataRoot,
                 const QString& tablePath, const QString& filter, const QString& index,
                 QString* error);

// The records of a table of the data root as rows of typed values, in its primary order.
bool readTableBridge(brix::Database& db, const QString& address, brix::report::ListBridge* out,
                     QString* error);
