#include "platform/linux/X11Accessibility.h"
#include "platform/linux/X11InputEvents.h"
#include "platform/linux/X11Threads.h"
#include "platform/linux/QtMainQueue.h"
#include "platform/Services.h"

#include "support/WebSocketServerProbe.h"
#include "support/qt/QtWait.h"
#include "support/Utf8.h"

// clang-format off
// Before Xlib, whose macros None and Bool clash with GoogleTest's names.
#include <gtest/gtest.h>
// clang-format on

#include <boost/json/parse.hpp>

#include <X11/XF86keysym.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// As the application does: before this process makes any other Xlib call.
const bool x11Threads = (platform::initX11Threads(), true);

using Input = platform::InputEvents;

struct KeyEvent {
  bool press;
  KeySym keysym;  // as the receiving program reads it, with the event's modifier state
  unsigned int state;
};

// The text that a keysym types, the way X clients read Latin-1 and Unicode keysyms.
std::string textOf(KeySym keysym) {
  if (keysym == XK_Return) return "\n";
  if (keysym == XK_Tab) return "\t";
  if ((keysym >= 0x20 && keysym <= 0x7e) || (keysym >= 0xa0 && keysym <= 0xff))
    return utf8(static_cast<char32_t>(keysym));
  if ((keysym & 0xff000000) == 0x01000000) return utf8(static_cast<char32_t>(keysym & 0xffffff));
  return "<" + std::to_string(keysym) + ">";
}

// A window of the test's own that holds the keyboard focus and grabs keyboard and pointer, so that
// every synthesised event reaches it whatever else the display shows.
class TestWindow {
 public:
  TestWindow() {
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr) return;
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.event_mask = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                            PointerMotionMask | StructureNotifyMask;
    window_ = XCreateWindow(display_, DefaultRootWindow(display_), 0, 0, 600, 600, 0, CopyFromParent,
                            InputOutput, CopyFromParent, CWOverrideRedirect | CWEventMask, &attributes);
    XMapRaised(display_, window_);
    XEvent event;
    do XWindowEvent(display_, window_, StructureNotifyMask, &event);
    while (event.type != MapNotify);
    XSetInputFocus(display_, window_, RevertToPointerRoot, CurrentTime);
    XGrabKeyboard(display_, window_, False, GrabModeAsync, GrabModeAsync, CurrentTime);
    XGrabPointer(display_, window_, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                 GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
    warp(300, 300);
    XkbLockModifiers(display_, XkbUseCoreKbd, 0xff, 0);
    XSync(display_, False);
    drain();
  }
  ~TestWindow() {
    if (display_ == nullptr) return;
    XkbLockModifiers(display_, XkbUseCoreKbd, 0xff, 0);
    XUngrabKeyboard(display_, CurrentTime);
    XUngrabPointer(display_, CurrentTime);
    XDestroyWindow(display_, window_);
    XCloseDisplay(display_);
  }

  Display* display() const { return display_; }

