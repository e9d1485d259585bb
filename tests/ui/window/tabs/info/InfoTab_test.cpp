#include "ui/window/tabs/settings/TabFixture.h"

#include "window/tabs/info/InfoTab.h"

#include <QLabel>
#include <QPushButton>

namespace {

const MakerInfo sample{QStringLiteral("Sam Maker"), QStringLiteral("https://example.org/~sam"),
                       QStringLiteral("PayService"), QStringLiteral("+1 555 0100")};

class InfoTabTest : public TabFixture {
 protected:
  void SetUp() override {
    TabFixture::SetUp();
    openView(SettingsView::info);
  }
  std::unique_ptr<InfoTab> makeTab(const MakerInfo& maker) {
    auto tab = std::make_unique<InfoTab>(*view, maker);
    tab->resize(650, 550);
    tab->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(tab.get()));
    return tab;
  }
};

TEST_F(InfoTabTest, VisitProfileOnlyForAnAbsoluteWebAddressWithAHost) {
  const struct {
    const char* address;
    bool link;
  } cases[] = {
      {"", false},
      {"not an address", false},
      {"example.org/~sam", false},
      {"ftp://example.org/sam", false},
      {"javascript:alert(1)", false},
      {"https://", false},
      {"http:///sam", false},
      {"file:///etc/passwd", false},
      {"http://example.org", true},
      {"HTTPS://example.org/~sam?tab=about", true},
  };
  for (const auto& [address, link] : cases) {
    MakerInfo maker = sample;
    maker.profileAddress = QString::fromUtf8(address);
    const auto tab = makeTab(maker);
    ASSERT_EQ(tab->profileLink() != nullptr, link) << address;
    EXPECT_EQ(accessibleTexts(tab.get()).contains(QStringLiteral("Visit Profile")), link) << address;
    if (!link) continue;
    tab->profileLink()->click();
    ASSERT_FALSE(workspace.opened.empty());
    EXPECT_EQ(QUrl(QString::fromStdString(workspace.opened.back())), QUrl(maker.profileAddress)) << address;
  }
}

TEST_F(InfoTabTest, ShowsItsFixedTextsAndTheMakersDetailsWithOnlyTheNumberSelectable) {
  const auto tab = makeTab(sample);
  const QStringList texts = accessibleTexts(tab.get());
  for (const char* expected :
       {"Tessaro", "Version 1.0 (Build 1)", "Description",
        "Professional notification bridging between Android and Linux. Local and real-time communication "
        "over your WiFi network.",
        "Developer", "Name", "Sam Maker", "Visit Profile", "Support the Project", "Support via PayService",
        "+1 555 0100"}) {
    EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected;
  }
  for (const auto* label : tab->findChildren<QLabel*>()) {
    const bool selectable = label->textInteractionFlags() & Qt::TextSelectableByMouse;
    EXPECT_EQ(selectable, label == tab->donationNumberLabel()) << label->text().toStdString();
  }
}

TEST_F(InfoTabTest, LeavesOutTheMakersRowsThatTheBuildLeftEmpty) {
  const QString name = sample.developerName, profile = sample.profileAddress, service = sample.paymentService,
                number = sample.donationNumber;
  const struct {
    const char* what;
    MakerInfo maker;
    QStringList shown;
    QStringList absent;
  } cases[] = {
      {"nothing named (the default build)", {}, {},
       {"Developer", "Name", "Visit Profile", "Support the Project", "Support via ", "Heart"}},
      {"a name only", {name, {}, {}, {}}, {"Developer", "Name", "Sam Maker"},
       {"Visit Profile", "Support the Project", "Heart"}},
      {"a profile only", {{}, profile, {}, {}}, {"Developer", "Visit Profile"}, {"Name", "Support the Project"}},
      {"a service without a number", {{}, {}, service, {}}, {}, {"Support the Project", "Support via PayService"}},
      {"a number without a service", {{}, {}, {}, number}, {}, {"Support the Project", "Support via ", "+1 555 0100"}},
      {"service and number", {{}, {}, service, number}, {"Support the Project", "Support via PayService", "+1 555 0100"},
       {"Developer"}},
  };
  for (const auto& c : cases) {
    const auto tab = makeTab(c.maker);
    const QStringList texts = accessibleTexts(tab.get());
    for (const QString& text : c.shown) EXPECT_TRUE(texts.contains(text)) << c.what << ": " << text.toStdString();
    for (const QString& text : c.absent) EXPECT_FALSE(texts.contains(text)) << c.what << ": " << text.toStdString();
    EXPECT_EQ(tab->donationNumberLabel() != nullptr, !c.maker.donationNumber.isEmpty() && !c.maker.paymentService.isEmpty())
        << c.what;
  }
}

TEST_F(InfoTabTest, IconIsTheTraysScaledIntoTheSquareWithItsAspectRatio) {
  const auto tab = makeTab(sample);
  const QPixmap shown = tab->iconLabel()->pixmap();
  ASSERT_FALSE(shown.isNull());
  EXPECT_EQ(tab->iconLabel()->size(), QSize(64, 64));
  EXPECT_EQ(shown.deviceIndependentSize().toSize(), QSize(64, 64));
  EXPECT_EQ(shown.toImage(), InfoTab::fitted(InfoTab::applicationIcon(), 64, shown.devicePixelRatio()).toImage());

  const struct {
    QSize source;
    QSize fitted;
  } cases[] = {{{200, 100}, {64, 32}}, {{30, 90}, {21, 64}}, {{16, 16}, {64, 64}}, {{640, 640}, {64, 64}}};
  for (const auto& c : cases) {
    QPixmap source(c.source);
    source.fill(Qt::blue);
    EXPECT_EQ(InfoTab::fitted(QIcon(source), 64, 1.0).size(), c.fitted) << c.source.width() << "x" << c.source.height();
  }
  EXPECT_EQ(InfoTab::fitted(QIcon(QPixmap(200, 100)), 64, 2.0).size(), QSize(128, 64));
}

TEST_F(InfoTabTest, Screenshots) {
  const auto tab = makeTab(sample);
  saveScreenshot(*tab, QStringLiteral("info-tab-not-connected.png"));
  store->connectedRemoteIP.set("192.168.1.20");
  store->batteryLevel.set(85);
  QCoreApplication::processEvents();
  saveScreenshot(*tab, QStringLiteral("info-tab-connected.png"));
  saveScreenshot(*view, QStringLiteral("info-tab-as-built.png"));
  const auto unnamed = makeTab(MakerInfo{});
  saveScreenshot(*unnamed, QStringLiteral("info-tab-no-maker.png"));
}

}  // namespace
