#pragma once

#include <QColor>

// The accent colours the call panels use, matching the familiar green, red, blue and gray of phone
// call controls; label shades derive from the current palette so text stays legible in any theme.
struct SystemColors {
  static QColor green() { return QColor(52, 199, 89); }
  static QColor red() { return QColor(255, 59, 48); }
  static QColor blue() { return QColor(0, 122, 255); }
  static QColor gray() { return QColor(142, 142, 147); }

  static QColor withOpacity(QColor colour, qreal opacity) {
    colour.setAlphaF(static_cast<float>(opacity));
    return colour;
  }

  // Label shades on the panel's background, from the palette's text colour.
  static QColor primaryLabel(const QColor& text) { return text; }
  static QColor secondaryLabel(const QColor& text) { return withOpacity(text, 0.55); }
  static QColor tertiaryLabel(const QColor& text) { return withOpacity(text, 0.4); }
};
