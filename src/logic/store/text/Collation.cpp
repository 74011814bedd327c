#include "store/text/Collation.h"

#include "store/text/Utf8.h"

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

// The character at `at` of the `length` bytes `s` when it is well-formed
// UTF-8 in the Basic Multilingual Plane; -1 for anything else (the end
// included).
int bmpAt(const char *s, int length, int at)
{
    if (at >= length)
        return -1;
    bool wellFormed = false;
    const unsigned c =
        Utf8::next(reinterpret_cast<const unsigned char *>(s), length, at, wellFormed);
    return wellFormed && c <= 0xFFFF ? int(c) : -1;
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
    while (at > 0 && Utf8::isContinuation(static_cast<unsigned char>(a[at])))
        --at;
    const int x = bmpAt(a, aLength, at);
    const int y = bmpAt(b, bLength, at);
    if (x < 0 || y < 0 || x == y)
        return 0;
    const std::uint32_t wx = weights->of(char16_t(x));
    const std::uint32_t wy = weights->of(char16_t(y));
    if (wx <= PrimaryWeights::kNotAlone || wy <= PrimaryWeights::kNotAlone || wx == wy)
        return 0;
    return wx < wy ? -1 : 1;
}

} // namespace

bool available()
{
    return collator() != nullptr;
}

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

} // namespace Collation
