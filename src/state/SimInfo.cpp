#include "state/SimInfo.h"

#include "state/RecordDecoding.h"

std::optional<SimInfo> SimInfo::decode(const boost::json::value& element) {
  if (!element.is_object()) return std::nullopt;
  const auto& object = element.get_object();
  const auto slot = decoding::integer(object, "slot");
  if (slot.failed || !slot.value) return std::nullopt;
  const auto carrier = decoding::string(object, "carrier");
  if (carrier.failed || !carrier.value) return std::nullopt;
  return SimInfo{*slot.value, *carrier.value};
}
