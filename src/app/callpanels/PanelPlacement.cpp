#include "app/callpanels/PanelPlacement.h"

#include "app/callpanels/X11Desktop.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace {

// Qt keeps a screen's top-left corner in device pixels and scales only its size.
QRect deviceGeometry(const QScreen* screen) {
  const QRect logical = screen->geometry();
  const qreal ratio = screen->devicePixelRatio();
  return QRect(logical.topLeft(), (QSizeF(logical.size()) * ratio).toSize());
}

}  // namespace

QScreen* PanelPlacement::focusedScreen() {
  if (const QWindow* own = QGuiApplication::focusWindow(); own != nullptr && own->screen() != nullptr) {
    return own->screen();
  }
  if (const auto focused = X11Desktop::focusedWindowGeometry()) {
    const QPoint centre = focused->center();
    for (QScreen* screen : QGuiApplication::screens()) {
      if (deviceGeometry(screen).contains(centre)) return screen;
    }
  }
  return QGuiApplication::primaryScreen();
}

QPoint PanelPlacement::topRight(QSize panelSize) { return topRight(panelSize, focusedScreen()); }

QPoint PanelPlacement::topRight(QSize panelSize, const QScreen* screen) {
  if (screen == nullptr) return {0, 0};
  const QRect available = screen->availableGeometry();
  return {available.x() + available.width() - panelSize.width() - inset, available.y() + inset};
}
