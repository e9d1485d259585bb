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

struct FitCase {
  std::string name;
  std::size_t maxBytes;
  std::string suffix;
  std::string fitted;
};

class FittedName : public ::testing::TestWithParam<FitCase> {};

TEST_P(FittedName, CutsBeforeTheExtensionBetweenCharacters) {
  const auto& c = GetParam();
  const std::string fitted = fileNames::fittedName(c.name, c.maxBytes, c.suffix);
  EXPECT_EQ(fitted, c.fitted);
  EXPECT_LE(fitted.size(), c.maxBytes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FittedName,
    ::testing::Values(FitCase{"report.pdf", 255, "", "report.pdf"},
                      FitCase{"report.pdf", 10, "", "report.pdf"},
                      FitCase{"report.pdf", 9, "", "repor.pdf"},
                      FitCase{"report.pdf", 255, " (2)", "report (2).pdf"},
                      FitCase{"report.pdf", 12, " (2)", "repo (2).pdf"},
                      FitCase{"archive.tar.gz", 10, "", "archive.gz"},
                      FitCase{"noextension", 5, "", "noext"},
                      FitCase{"two words.txt", 8, "", "two.txt"},
                      FitCase{"a  b.txt", 10, " (1)", "a (1).txt"},
                      FitCase{"trailing .txt", 255, "", "trailing .txt"},
                      FitCase{".bashrc", 4, "", ".bas"},
                      FitCase{".bashrc", 255, " (1)", ".bashrc (1)"},
                      // "é" as one code point (2 bytes) and as e + combining acute (3 bytes): never split.
                      FitCase{"caf\xC3\xA9s.txt", 9, "", "caf\xC3\xA9.txt"},
                      FitCase{"caf\xC3\xA9s.txt", 8, "", "caf.txt"},
                      FitCase{"caf\xC3\xA9s.txt", 7, "", "caf.txt"},
                      FitCase{"cafe\xCC\x81s.txt", 9, "", "caf.txt"},
                      FitCase{"cafe\xCC\x81s.txt", 10, "", "cafe\xCC\x81.txt"},
                      // A tail too long to be an extension is cut like the rest.
                      FitCase{"notes.from the whole meeting", 12, "", "notes.from t"},
                      FitCase{"a.verylongextension", 8, "", "a.verylo"}));

}  // namespace
