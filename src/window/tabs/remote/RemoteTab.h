#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

class AccessibilityWarningSection;
class QAbstractButton;
class QGridLayout;
class QShortcut;
struct RemoteButton;
class SettingsView;

// The Remote tab: media, volume and navigation buttons that send fixed commands to every connected
// phone, the keys that press the navigation buttons, and an inert list of those keys. While the window
// state says input synthesis is not available, the Accessibility warning card comes first. The keys
// act only while this tab is shown in the active window; each press sends one command. Main thread.
class RemoteTab : public QWidget {
  Q_OBJECT

 public:
  explicit RemoteTab(SettingsView& view, QWidget* parent = nullptr);

  AccessibilityWarningSection* accessibilityWarningSection() const { return warning_; }
  // The button of a row of RemoteButton::all(), by its index there.
  QAbstractButton* button(std::size_t index) const { return buttons_.at(index).first; }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool event(QEvent* event) override;

 private:
  QWidget* controlCard();
  QWidget* navigationCard();
  QWidget* shortcutsCard();
  // A bordered button with the symbol and title side by side, laid out at least 130 wide from the
  // leading edge, showing `help` as its tooltip; it has no key of its own.
  QAbstractButton* navButton(const QString& title, const QString& icon, const QString& help,
                             std::function<void()> action);
  void shortcutRow(QGridLayout* grid, const QString& key, const QString& description);
  // The button for row `index` of the table, with its key attached.
  QAbstractButton* tableButton(std::size_t index, QWidget* parent);
  QAbstractButton* symbolButton(const RemoteButton& entry, int iconSize, QWidget* parent);

  void followAccessibility();
  void updateShortcuts();
  void tintSymbols();

  SettingsView& view_;
  AccessibilityWarningSection* warning_ = nullptr;
  // Each table button with the size its symbol is drawn at.
  std::vector<std::pair<QAbstractButton*, int>> buttons_;
  std::vector<QShortcut*> shortcuts_;
};
