// Reading characters from UTF-8 bytes that may come from anyone.
#pragma once

#include <cstdint>
#include <cstring>

namespace Utf8 {

// Whether the byte continues a character rather than starting one.
constexpr bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The character that starts at `at` among the `length` bytes `s`; moves `at`
// past it: a byte that starts no sequence (a stray continuation byte) stands
// for itself, and a lead byte takes the continuation bytes that follow it,
// as many as it calls for at most. On well-formed text this is the character
// SQLite reads too; on other bytes SQLite reads otherwise (it takes every
// continuation byte and makes an overlong form U+FFFD), so the rules that
// must agree with it are kept to well-formed text (firstInvalid).
// `wellFormed` tells whether the character was well-formed UTF-8: in its
// shortest form, whole, no surrogate and no more than U+10FFFF.
template <typename Index>
unsigned next(const unsigned char *s, Index length, Index &at, bool &wellFormed)
{
    const unsigned lead = s[at++];
    if (lead < 0xC0) {
        wellFormed = lead < 0x80;
        return lead;
    }
    const int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    unsigned c = lead & (0x3Fu >> more);
    int taken = 0;
    for (; taken < more && at < length && isContinuation(s[at]); ++taken)
        c = (c << 6) | (s[at++] & 0x3Fu);
    const unsigned least = more == 1 ? 0x80 : more == 2 ? 0x800 : 0x10000;
    wellFormed = taken == more && lead < 0xF8 && c >= least && c <= 0x10FFFF
        && (c < 0xD800 || c > 0xDFFF);
    return c;
}

// Where the first character that is not well-formed UTF-8 starts among the
// `length` bytes `s`, as `next` tells it; -1 when every one is. Eight ASCII
// bytes at a time, and each other character by the ranges of its bytes, for
// the tables of a whole file.
template <typename Index>
Index firstInvalid(const unsigned char *s, Index length)
{
    Index at = 0;
    while (at < length) {
        if (length - at >= 8) {
            std::uint64_t eight;
            std::memcpy(&eight, s + at, 8);
            if ((eight & 0x8080808080808080ull) == 0) {
                at += 8;
                continue;
            }
        }
        const unsigned lead = s[at];
        if (lead < 0x80) {
            ++at;
            continue;
        }
        // The continuation bytes the lead byte calls for, and the range of
        // the first of them (narrower where a wider one would give an
        // overlong form, a surrogate or more than U+10FFFF).
        Index more = 0;
        unsigned low = 0x80;
        unsigned high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return at;
        }
        if (length - at <= more || s[at + 1] < low || s[at + 1] > high)
            return at;
        for (Index i = 2; i <= more; ++i) {
            if (!isContinuation(s[at + i]))
                return at;
        }
        at += more + 1;
    }
    return -1;
}

} // namespace Utf8
