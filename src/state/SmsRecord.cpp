#include "state/SmsRecord.h"

#include "state/RecordDecoding.h"

SmsRecord::SmsRecord(std::string address, std::optional<std::string> name, std::string body,
                     double date, std::int64_t type)
    : address(std::move(address)), name(std::move(name)), body(std::move(body)), date(date), type(type) {}

std::optional<SmsRecord> SmsRecord::decode(const boost::json::value& element) {
  if (!element.is_object()) return std::nullopt;
  const auto& object = element.get_object();
  const auto address = decoding::string(object, "address");
  if (address.failed) return std::nullopt;
  const auto name = decoding::string(object, "name");
  if (name.failed) return std::nullopt;
  const auto body = decoding::string(object, "body");
  if (body.failed) return std::nullopt;
  const auto date = decoding::floating(object, "date");
  if (date.failed) return std::nullopt;
  const auto type = decoding::integer(object, "type");
  if (type.failed) return std::nullopt;
  return SmsRecord(address.value.value_or(""), name.value, body.value.value_or(""),
                   date.value.value_or(0), type.value.value_or(1));
}
