#include "app/callpanels/ActiveCallBanner.h"
#include "platform/linux/PhoneText.h"

#include "platform/NotificationObject.h"
#include "app/callpanels/SymbolCircle.h"
#include "window/widgets/SystemColors.h"
#include "link/WebSocketServer.h"

#include <cstdio>

ActiveCallBanner::ActiveCallBanner(std::string name, std::string number, QWidget* parent)
    : BannerFrame(SystemColors::blue(), parent),
      name_(std::move(name)),
      number_(std::move(number)),
      mute_(addButton()),
      hangup_(addButton()),
      durationObserver_(platform::InProcessNotifications::defaultCenter().addObserver(
          "CallDurationUpdated", [this](const std::any& object) { durationUpdated(object); })) {
  // No trimming or "unknown" filter here: the host hands over the call's own texts.
  const QString nameText = phoneText(name_);
  const QString numberText = phoneText(number_);
  const bool hasName = !name_.empty();
  setCallerText(hasName ? nameText : numberText,
                hasName && name_ != number_ ? std::optional<QString>(numberText) : std::nullopt);

  hangup_->setAppearance(SystemColors::red(), QStringLiteral("phone.down.fill"), Qt::white);
  // No tooltips here, but a screen reader names what each symbol does.
  hangup_->setAccessibleName(QStringLiteral("Hang Up"));
  connect(mute_, &SymbolCircle::clicked, this, &ActiveCallBanner::toggleMute);
  connect(hangup_, &SymbolCircle::clicked, this, &ActiveCallBanner::hangup);
  refresh();
}

ActiveCallBanner::~ActiveCallBanner() {
  platform::InProcessNotifications::defaultCenter().removeObserver(durationObserver_);
}

QString ActiveCallBanner::formatDuration(std::int64_t seconds) {
  char text[48];
  std::snprintf(text, sizeof text, "%02lld:%02lld", static_cast<long long>(seconds / 60),
                static_cast<long long>(seconds % 60));
  return QString::fromLatin1(text);
}

void ActiveCallBanner::durationUpdated(const std::any& object) {
  const auto seconds = NotificationObject::integer(object);
  // -1 marks the end of the call, which the host handles; the bar keeps its last duration.
  if (!seconds || *seconds < 0) return;
  duration_ = *seconds;
  refresh();
}

void ActiveCallBanner::toggleMute() {
  isMuted_ = !isMuted_;
  refresh();
  WebSocketServer::shared().toggleMute(isMuted_);
}

void ActiveCallBanner::hangup() { WebSocketServer::shared().hangupCall(); }

void ActiveCallBanner::refresh() {
  setStatus(formatDuration(duration_));
  mute_->setAccessibleName(isMuted_ ? QStringLiteral("Unmute") : QStringLiteral("Mute"));
  if (isMuted_) {
    mute_->setAppearance(SystemColors::blue(), QStringLiteral("mic.slash.fill"), Qt::white);
  } else {
    mute_->setAppearance(SystemColors::withOpacity(SystemColors::gray(), 0.3), QStringLiteral("mic.fill"),
                         SystemColors::primaryLabel(palette().color(QPalette::WindowText)));
  }
}
