// File transfer through the real server over loopback, both ways, beside the limits of this machine
// for the same work; and the memory of a large file sent to a phone that reads slowly.
//
//   build/bench/files_bench [--mib N] [--rounds R] [--throughput-only]
//   (N MiB each way, 512 by default; the best of R rounds, 3 by default)
//
// Printed: MB/s of file bytes for Tessaro and for each limit (a WebSocket sink that discards the same
// messages; writing or reading the same bytes to or from a file), the ratio of Tessaro's rate to the
// smaller limit, the CPU seconds the server queue spends per GiB of file, and peak resident memory.
#include "link/files/Base64.h"
#include "link/WebSocketServer.h"
#include "state/HistoryStore.h"
#include "support/FakeServices.h"
#include "support/LogCapture.h"
#include "support/WebSocketServerProbe.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket.hpp>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <algorithm>
#include <future>
#include <random>
#include <sstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;
namespace asio = boost::asio;
namespace websocket = boost::beast::websocket;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace {

constexpr std::size_t MiB = 1'048'576;

double seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }
double mbPerSecond(std::size_t bytes, double secs) { return static_cast<double>(bytes) / 1e6 / secs; }

long statusKiB(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(key, 0) == 0) return std::strtol(line.c_str() + std::strlen(key), nullptr, 10);
  }
  return -1;
}

// CPU seconds of the thread named `name` in this process.
double threadCpuSeconds(const std::string& name) {
  const double tick = static_cast<double>(::sysconf(_SC_CLK_TCK));
  for (const auto& task : fs::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string taskName;
    std::getline(comm, taskName);
    if (taskName != name) continue;
    std::ifstream statFile(task.path() / "stat");
    std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string skip;
    for (int i = 3; i < 14; ++i) fields >> skip;
    double utime = 0, stime = 0;
    fields >> utime >> stime;
    return (utime + stime) / tick;
  }
  return 0;
}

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

