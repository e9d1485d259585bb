#include "link/WebSocketServer.h"

#include "link/ServerQueue.h"
#include "link/transport/AddressText.h"
#include "link/transport/Connection.h"
#include "link/transport/DescriptorBudget.h"
#include "platform/Defaults.h"
#include "platform/Log.h"
#include "platform/PeerApproval.h"
#include "platform/Services.h"

#include <algorithm>

namespace {

const std::string tag = "[WebSocketServer] ";
const std::string approvedKey = "approvedPhones";

}  // namespace

bool WebSocketServer::isApproved(const std::string& address) const {
  const auto approved = platform::services().defaults->stringList(approvedKey);
  return std::any_of(approved.begin(), approved.end(),
                     [&](const std::string& entry) { return transport::canonicalAddressText(entry) == address; });
}

bool WebSocketServer::isHeld(const transport::Connection* connection) const {
  return std::any_of(heldConnections_.begin(), heldConnections_.end(),
                     [&](const HeldConnection& entry) { return entry.connection.get() == connection; });
}

void WebSocketServer::waitForApproval(const std::shared_ptr<transport::Connection>& connection) {
  const auto held = std::find_if(heldConnections_.begin(), heldConnections_.end(),
                                 [&](const HeldConnection& entry) { return entry.connection == connection; });
  if (held == heldConnections_.end() || held->cancelled) return;
  const std::string address = connection->remoteHost().value_or("");
  // Approved while its handshake ran (through the setting, e.g. by another process): let it in now.
  if (isApproved(address)) {
    heldConnections_.erase(held);
    connection->withdrawExpiry();
    connections_.push_back(connection);
    admit(connection, true);
    return;
  }
  held->ready = true;
  platform::log(tag + "Connection " + connection->endpoint() + " is waiting for approval");
  receive(connection);  // read and dropped while held, so that its leaving is noticed

  if (!askedAddresses_.insert(address).second) return;  // the question is open, or was denied
  auto* approval = platform::services().peerApproval;
  if (!approval) return;  // no one to ask: it waits until the address is approved otherwise
  approval->ask(address, [weak = weak_from_this(), address](platform::PeerApproval::Decision decision) {
    const auto server = weak.lock();
    if (!server) return;
    if (decision == platform::PeerApproval::Decision::allow) {
      server->approvePeer(address);
    } else {
      server->queue_->async([weak, address] {
        if (const auto server = weak.lock()) server->denyPeer(address);
      });
    }
  });
}

void WebSocketServer::approvePeer(const std::string& address) {
  const std::string approvedAddress = transport::canonicalAddressText(address);
  auto& defaults = *platform::services().defaults;
  auto approved = defaults.stringList(approvedKey);
  if (std::none_of(approved.begin(), approved.end(),
                   [&](const std::string& entry) { return transport::canonicalAddressText(entry) == approvedAddress; })) {
    approved.push_back(approvedAddress);
    defaults.setStringList(approvedKey, approved);
  }
  queue_->async([weak = weak_from_this(), approvedAddress] {
    if (const auto server = weak.lock()) server->releaseHeld(approvedAddress);
  });
}

void WebSocketServer::releaseHeld(const std::string& address) {
  deniedAddresses_.erase(address);
  // Should the approval be withdrawn later (the setting edited), a new connection asks anew.
  askedAddresses_.erase(address);
  std::vector<HeldConnection> released;
  std::erase_if(heldConnections_, [&](HeldConnection& entry) {
    if (entry.cancelled || entry.connection->remoteHost() != address) return false;
    released.push_back(std::move(entry));
    return true;
  });
  for (const auto& entry : released) {
    entry.connection->withdrawExpiry();
    connections_.push_back(entry.connection);
    // One that is not ready yet goes the usual way when its handshake completes. A ready one has its
    // receive loop running already; the rest of a message begun while held is still dropped.
    if (entry.ready) admit(entry.connection, false);
  }
}

void WebSocketServer::denyPeer(const std::string& address) {
  if (isApproved(address)) return;  // approved meanwhile: that wins
  deniedAddresses_.insert(address);
  for (auto& entry : heldConnections_) {
    if (entry.cancelled || entry.connection->remoteHost() != address) continue;
    entry.cancelled = true;
    entry.connection->cancel();
  }
}

bool WebSocketServer::refuseBeyondAddressLimits(const std::shared_ptr<transport::Connection>& connection,
                                                bool approved) {
  const auto& host = connection->remoteHost();
  const auto sameHost = [&](const std::shared_ptr<transport::Connection>& other) { return other->remoteHost() == host; };
  const auto open = static_cast<std::size_t>(std::count_if(connections_.begin(), connections_.end(), sameHost)) +
                    static_cast<std::size_t>(std::count_if(heldConnections_.begin(), heldConnections_.end(),
                                                           [&](const HeldConnection& entry) { return sameHost(entry.connection); }));
  std::string reason;
  if (approved && open >= maxConnectionsPerAddress) {
    reason = std::to_string(open) + " connections from this address are open";
  } else if (open > 0 && transport::descriptorsRunningLow(descriptorReserve)) {
    // The last descriptors are kept for phones from other addresses, so that one is always let in.
    reason = "few descriptors are left, and they are kept for other addresses";
  } else {
    return false;
  }
  platform::log(tag + "Connection " + connection->endpoint() + " refused: " + reason);
  connection->cancel();
  return true;
}

bool WebSocketServer::refuseBeyondHeldLimits(const std::shared_ptr<transport::Connection>& connection) {
  const auto& host = connection->remoteHost();
  const auto fromAddress = std::count_if(heldConnections_.begin(), heldConnections_.end(), [&](const HeldConnection& entry) {
    return entry.connection->remoteHost() == host;
  });
  if (heldConnections_.size() < maxHeld && static_cast<std::size_t>(fromAddress) < maxHeldPerAddress) return false;
  platform::log(tag + "Connection " + connection->endpoint() + " refused: too many connections waiting for approval");
  connection->cancel();
  return true;
}

void WebSocketServer::expireHeld(const std::shared_ptr<transport::Connection>& connection) {
  const auto held = std::find_if(heldConnections_.begin(), heldConnections_.end(),
                                 [&](const HeldConnection& entry) { return entry.connection == connection; });
  if (held == heldConnections_.end() || held->cancelled) return;
  platform::log(tag + "Connection " + connection->endpoint() + " ended: still waiting for approval after " +
                std::to_string(heldTimeout_.count() / 1000) + " s");
  held->cancelled = true;
  connection->cancel();
}
