// The three cards of the Remote tab and their buttons.
#include "window/tabs/remote/ReflowingColumns.h"
#include "window/tabs/remote/RemoteButton.h"
#include "window/tabs/remote/RemoteTab.h"
#include "window/tabs/remote/RoundedPanel.h"
#include "window/widgets/SystemColors.h"
#include "window/widgets/TextLabels.h"
#include "window/widgets/TextStyle.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>
#include <cassert>
#include <utility>

namespace {

constexpr int largeSymbol = 20;    // the large control size
constexpr int regularSymbol = 16;  // the regular control size
constexpr int bezel = 8;           // what a bordered button adds around its label
constexpr int defaultSpacing = 8;

QLabel* secondaryText(const QString& content, const QFont& font, QWidget* parent) {
  auto* label = plainLabel(content, font, parent);
  setTextColour(label, SystemColors::secondaryLabel(parent->palette()));
  return label;
}

QLabel* caption(const QString& content, QWidget* parent) {
  return secondaryText(content, textStyleFont(TextStyle::caption), parent);
}

RoundedPanel* panel(QWidget* parent) {
  auto* card = new RoundedPanel([](const QPalette& palette) { return SystemColors::controlBackground(palette); },
                                parent);
  return card;
}

QMargins padded() {
  return {RoundedPanel::padding, RoundedPanel::padding, RoundedPanel::padding, RoundedPanel::padding};
}

// A card whose headline title stands above its panel.
QWidget* titledCard(const QString& title, RoundedPanel*& body, QWidget* parent) {
  auto* card = new QWidget(parent);
  card->setObjectName(QStringLiteral("remote.card.") + title);
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(15);
  column->addWidget(plainLabel(title, textStyleFont(TextStyle::headline), card), 0, Qt::AlignLeft);
  body = panel(card);
  column->addWidget(body, 0, Qt::AlignLeft);
  return card;
}

QFont monospacedCaption() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPixelSize(textStyleFont(TextStyle::caption).pixelSize());
  return font;
}

}  // namespace

QAbstractButton* RemoteTab::symbolButton(const RemoteButton& entry, int iconSize, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setToolButtonStyle(Qt::ToolButtonIconOnly);
  button->setIconSize(QSize(iconSize, iconSize));
  button->setAccessibleName(QString::fromUtf8(entry.accessibleName()));
  if (*entry.help != '\0') button->setToolTip(QString::fromUtf8(entry.help));
  connect(button, &QToolButton::clicked, this, [&entry] { entry.send(); });
  return button;
}

QAbstractButton* RemoteTab::navButton(const QString& title, const QString& icon, const QString& help,
                                      std::function<void()> action) {
  auto* button = new QToolButton(this);
  button->setObjectName(QStringLiteral("remote.nav.") + icon);
  button->setText(title);
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  button->setIconSize(QSize(regularSymbol, regularSymbol));
  button->setMinimumWidth(130 + bezel);
  button->setToolTip(help);
  button->setAccessibleName(title);
  button->setAccessibleDescription(help);
  connect(button, &QToolButton::clicked, this, std::move(action));
  return button;
}

QAbstractButton* RemoteTab::tableButton(std::size_t index, QWidget* parent) {
  // Built in table order, so that button(index) is row `index`.
  assert(buttons_.size() == index);
  const RemoteButton& entry = RemoteButton::all().at(index);
  QAbstractButton* button = nullptr;
  int iconSize = regularSymbol;
  if (*entry.title != '\0') {
    button = navButton(QString::fromUtf8(entry.title), QString::fromUtf8(entry.symbol), QString::fromUtf8(entry.help),
                       [&entry] { entry.send(); });
  } else {
    iconSize = index < 5 ? largeSymbol : regularSymbol;  // the media row is at the large size
    button = symbolButton(entry, iconSize, parent);
  }
  buttons_.emplace_back(button, iconSize);
  return button;
}

QWidget* RemoteTab::controlCard() {
  RoundedPanel* body = nullptr;
  QWidget* card = titledCard(QStringLiteral("Control Android Device"), body, this);
  auto* row = new QHBoxLayout(body);
  row->setContentsMargins(padded());
  controlColumns_ = new ReflowingColumns(20, 50, Qt::AlignLeft | Qt::AlignVCenter, body);
  row->addWidget(controlColumns_);

  // Nested layouts would take the row's spacing; these columns use the default one.
  auto* mediaColumn = new QWidget(controlColumns_);
  auto* media = new QVBoxLayout(mediaColumn);
  media->setContentsMargins(0, 0, 0, 0);
  media->setSpacing(defaultSpacing);
  media->addWidget(caption(QStringLiteral("Media"), mediaColumn), 0, Qt::AlignHCenter);
  auto* mediaButtons = new QHBoxLayout;
  mediaButtons->setSpacing(defaultSpacing);
  for (std::size_t index = 0; index < 5; ++index) {
    QAbstractButton* button = tableButton(index, mediaColumn);
    button->setMinimumSize(largeSymbol + 2 * bezel + 4, largeSymbol + 2 * bezel);
    mediaButtons->addWidget(button);
  }
  media->addLayout(mediaButtons);
  controlColumns_->addColumn(mediaColumn);

  auto* volumeColumn = new QWidget(controlColumns_);
  auto* volume = new QVBoxLayout(volumeColumn);
  volume->setContentsMargins(0, 0, 0, 0);
  volume->setSpacing(defaultSpacing);
  volume->addWidget(caption(QStringLiteral("Volume"), volumeColumn), 0, Qt::AlignHCenter);
  auto* volumeButtons = new QHBoxLayout;
  volumeButtons->setSpacing(defaultSpacing);
  for (std::size_t index = 5; index < 7; ++index) volumeButtons->addWidget(tableButton(index, volumeColumn));
  volume->addLayout(volumeButtons);
  controlColumns_->addColumn(volumeColumn);
  return card;
}

