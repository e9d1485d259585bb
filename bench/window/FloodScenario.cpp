#include "support/ChildProcess.h"
#include "Measure.h"
#include "PhoneMessages.h"
#include "Scenarios.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

namespace scenarios {

namespace {

namespace layout = window_layout;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The flood's end plus this bounds every session: a window that has not answered by then is reported
// with the time waited.
constexpr auto recoveryLimit = 120s;
constexpr int probesAtMost = 5'000;
// The window answers when a tab switch is drawn within this; it answers again once this many probes
// in a row (both ways, twice) do so, from 1 s after the flood's last message on.
constexpr double answerMs = 100;
constexpr int steadyProbes = 4;

struct Flood {
  std::string name;       // as the table shows it
  std::string shortName;  // for the session's folder and screenshots
  int tab;                // "selectedSettingsTab" of the tab open during the flood
  layout::SidebarRow home;
  int count;
  std::chrono::milliseconds duration;
  std::function<std::string(int)> message;
};

double msBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// The probe: a click on the Remote tab's row until the Remote tab is drawn, or one on the flooded
// tab's row until it is drawn again. The Remote tab never changes, so its image is known beforehand.
class TabProbe {
 public:
  TabProbe(BenchSession& session, ScreenRegion& content, layout::SidebarRow home)
      : session_(session), content_(content), home_(home) {
    measure::click(session_, content_, layout::sidebarRow(layout::remote), measure::ActsOn::press, 20s);
    remote_ = content_.grab();
    measure::click(session_, content_, layout::sidebarRow(home_), measure::ActsOn::press, 20s);
  }
  const std::string& remote() const { return remote_; }
  bool showsRemote() const { return awayNext_; }
  // Switches to the other tab than the one shown last.
  ScreenLatency next(std::chrono::milliseconds limit) {
    awayNext_ = !awayNext_;
    const auto row = layout::sidebarRow(awayNext_ ? layout::remote : home_);
    session_.screen().pointAt(row.x, row.y);
    const auto since = session_.screen().click().press;
    if (awayNext_) return final_image::until([&] { return content_.grab() == remote_; }, since, limit);
    return final_image::until([&] { return content_.grab() != remote_; }, since, limit);
  }

