#include "link/notifications/NotificationManager.h"
#include "platform/InProcessNotifications.h"
#include "state/HistoryStore.h"
#include "support/FakeServices.h"
#include "support/LogCapture.h"
#include "support/WebSocketServerProbe.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Post {
  std::string name;
  std::any object;
};

class DispatcherTest : public ::testing::Test {
 protected:
  DispatcherTest() {
    server->historyStore = store;
    NotificationManager::resetRecentBodies();
    auto& center = platform::InProcessNotifications::defaultCenter();
    for (const char* name : {"SmsHistoryUpdated", "CallHistoryUpdated", "CallDurationUpdated"}) {
      observers.push_back(center.addObserver(name, [this, name](const std::any& object) {
        posts.push_back({name, object});
        events.push_back(std::string("post:") + name);
      }));
    }
  }
  ~DispatcherTest() override {
    for (auto id : observers) platform::InProcessNotifications::defaultCenter().removeObserver(id);
  }

  // Handles one message and runs every hop it handed to the main queue; returns how many hops ran.
  std::size_t handle(std::string_view message) {
    WebSocketServerProbe::handle(*server, message);
    return services.mainQueue.drain();
  }

  std::vector<std::int64_t> durations() const {
    std::vector<std::int64_t> result;
    for (const auto& post : posts) {
      if (post.name == "CallDurationUpdated") result.push_back(std::any_cast<std::int64_t>(post.object));
    }
    return result;
  }

  FakeServices services;
  LogCapture log;
  std::shared_ptr<HistoryStore> store = std::make_shared<HistoryStore>();
  std::shared_ptr<WebSocketServer> server = WebSocketServerProbe::make();
  std::vector<platform::InProcessNotifications::ObserverId> observers;
  std::vector<Post> posts;
  std::vector<std::string> events;
};

TEST_F(DispatcherTest, TextThatIsNoJsonObjectOrArrayLogsTheParseFailureWithItsSize) {
  for (const std::string message : {"not json", "\"bare\"", "42", "true", "null", "", "{", "{} trailing",
                                    "{\"a\":\"\xff\"}"}) {
    log.clear();
    EXPECT_EQ(handle(message), 0u) << message;
    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), 1u) << message;
    const std::string prefix = "[WebSocketServer] JSON parsing failed: ";
    const std::string suffix = ". Payload size: " + std::to_string(message.size()) + " bytes";
    EXPECT_EQ(lines[0].rfind(prefix, 0), 0u) << lines[0];
    ASSERT_GE(lines[0].size(), prefix.size() + suffix.size()) << lines[0];
    EXPECT_EQ(lines[0].substr(lines[0].size() - suffix.size()), suffix) << lines[0];
  }
}

TEST_F(DispatcherTest, ArrayLogsNotADictionaryAndDoesNothingElse) {
  EXPECT_EQ(handle(R"([{"action":"connected","deviceName":"Pixel"}])"), 0u);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"[WebSocketServer] Error: Received data is not a valid JSON dictionary."});
}

TEST_F(DispatcherTest, DeepNestingWellPastTheLibraryDefaultStillParsesButHasALimit) {
  const auto nested = [](int depth) {
    return R"({"action":"connected","deviceName":"Pixel","extra":)" + std::string(depth, '[') +
           std::string(depth, ']') + "}";
  };
  handle(nested(5000));
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(store->connectedDeviceName.get(), "Pixel");

  handle(nested(20000));
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].rfind("[WebSocketServer] JSON parsing failed: ", 0), 0u);
}

