#include "link/WebSocketServer.h"
#include "support/FakeServices.h"
#include "support/WebSocketServerProbe.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

struct PortCase {
  const char* what;
  std::optional<std::int64_t> stored;  // absent: the key is missing
  std::optional<std::uint16_t> expected;
};

TEST(WebSocketServerPort, FollowsThePortRule) {
  const std::vector<PortCase> cases = {
      {"absent", std::nullopt, 8765},
      {"zero", 0, 8765},
      {"negative", -5, 8765},
      {"lowest", 1, 1},
      {"ordinary", 9000, 9000},
      {"highest", 65535, 65535},
      {"one above", 65536, std::nullopt},
      {"70000", 70000, std::nullopt},
      {"beyond 32 bits", 99999999999LL, std::nullopt},
      {"most negative", INT64_MIN, 8765},
  };
  FakeServices fakes;
  const auto server = WebSocketServerProbe::make();
  for (const auto& c : cases) {
    EXPECT_EQ(WebSocketServer::portFromSetting(c.stored), c.expected) << c.what;
    if (c.stored) {
      fakes.defaults.setInteger("port", *c.stored);
    } else {
      fakes.defaults.remove("port");
    }
    EXPECT_EQ(server->port(), c.expected) << c.what << " through the setting";
  }
}

TEST(WebSocketServerPort, TextThatIsNoNumberCountsAsZero) {
  FakeServices fakes;
  fakes.defaults.setText("port", "eighty");
  EXPECT_EQ(WebSocketServerProbe::make()->port(), std::optional<std::uint16_t>(8765));
}

TEST(WebSocketServerPort, ReadAfreshAtEveryUse) {
  FakeServices fakes;
  const auto server = WebSocketServerProbe::make();
  fakes.defaults.setInteger("port", 9100);
  EXPECT_EQ(server->port(), std::optional<std::uint16_t>(9100));
  fakes.defaults.setInteger("port", 9101);
  EXPECT_EQ(server->port(), std::optional<std::uint16_t>(9101));
}

}  // namespace
