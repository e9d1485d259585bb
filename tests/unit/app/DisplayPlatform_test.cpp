#include "app/DisplayPlatform.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Kind = DisplayPlatform::Kind;

struct Case {
  const char* requested;  // QT_QPA_PLATFORM, or null when unset
  bool wayland;           // its display answers
  bool x11;
  bool waylandPlugin;
  Kind kind;
  std::string qtPlatform;
  bool overridden;
};

class DisplayPlatformChoice : public ::testing::TestWithParam<Case> {};

TEST_P(DisplayPlatformChoice, PicksAPlatformThatCanConnect) {
  const Case& c = GetParam();
  const DisplayPlatform::Probes probes{
      [&] { return c.wayland; },
      [&] { return c.x11; },
      [&](const std::string& prefix) { return prefix == "libqwayland" ? c.waylandPlugin : true; },
  };
  const auto choice = DisplayPlatform::decide(c.requested, probes);
  EXPECT_EQ(choice.kind, c.kind);
  EXPECT_EQ(choice.qtPlatform, c.qtPlatform);
  EXPECT_EQ(choice.overridden, c.overridden);
}

INSTANTIATE_TEST_SUITE_P(
    Displays, DisplayPlatformChoice,
    ::testing::Values(
        // Unset: Wayland first, then X11, else none.
        Case{nullptr, true, true, true, Kind::wayland, "wayland", false},
        Case{nullptr, false, true, true, Kind::x11, "xcb", false},
        Case{nullptr, false, false, true, Kind::none, "", false},
        Case{"", false, false, true, Kind::none, "", false},
        // A Wayland display without Qt's Wayland plugin is no choice.
        Case{nullptr, true, true, false, Kind::x11, "xcb", false},
        Case{nullptr, true, false, false, Kind::none, "", false},
        // An explicit choice that connects is kept, options and all that Qt reads itself.
        Case{"xcb", true, true, true, Kind::x11, "xcb", false},
        Case{"wayland-egl", true, true, true, Kind::wayland, "wayland-egl", false},
        Case{"offscreen", false, false, true, Kind::other, "offscreen", false},
        Case{"vnc:size=800x600", false, false, true, Kind::other, "vnc:size=800x600", false},
        Case{"xcb:nograb", false, true, true, Kind::x11, "xcb:nograb", false},
        // A list: its first entry that connects.
        Case{"wayland;xcb", false, true, true, Kind::x11, "xcb", false},
        // One that cannot connect gives way to what can, and says so.
        Case{"wayland", false, true, true, Kind::x11, "xcb", true},
        Case{"wayland", true, true, false, Kind::x11, "xcb", true},
        Case{"xcb", true, false, true, Kind::wayland, "wayland", true},
        Case{"xcb", false, false, true, Kind::none, "", true}));

}  // namespace
