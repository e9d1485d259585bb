#pragma once

#include <QFont>
#include <QHash>
#include <QStyledItemDelegate>

class QListView;

// Paints a message as a chat bubble with its time under it: sent ones blue on the right, received
// ones on the control background with a faint outline on the left. A click opens a selectable label
// over the bubble's text, so that the user can select and copy it. Bubble sizes are kept per text and
// width, so that a long thread is measured once.
class MessageBubbleDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  // Rows span the list's viewport, whatever width the list asks for.
  explicit MessageBubbleDelegate(QListView* list);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  struct Layout {
    QRect bubble;
    QRect text;
    QRect time;
  };
  Layout layout(const QRect& row, const QModelIndex& index) const;
  QSize textSize(const QString& body, int maxWidth) const;

  int rowWidth() const;

  QListView* list_;
  QFont bodyFont_;
  QFont timeFont_;
  int timeHeight_;
  // Text sizes by width, then by text; a few widths are kept, as a scroll bar that comes and goes
  // switches between two.
  mutable QHash<int, QHash<QString, QSize>> textSizes_;
};
