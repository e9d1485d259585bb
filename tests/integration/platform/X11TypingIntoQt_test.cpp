#include "platform/linux/X11InputEvents.h"
#include "platform/linux/X11Threads.h"

#include "support/qt/QtWait.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>

#include <xcb/xcb.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace {

// As the application does: before Qt opens the display.
const bool x11Threads = (platform::initX11Threads(), true);

// One thread that types, as the server queue does, while the main thread runs the receiving
// program's event loop.
class TypingThread {
 public:
  TypingThread() : thread_([this] { run(); }) {}
  ~TypingThread() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }
  void post(std::function<void()> work) {
    {
      std::lock_guard lock(mutex_);
      work_.push_back(std::move(work));
    }
    wake_.notify_one();
  }

 private:
  void run() {
    for (;;) {
      std::function<void()> work;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || !work_.empty(); });
        if (work_.empty()) return;
        work = std::move(work_.front());
        work_.pop_front();
      }
      work();
    }
  }
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> work_;
  bool stopping_ = false;
  std::thread thread_;
};

std::string utf8(char32_t c) {
  return QString::fromUcs4(&c, 1).toStdString();
}

// `count` distinct CJK ideographs from `first` on.
std::string ideographs(char32_t first, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += utf8(first + static_cast<char32_t>(i));
  return text;
}

class X11TypingIntoQt : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display (scripts/test starts Xvfb)";
    field.resize(500, 300);
    field.show();
    field.activateWindow();
    field.setFocus();
    ASSERT_TRUE(processEventsUntil([&] { return field.hasFocus() && field.isActiveWindow(); }));
  }

  // Types `text` from the typing thread and returns what the field holds once the typing has ended
  // and the field has taken the keys it was sent.
  std::string typed(const std::string& text) {
    field.clear();
    std::atomic<bool> done = false;
    typist.post([&] {
      input.typeText(text);
      done = true;
    });
    const QString expected = QString::fromStdString(text);
    processEventsUntil([&] { return done && field.toPlainText() == expected; }, std::chrono::seconds(30));
    processEventsUntil([&] { return !done; }, std::chrono::milliseconds(100));  // late keys too
    return field.toPlainText().toStdString();
  }

  QPlainTextEdit field;
  platform::X11InputEvents input;
  TypingThread typist;  // stops before the input it uses goes
};

TEST_F(X11TypingIntoQt, TheFieldReceivesExactlyTheText) {
  const std::string texts[] = {
      "Привет, как дела? Ωμέγα αβγδ",
      "Съешь же ещё этих мягких французских булок, да выпей чаю!",
      "Καλημέρα κόσμε; Ξεσκεπάζω την ψυχοφθόρα βδελυγμία.",
      ideographs(U'\u4e00', 60),
      "😀🎉👍🏽❤️ 🇩🇪",
      "Hello Мир,\nline two: 東京 and Ωmega\n\nend — ok",
  };
  for (const std::string& text : texts) EXPECT_EQ(typed(text), text);
}

TEST_F(X11TypingIntoQt, MoreDistinctCharactersThanTheDisplayHasFreeKeys) {
  // A display has at most 248 keycodes: this text must reuse some while the field still reads.
  const std::string text = ideographs(U'\u5000', 400);
  EXPECT_EQ(typed(text), text);
  // Typing again reuses the bindings left from before.
  const std::string again = "Ещё раз: " + ideographs(U'\u6000', 30);
  EXPECT_EQ(typed(again), again);
}

// Takes the part of a window manager that matters here: it redirects the root window's substructure,
// so that it alone receives the answers to pings.
class RedirectingRoot {
 public:
  RedirectingRoot() : connection_(xcb_connect(nullptr, nullptr)) {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
    owned_ = xcb_request_check(connection_, xcb_change_window_attributes_checked(connection_, root,
                                                                              XCB_CW_EVENT_MASK, &mask)) == nullptr;
  }
  ~RedirectingRoot() { xcb_disconnect(connection_); }
  bool owned() const { return owned_; }

 private:
  xcb_connection_t* connection_;
  bool owned_ = false;
};

TEST_F(X11TypingIntoQt, UnderAWindowManagerTheTypingWaitsWithoutAnAnswerAndStaysExact) {
  RedirectingRoot windowManager;
  ASSERT_TRUE(windowManager.owned()) << "another client redirects the root window";
  const std::string text = "Под менеджером окон: " + ideographs(U'\u7000', 150);
  EXPECT_EQ(typed(text), text);
}

}  // namespace
