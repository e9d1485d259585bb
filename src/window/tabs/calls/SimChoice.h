#pragma once

#include "state/SimInfo.h"

#include <QWidget>

#include <cstdint>
#include <vector>

class SettingsView;
class SimSegment;

// The dial pad's SIM choice, always 55 points wide. With more than one SIM reported it shows the
// segments "1" and "2", which stand for the slots of the first and the second reported SIM (a phone
// may number its slots 1 and 2); the segment whose slot is the view's selectedSimSlot is checked, none
// when it matches neither. With no SIM or one, the same space stays empty. Main thread.
class SimChoice : public QWidget {
  Q_OBJECT

 public:
  static constexpr int fixedWidth = 55;

  explicit SimChoice(SettingsView& view, QWidget* parent = nullptr);

  void setSims(const std::vector<SimInfo>& sims);
  bool segmentsShown() const;
  SimSegment* segment(int index) const { return segments_[index]; }

 private:
  void choose(int index);
  void showSelection();

  SettingsView& view_;
  SimSegment* segments_[2];
  std::vector<std::int64_t> slots_;
};
