#include "app/callpanels/BannerFrame.h"

#include "app/callpanels/ElidedLabel.h"
#include "app/callpanels/SymbolCircle.h"
#include "window/widgets/SystemColors.h"
#include "app/callpanels/VisualEffectView.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr int badgeDiameter = 45;
constexpr int badgeSymbolSize = 18;
constexpr int buttonDiameter = 32;
constexpr int buttonSymbolSize = 15;

QFont pixelFont(const QFont& base, int pixels, bool bold) {
  QFont font = base;
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

}  // namespace

BannerFrame::BannerFrame(const QColor& accent, QWidget* parent)
    : QWidget(parent),
      background_(new VisualEffectView(VisualEffectView::Material::HudWindow,
                                       VisualEffectView::BlendingMode::BehindWindow, this)),
      badge_(new SymbolCircle(badgeDiameter, badgeSymbolSize, this)),
      title_(new ElidedLabel(this)),
      detail_(new ElidedLabel(this)),
      status_(new ElidedLabel(this)),
      buttons_(new QHBoxLayout) {
  setFixedSize(bannerWidth, bannerHeight);
  background_->lower();

  // The badge is decoration: presses on it move the panel like the rest of the background.
  badge_->setAttribute(Qt::WA_TransparentForMouseEvents);
  badge_->setAppearance(SystemColors::withOpacity(accent, 0.2), QStringLiteral("phone.fill"), accent);

  title_->setFont(pixelFont(font(), 14, true));
  detail_->setFont(pixelFont(font(), 11, false));
  status_->setFont(pixelFont(font(), 10, false));
  detail_->hide();
  applyLabelColours();

  auto* text = new QVBoxLayout;
  text->setSpacing(2);
  text->setContentsMargins(0, 0, 0, 0);
  text->addStretch(1);
  text->addWidget(title_);
  text->addWidget(detail_);
  text->addWidget(status_);
  text->addStretch(1);

  buttons_->setSpacing(12);
  buttons_->setContentsMargins(0, 0, 0, 0);

  auto* row = new QHBoxLayout(this);
  row->setSpacing(15);
  row->setContentsMargins(16, 0, 16, 0);
  row->addWidget(badge_, 0, Qt::AlignVCenter);
  row->addLayout(text);
  // The flexible space between the text and the buttons, never shorter than 8.
  row->addSpacerItem(new QSpacerItem(8, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
  row->addLayout(buttons_);
}

QString BannerFrame::title() const { return title_->text(); }

QString BannerFrame::shownTitle() const { return title_->shownText(); }

std::optional<QString> BannerFrame::detail() const {
  if (detail_->isHidden()) return std::nullopt;
  return detail_->text();
}

QString BannerFrame::shownDetail() const { return detail_->isHidden() ? QString() : detail_->shownText(); }

QString BannerFrame::status() const { return status_->text(); }

QString BannerFrame::shownStatus() const { return status_->shownText(); }

void BannerFrame::setCallerText(const QString& title, const std::optional<QString>& detail) {
  title_->setText(title);
  detail_->setText(detail.value_or(QString()));
  detail_->setVisible(detail.has_value());
}

void BannerFrame::setStatus(const QString& status) { status_->setText(status); }

SymbolCircle* BannerFrame::addButton() {
  auto* button = new SymbolCircle(buttonDiameter, buttonSymbolSize, this);
  buttons_->addWidget(button, 0, Qt::AlignVCenter);
  return button;
}

void BannerFrame::resizeEvent(QResizeEvent* event) {
  background_->setGeometry(rect());
  QWidget::resizeEvent(event);
}

void BannerFrame::changeEvent(QEvent* event) {
  if (event->type() == QEvent::PaletteChange) applyLabelColours();
  QWidget::changeEvent(event);
}

void BannerFrame::applyLabelColours() {
  const QColor text = palette().color(QPalette::WindowText);
  title_->setTextColour(SystemColors::primaryLabel(text));
  detail_->setTextColour(SystemColors::secondaryLabel(palette()));
  status_->setTextColour(SystemColors::tertiaryLabel(palette()));
}
