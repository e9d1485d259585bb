#include "window/widgets/ReadableColour.h"

#include <algorithm>
#include <cmath>

namespace {

// A little above the minimum, so that drawing in 8 bits per channel, a style's shading of a fill or a
// group box's slightly other background never take it below.
constexpr double searchedContrast = ReadableColour::minimumContrast + 0.2;

double linear(double channel) {
  return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

QColor mixed(const QColor& from, const QColor& to, double amount) {
  const auto channel = [amount](double a, double b) { return a + (b - a) * amount; };
  return QColor::fromRgbF(static_cast<float>(channel(from.redF(), to.redF())),
                          static_cast<float>(channel(from.greenF(), to.greenF())),
                          static_cast<float>(channel(from.blueF(), to.blueF())));
}

}  // namespace

double ReadableColour::luminance(const QColor& colour) {
  const QColor rgb = colour.toRgb();
  return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

QColor ReadableColour::blended(const QColor& foreground, const QColor& background) {
  return mixed(background.toRgb(), foreground.toRgb(), foreground.alphaF());
}

double ReadableColour::contrast(const QColor& foreground, const QColor& background) {
  const double a = luminance(blended(foreground, background));
  const double b = luminance(background);
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor ReadableColour::on(const QColor& background, const QColor& colour) {
  const QColor opaqueBackground = blended(background, Qt::white);
  if (contrast(colour, opaqueBackground) >= minimumContrast) return colour;
  const QColor start = blended(colour, opaqueBackground);
  // Black or white always reach 4.5:1 on one side or the other (at worst about 4.58:1).
  const QColor end = contrast(Qt::black, opaqueBackground) >= contrast(Qt::white, opaqueBackground)
                         ? QColor(Qt::black)
                         : QColor(Qt::white);
  // Moving towards `end` the contrast may first fall, then rises for good: the first amount that
  // reads is found by halving.
  double low = 0;
  double high = 1;
  for (int step = 0; step < 20; ++step) {
    const double middle = (low + high) / 2;
    if (contrast(mixed(start, end, middle), opaqueBackground) >= searchedContrast) {
      high = middle;
    } else {
      low = middle;
    }
  }
  return mixed(start, end, high).toRgb();
}
