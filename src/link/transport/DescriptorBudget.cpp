#include "link/transport/DescriptorBudget.h"

#include <dirent.h>
#include <sys/resource.h>

namespace transport {

bool descriptorsRunningLow(std::size_t reserve) {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return false;
  DIR* folder = ::opendir("/proc/self/fd");
  if (folder == nullptr) return true;  // not even one descriptor left to read the folder with
  std::size_t open = 0;
  while (const dirent* entry = ::readdir(folder)) {
    if (entry->d_name[0] != '.') ++open;
  }
  ::closedir(folder);
  return open + reserve >= limit.rlim_cur;
}

}  // namespace transport
