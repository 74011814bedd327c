// marshveil.ini and what it holds, without a window: the key texts, the
// file read from any bytes and written back, QSettings reading what is
// written and the other way round, and which window gets the focus back
// after a lookup window's key.
#include "core/ChoicesFile.h"
#include "core/FocusReturn.h"
#include "core/HotKey.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

namespace {

#ifdef Q_OS_WIN
// The line ending format() writes on this platform, so that firstStartFile() matches its bytes
// exactly on Windows and elsewhere.
const QByteArray kEol = "\r\n";
#else
const QByteArray kEol = "\n";
#endif

// The file of a first start, line by line.
QByteArray lines(const std::vector<const char *> &each)
{
    // Every line gets the platform line ending, the last one included; an empty string gives a
    // blank line.
    QByteArray file;
    for (const char *line : each)
        file += QByteArray(line) + kEol;
    return file;
}

QByteArray firstStartFile()
{
    // The on-top names follow the order of the onTop array used by the rows below: FrmMain is
    // index 0, FrmMap 1, FrmChat 2, FrmExam 3 and FrmOption 4.
    return lines({"[keys]", "chat=Ctrl+Shift+F7", "exam=Ctrl+Shift+F8", "", "[on-top]", "FrmMain=false",
                  "FrmMap=false", "FrmChat=false", "FrmExam=false", "FrmOption=false"});
}

// The bytes of a literal, NUL bytes in it included.
template <std::size_t N>
QByteArray bytesOf(const char (&literal)[N])
{
    // N - 1 drops the literal's terminating NUL. Passing the array as a plain char pointer would
    // stop at the first embedded NUL, which the binary-noise rows depend on.
    return QByteArray(literal, N - 1);
}

Choices with(const std::function<void(Choices &)> &change)
{
    // The first start's choices serve as the base, so a data row states only what differs from
    // them.
    Choices c;
    change(c);
    return c;
}

// One press of a lookup window's key, and what it must do.
struct Press {
    quint64 own;    // the key's window, 0 when not shown
    quint64 active; // the window active at the press
    // This is true in the rows below only for the chat and exam windows (C, E); the main window M
    // counts as a window to return to.
    bool activeIsLookup;
    bool giveBack; // expected: false, the window brought forward
    quint64 to;    // expected, when giving back
};

// Windows of the rows below: the game, another program, the main window,
// the chat and exam windows.
constexpr quint64 G = 0x100, O = 0x200, M = 0x300, C = 0x400, E = 0x500;

} // namespace

// This lets the data tables carry whole Choices values through addColumn and QFETCH.
Q_DECLARE_METATYPE(Choices)
Q_DECLARE_METATYPE(std::vector<Press>)

class TestChoices : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void keyText_data();
    void keyText();
    void noKey_data();
    void noKey();

    void firstStartFileBytes();
    void parse_data();
    void parse();
    void readsOnlyPlainFilesOfBoundedSize_data();
    void readsOnlyPlainFilesOfBoundedSize();
    void roundTrip_data();
    void roundTrip();
    void qsettingsReadsWhatIsWritten_data();
    void qsettingsReadsWhatIsWritten();
    void readsWhatQSettingsWrites();
    void writeKeepsTheKeysOnDisk();
    void writeLeavesNoOtherFile();
    void writeLeavesAnEditedFileThatSaysTheSame();

    void focusReturn_data();
    void focusReturn();
};

