#include "HostileJet.h"

#include "Fixtures.h"
#include "JetWriter.h"

namespace HostileJet {

namespace {

constexpr int kChatDefinition = 3;

quint16 get16(const QByteArray &file, qsizetype at)
{
    return quint16(uchar(file[at]) | uchar(file[at + 1]) << 8);
}

quint32 get32(const QByteArray &file, qsizetype at)
{
    return get16(file, at) | quint32(get16(file, at + 2)) << 16;
}

void put16(QByteArray &file, qsizetype at, quint32 value)
{
    file[at] = char(value & 0xFF);
    file[at + 1] = char((value >> 8) & 0xFF);
}

// Where row `row` of data page `page` starts.
qsizetype rowAt(const QByteArray &file, int page, int row)
{
    return qsizetype(page) * kPage + (get16(file, qsizetype(page) * kPage + 14 + 2 * row) & 0x1FFF);
}

// A data page of the table defined at `owner`, holding as many copies of
// `row` as fit, up to `most`, each row's place marked with `flags`.
QByteArray dataPage(int owner, const QByteArray &row, quint16 flags, int most = kMostRows)
{
    QByteArray page(kPage, '\0');
    page[0] = 0x01;
    page[1] = 0x01;
    put32(page, 4, quint32(owner));
    int count = 0;
    for (int top = kPage; count < most && top - row.size() >= 14 + 2 * (count + 1); ++count) {
        top -= int(row.size());
        page.replace(top, row.size(), row);
        put16(page, 14 + 2 * count, quint32(top) | flags);
    }
    put16(page, 12, quint32(count));
    return page;
}

// The usage map of the table defined at `owner`, rewritten as an inline
// bitmap of every page from `first` on.
void mapFrom(QByteArray &file, int owner, quint32 first)
{
    const quint32 map = get32(file, qsizetype(owner) * kPage + 55);
    const int mapPage = int(map >> 8);
    const int row = int(map & 0xFF);
    const qsizetype start = rowAt(file, mapPage, row);
    const qsizetype end = row == 0 ? qsizetype(mapPage + 1) * kPage : rowAt(file, mapPage, row - 1);
    file[start] = 0;
    put32(file, start + 1, first);
    for (qsizetype at = start + 5; at < end; ++at)
        file[at] = char(0xFF);
}

} // namespace

QByteArray threeTables()
{
    FixtureData data;
    data.chat = {{QStringLiteral("挥手"), QStringLiteral("/hs"), QStringLiteral("hs")}};
    data.exam = {{QStringLiteral("长城在哪里？"), QStringLiteral("北京"), QStringLiteral("ccznl")}};
    data.mapEmendation = {{QStringLiteral("长安城"), QStringLiteral("25")}};
    std::vector<JetWriter::Table> tables;
    if (!jetFixtureTables(data, {}, tables))
        return {};
    return JetWriter::build(tables, jetFixtureWriterOptions({}));
}

void put32(QByteArray &file, qsizetype at, quint32 value)
{
    put16(file, at, value);
    put16(file, at + 2, value >> 16);
}

void setDefinitionOf(QByteArray &file, int n, quint32 page)
{
    for (int p = 3; p < file.size() / kPage; ++p) {
        if (file[qsizetype(p) * kPage] == 1 && get32(file, qsizetype(p) * kPage + 4) == 2) {
            put32(file, rowAt(file, p, n) + 2, page); // the row's column count, then Id
            return;
        }
    }
}

void wideDefinition(QByteArray &file, int page, int count)
{
    QByteArray definition = file.mid(qsizetype(page) * kPage, 63);
    put16(definition, 41, quint32(count));
    put16(definition, 43, 0); // no variable columns
    put16(definition, 45, quint32(count));
    put32(definition, 51, 0); // no indexes
    for (int c = 0; c < count; ++c) {
        QByteArray column(25, '\0');
        column[0] = 0x04; // Long
        put16(column, 5, quint32(c));
        column[15] = 0x01; // fixed
        put16(column, 23, 4);
        definition += column;
    }
    definition += QByteArray(2 * count, '\0'); // names of no characters
    // The first page, then the rest after each further page's 8-byte header.
    const qsizetype first = file.size() / kPage;
    QByteArray head = definition.left(kPage).leftJustified(kPage, '\0');
    put32(head, 4, definition.size() > kPage ? quint32(first) : 0);
    file.replace(qsizetype(page) * kPage, kPage, head);
    for (qsizetype at = kPage, next = first + 1; at < definition.size(); at += kPage - 8, ++next) {
        QByteArray more(kPage, '\0');
        more[0] = 0x02;
        more[1] = 0x01;
        put32(more, 4, at + kPage - 8 < definition.size() ? quint32(next) : 0);
        more.replace(8, qMin<qsizetype>(kPage - 8, definition.size() - at), definition.mid(at, kPage - 8));
        file += more;
    }
}

void addRows(QByteArray &file, int owner, const QByteArray &row, int pages, int most)
{
    const quint32 first = quint32(file.size() / kPage);
    for (int n = 0; n < pages; ++n)
        file += dataPage(owner, row, 0, most);
    mapFrom(file, owner, first);
}

void moveRowsToOneLongRow(QByteArray &file, int pages)
{
    // Three texts: 3,990 compressed characters and two empty ones; the end
    // of the texts, their starts from the last, their count, the null mask.
    const QByteArray text = QByteArray("\xFF\xFE", 2) + QByteArray(3990, 'A');
    QByteArray row(2, '\0');
    put16(row, 0, 3);
    row += text;
    const quint32 end = quint32(2 + text.size());
    for (quint32 offset : {end, end, end, quint32(2), quint32(3)}) {
        row += QByteArray(2, '\0');
        put16(row, row.size() - 2, offset);
    }
    row += char(0x07);
    const quint32 longRow = quint32(file.size() / kPage);
    file += dataPage(kChatDefinition, row, 0);
    QByteArray moved(4, '\0');
    put32(moved, 0, longRow << 8);
    for (int n = 0; n < pages; ++n)
        file += dataPage(kChatDefinition, moved, 0x4000);
    mapFrom(file, kChatDefinition, longRow);
}

void repeatMapPage(QByteArray &file, int times)
{
    QByteArray bits(kPage, char(0xFF));
    bits[0] = 0x05;
    bits[1] = 0x01;
    put16(bits, 2, 0);
    const quint32 mapPage = quint32(file.size() / kPage);
    file += bits;
    QByteArray map(1, char(0x01));
    for (int n = 0; n < times; ++n) {
        map += QByteArray(4, '\0');
        put32(map, map.size() - 4, mapPage);
    }
    const quint32 mapRow = quint32(file.size() / kPage);
    file += dataPage(0, map, 0);
    put32(file, qsizetype(kChatDefinition) * kPage + 55, mapRow << 8);
}

} // namespace HostileJet
