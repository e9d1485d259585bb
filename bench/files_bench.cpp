// File transfer through the real `tessaro` program, as a user runs it, beside the limits of this
// machine for the same work and a plain receiver of the same messages; then the bounded figures of the
// link under strangers, abandoned files and oversized messages.
//
//   build/bench/files_bench [--tessaro PATH] [--mib N] [--processes P] [--profile FILE]
//   (PATH: build/src/tessaro as scripts/run builds it; N MiB each way, 256 by default; P fresh
//   processes per setting, 3 by default; FILE: a perf profile of the first headless receive)
//
// Each tessaro process is fresh, with a private HOME whose settings approve 127.0.0.1 and name a free
// port, and a private session bus: headless (no display), and again under Xvfb with a notification
// server on that bus. A phone on loopback sends it a file in 1 MiB "file_chunk" messages, then the
// program sends the file back (`tessaro --send`). Printed per setting: the slowest process's MB/s,
// the ratio to the smaller limit (a WebSocket sink that discards the same messages or sends them; file
// writes or reads), CPU seconds per GiB of the tessaro process (from /proc) and its peak resident memory.
#include "link/files/Base64.h"
#include "support/BenchProgram.h"
#include "support/ChildProcess.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/json/parse.hpp>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;
namespace asio = boost::asio;
namespace websocket = boost::beast::websocket;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

constexpr std::size_t MiB = 1'048'576;

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "files_bench: %s\n", what.c_str());
  std::exit(1);
}

double seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }
double mbPerSecond(std::size_t bytes, double secs) { return static_cast<double>(bytes) / 1e6 / secs; }

std::uint16_t freePort() {
  asio::io_context io;
  tcp::acceptor acceptor(io, tcp::endpoint(tcp::v4(), 0));
  return acceptor.local_endpoint().port();
}

std::string randomBytes(std::size_t size) {
  std::string bytes(size, '\0');
  std::mt19937_64 random(42);
  for (std::size_t i = 0; i + 8 <= size; i += 8) {
    const auto value = random();
    std::memcpy(bytes.data() + i, &value, 8);
  }
  return bytes;
}

std::string chunkMessage(const std::string& name, const std::string& base64Text, bool isLast) {
  return R"({"action":"file_chunk","fileName":")" + name + R"(","fileData":")" + base64Text +
         R"(","isLast":)" + (isLast ? "true" : "false") + "}";
}

std::string startMessage(const std::string& name, std::size_t size) {
  return R"({"action":"file_transfer_start","fileName":")" + name + R"(","fileSize":)" + std::to_string(size) + "}";
}

// ---- processes ---------------------------------------------------------------------------------

using child::cpuSeconds;
using child::Environment;
using child::peakMiB;
using child::residentMiB;
using child::spawn;
using child::stop;

std::size_t descriptors(pid_t pid) {
  std::size_t count = 0;
  std::error_code error;
  for (auto it = fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error); !error && it != fs::directory_iterator();
       it.increment(error)) {
    ++count;
  }
  return count;
}

// ---- the desktop a tessaro process runs in -----------------------------------------------------

// A private session bus, and with a display an Xvfb server and a notification server on that bus.
class Desktop {
 public:
  Desktop(const fs::path& folder, bool display, const std::string& self) {
    env_["PATH"] = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
    env_["XDG_RUNTIME_DIR"] = (folder / "runtime").string();
    fs::create_directories(folder / "runtime");
    ::chmod((folder / "runtime").c_str(), 0700);
    std::string address;
    bus_ = child::spawnReadingLine(
        {"/usr/bin/dbus-daemon", "--config-file=" TESSARO_TEST_BUS_CONFIG, "--nofork", "--print-address=1"}, env_,
        address, 10s);
    if (address.empty()) fail("dbus-daemon gave no address");
    env_["DBUS_SESSION_BUS_ADDRESS"] = address;
    if (!display) return;

    std::string number;
    xvfb_ = child::spawnReadingLine(
        {"/usr/bin/Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1280x800x24"}, env_, number, 10s);
    if (number.empty()) fail("Xvfb gave no display");
    env_["DISPLAY"] = ":" + number;

    Environment serverEnv = env_;
    serverEnv["QT_QPA_PLATFORM"] = "offscreen";
    std::string ready;
    notifications_ = child::spawnReadingLine({self, bench_program::notificationServerOption}, serverEnv, ready, 10s);
    if (ready != "ready") fail("the notification server did not start");
  }
  ~Desktop() {
    stop(notifications_);
    stop(xvfb_);
    stop(bus_);
  }
  const Environment& env() const { return env_; }

