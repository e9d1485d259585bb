#pragma once

#include <QListView>

class MessageBubbleDelegate;

// The thread's list of bubbles, laid out lazily: every layout measures only the rows in view and
// about a screen above and below (the others keep the delegate's estimates), and scrolling measures
// the rows it brings near. What was measured above the first row in view moves the position by
// as much, so that the rows in view stay where they were. Main thread.
class MessageListView : public QListView {
  Q_OBJECT

 public:
  using QListView::QListView;

  // After the model is set: the delegate that paints and measures the rows.
  void setBubbleDelegate(MessageBubbleDelegate* delegate);

  void doItemsLayout() override;
  // Scrolls to `value` exactly, with the rows near it measured first (a position kept across a change
  // of the rows, not the rows kept in view).
  void setValueMeasured(int value);

 private:
  void measureNearby();
  // Measures the rows near the view; whether any size changed, and by how much those above it did.
  bool measureRows(int& above);
  // The first row whose bottom is below `y` (viewport coordinates), or the row count.
  int firstRowEndingBelow(int y) const;

  MessageBubbleDelegate* delegate_ = nullptr;
  bool measuring_ = false;
};
