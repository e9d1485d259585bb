#pragma once

#include "window/tabs/ClippedLinesCache.h"
#include "window/tabs/RowEditorDelegate.h"

#include <memory>

class QLabel;
class QListView;
class SettingsView;

// Draws a clipboard row's symbol and date and keeps its text and copy button, a row editor, in place
// above the date. Main thread.
class ClipboardRowDelegate final : public RowEditorDelegate {
  Q_OBJECT

 public:
  ClipboardRowDelegate(SettingsView& view, QListView& list);
  ~ClipboardRowDelegate() override;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  struct RowLayout;
  RowLayout layOut(const QRect& rect, const QModelIndex& index) const;
  // The row's lines at a label width, and the height the label takes for them.
  const ClippedLinesCache::Shown& shown(const QModelIndex& index, int labelWidth) const;

  SettingsView& view_;
  QListView& list_;
  // Never shown: measures the row's text exactly as the row's label will lay it out.
  std::unique_ptr<QLabel> measure_;
  mutable ClippedLinesCache lines_;
};
