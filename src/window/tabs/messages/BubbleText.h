#pragma once

#include <QFont>
#include <QSize>
#include <QString>
#include <QTextOption>

#include <vector>

class QPainter;
class QPointF;
class QRectF;

// A message body broken into the lines a bubble of a given width shows: at word boundaries, and
// anywhere inside a word wider than the bubble (a long URL). A long body is laid out a few thousand
// characters at a time, carrying on from the last whole line, so that its layout never holds the
// glyphs of the whole text at once and a word without break opportunities costs no more than a
// short one; lines break greedily, so the result equals one layout of the whole text. Lines beyond a
// height are left out, the last one shown then ending in "…". Painting lays out only the lines in
// view. May be made on any thread.
class BubbleText {
 public:
  struct Line {
    int start = 0;  // in the text
    int length = 0;
    qreal y = 0;
    qreal height = 0;
  };

  BubbleText() = default;
  BubbleText(const QString& text, const QFont& font, int maxWidth, int maxHeight);

  // The text's size: its widest line (at most maxWidth, at least 1) by the height of its lines.
  QSize size() const { return size_; }
  const std::vector<Line>& lines() const { return lines_; }
  // Whether lines were left out.
  bool truncated() const { return truncated_; }
  // The lines in view between two heights, measured from the text's top: [first, last).
  std::pair<std::size_t, std::size_t> linesBetween(qreal top, qreal bottom) const;
  // Draws the lines of `text` that meet `clip` with the text's top left corner at `origin`.
  void draw(QPainter* painter, const QPointF& origin, const QRectF& clip, const QString& text, const QFont& font) const;

  // The wrapping every bubble uses.
  static QTextOption wrapping();

 private:
  std::vector<Line> lines_;
  QSize size_;
  bool truncated_ = false;
  qreal ellipsisX_ = 0;  // where the "…" after the last line starts
};
