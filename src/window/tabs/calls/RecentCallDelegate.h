#pragma once

#include <QStyledItemDelegate>

// Paints a recent-call row: the call type's symbol (red for a missed call), the name over the number,
// and the relative date at the trailing edge; or the secondary "No recent calls" text. Everything it
// paints comes from the model's roles, so assistive tools read the same texts. Main thread.
class RecentCallDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  static QFont nameFont();
  static QFont numberFont();
  static QFont dateFont();
};
