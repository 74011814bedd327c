/*
 * Maps a window class name to its slot in onTop by exact, case-sensitive comparison with kWindows;
 * any other name gets nullptr or false.
 */
#include "core/Choices.h"

#include <optional>

namespace {

std::optional<std::size_t> windowIndex(const QString &window)
{
    for (std::size_t i = 0; i < Choices::kWindows.size(); ++i) {
        if (window == QLatin1String(Choices::kWindows[i]))
            return i;
    }
    return std::nullopt;
}

} // namespace

bool *Choices::onTopEntry(const QString &window)
{
    const auto i = windowIndex(window);
    // The pointer is valid only while this Choices object lives.
    return i ? &onTop[*i] : nullptr;
}

bool Choices::onTopOf(const QString &window) const
{
    const auto i = windowIndex(window);
    return i && onTop[*i];
}
