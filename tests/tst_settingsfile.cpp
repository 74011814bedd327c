// config.mvd: the line the program writes, what it reads back, what a
// damaged file does, and which places can hold it.
#include "Permissions.h"
#include "core/SettingsFile.h"
#include "core/SettingsLocation.h"
#include "core/WindowFrame.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <limits>
#include <optional>
#include <vector>

#ifdef Q_OS_WIN
#include <windows.h>
#include <aclapi.h>
#include <sddl.h>
#else
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

namespace {

Settings firstRun()
{
    Settings s;
    s.MapWindowOpen = 1;
    s.ExamWindowOpen = 0;
    s.MapCorner = 0;
    s.MapLocked = 1;
    s.MapRange = {0, 0, 50, 50};
    s.CurrentEmendation = QStringLiteral("12.4");
    s.MainWindowPos = {12150, 0};
    s.MapWindowPos = {9570, 5330};
    s.RangeStyle = {0, 1};
    return s;
}

// Settings that differ from firstRun() in every field, as "before the read".
Settings before()
{
    Settings s;
    s.MapWindowOpen = 7;
    s.ExamWindowOpen = 7;
    s.MapCorner = 7;
    s.MapLocked = 7;
    s.MapRange = {7, 7, 7, 7};
    s.CurrentEmendation = QStringLiteral("before");
    s.MainWindowPos = {7, 7};
    s.MapWindowPos = {7, 7};
    s.RangeStyle = {7, 7};
    return s;
}

// Whether the system's code page has the Chinese characters: always on Linux
// (UTF-8); on Windows in the Chinese code pages and UTF-8.
bool codePageHasChinese()
{
#ifdef Q_OS_WIN
    const UINT codePage = GetACP();
    return codePage == 936 || codePage == 950 || codePage == 54936 || codePage == CP_UTF8;
#else
    return true;
#endif
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

#ifdef Q_OS_WIN
// Access lists in the system's own notation: nobody may add a file or a
// folder to a folder (everything else is let be); everyone may do
// everything.
constexpr wchar_t kNoAdding[] = L"D:P(D;;0x6;;;WD)(A;OICI;FA;;;WD)";
constexpr wchar_t kOpenToAll[] = L"D:P(A;OICI;FA;;;WD)";

std::wstring nativeName(const QString &path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

bool setAccessList(const QString &folder, const wchar_t *list)
{
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(list, SDDL_REVISION_1, &descriptor, nullptr))
        return false;
    BOOL present = FALSE;
    BOOL defaulted = FALSE;
    PACL acl = nullptr;
    GetSecurityDescriptorDacl(descriptor, &present, &acl, &defaulted);
    std::wstring name = nativeName(folder);
    const DWORD result = SetNamedSecurityInfoW(name.data(), SE_FILE_OBJECT,
                                               DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                                               nullptr, nullptr, acl, nullptr);
    LocalFree(descriptor);
    return result == ERROR_SUCCESS;
}

bool hasReadOnlyAttribute(const QString &path)
{
    const DWORD attributes = GetFileAttributesW(nativeName(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

// Whether the system lets this process make a new file in `folder`.
bool takesFiles(const QString &folder)
{
    const HANDLE file = CreateFileW(nativeName(folder + QStringLiteral("/probe.tmp")).c_str(), GENERIC_WRITE, 0,
                                    nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    return true;
}
#endif

int readBytes(const QByteArray &bytes, Settings &settings)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return SettingsFile::read(buffer, settings);
}

} // namespace

// A fault that makes writing config.mvd fail: it is set up on the folder and
// the file path given, and returns what undoes it.
using Fault = std::function<std::function<void()>(const QString &folder, const QString &path)>;

// What lies at config.mvd before the program asks whether it can go there.
enum class AtConfig { Nothing, PlainFile, Folder, LinkToPlainFile, LinkToDevice, FolderMissing };
// How the folder of config.mvd is closed to new files, if it is.
enum class FolderLock { None, ReadOnly, ReadOnlyAttribute, RefusingAccessList };

// What config.mvd is, and what it leads to ("target", in another folder).
enum class Config { LinkToTarget, LinkToLinkToTarget, Fifo };
enum class Target { Nothing, PlainFile, Fifo, Device, Folder, LinkToConfig };

Q_DECLARE_METATYPE(Settings)
Q_DECLARE_METATYPE(Fault)
Q_DECLARE_METATYPE(AtConfig)

using Extents = std::vector<std::uint32_t>;
Q_DECLARE_METATYPE(Extents)
Q_DECLARE_METATYPE(FolderLock)
Q_DECLARE_METATYPE(QFileDevice::Permissions)
Q_DECLARE_METATYPE(Config)
Q_DECLARE_METATYPE(Target)

class TestSettingsFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void firstRunLine();
    void firstRunDefaults_data();
    void firstRunDefaults();
    void mainWindowFlushRight_data();
    void mainWindowFlushRight();
    void firstRunLeftFromStatedFrame_data();
    void firstRunLeftFromStatedFrame();
    void roundTrip_data();
    void roundTrip();
    void fileSurvivesStartAndClose_data();
    void fileSurvivesStartAndClose();
    void emptyFirstField();
    void damagedFiles_data();
    void damagedFiles();
    void readsNoMoreThanItNeeds();
    void textsTheFileCanHold_data();
    void textsTheFileCanHold();
    void fileBytes_data();
    void fileBytes();
    void chineseTextInTheSystemCodePage();
    void writeReplacesInOneStep();
    void failedWriteKeepsOldFile_data();
    void failedWriteKeepsOldFile();
    void placesThatCanHoldTheFile_data();
    void placesThatCanHoldTheFile();
    void writesThroughLinksToPlainFilesOnly_data();
    void writesThroughLinksToPlainFilesOnly();
};

void TestSettingsFile::firstRunLine()
{
    QCOMPARE(SettingsFile::format(firstRun()),
             QByteArray("1,0,0,1,0,0,50,50,\"12.4\",12150,0,9570,5330,0,1\r\n"));
}

void TestSettingsFile::firstRunDefaults_data()
{
    QTest::addColumn<QSizeF>("screen");
    QTest::addColumn<double>("mainWidth");
    QTest::addColumn<QByteArray>("line"); // written after the defaults, over before()

    // MapRange(0) and (1) are not first-run fields: they keep before()'s 7.
    QTest::newRow("1024 x 768, the example of the file format")
        << QSizeF(15360, 11520) << 3210.0 << QByteArray("1,0,0,1,7,7,50,50,\"12.4\",12150,0,9570,5330,0,1\r\n");
    QTest::newRow("1920 x 1080") << QSizeF(28800, 16200) << 3210.0
                                 << QByteArray("1,0,0,1,7,7,50,50,\"12.4\",25590,0,23010,10010,0,1\r\n");
    QTest::newRow("half a twip rounds to even, down") << QSizeF(15360, 11520) << 3209.5
        << QByteArray("1,0,0,1,7,7,50,50,\"12.4\",12150,0,9570,5330,0,1\r\n");
    QTest::newRow("half a twip rounds to even, up") << QSizeF(15360, 11520) << 3208.5
        << QByteArray("1,0,0,1,7,7,50,50,\"12.4\",12152,0,9570,5330,0,1\r\n");
    QTest::newRow("a screen smaller than the viewer") << QSizeF(4000, 3000) << 3210.0
        << QByteArray("1,0,0,1,7,7,50,50,\"12.4\",790,0,-1790,-3190,0,1\r\n");
    // A position beyond 16 bits is not stored: the field keeps its value.
    QTest::newRow("a screen too wide for 16 bits") << QSizeF(40000, 11520) << 3210.0
        << QByteArray("1,0,0,1,7,7,50,50,\"12.4\",7,0,7,5330,0,1\r\n");
    QTest::newRow("a screen too high for 16 bits") << QSizeF(15360, 40000) << 3210.0
        << QByteArray("1,0,0,1,7,7,50,50,\"12.4\",12150,0,9570,7,0,1\r\n");
}

void TestSettingsFile::firstRunDefaults()
{
    QFETCH(QSizeF, screen);
    QFETCH(double, mainWidth);
    QFETCH(QByteArray, line);
    Settings s = before();
    s.setFirstRunDefaults(screen, mainWidth);
    QCOMPARE(SettingsFile::format(s), line);
}

void TestSettingsFile::mainWindowFlushRight_data()
{
    QTest::addColumn<QSizeF>("screen");
    QTest::addColumn<double>("width"); // the main window's, framed
    QTest::addColumn<int>("left");     // as stored: a place beyond 16 bits keeps 7
    QTest::newRow("1024 x 768") << QSizeF(15360, 11520) << 3210.0 << 12150;
    QTest::newRow("a frame wider than designed") << QSizeF(15360, 11520) << 3330.0 << 12030;
    QTest::newRow("half a twip to even, down") << QSizeF(15360, 11520) << 3209.5 << 12150;
    QTest::newRow("half a twip to even, up") << QSizeF(15360, 11520) << 3208.5 << 12152;
    QTest::newRow("wider than the screen") << QSizeF(3000, 2000) << 3210.0 << -210;
    QTest::newRow("beyond 16 bits") << QSizeF(40000, 11520) << 3210.0 << 7;
}

void TestSettingsFile::mainWindowFlushRight()
{
    QFETCH(QSizeF, screen);
    QFETCH(double, width);
    QFETCH(int, left);
    Settings s;
    s.MainWindowPos = {7, 7};
    s.placeMainWindowFlushRight(screen, width);
    QCOMPARE(int(s.MainWindowPos[0]), left);
    QCOMPARE(int(s.MainWindowPos[1]), 0);
}

void TestSettingsFile::firstRunLeftFromStatedFrame_data()
{
    // What a window manager states in _NET_FRAME_EXTENTS (left, right, top,
    // bottom) for the main window, 206 pixels wide inside, and the first
    // run's field 10 on a 1024-pixel (15360-twip) screen: the screen less
    // the outer width. Where no frame is stated the inside is all there is.
    QTest::addColumn<Extents>("extents");
    QTest::addColumn<int>("left");
    QTest::newRow("openbox: a pixel each side, a title bar of 20") << Extents{1, 1, 20, 1} << 12240;
    QTest::newRow("the design's example, 3210 twips wide") << Extents{4, 4, 24, 4} << 12150;
    QTest::newRow("left and right differ; top and bottom are not widths")
        << Extents{3, 7, 30, 9} << 12120;
    QTest::newRow("a window manager that draws no frame") << Extents{0, 0, 0, 0} << 12270;
    QTest::newRow("nothing stated") << Extents{} << 12270;
    QTest::newRow("three values") << Extents{1, 1, 20} << 12270;
    QTest::newRow("five values") << Extents{1, 1, 20, 1, 1} << 12270;
    QTest::newRow("a wide frame, 100 pixels a side") << Extents{100, 100, 100, 100} << 9270;
    QTest::newRow("a side wider than a frame is")
        << Extents{1, WindowFrame::kWidestSide + 1, 20, 1} << 12270;
    QTest::newRow("a negative side written as a cardinal")
        << Extents{1, 0xFFFFFFFFu, 20, 1} << 12270;
}

void TestSettingsFile::firstRunLeftFromStatedFrame()
{
    QFETCH(Extents, extents);
    QFETCH(int, left);
    const int inside = 206;
    const auto frame = WindowFrame::fromExtents(extents.data(), extents.size());
    const int outer = frame ? inside + frame->left() + frame->right() : inside;
    Settings s;
    s.setFirstRunDefaults(QSizeF(15360, 11520), outer * 15.0);
    QCOMPARE(int(s.MainWindowPos[0]), left);
    if (frame) {
        // Top and bottom come from the third and fourth values.
        QCOMPARE(frame->top(), int(extents[2]));
        QCOMPARE(frame->bottom(), int(extents[3]));
    }
}

void TestSettingsFile::roundTrip_data()
{
    QTest::addColumn<Settings>("settings");
    // Whether every value comes back as it was; values that the file
    // cannot hold come back as something that stays the same ever after.
    QTest::addColumn<bool>("exact");
    QTest::newRow("first run") << firstRun() << true;
    Settings moved = firstRun();
    moved.MainWindowPos = {-1200, -45};
    moved.MapWindowPos = {-32768, 32767};
    QTest::newRow("negative and extreme positions") << moved << true;
    Settings kept = firstRun();
    kept.MapRange = {-5, 1234, 80, 20};
    kept.CurrentEmendation = QStringLiteral("25");
    QTest::newRow("unused ranges and a whole scale") << kept << true;
    Settings text = firstRun();
    text.CurrentEmendation = QStringLiteral("12.50");
    QTest::newRow("scale text kept as written") << text << true;

    const auto withOpen = [](double value) {
        Settings s = firstRun();
        s.MapWindowOpen = value;
        return s;
    };
    const double largest = std::numeric_limits<double>::max();
    QTest::newRow("field 1: the largest double") << withOpen(largest) << true;
    QTest::newRow("field 1: minus the largest double") << withOpen(-largest) << true;
    QTest::newRow("field 1: the smallest double") << withOpen(std::numeric_limits<double>::denorm_min()) << true;
    QTest::newRow("field 1: the smallest normal double") << withOpen(std::numeric_limits<double>::min()) << true;
    QTest::newRow("field 1: 17 digits") << withOpen(0.1 + 0.2) << true;
    QTest::newRow("field 1: a third") << withOpen(1.0 / 3.0) << true;
    QTest::newRow("field 1: 2^53 + 2") << withOpen(9007199254740994.0) << true;
    QTest::newRow("field 1: minus zero") << withOpen(-0.0) << true;
    QTest::newRow("field 1: 15 nines and a half") << withOpen(999999999999999.5) << true;
    QTest::newRow("field 1: infinity") << withOpen(std::numeric_limits<double>::infinity()) << false;
    QTest::newRow("field 1: not a number") << withOpen(std::numeric_limits<double>::quiet_NaN()) << false;

    const auto withText = [](const QString &value) {
        Settings s = firstRun();
        s.CurrentEmendation = value;
        return s;
    };
    QTest::newRow("field 9: empty") << withText(QString()) << true;
    QTest::newRow("field 9: the longest the reader takes") << withText(QString(1024, QLatin1Char('9'))) << true;
    QTest::newRow("field 9: one byte longer") << withText(QString(1025, QLatin1Char('9'))) << false;
    // Under the limit in characters, over it in bytes in UTF-8 and in the
    // Chinese code page of Windows alike.
    QTest::newRow("field 9: Chinese over the limit in bytes")
        << withText(QString(600, QChar(0x7EA6))) << false;
    QTest::newRow("field 9: a quote") << withText(QStringLiteral("a\"b")) << false;
    QTest::newRow("field 9: only quotes") << withText(QStringLiteral("\"\"")) << false;
    QTest::newRow("field 9: a lone surrogate") << withText(QString(QChar(0xD800)) + QStringLiteral("12")) << false;
    QTest::newRow("field 9: a comma and a line break") << withText(QStringLiteral("1,2\r\n3")) << true;
}

void TestSettingsFile::roundTrip()
{
    QFETCH(Settings, settings);
    QFETCH(bool, exact);
    const QByteArray written = SettingsFile::format(settings);
    Settings read = before();
    // Every field reads back, whatever the values.
    QCOMPARE(readBytes(written, read), 15);
    // Written again, the line is the same.
    QCOMPARE(SettingsFile::format(read), written);
    if (exact) {
        QVERIFY(read == settings);
    } else {
        // Only the value that the file could not hold changed.
        Settings others = settings;
        others.MapWindowOpen = read.MapWindowOpen;
        others.CurrentEmendation = read.CurrentEmendation;
        QVERIFY(read == others);
        QVERIFY(read != settings);
        // An open viewer stays open.
        QCOMPARE(read.mapWindowOpen(), settings.mapWindowOpen());
    }
}

void TestSettingsFile::fileSurvivesStartAndClose_data()
{
    QTest::addColumn<QByteArray>("line");  // config.mvd as the program finds it
    QTest::addColumn<bool>("writtenAsFound");
    QTest::addColumn<bool>("valuesKept");

    const QByteArray tail = ",1,2,1,3,4,50,50,\"10\",12270,0,6300,1500,5,7\r\n";
    QTest::newRow("as the program writes it") << QByteArray("1") + tail << true << true;
    QTest::newRow("field 1 empty") << tail << true << true;
    QTest::newRow("field 1 a fraction") << QByteArray("0.5") + tail << true << true;
    QTest::newRow("field 1 the largest double") << QByteArray("1.7976931348623157e308") + tail << false << true;
    QTest::newRow("field 1 the smallest double") << QByteArray("4.9406564584124654E-324") + tail << false << true;
    QTest::newRow("field 1 17 digits") << QByteArray("0.30000000000000004") + tail << true << true;
    QTest::newRow("field 1 in the general form") << QByteArray("1.12589990684262E+15") + tail << true << true;
    QTest::newRow("field 1 lower-case exponent") << QByteArray("1e15") + tail << false << true;

    const QByteArray head = "1,1,2,1,3,4,50,50,";
    const QByteArray rest = ",12270,0,6300,1500,5,7\r\n";
    // In the system's code page: UTF-8 on Linux, GBK on a Chinese Windows.
    QTest::newRow("field 9 with Chinese")
        << head + "\"" + QStringLiteral("约12").toLocal8Bit() + "\"" + rest << true << true;
    QTest::newRow("field 9 of 1024 bytes") << head + "\"" + QByteArray(1024, '7') + "\"" + rest << true << true;
#ifndef Q_OS_WIN
    // Bytes that are no UTF-8 text, which read as more bytes than the field
    // holds. (On Windows every byte is text in the Western code page, and
    // what the Chinese one makes of a stray byte differs between Windows
    // and Wine.)
    QTest::newRow("field 9 of 400 bytes 0xFF") << head + "\"" + QByteArray(400, '\xff') + "\"" + rest << false << false;
#endif
    QTest::newRow("field 9 unquoted with a quote") << head + "a\"b" + rest << false << false;
    QTest::newRow("field 9 unquoted") << head + "12.4" + rest << false << true;
}

void TestSettingsFile::fileSurvivesStartAndClose()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, writtenAsFound);
    QFETCH(bool, valuesKept);

    // Start: the line is read whole.
    Settings first = before();
    QCOMPARE(readBytes(line, first), 15);
    // Close, start again: what was written is read whole, fields 10 to 15
    // included.
    const QByteArray written = SettingsFile::format(first);
    Settings second = before();
    QCOMPARE(readBytes(written, second), 15);
    // Close again: the same line.
    QCOMPARE(SettingsFile::format(second), written);
    QCOMPARE(written == line, writtenAsFound);
    QCOMPARE(second == first, valuesKept);
    QCOMPARE(second.RangeStyle[1], std::int16_t(7));
    QCOMPARE(second.MapWindowPos[1], std::int16_t(1500));
}

void TestSettingsFile::emptyFirstField()
{
    Settings read = before();
    QCOMPARE(readBytes(",1,2,0,0,0,60,40,\"30\",1,2,3,4,5,6\r\n", read), 15);
    QVERIFY(!read.MapWindowOpen.has_value());
    QVERIFY(!read.mapWindowOpen());
    QCOMPARE(read.RangeStyle[1], std::int16_t(6));
    // Written back, the field stays empty.
    QVERIFY(SettingsFile::format(read).startsWith(",1,2,"));
}

void TestSettingsFile::damagedFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("fieldsRead");

