#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// The header block of the File Drop and Clipboard tabs: the title with "Clear History" beside it while
// the tab's list holds something, a description and the tab's one large action button. Main thread.
class HistoryHeader : public QWidget {
  Q_OBJECT

 public:
  HistoryHeader(const QString& title, const QString& description, const QString& actionText,
                const QString& actionSymbol, QWidget* parent = nullptr);

  // Lays out `page` as this header, a divider and `content` filling the rest.
  void placeAbove(QWidget* content, QWidget& page);

  void setClearable(bool clearable);
  QPushButton* clearButton() const { return clear_; }
  QPushButton* actionButton() const { return action_; }

 Q_SIGNALS:
  void clearRequested();
  void actionTriggered();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void applyColours();

  QString actionSymbol_;
  QLabel* title_;
  QLabel* description_;
  QPushButton* clear_;
  QPushButton* action_;
};
