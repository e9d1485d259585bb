#include "window/conversation/ConversationGrouping.h"

#include "window/conversation/AddressKey.h"

#include <algorithm>
#include <unordered_map>

namespace {

void sortByDate(std::vector<SmsRecord>& messages) {
  std::stable_sort(messages.begin(), messages.end(),
                   [](const SmsRecord& a, const SmsRecord& b) { return a.date < b.date; });
}

}  // namespace

std::vector<Conversation> groupConversations(const std::vector<SmsRecord>& log) {
  std::unordered_map<std::string, std::size_t> slots;
  std::vector<Conversation> conversations;
  for (const SmsRecord& message : log) {
    std::string key = normalizeAddress(message.address);
    auto [slot, added] = slots.try_emplace(std::move(key), conversations.size());
    if (added) {
      conversations.emplace_back();
      conversations.back().id = slot->first;
    }
    Conversation& conversation = conversations[slot->second];
    if (!conversation.contactName && message.name) conversation.contactName = message.name;
    conversation.messages.push_back(message);
  }
  for (Conversation& conversation : conversations) {
    // Still in log order: the strict comparison keeps the earliest of the messages tied on the newest date.
    const SmsRecord* newest = &conversation.messages.front();
    for (const SmsRecord& message : conversation.messages) {
      if (message.date > newest->date) newest = &message;
    }
    conversation.displayAddress = newest->address;
    sortByDate(conversation.messages);
  }
  std::stable_sort(conversations.begin(), conversations.end(), [](const Conversation& a, const Conversation& b) {
    return a.lastMessage()->date > b.lastMessage()->date;
  });
  return conversations;
}
