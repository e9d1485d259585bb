#pragma once

#include "window/tabs/messages/BubbleText.h"

#include <QFont>
#include <QHash>
#include <QStyledItemDelegate>

#include <vector>

class QListView;

// Paints a message as a chat bubble with its time under it: sent ones blue on the right, received
// ones on the control background with a faint outline on the left. A click opens a selectable label
// over the bubble's text, so that the user can select and copy it.
//
// Rows are measured lazily: until measure() is called for a row, its size is an estimate from the
// body's length, so that a thread of thousands of messages is laid out without laying out their
// texts; the list measures the rows that come into view. Laid-out texts are kept per text and width.
// A long body is laid out on a worker thread; meanwhile its bubble keeps the estimate and shows the
// text near where it will be, and the list is laid out again when the layout arrives. A body too long
// for a list row shows its first lines, ending in "…".
class MessageBubbleDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  // Bodies longer than this are laid out off the main thread, and a selectable label over such a
  // bubble holds only the lines in view.
  static constexpr int longBodyLength = 4096;

  // Rows span the list's viewport, whatever width the list asks for. The list's model must be set.
  explicit MessageBubbleDelegate(QListView* list);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  // Gives the row its real size at the current width; the change in height (0 when it was measured
  // already or its long body is still being laid out).
  int measure(const QModelIndex& index);
  bool isMeasured(const QModelIndex& index) const;
  // The size the row has when its text is laid out whole at the current width, without keeping it.
  QSize wholeSizeHint(const QModelIndex& index) const;

 Q_SIGNALS:
  // A long body's layout arrived: rows need laying out again.
  void rowsRemeasured();

 private:
  struct Layout {
    QRect bubble;
    QRect text;
    QRect time;
  };
  struct Row {
    QSize text;        // an estimate until measured
    bool measured = false;
    QString longBody;  // long bodies only, converted once
  };

  Layout layout(const QRect& row, const QModelIndex& index, QSize text) const;
  int maxTextWidth() const;
  int rowWidth() const;
  void forgetRows();
  Row& row(const QModelIndex& index) const;
  QSize estimate(const QModelIndex& index) const;
  // The laid-out text, or null while a long one is being laid out (which this starts).
  const BubbleText* laidOut(const QString& body, int maxWidth) const;
  void longBodyLaidOut(const QString& body, int maxWidth, BubbleText text);
  QSize rowSize(QSize text, const QModelIndex& index) const;
  void drawEstimated(QPainter* painter, const QRect& textRect, const QRect& clip, const QString& body) const;

  QListView* list_;
  QFont bodyFont_;
  QFont timeFont_;
  int timeHeight_;
  qreal averageCharWidth_;
  qreal lineHeight_;
  mutable std::vector<Row> rows_;
  mutable int rowsWidth_ = -1;
  // Laid-out texts by width, then by text; a few widths are kept, as a scroll bar that comes and goes
  // switches between two.
  mutable QHash<int, QHash<QString, BubbleText>> texts_;
  mutable QHash<int, QHash<QString, bool>> longPending_;
};
