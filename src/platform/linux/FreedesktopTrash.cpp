#include "platform/linux/FreedesktopTrash.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace platform {

namespace {

class Remover {
 public:
  std::optional<std::string> failure;

  // Removes the entry `name` of the open folder `parent`. Every folder is opened relative to its
  // parent with O_NOFOLLOW, so a link swapped in for a folder on the way down is never entered.
  void removeEntry(int parent, const std::string& name, const std::string& shownPath) {
    struct stat info {};
    if (::fstatat(parent, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT) fail(shownPath, errno);
      return;
    }
    if (S_ISDIR(info.st_mode)) {
      emptyFolder(parent, name, shownPath, info.st_mode);
      if (::unlinkat(parent, name.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT) fail(shownPath, errno);
    } else if (::unlinkat(parent, name.c_str(), 0) != 0 && errno != ENOENT) {
      fail(shownPath, errno);
    }
  }

  // Removes everything inside the folder `name` of `parent`.
  void emptyFolder(int parent, const std::string& name, const std::string& shownPath, mode_t mode) {
    int folder = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0 && errno == EACCES) {
      // A trashed read-only folder is still the user's to delete: let its owner in first.
      ::fchmodat(parent, name.c_str(), (mode & 07777) | S_IRWXU, 0);
      folder = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    }
    if (folder < 0) {
      fail(shownPath, errno);
      return;
    }
    struct stat info {};
    if (::fstat(folder, &info) == 0 && (info.st_mode & S_IWUSR) == 0)
      ::fchmod(folder, (info.st_mode & 07777) | S_IRWXU);
    DIR* listing = ::fdopendir(folder);
    if (listing == nullptr) {
      fail(shownPath, errno);
      ::close(folder);
      return;
    }
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(listing)) {
      const std::string child = entry->d_name;
      if (child != "." && child != "..") names.push_back(child);
    }
    for (const std::string& child : names) removeEntry(::dirfd(listing), child, shownPath + "/" + child);
    ::closedir(listing);
  }

 private:
  void fail(const std::string& path, int error) {
    if (!failure) failure = "Could not delete " + path + ": " + std::strerror(error);
  }
};

}  // namespace

std::optional<std::string> emptyFreedesktopTrash(const std::filesystem::path& trash) {
  // The trash itself may be a link the user made (to another disk); only what is inside is not followed.
  const int root = ::open(trash.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (root < 0) {
    if (errno == ENOENT) return std::nullopt;
    return "Could not open the trash " + trash.string() + ": " + std::strerror(errno);
  }
  Remover remover;
  for (const char* folder : {"files", "info"}) {
    struct stat info {};
    if (::fstatat(root, folder, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISDIR(info.st_mode)) {
      if (!remover.failure)
        remover.failure = "The trash folder " + (trash / folder).string() + " is not a folder";
      continue;
    }
    remover.emptyFolder(root, folder, (trash / folder).string(), info.st_mode);
  }
  // Sizes of trashed folders that are gone now.
  if (::unlinkat(root, "directorysizes", 0) != 0 && errno != ENOENT && !remover.failure) {
    remover.failure = "Could not delete " + (trash / "directorysizes").string() + ": " + std::strerror(errno);
  }
  ::close(root);
  return remover.failure;
}

}  // namespace platform
