#include "Measure.h"

namespace measure {

ScreenLatency settled(BenchSession& session, ScreenRegion& region, const std::function<Clock::time_point()>& trigger,
                      std::chrono::milliseconds limit) {
  const std::string before = region.grab();
  const auto since = trigger();
  return final_image::settle(region, session.pid(), since, before, limit);
}

ScreenLatency click(BenchSession& session, ScreenRegion& region, window_layout::Point at, ActsOn actsOn,
                    std::chrono::milliseconds limit) {
  session.screen().pointAt(at.x, at.y);
  return settled(
      session, region,
      [&] {
        const auto click = session.screen().click();
        return actsOn == ActsOn::press ? click.press : click.release;
      },
      limit);
}

void screenshot(const BenchOptions& options, int process, const ScreenRegion& region, const std::string& name) {
  if (options.screenshots.empty() || process != 0) return;
  std::filesystem::create_directories(options.screenshots);
  region.save(options.screenshots / (name + ".png"));
}

void screenshot(const BenchOptions& options, int process, const ScreenRegion& region, const std::string& name,
                const std::string& pixels) {
  if (options.screenshots.empty() || process != 0) return;
  std::filesystem::create_directories(options.screenshots);
  region.save(options.screenshots / (name + ".png"), pixels);
}

}  // namespace measure
