#include "app/callpanels/IncomingCallBanner.h"
#include "platform/linux/PhoneText.h"

#include "app/callpanels/SymbolCircle.h"
#include "window/widgets/SystemColors.h"

namespace {

// Counts when non-empty after trimming and not the word "unknown" in any case.
bool counts(const QString& trimmed) {
  return !trimmed.isEmpty() && trimmed.toLower() != QStringLiteral("unknown");
}

}  // namespace

IncomingCallBanner::CallerText IncomingCallBanner::callerText(const IncomingCallInfo& info) {
  // QString::trimmed drops Unicode white space and line breaks at both ends.
  const QString number = phoneText(info.number).trimmed();
  const std::optional<QString> name =
      info.name ? std::optional<QString>(phoneText(*info.name).trimmed()) : std::nullopt;
  const bool nameCounts = name && counts(*name);
  const bool numberCounts = counts(number);

  CallerText text;
  if (nameCounts) {
    text.title = *name;
  } else if (numberCounts) {
    text.title = number;
  } else {
    text.title = QStringLiteral("Unknown Caller");
  }
  if (nameCounts && numberCounts && *name != number) text.detail = number;
  return text;
}

IncomingCallBanner::IncomingCallBanner(IncomingCallInfo info, std::function<void()> onAnswer,
                                       std::function<void()> onHangup, QWidget* parent)
    : BannerFrame(SystemColors::green(), parent),
      info_(std::move(info)),
      onAnswer_(std::move(onAnswer)),
      onHangup_(std::move(onHangup)),
      decline_(addButton()),
      accept_(addButton()) {
  const CallerText text = callerText(info_);
  setCallerText(text.title, text.detail);
  setStatus(QStringLiteral("Incoming Call"));

  decline_->setAppearance(SystemColors::red(), QStringLiteral("phone.down.fill"), Qt::white);
  decline_->setToolTip(QStringLiteral("Decline"));
  decline_->setAccessibleName(QStringLiteral("Decline"));
  accept_->setAppearance(SystemColors::green(), QStringLiteral("phone.fill"), Qt::white);
  accept_->setToolTip(QStringLiteral("Accept"));
  accept_->setAccessibleName(QStringLiteral("Accept"));

  connect(decline_, &SymbolCircle::clicked, this, [this] {
    if (onHangup_) onHangup_();
  });
  connect(accept_, &SymbolCircle::clicked, this, [this] {
    if (onAnswer_) onAnswer_();
  });
}
