#include "window/tabs/remote/RemoteControlHelp.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

void touch(const QString& path) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

TEST(RemoteControlHelp, FindsTheInstalledReadmeElseTheSourceTreesWithTheAnchor) {
  struct Row {
    const char* what;
    std::vector<const char*> files;
    const char* applicationDir;
    std::optional<const char*> readme;
  };
  const Row rows[] = {
      {"installed", {"usr/share/doc/tessaro/README.md"}, "usr/bin", "usr/share/doc/tessaro/README.md"},
      {"installed wins over a source tree",
       {"usr/share/doc/tessaro/README.md", "README.md", "CMakeLists.txt"},
       "usr/bin",
       "usr/share/doc/tessaro/README.md"},
      {"build folder of a source tree", {"src/README.md", "src/CMakeLists.txt"}, "src/build/src", "src/README.md"},
      {"test binary of a build folder", {"README.md", "CMakeLists.txt"}, "build/tests", "README.md"},
      {"a README that is no source tree's", {"README.md"}, "build/src", std::nullopt},
      {"source tree too far up", {"README.md", "CMakeLists.txt"}, "a/b/c/d/e", std::nullopt},
      {"nothing", {}, "usr/bin", std::nullopt},
  };
  for (const Row& row : rows) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    for (const char* file : row.files) touch(root.filePath(QString::fromLatin1(file)));
    QDir().mkpath(root.filePath(QString::fromLatin1(row.applicationDir)));
    const auto url = RemoteControlHelp::url(root.filePath(QString::fromLatin1(row.applicationDir)));
    if (!row.readme) {
      EXPECT_FALSE(url) << row.what;
      continue;
    }
    ASSERT_TRUE(url) << row.what;
    EXPECT_EQ(url->toLocalFile(), QFileInfo(root.filePath(QString::fromLatin1(*row.readme))).canonicalFilePath())
        << row.what;
    EXPECT_EQ(url->fragment(), QStringLiteral("remote-control")) << row.what;
  }
}

}  // namespace
