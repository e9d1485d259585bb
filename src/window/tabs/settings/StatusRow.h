#pragma once

#include <QWidget>

#include <cstdint>
#include <optional>
#include <string>

class HistoryStore;
class QLabel;
class SymbolLabel;

// The Settings tab's "Status" row: whether a phone is connected, which one, and its battery; without a
// phone, why the server is not listening when it could not start. It shows what it is given and keeps
// nothing else. Main thread.
class StatusRow : public QWidget {
  Q_OBJECT

 public:
  // The store's connection fields that the row shows.
  struct Facts {
    std::optional<std::string> remoteIP;  // present, even when empty: connected
    std::optional<std::string> wifiName;
    std::optional<std::string> deviceName;
    std::optional<std::int64_t> batteryLevel;  // kept from the last report, also after a disconnect
    bool isCharging = false;
    std::optional<std::string> listenerFailure;
  };
  static Facts factsOf(const HistoryStore& store);

  explicit StatusRow(QWidget* parent = nullptr);

  void setFacts(const Facts& facts);

  // The parts, as tests and the screen reader see them.
  QWidget* connectedPart() const { return connected_; }
  QWidget* notConnectedPart() const { return notConnected_; }
  QLabel* notConnectedTitle() const { return title_; }
  QLabel* notConnectedText() const { return instruction_; }
  QLabel* deviceNameLabel() const { return deviceName_; }
  QLabel* detailLabel() const { return detail_; }
  SymbolLabel* batterySymbol() const { return battery_; }
  QLabel* batteryText() const { return percent_; }

 private:
  QWidget* connected_;
  QLabel* deviceName_;
  QLabel* detail_;
  SymbolLabel* battery_;
  QLabel* percent_;
  QWidget* notConnected_;
  QLabel* title_;
  QLabel* instruction_;
};
