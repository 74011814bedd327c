// What Qt's offscreen platform, where most window tests run, cannot do and
// says so with a warning: bring a window to the front, and hand a window's
// size limits on to a window system. On a desktop the same calls do their
// work without a word. A test that makes such a call on purpose names the
// warning just before it; any other warning fails the test.
#pragma once

#include <QByteArray>
#include <QGuiApplication>
#include <QTest>

// `call` is the platform's call that the next step makes: "raise()" or
// "propagateSizeHints()".
inline void expectUnsupportedOffscreen(const char *call)
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        QTest::ignoreMessage(QtWarningMsg, (QByteArray("This plugin does not support ") + call).constData());
}
