#include "platform/linux/NotificationPeerApproval.h"

#include "platform/Log.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace platform {

void NotificationPeerApproval::showDialog(const std::string& address) {
  const auto found = questions_.find(address);
  if (found == questions_.end()) return;
  Question& question = found->second;
  if (question.dialog) {
    question.dialog->raise();
    question.dialog->activateWindow();
    return;
  }
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
    log("[PeerApproval] No display to ask on: the phone at " + address + " waits for tessaro --approve " +
        address);
    return;
  }

  auto* dialog = new QMessageBox(QMessageBox::Question, QStringLiteral("Allow phone to connect?"),
                                 QString::fromStdString("A phone at " + address +
                                                        " wants to connect to this computer."));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  QPushButton* allow = dialog->addButton(QStringLiteral("Allow"), QMessageBox::AcceptRole);
  QPushButton* deny = dialog->addButton(QStringLiteral("Deny"), QMessageBox::RejectRole);
  // Enter, Escape and closing the window all take the safe answer.
  dialog->setDefaultButton(deny);
  dialog->setEscapeButton(deny);
  question.dialog = dialog;
  QObject::connect(dialog, &QDialog::finished, dialog, [this, address, dialog, allow](int) {
    dialogFinished(address, dialog, dialog->clickedButton() == allow ? Decision::allow : Decision::deny);
  });
  dialog->open();
  dialog->raise();
  dialog->activateWindow();
}

void NotificationPeerApproval::dialogFinished(const std::string& address, QMessageBox* dialog,
                                              Decision decision) {
  // A dialog closed because the question was answered elsewhere finds no question of its own.
  const auto found = questions_.find(address);
  if (found == questions_.end() || found->second.dialog != dialog) return;
  decide(address, decision);
}

}  // namespace platform
