#pragma once

#include <QString>
#include <QWidget>

class QFormLayout;
class QGroupBox;
class QLabel;

// One section of a grouped form: a titled group of labelled rows and, below it, an optional footer
// in the caption style and the secondary colour. A section without a title is a plain group. Main
// thread.
class FormSection : public QWidget {
  Q_OBJECT

 public:
  explicit FormSection(const QString& title, QWidget* parent = nullptr);

  QFormLayout* form() const { return form_; }
  QGroupBox* group() const { return group_; }
  void setFooter(const QString& text);

 private:
  QGroupBox* group_;
  QFormLayout* form_;
  QLabel* footer_ = nullptr;
};
