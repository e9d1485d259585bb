#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>

class QMimeData;

// The running Tessaro on the session bus. The first instance registers this object and claims the
// bus name before it starts the server; a later `tessaro`, `tessaro --send` or `tessaro --approve`
// finds it there and hands its request over instead of starting a second server. Main thread.
class InstanceService : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.tessaro.Tessaro")

 public:
  static constexpr const char* busName = "org.tessaro.Tessaro";
  static constexpr const char* objectPath = "/org/tessaro/Tessaro";
  static constexpr const char* interfaceName = "org.tessaro.Tessaro";

  static InstanceService& shared();

  enum class Claim { claimed, taken, noBus };
  // Registers the object, then asks for the name (never queued, never replacing its owner).
  Claim claim();

  void setReopenHandler(std::function<void()> handler) { reopen_ = std::move(handler); }
  // The receiver of files sent from the file manager; absent until launch has made one.
  void setServicesProvider(std::function<void(const QMimeData&)> provider) { provider_ = std::move(provider); }
  void setApproveHandler(std::function<void(const std::string&)> handler) { approve_ = std::move(handler); }

 public Q_SLOTS:
  // The desktop's activation token of the new start (empty when it gave none) lets the window come to
  // the front where focus-stealing prevention would otherwise keep it back.
  Q_SCRIPTABLE void Reopen(const QString& activationToken);
  // Absolute paths of existing files, and the arguments that were no files as text.
  Q_SCRIPTABLE void SendToPhone(const QStringList& files, const QString& text);
  // False when the address is no bare IPv4 or IPv6 address.
  Q_SCRIPTABLE bool ApprovePeer(const QString& address);

 private:
  std::function<void()> reopen_;
  std::function<void(const QMimeData&)> provider_;
  std::function<void(const std::string&)> approve_;
};
