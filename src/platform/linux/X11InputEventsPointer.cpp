#include "platform/linux/X11InputEvents.h"

#include "platform/linux/X11Connection.h"

#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace platform {

namespace {

struct Pointer {
  int screen = 0;
  int x = 0;
  int y = 0;
};

std::optional<Pointer> pointerPosition(Display* display) {
  for (int screen = 0; screen < ScreenCount(display); ++screen) {
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
    unsigned int mask = 0;
    if (XQueryPointer(display, RootWindow(display, screen), &root, &child, &rootX, &rootY, &windowX, &windowY,
                      &mask)) {
      return Pointer{screen, rootX, rootY};
    }
  }
  return std::nullopt;
}

// The whole pixel of a position; a position a rounding error short of the next pixel is on it, so
// that fractions that add up to a pixel make a pixel.
double wholePixel(double position) { return std::floor(position + 1e-9); }

int clampToInt(double value) {
  constexpr double limit = std::numeric_limits<int>::max() / 2;
  return static_cast<int>(std::clamp(value, -limit, limit));
}

}  // namespace

void X11InputEvents::moveBy(double dx, double dy) {
  if (!std::isfinite(dx) || !std::isfinite(dy)) return;
  auto* connection = this->connection();
  if (connection == nullptr) return;
  Display* display = connection->display();
  const auto pointer = pointerPosition(display);
  if (!pointer) return;
  int targetX = 0, targetY = 0;
  {
    // X positions are whole pixels; the phone's moves are not. The fraction left over is kept so
    // that many small moves add up to the distance asked for.
    std::lock_guard lock(pointerMutex_);
    const double x = pointer->x + remainderX_ + dx;
    const double y = pointer->y + remainderY_ + dy;
    targetX = clampToInt(wholePixel(x));
    targetY = clampToInt(wholePixel(y));
    remainderX_ = x - wholePixel(x);
    remainderY_ = y - wholePixel(y);
  }
  XTestFakeMotionEvent(display, pointer->screen, targetX, targetY, CurrentTime);
  XSync(display, False);
}

void X11InputEvents::click(MouseButton button) {
  auto* connection = this->connection();
  if (connection == nullptr) return;
  Display* display = connection->display();
  const unsigned int number = button == MouseButton::right ? Button3 : Button1;
  XTestFakeButtonEvent(display, number, True, CurrentTime);
  XTestFakeButtonEvent(display, number, False, CurrentTime);
  XSync(display, False);
}

}  // namespace platform
