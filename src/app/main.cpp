#include "app/AppDelegate.h"
#include "app/DisplayPlatform.h"
#include "app/instance/ApproveCommand.h"
#include "app/instance/CommandLine.h"
#include "app/instance/InstanceClient.h"
#include "app/instance/InstanceService.h"
#include "app/system/DescriptorLimit.h"
#include "link/WebSocketServer.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/SystemClock.h"
#include "platform/linux/FreedesktopNotifications.h"
#include "platform/linux/HeadlessPasteboard.h"
#include "platform/linux/LinuxHostInfo.h"
#include "platform/linux/LinuxSystemActions.h"
#include "platform/linux/LinuxWorkspace.h"
#include "platform/linux/NotificationPeerApproval.h"
#include "platform/linux/QLocaleFormats.h"
#include "platform/linux/QSettingsDefaults.h"
#include "platform/linux/QtMainQueue.h"
#include "platform/linux/QtPasteboard.h"
#include "platform/linux/InputBackend.h"
#include "platform/linux/X11Threads.h"
#include "platform/linux/XdgAutostartLoginItems.h"
#include "state/HistoryStore.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace {

std::filesystem::path workingFolder() {
  std::error_code error;
  auto folder = std::filesystem::current_path(error);
  return error ? std::filesystem::path("/") : folder;
}

QStringList filesOf(const CommandLine& command) {
  QStringList files;
  for (const auto& file : command.files) files << QString::fromStdString(file.string());
  return files;
}

QString notFilesOf(const CommandLine& command) {
  QStringList texts;
  for (const auto& text : command.notFiles) texts << QString::fromStdString(text);
  return texts.join(QLatin1Char('\n'));
}

// The settings and the desktop's services that every start needs, `tessaro --approve` included.
platform::QSettingsDefaults& installBasicServices() {
  static platform::QtMainQueue mainQueue;
  static platform::QSettingsDefaults defaults;
  auto& services = platform::services();
  services.mainQueue = &mainQueue;
  services.defaults = &defaults;
  return defaults;
}

// The rest, for the instance that runs the server. The objects live to the end of the process.
platform::NotificationPeerApproval& installServices(bool graphical) {
  static platform::LinuxHostInfo hostInfo;
  static platform::QLocaleFormats formats;
  static platform::SystemClock clock;
  static platform::LinuxWorkspace workspace;
  static platform::XdgAutostartLoginItems loginItems(QCoreApplication::applicationFilePath().toStdString());
  static const platform::InputBackend input = platform::InputBackend::forThisSession();
  static platform::LinuxSystemActions systemActions(QDBusConnection::systemBus(), QDBusConnection::sessionBus());
  auto& services = platform::services();
  services.hostInfo = &hostInfo;
  services.formats = &formats;
  services.clock = &clock;
  services.workspace = &workspace;
  services.loginItems = &loginItems;
  services.accessibility = input.accessibility.get();
  services.inputEvents = input.inputEvents.get();
  services.systemActions = &systemActions;
  if (graphical) {
    static platform::QtPasteboard pasteboard;
    services.pasteboard = &pasteboard;
  } else {
    static platform::HeadlessPasteboard pasteboard;
    services.pasteboard = &pasteboard;
  }
  auto* notifications = new platform::FreedesktopNotifications();
  services.notifications = notifications;
  auto* approval = new platform::NotificationPeerApproval(*notifications, *services.mainQueue);
  services.peerApproval = approval;
  return *approval;
}

// `tessaro --send`: one line on standard error for each argument that names no file.
void reportNotFiles(const CommandLine& command) {
  for (const auto& text : command.notFiles) std::cerr << "tessaro: not a file: " << text << "\n";
}

