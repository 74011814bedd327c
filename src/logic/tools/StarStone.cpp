/*
 * Computes a total cost from a cost text and a level text as cost × 2^(level − 1), and formats it
 * with the current locale's decimal point.
 */
#include "tools/StarStone.h"

#include "core/Numbers.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace StarStone {

std::optional<double> totalCost(const QString &costText, const QString &levelText)
{
    const auto level = Numbers::toInt32(levelText);
    if (!level || *level == std::numeric_limits<std::int32_t>::min())
        return std::nullopt; // n - 1 would not fit in 32 bits
    // Level 3 with cost 100 gives 100 × 4 = 400; a level of 1025 or more makes pow infinite and
    // gives nothing.
    const double power = std::pow(2.0, double(*level - 1));
    if (!std::isfinite(power))
        return std::nullopt;
    const auto cost = Numbers::toInt32(costText);
    if (!cost)
        return std::nullopt;
    const double total = double(*cost) * power;
    if (!std::isfinite(total))
        return std::nullopt;
    return total;
}

std::optional<QString> totalCostText(const QString &costText, const QString &levelText)
{
    const auto total = totalCost(costText, levelText);
    if (!total)
        return std::nullopt;
    const QString point = QLocale().decimalPoint();
    // A decimal point of more than one character falls back to '.'.
    return Numbers::formatGeneral(*total, point.size() == 1 ? point.at(0) : QLatin1Char('.'));
}

} // namespace StarStone