    QTest::newRow("empty file") << QByteArray() << 0;
    QTest::newRow("blank line: an empty first field, then nothing")
        << QByteArray("\r\n") << 1;
    QTest::newRow("short line") << QByteArray("1,0,2") << 3;
    QTest::newRow("ends after a comma") << QByteArray("1,0,2,1,") << 4;
    QTest::newRow("letters in field 3") << QByteArray("1,0,x,1,0,0,50,50,\"1\",1,2,3,4,5,6") << 2;
    QTest::newRow("out of 16-bit range in field 7")
        << QByteArray("1,0,0,1,0,0,40000,50,\"1\",1,2,3,4,5,6") << 6;
    QTest::newRow("empty integer field") << QByteArray("1,,0,1") << 1;
    QTest::newRow("first field not a number") << QByteArray("yes,0,0") << 0;
    QTest::newRow("binary") << QByteArray("\x00\xff\x13,\x01\x02", 6) << 0;
    QTest::newRow("unclosed quote swallows the rest")
        << QByteArray("1,0,0,1,0,0,50,50,\"12.4,1,2,3,4,5,6") << 9;
    QTest::newRow("one field per line") << QByteArray("1\r\n0\n0\r1\r\n0\r\n0\r\n50\r\n50\r\n\"7\"\r\n"
                                                      "1\r\n2\r\n3\r\n4\r\n5\r\n1\r\n")
                                        << 15;
    QTest::newRow("blanks before fields") << QByteArray(" 1,  0,\t0,1,0,0,50,50, \"7\",1,2,3,4,5,1") << 15;
    QTest::newRow("extra fields are not read")
        << QByteArray("1,0,0,1,0,0,50,50,\"7\",1,2,3,4,5,1,garbage,\x00\xff") << 15;
    QTest::newRow("a field longer than any real one")
        << QByteArray("1,0,0,1,0,0,50,50,\"") + QByteArray(100000, '9') + "\",1,2" << 8;
}

