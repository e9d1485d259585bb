#include "window/tabs/remote/RemoteTab.h"

#include "window/SettingsView.h"
#include "window/tabs/remote/AccessibilityWarningSection.h"
#include "window/tabs/remote/FocusRing.h"
#include "window/tabs/remote/ReflowingColumns.h"
#include "window/tabs/remote/RemoteButton.h"
#include "window/tabs/remote/RoundedPanel.h"
#include "window/widgets/Symbol.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

constexpr int pageMargin = 30;

bool isPressKey(const QKeyEvent& key) {
  const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
  if (modifiers != Qt::NoModifier) return false;
  return key.key() == Qt::Key_Space || key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

}  // namespace

RemoteTab::RemoteTab(SettingsView& view, QWidget* parent) : QWidget(parent), view_(view) {
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("remote.page"));
  scroll_->setAccessibleName(QStringLiteral("Remote"));
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  // Cards that cannot reflow any narrower scroll sideways rather than being cut off.
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  scroll_->setFocusPolicy(Qt::StrongFocus);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(scroll_);
  new FocusRing(*scroll_);

  auto* content = new QWidget(scroll_);
  content->setObjectName(QStringLiteral("remote.content"));
  auto* stack = new QVBoxLayout(content);
  stack->setSpacing(25);
  stack->setContentsMargins(pageMargin, pageMargin, pageMargin, pageMargin);

  warning_ = new AccessibilityWarningSection(view_, content);
  stack->addWidget(warning_);
  stack->addWidget(controlCard(), 0, Qt::AlignHCenter);
  stack->addWidget(navigationCard(), 0, Qt::AlignHCenter);
  stack->addWidget(shortcutsCard(), 0, Qt::AlignHCenter);
  stack->addStretch(1);
  scroll_->setWidget(content);
  scroll_->viewport()->installEventFilter(this);

  addShortcuts();
  letButtonsTakeTheirKeys();
  connect(&view_, &SettingsView::accessibilityEnabledChanged, this, &RemoteTab::followAccessibility);
  followAccessibility();
  tintSymbols();
}

void RemoteTab::addShortcuts() {
  // Widget-with-children context: the keys reach these shortcuts only while the focus is on this tab
  // or inside it, so never while another tab is shown, another window is active or the sidebar has
  // the focus. A shortcut consumes its key press, so it never also moves the focus.
  const auto& table = RemoteButton::all();
  for (const RemoteButton& spec : table) {
    if (!spec.hasKey()) continue;
    auto* shortcut = new QShortcut(this);
    QList<QKeySequence> keys{QKeySequence(spec.key)};
    // X reports Shift+Tab as ISO_Left_Tab, which Qt's keymap matches as Backtab with the Shift consumed.
    if (spec.key == QKeyCombination(Qt::ShiftModifier, Qt::Key_Backtab)) keys << QKeySequence(Qt::Key_Backtab);
    shortcut->setKeys(keys);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    shortcut->setAutoRepeat(false);
    connect(shortcut, &QShortcut::activated, this, [&spec] { spec.send(); });
  }
  // Tab itself belongs to the phone here; Ctrl+Tab walks the page's buttons and leads out of it.
  auto* forward = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this);
  // As with Shift+Tab: Backtab with the Shift held or consumed. A third form (Ctrl+Shift+Tab) would make
  // X's press match this shortcut twice, which Qt takes as ambiguous and does not activate.
  auto* backward = new QShortcut(this);
  backward->setKeys({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), QKeySequence(Qt::CTRL | Qt::Key_Backtab)});
  for (QShortcut* shortcut : {forward, backward}) shortcut->setContext(Qt::WidgetWithChildrenShortcut);
  connect(forward, &QShortcut::activated, this, [this] { moveFocus(true); });
  connect(backward, &QShortcut::activated, this, [this] { moveFocus(false); });
}

void RemoteTab::letButtonsTakeTheirKeys() {
  for (QAbstractButton* button : scroll_->widget()->findChildren<QAbstractButton*>()) button->installEventFilter(this);
}

bool RemoteTab::eventFilter(QObject* watched, QEvent* event) {
  if (watched == scroll_->viewport()) {
    if (event->type() == QEvent::Resize) reflowCards();
    return QWidget::eventFilter(watched, event);
  }
  auto* button = qobject_cast<QAbstractButton*>(watched);
  if (button == nullptr) return QWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::ShortcutOverride: {
      // Accepted here, the press is delivered to the button instead of triggering a shortcut.
      auto* key = static_cast<QKeyEvent*>(event);
      if (!isPressKey(*key)) break;
      key->accept();
      return true;
    }
    case QEvent::KeyPress: {
      // A button takes Space by itself; Return and Enter press it here, once per press.
      auto* key = static_cast<QKeyEvent*>(event);
      if (!isPressKey(*key) || key->key() == Qt::Key_Space) break;
      if (!key->isAutoRepeat()) button->click();
      return true;
    }
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

void RemoteTab::moveFocus(bool forward) {
  focusNextPrevChild(forward);
  QWidget* focused = QApplication::focusWidget();
  if (focused != nullptr && scroll_->widget()->isAncestorOf(focused)) scroll_->ensureWidgetVisible(focused);
}

void RemoteTab::reflowCards() {
  const int room = scroll_->viewport()->width() - 2 * pageMargin - 2 * RoundedPanel::padding;
  controlColumns_->fitWidth(room);
  navigationColumns_->fitWidth(room);
}

void RemoteTab::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ScreenChangeInternal) tintSymbols();
}

void RemoteTab::followAccessibility() { warning_->setVisible(!view_.isAccessibilityEnabled()); }

void RemoteTab::tintSymbols() {
  const QColor colour = palette().color(QPalette::ButtonText);
  const auto& table = RemoteButton::all();
  for (std::size_t index = 0; index < buttons_.size(); ++index) {
    const auto& [button, size] = buttons_[index];
    button->setIcon(QIcon(Symbol::tinted(QString::fromUtf8(table[index].symbol), colour, size, devicePixelRatioF())));
  }
}
