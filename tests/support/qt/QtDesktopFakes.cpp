#include "support/qt/QtDesktopFakes.h"

#include "platform/Services.h"
#include "support/InstallFakes.h"

QtDesktopFakes::QtDesktopFakes(platform::Workspace::ActivationPolicy initialPolicy) : workspace(initialPolicy) {
  installFakes(*this);
  platform::services().workspace = &workspace;
}

QtDesktopFakes::~QtDesktopFakes() { platform::services() = platform::Services{}; }