void TestSettingsFile::damagedFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(int, fieldsRead);

    Settings read = before();
    QCOMPARE(readBytes(content, read), fieldsRead);
    // The fields after the first bad one keep their earlier values.
    const Settings old = before();
    if (fieldsRead < 15)
        QCOMPARE(read.RangeStyle[1], old.RangeStyle[1]);
    if (fieldsRead < 9)
        QCOMPARE(read.CurrentEmendation, old.CurrentEmendation);
    if (fieldsRead < 3)
        QCOMPARE(read.MapCorner, old.MapCorner);
    // ... and those before it the values just read.
    if (fieldsRead >= 2)
        QCOMPARE(read.ExamWindowOpen, std::int16_t(0));
    if (fieldsRead >= 8)
        QCOMPARE(read.MapRange[3], std::int16_t(50));
}

void TestSettingsFile::readsNoMoreThanItNeeds()
{
    // A file of one endless field is given up on after a bounded read.
    class Endless : public QIODevice {
    public:
        qint64 served = 0;
        bool isSequential() const override { return true; }

    protected:
        qint64 readData(char *data, qint64 size) override
        {
            std::fill(data, data + size, ' ');
            served += size;
            return size;
        }
        qint64 writeData(const char *, qint64) override { return -1; }
    };
    Endless device;
    device.open(QIODevice::ReadOnly);
    Settings read = before();
    QCOMPARE(SettingsFile::read(device, read), 0);
    QVERIFY2(device.served < 1024 * 1024, QByteArray::number(device.served));
    QVERIFY(read == before());
}

