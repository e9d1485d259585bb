#include "ui/app/TrayFixture.h"
#include "ui/app/X11Probe.h"

#include "app/callpanels/ActiveCallBanner.h"
#include "app/callpanels/CallPanel.h"
#include "app/callpanels/IncomingCallBanner.h"
#include "app/callpanels/SymbolCircle.h"
#include "platform/Formats.h"
#include "platform/InProcessNotifications.h"
#include "support/qt/ListeningServer.h"
#include "window/tabs/calls/CallButton.h"
#include "window/tabs/calls/CallsTab.h"
#include "window/tabs/calls/DeleteButton.h"
#include "window/tabs/calls/DialKey.h"
#include "window/tabs/calls/DialerColumn.h"
#include "window/tabs/calls/RecentCallsList.h"
#include "window/tabs/calls/RecentCallsModel.h"
#include "window/tabs/calls/RecentCallsPane.h"
#include "window/tabs/calls/SimChoice.h"
#include "window/tabs/calls/SimSegment.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <any>
#include <map>
#include <optional>
#include <set>

namespace {

constexpr double now = 1'700'000'000'000.0;  // the fake clock's moment, in milliseconds
constexpr double hour = 3'600'000.0;

CallRecord call(std::string number, std::optional<std::string> name, double date, std::int64_t type) {
  CallRecord record;
  record.number = std::move(number);
  record.name = std::move(name);
  record.date = date;
  record.type = type;
  return record;
}

// The Calls tab in the real main window of a delegate of its own, on the real server.
class CallsTabInWindow : public TrayFixture {
 protected:
  void SetUp() override {
    TrayFixture::SetUp();
    observer = platform::InProcessNotifications::defaultCenter().addObserver(
        "PrepareActiveCall", [this](const std::any& object) {
          announced.push_back(std::any_cast<std::map<std::string, std::string>>(object));
        });
    AppDelegateProbe::showSettings(*delegate, 4);
    view = settingsView();
    ASSERT_NE(view, nullptr);
    tab = qobject_cast<CallsTab*>(view->tabWidget(SettingsView::call));
    ASSERT_NE(tab, nullptr);
    QMainWindow* window = delegate->settingsWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    x11probe::focus(x11probe::windowOf(window));
    ASSERT_TRUE(processEventsUntil([&] { return window->isActiveWindow(); }));
  }

  void TearDown() override {
    platform::InProcessNotifications::defaultCenter().removeObserver(observer);
    if (listening) {
      listening->stop();
      shared.historyStore.reset();
    }
    TrayFixture::TearDown();
  }

  // The tab dials through the process's one server: it listens on a free port for the test phone.
  std::uint16_t listenShared() {
    shared.historyStore = store;
    listening.emplace(shared, defaults, [](const auto& done) { return settleUntil(done); });
    const std::uint16_t port = listening->listen();
    if (port == 0) ADD_FAILURE() << "the shared server did not listen";
    return port;
  }

  DialerColumn& dialer() const { return *tab->dialer(); }
  RecentCallsList& list() const { return *tab->recentCalls()->list(); }

  // The key of the dial pad with that digit text.
  DialKey* key(const char* digit) const {
    for (int index = 0; index < 12; ++index) {
      if (dialer().key(index)->digit() == QLatin1String(digit)) return dialer().key(index);
    }
    return nullptr;
  }

  void clickRow(int row) {
    const QRect rect = list().visualRect(list().model()->index(row, 0));
    ASSERT_FALSE(rect.isEmpty());
    QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, rect.center());
  }

  // The next "make_call" the phone receives; the window's history requests and the like are skipped.
  static std::optional<std::string> nextMakeCall(PhoneClient& phone) {
    while (auto message = phone.receive()) {
      if (message->find("\"make_call\"") != std::string::npos) return message;
    }
    return std::nullopt;
  }

  ActiveCallBanner* activeBar() const {
    CallPanel* panel = delegate->activeCallWindow();
    return panel != nullptr ? qobject_cast<ActiveCallBanner*>(panel->content()) : nullptr;
  }

  SettingsView* view = nullptr;
  CallsTab* tab = nullptr;
  platform::InProcessNotifications::ObserverId observer = 0;
  std::vector<std::map<std::string, std::string>> announced;
  WebSocketServer& shared = WebSocketServer::shared();
  std::optional<ListeningServer> listening;
};

