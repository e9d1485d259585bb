// Throughput of the inbound dispatcher: small messages per second, and the time to parse and decode a
// long SMS history. Each message runs through handle() and then its main-queue hops, against fakes.
#include "link/notifications/NotificationManager.h"
#include "platform/InProcessNotifications.h"
#include "platform/Log.h"
#include "state/HistoryStore.h"
#include "state/SmsRecord.h"
#include "support/FakeServices.h"
#include "support/WebSocketServerProbe.h"

#include <benchmark/benchmark.h>

#include <any>
#include <string>
#include <vector>

namespace {

struct Fixture {
  Fixture() {
    platform::setLogSink([](std::string_view) {});
    server->historyStore = store;
    NotificationManager::resetRecentBodies();
  }
  ~Fixture() { platform::setLogSink(nullptr); }

  FakeServices services;
  std::shared_ptr<HistoryStore> store = std::make_shared<HistoryStore>();
  std::shared_ptr<WebSocketServer> server = WebSocketServerProbe::make();
};

const std::vector<std::string> smallMessages{
    R"({"action":"connected","deviceName":"Pixel 8"})",
    R"({"action":"device_info","wifiName":"Home","deviceName":"Pixel 8"})",
    R"({"action":"call_update","duration":65})",
    R"({"action":"call_state_changed","state":"ringing","phoneNumber":"+1 555 0100","name":"Ann"})",
    R"({"action":"clipboard","text":"https://example.com/some/shared/link"})",
    R"({"app":"Chat","title":"Anna","body":"See you at eight?","time":1700000000.5,"key":"0|com.chat|42"})",
    R"({"action":"sim_info","sims":[{"slot":0,"carrier":"A"},{"slot":1,"carrier":"B"}]})",
    R"({"action":"unknown_action","app":"Chat"})",
};

void smallActionMix(benchmark::State& state) {
  Fixture fixture;
  std::size_t index = 0;
  std::int64_t bytes = 0;
  for (auto _ : state) {
    const auto& message = smallMessages[index++ % smallMessages.size()];
    WebSocketServerProbe::handle(*fixture.server, message);
    fixture.services.mainQueue.drain();
    bytes += static_cast<std::int64_t>(message.size());
    if ((index & 4095) == 0) {
      state.PauseTiming();
      fixture.services.notifications.clear();  // the fake records every post
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(bytes);
}
BENCHMARK(smallActionMix);

// One kind of message at a time, to see which dominates the mix.
void singleAction(benchmark::State& state) {
  Fixture fixture;
  const auto& message = smallMessages[static_cast<std::size_t>(state.range(0))];
  std::size_t count = 0;
  for (auto _ : state) {
    WebSocketServerProbe::handle(*fixture.server, message);
    fixture.services.mainQueue.drain();
    if ((++count & 4095) == 0) {
      state.PauseTiming();
      fixture.services.notifications.clear();
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(message.substr(0, 40));
}
BENCHMARK(singleAction)->DenseRange(0, static_cast<int>(smallMessages.size()) - 1);

std::string smsHistory(int count) {
  std::string message = R"({"action":"sms_history","messages":[)";
  for (int i = 0; i < count; ++i) {
    if (i > 0) message += ',';
    message += R"({"address":"+1555)" + std::to_string(1000000 + i % 5000) + R"(","name":"Contact )" +
               std::to_string(i % 300) + R"(","body":"Message number )" + std::to_string(i) +
               R"(: are we still on for dinner tonight? \ud83d\ude00","date":)" +
               std::to_string(1700000000000LL + i * 60000LL) + R"(,"type":)" + (i % 3 == 0 ? "2" : "1") + "}";
  }
  return message + "]}";
}

void smsHistory10k(benchmark::State& state) {
  Fixture fixture;
  const std::string message = smsHistory(10'000);
  std::size_t received = 0;
  auto& center = platform::InProcessNotifications::defaultCenter();
  const auto observer = center.addObserver("SmsHistoryUpdated", [&](const std::any& object) {
    received = std::any_cast<const std::shared_ptr<const std::vector<SmsRecord>>&>(object)->size();
  });
  for (auto _ : state) {
    WebSocketServerProbe::handle(*fixture.server, message);
    fixture.services.mainQueue.drain();
  }
  center.removeObserver(observer);
  if (received != 10'000) state.SkipWithError("the history was not delivered whole");
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(message.size()));
  state.counters["records"] = 10'000;
}
BENCHMARK(smsHistory10k)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
