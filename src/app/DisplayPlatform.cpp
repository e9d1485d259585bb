#include "app/DisplayPlatform.h"

#include "platform/Log.h"

#include <QDir>
#include <QLibraryInfo>
#include <QStringList>

#include <X11/Xlib.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string_view>
#include <vector>

namespace {

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

std::vector<std::string> entriesOf(const std::string& list) {
  std::vector<std::string> entries;
  std::stringstream stream(list);
  for (std::string entry; std::getline(stream, entry, ';');) {
    if (!entry.empty()) entries.push_back(entry);
  }
  return entries;
}

std::string nameOf(const std::string& entry) { return entry.substr(0, entry.find(':')); }

bool isWaylandName(std::string_view name) { return name.substr(0, 7) == "wayland"; }

// libwayland's own rule: WAYLAND_SOCKET is an inherited connection; WAYLAND_DISPLAY an absolute
// socket path or a name in XDG_RUNTIME_DIR. We probe only a display the environment names, never the
// "wayland-0" that libwayland would fall back to, so that an X11 session stays on X11.
bool waylandSocketAnswers() {
  const std::string inherited = environment("WAYLAND_SOCKET");
  if (!inherited.empty()) {
    char* end = nullptr;
    const long fd = std::strtol(inherited.c_str(), &end, 10);
    return end != inherited.c_str() && *end == '\0' && fd >= 0 && ::fcntl(static_cast<int>(fd), F_GETFD) != -1;
  }
  const std::string name = environment("WAYLAND_DISPLAY");
  if (name.empty()) return false;
  std::string path = name;
  if (name.front() != '/') {
    const std::string runtime = environment("XDG_RUNTIME_DIR");
    if (runtime.empty()) return false;
    path = runtime + "/" + name;
  }
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return connected;
}

// The probe's connection stays open until Qt has made its own: an X server whose last client leaves
// resets and drops the connections that arrive meanwhile, and the probe may be that last client.
Display* probeConnection = nullptr;

bool x11DisplayAnswers() {
  if (environment("DISPLAY").empty()) return false;
  if (probeConnection == nullptr) probeConnection = XOpenDisplay(nullptr);
  return probeConnection != nullptr;
}

// Qt looks for platform plugins in these folders (QT_QPA_PLATFORM_PLUGIN_PATH, then "platforms" below
// each QT_PLUGIN_PATH entry and below Qt's own plugin folder).
bool platformPluginExists(const std::string& prefix) {
  QStringList folders;
  const QString explicitFolder = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
  if (!explicitFolder.isEmpty()) folders << explicitFolder;
  for (const QString& folder : qEnvironmentVariable("QT_PLUGIN_PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
    folders << folder + QStringLiteral("/platforms");
  }
  folders << QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
  const QStringList pattern{QString::fromStdString(prefix) + QStringLiteral("*.so")};
  for (const QString& folder : folders) {
    if (!QDir(folder).entryList(pattern, QDir::Files).isEmpty()) return true;
  }
  return false;
}

}  // namespace

DisplayPlatform::Probes DisplayPlatform::systemProbes() {
  return Probes{waylandSocketAnswers, x11DisplayAnswers, platformPluginExists};
}

DisplayPlatform::Choice DisplayPlatform::decide(const char* requested, const Probes& probes) {
  const auto wayland = [&] { return probes.waylandAnswers() && probes.hasPlugin("libqwayland"); };
  const auto x11 = [&] { return probes.x11Answers() && probes.hasPlugin("libqxcb"); };

  const std::vector<std::string> entries = entriesOf(requested != nullptr ? requested : "");
  for (const std::string& entry : entries) {
    const std::string name = nameOf(entry);
    if (isWaylandName(name)) {
      if (wayland()) return Choice{Kind::wayland, entry, false};
    } else if (name == "xcb") {
      if (x11()) return Choice{Kind::x11, entry, false};
    } else {
      return Choice{Kind::other, entry, false};
    }
  }
  const bool overridden = !entries.empty();
  if (wayland()) return Choice{Kind::wayland, "wayland", overridden};
  if (x11()) return Choice{Kind::x11, "xcb", overridden};
  return Choice{Kind::none, "", overridden};
}

bool DisplayPlatform::choose() {
  const char* requested = std::getenv("QT_QPA_PLATFORM");
  const Choice choice = decide(requested, systemProbes());
  if (choice.overridden) {
    platform::log("[Tessaro] QT_QPA_PLATFORM=" + std::string(requested) + " cannot connect" +
                  (choice.kind == Kind::none ? std::string() : ": using " + choice.qtPlatform));
  }
  if (choice.kind != Kind::x11) releaseProbeConnection();
  if (choice.kind == Kind::none) return false;
  ::setenv("QT_QPA_PLATFORM", choice.qtPlatform.c_str(), 1);
  return true;
}

void DisplayPlatform::releaseProbeConnection() {
  if (probeConnection == nullptr) return;
  XCloseDisplay(probeConnection);
  probeConnection = nullptr;
}
