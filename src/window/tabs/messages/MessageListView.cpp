#include "window/tabs/messages/MessageListView.h"

#include "window/tabs/messages/MessageBubbleDelegate.h"

#include <QScrollBar>

namespace {

// Passes of measuring and laying out again until the rows near the view keep their sizes; each pass
// measures rows that the one before brought into reach, which a few always settle.
constexpr int maxPasses = 8;

}  // namespace

void MessageListView::setBubbleDelegate(MessageBubbleDelegate* delegate) {
  delegate_ = delegate;
  setItemDelegate(delegate);
  connect(delegate, &MessageBubbleDelegate::rowsRemeasured, this, &MessageListView::doItemsLayout);
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &MessageListView::measureNearby);
}

void MessageListView::doItemsLayout() {
  QListView::doItemsLayout();
  measureNearby();
}

int MessageListView::firstRowEndingBelow(int y) const {
  int low = 0;
  int high = model()->rowCount();
  while (low < high) {
    const int middle = low + (high - low) / 2;
    if (visualRect(model()->index(middle, 0)).bottom() < y) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low;
}

bool MessageListView::measureRows(int& above) {
  const int height = viewport()->height();
  const int firstShown = firstRowEndingBelow(0);
  const int first = firstRowEndingBelow(-height);
  const int last = std::min(model()->rowCount(), firstRowEndingBelow(2 * height) + 1);
  above = 0;
  bool changed = false;
  for (int row = first; row < last; ++row) {
    const int delta = delegate_->measure(model()->index(row, 0));
    if (delta == 0) continue;
    changed = true;
    if (row < firstShown) above += delta;
  }
  return changed;
}

void MessageListView::setValueMeasured(int value) {
  if (delegate_ == nullptr || model() == nullptr || measuring_) return;
  measuring_ = true;
  for (int pass = 0; pass < maxPasses; ++pass) {
    verticalScrollBar()->setValue(value);
    int above = 0;
    if (!measureRows(above)) break;
    QListView::doItemsLayout();
  }
  verticalScrollBar()->setValue(value);
  measuring_ = false;
}

void MessageListView::measureNearby() {
  if (measuring_ || delegate_ == nullptr || model() == nullptr || model()->rowCount() == 0) return;
  measuring_ = true;
  for (int pass = 0; pass < maxPasses; ++pass) {
    int above = 0;
    if (!measureRows(above)) break;
    QScrollBar* bar = verticalScrollBar();
    const bool atEnd = bar->value() == bar->maximum();
    const int kept = bar->value();
    QListView::doItemsLayout();
    // At the end the list stays at the end; elsewhere the rows in view stay in place.
    bar->setValue(atEnd ? bar->maximum() : kept + above);
  }
  measuring_ = false;
}
