#include "support/qt/Screenshots.h"

#include <QDir>

#include <cstdlib>

QString screenshotPath(const QString& name) {
  const char* build = std::getenv("TESSARO_BUILD_DIR");
  const QString folder = QString::fromLocal8Bit(build != nullptr ? build : ".") + QStringLiteral("/screenshots");
  QDir().mkpath(folder);
  return folder + QLatin1Char('/') + name;
}
