// The main window as the user sees it: the real `tessaro` program, each measurement in a fresh
// process on its own Xvfb display with openbox, its own session bus and a notification server, a
// phone on a loopback socket, keys and clicks through XTest, and every time read off the screen's
// pixels (from the phone's last byte sent, or the XTest event, to the first capture of the final image).
//
//   build/bench/window_bench [--tessaro PATH] [--processes N] [--only NAME[,NAME...]] [--screenshots DIR]
//                            [--profiles DIR]
//   (PATH: build/src/tessaro as scripts/run builds it; N fresh processes per row, 5 by default; NAME one
//   of history50k, history200k, notifications, clipboard, longbody, calls; --screenshots: the final
//   images of the first process of each row, to check what was read; --profiles: a perf profile of
//   every tessaro process, for `perf report -i DIR/NAME.perf.data`; perf slows what it records)
//
// Printed: min/median/max over the fresh processes for every row, with the row's target, peak and
// settled resident memory, beside this machine's processors, memory and load.
#include "support/ChildProcess.h"
#include "window/Figures.h"
#include "window/Scenarios.h"

#include "support/BenchProgram.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string meminfo(const std::string& key) {
  std::ifstream in("/proc/meminfo");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(key + ":", 0) == 0) return std::to_string(std::strtoll(line.c_str() + key.size() + 1, nullptr, 10) / 1024) + " MiB";
  }
  return "?";
}

std::string loadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  in >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

void printMachine(const std::string& tessaro, int processes) {
  const std::time_t now = std::time(nullptr);
  char stamp[64];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M UTC", std::gmtime(&now));
  std::printf("window_bench %s: tessaro %s, %d fresh processes per row\n", stamp, tessaro.c_str(), processes);
  std::printf("machine: %ld processors online, memory %s total, %s available, load average %s\n",
              ::sysconf(_SC_NPROCESSORS_ONLN), meminfo("MemTotal").c_str(), meminfo("MemAvailable").c_str(),
              loadAverage().c_str());
}

std::vector<std::string> split(const std::string& list) {
  std::vector<std::string> names;
  std::stringstream in(list);
  for (std::string name; std::getline(in, name, ',');) names.push_back(name);
  return names;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == bench_program::notificationServerOption) {
    return bench_program::runNotificationServer(argc, argv);
  }
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  ::signal(SIGPIPE, SIG_IGN);

  BenchOptions options;
  options.self = bench_program::selfPath();
  options.tessaro = (fs::path(options.self).parent_path().parent_path() / "src" / "tessaro").string();
  int processes = 5;
  std::vector<std::string> only;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--tessaro") {
      options.tessaro = argv[i + 1];
    } else if (option == "--processes") {
      processes = std::max(1, std::atoi(argv[i + 1]));
    } else if (option == "--only") {
      only = split(argv[i + 1]);
    } else if (option == "--screenshots") {
      options.screenshots = fs::absolute(argv[i + 1]);
    } else if (option == "--profiles") {
      options.profiles = fs::absolute(argv[i + 1]);
    } else {
      std::fprintf(stderr, "window_bench: unknown option %s\n", option.c_str());
      return 2;
    }
  }
  if (!fs::exists(options.tessaro)) {
    std::fprintf(stderr, "window_bench: no tessaro at %s (build it with scripts/build)\n", options.tessaro.c_str());
    return 1;
  }
  char pattern[] = "/tmp/tessaro-window-bench-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) return 1;
  options.folder = pattern;

  Figures figures;
  const std::vector<std::pair<std::string, std::function<void(int)>>> rows = {
      {"history50k", [&](int p) { scenarios::history(options, figures, 50'000, p); }},
      {"history200k", [&](int p) { scenarios::history(options, figures, 200'000, p); }},
      {"notifications", [&](int p) { scenarios::notificationFlood(options, figures, p); }},
      {"clipboard", [&](int p) { scenarios::clipboardFlood(options, figures, p); }},
      {"longbody", [&](int p) { scenarios::longBody(options, figures, p); }},
      {"calls", [&](int p) { scenarios::manyCalls(options, figures, p); }},
  };
  printMachine(options.tessaro, processes);
  int failures = 0;
  for (const auto& [name, measure] : rows) {
    if (!only.empty() && std::find(only.begin(), only.end(), name) == only.end()) continue;
    for (int p = 0; p < processes; ++p) {
      std::fprintf(stderr, "window_bench: %s, process %d of %d\n", name.c_str(), p + 1, processes);
      try {
        measure(p);
      } catch (const child::Failure& failure) {
        std::printf("%s, process %d: failed: %s\n", name.c_str(), p + 1, failure.what());
        ++failures;
      }
    }
  }
  figures.print();
  std::error_code ignored;
  fs::remove_all(options.folder, ignored);
  return failures == 0 ? 0 : 1;
}
