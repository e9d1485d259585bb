// Loopback throughput of the phone link:
//   (a) small messages per second from one phone through the receive loop to the dispatcher hand-over;
//   (b) broadcast of small messages to 100 connected phones.
// Log lines go to a sink that drops them, so the figures leave out the terminal's speed.
#include "platform/Log.h"
#include "support/FakeServices.h"
#include "support/LoopbackServer.h"
#include "support/PhoneClient.h"
#include "support/WebSocketServerProbe.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::duration elapsed) { return std::chrono::duration<double>(elapsed).count(); }

void inbound(std::size_t messages) {
  FakeServices fakes;
  LoopbackServer server(fakes);
  // A bare counter in place of the fixture's recorder, so that only the server's own work is measured.
  std::atomic<std::size_t> handedOver{0};
  WebSocketServerProbe::observeHandOvers(server.server(), [&](std::string_view) { ++handedOver; });
  if (!server.start()) throw std::runtime_error("server did not start");
  PhoneClient phone;
  if (!phone.connect(server.port()) || !phone.receive()) throw std::runtime_error("phone not greeted");

  const std::string message = R"({"action":"clipboard","text":"hello from the phone"})";
  const auto begin = Clock::now();
  for (std::size_t i = 0; i < messages; ++i) {
    if (!phone.sendText(message)) throw std::runtime_error("send failed: " + phone.lastError());
  }
  while (handedOver.load() < messages) {
    if (Clock::now() - begin > std::chrono::seconds(120)) throw std::runtime_error("messages lost");
    std::this_thread::yield();
  }
  const double elapsed = seconds(Clock::now() - begin);
  std::printf("(a) inbound, one phone: %zu messages of %zu bytes in %.3f s = %.0f messages/s\n", messages,
              message.size(), elapsed, messages / elapsed);
}

void broadcast(std::size_t phones, std::size_t messages) {
  FakeServices fakes;
  LoopbackServer server(fakes);
  if (!server.start()) throw std::runtime_error("server did not start");
  std::vector<std::unique_ptr<PhoneClient>> clients;
  for (std::size_t i = 0; i < phones; ++i) {
    auto phone = std::make_unique<PhoneClient>();
    if (!phone->connect(server.port()) || !phone->receive()) throw std::runtime_error("phone not greeted");
    clients.push_back(std::move(phone));
  }

  std::atomic<std::size_t> delivered{0};
  std::atomic<bool> lost{false};
  std::vector<std::thread> readers;
  const std::string message = R"({"action":"nav_command","command":"up"})";
  const auto begin = Clock::now();
  for (auto& phone : clients) {
    readers.emplace_back([&, client = phone.get()] {
      for (std::size_t i = 0; i < messages; ++i) {
        if (!client->receive(std::chrono::seconds(60))) {
          lost = true;
          return;
        }
        ++delivered;
      }
    });
  }
  for (std::size_t i = 0; i < messages; ++i) server.server().send(message);
  for (auto& reader : readers) reader.join();
  const double elapsed = seconds(Clock::now() - begin);
  if (lost) throw std::runtime_error("a phone missed messages");
  std::printf("(b) broadcast to %zu phones: %zu messages of %zu bytes in %.3f s = %.0f broadcasts/s, "
              "%.0f deliveries/s\n",
              phones, messages, message.size(), elapsed, messages / elapsed, delivered.load() / elapsed);
}

}  // namespace

int main() {
  platform::setLogSink([](std::string_view) {});
  try {
    inbound(200'000);
    broadcast(100, 2'000);
  } catch (const std::exception& error) {
    platform::setLogSink(nullptr);
    std::fprintf(stderr, "server_bench: %s\n", error.what());
    return 1;
  }
  platform::setLogSink(nullptr);
  return 0;
}
