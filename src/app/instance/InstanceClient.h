#pragma once

#include <QString>
#include <QStringList>

// The calls that a second start of Tessaro makes to the running instance (InstanceService). Each
// returns false when no instance answered.
struct InstanceClient {
  static bool isRunning();
  static bool reopen(const QString& activationToken);
  static bool sendToPhone(const QStringList& files, const QString& text);
  static bool approvePeer(const QString& address);
  // The token the desktop gave this start, for the running instance's window.
  static QString activationToken();
};
