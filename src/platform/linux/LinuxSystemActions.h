#pragma once

#include "platform/SystemActions.h"

#include <QDBusConnection>

#include <filesystem>

namespace platform {

// The system actions on a freedesktop desktop: volume through `pactl`, lock and suspend through
// logind (lock falling back to the session's screen saver), the XDG home trash, and web addresses
// through the desktop's default handler. The buses are given so that tests can hand in their own.
class LinuxSystemActions final : public SystemActions {
 public:
  LinuxSystemActions(QDBusConnection systemBus, QDBusConnection sessionBus);

  void volumeUp(Completion done) override;
  void volumeDown(Completion done) override;
  void lockScreen(Completion done) override;
  void sleep(Completion done) override;
  void emptyTrash(Completion done) override;
  void openUrl(const std::string& url, Completion done) override;

  // $XDG_DATA_HOME/Trash, or ~/.local/share/Trash when XDG_DATA_HOME is unset or relative.
  static std::filesystem::path homeTrash();

 private:
  void stepVolume(int points, Completion done);

  QDBusConnection systemBus_;
  QDBusConnection sessionBus_;
};

}  // namespace platform
