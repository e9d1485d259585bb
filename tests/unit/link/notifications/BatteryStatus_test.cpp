#include "link/WebSocketServer.h"
#include "state/HistoryStore.h"
#include "support/FakeServices.h"
#include "support/WebSocketServerProbe.h"

#include <boost/json/parse.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

struct Report {
  std::optional<std::int64_t> level;
  bool isCharging = false;
};

struct Alert {
  std::string title;
  std::string body;
  bool operator==(const Alert&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Alert& alert) {
  return out << alert.title << " / " << alert.body;
}

const std::string k25 = "Battery is low \u2014 connect a charger.";
const std::string k20 = "Getting low \u2014 find a charger.";
const std::string k15 = "Running low \u2014 consider charging.";
const std::string k10 = "Very low \u2014 connect a charger soon.";
const std::string k5 = "Critically low \u2014 connect a charger now.";
const std::string k0 = "Battery is empty \u2014 plug in immediately!";

Alert alert(const std::string& symbol, std::int64_t level, const std::string& body,
            const std::string& device = "Your Android") {
  return {symbol + " " + device + " \u2014 " + std::to_string(level) + "% Battery", body};
}

const std::string kBattery = "\U0001F50B";
const std::string kYellow = "\U0001F7E1";
const std::string kOrange = "\U0001F7E0";
const std::string kRed = "\U0001F534";
const std::string kEmpty = "\U0001FAAB";

struct Sequence {
  const char* name;
  std::vector<Report> reports;
  std::vector<Alert> alerts;
  std::optional<std::int64_t> lastThreshold;
  std::optional<std::string> deviceName = std::nullopt;
  bool withStore = true;
};

std::vector<Report> falling(std::int64_t from, std::int64_t to) {
  std::vector<Report> reports;
  for (auto level = from; level >= to; --level) reports.push_back({level, false});
  return reports;
}

std::vector<Report> concat(std::vector<Report> a, const std::vector<Report>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class BatteryAlerts : public ::testing::TestWithParam<Sequence> {
 protected:
  FakeServices services;
  std::shared_ptr<HistoryStore> store = std::make_shared<HistoryStore>();
  std::shared_ptr<WebSocketServer> server = WebSocketServerProbe::make();
};

TEST_P(BatteryAlerts, RaiseOneAlertPerThresholdUntilChargingStarts) {
  const auto& sequence = GetParam();
  if (sequence.withStore) server->historyStore = store;
  store->connectedDeviceName.set(sequence.deviceName);

  for (const auto& report : sequence.reports) {
    WebSocketServerProbe::handleBatteryStatus(*server, report.level, report.isCharging);
  }

  std::vector<Alert> alerts;
  for (const auto& added : services.notifications.added()) {
    alerts.push_back({added.content.title, added.content.body});
  }
  EXPECT_EQ(alerts, sequence.alerts);
  EXPECT_EQ(WebSocketServerProbe::lastBatteryAlertThreshold(*server), sequence.lastThreshold);
  if (sequence.withStore) {
    EXPECT_EQ(store->batteryLevel.get(), sequence.reports.back().level);
    EXPECT_EQ(store->isCharging.get(), sequence.reports.back().isCharging);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, BatteryAlerts,
    ::testing::Values(
        Sequence{"Falling30To0",
                 falling(30, 0),
                 {alert(kBattery, 25, k25), alert(kYellow, 20, k20), alert(kYellow, 15, k15),
                  alert(kOrange, 10, k10), alert(kRed, 5, k5), alert(kEmpty, 0, k0)},
                 0},
        Sequence{"Repeated3WalksDownThenWaitsForZero",
                 {{3}, {3}, {3}, {3}, {3}, {3}, {3}, {0}, {0}, {-4}},
                 {alert(kBattery, 3, k25), alert(kYellow, 3, k20), alert(kYellow, 3, k15),
                  alert(kOrange, 3, k10), alert(kRed, 3, k5), alert(kEmpty, 0, k0)},
                 0},
        Sequence{"At26OrMoreNothing", {{26}, {100}, {150}}, {}, std::nullopt},
        Sequence{"AboveTheLastAlertNothingUntilTheNextThreshold",
                 concat(falling(25, 10), {{30}, {20}, {9}, {5}}),
                 {alert(kBattery, 25, k25), alert(kYellow, 20, k20), alert(kYellow, 15, k15),
                  alert(kOrange, 10, k10), alert(kRed, 5, k5)},
                 5},
        Sequence{"ChargingStartClearsTheMemory",
                 {{20}, {20, true}, {22}},
                 {alert(kBattery, 20, k25), alert(kBattery, 22, k25)},
                 25},
        Sequence{"StillChargingRaisesNothing", {{3, true}, {2, true}}, {}, std::nullopt},
        Sequence{"FirstReportChargingCountsAsAChargingStart", {{3, true}}, {}, std::nullopt},
        Sequence{"NoLevelClearsTheLevelAndRaisesNothing",
                 {{20}, {std::nullopt, true}, {std::nullopt, false}},
                 {alert(kBattery, 20, k25)},
                 std::nullopt},
        Sequence{"NegativeLevelIsAtOrBelowEveryThreshold", {{-1}}, {alert(kBattery, -1, k25)}, 25},
        Sequence{"KnownDeviceNameInTheTitle", {{18}}, {alert(kBattery, 18, k25, "Pixel 8")}, 25,
                 "Pixel 8"},
        // With no store the previous charging flag reads false, so every charging report is a start.
        Sequence{"WithoutAStoreStillAlerts", {{12}, {12}, {12, true}, {12}},
                 {alert(kBattery, 12, k25), alert(kYellow, 12, k20), alert(kBattery, 12, k25)}, 25,
                 std::nullopt, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct Reading {
  const char* message;
  std::optional<std::int64_t> level;
  bool isCharging;
};

class BatteryReading : public ::testing::TestWithParam<Reading> {
 protected:
  FakeServices services;
  std::shared_ptr<HistoryStore> store = std::make_shared<HistoryStore>();
  std::shared_ptr<WebSocketServer> server = WebSocketServerProbe::make();
};

TEST_P(BatteryReading, TakesIntegralLevelsAndBooleanChargingOnly) {
  server->historyStore = store;
  store->batteryLevel.set(77);
  const auto json = boost::json::parse(GetParam().message).as_object();
  WebSocketServerProbe::onQueue(*server,
                                [&] { WebSocketServerProbe::handleBatteryStatusMessage(*server, json); });
  EXPECT_EQ(store->batteryLevel.get(), 77) << "the update runs on the main queue";
  services.mainQueue.drain();
  EXPECT_EQ(store->batteryLevel.get(), GetParam().level);
  EXPECT_EQ(store->isCharging.get(), GetParam().isCharging);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, BatteryReading,
    ::testing::Values(Reading{R"({"action":"battery_status","level":42,"isCharging":true})", 42, true},
                      Reading{R"({"action":"battery_status","level":42.0})", 42, false},
                      Reading{R"({"action":"battery_status","level":42.5,"isCharging":false})",
                              std::nullopt, false},
                      Reading{R"({"action":"battery_status","level":"42","isCharging":"true"})",
                              std::nullopt, false},
                      Reading{R"({"action":"battery_status","level":null,"isCharging":1})",
                              std::nullopt, false},
                      Reading{R"({"action":"battery_status","level":1e30})", std::nullopt, false},
                      Reading{R"({"action":"battery_status","level":-3})", -3, false}));

TEST(BatteryHop, DoesNothingOnceTheServerIsGone) {
  FakeServices services;
  auto store = std::make_shared<HistoryStore>();
  auto server = WebSocketServerProbe::make();
  server->historyStore = store;
  const auto json = boost::json::parse(R"({"level":3})").as_object();
  WebSocketServerProbe::onQueue(*server,
                                [&] { WebSocketServerProbe::handleBatteryStatusMessage(*server, json); });
  server.reset();
  services.mainQueue.drain();
  EXPECT_EQ(store->batteryLevel.get(), std::nullopt);
  EXPECT_TRUE(services.notifications.added().empty());
}

}  // namespace
