#include "window/conversation/ConversationGrouping.h"

#include "window/conversation/AddressKey.h"

#include <algorithm>
#include <unordered_map>

namespace {

bool newerThread(const Conversation& a, const Conversation& b) { return a.lastMessage()->date > b.lastMessage()->date; }

void sortByDate(Conversation& conversation) {
  const auto& log = *conversation.log;
  const auto earlier = [&log](std::size_t a, std::size_t b) { return log[a].date < log[b].date; };
  // Phones send threads in date order: most need no sort at all.
  if (std::is_sorted(conversation.positions.begin(), conversation.positions.end(), earlier)) return;
  std::stable_sort(conversation.positions.begin(), conversation.positions.end(), earlier);
}

}  // namespace

std::vector<Conversation> groupConversations(const std::vector<SmsRecord>& log) {
  std::unordered_map<std::string, std::size_t> slots;
  std::vector<Conversation> conversations;
  for (std::size_t i = 0; i < log.size(); ++i) {
    const SmsRecord& message = log[i];
    auto [slot, added] = slots.try_emplace(normalizeAddress(message.address), conversations.size());
    if (added) {
      conversations.emplace_back();
      conversations.back().id = slot->first;
      conversations.back().log = &log;
    }
    Conversation& conversation = conversations[slot->second];
    if (!conversation.contactName && message.name) conversation.contactName = message.name;
    conversation.positions.push_back(i);
  }
  for (Conversation& conversation : conversations) {
    // Still in log order: the strict comparison keeps the earliest of the messages tied on the newest date.
    std::size_t newest = conversation.positions.front();
    for (const std::size_t position : conversation.positions) {
      if (log[position].date > log[newest].date) newest = position;
    }
    conversation.displayAddress = log[newest].address;
    sortByDate(conversation);
  }
  std::stable_sort(conversations.begin(), conversations.end(), newerThread);
  return conversations;
}

const Conversation& appendToConversations(std::vector<Conversation>& conversations, const std::vector<SmsRecord>& log) {
  const std::size_t position = log.size() - 1;
  const SmsRecord& message = log[position];
  const std::string key = normalizeAddress(message.address);
  auto found = std::find_if(conversations.begin(), conversations.end(),
                            [&key](const Conversation& conversation) { return conversation.id == key; });
  Conversation conversation;
  if (found != conversations.end()) {
    conversation = std::move(*found);
    conversations.erase(found);
  } else {
    conversation.id = key;
    conversation.log = &log;
  }
  if (!conversation.contactName && message.name) conversation.contactName = message.name;
  // Last in log order: it names the thread only with a strictly newer date.
  if (conversation.positions.empty() || message.date > conversation.lastMessage()->date) {
    conversation.displayAddress = message.address;
  }
  // After every message of an equal date, as the stable sort puts it.
  const auto after = std::upper_bound(conversation.positions.begin(), conversation.positions.end(), message.date,
                                      [&log](double date, std::size_t other) { return date < log[other].date; });
  conversation.positions.insert(after, position);
  const auto place = std::upper_bound(conversations.begin(), conversations.end(), conversation, newerThread);
  return *conversations.insert(place, std::move(conversation));
}
