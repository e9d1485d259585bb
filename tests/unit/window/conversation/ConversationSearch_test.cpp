#include "window/conversation/ConversationGrouping.h"
#include "window/conversation/ConversationSearch.h"

#include <gtest/gtest.h>

#include <string>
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

}  // namespace
