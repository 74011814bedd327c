// Small databases for tests, built with the program's own schema and key.
#pragma once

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

// Writes a new database beside `folder` and renames it over `folder`/info.mvd,
// the way a data file is replaced while the program runs.
bool replaceFixtureDatabase(const QString &folder, const FixtureData &data);

// How many handles of this process are open on the file at `path`; -1 where
// the system does not tell (no /proc).
int openHandles(const QString &path);
