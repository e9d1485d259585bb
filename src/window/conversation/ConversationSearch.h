#pragma once

#include "window/conversation/ContactNames.h"
#include "window/conversation/Conversation.h"

#include <atomic>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

// The search over one grouping of conversations. The folded addresses and bodies depend only on the
// conversations, so they are folded once per grouping, on a worker thread that starts with the
// search; each query then folds only itself and the names, which follow the call log. Until the fold
// is complete a query reads the bodies as they are (the same answers, at the cost of a longer scan),
// so that no keystroke waits for it.
//
// Main thread. The worker reads the conversations and their log: stop() it before either changes,
// and refresh() after.
class ConversationSearch {
 public:
  explicit ConversationSearch(const std::vector<Conversation>& conversations);
  ~ConversationSearch();
  ConversationSearch(const ConversationSearch&) = delete;
  ConversationSearch& operator=(const ConversationSearch&) = delete;

  // Stops the fold until refresh(); returns at once if it was complete.
  void stop();
  // After one conversation changed (a message added): folds it again, or the whole grouping when the
  // fold had been stopped before it was complete.
  void refresh(const Conversation& conversation);
  // Whether every conversation is folded.
  bool folded() const { return ready_.load(std::memory_order_acquire); }

  // The conversations, in their order, whose shown name, displayAddress or any body contains the query
  // trimmed of spaces and tabs and lower-cased; all of them for an empty query.
  std::vector<const Conversation*> matches(const std::vector<Conversation>& conversations,
                                           const std::string& query, const ContactNames& names) const;

 private:
  struct Folded {
    std::string displayAddress;
    std::string bodies;                // every body folded, one after another
    std::vector<std::size_t> ends;     // where each body ends in `bodies`
    bool contains(const std::string& query) const;
  };
  static Folded fold(const Conversation& conversation);
  static bool bodiesContain(const Conversation& conversation, const std::string& query);
  void start();

  const std::vector<Conversation>* conversations_;
  std::unordered_map<std::string, Folded> folded_;  // by conversation id; the worker's until ready_
  std::atomic<bool> ready_{false};
  std::jthread worker_;
};
