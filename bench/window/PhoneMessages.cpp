#include "PhoneMessages.h"

#include <string_view>

namespace phone_messages {

namespace {

// 2026-09-21, in milliseconds since 1970 as the phone writes dates.
constexpr double firstDate = 1'790'000'000'000.0;

// Mixed forms of one number, as phones send them.
std::string address(int conversation) {
  const std::string digits = std::to_string(5'550'000'000LL + conversation);
  switch (conversation % 3) {
    case 0: return "+1 (" + digits.substr(0, 3) + ") " + digits.substr(3, 3) + "-" + digits.substr(6);
    case 1: return "1" + digits;
    default: return digits;
  }
}

void appendSms(std::string& json, std::string_view address, const std::string* name, std::string_view body, double date,
               int type) {
  json += R"({"address":")";
  json += address;
  if (name != nullptr) {
    json += R"(","name":")";
    json += *name;
  }
  json += R"(","body":")";
  json += body;
  json += R"(","date":)";
  json += std::to_string(static_cast<long long>(date));
  json += R"(,"type":)";
  json += std::to_string(type);
  json += "},";
}

std::string closed(std::string json) {
  if (json.back() == ',') json.pop_back();
  return json + "]}";
}

}  // namespace

std::string smsHistory(std::size_t count, int conversations) {
  std::string json = R"({"action":"sms_history","messages":[)";
  json.reserve(count * 130);
  for (int i = 0; i < longThreadLength; ++i) {
    const std::string body = i % 4 == 0 ? "A message long enough to wrap over two lines of its bubble in the thread " + std::to_string(i)
                                        : "Short note " + std::to_string(i);
    // A minute apart and later than every other message: the thread is the newest conversation.
    appendSms(json, longThreadAddress, nullptr, body, firstDate + 400'000'000.0 + i * 60'000.0, i % 2 == 0 ? 1 : 2);
  }
  for (std::size_t i = 0; i + longThreadLength < count; ++i) {
    const int conversation = static_cast<int>(i % static_cast<std::size_t>(conversations - 1));
    const std::string name = "Sender " + std::to_string(conversation);
    const std::string body = "Message body number " + std::to_string(i) +
                             (conversation % 10 == 3 ? " about the quiz night" : " about plans for the weekend");
    appendSms(json, address(conversation), i % 7 == 0 ? &name : nullptr, body, firstDate + static_cast<double>(i) * 1'000.0,
              i % 2 == 0 ? 1 : 2);
  }
  return closed(std::move(json));
}

std::string callHistory(std::size_t count, int conversations) {
  std::string json = R"({"action":"call_history","calls":[)";
  json.reserve(count * 100);
  for (std::size_t i = 0; i < count; ++i) {
    const int conversation = static_cast<int>(i % static_cast<std::size_t>(conversations));
    json += R"({"number":")" + address(conversation) + R"(",)";
    if (i % 2 == 0) json += R"("name":"Caller )" + std::to_string(conversation) + R"(",)";
    json += R"("date":)" + std::to_string(static_cast<long long>(firstDate) + static_cast<long long>(i) * 60'000) +
            R"(,"duration":)" + std::to_string(1 + i % 600) + R"(,"type":)" + std::to_string(1 + i % 3) + "},";
  }
  return closed(std::move(json));
}

std::string smsHistoryWithLongBody(std::size_t bytes) {
  std::string json = R"({"action":"sms_history","messages":[)";
  for (int i = 0; i < 20; ++i) {
    appendSms(json, address(i), nullptr, "A short message " + std::to_string(i), firstDate + i * 1'000.0, 1 + i % 2);
  }
  std::string body;
  body.reserve(bytes + 100);
  static constexpr std::string_view words[] = {"lorem", "ipsum", "dolor", "sit", "amet", "consectetur", "adipiscing",
                                               "elit", "sed", "do", "eiusmod", "tempor"};
  std::size_t line = 0;
  for (std::size_t i = 0; body.size() < bytes; ++i) {
    const auto word = words[(i * 7 + i / 13) % std::size(words)];
    body += word;
    line += word.size() + 1;
    // A line break every 80 characters or so, written escaped as JSON has it.
    if (line >= 80) {
      body += "\\n";
      line = 0;
    } else {
      body += ' ';
    }
  }
  appendSms(json, longThreadAddress, nullptr, body, firstDate + 1'000'000.0, 1);
  return closed(std::move(json));
}

std::string notification(int index, double nowSeconds) {
  const std::string n = std::to_string(index);
  return R"({"app":"Messages","title":"Contact )" + n + R"(","body":"Notification number )" + n +
         R"( from the phone, long enough to fill its row","time":)" + std::to_string(nowSeconds) +
         R"(,"key":"bench|)" + n + R"("})";
}

std::string clipboard(int index) {
  return R"({"action":"clipboard","text":"Clipboard text )" + std::to_string(index) +
         R"( copied on the phone\nwith a second line"})";
}

}  // namespace phone_messages
