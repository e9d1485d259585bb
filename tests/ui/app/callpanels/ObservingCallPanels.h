#pragma once

#include "app/callpanels/CallPanels.h"
#include "state/HistoryStore.h"

#include <memory>

// Call panels that follow `store` as the application's do: rings, active calls and call ends.
inline std::unique_ptr<CallPanels> observingCallPanels(std::shared_ptr<HistoryStore> store) {
  auto panels = std::make_unique<CallPanels>(std::move(store));
  panels->setupIncomingCallObservation();
  panels->setupActiveCallObservation();
  panels->setupCallEndObservation();
  return panels;
}
