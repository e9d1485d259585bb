#pragma once

#include "BenchDesktop.h"
#include "BenchScreen.h"
#include "TessaroInstance.h"

#include "support/PhoneClient.h"

#include <filesystem>
#include <memory>
#include <string>

struct BenchOptions {
  std::string tessaro;            // the program measured
  std::string self;               // this bench, for its notification-server role
  std::filesystem::path folder;   // where each session keeps its desktop and HOME
  std::filesystem::path screenshots;  // when set, the final images of the first process go here
  std::filesystem::path profiles;     // when set, a perf profile of each tessaro process goes here
};

// One measurement's world, all fresh: a desktop, tessaro started in it with its main window on screen
// at `tab`, and a phone connected from 127.0.0.1 and greeted. Started in the constructor, ended in
// the destructor; the window is at rest when the constructor returns. With profiles asked for, perf
// records the tessaro process from then on, into PROFILES/NAME.perf.data.
class BenchSession {
 public:
  BenchSession(const BenchOptions& options, const std::string& name, int tab);
  ~BenchSession();

  BenchScreen& screen() { return *screen_; }
  PhoneClient& phone() { return *phone_; }
  pid_t pid() const { return tessaro_->pid(); }
  // Sends one message whole; the time after its last byte went out.
  std::chrono::steady_clock::time_point send(const std::string& message);
  // Waits until tessaro has used no CPU for a while (bounded).
  void rest() const;

 private:
  std::filesystem::path folder_;
  std::unique_ptr<BenchDesktop> desktop_;
  std::unique_ptr<BenchScreen> screen_;
  std::unique_ptr<TessaroInstance> tessaro_;
  std::unique_ptr<PhoneClient> phone_;
  pid_t perf_ = -1;
};
