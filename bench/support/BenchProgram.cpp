#include "BenchProgram.h"

#include "support/qt/FakeNotificationServer.h"

#include <QCoreApplication>

#include <cstdio>
#include <filesystem>

namespace bench_program {

std::string selfPath() {
  std::error_code error;
  const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : path.string();
}

int runNotificationServer(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  FakeNotificationServer server({"actions", "body", "body-markup"});
  if (!server.isRegistered()) return 1;
  std::printf("ready\n");
  std::fflush(stdout);
  return application.exec();
}

}  // namespace bench_program