 private:
  Environment env_;
  pid_t bus_ = -1, xvfb_ = -1, notifications_ = -1;
};

// ---- a phone -----------------------------------------------------------------------------------

class Phone {
 public:
  explicit Phone(std::uint16_t port, const std::string& from = "127.0.0.1") : socket_(io_) {
    auto& tcpSocket = socket_.next_layer();
    tcpSocket.open(tcp::v4());
    tcpSocket.bind(tcp::endpoint(asio::ip::make_address(from), 0));
    tcpSocket.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
    socket_.auto_fragment(false);
    socket_.read_message_max(64 * MiB);
    socket_.handshake("127.0.0.1", "/");
  }
  void send(const std::string& text) {
    socket_.text(true);
    socket_.write(asio::buffer(text));
  }
  std::string_view read() {
    buffer_.clear();
    socket_.read(buffer_);
    const auto data = buffer_.cdata();
    return {static_cast<const char*>(data.data()), data.size()};
  }
  void greeted() {
    while (read().find("\"connected\"") == std::string_view::npos) {
    }
  }
  websocket::stream<tcp::socket>& socket() { return socket_; }
  void close() {
    boost::system::error_code ignored;
    socket_.close(websocket::close_code::normal, ignored);
  }

 private:
  asio::io_context io_;
  websocket::stream<tcp::socket> socket_;
  boost::beast::flat_buffer buffer_;
};

bool isLastChunk(std::string_view message) {
  return message.size() > 20 && message.substr(message.size() - 20).find("true") != std::string_view::npos;
}

// ---- one tessaro process -----------------------------------------------------------------------

class Tessaro {
 public:
  Tessaro(const std::string& binary, const Desktop& desktop, const fs::path& home) : binary_(binary), home_(home) {
    env_ = desktop.env();
    env_["HOME"] = home.string();
    fs::create_directories(home / "Downloads");
    // The way a user approves the loopback phone, before the program runs.
    const pid_t approve = spawn({binary, "--approve", "127.0.0.1"}, env_);
    ::waitpid(approve, nullptr, 0);
    const fs::path settings = home / ".config" / "Tessaro" / "Tessaro.conf";
    std::ifstream in(settings);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.find("approvedPhones") == std::string::npos) fail("--approve wrote no setting");
    port_ = freePort();
    const auto general = text.find("[General]\n");
    if (general == std::string::npos) fail("settings without [General]");
    text.insert(general + 10, "port=" + std::to_string(port_) + "\n");
    std::ofstream(settings) << text;

    pid_ = spawn({binary}, env_);
    for (int i = 0; i < 1000; ++i) {
      try {
        Phone probe(port_);
        probe.greeted();
        probe.close();
        settled();
        return;
      } catch (...) {
        std::this_thread::sleep_for(10ms);
      }
    }
    fail("tessaro did not listen on :" + std::to_string(port_));
  }
  ~Tessaro() { stop(pid_); }

  pid_t pid() const { return pid_; }
  std::uint16_t port() const { return port_; }
  // Waits until the program has finished starting (with a display, the window's first layout and
  // paint run for a while after the server listens), so that the figures are those of the transfer.
  void settled() const {
    double before = cpuSeconds(pid_);
    for (int quiet = 0, i = 0; quiet < 3 && i < 100; ++i) {
      std::this_thread::sleep_for(50ms);
      const double now = cpuSeconds(pid_);
      quiet = now - before < 0.005 ? quiet + 1 : 0;
      before = now;
    }
  }
  fs::path downloads() const { return home_ / "Downloads"; }
  // `tessaro --send FILE`, as the file manager's entry runs it.
  pid_t sendFile(const fs::path& file) const { return spawn({binary_, "--send", file.string()}, env_); }

 private:
  std::string binary_;
  fs::path home_;
  Environment env_;
  std::uint16_t port_ = 0;
  pid_t pid_ = -1;
};

