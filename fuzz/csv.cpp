// The data tool's CSV reader on any bytes.
//
// Beyond "no crash": the records and the fault are the same whether the
// device hands the reader its bytes all at once or a few at a time (a quote,
// a CR LF or a UTF-8 sequence split between two reads); every record read
// is written by formatRecord() as a line that reads back as the same fields;
// and the UTF-8 check agrees with Qt's decoder.
#include "ShortReads.h"
#include "csv/Csv.h"

#include <QBuffer>
#include <QStringDecoder>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

struct Reading {
    std::vector<CsvRecord> records;
    QString error;
};

Reading readAll(QIODevice &device)
{
    Reading reading;
    CsvReader reader(device);
    CsvRecord record;
    while (reader.next(record))
        reading.records.push_back(record);
    reading.error = reader.error();
    return reading;
}

[[noreturn]] void fail(const char *what, const QByteArray &bytes)
{
    std::fprintf(stderr, "csv: %s\n  bytes: %s\n", what, bytes.toPercentEncoding().constData());
    std::abort();
}

bool same(const Reading &a, const Reading &b)
{
    if (a.error != b.error || a.records.size() != b.records.size())
        return false;
    for (std::size_t i = 0; i < a.records.size(); ++i) {
        if (a.records[i].line != b.records[i].line || a.records[i].fields != b.records[i].fields)
            return false;
    }
    return true;
}

// Whether Qt's decoder reads `bytes` as UTF-8 without a fault (a byte
// order mark taken as a character, an unfinished sequence at the end a
// fault).
bool qtReadsUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom
                                                       | QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

void checkUtf8(const QByteArray &bytes)
{
    const qsizetype bad = Csv::firstInvalidUtf8(bytes);
    const QByteArray valid = bad < 0 ? bytes : bytes.left(bad);
    if (!qtReadsUtf8(valid))
        fail("firstInvalidUtf8 passed bytes that are not UTF-8", valid);
    if (bad >= 0) {
        // The sequence at `bad` is no character: Qt's decoder faults on it,
        // given the bytes up to the next character's possible start.
        qsizetype end = bad + 1;
        while (end < bytes.size() && end < bad + 4 && (uchar(bytes[end]) & 0xC0) == 0x80)
            ++end;
        if (qtReadsUtf8(bytes.mid(bad, end - bad)))
            fail("firstInvalidUtf8 stopped at a well-formed character", bytes.mid(bad, 8));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));

    CsvTable table;
    QString error;
    Csv::parse(input, table, error);

    QBuffer whole;
    whole.setData(input);
    whole.open(QIODevice::ReadOnly);
    const Reading all = readAll(whole);
    ShortReads trickle(input, 1 + qint64(size % 7));
    if (!same(all, readAll(trickle)))
        fail("the records depend on how the bytes arrive", input);

    // Each record written back reads as the same fields (behind a first
    // line, where a leading byte order mark would be taken as the file's).
    for (const CsvRecord &record : all.records) {
        QBuffer line;
        line.setData("first\n" + Csv::formatRecord(record.fields));
        line.open(QIODevice::ReadOnly);
        const Reading back = readAll(line);
        if (!back.error.isEmpty() || back.records.size() != 2
            || back.records[1].fields != record.fields)
            fail("a record written by formatRecord reads back differently",
                 Csv::formatRecord(record.fields));
    }

    checkUtf8(input);
    return 0;
}
