#include "platform/linux/NotificationPeerApproval.h"

#include "platform/linux/QtMainQueue.h"
#include "support/FakePlatform.h"
#include "support/qt/QtWait.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Decision = platform::PeerApproval::Decision;

std::vector<QMessageBox*> openDialogs() {
  std::vector<QMessageBox*> dialogs;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* box = qobject_cast<QMessageBox*>(widget);
    if (box != nullptr && box->isVisible()) dialogs.push_back(box);
  }
  return dialogs;
}

QMessageBox* dialogFor(const std::string& address) {
  for (QMessageBox* box : openDialogs()) {
    if (box->text().contains(QString::fromStdString(" " + address + " "))) return box;
  }
  return nullptr;
}

void click(QMessageBox* box, const QString& buttonText) {
  for (QAbstractButton* button : box->buttons()) {
    if (button->text() == buttonText) {
      QTest::mouseClick(button, Qt::LeftButton);
      return;
    }
  }
  ADD_FAILURE() << "no button " << buttonText.toStdString();
}

class NotificationPeerApprovalTest : public ::testing::Test {
 protected:
  struct Answer {
    std::string address;
    Decision decision;
    bool onMainThread;
  };

  void SetUp() override {
    notifications.setResponseHandler([this](const platform::NotificationResponse& response) {
      handled.push_back(approval->handleResponse(response));
    });
  }

