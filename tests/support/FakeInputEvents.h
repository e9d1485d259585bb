#pragma once

#include "platform/InputEvents.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

// Records every request as one line: "key 124 flags 0x120000", "text <utf8>", "media 17",
// "move 1.5 -2", "click left". Safe from any thread.
class FakeInputEvents final : public platform::InputEvents {
 public:
  void keyPress(std::uint16_t virtualKeyCode, std::uint64_t flags) override {
    char hex[32];
    std::snprintf(hex, sizeof hex, "0x%llx", static_cast<unsigned long long>(flags));
    record("key " + std::to_string(virtualKeyCode) + " flags " + hex);
  }
  void typeText(const std::string& utf8) override { record("text " + utf8); }
  void mediaKey(std::int32_t nxKeyNumber) override { record("media " + std::to_string(nxKeyNumber)); }
  void moveBy(double dx, double dy) override { record("move " + number(dx) + " " + number(dy)); }
  void click(MouseButton button) override {
    record(button == MouseButton::right ? "click right" : "click left");
  }

  std::vector<std::string> calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
  }
  void clear() {
    std::lock_guard lock(mutex_);
    calls_.clear();
  }

 private:
  static std::string number(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
  }
  void record(std::string call) {
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
  }

  mutable std::mutex mutex_;
  std::vector<std::string> calls_;
};
