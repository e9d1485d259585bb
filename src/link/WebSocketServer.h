#pragma once

#include "link/files/FileWriteSession.h"
#include "link/commands/ReplyActionMessage.h"
#include "link/commands/SendSmsActionMessage.h"
#include "state/CallRecord.h"
#include "state/IncomingCallInfo.h"
#include "state/SmsRecord.h"
#include "state/Uuid.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace boost::json {
class object;
}
namespace transport {
class Connection;
class Listener;
}  // namespace transport

class HistoryStore;
class MessageParser;
class OutgoingFiles;
class ServerQueue;

// The computer's end of the phone link: one WebSocket server that every phone connects to. It greets
// each phone, hands every complete inbound message to the dispatcher and sends every outbound message
// to all phones. Its sockets and all message handling live on the serial server queue "ws.server";
// state writes hop to the main queue. Work handed to a queue holds the server weakly (weak_from_this()).
class WebSocketServer : public std::enable_shared_from_this<WebSocketServer> {
 public:
  using SmsRecord = ::SmsRecord;
  using CallRecord = ::CallRecord;
  using IncomingCallInfo = ::IncomingCallInfo;
  using ReplyActionMessage = ::ReplyActionMessage;
  using SendSmsActionMessage = ::SendSmsActionMessage;
  using FileWriteSession = ::FileWriteSession;

