#include "support/FakePlatform.h"

#include <cmath>
#include <cstdio>
#include <ctime>

std::chrono::system_clock::time_point FakeClock::now() const {
  std::lock_guard lock(mutex_);
  return now_;
}

void FakeClock::set(double secondsSince1970) {
  std::lock_guard lock(mutex_);
  now_ = std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
      std::chrono::duration<double>(secondsSince1970)));
}

void FakeClock::advance(double seconds) {
  std::lock_guard lock(mutex_);
  now_ += std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(seconds));
}

std::optional<std::string> FakeHostInfo::computerName() const {
  std::lock_guard lock(mutex_);
  return name_;
}

std::optional<std::filesystem::path> FakeHostInfo::downloadsFolder() const {
  std::lock_guard lock(mutex_);
  return downloads_;
}

void FakeHostInfo::setComputerName(std::optional<std::string> name) {
  std::lock_guard lock(mutex_);
  name_ = std::move(name);
}

void FakeHostInfo::setDownloadsFolder(std::optional<std::filesystem::path> folder) {
  std::lock_guard lock(mutex_);
  downloads_ = std::move(folder);
}

namespace {

std::tm utc(double seconds) {
  const double clamped = std::fmax(-6.2e10, std::fmin(seconds, 2.5e11));
  const std::time_t time = static_cast<std::time_t>(clamped);
  std::tm parts{};
  gmtime_r(&time, &parts);
  return parts;
}

}  // namespace

bool FakeFormats::isToday(double secondsSince1970) const {
  const std::tm day = utc(secondsSince1970);
  const std::tm today = utc(platform::secondsSince1970(clock_.now()));
  return day.tm_year == today.tm_year && day.tm_yday == today.tm_yday;
}

std::string FakeFormats::shortTime(double secondsSince1970) const {
  const std::tm parts = utc(secondsSince1970);
  char text[16];
  std::snprintf(text, sizeof(text), "%02d:%02d", parts.tm_hour, parts.tm_min);
  return text;
}

std::string FakeFormats::shortDateAndTime(double secondsSince1970) const {
  const std::tm parts = utc(secondsSince1970);
  char text[48];
  std::snprintf(text, sizeof(text), "%d/%d/%d %02d:%02d", parts.tm_mday, parts.tm_mon + 1,
                parts.tm_year + 1900, parts.tm_hour, parts.tm_min);
  return text;
}

std::string FakeFormats::byteCount(std::int64_t bytes) const { return std::to_string(bytes) + " bytes"; }

std::string FakeFormats::fileByteCount(std::int64_t bytes) const { return std::to_string(bytes) + " B"; }

std::string FakeFormats::abbreviatedDateAndShortTime(double secondsSince1970) const {
  return "abbr " + shortDateAndTime(secondsSince1970);
}

std::string FakeFormats::shortDate(double secondsSince1970) const {
  const std::tm parts = utc(secondsSince1970);
  char text[32];
  std::snprintf(text, sizeof(text), "%d/%d/%d", parts.tm_mday, parts.tm_mon + 1, parts.tm_year + 1900);
  return text;
}

std::int64_t FakeFormats::calendarDaysFrom(double nowSecondsSince1970, double momentSecondsSince1970) const {
  const auto day = [](double seconds) {
    const double clamped = std::isnan(seconds) ? 0 : std::fmax(-6.2e10, std::fmin(seconds, 2.5e11));
    return static_cast<std::int64_t>(std::floor(clamped / 86400));
  };
  return day(momentSecondsSince1970) - day(nowSecondsSince1970);
}

void FakePasteboard::clearContents() {
  std::lock_guard lock(mutex_);
  text_.reset();
  calls_.push_back("clear");
}

void FakePasteboard::setString(const std::string& text) {
  std::lock_guard lock(mutex_);
  text_ = text;
  calls_.push_back("set:" + text);
}

std::optional<std::string> FakePasteboard::string() const {
  std::lock_guard lock(mutex_);
  return text_;
}

std::vector<std::string> FakePasteboard::calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

void FakeUserNotifications::add(const std::string& identifier,
                                const platform::NotificationContent& content,
                                std::function<void(std::optional<std::string>)> completion) {
  {
    std::lock_guard lock(mutex_);
    added_.push_back({identifier, content, static_cast<bool>(completion)});
    calls_.push_back({Kind::add, identifier});
  }
  if (completion) completion(failAddsWith);
}

void FakeUserNotifications::removeDelivered(const std::vector<std::string>& identifiers) {
  std::lock_guard lock(mutex_);
  for (const auto& id : identifiers) calls_.push_back({Kind::removeDelivered, id});
}

void FakeUserNotifications::removePending(const std::vector<std::string>& identifiers) {
  std::lock_guard lock(mutex_);
  for (const auto& id : identifiers) calls_.push_back({Kind::removePending, id});
}

void FakeUserNotifications::requestAuthorizationStatus(
    std::function<void(platform::AuthorizationStatus)> answer) {
  answer(status);
}

void FakeUserNotifications::setCategories(const std::vector<platform::NotificationCategory>& categories) {
  std::lock_guard lock(mutex_);
  categories_ = categories;
}

void FakeUserNotifications::setResponseHandler(
    std::function<void(const platform::NotificationResponse&)> handler) {
  std::lock_guard lock(mutex_);
  handler_ = std::move(handler);
}

std::vector<FakeUserNotifications::Added> FakeUserNotifications::added() const {
  std::lock_guard lock(mutex_);
  return added_;
}

std::vector<FakeUserNotifications::Call> FakeUserNotifications::calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

std::vector<platform::NotificationCategory> FakeUserNotifications::categories() const {
  std::lock_guard lock(mutex_);
  return categories_;
}

void FakeUserNotifications::respond(const platform::NotificationResponse& response) {
  std::function<void(const platform::NotificationResponse&)> handler;
  {
    std::lock_guard lock(mutex_);
    handler = handler_;
  }
  if (handler) handler(response);
}

void FakeUserNotifications::clear() {
  std::lock_guard lock(mutex_);
  added_.clear();
  calls_.clear();
}
