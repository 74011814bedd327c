#include "store/Collation.h"

#include <sqlcipher/sqlite3.h>
#include <unicode/ucol.h>
#include <unicode/ucoleitr.h>
#include <unicode/uiter.h>
#include <unicode/uset.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace Collation {

namespace {

// One collator for the whole process: opening one costs far more than a
// query, and the program has a single thread.
UCollator *collator()
{
    static UCollator *instance = [] {
        UErrorCode status = U_ZERO_ERROR;
        UCollator *c = ucol_open("zh", &status);
        if (U_FAILURE(status))
            return static_cast<UCollator *>(nullptr);
        // Secondary strength: case differences of Latin letters are ignored.
        ucol_setStrength(c, UCOL_SECONDARY);
        return c;
    }();
    return instance;
}

// The primary weight of each character of the Basic Multilingual Plane
// that makes one collation element of its own, wherever it stands: one that
// no contraction or context takes in, and no expansion. Filled as the
// characters are met. Two texts that are the same up to a pair of such
// characters with different primary weights compare as those weights do:
// the collator compares every primary weight of the two texts before
// anything else, and up to that pair both texts give the same weights.
class PrimaryWeights {
public:
    static constexpr std::uint32_t kUnknown = 0;
    static constexpr std::uint32_t kNotAlone = 1;

    explicit PrimaryWeights(UCollator *collator) : m_collator(collator), m_weights(0x10000, kUnknown)
    {
        UErrorCode status = U_ZERO_ERROR;
        m_contracted = uset_openEmpty();
        USet *contractions = uset_openEmpty();
        ucol_getContractionsAndExpansions(collator, contractions, nullptr, true, &status);
        if (U_FAILURE(status)) {
            m_usable = false;
        } else {
            // Every character of every contraction or context.
            const int32_t strings = uset_getItemCount(contractions);
            for (int32_t i = 0; i < strings; ++i) {
                UChar32 start = 0, end = 0;
                UChar text[64];
                UErrorCode itemStatus = U_ZERO_ERROR;
                const int32_t length = uset_getItem(contractions, i, &start, &end, text, 64, &itemStatus);
                if (U_FAILURE(itemStatus) || length > 64) {
                    m_usable = false;
                    break;
                }
                if (length == 0)
                    uset_addRange(m_contracted, start, end);
                for (int32_t k = 0; k < length; ++k)
                    uset_add(m_contracted, text[k]);
            }
        }
        uset_close(contractions);
    }
    ~PrimaryWeights() { uset_close(m_contracted); }

    bool usable() const { return m_usable; }

    std::uint32_t of(char16_t c)
    {
        std::uint32_t &weight = m_weights[c];
        if (weight == kUnknown)
            weight = find(c);
        return weight;
    }

private:
    std::uint32_t find(char16_t c) const
    {
        if ((c >= 0xD800 && c <= 0xDFFF) || uset_contains(m_contracted, c))
            return kNotAlone;
        UErrorCode status = U_ZERO_ERROR;
        const UChar text[1] = {c};
        UCollationElements *elements = ucol_openElements(m_collator, text, 1, &status);
        if (U_FAILURE(status))
            return kNotAlone;
        // A collation element comes as one 32-bit half, or two when its
        // primary weight is longer than 16 bits (the second marked as a
        // continuation by its low bits 0xC0).
        const auto isContinuation = [](int32_t e) { return (e & 0xC0) == 0xC0; };
        const int32_t first = ucol_next(elements, &status);
        int32_t next = ucol_next(elements, &status);
        std::uint32_t primary = std::uint32_t(first) & 0xFFFF0000u;
        if (next != UCOL_NULLORDER && isContinuation(next)) {
            primary |= std::uint32_t(next) >> 16;
            next = ucol_next(elements, &status);
        }
        ucol_closeElements(elements);
        if (U_FAILURE(status) || first == UCOL_NULLORDER || isContinuation(first) || next != UCOL_NULLORDER
            || primary <= kNotAlone)
            return kNotAlone;
        // The elements come before the collator's reordering of scripts
        // (Chinese before the others): that moves whole lead bytes, and the
        // sort key begins with the lead byte as reordered.
        uint8_t key[64];
        const int32_t keyLength = ucol_getSortKey(m_collator, text, 1, key, int32_t(sizeof key));
        if (keyLength < 2 || keyLength > int32_t(sizeof key) || key[0] <= 1)
            return kNotAlone;
        return (std::uint32_t(key[0]) << 24) | (primary & 0x00FFFFFFu);
    }

