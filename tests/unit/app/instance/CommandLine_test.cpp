#include "app/instance/CommandLine.h"
#include "app/instance/PeerAddress.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

TEST(PeerAddress, AcceptsBareAddressesInCanonicalForm) {
  const struct {
    const char* typed;
    const char* canonical;  // nullptr: refused
  } cases[] = {
      {"192.168.1.20", "192.168.1.20"},
      {"127.0.0.1", "127.0.0.1"},
      {"::ffff:192.168.1.20", "192.168.1.20"},
      {"::FFFF:10.0.0.1", "10.0.0.1"},
      {"fe80:0:0:0:0:0:0:1", "fe80::1"},
      {"2001:DB8::A", "2001:db8::a"},
      {"::1", "::1"},
      {"fe80::1%eth0", nullptr},
      {"[::1]", nullptr},
      {"192.168.1.20:8765", nullptr},
      {"192.168.1.0/24", nullptr},
      {"192.168.1", nullptr},
      {"0x7f.0.0.1", nullptr},
      {"phone.local", nullptr},
      {" 10.0.0.1", nullptr},
      {"10.0.0.1 ", nullptr},
      {"", nullptr},
  };
  for (const auto& [typed, canonical] : cases) {
    const auto result = canonicalPeerAddress(typed);
    if (canonical == nullptr) {
      EXPECT_FALSE(result.has_value()) << typed;
    } else {
      EXPECT_EQ(result.value_or("<refused>"), canonical) << typed;
    }
  }
  EXPECT_FALSE(canonicalPeerAddress(std::string("10.0.0.1\0", 9)).has_value());
}

class CommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / ("tessaro-cli-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_ / "sub");
    for (const char* name : {"a.txt", "b c.pdf", "sub/d.jpg", "-dash"}) std::ofstream(folder_ / name) << "x";
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::filesystem::path folder_;
};

TEST_F(CommandLineTest, SendResolvesRelativePathsInTheCallersFolderAndKeepsTheOrder) {
  const auto command = CommandLine::parse(
      {"--send", "sub/d.jpg", "a.txt", (folder_ / "b c.pdf").string(), "-dash", "missing.txt", "sub", ""}, folder_);
  EXPECT_EQ(command.mode, CommandLine::Mode::send);
  const std::vector<std::filesystem::path> expected{folder_ / "sub/d.jpg", folder_ / "a.txt", folder_ / "b c.pdf",
                                                    folder_ / "-dash"};
  EXPECT_EQ(command.files, expected);
  EXPECT_EQ(command.notFiles, (std::vector<std::string>{"missing.txt", "sub", ""}));
}

TEST_F(CommandLineTest, ApproveTakesExactlyOneValidAddress) {
  auto command = CommandLine::parse({"--approve", "::ffff:10.0.0.2"}, folder_);
  EXPECT_EQ(command.mode, CommandLine::Mode::approve);
  EXPECT_EQ(command.address, "10.0.0.2");
  for (const auto& arguments : std::vector<std::vector<std::string>>{
           {"--approve"}, {"--approve", "10.0.0.2", "10.0.0.3"}, {"--approve", "myphone"}}) {
    command = CommandLine::parse(arguments, folder_);
    EXPECT_EQ(command.mode, CommandLine::Mode::invalid);
    EXPECT_FALSE(command.error.empty());
  }
}

// Which start each command line asks for, and what a start that only prints writes and returns.
TEST_F(CommandLineTest, EachCommandLineRunsOrAnswersWithoutStarting) {
  using Mode = CommandLine::Mode;
  const struct {
    std::vector<std::string> arguments;
    Mode mode;
    int status;  // -1: the start goes on
    const char* out;
    const char* err;  // what the problem line says, before the usage
  } cases[] = {
      {{}, Mode::run, -1, "", ""},
      {{"-platform", "xcb"}, Mode::run, -1, "", ""},
      {{"--platform=xcb", "-reverse", "-style", "fusion"}, Mode::run, -1, "", ""},
      {{"-platform", "xcb", "--send", "a.txt"}, Mode::send, -1, "", ""},
      {{"--help"}, Mode::help, 0, "Usage: tessaro", ""},
      {{"-h"}, Mode::help, 0, "Usage: tessaro", ""},
      {{"--version"}, Mode::version, 0, "tessaro 1.0 (1)\n", ""},
      {{"--version", "--send", "a.txt"}, Mode::version, 0, "tessaro 1.0 (1)\n", ""},
      {{"--send"}, Mode::invalid, 2, "", "tessaro: --send needs at least one file\n"},
      {{"--versoin"}, Mode::invalid, 2, "", "tessaro: unknown option: --versoin\n"},
      {{"-x"}, Mode::invalid, 2, "", "tessaro: unknown option: -x\n"},
      {{"a.txt"}, Mode::invalid, 2, "", "tessaro: unexpected argument: a.txt\n"},
      {{"-platform"}, Mode::invalid, 2, "", "tessaro: -platform needs a value\n"},
      {{"--approve"}, Mode::invalid, 2, "", "tessaro: --approve takes exactly one address\n"},
  };
  for (const auto& c : cases) {
    std::string line;
    for (const auto& argument : c.arguments) line += argument + " ";
    const auto command = CommandLine::parse(c.arguments, folder_);
    EXPECT_EQ(command.mode, c.mode) << line;
    std::ostringstream out, err;
    EXPECT_EQ(command.answerWithoutStarting(out, err).value_or(-1), c.status) << line;
    EXPECT_EQ(out.str().rfind(c.out, 0), 0u) << line << "printed: " << out.str();
    if (*c.err == '\0') {
      EXPECT_EQ(err.str(), "") << line;
    } else {
      EXPECT_EQ(err.str(), std::string(c.err) + CommandLine::usage()) << line;
    }
  }
}

TEST(CommandLine, UsageNamesEveryOption) {
  const std::string usage = CommandLine::usage();
  for (const char* option : {"--send FILE...", "--approve ADDRESS", "--version", "--help", "-platform"}) {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  }
}

}  // namespace
