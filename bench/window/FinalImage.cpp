#include "FinalImage.h"

#include "support/ChildProcess.h"

#include <deque>
#include <thread>
#include <utility>

namespace final_image {

namespace {

using namespace std::chrono_literals;

// A window at rest: its image unchanged and no CPU used for this long. The kernel counts CPU time in
// ticks of 10 ms; one tick over the window is allowed for a cursor blink or a timer.
constexpr auto quiet = 400ms;
constexpr double idleCpuSeconds = 0.011;
constexpr auto cpuSampling = 20ms;

double msBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// The process's CPU time over the last `quiet`, sampled every few milliseconds.
class CpuWindow {
 public:
  explicit CpuWindow(pid_t pid) : pid_(pid) { sample(Clock::now()); }
  void sample(Clock::time_point now) {
    if (!samples_.empty() && now - samples_.back().first < cpuSampling) return;
    samples_.emplace_back(now, child::cpuSeconds(pid_));
    while (samples_.size() > 2 && now - samples_[1].first >= quiet) samples_.pop_front();
  }
  bool idle(Clock::time_point now) const {
    return now - samples_.front().first >= quiet && samples_.back().second - samples_.front().second <= idleCpuSeconds;
  }

 private:
  pid_t pid_;
  std::deque<std::pair<Clock::time_point, double>> samples_;
};

}  // namespace

ScreenLatency settle(ScreenRegion& region, pid_t pid, Clock::time_point since, const std::string& before,
                     std::chrono::milliseconds limit) {
  CpuWindow cpu(pid);
  std::string current = region.grab();
  Clock::time_point currentSince = Clock::now();
  for (;;) {
    std::this_thread::sleep_for(300us);
    const std::string& image = region.grab();
    const auto now = Clock::now();
    if (image != current) {
      current = image;
      currentSince = now;
    }
    cpu.sample(now);
    const bool atRest = now - currentSince >= quiet && cpu.idle(now);
    if (atRest && current != before) return {msBetween(since, currentSince), true};
    if (now - since >= limit) return {msBetween(since, now), false};
  }
}

ScreenLatency until(const std::function<bool()>& reached, Clock::time_point since, std::chrono::milliseconds limit) {
  for (;;) {
    const bool done = reached();
    const auto now = Clock::now();
    if (done) return {msBetween(since, now), true};
    if (now - since >= limit) return {msBetween(since, now), false};
    std::this_thread::sleep_for(300us);
  }
}

void waitIdle(pid_t pid, std::chrono::milliseconds limit) {
  CpuWindow cpu(pid);
  const auto start = Clock::now();
  while (Clock::now() - start < limit) {
    std::this_thread::sleep_for(cpuSampling);
    const auto now = Clock::now();
    cpu.sample(now);
    if (cpu.idle(now)) return;
  }
}

}  // namespace final_image
