#include "store/text/SqlLike.h"

#include "store/text/Ascii.h"
#include "store/text/Utf8.h"

namespace SqlLike {

namespace {

// The character at `at`, moving `at` past it (see Utf8::next).
unsigned next(const unsigned char *s, int length, int &at)
{
    bool wellFormed = false;
    return Utf8::next(s, length, at, wellFormed);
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
            if (pc == '_' || Ascii::fold(pc) == Ascii::fold(tc)) {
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
