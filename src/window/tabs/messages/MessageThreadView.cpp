#include "window/tabs/messages/MessageThreadView.h"
#include "platform/linux/PhoneText.h"

#include "state/HistoryStore.h"
#include "window/SettingsView.h"
#include "window/tabs/messages/MessageBubbleDelegate.h"
#include "window/tabs/messages/MessageListModel.h"
#include "window/tabs/messages/MessageListView.h"
#include "window/widgets/Symbol.h"
#include "window/widgets/SystemColors.h"
#include "window/widgets/TextLabels.h"
#include "window/widgets/TextStyle.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QShowEvent>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QFrame* divider(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Plain);
  line->setForegroundRole(QPalette::Mid);
  return line;
}

void paintBackground(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, colour);
  palette.setColor(QPalette::Base, colour);
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

void setSecondary(QLabel* label) {
  setTextColour(label, SystemColors::secondaryLabel(label->palette()));
}

}  // namespace

MessageThreadView::MessageThreadView(SettingsView& view, QWidget* parent)
    : QWidget(parent), view_(view), model_(new MessageListModel(view, this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(buildHeader());
  layout->addWidget(divider(this));

  auto* listArea = new QWidget(this);
  auto* stack = new QStackedLayout(listArea);
  stack->setStackingMode(QStackedLayout::StackAll);
  auto* list = new MessageListView(listArea);
  list_ = list;
  list_->setObjectName(QStringLiteral("messageList"));
  list_->setAccessibleName(QStringLiteral("Messages"));
  list_->setModel(model_);
  list->setBubbleDelegate(new MessageBubbleDelegate(list_));
  list_->setSelectionMode(QAbstractItemView::NoSelection);
  list_->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked);
  list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_->setResizeMode(QListView::Adjust);
  list_->setUniformItemSizes(false);
  list_->setSpacing(5);
  list_->setFrameShape(QFrame::NoFrame);
  list_->setFocusPolicy(Qt::NoFocus);
  paintBackground(list_->viewport(), SystemColors::underPageBackground(palette()));
  paintBackground(list_, SystemColors::underPageBackground(palette()));
  empty_ = new QLabel(QStringLiteral("New Conversation"), listArea);
  empty_->setTextFormat(Qt::PlainText);
  empty_->setFont(textStyleFont(TextStyle::caption));
  empty_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  empty_->setContentsMargins(0, 28, 0, 16);
  empty_->setAttribute(Qt::WA_TransparentForMouseEvents);
  setSecondary(empty_);
  stack->addWidget(empty_);
  stack->addWidget(list_);
  layout->addWidget(listArea, 1);

  layout->addWidget(divider(this));
  layout->addWidget(buildCompose());

  scroll_ = new QPropertyAnimation(list_->verticalScrollBar(), "value", this);
  scroll_->setDuration(250);
  scroll_->setEasingCurve(QEasingCurve::InOutQuad);
  // Rows measure themselves again when the width settles (a scroll bar appears, the window grows):
  // a list kept at its newest message follows the new end, one the user scrolled stays.
  QScrollBar* bar = list_->verticalScrollBar();
  connect(bar, &QScrollBar::valueChanged, this, [this, bar](int value) {
    if (!positioning_ && scroll_->state() != QAbstractAnimation::Running) pinnedToNewest_ = value == bar->maximum();
  });
  connect(bar, &QScrollBar::rangeChanged, this, [this](int, int maximum) {
    if (!pinnedToNewest_) return;
    if (scroll_->state() == QAbstractAnimation::Running) {
      scroll_->setEndValue(maximum);
    } else {
      setPosition(maximum);
    }
  });

  // Rows measured on the way may have moved the end: a scroll to the newest ends there.
  connect(scroll_, &QAbstractAnimation::finished, this, [this, bar] {
    if (pinnedToNewest_) setPosition(bar->maximum());
  });
  connect(model_, &QAbstractItemModel::modelAboutToBeReset, this,
          [this] { keptPosition_ = list_->verticalScrollBar()->value(); });
  connect(model_, &MessageListModel::messagesReplaced, this, &MessageThreadView::messagesReplaced);
  connect(&view_, &SettingsView::activeRecipientChanged, this, &MessageThreadView::updateHeader);
  connect(&view_, &SettingsView::phoneSmsLogChanged, this, &MessageThreadView::updateHeader);
  connect(&view_, &SettingsView::phoneCallLogChanged, this, &MessageThreadView::updateHeader);
  connect(&view_, &SettingsView::selectedSimSlotChanged, this, &MessageThreadView::updateSimSelection);
  connect(&view_, &SettingsView::chatTextChanged, this, &MessageThreadView::updateCompose);
  connect(&view_, &SettingsView::activeRecipientChanged, this, &MessageThreadView::updateCompose);
  updateHeader();
  updateSims({});
  updateCompose();
  empty_->setVisible(model_->rowCount() == 0);
}

