#pragma once

#include <QListView>

// The sidebar's list. It has no type-to-select: with the sidebar focused, a letter meant for a tab
// (the Remote tab's keys, a search) would otherwise switch tabs behind the user's back. The arrow
// keys still move between rows. Main thread.
class SidebarListView : public QListView {
  Q_OBJECT

 public:
  using QListView::QListView;

  void keyboardSearch(const QString& search) override;
};
