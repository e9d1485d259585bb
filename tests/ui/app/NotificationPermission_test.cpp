#include "TrayFixture.h"

#include "support/qt/QtWait.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/callpanels/CallPanel.h"
#include "app/callpanels/IncomingCallBanner.h"
#include "app/callpanels/SymbolCircle.h"

#include <optional>

namespace {

using Policy = platform::Workspace::ActivationPolicy;

// What the alert showed, and the policy in force while it was up.
struct SeenAlert {
  QString text;
  QString informativeText;
  QStringList buttons;
  QString defaultButton;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  Policy policyWhileShown = Policy::accessory;
};

class NotificationPermission : public TrayFixture {
 protected:
  // Answers the alert with the button titled `answer` as soon as it is up.
  void answerAlertWith(const QString& answer) {
    auto* timer = new QTimer(delegate.get());
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [this, timer, answer] {
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (box == nullptr || !box->isVisible()) continue;
        timer->stop();
        SeenAlert seen;
        seen.text = box->text();
        seen.informativeText = box->informativeText();
        for (QAbstractButton* button : box->buttons()) seen.buttons << button->text();
        seen.defaultButton = box->defaultButton() != nullptr ? box->defaultButton()->text() : QString();
        seen.icon = box->icon();
        seen.policyWhileShown = workspace.activationPolicy();
        alert = seen;
        for (QAbstractButton* button : box->buttons()) {
          if (button->text() == answer) button->click();
        }
        return;
      }
    });
    timer->start();
  }

  // Runs the main queue until the permission answer's hop and everything it queued have run.
  void settle() {
    bool done = false;
    mainQueue.async([&] { mainQueue.async([&] { done = true; }); });
    ASSERT_TRUE(processEventsUntil([&] { return done; }));
  }

  std::optional<SeenAlert> alert;
};

TEST_F(NotificationPermission, DeniedShowsTheAlertWithItsTexts) {
  notifications.status = platform::AuthorizationStatus::denied;
  answerAlertWith(QStringLiteral("Not Now"));
  delegate->requestNotificationPermission();
  ASSERT_TRUE(processEventsUntil([&] { return alert.has_value(); }));
  EXPECT_EQ(alert->text, QStringLiteral("Notification Permission Required"));
  EXPECT_EQ(alert->informativeText,
            QStringLiteral("Tessaro needs permission to show notifications forwarded from your Android device.\n\n"
                           "Please open your desktop's notification settings and make sure notifications are "
                           "on for Tessaro."));
  EXPECT_EQ(alert->buttons, (QStringList{QStringLiteral("Open Settings"), QStringLiteral("Not Now")}));
  EXPECT_EQ(alert->defaultButton, QStringLiteral("Open Settings"));
  EXPECT_EQ(alert->icon, QMessageBox::Warning);
  EXPECT_EQ(alert->policyWhileShown, Policy::regular);

  // "Not Now" with the main window closed: back to an accessory a moment later, no settings opened.
  ASSERT_TRUE(processEventsUntil([&] { return workspace.activationPolicy() == Policy::accessory; }));
  EXPECT_EQ(workspace.notificationSettingsOpened, 0);
}

TEST_F(NotificationPermission, OpenSettingsOpensTheDesktopsNotificationSettings) {
  notifications.status = platform::AuthorizationStatus::denied;
  answerAlertWith(QStringLiteral("Open Settings"));
  delegate->requestNotificationPermission();
  ASSERT_TRUE(processEventsUntil([&] { return workspace.notificationSettingsOpened == 1; }));
  ASSERT_TRUE(processEventsUntil([&] { return workspace.activationPolicy() == Policy::accessory; }));
}

