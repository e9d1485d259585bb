#include "window/SettingsView.h"

#include "platform/NotificationObject.h"
#include "link/WebSocketServer.h"
#include "platform/Accessibility.h"
#include "platform/InProcessNotifications.h"
#include "platform/Services.h"
#include "window/sidebar/SidebarListView.h"
#include "window/sidebar/SidebarDelegate.h"
#include "window/sidebar/SidebarModel.h"
#include "window/tabs/calls/CallsTab.h"
#include "window/tabs/clipboard/ClipboardTab.h"
#include "window/tabs/files/FileDropTab.h"
#include "window/tabs/info/InfoTab.h"
#include "window/tabs/messages/MessagesTab.h"
#include "window/tabs/notifications/NotificationsTab.h"
#include "window/tabs/remote/RemoteTab.h"
#include "window/tabs/settings/SettingsTab.h"

#include <QAction>
#include <QGuiApplication>
#include <QHideEvent>
#include <QItemSelectionModel>
#include <QListView>
#include <QResizeEvent>
#include <QShowEvent>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

void SettingsView::buildFrame() {
  splitter_ = new QSplitter(Qt::Horizontal, this);
  splitter_->setChildrenCollapsible(true);

  sidebarModel_ = new SidebarModel(this);
  sidebar_ = new SidebarListView(splitter_);
  sidebar_->setObjectName(QStringLiteral("sidebar"));
  sidebar_->setAccessibleName(QStringLiteral("Sidebar"));
  sidebar_->setModel(sidebarModel_);
  sidebar_->setItemDelegate(new SidebarDelegate(sidebar_));
  sidebar_->setSelectionMode(QAbstractItemView::SingleSelection);
  sidebar_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  sidebar_->setFrameShape(QFrame::NoFrame);
  sidebar_->setMinimumWidth(200);
  sidebar_->setSpacing(1);
  sidebar_->setAutoFillBackground(true);
  QPalette sidebarPalette = sidebar_->palette();
  sidebarPalette.setColor(QPalette::Base, sidebarPalette.color(QPalette::Window));
  sidebar_->setPalette(sidebarPalette);

  // Pages in tab-number order, so that a tab number is its page index.
  pages_ = new QStackedWidget(splitter_);
  pages_->addWidget(new SettingsTab(*this));
  pages_->addWidget(new NotificationsTab(*this));
  pages_->addWidget(new MessagesTab(*this));
  pages_->addWidget(new InfoTab(*this));
  pages_->addWidget(new CallsTab(*this));
  pages_->addWidget(new FileDropTab(*this));
  pages_->addWidget(new ClipboardTab(*this));
  pages_->addWidget(new RemoteTab(*this));
  for (int tab = 0; tab < tabCount; ++tab) {
    pages_->widget(tab)->setObjectName(QStringLiteral("tab.") + QString::fromUtf8(tabTitle(static_cast<Tab>(tab))));
  }
  splitter_->addWidget(sidebar_);
  splitter_->addWidget(pages_);
  splitter_->setCollapsible(0, true);
  splitter_->setCollapsible(1, false);
  splitter_->setStretchFactor(0, 0);
  splitter_->setStretchFactor(1, 1);
  splitter_->setSizes({sidebarWidth_, 10'000});

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(splitter_);

  toggleSidebar_ = new QAction(QStringLiteral("Toggle Sidebar"), this);
  toggleSidebar_->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S));
  toggleSidebar_->setShortcutContext(Qt::WindowShortcut);
  addAction(toggleSidebar_);
  connect(toggleSidebar_, &QAction::triggered, this, [this] {
    setColumnVisibility(columnVisibility_ == ColumnVisibility::all ? ColumnVisibility::detailOnly
                                                                   : ColumnVisibility::all);
  });
  connect(splitter_, &QSplitter::splitterMoved, this, &SettingsView::followSplitter);
  connect(sidebar_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &SettingsView::followSidebarSelection);
  // A click stores the row's tab also when it is already the one shown (an absent key becomes 0).
  connect(sidebar_, &QListView::clicked, this,
          [this](const QModelIndex& index) { setSelectedTab(SidebarModel::tabForRow(index.row())); });
  connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
    if (state == Qt::ApplicationActive && isVisible()) readAccessibility();
  });
}

