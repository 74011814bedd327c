#include "store/SqlLike.h"

namespace SqlLike {

namespace {

// The character at `at`, moving `at` past it. A byte that starts no valid
// sequence stands for itself.
unsigned next(const unsigned char *s, int length, int &at)
{
    unsigned c = s[at++];
    if (c < 0xC0)
        return c;
    const int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
    c &= 0x3F >> more;
    for (int i = 0; i < more && at < length && (s[at] & 0xC0) == 0x80; ++i)
        c = (c << 6) | (s[at++] & 0x3F);
    return c;
}

unsigned folded(unsigned c)
{
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

} // namespace

bool matches(const char *textBytes, int textLength, const char *patternBytes, int patternLength)
{
    const auto *text = reinterpret_cast<const unsigned char *>(textBytes);
    const auto *pattern = reinterpret_cast<const unsigned char *>(patternBytes);
    int t = 0;
    int p = 0;
    // Where the last "%" was met, and where the text stood then: a mismatch
    // goes back there and lets the "%" take one more character.
    int starPattern = -1;
    int starText = 0;
    while (t < textLength) {
        if (p < patternLength && pattern[p] == '%') {
            while (p < patternLength && pattern[p] == '%')
                ++p;
            starPattern = p;
            starText = t;
            continue;
        }
        if (p < patternLength) {
            int pNext = p;
            int tNext = t;
            const unsigned pc = next(pattern, patternLength, pNext);
            const unsigned tc = next(text, textLength, tNext);
            if (pc == '_' || folded(pc) == folded(tc)) {
                p = pNext;
                t = tNext;
                continue;
            }
        }
        if (starPattern < 0)
            return false;
        next(text, textLength, starText);
        t = starText;
        p = starPattern;
    }
    while (p < patternLength && pattern[p] == '%')
        ++p;
    return p == patternLength;
}

} // namespace SqlLike
