#pragma once

#include <QWidget>

#include <functional>
#include <vector>

class CallButton;
class DeleteButton;
class DialKey;
class DialerKeyHandler;
class QLabel;
class SettingsView;
class SimChoice;

// The Calls tab's dial pad, 320 points wide on the window background: the number, the twelve keys,
// the row with the SIM choice, the call button and the delete button. It edits the view's
// dialpadNumber and, with its key handler, takes typing on the keyboard while the focus is on it or
// inside it; it is a Tab stop, a click anywhere on it gives it the focus, and it draws no focus ring.
// Main thread.
class DialerColumn : public QWidget {
  Q_OBJECT

 public:
  static constexpr int fixedWidth = 320;

  DialerColumn(SettingsView& view, std::function<void()> startCall, QWidget* parent = nullptr);

  QLabel* numberDisplay() const { return number_; }
  DialKey* key(int index) const { return keys_[index]; }
  CallButton* callButton() const { return call_; }
  DeleteButton* deleteButton() const { return delete_; }
  SimChoice* simChoice() const { return sims_; }

 private:
  void showNumber();
  void deleteLast();

  SettingsView& view_;
  QLabel* number_;
  std::vector<DialKey*> keys_;
  SimChoice* sims_;
  CallButton* call_;
  DeleteButton* delete_;
  DialerKeyHandler* keyHandler_;
};
