#include "window/tabs/remote/RemoteButton.h"

#include "link/WebSocketServer.h"

namespace {
using Channel = RemoteButton::Channel;
constexpr QKeyCombination none{};
}  // namespace

const std::array<RemoteButton, 21>& RemoteButton::all() {
  // Key names as Qt writes them on Linux. Shift+Tab reaches Qt as Backtab with Shift held.
  static const std::array<RemoteButton, 21> buttons = {{
      {"backward.fill", "", "", "Previous", none, Channel::media, "prev"},
      {"gobackward.5", "", "", "Seek Backward", none, Channel::media, "seek_backward"},
      {"playpause.fill", "", "", "Play / Pause", none, Channel::media, "play_pause"},
      {"goforward.5", "", "", "Seek Forward", none, Channel::media, "seek_forward"},
      {"forward.fill", "", "", "Next", none, Channel::media, "next"},
      {"speaker.wave.1.fill", "", "", "Volume Down", none, Channel::media, "vol_down"},
      {"speaker.wave.3.fill", "", "", "Volume Up", none, Channel::media, "vol_up"},
      {"chevron.up", "", "Up (↑)", "", QKeyCombination(Qt::Key_Up), Channel::nav, "dpad_up"},
      {"chevron.left", "", "Left (←)", "", QKeyCombination(Qt::Key_Left), Channel::nav, "dpad_left"},
      {"circle.fill", "", "Select / Enter (Space or Return)", "", QKeyCombination(Qt::Key_Space), Channel::nav,
       "dpad_center"},
      {"chevron.right", "", "Right (→)", "", QKeyCombination(Qt::Key_Right), Channel::nav, "dpad_right"},
      {"chevron.down", "", "Down (↓)", "", QKeyCombination(Qt::Key_Down), Channel::nav, "dpad_down"},
      {"arrow.left", "Back", "Back (Esc or Ctrl+Backspace)", "", QKeyCombination(Qt::Key_Escape), Channel::nav, "back"},
      {"return", "Enter", "Enter / Tap (Return)", "", QKeyCombination(Qt::Key_Return), Channel::nav,
       "dpad_center"},
      {"arrow.right.to.line", "Tab →", "Focus Next (Tab)", "", QKeyCombination(Qt::Key_Tab), Channel::nav,
       "tab_forward"},
      {"arrow.left.to.line", "← Tab", "Focus Prev (Shift+Tab)", "", QKeyCombination(Qt::ShiftModifier, Qt::Key_Backtab),
       Channel::nav, "tab_backward"},
      {"house.fill", "Home", "Home Screen (Ctrl+Return)", "", QKeyCombination(Qt::ControlModifier, Qt::Key_Return),
       Channel::nav, "home"},
      {"square.stack.fill", "Recents", "Recents (Alt+Tab)", "", QKeyCombination(Qt::AltModifier, Qt::Key_Tab),
       Channel::nav, "recents"},
      {"bell.fill", "Notifications", "Notifications (Ctrl+N)", "", QKeyCombination(Qt::ControlModifier, Qt::Key_N),
       Channel::nav, "notifications"},
      {"magnifyingglass", "Search", "Global Search (Alt+Space)", "", QKeyCombination(Qt::AltModifier, Qt::Key_Space),
       Channel::nav, "search"},
      {"ellipsis.circle.fill", "App Menu", "App Menu (Ctrl+Esc)", "",
       QKeyCombination(Qt::ControlModifier, Qt::Key_Escape), Channel::nav, "app_menu"},
  }};
  return buttons;
}

const char* RemoteButton::accessibleName() const {
  if (*title != '\0') return title;
  if (*help != '\0') return help;
  return spokenName;
}

void RemoteButton::send() const {
  auto& server = WebSocketServer::shared();
  if (channel == Channel::media) {
    server.sendMediaCommand(command);
  } else {
    server.sendNavCommand(command);
  }
}
