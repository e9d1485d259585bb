#include "platform/linux/InputBackend.h"
#include "platform/linux/PortalAccessibility.h"
#include "platform/linux/PortalInputEvents.h"
#include "platform/linux/X11Accessibility.h"
#include "platform/linux/X11InputEvents.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The test's QApplication runs on X11 (xcb), so the session type alone decides here.
TEST(InputBackend, ThePortalOnAWaylandSessionXTestElsewhere) {
  struct Case {
    const char* sessionType;
    bool portal;
  };
  for (const Case& c : {Case{"wayland", true}, Case{"x11", false}, Case{nullptr, false}, Case{"tty", false}}) {
    SCOPED_TRACE(c.sessionType != nullptr ? c.sessionType : "(unset)");
    if (c.sessionType != nullptr) {
      ::setenv("XDG_SESSION_TYPE", c.sessionType, 1);
    } else {
      ::unsetenv("XDG_SESSION_TYPE");
    }
    const auto backend = platform::InputBackend::forThisSession();
    EXPECT_EQ(dynamic_cast<platform::PortalInputEvents*>(backend.inputEvents.get()) != nullptr, c.portal);
    EXPECT_EQ(dynamic_cast<platform::PortalAccessibility*>(backend.accessibility.get()) != nullptr, c.portal);
    EXPECT_EQ(dynamic_cast<platform::X11InputEvents*>(backend.inputEvents.get()) != nullptr, !c.portal);
    EXPECT_EQ(dynamic_cast<platform::X11Accessibility*>(backend.accessibility.get()) != nullptr, !c.portal);
  }
  ::unsetenv("XDG_SESSION_TYPE");
}

}  // namespace
