#pragma once

#include "BenchSession.h"
#include "Figures.h"

#include <cstddef>

// The bench's measurements; each runs in one fresh session and adds its values to the figures.
// `process` counts the fresh processes of a row from 0 (the first one saves its screenshots).
namespace scenarios {

// A history of 2,000 conversations and 5,000 calls with `smsCount` SMS: it arrives, the newest
// (5,000-message) thread is opened, the Call tab is shown and the SMS tab again, and the To field
// gets its first keystroke.
void history(const BenchOptions& options, Figures& figures, std::size_t smsCount, int process);
// Floods of 10,000 notifications in 10 s (Notifications tab open) and 5,000 clipboard texts in 5 s
// (Clipboard tab open), with the window probed by a tab switch during and after the flood.
void notificationFlood(const BenchOptions& options, Figures& figures, int process);
void clipboardFlood(const BenchOptions& options, Figures& figures, int process);
// One SMS of 5 MB, its thread opened.
void longBody(const BenchOptions& options, Figures& figures, int process);
// 100,000 calls on the Call tab, and tab switches away from it and back.
void manyCalls(const BenchOptions& options, Figures& figures, int process);

}  // namespace scenarios
