#pragma once

#include <chrono>
#include <optional>
#include <string>

struct _XDisplay;

// The bench's own connection to the X display that tessaro runs on: it finds the main window, reads
// pixels off the root window (see ScreenRegion) and drives keys and clicks through XTest, as a user's
// hardware would. Coordinates are in the main window's client area, whose origin findWindow sets.
class BenchScreen {
 public:
  explicit BenchScreen(const std::string& display);
  ~BenchScreen();
  BenchScreen(const BenchScreen&) = delete;
  BenchScreen& operator=(const BenchScreen&) = delete;

  _XDisplay* display() const { return display_; }
  unsigned long root() const { return root_; }

  // Waits until a window manager has claimed the screen (_NET_SUPPORTING_WM_CHECK on the root).
  bool waitForWindowManager(std::chrono::milliseconds timeout);
  // Waits until a viewable window with this title is on screen and takes its client area's origin.
  bool findWindow(const std::string& title, std::chrono::milliseconds timeout);
  int originX() const { return originX_; }
  int originY() const { return originY_; }

  // Moves the pointer to (x, y) of the window, and gives the window a moment to take it in (its
  // enter and hover events), as a hand would before it clicks.
  void pointAt(int x, int y);
  // A left click where the pointer is, held for 10 ms as a finger would (a press and release in one
  // batch is lost on Qt's item views); the pointer then leaves the window, so that no hover state or
  // tooltip changes the image being measured. Gives the moments of the press and of the release.
  struct Click {
    std::chrono::steady_clock::time_point press, release;
  };
  Click click();
  // A press and release of the key that types this keysym (XK_...), to the focused window.
  void key(unsigned long keysym);
  void parkPointer();

 private:
  std::optional<unsigned long> findViewable(unsigned long window, const std::string& title);
  void sync();

  _XDisplay* display_ = nullptr;
  unsigned long root_ = 0;
  int originX_ = 0, originY_ = 0;
};