void TestSettingsFile::textsTheFileCanHold_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("holds");
    QTest::newRow("a number") << "12.4" << true;
    QTest::newRow("empty") << "" << true;
    QTest::newRow("Chinese and a comma") << "约,12" << codePageHasChinese();
    QTest::newRow("a quote") << "12\"5" << false;
    QTest::newRow("a line break inside the quotes") << "12\r\n5" << true;
    QTest::newRow("too long") << QString(2000, QLatin1Char('9')) << false;
    QTest::newRow("as long as the reader takes") << QString(1024, QLatin1Char('9')) << true;
    QTest::newRow("one byte longer") << QString(1025, QLatin1Char('9')) << false;
    QTest::newRow("a character without bytes (a lone surrogate)") << QString(QChar(0xDC00)) << false;
}

void TestSettingsFile::textsTheFileCanHold()
{
    QFETCH(QString, text);
    QFETCH(bool, holds);
    QCOMPARE(SettingsFile::canHoldText(text), holds);
    // What it accepts comes back unchanged, with every field after it.
    Settings s = firstRun();
    s.CurrentEmendation = text;
    Settings read = before();
    const bool same = readBytes(SettingsFile::format(s), read) == 15 && read == s;
    if (holds)
        QVERIFY(same);
    else
        QVERIFY(!same);
}

