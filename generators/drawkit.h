// Small drawing helpers shared by the map pictures and the artwork: fonts,
// outlined text, repeatable noise and random numbers.
#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QString>

#include <cstdint>

class QPainter;

namespace DrawKit {

// A font family that has Chinese glyphs: the first installed of the preferred
// families, else any family that supports Simplified Chinese, else the
// default family (with a warning on stderr, once).
QString chineseSansFamily();
QString chineseSerifFamily();
// A Latin serif family for the program's name.
QString latinSerifFamily();

QFont pixelFont(const QString &family, int pixelSize, int weight = QFont::Normal,
                double letterSpacingPercent = 100.0);

enum class Anchor { Centre, Below, Above, Left, Right };

// Where text of `font` lands when drawn at `origin` with `anchor`: the
// rectangle of its ink box.
QRectF textBox(const QString &text, const QFont &font, QPointF origin, Anchor anchor,
               double gap = 0.0);

// Draws `text` inside `box` (as given by textBox) with a halo of `haloWidth`
// pixels around the letters, so that it reads on any background.
void drawHaloText(QPainter &painter, const QRectF &box, const QString &text, const QFont &font,
                  const QColor &fill, const QColor &halo, double haloWidth);

// A tiny, fixed random number source (splitmix64): the same seed gives the
// same numbers on every machine.
class Random {
public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t next();
    // Uniform in [0, 1).
    double uniform();
    // Uniform in [low, high).
    double range(double low, double high) { return low + (high - low) * uniform(); }

private:
    std::uint64_t m_state;
};

// Smooth value noise on a unit lattice, in [-1, 1], and its sum over
// octaves (fractal noise, roughly in [-1, 1]).
class Noise {
public:
    explicit Noise(std::uint32_t seed) : m_seed(seed) {}
    double value(double x, double y) const;
    double fractal(double x, double y, int octaves, double gain = 0.5) const;

private:
    double lattice(std::int32_t x, std::int32_t y) const;
    std::uint32_t m_seed;
};

double smoothstep(double edge0, double edge1, double x);

} // namespace DrawKit
