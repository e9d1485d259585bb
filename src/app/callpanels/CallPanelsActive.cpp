#include "app/callpanels/ActiveCallBanner.h"
#include "app/callpanels/CallPanel.h"
#include "app/callpanels/CallPanels.h"
#include "app/callpanels/PanelPlacement.h"

void CallPanels::showActiveCallWindow(const std::string& name, const std::string& number) {
  if (activeCallWindow_ != nullptr) return;
  auto* panel = new CallPanel(CallPanel::Deactivation::Hides);
  panel->setContent(new ActiveCallBanner(name, number));
  panel->move(PanelPlacement::topRight(panel->size()));
  panel->orderFront();
  activeCallWindow_ = panel;
}

void CallPanels::closeActiveCallWindow() { dismiss(activeCallWindow_); }
