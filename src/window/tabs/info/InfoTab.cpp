#include "window/tabs/info/InfoTab.h"

#include "platform/Services.h"
#include "platform/Workspace.h"
#include "window/widgets/FormSection.h"
#include "window/widgets/ScrollingPage.h"
#include "window/widgets/SymbolLabel.h"
#include "window/widgets/SystemColors.h"
#include "window/widgets/TextLabels.h"
#include "window/widgets/TextStyle.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

// The resources live in a static library, whose registration the linker would otherwise drop.
static void registerResources() {
  static const bool registered = [] {
    Q_INIT_RESOURCE(resources);
    return true;
  }();
  (void)registered;
}

namespace {

constexpr int iconSide = 64;

}  // namespace

InfoTab::InfoTab(SettingsView& view, QWidget* parent) : InfoTab(view, MakerInfo::fromBuild(), parent) {}

InfoTab::InfoTab(SettingsView&, const MakerInfo& maker, QWidget* parent)
    : QWidget(parent), maker_(maker), icon_(new QLabel) {
  auto* content = new QWidget;
  const QColor secondary = SystemColors::secondaryLabel(palette());

  auto* about = new FormSection(QString(), content);
  auto* aboutRow = new QWidget(about->group());
  icon_->setParent(aboutRow);
  icon_->setFixedSize(iconSide, iconSide);
  icon_->setAlignment(Qt::AlignCenter);
  icon_->setPixmap(fitted(applicationIcon(), iconSide, devicePixelRatioF()));
  icon_->setAccessibleName(QStringLiteral("Tessaro icon"));
  auto* name = plainLabel(QStringLiteral("Tessaro"), TextStyle::title2, aboutRow);
  QFont bold = name->font();
  bold.setBold(true);
  name->setFont(bold);
  auto* version = plainLabel(QStringLiteral("Version 1.0 (Build 1)"), TextStyle::subheadline, aboutRow);
  setTextColour(version, secondary);
  auto* names = new QVBoxLayout;
  names->setSpacing(2);
  names->addStretch(1);
  names->addWidget(name);
  names->addWidget(version);
  names->addStretch(1);
  auto* aboutLayout = new QHBoxLayout(aboutRow);
  aboutLayout->setContentsMargins(0, 8, 0, 8);
  aboutLayout->setSpacing(16);
  aboutLayout->addWidget(icon_, 0, Qt::AlignVCenter);
  aboutLayout->addLayout(names);
  aboutLayout->addStretch(1);
  about->form()->addRow(aboutRow);

  auto* description = new FormSection(QStringLiteral("Description"), content);
  auto* descriptionText = plainLabel(
      QStringLiteral("Professional notification bridging between Android and Linux. Local and real-time "
                     "communication over your WiFi network."),
      TextStyle::body, description->group());
  descriptionText->setWordWrap(true);
  setTextColour(descriptionText, secondary);
  description->form()->addRow(descriptionText);

  auto* sections = new QVBoxLayout(content);
  sections->setContentsMargins(24, 20, 24, 20);
  sections->setSpacing(18);
  sections->addWidget(about);
  sections->addWidget(description);
  // The maker's details are empty unless the build names them: a row without its value, and a
  // section without rows, is left out.
  const auto profile = maker_.profileUrl();
  if (!maker_.developerName.isEmpty() || profile) {
    auto* developer = new FormSection(QStringLiteral("Developer"), content);
    if (!maker_.developerName.isEmpty()) {
      auto* developerName = plainLabel(maker_.developerName, TextStyle::body, developer->group());
      developerName->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      setTextColour(developerName, secondary);
      developer->form()->addRow(QStringLiteral("Name"), developerName);
    }
    if (profile) {
      profileLink_ = new QPushButton(QStringLiteral("Visit Profile"), developer->group());
      profileLink_->setFlat(true);
      profileLink_->setFont(textStyleFont(TextStyle::subheadline));
      profileLink_->setCursor(Qt::PointingHandCursor);
      profileLink_->setToolTip(profile->toDisplayString());
      profileLink_->setStyleSheet(
          QStringLiteral("QPushButton { text-align: left; padding: 2px 0; border: none; color: %1; }")
              .arg(palette().color(QPalette::Link).name()));
      connect(profileLink_, &QPushButton::clicked, this, [url = profile->toString()] {
        if (auto* workspace = platform::services().workspace) workspace->openUrl(url.toStdString());
      });
      developer->form()->addRow(profileLink_);
    }
    sections->addWidget(developer);
  }

  if (!maker_.paymentService.isEmpty() && !maker_.donationNumber.isEmpty()) {
    auto* support = new FormSection(QStringLiteral("Support the Project"), content);
    auto* supportLabel = new QWidget(support->group());
    auto* heart = new SymbolLabel(QStringLiteral("heart.fill"), 14, supportLabel);
    heart->setSymbol(QStringLiteral("heart.fill"), SystemColors::red());
    heart->setAccessibleName(QStringLiteral("Heart"));
    auto* supportText =
        plainLabel(QStringLiteral("Support via ") + maker_.paymentService, TextStyle::body, supportLabel);
    setTextColour(supportText, SystemColors::text(SystemColors::red(), SystemColors::windowBackground(palette())));
    auto* supportLayout = new QHBoxLayout(supportLabel);
    supportLayout->setContentsMargins(0, 0, 0, 0);
    supportLayout->addWidget(heart);
    supportLayout->addWidget(supportText);
    donationNumber_ = plainLabel(maker_.donationNumber, TextStyle::body, support->group());
    QFont semibold = donationNumber_->font();
    semibold.setWeight(QFont::DemiBold);
    donationNumber_->setFont(semibold);
    donationNumber_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The one text on this tab meant to be copied.
    donationNumber_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    support->form()->addRow(supportLabel, donationNumber_);
    sections->addWidget(support);
  }
  sections->addStretch(1);

  fillWithScrollingContent(*this, content);
}

QIcon InfoTab::applicationIcon() {
  registerResources();
  return QIcon(QStringLiteral(":/StatusIcon.svg"));
}

QPixmap InfoTab::fitted(const QIcon& icon, int side, qreal devicePixelRatio) {
  const int device = static_cast<int>(std::ceil(side * devicePixelRatio));
  const QSize square(device, device);
  QPixmap picture = icon.pixmap(square, 1.0);
  if (picture.isNull()) return picture;
  // A small bitmap is not enlarged by the icon, and a wide one must not be stretched.
  if (picture.size() != picture.size().scaled(square, Qt::KeepAspectRatio)) {
    picture = picture.scaled(square, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  }
  picture.setDevicePixelRatio(devicePixelRatio);
  return picture;
}
