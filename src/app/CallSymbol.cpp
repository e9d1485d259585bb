#include "app/CallSymbol.h"

#include <QPainter>

#include <cmath>

static void registerCallResources() {
  // The resources live in a static library, whose initialiser the linker drops unless called.
  static const bool registered = [] {
    Q_INIT_RESOURCE(resources);
    return true;
  }();
  (void)registered;
}

QString CallSymbol::themeName(Name name) {
  switch (name) {
    case Name::Phone:
      return QStringLiteral("call-start");
    case Name::PhoneDown:
      return QStringLiteral("call-stop");
    case Name::Microphone:
      return QStringLiteral("microphone-sensitivity-high");
    case Name::MicrophoneMuted:
      return QStringLiteral("microphone-sensitivity-muted");
  }
  return {};
}

QIcon CallSymbol::icon(Name name) {
  registerCallResources();
  const QString base = themeName(name);
  const QIcon fallback(QStringLiteral(":/icons/%1.svg").arg(base));
  const QIcon symbolic = QIcon::fromTheme(base + QStringLiteral("-symbolic"));
  if (!symbolic.isNull()) return symbolic;
  return QIcon::fromTheme(base, fallback);
}

QPixmap CallSymbol::tinted(Name name, const QColor& colour, int pixelSize, qreal devicePixelRatio) {
  const int device = static_cast<int>(std::ceil(pixelSize * devicePixelRatio));
  QPixmap shape = icon(name).pixmap(QSize(device, device), 1.0);
  if (shape.isNull()) return {};
  if (shape.width() != device || shape.height() != device) {
    shape = shape.scaled(device, device, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  }
  QPixmap result(shape.size());
  result.fill(Qt::transparent);
  QPainter painter(&result);
  painter.drawPixmap(0, 0, shape);
  // Keep the icon's coverage, replace its colours.
  painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
  painter.fillRect(result.rect(), colour);
  painter.end();
  result.setDevicePixelRatio(devicePixelRatio);
  return result;
}
