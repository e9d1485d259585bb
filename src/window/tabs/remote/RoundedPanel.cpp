#include "window/tabs/remote/RoundedPanel.h"

#include <QPainter>
#include <QPainterPath>

#include <utility>

RoundedPanel::RoundedPanel(std::function<QColor(const QPalette&)> fill, QWidget* parent)
    : QWidget(parent), fill_(std::move(fill)) {}

void RoundedPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath shape;
  shape.addRoundedRect(QRectF(rect()), 12, 12);
  painter.fillPath(shape, fill_(palette()));
}