TEST_F(CallsTabInWindow, KeysAndTheKeyboardBuildTheNumberWithoutTakingTheFocus) {
  for (const char* digit : {"2", "0", "#"}) QTest::mouseClick(key(digit), Qt::LeftButton);
  EXPECT_EQ(view->dialpadNumber(), "20#");
  EXPECT_EQ(dialer().numberDisplay()->text(), QStringLiteral("20#"));
  // The click left the focus on the column, so Space presses no key again.
  EXPECT_EQ(QApplication::focusWidget(), &dialer());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  EXPECT_EQ(view->dialpadNumber(), "20#");

  QTest::keyClicks(QApplication::focusWidget(), "5a+*");
  EXPECT_EQ(view->dialpadNumber(), "20#5*");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
  EXPECT_EQ(view->dialpadNumber(), "20#5");
  // A control inside the column passes its keys to the handler too.
  QTest::keyClick(dialer().callButton(), Qt::Key_Delete);
  EXPECT_EQ(view->dialpadNumber(), "20#");
  QTest::keyClick(dialer().simChoice()->segment(0), Qt::Key_7, Qt::KeypadModifier);
  EXPECT_EQ(view->dialpadNumber(), "20#7");
  {
    QPushButton later(QStringLiteral("added later"), &dialer());
    QTest::keyClick(&later, Qt::Key_Backspace);
    EXPECT_EQ(view->dialpadNumber(), "20#");
  }
  QTest::keyClick(dialer().simChoice()->segment(0), Qt::Key_7);

  QTest::mouseClick(dialer().deleteButton(), Qt::LeftButton);
  EXPECT_EQ(view->dialpadNumber(), "20#");
  EXPECT_EQ(dialer().numberDisplay()->text(), QStringLiteral("20#"));
  EXPECT_TRUE(announced.empty());
}

