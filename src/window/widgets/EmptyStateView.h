#pragma once

#include <QString>
#include <QWidget>

class QLabel;

// A list's empty state: a large symbol in the secondary colour above a title and a wrapping
// description, centred in the space it is given.
class EmptyStateView : public QWidget {
  Q_OBJECT

 public:
  EmptyStateView(const QString& symbol, const QString& title, const QString& description,
                 QWidget* parent = nullptr);

  QString title() const;
  QString description() const;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void drawSymbol();

  QString symbol_;
  QLabel* symbolLabel_;
  QLabel* title_;
  QLabel* description_;
};
