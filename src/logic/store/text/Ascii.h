// Case folding of Latin letters alone, as SQLite's NOCASE collation and its
// LIKE do it, and as the search letters are written: "A" to "Z" made small,
// every other character (or byte) left as it is.
#pragma once

namespace Ascii {

// `c` (a character or a byte) with a Latin capital made small.
constexpr unsigned fold(unsigned c)
{
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

// SQLite's NOCASE on UTF-8 bytes: byte for byte, Latin capitals made small,
// a shorter text first where one begins the other. <0, 0 or >0.
inline int compareNoCase(const char *a, int aLength, const char *b, int bLength)
{
    const int n = aLength < bLength ? aLength : bLength;
    for (int i = 0; i < n; ++i) {
        const int d = int(fold(static_cast<unsigned char>(a[i])))
            - int(fold(static_cast<unsigned char>(b[i])));
        if (d != 0)
            return d;
    }
    return aLength - bLength;
}

} // namespace Ascii
