#include "window/tabs/remote/RemoteTab.h"

#include "window/SettingsView.h"
#include "window/tabs/remote/AccessibilityWarningSection.h"
#include "window/tabs/remote/RemoteButton.h"
#include "window/widgets/Symbol.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeySequence>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

RemoteTab::RemoteTab(SettingsView& view, QWidget* parent) : QWidget(parent), view_(view) {
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(scroll);

  auto* content = new QWidget(scroll);
  content->setObjectName(QStringLiteral("remote.content"));
  auto* stack = new QVBoxLayout(content);
  stack->setSpacing(25);
  stack->setContentsMargins(30, 30, 30, 30);

  warning_ = new AccessibilityWarningSection(view_, content);
  stack->addWidget(warning_);
  stack->addWidget(controlCard(), 0, Qt::AlignHCenter);
  stack->addWidget(navigationCard(), 0, Qt::AlignHCenter);
  stack->addWidget(shortcutsCard(), 0, Qt::AlignHCenter);
  stack->addStretch(1);
  scroll->setWidget(content);

  // Window context: the keys reach these shortcuts from any widget of the main window, and only while
  // it is the active window; they are enabled only while this tab is shown. A shortcut consumes its
  // key press, so a focused button never also takes Space or Return.
  const auto& table = RemoteButton::all();
  for (std::size_t index = 0; index < table.size(); ++index) {
    const RemoteButton& spec = table[index];
    if (!spec.hasKey()) continue;
    auto* shortcut = new QShortcut(this);
    QList<QKeySequence> keys{QKeySequence(spec.key)};
    // X reports Shift+Tab as ISO_Left_Tab, which Qt's keymap matches as Backtab with the Shift consumed.
    if (spec.key == QKeyCombination(Qt::ShiftModifier, Qt::Key_Backtab)) keys << QKeySequence(Qt::Key_Backtab);
    shortcut->setKeys(keys);
    shortcut->setContext(Qt::WindowShortcut);
    shortcut->setAutoRepeat(false);
    shortcut->setEnabled(false);
    connect(shortcut, &QShortcut::activated, this, [&spec] { spec.send(); });
    shortcuts_.push_back(shortcut);
  }

  connect(&view_, &SettingsView::accessibilityEnabledChanged, this, &RemoteTab::followAccessibility);
  followAccessibility();
  tintSymbols();
}

void RemoteTab::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  updateShortcuts();
}

void RemoteTab::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  updateShortcuts();
}

bool RemoteTab::event(QEvent* event) {
  // The window passes its activation on to its shown children; ActivationChange stays with the window.
  const bool handled = QWidget::event(event);
  if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate) updateShortcuts();
  return handled;
}

void RemoteTab::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ScreenChangeInternal) tintSymbols();
}

void RemoteTab::followAccessibility() { warning_->setVisible(!view_.isAccessibilityEnabled()); }

void RemoteTab::updateShortcuts() {
  const bool live = isVisible() && isActiveWindow();
  for (QShortcut* shortcut : shortcuts_) shortcut->setEnabled(live);
}

void RemoteTab::tintSymbols() {
  const QColor colour = palette().color(QPalette::ButtonText);
  const auto& table = RemoteButton::all();
  for (std::size_t index = 0; index < buttons_.size(); ++index) {
    const auto& [button, size] = buttons_[index];
    button->setIcon(QIcon(Symbol::tinted(QString::fromUtf8(table[index].symbol), colour, size, devicePixelRatioF())));
  }
}
