#include "link/UnicodeText.h"

#include <unicode/locid.h>

#include <gtest/gtest.h>

namespace {

TEST(UnicodeText, UpperCasingIgnoresTheUsersLocale) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Locale previous = icu::Locale::getDefault();
  icu::Locale::setDefault(icu::Locale("tr", "TR"), status);
  ASSERT_TRUE(U_SUCCESS(status));
  EXPECT_EQ(unicode::upperCased("idle"), "IDLE");
  EXPECT_EQ(unicode::upperCased("Ringing"), "RINGING");
  EXPECT_EQ(unicode::upperCased("straße"), "STRASSE");
  icu::Locale::setDefault(previous, status);
}

TEST(UnicodeText, Trimming) {
  struct Case {
    std::string text, spacesAndTabs, whitespaceAndNewlines;
  };
  const std::vector<Case> cases{
      {" \tHi\u00a0\u2003", "Hi", "Hi"},
      {"\nHi \n", "\nHi \n", "Hi"},
      {"\u2028\u0085 5 \r", "\u2028\u0085 5 \r", "5"},
      {"  ", "", ""},
      {"a b", "a b", "a b"},
      {"\xff \t", "\xff", "\xff"},  // malformed bytes are kept as they are
  };
  for (const auto& c : cases) {
    EXPECT_EQ(unicode::trimSpacesAndTabs(c.text), c.spacesAndTabs) << c.text;
    EXPECT_EQ(unicode::trimWhitespaceAndNewlines(c.text), c.whitespaceAndNewlines) << c.text;
  }
}

TEST(UnicodeText, Utf8Validity) {
  EXPECT_TRUE(unicode::isValidUtf8(""));
  EXPECT_TRUE(unicode::isValidUtf8("Grüße 😀"));
  EXPECT_TRUE(unicode::isValidUtf8(std::string("a\0b", 3)));
  for (const std::string bad : {"\x80", "\xc3", "\xc0\x80", "\xe0\x80\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80",
                                "ok\xf0\x9f\x98"}) {
    EXPECT_FALSE(unicode::isValidUtf8(bad)) << bad;
  }
}

}  // namespace