QWidget* MessageThreadView::buildHeader() {
  auto* header = new QWidget(this);
  paintBackground(header, SystemColors::windowBackground(palette()));
  auto* row = new QHBoxLayout(header);
  row->setContentsMargins(16, 12, 16, 12);
  auto* names = new QVBoxLayout();
  names->setSpacing(2);
  name_ = new QLabel(header);
  name_->setObjectName(QStringLiteral("threadName"));
  name_->setTextFormat(Qt::PlainText);
  name_->setFont(textStyleFont(TextStyle::headline));
  // A long name gives way to the SIM picker, elided rather than cut.
  name_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  name_->setMinimumWidth(0);
  name_->installEventFilter(this);
  address_ = new QLabel(header);
  address_->setObjectName(QStringLiteral("threadAddress"));
  address_->setTextFormat(Qt::PlainText);
  address_->setFont(textStyleFont(TextStyle::caption));
  setSecondary(address_);
  names->addWidget(name_);
  names->addWidget(address_);
  row->addLayout(names, 1);
  noSim_ = new QLabel(QStringLiteral("No SIM connected"), header);
  noSim_->setTextFormat(Qt::PlainText);
  noSim_->setFont(textStyleFont(TextStyle::caption2));
  setTextColour(noSim_, SystemColors::text(SystemColors::red(), SystemColors::windowBackground(palette())));
  simPicker_ = new QComboBox(header);
  simPicker_->setObjectName(QStringLiteral("simPicker"));
  simPicker_->setAccessibleName(QStringLiteral("SIM"));
  simPicker_->setFixedWidth(120);
  row->addWidget(noSim_);
  row->addWidget(simPicker_);
  connect(simPicker_, &QComboBox::activated, this, [this](int item) {
    if (item >= 0 && static_cast<std::size_t>(item) < sims_.size()) view_.setSelectedSimSlot(sims_[static_cast<std::size_t>(item)].slot);
  });
  return header;
}

QWidget* MessageThreadView::buildCompose() {
  auto* bar = new QWidget(this);
  paintBackground(bar, SystemColors::windowBackground(palette()));
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(16, 10, 16, 10);
  row->setSpacing(10);
  compose_ = new QLineEdit(bar);
  compose_->setObjectName(QStringLiteral("composeField"));
  compose_->setPlaceholderText(QStringLiteral("Text Message"));
  compose_->setAccessibleName(QStringLiteral("Text Message"));
  compose_->setFrame(false);
  compose_->setTextMargins(12, 6, 12, 6);
  const QColor field = SystemColors::controlBackground(palette());
  const QColor outline = SystemColors::withOpacity(SystemColors::secondaryLabel(palette()), 0.2);
  compose_->setStyleSheet(QStringLiteral("QLineEdit { background: %1; border: 1px solid rgba(%2,%3,%4,%5); border-radius: 16px; }")
                              .arg(field.name())
                              .arg(outline.red())
                              .arg(outline.green())
                              .arg(outline.blue())
                              .arg(outline.alphaF()));
  setPlaceholderColour(compose_, SystemColors::placeholder(palette()));
  send_ = new QToolButton(bar);
  send_->setObjectName(QStringLiteral("sendButton"));
  send_->setAutoRaise(true);
  send_->setAccessibleName(QStringLiteral("Send"));
  send_->setIconSize(QSize(26, 26));
  send_->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
  row->addWidget(compose_, 1);
  row->addWidget(send_);
  connect(compose_, &QLineEdit::textEdited, this, [this](const QString& text) { view_.setChatText(text.toStdString()); });
  connect(compose_, &QLineEdit::returnPressed, &view_, &SettingsView::sendChatMessage);
  connect(send_, &QToolButton::clicked, &view_, &SettingsView::sendChatMessage);
  return bar;
}

