#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// Where README's section on remote control is for the running program: the copy installed beside it
// (<prefix>/share/doc/tessaro/README.md for <prefix>/bin), else the one of the source tree it was built
// in (a build folder inside the source tree), with the section's anchor. Linux has no permission pane to
// open; that section says what remote control needs instead.
class RemoteControlHelp {
 public:
  static constexpr const char* anchor = "remote-control";

  // `applicationDir` is the folder of the running executable; nullopt when no README is found.
  static std::optional<QUrl> url(const QString& applicationDir);
};
