#include "window/tabs/messages/MessageBubbleDelegate.h"

#include "window/tabs/messages/MessageListModel.h"
#include "window/widgets/SystemColors.h"
#include "window/widgets/TextStyle.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QThreadPool>

#include <cmath>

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
constexpr int keptWidths = 4;
// A list row is at most 32,767 pixels tall: a body of more lines shows those that fit under it.
constexpr int maxTextHeight = 30'000;
constexpr qsizetype keptTexts = 20'000;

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
      timeHeight_(QFontMetrics(timeFont_).height()),
      averageCharWidth_(std::max<qreal>(1, QFontMetricsF(bodyFont_).averageCharWidth())),
      lineHeight_(QFontMetricsF(bodyFont_).height()) {
  QAbstractItemModel* model = list_->model();
  connect(model, &QAbstractItemModel::modelReset, this, &MessageBubbleDelegate::forgetRows);
  connect(model, &QAbstractItemModel::rowsInserted, this, &MessageBubbleDelegate::forgetRows);
  connect(model, &QAbstractItemModel::rowsRemoved, this, &MessageBubbleDelegate::forgetRows);
  connect(model, &QAbstractItemModel::dataChanged, this, &MessageBubbleDelegate::forgetRows);
}

int MessageBubbleDelegate::rowWidth() const { return std::max(1, list_->viewport()->width() - 2 * list_->spacing()); }

int MessageBubbleDelegate::maxTextWidth() const {
  return std::max(1, rowWidth() - 2 * rowPadding - spacerMinimum - 2 * bubblePaddingX);
}

void MessageBubbleDelegate::forgetRows() {
  rows_.clear();
  rowsWidth_ = -1;
}

QSize MessageBubbleDelegate::estimate(const QModelIndex& index) const {
  const qreal length = index.data(MessageListModel::BodyLengthRole).toReal();
  const int maxWidth = maxTextWidth();
  const qreal natural = length * averageCharWidth_;
  const int lines = std::max(1, static_cast<int>(std::ceil(natural / maxWidth)));
  return {std::clamp(static_cast<int>(natural), 1, maxWidth), std::min(maxTextHeight, static_cast<int>(std::ceil(lines * lineHeight_)))};
}

MessageBubbleDelegate::Row& MessageBubbleDelegate::row(const QModelIndex& index) const {
  const int count = list_->model()->rowCount();
  if (rowsWidth_ != rowWidth() || static_cast<int>(rows_.size()) != count) {
    rowsWidth_ = rowWidth();
    rows_.assign(static_cast<std::size_t>(count), Row{});
    for (int i = 0; i < count; ++i) rows_[static_cast<std::size_t>(i)].text = estimate(list_->model()->index(i, 0));
  }
  return rows_[static_cast<std::size_t>(index.row())];
}

const BubbleText* MessageBubbleDelegate::laidOut(const QString& body, int maxWidth) const {
  if (!texts_.contains(maxWidth) && texts_.size() >= keptWidths) {
    texts_.clear();
    longPending_.clear();
  }
  QHash<QString, BubbleText>& texts = texts_[maxWidth];
  if (const auto found = texts.constFind(body); found != texts.constEnd()) return &*found;
  if (body.size() <= longBodyLength) {
    if (texts.size() >= keptTexts) texts.clear();
    return &*texts.insert(body, BubbleText(body, bodyFont_, maxWidth, maxTextHeight));
  }
  bool& pending = longPending_[maxWidth][body];
  if (!pending) {
    pending = true;
    QThreadPool::globalInstance()->start(
        [delegate = QPointer<MessageBubbleDelegate>(const_cast<MessageBubbleDelegate*>(this)), body, font = bodyFont_,
         maxWidth] {
          BubbleText text(body, font, maxWidth, maxTextHeight);
          QMetaObject::invokeMethod(
              QCoreApplication::instance(),
              [delegate, body, maxWidth, text = std::move(text)]() mutable {
                if (delegate) delegate->longBodyLaidOut(body, maxWidth, std::move(text));
              },
              Qt::QueuedConnection);
        });
  }
  return nullptr;
}

void MessageBubbleDelegate::longBodyLaidOut(const QString& body, int maxWidth, BubbleText text) {
  if (auto pending = longPending_.find(maxWidth); pending != longPending_.end()) pending->remove(body);
  texts_[maxWidth].insert(body, std::move(text));
  bool waiting = false;
  for (Row& entry : rows_) {
    if (!entry.longBody.isNull() && !entry.measured && entry.longBody == body) waiting = true;
  }
  if (waiting) Q_EMIT rowsRemeasured();
}

bool MessageBubbleDelegate::isMeasured(const QModelIndex& index) const { return row(index).measured; }

int MessageBubbleDelegate::measure(const QModelIndex& index) {
  Row& entry = row(index);
  if (entry.measured) return 0;
  const QString body = entry.longBody.isNull() ? index.data(MessageListModel::BodyRole).toString() : entry.longBody;
  if (body.size() > longBodyLength) entry.longBody = body;
  const BubbleText* text = laidOut(body, maxTextWidth());
  if (text == nullptr) return 0;
  const int delta = text->size().height() - entry.text.height();
  entry.text = text->size();
  entry.measured = true;
  return delta;
}

QSize MessageBubbleDelegate::rowSize(QSize text, const QModelIndex& index) const {
  const Layout parts = layout(QRect(0, 0, rowWidth(), 0), index, text);
  return {rowWidth(), parts.time.bottom() + 1};
}

QSize MessageBubbleDelegate::wholeSizeHint(const QModelIndex& index) const {
  return rowSize(BubbleText(index.data(MessageListModel::BodyRole).toString(), bodyFont_, maxTextWidth(), maxTextHeight).size(), index);
}

