#include "link/WebSocketServer.h"
#include "platform/Services.h"
#include "state/HistoryStore.h"
#include "support/FakeInputEvents.h"
#include "support/FakeServices.h"
#include "support/FakeSystemActions.h"
#include "support/LogCapture.h"
#include "support/TemporaryHome.h"
#include "support/WebSocketServerProbe.h"

#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// What a hostile phone would like to see printed as a line of its own.
const std::string forged = "\n[WebSocketServer] Connection 10.0.0.9:4444 is ready (handshake complete)";
const std::string forgedEscaped =
    "\\n[WebSocketServer] Connection 10.0.0.9:4444 is ready (handshake complete)";

struct Case {
  const char* label;
  std::vector<boost::json::object> messages;
  std::string line;  // the one line that quotes the phone's text, as it must be logged
};

class PhoneTextInLogLines : public ::testing::TestWithParam<Case> {
 protected:
  PhoneTextInLogLines() {
    platform::services().inputEvents = &input;
    platform::services().systemActions = &actions;
    const fs::path downloads = TemporaryHome::current() / "log-lines" /
                               ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::create_directories(downloads);
    services.hostInfo.setDownloadsFolder(downloads);
    services.accessibility.trusted = false;
    server->historyStore = store;
  }

  FakeServices services;
  FakeInputEvents input;
  FakeSystemActions actions;
  LogCapture log;
  std::shared_ptr<HistoryStore> store = std::make_shared<HistoryStore>();
  std::shared_ptr<WebSocketServer> server = WebSocketServerProbe::make();
};

TEST_P(PhoneTextInLogLines, StayOneLineWithTheControlCharactersEscaped) {
  const Case& c = GetParam();
  for (const auto& message : c.messages) {
    const std::string text = boost::json::serialize(message);
    WebSocketServerProbe::onQueue(*server, [&] { WebSocketServerProbe::handle(*server, text); });
  }
  services.mainQueue.drain();

  EXPECT_TRUE(log.contains(c.line)) << ::testing::PrintToString(log.lines());
  for (const auto& line : log.lines()) {
    for (const char byte : line) {
      const auto value = static_cast<unsigned char>(byte);
      EXPECT_FALSE(value < 0x20 || value == 0x7F) << "raw control byte " << int(value) << " in: " << line;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Messages, PhoneTextInLogLines,
    ::testing::Values(
        Case{"RemoteCommandAndType",
             {{{"action", "remote_control"}, {"command", "play" + forged}, {"type", "remote\r\x1b[2K"}}},
             "[WebSocketServer] Command received: play" + forgedEscaped + " [Type: remote\\r\\u001b[2K]"},
        Case{"CommandThatNeedsAccessibility",
             {{{"action", "remote_control"}, {"command", "cmd+x" + forged + "_key_up"}}},
             "[WebSocketServer] Error: Command 'cmd+x" + forgedEscaped +
                 "_key_up' failed. Accessibility permissions are missing."},
        Case{"CallerNumber",
             {{{"action", "incoming_call"}, {"number", "+49 170" + forged}}},
             "[WebSocketServer] Setting Banner Info: +49 170" + forgedEscaped},
        Case{"IncomingFileName",
             {{{"action", "file_transfer_start"}, {"fileName", "photo" + forged}, {"fileSize", 3}},
              {{"action", "file_chunk"},
               {"fileName", "photo" + forged},
               {"fileData", "YWJj"},
               {"isLast", true}}},
             "[WebSocketServer] File handle closed for photo" + forgedEscaped}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
