#include "state/FieldReading.h"

#include <boost/json/parse.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

// Every case reads the member "v" of an object; "{}" stands for a missing key.
boost::json::object object(const std::string& text) { return boost::json::parse(text).as_object(); }

template <class T>
struct Case {
  const char* object;
  std::optional<T> expected;
};

using TextCase = Case<std::string>;
using WholeCase = Case<std::int64_t>;
using BoolCase = Case<bool>;
using NumberCase = Case<double>;

class TextReading : public ::testing::TestWithParam<TextCase> {};
TEST_P(TextReading, AcceptsOnlyStrings) {
  EXPECT_EQ(field::text(object(GetParam().object), "v"), GetParam().expected) << GetParam().object;
}
INSTANTIATE_TEST_SUITE_P(Cases, TextReading,
                         ::testing::Values(TextCase{R"({"v":"a b"})", "a b"}, TextCase{R"({"v":""})", ""},
                                           TextCase{R"({"v":"\u00e9\n"})", "\xc3\xa9\n"},
                                           TextCase{R"({"V":"a"})", std::nullopt},
                                           TextCase{R"({})", std::nullopt},
                                           TextCase{R"({"v":null})", std::nullopt},
                                           TextCase{R"({"v":5})", std::nullopt},
                                           TextCase{R"({"v":true})", std::nullopt},
                                           TextCase{R"({"v":["a"]})", std::nullopt},
                                           TextCase{R"({"v":{"a":1}})", std::nullopt}));

TEST(TextReading, KeepsEmbeddedNulCharacters) {
  EXPECT_EQ(field::text(object(R"({"v":"a\u0000b"})"), "v"), std::string("a\0b", 3));
}

// Truncated toward zero, then range-checked against the signed 64-bit range.
class WholeNumberReading : public ::testing::TestWithParam<WholeCase> {};
TEST_P(WholeNumberReading, TruncatesTowardZeroWithinRange) {
  EXPECT_EQ(field::wholeNumber(object(GetParam().object), "v"), GetParam().expected) << GetParam().object;
}
INSTANTIATE_TEST_SUITE_P(
    Cases, WholeNumberReading,
    ::testing::Values(WholeCase{R"({"v":5})", 5}, WholeCase{R"({"v":5.0})", 5}, WholeCase{R"({"v":2.9})", 2},
                      WholeCase{R"({"v":-1.5})", -1}, WholeCase{R"({"v":-0.5})", 0},
                      WholeCase{R"({"v":0.999})", 0}, WholeCase{R"({"v":-7})", -7},
                      WholeCase{R"({"v":1e3})", 1000},
                      WholeCase{R"({"v":9223372036854775807})", kMax},
                      WholeCase{R"({"v":-9223372036854775808})", kMin},
                      // The largest double below 2^63, and -2^63 with a fraction (a double: -2^63 itself).
                      WholeCase{R"({"v":9223372036854774784.0})", 9223372036854774784},
                      WholeCase{R"({"v":-9223372036854775808.5})", kMin},
                      WholeCase{R"({"v":9223372036854775808})", std::nullopt},     // 2^63, unsigned
                      WholeCase{R"({"v":9223372036854775808.0})", std::nullopt},   // 2^63, double
                      WholeCase{R"({"v":18446744073709551615})", std::nullopt},
                      WholeCase{R"({"v":-9.3e18})", std::nullopt},
                      WholeCase{R"({"v":1e300})", std::nullopt},
                      WholeCase{R"({"v":-1e300})", std::nullopt},
                      WholeCase{R"({"v":1e400})", std::nullopt},  // parsed as infinity
                      WholeCase{R"({})", std::nullopt}, WholeCase{R"({"v":null})", std::nullopt},
                      WholeCase{R"({"v":"5"})", std::nullopt}, WholeCase{R"({"v":true})", std::nullopt},
                      WholeCase{R"({"v":[5]})", std::nullopt}, WholeCase{R"({"v":{}})", std::nullopt}));

