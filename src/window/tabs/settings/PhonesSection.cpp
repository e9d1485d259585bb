#include "window/tabs/settings/PhonesSection.h"

#include "link/WebSocketServer.h"
#include "platform/Services.h"
#include "window/widgets/Symbol.h"
#include "window/widgets/SystemColors.h"
#include "window/widgets/TextStyle.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace {

const std::string approvedKey = "approvedPhones";
const char* addressProperty = "address";
constexpr int symbolSize = 16;

}  // namespace

PhonesSection::PhonesSection(QWidget* parent)
    : FormSection(QStringLiteral("Phones"), parent), empty_(new QLabel(QStringLiteral("No phone approved yet."), this)) {
  empty_->setTextFormat(Qt::PlainText);
  QPalette secondary = empty_->palette();
  secondary.setColor(QPalette::WindowText, SystemColors::secondaryLabel(palette()));
  empty_->setPalette(secondary);
  form()->addRow(empty_);
  if (auto* defaults = platform::services().defaults) observer_ = defaults->observe(approvedKey, [this] { refresh(); });
  refresh();
}

PhonesSection::~PhonesSection() {
  if (auto* defaults = platform::services().defaults; defaults != nullptr && observer_ != 0) {
    defaults->removeObserver(observer_);
  }
}

QStringList PhonesSection::addresses() const {
  QStringList listed;
  for (const auto* button : buttons_) listed << button->property(addressProperty).toString();
  return listed;
}

QToolButton* PhonesSection::removeButton(const QString& address) const {
  for (auto* button : buttons_) {
    if (button->property(addressProperty).toString() == address) return button;
  }
  return nullptr;
}

void PhonesSection::refresh() {
  auto* defaults = platform::services().defaults;
  auto approved = defaults != nullptr ? defaults->stringList(approvedKey) : std::vector<std::string>{};
  if (listed_ && *listed_ == approved) return;
  listed_ = approved;
  // Every row but the empty-list text. Deleted later: the click that removed a phone may still be
  // running in one of its buttons.
  while (form()->rowCount() > 1) {
    const QFormLayout::TakeRowResult taken = form()->takeRow(1);
    if (taken.fieldItem != nullptr && taken.fieldItem->widget() != nullptr) {
      taken.fieldItem->widget()->hide();
      taken.fieldItem->widget()->deleteLater();
    }
    delete taken.fieldItem;
    delete taken.labelItem;
  }
  buttons_.clear();
  empty_->setVisible(approved.empty());
  for (const std::string& entry : approved) {
    const QString address = QString::fromStdString(entry);
    auto* row = new QWidget(group());
    auto* label = new QLabel(address, row);
    label->setTextFormat(Qt::PlainText);
    label->setFont(textStyleFont(TextStyle::body));
    auto* remove = new QToolButton(row);
    remove->setProperty(addressProperty, address);
    remove->setIcon(Symbol::tinted(QStringLiteral("trash"), SystemColors::secondaryLabel(palette()), symbolSize,
                                   devicePixelRatioF()));
    remove->setIconSize(QSize(symbolSize, symbolSize));
    remove->setAutoRaise(true);
    remove->setToolTip(QStringLiteral("Remove this phone; it is asked about again when it next connects"));
    remove->setAccessibleName(QStringLiteral("Remove ") + address);
    buttons_.push_back(remove);
    connect(remove, &QToolButton::clicked, this, [entry] { WebSocketServer::shared().revokePeer(entry); });
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);
    layout->addStretch(1);
    layout->addWidget(remove);
    form()->addRow(row);
  }
}
