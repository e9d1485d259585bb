#include "window/conversation/ConversationSearch.h"

#include "link/UnicodeText.h"
#include "window/conversation/SearchText.h"

#include <algorithm>

ConversationSearch::Folded ConversationSearch::fold(const Conversation& conversation) {
  Folded entry{searchFolded(conversation.displayAddress), {}};
  entry.bodies.reserve(conversation.messageCount());
  for (std::size_t i = 0; i < conversation.messageCount(); ++i) entry.bodies.push_back(searchFolded(conversation.message(i).body));
  return entry;
}

ConversationSearch::ConversationSearch(const std::vector<Conversation>& conversations) {
  folded_.reserve(conversations.size());
  for (const Conversation& conversation : conversations) folded_.insert_or_assign(conversation.id, fold(conversation));
}

void ConversationSearch::refresh(const Conversation& conversation) {
  folded_.insert_or_assign(conversation.id, fold(conversation));
}

std::vector<const Conversation*> ConversationSearch::matches(const std::vector<Conversation>& conversations,
                                                             const std::string& query,
                                                             const ContactNames& names) const {
  const std::string q = searchFolded(unicode::trimSpacesAndTabs(query));
  std::vector<const Conversation*> found;
  found.reserve(conversations.size());
  for (std::size_t i = 0; i < conversations.size(); ++i) {
    const Conversation& conversation = conversations[i];
    if (q.empty()) {
      found.push_back(&conversation);
      continue;
    }
    const auto entry = folded_.find(conversation.id);
    if (entry == folded_.end()) continue;
    const Folded& folded = entry->second;
    const auto contains = [&q](const std::string& text) { return text.find(q) != std::string::npos; };
    if (contains(searchFolded(names.name(conversation.displayAddress, conversation.contactName))) ||
        contains(folded.displayAddress) || std::any_of(folded.bodies.begin(), folded.bodies.end(), contains)) {
      found.push_back(&conversation);
    }
  }
  return found;
}