// Hands this start's request to the instance that runs already. A --send with arguments that are no
// files fails once the files that exist have gone.
int forward(const CommandLine& command) {
  const auto answer = command.mode == CommandLine::Mode::send
                          ? InstanceClient::sendToPhone(filesOf(command), notFilesOf(command))
                          : InstanceClient::reopen(InstanceClient::activationToken());
  if (answer == InstanceClient::Answer::foreignOwner) {
    std::cerr << "tessaro: another program holds the name " << InstanceService::busName << " on the session bus\n";
    return EXIT_FAILURE;
  }
  if (answer != InstanceClient::Answer::answered) {
    std::cerr << "tessaro: the running instance did not answer\n";
    return EXIT_FAILURE;
  }
  return command.notFiles.empty() ? EXIT_SUCCESS : EXIT_FAILURE;
}

}  // namespace

int main(int argc, char** argv) {
  platform::initX11Threads();  // before anything, Qt included, opens the display
  raiseDescriptorLimit();
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  std::setvbuf(stderr, nullptr, _IONBF, 0);

  const CommandLine command = CommandLine::parse(std::vector<std::string>(argv + 1, argv + argc), workingFolder());
  if (const auto status = command.answerWithoutStarting(std::cout, std::cerr)) return *status;

  if (command.mode == CommandLine::Mode::send) reportNotFiles(command);

  const bool graphical = command.mode != CommandLine::Mode::approve && DisplayPlatform::choose();
  std::unique_ptr<QCoreApplication> application;
  if (graphical) {
    application = std::make_unique<QApplication>(argc, argv);
    DisplayPlatform::releaseProbeConnection();
    QGuiApplication::setDesktopFileName(QStringLiteral("tessaro"));
  } else {
    application = std::make_unique<QCoreApplication>(argc, argv);
  }
  platform::QSettingsDefaults& defaults = installBasicServices();

  if (command.mode == CommandLine::Mode::approve) return runApproveCommand(command.address, defaults);

  // One instance per session: claimed before the server starts, so that only one listens.
  auto& instance = InstanceService::shared();
  if (instance.claim() == InstanceService::Claim::taken) return forward(command);
  platform::NotificationPeerApproval& approval = installServices(graphical);

  if (!graphical) {
    platform::log("[Tessaro] No display found: running headless, with the phone link only");
    static const auto store = std::make_shared<HistoryStore>();
    auto& server = WebSocketServer::shared();
    instance.setApproveHandler([&server](const std::string& address) { server.approvePeer(address); });
    // Files still go to the phone; there is only no File Drop tab to show.
    instance.setServicesProvider(
        [&server](const QMimeData& pasteboard) { AppDelegate::sendServiceFiles(server, pasteboard); });
    server.onStatusChange = [](const std::string& status) { platform::log("Server: " + status); };
    // Only the approval questions take answers here: without a window there are no replies.
    platform::services().notifications->setResponseHandler(
        [&approval](const platform::NotificationResponse& response) { approval.handleResponse(response); });
    server.historyStore = store;
    server.start();
    if (command.mode == CommandLine::Mode::send) instance.SendToPhone(filesOf(command), notFilesOf(command));
  } else {
    AppDelegate& delegate = AppDelegate::sharedDelegate();
    QGuiApplication::setQuitOnLastWindowClosed(delegate.applicationShouldTerminateAfterLastWindowClosed());
    instance.setReopenHandler([&delegate] { delegate.applicationShouldHandleReopen(); });
    instance.setApproveHandler([&delegate](const std::string& address) { delegate.server.approvePeer(address); });
    delegate.setApprovalResponseRoute(
        [&approval](const platform::NotificationResponse& response) { return approval.handleResponse(response); });
    delegate.applicationDidFinishLaunching();
    // `tessaro --send` with no instance running: this start became the instance; now take the files.
    if (command.mode == CommandLine::Mode::send) instance.SendToPhone(filesOf(command), notFilesOf(command));
  }

  const int status = application->exec();
  // Quitting runs no clean-up: the server and its thread stay as they are until the process ends.
  std::_Exit(status);
}
