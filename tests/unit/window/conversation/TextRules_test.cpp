#include "window/conversation/AvatarInitials.h"
#include "window/conversation/RecipientNumber.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(AvatarInitials, FirstCharactersUpperCased) {
  struct Case {
    std::string name, initials;
  };
  const std::vector<Case> cases{
      {"Mary Ann Lee", "MA"},
      {"Ann", "A"},
      {"Bob", "B"},
      {" Bob", " "},                            // the whole text's first character: a blank
      {"+1 555 123 4567", "+5"},
      {"+15551234567", "+"},
      {"", "?"},
      {"\u00dfen", "SS"},                       // the full mapping lengthens it
      {"\u00dfa \u00dfb", "SSSS"},
      {"ann\tlee", "A"},                        // tabs and no-break spaces do not split
      {"ann\u00a0lee", "A"},
      {"  ann   lee  ", "AL"},
      {"e\u0301mile zo\u00eb", "E\u0301Z"},     // a letter with its combining mark is one character
      {"\U0001F468\u200D\U0001F469\u200D\U0001F467 family", "\U0001F468\u200D\U0001F469\u200D\U0001F467F"},
      {"\U0001F1EB\U0001F1F7", "\U0001F1EB\U0001F1F7"},
  };
  for (const auto& c : cases) EXPECT_EQ(avatarInitials(c.name), c.initials) << c.name;
}

TEST(RecipientNumber, NumericRule) {
  struct Case {
    std::string query;
    bool numeric;
  };
  const std::vector<Case> cases{
      {"123", true},
      {" 123 ", true},
      {"\t123\u3000", true},
      {"+44 12 34", true},
      {"+1", true},
      {"+", false},
      {"12-34", false},
      {"(12) 34", false},
      {"12 34", false},
      {"abc", false},
      {"", false},
      {"\u0661\u0662\u0663", true},  // decimal digits of another script
      {"\n123", false},               // line breaks are not trimmed
      {" +abc1", true},
  };
  for (const auto& c : cases) EXPECT_EQ(looksNumeric(c.query), c.numeric) << c.query;
}

TEST(RecipientNumber, SmsNumberKeepsOneLeadingPlus) {
  struct Case {
    std::string recipient, number;
  };
  const std::vector<Case> cases{
      {"+44 20 7946 0958", "+442079460958"},
      {"  +1 (555) 123-4567", "+15551234567"},
      {"(555) 123-4567", "5551234567"},
      {"0044+20", "004420"},          // only a leading plus is a country prefix
      {"++44", "+44"},
      {"BANK", ""},                   // nothing to dial
      {"+", ""},
      {"\u0661\u0662 3", "\u0661\u06623"},
      {"\t+12", "12"},                // only spaces may precede the plus
  };
  for (const auto& c : cases) EXPECT_EQ(smsNumber(c.recipient), c.number) << c.recipient;
}

}  // namespace
