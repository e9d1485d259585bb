#include "window/tabs/calls/CallsTab.h"

#include "link/WebSocketServer.h"
#include "platform/InProcessNotifications.h"
#include "state/HistoryStore.h"
#include "window/SettingsView.h"
#include "window/tabs/calls/DialerColumn.h"
#include "window/tabs/calls/RecentCallsList.h"
#include "window/tabs/calls/RecentCallsModel.h"
#include "window/tabs/calls/RecentCallsPane.h"
#include "window/tabs/calls/SimChoice.h"

#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QShowEvent>
#include <QTimer>

#include <algorithm>
#include <map>
#include <string>

CallsTab::CallsTab(SettingsView& view, QWidget* parent) : QWidget(parent), view_(view) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  dialer_ = new DialerColumn(view_, [this] { startCall(); });
  // In a window lower than the pad, the pad scrolls rather than losing its call row.
  auto* dialerScroller = new QScrollArea(this);
  dialerScroller->setWidget(dialer_);
  dialerScroller->setWidgetResizable(true);
  dialerScroller->setFrameShape(QFrame::NoFrame);
  dialerScroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  dialerScroller->setFixedWidth(DialerColumn::fixedWidth);
  dialerScroller->setFocusPolicy(Qt::NoFocus);
  dialerScroller->viewport()->setBackgroundRole(QPalette::Window);
  auto* divider = new QFrame(this);
  divider->setFrameShape(QFrame::VLine);
  divider->setFrameShadow(QFrame::Plain);
  divider->setForegroundRole(QPalette::Mid);
  recentCalls_ = new RecentCallsPane(view_, this);
  layout->addWidget(dialerScroller);
  layout->addWidget(divider);
  layout->addWidget(recentCalls_, 1);
  connect(recentCalls_->list(), &RecentCallsList::rowChosen, this, &CallsTab::dialRow);

  newDay_ = new QTimer(this);
  newDay_->setSingleShot(true);
  connect(newDay_, &QTimer::timeout, this, [this] {
    recentCalls_->model()->refreshDates();
    waitForNewDay();
  });
}

void CallsTab::startCall() {
  const std::string number = view_.dialpadNumber();
  if (number.empty()) return;
  WebSocketServer::shared().makeCall(number, view_.selectedSimSlot());
  const std::string name = view_.contactName(number, std::nullopt);
  platform::InProcessNotifications::defaultCenter().post(
      "PrepareActiveCall", std::map<std::string, std::string>{{"number", number}, {"name", name}});
}

void CallsTab::dialRow(const QModelIndex& index) {
  const auto& log = view_.phoneCallLog();
  if (!index.isValid() || index.row() < 0 || static_cast<std::size_t>(index.row()) >= log.size()) return;
  view_.setDialpadNumber(log[static_cast<std::size_t>(index.row())].number);
  startCall();
}

void CallsTab::followSims() {
  // The host hands the view its store before it shows the window, after the tabs are made.
  if (view_.history() == followedStore_) return;
  followedStore_ = view_.history();
  simsSubscription_ = followedStore_ ? followedStore_->availableSIMs.subscribe(
                                           [this](const std::vector<SimInfo>& sims) { dialer_->simChoice()->setSims(sims); })
                                     : Cancellable();
  if (!followedStore_) dialer_->simChoice()->setSims({});
}

void CallsTab::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (event->spontaneous()) return;
  followSims();
  // Dates are relative to today, which may have changed while the tab was hidden.
  recentCalls_->model()->refreshDates();
  waitForNewDay();
  // In a window where nothing has the keyboard focus yet, typing goes to the dial pad.
  if (window()->focusWidget() == nullptr) dialer_->setFocus(Qt::OtherFocusReason);
}

void CallsTab::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (!event->spontaneous()) newDay_->stop();
}

void CallsTab::waitForNewDay() {
  const QDateTime now = QDateTime::currentDateTime();
  // The next day's first moment (not always 00:00 where summer time starts at midnight), and a second
  // more, so that "today" has moved on when the dates are read again.
  const QDateTime tomorrow = now.date().addDays(1).startOfDay();
  newDay_->start(static_cast<int>(std::clamp<qint64>(now.msecsTo(tomorrow) + 1000, 1000, 90'001'000)));
}
