#pragma once

#include "state/Cancellable.h"
#include "state/SimInfo.h"

#include <QWidget>

#include <vector>

class MessageListModel;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QPropertyAnimation;
class QToolButton;
class SettingsView;

// The open thread: a header with the name, the address and the SIM choice; the messages as bubbles,
// kept scrolled to the newest; the compose field and the send button. Main thread.
class MessageThreadView : public QWidget {
  Q_OBJECT

 public:
  explicit MessageThreadView(SettingsView& view, QWidget* parent = nullptr);

  QListView* messageList() const { return list_; }
  QLabel* nameLabel() const { return name_; }
  // The display name as a whole; the label shows it elided to its width.
  const QString& fullName() const { return fullName_; }
  QLabel* addressLabel() const { return address_; }
  QLabel* noSimLabel() const { return noSim_; }
  QComboBox* simPicker() const { return simPicker_; }
  QLineEdit* composeField() const { return compose_; }
  QToolButton* sendButton() const { return send_; }
  QLabel* emptyThreadLabel() const { return empty_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  QWidget* buildHeader();
  QWidget* buildCompose();
  void updateHeader();
  void elideName();
  void updateSims(const std::vector<SimInfo>& sims);
  void updateSimSelection();
  void updateCompose();
  void messagesReplaced(int previousCount, int count);
  void scrollToNewest(bool animated);
  void setPosition(int value);

  SettingsView& view_;
  MessageListModel* model_;
  QLabel* name_ = nullptr;
  QString fullName_;
  QLabel* address_ = nullptr;
  QLabel* noSim_ = nullptr;
  QComboBox* simPicker_ = nullptr;
  QListView* list_ = nullptr;
  QLabel* empty_ = nullptr;
  QLineEdit* compose_ = nullptr;
  QToolButton* send_ = nullptr;
  QPropertyAnimation* scroll_ = nullptr;
  int keptPosition_ = 0;
  bool pinnedToNewest_ = false;
  bool positioning_ = false;
  std::vector<SimInfo> sims_;
  Cancellable simSubscription_;
};