// The columns are the text read, the Qt key and modifiers it must give, the text written back, the
// X11 keysym and the Windows virtual key and modifier flags. In the rows, Alt is 0x1, Ctrl 0x2,
// Shift 0x4 and Meta 0x8, so Ctrl+Shift gives 0x6 and all four give 0xf.
void TestChoices::keyText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("written"); // Qt's portable text
    QTest::addColumn<uint>("keysym");
    QTest::addColumn<uint>("virtualKey");
    QTest::addColumn<uint>("windowsModifiers");

    const int ctrlShift = int(Qt::ControlModifier | Qt::ShiftModifier);
    QTest::newRow("chat's first-start key") << "Ctrl+Shift+F7" << int(Qt::Key_F7) << ctrlShift
                                            << "Ctrl+Shift+F7" << 0xffc4u << 0x76u << 0x6u;
    QTest::newRow("exam's first-start key") << "Ctrl+Shift+F8" << int(Qt::Key_F8) << ctrlShift
                                            << "Ctrl+Shift+F8" << 0xffc5u << 0x77u << 0x6u;
    // Letter case is ignored on reading; the written text always uses the case of the "written"
    // column.
    QTest::newRow("letter case aside") << "cTRL+sHIFT+f9" << int(Qt::Key_F9) << ctrlShift << "Ctrl+Shift+F9"
                                       << 0xffc6u << 0x78u << 0x6u;
    // Whatever order the modifiers are typed in, they are written back as Meta+Ctrl+Alt+Shift.
    QTest::newRow("modifiers in any order") << "Shift+Alt+Ctrl+Meta+F10" << int(Qt::Key_F10)
        << int(Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)
        << "Meta+Ctrl+Alt+Shift+F10" << 0xffc7u << 0x79u << 0xfu;
    QTest::newRow("no modifier") << "F1" << int(Qt::Key_F1) << 0 << "F1" << 0xffbeu << 0x70u << 0x0u;
    QTest::newRow("F24, the last Windows has") << "Ctrl+F24" << int(Qt::Key_F24) << int(Qt::ControlModifier)
                                               << "Ctrl+F24" << 0xffd5u << 0x87u << 0x2u;
    // The lower-case letter is read as Qt::Key_A and written as "A". The keysym column holds the
    // lower-case value, while the virtual key is the same as the written letter's.
    QTest::newRow("a letter: X names it unshifted") << "Alt+a" << int(Qt::Key_A) << int(Qt::AltModifier)
                                                    << "Alt+A" << 0x61u << 0x41u << 0x1u;
    QTest::newRow("Z") << "Ctrl+Alt+Z" << int(Qt::Key_Z) << int(Qt::ControlModifier | Qt::AltModifier)
                       << "Ctrl+Alt+Z" << 0x7au << 0x5au << 0x3u;
    QTest::newRow("a digit") << "Ctrl+0" << int(Qt::Key_0) << int(Qt::ControlModifier) << "Ctrl+0" << 0x30u
                             << 0x30u << 0x2u;
    QTest::newRow("9") << "Meta+9" << int(Qt::Key_9) << int(Qt::MetaModifier) << "Meta+9" << 0x39u << 0x39u
                       << 0x8u;
    QTest::newRow("Space") << "Ctrl+Space" << int(Qt::Key_Space) << int(Qt::ControlModifier) << "Ctrl+Space"
                           << 0x20u << 0x20u << 0x2u;
    QTest::newRow("Esc") << "Shift+esc" << int(Qt::Key_Escape) << int(Qt::ShiftModifier) << "Shift+Esc"
                         << 0xff1bu << 0x1bu << 0x4u;
    QTest::newRow("Return") << "Ctrl+Return" << int(Qt::Key_Return) << int(Qt::ControlModifier)
                            << "Ctrl+Return" << 0xff0du << 0x0du << 0x2u;
    // The keypad Enter has its own keysym, but Windows gives it the same virtual key as Return
    // (0x0d), so the two keys cannot be told apart there.
    QTest::newRow("Enter, the keypad's: Return to Windows") << "Ctrl+Enter" << int(Qt::Key_Enter)
        << int(Qt::ControlModifier) << "Ctrl+Enter" << 0xff8du << 0x0du << 0x2u;
    QTest::newRow("Ins") << "Ctrl+Ins" << int(Qt::Key_Insert) << int(Qt::ControlModifier) << "Ctrl+Ins"
                         << 0xff63u << 0x2du << 0x2u;
    QTest::newRow("Del") << "Ctrl+Del" << int(Qt::Key_Delete) << int(Qt::ControlModifier) << "Ctrl+Del"
                         << 0xffffu << 0x2eu << 0x2u;
    QTest::newRow("PgUp") << "Alt+PgUp" << int(Qt::Key_PageUp) << int(Qt::AltModifier) << "Alt+PgUp"
                          << 0xff55u << 0x21u << 0x1u;
    QTest::newRow("PgDown") << "Alt+PgDown" << int(Qt::Key_PageDown) << int(Qt::AltModifier) << "Alt+PgDown"
                            << 0xff56u << 0x22u << 0x1u;
    QTest::newRow("Print") << "Print" << int(Qt::Key_Print) << 0 << "Print" << 0xff61u << 0x2cu << 0x0u;
    QTest::newRow("Pause") << "Ctrl+Pause" << int(Qt::Key_Pause) << int(Qt::ControlModifier) << "Ctrl+Pause"
                           << 0xff13u << 0x13u << 0x2u;
    QTest::newRow("ScrollLock") << "ScrollLock" << int(Qt::Key_ScrollLock) << 0 << "ScrollLock" << 0xff14u
                                << 0x91u << 0x0u;
    QTest::newRow("an arrow") << "Ctrl+Shift+Left" << int(Qt::Key_Left) << ctrlShift << "Ctrl+Shift+Left"
                              << 0xff51u << 0x25u << 0x6u;
    QTest::newRow("Backspace") << "Ctrl+Backspace" << int(Qt::Key_Backspace) << int(Qt::ControlModifier)
                               << "Ctrl+Backspace" << 0xff08u << 0x08u << 0x2u;
    QTest::newRow("Tab") << "Ctrl+Tab" << int(Qt::Key_Tab) << int(Qt::ControlModifier) << "Ctrl+Tab"
                         << 0xff09u << 0x09u << 0x2u;
    QTest::newRow("Home") << "Ctrl+Home" << int(Qt::Key_Home) << int(Qt::ControlModifier) << "Ctrl+Home"
                          << 0xff50u << 0x24u << 0x2u;
    QTest::newRow("End") << "Ctrl+End" << int(Qt::Key_End) << int(Qt::ControlModifier) << "Ctrl+End"
                         << 0xff57u << 0x23u << 0x2u;
}