void TestSettingsFile::fileBytes_data()
{
    QTest::addColumn<Settings>("settings");
    QTest::addColumn<QByteArray>("line");

    // Every kind of value the program puts in the file; the file holds the
    // same bytes on every system.
    QTest::newRow("first run") << firstRun()
                               << QByteArray("1,0,0,1,0,0,50,50,\"12.4\",12150,0,9570,5330,0,1\r\n");
    Settings closed = firstRun();
    closed.MapWindowOpen.reset();
    closed.ExamWindowOpen = 1;
    closed.MapCorner = 3;
    closed.MapLocked = 0;
    closed.MapRange = {-5, 1234, 200, 1};
    closed.CurrentEmendation = QStringLiteral("25");
    closed.MainWindowPos = {-1200, -45};
    closed.MapWindowPos = {-32768, 32767};
    closed.RangeStyle = {5, 7};
    QTest::newRow("map window never opened, extremes")
        << closed << QByteArray(",1,3,0,-5,1234,200,1,\"25\",-1200,-45,-32768,32767,5,7\r\n");
    Settings empty = firstRun();
    empty.MapWindowOpen = 0;
    empty.CurrentEmendation = QString();
    QTest::newRow("map window closed, empty scale")
        << empty << QByteArray("0,0,0,1,0,0,50,50,\"\",12150,0,9570,5330,0,1\r\n");
}

void TestSettingsFile::fileBytes()
{
    QFETCH(Settings, settings);
    QFETCH(QByteArray, line);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("config.mvd"));
    QVERIFY(SettingsFile::write(path, settings));
    // Byte for byte: no line-end translation on any system.
    QCOMPARE(contentOf(path), line);
    Settings read = before();
    QCOMPARE(SettingsFile::read(path, read), 15);
    QVERIFY(read == settings);
}