struct Measured {
  double rate = 0;
  double cpuPerGiB = 0;
  double peakMiB = 0;
};

// The phone sends the file; done when it stands under its final name at its full size.
Measured receiveInto(const Tessaro& tessaro, const std::string& middle, const std::string& last, std::size_t mib) {
  const std::size_t bytes = mib * MiB;
  const fs::path target = tessaro.downloads() / "bench-in.bin";
  Phone phone(tessaro.port());
  phone.greeted();
  const double cpuBefore = cpuSeconds(tessaro.pid());
  const auto start = Clock::now();
  phone.send(startMessage("bench-in.bin", bytes));
  for (std::size_t i = 0; i + 1 < mib; ++i) phone.send(middle);
  phone.send(last);
  std::error_code error;
  while (fs::file_size(target, error) != bytes || error) {
    if (seconds(start) > 120) fail("the received file was not in place within 2 minutes");
    std::this_thread::sleep_for(1ms);
  }
  Measured measured{mbPerSecond(bytes, seconds(start)),
                    (cpuSeconds(tessaro.pid()) - cpuBefore) / (static_cast<double>(bytes) / (1024.0 * MiB)), 0};
  phone.close();
  return measured;
}

// The program sends the file just received to the phone, through `tessaro --send`.
Measured sendFrom(const Tessaro& tessaro, std::size_t mib) {
  const std::size_t bytes = mib * MiB;
  Phone phone(tessaro.port());
  phone.greeted();
  const double cpuBefore = cpuSeconds(tessaro.pid());
  const pid_t sender = tessaro.sendFile(tessaro.downloads() / "bench-in.bin");
  // Timed from the start message, so that the start of the `--send` process itself is left out.
  auto start = Clock::now();
  std::size_t text = 0;
  for (;;) {
    const auto message = phone.read();
    if (message.find("\"file_transfer_start\"") != std::string_view::npos) start = Clock::now();
    if (message.find("\"file_chunk\"") == std::string_view::npos) continue;
    text += message.size();
    if (isLastChunk(message)) break;
  }
  ::waitpid(sender, nullptr, 0);
  if (text < bytes * 4 / 3) fail("the phone received too little");
  Measured measured{mbPerSecond(bytes, seconds(start)),
                    (cpuSeconds(tessaro.pid()) - cpuBefore) / (static_cast<double>(bytes) / (1024.0 * MiB)), 0};
  phone.close();
  return measured;
}

// ---- limits and the plain receiver -------------------------------------------------------------

