// A key that brings a window forward from anywhere on the desktop, as the
// player writes it: Qt's portable key text ("Ctrl+Shift+F7"), read here
// without QKeySequence (QtGui), and the codes the two window systems know
// it by.
//
// Only keys that stand at one place on every keyboard and that both
// systems can take for the whole desktop are read: the letters A to Z, the
// digits 0 to 9, F1 to F24, and Space, Esc, Tab, Backspace, Return, Enter,
// Ins, Del, Pause, Print, Home, End, Left, Up, Right, Down, PgUp, PgDown and
// ScrollLock, each with any of the modifiers Ctrl, Alt, Shift and Meta (the
// Windows key). Every text read here is one that QKeySequence reads as the
// same key; any other text (a typing error, punctuation, a second chord, a
// keypad or media key, blanks inside) is no key at all, so that a mistake
// never takes a key the player did not mean.
#pragma once

#include <QString>
#include <Qt>

#include <cstdint>
#include <optional>

struct HotKey {
    // A Qt::Key of the keys above.
    int key = 0;
    // Of Qt::ControlModifier, Qt::AltModifier, Qt::ShiftModifier and
    // Qt::MetaModifier only.
    Qt::KeyboardModifiers modifiers;

    // The key that `text` names, letter case aside; nothing when it names
    // none of the keys above, or names a modifier twice.
    static std::optional<HotKey> fromText(const QString &text);

    // Qt's portable text of the key: modifiers in Qt's order (Meta, Ctrl,
    // Alt, Shift), then the key's own name ("Meta+Ctrl+Alt+Shift+PgUp").
    QString text() const;

    // The X keysym of the key (the unshifted one for a letter: XK_a).
    std::uint32_t x11Keysym() const;
    // The Windows virtual-key code of the key (VK_F7, 'A', ...).
    std::uint32_t windowsVirtualKey() const;
    // RegisterHotKey's MOD_ALT, MOD_CONTROL, MOD_SHIFT and MOD_WIN for the
    // modifiers (MOD_NOREPEAT not included).
    std::uint32_t windowsModifiers() const;

    bool operator==(const HotKey &other) const
    {
        return key == other.key && modifiers == other.modifiers;
    }
    bool operator!=(const HotKey &other) const { return !(*this == other); }
};
