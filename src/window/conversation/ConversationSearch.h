#pragma once

#include "window/conversation/ContactNames.h"
#include "window/conversation/Conversation.h"

#include <string>
#include <unordered_map>
#include <vector>

// The search over one grouping of conversations. The folded addresses and bodies depend only on the
// conversations, so they are folded once when the grouping is made; each query then folds only itself
// and the names, which follow the call log.
class ConversationSearch {
 public:
  ConversationSearch() = default;
  explicit ConversationSearch(const std::vector<Conversation>& conversations);

  // Folds one conversation again after it changed (a message added).
  void refresh(const Conversation& conversation);

  // The conversations, in their order, whose shown name, displayAddress or any body contains the query
  // trimmed of spaces and tabs and lower-cased; all of them for an empty query.
  std::vector<const Conversation*> matches(const std::vector<Conversation>& conversations,
                                           const std::string& query, const ContactNames& names) const;

 private:
  struct Folded {
    std::string displayAddress;
    std::vector<std::string> bodies;
  };
  static Folded fold(const Conversation& conversation);

  std::unordered_map<std::string, Folded> folded_;  // by conversation id
};