// A phone: a plain Beast client, one message at a time.
class Phone {
 public:
  explicit Phone(std::uint16_t port) : socket_(io_) {
    tcp::resolver resolver(io_);
    asio::connect(socket_.next_layer(), resolver.resolve("127.0.0.1", std::to_string(port)));
    socket_.auto_fragment(false);
    socket_.read_message_max(64 * MiB);
    socket_.handshake("127.0.0.1", "/");
  }
  void send(const std::string& text) {
    socket_.text(true);
    socket_.write(asio::buffer(text));
  }
  // The next message's text (valid until the next read).
  std::string_view read() {
    buffer_.clear();
    socket_.read(buffer_);
    const auto data = buffer_.cdata();
    return {static_cast<const char*>(data.data()), data.size()};
  }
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

// Receives file chunks until the last; returns the count of file bytes (Base64 text × 3/4).
std::size_t receiveFile(Phone& phone, std::chrono::microseconds pause = {}) {
  std::size_t textBytes = 0;
  for (;;) {
    const auto message = phone.read();
    if (message.find("\"file_chunk\"") == std::string_view::npos) continue;
    textBytes += message.size();
    if (isLastChunk(message)) return textBytes;
    if (pause.count() > 0) std::this_thread::sleep_for(pause);
  }
}

// The WebSocket sink that bounds what any server could do here: accepts one phone, and either reads
// and discards `count` messages or sends it `count` copies of `message`.
double sinkRate(std::size_t count, const std::string& message, bool serverSends, std::size_t fileBytes) {
  asio::io_context io;
  tcp::acceptor acceptor(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
  const auto port = acceptor.local_endpoint().port();
  std::thread server([&] {
    websocket::stream<tcp::socket> socket(acceptor.accept());
    socket.auto_fragment(false);
    socket.read_message_max(64 * MiB);
    socket.accept();
    boost::beast::flat_buffer buffer;
    for (std::size_t i = 0; i < count; ++i) {
      if (serverSends) {
        socket.text(true);
        socket.write(asio::buffer(message));
      } else {
        buffer.clear();
        socket.read(buffer);
      }
    }
    boost::system::error_code ignored;
    if (!serverSends) socket.close(websocket::close_code::normal, ignored);
    else socket.read(buffer, ignored);
  });
  Phone phone(port);
  const auto start = Clock::now();
  if (serverSends) {
    for (std::size_t i = 0; i < count; ++i) phone.read();
  } else {
    for (std::size_t i = 0; i < count; ++i) phone.send(message);
    try {
      phone.read();  // ends with the sink's close, once it has read everything
    } catch (...) {
    }
  }
  const double elapsed = seconds(start);
  phone.close();
  server.join();
  return mbPerSecond(fileBytes, elapsed);
}

double fileWriteRate(const fs::path& path, const std::string& chunk, std::size_t count) {
  const auto start = Clock::now();
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  for (std::size_t i = 0; i < count; ++i) {
    if (::write(fd, chunk.data(), chunk.size()) != static_cast<ssize_t>(chunk.size())) std::abort();
  }
  ::close(fd);
  return mbPerSecond(count * chunk.size(), seconds(start));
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

struct Harness {
  FakeServices services;
  LogCapture log;
  std::shared_ptr<HistoryStore> store = std::make_shared<HistoryStore>();
  std::shared_ptr<WebSocketServer> server = WebSocketServerProbe::make();
  std::uint16_t port = 0;
  fs::path folder;

  explicit Harness(std::uint16_t chosenPort, fs::path where) : port(chosenPort), folder(std::move(where)) {
    fs::create_directories(folder / "Downloads");
    services.hostInfo.setDownloadsFolder(folder / "Downloads");
    services.defaults.setInteger("port", port);
    services.defaults.setStringList("approvedPhones", {"127.0.0.1"});  // the loopback phones
    server->historyStore = store;
    std::promise<void> listening;
    auto ready = listening.get_future();
    bool told = false;
    server->onStatusChange = [&listening, &told](const std::string& status) {
      if (!told && status.rfind("listening on :", 0) == 0) {
        told = true;
        listening.set_value();
      }
    };
    server->start();
    if (ready.wait_for(std::chrono::seconds(10)) != std::future_status::ready) std::abort();
    server->onStatusChange = nullptr;
  }
  ~Harness() { server->stop(); }

  // Waits until the server greets a new phone, so that it is in the list of recipients.
  void greeted(Phone& phone) {
    for (;;) {
      const auto message = phone.read();
      if (message.find("\"connected\"") != std::string_view::npos) return;
    }
  }
};

// A 1 GiB sparse file sent to a phone in another process that reads slowly: the server's peak
// resident memory must stay within 64 MiB of its level before the transfer.
int memoryCheck(const fs::path& folder) {
  const std::uint16_t port = freePort();
  int toPhone[2], fromPhone[2];
  if (::pipe(toPhone) != 0 || ::pipe(fromPhone) != 0) return 1;
  const pid_t child = ::fork();
  if (child == 0) {
    char go = 0;
    if (::read(toPhone[0], &go, 1) != 1) ::_exit(2);
    Phone phone(port);
    for (;;) {
      const auto message = phone.read();
      if (message.find("\"connected\"") != std::string_view::npos) break;
    }
    if (::write(fromPhone[1], "c", 1) != 1) ::_exit(2);
    const std::size_t text = receiveFile(phone, std::chrono::microseconds(5000));
    phone.close();
    ::_exit(text > 1024 * MiB ? 0 : 3);
  }

  Harness harness(port, folder / "memory");
  const fs::path sparse = folder / "memory" / "sparse-1GiB.bin";
  {
    const int fd = ::open(sparse.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::ftruncate(fd, static_cast<off_t>(1024 * MiB)) != 0) return 1;
    ::close(fd);
  }
  if (::write(toPhone[1], "g", 1) != 1) return 1;
  char connected = 0;
  if (::read(fromPhone[0], &connected, 1) != 1) return 1;
  while (WebSocketServerProbe::connectionCount(*harness.server) == 0) std::this_thread::yield();

  const long before = statusKiB("VmHWM:");
  const auto start = Clock::now();
  harness.server->sendFile(sparse);
  int status = 0;
  ::waitpid(child, &status, 0);
  const double elapsed = seconds(start);
  const long after = statusKiB("VmHWM:");
  const double growthMiB = static_cast<double>(after - before) / 1024.0;
  std::printf("memory: 1 GiB sparse file to a slowly reading phone in %.1f s: VmHWM %.1f MiB before, "
              "%.1f MiB after, growth %.1f MiB (limit 64) -> %s; phone %s\n",
              elapsed, before / 1024.0, after / 1024.0, growthMiB, growthMiB <= 64 ? "PASS" : "FAIL",
              WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "received every chunk" : "FAILED");
  return growthMiB <= 64 && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  std::size_t mib = 512;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string(argv[i]) == "--mib") mib = std::strtoul(argv[i + 1], nullptr, 10);
  }
  int rounds = 3;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string(argv[i]) == "--rounds") rounds = std::max(1, std::atoi(argv[i + 1]));
  }
  bool checkMemory = true;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--throughput-only") checkMemory = false;
  }
  char pattern[] = "/tmp/tessaro-files-bench-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) return 1;
  const fs::path folder = pattern;

  // First, while no other work has raised the peak, and before any thread starts (it forks).
  const int memoryResult = checkMemory ? memoryCheck(folder) : 0;

  const std::size_t fileBytes = mib * MiB;
  const std::string chunk = randomBytes(MiB);
  const std::string text = base64::encode(chunk);
  const std::string middle = chunkMessage("bench-in.bin", text, false);
  const std::string last = chunkMessage("bench-in.bin", text, true);
  Harness harness(freePort(), folder / "throughput");

  struct Measured {
    double rate = 0;
    double cpuPerGiB = 0;
  };
  const double gibibytes = static_cast<double>(fileBytes) / (1024.0 * MiB);

  // Receiving: the phone sends the file in 1 MiB chunks.
  const auto measureReceive = [&]() -> std::optional<Measured> {
    harness.log.clear();
    Phone phone(harness.port);
    harness.greeted(phone);
    const double cpuBefore = threadCpuSeconds("ws.server");
    const auto start = Clock::now();
    phone.send(R"({"action":"file_transfer_start","fileName":"bench-in.bin","fileSize":)" +
               std::to_string(fileBytes) + "}");
    for (std::size_t i = 0; i + 1 < mib; ++i) phone.send(middle);
    phone.send(last);
    if (!harness.log.waitFor("[WebSocketServer] File handle closed for bench-in.bin", false,
                             std::chrono::minutes(2))) {
      std::printf("receive: the file was not completed within 2 minutes\n");
      return std::nullopt;
    }
    Measured measured{mbPerSecond(fileBytes, seconds(start)),
                      (threadCpuSeconds("ws.server") - cpuBefore) / gibibytes};
    phone.close();
    if (fs::file_size(folder / "throughput" / "Downloads" / "bench-in.bin") != fileBytes) {
      std::printf("receive: the file on disk has the wrong size\n");
      return std::nullopt;
    }
    return measured;
  };

  // Sending: the server sends the file just received.
  const fs::path outgoing = folder / "throughput" / "Downloads" / "bench-in.bin";
  const auto measureSend = [&]() -> std::optional<Measured> {
    Phone phone(harness.port);
    harness.greeted(phone);
    const double cpuBefore = threadCpuSeconds("ws.server");
    const auto start = Clock::now();
    harness.server->sendFile(outgoing);
    const std::size_t received = receiveFile(phone);
    Measured measured{mbPerSecond(fileBytes, seconds(start)),
                      (threadCpuSeconds("ws.server") - cpuBefore) / gibibytes};
    phone.close();
    if (received < fileBytes * 4 / 3) {
      std::printf("send: the phone received too little\n");
      return std::nullopt;
    }
    return measured;
  };

  // The machine is shared: each figure is the best of a few rounds, the rounds interleaved.
  Measured receive, send;
  double receiveSink = 0, receiveDisk = 0, sendSink = 0, sendDisk = 0;
  const std::string sentMessage = chunkMessage("bench-in.bin", text, false);
  for (int round = 0; round < rounds; ++round) {
    const auto r = measureReceive();
    if (!r) return 1;
    if (r->rate > receive.rate) receive = *r;
    receiveSink = std::max(receiveSink, sinkRate(mib, middle, false, fileBytes));
    receiveDisk = std::max(receiveDisk, fileWriteRate(folder / "limit-write.bin", chunk, mib));
    const auto s = measureSend();
    if (!s) return 1;
    if (s->rate > send.rate) send = *s;
    sendSink = std::max(sendSink, sinkRate(mib, sentMessage, true, fileBytes));
    sendDisk = std::max(sendDisk, fileReadRate(outgoing));
  }

  const auto report = [](const char* direction, double tessaro, double sink, double disk, double cpu) {
    const double limit = std::min(sink, disk);
    std::printf("%s: Tessaro %.0f MB/s | limits: WebSocket sink %.0f MB/s, file %.0f MB/s | ratio %.2f "
                "(target 0.35) | server queue CPU %.2f s/GiB\n",
                direction, tessaro, sink, disk, tessaro / limit, cpu);
  };
  std::printf("%zu MiB each way, 1 MiB chunks, best of %d rounds\n", mib, rounds);
  report("receive", receive.rate, receiveSink, receiveDisk, receive.cpuPerGiB);
  report("send   ", send.rate, sendSink, sendDisk, send.cpuPerGiB);
  std::printf("peak resident memory (VmHWM) of the whole run: %.1f MiB\n", statusKiB("VmHWM:") / 1024.0);

  std::error_code ignored;
  fs::remove_all(folder, ignored);
  return memoryResult;
}
