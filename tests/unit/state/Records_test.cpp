#include "state/CallRecord.h"
#include "state/HistoryMessages.h"
#include "state/NotifPayload.h"
#include "state/SimInfo.h"
#include "state/SmsRecord.h"

#include "support/FakeServices.h"

#include <boost/json/parse.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

boost::json::value json(const std::string& text) { return boost::json::parse(text); }

// ---- NotifPayload -------------------------------------------------------------------------------

constexpr double kNow = 1'700'000'123.25;

struct NotifFields {
  std::string app;
  std::string title;
  std::string body;
  double time = kNow;
  std::optional<std::string> key;
};

struct NotifCase {
  const char* message;
  std::optional<NotifFields> expected;  // nullopt: the decode fails
};

class NotifPayloadDecode : public ::testing::TestWithParam<NotifCase> {};

TEST_P(NotifPayloadDecode, FollowsTheTable) {
  const auto& c = GetParam();
  const auto decoded = NotifPayload::decode(json(c.message), kNow);
  if (!c.expected) {
    EXPECT_FALSE(decoded) << c.message;
    return;
  }
  ASSERT_TRUE(decoded) << c.message;
  EXPECT_EQ(decoded->app, c.expected->app);
  EXPECT_EQ(decoded->title, c.expected->title);
  EXPECT_EQ(decoded->body, c.expected->body);
  EXPECT_EQ(decoded->time, c.expected->time);
  EXPECT_EQ(decoded->key, c.expected->key);
  EXPECT_FALSE(decoded->id.is_nil());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NotifPayloadDecode,
    ::testing::Values(
        NotifCase{R"({"app":null})", NotifFields{}},
        NotifCase{R"({})", NotifFields{}},
        NotifCase{R"({"app":"Chat","title":"Ann","body":"Hello","time":1699999999.5,"key":"k|1"})",
                  NotifFields{"Chat", "Ann", "Hello", 1699999999.5, "k|1"}},
        NotifCase{R"({"time":1699999999})", NotifFields{"", "", "", 1699999999, std::nullopt}},
        NotifCase{R"({"time":null})", NotifFields{}},
        NotifCase{R"({"time":1e300})", NotifFields{"", "", "", 1e300, std::nullopt}},
        NotifCase{R"({"time":-1e300})", NotifFields{"", "", "", -1e300, std::nullopt}},
        NotifCase{R"({"time":18446744073709551615})",
                  NotifFields{"", "", "", 18446744073709551615.0, std::nullopt}},
        NotifCase{R"({"key":""})", NotifFields{"", "", "", kNow, ""}},
        NotifCase{R"({"key":null})", NotifFields{}},
        NotifCase{R"({"title":""})", NotifFields{}},
        // Members the record does not name, and names in another case, change nothing.
        NotifCase{R"({"action":"x","id":"5","App":"Chat","extra":[1,{}]})", NotifFields{}},
        // A present value of another kind fails the whole record.
        NotifCase{R"({"time":"1699999999"})", std::nullopt},
        NotifCase{R"({"time":true})", std::nullopt},
        NotifCase{R"({"title":5})", std::nullopt},
        NotifCase{R"({"app":false})", std::nullopt},
        NotifCase{R"({"body":["x"]})", std::nullopt},
        NotifCase{R"({"key":{}})", std::nullopt},
        NotifCase{R"({"key":7,"app":"Chat"})", std::nullopt},
        NotifCase{R"([{"app":"Chat"}])", std::nullopt},
        NotifCase{R"("app")", std::nullopt},
        NotifCase{R"(null)", std::nullopt}));

TEST(NotifPayload, EachDecodeMakesAFreshIdAndIgnoresTheMessagesId) {
  const auto message = json(R"({"app":"Chat","id":"00000000-0000-0000-0000-000000000001"})");
  const auto first = NotifPayload::decode(message, kNow);
  const auto second = NotifPayload::decode(message, kNow);
  ASSERT_TRUE(first && second);
  EXPECT_NE(first->id, second->id);
  EXPECT_NE(uuidText(first->id), "00000000-0000-0000-0000-000000000001");
  EXPECT_EQ(uuidText(first->id).size(), 36u);
}

TEST(NotifPayload, DateIsTimeSecondsAfterTheEpoch) {
  const auto decoded = NotifPayload::decode(json(R"({"time":1699999999.5})"), kNow);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->date().time_since_epoch().count(), 1699999999.5);
  const auto huge = NotifPayload::decode(json(R"({"time":1e300})"), kNow);
  ASSERT_TRUE(huge);
  EXPECT_EQ(huge->date().time_since_epoch().count(), 1e300);
}