 private:
  BenchSession& session_;
  ScreenRegion& content_;
  layout::SidebarRow home_;
  std::string remote_;
  bool awayNext_ = false;
};

std::chrono::milliseconds until(Clock::time_point deadline) {
  return std::max(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()), 1ms);
}

void run(const BenchOptions& options, Figures& figures, const Flood& flood, int process) {
  const std::string table = flood.name + " (a tab switch as the probe, ms from the click to the tab drawn)";
  BenchSession session(options, flood.shortName + "-" + std::to_string(process), flood.tab);
  // Neither the flooded tabs nor the Remote tab has a text field with a blinking cursor: read whole.
  ScreenRegion content(session.screen(), layout::content);
  const pid_t pid = session.pid();
  TabProbe probe(session, content, flood.home);
  session.rest();
  const double startMiB = child::residentMiB(pid);

  std::atomic<bool> flooding = true;
  std::atomic<bool> sendFailed = false;
  std::atomic<Clock::rep> lastSentTicks = 0;
  const auto start = Clock::now();
  const auto deadline = start + flood.duration + recoveryLimit;
  std::thread phone([&] {
    for (int i = 0; i < flood.count && !sendFailed; ++i) {
      std::this_thread::sleep_until(start + flood.duration * i / flood.count);
      sendFailed = !session.phone().sendText(flood.message(i), 30s);
    }
    lastSentTicks = Clock::now().time_since_epoch().count();
    flooding = false;
  });

  // Probes one after the other while the flood runs and after it, until the window answers steadily
  // within a frame's budget again from 1 s after its last message (or the deadline).
  struct Probe {
    Clock::time_point started;
    ScreenLatency latency;
  };
  std::vector<Probe> probes;
  int fastInARow = 0;
  for (int i = 0; i < probesAtMost; ++i) {
    const auto started = Clock::now();
    const auto latency = probe.next(until(deadline));
    probes.push_back({started, latency});
    fastInARow = latency.reached && latency.ms <= answerMs ? fastInARow + 1 : 0;
    if (!latency.reached) break;
    if (!flooding) {
      const Clock::time_point lastSent{Clock::duration(lastSentTicks.load())};
      const auto probedAfter =
          std::count_if(probes.begin(), probes.end(), [&](const Probe& p) { return p.started >= lastSent + 1s; });
      if (probedAfter >= steadyProbes && fastInARow >= steadyProbes) break;
    }
    std::this_thread::sleep_for(50ms);
  }
  phone.join();
  if (sendFailed) child::fail("the phone could not send its flood: " + session.phone().lastError());
  const Clock::time_point lastSent{Clock::duration(lastSentTicks.load())};
  // The flooded tab as the flood left it, for the screenshot and the settled memory.
  if (probe.showsRemote()) probe.next(until(deadline + 10s));
  session.rest();
  measure::screenshot(options, process, content, flood.shortName + "-after");
  measure::screenshot(options, process, content, flood.shortName + "-remote-reference", probe.remote());

  std::vector<double> during;
  bool duringReached = true;
  double slowestAfter = 0;
  bool afterReached = true;
  for (const auto& p : probes) {
    if (p.started < lastSent + 1s) {
      during.push_back(p.latency.ms);
      duringReached = duringReached && p.latency.reached;
    }
    if (p.started >= lastSent + 1s) {
      slowestAfter = std::max(slowestAfter, p.latency.ms);
      afterReached = afterReached && p.latency.reached;
    }
  }
  // Answering again: from the first of the fast probes that ended the probing (none if it ended slow).
  const bool answered = fastInARow > 0 && probes.back().latency.reached;
  const auto steadyFrom = answered ? probes[probes.size() - static_cast<std::size_t>(fastInARow)].started : Clock::now();
  const double answersAfter = std::max(0.0, msBetween(lastSent, steadyFrom));

  std::this_thread::sleep_for(2s);
  const double peak = child::peakMiB(pid), settled = child::residentMiB(pid);

  std::sort(during.begin(), during.end());
  if (!during.empty()) {
    figures.add(table, "probe during the flood and 1 s after: median", "ms", during[during.size() / 2], "<= 100 ms", duringReached);
    figures.add(table, "probe during the flood and 1 s after: slowest", "ms", during.back(), "<= 100 ms", duringReached);
  }
  figures.add(table, "the window answers within 100 ms again, after the last message", "ms", answersAfter,
              "0 ms (answers throughout)",
              answered);
  figures.add(table, "slowest probe from 1 s after the last message", "ms", slowestAfter, "<= 100 ms", afterReached);
  figures.add(table, "resident memory at start", "MiB", startMiB, "");
  figures.add(table, "peak resident memory above start", "MiB", peak - startMiB, "<= 150 MiB");
  figures.add(table, "settled resident memory above start (2 s at rest)", "MiB", settled - startMiB, "<= 150 MiB");
}

double nowSeconds() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

void notificationFlood(const BenchOptions& options, Figures& figures, int process) {
  run(options, figures,
      {"10,000 notifications in 10 s, Notifications tab open", "notifications", 1, layout::notifications, 10'000, 10s,
       [](int i) { return phone_messages::notification(i, nowSeconds()); }},
      process);
}

void clipboardFlood(const BenchOptions& options, Figures& figures, int process) {
  run(options, figures,
      {"5,000 clipboard texts in 5 s, Clipboard tab open", "clipboard", 6, layout::clipboard, 5'000, 5s,
       [](int i) { return phone_messages::clipboard(i); }},
      process);
}

}  // namespace scenarios
