#pragma once

#include <string>

namespace platform {
class QSettingsDefaults;
}

// `tessaro --approve ADDRESS` (the address in canonical form): hands it to the running instance, or
// writes it to the setting itself, then reads the setting back. Gives the exit status: failure, with a
// line on standard error, when the approval did not reach the settings file.
int runApproveCommand(const std::string& address, platform::QSettingsDefaults& defaults);
