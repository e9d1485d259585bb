#include "window/widgets/ScrollingPage.h"

#include <QFrame>
#include <QScrollArea>
#include <QVBoxLayout>

void fillWithScrollingContent(QWidget& page, QWidget* content) {
  auto* scroll = new QScrollArea(&page);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setWidget(content);
  auto* layout = new QVBoxLayout(&page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll);
}
