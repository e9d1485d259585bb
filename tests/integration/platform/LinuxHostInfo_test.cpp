#include "platform/linux/LinuxHostInfo.h"

#include "support/TemporaryHome.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

std::string hostName() {
  char name[HOST_NAME_MAX + 1] = {};
  ::gethostname(name, sizeof(name) - 1);
  return name;
}

struct MachineInfoCase {
  const char* contents;  // nullptr: no file at all
  std::optional<std::string> pretty;  // nullopt: the host name
};

class ComputerName : public ::testing::TestWithParam<MachineInfoCase> {};

TEST_P(ComputerName, ReadsPrettyHostnameElseTheHostName) {
  const auto file = TemporaryHome::current() / ("machine-info-" + std::to_string(::getpid()));
  std::filesystem::remove(file);
  if (GetParam().contents != nullptr) std::ofstream(file) << GetParam().contents;
  const platform::LinuxHostInfo info(file);
  EXPECT_EQ(info.computerName(), GetParam().pretty.value_or(hostName()))
      << (GetParam().contents ? GetParam().contents : "(no file)");
  std::filesystem::remove(file);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ComputerName,
    ::testing::Values(
        MachineInfoCase{"PRETTY_HOSTNAME=\"Ann's Laptop\"\n", "Ann's Laptop"},
        MachineInfoCase{"PRETTY_HOSTNAME=Workstation\n", "Workstation"},
        MachineInfoCase{"PRETTY_HOSTNAME='Lab \"B\" PC'\n", "Lab \"B\" PC"},
        MachineInfoCase{"CHASSIS=laptop\nPRETTY_HOSTNAME=\"Desk\"\nDEPLOYMENT=production\n", "Desk"},
        MachineInfoCase{"PRETTY_HOSTNAME=\"Caf\xc3\xa9 \xf0\x9f\x92\xbb\"", "Caf\xc3\xa9 \xf0\x9f\x92\xbb"},
        // hostnamectl escapes quotes, backslashes, backticks and dollars inside double quotes.
        MachineInfoCase{"PRETTY_HOSTNAME=\"Bob's \\\"big\\\" PC \\\\ \\$HOME\"\n",
                        "Bob's \"big\" PC \\ $HOME"},
        MachineInfoCase{"PRETTY_HOSTNAME=\"C:\\temp\"\n", "C:\\temp"},
        MachineInfoCase{"PRETTY_HOSTNAME=Two\\ Words   \n", "Two Words"},
        MachineInfoCase{"  PRETTY_HOSTNAME = \"Spaced\"  \n", "Spaced"},
        MachineInfoCase{"PRETTY_HOSTNAME=Old\nPRETTY_HOSTNAME=New\n", "New"},
        MachineInfoCase{"PRETTY_HOSTNAME=\"\"\n", std::nullopt},
        MachineInfoCase{"PRETTY_HOSTNAME=\n", std::nullopt},
        MachineInfoCase{"# PRETTY_HOSTNAME=\"Commented\"\n", std::nullopt},
        MachineInfoCase{"XPRETTY_HOSTNAME=Other\nPRETTY_HOSTNAMES=Other\n", std::nullopt},
        MachineInfoCase{"CHASSIS=desktop\n", std::nullopt}, MachineInfoCase{"", std::nullopt},
        MachineInfoCase{nullptr, std::nullopt}));

TEST(ComputerName, TheSystemsOwnFileDoesNotBreakTheLookUp) {
  const auto name = platform::LinuxHostInfo().computerName();
  ASSERT_TRUE(name);
  EXPECT_FALSE(name->empty());
}

// Downloads follows $XDG_CONFIG_HOME/user-dirs.dirs, as the desktop's file manager does.
class DownloadsFolder : public ::testing::Test {
 protected:
  void TearDown() override { std::filesystem::remove(userDirs()); }
  static std::filesystem::path userDirs() {
    return std::filesystem::path(std::getenv("XDG_CONFIG_HOME")) / "user-dirs.dirs";
  }
  static void writeUserDirs(const std::string& text) { std::ofstream(userDirs()) << text; }
  platform::LinuxHostInfo info;
};

TEST_F(DownloadsFolder, WithoutUserDirsItIsDownloadsInHome) {
  std::filesystem::remove(userDirs());
  EXPECT_EQ(info.downloadsFolder(), TemporaryHome::current() / "Downloads");
}

TEST_F(DownloadsFolder, FollowsTheUserDirsEntryRelativeToHome) {
  writeUserDirs(
      "# written by xdg-user-dirs-update\n"
      "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
      "XDG_DOWNLOAD_DIR=\"$HOME/Incoming files\"\n"
      "XDG_MUSIC_DIR=\"$HOME/Music\"\n");
  EXPECT_EQ(info.downloadsFolder(), TemporaryHome::current() / "Incoming files");
}

TEST_F(DownloadsFolder, FollowsAnAbsoluteUserDirsEntry) {
  const auto folder = TemporaryHome::current() / "elsewhere" / "drop";
  writeUserDirs("XDG_DOWNLOAD_DIR=\"" + folder.string() + "\"\n");
  EXPECT_EQ(info.downloadsFolder(), folder);
}

TEST_F(DownloadsFolder, UserDirsWithoutADownloadEntryMeansDownloadsInHome) {
  writeUserDirs("XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n");
  EXPECT_EQ(info.downloadsFolder(), TemporaryHome::current() / "Downloads");
}

}  // namespace