  void warp(int x, int y) {
    XWarpPointer(display_, None, DefaultRootWindow(display_), 0, 0, 0, 0, x, y);
    XSync(display_, False);
  }
  std::pair<int, int> pointer() {
    Window root, child;
    int x = 0, y = 0, wx = 0, wy = 0;
    unsigned int mask = 0;
    XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &x, &y, &wx, &wy, &mask);
    return {x, y};
  }

  // Everything received since the last call. The caller's input has been processed by the server
  // when its call returned, so one round trip of our own brings all of its events.
  void drain() {
    XSync(display_, False);
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type == MappingNotify) {
        XRefreshKeyboardMapping(&event.xmapping);
      } else if (event.type == KeyPress || event.type == KeyRelease) {
        char buffer[16];
        KeySym keysym = NoSymbol;
        XLookupString(&event.xkey, buffer, sizeof buffer, &keysym, nullptr);
        keys_.push_back({event.type == KeyPress, keysym, event.xkey.state});
      } else if (event.type == ButtonPress || event.type == ButtonRelease) {
        buttons_.push_back((event.type == ButtonPress ? "press " : "release ") +
                           std::to_string(event.xbutton.button));
      }
    }
  }
  std::vector<KeyEvent> takeKeys() {
    drain();
    return std::exchange(keys_, {});
  }
  std::vector<std::string> takeButtons() {
    drain();
    return std::exchange(buttons_, {});
  }

  // The text typed: the keysyms of the presses of keys that are not modifiers.
  std::string typedText() {
    std::string text;
    for (const KeyEvent& key : takeKeys()) {
      if (key.press && !IsModifierKey(key.keysym)) text += textOf(key.keysym);
    }
    return text;
  }

  // The modifier mask that a key with this keysym sets, from the display's modifier map.
  unsigned int maskOf(KeySym keysym) {
    const KeyCode keycode = XKeysymToKeycode(display_, keysym);
    XModifierKeymap* map = XGetModifierMapping(display_);
    unsigned int mask = 0;
    for (int i = 0; i < 8 * map->max_keypermod; ++i) {
      if (keycode != 0 && map->modifiermap[i] == keycode) mask |= 1u << (i / map->max_keypermod);
    }
    XFreeModifiermap(map);
    return mask;
  }
  unsigned int lockedModifiers() {
    XkbStateRec state{};
    XkbGetState(display_, XkbUseCoreKbd, &state);
    return state.locked_mods;
  }
  void setCapsLock(bool on) {
    XkbLockModifiers(display_, XkbUseCoreKbd, LockMask, on ? LockMask : 0);
    XSync(display_, False);
  }
  void holdKey(KeySym keysym, bool down) {
    XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, keysym), down ? True : False, CurrentTime);
    XSync(display_, False);
    drain();
    keys_.clear();
  }
  bool isDown(KeySym keysym) {
    char keys[32];
    XQueryKeymap(display_, keys);
    const KeyCode keycode = XKeysymToKeycode(display_, keysym);
    return (keys[keycode / 8] & (1 << (keycode % 8))) != 0;
  }

 private:
  Display* display_ = nullptr;
  Window window_ = 0;
  std::vector<KeyEvent> keys_;
  std::vector<std::string> buttons_;
};

class X11InputEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (window.display() == nullptr) GTEST_SKIP() << "needs an X display (scripts/test starts Xvfb)";
  }
  TestWindow window;
  platform::X11InputEvents input;
};

// The press and release of the key with this keysym.
std::vector<KeyEvent> eventsOf(const std::vector<KeyEvent>& keys, KeySym keysym) {
  std::vector<KeyEvent> found;
  for (const KeyEvent& key : keys) {
    if (key.keysym == keysym) found.push_back(key);
  }
  return found;
}

TEST_F(X11InputEventsTest, KeysCarryExactlyTheAskedModifiersOnPressAndRelease) {
  const unsigned int shift = window.maskOf(XK_Shift_L), control = window.maskOf(XK_Control_L),
                     alt = window.maskOf(XK_Alt_L), super = window.maskOf(XK_Super_L);
  ASSERT_NE(super, 0u);
  struct Case {
    std::uint16_t code;
    std::uint64_t flags;
    KeySym keysym;
    unsigned int state;
  };
  const Case cases[] = {
      {124, Input::flagCommand | Input::flagShift, XK_Right, super | shift},
      {123, 0, XK_Left, 0},
      {126, Input::flagControl | Input::flagOption, XK_Up, control | alt},
      {125, Input::flagShift, XK_Down, shift},
      {53, Input::flagControl, XK_Escape, control},
      {36, 0, XK_Return, 0},
      {51, Input::flagCommand, XK_BackSpace, super},
  };
  for (const Case& c : cases) {
    input.keyPress(c.code, c.flags);
    const auto events = eventsOf(window.takeKeys(), c.keysym);
    ASSERT_EQ(events.size(), 2u) << c.code;
    EXPECT_TRUE(events[0].press);
    EXPECT_FALSE(events[1].press);
    EXPECT_EQ(events[0].state, c.state) << c.code;
    EXPECT_EQ(events[1].state, c.state) << c.code;
  }
  // The modifier keys themselves arrive as their left-hand keys.
  for (const auto& [code, keysym] : {std::pair{59, XK_Control_L}, {58, XK_Alt_L}, {55, XK_Super_L}}) {
    input.keyPress(static_cast<std::uint16_t>(code), 0);
    EXPECT_EQ(eventsOf(window.takeKeys(), keysym).size(), 2u) << code;
  }
  input.keyPress(99, Input::flagShift);  // not one of ours
  EXPECT_TRUE(window.takeKeys().empty());
}

