// Building, dumping and checking info.mvd: the work of the data tool, kept
// here so that tests and benchmarks can build databases too.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace DataTool {

// Builds `outPath` from CSV sources (each may be empty to leave its table
// empty). An empty pinyin-initials column is filled from the Chinese text.
// The file is written under a temporary name and put in place only when
// everything went well, so a fault leaves no half-written database.
bool build(const QString &chatCsv, const QString &examCsv, const QString &mapCsv,
           const QString &outPath, const QByteArray &password, QString &error);

// Builds `outPath` from the three tables of the Jet 4.0 file at `jetPath`
// (opened with `password` too), rows in the file's order; search letters
// are kept, and empty ones filled as from CSV.
bool buildFromJet(const QString &jetPath, const QString &outPath, const QByteArray &password,
                  QString &error);

// Writes chat.csv, exam.csv and mapemendation.csv into `folder`. The
// database may be a Jet 4.0 file too.
bool dump(const QString &databasePath, const QString &folder, const QByteArray &password,
          QString &error);

// Checks tables, columns and row counts; `report` gets the file's format,
// one line per table, and the SQLite and SQLCipher versions that read it.
// The database may be a Jet 4.0 file too.
bool check(const QString &databasePath, const QByteArray &password, QString &report);

} // namespace DataTool
