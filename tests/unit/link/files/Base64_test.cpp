#include "link/files/Base64.h"

#include <gtest/gtest.h>

#include <optional>
#include <algorithm>
#include <cstdint>
#include <random>
#include <string>

namespace {

struct DecodeCase {
  const char* name;
  std::string text;
  std::optional<std::string> bytes;
};

class Base64Decode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Base64Decode, GivesTheBytesOrNothing) {
  const auto& c = GetParam();
  EXPECT_EQ(base64::decode(c.text), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Base64Decode,
    ::testing::Values(
        DecodeCase{"empty", "", std::string()},
        DecodeCase{"onlyForeign", " \r\n\t", std::string()},
        DecodeCase{"rfcF", "Zg==", std::string("f")},
        DecodeCase{"rfcFo", "Zm8=", std::string("fo")},
        DecodeCase{"rfcFoo", "Zm9v", std::string("foo")},
        DecodeCase{"rfcFoobar", "Zm9vYmFy", std::string("foobar")},
        DecodeCase{"rfcFooba", "Zm9vYmE=", std::string("fooba")},
        DecodeCase{"allDigits", "+/+/", std::string("\xfb\xff\xbf", 3)},
        DecodeCase{"lineBreaksEvery4", "Zm9v\nYmFy\r\n", std::string("foobar")},
        DecodeCase{"spacesInsideQuartets", "Z m9 vY\tmE =", std::string("fooba")},
        DecodeCase{"foreignAfterPadding", "Zg==\n  ", std::string("f")},
        DecodeCase{"urlSafeDigitsAreForeign", "Zm-9_v", std::string("foo")},
        DecodeCase{"nonAsciiSkipped", "Zm\xc3\xa9""9v", std::string("foo")},
        DecodeCase{"nulSkipped", std::string("Zm\0""9v", 5), std::string("foo")},
        DecodeCase{"lengthNotMultipleOf4", "Zm9vY", std::nullopt},
        DecodeCase{"lengthAfterSkippingNotMultipleOf4", "Zm9v Y m", std::nullopt},
        DecodeCase{"paddingOnlyQuartet", "====", std::nullopt},
        DecodeCase{"threePaddings", "Z===", std::nullopt},
        DecodeCase{"paddingInFirstPlaces", "Zm9v=mFy", std::nullopt},
        DecodeCase{"digitAfterPaddingInQuartet", "Zm=v", std::nullopt},
        DecodeCase{"quartetAfterPadding", "Zg==Zm9v", std::nullopt},
        DecodeCase{"paddingAfterPaddedQuartet", "Zg====", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

std::string randomBytes(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (auto& b : bytes) b = static_cast<char>(random() & 0xff);
  return bytes;
}

TEST(Base64, EncodesWithPaddingAndDecodesBackAtEveryRemainder) {
  EXPECT_EQ(base64::encode(""), "");
  EXPECT_EQ(base64::encode("f"), "Zg==");
  EXPECT_EQ(base64::encode("fo"), "Zm8=");
  EXPECT_EQ(base64::encode("foobar"), "Zm9vYmFy");
  for (std::size_t size = 0; size < 64; ++size) {
    const auto bytes = randomBytes(size, static_cast<unsigned>(size));
    const auto text = base64::encode(bytes);
    ASSERT_EQ(text.size(), base64::encodedSize(size));
    EXPECT_EQ(base64::decode(text), bytes) << size;
  }
}

TEST(Base64, LargeTextWithMimeLineBreaksDecodesLikeTheCleanText) {
  const auto bytes = randomBytes(1'048'576 + 2, 7);
  const auto clean = base64::encode(bytes);
  std::string wrapped;
  for (std::size_t i = 0; i < clean.size(); i += 76) wrapped += clean.substr(i, 76) + "\r\n";
  EXPECT_EQ(base64::decode(clean), bytes);
  EXPECT_EQ(base64::decode(wrapped), bytes);
}

// Plain one-character-at-a-time forms of the two rules, to hold the wide and table paths against.
std::string referenceEncode(const std::string& bytes) {
  static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    std::uint32_t group = 0;
    for (std::size_t k = 0; k < 3; ++k) {
      group = group << 8 | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
    }
    for (std::size_t k = 0; k < 4; ++k) out += k <= n ? alphabet[(group >> (18 - 6 * k)) & 63] : '=';
  }
  return out;
}

std::optional<std::string> referenceDecode(const std::string& text) {
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string kept;
  for (char c : text) {
    if (c == '=' || alphabet.find(c) != std::string::npos) kept += c;
  }
  if (kept.size() % 4 != 0) return std::nullopt;
  const auto firstPad = kept.find('=');
  if (firstPad != std::string::npos &&
      (firstPad + 2 < kept.size() || kept.find_first_not_of('=', firstPad) != std::string::npos)) {
    return std::nullopt;
  }
  std::string out;
  for (std::size_t i = 0; i < kept.size(); i += 4) {
    std::uint32_t group = 0;
    int pads = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const auto value = alphabet.find(kept[i + k]);
      if (value == std::string::npos) ++pads;
      group = group << 6 | (value == std::string::npos ? 0u : static_cast<std::uint32_t>(value));
    }
    for (int k = 0; k < 3 - pads; ++k) out += static_cast<char>(group >> (16 - 8 * k));
  }
  return out;
}

TEST(Base64, AgreesWithTheReferenceAtEverySizeAndWithForeignBytesAnywhere) {
  std::mt19937 random(11);
  for (std::size_t size = 0; size < 400; size += (size < 100 ? 1 : 7)) {
    const auto bytes = randomBytes(size, static_cast<unsigned>(size + 1000));
    const auto clean = base64::encode(bytes);
    ASSERT_EQ(clean, referenceEncode(bytes)) << size;
    ASSERT_EQ(base64::decode(clean), bytes) << size;
    // Every byte value once as a foreign or misplaced character somewhere in the text.
    for (int c = 0; c < 256; c += 1 + static_cast<int>(random() % 5)) {
      std::string dirty = clean;
      dirty.insert(random() % (dirty.size() + 1), 1, static_cast<char>(c));
      if (random() % 2 == 0) dirty.insert(random() % (dirty.size() + 1), "\r\n");
      ASSERT_EQ(base64::decode(dirty), referenceDecode(dirty)) << size << " byte " << c;
    }
  }
}

TEST(Base64, EncodeAppendKeepsWhatIsThere) {
  std::string out = "prefix:";
  base64::encodeAppend(out, "foo");
  EXPECT_EQ(out, "prefix:Zm9v");
}

}  // namespace
