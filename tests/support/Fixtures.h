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
