#pragma once

#include "ScreenRegion.h"

// Where things are in the main window at its opening size (850 x 550), in client-area coordinates,
// taken from the window as it is drawn. If the layout moves, these must follow (check with
// --screenshots).
namespace window_layout {

struct Point {
  int x = 0, y = 0;
};

// The sidebar's rows, in its order.
enum SidebarRow { call = 0, sms, fileDrop, notifications, remote, clipboard, settings, info };
constexpr Point sidebarRow(SidebarRow row) { return {50, 34 + 32 * static_cast<int>(row)}; }
inline constexpr WindowRect sidebar{0, 19, 200, 260};

// The tab shown right of the sidebar; the SMS tab's two text fields (excluded where they would
// blink) and where to click them.
inline constexpr WindowRect content{204, 19, 646, 531};
inline constexpr WindowRect toField{216, 62, 236, 31};
inline constexpr WindowRect composeField{483, 509, 312, 33};
inline constexpr Point toFieldClick{324, 76};

// The SMS tab: the conversation list under the To field and its first row; the open thread's header
// and bubbles above the compose field.
inline constexpr WindowRect conversationList{204, 102, 262, 447};
inline constexpr Point firstConversation{324, 125};
inline constexpr WindowRect thread{467, 19, 383, 480};

}  // namespace window_layout