TEST_F(CallsTabInWindow, TheKeysShowTheirLettersAndTheZeroAppendsZero) {
  std::set<QString> withoutLetters;
  for (int index = 0; index < 12; ++index) {
    DialKey* pad = dialer().key(index);
    EXPECT_EQ(pad->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(pad->size(), QSize(70, 70));
    if (pad->letters().isEmpty()) withoutLetters.insert(pad->digit());
  }
  EXPECT_EQ(withoutLetters, (std::set<QString>{"1", "*", "#"}));
  EXPECT_EQ(key("0")->letters(), QStringLiteral("+"));
  QTest::mouseClick(key("0"), Qt::LeftButton);
  EXPECT_EQ(view->dialpadNumber(), "0");
  // The grid is three keys wide, 20 points apart, rows 15 points apart.
  EXPECT_EQ(key("2")->x() - key("1")->x(), 90);
  EXPECT_EQ(key("4")->y() - key("1")->y(), 85);
}

TEST_F(CallsTabInWindow, AnEmptyPadKeepsItsShapeAndPlacesNothing) {
  const QRect deletePlace = dialer().deleteButton()->geometry();
  EXPECT_EQ(dialer().numberDisplay()->text(), QStringLiteral(" "));
  EXPECT_EQ(dialer().numberDisplay()->height(), 60);
  EXPECT_FALSE(dialer().callButton()->isEnabled());
  EXPECT_TRUE(dialer().deleteButton()->isTransparent());
  EXPECT_EQ(dialer().width(), 320);

  QTest::keyClick(&dialer(), Qt::Key_Return);
  QTest::mouseClick(dialer().deleteButton(), Qt::LeftButton);
  EXPECT_TRUE(announced.empty());
  EXPECT_EQ(view->dialpadNumber(), "");

  QTest::mouseClick(key("9"), Qt::LeftButton);
  EXPECT_TRUE(dialer().callButton()->isEnabled());
  EXPECT_FALSE(dialer().deleteButton()->isTransparent());
  EXPECT_EQ(dialer().deleteButton()->geometry(), deletePlace);
  EXPECT_EQ(dialer().numberDisplay()->height(), 60);
}

TEST_F(CallsTabInWindow, ALongNumberShrinksToStayWholeAndAVeryLongOneShowsItsEnd) {
  QLabel& display = *dialer().numberDisplay();
  view->setDialpadNumber("0170");
  EXPECT_EQ(display.font().pixelSize(), 38);
  EXPECT_TRUE(display.alignment() & Qt::AlignHCenter);

  view->setDialpadNumber("+49 151 2345678 99");
  EXPECT_LT(display.font().pixelSize(), 38);
  EXPECT_LE(display.fontMetrics().horizontalAdvance(display.text()), display.width());
  EXPECT_TRUE(display.alignment() & Qt::AlignHCenter);

  view->setDialpadNumber(std::string(60, '5'));
  EXPECT_EQ(display.font().pixelSize(), 20);
  EXPECT_TRUE(display.alignment() & Qt::AlignRight);
  EXPECT_EQ(display.height(), 60);
  EXPECT_EQ(dialer().width(), 320);
}

TEST_F(CallsTabInWindow, AtTheSmallestWindowEveryControlOfThePadIsInViewWithoutScrolling) {
  auto* scroller = qobject_cast<QScrollArea*>(dialer().parentWidget()->parentWidget());
  ASSERT_NE(scroller, nullptr);
  store->availableSIMs.set({{0, "Alpha"}, {1, "Beta"}});
  view->setDialpadNumber("0170");
  QMainWindow* window = delegate->settingsWindow();
  window->resize(800, 500);
  ASSERT_TRUE(processEventsUntil([&] { return window->height() == 500; }));
  settleUntil();
  EXPECT_EQ(scroller->verticalScrollBar()->maximum(), 0);
  std::vector<QWidget*> controls{dialer().numberDisplay(), dialer().callButton(), dialer().deleteButton(),
                                 dialer().simChoice()->segment(0), dialer().simChoice()->segment(1)};
  for (int index = 0; index < 12; ++index) controls.push_back(dialer().key(index));
  for (QWidget* control : controls) {
    const QRect shown(control->mapTo(scroller->viewport(), QPoint(0, 0)), control->size());
    EXPECT_TRUE(scroller->viewport()->rect().contains(shown))
        << control->metaObject()->className() << " " << control->accessibleName().toStdString() << " at "
        << shown.y() << "+" << shown.height() << " of " << scroller->viewport()->height();
  }
  // The gaps gave way, not the keys or the number's line.
  EXPECT_EQ(key("5")->size(), QSize(70, 70));
  EXPECT_EQ(dialer().numberDisplay()->height(), 60);
  saveScreenshot(*window, QStringLiteral("calls-tab-800x500.png"));
}

TEST_F(CallsTabInWindow, ThePadIsATabStopOfItsOwnAndAnInvisibleDeleteButtonNeverTakesTheFocus) {
  QMainWindow* window = delegate->settingsWindow();
  auto reportsFocus = [](QWidget* widget) {
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(widget);
    return node != nullptr && node->state().focused;
  };
  auto type = [&](Qt::Key key, const QString& text = QString()) {
    QTest::sendKeyEvent(QTest::Click, window->windowHandle(), key, text, Qt::NoModifier);
    QCoreApplication::processEvents();
  };
  view->sidebar()->setFocus(Qt::OtherFocusReason);
  ASSERT_TRUE(processEventsUntil([&] { return view->sidebar()->hasFocus(); }));
  type(Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), &dialer());
  EXPECT_TRUE(reportsFocus(&dialer()));
  EXPECT_EQ(dialer().accessibleName(), QStringLiteral("Dial pad"));
  type(Qt::Key_5, QStringLiteral("5"));
  EXPECT_EQ(view->dialpadNumber(), "5");

  // With a number, Tab reaches the call and delete buttons; Space on Delete empties the pad, and the
  // focus goes back to the pad instead of staying on a button nobody can see.
  type(Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), dialer().callButton());
  type(Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), dialer().deleteButton());
  type(Qt::Key_Space, QStringLiteral(" "));
  EXPECT_EQ(view->dialpadNumber(), "");
  EXPECT_EQ(QApplication::focusWidget(), &dialer());
  type(Qt::Key_7, QStringLiteral("7"));
  EXPECT_EQ(view->dialpadNumber(), "7");
  type(Qt::Key_Backspace);

  // An empty pad: Tab passes the disabled call button and the invisible delete button by.
  type(Qt::Key_Tab);
  EXPECT_NE(QApplication::focusWidget(), dialer().deleteButton());
  EXPECT_NE(QApplication::focusWidget(), dialer().callButton());
  EXPECT_FALSE(dialer().isAncestorOf(QApplication::focusWidget()));
  // No ring: the pad draws nothing for the focus.
  EXPECT_EQ(dialer().focusPolicy(), Qt::StrongFocus);
}

