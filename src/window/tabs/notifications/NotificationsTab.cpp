#include "window/tabs/notifications/NotificationsTab.h"

#include "state/HistoryStore.h"
#include "window/SettingsView.h"
#include "window/tabs/RowEditorList.h"
#include "window/tabs/RowEditors.h"
#include "window/tabs/notifications/NotificationListModel.h"
#include "window/tabs/notifications/NotificationRowDelegate.h"
#include "window/widgets/EmptyStateView.h"
#include "window/widgets/SystemColors.h"
#include "window/widgets/TextStyle.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

NotificationsTab::NotificationsTab(SettingsView& view, QWidget* parent)
    : QWidget(parent),
      view_(view),
      model_(new NotificationListModel(view, this)),
      content_(new QStackedWidget(this)),
      // Qt has no unavailable-content view: the shared empty state draws the same symbol, title and text.
      empty_(new EmptyStateView(QStringLiteral("bell.slash"), QStringLiteral("No notifications yet"),
                                QStringLiteral("Notifications forwarded from your Android phone will appear here."))),
      list_(new RowEditorList()),
      count_(new QLabel(this)),
      clearAll_(new QPushButton(QStringLiteral("Clear All"), this)) {
  list_->setModel(model_);
  list_->setItemDelegate(new NotificationRowDelegate(view, *list_));
  list_->setAccessibleName(QStringLiteral("Notifications"));
  list_->setResizeMode(QListView::Adjust);
  list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setFrameShape(QFrame::NoFrame);
  keepRowEditorsOpen(*list_);
  content_->addWidget(empty_);
  content_->addWidget(list_);

  count_->setFont(textStyleFont(TextStyle::caption));
  count_->setTextFormat(Qt::PlainText);
  count_->setStyleSheet(QStringLiteral("color: %1;").arg(SystemColors::secondaryLabel(palette()).name(QColor::HexArgb)));
  clearAll_->setFlat(true);
  clearAll_->setFont(textStyleFont(TextStyle::caption));
  clearAll_->setCursor(Qt::PointingHandCursor);
  clearAll_->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; padding: 2px 4px; }"
                                          "QPushButton:disabled { color: %2; }")
                               .arg(SystemColors::text(SystemColors::red(), SystemColors::windowBackground(palette())).name(),
                                    SystemColors::withOpacity(SystemColors::red(), 0.4).name(QColor::HexArgb)));

  auto* divider = new QFrame(this);
  divider->setFrameShape(QFrame::HLine);
  divider->setFrameShadow(QFrame::Sunken);
  auto* footer = new QHBoxLayout();
  footer->setContentsMargins(12, 8, 12, 8);
  footer->addWidget(count_);
  footer->addStretch(1);
  footer->addWidget(clearAll_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(content_, 1);
  layout->addWidget(divider);
  layout->addLayout(footer);

  connect(clearAll_, &QPushButton::clicked, this, [this] {
    if (const auto& store = view_.history()) store->clear();
  });
  connect(model_, &QAbstractItemModel::rowsInserted, this, &NotificationsTab::countChanged);
  connect(model_, &QAbstractItemModel::rowsRemoved, this, &NotificationsTab::countChanged);
  connect(model_, &QAbstractItemModel::modelReset, this, &NotificationsTab::countChanged);
  countChanged();
}

void NotificationsTab::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!event->spontaneous()) followStore();
}

// The host hands the store to the view after the tabs exist: follow it from the first showing on.
void NotificationsTab::followStore() {
  const auto& store = view_.history();
  if (!store || followed_.lock() == store) return;
  followed_ = store;
  model_->follow(store);
}

void NotificationsTab::countChanged() {
  const int count = model_->rowCount();
  count_->setText(QString::number(count) + QStringLiteral(" notification") + (count == 1 ? QString() : QStringLiteral("s")));
  clearAll_->setEnabled(count > 0);
  content_->setCurrentWidget(count > 0 ? static_cast<QWidget*>(list_) : empty_);
}