void TestChoices::keyText()
{
    QFETCH(QString, text);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, written);
    QFETCH(uint, keysym);
    QFETCH(uint, virtualKey);
    QFETCH(uint, windowsModifiers);
    // fromText returns an optional, and the QVERIFY stops the row before the dereferences below
    // when the text was rejected.
    const auto read = HotKey::fromText(text);
    QVERIFY(read);
    QCOMPARE(read->key, key);
    QCOMPARE(int(read->modifiers), modifiers);
    QCOMPARE(read->text(), written);
    QCOMPARE(read->x11Keysym(), keysym);
    QCOMPARE(read->windowsVirtualKey(), virtualKey);
    QCOMPARE(read->windowsModifiers(), windowsModifiers);
    // The text written reads as the same key.
    QCOMPARE(HotKey::fromText(written), read);
}

// The rows accept only the exact form keyText uses: no blanks, a single key after distinct
// modifiers, F1 to F24 without leading zeros, ASCII letters and digits, and names only as Qt
// writes them.
void TestChoices::noKey_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("modifiers without a key") << "Ctrl+Shift";
    QTest::newRow("a '+' at the end") << "Ctrl+Shift+";
    QTest::newRow("a '+' first") << "+F7";
    // The '+' serves only as a separator, so it cannot also be the key.
    QTest::newRow("the '+' key") << "Ctrl++";
    QTest::newRow("a modifier misspelt") << "Ctrl+Shft+F7";
    QTest::newRow("a modifier's other name") << "Control+F7";
    QTest::newRow("a modifier twice") << "Ctrl+Ctrl+F7";
    QTest::newRow("F0") << "Ctrl+Shift+F0";
    QTest::newRow("F25, which Windows lacks") << "Ctrl+Shift+F25";
    QTest::newRow("F35") << "Ctrl+Shift+F35";
    QTest::newRow("F with a leading zero") << "Ctrl+Shift+F07";
    QTest::newRow("F with more after it") << "Ctrl+Shift+F7x";
    QTest::newRow("two letters") << "Ctrl+FF";
    QTest::newRow("a sign") << "Ctrl+F-7";
    QTest::newRow("blanks inside") << "Ctrl + Shift + F7";
    QTest::newRow("a blank before") << " Ctrl+Shift+F7";
    QTest::newRow("a blank after") << "Ctrl+Shift+F7 ";
    QTest::newRow("a second chord") << "Ctrl+Shift+F7, Ctrl+Shift+F8";
    QTest::newRow("punctuation") << "Ctrl+,";
    QTest::newRow("a letter outside A to Z") << "Ctrl+é";
    QTest::newRow("a full-width F7") << "Ctrl+Shift+Ｆ７";
    QTest::newRow("a keypad key") << "Num+5";
    // "Esc" and "PgUp" are accepted, but the longer names "Escape" and "PageUp" are not.
    QTest::newRow("a name Qt does not write") << "Ctrl+Escape";
    QTest::newRow("PageUp") << "Ctrl+PageUp";
    QTest::newRow("a lock key") << "Ctrl+CapsLock";
    QTest::newRow("Menu") << "Ctrl+Menu";
    QTest::newRow("a media key") << "Volume Up";
    QTest::newRow("a modifier alone") << "Ctrl";
    QTest::newRow("a word") << "chat";
}

