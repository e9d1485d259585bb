#include "state/CallRecord.h"

#include "state/RecordDecoding.h"

std::optional<CallRecord> CallRecord::decode(const boost::json::value& element) {
  if (!element.is_object()) return std::nullopt;
  const auto& object = element.get_object();
  const auto number = decoding::string(object, "number");
  if (number.failed || !number.value) return std::nullopt;
  const auto name = decoding::string(object, "name");
  if (name.failed) return std::nullopt;
  const auto date = decoding::floating(object, "date");
  if (date.failed || !date.value) return std::nullopt;
  const auto duration = decoding::integer(object, "duration");
  if (duration.failed || !duration.value) return std::nullopt;
  const auto type = decoding::integer(object, "type");
  if (type.failed || !type.value) return std::nullopt;
  return CallRecord{*number.value, name.value, *date.value, *duration.value, *type.value};
}
