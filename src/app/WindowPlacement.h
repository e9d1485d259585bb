#pragma once

#include <QMargins>
#include <QObject>
#include <QRect>
#include <QSize>

class QWidget;

// Keeps the main window within the screen's available area (the screen less its panels): its minimum
// size never exceeds that area, so that a scaled desktop (QT_SCALE_FACTOR=2 on a small screen) gets a
// window whose content scrolls rather than one that opens off-screen, and it opens centred and whole,
// frame included. Attached to the window; main thread.
class WindowPlacement : public QObject {
  Q_OBJECT

 public:
  struct Fit {
    QSize minimum;
    // The window's own geometry, without the frame.
    QRect geometry;
  };

  // `minimum` and `size` bounded by `available` less the frame, and the frame centred in `available`.
  static Fit fit(QSize minimum, QSize size, QMargins frame, QRect available);

  // Sizes and centres `window` on its screen now, and again once the window manager has framed it if
  // the frame then pokes out of the available area.
  WindowPlacement(QWidget& window, QSize minimum, QSize size);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void place(QSize size, bool centre);
  QMargins frameMargins() const;

  QWidget& window_;
  QSize minimum_;
  // Until a frame of the window manager has been seen: its size is guessed until then.
  bool frameKnown_ = false;
};