void TestChoices::noKey()
{
    QFETCH(QString, text);
    QCOMPARE(HotKey::fromText(text), std::nullopt);
}

// The first start's choices must format to exactly these bytes, with this platform's line ending.
void TestChoices::firstStartFileBytes()
{
    QCOMPARE(ChoicesFile::format(Choices()), firstStartFile());
}

// The with() rows name only the fields that differ from the first start's choices.
void TestChoices::parse_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Choices>("choices");

    const Choices defaults;
    QTest::newRow("empty") << QByteArray() << defaults;
    QTest::newRow("the first start's file") << firstStartFile() << defaults;
    // Values not named in the file keep the first start's value, so onTop becomes false, false,
    // true, false, true: FrmChat and FrmOption are on top.
    QTest::newRow("other keys, windows on top")
        << QByteArray("[keys]\nchat=Alt+F1\nexam=Alt+F2\n[on-top]\nFrmChat=true\nFrmOption=true\n")
        << with([](Choices &c) {
               c.chatKey = "Alt+F1";
               c.examKey = "Alt+F2";
               c.onTop = {false, false, true, false, true};
           });
    // The byte-order mark is skipped, and a lone CR ends a line just as CR LF and LF do.
    QTest::newRow("CR LF, CR alone, a byte-order mark")
        << QByteArray("\xef\xbb\xbf[keys]\r\nchat=Alt+F1\rexam=Alt+F2\r\n\r\n[on-top]\r\nFrmMain=true\r\n")
        << with([](Choices &c) {
               c.chatKey = "Alt+F1";
               c.examKey = "Alt+F2";
               c.onTop[0] = true;
           });
    // Section and entry names match in any letter case, and blanks or tabs around brackets, names
    // and values are trimmed.
    QTest::newRow("names in any letter case, blanks around")
        << QByteArray("  [ KEYS ]  \n  Chat = Alt+F1  \n[On-Top]\n frmmap\t=\tTRUE\n")
        << with([](Choices &c) {
               c.chatKey = "Alt+F1";
               c.onTop[1] = true;
           });
    QTest::newRow("missing entries keep the first start's")
        << QByteArray("[keys]\nexam=Alt+F2\n") << with([](Choices &c) { c.examKey = "Alt+F2"; });
    // An empty or all-blank value gives an empty key rather than the first start's key.
    QTest::newRow("an empty value is no key") << QByteArray("[keys]\nchat=\nexam=  \n")
                                              << with([](Choices &c) { c.chatKey = c.examKey = ""; });
    // Parsing does not check the text with HotKey; a key text is stored even when no key can be
    // read from it.
    QTest::newRow("a value that names no key is kept as written")
        << QByteArray("[keys]\nchat=Ctrl+Shft+F7\nexam=Ctrl+Shift+F99\n") << with([](Choices &c) {
               c.chatKey = "Ctrl+Shft+F7";
               c.examKey = "Ctrl+Shift+F99";
           });
    // ';' or '#' begins a comment at the start of a line, and ';' also begins one after a section
    // heading or a value.
    QTest::newRow("comments: whole lines and after a value")
        << QByteArray("; the keys\n# and their windows\n[keys] ; the section\nchat=Alt+F1   ; the chosen key\n")
        << with([](Choices &c) { c.chatKey = "Alt+F1"; });
    QTest::newRow("quotes keep ';' and blanks")
        << QByteArray("[keys]\nchat=\"Alt+F1;x \"\nexam=\" Alt+F2\" ; after\n") << with([](Choices &c) {
               c.chatKey = "Alt+F1;x ";
               c.examKey = " Alt+F2";
           });
    QTest::newRow("escapes as QSettings reads them")
        << QByteArray("[keys]\nchat=A\\x6ct+F1\nexam=\\\"\\\\\\t\\101\\q\n")
        << with([](Choices &c) {
               c.chatKey = "Alt+F1";
               c.examKey = "\"\\\tA";
           });
    // A comma does not split the value into a list; the whole text is kept as one key text.
    QTest::newRow("a comma stays in the text") << QByteArray("[keys]\nchat=Ctrl+Shift+F7, Ctrl+Shift+F8\n")
                                               << with([](Choices &c) { c.chatKey = "Ctrl+Shift+F7, Ctrl+Shift+F8"; });
    // A repeated section continues the earlier one, and the later line wins: chat becomes Alt+F3,
    // and FrmMain ends up false again.
    QTest::newRow("the later of two lines counts")
        << QByteArray("[keys]\nchat=Alt+F1\n[on-top]\nFrmMain=true\n[keys]\nchat=Alt+F3\n[on-top]\nFrmMain=false\n")
        << with([](Choices &c) { c.chatKey = "Alt+F3"; });
    // Only "1" and "true" in any case read as true; "yes", "2" and "0" all give false.
    QTest::newRow("on-top values") << QByteArray("[on-top]\nFrmMain=1\nFrmMap=True\nFrmChat=yes\nFrmExam=2\n"
                                                 "FrmOption=0\n")
                                   << with([](Choices &c) { c.onTop = {true, true, false, false, false}; });
    // An unreadable value sets the entry to false rather than keeping the true read before it.
    QTest::newRow("an unreadable on-top value undoes an earlier one")
        << QByteArray("[on-top]\nFrmChat=true\nFrmChat=on\n") << defaults;
    // An entry counts only under its own section: keys only under [keys] and window names only
    // under [on-top].
    QTest::newRow("entries outside their sections")
        << QByteArray("chat=Alt+F1\nFrmMain=true\n[General]\nexam=Alt+F2\n[on-top]\nchat=Alt+F3\n"
                      "[keys]\nFrmChat=true\n")
        << defaults;
    QTest::newRow("unknown entries and sections") << QByteArray("[keys]\nmap=Alt+F1\n[colours]\nchat=Alt+F2\n"
                                                                "[on-top]\nFrmOther=true\n")
                                                  << defaults;
    // A heading missing its ']' opens an unknown section, so every entry after it is ignored until
    // the next valid heading.
    QTest::newRow("a broken section heading starts an unknown section")
        << QByteArray("[keys]\nchat=Alt+F1\n[on-top\nexam=Alt+F2\nFrmMain=true\n")
        << with([](Choices &c) { c.chatKey = "Alt+F1"; });
    QTest::newRow("lines without '=' are passed over")
        << QByteArray("[keys]\nchat Alt+F1\nexam=Alt+F2\n") << with([](Choices &c) { c.examKey = "Alt+F2"; });
    // 300 characters are cut down to kMaxKeyText characters, not dropped.
    QTest::newRow("a key text cut to its longest")
        << QByteArray("[keys]\nchat=") + QByteArray(300, 'x') + "\n"
        << with([](Choices &c) { c.chatKey = QString(int(ChoicesFile::kMaxKeyText), QLatin1Char('x')); });
    QTest::newRow("binary noise") << bytesOf("\x00\xff\x01[\x80=\xfe\n=\n[]\n\x00=\x00") << defaults;
    QTest::newRow("UTF-16, which is read as no entry")
        << bytesOf("\xff\xfe[\0k\0e\0y\0s\0]\0\n\0c\0h\0a\0t\0=\0A\0l\0t\0+\0F\0\x31\0") << defaults;
    // A file over kMaxSize is ignored as a whole, even a valid entry at its start.
    QTest::newRow("over the largest size")
        << QByteArray("[keys]\nchat=Alt+F1\n") + QByteArray(ChoicesFile::kMaxSize, ';') << defaults;
}

