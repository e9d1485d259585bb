#include "window/tabs/calls/RecentCallsPane.h"

#include "window/tabs/calls/RecentCallDelegate.h"
#include "window/tabs/calls/RecentCallsList.h"
#include "window/tabs/calls/RecentCallsModel.h"
#include "window/widgets/TextStyle.h"

#include <QLabel>
#include <QVBoxLayout>

RecentCallsPane::RecentCallsPane(SettingsView& view, QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* title = new QLabel(QStringLiteral("Recent Calls"), this);
  title->setFont(textStyleFont(TextStyle::headline));
  title->setContentsMargins(16, 20, 16, 0);
  layout->addWidget(title);

  model_ = new RecentCallsModel(view, this);
  list_ = new RecentCallsList(this);
  list_->setModel(model_);
  list_->setItemDelegate(new RecentCallDelegate(list_));
  list_->setAccessibleName(QStringLiteral("Recent Calls"));
  layout->addWidget(list_, 1);
}
