/*
 * Reads and writes CSV text: parse strips a UTF-8 byte-order mark, decodes the input as UTF-8 and
 * walks it one character at a time, building fields into records, then takes the first record as
 * the header and checks each later record against its field count. formatRecord does the reverse
 * for one record, quoting only the fields that need it. Line numbers in errors count physical
 * lines, including breaks inside quoted fields.
 */
#include "Csv.h"

#include <QStringDecoder>

namespace Csv {

bool parse(const QByteArray &raw, CsvTable &table, QString &error)
{
    QByteArray data = raw;
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(data);
    // Any invalid byte sequence fails the whole parse; no partial text is used.
    if (decoder.hasError()) {
        error = QStringLiteral("the file is not UTF-8 text");
        return false;
    }

    std::vector<CsvRecord> records;
    CsvRecord record;
    QString field;
    int line = 1;
    // Where the current record began, which stays behind line while a quoted field spans breaks.
    int recordLine = 1;
    int quoteLine = 0;
    bool inQuotes = false;
    bool fieldStarted = false;
    bool afterQuote = false;

    auto endField = [&] {
        record.fields << field;
        field.clear();
        fieldStarted = false;
        afterQuote = false;
    };
    auto endRecord = [&] {
        // A line with nothing on it ends as one empty field and is dropped, so the text a, an
        // empty line, then b gives two records.
        const bool blank = record.fields.size() == 1 && record.fields[0].isEmpty();
        if (!blank) {
            record.line = recordLine;
            records.push_back(record);
        }
        record = CsvRecord();
    };

    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (inQuotes) {
            if (c == QLatin1Char('"')) {
                // Inside quotes a doubled quote is one literal quote: "b""c" gives the field b"c.
                if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    inQuotes = false;
                    afterQuote = true;
                }
            } else {
                if (c == QLatin1Char('\n'))
                    ++line;
                field += c;
            }
            continue;
        }
        if (c == QLatin1Char(',')) {
            endField();
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // A CR LF pair counts as one break, so the line number rises once.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            endField();
            endRecord();
            ++line;
            recordLine = line;
        } else if (c == QLatin1Char('"') && !fieldStarted) {
            inQuotes = true;
            fieldStarted = true;
            quoteLine = line;
        } else if (afterQuote) {
            error = QStringLiteral("line %1: text after a closing quote").arg(line);
            return false;
        } else if (c == QLatin1Char('"')) {
            error = QStringLiteral("line %1: a quote inside an unquoted field").arg(line);
            return false;
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    if (inQuotes) {
        error = QStringLiteral("line %1: a quoted field is never closed").arg(quoteLine);
        return false;
    }
    // Adds a last record that no final break closed; after a final break both are clear and
    // nothing is added.
    if (fieldStarted || !record.fields.isEmpty()) {
        endField();
        endRecord();
    }

    if (records.empty()) {
        error = QStringLiteral("line 1: no header");
        return false;
    }
    table.header = records.front().fields;
    // The header's size is the rule: a record with more or fewer fields is an error naming its
    // first line.
    table.records.assign(records.begin() + 1, records.end());
    for (const CsvRecord &r : table.records) {
        if (r.fields.size() != table.header.size()) {
            error = QStringLiteral("line %1: %2 fields where the header has %3")
                        .arg(r.line)
                        .arg(r.fields.size())
                        .arg(table.header.size());
            return false;
        }
    }
    return true;
}

QByteArray formatRecord(const QStringList &fields)
{
    QByteArray line;
    for (int i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += ',';
        const QString &f = fields[i];
        // Quoted when the field holds a comma, quote, CR or LF, with inner quotes doubled: fields
        // a,b and x become the line "a,b",x plus LF.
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
