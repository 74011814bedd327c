// A small reader for the UTF-8 CSV files that info.mvd is built from
// (RFC 4180: fields in double quotes may hold commas, quotes written twice
// and line breaks).
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

class QIODevice;

struct CsvRecord {
    int line = 0; // where the record starts, from 1
    QStringList fields;
};

struct CsvTable {
    QStringList header;
    std::vector<CsvRecord> records;
};

// Reads records one at a time from a device, so that only one record is in
// memory however large the file. Blank lines are skipped. A fault stops the
// reading with an error that names the line: a broken quote, text that is not
// UTF-8, a NUL byte (no text file has one: it is a damaged file, and the
// program could not show or paste such a value whole), or a record longer
// than kMaxRecordBytes.
class CsvReader {
public:
    static constexpr qsizetype kMaxRecordBytes = 16 * 1024 * 1024;

    explicit CsvReader(QIODevice &device) : m_device(device) {}

    // The next record; false at the end of the data or on a fault (then
    // error() is not empty).
    bool next(CsvRecord &record);
    const QString &error() const { return m_error; }

private:
    bool fill();
    bool fail(int line, const QString &what);
    bool endField(CsvRecord &record);

    QIODevice &m_device;
    QByteArray m_buffer;
    qsizetype m_position = 0;
    bool m_started = false;
    bool m_atEnd = false;
    int m_line = 1;
    QByteArray m_field;
    int m_fieldLine = 1;
    qsizetype m_recordBytes = 0;
    QString m_error;
};

namespace Csv {

// Parses `data` whole: the first record is the header, and every record must
// have as many fields as the header. On a fault returns false with `error`
// naming the line.
bool parse(const QByteArray &data, CsvTable &table, QString &error);

// The error for a record whose field count differs from the header's.
QString fieldCountError(const CsvRecord &record, qsizetype headerSize);

// The offset of the first byte of `data` that is not part of well-formed
// UTF-8, or -1 when all of it is.
qsizetype firstInvalidUtf8(const QByteArray &data);

// One record as a CSV line (fields quoted where they need it), with LF.
QByteArray formatRecord(const QStringList &fields);

} // namespace Csv
