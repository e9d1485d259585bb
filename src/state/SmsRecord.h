#pragma once

#include <boost/json/value.hpp>

#include <cstdint>
#include <optional>
#include <string>

// One SMS of the phone's history.
struct SmsRecord {
  std::string address;
  std::optional<std::string> name;
  std::string body;
  double date = 0;         // milliseconds since 1970
  std::int64_t type = 1;   // 2 sent by the phone's user, anything else received

  SmsRecord() = default;
  SmsRecord(std::string address, std::optional<std::string> name, std::string body, double date,
            std::int64_t type);

  static std::optional<SmsRecord> decode(const boost::json::value& element);
  double id() const { return date; }
};
