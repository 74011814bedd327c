// The star-stone calculator: a stone of level n is combined from two stones
// of level n - 1, so it costs cost x 2^(n - 1) level-1 stones.
#pragma once

#include <QString>

#include <optional>

namespace StarStone {

// The total for the cost and level texts (32-bit whole numbers), in double
// precision. Nothing when a text is not such a number or the result is
// beyond the largest double.
std::optional<double> totalCost(const QString &costText, const QString &levelText);

// The result as the calculator shows it ("1600", "1.5", "1.12589990684262E+15").
std::optional<QString> totalCostText(const QString &costText, const QString &levelText);

} // namespace StarStone
