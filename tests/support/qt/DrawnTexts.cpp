#include "support/qt/DrawnTexts.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <map>
#include <cstdlib>
#include <utility>

namespace {

// A paint engine that draws nothing and writes down each text item with its pen and place.
class TextRecordingEngine final : public QPaintEngine {
 public:
  explicit TextRecordingEngine(std::vector<DrawnTexts::Text>& texts) : QPaintEngine(AllFeatures), texts_(texts) {}

  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState&) override {}
  Type type() const override { return User; }
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawPath(const QPainterPath&) override {}
  void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
  void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}

  void drawTextItem(const QPointF& origin, const QTextItem& item) override {
    const QString text = item.text().trimmed();
    if (text.isEmpty()) return;
    QPainter* p = painter();
    QRectF box(origin.x(), origin.y() - item.ascent(), item.width(), item.ascent() + item.descent());
    if (p->hasClipping()) box &= p->clipBoundingRect();
    const QRect onDevice = p->deviceTransform().mapRect(box).toAlignedRect();
    if (onDevice.isEmpty()) return;
    texts_.push_back({text, p->pen().color(), onDevice});
  }

 private:
  std::vector<DrawnTexts::Text>& texts_;
};

class TextRecordingDevice final : public QPaintDevice {
 public:
  TextRecordingDevice(QSize size, std::vector<DrawnTexts::Text>& texts) : size_(size), engine_(texts) {}
  ~TextRecordingDevice() override = default;

  QPaintEngine* paintEngine() const override { return &engine_; }

 protected:
  int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
      case PdmWidth: return size_.width();
      case PdmHeight: return size_.height();
      case PdmWidthMM: return size_.width() * 254 / 960;
      case PdmHeightMM: return size_.height() * 254 / 960;
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY: return 96;
      case PdmDepth: return 32;
      case PdmNumColors: return 0x7fffffff;
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
      default: return QPaintDevice::metric(metric);
    }
  }

 private:
  QSize size_;
  mutable TextRecordingEngine engine_;
};

}  // namespace

DrawnTexts::DrawnTexts(QWidget& widget) {
  TextRecordingDevice device(widget.size(), texts_);
  widget.render(&device);
  picture_ = QImage(widget.size(), QImage::Format_ARGB32_Premultiplied);
  picture_.fill(Qt::transparent);
  widget.render(&picture_);
  const QRect whole = picture_.rect();
  std::erase_if(texts_, [&whole](Text& text) {
    text.rect &= whole;
    return text.rect.isEmpty();
  });
}

QColor DrawnTexts::background(const QRect& rect, const QColor& colour) const {
  const QColor text = colour.toRgb();
  const auto distance = [&text](QRgb pixel) {
    return std::abs(qRed(pixel) - text.red()) + std::abs(qGreen(pixel) - text.green()) + std::abs(qBlue(pixel) - text.blue());
  };
  std::vector<std::pair<int, QRgb>> others;  // (gray level, pixel)
  const QRect inside = rect & picture_.rect();
  for (int y = inside.top(); y <= inside.bottom(); ++y) {
    for (int x = inside.left(); x <= inside.right(); ++x) {
      const QRgb pixel = picture_.pixel(x, y);
      if (distance(pixel) > 48) others.emplace_back(qGray(pixel), pixel);
    }
  }
  if (others.empty()) return QColor::fromRgba(picture_.pixel(inside.topLeft()));
  // A plain background is the colour most pixels show (edges of glyphs are blends, each rarer).
  std::map<QRgb, std::size_t> counts;
  for (const auto& [gray, pixel] : others) ++counts[pixel];
  const auto most = std::max_element(counts.begin(), counts.end(),
                                     [](const auto& a, const auto& b) { return a.second < b.second; });
  if (most->second * 10 >= others.size() * 3) return QColor::fromRgba(most->first);
  const auto middle = others.begin() + static_cast<std::ptrdiff_t>(others.size() / 2);
  std::nth_element(others.begin(), middle, others.end());
  return QColor::fromRgba(middle->second);
}
