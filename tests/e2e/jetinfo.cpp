// Writes a Jet 4.0 info.mvd as players have it, for the end-to-end run:
//
//   jetinfo FILE MAP=SCALE...
//
// with the program's database password, a few chat actions and exam
// questions, and a MapEmendation row for each MAP=SCALE.
#include "Fixtures.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: jetinfo FILE MAP=SCALE...\n");
        return 2;
    }
    FixtureData data;
    data.chat = {
        {QStringLiteral("挥手"), QStringLiteral("/huishou"), QStringLiteral("hs")},
        {QStringLiteral("鞠躬"), QStringLiteral("/jugong"), QStringLiteral("jg")},
        {QStringLiteral("欢笑"), QStringLiteral("/huanxiao"), QStringLiteral("hx")},
    };
    data.exam = {
        {QStringLiteral("长城在哪里？"), QStringLiteral("北京"), QStringLiteral("cczn")},
        {QStringLiteral("汉朝的都城是哪里？"), QStringLiteral("长安"), QStringLiteral("hcddcsnl")},
    };
    for (const QString &argument : arguments.mid(2)) {
        const qsizetype equals = argument.indexOf(QLatin1Char('='));
        if (equals <= 0) {
            std::fprintf(stderr, "jetinfo: not MAP=SCALE: %s\n", qPrintable(argument));
            return 2;
        }
        data.mapEmendation.push_back({argument.left(equals), argument.mid(equals + 1)});
    }
    return writeJetFixtureFile(arguments[1], data) ? 0 : 1;
}
