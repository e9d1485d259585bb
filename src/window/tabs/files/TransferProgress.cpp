#include "window/tabs/files/TransferProgress.h"

#include <algorithm>
#include <cmath>

namespace transferProgress {

QString percentText(double progress) {
  double percent = std::isfinite(progress) ? std::trunc(progress * 100.0) : 0.0;
  if (!std::isfinite(percent) || percent == 0.0) percent = 0.0;  // also turns -0 into 0
  return QString::number(percent, 'f', 0) + QLatin1Char('%');
}

double barFraction(double progress) { return std::isnan(progress) ? 0.0 : std::clamp(progress, 0.0, 1.0); }

}  // namespace transferProgress