TEST_F(X11InputEventsTest, CapsLockAndHeldModifiersAreSetAsideAndRestored) {
  const unsigned int shift = window.maskOf(XK_Shift_L);
  window.setCapsLock(true);
  window.holdKey(XK_Control_L, true);
  input.keyPress(124, Input::flagShift);
  const auto events = eventsOf(window.takeKeys(), XK_Right);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].state, shift);
  EXPECT_EQ(events[1].state, shift);
  EXPECT_TRUE(window.isDown(XK_Control_L)) << "the user's held key is pressed again";
  EXPECT_EQ(window.lockedModifiers() & LockMask, static_cast<unsigned int>(LockMask));

  input.typeText("A");
  EXPECT_EQ(window.typedText(), "A");
  input.typeText("b");
  EXPECT_EQ(window.typedText(), "b");
  EXPECT_EQ(window.lockedModifiers() & LockMask, static_cast<unsigned int>(LockMask));
  window.holdKey(XK_Control_L, false);
}

TEST_F(X11InputEventsTest, TextComesOutAsTyped) {
  for (const std::string text :
       {"héllo", "✓", "😀", "ß", "Hello, World!", "line\nfeed\tand tab", "e\xcc\x81", "€ and ÆØÅ"}) {
    input.typeText(text);
    EXPECT_EQ(window.typedText(), text);
  }
  input.typeText("a\r\nb");
  EXPECT_EQ(window.typedText(), "a\nb");
  input.typeText("");
  EXPECT_TRUE(window.takeKeys().empty());
}

TEST_F(X11InputEventsTest, EveryPressHasItsRelease) {
  input.typeText("Zé😀");
  const auto keys = window.takeKeys();
  int down = 0;
  for (const KeyEvent& key : keys) down += key.press ? 1 : -1;
  EXPECT_EQ(down, 0);
  EXPECT_FALSE(window.isDown(XK_Shift_L));
}

TEST_F(X11InputEventsTest, ManyDistinctCharactersOutnumberingTheSpareKeys) {
  const std::string text = "αβγδεζηθικλμνξοπρστυφχψω";
  for (const char32_t c : std::u32string(U"αβγδεζηθικλμνξοπρστυφχψω")) {
    input.typeText(utf8(c));
    EXPECT_EQ(window.typedText(), utf8(c));
  }
  input.typeText(text.substr(0, 16));  // eight characters, fewer than the spare keys
  EXPECT_EQ(window.typedText(), text.substr(0, 16));
}

TEST_F(X11InputEventsTest, MediaKeysArriveAsTheirXF86Keysyms) {
  const std::pair<std::int32_t, KeySym> cases[] = {
      {0, XF86XK_AudioRaiseVolume},   {1, XF86XK_AudioLowerVolume}, {2, XF86XK_MonBrightnessUp},
      {3, XF86XK_MonBrightnessDown},  {7, XF86XK_AudioMute},        {16, XF86XK_AudioPlay},
      {17, XF86XK_AudioNext},         {18, XF86XK_AudioPrev},       {21, XF86XK_KbdBrightnessUp},
      {22, XF86XK_KbdBrightnessDown},
  };
  for (const auto& [number, keysym] : cases) {
    input.mediaKey(number);
    const auto keys = window.takeKeys();
    ASSERT_EQ(keys.size(), 2u) << number;
    EXPECT_EQ(keys[0].keysym, keysym) << number;
    EXPECT_TRUE(keys[0].press);
    EXPECT_FALSE(keys[1].press);
  }
  input.mediaKey(4);
  EXPECT_TRUE(window.takeKeys().empty());
}

TEST_F(X11InputEventsTest, PointerMovesByTheAskedAmountAndKeepsFractions) {
  window.warp(300, 300);
  input.moveBy(25, -40);
  EXPECT_EQ(window.pointer(), std::make_pair(325, 260));
  for (int i = 0; i < 3; ++i) input.moveBy(0.4, -0.4);
  EXPECT_EQ(window.pointer(), std::make_pair(326, 258));  // 325 + 1.2, 260 - 1.2
  input.moveBy(0.8, 0.6);  // the fractions left over (0.2, 0.8) add up to whole pixels
  EXPECT_EQ(window.pointer(), std::make_pair(327, 259));
  input.moveBy(std::nan(""), 5);
  EXPECT_EQ(window.pointer(), std::make_pair(327, 259));
}

TEST_F(X11InputEventsTest, ClicksArriveAsButtonOneOrThreeAtThePointer) {
  input.click(Input::MouseButton::left);
  input.click(Input::MouseButton::right);
  EXPECT_EQ(window.takeButtons(), (std::vector<std::string>{"press 1", "release 1", "press 3", "release 3"}));
}

