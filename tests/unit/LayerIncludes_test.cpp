// The layers' rule of dependency, read from the sources: a lower layer never includes a higher one,
// and the core never includes Qt.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct LayerRule {
  const char* folder;   // below src/
  bool recursive;       // false: the folder's own files, not its subfolders
  const char* forbidden;  // an ECMAScript pattern for what follows "#include "
};

const LayerRule rules[] = {
    {"window", true, R"re("app/)re"},
    {"state", true, R"re([<"](Q|qt|app/|window/|platform/linux/|link/))re"},
    {"link", true, R"re([<"](Q|qt|app/|window/|platform/linux/))re"},
    {"platform", false, R"re([<"](Q|qt|app/|window/|platform/linux/|link/|state/))re"},
    {"platform/linux", true, R"re("(app|window)/)re"},
};

fs::path sourceRoot() {
  const char* dir = std::getenv("TESSARO_SOURCE_DIR");
  return dir != nullptr ? fs::path(dir) / "src" : fs::path();
}

std::vector<fs::path> sourcesOf(const fs::path& folder, bool recursive) {
  std::vector<fs::path> files;
  auto take = [&files](const fs::directory_entry& entry) {
    const auto extension = entry.path().extension();
    if (entry.is_regular_file() && (extension == ".h" || extension == ".cpp")) files.push_back(entry.path());
  };
  if (recursive) {
    for (const auto& entry : fs::recursive_directory_iterator(folder)) take(entry);
  } else {
    for (const auto& entry : fs::directory_iterator(folder)) take(entry);
  }
  return files;
}

// Each offending line as "file:line: text".
std::vector<std::string> offendingIncludes(const fs::path& file, const std::regex& forbidden) {
  static const std::regex include(R"re(^\s*#\s*include\s*(.*)$)re");
  std::vector<std::string> found;
  std::ifstream in(file);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    std::smatch match;
    if (std::regex_match(line, match, include) && std::regex_search(match[1].str(), forbidden,
                                                                     std::regex_constants::match_continuous)) {
      found.push_back(file.string() + ":" + std::to_string(number) + ": " + line);
    }
  }
  return found;
}

TEST(LayerIncludes, NoLayerIncludesALayerAboveItNorTheCoreQt) {
  const fs::path root = sourceRoot();
  ASSERT_TRUE(fs::is_directory(root / "window")) << "TESSARO_SOURCE_DIR does not lead to the sources";
  for (const LayerRule& rule : rules) {
    SCOPED_TRACE(rule.folder);
    const auto files = sourcesOf(root / rule.folder, rule.recursive);
    EXPECT_FALSE(files.empty());
    const std::regex forbidden(rule.forbidden);
    std::vector<std::string> offending;
    for (const auto& file : files) {
      const auto found = offendingIncludes(file, forbidden);
      offending.insert(offending.end(), found.begin(), found.end());
    }
    EXPECT_TRUE(offending.empty()) << [&offending] {
      std::string text;
      for (const auto& line : offending) text += line + "\n";
      return text;
    }();
  }
}

// The check itself: a line of each forbidden kind is found, a lookalike is not.
TEST(LayerIncludes, FindsForbiddenIncludesAndOnlyThose) {
  const fs::path file = fs::temp_directory_path() / "tessaro_layer_includes_probe.cpp";
  {
    std::ofstream out(file);
    out << "#include \"app/AppDelegate.h\"\n"
           "  #  include <QWidget>\n"
           "#include \"platform/Log.h\"\n"
           "#include <queue>\n"
           "// #include \"app/commented.h\" is prose\n"
           "#include \"window/happy/app/x.h\"\n";
  }
  const auto inWindow = offendingIncludes(file, std::regex(rules[0].forbidden));
  const auto inLink = offendingIncludes(file, std::regex(rules[2].forbidden));
  fs::remove(file);
  ASSERT_EQ(inWindow.size(), 1u);
  EXPECT_NE(inWindow[0].find(":1: "), std::string::npos);
  ASSERT_EQ(inLink.size(), 3u);  // app/, <QWidget> and window/; <queue> is the standard library
  EXPECT_NE(inLink[1].find(":2: "), std::string::npos);
}

}  // namespace
