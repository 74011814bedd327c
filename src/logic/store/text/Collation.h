// Text order of the database: Chinese text in pinyin order (ICU's Chinese
// collation), Latin letters compared without regard to case. SQLite knows it
// by the name kName (every connection registers it, store/sqlite/
// SqliteCollation); the names of the tables' rows are declared with it and
// compared by it in memory too.
#pragma once

namespace Collation {

constexpr const char *kName = "PINYIN";

// Whether the collator can be had (ICU has its Chinese collation).
bool available();

// The comparison itself, on UTF-8 text: <0, 0 or >0.
int compare(const char *a, int aLength, const char *b, int bLength);

// Writes the first bytes (up to `size`) of the text's sort key to `key` and
// returns how many there are; fewer than `size` when that is the whole key.
// Comparing two such prefixes byte for byte (a shorter one first) orders
// texts as compare() does, except where both are full and equal: then only
// compare() tells.
int sortKeyPrefix(const char *utf8, int length, unsigned char *key, int size);

} // namespace Collation
