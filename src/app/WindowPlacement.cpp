#include "app/WindowPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>

WindowPlacement::Fit WindowPlacement::fit(QSize minimum, QSize size, QMargins frame, QRect available) {
  const QSize room = (available.size() - QSize(frame.left() + frame.right(), frame.top() + frame.bottom()))
                         .expandedTo(QSize(1, 1));
  Fit result;
  result.minimum = minimum.boundedTo(room);
  const QSize shown = size.boundedTo(room).expandedTo(result.minimum);
  QRect outer(QPoint(0, 0), shown.grownBy(frame));
  outer.moveCenter(available.center());
  // Centring an odd-sized frame may leave it a pixel out: the top-left corner, with the title bar, wins.
  outer.moveLeft(std::max(available.left(), std::min(outer.left(), available.right() - outer.width() + 1)));
  outer.moveTop(std::max(available.top(), std::min(outer.top(), available.bottom() - outer.height() + 1)));
  result.geometry = outer.marginsRemoved(frame);
  return result;
}

WindowPlacement::WindowPlacement(QWidget& window, QSize minimum, QSize size)
    : QObject(&window), window_(window), minimum_(minimum) {
  window.installEventFilter(this);
  place(size, true);
}

QMargins WindowPlacement::frameMargins() const {
  const QRect frame = window_.frameGeometry();
  const QRect inner = window_.geometry();
  const QMargins seen(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                      frame.bottom() - inner.bottom());
  if (frameKnown_ || !seen.isNull()) return seen;
  // Not framed yet: reserve what a window manager's title bar and borders usually take.
  const QStyle* style = QApplication::style();
  const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
  return {border, style->pixelMetric(QStyle::PM_TitleBarHeight) + border, border, border};
}

void WindowPlacement::place(QSize size, bool centre) {
  const QScreen* screen = window_.screen() != nullptr ? window_.screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect available = screen->availableGeometry();
  const QMargins frame = frameMargins();
  const Fit fitted = fit(minimum_, size, frame, available);
  window_.setMinimumSize(fitted.minimum);
  if (window_.size() != fitted.geometry.size()) window_.resize(fitted.geometry.size());
  if (centre) window_.move(fitted.geometry.topLeft() - QPoint(frame.left(), frame.top()));
}

bool WindowPlacement::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &window_) return QObject::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
      if (!frameKnown_ && window_.isVisible() && window_.frameGeometry() != window_.geometry()) {
        frameKnown_ = true;
        const QScreen* screen = window_.screen();
        // Placed with a guessed frame: now that the real one is known, the window moves in only if
        // the frame pokes out.
        if (screen != nullptr && !screen->availableGeometry().contains(window_.frameGeometry())) {
          place(window_.size(), true);
        } else {
          place(window_.size(), false);
        }
      }
      break;
    case QEvent::ScreenChangeInternal:
      place(window_.size(), false);
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}
