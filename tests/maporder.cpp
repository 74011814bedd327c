// Prints the map list the program makes of a map folder's files, in its
// order, under the system's language settings as this program finds them
// (on Linux LC_ALL, LC_COLLATE, LANG; on Windows the system's own):
//
//   maporder FILE...
//
// one map name a line, in UTF-8. For the test of that order under several
// locales (tst_mapcatalogue) and the Windows end-to-end run, which takes the
// first and the last map of the list so.
#include "maptools/MapCatalogue.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList files = app.arguments().mid(1);
    for (const QString &name : MapCatalogue::mapNames(files)) {
        const QByteArray line = name.toUtf8() + '\n';
        std::fwrite(line.constData(), 1, std::size_t(line.size()), stdout);
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
