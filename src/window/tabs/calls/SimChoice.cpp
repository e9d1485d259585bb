#include "window/tabs/calls/SimChoice.h"

#include "window/SettingsView.h"
#include "window/tabs/calls/SimSegment.h"

#include <QHBoxLayout>

SimChoice::SimChoice(SettingsView& view, QWidget* parent) : QWidget(parent), view_(view) {
  setFixedWidth(fixedWidth);
  setAccessibleName(QStringLiteral("SIM"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  segments_[0] = new SimSegment(QStringLiteral("1"), SimSegment::Edge::leading, this);
  segments_[1] = new SimSegment(QStringLiteral("2"), SimSegment::Edge::trailing, this);
  for (int index = 0; index < 2; ++index) {
    layout->addWidget(segments_[index]);
    segments_[index]->setAccessibleName(QStringLiteral("SIM %1").arg(index + 1));
    segments_[index]->hide();
    connect(segments_[index], &SimSegment::clicked, this, [this, index] { choose(index); });
  }
  connect(&view_, &SettingsView::selectedSimSlotChanged, this, &SimChoice::showSelection);
}

void SimChoice::setSims(const std::vector<SimInfo>& sims) {
  slots_.clear();
  if (sims.size() > 1) slots_ = {sims[0].slot, sims[1].slot};
  for (SimSegment* segment : segments_) segment->setVisible(!slots_.empty());
  showSelection();
}

bool SimChoice::segmentsShown() const { return !slots_.empty(); }

void SimChoice::choose(int index) {
  if (static_cast<std::size_t>(index) < slots_.size()) view_.setSelectedSimSlot(slots_[index]);
  // A click toggles the button itself; the state decides what shows as chosen.
  showSelection();
}

void SimChoice::showSelection() {
  bool found = false;
  for (std::size_t index = 0; index < 2; ++index) {
    // Two SIMs reported with one slot number: the first one stands for it.
    const bool chosen = !found && index < slots_.size() && slots_[index] == view_.selectedSimSlot();
    found = found || chosen;
    segments_[index]->setChecked(chosen);
  }
}
