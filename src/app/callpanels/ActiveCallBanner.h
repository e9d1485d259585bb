#pragma once

#include "app/callpanels/BannerFrame.h"
#include "platform/InProcessNotifications.h"

#include <cstdint>
#include <string>

class SymbolCircle;

// The content of the active-call bar: the other party, the call's duration as the phone reports it
// ("CallDurationUpdated"), a mute switch and hang-up. It sends its commands itself and never closes
// its panel; the host does that when the call ends.
class ActiveCallBanner : public BannerFrame {
  Q_OBJECT

 public:
  ActiveCallBanner(std::string name, std::string number, QWidget* parent = nullptr);
  ~ActiveCallBanner() override;

  // "MM:SS" with at least two digits each; minutes never fold into hours.
  static QString formatDuration(std::int64_t seconds);

  std::int64_t duration() const { return duration_; }
  bool isMuted() const { return isMuted_; }
  SymbolCircle* muteButton() const { return mute_; }
  SymbolCircle* hangupButton() const { return hangup_; }

 private:
  void durationUpdated(const std::any& object);
  void toggleMute();
  void hangup();
  void refresh();

  const std::string name_;
  const std::string number_;
  std::int64_t duration_ = 0;
  bool isMuted_ = false;
  SymbolCircle* mute_;
  SymbolCircle* hangup_;
  platform::InProcessNotifications::ObserverId durationObserver_;
};
