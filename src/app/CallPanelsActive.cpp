#include "app/ActiveCallBanner.h"
#include "app/CallPanel.h"
#include "app/CallPanels.h"
#include "app/PanelPlacement.h"

void CallPanels::showActiveCallWindow(const std::string& name, const std::string& number) {
  if (activeCallWindow_ != nullptr) return;
  auto* panel = new CallPanel(CallPanel::Deactivation::Hides);
  panel->setContent(new ActiveCallBanner(name, number));
  panel->move(PanelPlacement::topRight(panel->size()));
  panel->orderFront();
  activeCallWindow_ = panel;
}

void CallPanels::closeActiveCallWindow() { dismiss(activeCallWindow_); }
