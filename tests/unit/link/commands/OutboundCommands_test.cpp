#include "support/FakeServices.h"
#include "support/LogCapture.h"
#include "support/WebSocketServerProbe.h"

#include <boost/json/parse.hpp>

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

class OutboundCommandsTest : public ::testing::Test {
 protected:
  OutboundCommandsTest() {
    WebSocketServerProbe::observeCommands(*server, [this](const std::string& text) {
      std::lock_guard lock(mutex);
      sent.push_back(text);
    });
  }

  // The one text sent since the last call, parsed back.
  boost::json::object lastSent() {
    std::lock_guard lock(mutex);
    EXPECT_EQ(sent.size(), 1u);
    if (sent.empty()) return {};
    const auto text = sent.back();
    sent.clear();
    boost::json::error_code error;
    auto value = boost::json::parse(text, error);
    EXPECT_FALSE(error) << text;
    EXPECT_TRUE(value.is_object()) << text;
    return value.is_object() ? value.get_object() : boost::json::object{};
  }

  FakeServices services;
  LogCapture log;
  std::shared_ptr<WebSocketServer> server = WebSocketServerProbe::make();
  std::mutex mutex;
  std::vector<std::string> sent;
};

// Quotes, backslashes, control characters, "/", non-ASCII and an empty text.
const std::vector<std::string> awkwardTexts{
    "plain", "", "say \"hi\"", "back\\slash", "line\nbreak\ttab\r\x01\x1f", "a/b </script>", "Grüße 😀 日本",
    std::string("nul\0inside", 10)};

TEST_F(OutboundCommandsTest, FixedTextsAreExact) {
  server->requestSmsHistory();
  server->requestCallHistory();
  server->findDevice();
  server->answerCall();
  server->hangupCall();
  server->toggleSpeaker(true);
  server->toggleSpeaker(false);
  server->toggleMute(true);
  server->toggleMute(false);
  server->makeCall("555", -1);
  EXPECT_EQ(sent, (std::vector<std::string>{
                      R"({"action":"get_sms_history"})", R"({"action":"get_call_history"})",
                      R"({"action":"find_device"})", R"({"action":"answer_call"})", R"({"action":"hangup_call"})",
                      R"({"action":"toggle_speaker","enabled":true})", R"({"action":"toggle_speaker","enabled":false})",
                      R"({"action":"toggle_mute","enabled":true})", R"({"action":"toggle_mute","enabled":false})",
                      R"({"action":"make_call","number":"555","simSlot":-1})"}));
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(OutboundCommandsTest, MakeCallReadsBackWithAnyNumberAndSlot) {
  for (const auto& number : awkwardTexts) {
    for (std::int64_t slot : {std::int64_t{0}, std::int64_t{-1}, std::numeric_limits<std::int64_t>::min(),
                              std::numeric_limits<std::int64_t>::max()}) {
      server->makeCall(number, slot);
      const auto message = lastSent();
      EXPECT_EQ(message.size(), 3u);
      EXPECT_EQ(message.at("action"), "make_call");
      EXPECT_EQ(message.at("number"), boost::json::string(number));
      ASSERT_TRUE(message.at("simSlot").is_int64());
      EXPECT_EQ(message.at("simSlot").get_int64(), slot);
    }
  }
}

TEST_F(OutboundCommandsTest, SerialisedCommandsReadBackExactly) {
  struct Op {
    const char* action;
    const char* member;
    void (WebSocketServer::*send)(const std::string&);
  };
  for (const auto& op : std::vector<Op>{{"media_command", "command", &WebSocketServer::sendMediaCommand},
                                        {"nav_command", "command", &WebSocketServer::sendNavCommand},
                                        {"clipboard", "text", &WebSocketServer::sendClipboard}}) {
    for (const auto& text : awkwardTexts) {
      ((*server).*op.send)(text);
      const auto message = lastSent();
      EXPECT_EQ(message.size(), 2u);
      EXPECT_EQ(message.at("action"), op.action);
      EXPECT_EQ(message.at(op.member), boost::json::string(text)) << op.action;
    }
  }
}

TEST_F(OutboundCommandsTest, RecordEncodedCommandsReadBackExactly) {
  for (const auto& text : awkwardTexts) {
    server->sendReply("0|com.chat|" + text, text);
    auto reply = lastSent();
    EXPECT_EQ(reply.size(), 3u);
    EXPECT_EQ(reply.at("action"), "reply");
    EXPECT_EQ(reply.at("key"), boost::json::string("0|com.chat|" + text));
    EXPECT_EQ(reply.at("message"), boost::json::string(text));

    server->sendSms(text, text + "!", 1);
    auto sms = lastSent();
    EXPECT_EQ(sms.size(), 4u);
    EXPECT_EQ(sms.at("action"), "send_sms");
    EXPECT_EQ(sms.at("number"), boost::json::string(text));
    EXPECT_EQ(sms.at("body"), boost::json::string(text + "!"));
    ASSERT_TRUE(sms.at("simSlot").is_int64());
    EXPECT_EQ(sms.at("simSlot").get_int64(), 1);
  }
  server->sendSms("", "", -7);
  EXPECT_EQ(lastSent().at("simSlot").get_int64(), -7);
}

TEST_F(OutboundCommandsTest, TextsThatAreNotValidUtf8AreNotSent) {
  for (const std::string bad : {"\xff", "caf\xc3", "\xc0\xaf", "\xed\xa0\x80", "ok\x80"}) {
    server->makeCall(bad, 0);
    server->sendMediaCommand(bad);
    server->sendNavCommand(bad);
    server->sendClipboard(bad);
    server->sendReply(bad, "x");
    server->sendReply("k", bad);
    server->sendSms(bad, "x", 0);
    server->sendSms("1", bad, 0);
  }
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(OutboundCommandsTest, CommandsFromOneThreadLeaveInCallOrder) {
  std::thread caller([this] {
    for (int i = 0; i < 100; ++i) server->sendNavCommand(std::to_string(i));
  });
  caller.join();
  ASSERT_EQ(sent.size(), 100u);
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(boost::json::parse(sent[static_cast<std::size_t>(i)]).at("command"), boost::json::string(std::to_string(i)));
  }
}

}  // namespace
