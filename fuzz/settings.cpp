// config.mvd and marshveil.ini from anyone: the same bytes read as each,
// whatever they are, then the round trip. Once config.mvd has been read and
// written, the line written reads back whole, and writing what is read back
// gives the same bytes. marshveil.ini written from what was read reads back
// as the same choices, and is written the same again.
#include "core/ChoicesFile.h"
#include "core/SettingsFile.h"

#include <QBuffer>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

int readBytes(const QByteArray &bytes, Settings &settings)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return SettingsFile::read(buffer, settings);
}

[[noreturn]] void fail(const char *what, const QByteArray &first, const QByteArray &second)
{
    std::fprintf(stderr, "settings round trip: %s\n  written:   %s\n  rewritten: %s\n", what,
                 first.toPercentEncoding(" ,\"").constData(),
                 second.toPercentEncoding(" ,\"").constData());
    std::abort();
}

// Settings unlike the first run's in every field, so that a field the read
// leaves alone is written as something the file never said.
Settings startingValues()
{
    Settings s;
    s.MapWindowOpen = 3.5;
    s.ExamWindowOpen = -1;
    s.MapCorner = 2;
    s.MapLocked = 1;
    s.MapRange = {-32768, 32767, 80, 20};
    s.CurrentEmendation = QStringLiteral("起始 \"值\"");
    s.MainWindowPos = {-1200, 45};
    s.MapWindowPos = {9570, 5330};
    s.RangeStyle = {5, 7};
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    Settings settings = startingValues();
    readBytes(input, settings);

    const QByteArray written = SettingsFile::format(settings);
    Settings again;
    if (readBytes(written, again) != 15)
        fail("the line written does not read back whole", written, {});
    const QByteArray rewritten = SettingsFile::format(again);
    if (rewritten != written)
        fail("what is read back is written differently", written, rewritten);

    const Choices choices = ChoicesFile::parse(input);
    const QByteArray file = ChoicesFile::format(choices);
    if (ChoicesFile::parse(file) != choices)
        fail("marshveil.ini written does not read back as the same choices", file, {});
    const QByteArray refile = ChoicesFile::format(ChoicesFile::parse(file));
    if (refile != file)
        fail("marshveil.ini read back is written differently", file, refile);
    return 0;
}