TEST_F(CallsTabInWindow, TheSimSegmentsStandForTheReportedSlots) {
  const struct {
    std::int64_t first;
    std::int64_t second;
  } phones[] = {{0, 1}, {1, 2}};
  SimChoice& sims = *dialer().simChoice();
  const int callButtonX = dialer().callButton()->x();
  for (const auto& phone : phones) {
    const std::string label = std::to_string(phone.first) + "/" + std::to_string(phone.second);
    view->setSelectedSimSlot(phone.first);
    store->availableSIMs.set({{phone.first, "Alpha"}, {phone.second, "Beta"}});
    ASSERT_TRUE(sims.segmentsShown()) << label;
    EXPECT_TRUE(sims.segment(0)->isVisible()) << label;
    EXPECT_TRUE(sims.segment(0)->isChecked()) << label;
    EXPECT_FALSE(sims.segment(1)->isChecked()) << label;

    QTest::mouseClick(sims.segment(1), Qt::LeftButton);
    EXPECT_EQ(view->selectedSimSlot(), phone.second) << label;
    QTest::mouseClick(sims.segment(1), Qt::LeftButton);  // a chosen segment stays chosen
    EXPECT_TRUE(sims.segment(1)->isChecked()) << label;
    EXPECT_FALSE(sims.segment(0)->isChecked()) << label;

    view->setSelectedSimSlot(7);  // a slot the phone does not have: no segment
    EXPECT_FALSE(sims.segment(0)->isChecked() || sims.segment(1)->isChecked()) << label;
    QTest::mouseClick(sims.segment(0), Qt::LeftButton);
    EXPECT_EQ(view->selectedSimSlot(), phone.first) << label;
    EXPECT_EQ(dialer().callButton()->x(), callButtonX) << label;
  }

  // With a phone that numbers its slots 1 and 2, the Messages tab's first-SIM slot 0 matches neither.
  view->setSelectedSimSlot(0);
  EXPECT_FALSE(sims.segment(0)->isChecked() || sims.segment(1)->isChecked());

  for (const std::vector<SimInfo>& few : {std::vector<SimInfo>{{1, "Alpha"}}, std::vector<SimInfo>{}}) {
    store->availableSIMs.set(few);
    EXPECT_FALSE(sims.segmentsShown());
    EXPECT_FALSE(sims.segment(0)->isVisible());
    EXPECT_EQ(sims.width(), 55);
    EXPECT_EQ(dialer().callButton()->x(), callButtonX);
  }
  EXPECT_EQ(view->selectedSimSlot(), 0);  // not reset when the choice goes
}

TEST_F(CallsTabInWindow, ARowDialsItsNumberAndTheCallButtonDialsAgain) {
  const std::uint16_t port = listenShared();
  PhoneClient phone;
  connectGreeted(phone, port);
  delegate->setupActiveCallObservation();
  view->setSelectedSimSlot(2);
  view->setPhoneCallLog({call("0170 5", "Carol", now - hour, 1), call("+1 (555) 123-4567", std::nullopt, now - 2 * hour, 3),
                         call("5551234567", "Bob", now - 3 * hour, 2)});
  view->setDialpadNumber("999");

  clickRow(1);
  EXPECT_EQ(nextMakeCall(phone), R"({"action":"make_call","number":"+1 (555) 123-4567","simSlot":2})");
  EXPECT_EQ(view->dialpadNumber(), "+1 (555) 123-4567");
  EXPECT_EQ(dialer().numberDisplay()->text(), QStringLiteral("+1 (555) 123-4567"));
  ASSERT_EQ(announced.size(), 1u);
  // The first call-log entry for the number has no name: the number is the name.
  EXPECT_EQ(announced[0], (std::map<std::string, std::string>{{"number", "+1 (555) 123-4567"}, {"name", "+1 (555) 123-4567"}}));
  ASSERT_TRUE(processEventsUntil([&] { return activeBar() != nullptr; }));
  ActiveCallBanner* bar = activeBar();
  EXPECT_EQ(bar->title(), QStringLiteral("+1 (555) 123-4567"));

  QTest::mouseClick(dialer().callButton(), Qt::LeftButton);
  EXPECT_EQ(nextMakeCall(phone), R"({"action":"make_call","number":"+1 (555) 123-4567","simSlot":2})");
  EXPECT_EQ(announced.size(), 2u);
  EXPECT_EQ(view->dialpadNumber(), "+1 (555) 123-4567");
  QCoreApplication::processEvents();
  EXPECT_EQ(activeBar(), bar);

  // A row without a number empties the pad and places nothing.
  view->setPhoneCallLog({call("", "Nobody", now, 1)});
  clickRow(0);
  EXPECT_EQ(view->dialpadNumber(), "");
  EXPECT_EQ(announced.size(), 2u);
}

