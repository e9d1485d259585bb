#pragma once

#include "BenchSession.h"
#include "FinalImage.h"
#include "ScreenRegion.h"
#include "WindowLayout.h"

#include <chrono>
#include <functional>
#include <string>

// One measured action: the region's image before it, the trigger, then the wait for the final image.
namespace measure {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Runs `trigger` (which gives the moment it fired) and waits for `region`'s final image.
ScreenLatency settled(BenchSession& session, ScreenRegion& region, const std::function<Clock::time_point()>& trigger,
                      std::chrono::milliseconds limit = 120s);
// A click at `at` of the main window, as the trigger, timed from the event the widget acts on: the
// sidebar switches tabs on the press, lists open a row on the release.
enum class ActsOn { press, release };
ScreenLatency click(BenchSession& session, ScreenRegion& region, window_layout::Point at, ActsOn actsOn,
                    std::chrono::milliseconds limit = 120s);
// Saves the region's last image (or `pixels`, an earlier one) as NAME.png when screenshots are asked
// for and this is process 0.
void screenshot(const BenchOptions& options, int process, const ScreenRegion& region, const std::string& name);
void screenshot(const BenchOptions& options, int process, const ScreenRegion& region, const std::string& name,
                const std::string& pixels);

}  // namespace measure
