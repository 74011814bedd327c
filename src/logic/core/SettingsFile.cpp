#include "core/SettingsFile.h"

#include "core/Numbers.h"
#include "core/SafeWrite.h"

#include <QFile>

#include <charconv>
#include <cmath>

#include <functional>
#include <optional>

namespace SettingsFile {

namespace {

// A well-formed line is under 100 bytes; these bounds only keep a damaged or
// huge file from being read at length.
constexpr qint64 kMaxBytesRead = qint64(64) * 1024;
constexpr int kMaxFieldLength = 1024;

// Reads the comma-separated fields of the file one at a time, straight from
// the device, never more than kMaxBytesRead bytes in all.
class FieldReader {
public:
    explicit FieldReader(QIODevice &device) : m_device(device) {}

    // The next field's bytes with its quotes dropped; nothing when the file
    // has ended before the field, or the field is too long to be real.
    std::optional<QByteArray> next()
    {
        int c = peek();
        while (c == ' ' || c == '\t') {
            take();
            c = peek();
        }
        if (c < 0)
            return std::nullopt;

        QByteArray field;
        if (c == '"') {
            take();
            for (c = take(); c >= 0 && c != '"'; c = take()) {
                if (!append(field, c))
                    return std::nullopt;
            }
            // Anything between the closing quote and the separator is dropped.
            for (c = peek(); c >= 0 && !isSeparator(c); c = peek())
                take();
        } else {
            for (c = peek(); c >= 0 && !isSeparator(c); c = peek()) {
                take();
                if (!append(field, c))
                    return std::nullopt;
            }
            while (field.endsWith(' ') || field.endsWith('\t'))
                field.chop(1);
        }
        skipSeparator();
        return field;
    }

private:
    static bool isSeparator(int c) { return c == ',' || c == '\r' || c == '\n'; }

    static bool append(QByteArray &field, int c)
    {
        if (field.size() >= kMaxFieldLength)
            return false;
        field.append(char(c));
        return true;
    }

    void skipSeparator()
    {
        const int c = take();
        if (c == '\r' && peek() == '\n')
            take();
    }

    int peek()
    {
        if (!m_hasPeeked) {
            m_peeked = readByte();
            m_hasPeeked = true;
        }
        return m_peeked;
    }

    int take()
    {
        const int c = peek();
        m_hasPeeked = false;
        return c;
    }

    int readByte()
    {
        if (m_read >= kMaxBytesRead)
            return -1;
        char c = 0;
        if (!m_device.getChar(&c))
            return -1;
        ++m_read;
        return static_cast<unsigned char>(c);
    }

    QIODevice &m_device;
    qint64 m_read = 0;
    int m_peeked = -1;
    bool m_hasPeeked = false;
};

using FieldSetter = std::function<bool(const QByteArray &)>;

FieldSetter int16Field(std::int16_t &target)
{
    return [&target](const QByteArray &field) {
        const auto value = Numbers::toInt16(QString::fromLatin1(field));
        if (!value)
            return false;
        target = *value;
        return true;
    };
}

QByteArray numberField(double value)
{
    // Written as the program always wrote it, when that reads back the same:
    // every value it sets itself (0 and 1), and most others.
    if (std::isfinite(value)) {
        const QByteArray general = Numbers::formatGeneral(value).toLatin1();
        if (Numbers::parseNumber(QString::fromLatin1(general)) == value)
            return general;
        // More than the general form's 15 digits, or 15 that round beyond
        // the largest double: the shortest text that reads back the same.
        char buffer[64];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        QByteArray shortest(buffer, int(result.ptr - buffer));
        shortest.replace('e', 'E');
        if (Numbers::parseNumber(QString::fromLatin1(shortest)) == value)
            return shortest;
    }
    // No number in the file stands for it (it cannot come from the file):
    // 1, "open", as any value but 0 counts.
    return QByteArrayLiteral("1");
}

// The bytes of the ninth field for `text`: its text in the system's code
// page when that reads back the same; otherwise the nearest text that does,
// so that the field and all after it always read back: the quotes, which
// the field cannot hold, dropped; characters the code page has no bytes
// for as the code page writes them; and cut to the reader's length.
QByteArray textField(const QString &text)
{
    QByteArray bytes = text.toLocal8Bit();
    if (bytes.size() <= kMaxFieldLength && !bytes.contains('"')
        && QString::fromLocal8Bit(bytes) == text)
        return bytes;
    QString kept = QString::fromLocal8Bit(bytes);
    kept.remove(QLatin1Char('"'));
    bytes = kept.toLocal8Bit();
    // Cut whole characters from the end until the bytes fit.
    while (bytes.size() > kMaxFieldLength && !kept.isEmpty()) {
        kept.chop(kept.size() >= 2 && kept.at(kept.size() - 1).isLowSurrogate() ? 2 : 1);
        bytes = kept.toLocal8Bit();
    }
    // What the code page makes of it must itself be written the same.
    if (bytes.contains('"') || QString::fromLocal8Bit(bytes).toLocal8Bit() != bytes)
        return {};
    return bytes;
}

} // namespace

QByteArray format(const Settings &s)
{
    QByteArray line;
    if (s.MapWindowOpen)
        line += numberField(*s.MapWindowOpen);
    const auto number = [&line](std::int16_t value) {
        line += ',';
        line += QByteArray::number(value);
    };
    number(s.ExamWindowOpen);
    number(s.MapCorner);
    number(s.MapLocked);
    for (const auto value : s.MapRange)
        number(value);
    line += ",\"";
    line += textField(s.CurrentEmendation);
    line += '"';
    for (const auto value : s.MainWindowPos)
        number(value);
    for (const auto value : s.MapWindowPos)
        number(value);
    for (const auto value : s.RangeStyle)
        number(value);
    line += "\r\n";
    return line;
}

int read(QIODevice &device, Settings &settings)
{
    const FieldSetter fields[] = {
        [&settings](const QByteArray &field) {
            if (field.isEmpty()) {
                settings.MapWindowOpen.reset();
                return true;
            }
            const auto value = Numbers::parseNumber(QString::fromLatin1(field));
            if (!value)
                return false;
            settings.MapWindowOpen = *value;
            return true;
        },
        int16Field(settings.ExamWindowOpen),
        int16Field(settings.MapCorner),
        int16Field(settings.MapLocked),
        int16Field(settings.MapRange[0]),
        int16Field(settings.MapRange[1]),
        int16Field(settings.MapRange[2]),
        int16Field(settings.MapRange[3]),
        [&settings](const QByteArray &field) {
            settings.CurrentEmendation = QString::fromLocal8Bit(field);
            return true;
        },
        int16Field(settings.MainWindowPos[0]),
        int16Field(settings.MainWindowPos[1]),
        int16Field(settings.MapWindowPos[0]),
        int16Field(settings.MapWindowPos[1]),
        int16Field(settings.RangeStyle[0]),
        int16Field(settings.RangeStyle[1]),
    };

    FieldReader reader(device);
    int count = 0;
    for (const auto &setField : fields) {
        const auto field = reader.next();
        if (!field || !setField(*field))
            break;
        ++count;
    }
    return count;
}

int read(const QString &path, Settings &settings)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return read(file, settings);
}

bool canHoldText(const QString &text)
{
    return QString::fromLocal8Bit(textField(text)) == text;
}

bool canWrite(const QString &path)
{
    return writableTarget(path).has_value();
}

bool write(const QString &path, const Settings &settings)
{
    return writeWholeFile(path, format(settings));
}

} // namespace SettingsFile
