#include "window/tabs/notifications/NotificationRowDelegate.h"

#include "window/tabs/notifications/NotificationListModel.h"
#include "window/tabs/notifications/NotificationReplyArea.h"
#include "window/widgets/SystemColors.h"
#include "window/widgets/TextStyle.h"

#include <QFontMetrics>
#include <QListView>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int inset = 10;       // the inset list's side margin
constexpr int verticalPadding = 6;
constexpr int badgeSize = 32;
constexpr int spacing = 10;
constexpr int lineSpacing = 2;
constexpr int bodyLineCount = 2;

QFont headerFont() {
  QFont font = textStyleFont(TextStyle::caption);
  font.setWeight(QFont::DemiBold);
  return font;
}
QFont timeFont() { return textStyleFont(TextStyle::caption2); }
QFont titleFont() {
  QFont font = textStyleFont(TextStyle::callout);
  font.setWeight(QFont::Medium);
  return font;
}
QFont bodyFont() { return textStyleFont(TextStyle::caption); }
QFont badgeFont() {
  QFont font = textStyleFont(TextStyle::body);
  font.setPixelSize(14);
  font.setWeight(QFont::DemiBold);
  return font;
}

// Where each part of a row goes, for painting, sizing and placing the reply area alike.
struct RowLayout {
  QRect badge;
  QRect header;
  QRect title;
  QStringList bodyLines;
  QRect body;
  QRect reply;
  int height = 0;
};

RowLayout layOut(const QRect& rect, const QModelIndex& index, ClippedLinesCache& bodyLines) {
  RowLayout layout;
  const int left = rect.left() + inset;
  const int top = rect.top() + verticalPadding;
  layout.badge = QRect(left, top, badgeSize, badgeSize);
  const int textLeft = left + badgeSize + spacing;
  const int textWidth = std::max(rect.right() - inset - textLeft, 40);
  int y = top;
  layout.header = QRect(textLeft, y, textWidth, std::max(QFontMetrics(headerFont()).height(), QFontMetrics(timeFont()).height()));
  y += layout.header.height() + lineSpacing;
  if (!index.data(NotificationListModel::titleRole).toString().isEmpty()) {
    layout.title = QRect(textLeft, y, textWidth, QFontMetrics(titleFont()).height());
    y += layout.title.height() + lineSpacing;
  }
  const QString body = index.data(NotificationListModel::bodyRole).toString();
  if (!body.isEmpty()) {
    const auto* model = static_cast<const NotificationListModel*>(index.model());
    layout.bodyLines = bodyLines.shown(model->idAt(index.row()), body, index.data(NotificationListModel::bodyCutRole).toBool(), textWidth).lines;
    layout.body = QRect(textLeft, y, textWidth, QFontMetrics(bodyFont()).height() * static_cast<int>(layout.bodyLines.size()));
    y += layout.body.height() + lineSpacing;
  }
  const bool open = index.data(NotificationListModel::replyingRole).toBool();
  layout.reply = QRect(textLeft, y, textWidth, NotificationReplyArea::heightFor(open));
  y += layout.reply.height();
  layout.height = std::max(y, layout.badge.bottom() + 1) + verticalPadding - rect.top();
  return layout;
}

}  // namespace

NotificationRowDelegate::NotificationRowDelegate(SettingsView& view, QListView& list)
    : RowEditorDelegate(&list), view_(view), list_(list), bodyLines_(bodyFont(), bodyLineCount) {
  auto* model = static_cast<NotificationListModel*>(list.model());
  connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this, model](const QModelIndex& parent, int first, int last) {
    if (parent.isValid()) return;
    for (int row = first; row <= last; ++row) bodyLines_.forget(model->idAt(row));
  });
  connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { bodyLines_.clear(); });
}

QSize NotificationRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
  const QRect row(0, 0, list_.viewport()->width(), 0);
  return QSize(row.width(), layOut(row, index, bodyLines_).height);
}

void NotificationRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const RowLayout layout = layOut(option.rect, index, bodyLines_);
  const QPalette& palette = option.palette;
  const QColor text = palette.color(QPalette::Text);
  const QColor accent = SystemColors::accent(palette);
  QColor background = palette.color(QPalette::Base);
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  if (option.state & QStyle::State_Selected) {
    QPainterPath selection;
    selection.addRoundedRect(QRectF(option.rect.adjusted(4, 1, -4, -1)), 6, 6);
    const QColor tint = SystemColors::selectionTint(palette);
    painter->fillPath(selection, tint);
    background = ReadableColour::blended(tint, background);
  }

  QPainterPath badge;
  badge.addRoundedRect(QRectF(layout.badge), 6, 6);
  const QColor badgeFill = SystemColors::withOpacity(accent, 0.12);
  painter->fillPath(badge, badgeFill);
  painter->setPen(SystemColors::accentText(palette, ReadableColour::blended(badgeFill, background)));
  painter->setFont(badgeFont());
  painter->drawText(layout.badge, Qt::AlignCenter, index.data(NotificationListModel::badgeRole).toString());

  const QString time = index.data(NotificationListModel::timeRole).toString();
  const QFontMetrics timeMetrics(timeFont());
  const int timeWidth = timeMetrics.horizontalAdvance(time);
  painter->setFont(timeFont());
  painter->setPen(SystemColors::tertiaryLabel(text, background));
  painter->drawText(layout.header, Qt::AlignRight | Qt::AlignVCenter, time);
  painter->setFont(headerFont());
  painter->setPen(SystemColors::secondaryLabel(text, background));
  const QRect appRect = layout.header.adjusted(0, 0, -(timeWidth + 8), 0);
  painter->drawText(appRect, Qt::AlignLeft | Qt::AlignVCenter,
                    QFontMetrics(headerFont()).elidedText(index.data(NotificationListModel::appRole).toString(), Qt::ElideRight, appRect.width()));

  if (!layout.title.isNull()) {
    painter->setFont(titleFont());
    painter->setPen(text);
    painter->drawText(layout.title, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(titleFont()).elidedText(index.data(NotificationListModel::titleRole).toString(), Qt::ElideRight, layout.title.width()));
  }
  if (!layout.bodyLines.isEmpty()) {
    painter->setFont(bodyFont());
    painter->setPen(SystemColors::secondaryLabel(text, background));
    const int lineHeight = QFontMetrics(bodyFont()).height();
    for (qsizetype i = 0; i < layout.bodyLines.size(); ++i) {
      const QRect line(layout.body.left(), layout.body.top() + static_cast<int>(i) * lineHeight, layout.body.width(), lineHeight);
      painter->drawText(line, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, layout.bodyLines[i]);
    }
  }
  painter->restore();
}

QWidget* NotificationRowDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const {
  return new NotificationReplyArea(view_, parent);
}

void NotificationRowDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  auto* area = static_cast<NotificationReplyArea*>(editor);
  const auto* model = static_cast<const NotificationListModel*>(index.model());
  area->setRow(model->idAt(index.row()), model->replyKeyAt(index.row()), index.data(NotificationListModel::replyingRole).toBool());
  area->setRowDescription(index.data(Qt::AccessibleTextRole).toString());
}

// The area writes the window state itself, as its buttons are pressed.
void NotificationRowDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  editor->setGeometry(layOut(option.rect, index, bodyLines_).reply);
}

