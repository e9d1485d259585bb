#include "window/widgets/TextStyle.h"

#include <QApplication>

QFont textStyleFont(TextStyle style) {
  QFont font = QApplication::font();
  int pixels = 13;
  switch (style) {
    case TextStyle::largeTitle: pixels = 26; break;
    case TextStyle::title: pixels = 22; break;
    case TextStyle::title2: pixels = 17; break;
    case TextStyle::title3: pixels = 15; break;
    case TextStyle::headline: pixels = 13; font.setBold(true); break;
    case TextStyle::body: pixels = 13; break;
    case TextStyle::callout: pixels = 12; break;
    case TextStyle::subheadline: pixels = 11; break;
    case TextStyle::footnote:
    case TextStyle::caption:
    case TextStyle::caption2: pixels = 10; break;
  }
  font.setPixelSize(pixels);
  return font;
}