TEST_F(DispatcherTest, RoutingByActionAndApp) {
  struct Case {
    std::string message;
    bool forwarded;
  };
  const std::vector<Case> cases{
      {R"({"action":5,"app":"Chat","body":"a"})", true},
      {R"({"action":null,"app":"Chat","body":"b"})", true},
      {R"({"app":null})", true},
      {R"({"action":"unknown","app":"Chat","body":"c"})", false},
      {R"({"action":"Connected","app":"Chat","deviceName":"X"})", false},
      {R"({"action":" connected","deviceName":"X"})", false},
      {R"({"title":"no app"})", false},
      {R"({})", false},
  };
  for (const auto& c : cases) {
    services.notifications.clear();
    const auto before = store->items.get().size();
    handle(c.message);
    EXPECT_EQ(store->items.get().size(), before + (c.forwarded ? 1 : 0)) << c.message;
    EXPECT_EQ(services.notifications.added().size(), c.forwarded ? 1u : 0u) << c.message;
  }
  EXPECT_FALSE(store->connectedDeviceName.get());
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(DispatcherTest, ConnectedSetsOnlyANonEmptyDeviceName) {
  handle(R"({"action":"connected","deviceName":"Pixel 8"})");
  EXPECT_EQ(store->connectedDeviceName.get(), "Pixel 8");
  for (const char* message : {R"({"action":"connected","deviceName":""})", R"({"action":"connected"})",
                              R"({"action":"connected","deviceName":7})"}) {
    EXPECT_EQ(handle(message), 0u) << message;
    EXPECT_EQ(store->connectedDeviceName.get(), "Pixel 8") << message;
  }
}

TEST_F(DispatcherTest, DeviceInfoWritesTheWifiNameFirstThenTheDeviceNameEachOnItsOwn) {
  auto wifi = store->connectedWifiName.subscribe([this](const auto&) { events.push_back("wifi"); });
  auto device = store->connectedDeviceName.subscribe([this](const auto&) { events.push_back("device"); });
  events.clear();

  EXPECT_EQ(handle(R"({"action":"device_info","deviceName":"Pixel","wifiName":"Home"})"), 2u);
  EXPECT_EQ(events, (std::vector<std::string>{"wifi", "device"}));
  EXPECT_EQ(store->connectedWifiName.get(), "Home");

  handle(R"({"action":"device_info","wifiName":"","deviceName":""})");
  EXPECT_EQ(store->connectedWifiName.get(), "");
  EXPECT_EQ(store->connectedDeviceName.get(), "Pixel");

  handle(R"({"action":"device_info","deviceName":"Tablet","wifiName":null})");
  EXPECT_EQ(store->connectedWifiName.get(), "");
  EXPECT_EQ(store->connectedDeviceName.get(), "Tablet");
}

TEST_F(DispatcherTest, SimInfoReplacesTheListWholeOrNotAtAll) {
  handle(R"({"action":"sim_info","sims":[{"slot":0,"carrier":"A"},{"slot":1.0,"carrier":"B"}]})");
  EXPECT_EQ(store->availableSIMs.get(), (std::vector<SimInfo>{{0, "A"}, {1, "B"}}));

  for (const char* bad : {R"({"action":"sim_info","sims":[{"slot":2,"carrier":"C"},{"slot":3}]})",
                          R"({"action":"sim_info"})", R"({"action":"sim_info","sims":null})",
                          R"({"action":"sim_info","sims":[{"slot":1.5,"carrier":"C"}]})"}) {
    EXPECT_EQ(handle(bad), 0u) << bad;
    EXPECT_EQ(store->availableSIMs.get().size(), 2u) << bad;
  }
  handle(R"({"action":"sim_info","sims":[]})");
  EXPECT_TRUE(store->availableSIMs.get().empty());
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(DispatcherTest, SmsHistoryPostsTheDecodedListInOrderOrNothing) {
  handle(R"({"action":"sms_history","messages":[{"address":"1","body":"b","date":2,"type":2.0},{}]})");
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].name, "SmsHistoryUpdated");
  const auto& list = *std::any_cast<std::shared_ptr<const std::vector<SmsRecord>>>(posts[0].object);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].address, "1");
  EXPECT_EQ(list[0].type, 2);
  EXPECT_EQ(list[1].type, 1);

  posts.clear();
  handle(R"({"action":"sms_history","messages":[]})");
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_TRUE(std::any_cast<std::shared_ptr<const std::vector<SmsRecord>>>(posts[0].object)->empty());

  posts.clear();
  for (const char* bad : {R"({"action":"sms_history","messages":[{"body":"ok"},{"body":5}]})",
                          R"({"action":"sms_history"})", R"({"action":"sms_history","messages":{}})",
                          R"({"action":"sms_history","messages":[3]})"}) {
    EXPECT_EQ(handle(bad), 0u) << bad;
  }
  EXPECT_TRUE(posts.empty());
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(DispatcherTest, CallHistoryPostsTheDecodedListOrNothing) {
  handle(R"({"action":"call_history","calls":[{"number":"5","name":null,"date":1,"duration":3,"type":3}]})");
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].name, "CallHistoryUpdated");
  const auto list = std::any_cast<std::vector<CallRecord>>(posts[0].object);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].number, "5");
  EXPECT_FALSE(list[0].name);

  posts.clear();
  EXPECT_EQ(handle(R"({"action":"call_history","calls":[{"number":"5","date":1,"type":3}]})"), 0u);
  EXPECT_TRUE(posts.empty());
}