QWidget* RemoteTab::navigationCard() {
  RoundedPanel* body = nullptr;
  QWidget* card = titledCard(QStringLiteral("Navigation"), body, this);
  auto* row = new QHBoxLayout(body);
  row->setContentsMargins(padded());
  navigationColumns_ = new ReflowingColumns(30, 140, Qt::AlignLeft | Qt::AlignTop, body);
  row->addWidget(navigationColumns_);

  // The D-pad: each symbol in a fixed frame, the cross 4 apart.
  auto* dpadColumn = new QWidget(navigationColumns_);
  auto framed = [&](std::size_t index, QSize frame) {
    QAbstractButton* button = tableButton(index, dpadColumn);
    button->setFixedSize(frame + QSize(bezel, bezel));
    return button;
  };
  auto* dpad = new QVBoxLayout(dpadColumn);
  dpad->setContentsMargins(0, 0, 0, 0);
  dpad->setSpacing(0);
  dpad->addWidget(caption(QStringLiteral("D-Pad"), dpadColumn), 0, Qt::AlignHCenter);
  dpad->addSpacing(6);
  auto* cross = new QVBoxLayout;
  cross->setSpacing(4);
  cross->addWidget(framed(7, {44, 36}), 0, Qt::AlignHCenter);
  auto* middle = new QHBoxLayout;
  middle->setSpacing(4);
  middle->addWidget(framed(8, {36, 44}));
  middle->addWidget(framed(9, {44, 44}));
  middle->addWidget(framed(10, {36, 44}));
  cross->addLayout(middle);
  cross->addWidget(framed(11, {44, 36}), 0, Qt::AlignHCenter);
  dpad->addLayout(cross);
  dpad->addStretch(1);
  navigationColumns_->addColumn(dpadColumn);

  auto column = [&](const QString& title, std::size_t first, std::size_t end) {
    auto* holder = new QWidget(navigationColumns_);
    auto* stack = new QVBoxLayout(holder);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);
    stack->addWidget(caption(title, holder), 0, Qt::AlignLeft);
    for (std::size_t index = first; index < end; ++index) {
      stack->addWidget(tableButton(index, holder), 0, Qt::AlignLeft);
    }
    stack->addStretch(1);
    navigationColumns_->addColumn(holder);
  };
  column(QStringLiteral("Core"), 12, 16);
  column(QStringLiteral("System"), 16, 21);
  return card;
}

void RemoteTab::shortcutRow(QGridLayout* grid, const QString& key, const QString& description) {
  const int row = grid->count() / 2;
  QWidget* parent = grid->parentWidget();
  QFont bold = monospacedCaption();
  bold.setBold(true);
  grid->addWidget(plainLabel(key, bold, parent), row, 0, Qt::AlignLeft | Qt::AlignVCenter);
  grid->addWidget(secondaryText(description, monospacedCaption(), parent), row, 1, Qt::AlignLeft | Qt::AlignVCenter);
}

QWidget* RemoteTab::shortcutsCard() {
  RoundedPanel* card = panel(this);
  card->setObjectName(QStringLiteral("remote.card.Keyboard Shortcuts"));
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(padded());
  column->setSpacing(10);
  column->addWidget(plainLabel(QStringLiteral("Keyboard Shortcuts"), textStyleFont(TextStyle::headline), card));
  auto* gridHolder = new QWidget(card);
  auto* grid = new QGridLayout(gridHolder);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(20);
  grid->setVerticalSpacing(6);
  static const std::array<std::pair<const char*, const char*>, 10> rows = {{
      {"↑ ↓ ← →", "D-Pad directional"},
      {"Space", "D-Pad center / tap"},
      {"Return", "Enter"},
      {"Tab / Shift+Tab", "Focus next / previous"},
      {"Esc", "Back"},
      {"Ctrl+Return", "Home screen"},
      {"Alt+Tab", "Recents / App overview (often kept by the window manager)"},
      {"Ctrl+N", "Notifications panel"},
      {"Alt+Space", "Global search (often kept by the window manager)"},
      {"Ctrl+Esc", "App menu / options"},
  }};
  for (const auto& [key, description] : rows) shortcutRow(grid, QString::fromUtf8(key), QString::fromUtf8(description));
  column->addWidget(gridHolder);
  return card;
}
