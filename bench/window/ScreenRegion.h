#pragma once

#include "BenchScreen.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct _XImage;

// A rectangle of the main window (client-area coordinates).
struct WindowRect {
  int x = 0, y = 0, width = 0, height = 0;
};

// The part of the main window that an action must change, read off the root window through shared
// memory (MIT-SHM) in well under a millisecond. Parts that change on their own (a text field's blinking
// cursor) are excluded: they read as black.
class ScreenRegion {
 public:
  ScreenRegion(BenchScreen& screen, WindowRect bounds, std::vector<WindowRect> excluded = {});
  ~ScreenRegion();
  ScreenRegion(const ScreenRegion&) = delete;
  ScreenRegion& operator=(const ScreenRegion&) = delete;

  // The region's pixels now, 32 bits each, row by row.
  const std::string& grab();
  // Writes the last grab, or an earlier one of this region, as a PNG (for checking what the bench reads).
  void save(const std::filesystem::path& file) const { save(file, pixels_); }
  void save(const std::filesystem::path& file, const std::string& pixels) const;

 private:
  BenchScreen& screen_;
  WindowRect bounds_;
  std::vector<WindowRect> excluded_;
  struct Segment;
  std::unique_ptr<Segment> segment_;
  _XImage* image_ = nullptr;
  std::string pixels_;
};