void TestSettingsFile::chineseTextInTheSystemCodePage()
{
    // The file is in the system's code page: GBK on a Chinese Windows,
    // UTF-8 on Linux. Elsewhere Chinese cannot stand in it at all.
    Settings s = firstRun();
    s.CurrentEmendation = QStringLiteral("约12");
    QByteArray field;
#ifdef Q_OS_WIN
    if (!codePageHasChinese()) {
        // A Western Windows: the text would come back as question marks,
        // so it is not taken at all.
        QVERIFY(!SettingsFile::canHoldText(s.CurrentEmendation));
        return;
    }
    const UINT codePage = GetACP();
    if (codePage == 936)
        field = "\xd4\xbc" "12";
    else if (codePage == CP_UTF8)
        field = "\xe7\xba\xa6" "12";
    else
        QSKIP(qPrintable(QStringLiteral("the bytes of code page %1 are not pinned here: run "
                                        "under code page 936").arg(codePage)));
#else
    field = "\xe7\xba\xa6" "12";
#endif
    QVERIFY(SettingsFile::canHoldText(s.CurrentEmendation));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("config.mvd"));
    QVERIFY(SettingsFile::write(path, s));
    QCOMPARE(contentOf(path),
             "1,0,0,1,0,0,50,50,\"" + field + "\",12150,0,9570,5330,0,1\r\n");
    Settings read = before();
    QCOMPARE(SettingsFile::read(path, read), 15);
    QCOMPARE(read.CurrentEmendation, s.CurrentEmendation);
}

void TestSettingsFile::writeReplacesInOneStep()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("config.mvd"));
    QVERIFY(SettingsFile::write(path, before()));
    QVERIFY(SettingsFile::write(path, firstRun()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), SettingsFile::format(firstRun()));
    // No temporary file is left beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

void TestSettingsFile::failedWriteKeepsOldFile_data()
{
    QTest::addColumn<Fault>("fault");
#ifdef Q_OS_WIN
    QTest::newRow("read-only config.mvd") << Fault([](const QString &, const QString &path) {
        const std::wstring name = QDir::toNativeSeparators(path).toStdWString();
        SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_READONLY);
        return std::function<void()>(
            [name] { SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_NORMAL); });
    });
    // Another program (an editor, a virus scanner) has the file open and
    // lets nobody replace it: the new line is written in full beside it,
    // and then cannot take its place.
    QTest::newRow("config.mvd held open by another program")
        << Fault([](const QString &, const QString &path) {
               const std::wstring name = QDir::toNativeSeparators(path).toStdWString();
               HANDLE held = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
               return std::function<void()>([held] {
                   if (held != INVALID_HANDLE_VALUE)
                       CloseHandle(held);
               });
           });
#else
    QTest::newRow("read-only folder") << Fault([](const QString &folder, const QString &) {
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        return std::function<void()>([folder] {
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        });
    });
    // A file size limit makes the write fail part way, as a full disk does.
    QTest::newRow("full disk") << Fault([](const QString &, const QString &) {
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit tiny = old;
        tiny.rlim_cur = 16;
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &tiny);
        return std::function<void()>([old, oldHandler] {
            setrlimit(RLIMIT_FSIZE, &old);
            std::signal(SIGXFSZ, oldHandler);
        });
    });
#endif
}

void TestSettingsFile::failedWriteKeepsOldFile()
{
    QFETCH(Fault, fault);
    QVERIFY(bindToFilePermissions());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("config.mvd"));
    QVERIFY(SettingsFile::write(path, before()));

    const auto undo = fault(dir.path(), path);
    const bool written = SettingsFile::write(path, firstRun());
    undo();

    QVERIFY(!written);
    QCOMPARE(contentOf(path), SettingsFile::format(before()));
    // No temporary file is left beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

void TestSettingsFile::placesThatCanHoldTheFile_data()
{
    QTest::addColumn<AtConfig>("at");
    QTest::addColumn<QFileDevice::Permissions>("fileMode"); // none: as written
    QTest::addColumn<FolderLock>("lock");
    QTest::addColumn<bool>("holds");
    const QFileDevice::Permissions asWritten;
    const FolderLock open = FolderLock::None;
    QTest::newRow("no file yet") << AtConfig::Nothing << asWritten << open << true;
    QTest::newRow("plain file") << AtConfig::PlainFile << asWritten << open << true;
    QTest::newRow("read-only file") << AtConfig::PlainFile << QFileDevice::Permissions(QFile::ReadOwner) << open
                                    << false;
    QTest::newRow("a folder") << AtConfig::Folder << asWritten << open << false;
    QTest::newRow("folder missing") << AtConfig::FolderMissing << asWritten << open << false;
#ifdef Q_OS_WIN
    // A link made by QFile::link is a shortcut: a plain file of its own.
    QTest::newRow("shortcut to a plain file") << AtConfig::LinkToPlainFile << asWritten << open << true;
    // On Windows the read-only attribute keeps no file out of a folder
    // (Explorer marks customised folders with it)...
    QTest::newRow("folder with the read-only attribute")
        << AtConfig::Nothing << asWritten << FolderLock::ReadOnlyAttribute << true;
    // ...while an access list that lets this user add nothing (a folder
    // under Program Files, to a player) does, with no attribute to show it.
    QTest::newRow("folder whose access list refuses new files")
        << AtConfig::Nothing << asWritten << FolderLock::RefusingAccessList << false;
#else
    QTest::newRow("link to a plain file") << AtConfig::LinkToPlainFile << asWritten << open << true;
    QTest::newRow("read-only folder") << AtConfig::PlainFile << asWritten << FolderLock::ReadOnly << false;
    QTest::newRow("read-only folder, no file") << AtConfig::Nothing << asWritten << FolderLock::ReadOnly << false;
    QTest::newRow("unreadable file") << AtConfig::PlainFile << QFileDevice::Permissions(QFile::WriteOwner) << open
                                     << false;
    QTest::newRow("link to a device") << AtConfig::LinkToDevice << asWritten << open << false;
#endif
}

