// A small reader for the UTF-8 CSV files that info.mvd is built from
// (RFC 4180: fields in double quotes may hold commas, quotes written twice
// and line breaks).
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

struct CsvRecord {
    int line = 0; // where the record starts, from 1
    QStringList fields;
};

struct CsvTable {
    QStringList header;
    std::vector<CsvRecord> records;
};

namespace Csv {

// Parses `data`; blank lines are skipped. On a fault returns false with
// `error` naming the line.
bool parse(const QByteArray &data, CsvTable &table, QString &error);

// One record as a CSV line (fields quoted where they need it), with LF.
QByteArray formatRecord(const QStringList &fields);

} // namespace Csv