enum class Call { unchanged, cleared, set };

struct CallCase {
  std::string message;
  Call outcome;
  std::string number;  // when set
  std::optional<std::string> name;
  std::vector<std::int64_t> durations;
  std::vector<std::string> logs;
};

TEST_F(DispatcherTest, CallEventOutcomes) {
  const std::string event = "[WebSocketServer] Call Event: ";
  const std::string banner = "[WebSocketServer] Setting Banner Info: ";
  const std::vector<CallCase> cases{
      {R"({"action":"incoming_call","number":"+1 555 0100 ","name":"Ann"})", Call::set, "+1 555 0100", "Ann", {},
       {event + "incoming_call", banner + "+1 555 0100"}},
      {R"({"action":"call_state_changed","state":"ringing","phoneNumber":5550100})", Call::set, "5550100",
       std::nullopt, {}, {event + "call_state_changed", banner + "5550100"}},
      {R"({"action":"call_state_changed","state":"Ringing","phoneNumber":42.0})", Call::set, "42", std::nullopt,
       {}, {event + "call_state_changed", banner + "42"}},
      {R"({"action":"call_state_changed","state":"offhook"})", Call::cleared, "", std::nullopt, {},
       {event + "call_state_changed"}},
      {R"({"action":"call_update","duration":65})", Call::unchanged, "", std::nullopt, {65}, {event + "call_update"}},
      {R"({"action":"call_update","duration":2.9})", Call::unchanged, "", std::nullopt, {2}, {event + "call_update"}},
      {R"({"action":"call_update","duration":-1})", Call::cleared, "", std::nullopt, {-1}, {event + "call_update"}},
      {R"({"action":"call_update","duration":-1.5})", Call::cleared, "", std::nullopt, {-1}, {event + "call_update"}},
      {R"({"action":"call_update","duration":"30"})", Call::unchanged, "", std::nullopt, {}, {event + "call_update"}},
      {R"({"action":"call_update","duration":1e300})", Call::unchanged, "", std::nullopt, {}, {event + "call_update"}},
      {R"({"action":"call_update","duration":true})", Call::unchanged, "", std::nullopt, {}, {event + "call_update"}},
      {R"({"action":"call_update"})", Call::unchanged, "", std::nullopt, {}, {event + "call_update"}},
      {R"({"action":"call_state_changed","state":"idle","number":"5"})", Call::cleared, "", std::nullopt, {-1},
       {event + "call_state_changed"}},
      {R"({"action":"call_ended","state":"RINGING","number":"5","duration":40})", Call::cleared, "", std::nullopt,
       {-1}, {event + "call_ended"}},
      {R"({"action":"incoming_call","number":null,"phoneNumber":"555"})", Call::unchanged, "", std::nullopt, {},
       {event + "incoming_call"}},
      {R"({"action":"incoming_call","number":true,"phoneNumber":"555"})", Call::unchanged, "", std::nullopt, {},
       {event + "incoming_call"}},
      {R"({"action":"incoming_call","number":1e300})", Call::unchanged, "", std::nullopt, {},
       {event + "incoming_call"}},
      {R"({"action":"incoming_call","from":"777","name":""})", Call::set, "777", "", {},
       {event + "incoming_call", banner + "777"}},
      {R"({"action":"incoming_call","state":"OFFHOOK","number":"555"})", Call::set, "555", std::nullopt, {},
       {event + "incoming_call", banner + "555"}},
      {R"({"action":"incoming_call","state":"OFFHOOK"})", Call::cleared, "", std::nullopt, {},
       {event + "incoming_call"}},
      {R"({"action":"call_state_changed","state":"RINGING","number":"  \n\t"})", Call::unchanged, "", std::nullopt,
       {}, {event + "call_state_changed"}},
      {R"({"action":"call_state_changed","state":"RINGING","number":"\u2003555\u2028\r"})", Call::set, "555",
       std::nullopt, {}, {event + "call_state_changed", banner + "555"}},
      {R"({"action":"incoming_call","number":"555","duration":-1})", Call::set, "555", std::nullopt, {-1},
       {event + "incoming_call", banner + "555"}},
      {R"({"action":"call_update","state":"ringing","address":"9","duration":12})", Call::set, "9", std::nullopt,
       {12}, {event + "call_update", banner + "9"}},
      {R"({"action":"call_state_changed","state":"ringing ","number":"1"})", Call::unchanged, "", std::nullopt, {},
       {event + "call_state_changed"}},
  };
  for (const auto& c : cases) {
    store->incomingCallInfo.set(IncomingCallInfo("old", "Old"));
    posts.clear();
    log.clear();
    handle(c.message);
    const auto& info = store->incomingCallInfo.get();
    switch (c.outcome) {
      case Call::unchanged:
        ASSERT_TRUE(info) << c.message;
        EXPECT_EQ(info->number, "old") << c.message;
        break;
      case Call::cleared:
        EXPECT_FALSE(info) << c.message;
        break;
      case Call::set:
        ASSERT_TRUE(info) << c.message;
        EXPECT_EQ(info->number, c.number) << c.message;
        EXPECT_EQ(info->name, c.name) << c.message;
        break;
    }
    EXPECT_EQ(durations(), c.durations) << c.message;
    EXPECT_EQ(log.lines(), c.logs) << c.message;
  }
}

