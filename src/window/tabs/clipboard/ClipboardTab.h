#pragma once

#include <QWidget>

#include <memory>

class ClipboardListModel;
class HistoryHeader;
class HistoryStore;
class QLabel;
class QListView;
class QStackedWidget;
class SettingsView;

// The Clipboard tab: texts received from the phone's clipboard, each to copy back, and sending the
// computer's clipboard to the phone. It reads the store through the view. Main thread.
class ClipboardTab : public QWidget {
  Q_OBJECT

 public:
  explicit ClipboardTab(SettingsView& view, QWidget* parent = nullptr);

  HistoryHeader* header() const { return header_; }
  QListView* list() const { return list_; }
  QWidget* emptyState() const { return empty_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void followStore();
  void sendCurrentClipboard();
  void countChanged();
  void drawEmptySymbol();

  SettingsView& view_;
  std::weak_ptr<HistoryStore> followed_;
  ClipboardListModel* model_;
  HistoryHeader* header_;
  QStackedWidget* content_;
  QWidget* empty_;
  QLabel* emptySymbol_;
  QListView* list_;
};
