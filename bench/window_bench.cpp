// The main window's frame times with a long history, in-process with the real conversation model and
// widgets on a real X display (run under Xvfb): regrouping after a new history arrives, filtering after
// one keystroke in the To field, opening a thread of 5,000 messages until it is drawn, and a sent echo
// until it is drawn. A frame is 16 ms.
#include "platform/InProcessNotifications.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/SystemClock.h"
#include "platform/linux/QLocaleFormats.h"
#include "platform/linux/QtMainQueue.h"
#include "state/HistoryStore.h"
#include "support/FakeDefaults.h"
#include "support/FakePlatform.h"
#include "support/WebSocketServerProbe.h"
#include "window/SettingsView.h"
#include "window/conversation/ConversationGrouping.h"
#include "window/tabs/messages/ConversationListPane.h"
#include "window/tabs/messages/MessageThreadView.h"
#include "window/tabs/messages/MessagesTab.h"

#include <QApplication>
#include <QListView>
#include <QMainWindow>

#include <benchmark/benchmark.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int smsCount = 50'000;
constexpr int conversationCount = 2'000;
constexpr int callCount = 5'000;
constexpr int longThread = 5'000;
const std::string longThreadAddress = "+44 20 7946 0001";

std::string address(int conversation) {
  // Mixed forms of one number, as phones send them.
  const std::string digits = std::to_string(5'550'000'000LL + conversation);
  switch (conversation % 3) {
    case 0: return "+1 (" + digits.substr(0, 3) + ") " + digits.substr(3, 3) + "-" + digits.substr(6);
    case 1: return "1" + digits;
    default: return digits;
  }
}

// 50,000 messages over 2,000 conversations, one of them 5,000 long, interleaved as a phone sends them.
std::vector<SmsRecord> history() {
  std::vector<SmsRecord> log;
  log.reserve(smsCount);
  const double start = 1'790'000'000'000.0;
  for (int i = 0; i < longThread; ++i) {
    log.emplace_back(longThreadAddress, std::nullopt,
                     i % 4 == 0 ? "A message long enough to wrap over two lines of its bubble in the thread " + std::to_string(i)
                                : "Short note " + std::to_string(i),
                     start + i * 60'000.0, i % 2 == 0 ? 1 : 2);
  }
  for (int i = 0; log.size() < smsCount; ++i) {
    const int conversation = i % (conversationCount - 1);
    log.emplace_back(address(conversation), i % 7 == 0 ? std::optional<std::string>("Sender " + std::to_string(conversation)) : std::nullopt,
                     "Message body number " + std::to_string(i) + " about plans for the weekend", start + i * 1'000.0,
                     i % 2 == 0 ? 1 : 2);
  }
  return log;
}

std::vector<CallRecord> callLog() {
  std::vector<CallRecord> calls(callCount);
  for (int i = 0; i < callCount; ++i) {
    calls[static_cast<std::size_t>(i)].number = address(i % conversationCount);
    calls[static_cast<std::size_t>(i)].name = i % 2 == 0 ? std::optional<std::string>("Caller " + std::to_string(i)) : std::nullopt;
    calls[static_cast<std::size_t>(i)].date = 1'790'000'000'000.0 + i;
  }
  return calls;
}

struct Window {
  Window() {
    platform::setLogSink([](std::string_view) {});
    auto& services = platform::services();
    services.mainQueue = &mainQueue;
    services.defaults = &defaults;
    services.formats = &formats;
    services.clock = &clock;
    services.accessibility = &accessibility;
    view = new SettingsView();
    view->setHistory(store);
    view->setServer(*server);
    window.setCentralWidget(view);
    window.resize(850, 550);
    defaults.setInteger("selectedSettingsTab", 2);
    window.show();
    QApplication::processEvents();
    tab = static_cast<MessagesTab*>(view->tabWidget(SettingsView::sms));
    platform::InProcessNotifications::defaultCenter().post("CallHistoryUpdated", std::any(callLog()));
    platform::InProcessNotifications::defaultCenter().post("SmsHistoryUpdated", std::any(log));
    drawn();
  }

  // Lays out and paints what changed, at once, as the next frame would.
  void drawn() {
    tab->listPane()->list()->viewport()->repaint();
    tab->thread()->messageList()->viewport()->repaint();
    QApplication::processEvents();
  }

  platform::QtMainQueue mainQueue;
  FakeDefaults defaults;
  platform::QLocaleFormats formats;
  platform::SystemClock clock;
  FakeAccessibility accessibility;
  std::shared_ptr<HistoryStore> store = std::make_shared<HistoryStore>();
  std::shared_ptr<WebSocketServer> server = WebSocketServerProbe::make();
  std::vector<SmsRecord> log = history();
  QMainWindow window;
  SettingsView* view = nullptr;
  MessagesTab* tab = nullptr;
};

Window& window() {
  static Window* instance = new Window();
  return *instance;
}

// Two histories that differ in one message, so that each post is a real change.
const std::vector<SmsRecord>& otherHistory() {
  static const std::vector<SmsRecord> other = [] {
    auto log = window().log;
    log.back().body = "A new last message";
    return log;
  }();
  return other;
}

// A new history from the phone, posted as the server posts it: both observers apply it (the second
// application is equal to the first and keeps its grouping), the list regroups once and redraws.
void BM_RegroupAfterNewHistory(benchmark::State& state) {
  Window& w = window();
  w.view->setActiveRecipient(std::nullopt);
  bool other = false;
  for (auto _ : state) {
    platform::InProcessNotifications::defaultCenter().post("SmsHistoryUpdated",
                                                           std::any(other ? otherHistory() : w.log));
    other = !other;
    w.drawn();
  }
}
BENCHMARK(BM_RegroupAfterNewHistory)->Unit(benchmark::kMillisecond);

// The parts of it: the copy of the list out of the notification, the grouping, the equality check of
// the second application.
void BM_HistoryCopy(benchmark::State& state) {
  const auto& log = window().log;
  for (auto _ : state) {
    std::vector<SmsRecord> copy = log;
    benchmark::DoNotOptimize(copy.data());
  }
}
BENCHMARK(BM_HistoryCopy)->Unit(benchmark::kMillisecond);

void BM_GroupingOnly(benchmark::State& state) {
  const auto& log = window().log;
  for (auto _ : state) benchmark::DoNotOptimize(groupConversations(log).size());
}
BENCHMARK(BM_GroupingOnly)->Unit(benchmark::kMillisecond);

void BM_EqualHistoryApplied(benchmark::State& state) {
  Window& w = window();
  w.view->setPhoneSmsLog(w.log);
  w.view->conversations();
  for (auto _ : state) {
    w.view->setPhoneSmsLog(w.log);
    benchmark::DoNotOptimize(w.view->conversations().size());
  }
}
BENCHMARK(BM_EqualHistoryApplied)->Unit(benchmark::kMillisecond);

// One more character in the To field: filter and redraw the list.
void BM_FilterAfterKeystroke(benchmark::State& state) {
  Window& w = window();
  w.view->conversations();
  w.view->setContactQuery("week");
  w.drawn();
  bool longer = false;
  for (auto _ : state) {
    w.view->setContactQuery(longer ? "week" : "weeke");
    longer = !longer;
    w.drawn();
  }
  w.view->setContactQuery({});
}
BENCHMARK(BM_FilterAfterKeystroke)->Unit(benchmark::kMillisecond);

// A name query, which also asks every conversation's call-log name.
void BM_FilterByNameAfterKeystroke(benchmark::State& state) {
  Window& w = window();
  bool longer = false;
  for (auto _ : state) {
    w.view->setContactQuery(longer ? "caller 1" : "caller 12");
    longer = !longer;
    w.drawn();
  }
  w.view->setContactQuery({});
}
BENCHMARK(BM_FilterByNameAfterKeystroke)->Unit(benchmark::kMillisecond);

// Opening the 5,000-message thread from another one until its newest messages are drawn.
void BM_OpenLongThread(benchmark::State& state) {
  Window& w = window();
  for (auto _ : state) {
    state.PauseTiming();
    w.view->setActiveRecipient(address(5));
    w.drawn();
    state.ResumeTiming();
    w.view->setActiveRecipient(longThreadAddress);
    w.drawn();
  }
}
BENCHMARK(BM_OpenLongThread)->Unit(benchmark::kMillisecond);

// Sending in the long thread: the message goes to the server, the echo joins the log and is drawn.
void BM_SentEchoDrawn(benchmark::State& state) {
  Window& w = window();
  w.view->setActiveRecipient(longThreadAddress);
  w.drawn();
  for (auto _ : state) {
    w.view->setChatText("On my way");
    w.view->sendChatMessage();
    w.drawn();
  }
  w.view->setPhoneSmsLog(w.log);
}
BENCHMARK(BM_SentEchoDrawn)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