TEST_F(CallsTabInWindow, TheAnnouncedNameIsTheFirstMatchingCallLogEntrysName) {
  const struct {
    const char* name;
    std::vector<CallRecord> log;
    std::string number;
    std::string announcedName;
  } cases[] = {
      {"matched after normalising", {call("+1 (555) 123-4567", "Ann", now, 1)}, "5551234567", "Ann"},
      {"first entry without a name", {call("5551234567", std::nullopt, now, 1), call("5551234567", "Bob", now, 1)},
       "5551234567", "5551234567"},
      {"first entry with an empty name", {call("5551234567", "", now, 1), call("5551234567", "Bob", now, 1)},
       "5551234567", "5551234567"},
      {"a later entry matches", {call("0170 5", "Carol", now, 1), call("030 1", "Dan", now, 1)}, "0301", "Dan"},
      {"no entry matches", {call("0170 5", "Carol", now, 1)}, "01706", "01706"},
  };
  for (const auto& entry : cases) {
    announced.clear();
    view->setPhoneCallLog(entry.log);
    view->setDialpadNumber("");
    QTest::keyClicks(&dialer(), QString::fromStdString(entry.number));
    QTest::keyClick(&dialer(), Qt::Key_Enter, Qt::KeypadModifier);
    ASSERT_EQ(announced.size(), 1u) << entry.name;
    EXPECT_EQ(announced[0].at("name"), entry.announcedName) << entry.name;
    EXPECT_EQ(announced[0].at("number"), entry.number) << entry.name;
  }
}

TEST_F(CallsTabInWindow, AcceptingARingingCallPutsItsNumberOnThePad) {
  delegate->setupIncomingCallObservation();
  delegate->setupActiveCallObservation();
  view->setDialpadNumber("12");
  store->incomingCallInfo.set(IncomingCallInfo("0170 5550", std::string("Carol")));
  ASSERT_TRUE(processEventsUntil([&] { return delegate->incomingCallWindow() != nullptr; }));
  auto* banner = qobject_cast<IncomingCallBanner*>(delegate->incomingCallWindow()->content());
  ASSERT_NE(banner, nullptr);
  QTest::mouseClick(banner->acceptButton(), Qt::LeftButton);
  EXPECT_EQ(view->dialpadNumber(), "0170 5550");
  EXPECT_EQ(dialer().numberDisplay()->text(), QStringLiteral("0170 5550"));
  ASSERT_TRUE(processEventsUntil([&] { return activeBar() != nullptr; }));
  EXPECT_EQ(activeBar()->title(), QStringLiteral("Carol"));
}

