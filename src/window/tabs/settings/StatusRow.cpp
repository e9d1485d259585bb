#include "window/tabs/settings/StatusRow.h"
#include "platform/linux/PhoneText.h"

#include "state/HistoryStore.h"
#include "window/widgets/SymbolLabel.h"
#include "window/widgets/SystemColors.h"
#include "window/widgets/TextLabels.h"
#include "window/widgets/TextStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr std::int64_t lowBattery = 20;

QFont weighted(QFont font, QFont::Weight weight) {
  font.setWeight(weight);
  return font;
}

}  // namespace

StatusRow::Facts StatusRow::factsOf(const HistoryStore& store) {
  return {store.connectedRemoteIP.get(), store.connectedWifiName.get(), store.connectedDeviceName.get(),
          store.batteryLevel.get(), store.isCharging.get(), store.listenerFailure.get()};
}

StatusRow::StatusRow(QWidget* parent)
    : QWidget(parent),
      connected_(new QWidget(this)),
      deviceName_(plainLabel(QString(), TextStyle::body, connected_)),
      detail_(plainLabel(QString(), TextStyle::caption, connected_)),
      battery_(new SymbolLabel(QStringLiteral("battery.100"), 22, connected_)),
      percent_(plainLabel(QString(), TextStyle::caption, connected_)),
      notConnected_(new QWidget(this)),
      title_(plainLabel(QString(), TextStyle::body, notConnected_)),
      instruction_(plainLabel(QString(), TextStyle::caption, notConnected_)) {
  auto* check = new SymbolLabel(QStringLiteral("checkmark.circle.fill"), 16, connected_);
  check->setSymbol(QStringLiteral("checkmark.circle.fill"), SystemColors::green());
  check->setAccessibleName(QStringLiteral("Connected"));
  deviceName_->setFont(weighted(deviceName_->font(), QFont::DemiBold));
  setTextColour(detail_, SystemColors::secondaryLabel(palette()));
  auto* names = new QVBoxLayout;
  names->setSpacing(2);
  names->addWidget(deviceName_);
  names->addWidget(detail_);
  auto* connectedLayout = new QHBoxLayout(connected_);
  connectedLayout->setContentsMargins(0, 0, 0, 0);
  connectedLayout->addWidget(check, 0, Qt::AlignVCenter);
  connectedLayout->addLayout(names);
  connectedLayout->addStretch(1);
  connectedLayout->addWidget(battery_, 0, Qt::AlignVCenter);
  connectedLayout->addWidget(percent_, 0, Qt::AlignVCenter);

  auto* triangle = new SymbolLabel(QStringLiteral("exclamationmark.triangle.fill"), 14, notConnected_);
  triangle->setSymbol(QStringLiteral("exclamationmark.triangle.fill"), SystemColors::red());
  triangle->setAccessibleName(QStringLiteral("Warning"));
  title_->setFont(weighted(title_->font(), QFont::Bold));
  setTextColour(title_, SystemColors::text(SystemColors::red(), SystemColors::windowBackground(palette())));
  instruction_->setWordWrap(true);
  setTextColour(instruction_, SystemColors::secondaryLabel(palette()));
  auto* heading = new QHBoxLayout;
  heading->setSpacing(6);
  heading->addWidget(triangle, 0, Qt::AlignVCenter);
  heading->addWidget(title_, 0, Qt::AlignVCenter);
  heading->addStretch(1);
  auto* notConnectedLayout = new QVBoxLayout(notConnected_);
  notConnectedLayout->setContentsMargins(0, 0, 0, 0);
  notConnectedLayout->setSpacing(4);
  notConnectedLayout->addLayout(heading);
  notConnectedLayout->addWidget(instruction_);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(connected_);
  layout->addWidget(notConnected_);
  setFacts({});
}

void StatusRow::setFacts(const Facts& facts) {
  const bool connected = facts.remoteIP.has_value();
  connected_->setVisible(connected);
  notConnected_->setVisible(!connected);
  if (!connected) {  // old battery values are not shown without a phone
    // The instruction would send the user to a port that nothing listens on.
    if (facts.listenerFailure) {
      title_->setText(QStringLiteral("Server Not Running"));
      instruction_->setText(QStringLiteral("The server could not start: ") +
                            QString::fromStdString(*facts.listenerFailure) +
                            QStringLiteral(". Choose another port and press Restart."));
    } else {
      title_->setText(QStringLiteral("Not Connected"));
      instruction_->setText(QStringLiteral(
          "Download 'Tessaro Android' and enter this IP and Port in the app settings to link your devices."));
    }
    return;
  }

  deviceName_->setVisible(facts.deviceName.has_value());
  deviceName_->setText(phoneText(facts.deviceName.value_or("")));
  detail_->setText(facts.wifiName ? phoneText(*facts.wifiName)
                                  : QStringLiteral("IP: ") + QString::fromStdString(*facts.remoteIP));

  const bool hasBattery = facts.batteryLevel.has_value();
  battery_->setVisible(hasBattery);
  percent_->setVisible(hasBattery);
  if (!hasBattery) return;
  const QString symbol = facts.isCharging ? QStringLiteral("battery.100.bolt") : QStringLiteral("battery.100");
  if (*facts.batteryLevel < lowBattery) {
    battery_->setSymbol(symbol, SystemColors::red());
  } else {
    battery_->setSymbol(symbol);
  }
  battery_->setAccessibleName(facts.isCharging ? QStringLiteral("Battery, charging") : QStringLiteral("Battery"));
  percent_->setText(QString::number(*facts.batteryLevel) + QLatin1Char('%'));
}
