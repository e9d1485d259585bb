#include "BenchSession.h"

#include "support/ChildProcess.h"
#include "FinalImage.h"

#include <thread>

using namespace std::chrono_literals;

BenchSession::BenchSession(const BenchOptions& options, const std::string& name, int tab)
    : folder_(options.folder / name) {
  desktop_ = std::make_unique<BenchDesktop>(folder_ / "desktop", options.self);
  screen_ = std::make_unique<BenchScreen>(desktop_->display());
  if (!screen_->waitForWindowManager(10s)) child::fail("openbox did not start");
  tessaro_ = std::make_unique<TessaroInstance>(options.tessaro, *desktop_, folder_ / "home", tab);
  if (!screen_->findWindow("Tessaro Settings", 20s)) child::fail("the main window did not appear");
  // The window is up before the server listens; on a loaded machine the start may take seconds.
  phone_ = std::make_unique<PhoneClient>();
  bool connected = false;
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  while (!connected && tessaro_->running() && std::chrono::steady_clock::now() < deadline) {
    connected = phone_->connect(tessaro_->port());
    if (!connected) std::this_thread::sleep_for(20ms);
  }
  if (!connected) {
    child::fail(std::string("no phone connection to tessaro (") + (tessaro_->running() ? "running" : "exited") +
                "): " + phone_->lastError());
  }
  for (int i = 0; i < 20; ++i) {
    const auto message = phone_->receive(10s);
    if (!message) child::fail("tessaro did not greet the phone");
    if (message->find("\"connected\"") != std::string::npos) break;
  }
  screen_->parkPointer();
  rest();
  if (!options.profiles.empty()) {
    std::filesystem::create_directories(options.profiles);
    perf_ = child::spawn({"/usr/bin/perf", "record", "--call-graph", "dwarf,8192", "-F", "1999", "-o",
                          (options.profiles / (name + ".perf.data")).string(), "-p", std::to_string(tessaro_->pid())},
                         desktop_->env());
    std::this_thread::sleep_for(500ms);
  }
}

BenchSession::~BenchSession() {
  child::stop(perf_, 60s);
  phone_.reset();
  tessaro_.reset();
  screen_.reset();
  desktop_.reset();
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

std::chrono::steady_clock::time_point BenchSession::send(const std::string& message) {
  if (!phone_->sendText(message, 120s)) child::fail("the phone could not send: " + phone_->lastError());
  return std::chrono::steady_clock::now();
}

void BenchSession::rest() const { final_image::waitIdle(tessaro_->pid(), 20s); }