TEST_F(CallsTabInWindow, RowsShowTheLogInOrderWithTypeNameNumberAndDate) {
  const RecentCallsModel& model = *tab->recentCalls()->model();
  ASSERT_EQ(model.rowCount(), 1);
  EXPECT_EQ(model.index(0).data().toString(), QStringLiteral("No recent calls"));
  EXPECT_TRUE(model.index(0).data(RecentCallsModel::isPlaceholderRole).toBool());

  view->setPhoneCallLog({call("0170 5", "", now - hour, 3), call("+49 170 5", "Carol", now - 30 * hour, 2),
                         call("0170 5", "Dora", now - 24 * 6 * hour, 1), call("0171", std::nullopt, now, 7)});
  const struct {
    QString name;
    QString number;
    QString date;
    QString symbol;
    bool missed;
  } rows[] = {
      {"0170 5", "0170 5", "21:13", "phone.arrow.down.left", true},
      {"Carol", "+49 170 5", "Yesterday", "phone.arrow.up.right", false},
      {"Dora", "0170 5", QString::fromStdString(platform::services().formats->shortDate((now - 24 * 6 * hour) / 1000)),
       "phone.arrow.down.left", false},
      {"0171", "0171", "22:13", "phone.arrow.down.left", false},
  };
  ASSERT_EQ(model.rowCount(), 4);
  for (int row = 0; row < 4; ++row) {
    const QModelIndex index = model.index(row);
    EXPECT_EQ(index.data().toString(), rows[row].name) << row;
    EXPECT_EQ(index.data(RecentCallsModel::numberRole).toString(), rows[row].number) << row;
    EXPECT_EQ(index.data(RecentCallsModel::dateTextRole).toString(), rows[row].date) << row;
    EXPECT_EQ(index.data(RecentCallsModel::symbolRole).toString(), rows[row].symbol) << row;
    EXPECT_EQ(index.data(RecentCallsModel::isMissedRole).toBool(), rows[row].missed) << row;
    EXPECT_EQ(index.data(Qt::AccessibleTextRole).toString(),
              rows[row].name + ", " + rows[row].number + ", " + rows[row].date) << row;
  }
}

// Every text of the tab, as a screen reader reaches it over the accessibility tree.
void collectTexts(QAccessibleInterface* node, std::set<QString>& texts, int depth = 0) {
  if (node == nullptr || depth > 12) return;
  for (auto kind : {QAccessible::Name, QAccessible::Description, QAccessible::Value}) {
    const QString text = node->text(kind);
    if (!text.isEmpty()) texts.insert(text);
  }
  for (int child = 0; child < node->childCount(); ++child) collectTexts(node->child(child), texts, depth + 1);
}

TEST_F(CallsTabInWindow, EveryTextAndIconButtonIsReachableByAScreenReader) {
  store->availableSIMs.set({{0, "Alpha"}, {1, "Beta"}});
  view->setPhoneCallLog({call("0170 5", "Carol", now, 3)});
  view->setDialpadNumber("0170");
  std::set<QString> texts;
  collectTexts(QAccessible::queryAccessibleInterface(tab), texts);
  for (const QString expected : {"0170", "Recent Calls", "Carol, 0170 5, 22:13", "Missed call", "Call", "Delete",
                                 "SIM 1", "SIM 2", "1", "2", "A B C", "0", "+", "*", "#"}) {
    EXPECT_TRUE(texts.count(expected)) << expected.toStdString();
  }
  EXPECT_EQ(dialer().callButton()->toolTip(), QStringLiteral("Call"));
  EXPECT_EQ(dialer().deleteButton()->toolTip(), QStringLiteral("Delete"));
}

TEST_F(CallsTabInWindow, ScreenshotWithACallLogAndTwoSims) {
  store->availableSIMs.set({{1, "Alpha"}, {2, "Beta"}});
  view->setSelectedSimSlot(2);
  view->setPhoneCallLog({call("+49 151 2345678", "Alice Example", now - hour, 3),
                         call("0170 1234567", std::nullopt, now - 3 * hour, 2),
                         call("+49 30 9876543", "Bob", now - 26 * hour, 1),
                         call("0800 111 222", "A caller with a very long name that does not fit the row", now - 24 * 9 * hour, 1),
                         call("+1 (555) 123-4567", "", now - 24 * 20 * hour, 2)});
  view->setDialpadNumber("+49 151 2345678");
  QCoreApplication::processEvents();
  QTest::mouseMove(list().viewport(), list().visualRect(list().model()->index(2, 0)).center());
  QCoreApplication::processEvents();
  saveScreenshot(*delegate->settingsWindow(), QStringLiteral("calls-tab.png"));
  view->setPhoneCallLog({});
  view->setDialpadNumber("");
  store->availableSIMs.set({});
  QCoreApplication::processEvents();
  saveScreenshot(*delegate->settingsWindow(), QStringLiteral("calls-tab-empty.png"));
}

}  // namespace
