#include "window/tabs/calls/RecentCallDelegate.h"

#include "window/tabs/calls/RecentCallsModel.h"
#include "window/widgets/Symbol.h"
#include "window/widgets/SystemColors.h"
#include "window/widgets/TextStyle.h"

#include <QApplication>
#include <QPainter>

namespace {
constexpr int horizontalPadding = 12;
constexpr int verticalPadding = 6;
constexpr int spacing = 8;
constexpr int symbolSize = 16;
}  // namespace

QFont RecentCallDelegate::nameFont() {
  QFont font = textStyleFont(TextStyle::body);
  font.setWeight(QFont::Medium);
  return font;
}

QFont RecentCallDelegate::numberFont() { return textStyleFont(TextStyle::subheadline); }

QFont RecentCallDelegate::dateFont() { return textStyleFont(TextStyle::caption); }

QSize RecentCallDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  if (index.data(RecentCallsModel::isPlaceholderRole).toBool()) {
    return {option.rect.width(), QFontMetrics(textStyleFont(TextStyle::body)).height() + 2 * 12};
  }
  const int lines = QFontMetrics(nameFont()).height() + 2 + QFontMetrics(numberFont()).height();
  return {option.rect.width(), lines + 2 * verticalPadding};
}

void RecentCallDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  const QPalette& palette = option.palette;
  QColor background = palette.color(QPalette::Base);
  QRect area = option.rect.adjusted(horizontalPadding, 0, -horizontalPadding, 0);

  if (index.data(RecentCallsModel::isPlaceholderRole).toBool()) {
    painter->setFont(textStyleFont(TextStyle::body));
    painter->setPen(SystemColors::secondaryLabel(palette.color(QPalette::Text), background));
    painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter, index.data(Qt::DisplayRole).toString());
    painter->restore();
    return;
  }

  // A row is a button: a faint tint under the pointer, a stronger one while pressed or focused.
  if (option.state & (QStyle::State_MouseOver | QStyle::State_HasFocus)) {
    const qreal strength = (option.state & QStyle::State_Sunken) ? 0.25 : 0.12;
    const QColor tint = SystemColors::withOpacity(SystemColors::accent(palette), strength);
    painter->fillRect(option.rect, tint);
    background = ReadableColour::blended(tint, background);
  }
  const QColor secondary = SystemColors::secondaryLabel(palette.color(QPalette::Text), background);

  const QColor primary = palette.color(QPalette::Text);
  const QColor symbolColour =
      index.data(RecentCallsModel::isMissedRole).toBool() ? SystemColors::red() : primary;
  const QPixmap symbol = Symbol::tinted(index.data(RecentCallsModel::symbolRole).toString(), symbolColour,
                                        symbolSize, painter->device()->devicePixelRatioF());
  painter->drawPixmap(QPoint(area.left(), area.center().y() - symbolSize / 2 + 1), symbol);
  area.setLeft(area.left() + symbolSize + spacing);

  const QString date = index.data(RecentCallsModel::dateTextRole).toString();
  const QFontMetrics dateMetrics(dateFont());
  const int dateWidth = dateMetrics.horizontalAdvance(date);
  painter->setFont(dateFont());
  painter->setPen(secondary);
  painter->drawText(QRect(area.right() - dateWidth, area.top(), dateWidth, area.height()),
                    Qt::AlignRight | Qt::AlignVCenter, date);
  area.setRight(area.right() - dateWidth - spacing);

  const QFontMetrics nameMetrics(nameFont());
  const QFontMetrics numberMetrics(numberFont());
  const int textHeight = nameMetrics.height() + 2 + numberMetrics.height();
  const int top = area.top() + (area.height() - textHeight) / 2;
  painter->setFont(nameFont());
  painter->setPen(primary);
  painter->drawText(QRect(area.left(), top, area.width(), nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                    nameMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, area.width()));
  painter->setFont(numberFont());
  painter->setPen(secondary);
  painter->drawText(
      QRect(area.left(), top + nameMetrics.height() + 2, area.width(), numberMetrics.height()),
      Qt::AlignLeft | Qt::AlignVCenter,
      numberMetrics.elidedText(index.data(RecentCallsModel::numberRole).toString(), Qt::ElideRight, area.width()));
  painter->restore();
}
