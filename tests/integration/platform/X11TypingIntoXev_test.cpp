#include "platform/linux/X11InputEvents.h"
#include "platform/linux/X11Threads.h"

// clang-format off
// Before Xlib, whose macros None and Bool clash with GoogleTest's names.
#include <gtest/gtest.h>
// clang-format on

#include "support/qt/QtWait.h"
#include "support/Utf8.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

const bool x11Threads = (platform::initX11Threads(), true);

// Several hundred distinct characters, none of them on the keys of the test display's layout:
// Cyrillic, Greek, CJK ideographs and Japanese kana, with a few spaces among them.
std::vector<char32_t> distinctCharacters() {
  std::vector<char32_t> characters;
  for (char32_t c = 0x410; c <= 0x44f; ++c) characters.push_back(c);  // А..я
  for (char32_t c = 0x391; c <= 0x3a9; ++c) {
    if (c != 0x3a2) characters.push_back(c);  // Α..Ω
  }
  for (char32_t c = 0x3b1; c <= 0x3c9; ++c) characters.push_back(c);  // α..ω
  for (char32_t c = 0x4e00; c < 0x4e00 + 120; ++c) characters.push_back(c);
  for (char32_t c = 0x3041; c <= 0x3093; ++c) characters.push_back(c);  // ぁ..ん
  for (char32_t c = 0x30a1; c <= 0x30f3; ++c) characters.push_back(c);  // ァ..ン
  return characters;
}

std::string keysymHex(unsigned long keysym) { return QString::number(keysym, 16).toStdString(); }

