// A map picture read as the viewer reads it (MapPicture::read): the
// pictures PictureCheck lets through are decoded by Qt to their size, in
// 32-bit RGB; those it refuses never reach Qt's decoder.
#include "GifPictures.h"
#include "maptools/MapPicture.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QTest>

class TestMapPicture : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        QTest::failOnWarning(QRegularExpression(".*")); // any Qt warning is a fault
    }
    void pictures_data();
    void pictures();
};

void TestMapPicture::pictures_data()
{
    QTest::addColumn<QByteArray>("gif");
    QTest::addColumn<QSize>("size"); // the picture read; no size: refused
    for (const GifPictures::Case &c : GifPictures::cases())
        QTest::newRow(c.name) << c.gif << c.size;
}

void TestMapPicture::pictures()
{
    QFETCH(QByteArray, gif);
    QFETCH(QSize, size);
    QBuffer buffer(&gif);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    const QImage picture = MapPicture::read(buffer);
    QCOMPARE(picture.isNull() ? QSize() : picture.size(), size);
    if (size.isValid())
        QCOMPARE(picture.format(), QImage::Format_RGB32);
}

QTEST_APPLESS_MAIN(TestMapPicture)
#include "tst_mappicture.moc"
