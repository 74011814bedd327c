// Docking a window to a screen corner, and the file-exists test.
#include "core/Placement.h"
#include "core/PlainFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

// A window that only records where it was put.
class FakeWindow : public Placeable {
public:
    // Records each placement instead of moving anything; width and height are fixed at
    // construction.
    FakeWindow(double w, double h) : width(w), height(h) {}
    double Width() const override { return width; }
    double Height() const override { return height; }
    void setLeft(double twips) override { left = twips; order += QLatin1Char('L'); }
    void setTop(double twips) override { top = twips; order += QLatin1Char('T'); }
    double width, height;
    // Both start at -1, so a row where nothing is placed expects -1 for left and top.
    double left = -1, top = -1;
    // Gets 'L' or 'T' per setter call: empty means the window was never moved, and the text gives
    // the call order.
    QString order;
};

// Screen size in twips, shared by every corner and centring row.
const QSizeF kScreen(15360, 11520);

} // namespace

class TestPlacement : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void corners_data();
    void corners();
    void leftBeforeTop();
    void centred_data();
    void centred();
    void fileExists_data();
    void fileExists();
    void emptyPathIsNoFile();
};

void TestPlacement::corners_data()
{
    QTest::addColumn<int>("locked");
    QTest::addColumn<int>("corner");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<bool>("moves");
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("top");

    // Corner 0 is bottom right, 1 top right, 2 bottom left and 3 top left: here left = 15360 -
    // 5790 = 9570 and top = 11520 - 5790 = 5330.
    QTest::newRow("bottom right") << 1 << 0 << 5790.0 << 5790.0 << true << 9570.0 << 5330.0;
    QTest::newRow("top right") << 1 << 1 << 5790.0 << 5790.0 << true << 9570.0 << 0.0;
    QTest::newRow("bottom left") << 1 << 2 << 5790.0 << 5790.0 << true << 0.0 << 5330.0;
    QTest::newRow("top left") << 1 << 3 << 5790.0 << 5790.0 << true << 0.0 << 0.0;
    // No clamping: left = 15360 - 20000 = -4640, off the screen's left edge.
    QTest::newRow("larger than the screen")
        << 1 << 0 << 20000.0 << 12000.0 << true << -4640.0 << -880.0;
    // Fractional sizes pass through unrounded: left = 15360 - 100.5 = 15259.5.
    QTest::newRow("no rounding of its own") << 1 << 0 << 100.5 << 0.25 << true << 15259.5 << 11119.75;
    // Only a lock flag of exactly 1 moves the window; 0, 2 and -1 leave it alone, as does any
    // corner outside 0 to 3.
    QTest::newRow("unlocked") << 0 << 0 << 5790.0 << 5790.0 << false << -1.0 << -1.0;
    QTest::newRow("lock flag 2") << 2 << 3 << 5790.0 << 5790.0 << false << -1.0 << -1.0;
    QTest::newRow("lock flag -1") << -1 << 3 << 5790.0 << 5790.0 << false << -1.0 << -1.0;
    QTest::newRow("corner 4") << 1 << 4 << 5790.0 << 5790.0 << false << -1.0 << -1.0;
    QTest::newRow("corner -1") << 1 << -1 << 5790.0 << 5790.0 << false << -1.0 << -1.0;
}

void TestPlacement::corners()
{
    QFETCH(int, locked);
    QFETCH(int, corner);
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(bool, moves);
    QFETCH(double, left);
    QFETCH(double, top);

    FakeWindow window(width, height);
    // Both flags are narrowed to 16 bits, the type PlaceAtCorner takes.
    PlaceAtCorner(std::int16_t(locked), std::int16_t(corner), window, kScreen);
    // Whether anything moved is read from the recorded calls, not from the coordinates.
    QCOMPARE(!window.order.isEmpty(), moves);
    QCOMPARE(window.left, left);
    QCOMPARE(window.top, top);
}

void TestPlacement::leftBeforeTop()
{
    FakeWindow window(10, 10);
    // Bottom left sets both coordinates, so both setters run and their order shows.
    PlaceAtCorner(1, 2, window, kScreen);
    QCOMPARE(window.order, QStringLiteral("LT"));
}

void TestPlacement::centred_data()
{
    QTest::addColumn<QSizeF>("window");
    QTest::addColumn<QPointF>("at");

    // Centring halves the space left over: (15360 - 1680) / 2 = 6840 and (11520 - 3480) / 2 =
    // 4020.
    QTest::newRow("the options window") << QSizeF(1680, 3480) << QPointF(6840, 4020);
    // (15360 - 1681) / 2 = 6839.5: the half twip is kept, not rounded.
    QTest::newRow("odd sizes keep the half twip") << QSizeF(1681, 3481) << QPointF(6839.5, 4019.5);
    // A window larger than the screen centres at negative coordinates: (15360 - 20000) / 2 =
    // -2320.
    QTest::newRow("larger than the screen") << QSizeF(20000, 12000) << QPointF(-2320, -240);
}

