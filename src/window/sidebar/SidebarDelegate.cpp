#include "window/sidebar/SidebarDelegate.h"

void SidebarDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  option->decorationSize = QSize(18, 18);
  if (!showLabels_) {
    option->text.clear();
    option->features &= ~QStyleOptionViewItem::HasDisplay;
  }
}

QSize SidebarDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  size.setHeight(std::max(size.height(), 30));
  return size;
}
