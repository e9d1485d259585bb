#include "support/ChildProcess.h"
#include "Measure.h"
#include "PhoneMessages.h"
#include "Scenarios.h"

#include <X11/keysym.h>

#include <thread>

namespace scenarios {

namespace {

namespace layout = window_layout;
using namespace std::chrono_literals;

constexpr int conversations = 2'000;
constexpr std::size_t calls = 5'000;
constexpr int smsTab = 2;  // the value of "selectedSettingsTab" that opens the SMS tab

std::string thousands(std::size_t value) {
  std::string digits = std::to_string(value);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<std::size_t>(at), ",");
  return digits;
}

}  // namespace

void history(const BenchOptions& options, Figures& figures, std::size_t smsCount, int process) {
  const bool large = smsCount > 100'000;
  const std::string table = "2,000 conversations, 5,000 calls and " + thousands(smsCount) +
                            " SMS (ms from the phone's last byte or the XTest event to the final image)";
  // Made before the session starts, so that the process measured sees only the phone's sending.
  const std::string callMessage = phone_messages::callHistory(calls, conversations);
  const std::string smsMessage = phone_messages::smsHistory(smsCount, conversations);

  BenchSession session(options, "history-" + std::to_string(smsCount) + "-" + std::to_string(process), smsTab);
  ScreenRegion list(session.screen(), layout::conversationList);
  ScreenRegion thread(session.screen(), layout::thread);
  ScreenRegion content(session.screen(), layout::content, {layout::toField, layout::composeField});
  const pid_t pid = session.pid();
  const double startMiB = child::residentMiB(pid);

  session.send(callMessage);
  session.rest();
  const auto arrived = measure::settled(session, list, [&] { return session.send(smsMessage); });
  figures.add(table, "history arrives -> list shows the newest conversation", "ms", arrived.ms,
              large ? "<= 150 ms" : "<= 50 ms", arrived.reached);
  measure::screenshot(options, process, list, "history-" + std::to_string(smsCount) + "-list");
  session.rest();

  const auto opened = measure::click(session, thread, layout::firstConversation, measure::ActsOn::release);
  figures.add(table, "click -> the 5,000-message thread drawn", "ms", opened.ms, "<= 33 ms", opened.reached);
  measure::screenshot(options, process, thread, "history-" + std::to_string(smsCount) + "-thread");
  session.rest();

  const auto away = measure::click(session, content, layout::sidebarRow(layout::call), measure::ActsOn::press);
  figures.add(table, "switch to the Call tab", "ms", away.ms, "<= 100 ms with the way back", away.reached);
  measure::screenshot(options, process, content, "history-" + std::to_string(smsCount) + "-call-tab");
  session.rest();
  const auto back = measure::click(session, content, layout::sidebarRow(layout::sms), measure::ActsOn::press);
  figures.add(table, "switch back to the SMS tab", "ms", back.ms, "<= 100 ms with the way there", back.reached);
  figures.add(table, "switch to another tab and back (the sum)", "ms", away.ms + back.ms, "<= 100 ms",
              away.reached && back.reached);
  measure::screenshot(options, process, content, "history-" + std::to_string(smsCount) + "-sms-tab");
  session.rest();

  session.screen().pointAt(layout::toFieldClick.x, layout::toFieldClick.y);
  session.screen().click();
  session.rest();
  const auto narrowed = measure::settled(session, list, [&] {
    const auto since = measure::Clock::now();
    session.screen().key(XK_q);
    return since;
  });
  figures.add(table, "first keystroke in the To field -> list narrowed", "ms", narrowed.ms,
              large ? "<= 33 ms" : "<= 16 ms", narrowed.reached);
  measure::screenshot(options, process, list, "history-" + std::to_string(smsCount) + "-narrowed");

  session.rest();
  std::this_thread::sleep_for(2s);
  figures.add(table, "resident memory at start", "MiB", startMiB, "");
  figures.add(table, "peak resident memory (VmHWM)", "MiB", child::peakMiB(pid), "");
  figures.add(table, "settled resident memory (VmRSS, 2 s at rest)", "MiB", child::residentMiB(pid), "");
}

}  // namespace scenarios