void MessageThreadView::updateHeader() {
  const std::string recipient = view_.activeRecipient().value_or("");
  std::optional<std::string> provided;
  for (const Conversation& conversation : view_.conversations()) {
    if (conversation.displayAddress == recipient) {
      provided = conversation.contactName;
      break;
    }
  }
  const std::string name = view_.contactName(recipient, provided);
  fullName_ = phoneText(name);
  name_->setAccessibleName(fullName_);
  elideName();
  address_->setText(phoneText(recipient));
  address_->setVisible(name != recipient);
}

void MessageThreadView::elideName() {
  const int width = name_->contentsRect().width();
  name_->setText(width > 0 ? name_->fontMetrics().elidedText(fullName_, Qt::ElideRight, width) : fullName_);
}

bool MessageThreadView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == name_ && event->type() == QEvent::Resize) elideName();
  return QWidget::eventFilter(watched, event);
}

void MessageThreadView::updateSims(const std::vector<SimInfo>& sims) {
  sims_ = sims;
  noSim_->setVisible(sims_.empty());
  simPicker_->setVisible(!sims_.empty());
  simPicker_->clear();
  for (const SimInfo& sim : sims_) simPicker_->addItem(phoneText(sim.carrier));
  updateSimSelection();
}

void MessageThreadView::updateSimSelection() {
  int item = -1;
  for (std::size_t i = 0; i < sims_.size(); ++i) {
    if (sims_[i].slot == view_.selectedSimSlot()) {
      item = static_cast<int>(i);
      break;
    }
  }
  simPicker_->setCurrentIndex(item);
}

void MessageThreadView::updateCompose() {
  const QString text = QString::fromStdString(view_.chatText());
  if (compose_->text() != text) compose_->setText(text);
  const bool hasText = !view_.chatText().empty();
  // A recipient with no digit to dial cannot be sent to.
  send_->setEnabled(view_.canSendChatMessage());
  const QColor colour = hasText ? SystemColors::blue() : SystemColors::secondaryLabel(palette());
  send_->setIcon(QIcon(Symbol::tinted(QStringLiteral("arrow.up.circle.fill"), colour, 26, devicePixelRatioF())));
}

void MessageThreadView::messagesReplaced(int previousCount, int count) {
  empty_->setVisible(count == 0);
  if (count == 0) return;
  if (count != previousCount) {
    if (isVisible()) scrollToNewest(true);
    return;
  }
  // The same count: redrawn where the user left it, or still on its way to the newest.
  list_->doItemsLayout();
  if (scroll_->state() == QAbstractAnimation::Running) return;
  positioning_ = true;
  static_cast<MessageListView*>(list_)->setValueMeasured(keptPosition_);
  positioning_ = false;
  pinnedToNewest_ = keptPosition_ == list_->verticalScrollBar()->maximum();
}

void MessageThreadView::setPosition(int value) {
  positioning_ = true;
  list_->verticalScrollBar()->setValue(value);
  positioning_ = false;
}

void MessageThreadView::scrollToNewest(bool animated) {
  if (model_->rowCount() == 0) return;
  list_->doItemsLayout();
  QScrollBar* bar = list_->verticalScrollBar();
  scroll_->stop();
  pinnedToNewest_ = true;
  if (!animated) {
    setPosition(bar->maximum());
    return;
  }
  scroll_->setStartValue(bar->value());
  scroll_->setEndValue(bar->maximum());
  scroll_->start();
}

void MessageThreadView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (event->spontaneous()) return;
  if (const auto& history = view_.history()) {
    simSubscription_ = history->availableSIMs.subscribe([this](const std::vector<SimInfo>& sims) { updateSims(sims); });
  }
  updateHeader();
  updateCompose();
  scrollToNewest(false);
}

void MessageThreadView::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (!event->spontaneous()) simSubscription_.cancel();
}
