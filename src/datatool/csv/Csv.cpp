/*
 * Turns a byte stream into CSV records one at a time. next() drives a byte-level state machine,
 * fill() refills a 64 KiB buffer from the device and drops a leading UTF-8 byte order mark once,
 * and endField() checks and decodes each finished field. The read position, line count and field
 * being built persist across calls, so a record may straddle any number of reads. The first fault
 * is kept in m_error, and from then on every next() returns false at once. Csv::parse runs the
 * same reader over a whole byte array, and formatRecord writes fields back in the quoting the
 * reader accepts.
 */
#include "csv/Csv.h"

#include "store/text/Utf8.h"

#include <QBuffer>
#include <QIODevice>
#include <QStringDecoder>

namespace {

constexpr qsizetype kReadSize = 64 * 1024;

// A record of one empty field, whether an empty line or a line holding only "", counts as blank,
// and next() skips it.
bool isBlank(const CsvRecord &record)
{
    return record.fields.size() == 1 && record.fields[0].isEmpty();
}

} // namespace

// Reads from the start of m_buffer and returns true when at least one unread byte is there. It
// returns false at the end of data, or on a read error, when m_error is set.
bool CsvReader::fill()
{
    m_buffer.resize(kReadSize);
    qint64 got = m_device.read(m_buffer.data(), kReadSize);
    // The byte order mark is looked for in the first three bytes, however
    // few of them a read hands out (a pipe may give one at a time).
    while (!m_started && got > 0 && got < 3) {
        const qint64 more = m_device.read(m_buffer.data() + got, kReadSize - got);
        // A read error after some bytes discards them: got turns negative and the fault is
        // reported below.
        if (more < 0)
            got = more;
        if (more <= 0)
            break;
        got += more;
    }
    m_buffer.resize(got > 0 ? qsizetype(got) : 0);
    m_position = 0;
    if (!m_started) {
        m_started = true;
        if (m_buffer.startsWith("\xEF\xBB\xBF"))
            m_position = 3;
    }
    if (got < 0)
        return fail(m_line, QStringLiteral("cannot be read: %1").arg(m_device.errorString()));
    if (got == 0)
        return false;
    // A file holding only the mark leaves nothing after it, so reading again tells the real end of
    // data from more bytes still to come.
    return m_position < m_buffer.size() || fill();
}

bool CsvReader::fail(int line, const QString &what)
{
    m_error = QStringLiteral("line %1: %2").arg(line).arg(what);
    return false;
}

bool CsvReader::endField(CsvRecord &record)
{
    const qsizetype bad = Csv::firstInvalidUtf8(m_field);
    if (bad >= 0) {
        const int line = m_fieldLine + int(QByteArrayView(m_field).first(bad).count('\n'));
        return fail(line, QStringLiteral("not UTF-8 text"));
    }
    // A U+FEFF at a field's start is text (QString::fromUtf8 would drop it):
    // only the file's first bytes are its mark, dropped by fill().
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom
                                                       | QStringConverter::Flag::Stateless);
    record.fields << decoder.decode(m_field);
    m_field.clear();
    // The next field starts on the current line, which has moved past any line breaks inside this
    // one.
    m_fieldLine = m_line;
    return true;
}

