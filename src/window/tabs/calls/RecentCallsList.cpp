#include "window/tabs/calls/RecentCallsList.h"

#include <QKeyEvent>

RecentCallsList::RecentCallsList(QWidget* parent) : QListView(parent) {
  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setUniformItemSizes(true);
  viewport()->setAttribute(Qt::WA_Hover);  // the hover tint
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  connect(this, &QAbstractItemView::clicked, this, &RecentCallsList::rowChosen);
}

void RecentCallsList::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      if (currentIndex().isValid()) {
        Q_EMIT rowChosen(currentIndex());
        event->accept();
        return;
      }
      break;
    default:
      break;
  }
  QListView::keyPressEvent(event);
}
