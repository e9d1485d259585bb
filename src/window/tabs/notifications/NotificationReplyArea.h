#pragma once

#include "state/Uuid.h"

#include <QWidget>

#include <string>

class QLineEdit;
class QPushButton;
class SettingsView;

// The reply part of one notification row: the "Reply" button, or, while the window's `replyingTo`
// names this row, the reply field with "Send" and "Cancel". The field edits the window's one
// `replyText`; Return in it sends nothing. Main thread.
class NotificationReplyArea : public QWidget {
  Q_OBJECT

 public:
  explicit NotificationReplyArea(SettingsView& view, QWidget* parent = nullptr);

  // The row this area belongs to now, and whether its field is open.
  void setRow(const Uuid& id, std::string replyKey, bool open);
  bool isOpen() const { return open_; }
  // What the row shows, told by a screen reader with each of the area's controls.
  void setRowDescription(const QString& description);
  static int heightFor(bool open);

  QPushButton* replyButton() const { return reply_; }
  QLineEdit* field() const { return field_; }
  QPushButton* sendButton() const { return send_; }
  QPushButton* cancelButton() const { return cancel_; }

 private:
  void send();

  SettingsView& view_;
  Uuid id_{};
  std::string replyKey_;
  bool open_ = false;
  QPushButton* reply_;
  QWidget* editor_;
  QLineEdit* field_;
  QPushButton* send_;
  QPushButton* cancel_;
};