TEST_F(DispatcherTest, CallHopsRunInOrderAndAnEndPostsEvenWithoutAStore) {
  auto subscription = store->incomingCallInfo.subscribe([this](const auto& info) {
    events.push_back(info ? "call:" + info->number : "call:none");
  });
  events.clear();
  handle(R"({"action":"incoming_call","number":"555","duration":7})");
  handle(R"({"action":"call_ended"})");
  EXPECT_EQ(events, (std::vector<std::string>{"call:555", "post:CallDurationUpdated", "call:none",
                                              "post:CallDurationUpdated"}));
  EXPECT_EQ(durations(), (std::vector<std::int64_t>{7, -1}));

  posts.clear();
  server->historyStore.reset();
  handle(R"({"action":"call_ended"})");
  EXPECT_EQ(durations(), std::vector<std::int64_t>{-1});
}

TEST_F(DispatcherTest, HopsReadTheStoreWhenTheyRunNotWhenHandedOver) {
  WebSocketServerProbe::handle(*server, R"({"action":"connected","deviceName":"Pixel"})");
  server->historyStore.reset();
  services.mainQueue.drain();
  EXPECT_FALSE(store->connectedDeviceName.get());

  // A server that is gone skips the write too, and the hop holds no strong reference to it.
  server->historyStore = store;
  WebSocketServerProbe::handle(*server, R"({"action":"connected","deviceName":"Pixel"})");
  std::weak_ptr<WebSocketServer> weak = server;
  server.reset();
  EXPECT_TRUE(weak.expired());
  services.mainQueue.drain();
  EXPECT_FALSE(store->connectedDeviceName.get());
}

