#include "window/tabs/calls/DialerKeyHandler.h"

#include "window/tabs/calls/DialpadText.h"

#include <QChildEvent>
#include <QKeyEvent>
#include <QWidget>

DialerKeyHandler::DialerKeyHandler(Binding dialpadNumber, bool isCallActive, std::function<void()> onReturn,
                                   QObject* parent)
    : QObject(parent),
      dialpadNumber_(std::move(dialpadNumber)),
      isCallActive_(isCallActive),
      onReturn_(std::move(onReturn)) {}

void DialerKeyHandler::attach(QWidget& content) { watch(content); }

void DialerKeyHandler::watch(QObject& object) {
  object.installEventFilter(this);
  for (QObject* child : object.children()) {
    if (child->isWidgetType()) watch(*child);
  }
}

bool DialerKeyHandler::handle(const QKeyEvent& press) {
  if (isCallActive_) return false;
  const std::string text = press.text().toStdString();
  if (dialpad::isDialRun(text)) {
    dialpadNumber_.set(dialpadNumber_.get() + text);
    return true;
  }
  switch (press.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete: {
      const std::string number = dialpadNumber_.get();
      if (!number.empty()) dialpadNumber_.set(dialpad::withoutLastCharacter(number));
      return true;
    }
    // The keypad's Enter is the Return of a keyboard without a main Return key nearby.
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (onReturn_) onReturn_();
      return true;
    default:
      return false;
  }
}

bool DialerKeyHandler::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
      // A press that a child ignored comes up to its parent: judged again, it is ignored again.
      return handle(static_cast<const QKeyEvent&>(*event));
    case QEvent::ChildAdded: {
      QObject* child = static_cast<QChildEvent*>(event)->child();
      if (child->isWidgetType()) watch(*child);
      break;
    }
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}
