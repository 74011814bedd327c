// A small writer of Jet 4.0 database files (Access 2000 to 2003), for tests.
//
// It writes what a reader needs and nothing more: the header page with the
// database password, a catalogue (MSysObjects) that lists the tables, one
// table definition per table (no indexes), the data pages, the long-value
// pages of memo values and the usage maps. Access itself may refuse such a
// file; two independent readers (mdb-reader and mdbtools) read every file it
// writes, which tests/jet/agreement.py checks.
#pragma once

#include <QDate>
#include <QString>
#include <QTime>

#include <variant>
#include <vector>

namespace JetWriter {

enum class ColumnType { Boolean, Byte, Integer, Long, Currency, Single, Double, DateTime, Text, Memo };

struct Column {
    QString name;
    ColumnType type = ColumnType::Text;
    int length = 255; // Text: the most UTF-16 units a value holds (1 to 255)
};

// A value: null; a boolean; a whole number (Byte, Integer, Long, and
// Currency in ten-thousandths); a real number (Single, Double, and DateTime
// as an OLE date, see oleDate()); or a text (Text, Memo). A null Boolean is
// written as false: Jet keeps a boolean in the row's null mask.
using Value = std::variant<std::monostate, bool, qint64, double, QString>;

struct Row {
    std::vector<Value> values; // one per column, in column order
    bool deleted = false;      // left on its page with the deleted flags, as Access leaves a deleted row
};

struct Table {
    QString name;
    std::vector<Column> columns;
    std::vector<Row> rows;
};

// Where memo values go.
enum class MemoLayout {
    ByLength,     // in the row up to 256 bytes, one long-value row up to a page, else chained pages
    InRow,        // always in the row (the row must fit its page)
    LongValueRow, // always one long-value row (the value must fit a page)
    Chained,      // always a chain of long-value pages, one page for each 4076 bytes
};

struct Options {
    QString password;         // at most 20 characters; empty: no password
    bool compressText = true; // Unicode compression of the values that it makes shorter
    MemoLayout memoLayout = MemoLayout::ByLength;
    double creationDate = 45292.4375; // an OLE date; its whole part masks the password
};

// Writes `tables` as a Jet 4.0 file at `path`. False, with `error` set, when
// a value does not fit its column or the file cannot be written.
bool write(const QString &path, const std::vector<Table> &tables, const Options &options,
           QString *error = nullptr);

// The same file's bytes; empty, with `error` set, when a value does not fit.
QByteArray build(const std::vector<Table> &tables, const Options &options, QString *error = nullptr);

// The OLE date of a day and a time: whole days since 1899-12-30, and the
// time as the fraction, counted away from zero (1899-12-29 06:00 is -1.25).
double oleDate(const QDate &date, const QTime &time = QTime(0, 0));

} // namespace JetWriter
