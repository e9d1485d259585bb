#include "window/conversation/AddressKey.h"
#include "window/conversation/ContactNames.h"
#include "window/conversation/ConversationGrouping.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

SmsRecord sms(std::string address, double date, std::string body = "", std::optional<std::string> name = std::nullopt) {
  return SmsRecord(std::move(address), std::move(name), std::move(body), date, 1);
}

CallRecord call(std::string number, std::optional<std::string> name) {
  CallRecord record;
  record.number = std::move(number);
  record.name = std::move(name);
  return record;
}

TEST(AddressKey, Keys) {
  struct Case {
    std::string address, key;
  };
  const std::vector<Case> cases{
      {"+1 (555) 123-4567", "5551234567"},
      {"15551234567", "5551234567"},
      {"555-123-4567", "5551234567"},
      {"12345", "12345"},
      {"012345", "012345"},
      {"BANK", "bank"},
      {"Bank", "bank"},
      {"Info 24", "24"},
      {"", ""},
      {"\u0661\u0662\u0663", "\u0661\u0662\u0663"},                    // Arabic-Indic digits stay unconverted
      {"\uff10\uff11-\uff12", "\uff10\uff11\uff12"},                   // full-width digits
      {"+44 \u0660\u0661\u0662\u0663\u0664\u0665\u0666\u0667\u0668\u0669", "\u0660\u0661\u0662\u0663\u0664\u0665\u0666\u0667\u0668\u0669"},
      {"\u0661\u0662\u0663\u0664\u0665\u0666\u0667\u0668\u0669\u0660\u0661", "\u0662\u0663\u0664\u0665\u0666\u0667\u0668\u0669\u0660\u0661"},  // last ten code points
      {"CAFE\u0301", "caf\u00e9"},                                       // lowered, then composed
      {"Caf\u00e9", "caf\u00e9"},
      {"\u0130stanbul", "i\u0307stanbul"},                               // full mapping, not Turkish
  };
  for (const auto& c : cases) EXPECT_EQ(normalizeAddress(c.address), c.key) << c.address;
}

TEST(ConversationGrouping, GroupsByKeyNewestThreadFirst) {
  const std::vector<SmsRecord> log{
      sms("+1 (555) 123-4567", 1000, "first"),
      sms("12345", 5000),
      sms("5551234567", 3000, "second"),
      sms("012345", 2000),
      sms("BANK", 4000),
      sms("bank", 500),
      sms("Info 24", 100),
      sms("24", 50),
  };
  const auto conversations = groupConversations(log);
  std::vector<std::string> ids;
  for (const auto& conversation : conversations) ids.push_back(conversation.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"12345", "bank", "5551234567", "012345", "24"}));
  const auto& phone = conversations[2];
  ASSERT_EQ(phone.messageCount(), 2u);
  EXPECT_EQ(phone.displayAddress, "5551234567");
  EXPECT_EQ(phone.lastMessage()->body, "second");
  EXPECT_EQ(conversations[1].displayAddress, "BANK");
  EXPECT_EQ(conversations[4].displayAddress, "Info 24");
  const std::vector<SmsRecord> none;
  EXPECT_TRUE(groupConversations(none).empty());
}

TEST(ConversationGrouping, TiesOnTheNewestDateAndStableOrder) {
  const std::vector<SmsRecord> log{
      sms("555 123 4567", 900, "later date, first in log"),
      sms("+1 555 123 4567", 2000, "tied, earlier in log"),
      sms("(555) 123-4567", 2000, "tied, later in log"),
      sms("5551234567", 100, "oldest"),
  };
  const auto conversations = groupConversations(log);
  ASSERT_EQ(conversations.size(), 1u);
  const auto& thread = conversations.front();
  // displayAddress: the earliest of the tied newest messages; lastMessage: the latest of them.
  EXPECT_EQ(thread.displayAddress, "+1 555 123 4567");
  EXPECT_EQ(thread.lastMessage()->body, "tied, later in log");
  std::vector<std::string> bodies;
  for (const auto& message : thread.messages()) bodies.push_back(message.body);
  EXPECT_EQ(bodies, (std::vector<std::string>{"oldest", "later date, first in log", "tied, earlier in log",
                                              "tied, later in log"}));
}

