#include "link/commands/OutboundEncoding.h"

#include <boost/json/serialize.hpp>

void tag_invoke(boost::json::value_from_tag, boost::json::value& json, const ReplyActionMessage& message) {
  json = {{"action", message.action}, {"key", message.key}, {"message", message.message}};
}

void tag_invoke(boost::json::value_from_tag, boost::json::value& json, const SendSmsActionMessage& message) {
  json = {{"action", message.action},
          {"number", message.number},
          {"body", message.body},
          {"simSlot", message.simSlot}};
}

namespace outbound {

std::string jsonStringContents(std::string_view text) {
  std::string quoted = boost::json::serialize(boost::json::string_view(text.data(), text.size()));
  return quoted.substr(1, quoted.size() - 2);
}

}  // namespace outbound
