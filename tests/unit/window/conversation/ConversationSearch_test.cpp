#include "window/conversation/ConversationGrouping.h"
#include "window/conversation/ConversationSearch.h"
#include "window/conversation/SearchText.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

TEST(ConversationSearch, MatchesNamesAddressesAndBodies) {
  CallRecord lee;
  lee.number = "+1 555 000 1111";
  lee.name = "Ann Lee";
  const ContactNames names({lee});
  const std::vector<SmsRecord> log{
      SmsRecord("+1 (555) 123-4567", std::nullopt, "see you at noon", 5000, 1),
      SmsRecord("5550001111", std::nullopt, "hello", 4000, 1),
      SmsRecord("BANK", "", "Your code is 1234. Anneliese", 3000, 1),
      SmsRecord("Zoë", "Zo\u00eb", "caf\u00e9", 2000, 1),
      SmsRecord("777", "Dana", "multi\nline", 1000, 1),
  };
  const auto conversations = groupConversations(log);
  const ConversationSearch search(conversations);
  struct Case {
    std::string query;
    std::vector<std::string> ids;
  };
  const std::vector<Case> cases{
      {"", {"5551234567", "5550001111", "bank", "zoë", "777"}},
      {" \t ", {"5551234567", "5550001111", "bank", "zoë", "777"}},
      {" ann\u00a0", {"5550001111", "bank"}},  // the call-log name Ann Lee and the body's Anneliese
      {"ANN", {"5550001111", "bank"}},
      {"5551234", {}},                        // digits are not normalised
      {"(555) 123", {"5551234567"}},
      {"NOON", {"5551234567"}},
      {"bank", {"bank"}},
      {"zoe\u0308", {"zoë"}},                 // canonically equivalent to the name's ë
      {"CAFE\u0301", {"zoë"}},
      {"dana", {"777"}},                       // the SMS name
      {"ti\nli", {"777"}},                     // line breaks are kept in the query
      {"nobody", {}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> ids;
    for (const Conversation* conversation : search.matches(conversations, c.query, names)) ids.push_back(conversation->id);
    EXPECT_EQ(ids, c.ids) << c.query;
  }
}

std::vector<std::string> ids(const std::vector<const Conversation*>& found) {
  std::vector<std::string> result;
  for (const Conversation* conversation : found) result.push_back(conversation->id);
  return result;
}

// A large history answers the same through the worker's fold, through the bodies read as they are
// (before the fold is complete), and as a plain fold of every body would.
TEST(ConversationSearch, ALargeHistoryAnswersAsThePlainSearch) {
  const std::vector<std::string> words{"Weekend", "CAFÉ", "cafe\u0301", "Straße", "İstanbul", "naïve", "ΣΊΣΥΦΟΣ",
                                       "emoji 😀 ok", "line\nbreak", "AbC", "x"};
  std::vector<SmsRecord> log;
  for (int i = 0; i < 60'000; ++i) {
    const int conversation = (i * 7) % 1'500;
    std::string body = words[static_cast<std::size_t>(i) % words.size()] + " " + std::to_string(i);
    if (i % 13 == 0) body = "";
    log.emplace_back("+1 555 " + std::to_string(1'000'000 + conversation), std::nullopt, body, 1000.0 * i, 1);
  }
  const ContactNames names;
  const auto conversations = groupConversations(log);
  const ConversationSearch folded(conversations);
  ConversationSearch plain(conversations);
  plain.stop();
  while (!folded.folded()) std::this_thread::yield();

  const auto reference = [&](const std::string& query) {
    const std::string q = searchFolded(query);
    std::vector<std::string> found;
    for (const Conversation& conversation : conversations) {
      bool match = searchFolded(conversation.displayAddress).find(q) != std::string::npos;
      for (std::size_t i = 0; !match && i < conversation.messageCount(); ++i) {
        match = searchFolded(conversation.message(i).body).find(q) != std::string::npos;
      }
      if (match) found.push_back(conversation.id);
    }
    return found;
  };
  // Queries that match many, few, none, across case and canonical forms, and ones that would
  // match only across the end of one body and the start of the next.
  for (const std::string query : {"weekend", "café", "strasse", "straße", "i̇stanbul", "σίσυφος", "😀", "ne\nbr",
                                  "abc 59", "x 5999", "555 1000001", "59999", "9weekend", "nothing"}) {
    const auto expected = reference(query);
    EXPECT_FALSE(plain.folded());
    EXPECT_EQ(ids(plain.matches(conversations, query, names)), expected) << query;
    EXPECT_EQ(ids(folded.matches(conversations, query, names)), expected) << query;
  }
  EXPECT_FALSE(reference("weekend").empty());
  EXPECT_FALSE(reference("café").empty());
  EXPECT_TRUE(reference("9weekend").empty());  // only across two bodies
}

}  // namespace
