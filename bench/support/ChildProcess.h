#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

// The processes the benches start: a desktop's servers and the tessaro program. Each is started
// with exactly the environment given, its output to /dev/null or a pipe, and ended by its id.
namespace child {

using Environment = std::map<std::string, std::string>;

// A measurement that cannot go on: thrown, so that the sessions' destructors end their processes.
struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};
[[noreturn]] void fail(const std::string& what);

// Starts `argv` with `env`; its standard output goes to `stdoutFd` (or /dev/null), the rest to /dev/null.
pid_t spawn(const std::vector<std::string>& argv, const Environment& env, int stdoutFd = -1);
// Starts `argv` and gives the first line it writes on standard output (empty after the timeout); the
// process keeps running.
pid_t spawnReadingLine(const std::vector<std::string>& argv, const Environment& env, std::string& line,
                       std::chrono::milliseconds timeout);
// SIGTERM, then SIGKILL after the grace time; reaps the process.
void stop(pid_t pid, std::chrono::milliseconds grace = std::chrono::seconds(2));
bool isRunning(pid_t pid);

// From /proc: user and system CPU time of all threads, in seconds.
double cpuSeconds(pid_t pid);
// From /proc/PID/status, in MiB: VmHWM (peak resident) and VmRSS (resident now).
double peakMiB(pid_t pid);
double residentMiB(pid_t pid);

}  // namespace child
