#pragma once

#include "platform/Accessibility.h"
#include "platform/Clock.h"
#include "platform/Formats.h"
#include "platform/HostInfo.h"
#include "platform/Pasteboard.h"
#include "platform/UserNotifications.h"

#include <atomic>
#include <mutex>
#include <vector>

// Small fakes of the platform services whose behaviour a test sets directly.

class FakeClock final : public platform::Clock {
 public:
  std::chrono::system_clock::time_point now() const override;
  void set(double secondsSince1970);
  void advance(double seconds);

 private:
  mutable std::mutex mutex_;
  std::chrono::system_clock::time_point now_{std::chrono::seconds(1'700'000'000)};
};

class FakeHostInfo final : public platform::HostInfo {
 public:
  std::optional<std::string> computerName() const override;
  std::optional<std::filesystem::path> downloadsFolder() const override;

  void setComputerName(std::optional<std::string> name);
  void setDownloadsFolder(std::optional<std::filesystem::path> folder);

 private:
  mutable std::mutex mutex_;
  std::optional<std::string> name_ = "Test Computer";
  std::optional<std::filesystem::path> downloads_;
};

// Fixed formats: "HH:MM" for today, "D/M/YYYY HH:MM" otherwise (UTC), "today" decided by the clock.
class FakeFormats final : public platform::Formats {
 public:
  explicit FakeFormats(const platform::Clock& clock) : clock_(clock) {}
  bool isToday(double secondsSince1970) const override;
  std::string shortTime(double secondsSince1970) const override;
  std::string shortDateAndTime(double secondsSince1970) const override;
  std::string byteCount(std::int64_t bytes) const override;
  // "<bytes> B" and "D/M/YYYY HH:MM" with an "abbr " prefix.
  std::string fileByteCount(std::int64_t bytes) const override;
  std::string abbreviatedDateAndShortTime(double secondsSince1970) const override;
  // "D/M/YYYY"; days counted between UTC dates.
  std::string shortDate(double secondsSince1970) const override;
  std::int64_t calendarDaysFrom(double nowSecondsSince1970, double momentSecondsSince1970) const override;

 private:
  const platform::Clock& clock_;
};

class FakePasteboard final : public platform::Pasteboard {
 public:
  void clearContents() override;
  void setString(const std::string& text) override;
  std::optional<std::string> string() const override;

  // Every call in order: "clear" or "set:" + text.
  std::vector<std::string> calls() const;

 private:
  mutable std::mutex mutex_;
  std::optional<std::string> text_;
  std::vector<std::string> calls_;
};

class FakeAccessibility final : public platform::Accessibility {
 public:
  bool isTrusted() const override { return trusted.load(); }
  bool isTrustedWithPrompt() override {
    ++prompts;
    return trusted.load();
  }
  std::atomic<bool> trusted{true};
  std::atomic<int> prompts{0};
};

// Records every request. Completions run at once with `failNextAdds` set to an error.
class FakeUserNotifications final : public platform::UserNotifications {
 public:
  struct Added {
    std::string identifier;
    platform::NotificationContent content;
    bool hadCompletion = false;
  };
  enum class Kind { add, removeDelivered, removePending };
  struct Call {
    Kind kind;
    std::string identifier;
  };

  void add(const std::string& identifier, const platform::NotificationContent& content,
           std::function<void(std::optional<std::string>)> completion) override;
  void removeDelivered(const std::vector<std::string>& identifiers) override;
  void removePending(const std::vector<std::string>& identifiers) override;
  void requestAuthorizationStatus(std::function<void(platform::AuthorizationStatus)> answer) override;
  void setCategories(const std::vector<platform::NotificationCategory>& categories) override;
  void setResponseHandler(std::function<void(const platform::NotificationResponse&)> handler) override;

  std::vector<Added> added() const;
  std::vector<Call> calls() const;
  std::vector<platform::NotificationCategory> categories() const;
  void respond(const platform::NotificationResponse& response);
  void clear();

  std::optional<std::string> failAddsWith;
  platform::AuthorizationStatus status = platform::AuthorizationStatus::authorized;

 private:
  mutable std::mutex mutex_;
  std::vector<Added> added_;
  std::vector<Call> calls_;
  std::vector<platform::NotificationCategory> categories_;
  std::function<void(const platform::NotificationResponse&)> handler_;
};
