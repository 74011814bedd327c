// What the program's number boxes let through: the digits 0-9 and
// backspace can be typed; every other typed character is dropped, the
// keyboard's copy, cut, paste, undo and redo included (they would bring
// other text in or take it out), while keys that type nothing (arrows,
// Home, Delete, ctrl+arrows) keep their use.
#pragma once

#include <QString>

namespace TextInput {

// Whether a typed character code passes the digits-only filter.
constexpr bool isDigitOrBackspace(int code)
{
    return code == 8 || (code >= 48 && code <= 57);
}

// A key as a number box receives it.
struct Key {
    int key = 0;       // Qt::Key
    QString text;      // what it types, if anything
    bool control = false; // Ctrl or Meta held
    bool shift = false;
    bool editShortcut = false; // the platform's paste, cut, copy, undo or redo
};

// Whether a digits-only box takes the key (false: it is dropped).
bool digitsOnlyTakes(const Key &key);

// Whether a digits-only box takes text an input method commits.
bool digitsOnlyTakes(const QString &committed);

} // namespace TextInput