void TestChoices::parse()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Choices, choices);
    const Choices read = ChoicesFile::parse(bytes);
    QCOMPARE(read.chatKey, choices.chatKey);
    QCOMPARE(read.examKey, choices.examKey);
    // Each window is compared on its own, so a failure names the window that differs.
    for (std::size_t i = 0; i < Choices::kWindows.size(); ++i)
        QVERIFY2(read.onTop[i] == choices.onTop[i], Choices::kWindows[i]);
}

// The read column is false where the first start's choices are expected instead of the file's.
void TestChoices::readsOnlyPlainFilesOfBoundedSize_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("read"); // false: the first start's choices
    QTest::newRow("missing") << "missing" << false;
    QTest::newRow("a plain file") << "plain" << true;
    QTest::newRow("a plain file of the largest size") << "largest" << true;
    QTest::newRow("one byte over") << "over" << false;
    QTest::newRow("a folder") << "folder" << false;
#ifndef Q_OS_WIN
    // Opening a FIFO for reading can block until a writer appears, so it must never be read.
    QTest::newRow("a FIFO, which would never end") << "fifo" << false;
    QTest::newRow("a link to a plain file") << "link" << true;
#endif
}

void TestChoices::readsOnlyPlainFilesOfBoundedSize()
{
    QFETCH(QString, kind);
    QFETCH(bool, read);
    QTemporaryDir dir;
    const QString path = dir.filePath(QLatin1String(ChoicesFile::kFileName));
    const QByteArray entry = "[keys]\nchat=Alt+F1\n";
    const auto writeFile = [](const QString &at, const QByteArray &bytes) {
        QFile file(at);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    };
    if (kind == "plain") {
        writeFile(path, entry);
    } else if (kind == "largest" || kind == "over") {
        // The entry takes 19 bytes, and ';' comment bytes pad the file to exactly kMaxSize, or to
        // one byte over it, with the entry still readable at the front.
        const qsizetype size = ChoicesFile::kMaxSize + (kind == "over" ? 1 : 0);
        writeFile(path, entry + QByteArray(size - entry.size(), ';'));
    } else if (kind == "folder") {
        QVERIFY(QDir().mkpath(path));
#ifndef Q_OS_WIN
    } else if (kind == "fifo") {
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == "link") {
        writeFile(dir.filePath("elsewhere.ini"), entry);
        QVERIFY(QFile::link(dir.filePath("elsewhere.ini"), path));
#endif
    }
    // The entry sets only the chat key, so that key alone shows whether the file was read.
    QCOMPARE(ChoicesFile::read(path).chatKey, read ? QString("Alt+F1") : QString(Choices::kDefaultChatKey));
}

