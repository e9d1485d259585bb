#pragma once

#include <QListView>

// A list whose rows carry open row editors (see keepRowEditorsOpen). Its own type lets the
// accessibility factory give it an interface that shows the editors inside the rows, ahead of Qt's
// list interface, which is chosen by class name. Main thread.
class RowEditorList final : public QListView {
  Q_OBJECT

 public:
  explicit RowEditorList(QWidget* parent = nullptr);
};