TEST(ConversationGrouping, ContactNameIsTheFirstPresentNameEvenWhenEmpty) {
  struct Case {
    std::vector<std::optional<std::string>> names;
    std::optional<std::string> contactName;
  };
  const std::vector<Case> cases{
      {{std::nullopt, "Ann", "Bob"}, "Ann"},
      {{std::nullopt, "", "Bob"}, ""},
      {{std::nullopt, std::nullopt}, std::nullopt},
  };
  for (const auto& c : cases) {
    std::vector<SmsRecord> log;
    // Dates run backwards, so log order and date order differ.
    double date = 100;
    for (const auto& name : c.names) log.push_back(sms("777", date--, "", name));
    const auto conversations = groupConversations(log);
    ASSERT_EQ(conversations.size(), 1u);
    EXPECT_EQ(conversations.front().contactName, c.contactName);
  }
}

// What a conversation shows, in order: enough to tell two groupings apart.
std::vector<std::string> summary(const std::vector<Conversation>& conversations) {
  std::vector<std::string> lines;
  for (const auto& conversation : conversations) {
    std::string line = conversation.id + "|" + conversation.displayAddress + "|" + conversation.contactName.value_or("-") + "|";
    for (const auto& message : conversation.messages()) line += message.body + ",";
    lines.push_back(line);
  }
  return lines;
}

TEST(ConversationGrouping, AnAppendedMessageGivesWhatARegroupingGives) {
  const std::vector<SmsRecord> log{
      sms("+1 555 123 4567", 3000, "a"),
      sms("5551234567", 1000, "b"),
      sms("BANK", 2000, "c"),
      sms("777", 500, "d", "Dana"),
  };
  const std::vector<SmsRecord> appended{
      sms("(555) 123-4567", 4000, "newest, new display address"),
      sms("(555) 123-4567", 3000, "tied: after the tied one, address kept"),
      sms("555.123.4567", 2500, "older: in the middle"),
      sms("bank", 5000, "moves its thread to the top"),
      sms("777", 100, "oldest, thread stays"),
      sms("Info", 2200, "a new thread", ""),
      sms("777", 600, "named late", "Other"),
      sms("", 0, "no address"),
  };
  for (const auto& message : appended) {
    auto growing = log;
    auto incremental = groupConversations(growing);
    growing.push_back(message);
    const Conversation& changed = appendToConversations(incremental, growing);
    const auto whole = growing;
    EXPECT_EQ(summary(incremental), summary(groupConversations(whole))) << message.body;
    EXPECT_EQ(changed.id, normalizeAddress(message.address));
  }
}

TEST(ContactNames, OnlyTheFirstEntryOfANumberCounts) {
  const ContactNames names({
      call("+1 555 123 4567", std::nullopt),
      call("5551234567", "Bob"),
      call("020 7946 0958", "Alice"),
      call("0207 946 0958", "Later Alice"),
      call("99", ""),
  });
  struct Case {
    std::string address;
    std::optional<std::string> provided;
    std::string shown;
  };
  const std::vector<Case> cases{
      {"(555) 123-4567", std::nullopt, "(555) 123-4567"},  // the first entry has no name: the address
      {"+44 20 7946 0958", std::nullopt, "Alice"},
      {"+44 20 7946 0958", "", "Alice"},                    // an empty provided name is skipped
      {"+44 20 7946 0958", "Carol", "Carol"},
      {"99", std::nullopt, "99"},
      {"BANK", std::nullopt, "BANK"},
  };
  for (const auto& c : cases) EXPECT_EQ(names.name(c.address, c.provided), c.shown) << c.address;
}

}  // namespace
