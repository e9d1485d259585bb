#include "state/HistoryMessages.h"

#include "state/HistoryMessageStream.h"

#include <string_view>

namespace {

template <class Record>
std::optional<std::vector<Record>> decodeList(const boost::json::value& message, std::string_view key) {
  if (!message.is_object()) return std::nullopt;
  const auto* list = message.get_object().if_contains(key);
  if (list == nullptr || !list->is_array()) return std::nullopt;
  std::vector<Record> records;
  records.reserve(list->get_array().size());
  for (const auto& element : list->get_array()) {
    auto record = Record::decode(element);
    if (!record) return std::nullopt;
    records.push_back(std::move(*record));
  }
  return records;
}

}  // namespace

std::optional<SmsHistoryMessage> SmsHistoryMessage::decode(const boost::json::value& message) {
  auto list = decodeList<SmsRecord>(message, "messages");
  if (!list) return std::nullopt;
  return SmsHistoryMessage{std::move(*list)};
}

std::optional<CallHistoryMessage> CallHistoryMessage::decode(const boost::json::value& message) {
  auto list = decodeList<CallRecord>(message, "calls");
  if (!list) return std::nullopt;
  return CallHistoryMessage{std::move(*list)};
}

std::optional<SmsHistoryMessage> SmsHistoryMessage::decodeText(std::string_view text, std::size_t maxDepth) {
  auto list = HistoryMessageStream<SmsRecord>::decode(text, "sms_history", "messages", maxDepth);
  if (!list) return std::nullopt;
  return SmsHistoryMessage{std::move(*list)};
}

std::optional<CallHistoryMessage> CallHistoryMessage::decodeText(std::string_view text, std::size_t maxDepth) {
  auto list = HistoryMessageStream<CallRecord>::decode(text, "call_history", "calls", maxDepth);
  if (!list) return std::nullopt;
  return CallHistoryMessage{std::move(*list)};
}

std::optional<SimInfoMessage> SimInfoMessage::decode(const boost::json::value& message) {
  auto list = decodeList<SimInfo>(message, "sims");
  if (!list) return std::nullopt;
  return SimInfoMessage{std::move(*list)};
}
