#pragma once

#include <QPoint>
#include <QSize>

class QScreen;

// Where a call panel goes: 20 pixels in from the right and 20 below the top of the available area of
// the screen that holds the focused window (of any application), or of the primary screen when no
// window has the focus.
class PanelPlacement {
 public:
  static constexpr int inset = 20;

  static QScreen* focusedScreen();
  // The panel's top-left corner; (0, 0) when there is no screen at all.
  static QPoint topRight(QSize panelSize);
  static QPoint topRight(QSize panelSize, const QScreen* screen);
};
