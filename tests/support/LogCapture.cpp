#include "support/LogCapture.h"

#include "platform/Log.h"

#include <algorithm>

LogCapture::LogCapture() {
  platform::setLogSink([this](std::string_view line) {
    {
      std::lock_guard lock(mutex_);
      lines_.emplace_back(line);
    }
    changed_.notify_all();
  });
}

LogCapture::~LogCapture() { platform::setLogSink(nullptr); }

std::vector<std::string> LogCapture::lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

std::vector<std::string> LogCapture::linesStartingWith(const std::string& prefix) const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> result;
  for (const auto& line : lines_) {
    if (line.rfind(prefix, 0) == 0) result.push_back(line);
  }
  return result;
}

bool LogCapture::contains(const std::string& line) const {
  std::lock_guard lock(mutex_);
  return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

bool LogCapture::waitFor(const std::string& line, bool prefix, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] {
    return std::any_of(lines_.begin(), lines_.end(), [&](const std::string& logged) {
      return prefix ? logged.rfind(line, 0) == 0 : logged == line;
    });
  });
}

void LogCapture::clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}