TEST_F(X11InputEventsTest, CallsFromAnotherThreadUseTheirOwnConnection) {
  window.warp(100, 100);
  std::thread([this] {
    input.moveBy(5, 5);
    input.keyPress(36, 0);
  }).join();
  input.keyPress(53, 0);
  EXPECT_EQ(window.pointer(), std::make_pair(105, 105));
  const auto keys = window.takeKeys();
  EXPECT_EQ(eventsOf(keys, XK_Return).size(), 2u);
  EXPECT_EQ(eventsOf(keys, XK_Escape).size(), 2u);
}

TEST(X11AccessibilityTest, TrustedOnAnXDisplayWithXTestButNotInAWaylandSession) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
  platform::X11Accessibility accessibility;
  ::unsetenv("XDG_SESSION_TYPE");
  EXPECT_TRUE(accessibility.isTrusted());
  EXPECT_TRUE(accessibility.isTrustedWithPrompt());
  ::setenv("XDG_SESSION_TYPE", "wayland", 1);
  EXPECT_FALSE(accessibility.isTrusted());
  EXPECT_FALSE(accessibility.isTrustedWithPrompt());
  ::setenv("XDG_SESSION_TYPE", "x11", 1);
  EXPECT_TRUE(accessibility.isTrusted());
  ::unsetenv("XDG_SESSION_TYPE");
}

// The whole way from a phone's message: keys and text posted from the server queue's thread, mouse
// input from the main thread's event loop.
class RemoteControlOverX11 : public X11InputEventsTest {
 protected:
  void SetUp() override {
    X11InputEventsTest::SetUp();
    auto& services = platform::services();
    services.mainQueue = &mainQueue;
    services.accessibility = &accessibility;
    services.inputEvents = &input;
  }
  void TearDown() override { platform::services() = platform::Services{}; }
  void handle(const char* message) {
    const auto json = boost::json::parse(message).as_object();
    WebSocketServerProbe::onQueue(*server, [&] { WebSocketServerProbe::handleRemoteControl(*server, json); });
  }
  std::vector<std::string> buttonsOnceThere(std::size_t count) {
    std::vector<std::string> buttons;
    processEventsUntil([&] {
      for (auto& button : window.takeButtons()) buttons.push_back(button);
      return buttons.size() >= count;
    });
    return buttons;
  }

  platform::QtMainQueue mainQueue;
  platform::X11Accessibility accessibility;
  std::shared_ptr<WebSocketServer> server = WebSocketServerProbe::make();
};

TEST_F(RemoteControlOverX11, MessagesBecomeInput) {
  ::unsetenv("XDG_SESSION_TYPE");
  handle(R"({"action":"remote_control","command":"t","type":"keyboard_text","text":"Grüße ✓\n"})");
  EXPECT_EQ(window.typedText(), "Grüße ✓\n");

  handle(R"({"action":"remote_control","command":"cmd+shift_key_right"})");
  const auto right = eventsOf(window.takeKeys(), XK_Right);
  ASSERT_EQ(right.size(), 2u);
  EXPECT_EQ(right[1].state, window.maskOf(XK_Super_L) | window.maskOf(XK_Shift_L));

  handle(R"({"action":"remote_control","command":"play_pause","type":"media"})");
  EXPECT_EQ(eventsOf(window.takeKeys(), XF86XK_AudioPlay).size(), 2u);

  window.warp(200, 200);
  handle(R"({"action":"remote_control","command":"m","type":"mouse_move","dx":30.5,"dy":"7"})");
  handle(R"({"action":"remote_control","command":"c","type":"mouse_click","button":"right"})");
  EXPECT_EQ(buttonsOnceThere(2), (std::vector<std::string>{"press 3", "release 3"}));
  EXPECT_EQ(window.pointer(), std::make_pair(230, 200));
}

TEST_F(RemoteControlOverX11, AWaylandSessionRefusesKeysButStillTypes) {
  ::setenv("XDG_SESSION_TYPE", "wayland", 1);
  handle(R"({"action":"remote_control","command":"key_escape"})");
  handle(R"({"action":"remote_control","command":"next","type":"media"})");
  EXPECT_TRUE(window.takeKeys().empty());
  handle(R"({"action":"remote_control","command":"t","type":"keyboard_text","text":"ok"})");
  EXPECT_EQ(window.typedText(), "ok");
  ::unsetenv("XDG_SESSION_TYPE");
}

}  // namespace
