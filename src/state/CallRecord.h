#pragma once

#include <boost/json/value.hpp>

#include <cstdint>
#include <optional>
#include <string>

// One entry of the phone's call log.
struct CallRecord {
  std::string number;
  std::optional<std::string> name;
  double date = 0;            // milliseconds since 1970
  std::int64_t duration = 0;  // seconds
  std::int64_t type = 0;      // 3 missed, 2 outgoing, anything else incoming

  static std::optional<CallRecord> decode(const boost::json::value& element);
  double id() const { return date; }
};