// The fake formats "HH:MM" for today and "D/M/YYYY HH:MM" otherwise, in UTC, with today by its clock.
struct FormattedCase {
  double time;
  const char* expected;  // nullptr: any non-empty short date and time
};

class FormattedTime : public ::testing::TestWithParam<FormattedCase> {};

TEST_P(FormattedTime, ShowsOnlyTheTimeForToday) {
  FakeServices services;
  services.clock.set(1'700'000'000);  // 2023-11-14 22:13:20 UTC
  const auto& c = GetParam();
  const auto payload = NotifPayload::decode(boost::json::object{{"time", c.time}}, kNow);
  ASSERT_TRUE(payload);
  const std::string text = payload->formattedTime();
  if (c.expected != nullptr) {
    EXPECT_EQ(text, c.expected);
  } else {
    EXPECT_NE(text.find('/'), std::string::npos) << text;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormattedTime,
    ::testing::Values(FormattedCase{1'700'000'000 - 300, "22:08"},       // a few minutes ago
                      FormattedCase{1'700'000'000 - 86'400, "13/11/2023 22:13"},  // yesterday
                      FormattedCase{1'700'000'000 + 86'400, "15/11/2023 22:13"},  // tomorrow
                      FormattedCase{4'102'444'800, "1/1/2100 00:00"},   // far in the future
                      FormattedCase{1e300, nullptr}, FormattedCase{-1e300, nullptr}));

// ---- SmsRecord ----------------------------------------------------------------------------------

struct SmsCase {
  const char* element;
  std::optional<SmsRecord> expected;
};

class SmsRecordDecode : public ::testing::TestWithParam<SmsCase> {};

TEST_P(SmsRecordDecode, FollowsTheTable) {
  const auto& c = GetParam();
  const auto decoded = SmsRecord::decode(json(c.element));
  if (!c.expected) {
    EXPECT_FALSE(decoded) << c.element;
    return;
  }
  ASSERT_TRUE(decoded) << c.element;
  EXPECT_EQ(decoded->address, c.expected->address);
  EXPECT_EQ(decoded->name, c.expected->name);
  EXPECT_EQ(decoded->body, c.expected->body);
  EXPECT_EQ(decoded->date, c.expected->date);
  EXPECT_EQ(decoded->type, c.expected->type);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SmsRecordDecode,
    ::testing::Values(
        SmsCase{R"({})", SmsRecord("", std::nullopt, "", 0, 1)},
        SmsCase{R"({"address":"+15550100","name":"Ann","body":"hi","date":1700000000123,"type":2})",
                SmsRecord("+15550100", "Ann", "hi", 1700000000123, 2)},
        SmsCase{R"({"address":null,"name":null,"body":null,"date":null,"type":null})",
                SmsRecord("", std::nullopt, "", 0, 1)},
        SmsCase{R"({"name":""})", SmsRecord("", "", "", 0, 1)},
        SmsCase{R"({"date":1.5})", SmsRecord("", std::nullopt, "", 1.5, 1)},
        SmsCase{R"({"type":2.0})", SmsRecord("", std::nullopt, "", 0, 2)},
        SmsCase{R"({"type":5e0})", SmsRecord("", std::nullopt, "", 0, 5)},
        SmsCase{R"({"type":-0.0})", SmsRecord("", std::nullopt, "", 0, 0)},
        SmsCase{R"({"type":7})", SmsRecord("", std::nullopt, "", 0, 7)},
        SmsCase{R"({"type":9223372036854775807})", SmsRecord("", std::nullopt, "", 0, kMax)},
        SmsCase{R"({"type":-9223372036854775808})", SmsRecord("", std::nullopt, "", 0, kMin)},
        SmsCase{R"({"type":-9223372036854775808.0})", SmsRecord("", std::nullopt, "", 0, kMin)},
        SmsCase{R"({"action":"sms_history","id":3,"thread":9})", SmsRecord("", std::nullopt, "", 0, 1)},
        // A whole number is required for "type".
        SmsCase{R"({"type":2.5})", std::nullopt},
        SmsCase{R"({"type":"2"})", std::nullopt},
        SmsCase{R"({"type":true})", std::nullopt},
        SmsCase{R"({"type":1e300})", std::nullopt},
        SmsCase{R"({"type":1e-300})", std::nullopt},
        SmsCase{R"({"type":9223372036854775808})", std::nullopt},    // 2^63
        SmsCase{R"({"type":9223372036854775808.0})", std::nullopt},  // 2^63 as a double
        SmsCase{R"({"type":18446744073709551615})", std::nullopt},
        SmsCase{R"({"type":-9.3e18})", std::nullopt},
        SmsCase{R"({"type":1e400})", std::nullopt},                  // parsed as infinity
        SmsCase{R"({"type":[2]})", std::nullopt},
        // Other kinds of the other keys.
        SmsCase{R"({"date":"1700000000123"})", std::nullopt},
        SmsCase{R"({"date":false})", std::nullopt},
        SmsCase{R"({"address":15550100})", std::nullopt},
        SmsCase{R"({"name":{}})", std::nullopt},
        SmsCase{R"({"body":1})", std::nullopt},
        SmsCase{R"([])", std::nullopt}, SmsCase{R"(5)", std::nullopt}, SmsCase{R"("sms")", std::nullopt},
        SmsCase{R"(null)", std::nullopt}));

TEST(SmsRecord, ConstructorStoresItsArgumentsAndIdentityIsTheDate) {
  const SmsRecord sent("+15550100", std::nullopt, "on my way", 1700000000123.0, 2);
  EXPECT_EQ(sent.address, "+15550100");
  EXPECT_FALSE(sent.name);
  EXPECT_EQ(sent.body, "on my way");
  EXPECT_EQ(sent.date, 1700000000123.0);
  EXPECT_EQ(sent.type, 2);
  EXPECT_EQ(sent.id(), 1700000000123.0);
  EXPECT_EQ(SmsRecord::decode(json("{}"))->id(), 0);
}

// ---- CallRecord ---------------------------------------------------------------------------------

struct CallCase {
  const char* element;
  std::optional<CallRecord> expected;
};

class CallRecordDecode : public ::testing::TestWithParam<CallCase> {};

TEST_P(CallRecordDecode, FollowsTheTable) {
  const auto& c = GetParam();
  const auto decoded = CallRecord::decode(json(c.element));
  if (!c.expected) {
    EXPECT_FALSE(decoded) << c.element;
    return;
  }
  ASSERT_TRUE(decoded) << c.element;
  EXPECT_EQ(decoded->number, c.expected->number);
  EXPECT_EQ(decoded->name, c.expected->name);
  EXPECT_EQ(decoded->date, c.expected->date);
  EXPECT_EQ(decoded->duration, c.expected->duration);
  EXPECT_EQ(decoded->type, c.expected->type);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CallRecordDecode,
    ::testing::Values(
        CallCase{R"({"number":"+15550100","name":"Ann","date":1700000000123,"duration":61,"type":2})",
                 CallRecord{"+15550100", "Ann", 1700000000123, 61, 2}},
        CallCase{R"({"number":"+15550100","name":null,"date":1.5,"duration":0,"type":3})",
                 CallRecord{"+15550100", std::nullopt, 1.5, 0, 3}},
        CallCase{R"({"number":"","date":0,"duration":60.0,"type":-1,"action":"x","id":1})",
                 CallRecord{"", std::nullopt, 0, 60, -1}},
        CallCase{R"({"number":"1","name":"","date":0,"duration":9223372036854775807,"type":1})",
                 CallRecord{"1", "", 0, kMax, 1}},
        // Each required key, missing or null.
        CallCase{R"({"name":"Ann","date":0,"duration":1,"type":1})", std::nullopt},
        CallCase{R"({"number":"1","date":0,"type":1})", std::nullopt},
        CallCase{R"({"number":"1","duration":1,"type":1})", std::nullopt},
        CallCase{R"({"number":"1","date":0,"duration":1})", std::nullopt},
        CallCase{R"({"number":null,"date":0,"duration":1,"type":1})", std::nullopt},
        CallCase{R"({"number":"1","date":null,"duration":1,"type":1})", std::nullopt},
        CallCase{R"({"number":"1","date":0,"duration":null,"type":1})", std::nullopt},
        CallCase{R"({"number":"1","date":0,"duration":1,"type":null})", std::nullopt},
        // Wrong kinds and numbers that are not whole.
        CallCase{R"({"number":15550100,"date":0,"duration":1,"type":1})", std::nullopt},
        CallCase{R"({"number":"1","name":5,"date":0,"duration":1,"type":1})", std::nullopt},
        CallCase{R"({"number":"1","date":"0","duration":1,"type":1})", std::nullopt},
        CallCase{R"({"number":"1","date":0,"duration":1.5,"type":1})", std::nullopt},
        CallCase{R"({"number":"1","date":0,"duration":"60","type":1})", std::nullopt},
        CallCase{R"({"number":"1","date":0,"duration":1e300,"type":1})", std::nullopt},
        CallCase{R"({"number":"1","date":0,"duration":1,"type":9223372036854775808})", std::nullopt},
        CallCase{R"({"number":"1","date":0,"duration":1,"type":true})", std::nullopt},
        CallCase{R"(["+15550100"])", std::nullopt}));

// ---- SimInfo ------------------------------------------------------------------------------------

struct SimCase {
  const char* element;
  std::optional<SimInfo> expected;
};

class SimInfoDecode : public ::testing::TestWithParam<SimCase> {};

TEST_P(SimInfoDecode, FollowsTheTable) {
  const auto& c = GetParam();
  const auto decoded = SimInfo::decode(json(c.element));
  EXPECT_EQ(decoded, c.expected) << c.element;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SimInfoDecode,
    ::testing::Values(SimCase{R"({"slot":0,"carrier":"Acme"})", SimInfo{0, "Acme"}},
                      SimCase{R"({"slot":-1,"carrier":""})", SimInfo{-1, ""}},
                      SimCase{R"({"slot":2.0,"carrier":"Acme","id":9})", SimInfo{2, "Acme"}},
                      SimCase{R"({"carrier":"Acme"})", std::nullopt},
                      SimCase{R"({"slot":0})", std::nullopt},
                      SimCase{R"({"slot":null,"carrier":"Acme"})", std::nullopt},
                      SimCase{R"({"slot":0,"carrier":null})", std::nullopt},
                      SimCase{R"({"slot":1.5,"carrier":"Acme"})", std::nullopt},
                      SimCase{R"({"slot":"1","carrier":"Acme"})", std::nullopt},
                      SimCase{R"({"slot":true,"carrier":"Acme"})", std::nullopt},
                      SimCase{R"({"slot":1e300,"carrier":"Acme"})", std::nullopt},
                      SimCase{R"({"slot":9223372036854775808,"carrier":"Acme"})", std::nullopt},
                      SimCase{R"({"slot":0,"carrier":7})", std::nullopt},
                      SimCase{R"("Acme")", std::nullopt}));

TEST(SimInfo, EqualityIsSlotAndCarrierAndListsCompareInOrder) {
  EXPECT_EQ((SimInfo{1, "Acme"}), (SimInfo{1, "Acme"}));
  EXPECT_NE((SimInfo{1, "Acme"}), (SimInfo{1, "Other"}));
  EXPECT_NE((SimInfo{1, "Acme"}), (SimInfo{2, "Acme"}));
  EXPECT_EQ((SimInfo{7, "x"}).id(), 7);
  const std::vector<SimInfo> list{{0, "A"}, {1, "B"}};
  EXPECT_EQ(list, (std::vector<SimInfo>{{0, "A"}, {1, "B"}}));
  EXPECT_NE(list, (std::vector<SimInfo>{{1, "B"}, {0, "A"}}));
  EXPECT_NE(list, (std::vector<SimInfo>{{0, "A"}}));
}

// ---- Wrappers -----------------------------------------------------------------------------------

struct WrapperCase {
  const char* message;
  std::optional<std::size_t> count;  // nullopt: the message is ignored
};

class SmsHistoryDecode : public ::testing::TestWithParam<WrapperCase> {};
class CallHistoryDecode : public ::testing::TestWithParam<WrapperCase> {};
class SimInfoMessageDecode : public ::testing::TestWithParam<WrapperCase> {};

TEST_P(SmsHistoryDecode, DecodesTheListWhole) {
  const auto decoded = SmsHistoryMessage::decode(json(GetParam().message));
  ASSERT_EQ(decoded.has_value(), GetParam().count.has_value()) << GetParam().message;
  if (decoded) {
    EXPECT_EQ(decoded->messages.size(), *GetParam().count);
  }
}

TEST_P(CallHistoryDecode, DecodesTheListWhole) {
  const auto decoded = CallHistoryMessage::decode(json(GetParam().message));
  ASSERT_EQ(decoded.has_value(), GetParam().count.has_value()) << GetParam().message;
  if (decoded) {
    EXPECT_EQ(decoded->calls.size(), *GetParam().count);
  }
}

TEST_P(SimInfoMessageDecode, DecodesTheListWhole) {
  const auto decoded = SimInfoMessage::decode(json(GetParam().message));
  ASSERT_EQ(decoded.has_value(), GetParam().count.has_value()) << GetParam().message;
  if (decoded) {
    EXPECT_EQ(decoded->sims.size(), *GetParam().count);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SmsHistoryDecode,
    ::testing::Values(WrapperCase{R"({"action":"sms_history","messages":[]})", 0},
                      WrapperCase{R"({"messages":[{},{"type":2.0},{"address":"a"}]})", 3},
                      WrapperCase{R"({"action":"sms_history"})", std::nullopt},
                      WrapperCase{R"({"messages":null})", std::nullopt},
                      WrapperCase{R"({"messages":{}})", std::nullopt},
                      WrapperCase{R"({"messages":"[]"})", std::nullopt},
                      WrapperCase{R"({"messages":[{},{"date":"1"}]})", std::nullopt},
                      WrapperCase{R"({"messages":[{},{"type":2.5}]})", std::nullopt},
                      WrapperCase{R"({"messages":[{},{"type":"2"}]})", std::nullopt},
                      WrapperCase{R"({"messages":[{},1]})", std::nullopt},
                      WrapperCase{R"({"messages":[null]})", std::nullopt},
                      WrapperCase{R"([{"messages":[]}])", std::nullopt}));

INSTANTIATE_TEST_SUITE_P(
    Cases, CallHistoryDecode,
    ::testing::Values(
        WrapperCase{R"({"action":"call_history","calls":[]})", 0},
        WrapperCase{R"({"calls":[{"number":"1","date":5,"duration":1,"type":1},)"
                    R"({"number":"2","date":5,"duration":2,"type":3}]})",
                    2},
        WrapperCase{R"({"calls":null})", std::nullopt}, WrapperCase{R"({})", std::nullopt},
        WrapperCase{R"({"calls":[{"number":"1","date":5,"duration":1,"type":1},)"
                    R"({"number":"2","date":5,"type":3}]})",
                    std::nullopt},
        WrapperCase{R"({"calls":[[]]})", std::nullopt}));

INSTANTIATE_TEST_SUITE_P(
    Cases, SimInfoMessageDecode,
    ::testing::Values(WrapperCase{R"({"action":"sim_info","sims":[]})", 0},
                      WrapperCase{R"({"sims":[{"slot":0,"carrier":"A"},{"slot":0,"carrier":"A"}]})", 2},
                      WrapperCase{R"({"sims":[{"slot":0,"carrier":"A"},{"carrier":"B"}]})", std::nullopt},
                      WrapperCase{R"({"sims":null})", std::nullopt}, WrapperCase{R"({})", std::nullopt},
                      WrapperCase{R"({"sims":{"slot":0,"carrier":"A"}})", std::nullopt}));

TEST(HistoryMessages, ListsKeepThePhonesOrderAndDuplicates) {
  const auto sms = SmsHistoryMessage::decode(
      json(R"({"messages":[{"body":"b","date":2},{"body":"a","date":1},{"body":"c","date":2}]})"));
  ASSERT_TRUE(sms);
  ASSERT_EQ(sms->messages.size(), 3u);
  EXPECT_EQ(sms->messages[0].body, "b");
  EXPECT_EQ(sms->messages[1].body, "a");
  EXPECT_EQ(sms->messages[2].body, "c");
  EXPECT_EQ(sms->messages[0].id(), sms->messages[2].id());

  const auto calls = CallHistoryMessage::decode(
      json(R"({"calls":[{"number":"2","date":9,"duration":1,"type":1},)"
           R"({"number":"1","date":9,"duration":2,"type":2}]})"));
  ASSERT_TRUE(calls);
  ASSERT_EQ(calls->calls.size(), 2u);
  EXPECT_EQ(calls->calls[0].number, "2");
  EXPECT_EQ(calls->calls[1].number, "1");
  EXPECT_EQ(calls->calls[0].id(), calls->calls[1].id());

  const auto sims =
      SimInfoMessage::decode(json(R"({"sims":[{"slot":2,"carrier":"B"},{"slot":1,"carrier":"A"}]})"));
  ASSERT_TRUE(sims);
  EXPECT_EQ(sims->sims, (std::vector<SimInfo>{{2, "B"}, {1, "A"}}));
}

}  // namespace
