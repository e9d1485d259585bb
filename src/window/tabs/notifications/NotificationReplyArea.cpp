#include "window/tabs/notifications/NotificationReplyArea.h"

#include "link/WebSocketServer.h"
#include "window/SettingsView.h"
#include "window/widgets/SystemColors.h"
#include "window/widgets/TextStyle.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {
constexpr int closedHeight = 20;
constexpr int fieldHeight = 24;
constexpr int openTopPadding = 4;
}  // namespace

NotificationReplyArea::NotificationReplyArea(SettingsView& view, QWidget* parent)
    : QWidget(parent),
      view_(view),
      reply_(new QPushButton(QStringLiteral("Reply"), this)),
      editor_(new QWidget(this)),
      field_(new QLineEdit(editor_)),
      send_(new QPushButton(QStringLiteral("Send"), editor_)),
      cancel_(new QPushButton(QStringLiteral("Cancel"), editor_)) {
  const QString accent = SystemColors::accent(palette()).name();
  // Readable on the row whether it is selected or not.
  const QColor row = SystemColors::controlBackground(palette());
  const QColor selectedRow = ReadableColour::blended(SystemColors::selectionTint(palette()), row);
  const QString accentText = ReadableColour::on(selectedRow, SystemColors::accentText(palette(), row)).name();
  reply_->setFlat(true);
  reply_->setFont(textStyleFont(TextStyle::caption));
  reply_->setCursor(Qt::PointingHandCursor);
  reply_->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; padding: 0 2px; text-align: left; }").arg(accentText));
  reply_->setFixedHeight(closedHeight);

  field_->setPlaceholderText(QStringLiteral("Type reply..."));
  field_->setAccessibleName(QStringLiteral("Reply text"));
  field_->setFont(textStyleFont(TextStyle::callout));
  field_->setFixedHeight(fieldHeight);
  send_->setFont(textStyleFont(TextStyle::callout));
  send_->setFixedHeight(fieldHeight);
  send_->setCursor(Qt::PointingHandCursor);
  send_->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 5px;"
                                      " padding: 0 12px; }")
                           .arg(accent, palette().color(QPalette::HighlightedText).name()));
  cancel_->setFlat(true);
  cancel_->setFont(textStyleFont(TextStyle::caption));
  cancel_->setCursor(Qt::PointingHandCursor);
  cancel_->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0 4px; }"));

  auto* editorLayout = new QHBoxLayout(editor_);
  editorLayout->setContentsMargins(0, openTopPadding, 0, 0);
  editorLayout->addWidget(field_, 1);
  editorLayout->addWidget(send_);
  editorLayout->addWidget(cancel_);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(reply_, 0, Qt::AlignLeft | Qt::AlignTop);
  layout->addWidget(editor_, 1);
  editor_->hide();

  connect(reply_, &QPushButton::clicked, this, [this] { view_.setReplyingTo(id_); });
  connect(cancel_, &QPushButton::clicked, this, [this] { view_.setReplyingTo(std::nullopt); });
  connect(send_, &QPushButton::clicked, this, &NotificationReplyArea::send);
  connect(field_, &QLineEdit::textEdited, this, [this](const QString& text) { view_.setReplyText(text.toStdString()); });
  connect(&view_, &SettingsView::replyTextChanged, this, [this] {
    const QString text = QString::fromStdString(view_.replyText());
    if (field_->text() != text) field_->setText(text);
  });
}

void NotificationReplyArea::setRowDescription(const QString& description) {
  for (QWidget* control : {static_cast<QWidget*>(reply_), static_cast<QWidget*>(field_), static_cast<QWidget*>(send_),
                           static_cast<QWidget*>(cancel_)}) {
    control->setAccessibleDescription(description);
  }
}

int NotificationReplyArea::heightFor(bool open) { return open ? openTopPadding + fieldHeight : closedHeight; }

void NotificationReplyArea::setRow(const Uuid& id, std::string replyKey, bool open) {
  id_ = id;
  replyKey_ = std::move(replyKey);
  if (open == open_) return;
  open_ = open;
  reply_->setVisible(!open);
  editor_->setVisible(open);
  if (open) {
    field_->setText(QString::fromStdString(view_.replyText()));
    field_->setFocus(Qt::OtherFocusReason);
  }
}

void NotificationReplyArea::send() {
  // Fire and forget, also for an empty text; the field closes and empties whatever becomes of it.
  WebSocketServer::shared().sendReply(replyKey_, view_.replyText());
  view_.setReplyingTo(std::nullopt);
  view_.setReplyText(std::string());
}
