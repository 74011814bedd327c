// Text order of the database: Chinese text in pinyin order (ICU's Chinese
// collation), Latin letters compared without regard to case. Every
// connection registers it under the name PINYIN; the text columns that are
// sorted or looked up by name are declared with it.
#pragma once

struct sqlite3;

namespace Collation {

constexpr const char *kName = "PINYIN";

// Registers PINYIN on `db`. False when ICU has no Chinese collation.
bool registerOn(sqlite3 *db);

// The comparison itself, on UTF-8 text: <0, 0 or >0.
int compare(const char *a, int aLength, const char *b, int bLength);

// Writes the first bytes (up to `size`) of the text's sort key to `key` and
// returns how many there are; fewer than `size` when that is the whole key.
// Comparing two such prefixes byte for byte (a shorter one first) orders
// texts as compare() does, except where both are full and equal: then only
// compare() tells.
int sortKeyPrefix(const char *utf8, int length, unsigned char *key, int size);

} // namespace Collation
