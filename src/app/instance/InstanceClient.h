#pragma once

#include <QString>
#include <QStringList>

// The calls that a second start of Tessaro makes to the running instance (InstanceService).
struct InstanceClient {
  enum class Answer {
    answered,
    // The bus name's owner knows nothing of our calls: another program holds it.
    foreignOwner,
    // No reply in time, or no bus.
    none,
  };

  static bool isRunning();
  static Answer reopen(const QString& activationToken);
  static Answer sendToPhone(const QStringList& files, const QString& text);
  // False when no instance took the address.
  static bool approvePeer(const QString& address);
  // The token the desktop gave this start, for the running instance's window.
  static QString activationToken();
};
