// Small databases for tests, built with the program's own schema and key.
#pragma once

#include "JetWriter.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// One row; a missing value is stored as null.
using FixtureRow = std::vector<std::optional<QString>>;

struct FixtureData {
    std::vector<FixtureRow> chat;          // chatinfo, chatcode, chatpy
    std::vector<FixtureRow> exam;          // ExamQuestion, ExamAnswer, exampy
    std::vector<FixtureRow> mapEmendation; // MapName, Emendation
};

// Writes `folder`/info.mvd; false (with a test failure message) on error.
bool writeFixtureDatabase(const QString &folder, const FixtureData &data);

// How a store made otherwise than by the data tool lays out its tables.
enum class HandMadeTables {
    Plain,   // no collation, no index: SQLite sorts every list
    Indexed, // no collation; an index gives the lists' order without a sort
};

// Writes `folder`/info.mvd, encrypted with the program's key, with the
// three tables as someone could make them by hand: their columns without
// the program's collations, so that the program does not keep them in
// memory and SQLite answers every statement. An info.mvd already there is
// replaced. False (with a test failure message) on error.
bool writeHandMadeDatabase(const QString &folder, const FixtureData &data,
                           HandMadeTables tables = HandMadeTables::Plain);

// How writeJetFixtureDatabase() writes the three tables.
struct JetFixtureOptions {
    std::optional<QString> password;         // unset: the program's password; empty: none
    JetWriter::ColumnType answerType = JetWriter::ColumnType::Text;     // or Memo
    JetWriter::ColumnType emendationType = JetWriter::ColumnType::Text; // or a number type
    bool compressText = true;
    JetWriter::MemoLayout memoLayout = JetWriter::MemoLayout::ByLength;
    // Before every row, a deleted copy of it with its texts prefixed by
    // "已删除" (a number: 9999): a reader that does not skip deleted rows
    // shows them.
    bool deletedRows = false;
};

// Writes the three tables as a Jet 4.0 file, as players have it: at
// `folder`/info.mvd, or at `path`. ExamQuestion is a memo, the other
// columns Text(255) unless the options say otherwise. False (with a test
// failure message) on error.
bool writeJetFixtureDatabase(const QString &folder, const FixtureData &data,
                             const JetFixtureOptions &options = {});
bool writeJetFixtureFile(const QString &path, const FixtureData &data,
                         const JetFixtureOptions &options = {});

// The tables and the writer options that those two write.
bool jetFixtureTables(const FixtureData &data, const JetFixtureOptions &options,
                      std::vector<JetWriter::Table> &tables);
JetWriter::Options jetFixtureWriterOptions(const JetFixtureOptions &options);

// Writes a new database beside `folder` and renames it over `folder`/info.mvd,
// the way a data file is replaced while the program runs.
bool replaceFixtureDatabase(const QString &folder, const FixtureData &data);

// Whether the file at `path` is held open: by this process, as its
// descriptors in /proc/self/fd say (Linux); by any process, as Windows
// refuses to open a file without sharing while a handle to it is open.
// Nothing where the system tells neither, or the file cannot be looked at.
std::optional<bool> fileHeldOpen(const QString &path);
