#include "platform/Log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
  const char* label;
  std::string phoneText;
  std::string logged;
};

class LogTextCases : public ::testing::TestWithParam<Case> {};

TEST_P(LogTextCases, KeepsTheLineOneLine) {
  const auto& c = GetParam();
  const std::string logged = platform::logText(c.phoneText);
  EXPECT_EQ(logged, c.logged);
  for (const char byte : logged) {
    const auto value = static_cast<unsigned char>(byte);
    EXPECT_FALSE(value < 0x20 || value == 0x7F) << "raw control byte " << int(value);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LogTextCases,
    ::testing::Values(
        Case{"Plain", "play_pause", "play_pause"},
        Case{"Empty", "", ""},
        Case{"ForgedLine",
             "x\n[WebSocketServer] Connection 10.0.0.9:4444 is ready (handshake complete)",
             "x\\n[WebSocketServer] Connection 10.0.0.9:4444 is ready (handshake complete)"},
        Case{"CarriageReturnAndTab", "a\rb\tc", "a\\rb\\tc"},
        Case{"TerminalEscape", "\x1b[2J\x1b]0;title\x07", "\\u001b[2J\\u001b]0;title\\u0007"},
        Case{"NulAndDelete", std::string("a\0b\x7f", 4), "a\\u0000b\\u007f"},
        Case{"BackslashIsEscapedToo", "C:\\n", "C:\\\\n"},
        Case{"C1ControlsAsCodePoints", "\xc2\x85line\xc2\x9b" "2J", "\\u0085line\\u009b2J"},
        Case{"UnicodeLineAndParagraphSeparators", "a\xe2\x80\xa8[Tessaro] b\xe2\x80\xa9", "a\\u2028[Tessaro] b\\u2029"},
        Case{"UnicodeKept", "Caf\xc3\xa9 \xe2\x80\x94 \xf0\x9f\x93\x9e +49 170",
             "Caf\xc3\xa9 \xe2\x80\x94 \xf0\x9f\x93\x9e +49 170"},
        Case{"InvalidBytesAsHex", "\x9b" "2J \xff\xc3", "\\x9b2J \\xff\\xc3"},
        Case{"OverlongAndSurrogateAreInvalid", "\xc0\x8a \xed\xa0\x80", "\\xc0\\x8a \\xed\\xa0\\x80"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