  void TearDown() override {
    approval.reset();
    for (auto& thread : probeThreads) thread.join();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // Asks as the server does: from a thread of its own.
  void askFromServerQueue(const std::string& address, int times = 1) {
    std::thread server([&] {
      for (int i = 0; i < times; ++i) {
        approval->ask(address, [this, address](Decision decision) {
          answers.push_back({address, decision, QThread::currentThread() == qApp->thread()});
        });
      }
    });
    server.join();
  }

  // Every ask is two hops deep (the ask, then the probe's answer): run the queue past both.
  void settle() {
    bool done = false;
    mainQueue.async([&] { mainQueue.async([&] { done = true; }); });
    ASSERT_TRUE(processEventsUntil([&] { return done; }));
  }

  std::vector<Answer> answersFor(const std::string& address) const {
    std::vector<Answer> found;
    for (const auto& answer : answers) {
      if (answer.address == address) found.push_back(answer);
    }
    return found;
  }

  std::string identifierFor(const std::string& address) const {
    for (const auto& added : notifications.added()) {
      if (added.content.body.find(" " + address + " ") != std::string::npos) return added.identifier;
    }
    return {};
  }

  bool respond(const std::string& identifier, const std::string& action) {
    handled.clear();
    notifications.respond({identifier, action, std::nullopt});
    return handled.size() == 1 && handled.front();
  }

  bool removedDelivered(const std::string& identifier) const {
    for (const auto& call : notifications.calls()) {
      if (call.kind == FakeUserNotifications::Kind::removeDelivered && call.identifier == identifier) return true;
    }
    return false;
  }

  FakeUserNotifications notifications;
  platform::QtMainQueue mainQueue;
  bool actionsSupported = true;
  int probes = 0;
  std::vector<std::thread> probeThreads;
  std::unique_ptr<platform::NotificationPeerApproval> approval =
      std::make_unique<platform::NotificationPeerApproval>(notifications, mainQueue, [this](auto done) {
        ++probes;
        done(actionsSupported);
      });
  std::vector<Answer> answers;
  std::vector<bool> handled;
};

TEST_F(NotificationPeerApprovalTest, PostsOnePersistentNotificationWithAllowAndDeny) {
  askFromServerQueue("192.168.1.20");
  settle();
  const auto added = notifications.added();
  ASSERT_EQ(added.size(), 1u);
  EXPECT_FALSE(added[0].identifier.empty());
  EXPECT_EQ(added[0].content.title, "Allow phone to connect?");
  EXPECT_EQ(added[0].content.body, "A phone at 192.168.1.20 wants to connect to this computer.");
  ASSERT_EQ(added[0].content.actions.size(), 2u);
  EXPECT_EQ(added[0].content.actions[0].identifier, "allow");
  EXPECT_EQ(added[0].content.actions[0].title, "Allow");
  EXPECT_EQ(added[0].content.actions[1].identifier, "deny");
  EXPECT_EQ(added[0].content.actions[1].title, "Deny");
  EXPECT_TRUE(added[0].content.persistent);
  EXPECT_TRUE(openDialogs().empty());
  EXPECT_TRUE(answers.empty());
}

TEST_F(NotificationPeerApprovalTest, OneQuestionPerAddressAndEveryWaitingCallbackGetsTheAnswer) {
  askFromServerQueue("192.168.1.20", 3);
  askFromServerQueue("fe80::1", 1);
  settle();
  ASSERT_EQ(notifications.added().size(), 2u);
  EXPECT_EQ(probes, 2);
  const std::string first = identifierFor("192.168.1.20");
  const std::string second = identifierFor("fe80::1");
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  EXPECT_NE(first, second);

  EXPECT_TRUE(respond(first, "allow"));
  const auto allowed = answersFor("192.168.1.20");
  ASSERT_EQ(allowed.size(), 3u);
  for (const auto& answer : allowed) {
    EXPECT_EQ(answer.decision, Decision::allow);
    EXPECT_TRUE(answer.onMainThread);
  }
  EXPECT_TRUE(answersFor("fe80::1").empty());
  EXPECT_TRUE(removedDelivered(first));

  EXPECT_TRUE(respond(second, "deny"));
  const auto denied = answersFor("fe80::1");
  ASSERT_EQ(denied.size(), 1u);
  EXPECT_EQ(denied[0].decision, Decision::deny);
  EXPECT_TRUE(denied[0].onMainThread);

  // An answered question is no longer ours, and answers nobody twice.
  EXPECT_FALSE(respond(first, "deny"));
  EXPECT_EQ(answers.size(), 4u);
}

TEST_F(NotificationPeerApprovalTest, ResponsesToOtherNotificationsAreLeftToTheirRoutes) {
  askFromServerQueue("10.0.0.7");
  settle();
  const std::string ours = identifierFor("10.0.0.7");
  ASSERT_FALSE(ours.empty());
  // Phone keys are any text: even one that looks like ours, or is ours with more, is not.
  for (const std::string& other :
       {std::string(), std::string("0|com.chat|12|null|10123"), ours + "x", ours.substr(0, ours.size() - 1),
        std::string("tessaro-peer-approval-00000000-0000-0000-0000-000000000000")}) {
    EXPECT_FALSE(respond(other, "allow")) << other;
  }
  EXPECT_TRUE(answers.empty());
  EXPECT_TRUE(openDialogs().empty());
  EXPECT_TRUE(respond(ours, "allow"));
  ASSERT_EQ(answers.size(), 1u);
}

TEST_F(NotificationPeerApprovalTest, AnAddressAskedAgainAfterItsAnswerIsAskedAgain) {
  askFromServerQueue("10.0.0.8");
  settle();
  const std::string first = identifierFor("10.0.0.8");
  ASSERT_TRUE(respond(first, "deny"));
  askFromServerQueue("10.0.0.8");
  settle();
  ASSERT_EQ(notifications.added().size(), 2u);
  EXPECT_NE(notifications.added()[1].identifier, first);
  EXPECT_TRUE(respond(notifications.added()[1].identifier, "allow"));
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[1].decision, Decision::allow);
}

TEST_F(NotificationPeerApprovalTest, AProbeAnsweringFromAnotherThreadStillPostsOnTheMainThread) {
  approval = std::make_unique<platform::NotificationPeerApproval>(notifications, mainQueue, [this](auto done) {
    probeThreads.emplace_back([done] { done(true); });
  });
  askFromServerQueue("10.0.0.9");
  ASSERT_TRUE(processEventsUntil([&] { return notifications.added().size() == 1; }));
  EXPECT_TRUE(respond(notifications.added()[0].identifier, "allow"));
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_TRUE(answers[0].onMainThread);
}

