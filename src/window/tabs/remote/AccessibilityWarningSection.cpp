#include "window/tabs/remote/AccessibilityWarningSection.h"

#include "platform/Accessibility.h"
#include "platform/Services.h"
#include "platform/Workspace.h"
#include "window/SettingsView.h"
#include "window/tabs/remote/RemoteControlHelp.h"
#include "window/widgets/Symbol.h"
#include "window/widgets/SystemColors.h"
#include "window/widgets/TextLabels.h"
#include "window/widgets/TextStyle.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int symbolSize = 17;  // the title2 text style

QLabel* text(const QString& content, TextStyle style, QWidget* parent) {
  auto* label = new QLabel(content, parent);
  label->setTextFormat(Qt::PlainText);
  label->setFont(textStyleFont(style));
  return label;
}

// The small control size.
QPushButton* smallButton(const QString& title, QWidget* parent) {
  auto* button = new QPushButton(title, parent);
  button->setFont(textStyleFont(TextStyle::subheadline));
  button->setAutoDefault(false);
  return button;
}

}  // namespace

AccessibilityWarningSection::AccessibilityWarningSection(SettingsView& view, QWidget* parent)
    : RoundedPanel([](const QPalette&) { return SystemColors::withOpacity(SystemColors::orange(), 0.1); }, parent),
      view_(view),
      symbol_(new QLabel(this)) {
  setObjectName(QStringLiteral("remote.accessibilityWarning"));
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(10);
  layout->setContentsMargins(RoundedPanel::padding, RoundedPanel::padding, RoundedPanel::padding,
                             RoundedPanel::padding);

  auto* titleRow = new QHBoxLayout;
  symbol_->setAccessibleName(QStringLiteral("Warning"));
  titleRow->addWidget(symbol_, 0, Qt::AlignVCenter);
  titleRow->addWidget(text(QStringLiteral("Accessibility Access Required"), TextStyle::headline, this), 0,
                      Qt::AlignVCenter);
  titleRow->addStretch(1);
  layout->addLayout(titleRow);

  auto* description = text(QStringLiteral("Tessaro needs Accessibility permission to control media, presentation "
                                          "slides, and system features like locking or sleeping this computer."),
                           TextStyle::subheadline, this);
  description->setObjectName(QStringLiteral("remote.accessibilityWarning.description"));
  description->setWordWrap(true);
  layout->addWidget(description);

  auto* buttonRow = new QHBoxLayout;
  buttonRow->setSpacing(12);
  openSettings_ = smallButton(QStringLiteral("Open Settings"), this);
  // The prominent style: filled with the accent colour.
  QPalette prominent = openSettings_->palette();
  prominent.setColor(QPalette::Button, SystemColors::accent(palette()));
  prominent.setColor(QPalette::ButtonText, palette().color(QPalette::HighlightedText));
  openSettings_->setPalette(prominent);
  refresh_ = smallButton(QStringLiteral("Refresh Status"), this);
  buttonRow->addWidget(openSettings_);
  buttonRow->addWidget(refresh_);
  buttonRow->addStretch(1);
  layout->addLayout(buttonRow);

  // Linux has no permission list to add Tessaro to: what counts is the display.
  auto* note = text(QStringLiteral("Note: Linux has no permission list for this: Tessaro can control this computer "
                                   "in an X11 session whose display offers the XTest extension."),
                    TextStyle::caption2, this);
  note->setWordWrap(true);
  setTextColour(note, SystemColors::secondaryLabel(palette()));
  layout->addWidget(note);

  connect(openSettings_, &QPushButton::clicked, this, &AccessibilityWarningSection::openSystemSettings);
  connect(refresh_, &QPushButton::clicked, this, &AccessibilityWarningSection::refreshStatus);
  drawSymbol();
}

void AccessibilityWarningSection::openSystemSettings() {
  auto* workspace = platform::services().workspace;
  const auto url = RemoteControlHelp::url(QCoreApplication::applicationDirPath());
  // Where no README can be found nothing opens, as when the desktop cannot open it: the card stays.
  if (workspace != nullptr && url) workspace->openUrl(url->toString().toStdString());
}

void AccessibilityWarningSection::refreshStatus() {
  // Never the prompting check: the card only reads the state.
  auto* accessibility = platform::services().accessibility;
  view_.setAccessibilityEnabled(accessibility != nullptr && accessibility->isTrusted());
}

void AccessibilityWarningSection::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ScreenChangeInternal) drawSymbol();
}

void AccessibilityWarningSection::drawSymbol() {
  symbol_->setPixmap(Symbol::tinted(QStringLiteral("exclamationmark.shield.fill"), SystemColors::orange(), symbolSize,
                                    devicePixelRatioF()));
}
