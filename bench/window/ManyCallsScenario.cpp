#include "support/ChildProcess.h"
#include "Measure.h"
#include "PhoneMessages.h"
#include "Scenarios.h"

namespace scenarios {

void manyCalls(const BenchOptions& options, Figures& figures, int process) {
  namespace layout = window_layout;
  constexpr int switches = 3;
  const std::string table = "100,000 calls, Call tab open (ms from the phone's last byte or the click)";
  const std::string message = phone_messages::callHistory(100'000, 2'000);

  BenchSession session(options, "many-calls-" + std::to_string(process), 4);
  ScreenRegion content(session.screen(), layout::content, {layout::toField, layout::composeField});
  const pid_t pid = session.pid();
  const double startMiB = child::residentMiB(pid);

  const auto arrived = measure::settled(session, content, [&] { return session.send(message); });
  figures.add(table, "history arrives -> recent calls drawn", "ms", arrived.ms, "", arrived.reached);
  measure::screenshot(options, process, content, "many-calls-call-tab");
  session.rest();
  for (int i = 0; i < switches; ++i) {
    const auto away = measure::click(session, content, layout::sidebarRow(layout::sms), measure::ActsOn::press);
    figures.add(table, "switch to the SMS tab (3 per process)", "ms", away.ms, "<= 100 ms", away.reached);
    session.rest();
    const auto back = measure::click(session, content, layout::sidebarRow(layout::call), measure::ActsOn::press);
    figures.add(table, "switch back to the Call tab (3 per process)", "ms", back.ms, "<= 100 ms", back.reached);
    session.rest();
  }
  figures.add(table, "peak resident memory above start", "MiB", child::peakMiB(pid) - startMiB, "");
}

}  // namespace scenarios
