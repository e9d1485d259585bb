#pragma once

#include <functional>
#include <string_view>

namespace platform {

// Diagnostics are single console lines on standard output. Any thread may log; each line is written
// whole, so lines of two threads never interleave.
void log(std::string_view line);

// Tests capture lines through a sink; an empty sink restores standard output.
using LogSink = std::function<void(std::string_view line)>;
void setLogSink(LogSink sink);

}  // namespace platform
