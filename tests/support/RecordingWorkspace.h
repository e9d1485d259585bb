#pragma once

#include "platform/Workspace.h"

#include <filesystem>
#include <string>
#include <vector>

// Records what the application asks of the desktop. Every URL opens; the notification settings open
// unless `notificationSettingsOpen` says otherwise; the activation policy is the last one set.
class RecordingWorkspace final : public platform::Workspace {
 public:
  explicit RecordingWorkspace(ActivationPolicy initialPolicy = ActivationPolicy::regular,
                              bool notificationSettingsOpen = true)
      : initialPolicy_(initialPolicy), notificationSettingsOpen_(notificationSettingsOpen) {}

  bool openUrl(const std::string& url) override {
    opened.push_back(url);
    return true;
  }
  void revealFile(const std::filesystem::path& file) override { revealed.push_back(file); }
  bool openNotificationSettings() override {
    ++notificationSettingsOpened;
    return notificationSettingsOpen_;
  }
  void setActivationPolicy(ActivationPolicy policy) override { policies.push_back(policy); }
  ActivationPolicy activationPolicy() const override {
    return policies.empty() ? initialPolicy_ : policies.back();
  }

  std::vector<std::string> opened;
  std::vector<std::filesystem::path> revealed;
  int notificationSettingsOpened = 0;
  std::vector<ActivationPolicy> policies;

 private:
  ActivationPolicy initialPolicy_;
  bool notificationSettingsOpen_;
};
