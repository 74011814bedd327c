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
//
// The output depends on nothing but the arguments: the same input always
// gives the same pictures.
#include "artwork.h"
#include "gifwriter.h"
#include "maps.h"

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

constexpr int kFactorWithoutRow = 25;

void complain(const QString &message)
{
    std::fprintf(stderr, "mvmapgen: %s\n", qPrintable(message));
}

int usage()
{
    std::fprintf(stderr,
                 "usage:\n"
                 "  mvmapgen maps <mapemendation.csv> <folder> <map name>...\n"
                 "  mvmapgen art <folder>\n");
    return 2;
}

// Splits UTF-8 CSV text into records (fields in double quotes may hold
// commas, doubled quotes and line breaks).
std::optional<QList<QStringList>> parseCsv(const QByteArray &data)
{
    QString text = QString::fromUtf8(data);
    if (text.startsWith(QChar(0xfeff)))
        text.remove(0, 1);
    QList<QStringList> records;
    QStringList fields;
    QString field;
    bool quoted = false;
    bool fieldStarted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"') && !fieldStarted) {
            quoted = true;
            fieldStarted = true;
        } else if (c == QLatin1Char(',')) {
            fields << field;
            field.clear();
            fieldStarted = false;
        } else if (c == QLatin1Char('\r')) {
            continue;
        } else if (c == QLatin1Char('\n')) {
            fields << field;
            if (!(fields.size() == 1 && fields.first().isEmpty()))
                records << fields;
            fields.clear();
            field.clear();
            fieldStarted = false;
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    if (quoted)
        return std::nullopt;
    if (fieldStarted || !fields.isEmpty()) {
        fields << field;
        records << fields;
    }
    return records;
}

double roundHalfEven(double value)
{
    const double floor = std::floor(value);
    const double diff = value - floor;
    if (diff < 0.5)
        return floor;
    if (diff > 0.5)
        return floor + 1.0;
    return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

// An Emendation text as the program turns it into its scale factor: a plain
// decimal number, rounded to a whole number with halves going to even.
std::optional<int> factorOf(const QString &emendation)
{
    const QString text = emendation.trimmed();
    int i = 0;
    const int end = int(text.size());
    if (i < end && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    int digits = 0;
    while (i < end && text[i].isDigit() && text[i].unicode() < 128) {
        ++i;
        ++digits;
    }
    if (i < end && text[i] == QLatin1Char('.')) {
        ++i;
        while (i < end && text[i].isDigit() && text[i].unicode() < 128) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0 || i != end)
        return std::nullopt;
    const double value = std::strtod(text.toLatin1().constData(), nullptr);
    if (!std::isfinite(value) || std::abs(value) > 1e6)
        return std::nullopt;
    return int(roundHalfEven(value));
}

bool readFactors(const QString &csvPath, QHash<QString, int> &factors)
{
    QFile file(csvPath);
    if (!file.open(QIODevice::ReadOnly)) {
        complain(QStringLiteral("%1: %2").arg(csvPath, file.errorString()));
        return false;
    }
    const auto records = parseCsv(file.readAll());
    if (!records || records->isEmpty()) {
        complain(QStringLiteral("%1: not a CSV table").arg(csvPath));
        return false;
    }
    const QStringList header = records->first();
    const int nameColumn = int(header.indexOf(QStringLiteral("MapName")));
    const int valueColumn = int(header.indexOf(QStringLiteral("Emendation")));
    if (nameColumn < 0 || valueColumn < 0) {
        complain(QStringLiteral("%1: the header needs MapName and Emendation").arg(csvPath));
        return false;
    }
    for (int r = 1; r < records->size(); ++r) {
        const QStringList &record = records->at(r);
        if (record.size() <= std::max(nameColumn, valueColumn)) {
            complain(QStringLiteral("%1: record %2 is short").arg(csvPath).arg(r + 1));
            return false;
        }
        const auto factor = factorOf(record[valueColumn]);
        if (!factor || *factor < 1) {
            complain(QStringLiteral("%1: record %2: the Emendation \"%3\" is not a usable scale")
                         .arg(csvPath)
                         .arg(r + 1)
                         .arg(record[valueColumn]));
            return false;
        }
        factors.insert(record[nameColumn], *factor);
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
        const int factor = factors.value(name, kFactorWithoutRow);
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
    return usage();
}
