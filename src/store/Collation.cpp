#include "Collation.h"

#include <sqlcipher/sqlite3.h>
#include <unicode/ucol.h>
#include <unicode/uiter.h>

#include <cstring>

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

int sqliteCompare(void *, int aLength, const void *a, int bLength, const void *b)
{
    return compare(static_cast<const char *>(a), aLength, static_cast<const char *>(b), bLength);
}

} // namespace

int compare(const char *a, int aLength, const char *b, int bLength)
{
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
