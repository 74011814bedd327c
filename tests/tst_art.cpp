// The artwork built into the program: the same pictures as the PNG files
// the generator writes for the desktop's icon theme, and the windows'
// icons made from them.
#include "TestEnvironment.h"
#include "core/App.h"
#include "app/ApplicationSetup.h"
#include "core/Art.h"

#include <QApplication>
#include <QRegularExpression>
#include <QTest>

class TestArt : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        QTest::failOnWarning(QRegularExpression(".*")); // any Qt warning is a fault
    }
    void builtInIsThePng_data();
    void builtInIsThePng();
    void programIconHasThreeSizes();
};

// Each row pairs a built-in picture with its PNG file in the art folder; an invalid QSize() leaves
// the size unchecked, so only the pixels are compared for those rows.
void TestArt::builtInIsThePng_data()
{
    QTest::addColumn<int>("picture");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("size");

    QTest::newRow("title") << int(Art::Picture::Title) << "title.png" << QSize(380, 364);
    QTest::newRow("program 64") << int(Art::Picture::Program) << "marshveil.png" << QSize(64, 64);
    QTest::newRow("program 32") << int(Art::Picture::Program32) << "marshveil-32.png" << QSize(32, 32);
    QTest::newRow("program 48") << int(Art::Picture::Program48) << "marshveil-48.png" << QSize(48, 48);
    QTest::newRow("map") << int(Art::Picture::Map) << "map.png" << QSize();
    QTest::newRow("chat") << int(Art::Picture::Chat) << "chat.png" << QSize();
    QTest::newRow("exam") << int(Art::Picture::Exam) << "exam.png" << QSize();
    QTest::newRow("option") << int(Art::Picture::Option) << "option.png" << QSize();
}

void TestArt::builtInIsThePng()
{
    QFETCH(int, picture);
    QFETCH(QString, file);
    QFETCH(QSize, size);
    // The enum travels through the data table as an int and is cast back here, so every row must
    // hold a valid Art::Picture value.
    const QImage builtIn = Art::image(Art::Picture(picture));
    const QImage png(QStringLiteral(MARSHVEIL_ART_DIR "/") + file);
    // A missing or unreadable file loads as a null image, which could otherwise compare equal to a
    // null built-in image.
    QVERIFY(!png.isNull());
    if (size.isValid())
        QCOMPARE(builtIn.size(), size);
    // Both sides are converted to ARGB32 first, so that only the pixels count and not the format
    // each image happens to be stored in.
    QCOMPARE(builtIn.convertToFormat(QImage::Format_ARGB32),
             png.convertToFormat(QImage::Format_ARGB32));
}

void TestArt::programIconHasThreeSizes()
{
    setUpApplication();
    const QList<QSize> sizes = QApplication::windowIcon().availableSizes();
    // The comparison fixes the order of the sizes as well as the three sizes themselves.
    QCOMPARE(sizes, (QList<QSize>{{32, 32}, {48, 48}, {64, 64}}));
}

QTEST_MAIN(TestArt)
#include "tst_art.moc"
