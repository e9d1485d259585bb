#include "app/instance/ApproveCommand.h"

#include "app/instance/InstanceClient.h"
#include "platform/linux/QSettingsDefaults.h"

#include <QFile>

#include <algorithm>
#include <cstdlib>
#include <iostream>

namespace {

const std::string approvedKey = "approvedPhones";

bool isListed(const platform::QSettingsDefaults& defaults, const std::string& address) {
  const auto approved = defaults.stringList(approvedKey);
  return std::find(approved.begin(), approved.end(), address) != approved.end();
}

// With no instance running: the setting alone, read by the next start.
bool remember(platform::QSettingsDefaults& defaults, const std::string& address) {
  auto approved = defaults.stringList(approvedKey);
  if (std::find(approved.begin(), approved.end(), address) != approved.end()) return true;
  approved.push_back(address);
  return defaults.setStringList(approvedKey, approved);
}

}  // namespace

int runApproveCommand(const std::string& address, platform::QSettingsDefaults& defaults) {
  const bool stored = InstanceClient::isRunning() && InstanceClient::approvePeer(QString::fromStdString(address))
                          ? isListed(defaults, address)  // the instance wrote it; this start reads the file afresh
                          : remember(defaults, address);
  if (stored) return EXIT_SUCCESS;
  std::cerr << "tessaro: the approval of " << address << " could not be stored in "
            << QFile::encodeName(defaults.path()).toStdString() << "\n";
  return EXIT_FAILURE;
}
