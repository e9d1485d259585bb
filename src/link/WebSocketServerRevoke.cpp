#include "link/WebSocketServer.h"

#include "link/ServerQueue.h"
#include "link/transport/AddressText.h"
#include "link/transport/Connection.h"
#include "platform/Defaults.h"
#include "platform/Log.h"
#include "platform/Services.h"

#include <algorithm>

namespace {

const std::string tag = "[WebSocketServer] ";
const std::string approvedKey = "approvedPhones";

}  // namespace

void WebSocketServer::revokePeer(const std::string& address) {
  const std::string revoked = transport::canonicalAddressText(address);
  auto& defaults = *platform::services().defaults;
  auto approved = defaults.stringList(approvedKey);
  if (std::erase_if(approved, [&](const std::string& entry) { return transport::canonicalAddressText(entry) == revoked; }) > 0) {
    defaults.setStringList(approvedKey, approved);
  }
  // The setting is written first: a connection accepted from here on is held and asked about.
  queue_->async([weak = weak_from_this(), revoked] {
    const auto server = weak.lock();
    if (!server) return;
    // Forgotten answers, so that the next connection from it asks the user again instead of being
    // turned away by a deny given before the approval.
    server->askedAddresses_.erase(revoked);
    server->deniedAddresses_.erase(revoked);
    std::vector<std::shared_ptr<transport::Connection>> closing;
    std::erase_if(server->connections_, [&](const std::shared_ptr<transport::Connection>& connection) {
      if (connection->remoteHost() != revoked) return false;
      closing.push_back(connection);
      return true;
    });
    // Out of the list before the cancel takes effect, so that no broadcast reaches them meanwhile;
    // each reports cancelled through remove(), which clears the phone's state if none is left.
    for (const auto& connection : closing) {
      platform::log(tag + "Connection " + connection->endpoint() + " closed: approval withdrawn");
      connection->cancel();
    }
  });
}
