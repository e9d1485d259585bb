#include "window/widgets/Symbol.h"

#include <QPainter>
#include <QPixmapCache>

#include <cmath>
#include <string_view>
#include <utility>

namespace {

// Symbol name, freedesktop icon name. A symbol missing here still has its own SVG.
constexpr std::pair<std::string_view, std::string_view> themeNames[] = {
    {"arrow.clockwise", "view-refresh"},
    {"arrow.left", "go-previous"},
    {"backward.fill", "media-skip-backward"},
    {"chevron.down", "go-down"},
    {"chevron.left", "go-previous"},
    {"chevron.right", "go-next"},
    {"chevron.up", "go-up"},
    {"delete.left.fill", "edit-clear"},
    {"doc.on.doc", "edit-copy"},
    {"exclamationmark.triangle.fill", "dialog-warning"},
    {"folder", "folder"},
    {"forward.fill", "media-skip-forward"},
    {"gearshape", "preferences-system"},
    {"gobackward.5", "media-seek-backward"},
    {"goforward.5", "media-seek-forward"},
    {"heart.fill", "emblem-favorite"},
    {"house.fill", "go-home"},
    {"info.circle", "help-about"},
    {"magnifyingglass", "edit-find"},
    {"mic.fill", "microphone-sensitivity-high"},
    {"mic.slash.fill", "microphone-sensitivity-muted"},
    {"phone.arrow.down.left", "call-incoming"},
    {"phone.arrow.up.right", "call-outgoing"},
    {"phone.down.fill", "call-stop"},
    {"phone.fill", "call-start"},
    {"speaker.wave.1.fill", "audio-volume-low"},
    {"speaker.wave.3.fill", "audio-volume-high"},
    {"square.and.arrow.up", "document-send"},
    {"trash", "user-trash"},
    {"xmark.circle.fill", "edit-clear"},
};

}  // namespace

static void registerResources() {
  // The resources live in a static library, whose initialiser the linker drops unless called.
  static const bool registered = [] {
    Q_INIT_RESOURCE(resources);
    return true;
  }();
  (void)registered;
}

QString Symbol::themeName(const QString& symbol) {
  const QByteArray key = symbol.toUtf8();
  for (const auto& [name, theme] : themeNames) {
    if (std::string_view(key.constData(), static_cast<std::size_t>(key.size())) == name) {
      return QString::fromUtf8(theme.data(), static_cast<qsizetype>(theme.size()));
    }
  }
  return {};
}

QIcon Symbol::icon(const QString& symbol) {
  registerResources();
  const QIcon own(QStringLiteral(":/symbols/%1.svg").arg(symbol));
  const QString theme = themeName(symbol);
  if (theme.isEmpty()) return own;
  const QIcon symbolic = QIcon::fromTheme(theme + QStringLiteral("-symbolic"));
  if (!symbolic.isNull()) return symbolic;
  return QIcon::fromTheme(theme, own);
}

QPixmap Symbol::tinted(const QString& symbol, const QColor& colour, int pixelSize, qreal devicePixelRatio) {
  // Rows repaint at every progress step: the same silhouette is drawn once, not parsed from SVG each time.
  const QString key = QStringLiteral("symbol:%1:%2:%3:%4:%5")
                          .arg(symbol, QIcon::themeName(), QString::number(colour.rgba(), 16))
                          .arg(pixelSize)
                          .arg(devicePixelRatio);
  QPixmap cached;
  if (QPixmapCache::find(key, &cached)) return cached;
  const int device = static_cast<int>(std::ceil(pixelSize * devicePixelRatio));
  QPixmap shape = icon(symbol).pixmap(QSize(device, device), 1.0);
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
  QPixmapCache::insert(key, result);
  return result;
}
