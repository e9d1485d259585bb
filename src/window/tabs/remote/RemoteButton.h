#pragma once

#include <QKeyCombination>

#include <array>

// One button of the Remote tab: its symbol, its title (empty for a symbol-only button), its tooltip,
// its key and the one command it sends to the phone. The table is fixed: no other media or navigation
// command leaves this tab.
struct RemoteButton {
  enum class Channel { media, nav };

  const char* symbol;
  const char* title;
  // The hover tooltip, verbatim; empty for none.
  const char* help;
  // What a screen reader says for a symbol-only button without a tooltip; empty where the title or
  // the tooltip names the button.
  const char* spokenName;
  // Qt::Key_unknown for a button that only responds to clicks.
  QKeyCombination key;
  Channel channel;
  const char* command;

  // All 21 buttons in screen order: 5 media, 2 volume, the 5 of the D-pad (up, left, centre, right,
  // down), the 4 of the Core column and the 5 of the System column.
  static const std::array<RemoteButton, 21>& all();

  // The name assistive tools and tests find the button by: its title, else its tooltip, else what it
  // does.
  const char* accessibleName() const;
  bool hasKey() const { return key.key() != Qt::Key_unknown; }
  // Hands the command to WebSocketServer::shared(); returns at once. Main thread.
  void send() const;
};
