#include "platform/linux/NotificationPeerApproval.h"

#include "platform/Log.h"

#include <QMessageBox>
#include <QUuid>

namespace platform {
namespace {

const std::string kTitle = "Allow phone to connect?";

std::string body(const std::string& address) {
  return "A phone at " + address + " wants to connect to this computer.";
}

// Work handed to the main thread by any thread, dropped when the approval object is gone by then.
void hop(MainQueue& queue, std::weak_ptr<int> alive, std::function<void()> work) {
  queue.async([alive = std::move(alive), work = std::move(work)] {
    if (alive.lock()) work();
  });
}

}  // namespace

NotificationPeerApproval::NotificationPeerApproval(UserNotifications& notifications, MainQueue& mainQueue,
                                                   NotificationCapabilityProbe probe)
    : notifications_(notifications), mainQueue_(mainQueue), probe_(std::move(probe)) {}

NotificationPeerApproval::~NotificationPeerApproval() {
  alive_.reset();
  for (auto& [address, question] : questions_) {
    if (!question.dialog) continue;
    QObject::disconnect(question.dialog, nullptr, nullptr, nullptr);  // no answer from a dialog torn down
    delete question.dialog.data();
  }
}

void NotificationPeerApproval::ask(const std::string& address, std::function<void(Decision)> answer) {
  hop(mainQueue_, alive_, [this, address, answer = std::move(answer)]() mutable {
    askOnMainThread(address, std::move(answer));
  });
}

void NotificationPeerApproval::onMainThread(std::function<void()> work) {
  hop(mainQueue_, alive_, std::move(work));
}

void NotificationPeerApproval::askOnMainThread(const std::string& address,
                                               std::function<void(Decision)> answer) {
  auto [question, isNew] = questions_.try_emplace(address);
  question->second.answers.push_back(std::move(answer));
  if (!isNew) return;  // already being asked: this caller waits for the same answer
  // The probe may answer at once or from the event loop, on whichever thread: come back through the
  // queue either way, so that the question is presented after this ask has returned.
  probe_([queue = &mainQueue_, alive = std::weak_ptr<int>(alive_), this, address](bool actionsSupported) {
    hop(*queue, alive, [this, address, actionsSupported] { present(address, actionsSupported); });
  });
}

void NotificationPeerApproval::present(const std::string& address, bool actionsSupported) {
  if (questions_.count(address) == 0) return;
  if (actionsSupported) {
    postNotification(address);
  } else {
    showDialog(address);
  }
}

void NotificationPeerApproval::postNotification(const std::string& address) {
  // Phone notification keys are arbitrary text, so no prefix alone can keep this identifier apart
  // from theirs: the map of identifiers posted here decides what is ours.
  const std::string identifier =
      "tessaro-peer-approval-" + QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
  questions_[address].notification = identifier;
  postedAddresses_[identifier] = address;

  NotificationContent content;
  content.title = kTitle;
  content.body = body(address);
  content.actions = {{allowAction, "Allow"}, {denyAction, "Deny"}};
  content.persistent = true;
  notifications_.add(identifier, content,
                     [queue = &mainQueue_, alive = std::weak_ptr<int>(alive_), this, address,
                      identifier](std::optional<std::string> error) {
                       if (!error) return;
                       hop(*queue, alive, [this, address, identifier, error = *error] {
                         log("[PeerApproval] Notification failed (" + error + "), asking with a dialog");
                         notificationFailed(address, identifier);
                       });
                     });
}

void NotificationPeerApproval::notificationFailed(const std::string& address, const std::string& identifier) {
  postedAddresses_.erase(identifier);
  const auto found = questions_.find(address);
  if (found == questions_.end() || found->second.notification != identifier) return;
  found->second.notification.clear();
  showDialog(address);
}

bool NotificationPeerApproval::handleResponse(const NotificationResponse& response) {
  const auto posted = postedAddresses_.find(response.requestIdentifier);
  if (posted == postedAddresses_.end()) return false;
  const std::string address = posted->second;
  if (response.actionIdentifier == allowAction) {
    decide(address, Decision::allow);
  } else if (response.actionIdentifier == denyAction) {
    decide(address, Decision::deny);
  } else {
    // A click on the notification itself answers nothing, and the server may have closed it: keep the
    // question in front of the user as a dialog.
    showDialog(address);
  }
  return true;
}

void NotificationPeerApproval::decide(const std::string& address, Decision decision) {
  const auto found = questions_.find(address);
  if (found == questions_.end()) return;
  Question question = std::move(found->second);
  questions_.erase(found);
  if (!question.notification.empty()) {
    postedAddresses_.erase(question.notification);
    notifications_.removeDelivered({question.notification});
  }
  // A dialog that gave the answer has already closed itself.
  if (question.dialog && question.dialog->isVisible()) question.dialog->close();
  for (const auto& answer : question.answers) answer(decision);
}

}  // namespace platform
