#pragma once

#include <QListView>

// A list whose rows carry open row editors (see keepRowEditorsOpen). A screen reader sees each row as an
// item holding its editor's controls (RowListAccessible), which this list makes sure of even outside the
// main window. Main thread.
class RowEditorList final : public QListView {
  Q_OBJECT

 public:
  explicit RowEditorList(QWidget* parent = nullptr);
};
