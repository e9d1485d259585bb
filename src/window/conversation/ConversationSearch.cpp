#include "window/conversation/ConversationSearch.h"

#include "link/UnicodeText.h"
#include "window/conversation/SearchText.h"

#include <algorithm>

namespace {

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether `text` folded contains the folded `query`, without folding it where it is ASCII: a scan that
// lowers as it goes, left for the whole fold at the first character beyond ASCII.
bool foldedContains(const std::string& text, const std::string& query) {
  if (query.size() > text.size() * 4 + 4) return false;  // folding never grows a text more than that
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (static_cast<unsigned char>(text[i]) >= 0x80) return searchFolded(text).find(query) != std::string::npos;
  }
  if (query.size() > n) return false;
  const auto end = text.end() - static_cast<std::ptrdiff_t>(query.size()) + 1;
  for (auto at = text.begin(); at != end; ++at) {
    if (lowerAscii(*at) != query.front()) continue;
    if (std::equal(query.begin() + 1, query.end(), at + 1, [](char q, char t) { return q == lowerAscii(t); })) return true;
  }
  return false;
}

}  // namespace

ConversationSearch::ConversationSearch(const std::vector<Conversation>& conversations) : conversations_(&conversations) {
  start();
}

ConversationSearch::~ConversationSearch() { stop(); }

void ConversationSearch::start() {
  ready_.store(false, std::memory_order_relaxed);
  folded_.clear();
  worker_ = std::jthread([this](std::stop_token stopped) {
    std::unordered_map<std::string, Folded> folded;
    folded.reserve(conversations_->size());
    for (const Conversation& conversation : *conversations_) {
      if (stopped.stop_requested()) return;
      folded.insert_or_assign(conversation.id, fold(conversation));
    }
    folded_ = std::move(folded);
    ready_.store(true, std::memory_order_release);
  });
}

void ConversationSearch::stop() {
  if (!worker_.joinable()) return;
  worker_.request_stop();
  worker_.join();
}

void ConversationSearch::refresh(const Conversation& conversation) {
  stop();
  if (!folded()) {
    start();
    return;
  }
  folded_.insert_or_assign(conversation.id, fold(conversation));
}

ConversationSearch::Folded ConversationSearch::fold(const Conversation& conversation) {
  Folded entry{searchFolded(conversation.displayAddress), {}, {}};
  entry.ends.reserve(conversation.messageCount());
  for (std::size_t i = 0; i < conversation.messageCount(); ++i) {
    entry.bodies += searchFolded(conversation.message(i).body);
    entry.ends.push_back(entry.bodies.size());
  }
  return entry;
}

bool ConversationSearch::Folded::contains(const std::string& query) const {
  // A match must lie within one body: one that runs across the end of a body is passed over.
  for (std::size_t at = bodies.find(query); at != std::string::npos; at = bodies.find(query, at + 1)) {
    const auto end = std::upper_bound(ends.begin(), ends.end(), at);
    if (end != ends.end() && at + query.size() <= *end) return true;
  }
  return false;
}

bool ConversationSearch::bodiesContain(const Conversation& conversation, const std::string& query) {
  for (std::size_t i = 0; i < conversation.messageCount(); ++i) {
    if (foldedContains(conversation.message(i).body, query)) return true;
  }
  return false;
}

std::vector<const Conversation*> ConversationSearch::matches(const std::vector<Conversation>& conversations,
                                                             const std::string& query,
                                                             const ContactNames& names) const {
  const std::string q = searchFolded(unicode::trimSpacesAndTabs(query));
  std::vector<const Conversation*> found;
  found.reserve(conversations.size());
  const bool ready = folded();
  for (const Conversation& conversation : conversations) {
    if (q.empty()) {
      found.push_back(&conversation);
      continue;
    }
    const auto contains = [&q](const std::string& text) { return text.find(q) != std::string::npos; };
    bool match = contains(searchFolded(names.name(conversation.displayAddress, conversation.contactName)));
    if (!match && ready) {
      const auto entry = folded_.find(conversation.id);
      match = entry != folded_.end() && (contains(entry->second.displayAddress) || entry->second.contains(q));
    } else if (!match) {
      match = foldedContains(conversation.displayAddress, q) || bodiesContain(conversation, q);
    }
    if (match) found.push_back(&conversation);
  }
  return found;
}