// A WebSocket sink: accepts one phone, and either reads and discards `count` messages or sends it
// `count` copies of `message`.
double sinkRate(std::size_t count, const std::string& message, bool serverSends, std::size_t fileBytes) {
  asio::io_context io;
  tcp::acceptor acceptor(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
  const auto port = acceptor.local_endpoint().port();
  std::thread server([&] {
    websocket::stream<tcp::socket> socket(acceptor.accept());
    socket.auto_fragment(false);
    socket.read_message_max(64 * MiB);
    socket.accept();
    socket.text(true);
    socket.write(asio::buffer(std::string(R"({"action":"connected"})")));
    boost::beast::flat_buffer buffer;
    for (std::size_t i = 0; i < count; ++i) {
      if (serverSends) {
        socket.write(asio::buffer(message));
      } else {
        buffer.clear();
        socket.read(buffer);
      }
    }
    boost::system::error_code ignored;
    socket.close(websocket::close_code::normal, ignored);
  });
  Phone phone(port);
  phone.greeted();
  const auto start = Clock::now();
  try {
    if (serverSends) {
      for (std::size_t i = 0; i < count; ++i) phone.read();
    } else {
      for (std::size_t i = 0; i < count; ++i) phone.send(message);
      phone.read();  // ends with the sink's close, once it has read everything
    }
  } catch (...) {
  }
  const double elapsed = seconds(start);
  phone.close();  // answers the sink's close
  server.join();
  return mbPerSecond(fileBytes, elapsed);
}

double fileWriteRate(const fs::path& path, const std::string& chunk, std::size_t count) {
  const auto start = Clock::now();
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  for (std::size_t i = 0; i < count; ++i) {
    if (::write(fd, chunk.data(), chunk.size()) != static_cast<ssize_t>(chunk.size())) fail("write");
  }
  ::close(fd);
  const double rate = mbPerSecond(count * chunk.size(), seconds(start));
  fs::remove(path);
  return rate;
}

double fileReadRate(const fs::path& path) {
  std::string buffer(MiB, '\0');
  std::size_t total = 0;
  const auto start = Clock::now();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  for (ssize_t got; (got = ::read(fd, buffer.data(), buffer.size())) > 0;) total += static_cast<std::size_t>(got);
  ::close(fd);
  return mbPerSecond(total, seconds(start));
}

// The reference: Beast, Boost.JSON, a Base64 decode and a file write, nothing else.
double plainReceiverRate(const fs::path& folder, const std::string& middle, const std::string& last, std::size_t mib) {
  asio::io_context io;
  tcp::acceptor acceptor(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
  const auto port = acceptor.local_endpoint().port();
  const fs::path target = folder / "plain-in.bin";
  Clock::time_point done;
  std::thread receiver([&] {
    websocket::stream<tcp::socket> socket(acceptor.accept());
    socket.read_message_max(64 * MiB);
    socket.accept();
    socket.text(true);
    socket.write(asio::buffer(std::string(R"({"action":"connected"})")));
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    boost::beast::flat_buffer buffer;
    std::string decoded;
    for (;;) {
      buffer.clear();
      socket.read(buffer);
      const auto data = buffer.cdata();
      const auto json = boost::json::parse(std::string_view(static_cast<const char*>(data.data()), data.size()));
      const auto& object = json.as_object();
      if (object.at("action").as_string() != "file_chunk") continue;
      const auto& text = object.at("fileData").as_string();
      decoded.resize(base64::decodedCapacity(text.size()));
      const auto count = base64::decodeTo(decoded.data(), text);
      if (!count || ::write(fd, decoded.data(), *count) != static_cast<ssize_t>(*count)) fail("plain receiver");
      if (object.at("isLast").as_bool()) break;
    }
    ::close(fd);
    done = Clock::now();
    boost::system::error_code ignored;
    socket.close(websocket::close_code::normal, ignored);
  });
  Phone phone(port);
  phone.greeted();
  const auto start = Clock::now();
  phone.send(startMessage("plain-in.bin", mib * MiB));
  for (std::size_t i = 0; i + 1 < mib; ++i) phone.send(middle);
  phone.send(last);
  try {
    phone.read();  // ends with the receiver's close
  } catch (...) {
  }
  receiver.join();
  fs::remove(target);
  return mbPerSecond(mib * MiB, std::chrono::duration<double>(done - start).count());
}

// ---- the bounded figures -----------------------------------------------------------------------

// Sends a frame header that announces `announced` bytes; gives the close code the server answers.
int announceMessage(std::uint16_t port, std::uint64_t announced) {
  Phone phone(port);
  phone.greeted();
  std::string header = {'\x81', '\xff'};  // a final text frame, masked, with a 64-bit length
  for (int shift = 56; shift >= 0; shift -= 8) header.push_back(static_cast<char>((announced >> shift) & 0xff));
  header += std::string("\x01\x02\x03\x04", 4);
  asio::write(phone.socket().next_layer(), asio::buffer(header));
  boost::beast::flat_buffer buffer;
  boost::system::error_code error;
  while (!error) phone.socket().read(buffer, error);
  return phone.socket().reason().code;
}

void boundedFigures(const std::string& binary, const fs::path& folder, const std::string& self) {
  Desktop desktop(folder / "bounded-desktop", false, self);
  Tessaro tessaro(binary, desktop, folder / "bounded-home");
  const pid_t pid = tessaro.pid();
  std::this_thread::sleep_for(200ms);
  const std::size_t baseFds = descriptors(pid);
  const double baseRss = residentMiB(pid);

  // Strangers: 200 connections from 50 addresses that nobody approves, and 50 more from one.
  std::vector<std::unique_ptr<Phone>> strangers;
  std::size_t refused = 0;
  for (int i = 0; i < 250; ++i) {
    const std::string from = i < 200 ? "127.0.8." + std::to_string(1 + i / 4) : "127.0.9.1";
    try {
      strangers.push_back(std::make_unique<Phone>(tessaro.port(), from));
    } catch (...) {
      ++refused;
    }
  }
  std::this_thread::sleep_for(300ms);
  const std::size_t heldFds = descriptors(pid);
  std::printf("strangers: 250 connections tried, %zu held, %zu refused at once (limits 4 per address, 64 in "
              "all); descriptors %zu -> %zu, resident %.1f -> %.1f MiB\n",
              strangers.size(), refused, baseFds, heldFds, baseRss, residentMiB(pid));
  strangers.clear();
  std::this_thread::sleep_for(300ms);

  // Abandoned incoming files: 2,000 starts from one phone, never ended, then the phone leaves.
  {
    Phone phone(tessaro.port());
    phone.greeted();
    for (int i = 0; i < 2000; ++i) phone.send(startMessage("abandoned-" + std::to_string(i) + ".bin", 100));
    phone.send(R"({"action":"device_info","name":"bench"})");
    std::this_thread::sleep_for(500ms);
    const std::size_t openFds = descriptors(pid);
    phone.close();
    std::this_thread::sleep_for(300ms);
    std::size_t parts = 0;
    for (const auto& entry : fs::directory_iterator(tessaro.downloads())) parts += entry.path().extension() == ".part";
    std::printf("abandoned files: 2000 starts from one phone: descriptors %zu while it is connected (limit 16 "
                "files), %zu after it left; %zu .part files stay\n",
                openFds, descriptors(pid), parts);
  }

  // Messages: one announced at 512 MiB is refused before its payload; one of 60 MiB is taken, and its
  // memory given back once the connection is idle.
  const double beforeRefusal = peakMiB(pid);
  const int code = announceMessage(tessaro.port(), 512 * MiB);
  std::printf("message of 512 MiB announced: close code %d (expected 1009), peak resident %.1f -> %.1f MiB\n", code,
              beforeRefusal, peakMiB(pid));
  {
    Phone phone(tessaro.port());
    phone.greeted();
    phone.send(std::string(60 * MiB, 'x'));  // no JSON: read whole, then dropped by the parser
    phone.send(R"({"action":"device_info","name":"bench"})");
    std::this_thread::sleep_for(500ms);
    const double busy = residentMiB(pid);
    std::this_thread::sleep_for(3s);
    std::printf("message of 60 MiB: resident %.1f MiB just after, %.1f MiB once idle (peak %.1f)\n", busy,
                residentMiB(pid), peakMiB(pid));
    phone.close();
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == bench_program::notificationServerOption) {
    return bench_program::runNotificationServer(argc, argv);
  }
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  ::signal(SIGPIPE, SIG_IGN);
  std::string binary = (fs::path(bench_program::selfPath()).parent_path().parent_path() / "src" / "tessaro").string();
  std::size_t mib = 256;
  int processes = 3;
  std::string profile;
  for (int i = 1; i + 1 < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--tessaro") binary = argv[i + 1];
    if (option == "--mib") mib = std::strtoul(argv[i + 1], nullptr, 10);
    if (option == "--processes") processes = std::max(1, std::atoi(argv[i + 1]));
    if (option == "--profile") profile = argv[i + 1];
  }
  if (!fs::exists(binary)) fail("no tessaro at " + binary + " (build it with scripts/build)");
  char pattern[] = "/tmp/tessaro-files-bench-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) fail("mkdtemp");
  const fs::path folder = pattern;
  const std::string self = bench_program::selfPath();

  const std::string chunk = randomBytes(MiB);
  const std::string text = base64::encode(chunk);
  const std::string middle = chunkMessage("bench-in.bin", text, false);
  const std::string last = chunkMessage("bench-in.bin", text, true);
  const std::size_t fileBytes = mib * MiB;

  std::printf("%zu MiB each way in 1 MiB chunks; tessaro %s; the slowest of %d fresh processes per setting\n", mib,
              binary.c_str(), processes);
  double receiveSink = 0, receiveDisk = 0, sendSink = 0, sendDisk = 0, plain = 1e18;
  int run = 0;
  for (const bool display : {false, true}) {
    Measured receive{1e18, 0, 0}, send{1e18, 0, 0};
    for (int p = 0; p < processes; ++p, ++run) {
      const fs::path where = folder / ("run-" + std::to_string(run));
      {
        Desktop desktop(where / "desktop", display, self);
        Tessaro tessaro(binary, desktop, where / "home");
        pid_t perf = -1;
        if (!profile.empty() && run == 0) {
          perf = spawn({"/usr/bin/perf", "record", "-g", "-o", profile, "-p", std::to_string(tessaro.pid())},
                       desktop.env());
          std::this_thread::sleep_for(500ms);
        }
        const Measured r = receiveInto(tessaro, middle, last, mib);
        if (perf > 0) {
          ::kill(perf, SIGINT);
          ::waitpid(perf, nullptr, 0);
        }
        const Measured s = sendFrom(tessaro, mib);
        const double peak = peakMiB(tessaro.pid());
        receive = {std::min(receive.rate, r.rate), std::max(receive.cpuPerGiB, r.cpuPerGiB), std::max(receive.peakMiB, peak)};
        send = {std::min(send.rate, s.rate), std::max(send.cpuPerGiB, s.cpuPerGiB), std::max(send.peakMiB, peak)};
        std::printf("  %s process %d: receive %.0f MB/s (%.2f CPU s/GiB), send %.0f MB/s (%.2f CPU s/GiB), "
                    "peak resident %.1f MiB\n",
                    display ? "display " : "headless", p + 1, r.rate, r.cpuPerGiB, s.rate, s.cpuPerGiB, peak);
        sendDisk = std::max(sendDisk, fileReadRate(tessaro.downloads() / "bench-in.bin"));
      }
      fs::remove_all(where);
      // The limits and the reference between the processes, so that all see the same machine.
      receiveSink = std::max(receiveSink, sinkRate(mib, middle, false, fileBytes));
      receiveDisk = std::max(receiveDisk, fileWriteRate(folder / "limit-write.bin", chunk, mib));
      sendSink = std::max(sendSink, sinkRate(mib, middle, true, fileBytes));
      plain = std::min(plain, plainReceiverRate(folder, middle, last, mib));
    }
    const auto report = [&](const char* direction, const Measured& m, double sink, double disk, const char* target) {
      const double limit = std::min(sink, disk);
      std::printf("%s %s: tessaro %.0f MB/s | limits: WebSocket sink %.0f MB/s, file %.0f MB/s | ratio %.2f (target "
                  "%s) | CPU %.2f s/GiB | peak resident %.1f MiB\n",
                  display ? "display " : "headless", direction, m.rate, sink, disk, m.rate / limit, target,
                  m.cpuPerGiB, m.peakMiB);
    };
    report("receive", receive, receiveSink, receiveDisk, "0.70");
    report("send   ", send, sendSink, sendDisk, "0.66");
  }
  std::printf("plain receiver (Beast, Boost.JSON, decode, write), slowest: %.0f MB/s\n", plain);

  boundedFigures(binary, folder, self);
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  return 0;
}
