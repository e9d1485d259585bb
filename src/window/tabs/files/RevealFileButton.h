#pragma once

#include <QToolButton>

#include <filesystem>
#include <optional>

// The folder button of a transfer row: present while the row has a local file, and shows that file
// selected in the file manager. Main thread.
class RevealFileButton : public QToolButton {
  Q_OBJECT

 public:
  explicit RevealFileButton(QWidget* parent = nullptr);
  void setFile(const std::optional<std::filesystem::path>& file);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void drawSymbol();

  std::optional<std::filesystem::path> file_;
};
