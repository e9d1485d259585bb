#pragma once

#include <QWidget>

#include <functional>
#include <string>

class QLineEdit;
class QPushButton;

namespace platform {

// The small window that takes a typed reply where the notification server cannot. It keeps what it
// answers for itself, so it works even after the notification has closed; it deletes itself on close.
class ReplyWindow final : public QWidget {
  Q_OBJECT

 public:
  ReplyWindow(const QString& title, const QString& context, const QString& placeholder, const QString& sendTitle,
              std::function<void(const std::string& text)> onSend);

  QLineEdit* field() const { return field_; }
  QPushButton* sendButton() const { return send_; }

 private:
  void send();

  QLineEdit* field_;
  QPushButton* send_;
  std::function<void(const std::string&)> onSend_;
};

}  // namespace platform