TEST_F(DispatcherTest, ClipboardSetsThePasteboardRecordsItAndPostsTheNotice) {
  handle(R"({"action":"clipboard","text":"hi \/ there"})");
  handle(R"({"action":"clipboard","text":""})");
  EXPECT_EQ(services.pasteboard.calls(), (std::vector<std::string>{"clear", "set:hi / there", "clear", "set:"}));
  ASSERT_EQ(store->clipboardHistory.get().size(), 2u);
  EXPECT_EQ(store->clipboardHistory.get()[0].text(), "");
  EXPECT_EQ(store->clipboardHistory.get()[1].text(), "hi / there");
  const auto added = services.notifications.added();
  ASSERT_EQ(added.size(), 2u);
  EXPECT_EQ(added[0].content.title, "Clipboard Synced");
  EXPECT_EQ(added[0].content.body, "Text from Android copied to your clipboard.");
  EXPECT_NE(added[0].identifier, added[1].identifier);

  EXPECT_EQ(handle(R"({"action":"clipboard"})"), 0u);
  EXPECT_EQ(handle(R"({"action":"clipboard","text":["x"]})"), 0u);

  server->historyStore.reset();
  handle(R"({"action":"clipboard","text":"later"})");
  EXPECT_EQ(services.pasteboard.string(), "later");
  EXPECT_EQ(store->clipboardHistory.get().size(), 2u);
  EXPECT_EQ(services.notifications.added().size(), 3u);
}

TEST_F(DispatcherTest, ForwardedNotificationIsStoredAndShownAndShownWithoutAStore) {
  services.clock.set(1'700'000'123.5);
  handle(R"({"app":"Chat","title":"Anna","body":"  Hi ","key":"k1"})");
  ASSERT_EQ(store->items.get().size(), 1u);
  const auto& stored = store->items.get()[0];
  EXPECT_EQ(stored.body, "  Hi ");
  EXPECT_EQ(stored.key, "k1");
  EXPECT_DOUBLE_EQ(stored.time, 1'700'000'123.5);
  auto added = services.notifications.added();
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(added[0].identifier, "k1");
  EXPECT_EQ(added[0].content.title, "Chat");
  EXPECT_EQ(added[0].content.subtitle, "Anna");

  EXPECT_EQ(handle(R"({"app":"Chat","title":5})"), 0u);
  EXPECT_EQ(handle(R"({"app":"Chat","time":"now"})"), 0u);

  server->historyStore.reset();
  handle(R"({"app":"Mail","body":"other"})");
  EXPECT_EQ(store->items.get().size(), 1u);
  EXPECT_EQ(services.notifications.added().size(), 2u);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(DispatcherTest, AClipboardFloodPutsOnlyTheNewestQueuedTextOnThePasteboardAndKeepsEveryOne) {
  for (const char* text : {"one", "two", "three"}) {
    WebSocketServerProbe::handle(*server, std::string(R"({"action":"clipboard","text":")") + text + "\"}");
  }
  EXPECT_EQ(services.mainQueue.drain(), 3u);
  EXPECT_EQ(services.pasteboard.calls(), (std::vector<std::string>{"clear", "set:three"}));
  ASSERT_EQ(store->clipboardHistory.get().size(), 3u);
  EXPECT_EQ(store->clipboardHistory.get()[0].text(), "three");
  EXPECT_EQ(store->clipboardHistory.get()[2].text(), "one");
  EXPECT_EQ(services.notifications.added().size(), 3u);

  // A text that arrives after the queue has run is put there again.
  handle(R"({"action":"clipboard","text":"four"})");
  EXPECT_EQ(services.pasteboard.string(), "four");
}

TEST_F(DispatcherTest, EffectsWaitForTheMainQueue) {
  // Nothing runs on the calling thread: before the drain, the store and the pasteboard are untouched.
  WebSocketServerProbe::handle(*server, R"({"action":"clipboard","text":"x"})");
  WebSocketServerProbe::handle(*server, R"({"app":"A","body":"b"})");
  EXPECT_TRUE(services.pasteboard.calls().empty());
  EXPECT_TRUE(store->items.get().empty());
  EXPECT_TRUE(services.notifications.added().empty());
  EXPECT_EQ(services.mainQueue.drain(), 2u);
}

}  // namespace
