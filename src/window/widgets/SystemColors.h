#pragma once

#include <QColor>
#include <QPalette>

// The named colours of the call panels and the window, matching the familiar green, red, blue, orange
// and gray of phone controls; label shades and backgrounds derive from the current palette so text
// stays legible in any theme.
struct SystemColors {
  static QColor green() { return QColor(52, 199, 89); }
  static QColor red() { return QColor(255, 59, 48); }
  static QColor blue() { return QColor(0, 122, 255); }
  static QColor orange() { return QColor(255, 149, 0); }
  static QColor gray() { return QColor(142, 142, 147); }

  static QColor withOpacity(QColor colour, qreal opacity) {
    colour.setAlphaF(static_cast<float>(opacity));
    return colour;
  }

  // Label shades on the panel's background, from the palette's text colour.
  static QColor primaryLabel(const QColor& text) { return text; }
  static QColor secondaryLabel(const QColor& text) { return withOpacity(text, 0.55); }
  static QColor tertiaryLabel(const QColor& text) { return withOpacity(text, 0.4); }

  // Backgrounds: input boxes, cards and received bubbles; panes, headers and bars; the message list.
  static QColor controlBackground(const QPalette& palette) { return palette.color(QPalette::Base); }
  static QColor windowBackground(const QPalette& palette) { return palette.color(QPalette::Window); }
  static QColor underPageBackground(const QPalette& palette) { return palette.color(QPalette::Window).darker(106); }
  static QColor accent(const QPalette& palette) { return palette.color(QPalette::Highlight); }
  static QColor secondaryLabel(const QPalette& palette) { return secondaryLabel(palette.color(QPalette::WindowText)); }
  static QColor tertiaryLabel(const QPalette& palette) { return tertiaryLabel(palette.color(QPalette::WindowText)); }
};
