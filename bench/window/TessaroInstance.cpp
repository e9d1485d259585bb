#include "TessaroInstance.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <fstream>

namespace fs = std::filesystem;

namespace {

std::uint16_t freePort() {
  boost::asio::io_context io;
  boost::asio::ip::tcp::acceptor acceptor(io, {boost::asio::ip::make_address("127.0.0.1"), 0});
  return acceptor.local_endpoint().port();
}

}  // namespace

TessaroInstance::TessaroInstance(const std::string& binary, const BenchDesktop& desktop, const fs::path& home, int tab) {
  fs::create_directories(home / "Downloads");
  fs::create_directories(home / ".config" / "Tessaro");
  port_ = freePort();
  std::ofstream(home / ".config" / "Tessaro" / "Tessaro.conf")
      << "[General]\napprovedPhones=127.0.0.1\nport=" << port_ << "\nselectedSettingsTab=" << tab << "\n";
  child::Environment env = desktop.env();
  env["HOME"] = home.string();
  env["QT_QPA_PLATFORM"] = "xcb";
  pid_ = child::spawn({binary}, env);
}

TessaroInstance::~TessaroInstance() { child::stop(pid_); }
