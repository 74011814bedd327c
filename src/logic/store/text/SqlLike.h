// The LIKE comparison of the program's prefix searches, as SQLite's own LIKE
// makes it, so that every store finds the same rows: "%" stands for any run
// of characters, "_" for any one character, and Latin letters match without
// regard to case; there is no escape character.
#pragma once

namespace SqlLike {

// Whether the UTF-8 `text` matches the UTF-8 `pattern`.
bool matches(const char *text, int textLength, const char *pattern, int patternLength);

} // namespace SqlLike