    UCollator *m_collator;
    std::vector<std::uint32_t> m_weights;
    USet *m_contracted = nullptr;
    bool m_usable = true;
};

PrimaryWeights *primaryWeights()
{
    static PrimaryWeights *instance = [] {
        UCollator *c = collator();
        if (!c)
            return static_cast<PrimaryWeights *>(nullptr);
        auto *weights = new PrimaryWeights(c);
        if (!weights->usable()) {
            delete weights;
            return static_cast<PrimaryWeights *>(nullptr);
        }
        return weights;
    }();
    return instance;
}

// The next character of well-formed UTF-8 in the Basic Multilingual Plane;
// -1 for anything else (the end included).
int nextBmp(const unsigned char *&p, const unsigned char *end)
{
    if (p >= end)
        return -1;
    const unsigned char b = *p;
    if (b < 0x80) {
        ++p;
        return b;
    }
    if (b >= 0xC2 && b < 0xE0 && end - p >= 2 && (p[1] & 0xC0) == 0x80) {
        const int c = ((b & 0x1F) << 6) | (p[1] & 0x3F);
        p += 2;
        return c;
    }
    if (b >= 0xE0 && b < 0xF0 && end - p >= 3 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80) {
        const int c = ((b & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
        if (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))
            return -1;
        p += 3;
        return c;
    }
    return -1;
}

// The order of two texts decided by their first differing characters
// alone, where that is certain: <0 or >0; 0 where the collator must decide.
int quickCompare(const char *a, int aLength, const char *b, int bLength)
{
    PrimaryWeights *weights = primaryWeights();
    if (!weights)
        return 0;
    // The first differing byte, then the start of the character it is in.
    const int shorter = aLength < bLength ? aLength : bLength;
    int at = 0;
    while (at < shorter && a[at] == b[at])
        ++at;
    if (at == shorter)
        return 0; // one begins the other
    while (at > 0 && (static_cast<unsigned char>(a[at]) & 0xC0) == 0x80)
        --at;
    const auto *p = reinterpret_cast<const unsigned char *>(a) + at;
    const auto *q = reinterpret_cast<const unsigned char *>(b) + at;
    const int x = nextBmp(p, reinterpret_cast<const unsigned char *>(a) + aLength);
    const int y = nextBmp(q, reinterpret_cast<const unsigned char *>(b) + bLength);
    if (x < 0 || y < 0 || x == y)
        return 0;
    const std::uint32_t wx = weights->of(char16_t(x));
    const std::uint32_t wy = weights->of(char16_t(y));
    if (wx <= PrimaryWeights::kNotAlone || wy <= PrimaryWeights::kNotAlone || wx == wy)
        return 0;
    return wx < wy ? -1 : 1;
}

int sqliteCompare(void *, int aLength, const void *a, int bLength, const void *b)
{
    return compare(static_cast<const char *>(a), aLength, static_cast<const char *>(b), bLength);
}

} // namespace

int compare(const char *a, int aLength, const char *b, int bLength)
{
    if (const int quick = quickCompare(a, aLength, b, bLength))
        return quick;
    UCollator *c = collator();
    if (c) {
        UErrorCode status = U_ZERO_ERROR;
        const UCollationResult r = ucol_strcollUTF8(c, a, aLength, b, bLength, &status);
        if (U_SUCCESS(status))
            return r == UCOL_LESS ? -1 : r == UCOL_GREATER ? 1 : 0;
    }
    const int n = aLength < bLength ? aLength : bLength;
    const int r = std::memcmp(a, b, std::size_t(n));
    return r != 0 ? r : aLength - bLength;
}

int sortKeyPrefix(const char *utf8, int length, unsigned char *key, int size)
{
    UCollator *c = collator();
    if (c) {
        UCharIterator text;
        uiter_setUTF8(&text, utf8, length);
        uint32_t state[2] = {0, 0};
        UErrorCode status = U_ZERO_ERROR;
        const int32_t written = ucol_nextSortKeyPart(c, &text, state, key, size, &status);
        if (U_SUCCESS(status))
            return written;
    }
    // Without ICU, compare() compares the bytes themselves.
    const int n = length < size ? length : size;
    std::memcpy(key, utf8, std::size_t(n));
    return n;
}

bool registerOn(sqlite3 *db)
{
    if (!collator())
        return false;
    return sqlite3_create_collation_v2(db, kName, SQLITE_UTF8, nullptr, sqliteCompare, nullptr)
        == SQLITE_OK;
}

} // namespace Collation