// Each case holds text that a naive writer would lose: blanks at the ends, quotes, backslashes,
// comment and list signs, control characters, NUL and a character beyond 16 bits.
void TestChoices::roundTrip_data()
{
    QTest::addColumn<Choices>("choices");
    QTest::newRow("first start") << Choices();
    QTest::newRow("every window on top") << with([](Choices &c) { c.onTop.fill(true); });
    QTest::newRow("no keys") << with([](Choices &c) { c.chatKey = c.examKey = ""; });
    QTest::newRow("blanks at the ends") << with([](Choices &c) {
        c.chatKey = " Ctrl+F1";
        c.examKey = "Ctrl+F2\t";
    });
    QTest::newRow("quotes, backslashes, comment and list signs") << with([](Choices &c) {
        c.chatKey = "\"a\\b\";c,d=e";
        c.examKey = "#;";
    });
    // A hex or octal escape written for a control character must not take in the digit that
    // follows it, such as the "1" after \x01 or the "0" after the NUL.
    QTest::newRow("control characters, and hex digits after them") << with([](Choices &c) {
        c.chatKey = QString::fromUtf16(u"\x01" "1\x7f" "f\a\b\f\n\r\t\v");
        c.examKey = QString(QChar(0)) + "0";
    });
    QTest::newRow("Chinese, and a character beyond 16 bits") << with([](Choices &c) {
        c.chatKey = "聊天窗口";
        c.examKey = QString::fromUtf8("\xf0\x9f\x8e\xae F7");
    });
}

void TestChoices::roundTrip()
{
    QFETCH(Choices, choices);
    const QByteArray written = ChoicesFile::format(choices);
    // The first check requires format and parse to agree. The second requires formatting to be
    // stable, so rewriting unchanged choices gives the same bytes.
    QCOMPARE(ChoicesFile::parse(written), choices);
    QCOMPARE(ChoicesFile::format(ChoicesFile::parse(written)), written);
}

void TestChoices::qsettingsReadsWhatIsWritten_data()
{
    // QSettings is held to the same values the round trip uses.
    roundTrip_data();
}

