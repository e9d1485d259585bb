#include "window/conversation/ConversationGrouping.h"

#include "window/conversation/AddressKey.h"

#include <algorithm>
#include <unordered_map>

namespace {

bool earlier(const SmsRecord& a, const SmsRecord& b) { return a.date < b.date; }

void sortByDate(std::vector<SmsRecord>& messages) {
  // Phones send threads in date order: most need no sort at all.
  if (std::is_sorted(messages.begin(), messages.end(), earlier)) return;
  std::stable_sort(messages.begin(), messages.end(), earlier);
}

bool newerThread(const Conversation& a, const Conversation& b) { return a.lastMessage()->date > b.lastMessage()->date; }

}  // namespace

std::vector<Conversation> groupConversations(const std::vector<SmsRecord>& log) {
  // Keys first, so that each thread's list is allocated once at its final size.
  std::unordered_map<std::string, std::size_t> slots;
  std::vector<std::size_t> slotOf(log.size());
  std::vector<std::size_t> counts;
  for (std::size_t i = 0; i < log.size(); ++i) {
    auto [slot, added] = slots.try_emplace(normalizeAddress(log[i].address), counts.size());
    if (added) counts.push_back(0);
    slotOf[i] = slot->second;
    ++counts[slot->second];
  }
  std::vector<Conversation> conversations(counts.size());
  for (const auto& [key, slot] : slots) {
    conversations[slot].id = key;
    conversations[slot].messages.reserve(counts[slot]);
  }
  for (std::size_t i = 0; i < log.size(); ++i) {
    const SmsRecord& message = log[i];
    Conversation& conversation = conversations[slotOf[i]];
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
  std::stable_sort(conversations.begin(), conversations.end(), newerThread);
  return conversations;
}

const Conversation& appendToConversations(std::vector<Conversation>& conversations, const SmsRecord& message) {
  const std::string key = normalizeAddress(message.address);
  auto found = std::find_if(conversations.begin(), conversations.end(),
                            [&key](const Conversation& conversation) { return conversation.id == key; });
  Conversation conversation;
  if (found != conversations.end()) {
    conversation = std::move(*found);
    conversations.erase(found);
  } else {
    conversation.id = key;
  }
  if (!conversation.contactName && message.name) conversation.contactName = message.name;
  // Last in log order: it names the thread only with a strictly newer date.
  if (conversation.messages.empty() || message.date > conversation.messages.back().date) {
    conversation.displayAddress = message.address;
  }
  // After every message of an equal date, as the stable sort puts it.
  conversation.messages.insert(
      std::upper_bound(conversation.messages.begin(), conversation.messages.end(), message, earlier), message);
  const auto place = std::upper_bound(conversations.begin(), conversations.end(), conversation, newerThread);
  return *conversations.insert(place, std::move(conversation));
}
