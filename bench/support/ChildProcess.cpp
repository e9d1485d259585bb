#include "support/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace child {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

void fail(const std::string& what) { throw Failure(what); }

pid_t spawn(const std::vector<std::string>& argv, const Environment& env, int stdoutFd) {
  std::vector<std::string> pairs;
  for (const auto& [key, value] : env) pairs.push_back(key + "=" + value);
  std::vector<std::string> arguments = argv;
  std::vector<char*> envp, args;
  for (auto& pair : pairs) envp.push_back(pair.data());
  envp.push_back(nullptr);
  for (auto& argument : arguments) args.push_back(argument.data());
  args.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) fail("fork failed");
  if (pid == 0) {
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(stdoutFd >= 0 ? stdoutFd : null, 1);
    ::dup2(null, 2);
    ::execve(args[0], args.data(), envp.data());
    ::_exit(127);
  }
  return pid;
}

pid_t spawnReadingLine(const std::vector<std::string>& argv, const Environment& env, std::string& line,
                       std::chrono::milliseconds timeout) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) fail("pipe failed");
  const pid_t pid = spawn(argv, env, fds[1]);
  ::close(fds[1]);
  ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
  line.clear();
  const auto deadline = Clock::now() + timeout;
  while (Clock::now() < deadline) {
    char c = 0;
    const ssize_t got = ::read(fds[0], &c, 1);
    if (got == 1) {
      if (c == '\n') break;
      line += c;
    } else if (got == 0) {
      break;
    } else {
      std::this_thread::sleep_for(2ms);
    }
  }
  ::close(fds[0]);
  return pid;
}

void stop(pid_t pid, std::chrono::milliseconds grace) {
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  const auto deadline = Clock::now() + grace;
  while (Clock::now() < deadline) {
    if (::waitpid(pid, nullptr, WNOHANG) == pid) return;
    std::this_thread::sleep_for(10ms);
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
}

bool isRunning(pid_t pid) {
  // Looked at without reaping, so that stop() still owns the process id.
  siginfo_t info{};
  return pid > 0 && ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
}

double cpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto end = stat.rfind(')');
  if (end == std::string::npos) return 0;
  // After the command: state, then fields 4 to 13, then utime and stime (fields 14 and 15).
  std::istringstream fields(stat.substr(end + 2));
  std::string skip;
  for (int field = 3; field < 14; ++field) fields >> skip;
  double user = 0, system = 0;
  fields >> user >> system;
  return (user + system) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

namespace {

double statusMiB(pid_t pid, const char* key) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(key, 0) == 0) return std::strtod(line.c_str() + std::strlen(key), nullptr) / 1024.0;
  }
  return 0;
}

}  // namespace

double peakMiB(pid_t pid) { return statusMiB(pid, "VmHWM:"); }
double residentMiB(pid_t pid) { return statusMiB(pid, "VmRSS:"); }

}  // namespace child