void TestChoices::qsettingsReadsWhatIsWritten()
{
    QFETCH(Choices, choices);
    QTemporaryDir dir;
    const QString path = dir.filePath(QLatin1String(ChoicesFile::kFileName));
    QVERIFY(ChoicesFile::write(path, choices));
    const QSettings settings(path, QSettings::IniFormat);
    QCOMPARE(settings.status(), QSettings::NoError);
    QCOMPARE(settings.value("keys/chat").toString(), choices.chatKey);
    QCOMPARE(settings.value("keys/exam").toString(), choices.examKey);
    for (std::size_t i = 0; i < Choices::kWindows.size(); ++i) {
        const QVariant value = settings.value(QStringLiteral("on-top/") + Choices::kWindows[i]);
        // On-top values are compared as strings, so the file must hold exactly "true" or "false".
        QCOMPARE(value.toString(), choices.onTop[i] ? QString("true") : QString("false"));
    }
}

void TestChoices::readsWhatQSettingsWrites()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QLatin1String(ChoicesFile::kFileName));
    Choices expected;
    // This value holds a leading blank, quotes, ';', a comma, Chinese and a tab, all of which
    // QSettings must quote or escape when it writes.
    expected.chatKey = " \"Alt+F1\";, 聊天\t";
    expected.examKey = "";
    expected.onTop = {true, false, true, false, true};
    {
        // QSettings writes the file when it is destroyed at the end of this block, so the file is
        // complete before it is read below.
        QSettings settings(path, QSettings::IniFormat);
        settings.setValue("keys/chat", expected.chatKey);
        settings.setValue("keys/exam", expected.examKey);
        for (std::size_t i = 0; i < Choices::kWindows.size(); ++i)
            settings.setValue(QStringLiteral("on-top/") + Choices::kWindows[i], expected.onTop[i]);
    }
    QCOMPARE(ChoicesFile::read(path), expected);
}

void TestChoices::writeKeepsTheKeysOnDisk()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QLatin1String(ChoicesFile::kFileName));
    Choices running;
    // Only FrmChat is on top in the running choices.
    running.onTop[2] = true;
    // No file yet: the keys as the program holds them.
    QVERIFY(ChoicesFile::write(path, running));
    QCOMPARE(ChoicesFile::read(path), running);

    // The player edits the keys while the program runs; its next write
    // keeps them, and writes its own places on top.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[keys]\nchat=Alt+F11\nexam=\n[on-top]\nFrmChat=false\nFrmMain=true\n");
    file.close();
    running.onTop[3] = true;
    // The write takes the keys from the file on disk and the on-top values from the running
    // choices, so the file's FrmMain=true and FrmChat=false are replaced.
    QVERIFY(ChoicesFile::write(path, running));
    Choices expected = running;
    expected.chatKey = "Alt+F11";
    expected.examKey = "";
    QCOMPARE(ChoicesFile::read(path), expected);

    // A file that cannot be read (over the size) has no keys to keep.
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The padding pushes the file over kMaxSize, so it cannot be read, and the running choices'
    // own keys are written.
    file.write("[keys]\nchat=Alt+F12\n" + QByteArray(ChoicesFile::kMaxSize, ';'));
    file.close();
    QVERIFY(ChoicesFile::write(path, running));
    QCOMPARE(ChoicesFile::read(path), running);
}

void TestChoices::writeLeavesAnEditedFileThatSaysTheSame()
{
    // The file is written at every close: a file the player wrote by hand,
    // with comments, lines the program does not know and a misspelt name,
    // stays byte for byte while it says what the program would write; the
    // first choice that changes writes the program's own file.
    QTemporaryDir dir;
    const QString path = dir.filePath(QLatin1String(ChoicesFile::kFileName));
    const QByteArray edited = "; my keys\n[keys]\nchat=Alt+F11   ; the old one was taken\n"
                              "caht=Alt+F1\n[on-top]\nFrmChat=true\n[notes]\nsee=the forum\n";
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(edited);
    file.close();
    // Reading the file gives exactly what it says, so formatting these choices would say the same
    // thing and the write leaves the bytes untouched.
    Choices running = ChoicesFile::read(path);
    QCOMPARE(running.chatKey, QStringLiteral("Alt+F11"));
    QVERIFY(ChoicesFile::write(path, running));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), edited);
    file.close();

    // One changed choice makes the write replace the player's file with format()'s output,
    // dropping its comments, unknown lines and misspelt entry.
    running.onTop[0] = true;
    QVERIFY(ChoicesFile::write(path, running));
    QCOMPARE(ChoicesFile::read(path), running);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), ChoicesFile::format(running));
}