// An X display of the test's own with openbox as its window manager and xev as the focused client:
// xev reads the keymap anew when it is told of a change, as toolkits do, and prints every key with
// the keysym it read.
class XevDesktop {
 public:
  XevDesktop() {
    // Xvfb picks a free display number itself and writes it to standard output.
    server_.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                          QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                                          QStringLiteral("tcp")});
    if (processEventsUntil([&] { return server_.canReadLine() || server_.state() == QProcess::NotRunning; }) &&
        server_.canReadLine()) {
      display_ = QStringLiteral(":") + QString::fromUtf8(server_.readLine()).trimmed();
    }
    if (display_.isEmpty()) return;
    viewer_ = XOpenDisplay(display_.toUtf8().constData());
    if (viewer_ == nullptr) return;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display_);
    windowManager_.setProcessEnvironment(environment);
    windowManager_.start(QStringLiteral("openbox"), {});
    // openbox runs once it owns the window manager selection.
    const Atom selection = XInternAtom(viewer_, "WM_S0", False);
    if (!processEventsUntil([&] { return XGetSelectionOwner(viewer_, selection) != 0; })) {
      ADD_FAILURE() << "openbox took no WM_S0";
      return;
    }

    xev_.setProcessEnvironment(environment);
    xev_.setStandardOutputFile(output_.filePath(QStringLiteral("xev.out")));
    xev_.start(QStringLiteral("xev"), {QStringLiteral("-name"), QStringLiteral("tessaro-xev")});
    // xev names its top-level window first thing; we ask openbox to focus it, as a pager would.
    ready_ = processEventsUntil([&] {
      const QString text = QString::fromUtf8(output());
      const auto match = QRegularExpression(QStringLiteral("Outer window is (0x[0-9a-f]+)")).match(text);
      if (!match.hasMatch()) return false;
      xevWindow_ = match.captured(1).toULong(nullptr, 16);
      Window focus = 0;
      int revert = 0;
      XGetInputFocus(viewer_, &focus, &revert);
      if (focus == xevWindow_) return true;
      activate(xevWindow_);
      return false;
    });
  }
  ~XevDesktop() {
    for (QProcess* process : {&xev_, &windowManager_}) {
      process->kill();
      process->waitForFinished();
    }
    if (viewer_ != nullptr) XCloseDisplay(viewer_);
    server_.terminate();
    if (!server_.waitForFinished(5000)) server_.kill();
  }

  bool ready() const { return ready_; }
  const QString& display() const { return display_; }
  Display* viewer() const { return viewer_; }

  QByteArray output() const {
    QFile file(output_.filePath(QStringLiteral("xev.out")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  // The keysyms of the KeyPress events xev printed, in order.
  std::vector<std::string> pressedKeysyms() const {
    std::vector<std::string> keysyms;
    const QString text = QString::fromUtf8(output());
    static const QRegularExpression press(QStringLiteral("KeyPress event,[^\\n]*\\n[^\\n]*\\n[^\\n]*keysym 0x([0-9a-f]+)"));
    for (auto it = press.globalMatch(text); it.hasNext();) keysyms.push_back(it.next().captured(1).toStdString());
    return keysyms;
  }

  std::vector<KeySym> keymap() const {
    int min = 0, max = 0, perKeycode = 0;
    XDisplayKeycodes(viewer_, &min, &max);
    KeySym* keysyms = XGetKeyboardMapping(viewer_, static_cast<KeyCode>(min), max - min + 1, &perKeycode);
    std::vector<KeySym> result(keysyms, keysyms + (max - min + 1) * perKeycode);
    XFree(keysyms);
    return result;
  }
  bool anyKeyDown() const {
    char keys[32] = {};
    XQueryKeymap(viewer_, keys);
    for (const char byte : keys) {
      if (byte != 0) return true;
    }
    return false;
  }

 private:
  void activate(Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(viewer_, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2;  // from a pager: the window manager does as asked
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(viewer_, DefaultRootWindow(viewer_), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(viewer_, False);
  }

  QTemporaryDir output_;
  QProcess server_;
  QProcess windowManager_;
  QProcess xev_;
  QString display_;
  Display* viewer_ = nullptr;
  Window xevWindow_ = 0;
  bool ready_ = false;
};

// A process that keeps one processor busy while the test types, as a loaded machine would.
class BusyProcessor {
 public:
  BusyProcessor() { process_.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("while True: pass")}); }
  ~BusyProcessor() {
    process_.kill();
    process_.waitForFinished();
  }

 private:
  QProcess process_;
};

TEST(X11TypingIntoXev, EveryCharacterArrivesAndTheKeyboardIsLeftAsItWas) {
  XevDesktop desktop;
  ASSERT_TRUE(desktop.ready()) << "no X display with openbox and a focused xev";
  const QByteArray previousDisplay = qgetenv("DISPLAY");
  qputenv("DISPLAY", desktop.display().toUtf8());
  const std::vector<KeySym> keymapBefore = desktop.keymap();

  const std::vector<char32_t> characters = distinctCharacters();
  std::vector<std::string> expected;
  std::string text;
  for (std::size_t i = 0; i < characters.size(); ++i) {
    text += utf8(characters[i]);
    expected.push_back(keysymHex(0x1000000 + characters[i]));
    if (i % 40 == 39) {
      text += ' ';
      expected.push_back(keysymHex(0x20));
    }
  }
  {
    BusyProcessor busy;
    platform::X11InputEvents input;
    // As a phone sends it: several messages, the first long.
    const std::size_t half = text.find(' ', text.size() / 2);
    input.typeText(text.substr(0, half));
    input.typeText(text.substr(half));
    EXPECT_TRUE(processEventsUntil([&] { return desktop.pressedKeysyms().size() >= expected.size(); },
                                   std::chrono::seconds(60)));
    EXPECT_EQ(desktop.pressedKeysyms(), expected);

    // Nothing of the run stays behind, while the program still runs: no key down, no grab, and once
    // the typing has paused, no spare keycode still bound.
    EXPECT_FALSE(desktop.anyKeyDown());
    EXPECT_TRUE(processEventsUntil([&] { return desktop.keymap() == keymapBefore; }));
    EXPECT_EQ(XGrabKeyboard(desktop.viewer(), DefaultRootWindow(desktop.viewer()), False, GrabModeAsync,
                            GrabModeAsync, CurrentTime),
              GrabSuccess);
    XUngrabKeyboard(desktop.viewer(), CurrentTime);
    XkbStateRec state{};
    XkbGetState(desktop.viewer(), XkbUseCoreKbd, &state);
    EXPECT_EQ(state.mods, 0);
  }
  qputenv("DISPLAY", previousDisplay);
}

}  // namespace