void TestPlacement::centred()
{
    QFETCH(QSizeF, window);
    QFETCH(QPointF, at);
    QCOMPARE(centredPosition(kScreen, window), at);
}

void TestPlacement::fileExists_data()
{
    QTest::addColumn<QString>("path"); // relative to a folder holding the files below
    QTest::addColumn<bool>("exists");

    QTest::newRow("plain file") << "config.mvd" << true;
    QTest::newRow("read-only file") << "readonly.txt" << true;
    QTest::newRow("missing") << "nothing.mvd" << false;
    QTest::newRow("folder") << "map" << false;
    // A name starting with a dot counts as no file, even though it exists.
    QTest::newRow("hidden file") << ".hidden" << false;
    QTest::newRow("file inside a folder") << "map/a.gif" << true;
    // Wildcards match against the folder's entries and succeed if any match is a plain, visible
    // file.
    QTest::newRow("star matches a file") << "*.mvd" << true;
    QTest::newRow("question mark matches") << "config.mv?" << true;
    // A pattern whose only match is a folder or a hidden file finds nothing.
    QTest::newRow("star matching only a folder") << "ma*" << false;
    QTest::newRow("star matching only a hidden file") << ".hid*" << false;
    QTest::newRow("star in a folder") << "map/*.gif" << true;
    QTest::newRow("star matching nothing") << "*.png" << false;
#ifdef Q_OS_WIN
    // A link made by QFile::link is a shortcut, a file of its own: it is
    // there whether or not what it points at is.
    QTest::newRow("shortcut to a file") << "link.mvd" << true;
    QTest::newRow("shortcut to nothing") << "dangling.mvd" << true;
    // Files with the hidden or system attribute count as absent, like dot files elsewhere.
    QTest::newRow("file with the hidden attribute") << "hidden.txt" << false;
    QTest::newRow("file with the system attribute") << "system.txt" << false;
#else
    // A symbolic link stands for what it points at.
    QTest::newRow("link to a file") << "link.mvd" << true;
    QTest::newRow("link to nothing") << "dangling.mvd" << false;
#endif
}

void TestPlacement::fileExists()
{
    QFETCH(QString, path);
    QFETCH(bool, exists);

    // Each row builds its own fresh folder, deleted when dir goes out of scope.
    QTemporaryDir dir;
    QDir root(dir.path());
    // Opening for writing creates an empty file, closed again when the QFile is destroyed.
    auto touch = [&root](const QString &name) {
        QFile file(root.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    };
    touch(QStringLiteral("config.mvd"));
    touch(QStringLiteral("readonly.txt"));
    // The file is created writable first, then narrowed to owner-read only.
    QFile::setPermissions(root.filePath(QStringLiteral("readonly.txt")), QFile::ReadOwner);
    touch(QStringLiteral(".hidden"));
    QVERIFY(root.mkdir(QStringLiteral("map")));
    touch(QStringLiteral("map/a.gif"));
    QVERIFY(QFile::link(root.filePath(QStringLiteral("config.mvd")),
                        root.filePath(QStringLiteral("link.mvd"))));
    // Points at "gone", which is never created, so this link dangles.
    QVERIFY(QFile::link(root.filePath(QStringLiteral("gone")),
                        root.filePath(QStringLiteral("dangling.mvd"))));
#ifdef Q_OS_WIN
    // Creates the file, then replaces all of its attributes with the single one given.
    const auto setAttribute = [&](const QString &name, DWORD attribute) {
        touch(name);
        QVERIFY(SetFileAttributesW(
            QDir::toNativeSeparators(root.filePath(name)).toStdWString().c_str(), attribute));
    };
    setAttribute(QStringLiteral("hidden.txt"), FILE_ATTRIBUTE_HIDDEN);
    setAttribute(QStringLiteral("system.txt"), FILE_ATTRIBUTE_SYSTEM);
#endif

    // The row's path, wildcards included, is resolved inside the temporary folder.
    QCOMPARE(FileExists(root.filePath(path)), exists);
}

void TestPlacement::emptyPathIsNoFile()
{
    // An empty path is never taken as an existing file.
    QVERIFY(!FileExists(QString()));
}

// Runs the tests with no application object, so they must not need one.
QTEST_APPLESS_MAIN(TestPlacement)
#include "tst_placement.moc"
