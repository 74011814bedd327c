/*
 * Reads and writes the choices file as INI text. parse() walks the bytes line by line, tracks the
 * current section and passes each value through unescaped(). format() builds the whole file,
 * passing key texts through escaped() so that unescaped() reads them back unchanged. read() and
 * write() both go through readable(), which refuses a file that is not a plain file or is
 * oversized. write() first parses what is already there, keeps its keys, and skips writing when
 * nothing would change.
 */
#include "core/ChoicesFile.h"

#include "core/SafeWrite.h"

#include <QFile>
#include <QFileInfo>

#include <optional>

namespace ChoicesFile {

namespace {

#ifdef Q_OS_WIN
// The line end that format() writes. parse() accepts CR, LF or CR LF: it splits at either byte,
// and the empty line between CR and LF is skipped.
constexpr char kLineEnd[] = "\r\n";
#else
constexpr char kLineEnd[] = "\n";
#endif

const char kKeysSection[] = "keys";
const char kOnTopSection[] = "on-top";

// None covers text before any header and any unknown section; entries there are passed over.
enum class Section { None, Keys, OnTop };

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Only spaces and tabs are trimmed, because parse() has already cut the line at CR or LF.
QByteArrayView trimmed(QByteArrayView text)
{
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

// An empty view, such as a header with no ']', matches no name.
bool sameName(QByteArrayView name, const char *expected)
{
    return QString::fromUtf8(name).compare(QLatin1String(expected), Qt::CaseInsensitive) == 0;
}

// Returns -1 for a byte that is not a hex digit; escaped() also uses this to spot a hex digit that
// follows an escape.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A value as QSettings reads one (a text, never a list: a comma stays in
// it): blanks before it dropped, and after it unless a part of it was
// quoted; quotes toggled and dropped; escapes read; an unquoted ';' ends it.
QString unescaped(QByteArrayView raw)
{
    QString result;
    qsizetype i = 0;
    // Leading blanks are skipped once; a blank after a quote or escape is part of the value.
    while (i < raw.size() && isBlank(raw.at(i)))
        ++i;
    bool inQuotes = false;
    bool quoted = false;
    // Trailing blanks are dropped back to here (not an escaped blank).
    qsizetype keep = 0;
    while (i < raw.size()) {
        const char c = raw.at(i);
        if (c == '\\') {
            ++i;
            // A backslash at the very end adds nothing.
            if (i >= raw.size())
                break;
            const char e = raw.at(i++);
            static const char kEscapes[][2] = {{'a', '\a'}, {'b', '\b'},  {'f', '\f'}, {'n', '\n'},
                                               {'r', '\r'}, {'t', '\t'},  {'v', '\v'}, {'"', '"'},
                                               {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
            bool done = false;
            for (const auto &escape : kEscapes) {
                if (e == escape[0]) {
                    result += QLatin1Char(escape[1]);
                    done = true;
                    break;
                }
            }
            if (!done && e == 'x' && i < raw.size() && hexDigit(raw.at(i)) >= 0) {
                // As many hex digits as follow, kept to 16 bits.
                char16_t value = 0;
                // For example, "\x41" gives 'A', and "\x12345" keeps only 0x2345.
                for (; i < raw.size() && hexDigit(raw.at(i)) >= 0; ++i)
                    value = char16_t((value << 4) | hexDigit(raw.at(i)));
                result += QChar(value);
            } else if (!done && e >= '0' && e <= '7') {
                // For example, "\101" reads 1, then 1*8+0=8, then 8*8+1=65, which is 'A'.
                char16_t value = char16_t(e - '0');
                for (; i < raw.size() && raw.at(i) >= '0' && raw.at(i) <= '7'; ++i)
                    value = char16_t((value << 3) | (raw.at(i) - '0'));
                result += QChar(value);
            }
            // Any other escaped character is dropped.
            keep = result.size();
        } else if (c == '"') {
            // A quote only toggles and is dropped. After a closing quote the blanks are skipped,
            // and quoted turns off the final trim, so "\"a b\"  " gives "a b".
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes) {
                while (i < raw.size() && isBlank(raw.at(i)))
                    ++i;
                keep = result.size();
            }
        } else if (c == ';' && !inQuotes) {
            break;
        } else {
            // Copies the run of plain bytes up to the next backslash, quote or ';' in one piece,
            // so a multi-byte UTF-8 character is never split.
            qsizetype j = i + 1;
            while (j < raw.size() && raw.at(j) != '\\' && raw.at(j) != '"' && raw.at(j) != ';')
                ++j;
            result += QString::fromUtf8(raw.sliced(i, j - i));
            i = j;
        }
    }
    // The trim stops at keep, so a tab written as "\t" at the end survives: "a\t " gives "a"
    // followed by a tab.
    if (!quoted) {
        qsizetype end = result.size();
        while (
            end > keep
            && (result.at(end - 1) == QLatin1Char(' ') || result.at(end - 1) == QLatin1Char('\t')))
            --end;
        result.truncate(end);
    }
    return result;
}

// `text` as QSettings writes a text value, but for the characters outside
// printable ASCII, which are all written as escapes, so that the file is
// ASCII and any text, a lone surrogate too, reads back the same.
QByteArray escaped(const QString &text)
{
    QByteArray result;
    bool needsQuotes = false;
    bool escapeNextHexDigit = false;
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        // A value holding these would otherwise be cut at ';' when read, or would not read back
        // the same elsewhere.
        if (c == ';' || c == ',' || c == '=')
            needsQuotes = true;
        const bool hex = c < 0x80 && hexDigit(char(c)) >= 0;
        // A hex digit right after a "\x" escape would join that number, so it is escaped too; for
        // example "é1" becomes "\xe9\x31". The flag stays set across a chain of such digits.
        if (escapeNextHexDigit && hex) {
            result += "\\x" + QByteArray::number(c, 16);
            continue;
        }
        escapeNextHexDigit = false;
        switch (c) {
        case '\a':
            result += "\\a";
            break;
        case '\b':
            result += "\\b";
            break;
        case '\f':
            result += "\\f";
            break;
        case '\n':
            result += "\\n";
            break;
        case '\r':
            result += "\\r";
            break;
        case '\t':
            result += "\\t";
            break;
        case '\v':
            result += "\\v";
            break;
        case '"':
        case '\\':
            result += '\\';
            result += char(c);
            break;
        default:
            // Control characters, DEL and everything outside ASCII become lowercase "\x" escapes,
            // one per UTF-16 unit.
            if (c < 0x20 || c >= 0x7f) {
                result += "\\x" + QByteArray::number(c, 16);
                escapeNextHexDigit = true;
            } else {
                result += char(c);
            }
        }
    }
    // Quotes keep a leading or trailing space, which unescaped() would otherwise trim.
    if (needsQuotes || result.startsWith(' ') || result.endsWith(' '))
        return '"' + result + '"';
    return result;
}

std::optional<bool> onTopValue(const QString &value)
{
    // Letter case is ignored for "true" and "false", but "1" and "0" must match exactly. Any other
    // value gives nothing, and parse() turns that into false.
    if (value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
        || value == QLatin1String("1"))
        return true;
    if (value.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0
        || value == QLatin1String("0"))
        return false;
    return std::nullopt;
}

// The bytes of a plain file of at most kMaxSize bytes at `path`.
std::optional<QByteArray> readable(const QString &path)
{
    // Not a FIFO or a device, whose reading may never end.
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Reading one byte more than kMaxSize is enough to tell an oversized file without reading it
    // whole.
    QByteArray bytes = file.read(kMaxSize + 1);
    if (bytes.size() > kMaxSize)
        return std::nullopt;
    return bytes;
}

} // namespace

QString beside(const QString &settingsPath)
{
    // Uses the folder part of the path, so "/a/config.mvd" gives "/a/marshveil.ini" and a bare
    // "config.mvd" gives "./marshveil.ini".
    return QFileInfo(settingsPath).path() + QLatin1Char('/') + QLatin1String(kFileName);
}

Choices parse(QByteArrayView bytes)
{
    Choices choices;
    // Oversized input gives the default choices, as read() does for an oversized file.
    if (bytes.size() > kMaxSize)
        return choices;
    if (bytes.startsWith("\xef\xbb\xbf")) // the byte-order mark some editors put first
        bytes = bytes.sliced(3);
    Section section = Section::None;
    while (!bytes.isEmpty()) {
        qsizetype end = 0;
        while (end < bytes.size() && bytes.at(end) != '\n' && bytes.at(end) != '\r')
            ++end;
        const QByteArrayView line = trimmed(bytes.first(end));
        // Steps past exactly one terminator, or none on the last line.
        bytes = bytes.sliced(end < bytes.size() ? end + 1 : end);

        if (line.isEmpty() || line.front() == ';' || line.front() == '#')
            continue;
        if (line.front() == '[') {
            const qsizetype close = line.indexOf(']');
            // A header without ']' gets an empty name and so puts later entries into
            // Section::None.
            const QByteArrayView name = close < 0 ? QByteArrayView()
                                                  : trimmed(line.sliced(1, close - 1));
            section = sameName(name, kKeysSection) ? Section::Keys
                : sameName(name, kOnTopSection)    ? Section::OnTop
                                                   : Section::None;
            continue;
        }
        // Only the first '=' splits the line, so a value may itself contain '='.
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            continue;
        const QByteArrayView name = trimmed(line.first(equals));
        const QString value = unescaped(line.sliced(equals + 1));
        // A repeated entry overrides the earlier one, because the last one read wins.
        if (section == Section::Keys) {
            if (sameName(name, "chat"))
                choices.chatKey = value.left(kMaxKeyText);
            else if (sameName(name, "exam"))
                choices.examKey = value.left(kMaxKeyText);
        } else if (section == Section::OnTop) {
            // Each window in Choices::kWindows is checked, so an unknown name changes nothing.
            for (std::size_t i = 0; i < Choices::kWindows.size(); ++i) {
                if (sameName(name, Choices::kWindows[i]))
                    choices.onTop[i] = onTopValue(value).value_or(false);
            }
        }
    }
    return choices;
}

Choices read(const QString &path)
{
    const auto bytes = readable(path);
    return bytes ? parse(*bytes) : Choices();
}

QByteArray format(const Choices &choices)
{
    QByteArray file;
    // The sections and entries are always written in the same order, with a blank line between the
    // two sections.
    file += '[' + QByteArray(kKeysSection) + ']' + kLineEnd;
    file += "chat=" + escaped(choices.chatKey) + kLineEnd;
    file += "exam=" + escaped(choices.examKey) + kLineEnd;
    file += kLineEnd;
    file += '[' + QByteArray(kOnTopSection) + ']' + kLineEnd;
    for (std::size_t i = 0; i < Choices::kWindows.size(); ++i)
        file += QByteArray(Choices::kWindows[i]) + '=' + (choices.onTop[i] ? "true" : "false")
            + kLineEnd;
    return file;
}

bool write(const QString &path, const Choices &choices)
{
    // When the file cannot be read, the given choices are written as they are, keys included.
    Choices written = choices;
    if (const auto bytes = readable(path)) {
        const Choices there = parse(*bytes);
        // A file that already says the same stays as it is, with the
        // player's comments and any lines the program does not read.
        written.chatKey = there.chatKey;
        written.examKey = there.examKey;
        // The keys are now the same on both sides, so only a change in the on-top choices leads to
        // a write.
        if (there == written)
            return true;
    }
    // Returns what writeWholeFile reports.
    return writeWholeFile(path, format(written));
}

} // namespace ChoicesFile
