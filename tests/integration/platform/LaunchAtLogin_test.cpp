#include "platform/LaunchAtLoginManager.h"
#include "platform/Services.h"
#include "platform/linux/XdgAutostartLoginItems.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

std::string contents(const std::filesystem::path& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Each test gets a fresh XDG_CONFIG_HOME of its own.
class LaunchAtLogin : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "tessaro-autostart-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    config_ = pattern;
    previous_ = std::getenv("XDG_CONFIG_HOME") != nullptr ? std::getenv("XDG_CONFIG_HOME") : "";
    ::setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
    platform::services().loginItems = &items_;
  }
  void TearDown() override {
    platform::services().loginItems = nullptr;
    ::setenv("XDG_CONFIG_HOME", previous_.c_str(), 1);
    std::filesystem::permissions(config_, std::filesystem::perms::owner_all);
    std::filesystem::remove_all(config_);
  }

  std::filesystem::path entry() const { return config_ / "autostart" / "tessaro.desktop"; }

  std::filesystem::path config_;
  std::string previous_;
  platform::XdgAutostartLoginItems items_{"/opt/Tessaro App/bin/tessaro"};
};

TEST_F(LaunchAtLogin, SwitchingOnWritesTheAutostartEntryAndOffRemovesIt) {
  EXPECT_FALSE(LaunchAtLoginManager::isEnabled());
  LaunchAtLoginManager::setEnabled(true);
  ASSERT_TRUE(std::filesystem::exists(entry()));
  EXPECT_TRUE(LaunchAtLoginManager::isEnabled());
  const std::string text = contents(entry());
  EXPECT_EQ(text.rfind("[Desktop Entry]\n", 0), 0u);
  EXPECT_NE(text.find("Type=Application\n"), std::string::npos);
  EXPECT_NE(text.find("Name=Tessaro\n"), std::string::npos);
  EXPECT_NE(text.find("Exec=\"/opt/Tessaro App/bin/tessaro\"\n"), std::string::npos);

  LaunchAtLoginManager::setEnabled(true);  // again: still one entry, still on
  EXPECT_TRUE(LaunchAtLoginManager::isEnabled());

  LaunchAtLoginManager::setEnabled(false);
  EXPECT_FALSE(std::filesystem::exists(entry()));
  EXPECT_FALSE(LaunchAtLoginManager::isEnabled());
  LogCapture log;
  LaunchAtLoginManager::setEnabled(false);  // already off: no error
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(LaunchAtLogin, AnEntryTheUserHidOrBrokeReadsAsItSays) {
  std::filesystem::create_directories(entry().parent_path());
  const struct {
    const char* text;
    bool enabled;
  } cases[] = {
      {"[Desktop Entry]\nType=Application\nExec=tessaro\nHidden=true\n", false},
      {"[Desktop Entry]\nHidden = true\nExec=tessaro\n", false},
      {"[Desktop Entry]\nHidden=false\nExec=tessaro\n", true},
      {"[Desktop Entry]\nExec=tessaro\n[Desktop Action x]\nHidden=true\n", true},
      {"# Hidden=true\n[Desktop Entry]\nExec=tessaro\n", true},
      {"", true},
  };
  for (const auto& [text, enabled] : cases) {
    std::ofstream(entry()) << text;
    EXPECT_EQ(LaunchAtLoginManager::isEnabled(), enabled) << text;
  }
  // Switching on replaces a hidden entry with one in force.
  std::ofstream(entry()) << cases[0].text;
  LaunchAtLoginManager::setEnabled(true);
  EXPECT_TRUE(LaunchAtLoginManager::isEnabled());
}

TEST_F(LaunchAtLogin, FailuresAreLoggedAndDropped) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  std::filesystem::permissions(config_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  LogCapture log;
  LaunchAtLoginManager::setEnabled(true);
  EXPECT_FALSE(LaunchAtLoginManager::isEnabled());
  const auto lines = log.linesStartingWith("LaunchAtLogin error: ");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_GT(lines[0].size(), std::string("LaunchAtLogin error: ").size());
}

TEST_F(LaunchAtLogin, FailureToCreateTheFolderIsLogged) {
  // A file where the autostart folder belongs fails for root too.
  std::ofstream(config_ / "autostart") << "not a folder";
  LogCapture log;
  LaunchAtLoginManager::setEnabled(true);
  EXPECT_FALSE(LaunchAtLoginManager::isEnabled());
  EXPECT_EQ(log.linesStartingWith("LaunchAtLogin error: ").size(), 1u);
}

TEST(AutostartEntry, FollowsTheBaseDirectoryRules) {
  const std::string previousConfig = std::getenv("XDG_CONFIG_HOME");
  ::setenv("XDG_CONFIG_HOME", "relative/config", 1);  // ignored, as the spec says
  EXPECT_EQ(platform::XdgAutostartLoginItems::entryPath(),
            std::filesystem::path(std::getenv("HOME")) / ".config/autostart/tessaro.desktop");
  ::unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(platform::XdgAutostartLoginItems::entryPath(),
            std::filesystem::path(std::getenv("HOME")) / ".config/autostart/tessaro.desktop");
  ::setenv("XDG_CONFIG_HOME", previousConfig.c_str(), 1);
}

TEST(AutostartEntry, ExecValueQuotesAsTheDesktopEntryFormatAsks) {
  const struct {
    const char* program;
    const char* exec;
  } cases[] = {
      {"/usr/bin/tessaro", "/usr/bin/tessaro"},
      {"/opt/My Apps/tessaro", "\"/opt/My Apps/tessaro\""},
      {"/opt/100%/tessaro", "/opt/100%%/tessaro"},
      {"/opt/a$b/tessaro", "\"/opt/a\\\\$b/tessaro\""},
      {"/opt/a\"b/tessaro", "\"/opt/a\\\\\"b/tessaro\""},
      {"/opt/a\\b/tessaro", "\"/opt/a\\\\\\\\b/tessaro\""},
  };
  for (const auto& [program, exec] : cases) {
    EXPECT_EQ(platform::XdgAutostartLoginItems::execValue(program), exec) << program;
  }
}

}  // namespace
