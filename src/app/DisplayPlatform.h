#pragma once

#include <functional>
#include <string>

// The window system the application connects to, chosen before the QApplication exists: Qt ends the
// process when its platform cannot connect, so we only name one that answers.
class DisplayPlatform {
 public:
  enum class Kind { wayland, x11, other, none };

  struct Choice {
    Kind kind = Kind::none;
    std::string qtPlatform;  // the value for QT_QPA_PLATFORM; empty for none
    bool overridden = false;  // an explicit QT_QPA_PLATFORM could not connect and was replaced
  };

  // What can connect here. The defaults ask the real display servers and Qt's plugin folders.
  struct Probes {
    std::function<bool()> waylandAnswers;
    std::function<bool()> x11Answers;
    std::function<bool(const std::string& pluginPrefix)> hasPlugin;
  };

  // An explicit choice (QT_QPA_PLATFORM, a list separated by ';', each entry "name" or "name:options")
  // is kept when one of its entries can connect; platforms that need no display server (offscreen,
  // minimal, vnc ...) always can. Otherwise Wayland when its display answers, else X11, else none.
  static Choice decide(const char* requested, const Probes& probes);

  // Decides for this process, sets QT_QPA_PLATFORM to the choice and says so on the console when it
  // had to replace the user's choice. False when no display answers: run without one. An X display
  // that answered is held open until releaseProbeConnection(), to be called once the application has
  // connected.
  static bool choose();
  static void releaseProbeConnection();

  static Probes systemProbes();
};
