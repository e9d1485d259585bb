#include "ui/app/TrayFixture.h"

#include "platform/InProcessNotifications.h"
#include "window/sidebar/SidebarModel.h"

#include <QAction>
#include <QResizeEvent>
#include <QListView>
#include <QSplitter>
#include <QTest>

#include <map>

namespace {

class SettingsViewFrame : public TrayFixture {
 protected:
  void open(std::int64_t tab) {
    AppDelegateProbe::showSettings(*delegate, tab);
    ASSERT_TRUE(processEventsUntil([&] { return delegate->settingsWindow()->isVisible(); }));
    view = settingsView();
  }

  std::vector<int> selectedTabs() const {
    std::vector<int> tabs;
    for (const QModelIndex& index : view->sidebar()->selectionModel()->selectedIndexes()) {
      tabs.push_back(index.data(SidebarModel::TabRole).toInt());
    }
    return tabs;
  }

  SettingsView* view = nullptr;
};

TEST_F(SettingsViewFrame, SidebarRowsCarryTheirTabNumbers) {
  open(0);
  QAbstractItemModel* rows = view->sidebar()->model();
  std::vector<std::pair<std::string, int>> table;
  for (int row = 0; row < rows->rowCount(); ++row) {
    const QModelIndex index = rows->index(row, 0);
    table.emplace_back(index.data(Qt::DisplayRole).toString().toStdString(), index.data(SidebarModel::TabRole).toInt());
  }
  EXPECT_EQ(table, (std::vector<std::pair<std::string, int>>{{"Call", 4}, {"SMS", 2}, {"File Drop", 5},
                                                              {"Notifications", 1}, {"Remote", 7}, {"Clipboard", 6},
                                                              {"Settings", 0}, {"Info", 3}}));
  EXPECT_EQ(selectedTabs(), (std::vector<int>{0}));

  // A click stores the row's number and shows its page.
  for (int row = 0; row < rows->rowCount(); ++row) {
    const QModelIndex index = rows->index(row, 0);
    QTest::mouseClick(view->sidebar()->viewport(), Qt::LeftButton, {}, view->sidebar()->visualRect(index).center());
    const int tab = index.data(SidebarModel::TabRole).toInt();
    EXPECT_EQ(defaults.integer("selectedSettingsTab"), tab);
    EXPECT_EQ(view->shownTab(), tab);
    EXPECT_TRUE(view->tabWidget(static_cast<SettingsView::Tab>(tab))->isVisible());
    EXPECT_EQ(selectedTabs(), (std::vector<int>{tab}));
  }
}

TEST_F(SettingsViewFrame, TabsOutsideTheTableShowCallsWithNoRowSelected) {
  for (const std::int64_t tab : {8, -1, 1000}) {
    open(tab);
    EXPECT_EQ(view->shownTab(), SettingsView::call) << tab;
    EXPECT_TRUE(selectedTabs().empty()) << tab;
    EXPECT_EQ(defaults.integer("selectedSettingsTab"), tab);  // clearing the selection writes nothing
  }
  // An absent key reads 0: the Settings row, nothing written until the user clicks it.
  defaults.remove("selectedSettingsTab");
  EXPECT_EQ(view->shownTab(), SettingsView::settings);
  EXPECT_EQ(selectedTabs(), (std::vector<int>{0}));
  EXPECT_FALSE(defaults.integer("selectedSettingsTab").has_value());
  const QModelIndex settingsRow = view->sidebar()->model()->index(SidebarModel::rowForTab(0), 0);
  QTest::mouseClick(view->sidebar()->viewport(), Qt::LeftButton, {}, view->sidebar()->visualRect(settingsRow).center());
  EXPECT_EQ(defaults.integer("selectedSettingsTab"), 0);
}

TEST_F(SettingsViewFrame, LabelsFollowTheRootWidthAndTheSidebarToggles) {
  open(0);
  // The root view offered a width (the window's minimum size keeps real ones above 250).
  for (const auto& [width, labels] : std::vector<std::pair<int, bool>>{{250, false}, {251, true}, {120, false}, {900, true}}) {
    QResizeEvent offered(QSize(width, 400), view->size());
    QCoreApplication::sendEvent(view, &offered);
    EXPECT_EQ(view->showLabels(), labels) << width;
    const QModelIndex row = view->sidebar()->model()->index(0, 0);
    EXPECT_EQ(view->sidebar()->model()->data(row, Qt::AccessibleTextRole).toString(), QStringLiteral("Call"));
  }

  auto* splitter = view->findChild<QSplitter*>();
  ASSERT_NE(splitter, nullptr);
  EXPECT_EQ(view->columnVisibility(), SettingsView::ColumnVisibility::all);
  view->toggleSidebarAction()->trigger();
  EXPECT_EQ(view->columnVisibility(), SettingsView::ColumnVisibility::detailOnly);
  EXPECT_EQ(splitter->sizes().front(), 0);
  view->toggleSidebarAction()->trigger();
  EXPECT_EQ(view->columnVisibility(), SettingsView::ColumnVisibility::all);
  EXPECT_GE(splitter->sizes().front(), 200);
  // The user dragging the sidebar shut is written back.
  splitter->setSizes({0, 900});
  Q_EMIT splitter->splitterMoved(0, 1);
  EXPECT_EQ(view->columnVisibility(), SettingsView::ColumnVisibility::detailOnly);
}

TEST_F(SettingsViewFrame, WindowHooksWhileShown) {
  accessibility.trusted = false;
  notifications.status = platform::AuthorizationStatus::denied;
  open(4);
  EXPECT_FALSE(view->isAccessibilityEnabled());
  ASSERT_TRUE(processEventsUntil([&] { return view->notifAuthStatus() == platform::AuthorizationStatus::denied; }));

  auto& center = platform::InProcessNotifications::defaultCenter();
  center.post("PrepareActiveCall", std::any(std::map<std::string, std::string>{{"number", "+44 20"}, {"name", "Ann"}}));
  EXPECT_EQ(view->dialpadNumber(), "+44 20");
  center.post("PrepareActiveCall", std::any(std::string("555")));
  EXPECT_EQ(view->dialpadNumber(), "555");
  center.post("PrepareActiveCall", std::any(42));
  center.post("PrepareActiveCall", std::any(std::map<std::string, std::string>{{"name", "Bob"}}));
  EXPECT_EQ(view->dialpadNumber(), "555");

  center.post("SmsHistoryUpdated", std::any(std::make_shared<const std::vector<SmsRecord>>(
                                         std::vector<SmsRecord>{SmsRecord("1", std::nullopt, "a", 1, 1)})));
  center.post("CallHistoryUpdated", std::any(std::vector<CallRecord>(2)));
  EXPECT_EQ(view->phoneSmsLog().size(), 1u);
  EXPECT_EQ(view->phoneCallLog().size(), 2u);

  // Trust is read again when the application becomes active and each time the window appears.
  accessibility.trusted = true;
  Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
  EXPECT_TRUE(view->isAccessibilityEnabled());
  accessibility.trusted = false;
  delegate->settingsWindow()->close();
  EXPECT_TRUE(view->isAccessibilityEnabled());
  // While the window is closed the hooks are gone.
  center.post("PrepareActiveCall", std::any(std::string("999")));
  EXPECT_EQ(view->dialpadNumber(), "555");
  AppDelegateProbe::showSettings(*delegate, 4);
  EXPECT_FALSE(view->isAccessibilityEnabled());
}

}  // namespace
