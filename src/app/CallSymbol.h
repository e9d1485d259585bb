#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

// The pictograms of the call panels. Each comes from the desktop's icon theme by its freedesktop name
// (the "-symbolic" variant first, which themes draw for recolouring), else from our own SVG, and is
// drawn as a single-colour silhouette so it takes the panel's colours whatever the theme paints.
class CallSymbol {
 public:
  enum class Name { Phone, PhoneDown, Microphone, MicrophoneMuted };

  static QString themeName(Name name);
  static QIcon icon(Name name);
  // The symbol `pixelSize` logical pixels high, filled with `colour`, for a device pixel ratio.
  static QPixmap tinted(Name name, const QColor& colour, int pixelSize, qreal devicePixelRatio);
};
