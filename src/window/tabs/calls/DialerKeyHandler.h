#pragma once

#include <QObject>

#include <functional>
#include <string>

class QKeyEvent;
class QWidget;

// Lets the user type a phone number on the keyboard into a dial pad. Attached to a widget, it judges
// every key press and key repeat on that widget and on the widgets inside it (also those added
// later): dial characters are appended, Backspace and Delete remove the last character, Return and the
// keypad's Enter call `onReturn`; everything else passes on to the widget and the window. It keeps no
// state between presses: the number lives with its owner and is read and written through the binding.
// Main thread.
class DialerKeyHandler : public QObject {
  Q_OBJECT

 public:
  struct Binding {
    std::function<std::string()> get;
    std::function<void(std::string)> set;
  };

  DialerKeyHandler(Binding dialpadNumber, bool isCallActive, std::function<void()> onReturn,
                   QObject* parent = nullptr);

  void attach(QWidget& content);

  // The key rule: true when the press is handled (consumed), false when it passes on. Modifier keys
  // are not examined: a press is judged by its text and its key alone, the text first, so whichever
  // key produces a digit, "*" or "#" (the keypad's included) appends it.
  bool handle(const QKeyEvent& press);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void watch(QObject& object);

  Binding dialpadNumber_;
  bool isCallActive_;
  std::function<void()> onReturn_;
};
