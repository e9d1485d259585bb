#include "window/tabs/messages/ConversationRowDelegate.h"

#include "window/tabs/messages/ConversationListModel.h"
#include "window/widgets/Symbol.h"
#include "window/widgets/SystemColors.h"
#include "window/widgets/TextStyle.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int avatarSize = 36;
constexpr int horizontalPadding = 10;

QFont sized(int pixels, QFont::Weight weight = QFont::Normal) {
  QFont font = textStyleFont(TextStyle::body);
  font.setPixelSize(pixels);
  font.setWeight(weight);
  return font;
}

}  // namespace

QSize ConversationRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  // From the fonts' heights, so that a larger font never clips a line.
  if (index.data(ConversationListModel::KindRole).toInt() == ConversationListModel::newMessage) {
    const int text = QFontMetrics(textStyleFont(TextStyle::caption)).height() + QFontMetrics(sized(13, QFont::Medium)).height();
    return {option.rect.width(), std::max(22, text) + 8 + 6};
  }
  const int text = QFontMetrics(sized(13, QFont::DemiBold)).height() + 3 + QFontMetrics(sized(11)).height();
  return {option.rect.width(), std::max(avatarSize, text) + 8 + 6};
}

void ConversationRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  if (index.data(ConversationListModel::KindRole).toInt() == ConversationListModel::newMessage) {
    paintNewMessage(painter, option, index);
  } else {
    paintConversation(painter, option, index);
  }
  if (option.state & QStyle::State_HasFocus) {
    // The row Return opens, while the list has the keyboard.
    painter->setPen(QPen(option.palette.color(QPalette::Highlight), 2));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(QRectF(option.rect).adjusted(5, 2, -5, -2), 6, 6);
  }
  painter->restore();
}

void ConversationRowDelegate::paintNewMessage(QPainter* painter, const QStyleOptionViewItem& option,
                                              const QModelIndex& index) const {
  const QRect row = option.rect.adjusted(horizontalPadding, 4, -horizontalPadding, -4);
  const int symbolSize = 22;
  const QPixmap symbol = Symbol::tinted(QStringLiteral("paperplane.circle.fill"), SystemColors::blue(), symbolSize,
                                        painter->device()->devicePixelRatioF());
  painter->drawPixmap(QRect(row.left(), row.center().y() - symbolSize / 2, symbolSize, symbolSize), symbol);
  const int textLeft = row.left() + symbolSize + 8;
  const QRect textRect(textLeft, row.top(), row.right() - textLeft, row.height());
  const QFont caption = textStyleFont(TextStyle::caption);
  const QFont query = sized(13, QFont::Medium);
  const int captionHeight = QFontMetrics(caption).height();
  painter->setFont(caption);
  painter->setPen(SystemColors::secondaryLabel(option.palette.color(QPalette::Text), option.palette.color(QPalette::Base)));
  painter->drawText(QRect(textRect.left(), textRect.top(), textRect.width(), captionHeight),
                    Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("New message to"));
  painter->setFont(query);
  painter->setPen(option.palette.color(QPalette::Text));
  const QString text = QFontMetrics(query).elidedText(index.data(ConversationListModel::AddressRole).toString(),
                                                      Qt::ElideRight, textRect.width());
  painter->drawText(QRect(textRect.left(), textRect.top() + captionHeight, textRect.width(), textRect.height() - captionHeight),
                    Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

void ConversationRowDelegate::paintConversation(QPainter* painter, const QStyleOptionViewItem& option,
                                                const QModelIndex& index) const {
  QColor rowBackground = option.palette.color(QPalette::Base);
  if (index.data(ConversationListModel::HighlightedRole).toBool()) {
    QPainterPath background;
    background.addRoundedRect(QRectF(option.rect.adjusted(4, 1, -4, -1)), 6, 6);
    const QColor tint = SystemColors::withOpacity(SystemColors::blue(), 0.15);
    painter->fillPath(background, tint);
    rowBackground = ReadableColour::blended(tint, rowBackground);
  }
  const QColor secondary = SystemColors::secondaryLabel(option.palette.color(QPalette::Text), rowBackground);
  const QRect row = option.rect.adjusted(horizontalPadding, 4, -horizontalPadding, -4);
  const QRect avatar(row.left(), row.center().y() - avatarSize / 2, avatarSize, avatarSize);
  QLinearGradient gradient(avatar.topLeft(), avatar.bottomRight());
  // The initials are white: where the background shows through too light, the stops darken.
  const auto stop = [&rowBackground](const QColor& colour) {
    return ReadableColour::behind(Qt::white, ReadableColour::blended(SystemColors::withOpacity(colour, 0.6), rowBackground));
  };
  gradient.setColorAt(0, stop(SystemColors::blue()));
  gradient.setColorAt(1, stop(QColor(175, 82, 222)));
  painter->setPen(Qt::NoPen);
  painter->setBrush(gradient);
  painter->drawEllipse(avatar);
  painter->setPen(Qt::white);
  painter->setFont(sized(13, QFont::Bold));
  painter->drawText(avatar, Qt::AlignCenter | Qt::TextSingleLine, index.data(ConversationListModel::InitialsRole).toString());

  const int textLeft = avatar.right() + 1 + 12;
  const int textWidth = row.right() - textLeft;
  const QFont nameFont = sized(13, QFont::DemiBold);
  const QFont dateFont = sized(10);
  const QFont previewFont = sized(11);
  const QFontMetrics nameMetrics(nameFont);
  const QFontMetrics dateMetrics(dateFont);
  const QFontMetrics previewMetrics(previewFont);
  const int blockHeight = nameMetrics.height() + 3 + previewMetrics.height();
  const int top = row.center().y() - blockHeight / 2;

  const QString date = index.data(ConversationListModel::DateRole).toString();
  const int dateWidth = dateMetrics.horizontalAdvance(date);
  painter->setFont(dateFont);
  painter->setPen(secondary);
  painter->drawText(QRect(row.right() - dateWidth, top, dateWidth, nameMetrics.height()),
                    Qt::AlignRight | Qt::AlignVCenter, date);
  painter->setFont(nameFont);
  painter->setPen(option.palette.color(QPalette::Text));
  const int nameWidth = std::max(0, textWidth - dateWidth - 6);
  painter->drawText(QRect(textLeft, top, nameWidth, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                    nameMetrics.elidedText(index.data(ConversationListModel::NameRole).toString().simplified(),
                                           Qt::ElideRight, nameWidth));
  painter->setFont(previewFont);
  painter->setPen(secondary);
  const QString preview = index.data(ConversationListModel::PreviewRole).toString();
  painter->drawText(QRect(textLeft, top + nameMetrics.height() + 3, textWidth, previewMetrics.height()),
                    Qt::AlignLeft | Qt::AlignVCenter, previewMetrics.elidedText(preview, Qt::ElideRight, textWidth));
}
