#pragma once

#include <boost/json/value.hpp>

#include <cstdint>
#include <optional>
#include <string>

// One SIM card of the phone.
struct SimInfo {
  std::int64_t slot = 0;
  std::string carrier;

  static std::optional<SimInfo> decode(const boost::json::value& element);
  std::int64_t id() const { return slot; }
  bool operator==(const SimInfo&) const = default;
};
