#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

class ElidedLabel;
class QHBoxLayout;
class SymbolCircle;
class VisualEffectView;

// The layout both call views share: a 350 × 80 strip on the translucent background with, left to
// right, the caller badge, the text column (title, optional detail line, status line), a flexible
// space and the button row. Each line of text stays on one line, cut at the end, so that whatever the
// phone sends fits the strip.
class BannerFrame : public QWidget {
  Q_OBJECT

 public:
  static constexpr int bannerWidth = 350;
  static constexpr int bannerHeight = 80;

  QString title() const;
  // The shown title, cut to one line when it is too long.
  QString shownTitle() const;
  // Absent when the detail line is hidden.
  std::optional<QString> detail() const;
  QString shownDetail() const;
  QString status() const;
  QString shownStatus() const;
  SymbolCircle* badge() const { return badge_; }

 protected:
  BannerFrame(const QColor& accent, QWidget* parent);

  void setCallerText(const QString& title, const std::optional<QString>& detail);
  void setStatus(const QString& status);
  // Adds a 32 × 32 button at the right end of the button row.
  SymbolCircle* addButton();

  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void applyLabelColours();

  VisualEffectView* background_;
  SymbolCircle* badge_;
  ElidedLabel* title_;
  ElidedLabel* detail_;
  ElidedLabel* status_;
  QHBoxLayout* buttons_;
};
