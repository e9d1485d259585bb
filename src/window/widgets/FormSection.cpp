#include "window/widgets/FormSection.h"

#include "window/widgets/SystemColors.h"
#include "window/widgets/TextStyle.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

FormSection::FormSection(const QString& title, QWidget* parent)
    : QWidget(parent), group_(new QGroupBox(this)), form_(new QFormLayout(group_)) {
  // Shown as written: a group's title would take "&" for a mnemonic.
  group_->setTitle(QString(title).replace(QLatin1Char('&'), QStringLiteral("&&")));
  group_->setAccessibleName(title);
  form_->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  form_->setRowWrapPolicy(QFormLayout::DontWrapRows);
  form_->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  form_->setHorizontalSpacing(16);
  form_->setVerticalSpacing(10);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  layout->addWidget(group_);
}

void FormSection::setFooter(const QString& text) {
  if (footer_ == nullptr) {
    footer_ = new QLabel(this);
    footer_->setTextFormat(Qt::PlainText);
    footer_->setWordWrap(true);
    footer_->setFont(textStyleFont(TextStyle::caption));
    footer_->setContentsMargins(4, 0, 4, 0);
    QPalette secondary = footer_->palette();
    secondary.setColor(QPalette::WindowText, SystemColors::secondaryLabel(palette()));
    footer_->setPalette(secondary);
    layout()->addWidget(footer_);
  }
  footer_->setText(text);
}