// Whole values only: a fraction is no value, not a truncation.
class IntegralReading : public ::testing::TestWithParam<WholeCase> {};
TEST_P(IntegralReading, AcceptsOnlyWholeValuesWithinRange) {
  EXPECT_EQ(field::integral(object(GetParam().object), "v"), GetParam().expected) << GetParam().object;
}
INSTANTIATE_TEST_SUITE_P(
    Cases, IntegralReading,
    ::testing::Values(WholeCase{R"({"v":2})", 2}, WholeCase{R"({"v":2.0})", 2}, WholeCase{R"({"v":-3.0})", -3},
                      WholeCase{R"({"v":-0.0})", 0}, WholeCase{R"({"v":9223372036854775807})", kMax},
                      WholeCase{R"({"v":-9223372036854775808})", kMin},
                      WholeCase{R"({"v":2.5})", std::nullopt}, WholeCase{R"({"v":-2.5})", std::nullopt},
                      WholeCase{R"({"v":1e-300})", std::nullopt}, WholeCase{R"({"v":"2"})", std::nullopt},
                      WholeCase{R"({"v":true})", std::nullopt}, WholeCase{R"({"v":1e300})", std::nullopt},
                      WholeCase{R"({"v":9223372036854775808})", std::nullopt},
                      WholeCase{R"({"v":9223372036854775808.0})", std::nullopt},
                      WholeCase{R"({"v":1e400})", std::nullopt}, WholeCase{R"({"v":null})", std::nullopt},
                      WholeCase{R"({})", std::nullopt}));

TEST(ValueReadings, ApplyTheSameRulesToAValueInHand) {
  EXPECT_EQ(field::integralValue(boost::json::value(2.0)), 2);
  EXPECT_EQ(field::integralValue(boost::json::value(2.5)), std::nullopt);
  EXPECT_EQ(field::truncatedValue(boost::json::value(2.5)), 2);
  EXPECT_EQ(field::truncatedValue(boost::json::value(-2.5)), -2);
  EXPECT_EQ(field::truncatedValue(boost::json::value(std::uint64_t{1} << 63)), std::nullopt);
  EXPECT_EQ(field::truncatedValue(boost::json::value("3")), std::nullopt);
  EXPECT_EQ(field::integralValue(boost::json::value(nullptr)), std::nullopt);
}

class PresenceReading : public ::testing::TestWithParam<Case<bool>> {};
TEST_P(PresenceReading, IsAnyValueNullIncluded) {
  EXPECT_EQ(field::isPresent(object(GetParam().object), "v"), *GetParam().expected) << GetParam().object;
}
INSTANTIATE_TEST_SUITE_P(Cases, PresenceReading,
                         ::testing::Values(BoolCase{R"({})", false}, BoolCase{R"({"w":1})", false},
                                           BoolCase{R"({"v":null})", true}, BoolCase{R"({"v":0})", true},
                                           BoolCase{R"({"v":""})", true}, BoolCase{R"({"v":false})", true},
                                           BoolCase{R"({"v":[]})", true}, BoolCase{R"({"v":{}})", true}));

class BooleanReading : public ::testing::TestWithParam<BoolCase> {};
TEST_P(BooleanReading, AcceptsOnlyBooleans) {
  EXPECT_EQ(field::boolean(object(GetParam().object), "v"), GetParam().expected) << GetParam().object;
}
INSTANTIATE_TEST_SUITE_P(Cases, BooleanReading,
                         ::testing::Values(BoolCase{R"({"v":true})", true}, BoolCase{R"({"v":false})", false},
                                           BoolCase{R"({"v":1})", std::nullopt},
                                           BoolCase{R"({"v":0})", std::nullopt},
                                           BoolCase{R"({"v":"true"})", std::nullopt},
                                           BoolCase{R"({"v":null})", std::nullopt},
                                           BoolCase{R"({})", std::nullopt}));

class NumberReading : public ::testing::TestWithParam<NumberCase> {};
TEST_P(NumberReading, AcceptsAnyJsonNumber) {
  EXPECT_EQ(field::number(object(GetParam().object), "v"), GetParam().expected) << GetParam().object;
}
INSTANTIATE_TEST_SUITE_P(Cases, NumberReading,
                         ::testing::Values(NumberCase{R"({"v":5})", 5.0}, NumberCase{R"({"v":-2.5})", -2.5},
                                           NumberCase{R"({"v":1e300})", 1e300},
                                           NumberCase{R"({"v":18446744073709551615})", 18446744073709551615.0},
                                           NumberCase{R"({"v":"5"})", std::nullopt},
                                           NumberCase{R"({"v":true})", std::nullopt},
                                           NumberCase{R"({"v":null})", std::nullopt},
                                           NumberCase{R"({})", std::nullopt}));

}  // namespace
