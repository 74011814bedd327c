// Where the main window's credit labels lead, without a window.
#include "tools/Links.h"

#include <QTest>

class TestLinks : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void target_data();
    void target();
};

// Besides the eight labels, -1 and 8 lie just outside them and must give no target at all.
void TestLinks::target_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("scheme"); // empty: the label opens nothing

    QTest::newRow("signature") << 0 << "https";
    QTest::newRow("home page") << 1 << "https";
    QTest::newRow("forum") << 2 << "https";
    QTest::newRow("mail") << 3 << "mailto";
    QTest::newRow("messenger group: plain") << 4 << "";
    QTest::newRow("messenger: plain") << 5 << "";
    QTest::newRow("data source") << 6 << "https";
    QTest::newRow("first published") << 7 << "https";
    QTest::newRow("below the array") << -1 << "";
    QTest::newRow("past the array") << 8 << "";
}

void TestLinks::target()
{
    QFETCH(int, index);
    QFETCH(QString, scheme);
    const auto url = linkTarget(index);
    // linkTarget returns an optional that holds a URL exactly when the row expects a scheme.
    QCOMPARE(url.has_value(), !scheme.isEmpty());
    if (url) {
        QVERIFY(url->isValid());
        QCOMPARE(url->scheme(), scheme);
    }
}

// No application object is created, since linkTarget needs no widgets.
QTEST_APPLESS_MAIN(TestLinks)
#include "tst_links.moc"
