#pragma once

#include <QAbstractListModel>

class SettingsView;

// The open thread's messages, oldest first, as the window state's activeMessages holds them. A new
// log or another thread is a reset; the list view keeps or moves its position by the count rule.
class MessageListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  // BodyLengthRole: the body's length in bytes, read without converting the text.
  enum Role { BodyRole = Qt::UserRole + 1, TimeRole, SentRole, DateRole, BodyLengthRole };

  explicit MessageListModel(SettingsView& view, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 Q_SIGNALS:
  // After a reset: the message count before and after it.
  void messagesReplaced(int previousCount, int count);

 private:
  void reset();

  SettingsView& view_;
  int count_ = 0;
};
