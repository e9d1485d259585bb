#pragma once

#include <QStyledItemDelegate>

// Paints a conversation row (gradient avatar with initials, name, relative date, one-line preview, the
// open thread's row tinted blue) and the new-message row (paper plane, "New message to", the query).
class ConversationRowDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  void paintNewMessage(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
  void paintConversation(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
};
