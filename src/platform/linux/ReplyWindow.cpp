#include "platform/linux/ReplyWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace platform {

ReplyWindow::ReplyWindow(const QString& title, const QString& context, const QString& placeholder,
                         const QString& sendTitle, std::function<void(const std::string& text)> onSend)
    : field_(new QLineEdit(this)), send_(new QPushButton(sendTitle, this)), onSend_(std::move(onSend)) {
  setObjectName(QStringLiteral("ReplyWindow"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(title);
  auto* layout = new QVBoxLayout(this);
  if (!context.isEmpty()) {
    auto* label = new QLabel(context, this);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    layout->addWidget(label);
  }
  auto* row = new QHBoxLayout();
  field_->setPlaceholderText(placeholder);
  field_->setMinimumWidth(280);
  send_->setDefault(true);
  send_->setEnabled(false);
  row->addWidget(field_);
  row->addWidget(send_);
  layout->addLayout(row);
  connect(field_, &QLineEdit::textChanged, this, [this](const QString& text) { send_->setEnabled(!text.isEmpty()); });
  connect(field_, &QLineEdit::returnPressed, this, &ReplyWindow::send);
  connect(send_, &QPushButton::clicked, this, &ReplyWindow::send);
}

void ReplyWindow::send() {
  if (field_->text().isEmpty()) return;
  const std::string text = field_->text().toStdString();
  const auto onSend = onSend_;
  close();
  if (onSend) onSend(text);
}

}  // namespace platform