void TestSettingsFile::placesThatCanHoldTheFile()
{
    QFETCH(AtConfig, at);
    QFETCH(QFileDevice::Permissions, fileMode);
    QFETCH(FolderLock, lock);
    QFETCH(bool, holds);
    QVERIFY(bindToFilePermissions());

    QTemporaryDir dir;
    QDir folder(dir.path());
    QString path = folder.filePath(QStringLiteral("config.mvd"));
    switch (at) {
    case AtConfig::Nothing:
        break;
    case AtConfig::PlainFile:
        QVERIFY(SettingsFile::write(path, before()));
        break;
    case AtConfig::Folder:
        QVERIFY(folder.mkdir(QStringLiteral("config.mvd")));
        break;
    case AtConfig::LinkToPlainFile:
        QVERIFY(SettingsFile::write(folder.filePath(QStringLiteral("elsewhere.mvd")), before()));
        QVERIFY(QFile::link(QStringLiteral("elsewhere.mvd"), path));
        break;
    case AtConfig::LinkToDevice:
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), path));
        break;
    case AtConfig::FolderMissing:
        path = folder.filePath(QStringLiteral("gone/config.mvd"));
        break;
    }
    std::optional<ScopedPermissions> filePermissions;
    if (fileMode)
        filePermissions.emplace(path, fileMode);
    std::optional<ScopedPermissions> folderPermissions;
    if (lock == FolderLock::ReadOnly)
        folderPermissions.emplace(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
#ifdef Q_OS_WIN
    struct Restore {
        QString folder;
        ~Restore()
        {
            if (folder.isEmpty())
                return;
            SetFileAttributesW(nativeName(folder).c_str(), FILE_ATTRIBUTE_DIRECTORY);
            setAccessList(folder, kOpenToAll);
        }
    } restore;
    if (lock == FolderLock::ReadOnlyAttribute) {
        restore.folder = dir.path();
        QVERIFY(SetFileAttributesW(nativeName(dir.path()).c_str(), FILE_ATTRIBUTE_READONLY));
        // Wine keeps no attribute on a folder. It shows one on a folder whose
        // Unix permissions let nobody write, which is what it makes of an
        // access list that lets nobody add files.
        if (!hasReadOnlyAttribute(dir.path()))
            QVERIFY(setAccessList(dir.path(), kNoAdding));
        QVERIFY(hasReadOnlyAttribute(dir.path()));
        if (!takesFiles(dir.path()))
            QSKIP("this user cannot add files to a folder whose Unix permissions let nobody write: "
                  "under Wine the folder shows the attribute only so (the build runs Wine as the superuser)");
    }
    if (lock == FolderLock::RefusingAccessList) {
        restore.folder = dir.path();
        QVERIFY(setAccessList(dir.path(), kNoAdding));
        if (takesFiles(dir.path()))
            QSKIP("this system lets the process past the folder's access list (Wine, which checks none, "
                  "run as the superuser)");
    }
#endif

    QCOMPARE(SettingsLocation::canHold(path), holds);
}

namespace {

// What lies at a path, without following a link there.
#ifndef Q_OS_WIN
QString nodeAt(const QString &path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("nothing");
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("link to ") + QFile::symLinkTarget(path);
    if (S_ISREG(st.st_mode))
        return QStringLiteral("file");
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("folder");
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("fifo");
    if (S_ISCHR(st.st_mode))
        return QStringLiteral("device");
    return QStringLiteral("other");
}
#endif

} // namespace

void TestSettingsFile::writesThroughLinksToPlainFilesOnly_data()
{
    QTest::addColumn<Config>("config");
    QTest::addColumn<Target>("target");
    QTest::addColumn<bool>("readOnlyElsewhere"); // the target's folder
    QTest::addColumn<bool>("written");
    QTest::addColumn<int>("madeElsewhere"); // new entries in the target's folder
    const Config link = Config::LinkToTarget;
#ifdef Q_OS_WIN
    // QFile::link makes a shortcut on Windows: a file of its own, which the
    // system does not follow. The settings take its place; what it points
    // at stays as it was.
    QTest::newRow("shortcut to a plain file") << link << Target::PlainFile << false << true << 0;
    QTest::newRow("shortcut to a folder") << link << Target::Folder << false << true << 0;
#else
    QTest::newRow("link to a plain file") << link << Target::PlainFile << false << true << 0;
    QTest::newRow("link to a link to a plain file")
        << Config::LinkToLinkToTarget << Target::PlainFile << false << true << 0;
    QTest::newRow("link to nothing yet") << link << Target::Nothing << false << true << 1;
    QTest::newRow("link to a FIFO") << link << Target::Fifo << false << false << 0;
    QTest::newRow("link to a device") << link << Target::Device << false << false << 0;
    QTest::newRow("link to a folder") << link << Target::Folder << false << false << 0;
    QTest::newRow("links in a loop") << link << Target::LinkToConfig << false << false << 0;
    QTest::newRow("a FIFO") << Config::Fifo << Target::Nothing << false << false << 0;
    QTest::newRow("link into a read-only folder") << link << Target::PlainFile << true << false << 0;
#endif
}

