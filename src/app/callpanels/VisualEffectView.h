#pragma once

#include <QWidget>

// The call panels' background: a rounded strip in the palette's window colour. In a translucent window
// (a compositor runs) it is see-through, so the desktop behind shows; otherwise it is opaque and the
// window's mask does the rounding. Material and blending mode name the look the panels ask for; X11
// offers no blur of what lies behind, so they are kept for the panels to state, not drawn differently.
class VisualEffectView : public QWidget {
  Q_OBJECT

 public:
  enum class Material { HudWindow = 13 };
  enum class BlendingMode { BehindWindow = 0 };

  static constexpr qreal cornerRadius = 12;
  static constexpr qreal translucentOpacity = 0.85;

  VisualEffectView(Material material, BlendingMode blendingMode, QWidget* parent = nullptr);

  Material material() const { return material_; }
  BlendingMode blendingMode() const { return blendingMode_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const Material material_;
  const BlendingMode blendingMode_;
};
