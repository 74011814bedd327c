// Jet 4.0 files a stranger could make, for tests: a file of the three
// tables as the tests' writer makes it, changed in place or grown by pages
// added at its end.
#pragma once

#include <QByteArray>

namespace HostileJet {

constexpr int kPage = 4096;
// A row's number in a row pointer is a byte.
constexpr int kMostRows = 256;

// The three tables, a row each, with the program's password. Page 2 is the
// catalogue's definition, page 3 the chat table's; its first data page,
// page 4, holds its row.
QByteArray threeTables();

void put32(QByteArray &file, qsizetype at, quint32 value);

// The catalogue's entry for the `n`th table (from 1) names `page` as its
// definition.
void setDefinitionOf(QByteArray &file, int n, quint32 page);

// The definition at `page` rewritten with `count` Long columns, every one at
// the start of a row's fixed part, over as many pages as it takes.
void wideDefinition(QByteArray &file, int page, int count);

// `pages` pages of the table defined at `owner`, each holding as many
// copies of `row` as fit, up to `most`; the table's usage map then names
// those pages alone.
void addRows(QByteArray &file, int owner, const QByteArray &row, int pages, int most = kMostRows);

// A chat row of 3,990 characters on a page of its own, and `pages` pages
// of rows that were moved there, all of them; the chat table's usage map
// names those pages alone.
void moveRowsToOneLongRow(QByteArray &file, int pages);

// The chat table's usage map replaced by one of the second kind that names
// one usage-map page, of every bit set, `times` times over.
void repeatMapPage(QByteArray &file, int times);

} // namespace HostileJet
