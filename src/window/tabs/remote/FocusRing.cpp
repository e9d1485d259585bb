#include "window/tabs/remote/FocusRing.h"

#include "window/widgets/SystemColors.h"

#include <QEvent>
#include <QPainter>

FocusRing::FocusRing(QWidget& target) : QWidget(target.parentWidget()), target_(&target) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::NoFocus);
  target.installEventFilter(this);
  setGeometry(target.geometry());
  setVisible(false);
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event) {
  if (watched == target_) {
    switch (event->type()) {
      case QEvent::Move:
      case QEvent::Resize:
        setGeometry(target_->geometry());
        break;
      case QEvent::FocusIn:
        setGeometry(target_->geometry());
        raise();
        show();
        break;
      case QEvent::FocusOut:
      case QEvent::Hide:
        hide();
        break;
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void FocusRing::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(SystemColors::accent(palette()), 2));
  painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
}
