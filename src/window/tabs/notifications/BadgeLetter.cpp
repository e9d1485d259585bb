#include "window/tabs/notifications/BadgeLetter.h"

#include "link/UnicodeText.h"
#include "platform/linux/PhoneText.h"

#include <QTextBoundaryFinder>

namespace {

QString firstCharacter(const std::string& text) {
  const QString whole = phoneText(text);
  QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, whole);
  const qsizetype end = graphemes.toNextBoundary();
  return end > 0 ? whole.left(end) : whole;
}

}  // namespace

QString badgeLetter(const std::string& app, const std::string& title) {
  const std::string& source = !app.empty() ? app : title;
  if (source.empty()) return QStringLiteral("?");
  return QString::fromStdString(unicode::upperCased(firstCharacter(source).toStdString()));
}
