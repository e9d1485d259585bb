#pragma once

#include <QWidget>

#include <memory>

class FileTransferListModel;
class HistoryHeader;
class HistoryStore;
class QListView;
class SettingsView;

// The File Drop tab: files sent and received, and "Send Files..." to send more. It reads the store
// through the view and sends through the phone link. Main thread.
class FileDropTab : public QWidget {
  Q_OBJECT

 public:
  explicit FileDropTab(SettingsView& view, QWidget* parent = nullptr);

  HistoryHeader* header() const { return header_; }
  QListView* list() const { return list_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void followStore();
  void selectFileAndSend();

  SettingsView& view_;
  std::weak_ptr<HistoryStore> followed_;
  FileTransferListModel* model_;
  HistoryHeader* header_;
  QListView* list_;
};