TEST_F(NotificationPermission, WithTheMainWindowOpenThePolicyStaysRegular) {
  AppDelegateProbe::showSettings(*delegate, 1);
  notifications.status = platform::AuthorizationStatus::denied;
  answerAlertWith(QStringLiteral("Not Now"));
  delegate->requestNotificationPermission();
  ASSERT_TRUE(processEventsUntil([&] { return alert.has_value(); }));
  const auto policiesAfterAlert = workspace.policies.size();
  // The delayed check has run once the main queue has drained past a later delay.
  bool later = false;
  mainQueue.asyncAfter(std::chrono::milliseconds(300), [&] { later = true; });
  ASSERT_TRUE(processEventsUntil([&] { return later; }));
  EXPECT_EQ(workspace.policies.size(), policiesAfterAlert);
  EXPECT_EQ(workspace.activationPolicy(), Policy::regular);
}

QMessageBox* visibleAlert() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* box = qobject_cast<QMessageBox*>(widget);
    if (box != nullptr && box->isVisible()) return box;
  }
  return nullptr;
}

TEST_F(NotificationPermission, TheAlertBlocksNeitherTheMenuNorTheCallPanels) {
  buildStatusMenu();
  delegate->setupIncomingCallObservation();
  notifications.status = platform::AuthorizationStatus::denied;
  // An alert that waits for its answer would hold this test where it is shown: answer it after a while,
  // so that such an alert fails the test instead of hanging it.
  QTimer::singleShot(3000, delegate.get(), [] {
    if (QMessageBox* box = visibleAlert()) box->buttons().last()->click();
  });
  delegate->requestNotificationPermission();
  QMessageBox* alertBox = nullptr;
  ASSERT_TRUE(processEventsUntil([&] { return (alertBox = visibleAlert()) != nullptr; }, std::chrono::seconds(2)));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

  delegate->menu()->actions()[5]->trigger();  // "Send SMS…"
  ASSERT_NE(settingsView(), nullptr);
  EXPECT_EQ(settingsView()->shownTab(), SettingsView::sms);

  store->incomingCallInfo.set(IncomingCallInfo("555 0101", std::string("Alice")));
  ASSERT_TRUE(processEventsUntil([&] { return delegate->incomingCallWindow() != nullptr; }));
  auto* banner = qobject_cast<IncomingCallBanner*>(delegate->incomingCallWindow()->content());
  ASSERT_NE(banner, nullptr);
  QTest::mouseClick(banner->declineButton(), Qt::LeftButton);
  EXPECT_TRUE(processEventsUntil([&] { return delegate->incomingCallWindow() == nullptr; }));
  EXPECT_FALSE(store->incomingCallInfo.get().has_value());
  EXPECT_EQ(visibleAlert(), alertBox) << "the alert is still up, waiting for the user";

  alertBox->buttons().last()->click();  // "Not Now"
  EXPECT_TRUE(processEventsUntil([&] { return visibleAlert() == nullptr; }));
}

TEST_F(NotificationPermission, AuthorisedOrUndeterminedShowsNothing) {
  for (const auto status : {platform::AuthorizationStatus::authorized, platform::AuthorizationStatus::notDetermined}) {
    notifications.status = status;
    delegate->requestNotificationPermission();
    settle();
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      EXPECT_FALSE(qobject_cast<QMessageBox*>(widget) != nullptr && widget->isVisible());
    }
    EXPECT_TRUE(workspace.policies.empty());
  }
}

TEST_F(NotificationPermission, ReplyCategoryIsRegisteredWithItsTexts) {
  delegate->registerNotificationCategories();
  const auto categories = notifications.categories();
  ASSERT_EQ(categories.size(), 1u);
  EXPECT_EQ(categories[0].identifier, "REPLY_CATEGORY");
  EXPECT_EQ(categories[0].replyActionIdentifier, "REPLY_ACTION");
  EXPECT_EQ(categories[0].replyActionTitle, "Reply");
  EXPECT_EQ(categories[0].textInputButtonTitle, "Send");
  EXPECT_EQ(categories[0].textInputPlaceholder, "Type your reply...");
}

}  // namespace