  static constexpr std::uint16_t defaultPort = 8765;
  // Connections waiting for the user's approval: at most this many per address and in all (a further
  // one is refused at once), each ended once unanswered for heldTimeout.
  static constexpr std::size_t maxHeldPerAddress = 4;
  static constexpr std::size_t maxHeld = 64;
  static constexpr std::chrono::milliseconds heldTimeout{120'000};
  // Connections from one approved address open at once; a further one is refused at once.
  static constexpr std::size_t maxConnectionsPerAddress = 32;
  // Descriptors below the limit kept for connections from addresses that have none open yet.
  static constexpr std::size_t descriptorReserve = 64;
  // Incoming files open at once for the transfers one connection started, and for all together.
  static constexpr std::size_t maxIncomingFilesPerConnection = 16;
  static constexpr std::size_t maxIncomingFiles = 256;

  // Created on first use, never destroyed.
  static WebSocketServer& shared();
  ~WebSocketServer();
  WebSocketServer(const WebSocketServer&) = delete;
  WebSocketServer& operator=(const WebSocketServer&) = delete;

  // Set once at launch on the main thread; read by hops on the main thread.
  std::weak_ptr<HistoryStore> historyStore;
  // Receives the status texts, on the server queue or the caller's thread of start().
  std::function<void(const std::string& status)> onStatusChange;

  // Read from the "port" setting at each use; absent when the setting is above 65535.
  std::optional<std::uint16_t> port() const;
  static std::optional<std::uint16_t> portFromSetting(std::optional<std::int64_t> stored);

  // Main thread.
  void start();
  void stop();

  // Broadcast to every connection; returns at once. Any thread.
  void send(const std::string& text);

  // Outbound commands; any thread, fire-and-forget.
  void findDevice();
  void sendMediaCommand(const std::string& command);
  void sendNavCommand(const std::string& command);
  void requestSmsHistory();
  void requestCallHistory();
  void sendFile(const std::filesystem::path& url);
  void sendClipboard(const std::string& text);
  void makeCall(const std::string& number, std::int64_t simSlot);
  void answerCall();
  void hangupCall();
  void toggleSpeaker(bool enabled);
  void toggleMute(bool enabled);
  void sendReply(const std::string& key, const std::string& text);
  void sendSms(const std::string& number, const std::string& body, std::int64_t simSlot);

  // The user approved the phone at this address (canonical text): remembered in "approvedPhones", and
  // every connection from it that waits for approval is let in. Any thread.
  void approvePeer(const std::string& address);
  // The user withdrew the approval of this address: it leaves "approvedPhones", every open connection
  // from it is closed, and its next connection is asked about again. Any thread.
  void revokePeer(const std::string& address);

 private:
  friend struct WebSocketServerProbe;
  friend class OutgoingFiles;
  WebSocketServer();

  void reportStatus(const std::string& status) const;
  // Keeps the store's listenerFailure in step with the listener: the reason while it cannot listen.
  void recordListenerFailure(std::optional<std::string> failure);

  // Connection lifecycle, server queue.
  void accept(const std::shared_ptr<transport::Connection>& connection);
  void receive(const std::shared_ptr<transport::Connection>& connection);
  void remove(const std::shared_ptr<transport::Connection>& connection);
  // Reads and drops the message under way on a connection that is held, or let in mid-message.
  void skip(const std::shared_ptr<transport::Connection>& connection);
  // Reads the next whole message of an admitted connection, or the one whose first piece skip() read.
  void readMessage(const std::shared_ptr<transport::Connection>& connection, bool begunBySkip);
  // Refuses a connection beyond the limits of one address (connections open, descriptors kept for the
  // others); true when it was refused.
  bool refuseBeyondAddressLimits(const std::shared_ptr<transport::Connection>& connection, bool approved);
  // Refuses a connection beyond the limits of held connections; true when it was refused.
  bool refuseBeyondHeldLimits(const std::shared_ptr<transport::Connection>& connection);
  void expireHeld(const std::shared_ptr<transport::Connection>& connection);
  // The ready steps of an approved connection: address recorded, receive loop armed, greeting sent.
  void admit(const std::shared_ptr<transport::Connection>& connection, bool armReceive);

  // Peer approval, server queue.
  bool isApproved(const std::string& address) const;
  bool isHeld(const transport::Connection* connection) const;
  // A held connection completed its handshake: read and drop its messages, ask the user once.
  void waitForApproval(const std::shared_ptr<transport::Connection>& connection);
  void releaseHeld(const std::string& address);
  void denyPeer(const std::string& address);

  // The inbound dispatcher, server queue: one complete message.
  void handle(std::string_view data);

  // Outbound commands end here: a text that is valid UTF-8 goes to send(). Any thread.
  void sendCommand(const std::string& text);
  // Tests only (set through WebSocketServerProbe before any command): sees each command text handed to send().
  std::function<void(const std::string& text)> commandObserver_;

  // Remote control, server queue.
  void handleRemoteControl(const boost::json::object& json);
  void sendSystemMediaKey(std::int32_t key);
  void sendCGKey(std::uint16_t keyCode, const std::vector<std::string>& modifiers);
  void sendUnicodeText(const std::string& text);

  // Incoming files, server queue.
  void handleFileTransferStart(const boost::json::object& json);
  void handleFileChunk(const boost::json::object& json, bool alwaysCompletes);
  void finalizeIncomingFile(const std::string& fileName);
  // A piece of the file is lost: the transfer is marked failed and the user told, once.
  void failIncomingFile(const std::string& fileName, FileWriteSession& session, const std::string& description);
  // The files that a connection's transfers left open are closed when it goes away; their part files
  // stay.
  void closeIncomingFilesOf(const transport::Connection* connection);

  // Battery: read on the server queue, updated on the main thread.
  void handleBatteryStatusMessage(const boost::json::object& json);
  void handleBatteryStatus(std::optional<std::int64_t> level, bool isCharging);

  std::optional<std::int64_t> lastBatteryAlertThreshold_;
  std::shared_ptr<transport::Listener> listener_;
  std::vector<std::shared_ptr<transport::Connection>> connections_;
  std::unique_ptr<ServerQueue> queue_;
  // The connection whose message handle() is working on; none outside the receive loop.
  const transport::Connection* handling_ = nullptr;
  std::unordered_map<std::string, FileWriteSession> incomingFileSessions_;
  std::unordered_map<std::string, Uuid> activeTransfers_;
  std::unique_ptr<OutgoingFiles> outgoingFiles_;
  // Used by handle() for every message, so that parsing reuses its memory.
  std::unique_ptr<MessageParser> parser_;

  // Connections from addresses the user has not approved, beside connections_: never greeted, never
  // sent to, never counted as a phone. Server queue only, like the sets below.
  struct HeldConnection {
    std::shared_ptr<transport::Connection> connection;
    bool ready = false;
    bool cancelled = false;
  };
  std::vector<HeldConnection> heldConnections_;
  // Bytes of the message being read and dropped on a connection (held, or let in mid-message).
  std::unordered_map<const transport::Connection*, std::size_t> droppedBytes_;
  std::unordered_set<std::string> askedAddresses_;
  std::unordered_set<std::string> deniedAddresses_;
  // Set only by tests, through WebSocketServerProbe, before start().
  std::chrono::milliseconds heldTimeout_ = heldTimeout;

  // Set only by tests, through WebSocketServerProbe, before start(): sees every message as it is
  // handed to handle(), on the server queue.
  std::function<void(std::string_view data)> handOverObserver_;
};
