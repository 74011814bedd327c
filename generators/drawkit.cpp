/*
 * Implements the shared drawing helpers: it picks font families from what is installed, builds
 * pixel-sized fonts, places and draws text by the ink outline of its glyphs, and provides a seeded
 * random source, hashed-lattice value noise and smoothstep. Each family getter keeps its choice in
 * a function-local static, so the font database is searched, and any warning printed, at most once
 * per getter. textBox and drawHaloText measure the same QPainterPath outline, so a box returned by
 * one places the text exactly for the other.
 */
#include "drawkit.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace DrawKit {

namespace {

// Names in `preferred` match installed families without regard to case, and the first match in
// preferred order wins. Otherwise it takes the first family that supports `system`. Only when both
// fail does it warn and return the default family.
QString firstInstalled(const QStringList &preferred, QFontDatabase::WritingSystem system,
                       const char *what)
{
    const QStringList installed = QFontDatabase::families();
    for (const QString &family : preferred) {
        if (installed.contains(family, Qt::CaseInsensitive))
            return family;
    }
    if (system != QFontDatabase::Any) {
        const QStringList able = QFontDatabase::families(system);
        if (!able.isEmpty())
            return able.first();
    }
    std::fprintf(stderr, "mvmapgen: warning: no %s font is installed; using the default font\n",
                 what);
    return QFont().defaultFamily();
}

} // namespace

QString chineseSansFamily()
{
    static const QString family = firstInstalled(
        {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Source Han Sans SC"),
         QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("WenQuanYi Zen Hei"),
         QStringLiteral("Droid Sans Fallback")},
        QFontDatabase::SimplifiedChinese, "Chinese");
    return family;
}

QString chineseSerifFamily()
{
    // Only a fixed list of serif families is tried; unlike the sans lookup there is no search by
    // writing system, and the fallback is the sans choice.
    static const QString family = [] {
        const QStringList installed = QFontDatabase::families();
        for (const QString &family :
             {QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Source Han Serif SC"),
              QStringLiteral("AR PL UMing CN")}) {
            if (installed.contains(family, Qt::CaseInsensitive))
                return family;
        }
        return chineseSansFamily();
    }();
    return family;
}

QString latinSerifFamily()
{
    static const QString family =
        firstInstalled({QStringLiteral("P052"), QStringLiteral("URW Palladio L"),
                        QStringLiteral("DejaVu Serif"), QStringLiteral("Liberation Serif"),
                        QStringLiteral("Noto Serif")},
                       QFontDatabase::Latin, "serif");
    return family;
}

// The size is set in pixels rather than points, so text measures the same on any screen
// resolution; spacing is only changed when it differs from the normal 100 percent.
QFont pixelFont(const QString &family, int pixelSize, int weight, double letterSpacingPercent)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Weight(weight));
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setHintingPreference(QFont::PreferNoHinting);
    if (letterSpacingPercent != 100.0)
        font.setLetterSpacing(QFont::PercentageSpacing, letterSpacingPercent);
    return font;
}

QRectF textBox(const QString &text, const QFont &font, QPointF origin, Anchor anchor, double gap)
{
    // The text is laid out at baseline (0, 0) only to learn the size of its ink box; that box's
    // position is ignored.
    QPainterPath path;
    path.addText(0, 0, font, text);
    QRectF ink = path.boundingRect();
    const QSizeF size = ink.size();
    QPointF topLeft;
    switch (anchor) {
    case Anchor::Centre:
        topLeft = origin - QPointF(size.width() / 2, size.height() / 2);
        break;
    // Worked example: origin (100, 50), gap 4 and a 40 by 12 box give a top-left corner of (80,
    // 54), centred under the point.
    case Anchor::Below:
        topLeft = origin + QPointF(-size.width() / 2, gap);
        break;
    case Anchor::Above:
        topLeft = origin - QPointF(size.width() / 2, gap + size.height());
        break;
    case Anchor::Left:
        topLeft = origin - QPointF(gap + size.width(), size.height() / 2);
        break;
    case Anchor::Right:
        topLeft = origin + QPointF(gap, -size.height() / 2);
        break;
    }
    return QRectF(topLeft, size);
}

void drawHaloText(QPainter &painter, const QRectF &box, const QString &text, const QFont &font,
                  const QColor &fill, const QColor &halo, double haloWidth)
{
    QPainterPath path;
    path.addText(0, 0, font, text);
    // Moves the outline so that its ink top-left lands on the box's top-left, matching how textBox
    // measured it.
    path.translate(box.topLeft() - path.boundingRect().topLeft());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (haloWidth > 0.0) {
        // The pen is twice the halo width because a stroke is centred on the outline, so only half
        // of it reaches outside the letters; stroking before filling lets the fill cover the inner
        // half.
        QPen pen(halo, haloWidth * 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.strokePath(path, pen);
    }
    painter.fillPath(path, fill);
    painter.restore();
}

std::uint64_t Random::next()
{
    std::uint64_t z = (m_state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

double Random::uniform()
{
    // The top 53 bits are divided by 2^53, giving evenly spaced values from 0 up to, but never
    // reaching, 1.
    return double(next() >> 11) * (1.0 / 9007199254740992.0);
}

double Noise::lattice(std::int32_t x, std::int32_t y) const
{
    std::uint32_t h = m_seed * 0x27d4eb2du;
    h ^= std::uint32_t(x) * 0x85ebca6bu;
    h = (h << 13) | (h >> 19);
    h ^= std::uint32_t(y) * 0xc2b2ae35u;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    // Maps the 32-bit hash onto [-1, 1]: 0 gives -1 and 4294967295 gives exactly 1.
    return double(h) / 2147483647.5 - 1.0;
}

double Noise::value(double x, double y) const
{
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const auto ix = std::int32_t(fx);
    const auto iy = std::int32_t(fy);
    double tx = x - fx;
    double ty = y - fy;
    // Quintic fade 6t^5 - 15t^4 + 10t^3: it is 0 and 1 at the cell edges with flat slopes there,
    // so cells join without creases; t = 0.5 stays 0.5.
    tx = tx * tx * tx * (tx * (tx * 6 - 15) + 10);
    ty = ty * ty * ty * (ty * (ty * 6 - 15) + 10);
    const double a = lattice(ix, iy);
    const double b = lattice(ix + 1, iy);
    const double c = lattice(ix, iy + 1);
    const double d = lattice(ix + 1, iy + 1);
    // Bilinear blend of the four corner values; the result never leaves the range of those
    // corners.
    const double top = a + (b - a) * tx;
    const double bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

double Noise::fractal(double x, double y, int octaves, double gain) const
{
    double sum = 0.0;
    double amplitude = 1.0;
    double total = 0.0;
    for (int i = 0; i < octaves; ++i) {
        // Each octave is shifted, so that lattice points do not line up.
        sum += amplitude * value(x + 17.31 * i, y - 9.73 * i);
        total += amplitude;
        amplitude *= gain;
        // Each octave doubles in frequency by slightly more than 2, and its amplitude falls by
        // `gain`.
        x *= 2.03;
        y *= 2.03;
    }
    // Dividing by the summed amplitudes (1.75 for three octaves at gain 0.5) brings the weighted
    // average back to [-1, 1]; the factor 1.6 then widens it, so extremes can pass ±1.
    return sum / total * 1.6;
}

double smoothstep(double edge0, double edge1, double x)
{
    // Clamping first makes x below edge0 give 0 and x above edge1 give 1.
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

} // namespace DrawKit
