#include "window/tabs/messages/MessagesTab.h"

#include "link/WebSocketServer.h"
#include "platform/InProcessNotifications.h"
#include "state/HistoryStore.h"
#include "window/SettingsView.h"
#include "window/conversation/RecipientNumber.h"
#include "window/tabs/messages/ConversationListPane.h"
#include "window/tabs/messages/MessageThreadView.h"
#include "window/tabs/messages/SymbolPlaceholder.h"
#include "window/widgets/SystemColors.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QStackedWidget>

MessagesTab::MessagesTab(SettingsView& view, QWidget* parent)
    : QWidget(parent),
      view_(view),
      listPane_(new ConversationListPane(view, this)),
      detail_(new QStackedWidget(this)),
      placeholder_(new SymbolPlaceholder(QStringLiteral("bubble.left.and.bubble.right.fill"), 48, 0.3,
                                         QStringLiteral("Select a conversation or search for a contact to begin."), 12,
                                         300, detail_)),
      thread_(new MessageThreadView(view, detail_)) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(listPane_);
  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::VLine);
  line->setFrameShadow(QFrame::Plain);
  line->setForegroundRole(QPalette::Mid);
  layout->addWidget(line);
  placeholder_->setAutoFillBackground(true);
  detail_->addWidget(placeholder_);
  detail_->addWidget(thread_);
  layout->addWidget(detail_, 1);

  // The numeric rule follows every change of the query, by whatever means.
  connect(&view_, &SettingsView::contactQueryChanged, this,
          [this] { view_.setLooksNumeric(looksNumeric(view_.contactQuery())); });
  connect(&view_, &SettingsView::activeRecipientChanged, this, &MessagesTab::updateDetail);
  updateDetail();
}

MessagesTab::~MessagesTab() { stopObserving(); }

bool MessagesTab::showsThread() const { return detail_->currentWidget() == thread_; }

void MessagesTab::updateDetail() {
  detail_->setCurrentWidget(view_.activeRecipient() ? static_cast<QWidget*>(thread_) : placeholder_);
}

void MessagesTab::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (event->spontaneous()) return;
  startObserving();
  view_.server().requestSmsHistory();
  view_.server().requestCallHistory();
}

void MessagesTab::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (!event->spontaneous()) stopObserving();
}

void MessagesTab::startObserving() {
  if (!observers_.empty()) return;
  auto& center = platform::InProcessNotifications::defaultCenter();
  observers_.push_back(center.addObserver("SmsHistoryUpdated", [this](const std::any& object) {
    if (const auto* log = std::any_cast<std::shared_ptr<const std::vector<SmsRecord>>>(&object)) view_.setPhoneSmsLog(*log);
  }));
  observers_.push_back(center.addObserver("CallHistoryUpdated", [this](const std::any& object) {
    if (const auto* log = std::any_cast<std::vector<CallRecord>>(&object)) view_.setPhoneCallLog(*log);
  }));
  if (const auto& history = view_.history()) {
    // The list present when the tab comes on screen is the baseline, not a change.
    lastSims_.reset();
    simSubscription_ = history->availableSIMs.subscribe([this](const std::vector<SimInfo>& sims) {
      const bool first = !lastSims_;
      if (!first && *lastSims_ == sims) return;
      lastSims_ = sims;
      if (!first && !sims.empty()) view_.setSelectedSimSlot(sims.front().slot);
    });
  }
}

void MessagesTab::stopObserving() {
  auto& center = platform::InProcessNotifications::defaultCenter();
  for (const auto id : observers_) center.removeObserver(id);
  observers_.clear();
  simSubscription_.cancel();
}
