#include "window/SettingsView.h"

#include "platform/Services.h"

#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
constexpr const char* selectedTabKey = "selectedSettingsTab";
}

SettingsView::SettingsView() {
  pages_ = new QStackedWidget(this);
  for (int tab = 0; tab < tabCount; ++tab) {
    auto* page = new QLabel(QString::fromUtf8(tabTitle(static_cast<Tab>(tab))), pages_);
    page->setObjectName(QStringLiteral("tab.") + QString::fromUtf8(tabTitle(static_cast<Tab>(tab))));
    page->setAlignment(Qt::AlignCenter);
    pages_->addWidget(page);
  }
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(pages_);

  if (auto* defaults = platform::services().defaults) {
    observer_ = defaults->observe(selectedTabKey, [this] { followSelectedTab(); });
  }
  followSelectedTab();
}

SettingsView::~SettingsView() {
  if (auto* defaults = platform::services().defaults; defaults != nullptr && observer_ != 0) {
    defaults->removeObserver(observer_);
  }
}

void SettingsView::setHistory(std::shared_ptr<HistoryStore> history) { history_ = std::move(history); }

std::int64_t SettingsView::selectedTab() const {
  auto* defaults = platform::services().defaults;
  return defaults != nullptr ? defaults->integer(selectedTabKey).value_or(0) : 0;
}

SettingsView::Tab SettingsView::tabFor(std::int64_t selectedTab) {
  if (selectedTab < 0 || selectedTab >= tabCount) return call;
  return static_cast<Tab>(selectedTab);
}

SettingsView::Tab SettingsView::shownTab() const { return static_cast<Tab>(pages_->currentIndex()); }

const char* SettingsView::tabTitle(Tab tab) {
  switch (tab) {
    case settings: return "Settings";
    case notifications: return "Notifications";
    case sms: return "SMS";
    case info: return "Info";
    case call: return "Call";
    case fileDrop: return "File Drop";
    case clipboard: return "Clipboard";
    case remote: return "Remote";
  }
  return "Call";
}

void SettingsView::followSelectedTab() { pages_->setCurrentIndex(tabFor(selectedTab())); }
