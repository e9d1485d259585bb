#include "window/tabs/info/MakerInfo.h"

MakerInfo MakerInfo::fromBuild() {
  return {QStringLiteral(TESSARO_DEVELOPER_NAME), QStringLiteral(TESSARO_DEVELOPER_PROFILE),
          QStringLiteral(TESSARO_PAYMENT_SERVICE), QStringLiteral(TESSARO_DONATION_NUMBER)};
}

std::optional<QUrl> MakerInfo::profileUrl() const {
  const QUrl url(profileAddress, QUrl::StrictMode);
  if (!url.isValid() || url.isRelative() || url.host().isEmpty()) return std::nullopt;
  const QString scheme = url.scheme().toLower();
  if (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")) return std::nullopt;
  return url;
}