void TestSettingsFile::writesThroughLinksToPlainFilesOnly()
{
    QFETCH(Config, config);
    QFETCH(Target, target);
    QFETCH(bool, readOnlyElsewhere);
    QFETCH(bool, written);
    QFETCH(int, madeElsewhere);

    QTemporaryDir programDir;
    QTemporaryDir elsewhereDir;
    const QString path = QDir(programDir.path()).filePath(QStringLiteral("config.mvd"));
    const QString targetPath = QDir(elsewhereDir.path()).filePath(QStringLiteral("target"));
    switch (target) {
    case Target::Nothing:
        break;
    case Target::PlainFile:
        QVERIFY(SettingsFile::write(targetPath, before()));
        break;
    case Target::Folder:
        QVERIFY(QDir().mkdir(targetPath));
        break;
    case Target::LinkToConfig:
        QVERIFY(QFile::link(path, targetPath));
        break;
#ifndef Q_OS_WIN
    case Target::Fifo:
        QCOMPARE(::mkfifo(QFile::encodeName(targetPath).constData(), 0600), 0);
        break;
    case Target::Device:
        // A device of the test's own (the null device's numbers).
        if (::mknod(QFile::encodeName(targetPath).constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
            QSKIP("no right to make a device node here");
        break;
#else
    default:
        QFAIL("no such thing on Windows");
#endif
    }
    switch (config) {
    case Config::LinkToTarget:
        QVERIFY(QFile::link(targetPath, path));
        break;
    case Config::LinkToLinkToTarget: {
        const QString middle = QDir(elsewhereDir.path()).filePath(QStringLiteral("middle"));
        QVERIFY(QFile::link(targetPath, middle));
        QVERIFY(QFile::link(middle, path));
        break;
    }
    case Config::Fifo:
#ifndef Q_OS_WIN
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
#else
        QFAIL("no such thing on Windows");
#endif
        break;
    }
    std::optional<ScopedPermissions> permissions;
    if (readOnlyElsewhere) {
        QVERIFY(bindToFilePermissions());
        permissions.emplace(elsewhereDir.path(), QFile::ReadOwner | QFile::ExeOwner);
    }
#ifdef Q_OS_WIN
    const auto entries = [](const QTemporaryDir &dir) {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden);
    };
    const bool targetWasFolder = QFileInfo(targetPath).isDir();
    const QByteArray targetContent = contentOf(targetPath);
    QCOMPARE(SettingsFile::canWrite(path), written);
    QCOMPARE(SettingsFile::write(path, firstRun()), written);
    // The shortcut is replaced by the new line, with no temporary file left
    // beside it; what it pointed at is untouched.
    QCOMPARE(contentOf(path), SettingsFile::format(firstRun()));
    QCOMPARE(entries(programDir), QStringList{QStringLiteral("config.mvd")});
    QCOMPARE(QFileInfo(targetPath).isDir(), targetWasFolder);
    QCOMPARE(contentOf(targetPath), targetContent);
    QCOMPARE(entries(elsewhereDir), QStringList{QStringLiteral("target")});
    Q_UNUSED(madeElsewhere) // nothing new there: the shortcut is replaced in its own folder
#else
    const QByteArray old = SettingsFile::format(before());
    const QString pathBefore = nodeAt(path);
    const QString targetBefore = nodeAt(targetPath);
    const int programEntries = QDir(programDir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden).size();
    const int elsewhereEntries = QDir(elsewhereDir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden).size();

    QCOMPARE(SettingsFile::canWrite(path), written);
    QCOMPARE(SettingsFile::write(path, firstRun()), written);

    // config.mvd is what it was: a link stays the same link.
    QCOMPARE(nodeAt(path), pathBefore);
    if (written) {
        // The file it leads to holds the new line, written in one step
        // beside it: no temporary file is left in either folder.
        QCOMPARE(nodeAt(targetPath), QStringLiteral("file"));
        QCOMPARE(contentOf(path), SettingsFile::format(firstRun()));
        QCOMPARE(contentOf(targetPath), SettingsFile::format(firstRun()));
    } else {
        // Nothing that is not a plain file is ever replaced.
        QCOMPARE(nodeAt(targetPath), targetBefore);
        if (targetBefore == QLatin1String("file"))
            QCOMPARE(contentOf(targetPath), old);
    }
    QCOMPARE(QDir(programDir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden).size(), programEntries);
    QCOMPARE(QDir(elsewhereDir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden).size(),
             elsewhereEntries + madeElsewhere);
#endif
}

QTEST_APPLESS_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
