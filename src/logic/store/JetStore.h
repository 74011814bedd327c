// The program's queries answered from a Jet 4.0 info.mvd.
//
// A Jet file has no index in the program's text order, so its tables are
// not read afresh at every query: they are kept (see KeptTables), each read
// from the file and put in order once. The statements are those of
// Statements (or the same texts with the value in quotes); any other SQL
// text fails.
#pragma once

#include "store/FieldValue.h"
#include "store/JetFile.h"
#include "store/Query.h"
#include "store/RowSource.h"

#include <QString>

#include <memory>

namespace JetStore {

// The rows of `query` from the Jet file at `path`, opened with `password`.
// Nothing, with `error` set to a description for the query's status, when
// the file cannot be read or the query is not one of the program's.
std::unique_ptr<RowSource> run(const QString &path, const QString &password, const Query &query,
                               QString &error);

// A value that is no text as the queries give it: a Boolean as -1 or 0 (as
// Jet counts truth), a Currency as its amount, a Single by the figures it
// holds (not the tail its widening adds), a date as its days since
// 1899-12-30; null for null (and for a text).
FieldValue numberOf(const Jet::Value &value);

// A value's text as the queries give it: a text as it is, a number in the
// program's general form; nothing for null.
std::optional<QString> textOf(const Jet::Value &value);

} // namespace JetStore
