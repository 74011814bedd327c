#include "core/Numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace Numbers {

double roundHalfEven(double value)
{
    if (!std::isfinite(value))
        return value;
    const double floor = std::floor(value);
    const double diff = value - floor;
    if (diff < 0.5)
        return floor;
    if (diff > 0.5)
        return floor + 1.0;
    return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

template <typename Int>
std::optional<Int> toInt(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double rounded = roundHalfEven(value);
    if (rounded < double(std::numeric_limits<Int>::min())
        || rounded > double(std::numeric_limits<Int>::max()))
        return std::nullopt;
    return static_cast<Int>(rounded);
}

// The power of ten of the first significant digit of a number of the shape
// that parseNumber takes ("0.05" -1, "120" 2, "3e-400" -400); 0 for zero.
long long decimalExponent(const QByteArray &number)
{
    // Any exponent past this many digits' worth decides alone: it is held
    // there, so that adding the mantissa's digits cannot overflow.
    constexpr long long kFar = 1LL << 40;
    long long exponent = 0;
    const int e = int(number.indexOf('e') >= 0 ? number.indexOf('e') : number.indexOf('E'));
    const QByteArray mantissa = e >= 0 ? number.left(e) : number;
    if (e >= 0)
        exponent = std::clamp(std::strtoll(number.constData() + e + 1, nullptr, 10), -kFar, kFar);
    const int point = int(mantissa.indexOf('.'));
    const int integerEnd = point >= 0 ? point : int(mantissa.size());
    for (int i = 0; i < mantissa.size(); ++i) {
        if (mantissa[i] >= '1' && mantissa[i] <= '9')
            return exponent + (i < integerEnd ? integerEnd - i - 1 : integerEnd - i);
    }
    return 0;
}

} // namespace

std::optional<double> parseNumber(const QString &text)
{
    int begin = 0;
    int end = int(text.size());
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;

    // Check the shape first, so that the conversion never sees anything it
    // would read more generously (hex, "inf", "nan").
    int i = begin;
    if (i < end && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    int digits = 0;
    while (i < end && isDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < end && text[i] == QLatin1Char('.')) {
        ++i;
        while (i < end && isDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return std::nullopt;
    if (i < end && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        ++i;
        if (i < end && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
            ++i;
        int expDigits = 0;
        while (i < end && isDigit(text[i])) {
            ++i;
            ++expDigits;
        }
        if (expDigits == 0)
            return std::nullopt;
    }
    if (i != end)
        return std::nullopt;

    // from_chars reads the point as the point whatever the C library's
    // locale (strtod would stop at it under a decimal-comma locale). It
    // takes no plus sign, which the shape above allows.
    QByteArray ascii = text.mid(begin, end - begin).toLatin1();
    if (ascii.startsWith('+'))
        ascii.remove(0, 1);
    double value = 0.0;
    const char *last = ascii.constData() + ascii.size();
    const auto [stop, error] = std::from_chars(ascii.constData(), last, value);
    if (stop != last)
        return std::nullopt;
    if (error == std::errc::result_out_of_range && decimalExponent(ascii) < 0)
        return ascii.startsWith('-') ? -0.0 : 0.0; // too small for a double: zero
    if (error != std::errc() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<std::int16_t> toInt16(double value)
{
    return toInt<std::int16_t>(value);
}

std::optional<std::int32_t> toInt32(double value)
{
    return toInt<std::int32_t>(value);
}

std::optional<std::int16_t> toInt16(const QString &text)
{
    const auto value = parseNumber(text);
    return value ? toInt16(*value) : std::nullopt;
}

std::optional<std::int32_t> toInt32(const QString &text)
{
    const auto value = parseNumber(text);
    return value ? toInt32(*value) : std::nullopt;
}

QString formatGeneral(double value, QChar decimalPoint)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-Inf") : QStringLiteral("Inf");
    if (value == 0.0)
        return QStringLiteral("0");

    // 15 significant digits, rounded once; the exponent is that of the
    // rounded value, so 999999999999999.5 becomes 1E+15.
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
    const QByteArray text(buffer);
    const int ePos = int(text.indexOf('e'));
    QByteArray mantissa = text.left(ePos);
    const int exponent = std::atoi(text.constData() + ePos + 1);
    mantissa.remove(1, 1); // drop the point: 15 digits remain
    while (mantissa.size() > 1 && mantissa.endsWith('0'))
        mantissa.chop(1);

    QString result;
    if (value < 0)
        result += QLatin1Char('-');
    const QString digits = QString::fromLatin1(mantissa);
    if (exponent >= 15 || exponent < -4) {
        result += digits[0];
        if (digits.size() > 1) {
            result += decimalPoint;
            result += digits.mid(1);
        }
        result += QLatin1Char('E');
        result += exponent < 0 ? QLatin1Char('-') : QLatin1Char('+');
        result += QStringLiteral("%1").arg(std::abs(exponent), 2, 10, QLatin1Char('0'));
    } else if (exponent < 0) {
        result += QLatin1Char('0');
        result += decimalPoint;
        result += QString(-exponent - 1, QLatin1Char('0'));
        result += digits;
    } else {
        const int intDigits = exponent + 1;
        if (digits.size() <= intDigits) {
            result += digits;
            result += QString(intDigits - int(digits.size()), QLatin1Char('0'));
        } else {
            result += digits.left(intDigits);
            result += decimalPoint;
            result += digits.mid(intDigits);
        }
    }
    return result;
}

} // namespace Numbers
