#pragma once

#include "window/tabs/remote/RoundedPanel.h"

class QLabel;
class QPushButton;
class SettingsView;

// The orange card that says input synthesis is not available: it opens README's section on remote
// control and reads the trust state again, never with a prompt. Whoever places it decides when it is
// shown; the card itself does not look at the state. Main thread.
class AccessibilityWarningSection : public RoundedPanel {
  Q_OBJECT

 public:
  explicit AccessibilityWarningSection(SettingsView& view, QWidget* parent = nullptr);

  QPushButton* openSettingsButton() const { return openSettings_; }
  QPushButton* refreshButton() const { return refresh_; }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void openSystemSettings();
  void refreshStatus();
  void drawSymbol();

  SettingsView& view_;
  QLabel* symbol_;
  QPushButton* openSettings_;
  QPushButton* refresh_;
};
