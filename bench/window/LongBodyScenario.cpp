#include "support/ChildProcess.h"
#include "Measure.h"
#include "PhoneMessages.h"
#include "Scenarios.h"

#include <thread>

namespace scenarios {

void longBody(const BenchOptions& options, Figures& figures, int process) {
  namespace layout = window_layout;
  using namespace std::chrono_literals;
  constexpr std::size_t bodyBytes = 5'000'000;
  const std::string table = "one SMS of 5 MB, its thread opened (ms from the phone's last byte or the click)";
  const std::string message = phone_messages::smsHistoryWithLongBody(bodyBytes);

  BenchSession session(options, "long-body-" + std::to_string(process), 2);
  ScreenRegion list(session.screen(), layout::conversationList);
  ScreenRegion thread(session.screen(), layout::thread);
  const pid_t pid = session.pid();
  const double startMiB = child::residentMiB(pid);

  const auto arrived = measure::settled(session, list, [&] { return session.send(message); });
  figures.add(table, "history arrives -> list shows its conversation", "ms", arrived.ms, "", arrived.reached);
  session.rest();
  const auto opened = measure::click(session, thread, layout::firstConversation, measure::ActsOn::release);
  figures.add(table, "click -> the thread with the 5 MB body drawn", "ms", opened.ms, "<= 300 ms", opened.reached);
  measure::screenshot(options, process, thread, "long-body-thread");

  session.rest();
  std::this_thread::sleep_for(2s);
  const double body = static_cast<double>(bodyBytes) / 1'048'576.0;
  figures.add(table, "peak resident memory above start", "MiB", child::peakMiB(pid) - startMiB,
              "<= " + std::to_string(static_cast<int>(3 * body)) + " MiB (3 x the body)");
  figures.add(table, "settled resident memory above start (2 s at rest)", "MiB", child::residentMiB(pid) - startMiB,
              "<= " + std::to_string(static_cast<int>(3 * body)) + " MiB");
}

}  // namespace scenarios
