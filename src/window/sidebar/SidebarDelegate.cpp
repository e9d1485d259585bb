#include "window/sidebar/SidebarDelegate.h"

#include "window/sidebar/SidebarModel.h"
#include "window/widgets/Symbol.h"

#include <QPainter>
#include <QWidget>

void SidebarDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  option->decorationSize = QSize(18, 18);
  // The symbol in the row's text colour, so that it stays legible on the selection.
  const bool selected = option->state & QStyle::State_Selected;
  const QColor colour = option->palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
  const qreal ratio = option->widget != nullptr ? option->widget->devicePixelRatioF() : 1.0;
  option->icon = QIcon(Symbol::tinted(index.data(SidebarModel::SymbolRole).toString(), colour, 18, ratio));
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

void SidebarDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyledItemDelegate::paint(painter, option, index);
  if (!(option.state & QStyle::State_HasFocus)) return;
  // The style's dotted focus frame is lost on the selection's colour: a ring in the selected text's
  // colour stands out on it.
  const bool selected = option.state & QStyle::State_Selected;
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setPen(QPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Highlight), 2));
  painter->setBrush(Qt::NoBrush);
  painter->drawRoundedRect(QRectF(option.rect).adjusted(2, 2, -2, -2), 4, 4);
  painter->restore();
}
