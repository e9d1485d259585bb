#pragma once

#include "app/callpanels/BannerFrame.h"
#include "state/IncomingCallInfo.h"

#include <functional>

class SymbolCircle;

// The content of the incoming-call panel: who is calling, with Decline and Accept. It decides nothing
// about the call: its buttons run the host's callbacks and it never closes its panel.
class IncomingCallBanner : public BannerFrame {
  Q_OBJECT

 public:
  IncomingCallBanner(IncomingCallInfo info, std::function<void()> onAnswer, std::function<void()> onHangup,
                     QWidget* parent = nullptr);

  const IncomingCallInfo& info() const { return info_; }
  SymbolCircle* declineButton() const { return decline_; }
  SymbolCircle* acceptButton() const { return accept_; }

  struct CallerText {
    QString title;
    std::optional<QString> detail;
  };
  // The title and detail line for a ringing call: trimmed name, else trimmed number, else
  // "Unknown Caller"; "unknown" in any case counts as no name or number.
  static CallerText callerText(const IncomingCallInfo& info);

 private:
  const IncomingCallInfo info_;
  const std::function<void()> onAnswer_;
  const std::function<void()> onHangup_;
  SymbolCircle* decline_;
  SymbolCircle* accept_;
};
