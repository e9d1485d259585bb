#pragma once

#include <QWidget>

#include <memory>

class EmptyStateView;
class HistoryStore;
class NotificationListModel;
class QLabel;
class QListView;
class QPushButton;
class QStackedWidget;
class SettingsView;

// The Notifications tab: the phone's latest notifications, each with an inline reply, and a footer
// with the count and "Clear All". It reads and writes the window state through the view. Main thread.
class NotificationsTab : public QWidget {
  Q_OBJECT

 public:
  explicit NotificationsTab(SettingsView& view, QWidget* parent = nullptr);

  QListView* list() const { return list_; }
  EmptyStateView* emptyState() const { return empty_; }
  QLabel* countLabel() const { return count_; }
  QPushButton* clearAllButton() const { return clearAll_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void followStore();
  void countChanged();

  SettingsView& view_;
  std::weak_ptr<HistoryStore> followed_;
  NotificationListModel* model_;
  QStackedWidget* content_;
  EmptyStateView* empty_;
  QListView* list_;
  QLabel* count_;
  QPushButton* clearAll_;
};
