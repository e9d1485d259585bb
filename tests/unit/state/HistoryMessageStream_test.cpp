#include "state/HistoryMessages.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr std::size_t depth = 10'000;

std::string describe(const std::optional<SmsHistoryMessage>& m) {
  if (!m) return "none";
  std::string out;
  for (const SmsRecord& r : m->messages) {
    out += r.address + "|" + (r.name ? "=" + *r.name : "-") + "|" + r.body + "|" + std::to_string(r.date) + "|" +
           std::to_string(r.type) + ";";
  }
  return out;
}

std::string describe(const std::optional<CallHistoryMessage>& m) {
  if (!m) return "none";
  std::string out;
  for (const CallRecord& r : m->calls) {
    out += r.number + "|" + (r.name ? "=" + *r.name : "-") + "|" + std::to_string(r.date) + "|" +
           std::to_string(r.duration) + "|" + std::to_string(r.type) + ";";
  }
  return out;
}

std::optional<SmsHistoryMessage> fromTree(const std::string& text) {
  boost::json::error_code error;
  const auto value = boost::json::parse(text, error);
  if (error) return std::nullopt;
  if (!value.is_object() || !value.as_object().contains("action") || !value.at("action").is_string() ||
      value.at("action").as_string() != "sms_history") {
    return std::nullopt;
  }
  return SmsHistoryMessage::decode(value);
}

// Read straight from the text, a history gives the records its parsed tree gives, or nothing where
// the tree's reading must decide (the caller then reads it that way).
TEST(HistoryMessageStream, SmsHistoriesReadAsTheirParsedTrees) {
  struct Case {
    std::string text;
    bool direct;  // read directly, not left to the tree
  };
  const std::vector<Case> cases{
      {R"({"action":"sms_history","messages":[{"address":"+1 555","name":"Ann","body":"hi \ud83d\ude00 \"q\"","date":1700000000000,"type":2}]})", true},
      {R"({"messages":[{"address":"5","date":1.5,"type":2.0},{"body":"x","name":null,"date":null,"type":null}],"action":"sms_history"})", true},
      {R"({"action":"sms_history","extra":{"messages":[1,2],"deep":[[{"a":[]}]]},"messages":[{"address":"1","other":{"type":"x"},"list":[1,"a",{}]}],"n":null,"t":true})", true},
      {R"({"action":"sms_history","messages":[]})", true},
      {R"({"action":"sms_history","messages":[{"name":""}]})", true},
      {R"({"action":"sms_history","messages":[{"type":18446744073709551615}]})", false},
      {R"({"action":"sms_history","messages":[{"type":9223372036854775807}]})", true},
      {R"({"action":"sms_history","messages":[{"type":1.25}]})", false},
      {R"({"action":"sms_history","messages":[{"date":"today"}]})", false},
      {R"({"action":"sms_history","messages":[{"address":5}]})", false},
      {R"({"action":"sms_history","messages":[{"body":{"text":"x"}}]})", false},
      {R"({"action":"sms_history","messages":[{"body":true}]})", false},
      {R"({"action":"sms_history","messages":[5]})", false},
      {R"({"action":"sms_history","messages":[[]]})", false},
      {R"({"action":"sms_history","messages":{"address":"1"}})", false},
      {R"({"action":"sms_history","messages":"none"})", false},
      {R"({"action":"sms_history"})", false},
      {R"({"action":"call_history","messages":[]})", false},
      {R"({"action":5,"messages":[]})", false},
      {R"({"action":"sms_history","messages":[],"action":"sms_history"})", false},
      {R"({"action":"sms_history","messages":[{"address":"1","address":"2"}]})", false},
      {R"({"action":"sms_history","messages":[{"address":"1"}])", false},
      {R"([{"action":"sms_history","messages":[]}])", false},
      {R"("sms_history")", false},
  };
  for (const Case& c : cases) {
    const auto direct = SmsHistoryMessage::decodeText(c.text, depth);
    EXPECT_EQ(direct.has_value(), c.direct) << c.text;
    if (direct) {
      EXPECT_EQ(describe(direct), describe(fromTree(c.text))) << c.text;
    }
  }
}

TEST(HistoryMessageStream, CallHistoriesReadAsTheirParsedTrees) {
  const std::string ok =
      R"({"action":"call_history","calls":[{"number":"+1 555","name":"Ann","date":1700000000000,"duration":61,"type":3},{"number":"2","date":5,"duration":0.0,"type":1,"extra":[1]}]})";
  const auto direct = CallHistoryMessage::decodeText(ok, depth);
  ASSERT_TRUE(direct);
  EXPECT_EQ(describe(direct), describe(CallHistoryMessage::decode(boost::json::parse(ok))));
  // A call without one of its required fields is left to the tree, which drops the message.
  for (const std::string missing : {"number", "date", "duration", "type"}) {
    boost::json::value value = boost::json::parse(ok);
    value.at("calls").as_array()[0].as_object().erase(missing);
    const std::string text = boost::json::serialize(value);
    EXPECT_FALSE(CallHistoryMessage::decodeText(text, depth)) << missing;
    EXPECT_FALSE(CallHistoryMessage::decode(value)) << missing;
  }
}

// Many records, long and escaped bodies split across the parser's buffers: all as the tree reads them.
TEST(HistoryMessageStream, ALongHistoryReadsWhole) {
  std::string text = R"({"action":"sms_history","messages":[)";
  for (int i = 0; i < 2'000; ++i) {
    if (i > 0) text += ',';
    text += R"({"address":"+1555)" + std::to_string(i % 50) + R"(","body":")" + std::string(static_cast<std::size_t>(i % 700), 'x') +
            R"(\n\u00e9\ud83d\ude00","date":)" + std::to_string(1'700'000'000'000LL + i) + R"(,"type":)" + std::to_string(i % 3) + "}";
  }
  text += "]}";
  const auto direct = SmsHistoryMessage::decodeText(text, depth);
  ASSERT_TRUE(direct);
  EXPECT_EQ(direct->messages.size(), 2'000u);
  EXPECT_EQ(describe(direct), describe(fromTree(text)));
}

}  // namespace
