#include "core/HotKey.h"

#include <QStringList>

#include <array>

namespace {

// A key known by name: its name in Qt's portable text, its Qt::Key, its X
// keysym and its Windows virtual-key code.
struct NamedKey {
    const char *name;
    int key;
    std::uint32_t keysym;
    std::uint32_t virtualKey;
};

// The names are those of Qt's own table (Qt writes Esc, Ins, Del, PgUp and
// PgDown, and reads nothing longer). Enter is the keypad's: Windows gives
// it the virtual key of Return.
constexpr std::array<NamedKey, 19> kNamedKeys{{
    {"Space", Qt::Key_Space, 0x0020, 0x20},
    {"Esc", Qt::Key_Escape, 0xff1b, 0x1b},
    {"Tab", Qt::Key_Tab, 0xff09, 0x09},
    {"Backspace", Qt::Key_Backspace, 0xff08, 0x08},
    {"Return", Qt::Key_Return, 0xff0d, 0x0d},
    {"Enter", Qt::Key_Enter, 0xff8d, 0x0d},
    {"Ins", Qt::Key_Insert, 0xff63, 0x2d},
    {"Del", Qt::Key_Delete, 0xffff, 0x2e},
    {"Pause", Qt::Key_Pause, 0xff13, 0x13},
    {"Print", Qt::Key_Print, 0xff61, 0x2c},
    {"Home", Qt::Key_Home, 0xff50, 0x24},
    {"End", Qt::Key_End, 0xff57, 0x23},
    {"Left", Qt::Key_Left, 0xff51, 0x25},
    {"Up", Qt::Key_Up, 0xff52, 0x26},
    {"Right", Qt::Key_Right, 0xff53, 0x27},
    {"Down", Qt::Key_Down, 0xff54, 0x28},
    {"PgUp", Qt::Key_PageUp, 0xff55, 0x21},
    {"PgDown", Qt::Key_PageDown, 0xff56, 0x22},
    {"ScrollLock", Qt::Key_ScrollLock, 0xff14, 0x91},
}};

// The function keys both systems have: Windows names F1 to F24.
constexpr int kLastFunctionKey = 24;
constexpr std::uint32_t kKeysymF1 = 0xffbe;
constexpr std::uint32_t kVirtualKeyF1 = 0x70;

// The modifiers in Qt's order of writing them.
struct Modifier {
    const char *name;
    Qt::KeyboardModifier modifier;
    std::uint32_t windowsModifier;
};
constexpr std::array<Modifier, 4> kModifiers{{
    {"Meta", Qt::MetaModifier, 0x0008},    // MOD_WIN
    {"Ctrl", Qt::ControlModifier, 0x0002}, // MOD_CONTROL
    {"Alt", Qt::AltModifier, 0x0001},      // MOD_ALT
    {"Shift", Qt::ShiftModifier, 0x0004},  // MOD_SHIFT
}};

const NamedKey *namedKey(int key)
{
    for (const NamedKey &named : kNamedKeys) {
        if (named.key == key)
            return &named;
    }
    return nullptr;
}

bool isLetter(int key)
{
    return key >= Qt::Key_A && key <= Qt::Key_Z;
}

bool isDigit(int key)
{
    return key >= Qt::Key_0 && key <= Qt::Key_9;
}

bool isFunctionKey(int key)
{
    return key >= Qt::Key_F1 && key < Qt::Key_F1 + kLastFunctionKey;
}

// The key a name (the text after the last '+') names, or 0.
int keyNamed(const QString &name)
{
    if (name.size() == 1) {
        const int c = name.at(0).toUpper().unicode();
        return isLetter(c) || isDigit(c) ? c : 0;
    }
    if (name.size() >= 2 && name.size() <= 3 && name.at(0).toUpper() == QLatin1Char('F')) {
        // F1 to F24, without a sign, blanks or a leading zero.
        const QString digits = name.mid(1);
        if (digits.at(0) == QLatin1Char('0'))
            return 0;
        int number = 0;
        for (const QChar c : digits) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return 0;
            number = number * 10 + (c.unicode() - '0');
        }
        return number >= 1 && number <= kLastFunctionKey ? Qt::Key_F1 + number - 1 : 0;
    }
    for (const NamedKey &named : kNamedKeys) {
        if (name.compare(QLatin1String(named.name), Qt::CaseInsensitive) == 0)
            return named.key;
    }
    return 0;
}

} // namespace

std::optional<HotKey> HotKey::fromText(const QString &text)
{
    // The last part is the key, every one before it a modifier, each once.
    // An empty part (a '+' at either end, "++") reads as no key: the '+'
    // key itself is none of the keys taken. Blanks are part of the names,
    // as QKeySequence has them, so " F7" names no key.
    const QStringList parts = text.split(QLatin1Char('+'));
    HotKey hotKey;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        const Modifier *found = nullptr;
        for (const Modifier &m : kModifiers) {
            if (parts.at(i).compare(QLatin1String(m.name), Qt::CaseInsensitive) == 0)
                found = &m;
        }
        if (!found || hotKey.modifiers.testFlag(found->modifier))
            return std::nullopt;
        hotKey.modifiers |= found->modifier;
    }
    hotKey.key = keyNamed(parts.last());
    if (hotKey.key == 0)
        return std::nullopt;
    return hotKey;
}

QString HotKey::text() const
{
    QString s;
    for (const Modifier &m : kModifiers) {
        if (modifiers.testFlag(m.modifier))
            s += QLatin1String(m.name) + QLatin1Char('+');
    }
    if (isLetter(key) || isDigit(key))
        s += QChar(key);
    else if (isFunctionKey(key))
        s += QLatin1Char('F') + QString::number(key - Qt::Key_F1 + 1);
    else if (const NamedKey *named = namedKey(key))
        s += QLatin1String(named->name);
    return s;
}

std::uint32_t HotKey::x11Keysym() const
{
    if (isLetter(key))
        return std::uint32_t(key - Qt::Key_A + 'a');
    if (isDigit(key))
        return std::uint32_t(key);
    if (isFunctionKey(key))
        return kKeysymF1 + std::uint32_t(key - Qt::Key_F1);
    const NamedKey *named = namedKey(key);
    return named ? named->keysym : 0;
}

std::uint32_t HotKey::windowsVirtualKey() const
{
    if (isLetter(key) || isDigit(key))
        return std::uint32_t(key);
    if (isFunctionKey(key))
        return kVirtualKeyF1 + std::uint32_t(key - Qt::Key_F1);
    const NamedKey *named = namedKey(key);
    return named ? named->virtualKey : 0;
}

std::uint32_t HotKey::windowsModifiers() const
{
    std::uint32_t result = 0;
    for (const Modifier &m : kModifiers) {
        if (modifiers.testFlag(m.modifier))
            result |= m.windowsModifier;
    }
    return result;
}
