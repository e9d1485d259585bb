#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

#include <string_view>

// Texts shown in a fixed number of lines. Main thread.
namespace clipped {

// The lines `text` wraps into at `width` pixels in `font`, at most `maxLines` of them; the last one
// shown ends in an ellipsis when text is left over, or when `moreFollows` says `text` is only the
// start of a longer one.
QStringList lines(const QString& text, const QFont& font, int width, int maxLines, bool moreFollows = false);

// The start of a text long enough to fill `maxLines` lines of any window, so that a text of megabytes
// is never laid out whole; `cut` when something was left off.
struct Start {
  QString text;
  bool cut = false;
};
Start start(std::string_view utf8, int maxLines);

}  // namespace clipped
