#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// The maker's details on the Info tab, set when Tessaro is built (CMake cache variables
// TESSARO_DEVELOPER_NAME, TESSARO_DEVELOPER_PROFILE, TESSARO_PAYMENT_SERVICE, TESSARO_DONATION_NUMBER;
// all empty unless the builder sets them).
struct MakerInfo {
  QString developerName;
  QString profileAddress;
  QString paymentService;
  QString donationNumber;

  static MakerInfo fromBuild();

  // The profile page, only for an absolute http or https address with a host.
  std::optional<QUrl> profileUrl() const;
};