void SettingsView::followSelectedTab() {
  pages_->setCurrentIndex(tabFor(selectedTab()));
  const int row = SidebarModel::rowForTab(selectedTab());
  if (row >= 0) {
    sidebar_->selectionModel()->setCurrentIndex(sidebarModel_->index(row),
                                                QItemSelectionModel::ClearAndSelect);
  } else {
    sidebar_->selectionModel()->clear();
  }
  Q_EMIT selectedTabChanged();
}

void SettingsView::followSidebarSelection() {
  // A cleared selection (a tab outside the table) is never written back.
  const QModelIndexList selected = sidebar_->selectionModel()->selectedIndexes();
  if (selected.isEmpty()) return;
  const int tab = SidebarModel::tabForRow(selected.front().row());
  if (tab != selectedTab()) setSelectedTab(tab);
}

void SettingsView::followSplitter() {
  const QList<int> sizes = splitter_->sizes();
  const bool shown = !sizes.isEmpty() && sizes.front() > 0;
  if (shown) sidebarWidth_ = sizes.front();
  const ColumnVisibility visibility = shown ? ColumnVisibility::all : ColumnVisibility::detailOnly;
  if (visibility != columnVisibility_) setColumnVisibility(visibility);
}

void SettingsView::setSidebarShown(bool shown) {
  const QList<int> sizes = splitter_->sizes();
  const int total = sizes.size() == 2 ? sizes[0] + sizes[1] : width();
  if (!shown && !sizes.isEmpty() && sizes.front() > 0) sidebarWidth_ = sizes.front();
  splitter_->setSizes(shown ? QList<int>{sidebarWidth_, std::max(0, total - sidebarWidth_)} : QList<int>{0, total});
}

void SettingsView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Restoring a minimised window is no new appearance.
  if (event->spontaneous()) return;
  observeWindowNotifications();
  server().requestSmsHistory();
  server().requestCallHistory();
  readAccessibility();
  refreshNotifStatus();
}

void SettingsView::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (!event->spontaneous()) stopObservingWindowNotifications();
}

void SettingsView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const bool show = event->size().width() > 250;
  if (show == showLabels_) return;
  showLabels_ = show;
  static_cast<SidebarDelegate*>(sidebar_->itemDelegate())->setShowLabels(show);
  sidebar_->doItemsLayout();
  sidebar_->viewport()->update();
  Q_EMIT showLabelsChanged();
}

void SettingsView::observeWindowNotifications() {
  if (!notificationObservers_.empty()) return;
  auto& center = platform::InProcessNotifications::defaultCenter();
  notificationObservers_.push_back(center.addObserver("SmsHistoryUpdated", [this](const std::any& object) {
    if (const auto* log = std::any_cast<std::shared_ptr<const std::vector<SmsRecord>>>(&object)) setPhoneSmsLog(*log);
  }));
  notificationObservers_.push_back(center.addObserver("CallHistoryUpdated", [this](const std::any& object) {
    if (const auto* log = std::any_cast<std::vector<CallRecord>>(&object)) setPhoneCallLog(*log);
  }));
  notificationObservers_.push_back(center.addObserver("PrepareActiveCall", [this](const std::any& object) {
    if (const auto dictionary = NotificationObject::textDictionary(object)) {
      if (const auto found = dictionary->find("number"); found != dictionary->end()) setDialpadNumber(found->second);
    } else if (const auto text = NotificationObject::text(object)) {
      setDialpadNumber(*text);
    }
  }));
}

void SettingsView::stopObservingWindowNotifications() {
  auto& center = platform::InProcessNotifications::defaultCenter();
  for (const auto id : notificationObservers_) center.removeObserver(id);
  notificationObservers_.clear();
}

void SettingsView::readAccessibility() {
  if (auto* accessibility = platform::services().accessibility) setAccessibilityEnabled(accessibility->isTrusted());
}
