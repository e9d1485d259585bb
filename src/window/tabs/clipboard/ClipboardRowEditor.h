#pragma once

#include "state/Uuid.h"

#include <QWidget>

class QLabel;
class QToolButton;
class SettingsView;

// The live part of a clipboard row: its text as a selectable label of at most ten lines, and the
// "Copy to Clipboard" button, which puts the record's whole text on the clipboard. Main thread.
class ClipboardRowEditor : public QWidget {
  Q_OBJECT

 public:
  explicit ClipboardRowEditor(SettingsView& view, QWidget* parent = nullptr);

  // The row's record, whose whole text the button copies.
  void setRow(const Uuid& id) { id_ = id; }
  // The lines of the text that fit the label, as the row's delegate worked them out for its width.
  void setShownText(const QString& shown);
  // The width of the label when the editor is `width` wide.
  static int textWidth(int width) { return width - gap - buttonSize; }
  // A label set up as the row's own is, to measure a text's height with.
  static QLabel* makeTextLabel(QWidget* parent);
  QLabel* textLabel() const { return text_; }
  QToolButton* copyButton() const { return copy_; }
  static constexpr int buttonSize = 26;
  static constexpr int gap = 12;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void copy();
  void drawSymbol();

  SettingsView& view_;
  Uuid id_{};
  QLabel* text_;
  QToolButton* copy_;
};
