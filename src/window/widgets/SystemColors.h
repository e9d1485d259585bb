#pragma once

#include "window/widgets/ReadableColour.h"

#include <QColor>
#include <QPalette>

// The named colours of the call panels and the window, matching the familiar green, red, blue, orange
// and gray of phone controls; label shades and backgrounds derive from the current palette. Every
// colour meant for text is chosen for the background it is drawn on, so that it reads (4.5:1) in any
// theme, light or dark.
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

  // Label shades of the text colour `text` on `background`: the text itself, at 55 % and at 40 %,
  // darkened or lightened just enough to read where the background leaves too little contrast.
  static QColor primaryLabel(const QColor& text) { return text; }
  static QColor secondaryLabel(const QColor& text, const QColor& background) {
    return ReadableColour::on(background, withOpacity(text, 0.55));
  }
  static QColor tertiaryLabel(const QColor& text, const QColor& background) {
    return ReadableColour::on(background, withOpacity(text, 0.4));
  }
  // A named colour (red, green ...) used for text on `background`.
  static QColor text(const QColor& named, const QColor& background) { return ReadableColour::on(background, named); }

  // Backgrounds: input boxes, cards and received bubbles; panes, headers and bars; the message list.
  static QColor controlBackground(const QPalette& palette) { return palette.color(QPalette::Base); }
  static QColor windowBackground(const QPalette& palette) { return palette.color(QPalette::Window); }
  static QColor underPageBackground(const QPalette& palette) { return palette.color(QPalette::Window).darker(106); }
  // The accent as a fill (selections, filled buttons, progress): the palette's highlight.
  static QColor accent(const QPalette& palette) { return palette.color(QPalette::Highlight); }
  // The faint accent behind a selected row.
  static QColor selectionTint(const QPalette& palette) { return withOpacity(accent(palette), 0.10); }
  // The accent as a text colour on `background`: links, "Reply", the badges' letters.
  static QColor accentText(const QPalette& palette, const QColor& background) {
    return ReadableColour::on(background, accent(palette));
  }
  // A field's placeholder on the control background.
  static QColor placeholder(const QPalette& palette) {
    return ReadableColour::on(controlBackground(palette), palette.color(QPalette::PlaceholderText));
  }
  // Label shades on the window background.
  static QColor secondaryLabel(const QPalette& palette) {
    return secondaryLabel(palette.color(QPalette::WindowText), windowBackground(palette));
  }
  static QColor tertiaryLabel(const QPalette& palette) {
    return tertiaryLabel(palette.color(QPalette::WindowText), windowBackground(palette));
  }

  // `palette` with the colours the window draws text in or on made readable: the highlight behind the
  // highlighted text (selected rows, filled buttons), the placeholder on the control background and
  // links on both backgrounds.
  static QPalette readable(QPalette palette) {
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
      const QColor base = palette.color(group, QPalette::Base);
      const QColor window = palette.color(group, QPalette::Window);
      palette.setColor(group, QPalette::Highlight,
                       ReadableColour::behind(palette.color(group, QPalette::HighlightedText),
                                              palette.color(group, QPalette::Highlight)));
      palette.setColor(group, QPalette::PlaceholderText,
                       ReadableColour::on(base, palette.color(group, QPalette::PlaceholderText)));
      palette.setColor(group, QPalette::Link,
                       ReadableColour::on(window, ReadableColour::on(base, palette.color(group, QPalette::Link))));
    }
    return palette;
  }
};
