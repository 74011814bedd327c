// The map list comes in the order of the system's text collation. A test
// whose cases expect a Chinese system's order, pinyin, calls this from its
// class's static initMain(), which runs before the application object, so
// that it runs under the zh_CN.UTF-8 locale whatever locale it was started
// in. On Windows the system's language is Wine's, which the test runner
// sets (scripts/win64/wine-run: zh_CN.UTF-8 unless MARSHVEIL_WINE_LOCALE
// names another).
#pragma once

#include <QByteArray>

inline void runAsOnAChineseSystem()
{
    qputenv("LC_ALL", QByteArray("zh_CN.UTF-8"));
}
