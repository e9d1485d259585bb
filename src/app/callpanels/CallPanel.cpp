#include "app/callpanels/CallPanel.h"

#include "app/callpanels/BannerFrame.h"
#include "app/callpanels/VisualEffectView.h"
#include "app/callpanels/X11Desktop.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainterPath>
#include <QRegion>
#include <QVBoxLayout>

#include <utility>

namespace {

QRegion roundedRegion(QSize size) {
  QPainterPath path;
  path.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), VisualEffectView::cornerRadius,
                      VisualEffectView::cornerRadius);
  return QRegion(path.toFillPolygon().toPolygon());
}

}  // namespace

CallPanel::CallPanel(Deactivation deactivation)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint |
                           Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      deactivation_(deactivation),
      translucent_(X11Desktop::compositorRunning()),
      lastState_(QGuiApplication::applicationState()) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_X11DoNotAcceptFocus);
  // Qt shows tooltips only in the active window, and a panel never becomes active.
  setAttribute(Qt::WA_AlwaysShowToolTips);
  setFocusPolicy(Qt::NoFocus);
  setFixedSize(BannerFrame::bannerWidth, BannerFrame::bannerHeight);
  if (translucent_) {
    setAttribute(Qt::WA_TranslucentBackground);
  } else {
    setMask(roundedRegion(size()));
  }
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &CallPanel::applicationStateChanged);
}

void CallPanel::setContent(QWidget* content) {
  QWidget* previous = content_;
  content_ = content;
  content_->setParent(this);
  layout()->addWidget(content_);
  content_->show();
  if (previous != nullptr) {
    // Dropped in a later turn: the previous content may be the sender of the event being handled.
    previous->hide();
    layout()->removeWidget(previous);
    previous->deleteLater();
  }
}

void CallPanel::orderFront() {
  show();
  raise();
}

void CallPanel::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
    event->accept();
    return;
  }
  QWidget::mousePressEvent(event);
}

void CallPanel::mouseMoveEvent(QMouseEvent* event) {
  if (dragOffset_ && (event->buttons() & Qt::LeftButton)) {
    move(event->globalPosition().toPoint() - *dragOffset_);
    event->accept();
    return;
  }
  QWidget::mouseMoveEvent(event);
}

void CallPanel::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) dragOffset_.reset();
  QWidget::mouseReleaseEvent(event);
}

void CallPanel::applicationStateChanged(Qt::ApplicationState state) {
  const Qt::ApplicationState previous = std::exchange(lastState_, state);
  if (deactivation_ != Deactivation::Hides) return;
  if (state == Qt::ApplicationActive) {
    if (hiddenForDeactivation_) {
      hiddenForDeactivation_ = false;
      orderFront();
    }
  } else if (previous == Qt::ApplicationActive && isVisible()) {
    hiddenForDeactivation_ = true;
    hide();
  }
}