bool CsvReader::next(CsvRecord &record)
{
    record = CsvRecord();
    // Sticky: after a fault or the end, no further reading is tried.
    if (!m_error.isEmpty() || m_atEnd)
        return false;

    int recordLine = m_line;
    int quoteLine = 0;
    bool inQuotes = false;
    bool quoteSeen = false; // a quote inside quotes: the end, or the first of two
    bool fieldStarted = false;
    // Set once a quoted field has closed; only a comma or a line break may follow it.
    bool afterQuote = false;
    // Set after a CR so that an LF straight after it is not read as a second, blank line.
    bool skipLineFeed = false;
    m_field.clear();
    m_fieldLine = m_line;
    m_recordBytes = 0;

    for (;;) {
        if (m_position >= m_buffer.size() && !fill()) {
            m_atEnd = true;
            if (!m_error.isEmpty())
                return false;
            // A quote still pending as the last byte closed the field, so only an open quote with
            // none pending is an error.
            if (inQuotes && !quoteSeen)
                return fail(quoteLine, QStringLiteral("a quoted field is never closed"));
            // Data ending right after a line break adds no empty record.
            if (!fieldStarted && record.fields.isEmpty())
                return false;
            if (!endField(record))
                return false;
            record.line = recordLine;
            return !isBlank(record);
        }
        const char c = m_buffer[m_position++];
        if (skipLineFeed) {
            skipLineFeed = false;
            if (c == '\n')
                continue;
        }
        if (c == '\0')
            return fail(m_line, QStringLiteral("a NUL byte in a field"));
        // Counts every byte of the record, quotes and commas included, and restarts only when a
        // record ends or a blank line is skipped.
        if (++m_recordBytes > kMaxRecordBytes)
            return fail(recordLine, QStringLiteral("a record longer than %1 MiB")
                                        .arg(kMaxRecordBytes / (1024 * 1024)));
        // For example, a,"b""c"<CR><LF> gives the fields a and b"c: the doubled quote becomes one,
        // and the quote before CR closes the field.
        if (inQuotes) {
            if (quoteSeen) {
                quoteSeen = false;
                if (c == '"') {
                    m_field += c;
                    continue;
                }
                inQuotes = false;
                afterQuote = true;
                // The quote closed the field: c is read as outside quotes.
            } else if (c == '"') {
                quoteSeen = true;
                continue;
            } else {
                // Only LF advances the count, so a quoted CR LF counts one line and a lone quoted
                // CR counts none; the bytes are kept as written.
                if (c == '\n')
                    ++m_line;
                m_field += c;
                continue;
            }
        }
        if (c == ',') {
            if (!endField(record))
                return false;
            fieldStarted = false;
            afterQuote = false;
        } else if (c == '\r' || c == '\n') {
            skipLineFeed = c == '\r';
            if (!endField(record))
                return false;
            ++m_line;
            m_fieldLine = m_line;
            if (!isBlank(record)) {
                record.line = recordLine;
                // A CR LF split across two reads: drop the LF at the next call.
                if (skipLineFeed && m_position < m_buffer.size() && m_buffer[m_position] == '\n')
                    ++m_position;
                else if (skipLineFeed && m_position >= m_buffer.size() && fill()
                         && m_buffer[m_position] == '\n')
                    ++m_position;
                // The look-ahead fill() may have hit a read error, and the record is then
                // withheld.
                return m_error.isEmpty();
            }
            // A blank line: start over on the next line without returning.
            record = CsvRecord();
            recordLine = m_line;
            m_recordBytes = 0;
            fieldStarted = false;
            afterQuote = false;
        } else if (c == '"' && !fieldStarted) {
            inQuotes = true;
            fieldStarted = true;
            quoteLine = m_line;
        } else if (afterQuote) {
            return fail(m_line, QStringLiteral("text after a closing quote"));
        } else if (c == '"') {
            return fail(m_line, QStringLiteral("a quote inside an unquoted field"));
        } else {
            m_field += c;
            fieldStarted = true;
        }
    }
}

namespace Csv {

bool parse(const QByteArray &data, CsvTable &table, QString &error)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    CsvReader reader(buffer);
    CsvRecord record;
    if (!reader.next(record)) {
        // Empty data, or data of blank lines only, gives no header.
        error = reader.error().isEmpty() ? QStringLiteral("line 1: no header") : reader.error();
        return false;
    }
    table.header = record.fields;
    table.records.clear();
    while (reader.next(record)) {
        if (record.fields.size() != table.header.size()) {
            error = fieldCountError(record, table.header.size());
            return false;
        }
        table.records.push_back(record);
    }
    // The loop stops both at the end of data and on a fault, and only the reader's error tells the
    // two apart.
    error = reader.error();
    return error.isEmpty();
}

QString fieldCountError(const CsvRecord &record, qsizetype headerSize)
{
    return QStringLiteral("line %1: %2 fields where the header has %3")
        .arg(record.line)
        .arg(record.fields.size())
        .arg(headerSize);
}

qsizetype firstInvalidUtf8(const QByteArray &data)
{
    return Utf8::firstInvalid(reinterpret_cast<const unsigned char *>(data.constData()),
                              data.size());
}

// Example: the fields x, a,b and say "hi" give x,"a,b","say ""hi""" followed by LF.
QByteArray formatRecord(const QStringList &fields)
{
    QByteArray line;
    for (int i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += ',';
        const QString &f = fields[i];
        if (f.contains(QLatin1Char(',')) || f.contains(QLatin1Char('"'))
            || f.contains(QLatin1Char('\n')) || f.contains(QLatin1Char('\r'))) {
            QString quoted = f;
            quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
            line += '"' + quoted.toUtf8() + '"';
        } else {
            line += f.toUtf8();
        }
    }
    line += '\n';
    return line;
}

} // namespace Csv
