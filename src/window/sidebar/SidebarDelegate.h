#pragma once

#include <QStyledItemDelegate>

// Draws a sidebar row as its symbol beside its title, or as the symbol alone while the window is too
// narrow for labels. The row's text stays in the model either way, for screen readers. While the list
// has the keyboard focus its current row carries a ring, so that the focus shows on a selected row too.
class SidebarDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void setShowLabels(bool show) { showLabels_ = show; }
  bool showLabels() const { return showLabels_; }

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  bool showLabels_ = true;
};
