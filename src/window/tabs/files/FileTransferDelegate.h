#pragma once

#include "window/tabs/RowEditorDelegate.h"

#include <QHash>
#include <QString>

class QListView;

// Draws a transfer row (direction symbol, the whole file name, then the progress bar with its
// percentage or the finished line) and keeps its folder button, a row editor, at the right. Main thread.
class FileTransferDelegate final : public RowEditorDelegate {
  Q_OBJECT

 public:
  explicit FileTransferDelegate(QListView& list);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  int nameHeight(const QRect& row, const QModelIndex& index) const;

  QListView& list_;
  mutable QHash<QString, int> nameHeights_;  // by "width/name", for the font in measuredFont_
  mutable QString measuredFont_;
};
