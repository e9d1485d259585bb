#include "window/tabs/ClippedText.h"

#include <QFontMetrics>
#include <QTextLayout>

#include <algorithm>

namespace clipped {
namespace {

// Wider than any line of any screen in any font we use.
constexpr std::size_t charactersPerLine = 600;

QString ended(QString line, const QFontMetrics& metrics, int width) {
  const QString ellipsis(QChar(0x2026));
  while (!line.isEmpty() && metrics.horizontalAdvance(line + ellipsis) > width) line.chop(1);
  return line + ellipsis;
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
    QTextLayout layout(paragraph, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    bool first = true;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(width);
      const bool isLast = static_cast<int>(result.size()) + 1 == maxLines;
      if (isLast) {
        const QString rest = paragraph.mid(line.textStart());
        const bool leftOver = p + 1 < paragraphs.size() || moreFollows;
        const QString elided = metrics.elidedText(rest, Qt::ElideRight, width);
        result.push_back(elided == rest && leftOver ? ended(rest, metrics, width) : elided);
        layout.endLayout();
        return result;
      }
      result.push_back(paragraph.mid(line.textStart(), line.textLength()));
      first = false;
    }
    layout.endLayout();
    if (first) result.push_back(QString());  // an empty line still takes a line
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
  result.text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(end));
  result.cut = end < utf8.size();
  if (result.text.size() > static_cast<qsizetype>(limit)) {
    result.text.truncate(static_cast<qsizetype>(limit));
    result.cut = true;
  }
  return result;
}

}  // namespace clipped
