#include "window/tabs/ClippedLinesCache.h"

#include "window/tabs/ClippedText.h"

ClippedLinesCache::Shown& ClippedLinesCache::shown(const Uuid& id, const QString& text, bool moreFollows, int width) {
  Entry& entry = entries_[id];
  if (!entry.laidOut || entry.width != width || entry.moreFollows != moreFollows || entry.text != text) {
    entry.text = text;
    entry.moreFollows = moreFollows;
    entry.width = width;
    entry.laidOut = true;
    entry.shown = Shown{clipped::lines(text, font_, width, maxLines_, moreFollows), -1};
  }
  return entry.shown;
}
