#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// Diagnostics are single console lines on standard output. Any thread may log; each line is written
// whole, so lines of two threads never interleave.
void log(std::string_view line);

// Text from a phone, made safe to quote in a log line: the line stays one line and no terminal
// control sequence gets through. Line feed, carriage return and tab become \n, \r and \t; the
// backslash becomes \\ so that an escape in the line is always ours; every other control character
// (C0, DEL, C1) becomes \u followed by four hex digits; a byte that is not part of valid UTF-8
// becomes \x followed by two. Everything else is kept as it came.
std::string logText(std::string_view text);

// Tests capture lines through a sink; an empty sink restores standard output.
using LogSink = std::function<void(std::string_view line)>;
void setLogSink(LogSink sink);

}  // namespace platform
