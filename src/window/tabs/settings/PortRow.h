#pragma once

#include <QString>
#include <QWidget>

#include <cstdint>
#include <optional>

class QLineEdit;
class QPushButton;
class SettingsView;

// The Settings tab's "Port" row: the listening port, stored when the user commits a new whole
// number (Return, or leaving the field), and "Restart" while the stored port differs from the one
// the server was started on. Main thread.
class PortRow : public QWidget {
  Q_OBJECT

 public:
  PortRow(SettingsView& view, QWidget* parent = nullptr);

  // The value to store for the field's text: a whole number no larger than the largest port.
  // Zero and negative numbers pass (the server then listens on its default port).
  static std::optional<std::int64_t> portFromText(const QString& text);

  // Shows the stored port again, unless the user is editing the field.
  void showStoredPort();

  QLineEdit* field() const { return field_; }
  QPushButton* restartButton() const { return restart_; }

 private:
  void commit();
  void restart();

  SettingsView& view_;
  QLineEdit* field_;
  QPushButton* restart_;
};
