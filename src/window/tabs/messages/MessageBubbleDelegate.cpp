#include "window/tabs/messages/MessageBubbleDelegate.h"

#include "window/tabs/messages/MessageListModel.h"
#include "window/widgets/SystemColors.h"
#include "window/widgets/TextStyle.h"

#include <QFontMetrics>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPainterPath>

namespace {

// The phone's blue, dark enough for the white text of a sent message.
QColor sentBubble() { return ReadableColour::behind(Qt::white, SystemColors::blue()); }

constexpr int rowPadding = 12;     // left and right of a row
constexpr int spacerMinimum = 8;   // what a wide bubble leaves on its other side
constexpr int bubblePaddingX = 12;
constexpr int bubblePaddingY = 8;
constexpr int timeGap = 2;
constexpr int timeInset = 4;
constexpr qreal radius = 16;

QFont bodyFont() {
  QFont font = textStyleFont(TextStyle::body);
  font.setPixelSize(13);
  return font;
}

QFont timeFont() {
  QFont font = textStyleFont(TextStyle::body);
  font.setPixelSize(8);
  return font;
}



}  // namespace

MessageBubbleDelegate::MessageBubbleDelegate(QListView* list)
    : QStyledItemDelegate(list),
      list_(list),
      bodyFont_(bodyFont()),
      timeFont_(timeFont()),
      timeHeight_(QFontMetrics(timeFont_).height()) {}

int MessageBubbleDelegate::rowWidth() const {
  return std::max(1, list_->viewport()->width() - 2 * list_->spacing());
}

QSize MessageBubbleDelegate::textSize(const QString& body, int maxWidth) const {
  if (!textSizes_.contains(maxWidth) && textSizes_.size() >= 4) textSizes_.clear();
  QHash<QString, QSize>& sizes = textSizes_[maxWidth];
  if (const auto found = sizes.constFind(body); found != sizes.constEnd()) return *found;
  const QFontMetrics metrics(bodyFont_);
  QSize size = metrics.boundingRect(QRect(0, 0, maxWidth, 1'000'000), Qt::AlignLeft | Qt::TextWordWrap, body).size();
  size.setWidth(std::min(std::max(size.width(), 1), maxWidth));
  size.setHeight(std::max(size.height(), metrics.height()));
  sizes.insert(body, size);
  return size;
}

MessageBubbleDelegate::Layout MessageBubbleDelegate::layout(const QRect& row, const QModelIndex& index) const {
  const bool sent = index.data(MessageListModel::SentRole).toBool();
  const int maxText = std::max(1, row.width() - 2 * rowPadding - spacerMinimum - 2 * bubblePaddingX);
  const QSize text = textSize(index.data(MessageListModel::BodyRole).toString(), maxText);
  const QSize bubble(text.width() + 2 * bubblePaddingX, text.height() + 2 * bubblePaddingY);
  const int left = sent ? row.right() + 1 - rowPadding - bubble.width() : row.left() + rowPadding;
  Layout result;
  result.bubble = QRect(QPoint(left, row.top()), bubble);
  result.text = QRect(QPoint(left + bubblePaddingX, row.top() + bubblePaddingY), text);
  result.time = QRect(row.left() + rowPadding + timeInset, result.bubble.bottom() + 1 + timeGap,
                      row.width() - 2 * (rowPadding + timeInset), timeHeight_);
  return result;
}

QSize MessageBubbleDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
  const int width = rowWidth();
  const Layout parts = layout(QRect(0, 0, width, 0), index);
  return {width, parts.time.bottom() + 1};
}

void MessageBubbleDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
  const bool sent = index.data(MessageListModel::SentRole).toBool();
  const Layout parts = layout(option.rect, index);
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  QPainterPath shape;
  shape.addRoundedRect(QRectF(parts.bubble), radius, radius);
  painter->fillPath(shape, sent ? sentBubble() : SystemColors::controlBackground(option.palette));
  if (!sent) {
    painter->setPen(QPen(SystemColors::withOpacity(SystemColors::secondaryLabel(option.palette), 0.15), 1));
    painter->drawPath(shape);
  }
  painter->setFont(bodyFont_);
  painter->setPen(sent ? QColor(Qt::white) : option.palette.color(QPalette::Text));
  painter->drawText(parts.text, Qt::AlignLeft | Qt::TextWordWrap, index.data(MessageListModel::BodyRole).toString());
  painter->setFont(timeFont_);
  painter->setPen(SystemColors::secondaryLabel(option.palette.color(QPalette::Text), option.palette.color(QPalette::Base)));
  painter->drawText(parts.time, (sent ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                    index.data(MessageListModel::TimeRole).toString());
  painter->restore();
}

QWidget* MessageBubbleDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const {
  auto* label = new QLabel(parent);
  label->setObjectName(QStringLiteral("selectableBubbleText"));
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  label->setFont(bodyFont_);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setContentsMargins(0, 0, 0, 0);
  label->setIndent(0);
  label->setMargin(0);
  const bool sent = index.data(MessageListModel::SentRole).toBool();
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, sent ? QColor(Qt::white) : palette.color(QPalette::Text));
  palette.setColor(QPalette::Window, sent ? sentBubble() : SystemColors::controlBackground(palette));
  label->setPalette(palette);
  label->setAutoFillBackground(true);
  return label;
}

void MessageBubbleDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  static_cast<QLabel*>(editor)->setText(index.data(MessageListModel::BodyRole).toString());
}

void MessageBubbleDelegate::setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const {
  // Read-only: selecting text changes nothing.
}

void MessageBubbleDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                 const QModelIndex& index) const {
  editor->setGeometry(layout(option.rect, index).text);
}
