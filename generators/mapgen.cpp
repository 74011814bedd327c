// mvmapgen: draws the sample map pictures of the map folder and the
// program's artwork at build time.
//
//   mvmapgen maps <mapemendation.csv> <folder> <map name>...
//       Draws each named map as <folder>/<name>.gif. The coordinate grid of a
//       map is laid out for the scale the program will use for it: its
//       Emendation in the CSV file turned into a whole number (halves to
//       even), or 25 when the map has no row.
//   mvmapgen art <folder>
//       Writes the title picture and the icons as PNG files.
//   mvmapgen artsource <file.cpp>
//       Writes the same pictures' pixels as a C++ source for the program.
//
// The output depends on nothing but the arguments: the same input always
// gives the same pictures.
#include "artwork.h"
#include "gifwriter.h"
#include "maps.h"
#include "maptools/MapMath.h"
#include "maptools/MapScale.h"
#include "csv/Csv.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QImageReader>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

// The factor the program uses for a map without a row.
int factorWithoutRow()
{
    return MapMath::scaleFactor(QString::fromLatin1(MapScale::kWithoutRow)).value_or(1);
}

void complain(const QString &message)
{
    std::fprintf(stderr, "mvmapgen: %s\n", qPrintable(message));
}

int usage()
{
    std::fprintf(stderr,
                 "usage:\n"
                 "  mvmapgen maps <mapemendation.csv> <folder> <map name>...\n"
                 "  mvmapgen art <folder>\n"
                 "  mvmapgen artsource <file.cpp>\n");
    return 2;
}

bool readFactors(const QString &csvPath, QHash<QString, int> &factors)
{
    QFile file(csvPath);
    if (!file.open(QIODevice::ReadOnly)) {
        complain(QStringLiteral("%1: %2").arg(csvPath, file.errorString()));
        return false;
    }
    CsvTable table;
    QString error;
    if (!Csv::parse(file.readAll(), table, error)) {
        complain(QStringLiteral("%1: %2").arg(csvPath, error));
        return false;
    }
    const int nameColumn = int(table.header.indexOf(QStringLiteral("MapName")));
    const int valueColumn = int(table.header.indexOf(QStringLiteral("Emendation")));
    if (nameColumn < 0 || valueColumn < 0) {
        complain(QStringLiteral("%1: the header needs MapName and Emendation").arg(csvPath));
        return false;
    }
    for (const CsvRecord &record : table.records) {
        // The scale exactly as the program will take it.
        const auto factor = MapMath::scaleFactor(record.fields[valueColumn]);
        if (!factor || *factor < 1) {
            complain(QStringLiteral("%1: line %2: the Emendation \"%3\" is not a usable scale")
                         .arg(csvPath)
                         .arg(record.line)
                         .arg(record.fields[valueColumn]));
            return false;
        }
        factors.insert(record.fields[nameColumn], *factor);
    }
    return true;
}

// Reads a written map back, as the viewer will: one frame of the right size.
bool checkWritten(const QString &path, const QSize &size)
{
    QImageReader reader(path, "gif");
    reader.setDecideFormatFromContent(false);
    const QImage image = reader.read();
    if (image.isNull() || image.size() != size) {
        complain(QStringLiteral("%1: does not read back as a %2 x %3 picture")
                     .arg(path)
                     .arg(size.width())
                     .arg(size.height()));
        return false;
    }
    return true;
}

int drawMaps(const QString &csvPath, const QString &folder, const QStringList &names)
{
    QHash<QString, int> factors;
    if (!readFactors(csvPath, factors))
        return 1;
    if (!QDir().mkpath(folder)) {
        complain(QStringLiteral("%1: cannot make the folder").arg(folder));
        return 1;
    }
    const QStringList known = SampleMaps::names();
    for (const QString &name : names) {
        if (!known.contains(name)) {
            complain(QStringLiteral("there is no map called %1 (the maps: %2)")
                         .arg(name, known.join(QStringLiteral(", "))));
            return 1;
        }
        const int factor = factors.value(name, factorWithoutRow());
        const QSize size = *SampleMaps::pictureSize(name);
        // Every grid line must fall on a pixel that reads out its value.
        for (int units = 0; units * factor < size.width() * 15 || units * factor < size.height() * 15;
             units += 50) {
            if (SampleMaps::gridPixel(units, factor) < 0) {
                complain(QStringLiteral("%1: at scale %2 no pixel reads out %3")
                             .arg(name)
                             .arg(factor)
                             .arg(units));
                return 1;
            }
        }
        const QImage picture = SampleMaps::draw(name, factor);
        const QString path = QDir(folder).filePath(name + QStringLiteral(".gif"));
        QString error;
        if (picture.isNull() || !writeGif(picture, path, &error)) {
            complain(error.isEmpty() ? QStringLiteral("%1: could not be drawn").arg(name) : error);
            return 1;
        }
        if (!checkWritten(path, size))
            return 1;
        std::printf("%s.gif: %d x %d, scale %d%s\n", qPrintable(name), size.width(),
                    size.height(), factor, factors.contains(name) ? "" : " (no row: default)");
    }
    return 0;
}

int drawArt(const QString &folder)
{
    if (!QDir().mkpath(folder)) {
        complain(QStringLiteral("%1: cannot make the folder").arg(folder));
        return 1;
    }
    QString error;
    if (!Artwork::writeAll(folder, &error)) {
        complain(error);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // Drawing text needs a GUI application, but never a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() >= 4 && args[0] == QLatin1String("maps"))
        return drawMaps(args[1], args[2], args.mid(3));
    if (args.size() == 2 && args[0] == QLatin1String("art"))
        return drawArt(args[1]);
    if (args.size() == 2 && args[0] == QLatin1String("artsource")) {
        QString error;
        if (!Artwork::writeSource(args[1], &error)) {
            complain(error);
            return 1;
        }
        return 0;
    }
    return usage();
}
