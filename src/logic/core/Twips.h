// Twips (1/1440 inch) are the program's unit for every position and size of
// a window, a control or a spot on a map picture. This is the one place where
// they turn into pixels and back.
#pragma once

namespace Twips {

// 15 twips to a pixel at 96 dots per inch.
constexpr double kPerInch = 1440.0;
constexpr double kPerPixelAt96Dpi = 15.0;

// Map pictures are always measured at 96 dpi, one logical pixel to a picture
// pixel, so that a spot on a map reads the same coordinate on every screen.
constexpr double kPerPicturePixel = kPerPixelAt96Dpi;

// Twips per logical pixel of a screen with the given logical dpi; 15 when the
// dpi is unknown or not positive.
double perPixel(double logicalDpi);

// Whole pixels for a length in twips, rounded to the nearest, halves to even.
int toPixels(double twips, double twipsPerPixel);

double fromPixels(double pixels, double twipsPerPixel);

} // namespace Twips
