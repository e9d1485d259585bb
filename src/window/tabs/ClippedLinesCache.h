#pragma once

#include "state/Uuid.h"

#include <QFont>
#include <QString>
#include <QStringList>

#include <boost/container_hash/hash.hpp>

#include <unordered_map>
#include <utility>

// The lines each row's text shows, worked out once per text and width instead of on every paint, size
// query and editor placement, so that a list of long texts is not laid out again whenever a row
// arrives. Main thread.
class ClippedLinesCache {
 public:
  struct Shown {
    QStringList lines;
    int height = -1;  // for the caller to fill in once, from the lines
  };

  ClippedLinesCache(QFont font, int maxLines) : font_(std::move(font)), maxLines_(maxLines) {}

  // The lines of row `id`'s `text` at `width`: the ones kept when nothing of these changed.
  Shown& shown(const Uuid& id, const QString& text, bool moreFollows, int width);
  void forget(const Uuid& id) { entries_.erase(id); }
  void clear() { entries_.clear(); }

 private:
  struct Entry {
    QString text;
    bool moreFollows = false;
    int width = 0;
    bool laidOut = false;
    Shown shown;
  };

  QFont font_;
  int maxLines_;
  std::unordered_map<Uuid, Entry, boost::hash<Uuid>> entries_;
};
