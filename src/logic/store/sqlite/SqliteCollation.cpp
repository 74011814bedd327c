/*
 * Adapts Collation::compare to SQLite's comparison callback and registers it under
 * Collation::kName, unless Collation reports it unavailable.
 */
#include "store/sqlite/SqliteCollation.h"

#include "store/text/Collation.h"

#include <sqlcipher/sqlite3.h>

namespace SqliteCollation {

namespace {

int compare(void *, int aLength, const void *a, int bLength, const void *b)
{
    return Collation::compare(static_cast<const char *>(a), aLength, static_cast<const char *>(b),
                              bLength);
}

} // namespace

bool registerOn(sqlite3 *db)
{
    if (!Collation::available())
        return false;
    // No context pointer and no destructor are passed, because the callback keeps no state.
    return sqlite3_create_collation_v2(db, Collation::kName, SQLITE_UTF8, nullptr, compare, nullptr)
        == SQLITE_OK;
}

} // namespace SqliteCollation
