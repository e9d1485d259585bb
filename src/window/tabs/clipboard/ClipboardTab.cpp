#include "window/tabs/clipboard/ClipboardTab.h"

#include "link/WebSocketServer.h"
#include "platform/Pasteboard.h"
#include "platform/Services.h"
#include "state/HistoryStore.h"
#include "window/SettingsView.h"
#include "window/tabs/HistoryHeader.h"
#include "window/tabs/RowEditorList.h"
#include "window/tabs/RowEditors.h"
#include "window/tabs/clipboard/ClipboardListModel.h"
#include "window/tabs/clipboard/ClipboardRowDelegate.h"
#include "window/widgets/Symbol.h"
#include "window/widgets/SystemColors.h"
#include "window/widgets/TextStyle.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QListView>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
constexpr int emptySymbolSize = 48;
}

ClipboardTab::ClipboardTab(SettingsView& view, QWidget* parent)
    : QWidget(parent),
      view_(view),
      model_(new ClipboardListModel(this)),
      header_(new HistoryHeader(QStringLiteral("Clipboard"), QStringLiteral("Manage and sync clipboard content between your devices."),
                                QStringLiteral("Send Current Clipboard"), QStringLiteral("paperplane.fill"), this)),
      content_(new QStackedWidget(this)),
      empty_(new QWidget()),
      emptySymbol_(new QLabel(empty_)),
      list_(new RowEditorList()) {
  auto* emptyText = new QLabel(QStringLiteral("No received items yet"), empty_);
  emptyText->setTextFormat(Qt::PlainText);
  emptyText->setFont(textStyleFont(TextStyle::callout));
  emptyText->setAlignment(Qt::AlignCenter);
  emptyText->setStyleSheet(QStringLiteral("color: %1;").arg(SystemColors::secondaryLabel(palette()).name(QColor::HexArgb)));
  emptySymbol_->setAlignment(Qt::AlignCenter);
  emptySymbol_->setAccessibleName(QStringLiteral("No received items yet"));
  drawEmptySymbol();
  auto* emptyLayout = new QVBoxLayout(empty_);
  emptyLayout->setSpacing(12);
  emptyLayout->addStretch(1);
  emptyLayout->addWidget(emptySymbol_);
  emptyLayout->addWidget(emptyText);
  emptyLayout->addStretch(1);

  list_->setModel(model_);
  list_->setItemDelegate(new ClipboardRowDelegate(view, *list_));
  list_->setAccessibleName(QStringLiteral("Received clipboard texts"));
  list_->setResizeMode(QListView::Adjust);
  list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  list_->setSelectionMode(QAbstractItemView::NoSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setFrameShape(QFrame::NoFrame);
  keepRowEditorsOpen(*list_);
  content_->addWidget(empty_);
  content_->addWidget(list_);

  header_->placeAbove(content_, *this);

  connect(header_, &HistoryHeader::clearRequested, this, [this] {
    if (const auto& store = view_.history()) store->clearClipboard();
  });
  connect(header_, &HistoryHeader::actionTriggered, this, &ClipboardTab::sendCurrentClipboard);
  connect(model_, &QAbstractItemModel::rowsInserted, this, &ClipboardTab::countChanged);
  connect(model_, &QAbstractItemModel::rowsRemoved, this, &ClipboardTab::countChanged);
  connect(model_, &QAbstractItemModel::modelReset, this, &ClipboardTab::countChanged);
  countChanged();
}

void ClipboardTab::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!event->spontaneous()) followStore();
}

void ClipboardTab::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ScreenChangeInternal) drawEmptySymbol();
}

void ClipboardTab::followStore() {
  const auto& store = view_.history();
  if (!store || followed_.lock() == store) return;
  followed_ = store;
  model_->follow(store);
}

// The text goes as it is, spaces and line breaks alone included; nothing is recorded.
void ClipboardTab::sendCurrentClipboard() {
  auto* pasteboard = platform::services().pasteboard;
  if (pasteboard == nullptr) return;
  const auto text = pasteboard->string();
  if (text && !text->empty()) WebSocketServer::shared().sendClipboard(*text);
}

void ClipboardTab::countChanged() {
  const bool any = model_->rowCount() > 0;
  header_->setClearable(any);
  content_->setCurrentWidget(any ? static_cast<QWidget*>(list_) : empty_);
}

void ClipboardTab::drawEmptySymbol() {
  QColor faint = SystemColors::secondaryLabel(palette());
  faint.setAlphaF(faint.alphaF() * 0.3f);
  emptySymbol_->setPixmap(Symbol::tinted(QStringLiteral("doc.on.clipboard"), faint, emptySymbolSize, devicePixelRatioF()));
}
