#pragma once

#include <cstddef>
#include <string>

// What the bench's phone sends, as the phone app writes it.
namespace phone_messages {

// The number of the one long thread, the newest conversation of every history below.
inline constexpr const char* longThreadAddress = "+44 20 7946 0001";
inline constexpr int longThreadLength = 5'000;

// "sms_history" with `count` messages over `conversations` conversations, interleaved as a phone sends
// them; the newest conversation is a thread of 5,000 messages. Every tenth conversation talks about a
// "quiz", so that typing "q" into the To field narrows the list to a tenth.
std::string smsHistory(std::size_t count, int conversations);
// "call_history" with `count` calls over the numbers of `conversations` conversations.
std::string callHistory(std::size_t count, int conversations);
// "sms_history" with a few short conversations and, newest, one message whose body has `bytes` bytes
// of text in lines of words.
std::string smsHistoryWithLongBody(std::size_t bytes);
// A forwarded notification (an "app" key, no action) and a clipboard text, each the `index`th of a flood.
std::string notification(int index, double nowSeconds);
std::string clipboard(int index);

}  // namespace phone_messages
