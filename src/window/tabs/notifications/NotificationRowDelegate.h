#pragma once

#include "window/tabs/ClippedLinesCache.h"
#include "window/tabs/RowEditorDelegate.h"

class QListView;
class SettingsView;

// Draws a notification row (badge, app and time, title line, two body lines) and keeps its reply
// area, a row editor, in place below the texts. Main thread.
class NotificationRowDelegate final : public RowEditorDelegate {
  Q_OBJECT

 public:
  NotificationRowDelegate(SettingsView& view, QListView& list);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  SettingsView& view_;
  QListView& list_;
  mutable ClippedLinesCache bodyLines_;
};
