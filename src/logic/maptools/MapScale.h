// The map's scale after choosing a map: what the map's row of MapEmendation
// makes of CurrentEmendation (twips of picture per game unit, as text).
#pragma once

#include <QString>

#include <optional>

class Recordset;

namespace MapScale {

// The scale of a map that has no row.
constexpr char kWithoutRow[] = "25";

// What looking up a map's row found.
enum class Found {
    NoAnswer, // the query failed: no record set at all
    NoRow,    // the record set holds no row
    Row,      // a row; its Emendation as text, nothing when null
};

// The correction after the look-up: the row's text; "25" for a map without
// a row. The previous correction stays when the query failed, when the row's
// value is null, and when the text is one that config.mvd could not hold (a
// double quote, or longer than the file's reader takes), since it would
// garble the fields after it.
QString afterLookup(const QString &previous, Found found,
                    const std::optional<QString> &rowText = std::nullopt);

// The same for the record set that the query gave (null when the query
// failed), read at its current row; the record set stays open.
QString afterLookup(const QString &previous, const Recordset *records);

} // namespace MapScale
