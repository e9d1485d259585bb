#pragma once

#include "state/Cancellable.h"
#include "state/SimInfo.h"

#include <QWidget>

#include <cstdint>
#include <optional>
#include <vector>

class ConversationListPane;
class MessageThreadView;
class QStackedWidget;
class SettingsView;
class SymbolPlaceholder;

// The Messages tab: the conversation list with search beside the open thread or a placeholder. While
// it is displayed it follows the SIM list and the two histories, and each time it comes on screen it
// asks the phone for both histories. It reads and writes the window state through the view. Main
// thread.
class MessagesTab : public QWidget {
  Q_OBJECT

 public:
  explicit MessagesTab(SettingsView& view, QWidget* parent = nullptr);
  ~MessagesTab() override;

  ConversationListPane* listPane() const { return listPane_; }
  MessageThreadView* thread() const { return thread_; }
  bool showsThread() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void updateDetail();
  void startObserving();
  void stopObserving();

  SettingsView& view_;
  ConversationListPane* listPane_;
  QStackedWidget* detail_;
  SymbolPlaceholder* placeholder_;
  MessageThreadView* thread_;
  Cancellable simSubscription_;
  std::optional<std::vector<SimInfo>> lastSims_;
  std::vector<std::uint64_t> observers_;
};
