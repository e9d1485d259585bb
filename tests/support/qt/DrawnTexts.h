#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

#include <vector>

class QWidget;

// Every text that a widget and its children draw, read from a rendering of it: the text, the pen it
// was drawn with and where it landed (clipped to what shows), with the rendered picture to read the
// background behind each text from.
class DrawnTexts {
 public:
  struct Text {
    QString text;
    QColor colour;
    QRect rect;  // in the widget's coordinates
  };

  explicit DrawnTexts(QWidget& widget);

  const std::vector<Text>& texts() const { return texts_; }
  const QImage& picture() const { return picture_; }
  // What a text in `colour` over `rect` is drawn on, from the picture's pixels there that are not the
  // text's own: the colour most of them show, or on a gradient the one of middle luminance.
  QColor background(const QRect& rect, const QColor& colour) const;

 private:
  std::vector<Text> texts_;
  QImage picture_;
};
