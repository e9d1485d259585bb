#include "window/tabs/ClippedText.h"
#include "platform/linux/PhoneText.h"

#include <QFontMetrics>
#include <QTextLayout>

#include <algorithm>
#include <utility>
#include <vector>

namespace clipped {
namespace {

// Wider than any line of any screen in any font we use.
constexpr std::size_t charactersPerLine = 600;

QString ended(QString line, const QFontMetrics& metrics, int width) {
  const QString ellipsis(QChar(0x2026));
  while (!line.isEmpty() && metrics.horizontalAdvance(line + ellipsis) > width) line.chop(1);
  return line + ellipsis;
}

// Where the lines of `paragraph` start and how long they are, at most `wanted` of them. Only a part of
// the paragraph is laid out, grown until it holds the lines or is the whole paragraph, so that a
// paragraph of thousands of characters costs what its lines can show. A line followed by another in the
// part breaks where it would in the whole paragraph; only the part's own last line may end early, and
// that one is either the last line wanted, which is cut from the whole paragraph anyway, or a sign that
// the part was too short.
std::vector<std::pair<qsizetype, qsizetype>> lineSpans(const QString& paragraph, const QFont& font, const QFontMetrics& metrics,
                                                       int width, int wanted) {
  qsizetype part = static_cast<qsizetype>(wanted) * (width / std::max(metrics.averageCharWidth(), 1) + 1) * 2 + 16;
  for (;;) {
    std::vector<std::pair<qsizetype, qsizetype>> spans;
    const bool whole = part >= paragraph.size();
    QTextLayout layout(whole ? paragraph : paragraph.left(part), font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid() && static_cast<int>(spans.size()) < wanted; line = layout.createLine()) {
      line.setLineWidth(width);
      spans.emplace_back(line.textStart(), line.textLength());
    }
    layout.endLayout();
    if (whole || static_cast<int>(spans.size()) >= wanted) return spans;
    part *= 2;
  }
}

}  // namespace

QStringList lines(const QString& text, const QFont& font, int width, int maxLines, bool moreFollows) {
  QStringList result;
  if (maxLines <= 0) return result;
  width = std::max(width, 1);
  const QFontMetrics metrics(font);
  const QStringList paragraphs = text.split(QLatin1Char('\n'));
  for (qsizetype p = 0; p < paragraphs.size(); ++p) {
    if (static_cast<int>(result.size()) == maxLines) {
      result.back() = ended(result.back(), metrics, width);
      return result;
    }
    const QString& paragraph = paragraphs[p];
    const auto spans = lineSpans(paragraph, font, metrics, width, maxLines - static_cast<int>(result.size()));
    for (const auto& [start, length] : spans) {
      if (static_cast<int>(result.size()) + 1 == maxLines) {
        // More than the line can hold, without eliding the whole rest of a long paragraph.
        const qsizetype restLength = paragraph.size() - start;
        const QString rest = paragraph.mid(start, std::min(restLength, length + width));
        const bool leftOver = rest.size() < restLength || p + 1 < paragraphs.size() || moreFollows;
        const QString elided = metrics.elidedText(rest, Qt::ElideRight, width);
        result.push_back(elided == rest && leftOver ? ended(rest, metrics, width) : elided);
        return result;
      }
      result.push_back(paragraph.mid(start, length));
    }
    if (spans.empty()) result.push_back(QString());  // an empty line still takes a line
  }
  if (moreFollows && !result.isEmpty()) result.back() = ended(result.back(), metrics, width);
  return result;
}

Start start(std::string_view utf8, int maxLines) {
  // Up to `maxLines` line breaks and as many characters as that many lines can hold.
  const std::size_t limit = charactersPerLine * static_cast<std::size_t>(std::max(maxLines, 1));
  std::size_t end = 0;
  int breaks = 0;
  while (end < utf8.size() && end < limit * 4) {
    if (utf8[end] == '\n' && ++breaks == maxLines) break;
    ++end;
  }
  // Never end inside a UTF-8 sequence.
  while (end < utf8.size() && end > 0 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) --end;
  Start result;
  result.text = phoneText(utf8.substr(0, end));
  result.cut = end < utf8.size();
  if (result.text.size() > static_cast<qsizetype>(limit)) {
    result.text.truncate(static_cast<qsizetype>(limit));
    result.cut = true;
  }
  return result;
}

}  // namespace clipped