void TestChoices::writeLeavesNoOtherFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QLatin1String(ChoicesFile::kFileName));
    QVERIFY(ChoicesFile::write(path, Choices()));
    QVERIFY(ChoicesFile::write(path, Choices()));
    // The entry list includes hidden files, so a leftover temporary or backup file beside the
    // choices file would fail this check.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{ChoicesFile::kFileName});
    // Where nothing can be written, nothing is.
    QVERIFY(!ChoicesFile::write(dir.filePath("missing folder/marshveil.ini"), Choices()));
    // A folder where the file should be makes the write fail, just as a missing parent folder
    // does.
    QVERIFY(QDir().mkpath(dir.filePath("a folder/marshveil.ini")));
    QVERIFY(!ChoicesFile::write(dir.filePath("a folder/marshveil.ini"), Choices()));
}

// Each row is one run of presses through a single FocusReturn, so what one press remembers affects
// the presses after it.
void TestChoices::focusReturn_data()
{
    QTest::addColumn<std::vector<Press>>("presses");
    // {own, active, activeIsLookup, giveBack, to}
    QTest::newRow("from the game and back")
        << std::vector<Press>{{0, G, false, false, 0}, {C, C, true, true, G}};
    // A press made from the game remembers the game again each time, even while the chat window is
    // shown.
    QTest::newRow("again and again: each time back to the game")
        << std::vector<Press>{{0, G, false, false, 0}, {C, C, true, true, G}, {C, G, false, false, 0},
                              {C, C, true, true, G}};
    // The exam key pressed while the chat window is active keeps the game remembered, so it is the
    // game the exam window gives the focus back to.
    QTest::newRow("the other window's key meanwhile")
        << std::vector<Press>{{0, G, false, false, 0}, {0, C, true, false, 0}, {E, E, true, true, G}};
    QTest::newRow("the first window's key after the other's")
        << std::vector<Press>{{0, G, false, false, 0}, {0, C, true, false, 0}, {C, E, true, false, 0},
                              {C, C, true, true, G}};
    // The other program, active at the second press, replaces the game as the window to return to.
    QTest::newRow("the player went to another program in between")
        << std::vector<Press>{{0, G, false, false, 0}, {C, O, false, false, 0}, {C, C, true, true, O}};
    QTest::newRow("from the program's own main window")
        << std::vector<Press>{{0, M, false, false, 0}, {C, C, true, true, M}};
    QTest::newRow("nothing to give back: the window is brought forward")
        << std::vector<Press>{{C, C, true, false, 0}};
    // With no active window reported there is nothing to remember, so the later press only brings
    // its window forward.
    QTest::newRow("the system says nothing of the active window")
        << std::vector<Press>{{0, 0, false, false, 0}, {C, 0, false, false, 0}};
    // A lookup window is remembered when nothing else is, so the exam key gives the focus back to
    // the chat window.
    QTest::newRow("from a lookup window with nothing remembered: back to it")
        << std::vector<Press>{{0, C, true, false, 0}, {E, E, true, true, C}};
    QTest::newRow("a window never gives the focus back to itself")
        << std::vector<Press>{{0, C, true, false, 0}, {C, C, true, false, 0}};
}

void TestChoices::focusReturn()
{
    QFETCH(std::vector<Press>, presses);
    FocusReturn focus;
    for (std::size_t i = 0; i < presses.size(); ++i) {
        const Press &p = presses[i];
        // One FocusReturn keeps its memory across all the presses in a row.
        const FocusReturn::Step step = focus.pressed(p.own, p.active, p.activeIsLookup);
        const QByteArray where = "press " + QByteArray::number(qulonglong(i + 1));
        QVERIFY2(step.giveBack == p.giveBack, where.constData());
        // The target is checked only when a give-back is expected; otherwise step.to is not
        // compared.
        if (p.giveBack)
            QVERIFY2(step.to == p.to, where.constData());
    }
}

// The test shows no window, so it runs without a QApplication.
QTEST_APPLESS_MAIN(TestChoices)
#include "tst_choices.moc"
