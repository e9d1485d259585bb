#include "app/system/DescriptorLimit.h"

#include "platform/Log.h"

#include <sys/resource.h>

#include <cerrno>
#include <string>
#include <system_error>

void raiseDescriptorLimit() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == limit.rlim_max) return;
  const rlim_t before = limit.rlim_cur;
  limit.rlim_cur = limit.rlim_max;
  if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) {
    platform::log("[Tessaro] Could not raise the limit of open files from " + std::to_string(before) + ": " +
                  std::generic_category().message(errno));
  }
}
