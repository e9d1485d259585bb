#include "window/tabs/remote/RemoteControlHelp.h"

#include <QDir>
#include <QFileInfo>

namespace {
// build/src/tessaro is two levels below the source tree, a test binary at most three.
constexpr int sourceTreeDepth = 4;
}  // namespace

std::optional<QUrl> RemoteControlHelp::url(const QString& applicationDir) {
  auto withAnchor = [](const QString& file) {
    QUrl url = QUrl::fromLocalFile(QFileInfo(file).canonicalFilePath());
    url.setFragment(QString::fromLatin1(anchor));
    return url;
  };
  const QDir here(applicationDir);
  const QString installed = here.filePath(QStringLiteral("../share/doc/tessaro/README.md"));
  if (QFileInfo(installed).isFile()) return withAnchor(installed);

  // A source tree: the README beside the top CMakeLists.txt.
  QDir folder(here);
  for (int level = 0; level < sourceTreeDepth && folder.cdUp(); ++level) {
    if (QFileInfo(folder.filePath(QStringLiteral("README.md"))).isFile() &&
        QFileInfo(folder.filePath(QStringLiteral("CMakeLists.txt"))).isFile()) {
      return withAnchor(folder.filePath(QStringLiteral("README.md")));
    }
  }
  return std::nullopt;
}
