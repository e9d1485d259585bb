#pragma once

#include <QColor>

// Chooses colours that people can read: text keeps at least 4.5:1 contrast (WCAG 2) against what it
// is drawn on, whatever the palette, light or dark.
struct ReadableColour {
  static constexpr double minimumContrast = 4.5;

  // WCAG 2 relative luminance of the colour's sRGB value, 0 (black) to 1 (white); alpha is ignored.
  static double luminance(const QColor& colour);
  // The contrast ratio, 1 to 21, of `foreground` drawn over the opaque `background`: a translucent
  // foreground counts as blended onto the background.
  static double contrast(const QColor& foreground, const QColor& background);

  // `colour` for text on `background`: `colour` itself when it reads, else the nearest opaque shade
  // of it towards black or white (whichever the background leaves more room for) that does.
  static QColor on(const QColor& background, const QColor& colour);
  // A fill that `text` reads on: `fill` itself, or the nearest shade of it that makes `text` read.
  static QColor behind(const QColor& text, const QColor& fill) { return on(text, fill); }

  // `foreground` blended onto the opaque `background` by its alpha.
  static QColor blended(const QColor& foreground, const QColor& background);
};
