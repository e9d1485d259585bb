#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

class AccessibilityWarningSection;
class QAbstractButton;
class QGridLayout;
class QScrollArea;
class ReflowingColumns;
struct RemoteButton;
class SettingsView;

// The Remote tab: media, volume and navigation buttons that send fixed commands to every connected
// phone, the keys that press the navigation buttons, and an inert list of those keys. While the window
// state says input synthesis is not available, the Accessibility warning card comes first. The keys
// act only while the keyboard focus is inside the tab's page (the page itself is a focus stop), so
// that they never take the arrows, Tab or Space from the sidebar; each press sends one command.
// Ctrl+Tab and Ctrl+Shift+Tab move the focus from button to button and out of the page, and Space or
// Return on a focused button presses that button alone. Cards too wide for the page move their
// columns onto further lines. Main thread.
class RemoteTab : public QWidget {
  Q_OBJECT

 public:
  explicit RemoteTab(SettingsView& view, QWidget* parent = nullptr);

  AccessibilityWarningSection* accessibilityWarningSection() const { return warning_; }
  // The button of a row of RemoteButton::all(), by its index there.
  QAbstractButton* button(std::size_t index) const { return buttons_.at(index).first; }
  // The scrolling page: the focus stop the keys act from.
  QScrollArea* page() const { return scroll_; }

 protected:
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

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

  void addShortcuts();
  // Space and Return go to a focused button of the page rather than to the keys of the table.
  void letButtonsTakeTheirKeys();
  void moveFocus(bool forward);
  void reflowCards();
  void followAccessibility();
  void tintSymbols();

  SettingsView& view_;
  QScrollArea* scroll_ = nullptr;
  AccessibilityWarningSection* warning_ = nullptr;
  ReflowingColumns* controlColumns_ = nullptr;
  ReflowingColumns* navigationColumns_ = nullptr;
  // Each table button with the size its symbol is drawn at.
  std::vector<std::pair<QAbstractButton*, int>> buttons_;
};
