#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

// The window's and the call panels' pictograms, named as the views name them ("phone.fill",
// "bell.slash"). Each comes from the desktop's icon theme by its freedesktop name (the "-symbolic"
// variant first, which themes draw for recolouring), else from our own SVG under :/symbols/, so that a
// display without an icon theme still shows every symbol. Main thread.
class Symbol {
 public:
  // The freedesktop icon name for a symbol; empty for a symbol no theme names.
  static QString themeName(const QString& symbol);
  static QIcon icon(const QString& symbol);
  // The symbol `pixelSize` logical pixels high, filled with `colour`, for a device pixel ratio; a
  // single-colour silhouette, so it takes the caller's colour whatever the theme paints.
  static QPixmap tinted(const QString& symbol, const QColor& colour, int pixelSize, qreal devicePixelRatio);
};
