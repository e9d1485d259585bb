#include "window/tabs/messages/BubbleText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

// Characters laid out at a time. A word wider than the bubble makes each line look ahead to the
// end of the piece for a word boundary, so pieces stay small.
constexpr int pieceLength = 2048;

}  // namespace

QTextOption BubbleText::wrapping() {
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  return option;
}

BubbleText::BubbleText(const QString& text, const QFont& font, int maxWidth, int maxHeight) {
  const QTextOption option = wrapping();
  qreal y = 0;
  qreal widest = 0;
  int start = 0;
  do {
    const int length = std::min<int>(pieceLength, static_cast<int>(text.size()) - start);
    const bool lastPiece = start + length >= text.size();
    QTextLayout layout(text.mid(start, length), font);
    layout.setTextOption(option);
    layout.beginLayout();
    std::vector<QTextLine> made;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(maxWidth);
      made.push_back(line);
    }
    layout.endLayout();
    // The piece's last line may have been cut by its end, the one before it shaped against that
    // cut: both are laid out again at the start of the next piece.
    std::size_t keep = made.size();
    if (!lastPiece && made.size() > 2) keep = made.size() - 2;
    else if (!lastPiece) keep = 1;
    for (std::size_t i = 0; i < keep; ++i) {
      const QTextLine& line = made[i];
      if (y + line.height() > maxHeight && !lines_.empty()) {
        truncated_ = true;
        break;
      }
      lines_.push_back({start + line.textStart(), line.textLength(), y, line.height()});
      y += line.height();
      widest = std::max(widest, line.naturalTextWidth());
    }
    if (truncated_) {
      // The last line shown gives up characters from its end until the ellipsis fits after it.
      Line& last = lines_.back();
      const QFontMetricsF metrics(font);
      const qreal ellipsis = metrics.horizontalAdvance(QChar(0x2026));
      while (last.length > 0 && metrics.horizontalAdvance(text.mid(last.start, last.length)) + ellipsis > maxWidth) --last.length;
      ellipsisX_ = metrics.horizontalAdvance(text.mid(last.start, last.length));
      widest = std::max(widest, ellipsisX_ + ellipsis);
      break;
    }
    const int next = lastPiece ? start + length : start + (keep < made.size() ? made[keep].textStart() : length);
    if (next <= start) break;  // no progress: never expected, but never loop
    start = next;
  } while (start < text.size());
  if (lines_.empty()) lines_.push_back({0, 0, 0, QFontMetricsF(font).height()});
  if (y <= 0) y = lines_.back().height;
  size_ = QSize(std::clamp(static_cast<int>(std::ceil(widest)), 1, std::max(1, maxWidth)), static_cast<int>(std::ceil(y)));
}

std::pair<std::size_t, std::size_t> BubbleText::linesBetween(qreal top, qreal bottom) const {
  const auto first = std::partition_point(lines_.begin(), lines_.end(),
                                          [top](const Line& line) { return line.y + line.height <= top; });
  const auto last = std::partition_point(first, lines_.end(), [bottom](const Line& line) { return line.y < bottom; });
  return {static_cast<std::size_t>(first - lines_.begin()), static_cast<std::size_t>(last - lines_.begin())};
}

void BubbleText::draw(QPainter* painter, const QPointF& origin, const QRectF& clip, const QString& text,
                      const QFont& font) const {
  const auto [first, last] = linesBetween(clip.top() - origin.y(), clip.bottom() - origin.y());
  if (first >= last) return;
  // The lines in view, laid out again as one piece with the breaks found before.
  const int start = lines_[first].start;
  const int end = lines_[last - 1].start + lines_[last - 1].length;
  QTextLayout layout(text.mid(start, end - start), font);
  // Wrapping anywhere lets each line end exactly where it ended before.
  QTextOption option = wrapping();
  option.setWrapMode(QTextOption::WrapAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  for (std::size_t i = first; i < last; ++i) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setNumColumns(lines_[i].length);
    line.setPosition(QPointF(0, lines_[i].y - lines_[first].y));
  }
  layout.endLayout();
  layout.draw(painter, QPointF(origin.x(), origin.y() + lines_[first].y));
  if (truncated_ && last == lines_.size()) {
    const Line& line = lines_.back();
    const QFontMetricsF metrics(font);
    painter->setFont(font);
    painter->drawText(QPointF(origin.x() + ellipsisX_, origin.y() + line.y + metrics.ascent()), QString(QChar(0x2026)));
  }
}
