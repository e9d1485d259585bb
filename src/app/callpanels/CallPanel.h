#pragma once

#include <QPoint>
#include <QWidget>

#include <optional>

// A floating call panel: a 350 × 80 frameless window that bypasses the window manager
// (override-redirect), so it sits above other windows, full-screen ones included, shows on every
// workspace and never takes the focus. The window manager cannot move such a window, so the panel
// moves itself when its background is dragged. Translucent and rounded when a compositor runs;
// otherwise opaque and shaped by a mask so that no black corners show.
class CallPanel : public QWidget {
  Q_OBJECT

 public:
  enum class Deactivation {
    Stays,  // stays on screen whatever the application's state
    Hides,  // hides while the application is inactive after having been active
  };

  explicit CallPanel(Deactivation deactivation);

  // Takes ownership of `content` and drops the content shown before.
  void setContent(QWidget* content);
  QWidget* content() const { return content_; }
  bool isTranslucent() const { return translucent_; }
  bool isHiddenForDeactivation() const { return hiddenForDeactivation_; }

  // Shows the panel above everything without activating it.
  void orderFront();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void applicationStateChanged(Qt::ApplicationState state);

  const Deactivation deactivation_;
  const bool translucent_;
  QWidget* content_ = nullptr;
  std::optional<QPoint> dragOffset_;
  Qt::ApplicationState lastState_;
  bool hiddenForDeactivation_ = false;
};
