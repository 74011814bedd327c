// Reading characters from UTF-8 bytes that may come from anyone.
#pragma once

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
// `length` bytes `s`; -1 when every one is.
template <typename Index>
Index firstInvalid(const unsigned char *s, Index length)
{
    for (Index at = 0; at < length;) {
        const Index start = at;
        bool wellFormed = false;
        next(s, length, at, wellFormed);
        if (!wellFormed)
            return start;
    }
    return -1;
}

} // namespace Utf8
