// The program's statements answered from a Jet 4.0 info.mvd.
//
// A Jet file has no index in the program's text order, so its tables are
// not read afresh at every statement: each is read from the file into memory
// and put in order once, and kept while the file stays the same
// (TableCache). Only the program's statements are answered (the entries of
// store/Statements); the runner fails any other text.
#pragma once

#include "store/FieldValue.h"
#include "store/RowSource.h"
#include "store/Statements.h"
#include "store/jet/JetFile.h"

#include <QString>

#include <memory>
#include <optional>

namespace JetStore {

// The rows of `call` from the Jet file at `path`, opened with `password`.
// Nothing, with `error` set to a description for the query's status, when
// the file cannot be read.
std::unique_ptr<RowSource> run(const QString &path, const QString &password,
                               const Statements::Call &call, QString &error);

// A value that is no text as the statements give it: a Boolean as -1 or 0
// (as Jet counts truth), a Currency as its amount, a Single by the figures it
// holds (not the tail its widening adds), a date as its days since
// 1899-12-30; null for null (and for a text).
FieldValue numberOf(const Jet::Value &value);

// A value's text as the statements give it: a text as it is, a number in the
// program's general form; nothing for null.
std::optional<QString> textOf(const Jet::Value &value);

} // namespace JetStore
