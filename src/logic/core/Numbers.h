// Number conversions shared by every window.
//
// A text or a fraction turns into a whole number by rounding to the nearest
// integer, halves to the even neighbour (12.5 -> 12, 13.5 -> 14). A text that
// is not a number, or a result outside the target type, is a failure: the
// functions return an empty optional and never throw.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace Numbers {

// Rounds to the nearest whole number, halves to even. Infinite and NaN input
// come back unchanged.
double roundHalfEven(double value);

// Parses a plain decimal number: optional blanks around it, an optional sign,
// digits with an optional decimal point and fraction, an optional exponent.
// Anything else (empty text, letters, hex, "inf", thousands separators) fails.
std::optional<double> parseNumber(const QString &text);

std::optional<std::int16_t> toInt16(double value);
std::optional<std::int32_t> toInt32(double value);
std::optional<std::int16_t> toInt16(const QString &text);
std::optional<std::int32_t> toInt32(const QString &text);

// The general double-to-text form of the program: the shortest text with at
// most 15 significant digits, no grouping, the given decimal separator, plain
// notation from 1E-04 up to below 1E+15 and scientific notation outside that
// range with a sign and at least two exponent digits ("1.12589990684262E+15").
QString formatGeneral(double value, QChar decimalPoint = QLatin1Char('.'));

} // namespace Numbers