MessageBubbleDelegate::Layout MessageBubbleDelegate::layout(const QRect& row, const QModelIndex& index, QSize text) const {
  const bool sent = index.data(MessageListModel::SentRole).toBool();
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
  return rowSize(row(index).text, index);
}

void MessageBubbleDelegate::drawEstimated(QPainter* painter, const QRect& textRect, const QRect& clip,
                                          const QString& body) const {
  // Near where the lines in view will be once the whole body is laid out: enough of the text,
  // from about the right place, to fill them.
  const QRect shown = clip.intersected(textRect);
  if (shown.isEmpty()) return;
  const qreal perLine = std::max<qreal>(1, textRect.width() / averageCharWidth_);
  const int firstLine = static_cast<int>((shown.top() - textRect.top()) / lineHeight_);
  const int lineCount = static_cast<int>(shown.height() / lineHeight_) + 2;
  const auto from = std::min<qsizetype>(body.size(), static_cast<qsizetype>(firstLine * perLine));
  const auto length = std::min<qsizetype>(body.size() - from, static_cast<qsizetype>(2 * lineCount * perLine));
  const QString part = body.mid(from, length);
  const BubbleText text(part, bodyFont_, textRect.width(), maxTextHeight);
  const QPointF origin(textRect.left(), textRect.top() + firstLine * lineHeight_);
  text.draw(painter, origin, QRectF(shown), part, bodyFont_);
}

void MessageBubbleDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
  const bool sent = index.data(MessageListModel::SentRole).toBool();
  Row& entry = row(index);
  const Layout parts = layout(option.rect, index, entry.text);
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
  const QString body = entry.longBody.isNull() ? index.data(MessageListModel::BodyRole).toString() : entry.longBody;
  const QRect clip = painter->hasClipping() ? painter->clipBoundingRect().toAlignedRect() : list_->viewport()->rect();
  const QRect visible = clip.intersected(list_->viewport()->rect());
  if (const BubbleText* text = laidOut(body, maxTextWidth()); text != nullptr && entry.measured) {
    text->draw(painter, parts.text.topLeft(), QRectF(visible), body, bodyFont_);
  } else {
    drawEstimated(painter, parts.text, visible, body);
  }
  painter->setFont(timeFont_);
  painter->setPen(SystemColors::secondaryLabel(option.palette.color(QPalette::Text), option.palette.color(QPalette::Base)));
  painter->drawText(parts.time, (sent ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                    index.data(MessageListModel::TimeRole).toString());
  painter->restore();
}

QWidget* MessageBubbleDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  // A plain-text view rather than a label: it wraps a word wider than the bubble as the bubble does.
  auto* text = new QPlainTextEdit(parent);
  text->setObjectName(QStringLiteral("selectableBubbleText"));
  text->setReadOnly(true);
  text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  text->setFrameShape(QFrame::NoFrame);
  text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  text->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  text->setFont(bodyFont_);
  text->document()->setDocumentMargin(0);
  const bool sent = index.data(MessageListModel::SentRole).toBool();
  QPalette palette = text->palette();
  palette.setColor(QPalette::Text, sent ? QColor(Qt::white) : palette.color(QPalette::Text));
  palette.setColor(QPalette::Base, sent ? sentBubble() : SystemColors::controlBackground(palette));
  text->setPalette(palette);
  // A long body: the editor holds the lines in view when it opened, since it lays out its whole text,
  // which for a body of megabytes would stall the window.
  const Row& entry = row(index);
  if (!entry.longBody.isNull() && entry.measured) {
    const QRect area = layout(option.rect, index, entry.text).text;
    const QRect shown = area.intersected(list_->viewport()->rect());
    const auto [first, last] = laidOut(entry.longBody, maxTextWidth())
                                   ->linesBetween(shown.top() - area.top(), shown.bottom() + 1 - area.top());
    text->setProperty("firstLine", static_cast<qulonglong>(first));
    text->setProperty("lastLine", static_cast<qulonglong>(last));
  }
  return text;
}

void MessageBubbleDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  auto* text = static_cast<QPlainTextEdit*>(editor);
  const Row& entry = row(index);
  if (text->property("firstLine").isValid() && !entry.longBody.isNull()) {
    const auto& lines = laidOut(entry.longBody, maxTextWidth())->lines();
    const auto first = text->property("firstLine").toULongLong();
    const auto last = text->property("lastLine").toULongLong();
    if (first < last && last <= lines.size()) {
      const int start = lines[first].start;
      text->setPlainText(entry.longBody.mid(start, lines[last - 1].start + lines[last - 1].length - start));
      return;
    }
  }
  text->setPlainText(index.data(MessageListModel::BodyRole).toString());
}

void MessageBubbleDelegate::setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const {
  // Read-only: selecting text changes nothing.
}

void MessageBubbleDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                 const QModelIndex& index) const {
  const Row& entry = row(index);
  QRect text = layout(option.rect, index, entry.text).text;
  if (editor->property("firstLine").isValid() && !entry.longBody.isNull()) {
    if (const BubbleText* laid = laidOut(entry.longBody, maxTextWidth())) {
      const auto& lines = laid->lines();
      const auto first = editor->property("firstLine").toULongLong();
      const auto last = editor->property("lastLine").toULongLong();
      if (first < last && last <= lines.size()) {
        const int top = text.top() + static_cast<int>(lines[first].y);
        const int bottom = text.top() + static_cast<int>(std::ceil(lines[last - 1].y + lines[last - 1].height));
        text = QRect(text.left(), top, text.width(), bottom - top);
      }
    }
  }
  editor->setGeometry(text);
}
