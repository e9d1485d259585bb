#include "window/widgets/ScrollingPage.h"

#include <QFrame>
#include <QScrollArea>
#include <QVBoxLayout>

void fillWithScrollingContent(QWidget& page, QWidget* content) {
  auto* scroll = new QScrollArea(&page);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // No focus stop of its own, which a screen reader could only call an unnamed scroll area: Tab goes
  // straight to the page's controls, and the page scrolls to each one the focus reaches.
  scroll->setFocusPolicy(Qt::NoFocus);
  scroll->setWidget(content);
  auto* layout = new QVBoxLayout(&page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll);
}
