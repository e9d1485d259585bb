#include "app/AppDelegate.h"

// The call panels observe the store and the in-process notifications; they come with CallPanels, and
// until then a call shows no panel.
void AppDelegate::setupIncomingCallObservation() {}
void AppDelegate::setupActiveCallObservation() {}
void AppDelegate::setupCallEndObservation() {}