TEST_F(NotificationPeerApprovalTest, WithoutActionsTheQuestionComesAsADialog) {
  actionsSupported = false;
  askFromServerQueue("192.168.1.30", 2);
  askFromServerQueue("192.168.1.31");
  settle();
  EXPECT_TRUE(notifications.added().empty());
  ASSERT_EQ(openDialogs().size(), 2u);
  QMessageBox* first = dialogFor("192.168.1.30");
  QMessageBox* second = dialogFor("192.168.1.31");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->windowTitle(), "Allow phone to connect?");
  EXPECT_EQ(first->text(), "A phone at 192.168.1.30 wants to connect to this computer.");

  click(first, "Allow");
  const auto allowed = answersFor("192.168.1.30");
  ASSERT_EQ(allowed.size(), 2u);
  for (const auto& answer : allowed) {
    EXPECT_EQ(answer.decision, Decision::allow);
    EXPECT_TRUE(answer.onMainThread);
  }
  EXPECT_EQ(dialogFor("192.168.1.30"), nullptr);
  EXPECT_TRUE(answersFor("192.168.1.31").empty());

  click(second, "Deny");
  const auto denied = answersFor("192.168.1.31");
  ASSERT_EQ(denied.size(), 1u);
  EXPECT_EQ(denied[0].decision, Decision::deny);
  EXPECT_TRUE(openDialogs().empty());
}

TEST_F(NotificationPeerApprovalTest, ClosingTheDialogDenies) {
  actionsSupported = false;
  askFromServerQueue("192.168.1.32");
  settle();
  QMessageBox* dialog = dialogFor("192.168.1.32");
  ASSERT_NE(dialog, nullptr);
  dialog->close();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].decision, Decision::deny);
}

TEST_F(NotificationPeerApprovalTest, ARefusedNotificationFallsBackToTheDialog) {
  notifications.failAddsWith = "no notification server";
  askFromServerQueue("192.168.1.40");
  ASSERT_TRUE(processEventsUntil([&] { return dialogFor("192.168.1.40") != nullptr; }));
  ASSERT_EQ(notifications.added().size(), 1u);
  // The refused notification's identifier is no longer an answer route.
  EXPECT_FALSE(respond(notifications.added()[0].identifier, "deny"));
  click(dialogFor("192.168.1.40"), "Allow");
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].decision, Decision::allow);
}

TEST_F(NotificationPeerApprovalTest, AClickOnTheNotificationKeepsTheQuestionUpAsADialog) {
  askFromServerQueue("192.168.1.50");
  askFromServerQueue("192.168.1.51");
  settle();
  const std::string first = identifierFor("192.168.1.50");
  const std::string second = identifierFor("192.168.1.51");

  // Answered in the dialog: the notification is withdrawn and its actions answer nothing more.
  EXPECT_TRUE(respond(first, "default"));
  EXPECT_TRUE(answers.empty());
  ASSERT_NE(dialogFor("192.168.1.50"), nullptr);
  click(dialogFor("192.168.1.50"), "Deny");
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].decision, Decision::deny);
  EXPECT_TRUE(removedDelivered(first));
  EXPECT_FALSE(respond(first, "allow"));

  // Answered in the notification while the dialog is up: the dialog goes.
  EXPECT_TRUE(respond(second, "default"));
  ASSERT_NE(dialogFor("192.168.1.51"), nullptr);
  EXPECT_TRUE(respond(second, "allow"));
  EXPECT_EQ(dialogFor("192.168.1.51"), nullptr);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[1].decision, Decision::allow);
}

TEST_F(NotificationPeerApprovalTest, GoingAwayWithQuestionsOpenAnswersNobody) {
  actionsSupported = false;
  askFromServerQueue("192.168.1.60");
  settle();
  ASSERT_NE(dialogFor("192.168.1.60"), nullptr);
  askFromServerQueue("192.168.1.61");  // still in the queue when the object goes
  approval.reset();
  settle();
  EXPECT_EQ(dialogFor("192.168.1.60"), nullptr);
  EXPECT_EQ(dialogFor("192.168.1.61"), nullptr);
  EXPECT_TRUE(answers.empty());
}

}  // namespace
