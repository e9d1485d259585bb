#include "link/Greeting.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

struct GreetingCase {
  const char* what;
  std::optional<std::string> name;
  std::string expectedName;
};

TEST(Greeting, NamesThisComputerOrAFallback) {
  const std::vector<GreetingCase> cases = {
      {"plain", "Studio", "Studio"},
      {"non-ASCII", "Jürgen’s Laptop ✓", "Jürgen’s Laptop ✓"},
      {"quotes and backslash", "a\"b\\c", "a\"b\\c"},
      {"absent", std::nullopt, "Computer"},
      {"empty", "", "Computer"},
      {"invalid byte", std::string("Bad\xff"), "Computer"},
      {"truncated sequence", std::string("Caf\xc3"), "Computer"},
      {"encoded surrogate", std::string("\xed\xa0\x80"), "Computer"},
      {"overlong slash", std::string("\xc0\xaf"), "Computer"},
  };
  for (const auto& c : cases) {
    const std::string text = greetingText(c.name);
    const auto json = boost::json::parse(text).as_object();
    EXPECT_EQ(json.size(), 2u) << c.what;
    EXPECT_EQ(json.at("action").as_string(), "connected") << c.what;
    EXPECT_EQ(json.at("deviceName").as_string(), c.expectedName) << c.what;
    EXPECT_EQ(boost::json::serialize(json), text) << c.what << ": compact";
  }
}

}  // namespace
