#include "platform/Log.h"

#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <string>

namespace platform {
namespace {

std::mutex& logMutex() {
  static std::mutex mutex;
  return mutex;
}

LogSink& currentSink() {
  static LogSink sink;
  return sink;
}

// One write(2) per line: the line reaches the terminal or the journal in one piece.
void writeLine(std::string_view line) {
  std::string text(line);
  text.push_back('\n');
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t written = ::write(STDOUT_FILENO, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      return;
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
}

}  // namespace

void log(std::string_view line) {
  std::lock_guard lock(logMutex());
  if (currentSink()) {
    currentSink()(line);
  } else {
    writeLine(line);
  }
}

void setLogSink(LogSink sink) {
  std::lock_guard lock(logMutex());
  currentSink() = std::move(sink);
}

}  // namespace platform
