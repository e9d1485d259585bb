#include "link/files/FileNames.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct NameCase {
  std::string announced;
  std::optional<std::string> stored;
};

class StorableName : public ::testing::TestWithParam<NameCase> {};

TEST_P(StorableName, KeepsOnlyALastComponentThatNamesAFile) {
  EXPECT_EQ(fileNames::storableName(GetParam().announced), GetParam().stored) << GetParam().announced;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StorableName,
    ::testing::Values(NameCase{"photo.jpg", "photo.jpg"}, NameCase{"a/b/c.txt", "c.txt"},
                      NameCase{"/etc/passwd", "passwd"}, NameCase{"a/b/", "b"},
                      NameCase{"a/b//", "b"}, NameCase{"../../.bashrc", ".bashrc"},
                      NameCase{"back\\slash.txt", "back\\slash.txt"}, NameCase{"", std::nullopt},
                      NameCase{"/", std::nullopt}, NameCase{"///", std::nullopt},
                      NameCase{".", std::nullopt}, NameCase{"..", std::nullopt},
                      NameCase{"a/..", std::nullopt}, NameCase{"a/../", std::nullopt},
                      NameCase{"dir/.", std::nullopt},
                      NameCase{std::string("evil\0.txt", 9), std::nullopt},
                      NameCase{std::string("a\0b/ok.txt", 10), "ok.txt"}));

TEST(ValidUtf8, ReplacesIllFormedSequencesOnly) {
  EXPECT_EQ(fileNames::validUtf8("caf\xc3\xa9.txt"), "caf\xc3\xa9.txt");
  EXPECT_EQ(fileNames::validUtf8("bad\xff.txt"), "bad\xef\xbf\xbd.txt");
  EXPECT_EQ(fileNames::validUtf8("cut\xe2\x82"), "cut\xef\xbf\xbd");
}

}  // namespace
