// The number conversions on any text and any double.
//
// The bytes are read as a text (UTF-8, and Latin-1 for texts that are not
// UTF-8) and, eight at a time, as doubles. Beyond "no crash", each result is
// checked against what it promises:
// - a number parseNumber() accepts is the C library's reading of the same
//   text (the shape check only rejects, it never changes a value);
// - roundHalfEven() gives the nearest whole number, halves to even;
// - toInt16()/toInt32() give that number when the type holds it;
// - formatGeneral() reads back, and what it reads back to is written the
//   same (15 digits survive a double), with either decimal separator.
#include "core/Numbers.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

[[noreturn]] void fail(const char *what, const QString &text, double value)
{
    std::fprintf(stderr, "numbers: %s\n  text: \"%s\"\n  value: %.17g\n", what,
                 text.toUtf8().constData(), value);
    std::abort();
}

void checkParse(const QString &text)
{
    const auto value = Numbers::parseNumber(text);
    if (!value)
        return;
    if (!std::isfinite(*value))
        fail("parseNumber gave a value that is not finite", text, *value);
    // The C library reads the same text (blanks trimmed) the same way, but
    // for a number too small for a double, which parseNumber takes as zero.
    const QByteArray ascii = text.trimmed().toLatin1();
    errno = 0;
    char *end = nullptr;
    const double expected = std::strtod(ascii.constData(), &end);
    const bool underflow = errno == ERANGE && std::fabs(expected) <= std::numeric_limits<double>::min();
    if (end != ascii.constData() + ascii.size())
        fail("parseNumber took a text the C library does not read whole", text, *value);
    if (underflow ? *value != 0.0 && *value != expected : *value != expected)
        fail("parseNumber differs from the C library", text, *value);
}

void checkRounding(double value)
{
    const double rounded = Numbers::roundHalfEven(value);
    if (!std::isfinite(value)) {
        if (!(std::isnan(value) ? std::isnan(rounded) : rounded == value))
            fail("roundHalfEven changed a value that is not finite", {}, value);
        if (Numbers::toInt16(value) || Numbers::toInt32(value))
            fail("a value that is not finite converted to a whole number", {}, value);
        return;
    }
    const double distance = std::fabs(rounded - value);
    if (rounded != std::floor(rounded) || distance > 0.5)
        fail("roundHalfEven is not the nearest whole number", {}, value);
    if (distance == 0.5 && std::fmod(rounded, 2.0) != 0.0)
        fail("roundHalfEven took a half to the odd neighbour", {}, value);

    const auto int16 = Numbers::toInt16(value);
    const bool fits16 = rounded >= -32768.0 && rounded <= 32767.0;
    if (bool(int16) != fits16 || (int16 && double(*int16) != rounded))
        fail("toInt16 differs from the rounded value", {}, value);
    const auto int32 = Numbers::toInt32(value);
    const bool fits32 = rounded >= -2147483648.0 && rounded <= 2147483647.0;
    if (bool(int32) != fits32 || (int32 && double(*int32) != rounded))
        fail("toInt32 differs from the rounded value", {}, value);
}

void checkFormat(double value)
{
    const QString text = Numbers::formatGeneral(value);
    QString withComma = text;
    withComma.replace(QLatin1Char('.'), QLatin1Char(','));
    if (Numbers::formatGeneral(value, QLatin1Char(',')) != withComma)
        fail("the decimal comma changes more than the separator", text, value);
    if (!std::isfinite(value))
        return;
    const auto back = Numbers::parseNumber(text);
    if (!back) {
        // Only 15 digits that round beyond the largest double
        // (1.79769313486232E+308) read as no number.
        if (std::fabs(value) < 1.7976931348623e308)
            fail("formatGeneral wrote a text that does not read back", text, value);
        return;
    }
    // Subnormal doubles hold fewer than 15 digits.
    if (*back != 0.0 && std::fabs(*back) < std::numeric_limits<double>::min())
        return;
    if (Numbers::formatGeneral(*back) != text)
        fail("formatGeneral of the value read back differs", text, value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto *chars = reinterpret_cast<const char *>(data);
    // Texts past a few hundred characters say nothing new.
    const qsizetype length = qsizetype(std::min<std::size_t>(size, 4096));
    checkParse(QString::fromUtf8(chars, length));
    checkParse(QString::fromLatin1(chars, length));

    for (std::size_t at = 0; at + sizeof(double) <= std::min<std::size_t>(size, 256);
         at += sizeof(double)) {
        double value;
        std::memcpy(&value, data + at, sizeof value);
        checkRounding(value);
        checkFormat(value);
    }
    return 0;
}
