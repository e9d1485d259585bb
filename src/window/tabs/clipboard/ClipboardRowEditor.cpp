#include "window/tabs/clipboard/ClipboardRowEditor.h"

#include "platform/Pasteboard.h"
#include "platform/Services.h"
#include "state/HistoryStore.h"
#include "window/SettingsView.h"
#include "window/tabs/clipboard/ClipboardTextFont.h"
#include "window/widgets/Symbol.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include <algorithm>

namespace {
constexpr int symbolSize = 16;
}

ClipboardRowEditor::ClipboardRowEditor(SettingsView& view, QWidget* parent)
    : QWidget(parent), view_(view), text_(makeTextLabel(this)), copy_(new QToolButton(this)) {
  copy_->setAutoRaise(true);
  copy_->setToolTip(QStringLiteral("Copy to Clipboard"));
  copy_->setAccessibleName(QStringLiteral("Copy to Clipboard"));
  copy_->setCursor(Qt::PointingHandCursor);
  copy_->setFixedSize(buttonSize, buttonSize);
  copy_->setIconSize(QSize(symbolSize, symbolSize));
  drawSymbol();

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(gap);
  layout->addWidget(text_, 1, Qt::AlignTop);
  layout->addWidget(copy_, 0, Qt::AlignTop);
  connect(copy_, &QToolButton::clicked, this, &ClipboardRowEditor::copy);
}

QLabel* ClipboardRowEditor::makeTextLabel(QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  label->setFont(clipboardTextFont());
  label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setCursor(Qt::IBeamCursor);
  return label;
}

void ClipboardRowEditor::setShownText(const QString& shown) {
  if (text_->text() == shown) return;
  text_->setText(shown);
  copy_->setAccessibleDescription(shown);
}

void ClipboardRowEditor::copy() {
  // The whole text from the store, not the lines the row shows.
  const auto& store = view_.history();
  auto* pasteboard = platform::services().pasteboard;
  if (!store || pasteboard == nullptr) return;
  const auto& records = store->clipboardHistory.get();
  const auto found = std::find_if(records.begin(), records.end(), [&](const ClipboardRecord& record) { return record.id == id_; });
  if (found == records.end()) return;
  pasteboard->clearContents();
  pasteboard->setString(found->text());
}

void ClipboardRowEditor::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ScreenChangeInternal) drawSymbol();
}

void ClipboardRowEditor::drawSymbol() {
  copy_->setIcon(QIcon(Symbol::tinted(QStringLiteral("doc.on.doc"), palette().color(QPalette::ButtonText), symbolSize, devicePixelRatioF())));
}
